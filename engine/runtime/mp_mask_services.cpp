#include "engine/runtime/mp_mask_services.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/operators/mp_params.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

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
                const int64_t v =
                    (int64_t(m[3 * x]) * s[3 * x] + int64_t(m[3 * x + 1]) * s[3 * x + 1] +
                     int64_t(m[3 * x + 2]) * s[3 * x + 2]) >> 15;
                d[x] = static_cast<unsigned short>(v > 65535 ? 65535 : v);
            }
        } else {
            for (size_t x = 0; x < w; ++x) {
                const int64_t v = (int64_t(job->lr) * s[3 * x] + int64_t(job->lg) * s[3 * x + 1] +
                                   int64_t(job->lb) * s[3 * x + 2]) >> 14;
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
    float gain;
};

void DetailBand(TaskFuncParams t)
{
    const DetailJob* job = static_cast<const DetailJob*>(t.job);
    const int w = job->width, h = job->height;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rows[3];
        for (int k = 0; k < 3; ++k) {
            int yy = y + k - 1;
            yy = yy < 0 ? 0 : (yy >= h ? h - 1 : yy);
            rows[k] = job->src + size_t(yy) * w;
        }
        unsigned short* d = job->dst + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const int xs[3] = {x > 0 ? x - 1 : 0, x, x + 1 < w ? x + 1 : w - 1};
            float sum = 0.0f, sq = 0.0f;
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) {
                    const float v = rows[k][xs[j]];
                    sum += v;
                    sq += v * v;
                }
            const float mean = sum / 9.0f;
            float var = sq / 9.0f - mean * mean;
            if (var < 0.0f)
                var = 0.0f;
            const float v = std::sqrt(var) * job->gain;
            d[x] = static_cast<unsigned short>(v > 65535.0f ? 65535.0f : v);
        }
    }
}

struct MinMaxJob
{
    unsigned short* map;
    int width;
    int lo, hi;       // stretch: map = (v - lo) * 65535 / (hi - lo)
    int mins[MP_MAX_THREADS * 4];
    int maxs[MP_MAX_THREADS * 4];
};

void MinMaxBand(TaskFuncParams t)
{
    MinMaxJob* job = static_cast<MinMaxJob*>(t.job);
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
    const int range = job->hi - job->lo;
    for (; p < e; ++p)
        *p = range <= 0 ? 65535 : static_cast<unsigned short>(int64_t(*p - job->lo) * 65535 / range);
}

struct BoxJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width, height;
    int r;
    int wrap;
};

// Horizontal box of 2r + 1 samples; rows wrap or clamp.
void BoxRows(TaskFuncParams t)
{
    const BoxJob* job = static_cast<const BoxJob*>(t.job);
    const int w = job->width, r = job->r;
    const int n = 2 * r + 1;
    auto at = [&](const unsigned short* row, int x) -> int {
        if (job->wrap) {
            x %= w;
            if (x < 0)
                x += w;
        } else {
            x = x < 0 ? 0 : (x >= w ? w - 1 : x);
        }
        return row[x];
    };
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* s = job->src + size_t(y) * w;
        unsigned short* d = job->dst + size_t(y) * w;
        int64_t sum = 0;
        for (int k = -r; k <= r; ++k)
            sum += at(s, k);
        for (int x = 0; x < w; ++x) {
            d[x] = static_cast<unsigned short>(sum / n);
            sum += at(s, x + r + 1) - at(s, x - r);
        }
    }
}

// Vertical box of 2r + 1 samples over the task's columns; edges clamp.
void BoxCols(TaskFuncParams t)
{
    const BoxJob* job = static_cast<const BoxJob*>(t.job);
    const int w = job->width, h = job->height, r = job->r;
    const int n = 2 * r + 1;
    for (int x = t.x0; x < t.x1; ++x) {
        auto at = [&](int y) -> int {
            y = y < 0 ? 0 : (y >= h ? h - 1 : y);
            return job->src[size_t(y) * w + x];
        };
        int64_t sum = 0;
        for (int k = -r; k <= r; ++k)
            sum += at(k);
        for (int y = 0; y < h; ++y) {
            job->dst[size_t(y) * w + x] = static_cast<unsigned short>(sum / n);
            sum += at(y + r + 1) - at(y - r);
        }
    }
}

}  // namespace

