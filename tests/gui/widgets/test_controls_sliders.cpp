// Spin boxes, the opacity slider and the compound slider: values, styles,
// steps and the order of their signals.

#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_spinbox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Records the compound slider's signals in the order they come.
struct SControlsSlidersSignalLog
{
    // Both lambdas capture this and are connected without a receiver object, so Qt does not cut
    // the connections when the log goes away. The log must stay at one address and be alive
    // whenever the slider emits.
    explicit SControlsSlidersSignalLog(GUI::CSlider* slider)
    {
        QObject::connect(slider, &GUI::CSlider::SigValueChanged, [this] { events << "value"; });
        QObject::connect(slider, &GUI::CSlider::SigControlFinished, [this] { events << "finished"; });
    }
    QStringList events;
};

// Fills a style option by hand and asks the slider's own style for the handle, because
// QSlider::initStyleOption is protected. The result is in slider coordinates and goes stale as
// soon as the handle moves.
QRect HandleRect(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    // The position places the handle. During a drag without tracking it runs ahead of value(), so
    // the rectangle still follows the mouse.
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // Right for a horizontal slider with its minimum at the left. A vertical QSlider with normal
    // appearance would need true.
    option.upsideDown = false;
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}

// A shown, active window holding the widget, so that it can take the focus.
struct SWindow
{
    // The layout reparents the child to the window, which then deletes it. The widget must
    // therefore come from new, and the tests never delete it themselves.
    explicit SWindow(QWidget* child)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(child);
        window.resize(400, 120);
        window.show();
        window.activateWindow();
        // Kept as a flag because gtest's ASSERT macros cannot be used in a constructor. Tests that
        // depend on the active window assert it themselves.
        active = QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    bool active = false;
};

} // namespace

TEST(ControlsSpinBox, StartsInTheMiddleAndReportsOnlyChanges)
{
    // The start is the middle, cut toward zero: (0 + 255) / 2 = 127.5 gives 127, and (-5 + 0) / 2
    // = -2.5 gives -2, where rounding down would give -3.
    const struct { int minimum, maximum, start; } cases[] = { { 0, 255, 127 }, { -5, 0, -2 } };
    for (const auto& c : cases) {
        GUI::CSpinBoxExt box(nullptr, c.minimum, c.maximum);
        GUI::COpacitySlider slider(c.minimum, c.maximum);
        EXPECT_EQ(box.value(), c.start);
        EXPECT_EQ(slider.value(), c.start);
    }

    GUI::CSpinBoxExt box(nullptr, 0, 100);
    QSignalSpy spy(&box, &GUI::CSpinBoxExt::SigValueChanged);
    QSignalSpy qtSpy(&box, &QSpinBox::valueChanged);
    // The box already stands at 50, so nothing changes and the result is false. The result tells
    // whether the value changed, not whether a signal was sent: the silent step to 70 returns true
    // with no signal.
    EXPECT_FALSE(box.SetValue(50, false));
    EXPECT_TRUE(box.SetValue(70, true));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(box.SetValue(500, false)); // clamped to 100
    EXPECT_EQ(box.value(), 100);
    EXPECT_EQ(spy.count(), 1);
    // Even the reported SetValue emits only SigValueChanged. Code connected to
    // QSpinBox::valueChanged hears nothing of it.
    EXPECT_EQ(qtSpy.count(), 0);

    // A silent change, then the user's change back is still reported.
    box.SetValue(20, true);
    // Qt's own setValue stands in for the user here. 100 was also the last value reported, so a
    // comparison with that value alone would lose this change from 20 back to 100.
    box.setValue(100);
    EXPECT_EQ(spy.count(), 2);

    // The default is clamped to the range, -10 becoming 0. The reset then moves the box from 100
    // to 0, which is the third reported change.
    box.SetDefaultValue(-10);
    EXPECT_EQ(box.GetDefaultValue(), 0);
    box.Reset(false);
    EXPECT_TRUE(box.IsDefault());
    EXPECT_EQ(spy.count(), 3);
}

TEST(ControlsSpinBox, MarkStyleWhileAwayFromTheMarkValue)
{
    GUI::CSpinBoxExt box(nullptr, 0, 100);
    box.SetMarkEnabled(true);
    box.SetMarkColor(QColor(0, 128, 255));
    box.SetMarkValue(50);
    box.SetValue(60, true);
    // The style is refreshed explicitly before each comparison, so the test does not settle
    // whether SetValue refreshes it too.
    box.UpdateStyle();
    // Away from the mark the colour rule is appended to the base style; 128 and 255 are 80 and ff
    // in the hex name. At the mark the base style must come back without any remainder.
    EXPECT_EQ(box.styleSheet(), GUI::NoButtonSpinBoxStyle() + "QSpinBox { color: #0080ff; }");
    EXPECT_FALSE(box.IsAtMarkValue());
    box.SetValue(50, true);
    box.UpdateStyle();
    EXPECT_EQ(box.styleSheet(), GUI::NoButtonSpinBoxStyle());
    EXPECT_TRUE(box.IsAtMarkValue());
}

