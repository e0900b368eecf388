// The transfer window's pieces offscreen: the elements' buttons by kind and
// their hover page, the source row's type buttons, and pasting a source
// into a mask with copy, maximum, minimum and difference.

#include "gui/tools/selectivepainter/sepa_transfer_elements.h"

#include "engine/runtime/mp_init.h"
#include "gui/widgets/gui_pushbutton.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace SelectivePainterTransfer;
using TTransferDesc = CSePa_MaskDescription;

class SePaTransferElements : public ::testing::Test
{
protected:
    // Runs once before the first test of this fixture, because the widgets built in the tests need
    // the UI set up. The paste tests below use plain TEST and work on bare arrays.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    // Three 16-bit values per pixel, 9216 in total, all mid grey. The elements get a raw pointer
    // to this data, and as a fixture member it outlives the widgets local to a test body.
    void SetUp() override { m_Pixels.assign(size_t(64) * 48 * 3, 0x8000); }

    std::vector<unsigned short> m_Pixels;
};

TEST_F(SePaTransferElements, ButtonsFollowTheKind)
{
    struct
    {
        int kind;
        bool openPainter;
        // Here column stands for the button column with the plain paste button, and combined for
        // the maximum, minimum and difference buttons, which only a mask offers.
        bool column, combined;
    } const cases[] = {{CElement::eKIND_NONE, false, false, false},
                       {CElement::eKIND_IMAGE, false, true, false},
                       {CElement::eKIND_MASK, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CElement element(nullptr, TTransferDesc::eSTANDARD, 2, true);
        // isVisible() is false for a child while its window is hidden, so without show() the
        // expectations of true would fail.
        element.show();
        testing::internal::CaptureStdout();
        ASSERT_TRUE(element.SetImages(m_Pixels.data(), nullptr, QSize(64, 48), c.kind, c.openPainter));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(element.Kind(), c.kind);
        EXPECT_EQ(element.ButtonColumn()->isVisible(), c.column);
        EXPECT_EQ(element.PasteButton()->isVisible(), c.column);
        EXPECT_EQ(element.PasteMaxButton()->isVisible(), c.combined);
        EXPECT_EQ(element.PasteMinButton()->isVisible(), c.combined);
        EXPECT_EQ(element.PasteMaxSubMinButton()->isVisible(), c.combined);
        EXPECT_EQ(element.OpenPainterButton()->isVisible(), c.column && c.openPainter);
        EXPECT_TRUE(element.Image(0)->HasContent());
        // scaled into the label keeping the aspect 4:3
        const QSize shown = element.Image(0)->ImageSize();
        // Cross-multiplied to stay in integers: 64x48 gives 64 * 3 = 48 * 4 = 192.
        EXPECT_EQ(shown.width() * 3, shown.height() * 4);
    }
}

TEST_F(SePaTransferElements, MissingDataChangesNothing)
{
    CElement element(nullptr, TTransferDesc::eSTANDARD, 0, false);
    element.show();
    // Null pixels, a zero width and a negative height are each refused. The calls ask for a mask,
    // so a kind still at eKIND_NONE afterwards shows that the checks come before any change of
    // state.
    EXPECT_FALSE(element.SetImages(nullptr, nullptr, QSize(64, 48), CElement::eKIND_MASK, true));
    EXPECT_FALSE(element.SetImages(m_Pixels.data(), nullptr, QSize(0, 48), CElement::eKIND_MASK, true));
    EXPECT_FALSE(element.SetImages(m_Pixels.data(), nullptr, QSize(64, -1), CElement::eKIND_MASK, true));
    EXPECT_EQ(element.Kind(), CElement::eKIND_NONE);
    EXPECT_FALSE(element.Image(0)->HasContent());
    EXPECT_EQ(element.TitleLabel(), nullptr);
    // Built with false as the last argument, the element has no title label, and setting a title
    // must simply return.
    element.SetTitle(QStringLiteral("x"));
}

TEST_F(SePaTransferElements, HoverShowsTheSecondPictureOnlyWhenThereIsOne)
{
    std::vector<unsigned short> second(m_Pixels.size(), 0x1000);
    for (bool withSecond : {false, true}) {
        SCOPED_TRACE(withSecond);
        CElement element(nullptr, TTransferDesc::eCOMPOSITE, 1, true);
        element.show();
        testing::internal::CaptureStdout();
        ASSERT_TRUE(element.SetImages(m_Pixels.data(), withSecond ? second.data() : nullptr, QSize(64, 48),
                                      CElement::eKIND_MASK, false));
        // A hand-made enter event replaces a real mouse. sendEvent delivers it synchronously, so
        // the page can be read on the next line, and it must be read before the leave event
        // switches back to page 0.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(element.ImageStack(), &enter);
        const int hovered = element.CurrentPage();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(element.ImageStack(), &leave);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(hovered, withSecond ? 1 : 0);
        EXPECT_EQ(element.CurrentPage(), 0);
    }
}

TEST_F(SePaTransferElements, ButtonsSendTheElementsTypeAndPosition)
{
    CElement element(nullptr, TTransferDesc::eCOLORIZE, 6, true);
    // The spy records only what is emitted after its construction, so it has to exist before the
    // click. No images are set: the type and position in the signal come from the constructor
    // arguments.
    QSignalSpy paste(&element, &CElement::SigPasteMin);
    testing::internal::CaptureStdout();
    QTest::mousePress(element.PasteMinButton(), Qt::LeftButton);
    QTest::mouseRelease(element.PasteMinButton(), Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(paste.count(), 1);
    EXPECT_EQ(paste.at(0).at(0).value<TTransferDesc::EType>(), TTransferDesc::eCOLORIZE);
    EXPECT_EQ(paste.at(0).at(1).toInt(), 6);
}

TEST_F(SePaTransferElements, MaskTransferHidesTextureAnd3DAndChecksTheRest)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        CTopControls top;
        top.show();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(top.Init(mode, m_Pixels.data(), QSize(64, 48)));
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(top.SourceElement()->ButtonColumn()->isVisible());
        for (int type = 0; type < TTransferDesc::kTypeCount; ++type) {
            SCOPED_TRACE(type);
            // Mode 1 offers no type button at all, mode 2 all but texture and 3D. Hidden types
            // still count as checked, so visibility must not be taken for the selection.
            const bool offered = mode == 2 && type != TTransferDesc::eTEXTURE && type != TTransferDesc::e3D;
            EXPECT_EQ(top.TypeButton(type)->isVisible(), offered);
            EXPECT_TRUE(top.IsTypeChecked(type));
            EXPECT_TRUE(top.TypeButton(type)->isChecked());
        }
        QSignalSpy changed(&top, &CTopControls::SigTypesChanged);
        testing::internal::CaptureStdout();
        // Two toggles followed by one Update must give a single signal, not one per toggle. The
        // slot is called directly rather than through the button, so the button has to follow the
        // stored state.
        top.OnToggleEnable(4);
        top.OnToggleEnable(6);
        top.Update();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(top.IsTypeChecked(4));
        EXPECT_FALSE(top.TypeButton(4)->isChecked());
    }
}

