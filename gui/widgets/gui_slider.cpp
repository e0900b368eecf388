/*
 * Implements a slider with its own stepping, mouse and wheel handling, and a composite control
 * that pairs it with labels and an optional spin box. User input on either control reaches CSlider
 * through its signals; ApplyValue() then brings both controls to the same value silently, and
 * ReportFinished() decides which signals go out. Each level remembers the value it last reported,
 * so one change is not announced twice. During a drag, values may be reported as they come, while
 * the finish signal waits for the release.
 */
#include "gui/widgets/gui_slider.h"

#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_support.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace GUI {

namespace {

// Whole wheel notches in the event, the rest kept for the next one.
int TakeWheelNotches(QWheelEvent* event, int& remainder)
{
    const QPoint angle = event->angleDelta();
    // The vertical angle counts first; a purely horizontal wheel is used as a fallback.
    int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (event->inverted())
        delta = -delta;
    // A change of direction drops the collected rest, so turning back responds without first
    // working it off.
    if ((remainder > 0 && delta < 0) || (remainder < 0 && delta > 0))
        remainder = 0;
    remainder += delta;
    // A notch is 120 units. Three events of 50 add up to 150, which gives one notch and leaves 30.
    // Division truncates towards zero, so -150 gives -1 and leaves -30.
    const int notches = remainder / 120;
    remainder -= notches * 120;
    return notches;
}

} // namespace

// ---------------------------------------------------------------- COpacitySlider

COpacitySlider::COpacitySlider(int minimum, int maximum, QWidget* parent)
    : COpacityBase<QSlider>(parent)
    , m_iDefaultValue(RangeMiddle(minimum, maximum))
    , m_iMarkValue(m_iDefaultValue)
    , m_iLastReported(m_iDefaultValue)
{
    // The range has to precede the value, which Qt clamps to it. The signals are connected further
    // down, so construction reports nothing.
    setRange(minimum, maximum);
    setValue(m_iDefaultValue);
    setOrientation(Qt::Horizontal);
    setSingleStep(1);
    // A page step of 0 selects the stepping per notch in wheelEvent().
    setPageStep(0);
    setAttribute(Qt::WA_Hover, true);
    m_pKeyTimer = new QTimer(this);
    m_pKeyTimer->setSingleShot(true);
    m_pKeyTimer->setInterval(100);
    connect(this, &QSlider::valueChanged, this, &COpacitySlider::ValueChanged);
    connect(this, &QSlider::sliderReleased, this, &COpacitySlider::SliderReleased);
}

COpacitySlider::~COpacitySlider() = default;

// Returns whether the slider moved. A silent change also counts as reported, so it is not
// announced later.
bool COpacitySlider::SetValue(int value, bool silent)
{
    value = std::clamp(value, minimum(), maximum());
    if (value == this->value())
        return false;
    // Blocking keeps valueChanged from reaching ValueChanged(), which would report even a silent
    // change. The former state is restored rather than cleared, so a block set by a caller
    // survives.
    const bool blocked = blockSignals(true);
    setValue(value);
    blockSignals(blocked);
    if (value != m_iLastReported) {
        m_iLastReported = value;
        if (!silent)
            emit SigValueChanged();
    }
    // ValueChanged() was bypassed, so the style is refreshed here; a hidden slider gets it from
    // showEvent().
    if (isVisible())
        UpdateStyle();
    return true;
}

void COpacitySlider::SetDefaultValue(int value)
{
    m_iDefaultValue = std::clamp(value, minimum(), maximum());
}

void COpacitySlider::SetMarkValue(int value)
{
    m_iMarkValue = std::clamp(value, minimum(), maximum());
}

void COpacitySlider::SetGrooveGradient(const QString& stops)
{
    if (stops.isEmpty())
        m_sGrooveStyle.clear();
    else
        m_sGrooveStyle = QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, "
                                        "x2:1, y2:0, ")
                         + stops + QStringLiteral("); }");
    if (isVisible())
        UpdateStyle();
}

