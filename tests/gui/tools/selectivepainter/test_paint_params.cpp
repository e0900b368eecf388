/*
 * Checks the parameter records of the selective painter, from their settings group names to the
 * brush derived from them, and then the brush area and the painter's mode switching. A
 * CSePa_PaintParam holds relative values beside minimum and maximum ranges, and GetBrush combines
 * the two into an SSePa_Brush. InitRanges and Reset change the ranges, but only Reset also
 * restores the values. The painter tests follow the mode through SetActive, because the pick mask
 * block depends on it.
 */
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_param_base.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct SGroupNameCase
{
    int kind;
    int index;
    const char* name; // empty: no group
};

TEST(SePaParamBase, GroupNamesFollowKindAndIndex)
{
    // Kinds step by six between prefixes: 1, 7 and 13 are Type, PaintParam and Mask of Standard,
    // as 4, 10 and 16 are for 3D. Kind 19 stands apart as Image_Composite. The index is padded to
    // at least two digits, so 3 becomes 03 and 123 stays whole, and -1 drops the suffix. Kinds 0,
    // 20 and -1 have no name.
    const SGroupNameCase cases[] = {
        {4, -1, "Type_3D"},
        {10, 0, "PaintParam_3D_00"},
        {19, 3, "Image_Composite_03"},
        {19, 11, "Image_Composite_11"},
        {13, 123, "Mask_Standard_123"},
        {1, 0, "Type_Standard_00"},
        {2, 4, "Type_Composite_04"},
        {3, 15, "Type_Texture_15"},
        {5, 9, "Type_Colorfilter_09"},
        {6, 7, "Type_Colorize_07"},
        {7, 14, "PaintParam_Standard_14"},
        {8, 5, "PaintParam_Composite_05"},
        {12, 7, "PaintParam_Colorize_07"},
        {16, 0, "Mask_3D_00"},
        {18, 2, "Mask_Colorize_02"},
        {0, 0, ""},
        {20, 0, ""},
        {-1, 0, ""},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("groups.ini")), QSettings::IniFormat);
    for (const SGroupNameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " / " + std::to_string(c.index));
        const SSePa_ParamBase record(c.kind, c.index);
        EXPECT_EQ(SSePa_ParamBase::sGroupName(c.kind, c.index), QLatin1String(c.name));
        const bool opened = record.BeginGroup(settings);
        EXPECT_EQ(opened, c.name[0] != '\0');
        EXPECT_EQ(settings.group(), QLatin1String(c.name));
        // endGroup must pair with a successful BeginGroup. All rows share one settings object, so
        // a group left open would become a prefix of the next row's group.
        if (opened)
            settings.endGroup();
        EXPECT_TRUE(settings.group().isEmpty());
    }
}

TEST(SePaParamBase, GivenKindReplacesTheRecordsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("kinds.ini")), QSettings::IniFormat);
    const SSePa_ParamBase paint(7, 2);
    // The kind passed in replaces 7 for this call, while the index 2 still comes from the record.
    ASSERT_TRUE(paint.BeginGroup(settings, 1));
    EXPECT_EQ(settings.group(), QStringLiteral("Type_Standard_02"));
    settings.endGroup();
    EXPECT_EQ(paint.GroupName(QStringLiteral("Mask"), QStringLiteral("Standard")), QStringLiteral("Mask_Standard_02"));
    // kind 0 on a record of kind 0, and kind 20, open nothing
    const SSePa_ParamBase spare;
    EXPECT_FALSE(spare.BeginGroup(settings));
    EXPECT_FALSE(paint.BeginGroup(settings, 20));
    EXPECT_TRUE(settings.group().isEmpty());
}

// The relative values all differ, so a brush field filled from the wrong source shows up. They
// also serve as the defaults that Reset has to bring back.
SSePa_PaintValues BrushTestValues()
{
    SSePa_PaintValues v;
    v.m_bRayCastEnabled = false;
    v.m_iPickMode = 3;
    v.m_fBrushSizeRel = 0.5f;
    v.m_fOpacityRel = 0.25f;
    v.m_fEdgeDetectRel = 0.75f;
    v.m_fSoftnessRel = 0.1f;
    v.m_fToleranceRel = 0.9f;
    return v;
}

