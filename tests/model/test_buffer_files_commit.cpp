// A buffer's chunk files are replaced all together or not at all.

#include "model/buffer_files.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// A repeatable pattern modulo 256. Seeds 1 and 99 differ by 98 at every index, so even one byte of
// the newer save among the older ones would show.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(seed + i * 7);
    return v;
}

} // namespace

TEST(BufferFilesCommit, AFailedChunkLeavesTheLastGoodSaveInPlace)
{
    for (int parallel : {1, 0}) {
        SCOPED_TRACE(parallel ? "parallel" : "sequential");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        MP_InitSettings(4, 0, 0);
        MP_UI_SetBufferCompression(0);
        MP_UI_SetMultithreadCompression(parallel);
        const QString base = dir.filePath(QStringLiteral("mask.dat"));
        const size_t size = 4000;
        const std::vector<uint8_t> good = Bytes(size, 1);
        ASSERT_EQ(SaveBufferFiles(good.data(), size, base), 0);

        // The last chunk's temporary name is taken by a folder: that chunk
        // cannot be written.
        const int last = parallel ? 3 : 0;
        // In parallel mode 4000 bytes make four chunks, so mask.dat3.tmp is blocked while chunks 0
        // to 2 can still be written; sequentially it is mask.dat.tmp. The test depends on this
        // suffix: under another temporary name the folder would block nothing and the second save
        // would succeed.
        const QString blocker = BufferChunkPath(base, last) + QStringLiteral(".tmp");
        ASSERT_TRUE(QDir().mkdir(blocker));
        const std::vector<uint8_t> newer = Bytes(size, 99);
        EXPECT_EQ(SaveBufferFiles(newer.data(), size, base), 1);
        ASSERT_TRUE(QDir().rmdir(blocker));

        // Starts as zeros, so the good bytes can only come from the files.
        std::vector<uint8_t> back(size, 0);
        EXPECT_EQ(LoadBufferFiles(back.data(), size, base), 0);
        EXPECT_EQ(back, good);
        // no temporary chunk stays behind
        const QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    }
    // No fixture restores these process-wide switches, and the loop leaves both off.
    MP_UI_SetBufferCompression(1);
    MP_UI_SetMultithreadCompression(1);
}
