#pragma once
// Key bindings looked up by group and name in a read-only INI file
// (settings/shortcuts.ini). A value is "QKeySequence::" plus a standard-key
// name, "Qt::" plus a key name of the small key table, or a key-sequence
// text. Every binding handed out is collected, so the shortcut window can
// list them.

#include <QKeySequence>
#include <QString>
#include <memory>
#include <vector>

class QSettings;
class QShortcut;
class QWidget;

struct SShortcutEntry
{
    QString name;
    std::vector<QKeySequence> sequences;
};

struct SShortcutGroup
{
    QString name;
    std::vector<SShortcutEntry> entries;
};

class CShortcutManager
{
public:
    // Opens the file as INI settings; an empty path opens nothing.
    explicit CShortcutManager(const QString& path);
    ~CShortcutManager();
    CShortcutManager(const CShortcutManager&) = delete;
    CShortcutManager& operator=(const CShortcutManager&) = delete;

    // The file of the program: settings folder + "shortcuts.ini".
    static QString DefaultFilePath();

    void SetGroup(const QString& group);
    const QString& GetGroup() const { return m_strGroup; }

    // modifier: 0 none, 1 Shift, 2 Ctrl (not applied to standard keys).
    // An empty sequence when the binding is missing or unknown.
    QKeySequence GetKeySequence(const QString& name, int modifier = 0);
    // A shortcut with the window context for the binding, owned by parent;
    // null when the binding gives no sequence.
    QShortcut* CreateShortcut(QWidget* parent, const QString& name, int modifier = 0);

    int GetKeySequenceCount(const QString& group, const QString& name) const;
    QKeySequence GetKeySequenceAt(const QString& group, const QString& name, int index) const;
    const std::vector<SShortcutGroup>& GetGroups() const { return m_Groups; }

    void Clear();

private:
    void Collect(const QString& name, const QKeySequence& sequence);
    const SShortcutEntry* FindEntry(const QString& group, const QString& name) const;

    std::unique_ptr<QSettings> m_pSettings;
    QString m_strGroup;
    std::vector<SShortcutGroup> m_Groups;
};
