// HD module: the job record, the quality mapping, the tables and float
// planes, and the luminance non-local-means denoise and sharpen with their
// masked forms. Every candidate of a diamond search window is weighted by the
// luminance difference of its diamond patch to the pixel's own; the colours
// are averaged with those weights. The workers read only the float plane, so
// source and destination may be one image.

#include "engine/operators/denoise/mp_denoise_hd.h"
#include "engine/operators/denoise/mp_denoise_hd_window.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_mask_services.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

// Denoises or sharpens by luminance patch matching, with most run state in this one job record,
// which the worker tasks read through t.job. A driver takes the operator lock, gets radii and
// memory, resets the job, fills the two lookup tables and the float plane, and then runs the
// passes that filter and store pixels. The tables depend on filter width and mask row, so those
// are set first. The masked drivers filter into a separate image, reuse the plane's memory for a
// luminance plane and a mask, and blend that image over the source by the mask.
SHDOperatorJob g_HDOperatorJob;

namespace {

std::atomic<int> g_fastPath{1};

inline std::size_t Pixels(int w, int h)
{
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}

}  // namespace

void MP_HDSetFastPath(int on)
{
    g_fastPath.store(on != 0 ? 1 : 0);
}

int MP_HDFastPath()
{
    return g_fastPath.load();
}

// Maps 0..1 to 0..9: 0.5 gives int(4.6) = 4 and 1.0 is held at 9. Negative and NaN input gives 0.
int MP_HDQualityIndex(float v)
{
    const float i = v * 9.0f + 0.1f;
    return i > 0.0f ? (i < 9.0f ? static_cast<int>(i) : 9) : 0;
}

// K is the patch radius and L the search radius. At v = 0.5 the index is 4, which gives {2, 15}
// for UHD, {1, 5} for ITER and {2, 5} for the default; the default uses the small patch for
// indices 0 and 1.
MP_HDRadii MP_HDQualityRadii(EHDVariant variant, float v)
{
    const int i = MP_HDQualityIndex(v);
    switch (variant) {
    case eHD_UHD:
        return {2, i + 11};
    case eHD_U2HD: {
        // U2HD steps finer, over 1..50 without the index: v = 0.5 gives int(25.501) = 25. The
        // 0.001 keeps a value just under a whole number from dropping a step.
        const float l = v * 49.0f + 1.0f + 0.001f;
        return {2, l > 1.0f ? (l < 50.0f ? static_cast<int>(l) : 50) : 1};
    }
    case eHD_ITER:
        return {1, i + 1};
    default:
        return {i <= 1 ? 1 : 2, i + 1};
    }
}

int MP_HDLumPassCount(EHDVariant variant, int width, int height, int threads, int L)
{
    const int p = MP_CalcHDPassCount(width, height, threads);
    // The wide searches split into more passes: L = 20 doubles the count, L = 50 multiplies it by
    // 6, and below 16 it stays p.
    if (variant == eHD_UHD || variant == eHD_U2HD)
        return p * std::max(1, L / 8);
    return p;
}

namespace {

// f limited to 0..1: a larger preview factor would take the root of a negative.
inline float PreviewFactor(float f)
{
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}

}  // namespace

// Grows with the square of s0 and with the preview factor: f = 0.5 gives 0.2929 * 0.135, about
// 0.04, times s0 squared. The last term keeps the width above zero, since HDTableTask divides by
// its square.
float MP_HDChromaFilterWidth(float s0, float f)
{
    f = PreviewFactor(f);
    return (1.0f - std::pow(1.0f - f, 0.5f)) * (s0 * s0 * f * 0.27f) + 0.000001f;
}

float MP_HDLumFilterWidth(float s, float f)
{
    f = PreviewFactor(f);
    return 0.09f * s * s * f * (1.0f - std::sqrt(1.0f - f)) + 0.000001f;
}

// ---- Module steps -----------------------------------------------------------------------

