// Shape masks (band along a line, vignettes), colour-likelihood masks (skin,
// sky, organic green) and the AI masks (depth, sky). Unlike the image-based
// masks they never stretch the running mask after combining.

#include "engine/operators/masks/mp_mask_drivers.h"

#include "engine/editing/mp_mask_ops.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/ai/mp_ai_tools.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// 65537 * 65535 is 2^32 - 1, so this factor is 1 / 65535 to float precision: a channel value of
// 65535 becomes 1.0 and 0 stays 0.
constexpr float kShapeK = 65537.0f / 4294967296.0f;

// One job is shared by every band of a pass, so the bands only read it. The drivers start from a
// zeroed job and fill what their band needs; source, for instance, stays null for the geometric
// shapes.
struct SMaskShapeJob
{
    int width, height;
    const unsigned short* source;
    // One value per pixel, rows packed at width values without padding; source has the same layout
    // with three values per pixel.
    unsigned short* work;
    // Line band
    float x1, y1, dx, dy, invD, g, q;
    // Vignettes: centre, 1 / d, exponent
    float cx, cy, G, exponent;
    const float* columns;  // exponential vignette: the x term per column, or null
    // Colour likelihood: strength, horizon
    float c, z;
};

// Full mask on the line through (x1, y1) along (dx, dy), falling off with the perpendicular
// distance. Coordinates are fractions of the width and height, so equal distances in x and y are
// different pixel counts unless the image is square.
void MaskGradientBand(TaskFuncParams t)
{
    const SMaskShapeJob& j = *static_cast<const SMaskShapeJob*>(t.job);
    const float invW = 1.0f / static_cast<float>(j.width);
    const float oneMinusG = 1.0f - j.g;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* row = j.work + static_cast<std::size_t>(y) * static_cast<std::size_t>(j.width);
        const float Y = static_cast<float>(y) / static_cast<float>(j.height) - j.y1;
        // X grows by 1 / width column after column. The power is taken again
        // only when the squared distance changes (along a line parallel to
        // the rows it keeps its value for most of the row).
        float X = 0.0f, lastD2 = -1.0f;
        // A squared distance is never negative, so the -1 start value forces the first pixel of
        // each row to compute its own value.
        unsigned short lastValue = 0;
        for (int x = 0; x < j.width; ++x) {
            // u is the foot of the perpendicular as a fraction of the way between the two points.
            // It isn't clamped to 0..1, so the band runs on past both points. With coinciding
            // points dx and dy are 0, u is 0 and the band becomes a round spot about the point.
            const float u = ((X - j.x1) * j.dx + Y * j.dy) * j.invD;
            const float a = Y - u * j.dy, b = X - j.x1 - u * j.dx;
            const float d2 = a * a + b * b;
            if (d2 != lastD2) {
                const float v = std::min(std::pow(d2, j.q), 1.0f);
                // Subtracting g cuts the falloff and dividing by 1 - g stretches the rest back to
                // 0..1. With a setting of 0.5, g is 0.495 and q is 0.625: on the line the result
                // is 0.505 / 0.505, thus 65535, and it reaches 0 where the distance to the power
                // 1.25 is 0.505, at about 0.58.
                lastValue = static_cast<unsigned short>(std::max(0.0f, 1.0f - v - j.g) / oneMinusG * 65535.0f);
                lastD2 = d2;
            }
            row[x] = lastValue;
            X += invW;
        }
    }
}

// Linear falloff from 65535 at the centre to 0 at distance 1 / G. Offsets are scaled by G first,
// so the rim always lies at 1.
void MaskVignetteBand(TaskFuncParams t)
{
    const SMaskShapeJob& j = *static_cast<const SMaskShapeJob*>(t.job);
    const float invW = 1.0f / static_cast<float>(j.width), invH = 1.0f / static_cast<float>(j.height);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* row = j.work + static_cast<std::size_t>(y) * static_cast<std::size_t>(j.width);
        const float ey = (static_cast<float>(y) * invH - j.cy) * j.G;
        for (int x = 0; x < j.width; ++x) {
            const float ex = (static_cast<float>(x) * invW - j.cx) * j.G;
            // The cap at 1 holds everything outside the rim at 0; without it the difference would
            // go negative before the cast to unsigned.
            row[x] = static_cast<unsigned short>((1.0f - std::sqrt(std::min(ex * ex + ey * ey, 1.0f))) * 65535.0f);
        }
    }
}

