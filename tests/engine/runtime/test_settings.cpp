#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::testing::internal::CaptureStdout();
        MP_InitSettings(8, 1920, 1080);
        ::testing::internal::GetCapturedStdout();
    }
};

unsigned R(unsigned c) { return (c >> 16) & 0xFF; }
unsigned G(unsigned c) { return (c >> 8) & 0xFF; }
unsigned B(unsigned c) { return c & 0xFF; }

} // namespace

TEST_F(SettingsTest, InitAppliesDefaultsAndLogsDelay)
{
    MP_UI_SetDebugOutput(0);
    MP_UI_SetGamma(5.0f);
    MP_UI_SetStencilActive(0);
    MP_UI_SetCalcAbort(1);
    ::testing::internal::CaptureStdout();
    MP_InitSettings(12, 2560, 1440);
    const std::string log = ::testing::internal::GetCapturedStdout();

    EXPECT_NE(log.find("MP_UI_SetProgressBarUpdateDelayTime(250) "), std::string::npos) << log;
    const size_t modulo = log.find("MP_UI_SetVideoResolutionModulo(2) ");
    ASSERT_NE(modulo, std::string::npos) << log;
    EXPECT_LT(modulo, log.find("MP_UI_SetProgressBarUpdateDelayTime(250) "));
    EXPECT_NE(log.find("MP_UI_SetAlignMTBSize: 6"), std::string::npos) << log;
    EXPECT_EQ(MP_GetThreadCount(), 12);
    EXPECT_EQ(MP_GetScreenWidth(), 2560);
    EXPECT_EQ(MP_GetScreenHeight(), 1440);
    EXPECT_EQ(MP_GetProgressBarUpdateDelayTime(), 250);
    EXPECT_EQ(MP_GetDebugOutput(), 1);
    EXPECT_FLOAT_EQ(MP_GetKernelExponent(), 4.0f);
    EXPECT_FLOAT_EQ(MP_GetSampleRate(), 0.65f);
    EXPECT_FLOAT_EQ(MP_GetGamma(), 2.2f);
    EXPECT_FLOAT_EQ(MP_GetUnitKernelMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(MP_GetOptimizeLatitudeExponent(), 1.7f);
    EXPECT_FLOAT_EQ(MP_GetVideoFrameRate(), 30.0f);
    EXPECT_FLOAT_EQ(MP_GetTMEdgeProtectExp(), 1.0f);
    EXPECT_EQ(MP_GetMarkerSize(), 4);
    EXPECT_EQ(MP_GetLoopstep(), 1);
    EXPECT_EQ(MP_GetAlignMTBSize(), 6);
    EXPECT_EQ(MP_GetHDRBlurMode(), 1);
    EXPECT_EQ(MP_GetImageReductionFactor(), 1);
    EXPECT_EQ(MP_GetCalcAbort(), 0);
    EXPECT_EQ(MP_GetBackgroundColor(), 0x2E2E2Eu);
    const int ones[] = {MP_GetFilmTypePost(), MP_GetStencilActive(), MP_GetCompressionLevel(),
                        MP_GetBufferCompression(), MP_GetMultithreadCompression(), MP_GetUndoSave(),
                        MP_GetAskToSave(), MP_GetRawDevelopmentAllowed(), MP_GetHistoryRecording(),
                        MP_GetDeGhostLocalMTB()};
    for (int v : ones)
        EXPECT_EQ(v, 1);

    int it = 0;
    float f[12];
    MP_GetTMIterParameters(&it, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9],
                           &f[10], &f[11]);
    EXPECT_EQ(it, 4);
    EXPECT_FLOAT_EQ(f[0], 3.0f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(f[i], 0.0f);
    MP_GetTMIterParameters(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(SettingsTest, InitClampsThreadCount)
{
    const int cases[][2] = {{0, 1}, {-4, 1}, {1, 1}, {64, 64}, {200, 64}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        MP_InitSettings(c[0], 800, 600);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(MP_GetThreadCount(), c[1]) << "ideal " << c[0];
    }
}

TEST_F(SettingsTest, InitLeavesStartOnlySettings)
{
    MP_UI_SetDisplayRadius(7.0f);
    MP_UI_SetPreviewScalingFactor(0.25f);
    MP_UI_SetMergeCurveLevel(3.0f);
    MP_UI_SetOverlayColor(0x123456);
    MP_UI_SetThumbnailColor(0x010203);
    MP_UI_SetMaxPixelPerKernelPack(4096);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1000.0);
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    ::testing::internal::CaptureStdout();
    MP_InitSettings(4, 800, 600);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(MP_GetDisplayRadius(), 7.0f);
    EXPECT_FLOAT_EQ(MP_GetPreviewScalingFactor(), 0.25f);
    EXPECT_FLOAT_EQ(MP_GetMergeCurveLevel(), 3.0f);
    EXPECT_EQ(MP_GetOverlayColor(1), 0x123456u);
    EXPECT_EQ(MP_GetThumbnailColor(), 0x010203u);
    EXPECT_EQ(MP_GetMaxPixelPerKernelPack(), 4096);
    EXPECT_EQ(MP_GetMaxMemAllocSize(MP_CALCMODE_CPU), 1000.0);
    EXPECT_EQ(MP_GetCalcMode(), MP_CALCMODE_CPU);
    EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_CPU);
}

TEST_F(SettingsTest, CalcModeChoice)
{
    struct Case
    {
        double clCpu, clGpu;
        int before, request, expected;
    };
    const Case cases[] = {
        {0, 0, MP_CALCMODE_OPENCL_GPU, MP_CALCMODE_CPU, MP_CALCMODE_CPU},
        {0, 0, MP_CALCMODE_OPENCL_CPU, MP_CALCMODE_OPENCL_GPU, MP_CALCMODE_CPU},
        {0, 0, MP_CALCMODE_OPENCL_GPU, MP_CALCMODE_OPENCL_CPU, MP_CALCMODE_CPU},
        {5e8, 0, MP_CALCMODE_CPU, MP_CALCMODE_OPENCL_GPU, MP_CALCMODE_OPENCL_CPU},
        {5e8, 0, MP_CALCMODE_CPU, MP_CALCMODE_OPENCL_CPU, MP_CALCMODE_OPENCL_CPU},
        {0, 5e8, MP_CALCMODE_CPU, MP_CALCMODE_OPENCL_GPU, MP_CALCMODE_OPENCL_GPU},
        {0, 5e8, MP_CALCMODE_OPENCL_GPU, MP_CALCMODE_OPENCL_CPU, MP_CALCMODE_CPU},
        {5e8, 5e8, MP_CALCMODE_CPU, MP_CALCMODE_OPENCL_GPU, MP_CALCMODE_OPENCL_GPU},
        {0, 0, MP_CALCMODE_OPENCL_GPU, MP_CALCMODE_NONE, MP_CALCMODE_OPENCL_GPU},
        {0, 0, MP_CALCMODE_OPENCL_CPU, 5, MP_CALCMODE_OPENCL_CPU},
        {0, 0, MP_CALCMODE_OPENCL_CPU, -1, MP_CALCMODE_OPENCL_CPU},
    };
    for (const Case& c : cases) {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 1.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 1.0);
        MP_UI_SetCalcMode(c.before);
        ASSERT_EQ(MP_GetCalcMode(), c.before);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, c.clCpu);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, c.clGpu);
        MP_UI_SetCalcMode(c.request);
        EXPECT_EQ(MP_GetCalcMode(), c.expected) << "cpu " << c.clCpu << " gpu " << c.clGpu << " request " << c.request;
    }
}

