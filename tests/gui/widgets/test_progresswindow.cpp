/*
 * Tests the progress window on its own, fed by direct calls, and behind a progress thread fed by
 * the global progress functions. The fixture installs the window factory, so a thread built in a
 * test gets its own window, reached through HDRProgressWindow::Active(). Tests that read text,
 * title or bar of such a window run the event loop first. That window goes with its thread: after
 * the thread's end Active() is null, and g_pProgressThread must be null again. Ending a thread
 * that carries an error blocks until continue is pressed, so the error tests start a timer
 * beforehand.
 */
#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_progresswindow.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/windows/hdr_options_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMoveEvent>
#include <QProgressBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ProgressWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HDRProgressWindow::InstallFactory();
        // Placements are static and outlive their window, so a place recorded by one test would
        // otherwise decide where the window of the next test opens.
        HDRProgressWindow::ResetPlacements();
        MP_UI_SetLivePreviewMode(0);
        // A thread left over from elsewhere would mix its state into this test. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_EQ(g_pProgressThread, nullptr);
    }
    void TearDown() override
    {
        // Fails when a test leaves its thread registered. The factory is taken out after this
        // check, while the main window still exists.
        EXPECT_EQ(g_pProgressThread, nullptr);
        SetProgressWindowFactory(nullptr);
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so it is there
    // for the whole test body. The placement test needs it as the window to centre on.
    HDRMainWindow m_MainWindow{ 0, QString(), QString() };
};

// Builds a message that a test hands straight to a window, without a thread. The default fraction
// of -1 lies outside the range 0 to 1 and serves messages that are about their text or level.
SMessage Message(int level, const QString& text, float fraction = -1.0f)
{
    SMessage m;
    m.step = 1;
    m.level = level;
    m.text = text;
    m.fraction = fraction;
    return m;
}

// Processes events until the condition holds or the time is up.
template <typename F>
bool WaitFor(F condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running any events, and one that comes true in the last round still counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

} // namespace

