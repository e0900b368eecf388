/*
 * Paints, clears and smooths signed 16-bit weight maps under a brush, and offers a box blur for
 * whole maps. A brush call first validates its input into a Brush, then ForEachPixel asks
 * RowExtent for the span of each row, clips it to the map and hands every pixel with its offset
 * from the centre to a small function that changes the map in place. Stamping adds a
 * shape-dependent amount, while smoothing blurs a copy of the surroundings and blends it back.
 * Shape and panorama setting come from the engine settings, except where the shape is passed in.
 */
#include "engine/fusion/mp_weight_brush.h"

#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_params.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Takes 64 bits so that a position plus or minus a radius can be passed without overflowing first.
inline int ClampI(int64_t v, int lo, int hi)
{
    return int(v < lo ? lo : (v > hi ? hi : v));
}

inline int16_t Saturate(int64_t v)
{
    return int16_t(v < -32767 ? -32767 : (v > 32767 ? 32767 : v));
}

// Window mean of 2n + 1 samples, rounded to nearest in 64 bits.
inline int16_t BoxMean(int64_t sum, int64_t e)
{
    // e is 65536 divided by the window size, so the shift replaces a division per pixel. For n =
    // 1, e is 21845 and three samples of 100 come back as 100.
    return int16_t((sum * e + 32768) >> 16);
}

