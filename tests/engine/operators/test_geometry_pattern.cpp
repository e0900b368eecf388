// Glass pane and wave distortion: the slope texture in image slot 2 (filled
// here in code) with its refusals, refraction 0, a uniform texture's single
// light factor; the wave's zoom-only and displaced-only settings against a
// single-precision reference, and both paths alike at animation step 0.
#include "tests/engine/operators/geometry_test_util.h"

#include <cmath>
#include <cstdlib>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace geometry_pattern_test {

namespace {

using geotest::GeoPx;
using geotest::GeoRecord;
using geotest::GeoRun;
using geotest::Image;

class GeometryPattern : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        MP_FreeImageSlot(2);
        optest::OperatorTest::TearDown();
    }
};

// Slot 2 with a tw x th picture of bpp bytes per pixel, every value v.
void PatternFillSlot(int tw, int th, int bpp, unsigned short v)
{
    const size_t bytes = size_t(tw) * size_t(th) * size_t(bpp);
    auto* data = static_cast<unsigned short*>(std::malloc(bytes > 0 ? bytes : 6));
    for (size_t i = 0; i < bytes / 2; ++i)
        data[i] = v;
    MP_UI_SetImageSlot(2, tw, th, data, bpp);
}

TEST_F(GeometryPattern, GlassRefusesAMissingOrWrongTextureAndKeepsTheImage)
{
    const int w = 24, h = 18;
    const Image src = fusiontest::Noise(w, h, 61);
    const MP_Params p = GeoRecord("MP_calcPixelGlasStruct");
    MP_FreeImageSlot(2);
    EXPECT_EQ(GeoRun("MP_calcPixelGlasStruct", w, h, src, p, MP_OUTOFMEMORY), Image(src.size(), 7));
    PatternFillSlot(16, 16, 3, 0x8080);  // three bytes per pixel
    EXPECT_EQ(GeoRun("MP_calcPixelGlasStruct", w, h, src, p, MP_OUTOFMEMORY), Image(src.size(), 7));
    PatternFillSlot(0, 0, 6, 0);
    EXPECT_EQ(GeoRun("MP_calcPixelGlasStruct", w, h, src, p, MP_OUTOFMEMORY), Image(src.size(), 7));
    PatternFillSlot(16, 16, 6, 32768);
    EXPECT_NE(GeoRun("MP_calcPixelGlasStruct", w, h, src, p), Image(src.size(), 7));
}

TEST_F(GeometryPattern, GlassWithoutRefractionIsTheSourceAndAUniformPaneOneLightFactor)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 62);
    // A varied pane: without refraction nothing moves and nothing is lit.
    const int tw = 17, th = 11;
    auto* tex = static_cast<unsigned short*>(std::malloc(size_t(tw) * th * 6));
    for (int i = 0; i < tw * th * 3; ++i)
        tex[i] = (unsigned short)((i * 7919) & 0xffff);
    MP_UI_SetImageSlot(2, tw, th, tex, 6);
    MP_Params p = GeoRecord("MP_calcPixelGlasStruct");
    p.p[1][0] = 0.0f;
    EXPECT_EQ(GeoRun("MP_calcPixelGlasStruct", w, h, src, p), optest::RoundTrip(src));
    // Uniform 32768: the same normal everywhere, one factor for every pixel.
    PatternFillSlot(8, 8, 6, 32768);
    MP_Params q = GeoRecord("MP_calcPixelGlasStruct");
    q.p[1][0] = 0.8f;
    q.p[2][0] = 0.9f;  // the light's default place
    q.p[2][1] = 0.1f;
    const float T = 32768.0f * MP_INV65535, lx = 0.9f - 0.5f, ly = 0.1f - 0.5f, b = 0.8f;
    const float nx = -(T * 4.0f - 2.0f), ny = -(T * 4.0f - 2.0f);
    const float e = ny * ly + nx * lx + 1.0f;
    const float light = e / std::sqrt((ny * ny + nx * nx + 1.0f) * (ly * ly + lx * lx + 1.0f));
    const float F = b * b * (light - 0.5f) + 1.0f;
    EXPECT_NEAR(F, 1.0f + 0.64f * (1.0f / std::sqrt(1.32f) - 0.5f), 1e-4f);  // a flat pane, lit at an angle
    Image expect(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const float v = float(src[i]) * MP_INV65535 * F;
        expect[i] = (unsigned short)(int)((v < 1.0f ? v : 1.0f) * 65535.0f);
    }
    EXPECT_EQ(GeoRun("MP_calcPixelGlasStruct", w, h, src, q), expect);
}

