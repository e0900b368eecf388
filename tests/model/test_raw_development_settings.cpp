/*
 * Checks the process-wide record of RAW development settings: its defaults, the clamping in its
 * accessors, and its copies under concurrent publishing. A listener registered during static
 * initialisation publishes the neutral record before each test of the program, so no test inherits
 * the record of the one before. The first test resets that shared record and reads it back. The
 * clamping test works on local records and publishes nothing, while the last one publishes from
 * its own thread as three others read.
 */
#include "raw_settings_scope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Every model test starts from the neutral settings, whatever the test
// before it published.
class CNeutralRawSettingsListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { RawDevelopmentSettings::Publish(NeutralRawSettings()); }
};

// Initialised before main, so the listener is in place when the first test starts. GoogleTest owns
// an appended listener and deletes it, hence no delete here.
const bool g_bListenerInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CNeutralRawSettingsListener);
    return true;
}();

TEST(RawDevelopmentSettings, ResetGivesTheWindowDefaults)
{
    EXPECT_TRUE(g_bListenerInstalled);
    CRawSettingsScope scope;
    // Needed because the listener has just published the neutral record, which would otherwise be
    // what is checked.
    RawDevelopmentSettings::Reset();
    const SRawDevelopmentSettings s = RawDevelopmentSettings::Current();
    EXPECT_TRUE(s.isRAWNormalize());
    EXPECT_TRUE(s.isRAWjpgprvlum());
    EXPECT_FALSE(s.isRAWOptimize());
    EXPECT_TRUE(s.isOrientation());
    EXPECT_EQ(s.getScale(), 100.0);
    EXPECT_EQ(s.getScaleMethod(), 4);
    EXPECT_FALSE(s.isColorspace());
    EXPECT_EQ(s.getColorspace(), 1);
    EXPECT_FALSE(s.isWhiteBalance());
    EXPECT_TRUE(s.isAutoWhiteBalance());
    EXPECT_FALSE(s.isDenoise());
    EXPECT_EQ(s.getDenoiseQuality(), 1);
    // A position p of 1..100 is held as (p - 1) / 99, so 25 gives 24/99.
    EXPECT_FLOAT_EQ(s.getDenoiseSlider(), 24.0f / 99.0f);   // 25 of 1..100
    EXPECT_TRUE(s.isDenoiseDark());
    EXPECT_FALSE(s.isDenoiseHotPixel());
    EXPECT_TRUE(s.isOptimize());
    EXPECT_TRUE(s.isOptimizeExposure());
    EXPECT_FALSE(s.isOptimizeDarkGrey());
    EXPECT_FALSE(s.isOptimizeLights());
    EXPECT_TRUE(s.isAlignment());
    EXPECT_EQ(s.getAlignQuality(), 2);
    EXPECT_TRUE(s.isAlignmentDisplacement());
    EXPECT_FALSE(s.isAlignmentRotate());
    EXPECT_TRUE(s.isAlignmentZoom());
    EXPECT_FALSE(s.isAlignmentDetail());
    EXPECT_FALSE(s.isAlignmentMicroDetails());
    EXPECT_TRUE(s.isAlignmentAlignGenetic());
    EXPECT_TRUE(s.isAlignmentAutoCrop());
    EXPECT_EQ(s.getAlignmentReduceArtifacts(), 6);
    EXPECT_TRUE(s.isAlignmentWanted());
    EXPECT_FALSE(s.isDeGhost());
    EXPECT_TRUE(s.isDeGhostLocal());
    EXPECT_EQ(s.getDeGhostLocalMethod(), 2);
    EXPECT_FLOAT_EQ(s.getDeGhostBlendSlider(), 0.5f);
    EXPECT_FLOAT_EQ(s.getDeGhostSlider(), 49.0f / 99.0f);
    EXPECT_FLOAT_EQ(s.getDeGhostGradientMinimumSlider(), 0.0f);
    EXPECT_FALSE(s.isShowAgain());
    EXPECT_FALSE(s.isContinueConfirmed());
    EXPECT_EQ(s.getImageType(), 0);
}

