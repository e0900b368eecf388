/*
 * Checks the containers that own the painter's mask and image buffers, from allocation through
 * transforms to release. The mask tests paint known 16-bit patterns into slots, run one container
 * operation and compare pixels, sizes and the occupied flag, which decides whether a mask's
 * content is carried along. Undo and redo lists hold buffer numbers rather than pixels, so a store
 * buffer is free when neither list names it. The overlay tests follow a mask into a coloured
 * image, and the last test runs the image container through preparation and a rotation of a single
 * picture.
 */
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"

#include "engine/runtime/mp_init.h"

#include <gtest/gtest.h>

#include <QColor>

#include <string>
#include <vector>

namespace {

using ContainerType = CSePa_MaskDescription;

// Fills a mask with value(x, y) and marks it occupied.
template <class F>
void PaintContainerMask(CSePa_MaskBuffer& mask, F value)
{
    // Pixels are reached through HandleClearPolicy and not GetRawData, so that a clear still
    // pending from creation happens before the writes and not after them.
    unsigned short* p = mask.HandleClearPolicy();
    for (int y = 0; y < mask.GetHeight(); ++y)
        for (int x = 0; x < mask.GetWidth(); ++x)
            p[size_t(y) * size_t(mask.GetWidth()) + size_t(x)] = value(x, y);
    // Without this flag the container treats the mask as empty, and a transform would return zeros
    // instead of the painted pixels.
    mask.GetParam()->bOccupied = true;
}

// Copies the pixels out, so the result stays valid when the container later reallocates; a mask
// without a block gives an empty vector.
std::vector<unsigned short> ContainerMaskPixels(CSePa_MaskBuffer& mask)
{
    const unsigned short* p = mask.HandleClearPolicy();
    return p ? std::vector<unsigned short>(p, p + size_t(mask.GetWidth()) * size_t(mask.GetHeight()))
             : std::vector<unsigned short>();
}

// Gives each pixel its own non-zero value while the width is at most 1000, so a misplaced pixel
// shows up. In a 20 x 10 mask, (0, 0) is 1 and (19, 9) is 9020, well within 16 bits.
unsigned short ContainerRamp(int x, int y)
{
    return (unsigned short)(1 + x + 1000 * y);
}

class SePaMaskContainer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
};

