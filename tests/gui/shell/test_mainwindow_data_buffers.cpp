// The main window's parallel data-buffer transfer: one save or load job per
// buffer on the worker pool, part files with headers, failures reported.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/data_buffer_batch.h"
#include "foundation/helper_exceptions.h"
#include "model/buffer_files.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Saves and loads raw pixel buffers through the main window and checks the return code, the part
// files on disk and the line printed to stdout. The fixture's Run turns a list of buffers into the
// parallel arrays the window expects, captures stdout during the call and keeps it for the test to
// search. Buffers carry a known pattern followed by guard bytes, so a load can be checked both for
// its content and for staying within its bounds. Compression and multithreading are switches set
// outside the window, so tests set them before a call and the fixture puts them back afterwards.
constexpr int kGuard = 64;

// Buffers with guard bytes behind them; the guard must survive every load.
struct SBuffer
{
    int w, h, bpp;
    std::vector<unsigned char> bytes;
    // The whole vector starts as 0xA5 and the loop then overwrites the pixel part, leaving the
    // last 64 bytes as guard. A 37 x 21 buffer with 2 bytes per pixel has 1554 pixel bytes in a
    // vector of 1618. The seed gives buffers different contents, so swapped buffers would show up.
    SBuffer(int width, int height, int pixelSize, unsigned seed)
        : w(width), h(height), bpp(pixelSize), bytes(size_t(width) * height * pixelSize + kGuard, 0xA5)
    {
        for (size_t i = 0; i < size(); ++i)
            bytes[i] = static_cast<unsigned char>((i * 31 + seed) >> (i % 3));
    }
    // Pixel bytes only; code that uses bytes.size() instead would count the guard as data.
    size_t size() const { return bytes.size() - kGuard; }
    bool GuardIntact() const
    {
        for (size_t i = size(); i < bytes.size(); ++i)
            if (bytes[i] != 0xA5)
                return false;
        return true;
    }
    std::vector<unsigned char> Data() const { return {bytes.begin(), bytes.begin() + long(size())}; }
    // Clears the pixels but not the guard, so a following comparison passes only if the load
    // really wrote the data back.
    void Wipe() { std::fill(bytes.begin(), bytes.begin() + long(size()), 0); }
};

class DataBufferTransfer : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        // The thread count of 4 decides how many parts a multithreaded save makes; the tests that
        // look for the suffixes 2, 3 and 4 depend on it.
        MP_InitSettings(4, 1920, 1080);
        MP_UI_SetBufferCompression(1);
        MP_UI_SetMultithreadCompression(1);
    }
    void TearDown() override
    {
        // Tests leave the switches in whatever state their last loop pass set, so both go back to
        // 1 here.
        MP_UI_SetBufferCompression(1);
        MP_UI_SetMultithreadCompression(1);
    }

    QString Path(const QString& name) const { return m_Dir.filePath(name); }

    // Runs save or load over the buffers (a null pointer where null is set).
    int Run(bool save, std::vector<SBuffer*> buffers, const QStringList& names)
    {
        const int n = int(buffers.size());
        std::vector<QString> paths(names.begin(), names.end());
        // The pointers start as null and the dimensions as 1, so a null entry in buffers reaches
        // the window as a null pointer with harmless sizes while its name keeps its place in the
        // list.
        std::vector<unsigned char*> data(n);
        std::vector<int> widths(n, 1), heights(n, 1), sizes(n, 1);
        for (int i = 0; i < n; ++i) {
            if (!buffers[i])
                continue;
            data[i] = buffers[i]->bytes.data();
            widths[i] = buffers[i]->w;
            heights[i] = buffers[i]->h;
            sizes[i] = buffers[i]->bpp;
        }
        // The capture has to start before the call and end right after it, because the tests read
        // the window's result line from m_strLog.
        testing::internal::CaptureStdout();
        HDRMainWindow& window = w();
        const int result =
            save ? window.MT_SaveDataBuffer(n, paths.data(), data.data(), widths.data(), heights.data(), sizes.data())
                 : window.MT_LoadDataBuffer(n, paths.data(), data.data(), widths.data(), heights.data(), sizes.data());
        m_strLog = testing::internal::GetCapturedStdout();
        return result;
    }

    QTemporaryDir m_Dir;
    std::string m_strLog;
};

} // namespace

