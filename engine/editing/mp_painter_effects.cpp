/*
 * Renders the painter's layers into pResult for the area set in the record. MP_UI_CalcSPEffects is
 * the entry: it finds the region, maps image pixels to mask pixels, copies the source in and runs
 * the layer groups in a fixed order, later ones working on what earlier ones left. The per-pixel
 * layers share one path: a public driver picks an effect type, RunStd validates and clips, StdRows
 * gathers mask values in runs, and a vector loop changes the pixels in place. One scratch buffer
 * serves the blurs and luminance maps, with a marker telling what it holds.
 */
#include "engine/editing/mp_painter_effects.h"

#include "engine/editing/mp_auto_adapt.h"
#include "engine/editing/mp_painter_colour.h"
#include "engine/editing/mp_painter_composite.h"
#include "engine/editing/mp_painter_detail.h"
#include "engine/editing/mp_painter_light3d.h"
#include "engine/editing/mp_painter_texture.h"
#include "engine/editing/mp_painter_util.h"

#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

int MP_SP_SHADOWMIN_SIZE = 8;
int MP_SP_SHADOWMAP_STEP = 3;

namespace {

using painter_util::Clock;
using painter_util::MsSince;
using painter_util::Timed;

// ---- band pattern of the Standard effects ------------------------------------

struct SStdJob
{
    // Input and output at once, three values per pixel and W pixels per row. The image in other
    // has the same layout, so one offset serves both.
    unsigned short* result;
    const unsigned short* other;  // reference or blurred image, or null
    const unsigned short* mask;
    const int* colMap;
    const int* rowMap;
    size_t width;       // image width W
    size_t maskWidth;   // mask width w
    int x0, x1;
    int k;              // trunc(16384 x intensity)
};

// Each effect is a type with Values(job, C, O, m, n): C the first result
// pixel of a run of n, O the run's pixels of job.other (or null), m the run's
// mask values, gathered first so the effect's loop has no indirection.
constexpr int kStdRun = 512;  // pixels per run

// Handles one band of rows. m sits on the stack, so bands do not share it. The last run of a row
// may be shorter: a region 1200 wide is done in runs of 512, 512 and 176.
template <class Effect>
void StdRows(TaskFuncParams t)
{
    int m[kStdRun];
    const SStdJob& job = *static_cast<const SStdJob*>(t.job);
    const int* colMap = job.colMap;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* maskRow = job.mask + size_t(job.rowMap[y]) * job.maskWidth;
        for (int x = job.x0; x < job.x1; x += kStdRun) {
            const int n = std::min(kStdRun, job.x1 - x);
            for (int i = 0; i < n; ++i)
                m[i] = maskRow[colMap[x + i]];
            // Widening to size_t before multiplying keeps large images from overflowing an int.
            const size_t first = (size_t(y) * job.width + size_t(x)) * 3;
            Effect::Values(job, job.result + first, job.other ? job.other + first : nullptr, m, n);
        }
    }
}

// Common gate of the per-pixel layers: a missing buffer or an empty rectangle returns quietly with
// the result untouched. Effect::Values can thus count on a mask, on k in 0..16384 and, where
// kNeedsOther is set, on a non-null O.
template <class Effect>
void RunStd(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1, const int* colMap,
            const int* rowMap, const unsigned short* other)
{
    MP_OperatorLock lock;
    if (!d || !d->pResult || !colMap || !rowMap || id < 0 || id >= MP_SP_STD_LAYERS || !d->pStdMask[id])
        return;
    if (Effect::kNeedsOther && !other)
        return;
    // The sizes are unsigned; capping them at INT_MAX keeps them from turning negative as int.
    const int W = int(std::min<unsigned>(d->uiWidth, INT_MAX)), H = int(std::min<unsigned>(d->uiHeight, INT_MAX));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    if (x1 <= x0 || y1 <= y0 || d->uiMaskWidth == 0)
        return;
    // A NaN intensity fails the first comparison below and gives k = 0.
    const float intensity = d->fStdIntensity[id];
    // Intensities beyond 0..1 would leave the 14-bit weights' range.
    const int k = intensity > 0.0f ? (intensity < 1.0f ? int(16384.0f * intensity) : 16384) : 0;
    SStdJob job{d->pResult, other, d->pStdMask[id], colMap, rowMap, size_t(W), size_t(d->uiMaskWidth),
                x0, x1, k};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(StdRows<Effect>, &tmpl, y0, y1, 3 * std::max(1, MP_GetThreadCount()));
}

// ---- vector loops of the Standard effects --------------------------------------
// Each runs its effect over n pixels with their mask values m; a pixel the
// effect leaves alone keeps its value through a select, so the loops have no
// branches and vectorise.

MP_VECTOR_LOOP void ExposeRun(unsigned short* __restrict C, const int* __restrict m, int n, int k,
                              const float* __restrict root)
{
    for (int i = 0; i < n; ++i) {
        const float a = float((k * m[i]) >> 14) / 65535.0f;
        for (int c = 0; c < 3; ++c) {
            const int v = C[3 * i + c];
            const float u = float(v) / 65535.0f;
            // Black looks up index 65, not 0, because of the added 0.001. The clamp keeps rounding
            // at the white end within the 65536 entries root must have.
            int r = int((0.999f * u + 0.001f) * 65535.0f);
            r = r < 0 ? 0 : (r > 65535 ? 65535 : r);
            const float e = a * root[r] + (1.0f - a) * u;
            const float s = 65535.0f * e;
            const int out = s > 0.0f ? (s < 65535.0f ? int(s) : 65535) : 0;
            // A pixel with mask 0 takes v itself, because the trip through float and truncation
            // could lose a step.
            C[3 * i + c] = (unsigned short)(m[i] == 0 ? v : out);
        }
    }
}

