/*
 * Saves byte buffers as chunk files in a temporary folder, loads them back and checks the bytes
 * and the return codes, 0 for success and 1 for refusal. Thread count, compression and level are
 * settings shared by the whole process, so they are set before the save that depends on them.
 * Loads run through a fixture helper that watches the memory behind the destination. Chunk
 * planning and naming are checked without touching the disk.
 */
#include "model/buffer_files.h"

#include "engine/runtime/mp_settings.h"

#include "../support/test_images.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <vector>

namespace {

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed)
{
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        // A linear congruential step modulo 2^32; the top byte is taken because the low bits of
        // such a generator repeat after short periods. The same seed gives the same bytes, so a
        // failure can be repeated.
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return v;
}

// Bytes of a smooth picture: compresses well, as real images do.
std::vector<uint8_t> SmoothBytes(size_t n)
{
    std::vector<uint8_t> v(n);
    // Each value is held for 97 bytes: indices 0 to 96 give 0, 97 gives 1, and after 256 * 97 =
    // 24832 bytes the pattern starts again.
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t((i / 97) & 0xFF);
    return v;
}

class BufferFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        MP_UI_SetBufferCompression(1);
        MP_UI_SetMultithreadCompression(1);
        MP_UI_SetCompressionLevel(3);
        ASSERT_TRUE(m_dir.isValid());
    }
    // The settings outlive a test, so the two switches that tests here turn off are turned on
    // again. Thread count and level stay as last set; SetUp sets them anew.
    void TearDown() override
    {
        MP_UI_SetBufferCompression(1);
        MP_UI_SetMultithreadCompression(1);
    }

    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    // Loads size bytes into a buffer with guard bytes behind it; the guard
    // must survive whatever the files hold.
    int Load(const QString& base, size_t size, std::vector<uint8_t>* out, QString* error = nullptr,
             int* encoding = nullptr)
    {
        // The loader is told only size, so it cannot know of the 64 extra bytes; they also keep
        // the pointer non-null when size is 0.
        std::vector<uint8_t> buffer(size + 64, 0xA5);
        const int result = LoadBufferFiles(buffer.data(), size, base, encoding, error);
        for (size_t i = size; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xA5) << "written past the buffer at " << i;
        buffer.resize(size);
        *out = buffer;
        return result;
    }

    QTemporaryDir m_dir;
};

TEST(BufferChunks, SizesFollowTheThreadCountAndTheChunkLimit)
{
    // Chunk sizes are rounded up and the last chunk takes the rest: 10 bytes on 3 threads give 4,
    // 4 and 2. With 16 threads the 10 bytes make five chunks of 2, not ten of 1.
    EXPECT_EQ(PlanBufferChunks(10, 16, true), (QVector<uint64_t>{2, 2, 2, 2, 2}));
    EXPECT_EQ(PlanBufferChunks(10, 3, true), (QVector<uint64_t>{4, 4, 2}));
    EXPECT_EQ(PlanBufferChunks(16, 8, true), (QVector<uint64_t>(8, 2)));
    EXPECT_EQ(PlanBufferChunks(3, 8, true), (QVector<uint64_t>{1, 1, 1}));
    EXPECT_EQ(PlanBufferChunks(100000000, 1, false), (QVector<uint64_t>{100000000}));
    EXPECT_TRUE(PlanBufferChunks(0, 8, true).isEmpty());
    // a 4 GB buffer: never a chunk above the limit, 64-bit totals
    const uint64_t big = 4ull << 30;
    // Two threads alone would mean two chunks of 2 GiB, yet three are expected in both modes, so
    // here the chunk limit decides. The total is 2^32, which a 32-bit sum would wrap to 0.
    for (bool parallel : {false, true}) {
        const QVector<uint64_t> chunks = PlanBufferChunks(big, 2, parallel);
        uint64_t sum = 0;
        for (uint64_t c : chunks) {
            EXPECT_LE(c, kMaxBufferChunk);
            sum += c;
        }
        EXPECT_EQ(sum, big);
        EXPECT_EQ(chunks.size(), 3);
    }
    EXPECT_EQ(BufferChunkPath(QStringLiteral("CMap0003.dat"), 0), QStringLiteral("CMap0003.dat"));
    EXPECT_EQ(BufferChunkPath(QStringLiteral("CMap0003.dat"), 12), QStringLiteral("CMap0003.dat12"));
}

