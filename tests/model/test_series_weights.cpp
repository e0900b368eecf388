/*
 * Checks the global weights that presets give the exposures of a series, the manual weight maps
 * that de-ghosting paints, and the search for borders without detail. Flat grey images serve the
 * presets whose results follow from luminance or position, while stripes serve those that compare
 * structure, so expected values can be worked out by hand. Build fills the fixture's series, a
 * call on the series changes the exposures, and the tests read the results back from them. The
 * border test makes its own series.
 */
#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "raw_settings_scope.h"

#include "support/progress_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kSeriesWeightsW = 64, kSeriesWeightsH = 48;

// Writes the same value to all three channels, so the images are grey. base is handed through to
// the pattern; Flat uses it and the striped patterns ignore it.
void SeriesWeightsFill(uint16_t* rgb, int w, int h, uint16_t (*pixel)(int x, int y, uint16_t base), uint16_t base)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(size_t(y) * w + x) * 3 + c] = pixel(x, y, base);
}

uint16_t Flat(int, int, uint16_t base) { return base; }
// Columns x % 5 < 2 dark, the rest bright.
uint16_t SeriesWeightsStripes(int x, int, uint16_t) { return x % 5 < 2 ? 8000 : 40000; }
// Stripes with the classes of the block 16..31 x 16..31 swapped.
uint16_t MovedBlock(int x, int y, uint16_t)
{
    const uint16_t v = SeriesWeightsStripes(x, y, 0);
    // Swapping the two levels makes every pixel of the block disagree with the plain stripes:
    // column 20 is dark outside the block and bright inside. The stripes around it still match.
    if (x >= 16 && x < 32 && y >= 16 && y < 32)
        return v == 8000 ? 40000 : 8000;
    return v;
}
// Horizontal stripes: nothing in common with the vertical ones.
uint16_t Rows(int, int y, uint16_t) { return y % 5 < 2 ? 8000 : 40000; }

class SeriesWeights : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        // The three weights add up to 1, so the luminance of a grey pixel is its channel value.
        MP_UI_SetLuminanceWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
        ExposureServices::SetPreviewMode(false);
    }
    void TearDown() override { ExposureServices::SetPreviewMode(true); }

    // Exposures whose full and preview images are flat grey at the given
    // luminances; the master at masterAt (none when negative).
    void Build(const std::vector<float>& lums, int masterAt)
    {
        for (size_t i = 0; i < lums.size(); ++i) {
            // Preview and full image have the same size here, so one index addresses the same spot
            // in both weight maps.
            auto e = TestExposures::Allocated(kSeriesWeightsW, kSeriesWeightsH, kSeriesWeightsW, kSeriesWeightsH);
            ASSERT_TRUE(e);
            // Rounds to the nearest 16-bit level: 0.5 * 65535 = 32767.5 becomes 32768.
            const uint16_t v = uint16_t(std::lround(lums[i] * 65535.0f));
            SeriesWeightsFill(e->m_pImage, kSeriesWeightsW, kSeriesWeightsH, Flat, v);
            SeriesWeightsFill(e->m_pPreview, kSeriesWeightsW, kSeriesWeightsH, Flat, v);
            e->m_bMaster = int(i) == masterAt;
            // A start value that no computed weight in the preset table equals, so a preset that
            // must change nothing can be told from one that writes.
            e->m_fGlobalWeight = 0.3f;
            m_Series.AppendExposure(e.release());
        }
        if (masterAt >= 0)
            m_Series.m_pMaster = m_Series.m_vExposures[masterAt];
    }
    std::vector<float> Weights() const
    {
        std::vector<float> w;
        for (const CExposure* e : m_Series.m_vExposures)
            w.push_back(e->m_fGlobalWeight);
        return w;
    }

    CExposureSeries m_Series;
};

// One row of the preset table. lums and expected run in the order of the exposures, and master is
// an index or -1 for none.
struct SPresetCase
{
    const char* name;
    int preset;
    std::vector<float> lums;
    int master;
    std::vector<float> expected;
};

