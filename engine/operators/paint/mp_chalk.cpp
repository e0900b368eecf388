// Chalk drawing: strokes along the edges of a denoised copy, widened into
// cones (the chalk map is the pointwise maximum of all cones), textured by a
// chalk paper from the texture slots and filled with the bleached colour at
// full brightness, on paper of the "Farbton" colour mixed with the photograph.

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_held_slot.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Everything the band tasks share. The pointers are borrowed: the image blocks belong to
// SChalkBlocks and the texture to the held slot, so both must outlive the passes.
struct SChalkJob
{
    int width = 0, height = 0;
    const unsigned short* source = nullptr;  // the operator's source
    unsigned short* denoised = nullptr;      // A, later the composed result
    unsigned short* chroma = nullptr;        // Cb
    unsigned short* edges = nullptr;
    unsigned short* chalk = nullptr;
    int bleach = 0;        // m, 14 bits
    float exponent = 1.0f;  // pw
    float reach = 7.0f;     // R
    float texScale = 2.0f;  // B
    const unsigned char* texture = nullptr;
    int texW = 0, texH = 0;
    float blend = 0.0f;  // e
    float paper[3] = {0.0f, 0.0f, 0.0f};
};
// One instance for all runs, so it may be touched only while the operator lock is held.
SChalkJob s_chalkJob;

using SChalkSlot = MP_HeldRGB8Slot;

// Owns the run's blocks and frees them on every way out of the driver, also when only some of the
// allocations succeeded.
struct SChalkBlocks
{
    unsigned short* a = nullptr;
    unsigned short* chroma = nullptr;
    unsigned short* edges = nullptr;
    unsigned short* chalk = nullptr;
    MP_Params* denoise = nullptr;
    ~SChalkBlocks()
    {
        MP_Free(a);
        MP_Free(chroma);
        MP_Free(edges);
        MP_Free(chalk);
        MP_Free(denoise);
    }
};

inline const SChalkJob& ChalkJob(const TaskFuncParams& t)
{
    return *static_cast<const SChalkJob*>(t.job);
}

// Cb: the colour bleached toward white by m / 16384, at full brightness.
void ChalkChromaBand(TaskFuncParams t)
{
    const SChalkJob& job = ChalkJob(t);
    const std::size_t first = static_cast<std::size_t>(t.y0) * job.width;
    const std::size_t end = static_cast<std::size_t>(t.y1) * job.width;
    const int m = job.bleach;
    for (std::size_t i = first; i < end; ++i) {
        float f[3];
        for (int c = 0; c < 3; ++c) {
            // The product sum peaks at 65535 * 16384, which still fits an int. The + 1 keeps black
            // from becoming a zero vector, which has no direction and would make the division
            // below one by zero. With m = 8192 a black channel gives 32767 + 1 = 32768.
            const int v = ((m * 65535 + job.denoised[i * 3 + c] * (16384 - m)) >> 14) + 1;
            f[c] = static_cast<float>(v) * MP_INV65535;
        }
        MP_Normalize3(f);
        // Brings the largest channel to 65535 and keeps the ratios: 1000, 500, 250 becomes about
        // 65535, 32767, 16383. Rounding can pass the top, hence the limit below.
        const float k = 65535.0f / MP_MaxF(MP_MaxF(f[0], f[1]), f[2]);
        for (int c = 0; c < 3; ++c) {
            const float v = f[c] * k;
            job.chroma[i * 3 + c] = static_cast<unsigned short>(v < 65535.0f ? static_cast<int>(v) : 65535);
        }
    }
}

// g_afSharedLUT[i] = max(0, (i / 65535)^pw - 0.2) / 0.8 * 65535 over the task's indices.
void ChalkTableBand(TaskFuncParams t)
{
    const SChalkJob& job = ChalkJob(t);
    const int end = t.y1 < MP_CURVE_TABLE_SIZE ? t.y1 : MP_CURVE_TABLE_SIZE;
    // Powers up to 0.2 become 0, so faint edges draw nothing, and the rest is stretched back to
    // the full range. With pw = 1, entry 32768 gives (0.5 - 0.2) / 0.8, about 24576.
    for (int i = t.y0; i < end; ++i)
        g_afSharedLUT[i] =
            MP_MaxF(0.0f, std::pow(static_cast<float>(i) * MP_INV65535, job.exponent) - 0.2f) / 0.8f * 65535.0f;
}

