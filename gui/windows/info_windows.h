#pragma once
// The information windows as far as the main window builds them; the usage
// counters and their window have files of their own.

#include "foundation/shortcuts.h"
#include "gui/windows/hdr_statistic.h"
#include "gui/windows/hdr_statistic_window.h"
#include "gui/windows/hdr_style_select_window.h"

#include <QDialog>
#include <QString>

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
