/*
 * Checks the settings record of one colour layer on its own, without a window: how a picked colour
 * becomes hue and saturation ranges with their centres, how records compare, and how they pass
 * through QSettings. Hue is a circle from 0 to 1, so a range whose minimum exceeds its maximum
 * runs through 0. The centres follow from the ranges, and code that sets the range members
 * directly has to call UpdateSrcCenter afterwards.
 */
#include "gui/tools/colormodule/cm_layer_settings.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using ColorModule::SColorLayerSettings;

namespace {

// Picks through QColor where its 16-bit storage holds the value exactly,
// else through the selection with the standard offsets.
struct SRecordPick
{
    const char* name;
    bool viaColor;
    float hue, sat, val;
    float hueMin, hueMax, hueCentre;
    float satMin, satMax, satCentre;
};

// The offsets are 0.05 either way for hue and 0.2 for saturation. Hue 0.02 - 0.05 = -0.03 wraps to
// 0.97. Saturation 0.05 gives -0.15 to 0.25, the floor lifts the lower end to 0.1, and the centre
// is (0.1 + 0.25) / 2 = 0.175, not the picked 0.05.
const SRecordPick kRecordPicks[] = {
    {"red-orange wraps through 0", true, 0.02f, 0.6f, 0.8f, 0.97f, 0.07f, 0.02f, 0.4f, 0.8f, 0.6f},
    {"pale colour meets the 0.1 floor", false, 0.5f, 0.05f, 0.7f, 0.45f, 0.55f, 0.5f, 0.1f, 0.25f, 0.175f},
    {"strong colour meets the top", false, 0.5f, 0.95f, 0.7f, 0.45f, 0.55f, 0.5f, 0.75f, 1.0f, 0.875f},
    {"grey takes hue 0", true, 0.0f, 0.0f, 0.2f, 0.95f, 0.05f, 0.0f, 0.1f, 0.2f, 0.15f},
};

} // namespace

TEST(ColorLayerRecord, PickedSourceColoursGiveTheirRangesAndCentres)
{
    for (const SRecordPick& c : kRecordPicks) {
        SCOPED_TRACE(c.name);
        SColorLayerSettings s;
        if (c.viaColor) {
            // A grey made from RGB has no hue and Qt reports -1 for it; the record has to store 0
            // instead.
            const QColor colour = c.sat == 0.0f ? QColor::fromRgbF(c.val, c.val, c.val)
                                                : QColor::fromHsvF(c.hue, c.sat, c.val);
            s.SetSrcColor(colour, QPointF(0.3, 0.4));
        } else {
            s.SetSrcSelection(c.hue, c.sat, c.val, -0.05f, 0.05f, -0.2f, 0.2f);
            s.m_pntSrcImagePosRel = QPointF(0.3, 0.4);
        }
        EXPECT_NEAR(s.m_fSrcHueMin, c.hueMin, 1e-6);
        EXPECT_NEAR(s.m_fSrcHueMax, c.hueMax, 1e-6);
        EXPECT_NEAR(s.m_fSrcHue, c.hueCentre, 1e-6);
        EXPECT_NEAR(s.m_fSrcSatMin, c.satMin, 1e-6);
        EXPECT_NEAR(s.m_fSrcSatMax, c.satMax, 1e-6);
        EXPECT_NEAR(s.m_fSrcSat, c.satCentre, 1e-6);
        EXPECT_NEAR(s.m_fSrcVal, c.val, 1e-6);
        EXPECT_EQ(s.m_pntSrcImagePosRel, QPointF(0.3, 0.4));
    }
}

TEST(ColorLayerRecord, DefaultIsTheSelectionAroundRedMappedOntoItself)
{
    const SColorLayerSettings s;
    EXPECT_FALSE(s.m_bActive);
    EXPECT_TRUE(s.m_bSrcFirstSet && s.m_bDstFirstSet);
    EXPECT_EQ(s.m_pntSrcImagePosRel, QPointF(-1.0, -1.0));
    EXPECT_NEAR(s.m_fSrcHueMin, 0.95f, 1e-6);
    EXPECT_NEAR(s.m_fSrcHueMax, 0.05f, 1e-6);
    EXPECT_EQ(s.m_fSrcHue, 0.0f);
    // Saturation 1 less 0.2 gives 0.8, the top stays at 1, and the centre lies at 0.9.
    EXPECT_NEAR(s.m_fSrcSat, 0.9f, 1e-6);
    EXPECT_EQ(s.m_fDstSat, s.m_fSrcSat);
    EXPECT_EQ(s.m_fDstVal, 1.0f);
    EXPECT_EQ(s.m_fSrcSoftness, 0.5f);
    EXPECT_EQ(s.m_fDstValContrast, 0.5f);
}