QString COpacitySlider::GetHandleStyle() const
{
    QString style = QStringLiteral("QSlider::handle:horizontal { background: COLOR_TAG0; }"
                                   "QSlider::handle:horizontal:hover { background: COLOR_TAG1; }");
    style.replace(QStringLiteral("COLOR_TAG0"), m_MarkColor.name());
    style.replace(QStringLiteral("COLOR_TAG1"), m_MarkColor.lighter(130).name());
    return style;
}

void COpacitySlider::UpdateStyle()
{
    QString sheet = m_sGrooveStyle;
    // The handle has the mark colour while the value is away from the mark value and falls back to
    // its normal look on reaching it.
    if (m_bMarking && value() != m_iMarkValue)
        sheet += GetHandleStyle();
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

bool COpacitySlider::IsOnHandle(const QPoint& point) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).contains(point);
}

void COpacitySlider::UpdateHover(const QPoint& point)
{
    const int hover = IsOnHandle(point) ? int(QStyle::SC_SliderHandle) : 0;
    // Move events come in quick succession, so it repaints only when the pointer enters or leaves
    // the handle.
    if (hover != m_iHover) {
        m_iHover = hover;
        repaint();
    }
}

int COpacitySlider::GetStep() const
{
    // Shift must be the sole modifier: a step of 5 becomes 50 with Shift but stays 5 with
    // Ctrl+Shift.
    if (m_bFastSteps && QGuiApplication::keyboardModifiers() == Qt::ShiftModifier)
        return singleStep() * 10;
    return singleStep();
}

void COpacitySlider::SingleStepMinus()
{
    if (isEnabled())
        SetValue(value() - GetStep(), false);
}

bool COpacitySlider::SingleStepPlus()
{
    if (!isEnabled())
        return false;
    const int step = GetStep();
    int newValue = value() + step;
    // Only the step away from the minimum is aligned to a multiple of the step; later steps then
    // stay aligned. With a minimum of 1 and a step of 5, 1 + 5 = 6 is cut to 5, and the next steps
    // give 10 and 15. The test for 0 guards the modulo.
    if (m_bQuantiseSteps && step != 0 && value() == minimum() && newValue % step != 0) {
        LogLine(QStringLiteral("GUI::COpacitySlider::SingleStepPlus() -> New value has been quantised."));
        newValue = step * (newValue / step);
    }
    return SetValue(newValue, false);
}

void COpacitySlider::ValueChanged()
{
    UpdateStyle();
    // Reached by changes made through Qt itself, such as a drag or setValue(); the ones from
    // SetValue() are blocked and reported there.
    if (value() != m_iLastReported) {
        m_iLastReported = value();
        emit SigValueChanged();
    }
}

void COpacitySlider::SliderReleased()
{
    UpdateStyle();
    // Sent even if the value is unchanged, because CSlider needs the release to finish a tracked
    // drag.
    emit SigSliderReleased();
}

bool COpacitySlider::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys are consumed here, so they skip keyPressEvent() and its timer. Left and Down
        // always lower the value, whatever the layout direction.
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Down) {
            LogLine(key->key() == Qt::Key_Left ? QStringLiteral("GUI::COpacitySlider::event() -> Key: Qt::Key_Left")
                                               : QStringLiteral("GUI::COpacitySlider::event() -> Key: Qt::Key_Down"));
            if (isEnabled())
                SetValue(value() - GetStep(), false);
            event->accept();
            return true;
        }
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Up) {
            LogLine(key->key() == Qt::Key_Right ? QStringLiteral("GUI::COpacitySlider::event() -> Key: Qt::Key_Right")
                                                : QStringLiteral("GUI::COpacitySlider::event() -> Key: Qt::Key_Up"));
            SingleStepPlus();
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        UpdateHover(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    default:
        break;
    }
    return QSlider::event(event);
}

void COpacitySlider::keyPressEvent(QKeyEvent* event)
{
    // The single-shot timer limits the remaining keys, such as Home and End, to about one per 100
    // ms under auto-repeat; keys in between are swallowed.
    if (m_pKeyTimer->isActive())
        return;
    QAbstractSlider::keyPressEvent(event);
    m_pKeyTimer->start();
}

