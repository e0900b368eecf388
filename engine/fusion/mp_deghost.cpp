/*
 * Finds ghosts by classing an exposure's preview pixels as dark, bright or not judged and
 * comparing them with a reference bitmap of the same size, block by block. Both bitmap builders
 * weigh luminance through the same keys; the global one uses a single pair of thresholds for the
 * image, the local one a pair per pixel from a diamond window. The block comparison builds its own
 * bitmap, walks from coarse to fine blocks and marks handled blocks in that bitmap, so the order
 * of the passes shapes the result. Each ghost block becomes a negative circle in the preview map
 * and, if given, the full-size map, with a radius steered by block size and gradient weight.
 */
#include "engine/fusion/mp_deghost.h"

#include "engine/align/mp_mtb.h"
#include "engine/fusion/mp_weight_brush.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBins = 16384;

// Luminance weights in fixed point, 16384 standing for 1.0 and fractions cut off: 0.25 becomes
// 4096.
struct LumKeys
{
    uint32_t r, g, b;
};

LumKeys GetKeys()
{
    float r, g, b;
    MP_GetLuminanceWeights(&r, &g, &b);
    return LumKeys{uint32_t(r * 16384.0f), uint32_t(g * 16384.0f), uint32_t(b * 16384.0f)};
}

// A 16-bit channel times a 14-bit weight needs 30 bits, so with weights that sum to 1 the sum fits
// uint32_t and the shift leaves 14 bits: white gives 65535 * 16384 >> 16 = 16383. The clamp keeps
// the result a valid histogram index if the weights sum to more.
inline uint32_t Lum14(const uint16_t* p, const LumKeys& k)
{
    const uint32_t v = (p[0] * k.r + p[1] * k.g + p[2] * k.b) >> 16;
    return v < uint32_t(kBins) ? v : uint32_t(kBins - 1);
}

// Bin L with c[L] < t <= c[L + 1] (j - 1 for the j with c[j - 1] < t <= c[j]), or -1.
int PercentileBin(const int64_t* cum, int64_t t)
{
    for (int j = 1; j < kBins; ++j)
        if (cum[j - 1] < t && t <= cum[j])
            return j - 1;
    // Reached when t falls into bin 0 or is 0, as with one or two samples, where 45 * 2 / 100 is
    // 0. Callers must replace -1 before using it as a threshold.
    return -1;
}

// ---- Local bitmap ------------------------------------------------------------------

struct LocalJob
{
    const uint16_t* rgb;
    uint8_t* values;   // 8-bit values per pixel, or null: computed on the fly
    uint8_t* out;
    int w, h;
    int method;
    // Window radius: a pixel belongs to the window when its row and column distances add up to at
    // most rho.
    int rho;
    LumKeys k;
};

inline uint8_t LocalValue(const uint16_t* p, int method, const LumKeys& k)
{
    switch (method) {
    case 1: return uint8_t((uint32_t(p[0]) + 2u * p[1] + p[2]) >> 10);
    case 2: return uint8_t(std::max({p[0], p[1], p[2]}) >> 8);
    case 3: return uint8_t((std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]})) >> 8);
    // Same weighted sum as Lum14, shifted 6 bits further to keep the top 8 bits.
    default: return uint8_t((p[0] * k.r + p[1] * k.g + p[2] * k.b) >> 22);
    }
}

inline uint8_t ValueAt(const LocalJob& j, int x, int y)
{
    const size_t i = size_t(y) * size_t(j.w) + size_t(x);
    return j.values ? j.values[i] : LocalValue(j.rgb + i * 3, j.method, j.k);
}

void LocalValueTask(TaskFuncParams t)
{
    const LocalJob& j = *static_cast<const LocalJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t row = size_t(y) * size_t(j.w);
        for (int x = 0; x < j.w; ++x)
            j.values[row + x] = LocalValue(j.rgb + (row + x) * 3, j.method, j.k);
    }
}

