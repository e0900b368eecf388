/*
 * Rates the pixels of one RGB48 image and writes the ratings as an encoded 16-bit map. Apart from
 * the constant and blur members, each works in two stages: a curve is evaluated once for the 65536
 * possible indices, then the pixels are turned into indices and looked up. Both stages receive the
 * same SFusionWeightJob through the task's job pointer; bands only read the block and write their
 * own range of a table or of dst. The table stage has to be complete before the weight stage
 * starts. The radius, spatial kernel and luminance helpers are exported for other weight members,
 * while the box blur runs without tasks.
 */
#include "engine/fusion/mp_fusion_weights.h"

#include "engine/fusion/mp_fusion_internal.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

// Stored row by row in ky, with (0, 0) at element 500 * 1001 + 500 = 501000, so negative offsets
// need no special case.
float g_afSpatialKernel[MP_SPATIAL_KERNEL_SIDE * MP_SPATIAL_KERNEL_SIDE];

namespace {

// One entry per 16-bit value, so a raw channel value can index a table without a range check.
constexpr int kTableSize = 65536;
constexpr float kInv65535 = 1.0f / 65535.0f;

// Table stage: one band per engine thread over the 65536 indices.
void RunTableStage(TaskFunc fn, const TaskFuncParams* tmpl)
{
    // In this stage y0 and y1 of a band are table indices, not image rows.
    MP_MT_RunBands(fn, tmpl, kTableSize, MP_GetThreadCount());
}

// Turns slider rows into the curve constants that the table bands read, so it must run before the
// table stage.
void FillJobSliders(SFusionWeightJob* job, const MP_Params* p)
{
    // With p[2][0] = 0.5 omega is 1 and leaves the curve unscaled; 1.0 gives 8, so much of a curve
    // is then cut off at full weight by the encoder.
    job->delta = p->p[3][0];
    const float w2 = 2.0f * p->p[2][0];
    job->omega = w2 * w2 * w2;
    // Maps p[1][0] from 0..1 to an exponent from 1.991 down to 0.001. The added 0.001 keeps the
    // exponent above 0 at the top of the range.
    job->bp = (1.0f - p->p[1][0]) * 1.99f + 0.001f;
    job->gamma = p->p[5][0];
}

// ---- MP_calcPixelHDRaverage ----------------------------------------------------------

void AverageFillBand(TaskFuncParams t)
{
    // The band covers whole rows, so the map is addressed as one run of (y1 - y0) * width entries.
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const size_t w = size_t(job->width);
    unsigned short* d = job->dst + size_t(t.y0) * w;
    const size_t n = size_t(t.y1 - t.y0) * w;
    const unsigned short a = job->averageWeight;
    for (size_t i = 0; i < n; ++i)
        d[i] = a;
}

// ---- Encoded lookup tables -----------------------------------------------------------

void TableEntropyBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        const float c = MP_Pow(x, job->gamma);
        // Product of closeness to the target delta and distance from white. With c = 0.5, delta =
        // 0.5, gamma = 1 and omega = 1 it is 1 * 0.5 = 0.5, stored as 32768; at c = 1 it is 0,
        // stored as 1.
        const float v = (1.0f - MP_Abs(job->delta - c)) * MP_Abs(1.0f - c) * job->gamma * job->omega;
        job->table16[i] = MP_EncodeFusionWeight(v);
    }
}

void TableMaxEntropyBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i) {
        // The offset keeps the argument above 0 at i = 0, where the logarithm below would have no
        // finite value; at i = 65535 the argument is 0.999.
        const float c = MP_Pow((0.999f * float(i) + 0.001f) / 65535.0f, job->gamma);
        // Entropy term -c * log2(c): 0.5 at c = 0.5 and also at c = 0.25, with its peak of about
        // 0.53 at c = 1/e, so both very dark and very bright values rate low.
        const float h = -c * MP_Log2(c);
        const float v = (1.0f - MP_Abs(job->delta - h)) * h * job->omega;
        job->table16[i] = MP_EncodeFusionWeight(v);
    }
}

void TableAbsDistBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    // For delta in 0..1 m lies in 1..1.5, so it is never below x and the division by m cannot hit
    // 0.
    const float m = job->delta * 0.5f + 1.0f;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        // With delta = 0.5, m is 1.25; x = 0.5 then gives 1 * omega * (0.75 * gamma / 1.25) = 0.6
        // * gamma * omega.
        const float v = (1.0f - MP_Abs(job->delta - x)) * job->omega * (MP_Abs(m - x) * job->gamma / m);
        job->table16[i] = MP_EncodeFusionWeight(v);
    }
}

void TableDistanceBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        const float c = MP_Pow(x, job->gamma);
        // Runs from 1 at c = 0 or 1 to 2 at c = 0.5, so its base-2 logarithm stays within 0..1: c
        // = 0.25 gives 1.5 and about 0.585. Mid-tones therefore rate highest before delta is
        // applied.
        const float tt = (1.0f - 2.0f * MP_Abs(0.5f - c)) + 1.0f;
        const float d = MP_Pow(MP_Log2(tt), job->bp);
        const float v = (1.0f - MP_Abs(job->delta - d)) * d * job->omega;
        job->table16[i] = MP_EncodeFusionWeight(v);
    }
}

// Fills the two factors of one weight, A for colour contrast and C for brightness. They stay
// floats because the product is formed per pixel, from two different indices, and encoded only
// then.
void TableRgrbgbBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        job->tableA[i] = MP_Pow(x, job->bp);
        job->tableC[i] = (1.0f - MP_Abs(job->delta - MP_Pow(x, job->gamma))) * job->omega;
    }
}

// ---- Weight stages -------------------------------------------------------------------

void LookupLuminanceBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const size_t w = size_t(job->width);
    const unsigned short* s = job->src + size_t(t.y0) * w * 3;
    unsigned short* d = job->dst + size_t(t.y0) * w;
    const size_t n = size_t(t.y1 - t.y0) * w;
    const unsigned short* table = job->table16;
    // The mask keeps the index inside the table even if the luminance weights add up to more than
    // 1.
    for (size_t i = 0; i < n; ++i, s += 3)
        d[i] = table[MP_FusionLuminanceIndex(s, job->wr, job->wg, job->wb) & 65535u];
}

void LookupMaxChannelBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const size_t w = size_t(job->width);
    const unsigned short* s = job->src + size_t(t.y0) * w * 3;
    unsigned short* d = job->dst + size_t(t.y0) * w;
    const size_t n = size_t(t.y1 - t.y0) * w;
    const unsigned short* table = job->table16;
    for (size_t i = 0; i < n; ++i, s += 3) {
        // Picks the brightest channel, so (10000, 60000, 5000) reads entry 60000. No mask is
        // needed, as an unsigned short cannot exceed the table.
        unsigned short m = s[0] > s[1] ? s[0] : s[1];
        if (s[2] > m)
            m = s[2];
        d[i] = table[m];
    }
}

void RgrbgbWeightBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const size_t w = size_t(job->width);
    const unsigned short* s = job->src + size_t(t.y0) * w * 3;
    unsigned short* d = job->dst + size_t(t.y0) * w;
    const size_t n = size_t(t.y1 - t.y0) * w;
    const unsigned wr = job->wr, wg = job->wg, wb = job->wb;
    for (size_t i = 0; i < n; ++i, s += 3) {
        const int r = s[0], g = s[1], b = s[2];
        // Each channel difference is scaled by the weight of the channel outside the pair, so a
        // grey pixel gives k1 = 0. For (40000, 8000, 8000) with weights 4096, 8192, 4096, k1 is
        // 32000 * 12288 >> 14 = 24000 and k2 is 16000.
        const unsigned k1 = (unsigned(std::abs(r - g)) * wb + unsigned(std::abs(r - b)) * wg +
                             unsigned(std::abs(g - b)) * wr) >> 14;
        const unsigned k2 = (unsigned(r) * wr + unsigned(g) * wg + unsigned(b) * wb) >> 14;
        const float v = job->tableA[k1 & 65535u] * job->tableC[k2 & 65535u];
        d[i] = MP_EncodeFusionWeight(v);
    }
}

