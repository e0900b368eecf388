// Input the platform delivers to a window first reaches the picking receiver
// once, at the widget it is meant for.

#include "gui/widgets/global_state.h"

#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Notes the object at which each press is judged. Presses are answered with false and stay
// swallowed; a key press is answered with true and ends picking.
class CRecorder : public IGlobalStateReceiver
{
public:
    void GlobalStateStarted() override {}
    void GlobalStateFinished() override { ++finished; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            pressed.append(watched);
        return event->type() == QEvent::KeyPress;
    }
    QList<QObject*> pressed;
    int finished = 0;
};

} // namespace

// The click goes to the native window, and Qt passes it on to the widget. An application-wide
// filter can see both steps, so a press judged at the window too would make two entries.
TEST(GlobalStateWindows, WindowInputIsJudgedAtTheWidget)
{
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* button = new QPushButton(QStringLiteral("target"), &top);
    layout->addWidget(button);
    top.resize(200, 120);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QWindow* window = top.windowHandle();
    ASSERT_NE(window, nullptr);

    CRecorder receiver;
    CGlobalState::Install(&receiver);
    // The button's geometry is relative to the top-level widget, whose origin is also the
    // window's, so its centre needs no mapping.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, button->geometry().center());
    ASSERT_EQ(receiver.pressed.size(), 1);
    EXPECT_EQ(receiver.pressed.front(), button);
    EXPECT_TRUE(CGlobalState::IsActive());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(receiver.finished, 1);
    EXPECT_FALSE(CGlobalState::IsActive());
    CGlobalState::Release();
}
