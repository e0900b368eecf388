// Combo box, colour element and hide capsules.

#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the combo box, the colour element and the capsules that show one of several widgets or an
// empty page. The combo tests share this fixture, which shows a window holding a five-item box and
// waits until it is exposed; the window owns the box through its layout. List tests send mouse and
// context menu events to the popup's viewport, since item rectangles are given in its coordinates.
// Tests that depend on main window styling create an HDRMainWindow before the widget under test.
struct SComboWindow
{
    SComboWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        combo = new GUI::CComboBox(&window, true);
        combo->addItems({ "zero", "one", "two", "three", "four" });
        layout->addWidget(combo);
        window.resize(300, 100);
        window.show();
        active = QTest::qWaitForWindowExposed(&window);
    }
    QWidget window;
    GUI::CComboBox* combo = nullptr;
    // Result of the wait for exposure; it does not say that the window has keyboard focus.
    bool active = false;
};

} // namespace

TEST(ControlsCombo, RightClickInTheListSelectsNothing)
{
    SComboWindow w;
    ASSERT_TRUE(w.active);
    w.combo->setCurrentIndex(0);
    QSignalSpy context(w.combo, &GUI::CComboBox::SigContextMenu);
    QSignalSpy closed(w.combo, &GUI::CComboBox::SigListClosed);
    QSignalSpy highlighted(w.combo, &QComboBox::highlighted);
    w.combo->showPopup();
    ASSERT_TRUE(w.combo->IsListOpen());
    ASSERT_GE(highlighted.count(), 1);
    // Opening the list must first report the current item, index 0, as highlighted.
    EXPECT_EQ(highlighted.at(0).at(0).toInt(), 0);

    QAbstractItemView* view = w.combo->view();
    // visualRect answers in viewport coordinates, so the events below go to the viewport and not
    // to the view.
    const QPoint row3 = view->visualRect(w.combo->model()->index(3, 0)).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, row3);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, row3);
    EXPECT_EQ(w.combo->currentIndex(), 0);
    EXPECT_TRUE(w.combo->IsListOpen());

    // The menu event is sent separately from the press and release, so the report is tied to this
    // event alone.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, row3, view->viewport()->mapToGlobal(row3));
    QApplication::sendEvent(view->viewport(), &menu);
    ASSERT_EQ(context.count(), 1);
    EXPECT_EQ(context.at(0).at(0).toInt(), 3);
    // The expected point maps row3 through the view and not through its viewport, so it can differ
    // from the event's global position by the viewport's offset inside the view.
    EXPECT_EQ(context.at(0).at(1).toPoint(), view->mapToGlobal(row3));

    // Below the last item: no report.
    const QPoint below(row3.x(), view->viewport()->height() + 50);
    QContextMenuEvent empty(QContextMenuEvent::Mouse, below, view->viewport()->mapToGlobal(below));
    QApplication::sendEvent(view->viewport(), &empty);
    EXPECT_EQ(context.count(), 1);

    // A left click still chooses.
    const QPoint row2 = view->visualRect(w.combo->model()->index(2, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row2);
    // Called after the click whether or not that closed the list. Exactly one SigListClosed must
    // result.
    w.combo->hidePopup();
    EXPECT_EQ(w.combo->currentIndex(), 2);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w.combo->IsListOpen());
}

TEST(ControlsCombo, BlockedArrowKeysChangeNothing)
{
    SComboWindow w;
    w.combo->setCurrentIndex(2);
    w.combo->m_bArrowKeys = false;
    QTest::keyClick(w.combo, Qt::Key_Down);
    QTest::keyClick(w.combo, Qt::Key_Up);
    EXPECT_EQ(w.combo->currentIndex(), 2);
    // Unblocking on the same box shows that the flag alone held the keys back: Down now moves from
    // 2 to 3.
    w.combo->m_bArrowKeys = true;
    QTest::keyClick(w.combo, Qt::Key_Down);
    EXPECT_EQ(w.combo->currentIndex(), 3);
}

TEST(ControlsCombo, HighlightsTheCurrentItem)
{
    HDRMainWindow mainWindow{ 0, QString(), QString() };
    SComboWindow w;
    w.combo->setCurrentIndex(2);
    // Moving on from item 2 must clear its colour as well as set one on item 4.
    w.combo->setCurrentIndex(4);
    bool ok = false;
    // The style value is read as hex digits without alpha, and the OR makes it opaque: ff8000
    // would become 0xffff8000. ok turns false if the text is not a hex number.
    const QColor expected(QRgb(0xff000000u | mainWindow.resolveStyleSheet("STYLE_SELECTCOLOR", 0).toUInt(&ok, 16)));
    ASSERT_TRUE(ok);
    // The role must be removed and not set to a default colour, so the item follows the palette
    // again.
    EXPECT_FALSE(w.combo->itemData(2, Qt::ForegroundRole).isValid());
    EXPECT_EQ(w.combo->itemData(4, Qt::ForegroundRole).value<QColor>(), expected);
}

