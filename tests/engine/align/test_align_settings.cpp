/*
 * Checks the global align settings that the MP_UI_Set calls write, the printout that goes with
 * them, and the zoom weight table. The settings are plain globals shared by the tests, so each
 * test makes its calls first and then reads the globals back. Tests switch debug output on or off
 * for their own needs and end with it on, and whatever else they change ends at quality 1, MTB
 * size 6 and zoom curve 1.
 */
#include "engine/align/mp_align_settings.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The kQuality rows fill this struct by position, so a moved or inserted field needs the same
// change in each row. In kQuality0, for example, 249 lands in zoomCenterRate and the 4 after it in
// zoomBorder.
struct PresetRow
{
    // Only labels failures; it is not compared with a setting.
    int quality;
    int maxPasses;
    float scrollRadius;
    int scrollRate, patience, detailPatience;
    float zoomPercent;
    int zoomSteps, zoomCenterSteps, zoomCenterRate, zoomBorder;
    float maxAngle;
    int angleSteps, rotateCenterSteps, rotateRate;
};

// Compares the globals as they stand, so the quality must be set before the call. EXPECT rather
// than ASSERT lets one run report every setting that differs.
void ExpectPreset(const PresetRow& r)
{
    SCOPED_TRACE(r.quality);
    EXPECT_EQ(MP_align_max_passes, r.maxPasses);
    EXPECT_FLOAT_EQ(MP_align_scroll_radius, r.scrollRadius);
    EXPECT_EQ(MP_align_scroll_abtastrate, r.scrollRate);
    EXPECT_EQ(MP_align_scroll_patience_x, r.patience);
    EXPECT_EQ(MP_align_scroll_patience_y, r.patience);
    EXPECT_EQ(MP_align_detail_patience, r.detailPatience);
    EXPECT_FLOAT_EQ(MP_align_zoom_percent, r.zoomPercent);
    EXPECT_EQ(MP_align_zoom_steps, r.zoomSteps);
    EXPECT_EQ(MP_align_zoom_centersteps, r.zoomCenterSteps);
    EXPECT_EQ(MP_align_zoom_centerabtastrate, r.zoomCenterRate);
    EXPECT_EQ(MP_align_zoom_border_percent, r.zoomBorder);
    EXPECT_FLOAT_EQ(MP_align_rotate_maxangle, r.maxAngle);
    EXPECT_EQ(MP_align_rotate_anglesteps, r.angleSteps);
    EXPECT_EQ(MP_align_rotate_centersteps, r.rotateCenterSteps);
    EXPECT_EQ(MP_align_rotate_abtastrate, r.rotateRate);
    // fixed at every level
    EXPECT_FLOAT_EQ(MP_def_pic_min_equality, 0.2f);
    EXPECT_FLOAT_EQ(MP_align_minimum_improvement, 0.001f);
    EXPECT_FLOAT_EQ(MP_def_pic_percentil_for_equal, 0.99f);
    EXPECT_FLOAT_EQ(MP_align_zoom_pass_factor, 0.9f);
    EXPECT_EQ(MP_align_rotate_singleskip, 1);
    EXPECT_EQ(MP_align_zoom_predict_direction, 1);
}

const PresetRow kQuality0{0, 3, 0.05f, 90, 30, 20, 0.12f, 40, 3, 249, 4, 4.0f, 8, 1, 80};
const PresetRow kQuality1{1, 4, 0.07f, 120, 35, 30, 0.14f, 60, 4, 349, 3, 5.0f, 10, 2, 100};
const PresetRow kQuality4{4, 6, 0.15f, 250, 60, 120, 0.18f, 180, 7, 999, 0, 8.0f, 25, 7, 200};

} // namespace

