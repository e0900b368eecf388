/*
 * Lays a ready effect image over the source by handing its pixels to MP_FrameBlendRows.
 */
#include "engine/operators/frame/mp_paint_layer.h"

#include "engine/operators/frame/mp_frame.h"

#include <cstddef>

void MP_calcPaintLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        MP_UnitLoad(F, job.effect + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3);
        // Mask 1 keeps F unmixed; a negative value would skip layer method and opacity.
        return 1.0f;
    });
}