TEST_F(SeriesWeights, PresetsSetEveryGlobalWeightByTheirFormula)
{
    const std::vector<float> mixed = {0.2f, 0.4f, 0.9f};
    // Luminance takes 1 - sqrt(distance from the master's luminance): 0.9 against 0.4 gives 1 -
    // sqrt(0.5) = 0.293. Master dominant uses the distance in positions over the count: two places
    // of four give 1 - 0.5^0.75 = 0.405. Midtone takes sqrt(1 - 2 * distance from 0.5), so 0.9
    // gives sqrt(0.2). Bright dominant scales between darkest and brightest but starts at 0.001,
    // whose fourth root is 0.1778; equal luminances, which leave no range to divide by, get that
    // value too.
    const SPresetCase cases[] = {
        {"custom leaves the weights", 0, mixed, 1, {0.3f, 0.3f, 0.3f}},
        {"an unknown index leaves the weights", 9, mixed, 1, {0.3f, 0.3f, 0.3f}},
        {"equal", 1, mixed, 1, {1.0f, 1.0f, 1.0f}},
        {"luminance", 2, mixed, 1, {1.0f - std::sqrt(0.2f), 1.0f, 1.0f - std::sqrt(0.5f)}},
        {"master dominant", 5, {0.5f, 0.5f, 0.5f, 0.5f}, 1,
         {1.0f - std::pow(0.25f, 0.75f), 1.0f, 1.0f - std::pow(0.25f, 0.75f), 1.0f - std::pow(0.5f, 0.75f)}},
        {"master dominant without a master centres on N / 2", 5, {0.5f, 0.5f, 0.5f, 0.5f}, -1,
         {1.0f - std::pow(0.5f, 0.75f), 1.0f - std::pow(0.25f, 0.75f), 1.0f, 1.0f - std::pow(0.25f, 0.75f)}},
        {"dark dominant", 6, mixed, 1, {1.0f, 1.0f - 0.2f / 0.8f, 1.0f - 0.7f / 0.8f}},
        {"midtone dominant", 7, mixed, 1, {std::sqrt(0.4f), std::sqrt(0.8f), std::sqrt(0.2f)}},
        {"bright dominant", 8, mixed, 1,
         {std::pow(0.001f, 0.25f), std::pow(0.2f / 0.7f * 0.999f + 0.001f, 0.25f), 1.0f}},
        {"bright dominant, all equally bright", 8, {0.5f, 0.5f, 0.5f}, 1, {0.1778f, 0.1778f, 0.1778f}},
        {"dark dominant, all equally bright", 6, {0.5f, 0.5f, 0.5f}, 1, {1.0f, 1.0f, 1.0f}},
    };
    for (const SPresetCase& c : cases) {
        // Empties the series before the next case. The pointers must leave the list and m_pMaster
        // must be null, or the series would still refer to deleted exposures.
        for (CExposure* e : m_Series.m_vExposures)
            delete e;
        m_Series.m_vExposures.clear();
        m_Series.m_pMaster = nullptr;
        Build(c.lums, c.master);
        m_Series.CalcGlobalHDRWeights(c.preset);
        const std::vector<float> got = Weights();
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 2e-3f) << c.name << " at " << i;
    }
}

TEST_F(SeriesWeights, CongruencePresetsCompareWithTheMasterAndGiveReferencesOne)
{
    Build({0.5f, 0.5f, 0.5f, 0.5f}, 1);
    auto& list = m_Series.m_vExposures;
    // Only the previews get stripes. The full images stay flat and equal, so the differences
    // expected below have to come from the previews.
    SeriesWeightsFill(list[0]->m_pPreview, kSeriesWeightsW, kSeriesWeightsH, SeriesWeightsStripes, 0);   // like the master
    SeriesWeightsFill(list[1]->m_pPreview, kSeriesWeightsW, kSeriesWeightsH, SeriesWeightsStripes, 0);   // master
    SeriesWeightsFill(list[2]->m_pPreview, kSeriesWeightsW, kSeriesWeightsH, Rows, 0);      // unlike the master
    SeriesWeightsFill(list[3]->m_pPreview, kSeriesWeightsW, kSeriesWeightsH, Rows, 0);
    // This exposure shows the same rows as the one before it, so its weight of 1 below can only
    // come from the flag.
    list[3]->m_bSynthetic = true;
    MP_UI_SetAlignMTBSize(6);

    m_Series.CalcGlobalHDRWeights(3);
    EXPECT_FLOAT_EQ(list[0]->m_fGlobalWeight, 1.0f);
    EXPECT_FLOAT_EQ(list[1]->m_fGlobalWeight, 1.0f);
    // Columns and rows are each dark in two of five lines, so they agree on about 0.4 * 0.4 + 0.6
    // * 0.6 = 0.52 of the pixels, well below this bound.
    EXPECT_LT(list[2]->m_fGlobalWeight, 0.8f);
    EXPECT_FLOAT_EQ(list[3]->m_fGlobalWeight, 1.0f);
    EXPECT_EQ(MP_GetAlignMTBSize(), 6);   // put back after the run

    // Luminance and congruence: the stripes' mean lies near the middle, so an
    // image like the master gets about half; the references keep 1.
    m_Series.CalcGlobalHDRWeights(4);
    // The mean is 27200 / 65535 = 0.415, and the expected weight 0.5 + 0.5 * 0.17^0.25 is about
    // 0.821. As 64 columns are not a multiple of 5, the real mean is 27000, which moves the weight
    // by about 0.003; the tolerance covers that.
    const float m = (2.0f * 8000.0f + 3.0f * 40000.0f) / 5.0f / 65535.0f;
    EXPECT_NEAR(list[0]->m_fGlobalWeight, 0.5f + 0.5f * std::pow(2.0f * std::fabs(0.5f - m), 0.25f), 5e-3f);
    EXPECT_FLOAT_EQ(list[1]->m_fGlobalWeight, 1.0f);
    EXPECT_FLOAT_EQ(list[3]->m_fGlobalWeight, 1.0f);
}

