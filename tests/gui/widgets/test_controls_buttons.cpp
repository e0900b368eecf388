// Push buttons and the line edit.

#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// Exercises push buttons and the line edit as live widgets and checks what they show and which
// signals they send. The tests drive them through setters, events sent straight to the widget, or
// simulated keys and clicks, then read back text, icon, style sheet or signal counts. Helpers turn
// looks into numbers: solid icons are told apart by one pixel, painted opacity by the largest
// alpha in an image. Tests that type into a field first wait for its window to become active,
// because focus depends on it.
QIcon SolidIcon(const QColor& colour)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Samples the middle of the 8 by 8 pixmap. No icon mode is passed, so this reads the icon's normal
// pixmap and not a greyed one that a style would draw for a disabled button.
QColor IconColour(const QIcon& icon)
{
    return icon.pixmap(8, 8).toImage().pixelColor(4, 4);
}

} // namespace

TEST(ControlsPushButton, TextPaddingWithIcon)
{
    // With an icon, text that is not empty must start with two spaces: none gains two, one gains
    // one, two stay as they are. Trailing spaces are kept, and text without an icon is left alone.
    const struct { bool icon; const char* text; const char* shown; } cases[] = {
        { true, "Open", "  Open" },   { true, " Open", "  Open" }, { true, "  Open ", "  Open " },
        { false, "Open", "Open" },    { true, "", "" },
    };
    for (const auto& c : cases) {
        GUI::CPushButton button(c.icon ? SolidIcon(Qt::red) : QIcon(), c.text);
        EXPECT_FALSE(button.isDefault());
        EXPECT_FALSE(button.autoDefault());
        button.show();
        EXPECT_EQ(button.text(), QString(c.shown)) << c.text;
    }
}

TEST(ControlsPushButton, DisabledIconFollowsTheEnableState)
{
    GUI::CPushButton button("x");
    button.SetIcons(SolidIcon(Qt::green), SolidIcon(Qt::gray));
    button.show();
    EXPECT_EQ(IconColour(button.icon()), QColor(Qt::green));
    button.setEnabled(false);
    EXPECT_EQ(IconColour(button.icon()), QColor(Qt::gray));
    button.setEnabled(true);
    EXPECT_EQ(IconColour(button.icon()), QColor(Qt::green));

    GUI::CPushButton single("y");
    // A null second icon means there is no separate disabled look, so green must stay when the
    // button is disabled.
    single.SetIcons(SolidIcon(Qt::green), QIcon());
    single.show();
    single.setEnabled(false);
    EXPECT_EQ(IconColour(single.icon()), QColor(Qt::green));
}

TEST(ControlsPushButton, FrameAndHover)
{
    GUI::CPushButton button("x");
    button.SetFrameColor(QColor(0, 128, 255));
    button.ShowFrame(true);
    // Each colour part becomes two hex digits: 0, 128 and 255 give 00, 80 and ff.
    EXPECT_EQ(button.styleSheet(), QString("QPushButton { border: 2px solid #0080ff; }"));
    button.ShowFrame(false);
    EXPECT_TRUE(button.styleSheet().isEmpty());

    QSignalSpy enter(&button, &GUI::CPushButton::SigEnter);
    QSignalSpy leave(&button, &GUI::CPushButton::SigLeave);
    // sendEvent delivers at once and takes no ownership, so the same two stack events can be sent
    // again below.
    QEvent in(QEvent::HoverEnter), out(QEvent::HoverLeave);
    QApplication::sendEvent(&button, &in);
    QApplication::sendEvent(&button, &out);
    // Hover is not reported while disabled: the second pair of events leaves both counts at 1.
    button.setEnabled(false);
    QApplication::sendEvent(&button, &in);
    QApplication::sendEvent(&button, &out);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(leave.count(), 1);
}

// Style-sheet changes the button receives.
class StyleChanges : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++count;
        // False lets the event go on to the button, so counting does not stop the restyling.
        return false;
    }
};

