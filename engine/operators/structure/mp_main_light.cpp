// Vignette and centre light: brightness by the distance from a centre, in a
// shape from a circle (aspect 0) to the frame's proportions (aspect 1).

#include "engine/operators/structure/mp_structure_frame.h"

#include <cmath>

namespace {

// Offsets of the shared geometry: dx of column x, dy of row y.
struct SDistance
{
    float sx, sy;  // scales of x and y
    float ix, iy;  // 1 / width, 1 / height
    // The centre as fractions of width and height, subtracted before the scales are applied.
    float cx, cy;
};

// At aspect 0 both axes are measured in units of the shorter side: 3000 x 2000 gives sx = 1.5 and
// sy = 1, so equal pixel distances count equally. At aspect 1 both scales are 1 and each axis is
// measured by its own length, which stretches the shape with the frame.
SDistance DistanceOf(const SOperatorJob& job)
{
    const float w = static_cast<float>(job.width), h = static_cast<float>(job.height);
    const float m = w < h ? w : h;
    const float a = job.aspect;
    SDistance d;
    d.sx = w / m * (1.0f - a) + a;
    d.sy = h / m * (1.0f - a) + a;
    d.ix = 1.0f / w;
    d.iy = 1.0f / h;
    d.cx = job.centre[0];
    d.cy = job.centre[1];
    return d;
}

inline float Dx(const SDistance& d, int x)
{
    return (static_cast<float>(x) * d.ix - d.cx) * d.sx;
}

inline float Dy(const SDistance& d, int y)
{
    return (static_cast<float>(y) * d.iy - d.cy) * d.sy;
}

// ---- Vignette --------------------------------------------------------------------

float (&Falloff)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;

// Raises i / 65535 to the job's exponent. The storage is the shared float table that the hue shift
// also fills, so the contents hold only for the current run and are rebuilt on each vignette call.
void VignetteTableTask(TaskFuncParams t)
{
    const float n = static_cast<const SOperatorJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i)
        Falloff[i] = std::pow(static_cast<float>(i) * MP_INV65535, n);
}

// Falloff V at offset (dx, dy) and its tint weight Wt.
struct SFalloff
{
    float V, Wt;
};

inline SFalloff FalloffAt(float dx, float dy, float z, bool brighten)
{
    // The pixel is seen from a point at height z above the centre, and the ratio is the cosine of
    // the viewing angle: 1 at the centre, about 0.71 where the offset equals z. A smaller z makes
    // the falloff steeper.
    const float len = std::sqrt(dx * dx + dy * dy + z * z);
    const float ratio = len > 0.0f ? z / len : 0.0f;
    SFalloff f;
    f.V = Falloff[MP_TableIndex(ratio * 65535.0f)];
    // Taken from the falloff before it is inverted for brightening. The weight is 0 up to V =
    // 0.25, 0.5 at V = 0.5 and 1 from V = 0.75, so the tint acts away from the centre.
    const float wt = (f.V - 0.25f) * 2.0f;
    f.Wt = wt > 0.0f ? (wt < 1.0f ? wt : 1.0f) : 0.0f;
    // A falloff of 0 brightens to a large finite factor, not to infinity.
    if (brighten)
        f.V = 1.0f / (f.V > 1e-20f ? f.V : 1e-20f);
    return f;
}

void VignettePlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const SDistance dist = DistanceOf(job);
    // A stronger effect both lowers z and raises s. At I = 0, s is 0 and the source comes through;
    // at |I| = 0.5, s is 1; beyond that s exceeds 1 and the source gets a negative weight, which
    // pushes the result past the plain falloff.
    const float I = job.intensity, z = 2.0f - std::fabs(I), s = std::sqrt(std::fabs(2.0f * I));
    const bool brighten = I > 0.0f;
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const float dy = Dy(dist, y);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            const SFalloff f = FalloffAt(Dx(dist, x), dy, z, brighten);
            float c[3], e[3];
            for (int k = 0; k < 3; ++k) {
                const float v = static_cast<float>(in[k]);
                // At least one step of the 16-bit scale, so that a black channel also has
                // something for a brightening factor to multiply. The source share of the mix
                // still uses the raw value.
                c[k] = v > 1.0f ? v : 1.0f;
            }
            if (job.tinted) {
                // Far from the centre the pixel becomes its luminance times the tint; near the
                // centre it keeps its own colour.
                const float lum = p->lumr * c[0] + p->lumg * c[1] + p->lumb * c[2];
                for (int k = 0; k < 3; ++k)
                    e[k] = (lum * job.tint[k] * (1.0f - f.Wt) + f.Wt * c[k]) * s * f.V +
                           (1.0f - s) * static_cast<float>(in[k]);
            } else {
                for (int k = 0; k < 3; ++k)
                    e[k] = static_cast<float>(in[k]) * (1.0f - s) + s * f.V * c[k];
            }
            for (int k = 0; k < 3; ++k) {
                // Clamped before the cast, since converting a float outside the int range is
                // undefined. Both ends are reached: with s = 1.975 a falloff below about 0.49 goes
                // negative, and a brightened falloff near 0 is huge.
                const float v = e[k] > 0.0f ? (e[k] < 65535.0f ? e[k] : 65535.0f) : 0.0f;
                out[k] = static_cast<unsigned short>(static_cast<int>(v));
            }
        }
    }
}

void VignetteLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const SDistance dist = DistanceOf(job);
    const float I = job.intensity, z = 2.0f - std::fabs(I), s = std::sqrt(std::fabs(2.0f * I));
    const bool brighten = I > 0.0f;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        // The same geometry and mix as the plain form, but on 0..1 values and without the floor of
        // one step for black channels.
        const SFalloff f = FalloffAt(Dx(dist, x), Dy(dist, y), z, brighten);
        float tc[3] = {S[0], S[1], S[2]};
        if (job.tinted) {
            const float lum = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
            for (int k = 0; k < 3; ++k)
                tc[k] = lum * job.tint[k] * (1.0f - f.Wt) + f.Wt * S[k];
        }
        for (int k = 0; k < 3; ++k)
            F[k] = tc[k] * s * f.V + (1.0f - s) * S[k];
        return 1.0f;
    });
}

// ---- Centre light ---------------------------------------------------------------

inline float PowUnit(float v, float e)
{
    // For a base in 0..1, an exponent below 1 brightens and one above 1 darkens, while a base of 1
    // stays put. The clamp also turns a NaN into 0.
    const float r = std::pow(v, e);
    return r > 0.0f ? (r < 1.0f ? r : 1.0f) : 0.0f;
}

void CenterLightPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SDistance dist = DistanceOf(job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const float dy = Dy(dist, y);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            const float dx = Dx(dist, x);
            // The exponent depends only on the position, so it is computed once per pixel and
            // shared by the three channels.
            const float ex = MP_CenterLightExponent(std::sqrt(dx * dx + dy * dy), job.strength, job.edgeamount);
            float c[3];
            MP_UnitLoad(c, in);
            for (int k = 0; k < 3; ++k)
                out[k] = MP_UnitStore(PowUnit(c[k], ex));
        }
    }
}

void CenterLightLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SDistance dist = DistanceOf(job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const float dx = Dx(dist, x), dy = Dy(dist, y);
        const float ex = MP_CenterLightExponent(std::sqrt(dx * dx + dy * dy), job.strength, job.edgeamount);
        for (int k = 0; k < 3; ++k)
            F[k] = std::pow(S[k], ex);
        return 1.0f;
    });
}

// Centre and aspect from a position row and an aspect slider.
void ReadShape(SOperatorJob& job, const MP_Params* params, int aspectRow, int positionRow)
{
    job.aspect = MP_SliderValue(params, aspectRow);
    job.centre[0] = MP_SliderValue(params, positionRow, 0);
    job.centre[1] = MP_SliderValue(params, positionRow, 1);
}

}  // namespace

// Inside r = 0.5 the exponent is 1 - (1 - 2r) * c: r = 0.25 with c = 0.5 gives 0.75. Outside it is
// the cube of 1 + (2r - 1) * e, held from r = 1 on: r = 0.75 with e = 0.5 gives 1.25 cubed, about
// 1.95. Both sides meet at exponent 1, so no ring shows at the border.
float MP_CenterLightExponent(float r, float c, float e)
{
    const float J = 1.0f - (2.0f * r - 0.5f);
    if (J > 0.5f) {
        float u = J - 0.5f;
        u = u > 0.0f ? (u < 1.0f ? u : 1.0f) : 0.0f;
        return 1.0f - u * c;
    }
    float v = 1.0f - (J + 0.5f);
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    const float b = v * e + 1.0f;
    return b * b * b;
}

int MP_calcPixelVignette(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 5, 6, [&](SOperatorJob& job) {
        // Gives -1.95 to 1.95, negative to darken and positive to brighten. The range stops short
        // of 2 so that z = 2 - |I| stays at 0.05 or more.
        job.intensity = (MP_SliderValue(params, 0) - 0.5f) * 3.9f;
        const float n = 5.0f * MP_SliderValue(params, 1) + 1.0f;
        // The slider acts quadratically: 0, 0.5 and 1 give exponents of 3, 36.75 and 108. It must
        // be set before the table pass, which reads it.
        job.exponent = 3.0f * n * n;
        ReadShape(job, params, 2, 3);
        for (int k = 0; k < 3; ++k)
            job.tint[k] = MP_SliderValue(params, 4, 2 + k);
        // Three equal components count as no tint, whatever their brightness, and the pixel then
        // keeps its own colour.
        job.tinted = !(job.tint[0] == job.tint[1] && job.tint[1] == job.tint[2]);
        MP_StructureRunTablePass(VignetteTableTask, params, &job, MP_StructureTableTasks());
        MP_StructureRunPasses(MP_StructureLayered(job, params) ? VignetteLayeredBand : VignettePlainBand, params,
                              &job, height, eSC_FOURTH);
        return 0;
    });
}

int MP_calcPixelCenterLight(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 4, 5, [&](SOperatorJob& job) {
        // Positive strength lowers the exponent at the centre and so brightens it; 0.5 on the
        // slider leaves the centre alone.
        job.strength = MP_SliderValue(params, 0) * 2.0f - 1.0f;
        // Reversed, because a positive amount raises the exponent and darkens: slider 0 gives 1,
        // the darkest edge, and slider 1 gives -1, the brightest.
        job.edgeamount = (1.0f - MP_SliderValue(params, 1)) * 2.0f - 1.0f;
        ReadShape(job, params, 2, 3);
        MP_StructureRunPasses(MP_StructureLayered(job, params) ? CenterLightLayeredBand : CenterLightPlainBand,
                              params, &job, height, eSC_FOURTH);
        return 0;
    });
}
