// A RAW file whose raw directory names a compression that LibRaw decodes
// from tables the file does not hold (65535: Pentax-compressed data with a
// Huffman table from the maker notes) loaded a picture of stack bytes and
// library state nobody set: another in each run, or refused in some only.
// Both decodes of the decoder program ran in one process and read the same
// stale memory. Now the second decode runs in a process of its own, the
// stack below each decode filled with its own byte: each file loads one
// picture in every run (plainly, under heap fills, from fresh processes) or
// is refused in every run, the collected ones among them.

#include "model/image_decode.h"
#include "model/image_decode_isolated.h"
#include "model/image_files.h"
#include "tests/model/support/heap_fill_child.h"
#include "tests/support/picture_digest.h"
#include "tests/support/raw_tiff_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using ImageDecode::EOutcome;

QByteArray StaleFixture(const char* name)
{
    QFile f(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-12-stale/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The decoder program's outcome for a RAW file under the heap fill (-1: its
// own): the picture, or "refused: " and the reason.
std::string StaleDecode(const QByteArray& bytes, int fill)
{
    ImageDecode::SetDecoderHeapFillForTests(fill);
    const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    FIBITMAP* dib = nullptr;
    QString reason;
    const EOutcome outcome = ImageDecode::DecodeIsolated(FIF_RAW, source, RAW_DEFAULT, &dib, &reason);
    ImageDecode::SetDecoderHeapFillForTests(-1);
    std::string got = outcome == EOutcome::Decoded && dib ? TestSupport::PictureDigest(dib) : "refused: " + reason.toStdString();
    if (dib)
        FreeImage_Unload(dib);
    return got;
}

// The file loaded through the program's own load path under its name.
std::string StaleLoad(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return "not written";
    f.close();
    FIBITMAP* dib = LoadImageToFiBitmap(path, nullptr);
    std::string got = dib ? TestSupport::PictureDigest(dib) : "refused: " + LastImageLoadError().toStdString();
    if (dib)
        FreeImage_Unload(dib);
    QFile::remove(path);
    return got;
}

bool StaleRefused(const std::string& outcome)
{
    return outcome.rfind("refused", 0) == 0;
}

// The heap fills of the decoder program's first decode the runs take (-1:
// its own, cleared blocks), each of two plain runs first.
constexpr int c_StaleFills[] = { -1, -1, 0x55, 0xaa, 0x01, 0xfe };

void StaleOnThreads(size_t n, const std::function<void(size_t)>& work)
{
    std::atomic<size_t> next{ 0 };
    std::vector<std::thread> threads;
    for (int k = 0; k < 3; ++k)
        threads.emplace_back([&] {
            for (size_t i = next++; i < n; i = next++)
                work(i);
        });
    for (std::thread& t : threads)
        t.join();
}

struct SStaleFile
{
    std::string name;
    unsigned compression;
    QByteArray bytes;
};

// Every TIFF-based RAW kind (a maker's camera LibRaw knows) and DNG, both
// byte orders, with each raw Compression LibRaw knows and a few it does not,
// on the same uncompressed strip.
std::vector<SStaleFile> StaleCompressionFiles()
{
    const unsigned compressions[] = { 1,     6,     7,     8,     32767, 32769, 32770, 32773, 34316,
                                      34713, 65000, 65535, 2,     5,     99,    262,   34892, 52546 };
    std::vector<SStaleFile> files;
    for (const TestSupport::SRawKind& kind : TestSupport::c_RawKinds)
        for (const bool big : { false, true })
            for (const unsigned compression : compressions) {
                TestSupport::SRawTiff tiff = TestSupport::RawKindTiff(kind, big);
                tiff.rawFields = { { 259, 3, { double(compression) } } };
                files.push_back({ std::string(kind.suffix) + (big ? " MM" : " II") + " compression " +
                                      std::to_string(compression),
                                  compression, TestSupport::RawTiffFile(tiff).bytes });
            }
    return files;
}

} // namespace

TEST(DecoderStaleMemory, TheCollectedFilesOfCompression65535AreRefusedInEveryRunTheirControlsLoadOnePicture)
{
    struct SCase
    {
        const char* file;
        bool refused;
    };
    const SCase cases[] = {
        { "k_s_II_pef_s1__ctrl.pef", false },
        { "k_s_II_pef_s1__raw_259_v65535.pef", true },
        { "k_s_MM_nef_s1__ctrl.nef", false },
        { "k_s_MM_nef_s1__raw_259_v65535.nef", true },
    };
    // in a fresh process of this program: each file's load
    if (TestSupport::RunAsHeapFillChild([&](const QString& item) {
            QTemporaryDir dir;
            const QByteArray bytes = StaleFixture(item.toUtf8().constData());
            return QByteArray::fromStdString(StaleLoad(dir, item, bytes) + "\n" + StaleDecode(bytes, -1));
        }))
        return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList items;
    std::vector<std::vector<std::string>> runs;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = StaleFixture(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        items << QLatin1String(c.file);
        std::vector<std::string> got;
        // the program's load path, and the decoder program under each fill, a few times
        for (int round = 0; round < 3; ++round) {
            got.push_back(StaleLoad(dir, QLatin1String(c.file), bytes));
            for (const int fill : c_StaleFills)
                got.push_back(StaleDecode(bytes, fill));
        }
        runs.push_back(got);
    }
    QString failure;
    const auto fresh = TestSupport::RunUnderTwoHeapFills(items, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        for (const auto& child : fresh[i])
            for (const QByteArray& line : child.split('\n'))
                runs[i].push_back(line.toStdString());
        for (const std::string& got : runs[i]) {
            if (cases[i].refused)
                EXPECT_TRUE(StaleRefused(got) &&
                            got.find("der Decoder hat Teile des Bildes nicht geschrieben") != std::string::npos)
                    << got;
            else
                EXPECT_EQ(got, runs[i][0]);
        }
        if (!cases[i].refused)
            EXPECT_FALSE(StaleRefused(runs[i][0])) << runs[i][0];
    }
}

TEST(DecoderStaleMemory, EveryKindAndCompressionOnAnUncompressedStripGivesOnePictureInEveryRunOrIsRefusedInEach)
{
    const std::vector<SStaleFile> files = StaleCompressionFiles();
    // in a fresh process of this program: the decoder program's outcome
    if (TestSupport::RunAsHeapFillChild([&](const QString& item) {
            return QByteArray::fromStdString(StaleDecode(files[size_t(item.toInt())].bytes, -1));
        }))
        return;
    std::vector<std::vector<std::string>> runs(files.size());
    StaleOnThreads(files.size(), [&](size_t i) {
        for (const int fill : c_StaleFills)
            runs[i].push_back(StaleDecode(files[i].bytes, fill));
    });
    QStringList items;
    for (size_t i = 0; i < files.size(); ++i)
        items << QString::number(i);
    QString failure;
    const auto fresh = TestSupport::RunUnderTwoHeapFills(items, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    std::set<std::string> controls;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        for (const QByteArray& child : fresh[i])
            runs[i].push_back(child.toStdString());
        const bool refused = StaleRefused(runs[i][0]);
        for (const std::string& got : runs[i]) {
            if (refused)
                EXPECT_TRUE(StaleRefused(got)) << got << " (refused in another run: " << runs[i][0] << ")";
            else
                EXPECT_EQ(got, runs[i][0]);
        }
        // (uncompressed: a picture of each kind, not all one)
        if (files[i].compression == 1) {
            EXPECT_FALSE(refused) << runs[i][0];
            controls.insert(runs[i][0]);
        }
    }
    EXPECT_GE(controls.size(), 6u);
}
