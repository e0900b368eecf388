#pragma once
// The start page in a read-only view, with the choice to show it at every
// start ("ShowAlways" in "welcome.ini" of the user folder).

#include "gui/widgets/hdr_infodialog.h"

#include <QString>

class QCheckBox;
class QPushButton;
class QShowEvent;
class QTextBrowser;

class HDRWelcomeWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    HDRWelcomeWindow(QString text, QString userDataPath, QWidget* parent = nullptr);
    ~HDRWelcomeWindow() override;

    QString startText() const { return m_strWelcomeText; }

    // The check box from "welcome.ini"; checked when the key is absent or the
    // file cannot be read.
    void loadShowAlways();
    // Writes the check box state; other keys of the file stay.
    void saveShowAlways();
    // Checks the box and writes it.
    void resetShowAlways();

    QString m_strWelcomeText;
    QString m_strUserDataPath;
    QCheckBox* m_pShowAlwaysCheckBox = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QTextBrowser* m_pWelcomeBrowser = nullptr;

public slots:
    void showAlwaysClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The settings file, or empty when something other than a regular file
    // (a folder, a pipe, a device) or an oversized file lies there.
    QString settingsFile() const;
};