void MP_HDBeginJob(int width, int height, const unsigned short* source, unsigned short* dest, MP_Params* params,
                   int blendRow, int geometryRow)
{
    // The frame reads the blend row with its guards and prepares the shapes.
    MP_FrameBeginJob(width, height, source, dest, params, blendRow, geometryRow);
    SHDOperatorJob& job = g_HDOperatorJob;
    // Clears pointers left by the previous run, so fields such as h, maskrow and plane must be set
    // after this call.
    std::memset(static_cast<void*>(&job), 0, sizeof job);
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    job.blendmode = g_OperatorJob.layertype;
    job.opacity = g_OperatorJob.layeropa;
    job.geometryrow = geometryRow;
    job.a = 1.0f;
}

namespace {

// Here y0..y1 are table entries, not rows. Entry i holds exp(-x*x / (h*h)) with x = i / 65535: for
// h = 0.09 entry 0 is 1 and entry 5898, where x is about h, is about 0.37.
void HDTableTask(TaskFuncParams t)
{
    const SHDOperatorJob& job = *static_cast<const SHDOperatorJob*>(t.job);
    const float c = MP_INV65535, h = job.h;
    // Both branches compute the same curve; they differ in the order of the float operations, so
    // entries can differ in the last bits.
    if (job.chromatable) {
        const float inv = 1.0f / (h * h);
        for (int i = t.y0; i < t.y1; ++i) {
            const float fi = static_cast<float>(i);
            MP_OperatorTable[i] = std::exp(-(fi * c * fi * c) * inv);
        }
    } else {
        const float hh = h * h;
        for (int i = t.y0; i < t.y1; ++i) {
            const float x = static_cast<float>(i) * c;
            MP_OperatorTable[i] = std::exp(-(x * x) / hh);
        }
    }
    const float* k = t.params->p[job.maskrow];
    MP_cubicSplineFillTable(t.y0, t.y1, MP_MaskCurveTable, k[0], k[2], k[4], k[6], k[8], k[10], k[1], k[3], k[5],
                            k[7], k[9], k[11]);
}

}  // namespace

// Needs h, maskrow and chromatable in the job. The workers read both tables, so this has to finish
// before the filter passes.
void MP_HDRunTables(MP_Params* params)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_HDOperatorJob;
    MP_MT_RunBands(HDTableTask, &t, MP_CURVE_TABLE_SIZE, MP_OperatorTableRanges());
}

namespace {
void NoProgress(float, void*) {}
}  // namespace

void MP_HDRunBlendPasses(TaskFunc func, MP_Params* params)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_HDOperatorJob;
    MP_MT_RunOperatorPasses(func, &t, g_HDOperatorJob.height, NoProgress, nullptr);
}

void MP_HDRunLoad(TaskFunc load, MP_Params* params)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_HDOperatorJob;
    MP_MT_RunBands(load, &t, g_HDOperatorJob.height);
}

void MP_MT_HDLoadFloatRGBTask(TaskFuncParams t)
{
    const SHDOperatorJob& job = *static_cast<const SHDOperatorJob*>(t.job);
    const std::size_t first = Pixels(job.width, t.y0) * 3, end = Pixels(job.width, t.y1) * 3;
    for (std::size_t i = first; i < end; ++i)
        job.plane[i] = static_cast<float>(job.source[i]) * MP_INV65535;
}

// Luminance goes into the fourth float, the one patches are compared on; the colours beside it are
// what gets averaged. Storing it once saves recomputing it for each patch point.
void MP_MT_HDLoadFloatRGBLTask(TaskFuncParams t)
{
    const SHDOperatorJob& job = *static_cast<const SHDOperatorJob*>(t.job);
    const float lr = t.params->lumr, lg = t.params->lumg, lb = t.params->lumb;
    const std::size_t first = Pixels(job.width, t.y0), end = Pixels(job.width, t.y1);
    for (std::size_t i = first; i < end; ++i) {
        const unsigned short* s = job.source + i * 3;
        float* f = job.plane + i * 4;
        const float R = static_cast<float>(s[0]) * MP_INV65535;
        const float G = static_cast<float>(s[1]) * MP_INV65535;
        const float B = static_cast<float>(s[2]) * MP_INV65535;
        f[0] = R;
        f[1] = G;
        f[2] = B;
        f[3] = lr * R + lg * G + lb * B;
    }
}

