/*
 * Draws the plots, curves, markers and colour fields of the user interface in software. Some
 * renderers write opaque 32-bit pixels straight into the caller's target; the line, marker, grid
 * and spline primitives for RGB48 work on three 16-bit values per pixel. The position picker joins
 * both: it composes its layers in a 16-bit work buffer with those primitives, in a fixed order
 * where later layers cover earlier ones, and reduces the result to 8 bits at the end. Strides
 * count pixels, not bytes, and row 0 is the top, so plotted values are subtracted from the height.
 */
#include "engine/display/mp_plots.h"

#include "engine/display/mp_display_common.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;

inline unsigned int Grey(int v)
{
    return MP_OpaquePixel(v, v, v);
}

// Full scale 1.0 becomes 255 with truncation, so 0.9 gives 229; values outside 0..1 are limited
// and NaN gives 0.
inline int To8(float v)
{
    return MP_TruncClamp(255.0f * v, 0, 255);
}

// Writes only the first width pixels of each row; anything between width and stride keeps its
// content.
void Fill(unsigned int* target, int width, int height, int stride, unsigned int value)
{
    for (int y = 0; y < height; ++y) {
        unsigned int* row = target + size_t(y) * stride;
        for (int x = 0; x < width; ++x)
            row[x] = value;
    }
}

// Steps along a segment; calls put(column, row) for the points inside w x h.
template <typename Put>
void StepLine(int w, int h, float x0, float y0, float x1, float y1, int maxPoints, Put put)
{
    // Samples lie one pixel apart along the segment, each in the middle of its step: a horizontal
    // line of length 10 from x = 0 visits x = 0.5, 1.5, ... 9.5.
    const float dx = x1 - x0, dy = y1 - y0;
    float len = sqrtf(dx * dx + dy * dy);
    // Start and end at the same point would divide by zero below; length 1 yields a single sample
    // on that point instead. A NaN length also ends up here, and its sample is rejected by the
    // range test.
    if (!(len > 0.0f))
        len = 1.0f;
    // The upper limit bounds the loop when the end points are extremely far apart.
    int n = MP_TruncClamp(len, 0, 1 << 24);
    // A negative maxPoints means no limit.
    if (maxPoints >= 0 && n > maxPoints)
        n = maxPoints;
    for (int i = 0; i < n; ++i) {
        const float fx = x0 + (float(i) + 0.5f) * dx / len;
        const float fy = y0 + (float(i) + 0.5f) * dy / len;
        // Tested as floats before the conversion, because turning a NaN or a far too large float
        // into an int is undefined; the negated form rejects NaN as well.
        if (!(fx > -1.0f && fx < float(w)) || !(fy > -1.0f && fy < float(h)))
            continue;
        const int cx = int(fx), cy = int(fy);
        if (cx >= 0 && cx < w && cy >= 0 && cy < h)
            put(cx, cy);
    }
}

// The casts keep the low 16 bits only, so callers must pass values in 0..65535.
inline void Set48(unsigned short* p, int r, int g, int b)
{
    p[0] = static_cast<unsigned short>(r);
    p[1] = static_cast<unsigned short>(g);
    p[2] = static_cast<unsigned short>(b);
}

// ---- Histogram grid ----------------------------------------------------------------

void DrawHistogramGrid(unsigned int* target, int stride, int W, int H, int gridMode)
{
    const unsigned int c = 0xFF606060u;
    const int s = H / 5, t = W / 5;
    auto dottedRow = [&](int y) {
        for (int x = 0; x < W; x += 2)
            target[size_t(y) * stride + x] = c;
    };
    auto dottedColumn = [&](int x) {
        for (int y = 0; y < H; y += 2)
            target[size_t(y) * stride + x] = c;
    };
    // a step of 0 (plots below 5 pixels) draws the frame lines only
    if (s > 0) {
        // Rows are counted up from the bottom: H = 101 gives s = 20 and rows 100, 80, 60, 40, 20
        // and 0. Unless gridMode is 1, the inner ones are left out.
        for (int y = H - 1; y >= 0; y -= s)
            if (gridMode == 1 || y == H - 1 || y == 0)
                dottedRow(y);
    } else {
        dottedRow(H - 1);
    }
    if (t > 0) {
        for (int x = 0; x < W; x += t)
            if (gridMode == 1 || x == 0 || x == W - 1)
                dottedColumn(x);
    } else {
        dottedColumn(0);
    }
}

// ---- Style colour field ----------------------------------------------------------------

const float kHueTable[3][7] = {
    {100, 100, 54, 54, 54, 100, 100},
    {54, 100, 100, 100, 54, 54, 54},
    {54, 54, 54, 100, 100, 100, 54},
};

inline void StyleColor(int k, int j, int W, int H, int bright, float out[3])
{
    const float p = float(k) / float(W) * 6.0f;
    // Holding n at 5 keeps n + 1 inside the seven table columns.
    const int n = std::clamp(int(p), 0, 5);
    const float f = p - float(n);
    const float fy = float(j) / float(H);
    for (int c = 0; c < 3; ++c) {
        float v = (kHueTable[c][n] * (1.0f - f) + kHueTable[c][n + 1] * f) / 256.0f * (1.0f - fy) + 0.4f * fy;
        if (bright)
            v *= 1.9f;
        out[c] = v;
    }
}

// ---- Grid line pixel ------------------------------------------------------------------------