TEST(ControlsPushButton, TagStartsAtTheSmallestIntAndFrameIsSetOnce)
{
    GUI::CPushButton button("x");
    // An untagged button can thus be told from one tagged 0 or -1.
    EXPECT_EQ(button.GetTag(), INT_MIN);
    button.SetTag(12);
    EXPECT_EQ(button.GetTag(), 12);

    button.show();   // a shown button is restyled at every sheet it is given
    StyleChanges changes;
    // Installed after show, so restyling during the first display is not counted.
    button.installEventFilter(&changes);
    button.ShowFrame(true);
    button.ShowFrame(true);   // the same sheet again: not set a second time
    EXPECT_EQ(changes.count, 1);
    button.ShowFrame(false);
    button.ShowFrame(false);
    // Two calls that switch the frame off add one change to the one from switching it on.
    EXPECT_EQ(changes.count, 2);
    EXPECT_TRUE(button.styleSheet().isEmpty());
}

// The main window's style by kind of button, applied again at every show and
// enable change after another sheet replaced it.
TEST(ControlsPushButton, MainWindowStyleIsKeptAcrossShowAndEnable)
{
    // Built before the buttons: it fills the two reference sheets, and ApplyMainWindowStyle is not
    // handed a window.
    HDRMainWindow window{ 0, QString(), QString() };
    QPushButton greenRef, checkRef;
    checkRef.setCheckable(true);
    window.setGreenButtonStyle(&greenRef);
    window.setGreenToggleButtonStyle(&checkRef);
    // If both sheets were equal, the loop could not tell which kind of style a button had picked.
    ASSERT_NE(greenRef.styleSheet(), checkRef.styleSheet());
    for (bool checkable : {false, true}) {
        SCOPED_TRACE(checkable);
        const QString want = checkable ? checkRef.styleSheet() : greenRef.styleSheet();
        GUI::CPushButton button("x");
        // Set before the style is applied, because the choice between the two sheets depends on
        // it.
        button.setCheckable(checkable);
        button.ApplyMainWindowStyle();
        EXPECT_EQ(button.styleSheet(), want);
        button.ShowFrame(true);
        // Proves that the frame really replaced the sheet; otherwise the checks after it would
        // pass with nothing restored.
        EXPECT_NE(button.styleSheet(), want);
        button.setEnabled(false);
        EXPECT_EQ(button.styleSheet(), want);
        // The sheet is replaced a second time so that show is tested apart from the enable change.
        button.ShowFrame(true);
        button.show();
        EXPECT_EQ(button.styleSheet(), want);
    }
    // a plain button keeps its frame across enable changes
    GUI::CPushButton plain("y");
    plain.ShowFrame(true);
    const QString frame = plain.styleSheet();
    plain.setEnabled(false);
    EXPECT_EQ(plain.styleSheet(), frame);
}

// Largest alpha the button paints onto a transparent image.
int PaintedAlpha(QWidget& w)
{
    // The image takes the widget's current size, so callers resize the widget first.
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone drops the default window background, which would otherwise fill
    // the image and hide the button's own alpha.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qAlpha(image.pixel(x, y)));
    return most;
}

TEST(ControlsPushButton, OpacityButtonPaintsWithItsOpacity)
{
    GUI::COpacityPushButton button;
    button.setText("Opacity");
    button.resize(120, 30);
    EXPECT_EQ(button.GetOpacity(), 1.0f);
    const int full = PaintedAlpha(button);
    // A nearly opaque baseline is needed for the comparisons below to mean anything.
    ASSERT_GT(full, 200);
    button.SetOpacity(0.5f);
    // overlapping strokes of the style add up, so half opacity covers more than half
    const int half = PaintedAlpha(button);
    // With a full alpha of 255 the accepted range is 86 to 222. One layer at half opacity gives
    // about 128, and two overlapping layers about 191.
    EXPECT_GT(half, full / 3);
    EXPECT_LT(half, full - 32);
    button.SetOpacity(0.0f);
    EXPECT_EQ(PaintedAlpha(button), 0);
}

