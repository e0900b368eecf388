// Kaleidoscope: the mirror passes against a single-precision reference
// (wrap-around bilinear, the rotation's sine table) followed by the real
// contrast step, the corner count, the turn with the video position, the
// kept mirror image when the contrast step has no memory, and the blend.
#include "tests/engine/operators/geometry_test_util.h"

#include <cmath>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace geometry_kaleidoscope_test {

namespace {

using geotest::Image;
using geotest::GeoPx;
using geotest::GeoRecord;
using geotest::GeoRun;

class GeometryKaleidoscope : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetVideoFrameNumber(0);
        optest::OperatorTest::TearDown();
    }
};

struct SKaleidoSetting
{
    int corners;
    float twist;  // radians per pixel
    float zoom;
    float px, py;
};

// The t - 1 mirror passes: per channel the maximum of the input and its
// wrapped bilinear sample at the turned position.
Image KaleidoRefMirror(const Image& src, int w, int h, const SKaleidoSetting& s, float tau)
{
    const std::vector<float> table = geotest::GeoSinTable(false);
    const float phi =
        (1.0f - (0.5f / float(s.corners) * 2.0f + 0.5f) - 0.75f) * 6.28318530718f + 0.37f * tau;
    const float cx = float(w) * s.px, cy = float(h) * s.py;
    Image in = src, out(src.size());
    for (int k = 1; k < s.corners; ++k) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = float(x) - cx, dy = float(y) - cy;
                const float rho = std::sqrt(dx * dx + dy * dy) * 0.9995f / s.zoom;
                const int i = geotest::GeoRefIndex(std::atan2(dy, dx) + phi + rho * s.twist);
                int v[3];
                geotest::GeoRefWrapBilinear(in, w, h, cx - rho * table[size_t(i)],
                                            cy + rho * table[size_t((i + 16384) & 0xffff)], v);
                for (int c = 0; c < 3; ++c) {
                    const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c);
                    out[at] = (unsigned short)std::max(v[c], int(in[at]));
                }
            }
        in = out;
    }
    return in;
}

// The contrast step on the mirror image, as the operator runs it.
Image KaleidoRefStretch(Image img, int w, int h, const MP_Params& record)
{
    MP_Params q = record;
    q.p[0][0] = record.p[3][0] * 0.99f + 0.01f;
    q.p[1][0] = 0.0f;
    q.p[1][1] = 100.0f;
    std::memset(q.p[2], 0, sizeof q.p[2]);
    EXPECT_EQ(MP_calcPixelWeighedBW(w, h, img.data(), img.data(), 6, 6, &q), MP_SUCCESS);
    return img;
}

MP_Params KaleidoRecord(float corners, float twist, float zoom, float contrast, float px, float py)
{
    MP_Params p = GeoRecord("MP_calcPixelKaleidoskop");
    p.p[0][0] = corners;
    p.p[1][0] = twist;
    p.p[2][0] = zoom;
    p.p[3][0] = contrast;
    p.p[4][0] = px;
    p.p[4][1] = py;
    return p;
}

TEST_F(GeometryKaleidoscope, CornerSliderGivesThreeToSixteenMirrorTurns)
{
    const int w = 24, h = 16;
    const Image src = fusiontest::Noise(w, h, 21);
    struct SCase
    {
        float slider;
        int corners;
    };
    for (const SCase& c : {SCase{0.0f, 3}, SCase{1.0f, 16}, SCase{0.25f, 6}, SCase{0.5f, 9}}) {
        const MP_Params p = KaleidoRecord(c.slider, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f);
        const Image mirror = KaleidoRefMirror(src, w, h, {c.corners, 0.0f, 1.0f, 0.5f, 0.5f}, 0.0f);
        EXPECT_EQ(GeoRun("MP_calcPixelKaleidoskop", w, h, src, p), KaleidoRefStretch(mirror, w, h, p)) << c.slider;
        // One turn more or less is another picture.
        const Image other = KaleidoRefMirror(src, w, h, {c.corners + 1, 0.0f, 1.0f, 0.5f, 0.5f}, 0.0f);
        EXPECT_NE(other, mirror) << c.slider;
    }
}