void COpacitySlider::mousePressEvent(QMouseEvent* event)
{
    // Cleared at each press, so that on a double click the flag tells whether the first click made
    // the handle jump.
    m_bJumped = false;
    QSlider::mousePressEvent(event);
}

void COpacitySlider::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A release off the handle moves it there. The release that ends a resetting double click is
    // exempt, because the handle has just left the pointer and would jump straight back.
    if (!IsOnHandle(point) && !m_bResetByDoubleClick) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const int start = groove.left();
        // The handle's left edge travels from start to end; max() keeps the range valid for a
        // groove narrower than the handle.
        const int end = std::max(start, groove.right() - handle.width());
        const int span = end - start;
        // A groove without travel gives no position: the value stays.
        if (span > 0) {
            // Half the handle width is subtracted to centre the handle on the pointer. With a
            // groove from 0 to 110 and a handle 10 wide, end is 100; a click at 54 gives x = 54 -
            // 4 = 50, the fraction 0.5 and, in a range of 0..200, the value 100.
            int x = point.x() - ((handle.left() + handle.right()) / 2 - handle.left());
            x = std::clamp(x, start, end);
            const float fraction = float(x - start) / float(span);
            const int newValue = minimum() + Helper::Round(float(maximum() - minimum()) * fraction);
            SetValue(newValue, false);
            UpdateHover(point);
            m_bJumped = true;
        }
    }
    m_bResetByDoubleClick = false;
    // The base handler comes last: if this ends a drag, the slider still counts as down during the
    // jump, and the sliderReleased that follows triggers the finish report.
    QSlider::mouseReleaseEvent(event);
}

void COpacitySlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // If the first click made the handle jump under the pointer, the second click is not meant as
    // a reset.
    if (IsOnHandle(point) && !m_bJumped) {
        // Qt's setValue() is used here, so the change is reported through ValueChanged().
        setValue(m_iDefaultValue);
        UpdateHover(point);
        m_bResetByDoubleClick = true;
    }
    // QWidget's handler calls mousePressEvent(), which clears m_bJumped, so the test above has to
    // come first.
    QWidget::mouseDoubleClickEvent(event);
}

void COpacitySlider::wheelEvent(QWheelEvent* event)
{
    // Without the focus the wheel goes on to the parent, so scrolling a column past the slider
    // does not change it.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    if (pageStep() > 0) {
        QSlider::wheelEvent(event);
        return;
    }
    // Qt's slider never scrolls further than one page, so with the page step
    // of 0 it would not move: step by the single step per notch instead.
    const int notches = TakeWheelNotches(event, m_iWheelRemainder);
    // Two notches with a step of 5 move the value by 10; SetValue() clamps at the ends. A partial
    // notch moves nothing but is still accepted.
    if (notches != 0 && isEnabled())
        SetValue(value() + notches * GetStep(), false);
    event->accept();
}

void COpacitySlider::focusInEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::WheelFocus);
    QSlider::focusInEvent(event);
}

void COpacitySlider::focusOutEvent(QFocusEvent* event)
{
    // With WheelFocus left on, a wheel turn over the slider would give it the focus, and
    // wheelEvent() would then start changing the value.
    setFocusPolicy(Qt::StrongFocus);
    QSlider::focusOutEvent(event);
}

void COpacitySlider::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Groove and handle are drawn, tick marks are not; m_iHover names the part to highlight.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.activeSubControls = QStyle::SubControls(m_iHover);
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void COpacitySlider::showEvent(QShowEvent* event)
{
    UpdateStyle();
    QSlider::showEvent(event);
}

// ---------------------------------------------------------------- CSlider

CSlider::CSlider(QWidget* parent, const QString& title, const QString& minimumText, const QString& maximumText)
    : QWidget(parent)
{
    Init(title, minimumText, maximumText, QString(), 0, 100, false, 0);
}

CSlider::CSlider(QWidget* parent, const QString& title, const QString& minimumText, const QString& maximumText,
                 const QString& unit, int minimum, int maximum, int spinBoxWidth)
    : QWidget(parent)
{
    Init(title, minimumText, maximumText, unit, minimum, maximum, true, spinBoxWidth);
}

