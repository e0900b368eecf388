/*
 * Drives a collapsible box through header clicks and direct calls, and checks what folds, what
 * stays, which arrow shows and how often the collapse signal fires. Most tests with contents share
 * one prepared box that mixes folding and fixed widgets and rows. Arrows are checked both by name
 * and by comparing rendered pixels with the theme icon. The headline's width depends on the screen
 * size given to MP_InitSettings, so that call has to come before the box is constructed.
 */
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_collapsible.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QImage IconImage(const char* name)
{
    return GUI::ThemeIcon(QString::fromLatin1(name)).pixmap(16, 16).toImage();
}

// The arrow label shows the named icon (compared pixel for pixel).
void ExpectArrow(const HDRCollapsible& box, const char* name)
{
    EXPECT_EQ(box.arrowIconName(), QString::fromLatin1(name));
    EXPECT_EQ(box.arrow()->pixmap().toImage(), IconImage(name)) << name;
}

// Holds one of each kind of content: a folding and a staying widget, a row whose margins fold away
// with a label registered separately, and a row that keeps its margins. The raw pointers let a
// test inspect the parts, or delete them, behind the box's back.
struct SBoxWithContents
{
    SBoxWithContents()
    {
        box = std::make_unique<HDRCollapsible>();
        box->setTitle("Farbe");
        folding = new QLabel("faltet");
        box->addWidget(folding, true, true);
        staying = new QLabel("bleibt");
        box->addWidget(staying, true, false);
        row = new QHBoxLayout();
        // Four different values, so that margins restored in the wrong order or from a default
        // would be noticed.
        row->setContentsMargins(7, 3, 5, 9);
        inRow = new QLabel("in eigener Zeile");
        row->addWidget(inRow);
        box->addLayout(row, true);
        box->addCollapsibleWidget(inRow);
        fixedRow = new QHBoxLayout();
        fixedRow->setContentsMargins(1, 2, 3, 4);
        box->addLayout(fixedRow, false);
        // isVisible() is false for a child whose window was never shown, so the visibility checks
        // need the box on screen.
        box->show();
    }
    std::unique_ptr<HDRCollapsible> box;
    QLabel* folding = nullptr;
    QLabel* staying = nullptr;
    QLabel* inRow = nullptr;
    QHBoxLayout* row = nullptr;
    QHBoxLayout* fixedRow = nullptr;
};

} // namespace

TEST(Collapsible, TheFourArrowIconsExistAndDiffer)
{
    const char* names[] = { "CollapsableArrowUp", "CollapsableArrowDown", "CollapsableArrowUp_Changed",
                            "CollapsableArrowDown_Changed", "help" };
    std::vector<QImage> images;
    for (const char* n : names) {
        // Checked before rendering, since two missing icons would give equal empty images and
        // confuse the comparison below.
        ASSERT_FALSE(GUI::ThemeIcon(n).isNull()) << n;
        images.push_back(IconImage(n));
    }
    // Starting at i + 1 compares each pair once and no image with itself: 5 * 4 / 2 = 10 pairs.
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << names[i] << " / " << names[j];
    EXPECT_TRUE(GUI::ThemeIcon("NoSuchIconAnywhere").isNull());
}

TEST(Collapsible, NewBoxIsOpen)
{
    MP_InitSettings(4, 1920, 1080);
    HDRCollapsible box;
    EXPECT_TRUE(box.IsOpened());
    EXPECT_FALSE(box.IsChanged());
    ExpectArrow(box, "CollapsableArrowUp");
    EXPECT_EQ(box.mainLayout()->contentsMargins(), QMargins(11, 2, 11, 11));
    EXPECT_EQ(box.mainLayout()->spacing(), 0);
    EXPECT_EQ(box.mainLayout()->itemAt(0)->widget(), box.header());
    EXPECT_EQ(box.arrow()->size(), QSize(22, 22));
    box.setTitle("Details");
    EXPECT_EQ(box.headline()->text(), "Details");
}

TEST(Collapsible, HeadlineWidthByScreenClass)
{
    const int cases[][3] = { { 3840, 2160, 425 }, { 2560, 1440, 335 }, { 1920, 1080, 272 } };
    for (const auto& c : cases) {
        MP_InitSettings(4, c[0], c[1]);
        HDRCollapsible box;
        EXPECT_EQ(box.headline()->minimumWidth(), c[2]) << c[0];
        EXPECT_EQ(box.headline()->maximumWidth(), c[2]) << c[0];
    }
    // The settings outlast this test, so the usual screen size is put back for those that follow.
    MP_InitSettings(4, 1920, 1080);
}