// Edge value: the table at the mean absolute difference of the channel sums
// to the eight neighbours (clamped at the border), divided by 3.
void ChalkEdgeBand(TaskFuncParams t)
{
    const SChalkJob& job = ChalkJob(t);
    const int W = job.width, H = job.height;
    auto sum = [&](int x, int y) {
        const unsigned short* p = job.denoised + (static_cast<std::size_t>(y) * W + x) * 3;
        return p[0] + p[1] + p[2];
    };
    for (int y = t.y0; y < t.y1; ++y) {
        // At the border a clamped neighbour can be the pixel itself; it adds 0 while the divisor
        // stays 8, so border edges come out weaker.
        const int ya = y > 0 ? y - 1 : 0, yb = y + 1 < H ? y + 1 : H - 1;
        for (int x = 0; x < W; ++x) {
            const int xa = x > 0 ? x - 1 : 0, xb = x + 1 < W ? x + 1 : W - 1;
            const int c = sum(x, y);
            const int s = std::abs(c - sum(xa, ya)) + std::abs(c - sum(x, ya)) + std::abs(c - sum(xb, ya)) +
                          std::abs(c - sum(xa, y)) + std::abs(c - sum(xb, y)) + std::abs(c - sum(xa, yb)) +
                          std::abs(c - sum(x, yb)) + std::abs(c - sum(xb, yb));
            // The index cannot leave the table: each difference is at most 3 * 65535, so the mean
            // divided by 3 is at most 65535. A pixel with channel sum 3000 among black neighbours
            // gives 24000 >> 3 = 3000, then entry 1000.
            job.edges[static_cast<std::size_t>(y) * W + x] =
                static_cast<unsigned short>(static_cast<int>(g_afSharedLUT[(s >> 3) / 3]));
        }
    }
}

// Cones of the band's edge pixels; they reach into other bands, so every
// update is an atomic maximum.
void ChalkConeBand(TaskFuncParams t)
{
    const SChalkJob& job = ChalkJob(t);
    const int W = job.width, H = job.height;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < W; ++x) {
            const int v = job.edges[static_cast<std::size_t>(y) * W + x];
            if (v <= 0)
                continue;
            // Stronger edges draw wider cones: v = 32768 with a reach of 20 gives radius 10. With
            // a reach of 7, values up to 9362 truncate to radius 0 and leave no mark.
            const int r = static_cast<int>(static_cast<float>(v) * MP_INV65535 * job.reach);
            if (r <= 0)
                continue;
            const float rr = static_cast<float>(r * r);
            // Clips the square around the pixel to the image, so the row and cell addresses below
            // stay inside the map. At y = 2 with r = 5, dy starts at -2.
            const int dy0 = -r > -y ? -r : -y, dy1 = r < H - 1 - y ? r : H - 1 - y;
            const int dx0 = -r > -x ? -r : -x, dx1 = r < W - 1 - x ? r : W - 1 - x;
            for (int dy = dy0; dy <= dy1; ++dy) {
                unsigned short* row = job.chalk + static_cast<std::size_t>(y + dy) * W;
                for (int dx = dx0; dx <= dx1; ++dx) {
                    const int d2 = dx * dx + dy * dy;
                    if (d2 >= r * r)
                        continue;
                    // Height falls with the squared distance, from v at the centre towards 0 at
                    // the rim: v = 40000, r = 10 and an offset of 6 give about 25600.
                    const auto h = static_cast<unsigned short>(
                        static_cast<int>((1.0f - static_cast<float>(d2) / rr) * static_cast<float>(v)));
                    std::atomic_ref<unsigned short> cell(row[x + dx]);
                    unsigned short old = cell.load(std::memory_order_relaxed);
                    // A failed exchange reloads old, so the loop ends as soon as the cell holds h
                    // or more. Relaxed order is enough because only the cell's own value matters,
                    // and a maximum does not depend on which band comes first.
                    while (old < h && !cell.compare_exchange_weak(old, h, std::memory_order_relaxed)) {
                    }
                }
            }
        }
}

