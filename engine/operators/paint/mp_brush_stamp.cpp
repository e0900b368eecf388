// Brush-texture stampers: layer after layer of square brush prints on a
// jittered grid, each filled with the mean source colour under the brush.
// "Pinselstriche" paints a copy of the photograph with prints shrinking from
// the full size to a fifth (and may finish with the wax relief);
// "Pinselstriche (Aquarell)" paints a white sheet and lets every layer print
// only where the local detail falls into that layer's band.
//
// The jitter table is drawn in the calling thread before each layer; each
// band task walks every print and paints the rows of its band, computing the
// means itself, so the result does not depend on the thread count.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kStampJitter = 65536;

// What the stamp tasks read; filled by the driver before each layer.
struct SStampJob
{
    int width = 0, height = 0;
    int s = 1;          // print half-size (the print spans 2s)
    int step = 2;       // grid step
    int opacity = 0;    // J, 14 bits
    int slotW = 0, slotH = 0;
    const unsigned short* brush = nullptr;  // three 16-bit components per texel
    const unsigned short* source = nullptr;
    unsigned short* canvas = nullptr;
    const int* jitter = nullptr;
    const unsigned short* detail = nullptr;  // watercolour only
    int lo = 0, hi = 0;                       // the layer's detail band
};
SStampJob s_stampJob;

// Holds a brush slot for the run; empty unless it holds 16-bit RGB texels.
class SStampSlot
{
public:
    explicit SStampSlot(int slot)
    {
        if (!MP_HoldImageSlot(slot, &m_view))
            return;
        m_slot = slot;
        if (m_view.data && m_view.width > 0 && m_view.height > 0 && m_view.bytesPerPixel == 6)
            m_data = static_cast<const unsigned short*>(m_view.data);
    }
    ~SStampSlot()
    {
        if (m_slot >= 0)
            MP_ReleaseImageSlot(m_slot);
    }
    SStampSlot(const SStampSlot&) = delete;
    SStampSlot& operator=(const SStampSlot&) = delete;
    const unsigned short* data() const { return m_data; }
    int width() const { return m_view.width; }
    int height() const { return m_view.height; }

private:
    MP_ImageSlotView m_view{};
    int m_slot = -1;
    const unsigned short* m_data = nullptr;
};

// Frees the run's blocks on leaving.
struct SStampBlocks
{
    unsigned short* canvas = nullptr;
    unsigned short* grey = nullptr;
    unsigned short* detail = nullptr;
    MP_Params* relief = nullptr;
    ~SStampBlocks()
    {
        MP_Free(canvas);
        MP_Free(grey);
        MP_Free(detail);
        MP_Free(relief);
    }
};

inline int StampClamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The fixed seed, then the slider's number of reseeding steps.
void StampRandomSequence(int steps)
{
    MP_SetRandomSeed(0x12345678);
    for (int i = 0; i < steps; ++i) {
        const int r1 = MP_Random();
        const int r2 = MP_Random();
        MP_SetRandomSeed(((r1 & 0x7FFF) << 16) + (r2 & 0x7FFF));
    }
}

