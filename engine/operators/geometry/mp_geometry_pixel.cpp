// Operators that move whole pixels: the wrap-around offset, the mirrors
// about a column or a row, and the dissolve's random scatter.

#include "engine/operators/geometry/mp_geometry.h"

#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cstdint>
#include <cstring>

namespace {

// ---- Offset ----------------------------------------------------------------------------

// job: k[0], k[1] the shift in pixels (W ox, H oy).
void PixelOffsetFastBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const int w = job.width, h = job.height;
    // Every row takes the same columns and horizontal weights: worked out
    // once per band (three ints a column), each row's once per row.
    int* cols = MP_SamplerEmpty(w, h, job.source) ? nullptr
                                                  : static_cast<int*>(MP_Alloc(std::uint64_t(w) * 3 * sizeof(int)));
    // Without the column table, for an empty image or when memory is short, the band is still
    // written by the per-pixel loop further down.
    if (cols) {
        for (int x = 0; x < w; ++x) {
            int x0, x1;
            float fx;
            MP_SamplerWrapAxis(static_cast<float>(x) + job.k[0], w, x0, x1, fx);
            // The columns are kept already multiplied by 3, so they index the row pointers
            // directly.
            cols[3 * x] = 3 * x0;
            cols[3 * x + 1] = 3 * x1;
            cols[3 * x + 2] = MP_SamplerWeight14(fx);
        }
        const std::size_t stride = static_cast<std::size_t>(w) * 3;
        for (int y = t.y0; y < t.y1; ++y) {
            unsigned short* out = job.dest + static_cast<std::size_t>(y) * stride;
            int y0, y1;
            float fy;
            MP_SamplerWrapAxis(static_cast<float>(y) + job.k[1], h, y0, y1, fy);
            const int wy = MP_SamplerWeight14(fy);
            const unsigned short* r0 = job.source + static_cast<std::size_t>(y0) * stride;
            const unsigned short* r1 = job.source + static_cast<std::size_t>(y1) * stride;
            for (int x = 0; x < w; ++x, out += 3) {
                const int a = cols[3 * x], b = cols[3 * x + 1], wx = cols[3 * x + 2];
                // The samples are passed column by column: both rows at the first column, then
                // both rows at the second.
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<unsigned short>(
                        MP_SamplerMix16(r0[a + c], r1[a + c], r0[b + c], r1[b + c], wx, wy));
            }
        }
        // Each band has a table of its own, so bands running side by side share no working memory.
        MP_Free(cols);
        return;
    }
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const float ys = static_cast<float>(y) + job.k[1];
        for (int x = 0; x < w; ++x, out += 3) {
            int r, g, b;
            MP_BilinearRGB16WrapInt(static_cast<float>(x) + job.k[0], ys, w, h, job.source, &r, &g, &b);
            out[0] = static_cast<unsigned short>(r);
            out[1] = static_cast<unsigned short>(g);
            out[2] = static_cast<unsigned short>(b);
        }
    }
}

// Samples in float for the frame's blend, with the same shift and wrap-around as the fast band but
// no column table.
void PixelOffsetFullBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* F) {
        const MP_RGBFloat v = MP_BilinearRGB16Wrap(static_cast<float>(x) + job.k[0], static_cast<float>(y) + job.k[1],
                                                   job.width, job.height, job.source);
        F[0] = v.r;
        F[1] = v.g;
        F[2] = v.b;
        return 1.0f;
    });
}

// ---- Mirrors ---------------------------------------------------------------------------