TEST_F(SePaMaskContainer, CreateAllocatesEnabledSlotsAndKeepsValidBuffers)
{
    CSePa_MaskContainer masks;
    EXPECT_FALSE(masks.IsCreated());
    // A size with a zero side is refused before anything is allocated.
    EXPECT_THROW(masks.tCreateMasks(QSize(0, 5)), Helper::CExceptionInvalidParameter);
    EXPECT_FALSE(masks.IsCreated());

    masks.tCreateMasks(QSize(20, 10));
    ASSERT_TRUE(masks.IsCreated());
    EXPECT_EQ(masks.GetSize(), QSize(20, 10));
    int allocated = 0;
    for (int t = 0; t < ContainerType::kTypeCount; ++t) {
        for (int p = 0; p < ContainerType::sSubTypeCount(t); ++p) {
            CSePa_MaskBuffer* m = masks.GetMask(t, p);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->GetParam()->m_iKind, SSePa_ParamBase::eKIND_MASK_FIRST + t);
            EXPECT_EQ(m->GetParam()->m_iIndex, p);
            // A slot that is not enabled still has a buffer object, so GetMask is non-null for it,
            // but it holds no pixel block.
            if (CSePa_MaskContainer::IsSlotEnabled(t, p)) {
                ++allocated;
                EXPECT_EQ(m->GetSize(), QSize(20, 10)) << t << "/" << p;
                EXPECT_EQ(m->GetClearPolicy(), Helper::eCP_ON_FIRST_USE);
            } else {
                EXPECT_EQ(m->GetRawData(), nullptr) << t << "/" << p;
            }
        }
    }
    // 11 Standard, 12 Composite, one 3D, 10 Colorfilter, 8 Colorize; Texture offers none
    EXPECT_EQ(allocated, 42);
    // Seven further buffers come on top of the 42 slots, at two bytes a pixel: 49 * 200 * 2 =
    // 19,600 bytes.
    EXPECT_EQ(CSePa_MaskContainer::RequiredBytes(QSize(20, 10)), std::uint64_t(42 + 7) * 20 * 10 * 2);
    // Slot and type numbers out of range give a null pointer here, unlike the lookup by
    // description, which returns a reference.
    EXPECT_FALSE(masks.GetMask(0, 15));
    EXPECT_FALSE(masks.GetMask(6, 0));
    EXPECT_FALSE(masks.GetMask(ContainerType::e3D, 0)->bDisplayAsOverlay);
    EXPECT_TRUE(masks.GetMask(ContainerType::eSTANDARD, 0)->bDisplayAsOverlay);
    for (int i = 0; i < CSePa_MaskContainer::kUndoBufferCount; ++i)
        EXPECT_EQ(masks.GetUndoBuffer(i).GetClearPolicy(), Helper::eCP_ON_CREATE);

    // the same size keeps every block and its pixels
    PaintContainerMask(*masks.GetMask(0, 2), ContainerRamp);
    // The block's address is remembered, because equal pixels alone would not show that the block
    // itself was kept.
    const unsigned short* kept = masks.GetMask(0, 2)->GetRawData();
    masks.tCreateMasks(QSize(20, 10));
    EXPECT_EQ(masks.GetMask(0, 2)->GetRawData(), kept);
    EXPECT_TRUE(masks.GetMask(0, 2)->GetParam()->bOccupied);

    // another size creates everything anew
    masks.tCreateMasks(QSize(8, 4));
    EXPECT_EQ(masks.GetMask(0, 2)->GetSize(), QSize(8, 4));
    EXPECT_FALSE(masks.GetMask(0, 2)->GetParam()->bOccupied);
    // 8 * 4 = 32 pixels, all zero, so nothing of the ramp survives the change of size.
    EXPECT_EQ(ContainerMaskPixels(*masks.GetMask(0, 2)), std::vector<unsigned short>(32, 0));

    masks.Clear();
    EXPECT_FALSE(masks.IsCreated());
    EXPECT_EQ(masks.GetSize(), QSize(0, 0));
    EXPECT_EQ(masks.GetMask(0, 2)->GetRawData(), nullptr);
    EXPECT_EQ(masks.GetWorkBuffer(0).GetRawData(), nullptr);
}

TEST_F(SePaMaskContainer, CreateBeyondTheMemoryThrowsAndLeavesNothing)
{
    CSePa_MaskContainer masks;
    // A small set is created first to show that a failed resize does not fall back to the earlier
    // masks: they are gone too.
    masks.tCreateMasks(QSize(4, 4));
    // some 60 GB of masks: more than this machine has free
    EXPECT_THROW(masks.tCreateMasks(QSize(23000, 23000)), CSePa_ExceptionMasksNotAvailable);
    EXPECT_FALSE(masks.IsCreated());
    EXPECT_EQ(masks.GetMask(0, 0)->GetRawData(), nullptr);
    CSePa_ImageContainer images;
    EXPECT_THROW(images.tCreateImages(QSize(23000, 23000)), CSePa_ExceptionImagesNotAvailable);
    EXPECT_FALSE(images.IsCreated());
    EXPECT_STREQ(CSePa_ExceptionMasksNotAvailable().what(), "Masks are not available");
    EXPECT_STREQ(CSePa_ExceptionImagesNotAvailable().what(), "Images are not available");
}

