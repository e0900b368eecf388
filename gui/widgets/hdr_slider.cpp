/*
 * Keeps one integer in step between an outer QAbstractSlider, an inner slider for the user and a
 * number field. User input reaches the public slots, which write back through setValueSilently
 * with signals blocked and then emit the class's own signals by hand. The sliders and the default
 * use slider units; the field shows them divided by the scale. Construct sets scale and range
 * first, because the default and the child widgets derive from them. A slider marked as a radius
 * also rescales its range while it is painted.
 */
#include "gui/widgets/hdr_slider.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_spinbox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<HDRRadiusCaptionSink> s_RadiusCaptionSink{ nullptr };

double EngineClockMs()
{
    return MP_GetTimestamp() / 1e6;
}

int ClampInto(qint64 value, int minimum, int maximum)
{
    // std::clamp is undefined when the upper bound lies below the lower one, so such a range
    // collapses to its minimum.
    if (maximum < minimum)
        maximum = minimum;
    return int(std::clamp<qint64>(value, minimum, maximum));
}

// Screen width class used by the label and field widths: 250, 150 or 80.
int ScreenWidthClass()
{
    if (GUI::IsLargeScreen())
        return 250;
    if (GUI::IsMediumScreen())
        return 150;
    return 80;
}

} // namespace

// ---------------------------------------------------------------- _QSlider

_QSlider::_QSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

_QSlider::~_QSlider() = default;

void _QSlider::setTimeSource(HDRTimeSource source)
{
    m_TimeSource = std::move(source);
}

double _QSlider::now() const
{
    return m_TimeSource ? m_TimeSource() : EngineClockMs();
}

void _QSlider::mousePressEvent(QMouseEvent* event)
{
    QSlider::mousePressEvent(event);
}

void _QSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A release off the handle (a click on the groove) moves the value there;
    // a slider without width has no position to offer.
    if (!isSliderDown() && width() > 0) {
        // The span is widened by one unit at each end and setValue clamps the excess, so both
        // limits are easy to hit. With 0 to 100 and a width of 200, x = 100 gives 0.5 * 102 - 1 =
        // 50, and x = 200 gives 101, which becomes 100.
        const float x = float(event->position().x());
        const float v = x / float(width()) * float(maximum() - minimum() + 2) + float(minimum() - 1);
        setValue(int(v));
    }
    // The base class ends a drag here, so the isSliderDown test has to come first; later, the end
    // of a drag would look like a groove click.
    QSlider::mouseReleaseEvent(event);
}

void _QSlider::stepByWheel(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (event->inverted())
        delta = -delta;
    if ((m_iWheelRemainder > 0 && delta < 0) || (m_iWheelRemainder < 0 && delta > 0))
        m_iWheelRemainder = 0;
    m_iWheelRemainder += delta;
    // Qt counts 120 units per notch and fine wheels send less per event. Three events of 50 make
    // 150: one notch is taken and 30 stay for the next event.
    const int notches = m_iWheelRemainder / 120;
    m_iWheelRemainder -= notches * 120;
    if (notches != 0 && isEnabled())
        setValue(ClampInto(qint64(value()) + qint64(notches) * singleStep(), minimum(), maximum()));
    event->accept();
}

void _QSlider::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent, where an HDRSlider applies its own focus test,
    // so an unfocused slider does not change while a page is scrolled.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // Qt's slider scrolls at most one page, which is 0 here.
    if (pageStep() > 0)
        QSlider::wheelEvent(event);
    else
        stepByWheel(event);
}

void _QSlider::keyPressEvent(QKeyEvent* event)
{
    const double t = now();
    // Dropped presses do not restart the interval: after a press at 0, with a key repeating every
    // 30 ms and an interval of 100, those at 30, 60 and 90 are dropped and the one at 120 is
    // handled.
    if (t - m_dLastKeyPress < m_dKeyInterval)
        return;
    m_dLastKeyPress = t;
    QSlider::keyPressEvent(event);
}

// ---------------------------------------------------------------- HDRSlider

