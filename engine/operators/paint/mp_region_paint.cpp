// Region painters: the image is cut into regions by a depth-limited flood
// fill seeded ring by ring from the centre, and every region is painted in
// its mean source colour. "Pinselzeichnung" compares each pixel's channels
// with the seed's against a tolerance that shrinks by 0.998 per step (four
// neighbours); "Barock Gemälde" compares grey values with the parent pixel
// against a tolerance that shrinks by one per step (eight neighbours in
// ascending grey order) and lays the wax relief over the result.
//
// The fills run in the calling thread on an explicit stack that visits in the
// order of the recursive formulation, so the regions never depend on the
// thread count; the depth limit bounds the stack.

#include "engine/operators/creative/mp_creative_colour.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Deepest fill: "Pinsel" at 1 and a preview scale of 1.
constexpr int kRegionMaxDepth = 1001;

// Label map, region sums and counts of the run, read by the colouring bands.
struct SRegionRun
{
    const int* labels = nullptr;
    const float* sums = nullptr;
    const int* counts = nullptr;
};
SRegionRun s_regionRun;

// Fill depth D = (int)(v^1.2 1000 scale^2 + 1), limited to 1..1001.
int RegionDepth(const MP_Params* params, int row)
{
    const float s = params->previewscalingfactor;
    const float d = std::pow(MP_SliderValue(params, row), 1.2f) * 1000.0f * s * s + 1.0f;
    if (!(d < static_cast<float>(kRegionMaxDepth)))
        return kRegionMaxDepth;
    return d < 1.0f ? 1 : static_cast<int>(d);
}

// Buffers of one run; all freed on leaving, the sums live in scratch memory.
struct SRegionBuffers
{
    int* labels = nullptr;
    int* counts = nullptr;
    unsigned short* grey = nullptr;
    ~SRegionBuffers()
    {
        MP_Free(labels);
        MP_Free(counts);
        MP_Free(grey);
    }
};

// ---- "Pinselzeichnung": colour fill with four neighbours ----------------------------

struct SColourFrame
{
    int x, y, d;
    float T;
    int stage;  // 0 enter, 1 test, 2 after up, 3 after left, 4 after right
};

// Grows region `index` from (sx, sy) with start tolerance T0: up, left,
// right recursively, then down as a loop; d counts labelled steps.
void RegionColourFill(int sx, int sy, int index, float T0, int D, bool wrap, int W, int H,
                      const unsigned short* src, int* labels, std::vector<SColourFrame>& stack)
{
    const unsigned short* seed = src + (static_cast<std::size_t>(sy) * W + sx) * 3;
    const int R0 = seed[0], G0 = seed[1], B0 = seed[2];
    auto free = [&](int x, int y) { return labels[static_cast<std::size_t>(y) * W + x] < 0; };
    stack.clear();
    stack.push_back({sx, sy, 0, T0, 0});
    while (!stack.empty()) {
        SColourFrame& f = stack.back();
        switch (f.stage) {
        case 0:
            if (f.d >= D) {
                stack.pop_back();
                break;
            }
            f.stage = 1;
            [[fallthrough]];
        case 1: {
            const unsigned short* px = src + (static_cast<std::size_t>(f.y) * W + f.x) * 3;
            const int t = static_cast<int>(f.T);
            if (std::abs(R0 - px[0]) > t || std::abs(G0 - px[1]) > t || std::abs(B0 - px[2]) > t) {
                stack.pop_back();
                break;
            }
            labels[static_cast<std::size_t>(f.y) * W + f.x] = index;
            ++f.d;
            f.T *= 0.998f;
            f.stage = 2;
            if (f.y - 1 >= 0 && free(f.x, f.y - 1)) {
                const SColourFrame c{f.x, f.y - 1, f.d, f.T, 0};
                stack.push_back(c);
            }
            break;
        }
        case 2: {
            f.stage = 3;
            const int x = f.x - 1 >= 0 ? f.x - 1 : (wrap ? W - 1 : -1);
            if (x >= 0 && free(x, f.y)) {
                const SColourFrame c{x, f.y, f.d, f.T, 0};
                stack.push_back(c);
            }
            break;
        }
        case 3: {
            f.stage = 4;
            const int x = f.x + 1 < W ? f.x + 1 : (wrap ? 0 : -1);
            if (x >= 0 && free(x, f.y)) {
                const SColourFrame c{x, f.y, f.d, f.T, 0};
                stack.push_back(c);
            }
            break;
        }
        default:
            if (f.y + 1 < H && free(f.x, f.y + 1) && f.d < D) {
                ++f.y;
                f.stage = 1;
            } else {
                stack.pop_back();
            }
            break;
        }
    }
}

