// Hatching: thousands of short slanted anti-aliased strokes, each in the
// colour found at its middle, in a reproducible pseudo-random pattern. The
// strokes are made in chunks of 65536; at most four bands draw the strokes
// that lie wholly in their rows, one leftover task the rest.

#include "engine/operators/creative/mp_creative_colour.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Scatters semi-transparent strokes over a copy of the source and then, if the settings need it,
// blends the painted image with the untouched source. For each chunk the entry point fills the
// stroke arrays, the bands paint the strokes that fit them in parallel, and the same band function
// runs once more alone for those still pending. Arrays and canvas are shared through s_hatchJob,
// so the bands must have finished before that last run and before the next chunk overwrites the
// arrays.
constexpr int kHatchChunk = 65536;

// One chunk of strokes and what the band tasks read.
struct SHatchJob
{
    int width = 0, height = 0;
    float slope = 0.0f;  // a, columns per row
    unsigned short* canvas = nullptr;
    int count = 0;
    const float* y = nullptr;
    const float* x = nullptr;
    const float* w = nullptr;
    const float* len = nullptr;
    // 1 until the stroke is painted. A whole byte per stroke lets bands clear neighbouring entries
    // without touching the same memory location.
    unsigned char* pending = nullptr;
};
SHatchJob s_hatchJob;

inline int HatchClamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Draws stroke i; rows below min(y0 + u, H - 1), so the bottom row stays.
void HatchStroke(const SHatchJob& job, int i)
{
    const int W = job.width, H = job.height;
    // len is half the stroke's height in rows. The caller keeps it at 1 or more, which also keeps
    // the division for q defined.
    const float a = job.slope, xi = job.x[i], yi = job.y[i], len = job.len[i], wi = job.w[i];
    const int y0 = static_cast<int>(yi), u = static_cast<int>(2.0f * len);
    if (y0 >= H || y0 + u < 0)
        return;
    // The colour comes from the canvas, so it can include strokes painted earlier. For len >= 1
    // the middle row lies within y0 .. y0 + u, hence a band reads no other band's rows.
    const int mx = HatchClamp(static_cast<int>(len * a + xi), 0, W - 1);
    const int my = HatchClamp(static_cast<int>(len + yi), 0, H - 1);
    const unsigned short* mid = job.canvas + (static_cast<std::size_t>(my) * W + mx) * 3;
    const int colour[3] = {mid[0], mid[1], mid[2]};
    const int rEnd = y0 + u < H - 1 ? y0 + u : H - 1;
    float X = xi;
    // X advances in the loop header, so rows and columns skipped outside the image still count and
    // the stroke keeps its slant.
    for (int r = y0; r < rEnd; ++r, X += a) {
        const int L = static_cast<int>(X);
        if (L < 0 || L >= W || r < 0)
            continue;
        const int k = r - y0;
        const float q = static_cast<float>(k) / (2.0f * len);
        // Rises from 0 to full opacity at 80 % of the stroke, then drops to 0 at its end: q = 0.4
        // and q = 0.9 both give 0.5.
        const float fade = q < 0.8f ? 1.25f * q : 1.0f - (q - 0.8f) * 5.0f;
        const float O = (1.0f - (X - static_cast<float>(L))) * wi * fade;
        // Weights of 14 bits keep the blend within a 32-bit int: 65535 * 16383 is about 1.07
        // billion.
        const int P = static_cast<int>(O * 16383.0f);
        unsigned short* px = job.canvas + (static_cast<std::size_t>(r) * W + L) * 3;
        for (int c = 0; c < 3; ++c)
            px[c] = static_cast<unsigned short>((colour[c] * P + px[c] * (16383 - P)) >> 14);
        if (L + 1 < W) {
            const int S = static_cast<int>((1.0f - O) * wi * fade * 16383.0f);
            for (int c = 0; c < 3; ++c)
                px[3 + c] = static_cast<unsigned short>((colour[c] * S + px[3 + c] * (16383 - S)) >> 14);
        }
    }
}

// The chunk's pending strokes whose rows y0 .. y0 + u lie in [y0, y1) of the task.
void HatchBand(TaskFuncParams t)
{
    const SHatchJob& job = *static_cast<const SHatchJob*>(t.job);
    for (int i = 0; i < job.count; ++i) {
        const int y0 = static_cast<int>(job.y[i]);
        const int u = static_cast<int>(2.0f * job.len[i]);
        // The span first: another band may be marking this stroke.
        if (y0 < t.y0 || y0 + u >= t.y1 || !job.pending[i])
            continue;
        HatchStroke(job, i);
        // Bands do not overlap and a stroke must fit whole, so at most one band gets here for a
        // given stroke; the flag then keeps the leftover run from painting it again.
        job.pending[i] = 0;
    }
}

}  // namespace