MP_VECTOR_LOOP void ExposeSmartRun(unsigned short* __restrict C, const int* __restrict m, int n, int k,
                                   const float* __restrict root)
{
    for (int i = 0; i < n; ++i) {
        const float a = float((k * m[i]) >> 14) / 65535.0f;
        // The three channels are read before the first is written, since L and q must come from
        // the pixel's old values.
        const int v0 = C[3 * i], v1 = C[3 * i + 1], v2 = C[3 * i + 2];
        const float u0 = float(v0) / 65535.0f, u1 = float(v1) / 65535.0f, u2 = float(v2) / 65535.0f;
        const float L = (u0 + u1 + u2) * 0.333333f;
        // Share of the effect by brightness: 1 at black, 0.625 at L 0.5 and about 0 at white, so
        // highlights are spared.
        const float q = 1.0f - (L * L + L) / 2.0f;
        const int v[3] = {v0, v1, v2};
        const float u[3] = {u0, u1, u2};
        for (int c = 0; c < 3; ++c) {
            int r = int((0.999f * u[c] + 0.001f) * 65535.0f);
            r = r < 0 ? 0 : (r > 65535 ? 65535 : r);
            const float e = a * root[r] + (1.0f - a) * u[c];
            const float s = 65535.0f * (q * e + (1.0f - q) * u[c]);
            const int out = s > 0.0f ? (s < 65535.0f ? int(s) : 65535) : 0;
            C[3 * i + c] = (unsigned short)(m[i] == 0 ? v[c] : out);
        }
    }
}

// Moves the channels away from their mean M by up to twice their distance from it. W reaches
// 16383: with M 30000 a channel of 40000 gains 2 x 9999 and becomes 59998. Where W is 0 the
// channel comes back unchanged, so no select is needed.
MP_VECTOR_LOOP void ColorIntensityRun(unsigned short* __restrict C, const int* __restrict m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const int W = (k * m[i]) >> 16;
        const int M = (C[3 * i] + C[3 * i + 1] + C[3 * i + 2]) / 3;
        for (int c = 0; c < 3; ++c) {
            const int v = C[3 * i + c] + 2 * ((W * (C[3 * i + c] - M)) >> 14);
            C[3 * i + c] = (unsigned short)(v < 0 ? 0 : (v > 65535 ? 65535 : v));
        }
    }
}

// The saturation of a pixel, (max - min) / max of its channels, as 0..255.
inline int SaturationByte(int v0, int v1, int v2)
{
    const float c0 = float(v0) / 65535.0f, c1 = float(v1) / 65535.0f, c2 = float(v2) / 65535.0f;
    const float h12 = c1 < c2 ? c2 : c1, l12 = c2 < c1 ? c2 : c1;
    const float hi = c0 < h12 ? h12 : c0, lo = l12 < c0 ? l12 : c0;
    // The tiny addend turns black's 0 / 0 into 0. Channels 60000, 30000, 30000 give 127.
    return int(255.0f * ((hi - lo) / (hi + 1e-20f)));
}

// Weakens the boost for pixels that are saturated already, through t: 255 for grey, 0 at full
// saturation. For 40000, 30000, 30000 at full weight M is 33333, t is 192 and the factor t x 2 /
// 256 is 1.5, so the first channel becomes 49999 where ColorIntensityRun gives 53332.
MP_VECTOR_LOOP void ColorIntensitySmartRun(unsigned short* __restrict C, const int* __restrict m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const int W = (k * m[i]) >> 16;
        const int v0 = C[3 * i], v1 = C[3 * i + 1], v2 = C[3 * i + 2];
        const int M = (v0 + v1 + v2) / 3;
        const int t = 255 - SaturationByte(v0, v1, v2);
        const int v[3] = {v0, v1, v2};
        for (int c = 0; c < 3; ++c) {
            const int o = v[c] + ((((W * (v[c] - M)) >> 14) * t * 2) >> 8);
            C[3 * i + c] = (unsigned short)(o < 0 ? 0 : (o > 65535 ? 65535 : o));
        }
    }
}

// Gain 16384 + sign W.
MP_VECTOR_LOOP void ContrastRun(unsigned short* __restrict C, const int* __restrict m, int n, int k, int sign)
{
    for (int i = 0; i < n; ++i) {
        // Distances from the pivot 32767 are scaled by g / 16384. With W 8192 a value of 40000
        // goes to 43616 for sign 1 and to 36383 for sign -1. At full weight sign -1 leaves g at 1,
        // which is close to flat grey.
        const int g = 16384 + sign * ((k * m[i]) >> 16);
        // Minus one has its bits all set, so the and / or pair below picks v where the mask is 0
        // and out elsewhere.
        const int keep = -int(m[i] == 0);
        for (int c = 0; c < 3; ++c) {
            const int v = C[3 * i + c];
            const int s = (((v - 32767) * g) >> 14) + 32767;
            const int out = s < 0 ? 0 : (s > 65535 ? 65535 : s);
            C[3 * i + c] = (unsigned short)((v & keep) | (out & ~keep));
        }
    }
}