// Print loop of one band [y0, y1): every print of the grid that reaches the
// band, its mean over the whole clipped print, painted on the band's rows.
template <bool Watercolour>
void StampBand(TaskFuncParams t)
{
    const SStampJob& job = *static_cast<const SStampJob*>(t.job);
    const int W = job.width, H = job.height, s = job.s, span = 2 * s;
    const int a = t.y0, b = t.y1;
    const float fx = static_cast<float>(job.slotW) / static_cast<float>(span);
    const float fy = static_cast<float>(job.slotH) / static_cast<float>(span);
    // Texel column of each print column, the same for every print.
    std::vector<int> texCol(static_cast<std::size_t>(span));
    for (int i = 0; i < span; ++i)
        texCol[static_cast<std::size_t>(i)] = StampClamp(static_cast<int>(static_cast<float>(i) * fx), 0, job.slotW - 1);
    std::vector<int> texRow(static_cast<std::size_t>(span));
    for (int i = 0; i < span; ++i)
        texRow[static_cast<std::size_t>(i)] = StampClamp(static_cast<int>(static_cast<float>(i) * fy), 0, job.slotH - 1);
    const int J = job.opacity;
    for (int gt = -s; gt < H + s; gt += job.step) {
        for (int gu = -s; gu < W + s; gu += job.step) {
            const int k = static_cast<int>(static_cast<float>(gu) * 0.1415926f * 17.0f +
                                           static_cast<float>(gt) * 0.71281826f * 31.0f) & 0xFFFF;
            const int top = gt + job.jitter[65535 - k] - s;
            const int left = gu + job.jitter[k] - s;
            const int r0 = top > 0 ? top : 0, r1 = top + span < H ? top + span : H;
            if (r1 < a || r0 > b)
                continue;
            const int c0 = left > 0 ? left : 0, c1 = left + span < W ? left + span : W;
            if (r0 >= r1 || c0 >= c1)
                continue;
            if constexpr (Watercolour) {
                const int v = job.detail[static_cast<std::size_t>(StampClamp(gt, 0, H - 1)) * W +
                                         StampClamp(gu, 0, W - 1)];
                if (v < job.lo || v >= job.hi)
                    continue;
            }
            // Mean of v >> 3 under the brush; 64-bit sums for wide prints.
            std::int64_t sum[3] = {0, 0, 0};
            std::int64_t count = 0;
            for (int y = r0; y < r1; ++y) {
                const unsigned short* tex = job.brush + static_cast<std::size_t>(texRow[y - top]) * job.slotW * 3 + 1;
                const unsigned short* src = job.source + (static_cast<std::size_t>(y) * W) * 3;
                for (int x = c0; x < c1; ++x) {
                    if ((tex[static_cast<std::size_t>(texCol[x - left]) * 3] & 0xFF00) < 0x0400)
                        continue;
                    const unsigned short* px = src + static_cast<std::size_t>(x) * 3;
                    sum[0] += px[0] >> 3;
                    sum[1] += px[1] >> 3;
                    sum[2] += px[2] >> 3;
                    ++count;
                }
            }
            int mean8[3] = {0, 0, 0};
            if (count > 0)
                for (int c = 0; c < 3; ++c)
                    mean8[c] = static_cast<int>(sum[c] / count) * 8;
            const int p0 = r0 > a ? r0 : a, p1 = r1 < b ? r1 : b;
            for (int y = p0; y < p1; ++y) {
                const unsigned short* tex = job.brush + static_cast<std::size_t>(texRow[y - top]) * job.slotW * 3 + 1;
                unsigned short* out = job.canvas + (static_cast<std::size_t>(y) * W) * 3;
                for (int x = c0; x < c1; ++x) {
                    const int K = tex[static_cast<std::size_t>(texCol[x - left]) * 3] >> 8;
                    if (K < 4)
                        continue;
                    unsigned short* px = out + static_cast<std::size_t>(x) * 3;
                    for (int c = 0; c < 3; ++c) {
                        const int P = px[c];
                        const int mixed = (mean8[c] * J + P * (16384 - J)) >> 14;
                        px[c] = static_cast<unsigned short>((P * (256 - K) + K * mixed) >> 8);
                    }
                }
            }
        }
    }
}

// One pass over `threads` bands of the rows; band i ends at (int)(i / threads H).
void StampPass(TaskFunc func, MP_Params* params, int height)
{
    const int threads = MP_GetThreadCount() > 0 ? MP_GetThreadCount() : 1;
    TaskFuncParams t{};
    t.params = params;
    t.job = &s_stampJob;
    t.task_count = threads;
    int start = 0;
    for (int i = 1; i <= threads; ++i) {
        int end = static_cast<int>(static_cast<float>(i) / static_cast<float>(threads) * static_cast<float>(height));
        end = i == threads || end > height ? height : end;
        if (end <= start)
            continue;
        t.y0 = start;
        t.y1 = end;
        t.task_index = i - 1;
        MP_MT_RunTask(func, &t);
        start = end;
    }
    MP_MT_WaitForTasks();
}