// P passes of radius n; cols holds w sums, tmp w * h samples.
void BlurPasses(int w, int h, const int16_t* src, int16_t* dst, int n, int passes, int16_t* tmp,
                int64_t* cols)
{
    for (int pass = 0; pass < passes; ++pass) {
        // Only the width limits the radius; for the rows of a low map ClampI repeats the edge
        // instead.
        if (n >= w)
            n = w - 1;
        const int64_t e = 65536 / (2 * int64_t(n) + 1);
        // A pass writes its row means to tmp completely before it touches dst. This lets later
        // passes read dst as input, and callers pass the same buffer as src and dst.
        const int16_t* in = pass == 0 ? src : dst;
        // Rows: columns x - n .. x + n, edge columns repeated.
        for (int y = 0; y < h; ++y) {
            const int16_t* s = in + size_t(y) * size_t(w);
            int16_t* o = tmp + size_t(y) * size_t(w);
            // Builds the window around column 0, with its n columns left of the map taken as s[0].
            // From there each step adds one sample and drops one, so the cost per pixel doesn't
            // grow with the radius.
            int64_t sum = int64_t(n) * s[0];
            for (int k = 0; k <= n; ++k)
                sum += s[ClampI(k, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                o[x] = BoxMean(sum, e);
                sum += s[ClampI(int64_t(x) + n + 1, 0, w - 1)];
                sum -= s[ClampI(int64_t(x) - n, 0, w - 1)];
            }
        }
        // Columns: rows y - n .. y + n, edge rows repeated.
        for (int x = 0; x < w; ++x)
            cols[x] = int64_t(n) * tmp[x];
        for (int k = 0; k <= n; ++k) {
            const int16_t* row = tmp + size_t(ClampI(k, 0, h - 1)) * size_t(w);
            for (int x = 0; x < w; ++x)
                cols[x] += row[x];
        }
        for (int y = 0; y < h; ++y) {
            int16_t* o = dst + size_t(y) * size_t(w);
            const int16_t* add = tmp + size_t(ClampI(int64_t(y) + n + 1, 0, h - 1)) * size_t(w);
            const int16_t* sub = tmp + size_t(ClampI(int64_t(y) - n, 0, h - 1)) * size_t(w);
            for (int x = 0; x < w; ++x) {
                o[x] = BoxMean(cols[x], e);
                cols[x] += add[x] - sub[x];
            }
        }
    }
}

int BlurMap(int w, int h, const int16_t* src, int16_t* dst, int n, int passes)
{
    const size_t pixels = size_t(w) * size_t(h);
    int16_t* tmp = static_cast<int16_t*>(std::malloc(pixels * sizeof(int16_t)));
    int64_t* cols = static_cast<int64_t*>(std::malloc(size_t(w) * sizeof(int64_t)));
    if (!tmp || !cols) {
        std::free(tmp);
        std::free(cols);
        return MP_OUTOFMEMORY;
    }
    BlurPasses(w, h, src, dst, n, passes, tmp, cols);
    std::free(tmp);
    std::free(cols);
    return MP_SUCCESS;
}

// ---- Brush geometry ------------------------------------------------------------

// Largest radius and centre handled; beyond that float pixel positions lose
// their integer part anyway.
constexpr float kMaxRadius = 16777216.0f;
constexpr float kMaxCoordinate = 1073741824.0f;

struct Brush
{
    int shape;
    int64_t cx, cy;
    int64_t r;
    float rf;
};

// Rejects unknown shapes and out-of-range numbers; the negated comparisons also catch NaN. Centre
// and r are truncated to whole pixels for the geometry, while rf keeps the fraction for the
// strength formulas. The limits keep the squares of r well within 64 bits.
bool MakeBrush(int shape, float x, float y, float radius, Brush* b)
{
    if (shape < MP_BRUSH_CIRCLE || shape > MP_BRUSH_BAR_VERTICAL)
        return false;
    if (!(radius >= 1.0f) || !(radius < kMaxRadius))
        return false;
    if (!(std::fabs(x) < kMaxCoordinate) || !(std::fabs(y) < kMaxCoordinate))
        return false;
    b->shape = shape;
    b->cx = int64_t(x);
    b->cy = int64_t(y);
    b->r = int64_t(radius);
    b->rf = radius;
    return true;
}

// Columns dx = *lo .. *hi of row dy inside the shape; false for an empty row.
bool RowExtent(const Brush& b, int64_t dy, int64_t* lo, int64_t* hi)
{
    const int64_t r = b.r, ady = dy < 0 ? -dy : dy;
    const int64_t q = r / 2;
    int64_t m = r;
    switch (b.shape) {
    case MP_BRUSH_CIRCLE:
        if (ady > r)
            return false;
        m = int64_t(std::floor(std::sqrt(double(r * r - dy * dy))));
        break;
    case MP_BRUSH_SQUARE_SOFT:
    case MP_BRUSH_SQUARE_HARD:
        if (ady > r)
            return false;
        break;
    case MP_BRUSH_DIAMOND:
        // Stops one pixel short of r, where the stamp amount would be 0. The tips at |dy| = r get
        // -1 and are dropped as empty rows below.
        m = r - ady - 1;
        break;
    case MP_BRUSH_BLOCK_WIDE:
        if (ady > r / 2)
            return false;
        break;
    case MP_BRUSH_BLOCK_TALL:
        if (ady > r)
            return false;
        m = r / 2;
        break;
    case MP_BRUSH_TRIANGLE_UP:
        // The half width grows by one per row from the tip: radius 10 gives q = 5 and half widths
        // 0 at dy = -5 to 9 at dy = 4. With radius 1, q is 0 and the triangle is empty.
        if (dy < -q || dy >= q)
            return false;
        m = q + dy;
        break;
    case MP_BRUSH_TRIANGLE_DOWN:
        if (dy < -q || dy >= q)
            return false;
        m = q - dy;
        break;
    case MP_BRUSH_BAR_HORIZONTAL:
        if (ady > r / 8)
            return false;
        break;
    case MP_BRUSH_BAR_VERTICAL:
        if (ady > r)
            return false;
        m = r / 8;
        break;
    default:
        return false;
    }
    if (m < 0)
        return false;
    *lo = -m;
    *hi = m;
    return true;
}

// Soft ramp 1 - max(kx |dx|, ky |dy|) / rf of the block and bar shapes.
inline float Ramp(const Brush& b, int64_t dx, int64_t dy, int kx, int ky)
{
    // The factors undo the narrower side of the shape, so the ramp reaches 0 at each edge. In a
    // horizontal bar of radius 40, dx = 10 and dy = 4 compare as 10 and 32, which gives 0.2.
    const int64_t ax = (dx < 0 ? -dx : dx) * kx, ay = (dy < 0 ? -dy : dy) * ky;
    return 1.0f - float(ax > ay ? ax : ay) / b.rf;
}

// Stamp amount A of every shape but the circle.
float StampAmount(const Brush& b, int64_t dx, int64_t dy)
{
    switch (b.shape) {
    case MP_BRUSH_SQUARE_SOFT: return Ramp(b, dx, dy, 1, 1);
    case MP_BRUSH_DIAMOND:
        return 0.5f * (1.0f - float((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy)) / float(b.r));
    case MP_BRUSH_BLOCK_WIDE: return Ramp(b, dx, dy, 1, 2);
    case MP_BRUSH_BLOCK_TALL: return Ramp(b, dx, dy, 2, 1);
    case MP_BRUSH_BAR_HORIZONTAL: return Ramp(b, dx, dy, 1, 8);
    case MP_BRUSH_BAR_VERTICAL: return Ramp(b, dx, dy, 8, 1);
    default: return 0.25f;   // hard square and the two triangles
    }
}

// Smooth weight alpha of every shape but the circle.
float SmoothWeight(const Brush& b, int64_t dx, int64_t dy)
{
    switch (b.shape) {
    case MP_BRUSH_DIAMOND: return StampAmount(b, dx, dy);
    case MP_BRUSH_SQUARE_SOFT:
    case MP_BRUSH_BLOCK_WIDE:
    case MP_BRUSH_BLOCK_TALL:
    case MP_BRUSH_BAR_HORIZONTAL:
    case MP_BRUSH_BAR_VERTICAL: return 0.5f * StampAmount(b, dx, dy);
    default: return 0.5f;
    }
}

// Calls fn(row, col, dx, dy) for every shape pixel inside the map.
template <class Fn>
void ForEachPixel(const Brush& b, int w, int h, Fn fn)
{
    const int64_t r = b.r;
    if (b.cx + r < 0 || b.cy + r < 0 || b.cx - r >= w || b.cy - r >= h)
        return;
    const int y0 = ClampI(b.cy - r, 0, h - 1), y1 = ClampI(b.cy + r, 0, h - 1);
    for (int y = y0; y <= y1; ++y) {
        const int64_t dy = int64_t(y) - b.cy;
        int64_t lo, hi;
        if (!RowExtent(b, dy, &lo, &hi))
            continue;
        // A span wholly beside the map must be skipped here, since the clamping below would move
        // it onto the edge column and paint there.
        if (b.cx + hi < 0 || b.cx + lo >= w)
            continue;
        const int x0 = ClampI(b.cx + lo, 0, w - 1), x1 = ClampI(b.cx + hi, 0, w - 1);
        for (int x = x0; x <= x1; ++x)
            fn(y, x, int64_t(x) - b.cx, dy);
    }
}

} // namespace

