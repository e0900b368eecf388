// Kirlian glow: decaying coloured streaks from every contrasting pixel along
// the glow field, added to a smoothed copy of the image.

#include "engine/operators/structure/mp_structure_glow.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_operator_shared.h"

#include <algorithm>
#include <cstring>

namespace {

// Smooths the image, derives the glow field from the smoothed copy and sends a fading streak from
// each pixel with enough contrast, summing the deposits in a fixed-point accumulator. The output
// pass then adds these sums to the weighted smoothed image, plainly or through the layer blend.
// MP_calcPixelKirlian fills the run record s_kirlian before the tasks start, and they only read it
// while adding into their windows. The accumulator and noise must be prepared before the first
// streak, and all windows merged before the output pass reads the sums.
struct SKirlianRun
{
    const unsigned short* smooth;  // S, the smoothed image
    const unsigned short* field;
    const std::int16_t* noise;     // nx, ny per pixel
    std::int64_t* acc;             // A, three sums per pixel
    std::uint64_t* windows;        // one window of the rows a task, or null
    std::size_t windowValues;      // values of one window
    int margin;                    // rows a window reaches beyond its block
    // Weight of the first deposit, its factor per step, strength of the field's push, scale of the
    // start velocity, strength of the noise push, and share of the smoothed image in the result.
    float w0, q, kf, kv, u, wi;
    // Colour a streak has faded to when it reaches its full length.
    float tint[3];
    float reach;  // sqrt(sqrt(w h)) * 0.5 * 5000
    int limit;    // M
    bool fieldOn, noiseOn, floatWalk;
};
SKirlianRun s_kirlian;

// Contrast sets the number of steps, and the field's two gradient channels set the start velocity.
// Each step deposits the weighted colour, lets the field and noise at the current pixel bend the
// velocity, then moves on. The walk type changes only the position arithmetic.
template <class Walk>
void KirlianStreak(const SKirlianRun& r, const MP_GlowAccWindow& acc, int w, int h, int x, int y)
{
    const float k = MP_INV65535;
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    const unsigned short* F = r.field + i * 3;
    // Contrast is neutral at 0.5, and deviations up to 0.0025 give no streak. In a 1600 x 900
    // image reach is about 86600, so a contrast of 0.51 asks for (0.02 - 0.005) * 86600, about
    // 1299 steps, before the limit.
    float n = (std::fabs(static_cast<float>(F[1]) * k - 0.5f) * 2.0f - 0.005f) * r.reach;
    // Drops streaks shorter than one step, and NaN as well.
    if (!(n >= 1.0f))
        return;
    n = std::min(n, static_cast<float>(r.limit));
    const int steps = static_cast<int>(n);
    const float inv = 1.0f / n;
    float c[3], dc[3];
    for (int ch = 0; ch < 3; ++ch) {
        c[ch] = static_cast<float>(r.smooth[i * 3 + ch]) * k;
        // Uses the length after limiting, so a shortened streak still fades fully towards the
        // tint.
        dc[ch] = (r.tint[ch] - c[ch]) * inv;
    }
    float wgt = r.w0;
    Walk walk;
    walk.Start(static_cast<float>(x), static_cast<float>(y),
               MP_GlowUnits(r.kv * (static_cast<float>(F[0]) * k - 0.5f)),
               MP_GlowUnits(r.kv * (static_cast<float>(F[2]) * k - 0.5f)));
    for (int s = 0; s < steps; ++s) {
        // Checked before the position is used as an index. A streak that leaves the image ends
        // there, even if its path would curve back.
        if (!walk.Inside(w, h))
            break;
        const std::size_t j =
            static_cast<std::size_t>(walk.Y()) * static_cast<std::size_t>(w) + static_cast<std::size_t>(walk.X());
        for (int ch = 0; ch < 3; ++ch)
            MP_GlowAccPut(acc, j * 3 + ch, c[ch] * wgt);
        if (r.fieldOn || r.noiseOn) {
            float dx = 0.0f, dy = 0.0f;
            if (r.fieldOn) {
                const unsigned short* Fs = r.field + j * 3;
                // The stored middle value 32767 gives no push; the extremes give about half of kf
                // in pixels per step.
                dx += r.kf * static_cast<float>(static_cast<int>(Fs[0]) - 32767) / 65535.0f;
                dy += r.kf * static_cast<float>(static_cast<int>(Fs[2]) - 32767) / 65535.0f;
            }
            if (r.noiseOn) {
                dx += static_cast<float>(r.noise[j * 2]) * r.u / 65535.0f;
                dy += static_cast<float>(r.noise[j * 2 + 1]) * r.u / 65535.0f;
            }
            walk.Push(MP_GlowUnits(dx), MP_GlowUnits(dy));
        }
        // Moving after the deposit puts the first and heaviest one on the starting pixel itself.
        walk.Move();
        wgt = wgt * r.q;
        for (int ch = 0; ch < 3; ++ch)
            c[ch] += dc[ch];
    }
}

// Seed rows a block, and the rows a task's window reaches above and below
// them: most streaks end inside, the rest add atomically.
constexpr int kKirlianBlockRows = 8;
constexpr int kKirlianWindowMargin = 128;

// Streaks of the row blocks the task takes, into its window (merged into A
// after each block) or, for a task alone, into A itself.
void KirlianStreakTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SKirlianRun& r = s_kirlian;
    const int w = job.width, h = job.height;
    int y0, y1;
    while (MP_GlowNextBlock(y0, y1)) {
        // The window follows the block, so it is set up anew for each one.
        const MP_GlowAccWindow acc = MP_GlowAccLines(r.acc, r.windows, r.windowValues, t.task_index, h,
                                                     static_cast<std::size_t>(w) * 3, y0, y1, r.margin);
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                if (r.floatWalk)
                    KirlianStreak<MP_GlowFloatWalk>(r, acc, w, h, x, y);
                else
                    KirlianStreak<MP_GlowFixedWalk>(r, acc, w, h, x, y);
            }
        // Must come before the next block is taken, because the same cells then stand for other
        // rows.
        MP_GlowAccMerge(acc);
    }
}