TEST(ColorLayerRecord, AWrappingRangeCentresAtZeroWithEqualSpans)
{
    SColorLayerSettings s;
    s.m_fSrcHueMin = 0.8f;
    s.m_fSrcHueMax = 0.2f;
    // From 0.8 up through 0 to 0.2 the range is 0.4 long, so its centre is 0.8 + 0.2 = 1, which is
    // hue 0. A plain average would give 0.5, the opposite side of the circle.
    s.UpdateSrcCenter();
    EXPECT_NEAR(s.m_fSrcHue, 0.0f, 1e-6);
    EXPECT_NEAR(s.GetSrcHueLowerSpan(), 0.2f, 1e-6);
    EXPECT_NEAR(s.GetSrcHueUpperSpan(), 0.2f, 1e-6);
    s.m_fSrcHueMin = 0.3f;
    s.m_fSrcHueMax = 0.5f;
    s.UpdateSrcCenter();
    EXPECT_NEAR(s.m_fSrcHue, 0.4f, 1e-6);
    EXPECT_NEAR(s.GetSrcHueLowerSpan(), 0.1f, 1e-6);
    EXPECT_NEAR(s.GetSrcHueUpperSpan(), 0.1f, 1e-6);
}

TEST(ColorLayerRecord, APickedDestinationKeepsTheValue)
{
    SColorLayerSettings s;
    s.m_fDstVal = 0.37f;
    s.SetDstColor(QColor::fromHsvF(0.6f, 0.3f, 0.9f), QPointF(0.5, 0.5));
    EXPECT_NEAR(s.m_fDstHue, 0.6f, 1e-4);
    EXPECT_NEAR(s.m_fDstSat, 0.3f, 1e-4);
    EXPECT_EQ(s.m_fDstVal, 0.37f);
    EXPECT_EQ(s.m_pntDstImagePosRel, QPointF(0.5, 0.5));
    s.SetDstColor(QColor(128, 128, 128), QPointF());
    EXPECT_EQ(s.m_fDstHue, 0.0f);
    EXPECT_EQ(s.m_fDstSat, 0.0f);
}

TEST(ColorLayerRecord, EqualColourSettingsFailOnceAMemberIsNaN)
{
    SColorLayerSettings a, b;
    b.m_bActive = true;  // state, not colour setting
    EXPECT_TRUE(a.EqualsColorSettings(b));
    b.m_fDstValContrast = 0.6f;
    EXPECT_FALSE(a.EqualsColorSettings(b));
    b = a;
    b.m_fSrcSoftness = std::numeric_limits<float>::quiet_NaN();
    // NaN is unequal to itself, so even a record compared with itself fails.
    EXPECT_FALSE(b.EqualsColorSettings(b));
    b = a;
    b.m_bInverted = true;
    EXPECT_FALSE(a.EqualsColorSettings(b));
}

TEST(ColorLayerRecord, SavedRecordReadsBackExactly)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("r.ini"), QSettings::IniFormat);
    SColorLayerSettings a;
    a.SetSrcColor(QColor::fromHsvF(0.33f, 0.45f, 0.66f), QPointF(0.125, 0.75));
    a.SetDstColor(QColor::fromHsvF(0.71f, 0.2f, 0.1f), QPointF(0.5, 0.25));
    a.m_bActive = a.m_bInverted = a.m_bShowModifiedMask = true;
    // The default is true, so a key that was not saved would show up after loading.
    a.m_bSrcFirstSet = false;
    a.m_fSrcSoftness = 0.123f;
    settings.beginGroup("Layer0");
    a.Save(settings);
    settings.endGroup();
    settings.sync();
    QSettings again(dir.filePath("r.ini"), QSettings::IniFormat);
    again.beginGroup("Layer0");
    // Ties KeyCount() to what Save writes; a new key has to raise both.
    EXPECT_EQ(again.childKeys().size(), SColorLayerSettings::KeyCount());
    SColorLayerSettings b;
    EXPECT_EQ(b.Load(again), 0);
    EXPECT_TRUE(a.EqualsColorSettings(b));
    EXPECT_EQ(b.m_bActive, true);
    EXPECT_EQ(b.m_bSrcFirstSet, false);
    EXPECT_EQ(b.m_bShowModifiedMask, true);
    EXPECT_EQ(b.m_pntSrcImagePosRel, QPointF(0.125, 0.75));
    EXPECT_EQ(b.m_pntDstImagePosRel, QPointF(0.5, 0.25));
}