int MP_MT_CalcGrey16Luminance(const unsigned short* source, const unsigned short* weights, unsigned short* destination,
                              int width, int height, const MP_Params* params)
{
    if (!source || !destination || !params)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    LumJob job{source, MP_GetLuminancePerPixelFlags() > 0 ? weights : nullptr, destination, width,
               static_cast<int>(params->lumr * 16384.0f), static_cast<int>(params->lumg * 16384.0f),
               static_cast<int>(params->lumb * 16384.0f)};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(LumBand, &tmpl, height);
    return MP_SUCCESS;
}

int MP_MT_CalcGrey16DetailMap(float sensitivity, float, int, int, int bands, int width, int height,
                              const unsigned short* source, unsigned short* destination, const MP_Params*)
{
    if (!source || !destination)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    DetailJob job{source, destination, width, height, sensitivity * 4.0f};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(DetailBand, &tmpl, height, bands);
    return MP_SUCCESS;
}

namespace {
unsigned short g_DetailRangeTable[65536];
}

int MP_MT_CalcGrey16DetailMapRange(float sensitivity, float lumWeight, int sign, int unused, int bands, int width,
                                   int height, const unsigned short* source, unsigned short* destination,
                                   const MP_Params* params)
{
    const int r = MP_MT_CalcGrey16DetailMap(sensitivity, lumWeight, sign, unused, bands, width, height, source,
                                            destination, params);
    if (r != MP_SUCCESS)
        return r;
    MinMaxJob job{};
    job.map = destination;
    job.width = width;
    const int stripes = MP_MT_GetBandCount() < 64 ? MP_MT_GetBandCount() : 64;
    for (int i = 0; i < stripes; ++i) {
        job.mins[i] = INT_MAX;
        job.maxs[i] = INT_MIN;
    }
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(MinMaxBand, &tmpl, height, stripes);
    int lo = INT_MAX, hi = INT_MIN;
    for (int i = 0; i < stripes; ++i) {
        lo = job.mins[i] < lo ? job.mins[i] : lo;
        hi = job.maxs[i] > hi ? job.maxs[i] : hi;
    }
    for (int i = 0; i < 65536; ++i) {
        int v = 65535;
        if (hi > lo) {
            v = int(int64_t(i - lo) * 16383 / (hi - lo)) * 4;
            v = v < 0 ? 0 : (v > 65535 ? 65535 : v);
        }
        g_DetailRangeTable[i] = static_cast<unsigned short>(v);
    }
    return MP_SUCCESS;
}

const unsigned short* MP_MT_GetDetailRangeTable()
{
    return g_DetailRangeTable;
}

int MP_MT_NormalizeGrey16(unsigned short* map, int width, int height, const MP_Params*)
{
    if (!map)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    MinMaxJob job{};
    job.map = map;
    job.width = width;
    int bands = MP_MT_GetBandCount();
    if (bands > MP_MAX_THREADS * 4)
        bands = MP_MAX_THREADS * 4;
    for (int i = 0; i < bands; ++i) {
        job.mins[i] = INT_MAX;
        job.maxs[i] = INT_MIN;
    }
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(MinMaxBand, &tmpl, height, bands);
    job.lo = INT_MAX;
    job.hi = INT_MIN;
    for (int i = 0; i < bands; ++i) {
        job.lo = job.mins[i] < job.lo ? job.mins[i] : job.lo;
        job.hi = job.maxs[i] > job.hi ? job.maxs[i] : job.hi;
    }
    MP_MT_RunBands(StretchBand, &tmpl, height, bands);
    return MP_SUCCESS;
}

int MP_MT_BlurGrey16WithBuffer(unsigned short* map, int width, int height, float radius, unsigned short* scratch)
{
    if (!map || !scratch)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    if (!(radius >= 1.0f))
        return MP_SUCCESS;
    const int passes = radius <= 1.0f ? 1 : 2;
    int r = static_cast<int>(radius / static_cast<float>(passes));
    if (r < 1)
        r = 1;
    BoxJob rows{map, scratch, width, height, r, MP_GetPanoramaMode()};
    BoxJob cols{scratch, map, width, height, r, 0};
    TaskFuncParams tr{};
    tr.job = &rows;
    TaskFuncParams tc{};
    tc.job = &cols;
    for (int p = 0; p < passes; ++p) {
        MP_MT_RunBands(BoxRows, &tr, height);
        MP_MT_RunColumnBands(BoxCols, &tc, width);
    }
    return MP_SUCCESS;
}
