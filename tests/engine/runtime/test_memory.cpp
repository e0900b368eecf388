/*
 * Tests the engine's memory layer: the scratch buffer kept per thread, the shared pipeline and
 * paint buffers, the image slot table, the RGB to grey conversion and the probes for memory and
 * disk space. The tests follow each buffer through being made, reused, replaced and released, and
 * check pointers and recorded sizes together. Much of this state outlives a single test, so the
 * fixture resets the scratch and pipeline buffers around its tests, while the plain tests clear
 * the shared tables they use themselves.
 */
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

const std::uint64_t kHuge = 1ULL << 60;   // no allocator can serve this
const std::uint64_t kMB = 1024ull * 1024ull;

// Live preview has to be switched off before the clearing, because in that mode MP_ClearBuffer
// keeps its block. The pipeline buffers are released with the argument 1, which works in either
// mode. Doing this before and after each test makes a test independent of whatever ran earlier.
class MemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_SetLivePreviewMode(0);
        MP_ClearBuffer();
        MP_FreePipelineBuffers(1);
    }
    void TearDown() override
    {
        MP_UI_SetLivePreviewMode(0);
        MP_ClearBuffer();
        MP_FreePipelineBuffers(1);
    }
};

// n counts 16-bit values, not bytes, whereas the memset calls in the tests below take bytes.
bool AllEqual(const unsigned short* p, std::size_t n, unsigned short v)
{
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != v)
            return false;
    return true;
}

} // namespace

TEST_F(MemoryTest, ScratchBufferGrowsKeepsAndClears)
{
    // The size is in bytes although the pointer is to 16-bit values: 100 bytes hold 50 of them.
    unsigned short* a = MP_GetBuffer(100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(MP_GetBuffer(50), a);
    // A smaller request is served from the same block, and the reported size stays at what the
    // block holds, not at the last request.
    EXPECT_EQ(MP_GetBufferSize(), 100u);
    // Growing may move the block, so the old pointer is not used from here on.
    unsigned short* b = MP_GetBuffer(200);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MP_GetBufferSize(), 200u);
    std::memset(b, 0x5A, 200);   // the whole block is usable

    MP_UI_SetLivePreviewMode(1);
    MP_ClearBuffer();
    // Clearing has no effect during live preview: both the size and the block survive.
    EXPECT_EQ(MP_GetBufferSize(), 200u);
    EXPECT_EQ(MP_GetBuffer(10), b);

    MP_UI_SetLivePreviewMode(0);
    MP_ClearBuffer();
    EXPECT_EQ(MP_GetBufferSize(), 0u);
    EXPECT_NE(MP_GetBuffer(50), nullptr);
    // After a real clear the next block has exactly the requested size, not the earlier 200.
    EXPECT_EQ(MP_GetBufferSize(), 50u);
}

TEST_F(MemoryTest, ScratchBufferSmallerRequestAfterFailure)
{
    ASSERT_NE(MP_GetBuffer(64), nullptr);
    EXPECT_EQ(MP_GetBuffer(kHuge), nullptr);
    // A request that cannot be served also gives up the 64 bytes held before, so the size is 0 and
    // not 64. The next ordinary request must work again.
    EXPECT_EQ(MP_GetBufferSize(), 0u);
    unsigned short* p = MP_GetBuffer(4096);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MP_GetBufferSize(), 4096u);
    std::memset(p, 0, 4096);
}