// Limits the sum only at the top. A negative colour parameter can make the tint, and so the sum,
// negative; KirlianPlainBand cuts that off itself.
inline void KirlianEffect(const SKirlianRun& r, std::size_t i, float e[3])
{
    for (int ch = 0; ch < 3; ++ch) {
        const float v = r.wi * static_cast<float>(r.smooth[i * 3 + ch]) * MP_INV65535 + MP_GlowAccValue(r.acc[i * 3 + ch]);
        e[ch] = v < 1.0f ? v : 1.0f;
    }
}

void KirlianPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i) {
        float e[3];
        KirlianEffect(s_kirlian, i, e);
        for (int ch = 0; ch < 3; ++ch)
            job.dest[i * 3 + ch] = MP_UnitStore(e[ch] > 0.0f ? e[ch] : 0.0f);
    }
}

void KirlianLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        KirlianEffect(s_kirlian, static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + x, F);
        return 1.0f;
    });
}

constexpr std::uint32_t kKirlianNoiseSeed = 0x12345678u;

struct SKirlianPrepare
{
    std::int16_t* noise;
    std::int64_t* acc;
    int width;
};
SKirlianPrepare s_prepare;

// Rows [y0, y1): the noise pairs of the global generator's sequence from its
// seed 0x12345678, row by row from the top (each band starts at its first
// pair's seed), and the accumulator cleared.
void KirlianPrepareBand(TaskFuncParams t)
{
    const SKirlianPrepare& j = s_prepare;
    const std::size_t w = static_cast<std::size_t>(j.width);
    const std::size_t first = static_cast<std::size_t>(t.y0) * w, end = static_cast<std::size_t>(t.y1) * w;
    // Each pixel uses two draws, so a band starting at row 3 of a 100 pixel wide image skips 600.
    // The noise is therefore the same however the rows are cut.
    std::uint32_t seed = MP_RandomSeedAfter(kKirlianNoiseSeed, first * 2);
    for (std::size_t i = first * 2; i < end * 2; ++i) {
        seed = MP_RandomNextSeed(seed);
        // Maps 0..32767 to the odd numbers from -32767 to 32767, which fit the 16-bit type.
        j.noise[i] = static_cast<std::int16_t>((MP_RandomOutput(seed) & 32767) * 2 - 32767);
    }
    std::memset(j.acc + first * 3, 0, (end - first) * 3 * sizeof(std::int64_t));
}