// ---- "Barock Gemälde": grey fill with eight neighbours ------------------------------

constexpr int kRegionDX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kRegionDY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

struct SGreyFrame
{
    int x, y, d, g;
    unsigned char order[8];  // directions by ascending grey
    int count, next;
};

// Grows region `index` from (sx, sy): a pixel joins when T - d is at least
// its grey distance to the pixel it was reached from.
void RegionGreyFill(int sx, int sy, int index, int T, int D, int W, int H, const unsigned short* grey, int* labels,
                    std::vector<SGreyFrame>& stack)
{
    auto enter = [&](int x, int y, int d, int parent) {
        if (x < 0 || x >= W || y < 0 || y >= H || d >= D)
            return;
        const std::size_t i = static_cast<std::size_t>(y) * W + x;
        if (labels[i] >= 0)
            return;
        const int g = grey[i];
        if (T - d < std::abs(parent - g))
            return;
        labels[i] = index;
        SGreyFrame f{x, y, d, g, {}, 0, 0};
        int values[8];
        for (int k = 0; k < 8; ++k) {
            const int nx = x + kRegionDX[k], ny = y + kRegionDY[k];
            if (nx < 0 || nx >= W || ny < 0 || ny >= H)
                continue;
            const std::size_t j = static_cast<std::size_t>(ny) * W + nx;
            if (labels[j] >= 0)
                continue;
            // Stable insertion: equal values keep the direction order.
            const int v = grey[j];
            int at = f.count;
            while (at > 0 && values[at - 1] > v) {
                values[at] = values[at - 1];
                f.order[at] = f.order[at - 1];
                --at;
            }
            values[at] = v;
            f.order[at] = static_cast<unsigned char>(k);
            ++f.count;
        }
        stack.push_back(f);
    };
    stack.clear();
    enter(sx, sy, 0, grey[static_cast<std::size_t>(sy) * W + sx]);
    while (!stack.empty()) {
        SGreyFrame& f = stack.back();
        if (f.next >= f.count) {
            stack.pop_back();
            continue;
        }
        const int k = f.order[f.next++];
        const int x = f.x + kRegionDX[k], y = f.y + kRegionDY[k], d = f.d + 1, g = f.g;
        enter(x, y, d, g);  // may reallocate: f is not used after this
    }
}

// ---- Seeding, statistics and colouring ----------------------------------------------

// Visits the rings around (W >> 1, H >> 1) and calls seed(x, y) for every
// unlabelled pixel on its own ring; reports progress after every 511th ring.
template <class Seed>
void RegionSeedRings(int W, int H, const int* labels, float progressScale, Seed seed)
{
    const int cx = W >> 1, cy = H >> 1;
    const int last = (W > H ? W : H) >> 1;
    const float rings = static_cast<float>(last + 1);
    for (int r = 0; r <= last; ++r) {
        const int y0 = cy - r > 0 ? cy - r : 0;
        const int y1 = cy + r < H - 1 ? cy + r : H - 1;
        const int x0 = cx - r > 0 ? cx - r : 0;
        const int x1 = cx + r < W - 1 ? cx + r : W - 1;
        for (int y = y0; y <= y1; ++y) {
            const int step = (y == y0 || y == y1 || r == 0) ? 1 : 2 * r;
            const int dy = std::abs(y - cy);
            for (int x = x0; x <= x1; x += step) {
                const int dx = std::abs(x - cx);
                if ((dx > dy ? dx : dy) != r || labels[static_cast<std::size_t>(y) * W + x] >= 0)
                    continue;
                seed(x, y);
            }
        }
        if (r % 511 == 0)
            MP_ReportKernelProgress(static_cast<float>(r) / rings * progressScale);
    }
}