// job: k[0] direction a, radius holding the axis e (column or row).
template <bool Vertical>
inline void PixelMirrorEffect(const SGeometryJob& job, int x, int y, const float S[3], float E[3])
{
    // The sign of a picks the side that is overwritten and its size is the strength of the
    // reflection.
    const float a = job.k[0];
    const int e = static_cast<int>(job.radius);
    const int pos = Vertical ? y : x, size = Vertical ? job.height : job.width;
    // Reflection of pos about the axis. With size 100 and e = 30, position 10 reads 50 when a < 0.
    // Position 70 with a > 0 would read -10, so it keeps its own colour.
    const int m = 2 * e - pos;
    float k = 0.0f;
    // Only one bound needs testing in each case: below the axis m is greater than e and cannot be
    // negative, above it m is less than e and cannot reach size.
    if (a < 0.0f && pos < e && m < size)
        k = -a;
    else if (a > 0.0f && pos > e && m >= 0)
        k = a;
    // Covers the axis itself, the side that is kept, pixels without a partner and a = 0.
    if (k == 0.0f) {
        E[0] = S[0];
        E[1] = S[1];
        E[2] = S[2];
        return;
    }
    // The factors are widened before they are multiplied, so the pixel index of a large picture
    // does not overflow an int.
    const std::size_t at = Vertical ? (static_cast<std::size_t>(m) * static_cast<std::size_t>(job.width) +
                                       static_cast<std::size_t>(x))
                                    : (static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) +
                                       static_cast<std::size_t>(m));
    float M[3];
    MP_UnitLoad(M, job.source + at * 3);
    // A strength of 1 shows the reflection alone, 0.25 a quarter of it over the pixel's own
    // colour.
    for (int c = 0; c < 3; ++c)
        E[c] = M[c] * k + S[c] * (1.0f - k);
}

// The reflected pixel may lie in rows that belong to another band, so job.dest must not be the
// source; the driver supplies its scratch picture.
template <bool Vertical>
void PixelMirrorFastBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            float S[3], E[3];
            MP_UnitLoad(S, job.source + row + static_cast<std::size_t>(x) * 3);
            PixelMirrorEffect<Vertical>(job, x, y, S, E);
            unsigned short* out = job.dest + row + static_cast<std::size_t>(x) * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(E[c] > 0.0f ? (E[c] < 1.0f ? E[c] : 1.0f) : 0.0f);
        }
    }
}

// S comes from the frame's blend, while the reflected pixel is still read from job.source.
template <bool Vertical>
void PixelMirrorFullBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    MP_FrameBlendRows(t, [&](int x, int y, const float* S, float* F) {
        PixelMirrorEffect<Vertical>(job, x, y, S, F);
        return 1.0f;
    });
}

template <bool Vertical>
int PixelMirrorDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // The middle of the slider gives a = 0 and an unchanged picture; 0 gives -1 and 1 gives 1,
        // the full reflection on one side or the other.
        job.k[0] = MP_SliderValue(params, 0) * 2.0f - 1.0f;
        // The axis lies on the image even for position rows outside 0..1.
        job.radius = Vertical ? static_cast<float>(static_cast<int>(static_cast<float>(height) *
                                                                    MP_GeoPosition(params, 1, 1)))
                              : static_cast<float>(static_cast<int>(static_cast<float>(width) *
                                                                    MP_GeoPosition(params, 1, 0)));
    }
    return MP_GeometryDriver(width, height, source, dest, params, {2, 3, eGT_NONE, false}, job,
                             PixelMirrorFastBand<Vertical>, PixelMirrorFullBand<Vertical>);
}

// ---- Dissolve --------------------------------------------------------------------------

constexpr int kDissolveBands = 16;
// Eight entries, so three random bits choose one without a remainder. Zero appears twice, which
// leaves a pixel in place along one axis in a quarter of the draws.
constexpr int kDissolveShift[8] = {-3, -2, -1, 0, 0, 1, 2, 3};

// Two draws of the global generator as one 32-bit seed, high part first.
int DissolveSeedFromGlobal()
{
    // The two draws are separate statements because the order of calls inside one expression is
    // not fixed, and swapping them would change the seed. With 15 bits in the high part the result
    // is never negative.
    const int high = MP_Random() & 0x7fff;
    const int low = MP_Random() & 0x7fff;
    return static_cast<int>((static_cast<std::uint32_t>(high) << 16) + static_cast<std::uint32_t>(low));
}