inline void GridPixel(unsigned short* p, bool edge)
{
    // Edge lines are a solid grey of 49151. Inner lines mix the picture half and half with that
    // grey, and even a white pixel gives only 57343, so the cast cannot wrap.
    for (int c = 0; c < 3; ++c)
        p[c] = edge ? 0xBFFF : static_cast<unsigned short>(float(p[c]) * 0.5f + 24575.625f);
}

// The arms reach 8 pixels from the point and are clipped at the image border, whereas the marker
// drawn over them is moved inside: with px = -50 the arms vanish and the marker sits at column 1.
void Crosshair(unsigned short* buf, int W, int H, float px, float py)
{
    MP_DrawLineRGB48(buf, W, H, px, py - 8.0f, px, py + 8.0f, 65535, 65535, 65535);
    MP_DrawLineRGB48(buf, W, H, px - 8.0f, py, px + 8.0f, py, 65535, 65535, 65535);
    // Limiting to +-2^30 makes the float conversion valid and leaves headroom for the marker's
    // offsets.
    MP_DrawMarkerRGB48(MP_TruncClamp(px, -1073741824, 1073741824), MP_TruncClamp(py, -1073741824, 1073741824), W, H, W,
                       MP_GetMarkerSize(), buf);
}

void Marker(unsigned short* buf, int W, int H, float px, float py)
{
    MP_DrawMarkerRGB48(MP_TruncClamp(px, -1073741824, 1073741824), MP_TruncClamp(py, -1073741824, 1073741824), W, H, W,
                       MP_GetMarkerSize(), buf);
}

} // namespace

// ---- Lines --------------------------------------------------------------------------------------

int MP_DrawLineARGB(unsigned int* target, int stride, int width, int height, float x0, float y0, float x1,
                    float y1, int red, int green, int blue)
{
    if (!target)
        return MP_ZEROPOINTER;
    const unsigned int c = MP_OpaquePixel(red & 255, green & 255, blue & 255);
    // At most height points are drawn, counted from (x0, y0); a longer line ends early. The
    // histogram's traces, one column wide and about H high at most, are what this limit fits.
    StepLine(width, height, x0, y0, x1, y1, std::max(0, height),
             [&](int x, int y) { target[size_t(y) * stride + x] = c; });
    return 0;
}

int MP_DrawLineRGB48(unsigned short* buffer, int width, int height, float x0, float y0, float x1, float y1,
                     int red, int green, int blue)
{
    if (!buffer)
        return MP_ZEROPOINTER;
    // No point limit here, and no stride either: the rows must lie back to back.
    StepLine(width, height, x0, y0, x1, y1, -1,
             [&](int x, int y) { Set48(buffer + (size_t(y) * width + x) * 3, red, green, blue); });
    return 0;
}

int MP_BlendLineRGB48(unsigned short* buffer, int width, int height, float x0, float y0, float x1, float y1,
                      int red, int green, int blue, float opacity)
{
    if (!buffer)
        return MP_ZEROPOINTER;
    const float k = 1.0f - opacity;
    const int v[3] = {red, green, blue};
    StepLine(width, height, x0, y0, x1, y1, -1, [&](int x, int y) {
        unsigned short* p = buffer + (size_t(y) * width + x) * 3;
        // The result is limited before the cast, so an opacity outside 0..1 saturates instead of
        // wrapping. White at opacity 0.4 over black gives 26214.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<unsigned short>(MP_TruncClamp(float(p[c]) * k + float(v[c]) * opacity, 0, 65535));
    });
    return 0;
}

int MP_DrawThickLineRGB48(unsigned short* buffer, int width, int height, float x0, float y0, float x1, float y1,
                          int red, int green, int blue)
{
    if (!buffer)
        return MP_ZEROPOINTER;
    // points whose 3 x 3 block reaches into the buffer count as well
    const float dx = x1 - x0, dy = y1 - y0;
    float len = sqrtf(dx * dx + dy * dy);
    if (!(len > 0.0f))
        len = 1.0f;
    const int n = MP_TruncClamp(len, 0, 1 << 24);
    for (int i = 0; i < n; ++i) {
        const float fx = x0 + (float(i) + 0.5f) * dx / len;
        const float fy = y0 + (float(i) + 0.5f) * dy / len;
        // Wider than the test in StepLine, since a centre just outside can still have part of its
        // block inside. It also keeps NaN and huge values away from the conversion; the single
        // pixels are tested below.
        if (!(fx > -3.0f && fx < float(width) + 2.0f) || !(fy > -3.0f && fy < float(height) + 2.0f))
            continue;
        const int cx = int(fx), cy = int(fy);
        for (int b = -1; b <= 1; ++b)
            for (int a = -1; a <= 1; ++a) {
                const int x = cx + a, y = cy + b;
                if (x >= 0 && x < width && y >= 0 && y < height)
                    Set48(buffer + (size_t(y) * width + x) * 3, red, green, blue);
            }
    }
    return 0;
}

// ---- Markers and grid ------------------------------------------------------------------------------

void MP_DrawMarkerRGB48(int x, int y, int width, int height, int stride, int radius, unsigned short* buffer)
{
    if (!buffer || width <= 0 || height <= 0 || radius < 0)
        return;
    // The centre is kept at least one pixel away from the border, so a marker for a point outside
    // the image remains visible at the edge. For a width of 1 or 2 the outer max wins and x is 1;
    // the pixel test below then drops what does not fit.
    x = std::max(1, std::min(x, width - 2));
    y = std::max(1, std::min(y, height - 2));
    for (int b = -radius; b <= radius; ++b)
        for (int a = -radius; a <= radius; ++a) {
            // The four corners are left out to round the shape, the rest of the rim is dark and
            // the inside white. Radius 2 paints 12 dark and 9 white pixels; radius 0 is all corner
            // and paints nothing.
            const bool ea = a == radius || a == -radius, eb = b == radius || b == -radius;
            if (ea && eb)
                continue;
            const int px = x + a, py = y + b;
            if (px < 0 || px >= width || py < 0 || py >= height)
                continue;
            const int v = (ea || eb) ? 0x3FFF : 0xFFFF;
            Set48(buffer + (size_t(py) * stride + px) * 3, v, v, v);
        }
}