TEST(ControlsSpinBox, SetSpinBoxValueUnblocksAlways)
{
    QSpinBox box;
    QSignalSpy spy(&box, &QSpinBox::valueChanged);
    // The helper ends with signals unblocked even if the caller had blocked them, so a caller
    // cannot keep its own block across the call.
    box.blockSignals(true);
    GUI::SetSpinBoxValue(&box, 5, false);
    EXPECT_FALSE(box.signalsBlocked());
    GUI::SetSpinBoxValue(&box, 6, true);
    // The count covers both calls. The first one was not silent, yet the box was blocked on entry
    // and the value was set before the block was lifted.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(box.signalsBlocked());
    QDoubleSpinBox dbox;
    GUI::SetSpinBoxValue(&dbox, 2.5, true);
    EXPECT_DOUBLE_EQ(dbox.value(), 2.5);
    EXPECT_FALSE(dbox.signalsBlocked());
}

TEST(ControlsOpacitySlider, QuantisedStepUp)
{
    GUI::COpacitySlider slider(1, 100);
    slider.setSingleStep(5);
    slider.SetValue(1, true);
    slider.SetQuantiseSteps(true);
    // Quantised steps land on multiples of the step counted from 0, not from the minimum: 1 + 5 =
    // 6 falls back to 5, and the next step gives 10. Counting from the minimum would give 6 and
    // 11.
    ASSERT_TRUE(slider.SingleStepPlus());
    EXPECT_EQ(slider.value(), 5);
    ASSERT_TRUE(slider.SingleStepPlus());
    EXPECT_EQ(slider.value(), 10);

    slider.SetValue(1, true);
    // A step down from the minimum stays there, with quantising still on.
    slider.SingleStepMinus();
    EXPECT_EQ(slider.value(), 1);

    slider.SetQuantiseSteps(false);
    // Without quantising the step is simply added: 1 + 5 = 6.
    slider.SingleStepPlus();
    EXPECT_EQ(slider.value(), 6);

    slider.setEnabled(false);
    EXPECT_FALSE(slider.SingleStepPlus());
    EXPECT_EQ(slider.value(), 6);
}

