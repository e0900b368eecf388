// The texture selector: layout choice and icon sizes, the framed slot, empty
// slots, ranges that show no dialog and the value a closed dialog returns.

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_texture_selector.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QButtonGroup>
#include <QImage>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Slot numbers double as button ids, so the tests can tell from an id which picture a cell stands
// for.
constexpr int kFirstSlot = 1000;   // out of the way of other users of the store

// The first count slots of the test range: flat grey 8 x 8 RGB24 pictures.
void FillSlots(int count, int skip = -1)
{
    // Clears 60 slots, more than the 56 that the largest fill uses, so pictures left by an earlier
    // test cannot pass for filled slots.
    for (int i = 0; i < 60; ++i)
        MP_FreeImageSlot(kFirstSlot + i);
    for (int i = 0; i < count; ++i) {
        if (i == skip)
            continue;
        MP_UI_AllocImageSlot(kFirstSlot + i, 8, 8, 3, 0);
        // Equal bytes in all three channels give grey 120, the value the icon checks look for.
        std::memset(MP_GetImageSlotData(kFirstSlot + i), 120, 8 * 8 * 3);
    }
}

class TextureSelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(1, 1920, 1080);
        // The area has to be set before the layouts are calculated from it; a test that changes
        // the area repeats both calls.
        m_Selector.SetArea(QRect(0, 0, 1920, 1080));
        m_Selector.CalcLayouts();
    }
    void TearDown() override
    {
        for (int i = 0; i < 60; ++i)
            MP_FreeImageSlot(kFirstSlot + i);
    }
    // Counts over the whole button grid, hidden cells included, so a cell left enabled outside the
    // current layout would show up in the result.
    int Enabled() const
    {
        int n = 0;
        for (int r = 0; r < CTextureSelector::kRows; ++r)
            for (int c = 0; c < CTextureSelector::kColumns; ++c)
                n += m_Selector.GetButton(r, c)->isEnabled() ? 1 : 0;
        return n;
    }
    CTextureSelector m_Selector;
};

} // namespace

TEST_F(TextureSelectorTest, LayoutIsTheSmallestThatHoldsTheRange)
{
    const struct
    {
        int count, layout;
    } cases[] = {{1, 0}, {3, 0}, {4, 1}, {7, 3}, {30, 11}, {31, 12}, {50, 16}, {51, 16}, {400, 16}};
    for (const auto& c : cases) {
        // The last slot is inclusive: a count of 7 gives 1000 to 1006. No pictures are loaded, so
        // the choice rests on the range alone.
        m_Selector.SetRange(kFirstSlot, kFirstSlot + c.count - 1, kFirstSlot);
        EXPECT_EQ(m_Selector.GetLayoutIndex(), c.layout) << c.count;
    }
    EXPECT_EQ(m_Selector.GetLayout(0).iIconSize, 438);
    EXPECT_EQ(m_Selector.GetLayout(16).iIconSize, 124);
    EXPECT_EQ(m_Selector.GetLayout(11).iColumns, 6);
    EXPECT_EQ(m_Selector.GetLayout(11).iRows, 5);
    EXPECT_EQ(m_Selector.GetLayout(16).iPadding, 5);
}

TEST_F(TextureSelectorTest, TinyScreenSkipsUnusableLayouts)
{
    m_Selector.SetArea(QRect(0, 0, 58, 58));   // 40 x 40: 3 columns fit, 4 do not
    m_Selector.CalcLayouts();
    EXPECT_GT(m_Selector.GetLayout(0).iIconSize, 0);
    EXPECT_EQ(m_Selector.GetLayout(1).iColumns, 0);
    EXPECT_EQ(m_Selector.GetLayout(16).iIconSize, 0);
    m_Selector.SetRange(kFirstSlot, kFirstSlot + 5, kFirstSlot);
    // Six slots are too many for layout 0 and layout 1 has no columns, so the choice ends at
    // layout 16 although its icon size is 0. FillButtons must cope with that and show nothing.
    EXPECT_EQ(m_Selector.GetLayoutIndex(), 16);
    m_Selector.FillButtons();
    EXPECT_FALSE(m_Selector.GetButton(0, 0)->isVisibleTo(&m_Selector));
    EXPECT_EQ(Enabled(), 0);
}

