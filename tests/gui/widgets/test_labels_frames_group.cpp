/*
 * Checks the labels' geometry, the frames' styling on show and the exclusive button group, along
 * with small helpers for checking buttons and creating layouts. Most label checks run on a
 * floating-point and an integer variant, which must agree. The styling tests that need colour
 * tokens create a main window first, because the expected sheets are resolved through it. The
 * group tests share a row of buttons whose ids differ from their indexes, and watch the group's
 * signal to tell silent changes from reported ones.
 */
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_frames.h"
#include "gui/widgets/gui_labels.h"
#include "gui/widgets/gui_scrollarea.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts the style changes a widget receives.
class CStyleChangeCounter : public QObject
{
public:
    // Qt drops the filter by itself when the counter is destroyed, so the counter may go before
    // the widget it watches.
    explicit CStyleChangeCounter(QWidget* w) { w->installEventFilter(this); }
    int m_iCount = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++m_iCount;
        // False passes the event on, so the widget still applies its style while being counted.
        return false;
    }
};

// A label whose contents rectangle is w x h at (left, top).
template <class TLabel>
std::unique_ptr<TLabel> LabelWithContents(int left, int top, int w, int h)
{
    auto label = std::make_unique<TLabel>();
    label->setContentsMargins(left, top, 0, 0);
    // Right and bottom margins are 0, so the widget needs only the left and top margins on top of
    // the contents: (3, 2, 10, 40) gives a widget of 13 x 42.
    label->resize(left + w, top + h);
    return label;
}

} // namespace

// A negative border reads back as 0 instead of being kept or having its sign removed. The image
// rectangle depends on this, as a negative inset would make it larger than the contents.
TEST(Labels, BorderIsNeverNegative)
{
    GUI::CBaseLabel f;
    GUI::iCBaseLabel i;
    EXPECT_EQ(f.GetBorder(), 0.0f);
    EXPECT_EQ(i.GetBorder(), 0);
    f.SetBorder(-3.0f);
    i.SetBorder(-3);
    EXPECT_EQ(f.GetBorder(), 0.0f);
    EXPECT_EQ(i.GetBorder(), 0);
    f.SetBorder(2.5f);
    i.SetBorder(4);
    EXPECT_EQ(f.GetBorder(), 2.5f);
    EXPECT_EQ(i.GetBorder(), 4);
}

TEST(Labels, ImageRectIsTheContentsInsetByTheBorder)
{
    // Contents exactly twice the border wide: nothing left; one pixel more: width 1.
    auto exact = LabelWithContents<GUI::CBaseLabel>(3, 2, 10, 40);
    exact->SetBorder(5.0f);
    // 10 - 2 x 5 = 0. With no width left the result is a null rectangle at the origin, not an
    // empty one at (8, 7).
    EXPECT_EQ(exact->GetImageRectF(), QRectF(0, 0, 0, 0));
    auto wider = LabelWithContents<GUI::CBaseLabel>(3, 2, 11, 40);
    wider->SetBorder(5.0f);
    // x = 3 + 5, y = 2 + 5, width = 11 - 2 x 5, height = 40 - 2 x 5.
    EXPECT_EQ(wider->GetImageRectF(), QRectF(8, 7, 1, 30));
    EXPECT_EQ(wider->GetContentsRectF(), QRectF(3, 2, 11, 40));

    auto iexact = LabelWithContents<GUI::iCBaseLabel>(3, 2, 10, 40);
    iexact->SetBorder(5);
    EXPECT_EQ(iexact->GetImageRect(), QRect());
    auto iwider = LabelWithContents<GUI::iCBaseLabel>(3, 2, 11, 40);
    iwider->SetBorder(5);
    EXPECT_EQ(iwider->GetImageRect(), QRect(8, 7, 1, 30));
    iwider->SetBorder(0);
    EXPECT_EQ(iwider->GetImageRect(), QRect(3, 2, 11, 40));
}

