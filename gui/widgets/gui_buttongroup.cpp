/*
 * Ties buttons together so that choosing one unchecks the others, and offers layouts without
 * margins. Each button is stored with an id that is not negative, which leaves -1 to mean no
 * selection. Clicks and the Select calls both set the check states through UpdateCheckStates with
 * the buttons' signals blocked, then report by SigButtonPressed. The selection is not stored;
 * queries read it from the buttons.
 */
#include "gui/widgets/gui_buttongroup.h"

#include "gui/widgets/gui_support.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace GUI {

CButtonGroup::CButtonGroup(bool allowNone, QObject* parent)
    : QObject(parent)
    , m_bAllowNone(allowNone)
{
}

CButtonGroup::~CButtonGroup() = default;

void CButtonGroup::AddButton(QAbstractButton* button, int id)
{
    if (button == nullptr || id < 0)
        return;
    // Lookups return the first match, so a button or id already present is ignored.
    if (IndexOfButton(button) >= 0 || IndexOfId(id) >= 0)
        return;
    m_Members.append(qMakePair(button, id));
    connect(button, &QAbstractButton::clicked, this, &CButtonGroup::OnButtonClicked);
}

void CButtonGroup::SelectButton(int id, bool silent)
{
    // An unknown id, -1 included, unchecks all buttons, even in a group that does not allow none,
    // and is still reported unless silent. SelectIndex instead ignores an index out of range.
    UpdateCheckStates(IndexOfId(id));
    if (!silent)
        emit SigButtonPressed(id);
}

void CButtonGroup::SelectIndex(int index, bool silent)
{
    if (index < 0 || index >= m_Members.size())
        return;
    UpdateCheckStates(index);
    if (!silent)
        emit SigButtonPressed(m_Members[index].second);
}

int CButtonGroup::GetSelectedIndex() const
{
    for (int i = 0; i < m_Members.size(); ++i)
        if (m_Members[i].first != nullptr && m_Members[i].first->isChecked())
            return i;
    return -1;
}

int CButtonGroup::GetSelectedId() const
{
    const int index = GetSelectedIndex();
    return index < 0 ? -1 : m_Members[index].second;
}

void CButtonGroup::SetEnabled(bool enabled)
{
    for (const auto& member : m_Members)
        if (member.first != nullptr)
            member.first->setEnabled(enabled);
}

void CButtonGroup::SetVisible(bool visible)
{
    for (const auto& member : m_Members)
        if (member.first != nullptr)
            member.first->setVisible(visible);
}

int CButtonGroup::IndexOfButton(const QObject* button) const
{
    for (int i = 0; i < m_Members.size(); ++i)
        if (m_Members[i].first != nullptr && m_Members[i].first == button)
            return i;
    return -1;
}

int CButtonGroup::IndexOfId(int id) const
{
    for (int i = 0; i < m_Members.size(); ++i)
        if (m_Members[i].second == id)
            return i;
    return -1;
}

void CButtonGroup::UpdateCheckStates(int index)
{
    // Everything is unchecked first, so an index of -1 leaves no button checked.
    for (const auto& member : m_Members)
        SetChecked(member.first, false, true);
    if (index >= 0 && index < m_Members.size())
        SetChecked(m_Members[index].first, true, true);
}

void CButtonGroup::OnButtonClicked()
{
    const QObject* origin = sender();
    if (origin == nullptr)
        return;
    const int index = IndexOfButton(origin);
    if (index < 0)
        return;
    QAbstractButton* button = m_Members[index].first.data();
    // Qt has already toggled the button when clicked arrives, so a click on the checked button
    // reads as unchecked here and gives -1.
    const int id = button->isChecked() ? m_Members[index].second : -1;
    LogLine(QStringLiteral("CButtonGroup::OnButtonClicked(): %1").arg(id));
    if (!m_bAllowNone && id == -1) {
        LogLine(QStringLiteral("CButtonGroup::OnButtonClicked(): -> Button cannot be disabled."));
        // In a group that needs a selection the button is checked again and no signal goes out, as
        // the selection has not changed.
        SetChecked(button, true, true);
        return;
    }
    // No member has the id -1, so IndexOfId returns -1 for it and all buttons end unchecked.
    UpdateCheckStates(IndexOfId(id));
    emit SigButtonPressed(id);
}

namespace {

template <class TLayout>
TLayout* CreateBareLayout()
{
    // Created without a parent: the caller must install the layout on a widget or in another
    // layout, or delete it.
    auto* layout = new TLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

QVBoxLayout* CreateVBoxLayout()
{
    return CreateBareLayout<QVBoxLayout>();
}

QHBoxLayout* CreateHBoxLayout()
{
    return CreateBareLayout<QHBoxLayout>();
}

QGridLayout* CreateGridLayout()
{
    return CreateBareLayout<QGridLayout>();
}

void SetChecked(QAbstractButton* button, bool checked, bool blockSignals)
{
    if (button == nullptr)
        return;
    // Blocking holds back toggled, so slots connected to the button do not run for changes made by
    // the group. setChecked never emits clicked, so OnButtonClicked is not re-entered either way.
    button->blockSignals(blockSignals);
    button->setChecked(checked);
    button->blockSignals(false);
}

} // namespace GUI