MP_VECTOR_LOOP void ContrastSmartRun(unsigned short* __restrict C, const int* __restrict m, int n, int k, int sign)
{
    for (int i = 0; i < n; ++i) {
        const int g = 16384 + sign * ((k * m[i]) >> 16);
        const int keep = -int(m[i] == 0);
        const int v0 = C[3 * i], v1 = C[3 * i + 1], v2 = C[3 * i + 2];
        // d tells how far the pixel's brightness, with the middle channel counted twice, lies from
        // mid grey: 0 there, 32767 at black and 32768 at white.
        const int dm = 32767 - ((v2 + 2 * v1 + v0) >> 2);
        const int d = dm < 0 ? -dm : dm;
        const int v[3] = {v0, v1, v2};
        for (int c = 0; c < 3; ++c) {
            int s = (((v[c] - 32767) * g) >> 14) + 32767;
            s = s < 0 ? 0 : (s > 65535 ? 65535 : s);
            // Returns to the old value as d grows, so contrast acts on midtones and fades towards
            // black and white. The product d x v peaks at 32768 x 65535 = 2147450880, just inside
            // an int; wider weights would overflow.
            int o = ((32767 - d) * s + d * v[c]) >> 15;
            o = o < 0 ? 0 : (o > 65535 ? 65535 : o);
            C[3 * i + c] = (unsigned short)((v[c] & keep) | (o & ~keep));
        }
    }
}

// W weighs the result and the remainder comes from O, so a mask value of 0 takes O in full and a
// high one protects C. This is the reverse of MixRun. Lowering the intensity therefore lets more
// of O through everywhere.
MP_VECTOR_LOOP void EffectBlendRun(unsigned short* __restrict C, const unsigned short* __restrict O,
                                   const int* __restrict m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const int P = k * m[i];
        const int W = P >> 16;
        // W tops out at 16383, which would still mix in 1/16384 of O. Pixels at that top, which at
        // k 16384 means a mask value of 65532 or more, keep C exactly.
        const int keep = -int(P >= 16383 * 65536);
        for (int c = 0; c < 3; ++c) {
            const int v = C[3 * i + c];
            const int b = (W * v + (16384 - W) * O[3 * i + c]) >> 14;
            C[3 * i + c] = (unsigned short)((v & keep) | (b & ~keep));
        }
    }
}

// W O + (16384 - W) C with W = (k m) >> 16, where k m > skipAtOrBelow.
MP_VECTOR_LOOP void MixRun(unsigned short* __restrict C, const unsigned short* __restrict O,
                           const int* __restrict m, int n, int k, int skipAtOrBelow)
{
    // C and O are declared __restrict, so the image mixed in has to be a buffer apart from the
    // result.
    for (int i = 0; i < n; ++i) {
        const int P = k * m[i];
        const int W = P >> 16;
        // The limits 0 and 65535 used by the effect types give the same values: P up to 65535
        // means W = 0, and then b equals v.
        const int keep = -int(P <= skipAtOrBelow);
        for (int c = 0; c < 3; ++c) {
            const int v = C[3 * i + c];
            const int b = (W * O[3 * i + c] + (16384 - W) * v) >> 14;
            C[3 * i + c] = (unsigned short)((v & keep) | (b & ~keep));
        }
    }
}

// Gives a pixel the colour of O at its own brightness: r rescales O to the channel sum of C. A
// grey of 30000 over an O of 20000, 10000, 15000 has r = 2 and turns into about 40000, 20000,
// 30000 at full weight.
MP_VECTOR_LOOP void ColorShiftRun(unsigned short* __restrict C, const unsigned short* __restrict O,
                                  const int* __restrict m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const int P = k * m[i];
        // P >> 16 reaches 16383, so s ends just below 1, at 65532 / 65535.
        const float s = 4.0f * float(P >> 16) / 65535.0f;
        const int c0 = C[3 * i], c1 = C[3 * i + 1], c2 = C[3 * i + 2];
        // The 0.001 terms keep a black O from dividing by zero and make r 1 when both pixels are
        // black.
        const float r = (float(c0 + c1 + c2) + 0.001f) / (float(O[3 * i] + O[3 * i + 1] + O[3 * i + 2]) + 0.001f);
        const int v[3] = {c0, c1, c2};
        for (int c = 0; c < 3; ++c) {
            float f = (1.0f - s) * float(v[c]) + s * r * float(O[3 * i + c]);
            f = 65535.0f < f ? 65535.0f : f;
            const int out = f > 0.0f ? int(f) : 0;
            C[3 * i + c] = (unsigned short)(P <= 65535 ? v[c] : out);
        }
    }
}

// Darkens towards the fourth power of 0.999 u: at full weight 0.5 becomes 0.062, black stays 0 and
// white loses about 0.4 percent.
MP_VECTOR_LOOP void ExposeNegRun(unsigned short* __restrict C, const int* __restrict m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const float a = float((k * m[i]) >> 14) / 65535.0f;
        for (int c = 0; c < 3; ++c) {
            const int v = C[3 * i + c];
            const float u = float(v) / 65535.0f;
            const float h = 0.999f * u;
            const float d = h * h;
            const float f = 65535.0f * (a * d * d + (1.0f - a) * u);
            const int out = f > 0.0f ? (f < 65535.0f ? int(f) : 65535) : 0;
            C[3 * i + c] = (unsigned short)(m[i] == 0 ? v : out);
        }
    }
}

// The smart weight (sqrt(L) + L) / 2 of each pixel of a run, L its mean in
// units; apart, since the square root keeps the main loop from vectorising.
void ExposeNegSmartWeights(const unsigned short* C, int n, float* w)
{
    for (int i = 0; i < n; ++i) {
        const float L = (float(C[3 * i]) / 65535.0f + float(C[3 * i + 1]) / 65535.0f +
                         float(C[3 * i + 2]) / 65535.0f) * 0.333333f;
        // L 0.25 gives 0.375 and white about 1, so bright pixels are darkened most, opposite to
        // the weighting in ExposeSmartRun.
        w[i] = (std::sqrt(L) + L) / 2.0f;
    }
}