// Each transform of a 20 x 10 container: the occupied mask comes out
// transformed, the allocated unoccupied one at the new size and zero, the
// disabled slot's own block untouched.
TEST_F(SePaMaskContainer, TransformsMoveOccupiedMasksAndResizeTheRest)
{
    // These must stay compile-time constants: the lambdas below use them without a capture, and
    // just captureless lambdas convert to function pointers.
    const int W = 20, H = 10;
    // Describes a transform by its inverse: srcX and srcY tell which source pixel ends up at a
    // destination pixel, and size is the size after the transform.
    struct SContainerCase
    {
        const char* name;
        int task;
        QSize size;
        // source pixel of destination (x, y)
        int (*srcX)(int x, int y);
        int (*srcY)(int x, int y);
    };
    // Turning left puts source (19, 0), the top right corner, at destination (0, 0); turning right
    // puts (0, 9), the bottom left corner, there.
    const SContainerCase cases[] = {
        {"crop", 0, QSize(10, 5), [](int x, int) { return x + 3; }, [](int, int y) { return y + 2; }},
        {"mirror", 1, QSize(W, H), [](int x, int) { return W - 1 - x; }, [](int, int y) { return y; }},
        {"flip", 2, QSize(W, H), [](int x, int) { return x; }, [](int, int y) { return H - 1 - y; }},
        {"left", 3, QSize(H, W), [](int, int y) { return W - 1 - y; }, [](int x, int) { return x; }},
        {"right", 4, QSize(H, W), [](int, int y) { return y; }, [](int x, int) { return H - 1 - x; }},
    };
    for (const SContainerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSePa_MaskContainer masks;
        masks.tCreateMasks(QSize(W, H));
        PaintContainerMask(*masks.GetMask(ContainerType::eSTANDARD, 0), ContainerRamp);
        // allocated, painted, but not occupied: comes out cleared
        PaintContainerMask(*masks.GetMask(ContainerType::eCOLORIZE, 7), ContainerRamp);
        // PaintContainerMask has set the flag, so it is taken back to leave a mask with pixels
        // that does not count as occupied.
        masks.GetMask(ContainerType::eCOLORIZE, 7)->GetParam()->bOccupied = false;
        // a disabled slot that holds a block is not the container's business
        CSePa_MaskBuffer& disabled = *masks.GetMask(ContainerType::eSTANDARD, 5);
        disabled.Create(QSize(3, 2), Helper::eCP_ON_CREATE);
        PaintContainerMask(disabled, [](int x, int y) { return (unsigned short)(7 + x + y); });
        // This record holds a width and height of its own, which a quarter turn must swap although
        // no mask pixels depend on them here.
        SSePa_MaskEffectParam* com = masks.GetEffectParamAt(ContainerType::eCOMPOSITE, 4);
        com->iCOM_OriginalWidth = 640;
        com->iCOM_OriginalHeight = 480;
        // An undo entry is planted because a transform must empty the list: the stored pixels
        // would no longer fit the new geometry.
        masks.UndoList().append(SSePa_UndoEntry{0, CSePa_MaskDescription(ContainerType::eSTANDARD, 0)});

        // The transforms take a pointer to a selector, and -1 selects everything.
        const int all = -1;
        switch (c.task) {
        case 0:
            // Right and bottom are exclusive: 13 - 3 = 10 and 7 - 2 = 5, the size given in the
            // table.
            masks.Crop(&all, 3, 2, 13, 7);
            break;
        case 1:
            masks.Mirror(&all);
            break;
        case 2:
            masks.Flip(&all);
            break;
        case 3:
            masks.RotateLeft(&all);
            break;
        default:
            masks.RotateRight(&all);
            break;
        }
        EXPECT_EQ(masks.GetSize(), c.size);
        const std::vector<unsigned short> moved = ContainerMaskPixels(*masks.GetMask(ContainerType::eSTANDARD, 0));
        // Asserted before the loops, as they index moved by the new size and would run past its
        // end if it were shorter.
        ASSERT_EQ(moved.size(), size_t(c.size.width() * c.size.height()));
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                ASSERT_EQ(moved[size_t(y * c.size.width() + x)], ContainerRamp(c.srcX(x, y), c.srcY(x, y)))
                    << x << "," << y;
        EXPECT_TRUE(masks.GetMask(ContainerType::eSTANDARD, 0)->GetParam()->bOccupied);
        EXPECT_EQ(masks.GetMask(ContainerType::eCOLORIZE, 7)->GetSize(), c.size);
        EXPECT_EQ(ContainerMaskPixels(*masks.GetMask(ContainerType::eCOLORIZE, 7)),
                  std::vector<unsigned short>(size_t(c.size.width() * c.size.height()), 0));
        // Work and undo buffers have to follow the new size as well, even though their content is
        // not carried over in this check.
        for (int i = 0; i < CSePa_MaskContainer::kWorkBufferCount; ++i)
            EXPECT_EQ(masks.GetWorkBuffer(i).GetSize(), c.size);
        for (int i = 0; i < CSePa_MaskContainer::kUndoBufferCount; ++i)
            EXPECT_EQ(masks.GetUndoBuffer(i).GetSize(), c.size);
        EXPECT_EQ(masks.GetMask(ContainerType::eTEXTURE, 0)->GetRawData(), nullptr);
        EXPECT_EQ(disabled.GetSize(), QSize(3, 2));
        EXPECT_EQ(ContainerMaskPixels(disabled), (std::vector<unsigned short>{7, 8, 9, 8, 9, 10}));
        EXPECT_TRUE(masks.UndoList().isEmpty());
        // Tasks 3 and 4 are the quarter turns, where 640 x 480 becomes 480 x 640; the others leave
        // the pair alone.
        const bool turned = c.task >= 3;
        EXPECT_EQ(com->iCOM_OriginalWidth, turned ? 480 : 640);
        EXPECT_EQ(com->iCOM_OriginalHeight, turned ? 640 : 480);
    }
}

