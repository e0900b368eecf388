// Kaleidoscope: t - 1 passes, each the per-channel maximum of its input and
// the input turned by one corner angle about the centre (with zoom and a
// twist growing with the distance), then a contrast stretch and the blend.

#include "engine/operators/geometry/mp_geometry.h"

#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Works in two buffers of its own, so source stays readable as pass input and as the backdrop of
// the blend, while dest is written once at the end. The driver limits the settings, fills the
// shared sine table, then lets the band function run pass after pass, each reading what the last
// one wrote. The buffer of the last pass is then stretched and blended in place. The operator lock
// is held throughout, since the table is shared state.
constexpr float kKaleidoTwoPi = 6.28318530718f;

// One mirror pass: job.source is the pass's input, job.dest its output;
// angle, twist and centre as in the geometry job, shrink holding the zoom.
void KaleidoMirrorBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const int w = job.width, h = job.height;
    const float* table = g_afSharedLUT;
    const unsigned short* in = job.source;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const float dy = static_cast<float>(y) - job.cy;
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) - job.cx;
            // Dividing the distance by the zoom samples nearer the centre, which enlarges the
            // turned copy. Passes feed each other, so the enlargement compounds with each one.
            const float rho = std::sqrt(dx * dx + dy * dy) * 0.9995f / job.shrink;
            const float theta = std::atan2(dy, dx) + job.angle + rho * job.twist;
            const int k = MP_GeoSineIndex(theta);
            int s[3] = {0, 0, 0};
            // With a negative index the sample stays black, and the maximum below then keeps the
            // input pixel unchanged.
            if (k >= 0)
                MP_BilinearRGB16WrapInt(job.cx - rho * table[k], job.cy + rho * table[MP_GeoCosineIndex(k)], w, h,
                                        in, &s[0], &s[1], &s[2]);
            const unsigned short* px = in + row + static_cast<std::size_t>(x) * 3;
            unsigned short* out = job.dest + row + static_cast<std::size_t>(x) * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned short>(s[c] > px[c] ? s[c] : px[c]);
        }
    }
}

}  // namespace

int MP_calcPixelKaleidoskop(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Rows from presets are limited to 0..1: 3..16 corners, zoom 1..2.
    const int corners = static_cast<int>(MP_SliderValue(params, 0) * 13.0f + 3.05f + 0.001f);
    // The middle of the slider gives no twist; its ends give plus or minus 0.00035 radians per
    // pixel of distance, so 0.35 at 1000 pixels and preview scale 1.
    const float twist = (1.0f - MP_SliderValue(params, 1) - 0.5f) * 0.0007f / MP_GeoPreviewScale(params);
    const float zoom = std::pow(MP_SliderValue(params, 2), 1.8f) + 1.0f;
    const float spread = MP_SliderValue(params, 3) * 0.99f + 0.01f;
    MP_Params contrast = *params;
    const float tau = MP_GetVideoPosition();

    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    auto* A = static_cast<unsigned short*>(MP_Alloc(bytes));
    // B is requested only once A exists, so a failure leaves at most A to free.
    auto* B = A ? static_cast<unsigned short*>(MP_Alloc(bytes)) : nullptr;
    if (!A || !B) {
        MP_Free(A);
        return MP_OUTOFMEMORY;
    }

    SGeometryJob job{};
    job.width = width;
    job.height = height;
    // The bracket comes to -1/4 - 1/corners of a turn. The band takes x from the sine and y from
    // the cosine, which cancels the quarter turn and leaves a step of 1/corners: 4 corners give
    // -0.5 turn here, a net 90 degrees.
    job.angle = (1.0f - (0.5f / static_cast<float>(corners) * 2.0f + 0.5f) - 0.75f) * kKaleidoTwoPi + 0.37f * tau;
    job.twist = twist;
    job.shrink = zoom;
    job.cx = static_cast<float>(width) * MP_GeoPosition(params, 4, 0);
    job.cy = static_cast<float>(height) * MP_GeoPosition(params, 4, 1);
    // Must finish before the first mirror pass, which looks up its sines and cosines in this
    // table.
    MP_StructureRunTablePass(MP_FillSinTableBand, params, &job, MP_GetThreadCount());

    const unsigned short* input = source;
    unsigned short* effect = A;
    for (int k = 1; k < corners; ++k) {
        // Alternating buffers keeps input and output apart, as a band may sample any row of its
        // input. With 3 corners, pass 1 fills A, pass 2 fills B, and effect ends on B.
        effect = (k % 2 == 1) ? A : B;
        job.source = input;
        job.dest = effect;
        MP_StructureRunPasses(KaleidoMirrorBand, params, static_cast<SOperatorJob*>(&job), height, eSC_NONE);
        MP_ReportKernelProgress(0.8f * static_cast<float>(k) / static_cast<float>(corners));
        input = effect;
    }

    // Contrast stretch in place; when it writes nothing the unstretched
    // mirror image stands.
    contrast.p[0][0] = spread;
    contrast.p[1][0] = 0.0f;
    contrast.p[1][1] = 100.0f;
    std::memset(contrast.p[2], 0, sizeof contrast.p[2]);
    MP_calcPixelWeighedBW(width, height, effect, effect, 6, 6, &contrast);
    MP_ReportKernelProgress(0.9f);

    MP_calcGeometryPrepare(width, height, 6, params);
    SOperatorJob blend{};
    blend.width = width;
    blend.height = height;
    blend.source = source;
    blend.effect = effect;
    blend.dest = effect;
    const float method = params->p[5][0];
    // Limiting the value before the cast keeps huge preset numbers out of the int conversion; a
    // NaN fails the comparison and becomes 0.
    blend.layertype = method > 0.0f ? static_cast<int>(method < 1000.0f ? method : 1000.0f) : 0;
    const float opacity = params->p[5][1];
    blend.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;
    blend.geometryrow = 6;
    if (MP_OperatorNeedsComposition(blend, params))
        MP_StructureRunPasses(MP_BlendEffectImageBandGeo6, params, &blend, height, eSC_NONE);

    // The destination (often the source itself) changes only after a whole run.
    const int aborted = MP_FrameAbortCode();
    // An aborted run leaves dest as it was, because all earlier steps wrote only to A and B.
    if (aborted == MP_SUCCESS) {
        std::memcpy(dest, effect, static_cast<std::size_t>(bytes));
        MP_ReportKernelProgress(1.0f);
    }
    MP_Free(A);
    MP_Free(B);
    return aborted;
}
