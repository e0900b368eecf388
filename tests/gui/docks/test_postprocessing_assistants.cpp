// The builders of the intelligent colour space, light effect, structure and
// optimisation assistants and virtual detail: what a freshly built dock
// holds, in the engine, the options window and its own controls. Docks are
// built offscreen beside the real main window (its style, options window and
// user folder), on their own, or inside a window of a given screen class.

#include "gui/docks/hdr_postprocessing_dock.h"
#include "tests/gui/docks/postprocessing_dock_fixture.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

using Dock = HDRPostProcessingDockWidget;

// The sheet expected on the structure separators, before the window replaces the STYLE_
// placeholder with a colour. It has to stay the same text as the dock's own.
const char* const kAssistSeparatorSheet = "border: 1px solid #STYLE_BORDERCOLOR+1;";

// A second dock beside the shared window; the window's dock is the
// application's dock again afterwards.
class AssistantBuilds : public TestSupport::CSharedMainWindowSuite
{
protected:
    void TearDown() override
    {
        // The test's dock is destroyed before the two global pointers are aimed back at the
        // window's dock, so whatever its destructor does to them is overwritten.
        m_pDock.reset();
        g_pPostProcessingDock = w().m_pPostProcessingDockWidget;
        PostProcessingServices::SetDock(w().m_pPostProcessingDockWidget);
        // A dock reads the learned trends while it is built, so a file left here would change the
        // optimiser of docks built by later tests.
        QFile::remove(w().getUserDataPath() + QStringLiteral("optimizer.ini"));
        // These engine values belong to the process and not to a dock; destroying the dock does
        // not put them back.
        MP_UI_SetTonemappingMultipleMode(0);
        MP_UI_SetTMEdgeProtect(0.0f);
        MP_UI_SetLuminancePerPixelFlags(0);
    }
    // The old dock is released first, because assigning straight from make_unique would build the
    // new one while the old still lived. The reference returned is valid until the next call or
    // TearDown. Output of the constructor is captured and dropped; googletest allows one capture
    // of stdout at a time, so callers must not hold one.
    Dock& buildDock()
    {
        m_pDock.reset();
        testing::internal::CaptureStdout();
        m_pDock = std::make_unique<Dock>(QStringLiteral("post"));
        testing::internal::GetCapturedStdout();
        return *m_pDock;
    }
    HDROptionsWindow& options() { return *w().m_pOptionsWindow; }

    std::unique_ptr<Dock> m_pDock;
};

// The docks are built without being shown, so isVisible() would be false for all their controls.
// isHidden() tells instead what the dock itself has hidden. A null pointer counts as not shown.
bool AssistShown(const QWidget* w)
{
    return w && !w->isHidden();
}

TEST_F(AssistantBuilds, BuildingRunsNoSlotAndAppliesTheColourSpaceOnce)
{
    // All three start values are the opposite of what index 1 sets, so the checks below can pass
    // only if building the dock really applies the mode.
    MP_UI_SetLuminancePerPixelFlags(0x22221);
    options().m_pLuminanceAutoCheckBox->setChecked(false);
    options().m_pLuminanceAutoPerPixelCheckBox->setChecked(true);
    // The slots in question stop the preset previews, so an unchanged count after the build shows
    // that none of them ran.
    const int stops = w().m_pPresetsDockWidget->previewStopCount();
    Dock& d = buildDock();
    // applySCAMode with index 1: flags 0, automatic on, per pixel off; the
    // options show equal weights and lock them
    EXPECT_EQ(d.m_pSCAComboBox->currentIndex(), 1);
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0);
    EXPECT_TRUE(options().m_pLuminanceAutoCheckBox->isChecked());
    EXPECT_FALSE(options().m_pLuminanceAutoPerPixelCheckBox->isChecked());
    EXPECT_EQ(options().m_pLuminancePresetsComboBox->currentIndex(), 1);
    EXPECT_FALSE(options().m_pLuminancePresetsComboBox->isEnabled());
    // no slot of the sliders, categories or types ran
    EXPECT_EQ(w().m_pPresetsDockWidget->previewStopCount(), stops);
    EXPECT_TRUE(d.m_pSCAActiveButton->isHidden());
    EXPECT_FALSE(d.m_pSCAActiveButton->isChecked());
    EXPECT_FALSE(d.isSCADisplayActive());
    EXPECT_EQ(d.m_pSCAComboBox->maxVisibleItems(), 4);

    // the highest mode: both boxes on, the contour-protecting word
    d.m_pSCAComboBox->setCurrentIndex(3);
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0x22221);
    EXPECT_TRUE(options().m_pLuminanceAutoCheckBox->isChecked());
    EXPECT_TRUE(options().m_pLuminanceAutoPerPixelCheckBox->isChecked());
    EXPECT_TRUE(options().m_pLuminanceAutoPerPixelCheckBox->isEnabled());
}

