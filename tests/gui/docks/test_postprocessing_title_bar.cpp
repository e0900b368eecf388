// The post-processing dock's title bar (mode buttons, three tool-bar rows,
// send-back buttons), its two catalogue groups and the chosen-filter group,
// on each screen class and in the real main window.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/postprocessing_dock.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QStackedWidget>

#include <memory>

using TestSupport::BuildQuietWindow;
using TestSupport::CMainWindowHome;

namespace {

using Dock = HDRPostProcessingDockWidget;

// A quiet main window in a home of its own; docks built beside its own one
// take it as parent (and as receiver of the highlight).
class PostProcessingTitleBar : public ::testing::Test
{
protected:
    // Home and window are built once and shared by all tests of the suite, so a test that changes
    // the window's own dock has to put it back.
    static void SetUpTestSuite()
    {
        // The screen size is a global setting and has to stand before the window is built, because
        // the docks take their sizes from it.
        MP_InitSettings(1, 1920, 1080);
        s_pHome = new CMainWindowHome();
        // release() hands the window over to the raw pointer; TearDownTestSuite deletes it.
        s_pWindow = BuildQuietWindow().release();
    }
    static void TearDownTestSuite()
    {
        // Taken down in reverse order of building: the window goes while its home still exists.
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
        // Global settings outlive the suite, so they are left at the size it started with.
        MP_InitSettings(1, 1920, 1080);
    }
    void TearDown() override
    {
        // Docks built by a test are already destroyed here. The global pointer and the service
        // must name a living dock for the next test, so both are set to the window's own one, and
        // the screen size goes back to the default.
        g_pPostProcessingDock = s_pWindow->m_pPostProcessingDockWidget;
        PostProcessingServices::SetDock(s_pWindow->m_pPostProcessingDockWidget);
        MP_InitSettings(1, 1920, 1080);
    }
    // A dock of its own on a screen of the given size.
    static std::unique_ptr<Dock> build(int width, int height)
    {
        // The size has to be set before the constructor runs. It stays in force after the return,
        // until TearDown or the next build.
        MP_InitSettings(1, width, height);
        // What the constructor prints is captured and dropped, which keeps it out of the test
        // output. The capture must be ended before another one can start.
        testing::internal::CaptureStdout();
        // The dock has both a Qt parent and a unique_ptr. The pointer goes first, at the end of
        // the test, and a destroyed QObject takes itself off its parent's list, so the window does
        // not delete it again.
        auto dock = std::make_unique<Dock>(QStringLiteral("title bar"), s_pWindow);
        testing::internal::GetCapturedStdout();
        return dock;
    }
    static Dock& own() { return *s_pWindow->m_pPostProcessingDockWidget; }
    // The widgets of title-bar row index that the mode step shows.
    static QList<QWidget*> shownInRow(Dock& d, int index)
    {
        // The index counts the items of the title-bar layout: 0 is the mode row, 1 to 3 are the
        // tool-bar rows. An item that is no layout, such as a send-back button, gives an empty
        // list.
        QList<QWidget*> shown;
        QLayoutItem* row = d.titleBarWidget()->layout()->itemAt(index);
        if (!row || !row->layout())
            return shown;
        // isHidden() tells only whether the widget itself was hidden, so it also works while the
        // window is not on screen, where isVisible() would be false for all. Spacers have no
        // widget and are skipped. The result keeps the layout order.
        for (int i = 0; i < row->layout()->count(); ++i)
            if (QWidget* w = row->layout()->itemAt(i)->widget(); w && !w->isHidden())
                shown << w;
        return shown;
    }

