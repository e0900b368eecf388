// The fusion operator dock inside the real main window: catalogue, list and
// parameter pages, presets and smoothing, the signals each control sends, the
// dynamic-range controls and the host-export buttons; catalogues of its own
// read by docks built beside it.

#include "gui/docks/hdr_operator_dock.h"

#include "engine/display/mp_plots.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/docks/hdr_image_preview.h"
#include "model/exposure_series.h"
#include "model/fusion_services.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

using TestSupport::CSharedMainWindowSuite;

namespace {

// Slider titles of a page, top to bottom.
QStringList PageTitles(QWidget* page)
{
    // The order comes from the layout, not from the slot array. Layout items without a widget,
    // such as spacers, yield a null pointer, which qobject_cast passes through, so they are
    // skipped like widgets of other types.
    QStringList titles;
    for (int i = 0; i < page->layout()->count(); ++i)
        if (auto* slider = qobject_cast<HDRSlider*>(page->layout()->itemAt(i)->widget()))
            titles << slider->title();
    return titles;
}

// Builds one catalogue element with a default of 0.5. QString::arg has no escape for a doubled
// percent sign, so the unit reaches the file as two signs.
QString Parameter(const char* name, int order, const char* visible = "1")
{
    return QStringLiteral("<parameter visible=\"%1\" order=\"%2\" type=\"slider\" style=\" \" tooltip=\"t\" "
                          "name=\"%3\" low=\"l\" high=\"h\" unit=\"%%\" min=\"0\" max=\"100\" default=\"0.5\" "
                          "grating=\"0.0\"/>")
        .arg(QLatin1String(visible))
        .arg(order)
        .arg(QLatin1String(name));
}

// The kernel text serves as the display name too, so tests can look for one string. The parameters
// are appended after the arg() calls, which keeps any percent signs in them out of the
// replacement.
QString Operator(const char* kernel, int version, const char* visible, const QString& parameters)
{
    return QStringLiteral("<operator visible=\"%1\" version=\"%2\" name=\"%3\" kernel=\"%3\" whiteopacity=\"0\">")
               .arg(QLatin1String(visible))
               .arg(version)
               .arg(QLatin1String(kernel)) +
           parameters + QStringLiteral("</operator>");
}

// The tests share one main window, so what a test changes in it would reach the next one. SetUp
// brings sliders and preset to a known state, and TearDown puts back the result source and the
// global dock pointer.
class OperatorDock : public CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        g_Options.m_bPreviewMode = true;
        dock().resetOperators();
        // Preset 2 selects operator row 1, the row the tests start from. It comes after the reset,
        // so the preset's values are the ones that remain.
        dock().m_pHDRPresetComboBox->setCurrentIndex(2);
    }
    HDROperatorDockWidget& dock() { return *w().m_pHDROperatorDock; }
    // The first index is the operator row, the second the parameter slot. A slot without a slider
    // holds a null pointer, so check it before use where the catalogue may leave gaps.
    HDRSlider* slider(int row, int slot) { return dock().m_ppParameterSliders[row][slot]; }

    // A dock of its own reading the given catalogue text; the main window's
    // dock stays the global one.
    std::unique_ptr<HDROperatorDockWidget> DockReading(const QString& xml, std::string* output = nullptr)
    {
        // The directory and its file are removed when this function returns, so the dock has to
        // read its catalogue during construction.
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/ops.xml");
        QFile file(path);
        // An ASSERT would not compile here, as it returns without a value and this function
        // returns a pointer.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        // Closing flushes the buffered text, so the constructor reads the complete file.
        file.close();
        const QString saved = HDROperatorDockWidget::cataloguePath();
        HDROperatorDockWidget::setCataloguePath(path);
        // Captures just what the constructor prints. The capture has to end before another one
        // starts, since gtest does not allow two on stdout at once.
        testing::internal::CaptureStdout();
        auto made = std::make_unique<HDROperatorDockWidget>(QStringLiteral("t"));
        const std::string out = testing::internal::GetCapturedStdout();
        if (output)
            *output = out;
        // The path is static and shared by all docks, so it goes back before the caller gets the
        // new dock.
        HDROperatorDockWidget::setCataloguePath(saved);
        g_pOperatorDock = w().m_pHDROperatorDock;
        return made;
    }
    void RestoreFusionResult()
    {
        dock().setFusionResultSource([this](int* width, int* height) { return w().getFusionResult(width, height); });
    }
    // Tests install result sources that refer to their local variables. Those are gone by now, so
    // the source is replaced before any later click can call it.
    void TearDown() override
    {
        RestoreFusionResult();
        g_pOperatorDock = w().m_pHDROperatorDock;
        dock().publishFusionSettings();
    }
};