TEST_F(SePaMaskContainer, BadCropThrowsAndKeepsEverything)
{
    CSePa_MaskContainer masks;
    const int all = -1;
    EXPECT_NO_THROW(masks.Crop(&all, 0, 0, 5, 5)); // not created: nothing
    EXPECT_FALSE(masks.IsCreated());
    masks.tCreateMasks(QSize(12, 6));
    PaintContainerMask(*masks.GetMask(0, 1), ContainerRamp);
    const std::vector<unsigned short> before = ContainerMaskPixels(*masks.GetMask(0, 1));
    // The three bad rectangles are empty (5 to 5), reversed (6 to 4) and too wide (13 on a width
    // of 12). The checks afterwards show that a refusal comes before any change.
    EXPECT_THROW(masks.Crop(&all, 5, 0, 5, 6), Helper::CExceptionInvalidParameter);
    EXPECT_THROW(masks.Crop(&all, 6, 0, 4, 6), Helper::CExceptionInvalidParameter);
    EXPECT_THROW(masks.Crop(&all, 0, 0, 13, 6), Helper::CExceptionInvalidParameter);
    EXPECT_EQ(masks.GetSize(), QSize(12, 6));
    EXPECT_EQ(ContainerMaskPixels(*masks.GetMask(0, 1)), before);
}

