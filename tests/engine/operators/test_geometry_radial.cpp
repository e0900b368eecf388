// Magnet, lens correction, chromatic shift and airbag against hand-worked
// single-precision references, with their edge cases: the magnet's neutral
// strength, the lens's stricter inside test and end stops, equal channel
// offsets, the airbag's profile and its ellipse on a 2:1 picture.
#include "tests/engine/operators/geometry_test_util.h"

#include <cmath>
#include <tuple>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace geometry_radial_test {

namespace {

using geotest::GeoPx;
using geotest::GeoRecord;
using geotest::GeoRun;
using geotest::Image;

class GeometryRadial : public optest::OperatorTest
{
};

Image RadialMagnetRef(const Image& src, int w, int h, float s, float R, float z, float cx, float cy)
{
    return geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
        float X = float(x), Y = float(y);
        const float dx = cx - X, dy = cy - Y, q = dx * dx + dy * dy;
        if (R * R >= q) {
            const float d = std::sqrt(q);
            float u = std::fabs(((1.0f / R) * d - 0.5f) * 2.0f);
            u = (u * u) * (u * u);
            const float wgt = R * s * (1.0f - u * u);
            X = X + wgt * (d > 0.0f ? dx / d : dx);
            Y = Y + wgt * (d > 0.0f ? dy / d : dy);
        }
        xs = (X - cx) * (1.0f / z) + cx;
        ys = (Y - cy) * (1.0f / z) + cy;
    });
}

TEST_F(GeometryRadial, MagnetNeutralIsTheSourceAndPushesAlongItsRing)
{
    const int w = 48, h = 36;
    const Image src = fusiontest::Noise(w, h, 41);
    MP_Params p = GeoRecord("MP_calcPixelMagnet");
    p.p[0][0] = 0.5f;
    EXPECT_EQ(GeoRun("MP_calcPixelMagnet", w, h, src, p), src);
    struct SCase
    {
        float strength, size, zoom, px, py;
    };
    for (const SCase& c : {SCase{1.0f, 0.5f, 0.0f, 0.5f, 0.5f}, SCase{0.0f, 0.8f, 0.3f, 0.3f, 0.6f},
                           SCase{0.25f, 0.5f, 0.0f, 0.5f, 0.5f}}) {
        MP_Params q = GeoRecord("MP_calcPixelMagnet");
        q.p[0][0] = c.strength;
        q.p[1][0] = c.size;
        q.p[2][0] = c.zoom;
        q.p[3][0] = c.px;
        q.p[3][1] = c.py;
        const float s = (c.strength * 2.0f - 1.0f) * 0.05f, R = std::min(float(w), float(h)) * c.size;
        EXPECT_EQ(GeoRun("MP_calcPixelMagnet", w, h, src, q),
                  RadialMagnetRef(src, w, h, s, R, c.zoom + 1.0f, float(w) * c.px, float(h) * c.py))
            << c.strength;
    }
    // Positive strength: a pixel half way out on the ring samples nearer the
    // centre (red rises to the right, so it reads darker red).
    const Image ramp = geotest::GeoRamp(w, h);
    MP_Params push = GeoRecord("MP_calcPixelMagnet");
    push.p[0][0] = 1.0f;  // s = 0.05, R = 18, largest at d = 9
    const Image out = GeoRun("MP_calcPixelMagnet", w, h, ramp, push);
    EXPECT_LT(GeoPx(out, w, 24 + 9, 18, 0), GeoPx(ramp, w, 24 + 9, 18, 0));
    EXPECT_GT(GeoPx(out, w, 24 - 9, 18, 0), GeoPx(ramp, w, 24 - 9, 18, 0));
    // A ring of size 0 moves nothing, not even the centre pixel.
    MP_Params none = GeoRecord("MP_calcPixelMagnet");
    none.p[0][0] = 1.0f;
    none.p[1][0] = 0.0f;
    EXPECT_EQ(GeoRun("MP_calcPixelMagnet", w, h, src, none), src);
}

