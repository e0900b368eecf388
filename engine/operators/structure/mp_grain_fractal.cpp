// Fractal grain: one grain map built from noise at a series of growing
// sizes, each level resampled bilinearly up to the next before the next
// noise is added, then added to the image through a masking curve (to the
// three channels, or to V of HSV or L of HSL).

#include "engine/imaging/mp_resample.h"
#include "engine/operators/structure/mp_grain.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kNoiseTasks = 8;
constexpr int kFractalDiscard = 17351;
constexpr int kMinLevelSide = 16;

struct SFractalGrainRun
{
    unsigned short* map;  // the grain map: the level's values, rows of `lw`
    int lw, lh;           // the level's size
    int amplitude;
    uint32_t seeds[kNoiseTasks];
    SGrainLuma luma;
};
SFractalGrainRun g_fractalGrain;

// Noise task t: its eighth of the level's rows, drawn from generator t's
// state (not written back, so every level starts from the same state), added
// to the map and limited to 0..65535.
void FractalGrainNoiseTask(TaskFuncParams t)
{
    const SFractalGrainRun& run = g_fractalGrain;
    const int A = run.amplitude;
    uint32_t s = run.seeds[t.task_index];
    unsigned short* v = run.map + static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(run.lw);
    const std::size_t n = static_cast<std::size_t>(t.y1 - t.y0) * static_cast<std::size_t>(run.lw);
    for (std::size_t i = 0; i < n; ++i) {
        s = MP_GrainStep(s);
        const int noise = static_cast<short>(((MP_GrainDraw(s) * A) >> 14) - A);
        v[i] = static_cast<unsigned short>(MP_GrainClamp16(v[i] + noise));
    }
}

void RunFractalNoise(MP_Params* params, int lh)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    t.task_count = kNoiseTasks;
    for (int k = 0; k < kNoiseTasks; ++k) {
        const float fh = static_cast<float>(lh);
        const int a = static_cast<int>(static_cast<float>(k) * 0.125f * fh);
        const int b = static_cast<int>(static_cast<float>(k + 1) * 0.125f * fh);
        t.y0 = a > 0 ? a : 0;
        t.y1 = b < lh ? b : lh;
        if (k == kNoiseTasks - 1)
            t.y1 = lh;
        if (t.y1 <= t.y0)
            continue;
        t.task_index = k;
        MP_MT_RunTask(FractalGrainNoiseTask, &t);
    }
    MP_MT_WaitForTasks();
}

inline int MapOffset(int x, int y, int w)
{
    return g_fractalGrain.map[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] -
           kGrainNeutral;
}

void FractalGrainPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SGrainLuma luma = g_fractalGrain.luma;
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        const unsigned short* in = job.source + row * 3;
        unsigned short* out = job.dest + row * 3;
        const unsigned short* map = g_fractalGrain.map + row;
        for (int x = 0; x < w; ++x) {
            const unsigned short* px = in + 3 * x;
            const int m = MP_GrainCurveInt[MP_GrainIndex(luma, px)];
            const int d = map[x] - kGrainNeutral;
            const int r = px[0], g = px[1], b = px[2];
            out[3 * x] = MP_GrainMix(r, MP_GrainClamp16(r + d), m);
            out[3 * x + 1] = MP_GrainMix(g, MP_GrainClamp16(g + d), m);
            out[3 * x + 2] = MP_GrainMix(b, MP_GrainClamp16(b + d), m);
        }
    }
}

void FractalGrainLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SGrainLuma luma = g_fractalGrain.luma;
    const int w = job.width;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const unsigned short* px =
            job.source + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        const float I = MP_GrainCurve[MP_GrainIndex(luma, px)];
        const int d = MapOffset(x, y, w);
        for (int c = 0; c < 3; ++c)
            F[c] = static_cast<float>(MP_GrainClamp16(px[c] + d)) * I * MP_INV65535 + (1.0f - I) * S[c];
        return 1.0f;
    });
}

// The model variants: the map moves V (or L) by d * 0.5 / 32767; curve index
// and mask come from the pixel's own V (or L) before the grain.
template <int Model>
inline void FractalModelMove(const float S[3], int d, float out[3], int& index)
{
    float m[3];
    MP_GrainToModel<Model>(S, m);
    index = static_cast<int>(m[2] * 65535.0f) & 0xFFFF;
    m[2] = MP_ClampF(m[2] + (static_cast<float>(d) * 0.5f) * kGrainInv32767, 0.0f, 1.0f);
    MP_GrainFromModel<Model>(m, out);
}