TEST_F(SePaMaskContainer, UndoStoreTakesTheFirstFreeBuffer)
{
    CSePa_MaskContainer masks;
    masks.tCreateMasks(QSize(6, 3));
    EXPECT_FALSE(masks.CopySelectedMaskToUndoRedo(0)); // nothing selected
    EXPECT_TRUE(masks.UndoList().isEmpty());
    const CSePa_MaskDescription sel(ContainerType::eCOLORFILTER, 402);
    masks.SelectMask(sel);
    PaintContainerMask(masks.GetMask(sel), ContainerRamp);
    // The addresses are compared: id 402 is just another way to reach slot 2 of the colour filter
    // group.
    EXPECT_EQ(&masks.GetMask(sel), masks.GetMask(ContainerType::eCOLORFILTER, 2));

    // redo alone holds buffer 0: it is in use
    masks.RedoList().append(SSePa_UndoEntry{0, sel});
    EXPECT_TRUE(masks.IsStoreBufferInUse(0));
    EXPECT_FALSE(masks.IsStoreBufferInUse(1));
    // The store step reports on standard output, so the output is captured to read the chosen
    // buffer number from it.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(masks.CopySelectedMaskToUndoRedo(0));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CSePa_MaskContainer::UndoRedoStoreBuffer() -> Idx: 1"), std::string::npos) << log;
    EXPECT_NE(log.find("CSePa_MaskContainer::CopySelectedMaskToUndoRedo() -> Mode: 0 -> Done."), std::string::npos)
        << log;
    EXPECT_EQ(ContainerMaskPixels(masks.GetUndoBuffer(1)), ContainerMaskPixels(masks.GetMask(sel)));
    // New entries go to the front, so first() is the latest step and last() the oldest.
    EXPECT_EQ(masks.UndoList().first().iBuffer, 1);
    // With false the entry is read and stays in the list; with true, as further down, it is cut
    // out.
    EXPECT_EQ(masks.TakeUndoRedo(0, false), &masks.GetUndoBuffer(1));
    EXPECT_EQ(masks.UndoList().size(), 1);

    // the store buffer alone is pushed, not filled
    masks.GetUndoBuffer(2).GetRawData()[0] = 4321;
    // Buffer 0 is held by redo and 1 by undo, so 2 is the lowest free one.
    EXPECT_EQ(masks.UndoRedoStoreBuffer(0), 2);
    EXPECT_EQ(masks.GetUndoBuffer(2).GetRawData()[0], 4321);
    EXPECT_EQ(masks.UndoRedoStoreBuffer(0), 3);
    EXPECT_EQ(masks.UndoRedoStoreBuffer(0), 4);
    EXPECT_EQ(masks.UndoList().size(), 4);
    for (int i = 0; i < CSePa_MaskContainer::kUndoBufferCount; ++i)
        EXPECT_TRUE(masks.IsStoreBufferInUse(i)) << i;
    // Redo holds 0 and undo holds 1 to 4, so no buffer is left; -1 reports that, and the copy then
    // fails as a whole.
    EXPECT_EQ(masks.UndoRedoStoreBuffer(), -1);
    EXPECT_FALSE(masks.CopySelectedMaskToUndoRedo(0));

    // cut from both lists, a buffer is free again
    masks.RedoList().clear();
    // The redo list is empty now, so taking from it gives null, and buffer 0 is free because no
    // list names it.
    EXPECT_EQ(masks.TakeUndoRedo(1, true), nullptr);
    EXPECT_FALSE(masks.IsStoreBufferInUse(0));
    EXPECT_EQ(masks.UndoRedoStoreBuffer(), 0);
    // Pushing 0 in front of 4, 3, 2, 1 makes five entries, one more than the list may hold, so the
    // last is dropped and its buffer can be used again.
    EXPECT_EQ(masks.UndoList().size(), CSePa_MaskContainer::kUndoListMax);
    EXPECT_EQ(masks.UndoList().last().iBuffer, 2); // the oldest (1) fell off
    EXPECT_FALSE(masks.IsStoreBufferInUse(1));
    EXPECT_EQ(masks.TakeUndoRedo(0, true), &masks.GetUndoBuffer(0));
    EXPECT_EQ(masks.UndoList().size(), 3);
    // Valid buffer numbers are 0 to 4; a number outside that range is refused and the list stays
    // as it is.
    EXPECT_FALSE(masks.PushUndoRedo(0, 5));
    EXPECT_FALSE(masks.PushUndoRedo(0, -1));
    EXPECT_EQ(masks.UndoList().size(), 3);

    // an entry whose buffer lost its block is no step
    masks.GetUndoBuffer(4).Destroy();
    EXPECT_EQ(masks.UndoList().first().iBuffer, 4);
    // The entry is still in the list, but a step without pixels cannot be applied, so null comes
    // back; pushing that buffer is refused for the same reason.
    EXPECT_EQ(masks.TakeUndoRedo(0, false), nullptr);
    EXPECT_FALSE(masks.PushUndoRedo(1, 4));

    masks.ResetState();
    EXPECT_TRUE(masks.UndoList().isEmpty());
    EXPECT_FALSE(masks.GetSelectedMask().isValid());
}

