// The virtual-detail and intelligent colour space groups in the real main
// window with a fused series and a bound setting: presets, categories and
// sliders, what the chain reads of them, and the SCA mode in the engine and
// the options window.

#include "tests/gui/docks/postprocessing_dock_fixture.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QSettings>
#include <QTemporaryDir>

#include <limits>
#include <vector>

namespace {

using TestSupport::CBoundPostProcessingDockTest;
using TestSupport::DispatchCounts;
using Dock = HDRPostProcessingDockWidget;

// Drives the virtual-detail group and the SCA mode through their real widgets and compares three
// results: the state read back from the dock, the number of processing runs counted in
// DispatchCounts, and the flags the engine reports. The dock outlives a single helper call and is
// shared by all of them, so set-up and tear-down both reset the group. Tests clear the counters
// just before the action they measure, because Runs() and Calls() add up from the last clear.
// Project tests also send the state through an ini file and back.
class PostProcessingVirtualDetail : public CBoundPostProcessingDockTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the dock. The counters are cleared last,
        // so nothing dispatched while preparing is counted as a run of the test.
        CBoundPostProcessingDockTest::SetUp();
        dock().resetVirtualDetail();
        DispatchCounts().clear();
    }
    void TearDown() override
    {
        // Must precede the base tear-down, while the dock and its binding are still in place.
        dock().resetVirtualDetail();
        CBoundPostProcessingDockTest::TearDown();
    }
    static void ChoosePreset(int preset)
    {
        GUI::CComboBox* box = dock().m_pVirtualDetailComboBox;
        // Looks the entry up by its stored preset number, not by its position, and gives -1 if
        // there is none. Choosing the entry that is already current emits no change signal in Qt,
        // so it would cause no run; tests that count runs move to a different preset. A failed
        // assertion leaves just this helper, not the calling test.
        const int index = box->findData(preset);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
    }
    static std::vector<float> Values()
    {
        std::vector<float> v(8);
        dock().getVirtualDetailValues(v.data());
        return v;
    }
    static bool ColourSlidersShown()
    {
        // isHidden() reports a widget's own hidden state and does not depend on its parents being
        // on screen. One hidden slider is enough for false, so a false result does not prove that
        // the whole row is hidden.
        for (const HDRSlider* s : dock().virtualDetailColorSliders())
            if (s->isHidden())
                return false;
        return !dock().m_pVirtualDetailProtectComboBox->isHidden();
    }
};

TEST_F(PostProcessingVirtualDetail, PresetsSetCategoriesAndSlidersAndTheChainReadsThem)
{
    Dock& d = dock();
    EXPECT_FALSE(d.isVirtualDetailActive());
    EXPECT_FALSE(d.m_pVirtualDetailResetButton->isEnabled());
    EXPECT_FALSE(ColourSlidersShown());
    struct Case
    {
        int preset;
        uint32_t mask;
        std::vector<float> values;
    };
    // The mask holds one bit per category: 0x22 is bits 1 and 5, so preset 6 switches on two
    // categories, while the other three rows have one bit each. The values are in the order
    // getVirtualDetailValues() writes them.
    const Case cases[] = {
        {6, 0x22, {0.45f, 0.2f, 0.4f, 0.6f, 0.6f, 0.1f, 0.1f, 0.25f}},
        {4, 0x40, {0.6f, 0.5f, 0.5f, 0.4f, 0.35f, 0.25f, 0.25f, 0.5f}},
        {16, 0x08, {0.5f, 0.5f, 0.65f, 0.5f, 0.05f, 0.1f, 0.1f, 0.15f}},
        {24, 0x80, {0.5f, 0.85f, 0.75f, 0.7f, 0.0f, 0.0f, 0.0f, 0.0f}},
    };
    int runs = 0;
    // The counters are not cleared inside the loop, so the expected total grows by one per preset.
    // Setting eight sliders and the category buttons must therefore cost a single run, not one per
    // control.
    for (const Case& c : cases) {
        ChoosePreset(c.preset);
        ++runs;
        EXPECT_EQ(d.getVirtualDetailCategories(), c.mask) << c.preset;
        const std::vector<float> v = Values();
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(v[i], c.values[i], 0.006f) << c.preset << " " << i;
        EXPECT_TRUE(d.m_pVirtualDetailResetButton->isEnabled()) << c.preset;
        EXPECT_TRUE(ColourSlidersShown()) << c.preset;
        EXPECT_EQ(Runs(), runs) << c.preset;
    }
    // the run reads the group through the installed dock: one micro-structure
    // pass per chosen category
    DispatchCounts().clear();
    // The loop ended on preset 24, so choosing 6 again is a real change and triggers a run. Its
    // mask 0x22 has two bits set, hence the two passes expected below.
    ChoosePreset(6);
    EXPECT_EQ(PostProcessingServices::Dock(), static_cast<IPostProcessingDock*>(&d));
    EXPECT_EQ(Calls("MP_calcPixelAddMicroStructure"), 2);
}