void MP_BlendMarkerRGB48(int x, int y, int width, int height, int stride, int radius, unsigned short* buffer,
                         float opacity)
{
    if (!buffer || width <= 0 || height <= 0 || radius < 0)
        return;
    // Opacity as a fixed-point number with 256 as 1.0: at 0.5, o is 128 and white over black
    // becomes (128 x 65535) >> 8 = 32767.
    const int o = int(opacity * 256.0f);
    x = std::max(1, std::min(x, width - 2));
    y = std::max(1, std::min(y, height - 2));
    for (int b = -radius; b <= radius; ++b)
        for (int a = -radius; a <= radius; ++a) {
            const bool ea = a == radius || a == -radius, eb = b == radius || b == -radius;
            if (ea && eb)
                continue;
            const int px = x + a, py = y + b;
            if (px < 0 || px >= width || py < 0 || py >= height)
                continue;
            const int v = (ea || eb) ? 0x3FFF : 0xFFFF;
            unsigned short* p = buffer + (size_t(py) * stride + px) * 3;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned short>(std::clamp((o * v + p[c] * (256 - o)) >> 8, 0, 65535));
        }
}

void MP_DrawGridRGB48(unsigned short* buffer, int width, int height, int stride, int n)
{
    if (!buffer || width <= 0 || height <= 0 || n <= 0)
        return;
    // n cells need n + 1 lines. i = 0 is the bottom row and i = n the top one; height 101 with n =
    // 5 gives rows 100, 80, ... 0.
    for (int i = 0; i <= n; ++i) {
        const int y = MP_TruncClamp(float(height - 1) - float(i) * float(height - 1) / float(n), 0, height - 1);
        const bool edge = y == 0 || y == height - 1;
        for (int x = 0; x < width; x += 2)
            GridPixel(buffer + (size_t(y) * stride + x) * 3, edge);
    }
    for (int i = 0; i <= n; ++i) {
        const int x = MP_TruncClamp(float(i) * float(width - 1) / float(n), 0, width - 1);
        const bool edge = x == 0 || x == width - 1;
        for (int y = 0; y < height; y += 2)
            GridPixel(buffer + (size_t(y) * stride + x) * 3, edge);
    }
}

int MP_DrawSplineCurveRGB48(unsigned short* buffer, int W, int H, int stride, const float* pt, int tintKind)
{
    if (!buffer)
        return MP_ZEROPOINTER;
    if (!pt || W <= 0 || H <= 0)
        return 0;
    MP_DrawGridRGB48(buffer, W, H, stride, 5);
    // Three samples per column leave fewer gaps where the curve is steep.
    const int steps = 3 * W;
    for (int i = 0; i < steps; ++i) {
        const float t = float(i) / float(steps);
        // pt holds six points as x, y pairs, while the spline takes the six x values first and
        // then the six y values.
        const float y = MP_cubicSpline(t, pt[0], pt[2], pt[4], pt[6], pt[8], pt[10], pt[1], pt[3], pt[5], pt[7],
                                       pt[9], pt[11], 0);
        const int c = std::clamp(i / 3, 0, W - 1);
        // The inner limit keeps the float conversion valid, and the outer clamp puts a curve that
        // leaves 0..1 on the nearest edge row. y = 1 gives row 0; y = 0 gives H, moved to H - 1.
        const int r = std::clamp(H - MP_TruncClamp(float(H) * y, -H - 2, 2 * H + 2), 0, H - 1);
        int col[3];
        // The colour tells where the curve leaves the valid range: neutral grey inside 0..1, blue
        // below it, orange above it.
        if (y >= 0.0f && y <= 1.0f) {
            col[0] = col[1] = col[2] = 52000;
        } else if (y < 0.0f) {
            col[0] = col[1] = 16000;
            col[2] = 52000;
        } else {
            col[0] = 52000;
            col[1] = 22000;
            col[2] = 16000;
        }
        // Halving the other two channels tints the curve red, green or blue for the kinds listed;
        // any other kind keeps the colour chosen above.
        switch (tintKind) {
        case 1:
        case 5:
            col[1] >>= 1;
            col[2] >>= 1;
            break;
        case 2:
        case 6:
            col[0] >>= 1;
            col[2] >>= 1;
            break;
        case 3:
        case 7:
            col[0] >>= 1;
            col[1] >>= 1;
            break;
        default:
            break;
        }
        Set48(buffer + (size_t(r) * stride + c) * 3, col[0], col[1], col[2]);
        // The rows above and below take a quarter of the curve colour and keep three quarters of
        // their own, which softens the line.
        for (int rr : {r - 1, r + 1}) {
            if (rr < 0 || rr >= H)
                continue;
            unsigned short* p = buffer + (size_t(rr) * stride + c) * 3;
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<unsigned short>((col[k] + 3 * p[k]) >> 2);
        }
    }
    // The six control points come last and at half opacity, so the curve remains visible through
    // them.
    for (int k = 0; k < 6; ++k)
        MP_BlendMarkerRGB48(MP_TruncClamp(float(W) * pt[2 * k], -1073741824, 1073741824),
                            H - MP_TruncClamp(float(H) * pt[2 * k + 1], -1073741824, 1073741824), W, H, stride,
                            MP_GetMarkerSize(), buffer, 0.5f);
    return 0;
}