TEST_F(SePaMaskContainer, OverlayShowsInTheChosenColourAndClears)
{
    CSePa_MaskContainer masks;
    EXPECT_FALSE(masks.ClearOverlayMask());
    masks.tCreateMasks(QSize(4, 2));
    // not occupied: nothing changes and nothing is logged
    testing::internal::CaptureStdout();
    EXPECT_FALSE(masks.ClearOverlayMask());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string());

    // The container gets just the address of the controls, so they must live as long as it draws
    // with them. In return, the colour change further down is seen without setting them again.
    CSePa_MaskDisplayControls display;
    masks.SetDisplayControls(&display);
    PaintContainerMask(masks.GetOverlayMask(), [](int x, int) { return (unsigned short)(x == 0 ? 65535 : 0); });
    // The result is false here although a valid overlay image exists afterwards, so it must not be
    // read as "was drawn".
    EXPECT_FALSE(masks.ShowOverlayMask());
    EXPECT_TRUE(masks.GetOverlayMask().GetParam()->bOccupied);
    ASSERT_TRUE(masks.IsOverlayImageValid());
    const QImage& img = masks.GetOverlayImage();
    ASSERT_EQ(img.size(), QSize(4, 2));
    const QColor yellow = CSePa_MaskDisplayControls::sMaskColor(3);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 255);
    // A full mask value of 65535 becomes 255 and scales the channel as (255 * c) >> 8. A channel
    // of 255 thus comes out as 254, which is the red value expected after the colour change.
    EXPECT_EQ(qRed(img.pixel(0, 0)), (255 * yellow.red()) >> 8);
    EXPECT_EQ(qGreen(img.pixel(0, 1)), (255 * yellow.green()) >> 8);
    EXPECT_EQ(qBlue(img.pixel(0, 0)), (255 * yellow.blue()) >> 8);
    EXPECT_EQ(qAlpha(img.pixel(1, 0)), 0);

    display.m_iMaskColor = 1;
    // Changing the colour index does not redraw by itself; the image is rebuilt by this call.
    masks.UpdateOverlayImage();
    EXPECT_EQ(qRed(masks.GetOverlayImage().pixel(0, 0)), 254);
    EXPECT_EQ(qGreen(masks.GetOverlayImage().pixel(0, 0)), (255 * 32) >> 8);

    testing::internal::CaptureStdout();
    // Now that the overlay is occupied, the clear does its work and returns true; it resets the
    // flag, the pixels and the shown image together.
    EXPECT_TRUE(masks.ClearOverlayMask());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CSePa_MaskContainer::ClearOverlayMask() -> Done."), std::string::npos) << log;
    EXPECT_FALSE(masks.GetOverlayMask().GetParam()->bOccupied);
    EXPECT_EQ(ContainerMaskPixels(masks.GetOverlayMask()), std::vector<unsigned short>(8, 0));
    EXPECT_EQ(qAlpha(masks.GetOverlayImage().pixel(0, 0)), 0);

    masks.ReleaseDisplayBuffers();
    EXPECT_TRUE(masks.GetOverlayImage().isNull());
    EXPECT_FALSE(masks.IsReady());
}

TEST_F(SePaMaskContainer, LookupsAndInvertOfTheSelectedMask)
{
    CSePa_MaskContainer masks;
    // the slot records carry their group identity
    EXPECT_EQ(masks.GetEffectParam(CSePa_MaskDescription(ContainerType::e3D, 300)).m_iIndex, -1);
    // No masks have been created yet, so the effect records exist independently of the pixel
    // blocks.
    EXPECT_EQ(masks.GetEffectParam(CSePa_MaskDescription(ContainerType::e3D, 300)).m_iKind, 4);
    EXPECT_EQ(masks.GetEffectParam(CSePa_MaskDescription(ContainerType::eCOLORIZE, 503)).m_iIndex, 3);
    // an unknown slot hands out the spare record, fully reset each time
    SSePa_MaskEffectParam& spare = masks.GetEffectParam(CSePa_MaskDescription(ContainerType::eCOLORIZE, 999));
    EXPECT_EQ(spare.m_iKind, 0);
    // This write is lost at the next unknown lookup, which resets the record to its default of
    // 0.5; a reference to the spare record is therefore no place to keep settings.
    spare.fCOLORIZE_Contrast = 0.9f;
    EXPECT_EQ(masks.GetEffectParam(CSePa_MaskDescription()).fCOLORIZE_Contrast, 0.5f);
    // An unknown description yields an empty 0 x 0 buffer instead of a null, so callers can test
    // the size.
    EXPECT_EQ(masks.GetMask(CSePa_MaskDescription()).GetSize(), QSize(0, 0));

    EXPECT_FALSE(masks.InvertSelectedMask());
    masks.tCreateMasks(QSize(2, 2));
    EXPECT_FALSE(masks.InvertSelectedMask()); // nothing selected
    masks.SelectMask(CSePa_MaskDescription(ContainerType::eSTANDARD, 3));
    PaintContainerMask(*masks.GetMask(0, 3), [](int x, int y) { return (unsigned short)(x + y == 0 ? 32768 : 0); });
    EXPECT_TRUE(masks.InvertSelectedMask());
    // Inverting is 65535 minus the value: 32768 becomes 32767 and 0 becomes 65535.
    EXPECT_EQ(ContainerMaskPixels(*masks.GetMask(0, 3)), (std::vector<unsigned short>{32767, 65535, 65535, 65535}));
}