TEST_F(AssistantBuilds, LightEffectStartsAtDaylightWithoutProtectionAndStaysHidden)
{
    // Both values are moved off their defaults first, so that the build has to set them back. A
    // protection of 0 reaches the engine as two numbers, a factor of 0 and an exponent of 1.
    MP_UI_SetTonemappingMultipleMode(2);
    MP_UI_SetTMEdgeProtect(0.5f);
    Dock& d = buildDock();
    EXPECT_EQ(MP_GetTonemappingMultipleMode(), 0);
    EXPECT_FLOAT_EQ(MP_GetTMEdgeProtectMul(), 0.0f);
    EXPECT_FLOAT_EQ(MP_GetTMEdgeProtectExp(), 1.0f);
    // The position in the array is the mode number, so button 0, daylight, is the one that must be
    // checked.
    const std::array<QPushButton*, 3> modes = d.tonemappingMultipleButtons();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(modes[i], nullptr) << i;
        // plain Qt buttons
        EXPECT_EQ(qobject_cast<GUI::CPushButton*>(modes[i]), nullptr) << i;
        EXPECT_TRUE(modes[i]->isCheckable()) << i;
        EXPECT_EQ(modes[i]->isChecked(), i == 0) << i;
    }
    EXPECT_EQ(modes[1]->text(), QStringLiteral("Dämmerung"));
    EXPECT_EQ(d.m_pTonemappingEdgeProtectSlider->value(), 0);
    EXPECT_EQ(d.m_pTonemappingEdgeProtectSlider->defaultValue(), 0);
    EXPECT_TRUE(d.m_pTonemappingEdgeProtectSlider->isHidden());
    EXPECT_TRUE(d.m_pTonemappingMultipleGroupBox->isHidden());
    // neither mode shows the light effect or the structure assistant
    for (QPushButton* mode : {d.m_pModeExpertButton, d.m_pModeFinishButton}) {
        mode->click();
        EXPECT_TRUE(d.m_pTonemappingMultipleGroupBox->isHidden());
        EXPECT_TRUE(d.m_pStructureGroupBox->isHidden());
    }
}

