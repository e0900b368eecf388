/*
 * Wraps QMessageBox and QInputDialog with the program's own button texts and offers blocking
 * helpers on top of them. The helpers build the dialog on the stack, replace its style sheet with
 * one for the screen size and run exec, so they return after the user has answered. A box with an
 * empty yes text serves as a plain notice, its no button being the sole one.
 */
#include "gui/widgets/hdr_messagebox.h"

#include "foundation/screen.h"

#include <QPushButton>

HDRMessageBox::HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                             const QString& yesText, const QString& noText)
    : QMessageBox(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    if (!yesText.isEmpty())
        m_pYesButton = addButton(yesText, QMessageBox::YesRole);
    m_pNoButton = addButton(noText, QMessageBox::NoRole);
    // Enter therefore answers no, unless the caller switches with setYesDefault before showing the
    // box.
    setDefaultButton(m_pNoButton);
}

void HDRMessageBox::setYesDefault()
{
    if (m_pYesButton != nullptr)
        setDefaultButton(m_pYesButton);
}

bool HDRMessageBox::isYesClicked() const
{
    // The null test matters: clickedButton() is null until a button was clicked, and would then
    // equal a missing yes button.
    return m_pYesButton != nullptr && clickedButton() == m_pYesButton;
}

HDRInputDialog::HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                               const QString& okText, const QString& cancelText)
    : QInputDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(title);
    // The trailing spaces widen the dialog.
    setLabelText(label + QString(50, QLatin1Char(' ')));
    setTextValue(text);
    setOkButtonText(okText);
    setCancelButtonText(cancelText);
}

namespace GUI {

void ShowCriticalMessage(QWidget* parent, const QString& title, const QString& text, const QString& buttonText,
                         bool show)
{
    if (!show)
        return;
    // The empty yes text leaves one button, the no button labelled with buttonText.
    HDRMessageBox box(parent, QMessageBox::Critical, title, text, QString(), buttonText);
    box.setStyleSheet(IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                      : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

void ShowCriticalError(const std::exception& exception)
{
    // No parent is passed, so an error can be reported before a main window exists. what() is read
    // in the local 8-bit encoding.
    ShowCriticalMessage(nullptr, QStringLiteral("Critical Error"),
                        QStringLiteral("A system error has occurred: %1").arg(QString::fromLocal8Bit(exception.what())),
                        QStringLiteral("Ok"), true);
}

QString InputText(QWidget* parent, const QString& title, const QString& label, const QString& text,
                  const QString& okText, const QString& cancelText)
{
    HDRInputDialog dialog(parent, title, label, text, okText, cancelText);
    dialog.setStyleSheet(
        IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
                        : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    if (dialog.exec() == QDialog::Accepted)
        return dialog.textValue();
    // A caller testing isEmpty() cannot tell a cancelled dialog from an accepted empty text.
    return QString();
}

} // namespace GUI