// ---- Luminance workers ------------------------------------------------------------------

namespace {

// Final pixel of a luminance worker from its source S, the weight sum sw and
// the weighted colour sum C; g is the shapes' opacity (blending workers).
template <bool Blend, bool Sharpen>
inline void LumStore(const SHDOperatorJob& job, const float S[3], float sw, const float C[3], float Y0, float g,
                     unsigned short* out)
{
    // The mask is read at the source luminance, so it does not shift with the filter's result. m =
    // 0 gives back S.
    const float m = MP_MaskCurveTable[static_cast<int>(Y0 * 65535.0f) & 0xFFFF];
    float F[3];
    if (Sharpen) {
        const float r = 1.0f / sw;
        for (int c = 0; c < 3; ++c) {
            const float E = r * C[c];
            // Mirrors the average E about S and pushes on by a fifth of that step, in all S + 1.2
            // * (S - E): S = 0.5 and E = 0.4 give U1 = 0.6 and U = 0.62.
            const float U1 = (S[c] + S[c]) - E;
            const float U = U1 + 0.2f * (U1 - S[c]);
            F[c] = U * m + (1.0f - m) * S[c];
        }
    } else {
        const float k = m / sw;
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - m) * S[c] + k * C[c];
    }
    if (Blend) {
        float D[3];
        MP_calcLayerMethodOpacity(D, S, F, job.blendmode, job.opacity);
        MP_calcGeometryMethodBlend(F, S, D, g);
    }
    // Sharpening can overshoot, as S = 0.95 with E = 0.7 reaches 1.25, hence the limits; NaN is
    // stored as 0.
    for (int c = 0; c < 3; ++c)
        out[c] = MP_UnitStore(F[c] > 0.0f ? (F[c] < 1.0f ? F[c] : 1.0f) : 0.0f);
}

template <int N>
inline float PatchDistance(const float* cand, const std::ptrdiff_t* off, const float* ref, const float* w)
{
    float D = 0.0f;
    for (int j = 0; j < N; ++j) {
        const float d = cand[off[j]] - ref[j];
        D += w[j] * (d * d);
    }
    return D;
}

// Same sums as PatchDistance for eight candidates, with the patch loop outside so that the inner
// loop has no dependence between its sums and suits vector code. Another order of j could change
// the rounding against the border path.
template <int N>
inline void PatchDistances8(const float* px, const int* offsets, const std::ptrdiff_t* off, const float* ref,
                            const float* w, float* out)
{
    const float* c[8];
    for (int k = 0; k < 8; ++k)
        c[k] = px + offsets[k];
    float D[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int j = 0; j < N; ++j) {
        const std::ptrdiff_t o = off[j];
        const float rj = ref[j], wj = w[j];
        for (int k = 0; k < 8; ++k) {
            const float d = c[k][o] - rj;
            D[k] += wj * (d * d);
        }
    }
    for (int k = 0; k < 8; ++k)
        out[k] = D[k];
}