// The wave's source position with the fast phase constants and, with the
// reflection curve at 0, its effect: the sample itself.
Image PatternWaveRef(const Image& src, int w, int h, const MP_Params& p)
{
    const float W = float(w), H = float(h);
    const float fh = p.p[0][0] * 3.0f * 2.0f * 3.1415927f, fv = p.p[1][0] * 3.0f * 2.0f * 3.1415927f;
    const float Amh = W * (p.p[2][0] * 0.1f), Amv = H * (p.p[3][0] * 0.1f), iz = 1.0f / (p.p[4][0] + 1.0f);
    const float kx = (1.0f / W) * fh / 6.2831855f * 65535.0f, ky = (1.0f / H) * fv / 6.2831855f * 65535.0f;
    const float a = p.anim_count;
    std::vector<float> SIN(65536), COS(65536);
    for (int i = 0; i < 65536; ++i) {
        SIN[size_t(i)] = std::sin(float(i) * (65537.0f / 4294967296.0f) * 3.1415927f * 2.0f);
        COS[size_t(i)] = std::cos(float(i) * (65537.0f / 4294967296.0f) * 3.1415927f * 2.0f);
    }
    auto idx = [](float v) { return size_t((unsigned short)(int)v); };
    Image out(src.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x), fy = float(y);
            const float xs = (((Amh * SIN[idx((fx + fy + 5.03f * a) * kx)] + fx) * (1.0f / W) - 0.5f) * iz + 0.5f) * W;
            const float ys = (((Amv * COS[idx((fy - fx - 6.72f * a) * ky)] + fy) * (1.0f / H) - 0.5f) * iz + 0.5f) * H;
            if (!(xs >= 0.0f && xs < W && ys >= 0.0f && ys < H))
                continue;
            int v[3];
            geotest::GeoRefBilinear(src, w, h, xs, ys, v);
            for (int c = 0; c < 3; ++c) {
                // Curve 0: E = C, the sample's float and back.
                const float C = float(v[c]) * MP_INV65535;
                out[(size_t(y) * w + x) * 3 + c] = (unsigned short)(int)(C * 65535.0f);
            }
        }
    return out;
}

MP_Params PatternWaveRecord(float amplitude, float zoom, float curve)
{
    MP_Params p = GeoRecord("MP_calcPixelWaveDistort");
    p.p[0][0] = 0.4f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = amplitude;
    p.p[3][0] = amplitude * 0.5f;
    p.p[4][0] = zoom;
    for (int i = 0; i < 6; ++i) {
        p.p[5][2 * i] = 0.2f * float(i);
        p.p[5][2 * i + 1] = curve;
    }
    return p;
}

TEST_F(GeometryPattern, WaveDisplacesOrOnlyZoomsWithoutReflections)
{
    const int w = 50, h = 34;
    const Image src = fusiontest::Noise(w, h, 63);
    for (auto [amplitude, zoom] : {std::pair{0.0f, 0.0f}, std::pair{0.0f, 1.0f}, std::pair{0.3f, 0.0f},
                                   std::pair{1.0f, 0.4f}}) {
        const MP_Params p = PatternWaveRecord(amplitude, zoom, 0.0f);
        EXPECT_EQ(GeoRun("MP_calcPixelWaveDistort", w, h, src, p), PatternWaveRef(src, w, h, p))
            << amplitude << " " << zoom;
    }
    // Reflections only brighten: with the curve at 1 no value falls below the
    // displaced picture's.
    const Image plain = GeoRun("MP_calcPixelWaveDistort", w, h, src, PatternWaveRecord(0.3f, 0.0f, 0.0f));
    const Image lit = GeoRun("MP_calcPixelWaveDistort", w, h, src, PatternWaveRecord(0.3f, 0.0f, 1.0f));
    int brighter = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        ASSERT_GE(lit[i], plain[i]) << i;
        brighter += lit[i] > plain[i];
    }
    EXPECT_GT(brighter, int(src.size() / 2));
}

TEST_F(GeometryPattern, WavePathsAgreeAtAnimationStepZeroOnly)
{
    const int w = 41, h = 27;
    const Image src = fusiontest::Noise(w, h, 64);
    MP_Params p = PatternWaveRecord(0.5f, 0.2f, 0.6f);
    MP_Params full = p;
    full.p[6][0] = float(optest::kKeepMethod);
    EXPECT_EQ(GeoRun("MP_calcPixelWaveDistort", w, h, src, full), GeoRun("MP_calcPixelWaveDistort", w, h, src, p));
    p.anim_count = 3.0f;
    full.anim_count = 3.0f;
    EXPECT_NE(GeoRun("MP_calcPixelWaveDistort", w, h, src, full), GeoRun("MP_calcPixelWaveDistort", w, h, src, p));
}

}  // namespace

}  // namespace geometry_pattern_test