TEST(AlignSettings, PresetsAndOutOfRangeQuality)
{
    MP_UI_SetDebugOutput(0);
    MP_UI_SetAlignQuality(0);
    ExpectPreset(kQuality0);
    MP_UI_SetAlignQuality(4);
    ExpectPreset(kQuality4);
    for (int q : {-1, 5, 1}) {
        // Going back to level 4 first means the level 1 values must really be written. Without it,
        // 5 would pass even if the call did nothing, because -1 had already selected level 1.
        MP_UI_SetAlignQuality(4);
        MP_UI_SetAlignQuality(q);
        EXPECT_EQ(MP_GetAlignQuality(), 1);
        PresetRow r = kQuality1;
        // Only the trace label changes, so a failure names the requested level while the expected
        // values stay those of level 1.
        r.quality = q;
        ExpectPreset(r);
    }
    MP_UI_SetDebugOutput(1);
}

TEST(AlignSettings, QualityPrintShowsEffectiveLevelOnlyWithLogOn)
{
    MP_UI_SetDebugOutput(1);
    testing::internal::CaptureStdout();
    MP_UI_SetAlignQuality(7);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Align Quality: 1\r\n"), std::string::npos);
    EXPECT_NE(out.find("MP_align_rotate_singleskip     : 1\r\n"), std::string::npos);
    EXPECT_EQ(out.find("patience"), std::string::npos);

    MP_UI_SetDebugOutput(0);
    testing::internal::CaptureStdout();
    MP_UI_SetAlignQuality(3);
    MP_UI_SetAlignMTBSize(2);
    MP_UI_CalcZoomTable(2);
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_EQ(MP_align_scroll_abtastrate, 200);  // still written
    EXPECT_EQ(MP_GetAlignMTBSize(), 2);
    EXPECT_EQ(MP_zoom_table[255], 16384);
    MP_UI_SetAlignQuality(1);
    MP_UI_SetAlignMTBSize(6);
    MP_UI_CalcZoomTable(1);
    MP_UI_SetDebugOutput(1);
}

TEST(AlignSettings, BitmapLevelCount)
{
    MP_UI_SetDebugOutput(0);
    // Pairs of requested and resulting size: 2, 4 and 6 are kept, anything else here becomes 4.
    // The 6 comes last so that size stays set afterwards.
    const int cases[][2] = {{3, 4}, {0, 4}, {-2, 4}, {5, 4}, {4, 4}, {2, 2}, {6, 6}};
    for (const auto& c : cases) {
        MP_UI_SetAlignMTBSize(c[0]);
        EXPECT_EQ(MP_GetAlignMTBSize(), c[1]) << c[0];
    }
    MP_UI_SetDebugOutput(1);
}

TEST(AlignSettings, ZoomTableCurves)
{
    MP_UI_SetDebugOutput(0);
    MP_UI_CalcZoomTable(1);
    // 128 / 255 * 16384 is about 8224.13, and the fraction is cut off.
    EXPECT_EQ(MP_zoom_table[128], 8224);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(MP_zoom_table[i], int(float(i) / 255.0f * 16384.0f)) << i;

    for (int curve = 1; curve <= 6; ++curve) {
        SCOPED_TRACE(curve);
        MP_UI_CalcZoomTable(curve);
        EXPECT_EQ(MP_zoom_table[0], 0);
        EXPECT_EQ(MP_zoom_table[255], 16384);
        for (int i = 1; i < 256; ++i)
            ASSERT_GE(MP_zoom_table[i], MP_zoom_table[i - 1]) << i;
        // symmetric curves: the middle lies near one half
        EXPECT_NEAR(MP_zoom_table[128], 8192, 2300);
    }
    // curves 2 and 3 rise steeply at the middle, curve 4 gently
    MP_UI_CalcZoomTable(2);
    const int steep = MP_zoom_table[140] - MP_zoom_table[128];
    MP_UI_CalcZoomTable(1);
    // 8995 - 8224 = 771 for the linear curve.
    const int linear = MP_zoom_table[140] - MP_zoom_table[128];
    EXPECT_GT(steep, linear);

    for (int curve : {0, 7, -3}) {
        // Curve 0 starts from the linear table left above, so the zeros show that old entries are
        // overwritten.
        MP_UI_CalcZoomTable(curve);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(MP_zoom_table[i], 0) << curve << " " << i;
    }
    MP_UI_CalcZoomTable(1);
    MP_UI_SetDebugOutput(1);
}