int MP_calcPixelHatching(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The untouched source for the blend; without it the strokes still go on dest.
    MP_CreativeOutput copy(pixels * 6, source, dest);
    // Has to be filled before anything is painted, since dest may be the source buffer itself.
    unsigned short* original = copy.get();
    if (original)
        std::memcpy(original, source, pixels * 6);
    if (dest != source)
        std::memcpy(dest, source, pixels * 6);

    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // An image of 4000 x 3000 gets about 17500 strokes at slider 0 and 1.75 million at slider 1,
    // which is 27 chunks.
    const int N = static_cast<int>((H + W) * 250.0f * (MP_SliderValue(params, 0) * 0.99f + 0.01f));
    const float psf = params->previewscalingfactor > 0.0f ? params->previewscalingfactor : 0.0f;
    // Upper limit of the half height: about 63 rows for H = 1000, slider 1 and a preview factor of
    // 1.
    const float L0 = std::pow(H, 0.6f) * (MP_SliderValue(params, 1) * 0.99f + 0.01f) * std::sqrt(psf);
    const float strength = MP_SliderValue(params, 3);
    std::vector<float> ys(kHatchChunk), xs(kHatchChunk), ws(kHatchChunk), lens(kHatchChunk);
    std::vector<unsigned char> pending(kHatchChunk);

    SHatchJob& job = s_hatchJob;
    job = SHatchJob{};
    job.width = width;
    job.height = height;
    // Slider 0.5 gives upright strokes; 0 and 1 lean them by two columns per row to either side.
    job.slope = (MP_SliderValue(params, 2) - 0.5f) * 4.0f;
    job.canvas = dest;
    job.y = ys.data();
    job.x = xs.data();
    job.w = ws.data();
    job.len = lens.data();
    job.pending = pending.data();
    const int threads = MP_GetThreadCount() > 0 ? MP_GetThreadCount() : 1;
    const int bands = MP_Min(4, threads);

    // The fixed seed and the order of the three draws per stroke (column, weight, length) define
    // the pattern. An added or moved draw changes the strokes that follow.
    MP_SetRandomSeed(0x12345678);
    for (int o0 = 0; o0 < N && MP_GetCalcAbort() != 1; o0 += kHatchChunk) {
        const int o1 = N - o0 > kHatchChunk ? o0 + kHatchChunk : N;
        const int K = o1 - o0;
        for (int i = 0; i < K; ++i) {
            // Spreads each chunk evenly over the height, from -0.2 H to just under 1.2 H, so
            // strokes can enter from above the image.
            ys[i] = (static_cast<float>(i) / static_cast<float>(K + 1) * 1.4f - 0.2f) * H;
            const int r1 = MP_Random() & 0x7FFF;
            xs[i] = (static_cast<float>(r1) / 32768.0f * 1.2f - 0.1f) * W;
            const int r2 = MP_Random() & 0x7FFF;
            ws[i] = static_cast<float>(r2) / 32768.0f * 0.4f * strength;
            const int r3 = MP_Random() & 0x7FFF;
            lens[i] = MP_MaxF(1.0f, (static_cast<float>(r3) / 32768.0f * 0.5f + 0.5f) * L0);
            pending[i] = 1;
        }
        job.count = K;
        TaskFuncParams t{};
        t.params = params;
        t.job = &s_hatchJob;
        t.task_count = bands;
        for (int b = 0; b < bands; ++b) {
            const int start = static_cast<int>(static_cast<float>(b) * H / static_cast<float>(bands));
            // Uses the same expression as the next band's start, so the bands meet without gap or
            // overlap.
            const int end = static_cast<int>(static_cast<float>(b + 1) * H / static_cast<float>(bands));
            t.y0 = start > 0 ? start : 0;
            t.y1 = end < height ? end : height;
            t.task_index = b;
            if (t.y1 > t.y0)
                MP_MT_RunTask(HatchBand, &t);
        }
        // The leftover strokes can touch the rows of several bands. They include those that begin
        // above row 0 or run past the bottom, which no band accepts.
        MP_MT_WaitForTasks();
        // Strokes across a band border, alone.
        t.y0 = -height;
        t.y1 = 2 * height;
        HatchBand(t);
        MP_ReportKernelProgress(static_cast<float>(o0) / static_cast<float>(N));
    }
    // Drops the pointers to the local vectors before these are destroyed.
    job = SHatchJob{};
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;
    if (!original)
        return MP_SUCCESS;

    MP_FrameBeginJob(width, height, original, dest, params, 4, 5);
    // The painted image is both the effect input and the output of the blend.
    g_OperatorJob.effect = dest;
    if (MP_OperatorNeedsComposition(g_OperatorJob, params))
        MP_RunOperatorMultiPass(MP_BlendEffectImageBandGeo5, params, height, 8);
    return MP_FrameAbortCode();
}
