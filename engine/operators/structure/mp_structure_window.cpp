// Window light: the light of a window texture darkens the unlit tones with a
// second power curve and lifts the lit ones, in a light and an aura pass.

#include "engine/operators/structure/mp_structure_light.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_spline.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

float (&WindowDarkTable)[MP_CURVE_TABLE_SIZE] = MP_SecondFloatTable;

// Fills three tables over the same index range in one pass. It reads both exponents from
// g_LightRun, so the driver sets them before queuing it.
void WindowTableBand(TaskFuncParams t)
{
    const float* row = t.params->p[5];
    // Row 5 holds six interleaved pairs; the even columns are passed first, then the odd ones.
    MP_cubicSplineFillTable(t.y0, t.y1, MP_LightMaskTable, row[0], row[2], row[4], row[6], row[8], row[10], row[1],
                            row[3], row[5], row[7], row[9], row[11]);
    const float e1 = g_LightRun.e, e2 = g_LightRun.e2;
    for (int i = t.y0; i < t.y1; ++i)
        MP_LightPowerTable[i] = std::pow(static_cast<float>(i) * MP_INV65535, e1);
    for (int i = t.y0; i < t.y1; ++i)
        WindowDarkTable[i] = std::pow(static_cast<float>(i) * MP_INV65535, e2);
}

// Gives the effect colour of one pixel from its source colour S and the light gl at the same
// place, with r.k as the strength of the current pass.
inline void WindowEffect(const MP_Params* params, const float S[3], const unsigned short* gl, float F[3])
{
    const SLightRun& r = g_LightRun;
    float q[3] = {static_cast<float>(gl[0]) * MP_INV65535, static_cast<float>(gl[1]) * MP_INV65535,
                  static_cast<float>(gl[2]) * MP_INV65535};
    // Black light skips the colour conversion and stays at zero.
    if (q[0] > 0.0f || q[1] > 0.0f || q[2] > 0.0f) {
        float a[3];
        MP_LightSectorHSV(q[0], q[1], q[2], 0.0f, 0.0f, a);
        q[0] = a[0];
        q[1] = a[1];
        q[2] = a[2];
    }
    const float w = MP_LightMaskTable[MP_LightMaskIndex(params, S[0], S[1], S[2])];
    for (int c = 0; c < 3; ++c) {
        const float X = S[c], g = q[c] * r.k;
        const int i = MP_TableIndex(X * 65535.0f);
        // Without light the tone follows the dark curve; light blends over to the power curve and
        // is also added on top. At full intensity the exponents are 1.8 and 2.2: X = 0.5 becomes
        // 0.287 at g = 0 and 0.5 * 0.287 + 0.5 * 0.218 + 0.5 = 0.752 at g = 0.5.
        const float E = (1.0f - g) * WindowDarkTable[i] + g * MP_LightPowerTable[i] + g;
        // The mask value of the source colour decides how much of the effect is used; w = 0 keeps
        // the pixel.
        const float v = (1.0f - w) * X + E * w;
        F[c] = v < 1.0f ? v : 1.0f;
    }
}

void WindowPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    // i counts 16-bit values, three to a pixel, and indexes source, glow and dest alike, so the
    // glow image must have the size of the picture.
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float S[3], F[3];
        MP_UnitLoad(S, job.source + i);
        WindowEffect(t.params, S, g_LightRun.glow + i, F);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(F[c]);
    }
}

void WindowLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        WindowEffect(t.params, S, g_LightRun.glow + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3, F);
        return 1.0f;
    });
}


}  // namespace

