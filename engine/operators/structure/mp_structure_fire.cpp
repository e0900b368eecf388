// Fire and smoke: rising streaks from the contrasting parts of a
// local-contrast-reduced copy of the image. Fire adds the streaks' colours
// and a wide aura; smoke adds up a density plane that tints the image.

#include "engine/operators/structure/mp_structure_glow.h"

#include "engine/runtime/mp_kernel_progress.h"

#include <algorithm>
#include <cstring>

namespace {

// A NaN or infinite colour parameter becomes 0 here, since one bad value would otherwise pass
// through the tint sums into every streak. Finite values are passed on unclamped.
inline float FireColourPart(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

// Runs the local-contrast pre-pass into a block of its own inside the progress
// split; null with *code set when the block or the pass fails.
unsigned short* FirePrePass(int width, int height, unsigned short* source, int sourceBytes, int destBytes,
                            const MP_Params* params, MP_GlowProgressSplit& progress, int* code)
{
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Six bytes a pixel hold three 16-bit channels. On success the block belongs to the caller,
    // which frees it once the field is built; on failure it is freed here.
    auto* pre = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    *code = -1;
    if (!pre)
        return nullptr;
    // The pass runs on a changed copy of the parameters, so the caller's set keeps its own slider
    // values for the stages that follow.
    MP_Params copy = MP_GlowPrePassParams(params, 0.2f, 0.0f);
    const int result = MP_calcPixelLocalContrast(width, height, source, pre, sourceBytes, destBytes, &copy);
    progress.AfterPrePass();
    // Without the reduced copy there is nothing to build on.
    if (result == 0) {
        *code = 0;
        return pre;
    }
    MP_Free(pre);
    // An abort during the pass replaces the general -1, so the caller can return the abort code
    // itself.
    const int aborted = MP_FrameAbortCode();
    if (aborted != MP_SUCCESS)
        *code = aborted;
    return nullptr;
}

// Columns a block of the streak passes, and the columns a task's window
// reaches on either side of them: most streaks end inside, the rest add
// atomically.
constexpr int kFireBlockColumns = 16;
constexpr int kFireWindowMargin = 128;  // flames drift far along the field
constexpr int kSmokeBlockColumns = 8;
constexpr int kSmokeWindowMargin = 32;

// Window size in values for `values` values a pixel on `height` rows.
std::size_t FireWindowValues(int width, int height, int values, int block, int margin)
{
    // An image narrower than the window needs no more than its own width. With block 16 and margin
    // 128 the window spans 272 columns, so 1000 rows at 3 values a pixel take 816,000 values.
    const int columns = std::min(width, block + 2 * margin);
    return static_cast<std::size_t>(columns) * static_cast<std::size_t>(height) * static_cast<std::size_t>(values);
}

// ---- Fire --------------------------------------------------------------------------

struct SFireRun
{
    const unsigned short* colours;  // source, column-major
    const unsigned short* field;    // prescaled field, column-major
    std::int64_t* acc;              // A, column-major
    std::uint64_t* windows;         // one window of columns a task, or null
    std::size_t windowValues;
    int margin;                     // columns a window reaches beyond its block
    const float* glow;              // A as floats (after the streaks)
    float w0, q, k, wind, stage;
    float tint[3];
    float reach;  // sqrt(sqrt(w h)) * w
    int limit;    // M
    bool floatWalk;
};
// Shared by all tasks of a run. The calling thread fills it between passes and the tasks read it,
// which is why the entry point holds the operator lock from before the first write to the final
// reset. The pointers are borrowed, and the entry point frees the blocks behind them.
SFireRun s_fire;

void FirePrescaleBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    // Together with the factor 32767 below, this scales an offset from the centre by about k / 2.
    // With k = 0.11 a channel at 65535 has offset 32768, which becomes 1802, so 34569 is stored.
    const float kk = s_fire.k / 65535.0f;
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        unsigned short* F = job.dest + i;
        // Channels 0 and 2 are the sideways and vertical pushes. Channel 1 is skipped because
        // FireStreak takes the streak length from it and needs it unscaled.
        for (int c = 0; c < 3; c += 2) {
            const float v = static_cast<float>(static_cast<int>(F[c]) - 32767) * kk * 32767.0f;
            // The cast drops the fraction towards zero, so weak offsets on either side end exactly
            // at the centre 32767 and push nothing.
            F[c] = static_cast<unsigned short>(32767 + static_cast<int>(v));
        }
    }
}