TEST_F(GeometryRadial, LensNeutralBlackensTheLastColumnAndRowAndEndsMatchTheirProfile)
{
    const int w = 40, h = 30;
    const Image src = geotest::GeoRamp(w, h);
    MP_Params p = GeoRecord("MP_calcPixelLensCorrection");
    Image expect = src;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == w - 1 || y == h - 1)
                optest::SetPixel(expect, w, x, y, 0, 0, 0);
    EXPECT_EQ(GeoRun("MP_calcPixelLensCorrection", w, h, src, p), expect);
    p.p[2][0] = float(optest::kKeepMethod);
    EXPECT_EQ(GeoRun("MP_calcPixelLensCorrection", w, h, src, p), optest::RoundTrip(expect));
    // The ends: D = 0.5 and f = 1 / 1.4 (barrel), 1.4 (pincushion).
    const float m = std::min(float(w), float(h));
    for (auto [row, px, py] : {std::tuple{0.0f, 0.5f, 0.5f}, std::tuple{1.0f, 0.3f, 0.7f}, std::tuple{0.8f, 0.5f, 0.5f}}) {
        MP_Params q = GeoRecord("MP_calcPixelLensCorrection");
        q.p[0][0] = row;
        q.p[1][0] = px;
        q.p[1][1] = py;
        const float s = row - 0.5f, a = std::fabs(2.0f * s);
        const float D = 10.0f - 9.5f * std::pow(std::pow(a, 0.5f), 0.25f);
        const float f = row > 0.5f ? 1.0f + 0.4f * (a * a) * (a * a) : 1.0f / (1.0f + 0.4f * (a * a) * (a * a));
        if (row == 0.0f) {
            EXPECT_FLOAT_EQ(D, 0.5f);
            EXPECT_FLOAT_EQ(f, 1.0f / 1.4f);
        }
        if (row == 1.0f) {
            EXPECT_FLOAT_EQ(f, 1.4f);
        }
        Image ref(src.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float gx = ((1.0f / float(w)) * float(x) - px) * (float(w) / m);
                const float gy = ((1.0f / float(h)) * float(y) - py) * (float(h) / m);
                float M = std::sqrt(gx * gx + gy * gy + D * D);
                M = s > 0.0f ? D / M : M / D;
                const float xs = (float(x) - float(w) * 0.5f) * (M * f) + float(w) * 0.5f;
                const float ys = (float(y) - float(h) * 0.5f) * (M * f) + float(h) * 0.5f;
                if (!(xs >= 0.0f && xs < float(w) - 1.0f && ys >= 0.0f && ys < float(h) - 1.0f))
                    continue;
                int v[3];
                geotest::GeoRefBilinear(src, w, h, xs, ys, v);
                optest::SetPixel(ref, w, x, y, (unsigned short)v[0], (unsigned short)v[1], (unsigned short)v[2]);
            }
        EXPECT_EQ(GeoRun("MP_calcPixelLensCorrection", w, h, src, q), ref) << row;
    }
}