// Sums and pixel counts of the regions 0..regions - 1, in row order.
void RegionStatistics(int W, int H, const unsigned short* src, const int* labels, int regions, float* sums, int* counts)
{
    std::memset(sums, 0, static_cast<std::size_t>(regions) * 3 * sizeof(float));
    std::memset(counts, 0, static_cast<std::size_t>(regions) * sizeof(int));
    const std::size_t n = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
    for (std::size_t i = 0; i < n; ++i) {
        const int k = labels[i];
        float* s = sums + static_cast<std::size_t>(k) * 3;
        s[0] += static_cast<float>(src[i * 3]);
        s[1] += static_cast<float>(src[i * 3 + 1]);
        s[2] += static_cast<float>(src[i * 3 + 2]);
        ++counts[k];
    }
}

void RegionColourFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SRegionRun& run = s_regionRun;
    const std::size_t first = static_cast<std::size_t>(t.y0) * job.width;
    const std::size_t end = static_cast<std::size_t>(t.y1) * job.width;
    for (std::size_t i = first; i < end; ++i) {
        const int k = run.labels[i];
        const float* s = run.sums + static_cast<std::size_t>(k) * 3;
        const float inv = 1.0f / static_cast<float>(run.counts[k]);
        for (int c = 0; c < 3; ++c)
            job.dest[i * 3 + c] = static_cast<unsigned short>(static_cast<int>(s[c] * inv));
    }
}

void RegionColourFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SRegionRun& run = s_regionRun;
    const int w = job.width;
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float E[3]) {
        const int k = run.labels[static_cast<std::size_t>(y) * w + x];
        const float* s = run.sums + static_cast<std::size_t>(k) * 3;
        const float inv = 1.0f / static_cast<float>(run.counts[k]);
        for (int c = 0; c < 3; ++c)
            E[c] = s[c] * inv / 65535.0f;
        return 1.0f;
    });
}

// Statistics and the colouring pass (source into dest) once the labels are set.
void RegionPaint(int W, int H, unsigned short* src, const int* labels, int regions, float* sums, int* counts,
                 MP_Params* params)
{
    RegionStatistics(W, H, src, labels, regions, sums, counts);
    s_regionRun = {labels, sums, counts};
    const bool full = MP_OperatorNeedsComposition(g_OperatorJob, params);
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &g_OperatorJob;
    // No progress during this pass.
    MP_MT_RunOperatorPasses(full ? RegionColourFullBand : RegionColourFastBand, &tmpl, H,
                            [](float, void*) {}, nullptr);
    s_regionRun = {};
}

void RegionGreyBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t first = static_cast<std::size_t>(t.y0) * job.width;
    const std::size_t end = static_cast<std::size_t>(t.y1) * job.width;
    for (std::size_t i = first; i < end; ++i) {
        const unsigned short* px = job.source + i * 3;
        job.lummap16[i] = static_cast<unsigned short>((px[0] + 2 * px[1] + px[2]) >> 2);
    }
}

// Obtains the label map, counts and (when wanted) the grey map, all labels -1.
bool RegionAllocate(SRegionBuffers& b, std::uint64_t pixels, bool grey)
{
    b.labels = static_cast<int*>(MP_Alloc(pixels * sizeof(int)));
    b.counts = static_cast<int*>(MP_Alloc(pixels * sizeof(int)));
    if (grey)
        b.grey = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    return b.labels && b.counts && (!grey || b.grey);
}

}  // namespace