void StampFillJitter(std::vector<int>& jitter, int modulus, int offset)
{
    for (int k = 0; k < kStampJitter; ++k)
        jitter[static_cast<std::size_t>(k)] = MP_Random() % modulus - offset;
}

// Canvas to dest: the blend pass with row 8's shapes when needed, else a copy.
void StampOutput(int width, int height, unsigned short* source, unsigned short* dest, unsigned short* canvas,
                 MP_Params* params)
{
    SOperatorJob& job = g_OperatorJob;
    job.source = source;
    job.dest = dest;
    job.effect = canvas;
    if (MP_OperatorNeedsComposition(job, params)) {
        TaskFuncParams tmpl{};
        tmpl.params = params;
        tmpl.job = &g_OperatorJob;
        MP_MT_RunOperatorPasses(MP_BlendEffectImageBandGeo8, &tmpl, height, [](float, void*) {}, nullptr);
    } else {
        MP_FrameCopyScratch(canvas, dest, width, height);
    }
}

// Half-size (int)(v) with the floor `least` (also for NaN).
int StampSize(float v, int least)
{
    if (!(v >= static_cast<float>(least)))
        return least;
    return v < 1048576.0f ? static_cast<int>(v) : 1048576;  // keeps the per-task tables small
}

}  // namespace

int MP_calcPixelPaintbrush(int width, int height, unsigned short* source, unsigned short* dest, int srcBpp,
                           int dstBpp, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int slot = static_cast<int>(MP_SliderValue(params, 0) * 31.0f + 0.05f) + 440;
    SStampSlot brush(slot);
    if (!brush.data())
        return MP_OUTOFMEMORY;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    SStampBlocks blocks;
    blocks.canvas = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    const float relief = params->p[5][0];
    const bool withRelief = relief > 0.01f;
    if (withRelief)
        blocks.relief = static_cast<MP_Params*>(MP_Alloc(sizeof(MP_Params)));
    if (!blocks.canvas || (withRelief && !blocks.relief))
        return MP_OUTOFMEMORY;
    if (withRelief)
        std::memcpy(blocks.relief, params, sizeof(MP_Params));
    std::vector<int> jitter(kStampJitter);

    const int layers = static_cast<int>(MP_SliderValue(params, 1) * 95.0f + 5.0f);
    const float size = MP_SliderValue(params, 2);
    const int J = static_cast<int>(MP_SliderValue(params, 3) * 16384.0f);
    MP_FrameBeginJob(width, height, source, dest, params, 7, 8);
    std::memcpy(blocks.canvas, source, pixels * 6);
    StampRandomSequence(static_cast<int>(MP_SliderValue(params, 4) * 1000.0f));

    SStampJob& job = s_stampJob;
    job = SStampJob{};
    job.width = width;
    job.height = height;
    job.opacity = J;
    job.slotW = brush.width();
    job.slotH = brush.height();
    job.brush = brush.data();
    job.source = source;
    job.canvas = blocks.canvas;
    job.jitter = jitter.data();
    const float n = static_cast<float>(layers);
    const float full = static_cast<float>(job.slotW) * params->previewscalingfactor * size * 3.0f;
    for (int L = 0; L < layers && MP_GetCalcAbort() != 1; ++L) {
        job.s = StampSize((1.0f - static_cast<float>(L) / n * 0.8f) * full, 1);
        job.step = 2 * job.s;
        StampFillJitter(jitter, 2 * job.s, job.s);
        StampPass(StampBand<false>, params, height);
        if ((L & 3) == 0)
            MP_ReportKernelProgress(static_cast<float>(L + 1) / n * 0.9f);
    }
    job = SStampJob{};
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;
    StampOutput(width, height, source, dest, blocks.canvas, params);

    if (withRelief) {
        MP_Params& w = *blocks.relief;
        std::memcpy(w.p[4], w.p[8], sizeof w.p[4]);
        w.p[0][0] = 0.1f;
        w.p[1][0] = 0.5f;
        w.p[2][0] = w.p[6][0];
        w.p[2][1] = w.p[6][1];
        w.p[3][0] = 0.0f;
        w.p[3][1] = relief * 100.0f;
        MP_calcPixelWaxPaint(width, height, dest, dest, srcBpp, dstBpp, &w);
    }
    return MP_FrameAbortCode();
}