TEST(SePaTransferPaste, CombinesTheGreySourceWithTheMaskPerPixel)
{
    const QSize size(5, 2);
    const std::vector<unsigned short> target = {0, 100, 65535, 30000, 500, 7, 40000, 1000, 65535, 0};
    std::vector<unsigned short> rgb(30);
    std::vector<unsigned short> grey(10);
    for (int i = 0; i < 10; ++i) {
        rgb[3 * i] = static_cast<unsigned short>(i * 6000);
        rgb[3 * i + 1] = static_cast<unsigned short>(65535 - i * 3000);
        rgb[3 * i + 2] = static_cast<unsigned short>(i * 111);
        // The sum can exceed 16 bits: pixel 1 is 6000 + 62535 + 111 = 68646, giving grey 22882.
        // These ramps make every sum divisible by 3, so the test does not depend on how the
        // division rounds.
        grey[i] = static_cast<unsigned short>((unsigned(rgb[3 * i]) + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3u);
    }
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        // Pasting overwrites the mask, so each mode starts from a new copy.
        std::vector<unsigned short> mask = target;
        testing::internal::CaptureStdout();
        ASSERT_EQ(PasteSourceIntoMask(mode, rgb.data(), size, mask.data(), size), 0);
        testing::internal::GetCapturedStdout();
        for (int i = 0; i < 10; ++i) {
            const int d = target[i], s = grey[i];
            // Pixel 1 has mask 100 and source 22882: copy and maximum give 22882, minimum 100,
            // difference 22782. Using int lets d - s go negative before abs, as in pixel 0 with 0
            // - 21845.
            const int expected = mode == 0   ? s
                                 : mode == 1 ? std::max(d, s)
                                 : mode == 2 ? std::min(d, s)
                                             : std::abs(d - s);
            EXPECT_EQ(mask[i], expected) << "pixel " << i;
        }
    }
}

TEST(SePaTransferPaste, RefusesASourceOfAnotherSizeAndLeavesTheMask)
{
    const QSize mask(5, 2);
    std::vector<unsigned short> rgb(size_t(5) * 1 * 3, 65535);
    std::vector<unsigned short> target(10, 1234);
    testing::internal::CaptureStdout();
    EXPECT_NE(PasteSourceIntoMask(0, rgb.data(), QSize(5, 1), target.data(), mask), 0);
    // rgb holds 15 values while 5x2 pixels would need 30, so this call relies on being refused
    // before the source is read.
    EXPECT_NE(PasteSourceIntoMask(1, rgb.data(), QSize(5, 2), target.data(), QSize(0, 2)), 0);
    // Both sizes match here, which leaves the null source as the sole reason to refuse.
    EXPECT_NE(PasteSourceIntoMask(1, nullptr, QSize(5, 2), target.data(), mask), 0);
    testing::internal::GetCapturedStdout();
    // A white source would turn 1234 into 65535 under both copy and maximum, so even one written
    // pixel would show.
    EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](unsigned short v) { return v == 1234; }));
}

} // namespace
