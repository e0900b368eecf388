/*
 * Applies the Sharpen, Details, Details_Neg and Beauty layers to pResult in place, steering a
 * pixel by its luminance against that of its surroundings. MP_SPPrepareNeighbourhoodMap has to run
 * first: it writes a 16-bit luminance map of the current result into the scratch buffer, blurred
 * except for Sharpen, and notes the contents in the marker. The layer's driver then goes through
 * RunNeighbourhood, which clips the rectangle, turns the intensity into k and runs a row function
 * in bands. Bands can run side by side because neighbours are read from the map, which stays
 * constant meanwhile, and a band writes its own rows.
 */
#include "engine/editing/mp_painter_detail.h"

#include "engine/editing/mp_painter_effects.h"
#include "engine/editing/mp_painter_util.h"
#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Contents of the effect scratch buffer these steps build.
enum
{
    // The value 2 belongs to EScratch in mp_painter_effects.cpp; both sets share one marker, so
    // they must stay distinct. The three blurred maps are built by the same steps yet carry
    // separate values: the layer that used one has changed the result since, so the next layer
    // needs a fresh map.
    eMAP_SHARPEN = 1,
    eMAP_DETAILS = 3,
    eMAP_DETAILS_NEG = 4,
    eMAP_BEAUTY = 5,
};

using painter_util::Side;

struct SLumJob
{
    const unsigned short* image;
    unsigned short* map;
    size_t width;
    int x0, x1;
};

void LumRows(TaskFuncParams t)
{
    const SLumJob& job = *static_cast<const SLumJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t row = size_t(y) * job.width;
        const unsigned short* p = job.image + (row + size_t(job.x0)) * 3;
        unsigned short* out = job.map + row;
        // 5461 / 16384 is just under a third, so the mean needs no division. White gives 196605 x
        // 5461 = 1073659905, which fits an int and comes out as 65531, not 65535.
        for (int x = job.x0; x < job.x1; ++x, p += 3)
            out[x] = (unsigned short)(((p[0] + p[1] + p[2]) * 5461) >> 14);
    }
}

struct SNeighbourJob
{
    unsigned short* result;
    const unsigned short* map;
    const unsigned short* mask;
    // Mask column for an image column, as rowMap is for rows. Both are indexed by absolute image
    // position, not by the offset from x0.
    const int* colMap;
    const int* rowMap;
    size_t width;
    size_t maskWidth;
    int height;
    int x0, x1;
    int k;
};

inline float Unit(int c)
{
    return float(c) / 65535.0f;
}

inline float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// trunc(65535 x v) of a value in 0..1.
inline unsigned short Store(float v)
{
    const float s = 65535.0f * v;
    return (unsigned short)(s > 0.0f ? (s < 65535.0f ? int(s) : 65535) : 0);
}

// Opacity in 0..1 from k in 0..16384 and the mask value m in 0..65535. The largest product, 16384
// x 65535 = 1073725440, fits an int and gives exactly 1.
inline float Weight(int k, int m)
{
    return float((k * m) >> 14) / 65535.0f;
}

// Largest and smallest map value of each column's three rows, for columns
// first - 1 .. end (clamped to the image), into vmax / vmin[0 .. n + 1].
inline void ColumnRange(const unsigned short* const rows[3], int first, int end, int W, unsigned short* vmax,
                        unsigned short* vmin)
{
    auto at = [&](int i, int xc) {
        const unsigned short a = rows[0][xc], b = rows[1][xc], c = rows[2][xc];
        vmax[i] = std::max(a, std::max(b, c));
        vmin[i] = std::min(a, std::min(b, c));
    };
    // Slots 0 and n + 1 hold the columns just outside the span, so a 3 x 3 window at either end
    // needs no special case. At the image border they repeat the edge column.
    at(0, std::max(first - 1, 0));
    for (int x = first; x < end; ++x)
        at(x - first + 1, x);
    at(end - first + 1, std::min(end, W - 1));
}

