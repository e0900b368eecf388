#pragma once
// Focus blur, tilt effects and bokeh of the main operator module: the band
// tasks other modules share under their own names, the bokeh shape, and the
// derived values the drivers compute from their rows.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/structure/mp_structure_frame.h"

#include <cstdint>

// ---- Shared band tasks under the names of their users ------------------------------

// Spatial weight matrix rows (an SSpatialWeightJob in the job pointer).
inline constexpr TaskFunc MP_calcKernelWeightBand = MP_calcSpatialWeightRows;
// 16-bit luminance map of job.source into job.lummap16.
inline constexpr TaskFunc MP_calcLuminanceGrey16Band = MP_MT_LuminancePlaneTask;
// (i * k)^job.exponent into MP_OperatorTable over the entries [y0, y1).
inline constexpr TaskFunc MP_calc3ddofPowerTableBand = MP_MT_PowerTableTask;
inline constexpr TaskFunc MP_calcFireworkGammaTableBand = MP_MT_PowerTableTask;
// The power table of the band tasks above.
inline float (&MP_PowerTable)[MP_CURVE_TABLE_SIZE] = MP_OperatorTable;

// Rows [y0, y1) of job.source into job.floatimage, four floats a pixel: R,
// G, B on 0..65535 and job.table (the bokeh drivers: MP_PowerTable) at the
// 14-bit luminance of the record's weights.
inline constexpr TaskFunc MP_calc3ddofLumaWeightBand = MP_FillWeightedFloatRGBBand;

// ---- Focus blur and tilt shift ------------------------------------------------------

// Half-size h and step s of a window of slider value v (0..1):
// h = trunc(v * 500 * previewscalingfactor * unit_kernel_multiplier), limited
// to 500 (the weight matrix and lx end there); s from MP_calcLoopstep, at
// least 1; h = h - h mod s, at least 1.
MP_Footprint MP_BlurWindow(float v, const MP_Params* params);

// Half-width lx[500 + ky] of window row ky, limited to the weight matrix's
// columns (a record filled by hand can hold anything).
inline int MP_BlurRowHalfWidth(const int16_t* lx, int ky)
{
    const int n = lx[MP_MAX_KERNEL_HEIGHT + ky];
    return n < MP_SPATIAL_WEIGHT_COLUMNS ? n : MP_SPATIAL_WEIGHT_COLUMNS;
}

// Falloff height z = 2 - |(1 - radius)^0.33 * 1.99| of the focus blur.
float MP_FocusFalloffHeight(float radius);

// ---- Tilt effects ---------------------------------------------------------------------

// Colour exponent ct of TiltShift "Farbe" g: 0..1.25 below 0.5, 1.25..6.25 above.
float MP_TiltShiftColourExponent(float g);
// Gamma of TiltGamma "Helligkeit" v: (1 - v) * 1.8 + 0.1, cubed above 1.
float MP_TiltGammaExponent(float v);

// A line of two points (fractions of width and height).
struct STiltLine
{
    float x1, y1, ex, ey;
    float l;     // ex^2 + ey^2, 0.001 when not above 0
    float invl;  // 1 / l
};
STiltLine MP_TiltLine(const float* row);
// Squared distance of (u, v) to the infinite line; divide selects lambda =
// (..) / l (TiltShift) instead of (..) * (1 / l).
inline float MP_TiltDistance2(const STiltLine& L, float u, float v, bool divide)
{
    const float d = (u - L.x1) * L.ex + (v - L.y1) * L.ey;
    const float lambda = divide ? d / L.l : d * L.invl;
    const float a = u - (L.x1 + lambda * L.ex);
    const float b = v - (L.y1 + lambda * L.ey);
    return a * a + b * b;
}

// ---- Bokeh -------------------------------------------------------------------------

// Bokeh shape of a w x h RGB48 kernel into shape (w * (h + 2) bytes): the
// high byte of the green channel turned by 180 degrees, then per row the
// first and the last column whose byte is above 8 (w and 0 for an empty
// row). Returns 0, or -1 (nothing written) for a null buffer, a side below 1,
// w above 255 or h above w: the column lists are bytes, w apart.
int MP_CreateBokehShape(const unsigned short* kernel, unsigned char* shape, int w, int h);

// Gather of the bokeh drivers over the small image: rows [y0, y1), columns
// task_index, task_index + task_count, ...
void MP_calcBokehGatherBand(TaskFuncParams t);

// Kernel slot of the "Typ" slider value: 68..99 (bokeh), 660..677 (light bokeh).
int MP_BokehSlot(float typ, bool light);
