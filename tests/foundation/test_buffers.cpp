/*
 * Checks when a growing buffer allocates, keeps or frees its block and when it clears it, then the
 * image buffers that add a size in pixels, and the exception texts. The buffers report allocation,
 * release and first-use clearing on standard output, so tests run calls inside Captured and
 * compare the text. tCreate and Create return true for a new block and false when the old one is
 * kept. HandleClearPolicy carries out a pending clear before it returns the data, while GetRawData
 * goes past that step.
 */
#include "foundation/helper_buffers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Helper;

namespace {

// Must not be nested, as googletest allows one stdout capture at a time. body must not let an
// exception out either, or the capture stays open. An EXPECT that fails inside still counts,
// though its message lands in the returned text.
std::string Captured(const std::function<void()>& body)
{
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

} // namespace

// The logged size is in bytes: 100 elements of 4 bytes give 400, and 101 give 404.
TEST(GrowingBuffer, ReallocationSequenceIsLogged)
{
    CGrowingBuffer<unsigned int> buffer;
    std::string log = Captured([&] {
        EXPECT_TRUE(buffer.tCreate(100, eCP_ON_CREATE));
    });
    EXPECT_EQ(log, "CGrowingBuffer::tCreate() -> Size: 400 - Clear policy: eCP_ON_CREATE\n");
    unsigned int* data = buffer.HandleClearPolicy();
    ASSERT_NE(data, nullptr);
    for (unsigned i = 0; i < 100; ++i)
        ASSERT_EQ(data[i], 0u);
    // A marker that shows below whether the block was kept or cleared.
    data[7] = 0xDEADBEEF;

    // A smaller request keeps block, contents and policy, and logs nothing.
    log = Captured([&] { EXPECT_FALSE(buffer.tCreate(50, eCP_NO_CLEAR)); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(buffer.GetCapacity(), 100u);
    EXPECT_EQ(buffer.GetClearPolicy(), eCP_ON_CREATE);
    EXPECT_EQ(buffer.HandleClearPolicy(), data);
    EXPECT_EQ(data[7], 0xDEADBEEFu);

    // One element over the capacity is enough to reallocate. The old block is freed before the new
    // one is made, so its contents are not carried over and data is invalid from here on.
    log = Captured([&] { EXPECT_TRUE(buffer.tCreate(101, eCP_NO_CLEAR)); });
    EXPECT_EQ(log, "CGrowingBuffer::Destroy() -> Size: 400\n"
                   "CGrowingBuffer::tCreate() -> Size: 404 - Clear policy: eCP_NO_CLEAR\n");
    EXPECT_EQ(buffer.GetCapacity(), 101u);
    // Under eCP_NO_CLEAR the flag stays false, even if the memory happens to be zero.
    EXPECT_FALSE(buffer.IsCleared());

    log = Captured([&] { buffer.Destroy(); });
    EXPECT_EQ(log, "CGrowingBuffer::Destroy() -> Size: 404\n");
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    // Destroy puts the policy back to eCP_ON_CREATE instead of keeping that of the last block.
    EXPECT_EQ(buffer.GetClearPolicy(), eCP_ON_CREATE);
    EXPECT_EQ(buffer.HandleClearPolicy(), nullptr);

    // Destroying an empty buffer is silent.
    EXPECT_EQ(Captured([&] { buffer.Destroy(); }), "");
}

TEST(GrowingBuffer, SixteenBitSizesAndDestructorLog)
{
    // The buffer lives inside the lambda, so its destructor runs, and logs, before the capture
    // ends.
    const std::string log = Captured([] {
        CGrowingBuffer<unsigned short int> buffer;
        buffer.tCreate(100, eCP_NO_CLEAR);
    });
    EXPECT_EQ(log, "CGrowingBuffer::tCreate() -> Size: 200 - Clear policy: eCP_NO_CLEAR\n"
                   "CGrowingBuffer::Destroy() -> Size: 200\n");
}

// The clear is put off until the first HandleClearPolicy call and done once; later calls return
// the same pointer and leave the data alone.
TEST(GrowingBuffer, FirstUseClearsOnce)
{
    CGrowingBuffer<unsigned short int> buffer;
    Captured([&] { buffer.tCreate(64, eCP_ON_FIRST_USE); });
    EXPECT_FALSE(buffer.IsCleared());
    // Dirty the block behind the policy's back: the first access must clear it.
    for (unsigned i = 0; i < 64; ++i)
        buffer.GetRawData()[i] = 0x5A5A;

    unsigned short* data = nullptr;
    std::string log = Captured([&] { data = buffer.HandleClearPolicy(); });
    // The text is compared character by character, so this string and the buffer's message have to
    // change together.
    EXPECT_EQ(log, "CGrowingBuffer::HandleClearPolicy() -> Not cleard yet -> Clearing...\n");
    ASSERT_NE(data, nullptr);
    for (unsigned i = 0; i < 64; ++i)
        ASSERT_EQ(data[i], 0);
    // A second clearing would turn this 9 back into 0.
    data[0] = 9;
    log = Captured([&] { EXPECT_EQ(buffer.HandleClearPolicy(), data); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(data[0], 9);
}

// Small blocks come from calloc, large ones (from 1 MB) are mapped pages: both
// zero without a clearing pass, and a block used once is cleared again when
// a first-use policy asks for it.
TEST(GrowingBuffer, NewBlocksOfAnySizeStartAtZero)
{
    // At 2 bytes each, 16 elements make 32 bytes and 3 << 20 make 6291456, so the two counts lie
    // on either side of the 1 MB limit.
    for (unsigned count : {16u, 3u << 20}) {
        SCOPED_TRACE(count);
        for (EClearPolicy policy : {eCP_ON_CREATE, eCP_ON_FIRST_USE, eCP_NO_CLEAR}) {
            CGrowingBuffer<unsigned short int> buffer;
            Captured([&] { buffer.tCreate(count, policy); });
            unsigned short* data = nullptr;
            Captured([&] { data = buffer.HandleClearPolicy(); });
            ASSERT_NE(data, nullptr);
            // Reading in steps of 4093 takes 769 reads instead of about three million for the
            // large block. For 16 elements only the first is read, so the last is checked on its
            // own.
            for (unsigned i = 0; i < count; i += 4093)
                ASSERT_EQ(data[i], 0) << i;
            ASSERT_EQ(data[count - 1], 0);
            data[count - 1] = 7;
            // Without Destroy the same count would keep the block and the 7 in it. After it, the
            // allocator may hand out the same memory, which has to read as zero even under
            // eCP_NO_CLEAR.
            Captured([&] { buffer.Destroy(); });
            Captured([&] { buffer.tCreate(count, policy); });
            Captured([&] { data = buffer.HandleClearPolicy(); });
            EXPECT_EQ(data[count - 1], 0);
            Captured([&] { buffer.Destroy(); });
        }
    }
}

TEST(GrowingBuffer, EmptyBlockOfCapacityZero)
{
    CGrowingBuffer<unsigned int> buffer;
    EXPECT_EQ(buffer.HandleClearPolicy(), nullptr);
    // Creating with 0 elements returns true on a new buffer although there is no data pointer. The
    // repeat at the end returns false, as if a block of that size were already there.
    std::string log = Captured([&] { EXPECT_TRUE(buffer.tCreate(0, eCP_ON_FIRST_USE)); });
    EXPECT_EQ(log, "CGrowingBuffer::tCreate() -> Size: 0 - Clear policy: eCP_ON_FIRST_USE\n");
    // Never becomes cleared, so every access logs the clearing line.
    for (int i = 0; i < 2; ++i) {
        log = Captured([&] { EXPECT_EQ(buffer.HandleClearPolicy(), nullptr); });
        EXPECT_EQ(log, "CGrowingBuffer::HandleClearPolicy() -> Not cleard yet -> Clearing...\n");
    }
    EXPECT_EQ(Captured([&] { EXPECT_FALSE(buffer.tCreate(0, eCP_NO_CLEAR)); }), "");
}

// Capacity counts elements, three per pixel: 4 x 3 pixels need 36. It can exceed what the current
// size needs, so the size must not be worked out from it.
TEST(ImageBuffer, CreateSizesAndKeepsLargerBlock)
{
    CRGB48Buffer buffer;
    EXPECT_EQ(buffer.GetSize(), QSize(0, 0));
    Captured([&] { EXPECT_TRUE(buffer.Create(QSize(4, 3), eCP_ON_CREATE)); });
    EXPECT_EQ(buffer.GetCapacity(), 36u);
    EXPECT_EQ(buffer.GetSize(), QSize(4, 3));
    buffer.HandleClearPolicy()[0] = 1234;

    // 2 x 2 pixels need 12 of the 36 elements: only the size changes, while the block, its
    // contents and its policy stay.
    const std::string log = Captured([&] { EXPECT_FALSE(buffer.Create(QSize(2, 2), eCP_NO_CLEAR)); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(buffer.GetSize(), QSize(2, 2));
    EXPECT_EQ(buffer.GetCapacity(), 36u);
    EXPECT_EQ(buffer.HandleClearPolicy()[0], 1234);

    // Growing reallocates through the override: the size is reset, then stored.
    Captured([&] { EXPECT_TRUE(buffer.Create(QSize(5, 5), eCP_ON_CREATE)); });
    // 5 x 5 x 3 is 75, more than the 36 held, so this time a new block is made.
    EXPECT_EQ(buffer.GetCapacity(), 75u);
    EXPECT_EQ(buffer.GetSize(), QSize(5, 5));

    Captured([&] { buffer.Destroy(); });
    EXPECT_EQ(buffer.GetSize(), QSize(0, 0));
    EXPECT_EQ(buffer.GetCapacity(), 0u);
}

// The size is checked before anything is altered, so the caller keeps a usable buffer after the
// exception.
TEST(ImageBuffer, CreateWithEmptySideThrowsAndChangesNothing)
{
    CMono16Buffer buffer;
    Captured([&] { buffer.Create(QSize(4, 3), eCP_ON_CREATE); });
    unsigned short* data = buffer.HandleClearPolicy();
    data[5] = 77;
    // For (-1, -1) the product is 1, which looks valid; the sides have to be tested one by one.
    for (const QSize& bad : {QSize(0, 10), QSize(10, 0), QSize(-1, -1)}) {
        const std::string log = Captured([&] {
            EXPECT_THROW(buffer.Create(bad, eCP_NO_CLEAR), CExceptionInvalidParameter);
        });
        // An empty log shows that the old block was not freed and made anew.
        EXPECT_EQ(log, "");
        EXPECT_EQ(buffer.GetSize(), QSize(4, 3));
        EXPECT_EQ(buffer.GetCapacity(), 12u);
        EXPECT_EQ(buffer.GetClearPolicy(), eCP_ON_CREATE);
        EXPECT_EQ(buffer.HandleClearPolicy(), data);
        EXPECT_EQ(data[5], 77);
    }
}

// The product is 4800000000, above the 32-bit maximum of 4294967295. Cut to 32 bits it would be
// 505032704, a block far too small for the image, so the product has to be checked before it is
// narrowed.
TEST(ImageBuffer, OversizedElementCountThrowsWithoutTouchingTheBuffer)
{
    CRGB48Buffer buffer;
    Captured([&] { buffer.Create(QSize(2, 2), eCP_ON_CREATE); });
    // 40000 x 40000 x 3 elements do not fit the 32-bit capacity.
    EXPECT_THROW(buffer.Create(QSize(40000, 40000), eCP_NO_CLEAR), std::bad_alloc);
    EXPECT_EQ(buffer.GetSize(), QSize(2, 2));
    EXPECT_EQ(buffer.GetCapacity(), 12u);
}

TEST(ImageBuffer, CheckerboardFillsGreyCells)
{
    CRGB48Buffer buffer;
    // Without a block there is nothing to fill: the result is false, but the call is logged all
    // the same.
    std::string log = Captured([&] { EXPECT_FALSE(buffer.SetCheckerboard()); });
    EXPECT_EQ(log, "CRGB48Buffer::SetCheckerboard()\n");

    Captured([&] { buffer.Create(QSize(40, 20), eCP_NO_CLEAR); });
    Captured([&] { EXPECT_TRUE(buffer.SetCheckerboard()); });
    const unsigned short* px = buffer.HandleClearPolicy();
    // Rows follow each other without padding, 40 pixels of three values each, so at(16, 0, 0) is
    // element 48 and at(0, 16, 0) is element 1920.
    auto at = [&](int x, int y, int c) { return px[(y * 40 + x) * 3 + c]; };
    // Multiplying by 257 repeats an 8-bit grey in both bytes: 0x58 becomes 0x5858, and 0xFF would
    // become 0xFFFF.
    const unsigned short dark = 0x58 * 257, light = 0xA8 * 257;
    for (int c = 0; c < 3; ++c) {
        // Cells are 16 pixels wide and high, and dark where x / 16 + y / 16 is even: (16, 0) gives
        // 1 and is light, (16, 16) gives 2 and (39, 0) gives 2, both dark.
        EXPECT_EQ(at(0, 0, c), dark);
        EXPECT_EQ(at(15, 15, c), dark);
        EXPECT_EQ(at(16, 0, c), light);
        EXPECT_EQ(at(0, 16, c), light);
        EXPECT_EQ(at(16, 16, c), dark);
        EXPECT_EQ(at(39, 0, c), dark);
    }
}

TEST(Exceptions, TextsAndCommonBase)
{
    // exception_ptr lets one table hold different exception types, and rethrowing brings back the
    // real type.
    const std::pair<std::exception_ptr, const char*> cases[] = {
        {std::make_exception_ptr(CExceptionInvalidParameter()), "Invalid parameter detected"},
        {std::make_exception_ptr(CExceptionIOFailure()), "Failure during IO process detected"},
        {std::make_exception_ptr(CExceptionInvalidImageMetric()), "Invalid image metric detected"},
    };
    for (const auto& [ptr, text] : cases) {
        try {
            // Catching by std::exception proves the common base; a type without it would pass the
            // handler and fail the test.
            std::rethrow_exception(ptr);
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
}
