// Pencil and colour-pencil drawings: the luminance differences between a
// pixel and its footprint give a line strength, which darkens white paper
// (grey lines) or lays the pixel's own colour on it (coloured lines); the
// "Maskierung" curve at the pixel's luminance decides how much of the sketch
// replaces the image.

#include "engine/operators/creative/mp_creative_colour.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/paint/mp_paint_common.h"
#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>

namespace {

// Wrapped columns while a panorama run paints, else null, which makes PencilStrength clip its rows
// at the image sides.
const int* s_pencilWrap = nullptr;

// Spline, difference and hardness tables over the task's entries
// [y0, y1) of 0..65535; gamma in job.exponent, kappa in job.weight.
void PencilTableBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float* row = t.params->p[2];
    const int first = t.y0 > 0 ? t.y0 : 0;
    const int end = t.y1 < MP_CURVE_TABLE_SIZE ? t.y1 : MP_CURVE_TABLE_SIZE;
    if (first >= end)
        return;
    // The curve's values lie interleaved in the record: the six even entries are passed first,
    // then the six odd ones. The result is read back as F.
    MP_cubicSplineFillTable(first, end, g_afSharedLUT2, row[0], row[2], row[4], row[6], row[8], row[10], row[1],
                            row[3], row[5], row[7], row[9], row[11]);
    for (int i = first; i < end; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        const float d = std::pow(v, job.exponent);
        // The table is centred on MP_CURVE_TABLE_SIZE so that a signed grey difference can index
        // it directly. Each i owns its two slots, so bands never write the same entry.
        g_afSharedMirrorLUT[MP_CURVE_TABLE_SIZE + i] = d;
        g_afSharedMirrorLUT[MP_CURVE_TABLE_SIZE - 1 - i] = d;
        g_afSharedLUT3[i] = std::pow(v, job.weight);
    }
}

// Line strength f and curve value F of pixel (x, y).
inline void PencilStrength(const SOperatorJob& job, const MP_Params* params, int x, int y, float& f, float& F)
{
    const int w = job.width, h = job.height, r = job.kernelsize;
    const unsigned short* grey = job.lummap16;
    const int c = grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
    // Shifting the base by the centre's grey makes diff[g] the entry for g - c: with c = 100, a
    // neighbour of 130 reads the entry 30 above the middle. The inner loops then need neither a
    // subtraction nor a branch.
    const float* diff = g_afSharedMirrorLUT + MP_CURVE_TABLE_SIZE - c;
    float total = 0.0f;
    int n = 0;
    // Unlike the oil footprint, this one visits every row and column without a step. Rows are
    // clipped in panorama mode too.
    const int dy0 = -r > -y ? -r : -y;
    const int dy1 = r < h - 1 - y ? r : h - 1 - y;
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = MP_PaintRowWidth(params, dy);
        const unsigned short* row = grey + static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(w);
        if (s_pencilWrap) {
            for (int dx = -hw; dx <= hw; ++dx)
                total += diff[row[s_pencilWrap[x + dx]]];
            n += 2 * hw + 1;
            continue;
        }
        const int dx0 = -hw > -x ? -hw : -x;
        const int dx1 = hw < w - 1 - x ? hw : w - 1 - x;
        for (int dx = dx0; dx <= dx1; ++dx)
            total += diff[row[x + dx]];
        n += dx1 - dx0 + 1;
    }
    // Mean differences up to 0.4 draw no line, and the rest is stretched to about 0..1: a mean of
    // 0.7 gives e = 0.5, which the hardness table then raises to the power kappa.
    const float e = (total / static_cast<float>(n > 0 ? n : 1) - 0.4f) * 1.66666f;
    f = e < 0.0f ? 0.0f : g_afSharedLUT3[MP_TableIndex(e * 65535.0f)];
    // F depends on the centre's grey alone, so pixels of equal luminance get the same share of
    // sketch.
    F = g_afSharedLUT2[c];
}

// F mixes sketch and image. Without a line (f = 0) both variants show white paper; at f = 1 the
// grey one draws black and the coloured one returns S. For S = 0.5, f = 0.5 and F = 1 the results
// are 0.5 in grey and 0.75 in colour.
template <bool Colour>
inline float PencilEffect(float f, float F, float S)
{
    if constexpr (Colour)
        return (f * S + (1.0f - f)) * F + (1.0f - F) * S;
    else
        return (1.0f - f) * F + (1.0f - F) * S;
}