// The walk type carries position and speed, and the rest of the streak is the same for the float
// and the fixed-point version. The type is chosen once a run, through floatWalk.
template <class Walk>
void FireStreak(const SFireRun& r, const MP_GlowAccWindow& acc, const MP_Params* params, int w, int h, int x, int y)
{
    const float k1 = MP_INV65535;
    const std::size_t hh = static_cast<std::size_t>(h);
    const std::size_t i = static_cast<std::size_t>(x) * hh + static_cast<std::size_t>(y);
    const unsigned short* F = r.field + i * 3;
    // Length grows with the distance of channel 1 from mid-grey, less a dead zone of 0.005 that
    // keeps flat areas free of flames. On a 1000 x 1000 image reach is about 31623, so a value of
    // 33096 gives n of about 158.9 and 158 steps.
    float n = (std::fabs(static_cast<float>(F[1]) * k1 - 0.5f) * 2.0f - 0.005f) * r.reach;
    if (params->geometry_needed != 0)
        n = n * MP_calcGeometryMethodOpacity(x, y, w, h, 9, params);
    // Written as a negated comparison so that a NaN length is rejected too, before it reaches the
    // integer cast.
    if (!(n >= 1.0f))
        return;
    // The cap comes before the cast, which keeps a very large n within the range of int as well as
    // bounding the work for a pixel.
    n = std::min(n, static_cast<float>(r.limit));
    const int steps = static_cast<int>(n);
    const float inv = 1.0f / n;
    float c[3], dc[3];
    for (int ch = 0; ch < 3; ++ch) {
        c[ch] = static_cast<float>(r.colours[i * 3 + ch]) * k1;
        // The colour moves in equal parts from the source pixel to the tint: after s steps it has
        // covered s / n of the way, so the streak's tip is close to the tint.
        dc[ch] = (r.tint[ch] - c[ch]) * inv;
    }
    float wgt = r.w0;
    Walk walk;
    // The start speed is the field's sideways push plus wind, and -0.8 upwards, since rows count
    // downwards. Field pushes then add to it at each step.
    walk.Start(static_cast<float>(x), static_cast<float>(y),
               MP_GlowUnits(static_cast<float>(F[0]) * k1 - 0.5f + r.wind), MP_GlowUnits(-0.8f));
    for (int s = 0; s < steps; ++s) {
        // This test must come before the index is formed, because j is used unchecked to write the
        // sums and to read the field.
        if (!walk.Inside(w, h))
            break;
        const std::size_t j = static_cast<std::size_t>(walk.X()) * hh + static_cast<std::size_t>(walk.Y());
        for (int ch = 0; ch < 3; ++ch)
            MP_GlowAccPut(acc, j * 3 + ch, c[ch] * wgt);
        const unsigned short* Fs = r.field + j * 3;
        // The push is read at the pixel just painted and applied before the move, so the field
        // under the flame bends its next step.
        walk.Push(static_cast<int>(Fs[0]) - 32767, static_cast<int>(Fs[2]) - 32767);
        walk.Move();
        // The weight falls geometrically: the deposit at step s is scaled by w0 * q^s.
        wgt = wgt * r.q;
        for (int ch = 0; ch < 3; ++ch)
            c[ch] += dc[ch];
    }
}

// Streaks of the column blocks the task takes, into its window (merged into
// A after each block) or, for a task alone, into A itself.
void FireStreakTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFireRun& r = s_fire;
    const int w = job.width, h = job.height;
    int x0, x1;
    while (MP_GlowNextBlock(x0, x1)) {
        const MP_GlowAccWindow acc = MP_GlowAccLines(r.acc, r.windows, r.windowValues, t.task_index, w,
                                                     static_cast<std::size_t>(h) * 3, x0, x1, r.margin);
        // Seeds come from the block's own columns, though their streaks may drift into
        // neighbouring ones; the window margin is there for that drift.
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < h; ++y) {
                if (r.floatWalk)
                    FireStreak<MP_GlowFloatWalk>(r, acc, t.params, w, h, x, y);
                else
                    FireStreak<MP_GlowFixedWalk>(r, acc, t.params, w, h, x, y);
            }
        // The merge has to come before the next block is taken, as the next MP_GlowAccLines call
        // sets up the window for other columns.
        MP_GlowAccMerge(acc);
    }
}