// Builds the glow image once, then runs two passes over the picture: the light from the sharp glow
// and the aura from a blurred one. The work goes into result, so a return before the final copy
// leaves dest unwritten.
int MP_calcPixelLightWindow(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_LightSlot(790, 10, MP_SliderValue(params, 0))))
        return -1;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u;
    unsigned short* result = MP_GetBuffer(bytes);
    if (!result)
        return -1;
    MP_LightBlocks blocks;
    blocks.glow = static_cast<unsigned short*>(MP_Alloc(bytes));
    if (!blocks.glow)
        return -1;
    // Six bytes per pixel, because the prepared copy is 16-bit although the slot's texture is
    // 8-bit.
    blocks.texture = static_cast<unsigned short*>(
        MP_Alloc(static_cast<std::uint64_t>(tex.width) * static_cast<std::uint64_t>(tex.height) * 6u));
    if (!blocks.texture)
        return -1;
    // Row 7 is kept here and put back before each geometry preparation, so both passes start from
    // the same values.
    blocks.HoldRow(params, 7);

    SLightRun& r = g_LightRun;
    std::memset(&r, 0, sizeof r);
    r.texture = blocks.texture;
    r.tw = tex.width;
    r.th = tex.height;
    r.glow = blocks.glow;
    const float intensity = MP_SliderValue(params, 3);
    // Both exponents are 1 at intensity 0 and grow with it, the lit curve faster (up to 2.2) than
    // the dark one (up to 1.8).
    r.e = intensity * 1.2f + 1.0f;
    r.e2 = intensity * 0.8f + 1.0f;
    // Strength of the aura pass, at most a quarter for a slider of 0..1; it also sets the blur
    // radius.
    const float a = MP_SliderValue(params, 4) * 0.25f;

    MP_LightPrepareTexture(tex.data, r.tw, r.th, blocks.texture, 0.5f - MP_SliderValue(params, 2));
    MP_StructureBeginJob(width, height, source, result, params, 6, 7);
    SOperatorJob& job = g_StructureJob;
    MP_StructureRunTablePass(WindowTableBand, params, &job, MP_Max(1, MP_GetThreadCount()));
    // Clears the glow before the light is placed, so a pixel that the light does not reach reads
    // as unlit and not as old memory.
    MP_LightClear(blocks.glow, width, height);
    MP_LightCentredRect(width, height, 1.0f + MP_SliderValue(params, 1));
    MP_LightPlace(params, width, height);
    MP_ReportKernelProgress(0.25f);

    // Saved before the loop because the aura pass overwrites both. Each pass puts them back before
    // MP_StructureLayered, so both come to their choice of band from the same values.
    const float opacity = job.layeropa;
    const int method = job.layertype;
    for (int pass = 0; pass < 2; ++pass) {
        if (MP_FrameAbortCode() != MP_SUCCESS)
            return MP_FrameAbortCode();
        blocks.RestoreRow();
        MP_calcGeometryPrepare(width, height, 7, params);
        job.layeropa = opacity;
        job.layertype = method;
        const bool layered = MP_StructureLayered(job, params);
        // The aura pass works on the result in place: each pixel is read before it is written.
        job.source = pass == 0 ? source : result;
        job.dest = result;
        r.k = pass == 0 ? intensity : a;
        // The light pass has already applied the opacity and layer method to result; the aura goes
        // on top with full opacity and method 0, so they do not count twice.
        if (pass == 1) {
            job.layeropa = 1.0f;
            job.layertype = 0;
        }
        MP_StructureRunPasses(layered ? WindowLayeredBand : WindowPlainBand, params, &job, height, eSC_NONE);
        if (pass == 0) {
            MP_ReportKernelProgress(0.5f);
            // 15 percent of the shorter side times the aura strength: 4000 x 3000 with a = 0.25
            // gives 112.
            const int radius =
                static_cast<int>(MP_MinF(static_cast<float>(width), static_cast<float>(height)) * 0.3f * 0.5f * a);
            // Blurs the glow in place, so the sharp light is gone after the first pass and the
            // second sees only the soft one.
            MP_MT_BlurRGB48Buffer(radius, 4, width, height, blocks.glow, blocks.glow, 6, 6);
            MP_ReportKernelProgress(0.75f);
        }
    }
    MP_ReportKernelProgress(1.0f);
    MP_FrameCopyScratch(result, dest, width, height);
    return MP_FrameAbortCode();
}