// As the plain vignette, but with a free exponent in place of the square. Exponent 1 gives a
// diamond outline, 2 the same ellipse as the plain vignette, and larger ones approach a rectangle.
// The root stays a square root for every exponent, so the exponent also changes the falloff.
void MaskExpVignetteBand(TaskFuncParams t)
{
    const SMaskShapeJob& j = *static_cast<const SMaskShapeJob*>(t.job);
    const float invW = 1.0f / static_cast<float>(j.width), invH = 1.0f / static_cast<float>(j.height);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* row = j.work + static_cast<std::size_t>(y) * static_cast<std::size_t>(j.width);
        // The y term is constant along a row, so its power is taken once per row. The absolute
        // value is needed because a negative base with a fractional exponent gives NaN.
        const float fy = std::pow(std::fabs((static_cast<float>(y) * invH - j.cy) * j.G), j.exponent);
        if (j.columns) {
            for (int x = 0; x < j.width; ++x)
                row[x] = static_cast<unsigned short>((1.0f - std::sqrt(std::min(j.columns[x] + fy, 1.0f))) * 65535.0f);
            continue;
        }
        for (int x = 0; x < j.width; ++x) {
            const float fx = std::pow(std::fabs((static_cast<float>(x) * invW - j.cx) * j.G), j.exponent);
            row[x] = static_cast<unsigned short>((1.0f - std::sqrt(std::min(fx + fy, 1.0f))) * 65535.0f);
        }
    }
}

enum EMaskLikelihood
{
    eLikelySkin,
    eLikelySky,
    eLikelyGrass
};

// K is a compile-time constant, so the choices inside the pixel loop cost nothing at run time. The
// weight functions get HSV made from channels scaled to 0..1, plus the strength c.
template <EMaskLikelihood K>
void MaskLikelihoodBand(TaskFuncParams t)
{
    const SMaskShapeJob& j = *static_cast<const SMaskShapeJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(j.width);
        unsigned short* row = j.work + base;
        float f = 1.0f;
        if (K == eLikelySky) {
            const float Y = static_cast<float>(y) / static_cast<float>(j.height);
            if (j.z > Y) {
                // The sky weight fades with the fourth power of the height ratio, staying near 1
                // for most of the way down. With the horizon at 0.5, a row at 0.25 has r = 0.5 and
                // f = 0.9375; just above the horizon f is close to 0.
                const float r = Y / j.z, r2 = r * r;
                f = 1.0f - r2 * r2;
            } else {
                // Nothing at or below the horizon row.
                std::fill(row, row + j.width, static_cast<unsigned short>(0));
                continue;
            }
        }
        for (int x = 0; x < j.width; ++x) {
            const unsigned short* s = j.source + (base + static_cast<std::size_t>(x)) * 3;
            float h, sat, v;
            MP_RGBtoHSV(static_cast<float>(s[0]) * kShapeK, static_cast<float>(s[1]) * kShapeK,
                        static_cast<float>(s[2]) * kShapeK, &h, &sat, &v);
            float w;
            if (K == eLikelySkin)
                w = MP_CalcSkinToneWeight(h, sat, v, j.c) * 65535.0f;
            else if (K == eLikelySky)
                w = f * MP_CalcSkyToneWeight(h, sat, v, j.c) * 65535.0f;
            else
                w = MP_CalcGrassToneWeight(h, sat, v, j.c) * 65535.0f;
            // Clamping before the cast matters: converting a float outside the target's range to
            // an integer is undefined.
            row[x] = static_cast<unsigned short>(std::clamp(w, 0.0f, 65535.0f));
        }
    }
}

// Empty progress callback handed to the pass runner, so these masks report no progress of their
// own.
void MaskNoProgress(float, void*) {}

// Both maps belong to the pipeline and are only borrowed here. The out pointers are written even
// when the result is false.
bool FetchShapeMaps(int width, int height, unsigned short** mask, unsigned short** work)
{
    *mask = MP_GetPipelineMaskBuffer();
    *work = MP_GetPipelineMaskWorkBuffer();
    if (!*mask || !*work)
        return false;
    // Only the total pixel count is compared, so a 3000 x 4000 image fits maps made for 4000 x
    // 3000. The products are taken in 64 bits because large sizes would overflow int.
    const long long have = static_cast<long long>(MP_GetPipelineBufferWidth()) * MP_GetPipelineBufferHeight();
    return static_cast<long long>(width) * height <= have;
}