TEST_F(MemoryTest, AllocHookFailsExactlyTheNthRequest)
{
    // Requests of both calls count; the block kept by the scratch buffer
    // survives a failed request.
    unsigned short* block = MP_GetBuffer(64);
    ASSERT_NE(block, nullptr);
    // The count runs over both functions: MP_Alloc is the first request, MP_GetBuffer the second
    // although it only hands back the kept block, and the next MP_Alloc is the third and fails.
    // The hook fires once, so the request after that succeeds.
    MP_SetAllocFailAt(3);
    void* a = MP_Alloc(16);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(MP_GetBuffer(64), block);
    EXPECT_EQ(MP_Alloc(16), nullptr);
    EXPECT_EQ(MP_GetBufferSize(), 64u);
    void* b = MP_Alloc(16);
    EXPECT_NE(b, nullptr);
    MP_Free(a);
    MP_Free(b);

    MP_SetAllocFailAt(1);
    // The simulated failure hits even a request the kept block could serve. Unlike the real
    // failure in the test above, it leaves that block in place.
    EXPECT_EQ(MP_GetBuffer(32), nullptr);
    EXPECT_EQ(MP_GetBuffer(32), block);

    MP_SetAllocFailAt(2);
    // 0 cancels the failure just armed, so none of the following requests may fail.
    MP_SetAllocFailAt(0);
    for (int i = 0; i < 3; ++i) {
        void* c = MP_Alloc(8);
        EXPECT_NE(c, nullptr);
        MP_Free(c);
    }
    // A request for zero bytes also returns null, so null alone does not mean that memory ran out.
    EXPECT_EQ(MP_Alloc(0), nullptr);
    EXPECT_EQ(MP_Alloc(kHuge), nullptr);
}

TEST_F(MemoryTest, ScratchBufferIsPerThread)
{
    unsigned short* mine = MP_GetBuffer(1000);
    ASSERT_NE(mine, nullptr);
    unsigned short* theirs = nullptr;
    // Both start at 1 so that the expected 0 must really have been written by the thread.
    std::uint64_t theirSizeBefore = 1, theirSizeAfterClear = 1;
    std::thread t([&] {
        theirSizeBefore = MP_GetBufferSize();
        theirs = MP_GetBuffer(2000);
        std::memset(theirs, 1, 2000);
        MP_ClearBuffer();
        theirSizeAfterClear = MP_GetBufferSize();
        MP_GetBuffer(500);   // left for the thread-exit cleanup
    });
    t.join();
    EXPECT_EQ(theirSizeBefore, 0u);
    // Compared with null and not read: the other thread has already cleared this block.
    EXPECT_NE(theirs, nullptr);
    EXPECT_EQ(theirSizeAfterClear, 0u);
    // the other thread's clear left this thread's block alone
    EXPECT_EQ(MP_GetBufferSize(), 1000u);
    EXPECT_EQ(MP_GetBuffer(1000), mine);
}