TEST_F(GeometryKaleidoscope, TwistZoomCentreAndVideoPositionTurnThePattern)
{
    const int w = 30, h = 22;
    const Image src = fusiontest::Noise(w, h, 22);
    const MP_Params p = KaleidoRecord(0.4f, 0.1f, 0.6f, 0.3f, 0.35f, 0.6f);
    const int corners = int(0.4f * 13.0f + 3.05f + 0.001f);
    const SKaleidoSetting s{corners, (1.0f - 0.1f - 0.5f) * 0.0007f / 1.0f, std::pow(0.6f, 1.8f) + 1.0f, 0.35f, 0.6f};
    const Image still = GeoRun("MP_calcPixelKaleidoskop", w, h, src, p);
    EXPECT_EQ(still, KaleidoRefStretch(KaleidoRefMirror(src, w, h, s, 0.0f), w, h, p));
    MP_UI_SetVideoFrameNumber(45);  // 1.5 s at 30 frames per second
    const float tau = MP_GetVideoPosition();
    EXPECT_FLOAT_EQ(tau, 1.5f);
    const Image moving = GeoRun("MP_calcPixelKaleidoskop", w, h, src, p);
    EXPECT_NE(moving, still);
    EXPECT_EQ(moving, KaleidoRefStretch(KaleidoRefMirror(src, w, h, s, tau), w, h, p));
    // At the preview scale the twist per pixel grows by its inverse.
    MP_UI_SetVideoFrameNumber(0);
    MP_Params preview = p;
    preview.previewscalingfactor = 0.25f;
    SKaleidoSetting sp = s;
    sp.twist = (1.0f - 0.1f - 0.5f) * 0.0007f / 0.25f;
    EXPECT_EQ(GeoRun("MP_calcPixelKaleidoskop", w, h, src, preview),
              KaleidoRefStretch(KaleidoRefMirror(src, w, h, sp, 0.0f), w, h, preview));
}

// The third request is the contrast step's histogram: without it the mirror
// image stands unstretched, and the run still succeeds.
TEST_F(GeometryKaleidoscope, WithoutContrastMemoryTheMirrorImageStandsAndNeverDarkens)
{
    const int w = 24, h = 16;  // centre pixel (12, 8)
    const Image src = fusiontest::Noise(w, h, 23);
    const MP_Params p = KaleidoRecord(0.3f, 0.5f, 0.2f, 0.5f, 0.5f, 0.5f);
    const int corners = int(0.3f * 13.0f + 3.05f + 0.001f);
    MP_SetAllocFailAt(3);
    const Image out = GeoRun("MP_calcPixelKaleidoskop", w, h, src, p);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(out, KaleidoRefMirror(src, w, h, {corners, 0.0f, std::pow(0.2f, 1.8f) + 1.0f, 0.5f, 0.5f}, 0.0f));
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_GE(out[i], src[i]) << i;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(GeoPx(out, w, 12, 8, c), GeoPx(src, w, 12, 8, c));
    // A black picture stays black, with and without the contrast step.
    const Image black(src.size(), 0);
    EXPECT_EQ(GeoRun("MP_calcPixelKaleidoskop", w, h, black, p), black);
    MP_SetAllocFailAt(3);
    EXPECT_EQ(GeoRun("MP_calcPixelKaleidoskop", w, h, black, p), black);
}

TEST_F(GeometryKaleidoscope, SamplesBeyondAnEdgeWrapToTheOppositeEdge)
{
    // Bright last column and last row; the centre in the top left corner turns
    // every sample of the picture out of it, above or left of the image.
    const int w = 20, h = 14;
    Image src(size_t(w) * size_t(h) * 3, 0);
    for (int y = 0; y < h; ++y)
        optest::SetPixel(src, w, w - 1, y, 60000, 60000, 60000);
    for (int x = 0; x < w; ++x)
        optest::SetPixel(src, w, x, h - 1, 60000, 60000, 60000);
    const MP_Params p = KaleidoRecord(0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.0f);
    MP_SetAllocFailAt(3);
    const Image out = GeoRun("MP_calcPixelKaleidoskop", w, h, src, p);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(out, KaleidoRefMirror(src, w, h, {3, 0.0f, 1.0f, 0.0f, 0.0f}, 0.0f));
    int lit = 0;
    for (int y = 0; y < h - 1; ++y)
        for (int x = 0; x < w - 1; ++x)
            lit += GeoPx(out, w, x, y, 0) > 0;
    EXPECT_GT(lit, 10);
}

TEST_F(GeometryKaleidoscope, OpacityMixesTheStretchedPatternOverTheSource)
{
    const int w = 26, h = 18;
    const Image src = fusiontest::Noise(w, h, 24);
    MP_Params p = KaleidoRecord(0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f);
    const Image effect = GeoRun("MP_calcPixelKaleidoskop", w, h, src, p);
    p.p[5][1] = 50.0f;
    const Image out = GeoRun("MP_calcPixelKaleidoskop", w, h, src, p);
    int worst = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        const float mix = 0.5f * float(src[i]) * MP_INV65535 + 0.5f * float(effect[i]) * MP_INV65535;
        worst = std::max(worst, std::abs(int(out[i]) - int(mix * 65535.0f)));
    }
    EXPECT_LE(worst, 1);
    EXPECT_NE(out, effect);
}

}  // namespace

}  // namespace geometry_kaleidoscope_test