TEST_F(AssistantBuilds, StructureStartsAtTypeNoneWithFullRegionsAndStyledSeparators)
{
    Dock& d = buildDock();
    // The position of a button is its structure type. Type 0 stands for none, and with it the
    // detection, zero and full buttons have nothing to work on and stay disabled.
    for (int t = 0; t < Dock::c_iStructureTypes; ++t)
        EXPECT_EQ(d.m_pStructureTypButtons[t]->isChecked(), t == 0) << t;
    EXPECT_EQ(d.getStructureType(), 0);
    EXPECT_EQ(d.m_pStructureTypButtons[0]->text(), QStringLiteral("-"));
    EXPECT_FALSE(d.m_pStructureShowDetectionButton->isEnabled());
    EXPECT_FALSE(d.m_pStructureTypToZeroButton->isEnabled());
    EXPECT_FALSE(d.m_pStructureTypToFullButton->isEnabled());
    EXPECT_FALSE(d.m_pStructureTypToFullButton->isCheckable());
    // Start value and default differ here: the regions begin at 1.0 while their default is 0.5.
    // Setting one from the other would break this, whereas the smoothing slider below has 0.25 for
    // both.
    for (const HDRSlider* s : d.m_pStructureValueSliders) {
        EXPECT_FLOAT_EQ(s->valueRel(), 1.0f);
        EXPECT_FLOAT_EQ(s->defaultValueRel(), 0.5f);
        EXPECT_TRUE(s->isHidden());
        EXPECT_EQ(s->innerSlider()->keyInterval(), 400.0);
    }
    EXPECT_FLOAT_EQ(d.m_pStructureSmoothSlider->valueRel(), 0.25f);
    EXPECT_FLOAT_EQ(d.m_pStructureSmoothSlider->defaultValueRel(), 0.25f);
    EXPECT_TRUE(d.m_pStructureSmoothSlider->isHidden());
    EXPECT_TRUE(d.m_pStructureGroupBox->isHidden());

    // separators in the window's style, the regions between them, smoothing last
    const QString sheet = w().resolveStyleSheet(QLatin1String(kAssistSeparatorSheet), 0);
    // Without this check, two unresolved sheets would compare as equal below and the test would
    // prove nothing about the style.
    ASSERT_FALSE(sheet.contains(QLatin1String("STYLE_")));
    for (const QWidget* line : {d.m_pStructureSeparator1, d.m_pStructureSeparator2}) {
        EXPECT_EQ(line->styleSheet(), sheet);
        EXPECT_EQ(line->height(), 2);
        EXPECT_TRUE(line->isHidden());
    }
    QLayout* layout = d.m_pStructureGroupBox->layout();
    // Positions are counted from the first separator, so controls added above it do not matter.
    // The four regions take the places 1 to 4 after it, which leaves 5 for the second separator
    // and 6 for smoothing.
    const int first = layout->indexOf(d.m_pStructureSeparator1);
    EXPECT_EQ(layout->indexOf(d.m_pStructureValueSliders[0]), first + 1);
    EXPECT_EQ(layout->indexOf(d.m_pStructureValueSliders[3]), first + 4);
    EXPECT_EQ(layout->indexOf(d.m_pStructureSeparator2), first + 5);
    EXPECT_EQ(layout->indexOf(d.m_pStructureSmoothSlider), first + 6);

    // choosing a scene shows the separators and its regions
    d.m_pStructureTypButtons[1]->click();
    EXPECT_FALSE(d.m_pStructureSeparator1->isHidden());
    EXPECT_FALSE(d.m_pStructureValueSliders[3]->isHidden());
}