// Checks the arguments and the pipeline maps; MP_SUCCESS or the code to return.
int CheckShapeMask(int width, int height, const unsigned short* src, const unsigned short* dst, const MP_Params* p,
                   unsigned short** mask, unsigned short** work)
{
    if (!src || !dst || !p)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    // Maps that are too small return the same code as absent ones.
    if (!FetchShapeMaps(width, height, mask, work))
        return MP_ZEROPOINTER;
    return MP_SUCCESS;
}

// The job is passed by address and lives on the caller's stack, so it has to stay valid until the
// runner returns. Each band writes just its own rows of the work map, which is why no locking is
// needed between them.
void RunShapePass(TaskFunc band, SMaskShapeJob& job, MP_Params* p)
{
    TaskFuncParams tmpl{};
    tmpl.params = p;
    tmpl.job = &job;
    MP_MT_RunOperatorPasses(band, &tmpl, job.height, MaskNoProgress, nullptr);
}

enum EMaskShape
{
    eShapeGradient,
    eShapeVignette,
    eShapeExpVignette,
    eShapeExpVignetteStrength
};

// Draws the shape into the work map, adjusts it there and only then folds it into the running
// mask. Inversion, side-by-side layout and strength must precede the combine step, or they would
// also alter what earlier masks left in the running mask.
int RunShapeMask(EMaskShape shape, int width, int height, unsigned short* src, unsigned short* dst, MP_Params* p)
{
    // Taken before the shared pipeline maps are fetched and held until return, on the error paths
    // too.
    MP_OperatorLock lock;
    unsigned short *mask = nullptr, *work = nullptr;
    if (const int rc = CheckShapeMask(width, height, src, dst, p, &mask, &work); rc != MP_SUCCESS)
        return rc;
    if (dst != src)
        MP_MT_CopyRGB48(src, dst, width, height);
    SMaskShapeJob job{};
    job.width = width;
    job.height = height;
    job.work = work;
    int invert = 0, show = 0;
    TaskFunc band = MaskVignetteBand;
    if (shape == eShapeGradient) {
        const float a = MP_MaskRowValue(p, 0);
        // Adding 0.4 before truncation makes this a switch that turns on at 0.6: 0.5 gives 0 and
        // 1.0 gives 1.
        invert = static_cast<int>(MP_MaskRowValue(p, 1) + 0.4f);
        // Fixed-point opacity of the mask display, with 16384 for 1.0, so a setting of 0.5 becomes
        // 8192.
        show = static_cast<int>(MP_MaskRowValue(p, 2) * 16384.0f);
        job.x1 = MP_MaskRowValue(p, 3, 0);
        job.y1 = MP_MaskRowValue(p, 3, 1);
        job.dx = MP_MaskRowValue(p, 3, 2) - job.x1;
        job.dy = MP_MaskRowValue(p, 3, 3) - job.y1;
        float D = job.dx * job.dx + job.dy * job.dy;
        // Keeps invD finite when both points coincide.
        if (D <= 0.0f)
            D = 0.001f;
        job.invD = 1.0f / D;
        // The setting drives width and softness together. At 1, g is 0 and q is 1, so the mask is
        // 1 minus the squared distance; at 0, g is 0.99 and q is 0.25, which leaves a hairline
        // about 0.0001 to each side.
        job.g = 0.99f - a * 0.99f;
        job.q = a * 0.75f + 0.25f;
        band = MaskGradientBand;
    } else if (shape == eShapeVignette) {
        const float rho = MP_MaskRowValue(p, 0);
        invert = static_cast<int>(MP_MaskRowValue(p, 1) + 0.4f);
        show = static_cast<int>(MP_MaskRowValue(p, 2) * 16384.0f);
        job.cx = MP_MaskRowValue(p, 3, 0);
        job.cy = MP_MaskRowValue(p, 3, 1);
        // The rim radius is sqrt(2) * rho + 0.01. At rho = 1 that is 1.424, so a centred vignette
        // still has about half strength in the corners (distance 0.707); the 0.01 keeps the
        // division finite at rho = 0.
        job.G = 1.0f / (std::sqrt(2.0f) * rho + 0.01f);
        band = MaskVignetteBand;
    } else {
        const float rho = MP_MaskRowValue(p, 0);
        // The setting maps 0..1 to exponents 1..4. This extra row moves invert, show and centre
        // one row down compared with the plain vignette.
        const float e = MP_MaskRowValue(p, 1) + 1.0f;
        job.exponent = e * e;
        invert = static_cast<int>(MP_MaskRowValue(p, 2) + 0.4f);
        show = static_cast<int>(MP_MaskRowValue(p, 3) * 16384.0f);
        job.cx = MP_MaskRowValue(p, 4, 0);
        job.cy = MP_MaskRowValue(p, 4, 1);
        job.G = 1.0f / (std::sqrt(2.0f) * rho + 0.01f);
        band = MaskExpVignetteBand;
    }
    // The x term of the exponential vignette once per column (the same
    // expression as in the band, so the same values); per pixel without memory.
    float* columns = nullptr;
    if (band == MaskExpVignetteBand)
        columns = static_cast<float*>(MP_Alloc(static_cast<std::uint64_t>(width) * sizeof(float)));
    if (columns) {
        const float invW = 1.0f / static_cast<float>(width);
        for (int x = 0; x < width; ++x)
            columns[x] = std::pow(std::fabs((static_cast<float>(x) * invW - job.cx) * job.G), job.exponent);
        job.columns = columns;
    }
    RunShapePass(band, job, p);
    MP_Free(columns);
    MP_MT_InvertGrey16(work, width, height, invert, p);
    if (MP_GetMaskVRMode() == 1)
        MP_MT_Grey16ToSideBySide(work, width, height, p);
    // Only this variant has a strength row. Scaling after the inversion makes the strength act on
    // the final shape, not on its complement.
    if (shape == eShapeExpVignetteStrength)
        MP_MT_ScaleGrey16MaskStrength(work, width, height, MP_MaskRowValue(p, 5), p);
    MP_MT_CombineGrey16Min(mask, work, width, height, p);
    MP_MT_ShowGrey16MaskOnRGB48(dst, mask, width, height, show, p);
    return MP_SUCCESS;
}