// Scales a pixel's channels by where its luminance stands within its 3 x 3 window. Column extremes
// are found first, so a pixel combines three ready values instead of nine. The window reaches one
// row and one column beyond the region, hence the margin of 1 the map is built with.
template <bool Smart>
void SharpenRows(TaskFuncParams t)
{
    constexpr int kSpan = 512;
    const SNeighbourJob& job = *static_cast<const SNeighbourJob*>(t.job);
    const int W = int(job.width), H = job.height;
    unsigned short vmax[kSpan + 2], vmin[kSpan + 2];
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* maskRow = job.mask + size_t(job.rowMap[y]) * job.maskWidth;
        // Neighbour rows beyond the image repeat the border row.
        const unsigned short* const rows[3] = {job.map + size_t(std::max(y - 1, 0)) * job.width,
                                               job.map + size_t(y) * job.width,
                                               job.map + size_t(std::min(y + 1, H - 1)) * job.width};
        for (int first = job.x0; first < job.x1; first += kSpan) {
            const int end = std::min(job.x1, first + kSpan);
            ColumnRange(rows, first, end, W, vmax, vmin);
            unsigned short* c = job.result + (size_t(y) * job.width + size_t(first)) * 3;
            for (int x = first; x < end; ++x, c += 3) {
                const int m = maskRow[job.colMap[x]];
                const int i = x - first + 1;
                const int hi = std::max(vmax[i - 1], std::max(vmax[i], vmax[i + 1]));
                const int lo = std::min(vmin[i - 1], std::min(vmin[i], vmin[i + 1]));
                const int tv = rows[1][x];
                // A flat window has nothing to sharpen, and a tv of 0 would divide by zero below.
                if (m == 0 || hi == lo || tv == 0)
                    continue;
                const float a = Weight(job.k, m);
                // K is 30 times the window's range in units, capped at 1.5 from a difference of
                // 3277 on. With lo 30000 and hi 36000 K is 1.5: tv 36000 gives ratio 1.069 and
                // gain 1.10, tv 30000 gives 0.916 and 0.87, so local highs rise and lows fall.
                const float K = std::min(1.5f, float(hi - lo) * 0.00045777066f);
                const float ratio =
                    float(tv - (lo >> 1)) / ((float(tv) / 65535.0f) * float((hi >> 1) - (lo >> 1) + 32768));
                const float gain = (1.0f - K) + K * ratio;
                const float g = (1.0f - a) + a * gain;
                for (int n = 0; n < 3; ++n) {
                    const float cn = Unit(c[n]);
                    // Adds half of the change once more, which makes it 1.5 times as strong.
                    const float J = Clamp01(cn * g + (cn * g - cn) * 0.5f);
                    if (Smart) {
                        // Damps large changes more than small ones: a d of 0.04 shrinks to 0.032,
                        // one of 0.25 to 0.125.
                        const float d = J - cn;
                        c[n] = Store(J - d * std::sqrt(std::fabs(d)));
                    } else {
                        c[n] = Store(J);
                    }
                }
            }
        }
    }
}

// Colour-keeping output of the detail effects: scale the floored channels f
// by B, then give them the mean of the scaled ones.
template <bool Smart>
inline void DetailOutput(unsigned short* c, const float f[3], float M, float B)
{
    float x[3];
    for (int n = 0; n < 3; ++n)
        x[n] = Clamp01(B * f[n]);
    // The channels of x may have been clipped one by one, so their mean, not B, sets the final
    // factor. One s for the three channels keeps their ratios unless a result passes 1.
    const float s = (x[0] + x[1] + x[2]) * 0.33333f / (M + 0.001f);
    for (int n = 0; n < 3; ++n) {
        const float yn = Clamp01(s * f[n]);
        if (Smart) {
            // A d of 0.25 is cut by the factor (0.25 + 0.5) / 2 = 0.375 and ends at 0.156.
            const float d = yn - f[n];
            const float ad = std::fabs(d);
            c[n] = Store(yn - d * (ad + std::sqrt(ad)) / 2.0f);
        } else {
            c[n] = Store(yn);
        }
    }
}

// Channels floored at 1/65535.
inline void Floored(const unsigned short* c, float f[3])
{
    for (int n = 0; n < 3; ++n)
        f[n] = std::max(Unit(c[n]), 1.0f / 65535.0f);
}