HDRSlider::HDRSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
                     const QString& unit, int minimum, int maximum, int singleStep, int roundingStep, bool tracking,
                     QString grooveStops, bool centred, int scale)
    : QAbstractSlider(parent)
{
    Construct(title, leftText, rightText, unit, minimum, maximum, singleStep, roundingStep, tracking, grooveStops,
              centred, scale, true);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
                     const QString& unit, int minimum, int maximum, bool centred)
    : QAbstractSlider(parent)
{
    Construct(title, leftText, rightText, unit, minimum, maximum, 5, 1, false, QStringLiteral(" "), centred, 1,
              true);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
                     bool centred)
    : QAbstractSlider(parent)
{
    Construct(title, leftText, rightText, tr("%"), 0, 100, 5, 1, false, QStringLiteral(" "), centred, 1, true);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& leftText, const QString& rightText)
    : QAbstractSlider(parent)
{
    Construct(QStringLiteral("UNDEFINED"), leftText, rightText, QStringLiteral("UNDEFINED"), 0, 100, 5, 1, false,
              QStringLiteral(" "), false, 1, false);
}

HDRSlider::~HDRSlider() = default;

// Aims at about twenty steps across the range, in field units: 0 to 100 gives n = 5 and a step of
// 5, 0 to 1000 gives n = 50 and a step of 50. Construct multiplies the result by the scale.
int HDRSlider::AutoSingleStep(int minimum, int maximum)
{
    const int n = int(float(maximum - minimum) / 20.0f + 0.1f);
    if (n <= 1)
        return 1;
    if (n == 2)
        return 2;
    if (n <= 7)
        return 5;
    if (n <= 15)
        return 10;
    if (n <= 36)
        return 25;
    if (n <= 74)
        return 50;
    if (n <= 174)
        return 100;
    if (n <= 374)
        return 250;
    if (n <= 749)
        return 500;
    if (n <= 1499)
        return 1000;
    if (n <= 2999)
        return 2000;
    if (n <= 5999)
        return 4000;
    return 8000;
}

void HDRSlider::Construct(const QString& title, const QString& leftText, const QString& rightText,
                          const QString& unit, int minimum, int maximum, int singleStep, int roundingStep,
                          bool tracking, const QString& grooveStops, bool centred, int scale, bool showSpinBox)
{
    m_bTracking = tracking;
    m_iScale = std::max(1, scale);
    m_sTitle = title;
    m_sUnit = unit;

    setRange(minimum * m_iScale, maximum * m_iScale);
    // The parameters hide the methods of the same name and are unscaled, hence this->. paintEvent
    // derives the radius range from these fixed limits, so repeated rescaling does not build up.
    m_iBaseMinimum = this->minimum();
    m_iBaseMaximum = this->maximum();

    const int extra = GUI::IsLargeScreen() ? 4 : (GUI::IsMediumScreen() ? 2 : 0);
    m_iTitleFontSize = 12 + extra;
    m_iUnitFontSize = 10 + extra;
    m_iLeftFontSize = 9 + extra;
    m_iRightFontSize = 9 + extra;

    if (singleStep == 5)
        setSingleStep(m_iScale * AutoSingleStep(minimum, maximum));
    else
        setSingleStep(singleStep * m_iScale);
    // A page step of 0 sends both wheelEvent methods to stepByWheel. BuildLayout copies the step
    // sizes to the inner slider, so they are set before it runs.
    setPageStep(0);
    setDefaultValueRel(0.5f);
    m_uRoundingStep = roundingStep > 0 ? unsigned(roundingStep) : 1u;

    m_pLeftLabel = new QLabel(leftText, this);
    m_pRightLabel = new QLabel(rightText, this);
    m_pTitleLabel = new QLabel(m_sTitle, this);
    m_pUnitLabel = new QLabel(m_sUnit, this);
    m_pSpinBox = new GUI::CSpinBox(this);
    m_pSlider = new _QSlider(Qt::Horizontal, this);

    BuildLayout(centred, showSpinBox, grooveStops);

    // Connected after BuildLayout, so that a range which moves the inner slider from its initial
    // 0, such as 10 to 50, reports nothing. Slots run in order of connection: the field follows
    // first, then sliderUpdated rounds and reports.
    connect(m_pSlider, &QSlider::valueChanged, this, &HDRSlider::updateSpinBoxValue);
    connect(m_pSlider, &QSlider::valueChanged, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &QSlider::sliderReleased, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &QSlider::sliderPressed, this, &HDRSlider::sliderClicked);

    setValueSilently(value());
}

