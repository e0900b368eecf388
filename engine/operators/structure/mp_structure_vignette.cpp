// Structure vignette: the green channel of a painted vignette texture darkens
// or brightens the image, laid over it through a power curve and shifted by a
// position.

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/operators/structure/mp_structure_textures.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Values of the run beside the module's job record (read-only in the passes).
struct SVignetteRun
{
    // Points into the texture slot held by the driver's MP_StructureTexture, which must outlive
    // the passes.
    const unsigned char* tex;
    int tw, th;
    float e;       // curve exponent
    float d;       // strength
    float px, py;  // window position
};
// Written by the driver under the operator lock, before the curve task reads e from it.
SVignetteRun s_vignette;

float (&Curve)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;

// Power curve over 0..1 for the columns; y0..y1 are table indices. The rows use pow directly, as
// they need it only once each.
void VignetteCurveTask(TaskFuncParams t)
{
    const float e = s_vignette.e;
    for (int i = t.y0; i < t.y1; ++i)
        Curve[i] = std::pow(static_cast<float>(i) * MP_INV65535, e);
}

// Maps the row to -1..1 around the image centre and bends it by the exponent. The sign is taken
// off first, because pow of a negative base with a fractional exponent is NaN. A quarter down the
// image sy = -0.5, which e = 2 turns into -0.25.
inline float RowValue(const SVignetteRun& r, int y, int height)
{
    const float sy = (static_cast<float>(y) / static_cast<float>(height) - 0.5f) * 2.0f;
    return sy < 0.0f ? -std::pow(-sy, r.e) : std::pow(sy, r.e);
}

// Factor F of pixel x on a row with curve value v.
inline float VignetteFactor(const SVignetteRun& r, int x, int width, float v)
{
    const float sx = (static_cast<float>(x) / static_cast<float>(width) - 0.5f) * 2.0f;
    // sx runs from -1 up to just below 1, so the index stays within 0..65535 and the cast to 16
    // bits loses nothing.
    const float u = sx < 0.0f ? -Curve[static_cast<std::uint16_t>(static_cast<int>(sx * -65535.0f))]
                              : Curve[static_cast<std::uint16_t>(static_cast<int>(sx * 65535.0f))];
    // The image covers three quarters of the texture, and the position slides that window over the
    // remaining quarter. The image centre has u = 0: px = 0.5 reads the texture at 0.375 + 0.125 =
    // 0.5, while px = 1 reads it at 0.375.
    const float tx = ((u * 0.5f + 0.5f) * 0.75f + (1.0f - r.px) * 0.25f) * static_cast<float>(r.tw);
    const float ty = ((v * 0.5f + 0.5f) * 0.75f + (1.0f - r.py) * 0.25f) * static_cast<float>(r.th);
    const float beta = static_cast<float>(MP_BilinearGreen8Clamp(tx, ty, r.tw, r.th, r.tex)) * MP_INV65535;
    // Both branches give 1 where the texture is white, so only its darker parts act. With beta =
    // 0.25, d = 1 gives the factor 0.25 and d = -1 gives 1.75. Above d = 1 the factor can fall
    // below zero.
    return r.d >= 0.0f ? beta * r.d + 1.0f - r.d : (2.0f - beta) * -r.d + 1.0f + r.d;
}

void VignettePlainTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SVignetteRun& r = s_vignette;
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const float v = RowValue(r, y, job.height);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            const float F = VignetteFactor(r, x, w, v);
            for (int k = 0; k < 3; ++k) {
                float c = static_cast<float>(in[k]) * F;
                // Needed at both ends: strong darkening gives negative values and brightening goes
                // past full scale, and neither fits the 16-bit store.
                c = c > 0.0f ? (c < 65535.0f ? c : 65535.0f) : 0.0f;
                out[k] = static_cast<unsigned short>(static_cast<int>(c));
            }
        }
    }
}

void VignetteLayeredTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SVignetteRun& r = s_vignette;
    // Keeps the row value between pixels, so pow runs once per row and not once per pixel. It is
    // local to the call, so bands do not share it, and -1 matches no image row.
    int row = -1;
    float v = 0.0f;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        if (y != row) {
            row = y;
            v = RowValue(r, y, job.height);
        }
        const float f = VignetteFactor(r, x, job.width, v);
        for (int k = 0; k < 3; ++k) {
            const float c = S[k] * f;
            F[k] = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
        }
        return 1.0f;
    });
}

}  // namespace

// Returns the code of the failed check, -1 when the texture or scratch image cannot be had, or the
// abort code.
int MP_calcPixelStructureVignette(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                  MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    // Slots 240 to 260 for a slider of 0..1. The 0.05 keeps a product that lands just under a
    // whole number from being cut down to the type below.
    if (!tex.Acquire(240 + static_cast<int>(MP_SliderValue(params, 0) * 20.0f + 0.05f)))
        return -1;
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch)
        return -1;
    SVignetteRun& r = s_vignette;
    r.tex = tex.data;
    r.tw = tex.width;
    r.th = tex.height;
    // A slider of 0.5 gives strength 0 and so a factor of 1; the ends give -2 (brighten) and 2
    // (darken).
    r.d = MP_SliderValue(params, 1) * 4.0f - 2.0f;
    r.e = MP_SliderValue(params, 2) + 1.0f;
    r.px = MP_SliderValue(params, 3, 0);
    r.py = MP_SliderValue(params, 3, 1);

    MP_calcGeometryPrepare(width, height, 5, params);
    MP_StructureBeginJob(width, height, source, dest, params, 4, 5);
    SOperatorJob& job = g_StructureJob;
    MP_StructureRunTablePass(VignetteCurveTask, params, &job, MP_GetThreadCount());
    const bool layered = MP_StructureLayered(job, params);
    // The plain pass reads a pixel only at the place it writes, so it can go straight to dest. The
    // layered result is collected in scratch and copied once the run has finished, so an abort
    // leaves dest as it was.
    if (layered)
        job.dest = scratch;
    MP_StructureRunPasses(layered ? VignetteLayeredTask : VignettePlainTask, params, &job, height, eSC_FOURTH);
    const int aborted = MP_FrameAbortCode();
    if (aborted != MP_SUCCESS)
        return aborted;
    if (layered)
        std::memcpy(dest, scratch, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6u);
    return 0;
}