TEST_F(DataBufferTransfer, BuffersRoundTripInEveryModeAndNullEntriesAreSkipped)
{
    for (int compression : {1, 0}) {
        for (int threads : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "compression " << compression << " multithreaded " << threads);
            MP_UI_SetBufferCompression(compression);
            MP_UI_SetMultithreadCompression(threads);
            // Gives each mode its own file names, such as Mask_10 for compressed and
            // single-threaded, so parts left by an earlier mode cannot satisfy or spoil the
            // existence checks.
            const QString tag = QStringLiteral("_%1%2").arg(compression).arg(threads);
            SBuffer mask(37, 21, 2, 3), image(40, 30, 6, 11);
            const QStringList names = {Path("Mask" + tag), Path("Skipped" + tag), Path("Image" + tag)};
            ASSERT_EQ(Run(true, {&mask, nullptr, &image}, names), 0);
            EXPECT_NE(m_strLog.find("MT_SaveDataBuffer - Error:0 - Time: "), std::string::npos) << m_strLog;
            EXPECT_TRUE(QFile::exists(names[0]));
            EXPECT_FALSE(QFile::exists(names[1]));
            // parts of the image: k = min(4 threads, 8) with multithreading, else one
            EXPECT_EQ(QFile::exists(names[2] + "3"), threads == 1);
            EXPECT_FALSE(QFile::exists(names[2] + "4"));

            // Copies are taken before the wipe, since the load writes into the same buffers that
            // were saved.
            const auto wantMask = mask.Data(), wantImage = image.Data();
            mask.Wipe();
            image.Wipe();
            // loaded with the other settings: the parts say how they were written
            MP_UI_SetBufferCompression(1 - compression);
            MP_UI_SetMultithreadCompression(1 - threads);
            EXPECT_EQ(Run(false, {&mask, nullptr, &image}, names), 0);
            EXPECT_NE(m_strLog.find("MT_LoadDataBuffer - Error:0 - Time: "), std::string::npos) << m_strLog;
            EXPECT_EQ(mask.Data(), wantMask);
            EXPECT_EQ(image.Data(), wantImage);
        }
    }
}