TEST(SePaPaintParam, BrushSizeFollowsTheRange)
{
    CSePa_PaintParam param(7, 0, BrushTestValues());
    param.m_iBrushSizeMax = 707;
    const SSePa_Brush brush = param.GetBrush();
    // The size runs from the minimum 2 to the maximum: 2 + 0.5 * (707 - 2) = 354.5, rounded to
    // 355.
    EXPECT_EQ(brush.m_iSizePx, 355); // 354.5 rounds away from zero
    // The relative size is measured against 1414, the largest brush InitRanges allows, and not
    // against this parameter's own maximum. That is why 707 gives 0.5 below.
    EXPECT_FLOAT_EQ(brush.m_fSizeRel, 355.0f / 1414.0f);
    EXPECT_EQ(brush.m_iMode, 3);
    EXPECT_EQ(brush.m_iBrushType, 2);
    EXPECT_FLOAT_EQ(brush.m_fOpacity, 0.25f);
    EXPECT_FLOAT_EQ(brush.m_fEdgeDetect, 0.75f);
    EXPECT_FLOAT_EQ(brush.m_fSoftness, 0.1f);
    EXPECT_FLOAT_EQ(brush.m_fTolerance, 0.9f);
    param.m_Values.m_bRayCastEnabled = true;
    param.m_Values.m_fBrushSizeRel = 1.0f;
    // Ray casting selects brush type 1; without it the type was 2 above.
    EXPECT_EQ(param.GetBrush().m_iBrushType, 1);
    EXPECT_EQ(param.GetBrush().m_iSizePx, 707);
    EXPECT_FLOAT_EQ(param.GetBrush().m_fSizeRel, 0.5f);
}

TEST(SePaPaintParam, ValueRangesBoundTheirResultInEitherOrder)
{
    struct SCase
    {
        float min, max, rel, expected;
    };
    // The result is min + rel * (max - min), held between the two ends: 0.2 + 0.25 * 0.4 = 0.3. A
    // range may run downwards, so 0.8 to 0.2 at 1.5 stops at 0.2 and at -1 stops at 0.8. NaN gives
    // the minimum 0 in its row.
    const SCase cases[] = {
        {0.2f, 0.6f, 0.25f, 0.3f}, {0.2f, 0.6f, 1.5f, 0.6f},  {0.2f, 0.6f, -1.0f, 0.2f},
        {0.8f, 0.2f, 0.5f, 0.5f},  {0.8f, 0.2f, 1.5f, 0.2f},  {0.8f, 0.2f, -1.0f, 0.8f},
        {0.8f, 0.2f, 0.0f, 0.8f},  {0.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " at " + std::to_string(c.rel));
        CSePa_PaintParam param(7, 0, BrushTestValues());
        param.m_fOpacityMin = param.m_fEdgeDetectMin = param.m_fSoftnessMin = param.m_fToleranceMin = c.min;
        param.m_fOpacityMax = param.m_fEdgeDetectMax = param.m_fSoftnessMax = param.m_fToleranceMax = c.max;
        param.m_Values.m_fOpacityRel = param.m_Values.m_fEdgeDetectRel = c.rel;
        param.m_Values.m_fSoftnessRel = param.m_Values.m_fToleranceRel = c.rel;
        const SSePa_Brush brush = param.GetBrush();
        EXPECT_NEAR(brush.m_fOpacity, c.expected, 1e-6);
        EXPECT_NEAR(brush.m_fEdgeDetect, c.expected, 1e-6);
        EXPECT_NEAR(brush.m_fSoftness, c.expected, 1e-6);
        EXPECT_NEAR(brush.m_fTolerance, c.expected, 1e-6);
    }
}