TEST_F(TextureSelectorTest, SevenSlotsFrameTheValueAndDisableEmptyCells)
{
    FillSlots(7, 4);   // slot 4 of the range is empty
    m_Selector.SetRange(kFirstSlot, kFirstSlot + 6, kFirstSlot + 2);
    m_Selector.FillButtons();
    ASSERT_EQ(m_Selector.GetLayoutIndex(), 3);
    const int s = m_Selector.GetLayout(3).iIconSize;
    // Eight cells for seven slots: cell 7 (row 1, column 3) lies past the range but inside the
    // layout, so it stays visible, disabled and without an icon, like the empty slot 4.
    for (int i = 0; i < 8; ++i) {
        GUI::CPushButton* b = m_Selector.GetButton(i / 4, i % 4);
        EXPECT_TRUE(b->isVisibleTo(&m_Selector)) << i;
        EXPECT_EQ(b->width(), s + 10);
        const bool drawn = i < 7 && i != 4;
        EXPECT_EQ(b->isEnabled(), drawn) << i;
        EXPECT_EQ(b->icon().isNull(), !drawn) << i;
        if (!drawn)
            continue;
        const QImage icon = b->icon().pixmap(QSize(s, s)).toImage();
        const QRgb corner = icon.pixel(0, 0), inner = icon.pixel(s / 2, s / 2);
        EXPECT_EQ(qGreen(inner), 120) << i;
        if (i == 2) {
            // The mask drops the alpha byte, so only the colour is compared.
            EXPECT_EQ(corner & 0xFFFFFF, 0xFF0000u);                   // selection ring
            EXPECT_EQ(icon.pixel(2, s / 2) & 0xFFFFFF, 0x2E2E2Eu);    // dark ring inside it
        } else {
            EXPECT_EQ(qGreen(corner), 120) << i;
        }
    }
    EXPECT_FALSE(m_Selector.GetButton(2, 0)->isVisibleTo(&m_Selector));
}

TEST_F(TextureSelectorTest, MoreThanFiftyShowTheFirstFifty)
{
    FillSlots(56);
    // The current value, 1053, lies beyond the fifty cells; the ids below show that the view still
    // starts at the first slot.
    m_Selector.SetRange(kFirstSlot, kFirstSlot + 55, kFirstSlot + 53);
    m_Selector.FillButtons();
    EXPECT_EQ(m_Selector.GetLayoutIndex(), 16);
    EXPECT_EQ(Enabled(), 50);
    QButtonGroup* group = m_Selector.GetButton(0, 0)->group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->id(m_Selector.GetButton(0, 0)), kFirstSlot);
    // Ten columns to a row: row 4, column 9 is cell 4 * 10 + 9 = 49, slot 1049.
    EXPECT_EQ(group->id(m_Selector.GetButton(4, 9)), kFirstSlot + 49);
}

TEST(TextureSelectorRun, DialogReturnsClickedSlotOrTheSliderValue)
{
    MP_InitSettings(1, 1920, 1080);
    FillSlots(4);
    CTextureSelector selector;
    QSlider slider;
    slider.setRange(kFirstSlot, kFirstSlot + 3);
    slider.setValue(kFirstSlot + 1);

    // Closed without a click.
    QTimer::singleShot(0, &selector, [&] { selector.reject(); });
    // The timer is queued before the call and fires in the dialog's own event loop; without it the
    // call would wait for a user.
    EXPECT_EQ(selector.SelectTexture(&slider), kFirstSlot + 1);

    // A click on the third picture.
    QTimer::singleShot(0, &selector, [&] {
        QTest::mouseClick(selector.GetButton(0, 2), Qt::LeftButton);
        // If the click did not close the dialog, this does, so the test fails instead of hanging.
        if (selector.isVisible())
            selector.reject();
    });
    // The slider stood at 1001, so 1002 can only come from the click.
    EXPECT_EQ(selector.SelectTexture(&slider), kFirstSlot + 2);

    // A negative range shows no dialog.
    QSlider negative;
    negative.setRange(-1, 3);
    negative.setValue(2);
    bool shown = false;
    QTimer::singleShot(0, &selector, [&] {
        shown = selector.isVisible();
        selector.reject();
    });
    EXPECT_EQ(selector.SelectTexture(&negative), 2);
    // With no dialog there was no event loop to run the timer; it fires here, while the variables
    // it captures still exist, and records whether the selector is visible.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    for (int i = 0; i < 4; ++i)
        MP_FreeImageSlot(kFirstSlot + i);
}