TEST_F(ProgressWindowTest, BuildsHiddenWithItsParts)
{
    HDRProgressWindow window(QStringLiteral("Fortschritt"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fortschritt"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window.minimumSize(), window.maximumSize()); // fixed size
    // isHidden() instead of !isVisible(): the children of a window that has not been shown are not
    // visible in any case, while isHidden() tells whether the part itself would stay away once the
    // window shows.
    EXPECT_TRUE(window.log()->isHidden());
    EXPECT_TRUE(window.log()->isReadOnly());
    EXPECT_TRUE(window.continuePushButton()->isHidden());
    EXPECT_TRUE(window.stopButton()->isHidden());
    EXPECT_FALSE(window.stopButton()->isEnabled());
    EXPECT_FALSE(window.iconLabel()->isHidden());
    EXPECT_FALSE(window.iconLabel()->pixmap().isNull()); // the drawn busy icon
    EXPECT_FALSE(window.continuePushButton()->icon().isNull());
    EXPECT_EQ(window.progressBar()->value(), 0);
    EXPECT_EQ(window.progressBar()->maximum(), 100);
    EXPECT_TRUE(window.continuePushButton()->toolTip().startsWith(QStringLiteral("<H4><p>")));
    EXPECT_EQ(window.highestLevel(), 0);
}

TEST_F(ProgressWindowTest, MessagesColourTheLogAndMoveTheBar)
{
    HDRProgressWindow window(QStringLiteral("Fortschritt"));
    window.receiveMessage(Message(0, QString(), 0.25f), 0.25f);
    // An empty text adds no line, so the first block of the log belongs to the first message with
    // text sent further down.
    EXPECT_TRUE(window.log()->toPlainText().isEmpty());
    EXPECT_EQ(window.progressBar()->value(), 25);
    window.receiveMessage(Message(0, QString(), 0.0f), 0.0f); // 0 leaves the bar
    EXPECT_EQ(window.progressBar()->value(), 25);
    // 0.999 of the 100 steps is 99.9; the bar must read 99, so it does not look finished before
    // the work is.
    window.receiveMessage(Message(0, QString(), 0.999f), 0.999f);
    EXPECT_EQ(window.progressBar()->value(), 99); // truncated

    // Level 1 is yellow and level 2 red; level 3 has the same green as level 0, although it ranks
    // highest in highestLevel().
    const struct { int level; QColor colour; } cases[] = {
        { 0, QColor(128, 255, 128) }, { 1, QColor(255, 255, 128) },
        { 2, QColor(255, 128, 128) }, { 3, QColor(128, 255, 128) },
    };
    for (const auto& c : cases)
        window.receiveMessage(Message(c.level, QStringLiteral("Zeile %1").arg(c.level)), 0.5f);
    // The four messages must form four blocks in the order of sending, so the walk over the blocks
    // runs in step with the table.
    QTextBlock block = window.log()->document()->firstBlock();
    for (const auto& c : cases) {
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.text(), QStringLiteral("Zeile %1").arg(c.level));
        const QColor colour = block.begin().fragment().charFormat().foreground().color();
        EXPECT_EQ(colour, c.colour) << "level " << c.level;
        block = block.next();
    }
    EXPECT_EQ(window.highestLevel(), 3);
    // A later, lower level must not pull the maximum down: 3 stays after a message of level 1,
    // even one without text.
    window.receiveMessage(Message(1, QString()), 0.5f);
    EXPECT_EQ(window.highestLevel(), 3);
}

TEST_F(ProgressWindowTest, TitleCancelAndClose)
{
    HDRProgressWindow window(QStringLiteral("Fortschritt"));
    // The new text is put behind the title given at construction, with a space between, and does
    // not replace it.
    window.updateWindowTitle(QStringLiteral("Bilder laden"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fortschritt Bilder laden"));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.close()); // refused
    EXPECT_TRUE(window.isVisible());

    // Taken while the log is still hidden, as the base for the growth checked at the end.
    const int heightBefore = window.height();
    GUI::CPushButton* stop = window.enableCancel(false);
    EXPECT_EQ(stop, window.stopButton());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(stop->isHidden());
    EXPECT_TRUE(window.iconLabel()->isHidden());
    EXPECT_TRUE(window.continuePushButton()->isHidden());
    EXPECT_TRUE(window.log()->isHidden());
    // The argument decides about the log: false swapped the icon for the stop button and left the
    // log hidden, true brings the log in as well.
    window.enableCancel(true);
    EXPECT_FALSE(window.log()->isHidden());
    // The window grows with the log so that the log can be read.
    EXPECT_GE(window.height(), heightBefore + window.log()->height());
}

TEST_F(ProgressWindowTest, PlacementFollowsTheUser)
{
    // Hidden windows and explicit move events keep the window system's frame
    // out of the comparison.
    auto moveTo = [](QWidget& w, QPoint p) {
        // Qt holds back the move event of a hidden widget until it is shown, so the event is sent
        // by hand. The old position has to be read before the move.
        const QPoint old = w.pos();
        w.move(p);
        QMoveEvent event(w.pos(), old);
        QCoreApplication::sendEvent(&w, &event);
    };
    m_MainWindow.setGeometry(100, 80, 900, 700);
    const QRect main = m_MainWindow.geometry();
    // The same integer means as QRect::center(). With the geometry as set above, right is 100 +
    // 900 - 1 = 999 and bottom 80 + 700 - 1 = 779, which gives (549, 429).
    const QPoint centre((main.left() + main.right()) / 2, (main.top() + main.bottom()) / 2);
    QRect first, dragged;
    {
        HDRProgressWindow window(QStringLiteral("Fortschritt"));
        EXPECT_EQ(window.frameGeometry().center(), centre); // centred on the main window
        // A move onto its own position: the first move event fixes the first placement and does
        // not count as a choice of the user.
        moveTo(window, window.pos());
        first = HDRProgressWindow::FirstPlacement();
        EXPECT_EQ(first, window.frameGeometry());
        EXPECT_FALSE(HDRProgressWindow::UserPlacement().isValid());

        moveTo(window, first.topLeft() + QPoint(37, 23)); // the user drags it
        dragged = HDRProgressWindow::UserPlacement();
        EXPECT_EQ(dragged, window.frameGeometry());
        // A position equal to the first placement is not taken as a drag, so the dragged place
        // stays remembered.
        moveTo(window, first.topLeft()); // back onto the first place
        EXPECT_EQ(HDRProgressWindow::UserPlacement(), dragged);
        EXPECT_EQ(HDRProgressWindow::FirstPlacement(), first);
    }
    {
        // The first window is gone by now; the place reaches this one through the static placement
        // alone.
        HDRProgressWindow window(QStringLiteral("Fortschritt"));
        EXPECT_EQ(window.pos(), dragged.topLeft()); // opens where the user left one
    }
    // Without this the first placement recorded above would still be valid, and the wait below
    // would succeed at once without any event.
    HDRProgressWindow::ResetPlacements();
    {
        // A shown window records its first placement through the real event.
        HDRProgressWindow window(QStringLiteral("Fortschritt"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(WaitFor([] { return HDRProgressWindow::FirstPlacement().isValid(); }));
    }
}

TEST_F(ProgressWindowTest, ThreadFeedsItsWindow)
{
    {
        // The delay of 60000 is far longer than the test runs, so the window exists and takes data
        // but stays hidden.
        HDRProgressThread thread(1, 60000);
        HDRProgressWindow* window = HDRProgressWindow::Active();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Fortschritt"));
        PlanProgressStep(12, false);
        PlanProgressStep(13, false);
        SetProgressOfStep(12, 1.0f);
        SetProgressTitle(QStringLiteral("Speichern"));
        AddProgressText(13, QStringLiteral("Hinweis"), 1);
        // Running events until the title arrives gives the window the chance to take in what the
        // calls above sent; reading the widgets without the wait could find them unchanged.
        ASSERT_TRUE(WaitFor([&] { return window->windowTitle().endsWith(QStringLiteral("Speichern")); }));
        // One of the two planned steps is complete, yet the bar reads 33 and not 50: the total is
        // not the plain mean of these two steps.
        EXPECT_EQ(window->progressBar()->value(), 33);
        EXPECT_EQ(window->log()->toPlainText(), QStringLiteral("Hinweis"));
        EXPECT_EQ(window->highestLevel(), 1);
        EXPECT_FALSE(window->isVisible()); // the delay has not passed
    }
    EXPECT_EQ(HDRProgressWindow::Active(), nullptr);
}

TEST_F(ProgressWindowTest, DelayDecidesWhetherTheWindowShows)
{
    // A calculation shorter than the delay never shows the window.
    bool everShown = false;
    {
        HDRProgressThread thread(1, 60000);
        HDRProgressWindow* window = HDRProgressWindow::Active();
        ASSERT_NE(window, nullptr);
        PlanProgressStep(1, false);
        for (int i = 1; i <= 10; ++i) {
            SetProgressOfStep(1, float(i) / 10.0f);
            // Sampled inside the loop because the window goes with the thread at the end of the
            // block; the flag keeps the result for the check after it.
            everShown = everShown || window->isVisible();
        }
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(everShown);

    // With a delay of 0 the window is up before the calculation starts.
    {
        HDRProgressThread thread(1, 0);
        HDRProgressWindow* window = HDRProgressWindow::Active();
        ASSERT_NE(window, nullptr);
        // Checked without running the event loop: with delay 0 the constructor itself has to bring
        // the window up.
        EXPECT_TRUE(window->isVisible());
    }

    // A calculation that outlasts a short delay gets its window.
    {
        HDRProgressThread thread(1, 30);
        HDRProgressWindow* window = HDRProgressWindow::Active();
        ASSERT_NE(window, nullptr);
        // Here the window appears later, so events must run; the wait ends as soon as it is
        // visible.
        EXPECT_TRUE(WaitFor([&] { return window->isVisible(); }));
    }
}

TEST_F(ProgressWindowTest, ErrorWaitsForContinue)
{
    bool clicked = false, watchdog = false, visibleAtClick = false, logAtClick = false;
    QString logText;
    {
        // Held by pointer so that the thread can be ended by reset() while the timer below is
        // still alive. At the end of the scope the timer, declared later, would be destroyed first
        // and nobody could press continue.
        auto thread = std::make_unique<HDRProgressThread>(1, 60000);
        HDRProgressWindow* window = HDRProgressWindow::Active();
        ASSERT_NE(window, nullptr);
        PlanProgressStep(0, false);
        PlanProgressStep(4, false);
        AddProgressText(4, QStringLiteral("Datei nicht gespeichert"), 2);

        // Press continue once the error prompt is up; the watchdog ends the
        // wait if that never happens, so the test cannot hang.
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            GUI::CPushButton* button = window->continuePushButton();
            // clicked is tested first, so after the press later timeouts return without touching
            // the window, which may be gone by then.
            if (clicked || !window->isVisible() || button->isHidden())
                return;
            visibleAtClick = true;
            logAtClick = !window->log()->isHidden();
            logText = window->log()->toPlainText();
            // Set before the click, so that a timeout arriving while the click is handled does not
            // press a second time.
            clicked = true;
            QTest::mouseClick(button, Qt::LeftButton);
        });
        presser.start(20);
        // With presser as context the shot is dropped when presser is destroyed, so it cannot run
        // later on locals that no longer exist.
        QTimer::singleShot(15000, &presser, [&] {
            if (g_pProgressThread != nullptr && g_pProgressThread->isWaitingForContinue()) {
                watchdog = true;
                g_pProgressThread->continueClicked();
            }
        });
        thread.reset(); // blocks until continue
    }
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(watchdog);
    EXPECT_TRUE(visibleAtClick); // shown although the delay had not passed
    EXPECT_TRUE(logAtClick);
    EXPECT_TRUE(logText.contains(QStringLiteral("Datei nicht gespeichert")));
    // The prompt reaches the log because step 0 is planned.
    EXPECT_TRUE(logText.contains(QStringLiteral("Es ist ein Fehler aufgetreten")));
}

TEST_F(ProgressWindowTest, ErrorPromptClosesWithEscapeAndReturnAsWithItsButton)
{
    const struct
    {
        const char* name;
        Qt::Key key;
    } cases[] = { { "Escape", Qt::Key_Escape }, { "Return", Qt::Key_Return }, { "Enter (keypad)", Qt::Key_Enter } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool pressed = false, watchdog = false, focusOnButton = false;
        // Starts at -1, not 0, so the check for 0 holds only if the count was really taken.
        int clicksBeforeError = -1;
        {
            auto thread = std::make_unique<HDRProgressThread>(1, 60000);
            HDRProgressWindow* window = HDRProgressWindow::Active();
            ASSERT_NE(window, nullptr);
            PlanProgressStep(4, false);
            // Running, without an error: the keys change nothing.
            window->show();
            ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
            int clicks = 0;
            QObject::connect(window->continuePushButton(), &QPushButton::clicked, [&clicks] { ++clicks; });
            QTest::keyClick(window, c.key);
            // Copied before the error is reported, because the connection goes on counting and the
            // key that answers the prompt may add to it.
            clicksBeforeError = clicks;
            AddProgressText(4, QStringLiteral("Datei nicht gespeichert"), 2);

            // Once the prompt is up, the key goes where the keyboard is.
            QTimer presser;
            QObject::connect(&presser, &QTimer::timeout, [&] {
                if (pressed || !window->isVisible() || window->continuePushButton()->isHidden())
                    return;
                pressed = true;
                QWidget* focus = QApplication::focusWidget();
                // Read before the key is sent, since the key ends the wait and the focus may move
                // with it.
                focusOnButton = focus == window->continuePushButton();
                QTest::keyClick(focus != nullptr ? focus : window, c.key);
            });
            presser.start(20);
            QTimer::singleShot(15000, &presser, [&] {
                if (g_pProgressThread != nullptr && g_pProgressThread->isWaitingForContinue()) {
                    watchdog = true;
                    g_pProgressThread->continueClicked();
                }
            });
            thread.reset(); // blocks until the key continued
        }
        EXPECT_EQ(clicksBeforeError, 0);
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(focusOnButton);
        EXPECT_FALSE(watchdog);
    }
}

TEST_F(ProgressWindowTest, WarningsDoNotHoldTheEnd)
{
    HDRProgressThread thread(1, 60000);
    PlanProgressStep(4, false);
    AddProgressText(4, QStringLiteral("Warnung"), 1);
    // No timer presses continue here, so finish() has to return by itself: level 1 does not wait,
    // unlike level 2 in the tests above.
    thread.finish();
    EXPECT_FALSE(thread.isWaitingForContinue());
    EXPECT_FALSE(thread.isRunning());
    // The window is still there after finish(); it goes when the thread object is destroyed.
    EXPECT_TRUE(HDRProgressWindow::Active()->continuePushButton()->isHidden());
}

TEST_F(ProgressWindowTest, OptionsWindowComboControlsProgress)
{
    HDROptionsWindow options;
    QComboBox* combo = options.m_pProgressBarComboBox;
    // The caller passes 250 throughout, so 500 and 1000 show that the entry chosen in the options
    // overrides the caller's delay.
    const struct { int entry; int delay; } cases[] = { { 1, 500 }, { 2, 1000 }, { 3, 250 } };
    for (const auto& c : cases) {
        combo->setCurrentIndex(c.entry);
        HDRProgressThread thread(1, 250);
        EXPECT_EQ(thread.showDelay(), c.delay) << c.entry;
    }
    {
        // No current item uses the caller's delay.
        combo->setCurrentIndex(-1);
        HDRProgressThread thread(1, 250);
        EXPECT_EQ(thread.showDelay(), 250);
    }
    combo->setCurrentIndex(0);
    {
        // Clears the progress first, so that the 0.5 read below must come from SetProgress().
        MP_UI_ResetProgress();
        // Entry 0 turns the window off altogether: even delay 0, which otherwise shows it at once,
        // creates none. Progress values are still recorded.
        HDRProgressThread thread(1, 0);
        EXPECT_FALSE(thread.isActiveThread());
        EXPECT_EQ(HDRProgressWindow::Active(), nullptr);
        SetProgress(1, 0.5f);
        EXPECT_FLOAT_EQ(MP_GetProgress(), 0.5f);
    }
    // The choice works on threads built later without being passed to them, so the test does not
    // end on entry 0, which would leave them without a window.
    combo->setCurrentIndex(3);
}