TEST_F(MemoryTest, PipelineBuffersKeepReallocAndFill)
{
    MP_AllocPipelineBuffers(10, 10, 0);
    ASSERT_NE(MP_GetPipelineMaskBuffer(), nullptr);
    // A new mask starts out fully white even though the fill argument is 0.
    EXPECT_TRUE(AllEqual(MP_GetPipelineMaskBuffer(), 100, 0xFFFF));

    MP_AllocPipelineBuffers(200, 50, 0);
    unsigned short* img = MP_GetPipelineImageBuffer();
    unsigned short* mask = MP_GetPipelineMaskBuffer();
    unsigned short* work = MP_GetPipelineMaskWorkBuffer();
    ASSERT_TRUE(img && mask && work);
    EXPECT_EQ(MP_GetPipelineBufferWidth(), 200);
    EXPECT_EQ(MP_GetPipelineBufferHeight(), 50);
    EXPECT_TRUE(AllEqual(mask, 10000, 0xFFFF));
    // The image takes 6 bytes per pixel, three 16-bit channels, and the work mask 2. Writing all
    // of it shows that the full 200 * 50 pixels are there.
    std::memset(img, 0, 10000 * 6);
    std::memset(work, 0, 10000 * 2);

    // same pixel count: kept, mask untouched without fill
    std::memset(mask, 0, 10000 * 2);
    MP_AllocPipelineBuffers(100, 100, 0);
    // What counts is the number of pixels, not the shape: 100 * 100 equals 200 * 50, so the blocks
    // stay and just the recorded width and height change.
    EXPECT_EQ(MP_GetPipelineImageBuffer(), img);
    EXPECT_EQ(MP_GetPipelineMaskBuffer(), mask);
    EXPECT_EQ(MP_GetPipelineBufferWidth(), 100);
    EXPECT_EQ(MP_GetPipelineBufferHeight(), 100);
    EXPECT_TRUE(AllEqual(mask, 10000, 0));

    // fill refills the whole recorded size
    MP_AllocPipelineBuffers(10, 10, 1);
    EXPECT_EQ(MP_GetPipelineMaskBuffer(), mask);
    // All 10000 values are white although 10 * 10 was asked for, so the fill covers the whole
    // block that was kept.
    EXPECT_TRUE(AllEqual(mask, 10000, 0xFFFF));

    // sizes <= 0 ask for no pixels: kept, and the mask refilled only with fill
    struct Small { int w, h, fill; unsigned short mask; };
    // The last column is the mask value expected afterwards. In the row with -5 and -5 the product
    // is a positive 25, so the sides have to be judged one by one and not by their product.
    const Small small[] = {{0, 10, 1, 0xFFFF}, {-5, -5, 0, 0}, {10, -1, 1, 0xFFFF}, {-3, 0, 0, 0}};
    for (const Small& c : small) {
        // Blackened in each round, so that white can only come from a refill in that round.
        std::memset(mask, 0, 10000 * 2);
        MP_AllocPipelineBuffers(c.w, c.h, c.fill);
        EXPECT_EQ(MP_GetPipelineImageBuffer(), img) << c.w << "x" << c.h;
        EXPECT_EQ(MP_GetPipelineMaskBuffer(), mask);
        EXPECT_EQ(MP_GetPipelineBufferWidth(), 10);
        EXPECT_EQ(MP_GetPipelineBufferHeight(), 10);
        EXPECT_TRUE(AllEqual(mask, 10000, c.mask)) << c.w << "x" << c.h;
    }
    std::memset(mask, 0xFF, 10000 * 2);

    // larger: new allocation, mask filled whatever fill says
    MP_AllocPipelineBuffers(300, 300, 0);
    ASSERT_NE(MP_GetPipelineMaskBuffer(), nullptr);
    EXPECT_EQ(MP_GetPipelineBufferWidth(), 300);
    EXPECT_EQ(MP_GetPipelineBufferHeight(), 300);
    EXPECT_TRUE(AllEqual(MP_GetPipelineMaskBuffer(), 90000, 0xFFFF));
    std::memset(MP_GetPipelineImageBuffer(), 0, 90000 * 6);

    MP_UI_SetLivePreviewMode(1);
    // With the argument 0 live preview protects the buffers; with 1 they are released regardless,
    // and the recorded size goes back to 0.
    MP_FreePipelineBuffers(0);
    EXPECT_NE(MP_GetPipelineImageBuffer(), nullptr);
    EXPECT_EQ(MP_GetPipelineBufferWidth(), 300);
    MP_FreePipelineBuffers(1);
    EXPECT_EQ(MP_GetPipelineImageBuffer(), nullptr);
    EXPECT_EQ(MP_GetPipelineMaskBuffer(), nullptr);
    EXPECT_EQ(MP_GetPipelineMaskWorkBuffer(), nullptr);
    EXPECT_EQ(MP_GetPipelineBufferWidth(), 0);
    EXPECT_EQ(MP_GetPipelineBufferHeight(), 0);
}

TEST_F(MemoryTest, PipelineBuffersFailureLeavesNone)
{
    MP_AllocPipelineBuffers(16, 16, 0);
    ASSERT_NE(MP_GetPipelineImageBuffer(), nullptr);
    // The last is one pixel past the engine's limit: small enough to be given by
    // malloc, refused all the same.
    const int sides[][2] = {{INT_MAX, INT_MAX}, {1 << 30, 1 << 30}, {INT_MAX, 2}, {int(MP_MAX_PIXELS + 1), 1}};
    // 2^30 * 2^30 is 0 in 32-bit arithmetic and would pass for an empty request, so the pixel
    // count needs a wider type. The first refused size also has to release the 16 x 16 buffers
    // made above; the later ones start with nothing held.
    for (const auto& s : sides) {
        MP_AllocPipelineBuffers(s[0], s[1], 1);
        EXPECT_EQ(MP_GetPipelineImageBuffer(), nullptr) << s[0] << "x" << s[1];
        EXPECT_EQ(MP_GetPipelineMaskBuffer(), nullptr);
        EXPECT_EQ(MP_GetPipelineMaskWorkBuffer(), nullptr);
        EXPECT_EQ(MP_GetPipelineBufferWidth(), 0);
        EXPECT_EQ(MP_GetPipelineBufferHeight(), 0);
    }
    MP_AllocPipelineBuffers(0, 4, 1);  // nothing held, nothing made
    EXPECT_EQ(MP_GetPipelineMaskBuffer(), nullptr);
    EXPECT_EQ(MP_GetPipelineBufferWidth(), 0);
    // A refusal is not permanent: the next reasonable size is served normally.
    MP_AllocPipelineBuffers(4, 4, 0);
    EXPECT_NE(MP_GetPipelineImageBuffer(), nullptr);
}

