// Fractal grain: one grain map built from noise at a series of growing
// sizes, each level resampled bilinearly up to the next before the next
// noise is added, then added to the image through a masking curve (to the
// three channels, or to V of HSV or L of HSL). The last, full-size level is
// never stored: the image pass resamples the level before it and draws the
// last noise row by row (each row's generator state found by jumping ahead),
// the same values a stored map would hold.

#include "engine/operators/structure/mp_grain.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kNoiseTasks = 8;
constexpr int kFractalDiscard = 17351;
constexpr int kMinLevelSide = 16;

// A bilinear tap: first and second source index and the 14-bit weight of the
// second, as the engine's grey16 resample makes them.
struct SFractalTap
{
    int first, second, weight;
};

// One level as a pass makes it row by row: the level before it (null: still
// 32639 everywhere) resampled to this level's size, plus this level's noise
// unless the level is skipped.
struct SFractalLevel
{
    int width, height;
    const unsigned short* previous;
    int pw, ph;
    const SFractalTap* columns;  // one tap per column
    bool noise;
    int amplitude;
    int bandFirst[kNoiseTasks], bandEnd[kNoiseTasks];  // noise task rows
};

struct SFractalGrainRun
{
    uint32_t seeds[kNoiseTasks];
    SGrainLuma luma;
    SFractalLevel level;     // the level a level pass makes
    unsigned short* target;  // its map, rows of level.width
    SFractalLevel last;      // the full-size level, made in the image pass
    int* rows;               // one row of offsets per band task
};
SFractalGrainRun g_fractalGrain;

// Rows [first, end) of noise task k over lh rows.
void NoiseTaskRows(int k, int lh, int& first, int& end)
{
    const float fh = static_cast<float>(lh);
    const int a = static_cast<int>(static_cast<float>(k) * 0.125f * fh);
    const int b = static_cast<int>(static_cast<float>(k + 1) * 0.125f * fh);
    first = a > 0 ? a : 0;
    end = k == kNoiseTasks - 1 ? lh : (b < lh ? b : lh);
}

// The generator state m steps after s (the step's affine map squared up).
uint32_t JumpAhead(uint32_t s, uint64_t m)
{
    uint32_t mul = 1u, add = 0u, stepMul = 214013u, stepAdd = 2531011u;
    while (m) {
        if (m & 1u) {
            mul *= stepMul;
            add = add * stepMul + stepAdd;
        }
        stepAdd = (stepMul + 1u) * stepAdd;
        stepMul *= stepMul;
        m >>= 1;
    }
    return mul * s + add;
}

// The tap of target index i at scale (source / target size), as the engine's
// bilinear resample of a grey16 map computes it.
SFractalTap FractalTap(int i, float scale, int size)
{
    const float x = static_cast<float>(i) * scale;
    const int c = static_cast<int>(x);
    int first = c > 0 ? c : 0;
    if (first >= size)
        first = size - 1;
    int second = first + 1 > 0 ? first + 1 : 0;
    if (second >= size)
        second = size - 1;
    const int f = static_cast<int>((x - static_cast<float>(c)) * 16384.0f);
    return {first, second, f > 0 ? f : 0};
}

// Row y of a level: store(x, value) for each of its columns.
template <class Store>
inline void FractalLevelRow(const SFractalLevel& L, const uint32_t* seeds, int y, Store store)
{
    const unsigned short* upper = nullptr;
    const unsigned short* lower = nullptr;
    int wy = 0;
    if (L.previous) {
        const SFractalTap ty = FractalTap(y, static_cast<float>(L.ph) / static_cast<float>(L.height), L.ph);
        upper = L.previous + static_cast<std::size_t>(ty.first) * static_cast<std::size_t>(L.pw);
        lower = L.previous + static_cast<std::size_t>(ty.second) * static_cast<std::size_t>(L.pw);
        wy = ty.weight;
    }
    uint32_t s = 0;
    if (L.noise) {
        int k = 0;
        while (k < kNoiseTasks - 1 && !(y >= L.bandFirst[k] && y < L.bandEnd[k]))
            ++k;
        s = JumpAhead(seeds[k], static_cast<uint64_t>(y - L.bandFirst[k]) * static_cast<uint64_t>(L.width));
    }
    const int A = L.amplitude;
    for (int x = 0; x < L.width; ++x) {
        int v = kGrainNeutral;
        if (upper) {
            const SFractalTap tx = L.columns[x];
            const int left = (upper[tx.first] * (16384 - wy) + lower[tx.first] * wy) >> 14;
            const int right = (upper[tx.second] * (16384 - wy) + lower[tx.second] * wy) >> 14;
            v = (left * (16384 - tx.weight) + right * tx.weight) >> 14;
        }
        if (L.noise) {
            s = MP_GrainStep(s);
            v = MP_GrainClamp16(v + static_cast<short>(((MP_GrainDraw(s) * A) >> 14) - A));
        }
        store(x, v);
    }
}