TEST_F(OperatorDock, ConstructionListsTheCatalogueAndBuildsItsPages)
{
    HDROperatorDockWidget& d = dock();
    // Stops the test on a wrong count, because item(12) is dereferenced further down.
    ASSERT_EQ(d.getOperatorCount(), 13);
    EXPECT_EQ(d.getCurrentOperatorRow(), 1);
    EXPECT_EQ(d.getSelectedOperatorName(), QStringLiteral("MP_calcPixelHDRfocusstackmce"));
    EXPECT_EQ(d.m_pParameterGroupBox->title(), QStringLiteral("Focus Stacking MCE"));
    EXPECT_EQ(d.m_pParameterStack->currentIndex(), 1);
    EXPECT_EQ(d.m_pOperatorListWidget->item(12)->data(Qt::UserRole).toString(),
              QStringLiteral("MP_calcPixelHDRfocusstackpsflum"));
    EXPECT_EQ(d.m_pOperatorListWidget->item(1)->background().color().alpha(), 12);
    EXPECT_EQ(d.m_pOperatorListWidget->item(5)->background().color().alpha(), 0);

    // Catalogue keys are UTF-8: "Focus Glättung" keeps its umlaut.
    EXPECT_EQ(PageTitles(d.m_pParameterStack->widget(1)),
              (QStringList{QStringLiteral("Radius"), QString::fromUtf8("Focus Glättung"),
                           QStringLiteral("Kontrastgrenze"), QStringLiteral("Halo-Ausgleich")}));
    EXPECT_EQ(PageTitles(d.m_pParameterStack->widget(0)), QStringList{QStringLiteral("Kontrastgrenze")});
    EXPECT_EQ(slider(11, 0)->maximum(), 50);
    EXPECT_EQ(d.m_pHDRPresetComboBox->count(), 38);
    EXPECT_EQ(d.m_pHDRPresetComboBox->currentIndex(), 2);
    EXPECT_EQ(d.m_pSmoothingComboBox->currentText(), QStringLiteral("scharf"));
    EXPECT_EQ(d.m_pSmoothingGroupBox->title(), QString::fromUtf8("Focus Stacking MCE Focus Glättung"));

    // The block starts at 7 so that an element the call leaves alone shows up; all 11 * 256 floats
    // have to be written.
    std::vector<float> block(11 * 256, 7.0f);
    // Views the flat vector as rows of 256. Index 1024, for example, is row 4, column 0, where the
    // value 0.05 of slot 4 is expected.
    auto* rows = reinterpret_cast<float(*)[256]>(block.data());
    d.getOperatorParameters(rows);
    // The six values not listed are zero by the rules of aggregate initialisation.
    const float expected[11] = {0.5f, 0.0f, 0.0f, 0.0f, 0.05f};
    for (int i = 0; i < 11 * 256; ++i)
        EXPECT_FLOAT_EQ(block[i], i % 256 == 0 ? expected[i / 256] : 0.0f) << i;

    // Row 0 writes only element 0 of row 3.
    slider(0, 3)->setValueRel(0.3f);
    // The block still holds the values of row 1, so this call also has to clear the 0.5 at index 0
    // and the 0.05 at index 1024. The one value left is 0.3 at index 768, the start of row 3.
    d.setCurrentOperator(0);
    d.getOperatorParameters(rows);
    for (int i = 0; i < 11 * 256; ++i)
        EXPECT_FLOAT_EQ(block[i], i == 3 * 256 ? 0.3f : 0.0f) << i;
    EXPECT_EQ(d.getSelectedOperatorName(), QStringLiteral("MP_calcPixelHDRaverage"));
    EXPECT_EQ(d.m_pParameterStack->currentIndex(), 0);
}