// Shared body of the table members: tables in the calling thread's scratch,
// table stage, then the weight stage. floatTables: two float tables (A, C),
// else one encoded 16-bit table.
// The table stage fills `tables` (the float tables A and C) when given, else
// an encoded table at the start of the scratch block.
int RunTableMember(int width, int height, const unsigned short* src, unsigned short* dst,
                   MP_Params* params, float* tables, int lumScale, TaskFunc tableFn,
                   TaskFunc weightFn)
{
    // Arguments are checked before the scratch block is requested, and dst is first written in the
    // weight stage, so both error returns leave the map as it was.
    const int rc = mpfusion::CheckMemberArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS)
        return rc;
    // The block lives on this stack frame and the bands hold a pointer to it, so both stages must
    // have finished before the function returns.
    SFusionWeightJob job;
    std::memset(&job, 0, sizeof(job));
    if (tables) {
        job.tableA = tables;
        // The caller's array must hold 2 * 65536 floats: A in the first half, C in the second.
        job.tableC = tables + kTableSize;
    } else {
        job.table16 = MP_GetBuffer(uint64_t(kTableSize) * sizeof(unsigned short));
        if (!job.table16)
            return MP_OUTOFMEMORY;
    }
    job.width = width;
    job.height = height;
    job.src = src;
    job.dst = dst;
    FillJobSliders(&job, params);
    MP_GetFusionLuminanceWeights(params, lumScale, &job.wr, &job.wg, &job.wb);
    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&job, params);
    // Order matters: the weight bands read table entries from the whole index range, not just from
    // the part their own thread filled.
    RunTableStage(tableFn, &tmpl);
    mpfusion::RunWeightPasses(weightFn, &tmpl, height);
    return MP_SUCCESS;
}

// The five members with one encoded table, read at L (s = 16383) or max(R, G, B).
int RunLookupMember(int width, int height, const unsigned short* src, unsigned short* dst,
                    MP_Params* params, TaskFunc tableFn, bool maxChannel)
{
    // Scale 16383 keeps the index below the table end: weights adding up to 1 give at most 65535 *
    // 16383 >> 14 = 65531 for white. The max-channel variant ignores these weights.
    return RunTableMember(width, height, src, dst, params, nullptr, 16383, tableFn,
                          maxChannel ? LookupMaxChannelBand : LookupLuminanceBand);
}

// ---- Linear box blur -----------------------------------------------------------------

inline int WrapIndex(int i, int n)
{
    // The remainder of a negative number is negative or 0 in C++, hence the correction: i = -1
    // with n = 10 gives -1, then 9.
    i %= n;
    return i < 0 ? i + n : i;
}

// Repeats the border sample for positions outside 0..n-1; n must be at least 1.
inline int ClampIndex(int i, int n)
{
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

} // namespace

// ---- Shared helpers ------------------------------------------------------------------

void MP_GetFusionLuminanceWeights(const MP_Params* params, int scale, unsigned* wr, unsigned* wg,
                                  unsigned* wb)
{
    // Without params the three weights come out as 0. Each output pointer may be null and is then
    // skipped.
    float r = 0.0f, g = 0.0f, b = 0.0f;
    if (params) {
        r = params->lumr;
        g = params->lumg;
        b = params->lumb;
    }
    const float s = float(scale);
    // Negative weights would wrap the unsigned products.
    if (wr)
        *wr = r > 0.0f ? unsigned(r * s) : 0u;
    if (wg)
        *wg = g > 0.0f ? unsigned(g * s) : 0u;
    if (wb)
        *wb = b > 0.0f ? unsigned(b * s) : 0u;
}

// Scales the radius slider to pixels: 0.5 at unit scaling gives 25. Null params give 0.
int MP_CalcFusionBaseRadius(const MP_Params* params)
{
    if (!params)
        return 0;
    const float r = params->p[0][0] * 50.0f * params->previewscalingfactor *
                    params->unit_kernel_multiplier;
    // Written as a negated comparison so that NaN also ends here, before the conversion to int.
    if (!(r > 0.0f))
        return 0;
    // The limit is tested on the float, because converting a value too large for int would be
    // undefined.
    if (r >= float(MP_MAX_KERNEL_HEIGHT))
        return MP_MAX_KERNEL_HEIGHT;
    return int(r);
}

// Rounds the radius down to a multiple of the sampling step, so that steps starting at -r land on
// the centre and on +r. A base radius of 25 with step 4 gives 24; a base radius of 3 gives 0 and
// is raised to 1.
int MP_CalcFusionKernelRadius(const MP_Params* params, int* step)
{
    const int r0 = MP_CalcFusionBaseRadius(params);
    int ls = params ? MP_calcLoopstep(params->loopstep, r0, params) : 1;
    // Also protects the remainder below from a division by zero.
    if (ls < 1)
        ls = 1;
    int r = r0 - (r0 % ls);
    if (r < 1)
        r = 1;
    if (step)
        *step = ls;
    return r;
}

