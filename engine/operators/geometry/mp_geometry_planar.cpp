// Planar corrections: perspective (logarithmic profile about a centre),
// keystone with edge stretch, shear and stretch about a centre.

#include "engine/operators/geometry/mp_geometry.h"

#include "engine/operators/mp_kernels.h"

#include <cmath>

namespace {

// job.k: v, h; shrink = inverse zoom.
struct SPerspectiveMap
{
    float v, h, iz, cx, cy, invW, invH;

    explicit SPerspectiveMap(const SGeometryJob& j)
        : v(j.k[0]), h(j.k[1]), iz(j.shrink), cx(j.cx), cy(j.cy), invW(1.0f / static_cast<float>(j.width)),
          invH(1.0f / static_cast<float>(j.height))
    {
    }
    bool RowOutside(int) const { return false; }
    // The source position is found in three stages: zoom about the centre, vertical correction by
    // kv, then horizontal correction by kh. The last stage works on the result of the second, so
    // swapping the two corrections would give a different picture.
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        const float Y0 = (static_cast<float>(y) - cy) * iz + cy;
        // The logarithm's argument must stay above 0; with v in -0.5..0.5 and the centre inside
        // the image it lies in 0.5..1.5. For v = 0.5, height 1000, cy = 500: Y0 = 900 gives log
        // 1.2 = 0.182 and Y1 = 827, Y0 = 100 gives log 0.8 = -0.223 and Y1 = 11. Both rows shift
        // the same way.
        const float kv = std::log(invH * v * (Y0 - cy) + 1.0f);
        const float Y1 = Y0 - (Y0 - cy) * kv;
        const float X0 = (static_cast<float>(x) - cx) * iz + cx;
        const float X1 = X0 - (X0 - cx) * kv;
        // X1 may lie up to 1.69 widths from the centre, because kv goes down to log 0.5 = -0.69.
        // With h at 0.5 in magnitude the argument still stays at about 0.15 or more.
        const float kh = std::log(invW * h * (X1 - cx) + 1.0f);
        xs = X1 - (X1 - cx) * kh;
        ys = Y1 - (Y1 - cy) * kh;
        return true;
    }
};

// job.k: k1, k2, s1, s2.
struct STrapezMap
{
    float k1, k2, s1, s2, W, H;

    explicit STrapezMap(const SGeometryJob& j)
        : k1(j.k[0]), k2(j.k[1]), s1(j.k[2]), s2(j.k[3]), W(static_cast<float>(j.width)),
          H(static_cast<float>(j.height))
    {
    }
    bool RowOutside(int) const { return false; }
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        float X = static_cast<float>(x), Y = static_cast<float>(y);
        if (k1 < 0.0f) {
            // With t = Y / H the fraction is t / (2 - t), mixed with t itself by the weight -k1.
            // The ends 0 and 1 stay fixed; k1 = -1 moves t = 0.5 to 1/3.
            Y = (2.0f / (2.0f - Y / H) - 1.0f) * (-k1) * H + (k1 + 1.0f) * Y;
            // The row's inset uses the Y just corrected and shrinks to 0 at Y = H. For k1 = -1, W
            // = 1000 and Y / H = 1/3, f is 167 and the row reads from 167 to 833.
            const float f = (1.0f - Y / H) * (W * 0.25f * (-k1));
            X = f + (W - 2.0f * f) * (X / W);
        } else if (k1 > 0.0f) {
            // Mirror case: the profile is 2t / (t + 1), so k1 = 1 moves 0.5 to 2/3, and the inset
            // grows with Y instead of shrinking.
            Y = (1.0f - (2.0f / (Y / H + 1.0f) - 1.0f)) * k1 * H + (1.0f - k1) * Y;
            const float f = W * 0.25f * k1 * (Y / H);
            X = f + (W - 2.0f * f) * (X / W);
        }
        // The same correction with the axes exchanged. It starts from the X and Y the first block
        // left, so the order of the blocks is part of the result.
        if (k2 < 0.0f) {
            X = (2.0f / (2.0f - X / W) - 1.0f) * (-k2) * W + (k2 + 1.0f) * X;
            const float f = (1.0f - X / W) * (H * 0.25f * (-k2));
            Y = f + (H - 2.0f * f) * (Y / H);
        } else if (k2 > 0.0f) {
            X = (1.0f - (2.0f / (X / W + 1.0f) - 1.0f)) * k2 * W + (1.0f - k2) * X;
            const float f = H * 0.25f * k2 * (X / W);
            Y = f + (H - 2.0f * f) * (Y / H);
        }
        // A negative s1 keeps Y = H fixed, a positive one Y = 0. At -1 the rows read from H /
        // 2..H, at 1 from 0..H / 2.
        if (s1 < 0.0f)
            Y = H - (1.0f - (-s1) * 0.5f) * (H - Y);
        else if (s1 > 0.0f)
            Y = Y * (1.0f - s1 * 0.5f);
        if (s2 < 0.0f)
            X = W - (1.0f - (-s2) * 0.5f) * (W - X);
        else if (s2 > 0.0f)
            X = X * (1.0f - s2 * 0.5f);
        xs = X;
        ys = Y;
        return true;
    }
};

