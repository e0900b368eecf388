// The interface style selection window on a small screen: the start variant
// from the stored colour, the field's clamped positions, picks, the light
// variant and what "Übernehmen" and "Verwerfen" commit.

#include "gui/windows/hdr_style_select_window.h"

#include "engine/display/mp_plots.h"
#include "engine/runtime/mp_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the style window the way a user would and compares its working values with its committed
// ones. setCurrentStyle() loads a stored colour, and a mouse event on the colour field makes the
// field emit a position, from which the window takes its selected colour. The confirm button
// copies the selection into the committed members, and discarding leaves those alone. Expected
// colours come from the same field renderer, called directly by a helper.
class StyleSelectWindow : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(1, 1920, 1080); }
    // A press (or a move with the left button held) at pixel (x, y) of label.
    static void Mouse(QWidget* label, QEvent::Type type, int x, int y)
    {
        // sendEvent() delivers the event before it returns, so a test can check the result on the
        // next line.
        const QPointF local(x, y);
        QMouseEvent event(type, local, label->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }
    // The field colour at (x, y) in the given variant.
    static int FieldColour(float x, float y, bool bright)
    {
        const QSize size = HDRStyleSelectWindow::fieldSize();
        // The renderer gets a buffer for the whole field, although just its return value, the
        // colour at (x, y), is used here.
        std::vector<unsigned int> pixels(size_t(size.width()) * size.height());
        return int(MP_UI_RenderStyleColorField(pixels.data(), size.width(), size.height(), size.width(), x, y,
                                               bright ? 1 : 0) &
                   0xFFFFFFu);
    }
};

