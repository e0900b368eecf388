// Image-based mask operators: detail, luminance, saturation, colour, tone
// ranges, colour channels, luminance window, luminance curve and block grid.

#include "engine/operators/masks/mp_mask_drivers.h"

#include "engine/editing/mp_mask_ops.h"
#include "engine/imaging/mp_spline.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Scales 16-bit values to 0..1. 65535 * 65537 is 2^32 - 1, which rounds to 2^32 in float, so full
// white gives exactly 1.
constexpr float kMaskK = 65537.0f / 4294967296.0f;

// Job block of the image-based map pass.
struct SMaskImageJob
{
    int width;
    const unsigned short* source;  // RGB48
    const unsigned short* lum;     // grey16 luminance L
    unsigned short* work;          // W
    float floor, exponent;         // shaping (unused by MinMax and Gradation)
    float omega;                   // luminance weight
    float lo, hi;                  // MinMax window
    float colour[3];               // picked colour
};

// The general path, with one pow per pixel. For an exponent of 1 MaskLinearRows takes over for the
// colour kinds, so both have to give the same map.
template <EMaskRawKind K>
void MaskShapedRows(const SMaskImageJob& job, std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i) {
        const unsigned short* s = job.source + i * 3;
        const int l = job.lum[i];
        const float u = MP_MaskRawValue(K, s[0], s[1], s[2], l, job.colour);
        const float m = MP_MaskShapeRaw(u, job.floor, job.exponent);
        job.work[i] = static_cast<unsigned short>(MP_MaskMapValue(m, job.omega, l));
    }
}

// The linear map (exponent 1) of the colour-dependent raw values over
// pixels [first, end), written for the vectoriser a block at a time: the raw
// values as MP_MaskRawValue gives them, then the floor and MP_MaskMapValue.
constexpr int kMaskLinearBlock = 256;

