/*
 * Builds and reshapes single-channel 16-bit maps: luminance, local detail, an 8x8 grid pattern,
 * range stretch, inversion and blur. Apart from the blurs, which call the blur library, the public
 * functions check their arguments, fill a job struct on the stack and pass a band function to
 * MP_MT_RunGrey16Bands, which must finish every band before it returns. Stretching takes two
 * steps, a scan for the extremes and then a lookup table. That table is the global g_aiSharedLUT,
 * which each stretch overwrites, so calls that use it must not overlap.
 */
#include "engine/runtime/mp_grey16_toolkit.h"

#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/operators/mp_params.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct ValueRange
{
    unsigned short* map;
    int width;
};

struct LumJob
{
    const unsigned short* src;
    const unsigned short* weights;
    unsigned short* dst;
    int width;
    int lr, lg, lb;  // 14-bit weights
};

void LumBand(TaskFuncParams t)
{
    const LumJob* job = static_cast<const LumJob*>(t.job);
    const size_t w = size_t(job->width);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* s = job->src + size_t(y) * w * 3;
        unsigned short* d = job->dst + size_t(y) * w;
        if (job->weights) {
            const unsigned short* m = job->weights + size_t(y) * w * 3;
            for (size_t x = 0; x < w; ++x) {
                // A weight of 32768 stands for 1.0 here, so weights 16384, 8192 and 8192 give a
                // plain weighted mean. Three full-scale products exceed 32 bits, hence int64_t.
                // All operands are unsigned, so only the upper limit needs a clamp.
                const int64_t v =
                    (int64_t(m[3 * x]) * s[3 * x] + int64_t(m[3 * x + 1]) * s[3 * x + 1] +
                     int64_t(m[3 * x + 2]) * s[3 * x + 2]) >> 15;
                d[x] = static_cast<unsigned short>(v > 65535 ? 65535 : v);
            }
        } else {
            for (size_t x = 0; x < w; ++x) {
                const int64_t v = (int64_t(job->lr) * s[3 * x] + int64_t(job->lg) * s[3 * x + 1] +
                                   int64_t(job->lb) * s[3 * x + 2]) >> 14;
                // Unlike the per-pixel weights, the job's weights are signed and may be negative,
                // so the sum is clamped at both ends.
                d[x] = static_cast<unsigned short>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
            }
        }
    }
}

struct DetailJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width, height;
    float floor, exponent;  // f and e of the sensitivity
    float lambda, sign;
    float sensitivity;      // block grid: exponent (1 - s) 7 + 1
};

// Adds the brightness term, clamps, and only then inverts for a negative sign. The clamp has to
// come first: a sum of 70000 becomes 65535 and inverts to 0, whereas inverting it directly would
// give a negative number that wraps in the cast.
inline unsigned short FinishMapValue(const DetailJob& job, int value, int centre)
{
    value = std::min(value + MP_Grey16BrightnessTerm(job.lambda, centre), 65535);
    value = std::max(value, 0);
    return static_cast<unsigned short>(job.sign < 0.0f ? 65535 - value : value);
}

// k = 65537 / 2^32, the float of 1 / 65535 the variance is scaled with.
constexpr float kDetailK = 65537.0f / 4294967296.0f;

