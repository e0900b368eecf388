/*
 * Drives the process-wide picking state with Qt events and checks which reach the widgets and
 * which go to the installed receiver. The fixture shows a window with a button and a drop target.
 * The picking tests install a receiver, send input and compare the receiver's counters with what
 * the widgets saw; teardown then releases the state, because it is static and would otherwise
 * filter the next test's events. The last test stands apart: it paints into an image to compare
 * the style helpers' colours and border with the main window's tokens, first without a main window
 * and then with one.
 */
#include "gui/widgets/global_state.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records how the state calls it and lets a test script the verdict. An answer of false swallows
// the event and picking goes on; true delivers the event and ends picking.
struct SReceiver : IGlobalStateReceiver
{
    int started = 0;
    int finished = 0;
    int asked = 0;
    QSet<int> types;
    std::function<bool(QEvent*)> answer = [](QEvent*) { return false; };

    void GlobalStateStarted() override { ++started; }
    void GlobalStateFinished() override { ++finished; }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Count and type are stored before the answer is asked for, so an event that ends picking
        // is recorded too.
        ++asked;
        types.insert(int(event->type()));
        return answer(event);
    }
};

// Counts the events that reach a widget.
class CCountingWidget : public QWidget
{
public:
    int moves = 0;
    int wheels = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove)
            ++moves;
        if (e->type() == QEvent::Wheel)
            ++wheels;
        return QWidget::event(e);
    }
};

// Accepts drags and counts the drops it gets.
class CDropTarget : public QWidget
{
public:
    using QWidget::QWidget;
    int drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override
    {
        ++drops;
        e->acceptProposedAction();
    }
};

// The children belong to m_Window through Qt's parent link, so the raw pointers are never deleted
// here. Each test gets a new window.
class GlobalStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Window.resize(200, 100);
        // Without tracking, QApplication drops a move that has no button held before the widget
        // sees it, and the move count in the picking test would stay 0.
        m_Window.setMouseTracking(true);
        m_pButton = new QPushButton(QStringLiteral("Knopf"), &m_Window);
        m_pButton->setGeometry(10, 10, 80, 30);
        m_pDropTarget = new CDropTarget(&m_Window);
        m_pDropTarget->setGeometry(100, 10, 80, 80);
        m_pDropTarget->setAcceptDrops(true);
        m_Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Window));
    }
    // googletest runs this after a failed assertion as well, so an active state cannot leak into
    // the next test. The window still exists at this point, since fixture members are destroyed
    // later.
    void TearDown() override { CGlobalState::Release(); }

    CCountingWidget m_Window;
    QPushButton* m_pButton = nullptr;
    CDropTarget* m_pDropTarget = nullptr;
};

} // namespace

// The receiver keeps its default answer of false, so no event here may end picking, however many
// are sent.
TEST_F(GlobalStateTest, PickingSwallowsClicksAndKeys)
{
    QSignalSpy clicks(m_pButton, &QPushButton::clicked);
    SReceiver receiver;
    CGlobalState::Install(&receiver);
    EXPECT_EQ(receiver.started, 1);
    EXPECT_TRUE(CGlobalState::IsActive());

    QTest::mouseClick(m_pButton, Qt::LeftButton);
    QTest::mouseDClick(m_pButton, Qt::LeftButton);
    m_pButton->setFocus();
    QTest::keyClick(m_pButton, Qt::Key_Space);
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_pDropTarget, &enter);
    // Qt sends a drop to the target that accepted the drag enter. If the enter were refused, the
    // zero drops expected below would prove nothing.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_pDropTarget, &drop);
    EXPECT_EQ(m_pDropTarget->drops, 0);
    EXPECT_EQ(clicks.count(), 0);
    // Shows that the events were offered to the receiver. The zero counts above then mean
    // swallowed, not never sent.
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::KeyPress, QEvent::KeyRelease, QEvent::Drop })
        EXPECT_TRUE(receiver.types.contains(int(type))) << int(type);
    EXPECT_EQ(receiver.finished, 0);
    EXPECT_TRUE(CGlobalState::IsActive());

    // Moves and wheel turns are never swallowed, nor shown to the receiver.
    const int asked = receiver.asked;
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 50), QPointF(150, 50), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&m_Window, &move);
    QWheelEvent wheel(QPointF(150, 50), QPointF(150, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&m_Window, &wheel);
    EXPECT_EQ(m_Window.moves, 1);
    EXPECT_EQ(m_Window.wheels, 1);
    EXPECT_EQ(receiver.asked, asked);
}