// The grain offsets (map value - 32639) of image row y into d.
void FractalRowOffsets(int y, int* d)
{
    const SFractalGrainRun& run = g_fractalGrain;
    FractalLevelRow(run.last, run.seeds, y, [d](int x, int v) { d[x] = v - kGrainNeutral; });
}

// Band task of a level pass: its rows of the level's map.
void FractalLevelBand(TaskFuncParams t)
{
    const SFractalGrainRun& run = g_fractalGrain;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = run.target + static_cast<std::size_t>(y) * static_cast<std::size_t>(run.level.width);
        FractalLevelRow(run.level, run.seeds, y, [out](int x, int v) { out[x] = static_cast<unsigned short>(v); });
    }
}

inline int* FractalRowBuffer(const TaskFuncParams& t, int width)
{
    return g_fractalGrain.rows + static_cast<std::size_t>(t.task_index) * static_cast<std::size_t>(width);
}

// Runs the layered finish on row y alone.
template <class Effect>
inline void FractalBlendRow(const TaskFuncParams& t, int y, Effect effect)
{
    TaskFuncParams row = t;
    row.y0 = y;
    row.y1 = y + 1;
    MP_FrameBlendRows(row, effect);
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
        int* offsets = FractalRowBuffer(t, w);
        FractalRowOffsets(y, offsets);
        for (int x = 0; x < w; ++x) {
            const unsigned short* px = in + 3 * x;
            const int m = MP_GrainCurveInt[MP_GrainIndex(luma, px)];
            const int d = offsets[x];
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
    int* offsets = FractalRowBuffer(t, w);
    for (int y = t.y0; y < t.y1; ++y) {
        FractalRowOffsets(y, offsets);
        FractalBlendRow(t, y, [&](int x, int yy, const float S[3], float F[3]) {
            const unsigned short* px =
                job.source +
                (static_cast<std::size_t>(yy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            const float I = MP_GrainCurve[MP_GrainIndex(luma, px)];
            const int d = offsets[x];
            for (int c = 0; c < 3; ++c)
                F[c] = static_cast<float>(MP_GrainClamp16(px[c] + d)) * I * MP_INV65535 + (1.0f - I) * S[c];
            return 1.0f;
        });
    }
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
        int* offsets = FractalRowBuffer(t, w);
        FractalRowOffsets(y, offsets);
        for (int x = 0; x < w; ++x) {
            float S[3], N[3];
            MP_UnitLoad(S, in + 3 * x);
            int index;
            FractalModelMove<Model>(S, offsets[x], N, index);
            const int m = MP_GrainCurveInt[index];
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = MP_GrainMix(in[3 * x + c], MP_GrainUnitTo16(N[c]), m);
        }
    }
}

template <int Model>
void FractalGrainModelLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    int* offsets = FractalRowBuffer(t, w);
    for (int y = t.y0; y < t.y1; ++y) {
        FractalRowOffsets(y, offsets);
        FractalBlendRow(t, y, [&](int x, int, const float S[3], float F[3]) {
            float N[3];
            int index;
            FractalModelMove<Model>(S, offsets[x], N, index);
            const float I = MP_GrainCurve[index];
            for (int c = 0; c < 3; ++c)
                F[c] = (1.0f - I) * S[c] + I * N[c];
            return 1.0f;
        });
    }
}

inline bool LevelSkipped(int lw, int lh, int nw, int nh)
{
    return lw < kMinLevelSide || lh < kMinLevelSide || nw < kMinLevelSide || nh < kMinLevelSide;
}

// Level k of N: its size and the next one's.
inline void LevelSize(int width, int height, int N, int k, int& lw, int& lh, int& nw, int& nh)
{
    const int b = N - k;
    lw = width / MP_Max(1, b + 1);
    lh = height / MP_Max(1, b + 1);
    nw = width / MP_Max(1, b);
    nh = height / MP_Max(1, b);
}

// Values the levels before the last one need at most (0: none).
std::size_t FractalMapValues(int width, int height, int N)
{
    std::size_t most = 0;
    for (int k = 0; k < N; ++k) {
        int lw, lh, nw, nh;
        LevelSize(width, height, N, k, lw, lh, nw, nh);
        if (LevelSkipped(lw, lh, nw, nh))
            continue;
        most = std::max(most, static_cast<std::size_t>(lw) * static_cast<std::size_t>(lh));
        if (k < N - 1)
            most = std::max(most, static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh));
    }
    return most;
}