TEST_F(BufferFiles, ParallelSaveWritesOneFilePerChunk)
{
    MP_InitSettings(16, 0, 0);
    MP_UI_SetMultithreadCompression(1);
    const std::vector<uint8_t> data = RandomBytes(10, 1);
    ASSERT_EQ(SaveBufferFiles(data.data(), 10, PathOf("buf.dat")), 0);
    EXPECT_EQ(Files(), (QStringList{"buf.dat", "buf.dat1", "buf.dat2", "buf.dat3", "buf.dat4"}));
    std::vector<uint8_t> back;
    ASSERT_EQ(Load(PathOf("buf.dat"), 10, &back), 0);
    EXPECT_EQ(back, data);
}

TEST_F(BufferFiles, RoundTripInEveryMode)
{
    struct SCase
    {
        bool parallel, compressed;
        size_t size;
    };
    // 100003 and 777777 are no multiples of 8, so the last parallel chunk is shorter: 100003 gives
    // seven chunks of 12501 and one of 12496.
    const SCase cases[] = {{false, false, 1}, {false, true, 100000}, {true, false, 100003}, {true, true, 777777}};
    int n = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(n);
        MP_UI_SetMultithreadCompression(c.parallel);
        MP_UI_SetBufferCompression(c.compressed);
        const QString base = m_dir.filePath(QStringLiteral("r%1.dat").arg(n++));
        const std::vector<uint8_t> data = RandomBytes(c.size, uint32_t(c.size));
        ASSERT_EQ(SaveBufferFiles(data.data(), c.size, base, 8), 0);
        // what is read follows the files, not today's options
        MP_UI_SetBufferCompression(!c.compressed);
        MP_UI_SetMultithreadCompression(!c.parallel);
        std::vector<uint8_t> back;
        // Starting at -1 shows that the 8 comes from the files. The random bytes come back
        // unchanged, so loading reports the encoding but does not undo it.
        int encoding = -1;
        ASSERT_EQ(Load(base, c.size, &back, nullptr, &encoding), 0);
        EXPECT_EQ(back, data);
        EXPECT_EQ(encoding, 8);
    }
}

TEST_F(BufferFiles, CompressedFilesAreSmallerAndEmptyBuffersFollowTheMode)
{
    const std::vector<uint8_t> data = SmoothBytes(200000);
    // With one chunk the file's size is that of the whole save; in parallel mode small.dat would
    // hold only the first part.
    MP_UI_SetMultithreadCompression(0);
    ASSERT_EQ(SaveBufferFiles(data.data(), data.size(), PathOf("small.dat")), 0);
    EXPECT_LT(QFileInfo(PathOf("small.dat")).size(), 20000);

    // Zero bytes are an error in sequential mode but a success that writes nothing in parallel
    // mode. Loading size 0 then succeeds without any file.
    EXPECT_EQ(SaveBufferFiles(data.data(), 0, PathOf("none.dat")), 1);
    MP_UI_SetMultithreadCompression(1);
    EXPECT_EQ(SaveBufferFiles(data.data(), 0, PathOf("none.dat")), 0);
    EXPECT_FALSE(QFile::exists(PathOf("none.dat")));
    std::vector<uint8_t> back;
    EXPECT_EQ(Load(PathOf("none.dat"), 0, &back), 0);
}

TEST_F(BufferFiles, UnwritableFolderIsReported)
{
    const std::vector<uint8_t> data = RandomBytes(1000, 2);
    for (int parallel : {0, 1}) {
        MP_UI_SetMultithreadCompression(parallel);
        EXPECT_EQ(SaveBufferFiles(data.data(), data.size(), PathOf("missing/folder/buf.dat")), 1);
    }
    EXPECT_EQ(WriteBufferFile(data.data(), 0, 10, PathOf("missing/x.dat"), SBufferFileHeader()), 1);
    EXPECT_EQ(WriteBufferFile(nullptr, 0, 10, PathOf("x.dat"), SBufferFileHeader()), 1);
    EXPECT_FALSE(QFile::exists(PathOf("x.dat")));
}