TEST_F(DataBufferTransfer, WithoutMultithreadingTheJobsWriteTheSameFiles)
{
    MP_UI_SetMultithreadCompression(0);
    SBuffer a(50, 40, 6, 1), b(33, 17, 2, 2), c(64, 8, 4, 3);
    ASSERT_EQ(Run(true, {&a, &b, &c}, {Path("a"), Path("b"), Path("c")}), 0);
    // each buffer alone, one after another
    int i = 0;
    for (SBuffer* buffer : {&a, &b, &c}) {
        const QString single = Path(QStringLiteral("single_%1").arg(i));
        // Saving directly under the same switches gives the reference file. The size passed is the
        // pixel size without the guard, 12000 bytes for the first buffer.
        ASSERT_EQ(SaveBufferFiles(buffer->bytes.data(), buffer->size(), single), 0);
        // The batch names are the letters a, b and c, so index 1 opens "b" and compares it with
        // "single_1".
        QFile batchFile(Path(QString(QChar('a' + i)))), singleFile(single);
        ASSERT_TRUE(batchFile.open(QIODevice::ReadOnly));
        ASSERT_TRUE(singleFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(batchFile.readAll(), singleFile.readAll()) << i;
        ++i;
    }
}

TEST_F(DataBufferTransfer, OneFailingSaveJobAmongSeveralGivesOne)
{
    // The parent folders are never created, so opening this file for writing fails.
    const QString blocked = Path("missing/folder/first");
    for (int threads : {1, 0}) {
        MP_UI_SetMultithreadCompression(threads);
        SBuffer a(20, 20, 6, 1), b(20, 20, 6, 2), c(20, 20, 6, 3);
        // The blocked job comes first, which shows that its failure neither stops the later jobs
        // nor gets lost behind their success.
        EXPECT_EQ(Run(true, {&a, &b, &c}, {blocked, Path("second"), Path("third")}), 1);
        EXPECT_NE(m_strLog.find("MT_SaveDataBuffer - Error:1 - Time: "), std::string::npos) << m_strLog;
        // the jobs that could write have written
        EXPECT_TRUE(QFile::exists(Path("second")));
        EXPECT_TRUE(QFile::exists(Path("third")));
    }
}

TEST_F(DataBufferTransfer, DamagedOrForeignPartsFailTheLoadWithoutWritingPastTheBuffer)
{
    // The cases damage the parts with suffix 2 and 3, which exist only when the save is split
    // among threads.
    MP_UI_SetMultithreadCompression(1);
    const QString base = Path("layer");
    struct SCase
    {
        const char* name;
        std::function<void()> damage;
    };
    // The lambda returns nothing because ASSERT_TRUE leaves the enclosing function with a plain
    // return.
    const auto truncate = [](const QString& path, qint64 keep) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(keep));
    };
    const SCase cases[] = {
        {"truncated part", [&] { truncate(base + "2", QFile(base + "2").size() / 2); }},
        {"missing part", [&] { QFile::remove(base + "3"); }},
        {"foreign file", [&] {
             QFile f(base);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // 100000 bytes is far more than the 18000 of the image, so a load that trusted the
             // file's length would run into the guard.
             f.write(QByteArray(100000, 'x'));
         }},
        {"raw file of an old save", [&] {
             QFile f(base);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // 60 * 50 * 6 is exactly the image's 18000 bytes, so the length alone cannot give
             // this file away; it must be refused for lacking a valid header.
             f.write(QByteArray(60 * 50 * 6, '\x10'));
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SBuffer image(60, 50, 6, 7), other(10, 10, 2, 9);
        // Saving again in each pass rewrites the parts, so the damage of one case does not carry
        // over into the next.
        ASSERT_EQ(Run(true, {&image, &other}, {base, Path("other")}), 0);
        c.damage();
        // Only the first entry is damaged, yet the batch as a whole reports 1.
        EXPECT_EQ(Run(false, {&image, &other}, {base, Path("other")}), 1);
        EXPECT_NE(m_strLog.find("MT_LoadDataBuffer - Error:1 - Time: "), std::string::npos) << m_strLog;
        EXPECT_TRUE(image.GuardIntact());
        EXPECT_TRUE(other.GuardIntact());
        // a larger buffer than the one saved is refused too
        SBuffer larger(61, 50, 6, 7);
        // The file "other" holds 10 * 10 * 2 = 200 bytes while this buffer expects 18300.
        EXPECT_EQ(Run(false, {&larger}, {Path("other")}), 1);
        EXPECT_TRUE(larger.GuardIntact());
    }
}

TEST_F(DataBufferTransfer, TheBatchThrowsWhenALoadFails)
{
    SBuffer mask(30, 20, 2, 5);
    SDataBufferBatch batch;
    batch.Append(Path("batch_mask"), mask.bytes.data(), mask.w, mask.h, mask.bpp);
    testing::internal::CaptureStdout();
    EXPECT_EQ(batch.Save(), 0);
    EXPECT_EQ(batch.Load(), 0);
    // The first part carries the bare name, so removing it is enough to make the next load fail.
    // Unlike the window's calls, which return 1, the batch reports this by an exception.
    QFile::remove(Path("batch_mask"));
    EXPECT_THROW(batch.Load(), Helper::CExceptionIOFailure);
    testing::internal::GetCapturedStdout();
}
