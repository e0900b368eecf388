/*
 * Scales or copies a rectangle of a source image into a target buffer by plain copy, bilinear
 * sampling, area average or centred box mean, or renders it as 32-bit display pixels. The region
 * functions pass their float values through MakeRegion and go on only with kRegionOk. Except in
 * the copy, column positions are computed once into a table that the rows share, while row
 * positions are computed in the row loops. Banded variants run the same loops on row ranges, each
 * writing its own target rows. Two further functions fit an image size to a megapixel budget. The
 * gamma table is kept between calls under a mutex.
 */
#include "engine/imaging/mp_resample.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The nine region values in the forms the loops use.
struct Region
{
    // S and sw count pixels; the row loops multiply them by the channel count. The source has no
    // stride of its own: its rows follow each other directly.
    int W = 0, H = 0, S = 0;   // target columns, rows and stride (truncated)
    int sw = 0, sh = 0;        // source size (truncated)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Source pixels per target pixel: 2 means that the target has half the size.
    float sx = 0, sy = 0;
};

enum RegionCheck { kRegionEmpty, kRegionRefused, kRegionOk };

// kRegionEmpty for null buffers or an empty target or source (nothing to
// do); kRegionRefused for values that do not describe buffers the engine can
// hold: not finite, a stride below the width, a target, stride or source
// beyond the engine's pixel limit, a rectangle corner beyond it.
RegionCheck MakeRegion(float W, float H, float S, float sw, float sh, float x0, float y0, float x1,
                       float y1, const void* src, const void* dst, Region* r)
{
    if (!src || !dst)
        return kRegionEmpty;
    const float limit = float(MP_MAX_PIXELS);
    // Written as a negated <= so that NaN, which fails any such comparison, is refused together
    // with the infinities.
    for (float v : {W, H, S, sw, sh, x0, y0, x1, y1})
        if (!(std::fabs(v) <= limit))
            return kRegionRefused;
    if (!(W > 0.0f) || !(H > 0.0f))
        return kRegionEmpty;
    r->W = int(W);
    r->H = int(H);
    // A negative stride becomes -1 and is refused below for being less than the width.
    r->S = S >= 0.0f ? int(S) : -1;
    r->sw = sw >= 1.0f ? int(sw) : 0;
    r->sh = sh >= 1.0f ? int(sh) : 0;
    // Tested again on the integers: a width of 0.5 passes the check above but truncates to 0
    // columns.
    if (r->W <= 0 || r->H <= 0 || r->sw <= 0 || r->sh <= 0)
        return kRegionEmpty;
    if (r->S < r->W || !MP_PixelCount(r->S, r->H) || !MP_PixelCount(r->sw, r->sh))
        return kRegionRefused;
    r->x0 = x0;
    r->y0 = y0;
    r->x1 = x1;
    r->y1 = y1;
    // W and H are at least 1 here, so the divisions cannot blow up. They use the float sizes, not
    // the truncated ones.
    r->sx = (x1 - x0) / W;
    r->sy = (y1 - y0) / H;
    return kRegionOk;
}

inline int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Float to int by truncation, saturating far outside the int range.
inline int Trunc(float v)
{
    // 2147483520 is the largest float below 2^31. Converting a float beyond the int range is
    // undefined, hence the limits on both sides.
    if (v >= 2147483520.0f)
        return 2147483520;
    if (v <= -2147483520.0f)
        return -2147483520;
    return int(v);
}

// ---- Bilinear ------------------------------------------------------------------

struct BilinearTap
{
    int left;   // source column
    int right;
    int fx;     // 14-bit weight of the right column
};

// One tap per target column or row: the sample sits at i * scale + origin.
inline BilinearTap MakeTap(int i, float scale, float origin, int size)
{
    // With scale 0.5 and origin 0, column 3 samples x = 1.5: left 1, right 2 and weight 8192, half
    // of 16384.
    const float x = float(i) * scale + origin;
    const int c = Trunc(x);
    int left = std::max(c, 0);
    // Past the last pixel, left and right become the same column, and the weight no longer changes
    // the result.
    if (left >= size)
        left = size - 1;
    int right = std::max(left + 1, 0);
    if (right >= size)
        right = size - 1;
    // x - c is below 1, so the weight stays at or below 16383 and the left column keeps a share of
    // at least 1.
    int f = Trunc((x - float(c)) * 16384.0f);
    // before the first pixel the edge pixel alone counts
    if (f < 0)
        f = 0;
    return BilinearTap{left, right, f};
}