TEST_F(MemoryTest, PaintBuffer)
{
    struct Case
    {
        int w, h, bpp;
        bool ok;
    };
    // bpp is in bits. 4 bits are less than one whole byte per pixel and are refused, as are empty
    // or negative sides and sizes too large to allocate.
    const Case cases[] = {
        {10, 5, 24, true},  {7, 3, 32, true},     {0, 5, 24, false},          {10, -1, 24, false},
        {10, 5, 4, false},  {INT_MAX, INT_MAX, 32, false}, {1 << 30, 1 << 30, 64, false},
    };
    for (const Case& c : cases) {
        // With a block already in place, a refused request must be seen to drop it, not to leave
        // the old one standing.
        MP_UI_AllocPaintBuffer(4, 4, 8);   // something to replace
        ASSERT_NE(MP_GetPaintBufferData(), nullptr);
        MP_UI_AllocPaintBuffer(c.w, c.h, c.bpp);
        const MP_PaintBufferRecord r = MP_GetPaintBuffer();
        if (c.ok) {
            ASSERT_NE(r.data, nullptr);
            EXPECT_EQ(r.width, c.w);
            EXPECT_EQ(r.height, c.h);
            EXPECT_EQ(r.bpp, c.bpp);
            // Rows follow each other without padding here: 7 x 3 at 32 bits is 7 * 4 * 3 = 84
            // bytes.
            std::memset(r.data, 0, static_cast<std::size_t>(c.w) * (c.bpp / 8) * c.h);
        } else {
            EXPECT_EQ(r.data, nullptr) << c.w << "x" << c.h << "x" << c.bpp;
            EXPECT_EQ(r.width, 0);
            EXPECT_EQ(r.height, 0);
            EXPECT_EQ(r.bpp, 0);
        }
    }
    MP_UI_ClearPaintBuffer();
    EXPECT_EQ(MP_GetPaintBufferData(), nullptr);
    EXPECT_EQ(MP_GetPaintBufferWidth(), 0);
}

TEST(MemoryConvert, RGB48ToGrey16)
{
    // The mean is rounded down: (1 + 2 + 2) / 3 gives 1 and (0 + 0 + 2) / 3 gives 0. For white the
    // sum is 196605, which does not fit in 16 bits, so it has to be formed in a wider type.
    const unsigned short px[] = {1, 2, 2, 65535, 65535, 65535, 0, 0, 2, 3, 3, 3};
    unsigned short grey[4] = {9, 9, 9, 9};
    MP_ConvertRGB48ToGrey16(px, grey, 2, 2);
    EXPECT_EQ(grey[0], 1);
    EXPECT_EQ(grey[1], 65535);
    EXPECT_EQ(grey[2], 0);
    EXPECT_EQ(grey[3], 3);

    // bad arguments write nothing
    unsigned short untouched[4] = {7, 7, 7, 7};
    MP_ConvertRGB48ToGrey16(nullptr, untouched, 2, 2);
    MP_ConvertRGB48ToGrey16(px, nullptr, 2, 2);
    MP_ConvertRGB48ToGrey16(px, untouched, 0, 2);
    MP_ConvertRGB48ToGrey16(px, untouched, 2, -1);
    EXPECT_TRUE(AllEqual(untouched, 4, 7));

    // an image large enough for row bands, odd height
    const int w = 613, h = 401;
    std::vector<unsigned short> rgb(static_cast<std::size_t>(w) * h * 3);
    unsigned seed = 12345;
    for (auto& v : rgb) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<unsigned short>(seed >> 16);
    }
    // The one extra value behind the last pixel is a guard: if the conversion writes past the end,
    // 0xBEEF is lost and the final check fails.
    std::vector<unsigned short> out(static_cast<std::size_t>(w) * h + 1, 0xBEEF);
    MP_ConvertRGB48ToGrey16(rgb.data(), out.data(), w, h);
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
        const unsigned expect = (static_cast<unsigned>(rgb[i * 3]) + rgb[i * 3 + 1] + rgb[i * 3 + 2]) / 3;
        ASSERT_EQ(out[i], expect) << "pixel " << i;
    }
    EXPECT_EQ(out.back(), 0xBEEF);
}

