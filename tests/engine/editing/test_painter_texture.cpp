// Texture layers of the selective painter: gradient, Phong and gamma
// tables, UV map and the texture step, with textures put into the engine's
// slots by painter_test_textures.h.
#include "engine/editing/mp_painter_composite.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/editing/mp_painter_texture.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/editing/painter_test_textures.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using TextureImage = std::vector<unsigned short>;

// Slots the tests fill; freed after every case.
constexpr int kTexSlotA = 1270, kTexSlotB = 1271, kTexSlotEmpty = 1272;

class PainterTexture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void TearDown() override
    {
        MP_InitThreadCount(4);
        MP_SetAllocFailAt(0);
        MP_UI_SetDebugOutput(0);
        for (int slot : {kTexSlotA, kTexSlotB, kTexSlotEmpty})
            MP_FreeImageSlot(slot);
    }
};

// Image and mask W x H (mask w x h), layer 0 on with texture `slot` and
// moderate values.
struct STextureScene
{
    int W, H, w, h;
    TextureImage reference, image, mask;
    SSePa_PainterData d;

    STextureScene(int W_, int H_, int w_, int h_, int slot, unsigned seed)
        : W(W_), H(H_), w(w_), h(h_), reference(size_t(W_) * H_ * 3, 0),
          image(TestImages::SeededValues(size_t(W_) * H_ * 3, seed, 1000, 64000)), mask(TestImages::SeededValues(size_t(w_) * h_, seed + 1))
    {
        d.uiWidth = unsigned(W);
        d.uiHeight = unsigned(H);
        d.uiMaskWidth = unsigned(w);
        d.uiMaskHeight = unsigned(h);
        d.pReference = reference.data();
        d.pSource = d.pResult = image.data();
        d.pTxtMask[0] = mask.data();
        d.iTxtActive[0] = 1;
        d.fTxtIntensity[0] = 0.8f;
        d.iTxtTextureIdx[0] = slot;
        d.iTxtTextureQuality[0] = 2;
        d.fTxtScale[0] = 3.0f;
        d.fTxtScaleH[0] = 0.2f;
        d.fTxtScaleV[0] = -0.3f;
        d.fTxtOffsetH[0] = 0.1f;
        d.fTxtLuminance[0] = 1.2f;
        d.fTxtContrast[0] = 0.3f;
        d.fTxtGammaR[0] = 0.3f;
        d.fTxtGammaG[0] = 0.5f;
        d.fTxtGammaB[0] = 0.8f;
        d.fTxtColorSource[0] = 0.4f;
        d.fTxtSpecularity[0] = 40.0f;
        d.fTxtImageStructure[0] = 0.7f;
        d.fTxtDistortH[0] = 0.5f;
        d.fTxtDistortV[0] = -0.4f;
    }
    TextureImage Run(int flags = MP_SP_TEXTURE)
    {
        EXPECT_EQ(MP_UI_CalcSPEffects(&d, flags), MP_SUCCESS);
        return image;
    }
};

TEST_F(PainterTexture, SamplingPatternsHaveTheirCountsAndSteps)
{
    struct SCase
    {
        int quality, count;
        float step;
    };
    const SCase cases[] = {{0, 1, 0.0f}, {1, 5, 1.0f / 3.0f}, {2, 9, 1.0f / 3.0f}, {3, 13, 0.2f},
                           {4, 21, 0.2f}, {9, 21, 0.2f},       {-4, 1, 0.0f}};
    for (const SCase& c : cases) {
        float dx[21], dy[21];
        const int n = MP_CalcSPTextureSamples(c.quality, dx, dy);
        ASSERT_EQ(n, c.count) << c.quality;
        float maxX = 0.0f, maxY = 0.0f, sumX = 0.0f;
        for (int i = 0; i < n; ++i) {
            maxX = std::max(maxX, std::fabs(dx[i]));
            maxY = std::max(maxY, std::fabs(dy[i]));
            sumX += dx[i];
        }
        EXPECT_NEAR(sumX, 0.0f, 1e-6f);
        if (c.count == 1) {
            EXPECT_EQ(dx[0], 0.0f);
            EXPECT_EQ(dy[0], 0.0f);
        } else {
            EXPECT_NEAR(maxY, (c.count >= 13 ? 2.0f : 1.0f) * c.step, 1e-6f) << c.quality;
            EXPECT_NEAR(maxX, (c.count >= 9 ? 2.0f - (c.count == 9) : 1.0f) * c.step, 1e-6f) << c.quality;
        }
    }
}