// Band j of one iteration: job.source the input, job.dest the output,
// k[0] the own-colour weight c (0..64 of 256); the generator state starts
// from indexed generator j and runs on from row to row.
void DissolveBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const int w = job.width, h = job.height;
    const int c = static_cast<int>(job.k[0]);
    // A local copy carries the state through the band. The indexed generator must be seeded before
    // the band is queued.
    std::uint32_t g = static_cast<std::uint32_t>(MP_GetRandomSeedAt(t.task_index));
    const unsigned short* in = job.source;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x, out += 3) {
            // Unsigned, so the product wraps modulo 2^32 as the sequence needs; in a signed int
            // the overflow would be undefined.
            g = g * 214013u + 2531011u;
            const int dx = kDissolveShift[(g >> 16) & 7];
            g = g * 214013u + 2531011u;
            const int dy = kDissolveShift[(g >> 16) & 7];
            // Shifts over the edge stop at the border pixel, so the rim repeats its own colours.
            const int xn = MP_Clamp(x + dx, 0, w - 1), yn = MP_Clamp(y + dy, 0, h - 1);
            const unsigned short* moved =
                in + (static_cast<std::size_t>(yn) * static_cast<std::size_t>(w) + static_cast<std::size_t>(xn)) * 3;
            if (c == 0) {
                out[0] = moved[0];
                out[1] = moved[1];
                out[2] = moved[2];
                continue;
            }
            const unsigned short* own =
                in + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            // The weights add up to 256 and the largest sum, 65535 * 256, fits an int. With c =
            // 64, a moved value of 1000 and an own value of 2000 give 1250.
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<unsigned short>((moved[k] * (256 - c) + own[k] * c) >> 8);
        }
    }
}

// The 16 fixed bands of the dissolve (task index = band), skipping empty ones; waits.
void DissolveRunBands(TaskFunc func, MP_Params* params, void* job, int height)
{
    // The band count is fixed and not taken from the thread count: the random sequence runs on
    // from row to row, so other band limits would scatter the picture differently.
    TaskFuncParams t{};
    t.params = params;
    t.job = job;
    t.task_count = kDissolveBands;
    int start = 0;
    for (int j = 0; j < kDissolveBands; ++j) {
        // Height 100 gives the ends 6, 12, 18, 25 and so on up to 100. In an image of fewer than
        // 16 rows some bands are empty, yet j still numbers the generator, so the others keep
        // their own seeds.
        const float v = static_cast<float>(j + 1) * static_cast<float>(height) * 0.0625f;
        const int end = v < static_cast<float>(height) ? static_cast<int>(v) : height;
        if (end <= start)
            continue;
        t.y0 = start;
        t.y1 = end;
        t.task_index = j;
        MP_MT_RunTask(func, &t);
        start = end;
    }
    // The caller changes the job and swaps the pictures after this returns, so no band may still
    // be running.
    MP_MT_WaitForTasks();
}

}  // namespace

int MP_calcPixelOffset(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // Equals width * (0.5 - slider), so the middle leaves the picture in place. At width 1000
        // a slider of 0.75 gives -250: output column 250 reads source column 0 and the picture
        // moves right.
        job.k[0] = static_cast<float>(width) * (1.0f - MP_SliderValue(params, 0) - 0.5f);
        job.k[1] = static_cast<float>(height) * (1.0f - MP_SliderValue(params, 1) - 0.5f);
    }
    return MP_GeometryDriver(width, height, source, dest, params, {2, 3, eGT_NONE, false}, job, PixelOffsetFastBand,
                             PixelOffsetFullBand);
}

int MP_calcPixelHorMirror(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return PixelMirrorDriver<false>(width, height, source, dest, params);
}

int MP_calcPixelVerMirror(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return PixelMirrorDriver<true>(width, height, source, dest, params);
}