// Writes only the square of side 2r + 1 around the centre; entries further out keep what an
// earlier call left, so readers must stay within the returned radius.
int MP_FillSpatialKernel(int radius)
{
    const int r = MP_Clamp(radius, 1, MP_MAX_KERNEL_HEIGHT);
    const float r2 = float(r) * float(r);
    for (int ky = -r; ky <= r; ++ky) {
        for (int kx = -r; kx <= r; ++kx) {
            // The squared distance is quantised to 16-bit steps. For r = 2 the neighbour (1, 0)
            // gives 16383 and a weight of about 0.779. At distance r and beyond, corners included,
            // the cap holds the weight at exp(-1), about 0.368.
            const float d = float(kx * kx + ky * ky) * 65535.0f / r2;
            const int i = d >= 65535.0f ? 65535 : int(d);
            MP_SpatialKernelAt(kx, ky) = std::exp(-float(i) * kInv65535);
        }
    }
    return r;
}

// ---- Point members -----------------------------------------------------------------------

int MP_calcPixelHDRaverage(int width, int height, unsigned short* src, unsigned short* dst, int,
                           int, MP_Params* params)
{
    // The image is not read: only the destination must be there.
    const int rc = mpfusion::CheckMemberArgs(width, height, dst, dst, params);
    // dst stands in for the source in this check, so a null src is accepted.
    if (rc != MP_SUCCESS)
        return rc;
    (void)src;
    SFusionWeightJob job;
    std::memset(&job, 0, sizeof(job));
    job.width = width;
    job.height = height;
    job.dst = dst;
    // Encoded once for the whole image; p[2][0] is used directly here, without the cubing applied
    // for omega, so 0.5 stores 32768.
    job.averageWeight = MP_EncodeFusionWeight(params->p[2][0]);
    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&job, params);
    mpfusion::RunWeightPasses(AverageFillBand, &tmpl, height);
    return MP_SUCCESS;
}

int MP_calcPixelFastHDRentropy(int width, int height, unsigned short* src, unsigned short* dst, int,
                               int, MP_Params* params)
{
    return RunLookupMember(width, height, src, dst, params, TableEntropyBand, false);
}

int MP_calcPixelFastHDRmaxentropy(int width, int height, unsigned short* src, unsigned short* dst,
                                  int, int, MP_Params* params)
{
    return RunLookupMember(width, height, src, dst, params, TableMaxEntropyBand, true);
}

int MP_calcPixelFastHDRabsdist(int width, int height, unsigned short* src, unsigned short* dst, int,
                               int, MP_Params* params)
{
    return RunLookupMember(width, height, src, dst, params, TableAbsDistBand, false);
}

// Uses the same curve as MP_calcPixelFastHDRabsdist but reads it at the brightest channel, so one
// nearly clipped channel decides the weight even when the luminance is moderate.
int MP_calcPixelFastHDRrgbabsdist(int width, int height, unsigned short* src, unsigned short* dst,
                                  int, int, MP_Params* params)
{
    return RunLookupMember(width, height, src, dst, params, TableAbsDistBand, true);
}

int MP_calcPixelFastHDRdistance(int width, int height, unsigned short* src, unsigned short* dst, int,
                                int, MP_Params* params)
{
    return RunLookupMember(width, height, src, dst, params, TableDistanceBand, false);
}

int MP_calcPixelFastHDRrgrbgb(int width, int height, unsigned short* src, unsigned short* dst, int,
                              int, MP_Params* params)
{
    // Its tables live in static storage, so it never fails for memory; one
    // call at a time fills and reads them.
    static float tables[2 * kTableSize];
    // Held through both stages, since a second call refilling the tables would change them under
    // the running weight bands.
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    return RunTableMember(width, height, src, dst, params, tables, 16384, TableRgrbgbBand,
                          RgrbgbWeightBand);
}

// ---- Linear box blur of a map ----------------------------------------------------------

namespace {

// Window mean rounded to nearest in 64 bits, so that small weights never become 0.
inline unsigned short BoxMean(uint32_t sum, uint32_t t)
{
    // t is a truncated 16.16 reciprocal of the window size. Ten samples of 1000 with t = 6553 give
    // 65562768 >> 16 = 1000. As 2r * t never exceeds 65536, the result fits 16 bits.
    return static_cast<unsigned short>((uint64_t(sum) * t + 32768u) >> 16);
}

} // namespace

