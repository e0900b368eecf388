#pragma once

#include "tests/support/sanitizer_scale.h"

// Helpers for tests that run modal dialogs: the next modal widget is answered
// from the event loop, and a watchdog closes any modal left open so a test
// fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace TestSupport {

// Calls action with the next active modal widget once one appears (polled
// from the event loop). Gives up after giveUpMs (by default a hang guard, longer
// in sanitizer builds, where a window can take seconds to be built).
inline void AnswerNextModal(std::function<void(QWidget*)> action, int giveUpMs = 5000 * kSanitizerSlowdown)
{
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, action, giveUpMs]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (clock->elapsed() > giveUpMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// While alive, closes every modal widget that has stayed open for limitMs
// with the event loop running, and remembers that it had to. The time counts
// from when the modal is first seen, not from the test's start: a slow set-up
// (a main window built on a loaded machine) must not close a dialog the test
// is about to answer.
class CModalWatchdog
{
public:
    explicit CModalWatchdog(int limitMs = 10000)
    {
        m_Timer.setSingleShot(false);
        limitMs *= kSanitizerSlowdown;   // a hang guard, never a result
        QObject::connect(&m_Timer, &QTimer::timeout, [this, limitMs]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != m_pSeen.data() || m_pSeen.isNull()) {
                m_pSeen = modal;
                m_Open.start();
                return;
            }
            if (m_Open.elapsed() < limitMs)
                return;
            while ((modal = QApplication::activeModalWidget()) != nullptr) {
                m_bFired = true;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(-1);
                else
                    modal->close();
                if (QApplication::activeModalWidget() == modal)
                    break;
            }
            m_pSeen = nullptr;
        });
        m_Timer.start(100);
    }
    bool Fired() const { return m_bFired; }

private:
    QTimer m_Timer;
    QPointer<QWidget> m_pSeen;
    QElapsedTimer m_Open;
    bool m_bFired = false;
};

} // namespace TestSupport