// e = g t + o with g = a G and t = (sum g + 1) / (sum o + 1).
inline void FireGlowPixel(const SFireRun& r, const float o[3], std::size_t column, float e[3])
{
    const float* G = r.glow + column * 3;
    const float g[3] = {r.stage * G[0], r.stage * G[1], r.stage * G[2]};
    // The ones keep the division defined on black and make the glow weaker on bright ground. For g
    // = (0.2, 0.1, 0) on grey 0.5, t is 1.3 / 2.5 = 0.52 and e is (0.604, 0.552, 0.5); on white t
    // drops to 0.325.
    const float t = (g[0] + g[1] + g[2] + 1.0f) / (o[0] + o[1] + o[2] + 1.0f);
    for (int ch = 0; ch < 3; ++ch)
        e[ch] = g[ch] * t + o[ch];
}

// Base from job.source, layer method and opacity (single finish and aura stage).
void FireLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width), h = static_cast<std::size_t>(job.height);
    for (int y = t.y0; y < t.y1; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
            float o[3], e[3], out[3];
            MP_UnitLoad(o, job.source + i);
            // The image is stored by rows and the glow by columns, hence the two different indices
            // for one pixel.
            FireGlowPixel(s_fire, o, x * h + static_cast<std::size_t>(y), e);
            MP_calcLayerMethodOpacity(out, o, e, job.layertype, job.layeropa);
            // A pixel is loaded completely before it is stored, so the band also works when
            // job.source and job.dest are the same image, as in the aura stage.
            for (int ch = 0; ch < 3; ++ch)
                job.dest[i + ch] = MP_UnitStore(out[ch]);
        }
}

// Flame stage: clamped, no layer method.
void FireFlameBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width), h = static_cast<std::size_t>(job.height);
    for (int y = t.y0; y < t.y1; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
            float o[3], e[3];
            MP_UnitLoad(o, job.source + i);
            FireGlowPixel(s_fire, o, x * h + static_cast<std::size_t>(y), e);
            // The nested test sends NaN to 0, because a comparison with NaN is false.
            for (int ch = 0; ch < 3; ++ch)
                job.dest[i + ch] = MP_UnitStore(e[ch] > 0.0f ? (e[ch] < 1.0f ? e[ch] : 1.0f) : 0.0f);
        }
}

// ---- Smoke -------------------------------------------------------------------------

struct SSmokeRun
{
    const unsigned short* field;  // blurred field, column-major
    const float* turb;            // c0..c3 per pixel, column-major
    const float* waves;           // six values per row j, or null
    std::int64_t* density;        // D, column-major
    std::uint64_t* windows;       // one window of columns a task, or null
    std::size_t windowValues;
    int margin;                   // columns a window reaches beyond its block
    const float* plane;           // D as floats (after the streaks)
    float f[6];
    float w0, q, wind, kc, gt;
    float colour[3];
    float reach;  // sqrt(sqrt(w h)) * w
    int limit;
};
// Counterpart of s_fire under the same rules: filled under the operator lock, read by the tasks,
// and reset before the lock is released.
SSmokeRun s_smoke;

// Both the table and the fallback in SmokeTurbulenceBand use this one function, so the result
// doesn't depend on whether the table could be allocated.
inline void SmokeWaveRow(const SSmokeRun& r, int j, float out[6])
{
    const float fj = static_cast<float>(j);
    out[0] = -std::sin(fj * r.f[0]);
    out[1] = std::cos(fj * r.f[1]);
    out[2] = std::sin(fj * r.f[2]);
    out[3] = std::cos(fj * r.f[3]);
    out[4] = std::sin(fj * r.f[4]);
    out[5] = std::cos(fj * r.f[5]);
}