// Pushes a pixel away from the blurred luminance around it. e is the pixel's mean over the map
// value, above 1 where it is brighter than its surroundings; at full weight G is e cubed.
template <bool Smart>
void DetailsRows(TaskFuncParams t)
{
    const SNeighbourJob& job = *static_cast<const SNeighbourJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* maskRow = job.mask + size_t(job.rowMap[y]) * job.maskWidth;
        const unsigned short* mapRow = job.map + size_t(y) * job.width;
        unsigned short* c = job.result + (size_t(y) * job.width + size_t(job.x0)) * 3;
        for (int x = job.x0; x < job.x1; ++x, c += 3) {
            const int m = maskRow[job.colMap[x]];
            if (m == 0)
                continue;
            const float a = Weight(job.k, m);
            float f[3];
            Floored(c, f);
            const float M = (f[0] + f[1] + f[2]) * 0.33333f;
            const float u = 1.0f / (float(mapRow[x]) / 65535.0f + 0.001f);
            const float e = u * M;
            const float P = 1.0f - a + e * a;
            const float G = P * (1.0f - a + P * e * a);
            // A weakens the gain as the luminance change grows and q fades it out towards black
            // and white, which makes B = 1 + q A (G - 1). With a 1, M 0.5 and map 0.4: e 1.247, G
            // 1.94, A 0.53, q 1 and B about 1.50.
            const float v = std::min(G * M, 1.0f);
            const float A = 1.0f - std::fabs(M - v);
            const float h = 0.5f - M;
            const float q = 1.0f - 4.0f * h * h;
            const float B = 1.0f - q + (1.0f - A + A * G) * q;
            DetailOutput<Smart>(c, f, M, B);
        }
    }
}

// Details_Neg and Beauty: the same rule, with k taken at 0.75 or 0.5 of the
// intensity by the driver.
template <bool Smart>
void SoftenRows(TaskFuncParams t)
{
    const SNeighbourJob& job = *static_cast<const SNeighbourJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* maskRow = job.mask + size_t(job.rowMap[y]) * job.maskWidth;
        const unsigned short* mapRow = job.map + size_t(y) * job.width;
        unsigned short* c = job.result + (size_t(y) * job.width + size_t(job.x0)) * 3;
        for (int x = job.x0; x < job.x1; ++x, c += 3) {
            const int m = maskRow[job.colMap[x]];
            if (m == 0)
                continue;
            const float a = Weight(job.k, m);
            float f[3];
            Floored(c, f);
            const float M = (f[0] + f[1] + f[2]) * 0.333333f;
            const float u = 1.0f / (float(mapRow[x]) / 65535.0f + 0.001f);
            const float o = 1.0f - 2.0f * std::fabs(0.5f - M);
            const float e = u * M;
            // Works against DetailsRows by pulling the pixel towards the map. With a 0.75 at mid
            // grey, e 1.25 gives v 0.81 and B 0.80, e 0.8 gives v 1.15 and B 1.22, and e 1 leaves
            // B at 1. o falls in a straight line from 1 at mid grey to 0 at black and white.
            const float v = a + 1.0f - e * a;
            const float B = 1.0f - o + (a + 1.0f - v * e * a) * v * o;
            DetailOutput<Smart>(c, f, M, B);
        }
    }
}

// Runs one neighbourhood effect: intensityScale multiplies the layer's
// intensity (clamped to 0..1) before k = trunc(16384 x it).
void RunNeighbourhood(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1, const int* colMap,
                      const int* rowMap, const unsigned short* map, float intensityScale, TaskFunc rows)
{
    MP_OperatorLock lock;
    if (!d || !d->pResult || !map || !colMap || !rowMap || id < 0 || id >= MP_SP_STD_LAYERS || !d->pStdMask[id])
        return;
    const int W = Side(d->uiWidth), H = Side(d->uiHeight);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    if (x1 <= x0 || y1 <= y0 || d->uiMaskWidth == 0)
        return;
    const float I = d->fStdIntensity[id];
    // The comparisons send a NaN intensity to 0 along with negative ones, so k stays within the
    // 0..16384 that Weight relies on.
    const float clamped = I > 0.0f ? (I < 1.0f ? I : 1.0f) : 0.0f;
    const int k = int(16384.0f * intensityScale * clamped);
    // The job lives on this stack frame, so MP_MT_RunRowRange has to finish its bands before it
    // returns.
    SNeighbourJob job{d->pResult, map, d->pStdMask[id], colMap, rowMap, size_t(W), size_t(d->uiMaskWidth),
                      H, x0, x1, k};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(rows, &tmpl, y0, y1, 3 * std::max(1, MP_GetThreadCount()));
}

} // namespace