TEST_F(SettingsTest, MemLimitsAndMegapixels)
{
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    EXPECT_NEAR(MP_GetMaxMegapixels(MP_CALCMODE_CPU), 89.478485, 1e-6);
    // mode outside 0..3: ignored on set, 0 on get
    MP_UI_SetMaxMemAllocSize(4, 123.0);
    MP_UI_SetMaxMemAllocSize(-1, 123.0);
    EXPECT_EQ(MP_GetMaxMemAllocSize(4), 0.0);
    EXPECT_EQ(MP_GetMaxMemAllocSize(-1), 0.0);
    EXPECT_EQ(MP_GetMaxMegapixels(1000), 0.0);
    EXPECT_EQ(MP_GetMaxMemAllocSize(MP_CALCMODE_CPU), 1073741824.0);
}

TEST_F(SettingsTest, LimitImageSizeSequence)
{
    struct Step
    {
        int w, h, outW, outH, factor;
    };
    const Step steps[] = {
        {70000, 40000, 17500, 10000, 4},
        {30000, 30000, 15000, 15000, 2},
        {300, 200, 300, 200, 2},      // small preview keeps the factor
        {600, 400, 600, 400, 1},      // full-size image resets it
        {499, 499, 499, 499, 1},
        {32768, 10, 16384, 5, 2},
    };
    for (const Step& s : steps) {
        int ow = 0, oh = 0;
        MP_UI_LimitImageSize(s.w, s.h, &ow, &oh);
        EXPECT_EQ(ow, s.outW) << s.w << "x" << s.h;
        EXPECT_EQ(oh, s.outH) << s.w << "x" << s.h;
        EXPECT_EQ(MP_GetImageReductionFactor(), s.factor) << s.w << "x" << s.h;
    }
    MP_UI_LimitImageSize(70000, 40000, nullptr, nullptr);
    EXPECT_EQ(MP_GetImageReductionFactor(), 4);
}