TEST_F(PainterTexture, GradientWrapsAroundTheImageBorders)
{
    // 4 x 3 luminance map; the pairs follow it.
    const int W = 4, H = 3;
    TextureImage buffer(size_t(W) * H * 3, 0);
    const unsigned short L[3][4] = {{100, 2000, 300, 40000}, {5000, 60, 7000, 800}, {9, 10000, 11, 30000}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            buffer[size_t(y) * W + x] = L[y][x];
    SSePa_PainterData d;
    d.uiWidth = W;
    d.uiHeight = H;
    for (float s : {1.0f, 0.5f}) {
        MP_CalcGradientFromLuminanceMap(&d, buffer.data(), 0, 0, W, H, 1, s);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                auto at = [&](int xx, int yy) { return int(L[(yy + H) % H][(xx + W) % W]); };
                const int gx = at(x + 1, y - 1) + at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1) - at(x - 1, y) -
                               at(x - 1, y + 1);
                const int gy = at(x - 1, y + 1) + at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) - at(x, y - 1) -
                               at(x + 1, y - 1);
                const unsigned short* pair = buffer.data() + W * H + (size_t(y) * W + x) * 2;
                EXPECT_EQ(pair[0], (unsigned short)((int(float(gx) * s) >> 4) + 32768)) << x << "," << y;
                EXPECT_EQ(pair[1], (unsigned short)((int(float(gy) * s) >> 4) + 32768)) << x << "," << y;
            }
    }
}

TEST_F(PainterTexture, PhongAndGammaTablesFollowTheirExponents)
{
    SSePa_PainterData d;
    d.uiWidth = 200;
    d.uiHeight = 100;
    d.uiMaskWidth = 100;
    d.uiMaskHeight = 50;
    d.fTxtSpecularity[2] = 50.0f;
    d.fTxtGammaR[2] = 0.5f;
    d.fTxtGammaG[2] = 0.5f;
    d.fTxtGammaB[2] = 0.5f;
    MP_CalcSPPhongTable(&d, 2);
    // gamma 0.5: a = 1.0 for every channel, the identity
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 65536; i += 97)
            ASSERT_EQ(MP_SP_GammaCurve[c][i], float(i) / 65535.0f);
    const float ratio = 20000.0f / 5001.0f;
    const float e = (255.0f * std::pow(49.0f / 255.0f, 1.5f) + 1.0f) * ratio * 0.2f + 1.0f;
    EXPECT_EQ(MP_SP_PhongCurve[50000], std::pow(50000.0f / 65535.0f, e) + 0.5f);
    EXPECT_EQ(MP_SP_PhongCurve[0], 0.5f);

    d.fTxtGammaR[2] = 0.0f;  // a = 1.995, corrected by the others (both 1): 1.995
    d.fTxtGammaG[2] = 1.0f;  // a = 0.005
    MP_CalcSPPhongTable(&d, 2);
    const float aR = 1.995f, aG = 0.005f, aB = 1.0f;
    const float eR = std::min(4.0f, std::max(0.0f, aR - (std::fabs(1 - aG) + std::fabs(1 - aB)) / 2.0f));
    const float eG = std::min(4.0f, std::max(0.0f, aG - (std::fabs(1 - aR) + std::fabs(1 - aB)) / 2.0f));
    EXPECT_NEAR(MP_SP_GammaCurve[0][30000], std::pow(30000.0f / 65535.0f, eR), 1e-6f);
    EXPECT_NEAR(MP_SP_GammaCurve[1][30000], std::pow(30000.0f / 65535.0f, eG), 1e-6f);
}

