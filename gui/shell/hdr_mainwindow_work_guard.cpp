// The main window while work runs: its commands (shortcuts, menus, tool
// bars, drops) are refused with a notice that does not block, and the
// strings of second starts are kept until the work has ended. Work serves
// events in nested loops; nothing of the window may start inside them.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/file_lock.h"
#include "foundation/running_work.h"
#include "gui/widgets/gui_support.h"

#include <QAction>
#include <QDockWidget>
#include <QDropEvent>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using GUI::LogLine;

namespace {

// The widget an event's receiver stands for: itself, or the first widget
// among its parents (an action's or a shortcut's window).
QWidget* ReceiverWidget(QObject* object)
{
    for (QObject* o = object; o != nullptr; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(o);
    return nullptr;
}

// The window whose hook runs when work ends (the last one installed).
const HDRMainWindow* s_pWorkGuardOwner = nullptr;

} // namespace

void HDRMainWindow::installWorkGuard()
{
    // Held weakly, and removed only by its own window: a window that goes
    // while another one owns the hook leaves it behind.
    s_pWorkGuardOwner = this;
    SetWorkEndedHook([window = QPointer<HDRMainWindow>(this)] {
        if (window && !window->m_lstKeptMessages.isEmpty())
            QTimer::singleShot(0, window.data(), &HDRMainWindow::runKeptMessages);
    });
}

void HDRMainWindow::removeWorkGuard()
{
    if (s_pWorkGuardOwner != this)
        return;
    s_pWorkGuardOwner = nullptr;
    SetWorkEndedHook(nullptr);
}

bool HDRMainWindow::refuseDuringWork(QObject* object, QEvent* event)
{
    if (!IsWorkRunning())
        return false;
    bool notice = true;
    switch (event->type()) {
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        break;
    // The rest of a gesture that may end in a command: dropped quietly.
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::DragMove:
        notice = false;
        break;
    // The window system's close (the title bar's button) while a save or
    // an open waits for another program's lock: the window stays. (Elsewhere
    // a close that comes in a nested loop goes through, as it did.)
    case QEvent::Close:
        if (object != this || !event->spontaneous() || !Helper::CFileLock::guiWaitRunning())
            return false;
        break;
    default:
        return false;
    }
    // Of this window: the window itself and the docks, tool bars and menus
    // it owns, also floating. Another window on the way up (a dialog, a tool
    // window, the progress window) answers for itself.
    bool own = false;
    for (QWidget* w = ReceiverWidget(object); w != nullptr; w = w->parentWidget()) {
        if (w == this) {
            own = true;
            break;
        }
        if (w->isWindow() && !qobject_cast<QDockWidget*>(w) && !qobject_cast<QToolBar*>(w) &&
            !qobject_cast<QMenu*>(w))
            break;
    }
    if (!own)
        return false;
    if (auto* drop = dynamic_cast<QDropEvent*>(event))
        drop->ignore();
    if (event->type() == QEvent::Close)
        event->ignore();
    if (notice) {
        QAction* action = qobject_cast<QAction*>(object);
        if (auto* button = qobject_cast<QToolButton*>(object); button && !action)
            action = button->defaultAction();
        // Commands that bring new image data keep the load refusal's text.
        const bool load = event->type() == QEvent::DragEnter || event->type() == QEvent::Drop ||
                          (action != nullptr &&
                           (action == loadExposureLatitudeAct || action == loadVideoExposureLatitudeAct ||
                            action == stackImagesAct || action == exposureSeriesBrowseAct ||
                            action == openProjectAct || action == historyShowAct || action == example1Act ||
                            action == example2Act));
        const QString text = load ? tr("Während einer Berechnung können keine neue Bilddaten geladen werden.")
                                  : tr("Während einer Berechnung ist dieser Befehl nicht möglich.");
        statusBar()->showMessage(text, 8000);
        const QString what =
            action != nullptr ? action->text() : QString::fromLatin1(object->metaObject()->className());
        LogLine(QStringLiteral("Refused while running ") + RunningWork().join(QStringLiteral(", ")) +
                QStringLiteral(": ") + what);
    }
    return true;
}

void HDRMainWindow::runKeptMessages()
{
    // One string per call, from the event loop; a string that loads is work
    // of its own, whose end brings the next. Once the window has closed the
    // strings stay for the log.
    if (m_lstKeptMessages.isEmpty() || IsWorkRunning() || m_bWindowClosed)
        return;
    const QString message = m_lstKeptMessages.takeFirst();
    LogLine(QStringLiteral("Kept message opened: ") + message);
    InterpretReceivedMessage(message, false);
    if (!m_lstKeptMessages.isEmpty() && !IsWorkRunning())
        QTimer::singleShot(0, this, &HDRMainWindow::runKeptMessages);
}