// Measures local contrast as the weighted mean of squared distances from the plain 3x3 mean, then
// shapes it with the floor and exponent. Source and destination must be different buffers, because
// neighbours are read after nearby pixels have been written.
void DetailBand(TaskFuncParams t)
{
    const DetailJob* job = static_cast<const DetailJob*>(t.job);
    const int w = job->width, h = job->height;
    const bool panorama = MP_GetPanoramaMode() != 0 && w > 1;
    static const int kWeight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    auto finish = [&](float V, int centre) {
        // Lifts V from 0..1 to floor..1 before the power, so flat areas do not start at zero. With
        // sensitivity 0 a flat pixel gives 0.0001^0.8, a value of about 41; with sensitivity 1 it
        // gives 0.000001^0.001, about 64600.
        const int v = static_cast<int>(std::pow(V * (1.0f - job->floor) + job->floor, job->exponent) * 65535.0f);
        return FinishMapValue(*job, v, centre);
    };
    for (int y = t.y0; y < t.y1; ++y) {
        // Inner columns repeat the border row when a neighbour row is missing, so the sample count
        // stays 9 and the fixed divisors below remain valid.
        const unsigned short* up = job->src + size_t(y > 0 ? y - 1 : 0) * w;
        const unsigned short* mid = job->src + size_t(y) * w;
        const unsigned short* down = job->src + size_t(y + 1 < h ? y + 1 : h - 1) * w;
        unsigned short* d = job->dst + size_t(y) * w;
        for (int x = 1; x < w - 1; ++x) {
            const int v[3][3] = {{up[x - 1], up[x], up[x + 1]},
                                 {mid[x - 1], mid[x], mid[x + 1]},
                                 {down[x - 1], down[x], down[x + 1]}};
            int sum = 0;
            for (const auto& row : v)
                sum += row[0] + row[1] + row[2];
            const float mu = static_cast<float>(sum) * 0.11111111f;
            float S = 0.0f;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) {
                    const float e = mu - static_cast<float>(v[r][c]);
                    S += static_cast<float>(kWeight[r][c]) * (e * e);
                }
            // S is in squared 16-bit units, so kDetailK is applied twice to bring it to 0..1;
            // 0.0625 divides by 16, the sum of kWeight.
            d[x] = finish(S * kDetailK * kDetailK * 0.0625f, mid[x]);
        }
        // Edge columns: only the neighbours inside the image (columns wrap in panorama mode).
        const int edges[2] = {0, w - 1};
        for (int k = 0; k < (w > 1 ? 2 : 1); ++k) {
            const int x = edges[k];
            int vals[9], wts[9], n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                // Edge columns drop missing rows instead of repeating them, so the sample count
                // and weight sum vary. Without wrapping, a corner of a larger map keeps 4 samples
                // with weights 4, 2, 2 and 1, which makes wsum 9.
                if (yy < 0 || yy >= h)
                    continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx;
                    if (xx < 0 || xx >= w) {
                        if (!panorama)
                            continue;
                        xx = xx < 0 ? w - 1 : 0;
                    }
                    vals[n] = job->src[size_t(yy) * w + xx];
                    wts[n] = kWeight[dy + 1][dx + 1];
                    ++n;
                }
            }
            int sum = 0, wsum = 0;
            for (int i = 0; i < n; ++i) {
                sum += vals[i];
                wsum += wts[i];
            }
            const float mu = static_cast<float>(sum) / static_cast<float>(n);
            float S = 0.0f;
            for (int i = 0; i < n; ++i) {
                const float e = mu - static_cast<float>(vals[i]);
                S += static_cast<float>(wts[i]) * (e * e);
            }
            d[x] = finish(S * kDetailK * kDetailK / static_cast<float>(wsum), mid[x]);
        }
    }
}

// Writes a pattern that depends on the pixel's position in its 8x8 cell; the source enters only
// through the brightness term. Each value is the distance from the cell centre raised to the
// exponent, so cell borders are bright and centres dark.
void BlockGridBand(TaskFuncParams t)
{
    const DetailJob* job = static_cast<const DetailJob*>(t.job);
    const int w = job->width;
    // The corner pixels lie 3.5 * sqrt(2) from the cell centre, so this scales their distance to
    // 1. The four centre pixels get 1/7, which is 9362 with exponent 1 and 0 with exponent 8.
    const float norm = 1.0f / (3.5f * std::sqrt(2.0f));
    int cell[8][8];
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            const float dx = static_cast<float>(i) - 3.5f, dy = static_cast<float>(j) - 3.5f;
            cell[j][i] = static_cast<int>(std::pow(std::sqrt(dx * dx + dy * dy) * norm, job->exponent) * 65535.0f);
        }
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* s = job->src + size_t(y) * w;
        unsigned short* d = job->dst + size_t(y) * w;
        // Uses the image row, not the row within the band, so the grid lines up wherever the bands
        // are split.
        const int* row = cell[y & 7];
        for (int x = 0; x < w; ++x)
            d[x] = FinishMapValue(*job, row[x & 7], s[x]);
    }
}

void InvertBand(TaskFuncParams t)
{
    const ValueRange* r = static_cast<const ValueRange*>(t.job);
    unsigned short* p = r->map + size_t(t.y0) * r->width;
    unsigned short* e = r->map + size_t(t.y1) * r->width;
    for (; p < e; ++p)
        *p = static_cast<unsigned short>(65535 - *p);
}

// Shared by the extremes scan and the stretch. The scan gives each band its own slot in mins and
// maxs, so no lock is needed, but the band count must not exceed the array size.
struct MinMaxJob
{
    unsigned short* map;
    int width;
    int lo, hi;
    const int* lut;  // stretch table of lo..hi
    int mins[MP_MAX_THREADS * 4];
    int maxs[MP_MAX_THREADS * 4];
};

