#include "foundation/shortcuts.h"
#include "foundation/file_guard.h"

#include "foundation/app_paths.h"
#include "foundation/safe_save.h"

#include <QMetaEnum>
#include <QSettings>
#include <QShortcut>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {

struct SKeyName
{
    const char* szName;
    int iKey;
};

const SKeyName c_KeyNames[] = {
    { "Key_Left", Qt::Key_Left },   { "Key_Right", Qt::Key_Right }, { "Key_Up", Qt::Key_Up },
    { "Key_Down", Qt::Key_Down },   { "Key_Plus", Qt::Key_Plus },   { "Key_Minus", Qt::Key_Minus },
    { "Key_Space", Qt::Key_Space }, { "Key_Enter", Qt::Key_Enter },
};

// Standard keys from HelpContents to Quit; anything else is no standard key.
QKeySequence::StandardKey StandardKeyByName(const QString& name)
{
    const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    bool ok = false;
    const int value = keys.keyToValue(name.toLatin1().constData(), &ok);
    if (!ok || value < int(QKeySequence::HelpContents) || value > int(QKeySequence::Quit))
        return QKeySequence::UnknownKey;
    return QKeySequence::StandardKey(value);
}

int KeyByName(const QString& name)
{
    for (const SKeyName& k : c_KeyNames) {
        if (name == QLatin1String(k.szName))
            return k.iKey;
    }
    return 0;
}

int ModifierOf(int modifier)
{
    if (modifier == 1)
        return int(Qt::SHIFT);
    if (modifier == 2)
        return int(Qt::CTRL);
    return 0;
}

} // namespace

CShortcutManager::CShortcutManager(const QString& path)
{
    // a pipe or device as the file would block QSettings: no shortcuts then
    QString error;
    if (!path.isEmpty() && Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error))
        m_pSettings = std::make_unique<Helper::CSettingsFile>(path);
    else if (!error.isEmpty())
        std::printf("%s\n", error.toLocal8Bit().constData());
}

CShortcutManager::~CShortcutManager()
{
    Clear();
    m_pSettings.reset();
}

QString CShortcutManager::DefaultFilePath()
{
    return Helper::GetSettingsFolder() + QStringLiteral("shortcuts.ini");
}

void CShortcutManager::SetGroup(const QString& group)
{
    m_strGroup = group;
}

QKeySequence CShortcutManager::GetKeySequence(const QString& name, int modifier)
{
    QKeySequence result;
    if (m_strGroup.isEmpty() || !m_pSettings)
        return result;
    const QString key = QStringLiteral("%1/%2").arg(m_strGroup, name);
    if (!m_pSettings->contains(key))
        return result;
    const QString text = m_pSettings->value(key).toString();
    if (text.isEmpty())
        return result;

    static const QString s_StandardPrefix = QStringLiteral("QKeySequence::");
    static const QString s_KeyPrefix = QStringLiteral("Qt::");
    if (text.startsWith(s_StandardPrefix)) {
        const QKeySequence::StandardKey standard = StandardKeyByName(text.mid(s_StandardPrefix.size()));
        if (standard != QKeySequence::UnknownKey)
            result = QKeySequence(standard);
    } else if (text.startsWith(s_KeyPrefix)) {
        const int code = KeyByName(text.mid(s_KeyPrefix.size())) | ModifierOf(modifier);
        if (code != 0)
            result = QKeySequence(code);
    } else if (modifier == 1 || modifier == 2) {
        // The modifier goes in front, so it applies to the first key.
        const QString prefix = QKeySequence(ModifierOf(modifier)).toString(QKeySequence::PortableText);
        result = QKeySequence(QStringLiteral("%1%2").arg(prefix, text));
    } else {
        result = QKeySequence(text);
    }

    if (!result.isEmpty())
        Collect(name, result);
    return result;
}

QShortcut* CShortcutManager::CreateShortcut(QWidget* parent, const QString& name, int modifier)
{
    const QKeySequence sequence = GetKeySequence(name, modifier);
    if (sequence.isEmpty())
        return nullptr;
    auto* shortcut = new QShortcut(sequence, parent);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

void CShortcutManager::Collect(const QString& name, const QKeySequence& sequence)
{
    if (m_strGroup.isEmpty() || name.isEmpty() || sequence.isEmpty())
        return;
    auto group = std::find_if(m_Groups.begin(), m_Groups.end(),
                              [this](const SShortcutGroup& g) { return g.name == m_strGroup; });
    if (group == m_Groups.end()) {
        m_Groups.push_back(SShortcutGroup{ m_strGroup, {} });
        group = m_Groups.end() - 1;
    }
    auto entry = std::find_if(group->entries.begin(), group->entries.end(),
                              [&name](const SShortcutEntry& e) { return e.name == name; });
    if (entry == group->entries.end()) {
        group->entries.push_back(SShortcutEntry{ name, {} });
        entry = group->entries.end() - 1;
    }
    if (std::find(entry->sequences.begin(), entry->sequences.end(), sequence) == entry->sequences.end())
        entry->sequences.push_back(sequence);
}

const SShortcutEntry* CShortcutManager::FindEntry(const QString& group, const QString& name) const
{
    for (const SShortcutGroup& g : m_Groups) {
        if (g.name != group)
            continue;
        for (const SShortcutEntry& e : g.entries) {
            if (e.name == name)
                return &e;
        }
        return nullptr;
    }
    return nullptr;
}

int CShortcutManager::GetKeySequenceCount(const QString& group, const QString& name) const
{
    const SShortcutEntry* entry = FindEntry(group, name);
    return entry != nullptr ? int(entry->sequences.size()) : 0;
}

QKeySequence CShortcutManager::GetKeySequenceAt(const QString& group, const QString& name, int index) const
{
    const SShortcutEntry* entry = FindEntry(group, name);
    if (entry == nullptr || index < 0 || index >= int(entry->sequences.size()))
        return QKeySequence();
    return entry->sequences[size_t(index)];
}

void CShortcutManager::Clear()
{
    m_Groups.clear();
}