// Turbulence of the columns [y0, y1).
void SmokeTurbulenceBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SSmokeRun& r = s_smoke;
    const int h = job.height;
    const float k1 = MP_INV65535;
    const float scale = r.gt * 1.4f;
    // The member is const for the streak pass, which just reads it. This pass fills it, and tasks
    // don't collide because each writes its own columns.
    float* turb = const_cast<float*>(r.turb);
    // The pass is started with the image width as its row count, so y0 and y1 are columns here.
    for (int x = t.y0; x < t.y1; ++x)
        for (int y = 0; y < h; ++y) {
            const std::size_t i = static_cast<std::size_t>(x) * static_cast<std::size_t>(h) + static_cast<std::size_t>(y);
            const unsigned short* F = r.field + i * 3;
            float* c = turb + i * 4;
            c[0] = (static_cast<float>(F[0]) * k1 - 0.5f) * r.kc;
            c[1] = (static_cast<float>(F[2]) * k1 - 0.5f) * r.kc;
            // The two diagonals index the waves. Adding h keeps u positive: it runs from 1 to w +
            // h - 1, and s from 0 to w + h - 2, so a table of w + h rows covers both. For a 4 x 3
            // image that is 1 to 6 and 0 to 5 in 7 rows.
            const int u = x - y + h, s = x + y;
            float U[6], S[6];
            if (r.waves) {
                std::memcpy(U, r.waves + static_cast<std::size_t>(u) * 6, sizeof U);
                std::memcpy(S, r.waves + static_cast<std::size_t>(s) * 6, sizeof S);
            } else {
                SmokeWaveRow(r, u, U);
                SmokeWaveRow(r, s, S);
            }
            c[2] = ((U[1] + S[0]) + U[2]) * 0.333f * scale;
            // The -0.2 gives the vertical turbulence an upward bias, since negative y is up; the
            // three waves alone would swing evenly about zero.
            c[3] = (((U[3] + S[4]) + S[5]) * 0.333f - 0.2f) * scale;
        }
}

void SmokeStreak(const SSmokeRun& r, const MP_GlowAccWindow& density, const MP_Params* params, int w, int h, int x,
                 int y)
{
    const float k1 = MP_INV65535;
    const std::size_t hh = static_cast<std::size_t>(h);
    const std::size_t i = static_cast<std::size_t>(x) * hh + static_cast<std::size_t>(y);
    const unsigned short* F = r.field + i * 3;
    // Same length rule as in FireStreak, with a smaller dead zone of 0.001, so fainter contrast
    // already gives off smoke.
    float n = (std::fabs(static_cast<float>(F[1]) * k1 - 0.5f) * 2.0f - 0.001f) * r.reach;
    if (params->geometry_needed != 0)
        n = n * MP_calcGeometryMethodOpacity(x, y, w, h, 9, params);
    if (!(n >= 1.0f))
        return;
    n = std::min(n, static_cast<float>(r.limit));
    const int steps = static_cast<int>(n);
    const float da = 1.0f / n;
    // Starting at the pixel's centre makes the truncation below pick the seed pixel itself at step
    // 0.
    float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    float vx = static_cast<float>(F[0]) * k1 - 0.5f + r.wind, vy = -0.8f;
    float a = 0.0f, wgt = r.w0;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int s = 0; s < steps; ++s) {
        // As in the fire walk, this guards the index j. A NaN position also fails the test and
        // ends the streak.
        if (!(px >= 0.0f && py >= 0.0f && px < fw && py < fh))
            break;
        const std::size_t j = static_cast<std::size_t>(px) * hh + static_cast<std::size_t>(py);
        // a rises from 0 towards 1 along the path, so a streak is invisible at its seed and
        // thickens as it climbs, while wgt thins it out again.
        MP_GlowAccPut(density, j, a * wgt);
        const float K = a * a;
        const float* c = r.turb + j * 4;
        // Turbulence enters with a to the fourth power, so it barely acts at first: at a = 0.5 its
        // factor is 0.0625. The extra lift of 0.008 does the opposite and fades as a grows. The
        // factor 0.998 damps the speed.
        vy = (K * c[3] * K + (vy + c[1])) * 0.998f - (1.0f - K) * 0.008f;
        vx = (K * c[2] * K + (vx + c[0])) * 0.998f;
        px += vx;
        py += vy;
        a += da;
        wgt = wgt * r.q;
    }
}

