/*
 * Polls a block shared with later starts of the program and hands the texts found there to whoever
 * is connected to messageAvailable. Polling only queues the delivery, and the delivery emits one
 * message at a time, so a receiver may run an event loop of its own. The same object filters the
 * application's events while a calculation runs. It also wraps notify(), so an exception from an
 * event handler leads to a recovery save, a message box and a request to quit.
 */
#include "gui/shell/hdr_application.h"

#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaMethod>
#include <QTimer>

#include <new>
#include <typeinfo>

HDRApplication::HDRApplication(int& argc, char** argv, const QString& key)
    : QApplication(argc, argv)
    , m_InstanceBlock(key)
{
    // A filter on the application object sees events for the objects of the main thread before
    // they do, so the object filters itself here.
    installEventFilter(this);
    // With neither a running instance nor ownership of the block the constructor ends here: no
    // polling, and m_strOperatingSystem stays empty.
    if (!m_InstanceBlock.isRunning() && !m_InstanceBlock.isOwner())
        return;
    if (m_InstanceBlock.isOwner()) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &HDRApplication::checkForMessage);
        timer->start(100);
    }
    m_strOperatingSystem = tr("Betriebssystem") + QStringLiteral(": ");
}

HDRApplication::~HDRApplication() = default;

void HDRApplication::checkForMessage()
{
    m_InstanceBlock.poll();
    // The receiver may show a box or load inside the slot: from the timer's
    // own slot, Qt would not fire the timer again until it returned, and
    // later starts would wait unseen. A queued call leaves the timer free.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&HDRApplication::messageAvailable);
    // Without the flag, ticks that come before the queued call has run would each queue another
    // one.
    if (m_InstanceBlock.hasMessages() && isSignalConnected(signal) && !m_bDeliveryQueued) {
        m_bDeliveryQueued = true;
        QMetaObject::invokeMethod(this, &HDRApplication::deliverMessages, Qt::QueuedConnection);
    }
}

void HDRApplication::deliverMessages()
{
    // Cleared before the loop, so a poll made while a receiver shows a box can queue a nested
    // delivery. Cleared after it, new messages would wait until the box closed.
    m_bDeliveryQueued = false;
    // Held until a receiver is connected; one at a time, so a message
    // delivered by a nested call (polled while the receiver runs) follows
    // the older ones.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&HDRApplication::messageAvailable);
    // Both tests are repeated after each emit: a nested call may have emptied the queue, or the
    // receiver may have disconnected.
    while (m_InstanceBlock.hasMessages() && isSignalConnected(signal))
        emit messageAvailable(m_InstanceBlock.takeMessage());
}

bool HDRApplication::event(QEvent* e)
{
    if (e->type() == QEvent::FileOpen) {
        // The path is only stored, and a second FileOpen event replaces the first.
        m_strOpenFile = static_cast<QFileOpenEvent*>(e)->file();
        return true;
    }
    return QApplication::event(e);
}

bool HDRApplication::deliverDuringCalculation(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            MP_UI_SetCancelRequest(1);
            return false;
        }
        // Other keys reach their widget, while the Shortcut and ShortcutOverride events below are
        // held back.
        return true;
    // User input is swallowed; everything else (painting, timers, queued
    // calls, deferred deletes) still runs so workers are served.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
        return false;
    default:
        return true;
    }
}

bool HDRApplication::eventFilter(QObject* object, QEvent* e)
{
    const bool base = QApplication::eventFilter(object, e);
    if (MP_GetDeGhostRunning() == 0 && MP_GetRealtimePreview() != 1 && MP_GetBrowserMode() <= 0)
        return base;
    // The meanings are opposite: true from deliverDuringCalculation() lets the event pass, true
    // from an event filter stops it.
    return deliverDuringCalculation(e) ? base : true;
}

void HDRApplication::showFatalError(const QString& message, const QString& errorLine)
{
    // The work is kept before box.exec() starts a new event loop, in which further handlers could
    // fail.
    bool saved = false;
    // Beside an older recovery project, never over it.
    if (g_pMainWindow != nullptr)
        saved = !g_pMainWindow->keepWorkAsRecovery().isEmpty();
    QString text = tr("Client Version") + QStringLiteral(": ") + QStringLiteral("V6.13.04017") +
                   QStringLiteral(" (64-Bit)") + QStringLiteral("\r\n") + m_strOperatingSystem +
                   QStringLiteral("\r\n\r\n") + message + QStringLiteral("\r\n\r\n");
    if (saved)
        text += tr("Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären "
                   "Programmstart automatisch geladen.") +
                QStringLiteral("\r\n\r\n");
    text += errorLine;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Critical, QString(), text);
    box.exec();
    // This only asks the event loop to end; control returns to notify(), which reports the event
    // as not handled.
    QCoreApplication::exit(0);
}

bool HDRApplication::notify(QObject* receiver, QEvent* e)
{
    try {
        // Handlers run inside this call, so what they throw arrives here. std::bad_alloc has to be
        // caught before the catch-all, which would otherwise take it and lose the detail line.
        return QApplication::notify(receiver, e);
    } catch (const std::bad_alloc& error) {
        const QString line = QString::asprintf("Error %s sending event %s to object %s (%s)", error.what(),
                                               typeid(*e).name(), receiver->objectName().toLocal8Bit().constData(),
                                               typeid(*receiver).name());
        showFatalError(tr("Ein schwerwiegender Speicherfehler ist aufgetreten"), line);
    } catch (...) {
        showFatalError(tr("Ein schwerwiegender Fehler ist aufgetreten"), QString());
    }
    return false;
}
