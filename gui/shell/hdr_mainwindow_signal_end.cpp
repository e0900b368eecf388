// The end of the program on SIGTERM, SIGHUP or SIGINT (the end of a desktop
// session, kill, Ctrl+C): the window closes as on its close button, but
// nothing asks. A box or dialog open at that moment runs its own nested loop
// and would hold the end, so each one is rejected first; running work is
// asked to cancel, and the window closes once the event loop that runs is
// no longer inside either.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/running_work.h"
#include "gui/shell/termination_signals.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_progresswindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>

using GUI::LogLine;

void HDRMainWindow::endOnSignal(int signalNumber)
{
    const QString name =
        CTerminationSignals::signalName(signalNumber) + QStringLiteral(" (%1)").arg(signalNumber);
    if (m_iEndSignal != 0) {
        LogLine(QStringLiteral("Signal received: ") + name + QStringLiteral(": the program is ending already"));
        return;
    }
    m_iEndSignal = signalNumber;
    LogLine(QStringLiteral("Signal received: ") + name + QStringLiteral(": the program ends without asking"));
    // What is handed over from now on stays for the log.
    m_bWindowClosed = true;
    // The steps run from whichever loop runs: a box's, the work's or the main one.
    m_pEndTimer = new QTimer(this);
    m_pEndTimer->setInterval(10);
    connect(m_pEndTimer, &QTimer::timeout, this, &HDRMainWindow::continueEndOnSignal);
    m_pEndTimer->start();
    continueEndOnSignal();
}

bool HDRMainWindow::continueEndOnSignal()
{
    // Whatever the close itself opens gives way too.
    if (m_bEndClosing) {
        closeModalWindowsForEnd();
        return false;
    }
    // A rejected box's caller goes on in its own loop before the next step.
    if (closeModalWindowsForEnd())
        return false;
    if (IsWorkRunning() || MP_GetCalculationRunning() == 1 || MP_GetRealtimePreview() == 1) {
        MP_UI_SetCancelRequest(1);
        return false;
    }
    // The start's steps go on to their end first (their loads cancelled, their
    // boxes rejected); without a running event loop there is none to end yet.
    if (m_bStartStepsRunning || QThread::currentThread()->loopLevel() == 0)
        return false;
    // Asked to end already: a loop that runs still (one a box or a prompt
    // opened after the close) is ended too. The timer runs on until the
    // window goes, so what opens later gives way as well.
    if (m_bEndQuitAsked) {
        QCoreApplication::exit(0);
        return true;
    }
    MP_UI_SetCancelRequest(0);
    m_bEndClosing = true;
    // A close that does not go through (another close of the window still
    // runs) is tried again at the next step: the event loop ends only once
    // the close has kept the work.
    const bool closed = close();
    m_bEndClosing = false;
    if (!closed)
        return false;
    m_bEndQuitAsked = true;
    QCoreApplication::exit(0);
    return true;
}

bool HDRMainWindow::closeModalWindowsForEnd()
{
    bool closed = false;
    // A menu's own loop (a context menu) ends with the menu.
    for (int i = 0; i < 16 && QApplication::activePopupWidget() != nullptr; ++i) {
        QApplication::activePopupWidget()->close();
        closed = true;
    }
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : std::as_const(windows)) {
        // Rejecting one may delete another.
        if (window.isNull() || window == this || !window->isVisible() || window->windowModality() == Qt::NonModal)
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
            LogLine(QStringLiteral("Dialog rejected for the end: ") + dialog->windowTitle());
            dialog->reject();
            // A dialog that refuses its reject still leaves: hidden, its loop ends.
            if (!window.isNull() && window->isVisible())
                window->hide();
            closed = true;
        } else if (auto* progress = dynamic_cast<HDRProgressWindow*>(window.data());
                   progress != nullptr && !progress->continuePushButton()->isHidden() &&
                   progress->continuePushButton()->isEnabled()) {
            // An error the user would read first (a save that failed): the
            // log has it; the work goes on as after the user's continue.
            LogLine(QStringLiteral("Progress window continued for the end: ") + progress->windowTitle());
            progress->continuePushButton()->click();
            progress->continuePushButton()->setEnabled(false);
            closed = true;
        } else {
            // The progress window refuses: its work is asked to cancel.
            window->close();
            closed = closed || window.isNull() || !window->isVisible();
        }
    }
    return closed;
}

void HDRMainWindow::keepUnsavedWorkForNextStart()
{
    // Where the close's question would come up.
    const bool asked = !isFilterPluginMode() && MP_GetAskToSave() != 0 && saveProjectAct != nullptr &&
                       saveProjectAct->isEnabled() && !m_bExampleProject;
    if (!asked)
        return;
    QString failedPath, reason;
    const QString path = keepWorkAsRecovery(&failedPath, &reason);
    if (!path.isEmpty())
        LogLine(QStringLiteral("Unsaved work kept for the next start: ") + path);
    else
        LogLine(QStringLiteral("Unsaved work not kept: ") + failedPath + QStringLiteral(" could not be written") +
                (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
}
