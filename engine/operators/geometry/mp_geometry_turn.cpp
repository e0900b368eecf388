// Turning and shrinking operators: rotation with twist and zoom, horizon
// levelling, the twirl disc and the shrink with a black frame. Sine and
// cosine come from the shared table by a 16-bit index.

#include "engine/operators/geometry/mp_geometry.h"

#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_maths.h"

#include <cmath>

namespace {

constexpr float kTurnTwoPi = 6.28318530718f;

// Offset from the centre turned by atan2 + angle + r * twist and scaled by
// shrink (rotation and horizon).
struct SRotateMap
{
    float a, t, m, cx, cy;
    const float* table;

    // Only the table's address is taken here. The sine values have to be in g_afSharedLUT before
    // the first pixel is mapped; rotation and horizon name different table kinds for this in their
    // runs.
    explicit SRotateMap(const SGeometryJob& j)
        : a(j.angle), t(j.twist), m(j.shrink), cx(j.cx), cy(j.cy), table(g_afSharedLUT)
    {
    }
    bool RowOutside(int) const { return false; }
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        // The distance is scaled before the twist is applied, so the twist angle depends on the
        // distance in the source. The twirl scales at the end instead.
        const float r = std::sqrt(dx * dx + dy * dy) * m;
        const float theta = std::atan2(dy, dx) + a + r * t;
        const int k = MP_GeoSineIndex(theta);
        if (k < 0)
            return false;
        // The angle carries an offset of minus a quarter turn. With theta = phi - 90 degrees,
        // -sin(theta) is cos(phi) and cos(theta) is sin(phi), so without rotation, twist or zoom
        // the pixel maps to itself.
        xs = cx - r * table[k];
        ys = cy + r * table[MP_GeoCosineIndex(k)];
        return true;
    }
};

// Turn that is zero at the centre and at the disc's rim, unscaled distance.
struct STwirlMap
{
    float t, m, cx, cy, R;
    const float* table;

    explicit STwirlMap(const SGeometryJob& j)
        : t(j.twist), m(j.shrink), cx(j.cx), cy(j.cy), R(j.radius), table(g_afSharedLUT)
    {
    }
    bool RowOutside(int) const { return false; }
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The quarter turn that the rotation has inside its angle is subtracted here directly.
        float theta = std::atan2(dy, dx) - 1.5707964f;
        // The extra turn r * t * (1 - r / R)^2 is largest at a third of the radius. For R = 300
        // and t = 0.005 it is 0.22 rad at r = 100. With R = 0 no pixel enters, so the division by
        // R is never by 0.
        if (r < R) {
            const float q = 1.0f - r / R;
            theta = theta + r * t * (q * q);
        }
        const int k = MP_GeoSineIndex(theta);
        if (k < 0)
            return false;
        // The zoom factor applies inside and outside the disc, so the whole picture is scaled.
        xs = cx - r * table[k] * m;
        ys = cy + r * table[MP_GeoCosineIndex(k)] * m;
        return true;
    }
};

// Plain scaling about the centre.
struct SShrinkMap
{
    float m, cx, cy, fh;

    explicit SShrinkMap(const SGeometryJob& j) : m(j.shrink), cx(j.cx), cy(j.cy), fh(static_cast<float>(j.height)) {}
    // The row test and the pixel mapping share this formula, so a row can't be judged by one
    // position and sampled at another.
    float Row(int y) const { return (static_cast<float>(y) - cy) * m + cy; }
    bool RowOutside(int y) const
    {
        const float ys = Row(y);
        // Written as a negation so that a NaN position counts as outside.
        return !(ys >= 0.0f && ys < fh);
    }
    bool operator()(int x, int y, float& xs, float& ys) const
    {
        xs = (static_cast<float>(x) - cx) * m + cx;
        ys = Row(y);
        return true;
    }
};

