// The wheel changes a control only while it has the keyboard focus; otherwise
// it goes on to the parent and scrolls the surrounding scroll area.

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Simple widgets use one pointer for both roles; in a compound control the target is usually an
// inner widget.
struct SControl
{
    QWidget* control = nullptr;     // placed into the layout
    QWidget* target = nullptr;      // receives the wheel and the focus
    // Brings differing controls down to one int for comparison. The lambdas hold raw pointers, so
    // this may be called only while the control exists.
    std::function<int()> value;
};

// The maker builds a new control under the given parent, which owns it, so no state passes from
// one case to the next.
struct SWheelCase
{
    const char* name;
    std::function<SControl(QWidget* parent)> make;
};

// Delivers one wheel notch as Qt does for the mouse: to the widget, then up
// its parents while it is not taken. Events sent by a program do not
// propagate in Qt 6, so the walk is done here.
QWidget* SendWheel(QWidget* target, int angle)
{
    // One screen point for the whole walk. Each parent receives the same point converted to its
    // own coordinates.
    const QPoint global = target->mapToGlobal(target->rect().center());
    // The walk ends after the window itself, so the wheel never crosses into a window's parent.
    for (QWidget* w = target; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // Built anew for each widget, so that the accepted flag left by one does not reach the
        // next. An angle of 120 is one notch, and a negative one turns the wheel toward the user.
        QWheelEvent event(QPointF(w->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const bool handled = QApplication::sendEvent(w, &event);
        // The return value is not enough: QWidget::event returns true for a wheel event even when
        // the handler ignored it. Only the accepted flag tells whether the widget kept it.
        if (handled && event.isAccepted())
            return w;
    }
    return nullptr;
}

// The table is built before main, when no QApplication exists, so widgets may be created only
// inside the lambdas. Each control starts away from its limits, so that a notch can change it;
// CSpinBoxExt, COpacitySlider and CSlider already start in the middle by themselves.
const SWheelCase c_Cases[] = {
    { "CSpinBox",
      [](QWidget* parent) {
          auto* box = new GUI::CSpinBox(parent, 0, 100);
          box->setValue(50);
          return SControl{ box, box, [box] { return box->value(); } };
      } },
    { "CDoubleSpinBox",
      [](QWidget* parent) {
          auto* box = new GUI::CDoubleSpinBox(parent);
          box->setRange(0.0, 100.0);
          box->setValue(50.0);
          // The cast drops the fraction, but a step down from 50.0 of any size still shows: 49.9
          // becomes 49.
          return SControl{ box, box, [box] { return int(box->value()); } };
      } },
    { "CSpinBoxExt",
      [](QWidget* parent) {
          auto* box = new GUI::CSpinBoxExt(parent, 0, 100);
          return SControl{ box, box, [box] { return box->value(); } };
      } },
    { "COpacitySlider",
      [](QWidget* parent) {
          auto* slider = new GUI::COpacitySlider(0, 100, parent);
          slider->setFocusPolicy(Qt::StrongFocus);
          return SControl{ slider, slider, [slider] { return slider->value(); } };
      } },
    { "CSlider",
      [](QWidget* parent) {
          auto* slider = new GUI::CSlider(parent, "Title", "", "", "px", 0, 100, 0);
          slider->GetSlider()->setFocusPolicy(Qt::StrongFocus);
          return SControl{ slider, slider->GetSlider(), [slider] { return slider->GetValue(); } };
      } },
    { "CSlider spin box",
      [](QWidget* parent) {
          auto* slider = new GUI::CSlider(parent, "Title", "", "", "px", 0, 100, 0);
          // The wheel goes to the spin box while the value is read from the whole control, so the
          // change also has to get through to CSlider.
          return SControl{ slider, slider->GetSpinBox(), [slider] { return slider->GetValue(); } };
      } },
    { "CComboBox",
      [](QWidget* parent) {
          auto* combo = new GUI::CComboBox(parent, false);
          combo->addItems({ "a", "b", "c", "d", "e" });
          combo->setCurrentIndex(2);
          return SControl{ combo, combo, [combo] { return combo->currentIndex(); } };
      } },
    { "HDRSlider inner slider",
      [](QWidget* parent) {
          auto* slider = new HDRSlider(parent, "Title", "L", "R", "px", 0, 100, false);
          slider->setValueSilently(50);
          slider->innerSlider()->setFocusPolicy(Qt::StrongFocus);
          return SControl{ slider, slider->innerSlider(), [slider] { return slider->value(); } };
      } },
    { "HDRSlider control",
      [](QWidget* parent) {
          auto* slider = new HDRSlider(parent, "Title", "L", "R", "px", 0, 100, false);
          slider->setValueSilently(50);
          // Here the outer widget has the focus itself, so it has to act on the wheel without its
          // inner slider being focused.
          slider->setFocusPolicy(Qt::StrongFocus);
          return SControl{ slider, slider, [slider] { return slider->value(); } };
      } },
};

} // namespace

TEST(ControlsWheel, WheelActsOnlyWithFocus)
{
    for (const SWheelCase& c : c_Cases) {
        SCOPED_TRACE(c.name);
        QScrollArea area;
        area.resize(400, 200);
        auto* content = new QWidget;
        // Far taller than the area, so the scroll bar has a range to move in. Without it the bar
        // would stay at 0 and the check on scrolling would fail.
        content->setFixedSize(360, 3000);
        auto* layout = new QVBoxLayout(content);
        auto* other = new QPushButton("other", content);
        // Gives the focus a definite place away from the control under test.
        other->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(other);
        const SControl control = c.make(content);
        layout->addWidget(control.control);
        layout->addStretch();
        area.setWidget(content);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        other->setFocus();
        ASSERT_FALSE(control.target->hasFocus());

        QScrollBar* bar = area.verticalScrollBar();
        const int before = control.value();
        // Which parent takes the wheel is left open; the moved scroll bar shows that it arrived.
        EXPECT_NE(SendWheel(control.target, -120), control.target);
        EXPECT_EQ(control.value(), before);
        EXPECT_GT(bar->value(), 0) << "the scroll area should have scrolled";

        // Back to the top, so that the last check sees only scrolling caused by the second notch.
        bar->setValue(0);
        control.target->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(control.target->hasFocus());
        EXPECT_EQ(SendWheel(control.target, -120), control.target);
        // Only a change is required, not a direction, since a notch that lowers a number may raise
        // a combo box index.
        EXPECT_NE(control.value(), before);
        EXPECT_EQ(bar->value(), 0) << "a focused control keeps the wheel";
    }
}

TEST(ControlsWheel, FocusSwitchesTheWheelPolicy)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QPushButton("other", &window);
    auto* box = new GUI::CSpinBoxExt(&window, 0, 10);
    auto* slider = new GUI::COpacitySlider(0, 10, &window);
    layout->addWidget(other);
    layout->addWidget(box);
    layout->addWidget(slider);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QWidget* w : { static_cast<QWidget*>(box), static_cast<QWidget*>(slider) }) {
        w->setFocus();
        // Qt gives the focus to a WheelFocus widget when the wheel turns over it, but not to a
        // StrongFocus one. Switching back on focus loss therefore keeps a passing wheel from
        // taking the focus.
        EXPECT_EQ(w->focusPolicy(), Qt::WheelFocus);
        other->setFocus();
        EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus);
    }
}

// A disabled button hands the wheel on to the scroll area only when it was
// built with pass-through; without it the wheel stops at the button.
TEST(ControlsWheel, DisabledButtonPassesTheWheelOnOnlyWithPassThrough)
{
    for (bool passThrough : {true, false}) {
        SCOPED_TRACE(passThrough);
        QScrollArea area;
        area.resize(300, 200);
        auto* content = new QWidget;
        content->setFixedSize(260, 3000);
        auto* button = new GUI::CPushButton("Open", content, passThrough);
        button->move(10, 10);
        button->setEnabled(false);
        area.setWidget(content);
        area.show();
        // Exposure is enough here, because no keyboard focus is involved.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        QWidget* taker = SendWheel(button, -120);
        if (passThrough) {
            EXPECT_NE(taker, button);
            EXPECT_GT(area.verticalScrollBar()->value(), 0);
        } else {
            // QAbstractButton keeps mouse and wheel events even while disabled, unlike other
            // widgets. Without pass-through the walk in SendWheel therefore ends at the button and
            // the area does not scroll.
            EXPECT_EQ(taker, button);
            EXPECT_EQ(area.verticalScrollBar()->value(), 0);
        }
    }
}