struct BilinearJob
{
    Region rg;
    const unsigned short* src;
    unsigned short* dst;
    const BilinearTap* cols;
    int channels;
};

template <int CH>
void BilinearRows(const BilinearJob& job, int j0, int j1)
{
    const Region& rg = job.rg;
    const BilinearTap* cols = job.cols;
    for (int j = j0; j < j1; ++j) {
        // For a row tap, left is the upper source row, right the lower one, and fx the weight of
        // the lower one.
        const BilinearTap ty = MakeTap(j, rg.sy, rg.y0, rg.sh);
        const int fy = ty.fx, gy = 16384 - fy;
        const unsigned short* t = job.src + size_t(ty.left) * rg.sw * CH;
        const unsigned short* b = job.src + size_t(ty.right) * rg.sw * CH;
        unsigned short* o = job.dst + size_t(j) * rg.S * CH;
        for (int i = 0; i < rg.W; ++i) {
            const BilinearTap tx = cols[i];
            const int l = tx.left * CH, r = tx.right * CH, fx = tx.fx, gx = 16384 - fx;
            for (int c = 0; c < CH; ++c) {
                // Blends vertically first, then horizontally. The two weights add up to 16384, so
                // a sum is at most 65535 * 16384, which fits an int. Values 100 and 200 with fy =
                // 8192 give 150. Each of the two shifts truncates.
                const int lv = (int(t[l + c]) * gy + int(b[l + c]) * fy) >> 14;
                const int rv = (int(t[r + c]) * gy + int(b[r + c]) * fy) >> 14;
                o[i * CH + c] = static_cast<unsigned short>((lv * gx + rv * fx) >> 14);
            }
        }
    }
}

void BilinearTask(TaskFuncParams t)
{
    // Turns the channel count into a template argument, which gives the innermost loop a fixed
    // length.
    const BilinearJob* job = static_cast<const BilinearJob*>(t.job);
    if (job->channels == 3)
        BilinearRows<3>(*job, t.y0, t.y1);
    else
        BilinearRows<1>(*job, t.y0, t.y1);
}

BilinearTap* MakeColumnTable(const Region& rg)
{
    // Allocated with malloc, so the owner, RunBilinear, has to release it with std::free.
    BilinearTap* cols = static_cast<BilinearTap*>(std::malloc(sizeof(BilinearTap) * size_t(rg.W)));
    if (cols)
        for (int i = 0; i < rg.W; ++i)
            cols[i] = MakeTap(i, rg.sx, rg.x0, rg.sw);
    return cols;
}

void RunBilinear(const Region& rg, const unsigned short* src, unsigned short* dst, int channels,
                 bool banded)
{
    BilinearTap* cols = MakeColumnTable(rg);
    if (!cols)
        return;
    BilinearJob job{rg, src, dst, cols, channels};
    if (banded) {
        // The job is a local and cols is freed right after, so the bands must be done with both
        // when MP_MT_RunBands returns.
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(BilinearTask, &tmpl, rg.H);
    } else if (channels == 3) {
        BilinearRows<3>(job, 0, rg.H);
    } else {
        BilinearRows<1>(job, 0, rg.H);
    }
    std::free(cols);
}

// ---- Area average --------------------------------------------------------------

// Footprint of one target cell along one axis: first and last source index and
// the weights of the two end indices (1 in between).
struct AreaSpan
{
    int a, b;
    float wa, wb;
    bool empty;
    // Index clamped into the source, used when the footprint covers no source pixel.
    int nearest;
};

// A cell runs from i * scale + origin to the start of the next cell. With scale 2.5, origin 0 and
// size 5, cell 1 spans 2.5 to 5: a = 2 and b = 4, with weights 0.5, 1 and 1, which add up to the
// cell width of 2.5.
inline AreaSpan MakeSpan(int i, float scale, float origin, int size)
{
    const float lo = float(i) * scale + origin;
    const float hi = float(i + 1) * scale + origin;
    AreaSpan s;
    s.a = std::max(Trunc(lo), 0);
    s.b = std::min(size - 1, Trunc(hi));
    // Computed after the clamping, so the part of a cell that hangs over the border counts for the
    // edge pixel: lo = -1.5 gives a = 0 and wa = 2.5.
    s.wa = float(s.a + 1) - lo;
    s.wb = hi - float(s.b);
    s.empty = s.b < s.a;
    s.nearest = Clamp(Trunc(lo), 0, size - 1);
    return s;
}