TEST(SePaPaintParam, InitRangesBoundsTheLargestBrush)
{
    struct SCase
    {
        float scale;
        int max;
    };
    // The maximum is scale * 1414 kept within 2 to 1414. A scale of 0.0005 gives 0.707 and is
    // raised to 2, 2.0 is cut to 1414, and 0.70755 gives about 1000.48, stored as 1000. NaN ends
    // at the lower bound 2.
    const SCase cases[] = {{1.0f, 1414},   {0.0005f, 2}, {0.5f, 707}, {0.0f, 2},
                           {2.0f, 1414},   {-1.0f, 2},   {std::numeric_limits<float>::quiet_NaN(), 2},
                           {0.70755f, 1000}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale));
        CSePa_PaintParam param(8, 1, BrushTestValues());
        param.m_Values.m_fBrushSizeRel = 0.3f;
        // Set away from its default to show that InitRanges overwrites the ranges, whereas the
        // brush size value set above survives.
        param.m_fOpacityMin = 0.4f;
        param.InitRanges(c.scale);
        EXPECT_TRUE(param.m_bRangesSet);
        EXPECT_EQ(param.m_iBrushSizeMin, 2);
        EXPECT_EQ(param.m_iBrushSizeMax, c.max);
        EXPECT_FLOAT_EQ(param.m_fOpacityMin, 0.0f);
        EXPECT_FLOAT_EQ(param.m_Values.m_fBrushSizeRel, 0.3f); // values stay
    }
}

TEST(SePaPaintParam, ResetRestoresDefaultsAndClearsRanges)
{
    CSePa_PaintParam param(9, 3, BrushTestValues());
    EXPECT_EQ(param.m_Values, BrushTestValues());
    EXPECT_FALSE(param.m_bRangesSet);
    // Before InitRanges the maximum is 2, the same as the smallest brush, and Reset returns to
    // this state.
    EXPECT_EQ(param.m_iBrushSizeMax, 2);
    param.InitRanges(1.0f);
    param.m_Values.m_iPickMode = 1;
    param.m_fToleranceMax = 0.5f;
    param.Reset();
    EXPECT_FALSE(param.m_bRangesSet);
    EXPECT_EQ(param.m_iBrushSizeMax, 2);
    EXPECT_FLOAT_EQ(param.m_fToleranceMax, 1.0f);
    EXPECT_EQ(param.m_Values, BrushTestValues());
    // Kind and index identify the record's settings group, so Reset leaves them alone.
    EXPECT_EQ(param.m_iKind, 9);
    EXPECT_EQ(param.m_iIndex, 3);
}

TEST(SePaPaintParam, SetBrushSizeRelClampsAndLogsTheGivenValue)
{
    struct SCase
    {
        float given, stored;
        const char* logged;
    };
    const SCase cases[] = {{1.7f, 1.0f, "1.7"}, {-0.2f, 0.0f, "-0.2"}, {0.3f, 0.3f, "0.3"}};
    for (const SCase& c : cases) {
        CSePa_PaintParam param(7, 0, BrushTestValues());
        testing::internal::CaptureStdout();
        param.SetBrushSizeRel(c.given);
        const std::string out = testing::internal::GetCapturedStdout();
        // The log shows the argument before clamping: 1.7 is logged as 1.7 but stored as 1.0.
        EXPECT_NE(out.find(std::string("CSePa_PaintParam::SetBrushSizeRel() -> ") + c.logged), std::string::npos)
            << out;
        EXPECT_FLOAT_EQ(param.m_Values.m_fBrushSizeRel, c.stored);
    }
    CSePa_PaintParam param(7, 0, BrushTestValues());
    testing::internal::CaptureStdout();
    param.SetBrushSizeRel(std::numeric_limits<float>::quiet_NaN());
    testing::internal::GetCapturedStdout();
    // NaN is not stored; the earlier 0.5 stays.
    EXPECT_FLOAT_EQ(param.m_Values.m_fBrushSizeRel, 0.5f);
}