CSlider::~CSlider() = default;

void CSlider::Init(const QString& title, const QString& minimumText, const QString& maximumText,
                   const QString& unit, int minimum, int maximum, bool hasSpinBox, int spinBoxWidth)
{
    // An empty end label shows the limit itself, for example "0" and "100".
    const QString minText = minimumText.isEmpty() ? QString::number(minimum) : minimumText;
    const QString maxText = maximumText.isEmpty() ? QString::number(maximum) : maximumText;

    m_iMinimum = minimum;
    m_iMaximum = maximum;
    m_iValue = RangeMiddle(minimum, maximum);
    // The start value counts as reported, so no signal is due until it changes.
    m_iLastReported = m_iValue;
    m_bHasSpinBox = hasSpinBox;

    QVBoxLayout* layout = CreateVBoxLayout();
    setLayout(layout);
    QHBoxLayout* left = CreateHBoxLayout();
    QHBoxLayout* middle = CreateHBoxLayout();
    QHBoxLayout* right = CreateHBoxLayout();
    QGridLayout* grid = CreateGridLayout();
    grid->addLayout(left, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addLayout(right, 0, 2);
    QHBoxLayout* sliderRow = CreateHBoxLayout();
    layout->addSpacing(4);
    layout->addLayout(grid);
    layout->addLayout(sliderRow);

    const int extra = IsLargeScreen() ? 4 : (IsMediumScreen() ? 2 : 0);
    m_pMinimumLabel = new COpacityLabel(minText, this);
    m_pMinimumLabel->SetStyleSheet(GetFontStyle(9 + extra));
    m_pMaximumLabel = new COpacityLabel(maxText, this);
    m_pMaximumLabel->SetStyleSheet(GetFontStyle(9 + extra));
    m_pTitleLabel = new COpacityLabel(title, this);
    m_pTitleLabel->SetStyleSheet(GetFontStyle(12 + extra));
    if (hasSpinBox) {
        m_pUnitLabel = new COpacityLabel(unit, this);
        m_pUnitLabel->SetStyleSheet(GetFontStyle(10 + extra));
    }

    left->addWidget(m_pMinimumLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    left->addStretch();

    if (hasSpinBox) {
        middle->addSpacing(2);
        left->addWidget(m_pTitleLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_pSpinBox = new CSpinBoxExt(this, minimum, maximum);
        // A width of 0 or less leaves the spin box at its own width.
        if (spinBoxWidth > 0)
            m_pSpinBox->setFixedWidth(ScaleToScreen(spinBoxWidth, 1.5f));
        // The value is set before the connection is made, so building the control does not call
        // SpinBoxUpdated().
        m_pSpinBox->SetValue(m_iValue, true);
        right->addWidget(m_pSpinBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
        connect(m_pSpinBox, &CSpinBoxExt::SigValueChanged, this, &CSlider::SpinBoxUpdated);
        right->addSpacing(2);
        right->addWidget(m_pUnitLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        middle->addWidget(m_pTitleLabel, 0, Qt::AlignCenter);
    }

    right->addStretch();
    right->addWidget(m_pMaximumLabel, 0, Qt::AlignRight | Qt::AlignBottom);

    m_pSlider = new COpacitySlider(minimum, maximum, this);
    m_pSlider->SetValue(m_iValue, true);
    sliderRow->addWidget(m_pSlider);
    connect(m_pSlider, &COpacitySlider::SigValueChanged, this, &CSlider::SliderUpdated);
    // Both signals share one slot, which tells a running drag from its end by isSliderDown().
    connect(m_pSlider, &COpacitySlider::SigSliderReleased, this, &CSlider::SliderUpdated);

    // The step depends on m_iMinimum and m_iMaximum, which were set above: a range of 0..100 gives
    // 5.
    m_pSlider->setSingleStep(std::clamp(GetAutoSingleStep(), 1, 1000));
    SetOpacity(1.0f);
}

bool CSlider::ApplyValue(int value)
{
    // std::clamp() needs an upper limit not below the lower one; a reversed range collapses to the
    // minimum.
    value = std::clamp(value, m_iMinimum, std::max(m_iMinimum, m_iMaximum));
    bool changed = false;
    if (m_pSlider != nullptr)
        changed = m_pSlider->SetValue(value, true) || changed;
    // The call must stay on the left of ||, or a slider that moved would keep the spin box from
    // being updated. The silent flag stops the controls from calling back into this class.
    if (m_pSpinBox != nullptr)
        changed = m_pSpinBox->SetValue(value, true) || changed;
    // Needed apart from the flag above: if the slider itself started the change, it already holds
    // the value, and without a spin box no control would move.
    if (value != m_iValue) {
        m_iValue = value;
        return true;
    }
    return changed;
}

// Sends the value signal before the finish signal. After a tracked drag the values are already
// out, and just the pending finish is sent. Without a change or a pending finish nothing is sent;
// a silent call clears both states without signals.
void CSlider::ReportFinished(bool silent)
{
    if (m_iValue != m_iLastReported) {
        if (!silent)
            emit SigValueChanged();
        m_bFinishPending = true;
        m_iLastReported = m_iValue;
    }
    if (m_bFinishPending) {
        if (!silent)
            emit SigControlFinished();
        m_bFinishPending = false;
    }
}

void CSlider::SliderUpdated()
{
    if (m_pSlider == nullptr)
        return;
    ApplyValue(m_pSlider->value());
    if (!m_pSlider->isSliderDown()) {
        // Keys, wheel and clicks off the handle leave the slider up and finish at once. A drag
        // from 50 over 60 to 70 with tracking sends a value signal for 60 and 70 and one finish on
        // release; without tracking both signals wait for the release.
        ReportFinished(false);
    } else if (m_bTracking && m_iValue != m_iLastReported) {
        emit SigValueChanged();
        m_bFinishPending = true;
        m_iLastReported = m_iValue;
    }
}

void CSlider::SpinBoxUpdated()
{
    if (m_pSpinBox == nullptr)
        return;
    ApplyValue(m_pSpinBox->value());
    // An edit in the spin box has no drag phase, so each one finishes at once.
    ReportFinished(false);
}

void CSlider::SetValue(int value, bool silent)
{
    if (!ApplyValue(value))
        return;
    ReportFinished(silent);
}

void CSlider::SetValueRel(float t, bool silent)
{
    SetValue(Helper::LerpInt(m_iMinimum, m_iMaximum, t), silent);
}

float CSlider::GetValueRel() const
{
    const int span = m_iMaximum - m_iMinimum;
    // An empty or reversed range has no relative position and gives 0. In a range of 0..200 the
    // value 50 gives 0.25.
    if (span <= 0)
        return 0.0f;
    return std::clamp(float(m_iValue - m_iMinimum) / float(span), 0.0f, 1.0f);
}

void CSlider::SetDefaultValue(int value)
{
    if (m_pSlider != nullptr)
        m_pSlider->SetDefaultValue(value);
}

void CSlider::SetDefaultValueRel(float t)
{
    SetDefaultValue(Helper::LerpInt(m_iMinimum, m_iMaximum, t));
}

void CSlider::SetMarkValueRel(float t)
{
    if (m_pSlider != nullptr)
        m_pSlider->SetMarkValue(Helper::LerpInt(m_iMinimum, m_iMaximum, t));
}

void CSlider::SetMarkEnabled(bool on)
{
    if (m_pSlider != nullptr)
        m_pSlider->SetMarkEnabled(on);
}

void CSlider::SetMarkColor(const QColor& color)
{
    if (m_pSlider != nullptr)
        m_pSlider->SetMarkColor(color);
}

bool CSlider::IsAtMarkValue() const
{
    return m_pSlider != nullptr && m_pSlider->IsMarkEnabled() && m_pSlider->value() == m_pSlider->GetMarkValue();
}

void CSlider::SetQuantiseSteps(bool on)
{
    if (m_pSlider != nullptr)
        m_pSlider->SetQuantiseSteps(on);
}

void CSlider::SetFastSteps(bool on)
{
    if (m_pSlider != nullptr)
        m_pSlider->SetFastSteps(on);
}

void CSlider::SetGrooveGradient(const QString& stops)
{
    if (m_pSlider != nullptr)
        m_pSlider->SetGrooveGradient(stops);
}

void CSlider::SetSingleStep(int step)
{
    if (m_pSlider == nullptr)
        return;
    // Zero or a negative step selects the automatic one.
    if (step <= 0)
        step = GetAutoSingleStep();
    m_pSlider->setSingleStep(std::clamp(step, 1, 1000));
}

int CSlider::GetAutoSingleStep() const
{
    // Computed in 64 bits, since the difference of two int limits can overflow an int. The first
    // match wins, so the thresholds must stay in descending order. A range of 0..255 passes the
    // test for 150 and steps by 10; from 30 upwards a range takes at least 12 steps to cross.
    const qint64 d = qint64(m_iMaximum) - qint64(m_iMinimum);
    if (d >= 15000)
        return 1000;
    if (d >= 7500)
        return 500;
    if (d >= 3000)
        return 250;
    if (d >= 1500)
        return 100;
    if (d >= 750)
        return 50;
    if (d >= 300)
        return 25;
    if (d >= 150)
        return 10;
    if (d >= 60)
        return 5;
    if (d >= 30)
        return 2;
    return 1;
}

void CSlider::SetEnabled(bool enabled)
{
    // The two inner controls are switched, not this widget, so isEnabled() of the CSlider does not
    // show the state; IsEnabled() does.
    if (m_pSlider != nullptr)
        m_pSlider->setEnabled(enabled);
    if (m_pSpinBox != nullptr)
        m_pSpinBox->setEnabled(enabled);
}

bool CSlider::IsEnabled() const
{
    return (m_pSlider != nullptr && m_pSlider->isEnabled()) || (m_pSpinBox != nullptr && m_pSpinBox->isEnabled());
}

void CSlider::TriggerAction(QAbstractSlider::SliderAction action)
{
    if (m_pSlider != nullptr)
        m_pSlider->triggerAction(action);
}

void CSlider::SetOpacity(float opacity)
{
    // A control with a spin box stays fully opaque, whatever value is passed in.
    const float used = m_bHasSpinBox ? 1.0f : opacity;
    if (m_pMinimumLabel != nullptr)
        m_pMinimumLabel->SetOpacity(used);
    if (m_pMaximumLabel != nullptr)
        m_pMaximumLabel->SetOpacity(used);
    if (m_pTitleLabel != nullptr)
        m_pTitleLabel->SetOpacity(used);
    if (m_pUnitLabel != nullptr)
        m_pUnitLabel->SetOpacity(used);
    if (m_pSlider != nullptr)
        m_pSlider->SetOpacity(used);
}

QString CSlider::GetFontStyle(int pixels)
{
    return QStringLiteral("font: %1px;").arg(pixels);
}

void CSlider::SingleStepMinus()
{
    // The slider's SetValue() does not look at the enabled state, so it is tested here;
    // SingleStepPlus() of the slider tests it itself.
    if (m_pSlider != nullptr && m_pSlider->isEnabled())
        m_pSlider->SetValue(m_pSlider->value() - m_pSlider->GetStep(), false);
}

void CSlider::SingleStepPlus()
{
    if (m_pSlider != nullptr)
        m_pSlider->SingleStepPlus();
}

bool CSlider::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_pSpinBox != nullptr && m_pSpinBox->hasFocus() && m_pSlider != nullptr) {
                // Return in the spin box hands the focus to the slider, which ends the typing but
                // keeps the keyboard on this control.
                m_pSlider->setFocus(Qt::OtherFocusReason);
                LogLine(QStringLiteral("GUI::CSlider::event() -> Focus of spinbox removed."));
            }
            event->accept();
            return true;
        }
        // Returning false passes other keys that the inner controls did not take on to the parent,
        // while Return and Enter stop here.
        return false;
    }
    return QWidget::event(event);
}

} // namespace GUI
