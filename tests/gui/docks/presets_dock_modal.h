#pragma once
// Answers the modal windows that the presets dock and the combination window
// open (file dialogs, message boxes, input dialogs) from a timer, one action
// per modal window in order. A window beyond the expected ones, or one still
// open the give-up time after it was seen, is rejected, so a test never hangs
// in a dialog.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace TestSupport {

using PresetModalAction = std::function<void(QWidget*)>;

// Counts of one answering run; dropping the last reference stops the run,
// so no answer is left waiting for a later test's window.
struct SPresetModalLog
{
    int iAnswered = 0;
    int iRejectedLate = 0;
    QPointer<QTimer> pTimer;
    ~SPresetModalLog()
    {
        if (pTimer)
            pTimer->deleteLater();
    }
};

inline std::shared_ptr<SPresetModalLog> AnswerPresetModals(std::deque<PresetModalAction> actions,
                                                            int giveUpMs = 20000)
{
    auto log = std::make_shared<SPresetModalLog>();
    auto pending = std::make_shared<std::deque<PresetModalAction>>(std::move(actions));
    auto last = std::make_shared<QPointer<QWidget>>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto* timer = new QTimer(qApp);
    log->pTimer = timer;
    std::weak_ptr<SPresetModalLog> weak = log;
    QObject::connect(timer, &QTimer::timeout, qApp, [=]() {
        const std::shared_ptr<SPresetModalLog> alive = weak.lock();
        if (!alive) {
            timer->stop();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        const bool fresh = modal && modal->isVisible() && modal != last->data();
        // The give-up time counts from the last window seen, and a new window
        // always gets its answer: a window built slowly under load (the GUI
        // thread busy for longer than the give-up time) must not find the
        // watch already gone. The watch ends with the log.
        if (!fresh) {
            if (clock->elapsed() > giveUpMs) {
                if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    ++alive->iRejectedLate;
                    dialog->reject();
                    clock->restart();
                }
            }
            return;
        }
        *last = modal;
        clock->restart();
        // a window nobody expected is closed at once
        if (pending->empty()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                ++alive->iRejectedLate;
                dialog->reject();
            }
            return;
        }
        const PresetModalAction action = pending->front();
        pending->pop_front();
        ++alive->iAnswered;
        action(modal);
    });
    timer->start(5);
    return log;
}

// A file dialog answered with one text in its name field (several files:
// "\"a.ini\" \"b.ini\""); an empty text cancels.
inline PresetModalAction ChoosePresetFiles(const QString& folder, const QString& names, QString* caption = nullptr,
                                           QString* proposed = nullptr)
{
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        if (caption)
            *caption = dialog->windowTitle();
        if (proposed)
            *proposed = dialog->selectedFiles().value(0);
        if (names.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(folder);
        // Typed without the completion, which would select each file once:
        // a name typed twice stays twice.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit) {
            const QSignalBlocker block(edit);
            edit->setText(names);
        }
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    };
}

// A message box: its text is kept, then it is closed.
inline PresetModalAction ReadPresetMessage(QString* text, QString* title = nullptr)
{
    return [=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box) {
            *text = box->text();
            if (title)
                *title = box->windowTitle();
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

} // namespace TestSupport
