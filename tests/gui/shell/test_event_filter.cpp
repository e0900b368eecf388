/*
 * Checks which events may be delivered while a calculation runs, and how the application ends when
 * an event handler throws. The first test hands events straight to the static filter and reads the
 * cancel request, which outlives the call and is therefore set to 0 before and after. The other
 * two start a probe program in its own process, pick the scenario by its argument and judge it by
 * what it prints.
 */
#include "gui/shell/hdr_application.h"

#include "engine/runtime/mp_settings.h"

#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

TEST(CalculationEventFilter, SwallowsUserInputOnly)
{
    MP_UI_SetCancelRequest(0);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent keyA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QTimerEvent timer(1);
    QEvent queued(QEvent::MetaCall);
    QEvent deferredDelete(QEvent::DeferredDelete);
    QEvent paint(QEvent::Paint);

    // Presses and moves of the mouse and the release of a key are held back, while an ordinary key
    // press passes. The cancel request is read after all eight calls, so none of them may have
    // raised it.
    EXPECT_FALSE(HDRApplication::deliverDuringCalculation(&click));
    EXPECT_FALSE(HDRApplication::deliverDuringCalculation(&move));
    EXPECT_FALSE(HDRApplication::deliverDuringCalculation(&release));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&keyA));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&timer));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&queued));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&deferredDelete));
    EXPECT_TRUE(HDRApplication::deliverDuringCalculation(&paint));
    EXPECT_EQ(MP_GetCancelRequest(), 0);

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape is withheld like the mouse events, but it also turns the cancel request from 0 to 1.
    EXPECT_FALSE(HDRApplication::deliverDuringCalculation(&esc));
    EXPECT_EQ(MP_GetCancelRequest(), 1);
    MP_UI_SetCancelRequest(0);
}

} // namespace

namespace {

TEST(FatalErrorHandling, ExceptionFromAnEventHandlerEndsTheLoopWithZero)
{
    struct SCase
    {
        const char* argument;
        const char* message;
        bool errorLine;
    };
    for (const SCase& c : { SCase{ "bad_alloc", "Ein schwerwiegender Speicherfehler ist aufgetreten", true },
                            SCase{ "other", "Ein schwerwiegender Fehler ist aufgetreten", false } }) {
        SCOPED_TRACE(c.argument);
        // Each case gets an empty home and temporary directory, so nothing the first probe run
        // leaves there can reach the second one.
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("TMPDIR", home.path());
        env.remove("HOME_FOR_TESTS");
        probe.setProcessEnvironment(env);
        probe.start(NOTIFY_PROBE_PATH, { c.argument });
        ASSERT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        // The exception still ends in a normal exit with code 0, so the two cases can be told
        // apart by their error text only.
        EXPECT_EQ(probe.exitCode(), 0);
        const QByteArray out = probe.readAllStandardOutput();
        const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
        EXPECT_TRUE(out.contains("Box: shown")) << out.toStdString();
        EXPECT_TRUE(out.contains("Exit: 0"));
        // sendMessage is for second instances only.
        EXPECT_TRUE(out.contains("First: 1 SendMessage: 0"));
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
        // Nothing could be saved, so the recovery sentence is left out.
        EXPECT_FALSE(err.contains("Projektdatei wurde gespeichert"));
        // Compares in both directions: the bad_alloc run has to print this line and the other run
        // must not.
        EXPECT_EQ(err.contains("Error std::bad_alloc sending event"), c.errorLine);
    }
}

} // namespace

namespace {

TEST(CalculationEventFilter, RealtimePreviewSwallowsClicksButServesTimersAndQueuedCalls)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("TMPDIR", home.path());
    env.remove("HOME_FOR_TESTS");
    probe.setProcessEnvironment(env);
    probe.start(NOTIFY_PROBE_PATH, { "filter" });
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QByteArray out = probe.readAllStandardOutput();
    EXPECT_TRUE(out.contains("Clicks: 0 Keys: 1 Cancel: 1 Timer: 1 Queued: 1")) << out.toStdString();
    // The counterpart to the 0 clicks above: without the preview a click does arrive, so the
    // filter is what stopped it.
    EXPECT_TRUE(out.contains("Clicks without preview: 1")) << out.toStdString();
}

} // namespace
