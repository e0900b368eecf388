// Rotation, horizon, twirl and shrink: the table-driven turns against
// single-precision references, the centre, the black bands of a quarter
// turn, the horizon's end stops, the twirl disc and the shrink frame.
#include "engine/operators/geometry/mp_geometry.h"
#include "tests/engine/operators/geometry_test_util.h"

#include <cmath>
#include <limits>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace geometry_turn_test {

namespace {

using geotest::Image;
using geotest::GeoPx;
using geotest::GeoRecord;
using geotest::GeoRun;

class GeometryTurn : public optest::OperatorTest
{
};

constexpr float kTurnTwoPi = 6.28318530718f;

// Rotation's source map from its working values, with the given table.
Image TurnRefRotate(const Image& src, int w, int h, float a, float t, float z, float px, float py,
                    const std::vector<float>& table)
{
    const float cx = float(w) * px, cy = float(h) * py, m = (1.0f / z) * 0.9995f;
    return geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
        const float dx = float(x) - cx, dy = float(y) - cy;
        const float r = std::sqrt(dx * dx + dy * dy) * m;
        const int k = geotest::GeoRefIndex(std::atan2(dy, dx) + a + r * t);
        xs = cx - r * table[size_t(k)];
        ys = cy + r * table[size_t((k + 16384) & 0xffff)];
    });
}

TEST_F(GeometryTurn, RotationAndHorizonMatchTheirTableTurns)
{
    const int w = 45, h = 31;
    const Image src = fusiontest::Noise(w, h, 11);
    const std::vector<float> sinTable = geotest::GeoSinTable(false), lutTable = geotest::GeoSinTable(true);
    struct SCase
    {
        float angle, twist, zoom, px, py;
    };
    const SCase cases[] = {
        {0.5f, 0.5f, 0.0f, 0.5f, 0.5f}, {0.3f, 0.5f, 0.0f, 0.5f, 0.5f}, {0.9f, 0.2f, 0.4f, 0.3f, 0.6f},
        {0.0f, 1.0f, 1.0f, 0.0f, 1.0f}, {0.62f, 0.45f, 0.7f, 1.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        MP_Params p = GeoRecord("MP_calcPixelRotate");
        p.p[0][0] = c.angle;
        p.p[1][0] = c.twist;
        p.p[2][0] = c.zoom;
        p.p[3][0] = c.px;
        p.p[3][1] = c.py;
        const float a = (1.0f - c.angle - 0.75f) * kTurnTwoPi;
        const float t = (1.0f - c.twist - 0.5f) * 0.01f / 1.0f;
        EXPECT_EQ(GeoRun("MP_calcPixelRotate", w, h, src, p),
                  TurnRefRotate(src, w, h, a, t, c.zoom + 1.0f, c.px, c.py, sinTable))
            << c.angle << " " << c.twist << " " << c.zoom;
        MP_Params q = GeoRecord("MP_calcPixelHorizon");
        q.p[0][0] = c.angle;
        q.p[1][0] = c.zoom;
        q.p[2][0] = c.px;
        q.p[2][1] = c.py;
        const float ah = ((1.0f - (c.angle - 0.5f) / 18.0f) + 0.5f - 0.75f) * kTurnTwoPi;
        EXPECT_EQ(GeoRun("MP_calcPixelHorizon", w, h, src, q),
                  TurnRefRotate(src, w, h, ah, 0.0f, c.zoom + 1.0f, c.px, c.py, lutTable))
            << c.angle << " " << c.zoom;
    }
}

TEST_F(GeometryTurn, RotationDefaultsEnlargeSlightlyAndKeepTheCentre)
{
    const int w = 36, h = 24;  // centre pixel (18, 12)
    const Image src = fusiontest::Noise(w, h, 12);
    const Image out = GeoRun("MP_calcPixelRotate", w, h, src, GeoRecord("MP_calcPixelRotate"));
    EXPECT_NE(out, src);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(GeoPx(out, w, 18, 12, c), GeoPx(src, w, 18, 12, c));
    // Every turn keeps the centre pixel.
    MP_Params p = GeoRecord("MP_calcPixelRotate");
    p.p[0][0] = 0.17f;
    p.p[1][0] = 0.9f;
    p.p[2][0] = 0.6f;
    const Image turned = GeoRun("MP_calcPixelRotate", w, h, src, p);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(GeoPx(turned, w, 18, 12, c), GeoPx(src, w, 18, 12, c));
}

TEST_F(GeometryTurn, QuarterTurnOfALandscapeLeavesBlackSideBands)
{
    const int w = 8, h = 4;
    const Image src = geotest::GeoRamp(w, h);
    for (float angle : {0.25f, 0.75f}) {
        MP_Params p = GeoRecord("MP_calcPixelRotate");
        p.p[0][0] = angle;
        for (bool full : {false, true}) {
            p.p[4][0] = full ? float(optest::kKeepMethod) : 0.0f;
            const Image out = GeoRun("MP_calcPixelRotate", w, h, src, p);
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < 3; ++c) {
                    EXPECT_EQ(GeoPx(out, w, 0, y, c), 0) << angle << " row " << y;
                    EXPECT_EQ(GeoPx(out, w, 1, y, c), 0) << angle << " row " << y;
                    EXPECT_EQ(GeoPx(out, w, w - 1, y, c), 0) << angle << " row " << y;
                }
            EXPECT_NE(GeoPx(out, w, 4, 2, 1), 0) << angle;
            EXPECT_NE(GeoPx(out, w, 3, 1, 1), 0) << angle;
        }
    }
}