// Turns the colour weights into a smoothed mask. The weights are read from src, and dst isn't
// drawn on until the last step, so the call also works in place.
int RunLikelihoodMask(EMaskLikelihood kind, bool protect, int width, int height, unsigned short* src,
                      unsigned short* dst, MP_Params* p)
{
    MP_OperatorLock lock;
    unsigned short *mask = nullptr, *work = nullptr;
    if (const int rc = CheckShapeMask(width, height, src, dst, p, &mask, &work); rc != MP_SUCCESS)
        return rc;
    if (dst != src)
        MP_MT_CopyRGB48(src, dst, width, height);
    SMaskShapeJob job{};
    job.width = width;
    job.height = height;
    job.source = src;
    job.work = work;
    // The power lifts low settings: 0.0625 becomes 0.125, while 0 and 1 stay put.
    job.c = std::pow(MP_MaskRowValue(p, 0), 0.75f);
    // The floor keeps the horizon positive for the division in the sky band. The other kinds never
    // read it.
    job.z = std::max(0.001f, MP_MaskRowValue(p, 4, 1));
    const float radius = MP_MaskBlurRadius(MP_MaskRowValue(p, 1), p, width, height);
    const int invert = static_cast<int>(MP_MaskRowValue(p, 2) + 0.4f);
    const int show = static_cast<int>(MP_MaskRowValue(p, 3) * 16384.0f);
    const TaskFunc band = kind == eLikelySkin  ? MaskLikelihoodBand<eLikelySkin>
                          : kind == eLikelySky ? MaskLikelihoodBand<eLikelySky>
                                               : MaskLikelihoodBand<eLikelyGrass>;
    RunShapePass(band, job, p);
    // Protection is a fixed inversion ahead of the user's own, so switching invert on for a
    // protect mask selects the colour again.
    if (protect)
        MP_MT_InvertGrey16(work, width, height, 1, p);
    // The median goes first to take out isolated pixels, which the blur would otherwise spread
    // into blotches.
    MP_MT_CalcSPGrey16Median(1, width, height, work);
    MP_MT_BlurGrey16(work, width, height, radius);
    MP_MT_InvertGrey16(work, width, height, invert, p);
    MP_MT_CombineGrey16Min(mask, work, width, height, p);
    MP_MT_ShowGrey16MaskOnRGB48(dst, mask, width, height, show, p);
    return MP_SUCCESS;
}