// job.k: eh, ev; shrink = inverse zoom.
struct SScissorMap
{
    float eh, ev, iz, cx, cy, W, H;

    explicit SScissorMap(const SGeometryJob& j)
        : eh(j.k[0]), ev(j.k[1]), iz(j.shrink), cx(j.cx), cy(j.cy), W(static_cast<float>(j.width)),
          H(static_cast<float>(j.height))
    {
    }
    bool RowOutside(int) const { return false; }
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        // Both lines use the same dx and dy, so this is one matrix and not two shears in a row.
        // With eh = 0.5, W = 1200, H = 800 and dy = 400 the horizontal shift is 300 pixels before
        // the zoom.
        xs = (dx + (1.0f / H) * eh * W * dy) * iz + cx;
        ys = ((1.0f / W) * ev * H * dx + dy) * iz + cy;
        return true;
    }
};

// job.k: fh, fv; shrink = inverse zoom.
struct SStretchMap
{
    float fh, fv, iz, cx, cy;

    explicit SStretchMap(const SGeometryJob& j) : fh(j.k[0]), fv(j.k[1]), iz(j.shrink), cx(j.cx), cy(j.cy) {}
    bool RowOutside(int) const { return false; }
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        // The distance is multiplied by 1 + fh, so fh = -0.5 reads at half the distance and
        // doubles the picture's width.
        xs = (dx * fh + dx) * iz + cx;
        ys = (dy * fv + dy) * iz + cy;
        return true;
    }
};

// Inverse zoom of row 2 and the centre of row 3, limited to the image: the
// perspective's logarithms stay defined for every slider value.
void PlanarSetZoomAndCentre(SGeometryJob& job, const MP_Params* params, int width, int height)
{
    job.shrink = 1.0f / (MP_SliderValue(params, 2) + 1.0f);
    // The centre is stored in pixels here; the lens, chromatic and airbag maps expect a relative
    // one in the same two fields.
    job.cx = static_cast<float>(width) * MP_GeoPosition(params, 3, 0);
    job.cy = static_cast<float>(height) * MP_GeoPosition(params, 3, 1);
}

// None of the four maps reads a lookup table, hence eGT_NONE.
constexpr SGeometryRun kPlanarRun{4, 5, eGT_NONE, false};

}  // namespace

int MP_calcPixelPerspective(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // The middle slider gives 0, whose logarithm term is log 1 = 0, so that axis is left
        // unchanged. Slider 0 gives 0.5 and slider 1 gives -0.5.
        job.k[0] = -(MP_SliderValue(params, 0) - 0.5f);
        job.k[1] = -(MP_SliderValue(params, 1) - 0.5f);
        PlanarSetZoomAndCentre(job, params, width, height);
    }
    return MP_GeometryDriver(width, height, source, dest, params, kPlanarRun, job,
                             MP_GeometryFastBand<SPerspectiveMap>, MP_GeometryFullBand<SPerspectiveMap>);
}

int MP_calcPixelTrapez(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    // Rows 0 to 3 are all strengths, mapped from 0..1 to -1..1. The map has no zoom or centre, so
    // those job fields stay 0.
    SGeometryJob job{};
    if (params)
        for (int i = 0; i < 4; ++i)
            job.k[i] = (MP_SliderValue(params, i) - 0.5f) * 2.0f;
    return MP_GeometryDriver(width, height, source, dest, params, kPlanarRun, job, MP_GeometryFastBand<STrapezMap>,
                             MP_GeometryFullBand<STrapezMap>);
}

int MP_calcPixelScissor(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        job.k[0] = MP_SliderValue(params, 0) - 0.5f;
        // The sign is opposite to row 0: a slider at 0.75 gives 0.25 there and -0.25 here.
        job.k[1] = 1.0f - MP_SliderValue(params, 1) - 0.5f;
        PlanarSetZoomAndCentre(job, params, width, height);
    }
    return MP_GeometryDriver(width, height, source, dest, params, kPlanarRun, job, MP_GeometryFastBand<SScissorMap>,
                             MP_GeometryFullBand<SScissorMap>);
}

int MP_calcPixelStretch(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        job.k[0] = 1.0f - MP_SliderValue(params, 0) - 0.5f;
        job.k[1] = 1.0f - MP_SliderValue(params, 1) - 0.5f;
        PlanarSetZoomAndCentre(job, params, width, height);
    }
    return MP_GeometryDriver(width, height, source, dest, params, kPlanarRun, job, MP_GeometryFastBand<SStretchMap>,
                             MP_GeometryFullBand<SStretchMap>);
}
