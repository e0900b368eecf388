// Runs the application object with a widget whose event handler throws, and
// closes the message box it shows, so a test can watch the outcome.
#include "gui/shell/hdr_application.h"

#include "engine/runtime/mp_settings.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

// Throws only for a posted User event, so the exception leaves event() and unwinds into the
// application object that delivered it. Other events go to QObject as usual.
class CThrowingObject : public QObject
{
public:
    explicit CThrowingObject(bool badAlloc) : m_bBadAlloc(badAlloc) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            if (m_bBadAlloc)
                throw std::bad_alloc();
            throw std::runtime_error("broken");
        }
        return QObject::event(e);
    }
    bool m_bBadAlloc;
};

// Counts what reaches it.
class CCountingObject : public QObject
{
public:
    bool event(QEvent* e) override
    {
        // Counting happens on arrival, so an event stopped on its way through the application
        // object leaves both counters unchanged.
        if (e->type() == QEvent::MouseButtonPress)
            ++m_iClicks;
        else if (e->type() == QEvent::KeyPress)
            ++m_iKeys;
        return QObject::event(e);
    }
    int m_iClicks = 0;
    int m_iKeys = 0;
};

// Sends input while a realtime preview runs and reports what was delivered.
int RunFilterProbe(HDRApplication& app)
{
    CCountingObject target;
    // Cleared first, so that the cancel value printed below comes from this run's input.
    MP_UI_SetCancelRequest(0);
    MP_UI_SetRealtimePreview(1);
    int timerRuns = 0, queuedRuns = 0;
    // Neither this timer nor the queued call can run before exec() below. Both capture locals by
    // reference, which are still alive then.
    QTimer::singleShot(0, &target, [&timerRuns] { ++timerRuns; });
    QMetaObject::invokeMethod(&target, [&queuedRuns] { ++queuedRuns; }, Qt::QueuedConnection);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers before it returns, so these three need no event loop.
    QCoreApplication::sendEvent(&target, &click);
    QCoreApplication::sendEvent(&target, &key);
    QCoreApplication::sendEvent(&target, &esc);
    QTimer::singleShot(300, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("Clicks: %d Keys: %d Cancel: %d Timer: %d Queued: %d\n", target.m_iClicks, target.m_iKeys,
                MP_GetCancelRequest(), timerRuns, queuedRuns);
    MP_UI_SetRealtimePreview(0);
    // The counter is not reset: if the first click was held back, a delivered one prints 1 here,
    // otherwise 2.
    QCoreApplication::sendEvent(&target, &click);
    std::printf("Clicks without preview: %d\n", target.m_iClicks);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool badAlloc = argc > 1 && QByteArray(argv[1]) == "bad_alloc";
    const bool filter = argc > 1 && QByteArray(argv[1]) == "filter";
    // The process id keeps probes that run at the same time from sharing a name.
    HDRApplication app(argc, argv, QStringLiteral("tarvo-notify-probe-%1").arg(QCoreApplication::applicationPid()));
    if (filter)
        return RunFilterProbe(app);
    std::printf("First: %d SendMessage: %d\n", app.isRunning() ? 0 : 1, app.sendMessage(QStringLiteral("x")) ? 1 : 0);
    CThrowingObject thrower(badAlloc);
    thrower.setObjectName(QStringLiteral("thrower"));
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        // The timer repeats and also fires inside a modal box's own event loop. Ticks without a
        // box do nothing.
        if (QWidget* box = QApplication::activeModalWidget()) {
            std::printf("Box: shown\n");
            std::fflush(stdout);
            box->close();
        }
    });
    closer.start(200);
    // The queue owns the event and delivers it once exec() runs, so the throw happens inside the
    // loop.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    const int code = app.exec();
    std::printf("Exit: %d\n", code);
    return code;
}