int MP_calcPixelAquaPaintbrush(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int slot = static_cast<int>(MP_SliderValue(params, 0) * 15.0f + 0.05f) + 770;
    SStampSlot brush(slot);
    if (!brush.data())
        return MP_OUTOFMEMORY;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    SStampBlocks blocks;
    blocks.canvas = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    blocks.grey = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    blocks.detail = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    if (!blocks.canvas || !blocks.grey || !blocks.detail)
        return MP_OUTOFMEMORY;
    std::vector<int> jitter(kStampJitter);

    const int layers = static_cast<int>(MP_SliderValue(params, 1) * 19.0f + 2.0f);
    const int J = static_cast<int>((MP_SliderValue(params, 2) * 0.99f + 0.01f) * 16384.0f);
    const float e = MP_SliderValue(params, 4) + 1.0f;
    const float smooth = MP_SliderValue(params, 5);
    MP_FrameBeginJob(width, height, source, dest, params, 7, 8);

    // Grey map without per-pixel weights, then the stretched detail map.
    SOperatorJob& grey = g_OperatorJob;
    grey.colmap = nullptr;
    grey.lummap16 = blocks.grey;
    MP_RunLuminancePlane(MP_FillLocalContrastGrey16Band, params, height);
    grey.lummap16 = nullptr;
    MP_MT_CalcGrey16DetailMap(MP_SliderValue(params, 3), 0.0f, 1.0f, 1.0f, MP_MT_GetBandCount(), width, height,
                              blocks.grey, blocks.detail, params);
    MP_MT_NormalizeGrey16(blocks.detail, width, height, params);

    std::memset(blocks.canvas, 0xFF, pixels * 6);
    StampRandomSequence(static_cast<int>(MP_SliderValue(params, 6) * 1000.0f));

    SStampJob& job = s_stampJob;
    job = SStampJob{};
    job.width = width;
    job.height = height;
    job.opacity = J;
    job.slotW = brush.width();
    job.slotH = brush.height();
    job.brush = brush.data();
    job.source = source;
    job.canvas = blocks.canvas;
    job.jitter = jitter.data();
    job.detail = blocks.detail;
    const float B = static_cast<float>(layers);
    const float F = B * 0.25f * (1.0f - smooth * 0.9f);
    const float full = static_cast<float>(job.slotW) * params->previewscalingfactor;
    for (int L = 0; L < layers && MP_GetCalcAbort() != 1; ++L) {
        const float D = std::pow(1.0f - static_cast<float>(L) / B * 0.99f, e);
        job.s = StampSize(D * full, 2);
        job.step = job.s / 2;
        StampFillJitter(jitter, job.s >> 1, job.s >> 2);
        job.lo = static_cast<int>((static_cast<float>(L) - F) / B * 65535.0f);
        job.hi = static_cast<int>((static_cast<float>(L) + 1.0f + F) / B * 65535.0f);
        StampPass(StampBand<true>, params, height);
        if ((L & 3) == 0)
            MP_ReportKernelProgress(static_cast<float>(L + 1) / B * 0.9f);
    }
    job = SStampJob{};
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;
    StampOutput(width, height, source, dest, blocks.canvas, params);
    return MP_FrameAbortCode();
}