TEST_F(AssistantBuilds, OptimiserFollowsTheStartOptionAndTheLearnedTrends)
{
    struct Case
    {
        bool option;
        int trend;  // percent, written to the trend file; 0 writes none
        bool resetEnabled;
    };
    // The option and the trend are varied apart from each other: the option decides what is shown
    // and checked, the trend alone whether the reset button is enabled. The -5 shows that a
    // negative trend counts as learned too.
    const Case cases[] = {{false, 0, false}, {true, 0, false}, {true, 20, true}, {false, -5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " trend " << c.trend);
        const QString file = w().getUserDataPath() + QStringLiteral("optimizer.ini");
        // Removed in each round, as the cases without a trend need the file to be absent and not
        // left over from the round before.
        QFile::remove(file);
        if (c.trend != 0) {
            // The settings object lives in this block only, so its destructor has written the file
            // before the dock is built and reads it.
            QSettings ini(file, QSettings::IniFormat);
            // The entries form a counted list: the amount is 1, and the single entry has the index
            // 0.
            ini.setValue(QStringLiteral("Contrast/amount"), 1);
            ini.setValue(QStringLiteral("Contrast/0/trend"), c.trend);
            ini.setValue(QStringLiteral("Contrast/0/timestamp"), 50u);
        }
        // Set before the build, because the checks below look at what the constructor made of the
        // option.
        options().m_pResetPPOptimizerCheckBox->setChecked(c.option);
        Dock& d = buildDock();
        const QWidget* always[] = {d.m_pOptimizeTypBrowserButton, d.m_pOptimizeTypComboBox, d.m_pOptimizeResetButton,
                                   d.m_pOptimizeAllActiveButton, d.m_pOptimizeAllInActiveButton};
        for (const QWidget* widget : always)
            EXPECT_TRUE(AssistShown(widget));
        // These four follow the option, while the controls in the list above are shown in all four
        // cases.
        const QWidget* withOption[] = {d.m_pOptimizeOpacitySlider, d.m_pOptimizeProtectLabel,
                                       d.m_pOptimizeProtectComboBox, d.m_pOptimizeSpacerLabel};
        for (const QWidget* widget : withOption)
            EXPECT_EQ(AssistShown(widget), c.option);
        // With the option on, all types start checked with their sliders shown; with it off, none
        // do. The slider values are 50 either way.
        for (int i = 0; i < Dock::c_iOptimizerTypes; ++i) {
            EXPECT_TRUE(AssistShown(d.optimizerButton(i))) << i;
            EXPECT_EQ(d.optimizerButton(i)->isChecked(), c.option) << i;
            EXPECT_EQ(AssistShown(d.optimizerSlider(i)), c.option) << i;
            EXPECT_EQ(d.optimizerSlider(i)->value(), 50) << i;
            EXPECT_EQ(d.optimizerSlider(i)->defaultValue(), 50) << i;
        }
        EXPECT_EQ(d.m_pOptimizeAllActiveButton->isChecked(), c.option);
        // The two buttons for all types exclude each other, so exactly one is checked at the
        // start.
        EXPECT_EQ(d.m_pOptimizeAllInActiveButton->isChecked(), !c.option);
        EXPECT_EQ(qobject_cast<GUI::CPushButton*>(d.m_pOptimizeAllActiveButton), nullptr);
        EXPECT_TRUE(d.m_pOptimizeAllInActiveButton->isCheckable());
        EXPECT_EQ(d.m_pOptimizeResetButton->isEnabled(), c.resetEnabled);
        // The file holds percent and the dock a fraction: 20 becomes 0.2, -5 becomes -0.05, and no
        // file leaves 0.
        EXPECT_NEAR(d.m_aOptimizerTypes[eOPT_CONTRAST].fOffset, c.trend * 0.01f, 1e-6f);
        EXPECT_EQ(d.m_pOptimizeOpacitySlider->value(), 100);
        EXPECT_EQ(d.m_pOptimizeOpacitySlider->defaultValue(), 100);
        EXPECT_EQ(d.m_pOptimizeTypComboBox->currentIndex(), 0);
        EXPECT_EQ(d.m_pOptimizeTypComboBox->count(), 12);
        EXPECT_EQ(d.m_pOptimizeTypComboBox->maxVisibleItems(), 20);
    }
    // The options window belongs to the shared main window and TearDown does not touch this box,
    // so the test clears it for those that follow.
    options().m_pResetPPOptimizerCheckBox->setChecked(false);
}

TEST_F(AssistantBuilds, VirtualDetailPresetsAreReadByTheirIdsNotTheirRows)
{
    Dock& d = buildDock();
    CPostProcessing setting;
    // The setting lives on this function's stack but the dock lasts until TearDown, so the dock
    // must be given nullptr before the function ends.
    d.setPostProcessing(&setting);
    GUI::CComboBox* box = d.m_pVirtualDetailComboBox;
    ASSERT_EQ(box->count(), 30);
    // The ids fall behind the rows, by one at row 2 and by five at row 29. Code that took the row
    // for the id would load a different preset.
    EXPECT_EQ(box->itemData(2).toInt(), 1);
    EXPECT_EQ(box->itemData(29).toInt(), 24);
    EXPECT_EQ(box->maxVisibleItems(), 40);

    // row 7 is the tropical landscape preset, id 6
    box->setCurrentIndex(7);
    EXPECT_EQ(box->currentData().toInt(), 6);
    // The categories are a bit mask: 34 is 32 + 2, so this preset turns on two of them.
    EXPECT_EQ(d.getVirtualDetailCategories(), 34u);
    // The order of the sliders must match the order of the expected values, strength first and
    // then grey and the colours.
    const HDRSlider* sliders[8] = {d.m_pVirtualDetailStrengthSlider, d.m_pVirtualDetailGreySlider,
                                   d.m_pVirtualDetailRedSlider,      d.m_pVirtualDetailYellowSlider,
                                   d.m_pVirtualDetailGreenSlider,    d.m_pVirtualDetailCyanSlider,
                                   d.m_pVirtualDetailBlueSlider,     d.m_pVirtualDetailPurpleSlider};
    const int expected[8] = {90, 20, 40, 60, 60, 10, 10, 25};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sliders[i]->value(), expected[i]) << i;

    // the last row is the old document, id 24
    box->setCurrentIndex(29);
    EXPECT_EQ(box->currentData().toInt(), 24);
    // A single bit, the highest of the eight.
    EXPECT_EQ(d.getVirtualDetailCategories(), 128u);
    EXPECT_EQ(d.m_pVirtualDetailGreySlider->value(), 85);

    // every category at once
    d.resetVirtualDetail();
    for (GUI::CPushButton* b : d.virtualDetailCatButtons())
        b->click();
    EXPECT_EQ(d.getVirtualDetailCategories(), 255u);
    // Categories picked by hand match no preset, so the box stands on its first row.
    EXPECT_EQ(box->currentIndex(), 0);
    d.setPostProcessing(nullptr);
}