// Reads rows above and below its own band, so the value pass must be complete for the whole image
// before this one starts. It writes rows of its own band alone.
void LocalClassTask(TaskFuncParams t)
{
    const LocalJob& j = *static_cast<const LocalJob*>(t.job);
    const int rho = j.rho;
    // A diamond of radius r holds 2 * r * (r + 1) + 1 pixels, 85 for the largest radius 6, plus 8
    // spare bytes. A larger entry in kLocalRadius needs a larger array.
    uint8_t window[2 * 6 * 7 + 1 + 8];
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < j.w; ++x) {
            int n = 0;
            for (int dy = -rho; dy <= rho; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= j.h)
                    continue;
                // The row's half width shrinks with its distance: at rho 4 and dy 3 the row
                // reaches one pixel to each side. Image borders cut the window, so n varies, but
                // it includes the pixel itself and is at least 1.
                const int span = rho - (dy < 0 ? -dy : dy);
                const int xa = std::max(0, x - span), xb = std::min(j.w - 1, x + span);
                for (int xx = xa; xx <= xb; ++xx)
                    window[n++] = ValueAt(j, xx, yy);
            }
            // lo: the first bin whose cumulative count exceeds floor(45 n / 100),
            // i.e. the sorted value at that index; hi likewise at 55 %.
            const int k45 = 45 * n / 100, k55 = 55 * n / 100;
            std::nth_element(window, window + k45, window + n);
            const int lo = window[k45];
            // The first call left nothing larger before k45, so selecting within the upper part is
            // enough. For n = 85 the indices are 38 and 46; for very small n both can coincide.
            std::nth_element(window + k45, window + k55, window + n);
            const int hi = window[k55];
            const int v = ValueAt(j, x, y);
            uint8_t c = 2;
            // Method 0 also leaves near-black values up to 8 and near-white values from 248
            // unjudged, whatever the window says. The other methods compare with the window alone.
            if (j.method == 0) {
                if (v > 8 && v < lo)
                    c = 0;
                else if (v > hi && v < 248)
                    c = 1;
            } else if (v < lo) {
                c = 0;
            } else if (v > hi) {
                c = 1;
            }
            j.out[size_t(y) * size_t(j.w) + size_t(x)] = c;
        }
    }
}

// Method 0..3 -> diamond radius.
constexpr int kLocalRadius[4] = {4, 6, 5, 4};

// Clamped because the result indexes kLocalRadius.
int LocalMethod()
{
    const int m = MP_GetDeGhostLocalMethod();
    return m < 0 ? 0 : (m > 3 ? 3 : m);
}

constexpr int kBlockSizes[9] = {16, 14, 12, 10, 8, 6, 4, 2, 1};

} // namespace

void MP_CreateReferenceMTB(const uint16_t* rgb48, uint8_t* bitmap, int width, int height, float* low,
                           float* high)
{
    if (!rgb48 || !bitmap || width <= 0 || height <= 0)
        return;
    const LumKeys k = GetKeys();
    // Sampling steps: a height of 1000 gives step 2 and 500 sampled rows, while sides below 800
    // are read in full.
    const int sy = std::max(1, height / 400), sx = std::max(1, width / 400);
    int64_t* cum = static_cast<int64_t*>(std::calloc(kBins, sizeof(int64_t)));
    uint8_t* table = static_cast<uint8_t*>(std::malloc(kBins));
    if (!cum || !table) {
        std::free(cum);
        std::free(table);
        return;
    }
    int64_t n = 0;
    for (int y = 0; y < height; y += sy) {
        const uint16_t* row = rgb48 + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; x += sx, ++n)
            ++cum[Lum14(row + size_t(x) * 3, k)];
    }
    for (int j = 1; j < kBins; ++j)
        cum[j] += cum[j - 1];
    int lo = PercentileBin(cum, 45 * n / 100);
    int hi = PercentileBin(cum, 55 * n / 100);
    // The fallbacks switch a class off: with lo 0 no bin is dark, with hi at the last bin none is
    // bright.
    if (lo < 0)
        lo = 0;
    if (hi < 0)
        hi = kBins - 1;
    // Bins lo to hi inclusive stay unjudged.
    for (int i = 0; i < kBins; ++i)
        table[i] = i > hi ? 1 : (i < lo ? 0 : 2);
    MP_MT_ApplyMTBLevels(0, rgb48, bitmap, width, height, int(k.r), int(k.g), int(k.b), table);
    if (low)
        *low = float(lo) / 16383.0f;
    if (high)
        *high = float(hi) / 16383.0f;
    std::free(cum);
    std::free(table);
}