    static inline CMainWindowHome* s_pHome = nullptr;
    static inline HDRMainWindow* s_pWindow = nullptr;
};

// Builds a fresh dock per screen size, since these sizes are checked as construction leaves them.
TEST_F(PostProcessingTitleBar, SizesFollowTheScreenClass)
{
    struct SCase
    {
        const char* what;
        int width, height;
        QSize toggle;
        QSize postProcessList;
        int toolbarHeight, bulk, emptyStackHeight;
    };
    // Not every value grows at each step: tool-bar height and bulk buttons are the same on the
    // small and medium screens and change only on the large one.
    const SCase cases[] = {
        {"small", 1920, 1080, {76, 20}, {310, 207}, 32, 24, 19},
        {"medium", 2560, 1440, {93, 20}, {380, 262}, 32, 24, 24},
        {"large", 3840, 2160, {118, 28}, {480, 317}, 40, 32, 29},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Dock> d = build(c.width, c.height);
        // Minimum and maximum are both checked, because only equal limits fix the size of a
        // button.
        for (QPushButton* b : {d->m_pFilterListTMImportanceAllButton, d->m_pFilterListTMImportance3Button,
                               d->m_pFilterListImportanceAllButton, d->m_pFilterListImportance3Button}) {
            EXPECT_EQ(b->minimumSize(), c.toggle);
            EXPECT_EQ(b->maximumSize(), c.toggle);
        }
        EXPECT_EQ(d->m_pPostProcessList->minimumSize(), c.postProcessList);
        EXPECT_EQ(d->m_pPostProcessList->maximumSize(), c.postProcessList);
        for (int i = 0; i < Dock::c_iToolbarButtonCount; ++i) {
            EXPECT_EQ(d->toolbarButton(i)->minimumHeight(), c.toolbarHeight) << i;
            EXPECT_EQ(d->toolbarButton(i)->maximumHeight(), c.toolbarHeight) << i;
        }
        for (QPushButton* b : {d->m_pToolbarAllOnButton, d->m_pToolbarAllOffButton})
            EXPECT_EQ(b->maximumSize(), QSize(c.bulk, c.bulk));
        // Built for 30 rows, then sized for the empty stack (one row).
        EXPECT_EQ(d->m_pChoosenFilterList->maximumHeight(), c.emptyStackHeight);
        // The row limit stays at 30 although the list has just been sized for a single row.
        EXPECT_EQ(d->m_iChoosenFilterMaxRows, 30);
        EXPECT_EQ(d->m_pFilterSearchLineEdit->maximumHeight(), c.width == 3840 ? 32 : 24);
        // Building requests no run.
        EXPECT_EQ(d->runRequestCount(), 0);
    }
}

// Uses the window's own dock under changing screen sizes, so the height must follow the current
// settings and not those the dock was built with.
TEST_F(PostProcessingTitleBar, StackHeightFollowsTheEntriesInSinglePrecision)
{
    struct SCase
    {
        const char* what;
        // The expected height is for the capped row count and is no plain multiple of one row. On
        // the small screen one row gives 19, but 19 entries make 20 rows and give 360, not 380. On
        // the medium screen 40 entries would make 41 rows, which are cut to 30 and give 689.
        int width, height, entries, expected;
    };
    // Rows are entries + 1, at most m_iChoosenFilterMaxRows (30).
    const SCase cases[] = {
        {"small, 19", 1920, 1080, 19, 360},  {"medium, 9", 2560, 1440, 9, 231},
        {"large, 19", 3840, 2160, 19, 560},  {"small, none", 1920, 1080, 0, 19},
        {"medium, 40", 2560, 1440, 40, 689},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        MP_InitSettings(1, c.width, c.height);
        Dock& d = own();
        d.m_pChoosenFilterList->clear();
        for (int i = 0; i < c.entries; ++i)
            d.m_pChoosenFilterList->addItem(QStringLiteral("entry %1").arg(i));
        d.updateListHeader();
        EXPECT_EQ(d.m_pChoosenFilterList->maximumHeight(), c.expected);
        // The static helper gets nothing but the row count, so it takes the screen class from the
        // global settings. It must agree with what updateListHeader applied.
        EXPECT_EQ(Dock::choosenFilterListHeight(std::min(c.entries + 1, d.m_iChoosenFilterMaxRows)), c.expected);
        d.m_pChoosenFilterList->clear();
    }
    // Settings first, then the header: the other way round the shared dock would keep a height for
    // the last screen of the table.
    MP_InitSettings(1, 1920, 1080);
    own().updateListHeader();
}

// The stack's context menu works through buttons that stay hidden. The test checks that they are
// hidden, that the menu's signals take effect, and that the buttons are wired to the main window.
TEST_F(PostProcessingTitleBar, StackContextEntriesClickTheHiddenButtons)
{
    const std::unique_ptr<Dock> d = build(1920, 1080);
    for (QPushButton* b : {d->m_pStacklistAllActiveButton, d->m_pStacklistUptothisButton,
                           d->m_pStacklistOnlythisButton, d->m_pStacklistAllInActiveButton})
        EXPECT_TRUE(b->isHidden());
    // The element type is written out so that each pointer is converted to QPushButton*; a bare
    // braced list is only accepted when all its pointers have the same declared type.
    for (QPushButton* b : std::initializer_list<QPushButton*>{d->m_pFilterAllButton, d->m_pFilterNoneButton, d->m_pFilterMaskButton,
                           d->m_pFilterAIButton, d->m_pFilterEnhanceButton, d->m_pFilterGeometryButton,
                           d->m_pFilterExposureButton, d->m_pFilterColorizeButton, d->m_pFilterSmoothButton,
                           d->m_pFilterArtisticButton, d->m_pFilterPanoramaButton})
        EXPECT_TRUE(b->isHidden());

    // The all-active entry reaches choosenFilterButtonClicked: every entry
    // ends checked.
    for (int i = 0; i < 3; ++i) {
        // Plain items without an operator are enough here. They start unchecked, so that
        // activating all has something to change, and the list owns them once they are added.
        auto* item = new QListWidgetItem(QStringLiteral("entry %1").arg(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        d->m_pChoosenFilterList->addItem(item);
    }
    // Emitting the signal stands for choosing the menu entry; no menu is opened.
    emit d->m_pChoosenFilterList->contextFilterAllActivate();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d->m_pChoosenFilterList->item(i)->checkState(), Qt::Checked) << i;
    emit d->m_pChoosenFilterList->contextFilterAllDeactivate();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d->m_pChoosenFilterList->item(i)->checkState(), Qt::Unchecked) << i;
    // The same click highlights the dock through the main window.
    EXPECT_TRUE(QObject::disconnect(d->m_pStacklistAllActiveButton, &QPushButton::clicked, s_pWindow,
                                    &HDRMainWindow::highlightPostProcessingDockWidget));
    // disconnect() returns true only if such a connection existed, which proves the wiring without
    // running the highlight. It also cuts the connection, so this is done on a dock of the test's
    // own and not on the window's.
    EXPECT_TRUE(QObject::disconnect(d->m_pFilterAllButton, &QPushButton::clicked, s_pWindow,
                                    &HDRMainWindow::highlightPostProcessingDockWidget));
    d->m_pChoosenFilterList->clear();
}

// Compares the visible buttons of each tool-bar row, in order, while the dock is switched between
// its two modes.
TEST_F(PostProcessingTitleBar, ToolbarRowsByModeWithoutStoredStates)
{
    Dock& d = own();
    // The rows below are the ones for a home without stored button states, so an existing file
    // stops the test here.
    ASSERT_FALSE(QFile::exists(d.userDataPath() + QStringLiteral("pptoolbar.ini")));
    EXPECT_EQ(d.m_pToolbarMultipleTonemappingButton->text(), QStringLiteral("TMmu"));
    EXPECT_EQ(d.m_pToolbarStructureButton->text(), QStringLiteral("Stru"));
    EXPECT_TRUE(d.m_pToolbarMultipleTonemappingButton->icon().isNull());
    // The title bar: mode row, three tool-bar rows, four send-back buttons.
    QLayout* bar = d.titleBarWidget()->layout();
    // One mode row, three tool-bar rows and four buttons make eight. It is an ASSERT because the
    // lines below read items up to index 7 without checking them for null.
    ASSERT_EQ(bar->count(), 8);
    EXPECT_EQ(bar->contentsMargins(), QMargins(4, 5, 4, 5));
    EXPECT_EQ(bar->itemAt(0)->layout()->itemAt(0)->widget(), d.m_pModeFinishButton);
    EXPECT_EQ(bar->itemAt(0)->layout()->itemAt(1)->widget(), d.m_pModeExpertButton);
    const QWidget* sendBack[4] = {d.m_pExportLRButton, d.m_pExportPSButton, d.m_pExportPSEButton,
                                  d.m_pExportCancelButton};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->itemAt(4 + i)->widget(), sendBack[i]) << i;