TEST(SePaImageContainer, PlaceholderPrepareAndTransforms)
{
    CSePa_ImageContainer images;
    // Preparing needs created images; without them it throws and the container stays unprepared.
    EXPECT_THROW(images.Prepare(), CSePa_ExceptionImagesNotAvailable);
    EXPECT_FALSE(images.IsPrepared());
    EXPECT_EQ(images.GetImage(0).GetSize(), QSize(0, 0));

    images.tCreateImages(QSize(200, 100));
    EXPECT_NO_THROW(images.Prepare());
    EXPECT_TRUE(images.IsPrepared());
    EXPECT_EQ(images.GetCheckerboardImage().GetSize(), QSize(200, 100));
    // The pictures end at 11, so 12 gives a placeholder without a block, still usable for asking
    // its size.
    CSePa_ImageBuffer& placeholder = images.GetImage(12);
    EXPECT_EQ(placeholder.GetSize(), QSize(0, 0));
    EXPECT_EQ(placeholder.GetRawData(), nullptr);
    EXPECT_EQ(images.GetImage(11).GetSize(), QSize(200, 100));
    EXPECT_EQ(images.GetImage(3).GetParam()->m_iKind, SSePa_ParamBase::eKIND_IMAGE);

    // picture 3 carries red at its top-left corner, picture 4 green
    for (int i : {3, 4}) {
        CSePa_ImageBuffer& img = images.GetImage(unsigned(i));
        // Three channels lie next to each other for a pixel, so element 0 is the first pixel's red
        // and element 1 its green.
        img.HandleClearPolicy()[i == 3 ? 0 : 1] = 50000;
        img.GetParam()->bOccupied = true;
    }
    const unsigned short checkerBefore = images.GetCheckerboardImage().GetRawData()[0];
    const int only3 = 3;
    images.RotateLeft(&only3);
    // The container takes the turned size even though just one picture was turned, so its size and
    // that of a picture can differ from here on.
    EXPECT_EQ(images.GetSize(), QSize(100, 200));
    // the top-left pixel goes to the bottom-left corner
    const unsigned short* rotated = images.GetImage(3).HandleClearPolicy();
    // The last of 200 rows starts at pixel 199 * 100, and times three channels that is element
    // 59,700, the red of the bottom-left pixel.
    EXPECT_EQ(rotated[(size_t(199) * 100) * 3], 50000);
    // picture 4 was not asked for: left as it was
    EXPECT_EQ(images.GetImage(4).GetSize(), QSize(200, 100));
    EXPECT_EQ(images.GetImage(4).HandleClearPolicy()[1], 50000);
    // the checkerboard is drawn anew at the new size
    EXPECT_EQ(images.GetCheckerboardImage().GetSize(), QSize(100, 200));
    // The pattern starts with the same shade at its origin whatever the size, so the first value
    // must match the one saved before the turn.
    EXPECT_EQ(images.GetCheckerboardImage().GetRawData()[0], checkerBefore);

    images.Clear();
    EXPECT_FALSE(images.IsCreated());
    EXPECT_EQ(images.GetImage(3).GetSize(), QSize(0, 0));
    EXPECT_EQ(images.GetCheckerboardImage().GetSize(), QSize(0, 0));
}

} // namespace