// ---- Histogram ---------------------------------------------------------------------------------------

int MP_UI_RenderHistogram(const unsigned short* image, unsigned int* target, int stride, int iw, int ih, int W,
                          int H, int lumOn, int redOn, int greenOn, int blueOn, int cumulative, int gridMode)
{
    if (W <= 0 || H <= 0)
        return MP_BADSIZE;
    // The empty grid is drawn before the image is checked, so a call without an image still leaves
    // a clean plot although it returns MP_ZEROPOINTER.
    if (target) {
        Fill(target, W, H, stride, 0xFF202020u);
        DrawHistogramGrid(target, stride, W, H, gridMode);
    }
    if (!image || !target)
        return MP_ZEROPOINTER;
    // The extra element is never filled by the sampling below. It keeps the peak search in bounds
    // for W = 1, where its first index is 1.
    const size_t n = size_t(W) + 1;
    int64_t* hist[4];
    int64_t* work = static_cast<int64_t*>(std::calloc(n, sizeof(int64_t)));
    bool ok = work != nullptr;
    for (auto& h : hist) {
        h = static_cast<int64_t*>(std::calloc(n, sizeof(int64_t)));
        ok = ok && h;
    }
    // All buffers are requested before the result is checked; free accepts the null ones, so a
    // partial failure needs no special handling.
    if (!ok) {
        for (auto& h : hist)
            std::free(h);
        std::free(work);
        return MP_OUTOFMEMORY;
    }
    int64_t* R = hist[0];
    int64_t* G = hist[1];
    int64_t* B = hist[2];
    int64_t* L = hist[3];

    float lr, lg, lb;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    // A sparse sample is enough for the shape of the curves: an image 6000 wide is read at every
    // 40th column, and small images at every 4th.
    const int sy = std::max(4, ih / 150), sx = std::max(4, iw / 150);
    const int ir = int(lr * 256.0f), ig = int(lg * 256.0f), ib = int(lb * 256.0f);
    // For W up to 16383 the product W x 65535 fits an int; wider plots compute their bins in
    // float.
    const bool wide = W > 16383;
    for (int y = 0; y < ih; y += sy) {
        const unsigned short* row = image + size_t(y) * iw * 3;
        for (int x = 0; x < iw; x += sx) {
            const unsigned short* p = row + size_t(x) * 3;
            int br, bg, bb, bl;
            if (!wide) {
                // Maps 0..65535 to bin 0..W - 1: with W = 256, full scale gives (256 x 65535) >>
                // 16 = 255.
                br = (W * p[0]) >> 16;
                bg = (W * p[1]) >> 16;
                bb = (W * p[2]) >> 16;
                const int lum = (p[1] * ig + p[2] * ib + p[0] * ir) >> 8;
                bl = int((int64_t(W) * lum) >> 16);
            } else {
                br = int(float(W) * float(p[0]) / 65536.0f);
                bg = int(float(W) * float(p[1]) / 65536.0f);
                bb = int(float(W) * float(p[2]) / 65536.0f);
                bl = MP_TruncClamp(float(W) * (float(p[0]) * lr + float(p[1]) * lg + float(p[2]) * lb) / 65536.0f, 0,
                                W - 1);
            }
            ++R[std::clamp(br, 0, W - 1)];
            ++G[std::clamp(bg, 0, W - 1)];
            ++B[std::clamp(bb, 0, W - 1)];
            ++L[std::clamp(bl, 0, W - 1)];
        }
    }

    // The smoothing radius grows with the plot: W = 600 gives r = 4, a mean of 9 bins. Plots
    // narrower than 50 are not smoothed.
    const int r = W >= 50 ? std::max(1, W / 150) : 0;
    if (W >= 50) {
        for (auto h : hist) {
            for (int i = 0; i < W; ++i) {
                int64_t sum = 0;
                // The factor 64 keeps fractions through the integer division: a single count
                // averaged over 3 bins gives 21 instead of 0. All four histograms are scaled
                // alike, so their ratio to the peak is unaffected. Past either end the outermost
                // bin is repeated.
                for (int j = i - r; j <= i + r; ++j)
                    sum += 64 * h[std::clamp(j, 0, W - 1)];
                work[i] = sum / (2 * r + 1);
            }
            // Copied back only after the whole pass, because the neighbours still need the
            // unsmoothed counts.
            std::memcpy(h, work, sizeof(int64_t) * size_t(W));
        }
    }
    if (cumulative)
        for (auto h : hist)
            for (int i = 1; i < W; ++i)
                h[i] += h[i - 1];

    const bool on[4] = {redOn != 0, greenOn != 0, blueOn != 0, lumOn != 0};
    // Starting at 1 avoids a division by zero when no channel is on or the bins are empty.
    int64_t peak = 1;
    // The peak ignores r + 1 bins at each end, just as far as smoothing spreads the outermost bin,
    // so a spike of black or white pixels does not flatten the rest. For W = 600 the search covers
    // bins 5 to 594; the ignored bins may rise above the plot and are cut off at row 0.
    const int first = r + 1, last = std::max(r + 1, W - r - 2);
    for (int k = 0; k < 4; ++k)
        if (on[k])
            for (int i = first; i <= last && i < int(n); ++i)
                peak = std::max(peak, hist[k][i]);
    const float fPeak = float(peak), fH = float(H);

    for (int i = 0; i < W; ++i) {
        int top[4];
        int minTop = H;
        for (int k = 0; k < 4; ++k) {
            // top is the first filled row of a channel. A channel that is off gets H, below the
            // last row, and so fills nothing.
            top[k] = on[k] ? H - MP_TruncClamp(float(hist[k][i]) / fPeak * fH, 0, 1 << 30) : H;
            if (on[k])
                minTop = std::min(minTop, top[k]);
        }
        // Brightness follows the column, so each bin is painted about as bright as the image
        // values it counts.
        const int o = MP_TruncClamp(float(i) / float(W) * 255.0f, 0, 255);
        const int lumTop = std::max(0, top[3]);
        // Colours are added only above the luminance area, starting from the highest enabled
        // channel. Where red and green overlap the sum turns yellow; the dark background shows
        // through.
        for (int y = std::max(0, minTop); y < lumTop; ++y) {
            unsigned int* p = target + size_t(y) * stride + i;
            int c[3] = {int((*p >> 16) & 255), int((*p >> 8) & 255), int(*p & 255)};
            for (int k = 0; k < 3; ++k)
                if (on[k] && y >= top[k])
                    c[k] = std::min(255, c[k] + o);
            *p = MP_OpaquePixel(c[0], c[1], c[2]);
        }
        // The luminance area replaces everything beneath it with plain grey, including the grid.
        if (on[3])
            for (int y = lumTop; y < H; ++y)
                target[size_t(y) * stride + i] = Grey(o);
    }

    const int colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i + 1 < W; ++i)
        for (int k = 0; k < 4; ++k) {
            if (!on[k])
                continue;
            // The 0.9 moves the trace down so that the peak still shows: with H = 200 it becomes
            // 199.1, hence row 1. An empty bin gives row H, which is outside the target and
            // therefore not drawn.
            const float ya = fH - float(MP_TruncClamp(float(hist[k][i]) / fPeak * fH - 0.9f, -1, 1 << 30));
            const float yb = fH - float(MP_TruncClamp(float(hist[k][i + 1]) / fPeak * fH - 0.9f, -1, 1 << 30));
            MP_DrawLineARGB(target, stride, W, H, float(i), ya, float(i + 1), yb, colors[k][0], colors[k][1],
                            colors[k][2]);
        }

    // Drawn a second time because the filled areas have covered the first grid.
    DrawHistogramGrid(target, stride, W, H, gridMode);
    for (auto& h : hist)
        std::free(h);
    std::free(work);
    return 0;
}