void HDRSlider::BuildLayout(bool centred, bool showSpinBox, const QString& grooveStops)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* firstRow = new QHBoxLayout();
    firstRow->setSpacing(0);
    firstRow->setContentsMargins(0, 0, 0, 0);
    auto* secondRow = new QHBoxLayout();
    secondRow->setSpacing(0);
    secondRow->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(firstRow);
    layout->addLayout(secondRow);

    const int w = ScreenWidthClass();

    m_pSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pSpinBox->setRange(minimum() / m_iScale, maximum() / m_iScale);
    m_pSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pSpinBox->setKeyboardTracking(false);
    if (GUI::IsLargeScreen())
        m_pSpinBox->setFixedHeight(26);

    firstRow->addWidget(m_pLeftLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    if (!centred) {
        m_pTitleLabel->setMinimumWidth(w / 6 + 90);
        firstRow->addWidget(m_pTitleLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
        firstRow->addSpacing(2);
        m_pSpinBox->setFixedWidth(GUI::ScaleToScreen(40, 1.5f));
        firstRow->addWidget(m_pSpinBox);
        firstRow->addSpacing(2);
        firstRow->addWidget(m_pUnitLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        auto* title = new QHBoxLayout();
        title->setSpacing(0);
        title->setContentsMargins(0, 0, 0, 0);
        title->addStretch(8);
        title->addWidget(m_pTitleLabel, 0, Qt::AlignVCenter);
        m_pSpacer1 = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        title->addSpacerItem(m_pSpacer1);
        m_pSpinBox->setFixedWidth(w / 6 + 40);
        m_pSpinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        title->addWidget(m_pSpinBox);
        m_pSpacer2 = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        title->addSpacerItem(m_pSpacer2);
        title->addWidget(m_pUnitLabel, 0, Qt::AlignVCenter);
        title->addStretch(8);
        firstRow->addLayout(title);
    }
    firstRow->addWidget(m_pRightLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pSpinBox, &QSpinBox::valueChanged, this, &HDRSlider::spinboxUpdated);

    if (!showSpinBox) {
        m_pTitleLabel->hide();
        setSpinBoxVisible(false);
    }

    m_pSlider->setFixedHeight(14);
    m_pSlider->setRange(minimum(), maximum());
    m_pSlider->setSingleStep(singleStep());
    m_pSlider->setPageStep(pageStep());
    // The inner slider has to emit valueChanged during a drag for the field to follow; whether the
    // owner hears of it is decided by m_bTracking in sliderUpdated.
    m_pSlider->setTracking(true);
    secondRow->addWidget(m_pSlider);
    setGrooveGradient(grooveStops);
}

void HDRSlider::setTimeSource(HDRTimeSource source)
{
    m_pSlider->setTimeSource(std::move(source));
}

void HDRSlider::setRadiusCaptionSink(HDRRadiusCaptionSink sink)
{
    s_RadiusCaptionSink.store(sink);
}

void HDRSlider::setTitle(const QString& title)
{
    m_sTitle = title;
    m_pTitleLabel->setText(title);
}

// Multiples count from 0, not from the minimum. With a step of 5, 12 becomes 10, 13 becomes 15 and
// -13 becomes -15. The result may leave the range, as when 98 becomes 100 under a maximum of 98;
// setValue clamps it afterwards.
int HDRSlider::RoundToStep(int value) const
{
    if (m_uRoundingStep <= 1)
        return value;
    // Nearest multiple, halves away from zero, in signed arithmetic.
    const qint64 step = m_uRoundingStep;
    const qint64 v = value;
    qint64 quotient = v / step;
    const qint64 remainder = v % step;
    if (2 * std::llabs(remainder) >= step)
        quotient += v < 0 ? -1 : 1;
    return int(std::clamp<qint64>(quotient * step, INT_MIN, INT_MAX));
}

int HDRSlider::ToFieldValue(int value) const
{
    // Adding half the scale rounds a positive value to the nearest field number: with a scale of
    // 100, 149 gives 1 and 150 gives 2.
    return int((qint64(value) + m_iScale / 2) / m_iScale);
}

// Rounds once, then hands the result to all three widgets, each clamping to its own range. Without
// the blockers the field and the inner slider would call spinboxUpdated and sliderUpdated, which
// lead back here. m_iLastReported stays as it was.
void HDRSlider::setValueSilently(int value)
{
    value = RoundToStep(value);
    {
        const QSignalBlocker blocker(this);
        setValue(value);
    }
    {
        const QSignalBlocker blocker(m_pSpinBox);
        m_pSpinBox->setValue(ToFieldValue(value));
    }
    {
        const QSignalBlocker blocker(m_pSlider);
        m_pSlider->setValue(value);
    }
}

float HDRSlider::valueRel() const
{
    const int span = maximum() - minimum();
    if (span == 0)
        return 0.0f;
    return float(double(value() - minimum()) / double(span));
}

float HDRSlider::valueRelClamped() const
{
    const int span = maximum() - minimum();
    if (span <= 0)
        return 0.0f;
    return std::clamp(float(value() - minimum()) / float(span), 0.0f, 1.0f);
}

int HDRSlider::RelToValue(int minimum, int maximum, int scale, float t)
{
    // Not-a-number counts as 0; the product alone is truncated, so a negative
    // minimum does not pull the value towards 0.
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    // The extra unit makes up for the truncation: in 0 to 100 the value 29 is 0.29, which as a
    // float lies just below, so 100 * t would truncate to 28 while 101 * t gives 29. At t = 1 the
    // result is 101, which the range clamps to 100.
    const int e = std::max(1, scale / 100);
    const double step = std::trunc((double(maximum) - double(minimum) + double(e)) * double(t));
    return ClampInto(qint64(double(minimum) + step), INT_MIN, INT_MAX);
}

void HDRSlider::setValueRel(float t)
{
    setValueSilently(RelToValue(minimum(), maximum(), m_iScale, t));
}

void HDRSlider::setValueRelAsReported(float t)
{
    setValueRel(t);
    // Read back after rounding and clamping, so that ReportValue finds no difference until the
    // value moves again.
    m_iLastReported = m_pSlider->value();
}

void HDRSlider::setValueRelRounded(float t)
{
    const int v = minimum() + Helper::Round(float(maximum() - minimum()) * t);
    setValueSilently(ClampInto(v, minimum(), maximum()));
}

void HDRSlider::setDefaultValue(int value)
{
    m_iDefaultValue = ClampInto(value, minimum(), maximum());
}

float HDRSlider::defaultValueRel() const
{
    const int span = maximum() - minimum();
    if (span == 0)
        return 0.0f;
    return float(m_iDefaultValue - minimum()) / float(span);
}

void HDRSlider::setDefaultValueRel(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // Truncates, so 0 to 15 at 0.5 stores 7. The default is not rounded to the step here; with a
    // rounding step of 5, a reset sets 5.
    const int v = minimum() + int(float(maximum() - minimum()) * t);
    m_iDefaultValue = ClampInto(v, minimum(), maximum());
}

void HDRSlider::setDefaultValueRelRounded(float t)
{
    const int v = minimum() + Helper::Round(float(maximum() - minimum()) * t);
    m_iDefaultValue = ClampInto(v, minimum(), maximum());
}

void HDRSlider::resetToDefault()
{
    setValueSilently(m_iDefaultValue);
    // The reset itself sends no signal, but the next ReportValue emits valueUpdated even if the
    // value equals the one reported before.
    m_iLastReported = kNoneReported;
}

QString HDRSlider::FieldBaseStyle() const
{
    return GUI::NoButtonSpinBoxStyle();
}

void HDRSlider::setEnabledSilently(bool enabled)
{
    {
        const QSignalBlocker blocker(this);
        setEnabled(enabled);
    }
    if (enabled) {
        m_pSpinBox->setStyleSheet(FieldBaseStyle());
    } else {
        // The number is drawn in the background colour, so it cannot be seen.
        const QColor c = m_pSpinBox->palette().color(m_pSpinBox->backgroundRole());
        m_pSpinBox->setStyleSheet(FieldBaseStyle() + QStringLiteral(" ")
                                  + QStringLiteral("QSpinBox { color : rgba( %1, %2, %3, %4 ); }")
                                        .arg(c.red())
                                        .arg(c.green())
                                        .arg(c.blue())
                                        .arg(c.alpha()));
    }
}

void HDRSlider::setGrooveGradient(const QString& stops)
{
    if (stops.length() > 1)
        m_pSlider->setStyleSheet(
            QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, ")
            + stops + QStringLiteral("); }"));
}

void HDRSlider::setSpinBoxVisible(bool visible)
{
    m_pSpinBox->setVisible(visible);
    m_pUnitLabel->setVisible(visible);
    if (m_pSpacer1 != nullptr && m_pSpacer2 != nullptr) {
        const int width = visible ? 4 : 0;
        m_pSpacer1->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_pSpacer2->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The layout does not notice changeSize on its spacers and would keep the old gaps.
        if (layout() != nullptr)
            layout()->invalidate();
    }
}

void HDRSlider::ReportValue()
{
    // The release after a tracked drag finds its value already reported, so it brings
    // controlFinished without a second valueUpdated.
    if (m_pSlider->value() != m_iLastReported) {
        m_iLastReported = m_pSlider->value();
        emit valueUpdated();
    }
}

void HDRSlider::updateSpinBoxValue(int value)
{
    // Unblocked, the field would run spinboxUpdated and overwrite the finer slider value: with a
    // scale of 100, 149 shows as 1 and would come back as 100.
    const QSignalBlocker blocker(m_pSpinBox);
    m_pSpinBox->setValue(ToFieldValue(value));
}

void HDRSlider::sliderUpdated()
{
    // Serves valueChanged and sliderReleased of the inner slider. Without tracking, a drag changes
    // only the field until the release. A change with the handle up, from the wheel, a key or a
    // groove click, counts as finished at once.
    const bool down = m_pSlider->isSliderDown();
    if (!down || m_bTracking) {
        setValueSilently(m_pSlider->value());
        ReportValue();
    }
    if (!down)
        emit controlFinished();
    else if (m_bTracking)
        emit controlUpdated();
}

void HDRSlider::spinboxUpdated()
{
    setValueSilently(int(qint64(m_pSpinBox->value()) * m_iScale));
    const QSignalBlocker blocker(m_pSpinBox);
    ReportValue();
    emit controlFinished();
}

void HDRSlider::sliderClicked()
{
    const double now = m_pSlider->now();
    // Presses at 1000 and 1150 ms reset, those at 1000 and 1250 do not. m_bHandlePressed keeps the
    // very first press from matching the initial time of 0 on a clock that has just started.
    if (m_bResetOnDoubleClick && m_bHandlePressed && now - m_dLastHandlePress <= 200.0) {
        setValueSilently(m_iDefaultValue);
        // Lets the release that follows announce the default through sliderUpdated, even if it was
        // the last value reported.
        m_iLastReported = kNoneReported;
    }
    m_dLastHandlePress = now;
    m_bHandlePressed = true;
}

void HDRSlider::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // The inner slider does the stepping, so one wheel remainder serves both widgets, and its
    // valueChanged brings the new value back through sliderUpdated.
    if (pageStep() > 0)
        QAbstractSlider::wheelEvent(event);
    else
        m_pSlider->stepByWheel(event);
}

void HDRSlider::paintEvent(QPaintEvent* event)
{
    if (m_bIsRadius) {
        // Checked at each paint, so the range follows the multiplier. With a multiplier of 1.5 and
        // a base maximum of 100, wanted is 300; a range of 0 to 100 with value 25 and default 50
        // becomes 0 to 300 with 75 and 150.
        const int wanted = int(MP_GetUnitKernelMultiplier() * float(m_iBaseMaximum) * 2.0f + 0.5f);
        if (wanted != maximum()) {
            const bool selfBlocked = blockSignals(true);
            const bool sliderBlocked = m_pSlider->blockSignals(true);
            const bool fieldBlocked = m_pSpinBox->blockSignals(true);
            // Read before setRange, which may clamp the value and so lose the handle's relative
            // position.
            const float rel = valueRel();
            const int oldDefault = m_iDefaultValue;
            const int oldMaximum = maximum();
            setRange(m_iBaseMinimum, std::max(m_iBaseMinimum, wanted));
            if (oldMaximum > 0)
                setDefaultValue(int(float(oldDefault - m_iBaseMinimum) * (float(wanted) / float(oldMaximum))
                                    + float(m_iBaseMinimum) + 0.5f));
            m_pSlider->setRange(minimum(), maximum());
            m_pSpinBox->setRange(minimum() / m_iScale, maximum() / m_iScale);
            setValueRel(rel);
            m_pSpinBox->blockSignals(fieldBlocked);
            m_pSlider->blockSignals(sliderBlocked);
            blockSignals(selfBlocked);
        }
        if (const HDRRadiusCaptionSink sink = s_RadiusCaptionSink.load())
            sink(m_sTitle);
        MP_UI_SetDisplayRadius(float(minimum()) + valueRel() * float(maximum() - minimum()));
    }
    QAbstractSlider::paintEvent(event);
}

void HDRSlider::showEvent(QShowEvent* event)
{
    // Done on the first show only, so that later shows keep the style sheet setEnabledSilently has
    // given the field.
    if (!m_bStyled) {
        m_bStyled = true;
        const auto font = [](QLabel* label, int size) {
            if (size > 0)
                label->setStyleSheet(QStringLiteral("font: %1px;").arg(size));
        };
        font(m_pTitleLabel, m_iTitleFontSize);
        font(m_pUnitLabel, m_iUnitFontSize);
        font(m_pLeftLabel, m_iLeftFontSize);
        font(m_pRightLabel, m_iRightFontSize);
        m_pSpinBox->setStyleSheet(FieldBaseStyle());
    }
    QAbstractSlider::showEvent(event);
}
