#pragma once
// The usage counters and the information windows as far as the main window
// builds them. The counters are real (kept in "statistic.ini"); the windows
// are empty modal dialogs until the information windows are built.

#include "foundation/shortcuts.h"
#include "gui/windows/hdr_style_select_window.h"

#include <QDialog>
#include <QString>

class HDRStatistic
{
public:
    // Counters of "statistic.ini" in the given user folder (ending in "/").
    explicit HDRStatistic(const QString& userFolder);

    // Adds value to the counter and saves the file at once.
    void count(const QString& counterName, int value);
    // The stored value, 0 for a counter never counted.
    int value(const QString& counterName) const;

private:
    QString m_strPath;
};

class HDRWelcomeWindow : public QDialog
{
    Q_OBJECT

public:
    HDRWelcomeWindow(const QString& startText, const QString& userFolder, QWidget* parent = nullptr);
    QString startText() const { return m_strStartText; }
    // Turns showing the window at every start on again ("welcome.ini").
    void resetShowAlways();

private:
    QString m_strStartText;
    QString m_strUserFolder;
};

class HDRAboutWindow : public QDialog
{
public:
    using QDialog::QDialog;
};

// Until the shortcut list is built it keeps the bindings handed out so far.
class HDRShortcutWindow : public QDialog
{
public:
    using QDialog::QDialog;
    void setShortcuts(CShortcutManager* manager)
    {
        if (manager != nullptr)
            m_Groups = manager->GetGroups();
    }
    const std::vector<SShortcutGroup>& shortcutGroups() const { return m_Groups; }

private:
    std::vector<SShortcutGroup> m_Groups;
};

class HDRTMStyleWindow : public QDialog
{
public:
    using QDialog::QDialog;
};

class HDRStatisticWindow : public QDialog
{
public:
    using QDialog::QDialog;
};
