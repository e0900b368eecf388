#include "gui/widgets/gui_spinbox.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_slider.h"

#include <algorithm>

namespace GUI {

QString NoButtonSpinBoxStyle()
{
    return QStringLiteral("QSpinBox::up-button { width: 0px; height: 0px; } "
                          "QSpinBox::down-button { width: 0px; height: 0px; }");
}

template <class T>
CSpinBoxBase<T>::CSpinBoxBase(QWidget* parent)
    : T(parent)
{
    this->setContextMenuPolicy(Qt::NoContextMenu);
    this->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    this->setKeyboardTracking(false);
    this->setFocusPolicy(Qt::StrongFocus);
    this->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    this->setFixedWidth(ScaleToScreen(40, 1.0f));
    this->setFixedHeight(ScaleToScreen(22, 1.0f));
}

template class CSpinBoxBase<QSpinBox>;
template class CSpinBoxBase<QDoubleSpinBox>;

CSpinBox::CSpinBox(QWidget* parent)
    : CSpinBoxBase<QSpinBox>(parent)
{
}

CSpinBox::CSpinBox(QWidget* parent, int minimum, int maximum)
    : CSpinBoxBase<QSpinBox>(parent)
{
    setStyleSheet(NoButtonSpinBoxStyle());
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setRange(minimum, maximum);
}

CDoubleSpinBox::CDoubleSpinBox(QWidget* parent)
    : CSpinBoxBase<QDoubleSpinBox>(parent)
{
}

CSpinBoxExt::CSpinBoxExt(QWidget* parent, int minimum, int maximum)
    : CSpinBox(parent)
    , m_iDefaultValue(RangeMiddle(minimum, maximum))
    , m_iMarkValue(m_iDefaultValue)
    , m_iLastReported(m_iDefaultValue)
    , m_sBaseStyle(NoButtonSpinBoxStyle())
{
    setRange(minimum, maximum);
    setValue(m_iDefaultValue);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setContextMenuPolicy(Qt::NoContextMenu);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSpinBox::valueChanged, this, &CSpinBoxExt::ValueChanged);
}

CSpinBoxExt::~CSpinBoxExt() = default;

bool CSpinBoxExt::SetValue(int value, bool silent)
{
    value = std::clamp(value, minimum(), maximum());
    if (value == this->value())
        return false;
    const bool blocked = blockSignals(true);
    setValue(value);
    blockSignals(blocked);
    if (value != m_iLastReported) {
        m_iLastReported = value;
        if (!silent)
            emit SigValueChanged();
    }
    if (isVisible())
        UpdateStyle();
    return true;
}

void CSpinBoxExt::SetDefaultValue(int value)
{
    m_iDefaultValue = std::clamp(value, minimum(), maximum());
}

void CSpinBoxExt::Reset(bool silent)
{
    if (value() != m_iDefaultValue)
        SetValue(m_iDefaultValue, silent);
}

void CSpinBoxExt::SetMarkValue(int value)
{
    m_iMarkValue = std::clamp(value, minimum(), maximum());
}

QString CSpinBoxExt::GetMarkStyle() const
{
    QString style = QStringLiteral("QSpinBox { color: COLOR_TAG; }");
    style.replace(QStringLiteral("COLOR_TAG"), m_MarkColor.name());
    return style;
}

void CSpinBoxExt::UpdateStyle()
{
    QString sheet = m_sBaseStyle;
    if (m_bMarking && value() != m_iMarkValue)
        sheet += GetMarkStyle();
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void CSpinBoxExt::ValueChanged()
{
    if (isVisible())
        UpdateStyle();
    if (value() != m_iLastReported) {
        m_iLastReported = value();
        emit SigValueChanged();
    }
}

void CSpinBoxExt::wheelEvent(QWheelEvent* event)
{
    CSpinBoxBase<QSpinBox>::wheelEvent(event);
}

void CSpinBoxExt::showEvent(QShowEvent* event)
{
    UpdateStyle();
    CSpinBox::showEvent(event);
}

bool SetSpinBoxValue(QSpinBox* spinBox, int value, bool blockSignals)
{
    if (spinBox == nullptr)
        return true;
    if (blockSignals)
        spinBox->blockSignals(true);
    spinBox->setValue(value);
    if (spinBox->signalsBlocked())
        spinBox->blockSignals(false);
    return true;
}

bool SetSpinBoxValue(QDoubleSpinBox* spinBox, double value, bool blockSignals)
{
    if (spinBox == nullptr)
        return true;
    if (blockSignals)
        spinBox->blockSignals(true);
    spinBox->setValue(value);
    if (spinBox->signalsBlocked())
        spinBox->blockSignals(false);
    return true;
}

} // namespace GUI