TEST(ControlsPushButton, ContextMenuReport)
{
    // A report needs an id other than -1, an enabled button and, with checkedOnly, a checked one.
    // The third and fourth cases differ only in the checked state.
    const struct { int id; bool checkedOnly, checked, enabled; int reports; } cases[] = {
        { -1, false, false, true, 0 }, { 4, false, false, true, 1 }, { 4, true, false, true, 0 },
        { 4, true, true, true, 1 },    { 4, false, false, false, 0 },
    };
    for (const auto& c : cases) {
        GUI::CContextMenuPushButton button;
        // Must come before setChecked, which Qt ignores on a button that is not checkable.
        button.setCheckable(true);
        button.setChecked(c.checked);
        button.setEnabled(c.enabled);
        button.SetMenuId(c.id);
        button.SetCheckedOnly(c.checkedOnly);
        QSignalSpy spy(&button, &GUI::CContextMenuPushButton::SigContextMenu);
        // Local and global positions differ on purpose, so the check below shows that the global
        // one is reported.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(103, 203));
        QApplication::sendEvent(&button, &event);
        // ASSERT leaves the test on a mismatch, so the spy is not read below when it holds no
        // report.
        ASSERT_EQ(spy.count(), c.reports) << c.id << c.checkedOnly << c.checked << c.enabled;
        if (c.reports == 1) {
            EXPECT_EQ(spy.at(0).at(0).toInt(), 4);
            EXPECT_EQ(spy.at(0).at(1).toPoint(), QPoint(103, 203));
        }
    }
}

TEST(ControlsLineEdit, Decorations)
{
    GUI::CLineEdit plain;
    plain.show();
    EXPECT_EQ(plain.layout(), nullptr);
    EXPECT_TRUE(plain.styleSheet().isEmpty());
    EXPECT_EQ(plain.GetClearButton(), nullptr);
    EXPECT_EQ(plain.GetIconLabel(), nullptr);

    GUI::CLineEdit withIcon(0, "edit-find");
    // The height is fixed before show, so the icon size expected below belongs to a field 24
    // pixels high.
    withIcon.setFixedHeight(24);
    withIcon.show();
    EXPECT_EQ(withIcon.styleSheet(), QString("QLineEdit {padding-left: 30px;}"));
    EXPECT_EQ(withIcon.GetIconLabel()->size(), QSize(22, 22));

    GUI::CLineEdit withClear(1, "");
    withClear.setFixedHeight(24);
    withClear.show();
    EXPECT_EQ(withClear.styleSheet(), QString("QLineEdit {padding-right: 26px;}"));
}

TEST(ControlsLineEdit, ClearButtonFollowsTheText)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new GUI::CLineEdit(1, "");
    layout->addWidget(edit);
    window.show();
    window.activateWindow();
    // Key input and focus need an active window, so the test stops here if it does not get one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QToolButton* clear = edit->GetClearButton();
    ASSERT_NE(clear, nullptr);
    // isVisible is also false while a parent is hidden, so this check means something only after
    // the window is shown.
    EXPECT_FALSE(clear->isVisible());
    edit->setFocus();
    QTest::keyClicks(edit, "abc");
    EXPECT_TRUE(clear->isVisible());
    EXPECT_TRUE(clear->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(clear->isEnabled());
}

TEST(ControlsLineEdit, EditingFinishedOnReturnAndTabOnly)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new GUI::CLineEdit;
    auto* other = new QLineEdit;
    auto* ok = new QPushButton("OK");
    // A Return that the line edit passed on to the dialog would click this default button, so a
    // click count of 0 shows that the edit kept the key.
    ok->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(ok);
    QSignalSpy okClicked(ok, &QPushButton::clicked);
    QSignalSpy finished(edit, &GUI::CLineEdit::SigEditingFinished);
    dialog.show(); // not modal: nothing waits
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    edit->setFocus();
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(okClicked.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClick(edit, Qt::Key_Tab);
    // Tab reports once although it also moves the focus away: the count goes from 1 to 2, not 3.
    EXPECT_EQ(finished.count(), 2);
    EXPECT_FALSE(edit->hasFocus());

    edit->setFocus();
    QTest::keyClicks(edit, "y");
    QTest::mouseClick(other, Qt::LeftButton);
    // Moves the focus explicitly, whether or not the simulated click did. Losing focus to the
    // mouse must not report, unlike QLineEdit's own editingFinished.
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(finished.count(), 2);
    dialog.close();
}