TEST(SePaBrushArea, ValidOnlyWithSizePositionsAndImage)
{
    const QImage brushImage(8, 8, QImage::Format_Grayscale8);
    struct SCase
    {
        const char* what;
        QPoint view, image;
        int sizePx;
        float sizeRel;
        bool withImage;
        bool valid;
    };
    // Each failing row spoils one input of the complete row. Position 0 is accepted, since only
    // negative coordinates mean no position.
    const SCase cases[] = {
        {"complete", {10, 20}, {30, 40}, 50, 0.1f, true, true},
        {"at the origin", {0, 0}, {0, 0}, 1, 0.001f, true, true},
        {"size 0", {10, 20}, {30, 40}, 0, 0.1f, true, false},
        {"relative size 0", {10, 20}, {30, 40}, 50, 0.0f, true, false},
        {"negative view x", {-1, 20}, {30, 40}, 50, 0.1f, true, false},
        {"negative view y", {10, -5}, {30, 40}, 50, 0.1f, true, false},
        {"negative image x", {10, 20}, {-30, 40}, 50, 0.1f, true, false},
        {"negative image y", {10, 20}, {30, -1}, 50, 0.1f, true, false},
        {"no image", {10, 20}, {30, 40}, 50, 0.1f, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SSePa_BrushArea area;
        EXPECT_FALSE(area.IsValid());
        area.Set(c.view, c.image, c.sizePx, c.sizeRel, c.withImage ? brushImage : QImage());
        // Set raises this flag even for unusable input, so callers have to ask IsValid, which also
        // looks at sizes, positions and image.
        EXPECT_TRUE(area.m_bAreaValid);
        EXPECT_EQ(area.IsValid(), c.valid);
        EXPECT_EQ(area.m_AreaImagePos, c.image);
        area.Reset();
        EXPECT_FALSE(area.IsValid());
        EXPECT_EQ(area.m_AreaViewPos, QPoint(-1, -1));
        EXPECT_EQ(area.m_AreaImagePos, QPoint(-1, -1));
        EXPECT_EQ(area.m_iAreaSizePx, 0);
        EXPECT_TRUE(area.m_AreaBrushImage.isNull());
    }
}

TEST(SePaPainter, SetActiveKeepsTheDataIdOnlyWhenActive)
{
    CSePa_Painter painter;
    EXPECT_EQ(painter.Mode(), 0);
    EXPECT_EQ(painter.DataId(), -1);
    struct SCase
    {
        int mode, dataId;
        int expectedMode, expectedId;
    };
    // One painter runs through all rows, so each starts from the mode before it. Modes 42 and -1
    // become 0, and with mode 0 the given id is dropped for -1. An active mode keeps its id, even
    // -1.
    const SCase cases[] = {{3, 7, 3, 7}, {0, 5, 0, -1}, {8, 2, 8, 2}, {42, 2, 0, -1}, {-1, 4, 0, -1}, {1, -1, 1, -1}};
    for (const SCase& c : cases) {
        testing::internal::CaptureStdout();
        painter.SetActive(c.mode, c.dataId);
        const std::string out = testing::internal::GetCapturedStdout();
        // The log carries the arguments as given, so mode 42 is logged as 42 although Mode() then
        // returns 0.
        EXPECT_NE(out.find("CSePa_Painter::SetActive() -> Mode: " + std::to_string(c.mode) +
                           " - DataId: " + std::to_string(c.dataId)),
                  std::string::npos);
        EXPECT_EQ(painter.Mode(), c.expectedMode);
        EXPECT_EQ(painter.DataId(), c.expectedId);
    }
}

TEST(SePaPainter, PickMaskBlockRunsOnlyInPickMaskMode)
{
    CSePa_Painter painter;
    // Created before the first call, because a spy records only signals emitted after its
    // construction.
    QSignalSpy stops(&painter, &CSePa_Painter::SigStopPainting);
    painter.SetActive(7, 1);
    EXPECT_FALSE(painter.EndPickMaskBlock()); // no block began
    EXPECT_EQ(stops.count(), 0);
    EXPECT_EQ(painter.BlockState(), 0);

    painter.SetActive(6, 1);
    painter.BeginPickMaskBlock(); // pick mode: nothing happens
    EXPECT_EQ(painter.BlockState(), 0);
    EXPECT_FALSE(painter.EndPickMaskBlock());

    painter.SetActive(7, 1);
    painter.BeginPickMaskBlock();
    // State 3 marks an open pick mask block. Ending it returns to 0 and emits SigStopPainting
    // once; a second end returns false and emits nothing.
    EXPECT_EQ(painter.BlockState(), 3);
    EXPECT_TRUE(painter.EndPickMaskBlock());
    EXPECT_EQ(painter.BlockState(), 0);
    EXPECT_EQ(stops.count(), 1);
    EXPECT_FALSE(painter.EndPickMaskBlock());
    EXPECT_EQ(stops.count(), 1);
}

} // namespace