// The raw formulas are repeated from MP_MaskRawValue and the map formula from MP_MaskMapValue; a
// change there has to be made here as well. The __restrict pointers promise that work overlaps
// neither source nor lum.
MP_VECTOR_LOOP void MaskLinearRows(EMaskRawKind kind, const unsigned short* __restrict source,
                                   const unsigned short* __restrict lum, unsigned short* __restrict work,
                                   std::size_t first, std::size_t end, float floor, float omega,
                                   const float* colour)
{
    const float c0 = colour[0], c1 = colour[1], c2 = colour[2];
    const int channel = kind == eMaskRawChannelR ? 0 : kind == eMaskRawChannelG ? 1 : 2;
    float u[kMaskLinearBlock];
    for (std::size_t at = first; at < end; at += kMaskLinearBlock) {
        // The last block may be short: 600 pixels are done as 256, 256 and 88.
        const int n = static_cast<int>(end - at < kMaskLinearBlock ? end - at : kMaskLinearBlock);
        const unsigned short* s = source + at * 3;
        switch (kind) {
        case eMaskRawSaturation:
            for (int j = 0; j < n; ++j) {
                const float fr = static_cast<float>(s[3 * j]) * kMaskK, fg = static_cast<float>(s[3 * j + 1]) * kMaskK,
                            fb = static_cast<float>(s[3 * j + 2]) * kMaskK;
                const float gb = fg < fb ? fb : fg, mx = fr < gb ? gb : fr;
                const float lo = fb < fg ? fb : fg, mn = lo < fr ? lo : fr;
                float d = mx - mn;
                // A grey pixel has no spread; the replacement keeps its saturation just above 0,
                // for instance 0.001 / 0.5 = 0.002.
                d = d <= 0.0f ? 0.001f : d;
                const float q = d / mx;
                const float v = q < 0.0f ? 0.0f : (1.0f < q ? 1.0f : q);
                // For black the quotient above was divided by 0 and limited to 1. It is replaced
                // here afterwards, which keeps the loop free of an early exit.
                u[j] = mx == 0.0f ? 0.0f : v;
            }
            break;
        case eMaskRawColor:
            for (int j = 0; j < n; ++j) {
                const float dr = c0 - static_cast<float>(s[3 * j]) * kMaskK;
                const float dg = c1 - static_cast<float>(s[3 * j + 1]) * kMaskK;
                const float db = c2 - static_cast<float>(s[3 * j + 2]) * kMaskK;
                const float ar = 1.0f - (dr < 0.0f ? -dr : dr), ag = 1.0f - (dg < 0.0f ? -dg : dg),
                            ab = 1.0f - (db < 0.0f ? -db : db);
                const float q = (ar * ar + ag * ag + ab * ab) / 3.0f;
                const float q2 = q * q;
                u[j] = q2 * q2;
            }
            break;
        // Only the three channel kinds arrive here, as the luminance kinds are never sent to this
        // function.
        default:
            for (int j = 0; j < n; ++j) {
                const int r = s[3 * j], g = s[3 * j + 1], b = s[3 * j + 2];
                const int c = channel == 0 ? r : channel == 1 ? g : b;
                // The 1 added to the sum prevents 0 / 0 on black. White gives a share of 1/3 and a
                // raw value of 0.11.
                const float share = static_cast<float>(c) / static_cast<float>(r + g + b + 1);
                u[j] = share * share;
            }
            break;
        }
        const unsigned short* l = lum + at;
        unsigned short* out = work + at;
        for (int j = 0; j < n; ++j) {
            // The floor lifts a raw 0 slightly: at the middle slider it is 0.0000505, which
            // becomes map value 3.
            const float m = u[j] * (1.0f - floor) + floor;
            const int c = l[j];
            // Positive omega adds to pixels brighter than the middle, negative omega to darker
            // ones, so the term is never below 0. omega = 1 at l = 49152 adds 32768; omega = -0.5
            // at l = 0 adds 32767.
            const int up = c > 32768 ? c - 32768 : 0, down = c < 32767 ? c : 32767;
            const int term = omega > 0.0f   ? static_cast<int>(static_cast<float>(2 * up) * omega)
                             : omega < 0.0f ? static_cast<int>(static_cast<float>(2 * down - 65534) * omega)
                                            : 0;
            const int v = static_cast<int>(m * 65535.0f) + term;
            out[j] = static_cast<unsigned short>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
        }
    }
}

template <EMaskRawKind K>
void MaskShapedBand(TaskFuncParams t)
{
    const SMaskImageJob& job = *static_cast<const SMaskImageJob*>(t.job);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width);
    // pow(v, 1) is v: the middle slider's shaping is the floor alone.
    constexpr bool colourKind = K == eMaskRawSaturation || K == eMaskRawColor || K == eMaskRawChannelR ||
                                K == eMaskRawChannelG || K == eMaskRawChannelB;
    // The exact comparison is intended: slider 0.5 gives an exponent of exactly 1. Any other
    // exponent needs the pow of the general path.
    if (colourKind && job.exponent == 1.0f)
        MaskLinearRows(K, job.source, job.lum, job.work, first, end, job.floor, job.omega, job.colour);
    else
        MaskShapedRows<K>(job, first, end);
}

// Maps that depend on the luminance alone: the value of every l is worked
// once into g_aiSharedLUT (entries [y0, y1)), then looked up per pixel.
struct SMaskLumTableJob
{
    // The pointed-to job supplies floor, exponent, omega and the window; it has to outlive the
    // table pass.
    const SMaskImageJob* image;
    EMaskRawKind kind;
    int mode;  // 0 shaped, 1 MinMax, 2 gradation
};

