#pragma once
// The information windows as far as the main window builds them; the usage
// counters and their window have files of their own.

#include "foundation/shortcuts.h"
#include "gui/windows/hdr_statistic.h"
#include "gui/windows/hdr_statistic_window.h"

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

// Stand-in of the style-selection window: holds the committed and the edited
// colour and rounded flag; confirm commits the edited values, discard keeps
// the committed ones.
class HDRStyleSelectWindow : public QDialog
{
public:
    using QDialog::QDialog;
    void setCurrentStyle(int color, bool rounded)
    {
        m_iCommittedColor = m_iEditedColor = color;
        m_bCommittedRounded = m_bEditedRounded = rounded;
    }
    void setEditedStyle(int color, bool rounded)
    {
        m_iEditedColor = color;
        m_bEditedRounded = rounded;
    }
    void confirm()
    {
        m_iCommittedColor = m_iEditedColor;
        m_bCommittedRounded = m_bEditedRounded;
        accept();
    }
    void discard() { reject(); }
    int committedColor() const { return m_iCommittedColor; }
    bool committedRounded() const { return m_bCommittedRounded; }

private:
    int m_iCommittedColor = 0, m_iEditedColor = 0;
    bool m_bCommittedRounded = false, m_bEditedRounded = false;
};