// One answer of true has two effects: the judged event still reaches its widget, and the events
// after it are no longer filtered.
TEST_F(GlobalStateTest, AnswerTrueEndsPickingAndDeliversTheEvent)
{
    QSignalSpy clicks(m_pButton, &QPushButton::clicked);
    SReceiver receiver;
    // Pick on the press: the press goes through and ends the state, so the
    // release reaches the button too and completes the click.
    receiver.answer = [](QEvent* e) { return e->type() == QEvent::MouseButtonPress; };
    CGlobalState::Install(&receiver);
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    EXPECT_EQ(receiver.finished, 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(CGlobalState::IsActive());
    EXPECT_NE(CGlobalState::Current(), nullptr); // lingers until the next install or release

    // The finished state is still returned by Current(), yet it must not filter. A second click
    // therefore leaves the asked count alone and raises the clicks from 1 to 2.
    const int asked = receiver.asked;
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    EXPECT_EQ(receiver.asked, asked);
    EXPECT_EQ(clicks.count(), 2);
    CGlobalState::Release();
    EXPECT_EQ(CGlobalState::Current(), nullptr);
}

// Replacing an active state does not tell the old receiver: its finished count stays 0, so a
// receiver cannot rely on that call to learn that it was displaced.
TEST_F(GlobalStateTest, SecondInstallReplacesTheFirstSilently)
{
    QSignalSpy clicks(m_pButton, &QPushButton::clicked);
    SReceiver first, second;
    CGlobalState::Install(&first);
    CGlobalState::Install(&second);
    EXPECT_EQ(first.finished, 0);
    EXPECT_EQ(second.started, 1);
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    EXPECT_EQ(first.asked, 0); // one filter only, the second receiver's
    // One click is a press and a release, each judged once.
    EXPECT_EQ(second.asked, 2);
    EXPECT_EQ(clicks.count(), 0);
}

// Covers re-entry: Install is called from inside the finishing callback, while the old state is
// still handling the press that ended it. The new state must survive the rest of that handling.
TEST_F(GlobalStateTest, ReceiverMayStartANewStateWhenFinishing)
{
    SReceiver next;
    struct SChaining : SReceiver
    {
        SReceiver* pNext = nullptr;
        void GlobalStateFinished() override
        {
            SReceiver::GlobalStateFinished();
            CGlobalState::Install(pNext);
        }
    } chaining;
    chaining.pNext = &next;
    chaining.answer = [](QEvent*) { return true; };
    CGlobalState::Install(&chaining);
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    EXPECT_EQ(chaining.finished, 1);
    EXPECT_EQ(next.started, 1);
    EXPECT_TRUE(CGlobalState::IsActive());
    EXPECT_EQ(next.asked, 1); // the release of the same click
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    // 1 from the release of the first click, plus the press and release of the second, both
    // swallowed.
    EXPECT_EQ(next.asked, 3);
    QCoreApplication::processEvents(); // deletes the replaced state
}

TEST(StyleHelpers, ColoursAndBorderFrame)
{
    QWidget widget;
    widget.resize(20, 12);
    widget.setContentsMargins(2, 3, 4, 5);
    // 20 - 2 - 4 = 14 wide and 12 - 3 - 5 = 4 high, so the contents cover x 2 to 15 and y 3 to 6.
    // The four different margins expose a swapped side.
    const QRect contents = widget.contentsRect();
    const QColor white(Qt::white);

    // Sets a wide blue pen before the call, so a pen left behind by DrawBorderFrame would show up
    // in penAfter.
    auto paint = [&](QWidget& w, QPen* penAfter) {
        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(white);
        QPainter painter(&image);
        const QPen pen(Qt::blue, 3);
        painter.setPen(pen);
        GUI::DrawBorderFrame(&w, &painter);
        // Read before end(), as a painter that is no longer active has no pen of its own to
        // return.
        if (penAfter != nullptr)
            *penAfter = painter.pen();
        painter.end();
        return image;
    };

    {
        // No main window: the tokens cannot be read, so black and no frame.
        ASSERT_EQ(g_pMainWindow, nullptr);
        EXPECT_EQ(GUI::GetBackgroundColor(), QColor(Qt::black));
        EXPECT_EQ(GUI::GetBackgroundColorPlus2(), QColor(Qt::black));
        QPen after;
        const QImage image = paint(widget, &after);
        EXPECT_EQ(after.color(), QColor(Qt::blue)); // state restored
        EXPECT_EQ(after.width(), 3);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixelColor(x, y), white) << x << "," << y;
    }

    HDRMainWindow mainWindow{ 0, QString(), QString() };
    auto tokenColour = [&](const char* token) {
        // The token resolves to bare hex digits; QColor needs the leading # to read them as a
        // colour.
        return QColor(QStringLiteral("#") + mainWindow.resolveStyleSheet(QString::fromLatin1(token), 0));
    };
    const QColor border = tokenColour("STYLE_BORDERCOLOR");
    ASSERT_TRUE(border.isValid());
    EXPECT_EQ(GUI::GetBackgroundColor(), tokenColour("STYLE_BACKGROUND"));
    EXPECT_EQ(GUI::GetBackgroundColorPlus2(), tokenColour("STYLE_BACKGROUND+2"));
    EXPECT_NE(GUI::GetBackgroundColor(), GUI::GetBackgroundColorPlus2());
    // A first start draws the free style in 0x4F554F: x 0.40 and x 0.50.
    EXPECT_EQ(GUI::GetBackgroundColor(), QColor(0x1f, 0x22, 0x1f));
    // Fractions are cut off, not rounded: 0x4F is 79, and 79 x 0.50 = 39.5 gives 39 = 0x27; 85 x
    // 0.50 = 42.5 gives 42 = 0x2a.
    EXPECT_EQ(GUI::GetBackgroundColorPlus2(), QColor(0x27, 0x2a, 0x27));
    EXPECT_EQ(border, QColor(0x13, 0x15, 0x13));
    EXPECT_EQ(GUI::GetBackgroundColor().alpha(), 255);

    QPen after;
    const QImage image = paint(widget, &after);
    EXPECT_EQ(after.color(), QColor(Qt::blue));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The frame is one pixel thick despite the 3 wide pen, and lies inside the contents:
            // (2, 3) has the border colour, while (3, 4) within it and (16, 3) beside it stay
            // white.
            const bool onEdge = contents.contains(x, y) &&
                                (x == contents.left() || x == contents.right() || y == contents.top() ||
                                 y == contents.bottom());
            ASSERT_EQ(image.pixelColor(x, y), onEdge ? border : white) << x << "," << y;
        }
    }

    // An empty contents rectangle draws nothing.
    QWidget tiny;
    tiny.resize(6, 6);
    // 6 - 4 - 4 = -2, so the contents rectangle has a negative size, not just a zero one.
    tiny.setContentsMargins(4, 4, 4, 4);
    const QImage none = paint(tiny, nullptr);
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            ASSERT_EQ(none.pixelColor(x, y), white) << x << "," << y;
}