TEST_F(BufferFiles, DamagedMissingAndForeignFilesAreRefused)
{
    const size_t size = 50000;
    const std::vector<uint8_t> data = SmoothBytes(size);
    MP_InitSettings(4, 0, 0);
    MP_UI_SetMultithreadCompression(1);
    const QString base = PathOf("img.dat");

    // 50000 bytes on 4 threads make chunks 0 to 3 of 12500 bytes each, so the file ending in 3 is
    // the last.
    auto save = [&] {
        ASSERT_EQ(SaveBufferFiles(data.data(), size, base), 0);
        ASSERT_TRUE(QFile::exists(base + "3"));
    };
    auto truncate = [](const QString& path, qint64 keep) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(keep));
    };
    auto overwrite = [](const QString& path, qint64 at, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };

    struct SCase
    {
        const char* name;
        std::function<void()> damage;
        size_t loadSize;
        bool standIn = false;   // no regular file: the header check refuses it too
    };
    const SCase cases[] = {
        {"chunk missing", [&] { QFile::remove(base + "2"); }, size},
        {"last chunk truncated", [&] { truncate(base + "3", QFileInfo(base + "3").size() - 5); }, size},
        {"header only", [&] { truncate(base, kBufferFileHeaderSize); }, size},
        {"shorter than a header", [&] { truncate(base + "1", 10); }, size},
        {"zlib stream damaged", [&] { overwrite(base + "1", kBufferFileHeaderSize + 12, QByteArray(8, '\x55')); }, size},
        {"not a side file", [&] { overwrite(base, 0, QByteArray("hello world, no header here")); }, size},
        {"buffer of another size", [] {}, size * 2},
        {"smaller destination", [] {}, size - 1},
        {"chunks swapped", [&] {
             // Both files stay intact and stand for 12500 bytes each; only their place in the
             // sequence is wrong. The detour over a third name is needed because QFile::rename
             // does not overwrite an existing file.
             QFile::rename(base + "1", base + "x");
             QFile::rename(base + "2", base + "1");
             QFile::rename(base + "x", base + "2");
         }, size},
        // none of these may block the reader
        {"chunk is a pipe", [&] {
             // Opening a pipe for reading normally waits for a writer, and none ever comes here.
             QFile::remove(base + "2");
             ASSERT_EQ(::mkfifo(QFile::encodeName(base + "2").constData(), 0600), 0);
         }, size, true},
        {"chunk is a folder", [&] { QFile::remove(base + "2"); ASSERT_TRUE(QDir().mkdir(base + "2")); }, size, true},
        {"chunk links to /dev/zero", [&] {
             // Reading this device never reaches an end, so a reader that waits for the end of the
             // file would not return.
             QFile::remove(base + "2");
             ASSERT_TRUE(QFile::link("/dev/zero", base + "2"));
         }, size, true},
        {"chunk is a link loop", [&] {
             QFile::remove(base + "2");
             // The two links point at each other, so the path never resolves to a file; the first
             // one dangles until the second exists.
             ASSERT_TRUE(QFile::link(base + "loop", base + "2"));
             ASSERT_TRUE(QFile::link(base + "2", base + "loop"));
         }, size, true},
        {"first file is a pipe", [&] {
             QFile::remove(base);
             ASSERT_EQ(::mkfifo(QFile::encodeName(base).constData(), 0600), 0);
         }, size, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        save();
        c.damage();
        QElapsedTimer clock;
        clock.start();
        std::vector<uint8_t> back;
        QString error;
        EXPECT_EQ(Load(base, c.loadSize, &back, &error), 1);
        EXPECT_FALSE(error.isEmpty());
        if (c.standIn) {
            QString checkError;
            EXPECT_EQ(CheckBufferFiles(c.loadSize, base, &checkError), 1);
            EXPECT_FALSE(checkError.isEmpty());
        }
        EXPECT_LT(clock.elapsed(), 5000);
        // Frees the names for the next save(). rmdir takes away only an empty folder and fails
        // harmlessly on anything else. isFile() follows links, so pipes, the device link and the
        // loop count as no file and are removed, while regular chunks stay to be replaced.
        for (const QString& stand : {base, base + "2", base + "loop"}) {
            QDir().rmdir(stand);
            if (!QFileInfo(stand).isFile())
                QFile::remove(stand);
        }
    }
    // undamaged files still load
    save();
    std::vector<uint8_t> back;
    EXPECT_EQ(Load(base, size, &back), 0);
    EXPECT_EQ(back, data);
}

TEST_F(BufferFiles, StaleChunksOfAnEarlierSaveAreIgnored)
{
    const QString base = PathOf("w.dat");
    const std::vector<uint8_t> first = RandomBytes(80, 3);
    ASSERT_EQ(SaveBufferFiles(first.data(), first.size(), base), 0);
    ASSERT_TRUE(QFile::exists(base + "7"));
    // The first save made eight chunks of 10 bytes, w.dat to w.dat7; this one makes a single
    // chunk, w.dat. The loader must not add any leftover w.dat1 to w.dat7, whose bytes come from
    // another seed.
    MP_UI_SetMultithreadCompression(0);
    const std::vector<uint8_t> second = RandomBytes(80, 4);
    ASSERT_EQ(SaveBufferFiles(second.data(), second.size(), base), 0);
    std::vector<uint8_t> back;
    ASSERT_EQ(Load(base, 80, &back), 0);
    EXPECT_EQ(back, second);
}

} // namespace