// Seeds on the even columns and rows of the column blocks the task takes,
// into its window (merged into D after each block) or, for a task alone,
// into D itself.
void SmokeStreakTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SSmokeRun& r = s_smoke;
    const int w = job.width, h = job.height;
    int x0, x1;
    while (MP_GlowNextBlock(x0, x1)) {
        const MP_GlowAccWindow density = MP_GlowAccLines(r.density, r.windows, r.windowValues, t.task_index, w,
                                                         static_cast<std::size_t>(h), x0, x1, r.margin);
        // An odd block start is rounded up, for example 5 to 6, so the seeds are the even columns
        // of the image however the blocks fall. Counting from x0 would move the pattern with the
        // split.
        for (int x = x0 + (x0 & 1); x < x1; x += 2)
            for (int y = 0; y < h; y += 2)
                SmokeStreak(r, density, t.params, w, h, x, y);
        MP_GlowAccMerge(density);
    }
}

void SmokeFinishBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SSmokeRun& r = s_smoke;
    const std::size_t w = static_cast<std::size_t>(job.width), h = static_cast<std::size_t>(job.height);
    for (int y = t.y0; y < t.y1; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
            float orig[3], e[3], out[3];
            MP_UnitLoad(orig, job.source + i);
            // o is the share of the original that shows through. A density of 0.12 gives 1 -
            // sqrt(0.36) = 0.4, and from 1/3 upwards the smoke colour covers the pixel.
            float o = 1.0f - std::sqrt(r.plane[x * h + static_cast<std::size_t>(y)] * 3.0f);
            o = o > 0.0f ? o : 0.0f;
            for (int ch = 0; ch < 3; ++ch)
                e[ch] = (1.0f - o) * r.colour[ch] + o * orig[ch];
            MP_calcLayerMethodOpacity(out, orig, e, job.layertype, job.layeropa);
            for (int ch = 0; ch < 3; ++ch)
                job.dest[i + ch] = MP_UnitStore(out[ch]);
        }
}

// Frees what a run holds (null pointers skipped).
template <class... Blocks>
void FireFreeAll(Blocks*... blocks)
{
    (MP_Free(blocks), ...);
}

}  // namespace

