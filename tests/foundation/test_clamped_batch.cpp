/*
 * Checks numbers that are kept inside a range, alone and joined into points and rectangles, and a
 * batch that saves and loads raw pixel buffers as files. A batch holds parallel lists that gain
 * one entry per Append and stores plain pointers, so the vectors must outlive it and Load writes
 * straight into them. Save and Load return 0 on success and throw CExceptionIOFailure on failure;
 * the lists are checked before a file is touched. Installed handlers take over the file work until
 * they are reset.
 */
#include "foundation/clamped.h"
#include "foundation/data_buffer_batch.h"
#include "foundation/helper_exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <future>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Helper;

// The default range is 0 to 1. Set returns the value as stored after clamping, and the constructor
// clamps too.
TEST(Clamped, FloatClampsIntoItsRange)
{
    CClampedFloat v;
    EXPECT_EQ(v.Get(), 0.0f);
    EXPECT_EQ(v.GetMin(), 0.0f);
    EXPECT_EQ(v.GetMax(), 1.0f);
    EXPECT_EQ(v.Set(1.5f), 1.0f);
    EXPECT_EQ(v.Set(-0.2f), 0.0f);
    EXPECT_EQ(v.Set(0.3f), 0.3f);
    EXPECT_EQ(CClampedFloat(7.0f).Get(), 1.0f);

    // Reversed bounds.
    v.SetRange(1.0f, 0.0f);
    // With bounds given as 1 and 0 the larger still acts as the upper limit, so 2 becomes 1 and -1
    // becomes 0.
    EXPECT_EQ(v.Set(2.0f), 1.0f);
    EXPECT_EQ(v.Set(-1.0f), 0.0f);
    EXPECT_EQ(v.Set(0.25f), 0.25f);

    // A new range clamps the stored value again.
    v.Set(0.9f);
    // The stored 0.9 lies above the new limit and is pulled down at once, without another Set.
    v.SetRange(0.0f, 0.5f);
    EXPECT_EQ(v.Get(), 0.5f);
}

TEST(Clamped, PointsAndRectangles)
{
    const CClampedPointF p(-3.0f, 0.75f);
    EXPECT_EQ(p.ToPointF(), QPointF(0.0, 0.75));

    CClampedRectF r;
    EXPECT_EQ(r.ToRectF(), QRectF(0, 0, 0, 0));
    // The arguments are left, top, right, bottom, not a width and height.
    r.Set(-1.0f, 0.25f, 2.0f, 0.5f);
    EXPECT_EQ(r.Left(), 0.0f);
    EXPECT_EQ(r.Top(), 0.25f);
    EXPECT_EQ(r.Right(), 1.0f);
    EXPECT_EQ(r.Bottom(), 0.5f);

    CClampedRect ir;
    // A QRect of width 1000 at 0 has its right edge at 999, so 999 is the upper limit and the 5000
    // set below ends there.
    ir.SetRange(QRect(0, 0, 1000, 1000));
    ir.Set(10, 20, 109, 219);
    // Edges are inclusive: 109 - 10 + 1 is 100, and 219 - 20 + 1 is 200.
    EXPECT_EQ(ir.GetRect().width(), 100);
    EXPECT_EQ(ir.GetRect().height(), 200);
    ir.Set(-5, 20, 5000, 219);
    EXPECT_EQ(ir.GetRect(), QRect(QPoint(0, 20), QPoint(999, 219)));
}

namespace {

// mask is 5 x 4 pixels with one 16-bit value each, image is 3 x 2 with three, hence the pixel
// sizes of 2 and 6 bytes passed to Append.
struct BatchFixture : testing::Test
{
    QTemporaryDir dir;
    std::vector<unsigned short> mask = std::vector<unsigned short>(5 * 4);
    std::vector<unsigned short> image = std::vector<unsigned short>(3 * 2 * 3);

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The values all differ, 1000 to 1019 here and 60000 down to 59983 in image, so shifted or
        // swapped data shows up.
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = static_cast<unsigned short>(1000 + i);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned short>(60000 - i);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The pointer stays valid only while the vector keeps its storage, so tests must not resize
    // these vectors after Fill.
    unsigned char* Bytes(std::vector<unsigned short>& v) { return reinterpret_cast<unsigned char*>(v.data()); }