void MP_CreateReferenceMTBLocal(const uint16_t* rgb48, uint8_t* bitmap, int width, int height,
                                float* low, float* high)
{
    if (low)
        *low = 0.45f;
    if (high)
        *high = 0.55f;
    if (!rgb48 || !bitmap || width <= 0 || height <= 0)
        return;
    LocalJob job{rgb48, nullptr, bitmap, width, height, LocalMethod(), 0, GetKeys()};
    job.rho = kLocalRadius[job.method];
    // If this allocation fails, values stays null and ValueAt computes each value on demand, with
    // the same result but more work.
    job.values = static_cast<uint8_t*>(std::malloc(size_t(width) * size_t(height)));
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    if (job.values)
        MP_MT_RunBands(LocalValueTask, &tmpl, height);
    MP_MT_RunBands(LocalClassTask, &tmpl, height);
    std::free(job.values);
}

float MP_CalcDeGhostGradientWeight(int flags, float power, float minimum, float x, float y, int width,
                                   int height)
{
    if (flags == 0)
        return 1.0f;
    const float W = float(width), H = float(height);
    // Positions outside the image take the weight of the nearest border, which the shifted
    // panorama copies rely on.
    const float xc = MP_ClampF(x, 0.0f, W), yc = MP_ClampF(y, 0.0f, H);
    const float dxc = xc - W * 0.5f, dyc = yc - H * 0.5f;
    const float d = std::sqrt(dxc * dxc + dyc * dyc);
    const float D = std::sqrt(W * W * 0.25f + H * H * 0.25f);
    const float ramps[8] = {
        1.0f - yc / H,
        yc / H,
        1.0f - xc / W,
        xc / W,
        1.0f - std::min(1.0f, d / D),
        std::min(1.0f, d / D),
        1.0f - std::fabs(xc - W * 0.5f) / W * 2.0f,
        1.0f - std::fabs(yc - H * 0.5f) / H * 2.0f,
    };
    float g = 0.0f;
    for (int i = 0; i < 8; ++i)
        if ((flags & (1 << i)) && ramps[i] > g)
            g = ramps[i];
    // For example, width 1000, x 250 and the left ramp alone give 0.75; with power 1 and minimum
    // 0.2 the weight is 0.75 * 0.8 + 0.2 = 0.8.
    return MP_Pow(g, power) * (1.0f - minimum) + minimum;
}

// The base falls from 1.75 at v = 0 through 1 at about v = 0.67 to 0.625 at v = 1, so a higher
// slider value lowers the exponent and lets the ramps fade more slowly.
float MP_CalcDeGhostGradientPower(float v)
{
    return MP_Pow(((1.0f - v) * 0.75f + 0.25f - 0.5f) * 1.5f + 1.0f, 2.5f);
}

float MP_CalcDeGhostGradientMinimum(float v)
{
    return MP_Pow(v, 1.9f);
}

bool MP_IsDeGhostBlock(int differing, int excluded, int total, float minError)
{
    if (total <= 0)
        return false;
    // Both limits are strict. In a 16 x 16 block with minError 0.08, 21 differing pixels (0.082)
    // pass and 20 (0.078) do not; at most 166 may be excluded.
    return float(differing) / float(total) > minError && float(excluded) / float(total) < 0.65f;
}