    // Order counts: the lists are compared place by place with the layout, from the all-on button
    // at the left end to the all-off button at the right.
    const QList<QWidget*> finishRow1 = {d.m_pToolbarAllOnButton,       d.m_pToolbarRadarButton,
                                        d.m_pToolbarPOIButton,         d.m_pToolbarHDRProfileButton,
                                        d.m_pToolbarHDRAlgorithmButton, d.m_pToolbarSCAButton,
                                        d.m_pToolbarOptimizerButton,   d.m_pToolbarColortonesButton,
                                        d.m_pToolbarAllOffButton};
    const QList<QWidget*> finishRow2 = {d.m_pToolbarVirtualDetailButton, d.m_pToolbarGrainButton,
                                        d.m_pToolbarSelectivePainterButton, d.m_pToolbarColorModuleButton,
                                        d.m_pToolbarLUTButton,           d.m_pToolbarNeuralNetworkButton,
                                        d.m_pToolbarStencilPainterButton, d.m_pToolbarFocusPeakingButton,
                                        d.m_pToolbarWebAnimButton,       d.m_pToolbarVRMLButton};
    // The finishing row without the optimizer and colour tones buttons. The second row is empty in
    // expert mode and the third is empty in finishing mode.
    const QList<QWidget*> expertRow1 = {d.m_pToolbarAllOnButton,       d.m_pToolbarRadarButton,
                                        d.m_pToolbarPOIButton,         d.m_pToolbarHDRProfileButton,
                                        d.m_pToolbarHDRAlgorithmButton, d.m_pToolbarSCAButton,
                                        d.m_pToolbarAllOffButton};
    const QList<QWidget*> expertRow3 = {d.m_pToolbarExpertInfoButton, d.m_pToolbarEffectListButton,
                                        d.m_pToolbarChoosenEffectsButton};
    struct SCase
    {
        const char* what;
        QPushButton* mode;
        bool stackEntry;
        QList<QWidget*> rows[3];
    };
    // The cases run in order on one dock. The third adds a stack entry, which brings up the effect
    // parameters button, and the last returns to finishing mode to show that nothing of expert
    // mode is left over.
    const SCase cases[] = {
        {"finishing", d.m_pModeFinishButton, false, {finishRow1, finishRow2, {}}},
        {"expert", d.m_pModeExpertButton, false, {expertRow1, {}, expertRow3}},
        {"expert with a stack entry", d.m_pModeExpertButton, true,
         {expertRow1, {}, expertRow3 + QList<QWidget*>{d.m_pToolbarEffectParamsButton}}},
        {"finishing again", d.m_pModeFinishButton, false, {finishRow1, finishRow2, {}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The stack is brought into its state before the click, because the mode step that follows
        // decides by it whether the effect parameters button is shown.
        d.m_pChoosenFilterList->clear();
        if (c.stackEntry)
            d.m_pChoosenFilterList->addItem(QStringLiteral("entry"));
        c.mode->click();
        // Tool-bar rows start at layout index 1, after the mode row, so r = 2 reads item 3.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(shownInRow(d, 1 + r), c.rows[r]) << "row " << r + 1;
        // The tone-mapping group stays hidden in both modes.
        EXPECT_TRUE(d.m_pTonemappingCollapsible->isHidden());
    }
    // The dock is shared with the other tests, so the stack is emptied and the mode step is run
    // once more to match it.
    d.m_pChoosenFilterList->clear();
    d.SetupDockWidgetByMode();
}

// The two catalogue groups start differently: tone mapping with its importance 3 filter, the
// effects with all shown.
TEST_F(PostProcessingTitleBar, ListsStartStatesAndSearchLength)
{
    const std::unique_ptr<Dock> d = build(1920, 1080);
    EXPECT_TRUE(d->m_pFilterListTMImportance3Button->isChecked());
    EXPECT_FALSE(d->m_pFilterListTMImportanceAllButton->isChecked());
    EXPECT_TRUE(d->m_pFilterListImportanceAllButton->isChecked());
    EXPECT_FALSE(d->m_pFilterListImportance3Button->isChecked());
    EXPECT_TRUE(d->m_pTonemappingCollapsible->isHidden());
    // The category buttons are in a layout no widget shows.
    EXPECT_EQ(d->m_pFilterButtonLayout->count(), 11);
    // Without a parent the layout belongs to no widget and places nothing on screen, yet it still
    // holds the eleven category buttons.
    EXPECT_EQ(d->m_pFilterButtonLayout->parent(), nullptr);
    EXPECT_EQ(d->m_pFilterEnhanceButton->styleSheet(),
              QStringLiteral("QPushButton { background: rgba(248,255,57,28); }"));
    EXPECT_EQ(d->m_pFilterPanoramaButton->styleSheet(), QStringLiteral("QPushButton { background: rgba(0,0,0,255); }"));

    // One character more than the field takes. Text set from code is cut to 100 as well, not only
    // typed text.
    d->m_pFilterSearchLineEdit->setText(QString(101, QLatin1Char('x')));
    EXPECT_EQ(d->m_pFilterSearchLineEdit->text().size(), 100);
    EXPECT_EQ(d->m_pFilterSearchLineEdit->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(PostProcessingTitleBar, SendBackButtonsByHost)
{
    const std::unique_ptr<Dock> d = build(3840, 2160);
    QPushButton* const buttons[4] = {d->m_pExportLRButton, d->m_pExportPSButton, d->m_pExportPSEButton,
                                     d->m_pExportCancelButton};
    // Packs the four states into one string in the order of the array, so "0011" means the last
    // two buttons are shown. One comparison then covers the hidden buttons too.
    auto shown = [&] {
        QString s;
        for (QPushButton* b : buttons)
            s += b->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        return s;
    };
    // No button is offered until a host has been named.
    EXPECT_EQ(shown(), QStringLiteral("0000"));
    for (int i = 0; i < 4; ++i) {
        // The three send buttons share one height on the large screen, and the cancel button at
        // index 3 is lower.
        EXPECT_EQ(buttons[i]->maximumHeight(), i < 3 ? 46 : 36) << i;
        EXPECT_TRUE(buttons[i]->text().startsWith(QStringLiteral("  "))) << i;
    }
    // Each call sets all four buttons anew. The cancel button shown here goes away with the second
    // host, then comes back for the third together with that host's own button.
    d->setImportApplication(QStringLiteral("Aperture"), QStringLiteral("FILTER"));
    EXPECT_EQ(shown(), QStringLiteral("0001"));
    d->setImportApplication(QStringLiteral("PHOTOSHOP"), QString());
    EXPECT_EQ(shown(), QStringLiteral("0000"));
    d->setImportApplication(QStringLiteral("Photoshop Elements"), QStringLiteral("FILTER"));
    EXPECT_EQ(shown(), QStringLiteral("0011"));
}

} // namespace