// Whatever a record holds, the readers get values inside their lists and ranges.
TEST(RawDevelopmentSettings, AccessorsClampWhatTheRecordHolds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct
    {
        int index;
        int scaleMethod, colorspace, artifacts, local;
    } indices[] = {{-1, 0, 0, 0, 0}, {-1000, 0, 0, 0, 0}, {6, 5, 6, 6, 3}, {24, 5, 23, 6, 3}, {99, 5, 23, 6, 3}};
    for (const auto& c : indices) {
        SRawDevelopmentSettings s;
        // One index goes into all four fields, so each accessor must apply its own upper bound: 6
        // stays 6 as a colour space but becomes 5 as a scale method and 3 as a local method.
        s.iScaleMethod = s.iColorspace = s.iAlignmentReduceArtifacts = s.iDeGhostLocalMethod = c.index;
        EXPECT_EQ(s.getScaleMethod(), c.scaleMethod) << c.index;
        EXPECT_EQ(s.getColorspace(), c.colorspace) << c.index;
        EXPECT_EQ(s.getAlignmentReduceArtifacts(), c.artifacts) << c.index;
        EXPECT_EQ(s.getDeGhostLocalMethod(), c.local) << c.index;
    }
    struct
    {
        float in, out;
    } sliders[] = {{nan, 0.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f},
                   {std::numeric_limits<float>::infinity(), 1.0f}};
    // NaN compares false with every bound, so it needs a defined result of its own: 0 here.
    for (const auto& c : sliders) {
        SRawDevelopmentSettings s;
        s.fDenoiseSlider = s.fAlignmentAccuracy = s.fAlignmentSearchRadius = s.fDeGhostBlend = c.in;
        s.fDeGhostSlider = s.fDeGhostGradient = s.fDeGhostGradientMinimum = c.in;
        for (float v : {s.getDenoiseSlider(), s.getAlignmentAccuracySlider(), s.getAlignmentSearchRadiusSlider(),
                        s.getDeGhostBlendSlider(), s.getDeGhostSlider(), s.getDeGhostGradientSlider(),
                        s.getDeGhostGradientMinimumSlider()})
            EXPECT_EQ(v, c.out) << c.in;
    }
    struct
    {
        float in, out;
    } temperatures[] = {{-1.0f, -1.0f}, {-0.2f, -1.0f}, {nan, -1.0f}, {0.0f, 1000.0f}, {5700.0f, 5700.0f},
                        {20000.0f, 16500.0f}};
    // Any negative value or NaN reads as -1, which means automatic; 0 is a set temperature and is
    // raised to 1000.
    for (const auto& c : temperatures) {
        SRawDevelopmentSettings s;
        s.fWhiteBalanceTemperature = c.in;
        EXPECT_EQ(s.getWhiteBalanceTemperature(), c.out) << c.in;
        EXPECT_EQ(s.isAutoWhiteBalance(), c.out < 0.0f) << c.in;
    }
    SRawDevelopmentSettings s;
    // Unlike the sliders, a NaN scale falls back to the default 100, not to the lower bound 10.
    s.dScale = std::nan("");
    EXPECT_EQ(s.getScale(), 100.0);
    s.dScale = 5.0;
    EXPECT_EQ(s.getScale(), 10.0);
    s.dScale = 1e9;
    EXPECT_EQ(s.getScale(), 900.0);
    s.iAlignQuality = 7;
    s.iDenoiseQuality = -3;
    s.iImageType = 12;
    EXPECT_EQ(s.getAlignQuality(), 4);
    EXPECT_EQ(s.getDenoiseQuality(), 0);
    EXPECT_EQ(s.getImageType(), 9);
}

// Loading threads read while the GUI thread publishes: every copy they take
// is one published record, never a mixture.
TEST(RawDevelopmentSettings, LoaderThreadsReadWholeRecordsWhilePublished)
{
    CRawSettingsScope scope;
    SRawDevelopmentSettings s;
    // The three fields change together, off with 50 or on with 200, so a record mixed from two
    // publishes shows itself.
    s.bOrientation = s.bRAWjpgprvlum = false;
    s.dScale = 50.0;
    // Published before the readers start, since the listener's record need not follow this pairing
    // and would count as mixed.
    RawDevelopmentSettings::Publish(s);
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0}, reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!stop.load()) {
                // This local copy hides the writer's s, which the lambda captures by reference and
                // must not read while the loop below changes it.
                const SRawDevelopmentSettings s = RawDevelopmentSettings::Current();
                const bool on = s.isOrientation();
                // Both scales lie inside 10..900, so the accessor returns them unclamped and the
                // exact comparison holds.
                if (s.isRAWjpgprvlum() != on || s.getScale() != (on ? 200.0 : 50.0))
                    ++mixed;
                ++reads;
            }
        });
    // Runs until both 20000 publishes and 1000 reads are done, as the publishes alone could finish
    // before a reader is scheduled.
    for (int i = 0; i < 20000 || reads.load() < 1000; ++i) {
        const bool on = (i & 1) != 0;
        s.bOrientation = s.bRAWjpgprvlum = on;
        s.dScale = on ? 200.0 : 50.0;
        RawDevelopmentSettings::Publish(s);
    }
    // Must precede the joins, or the readers would never leave their loops.
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(mixed.load(), 0);
}

} // namespace