TEST(ControlsCombo, IndexAndItemHelpers)
{
    QComboBox combo;
    combo.addItems({ "a", "b", "c", "d", "e" });
    // Created after addItems, because filling an empty box already changes the current index from
    // -1 to 0.
    QSignalSpy spy(&combo, &QComboBox::currentIndexChanged);
    // Index 7 is outside 0 to 4 and must leave the selection alone. The next call moves to 3 with
    // its last argument true, which keeps the change silent.
    GUI::SetCurrentIndex(&combo, 7, false);
    EXPECT_EQ(combo.currentIndex(), 0);
    GUI::SetCurrentIndex(&combo, 3, true);
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(spy.count(), 0);
    // Blocking must end with the call, or later changes by the user would go unnoticed.
    EXPECT_FALSE(combo.signalsBlocked());

    EXPECT_EQ(GUI::CountSelectableComboItems(&combo), 5);
    GUI::SetComboItemSelectable(&combo, 1, false);
    EXPECT_EQ(GUI::CountSelectableComboItems(&combo), 4);
    // An item that cannot be selected is marked by an italic font; untouched items carry no font
    // data.
    EXPECT_TRUE(combo.itemData(1, Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(combo.itemData(0, Qt::FontRole).isValid());
    // A row that does not exist is ignored, so the count stays at 4.
    GUI::SetComboItemSelectable(&combo, 9, false);
    EXPECT_EQ(GUI::CountSelectableComboItems(&combo), 4);
}

TEST(ControlsColorElement, SetColorIsSilentAndEditsReport)
{
    GUI::CColorElement element(GUI::CColorElement::eMODE_RGB, false);
    QSignalSpy spy(&element, &GUI::CColorElement::SigValueChanged);
    element.SetColor(QColor(255, 128, 0), true);
    EXPECT_EQ(element.GetComponent(0)->value(), 255);
    EXPECT_EQ(element.GetComponent(1)->value(), 128);
    EXPECT_EQ(element.GetComponent(2)->value(), 0);
    EXPECT_EQ(spy.count(), 0);
    // Changing a component's own value stands for a user edit: it reports once, and the colour is
    // rebuilt with green at 64.
    element.GetComponent(1)->setValue(64);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(element.GetColor(), QColor(255, 64, 0));

    GUI::CColorElement hsl(GUI::CColorElement::eMODE_HSL, false);
    hsl.SetColor(QColor(90, 90, 90));
    // QColor gives grey a hue of -1, but the component must show 0. Lightness 90 is on the scale
    // of 0 to 255.
    EXPECT_EQ(hsl.GetComponent(0)->value(), 0);
    EXPECT_EQ(hsl.GetComponent(1)->value(), 0);
    EXPECT_EQ(hsl.GetComponent(2)->value(), 90);
}

TEST(ControlsColorElement, ColourFieldIsBlackWhileDisabled)
{
    // With no main window yet, no colour field is made even though one is requested.
    GUI::CColorElement noWindow(GUI::CColorElement::eMODE_FIELD_ONLY, true);
    EXPECT_EQ(noWindow.GetColorFieldLabel(), nullptr);

    HDRMainWindow mainWindow{ 0, QString(), QString() };
    // The window exists now, so it is the empty size that leaves the field out.
    GUI::CColorElement bare(GUI::CColorElement::eMODE_FIELD_ONLY, QSize(0, 0));
    EXPECT_EQ(bare.GetColorFieldLabel(), nullptr);
    EXPECT_EQ(bare.GetComponent(0), nullptr);

    GUI::CColorElement element(GUI::CColorElement::eMODE_FIELD_ONLY, QSize(10, 10));
    ASSERT_NE(element.GetColorFieldLabel(), nullptr);
    element.SetColor(QColor(10, 200, 30));
    // Fetches the pixmap again at each call, so it sees the field as last drawn.
    auto fieldColour = [&] { return element.GetColorFieldLabel()->pixmap().toImage().pixelColor(0, 0); };
    EXPECT_EQ(fieldColour(), QColor(10, 200, 30));
    element.SetEnabled(false);
    EXPECT_EQ(fieldColour(), QColor(Qt::black));
    element.SetEnabled(true);
    // The element must remember its colour while disabled, because the black field no longer holds
    // it.
    EXPECT_EQ(fieldColour(), QColor(10, 200, 30));
}

TEST(ControlsHideCapsule, ShowsOneObjectOrTheEmptyPage)
{
    GUI::CSliderHideCapsule capsule;
    auto* first = new GUI::CSlider(nullptr, "a", "", "");
    auto* second = new GUI::CSlider(nullptr, "b", "", "");
    EXPECT_EQ(capsule.AddObject(first), 0);
    EXPECT_EQ(capsule.AddObject(second), 1);
    EXPECT_EQ(capsule.AddObject(first), 0);
    EXPECT_EQ(capsule.AddObject(nullptr), -1);
    // Page 0 is the empty page, so object n sits on page n + 1. Two objects make three pages; the
    // repeated and null additions add none.
    EXPECT_EQ(capsule.count(), 3);

    capsule.ShowObject(1);
    EXPECT_EQ(capsule.currentWidget(), second);
    EXPECT_TRUE(second->IsEnabled());
    EXPECT_FALSE(first->IsEnabled());
    // Index -1 selects the empty page and disables both objects, including the one just shown.
    capsule.ShowObject(-1);
    EXPECT_EQ(capsule.currentIndex(), 0);
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(capsule.GetObject(5), nullptr);

    GUI::CPushButtonHideCapsule buttons;
    auto* button = new QPushButton("x");
    // Fixed before AddObject, because the capsule takes its maximum size from the button.
    button->setFixedSize(80, 20);
    EXPECT_EQ(buttons.AddObject(button), 0);
    EXPECT_EQ(buttons.AddObject(button), 0);
    EXPECT_EQ(buttons.count(), 2);
    EXPECT_EQ(buttons.maximumSize(), QSize(80, 20));
    // The empty page reserves the button's 80 by 20, so the space does not collapse when no button
    // is shown.
    EXPECT_EQ(buttons.widget(0)->minimumSize(), QSize(80, 20));
}