// w must have been filled from the same pixels before this runs, since the loop overwrites the
// values it was derived from.
MP_VECTOR_LOOP void ExposeNegSmartRun(unsigned short* __restrict C, const int* __restrict m, int n, int k,
                                      const float* __restrict w)
{
    for (int i = 0; i < n; ++i) {
        const float a = float((k * m[i]) >> 14) / 65535.0f;
        const float s = w[i];
        for (int c = 0; c < 3; ++c) {
            const int v = C[3 * i + c];
            const float u = float(v) / 65535.0f;
            const float h = 0.999f * u;
            const float d = h * h;
            const float e = a * d * d + (1.0f - a) * u;
            const float f = 65535.0f * (s * e + (1.0f - s) * u);
            const int out = f > 0.0f ? (f < 65535.0f ? int(f) : 65535) : 0;
            C[3 * i + c] = (unsigned short)(m[i] == 0 ? v : out);
        }
    }
}

// Pulls the channels towards their mean. The two weights add up to 16384, so a value stays between
// C and M and needs no clamp; at full weight 1/16384 of the old distance is left.
MP_VECTOR_LOOP void ColorIntensityNegRun(unsigned short* __restrict C, const int* __restrict m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const int W = (k * m[i]) >> 16;
        const int M = (C[3 * i] + C[3 * i + 1] + C[3 * i + 2]) / 3;
        for (int c = 0; c < 3; ++c)
            C[3 * i + c] = (unsigned short)(((16384 - W) * C[3 * i + c] + M * W) >> 14);
    }
}

MP_VECTOR_LOOP void ColorIntensityNegSmartRun(unsigned short* __restrict C, const int* __restrict m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const int W = (k * m[i]) >> 16;
        const int v0 = C[3 * i], v1 = C[3 * i + 1], v2 = C[3 * i + 2];
        const int M = (v0 + v1 + v2) / 3;
        // Squaring softens the response at low weights: a W of 8192, one half, gives an e of 4096,
        // one quarter.
        const int e = (W * W) >> 14;
        // A second pull towards M whose strength follows the saturation. With e 4096 and a
        // saturation byte of 127, q is 2032, about an eighth, applied to what the first quarter
        // left.
        const int q = (e * SaturationByte(v0, v1, v2)) >> 8;
        const int v[3] = {v0, v1, v2};
        for (int c = 0; c < 3; ++c) {
            const int D = (M * e + (16384 - e) * v[c]) >> 14;
            C[3 * i + c] = (unsigned short)((M * q + (16384 - q) * D) >> 14);
        }
    }
}

// Changes channel 0 alone, drawing it towards the mean of the other two; those are read but not
// written.
MP_VECTOR_LOOP void RedeyesRun(unsigned short* __restrict C, const int* __restrict m, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const int W = (k * m[i]) >> 16;
        const int v0 = C[3 * i];
        const float r = float(v0) / 65535.0f;
        const float t = float(C[3 * i + 1]) / 65535.0f + float(C[3 * i + 2]) / 65535.0f;
        const float half = t / 2.0f;
        // q compares channel 0 with the mean of the other two. When both of them are 0 the divisor
        // is 0.001 instead.
        const float q = half > 0.0f ? r / half : r / 0.001f;
        // s rises from 0 at q 0.5 to 1 at about q 1.83. A channel of 40000 against a mean of 30000
        // has q 1.33 and s 0.625 and aims at 33750; 50000 against 20000 has s 1 and aims at the
        // mean itself.
        float s = (q - 0.5000001f) * 0.75f;
        s = 1.0f < s ? 1.0f : s;
        float x = q > 0.5000001f ? (1.0f - s) * r + s * t / 2.0f : r;
        x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
        const int out = (W * int(65535.0f * x) + (16384 - W) * int(65535.0f * r)) >> 14;
        C[3 * i] = (unsigned short)(m[i] == 0 ? v0 : out);
    }
}

struct EffectBlend
{
    // RunStd returns early when this is set and the second image is null, so Values passes O on
    // unchecked.
    static constexpr bool kNeedsOther = true;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short* O, const int* m, int n)
    {
        EffectBlendRun(C, O, m, n, job.k);
    }
};

// Brings the reference in where the mask is high, the opposite direction of EffectBlend.
struct OriginalBlend
{
    static constexpr bool kNeedsOther = true;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short* O, const int* m, int n)
    {
        MixRun(C, O, m, n, job.k, 65535);
    }
};

// The same mix as OriginalBlend, with the blurred copy of the source as the second image.
struct Blur
{
    static constexpr bool kNeedsOther = true;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short* B, const int* m, int n)
    {
        MixRun(C, B, m, n, job.k, 0);
    }
};

struct ColorShift
{
    static constexpr bool kNeedsOther = true;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short* O, const int* m, int n)
    {
        ColorShiftRun(C, O, m, n, job.k);
    }
};

// Smart is a template argument, so the variant is fixed per instantiation and both share one
// interface towards StdRows.
template <bool Smart>
struct ColorIntensity
{
    static constexpr bool kNeedsOther = false;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short*, const int* m, int n)
    {
        if (Smart)
            ColorIntensitySmartRun(C, m, n, job.k);
        else
            ColorIntensityRun(C, m, n, job.k);
    }
};

template <bool Smart>
struct ColorIntensityNeg
{
    static constexpr bool kNeedsOther = false;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short*, const int* m, int n)
    {
        if (Smart)
            ColorIntensityNegSmartRun(C, m, n, job.k);
        else
            ColorIntensityNegRun(C, m, n, job.k);
    }
};

template <bool Smart>
struct Expose
{
    static constexpr bool kNeedsOther = false;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short*, const int* m, int n)
    {
        if (Smart)
            ExposeSmartRun(C, m, n, job.k, MP_sqrt4_table);
        else
            ExposeRun(C, m, n, job.k, MP_sqrt4_table);
    }
};