TEST_F(PainterTexture, SpecularityBelowOneOrNaNGivesTheTableOfOne)
{
    SSePa_PainterData d;
    d.uiWidth = d.uiHeight = 64;
    d.uiMaskWidth = d.uiMaskHeight = 32;
    d.fTxtSpecularity[0] = 1.0f;
    MP_CalcSPPhongTable(&d, 0);
    const std::vector<float> one(MP_SP_PhongCurve, MP_SP_PhongCurve + 65536);
    for (float sp : {0.5f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        d.fTxtSpecularity[0] = sp;
        MP_CalcSPPhongTable(&d, 0);
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(MP_SP_PhongCurve[i], one[size_t(i)]) << sp << " at " << i;
    }
    for (float v : one)
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(PainterTexture, UVMapWindowIsSevenBelowFiveHundredTexelsAndNineFromThere)
{
    // One white column at texel 0 of a black texture; the window wraps, so
    // the columns left of it are those at the right border.
    struct SCase
    {
        int width;
        int u[6];  // byte 0 at texels width-1 .. width-5 and 1
    };
    // 7 x 7: (7 * 255) >> 4 = 111 within 3 texels, flat beyond.
    // 9 x 9: (9 * 255) >> 5 = 71 within 4 texels. Right of the column the
    // shift rounds down: -1785 >> 4 = -112, -2295 >> 5 = -72.
    const SCase cases[] = {{499, {239, 239, 239, 128, 128, 16}}, {500, {199, 199, 199, 199, 128, 56}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.width);
        painter_textures::PutBrightColumn(kTexSlotA, c.width, 5, 0);
        SSePa_PainterData d;
        d.iTxtTextureIdx[0] = kTexSlotA;
        const unsigned char* uv = MP_CalcSPTextureUVMap(&d, 0);
        ASSERT_NE(uv, nullptr);
        const int texels[6] = {c.width - 1, c.width - 2, c.width - 3, c.width - 4, c.width - 5, 1};
        for (int y : {0, 2, 4})
            for (int i = 0; i < 6; ++i) {
                const unsigned char* t = uv + (size_t(y) * c.width + texels[i]) * 3;
                EXPECT_EQ(t[0], c.u[i]) << "texel " << texels[i] << " row " << y;
                EXPECT_EQ(t[2], 128) << "texel " << texels[i];  // no vertical relief
                EXPECT_EQ(t[1], 0);
            }
        EXPECT_EQ(uv[1], 255);  // grey of the white column
    }
}

TEST_F(PainterTexture, UVMapIsNullWithoutATextureOrScratch)
{
    SSePa_PainterData d;
    for (int index : {-1, 1280, kTexSlotEmpty}) {
        d.iTxtTextureIdx[0] = index;
        EXPECT_EQ(MP_CalcSPTextureUVMap(&d, 0), nullptr) << index;
    }
    painter_textures::PutChecker(kTexSlotA, 64, 64, 8);
    d.iTxtTextureIdx[0] = kTexSlotA;
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_CalcSPTextureUVMap(&d, 0), nullptr);
    MP_SetAllocFailAt(0);
    EXPECT_NE(MP_CalcSPTextureUVMap(&d, 0), nullptr);
}

// ---- the texture step against a hand-worked pixel ------------------------------------------

struct STexturePixelInput
{
    float c[3];
    int l, gx, gy;
    int texel[3];
    int u, v;  // UV map bytes 0 and 2
};

// Steps 1 to 11 for one sample (quality 0) at weight a, without a method.
int TexturePixelByHand(const STexturePixelInput& in, int n, float a, const SSePa_PainterData& d)
{
    const float N = 1.0f / 65535.0f;
    const float ct = d.fTxtContrast[0];
    const float cf = ct >= 0.0f ? 2.0f * ct : 0.75f * ct;
    float x3[3];
    for (int k = 0; k < 3; ++k) {
        const float t = float(256 * in.texel[k]) * N;
        const float tc = std::min(std::max(t + (t - 0.5f) * cf, 0.0f), 1.0f);
        x3[k] = MP_SP_GammaCurve[k][int(65535.0f * tc)];
    }
    const float sp = d.fTxtSpecularity[0], is = d.fTxtImageStructure[0], cs = d.fTxtColorSource[0];
    const float bf = 2.0f * std::pow(d.fTxtLuminance[0] / 2.0f, 1.5f);
    const float b = (1.5f * float(in.l) / 65535.0f + sp / 2048.0f + std::max(in.c[0], std::max(in.c[1], in.c[2]))) * bf;
    const float sum = in.c[0] + in.c[1] + in.c[2];
    const float X = (1.0f - cs) * b * (x3[0] + x3[1] + x3[2]) / (sum > 0.0f ? sum : 0.001f);
    const float Y = X * in.c[n] + cs * b * x3[n];
    const float rf = is / 65.535f;
    const float nu = float(in.gx - 32768) * rf + (1.0f - 2.0f * float(256 * in.u) * N);
    const float nv = float(in.gy - 32768) * rf + (1.0f - 2.0f * float(256 * in.v) * N);
    const float specular = MP_SP_PhongCurve[int(65535.0f / (nu * nu + nv * nv + 1.0f))];
    const float hs = std::max(std::sqrt((sp - 1.0f) / 255.0f), std::sqrt(is / 2.0f));
    const float shade = (hs * specular + (1.0f - hs)) * a;
    return int(65535.0f * std::min(in.c[n] * (1.0f - a) + shade * Y, 1.0f));
}

TEST_F(PainterTexture, QualityZeroSamplesOnceAtThePixelAndFarCoordinatesWrap)
{
    // Image, texture and M all 16 wide: at scale 1 a texture step of fH per
    // pixel lands on whole texels, u = fH * (x - 8) - 16 * oh.
    const int S = 16;
    painter_textures::PutNoise(kTexSlotA, S, S, 77);
    const unsigned char* texture = static_cast<const unsigned char*>(MP_GetImageSlotData(kTexSlotA));
    std::vector<unsigned char> uv(size_t(S) * S * 3);
    std::mt19937 rng(5);
    for (unsigned char& b : uv)
        b = (unsigned char)(rng() & 255);
    struct SCase
    {
        const char* what;
        float sh, sv, oh, ov;
        int fH, fV;
    };
    const SCase cases[] = {{"at the pixel", 0.0f, 0.0f, 0.0f, 0.0f, 1, 1},
                           {"far outside, negative too", 1.0f, 1.0f, 0.0f, 0.0f, 9, 9},
                           {"offsets of whole textures", 0.5f, 1.0f, -1.0f, 1.0f, 4, 9}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        STextureScene s(S, S, S, S, kTexSlotA, 3);
        s.d.iTxtTextureQuality[0] = 0;
        s.d.fTxtScale[0] = 1.0f;
        s.d.fTxtScaleH[0] = c.sh;
        s.d.fTxtScaleV[0] = c.sv;
        s.d.fTxtOffsetH[0] = c.oh;
        s.d.fTxtOffsetV[0] = c.ov;
        s.d.fTxtDistortH[0] = s.d.fTxtDistortV[0] = 0.0f;
        const TextureImage before = s.image;
        TextureImage buffer = TestImages::SeededValues(size_t(S) * S * 3, 9, 30000, 35000);
        for (int i = 0; i < S * S; ++i)
            buffer[size_t(i)] = (unsigned short)(i * 250);
        std::vector<int> maps(S);
        for (int i = 0; i < S; ++i)
            maps[size_t(i)] = i;
        MP_CalcSPPhongTable(&s.d, 0);
        MP_CalcSPTextureMask(&s.d, 0, 0, 0, S, S, S, S, maps.data(), maps.data(), buffer.data(), uv.data());
        const int k = int(16384.0f * 0.8f);
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) {
                const size_t at = size_t(y) * S + x;
                const int m = s.mask[at];
                const int tu = ((c.fH * (x - 8) - int(16.0f * c.oh)) % S + S) % S;
                const int tv = ((c.fV * (y - 8) - int(16.0f * c.ov)) % S + S) % S;
                const size_t t = (size_t(tv) * S + tu) * 3;
                STexturePixelInput in{{float(before[at * 3]) / 65535.0f, float(before[at * 3 + 1]) / 65535.0f,
                                       float(before[at * 3 + 2]) / 65535.0f},
                                      buffer[at],
                                      buffer[S * S + at * 2],
                                      buffer[S * S + at * 2 + 1],
                                      {texture[t], texture[t + 1], texture[t + 2]},
                                      uv[t],
                                      uv[t + 2]};
                const float a = float((m * k) >> 14) / 65535.0f;
                for (int n = 0; n < 3; ++n) {
                    const int expected = m == 0 ? before[at * 3 + n] : TexturePixelByHand(in, n, a, s.d);
                    ASSERT_NEAR(s.image[at * 3 + n], expected, 1) << x << "," << y << " channel " << n;
                }
            }
    }
}