TEST(MemorySlots, AllocSetFreeAndRange)
{
    MP_UI_ClearImageSlots();
    // The valid indices run from 0 to MP_IMAGE_SLOTS - 1, so the first two values lie directly
    // outside either end.
    const int outside[] = {-1, MP_IMAGE_SLOTS, 100000};
    for (int i : outside) {
        MP_UI_AllocImageSlot(i, 4, 4, 3, 1);
        MP_UI_SetImageSlot(i, 4, 4, nullptr, 3);
        MP_UI_MarkTextureSlot(i, 1);
        MP_FreeImageSlot(i);
        EXPECT_EQ(MP_GetImageSlotData(i), nullptr);
        EXPECT_EQ(MP_GetImageSlotWidth(i), -1);
        EXPECT_EQ(MP_GetImageSlotHeight(i), -1);
        EXPECT_EQ(MP_GetTextureSlotMark(i), 0);
    }
    // Shows that none of the rejected calls left memory counted anywhere in the table.
    EXPECT_EQ(MP_GetImageSlotMemory(), 0.0);

    MP_UI_AllocImageSlot(5, 4, 3, 6, 77);
    ASSERT_NE(MP_GetImageSlotData(5), nullptr);
    std::memset(MP_GetImageSlotData(5), 0, 4 * 3 * 6);
    EXPECT_EQ(MP_GetImageSlotWidth(5), 4);
    EXPECT_EQ(MP_GetImageSlotHeight(5), 3);
    EXPECT_EQ(MP_GetImageSlotBytesPerPixel(5), 6);
    EXPECT_EQ(MP_GetImageSlotId(5), 77);

    // the slot owns a block handed over by the caller; the id stays
    void* own = std::malloc(10 * 10 * 3);
    MP_UI_SetImageSlot(MP_IMAGE_SLOTS - 1, 10, 10, own, 3);
    EXPECT_EQ(MP_GetImageSlotData(MP_IMAGE_SLOTS - 1), own);
    // The total is in bytes, summed over the occupied slots: 72 + 300 = 372.
    EXPECT_EQ(MP_GetImageSlotMemory(), 4.0 * 3 * 6 + 10.0 * 10 * 3);
    MP_UI_SetImageSlot(5, 4, 3, MP_GetImageSlotData(5), 6);   // same block again: not freed
    EXPECT_EQ(MP_GetImageSlotId(5), 77);

    // failed allocation leaves the slot empty
    MP_UI_AllocImageSlot(6, 20, 20, 3, 8);
    MP_UI_AllocImageSlot(6, INT_MAX, INT_MAX, INT_MAX, 9);
    // The slot held a 20 x 20 image before. The refused request, whose byte count does not even
    // fit in 64 bits, must remove that image too.
    EXPECT_EQ(MP_GetImageSlotData(6), nullptr);
    EXPECT_EQ(MP_GetImageSlotWidth(6), -1);
    // A side of 0 counts as a failed request and not as a valid empty image.
    MP_UI_AllocImageSlot(6, 0, 20, 3, 9);
    EXPECT_EQ(MP_GetImageSlotData(6), nullptr);

    MP_FreeImageSlot(5);
    EXPECT_EQ(MP_GetImageSlotData(5), nullptr);
    // Freeing an occupied slot by its index resets the id to -1.
    EXPECT_EQ(MP_GetImageSlotId(5), -1);
    EXPECT_EQ(MP_GetImageSlotBytesPerPixel(5), 0);

    // freeing an empty slot leaves its id
    MP_UI_AllocImageSlot(7, 2, 2, 3, 42);
    MP_FreeAllImageSlots();
    // Freeing all slots releases the image but keeps the id, unlike freeing the occupied slot 5
    // above.
    EXPECT_EQ(MP_GetImageSlotId(7), 42);
    EXPECT_EQ(MP_GetImageSlotWidth(7), -1);
    MP_FreeImageSlot(7);
    EXPECT_EQ(MP_GetImageSlotId(7), 42);
    EXPECT_EQ(MP_GetImageSlotData(MP_IMAGE_SLOTS - 1), nullptr);
    EXPECT_EQ(MP_GetImageSlotMemory(), 0.0);

    // Marks are separate from images: slot 800 holds no image and can still be marked. Clearing
    // the table resets the marks as well.
    MP_UI_MarkTextureSlot(800, 1);
    EXPECT_EQ(MP_GetTextureSlotMark(800), 1);
    MP_UI_ClearImageSlots();
    EXPECT_EQ(MP_GetTextureSlotMark(800), 0);
}