// The service fills the work map from src; the rest follows the likelihood masks, with a
// normalisation added.
int RunAIMask(bool depth, int width, int height, unsigned short* src, unsigned short* dst, MP_Params* p)
{
    MP_OperatorLock lock;
    unsigned short *mask = nullptr, *work = nullptr;
    if (const int rc = CheckShapeMask(width, height, src, dst, p, &mask, &work); rc != MP_SUCCESS)
        return rc;
    const float contrast = MP_MaskRowValue(p, 0);
    const float smoothing = MP_MaskRowValue(p, 1);
    // A failed service would leave the previous operator's work map: end with
    // its code, the image and the running mask as they were.
    const int rc = depth ? MP_CalcAIDepthMap(contrast, smoothing, width, height, src, work, p, 0, 0.0f, 0.0f)
                         : MP_CalcAISkyMask(contrast, width, height, src, work, p, 0, 0.0f, 0.0f);
    if (rc != MP_SUCCESS)
        return rc;
    // Copied only after the service has succeeded, so dst is still untouched on the failure return
    // above.
    if (dst != src)
        MP_MT_CopyRGB48(src, dst, width, height);
    float radius = MP_MaskBlurRadius(smoothing, p, width, height);
    // The depth service already received the smoothing value, unlike the sky one, so a tenth of
    // the radius is used here: 20 becomes 2.
    if (depth)
        radius *= 0.1f;
    const int invert = static_cast<int>(MP_MaskRowValue(p, 2) + 0.4f);
    const int show = static_cast<int>(MP_MaskRowValue(p, 3) * 16384.0f);
    MP_MT_CalcSPGrey16Median(1, width, height, work);
    MP_MT_BlurGrey16(work, width, height, radius);
    // Median and blur pull in the extremes, so the range is restored after them. This acts on the
    // work map alone, before it joins the running mask.
    MP_MT_NormalizeGrey16(work, width, height, p);
    MP_MT_InvertGrey16(work, width, height, invert, p);
    MP_MT_CombineGrey16Min(mask, work, width, height, p);
    MP_MT_ShowGrey16MaskOnRGB48(dst, mask, width, height, show, p);
    return MP_SUCCESS;
}

} // namespace

// The two unnamed ints belong to the common operator signature and are ignored, here and in the
// operators below.
int MP_calcPixelMaskGradient(int width, int height, unsigned short* src, unsigned short* dst, int, int, MP_Params* p)
{
    return RunShapeMask(eShapeGradient, width, height, src, dst, p);
}

int MP_calcPixelMaskVignette(int width, int height, unsigned short* src, unsigned short* dst, int, int, MP_Params* p)
{
    return RunShapeMask(eShapeVignette, width, height, src, dst, p);
}

int MP_calcPixelMaskExpVignette(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                                MP_Params* p)
{
    return RunShapeMask(eShapeExpVignette, width, height, src, dst, p);
}

int MP_CalcMaskExpVignetteWithStrength(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                                       MP_Params* p)
{
    return RunShapeMask(eShapeExpVignetteStrength, width, height, src, dst, p);
}

// The presets' older name of the exponential vignette with strength.
int MP_MaskExpVignetteLevel(int width, int height, unsigned short* src, unsigned short* dst, int i0, int i1,
                            MP_Params* p)
{
    return MP_CalcMaskExpVignetteWithStrength(width, height, src, dst, i0, i1, p);
}

int MP_calcPixelMaskSkin(int width, int height, unsigned short* src, unsigned short* dst, int, int, MP_Params* p)
{
    return RunLikelihoodMask(eLikelySkin, false, width, height, src, dst, p);
}

// Full where skin is unlikely, so skin is what the combined mask holds back.
int MP_calcPixelMaskProtectSkin(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                                MP_Params* p)
{
    return RunLikelihoodMask(eLikelySkin, true, width, height, src, dst, p);
}

int MP_calcPixelMaskSky(int width, int height, unsigned short* src, unsigned short* dst, int, int, MP_Params* p)
{
    return RunLikelihoodMask(eLikelySky, false, width, height, src, dst, p);
}

int MP_calcPixelMaskGrass(int width, int height, unsigned short* src, unsigned short* dst, int, int, MP_Params* p)
{
    return RunLikelihoodMask(eLikelyGrass, false, width, height, src, dst, p);
}

int MP_calcPixelMaskAIDepthmap(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                               MP_Params* p)
{
    return RunAIMask(true, width, height, src, dst, p);
}

int MP_calcPixelMaskAISky(int width, int height, unsigned short* src, unsigned short* dst, int, int, MP_Params* p)
{
    return RunAIMask(false, width, height, src, dst, p);
}