// ---- De-ghosting ------------------------------------------------------------------------

TEST_F(SeriesWeights, DeGhostMarksTheMovedObjectAndLeavesTheReferencesAlone)
{
    // Switches the local variant off in the raw settings and publishes them before the run. The
    // check of MP_GetDeGhostLocalMTB further down shows that the value reached the engine.
    CRawSettingsScope raw;
    raw.S.bDeGhostLocal = false;
    raw.Publish();
    Build({0.5f, 0.5f, 0.5f, 0.5f}, 1);
    auto& list = m_Series.m_vExposures;
    for (int i = 0; i < 4; ++i) {
        SeriesWeightsFill(list[i]->m_pImage, kSeriesWeightsW, kSeriesWeightsH, i == 2 || i == 3 ? MovedBlock : SeriesWeightsStripes, 0);
        SeriesWeightsFill(list[i]->m_pPreview, kSeriesWeightsW, kSeriesWeightsH, i == 2 || i == 3 ? MovedBlock : SeriesWeightsStripes, 0);
    }
    // Exposure 3 has the same moved block as exposure 2. Its map must stay empty because it is
    // synthetic, not because it matches.
    list[3]->m_bSynthetic = true;
    // exposure 0 is like the master and keeps what was painted, unblurred
    list[0]->m_pManualWeight[5 * kSeriesWeightsW + 5] = 1234;
    // A single painted pixel would spread to its neighbours if the map were blurred, so the count
    // of exactly 1 below shows that it was left alone.
    list[0]->m_pManualWeightPreview[5 * kSeriesWeightsW + 5] = 1234;
    MP_UI_SetAlignMTBSize(2);
    // Has to exist before DeGhost runs, or the stage message checked below would not be recorded.
    CProgressRecorder progress({8});

    m_Series.DeGhost(0.5f, 0.5f, 0.0f, 0);

    // Counts the entries below zero when negative is set, otherwise all that differ from zero, so
    // 0 from the second form means an untouched map.
    auto count = [](const int16_t* map, bool negative) {
        int n = 0;
        for (int i = 0; i < kSeriesWeightsW * kSeriesWeightsH; ++i)
            n += negative ? map[i] < 0 : map[i] != 0;
        return n;
    };
    // (24, 24) lies in the middle of the swapped block 16..31, away from its edges.
    EXPECT_LT(list[2]->m_pManualWeightPreview[24 * kSeriesWeightsW + 24], 0);
    EXPECT_LT(list[2]->m_pManualWeight[24 * kSeriesWeightsW + 24], 0);
    EXPECT_GT(count(list[2]->m_pManualWeightPreview, true), 0);
    EXPECT_EQ(count(list[1]->m_pManualWeightPreview, false), 0);   // the best exposure
    EXPECT_EQ(count(list[3]->m_pManualWeightPreview, false), 0);   // synthetic
    EXPECT_EQ(count(list[0]->m_pManualWeightPreview, false), 1);
    EXPECT_EQ(list[0]->m_pManualWeightPreview[5 * kSeriesWeightsW + 5], 1234);
    EXPECT_EQ(list[0]->m_pManualWeight[5 * kSeriesWeightsW + 5], 1234);
    EXPECT_EQ(MP_GetAlignMTBSize(), 2);
    EXPECT_EQ(MP_GetDeGhostLocalMTB(), 0);   // from the window's check box
    EXPECT_TRUE(progress.Contains(QStringLiteral("Glätte Geisterbildbereiche")));

    // Clearing also removes the value painted by hand, in the full and the preview maps alike.
    m_Series.ClearWeightMaps();
    for (const CExposure* e : list) {
        EXPECT_EQ(count(e->m_pManualWeight, false), 0);
        EXPECT_EQ(count(e->m_pManualWeightPreview, false), 0);
    }
}