// chalk = ((t >> 2) chalk) >> 14 with t the paper texture, wrapped.
void ChalkTextureBand(TaskFuncParams t)
{
    const SChalkJob& job = ChalkJob(t);
    const int W = job.width;
    const float M = static_cast<float>(W > job.height ? W : job.height);
    const float sw = static_cast<float>(job.texW), sh = static_cast<float>(job.texH);
    // Both axes are divided by the longer image side, so the paper repeats texScale times along
    // that side and is not stretched by the image's proportions. Coordinates start below 0, which
    // is why the sampler has to wrap.
    const float stepX = sw * job.texScale / M;
    for (int y = t.y0; y < t.y1; ++y) {
        const float ty = (static_cast<float>(y) / M - 0.5f) * sh * job.texScale;
        float tx = -0.5f * sw * job.texScale;
        unsigned short* row = job.chalk + static_cast<std::size_t>(y) * W;
        for (int x = 0; x < W; ++x, tx += stepX) {
            const int tex = MP_BilinearGreen8WrapInt(tx, ty, job.texW, job.texH, job.texture);
            // The two shifts divide by 65536 in total while the product stays within an int; a
            // sample of 32768 halves the chalk.
            row[x] = static_cast<unsigned short>(((tex >> 2) * row[x]) >> 14);
        }
    }
}

// Paper (mixed with the photograph) where there is no chalk, Cb where it is full.
void ChalkComposeBand(TaskFuncParams t)
{
    const SChalkJob& job = ChalkJob(t);
    const std::size_t first = static_cast<std::size_t>(t.y0) * job.width;
    const std::size_t end = static_cast<std::size_t>(t.y1) * job.width;
    const float e = job.blend;
    for (std::size_t i = first; i < end; ++i) {
        const float C = static_cast<float>(job.chalk[i]) * MP_INV65535;
        for (int c = 0; c < 3; ++c) {
            const float base = static_cast<float>(job.source[i * 3 + c]) * e + job.paper[c] * 65535.0f * (1.0f - e);
            const float v = base * (1.0f - C) + static_cast<float>(job.chroma[i * 3 + c]) * C;
            // Overwriting the denoised copy is possible only because the chroma and edge passes
            // have finished with it. With e = 0.5, source 20000 and white paper the base is 42767,
            // which stays where C is 0.
            job.denoised[i * 3 + c] = static_cast<unsigned short>(v > 0.0f ? (v < 65535.0f ? static_cast<int>(v) : 65535) : 0);
        }
    }
}

// Runs one band pass over the image rows. Without progress an empty callback is handed over, so
// that only the cone pass reports.
void ChalkPasses(TaskFunc func, MP_Params* params, int height, bool progress)
{
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &s_chalkJob;
    if (progress)
        MP_MT_RunOperatorPasses(func, &tmpl, height);
    else
        MP_MT_RunOperatorPasses(func, &tmpl, height, [](float, void*) {}, nullptr);
}

}  // namespace

