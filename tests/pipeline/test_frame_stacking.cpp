// The window-free arithmetic of frame stacking: frame list, master name,
// memory planning, sharpness statistics and limits, and the brightness
// corrections of light frames.

#include "pipeline/frame_stacking.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace FrameStacking;

// Text, log and dat files are dropped while the order of the rest is kept. The list never becomes
// empty: if nothing but such files was chosen, the first one stays. The extension test is
// case-sensitive, and backslashes come back as forward slashes.
TEST(FrameStackingList, CleaningKeepsImagesAndOneEntry)
{
    struct SCase
    {
        const char* name;
        QStringList chosen;
        QStringList kept;
    };
    const SCase cases[] = {
        { "text beside an image", { "/d/notes.txt", "/d/a.tif" }, { "/d/a.tif" } },
        { "log and dat dropped", { "/d/a.tif", "/d/x.log", "/d/y.dat", "/d/b.tif" }, { "/d/a.tif", "/d/b.tif" } },
        { "a single text file stays", { "/d/only.txt" }, { "/d/only.txt" } },
        { "two text files leave one", { "/d/a.txt", "/d/b.txt" }, { "/d/a.txt" } },
        { "upper case is an image", { "/d/A.TXT", "/d/b.tif" }, { "/d/A.TXT", "/d/b.tif" } },
        { "backslashes", { "C:\\shots\\m42_001.cr2", "C:\\shots\\list.txt" }, { "C:/shots/m42_001.cr2" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanFrameList(c.chosen), c.kept);
    }
}

// The name is the file name without its last extension, followed by the number of further frames,
// count - 1. Only the last dot cuts, so dark.1.tiff keeps "dark.1", and the dot is searched for
// after the last separator.
TEST(FrameStackingList, MasterNameFromTheFirstStackedFrame)
{
    struct SCase
    {
        QString reference;
        int count;
        QString name;
    };
    const SCase cases[] = {
        { "/home/u/astro/m42_001.cr2", 20, "m42_001_plus_19" },
        { "/d/x.tif", 3, "x_plus_2" },
        { "C:\\shots\\dark.1.tiff", 1, "dark.1_plus_0" },
        { "/d/frame", 2, "frame_plus_1" },
        { "/d.v2/frame", 2, "frame_plus_1" },   // a dot of the folder is no extension
        { "/d/", 2, "_plus_1" },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(MasterBaseName(c.reference, c.count), c.name) << c.reference.toStdString();
}

TEST(FrameStackingPreview, ExposureTowardsThePreview)
{
    // The distance between the two values is raised to 0.175 and moves the exposure away from the
    // neutral 0.5 by up to one half. For 0.1 that is 0.5 * 0.668 = 0.334, upwards if the first
    // value is larger and downwards if it is smaller.
    EXPECT_NEAR(PreviewCorrectionExposure(0.6f, 0.5f), 0.5f + 0.5f * std::pow(0.1f, 0.175f), 1e-6f);
    EXPECT_NEAR(PreviewCorrectionExposure(0.6f, 0.5f), 0.834f, 0.001f);
    EXPECT_NEAR(PreviewCorrectionExposure(0.4f, 0.5f), 0.166f, 0.001f);
    EXPECT_EQ(PreviewCorrectionExposure(0.3f, 0.3f), 0.5f);
    EXPECT_EQ(PreviewCorrectionExposure(1.0f, 0.0f), 1.0f);
    // The formula would give 0.5 - 0.5 = 0 here; the result is held at 0.01 instead.
    EXPECT_EQ(PreviewCorrectionExposure(0.0f, 1.0f), 0.01f);
}

TEST(FrameStackingMemory, ThreadsReducedToTheFramesThatFit)
{
    // 1000 x 1000 frames: 6 MB each, 12 MB a pair
    SMemoryPlan plan = PlanMemory(1000, 1000, 20, 8, 40.0);
    // Three 16-bit values per pixel make 6 bytes, and a megabyte is counted as 10^6 bytes.
    EXPECT_DOUBLE_EQ(plan.dImageMB, 6.0);
    // The need is stated for the 8 requested threads, before any reduction.
    EXPECT_DOUBLE_EQ(plan.dNeededRamMB, 8 * 12.0);
    EXPECT_DOUBLE_EQ(plan.dNeededDiskMB, 120.0);
    // 40 MB / 12 MB = 3.33, and only whole pairs count.
    EXPECT_EQ(plan.iFits, 3);
    EXPECT_EQ(plan.iThreads, 3);
    EXPECT_TRUE(plan.bReduced);

    plan = PlanMemory(1000, 1000, 2, 8, 4000.0);
    // Two frames can occupy no more than two threads, so the need is 2 pairs and not 8. The thread
    // count itself is left at 8 because memory suffices.
    EXPECT_DOUBLE_EQ(plan.dNeededRamMB, 2 * 12.0);
    EXPECT_EQ(plan.iThreads, 8);
    EXPECT_FALSE(plan.bReduced);

    // not even one pair: one thread, never none
    plan = PlanMemory(1000, 1000, 5, 8, 5.0);
    EXPECT_EQ(plan.iFits, 0);
    EXPECT_EQ(plan.iThreads, 1);

    // a header of no pixels divides by nothing
    plan = PlanMemory(0, 0, 5, 8, 5.0);
    EXPECT_EQ(plan.iThreads, 8);
    EXPECT_FALSE(plan.bReduced);
}

TEST(FrameStackingSharpness, TenFramesFromOneToATenth)
{
    // Values are stored in falling order, so index 9 holds the least sharp frame, 0.1.
    std::vector<float> x;
    for (int i = 10; i >= 1; --i)
        x.push_back(float(i) / 10.0f);
    const SSharpnessStats s = CalcSharpnessStats(x);
    EXPECT_NEAR(s.fMean, 0.55f, 1e-6f);
    // This is the population deviation: the mean square 0.385 less 0.55 squared is 0.0825, whose
    // root is 0.2872. The sigma limit lies two deviations under the mean, 0.55 - 0.5745 = -0.0245,
    // and can therefore be negative.
    EXPECT_NEAR(s.fDeviation, 0.2872f, 1e-4f);
    EXPECT_NEAR(s.fSigmaLimit, -0.0245f, 1e-4f);
    EXPECT_FLOAT_EQ(s.fMinimum, 0.1f);
    EXPECT_FLOAT_EQ(s.fMaximum, 1.0f);
    EXPECT_FLOAT_EQ(s.fLimit50, s.fMean);
    EXPECT_EQ(s.iIterations50, 1);
    // The search starts at the mean and changes the limit by a factor of 1.001 per step. After 493
    // rises, 0.55 has become 0.9003, just past the frame at 0.9.
    EXPECT_NEAR(s.fLimit10, 0.9003f, 1e-4f);
    EXPECT_EQ(s.iIterations10, 494);
    // Going down, 1012 divisions by 1.001 take 0.55 to 0.20002.
    EXPECT_NEAR(s.fLimit90, 0.20002f, 1e-5f);
    EXPECT_EQ(s.iIterations90, 1013);
    // The counts are in the order sigma, 90 %, 50 %, 10 %. The frame at 0.2 lies just under
    // 0.20002, so eight remain at the second limit.
    EXPECT_EQ(s.aCounts[0], 10);
    EXPECT_EQ(s.aCounts[1], 8);
    EXPECT_EQ(s.aCounts[2], 5);
    EXPECT_EQ(s.aCounts[3], 1);
    EXPECT_FLOAT_EQ(ChosenLimit(s, 1), s.fLimit90);
    EXPECT_FLOAT_EQ(ChosenLimit(s, 2), s.fLimit50);
    EXPECT_FLOAT_EQ(ChosenLimit(s, 3), s.fLimit10);
    EXPECT_FLOAT_EQ(ChosenLimit(s, 4), s.fSigmaLimit);
    // 50 %: the five below 0.55 go, highest index first
    EXPECT_EQ(FramesBelowLimit(x, s.fLimit50), (std::vector<int>{ 9, 8, 7, 6, 5 }));
}

TEST(FrameStackingSharpness, EqualFramesStayAboveEveryLimit)
{
    // No limit can split six equal values, so the 90 % and 10 % searches run to 2000 steps and end
    // about 0.1 % under the common value. All six frames then still count at every limit.
    const std::vector<float> x(6, 1.0f);
    const SSharpnessStats s = CalcSharpnessStats(x);
    EXPECT_FLOAT_EQ(s.fDeviation, 0.0f);
    EXPECT_FLOAT_EQ(s.fSigmaLimit, 1.0f);
    for (float limit : { s.fLimit90, s.fLimit50, s.fLimit10 })
        EXPECT_NEAR(limit, 0.99905f, 2e-5f);
    EXPECT_EQ(s.iIterations90, 2000);
    EXPECT_EQ(s.iIterations10, 2000);
    for (int count : s.aCounts)
        EXPECT_EQ(count, 6);
}

TEST(FrameStackingSharpness, OneFrameIsNeverRemoved)
{
    // Stacking needs at least one frame, so a lone frame stays however low it is. Indexes are
    // returned highest first, which lets entries be erased one by one without shifting those still
    // to go.
    EXPECT_TRUE(FramesBelowLimit({ 0.2f }, 0.9f).empty());
    // all below: the first stays
    EXPECT_EQ(FramesBelowLimit({ 0.1f, 0.2f, 0.3f }, 0.9f), (std::vector<int>{ 2, 1 }));
    EXPECT_TRUE(FramesBelowLimit({ 0.1f, 0.2f }, -1e30f).empty());
}

TEST(FrameStackingSharpness, NormalisedByBrightnessAndTheSharpest)
{
    // Each value is divided by its brightness plus 0.00001, which keeps a black frame from
    // dividing by zero, and then by the largest quotient. The sharpest frame thus ends at exactly
    // 1.
    std::vector<float> sharp{ 2.0f, 1.0f, 0.0f };
    NormaliseSharpness(sharp, { 0.5f, 0.125f, 0.3f });
    // 2 / 0.5 = 4, 1 / 0.125 = 8: the second is the sharpest
    EXPECT_NEAR(sharp[0], (2.0f / 0.50001f) / (1.0f / 0.12501f), 1e-6f);
    EXPECT_FLOAT_EQ(sharp[1], 1.0f);
    EXPECT_FLOAT_EQ(sharp[2], 0.0f);
    // With no sharpness at all the largest quotient is 0; the values must stay 0 and not turn into
    // NaN.
    std::vector<float> none{ 0.0f, 0.0f };
    NormaliseSharpness(none, { 0.5f, 0.5f });
    EXPECT_EQ(none, (std::vector<float>{ 0.0f, 0.0f }));
}

TEST(FrameStackingSharpness, ReportMarksTheFramesAtEachLimit)
{
    const std::vector<float> x{ 1.0f, 0.5f, 0.1f };
    const SSharpnessStats s = CalcSharpnessStats(x);
    const QStringList lines = SharpnessReport(s, x, { "/d/a.tif", "/d/b.tif", "/d/c.tif" });
    ASSERT_EQ(lines.size(), 10 + 3 + 3 + 1);
    EXPECT_EQ(lines[0], QString(141, QLatin1Char('-')));
    EXPECT_EQ(lines[2], QStringLiteral("Sharpness Average  : %1").arg(double(s.fMean), 9, 'f', 7));
    EXPECT_EQ(lines[11], QStringLiteral("     | Sharpness | Sigma |  90%  |  50%  |  10%  | Filename"));
    // The 10 % mark is derived from the computed limit, which may end on either side of the
    // sharpest frame's 1.0.
    EXPECT_EQ(lines[13], QStringLiteral("   1 | 1.0000000 |   +   |   +   |   +   |") +
                             (x[0] >= s.fLimit10 ? QStringLiteral("   +  ") : QStringLiteral("      ")) +
                             QStringLiteral(" | /d/a.tif"));
    // below the 50 % limit, above sigma
    EXPECT_TRUE(lines[15].startsWith(QStringLiteral("   3 | 0.1000000 |   +   |"))) << lines[15].toStdString();
    // Position 33 is the bar that closes the 90 % column, so these seven characters are that bar
    // and the start of an unmarked 50 % column.
    EXPECT_EQ(lines[15].mid(33, 7), QStringLiteral("|      "));
    EXPECT_EQ(lines.last(), lines[0]);
}

// A uniform grey image of the level.
std::vector<unsigned short> Grey(int w, int h, unsigned short level)
{
    return std::vector<unsigned short>(size_t(w) * size_t(h) * 3, level);
}

TEST(FrameStackingBrightness, ReExposeFollowsTheOperatorsCurve)
{
    // The weights are engine-wide state that other tests may change, so each brightness test sets
    // them itself and does not depend on the order of tests.
    MP_UI_SetLuminanceWeights(1.0f, 1.0f, 1.0f);
    std::vector<unsigned short> image = Grey(8, 8, 16384);
    ASSERT_EQ(ReExpose(8, 8, image.data(), image.data(), 0.5f, 0.75f), 0);
    // The exponent is 0.75^1.3 = 0.688. An exponent below 1 brightens: the level 16384, a quarter
    // of the range, rises to about 25250.
    const float g = std::pow((1.5f - 0.75f) / (1.5f - 0.5f), 1.3f);
    EXPECT_NEAR(image[0], 65535.0f * std::pow(16384.0f / 65535.0f, g), 2.0f);
    EXPECT_GT(image[0], 16384);
}

TEST(FrameStackingBrightness, MatchingBisectsTowardsTheReference)
{
    MP_UI_SetLuminanceWeights(1.0f, 1.0f, 1.0f);
    struct SCase
    {
        const char* name;
        unsigned short level;
        float reference;
        float firstExposure;   // only its side of 0.5 counts
    };
    // 39321 is 0.6 of the full range and must come down to 0.5; 9830 is 0.15 and must go up to
    // 0.4.
    const SCase cases[] = {
        { "brighter", 39321, 0.5f, 0.25f },
        { "darker", 9830, 0.4f, 0.75f },
    };
    const int w = 160, h = 120;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned short> frame = Grey(w, h, c.level);
        std::vector<unsigned short> match(MatchBufferValues(w, h));
        // The caller provides the work buffer and sizes it with MatchBufferValues; a 160 x 120
        // frame needs 3840 values, far fewer than the frame itself.
        ASSERT_EQ(match.size(), size_t(40 * 32 * 3));
        SBrightnessMatch result;
        QString log;
        ASSERT_TRUE(MatchBrightness(frame.data(), w, h, c.reference, match.data(), &result, &log));
        EXPECT_LE(result.iIterations, 10);
        // The first step tries exposure 0.5, which changes nothing, so a frame away from its
        // reference needs at least two.
        EXPECT_GE(result.iIterations, 2);
        EXPECT_NEAR(result.fMean, c.reference, 0.001f);
        // The full frame is measured as well, since the correction has to reach it and not just
        // the work buffer.
        EXPECT_NEAR(MP_MT_CalcMeanLuminance(float(w), float(h), frame.data()), c.reference, 0.002f);
        EXPECT_EQ(log.count(QStringLiteral(" ")) >= 2 * result.iIterations, true);
        EXPECT_TRUE(log.endsWith(QStringLiteral("(changed)")));
        // brighter frames end below 0.5, darker above
        EXPECT_EQ(result.fExposure < 0.5f, c.firstExposure < 0.5f);
    }
    std::vector<unsigned short> frame = Grey(4, 4, 100);
    // Without a work buffer the call reports failure and must leave the frame alone.
    EXPECT_FALSE(MatchBrightness(frame.data(), 4, 4, 0.5f, nullptr, nullptr, nullptr));
    EXPECT_EQ(frame, Grey(4, 4, 100));
}

TEST(FrameStackingBrightness, TenStepsAtMost)
{
    MP_UI_SetLuminanceWeights(1.0f, 1.0f, 1.0f);
    // black cannot be brightened by the curve: every step misses
    std::vector<unsigned short> frame = Grey(64, 64, 0);
    // Zero raised to a positive power is still zero, so the mean never moves towards 0.5 and the
    // search can end only by its step limit.
    std::vector<unsigned short> match(MatchBufferValues(64, 64));
    SBrightnessMatch result;
    ASSERT_TRUE(MatchBrightness(frame.data(), 64, 64, 0.5f, match.data(), &result, nullptr));
    // The tenth miss still moves the exposure, so ten rises add up to 0.5 - 0.5^11 and the result
    // is about 0.99951.
    EXPECT_EQ(result.iIterations, 10);
    // E rose by 0.25 + 0.125 + ... (ten halvings)
    EXPECT_NEAR(result.fExposure, 0.5f + 0.5f * (1.0f - std::pow(0.5f, 10.0f)), 1e-6f);
}

TEST(FrameStackingBrightness, AFrameAtTheReferenceStopsAtOnce)
{
    MP_UI_SetLuminanceWeights(1.0f, 1.0f, 1.0f);
    // exposure 0.5 leaves the frame as it is, so its own mean is met by the first step
    std::vector<unsigned short> frame = Grey(64, 64, 30000);
    const std::vector<unsigned short> before = frame;
    // The reference is measured by the engine's own function rather than computed as 30000 /
    // 65535, so both sides share the same rounding.
    const float reference = MP_MT_CalcMeanLuminance(64.0f, 64.0f, frame.data());
    std::vector<unsigned short> match(MatchBufferValues(64, 64));
    SBrightnessMatch result;
    ASSERT_TRUE(MatchBrightness(frame.data(), 64, 64, reference, match.data(), &result, nullptr));
    EXPECT_EQ(result.iIterations, 1);
    EXPECT_EQ(result.fExposure, 0.5f);
    // At exposure 0.5 the curve's exponent is 1, yet the trip through floating point may shift a
    // value by one code.
    for (size_t i = 0; i < frame.size(); ++i)
        ASSERT_NEAR(frame[i], before[i], 1) << i;
}

} // namespace
