// HD chroma denoise and sharpen: non-local means on each of R, G and B
// separately, every candidate of the diamond window weighted per channel by
// its patch difference in that channel. The workers read only the float
// plane, so source and destination may be one image.

#include "engine/operators/denoise/mp_denoise_hd.h"
#include "engine/operators/denoise/mp_denoise_hd_window.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cstddef>

namespace {

// Adds one candidate c (its R sample) to the per-channel sums; n offsets.
template <int N>
inline void AddCandidate(const float* c, const std::ptrdiff_t* off, const float (*ref)[13], const float* w, int n,
                         const float* E, float Wc[3], float Ac[3])
{
    // A fixed N lets the compiler unroll the loop for an uncut patch. N = 0 takes the length from
    // n, for patches cut at the image edge.
    const int count = N > 0 ? N : n;
    for (int ch = 0; ch < 3; ++ch) {
        float D = 0.0f;
        for (int j = 0; j < count; ++j) {
            const float d = c[off[j] + ch] - ref[ch][j];
            D += w[j] * (d * d);
        }
        // The weights w add up to 65535, so D is the mean squared difference on the table's scale:
        // a difference of 0.1 at every sample gives 0.01 * 65535 = 655.35, whatever the patch
        // size.
        const float wc = E[MP_TableIndex(D)];
        Wc[ch] += wc;
        Ac[ch] += wc * c[ch];
    }
}

// Per-channel patch distances of four candidates at once (twelve independent
// sums, each in the patch order of AddCandidate).
template <int N>
inline void Distances4(const float* px, const int* offsets, const std::ptrdiff_t* off, const float (*ref)[13],
                       const float* w, float D[4][3])
{
    const float* c[4] = {px + offsets[0], px + offsets[1], px + offsets[2], px + offsets[3]};
    for (int k = 0; k < 4; ++k)
        D[k][0] = D[k][1] = D[k][2] = 0.0f;
    // Float sums depend on the order of their terms, so each sum must take j rising, as
    // AddCandidate does, or the fast and the cut path would stop giving the same bytes.
    for (int j = 0; j < N; ++j) {
        const std::ptrdiff_t o = off[j];
        const float wj = w[j];
        for (int k = 0; k < 4; ++k)
            for (int ch = 0; ch < 3; ++ch) {
                const float d = c[k][o + ch] - ref[ch][j];
                D[k][ch] += wj * (d * d);
            }
    }
}

// Filters the rows y0 to y1 of one band. It writes only its own rows of dest and reads pixels from
// the finished plane, so bands can run side by side. Blend and Sharpen are compile-time flags,
// which keeps their tests out of the pixel loop.
template <int K, bool Blend, bool Sharpen>
void ChromaTask(TaskFuncParams t)
{
    const SHDOperatorJob& job = *static_cast<const SHDOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const int W = job.width, H = job.height, L = job.L;
    // Size of the diamond: 1 + 3 + 1 = 5 offsets for K = 1 and 1 + 3 + 5 + 3 + 1 = 13 for K = 2.
    constexpr int N = K == 1 ? 5 : 13;
    const std::size_t W3 = static_cast<std::size_t>(W) * 3;
    const hdwin::Patches pp = hdwin::MakePatches(K, job.a, static_cast<std::ptrdiff_t>(W3), 3, 0);
    const hdwin::Patch& patch = pp.patch;
    const hdwin::CutPatch& full = pp.full;
    const std::ptrdiff_t* fullOff = pp.off;
    const float* E = MP_OperatorTable;
    const bool fast = MP_HDFastPath() != 0;
    // Plane offsets of the interior window's candidates, in window order.
    int offsets[2 * 50 * 50 + 2 * 50 + 1];
    int count = 0;
    // A diamond of radius L has 2 L L + 2 L + 1 candidates, which for L = 50 is 5101, the size of
    // the array. A larger L leaves count at 0, and every pixel then takes the cut path below.
    for (int sy = -L; sy <= L && L <= 50; ++sy) {
        const int r = L - (sy < 0 ? -sy : sy);
        for (int sx = -r; sx <= r; ++sx)
            offsets[count++] = sy * static_cast<int>(W3) + sx * 3;
    }
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < W; ++x) {
            const float* px = job.plane + static_cast<std::size_t>(y) * W3 + static_cast<std::size_t>(x) * 3;
            unsigned short* out = job.dest + static_cast<std::size_t>(y) * W3 + static_cast<std::size_t>(x) * 3;
            const float src[3] = {px[0], px[1], px[2]};
            const float lum = params->lumr * src[0] + params->lumg * src[1] + params->lumb * src[2];
            float g = 1.0f;
            if (Blend && params->geometry_needed != 0) {
                g = MP_calcGeometryMethodOpacity(x, y, W, H, job.geometryrow, params);
                // Where the shapes have no opacity the source value is still written, because dest
                // may be another image, and the costly window search is skipped.
                if (g <= 0.0f) {
                    for (int c = 0; c < 3; ++c)
                        out[c] = MP_UnitStore(src[c]);
                    continue;
                }
            }
            float Wc[3] = {0.0f, 0.0f, 0.0f}, Ac[3] = {0.0f, 0.0f, 0.0f};
            float ref[3][13];
            // Away from the edges each candidate sees the whole patch, so one set of offsets and
            // weights serves all of these pixels.
            if (fast && count > 0 && MP_HDInterior(x, y, W, H, K, L)) {
                for (int j = 0; j < N; ++j)
                    for (int ch = 0; ch < 3; ++ch)
                        ref[ch][j] = px[fullOff[j] + ch];
                int n = 0;
                for (; n + 4 <= count; n += 4) {
                    float D[4][3];
                    Distances4<N>(px, offsets + n, fullOff, ref, full.w, D);
                    for (int k = 0; k < 4; ++k) {
                        const float* c = px + offsets[n + k];
                        for (int ch = 0; ch < 3; ++ch) {
                            const float wc = E[MP_TableIndex(D[k][ch])];
                            Wc[ch] += wc;
                            Ac[ch] += wc * c[ch];
                        }
                    }
                }
                // The count is 2 L (L + 1) + 1, one more than a multiple of four, so the groups
                // leave a single candidate: L = 1 has 5, one group and one left over.
                for (; n < count; ++n)
                    AddCandidate<N>(px + offsets[n], fullOff, ref, full.w, N, E, Wc, Ac);
            } else {
                const MP_HDWindowBounds b = MP_HDWindowAt(x, y, W, H, K, L);
                // Cut rescales the weights that remain to the sum 65535, so distances near an edge
                // index the table on the same scale as those inside.
                const hdwin::CutPatch cp = hdwin::Cut(patch, b.kx0, b.kx1, b.ky0, b.ky1);
                std::ptrdiff_t off[13];
                for (int j = 0; j < cp.n; ++j) {
                    off[j] = static_cast<std::ptrdiff_t>(cp.dy[j]) * static_cast<std::ptrdiff_t>(W3) + cp.dx[j] * 3;
                    for (int ch = 0; ch < 3; ++ch)
                        ref[ch][j] = px[off[j] + ch];
                }
                for (int vy = b.vy0; vy <= b.vy1; ++vy) {
                    const int r = L - (vy < 0 ? -vy : vy);
                    int u0, u1;
                    // The columns are limited by the cut patch, not by the pixel alone. At x = 0
                    // with K = 1 and r = 1 in a wide image the patch spans 0..1, and u runs from 0
                    // to 1.
                    MP_HDWindowColumns(b, x, W, r, &u0, &u1);
                    const float* row = px + static_cast<std::ptrdiff_t>(vy) * static_cast<std::ptrdiff_t>(W3);
                    for (int u = u0; u <= u1; ++u)
                        AddCandidate<0>(row + u * 3, off, ref, cp.w, cp.n, E, Wc, Ac);
                }
            }
            const float m = MP_MaskCurveTable[static_cast<unsigned short>(static_cast<int>(lum * 65535.0f))];
            float R[3];
            for (int c = 0; c < 3; ++c) {
                // The pixel is always a candidate of its own window, with distance 0, so Wc
                // contains at least the table's weight for that distance.
                const float nlm = Ac[c] / Wc[c];
                // Sharpening adds the detail that denoising would remove, since 2 src - nlm = src
                // + (src - nlm). With src 0.6, nlm 0.5 and m 0.5 it gives 0.65, where denoising
                // gives 0.55.
                R[c] = Sharpen ? m * (2.0f * src[c] - nlm) + (1.0f - m) * src[c] : m * nlm + (1.0f - m) * src[c];
            }
            if (Blend) {
                float D[3];
                MP_calcLayerMethodOpacity(D, src, R, job.blendmode, job.opacity);
                MP_calcGeometryMethodBlend(R, src, D, g);
            }
            // Sharpening can overshoot the unit range, so the result is limited before the store.
            // A NaN fails the first comparison and becomes 0.
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(R[c] > 0.0f ? (R[c] < 1.0f ? R[c] : 1.0f) : 0.0f);
        }
    }
}