// A side below 1 is no image: 0 x 0, and the reduction factor stays.
TEST_F(SettingsTest, LimitImageSizeRefusesNegativeSizes)
{
    MP_UI_LimitImageSize(70000, 40000, nullptr, nullptr);
    ASSERT_EQ(MP_GetImageReductionFactor(), 4);
    const int sizes[][2] = {{-1, 500}, {600, -1}, {0, 0}, {-40000, -70000}, {INT_MIN, INT_MIN}};
    for (const auto& s : sizes) {
        int ow = -5, oh = -5;
        MP_UI_LimitImageSize(s[0], s[1], &ow, &oh);
        EXPECT_EQ(ow, 0) << s[0] << "x" << s[1];
        EXPECT_EQ(oh, 0) << s[0] << "x" << s[1];
        EXPECT_EQ(MP_GetImageReductionFactor(), 4) << s[0] << "x" << s[1];
    }
    int ow = 0, oh = 0;
    MP_UI_LimitImageSize(INT_MAX, INT_MAX, &ow, &oh);
    EXPECT_LE(ow, 32767);
    EXPECT_LE(oh, 32767);
    EXPECT_GT(ow, 0);
}

TEST_F(SettingsTest, ProgressKeepsMaximum)
{
    MP_UI_SetProgress(0.5f);
    MP_UI_SetProgress(0.3f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.5f);
    MP_UI_SetProgress(1.7f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 1.0f);
    MP_UI_ResetProgress();
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.0f);
    MP_UI_SetProgress(std::numeric_limits<float>::quiet_NaN());
    MP_UI_SetProgress(-2.0f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.0f);
    MP_UI_SetProgress(0.3f);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.3f);

    // concurrent raisers: the largest value wins
    MP_UI_ResetProgress();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i <= 1000; ++i)
                MP_UI_SetProgress(static_cast<float>((i * 4 + t) % 997) / 1000.0f);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_FLOAT_EQ(MP_GetProgress(), 0.996f);
}

TEST_F(SettingsTest, SetterClamps)
{
    struct Case
    {
        const char* name;
        std::function<void(float)> set;
        std::function<float()> get;
        float in, expected;
    };
    auto i = [](void (*s)(int)) { return [s](float v) { s(static_cast<int>(v)); }; };
    auto gi = [](int (*g)()) { return [g] { return static_cast<float>(g()); }; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"preview megapixels low", MP_UI_SetPreviewMegapixels, MP_GetPreviewMegapixels, 0.05f, 0.1f},
        {"preview megapixels kept", MP_UI_SetPreviewMegapixels, MP_GetPreviewMegapixels, 12.5f, 12.5f},
        {"scaling factor high", MP_UI_SetPreviewScalingFactor, MP_GetPreviewScalingFactor, 1.5f, 1.0f},
        {"scaling factor low", MP_UI_SetPreviewScalingFactor, MP_GetPreviewScalingFactor, -2.0f, 0.0f},
        {"gamma low", MP_UI_SetGamma, MP_GetGamma, 0.0f, 0.01f},
        {"gamma high", MP_UI_SetGamma, MP_GetGamma, 12.0f, 9.99f},
        {"gamma nan", MP_UI_SetGamma, MP_GetGamma, nan, 0.01f},
        {"merge curve level high", MP_UI_SetMergeCurveLevel, MP_GetMergeCurveLevel, 40.0f, 31.0f},
        {"merge curve level low", MP_UI_SetMergeCurveLevel, MP_GetMergeCurveLevel, -1.0f, 0.0f},
        {"compression low", i(MP_UI_SetCompressionLevel), gi(MP_GetCompressionLevel), -1, 0},
        {"compression high", i(MP_UI_SetCompressionLevel), gi(MP_GetCompressionLevel), 9, 5},
        {"compression kept", i(MP_UI_SetCompressionLevel), gi(MP_GetCompressionLevel), 3, 3},
        {"video frame", i(MP_UI_SetVideoFrameNumber), gi(MP_GetVideoFrameNumber), -3, 0},
        {"tm3d level", i(MP_UI_SetTM3dLevel), gi(MP_GetTM3dLevel), -5, 0},
        {"tm3d level kept", i(MP_UI_SetTM3dLevel), gi(MP_GetTM3dLevel), 17, 17},
        {"mtb size 2", i(MP_UI_SetAlignMTBSize), gi(MP_GetAlignMTBSize), 2, 2},
        {"mtb size 3", i(MP_UI_SetAlignMTBSize), gi(MP_GetAlignMTBSize), 3, 4},
    };
    MP_UI_SetDebugOutput(0);
    for (const Case& c : cases) {
        c.set(c.in);
        EXPECT_FLOAT_EQ(c.get(), c.expected) << c.name;
    }
}