// K = 1 compares 5 patch points, K = 2 compares 13. A pixel reads the plane and writes its own
// place in dest, so tasks need no locking as long as their blocks and columns are separate.
template <int K, bool Blend, bool Sharpen>
void LumTask(TaskFuncParams t)
{
    const SHDOperatorJob& job = *static_cast<const SHDOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const int W = job.width, H = job.height, L = job.L;
    constexpr int N = K == 1 ? 5 : 13;
    const bool fast = MP_HDFastPath() != 0;
    // The task's block: candidate distances, then the candidates' plane offsets.
    float* cand = job.candidates + static_cast<std::size_t>(t.task_index) * job.candidatestride;
    // The second half of the block holds the offsets, which relies on int being no larger than
    // float. A diamond has 2L(L + 1) + 1 candidates, 61 for L = 5, against room for 121.
    int* offsets = reinterpret_cast<int*>(cand + job.candidatestride / 2);
    const float* P = job.plane;
    const std::size_t W4 = static_cast<std::size_t>(W) * 4;
    const hdwin::Patches pp = hdwin::MakePatches(K, job.a, static_cast<std::ptrdiff_t>(W4), 4, 3);
    const hdwin::Patch& patch = pp.patch;
    const hdwin::CutPatch& full = pp.full;
    const std::ptrdiff_t* fullOff = pp.off;
    const float* Wt = MP_OperatorTable;
    // Tasks share rows by taking every task_count-th column from x0; a count of 0 falls back to 1,
    // as a step of 0 would not end.
    const int step = t.task_count > 0 ? t.task_count : 1;
    int count = 0;
    // Candidates are listed row by row, left to right, the order the border path also sums in.
    // Offsets count floats, four to a pixel.
    for (int sy = -L; sy <= L; ++sy) {
        const int r = L - (sy < 0 ? -sy : sy);
        for (int sx = -r; sx <= r; ++sx)
            offsets[count++] = sy * static_cast<int>(W4) + sx * 4;
    }
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = t.x0; x < t.x1; x += step) {
            const float* px = P + static_cast<std::size_t>(y) * W4 + static_cast<std::size_t>(x) * 4;
            unsigned short* out = job.dest + (static_cast<std::size_t>(y) * W + x) * 3;
            const float S[3] = {px[0], px[1], px[2]};
            const float Y0 = params->lumr * S[0] + params->lumg * S[1] + params->lumb * S[2];
            float g = 1.0f;
            if (Blend && params->geometry_needed != 0) {
                g = MP_calcGeometryMethodOpacity(x, y, W, H, job.geometryrow, params);
                if (g <= 0.0f) {
                    // A pixel outside the shapes is still written, because dest may be another
                    // image.
                    for (int c = 0; c < 3; ++c)
                        out[c] = MP_UnitStore(S[c]);
                    continue;
                }
            }
            float sw = 0.0f, C[3] = {0.0f, 0.0f, 0.0f};
            // The fixed offsets are not cut at the image edge, so this path needs the window and
            // its patches to lie wholly inside.
            if (fast && MP_HDInterior(x, y, W, H, K, L)) {
                float ref[13];
                for (int j = 0; j < N; ++j)
                    ref[j] = px[fullOff[j]];
                // Eight candidates at a time: eight independent sums, each in
                // the patch order of the border path.
                int n = 0;
                for (; n + 8 <= count; n += 8)
                    PatchDistances8<N>(px, offsets + n, fullOff, ref, full.w, cand + n);
                // With 61 candidates, 56 went in seven groups and 5 remain here.
                for (; n < count; ++n)
                    cand[n] = PatchDistance<N>(px + offsets[n], fullOff, ref, full.w);
                // The pixel itself is a candidate with distance 0 and table weight 1, so sw is
                // above zero when LumStore divides by it.
                for (n = 0; n < count; ++n) {
                    const float w = Wt[MP_TableIndex(cand[n])];
                    const float* c = px + offsets[n];
                    sw += w;
                    C[0] += w * c[0];
                    C[1] += w * c[1];
                    C[2] += w * c[2];
                }
            } else {
                const MP_HDWindowBounds b = MP_HDWindowAt(x, y, W, H, K, L);
                // Near an edge the patch is cut once for the pixel, so its candidates are all
                // compared over the same cp.n points.
                const hdwin::CutPatch cp = hdwin::Cut(patch, b.kx0, b.kx1, b.ky0, b.ky1);
                std::ptrdiff_t off[13];
                float ref[13];
                for (int j = 0; j < cp.n; ++j) {
                    off[j] = static_cast<std::ptrdiff_t>(cp.dy[j]) * static_cast<std::ptrdiff_t>(W4) + cp.dx[j] * 4 + 3;
                    ref[j] = px[off[j]];
                }
                for (int vy = b.vy0; vy <= b.vy1; ++vy) {
                    // Half-width of the diamond in this row: L = 5 and vy = -2 give 3, before the
                    // image edge narrows it to u0..u1.
                    const int r = L - (vy < 0 ? -vy : vy);
                    int u0, u1;
                    MP_HDWindowColumns(b, x, W, r, &u0, &u1);
                    const float* row = px + static_cast<std::ptrdiff_t>(vy) * static_cast<std::ptrdiff_t>(W4);
                    for (int u = u0; u <= u1; ++u) {
                        const float* c = row + u * 4;
                        float D = 0.0f;
                        for (int j = 0; j < cp.n; ++j) {
                            const float d = c[off[j]] - ref[j];
                            D += cp.w[j] * (d * d);
                        }
                        const float w = Wt[MP_TableIndex(D)];
                        sw += w;
                        C[0] += w * c[0];
                        C[1] += w * c[1];
                        C[2] += w * c[2];
                    }
                }
            }
            LumStore<Blend, Sharpen>(job, S, sw, C, Y0, g, out);
        }
    }
}

}  // namespace

