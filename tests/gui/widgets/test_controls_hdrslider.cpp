// The labelled application slider: steps, rounding, relative values, the
// double press on the handle (on an injected clock), key throttling and the
// order of its three signals.

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"

#include <QSignalSpy>
#include <QStringList>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

// Checks the labelled slider with its inner slider and number field: how values are stepped,
// rounded and scaled, and which signals each kind of input sends. SFixture puts a slider in a
// shown window and replaces its time source with a clock that moves only when a test sets it, so
// timing rules are tested without waiting. SSignalLog writes three signals into one list, so their
// order can be compared and not just their counts. PrintTo sits in Qt's namespace, where
// GoogleTest looks it up to print string lists in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << list.join(", ").toStdString();
}
QT_END_NAMESPACE

namespace {

// The lambdas hold this object's address and have no context object, so the log must not be copied
// or moved, and the slider must not signal after the log is gone.
struct SSignalLog
{
    explicit SSignalLog(HDRSlider* slider)
    {
        QObject::connect(slider, &HDRSlider::valueUpdated, [this] { events << "value"; });
        QObject::connect(slider, &HDRSlider::controlUpdated, [this] { events << "updated"; });
        QObject::connect(slider, &HDRSlider::controlFinished, [this] { events << "finished"; });
    }
    QStringList events;
};

// Asks the style where the handle is, so presses hit it under different styles.
QPoint HandleCentre(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    // The handle is drawn at sliderPosition, which differs from value during a drag without
    // tracking.
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// A slider in a shown window, with a clock the test moves by hand.
struct SFixture
{
    explicit SFixture(HDRSlider* s)
        : slider(s)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(slider);
        window.resize(400, 100);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        // Reads the clock through the fixture at each call, so a test changes the time just by
        // writing to it. The fixture must therefore stay at one address.
        slider->setTimeSource([this] { return *clock; });
    }
    // Sets the clock once, so press and release happen at the same moment; two calls make a double
    // press with the gap between their times.
    void PressAndRelease(double at)
    {
        *clock = at;
        const QPoint p = HandleCentre(slider->innerSlider());
        QTest::mousePress(slider->innerSlider(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(slider->innerSlider(), Qt::LeftButton, {}, p);
    }
    QWidget window;
    HDRSlider* slider;
    std::shared_ptr<double> clock = std::make_shared<double>(1000.0);
    bool active = false;
};

// The caller takes ownership, by unique_ptr or by adding the slider to a layout. The default
// singleStep of 5 asks for a step chosen from the range: 0 to 500 gives 25, whereas an explicit 3
// stays 3.
HDRSlider* MakeSlider(int minimum, int maximum, int roundingStep = 1, bool tracking = false, int singleStep = 5)
{
    return new HDRSlider(nullptr, "Radius", "L", "R", "px", minimum, maximum, singleStep, roundingStep, tracking,
                         " ", false, 1);
}

} // namespace

TEST(ControlsHDRSlider, AutomaticSingleStep)
{
    // Four of these steps are a twentieth of the range, such as 500 / 20 = 25. The two largest
    // ranges give less: 250 and not 320, 8000 and not 10000.
    const struct { int minimum, maximum, step; } cases[] = {
        { 0, 500, 25 }, { 0, 100, 5 }, { -100, 100, 10 }, { 0, 6400, 250 }, { 0, 20, 1 }, { 0, 200000, 8000 },
    };
    for (const auto& c : cases) {
        std::unique_ptr<HDRSlider> slider(MakeSlider(c.minimum, c.maximum));
        EXPECT_EQ(slider->singleStep(), c.step) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(slider->innerSlider()->singleStep(), c.step);
    }
    std::unique_ptr<HDRSlider> explicitStep(MakeSlider(0, 500, 1, false, 3));
    EXPECT_EQ(explicitStep->singleStep(), 3);
    HDRSlider scaled(nullptr, "t", "", "", "", 0, 500, 5, 1, false, " ", false, 10);
    // The last argument, 10, scales the range first: the maximum becomes 5000, and a twentieth of
    // that is 250.
    EXPECT_EQ(scaled.singleStep(), 250);
    EXPECT_EQ(scaled.maximum(), 5000);
}

TEST(ControlsHDRSlider, RoundingStepRoundsHalfAwayFromZero)
{
    std::unique_ptr<HDRSlider> slider(MakeSlider(-100, 100, 10));
    // Multiples of 10 are expected: 44 goes down to 40, 45 up to 50, and -45 to -50 as its mirror
    // image.
    const struct { int request, result; } cases[] = {
        { 44, 40 }, { 45, 50 }, { -44, -40 }, { -45, -50 }, { -46, -50 }, { 0, 0 }, { 96, 100 },
    };
    for (const auto& c : cases) {
        slider->setValueSilently(c.request);
        EXPECT_EQ(slider->value(), c.result) << c.request;
        // The slider, its handle and its number field must agree on the rounded value, not on the
        // requested one.
        EXPECT_EQ(slider->innerSlider()->value(), c.result) << c.request;
        EXPECT_EQ(slider->spinBox()->value(), c.result) << c.request;
    }
}

TEST(ControlsHDRSlider, RelativeValues)
{
    std::unique_ptr<HDRSlider> slider(MakeSlider(0, 100));
    slider->setValueRel(1.0f);
    EXPECT_EQ(slider->value(), 100);
    slider->setValueRel(0.5f);
    EXPECT_EQ(slider->value(), 50);
    // 0.255 of 100 is 25.5, which this variant rounds to 26 where truncation would give 25.
    slider->setValueRelRounded(0.255f);
    EXPECT_EQ(slider->value(), 26);
    // Defaults are clamped to the range: the relative 2.0 ends at 100, and -7 below ends at 0.
    slider->setDefaultValueRel(2.0f);
    EXPECT_EQ(slider->defaultValue(), 100);
    slider->setDefaultValue(-7);
    EXPECT_EQ(slider->defaultValue(), 0);

    // Only the product is truncated: a negative minimum does not pull a
    // value towards 0, and every value survives valueRel and setValueRel.
    std::unique_ptr<HDRSlider> centred(MakeSlider(-100, 100));
    // 0.2 of the span of 200 is 40, and -100 + 40 is -60.
    centred->setValueRel(0.2f);
    EXPECT_EQ(centred->value(), -60);
    for (int v = -100; v <= 100; ++v) {
        centred->setValueSilently(v);
        const float rel = centred->valueRel();
        // Moves to another value first, so that setValueRel has to bring v back. For v = 0 that
        // other value must not be 0.
        centred->setValueSilently(v == 0 ? 50 : 0);
        centred->setValueRel(rel);
        EXPECT_EQ(centred->value(), v);
    }
    // NaN fails ordinary range comparisons, so it needs a defined result: the minimum.
    centred->setValueRel(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(centred->value(), -100);

    // An empty range is a fixed value: no division by zero.
    std::unique_ptr<HDRSlider> flat(MakeSlider(5, 5));
    EXPECT_EQ(flat->valueRelClamped(), 0.0f);
    EXPECT_EQ(flat->valueRel(), 0.0f);
    EXPECT_EQ(flat->defaultValueRel(), 0.0f);
}

TEST(ControlsHDRSlider, DoublePressWithin200msResets)
{
    // One gap on each side of the 200 ms limit, given in the clock's milliseconds.
    const struct { double gap; bool resets; } cases[] = { { 150.0, true }, { 250.0, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        SFixture f(MakeSlider(0, 100));
        ASSERT_TRUE(f.active);
        f.slider->setDefaultValue(50);
        f.slider->setValueSilently(80);
        SSignalLog log(f.slider);
        f.PressAndRelease(1000.0);
        // Nothing counts as reported yet, so the first release reports.
        EXPECT_EQ(log.events, (QStringList{ "value", "finished" }));
        EXPECT_EQ(f.slider->value(), 80);
        log.events.clear();
        f.PressAndRelease(1000.0 + c.gap);
        if (c.resets) {
            EXPECT_EQ(f.slider->value(), 50);
            EXPECT_EQ(f.slider->spinBox()->value(), 50);
            EXPECT_EQ(log.events, (QStringList{ "value", "finished" }));
        } else {
            EXPECT_EQ(f.slider->value(), 80);
            // The first release already reported 80, so a late second press has no new value to
            // send.
            EXPECT_EQ(log.events, QStringList{ "finished" });
        }
    }
}

TEST(ControlsHDRSlider, ResetIsReportedEvenAtTheSameValue)
{
    SFixture f(MakeSlider(0, 100));
    f.slider->setDefaultValue(50);
    // Sets 50 and counts it as already reported, so the first release sends only "finished".
    f.slider->setValueRelAsReported(0.5f);
    SSignalLog log(f.slider);
    f.PressAndRelease(1000.0);
    EXPECT_EQ(log.events, QStringList{ "finished" });
    log.events.clear();
    f.PressAndRelease(1100.0);
    // The value stays at 50, yet a reset must send "value" again, so listeners learn of it.
    EXPECT_EQ(log.events, (QStringList{ "value", "finished" }));
}

TEST(ControlsHDRSlider, KeysAreThrottledTo100ms)
{
    SFixture f(MakeSlider(0, 100, 1, false, 1));
    ASSERT_TRUE(f.active);
    f.slider->setValueSilently(10);
    _QSlider* inner = f.slider->innerSlider();
    inner->setFocus();
    for (int i = 0; i < 8; ++i) {
        *f.clock = 5000.0 + 50.0 * i;
        QTest::keyClick(inner, Qt::Key_Right);
    }
    EXPECT_EQ(f.slider->value(), 14);
}

TEST(ControlsHDRSlider, DragReportsByTracking)
{
    for (const bool tracking : { false, true }) {
        SCOPED_TRACE(tracking);
        SFixture f(MakeSlider(0, 100, 1, tracking));
        f.slider->setValueSilently(50);
        SSignalLog log(f.slider);
        _QSlider* inner = f.slider->innerSlider();
        const QPoint start = HandleCentre(inner);
        QTest::mousePress(inner, Qt::LeftButton, {}, start);
        QTest::mouseMove(inner, start + QPoint(40, 0));
        QTest::mouseMove(inner, start + QPoint(80, 0));
        if (!tracking) {
            // Without tracking the handle moves, but value and signals wait for the release.
            EXPECT_TRUE(log.events.isEmpty());
            EXPECT_EQ(f.slider->value(), 50);
        }
        // The centre is computed again because the handle has moved since the press.
        QTest::mouseRelease(inner, Qt::LeftButton, {}, HandleCentre(inner));
        EXPECT_GT(f.slider->value(), 50);
        EXPECT_EQ(f.slider->value(), inner->value());
        // With tracking, each of the two moves sends "value" and then "updated". The release adds
        // only "finished", because the last value is already known.
        if (tracking)
            EXPECT_EQ(log.events, (QStringList{ "value", "updated", "value", "updated", "finished" }));
        else
            EXPECT_EQ(log.events, (QStringList{ "value", "finished" }));
    }
}

TEST(ControlsHDRSlider, GrooveClickAndNumberField)
{
    SFixture f(MakeSlider(0, 100));
    f.slider->setValueSilently(50);
    SSignalLog log(f.slider);
    _QSlider* inner = f.slider->innerSlider();
    // Clicks the last pixel column: the handle must jump there, to 100, and not move by one page.
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(inner->width() - 1, inner->height() / 2));
    EXPECT_EQ(f.slider->value(), 100);
    EXPECT_EQ(log.events, (QStringList{ "value", "finished" }));

    log.events.clear();
    GUI::CSpinBox* field = f.slider->spinBox();
    field->setFocus();
    // Selecting first makes the typed digits replace the old 100.
    field->selectAll();
    QTest::keyClicks(field, "30");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(f.slider->value(), 30);
    EXPECT_EQ(inner->value(), 30);
    // Typing "3" on the way to "30" must not report; one value is sent, once Return is pressed.
    EXPECT_EQ(log.events, (QStringList{ "value", "finished" }));
}

TEST(ControlsHDRSlider, DisabledFieldHidesItsNumber)
{
    SFixture f(MakeSlider(0, 100));
    QSignalSpy spy(f.slider, &HDRSlider::valueUpdated);
    // Switching must send no valueUpdated in either direction, and enabling must bring back the
    // exact normal sheet.
    f.slider->setEnabledSilently(false);
    EXPECT_FALSE(f.slider->isEnabled());
    EXPECT_TRUE(f.slider->spinBox()->styleSheet().contains("QSpinBox { color : rgba("));
    f.slider->setEnabledSilently(true);
    EXPECT_EQ(f.slider->spinBox()->styleSheet(), GUI::NoButtonSpinBoxStyle());
    EXPECT_EQ(spy.count(), 0);
}

namespace {

// The sink is a free function with no state of its own, so captions collect here; the test clears
// the list before use.
QStringList g_RadiusCaptions;

void RecordRadiusCaption(const QString& caption)
{
    g_RadiusCaptions << caption;
}

} // namespace

TEST(ControlsHDRSlider, RadiusSliderFollowsTheKernelMultiplier)
{
    g_RadiusCaptions.clear();
    HDRSlider::setRadiusCaptionSink(&RecordRadiusCaption);
    // The multiplier is shared by the whole process, so the old one is kept and put back at the
    // end.
    const float oldMultiplier = MP_GetUnitKernelMultiplier();
    MP_UI_SetUnitKernelMultiplier(1.0f);
    SFixture f(MakeSlider(0, 100));
    f.slider->setDefaultValue(50);
    f.slider->setValueSilently(25);
    // Only radius sliders hand their title to the preview.
    f.slider->repaint();
    EXPECT_TRUE(g_RadiusCaptions.isEmpty());
    f.slider->setTitle("Brush radius");
    f.slider->m_bIsRadius = true;
    QSignalSpy spy(f.slider, &HDRSlider::valueUpdated);
    // Painting is what makes a radius slider take on the current multiplier. Range and default
    // double, and the value keeps its relative place: 25 of 100 becomes about 50 of 200.
    f.slider->repaint();
    EXPECT_EQ(f.slider->maximum(), 200);
    EXPECT_EQ(f.slider->innerSlider()->maximum(), 200);
    EXPECT_EQ(f.slider->defaultValue(), 100);
    EXPECT_NEAR(f.slider->value(), 50, 1);
    // The same paint also publishes the slider's value as the display radius.
    EXPECT_FLOAT_EQ(MP_GetDisplayRadius(), float(f.slider->value()));
    ASSERT_FALSE(g_RadiusCaptions.isEmpty());
    EXPECT_EQ(g_RadiusCaptions.last(), "Brush radius");
    // Rescaling is not an edit, so no value change may be signalled.
    EXPECT_EQ(spy.count(), 0);
    // The sink belongs to the class and not to this slider, so it is removed for the tests that
    // follow.
    HDRSlider::setRadiusCaptionSink(nullptr);
    MP_UI_SetUnitKernelMultiplier(oldMultiplier);
}