// Direct version for runs without composition. Neighbours come from the grey plane and source is
// read only at the pixel being written, so no scratch image is needed.
template <bool Colour>
void PencilFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < w; ++x) {
            float f, F;
            PencilStrength(job, t.params, x, y, f, F);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
            const unsigned short* in = job.source + i;
            unsigned short* out = job.dest + i;
            for (int c = 0; c < 3; ++c) {
                if constexpr (Colour) {
                    float e = PencilEffect<true>(f, F, static_cast<float>(in[c]) * MP_INV65535);
                    // Written so that a NaN fails the first comparison and becomes 0.
                    e = e > 0.0f ? (e < 1.0f ? e : 1.0f) : 0.0f;
                    out[c] = MP_UnitStore(e);
                } else {
                    // The grey formula of PencilEffect on the 16-bit scale, which saves
                    // normalising each channel. With in = 40000, F = 0.25 and f = 0.5 it gives
                    // 30000 + 8191.875, stored as 38191.
                    const float v = static_cast<float>(in[c]) * (1.0f - F) + ((1.0f - f) * 65535.0f) * F;
                    out[c] = static_cast<unsigned short>(static_cast<int>(v));
                }
            }
        }
}

// Composition version: the line strength still comes from the job's grey plane, and only the
// pixel's own colour comes from S.
template <bool Colour>
void PencilFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float E[3]) {
        float f, F;
        PencilStrength(job, t.params, x, y, f, F);
        for (int c = 0; c < 3; ++c)
            E[c] = PencilEffect<Colour>(f, F, S[c]);
        return 1.0f;
    });
}

template <bool Colour>
int PencilDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    MP_CreativeOutput grey(pixels * 2, source, dest, pixels * 6);
    if (!grey.get())
        return MP_OUTOFMEMORY;
    MP_PaintWrapTable wrap;
    const bool panorama = MP_GetPanoramaMode() != 0;
    if (panorama && !wrap.build(width))
        return MP_OUTOFMEMORY;
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    SOperatorJob& job = g_OperatorJob;
    // The plane must be attached before the luminance pass fills it, and filled before any band
    // calls PencilStrength.
    job.lummap16 = grey.get();
    MP_RunLuminancePlane(MP_FillGrey16LuminanceBand, params, height);
    const float r = params->previewscalingfactor * 25.0f * params->unit_kernel_multiplier;
    // At a preview scale and multiplier of 1 the radius is 25; small previews stop at 2. The upper
    // limit keeps the row index into lx from going negative.
    const int radius = r > 2.0f ? (r < float(MP_MAX_KERNEL_HEIGHT) ? static_cast<int>(r) : MP_MAX_KERNEL_HEIGHT) : 2;
    job.kernelsize = radius;
    // The slider moves gamma from 0.261 at 0 down to 0.101 at 1, and a smaller gamma lifts faint
    // differences. A difference of 0.01 becomes 0.30, below the 0.4 threshold, at one end and
    // 0.63, a visible line, at the other.
    job.exponent = (1.0f - (0.16f * MP_SliderValue(params, 0) + 0.74f)) + 0.001f;
    // Kappa falls from 0.9 to 0.4 as the slider rises, which strengthens weak lines: e = 0.25
    // gives 0.29 at one end and 0.57 at the other.
    job.weight = (1.0f - MP_SliderValue(params, 1)) * 0.5f + 0.4f;
    // Has to follow the two exponents above, which the table band reads from the job, and finish
    // before the pixel pass uses the tables.
    MP_RunTableTask(PencilTableBand, params, MP_GetThreadCount());
    s_pencilWrap = panorama ? wrap.columns() : nullptr;
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? PencilFullBand<Colour> : PencilFastBand<Colour>, params, height, 1);
    // Cleared before the wrap table it points into is freed on return.
    s_pencilWrap = nullptr;
    return MP_FrameAbortCode();
}

}  // namespace

// Grey lines: the sketch is the same in all three channels, and colour survives only through the 1
// - F share of the image.
int MP_calcPixelPencilPaint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return PencilDriver<false>(width, height, source, dest, params);
}

// Coloured lines: same strength and curve as the grey drawing, but a full line shows the pixel's
// own colour.
int MP_calcPixelColorPencilPaint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    return PencilDriver<true>(width, height, source, dest, params);
}
