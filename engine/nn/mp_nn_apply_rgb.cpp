/*
 * Applies a described network to an RGB48 image. The entry point checks its arguments, takes the
 * operator lock, fills the shared strength curve and run job, then hands the band function to
 * MP_NN_RunStrips. Each band evaluates pixels in blocks along a row and passes each pixel's output
 * patch to a writer chosen by patch size. Bands read the job and description from globals, so both
 * must stay unchanged until the run returns.
 */
#include "engine/nn/mp_nn_run.h"

#include "engine/imaging/mp_spline.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_settings.h"

#include <cstdio>

namespace {

// Blend factor over the source luminance (R + G + B) / 3.
float g_strengthCurve[65536];

}  // namespace

void MP_NN_ApplyNetworkRGBBand(TaskFuncParams t)
{
    const SNNRunJob& j = *static_cast<const SNNRunJob*>(t.job);
    const SNetworkDescription& d = g_NNNetwork.d;
    const SNNBlock blk = MP_NN_BandBlock(j, t.task_index);
    // The band limits travel with the target because rows beside a seam are evaluated by both
    // neighbouring bands.
    SNNWriteTarget out{j.src, j.dst, j.width, j.height, t.y0, t.y1, d.destchannel, j.strength, j.curve};
    void (*write)(const float*, int, int, const SNNWriteTarget&) = nullptr;
    if (d.dx == 1 && d.dy == 1)
        write = MP_NN_WriteOutput1x1;
    else if (d.dx == 2 && d.dy == 2)
        write = MP_NN_AccumulateOutput2x2;
    else if (d.dx == 3 && d.dy == 3)
        write = MP_NN_AccumulateOutput3x3;
    // Patch sizes other than 1x1, 2x2 and 3x3 have no writer, so the band leaves the destination
    // alone.
    if (!write)
        return;
    // Every row whose output patch reaches into the band.
    const int first = t.y0 - (d.dy + 1) / 2 + 1, last = t.y1 - 1 + d.dy / 2;
    // For a band of rows 10 to 19, dy = 1 visits 10 to 19, dy = 2 visits 10 to 20 and dy = 3
    // visits 9 to 20. The image edges cut this range.
    for (int y = first < 0 ? 0 : first; y <= last && y < j.height; ++y) {
        for (int x0 = 0; x0 < j.width; x0 += MP_NN_BLOCK) {
            const int n = j.width - x0 < MP_NN_BLOCK ? j.width - x0 : MP_NN_BLOCK;
            MP_NN_RunBlock(j, blk, x0, n, y);
            for (int p = 0; p < n; ++p) {
                MP_NN_BlockOutputs(blk, d.se, p);
                write(blk.out, x0 + p, y, out);
            }
        }
    }
}

int MP_NN_ApplyNetworkRGB(const unsigned short* source, unsigned short* destination, int width, int height,
                          float intensity, const float curveX[6], const float curveY[6], float* weights1,
                          float* weights2, float* weights3, float* weights4, int sx, int sy, int sourceChannels,
                          int destPatchWidth, int destPatchHeight, int destChannels, int s1, int s2, int s3, int s4,
                          int se, int position, int fourier, int gridSize, int averages, int hiddenScheme,
                          unsigned long long features, int featureChannels, int progressStep, float progressOffset,
                          float progressScale)
{
    if (!source || !destination || !curveX || !curveY)
        return MP_ZEROPOINTER;
    // The product is formed in 64 bits so that large sides cannot overflow before the limit is
    // tested.
    if (width < 1 || height < 1 || std::int64_t(width) * height > MP_MAX_PIXELS || source == destination)
        return MP_BADSIZE;
    const SNetworkDescription d{sx,       sy,      sourceChannels, destPatchWidth, destPatchHeight, destChannels,
                                s1,       s2,      s3,             s4,             se,              position,
                                fourier,  gridSize, averages,      hiddenScheme,   features,        featureChannels};
    const float* const w[4] = {weights1, weights2, weights3, weights4};
    char why[160];
    if (MP_NN_CheckDescription(d, w, why, int(sizeof(why))) != MP_SUCCESS) {
        std::fprintf(stderr, "MP_NN_ApplyNetworkRGB: network refused: %s\n", why);
        return MP_BADSIZE;
    }
    // Taken before the first write to the shared curve and job, so a refused call never touches
    // them.
    MP_OperatorLock lock;
    CNNDescriptionScope scope(d);
    MP_cubicSplineFillTable(0, 65536, g_strengthCurve, curveX[0], curveX[1], curveX[2], curveX[3], curveX[4],
                            curveX[5], curveY[0], curveY[1], curveY[2], curveY[3], curveY[4], curveY[5]);
    SNNRunJob& j = g_NNRunJob;
    // Clears whatever the previous run left in fields not set below.
    j = SNNRunJob{};
    j.src = source;
    j.dst = destination;
    j.width = width;
    j.height = height;
    j.strength = intensity;
    for (int k = 0; k < 4; ++k)
        j.w[k] = w[k];
    j.curve = g_strengthCurve;
    // Bytes to clear: three 16-bit channels per pixel, for example 4,800,000 for 1000 x 800.
    // Larger patches overlap and are accumulated, so they need a zero start; 1x1 output needs
    // none.
    const std::uint64_t zero = (d.dx > 1 || d.dy > 1) ? std::uint64_t(width) * std::uint64_t(height) * 6 : 0;
    const int strips = MP_NN_CalcStrips(width, height, MP_NN_CountWeights(d));
    return MP_NN_RunStrips(MP_NN_ApplyNetworkRGBBand, zero, 2 * MP_GetThreadCount(), strips, progressStep,
                           progressOffset, progressScale);
}
