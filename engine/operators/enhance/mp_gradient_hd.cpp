// Gradient sharpen and soften: the local-contrast operator at its strongest
// (sharpen) or weakest (soften) setting, blended in by a mask of the
// normalised luminance gradient over the kernel footprint (along contours, or
// away from them).

#include "engine/operators/enhance/mp_gradient.h"

#include "engine/operators/color/mp_color_tone.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Mask value g = min(1, |V| + |H|) of pixel (x, y).
inline float GradientStrength(const MP_OperatorJob& job, const MP_Params* p, int x, int y)
{
    // The picture is cut at its borders by shrinking the row and column ranges, so no pixel
    // outside the plane is read; the weight sums gathered along the way make up for the missing
    // part.
    const int w = job.width, h = job.height, r = job.kernelsize;
    const std::size_t pitch = static_cast<std::size_t>(w);
    // The centre on the plane's own scale: a flat picture has no gradient,
    // also where the footprint is cut at the border.
    const float c = job.lummap[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
    // Both tables are indexed from -reach to reach around their centre, and must have been filled
    // by MP_FillGradientWeights before the mask pass starts.
    const float* ws = MP_GradientWeightTable.ws;
    const float* wa = MP_GradientWeightTable.wa;
    float V = 0.0f, H = 0.0f, Wx = 0.0f, Wy = 0.0f;
    const int ky0 = std::max(-r, -y), ky1 = std::min(r, h - 1 - y);
    for (int ky = ky0; ky <= ky1; ++ky) {
        // Widths beyond the weight table (or negative ones from a record) are limited.
        const int k = std::clamp<int>(p->lx[MP_MAX_KERNEL_HEIGHT + ky], 0, MP_KERNEL_WEIGHT_RADIUS);
        const int kx0 = std::max(-x, -k), kx1 = std::min(k, w - 1 - x);
        // The pointer already sits on column x, so kx may be negative; kx0 >= -x keeps it inside
        // the row.
        const float* row = job.lummap + static_cast<std::size_t>(y + ky) * pitch + x;
        for (int kx = kx0; kx <= kx1; ++kx) {
            const float d = c - row[kx];
            V += d * ws[ky];
            H += d * ws[kx];
            Wx += wa[kx];
        }
        // The vertical weight is the same for the whole row, so its sum takes the number of
        // columns actually visited.
        Wy += static_cast<float>(kx1 - kx0 + 1) * wa[ky];
    }
    // Each sum becomes 5 times a weighted mean of differences. Take a ramp rising 0.01 per column,
    // three full rows of half-width 1, r = 1 and a centre weight of 0: H = -0.03 and Wx = 3, so H
    // ends as -0.05 and the mask value is 0.05. A zero weight sum skips the division, which would
    // otherwise give NaN.
    if (Wx > 0.0f)
        H = H * 5.0f / Wx;
    if (Wy > 0.0f)
        V = V * 5.0f / Wy;
    return std::min(1.0f, std::fabs(V) + std::fabs(H));
}

// Reads just the float plane and writes table16, which lets the mask overwrite the buffer that
// held the 16-bit luminance. Invert turns a strength of 0.2 into 0.8 before the power table is
// applied, so flat areas rather than contours get the high values.
template <bool Invert>
void GradientMaskRows(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.table16 + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width);
        for (int x = 0; x < job.width; ++x) {
            const float g = GradientStrength(job, t.params, x, y);
            const float v = MP_OperatorTable[MP_TableIndex((Invert ? 1.0f - g : g) * 65535.0f)];
            out[x] = static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
        }
    }
}

// D = (a C + (16384 - a) S) >> 14 with a = (s14 (mask / 4)) >> 14.
void GradientPlainBlendTask(TaskFuncParams t)
{
    // Fixed point with 16384 as one. For a strength up to 1 the products stay below 2^31. Example:
    // strength 0.5 gives s14 = 8192 and a full mask 65535 / 4 = 16383, so a = 8191; effect 40000
    // over source 20000 then stores 29998.
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int s14 = static_cast<int>(job.strength * 16384.0f);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i) {
        const int a = (s14 * (job.table16[i] / 4)) >> 14;
        for (std::size_t c = 3 * i; c < 3 * i + 3; ++c)
            job.dest[c] = static_cast<unsigned short>((a * job.effect[c] + (16384 - a) * job.source[c]) >> 14);
    }
}

// The float form of the same mix, for layers that need composition. Mask and strength are already
// applied inside F, so the mask value returned is 1; returning the mask as well would count it
// twice.
void GradientBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
        const float a = static_cast<float>(job.table16[i]) * MP_INV65535 * job.strength;
        float C[3];
        MP_UnitLoad(C, job.effect + 3 * i);
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - a) * S[c] + a * C[c];
        return 1.0f;
    });
}

// Also called with null pointers, after a failed allocation and once the plane has been released,
// so MP_Free has to accept null.
void FreeAll(float* plane, unsigned short* mask, unsigned short* contrast)
{
    MP_Free(plane);
    MP_Free(mask);
    MP_Free(contrast);
}