// A level of width x height made from `previous` (pw x ph; null for none),
// with noise of amplitude A unless noise is false.
void SetFractalLevel(SFractalLevel& L, int width, int height, const unsigned short* previous, int pw, int ph,
                     SFractalTap* columns, bool noise, int A)
{
    L.width = width;
    L.height = height;
    L.previous = previous;
    L.pw = pw;
    L.ph = ph;
    L.columns = columns;
    L.noise = noise;
    L.amplitude = A;
    for (int k = 0; k < kNoiseTasks; ++k)
        NoiseTaskRows(k, height, L.bandFirst[k], L.bandEnd[k]);
    if (previous) {
        const float scale = static_cast<float>(pw) / static_cast<float>(width);
        for (int x = 0; x < width; ++x)
            columns[x] = FractalTap(x, scale, pw);
    }
}

// Levels 0 .. N-1, each in one pass from the one before (the last level is
// made in the image pass); returns the last of them in *previous, null when
// all were skipped.
void BuildFractalLevels(MP_Params* params, int width, int height, int N, int A, unsigned short* map,
                        unsigned short* spare, SFractalTap* columns, const unsigned short** previous, int* pw,
                        int* ph)
{
    SFractalGrainRun& run = g_fractalGrain;
    const unsigned short* before = nullptr;
    int bw = 0, bh = 0;
    for (int k = 0; k < N; ++k) {
        int lw, lh, nw, nh;
        LevelSize(width, height, N, k, lw, lh, nw, nh);
        if (LevelSkipped(lw, lh, nw, nh))
            continue;
        SetFractalLevel(run.level, lw, lh, before, bw, bh, columns, true, A);
        run.target = before == map ? spare : map;
        MP_StructureRunSinglePass(FractalLevelBand, params, &g_OperatorJob, lh);
        before = run.target;
        bw = lw;
        bh = lh;
    }
    *previous = before;
    *pw = bw;
    *ph = bh;
}

// Frees what a fractal run allocated.
struct SFractalBuffers
{
    unsigned short* map = nullptr;
    unsigned short* spare = nullptr;
    SFractalTap* columns = nullptr;
    int* rows = nullptr;
    ~SFractalBuffers()
    {
        MP_Free(map);
        MP_Free(spare);
        MP_Free(columns);
        MP_Free(rows);
    }
};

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

        // Everything is had before the first task: two maps for the levels
        // before the last, a column table and a row of offsets per band task.
        const std::size_t values = FractalMapValues(width, height, N);
        const int bands = MP_Max(1, MP_GetThreadCount() * MP_BAND_MULTIPLIER);
        SFractalBuffers b;
        if (values > 0) {
            b.map = static_cast<unsigned short*>(MP_Alloc(values * 2));
            b.spare = b.map ? static_cast<unsigned short*>(MP_Alloc(values * 2)) : nullptr;
            if (!b.spare)
                return MP_OUTOFMEMORY;
            b.columns = static_cast<SFractalTap*>(MP_Alloc(sizeof(SFractalTap) * static_cast<std::size_t>(width)));
            if (!b.columns)
                return MP_OUTOFMEMORY;
        }
        b.rows = static_cast<int*>(
            MP_Alloc(sizeof(int) * static_cast<std::size_t>(width) * static_cast<std::size_t>(bands)));
        if (!b.rows)
            return MP_OUTOFMEMORY;

        SFractalGrainRun& run = g_fractalGrain;
        const int A = static_cast<int>(static_cast<float>(A0) / (std::pow(static_cast<float>(N), 0.5f) + 1.0f));
        for (int t = 0; t < kNoiseTasks; ++t)
            run.seeds[t] = static_cast<uint32_t>(MP_GetRandomSeedAt(t));
        run.luma = MP_GrainLuma(params);
        MP_GrainCurveTables(params, 3);

        const unsigned short* previous = nullptr;
        int pw = 0, ph = 0;
        BuildFractalLevels(params, width, height, N, A, b.map, b.spare, b.columns, &previous, &pw, &ph);
        int lw, lh, nw, nh;
        LevelSize(width, height, N, N, lw, lh, nw, nh);
        SetFractalLevel(run.last, width, height, previous, pw, ph, b.columns, !LevelSkipped(lw, lh, nw, nh), A);
        run.rows = b.rows;
        MP_ReportKernelProgress(1.0f);

        const bool layered = MP_StructureLayered(job, params);
        TaskFunc band;
        if constexpr (Model == 0)
            band = layered ? FractalGrainLayeredBand : FractalGrainPlainBand;
        else
            band = layered ? &FractalGrainModelLayeredBand<Model> : &FractalGrainModelPlainBand<Model>;
        MP_StructureRunPasses(band, params, &job, height, eSC_EIGHTH);
        run.target = nullptr;
        run.level.previous = run.last.previous = nullptr;
        run.rows = nullptr;
        return 0;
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
