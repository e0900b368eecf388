// The painter's thumbnails: icon states and their redraw rule, the empty,
// image and texture icons drawn by the engine, the overlay buttons' places
// and their open, close and press behaviour on an offscreen thumbnail.

#include "gui/tools/selectivepainter/sepa_thumbnail.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

// The suite's fixture initialises the engine once and offers a colour probe. Each test builds its
// own thumbnails, but the static buffer s_bufIconARGB is common to them and is emptied whenever
// one of them is destroyed.
class SePaThumbnail : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    // Asks the icon for a pixmap of the given size and masks off alpha, so results compare as
    // 0xRRGGBB. QIcon may return a smaller pixmap than requested, as with the 50 x 25 image below,
    // so the point must lie inside what really comes back.
    static QRgb IconPixel(const QAbstractButton& button, const QSize& size, const QPoint& at)
    {
        const QImage image = button.icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        return image.pixel(at) & 0xFFFFFFu;
    }
};

// Fills a tightly packed buffer of interleaved 16-bit RGB, three values per pixel without row
// padding. A channel of 0xFF00 shows up as 0xFF in the 8-bit icon. Widening the width first keeps
// the product in size_t.
std::vector<unsigned short> ThumbnailPixels(int width, int height, unsigned short r, unsigned short g,
                                            unsigned short b)
{
    std::vector<unsigned short> pixels(size_t(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
    }
    return pixels;
}

TEST_F(SePaThumbnail, ButtonsSitInsideTheIconCorners)
{
    // Expected top-left corners, side and icon margin for one thumbnail size. The icon is the
    // button less 5 pixels on each edge, and the overlay buttons keep another 5 from the icon's
    // edge. For 70 x 50 the icon ends at x = 65 (exclusive), so the open button starts at 65 - 5 -
    // 12 = 48.
    struct SCase
    {
        QSize button;
        int side;
        int margin;
        QPoint open, load, save, remove;
    };
    const SCase cases[] = {
        // a 60 x 40 icon: 40 / 3 = 13, made even 12, 5 pixels inside the corner (64, 44)
        {QSize(70, 50), 12, 0, {48, 10}, {10, 10}, {10, 28}, {48, 28}},
        // a large icon: the side stops at 24 with the 20-pixel icon centred
        {QSize(110, 100), 24, 2, {76, 10}, {10, 10}, {10, 66}, {76, 66}},
        // the smallest thumbnail: sides of at least 10
        {QSize(20, 20), 10, 0, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.button.width());
        CSePa_TextureThumbnail thumbnail(0);
        thumbnail.SetSize(c.button);
        thumbnail.LayoutButtons();
        ASSERT_EQ(thumbnail.ButtonCount(), CSePa_TextureThumbnail::eBUTTON_COUNT);
        // Buttons 0 and 1, open and close, share one rectangle: they take turns in the same
        // corner.
        EXPECT_EQ(thumbnail.Button(0)->m_rect, QRect(c.open, QSize(c.side, c.side)));
        EXPECT_EQ(thumbnail.Button(1)->m_rect, QRect(c.open, QSize(c.side, c.side)));
        EXPECT_EQ(thumbnail.Button(2)->m_rect, QRect(c.load, QSize(c.side, c.side)));
        EXPECT_EQ(thumbnail.Button(3)->m_rect, QRect(c.save, QSize(c.side, c.side)));
        EXPECT_EQ(thumbnail.Button(4)->m_rect, QRect(c.remove, QSize(c.side, c.side)));
        EXPECT_EQ(thumbnail.Button(4)->m_iMargin, c.margin);
        // The icon rectangle is the button shrunk by the margin on all four sides: at side 24 and
        // margin 2 the delete icon starts at (78, 68) and measures 20 x 20.
        EXPECT_EQ(thumbnail.Button(4)->m_rectIcon,
                  QRect(c.remove, QSize(c.side, c.side)).adjusted(c.margin, c.margin, -c.margin, -c.margin));
    }
}

TEST_F(SePaThumbnail, RequestingTheShownStateRedrawsNothingUntilTheDisplayStateIsCleared)
{
    CSePa_Thumbnail thumbnail(1);
    thumbnail.SetSize(QSize(60, 60));
    EXPECT_EQ(thumbnail.GetIconSize(), QSize(50, 50));
    std::vector<unsigned short> pixels = ThumbnailPixels(100, 50, 0xFF00, 0, 0);
    thumbnail.SetImage(Helper::SImageDataRef(pixels.data(), QSize(100, 50)));
    EXPECT_EQ(thumbnail.m_iDisplayState, CSePa_Thumbnail::eSTATE_IMAGE);
    // fitted to 50 x 25
    EXPECT_EQ(thumbnail.icon().pixmap(QSize(50, 50)).size(), QSize(50, 25));
    EXPECT_EQ(IconPixel(thumbnail, QSize(50, 50), QPoint(25, 12)), 0xFF0000u);

    // the image behind it changes: the same state is not drawn again
    pixels = ThumbnailPixels(100, 50, 0, 0, 0xFF00);
    // Assigning the vector replaces its storage, so the reference must be taken anew. Writing the
    // members directly instead of calling SetImage leaves the display state at eSTATE_IMAGE, which
    // is what makes UpdateIcon skip the drawing.
    thumbnail.m_imgRef = Helper::SImageDataRef(pixels.data(), QSize(100, 50));
    thumbnail.m_iRequestedState = CSePa_Thumbnail::eSTATE_IMAGE;
    thumbnail.UpdateIcon();
    EXPECT_EQ(IconPixel(thumbnail, QSize(50, 50), QPoint(25, 12)), 0xFF0000u);
    // With eSTATE_NONE the display state differs from the requested one, so the same UpdateIcon
    // call now draws and the blue pixels appear.
    thumbnail.m_iDisplayState = CSePa_Thumbnail::eSTATE_NONE;
    thumbnail.UpdateIcon();
    EXPECT_EQ(IconPixel(thumbnail, QSize(50, 50), QPoint(25, 12)), 0x0000FFu);

    // nothing assigned: the placeholder (state 2), a checkerboard of 16-pixel cells
    thumbnail.SetSize(QSize(74, 74));
    thumbnail.Clear();
    EXPECT_EQ(thumbnail.m_iDisplayState, CSePa_Thumbnail::eSTATE_EMPTY);
    EXPECT_EQ(IconPixel(thumbnail, QSize(64, 64), QPoint(2, 2)), 0x585858u);
    EXPECT_EQ(IconPixel(thumbnail, QSize(64, 64), QPoint(18, 2)), 0xA8A8A8u);
    EXPECT_EQ(IconPixel(thumbnail, QSize(64, 64), QPoint(18, 18)), 0x585858u);

    // without the placeholder flag nothing assigned means no icon
    CSePa_Thumbnail plain(0);
    plain.SetSize(QSize(60, 60));
    plain.SetImage(Helper::SImageDataRef(pixels.data(), QSize(100, 50)));
    // Proves that there was an icon to remove; otherwise the null icon after Clear would say
    // nothing.
    ASSERT_FALSE(plain.icon().isNull());
    plain.Clear();
    EXPECT_EQ(plain.m_iDisplayState, CSePa_Thumbnail::eSTATE_NO_ICON);
    EXPECT_TRUE(plain.icon().isNull());
}

TEST_F(SePaThumbnail, AnImageThatFitsToASideOfZeroDrawsNothing)
{
    CSePa_Thumbnail thumbnail(0);
    thumbnail.SetSize(QSize(60, 60));
    // 10000 x 1 fitted into 50 x 50 is 50 x 0
    std::vector<unsigned short> pixels = ThumbnailPixels(10000, 1, 0xFF00, 0xFF00, 0xFF00);
    // The early exit is visible only through its log line, so stdout is captured around the call.
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(thumbnail.SetImage(Helper::SImageDataRef(pixels.data(), QSize(10000, 1))));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(thumbnail.icon().isNull());
    EXPECT_NE(log.find("CSePa_Thumbnail::DrawImageIcon() -> Nothing to draw"), std::string::npos) << log;
    // an icon below 10 pixels draws nothing either
    CSePa_Thumbnail small(0);
    // No SetSize here, so the icon keeps its size from construction. The reference covers just the
    // first 100 of the 10000 pixels in the buffer.
    small.SetImage(Helper::SImageDataRef(pixels.data(), QSize(100, 1)));
    EXPECT_TRUE(small.icon().isNull());
}

TEST_F(SePaThumbnail, TextureIconsComeFromTheEngineSlot)
{
    constexpr int kSlot = 830;
    MP_UI_AllocImageSlot(kSlot, 8, 8, 3, 1);
    auto* bytes = static_cast<unsigned char*>(MP_GetImageSlotData(kSlot));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 8 * 8; ++i) {
        // The slot holds bytes in R, G, B order, which is why the icon pixels below read 0x1080F0.
        bytes[3 * i] = 0x10;
        bytes[3 * i + 1] = 0x80;
        bytes[3 * i + 2] = 0xF0;
    }
    // Frees the neighbouring slot so that it is empty whatever ran before; the empty-slot case
    // below depends on it.
    MP_FreeImageSlot(kSlot + 1);
    CSePa_Thumbnail thumbnail(1);
    thumbnail.SetSize(QSize(50, 50));
    // selected, but without a main window the select colour does not resolve: no frame
    thumbnail.SetTexture(kSlot, true, true);
    EXPECT_EQ(thumbnail.m_iDisplayState, CSePa_Thumbnail::eSTATE_TEXTURE);
    // The corner pixel would carry the selection frame if one were drawn, while the centre shows
    // the texture either way.
    EXPECT_EQ(IconPixel(thumbnail, QSize(40, 40), QPoint(0, 0)), 0x1080F0u);
    EXPECT_EQ(IconPixel(thumbnail, QSize(40, 40), QPoint(20, 20)), 0x1080F0u);
    // Qt gives changed icon contents a new cache key, so an equal key later shows that the icon
    // was not replaced.
    const qint64 key = thumbnail.icon().cacheKey();

    // an empty slot renders nothing: the icon stays
    thumbnail.m_iDisplayState = CSePa_Thumbnail::eSTATE_NONE;
    thumbnail.SetTexture(kSlot + 1, false, false);
    EXPECT_EQ(thumbnail.icon().cacheKey(), key);
    // destroying a thumbnail releases the shared buffers; the next drawing makes them again
    {
        CSePa_Thumbnail other(0);
    }
    // The buffer is gone although the first thumbnail is still alive: the release does not count
    // users, so drawing code has to be ready to allocate again.
    EXPECT_EQ(CSePa_Thumbnail::s_bufIconARGB.GetCapacity(), 0u);
    thumbnail.m_iDisplayState = CSePa_Thumbnail::eSTATE_NONE;
    thumbnail.SetTexture(kSlot, false, true);
    // One entry per icon pixel: a 50 x 50 button has a 40 x 40 icon, hence 1600.
    EXPECT_EQ(CSePa_Thumbnail::s_bufIconARGB.GetCapacity(), 40u * 40u);
    MP_FreeImageSlot(kSlot);
}