void MP_CalcSPLuminanceMap(const SSePa_PainterData* d, unsigned short* map, int x0, int y0, int x1, int y1,
                           int margin)
{
    MP_OperatorLock lock;
    if (!d || !d->pResult || !map)
        return;
    const int W = Side(d->uiWidth), H = Side(d->uiHeight);
    margin = std::max(margin, 0);
    // The 64-bit sums keep a large margin from overflowing an int before the clip to the image.
    const int cx0 = int(std::max<long long>(0, (long long)x0 - margin));
    const int cy0 = int(std::max<long long>(0, (long long)y0 - margin));
    const int cx1 = int(std::min<long long>(W, (long long)x1 + margin));
    const int cy1 = int(std::min<long long>(H, (long long)y1 + margin));
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    SLumJob job{d->pResult, map, size_t(W), cx0, cx1};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(LumRows, &tmpl, cy0, cy1, 3 * std::max(1, MP_GetThreadCount()));
}

// Follows the longer image side whatever the region is, so a partial update blurs like a full one:
// 1920 gives 38, and 100 gives the floor of 3.
int MP_CalcSPDetailMapRadius(int width, int height)
{
    return std::max(3, int(float(std::max(width, height)) * 0.02f));
}

// Call this on the layer's turn, after the layers before it, since the map is taken from pResult
// as it stands. The map fills the first W x H values of scratch, and a marker that already matches
// skips the work.
bool MP_SPPrepareNeighbourhoodMap(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1,
                                  unsigned short* scratch, int* marker)
{
    if (!d || !scratch || !marker)
        return false;
    const int W = Side(d->uiWidth), H = Side(d->uiHeight);
    if (id == MP_SP_SHARPEN) {
        if (*marker != eMAP_SHARPEN) {
            MP_CalcSPLuminanceMap(d, scratch, x0, y0, x1, y1, 1);
            *marker = eMAP_SHARPEN;
        }
        return true;
    }
    int want = 0;
    switch (id) {
    case MP_SP_DETAILS: want = eMAP_DETAILS; break;
    case MP_SP_DETAILS_NEG: want = eMAP_DETAILS_NEG; break;
    case MP_SP_BEAUTY: want = eMAP_BEAUTY; break;
    default: return true;
    }
    if (*marker == want)
        return true;
    const int r = MP_CalcSPDetailMapRadius(W, H);
    MP_CalcSPLuminanceMap(d, scratch, x0, y0, x1, y1, r);
    // The box passes reach exactly r: every region pixel reads built values.
    // A smaller region blurs only its own rectangle, to the same values.
    const bool whole = x0 <= 0 && y0 <= 0 && x1 >= W && y1 >= H;
    // Source and destination are both scratch, so the unblurred map is gone after this step.
    const int rc = whole ? MP_MT_BlurUnsignedShortBufferKernelSize(r, 3, W, H, scratch, scratch, 2, 2)
                         : MP_MT_BlurUnsignedShortBufferKernelSizeRect(r, 3, W, H, scratch, scratch, x0, y0, x1, y1);
    // The former contents are already overwritten here; clearing the marker makes a later layer
    // build its own.
    if (rc != MP_SUCCESS) {
        *marker = 0;
        return false;
    }
    *marker = want;
    return true;
}

void MP_CalcSPEffects_Sharpen(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1, const int* colMap,
                              const int* rowMap, unsigned short* scratch, int smart)
{
    RunNeighbourhood(d, id, x0, y0, x1, y1, colMap, rowMap, scratch, 1.0f,
                     smart ? SharpenRows<true> : SharpenRows<false>);
}

void MP_CalcSPEffects_Details(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1, const int* colMap,
                              const int* rowMap, unsigned short* scratch, int smart)
{
    RunNeighbourhood(d, id, x0, y0, x1, y1, colMap, rowMap, scratch, 1.0f,
                     smart ? DetailsRows<true> : DetailsRows<false>);
}

// At full intensity k is 16384 x 0.75 = 12288, so the weight stays just under 0.75.
void MP_CalcSPEffects_Details_Neg(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1,
                                  const int* colMap, const int* rowMap, unsigned short* scratch, int smart)
{
    RunNeighbourhood(d, id, x0, y0, x1, y1, colMap, rowMap, scratch, 0.75f,
                     smart ? SoftenRows<true> : SoftenRows<false>);
}

// k reaches 8192 at most, which makes this the gentler use of SoftenRows.
void MP_CalcSPEffects_Beauty(const SSePa_PainterData* d, int id, int x0, int y0, int x1, int y1, const int* colMap,
                             const int* rowMap, unsigned short* scratch, int smart)
{
    RunNeighbourhood(d, id, x0, y0, x1, y1, colMap, rowMap, scratch, 0.5f,
                     smart ? SoftenRows<true> : SoftenRows<false>);
}