template <int K>
void MP_MT_HDLumDeNoiseTask(TaskFuncParams t)
{
    LumTask<K, true, false>(t);
}
template <int K>
void MP_MT_HDLumDeNoisePlainTask(TaskFuncParams t)
{
    LumTask<K, false, false>(t);
}
template <int K>
void MP_MT_HDLumSharpenTask(TaskFuncParams t)
{
    LumTask<K, true, true>(t);
}
template <int K>
void MP_MT_HDLumSharpenPlainTask(TaskFuncParams t)
{
    LumTask<K, false, true>(t);
}
// The template bodies are in a source file, so other files can link just the instantiations listed
// here, K = 1 and K = 2.
template void MP_MT_HDLumDeNoiseTask<1>(TaskFuncParams);
template void MP_MT_HDLumDeNoiseTask<2>(TaskFuncParams);
template void MP_MT_HDLumDeNoisePlainTask<1>(TaskFuncParams);
template void MP_MT_HDLumDeNoisePlainTask<2>(TaskFuncParams);
template void MP_MT_HDLumSharpenTask<1>(TaskFuncParams);
template void MP_MT_HDLumSharpenTask<2>(TaskFuncParams);
template void MP_MT_HDLumSharpenPlainTask<1>(TaskFuncParams);
template void MP_MT_HDLumSharpenPlainTask<2>(TaskFuncParams);

// ---- Luminance drivers ------------------------------------------------------------------