// Fast band of the shrink: the integer sampler, whole rows black above and
// below the picture.
void ShrinkFastBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const SShrinkMap map(job);
    const int w = job.width, h = job.height;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        // ys depends on y alone, so one test settles the whole row and the pixel loop is skipped.
        if (map.RowOutside(y)) {
            std::fill(out, out + static_cast<std::size_t>(w) * 3, static_cast<unsigned short>(0));
            continue;
        }
        for (int x = 0; x < w; ++x, out += 3) {
            float xs, ys;
            // The return value can be ignored because this map returns true for every pixel; the
            // inside test follows separately.
            map(x, y, xs, ys);
            if (MP_GeoInside(xs, ys, fw, fh)) {
                int r, g, b;
                MP_BilinearRGB16ClampInt(xs, ys, w, h, job.source, &r, &g, &b);
                out[0] = static_cast<unsigned short>(r);
                out[1] = static_cast<unsigned short>(g);
                out[2] = static_cast<unsigned short>(b);
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
}

// Zoom factor z of a "Zoom" slider (1..2) as the distance factor (1 / z) * 0.9995.
float ShrinkOfZoom(float z)
{
    // The factor just below 1 pulls positions slightly inward. At z = 1, width 4000 and cx = 2000,
    // column 0 reads at 1.0 and column 3999 at 3998.0, so neighbouring pixels exist on both sides.
    // A z below 1 enlarges the distances instead, which is how the frame operator shrinks the
    // picture.
    return (1.0f / z) * 0.9995f;
}

void TurnSetCentre(SGeometryJob& job, const MP_Params* params, int row, int width, int height)
{
    job.cx = static_cast<float>(width) * MP_GeoPosition(params, row, 0);
    job.cy = static_cast<float>(height) * MP_GeoPosition(params, row, 1);
}

}  // namespace

int MP_calcPixelRotate(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // This is 0.25 - slider in full turns. The middle slider gives -90 degrees, which the
        // map's sine and cosine form turns into no rotation; the slider's whole range is one full
        // turn.
        job.angle = (1.0f - MP_SliderValue(params, 0) - 0.75f) * kTurnTwoPi;
        // The twist is an angle per pixel, so dividing by the preview scale keeps the look: 400
        // pixels at 0.005 and 200 pixels at 0.01 for scale 0.5 both turn by 2 rad.
        job.twist = (1.0f - MP_SliderValue(params, 1) - 0.5f) * 0.01f / MP_GeoPreviewScale(params);
        job.shrink = ShrinkOfZoom(MP_SliderValue(params, 2) + 1.0f);
        TurnSetCentre(job, params, 3, width, height);
    }
    return MP_GeometryDriver(width, height, source, dest, params, {4, 5, eGT_SIN_TABLE, true}, job,
                             MP_GeometryFastBand<SRotateMap>, MP_GeometryFullBand<SRotateMap>);
}

int MP_calcPixelHorizon(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // This is 0.75 - (slider - 0.5) / 18 in full turns. The middle gives 270 degrees,
        // equivalent to the rotation's neutral -90; the ends are 10 degrees to either side.
        job.angle = ((1.0f - (MP_SliderValue(params, 0) - 0.5f) / 18.0f) + 0.5f - 0.75f) * kTurnTwoPi;
        job.twist = 0.0f;
        job.shrink = ShrinkOfZoom(MP_SliderValue(params, 1) + 1.0f);
        TurnSetCentre(job, params, 2, width, height);
    }
    return MP_GeometryDriver(width, height, source, dest, params, {3, 4, eGT_SINE_LUT, false}, job,
                             MP_GeometryFastBand<SRotateMap>, MP_GeometryFullBand<SRotateMap>);
}

int MP_calcPixelTwirl(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                      MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // The addend keeps the disc's radius above 0; the slider's end gives about half the
        // shorter side.
        const float s = MP_SliderValue(params, 0) + 0.001f;
        job.radius = MP_MinF(static_cast<float>(width), static_cast<float>(height)) * s * 0.5f;
        job.twist = (1.0f - MP_SliderValue(params, 1) - 0.5f) * 0.01f / MP_GeoPreviewScale(params);
        job.shrink = ShrinkOfZoom(MP_SliderValue(params, 2) + 1.0f);
        TurnSetCentre(job, params, 3, width, height);
    }
    return MP_GeometryDriver(width, height, source, dest, params, {4, 5, eGT_SINE_LUT, false}, job,
                             MP_GeometryFastBand<STwirlMap>, MP_GeometryFullBand<STwirlMap>);
}

int MP_calcPixelAddFrame(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    SGeometryJob job{};
    if (params) {
        // z runs from 0.5 to 1. At 0.5 the distance factor is 1.999, so with a centred 4000 pixel
        // row column 0 reads at -1998 and comes out black.
        job.shrink = ShrinkOfZoom(MP_SliderValue(params, 0) * 0.5f + 0.5f);
        TurnSetCentre(job, params, 1, width, height);
    }
    return MP_GeometryDriver(width, height, source, dest, params, {2, 3, eGT_NONE, false}, job, ShrinkFastBand,
                             MP_GeometryFullBand<SShrinkMap>);
}