struct AreaJob
{
    Region rg;
    const unsigned short* src;
    unsigned short* dst;
    const AreaSpan* cols;
};

void AreaRows(const AreaJob& job, int j0, int j1)
{
    const Region& rg = job.rg;
    const unsigned short* src = job.src;
    // The source offset is kept in size_t, so it does not overflow an int on large images.
    const size_t rowStride = size_t(rg.sw) * 3;
    for (int j = j0; j < j1; ++j) {
        const AreaSpan ys = MakeSpan(j, rg.sy, rg.y0, rg.sh);
        unsigned short* o = job.dst + size_t(j) * rg.S * 3;
        for (int i = 0; i < rg.W; ++i) {
            const AreaSpan& xs = job.cols[i];
            float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, ws = 0.0f;
            if (!ys.empty && !xs.empty) {
                for (int y = ys.a; y <= ys.b; ++y) {
                    // The first index is tested first, so a span of a single index is weighted by
                    // wa alone. The column weights below follow the same rule.
                    const float wr = y == ys.a ? ys.wa : (y == ys.b ? ys.wb : 1.0f);
                    const unsigned short* p = src + rowStride * y;
                    for (int x = xs.a; x <= xs.b; ++x) {
                        const float wc = x == xs.a ? xs.wa : (x == xs.b ? xs.wb : 1.0f);
                        const unsigned short* q = p + size_t(x) * 3;
                        s0 += float(q[0]) * wr * wc;
                        s1 += float(q[1]) * wr * wc;
                        s2 += float(q[2]) * wr * wc;
                        // Sums the weights actually used, so the division below normalises cells
                        // cut off at a border as well.
                        ws += wr * wc;
                    }
                }
            }
            if (ws > 0.0f) {
                const float inv = 1.0f / ws;
                // Samples 100, 200 and 300 with weights 0.5, 1 and 1 in one row of weight 1 sum to
                // 550; divided by 2.5 this gives 220. The clamp keeps float rounding from wrapping
                // the 16-bit result.
                o[i * 3 + 0] = static_cast<unsigned short>(Clamp(Trunc(inv * s0), 0, 65535));
                o[i * 3 + 1] = static_cast<unsigned short>(Clamp(Trunc(inv * s1), 0, 65535));
                o[i * 3 + 2] = static_cast<unsigned short>(Clamp(Trunc(inv * s2), 0, 65535));
            } else {
                // a footprint outside the source: the nearest edge pixel
                const unsigned short* q = src + rowStride * ys.nearest + size_t(xs.nearest) * 3;
                o[i * 3 + 0] = q[0];
                o[i * 3 + 1] = q[1];
                o[i * 3 + 2] = q[2];
            }
        }
    }
}

void AreaTask(TaskFuncParams t)
{
    AreaRows(*static_cast<const AreaJob*>(t.job), t.y0, t.y1);
}

void RunArea(const Region& rg, const unsigned short* src, unsigned short* dst, bool banded)
{
    AreaSpan* cols = static_cast<AreaSpan*>(std::malloc(sizeof(AreaSpan) * size_t(rg.W)));
    if (!cols)
        return;
    // The footprints along x are the same for every target row, so they are built just once.
    for (int i = 0; i < rg.W; ++i)
        cols[i] = MakeSpan(i, rg.sx, rg.x0, rg.sw);
    AreaJob job{rg, src, dst, cols};
    if (banded) {
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(AreaTask, &tmpl, rg.H);
    } else {
        AreaRows(job, 0, rg.H);
    }
    std::free(cols);
}

// ---- Copy ------------------------------------------------------------------------

