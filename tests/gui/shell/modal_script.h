#pragma once
// Answers every modal window that opens while it lives: message boxes by
// their text (a button's text to click, or "" to close the box without a
// button), file dialogs with a path (or "" to cancel). Each text seen is
// kept in order.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace TestSupport {

class CModalScript
{
public:
    CModalScript()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this]() { Tick(); });
        m_Timer.start(5);
    }
    // The answer to a box with this text (the last answer set wins).
    void Answer(const QString& boxText, const QString& button) { m_Answers[boxText] = button; }
    // The path typed into the next file dialogs ("" cancels).
    void FileDialog(const QString& path) { m_strFile = path; }
    // Texts for the next file dialogs, one each in order, before the path above.
    void FileDialogs(const QStringList& texts) { m_lstFiles = texts; }
    // Runs with each file dialog before it is answered.
    void OnFileDialog(std::function<void(QFileDialog*)> hook) { m_fnFileHook = std::move(hook); }
    // Runs with each box before it is answered.
    void OnBox(std::function<void(QMessageBox*)> hook) { m_fnHook = std::move(hook); }
    // Runs with any other dialog before it is rejected.
    void OnDialog(std::function<void(QDialog*)> hook) { m_fnDialogHook = std::move(hook); }
    // Texts of the boxes seen, "<file dialog>" for a file dialog.
    QStringList m_lstSeen;

private:
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("scriptAnswered").toBool())
            return;
        modal->setProperty("scriptAnswered", true);
        // Answered from the event loop once the window's exec runs.
        QTimer::singleShot(0, modal, [this, modal]() { Act(modal); });
    }
    void Act(QWidget* modal)
    {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            m_lstSeen << QStringLiteral("<file dialog>");
            if (m_fnFileHook)
                m_fnFileHook(dialog);
            const QString text = m_lstFiles.isEmpty() ? m_strFile : m_lstFiles.takeFirst();
            if (text.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectNameFilter(dialog->nameFilters().value(0));
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(text);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            // A name the dialog refuses (no such file, wrong folder) would keep it
            // open for ever: close it and note it, so the test fails instead of hanging.
            // (Only a hang breaker: a loaded machine may take seconds to accept.)
            QTimer::singleShot(20000, dialog, [this, dialog]() {
                if (dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
                    m_lstSeen << QStringLiteral("<file dialog refused>");
                    dialog->reject();
                }
            });
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            m_lstSeen << QStringLiteral("<dialog>");
            if (auto* other = qobject_cast<QDialog*>(modal)) {
                if (m_fnDialogHook)
                    m_fnDialogHook(other);
                other->reject();
                // a kept window may be shown again
                other->setProperty("scriptAnswered", false);
            }
            return;
        }
        m_lstSeen << box->text();
        if (m_fnHook)
            m_fnHook(box);
        const QString answer = m_Answers.value(box->text());
        for (QAbstractButton* button : box->buttons())
            if (!answer.isEmpty() && button->text() == answer) {
                button->click();
                return;
            }
        box->done(0);
    }

    QTimer m_Timer;
    QMap<QString, QString> m_Answers;
    QString m_strFile;
    QStringList m_lstFiles;
    std::function<void(QFileDialog*)> m_fnFileHook;
    std::function<void(QMessageBox*)> m_fnHook;
    std::function<void(QDialog*)> m_fnDialogHook;
};

} // namespace TestSupport
