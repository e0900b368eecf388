#pragma once
// The program's message box (at most a yes button, always a no button, which
// is the default), its one-line text input dialog, and the helpers built on
// them.

#include <QInputDialog>
#include <QMessageBox>
#include <QString>

#include <exception>

class QPushButton;

class HDRMessageBox : public QMessageBox
{
public:
    // No yes button when yesText is empty.
    HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  const QString& yesText, const QString& noText);

    void setYesDefault();
    // True only when the box has a yes button and it was the one clicked.
    bool isYesClicked() const;

    QPushButton* yesButton() const { return m_pYesButton; }
    QPushButton* noButton() const { return m_pNoButton; }

private:
    QPushButton* m_pYesButton = nullptr;
    QPushButton* m_pNoButton = nullptr;
};

class HDRInputDialog : public QInputDialog
{
public:
    HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                   const QString& okText, const QString& cancelText);
};

namespace GUI {

// A critical message with one button; nothing when show is false.
void ShowCriticalMessage(QWidget* parent, const QString& title, const QString& text, const QString& buttonText,
                         bool show);
// Reports a caught exception to the user.
void ShowCriticalError(const std::exception& exception);
// The edited text when the dialog is accepted, else a null string.
QString InputText(QWidget* parent, const QString& title, const QString& label, const QString& text,
                  const QString& okText, const QString& cancelText);

} // namespace GUI