TEST_F(OperatorDock, FixtureCataloguesSkipWhatTheyMustAndNeverOverflowTheSlots)
{
    // Version 301 and visible "0" are not listed; equal order keeps document
    // order; an order not below the element count gets no slider.
    const QString ops =
        Operator("v301", 301, "1", Parameter("A", 0)) + Operator("hidden", 100, "0", Parameter("B", 0)) +
        Operator("kept", 300, "1",
                 Parameter("P0", 1) + Parameter("P1", 0) + Parameter("P2", 0) + Parameter("P3", 5) +
                     Parameter("P4", 2, "0"));
    // Traced for "kept", which has five elements: P1 and P2 share order 0 and come first in
    // document order, then P0 with order 1. P3 has order 5, which is not below 5, and P4 is not
    // visible, so neither gets a slider. Version 300 is still listed, 301 is not.
    auto d = DockReading(QStringLiteral("<?xml version=\"1.0\"?><operators>") + ops + QStringLiteral("</operators>"));
    ASSERT_EQ(d->getOperatorCount(), 1);
    EXPECT_EQ(d->getSelectedOperatorName(), QStringLiteral("kept"));
    EXPECT_EQ(d->m_pParameterStack->count(), 1);
    EXPECT_EQ(PageTitles(d->m_pParameterStack->widget(0)),
              (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P0")}));
    // Slots follow the position in the document, not the order attribute: P3 and P4 are the fourth
    // and fifth elements, so slots 3 and 4 stay empty.
    EXPECT_EQ(d->m_ppParameterSliders[0][3], nullptr);
    EXPECT_EQ(d->m_ppParameterSliders[0][4], nullptr);
    EXPECT_EQ(d->m_pHDRPresetComboBox->count(), 2);  // custom and the row-0 preset

    // Twelve parameter elements: the first eleven get their slots.
    QString twelve;
    // The orders run from 0 to 11 and are all below the count of 12, so the slot limit alone keeps
    // the twelfth element out.
    for (int i = 0; i < 12; ++i)
        twelve += Parameter("S", i);
    std::string log;
    d = DockReading(QStringLiteral("<operators>") + Operator("many", 1, "1", twelve) + QStringLiteral("</operators>"),
                    &log);
    ASSERT_EQ(d->getOperatorCount(), 1);
    EXPECT_EQ(PageTitles(d->m_pParameterStack->widget(0)).size(), 11);
    for (int slot = 0; slot < 11; ++slot)
        EXPECT_NE(d->m_ppParameterSliders[0][slot], nullptr) << slot;
    EXPECT_NE(log.find("skipped"), std::string::npos) << log;

    // Unparsable: one ERROR line, nothing listed, every service answers.
    d = DockReading(QStringLiteral("<operators><operator"), &log);
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix.
    EXPECT_EQ(log.rfind("ERROR in HDROperators.xml: ", 0), 0u) << log;
    EXPECT_NE(log.find(" at line 1 column "), std::string::npos) << log;
    EXPECT_EQ(d->getOperatorCount(), 0);
    EXPECT_EQ(d->getCurrentOperatorRow(), 0);
    EXPECT_TRUE(d->getOperatorName(0).isEmpty());
    EXPECT_TRUE(d->getSelectedOperatorName().isEmpty());
    EXPECT_EQ(d->m_pHDRPresetComboBox->count(), 1);
    EXPECT_EQ(d->m_pParameterStack->count(), 0);
    float block[11][256];
    // A marker value: with no operator listed, the call still has to overwrite it with zero.
    block[4][0] = 3.0f;
    d->getOperatorParameters(block);
    EXPECT_EQ(block[4][0], 0.0f);
    QSignalSpy updated(d.get(), &HDROperatorDockWidget::operatorUpdated);
    d->setCurrentOperator(0);
    d->resetOperators();
    d->m_pSmoothingComboBox->setCurrentIndex(0);
    // With no item under the menu, the reset action has nothing to act on and must not send an
    // update.
    d->m_pOperatorListWidget->m_pContextItem = nullptr;
    d->m_pOperatorListWidget->m_pResetAction->trigger();
    EXPECT_EQ(updated.count(), 0);
}

TEST_F(OperatorDock, PresetsSetTheOperatorAndItsSlidersAndFallBackToCustom)
{
    HDROperatorDockWidget& d = dock();
    QSignalSpy updated(&d, &HDROperatorDockWidget::operatorUpdated);
    // Choosing a preset changes the row and several sliders at once, yet listeners must hear of it
    // just once.
    d.m_pHDRPresetComboBox->setCurrentIndex(22);
    EXPECT_EQ(d.m_pHDRPresetComboBox->currentText(), QStringLiteral("HDR Preset FocusStackPRGB sehr weich"));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(d.getCurrentOperatorRow(), 7);
    EXPECT_EQ(d.m_pParameterStack->currentIndex(), 7);
    // The -1 marks slot 2, which has no slider in row 7. The loop passes over it and the null
    // pointer is checked afterwards. The 1.0 in slot 4 is what makes the smoothing box read "sehr
    // weich".
    const float values[5] = {0.5f, 0.5f, -1.0f, 0.0f, 1.0f};
    for (int slot = 0; slot < 5; ++slot)
        if (values[slot] >= 0.0f) {
            EXPECT_FLOAT_EQ(slider(7, slot)->valueRel(), values[slot]) << slot;
        }
    EXPECT_EQ(slider(7, 2), nullptr);
    EXPECT_EQ(d.m_pSmoothingComboBox->currentText(), QStringLiteral("sehr weich"));
    EXPECT_FALSE(d.isPresetModified());

    // The pyramid presets name the operator they choose.
    d.m_pHDRPresetComboBox->setCurrentIndex(15);
    EXPECT_EQ(d.getCurrentOperatorRow(), 5);
    EXPECT_EQ(d.getOperatorName(5), QStringLiteral("Focus Stacking Pyramid MCE"));
    EXPECT_EQ(d.m_pHDRPresetComboBox->currentText(), QStringLiteral("HDR Preset FocusStackPMCE weich"));

    d.m_pHDRPresetComboBox->setCurrentIndex(9);  // "RGB weich": slot 4 at 0.25 is no level
    EXPECT_EQ(d.m_pSmoothingComboBox->currentText(), QStringLiteral("individuell"));

    // A user's slider move: preset "custom", one emission.
    updated.clear();
    slider(3, 0)->setValueRel(0.8f);
    // The signal is sent by hand to stand for the user's move. Setting the value and sending the
    // signal together must add up to one update.
    emit slider(3, 0)->valueUpdated();
    EXPECT_EQ(d.m_pHDRPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(d.m_pHDRPresetComboBox->currentText(), QStringLiteral("HDR Preset custom"));
    EXPECT_EQ(updated.count(), 1);

    // Smoothing levels of slot 4 within 0.01.
    const struct
    {
        float value;
        const char* text;
    } levels[] = {{0.05f, "scharf"}, {0.1f, "normal"}, {0.07f, "individuell"}, {0.2f, "individuell"},
                  {1.0f, "sehr weich"}};
    // A value that is near no level reads "individuell": 0.07 is 0.02 away from 0.05 and 0.03 away
    // from 0.1, both more than the tolerance. The values are set in code, so the box is refreshed
    // by an explicit call.
    for (const auto& c : levels) {
        slider(3, 4)->setValueRel(c.value);
        d.updateSmoothingGroup();
        EXPECT_EQ(d.m_pSmoothingComboBox->currentText(), QLatin1String(c.text)) << c.value;
    }
    // Choosing a level sets slot 4 and sends one update; "individuell" nothing.
    updated.clear();
    d.m_pSmoothingComboBox->setCurrentIndex(3);
    EXPECT_FLOAT_EQ(slider(3, 4)->valueRel(), 0.4f);
    EXPECT_EQ(updated.count(), 1);
    d.m_pSmoothingComboBox->setCurrentIndex(0);
    EXPECT_EQ(updated.count(), 1);

    // Row 0 has no smoothing levels.
    d.m_pOperatorListWidget->setCurrentRow(0);
    EXPECT_FALSE(d.m_pSmoothingComboBox->isEnabled());
    EXPECT_EQ(d.m_pSmoothingComboBox->count(), 1);

    // The context reset of another row resets that row only, one emission.
    d.m_pOperatorListWidget->setCurrentRow(1);
    // A marker on the current row. Resetting row 3 takes its slot 0 from 0.8 to 0.5 and its slot 4
    // from 0.4 to 0.05, while this 0.9 has to survive.
    slider(1, 0)->setValueRel(0.9f);
    updated.clear();
    // Sets the item directly, as opening the menu on row 3 would, so the action can be triggered
    // without a popup.
    d.m_pOperatorListWidget->m_pContextItem = d.m_pOperatorListWidget->item(3);
    d.m_pOperatorListWidget->m_pResetAction->trigger();
    EXPECT_EQ(updated.count(), 1);
    EXPECT_FLOAT_EQ(slider(3, 0)->valueRel(), 0.5f);
    EXPECT_FLOAT_EQ(slider(3, 4)->valueRel(), 0.05f);
    EXPECT_FLOAT_EQ(slider(1, 0)->valueRel(), 0.9f);
    EXPECT_EQ(d.getCurrentOperatorRow(), 1);
}

TEST_F(OperatorDock, EachControlSendsOneSignalAndHandsTheSeriesItsSetting)
{
    HDROperatorDockWidget& d = dock();
    QStringList events;
    HDRMainWindow::setUsageEventSink([&events](const QString& key) { events << key; });
    QSignalSpy updated(&d, &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(&d, &HDROperatorDockWidget::operatorUpdatedForced);

    d.m_pHDRFusionSumButton2->click();
    EXPECT_TRUE(d.m_pHDRFusionSumButton2->isChecked());
    EXPECT_FALSE(d.m_pHDRFusionSumButton1->isChecked());
    EXPECT_EQ(FusionServices::FusionSumButton(), 2);
    d.m_pHDRFusionSumButton2->click();  // the checked one: none stays checked
    for (QPushButton* b : {d.m_pHDRFusionSumButton1, d.m_pHDRFusionSumButton2, d.m_pHDRFusionSumButton3})
        EXPECT_FALSE(b->isChecked());
    // The number handed on is that of the checked button, counted from 1, and 0 means that none is
    // checked. Switching off counts as a change too, hence the second forced update.
    EXPECT_EQ(FusionServices::FusionSumButton(), 0);
    EXPECT_EQ(forced.count(), 2);
    EXPECT_EQ(events.count(QStringLiteral("0320_FusionSum2Clicked")), 2);

    // The icon checks below assume that sharpening starts switched on.
    ASSERT_TRUE(d.m_pHDRFusionSumButtonSharpen->isChecked());
    EXPECT_EQ(d.m_pHDRFusionSumButtonSharpen->icon().name(), QStringLiteral("FusionSharpActive"));
    d.m_pHDRFusionSumButtonSharpen->click();
    EXPECT_EQ(d.m_pHDRFusionSumButtonSharpen->icon().name(), QStringLiteral("FusionSharp"));
    EXPECT_FALSE(FusionServices::FusionSharp());
    d.m_pHDRFusionSumButtonSharpen->click();
    EXPECT_EQ(d.m_pHDRFusionSumButtonSharpen->icon().name(), QStringLiteral("FusionSharpActive"));
    EXPECT_TRUE(FusionServices::FusionSharp());
    // Two updates from the sum button and two from the sharpening button.
    EXPECT_EQ(forced.count(), 4);

    // Method button 2 with the fusion combo at 0: combo 1, one emission, the
    // scenario shown here and in the post-processing dock.
    HDRPostProcessingDockWidget* post = g_pPostProcessingDock;
    ASSERT_NE(post, nullptr);
    forced.clear();
    d.m_pHDRMode2Button->click();
    EXPECT_EQ(d.m_pHDRFusionComboBox->currentIndex(), 1);
    EXPECT_EQ(forced.count(), 1);
    EXPECT_TRUE(d.m_pHDRMode2Button->isChecked());
    EXPECT_FALSE(d.m_pHDRMode1Button->isChecked());
    // isHidden() reports whether the widget itself is hidden. Unlike isVisible(), it does not
    // depend on the parents being on screen.
    EXPECT_FALSE(d.m_pHDRMetricComboBox->isHidden());
    EXPECT_FALSE(d.m_pHDRMetricLabel->isHidden());
    EXPECT_TRUE(post->m_pHDRFusionButton2->isChecked());
    EXPECT_FALSE(post->m_pHDRFusionMetricComboBox->isHidden());
    EXPECT_FALSE(post->m_pHDRFusionMetricBrowserButton->isHidden());
    // The choice is copied to the combo box of the other dock, and that copy must not send a
    // second update: the count goes from 1 to 2.
    d.m_pHDRMetricComboBox->setCurrentIndex(3);
    EXPECT_EQ(post->m_pHDRFusionMetricComboBox->currentIndex(), 3);
    EXPECT_EQ(forced.count(), 2);
    d.m_pHDRMode1Button->click();
    EXPECT_EQ(d.m_pHDRFusionComboBox->currentIndex(), 0);
    EXPECT_TRUE(d.m_pHDRMetricComboBox->isHidden());
    EXPECT_TRUE(post->m_pHDRFusionMetricLabel->isHidden());
    EXPECT_TRUE(post->m_pHDRFusionButton1->isChecked());
    EXPECT_EQ(forced.count(), 3);
    d.m_pHDRMode1Button->click();  // already checked: stays checked, nothing changes
    EXPECT_TRUE(d.m_pHDRMode1Button->isChecked());
    EXPECT_EQ(forced.count(), 3);

    // Black/white point: the setter is silent, the user's click is not.
    forced.clear();
    d.setBWChecked(false);
    EXPECT_FALSE(d.m_pBWCheckBox->isChecked());
    EXPECT_FALSE(FusionServices::WeighedBlackWhite());
    d.m_pBWCheckBox->click();
    EXPECT_TRUE(FusionServices::WeighedBlackWhite());
    EXPECT_EQ(forced.count(), 1);
    d.setBWChecked(false);
    // This setter is silent as well, so the count stays at the one update from the click.
    d.checkBWCheckBox();
    EXPECT_TRUE(d.m_pBWCheckBox->isChecked());
    EXPECT_EQ(forced.count(), 1);

    // Depth-map sliders go to the series too.
    d.m_pDepthMapErodeSlider->setValueRel(0.6f);
    emit d.m_pDepthMapErodeSlider->valueUpdated();
    EXPECT_FLOAT_EQ(FusionServices::DepthErode(), 0.6f);
    // Moving the erode slider must leave the smoothing value alone.
    EXPECT_FLOAT_EQ(FusionServices::DepthSmoothing(), 0.4f);
    EXPECT_EQ(forced.count(), 2);
    d.m_pDepthMapErodeSlider->resetToDefault();
    // The controls used in this test report through operatorUpdatedForced alone.
    EXPECT_EQ(updated.count(), 0);
    // No sum button has been checked since the second click above; this leaves button 1 checked
    // for the tests that follow.
    d.m_pHDRFusionSumButton1->click();
    // The sink refers to the local event list, so it has to be removed before that list goes.
    HDRMainWindow::setUsageEventSink(nullptr);
}

TEST_F(OperatorDock, OptimalDynamicRangeFollowsTheMeanLuminance)
{
    HDROperatorDockWidget& d = dock();
    QSignalSpy forced(&d, &HDROperatorDockWidget::operatorUpdatedForced);
    // A grey result of mean luminance 0.5, or one whose mean keeps moving.
    std::vector<unsigned short> grey(64 * 3, 32768);
    int passes = 0;
    bool moving = false;
    // The buffer holds 8 by 8 pixels with three values each, and 32768 of 65535 is about 0.5. When
    // moving is set, odd passes return 13107, about 0.2, and even passes 45875, about 0.7, so no
    // two passes in a row agree.
    d.setFusionResultSource([&](int* width, int* height) {
        ++passes;
        if (moving)
            std::fill(grey.begin(), grey.end(), passes % 2 ? 13107 : 45875);
        *width = 8;
        *height = 8;
        return grey.data();
    });
    d.m_pSigmoidOptimalButton->click();
    // The second pass finds the same mean as the first, which ends the search. Each of the two
    // passes sends one forced update.
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(forced.count(), 2);
    // For a mean of 0.5 the slider should land near 0.5 to the power 2.2, about 0.218. The dark
    // button uses the exponent 6 instead, which gives about 0.016.
    EXPECT_NEAR(d.m_pSigmoidSlider->valueRel(), std::pow(0.5f, 2.2f), 0.005f);
    EXPECT_NEAR(FusionServices::Compression(), std::pow(0.5f, 2.2f), 0.005f);

    passes = 0;
    d.m_pSigmoidDarkButton->click();
    EXPECT_EQ(passes, 2);
    EXPECT_NEAR(d.m_pSigmoidSlider->valueRel(), std::pow(0.5f, 6.0f), 0.005f);

    moving = true;
    passes = 0;
    d.m_pSigmoidBrightButton->click();
    // The mean never settles here, so the loop has to stop at its limit of ten passes.
    EXPECT_EQ(passes, 10);

    // Without a series the result is empty: +100 after two passes.
    RestoreFusionResult();
    forced.clear();
    d.m_pSigmoidOptimalButton->click();
    EXPECT_EQ(forced.count(), 2);
    EXPECT_EQ(d.m_pSigmoidSlider->value(), 100);

    d.resetSigmoidSlider();
    EXPECT_EQ(d.m_pSigmoidSlider->value(), 0);
    EXPECT_FLOAT_EQ(FusionServices::Compression(), 0.5f);
    // The reset publishes the new compression but sends no update, so the count is still the two
    // from the click.
    EXPECT_EQ(forced.count(), 2);
}

TEST_F(OperatorDock, DynamicRangeTextAndDepthMapGroup)
{
    HDROperatorDockWidget& d = dock();
    d.m_pDynamicRangeLabel->setText(QStringLiteral("unchanged"));
    d.updateDynamicRangeLabel();
    EXPECT_EQ(d.m_pDynamicRangeLabel->text(), QStringLiteral("unchanged"));  // no series
    auto* series = new CExposureSeries();
    w().m_pExposureSeries = series;
    g_Options.m_bPreviewMode = false;
    const struct
    {
        // The exposure value is the base-2 logarithm of the range plus one: 3 gives log2(4) = 2.00
        // and 1023 gives log2(1024) = 10.00. The number is padded to five characters, hence the
        // blank before 2.00.
        float range;
        const char* text;
    } cases[] = {{1023.0f, "Dynamik: 1023:1 (10.00 EV)"}, {3.0f, "Dynamik: 3:1 ( 2.00 EV)"}};
    for (const auto& c : cases) {
        series->m_fDynamicRange = c.range;
        d.updateDynamicRangeLabel();
        EXPECT_EQ(d.m_pDynamicRangeLabel->text(), QLatin1String(c.text));
    }
    // The window's pointer is cleared before the series is deleted, so it never points to a dead
    // object.
    w().m_pExposureSeries = nullptr;
    delete series;
    // Updating fills in the text but does not show the label.
    EXPECT_TRUE(d.m_pDynamicRangeLabel->isHidden());

    EXPECT_FALSE(d.isDepthMapGroupShown());
    // The depth map group and the sigmoid group take turns: showing one hides the other.
    d.showDepthMapGroup(true);
    EXPECT_FALSE(d.m_pDepthMapGroupBox->isHidden());
    EXPECT_TRUE(d.m_pSigmoidGroupBox->isHidden());
    d.showDepthMapGroup(false);
    EXPECT_TRUE(d.m_pDepthMapGroupBox->isHidden());
    EXPECT_FALSE(d.m_pSigmoidGroupBox->isHidden());
}

TEST_F(OperatorDock, CurvePictureHasTheScreenClassSize)
{
    const struct
    {
        int width, height, labelW, labelH;
    } screens[] = {{3840, 2160, 486, 337}, {2560, 1440, 386, 262}, {1920, 1080, 316, 210}};
    for (const auto& c : screens) {
        // The label gets its size when the dock is built, so the screen has to be set first and a
        // new dock made for each case.
        MP_InitSettings(1, c.width, c.height);
        auto d = DockReading(QString());
        EXPECT_EQ(d->m_pSigmoidLabel->size(), QSize(c.labelW, c.labelH)) << c.width;
        const QImage shown = d->m_pSigmoidLabel->pixmap().toImage();
        // The sizes must agree before pixels are compared, as the loops below index both pictures
        // with the label's dimensions.
        ASSERT_EQ(shown.size(), QSize(c.labelW, c.labelH));
        std::vector<unsigned int> expected(size_t(c.labelW) * c.labelH);
        // Draws the reference with the compression of 0.5 that an unmoved slider stands for. The
        // row length passed is the label width, which matches the index y * labelW + x below.
        MP_UI_RenderSigmoidCurve(expected.data(), c.labelW, c.labelH, c.labelW, 0.5f);
        // Samples every seventh row and fifth column, and stops at the first difference instead of
        // reporting thousands.
        for (int y = 0; y < c.labelH; y += 7)
            for (int x = 0; x < c.labelW; x += 5)
                ASSERT_EQ(shown.pixel(x, y), expected[size_t(y) * c.labelW + x]) << x << "," << y;
    }
    // The screen settings are global, so the size the other tests use is put back.
    MP_InitSettings(1, 1920, 1080);
}

TEST_F(OperatorDock, ExportButtonsFollowTheHostApplication)
{
    HDROperatorDockWidget& d = dock();
    QPushButton* const buttons[4] = {d.m_pExportLRButton, d.m_pExportPSButton, d.m_pExportPSEButton,
                                     d.m_pExportCancelButton};
    const struct
    {
        // The name has to match exactly, including case: "PHOTOSHOP" shows nothing, and "Photoshop
        // Elements" does not bring up the plain Photoshop button. The cancel button appears for
        // the type "FILTER" next to an export button. The last case follows one with visible
        // buttons and so checks that they are hidden again.
        const char* application;
        const char* type;
        bool shown[4];
    } cases[] = {
        {"Photoshop Elements", "FILTER", {false, false, true, true}},
        {"Photoshop", "", {false, true, false, false}},
        {"PHOTOSHOP", "", {false, false, false, false}},
        {"Lightroom", "FILTER", {true, false, false, true}},
        {"none", "", {false, false, false, false}},
    };
    for (const auto& c : cases) {
        w().setImportApplication(QString::fromLatin1(c.application), QString::fromLatin1(c.type));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!buttons[i]->isHidden(), c.shown[i]) << c.application << " " << i;
    }
}

TEST_F(OperatorDock, PreviewModeQuestionSwitchesOnlyForThePasses)
{
    HDROperatorDockWidget& d = dock();
    QPushButton* previewButton = w().m_pImagePreview->previewModeButton();
    for (const bool yes : {false, true}) {
        previewButton->setChecked(false);
        // Confirms that the button drives the global option, since the question under test depends
        // on preview mode being off.
        ASSERT_FALSE(g_Options.m_bPreviewMode);
        std::vector<unsigned short> grey(16 * 3, 32768);
        std::vector<bool> modes;
        d.setFusionResultSource([&](int* width, int* height) {
            // Records the mode during the pass itself; afterwards it has already been switched
            // back.
            modes.push_back(g_Options.m_bPreviewMode);
            *width = 4;
            *height = 4;
            return grey.data();
        });
        QString title;
        // The answer is arranged before the click, because the click does not return until the
        // modal box is closed.
        TestSupport::AnswerNextModal([yes, &title](QWidget* modal) {
            auto* box = dynamic_cast<HDRMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            (yes ? box->yesButton() : box->noButton())->click();
        });
        d.m_pSigmoidOptimalButton->click();
        EXPECT_EQ(title, QStringLiteral("HDR-Dynamik Optimierung"));
        // Two passes are expected, both in preview mode after yes and both outside it after no.
        EXPECT_EQ(modes, std::vector<bool>(2, yes)) << yes;
        EXPECT_FALSE(g_Options.m_bPreviewMode) << yes;
    }
    // Returns the shared window to preview mode, which the loop leaves off.
    previewButton->setChecked(true);
}

TEST_F(OperatorDock, ListToolTipAndContextMenuOfTheOperatorList)
{
    HDROperatorDockWidget& d = dock();
    _QListWidgetWithContextMenu* list = d.m_pOperatorListWidget;
    emit list->itemEntered(list->item(2));
    EXPECT_EQ(list->toolTip(), QStringLiteral("<H4><p>tooltip MP_calcPixelHDRfocusstackmse</p></H4><p></p>"));

    // Below the last item: no menu, no item.
    QSignalSpy updated(&d, &HDROperatorDockWidget::operatorUpdated);
    // Starts from a remembered item, so the null pointer below shows that the event cleared it.
    list->m_pContextItem = list->item(0);
    const QRect last = list->visualItemRect(list->item(12));
    // The point lies three pixels below the last row, where the list has no item.
    QContextMenuEvent empty(QContextMenuEvent::Mouse, QPoint(5, last.bottom() + 3), QPoint(0, 0));
    QCoreApplication::sendEvent(list->viewport(), &empty);
    EXPECT_EQ(list->m_pContextItem, nullptr);

    // On an item: the menu's one entry resets that item's sliders.
    d.m_ppParameterSliders[4][0]->setValueRel(0.9f);
    bool shown = false;
    // The menu keeps control until it closes, so the check is scheduled beforehand and runs while
    // the menu is open. It closes the menu itself; otherwise sendEvent would not return.
    QTimer::singleShot(50, [&shown, list]() {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu->actions().size() == 1 && menu->actions()[0] == list->m_pResetAction;
            list->m_pResetAction->trigger();
            menu->close();
        }
    });
    QContextMenuEvent onItem(QContextMenuEvent::Mouse, list->visualItemRect(list->item(4)).center(), QPoint(0, 0));
    QCoreApplication::sendEvent(list->viewport(), &onItem);
    EXPECT_TRUE(shown);
    // The item stays remembered after the menu has closed, and its slider has gone from 0.9 back
    // to 0.5.
    EXPECT_EQ(list->m_pContextItem, list->item(4));
    EXPECT_FLOAT_EQ(d.m_ppParameterSliders[4][0]->valueRel(), 0.5f);
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(OperatorDock, MethodAndScenarioWorkWithoutThePostProcessingDock)
{
    HDROperatorDockWidget& d = dock();
    HDRPostProcessingDockWidget* post = g_pPostProcessingDock;
    // The methods and the scenario must work when there is no other dock to copy to. The pointer
    // is put back before the checks, so a failing one cannot leave it null.
    g_pPostProcessingDock = nullptr;
    QSignalSpy forced(&d, &HDROperatorDockWidget::operatorUpdatedForced);
    d.m_pHDRMode2Button->click();
    d.m_pHDRMetricComboBox->setCurrentIndex(5);
    d.m_pHDRMode1Button->click();
    g_pPostProcessingDock = post;
    // One update for each of the three actions above: method 2, scenario 5 and method 1.
    EXPECT_EQ(forced.count(), 3);
    EXPECT_TRUE(d.m_pHDRMode1Button->isChecked());
    // The other dock could not be reached at the time, so the scenario must not have arrived
    // there.
    EXPECT_NE(post->m_pHDRFusionMetricComboBox->currentIndex(), 5);
    d.m_pHDRMetricComboBox->setCurrentIndex(0);
}

TEST(OperatorDockCancel, CancelClearsAskToSaveAndClosesTheWindow)
{
    MP_InitSettings(1, 1920, 1080);
    // Declared before the window, so it is destroyed after it. A window of its own is needed
    // because cancelling closes it, and the other tests still need the shared one.
    TestSupport::CMainWindowHome home;
    std::unique_ptr<HDRMainWindow> window = TestSupport::BuildQuietWindow();
    window->show();
    // Starts from a set flag, so the zero below can come only from the cancel button.
    MP_UI_SetAskToSave(1);
    window->setImportApplication(QStringLiteral("Lightroom"), QStringLiteral("FILTER"));
    // What closing prints is captured and dropped, which keeps it out of the test log.
    testing::internal::CaptureStdout();
    window->m_pHDROperatorDock->m_pExportCancelButton->click();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(MP_GetAskToSave(), 0);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