TEST_F(StyleSelectWindow, TheLightVariantStartsFromAColourSumOf384)
{
    HDRStyleSelectWindow w;
    // The channels are added: 0x808080 gives 3 * 128 = 384 and is light, 0x80807F gives 383 and is
    // dark. 0x5A3C46 is 90 + 60 + 70 = 220.
    const struct
    {
        int colour;
        bool bright;
    } cases[] = {{0x808080, true}, {0x80807F, false}, {0x5A3C46, false}, {0xFFFFFF, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        w.setCurrentStyle(c.colour, false);
        w.show();
        EXPECT_EQ(w.m_pBrightCheckBox->isChecked(), c.bright);
        EXPECT_FALSE(w.m_pColorSelectLabel->pixmap().isNull());
        w.hide();
    }
}

TEST_F(StyleSelectWindow, PositionsAreFractionsOfTheFieldClampedInside)
{
    HDRStyleSelectWindow w;
    HDRStyleColorLabel* field = w.m_pColorSelectLabel;
    // The fractions below are worked out for exactly this size.
    ASSERT_EQ(field->size(), QSize(350, 150));
    QSignalSpy spy(field, &HDRStyleColorLabel::valueSelected);
    // A position is the pixel divided by the field size and kept within 0.001 to 0.999. So 75 /
    // 150 is 0.5, while 500 / 350 is about 1.43 and becomes 0.999.
    const struct
    {
        QEvent::Type type;
        int x, y;
        float fx, fy;
    } cases[] = {
        {QEvent::MouseButtonPress, 0, 0, 0.001f, 0.001f},
        {QEvent::MouseButtonPress, 349, 75, 349.0f / 350.0f, 0.5f},
        {QEvent::MouseMove, 500, 149, 0.999f, 149.0f / 150.0f},
        {QEvent::MouseMove, -20, 400, 0.001f, 0.999f},
    };
    for (const auto& c : cases) {
        spy.clear();
        Mouse(field, c.type, c.x, c.y);
        // One event gives exactly one signal, for a press as well as for a move.
        ASSERT_EQ(spy.count(), 1) << c.x;
        EXPECT_FLOAT_EQ(spy.at(0).at(0).toFloat(), c.fx) << c.x;
        EXPECT_FLOAT_EQ(spy.at(0).at(1).toFloat(), c.fy) << c.x;
        EXPECT_FLOAT_EQ(w.m_fSelectedX, c.fx);
        EXPECT_FLOAT_EQ(w.m_fSelectedY, c.fy);
    }
}

TEST_F(StyleSelectWindow, APressOnThePreviewChangesNothing)
{
    HDRStyleSelectWindow w;
    w.setCurrentStyle(0x5A3C46, true);
    w.show();
    const float x = w.m_fSelectedX, y = w.m_fSelectedY;
    // The same press on the field would pick a new position and colour.
    Mouse(w.m_pColorLabel, QEvent::MouseButtonPress, 10, 10);
    EXPECT_FLOAT_EQ(w.m_fSelectedX, x);
    EXPECT_FLOAT_EQ(w.m_fSelectedY, y);
    EXPECT_EQ(w.m_iSelectedColor, 0x5A3C46);
    w.hide();
}

TEST_F(StyleSelectWindow, OnlyAPickAndConfirmCommitAColour)
{
    HDRStyleSelectWindow w;
    // confirmed without a pick: the stored colour stays exactly
    w.setCurrentStyle(0x5A3C46, false);
    w.show();
    // The selection starts as the stored colour itself, not as the field's colour at the marker,
    // so confirming cannot shift it.
    EXPECT_EQ(w.m_iSelectedColor, 0x5A3C46);
    w.m_pConfirmButton->click();
    EXPECT_EQ(w.m_iStyleColor, 0x5A3C46);
    EXPECT_FALSE(w.m_bStyleBorder);

    // picked and discarded: both committed values stay
    w.setCurrentStyle(0x5A3C46, false);
    w.show();
    // 35 / 350 and 15 / 150 are both 0.1, the position used for the expected colour.
    Mouse(w.m_pColorSelectLabel, QEvent::MouseButtonPress, 35, 15);
    w.m_pBorderCheckBox->click();
    const int picked = w.m_iSelectedColor;
    EXPECT_EQ(picked, FieldColour(0.1f, 0.1f, w.m_pBrightCheckBox->isChecked()));
    // Without a real difference the check after discarding would prove nothing.
    EXPECT_NE(picked, 0x5A3C46);
    w.m_pDiscardButton->click();
    EXPECT_EQ(w.m_iStyleColor, 0x5A3C46);
    EXPECT_FALSE(w.m_bStyleBorder);

    // picked and confirmed
    w.setCurrentStyle(0x5A3C46, false);
    w.show();
    Mouse(w.m_pColorSelectLabel, QEvent::MouseButtonPress, 35, 15);
    w.m_pBorderCheckBox->click();
    w.m_pConfirmButton->click();
    // The same press as in the discarded round gives the same colour, and this time it is
    // committed.
    EXPECT_EQ(w.m_iStyleColor, picked);
    EXPECT_TRUE(w.m_bStyleBorder);
}

TEST_F(StyleSelectWindow, TheLightVariantKeepsTheMarkerAndChangesTheColour)
{
    HDRStyleSelectWindow w;
    w.setCurrentStyle(0x5A3C46, false);
    w.show();
    ASSERT_FALSE(w.m_pBrightCheckBox->isChecked());
    // Calls the slot directly, so the position is exact and not tied to a whole pixel.
    w.styleColorSelected(0.3f, 0.4f);
    const int dark = w.m_iSelectedColor;
    EXPECT_EQ(dark, FieldColour(0.3f, 0.4f, false));
    // The click alone has to work out the colour again at the unchanged position.
    w.m_pBrightCheckBox->click();
    EXPECT_FLOAT_EQ(w.m_fSelectedX, 0.3f);
    EXPECT_FLOAT_EQ(w.m_fSelectedY, 0.4f);
    EXPECT_EQ(w.m_iSelectedColor, FieldColour(0.3f, 0.4f, true));
    EXPECT_NE(w.m_iSelectedColor, dark);
    // the preview square shows the picked colour
    const QImage preview = w.m_pColorLabel->pixmap().toImage();
    ASSERT_FALSE(preview.isNull());
    // pixel() also returns the alpha byte, which the selected colour does not carry, so it is
    // masked off.
    EXPECT_EQ(preview.pixel(5, 5) & 0xFFFFFFu, unsigned(w.m_iSelectedColor));
    w.hide();
}

} // namespace