    // The middle entry has no data. It produces no file, but keeps its place in the lists, so the
    // image is at index 2.
    void Fill(SDataBufferBatch& batch)
    {
        batch.Append(Path("mask.dat"), Bytes(mask), 5, 4, 2);
        batch.Append(Path("skipped.dat"), nullptr, 5, 4, 2);
        batch.Append(Path("image.dat"), Bytes(image), 3, 2, 6);
    }
};

} // namespace

TEST_F(BatchFixture, SaveAndLoadRoundTrip)
{
    SDataBufferBatch batch;
    Fill(batch);
    EXPECT_EQ(batch.Save(), 0);
    // Files hold the bare pixels without a header: 40 bytes for the mask and 36 for the image.
    EXPECT_EQ(QFileInfo(Path("mask.dat")).size(), 5 * 4 * 2);
    EXPECT_EQ(QFileInfo(Path("image.dat")).size(), 3 * 2 * 6);
    EXPECT_FALSE(QFile::exists(Path("skipped.dat")));

    const auto maskCopy = mask;
    const auto imageCopy = image;
    // Zeroing in place makes sure that the values compared below come from the files, and keeps
    // the storage the batch points into.
    std::fill(mask.begin(), mask.end(), 0);
    std::fill(image.begin(), image.end(), 0);
    EXPECT_EQ(batch.Load(), 0);
    EXPECT_EQ(mask, maskCopy);
    EXPECT_EQ(image, imageCopy);

    batch.Clear();
    EXPECT_EQ(batch.m_Names.size(), 0);
    EXPECT_EQ(batch.m_PixelSizes.size(), 0);
    // An empty batch is an error, not a save with nothing to do.
    EXPECT_THROW(batch.Save(), CExceptionIOFailure);
}

// The lists have to agree in length and hold valid sizes, and that is checked for the whole batch
// first.
TEST_F(BatchFixture, InconsistentBatchThrowsBeforeAnyFileIsTouched)
{
    SDataBufferBatch batch;
    Fill(batch);
    batch.m_Widths.removeLast();  // three names, two widths
    EXPECT_THROW(batch.Save(), CExceptionIOFailure);
    EXPECT_THROW(batch.Load(), CExceptionIOFailure);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    SDataBufferBatch negative;
    Fill(negative);
    // The bad height sits in the last entry, so checking while writing would already have left
    // mask.dat behind.
    negative.m_Heights[2] = -1;
    EXPECT_THROW(negative.Save(), CExceptionIOFailure);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    SDataBufferBatch empty;
    EXPECT_THROW(empty.Load(), CExceptionIOFailure);
}

