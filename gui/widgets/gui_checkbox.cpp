/*
 * Keeps one record of the last reported state, m_bLastState, and compares every change with it. A
 * toggle arrives through Qt's toggled signal in Toggled, a call from code through SetChecked; both
 * record the new state, report a difference once and rebuild the style sheet.
 */
#include "gui/widgets/gui_checkbox.h"

namespace GUI {

CCheckBox::CCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    Init();
}

CCheckBox::CCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(parent)
{
    Init();
    setText(text);
}

void CCheckBox::Init()
{
    setChecked(false);
    connect(this, &QCheckBox::toggled, this, &CCheckBox::Toggled);
    UpdateStyle();
}

void CCheckBox::SetChecked(bool checked, bool silent)
{
    // Blocking keeps Toggled from running and reporting even a silent change. The earlier blocking
    // state must be back before the emit below, since it would swallow SigValueChanged too.
    const bool blocked = blockSignals(true);
    setChecked(checked);
    blockSignals(blocked);
    if (isChecked() != m_bLastState) {
        m_bLastState = isChecked();
        if (!silent)
            emit SigValueChanged();
    }
    UpdateStyle();
}

bool CCheckBox::IsAtMarkState() const
{
    return m_bMarking && isChecked() == m_bMarkState;
}

void CCheckBox::UpdateStyle()
{
    QString sheet = m_sBaseStyleSheet;
    if (m_bMarking && isChecked() != m_bMarkState) {
        QString indicator = QStringLiteral("QCheckBox::indicator:checked { background: COLOR_TAG; }"
                                           "QCheckBox::indicator:unchecked { background: COLOR_TAG; }");
        indicator.replace(QStringLiteral("COLOR_TAG"), m_MarkColor.name());
        sheet += indicator;
    }
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void CCheckBox::Toggled(bool /*bState*/)
{
    UpdateStyle();
    if (isChecked() != m_bLastState) {
        m_bLastState = isChecked();
        emit SigValueChanged();
    }
}

} // namespace GUI
