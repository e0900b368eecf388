// The scale-and-save window on a crop window of its own: the offered
// presets for a cropped size, what each preset, percentage, width and height
// sets, and the user size surviving a return to "no scaling".

#include "gui/tools/crop/crop_data.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/tools/crop/scale_and_save_window.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_spinbox.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests call the scale window's handlers directly and read the outcome from the settings it
// shares with its crop window. Source comes first, because the source size decides which presets
// are listed; Choose or Enter then changes the target size, the scale flag and the current preset.
// Preset numbers are not list positions, since presets that don't fit are left out and separators
// take up rows, so IndexOf translates between them.
class ScaleAndSave : public ::testing::Test
{
protected:
    void SetUp() override { m_pCrop = std::make_unique<CCropWindow>(nullptr); }
    CScaleAndSaveWindow* Scale() { return m_pCrop->m_pScaleAndSaveWindow; }
    SCropData& S() { return m_pCrop->m_Settings; }
    // A new cropped size, as the crop window hands it over.
    void Source(int w, int h)
    {
        // The sizes are set after the reset and before the rebuild, which reads them. Equal source
        // and target sizes mean no scaling yet.
        Scale()->Reset();
        S().iSrcWidth = S().iDstWidth = w;
        S().iSrcHeight = S().iDstHeight = h;
        Scale()->RebuildPresetList();
    }
    // List index of a preset, -1 when not offered.
    int IndexOf(int preset)
    {
        GUI::CComboBox* combo = Scale()->m_pPresetCombo;
        for (int i = 0; i < combo->count(); ++i) {
            const QVariant data = combo->itemData(i);
            // Separators carry no preset data. Without the validity check their empty value would
            // convert to 0 and could pass for preset 0.
            if (data.isValid() && int(data.value<CScaleAndSaveWindow::EScalePreset>()) == preset)
                return i;
        }
        return -1;
    }
    bool IsSeparator(int index)
    {
        // QComboBox marks its separators with this text under this role. An index outside the list
        // gives an empty string and so false.
        return Scale()->m_pPresetCombo->itemData(index, Qt::AccessibleDescriptionRole).toString() ==
               QLatin1String("separator");
    }
    void Choose(int preset)
    {
        const int index = IndexOf(preset);
        // A preset that is not offered fails here and leaves Choose alone; the calling test goes
        // on.
        ASSERT_GE(index, 0) << preset;
        Scale()->OnPresetSelected(index);
    }
    void Enter(GUI::CSpinBox* field, int value, void (CScaleAndSaveWindow::*finished)())
    {
        // In Qt, setValue does not emit editingFinished, so the handler for the end of the input
        // is called by hand.
        field->setValue(value);
        (Scale()->*finished)();
    }

    std::unique_ptr<CCropWindow> m_pCrop;
};

TEST_F(ScaleAndSave, OffersOnlyPresetsThatShrinkWithinTheLimits)
{
    Source(4000, 3000);
    EXPECT_EQ(IndexOf(0), 0);
    EXPECT_EQ(IndexOf(1), 1);
    EXPECT_EQ(S().iScalePreset, 0);
    struct SCase
    {
        int preset;
        bool offered;
    };
    const SCase cases[] = {
        { 2, true },   { 10, true },  { 21, true },  { 22, true },  { 29, true },  { 30, true },
        { 36, true },  { 37, true },  { 42, true },  { 43, false }, { 44, false }, { 45, true },
        { 46, true },  { 47, true },  { 48, true },
    };
    // Checks absence as well as presence: 43 and 44 must be missing while their neighbours 42 and
    // 45 are listed.
    for (const SCase& c : cases)
        EXPECT_EQ(IndexOf(c.preset) >= 0, c.offered) << c.preset;
    // no separator before the first two items
    EXPECT_FALSE(IsSeparator(0));
    EXPECT_FALSE(IsSeparator(1));
    EXPECT_TRUE(IsSeparator(2));
}

TEST_F(ScaleAndSave, GroupWhoseFirstPresetsAreMissingStillStartsWithASeparator)
{
    // 2000 wide: the monitor group's 3840 and 2560 are not offered, 1920 is
    Source(2000, 1500);
    EXPECT_LT(IndexOf(21), 0);
    EXPECT_LT(IndexOf(22), 0);
    const int first = IndexOf(23);
    ASSERT_GT(first, 0);
    // The separator belongs to the first preset of the group that is offered, here 23, not to the
    // group's fixed first one, 21.
    EXPECT_TRUE(IsSeparator(first - 1));
    // the 2560 of the YouTube group is missing too, its 800 follows a separator
    const int youtube = IndexOf(20);
    ASSERT_GT(youtube, 0);
    EXPECT_TRUE(IsSeparator(youtube - 1));
    // 24 follows 23 directly, so the group gets one separator and not one for each entry.
    EXPECT_FALSE(IsSeparator(IndexOf(24) - 1));
}