void CopyRegion(const Region& rg, const unsigned short* src, unsigned short* dst)
{
    // Fractions of the corner are dropped: a copy starts on a whole source pixel.
    const int cx = Trunc(rg.x0), cy = Trunc(rg.y0);
    // Added in 64 bits, since a far corner plus the width could overflow an int.
    const bool inside = cx >= 0 && int64_t(cx) + rg.W <= rg.sw;
    for (int j = 0; j < rg.H; ++j) {
        // Rows above or below the source repeat its first or last row, also when the columns lie
        // fully inside.
        const int sy = Clamp(int(std::min<int64_t>(int64_t(cy) + j, INT32_MAX)), 0, rg.sh - 1);
        const unsigned short* s = src + size_t(sy) * rg.sw * 3;
        unsigned short* o = dst + size_t(j) * rg.S * 3;
        if (inside) {
            // 6 bytes per pixel, three 16-bit samples. memcpy requires that source and target rows
            // do not overlap.
            std::memcpy(o, s + size_t(cx) * 3, size_t(rg.W) * 6);
        } else {
            for (int i = 0; i < rg.W; ++i) {
                // Columns outside the source repeat the edge pixel: with cx = -2, target columns 0
                // to 2 all show source column 0.
                const int x = Clamp(int(std::min<int64_t>(int64_t(cx) + i, INT32_MAX)), 0, rg.sw - 1);
                o[i * 3 + 0] = s[x * 3 + 0];
                o[i * 3 + 1] = s[x * 3 + 1];
                o[i * 3 + 2] = s[x * 3 + 2];
            }
        }
    }
}

// Picks the method from the scale. An empty region counts as success and leaves dst untouched;
// just a refused one reports MP_BADSIZE.
int Resample(float W, float H, float S, float sw, float sh, float x0, float y0, float x1, float y1,
             const unsigned short* src, unsigned short* dst, bool banded)
{
    MP_StartTimer();
    Region rg;
    const RegionCheck check = MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg);
    if (check != kRegionOk)
        return check == kRegionRefused ? MP_BADSIZE : MP_SUCCESS;
    // A rectangle of exactly the target size is copied, on the calling thread even when banded is
    // set. Otherwise the area average needs at least 2 source pixels per target pixel on both
    // axes: 4000 x 3000 to 1000 x 1000 (4 and 3) is averaged, while 1000 x 2000 (4 and 1.5) is
    // bilinear.
    if (x1 - x0 == W && y1 - y0 == H)
        CopyRegion(rg, src, dst);
    else if (rg.sx < 2.0f || rg.sy < 2.0f)
        RunBilinear(rg, src, dst, 3, banded);
    else
        RunArea(rg, src, dst, banded);
    return MP_SUCCESS;
}

// ---- Display rendering -----------------------------------------------------------

// High byte of trunc(powf(k / 65535, g) * 65535) for every 16-bit k; kept for
// the last gamma asked for.
std::shared_ptr<const std::vector<unsigned char>> GammaBytes(float g)
{
    static std::mutex lock;
    static float cachedGamma = -1.0f;
    static std::shared_ptr<const std::vector<unsigned char>> cached;
    // Held while the table is built, so a second caller waits for the finished table and does not
    // see a partial one.
    std::lock_guard<std::mutex> guard(lock);
    if (!cached || cachedGamma != g) {
        auto table = std::make_shared<std::vector<unsigned char>>(65536);
        for (int k = 0; k < 65536; ++k) {
            // With g = 2, k = 32768 gives 16384, whose high byte is 64.
            const int v = Trunc(powf(float(k) / 65535.0f, g) * 65535.0f);
            (*table)[k] = static_cast<unsigned char>(Clamp(v, 0, 65535) >> 8);
        }
        // The old table is replaced, not overwritten: a caller still rendering with it keeps it
        // alive through its own shared_ptr.
        cached = table;
        cachedGamma = g;
    }
    return cached;
}

enum RenderMode { kPlain, kGamma, kLimits };

struct RenderJob
{
    Region rg;
    const unsigned short* src;
    unsigned int* dst;
    const int* cols;              // source column per target column (clamped)
    // Points into the table that MP_RenderRegionToARGB32 holds for the length of the call.
    const unsigned char* gamma;   // kGamma only
    RenderMode mode;
};

