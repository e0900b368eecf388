/*
 * Turns the end of a modal dialog into one of three results and asks or informs the user through
 * message boxes. Show runs the event loop and reads m_bControlledClose afterwards;
 * CloseControlled, called while that loop runs, sets the flag and rejects the dialog. The free
 * functions first check their own switches and the options window, and build a box only if neither
 * suppresses it.
 */
#include "gui/widgets/gui_dialog.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>

namespace GUI {

CDialog::CDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
}

CDialog::~CDialog() = default;

QString CDialog::ResultName(EResult result)
{
    switch (result) {
    case eACCEPTED: return QStringLiteral("eACCEPTED");
    case eREJECTED: return QStringLiteral("eREJECTED");
    case eCONTROLLED_CLOSED: break;
    }
    return QStringLiteral("eCONTROLLED_CLOSED");
}

CDialog::EResult CDialog::Show()
{
    // A dialog object can be shown repeatedly, so a controlled close of an earlier run must not
    // colour this result.
    m_bControlledClose = false;
    const int code = exec();
    EResult result = eCONTROLLED_CLOSED;
    if (!m_bControlledClose) {
        // Qt's codes are Rejected 0 and Accepted 1, the reverse of EResult, so they are mapped by
        // name and cannot be cast.
        if (code == QDialog::Rejected)
            result = eREJECTED;
        else if (code == QDialog::Accepted)
            result = eACCEPTED;
    }
    LogLine(QStringLiteral("GUI::CDialog::Show() -> Return value: %1").arg(ResultName(result)));
    return result;
}

void CDialog::CloseControlled()
{
    if (!isVisible())
        return;
    // reject() ends exec with the same code as a user's cancel; only this flag lets Show tell the
    // two apart.
    m_bControlledClose = true;
    reject();
    // A dialog may refuse to close (the RAW adjust window during a job); a
    // later accept must then still count as accepted.
    if (isVisible()) {
        m_bControlledClose = false;
        return;
    }
    LogLine(QStringLiteral("GUI::CDialog::CloseControlled() -> Window closed."));
}

namespace {

// Whether the options window switched the given kind of dialog off.
bool SwitchedOff(QCheckBox* HDROptionsWindow::*box)
{
    // A missing options window or check box counts as not switched off, so in doubt the dialog
    // appears.
    if (g_pOptionsWindow == nullptr)
        return false;
    const QCheckBox* check = g_pOptionsWindow->*box;
    return check != nullptr && !check->isChecked();
}

} // namespace

bool SecurityQuery(QWidget* parent, const QString& title, const QString& text, const QString& yesText,
                   const QString& noText, bool ask, bool suppressible)
{
    // Tested before the options, so an unasked question is answered with yes without a log line.
    if (!ask)
        return true;
    if (suppressible && SwitchedOff(&HDROptionsWindow::m_pAutoSafeBoxCheckBox)) {
        LogLine(QStringLiteral("GUI::SecurityQuery() -> Security query suppressed."));
        return true;
    }
    HDRMessageBox box(parent, QMessageBox::Question, title, text, yesText, noText);
    box.setStyleSheet(IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                      : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

namespace {

void Notice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            const QString& buttonText)
{
    // A notice has no yes text; its single button takes the place of the no button, and which way
    // the box was closed is not evaluated.
    HDRMessageBox box(parent, icon, title, text, QString(), buttonText);
    box.setStyleSheet(IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                      : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

} // namespace

void Information(QWidget* parent, const QString& title, const QString& text, const QString& buttonText, bool show,
                 bool suppressible)
{
    if (!show)
        return;
    if (suppressible && SwitchedOff(&HDROptionsWindow::m_pAutoInfoBoxCheckBox)) {
        LogLine(QStringLiteral("GUI::Information() -> Information suppressed."));
        return;
    }
    Notice(parent, QMessageBox::Information, title, text, buttonText);
}

// Unlike Information it never consults the options window, so only show can hold a warning back.
void Warning(QWidget* parent, const QString& title, const QString& text, const QString& buttonText, bool show)
{
    if (!show)
        return;
    Notice(parent, QMessageBox::Warning, title, text, buttonText);
}

} // namespace GUI
