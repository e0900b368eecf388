/*
 * Tests the common bases of docks and dialogs with small subclasses that open up their protected
 * parts. The docks take their width from the screen size recorded by MP_InitSettings(), so a test
 * sets the size before it builds a dock. The dialogs are run with exec(), which blocks; a callback
 * registered beforehand with AnswerNextModal() looks at the open dialog and closes it. Help text
 * and help mode pass between dialog, main window and info dock, the last reached through the
 * global g_pInfoDock, which is set while a main window exists.
 */
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/hdr_dockwidget.h"
#include "gui/widgets/hdr_infodialog.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;

namespace {

// Makes the protected scroll area, content widget and inner layout readable, and answers the
// request for help with a fixed text, so a test can recognise that text in the info dock.
class CTestDock : public HDRDockWidget
{
public:
    explicit CTestDock(const QString& title, const QString& help = QString())
        : HDRDockWidget(title)
        , m_sHelp(help)
    {
    }
    void infoText(QString& text) override { text = m_sHelp; }
    QScrollArea* scrollArea() const { return m_pScrollArea; }
    QWidget* contentWidget() const { return m_pContentWidget; }
    QVBoxLayout* innerLayout() const { return m_pInnerLayout; }

private:
    QString m_sHelp;
};

// A window with a help area, the way the options or batch windows build one.
class CHelpWindow : public HDRInfoDialog
{
public:
    // The label's fixed size gives the main part a known extent. The info area has to be created
    // explicitly; a plain HDRInfoDialog has none.
    explicit CHelpWindow(QWidget* parent)
        : HDRInfoDialog(parent)
    {
        auto* content = new QLabel("Inhalt", this);
        content->setFixedSize(200, 120);
        m_pMainLayout->addWidget(content);
        createInfoArea();
    }
};

class WindowBasesTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(4, 1920, 1080); }
    // Pending events run first, so that a dialog still closing can finish before the watchdog is
    // asked. The screen size is then put back, because the width test leaves another one behind.
    void TearDown() override
    {
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_Watchdog.Fired()) << "a modal dialog was left waiting";
        MP_InitSettings(4, 1920, 1080);
    }
    CModalWatchdog m_Watchdog;
};

} // namespace

TEST_F(WindowBasesTest, DockWidthsFollowTheScreenClass)
{
    struct SCase
    {
        int w, h;
        int dock, content;
    };
    // In each row the content is 10 narrower than the dock, for example 532 - 10 = 522. A size of
    // 0 x 0 gives the same widths as 1920 x 1080.
    const SCase cases[] = {
        { 3840, 2160, 532, 522 },
        { 2560, 1440, 432, 422 },
        { 1920, 1080, 362, 352 },
        { 0, 0, 362, 352 }, // before the engine recorded a screen
    };
    for (const SCase& c : cases) {
        MP_InitSettings(4, c.w, c.h);
        // Built anew for each size, after the settings were changed. Equal minimum and maximum
        // mean that the width is fixed.
        CTestDock dock("Dock");
        EXPECT_EQ(dock.minimumWidth(), c.dock) << c.w;
        EXPECT_EQ(dock.maximumWidth(), c.dock) << c.w;
        EXPECT_EQ(dock.contentWidget()->minimumWidth(), c.content) << c.w;
        EXPECT_EQ(dock.contentWidget()->maximumWidth(), c.content) << c.w;
    }
}