// Turns the run-time patch radius into a template argument. Any K other than 1 runs as 2.
template <bool Blend, bool Sharpen>
void ChromaTaskK(TaskFuncParams t)
{
    if (static_cast<const SHDOperatorJob*>(t.job)->K == 1)
        ChromaTask<1, Blend, Sharpen>(t);
    else
        ChromaTask<2, Blend, Sharpen>(t);
}

int ChromaDriver(int W, int H, unsigned short* source, unsigned short* dest, MP_Params* params, EHDVariant variant,
                 bool sharpen)
{
    const int check = MP_FrameCheckCall(W, H, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Taken once the arguments have passed and held until return, because the job record and the
    // tables are shared by all operators of the module.
    MP_OperatorLock lock;
    const float q = params->p[1][0];
    const MP_HDRadii radii = MP_HDQualityRadii(variant, q);
    float* plane = reinterpret_cast<float*>(
        MP_GetBuffer(static_cast<std::uint64_t>(W) * static_cast<std::uint64_t>(H) * 12));
    if (!plane)
        return -1;
    // This clears the job record, so every field below has to be set after it. The filter width,
    // mask row and formula must be in place before the tables run, and the plane pointer before
    // the load.
    MP_HDBeginJob(W, H, source, dest, params, 3, 4);
    SHDOperatorJob& job = g_HDOperatorJob;
    job.h = MP_HDChromaFilterWidth(MP_SliderValue(params, 0), params->previewscalingfactor);
    job.maskrow = 2;
    job.chromatable = 1;
    MP_HDRunTables(params);
    job.plane = plane;
    MP_HDRunLoad(MP_MT_HDLoadFloatRGBTask, params);
    // The plain tasks skip composition, so they are chosen only when blend mode, opacity and
    // shapes would all leave the filtered result as it is.
    const bool blend = job.blendmode > 0 || job.opacity < 1.0f || params->geometry_needed != 0;
    job.K = radii.K;
    job.L = radii.L;
    TaskFunc task = sharpen ? (blend ? MP_MT_HDChromaSharpenBlendTask : MP_MT_HDChromaSharpenPlainTask)
                            : (blend ? MP_MT_HDChromaDeNoiseBlendTask : MP_MT_HDChromaDeNoisePlainTask);

    const int T = MP_GetThreadCount(), N = MP_MT_GetBandCount();
    // Rows per pass: with 8 threads 128 for HD, 85 for UHD (512 / 6 in integers) and 64 for U2HD.
    // An image of 3000 rows then takes 23, 35 or 46 passes.
    const float D = variant == eHD_UHD ? static_cast<float>(64 * T / 6)
                                        : static_cast<float>(variant == eHD_U2HD ? 8 * T : 16 * T);
    const int P = std::max(1, static_cast<int>(static_cast<float>(H) / D));
    const bool everyPass = variant == eHD_U2HD ? radii.L >= 5 : MP_HDQualityIndex(q) >= 5;
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    t.x1 = W;
    t.task_count = 1;
    int prev = 0;
    for (int k = 0; k < P; ++k) {
        for (int l = 1; l <= N; ++l) {
            // End row of band l in pass k. With H = 1000, N = 4 and P = 2 the first pass ends its
            // bands at 125, 250, 375 and 500, and the second starts with 625.
            const float e = static_cast<float>(l) * static_cast<float>(H) / (static_cast<float>(N) * static_cast<float>(P)) +
                            static_cast<float>(k) / static_cast<float>(P) * static_cast<float>(H);
            // The last band ends at the last row, whatever the rounding.
            const int end = k == P - 1 && l == N ? H : std::min(H, static_cast<int>(e));
            // Rounding can leave a band without rows when there are more bands than rows. Since
            // prev stays put, the next band picks up from there and no row is lost or done twice.
            if (end <= prev)
                continue;
            t.y0 = prev;
            t.y1 = end;
            t.task_index = l - 1;
            MP_MT_RunTask(task, &t);
            prev = end;
        }
        // Waiting here means that the reported share covers finished rows only, and that no worker
        // still uses the job when the lock is released.
        MP_MT_WaitForTasks();
        if (everyPass || k % 4 == 0)
            MP_ReportKernelProgress(static_cast<float>(prev) / static_cast<float>(H));
    }
    return 0;
}

}  // namespace

// These plain functions give the driver addresses that fit TaskFunc. The template flags are Blend,
// then Sharpen.
void MP_MT_HDChromaDeNoiseBlendTask(TaskFuncParams t)
{
    ChromaTaskK<true, false>(t);
}
void MP_MT_HDChromaDeNoisePlainTask(TaskFuncParams t)
{
    ChromaTaskK<false, false>(t);
}
void MP_MT_HDChromaSharpenBlendTask(TaskFuncParams t)
{
    ChromaTaskK<true, true>(t);
}
void MP_MT_HDChromaSharpenPlainTask(TaskFuncParams t)
{
    ChromaTaskK<false, true>(t);
}

// The variant sets the search radius and the pass split; sharpening uses those of HD.
MP_HD_DRIVER(MP_calcPixelDeNoiseHD, ChromaDriver, eHD_HD, false)
MP_HD_DRIVER(MP_calcPixelDeNoiseUHD, ChromaDriver, eHD_UHD, false)
MP_HD_DRIVER(MP_calcPixelDeNoiseU2HD, ChromaDriver, eHD_U2HD, false)
MP_HD_DRIVER(MP_calcPixelHDSharpen, ChromaDriver, eHD_HD, true)