TEST_F(PostProcessingVirtualDetail, TheUserEntryAppliesNothingButStillRuns)
{
    Dock& d = dock();
    ChoosePreset(13);
    const std::vector<float> values = Values();
    DispatchCounts().clear();
    // Index 0 is the user entry. Moving to it keeps the sliders and the category bit 0x01 that
    // preset 13 left behind, yet it still counts as a change and runs once.
    d.m_pVirtualDetailComboBox->setCurrentIndex(0);
    EXPECT_EQ(Values(), values);
    EXPECT_EQ(d.getVirtualDetailCategories(), 0x01u);
    EXPECT_TRUE(d.m_pVirtualDetailResetButton->isEnabled());
    EXPECT_EQ(Runs(), 1);

    // a category of the user's own: one run, the combo stays at the user entry
    ChoosePreset(12);
    DispatchCounts().clear();
    // One click ends with two bits, 0x05 = 0x01 + 0x04, so the button adds to what preset 12 had
    // chosen instead of replacing it. The combo jumps back to index 0 on the way, and that jump
    // must not add a second run.
    d.m_pVirtualDetailCat3Button->click();
    EXPECT_EQ(d.m_pVirtualDetailComboBox->currentIndex(), 0);
    EXPECT_EQ(d.getVirtualDetailCategories(), 0x05u);
    EXPECT_EQ(Runs(), 1);
}

TEST_F(PostProcessingVirtualDetail, AColourSliderAfterAPresetGoesBackToTheUserEntryWithOneRun)
{
    Dock& d = dock();
    ChoosePreset(8);
    DispatchCounts().clear();
    const int stops = presets().previewStopCount();
    HDRSlider* red = d.m_pVirtualDetailYellowSlider;
    red->setValueRel(0.9f);
    // The signal is emitted by hand to play the user's finished slider move. The handler is
    // expected to stop the preview once, put the combo on the user entry and run once, leaving the
    // preset's category 0x10 alone. The moved slider is index 3 of Values().
    emit red->valueUpdated();
    EXPECT_EQ(d.m_pVirtualDetailComboBox->currentIndex(), 0);
    EXPECT_EQ(Runs(), 1);  // the combo's handler did not run a second time
    EXPECT_EQ(presets().previewStopCount(), stops + 1);
    EXPECT_EQ(d.getVirtualDetailCategories(), 0x10u);
    EXPECT_NEAR(Values()[3], 0.9f, 0.006f);
}

TEST_F(PostProcessingVirtualDetail, ResetClearsTheGroupAndHidesItsControls)
{
    Dock& d = dock();
    ChoosePreset(21);
    d.m_pVirtualDetailStrengthSlider->setValueRel(0.9f);
    DispatchCounts().clear();
    // Strength was moved away from the preset beforehand, so the 0.5 checked below for all eight
    // values has to come from the reset. The click runs the chain once, whereas calling
    // resetVirtualDetail() directly, as at the end of this test, runs nothing.
    d.m_pVirtualDetailResetButton->click();
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(d.getVirtualDetailCategories(), 0u);
    EXPECT_FALSE(d.isVirtualDetailActive());
    EXPECT_FALSE(d.m_pVirtualDetailResetButton->isEnabled());
    EXPECT_FALSE(ColourSlidersShown());
    EXPECT_TRUE(d.m_pVirtualDetailStrengthSlider->isHidden());
    EXPECT_EQ(d.m_pVirtualDetailComboBox->currentIndex(), 0);
    EXPECT_EQ(d.virtualDetailProtectPreset(), 0);
    for (float v : Values())
        EXPECT_FLOAT_EQ(v, 0.5f);
    // the reset alone requests nothing
    ChoosePreset(3);
    DispatchCounts().clear();
    d.resetVirtualDetail();
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(Calls("MP_calcPixelAddMicroStructure"), 0);
}

