// Chunk files keep their bytes: a compressed payload is exactly what
// qCompress gives at the engine's level (files of earlier saves open, saves
// compare equal), whether or not chunks are flushed to the disk one by one;
// level 0 stores the raw bytes, and older level-0 files (qCompress at level
// 0) still load.

#include "model/buffer_files.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A smooth ramp with some noise: neither trivial nor incompressible.
std::vector<uint8_t> Picture(size_t n)
{
    std::vector<uint8_t> v(n);
    uint32_t seed = 5;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        v[i] = uint8_t((i / 61) + (seed >> 29));
    }
    return v;
}

TEST(BufferFileBytes, CompressedChunksHoldTheBytesOfQCompress)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MP_InitSettings(4, 0, 0);
    MP_UI_SetBufferCompression(1);
    MP_UI_SetMultithreadCompression(1);
    const size_t size = 100003;   // four chunks of unequal tails
    const std::vector<uint8_t> data = Picture(size);
    const QVector<uint64_t> plan = PlanBufferChunks(size, 4, true);
    for (int level : {0, 1, 3, 5}) {
        for (bool sync : {true, false}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (sync ? ", flushed" : ", not flushed"));
            MP_UI_SetCompressionLevel(level);
            SetBufferFileSync(sync);
            const QString base = dir.filePath(QStringLiteral("map%1%2.dat").arg(level).arg(sync));
            ASSERT_EQ(SaveBufferFiles(data.data(), size, base), 0);
            uint64_t offset = 0;
            for (int i = 0; i < plan.size(); ++i) {
                const QByteArray file = ReadAll(BufferChunkPath(base, i));
                const auto* chunk = reinterpret_cast<const char*>(data.data() + offset);
                const QByteArray expected = level == 0 ? QByteArray(chunk, qsizetype(plan[i]))
                                                       : qCompress(data.data() + offset, qsizetype(plan[i]), level);
                ASSERT_GT(file.size(), kBufferFileHeaderSize);
                EXPECT_EQ(file.at(6), level == 0 ? 0 : 1) << "chunk " << i;   // the compressed flag
                EXPECT_TRUE(file.mid(kBufferFileHeaderSize) == expected) << "chunk " << i;
                offset += plan[i];
            }
            std::vector<uint8_t> back(size, 0);
            EXPECT_EQ(LoadBufferFiles(back.data(), size, base), 0);
            EXPECT_EQ(back, data);
        }
    }
    SetBufferFileSync(true);
    MP_UI_SetCompressionLevel(1);
}

TEST(BufferFileBytes, OlderLevelZeroFilesStillLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MP_InitSettings(4, 0, 0);
    const size_t size = 70001;
    const std::vector<uint8_t> data = Picture(size);
    const QVector<uint64_t> plan = PlanBufferChunks(size, 3, true);
    // Chunks as earlier saves wrote them at level 0: zlib streams of stored blocks.
    MP_UI_SetCompressionLevel(0);
    const QString base = dir.filePath(QStringLiteral("old.dat"));
    SBufferFileHeader header;
    header.totalSize = size;
    header.chunkCount = uint32_t(plan.size());
    header.compressed = true;
    uint64_t offset = 0;
    for (int i = 0; i < plan.size(); ++i) {
        header.chunkIndex = uint32_t(i);
        ASSERT_EQ(WriteBufferFile(data.data(), offset, plan[i], BufferChunkPath(base, i), header), 0);
        const QByteArray file = ReadAll(BufferChunkPath(base, i));
        EXPECT_TRUE(file.mid(kBufferFileHeaderSize) == qCompress(data.data() + offset, qsizetype(plan[i]), 0));
        offset += plan[i];
    }
    std::vector<uint8_t> back(size, 0);
    QString error;
    EXPECT_EQ(LoadBufferFiles(back.data(), size, base, nullptr, &error), 0) << error.toStdString();
    EXPECT_EQ(back, data);
    MP_UI_SetCompressionLevel(1);
}

TEST(BufferFileBytes, AnEmptyCompressedChunkIsQCompressOfNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SBufferFileHeader header;
    header.compressed = true;
    const uint8_t none = 0;
    const QString path = dir.filePath(QStringLiteral("empty.dat"));
    ASSERT_EQ(WriteBufferFile(&none, 0, 0, path, header), 0);
    EXPECT_TRUE(ReadAll(path).mid(kBufferFileHeaderSize) == qCompress(QByteArray()));
}

TEST(BufferFileBytes, AChunkThatCannotBeWrittenLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<uint8_t> data = Picture(1000);
    SBufferFileHeader header;
    // a name inside a folder that does not exist, and a folder in the way
    EXPECT_EQ(WriteBufferFile(data.data(), 0, 1000, dir.filePath(QStringLiteral("no/x.dat")), header), 1);
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("busy.dat"))));
    EXPECT_EQ(WriteBufferFile(data.data(), 0, 1000, dir.filePath(QStringLiteral("busy.dat")), header), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("busy.dat"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
}

} // namespace