int MP_calcPixelFire(int width, int height, unsigned short* source, unsigned short* dest, int sourceBytes,
                     int destBytes, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Taken before s_fire and the shared glow job are touched, and held to every return below.
    MP_OperatorLock lock;
    const float psf = params->previewscalingfactor;
    // A negative or NaN preview scale counts as 0. The streak weight then skips its division by sq
    // and falls back to 0.001.
    const float sq = std::sqrt(psf > 0.0f ? psf : 0.0f);
    SFireRun& r = s_fire;
    r = SFireRun{};
    const int rf = static_cast<int>(sq * MP_SliderValue(params, 0) * 25.0f);
    r.q = std::sqrt(MP_SliderValue(params, 1)) * sq * 0.01f + 0.989f;
    const float heat = MP_SliderValue(params, 2);
    r.w0 = (sq > 0.0f ? heat / sq : 0.0f) * 2.0f * 0.006f + 0.001f;
    // The brightest glow value is later scaled to this peak: 0.25 with heat 0, and 20.25 with heat
    // 1 at preview scale 1.
    const float peak = heat * heat * 10.0f * (psf + 1.0f) + 0.25f;
    const float aura = MP_SliderValue(params, 3);
    // Aura trades flame for halo: at 0 the factors are 1 and 0, at 1 they are 0.5 and 2.
    const float af = 1.0f - aura * 0.5f, aa = aura * 2.0f;
    // A slider at 0.5 means no wind; 0 and 1 give -1.5 and 1.5.
    r.wind = (MP_SliderValue(params, 4) * 2.0f - 1.0f) * 1.5f;
    r.k = (MP_SliderValue(params, 5) + 0.1f) * 0.1f;
    const float cr = FireColourPart(params->p[7][2]), cg = FireColourPart(params->p[7][3]),
                cb = FireColourPart(params->p[7][4]);
    // The tint is the colour scaled to length 1, so (1, 0.5, 0) becomes about (0.894, 0.447, 0).
    // The floor of 0.001 keeps black from dividing by zero.
    const float norm = std::sqrt(std::max(cr * cr + cg * cg + cb * cb, 0.001f));
    r.tint[0] = cr / norm;
    r.tint[1] = cg / norm;
    r.tint[2] = cb / norm;
    r.floatWalk = MP_GlowUseFloatWalk(width, height);
    r.reach = std::sqrt(std::sqrt(static_cast<float>(width) * static_cast<float>(height))) * static_cast<float>(width);
    r.limit = MP_GlowStepLimit(r.w0, r.q, width);
    const int R = MP_GlowRadius(params);

    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    MP_GlowProgressSplit progress;
    int preResult = 0;
    auto* pre = FirePrePass(width, height, source, sourceBytes, destBytes, params, progress, &preResult);
    if (!pre)
        return preResult;
    // Every buffer is held before anything is rearranged.
    auto* lum = reinterpret_cast<float*>(MP_GetBuffer(pixels * 4));
    // Each allocation is tried only if the one before it worked, so testing the last pointer
    // covers the whole chain. The lum block comes from MP_GetBuffer and is not freed here.
    auto* field = lum ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    auto* acc = field ? static_cast<std::int64_t*>(MP_Alloc(pixels * 24)) : nullptr;
    auto* colours = acc ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    auto* fieldT = colours ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    const int tasks = MP_GetThreadCount();
    r.margin = MP_GlowWindowMargin(tasks, kFireBlockColumns, kFireWindowMargin, static_cast<std::size_t>(height) * 24);
    r.windowValues = FireWindowValues(width, height, 3, kFireBlockColumns, r.margin);
    bool failed = !fieldT;
    // Null windows alone are not an error, as a lone task adds straight into A. That is why
    // failure is reported through the flag.
    std::uint64_t* windows = failed ? nullptr : MP_GlowAccWindows(tasks, r.windowValues, params, &failed);
    if (failed) {
        FireFreeAll(fieldT, colours, acc, field, pre);
        return -1;
    }
    MP_calcGeometryPrepare(width, height, 9, params);
    MP_GlowBeginJob(width, height, source, dest, params, 8, 9);
    MP_GlowBuildField(width, height, pre, lum, field, params, R, 0);
    MP_Free(pre);
    if (rf > 0)
        MP_MT_BlurRGB48BufferSymmetric(5 * rf, 5, width, height, field, field, 6, 6);
    SOperatorJob& job = g_GlowJob;
    // FirePrescaleBand works in place on job.dest, so the job points at the field for this one
    // pass and must be set back before the image is written.
    job.dest = field;
    MP_StructureRunSinglePass(FirePrescaleBand, params, &job, height);
    job.dest = dest;
    // Streaks mostly climb, and with columns stored in one piece a step up lands on nearby memory.
    // The field is transposed after blur and prescaling so that the streaks see both.
    MP_GlowTranspose(source, colours, width, height, params);
    MP_GlowTranspose(field, fieldT, width, height, params);
    MP_Free(field);
    MP_GlowClear(acc, static_cast<std::size_t>(pixels) * 24, params);
    r.colours = colours;
    r.field = fieldT;
    r.acc = acc;
    r.windows = windows;
    MP_GlowRunBlocks(FireStreakTask, params, tasks, width, kFireBlockColumns);
    MP_Free(windows);
    r.windows = nullptr;
    MP_Free(fieldT);
    MP_Free(colours);
    r.field = nullptr;
    r.colours = nullptr;
    const int aborted = MP_FrameAbortCode();
    if (aborted != MP_SUCCESS) {
        // All other blocks are already freed at this point, so the accumulator is the last one to
        // release on an abort.
        MP_Free(acc);
        r = SFireRun{};
        return aborted;
    }
    const std::size_t values = static_cast<std::size_t>(pixels) * 3;
    float* glow = MP_GlowAccToFloat(acc, values);
    float m = 0.0f;
    for (std::size_t i = 0; i < values; ++i)
        m = glow[i] > m ? glow[i] : m;
    // Scaling by the maximum makes flame brightness independent of how many streaks overlap. If no
    // streak was drawn, the glow stays zero, FireGlowPixel returns the original, and nothing is
    // divided by zero.
    if (m > 0.0f) {
        const float s = peak / m;
        for (std::size_t i = 0; i < values; ++i)
            glow[i] *= s;
    }
    r.glow = glow;
    const int ra = static_cast<int>(sq * static_cast<float>(height + width) * 0.2f);
    // The aura radius is a fifth of width plus height, scaled by sq: 400 for 1000 x 1000 at full
    // scale. Below 1 there is nothing to blur, so a single layered pass finishes the image.
    if (ra < 1) {
        r.stage = af;
        MP_StructureRunSinglePass(FireLayeredBand, params, &job, height);
    } else {
        r.stage = af;
        // This must run before the blur, which overwrites the sharp glow the flames are drawn
        // from.
        MP_StructureRunSinglePass(FireFlameBand, params, &job, height);
        // Height and width are swapped because the glow is stored by columns.
        MP_MT_BlurFloatRGBBuffer(ra, 5, height, width, glow, glow, 12, 12);
        r.stage = aa;
        // The aura goes on top of the flames just written, so the result serves as its own base.
        // The shared job gets its real source back afterwards.
        job.source = dest;
        MP_StructureRunSinglePass(FireLayeredBand, params, &job, height);
        job.source = source;
    }
    MP_Free(acc);
    // Clears the pointers to freed blocks so that no stale address stays in the shared run.
    r = SFireRun{};
    return 0;
}

