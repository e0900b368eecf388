// The main window while an open or a save waits for another program's
// project lock, on a real X screen (Xvfb): key presses, a click on the menu
// bar and the window manager's close request, sent through the X server,
// reach the window during the wait. Typing goes into a text field, which
// repaints; File > Open, Save and Quit by their keys, the menu and the close
// are kept out of the wait. Once the other program lets go, the open and
// the save go through. The test program runs itself again under xvfb-run.

#include "tests/gui/shell/project_fixture.h"
#include "tests/gui/shell/x11_close.h"
#include "tests/gui/shell/xvfb_run.h"

#include "foundation/app_paths.h"
#include "foundation/file_lock.h"
#include "gui/shell/project_save_files.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

bool LockWaitOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Input sent to a window through the X server as another client sends it:
// keys by their letter (with modifiers) and mouse clicks.
class CXInput
{
public:
    CXInput()
        : m_pConnection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_pConnection))
            return;
        const xcb_setup_t* setup = xcb_get_setup(m_pConnection);
        m_Root = xcb_setup_roots_iterator(setup).data->root;
        m_MinKeycode = setup->min_keycode;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_pConnection,
            xcb_get_keyboard_mapping(m_pConnection, setup->min_keycode,
                                     uint8_t(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        if (reply == nullptr)
            return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int count = xcb_get_keyboard_mapping_keysyms_length(reply);
        const int per = reply->keysyms_per_keycode;
        for (int i = 0; per > 0 && i < count; ++i)
            if (i % per == 0 && syms[i] >= 'a' && syms[i] <= 'z' && m_aLetterCodes[syms[i] - 'a'] == 0)
                m_aLetterCodes[syms[i] - 'a'] = xcb_keycode_t(m_MinKeycode + i / per);
        std::free(reply);
        m_bReady = true;
    }
    ~CXInput() { xcb_disconnect(m_pConnection); }
    CXInput(const CXInput&) = delete;
    CXInput& operator=(const CXInput&) = delete;

    bool ready() const { return m_bReady; }
    // A press and release of the letter's key.
    bool Key(xcb_window_t window, char letter, uint16_t modifiers = 0)
    {
        const xcb_keycode_t code = letter >= 'a' && letter <= 'z' ? m_aLetterCodes[letter - 'a'] : 0;
        if (code == 0)
            return false;
        for (const uint8_t type : { uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE) }) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = code;
            event.time = XCB_CURRENT_TIME;
            event.root = m_Root;
            event.event = window;
            event.child = XCB_NONE;
            event.event_x = event.root_x = 1;
            event.event_y = event.root_y = 1;
            event.state = modifiers;
            event.same_screen = 1;
            xcb_send_event(m_pConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        return Sync();
    }
    // A left click at a point of the window.
    bool Click(xcb_window_t window, const QPoint& at, const QPoint& global)
    {
        for (const uint8_t type : { uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE) }) {
            xcb_button_press_event_t event{};
            event.response_type = type;
            event.detail = 1;
            event.time = XCB_CURRENT_TIME;
            event.root = m_Root;
            event.event = window;
            event.child = XCB_NONE;
            event.event_x = int16_t(at.x());
            event.event_y = int16_t(at.y());
            event.root_x = int16_t(global.x());
            event.root_y = int16_t(global.y());
            event.state = type == XCB_BUTTON_RELEASE ? uint16_t(XCB_BUTTON_MASK_1) : uint16_t(0);
            event.same_screen = 1;
            xcb_send_event(m_pConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        return Sync();
    }

private:
    // A round trip: the server has taken what was sent before.
    bool Sync()
    {
        std::free(xcb_get_input_focus_reply(m_pConnection, xcb_get_input_focus(m_pConnection), nullptr));
        return !xcb_connection_has_error(m_pConnection);
    }

    xcb_connection_t* m_pConnection = nullptr;
    xcb_window_t m_Root = 0;
    xcb_keycode_t m_MinKeycode = 0;
    xcb_keycode_t m_aLetterCodes[26] = {};
    bool m_bReady = false;
};

// What reached the window while a lock wait ran.
class CWaitWatch : public QObject
{
public:
    CWaitWatch(HDRMainWindow* window, QLineEdit* edit)
        : m_pWindow(window)
        , m_pEdit(edit)
    {
        qApp->installEventFilter(this);
    }
    ~CWaitWatch() override { qApp->removeEventFilter(this); }

    bool bPainted = false;      // the text field repainted
    QStringList shortcuts;      // shortcut events for the window's actions
    bool bClosed = false;       // the window system's close came
    bool bMenuPressed = false;  // the click on the menu bar came

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Seen before the window's own filter (installed earlier) judges it.
        if (!Helper::CFileLock::guiWaitRunning())
            return false;
        if (object == m_pEdit && event->type() == QEvent::Paint && m_pEdit->text() == QLatin1String("lk"))
            bPainted = true;
        if (event->type() == QEvent::Shortcut)
            if (auto* action = qobject_cast<QAction*>(object))
                shortcuts << action->objectName() + QLatin1Char(':') + action->text();
        if (object == m_pWindow && event->type() == QEvent::Close && event->spontaneous())
            bClosed = true;
        // (Sent without a time, a second click counts as a double click.)
        if (object == m_pWindow->menuBar() &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
            bMenuPressed = true;
        return false;
    }

private:
    HDRMainWindow* m_pWindow;
    QLineEdit* m_pEdit;
};

class ProjectLockWaitX11 : public TestSupport::CProjectWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        if (!LockWaitOnX11())
            return;
        QTemporaryDir* folder = TestSupport::ShippedShortcutFolder();
        EXPECT_NE(folder, nullptr) << "no settings/shortcuts.ini beside the build";
        if (folder != nullptr)
            Helper::SetAppFolderOverride(folder->path());
        CCalcWindowTest::SetUpTestSuite();
        Helper::SetAppFolderOverride(QString());
    }
    static void TearDownTestSuite()
    {
        if (LockWaitOnX11())
            CCalcWindowTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        if (!LockWaitOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        CProjectWindowTest::SetUp();
    }
    void TearDown() override
    {
        if (LockWaitOnX11())
            CProjectWindowTest::TearDown();
    }
};

} // namespace