TEST_F(GeometryRadial, ChromaticShiftEnlargesPerChannelAndEqualOffsetsLeaveNoFringes)
{
    const int w = 44, h = 32;
    const Image src = fusiontest::Noise(w, h, 42);
    const float m = std::min(float(w), float(h));
    for (auto [bend, r, g, b] : {std::tuple{0.3f, 1.0f, 0.0f, 0.0f}, std::tuple{0.9f, 0.2f, 0.7f, 0.4f}}) {
        MP_Params p = GeoRecord("MP_calcPixelChromaticMove");
        p.p[0][0] = bend;
        p.p[1][0] = r;
        p.p[2][0] = g;
        p.p[3][0] = b;
        p.p[4][0] = 0.4f;
        p.p[4][1] = 0.35f;
        const float c = std::pow(bend + 0.001f, 0.125f), K = c * 8.0f;
        const float D[3] = {r * 0.25f / c + 10.0f - K, g * 0.25f / c + 10.0f - K, b * 0.25f / c + 10.0f - K};
        Image ref(src.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float a1 = ((1.0f / float(w)) * float(x) - 0.4f) * (float(w) / m);
                const float a2 = ((1.0f / float(h)) * float(y) - 0.35f) * (float(h) / m);
                const float L = a1 * a1 + a2 * a2;
                for (int n = 0; n < 3; ++n) {
                    const float fn = D[n] / std::sqrt(D[n] * D[n] + L);
                    const float xs = (float(x) - float(w) * 0.5f) * fn + float(w) * 0.5f;
                    const float ys = (float(y) - float(h) * 0.5f) * fn + float(h) * 0.5f;
                    int v[3];
                    geotest::GeoRefBilinear(src, w, h, xs, ys, v);
                    ref[(size_t(y) * w + x) * 3 + n] = (unsigned short)v[n];
                }
            }
        EXPECT_EQ(GeoRun("MP_calcPixelChromaticMove", w, h, src, p), ref) << bend;
    }
    // Equal offsets on a grey picture: the channels stay equal (no fringes),
    // while the defaults move red apart from green and blue.
    Image grey(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
        grey[i] = grey[i + 1] = grey[i + 2] = src[i];
    MP_Params equal = GeoRecord("MP_calcPixelChromaticMove");
    equal.p[1][0] = equal.p[2][0] = equal.p[3][0] = 0.6f;
    const Image plain = GeoRun("MP_calcPixelChromaticMove", w, h, grey, equal);
    const Image fringed = GeoRun("MP_calcPixelChromaticMove", w, h, grey, GeoRecord("MP_calcPixelChromaticMove"));
    int redApart = 0;
    for (size_t i = 0; i < grey.size(); i += 3) {
        EXPECT_EQ(plain[i], plain[i + 1]);
        EXPECT_EQ(plain[i + 1], plain[i + 2]);
        EXPECT_EQ(fringed[i + 1], fringed[i + 2]);
        redApart += fringed[i] != fringed[i + 1];
    }
    EXPECT_GT(redApart, int(grey.size() / 3 / 4));
    EXPECT_NE(plain, grey);  // still enlarged
}

TEST_F(GeometryRadial, AirbagHalvesAQuarterAndItsProfileFollowsTheSides)
{
    const int w = 64, h = 32;  // 2:1
    // Red rises with x, green with y, one step per pixel times 500.
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(src, w, x, y, (unsigned short)(500 * x), (unsigned short)(500 * y), 1000);
    MP_Params p = GeoRecord("MP_calcPixelAirbag");
    p.p[0][0] = 1.0f;  // e = 1.5
    const Image out = GeoRun("MP_calcPixelAirbag", w, h, src, p);
    // A quarter of the width right of the point samples about an eighth of
    // it: column 32 + 8 of the source; a quarter of the height below it, row
    // 16 + 4. Both distances are relative to their own side.
    EXPECT_NEAR(GeoPx(out, w, 48, 16, 0) / 500.0, 40.0, 0.1);
    EXPECT_NEAR(GeoPx(out, w, 32, 24, 1) / 500.0, 20.0, 0.1);
    // The exact profile: table (1 / z) (i 2 65537 / 2^32)^e read at (int)(r 32767).
    for (auto [dist, zoom, px, py] : {std::tuple{1.0f, 0.0f, 0.5f, 0.5f}, std::tuple{0.0f, 0.0f, 0.5f, 0.5f},
                                      std::tuple{0.6f, 0.7f, 0.2f, 0.9f}}) {
        MP_Params q = GeoRecord("MP_calcPixelAirbag");
        q.p[0][0] = dist;
        q.p[1][0] = zoom;
        q.p[2][0] = px;
        q.p[2][1] = py;
        const float e = dist * 0.5f + 1.0f, iz = 1.0f / (zoom + 1.0f);
        const float W = float(w), H = float(h), cpx = px, cpy = py;
        const Image ref = geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
            const float gx = (1.0f / W) * (float(x) - W * cpx), gy = (1.0f / H) * (float(y) - H * cpy);
            const float r = std::sqrt(gx * gx + gy * gy);
            const int i = (unsigned short)(int)(r * 32767.0f);
            const float g = iz * std::pow(float(i) * 2.0f * 65537.0f / 4294967296.0f, e) / (r + 0.0001f);
            xs = g * gx * W + W * cpx;
            ys = g * gy * H + H * cpy;
        });
        EXPECT_EQ(GeoRun("MP_calcPixelAirbag", w, h, src, q), ref) << dist << " " << zoom;
    }
}

}  // namespace

}  // namespace geometry_radial_test