template <int Model>
void FractalGrainModelPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        const unsigned short* in = job.source + row * 3;
        unsigned short* out = job.dest + row * 3;
        const unsigned short* map = g_fractalGrain.map + row;
        for (int x = 0; x < w; ++x) {
            float S[3], N[3];
            MP_UnitLoad(S, in + 3 * x);
            int index;
            FractalModelMove<Model>(S, map[x] - kGrainNeutral, N, index);
            const int m = MP_GrainCurveInt[index];
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = MP_GrainMix(in[3 * x + c], MP_GrainUnitTo16(N[c]), m);
        }
    }
}

template <int Model>
void FractalGrainModelLayeredBand(TaskFuncParams t)
{
    const int w = static_cast<const SOperatorJob*>(t.job)->width;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        float N[3];
        int index;
        FractalModelMove<Model>(S, MapOffset(x, y, w), N, index);
        const float I = MP_GrainCurve[index];
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - I) * S[c] + I * N[c];
        return 1.0f;
    });
}

// The levels into the map; MP_OUTOFMEMORY when a resample cannot run.
int BuildFractalMap(MP_Params* params, int width, int height, int N, unsigned short* map, unsigned short* spare)
{
    std::memset(map, 0x7F, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2);
    SFractalGrainRun& run = g_fractalGrain;
    for (int k = 0; k <= N; ++k) {
        const int b = N - k;
        const int lw = width / MP_Max(1, b + 1), lh = height / MP_Max(1, b + 1);
        const int nw = width / MP_Max(1, b), nh = height / MP_Max(1, b);
        if (lw < kMinLevelSide || lh < kMinLevelSide || nw < kMinLevelSide || nh < kMinLevelSide)
            continue;
        run.map = map;
        run.lw = lw;
        run.lh = lh;
        RunFractalNoise(params, lh);
        if (k < N) {
            // The level goes up to the next size in the spare buffer, which
            // then holds the map.
            const int rc = MP_MT_ResampleRegionBilinearChecked(
                static_cast<float>(nw), static_cast<float>(nh), static_cast<float>(nw), static_cast<float>(lw),
                static_cast<float>(lh), 0.0f, 0.0f, static_cast<float>(lw), static_cast<float>(lh), map, spare);
            if (rc != MP_SUCCESS)
                return MP_OUTOFMEMORY;
            unsigned short* t = map;
            map = spare;
            spare = t;
        }
    }
    run.map = map;
    return MP_SUCCESS;
}

// The driver of all three: Model 0 for RGB.
template <int Model>
int FractalGrainDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 4, 5, [&](SOperatorJob& job) {
        const float iso = MP_SliderValue(params, 0);
        const float a0 = std::pow(iso, 0.75f) * 32766.0f + 1.0f;
        const int A0 = a0 < 32767.0f ? static_cast<int>(a0) : 32767;
        const int N = static_cast<int>(MP_SliderValue(params, 2) * 50.0f);
        const int Z = MP_GrainReshuffles(params->p[1][0]);

        MP_GrainSeedGlobal(kFractalDiscard);
        MP_GrainSeedGenerators(kNoiseTasks, Z);

        const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2;
        auto* map = static_cast<unsigned short*>(MP_Alloc(bytes));
        auto* spare = map ? static_cast<unsigned short*>(MP_Alloc(bytes)) : nullptr;
        if (!map || !spare) {
            MP_Free(map);
            return MP_OUTOFMEMORY;
        }

        SFractalGrainRun& run = g_fractalGrain;
        run.amplitude = static_cast<int>(static_cast<float>(A0) / (std::pow(static_cast<float>(N), 0.5f) + 1.0f));
        for (int t = 0; t < kNoiseTasks; ++t)
            run.seeds[t] = static_cast<uint32_t>(MP_GetRandomSeedAt(t));
        run.luma = MP_GrainLuma(params);
        MP_GrainCurveTables(params, 3);

        int rc = BuildFractalMap(params, width, height, N, map, spare);
        if (rc == MP_SUCCESS) {
            MP_ReportKernelProgress(1.0f);
            const bool layered = MP_StructureLayered(job, params);
            TaskFunc band;
            if constexpr (Model == 0)
                band = layered ? FractalGrainLayeredBand : FractalGrainPlainBand;
            else
                band = layered ? &FractalGrainModelLayeredBand<Model> : &FractalGrainModelPlainBand<Model>;
            MP_StructureRunPasses(band, params, &job, height, eSC_EIGHTH);
        }
        run.map = nullptr;
        MP_Free(map);
        MP_Free(spare);
        return rc;
    });
}

}  // namespace

int MP_calcPixelFractalGrain(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    return FractalGrainDriver<0>(width, height, source, dest, params);
}

int MP_calcPixelFractalHSVGrain(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    return FractalGrainDriver<eGM_HSV>(width, height, source, dest, params);
}

int MP_calcPixelFractalHSLGrain(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    return FractalGrainDriver<eGM_HSL>(width, height, source, dest, params);
}
