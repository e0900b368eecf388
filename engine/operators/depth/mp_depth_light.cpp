// Depth light: a coloured point light with a specular term on the relief of
// the depth map, and the same with shadows from a cone of rays marched
// through the map.

#include "engine/operators/depth/mp_depth.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_maths.h"

#include <cmath>

namespace {

// Cosine term c = 1 - n.l / (|n| d), at least 0. At d = 0 the direction is
// undefined and the ratio counts as 0.
inline float LightCosine(float nx, float ny, float nz, float dx, float dy, float dz, float d)
{
    // The result runs from 0, normal along d, to 2, normal against it. The vector d points from
    // the light to the pixel, so surfaces facing the light get the values above 1. Rounding can
    // push the ratio just past 1; the final clamp keeps the base of the callers' pow from going
    // negative, which would give NaN for a fractional exponent.
    const float nn = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float q = nn * d;
    const float ratio = q > 0.0f ? (nx * dx + ny * dy + nz * dz) / q : 0.0f;
    const float c = 1.0f - ratio;
    return c > 0.0f ? c : 0.0f;
}

// k: 0 reach r, 1 light depth t, 2 specularity, 3 px, 4 py, 5..7 colour.
void LightBand(TaskFuncParams t)
{
    const SDepthJob& job = MP_DepthJobOf(t);
    const float fw = static_cast<float>(job.width), fh = static_cast<float>(job.height);
    const float r = job.k[0], tz = job.k[1], ks = job.k[2];
    // Moves the light into the centred frame of X and Y below, where each axis runs from -0.5 to
    // about 0.5 whatever the picture's proportions.
    const float lx = job.k[3] - 0.5f, ly = job.k[4] - 0.5f;
    MP_FrameBlendRows(t, [&](int x, int y, const float* S, float* E) {
        const unsigned short* m = MP_DepthSample(job, x, y);
        const float u = static_cast<float>(m[0]) * MP_INV65535;
        const float z = static_cast<float>(m[1]) * MP_INV65535;
        const float v = static_cast<float>(m[2]) * MP_INV65535;
        const float X = (static_cast<float>(x) - 0.5f * fw) / fw;
        const float Y = (static_cast<float>(y) - 0.5f * fh) / fh;
        // Depth counted away from the viewer: a map value of 65535 gives D = 0, a value of 0 gives
        // D = 1.
        const float D = 1.0f - z;
        const float dx = X - lx, dy = Y - ly, dz = D - tz;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        float I = 0.0f, J = 0.0f;
        if (d <= r) {
            // A flat spot, u = v = 0.5, has a normal with only a z part. That part is negative for
            // specularity in 0..1, and a lower ks makes it longer, which flattens the relief.
            const float c = LightCosine(2.0f * u - 1.0f, 2.0f * v - 1.0f, ks - 1.5f, dx, dy, dz, d);
            // With ks = 0.5 and c = 1.5, I = 0.5 + 1.837 * 0.5 = 1.419. Halfway to the reach J is
            // 0.5, so a white light scales the source by 0.5 * 1.419 + 0.25 = 0.96. Beyond the
            // reach both terms stay 0 and a quarter of the source remains.
            I = 1.0f - ks + std::pow(c, ks + 1.0f) * ks;
            J = 1.0f - d / r;
        }
        for (int ch = 0; ch < 3; ++ch)
            E[ch] = S[ch] * (J * I * job.k[5 + ch] + 0.25f);
        return 1.0f;
    });
}

// k: 0 reach r, 1 height factor T, 2 specularity, 3 march step b, 4 shadow
// exponent, 5 depth tint a, 6 qx, 7 qy, 8..10 colour.
void RaytraceBand(TaskFuncParams t)
{
    // Shades as LightBand does, then multiplies by O, the share of light left after sampling the
    // map between light and pixel.
    const SDepthJob& job = MP_DepthJobOf(t);
    const float fw = static_cast<float>(job.width), fh = static_cast<float>(job.height);
    const float r = job.k[0], T = job.k[1], ks = job.k[2];
    const int b = static_cast<int>(job.k[3]);
    const float gamma = job.k[4], a = job.k[5], qx = job.k[6], qy = job.k[7];
    const float dwf = static_cast<float>(job.dw), dhf = static_cast<float>(job.dh);
    // The light's place in the map and its depth, the cone spread.
    const float cL = (qx + 0.5f) * dwf, rL = (qy + 0.5f) * dhf;
    const float zL = static_cast<float>(MP_DepthPixel(job, static_cast<int>(cL), static_cast<int>(rL))[1]) *
                     MP_INV65535;
    // The light's depth follows the relief under it. At T = 1 this is 0.99 - zL, which is 0.01 in
    // front of the surface there; at T = 0 it is -0.21 for every map.
    const float wl = (1.2f - zL) * T - 0.21f;
    const float sx = 0.045f * dwf, sy = 0.045f * dhf;
    const float longest = MP_MaxF(fw, fh);
    const int lastc = job.dw - 1, lastr = job.dh - 1;
    // Column or row of a blend position, clamped onto the map.
    auto place = [](float p, int last) {
        // Compares before casting, so a cone sample that falls outside the map reads the edge
        // pixel instead.
        return p > 0.0f ? (p < static_cast<float>(last) ? static_cast<int>(p) : last) : 0;
    };
    // Offsets into cols and rows, the 13 grid points with |column| + |row| at most 2; the use
    // below adds 2 to make them array indices.
    static const int kDiamond[13][2] = {{0, 0},  {-1, 0}, {1, 0},  {0, -1}, {0, 1},  {-1, -1}, {1, -1},
                                        {-1, 1}, {1, 1},  {-2, 0}, {2, 0},  {0, -2}, {0, 2}};
    MP_FrameBlendRows(t, [&](int x, int y, const float* S, float* E) {
        const unsigned short* m = MP_DepthSample(job, x, y);
        const float u = static_cast<float>(m[0]) * MP_INV65535;
        const float z = static_cast<float>(m[1]) * MP_INV65535;
        const float v = static_cast<float>(m[2]) * MP_INV65535;
        const float X = (static_cast<float>(x) - 0.5f * fw) / fw;
        const float Y = (static_cast<float>(y) - 0.5f * fh) / fh;
        const float D = 1.0f - z;
        const float dx = X - qx, dy = Y - qy, dz = D - wl;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        float P = 0.0f, Q = 0.0f, O = 0.0f;
        if (d <= r) {
            const float c = LightCosine(2.0f * u - 1.0f, 2.0f * v - 1.0f, ks - 1.5f, dx, dy, dz, d);
            P = 1.0f - ks + std::pow(c, ks + 1.0f) * ks;
            Q = 1.0f - d / r;
            const float steps = longest * d;
            const int N = static_cast<int>(steps);
            // The sample count that hits are measured against. With longest = 1000, d = 0.5 and b
            // = 10, N is 500, the march makes 50 passes and the divisor is 650. b must be at least
            // 1, which the entry point ensures.
            const int divisor = (N * 13) / b;
            if (divisor > 0) {
                const float xp = (X + 0.5f) * dwf, yp = (Y + 0.5f) * dhf;
                const float back = static_cast<float>(b) / steps;
                // V is the light's share in the blend: it starts at 1, at the light, and falls by
                // b / steps for each pass towards the pixel.
                float V = (1.0f / steps) * steps;
                int count = 0;
                for (int i = 0; i < N; i += b) {
                    const float hr = (1.0f - V) * D + V * wl;
                    // Turns the ray's depth into a map threshold. For hr = 0.5 it is 65600 - 32112
                    // = 33488, so a map value of 40000 blocks the ray and 30000 does not. The 0.01
                    // margin keeps a surface at the ray's own depth from counting as a blocker.
                    const int Z = 65600 - static_cast<int>((hr - 0.01f) * 65535.0f);
                    int cols[5], rows[5];
                    for (int k = -2; k <= 2; ++k) {
                        // The spread is scaled by V, so the samples fan out to 9 percent of the
                        // map on either side at the light and meet in one point at the pixel.
                        cols[k + 2] = place(V * (cL + static_cast<float>(k) * sx) + (1.0f - V) * xp, lastc);
                        rows[k + 2] = place(V * (rL + static_cast<float>(k) * sy) + (1.0f - V) * yp, lastr);
                    }
                    for (const auto& o : kDiamond)
                        if (static_cast<int>(MP_DepthPixel(job, cols[o[0] + 2], rows[o[1] + 2])[1]) > Z)
                            ++count;
                    V -= back;
                }
                // With 65 hits out of 650 and gamma 0.5, the shadow is 0.316 and O is 0.684. An
                // exponent below 1 lets few hits darken strongly.
                O = 1.0f - std::pow(static_cast<float>(count) / static_cast<float>(divisor), gamma);
            } else {
                // Too close to the light for a march: unshadowed.
                O = 1.0f;
            }
        }
        // The tint grows with the square of the depth and fades the lighting back to the plain
        // source; at D = 1 and a = 1 the pixel is unchanged.
        const float tint = D * D * a;
        for (int ch = 0; ch < 3; ++ch)
            E[ch] = (1.0f - tint) * S[ch] * (Q * P * O * job.k[8 + ch] + 0.25f) + tint * S[ch];
        return 1.0f;
    });
}

inline float Colour(const MP_Params* params, int row, int channel)
{
    return MP_SliderValue(params, row, 2 + channel);
}

}  // namespace