TEST_F(GeometryTurn, HalvingThePreviewScaleDoublesTheTwist)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 13);
    for (const char* name : {"MP_calcPixelRotate", "MP_calcPixelTwirl"}) {
        MP_Params full = GeoRecord(name);
        full.p[1][0] = 0.25f;  // twist 0.25 * 0.01
        MP_Params preview = GeoRecord(name);
        preview.p[1][0] = 0.375f;  // 0.125 * 0.01 / 0.5
        preview.previewscalingfactor = 0.5f;
        const Image a = GeoRun(name, w, h, src, full);
        EXPECT_EQ(GeoRun(name, w, h, src, preview), a) << name;
        MP_Params untwisted = GeoRecord(name);
        untwisted.p[1][0] = 0.5f;
        EXPECT_NE(GeoRun(name, w, h, src, untwisted), a) << name;
        // A scale of 0 counts as full size instead of dividing by zero.
        MP_Params zero = full;
        zero.previewscalingfactor = 0.0f;
        EXPECT_EQ(GeoRun(name, w, h, src, zero), a) << name;
    }
}

TEST_F(GeometryTurn, HorizonEndStopsTurnByTenDegrees)
{
    const int w = 64, h = 48;
    const Image src = geotest::GeoRamp(w, h);
    const double ten = 10.0 * 3.14159265358979 / 180.0;
    auto turnedBy = [&](double delta) {
        return geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
            const double dx = x - 32.0, dy = y - 24.0;
            const double r = std::sqrt(dx * dx + dy * dy) * 0.9995, phi = std::atan2(dy, dx) + delta;
            xs = float(32.0 + r * std::cos(phi));
            ys = float(24.0 + r * std::sin(phi));
        });
    };
    for (auto [slider, delta] : {std::pair{0.0f, ten}, std::pair{1.0f, -ten}}) {
        MP_Params p = GeoRecord("MP_calcPixelHorizon");
        p.p[0][0] = slider;
        const Image out = GeoRun("MP_calcPixelHorizon", w, h, src, p);
        // Compared inside a disc that stays within the picture at any turn.
        Image a = out, b = turnedBy(delta), c = turnedBy(-delta);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x - 32) * (x - 32) + (y - 24) * (y - 24) > 22 * 22)
                    for (int k = 0; k < 3; ++k)
                        a[(size_t(y) * w + x) * 3 + k] = b[(size_t(y) * w + x) * 3 + k] =
                            c[(size_t(y) * w + x) * 3 + k] = 0;
        EXPECT_LE(geotest::GeoMaxDiff(a, b), 12) << slider;
        EXPECT_GT(geotest::GeoMaxDiff(a, c), 2000) << slider;
    }
}

TEST_F(GeometryTurn, TwirlOnlyZoomsBeyondItsDisc)
{
    const int w = 120, h = 100;  // centre (60, 50)
    const Image src = fusiontest::Noise(w, h, 14);
    MP_Params plain = GeoRecord("MP_calcPixelTwirl");
    plain.p[1][0] = 0.5f;  // no twist
    plain.p[2][0] = 0.3f;
    MP_Params twisted = plain;
    twisted.p[1][0] = 1.0f;
    const Image a = GeoRun("MP_calcPixelTwirl", w, h, src, plain);
    const Image b = GeoRun("MP_calcPixelTwirl", w, h, src, twisted);
    const float R = 100.0f * (0.5f + 0.001f) * 0.5f;
    int insideDiffer = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - 60.0f, dy = float(y) - 50.0f;
            const bool inside = std::sqrt(dx * dx + dy * dy) < R;
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && GeoPx(a, w, x, y, c) == GeoPx(b, w, x, y, c);
            if (inside)
                insideDiffer += !same;
            else
                EXPECT_TRUE(same) << x << ", " << y;
        }
    EXPECT_GT(insideDiffer, 300);
    // Without twist the twirl is the zoom alone: within the table's angle
    // steps of the plain scaling about the centre on a smooth picture.
    const Image ramp = geotest::GeoRamp(w, h);
    const float m = (1.0f / 1.3f) * 0.9995f;
    const Image zoomed = geotest::GeoRefWarp(ramp, w, h, [&](int x, int y, float& xs, float& ys) {
        xs = (float(x) - 60.0f) * m + 60.0f;
        ys = (float(y) - 50.0f) * m + 50.0f;
    });
    EXPECT_LE(geotest::GeoMaxDiff(GeoRun("MP_calcPixelTwirl", w, h, ramp, plain), zoomed), 8);
}