void MinMaxBand(TaskFuncParams t)
{
    MinMaxJob* job = static_cast<MinMaxJob*>(t.job);
    // A band without pixels stores these start values, which cannot win when the slots are merged.
    int lo = INT_MAX, hi = INT_MIN;
    const unsigned short* p = job->map + size_t(t.y0) * job->width;
    const unsigned short* e = job->map + size_t(t.y1) * job->width;
    for (; p < e; ++p) {
        lo = *p < lo ? *p : lo;
        hi = *p > hi ? *p : hi;
    }
    job->mins[t.task_index] = lo;
    job->maxs[t.task_index] = hi;
}

void StretchBand(TaskFuncParams t)
{
    const MinMaxJob* job = static_cast<const MinMaxJob*>(t.job);
    unsigned short* p = job->map + size_t(t.y0) * job->width;
    unsigned short* e = job->map + size_t(t.y1) * job->width;
    for (; p < e; ++p)
        *p = job->lut[*p];
}

}  // namespace

int MP_MT_CalcGrey16Luminance(const unsigned short* source, const unsigned short* weights, unsigned short* destination,
                              int width, int height, const MP_Params* params)
{
    if (!source || !destination || !params)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    // The per-pixel weights are dropped unless the flag is on, and LumBand takes a null pointer as
    // the signal to use the three global weights.
    LumJob job{source, MP_GetLuminancePerPixelFlags() > 0 ? weights : nullptr, destination, width,
               static_cast<int>(params->lumr * 16384.0f), static_cast<int>(params->lumg * 16384.0f),
               static_cast<int>(params->lumb * 16384.0f)};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunGrey16Bands(LumBand, &tmpl, height, MP_MT_Grey16CappedBands(MP_MT_GetBandCount(), width, height));
    return MP_SUCCESS;
}

int MP_MT_CalcGrey16DetailMap(float sensitivity, float lambda, float sign, float, int bands, int width, int height,
                              const unsigned short* source, unsigned short* destination, const MP_Params*)
{
    if (!source || !destination)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    // The edge-column rule needs two columns: a narrower map is left alone.
    if (width < 2)
        return MP_SUCCESS;
    const float s = sensitivity;
    // Sensitivity must not be negative, or the square root is NaN. Going from 0 to 1 lowers the
    // floor from 0.0001 to 0.000001 and the exponent from 0.8 to 0.001, which raises weak detail
    // strongly.
    DetailJob job{source, destination, width, height, ((1.0f - s) * 0.99f + 0.01f) * 0.0001f,
                  0.8f - std::sqrt(s) * 0.799f, lambda, sign, s};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunGrey16Bands(DetailBand, &tmpl, height, MP_MT_Grey16CappedBands(std::max(1, bands), width, height));
    return MP_SUCCESS;
}

int MP_MT_CalcGrey16BlockArtifactMap(float sensitivity, float lambda, float sign, int bands, int width, int height,
                                     const unsigned short* source, unsigned short* destination, const MP_Params*)
{
    if (!source || !destination)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    // The exponent falls from 8 at sensitivity 0 to 1 at sensitivity 1, widening the bright border
    // of each cell. BlockGridBand does not read the floor, so it is 0.
    DetailJob job{source, destination, width, height, 0.0f, (1.0f - sensitivity) * 7.0f + 1.0f, lambda, sign,
                  sensitivity};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunGrey16Bands(BlockGridBand, &tmpl, height, MP_MT_Grey16CappedBands(std::max(1, bands), width, height));
    return MP_SUCCESS;
}

namespace {

struct SRangeTableJob
{
    int lo, hi;
};

// Entries [y0, y1) of the stretch table of lo..hi, in 64 bits: a range of
// one step takes the product past an int.
void RangeTableTask(TaskFuncParams t)
{
    const SRangeTableJob& job = *static_cast<const SRangeTableJob*>(t.job);
    // Dividing before the multiplication by 4 makes entries inside the range multiples of 4. With
    // lo 1000 and hi 3000, entry 2000 gives 8191 and then 32764. Entries below lo clamp to 0,
    // those far enough above hi to 65535.
    for (int i = t.y0; i < t.y1; ++i)
        g_aiSharedLUT[i] = int(std::clamp<long long>(
            (static_cast<long long>(i - job.lo) * 16383 / (job.hi - job.lo)) * 4, 0, 65535));
}

// The map's lowest and highest value, found in bands.
void MapExtremes(unsigned short* map, int width, int height, int bands, int* lo, int* hi)
{
    MinMaxJob job{};
    job.map = map;
    job.width = width;
    // Presets every slot that is merged below, so a slot no band fills cannot affect the result.
    for (int i = 0; i < bands; ++i) {
        job.mins[i] = 65535;
        job.maxs[i] = 0;
    }
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunGrey16Bands(MinMaxBand, &tmpl, height, bands);
    *lo = 65535;
    *hi = 0;
    for (int i = 0; i < bands; ++i) {
        *lo = std::min(*lo, job.mins[i]);
        *hi = std::max(*hi, job.maxs[i]);
    }
}

// The shared table stretching lo..hi to 0..65532; false for a flat range
// (lo >= hi), whose table is 65535 throughout.
bool WriteStretchTable(int lo, int hi)
{
    if (lo >= hi) {
        std::fill(g_aiSharedLUT, g_aiSharedLUT + 65536, 65535);
        return false;
    }
    SRangeTableJob table{lo, hi};
    TaskFuncParams tmpl{};
    tmpl.job = &table;
    MP_MT_RunGrey16Bands(RangeTableTask, &tmpl, 65536, std::min(8, MP_GetThreadCount()));
    return true;
}

} // namespace

