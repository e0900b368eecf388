/*
 * Fits the shared spatial weight table to the footprint, has it filled and returns its column
 * reach.
 */
#include "engine/operators/frame/mp_radial_weights.h"

#include <algorithm>

int MP_RunRadialWeightTable(int radius, float scale, const MP_Params* params)
{
    const int k = std::clamp(radius, 1, MP_SPATIAL_WEIGHT_ROWS);
    int columns = k;
    if (params) {
        columns = std::max(columns, static_cast<int>(params->lx_max));
        // Rows can be wider than the radius: k = 10 with a half-width of 14 gives 14 columns.
        for (int ky = -k; ky <= k; ++ky)
            columns = std::max(columns, static_cast<int>(params->lx[MP_MAX_KERNEL_HEIGHT + ky]));
    }
    columns = std::min(columns, MP_SPATIAL_WEIGHT_COLUMNS);
    MP_FillSpatialWeights(k, columns, scale);
    return columns;
}