TEST_F(WindowBasesTest, DockLayoutAndFeatures)
{
    CTestDock dock("Belichtungen");
    EXPECT_EQ(dock.windowTitle(), "Belichtungen");
    EXPECT_EQ(dock.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(dock.features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(dock.widget(), dock.scrollArea());
    EXPECT_EQ(dock.scrollArea()->widget(), dock.contentWidget());
    EXPECT_EQ(dock.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(dock.scrollArea()->verticalScrollBar()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(dock.innerLayout()->contentsMargins(), QMargins(4, 5, 4, 5));
    EXPECT_EQ(dock.innerLayout()->parent(), nullptr); // the dock places it
}

TEST_F(WindowBasesTest, SetActiveMarksTheTitleOnceAndSendsHelp)
{
    HDRMainWindow mainWindow{ 0, QString(), QString() };
    ASSERT_NE(g_pInfoDock, nullptr);
    CTestDock dock("Presets", "<b>Hilfe zu Presets</b>");

    dock.setActive(true);
    // The second call must not wrap the title again: it stays ">> Presets <<" and does not become
    // ">> >> Presets << <<".
    dock.setActive(true);
    EXPECT_EQ(dock.windowTitle(), ">> Presets <<");
    ASSERT_EQ(g_pInfoDock, mainWindow.m_pInfoDockWidget);
    EXPECT_TRUE(mainWindow.m_pInfoDockWidget->m_pTextBrowser->toPlainText().contains("Hilfe zu Presets"));
    EXPECT_TRUE(g_pInfoDock->infoHtml().contains("Hilfe zu Presets"));

    // The plain title has to come back exactly, without leftover marks or spaces.
    dock.setActive(false);
    EXPECT_EQ(dock.windowTitle(), "Presets");
}

TEST_F(WindowBasesTest, SetActiveWithoutInfoDock)
{
    // Holds only if no main window is alive, including those of earlier tests. The title must then
    // still be marked, with no dock to send the help to.
    ASSERT_EQ(g_pInfoDock, nullptr);
    CTestDock dock("EXIF", "x");
    dock.setActive(true);
    EXPECT_EQ(dock.windowTitle(), ">> EXIF <<");
}

TEST_F(WindowBasesTest, InfoDialogFlagsAndPlainWindow)
{
    HDRInfoDialog dialog(nullptr);
    const Qt::WindowFlags f = dialog.windowFlags();
    for (Qt::WindowType t : { Qt::Dialog, Qt::MSWindowsFixedSizeDialogHint, Qt::WindowTitleHint,
                              Qt::CustomizeWindowHint, Qt::WindowCloseButtonHint })
        EXPECT_TRUE(f.testFlag(t)) << int(t);
    EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(dialog.hasInfoArea());
    // Without a help area and without a main window it simply shows.
    AnswerNextModal([&](QWidget*) { dialog.accept(); });
    // exec() returns only after the dialog is closed, so the callback that accepts it had to be
    // registered before this call.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST_F(WindowBasesTest, InfoDialogWithHelpOffHidesBrowserAndDock)
{
    HDRMainWindow mainWindow{ 0, QString(), QString() };
    mainWindow.setGeometry(100, 50, 1200, 800);
    mainWindow.show();
    // Shown on purpose although help is off, so that the hidden dock seen later is the work of the
    // dialog and not the starting state.
    g_pInfoDock->show();
    ASSERT_FALSE(mainWindow.m_pHelpAction->isChecked());

    // A child of mainWindow on the stack: declared after its parent, it is destroyed first and
    // leaves the parent's list of children. In the other order the parent would delete an object
    // it does not own by new.
    CHelpWindow window(&mainWindow);
    ASSERT_TRUE(window.hasInfoArea());
    EXPECT_TRUE(window.infoButton()->isCheckable());
    EXPECT_EQ(window.infoButton()->size(), QSize(34, 34));
    EXPECT_FALSE(window.infoButton()->icon().isNull());
    EXPECT_EQ(window.infoButton()->toolTip(), "<H4><p>Informationen</p></H4><p></p>");
    EXPECT_EQ(window.infoBrowser()->width(), 300);

    // Both start as true, the opposite of what is expected, so a callback that never ran makes the
    // checks fail.
    bool browserVisible = true, dockVisible = true;
    QPoint centre;
    AnswerNextModal([&](QWidget* m) {
        EXPECT_EQ(m, &window);
        browserVisible = window.infoBrowser()->isVisible();
        dockVisible = g_pInfoDock->isVisible();
        // Taken while the dialog is open. With the main window at the requested place the target
        // is (100 + 1299) / 2 = 699 and (50 + 849) / 2 = 449; a difference of 1 allows for
        // rounding.
        centre = window.frameGeometry().center();
        window.reject();
    });
    window.exec();
    EXPECT_FALSE(browserVisible);
    EXPECT_FALSE(dockVisible);
    // Centred on the main window (integer means of its edges).
    const QRect g = mainWindow.geometry();
    EXPECT_LE(std::abs(centre.x() - (g.left() + g.right()) / 2), 1);
    EXPECT_LE(std::abs(centre.y() - (g.top() + g.bottom()) / 2), 1);
    // Closing leaves help off and the info dock hidden.
    EXPECT_FALSE(mainWindow.m_pHelpAction->isChecked());
    // The dock was visible before the dialog opened, so closing follows the help action and does
    // not simply restore the earlier state.
    EXPECT_FALSE(g_pInfoDock->isVisible());
}

TEST_F(WindowBasesTest, InfoDialogMirrorsAndReturnsTheHelpMode)
{
    HDRMainWindow mainWindow{ 0, QString(), QString() };
    mainWindow.show();
    // The help action is enabled once a project is open.
    mainWindow.m_pHelpAction->setEnabled(true);
    mainWindow.m_pHelpAction->setChecked(true);
    // The dialog has no help text of its own here; its browser must show what the dock holds at
    // the moment of opening.
    g_pInfoDock->setInfoText("<p>Hilfetext des Docks</p>");
    g_pInfoDock->show();
    // Created after the action was checked above, so that change is not counted and the expected
    // number stays 0.
    QSignalSpy helpToggled(mainWindow.m_pHelpAction, &QAction::toggled);

    CHelpWindow window(&mainWindow);
    QSignalSpy showInfo(&window, &HDRInfoDialog::showInfo);
    bool browserVisible = false, buttonChecked = false, dockVisible = true;
    QString browserText;
    AnswerNextModal([&](QWidget*) {
        browserVisible = window.infoBrowser()->isVisible();
        buttonChecked = window.infoButton()->isChecked();
        browserText = window.infoBrowser()->toPlainText();
        dockVisible = g_pInfoDock->isVisible();
        // The user switches help off in the dialog.
        window.infoButton()->setChecked(false);
        // setChecked() does not emit clicked(), so the handler is called by hand to act as a press
        // of the button would.
        window.infoButtonClicked();
        EXPECT_FALSE(window.infoBrowser()->isVisible());
        window.accept();
    });
    window.exec();
    EXPECT_TRUE(browserVisible);
    EXPECT_TRUE(buttonChecked);
    EXPECT_EQ(browserText, "Hilfetext des Docks");
    EXPECT_FALSE(dockVisible);
    // One switch in the dialog gives one signal, and it carries the new state, false. Opening the
    // dialog with help on sends none.
    ASSERT_EQ(showInfo.count(), 1);
    EXPECT_FALSE(showInfo.at(0).at(0).toBool());
    // The main window follows the dialog, without signals of its help action.
    EXPECT_FALSE(mainWindow.m_pHelpAction->isChecked());
    EXPECT_EQ(helpToggled.count(), 0);
    EXPECT_FALSE(g_pInfoDock->isVisible());

    // Help on again in the main window: the next show mirrors it and closing
    // with help on shows the info dock again.
    mainWindow.m_pHelpAction->setChecked(true);
    AnswerNextModal([&](QWidget*) {
        browserVisible = window.infoBrowser()->isVisible();
        window.reject();
    });
    // The same dialog object runs a second time, so the help mode must be read at each opening and
    // not just at construction.
    window.exec();
    EXPECT_TRUE(browserVisible);
    EXPECT_TRUE(mainWindow.m_pHelpAction->isChecked());
    EXPECT_TRUE(g_pInfoDock->isVisible());

    // With nothing loaded the help action is disabled: the dock stays hidden.
    mainWindow.m_pHelpAction->setEnabled(false);
    // Help is requested but the action is disabled: the disabled action wins, although the dock
    // was visible a moment ago.
    mainWindow.setHelpFromDialog(true);
    EXPECT_FALSE(g_pInfoDock->isVisible());
}

TEST_F(WindowBasesTest, InfoAreaIsBuiltOnce)
{
    HDRMainWindow mainWindow{ 0, QString(), QString() };
    CHelpWindow window(&mainWindow);
    QTextBrowser* browser = window.infoBrowser();
    // The constructor already built the area. The second call must keep the same browser, since
    // pointers to it may be in use, and must not add another child.
    window.createInfoArea();
    EXPECT_EQ(window.infoBrowser(), browser);
    EXPECT_EQ(window.findChildren<QTextBrowser*>().size(), 1);
}