// Runs denoise, chroma, table, edges, cones, texture, stretch and compose in that order, each step
// reading what earlier ones left. A texture slot without usable data also returns MP_OUTOFMEMORY.
int MP_calcPixelChalkPaint(int width, int height, unsigned short* source, unsigned short* dest, int srcBpp, int dstBpp,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The 0.05 keeps a slider stored slightly below a third from truncating to the paper before
    // it; slider values 0..1 select slots 510..513.
    const int tau = static_cast<int>(MP_SliderValue(params, 0) * 3.0f + 0.05f);
    SChalkSlot texture(510 + tau);
    if (!texture.data())
        return MP_OUTOFMEMORY;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    SChalkBlocks b;
    b.a = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    b.chroma = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    b.edges = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    b.chalk = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    b.denoise = static_cast<MP_Params*>(MP_Alloc(sizeof(MP_Params)));
    if (!b.a || !b.chroma || !b.edges || !b.chalk || !b.denoise)
        return MP_OUTOFMEMORY;

    // Denoised copy: "Schärfe" at the maximum, flat mask curve, normal
    // method at full opacity, no shapes. Its result code is not examined.
    MP_Params& d = *b.denoise;
    // Works on a copy, because the rows overwritten here are read again below as this operator's
    // own sliders.
    std::memcpy(&d, params, sizeof(MP_Params));
    d.p[0][0] = 1.0f;
    static const float kFlatCurve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::memcpy(d.p[1], kFlatCurve, sizeof kFlatCurve);
    d.p[2][0] = 0.0f;
    d.p[2][1] = 100.0f;
    std::memset(d.p[3], 0, sizeof d.p[3]);
    MP_calcPixelDeNoiseMinMax(width, height, source, b.a, srcBpp, dstBpp, &d);
    // Since the result code is ignored, this check is what stops a half-finished copy from being
    // drawn on.
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;

    const float fine = MP_SliderValue(params, 2);
    SChalkJob& job = s_chalkJob;
    job = SChalkJob{};
    job.width = width;
    job.height = height;
    job.source = source;
    job.denoised = b.a;
    job.chroma = b.chroma;
    job.edges = b.edges;
    job.chalk = b.chalk;
    job.bleach = static_cast<int>(MP_SliderValue(params, 3) * 16384.0f);
    // Slider 0 gives exponent 0.9 and slider 1 gives 0.25. A smaller exponent lifts weak edges
    // over the table's 0.2 cut, so more strokes appear.
    job.exponent = (1.0f - std::sqrt(MP_SliderValue(params, 1))) * 0.65f + 0.25f;
    // The reach follows the image size: 4000 pixels on the longer side give 80, halved to 40 at
    // the finest setting. Up to 350 pixels the floor of 7 applies before that factor.
    job.reach = MP_MaxF(7.0f, MP_MaxF(static_cast<float>(width), static_cast<float>(height)) * 0.02f) *
                ((1.0f - fine) * 0.5f + 0.5f);
    job.texScale = (fine * 20.0f + 2.0f) * (tau == 1 || tau == 2 ? 0.4f : 1.0f);
    job.texture = texture.data();
    job.texW = texture.width();
    job.texH = texture.height();
    job.blend = MP_SliderValue(params, 4);
    for (int c = 0; c < 3; ++c)
        job.paper[c] = MP_SliderValue(params, 5, 2 + c);

    ChalkPasses(ChalkChromaBand, params, height, false);
    {
        // The table in `threads` parts of 0..65536.
        TaskFuncParams tmpl{};
        // Here y0 and y1 are table indices, not image rows. The fill comes after the denoise step,
        // since another operator may overwrite the shared table.
        tmpl.params = params;
        tmpl.job = &s_chalkJob;
        MP_MT_RunBands(ChalkTableBand, &tmpl, MP_CURVE_TABLE_SIZE, MP_GetThreadCount());
    }
    ChalkPasses(ChalkEdgeBand, params, height, false);
    // The cones only ever raise a cell, so the map must start at 0.
    std::memset(b.chalk, 0, pixels * 2);
    ChalkPasses(ChalkConeBand, params, height, true);
    ChalkPasses(ChalkTextureBand, params, height, false);

    unsigned short vmax = 0;
    for (std::uint64_t i = 0; i < pixels; ++i)
        vmax = b.chalk[i] > vmax ? b.chalk[i] : vmax;
    float f = static_cast<float>(vmax) * MP_INV65535;
    if (!(f > 0.0f))
        f = 0.001f;
    const float inv = 1.0f / f;
    for (std::uint64_t i = 0; i < pixels; ++i) {
        const float v = static_cast<float>(b.chalk[i]) * inv;
        b.chalk[i] = static_cast<unsigned short>(v < 65535.0f ? static_cast<int>(v) : 65535);
    }
    ChalkPasses(ChalkComposeBand, params, height, false);
    // The job outlives this call, so its borrowed pointers are dropped before the blocks and the
    // slot are released.
    job = SChalkJob{};
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;

    // Set up only now, because the denoise step is an operator too and may have used the shared
    // g_OperatorJob for itself.
    MP_FrameBeginJob(width, height, source, dest, params, 6, 7);
    SOperatorJob& out = g_OperatorJob;
    out.effect = b.a;
    if (MP_OperatorNeedsComposition(out, params)) {
        TaskFuncParams tmpl{};
        tmpl.params = params;
        tmpl.job = &g_OperatorJob;
        MP_MT_RunOperatorPasses(MP_BlendEffectImageBandGeo7, &tmpl, height, [](float, void*) {}, nullptr);
    } else {
        MP_FrameCopyScratch(b.a, dest, width, height);
    }
    return MP_FrameAbortCode();
}