int MP_calcPixelDissolve(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    // One buffer holds two whole pictures, as each iteration reads one and writes the other.
    unsigned short* A = MP_GetBuffer(2 * bytes);
    if (!A)
        return MP_OUTOFMEMORY;
    // bytes counts bytes but the pointer steps in 16-bit values, so half of it is exactly one
    // picture.
    unsigned short* B = A + bytes / 2;
    // Rows from presets are limited to 0..1 and the preview scale to 0..1:
    // at most 50 iterations and 100 reseeds.
    const float scale = MP_MinF(MP_GeoPreviewScale(params), 1.0f);
    // The added 1 guarantees at least one iteration, so the result picture is always written. A
    // slider of 0.5 at scale 0.5 gives 13.25, hence 13 iterations.
    const int N = static_cast<int>(MP_SliderValue(params, 0) * 49.0f * scale + 1.0f);
    const int reseeds = static_cast<int>(MP_SliderValue(params, 1) * 100.0f);
    const int own = static_cast<int>(MP_SliderValue(params, 2) * 0.25f * 256.0f);

    // Starting from a fixed seed makes the scatter repeatable for the same settings and video
    // position.
    MP_SetRandomSeed(305419896);
    const int frames = static_cast<int>(MP_GetVideoFrameRate() * MP_GetVideoPosition());
    // Moves the seed on once per frame so that frames scatter differently: a rate of 25 and a
    // position of 2 make 50 steps.
    for (int f = 0; f < frames; ++f)
        MP_SetRandomSeed(DissolveSeedFromGlobal());

    SGeometryJob job{};
    job.width = width;
    job.height = height;
    job.k[0] = static_cast<float>(own);
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < kDissolveBands; ++j) {
            // All seeds are drawn here in band order before any task is queued, so thread timing
            // cannot affect the picture.
            MP_SetRandomSeedAt(j, DissolveSeedFromGlobal());
            for (int k = 0; k < reseeds; ++k) {
                const int a1 = MP_RandomAt(j);
                const int a2 = MP_RandomAt(j);
                MP_SetRandomSeedAt(
                    j, static_cast<int>((static_cast<std::uint32_t>(a1) << 16) + static_cast<std::uint32_t>(a2)));
            }
        }
        // The first iteration reads the source and writes B, the next reads B and writes A, then A
        // and B again. The source itself is never written.
        job.source = i == 0 ? source : (i % 2 == 1 ? B : A);
        job.dest = i % 2 == 0 ? B : A;
        DissolveRunBands(DissolveBand, params, static_cast<SOperatorJob*>(&job), height);
        // Reports after the first, middle and last iteration only. The factor 0.9 keeps the last
        // tenth for the blend and the copy; N = 50 reports 0.018, 0.468 and 0.9.
        if (i == 0 || i == N / 2 || i == N - 1)
            MP_ReportKernelProgress(static_cast<float>(i + 1) * 0.9f / static_cast<float>(N));
    }
    // Iterations with an even index write B, so an odd N ends there: N = 3 writes B, A, B.
    unsigned short* result = N % 2 == 1 ? B : A;

    MP_calcGeometryPrepare(width, height, 4, params);
    SOperatorJob blend{};
    blend.width = width;
    blend.height = height;
    blend.source = source;
    blend.effect = result;
    blend.dest = result;
    const float method = params->p[3][0];
    blend.layertype = method > 0.0f ? static_cast<int>(method < 1000.0f ? method : 1000.0f) : 0;
    const float opacity = params->p[3][1];
    blend.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;
    blend.geometryrow = 4;
    // Skipped when there is nothing to combine, and the scattered picture is then the result as it
    // stands. Otherwise the blend writes over its own effect image, so no third picture is needed.
    if (MP_OperatorNeedsComposition(blend, params))
        DissolveRunBands(MP_BlendEffectImageBandGeo4, params, &blend, height);
    // The destination (often the source itself) changes only after a whole run.
    const int aborted = MP_FrameAbortCode();
    if (aborted != MP_SUCCESS)
        return aborted;
    std::memcpy(dest, result, static_cast<std::size_t>(bytes));
    MP_ReportKernelProgress(1.0f);
    return MP_SUCCESS;
}