TEST(MemoryProbes, SystemMemory)
{
    float total = 0, avail = 0;
    MP_CalcSystemMemoryMB(8192 * kMB, 600 * kMB, &total, &avail);
    EXPECT_EQ(total, 8192.0f);
    // Available memory is reported as at least 1024 MB, so 600 becomes 1024, while 3000.5 below
    // passes through with its fraction.
    EXPECT_EQ(avail, 1024.0f);
    MP_CalcSystemMemoryMB(8192 * kMB, 3000 * kMB + kMB / 2, &total, &avail);
    EXPECT_EQ(avail, 3000.5f);
    MP_CalcSystemMemoryMB(1, 1, nullptr, nullptr);

    MP_GetSystemMemoryMB(&total, &avail);
    EXPECT_GT(total, 0.0f);
    EXPECT_GE(avail, 1024.0f);
    MP_GetSystemMemoryMB(nullptr, &avail);
    MP_GetSystemMemoryMB(&total, nullptr);
}

TEST(MemoryProbes, MaxParallelBuffers)
{
    // largest k in 2..64 with k * block + 65536 <= available, else 1
    auto rule = [](std::uint64_t block, std::uint64_t avail) {
        int best = 1;
        for (std::uint64_t k = 2; k <= 64; ++k)
            if (k * block + 65536 <= avail)
                best = static_cast<int>(k);
        return best;
    };
    struct Case
    {
        unsigned w, h, bpp;
        std::uint64_t avail;
    };
    // One block is 288000000 bytes. 600 MB are 629145600 bytes, enough for two blocks and the
    // margin but not for three, so the first case gives 2.
    const std::uint64_t block = 6000ull * 4000 * 12;
    const Case cases[] = {
        {6000, 4000, 12, 600 * kMB},
        {6000, 4000, 12, 16384 * kMB},
        {6000, 4000, 12, 2 * block + 65536},       // exactly two
        {6000, 4000, 12, 2 * block + 65535},       // one byte short
        {6000, 4000, 12, 3 * block + 65536 + 1},
        {100, 100, 6, 1ull << 40},                 // plenty: 64
        {1000, 1000, 0, 1 * kMB},                  // margin only
    };
    for (const Case& c : cases)
        EXPECT_EQ(MP_CalcMaxParallelBuffers(c.w, c.h, c.bpp, c.avail),
                  rule(static_cast<std::uint64_t>(c.w) * c.h * c.bpp, c.avail))
            << c.w << "x" << c.h << "x" << c.bpp << " avail " << c.avail;

    // With 0 bytes per pixel just the margin counts: 1 MB covers it and gives the upper limit 64,
    // while 1000 bytes do not and give the lower limit 1.
    EXPECT_EQ(MP_CalcMaxParallelBuffers(1000, 1000, 0, 1 * kMB), 64);
    EXPECT_EQ(MP_CalcMaxParallelBuffers(1000, 1000, 0, 1000), 1);
    EXPECT_EQ(MP_CalcMaxParallelBuffers(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, ~0ull), 1);   // overflow
    const int real = MP_GetMaxParallelBuffers(1000, 1000, 6);
    EXPECT_GE(real, 1);
    EXPECT_LE(real, 64);
}