TEST_F(PainterTexture, QualityOutsideZeroToFourIsClamped)
{
    painter_textures::PutChecker(kTexSlotA, 40, 40, 5);
    auto run = [](int quality) {
        STextureScene s(50, 40, 25, 20, kTexSlotA, 21);
        s.d.iTxtTextureQuality[0] = quality;
        return s.Run();
    };
    const TextureImage q0 = run(0), q4 = run(4);
    EXPECT_NE(q0, q4);
    EXPECT_EQ(run(-1), q0);
    EXPECT_EQ(run(12), q4);
}

TEST_F(PainterTexture, ValuesOutsideTheirRangesAreClampedAndNaNIsNeutral)
{
    painter_textures::PutGradient(kTexSlotA, 30, 20);
    auto run = [](void (*set)(SSePa_PainterData&)) {
        STextureScene s(40, 30, 40, 30, kTexSlotA, 23);
        set(s.d);
        return s.Run();
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    (void)nan;
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fTxtScale[0] = 400.0f; }),
              run([](SSePa_PainterData& d) { d.fTxtScale[0] = 20.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fTxtScale[0] = std::numeric_limits<float>::quiet_NaN(); }),
              run([](SSePa_PainterData& d) { d.fTxtScale[0] = 1.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fTxtSpecularity[0] = 0.2f; }),
              run([](SSePa_PainterData& d) { d.fTxtSpecularity[0] = 1.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fTxtLuminance[0] = std::numeric_limits<float>::quiet_NaN(); }),
              run([](SSePa_PainterData& d) { d.fTxtLuminance[0] = 1.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fTxtGammaR[0] = -5.0f; }),
              run([](SSePa_PainterData& d) { d.fTxtGammaR[0] = 0.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fTxtDistortH[0] = -std::numeric_limits<float>::infinity(); }),
              run([](SSePa_PainterData& d) { d.fTxtDistortH[0] = -1.0f; }));
    EXPECT_EQ(run([](SSePa_PainterData& d) { d.fTxtImageStructure[0] = 9.0f; }),
              run([](SSePa_PainterData& d) { d.fTxtImageStructure[0] = 2.0f; }));
}