// ---- Curves and previews ---------------------------------------------------------------------------

int MP_UI_RenderSigmoidCurve(unsigned int* target, int W, int H, int stride, float a)
{
    if (!target)
        return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0)
        return 0;
    Fill(target, W, H, stride, 0xFF000000u | (MP_GetBackgroundColor() & 0xFFFFFFu));
    const unsigned int gc = 0xFF808080u;
    for (int i = 0; i <= 4; ++i) {
        const int y = MP_TruncClamp(float(H - 1) - float(i) * float(H - 1) * 0.25f, 0, H - 1);
        for (int x = 0; x < W; x += 2)
            target[size_t(y) * stride + x] = gc;
        const int x = MP_TruncClamp(float(i) * float(W - 1) * 0.25f, 0, W - 1);
        for (int yy = 0; yy < H; yy += 2)
            target[size_t(yy) * stride + x] = gc;
    }
    // Steepness depends on the distance of a from 0.5, running from 0.1 in the middle to 0.8 at a
    // = 0 or 1. The minimum 0.1 keeps c and d apart, so that f below does not become 0.
    const float b = std::fabs(a - 0.5f) * 2.0f * 0.7f + 0.1f;
    const float c = expf(5.0f * b), d = expf(-5.0f * b);
    // Shifts the curve's midpoint: h is 1.732 at a = 0 and 0.01 at a = 1.
    const float h = 1.732f - a * 1.722f;
    // g is the raw sigmoid at x = 0 and f its rise up to x = 1, so (value - g) / f runs exactly
    // from 0 to 1 across the plot.
    const float g = 1.0f / (c * h + 1.0f);
    const float f = 1.0f / (d * h + 1.0f) - g;
    for (int i = 0; i < W; ++i) {
        const float x = W > 1 ? float(i) / float(W - 1) : 0.0f;
        const float y = (1.0f / (expf(-(10.0f * x - 5.0f) * b) * h + 1.0f) - g) / f;
        // y = 1 starts the fill at row 0, while y = 0 gives H and paints nothing.
        const int m = std::clamp(H - MP_TruncClamp(y * float(H), -1, H + 1), 0, H);
        const unsigned int v = Grey(MP_TruncClamp(float(i) / float(W) * 255.0f, 0, 255));
        for (int yy = m; yy < H; ++yy)
            target[size_t(yy) * stride + i] = v;
    }
    return 0;
}