namespace {

// Indexed by patch radius, blending and sharpening. A K other than 1 selects the 13-point patch.
TaskFunc LumWorker(int K, bool blend, bool sharpen)
{
    static const TaskFunc workers[2][2][2] = {
        {{MP_MT_HDLumDeNoisePlainTask<1>, MP_MT_HDLumSharpenPlainTask<1>},
         {MP_MT_HDLumDeNoiseTask<1>, MP_MT_HDLumSharpenTask<1>}},
        {{MP_MT_HDLumDeNoisePlainTask<2>, MP_MT_HDLumSharpenPlainTask<2>},
         {MP_MT_HDLumDeNoiseTask<2>, MP_MT_HDLumSharpenTask<2>}},
    };
    return workers[K == 1 ? 0 : 1][blend ? 1 : 0][sharpen ? 1 : 0];
}

// The per-task distance arrays of a run, had before anything is written.
class CCandidates
{
public:
    // Reserves one block for each band, which LumTask finds by task_index. L = 10 gives 2 * 21 *
    // 21 = 882 floats per block; the full square is reserved though the diamond needs about half.
    bool Alloc(int L)
    {
        const int l = std::clamp(L, 0, 100);
        // Distances, then as many plane offsets.
        stride = 2 * static_cast<std::size_t>(2 * l + 1) * static_cast<std::size_t>(2 * l + 1);
        data = static_cast<float*>(MP_Alloc(static_cast<std::uint64_t>(stride) * MP_MT_GetBandCount() * sizeof(float)));
        return data != nullptr;
    }
    ~CCandidates() { MP_Free(data); }
    float* data = nullptr;
    std::size_t stride = 0;
};

struct SLumRun
{
    EHDVariant variant;
    bool sharpen;
    bool chromatable;  // table formula of the chroma operators
    int maskrow, blendrow, geometryrow;
};

// Steps after memory: shapes, tables, float plane and the filter passes into
// target. The plane and candidates are had by the caller.
void RunLumFilter(int W, int H, const unsigned short* source, unsigned short* target, MP_Params* params,
                  float* plane, const CCandidates& cand, const SLumRun& run, MP_HDRadii radii)
{
    MP_HDBeginJob(W, H, source, target, params, run.blendrow, run.geometryrow);
    SHDOperatorJob& job = g_HDOperatorJob;
    // Set after MP_HDBeginJob, which clears the job, and before MP_HDRunTables, which turns h into
    // weights.
    job.h = MP_HDLumFilterWidth(MP_SliderValue(params, 0), params->previewscalingfactor);
    job.maskrow = run.maskrow;
    job.chromatable = run.chromatable ? 1 : 0;
    job.plane = plane;
    MP_HDRunTables(params);
    MP_HDRunLoad(MP_MT_HDLoadFloatRGBLTask, params);
    // Mode 0, full opacity and no shapes select the plain workers, which skip the layer and shape
    // calls for each pixel.
    const bool blend = job.blendmode > 0 || job.opacity < 1.0f || params->geometry_needed != 0;
    job.K = radii.K;
    job.L = radii.L;
    job.candidates = cand.data;
    job.candidatestride = cand.stride;
    const int passes = MP_HDLumPassCount(run.variant, W, H, MP_GetThreadCount(), radii.L);
    MP_RunHDPasses(LumWorker(radii.K, blend, run.sharpen), params, &job, W, H, passes);
}

int LumDriver(int W, int H, unsigned short* source, unsigned short* dest, MP_Params* params, EHDVariant variant,
              bool sharpen)
{
    const int check = MP_FrameCheckCall(W, H, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    float* plane = reinterpret_cast<float*>(MP_GetBuffer(static_cast<std::uint64_t>(Pixels(W, H)) * 16));
    if (!plane)
        return -1;
    const MP_HDRadii radii = MP_HDQualityRadii(variant, params->p[1][0]);
    // Had before the filter starts, so a failure returns with dest unwritten; the destructor frees
    // it on leaving.
    CCandidates cand;
    if (!cand.Alloc(radii.L))
        return -1;
    const bool iter = variant == eHD_ITER;
    // The unmasked sharpen drivers take the chroma operators' table formula.
    const SLumRun run{variant, sharpen, sharpen, iter ? 3 : 2, iter ? 4 : 3, iter ? 5 : 4};
    RunLumFilter(W, H, source, dest, params, plane, cand, run, radii);
    return 0;
}

// ---- Masked forms -----------------------------------------------------------------

// Detail-mask (artifacts = false) or block-grid form; sharpen selects the
// sharpen workers.
int MaskDriver(int W, int H, unsigned short* source, unsigned short* dest, MP_Params* params, bool artifacts,
               bool sharpen)
{
    const int check = MP_FrameCheckCall(W, H, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t px = Pixels(W, H);
    // The detail form takes 22 bytes a pixel: 16 for the float plane and 6 for the denoised image
    // behind it. The block-grid form puts that image in its own allocation.
    unsigned char* block = reinterpret_cast<unsigned char*>(MP_GetBuffer(px * (artifacts ? 16 : 22)));
    if (!block)
        return -1;
    unsigned short* own = nullptr;
    if (artifacts) {
        own = static_cast<unsigned short*>(MP_Alloc(px * 6));
        if (!own)
            return -1;
    }
    // Frees both allocations on the return paths below; p[0] is filled later and stays null where
    // no colour map is made.
    struct SFree
    {
        void* p[2];
        ~SFree()
        {
            MP_Free(p[0]);
            MP_Free(p[1]);
        }
    } freeAtEnd{{nullptr, own}};
    unsigned short* denoised = artifacts ? own : reinterpret_cast<unsigned short*>(block + px * 16);
    const MP_HDRadii radii = MP_HDQualityRadii(eHD_HD, params->p[1][0]);
    CCandidates cand;
    if (!cand.Alloc(radii.L))
        return -1;
    const float s = MP_SliderValue(params, 0);
    const SLumRun run{eHD_HD, sharpen, false, 7, 8, 9};
    // The result goes to denoised, not dest, because the source is still needed for the mask and
    // the final blend, and dest may be the same image. Layer method and shapes already act here.
    RunLumFilter(W, H, source, denoised, params, reinterpret_cast<float*>(block), cand, run, radii);

    unsigned short* colmap = nullptr;
    if (MP_GetLuminancePerPixelFlags() > 0) {
        colmap = static_cast<unsigned short*>(MP_Alloc(px * 6));
        freeAtEnd.p[0] = colmap;
        // A failed allocation does not end the run: colmap stays null and the luminance task gets
        // no map.
        if (colmap)
            MP_TMcalcColmap(s, source, colmap, W, H);
    }
    // The float plane is done with: luminance plane and mask reuse it.
    unsigned short* lum = reinterpret_cast<unsigned short*>(block);
    // lum and mask take 4 of the plane's 16 bytes a pixel, so a denoised image behind the plane
    // stays intact.
    unsigned short* mask = lum + px;
    SOperatorJob lumJob{};
    lumJob.width = W;
    lumJob.source = source;
    lumJob.colmap = colmap;
    lumJob.lummap16 = lum;
    TaskFuncParams lt{};
    lt.params = params;
    lt.job = &lumJob;
    MP_MT_RunBands(MP_MT_LuminancePlanePerPixelTask, &lt, H);

    const float v4 = params->p[4][0] - 0.5f;
    // Signed square around the slider's middle: 0.5 gives 0, 0.75 gives 0.25 and 0.25 gives -0.25.
    const float lambda = MP_Sign(v4) * (2.0f * std::fabs(v4)) * (2.0f * std::fabs(v4));
    const float r = params->p[3][0] * 50.0f * params->previewscalingfactor;
    const int bands = MP_MT_GetBandCount();
    if (artifacts) {
        MP_MT_CalcGrey16BlockGridMap(params->p[2][0], lambda, 1.0f, bands, W, H, lum, mask, params);
        // The block-grid mask is blurred, then normalised; a radius near 0 skips both.
        if (r >= 0.001f) {
            MP_MT_BlurGrey16(mask, W, H, r);
            MP_MT_NormalizeGrey16(mask, W, H, params);
        }
    } else {
        MP_MT_CalcGrey16DetailMap(params->p[2][0], lambda, 1.0f, 1, bands, W, H, lum, mask, params);
        if (r >= 0.001f) {
            // The detail mask is normalised before the blur and again after it; without a blur
            // just the last one runs.
            MP_MT_NormalizeGrey16(mask, W, H, params);
            MP_MT_BlurGrey16(mask, W, H, r);
        }
        MP_MT_NormalizeGrey16(mask, W, H, params);
    }
    // The 0.4 puts the switch point at 0.6: a lower slider value truncates to 0.
    MP_MT_InvertGrey16(mask, W, H, static_cast<int>(params->p[5][0] + 0.4f), params);

    SHDOperatorJob& job = g_HDOperatorJob;
    // The filter left job.dest on the denoised image, so it is pointed back; width, height and
    // shape row carry over from that run.
    job.source = source;
    job.dest = dest;
    job.denoised = denoised;
    job.mask = mask;
    job.lummap16 = lum;
    job.sigma = artifacts ? 1.0f : 1.0f + 0.75f * s;
    MP_HDRunBlendPasses(MP_MT_HDMaskBlendTask, params);
    // Overlay opacity in steps of 1/16384. The overlay mixes into dest, so it has to follow the
    // blend.
    job.show = static_cast<int>(params->p[6][0] * 16384.0f);
    if (job.show > 2) {
        TaskFuncParams t{};
        t.params = params;
        t.job = &job;
        MP_MT_RunBands(MP_MT_MaskOverlayTask, &t, H);
    }
    return 0;
}

}  // namespace

void MP_MT_HDMaskBlendTask(TaskFuncParams t)
{
    const SHDOperatorJob& job = *static_cast<const SHDOperatorJob*>(t.job);
    const int s256 = static_cast<int>(job.sigma * 256.0f);
    const std::size_t first = Pixels(job.width, t.y0), end = Pixels(job.width, t.y1);
    for (std::size_t i = first; i < end; ++i) {
        // Sigma 1 with mask 65535 gives f = 16383, just under the 16384 that stands for 1. Sigma
        // 1.75 gives 28671, so v can go past the denoised value. That f times a difference of
        // 65535 is about 1.88e9 and fits int; a sigma above 2 could overflow it.
        const int f = (s256 * static_cast<int>(job.mask[i])) >> 10;
        for (int c = 0; c < 3; ++c) {
            const int S = job.source[i * 3 + c];
            // The shift rounds down: S = 1000 with f = 16383 goes to 900 for a denoised 900, but
            // to 1099 for 1100. An f above 16384 can leave the 16-bit range, hence the limits.
            const int v = S + (((static_cast<int>(job.denoised[i * 3 + c]) - S) * f) >> 14);
            job.dest[i * 3 + c] = static_cast<unsigned short>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
        }
    }
}

void MP_MT_MaskOverlayTask(TaskFuncParams t)
{
    const SHDOperatorJob& job = *static_cast<const SHDOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const int W = job.width, H = job.height, A = job.show;
    const bool geometry = params->geometry_needed != 0;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * W + x;
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, W, H, job.geometryrow, params) : 1.0f;
            if (g <= 0.0f)
                continue;
            const int tm = static_cast<int>(MP_MaskCurveTable[job.lummap16[i]] * 16383.0f);
            const int grey = (tm * static_cast<int>(job.mask[i])) >> 14;
            unsigned short* px = job.dest + i * 3;
            for (int c = 0; c < 3; ++c) {
                // A = 16384 shows pure grey; A = 8192 mixes grey 40000 and pixel 20000 to 30000.
                const int v = (A * grey + static_cast<int>(px[c]) * (16384 - A)) >> 14;
                const float u = (1.0f - g) * (static_cast<float>(px[c]) * MP_INV65535) +
                                g * (static_cast<float>(v) * MP_INV65535);
                px[c] = MP_UnitStore(u > 0.0f ? (u < 1.0f ? u : 1.0f) : 0.0f);
            }
        }
    }
}