TEST_F(GeometryTurn, TwirlMatchesItsTableTurn)
{
    const int w = 33, h = 29;
    const Image src = fusiontest::Noise(w, h, 15);
    const std::vector<float> table = geotest::GeoSinTable(true);
    for (auto [size, twist] : {std::pair{0.0f, 0.9f}, std::pair{0.5f, 0.55f}, std::pair{1.0f, 0.0f}}) {
        MP_Params p = GeoRecord("MP_calcPixelTwirl");
        p.p[0][0] = size;
        p.p[1][0] = twist;
        p.p[2][0] = 0.25f;
        p.p[3][0] = 0.4f;
        p.p[3][1] = 0.55f;
        const float R = std::min(float(w), float(h)) * (size + 0.001f) * 0.5f;
        const float t = (1.0f - twist - 0.5f) * 0.01f / 1.0f, m = (1.0f / 1.25f) * 0.9995f;
        const float cx = float(w) * 0.4f, cy = float(h) * 0.55f;
        const Image ref = geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            float theta = std::atan2(dy, dx) - 1.5707964f;
            if (r < R)
                theta = theta + r * t * ((1.0f - r / R) * (1.0f - r / R));
            const int k = geotest::GeoRefIndex(theta);
            xs = cx - r * table[size_t(k)] * m;
            ys = cy + r * table[size_t((k + 16384) & 0xffff)] * m;
        });
        EXPECT_EQ(GeoRun("MP_calcPixelTwirl", w, h, src, p), ref) << size << " " << twist;
    }
}

TEST_F(GeometryTurn, ShrinkAtHalfFramesThePictureInBlack)
{
    const int w = 40, h = 30;
    const Image src = geotest::GeoRamp(w, h);
    for (auto [px, py] : {std::pair{0.5f, 0.5f}, std::pair{0.0f, 0.0f}}) {
        MP_Params p = GeoRecord("MP_calcPixelAddFrame");
        p.p[0][0] = 0.0f;  // 1.999
        p.p[1][0] = px;
        p.p[1][1] = py;
        const float cx = float(w) * px, cy = float(h) * py;
        const Image ref = geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
            xs = (float(x) - cx) * 1.999f + cx;
            ys = (float(y) - cy) * 1.999f + cy;
        });
        for (bool full : {false, true}) {
            p.p[2][0] = full ? float(optest::kKeepMethod) : 0.0f;
            EXPECT_EQ(GeoRun("MP_calcPixelAddFrame", w, h, src, p), full ? optest::RoundTrip(ref) : ref)
                << px << " full " << full;
        }
        // Black beyond about half the picture, the centre point itself kept.
        EXPECT_EQ(GeoPx(ref, w, w - 1, h - 1, 0), 0);
        EXPECT_EQ(GeoPx(ref, w, int(cx), int(cy), 0), GeoPx(src, w, int(cx), int(cy), 0));
    }
    // "1:1" shrinks by 0.9995 only.
    MP_Params one = GeoRecord("MP_calcPixelAddFrame");
    one.p[0][0] = 1.0f;
    EXPECT_EQ(GeoRun("MP_calcPixelAddFrame", w, h, src, one),
              geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
                  xs = (float(x) - 20.0f) * 0.9995f + 20.0f;
                  ys = (float(y) - 15.0f) * 0.9995f + 15.0f;
              }));
}

// Angles the table cannot take: NaN and infinite angles have no index, and
// angles beyond the int range keep the 16-bit wrap of whole numbers.
TEST_F(GeometryTurn, SineIndexWrapsAndRefusesNonFiniteAngles)
{
    EXPECT_EQ(MP_GeoSineIndex(std::numeric_limits<float>::quiet_NaN()), -1);
    EXPECT_EQ(MP_GeoSineIndex(std::numeric_limits<float>::infinity()), -1);
    EXPECT_EQ(MP_GeoSineIndex(-std::numeric_limits<float>::infinity()), -1);
    for (float theta : {0.0f, 1.0f, -1.0f, 3.0f, -7.5f, 100.0f, -20588.7f, 205000.0f})
        EXPECT_EQ(MP_GeoSineIndex(theta), geotest::GeoRefIndex(theta)) << theta;
    // Beyond the int range: the product is a whole number, wrapped to 16 bits.
    const float big = 1.0e12f;
    const int k = MP_GeoSineIndex(big);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 65536);
    const double whole = double(big * 10430.378f);
    EXPECT_EQ(k, int(std::fmod(whole, 65536.0)));
    EXPECT_EQ(MP_GeoSineIndex(-big), (65536 - int(std::fmod(whole, 65536.0))) & 0xffff);
}

}  // namespace

}  // namespace geometry_turn_test