TEST(ControlsOpacitySlider, FastStepsAndThrottledKeys)
{
    auto* slider = new GUI::COpacitySlider(0, 1000);
    slider->setFixedWidth(300);
    slider->setSingleStep(3);
    SWindow window(slider);
    ASSERT_TRUE(window.active);
    slider->setFocus();
    slider->SetValue(100, true);

    // Shift alone multiplies the step only with fast steps on.
    QTest::keyClick(slider, Qt::Key_Up, Qt::ShiftModifier);
    // Fast steps are still off, so Shift changes nothing: 100 + 3. Once they are on, Shift moves
    // by ten steps, 103 + 30 = 133 and back, while Shift with Control falls back to the single
    // step, 103 + 3 = 106.
    EXPECT_EQ(slider->value(), 103);
    slider->SetFastSteps(true);
    QTest::keyClick(slider, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(slider->value(), 133);
    QTest::keyClick(slider, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(slider->value(), 103);
    QTest::keyClick(slider, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(slider->value(), 106);
    // Arrow keys are never throttled.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->value(), 115);

    // Other keys: one press until the key timer has run out (the Shift and
    // Control presses above started it). The timer only runs out while events
    // are processed, so the End right after Home is dropped however slow the
    // machine is.
    QTest::qWait(150);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->value(), 0);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(slider->value(), 0);
    // The accepted Home started the key timer again, so End needs a second wait before it is
    // taken.
    QTest::qWait(150);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(slider->value(), 1000);
}

TEST(ControlsOpacitySlider, HandleStyleWhileMarked)
{
    GUI::COpacitySlider slider(0, 100);
    slider.SetGrooveGradient("stop:0 #000000, stop:1 #ffffff");
    slider.SetMarkEnabled(true);
    slider.SetMarkColor(QColor(200, 0, 0));
    slider.SetMarkValue(50);
    slider.SetValue(70, true);
    slider.UpdateStyle();
    const QString groove = "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                           "stop:0 #000000, stop:1 #ffffff); }";
    // The sheet is the groove rule followed by the handle rule. The gradient stops are inserted as
    // given, so they must already be valid style sheet syntax.
    EXPECT_EQ(slider.styleSheet(), groove + slider.GetHandleStyle());
    EXPECT_TRUE(slider.GetHandleStyle().contains(QColor(200, 0, 0).name()));
    // The handle uses the mark colour and a lighter shade of it, calculated here with the same Qt
    // call.
    EXPECT_TRUE(slider.GetHandleStyle().contains(QColor(200, 0, 0).lighter(130).name()));
    slider.SetValue(50, true);
    slider.UpdateStyle();
    // At the mark only the handle rule goes; the groove does not depend on the mark.
    EXPECT_EQ(slider.styleSheet(), groove);
}

TEST(ControlsOpacitySlider, GrooveClickJumpsAndDoubleClickResets)
{
    auto* slider = new GUI::COpacitySlider(0, 100);
    slider->setFixedWidth(300);
    SWindow window(slider);
    ASSERT_TRUE(window.active);
    slider->SetValue(0, true);
    slider->SetDefaultValue(40);
    QSignalSpy changed(slider, &GUI::COpacitySlider::SigValueChanged);
    QSignalSpy released(slider, &GUI::COpacitySlider::SigSliderReleased);

    // Two pixels from the right edge lies beyond the handle at 0, so the press counts as a groove
    // click and jumps to the maximum.
    const QPoint far(slider->width() - 2, slider->height() / 2);
    QTest::mouseClick(slider, Qt::LeftButton, {}, far);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(changed.count(), 1);
    // A groove click reports its change but no slider release, so a listener that waits only for
    // SigSliderReleased misses it.
    EXPECT_EQ(released.count(), 0);

    // The handle now lies under the cursor: a double click returns to the default.
    const QPoint handle = HandleRect(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);
    QTest::mouseDClick(slider, Qt::LeftButton, {}, handle);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);
    EXPECT_EQ(slider->value(), 40);
    // Only the reset from 100 to 40 adds a signal. The first press and release on the handle must
    // leave the value alone.
    EXPECT_EQ(changed.count(), 2);
}

TEST(ControlsOpacitySlider, GrooveWithoutTravelKeepsTheValue)
{
    // So narrow that the handle fills the groove.
    auto* slider = new GUI::COpacitySlider(0, 100);
    // With no room for the handle to move, a click position cannot be turned into a value: the
    // distance to divide by is gone.
    slider->setFixedWidth(4);
    SWindow window(slider);
    slider->SetValue(30, true);
    const QRect handle = HandleRect(slider);
    const QPoint outside(handle.right() + 1, slider->height() / 2);
    // Makes sure that the click takes the groove path. On the handle it would be an ordinary grab
    // and the test would prove nothing.
    ASSERT_FALSE(slider->IsOnHandle(outside)) << handle.left() << " " << handle.right() << " " << slider->width();
    QTest::mouseClick(slider, Qt::LeftButton, {}, outside);
    EXPECT_GE(slider->value(), 0);
    EXPECT_LE(slider->value(), 100);
    EXPECT_EQ(slider->value(), 30);
}

TEST(ControlsSlider, AutomaticSingleStep)
{
    // The rows fit a twentieth of the span, lowered to a round number: 100 / 20 = 5, 6400 / 20 =
    // 320 gives 250, 59 / 20 = 2.95 gives 2. The span counts, not the maximum, so -100..100 is 200
    // wide and steps by 10.
    const struct { int minimum, maximum, step; } cases[] = {
        { 0, 6400, 250 }, { 0, 29, 1 }, { -100, 100, 10 }, { 0, 100, 5 }, { 0, 20000, 1000 }, { 0, 59, 2 },
    };
    for (const auto& c : cases) {
        GUI::CSlider slider(nullptr, "t", "", "", "", c.minimum, c.maximum, 0);
        EXPECT_EQ(slider.GetAutoSingleStep(), c.step) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(slider.GetSlider()->singleStep(), c.step);
    }
    GUI::CSlider slider(nullptr, "t", "", "", "", 0, 100, 0);
    slider.SetSingleStep(5000);
    // The upper limit of 1000 holds whatever the range is, here only 0..100. A step of 0 goes back
    // to the automatic one.
    EXPECT_EQ(slider.GetSlider()->singleStep(), 1000);
    slider.SetSingleStep(0);
    EXPECT_EQ(slider.GetSlider()->singleStep(), 5);
}

TEST(ControlsSlider, OneValueChangeThenOneFinishPerChange)
{
    // The final 30 is not the starting value: the control starts in the middle at 50, and one
    // automatic step of 5 leads to the 55 expected below.
    auto* slider = new GUI::CSlider(nullptr, "Radius", "", "", "px", 0, 100, 30);
    slider->setFixedWidth(300);
    slider->GetSlider()->setFocusPolicy(Qt::StrongFocus);
    SWindow window(slider);
    ASSERT_TRUE(window.active);
    // Connected after the window is up, so signals sent during setup would not be counted.
    SControlsSlidersSignalLog log(slider);
    const QStringList once{ "value", "finished" };
    GUI::COpacitySlider* inner = slider->GetSlider();

    // Key on the focused slider.
    inner->setFocus();
    QTest::keyClick(inner, Qt::Key_Right);
    EXPECT_EQ(log.events, once);
    EXPECT_EQ(slider->GetValue(), 55);
    EXPECT_EQ(slider->GetSpinBox()->value(), 55);

    // Click on the groove.
    log.events.clear();
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(2, inner->height() / 2));
    EXPECT_EQ(log.events, once);
    EXPECT_EQ(slider->GetValue(), 0);

    // Typing into the spin box and Return: reported once, focus to the slider.
    log.events.clear();
    GUI::CSpinBoxExt* box = slider->GetSpinBox();
    box->setFocus();
    // Selects the old text so that the digits replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, "64");
    // Typing passes through 6 before 64, but nothing is reported until Return. Return also moves
    // the focus away, and leaving a spin box ends editing a second time in Qt; that must not
    // produce a second pair of signals.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(log.events, once);
    EXPECT_EQ(slider->GetValue(), 64);
    EXPECT_EQ(inner->value(), 64);
    EXPECT_TRUE(inner->hasFocus());

    // Program changes.
    log.events.clear();
    slider->SetValue(10, false);
    EXPECT_EQ(log.events, once);
    log.events.clear();
    // Neither call may log anything: the first sets the value already held, the second is silent.
    // The inner slider and the spin box still have to follow to 20.
    slider->SetValue(10, false);
    slider->SetValue(20, true);
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(inner->value(), 20);
    EXPECT_EQ(box->value(), 20);
}