int MP_UI_RenderKernelShape(unsigned int* target, int W, int H, int stride, float k)
{
    if (!target)
        return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0)
        return 0;
    Fill(target, W, H, stride, 0xFF2E2E2Eu);
    const int hw = W / 2;
    const float hh = float(H) * 0.5f;
    for (int i = 0; i < H; ++i) {
        const float q = std::fabs(float(i) - hh) / hh;
        // Half-width of a superellipse at relative distance q from the middle row: k = 1 gives
        // sqrt(1 - q^2), an ellipse, and k = 2 gives 1 - q, a diamond. q does not exceed 1, so the
        // base of the outer power is not negative for positive k.
        const float e = powf(1.0f - powf(q, 2.0f / k), k / 2.0f);
        const int d = MP_TruncClamp(float(hw) * e, 0, hw);
        for (int x = hw - d; x < hw + d; ++x)
            target[size_t(i) * stride + x] = 0xFFFFFFFFu;
    }
    // The centre column and row are always drawn, so the axes stay visible even where the shape is
    // very thin.
    if (hw < W)
        for (int i = 0; i < H; ++i)
            target[size_t(i) * stride + hw] = 0xFFFFFFFFu;
    for (int x = 0; x <= W - 2; ++x)
        target[size_t(H / 2) * stride + x] = 0xFFFFFFFFu;
    return 0;
}

int MP_UI_RenderPowerCurve(unsigned int* target, int W, int H, int stride, float p)
{
    if (!target)
        return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0)
        return 0;
    Fill(target, W, H, stride, 0xFF2E2E2Eu);
    for (int i = 0; i < W; ++i) {
        const float x = float(i) / float(W);
        // The area under x^p is filled: with p = 2 the middle column has 0.25 and is painted from
        // 0.75 H downwards.
        const int y0 = MP_TruncClamp((1.0f - powf(x, p)) * float(H), 0, H);
        const unsigned int v = Grey(MP_TruncClamp(x * 255.0f, 0, 255));
        for (int y = y0; y < H; ++y)
            target[size_t(y) * stride + i] = v;
    }
    return 0;
}

int MP_UI_RenderColorWheel(unsigned int* target, int W, int H, int stride)
{
    if (!target)
        return MP_ZEROPOINTER;
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) {
            float r, g, b;
            MP_ColorWheelToRGB(float(j) / float(W), float(i) / float(H), &r, &g, &b);
            target[size_t(i) * stride + j] = MP_OpaquePixel(To8(r), To8(g), To8(b));
        }
    return 0;
}

int MP_UI_RenderColorWheelLuminance(unsigned int* target, int W, int H, int stride, float wr, float wg, float wb)
{
    if (!target)
        return MP_ZEROPOINTER;
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) {
            float r, g, b;
            MP_ColorWheelToRGB(float(j) / float(W), float(i) / float(H), &r, &g, &b);
            // Uses the same coordinates as MP_UI_RenderColorWheel, so both pictures match pixel
            // for pixel; the weights come from the caller, and a sum above 1 saturates at white.
            target[size_t(i) * stride + j] = Grey(To8(wr * r + wg * g + wb * b));
        }
    return 0;
}

float MP_UI_RenderTemperatureBar(unsigned int* target, int W, int H, int stride, float t0, float t1, float q)
{
    // The error code is returned as a float, in the same place as a temperature.
    if (!target)
        return float(MP_ZEROPOINTER);
    if (W > 0 && H > 0) {
        // The upper limit W - 1 keeps the mark visible at q = 1. Far below 0, k becomes -4, which
        // puts the mark and its side columns outside the bar.
        const int k = std::min(W - 1, MP_TruncClamp(float(W) * q, -4, W));
        for (int j = 0; j < W; ++j) {
            float v[3];
            GetRGBFromTemperatur(t0 + float(j) / float(W) * (t1 - t0), &v[0], &v[1], &v[2]);
            for (float& c : v) {
                // The marked column is inverted, the two to its left are pulled towards light and
                // the two to its right towards dark, so the mark stands out on various colours.
                if (j == k)
                    c = 1.0f - c;
                else if (j == k - 2 || j == k - 1)
                    c = (c + 0.7f) / 2.0f;
                else if (j == k + 1 || j == k + 2)
                    c = (c + 0.3f) / 2.0f;
            }
            const unsigned int px = MP_OpaquePixel(To8(v[0]), To8(v[1]), To8(v[2]));
            for (int y = 0; y < H; ++y)
                target[size_t(y) * stride + j] = px;
        }
    }
    // Interpolated from q itself, not from the marked column, and not limited: 2000 to 10000 at q
    // = 0.25 gives 4000.
    return t0 + (t1 - t0) * q;
}

unsigned int MP_UI_RenderStyleColorField(unsigned int* target, int W, int H, int stride, float x, float y,
                                         int bright)
{
    if (!target || W <= 0 || H <= 0)
        return 0x5F5F5Fu;
    for (int j = 0; j < H; ++j)
        for (int k = 0; k < W; ++k) {
            float v[3];
            StyleColor(k, j, W, H, bright, v);
            target[size_t(j) * stride + k] = MP_OpaquePixel(To8(v[0]), To8(v[1]), To8(v[2]));
        }
    const float fx = float(W) * x, fy = float(H) * y;
    // The field is drawn even when the position lies outside or is NaN; the caller then gets the
    // neutral grey 0x5F5F5F and no marker.
    if (!(fx >= 0.0f && fx < float(W) && fy >= 0.0f && fy < float(H)))
        return 0x5F5F5Fu;
    const int mx = int(fx), my = int(fy);
    // Must be read before the marker is painted, or the result would be the marker's own grey
    // instead of the chosen colour.
    const unsigned int result = target[size_t(my) * stride + mx] & 0xFFFFFFu;
    for (int b = -3; b <= 3; ++b)
        for (int a = -3; a <= 3; ++a) {
            const int px = mx + a, py = my + b;
            if (px < 0 || px >= W || py < 0 || py >= H)
                continue;
            // The marker is a 7 x 7 square with a dark rim and a light inside, clipped at the
            // border.
            const bool ring = a == 3 || a == -3 || b == 3 || b == -3;
            target[size_t(py) * stride + px] = Grey(ring ? To8(0.1f) : To8(0.9f));
        }
    return result;
}