// False colours for the darkest and brightest eighth of the range, opaque grey in between. Dark
// pixels run from blue at L = 0 to magenta at 8191; bright ones run from yellow at 57344 to red at
// 65535.
inline unsigned int LimitsPixel(int R, int G, int B)
{
    // Green counts twice. The sum is at most 4 * 65535, so L stays within 16 bits.
    const int L = (R + 2 * G + B) >> 2;
    unsigned int r, g, b;
    if (L <= 8191) {
        r = unsigned(L >> 5);
        g = 0;
        b = 255;
    } else if (L >= 57344) {
        r = 255;
        // L >> 5 runs from 1792 to 2047 here, and its low 8 bits from 0 to 255, so green falls
        // from 255 to 0.
        g = 255u - unsigned((L >> 5) & 255);
        b = 0;
    } else {
        r = g = b = unsigned(L >> 8);
    }
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void RenderTask(TaskFuncParams t)
{
    const RenderJob* job = static_cast<const RenderJob*>(t.job);
    const Region& rg = job->rg;
    for (int j = t.y0; j < t.y1; ++j) {
        // Takes the nearest row by truncation, without blending; rows outside the source repeat
        // the edge row.
        const int sy = Clamp(Trunc(float(j) * rg.sy + rg.y0), 0, rg.sh - 1);
        const unsigned short* s = job->src + size_t(sy) * rg.sw * 3;
        unsigned int* o = job->dst + size_t(j) * rg.S;
        // The mode is chosen once per row, which keeps the test out of the pixel loops.
        switch (job->mode) {
        case kLimits:
            for (int i = 0; i < rg.W; ++i) {
                const unsigned short* p = s + job->cols[i];
                o[i] = LimitsPixel(p[0], p[1], p[2]);
            }
            break;
        case kGamma: {
            const unsigned char* g = job->gamma;
            for (int i = 0; i < rg.W; ++i) {
                const unsigned short* p = s + job->cols[i];
                o[i] = 0xFF000000u | (unsigned(g[p[0]]) << 16) | (unsigned(g[p[1]]) << 8) |
                       unsigned(g[p[2]]);
            }
            break;
        }
        case kPlain:
            for (int i = 0; i < rg.W; ++i) {
                const unsigned short* p = s + job->cols[i];
                o[i] = 0xFF000000u | (unsigned(p[0] >> 8) << 16) | (unsigned(p[1] >> 8) << 8) |
                       unsigned(p[2] >> 8);
            }
            break;
        }
    }
}

// ---- Centred box (signed16) ----------------------------------------------------------

struct BoxSpan
{
    // First and last source index of the box, both included.
    int lo, hi;
};

// The box holds 2 * half + 1 pixels around its centre, less what the source border cuts off. With
// scale 4, origin 0 and half 2, target 3 is centred on 12 and covers 10 to 14, while target 4
// covers 14 to 18, so neighbours can share pixels.
inline BoxSpan MakeBoxSpan(int i, float scale, float origin, int half, int size)
{
    // Origin and offset are truncated separately: 0.6 and 0.6 give centre 0, not 1. The sum is
    // 64-bit because each part may be close to the int limit.
    const int64_t c = int64_t(Trunc(origin)) + Trunc(float(i) * scale);
    const int64_t lo = std::max<int64_t>(c - half, 0);
    const int64_t hi = std::min<int64_t>(size - 1, c + half);
    if (hi < lo) {
        // a window outside the source: the nearest edge pixel
        const int n = int(std::clamp<int64_t>(c, 0, size - 1));
        return BoxSpan{n, n};
    }
    return BoxSpan{int(lo), int(hi)};
}

} // namespace

// Shrinks a size by one common factor until its area fits the budget; a size that already fits is
// kept with factor 1. Each output pointer may be null.
void MP_PreviewSizeFor(float width, float height, float megapixels, float* outWidth, float* outHeight,
                       float* factor)
{
    // No image (a side not above 0, or not finite) or no finite budget: 0 x 0
    // with factor 0.
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height) ||
        !std::isfinite(megapixels)) {
        if (outWidth)
            *outWidth = 0.0f;
        if (outHeight)
            *outHeight = 0.0f;
        if (factor)
            *factor = 0.0f;
        return;
    }
    const float budget = megapixels * 1000000.0f;
    float w = width, h = height, f = 1.0f;
    // Each pass scales the original sides, so the aspect ratio is kept and rounding does not build
    // up in w and h. 6000 x 4000 with a budget of 6 megapixels ends near factor 0.5. The lower
    // bound on f ends the loop even for a budget of 0 or less.
    while (w * h > budget && f >= 0.0002f) {
        w = f * width;
        h = f * height;
        f = f - 0.0001f;
    }
    // Taken before the sides are truncated, so it can differ slightly from the ratio of the
    // returned sizes.
    const float scale = w / width;
    if (outWidth)
        *outWidth = float(Trunc(w));
    if (outHeight)
        *outHeight = float(Trunc(h));
    if (factor)
        *factor = scale;
}