TEST_F(SePaThumbnail, OpeningAndClosingTheAdditionalButtons)
{
    for (bool deletable : {false, true}) {
        SCOPED_TRACE(deletable);
        CSePa_TextureThumbnail thumbnail(0);
        thumbnail.SetSize(QSize(70, 50));
        thumbnail.m_bDeletable = deletable;
        // Calls the slot directly, without a click. No event loop runs in this test, so the 500 ms
        // timers stay pending and their state can be checked.
        thumbnail.OnOpenPresssed();
        EXPECT_FALSE(thumbnail.Button(0)->m_bVisible);
        // close follows after 500 ms, load, save and delete at once
        EXPECT_FALSE(thumbnail.Button(1)->m_bVisible);
        EXPECT_TRUE(thumbnail.Button(1)->m_pShowTimer->isActive());
        EXPECT_EQ(thumbnail.Button(1)->m_pShowTimer->interval(), 500);
        EXPECT_TRUE(thumbnail.Button(2)->m_bVisible);
        EXPECT_TRUE(thumbnail.Button(3)->m_bVisible);
        EXPECT_EQ(thumbnail.Button(4)->m_bVisible, deletable);

        // leaving while they are open keeps them
        QEvent leave(QEvent::Leave);
        // sendEvent delivers synchronously and does not take ownership, so the same stack event
        // serves for both leaves.
        QApplication::sendEvent(&thumbnail, &leave);
        EXPECT_TRUE(thumbnail.Button(2)->m_bVisible);
        EXPECT_TRUE(thumbnail.Button(1)->m_pShowTimer->isActive());

        thumbnail.OnClosePresssed();
        EXPECT_TRUE(thumbnail.Button(0)->m_pShowTimer->isActive());
        // Closing must also stop the close button's pending timer; otherwise it would appear after
        // the arrangement had already been folded.
        for (int i = 1; i < CSePa_TextureThumbnail::eBUTTON_COUNT; ++i) {
            EXPECT_FALSE(thumbnail.Button(i)->m_bVisible) << i;
            EXPECT_FALSE(thumbnail.Button(i)->m_pShowTimer->isActive()) << i;
        }
        // leaving while closed stops the pending open button
        QApplication::sendEvent(&thumbnail, &leave);
        EXPECT_FALSE(thumbnail.Button(0)->m_pShowTimer->isActive());
    }
}