TEST(ProjectLockWaitUnderXvfb, RunsTheWindowCasesOnAVirtualScreen)
{
    if (LockWaitOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("ProjectLockWaitX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"));
}

TEST_F(ProjectLockWaitX11, TheWindowAnswersWhileAnOpenOrASaveWaitsForAnotherProgramsLock)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    CXInput input;
    ASSERT_TRUE(input.ready());
    w.setGeometry(100, 100, 1400, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A text field of the window takes the typing.
    auto* edit = new QLineEdit(w.statusBar());
    w.statusBar()->addPermanentWidget(edit);
    edit->show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    const xcb_window_t id = xcb_window_t(w.winId());
    QMenu* file = w.fileMenu;
    ASSERT_NE(file, nullptr);
    const QPoint menuAt = w.menuBar()->actionGeometry(file->menuAction()).center();
    const QPoint menuInWindow = w.menuBar()->mapTo(&w, menuAt);

    // Commands that must not run inside the wait, by their keys.
    struct SKey
    {
        QAction* action;
        char letter;
    };
    const SKey keys[] = { { w.openProjectAct, 'o' }, { w.saveProjectAct, 's' }, { w.exitAct, 'q' } };
    for (const SKey& k : keys) {
        ASSERT_NE(k.action, nullptr);
        ASSERT_EQ(k.action->shortcut(), QKeySequence(QStringLiteral("Ctrl+") + QChar::fromLatin1(k.letter).toUpper()));
    }
    bool triggered = false;
    for (const SKey& k : keys)
        QObject::connect(k.action, &QAction::triggered, edit, [&] { triggered = true; });

    const QString project = m_Dir.filePath(QStringLiteral("waited/p.tarvoProject"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(project).path()));
    ASSERT_TRUE(Write(project));
    const QString lock = ProjectFiles::SNames::Of(project).lock;

    for (const bool save : { false, true }) {
        SCOPED_TRACE(save ? "a save waits" : "an open waits");
        edit->clear();
        w.saveProjectAct->setEnabled(true);
        w.statusBar()->clearMessage();
        triggered = false;
        // The other program's save holds the project.
        Helper::CFileLock other(lock);
        ASSERT_EQ(other.acquire(0), Helper::CFileLock::eLOCKED);
        CWaitWatch watch(&w, edit);
        bool sent = false;
        bool sentOk = false;
        bool modalOrPopup = false;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (!Helper::CFileLock::guiWaitRunning())
                return;
            modalOrPopup = modalOrPopup || QApplication::activeModalWidget() != nullptr ||
                           QApplication::activePopupWidget() != nullptr;
            if (!sent) {
                sent = true;
                sentOk = input.Key(id, 'l') && input.Key(id, 'k');
                for (const SKey& k : keys)
                    sentOk = input.Key(id, k.letter, XCB_MOD_MASK_CONTROL) && sentOk;
                sentOk = input.Click(id, menuInWindow, w.mapToGlobal(menuInWindow)) && sentOk;
                sentOk = TestSupport::CloseWindows({ QString::number(id) }) && sentOk;
                return;
            }
            // Everything reached the window, and it is still there: the
            // other program ends its save.
            if (edit->text() == QLatin1String("lk") && watch.bPainted && watch.shortcuts.size() == 3 &&
                watch.bClosed && watch.bMenuPressed && w.isVisible() && other.held())
                other.release(true);
        });
        step.start(10);

        testing::internal::CaptureStdout();
        bool done = false;
        QString failedPath, reason;
        if (save)
            done = w.saveRecoveryProject(project, &failedPath, &reason);
        else
            done = w.checkProjectFiles(project, &reason) == HDRMainWindow::ePC_OK;
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
        step.stop();

        EXPECT_TRUE(sentOk);
        EXPECT_TRUE(done) << reason.toStdString() << "\n" << log.toStdString();
        EXPECT_FALSE(other.held()) << "the wait never let the other program's end through";
        EXPECT_EQ(edit->text(), QStringLiteral("lk"));
        EXPECT_TRUE(watch.bPainted);
        EXPECT_EQ(watch.shortcuts.size(), 3) << watch.shortcuts.join('|').toStdString();
        EXPECT_TRUE(watch.bClosed);
        EXPECT_TRUE(watch.bMenuPressed);
        // Kept out: no command ran, no dialog or menu opened, the window stays.
        EXPECT_FALSE(triggered);
        EXPECT_FALSE(modalOrPopup);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.m_bWindowClosed);
        // Each refused with its line in the log, by the command's name.
        const auto refused = [&log](const QString& what) {
            return log.contains(QRegularExpression(QStringLiteral("Refused while running [^\\n]*lock wait[^\\n]*: ") +
                                                   QRegularExpression::escape(what)));
        };
        for (const SKey& k : keys)
            EXPECT_TRUE(refused(k.action->text())) << k.action->text().toStdString() << "\n" << log.toStdString();
        EXPECT_TRUE(refused(QStringLiteral("HDRMainWindow"))) << log.toStdString();
        EXPECT_TRUE(refused(QStringLiteral("QMenuBar"))) << log.toStdString();
        EXPECT_FALSE(QFileInfo::exists(lock));
        // What the wait was for stands whole.
        EXPECT_EQ(w.checkProjectFiles(project), HDRMainWindow::ePC_OK);
    }
    delete edit;
}