int MP_CalcDeGhostWeights(int previewWidth, int previewHeight, int fullWidth, int fullHeight,
                          const uint16_t* preview, const uint8_t* reference, int16_t* previewMap,
                          int16_t* fullMap, float strength, float gradient, float gradientMinimum,
                          int gradientFlags)
{
    if (!preview || !reference || !previewMap)
        return MP_ZEROPOINTER;
    if (previewWidth <= 0 || previewHeight <= 0)
        return MP_BADSIZE;
    const int pw = previewWidth, ph = previewHeight;
    // The full-size map follows the preview by the ratio of the sizes.
    const bool full = fullMap && fullWidth > 0 && fullHeight > 0;
    const int fw = full ? fullWidth : pw, fh = full ? fullHeight : ph;
    // The width ratio serves both axes. Without a full-size map it is 1, and the gradient weight
    // is taken in preview pixels.
    const float scale = float(pw) / float(fw);
    const float power = MP_CalcDeGhostGradientPower(gradient);
    const float minimum = MP_CalcDeGhostGradientMinimum(gradientMinimum);

    uint8_t* own = static_cast<uint8_t*>(std::malloc(size_t(pw) * size_t(ph)));
    if (!own)
        return MP_OUTOFMEMORY;
    // Starting at 0 matters: if the global builder returns early for lack of memory, low stays 0
    // and the range check below leaves before the unfilled bitmap is read.
    float low = 0.0f, high = 0.0f, minError;
    if (MP_GetDeGhostLocalMTB()) {
        MP_CreateReferenceMTBLocal(preview, own, pw, ph, &low, &high);
        // Strength acts twice: it lowers this threshold, from 0.18 to 0.12 at strength 1, and
        // deepens the stamped circles.
        minError = 0.18f - 0.06f * strength;
    } else {
        MP_CreateReferenceMTB(preview, own, pw, ph, &low, &high);
        minError = 0.14f - 0.06f * strength;
    }
    if (MP_GetDebugOutput())
        std::printf("DeGhost MinError: %f - mtb45: %f / mtb55: %f \r\n", minError, low, high);
    if (low <= 0.02f || low >= 0.98f || high <= 0.02f || high >= 0.98f) {
        std::free(own);
        return 0;
    }

    const int passes = LocalMethod() == 3 ? 9 : 7;
    const bool panorama = MP_GetPanoramaSource() != 0;
    int found = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int S = kBlockSizes[pass];
        // Shrinks the radius more slowly than the block: size 16 gives 1, size 8 about 0.57 and
        // size 4 about 0.33, so before the gradient weight the circles have radii of 66, 38 and 22
        // preview pixels.
        const float A = MP_Pow(float(S) / 16.0f, 0.8f);
        for (int y0 = 0; y0 < ph; y0 += S) {
            const int y1 = std::min(ph, y0 + S);
            for (int x0 = 0; x0 < pw; x0 += S) {
                const int x1 = std::min(pw, x0 + S);
                int differing = 0, excluded = 0;
                for (int y = y0; y < y1; ++y) {
                    const uint8_t* a = own + size_t(y) * size_t(pw);
                    const uint8_t* b = reference + size_t(y) * size_t(pw);
                    for (int x = x0; x < x1; ++x) {
                        // A pixel unjudged in either bitmap cannot count as differing, yet it
                        // stays in the total and so dilutes the differing share.
                        if (a[x] == 2 || b[x] == 2)
                            ++excluded;
                        else if (a[x] != b[x])
                            ++differing;
                    }
                }
                const int total = (x1 - x0) * (y1 - y0);
                if (!MP_IsDeGhostBlock(differing, excluded, total, minError))
                    continue;
                found = 1;
                // Marks the block as unjudged so that later, finer passes do not stamp the same
                // pixels again; overlapping blocks of other sizes count them as excluded.
                for (int y = y0; y < y1; ++y)
                    std::memset(own + size_t(y) * size_t(pw) + size_t(x0), 2, size_t(x1 - x0));
                // The fourth root keeps weak ghosts effective: a quarter of the pixels differing
                // already gives about 0.71 of the full strength.
                const float s = -MP_Pow(float(differing) / float(total), 0.25f) * strength;
                const float cx = float(x0 + S / 2), cy = float(y0 + S / 2);
                const float fx = cx / scale, fy = cy / scale;
                // A panorama joins at its left and right borders, so the circle is repeated one
                // width to either side. At preview width 1000, a centre at 8 is repeated at 1008,
                // and a radius of 66 then reaches back to column 942.
                const int copies = panorama ? 3 : 1;
                for (int c = 0; c < copies; ++c) {
                    const float shift = c == 0 ? 0.0f : (c == 1 ? 1.0f : -1.0f);
                    const float fxc = fx + shift * float(fw);
                    const float P = MP_CalcDeGhostGradientWeight(gradientFlags, power, minimum, fxc, fy,
                                                                 fw, fh);
                    const float R = 66.0f * A * P;
                    MP_StampWeightBrushShape(MP_BRUSH_CIRCLE, pw, ph, cx + shift * float(pw), cy,
                                             previewMap, R, s);
                    if (full)
                        MP_StampWeightBrushShape(MP_BRUSH_CIRCLE, fw, fh, fxc, fy, fullMap, R / scale, s);
                }
            }
        }
    }
    std::free(own);
    return found;
}