TEST_F(PainterTexture, NoUsableTextureChangesNothingAndBuildsNoMap)
{
    painter_textures::PutChecker(kTexSlotA, 32, 32, 4);
    for (int index : {-1, 1280, kTexSlotEmpty}) {
        SCOPED_TRACE(index);
        STextureScene s(30, 20, 15, 10, kTexSlotA, 25);
        s.d.iTxtTextureIdx[0] = index;
        const TextureImage before = s.image;
        MP_UI_SetDebugOutput(1);
        testing::internal::CaptureStdout();
        s.Run();
        const std::string out = testing::internal::GetCapturedStdout();
        MP_UI_SetDebugOutput(0);
        EXPECT_EQ(s.image, before);
        EXPECT_EQ(out.find("MP_CalcGradientFromLuminanceMap"), std::string::npos) << out;
        EXPECT_EQ(out.find("Texturemask"), std::string::npos) << out;
    }
}

TEST_F(PainterTexture, TimingLinesNameEveryTextureStep)
{
    painter_textures::PutChecker(kTexSlotA, 32, 32, 4);
    STextureScene s(30, 20, 15, 10, kTexSlotA, 27);
    // a second layer shares the map: its steps start at Phongtable
    s.d.pTxtMask[3] = s.mask.data();
    s.d.iTxtActive[3] = 1;
    s.d.fTxtIntensity[3] = 0.5f;
    s.d.iTxtTextureIdx[3] = kTexSlotA;
    s.d.fTxtScale[3] = 2.5f;
    s.d.fTxtSpecularity[3] = 9.0f;
    MP_UI_SetDebugOutput(1);
    testing::internal::CaptureStdout();
    s.Run();
    const std::string out = testing::internal::GetCapturedStdout();
    MP_UI_SetDebugOutput(0);
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("ms - MP_CalcSPLuminanceMap \r\n"), 1u) << out;
    EXPECT_EQ(count("ms - MP_MT_BlurUnsignedShortBufferKernelSize \r\n"), 1u);
    EXPECT_EQ(count("ms - MP_CalcGradientFromLuminanceMap \r\n"), 1u);
    EXPECT_EQ(count("ms - Phongtable \r\n"), 2u);
    EXPECT_EQ(count("ms - Create UV-Map \r\n"), 2u);
    EXPECT_EQ(count("ms - Texturemask: 0 - Index:1270 - Scale:3.000000 - Phong:40.000000 \r\n"), 1u) << out;
    EXPECT_EQ(count("ms - Texturemask: 3 - Index:1270 - Scale:2.500000 - Phong:9.000000 \r\n"), 1u) << out;
}