template <bool Smart>
struct ExposeNeg
{
    static constexpr bool kNeedsOther = false;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short*, const int* m, int n)
    {
        if (Smart) {
            // StdRows passes at most kStdRun pixels, so w holds a run. The weights have to be
            // computed before the second call changes C.
            float w[kStdRun];
            ExposeNegSmartWeights(C, n, w);
            ExposeNegSmartRun(C, m, n, job.k, w);
        } else {
            ExposeNegRun(C, m, n, job.k);
        }
    }
};

template <bool Smart>
struct Contrast
{
    static constexpr bool kNeedsOther = false;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short*, const int* m, int n)
    {
        if (Smart)
            ContrastSmartRun(C, m, n, job.k, 1);
        else
            ContrastRun(C, m, n, job.k, 1);
    }
};

// Uses the loops of Contrast with the sign turned, so W lowers the gain instead of raising it.
template <bool Smart>
struct ContrastNeg
{
    static constexpr bool kNeedsOther = false;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short*, const int* m, int n)
    {
        if (Smart)
            ContrastSmartRun(C, m, n, job.k, -1);
        else
            ContrastRun(C, m, n, job.k, -1);
    }
};

struct Redeyes
{
    static constexpr bool kNeedsOther = false;
    static void Values(const SStdJob& job, unsigned short* C, const unsigned short*, const int* m, int n)
    {
        RedeyesRun(C, m, n, job.k);
    }
};

// ---- driver ------------------------------------------------------------------------

struct SCopyJob
{
    const unsigned short* src;
    unsigned short* dst;
    size_t width;
    int x0, x1;
};

void CopyRegionRows(TaskFuncParams t)
{
    const SCopyJob& job = *static_cast<const SCopyJob*>(t.job);
    // Three 16-bit channels make six bytes per pixel. memcpy requires buffers that do not overlap;
    // the caller leaves the copy out when source and result are the same.
    const size_t bytes = size_t(job.x1 - job.x0) * 6;
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t first = (size_t(y) * job.width + size_t(job.x0)) * 3;
        std::memcpy(job.dst + first, job.src + first, bytes);
    }
}

// Whether the ambient-light adaptation runs after the layers.
bool AmbientAdaptationRuns(int activeCount)
{
    return MP_SPAutoAdaptRuns(activeCount);
}

// Marker of what the effect scratch buffer holds.
enum EScratch
{
    // The values 1, 3, 4 and 5 are taken by the maps in mp_painter_detail.cpp. A new value here
    // must avoid them, or a layer would take foreign contents for its own map.
    eSCRATCH_NONE = 0,
    eSCRATCH_BLURRED_SOURCE = 2,
};

struct SRegion
{
    int x0, y0, x1, y1;
};

// The colour-filter and colorize layers, timed.
void ColorFilterLayer(const SSePa_PainterData* d, int i, const SRegion& r, const int* colMap, const int* rowMap)
{
    const Clock::time_point start = Clock::now();
    // Hue and strength are looked up by layer index and stay 0 if the call sets nothing.
    float hue = 0.0f, strength = 0.0f;
    MP_GetSPColorFilterSubType(i, &hue, &strength);
    MP_CalcSPEffects_ColorFilter(d, i, r.x0, r.y0, r.x1, r.y1, colMap, rowMap, hue, strength);
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - MP_CalcSPEffects_ColorFilter, Layer: %i \r\n", MsSince(start), i);
}

void ColorizeLayer(const SSePa_PainterData* d, int i, const SRegion& r, const int* colMap, const int* rowMap)
{
    const Clock::time_point start = Clock::now();
    MP_CalcSPEffects_Colorize(d, i, r.x0, r.y0, r.x1, r.y1, colMap, rowMap);
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - MP_CalcSPEffects_Colorize, Layer: %i \r\n", MsSince(start), i);
}
} // namespace

// Both constants follow the shorter side: 4000 gives 20 and 4, 1400 gives 7 and 2. Below a side of
// 600 the size rests at 2, below 1500 the step does; they top out at 32 and 4. Either pointer may
// be null.
void MP_CalcSPShadowConstants(int width, int height, int* minSize, int* mapStep)
{
    const int side = std::max(0, std::min(width, height));
    int s = std::min(side / 200, 32);
    int t = std::min(side / 500, 4);
    if (minSize)
        *minSize = s < 3 ? 2 : s;
    if (mapStep)
        *mapStep = t < 3 ? 2 : t;
}

// Neutral means no light with iLightActive exactly 1, an ambient intensity of 0.5 and an ambient
// colour of 1, 1, 1, the last two within 0.001. MP_UI_CalcSPEffects skips the 3D stage in that
// case.
int MP_SP3DLightHasEffect(const SSePa_PainterData* d)
{
    if (!d)
        return 0;
    for (int i = 0; i < MP_SP_LIGHTS; ++i)
        if (d->iLightActive[i] == 1)
            return 1;
    if (std::fabs(d->f3DAmbientIntensity - 0.5f) > 0.001f)
        return 1;
    const float colour[3] = {d->f3DAmbientColorR, d->f3DAmbientColorG, d->f3DAmbientColorB};
    for (float v : colour)
        if (std::fabs(v - 1.0f) > 0.001f)
            return 1;
    return 0;
}