int MP_BlurGrey16HorVer(int width, int height, const int16_t* src, int16_t* dst, int, int,
                        const MP_Params* params)
{
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The first parameter is a total that is split over the number of passes in the second: 30 and
    // 3 give three passes of radius 10. If either result is below 1 the call succeeds without
    // writing dst.
    const float pf = params->p[1][0];
    if (!(pf >= 1.0f))   // also rejects NaN
        return MP_SUCCESS;
    const float q = params->p[0][0] / pf;
    if (!(q >= 1.0f))
        return MP_SUCCESS;
    // Limited before the conversion, because a float beyond the int range has no defined int
    // value.
    const int passes = pf >= 2147483647.0f ? 2147483647 : int(pf);
    const int n = q >= 2147483647.0f ? 2147483647 : int(q);
    return BlurMap(width, height, src, dst, n, passes);
}

void MP_StampWeightBrushShape(int shape, int width, int height, float x, float y, int16_t* map,
                              float radius, float strength)
{
    Brush b;
    if (!map || width <= 0 || height <= 0 || !MakeBrush(shape, x, y, radius, &b))
        return;
    if (std::isnan(strength))
        return;
    strength = strength < -1.0f ? -1.0f : (strength > 1.0f ? 1.0f : strength);
    const size_t w = size_t(width);
    if (shape == MP_BRUSH_CIRCLE) {
        // Strength falls with the square of the distance. Radius 10 and strength 0.5 give a factor
        // of about 163.8, so the centre gains 16383 and a pixel at distance 5 gains 75 * 163.8,
        // about 12287.
        const float factor = strength / (b.rf * b.rf) * 32767.0f;
        const int64_t r2 = b.r * b.r;
        ForEachPixel(b, width, height, [&](int row, int col, int64_t dx, int64_t dy) {
            int16_t& v = map[size_t(row) * w + size_t(col)];
            v = Saturate(int64_t(v) + int64_t(float(r2 - dx * dx - dy * dy) * factor));
        });
        return;
    }
    ForEachPixel(b, width, height, [&](int row, int col, int64_t dx, int64_t dy) {
        int16_t& v = map[size_t(row) * w + size_t(col)];
        // Repeated stamps add up to the limit: the hard square at strength 1 adds 8191 each time,
        // so the fifth stamp on an empty map saturates at 32767.
        v = Saturate(int64_t(v) + int64_t(StampAmount(b, dx, dy) * strength * 32767.0f));
    });
}

