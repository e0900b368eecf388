// Double image: each pixel becomes the mean of its square window weighted by
// the luminance difference of every neighbour times a spatial kernel, so
// neighbours of the pixel's own luminance count nothing and contrasting ones
// most. The result goes into the scratch image and is copied at the end.

#include "engine/operators/enhance/mp_enhance_local.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>

namespace {

typedef float V4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

constexpr int kMaxRadius = 20;
constexpr int kKernelSide = 2 * kMaxRadius + 1;

// Kernel of one band task: K[dy][dx] = ((1 - a) + a exp(-(dx^2 + dy^2) / sigma^2)) / 65535.
struct SKernel
{
    int r;
    float k[kKernelSide][kKernelSide];
};

void BuildKernel(const MP_OperatorJob& job, SKernel& kernel)
{
    kernel.r = std::clamp(job.kernelsize, 0, kMaxRadius);
    const float sigma2 = job.strength * job.strength;
    const float a = job.weight;
    for (int dy = -kernel.r; dy <= kernel.r; ++dy)
        for (int dx = -kernel.r; dx <= kernel.r; ++dx)
            kernel.k[dy + kMaxRadius][dx + kMaxRadius] =
                ((1.0f - a) + a * std::exp(-static_cast<float>(dx * dx + dy * dy) / sigma2)) / 65535.0f;
}

// Centre luminance Yc of unit values, truncated.
inline int CentreLuminance(const MP_Params* p, const float S[3])
{
    return static_cast<int>((p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2]) * 65535.0f);
}

// Weighted mean M of the window of (x, y) on the unit scale; the pixel itself
// when every weight is 0. A neighbour of the centre's luminance has weight 0,
// which leaves the sums as they are. Columns wrap (true modulo) in panorama
// mode, so a window wider than the image reads each column as often as it
// falls into the window.
inline void WindowMean(const MP_OperatorJob& job, const SKernel& kernel, bool panorama, int x, int y, int Yc,
                       const float S[3], float M[3])
{
    const int w = job.width, h = job.height, r = kernel.r;
    const int y0 = std::max(0, y - r), y1 = std::min(y + r, h - 1);
    const bool wraps = panorama && (x - r < 0 || x + r >= w);
    const int x0 = panorama ? x - r : std::max(0, x - r);
    const int x1 = panorama ? x + r : std::min(x + r, w - 1);
    const float yc = static_cast<float>(Yc);
    // Lanes: the weighted channel sums and the weight sum, each added in the
    // same order as four separate sums.
    V4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int yy = y0; yy <= y1; ++yy) {
        const std::size_t row = static_cast<std::size_t>(yy) * static_cast<std::size_t>(w);
        const unsigned short* plane = job.lummap16 + row;
        const unsigned short* img = job.source + row * 3;
        const float* k = kernel.k[yy - y + kMaxRadius] + kMaxRadius - x;
        for (int xx = x0; xx <= x1; ++xx) {
            int cx = xx;
            if (wraps) {
                cx %= w;
                cx += cx < 0 ? w : 0;
            }
            const float wt = std::fabs(static_cast<float>(plane[cx]) - yc) * k[xx];
            const unsigned short* n = img + static_cast<std::size_t>(cx) * 3;
            const I4 values = {n[0], n[1], n[2], 1};
            sum += __builtin_convertvector(values, V4) * wt;
        }
    }
    const float sr = sum[0], sg = sum[1], sb = sum[2], s = sum[3];
    if (s > 0.0f) {
        M[0] = sr * MP_INV65535 / s;
        M[1] = sg * MP_INV65535 / s;
        M[2] = sb * MP_INV65535 / s;
    } else {
        M[0] = S[0];
        M[1] = S[1];
        M[2] = S[2];
    }
}

}  // namespace

void MP_MT_DopplerTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    SKernel kernel;
    BuildKernel(job, kernel);
    const bool panorama = MP_GetPanoramaMode() != 0;
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
            float S[3], M[3];
            MP_UnitLoad(S, job.source + i);
            const int Yc = CentreLuminance(p, S);
            WindowMean(job, kernel, panorama, x, y, Yc, S, M);
            const float A = MP_MaskCurveTable[Yc & 0xFFFF];
            for (int c = 0; c < 3; ++c) {
                const float F = (1.0f - A) * S[c] + A * M[c];
                job.dest[i + c] = MP_UnitStore(F > 0.0f ? (F < 1.0f ? F : 1.0f) : 0.0f);
            }
        }
    }
}

void MP_MT_DopplerBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    SKernel kernel;
    BuildKernel(job, kernel);
    const bool panorama = MP_GetPanoramaMode() != 0;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const int Yc = CentreLuminance(p, S);
        WindowMean(job, kernel, panorama, x, y, Yc, S, F);
        return MP_MaskCurveTable[Yc & 0xFFFF];
    });
}

int MP_calcPixelDoppler(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float quality = MP_SliderValue(params, 0), sharpness = MP_SliderValue(params, 1);
    const int r = static_cast<int>(9.0f * quality + 1.01f);
    unsigned short* result = MP_ScratchImages(width, height, 4);
    if (!result)
        return -1;
    unsigned short* plane = result + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    MP_FrameBeginJob(width, height, source, result, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    job.maskrow = 2;
    MP_RunTableTask(MP_MT_SplineTableTask, params, MP_GetThreadCount());
    job.kernelsize = r;
    job.strength = (0.5f * sharpness + 0.5f) * static_cast<float>(r);
    job.weight = std::pow(sharpness, 0.75f);
    MP_RunShortPasses(MP_OperatorNeedsComposition(job, params) ? MP_MT_DopplerBlendTask : MP_MT_DopplerTask, params,
                      height, r > 4 ? 4 : 8);
    MP_FrameCopyScratch(result, dest, width, height);
    return MP_FrameAbortCode();
}