// Finds the rectangle in mask pixels and scales it to image pixels; x1 and y1 are exclusive. With
// iAreaX 512, scale 0.1 (r 70), a mask 1024 wide and an image 4096 wide, the columns are
// 1768..2327. An area beside the mask clamps to an empty range and still returns true, so callers
// must cope with x0 == x1. On false the outputs are not written.
bool MP_CalcSPUpdateRegion(const SSePa_PainterData* d, bool wholeMask, int* x0, int* y0, int* x1, int* y1)
{
    if (!d || d->uiWidth == 0 || d->uiHeight == 0 || d->uiMaskWidth == 0 || d->uiMaskHeight == 0 ||
        d->uiWidth > INT_MAX || d->uiHeight > INT_MAX || d->uiMaskWidth > INT_MAX || d->uiMaskHeight > INT_MAX)
        return false;
    const long long w = d->uiMaskWidth, h = d->uiMaskHeight;
    long long mx0 = 0, mx1 = w, my0 = 0, my1 = h;
    // A negative centre coordinate selects the whole mask, just as wholeMask does.
    if (!wholeMask && d->iAreaX >= 0 && d->iAreaY >= 0) {
        const float half = 707.0f * d->fAreaScale;
        // A huge or undefined scale reaches past every mask.
        const long long r = half < 2.0e9f ? (half > -2.0e9f ? (long long)half : -2000000000LL) : 2000000000LL;
        mx0 = std::clamp(d->iAreaX - r, 0LL, w);
        mx1 = std::clamp(d->iAreaX + r, 0LL, w);
        my0 = std::clamp(d->iAreaY - r, 0LL, h);
        my1 = std::clamp(d->iAreaY + r, 0LL, h);
    }
    const int W = int(d->uiWidth), H = int(d->uiHeight);
    auto scale = [](long long v, long long maskSide, int side) {
        return std::clamp(int(float(v) / float(maskSide) * float(side)), 0, side);
    };
    *x0 = scale(mx0, w, W);
    *x1 = scale(mx1, w, W);
    *y0 = scale(my0, h, H);
    *y1 = scale(my1, h, H);
    return true;
}

// Picks the mask pixel by truncation, for the whole image and not just the region, since the
// effects index by absolute position: colMap needs uiWidth entries and rowMap uiHeight. With a
// mask 100 wide and an image 400 wide, column 7 reads mask column 1. The clamp keeps rounding from
// reaching index w or h.
void MP_CalcSPMaskMaps(const SSePa_PainterData* d, int* colMap, int* rowMap)
{
    if (!d || !colMap || !rowMap || d->uiMaskWidth == 0 || d->uiMaskHeight == 0)
        return;
    const int w = int(d->uiMaskWidth), h = int(d->uiMaskHeight);
    const float fw = float(w), fh = float(h), fW = float(d->uiWidth), fH = float(d->uiHeight);
    for (unsigned x = 0; x < d->uiWidth; ++x)
        colMap[x] = std::clamp(int(fw * float(x) / fW), 0, w - 1);
    for (unsigned y = 0; y < d->uiHeight; ++y)
        rowMap[y] = std::clamp(int(fh * float(y) / fH), 0, h - 1);
}

void MP_CalcSPEffects_EffectBlend(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1,
                                  const int* colMap, const int* rowMap)
{
    // d is tested here because its field is read before RunStd makes its own null check.
    RunStd<EffectBlend>(d, id, x0, y0, x1, y1, colMap, rowMap, d ? d->pReference : nullptr);
}

void MP_CalcSPEffects_OriginalBlend(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1,
                                    const int* colMap, const int* rowMap)
{
    RunStd<OriginalBlend>(d, id, x0, y0, x1, y1, colMap, rowMap, d ? d->pReference : nullptr);
}

void MP_CalcSPEffects_ColorShift(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1,
                                 const int* colMap, const int* rowMap)
{
    RunStd<ColorShift>(d, id, x0, y0, x1, y1, colMap, rowMap, d ? d->pReference : nullptr);
}

void MP_CalcSPEffects_Redeyes(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1,
                              const int* colMap, const int* rowMap)
{
    RunStd<Redeyes>(d, id, x0, y0, x1, y1, colMap, rowMap, nullptr);
}

// blurred needs the result's layout, W pixels per row, and has to be filled at least inside the
// rectangle.
void MP_CalcSPEffects_Blur(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1, const int* colMap,
                           const int* rowMap, const unsigned short* blurred)
{
    RunStd<Blur>(d, id, x0, y0, x1, y1, colMap, rowMap, blurred);
}

// Defines the public driver of an effect that has a Smart variant. smart picks the instantiation
// once per call, outside the pixel loops, and null is passed for the second image because these
// effects do not use one.
#define MP_SP_SMART_DRIVER(name, Effect)                                                                   \
    void name(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1, const int* colMap,         \
              const int* rowMap, int smart)                                                                \
    {                                                                                                      \
        if (smart)                                                                                         \
            RunStd<Effect<true>>(d, id, x0, y0, x1, y1, colMap, rowMap, nullptr);                          \
        else                                                                                               \
            RunStd<Effect<false>>(d, id, x0, y0, x1, y1, colMap, rowMap, nullptr);                         \
    }
MP_SP_SMART_DRIVER(MP_CalcSPEffects_ColorIntensity, ColorIntensity)
MP_SP_SMART_DRIVER(MP_CalcSPEffects_ColorIntensity_Neg, ColorIntensityNeg)
MP_SP_SMART_DRIVER(MP_CalcSPEffects_Expose, Expose)
MP_SP_SMART_DRIVER(MP_CalcSPEffects_Expose_Neg, ExposeNeg)
MP_SP_SMART_DRIVER(MP_CalcSPEffects_Contrast, Contrast)
MP_SP_SMART_DRIVER(MP_CalcSPEffects_Contrast_Neg, ContrastNeg)
#undef MP_SP_SMART_DRIVER