// Does the calculation through MP_PreviewSizeFor and also hands the factor to the engine; call
// that function directly for a size without this side effect.
void MP_CalcPreviewSize(float width, float height, float megapixels, float* outWidth,
                        float* outHeight, float* factor)
{
    // A local, so the engine's factor can be set even when the caller passes a null factor.
    float scale = 0.0f;
    MP_PreviewSizeFor(width, height, megapixels, outWidth, outHeight, &scale);
    if (factor)
        *factor = scale;
    // (factor 0: no image, the engine's preview scaling factor is left alone)
    if (scale > 0.0f)
        MP_UI_SetPreviewScalingFactor(std::clamp(scale, 0.0f, 1.0f));
}

// Does the work on the calling thread; the MP_MT_ variant gives the same choice of method but
// spreads the scaling over row bands.
int MP_ResampleRegion(float W, float H, float S, float sw, float sh, float x0, float y0, float x1,
                      float y1, const unsigned short* src, unsigned short* dst)
{
    return Resample(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, false);
}

int MP_MT_ResampleRegion(float W, float H, float S, float sw, float sh, float x0, float y0,
                         float x1, float y1, const unsigned short* src, unsigned short* dst)
{
    return Resample(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, true);
}

// Copies without scaling whatever the rectangle's size: x1 and y1 have to pass the checks but do
// not affect the pixels. An empty or refused region leaves dst untouched, and no status is
// returned.
void MP_CopyRegionRGB48(float W, float H, float S, float sw, float sh, float x0, float y0,
                        float x1, float y1, const unsigned short* src, unsigned short* dst)
{
    Region rg;
    if (MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg) == kRegionOk)
        CopyRegion(rg, src, dst);
}

// Bilinear at any scale, without the choice made by Resample. At strong reductions source pixels
// between the taps are skipped.
void MP_ResampleRegionBilinearRGB48(float W, float H, float S, float sw, float sh, float x0,
                                    float y0, float x1, float y1, const unsigned short* src,
                                    unsigned short* dst)
{
    Region rg;
    if (MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg) == kRegionOk)
        RunBilinear(rg, src, dst, 3, false);
}

void MP_MT_ResampleRegionBilinearRGB48(float W, float H, float S, float sw, float sh, float x0,
                                       float y0, float x1, float y1, const unsigned short* src,
                                       unsigned short* dst)
{
    Region rg;
    if (MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg) == kRegionOk)
        RunBilinear(rg, src, dst, 3, true);
}

// Area average at any scale, also below the factor of 2 from which Resample would choose it.
void MP_ResampleRegionAreaRGB48(float W, float H, float S, float sw, float sh, float x0, float y0,
                                float x1, float y1, const unsigned short* src, unsigned short* dst)
{
    Region rg;
    if (MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg) == kRegionOk)
        RunArea(rg, src, dst, false);
}

void MP_MT_ResampleRegionAreaRGB48(float W, float H, float S, float sw, float sh, float x0,
                                   float y0, float x1, float y1, const unsigned short* src,
                                   unsigned short* dst)
{
    Region rg;
    if (MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg) == kRegionOk)
        RunArea(rg, src, dst, true);
}

// For images with one 16-bit sample per pixel: the stride and source width then count single
// samples.
void MP_MT_ResampleRegionBilinear(float W, float H, float S, float sw, float sh, float x0,
                                  float y0, float x1, float y1, const unsigned short* src,
                                  unsigned short* dst)
{
    Region rg;
    if (MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg) == kRegionOk)
        RunBilinear(rg, src, dst, 1, true);
}