// Without a pixmap both variants return a null rectangle; with one, its size placed at the origin,
// regardless of where the label would draw it.
TEST(Labels, PixmapRect)
{
    GUI::CBaseLabel f;
    GUI::iCBaseLabel i;
    EXPECT_EQ(f.GetPixmapRectF(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(i.GetPixmapRect(), QRect());
    QPixmap pixmap(30, 20);
    pixmap.fill(Qt::red);
    f.setPixmap(pixmap);
    i.setPixmap(pixmap);
    EXPECT_EQ(f.GetPixmapRectF(), QRectF(0, 0, 30, 20));
    EXPECT_EQ(i.GetPixmapRect(), QRect(0, 0, 30, 20));
}

// The position is divided by the contents size and limited to 0 to 1 on each axis: (20, 30) in 80
// x 40 gives 0.25 and 0.75, and (110, 70) gives 1 and 1. Callers must pass positions already
// relative to the contents.
TEST(Labels, RelativePositionsIgnoreTheContentsOffset)
{
    const int w = 80, h = 40;
    auto f = LabelWithContents<GUI::CBaseLabel>(10, 10, w, h);
    auto i = LabelWithContents<GUI::iCBaseLabel>(10, 10, w, h);
    ASSERT_EQ(f->contentsRect(), QRect(10, 10, w, h));

    struct SCase
    {
        QPointF pos;
        QPointF expected;
    };
    const SCase cases[] = {
        { QPointF(w / 2, h / 2), QPointF(0.5, 0.5) }, // not corrected by the offset
        { QPointF(-5, -1), QPointF(0, 0) },
        { QPointF(w + 30, h + 30), QPointF(1, 1) },
        { QPointF(20, 30), QPointF(0.25, 0.75) },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(f->ToRelativePos(c.pos), c.expected) << c.pos.x();
        EXPECT_EQ(f->ToRelativePos(c.pos.toPoint()), c.expected) << c.pos.x();
        const QPointF r = i->ToRelativePos(c.pos.toPoint());
        // The integer variant has to match only to float precision.
        EXPECT_FLOAT_EQ(float(r.x()), float(c.expected.x())) << c.pos.x();
        EXPECT_FLOAT_EQ(float(r.y()), float(c.expected.y())) << c.pos.x();
    }
    // 1/80 has no exact binary form, so a detour through float would fail this comparison.
    EXPECT_DOUBLE_EQ(f->ToRelativePos(QPointF(1.0, 1.0)).x(), 1.0 / 80.0);
}

TEST(Labels, EmptyContentsMapToOrigin)
{
    GUI::CBaseLabel f;
    GUI::iCBaseLabel i;
    for (QLabel* l : std::initializer_list<QLabel*>{ &f, &i }) {
        l->resize(20, 20);
        // 20 - 10 - 10 = 0 on both axes. The relative position would divide by this size, so the
        // labels must return the origin instead.
        l->setContentsMargins(10, 10, 10, 10); // contents 0 x 0
    }
    EXPECT_EQ(f.ToRelativePos(QPointF(5, 5)), QPointF(0, 0));
    EXPECT_EQ(i.ToRelativePos(QPoint(5, 5)), QPointF(0, 0));
    EXPECT_EQ(f.GetImageRectF(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(i.GetImageRect(), QRect());
}

TEST(Frames, ObjectNamesAndFrameStyle)
{
    GUI::CGlobalSectionFrame global;
    EXPECT_EQ(global.objectName(), "GlobalFrame");
    global.show();
    EXPECT_TRUE(global.styleSheet().isEmpty());

    GUI::CLocalSectionFrame local;
    EXPECT_EQ(local.objectName(), "LocalFrame");
    // frameStyle() packs shape and shadow into one number, so this fixes both.
    EXPECT_EQ(local.frameStyle(), 54);
}

TEST(Frames, LocalFrameSetsItsStyleOnlyWhenItChanges)
{
    HDRMainWindow mainWindow{ 0, QString(), QString() };
    GUI::CLocalSectionFrame frame;
    CStyleChangeCounter counter(&frame);
    frame.show();
    const QString expected =
        mainWindow.resolveStyleSheet("#LocalFrame { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }", 0);
    EXPECT_EQ(frame.styleSheet(), expected);
    // How many events the first show causes is left open; only the difference after the second
    // show counts.
    const int afterFirst = counter.m_iCount;
    EXPECT_GE(afterFirst, 1);
    frame.hide();
    frame.show();
    EXPECT_EQ(counter.m_iCount, afterFirst);
}

// Unlike the local frame, the scroll area sets its sheet again even if the text is the same, which
// costs a style change per show. An area created without a border never gets a sheet.
TEST(Frames, BorderedScrollAreaSetsItsStyleAtEveryShow)
{
    HDRMainWindow mainWindow{ 0, QString(), QString() };
    GUI::CScrollArea bordered(nullptr, true);
    GUI::CScrollArea plain(nullptr, false);
    CStyleChangeCounter counter(&bordered);
    bordered.show();
    plain.show();
    EXPECT_EQ(bordered.styleSheet(),
              mainWindow.resolveStyleSheet("QScrollArea { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }", 0));
    EXPECT_TRUE(plain.styleSheet().isEmpty());
    const int afterFirst = counter.m_iCount;
    bordered.hide();
    bordered.show();
    EXPECT_GT(counter.m_iCount, afterFirst);
}

namespace {

// A row of checkable buttons where index i has id 10 + i. As no id equals an index, code that
// mixes the two up fails.
struct SGroup
{
    explicit SGroup(bool allowNone, int count = 3)
        : group(allowNone)
    {
        for (int i = 0; i < count; ++i) {
            auto* b = new QPushButton(QString::number(i), &parent);
            b->setCheckable(true);
            b->setGeometry(i * 40, 0, 40, 30);
            buttons.push_back(b);
            group.AddButton(b, 10 + i);
        }
        parent.show();
    }
    QWidget parent;
    std::vector<QPushButton*> buttons;
    // Declared last and so destroyed first: the group goes while the buttons still exist, and
    // parent deletes them afterwards.
    GUI::CButtonGroup group;
};

} // namespace

// Without allowNone the group goes from no selection to one selection and never back by clicking.
TEST(ButtonGroup, ClicksWithoutAllowNone)
{
    SGroup s(false);
    QSignalSpy pressed(&s.group, &GUI::CButtonGroup::SigButtonPressed);
    EXPECT_EQ(s.group.GetSelectedIndex(), -1);

    QTest::mouseClick(s.buttons[1], Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.takeFirst().at(0).toInt(), 11);
    EXPECT_EQ(s.group.GetSelectedId(), 11);

    // Another button: it is checked, the previous one is unchecked silently.
    QSignalSpy previousToggled(s.buttons[1], &QPushButton::toggled);
    QTest::mouseClick(s.buttons[2], Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.takeFirst().at(0).toInt(), 12);
    EXPECT_FALSE(s.buttons[1]->isChecked());
    EXPECT_TRUE(s.buttons[2]->isChecked());
    // Only the group's own signal reports the change. Code that listens to toggled on the previous
    // button does not hear that it was unchecked.
    EXPECT_EQ(previousToggled.count(), 0);

    // The checked button stays checked and nothing is reported.
    testing::internal::CaptureStdout();
    // Qt unchecks a checkable button on the second click before it emits clicked, so the group has
    // to check it again.
    QTest::mouseClick(s.buttons[2], Qt::LeftButton);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(s.buttons[2]->isChecked());
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_NE(out.find("CButtonGroup::OnButtonClicked(): -1"), std::string::npos) << out;
    EXPECT_NE(out.find("CButtonGroup::OnButtonClicked(): -> Button cannot be disabled."), std::string::npos);
    EXPECT_EQ(s.group.GetSelectedIndex(), 2);
}

TEST(ButtonGroup, ClicksWithAllowNone)
{
    SGroup s(true);
    QSignalSpy pressed(&s.group, &GUI::CButtonGroup::SigButtonPressed);
    QTest::mouseClick(s.buttons[0], Qt::LeftButton);
    QTest::mouseClick(s.buttons[0], Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 10);
    // The second click clears the selection and is reported as -1, the value that also stands for
    // no selection in GetSelectedId().
    EXPECT_EQ(pressed.at(1).at(0).toInt(), -1);
    for (QPushButton* b : s.buttons)
        EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(s.group.GetSelectedId(), -1);
}

TEST(ButtonGroup, AddButtonIgnoresInvalidAndDuplicateMembers)
{
    SGroup s(false, 2);
    // Declared after s and so destroyed before it. Otherwise the parent would try to delete an
    // object that lives on the stack.
    QPushButton extra("x", &s.parent);
    extra.setCheckable(true);
    s.group.AddButton(&extra, -1);         // negative id
    s.group.AddButton(&extra, 10);         // id in use
    s.group.AddButton(s.buttons[0], 50);   // button in use
    s.group.AddButton(nullptr, 60);        // no button
    EXPECT_EQ(s.group.Count(), 2);
    EXPECT_EQ(s.group.IndexOfButton(&extra), -1);
    EXPECT_EQ(s.group.IndexOfId(50), -1);

    // No second connection: one click, one report.
    QSignalSpy pressed(&s.group, &GUI::CButtonGroup::SigButtonPressed);
    // Had the refused call for this button connected it again, one click would be reported twice.
    QTest::mouseClick(s.buttons[0], Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    QTest::mouseClick(&extra, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
}

// The second argument makes a selection silent. Selecting from code reports the id unless silence
// is asked for.
TEST(ButtonGroup, SelectByIdAndIndex)
{
    SGroup s(false);
    QSignalSpy pressed(&s.group, &GUI::CButtonGroup::SigButtonPressed);

    s.group.SelectButton(11, true);
    EXPECT_EQ(s.group.GetSelectedId(), 11);
    EXPECT_EQ(pressed.count(), 0);

    // Unknown id: no member checked, the id is still reported.
    s.group.SelectButton(99, false);
    EXPECT_EQ(s.group.GetSelectedIndex(), -1);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.takeFirst().at(0).toInt(), 99);

    s.group.SelectIndex(2, false);
    EXPECT_EQ(s.group.GetSelectedId(), 12);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.takeFirst().at(0).toInt(), 12);

    // An index out of range is ignored and keeps id 12 selected, whereas the unknown id above
    // cleared the selection.
    s.group.SelectIndex(5, false);
    s.group.SelectIndex(-1, false);
    EXPECT_EQ(s.group.GetSelectedId(), 12);
    EXPECT_EQ(pressed.count(), 0);

    s.group.SetEnabled(false);
    s.group.SetVisible(false);
    for (QPushButton* b : s.buttons) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(b->isHidden());
    }
}

TEST(ButtonGroup, DestroyedMemberIsSkipped)
{
    SGroup s(false);
    s.group.SelectIndex(0, true);
    // Deleting the button also takes it off its parent, so it is not deleted twice. The pointer in
    // s.buttons dangles from here on and must not be used.
    delete s.buttons[0];
    EXPECT_EQ(s.group.GetSelectedIndex(), -1);
    s.group.SelectIndex(1, true);
    // The destroyed member keeps its place, so index 1 still means id 11 and later members do not
    // move up.
    EXPECT_EQ(s.group.GetSelectedId(), 11);
    s.group.SelectIndex(0, true); // the destroyed member: nothing to check
    EXPECT_EQ(s.group.GetSelectedIndex(), -1);
    s.group.SetEnabled(false);
    EXPECT_FALSE(s.buttons[1]->isEnabled());
}

TEST(ButtonHelpers, SetCheckedUnblocksSignals)
{
    QPushButton b;
    b.setCheckable(true);
    QSignalSpy toggled(&b, &QPushButton::toggled);
    b.blockSignals(true);
    // Not silent, so toggled is emitted although the caller had blocked signals. The helper leaves
    // signals unblocked in both modes and does not restore an earlier block.
    GUI::SetChecked(&b, true, false);
    EXPECT_TRUE(b.isChecked());
    EXPECT_FALSE(b.signalsBlocked());
    EXPECT_EQ(toggled.count(), 1);
    GUI::SetChecked(&b, false, true);
    EXPECT_FALSE(b.isChecked());
    EXPECT_FALSE(b.signalsBlocked());
    EXPECT_EQ(toggled.count(), 1);
    GUI::SetChecked(nullptr, true, true); // no button: nothing
}

// The layouts come without a parent, so the caller owns them until they are set on a widget; here
// the smart pointers do.
TEST(ButtonHelpers, LayoutFactories)
{
    std::unique_ptr<QVBoxLayout> v(GUI::CreateVBoxLayout());
    std::unique_ptr<QHBoxLayout> h(GUI::CreateHBoxLayout());
    std::unique_ptr<QGridLayout> g(GUI::CreateGridLayout());
    for (QLayout* l : std::initializer_list<QLayout*>{ v.get(), h.get(), g.get() }) {
        EXPECT_EQ(l->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(l->spacing(), 0);
        EXPECT_EQ(l->parent(), nullptr);
    }
    // spacing() of a grid is a single value for both directions, so each one is checked on its own
    // as well.
    EXPECT_EQ(g->horizontalSpacing(), 0);
    EXPECT_EQ(g->verticalSpacing(), 0);
}