TEST_F(AssistantBuilds, VirtualDetailShowsOnlyItsChoicesUntilACategoryIsOn)
{
    Dock& d = buildDock();
    EXPECT_FALSE(d.m_pVirtualDetailResetButton->isEnabled());
    EXPECT_TRUE(AssistShown(d.m_pVirtualDetailComboBox));
    for (const GUI::CPushButton* b : d.virtualDetailCatButtons()) {
        EXPECT_TRUE(AssistShown(b));
        EXPECT_TRUE(b->isCheckable());
        EXPECT_FALSE(b->isChecked());
    }
    // The controls that depend on a category; the same list is checked twice, hidden here and
    // shown after a click below.
    const QWidget* optional[] = {d.m_pVirtualDetailStrengthSlider,     d.m_pVirtualDetailProtectSpacerLabel,
                                 d.m_pVirtualDetailProtectLabel,       d.m_pVirtualDetailProtectComboBox,
                                 d.m_pVirtualDetailColorSpacerLabel,   d.m_pVirtualDetailColorLabel,
                                 d.m_pVirtualDetailGreySlider,         d.m_pVirtualDetailPurpleSlider};
    for (const QWidget* widget : optional)
        EXPECT_FALSE(AssistShown(widget));
    EXPECT_EQ(d.m_pVirtualDetailStrengthSlider->value(), 100);
    EXPECT_EQ(d.m_pVirtualDetailStrengthSlider->defaultValue(), 100);
    EXPECT_EQ(d.m_pVirtualDetailRedSlider->defaultValue(), 50);
    EXPECT_EQ(d.m_pVirtualDetailProtectLabel->text(), QStringLiteral("VD: Bereiche schützen"));
    EXPECT_EQ(d.m_pVirtualDetailColorLabel->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(d.m_pVirtualDetailCat8Button->toolTip().contains(QLatin1String("VD Type08 Dokument<br/><br/>")));

    // landscape, flower, mountain, animal in the first row of categories
    QLayout* layout = d.m_pVirtualDetailGroupBox->layout();
    QLayout* row = nullptr;
    // The category buttons sit in a nested layout whose place in the group is not fixed here, so
    // it is found by one of its buttons. Items that are plain widgets have no layout and are
    // passed over; indexOf gives -1 where the button is missing.
    for (int i = 0; i < layout->count() && !row; ++i)
        if (QLayout* inner = layout->itemAt(i)->layout(); inner && inner->indexOf(d.m_pVirtualDetailCat2Button) >= 0)
            row = inner;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->indexOf(d.m_pVirtualDetailCat6Button), 1);
    EXPECT_EQ(row->indexOf(d.m_pVirtualDetailCat7Button), 2);
    EXPECT_EQ(row->indexOf(d.m_pVirtualDetailCat4Button), 3);

    // One category is enough to bring up all the optional controls and to enable the reset button.
    d.m_pVirtualDetailCat5Button->click();
    EXPECT_TRUE(d.m_pVirtualDetailResetButton->isEnabled());
    for (const QWidget* widget : optional)
        EXPECT_TRUE(AssistShown(widget));
}