TEST_F(PostProcessingVirtualDetail, ProjectKeysRoundTripSilentlyWithFloatSliders)
{
    Dock& d = dock();
    ChoosePreset(21);
    // Categories and sliders are moved off what preset 21 sets. Were loading to apply the preset
    // again, the later comparisons of mask and values would fail.
    d.m_pVirtualDetailCat2Button->setChecked(!d.m_pVirtualDetailCat2Button->isChecked());
    d.m_pVirtualDetailCat7Button->setChecked(!d.m_pVirtualDetailCat7Button->isChecked());
    const auto sliders = d.virtualDetailColorSliders();
    d.m_pVirtualDetailStrengthSlider->setValueRel(0.9f);
    for (size_t i = 0; i < sliders.size(); ++i)
        sliders[i]->setValueRel(0.1f + 0.1f * float(i));
    const int preset = d.m_pVirtualDetailComboBox->currentIndex();
    const uint32_t categories = d.getVirtualDetailCategories();
    const std::vector<float> values = Values();
    // The reset before loading leaves a mask of 0, so a saved mask of 0 would match even if the
    // load had read nothing.
    ASSERT_NE(categories, 0u);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        // The inner scope destroys this QSettings, which writes its pending changes, before a
        // second object opens the same path.
        QSettings project(path, QSettings::IniFormat);
        d.SaveProject(&project, dir.path());
    }
    QSettings project(path, QSettings::IniFormat);
    // Single precision: the stored text is a float's value.
    for (const char* key : {"m_pVirtualDetailStrengthSlider", "m_pVirtualDetailGreySlider", "m_pVirtualDetailPurpleSlider"}) {
        // Compares exactly: a double such as 0.9 does not survive the trip through float, which
        // gives about 0.89999998, so text written in double precision would fail here.
        const double v = project.value(QStringLiteral("PostProcessingDock/") + QLatin1String(key)).toDouble();
        EXPECT_EQ(v, double(float(v))) << key;
    }
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/m_pVirtualDetailComboBox")).toInt(), preset);
    EXPECT_TRUE(project.contains(QStringLiteral("PostProcessingDock/m_pVirtualDetailResetButton")));
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/m_pVirtualDetailCat2Button")).toBool(),
              d.m_pVirtualDetailCat2Button->isChecked());

    d.resetVirtualDetail();
    DispatchCounts().clear();
    // Loading must restore the group without a run; the counters were cleared after the reset, so
    // the zero checked below belongs to the load alone.
    d.LoadProject(&project, dir.path());
    EXPECT_EQ(d.m_pVirtualDetailComboBox->currentIndex(), preset);
    EXPECT_EQ(d.getVirtualDetailCategories(), categories);
    // The sliders come from the file, not from the preset applied again.
    EXPECT_EQ(Values(), values);
    EXPECT_TRUE(d.m_pVirtualDetailResetButton->isEnabled());
    EXPECT_TRUE(ColourSlidersShown());
    EXPECT_EQ(Runs(), 0);

    // Out of range and not a number.
    project.setValue(QStringLiteral("PostProcessingDock/m_pVirtualDetailStrengthSlider"), 1.7f);
    project.setValue(QStringLiteral("PostProcessingDock/m_pVirtualDetailGreySlider"),
                     std::numeric_limits<float>::quiet_NaN());
    project.setValue(QStringLiteral("PostProcessingDock/m_pVirtualDetailComboBox"), 1000000);
    // 0.25 differs from the 0.1 saved earlier and from the reset value 0.5, so finding it after
    // the load shows that the NaN left the slider untouched. The strength of 1.7 is instead
    // limited to the maximum, and the huge combo index to the last entry.
    sliders[0]->setValueRel(0.25f);
    d.LoadProject(&project, dir.path());
    EXPECT_EQ(d.m_pVirtualDetailStrengthSlider->value(), d.m_pVirtualDetailStrengthSlider->maximum());
    EXPECT_FLOAT_EQ(sliders[0]->valueRel(), 0.25f);
    EXPECT_EQ(d.m_pVirtualDetailComboBox->currentIndex(), d.m_pVirtualDetailComboBox->count() - 1);
}

TEST_F(PostProcessingVirtualDetail, ScaModeSetsEngineFlagsAndBothOptionBoxes)
{
    Dock& d = dock();
    HDROptionsWindow& options = *window().m_pOptionsWindow;
    // applied at construction
    ASSERT_EQ(d.m_pSCAComboBox->currentIndex(), 1);
    EXPECT_TRUE(options.m_pLuminanceAutoCheckBox->isChecked());
    EXPECT_FALSE(options.m_pLuminanceAutoPerPixelCheckBox->isChecked());
    struct Case
    {
        int index;
        int flags;
        bool sca;
        bool supersampling;
    };
    // The mode starts at index 1 and the order 2, 0, 3, 1 changes the index at each step, which
    // the change signal needs. Index 1 keeps the luminance box on with flags 0, so the per-pixel
    // box is enabled but unchecked; index 0 switches both off and disables the second.
    const Case cases[] = {{2, 0x2221, true, true}, {0, 0, false, false}, {3, 0x22221, true, true},
                          {1, 0, true, false}};
    int runs = 0;
    for (const Case& c : cases) {
        d.m_pSCAComboBox->setCurrentIndex(c.index);
        EXPECT_EQ(MP_GetLuminancePerPixelFlags(), c.flags) << c.index;
        EXPECT_EQ(options.m_pLuminanceAutoCheckBox->isChecked(), c.sca) << c.index;
        EXPECT_EQ(options.m_pLuminanceAutoPerPixelCheckBox->isChecked(), c.supersampling) << c.index;
        EXPECT_EQ(options.m_pLuminanceAutoPerPixelCheckBox->isEnabled(), c.sca) << c.index;
        EXPECT_EQ(Runs(), ++runs) << c.index;
    }
    // The button toggles: the first click turns the SCA display on and costs one run, the second
    // turns it off.
    d.m_pSCAActiveButton->click();
    EXPECT_TRUE(d.isSCADisplayActive());
    EXPECT_EQ(Runs(), ++runs);
    d.m_pSCAActiveButton->click();
    EXPECT_FALSE(d.isSCADisplayActive());
}

} // namespace