void FillMaskLumTableBand(TaskFuncParams t)
{
    const SMaskLumTableJob& tj = *static_cast<const SMaskLumTableJob*>(t.job);
    const SMaskImageJob& job = *tj.image;
    // The band's range counts luminance values here, not image rows. The costly pow thus runs at
    // most 65536 times, whatever the image size.
    for (int l = t.y0; l < t.y1; ++l) {
        float m;
        if (tj.mode == 1) {
            const float y = static_cast<float>(l) * kMaskK;
            // Both limits belong to the window, so the result is a hard 0 or 1; any softness comes
            // from the later smoothing.
            m = job.lo <= y && y <= job.hi ? 1.0f : 0.0f;
        } else if (tj.mode == 2) {
            // Reads the float table of the gradation curve while the result goes into the separate
            // integer table, so the curve must have been filled first.
            const float c = g_afSharedLUT[l];
            // The limit catches a spline that runs beyond 0..1 between its points, and NaN becomes
            // 0.
            m = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
        } else {
            // Zeros can stand in for red, green and blue because the kinds sent here read the
            // luminance alone.
            m = MP_MaskShapeRaw(MP_MaskRawValue(tj.kind, 0, 0, 0, l, job.colour), job.floor, job.exponent);
        }
        g_aiSharedLUT[l] = MP_MaskMapValue(m, job.omega, l);
    }
}

void MaskLumLookupBand(TaskFuncParams t)
{
    const SMaskImageJob& job = *static_cast<const SMaskImageJob*>(t.job);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width);
    // The index is a 16-bit value, so it can't leave the 65536 entries. The whole table must be
    // filled before this pass starts.
    for (std::size_t i = first; i < end; ++i)
        job.work[i] = static_cast<unsigned short>(g_aiSharedLUT[job.lum[i]]);
}

// A kind may be listed here only if its raw value ignores r, g and b, since the table pass gives
// it zeros for them.
bool MaskRawIsLuminanceOnly(EMaskRawKind kind)
{
    return kind == eMaskRawLuminance || kind == eMaskRawHighlights || kind == eMaskRawMidtones ||
           kind == eMaskRawShadows;
}

// One table of the shaped map passes, indexed by EMaskRawKind.
constexpr TaskFunc kShapedBands[eMaskRawKindCount] = {
    MaskShapedBand<eMaskRawLuminance>,  MaskShapedBand<eMaskRawSaturation>, MaskShapedBand<eMaskRawColor>,
    MaskShapedBand<eMaskRawHighlights>, MaskShapedBand<eMaskRawMidtones>,   MaskShapedBand<eMaskRawShadows>,
    MaskShapedBand<eMaskRawChannelR>,   MaskShapedBand<eMaskRawChannelG>,   MaskShapedBand<eMaskRawChannelB>,
};

void FillGradationTableBand(TaskFuncParams t)
{
    float x[6], y[6];
    // Row 4 stores the six curve points as alternating x and y: entries 0 and 1 are the first
    // point, 10 and 11 the last.
    for (int i = 0; i < 6; ++i) {
        x[i] = MP_MaskRowValue(t.params, 4, 2 * i);
        y[i] = MP_MaskRowValue(t.params, 4, 2 * i + 1);
    }
    MP_cubicSplineFillTable(t.y0, t.y1, g_afSharedLUT, x[0], x[1], x[2], x[3], x[4], x[5], y[0], y[1], y[2], y[3],
                            y[4], y[5]);
}

// The operation chooses both the row layout and the way the map is built. The raw kind passed
// beside it decides the map for eOpShaped only.
enum EMaskImageOp
{
    eOpShaped,
    eOpDetail,
    eOpNonDetail,
    eOpDetailStrength,
    eOpArtifacts,
    eOpMinMax,
    eOpGradation
};

// Row layout of an image-based mask.
struct SMaskImageRows
{
    int first;      // first slider row (-1: none)
    int smoothing;  // -1: no smoothing step
    int luminance;
    int invert;
    int show;
};