TEST_F(AssistantBuilds, ProjectKeepsTheColourSpaceAndStartsTheOthersAfresh)
{
    Dock& d = buildDock();
    CPostProcessing setting;
    d.setPostProcessing(&setting);
    // Each assistant is moved off its start value, so that after loading a kept value can be told
    // from a fresh one.
    d.m_pSCAComboBox->setCurrentIndex(2);
    d.tonemappingMultipleButtons()[2]->click();
    d.m_pStructureTypButtons[4]->click();
    // Smoothing comes first, then the four regions, which is why 0.6 is looked for under Smooth
    // and 0.4 under Value4.
    d.setStructureSliders(0.6f, 0.1f, 0.2f, 0.3f, 0.4f);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        // Closing the block destroys the object and writes the file, so the second one reads what
        // was really stored.
        QSettings project(path, QSettings::IniFormat);
        d.SaveProject(&project, dir.path());
    }
    QSettings project(path, QSettings::IniFormat);
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/ScaSelectIndex")).toInt(), 2);
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/TonemappingMultipleMode")).toInt(), 2);
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/StructureDetectionTyp")).toInt(), 4);
    EXPECT_NEAR(project.value(QStringLiteral("PostProcessingDock/StructureDetectionValueSmooth")).toDouble(), 0.6, 1e-6);
    EXPECT_NEAR(project.value(QStringLiteral("PostProcessingDock/StructureDetectionValue4")).toDouble(), 0.4, 1e-6);
    EXPECT_TRUE(project.contains(QStringLiteral("PostProcessingDock/StructureDetectionRecoverTyp10/Value4")));
    EXPECT_TRUE(project.contains(QStringLiteral("PostProcessingDock/m_pOptimizeOpacitySlider")));

    // Moved away from the saved 2, or the check after loading would pass even if the index were
    // not restored.
    d.m_pSCAComboBox->setCurrentIndex(0);
    const int runs = d.runRequestCount();
    d.LoadProject(&project, dir.path());
    EXPECT_EQ(d.runRequestCount(), runs);  // loading runs nothing
    EXPECT_EQ(d.m_pSCAComboBox->currentIndex(), 2);
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0x2221);
    // The file holds mode 2 and type 4, yet both come back as 0, and the structure sliders return
    // to the values of a fresh dock. The colour space index alone is taken from the project.
    EXPECT_EQ(MP_GetTonemappingMultipleMode(), 0);
    EXPECT_TRUE(d.tonemappingMultipleButtons()[0]->isChecked());
    EXPECT_EQ(d.getStructureType(), 0);
    EXPECT_FLOAT_EQ(d.m_pStructureSmoothSlider->valueRel(), 0.25f);
    EXPECT_FLOAT_EQ(d.m_pStructureValueSliders[3]->valueRel(), 1.0f);
    d.setPostProcessing(nullptr);
}

TEST_F(AssistantBuilds, ProtectionRowOnASeparatorLoadsTheFirstRow)
{
    Dock& d = buildDock();
    GUI::CComboBox* box = d.m_pVirtualDetailProtectComboBox;
    int separator = -1;
    // Separator rows carry no item data, which is how they are recognised. The search starts at 1
    // and stops at the first one found.
    for (int row = 1; row < box->count() && separator < 0; ++row)
        if (!box->itemData(row).isValid())
            separator = row;
    ASSERT_GT(separator, 0);
    // The row after the separator holds a real preset above 0. Starting from it makes the fall
    // back to row 0 visible.
    box->setCurrentIndex(separator + 1);
    ASSERT_GT(d.virtualDetailProtectPreset(), 0);
    QTemporaryDir dir;
    // Declared after the directory, so it is destroyed first and writes its file while the
    // directory still exists. The value is readable from the object at once, without a file on
    // disk.
    QSettings project(dir.filePath(QStringLiteral("old.ini")), QSettings::IniFormat);
    project.setValue(QStringLiteral("PostProcessingDock/m_pVirtualDetailProtectComboBox"), separator);
    d.LoadProject(&project, dir.path());
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(d.virtualDetailProtectPreset(), 0);
}

