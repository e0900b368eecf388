#pragma once
// Modal dialog base of the tool windows, and the program's yes/no question and
// notices (which the user can switch off in the options window).

#include <QDialog>
#include <QString>

namespace GUI {

class CDialog : public QDialog
{
    Q_OBJECT

public:
    enum EResult
    {
        eACCEPTED = 0,
        eREJECTED = 1,
        eCONTROLLED_CLOSED = 2
    };

    explicit CDialog(QWidget* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally. eCONTROLLED_CLOSED when the program closed it
    // (CloseControlled) or it ended with a result code other than 0 or 1.
    EResult Show();
    // Closes a visible dialog so that its Show returns eCONTROLLED_CLOSED.
    void CloseControlled();

    static QString ResultName(EResult result);

private:
    bool m_bControlledClose = false;
};

// True for yes. An unasked question, or a suppressible one while the options
// window's security queries are off, counts as yes.
bool SecurityQuery(QWidget* parent, const QString& title, const QString& text, const QString& yesText,
                   const QString& noText, bool ask, bool suppressible);
// A notice with one button; suppressible notices follow the options window.
void Information(QWidget* parent, const QString& title, const QString& text, const QString& buttonText, bool show,
                 bool suppressible);
void Warning(QWidget* parent, const QString& title, const QString& text, const QString& buttonText, bool show);

} // namespace GUI