TEST_F(SePaThumbnail, APressOnAnOverlayButtonDoesNotPressTheThumbnail)
{
    QWidget window;
    window.resize(200, 200);
    // The window is the parent and deletes the thumbnail, so the bare new needs no matching
    // delete.
    auto* thumbnail = new CSePa_TextureThumbnail(0, &window);
    thumbnail->SetSize(QSize(70, 50));
    thumbnail->move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    thumbnail->OnOpenPresssed();
    thumbnail->repaint();
    CSePa_ThumbnailButton* load = thumbnail->Button(CSePa_TextureThumbnail::eBUTTON_LOAD);
    ASSERT_TRUE(load->m_bEnabled);
    ASSERT_TRUE(load->m_bVisible);
    // These spies watch the base button's own signals, which must stay silent while an overlay
    // button takes the mouse.
    QSignalSpy pressed(thumbnail, &QAbstractButton::pressed);
    QSignalSpy released(thumbnail, &QAbstractButton::released);
    QSignalSpy loads(thumbnail, &CSePa_TextureThumbnail::SigLoad);
    const QPoint inside = load->m_rect.center();

    QTest::mouseMove(thumbnail, inside);
    // The states seen in this test are 0 for idle, 1 for hovered and 2 for pressed. For the 70 x
    // 50 thumbnail the load button spans 10 to 21 in both directions, so its centre is (15, 15).
    ASSERT_EQ(load->m_iState, 1);
    QTest::mousePress(thumbnail, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(load->m_iState, 2);
    EXPECT_FALSE(thumbnail->isDown());
    EXPECT_EQ(pressed.count(), 0);
    testing::internal::CaptureStdout();
    QTest::mouseRelease(thumbnail, Qt::LeftButton, Qt::NoModifier, inside);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(released.count(), 0);
    EXPECT_NE(log.find("CSePa_TextureThumbnail::OnLoadPresssed()"), std::string::npos);

    // pressed on the button, released beside it: nothing
    QTest::mouseMove(thumbnail, inside);
    QTest::mousePress(thumbnail, Qt::LeftButton, Qt::NoModifier, inside);
    // The point (35, 25) lies in the gap between the four corners: the buttons cover x 10 to 21
    // and 48 to 59.
    QTest::mouseRelease(thumbnail, Qt::LeftButton, Qt::NoModifier, QPoint(35, 25));
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(load->m_iState, 0);

    // a press away from the buttons is the thumbnail's own
    QTest::mouseClick(thumbnail, Qt::LeftButton, Qt::NoModifier, QPoint(35, 25));
    // The counts are totals since the spies were made, so 1 also confirms that the two earlier
    // presses on the overlay button added nothing.
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
}

} // namespace
