// The magnifier, point-of-interest, fusion mirror, focus-peaking and tool
// groups of the post-processing dock as a fresh main window builds them on
// each screen class: sizes, start states, the engine flags, and the copies
// taken from the fusion operator dock.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

using Dock = HDRPostProcessingDockWidget;

// One screen for the size checks. Button sizes below depend on large alone, picture sizes on base
// alone, so the two smaller screens share the button sizes but not the picture sizes.
struct SScreenCase
{
    int width, height;
    bool large;
    int base;  // the width step W
};
const SScreenCase kScreens[] = {{3840, 2160, true, 250}, {2560, 1440, false, 150}, {1920, 1080, false, 80}};

// Builds real main windows against an own user folder and hands out the dock inside. Engine
// settings and the operator catalogue path are process-wide, so whatever a test changes there is
// put back in TearDown; the widgets go with the window.
class PostProcessingToolGroups : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the window closes while its home folder and the
    // temporary catalogue still exist, and the static catalogue path no longer names a file in
    // m_Dir once that folder is removed.
    void TearDown() override
    {
        m_pWindow.reset();
        // Without this check a test that never called useOperators would overwrite the real path
        // with the empty m_strSavedCatalogue.
        if (m_bCatalogue)
            HDROperatorDockWidget::setCataloguePath(m_strSavedCatalogue);
        // The loops over kScreens and the single builds can leave another screen size behind; the
        // next test starts from the default size of build() whatever ran before.
        MP_InitSettings(1, 1920, 1080);
    }
    // Returns the dock owned by m_pWindow. The reference, and each widget pointer read from it,
    // dies with the next build() or with TearDown, which is why the loops over the screens take a
    // new reference on each pass.
    Dock& build(int width = 1920, int height = 1080)
    {
        // The old window has to go first. A plain assignment would build the new window before
        // deleting the old one, so two windows would live at once and the old one would close
        // under the new screen's settings.
        m_pWindow.reset();
        // The screen size must be set before the window is built, because the docks take their
        // sizes from it while they are constructed.
        MP_InitSettings(1, width, height);
        m_pWindow = TestSupport::BuildQuietWindow();
        return *m_pWindow->m_pPostProcessingDockWidget;
    }
    // The next builds read a catalogue of count listed operators.
    void useOperators(int count)
    {
        // Call this before build(); a window that already stands keeps its operators. A failed
        // ASSERT leaves just this helper, not the calling test, and then neither the path nor
        // m_bCatalogue has changed, so TearDown has nothing to put back.
        QString xml = QStringLiteral("<?xml version=\"1.0\"?><operators>");
        // arg() replaces both %1 of an entry with the same number, so name and kernel agree: a
        // count of 12 gives op0 to op11. The %% of the unit is no place marker for arg() and
        // reaches the file unchanged.
        for (int i = 0; i < count; ++i)
            xml += QStringLiteral("<operator visible=\"1\" version=\"1\" name=\"op%1\" kernel=\"op%1\" "
                                  "whiteopacity=\"0\"><parameter visible=\"1\" order=\"0\" type=\"slider\" "
                                  "style=\" \" tooltip=\"t\" name=\"A\" low=\"l\" high=\"h\" unit=\"%%\" min=\"0\" "
                                  "max=\"100\" default=\"0.5\" grating=\"0.0\"/></operator>")
                       .arg(i);
        xml += QStringLiteral("</operators>");
        const QString path = m_Dir.filePath(QStringLiteral("ops.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
        // Closing flushes the buffered text, so whoever opens the path afterwards finds the whole
        // document.
        file.close();
        // Saved on the first call only. On a second call the current path is already the temporary
        // one, and saving it would lose the path to restore.
        if (!m_bCatalogue)
            m_strSavedCatalogue = HDROperatorDockWidget::cataloguePath();
        m_bCatalogue = true;
        HDROperatorDockWidget::setCataloguePath(path);
    }
    // Writes a profile that holds nothing but its section header, which is enough for it to be
    // listed. The base name of the file becomes the entry's text. Lists filled earlier have to be
    // updated afterwards to show it.
    void saveProfile(const QString& name)
    {
        // The parts are joined without a separator, so userFolder() has to end in a slash.
        const QString folder = m_Home.userFolder() + QStringLiteral("profiles/");
        QDir().mkpath(folder);
        QFile file(folder + name + QStringLiteral(".pfp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[HDR]\n");
    }

    // Members are destroyed in reverse order: the home is declared first and the window last, so
    // the folders outlive the window even where TearDown did not release it.
    TestSupport::CMainWindowHome m_Home;
    QTemporaryDir m_Dir;
    QString m_strSavedCatalogue;
    // True once the catalogue path has been replaced, which also means that m_strSavedCatalogue
    // holds a value to restore.
    bool m_bCatalogue = false;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

// ---- magnifier and point of interest ----

TEST_F(PostProcessingToolGroups, CollapsingTheMagnifierHidesOnlyThePicture)
{
    // The default build is the 1920 screen, so the button height of 24 below is the one of the
    // smaller screens.
    Dock& d = build();
    HDRCollapsible* group = d.m_pRadarCollapsible;
    ASSERT_TRUE(group->IsOpened());
    EXPECT_EQ(group->title(), QString());  // the headline carries the title
    EXPECT_EQ(group->headline()->text(), QStringLiteral("Lupe"));
    EXPECT_EQ(d.m_pRadarWindowButton->text(), QStringLiteral(" RadarWindow Button"));
    EXPECT_EQ(d.m_pRadarWindowButton->height(), 24);
    // the gap is the label between the button and the picture
    QLabel* gap = nullptr;
    // The gap label has no member of its own, so it is found by position, as the item right after
    // the button. Stopping at i + 1 < count keeps the look-ahead inside the layout, and an item
    // that is no label leaves gap null for the ASSERT.
    QLayout* layout = group->mainLayout();
    for (int i = 0; i + 1 < layout->count(); ++i)
        if (layout->itemAt(i)->widget() == d.m_pRadarWindowButton)
            gap = qobject_cast<QLabel*>(layout->itemAt(i + 1)->widget());
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->maximumHeight(), 5);

    // isHidden() reads a widget's own hidden flag, not whether it can be seen on screen. The
    // picture must therefore be hidden itself; button and gap must not be, and hiding a common
    // parent would not pass.
    group->setOpened(false);
    EXPECT_TRUE(d.m_pRadarLabel->isHidden());
    EXPECT_FALSE(d.m_pRadarWindowButton->isHidden());
    EXPECT_FALSE(gap->isHidden());
    group->setOpened(true);
    EXPECT_FALSE(d.m_pRadarLabel->isHidden());
}

TEST_F(PostProcessingToolGroups, PointOfInterestStartsOffAtTheCentreWithItsSizesByScreen)
{
    for (const SScreenCase& c : kScreens) {
        SCOPED_TRACE(c.width);
        // Puts the engine into a state that differs from the expected one in each value, so the
        // checks below cannot pass on leftovers: build() has to bring it back to off, centre and
        // default size.
        MP_UI_SetPointOfInterest(1, 0.1f, 0.9f, 0.2f);
        Dock& d = build(c.width, c.height);
        // -1 is neither on nor off, so an output that was not written would fail the check.
        int on = -1;
        float x = 0, y = 0, size = 0;
        MP_GetPointOfInterest(&on, &x, &y, &size);
        EXPECT_EQ(on, 0);
        EXPECT_FLOAT_EQ(x, 0.5f);
        EXPECT_FLOAT_EQ(y, 0.5f);
        // The engine holds the slider's relative value, while value() and defaultValue() count in
        // the slider's own units; that is why the same default shows up here as defaultValueRel()
        // and below as 100.
        EXPECT_FLOAT_EQ(size, d.m_pPOISizeSlider->defaultValueRel());
        EXPECT_EQ(d.m_pPOISizeSlider->value(), 100);
        EXPECT_EQ(d.m_pPOISizeSlider->defaultValue(), 100);
        EXPECT_FALSE(d.m_pPOIButton->isChecked());
        EXPECT_FALSE(d.m_pPOIResetButton->isEnabled());
        EXPECT_TRUE(d.m_pPOIOnSaveRemoveButton->isChecked());
        EXPECT_TRUE(d.m_pPOISizeSlider->isHidden());
        EXPECT_TRUE(d.m_pPOIPositionPicker->isHidden());
        EXPECT_EQ(d.m_pPOIButton->text(), QStringLiteral("  Point of Interest aktivieren"));

        // Equal minimum and maximum sizes pin the button. Only the height follows the screen; the
        // width stays 18.
        EXPECT_EQ(d.m_pPOIResetButton->minimumSize(), QSize(18, c.large ? 22 : 18));
        EXPECT_EQ(d.m_pPOIResetButton->maximumSize(), QSize(18, c.large ? 22 : 18));
        EXPECT_EQ(d.m_pPOIOnSaveRemoveButton->maximumSize(), QSize(22, c.large ? 28 : 22));
        EXPECT_EQ(d.m_pPOIButton->maximumHeight(), c.large ? 34 : 26);
        // The picture is 4:3 with the height rounded down by the integer division: base 250 gives
        // 480 x 360, base 150 gives 380 x 285, and base 80 gives 310 x 232, from 930 / 4.
        EXPECT_EQ(d.m_pRadarLabel->size(), QSize(c.base + 230, (3 * c.base + 690) / 4));
        EXPECT_EQ(d.m_pRadarWindowButton->maximumHeight(), c.large ? 36 : 24);
        // the picker shows no number fields, even when the point is on
        d.m_pPOIButton->click();
        // The click switched the point on and showed the picker. Its number fields keep a hidden
        // flag of their own, so showing the parent does not bring them up.
        EXPECT_FALSE(d.m_pPOIPositionPicker->isHidden());
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(d.m_pPOIPositionPicker->spinBox(i)->isHidden()) << i;
    }
}

// ---- fusion profile and fusion algorithm ----

TEST_F(PostProcessingToolGroups, TheOperatorListMirrorsTwelveOperatorsWithoutRunningASlot)
{
    useOperators(12);
    Dock& d = build();
    HDROperatorDockWidget* op = m_pWindow->m_pHDROperatorDock;
    ASSERT_EQ(op->getOperatorCount(), 12);
    QComboBox* list = d.m_pHDRAlgorithmComboBox;
    ASSERT_EQ(list->count(), 12);
    // Leaves room for all twelve rows without scrolling; a combo box shows ten unless told
    // otherwise.
    EXPECT_EQ(list->maxVisibleItems(), 13);
    EXPECT_EQ(list->currentIndex(), 0);
    // The entries carry no data, so the row number alone links an entry to its operator. Both
    // lists must keep the same order.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(list->itemText(i), op->getOperatorName(i)) << i;
        EXPECT_FALSE(list->itemData(i).isValid()) << i;
    }
    EXPECT_EQ(d.m_pHDRAlgorithmGroupBox->title(), QStringLiteral("Tarvo Algorithmen"));
    EXPECT_EQ(d.m_pFusionProfileGroupBox->title(), QStringLiteral("Focus-Fusions Profile"));
    EXPECT_TRUE(d.m_pFusionProfileGroupBox->toolTip().isEmpty());

    // A second dock built while the operator dock stands on row 5: the
    // filling sends nothing back.
    op->setCurrentOperator(5);
    {
        // The new dock fills its lists from the operator dock and ends on row 0. Had the filling
        // run the slot for a changed row, row 0 would have been sent over and the operator dock
        // would have lost its row 5.
        Dock extra(QStringLiteral("post"));
        EXPECT_EQ(extra.m_pHDRAlgorithmComboBox->count(), 12);
        EXPECT_EQ(extra.m_pHDRAlgorithmComboBox->currentIndex(), 0);
        EXPECT_EQ(extra.m_pHDRFusionMetricComboBox->currentIndex(), 0);
        EXPECT_EQ(op->getCurrentOperatorRow(), 5);
        EXPECT_EQ(extra.browserRequestCount(), 0);
    }
    // The second dock was destroyed at the closing brace. The global has to name the window's own
    // dock again before anything uses it, the closing of the window included.
    g_pPostProcessingDock = &d;
}

TEST_F(PostProcessingToolGroups, WithoutAnOperatorDockTheMirrorsStayEmpty)
{
    Dock& d = build();
    HDROperatorDockWidget* const saved = g_pOperatorDock;
    // Has to be null before the dock is constructed, since the lists are filled during
    // construction.
    g_pOperatorDock = nullptr;
    {
        Dock alone(QStringLiteral("post"));
        EXPECT_EQ(alone.m_pHDRAlgorithmComboBox->count(), 0);
        // Compared with a fresh combo box instead of a number: with no operators the row limit
        // must be left at Qt's default.
        EXPECT_EQ(alone.m_pHDRAlgorithmComboBox->maxVisibleItems(), QComboBox().maxVisibleItems());
        EXPECT_EQ(alone.m_pHDRFusionMetricComboBox->count(), 0);
        EXPECT_TRUE(alone.m_pHDRFusionMetricLabel->text().isEmpty());
        EXPECT_TRUE(alone.m_pHDRFusionButton1->toolTip().isEmpty());
        EXPECT_TRUE(alone.m_pHDRFusionButton2->toolTip().isEmpty());
        // The profile list still has its two fixed entries, which do not depend on the operator
        // dock.
        EXPECT_EQ(alone.m_pFusionProfileComboBox->count(), 2);
        // the browser buttons do nothing without the operator dock
        alone.m_pHDRAlgorithmBrowserButton->click();
        alone.m_pHDRFusionMetricBrowserButton->click();
        alone.m_pFusionProfileBrowserButton->click();
        EXPECT_EQ(alone.browserRequestCount(), 0);
    }
    // The block above uses EXPECT throughout, so this line is reached even after a failure. An
    // ASSERT there would leave the test with the global still null.
    g_pOperatorDock = saved;
    g_pPostProcessingDock = &d;
}

TEST_F(PostProcessingToolGroups, TheProfileGroupShowsOnlyWithASavedProfile)
{
    Dock& d = build();
    HDROperatorDockWidget* op = m_pWindow->m_pHDROperatorDock;
    d.updateFusionProfileComboBox();
    QComboBox* list = d.m_pFusionProfileComboBox;
    // Two entries are there even without a saved profile, so the group is hidden at a count of 2
    // and shown from the third entry on.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Profil auswählen"));
    EXPECT_TRUE(d.m_pFusionProfileGroupBox->isHidden());

    saveProfile(QStringLiteral("Nah"));
    // The operator dock rereads first, so its list already holds the new profile when this dock's
    // list is refreshed.
    op->updateFusionProfileComboBox();
    d.updateFusionProfileComboBox();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), QStringLiteral("Nah"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list->itemData(i).isValid()) << i;
    EXPECT_FALSE(d.m_pFusionProfileGroupBox->isHidden());
    // A new profile is listed but not chosen; the selection stays on the prompt in row 0.
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(PostProcessingToolGroups, TheMetricRowShowsOnlyWithTheSecondMethod)
{
    for (const SScreenCase& c : kScreens) {
        SCOPED_TRACE(c.width);
        Dock& d = build(c.width, c.height);
        HDROperatorDockWidget* op = m_pWindow->m_pHDROperatorDock;
        // These three follow the fusion method together: hidden for method 0, shown for method 1.
        // The three in never exist and are filled, but stay hidden with both methods.
        QWidget* const metric[3] = {d.m_pHDRFusionMetricLabel, d.m_pHDRFusionMetricComboBox,
                                    d.m_pHDRFusionMetricBrowserButton};
        QWidget* const never[3] = {d.m_pHDRFusionButton1, d.m_pHDRFusionButton2, d.m_pHDRAlgorithmLabel};
        for (QWidget* w : metric)
            EXPECT_TRUE(w->isHidden());
        // copied from the operator dock
        ASSERT_EQ(d.m_pHDRFusionMetricComboBox->count(), op->m_pHDRMetricComboBox->count());
        for (int i = 0; i < op->m_pHDRMetricComboBox->count(); ++i)
            EXPECT_EQ(d.m_pHDRFusionMetricComboBox->itemText(i), op->m_pHDRMetricComboBox->itemText(i));
        EXPECT_EQ(d.m_pHDRFusionMetricComboBox->toolTip(), op->m_pHDRMetricComboBox->toolTip());
        EXPECT_EQ(d.m_pHDRFusionMetricLabel->text(), op->m_pHDRMetricLabel->text());
        EXPECT_EQ(d.m_pHDRFusionButton1->toolTip(), op->m_pHDRMode1Button->toolTip());
        EXPECT_EQ(d.m_pHDRAlgorithmLabel->text(), QStringLiteral("Algorithmus"));

        // Shows the row, hides it and shows it again, so a row that can only be switched one way
        // fails. Nothing is called on this dock in the loop: updateHdrModeButtons() of the
        // operator dock has to carry the change over.
        for (int method : {1, 0, 1}) {
            op->m_pHDRFusionComboBox->setCurrentIndex(method);
            op->updateHdrModeButtons();
            for (QWidget* w : metric)
                EXPECT_EQ(w->isHidden(), method == 0) << method;
            for (QWidget* w : never)
                EXPECT_TRUE(w->isHidden()) << method;
            // The button is hidden but still tracks the method, so its checked state can be relied
            // on as a copy of the operator dock's choice.
            EXPECT_EQ(d.m_pHDRFusionButton2->isChecked(), method == 1);
        }
        EXPECT_FALSE(d.m_pHDRAlgorithmComboBox->isHidden());
        EXPECT_FALSE(d.m_pHDRAlgorithmBrowserButton->isHidden());
        const int browser = c.large ? 34 : 26;
        EXPECT_EQ(d.m_pHDRAlgorithmBrowserButton->maximumSize(), QSize(32, browser));
        EXPECT_EQ(d.m_pHDRFusionMetricBrowserButton->maximumSize(), QSize(32, browser));
        // On the large screen this button is 32 high, not 34 like the other two browser buttons;
        // on the smaller screens all three are 26.
        EXPECT_EQ(d.m_pFusionProfileBrowserButton->maximumSize(), QSize(32, c.large ? 32 : 26));
        EXPECT_EQ(d.m_pHDRFusionButton1->maximumHeight(), c.large ? 40 : 32);
    }
}

// ---- focus peaking ----

TEST_F(PostProcessingToolGroups, FocusPeakingStartsOffWithItsPictureSizedByScreen)
{
    for (const SScreenCase& c : kScreens) {
        SCOPED_TRACE(c.width);
        Dock& d = build(c.width, c.height);
        EXPECT_EQ(d.m_pFocusPeakingGroupBox->title(), QStringLiteral("Focus-Peaking Title"));
        // Twice as wide as high: 480 x 240, 380 x 190 and 310 x 155. The three bases are even, so
        // halving loses nothing. Minimum and maximum agree, which fixes the size.
        EXPECT_EQ(d.m_pFocusPeakingHistogrammLabel->minimumSize(), QSize(c.base + 230, c.base / 2 + 115));
        EXPECT_EQ(d.m_pFocusPeakingHistogrammLabel->maximumSize(), QSize(c.base + 230, c.base / 2 + 115));
        EXPECT_TRUE(d.m_pFocusPeakingHistogrammLabel->isHidden());
        EXPECT_TRUE(d.m_pFocusPeakingValueSlider->isHidden());
        EXPECT_EQ(d.m_pFocusPeakingValueSlider->value(), 25);
        EXPECT_FALSE(d.m_pFocusPeakingButton->isChecked());
        // The switch is the one button usable at the start; reset, transfer and save are disabled
        // while focus peaking is off.
        EXPECT_TRUE(d.m_pFocusPeakingButton->isEnabled());
        for (QPushButton* b : {static_cast<QPushButton*>(d.m_pFocusPeakingResetButton),
                               static_cast<QPushButton*>(d.m_pFocusPeakingTransferMaskButton),
                               static_cast<QPushButton*>(d.m_pFocusPeakingSaveMaskButton)}) {
            EXPECT_FALSE(b->isEnabled());
            EXPECT_TRUE(b->isFlat());
        }
        EXPECT_EQ(d.m_pFocusPeakingTransferMaskButton->maximumSize(),
                  QSize(c.large ? 54 : 46, c.large ? 32 : 24));
        EXPECT_EQ(d.m_pFocusPeakingSaveMaskButton->maximumSize(), QSize(c.large ? 32 : 24, c.large ? 32 : 24));
        EXPECT_EQ(d.m_pFocusPeakingResetButton->maximumSize(), QSize(c.large ? 24 : 18, c.large ? 24 : 18));
    }
}

// ---- local adjustments, colour module, retouch ----

TEST_F(PostProcessingToolGroups, BuildingSwitchesThePainterAndColourModuleOn)
{
    // Painter and colour module start at 0, so the 1 read later must come from building. The
    // stencil flag starts at 1, so its check shows that building leaves it on, not that building
    // sets it.
    MP_UI_SetSelectivePainterActive(0);
    MP_UI_SetColorModuleActive(0);
    MP_UI_SetStencilActive(1);
    Dock& d = build();
    EXPECT_EQ(MP_GetSelectivePainterActive(), 1);
    EXPECT_EQ(MP_GetColorModuleActive(), 1);
    EXPECT_EQ(MP_GetStencilActive(), 1);
    for (QPushButton* b : {static_cast<QPushButton*>(d.m_pSelectivePainterActiveButton),
                           static_cast<QPushButton*>(d.m_pColorModuleActiveButton),
                           static_cast<QPushButton*>(d.m_pStencilActiveButton),
                           static_cast<QPushButton*>(d.m_pSelectivePainterAmbientLightActiveButton)})
        EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(d.m_pSelectivePainterOptimizerButton->isHidden());
    EXPECT_FALSE(d.m_pSelectivePainterOptimizerButton->isChecked());
    EXPECT_EQ(d.m_pSelectivePainterGroupBox->title(), QStringLiteral("lokale Anpassungen"));
    EXPECT_EQ(d.m_pColorModuleGroupBox->title(), QStringLiteral("ColorModule Title"));
    EXPECT_EQ(d.m_pStencilGroupBox->title(), QStringLiteral("Kratzer/Sensorverunreinigungen"));
    EXPECT_EQ(d.m_pColorModuleOpenButton->text(), QStringLiteral("  ColorModule öffnen"));
    // Compares the class name itself, as a cast to QPushButton would also accept a derived button
    // class.
    EXPECT_STREQ(d.m_pStencilOpenButton->metaObject()->className(), "QPushButton");
    // the colour-module group stands above the retouch group
    QLayout* content = d.m_pRadarCollapsible->parentWidget()->layout();
    // Together the two comparisons fix the order: local adjustments, then colour module, then
    // retouch.
    EXPECT_LT(content->indexOf(d.m_pColorModuleGroupBox), content->indexOf(d.m_pStencilGroupBox));
    EXPECT_LT(content->indexOf(d.m_pSelectivePainterGroupBox), content->indexOf(d.m_pColorModuleGroupBox));
}

TEST_F(PostProcessingToolGroups, ToolButtonsTakeTheirSizesByScreen)
{
    for (const SScreenCase& c : kScreens) {
        SCOPED_TRACE(c.width);
        Dock& d = build(c.width, c.height);
        const int open = c.large ? 40 : 32;
        const int square = c.large ? 28 : 22;
        // One pixel more than the square buttons on the large screen, equal to them on the smaller
        // ones; the two groups are therefore checked apart.
        const int onOff = c.large ? 29 : 22;
        // The retouch button is a plain QPushButton and needs no cast. The others are cast because
        // a braced list must have a single element type.
        for (QPushButton* b : {static_cast<QPushButton*>(d.m_pColorModuleOpenButton), d.m_pStencilOpenButton,
                               static_cast<QPushButton*>(d.m_pSelectivePainterOpenButton),
                               static_cast<QPushButton*>(d.m_pSelectivePainterTransferFusionButton),
                               static_cast<QPushButton*>(d.m_pSelectivePainterTransferImageButton),
                               static_cast<QPushButton*>(d.m_pSelectivePainterTransferMaskButton)}) {
            EXPECT_EQ(b->minimumHeight(), open);
            EXPECT_EQ(b->maximumHeight(), open);
        }
        for (QPushButton* b : {static_cast<QPushButton*>(d.m_pColorModuleActiveButton),
                               static_cast<QPushButton*>(d.m_pStencilActiveButton),
                               static_cast<QPushButton*>(d.m_pSelectivePainterOptimizerButton),
                               static_cast<QPushButton*>(d.m_pSelectivePainterAmbientLightResetButton)})
            EXPECT_EQ(b->maximumSize(), QSize(square, square));
        for (QPushButton* b : {static_cast<QPushButton*>(d.m_pSelectivePainterActiveButton),
                               static_cast<QPushButton*>(d.m_pSelectivePainterAmbientLightActiveButton)})
            EXPECT_EQ(b->maximumSize(), QSize(onOff, onOff));
        EXPECT_EQ(d.m_pSelectivePainterAmbientLightComboBox->maximumHeight(), c.large ? 32 : 24);
        EXPECT_EQ(d.m_pSelectivePainterAmbientLightComboBox->maxVisibleItems(), 10);
    }
}

TEST_F(PostProcessingToolGroups, AmbientModesCarryTheirKindInTheUserRole)
{
    Dock& d = build();
    QComboBox* combo = d.m_pSelectivePainterAmbientLightComboBox;
    ASSERT_EQ(combo->count(), 7);
    // The user role packs both numbers into one as kind * 256 + contour: 771 is 3 * 256 + 3, 776
    // is 3 * 256 + 8, and 262 is 1 * 256 + 6. Rows 1 and 4 are separators, which is why five modes
    // make seven rows.
    const struct
    {
        int row, data, kind, contour;
    } modes[] = {{0, 0, 0, 0}, {2, 771, 3, 3}, {3, 776, 3, 8}, {5, 258, 1, 2}, {6, 262, 1, 6}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.row);
        EXPECT_EQ(combo->itemData(m.row, Qt::UserRole).toInt(), m.data);
        GUI::SetCurrentIndex(combo, m.row, true);
        int kind = -1, contour = -1;
        // Outputs that are not wanted may be null; the two asked for start at -1, a value no mode
        // yields.
        d.getAmbientLightParameters(nullptr, &kind, &contour, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(kind, m.kind);
        EXPECT_EQ(contour, m.contour);
    }
    // the separators carry nothing
    EXPECT_FALSE(combo->itemData(1, Qt::UserRole).isValid());
    EXPECT_FALSE(combo->itemData(4, Qt::UserRole).isValid());

    // the sliders' ranges and defaults
    EXPECT_EQ(d.m_pSelectivePainterAmbientLightIntensitySlider->defaultValue(), 100);
    EXPECT_EQ(d.m_pSelectivePainterAmbientLightSoftnessSlider->minimum(), 1);
    EXPECT_EQ(d.m_pSelectivePainterAmbientLightSoftnessSlider->defaultValue(), 50);
    // The range runs to both sides of 0, so the neutral colour value lies in the middle of the
    // slider and not at its lower end.
    EXPECT_EQ(d.m_pSelectivePainterAmbientLightColorSlider->minimum(), -100);
    EXPECT_EQ(d.m_pSelectivePainterAmbientLightColorSlider->value(), 0);
    EXPECT_EQ(d.m_pSelectivePainterAmbientLightShadowSlider->value(), 100);
}

} // namespace