// The last two arguments select the driver's form: variant and sharpen for LumDriver, artifacts
// and sharpen for MaskDriver.
MP_HD_DRIVER(MP_calcPixelDeNoiseLumHD, LumDriver, eHD_HD, false)
MP_HD_DRIVER(MP_calcPixelDeNoiseLumUHD, LumDriver, eHD_UHD, false)
MP_HD_DRIVER(MP_calcPixelDeNoiseLumU2HD, LumDriver, eHD_U2HD, false)
MP_HD_DRIVER(MP_calcPixelDeNoiseLumIterHD, LumDriver, eHD_ITER, false)
MP_HD_DRIVER(MP_calcPixelHDLumSharpen, LumDriver, eHD_HD, true)
MP_HD_DRIVER(MP_calcPixelUHDLumSharpen, LumDriver, eHD_UHD, true)
MP_HD_DRIVER(MP_calcPixelU2HDLumSharpen, LumDriver, eHD_U2HD, true)
MP_HD_DRIVER(MP_calcPixelMaskDeNoiseLumHD, MaskDriver, false, false)
MP_HD_DRIVER(MP_calcPixelMaskDeNoiseArtifactsLumHD, MaskDriver, true, false)
MP_HD_DRIVER(MP_calcPixelMaskHDLumSharpen, MaskDriver, false, true)