void MP_UI_FindStyleColorPosition(int W, int H, unsigned int color, int bright, float* x, float* y)
{
    // Inverse of MP_UI_RenderStyleColorField by exhaustive search: the result is a position in the
    // 0..1 coordinates which that function takes. bright must have the same value in both calls,
    // since it scales the colours compared here.
    if (!x || !y)
        return;
    *x = 0.5f;
    *y = 0.5f;
    if (W <= 0 || H <= 0)
        return;
    const float want[3] = {float((color >> 16) & 255) / 256.0f, float((color >> 8) & 255) / 256.0f,
                           float(color & 255) / 256.0f};
    float best = 100.0f;
    for (int j = 0; j < H; ++j)
        for (int k = 0; k < W; ++k) {
            float v[3];
            StyleColor(k, j, W, H, bright, v);
            const float d = std::fabs(v[0] - want[0]) + std::fabs(v[1] - want[1]) + std::fabs(v[2] - want[2]);
            // The strict comparison keeps the first of several equally close pixels, in row order
            // from the top.
            if (d < best) {
                best = d;
                *x = float(k) / float(W);
                *y = float(j) / float(H);
            }
        }
}

// ---- Position picker ------------------------------------------------------------------------------------

int MP_UI_RenderPositionPicker(int iw, int ih, const unsigned short* image, int W, int H, unsigned int* target,
                               const float* control, int fillRed, int fillGreen, int fillBlue, int fillFlag,
                               int imageFlag, int positionFlag, int lineFlag, int triangleFlag, int curveFlag,
                               int colorFlag, int markerType, int tintKind, int diagonalFlag)
{
    // The tint is used only by the gradient bar of the curve layer.
    int tint[3] = {255, 255, 255};
    if (tintKind == 1 || tintKind == 5) {
        tint[0] = 255;
        tint[1] = 96;
        tint[2] = 64;
    } else if (tintKind == 2 || tintKind == 6) {
        tint[0] = 96;
        tint[1] = 255;
        tint[2] = 96;
    } else if (tintKind == 3 || tintKind == 7) {
        tint[0] = 96;
        tint[1] = 96;
        tint[2] = 255;
    }
    if (!target)
        return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0)
        return 0;
    const size_t pixels = size_t(W) * H;
    unsigned short* buf = MP_GetBuffer(uint64_t(pixels) * 6);
    if (!buf)
        return MP_ZEROPOINTER;
    // The grid and the blended lines read the pixels under them, so the buffer must start out
    // defined; it stays black where no layer paints.
    std::memset(buf, 0, pixels * 6);
    const float fW = float(W), fH = float(H);

    if (fillFlag)
        for (size_t i = 0; i < pixels; ++i)
            Set48(buf + i * 3, fillRed, fillGreen, fillBlue);
    if (imageFlag && image && iw > 0 && ih > 0)
        MP_ResampleRegion(fW, fH, fW, float(iw), float(ih), 0.0f, 0.0f, float(iw), float(ih), image, buf);

    if (positionFlag && control) {
        // Positions in control are fractions of the width and height, with 0, 0 at the top left.
        const float px = fW * control[0], py = fH * control[1];
        MP_DrawGridRGB48(buf, W, H, W, 4);
        switch (markerType) {
        case 1:
            // A sun symbol: 64 black rays of about 9 pixels form a dark disc, and 16 yellow rays
            // are then drawn over it.
            for (int i = 0; i < 64; ++i) {
                const float a = float(i) * kPi / 32.0f;
                MP_DrawLineRGB48(buf, W, H, float(int(sinf(a) * 9.0f)) + px, float(int(cosf(a) * 9.0f)) + py, px,
                                 py, 0, 0, 0);
            }
            for (int i = 0; i < 16; ++i) {
                const float a = float(i) * kPi / 8.0f;
                MP_DrawLineRGB48(buf, W, H, float(int(sinf(a) * 9.0f)) + px, float(int(cosf(a) * 9.0f)) + py, px,
                                 py, 65535, 65535, 0);
            }
            break;
        case 2:
            // The image goes over the grid but under the crosshair; without it the crosshair
            // stands on the grid alone.
            if (const unsigned short* m = MP_GetMandelbrotImage())
                MP_ResampleRegion(fW, fH, fW, float(MP_MANDELBROT_IMAGE_SIZE), float(MP_MANDELBROT_IMAGE_SIZE),
                                  0.0f, 0.0f, float(MP_MANDELBROT_IMAGE_SIZE), float(MP_MANDELBROT_IMAGE_SIZE), m,
                                  buf);
            Crosshair(buf, W, H, px, py);
            break;
        case 3:
            MP_DrawThickLineRGB48(buf, W, H, 0.0f, py, fW, py, 52000, 52000, 52000);
            Crosshair(buf, W, H, px, py);
            break;
        case 0:
            Crosshair(buf, W, H, px, py);
            break;
        default:
            break;
        }
    }

    if (lineFlag && control) {
        const float x0 = fW * control[0], y0 = fH * control[1];
        const float x1 = fW * control[2], y1 = fH * control[3];
        MP_DrawGridRGB48(buf, W, H, W, 4);
        const float dx = x1 - x0, dy = y1 - y0;
        const float len = sqrtf(dx * dx + dy * dy);
        // Coinciding points give no direction, so only the markers are drawn. Otherwise the line
        // is extended by 1000 pixels beyond both points, and the drawing routine clips the excess.
        if (len > 0.0f) {
            const float ux = dx / len, uy = dy / len;
            MP_DrawThickLineRGB48(buf, W, H, x0 - 1000.0f * ux, y0 - 1000.0f * uy, x1 + 1000.0f * ux,
                                  y1 + 1000.0f * uy, 52000, 52000, 52000);
        }
        Marker(buf, W, H, x0, y0);
        Marker(buf, W, H, x1, y1);
    }

    if (triangleFlag && control) {
        float p[3][2];
        for (int k = 0; k < 3; ++k) {
            p[k][0] = fW * control[2 * k];
            p[k][1] = fH * control[2 * k + 1];
        }
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the outline by joining the third corner to the first.
            const int n = (k + 1) % 3;
            MP_DrawLineRGB48(buf, W, H, p[k][0], p[k][1], p[n][0], p[n][1], 52000, 52000, 52000);
        }
        for (auto& q : p)
            Marker(buf, W, H, q[0], q[1]);
    }

    if (curveFlag && control) {
        const float* c = control;
        float table[256];
        // The curve is tabulated once for the 256 high bytes, so that the spline is not evaluated
        // per pixel.
        for (int k = 0; k < 256; ++k)
            table[k] = MP_cubicSpline(float(k) / 255.0f, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                                      c[7], c[9], c[11], 1);
        float lr, lg, lb;
        MP_GetLuminanceWeights(&lr, &lg, &lb);
        // Luminance weights with 16384 as 1.0; the shift by 14 below undoes the scaling.
        const int wr = int(lr * 16384.0f), wg = int(lg * 16384.0f), wb = int(lb * 16384.0f);
        for (size_t i = 0; i < pixels; ++i) {
            unsigned short* q = buf + i * 3;
            const int L = std::clamp(int((int64_t(wr) * q[0] + int64_t(wg) * q[1] + int64_t(wb) * q[2]) >> 14), 0,
                                     65535);
            // Shows the picture in grey with the curve applied, 90 % curve and 10 % original. Full
            // scale is only 32767, so the much brighter curve line at 52000 stands out.
            const int N = MP_TruncClamp((table[L >> 8] * 0.9f + float(L) / 65535.0f * 0.1f) * 32767.0f, 0, 65535);
            Set48(q, N, N, N);
        }
        // gradient bar in the bottom 12 rows
        const float tickStep = fW / 11.0f;
        for (int l = 0; l < W; ++l) {
            const float f = float(l) / fW;
            // Kinds up to 3 get a linear ramp with ten ticks, the others a quadratic ramp without
            // ticks: halfway along, N is about 32767 or 16383.
            const int N = tintKind <= 3 ? int(f * 65535.0f) : int(f * f * 65535.0f);
            // Runs against the ramp, from 38911 over black to 6144 over white, so ticks and the
            // top line contrast with both ends.
            const int sep = (77823 - N) >> 1;
            bool tick = false;
            if (tintKind <= 3)
                for (int k = 1; k <= 10 && !tick; ++k)
                    tick = int(float(k) * tickStep) == l;
            for (int row = 0; row < 12; ++row) {
                const int y = H - 12 + row;
                // Plots lower than 12 rows show only the lower part of the bar.
                if (y < 0)
                    continue;
                unsigned short* q = buf + (size_t(y) * W + l) * 3;
                if (row == 0 || tick)
                    Set48(q, sep, sep, sep);
                else
                    Set48(q, (tint[0] * N) >> 8, (tint[1] * N) >> 8, (tint[2] * N) >> 8);
            }
        }
        // The diagonal from bottom left to top right is the curve that changes nothing; it goes in
        // before the curve so that the curve covers it.
        if (diagonalFlag)
            MP_BlendLineRGB48(buf, W, H, 0.0f, fH, fW, 0.0f, 65535, 65535, 65535, 0.4f);
        MP_DrawSplineCurveRGB48(buf, W, H, W, c, tintKind);
    }

    if (colorFlag && control) {
        if (const unsigned short* wheel = MP_GetColorWheelImage())
            MP_ResampleRegion(fW, fH, fW, float(MP_COLORWHEEL_IMAGE_SIZE), float(MP_COLORWHEEL_IMAGE_SIZE), 0.0f,
                              0.0f, float(MP_COLORWHEEL_IMAGE_SIZE), float(MP_COLORWHEEL_IMAGE_SIZE), wheel, buf);
        // In this layer control[0] and control[1] are the position on the wheel and control[2] to
        // control[4] the chosen colour in 0..1.
        const int cr = MP_TruncClamp(control[2] * 65535.0f, 0, 65535);
        const int cg = MP_TruncClamp(control[3] * 65535.0f, 0, 65535);
        const int cb = MP_TruncClamp(control[4] * 65535.0f, 0, 65535);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Distances to the nearer side edge and the nearer top or bottom edge. Their sum
                // cuts a triangle off each corner, which shows the chosen colour: x = 10, y = 20
                // is still inside it.
                const int dx = std::min(x, W - x), dy = std::min(y, H - y);
                if (dx + dy <= 30)
                    Set48(buf + (size_t(y) * W + x) * 3, cr, cg, cb);
            }
        Crosshair(buf, W, H, fW * control[0], fH * control[1]);
    }

    // The target has no stride of its own: it is written as W x H pixels without gaps, keeping the
    // high byte of each channel.
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned short* q = buf + i * 3;
        target[i] = MP_OpaquePixel(q[0] >> 8, q[1] >> 8, q[2] >> 8);
    }
    return 0;
}