namespace {

struct CenteredJob
{
    Region rg;
    const short* src;
    short* dst;
    const BoxSpan* cols;
    // Half height of the box. Rows need it in the loop, while the half width is already worked
    // into cols.
    int hy;
    bool singleColumns;  // every column's box one pixel wide
};

void CenteredRows(const CenteredJob& job, int j0, int j1)
{
    const Region& rg = job.rg;
    for (int j = j0; j < j1; ++j) {
        const BoxSpan ys = MakeBoxSpan(j, rg.sy, rg.y0, job.hy, rg.sh);
        short* o = job.dst + size_t(j) * rg.S;
        // Needs both axes: a row that is one pixel high still has to be summed when a column box
        // is wider.
        if (job.singleColumns && ys.lo == ys.hi) {
            // boxes of one pixel: the mean is that pixel
            const short* p = job.src + size_t(ys.lo) * rg.sw;
            for (int i = 0; i < rg.W; ++i)
                o[i] = p[job.cols[size_t(i)].lo];
            continue;
        }
        for (int i = 0; i < rg.W; ++i) {
            const BoxSpan xs = job.cols[size_t(i)];
            // 64-bit, so large boxes of 16-bit values cannot overflow the sum.
            int64_t sum = 0;
            for (int y = ys.lo; y <= ys.hi; ++y) {
                const short* p = job.src + size_t(y) * rg.sw;
                for (int x = xs.lo; x <= xs.hi; ++x)
                    sum += p[x];
            }
            // Counts the pixels left after clipping, so a box at the border is the mean of its
            // inside part alone.
            const int64_t count = int64_t(xs.hi - xs.lo + 1) * (ys.hi - ys.lo + 1);
            // Truncates toward zero: a sum of 10 over 4 pixels gives 2, and -10 gives -2.
            o[i] = static_cast<short>(
                Clamp(Trunc((1.0f / float(count)) * float(sum)), -32768, 32767));
        }
    }
}

void CenteredTask(TaskFuncParams t)
{
    CenteredRows(*static_cast<const CenteredJob*>(t.job), t.y0, t.y1);
}

void RunCentered(float W, float H, float S, float sw, float sh, float x0, float y0, float x1, float y1,
                 const short* src, short* dst, bool banded)
{
    Region rg;
    if (MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg) != kRegionOk)
        return;
    // Half the scale, truncated: scale 4 gives 2, and a positive scale below 2 gives 0, which
    // makes each box a single pixel.
    const int hx = Trunc(rg.sx * 0.5f), hy = Trunc(rg.sy * 0.5f);
    std::vector<BoxSpan> cols(size_t(rg.W));
    bool single = true;
    for (int i = 0; i < rg.W; ++i) {
        cols[size_t(i)] = MakeBoxSpan(i, rg.sx, rg.x0, hx, rg.sw);
        single = single && cols[size_t(i)].lo == cols[size_t(i)].hi;
    }
    // Borrows the data of cols, which lives until this function returns.
    CenteredJob job{rg, src, dst, cols.data(), hy, single};
    if (banded) {
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(CenteredTask, &tmpl, rg.H);
    } else {
        CenteredRows(job, 0, rg.H);
    }
}

} // namespace

void MP_ResampleRegionCentered(float W, float H, float S, float sw, float sh, float x0, float y0,
                               float x1, float y1, const short* src, short* dst)
{
    RunCentered(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, false);
}

void MP_MT_ResampleRegionCentered(float W, float H, float S, float sw, float sh, float x0, float y0,
                                  float x1, float y1, const short* src, short* dst)
{
    RunCentered(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, true);
}

void MP_RenderRegionToARGB32(float W, float H, float S, float sw, float sh, float x0, float y0,
                             float x1, float y1, const unsigned short* src, unsigned int* dst,
                             int gammaFlag)
{
    Region rg;
    if (MakeRegion(W, H, S, sw, sh, x0, y0, x1, y1, src, dst, &rg) != kRegionOk)
        return;
    std::vector<int> cols(size_t(rg.W));
    // Columns are stepped in fixed point with 14 fraction bits. A scale of 1.5 gives DX = 24576,
    // so from origin 0 column 3 lands on 73728 >> 14 = 4.
    const int64_t X0 = Trunc(rg.x0 * 16384.0f);
    const int64_t DX = Trunc(rg.sx * 16384.0f);
    for (int i = 0; i < rg.W; ++i) {
        const int64_t x = (X0 + int64_t(i) * DX) >> 14;
        // Stores the offset of the column's first sample, already multiplied by 3, so the row
        // loops add it to the row pointer as it is.
        cols[size_t(i)] = int(std::clamp<int64_t>(x, 0, rg.sw - 1)) * 3;
    }
    // Keeps the table alive until the bands are done, even if another call replaces the cached one
    // meanwhile.
    std::shared_ptr<const std::vector<unsigned char>> gamma;
    RenderMode mode = kPlain;
    // The limits display takes precedence over gammaFlag. The settings are read once, before the
    // bands start, so the whole image is drawn in one mode.
    if (MP_GetShowLimits() != 0) {
        mode = kLimits;
    } else if (gammaFlag != 0) {
        mode = kGamma;
        gamma = GammaBytes(MP_GetGamma());
    }
    RenderJob job{rg, src, dst, cols.data(), gamma ? gamma->data() : nullptr, mode};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(RenderTask, &tmpl, rg.H);
}