int MP_UI_CalcSPEffects(SSePa_PainterData* d, int flags)
{
    const Clock::time_point start = Clock::now();
    // Held for the whole call. The drivers below take the lock again on this thread, so it has to
    // permit nesting.
    MP_OperatorLock lock;
    if (!d || !d->pReference || !d->pSource || !d->pResult)
        return MP_ZEROPOINTER;
    SRegion region{};
    const int active = d->CountActiveLayers();
    const bool ambient = AmbientAdaptationRuns(active);
    // The adaptation is handed the full image, so when it runs the region widens to the whole
    // mask.
    if (!MP_CalcSPUpdateRegion(d, ambient, &region.x0, &region.y0, &region.x1, &region.y1))
        return MP_NORESOLUTION;
    const size_t W = d->uiWidth, H = d->uiHeight;

    int* colMap = static_cast<int*>(MP_Alloc(uint64_t(W) * sizeof(int)));
    int* rowMap = static_cast<int*>(MP_Alloc(uint64_t(H) * sizeof(int)));
    // Six bytes per pixel hold a blurred RGB copy; the luminance maps use the first third of the
    // buffer.
    unsigned short* scratch = static_cast<unsigned short*>(MP_Alloc(uint64_t(W) * H * 6));
    // The result has not been touched yet at this point. Some of the three may be null, so MP_Free
    // has to accept null.
    if (!colMap || !rowMap || !scratch) {
        MP_Free(colMap);
        MP_Free(rowMap);
        MP_Free(scratch);
        return MP_OUTOFMEMORY;
    }
    MP_CalcSPMaskMaps(d, colMap, rowMap);
    const int x0 = region.x0, y0 = region.y0, x1 = region.x1, y1 = region.y1;
    const int bands = 3 * std::max(1, MP_GetThreadCount());

    // Starting from the source again keeps repeated calls from piling up effects inside the
    // region. When source and result are one buffer the edit is in place and does build on the
    // previous state.
    if (d->pResult != d->pSource && x1 > x0) {
        SCopyJob copy{d->pSource, d->pResult, W, x0, x1};
        TaskFuncParams tmpl{};
        tmpl.job = &copy;
        MP_MT_RunRowRange(CopyRegionRows, &tmpl, y0, y1, bands);
    }

    // Fed from the source before the layers run, since with a shared buffer they would have
    // altered it.
    if (ambient)
        Timed("MP_UpdateAutoAdaptBuffer", [&] { MP_PrepareSPAutoAdapt(d->pSource, int(W), int(H)); });

    // Travels with scratch through the layers below: code that overwrites the buffer must update
    // it, or a later layer reads the wrong contents.
    int marker = eSCRATCH_NONE;
    if (flags & MP_SP_STANDARD) {
        // Blur goes first and takes its copy from pSource. Later in an in-place edit that buffer
        // would already contain the changes of other layers.
        if (d->IsStdOn(MP_SP_BLUR)) {
            bool blurred = marker == eSCRATCH_BLURRED_SOURCE;
            if (!blurred) {
                // A tenth of the longer side, so 400 for an image of 4000 x 3000.
                const int radius = int(std::max(W, H) / 10);
                // The layer reads the blurred copy inside the region only.
                const bool whole = x0 == 0 && y0 == 0 && size_t(x1) == W && size_t(y1) == H;
                blurred = (whole ? MP_MT_BlurRGB48Buffer(radius, 2, int(W), int(H), d->pSource, scratch, 6, 6)
                                 : MP_MT_BlurRGB48BufferRect(radius, 2, int(W), int(H), d->pSource, scratch, x0, y0,
                                                             x1, y1)) == MP_SUCCESS;
                marker = blurred ? int(eSCRATCH_BLURRED_SOURCE) : int(eSCRATCH_NONE);
            }
            // Without its blurred copy the layer cannot run.
            if (blurred)
                Timed("MP_CalcSPEffects_Blur", [&] {
                    MP_CalcSPEffects_Blur(d, MP_SP_BLUR, x0, y0, x1, y1, colMap, rowMap, scratch);
                });
        }
        if (d->IsStdOn(MP_SP_EFFECTBLEND))
            Timed("MP_CalcSPEffects_EffectBlend", [&] {
                MP_CalcSPEffects_EffectBlend(d, MP_SP_EFFECTBLEND, x0, y0, x1, y1, colMap, rowMap);
            });
    }
    // Within a group the layers stack in index order: a higher index works on the output of the
    // lower ones.
    if (flags & MP_SP_COMPOSITE)
        for (int i = 0; i < MP_SP_COM_LAYERS; ++i)
            if (d->IsComOn(i))
                MP_SPRunCompositeLayer(d, i, x0, y0, x1, y1, colMap, rowMap);
    // These layers receive scratch together with the marker, so the blurred source may be gone
    // afterwards; later users have to go by the marker.
    if (flags & MP_SP_TEXTURE)
        for (int i = 0; i < MP_SP_TXT_LAYERS; ++i)
            if (d->IsTxtOn(i))
                MP_SPRunTextureLayer(d, i, x0, y0, x1, y1, colMap, rowMap, scratch, &marker);
    if (flags & MP_SP_COLORFILTER)
        for (int i = 0; i < MP_SP_CFL_LAYERS; ++i)
            if (d->IsCflOn(i))
                ColorFilterLayer(d, i, region, colMap, rowMap);
    if (flags & MP_SP_COLORIZE)
        for (int i = 0; i < MP_SP_CLZ_LAYERS; ++i)
            if (d->IsClzOn(i))
                ColorizeLayer(d, i, region, colMap, rowMap);

    if (flags & MP_SP_STANDARD) {
        // The order affects the picture, since a layer reads what the former ones left. Blur and
        // EffectBlend are absent because they ran above. Sharpen comes last, so its luminance map
        // includes the changes of the rest of the list.
        static const int kOrder[] = {MP_SP_ORIGINALBLEND, MP_SP_REDEYES,      MP_SP_BEAUTY,
                                     MP_SP_EXPOSE_NEG,    MP_SP_EXPOSE,       MP_SP_DETAILS,
                                     MP_SP_DETAILS_NEG,   MP_SP_COLORSHIFT,   MP_SP_COLORINTENSITY,
                                     MP_SP_COLORINTENSITY_NEG, MP_SP_CONTRAST, MP_SP_CONTRAST_NEG,
                                     MP_SP_SHARPEN};
        for (const int id : kOrder) {
            // The map call also returns true for ids that need no map. False means its blur was
            // refused, and then that layer alone is dropped.
            if (!d->IsStdOn(id) || !MP_SPPrepareNeighbourhoodMap(d, id, x0, y0, x1, y1, scratch, &marker))
                continue;
            const int smart = d->iStdSmartMode[id];
            switch (id) {
            case MP_SP_ORIGINALBLEND:
                Timed("MP_CalcSPEffects_OriginalBlend",
                      [&] { MP_CalcSPEffects_OriginalBlend(d, id, x0, y0, x1, y1, colMap, rowMap); });
                break;
            case MP_SP_REDEYES:
                Timed("MP_CalcSPEffects_Redeyes",
                      [&] { MP_CalcSPEffects_Redeyes(d, id, x0, y0, x1, y1, colMap, rowMap); });
                break;
            // Beauty, Details, Details_Neg and Sharpen read the map that the call above has just
            // left in scratch; the other cases do not use the buffer.
            case MP_SP_BEAUTY:
                Timed("MP_CalcSPEffects_Beauty",
                      [&] { MP_CalcSPEffects_Beauty(d, id, x0, y0, x1, y1, colMap, rowMap, scratch, smart); });
                break;
            case MP_SP_EXPOSE_NEG:
                Timed("MP_CalcSPEffects_Expose_Neg",
                      [&] { MP_CalcSPEffects_Expose_Neg(d, id, x0, y0, x1, y1, colMap, rowMap, smart); });
                break;
            case MP_SP_EXPOSE:
                Timed("MP_CalcSPEffects_Expose",
                      [&] { MP_CalcSPEffects_Expose(d, id, x0, y0, x1, y1, colMap, rowMap, smart); });
                break;
            case MP_SP_DETAILS:
                Timed("MP_CalcSPEffects_Details",
                      [&] { MP_CalcSPEffects_Details(d, id, x0, y0, x1, y1, colMap, rowMap, scratch, smart); });
                break;
            case MP_SP_DETAILS_NEG:
                Timed("MP_CalcSPEffects_Details_Neg", [&] {
                    MP_CalcSPEffects_Details_Neg(d, id, x0, y0, x1, y1, colMap, rowMap, scratch, smart);
                });
                break;
            case MP_SP_COLORSHIFT:
                Timed("MP_CalcSPEffects_ColorShift",
                      [&] { MP_CalcSPEffects_ColorShift(d, id, x0, y0, x1, y1, colMap, rowMap); });
                break;
            case MP_SP_COLORINTENSITY:
                Timed("MP_CalcSPEffects_ColorIntensity",
                      [&] { MP_CalcSPEffects_ColorIntensity(d, id, x0, y0, x1, y1, colMap, rowMap, smart); });
                break;
            case MP_SP_COLORINTENSITY_NEG:
                Timed("MP_CalcSPEffects_ColorIntensity_Neg", [&] {
                    MP_CalcSPEffects_ColorIntensity_Neg(d, id, x0, y0, x1, y1, colMap, rowMap, smart);
                });
                break;
            case MP_SP_CONTRAST:
                Timed("MP_CalcSPEffects_Contrast",
                      [&] { MP_CalcSPEffects_Contrast(d, id, x0, y0, x1, y1, colMap, rowMap, smart); });
                break;
            case MP_SP_CONTRAST_NEG:
                Timed("MP_CalcSPEffects_Contrast_Neg",
                      [&] { MP_CalcSPEffects_Contrast_Neg(d, id, x0, y0, x1, y1, colMap, rowMap, smart); });
                break;
            case MP_SP_SHARPEN:
                Timed("MP_CalcSPEffects_Sharpen",
                      [&] { MP_CalcSPEffects_Sharpen(d, id, x0, y0, x1, y1, colMap, rowMap, scratch, smart); });
                break;
            }
        }
    }

    // Without its memory the 3D stage changes nothing and the call reports it.
    int code = MP_SUCCESS;
    // Works on top of the finished layers and is handed scratch as well. Its code is the one
    // failure after the setup that reaches the caller; a refused blur shows up as a missing layer,
    // not as an error.
    if ((flags & MP_SP_3D) && d->Is3DOn() && MP_SP3DLightHasEffect(d))
        code = MP_CalcSP3DLightStage(d, x0, y0, x1, y1, colMap, rowMap, scratch);

    MP_Free(colMap);
    MP_Free(rowMap);
    MP_Free(scratch);
    // Second half of the pair begun with MP_PrepareSPAutoAdapt. It comes after the 3D stage, so
    // the light is part of what gets adapted, and it runs even when that stage reported a failure.
    if (ambient)
        Timed("MP_CalcAutoAdaptToImage", [&] { MP_RunSPAutoAdapt(d->pResult, int(W), int(H)); });
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - MP_UI_CalcSPEffects Full (Active: %d) \r\n", MsSince(start), active);
    return code;
}