// The window mask needs two slider rows, so its other rows move down by one. The gradation has no
// slider and keeps its curve in row 4. The artifact mask leaves row 1 unread.
SMaskImageRows RowsOf(EMaskImageOp op)
{
    switch (op) {
    case eOpMinMax:
        return {0, 2, 3, 4, 5};
    case eOpGradation:
        return {-1, 0, 1, 2, 3};
    case eOpArtifacts:
        return {0, -1, 2, 3, 4};
    default:
        return {0, 1, 2, 3, 4};
    }
}

// The pipeline's running mask and work map when they exist and hold at least
// width x height values; else null.
bool FetchPipelineMaps(int width, int height, unsigned short** mask, unsigned short** work)
{
    *mask = MP_GetPipelineMaskBuffer();
    *work = MP_GetPipelineMaskWorkBuffer();
    if (!*mask || !*work)
        return false;
    // Only the total number of values is compared, in 64 bits, so an image of 100 x 400 fits
    // buffers made for 200 x 200.
    const long long have = static_cast<long long>(MP_GetPipelineBufferWidth()) * MP_GetPipelineBufferHeight();
    return static_cast<long long>(width) * height <= have;
}

int RunImageMask(EMaskImageOp op, EMaskRawKind raw, int width, int height, unsigned short* src, unsigned short* dst,
                 int i0, int i1, MP_Params* p)
{
    if (!src || !dst || !p)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    // Held until the function returns, because the shared lookup tables and the pipeline's maps
    // are used throughout the run.
    MP_OperatorLock lock;
    unsigned short *mask = nullptr, *work = nullptr;
    // Checked before the allocations and before the copy to dst, so this exit has nothing to free
    // and leaves dst untouched.
    if (!FetchPipelineMaps(width, height, &mask, &work))
        return MP_ZEROPOINTER;
    const std::uint64_t n = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Large pages: a fresh map of small pages costs more in page faults than
    // the whole map step.
    auto* L = MP_AllocRequestFails() ? nullptr : static_cast<unsigned short*>(MP_AllocLarge(n * 2));
    // This RGB buffer is optional: if it can't be had, the run goes on with a null pointer.
    // Without the luminance buffer it stops.
    unsigned short* C = nullptr;
    if (MP_GetLuminancePerPixelFlags() > 0)
        C = MP_AllocRequestFails() ? nullptr : static_cast<unsigned short*>(MP_AllocLarge(n * 6));
    if (!L) {
        MP_Free(C);
        return MP_OUTOFMEMORY;
    }
    (void)i0;
    (void)i1;
    // With two buffers dst starts as the image, so that it never stays stale.
    if (dst != src)
        MP_MT_CopyRGB48(src, dst, width, height);

    const SMaskImageRows rows = RowsOf(op);
    const float s = rows.first >= 0 ? MP_MaskRowValue(p, rows.first) : 0.0f;
    const float omega = MP_MaskLuminanceWeight(MP_MaskRowValue(p, rows.luminance));
    // The row value is at most 1, so the result is 1 from 0.6 upward and 0 below.
    int invert = static_cast<int>(MP_MaskRowValue(p, rows.invert) + 0.4f);
    const int show = static_cast<int>(MP_MaskRowValue(p, rows.show) * 16384.0f);
    const float radius = rows.smoothing >= 0 ? MP_MaskBlurRadius(MP_MaskRowValue(p, rows.smoothing), p, width, height)
                                             : 0.0f;
    const int bands = MP_MT_GetBandCount();

    // The curve has to be complete before the luminance table is filled from it further down.
    if (op == eOpGradation) {
        TaskFuncParams tmpl{};
        tmpl.params = p;
        MP_MT_RunBands(FillGradationTableBand, &tmpl, 65536, bands);
    }
    if (C && MP_GetLuminancePerPixelFlags() > 0)
        MP_TMcalcColmap(0.25f, src, C, width, height);
    // The luminance is taken from src before anything is painted; with a single buffer the last
    // step writes into these same pixels.
    MP_MT_CalcGrey16Luminance(src, C, L, width, height, p);

    switch (op) {
    case eOpDetail:
    case eOpDetailStrength:
        MP_MT_CalcGrey16DetailMap(s, omega, 1.0f, 1.0f, bands, width, height, L, work, p);
        break;
    case eOpNonDetail:
        // The slider is reversed here, and the finished map is inverted further below, so together
        // they select the areas without detail.
        MP_MT_CalcGrey16DetailMap(1.0f - s, omega, 1.0f, 1.0f, bands, width, height, L, work, p);
        break;
    case eOpArtifacts:
        MP_MT_CalcGrey16BlockArtifactMap(s, omega, 1.0f, bands, width, height, L, work, p);
        break;
    default: {
        SMaskImageJob job{};
        job.width = width;
        job.source = src;
        job.lum = L;
        job.work = work;
        job.floor = MP_MaskShapeFloor(s);
        job.exponent = MP_MaskShapeExponent(s);
        job.omega = omega;
        if (op == eOpMinMax) {
            // The scaling leaves room for a window at least 0.001 wide. Rows set to 0.8 and 0.3
            // give lo = 0.7992 and hi = 0.3007, and hi is then raised to 0.8002.
            job.lo = MP_MaskRowValue(p, 0) * 0.999f;
            job.hi = MP_MaskRowValue(p, 1) * 0.999f + 0.001f;
            if (job.hi <= job.lo)
                job.hi = job.lo + 0.001f;
        }
        // Filled for every operation in this branch, but read only by the colour kind.
        for (int c = 0; c < 3; ++c)
            job.colour[c] = MP_MaskRowValue(p, 5, 2 + c);
        TaskFuncParams tmpl{};
        tmpl.params = p;
        tmpl.job = &job;
        if (op == eOpMinMax || op == eOpGradation || MaskRawIsLuminanceOnly(raw)) {
            // tj points to the job on this stack frame, and mode selects the branch in
            // FillMaskLumTableBand.
            SMaskLumTableJob tj{&job, raw, op == eOpMinMax ? 1 : op == eOpGradation ? 2 : 0};
            TaskFuncParams ttmpl{};
            ttmpl.params = p;
            ttmpl.job = &tj;
            // The table must be complete before the lookup, hence two separate passes: the first
            // over 65536 entries, the second over the image rows.
            MP_MT_RunBands(FillMaskLumTableBand, &ttmpl, 65536, bands);
            MP_MT_RunBands(MaskLumLookupBand, &tmpl, height, bands);
        } else {
            MP_MT_RunBands(kShapedBands[raw], &tmpl, height, bands);
        }
        break;
    }
    }

    // Radii below one pixel skip the blur altogether.
    if (rows.smoothing >= 0 && radius >= 1.0f) {
        MP_MT_NormalizeGrey16(work, width, height, p);
        // The luminance buffer serves as the blur's work space. Its content is no longer needed
        // once the map is built, so nothing after this line may read L as luminance.
        MP_MT_BlurGrey16WithBuffer(work, width, height, radius, L);
    }
    MP_MT_NormalizeGrey16(work, width, height, p);
    // The map is inverted by default for this operation, and the user's invert row cancels that.
    if (op == eOpNonDetail)
        invert = !invert;
    MP_MT_InvertGrey16(work, width, height, invert, p);
    float strength = 1.0f;
    if (op == eOpDetailStrength) {
        // Row 5 is the strength for this operation. The other operations keep 1, so they are
        // combined at full effect.
        strength = MP_MaskRowValue(p, 5);
        MP_MT_ScaleGrey16MaskStrength(work, width, height, strength, p);
    }
    // The running mask is changed from here on; everything before worked on the work map alone.
    MP_MT_CombineGrey16Min(mask, work, width, height, p);
    // Skipped at reduced strength, where stretching the mask's range again could undo the
    // weakening.
    if (strength >= 1.0f)
        MP_MT_NormalizeGrey16(mask, width, height, p);
    if (op == eOpNonDetail)
        MP_MT_CalcSPGrey16Erode(1, width, height, mask);
    // Painting comes last because dst may be the same buffer as src, which the earlier steps read.
    MP_MT_ShowGrey16MaskOnRGB48(dst, mask, width, height, show, p);
    MP_Free(C);
    MP_Free(L);
    return MP_SUCCESS;
}

} // namespace