void MP_StampWeightBrush(int width, int height, float x, float y, int16_t* map, float radius,
                         float strength)
{
    MP_StampWeightBrushShape(MP_GetBrushType(), width, height, x, y, map, radius, strength);
}

void MP_FlattenWeightBrush(int width, int height, float x, float y, int16_t* map, float radius)
{
    Brush b;
    if (!map || width <= 0 || height <= 0 || !MakeBrush(MP_GetBrushType(), x, y, radius, &b))
        return;
    ForEachPixel(b, width, height, [&](int row, int col, int64_t, int64_t) {
        map[size_t(row) * size_t(width) + size_t(col)] = 0;
    });
}

void MP_SmoothWeightBrush(int width, int height, float x, float y, int16_t* map, float radius)
{
    Brush b;
    if (!map || width <= 0 || height <= 0 || !MakeBrush(MP_GetBrushType(), x, y, radius, &b))
        return;
    if (b.cx + b.r < 0 || b.cy + b.r < 0 || b.cx - b.r >= width || b.cy - b.r >= height)
        return;
    // Serves as blur radius and as border of the patch. A narrower border would pull repeated
    // patch edges into the means under the brush.
    constexpr int kMargin = 35;
    const int64_t n = 2 * b.r + 2 * kMargin;
    const uint64_t bytes = uint64_t(n) * uint64_t(n) * sizeof(int16_t);
    if (bytes > uint64_t(SIZE_MAX / 2))
        return;
    int16_t* patch = static_cast<int16_t*>(std::malloc(size_t(bytes)));
    if (!patch)
        return;
    const int64_t ox = b.cx - b.r - kMargin, oy = b.cy - b.r - kMargin;
    const bool wrap = MP_GetPanoramaSource() != 0;
    for (int64_t j = 0; j < n; ++j) {
        const int16_t* row = map + size_t(ClampI(oy + j, 0, height - 1)) * size_t(width);
        int16_t* p = patch + size_t(j) * size_t(n);
        for (int64_t i = 0; i < n; ++i) {
            const int64_t col = ox + i;
            if (wrap) {
                // The remainder is negative left of the map: column -3 at width 100 gives -3 and
                // then 97. Only reading wraps round; the brush itself is still clipped at the
                // edge.
                const int64_t m = col % width;
                p[i] = row[m < 0 ? m + width : m];
            } else {
                p[i] = row[ClampI(col, 0, width - 1)];
            }
        }
    }
    // The blur works on the copy, so no mean contains an already smoothed pixel, and if it fails
    // the map stays as it was.
    if (BlurMap(int(n), int(n), patch, patch, kMargin, 1) == MP_SUCCESS) {
        const float inv = 1.0f / (b.rf * b.rf);
        const int64_t r2 = b.r * b.r;
        ForEachPixel(b, width, height, [&](int row, int col, int64_t dx, int64_t dy) {
            const float a = b.shape == MP_BRUSH_CIRCLE ? float(r2 - dx * dx - dy * dy) * inv
                                                       : SmoothWeight(b, dx, dy);
            int16_t& v = map[size_t(row) * size_t(width) + size_t(col)];
            const int16_t blurred = patch[size_t(row - oy) * size_t(n) + size_t(col - ox)];
            // With 1000 in the map, a blurred value of 200 and a = 0.75 the pixel becomes 400. A
            // circle takes over nearly all of the blurred value at its centre, other shapes at
            // most half. As a stays within 0..1, the result lies between the two inputs and needs
            // no saturation.
            v = int16_t(int((1.0f - a) * float(v) + a * float(blurred)));
        });
    }
    std::free(patch);
}