int MP_calcPixelHDRlinBlurHorVer(int width, int height, unsigned short* src, unsigned short* dst,
                                 int, int bytesPerPixel, MP_Params* params)
{
    const int rc = mpfusion::CheckMemberArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS)
        return rc;
    const size_t pixels = size_t(width) * size_t(height);
    // At least two bytes per pixel, because tmp holds one unsigned short for each.
    const size_t tmpBytes = size_t(bytesPerPixel > 2 ? bytesPerPixel : 2) * pixels;
    unsigned short* tmp = static_cast<unsigned short*>(std::malloc(tmpBytes));
    uint32_t* cols = static_cast<uint32_t*>(std::malloc(size_t(width) * sizeof(uint32_t)));
    if (!tmp || !cols) {
        // One of the two allocations may have succeeded; free accepts null for the other.
        std::free(tmp);
        std::free(cols);
        return MP_OUTOFMEMORY;
    }
    const float passesF = params->p[1][0];
    // Comparing first keeps a pass count of 0 or NaN out of the division below. With p[0][0] = 20
    // and p[1][0] = 3 there are 3 passes of radius 6.
    const int passes = passesF >= 1.0f ? int(passesF) : 0;
    int r = passes > 0 ? int(params->p[0][0] / passesF) : 0;
    if (passes <= 0 || r <= 0) {
        std::free(tmp);
        std::free(cols);
        return MP_SUCCESS;
    }
    const bool wrap = MP_GetPanoramaMode() != 0;
    const int W = width, H = height;
    for (int pass = 0; pass < passes; ++pass) {
        if (r >= W)
            r = W - 1;
        if (r <= 0)
            break;
        const uint32_t t = 65536u / uint32_t(2 * r);
        // Rows: window x - r + 1 .. x + r, wrapped or edge-clamped.
        for (int y = 0; y < H; ++y) {
            const unsigned short* s = src + size_t(y) * W;
            unsigned short* o = tmp + size_t(y) * W;
            uint32_t sum = 0;
            if (wrap) {
                // Primes the sum with the 2r samples of the window for x = -1. Each step then adds
                // the entering sample and subtracts the leaving one, so the cost per pixel does
                // not depend on r.
                for (int k = -r; k < r; ++k)
                    sum += s[WrapIndex(k, W)];
                for (int x = 0; x < W; ++x) {
                    sum += s[WrapIndex(x + r, W)];
                    sum -= s[WrapIndex(x - r, W)];
                    o[x] = BoxMean(sum, t);
                }
            } else {
                for (int k = -r; k < r; ++k)
                    sum += s[ClampIndex(k, W)];
                for (int x = 0; x < W; ++x) {
                    sum += s[ClampIndex(x + r, W)];
                    sum -= s[ClampIndex(x - r, W)];
                    o[x] = BoxMean(sum, t);
                }
            }
        }
        // Columns: rows y - r + 1 .. y + r, edge rows repeated.
        for (int x = 0; x < W; ++x)
            cols[x] = uint32_t(r) * tmp[x];
        // Together with the r copies of row 0 above, which stand for rows -r..-1, this primes each
        // column with the window for y = -1. Rows past the bottom repeat the last one, so r may
        // exceed the height.
        for (int k = 0; k < r; ++k) {
            const unsigned short* row = tmp + size_t(ClampIndex(k, H)) * W;
            for (int x = 0; x < W; ++x)
                cols[x] += row[x];
        }
        // Needs the complete row stage in tmp, as it looks up to r rows ahead. Keeping one running
        // sum per column lets it walk the map row by row instead of down each column.
        for (int y = 0; y < H; ++y) {
            const unsigned short* add = tmp + size_t(ClampIndex(y + r, H)) * W;
            const unsigned short* sub = tmp + size_t(ClampIndex(y - r, H)) * W;
            unsigned short* o = dst + size_t(y) * W;
            for (int x = 0; x < W; ++x) {
                cols[x] += add[x];
                cols[x] -= sub[x];
                o[x] = BoxMean(cols[x], t);
            }
        }
    }
    std::free(tmp);
    std::free(cols);
    return MP_SUCCESS;
}
