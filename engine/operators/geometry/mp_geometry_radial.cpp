// Radial distortions about a point: magnet ring, lens barrel and
// pincushion, chromatic fringes (one source position per channel) and the
// airbag's power-law profile.

#include "engine/operators/geometry/mp_geometry.h"

#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_maths.h"

#include <cmath>

namespace {

// job: k[0] strength s, radius R, shrink 1 / z, centre.
struct SMagnetMap
{
    float s, R, iz, cx, cy;

    explicit SMagnetMap(const SGeometryJob& j) : s(j.k[0]), R(j.radius), iz(j.shrink), cx(j.cx), cy(j.cy) {}
    bool RowOutside(int) const { return false; }
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        float X = static_cast<float>(x), Y = static_cast<float>(y);
        // dx and dy point from the pixel to the centre, so a positive w moves the reading position
        // inward.
        const float dx = cx - X, dy = cy - Y, q = dx * dx + dy * dy;
        // A ring of radius 0 moves nothing (1 / R would be infinite).
        if (R > 0.0f && R * R >= q) {
            const float d = std::sqrt(q);
            // u is 0 at half the radius and 1 at both the centre and the rim. Its eighth power
            // makes a flat ring with steep sides: for R = 400 and s = 0.05, w is 20 at d = 200,
            // still 19.9 at d = 300, and 0 at d = 400.
            float u = std::fabs(((1.0f / R) * d - 0.5f) * 2.0f);
            u = (u * u) * (u * u);
            const float w = R * s * (1.0f - u * u);
            // At the centre itself d is 0 and so is dx; using dx undivided avoids 0 / 0 and leaves
            // the point in place.
            X = X + w * (d > 0.0f ? dx / d : dx);
            Y = Y + w * (d > 0.0f ? dy / d : dy);
        }
        // The zoom acts on the position already displaced, so the ring keeps its size in source
        // pixels while its size on screen changes with the zoom.
        xs = (X - cx) * iz + cx;
        ys = (Y - cy) * iz + cy;
        return true;
    }
};

// job: k[0] s, k[1] depth D, k[2] scale f, centre px, py (relative).
struct SLensMap
{
    // Members are initialised in this order, and invW, invH, sx and sy are computed from W and H.
    // Moving W or H behind them would make them read unset values.
    float s, D, f, px, py, W, H, invW, invH, sx, sy;

    explicit SLensMap(const SGeometryJob& j)
        : s(j.k[0]), D(j.k[1]), f(j.k[2]), px(j.cx), py(j.cy), W(static_cast<float>(j.width)),
          H(static_cast<float>(j.height)), invW(1.0f / W), invH(1.0f / H), sx(W / MP_MinF(W, H)),
          sy(H / MP_MinF(W, H))
    {
    }
    bool RowOutside(int) const { return false; }
    // False outside 0 <= xs < W - 1, 0 <= ys < H - 1: the four pixels around
    // the position must all exist.
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        // Distances are measured in units of the shorter side, which keeps the profile round. For
        // 1500 x 1000, sx is 1.5 and sy is 1.
        const float gx = (invW * static_cast<float>(x) - px) * sx;
        const float gy = (invH * static_cast<float>(y) - py) * sy;
        float M = std::sqrt(gx * gx + gy * gy + D * D);
        const float sign = MP_Sign(s);
        // For positive s the factor D / M is at most 1 and falls with distance; for negative s M /
        // D is at least 1 and rises. At s = 0 it is exactly 1. D must not be 0; the driver keeps
        // it at 0.5 or more.
        M = sign == 0.0f ? 1.0f : (sign > 0.0f ? D / M : M / D);
        // px and py shift only where the profile is measured. The scaling itself is about the
        // middle of the image.
        xs = (static_cast<float>(x) - W * 0.5f) * (M * f) + W * 0.5f;
        ys = (static_cast<float>(y) - H * 0.5f) * (M * f) + H * 0.5f;
        return xs >= 0.0f && xs < W - 1.0f && ys >= 0.0f && ys < H - 1.0f;
    }
};

// job: k[0] z, centre px, py (relative); the profile table in g_afSharedLUT.
struct SAirbagMap
{
    float px, py, W, H, invW, invH;
    // This points at the shared global table, so the run's table pass has to be finished before
    // any pixel is mapped.
    const float* table;