TEST_F(SeriesWeights, AllocatingTheSeriesImagesKeepsThePaintedMaps)
{
    Build({0.5f, 0.5f}, 0);
    // Painted before Allocate, which makes the series' own images and must not reset the maps of
    // the exposures.
    m_Series.m_vExposures[1]->m_pManualWeight[7] = -500;
    m_Series.m_iPreviewWidth = kSeriesWeightsW;
    m_Series.m_iPreviewHeight = kSeriesWeightsH;
    ASSERT_TRUE(m_Series.Allocate());
    EXPECT_EQ(m_Series.m_vExposures[1]->m_pManualWeight[7], -500);
}

// ---- Unused borders ---------------------------------------------------------------------

// Mid grey with strong detail inside and only a faint, even texture within
// `border` pixels of every edge.
void Bordered(uint16_t* rgb, int w, int h, int border)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With border 0 this holds for every pixel, which gives an image with detail up to its
            // edges. With 60 of 200 it holds for 60 to 139 in both directions.
            const bool inside = x >= border && y >= border && x < w - border && y < h - border;
            // Detail runs from 10000 to 42000 in steps of 2000, while the border only alternates
            // between 30000 and 30020.
            const uint16_t v =
                inside ? uint16_t(((x * 7 + y * 13) % 17) * 2000 + 10000) : uint16_t(30000 + ((x + y) % 2) * 20);
            for (int c = 0; c < 3; ++c)
                rgb[(size_t(y) * w + x) * 3 + c] = v;
        }
}

TEST_F(SeriesWeights, FindUnusedAreasMeasuresTheMasterAndTheQuarterPositions)
{
    constexpr int w = 200, h = 200;
    struct SCase
    {
        // shrinks tells whether the detailed exposure is among those measured: if so, its edges
        // pull the border down to 0. In the first case it is exposure 0 of four, which is not
        // looked at, so the border stays.
        int count, master, detailedAt;   // detailedAt: the one exposure with detail up to its edges
        bool shrinks;
    };
    // Four exposures, master at 2: positions 1, 2 and 3 count, 0 does not.
    // Two exposures without a master: both count.
    const SCase cases[] = {{4, 2, 0, false}, {4, 2, 1, true}, {4, 2, 2, true}, {4, 2, 3, true},
                           {2, -1, 0, true}, {2, -1, 1, true}};
    for (const SCase& c : cases) {
        CExposureSeries s;
        for (int i = 0; i < c.count; ++i) {
            auto e = TestExposures::Allocated(w, h, w / 4, h / 4);
            ASSERT_TRUE(e);
            Bordered(e->m_pImage, w, h, i == c.detailedAt ? 0 : 60);
            e->m_bMaster = i == c.master;
            s.AppendExposure(e.release());
        }
        // -1 is a value the checks below would reject, so an output that is not written is
        // noticed.
        int left = -1, right = -1, top = -1, bottom = -1;
        s.FindUnusedAreas(1.0f, 0.4f, 0.4f, 0.4f, 0.4f, &left, &right, &top, &bottom);
        if (c.shrinks) {
            EXPECT_EQ(left, 0) << c.count << "/" << c.detailedAt;
            EXPECT_EQ(top, 0) << c.count << "/" << c.detailedAt;
        } else {
            // 60 of 200 pixels: a bound near 30 %, times 0.4, minus 5
            EXPECT_GT(left, 0) << c.detailedAt;
            // The rule above gives 30 * 0.4 - 5 = 7. The limit of 15 leaves room for a measured
            // bound that is not exactly 30 %.
            EXPECT_LE(left, 15);
            EXPECT_GT(bottom, 0);
        }
        // a null pointer is skipped, the others are still written
        int only = -1;
        s.FindUnusedAreas(1.0f, 0.4f, 0.4f, 0.4f, 0.4f, nullptr, nullptr, &only, nullptr);
        // The same input has to give the same top as the full call, whichever outputs are asked
        // for.
        EXPECT_EQ(only, top);
    }
}

}  // namespace