int MP_calcPixelPainting(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    SRegionBuffers b;
    if (!RegionAllocate(b, pixels, false))
        return MP_OUTOFMEMORY;
    MP_CreativeOutput sumBlock(pixels * 12, source, dest, pixels * 6);
    auto* sums = reinterpret_cast<float*>(sumBlock.get());
    if (!sums)
        return MP_OUTOFMEMORY;
    const int D = RegionDepth(params, 0);
    const float T0 = MP_SliderValue(params, 1) * 0.6f * 65535.0f;
    MP_FrameBeginJob(width, height, source, dest, params, 2, 3);
    const bool wrap = MP_GetPanoramaMode() != 0;

    std::memset(b.labels, 0xFF, pixels * sizeof(int));
    std::vector<SColourFrame> stack;
    stack.reserve(kRegionMaxDepth + 2);
    int regions = 0;
    RegionSeedRings(width, height, b.labels, 1.0f, [&](int x, int y) {
        RegionColourFill(x, y, regions, T0, D, wrap, width, height, source, b.labels, stack);
        ++regions;
    });
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;
    RegionPaint(width, height, source, b.labels, regions, sums, b.counts, params);
    return MP_FrameAbortCode();
}

int MP_calcPixelOelbild(int width, int height, unsigned short* source, unsigned short* dest, int srcBpp, int dstBpp,
                        MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    SRegionBuffers b;
    if (!RegionAllocate(b, pixels, true))
        return MP_OUTOFMEMORY;
    MP_CreativeOutput sumBlock(pixels * 12, source, dest, pixels * 6);
    auto* sums = reinterpret_cast<float*>(sumBlock.get());
    if (!sums)
        return MP_OUTOFMEMORY;
    // The relief pass gets the record as it came, geometry row unprepared.
    auto* working = static_cast<MP_Params*>(MP_Alloc(sizeof(MP_Params)));
    if (!working)
        return MP_OUTOFMEMORY;
    struct FreeWorking
    {
        void* p;
        ~FreeWorking() { MP_Free(p); }
    } freeWorking{working};
    std::memcpy(working, params, sizeof(MP_Params));

    const int D = RegionDepth(params, 1);
    const int T = static_cast<int>(MP_SliderValue(params, 2) * 0.04f * 3.0f * 65535.0f);
    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    SOperatorJob& job = g_OperatorJob;
    job.lummap16 = b.grey;
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &g_OperatorJob;
    MP_MT_RunBands(RegionGreyBand, &tmpl, height, MP_MT_GetBandCount());

    std::memset(b.labels, 0xFF, pixels * sizeof(int));
    std::vector<SGreyFrame> stack;
    stack.reserve(kRegionMaxDepth + 2);
    int regions = 0;
    RegionSeedRings(width, height, b.labels, 0.5f, [&](int x, int y) {
        RegionGreyFill(x, y, regions, T, D, width, height, b.grey, b.labels, stack);
        ++regions;
    });
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;
    RegionPaint(width, height, source, b.labels, regions, sums, b.counts, params);
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;

    MP_ReportKernelProgress(0.75f);
    working->p[0][0] = params->p[0][0];
    working->p[1][0] = 0.5f;
    const float lx = MP_SliderValue(params, 3, 0), ly = MP_SliderValue(params, 3, 1);
    std::memcpy(working->p[4], working->p[5], sizeof working->p[4]);
    working->p[2][0] = lx * 0.3f + 0.35f;
    working->p[2][1] = ly * 0.3f + 0.35f;
    working->p[3][0] = static_cast<float>(job.layertype);
    working->p[3][1] = job.layeropa * 100.0f;
    MP_calcPixelWaxPaint(width, height, dest, dest, srcBpp, dstBpp, working);
    return MP_FrameAbortCode();
}
