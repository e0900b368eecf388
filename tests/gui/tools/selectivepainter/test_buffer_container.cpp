/*
 * Runs a buffer container's transforms, copy and log output against three small masks in different
 * states. A test subclass fills the masks and registers the size; the public calls then reach its
 * protected hooks, which pass the masks one by one to the container's task runner. The tests
 * compare sizes and pixels before and after, and a shared hook counter tells whether a call got
 * past the container's own checks. Masks must be created and counted before the size is
 * registered, since the log reports those counts.
 */
#include "gui/tools/selectivepainter/sepa_buffer_container.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A container of three masks whose hooks run every mask through the task,
// as the painter's containers do for their enabled slots.
class CTestMaskTrio : public CSePa_BufferContainer<CSePa_MaskBuffer>
{
public:
    CTestMaskTrio() : CSePa_BufferContainer<CSePa_MaskBuffer>(nullptr) {}
    // mask 0 occupied with a ramp, mask 1 allocated but unoccupied, mask 2 without a block
    void CreateTrio(const QSize& size)
    {
        // SetCreated reports these counters in its log, so they restart here and are filled before
        // it is called.
        m_uiCreatedCount = 0;
        m_uiCreatedBytes = 0;
        for (int i = 0; i < 2; ++i) {
            masks[size_t(i)].Create(size, Helper::eCP_ON_FIRST_USE);
            ++m_uiCreatedCount;
            // Two bytes for each 16-bit element of capacity.
            m_uiCreatedBytes += masks[size_t(i)].GetCapacity() * 2ULL;
            // Both masks get the ramp, so zeros found later in mask 1 come from the container's
            // clearing and not from a fresh block.
            unsigned short* p = masks[size_t(i)].HandleClearPolicy();
            // The ramp starts at 1, so no pixel looks cleared; the largest trio here, 200 x 100,
            // ends at 20000 and fits 16 bits.
            for (int k = 0; k < size.width() * size.height(); ++k)
                p[k] = (unsigned short)(k + 1);
        }
        masks[0].GetParam()->bOccupied = true;
        SetCreated(size);
    }
    std::array<CSePa_MaskBuffer, 3> masks;
    int hooks = 0;

protected:
    void RunAll(int type, const QRect& rect, CSePa_MaskBuffer& task)
    {
        // Counts transforms, not masks: one crop of the trio adds 1.
        ++hooks;
        for (CSePa_MaskBuffer& m : masks)
            tPerformTask(type, rect, task, m);
    }
    // The leading pointer is ignored by these hooks, which is why the tests may pass nullptr. Only
    // the crop has a rectangle to hand on.
    void tPerformCrop(const int*, const QRect& rect, CSePa_MaskBuffer& task) override { RunAll(eTASK_CROP, rect, task); }
    void tPerformMirror(const int*, CSePa_MaskBuffer& task) override { RunAll(eTASK_MIRROR, QRect(), task); }
    void tPerformFlip(const int*, CSePa_MaskBuffer& task) override { RunAll(eTASK_FLIP, QRect(), task); }
    void tPerformRotateLeft(const int*, CSePa_MaskBuffer& task) override { RunAll(eTASK_ROTATE_LEFT, QRect(), task); }
    void tPerformRotateRight(const int*, CSePa_MaskBuffer& task) override
    {
        RunAll(eTASK_ROTATE_RIGHT, QRect(), task);
    }
};

// Returns a copy, so a result taken before a transform stays comparable afterwards; a mask without
// a block gives an empty vector.
std::vector<unsigned short> TrioPixels(CSePa_MaskBuffer& m)
{
    const unsigned short* p = m.HandleClearPolicy();
    return p ? std::vector<unsigned short>(p, p + size_t(m.GetWidth()) * size_t(m.GetHeight()))
             : std::vector<unsigned short>();
}

TEST(SePaBufferContainer, CropTransformsOccupiedAndClearsAllocatedMasks)
{
    CTestMaskTrio trio;
    trio.CreateTrio(QSize(20, 10));
    const int all = -1;
    // Right and bottom are exclusive: 13 - 3 gives width 10 and 7 - 2 gives height 5.
    trio.Crop(&all, 3, 2, 13, 7);
    EXPECT_EQ(trio.GetSize(), QSize(10, 5));
    EXPECT_EQ(trio.masks[0].GetSize(), QSize(10, 5));
    EXPECT_EQ(trio.masks[1].GetSize(), QSize(10, 5));
    EXPECT_EQ(trio.masks[2].GetSize(), QSize(0, 0));
    EXPECT_EQ(trio.masks[2].GetRawData(), nullptr);
    const std::vector<unsigned short> cropped = TrioPixels(trio.masks[0]);
    // Pixel (0,0) of the result is source pixel (3,2), whose ramp value is 2 * 20 + 3 + 1 = 44.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(cropped[size_t(y * 10 + x)], (y + 2) * 20 + (x + 3) + 1) << x << "," << y;
    EXPECT_EQ(TrioPixels(trio.masks[1]), std::vector<unsigned short>(50, 0));
    EXPECT_EQ(trio.masks[1].GetClearPolicy(), Helper::eCP_ON_FIRST_USE);
    // the task buffer is empty again
    EXPECT_EQ(trio.hooks, 1);
}