TEST(ControlsSlider, DragReportsByTracking)
{
    for (const bool tracking : { false, true }) {
        SCOPED_TRACE(tracking);
        auto* slider = new GUI::CSlider(nullptr, "t", "", "", "", 0, 100, 0);
        slider->setFixedWidth(300);
        slider->SetTracking(tracking);
        SWindow window(slider);
        SControlsSlidersSignalLog log(slider);
        GUI::COpacitySlider* inner = slider->GetSlider();
        const QPoint start = HandleRect(inner).center();
        // Grabs the handle at its centre, so the moves drag it rather than jump along the groove.
        QTest::mousePress(inner, Qt::LeftButton, {}, start);
        QTest::mouseMove(inner, start + QPoint(40, 0));
        QTest::mouseMove(inner, start + QPoint(80, 0));
        // Measured again so that the release lies on the handle where the drag left it and does
        // not add another change.
        const QPoint end = HandleRect(inner).center();
        QTest::mouseRelease(inner, Qt::LeftButton, {}, end);
        // The control starts at 50, so a larger value proves that the drag took hold. With
        // tracking each of the two moves reports a value; without it a single value comes at the
        // end. The finish is last in both cases.
        ASSERT_GT(slider->GetValue(), 50);
        if (tracking)
            EXPECT_EQ(log.events, (QStringList{ "value", "value", "finished" }));
        else
            EXPECT_EQ(log.events, (QStringList{ "value", "finished" }));
    }
}

TEST(ControlsSlider, RelativeValuesAndOpacity)
{
    GUI::CSlider flat(nullptr, "t", "", "", "", 7, 7, 0);
    // With minimum equal to maximum the span is zero, and the relative value is defined as 0
    // instead of a division by zero.
    EXPECT_EQ(flat.GetValueRel(), 0.0f);

    GUI::CSlider slider(nullptr, "t", "", "", "", -100, 100, 0);
    // 0.75 of the span of 200 is 150, and -100 + 150 = 50. Reading back gives (50 + 100) / 200 =
    // 0.75.
    slider.SetValueRel(0.75f, true);
    EXPECT_EQ(slider.GetValue(), 50);
    EXPECT_FLOAT_EQ(slider.GetValueRel(), 0.75f);

    slider.SetOpacity(0.3f);
    // The slider built with a range ignores SetOpacity and stays at 1. The one built from the
    // short argument list has no spin box and does take the opacity.
    EXPECT_EQ(slider.GetSlider()->GetOpacity(), 1.0f);
    GUI::CSlider plain(nullptr, "t", "", "");
    plain.SetOpacity(0.3f);
    EXPECT_EQ(plain.GetSlider()->GetOpacity(), 0.3f);
    EXPECT_EQ(plain.GetSpinBox(), nullptr);
}
