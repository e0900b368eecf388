// AI denoise Q1..Q4: the strength slider walks a ladder of four stored
// networks of one quality; the result mixes the outputs of the two networks
// that bracket it (the source below the first). A slot without a network
// leaves its image a copy of the source. The two images are the driver's own
// allocations: the network runner may reallocate the scratch block.

#include "engine/operators/denoise/mp_denoise_hd.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"

MP_AILadderStep MP_AIDenoiseLadder(int n, float s)
{
    if (s < 0.25f)
        return {-1, n - 1, 4.0f * s};
    if (s < 0.5f)
        return {n - 1, n + 5, 4.0f * (s - 0.25f)};
    if (s < 0.75f)
        return {n + 5, n + 11, 4.0f * (s - 0.5f)};
    return {n + 11, n + 17, 4.0f * (s - 0.75f)};
}

void MP_MT_AIDenoiseBlendTask(TaskFuncParams t)
{
    const SHDOperatorJob& job = *static_cast<const SHDOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const int W = job.width, H = job.height;
    const float b = job.b, a = 1.0f - job.b;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + x) * 3;
            float S[3];
            MP_UnitLoad(S, job.source + i);
            unsigned short* out = job.dest + i;
            float g = 1.0f;
            if (params->geometry_needed != 0) {
                g = MP_calcGeometryMethodOpacity(x, y, W, H, job.geometryrow, params);
                if (g <= 0.0f) {
                    for (int c = 0; c < 3; ++c)
                        out[c] = MP_UnitStore(S[c]);
                    continue;
                }
            }
            float A[3], B[3], F[3], D[3];
            MP_UnitLoad(A, job.imageA + i);
            MP_UnitLoad(B, job.imageB + i);
            for (int c = 0; c < 3; ++c)
                F[c] = A[c] * b + B[c] * a;
            MP_calcLayerMethodOpacity(D, S, F, job.blendmode, job.opacity);
            MP_calcGeometryMethodBlend(F, S, D, g);
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(F[c] > 0.0f ? (F[c] < 1.0f ? F[c] : 1.0f) : 0.0f);
        }
    }
}

namespace {

// Runs the network of the slot from source into image; image keeps the
// source copy when the slot is empty or the runner writes nothing.
void RunNetwork(int slot, const unsigned short* source, unsigned short* image, int W, int H, const MP_Params* params,
                float offset, float scale)
{
    if (slot < 0 || MP_NN_IsAIBufferDefined(slot) == 0)
        return;
    const float* c = params->p[1];
    const float cx[6] = {c[0], c[2], c[4], c[6], c[8], c[10]};
    const float cy[6] = {c[1], c[3], c[5], c[7], c[9], c[11]};
    const int dy = MP_NN_GetAIBufferDY(slot);
    MP_NN_ApplyNetworkRGB(source, image, W, H, 1.0f, cx, cy, MP_NN_GetAIBufferWeights1(slot),
                          MP_NN_GetAIBufferWeights2(slot), MP_NN_GetAIBufferWeights3(slot),
                          MP_NN_GetAIBufferWeights4(slot), MP_NN_GetAIBufferSX(slot), MP_NN_GetAIBufferSY(slot),
                          MP_NN_GetAIBufferSourceChannel(slot), dy, dy, MP_NN_GetAIBufferDestChannel(slot),
                          MP_NN_GetAIBufferS1(slot), MP_NN_GetAIBufferS2(slot), MP_NN_GetAIBufferS3(slot),
                          MP_NN_GetAIBufferS4(slot), MP_NN_GetAIBufferSE(slot), MP_NN_GetAIBufferPosition(slot),
                          MP_NN_GetAIBufferFourier(slot), MP_NN_GetAIBufferGridsize(slot),
                          MP_NN_GetAIBufferAverages(slot), MP_NN_GetAIBufferExtended(slot),
                          MP_NN_GetAIBufferConvolutionBlur(slot), MP_NN_GetAIBufferConvolutionBlurChannel(slot),
                          g_iKernelProgressStep, offset, scale);
}

int AIDriver(int W, int H, unsigned short* source, unsigned short* dest, MP_Params* params, int n)
{
    const int check = MP_FrameCheckCall(W, H, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(W) * static_cast<std::uint64_t>(H) * 6;
    unsigned short* A = static_cast<unsigned short*>(MP_Alloc(bytes));
    unsigned short* B = A ? static_cast<unsigned short*>(MP_Alloc(bytes)) : nullptr;
    if (!A || !B) {
        MP_Free(A);
        return -1;
    }
    const MP_AILadderStep step = MP_AIDenoiseLadder(n, MP_SliderValue(params, 0));
    const float offset = g_fKernelProgressOffset, scale = g_fKernelProgressScale;
    MP_MT_CopyRGB48(source, A, W, H);
    RunNetwork(step.lower, source, A, W, H, params, offset, scale * 0.5f);
    MP_MT_CopyRGB48(source, B, W, H);
    RunNetwork(step.upper, source, B, W, H, params, offset + scale * 0.5f, scale * 0.5f);
    // Shapes are prepared after the networks: their feature images run other
    // operators, which prepare shapes of their own.
    MP_HDBeginJob(W, H, source, dest, params, 2, 3);
    SHDOperatorJob& job = g_HDOperatorJob;
    job.imageA = A;
    job.imageB = B;
    job.b = 1.0f - step.g;
    MP_HDRunBlendPasses(MP_MT_AIDenoiseBlendTask, params);
    MP_Free(A);
    MP_Free(B);
    return 0;
}

}  // namespace

MP_HD_DRIVER(MP_calcPixelDeNoiseAIQ1, AIDriver, 1)
MP_HD_DRIVER(MP_calcPixelDeNoiseAIQ2, AIDriver, 2)
MP_HD_DRIVER(MP_calcPixelDeNoiseAIQ3, AIDriver, 3)
MP_HD_DRIVER(MP_calcPixelDeNoiseAIQ4, AIDriver, 4)