TEST(SePaBufferContainer, RotationsSwapTheSizeAndRestoreThePixels)
{
    CTestMaskTrio trio;
    // Unequal sides make the swap of width and height visible.
    trio.CreateTrio(QSize(200, 100));
    const std::vector<unsigned short> before = TrioPixels(trio.masks[0]);
    trio.RotateLeft(nullptr);
    EXPECT_EQ(trio.GetSize(), QSize(100, 200));
    EXPECT_EQ(trio.masks[0].GetSize(), QSize(100, 200));
    EXPECT_EQ(trio.masks[1].GetSize(), QSize(100, 200));
    trio.RotateRight(nullptr);
    EXPECT_EQ(trio.GetSize(), QSize(200, 100));
    EXPECT_EQ(TrioPixels(trio.masks[0]), before);
    // Mirror and flip together are a half turn, so doing the pair twice must restore the picture.
    trio.Mirror(nullptr);
    trio.Flip(nullptr);
    trio.Mirror(nullptr);
    trio.Flip(nullptr);
    EXPECT_EQ(TrioPixels(trio.masks[0]), before);
    EXPECT_EQ(trio.GetSize(), QSize(200, 100));
}

TEST(SePaBufferContainer, BadCropsThrowAndKeepTheSize)
{
    struct SCase
    {
        const char* what;
        int left, top, right, bottom;
    };
    // On a 20 x 10 container, 20 and 10 are the largest allowed right and bottom; 21 and 11 are
    // one too far.
    const SCase cases[] = {
        {"right equals left", 5, 0, 5, 10},   {"right before left", 6, 0, 2, 10}, {"bottom before top", 0, 8, 20, 3},
        {"past the right edge", 0, 0, 21, 10}, {"past the bottom", 0, 0, 20, 11}, {"negative left", -1, 0, 10, 10},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestMaskTrio trio;
        trio.CreateTrio(QSize(20, 10));
        const std::vector<unsigned short> before = TrioPixels(trio.masks[0]);
        EXPECT_THROW(trio.Crop(nullptr, c.left, c.top, c.right, c.bottom), Helper::CExceptionInvalidParameter);
        EXPECT_EQ(trio.GetSize(), QSize(20, 10));
        EXPECT_EQ(TrioPixels(trio.masks[0]), before);
        // The bounds are rejected before a hook runs, so no mask can be left half transformed.
        EXPECT_EQ(trio.hooks, 0);
    }
    // a container that is not created does nothing, and does not throw
    CTestMaskTrio empty;
    // These are the bounds of the first case above, which throw on a created container.
    EXPECT_NO_THROW(empty.Crop(nullptr, 5, 0, 5, 10));
    EXPECT_NO_THROW(empty.RotateLeft(nullptr));
    EXPECT_EQ(empty.hooks, 0);
    EXPECT_EQ(empty.GetSize(), QSize(0, 0));
}

TEST(SePaBufferContainer, CopyBufferNeedsTwoBlocksOfOneCount)
{
    CSePa_MaskBuffer a, b, c, none;
    // 3 x 2 and 2 x 3 both hold six elements and 4 x 2 holds eight: the count decides, not the
    // shape.
    a.Create(QSize(3, 2), Helper::eCP_ON_CREATE);
    b.Create(QSize(2, 3), Helper::eCP_ON_CREATE);
    c.Create(QSize(4, 2), Helper::eCP_ON_CREATE);
    // Index 5 is the last of six elements, so a copy that stops short is noticed.
    a.HandleClearPolicy()[5] = 42;
    EXPECT_TRUE(CSePa_BufferContainer<CSePa_MaskBuffer>::CopyBuffer(b, a));
    EXPECT_EQ(b.HandleClearPolicy()[5], 42);
    EXPECT_FALSE(CSePa_BufferContainer<CSePa_MaskBuffer>::CopyBuffer(c, a));
    EXPECT_FALSE(CSePa_BufferContainer<CSePa_MaskBuffer>::CopyBuffer(none, a));
    EXPECT_FALSE(CSePa_BufferContainer<CSePa_MaskBuffer>::CopyBuffer(a, none));
}

TEST(SePaBufferContainer, CreateAndDestroyLogOnlyWhatWasCounted)
{
    CTestMaskTrio trio;
    // GoogleTest allows one stdout capture at a time, so each is fetched before the next begins.
    testing::internal::CaptureStdout();
    trio.SetCreated(QSize(4, 4));
    trio.CommitDestroy();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Buffer"), std::string::npos);
    testing::internal::CaptureStdout();
    trio.CreateTrio(QSize(4, 4));
    const std::string log = testing::internal::GetCapturedStdout();
    // The search text ends before the byte figure, which is therefore left open.
    EXPECT_NE(log.find("CSePa_BufferContainer::SetCreated() -> 2 Buffer created (4/4 = "), std::string::npos) << log;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(trio.IsBufferValid(trio.masks[0], QSize(4, 4)));
    EXPECT_FALSE(trio.IsBufferValid(trio.masks[2], QSize(4, 4)));
    const std::string valid = testing::internal::GetCapturedStdout();
    EXPECT_NE(valid.find("Buffer size ( 4 / 4 ) - Requested size: ( 4 / 4 ) -> Valid"), std::string::npos);
    EXPECT_NE(valid.find("-> Invalid"), std::string::npos);
    EXPECT_STREQ(CSePa_ExceptionMasksNotAvailable().what(), "Masks are not available");
    EXPECT_STREQ(CSePa_ExceptionImagesNotAvailable().what(), "Images are not available");
}

} // namespace