TEST_F(PainterTexture, AnEdgeStrokeGivesTheRegionTheBytesOfAWholeImageRun)
{
    // The gradient wraps to the opposite border: the driver builds those
    // rows and columns of the map too, so a stroke at an edge reads what a
    // whole-image run reads.
    painter_textures::PutChecker(kTexSlotA, 48, 48, 6);
    const int W = 180, H = 120;
    // Low specularity and full image structure: the highlight follows the
    // image gradient closely.
    auto relief = [](STextureScene& t) {
        t.d.fTxtSpecularity[0] = 1.0f;
        t.d.fTxtImageStructure[0] = 2.0f;
    };
    STextureScene whole(W, H, 90, 60, kTexSlotA, 29);
    relief(whole);
    // vertical stripes, so the wrapped column differs from the edge column
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int n = 0; n < 3; ++n)
                whole.image[(size_t(y) * W + x) * 3 + n] = (unsigned short)(x * 100 + y * 30 + n * 1000);
    const TextureImage start = whole.image;
    const TextureImage full = whole.Run();
    const int centres[][2] = {{0, 0}, {89, 59}, {45, 0}, {0, 30}, {89, 30}, {45, 30}};
    for (const auto& c : centres) {
        SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]));
        // A whole run over another image first leaves other luminance in
        // the freed scratch block that the stroke's call may get back.
        STextureScene other(W, H, 90, 60, kTexSlotA, 30);
        for (unsigned short& v : other.image)
            v = (unsigned short)(65535 - v / 2);
        other.Run();
        STextureScene s(W, H, 90, 60, kTexSlotA, 29);
        relief(s);
        s.image = start;
        s.d.pSource = s.d.pResult = s.image.data();
        s.d.iAreaX = c[0];
        s.d.iAreaY = c[1];
        s.d.fAreaScale = 8.0f / 707.0f;
        int x0, y0, x1, y1;
        ASSERT_TRUE(MP_CalcSPUpdateRegion(&s.d, false, &x0, &y0, &x1, &y1));
        const TextureImage out = s.Run();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                const size_t at = (size_t(y) * W + x) * 3;
                for (int n = 0; n < 3; ++n)
                    ASSERT_EQ(out[at + n], inside ? full[at + n] : start[at + n]) << x << "," << y << " inside " << inside << " region " << x0 << " " << y0 << " " << x1 << " " << y1;
            }
    }
}

TEST_F(PainterTexture, EveryRefusedRequestLeavesTheImageOrGivesTheWholeResult)
{
    painter_textures::PutNoise(kTexSlotA, 37, 29, 31);
    STextureScene ok(60, 40, 30, 20, kTexSlotA, 33);
    const TextureImage start = ok.image;
    const TextureImage full = ok.Run();
    ASSERT_NE(full, start);
    bool unchangedSuccess = false;
    for (int n = 1; n <= 12; ++n) {
        STextureScene s(60, 40, 30, 20, kTexSlotA, 33);
        MP_SetAllocFailAt(n);
        const int rc = MP_UI_CalcSPEffects(&s.d, MP_SP_TEXTURE);
        MP_SetAllocFailAt(0);
        if (rc == MP_OUTOFMEMORY) {
            EXPECT_EQ(s.image, start) << n;
            continue;
        }
        ASSERT_EQ(rc, MP_SUCCESS) << n;
        EXPECT_TRUE(s.image == start || s.image == full) << n;
        unchangedSuccess = unchangedSuccess || s.image == start;
    }
    EXPECT_TRUE(unchangedSuccess);  // the UV map's scratch was refused
}

TEST_F(PainterTexture, OneThreeAndEightThreadsGiveTheSameBytes)
{
    painter_textures::PutChecker(kTexSlotA, 64, 64, 8);
    painter_textures::PutNoise(kTexSlotB, 500, 37, 41);
    std::vector<TextureImage> results;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        STextureScene s(203, 151, 101, 75, kTexSlotA, 35);
        s.d.iTxtTextureQuality[0] = 4;
        s.d.pTxtMask[1] = s.mask.data();
        s.d.iTxtActive[1] = 1;
        s.d.fTxtIntensity[1] = 0.6f;
        s.d.iTxtTextureIdx[1] = kTexSlotB;
        s.d.iTxtTextureQuality[1] = 0;
        s.d.fTxtScale[1] = 12.0f;
        s.d.fTxtLuminance[1] = 0.7f;
        s.d.fTxtContrast[1] = -0.6f;
        s.d.fTxtSpecularity[1] = 200.0f;
        s.d.fTxtImageStructure[1] = 1.5f;
        s.d.iTxtLayerFX[1] = 3;
        s.d.iAreaX = 3;
        s.d.iAreaY = 70;
        s.d.fAreaScale = 0.05f;
        results.push_back(s.Run());
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

} // namespace