TEST(Collapsible, ClickingTheHeaderFoldsAndUnfolds)
{
    SBoxWithContents s;
    HDRCollapsible& box = *s.box;
    QSignalSpy collapsed(&box, &HDRCollapsible::collapse);

    QTest::mouseClick(box.header(), Qt::LeftButton);
    EXPECT_FALSE(box.IsOpened());
    // The signal fires on unfolding as well, so the count is 1 here and 2 after the second click.
    EXPECT_EQ(collapsed.count(), 1);
    EXPECT_FALSE(s.folding->isVisible());
    EXPECT_FALSE(s.inRow->isVisible());
    EXPECT_TRUE(s.staying->isVisible());
    // Hiding the label is not enough: the row's margins alone would still take 3 + 9 = 12 pixels
    // of height. They are set to zero while folded and must come back unchanged.
    EXPECT_EQ(s.row->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(s.fixedRow->contentsMargins(), QMargins(1, 2, 3, 4));
    EXPECT_EQ(box.mainLayout()->contentsMargins(), QMargins(11, 2, 11, 2));
    ExpectArrow(box, "CollapsableArrowDown");

    QTest::mouseClick(box.header(), Qt::LeftButton);
    EXPECT_TRUE(box.IsOpened());
    EXPECT_EQ(collapsed.count(), 2);
    EXPECT_TRUE(s.folding->isVisible());
    EXPECT_TRUE(s.inRow->isVisible());
    EXPECT_TRUE(s.staying->isVisible());
    EXPECT_EQ(s.row->contentsMargins(), QMargins(7, 3, 5, 9));
    EXPECT_EQ(box.mainLayout()->contentsMargins(), QMargins(11, 2, 11, 11));
    ExpectArrow(box, "CollapsableArrowUp");
}

TEST(Collapsible, ChangedMarkFollowsTheState)
{
    SBoxWithContents s;
    HDRCollapsible& box = *s.box;
    // The mark and the open state are independent: the mark set while folded survives unfolding,
    // and clearing it leaves the box open.
    box.setOpened(false);
    box.setChanged(true);
    ExpectArrow(box, "CollapsableArrowDown_Changed");
    box.setOpened(true);
    ExpectArrow(box, "CollapsableArrowUp_Changed");
    box.setChanged(false);
    ExpectArrow(box, "CollapsableArrowUp");
}

TEST(Collapsible, SwitchingCollapsingOffAndOn)
{
    SBoxWithContents s;
    HDRCollapsible& box = *s.box;
    QSignalSpy collapsed(&box, &HDRCollapsible::collapse);
    const QString enabledSheet = box.headline()->styleSheet();

    box.setOpened(false);
    ASSERT_EQ(collapsed.count(), 1);
    // Switching collapsing off forces a folded box open, which counts as a second signal, but the
    // folded state is remembered for when it is switched on again.
    box.setCollapsible(false);
    EXPECT_TRUE(box.IsOpened());
    EXPECT_EQ(collapsed.count(), 2);
    EXPECT_TRUE(s.folding->isVisible());
    EXPECT_FALSE(box.arrow()->isVisible());
    EXPECT_NE(box.headline()->styleSheet(), enabledSheet);

    // Clicks and setOpened do nothing now.
    QTest::mouseClick(box.header(), Qt::LeftButton);
    box.setOpened(false);
    EXPECT_TRUE(box.IsOpened());
    EXPECT_TRUE(s.folding->isVisible());
    EXPECT_EQ(collapsed.count(), 2);

    box.setCollapsible(false); // unchanged setting: nothing
    EXPECT_EQ(collapsed.count(), 2);

    box.setCollapsible(true);
    // Returning to the folded state emits once more, which makes three signals; the ignored click
    // and setOpened in between added none.
    EXPECT_FALSE(box.IsOpened()); // back to the remembered state
    EXPECT_FALSE(s.folding->isVisible());
    EXPECT_TRUE(box.arrow()->isVisible());
    EXPECT_EQ(box.headline()->styleSheet(), enabledSheet);
    EXPECT_EQ(collapsed.count(), 3);
}

TEST(Collapsible, SpacingAndToolTip)
{
    HDRCollapsible box;
    const int itemsBefore = box.mainLayout()->count();
    box.addSpacing(12, true, true);
    // With both flags false nothing is added, hence the expected growth by one item for two calls.
    box.addSpacing(5, false, false);
    ASSERT_EQ(box.mainLayout()->count(), itemsBefore + 1);
    // The space is a real widget of fixed height rather than a layout spacer, so it can be hidden
    // with the other contents when the box folds.
    QWidget* spacer = box.mainLayout()->itemAt(itemsBefore)->widget();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->minimumHeight(), 12);
    EXPECT_EQ(spacer->maximumHeight(), 12);
    EXPECT_EQ(spacer->parent(), &box);
    box.show();
    box.setOpened(false);
    EXPECT_FALSE(spacer->isVisible());

    box.setToolTip("Hinweis");
    box.moveToolTipToHeadline();
    EXPECT_EQ(box.headline()->toolTip(), "Hinweis");
    EXPECT_TRUE(box.toolTip().isEmpty());
}

TEST(Collapsible, ManyCollapsibleWidgets)
{
    HDRCollapsible box;
    std::vector<QWidget*> widgets;
    for (int i = 0; i < 600; ++i) {
        auto* w = new QWidget(&box);
        // The widgets are children of the box but in none of its layouts; registering them is
        // enough for folding to reach them. isHidden() then reads each widget's own hidden state.
        box.addCollapsibleWidget(w);
        widgets.push_back(w);
    }
    box.show();
    box.setOpened(false);
    for (QWidget* w : widgets)
        ASSERT_TRUE(w->isHidden());
    box.setOpened(true);
    for (QWidget* w : widgets)
        ASSERT_FALSE(w->isHidden());
}

TEST(Collapsible, DeletedContentsAreSkipped)
{
    SBoxWithContents s;
    HDRCollapsible& box = *s.box;
    // The owner replaces parts of the box's contents.
    delete s.folding;
    // Deleting a layout does not delete the widgets in it, so the label and its row are removed
    // separately. The box still has all three registered, and folding and unfolding must pass over
    // them while handling what remains.
    delete s.inRow;
    delete s.row;
    box.setOpened(false);
    EXPECT_FALSE(box.IsOpened());
    EXPECT_TRUE(s.staying->isVisible());
    box.setOpened(true);
    EXPECT_TRUE(box.IsOpened());
    EXPECT_EQ(s.fixedRow->contentsMargins(), QMargins(1, 2, 3, 4));
}