TEST_F(ScaleAndSave, PresetsSetTheTargetSize)
{
    struct SCase
    {
        int srcW;
        int srcH;
        int preset;
        int dstW;
        int dstH;
    };
    // For one million pixels the scale is the root of 1000000 / 12000000, about 0.2887, which
    // gives 1154.7 x 866.03 and rounds to 1155 x 866. Height 1080 gives 1080 / 3000 = 0.36 and a
    // width of 1440.
    const SCase cases[] = {
        { 4000, 3000, 48, 1155, 866 },    // one million pixels
        { 2000, 1000, 14, 1500, 750 },    // "Twitter_600" sets 1500
        { 4000, 3000, 38, 2000, 1500 },   // a quarter of the area
        { 4000, 3000, 32, 1440, 1080 },   // height 1080
    };
    for (const SCase& c : cases) {
        // Starts each case from an unscaled size, so that no scale builds on the one before.
        Source(c.srcW, c.srcH);
        Choose(c.preset);
        EXPECT_EQ(S().iDstWidth, c.dstW) << c.preset;
        EXPECT_EQ(S().iDstHeight, c.dstH) << c.preset;
        EXPECT_TRUE(S().bScaleUsed) << c.preset;
        EXPECT_EQ(Scale()->m_pWidthSpin->value(), c.dstW) << c.preset;
    }
}

TEST_F(ScaleAndSave, FieldsKeepProportionsAndMinimumSides)
{
    struct SCase
    {
        int srcW;
        int srcH;
        int field;   // 0 percent, 1 width, 2 height
        int value;
        int dstW;
        int dstH;
        bool used;
    };
    // Width 10 of 4000 is 0.25 %; 1 % would give 40 x 30, still under 32 rows, so the scale
    // becomes 32 / 3000 and the width 42.67, rounded to 43. For 2000 x 100, 10 % would leave 10
    // rows, so 0.32 applies and gives 640 x 32.
    const SCase cases[] = {
        { 4000, 3000, 1, 10, 43, 32, true },        // raised to 1 %, then to 32 rows
        { 4000, 3000, 1, 5000, 4000, 3000, false }, // never enlarges
        { 2000, 100, 0, 50, 1000, 50, true },
        { 2000, 100, 0, 10, 640, 32, true },        // the smallest scale is 32/100
        { 4000, 3000, 2, 1500, 2000, 1500, true },
        { 4000, 3000, 0, 100, 4000, 3000, false },
    };
    for (const SCase& c : cases) {
        Source(c.srcW, c.srcH);
        if (c.field == 0)
            Enter(Scale()->m_pScaleSpin, c.value, &CScaleAndSaveWindow::OnScaleFinished);
        else if (c.field == 1)
            Enter(Scale()->m_pWidthSpin, c.value, &CScaleAndSaveWindow::OnWidthFinished);
        else
            Enter(Scale()->m_pHeightSpin, c.value, &CScaleAndSaveWindow::OnHeightFinished);
        EXPECT_EQ(S().iDstWidth, c.dstW) << c.field << " " << c.value;
        EXPECT_EQ(S().iDstHeight, c.dstH) << c.field << " " << c.value;
        EXPECT_EQ(S().bScaleUsed, c.used) << c.field << " " << c.value;
        // An entry selects the user preset even when the size stays that of the source and no
        // scaling is used.
        EXPECT_EQ(S().iScalePreset, 1) << c.field << " " << c.value;
        EXPECT_EQ(S().iUserWidth, c.dstW);
    }
}

TEST_F(ScaleAndSave, UserPresetRestoresTheLastEnteredSize)
{
    Source(4000, 3000);
    Enter(Scale()->m_pScaleSpin, 50, &CScaleAndSaveWindow::OnScaleFinished);
    EXPECT_EQ(S().iDstWidth, 2000);
    Choose(0);
    EXPECT_EQ(S().iDstWidth, 4000);
    EXPECT_EQ(S().iDstHeight, 3000);
    EXPECT_FALSE(S().bScaleUsed);
    // Choosing "no scaling" stores -1, whereas a newly built list starts with 0.
    EXPECT_EQ(S().iScalePreset, -1);
    Choose(1);
    // The 50 % entered above was kept as the user size while the target went back to 4000 x 3000.
    EXPECT_EQ(S().iDstWidth, 2000);
    EXPECT_EQ(S().iDstHeight, 1500);
    EXPECT_TRUE(S().bScaleUsed);
    EXPECT_EQ(S().iScalePreset, 1);
    // an index outside the list changes nothing
    Scale()->OnPresetSelected(500);
    EXPECT_EQ(S().iScalePreset, 1);
}

TEST_F(ScaleAndSave, NoSourceSizeOffersNoShrinkingAndIgnoresFields)
{
    Scale()->Reset();
    Scale()->RebuildPresetList();
    // Just presets 0 and 1, with no separator after them.
    EXPECT_EQ(Scale()->m_pPresetCombo->count(), 2);
    EXPECT_FLOAT_EQ(Scale()->ClampScale(0.2f), 1.0f);
    Enter(Scale()->m_pWidthSpin, 500, &CScaleAndSaveWindow::OnWidthFinished);
    // The target stays unset at -1, and the ignored entry does not switch to the user preset.
    EXPECT_EQ(S().iDstWidth, -1);
    EXPECT_EQ(S().iScalePreset, 0);
}

} // namespace
