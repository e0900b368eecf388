#pragma once
// Decoding under two heap fills: the current case runs again in two fresh
// processes of the test program, each decoding the same files after the heap
// was filled with one byte (0x55 in the first, 0xaa in the second): glibc's
// fill of new and freed blocks (MALLOC_PERTURB_; AddressSanitizer's
// malloc_fill_byte and free_fill_byte in a sanitizer build), and freed blocks of every small
// size written with the byte before each file (glibc's fill does not reach
// the blocks its thread cache hands out again). A pixel a decoder leaves
// unwritten then differs between the two.
//
//   TEST(Suite, Case)
//   {
//       if (TestSupport::DecodeAsHeapFillChild(decode))
//           return;                                  // this process is a child
//       ... write the files ...
//       const auto results = TestSupport::DecodeUnderTwoHeapFills(paths, &failure);
//   }

#include <FreeImage.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace TestSupport {

// What one decode gave.
struct SFillDecoded
{
    bool loaded = false;
    QString error;
    quint32 width = 0, height = 0, bpp = 0;
    qint32 type = 0;
    QByteArray pixels; // the scan lines without their padding, bottom-up
    QByteArray palette; // the colours used, then the transparency table

    bool operator==(const SFillDecoded& other) const
    {
        return loaded == other.loaded && error == other.error && width == other.width && height == other.height &&
               bpp == other.bpp && type == other.type && pixels == other.pixels && palette == other.palette;
    }
    // The bytes of row y counted from the top.
    QByteArray Row(quint32 y) const
    {
        const qsizetype line = height ? pixels.size() / qsizetype(height) : 0;
        return pixels.mid(qsizetype(height - 1 - y) * line, line);
    }
};

using THeapFillDecoder = std::function<FIBITMAP*(const QString& path, QString* error)>;

namespace HeapFillDetail {

inline const char* ListVariable()
{
    return "TARVO_HEAP_FILL_LIST";
}
inline const char* OutVariable()
{
    return "TARVO_HEAP_FILL_OUT";
}

// Freed blocks of every size the thread cache and the small bins keep, and
// a few larger ones, hold the byte.
inline void FillFreedBlocks(unsigned char fill)
{
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t size = 8; size <= 1032; size += 8)
        for (int i = 0; i < 8; ++i)
            blocks.emplace_back(std::malloc(size), size);
    for (size_t size = 1536; size <= (size_t(1) << 20); size = size * 3 / 2)
        for (int i = 0; i < 2; ++i)
            blocks.emplace_back(std::malloc(size), size);
    for (const auto& [block, size] : blocks) {
        if (block)
            std::memset(block, fill, size);
        asm volatile("" : : "r"(block) : "memory"); // the fill is not dropped as dead
    }
    for (const auto& [block, size] : blocks)
        std::free(block);
}

inline void WriteResult(QDataStream& out, const SFillDecoded& r)
{
    out << r.loaded << r.error << r.width << r.height << r.bpp << r.type << r.pixels << r.palette;
}

inline void ReadResult(QDataStream& in, SFillDecoded* r)
{
    in >> r->loaded >> r->error >> r->width >> r->height >> r->bpp >> r->type >> r->pixels >> r->palette;
}

} // namespace HeapFillDetail

// In a child started by DecodeUnderTwoHeapFills: decodes every file named to
// it with decode and writes what it got; true then (the case is done in this
// process). False in an ordinary run.
inline bool DecodeAsHeapFillChild(const THeapFillDecoder& decode)
{
    const QString listPath = qEnvironmentVariable(HeapFillDetail::ListVariable());
    const QString outPath = qEnvironmentVariable(HeapFillDetail::OutVariable());
    if (listPath.isEmpty() || outPath.isEmpty())
        return false;
    const unsigned char fill = static_cast<unsigned char>(qEnvironmentVariableIntValue("MALLOC_PERTURB_"));
    QFile list(listPath);
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList paths = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QFile file(outPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QDataStream out(&file);
    for (const QString& path : paths) {
        HeapFillDetail::FillFreedBlocks(fill);
        SFillDecoded r;
        FIBITMAP* bitmap = decode(path, &r.error);
        if (bitmap) {
            r.loaded = true;
            r.width = FreeImage_GetWidth(bitmap);
            r.height = FreeImage_GetHeight(bitmap);
            r.bpp = FreeImage_GetBPP(bitmap);
            r.type = qint32(FreeImage_GetImageType(bitmap));
            const unsigned line = FreeImage_GetLine(bitmap);
            for (unsigned y = 0; y < r.height; ++y)
                r.pixels.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(bitmap, int(y))), qsizetype(line));
            if (const RGBQUAD* palette = FreeImage_GetPalette(bitmap))
                r.palette.append(reinterpret_cast<const char*>(palette),
                                 qsizetype(FreeImage_GetColorsUsed(bitmap) * sizeof(RGBQUAD)));
            r.palette.append(reinterpret_cast<const char*>(FreeImage_GetTransparencyTable(bitmap)),
                             qsizetype(FreeImage_GetTransparencyCount(bitmap)));
            FreeImage_Unload(bitmap);
        }
        HeapFillDetail::WriteResult(out, r);
    }
    EXPECT_EQ(out.status(), QDataStream::Ok);
    return true;
}

// The current case run in two children, fill 0x55 and 0xaa: what each gave
// for every file (in order; empty with *failure set when a child failed).
inline std::vector<std::array<SFillDecoded, 2>> DecodeUnderTwoHeapFills(const QStringList& paths, QString* failure)
{
    std::vector<std::array<SFillDecoded, 2>> results(size_t(paths.size()));
    QTemporaryDir dir;
    QFile list(dir.filePath(QStringLiteral("list")));
    if (!dir.isValid() || !list.open(QIODevice::WriteOnly) || list.write(paths.join(QLatin1Char('\n')).toUtf8()) < 0) {
        *failure = QStringLiteral("no list file");
        return {};
    }
    list.close();
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(self->test_suite_name()) + QLatin1Char('.') +
                           QString::fromUtf8(self->name());
    const int fills[2] = { 0x55, 0xaa };
    for (int k = 0; k < 2; ++k) {
        const QString outPath = dir.filePath(QStringLiteral("out%1").arg(k));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.insert(QLatin1String(HeapFillDetail::ListVariable()), list.fileName());
        env.insert(QLatin1String(HeapFillDetail::OutVariable()), outPath);
        env.insert(QStringLiteral("MALLOC_PERTURB_"), QString::number(fills[k]));
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                       QStringLiteral("malloc_fill_byte=%1:max_malloc_fill_size=1073741824:free_fill_byte=%1:"
                                      "max_free_fill_size=1073741824")
                           .arg(fills[k]));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + filter });
        const bool finished = child.waitForFinished(300000);
        const QString text = QString::fromLocal8Bit(child.readAll());
        if (!finished || child.exitCode() != 0 || !text.contains(QStringLiteral("[  PASSED  ] 1 test."))) {
            *failure = QStringLiteral("the child with fill %1 failed: ").arg(fills[k]) + text.right(3000);
            return {};
        }
        QFile file(outPath);
        if (!file.open(QIODevice::ReadOnly)) {
            *failure = QStringLiteral("the child with fill %1 wrote nothing").arg(fills[k]);
            return {};
        }
        QDataStream in(&file);
        for (auto& pair : results)
            HeapFillDetail::ReadResult(in, &pair[size_t(k)]);
        if (in.status() != QDataStream::Ok) {
            *failure = QStringLiteral("the child with fill %1 wrote too little").arg(fills[k]);
            return {};
        }
    }
    return results;
}

} // namespace TestSupport