// Built alone, without a main window to resolve the style.
TEST(AssistantBuildsAlone, StructureSeparatorsStayPlainLines)
{
    // The separators take their style from the main window, so this test has meaning only while
    // none exists.
    ASSERT_EQ(g_pMainWindow, nullptr);
    MP_InitSettings(1, 1920, 1080);
    testing::internal::CaptureStdout();
    {
        // The inner block ends the dock's life before the capture does, so output from its
        // destructor is caught as well.
        Dock d(QStringLiteral("post"));
        EXPECT_TRUE(d.m_pStructureSeparator1->styleSheet().isEmpty());
        EXPECT_TRUE(d.m_pStructureSeparator2->styleSheet().isEmpty());
        EXPECT_EQ(d.m_pStructureSeparator2->height(), 2);
        EXPECT_EQ(d.m_pSCAComboBox->currentIndex(), 1);
    }
    testing::internal::GetCapturedStdout();
}

// Sizes by screen class, in a window of each class.
class AssistantSizes : public TestSupport::CDockAtScreenSizeTest
{
};

TEST_F(AssistantSizes, ControlsTakeTheHeightsOfTheirScreenClass)
{
    struct Case
    {
        int width, height;
        bool large;
    };
    // The dock is built anew for each class, since its sizes are chosen while it is being built.
    // The trace names the class in a failure, as both rounds share the same lines.
    for (const Case& c : {Case{3840, 2160, true}, Case{1920, 1080, false}}) {
        SCOPED_TRACE(c.large ? "large" : "small");
        Dock& d = build(c.width, c.height);
        // Gives the expected number for the class in hand, the large one first: pick(32, 24) is 32
        // at 3840 x 2160 and 24 at 1920 x 1080.
        const auto pick = [&c](int large, int other) { return c.large ? large : other; };
        EXPECT_EQ(d.m_pSCAComboBox->maximumHeight(), pick(32, 24));
        EXPECT_EQ(d.m_pSCAActiveButton->size(), QSize(22, pick(28, 22)));
        EXPECT_EQ(d.m_pTonemappingMultipleButton3->height(), pick(32, 24));
        EXPECT_EQ(d.m_pStructureTypButtons[0]->size(), QSize(20, pick(28, 22)));
        EXPECT_EQ(d.m_pStructureTypButtons[7]->maximumHeight(), pick(32, 22));
        EXPECT_EQ(d.m_pStructureShowDetectionButton->size(), QSize(20, pick(28, 22)));
        EXPECT_EQ(d.m_pStructureTypToZeroButton->size(), QSize(20, pick(24, 18)));
        EXPECT_EQ(d.m_pOptimizeTypBrowserButton->size(), QSize(32, pick(32, 26)));
        EXPECT_EQ(d.m_pOptimizeTypComboBox->maximumHeight(), pick(32, 26));
        // The one size here that is the same in both classes, so it needs no pick().
        EXPECT_EQ(d.m_pOptimizeResetButton->size(), QSize(18, 18));
        EXPECT_EQ(d.m_pOptimizeAllActiveButton->maximumHeight(), pick(24, 20));
        EXPECT_EQ(d.m_pOptimizeSharpenButton->maximumHeight(), pick(40, 32));
        EXPECT_EQ(d.m_pVirtualDetailResetButton->size(), QSize(18, pick(22, 18)));
        EXPECT_EQ(d.m_pVirtualDetailComboBox->maximumHeight(), pick(32, 24));
        EXPECT_EQ(d.m_pVirtualDetailComboBox->styleSheet(), c.large ? QStringLiteral("font: 16px;")
                                                                    : QStringLiteral("font: 13px;"));
        EXPECT_EQ(d.m_pVirtualDetailProtectComboBox->maximumHeight(), pick(32, 26));
        EXPECT_EQ(d.m_pVirtualDetailCat1Button->maximumHeight(), pick(40, 32));
    }
}

} // namespace