    explicit SAirbagMap(const SGeometryJob& j)
        : px(j.cx), py(j.cy), W(static_cast<float>(j.width)), H(static_cast<float>(j.height)), invW(1.0f / W),
          invH(1.0f / H), table(g_afSharedLUT)
    {
    }
    bool RowOutside(int) const { return false; }
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        const float gx = invW * (static_cast<float>(x) - W * px);
        const float gy = invH * (static_cast<float>(y) - H * py);
        const float r = std::sqrt(gx * gx + gy * gy);
        // The table covers radii 0 .. 2; beyond, the last entry instead of a
        // wrap to the start.
        const float v = r * 32767.0f;
        // The negated comparison also catches NaN, whose conversion to int below would be
        // undefined.
        if (!(v >= 0.0f))
            return false;
        const int i = v < 65535.0f ? static_cast<int>(v) : 65535;
        // The table holds the new distance, so dividing by r turns it into a factor for both axes.
        // With exponent 1.5, zoom 1 and r = 0.25 the entry is 0.125 and g about 0.5. The small
        // addend prevents 0 / 0 at the centre, where entry 0 is 0 and the position stays put.
        const float g = table[i] / (r + 0.0001f);
        xs = g * gx * W + W * px;
        ys = g * gy * H + H * py;
        return true;
    }
};

// g_afSharedLUT[i] = (1 / z) * (i * 2 * 65537 / 2^32)^e over the task's entries.
void AirbagTableBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const float e = job.k[0], iz = 1.0f / job.k[1];
    // The band's y range counts table entries here, not image rows; both ends are limited to the
    // table.
    const int end = t.y1 < MP_CURVE_TABLE_SIZE ? t.y1 : MP_CURVE_TABLE_SIZE;
    for (int i = t.y0 > 0 ? t.y0 : 0; i < end; ++i)
        g_afSharedLUT[i] = iz * std::pow(static_cast<float>(i) * 2.0f * 65537.0f / 4294967296.0f, e);
}

// ---- Chromatic shift: one source position per channel --------------------------------

// job: k[0..2] D of red, green, blue; centre px, py (relative).
struct SChromaticMoveMap
{
    float D[3], px, py, W, H, invW, invH, sx, sy;

    explicit SChromaticMoveMap(const SGeometryJob& j)
        : D{j.k[0], j.k[1], j.k[2]}, px(j.cx), py(j.cy), W(static_cast<float>(j.width)),
          H(static_cast<float>(j.height)), invW(1.0f / W), invH(1.0f / H), sx(W / MP_MinF(W, H)),
          sy(H / MP_MinF(W, H))
    {
    }
    // Returns the squared distance, which is the same for all channels, so the callers work it out
    // once per pixel.
    float Distance(int x, int y) const
    {
        const float a = (invW * static_cast<float>(x) - px) * sx;
        const float b = (invH * static_cast<float>(y) - py) * sy;
        return a * a + b * b;
    }
    // Channel n at pixel (x, y) with squared distance L: the interpolated
    // value, 0 when the position's cell lies outside.
    int Channel(int n, int x, int y, float L, int w, int h, const unsigned short* src) const
    {
        // The factor is 1 at the centre and falls outward, more slowly for a larger D. At L =
        // 0.25, D = 2 gives 0.970 and D = 2.25 gives 0.976; 1000 pixels from the middle the two
        // channels read about 6 pixels apart.
        const float fn = D[n] / std::sqrt(D[n] * D[n] + L);
        const float xs = (static_cast<float>(x) - W * 0.5f) * fn + W * 0.5f;
        const float ys = (static_cast<float>(y) - H * 0.5f) * fn + H * 0.5f;
        // Positions down to just above -1 pass because their cell still touches the picture. NaN
        // fails the test and gives 0 before it can reach the sampler.
        if (!(xs > -1.0f && xs < W && ys > -1.0f && ys < H))
            return 0;
        return MP_BilinearChannel16ClampInt(xs, ys, w, h, src, 3, n);
    }
};

void ChromaticMoveFastBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const SChromaticMoveMap map(job);
    const int w = job.width, h = job.height;
    for (int y = t.y0; y < t.y1; ++y) {
        // The offset is computed in size_t because y * w * 3 exceeds int for large images, for
        // instance 30000 x 30000.
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x, out += 3) {
            const float L = map.Distance(x, y);
            for (int n = 0; n < 3; ++n)
                out[n] = static_cast<unsigned short>(map.Channel(n, x, y, L, w, h, job.source));
        }
    }
}

void ChromaticMoveFullBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const SChromaticMoveMap map(job);
    const int w = job.width, h = job.height;
    // Takes the same channel values as the fast band, but scales them to 0..1 and hands them to
    // the row blender instead of writing to dest. A position outside gives 0 here too, with the
    // same return value 1.
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* F) {
        const float L = map.Distance(x, y);
        for (int n = 0; n < 3; ++n)
            F[n] = static_cast<float>(map.Channel(n, x, y, L, w, h, job.source)) * MP_INV65535;
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelMagnet(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // Strength runs from -0.05 to 0.05 of the radius, and the middle slider gives no
        // displacement.
        job.k[0] = (MP_SliderValue(params, 0) * 2.0f - 1.0f) * 0.05f;
        job.radius = MP_MinF(static_cast<float>(width), static_cast<float>(height)) * MP_SliderValue(params, 1);
        job.shrink = 1.0f / (MP_SliderValue(params, 2) + 1.0f);
        job.cx = static_cast<float>(width) * MP_GeoPosition(params, 3, 0);
        job.cy = static_cast<float>(height) * MP_GeoPosition(params, 3, 1);
    }
    return MP_GeometryDriver(width, height, source, dest, params, {4, 5, eGT_NONE, false}, job,
                             MP_GeometryFastBand<SMagnetMap>, MP_GeometryFullBand<SMagnetMap>);
}

int MP_calcPixelLensCorrection(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        const float row = MP_SliderValue(params, 0);
        const float s = row - 0.5f;
        const float a = std::fabs(2.0f * s);
        // The two roots together are the eighth root of a, so the depth drops quickly close to the
        // middle: a = 0 gives D = 10, a = 0.01 about 4.7, a = 0.5 about 1.3 and a = 1 gives 0.5.
        const float k = 9.5f * std::pow(std::pow(a, 0.5f), 0.25f);
        const float a4 = (a * a) * (a * a);
        job.k[0] = s;
        job.k[1] = 10.0f - k;
        // The scale partly offsets the profile: above the middle it is at most 1.4, below it at
        // least 1 / 1.4. At row 0.5 it is 1, and with s = 0 the map is the identity.
        job.k[2] = row > 0.5f ? 1.0f + 0.4f * a4 : 1.0f / (1.0f + 0.4f * a4);
        job.cx = MP_GeoPosition(params, 1, 0);
        job.cy = MP_GeoPosition(params, 1, 1);
    }
    return MP_GeometryDriver(width, height, source, dest, params, {2, 3, eGT_NONE, false}, job,
                             MP_GeometryFastBand<SLensMap>, MP_GeometryFullBand<SLensMap>);
}

int MP_calcPixelChromaticMove(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // The addend keeps c at 0.42 or more, so the division by c below stays finite.
        const float c = std::pow(MP_SliderValue(params, 0) + 0.001f, 0.125f);
        const float K = c * 8.0f;
        // With sliders in 0..1, c is at most about 1.0001, so each D stays near 2 or above. The
        // root in Channel is therefore never 0, even at the centre. Equal channel sliders give
        // equal D and no colour fringes.
        for (int n = 0; n < 3; ++n)
            job.k[n] = MP_SliderValue(params, 1 + n) * 0.25f / c + 10.0f - K;
        job.cx = MP_GeoPosition(params, 4, 0);
        job.cy = MP_GeoPosition(params, 4, 1);
    }
    return MP_GeometryDriver(width, height, source, dest, params, {5, 6, eGT_NONE, false}, job,
                             ChromaticMoveFastBand, ChromaticMoveFullBand);
}

int MP_calcPixelAirbag(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // The exponent runs from 1 to 1.5 and the zoom from 1 to 2, so the table's reciprocal of
        // k[1] is finite.
        job.k[0] = MP_SliderValue(params, 0) * 0.5f + 1.0f;
        job.k[1] = MP_SliderValue(params, 1) + 1.0f;
        job.cx = MP_GeoPosition(params, 2, 0);
        job.cy = MP_GeoPosition(params, 2, 1);
    }
    // The airbag fills the shared table itself, so its own band function is handed over with the
    // run.
    SGeometryRun run{3, 4, eGT_OWN, false, AirbagTableBand};
    return MP_GeometryDriver(width, height, source, dest, params, run, job, MP_GeometryFastBand<SAirbagMap>,
                             MP_GeometryFullBand<SAirbagMap>);
}