// A single NaN would otherwise spread through the common norm into all three tint parts.
inline float ColourPart(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

int MP_calcPixelKirlian(int width, int height, unsigned short* source, unsigned short* dest, int sourceBytes,
                        int destBytes, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held for the whole run, since s_kirlian, s_prepare and g_GlowJob are shared by all calls.
    MP_OperatorLock lock;
    const float psf = params->previewscalingfactor;
    const float sq = std::sqrt(psf > 0.0f ? psf : 0.0f);
    const float glaettung = MP_SliderValue(params, 0);
    const int R = MP_GlowRadius(params);
    const int Sb = static_cast<int>(sq * glaettung * 25.0f);
    SKirlianRun& r = s_kirlian;
    r = SKirlianRun{};
    // With slider value 0.25 and preview factor 1 the factor is 0.5 * 0.01 + 0.989 = 0.994 per
    // step.
    r.q = std::sqrt(MP_SliderValue(params, 1)) * sq * 0.01f + 0.989f;
    r.w0 = (sq > 0.0f ? MP_SliderValue(params, 2) / sq : 0.0f) * 2.0f * 0.006f + 0.001f;
    r.wi = MP_SliderValue(params, 3);
    // Slider values 0, 0.5 and 1 give 1, 0 and -1, so the lower half sends streaks towards the
    // darker side and the upper half towards the brighter one.
    const float b = (1.0f - MP_SliderValue(params, 4)) * 2.0f - 1.0f;
    r.kv = b * 5.0f;
    // Taking the sign of b keeps the push's relation to the start direction when that is reversed.
    // A slider value of 0.5 gives 0 and switches the push off.
    r.kf = MP_Sign(b) * (MP_SliderValue(params, 5) * 2.0f - 1.0f) * -0.01f * 5.0f;
    r.u = MP_SliderValue(params, 6) * 0.02f;
    const float cr = ColourPart(params->p[7][2]), cg = ColourPart(params->p[7][3]), cb = ColourPart(params->p[7][4]);
    // The floor keeps a black colour from dividing by zero; its tint is then simply black.
    const float norm = std::sqrt(std::max(cr * cr + cg * cg + cb * cb, 0.001f));
    r.tint[0] = cr / norm;
    r.tint[1] = cg / norm;
    r.tint[2] = cb / norm;
    r.fieldOn = std::fabs(r.kf) >= 0.001f;
    r.noiseOn = r.u >= 0.001f;
    r.floatWalk = MP_GlowUseFloatWalk(width, height);
    r.reach = std::sqrt(std::sqrt(static_cast<float>(width) * static_cast<float>(height))) * 0.5f * 5000.0f;
    // Steps whose weight has dropped below 0.0001 are not walked. A w0 of 0.007 with q = 0.994
    // stops after about 706.
    r.limit = MP_GlowStepLimit(r.w0, r.q, 5000);

    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* smooth = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    if (!smooth)
        return -1;
    MP_GlowProgressSplit progress;
    {
        MP_Params copy = MP_GlowPrePassParams(params, 0.1f, glaettung);
        const float kw = psf * 50.0f * params->unit_kernel_multiplier;
        // The smoothing's kernel widths go into the copy, so the caller's record keeps its own.
        MP_calcKernelWidths(kw > 0.0f ? (kw < 500.0f ? static_cast<int>(kw) : 500) : 0, &copy);
        const int pre = MP_calcPixelImageSmooth(width, height, source, smooth, sourceBytes, destBytes, &copy);
        if (pre != 0) {
            // Without the smoothed image there is nothing to build on.
            MP_Free(smooth);
            const int aborted = MP_FrameAbortCode();
            return aborted != MP_SUCCESS ? aborted : -1;
        }
    }
    progress.AfterPrePass();
    auto* lum = reinterpret_cast<float*>(MP_GetBuffer(pixels * 4));
    auto* field = lum ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    auto* acc = field ? static_cast<std::int64_t*>(MP_Alloc(pixels * 24)) : nullptr;
    // Each request depends on the one before, so a null acc stands for a failure of any of the
    // three.
    if (!acc) {
        MP_Free(field);
        MP_Free(smooth);
        return -1;
    }
    MP_calcGeometryPrepare(width, height, 9, params);
    MP_GlowBeginJob(width, height, source, dest, params, 8, 9);
    // The field is built from the smoothed image, while the job's source stays the original for
    // the layer blend.
    MP_GlowBuildField(width, height, smooth, lum, field, params, R, Sb);
    // The luminance plane is not needed once the field stands, so the noise buffer is requested
    // only now.
    auto* noise = reinterpret_cast<std::int16_t*>(MP_GetBuffer(pixels * 4));
    if (!noise) {
        MP_Free(field);
        MP_Free(acc);
        MP_Free(smooth);
        return -1;
    }
    const int tasks = MP_GetThreadCount();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 24;
    r.margin = MP_GlowWindowMargin(tasks, kKirlianBlockRows, kKirlianWindowMargin, rowBytes);
    // A window never needs more rows than the image has.
    const int rows = std::min(height, kKirlianBlockRows + 2 * r.margin);
    r.windowValues = static_cast<std::size_t>(rows) * static_cast<std::size_t>(width) * 3;
    bool failed = false;
    std::uint64_t* windows = MP_GlowAccWindows(tasks, r.windowValues, params, &failed);
    if (failed) {
        MP_Free(field);
        MP_Free(acc);
        MP_Free(smooth);
        return -1;
    }
    r.windows = windows;
    s_prepare = {noise, acc, width};
    MP_StructureRunSinglePass(KirlianPrepareBand, params, &g_GlowJob, height);
    s_prepare = {};
    // The generator left where the draws of the pairs in order leave it.
    MP_SetRandomSeed(static_cast<int>(MP_RandomSeedAfter(kKirlianNoiseSeed, pixels * 2)));
    // The tasks read these through s_kirlian, so they must be set before the blocks run.
    r.smooth = smooth;
    r.field = field;
    r.noise = noise;
    r.acc = acc;

    SOperatorJob& job = g_GlowJob;
    MP_GlowRunBlocks(KirlianStreakTask, params, tasks, height, kKirlianBlockRows);
    // Every block taken was merged by its task, even when an abort came in between, so the windows
    // hold nothing more.
    MP_Free(windows);
    r.windows = nullptr;
    MP_Free(field);
    r.field = nullptr;
    const int aborted = MP_FrameAbortCode();
    // After an abort the sums are incomplete, so the output pass is skipped and the abort code
    // returned.
    if (aborted == MP_SUCCESS) {
        const bool layered = MP_StructureLayered(job, params);
        MP_StructureRunSinglePass(layered ? KirlianLayeredBand : KirlianPlainBand, params, &job, height);
    }
    MP_Free(acc);
    MP_Free(smooth);
    // Leaves no pointers to the freed buffers in the shared record.
    r = SKirlianRun{};
    return aborted != MP_SUCCESS ? aborted : 0;
}