float MP_MaskRowValue(const MP_Params* params, int row, int entry)
{
    // A null pointer or a row or entry outside the parameter array reads as 0, so callers may ask
    // for rows without checking first.
    if (!params || row < 0 || row >= MP_MAX_PARAMETER || entry < 0 || entry >= MP_MAX_PARAMETERSETS)
        return 0.0f;
    const float v = params->p[row][entry];
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

float MP_MaskShapeExponent(float s)
{
    // Both branches meet at an exponent of 1 for s = 0.5. s = 0 gives about 5, which darkens the
    // map; s = 1 gives about 0.001. The factor 1.999 instead of 2 keeps the exponent above 0.
    if (s >= 0.5f) {
        const float d = (s - 0.5f) * 1.999f;
        return 1.0f - d * d;
    }
    const float d = (0.5f - s) * 1.999f;
    return d * d * 4.0f + 1.0f;
}

float MP_MaskShapeFloor(float s)
{
    // The floor runs from 0.0001 at s = 0 to 0.000001 at s = 1. It keeps the base of the pow above
    // 0, so at s = 1 even a raw 0 rises to about 0.986.
    return ((1.0f - s) * 0.99f + 0.01f) * 0.0001f;
}

float MP_MaskShapeRaw(float u, float floor, float exponent)
{
    return std::pow(u * (1.0f - floor) + floor, exponent);
}

float MP_MaskLuminanceWeight(float p)
{
    // Squaring makes the weight fine near the middle: p = 0.75 gives 0.25, p = 0.25 gives -0.25,
    // and 1 and 0 give the full 1 and -1.
    const float d = 2.0f * (p - 0.5f);
    return d * d * MP_Sign(p - 0.5f);
}

int MP_MaskMapValue(float m, float omega, int l)
{
    const int v = static_cast<int>(m * 65535.0f) + MP_Grey16BrightnessTerm(omega, l);
    // A bright map value plus the luminance term can exceed 16 bits; the limit prevents a wrap to
    // dark when it is stored.
    return std::clamp(v, 0, 65535);
}

float MP_MaskRawValue(EMaskRawKind kind, int r, int g, int b, int l, const float* colour)
{
    const float y = static_cast<float>(l) * kMaskK;
    switch (kind) {
    case eMaskRawLuminance:
        return y;
    case eMaskRawSaturation: {
        const float fr = static_cast<float>(r) * kMaskK, fg = static_cast<float>(g) * kMaskK,
                    fb = static_cast<float>(b) * kMaskK;
        const float mx = std::max(fr, std::max(fg, fb)), mn = std::min(fr, std::min(fg, fb));
        float d = mx - mn;
        if (d <= 0.0f)
            d = 0.001f;
        // Black returns before the division, since d has already been replaced and d / mx would be
        // infinite.
        if (mx == 0.0f)
            return 0.0f;
        return std::clamp(d / mx, 0.0f, 1.0f);
    }
    case eMaskRawColor: {
        const float ar = 1.0f - std::fabs(colour[0] - static_cast<float>(r) * kMaskK);
        const float ag = 1.0f - std::fabs(colour[1] - static_cast<float>(g) * kMaskK);
        const float ab = 1.0f - std::fabs(colour[2] - static_cast<float>(b) * kMaskK);
        // An exact match gives 1. The fourth power pushes partial matches down: black against
        // picked pure red has q = 2/3 and ends at 0.20.
        const float q = (ar * ar + ag * ag + ab * ab) / 3.0f;
        const float q2 = q * q;
        return q2 * q2;
    }
    case eMaskRawHighlights:
        // Zero up to middle grey, then rising linearly: y = 0.75 gives 0.5. The shadows mirror
        // this, with 0.5 at y = 0.25.
        return std::max(0.0f, 2.0f * y - 1.0f);
    case eMaskRawMidtones:
        // A triangle with 1 at middle grey, 0.5 at y = 0.25 or 0.75, and 0 at both ends.
        return 1.0f - std::fabs(0.5f - y) * 2.0f;
    case eMaskRawShadows:
        return std::max(0.0f, (1.0f - y) * 2.0f - 1.0f);
    case eMaskRawChannelR:
    case eMaskRawChannelG:
    case eMaskRawChannelB: {
        const int c = kind == eMaskRawChannelR ? r : kind == eMaskRawChannelG ? g : b;
        const float share = static_cast<float>(c) / static_cast<float>(r + g + b + 1);
        return share * share;
    }
    default:
        return 0.0f;
    }
}

float MP_MaskBlurRadius(float p, const MP_Params* params, int width, int height)
{
    float scale = params ? params->previewscalingfactor : 1.0f;
    scale = scale > 0.0f ? (scale < 64.0f ? scale : 64.0f) : 0.0f;
    // The preview scale keeps the blur in proportion to the image: p = 0.2 gives 10 pixels at
    // scale 1 and 5 at scale 0.5.
    const float r = p * 50.0f * scale;
    if (!(r > 0.0f))
        return 0.0f;
    return std::min(r, static_cast<float>(std::max(width, height)));
}

int MP_calcPixelMaskRemove(int width, int height, unsigned short* src, unsigned short* dst, int, int, MP_Params*)
{
    // The mask operators keep pointers into the pipeline buffers while they hold this lock, so the
    // buffers may be freed only under it.
    MP_OperatorLock lock;
    if (src && dst && dst != src && width > 0 && height > 0)
        MP_MT_CopyRGB48(src, dst, width, height);
    // The buffers are released even if the image pointers are null or the size is invalid; the
    // result is success in either case.
    MP_FreePipelineBuffers(1);
    return MP_SUCCESS;
}

// Generates drivers of identical signature, each one tying an operation and a raw kind to
// RunImageMask. A new image-based mask needs a line below and, if its rows differ, a case in
// RowsOf.
#define MP_MASK_IMAGE_DRIVER(fn, op, raw)                                                                 \
    int fn(int width, int height, unsigned short* src, unsigned short* dst, int i0, int i1, MP_Params* p) \
    {                                                                                                     \
        return RunImageMask(op, raw, width, height, src, dst, i0, i1, p);                                 \
    }

MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskDetail, eOpDetail, eMaskRawLuminance)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskNonDetail, eOpNonDetail, eMaskRawLuminance)
MP_MASK_IMAGE_DRIVER(MP_CalcMaskDetailWithStrength, eOpDetailStrength, eMaskRawLuminance)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskArtifacts, eOpArtifacts, eMaskRawLuminance)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskLuminance, eOpShaped, eMaskRawLuminance)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskSaturation, eOpShaped, eMaskRawSaturation)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskColor, eOpShaped, eMaskRawColor)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskHighlights, eOpShaped, eMaskRawHighlights)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskMidtones, eOpShaped, eMaskRawMidtones)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskShadows, eOpShaped, eMaskRawShadows)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskChannelR, eOpShaped, eMaskRawChannelR)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskChannelG, eOpShaped, eMaskRawChannelG)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskChannelB, eOpShaped, eMaskRawChannelB)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskMinMax, eOpMinMax, eMaskRawLuminance)
MP_MASK_IMAGE_DRIVER(MP_calcPixelMaskGradation, eOpGradation, eMaskRawLuminance)

// The presets' older name of the detail mask with strength.
int MP_MaskDetailLevel(int width, int height, unsigned short* src, unsigned short* dst, int i0, int i1, MP_Params* p)
{
    return MP_CalcMaskDetailWithStrength(width, height, src, dst, i0, i1, p);
}