TEST_F(BatchFixture, ReadFailuresThrow)
{
    SDataBufferBatch batch;
    Fill(batch);
    // Missing files.
    EXPECT_THROW(batch.Load(), CExceptionIOFailure);

    // A file of the wrong size must not be read into (or past) the buffer.
    ASSERT_EQ(batch.Save(), 0);
    // mask.dat is still good, but image.dat shrinks from 36 bytes to 3: one bad entry fails the
    // whole load.
    QFile shortFile(Path("image.dat"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    shortFile.write("abc");
    shortFile.close();
    EXPECT_THROW(batch.Load(), CExceptionIOFailure);
}

TEST_F(BatchFixture, WriteFailureThrows)
{
    SDataBufferBatch batch;
    // Save does not create missing parent folders, so the file cannot be opened.
    batch.Append(dir.filePath("no_such_folder/mask.dat"), Bytes(mask), 5, 4, 2);
    EXPECT_THROW(batch.Save(), CExceptionIOFailure);
}

namespace {
int s_iHandlerCalls = 0;
// Takes the batch as a count and parallel arrays. Any result other than 0 is reported as an error,
// so returning 1 makes Save and Load throw.
int FailingHandler(int count, QString*, unsigned char**, int*, int*, int*)
{
    s_iHandlerCalls += count;
    return 1;
}
} // namespace

TEST_F(BatchFixture, InstalledHandlerDoesTheWorkAndItsErrorThrows)
{
    SDataBufferBatch batch;
    Fill(batch);
    SetDataBufferBatchHandlers(FailingHandler, FailingHandler);
    EXPECT_THROW(batch.Save(), CExceptionIOFailure);
    EXPECT_THROW(batch.Load(), CExceptionIOFailure);
    // Null handlers bring the built-in file work back, which the final Save relies on, as do later
    // tests.
    SetDataBufferBatchHandlers(nullptr, nullptr);
    // Each call gets all 3 entries, the one without data included, so Save and Load together add
    // up to 6.
    EXPECT_EQ(s_iHandlerCalls, 6);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(batch.Save(), 0);
}

// Sizes whose byte count passes the engine's pixel limit (or overflows 64
// bits) throw before any file is touched.
TEST_F(BatchFixture, HugeSizesThrowBeforeAnyFileIsTouched)
{
    struct Size { int w, h, pixelSize; };
    // 65536 x 65537 alone wraps to 65536 in 32 bits, and the INT_MAX product is near 2 to the
    // power 93. 23171 x 23171 x 2 is 1073790482, just over 2 to the power 30. The last entry needs
    // only 340 bytes, so there the pixel size of 17 itself is refused.
    const Size sizes[] = {{65536, 65537, 6}, {INT_MAX, INT_MAX, INT_MAX}, {23171, 23171, 2}, {5, 4, 17}};
    for (const Size& z : sizes) {
        SDataBufferBatch batch;
        // A valid entry comes first, so a check made entry by entry would leave mask.dat on disk.
        batch.Append(Path("mask.dat"), Bytes(mask), 5, 4, 2);
        batch.Append(Path("huge.dat"), Bytes(image), z.w, z.h, z.pixelSize);
        EXPECT_THROW(batch.Save(), CExceptionIOFailure) << z.w << " x " << z.h << " x " << z.pixelSize;
        EXPECT_THROW(batch.Load(), CExceptionIOFailure) << z.w << " x " << z.h << " x " << z.pixelSize;
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

// A FIFO at the path fails the read at once instead of waiting for a writer.
TEST_F(BatchFixture, FifoAtThePathFailsWithoutWaiting)
{
    const QString fifo = Path("mask.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SDataBufferBatch batch;
    batch.Append(fifo, Bytes(mask), 5, 4, 2);
    // Load runs in its own thread so that the test can notice a hang instead of hanging with it.
    auto load = std::async(std::launch::async, [&] {
        try {
            batch.Load();
        } catch (const CExceptionIOFailure&) {
            return true;
        }
        return false;
    });
    const bool waited = load.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
    // Opening the write end lets a blocked reader go on. Otherwise load.get() below would wait
    // without end.
    if (waited) {
        // release the blocked reader
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
    }
    EXPECT_FALSE(waited);
    // True means that Load threw CExceptionIOFailure; a normal return gives false, and another
    // exception would be rethrown here.
    EXPECT_TRUE(load.get());
}

TEST(DataBufferBatch, KeepsRoomFor256EntriesInline)
{
    SDataBufferBatch batch;
    // If the address of the first element is unchanged after 256 appends, the list never moved to
    // a larger block. Clear has to keep that storage as well.
    const auto* before = batch.m_Widths.constData();
    for (int i = 0; i < 256; ++i)
        batch.Append(QString::number(i), nullptr, 1, 1, 2);
    EXPECT_EQ(batch.m_Widths.constData(), before);
    batch.Clear();
    EXPECT_EQ(batch.m_Widths.constData(), before);
}

namespace {

// Builds a rectangle whose sides sit exactly on the ends of their ranges. The ranges must be set
// first, as SetToFullRange copies the sides from them.
Helper::CClampedRect PixelRect(int left, int top, int right, int bottom)
{
    Helper::CClampedRect r;
    r.SetHorizontalRange(left, right);
    r.SetVerticalRange(top, bottom);
    r.SetToFullRange();
    return r;
}

} // namespace

TEST(ClampedRect, SidesClampIntoTheirRangesInEitherOrder)
{
    struct SCase
    {
        int lo, hi, value, expected;
    };
    // Bounds may come in either order: 80 and 20 clamp 10 to 20 and 90 to 80, just like 20 and 80.
    const SCase cases[] = { { 20, 80, 10, 20 }, { 20, 80, 90, 80 }, { 20, 80, 50, 50 }, { 80, 20, 10, 20 },
                            { 80, 20, 90, 80 }, { 0, 100, -5, 0 },  { 100, 0, -5, 0 },  { 100, 0, 150, 100 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " <- " << c.value);
        Helper::CClampedRect r;
        r.SetHorizontalRange(c.lo, c.hi);
        r.SetVerticalRange(c.lo, c.hi);
        r.Set(c.value, c.value, c.value, c.value);
        EXPECT_EQ(r.Left(), c.expected);
        EXPECT_EQ(r.Top(), c.expected);
        EXPECT_EQ(r.Right(), c.expected);
        EXPECT_EQ(r.Bottom(), c.expected);
    }
    Helper::CClampedPoint p;
    EXPECT_EQ(p.X(), 0);
    p.m_X.SetRange(5, 9);
    // Reset goes to the lower end of the range, 5 here, and not to 0. Y has a range of its own and
    // stays at 0.
    p.Reset();
    EXPECT_EQ(p.X(), 5);
    EXPECT_EQ(p.Y(), 0);
}

// Each side is the pixel corner plus the fraction times the width or height, rounded: 0.5 x 5 is
// 2.5 and becomes 3.
TEST(ClampedRect, FromRelativeRoundsHalvesAwayFromZero)
{
    struct SCase
    {
        float l, t, r, b;
        int pw, ph;
        QRect expected;   // corners (left, top) and (right, bottom)
    };
    const SCase cases[] = {
        { 0.1f, 0.2f, 0.9f, 0.8f, 1000, 500, QRect(QPoint(100, 100), QPoint(900, 400)) },
        { 0.5f, 0.5f, 0.5f, 0.5f, 5, 5, QRect(QPoint(3, 3), QPoint(3, 3)) },
        { 0.25f, 0.0f, 0.75f, 1.0f, 640, 480, QRect(QPoint(160, 0), QPoint(480, 480)) },
        { 0.0f, 0.0f, 1.0f, 1.0f, 640, 480, QRect(QPoint(0, 0), QPoint(640, 480)) },
    };
    for (const SCase& c : cases) {
        Helper::CClampedRectF rel;
        rel.Set(c.l, c.t, c.r, c.b);
        // Width is right minus left without adding one, so fraction 1.0 of a rectangle from 0 to
        // 640 gives 640, not 639.
        const Helper::CClampedRect out = Helper::CClampedRect::FromRelative(PixelRect(0, 0, c.pw, c.ph), rel);
        EXPECT_EQ(out.GetRect(), c.expected) << c.l << " " << c.pw;
    }
    // a pixel rectangle offset by (10, 20): values follow its corner
    Helper::CClampedRectF half;
    half.Set(0.5f, 0.5f, 1.0f, 1.0f);
    const Helper::CClampedRect moved = Helper::CClampedRect::FromRelative(PixelRect(10, 20, 110, 220), half);
    // Left is 10 + 0.5 x 100 = 60 and top is 20 + 0.5 x 200 = 120; the fraction 1.0 lands on the
    // far corner.
    EXPECT_EQ(moved.GetRect(), QRect(QPoint(60, 120), QPoint(110, 220)));
    // right left of left: the width counts as 0, all horizontal values at P.left
    Helper::CClampedRect inverted = PixelRect(0, 0, 100, 100);
    // The sides are clamped on their own and do not push each other, so left may end up beyond
    // right.
    inverted.SetLeft(80);
    inverted.SetRight(30);
    const Helper::CClampedRect flat = Helper::CClampedRect::FromRelative(inverted, half);
    EXPECT_EQ(flat.Left(), 80);
    EXPECT_EQ(flat.Right(), 80);
    // The height is still 100, so the vertical sides are not affected by the inverted width.
    EXPECT_EQ(flat.Bottom(), 100);
}

TEST(ClampedRect, LimitedRangesKeepEverySideInsideTheRectangle)
{
    Helper::CClampedRect r = PixelRect(0, 0, 640, 480);
    EXPECT_EQ(r.GetRect(), QRect(QPoint(0, 0), QPoint(640, 480)));
    r.Set(100, 50, 300, 250);
    // From here the ranges are 100 to 300 across and 50 to 250 down, and later values can only
    // move inside them.
    r.LimitRangesToValues();
    EXPECT_EQ(r.GetRect(), QRect(QPoint(100, 50), QPoint(300, 250)));
    // -10 becomes 100, 0 becomes 50, 1000 becomes 300 and 900 becomes 250.
    r.Set(-10, 0, 1000, 900);
    EXPECT_EQ(r.GetRect(), QRect(QPoint(100, 50), QPoint(300, 250)));
    r.SetLeft(200);
    r.SetBottom(120);
    EXPECT_EQ(r.Left(), 200);
    EXPECT_EQ(r.Bottom(), 120);
    // The full range is now the limited one; the earlier 640 x 480 does not come back.
    r.SetToFullRange();
    EXPECT_EQ(r.GetRect(), QRect(QPoint(100, 50), QPoint(300, 250)));
}