TEST(MemoryProbes, DiskSpace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    double total = 0, freeGb = 0;
    MP_GetDiskSpaceGB(dir.path().toUtf8().constData(), &total, &freeGb);
    EXPECT_GT(total, 0.0);
    EXPECT_GE(freeGb, 0.0);
    EXPECT_LE(freeGb, total);

    // a UTF-8 folder name
    const QString sub = dir.path() + QString::fromUtf8("/Bilder \xC3\xA4\xC3\xB6\xC3\xBC");
    ASSERT_TRUE(QDir().mkpath(sub));
    double t2 = 0;
    MP_GetDiskSpaceGB(sub.toUtf8().constData(), &t2, nullptr);
    // The folder lies on the same volume, so the total must be identical. Free space is not
    // compared, as it can change between two calls.
    EXPECT_EQ(t2, total);

    const char* bad[] = {nullptr, "", "/no/such/folder/anywhere"};
    for (const char* p : bad) {
        // Reset to 0 before each bad path, so that the -1 must come from this call and not from
        // the previous one.
        total = freeGb = 0;
        MP_GetDiskSpaceGB(p, &total, &freeGb);
        EXPECT_EQ(total, -1.0) << (p ? p : "null");
        EXPECT_EQ(freeGb, -1.0) << (p ? p : "null");
    }
}

TEST(MemoryThreads, SharedTablesFromSeveralThreads)
{
    MP_UI_SetLivePreviewMode(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 300; ++i) {
                MP_UI_AllocImageSlot(900, 8 + t, 8, 3, t);   // same slot from every thread
                // The pointer is fetched but not read, since another thread may free or replace
                // the slot at any moment.
                if (void* d = MP_GetImageSlotData(900))
                    (void)d;
                MP_FreeImageSlot(900);
                MP_AllocPipelineBuffers(16 + (i % 5) * 8, 16, i & 1);
                MP_UI_AllocPaintBuffer(8 + t, 8, 32);
                // The scratch buffer belongs to the calling thread, so it can be written without
                // locking while the shared buffers change. It grows from 1024 to 20160 bytes over
                // the loop.
                unsigned short* s = MP_GetBuffer(1024 + static_cast<std::uint64_t>(i) * 64);
                ASSERT_NE(s, nullptr);
                std::memset(s, t, 1024 + static_cast<std::size_t>(i) * 64);
                if (i % 50 == 0)
                    MP_FreePipelineBuffers(1);
            }
            MP_ClearBuffer();
        });
    for (auto& th : threads)
        th.join();
    // the tables are consistent afterwards
    const int w = MP_GetPipelineBufferWidth(), h = MP_GetPipelineBufferHeight();
    // Threads also release the pipeline buffers, so whether any exist at the end depends on which
    // call came last. If they do, the recorded size must match a block that can be filled.
    if (MP_GetPipelineMaskBuffer()) {
        EXPECT_GT(w * h, 0);
        MP_AllocPipelineBuffers(w, h, 1);
        EXPECT_TRUE(AllEqual(MP_GetPipelineMaskBuffer(), static_cast<std::size_t>(w) * h, 0xFFFF));
    }
    const MP_PaintBufferRecord r = MP_GetPaintBuffer();
    // No thread clears the paint buffer, so one from the last allocation must remain. Its width
    // depends on which thread that was, but the height is 8 in all of them.
    ASSERT_NE(r.data, nullptr);
    EXPECT_EQ(r.height, 8);
    // Each allocation of slot 900 is followed by a free in the same thread, so the slot ends up
    // empty whatever the order.
    EXPECT_EQ(MP_GetImageSlotData(900), nullptr);
    MP_FreePipelineBuffers(1);
    MP_UI_ClearPaintBuffer();
}
