// Structure spot: a spot texture shaped by a power curve is set onto a square
// canvas, turned, scaled onto a square around a position and added to the
// image in one tinted pass.

#include "engine/operators/structure/mp_structure_light.h"

#include "engine/imaging/mp_utilities.h"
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

// Width and height of the square canvas. Half of it, 587, appears as a literal in the size formula
// of MP_calcPixelStructureSpot and must change with it.
constexpr int kSpotCanvas = 1174;
// The texture's last pixel lands on canvas pixel (1098, 1098).
constexpr int kSpotCorner = 1099;

// Another name for a table shared with other code, so its contents count only while the operator
// lock is held and after SpotTableBand has run.
int (&SpotValueTable)[MP_CURVE_TABLE_SIZE] = MP_SharedIntTable;

void SpotTableBand(TaskFuncParams t)
{
    const float e = g_LightRun.e;
    // Both ends of the curve stay fixed while the middle drops: with e = 2 the entry 32768 becomes
    // about 16384.
    for (int i = t.y0; i < t.y1; ++i)
        SpotValueTable[i] = static_cast<int>(std::pow(static_cast<float>(i) * MP_INV65535, e) * 65535.0f);
}

void SpotPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SLightRun& r = g_LightRun;
    // Factors with 15 fractional bits. For a colour of at most 1 the largest product, 65535 *
    // 32767, still fits a signed int.
    const int c[3] = {static_cast<int>(r.colour[0] * 32767.0f), static_cast<int>(r.colour[1] * 32767.0f),
                      static_cast<int>(r.colour[2] * 32767.0f)};
    const int ki = static_cast<int>(r.k * 32767.0f);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3)
        for (int k = 0; k < 3; ++k) {
            // Shifting after the first product keeps the second within int as well. Glow 40000
            // with c = 16383 and ki = 32767 gives 19998, then 19997, which is added to the source.
            const int v = job.source[i + k] + ((((static_cast<int>(r.glow[i + k]) * c[k]) >> 15) * ki) >> 15);
            job.dest[i + k] = static_cast<unsigned short>(v < 65535 ? v : 65535);
        }
}

void SpotLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SLightRun& r = g_LightRun;
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const unsigned short* gl = r.glow + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3;
        for (int k = 0; k < 3; ++k) {
            // Float form of the sum in SpotPlainBand. The glow already carries the spot's shape,
            // so the lambda returns a constant 1.
            const float v = static_cast<float>(gl[k]) * MP_INV65535 * r.colour[k] * r.k + S[k];
            F[k] = v < 1.0f ? v : 1.0f;
        }
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelStructureSpot(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_LightSlot(740, 24, MP_SliderValue(params, 0))))
        return -1;
    // The texture must fit the canvas left of and above its corner.
    if (tex.width > kSpotCorner || tex.height > kSpotCorner)
        return -1;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u;
    // The image is finished in this buffer and reaches dest only through the copy at the end, so a
    // failure or abort before that leaves dest untouched.
    unsigned short* result = MP_GetBuffer(bytes);
    if (!result)
        return -1;
    MP_LightBlocks blocks;
    blocks.glow = static_cast<unsigned short*>(MP_Alloc(bytes));
    if (!blocks.glow)
        return -1;
    const std::size_t canvasValues = static_cast<std::size_t>(kSpotCanvas) * kSpotCanvas * 3u;
    blocks.texture = static_cast<unsigned short*>(MP_Alloc(canvasValues * 2u));
    if (!blocks.texture)
        return -1;
    blocks.HoldRow(params, 8);

    SLightRun& r = g_LightRun;
    std::memset(&r, 0, sizeof r);
    // The exponent runs from 1, a straight line, to 4. It must be set before the table pass,
    // because SpotTableBand reads it from g_LightRun.
    r.e = std::pow(MP_SliderValue(params, 4), 0.75f) * 3.0f + 1.0f;
    r.k = std::pow(MP_SliderValue(params, 3), 0.8f);
    for (int k = 0; k < 3; ++k)
        r.colour[k] = MP_SliderValue(params, 6, 2 + k);
    MP_StructureBeginJob(width, height, source, result, params, 7, 8);
    SOperatorJob& job = g_StructureJob;
    MP_StructureRunTablePass(SpotTableBand, params, &job, MP_Max(1, MP_GetThreadCount()));

    // The canvas around the texture has to be black, since its values are later added to the
    // image.
    std::memset(blocks.texture, 0, canvasValues * 2u);
    // Not negative thanks to the size check above. A texture of 1024 pixels starts at 75 and ends
    // at 1098, which centres it on the canvas.
    const int ox = kSpotCorner - tex.width, oy = kSpotCorner - tex.height;
    for (int v = 0; v < tex.height; ++v) {
        const unsigned char* in = tex.data + static_cast<std::size_t>(v) * static_cast<std::size_t>(tex.width) * 3;
        unsigned short* out = blocks.texture + (static_cast<std::size_t>(oy + v) * kSpotCanvas + ox) * 3;
        // Moves the 8-bit value to the upper byte before the lookup, so the largest index is
        // 65280.
        for (int u = 0; u < tex.width * 3; ++u)
            out[u] = static_cast<unsigned short>(SpotValueTable[in[u] << 8]);
    }
    {
        MP_LightProgressHold hold;
        MP_MT_WarpRGB48(kSpotCanvas, kSpotCanvas, blocks.texture, blocks.texture, MP_SliderValue(params, 2) - 0.125f,
                        0.5f, 0.0f, 0.5f, 0.5f, 0);
    }

    // The final pass reads the glow of every pixel, so fresh memory has to be cleared before the
    // spot is placed.
    MP_LightClear(blocks.glow, width, height);
    r.texture = blocks.texture;
    r.tw = r.th = kSpotCanvas;
    r.glow = blocks.glow;
    // Half the side of the target square, as 587 is half the canvas. For a longer image side of
    // 1000 it runs from 5 to 1500 pixels.
    const float hs = static_cast<float>(MP_Max(width, height)) * (MP_SliderValue(params, 1) * 2.99f + 0.01f) /
                     static_cast<float>(kSpotCanvas) * 587.0f;
    const float cx = static_cast<float>(width) * MP_ClampF(params->p[5][0], -1.0e6f, 1.0e6f);
    const float cy = static_cast<float>(height) * MP_ClampF(params->p[5][1], -1.0e6f, 1.0e6f);
    // The square may reach beyond the image. A centre at 500 with hs = 200 gives edges near 300
    // and 700.
    r.x0 = MP_LightEdge(cx - hs);
    r.x1 = MP_LightEdge(cx + hs);
    r.y0 = MP_LightEdge(cy - hs);
    r.y1 = MP_LightEdge(cy + hs);
    MP_LightPlace(params, width, height);
    MP_ReportKernelProgress(0.4f);
    if (MP_FrameAbortCode() != MP_SUCCESS)
        return MP_FrameAbortCode();

    MP_calcGeometryPrepare(width, height, 8, params);
    const bool layered = MP_StructureLayered(job, params);
    MP_StructureRunPasses(layered ? SpotLayeredBand : SpotPlainBand, params, &job, height, eSC_NONE);
    MP_ReportKernelProgress(0.9f);
    MP_FrameCopyScratch(result, dest, width, height);
    MP_ReportKernelProgress(1.0f);
    return MP_FrameAbortCode();
}