int GradientDriver(int width, int height, unsigned short* source, unsigned short* dest, int srcSize, int dstSize,
                   MP_Params* params, bool sharpen)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held to the end, through the nested local contrast call, because g_OperatorJob, the operator
    // table and the weight table are shared globals.
    MP_OperatorLock lock;
    const float ps = params->previewscalingfactor, units = params->unit_kernel_multiplier;
    const int r = std::clamp(MP_FootprintRawRadius(MP_SliderValue(params, 0), 50.0f, 1.0f, params), 1,
                             MP_KERNEL_WEIGHT_RADIUS);
    // The sliders run in opposite directions. For sharpen, a value of 1 gives k = 0 and e = 0.001,
    // a value of 0 gives k = 0.75 and e = 2.251; soften swaps the two. The added 0.001 keeps the
    // exponent above zero.
    const float k = (sharpen ? 1.0f - MP_SliderValue(params, 1) : MP_SliderValue(params, 1)) * 0.75f;
    const float e = 4.0f * std::pow(k, 2.0f) + 0.001f;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* plane = static_cast<float*>(MP_Alloc(pixels * sizeof(float)));
    // Used twice: first as the 16-bit luminance from which the float plane is made, then for the
    // finished mask.
    auto* mask = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    auto* contrast = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    if (!plane || !mask || !contrast) {
        FreeAll(plane, mask, contrast);
        return -1;
    }
    // The block is rewritten below to drive local contrast. It is restored before the return code
    // is tested, so the caller gets its own values back on failure too.
    const auto saved = std::make_unique<MP_Params>(*params);

    MP_FrameBeginJob(width, height, source, dest, params, -1, -1);
    MP_OperatorJob& job = g_OperatorJob;
    job.exponent = e;
    // The exponent has to be in the job before this runs, and the table has to be complete before
    // the mask pass reads it.
    MP_RunTableTask(MP_MT_GradientPowerTableTask, params, MP_GetThreadCount());
    job.lummap = plane;
    job.lummap16 = mask;
    MP_RunLuminancePlane(MP_MT_FloatLuminancePlaneTask, params, height);
    // The reach covers both uses of the table: rows up to r and columns up to the widest kernel
    // row.
    MP_FillGradientWeights(r, std::max<int>(r, params->lx_max));
    job.kernelsize = r;
    job.table16 = mask;
    job.lummap16 = nullptr;
    // The mask reports into the first half of the progress range, local contrast into the second.
    g_fKernelProgressScale *= 0.5f;
    MP_RunOperatorMultiPass(sharpen ? MP_MT_GradientMaskTask : MP_MT_GradientSoftenMaskTask, params, height, 1);
    // Has to follow the mask pass: the offset moves on by the halved scale, to the middle of the
    // range.
    g_fKernelProgressOffset += g_fKernelProgressScale;
    MP_Free(plane);
    // Cleared so that the later FreeAll calls do not free the plane a second time.
    plane = nullptr;

    params->p[0][0] = 0.1f;
    MP_calcKernelWidths(static_cast<int>(ps * 50.0f * units), params);
    params->p[1][0] = sharpen ? 1.0f : 0.0f;
    // Taken from the saved copy, so it does not depend on the order in which the slots of params
    // are overwritten.
    std::memcpy(params->p[2], saved->p[4], sizeof params->p[2]);
    params->p[3][0] = 0.0f;
    params->p[3][1] = 100.0f;
    std::memset(params->p[4], 0, sizeof params->p[4]);
    const int rc = MP_calcPixelLocalContrast(width, height, source, contrast, srcSize, dstSize, params);
    *params = *saved;
    if (rc != MP_SUCCESS) {
        FreeAll(plane, mask, contrast);
        return -1;
    }

    // The job is set up again with the restored parameters, so strength and layer settings come
    // from the caller. Mask and effect are attached afterwards.
    MP_FrameBeginJob(width, height, source, dest, params, 5, 6);
    job.table16 = mask;
    job.effect = contrast;
    job.strength = MP_SliderValue(params, 2);
    MP_RunOperatorQuietPasses(MP_OperatorNeedsComposition(job, params) ? GradientBlendTask : GradientPlainBlendTask,
                              params, height);
    FreeAll(plane, mask, contrast);
    return 0;
}

}  // namespace

// Weights fall off with distance: r = 4 gives 2 at offset 1, 1 at offset 3 and -2 at offset -1.
// The factor r cancels in GradientStrength, which divides by the sum of the absolute weights.
// Entries beyond reach keep their earlier contents.
void MP_FillGradientWeights(int r, int reach)
{
    reach = std::clamp(reach, 0, MP_KERNEL_WEIGHT_RADIUS);
    for (int i = -reach; i <= reach; ++i) {
        const float v = MP_Sign(static_cast<float>(i)) * static_cast<float>(r) / static_cast<float>(std::abs(i) + 1);
        MP_GradientWeightTable.ws[i] = v;
        MP_GradientWeightTable.wa[i] = MP_Abs(v);
    }
}

// Needs both lummap16 and lummap set. Each band converts just the rows it has written itself, so
// bands do not wait for one another.
void MP_MT_FloatLuminancePlaneTask(TaskFuncParams t)
{
    MP_MT_LuminancePlaneTask(t);
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i)
        job.lummap[i] = static_cast<float>(job.lummap16[i]) * MP_INV65535;
}

void MP_MT_GradientMaskTask(TaskFuncParams t)
{
    GradientMaskRows<false>(t);
}

void MP_MT_GradientSoftenMaskTask(TaskFuncParams t)
{
    GradientMaskRows<true>(t);
}

int MP_calcPixelGradientHDSharpen(int width, int height, unsigned short* source, unsigned short* dest, int srcSize,
                                  int dstSize, MP_Params* params)
{
    return GradientDriver(width, height, source, dest, srcSize, dstSize, params, true);
}

int MP_calcPixelGradientSoften(int width, int height, unsigned short* source, unsigned short* dest, int srcSize,
                               int dstSize, MP_Params* params)
{
    return GradientDriver(width, height, source, dest, srcSize, dstSize, params, false);
}