int MP_calcPixelSmoke(int width, int height, unsigned short* source, unsigned short* dest, int sourceBytes,
                      int destBytes, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float psf = params->previewscalingfactor;
    const float sq = std::sqrt(psf > 0.0f ? psf : 0.0f);
    SSmokeRun& r = s_smoke;
    r = SSmokeRun{};
    const int Sb = static_cast<int>(sq * MP_SliderValue(params, 0) * 25.0f);
    // Fire takes this decay from a slider; here it is fixed, about 0.99607 a step at full scale.
    r.q = std::sqrt(0.5f) * sq * 0.01f + 0.989f;
    const float dens = MP_SliderValue(params, 2) * 1.2f;
    r.w0 = (sq > 0.0f ? dens * dens / sq : 0.0f) * 2.0f * 0.006f + 0.001f;
    r.wind = (MP_SliderValue(params, 3) * 2.0f - 1.0f) * 1.5f;
    r.kc = (MP_SliderValue(params, 4) + 0.1f) * 0.2f;
    r.gt = MP_SliderValue(params, 5) + 0.1f;
    // The slider picks a turbulence pattern through the number of reseedings: 9 at 0, 59 at 0.5.
    const int reseeds = static_cast<int>(MP_SliderValue(params, 6) * 100.0f + 9.0f);
    for (int c = 0; c < 3; ++c)
        r.colour[c] = FireColourPart(params->p[7][2 + c]);
    r.reach = std::sqrt(std::sqrt(static_cast<float>(width) * static_cast<float>(height))) * static_cast<float>(width);
    r.limit = MP_GlowStepLimit(r.w0, r.q, width);
    const int R = MP_GlowRadius(params);

    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    MP_GlowProgressSplit progress;
    int preResult = 0;
    auto* pre = FirePrePass(width, height, source, sourceBytes, destBytes, params, progress, &preResult);
    if (!pre)
        return preResult;
    // Every buffer is held before anything is rearranged.
    auto* lum = reinterpret_cast<float*>(MP_GetBuffer(pixels * 4));
    auto* field = lum ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    auto* density = field ? static_cast<std::int64_t*>(MP_Alloc(pixels * 8)) : nullptr;
    auto* fieldT = density ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    const int tasks = MP_GetThreadCount();
    r.margin = MP_GlowWindowMargin(tasks, kSmokeBlockColumns, kSmokeWindowMargin, static_cast<std::size_t>(height) * 8);
    r.windowValues = FireWindowValues(width, height, 1, kSmokeBlockColumns, r.margin);
    bool failed = !fieldT;
    std::uint64_t* windows = failed ? nullptr : MP_GlowAccWindows(tasks, r.windowValues, params, &failed);
    if (failed) {
        FireFreeAll(fieldT, density, field, pre);
        return -1;
    }
    MP_calcGeometryPrepare(width, height, 9, params);
    MP_GlowBeginJob(width, height, source, dest, params, 8, 9);
    MP_GlowBuildField(width, height, pre, lum, field, params, R, 0);
    MP_Free(pre);
    // The field is finished, so the lum buffer requested earlier is no longer needed when this
    // request is made.
    auto* turb = reinterpret_cast<float*>(MP_GetBuffer(pixels * 16));
    if (!turb) {
        // pre was freed just above, so it must not be in this list.
        FireFreeAll(windows, fieldT, density, field);
        return -1;
    }
    if (Sb > 0)
        MP_MT_BlurRGB48BufferSymmetric(5 * Sb, 5, width, height, field, field, 6, 6);

    // A fixed start seed makes the same settings give the same smoke on each run.
    MP_SetRandomSeed(0x12345678);
    for (int i = 0; i < reseeds; ++i) {
        const int r1 = MP_Random(), r2 = MP_Random();
        // Two draws of 15 bits form the next seed. The largest shifted value, 32767 * 65536, still
        // fits a signed 32-bit int.
        MP_SetRandomSeed(((r1 & 32767) << 16) + (r2 & 32767));
    }
    const float pi = 3.14159265358979f;
    // Dividing by width + height ties the waves to the image and not to pixels, so the pattern
    // keeps its shape at other sizes. With gt = 1 and a zero draw, the first wave makes 1.5 * 5.71
    // / 2, about 4.3 periods over the full range of j.
    const float d0 = 1.0f / static_cast<float>(width + height) * pi * r.gt;
    const float ci[6] = {5.71f, 3.64f, 9.43f, 9.93f, 5.37f, 21.43f};
    for (int i = 0; i < 6; ++i) {
        const int v = MP_Random();
        r.f[i] = (static_cast<float>(v % 32767) / 32767.0f + 1.5f) * ci[i] * d0;
    }
    // Without the table the same values are computed per pixel.
    const std::size_t rows = static_cast<std::size_t>(width) + static_cast<std::size_t>(height);
    auto* waves = static_cast<float*>(MP_Alloc(static_cast<std::uint64_t>(rows) * 24));
    // The frequencies in r.f must be final here, since the table stores waves computed from them.
    if (waves)
        for (std::size_t j = 0; j < rows; ++j)
            SmokeWaveRow(r, static_cast<int>(j), waves + j * 6);
    r.waves = waves;
    SOperatorJob& job = g_GlowJob;
    MP_GlowTranspose(field, fieldT, width, height, params);
    MP_Free(field);
    r.field = fieldT;
    r.turb = turb;
    // The streaks read this turbulence at each step, so the pass has to finish before they start.
    MP_StructureRunSinglePass(SmokeTurbulenceBand, params, &job, width);
    MP_Free(waves);
    r.waves = nullptr;
    MP_GlowClear(density, static_cast<std::size_t>(pixels) * 8, params);
    r.density = density;
    r.windows = windows;
    MP_GlowRunBlocks(SmokeStreakTask, params, tasks, width, kSmokeBlockColumns);
    MP_Free(windows);
    r.windows = nullptr;
    MP_Free(fieldT);
    r.field = nullptr;
    const int aborted = MP_FrameAbortCode();
    if (aborted != MP_SUCCESS) {
        MP_Free(density);
        r = SSmokeRun{};
        return aborted;
    }
    float* plane = MP_GlowAccToFloat(density, static_cast<std::size_t>(pixels));
    // The radius is at least 6 even without field blur, which spreads the density over the gaps
    // left by seeding every second column and row. Height and width are swapped for the column
    // order.
    MP_BlurFloatBuffer(2 * Sb + 6, 3, height, width, plane, plane, 4, 4);
    r.plane = plane;
    MP_StructureRunSinglePass(SmokeFinishBand, params, &job, height);
    // The plane was made from density and has no free of its own, so density is kept until the
    // finish pass has read it.
    MP_Free(density);
    r = SSmokeRun{};
    return 0;
}