// Leaves the unstretched map in destination and the matching stretch only in g_aiSharedLUT, which
// holds it until the next stretch is written. A flat map leaves a table filled with 65535.
int MP_MT_CalcGrey16DetailMapRange(float sensitivity, float lumWeight, float sign, float unused, int bands, int width,
                                   int height, const unsigned short* source, unsigned short* destination,
                                   const MP_Params* params)
{
    const int r = MP_MT_CalcGrey16DetailMap(sensitivity, lumWeight, sign, unused, bands, width, height, source,
                                            destination, params);
    // For a width below 2 the destination was never written, so its contents must not be scanned;
    // the shared table then keeps its earlier contents.
    if (r != MP_SUCCESS || width < 2)
        return r;
    const int stripes = std::min(64, MP_MT_Grey16CappedBands(std::max(1, bands), width, height));
    int lo = 0, hi = 0;
    MapExtremes(destination, width, height, stripes, &lo, &hi);
    WriteStretchTable(lo, hi);
    return MP_SUCCESS;
}

int MP_MT_NormalizeGrey16(unsigned short* map, int width, int height, const MP_Params*)
{
    if (!map)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    const int bands = MP_MT_Grey16CappedBands(std::min(64, MP_GetThreadCount()), width, height);
    MinMaxJob job{};
    job.map = map;
    job.width = width;
    // MapExtremes scans with a job of its own; this one receives the extremes and later carries
    // the map and table to StretchBand.
    MapExtremes(map, width, height, bands, &job.lo, &job.hi);
    // A flat map keeps its values.
    if (!WriteStretchTable(job.lo, job.hi))
        return MP_SUCCESS;
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    job.lut = g_aiSharedLUT;
    MP_MT_RunGrey16Bands(StretchBand, &tmpl, height, bands);
    return MP_SUCCESS;
}

int MP_MT_InvertGrey16(unsigned short* map, int width, int height, int flag, const MP_Params*)
{
    if (!map)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    if (flag == 0)
        return MP_SUCCESS;
    ValueRange job{map, width};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunGrey16Bands(InvertBand, &tmpl, height, MP_MT_Grey16CappedBands(MP_MT_GetBandCount(), width, height));
    return MP_SUCCESS;
}

int MP_MT_BlurGrey16(unsigned short* map, int width, int height, float radius)
{
    if (!map)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    // Written as a negated comparison so that a NaN radius also leaves the map unchanged.
    if (!(radius >= 1.0f))
        return MP_SUCCESS;
    const int passes = radius <= 1.0f ? 1 : 2;
    // Panorama mode passes the radius on with its fraction, while the other path truncates it: 2.7
    // becomes kernel size 2 with two passes. Both blur in place, with map as source and
    // destination.
    if (MP_GetPanoramaMode() != 0) {
        auto record = std::make_unique<MP_Params>();
        record->p[0][0] = radius;
        record->p[1][0] = static_cast<float>(passes);
        return MP_BlurGrey16Params(width, height, map, map, 2, 2, record.get());
    }
    return MP_MT_BlurUnsignedShortBufferKernelSize(static_cast<int>(radius), passes, width, height, map, map, 2, 2);
}

int MP_MT_BlurGrey16WithBuffer(unsigned short* map, int width, int height, float radius, unsigned short* scratch)
{
    // The scratch buffer is required even when the radius is too small to blur or panorama mode
    // goes through MP_MT_BlurGrey16, which does not take it.
    if (!map || !scratch)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    if (!(radius >= 1.0f))
        return MP_SUCCESS;
    if (MP_GetPanoramaMode() != 0)
        return MP_MT_BlurGrey16(map, width, height, radius);
    const int passes = radius <= 1.0f ? 1 : 2;
    return MP_MT_BlurUnsignedShortBufferWithTemp(static_cast<int>(radius), passes, width, height, map, map, 2, 2,
                                                 scratch);
}