int MP_calcPixel3dlight(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    SDepthJob job{};
    if (params) {
        // The added 0.001 keeps the reach above 0 at slider 0, because the band divides by it.
        job.k[0] = MP_SliderValue(params, 0) * 2.0f + 0.001f;
        job.k[1] = MP_SliderValue(params, 1) * 1.1f - 0.1f;
        job.k[2] = MP_SliderValue(params, 2);
        job.k[3] = MP_SliderValue(params, 3, 0);
        job.k[4] = MP_SliderValue(params, 3, 1);
        for (int c = 0; c < 3; ++c)
            job.k[5 + c] = Colour(params, 4, c);
    }
    return MP_DepthDirectDriver(width, height, source, dest, params, job, 5, 6, false, LightBand);
}

int MP_calcPixel3draytrace(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    SDepthJob job{};
    if (params) {
        job.k[0] = MP_SliderValue(params, 0) * 2.0f + 0.001f;
        job.k[1] = MP_SliderValue(params, 1);
        job.k[2] = MP_SliderValue(params, 2);
        // The march step falls from 20 at slider 0 through 11 at 0.5 to 1 at full slider, so a
        // higher setting samples more densely and takes longer.
        const int b = 20 - static_cast<int>(MP_SliderValue(params, 3) * 19.0f);
        job.k[3] = static_cast<float>(b > 1 ? b : 1);
        job.k[4] = 0.9f - MP_SliderValue(params, 4) * 0.8f;
        job.k[5] = 1.0f - MP_SliderValue(params, 5);
        // Keeps qx + 0.5 within 0.005..0.995, so the band's unclamped read of the map at the
        // light's place stays inside it. Slider 0.5 gives qx = 0, the centre.
        job.k[6] = MP_SliderValue(params, 6, 0) * 0.99f + 0.005f - 0.5f;
        job.k[7] = MP_SliderValue(params, 6, 1) * 0.99f + 0.005f - 0.5f;
        for (int c = 0; c < 3; ++c)
            job.k[8 + c] = Colour(params, 7, c);
    }
    return MP_DepthDirectDriver(width, height, source, dest, params, job, 8, 9, false, RaytraceBand);
}