TEST_F(SettingsTest, PointOfInterestAndVideoPosition)
{
    MP_UI_SetPointOfInterest(1, -0.5f, 2.0f, 0.25f);
    int en = 0;
    float x = -1, y = -1, s = -1;
    MP_GetPointOfInterest(&en, &x, &y, &s);
    EXPECT_EQ(en, 1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(s, 0.25f);
    MP_GetPointOfInterest(nullptr, nullptr, &y, nullptr);
    EXPECT_EQ(y, 1.0f);

    MP_UI_SetVideoFrameNumber(45);
    EXPECT_FLOAT_EQ(MP_GetVideoPosition(), 1.5f);
}

TEST_F(SettingsTest, TMEdgeProtect)
{
    MP_UI_SetTMEdgeProtect(0.0f);
    EXPECT_FLOAT_EQ(MP_GetTMEdgeProtectExp(), 1.0f);
    EXPECT_FLOAT_EQ(MP_GetTMEdgeProtectMul(), 0.0f);
    MP_UI_SetTMEdgeProtect(1.0f);
    EXPECT_FLOAT_EQ(MP_GetTMEdgeProtectExp(), 0.3f);
    EXPECT_FLOAT_EQ(MP_GetTMEdgeProtectMul(), 1.0f);
}

TEST_F(SettingsTest, DerivedColours)
{
    MP_UI_SetOverlayColor(0x8F8F8F);
    const struct
    {
        int variant;
        unsigned channel;
    } overlay[] = {{0, 71}, {1, 143}, {2, 214}, {3, 255}, {9, 143}};
    for (const auto& o : overlay) {
        const unsigned c = MP_GetOverlayColor(o.variant);
        EXPECT_EQ(R(c), o.channel) << "variant " << o.variant;
        EXPECT_EQ(G(c), o.channel) << "variant " << o.variant;
        EXPECT_EQ(B(c), o.channel) << "variant " << o.variant;
    }
    // per-channel rules on a mixed colour: 171 -> 255 (x1.5), 85 -> 255 (x3)
    MP_UI_SetOverlayColor(0xAB5556);
    EXPECT_EQ(MP_GetOverlayColor(2), (255u << 16) | (127u << 8) | 129u);
    EXPECT_EQ(MP_GetOverlayColor(3), (255u << 16) | (255u << 8) | 255u);
    MP_UI_SetOverlayColor(0x550A00);
    EXPECT_EQ(MP_GetOverlayColor(3), (255u << 16) | (30u << 8) | 0u);

    MP_UI_SetBackgroundColor(0x2E2E2E);
    const unsigned accent = MP_GetBlendedAccentColor();
    EXPECT_EQ(R(accent), 192u);
    EXPECT_EQ(G(accent), 106u);
    EXPECT_EQ(B(accent), 41u);

    // (46 + 60) * 50 / 100 = 53
    EXPECT_EQ(MP_GetBackgroundShade(100), 0x353535u);
    EXPECT_EQ(MP_GetBackgroundShade(-20), 0u);
    EXPECT_EQ(MP_GetBackgroundShade(200), 0x6A6A6Au);
    EXPECT_EQ(MP_GetBackgroundShade(5000), 0xFFFFFFu);   // 1000 %: 530 clamped
}

TEST_F(SettingsTest, SideParametersStored)
{
    MP_UI_SetSPEffectParameters(1, 2, 3, 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f);
    int ints[3] = {};
    float floats[6] = {};
    MP_GetSPEffectParameters(ints, floats);
    EXPECT_EQ(ints[2], 3);
    EXPECT_EQ(floats[0], 0.5f);
    EXPECT_EQ(floats[5], 5.5f);
    MP_GetSPEffectParameters(nullptr, floats);

    ::testing::internal::CaptureStdout();
    MP_UI_SetDeGhostLocalMethod(2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "DeGhostLocalMethod: 2\n");
    MP_UI_SetDebugOutput(0);
    ::testing::internal::CaptureStdout();
    MP_UI_SetDeGhostLocalMethod(3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(MP_GetDeGhostLocalMethod(), 3);
}
