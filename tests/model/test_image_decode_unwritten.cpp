// The decoder program decodes a picture twice, its heap filled differently
// each time: a picture that changes with the fill holds parts the decoder
// never wrote and is refused, its rows named; one that does not loads. A
// decoder program that dies is a refusal with its reason, never another
// reader's picture, and every refusal says why.

#include "model/image_decode.h"
#include "model/image_decode_isolated.h"
#include "model/image_files.h"
#include "tests/support/dng_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using ImageDecode::EOutcome;

QString UnwrittenFixture(const char* folder, const QString& name)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/") + QLatin1String(folder) + QLatin1Char('/') + name;
}

QByteArray UnwrittenRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The decoder's own heap setting, no fault, again at the end of a scope.
struct SUnwrittenDefaultsAfter
{
    ~SUnwrittenDefaultsAfter()
    {
        ImageDecode::SetDecoderHeapFillForTests(-1);
        ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
    }
};

// The child's decode of a RAW file under the fill (-1: its own).
EOutcome UnwrittenDecode(const QByteArray& bytes, int fill, FIBITMAP** dib, QString* reason)
{
    ImageDecode::SetDecoderHeapFillForTests(fill);
    const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    const EOutcome outcome = ImageDecode::DecodeIsolated(FIF_RAW, source, RAW_DEFAULT, dib, reason);
    ImageDecode::SetDecoderHeapFillForTests(-1);
    return outcome;
}

// The rows, counted from 1 at the top, in which two decodes of the file
// made once each (no second decode in the child), the heap cleared and
// filled with 0xfe, differ; {0, 0} when they do not.
std::pair<unsigned, unsigned> UnwrittenRowsBetweenSingleDecodes(const QByteArray& bytes)
{
    ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::SingleDecode);
    FIBITMAP* a = nullptr;
    FIBITMAP* b = nullptr;
    QString reason;
    UnwrittenDecode(bytes, -1, &a, &reason);
    UnwrittenDecode(bytes, 0xfe, &b, &reason);
    ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
    std::pair<unsigned, unsigned> rows{ 0, 0 };
    if (a && b && FreeImage_GetHeight(a) == FreeImage_GetHeight(b) && FreeImage_GetLine(a) == FreeImage_GetLine(b)) {
        const unsigned height = FreeImage_GetHeight(a);
        const size_t bytesPerRow = size_t(FreeImage_GetWidth(a)) * FreeImage_GetBPP(a) / 8;
        for (unsigned top = 0; top < height; ++top) {
            const int y = int(height - 1 - top);
            if (std::memcmp(FreeImage_GetScanLine(a, y), FreeImage_GetScanLine(b, y), bytesPerRow) == 0)
                continue;
            if (rows.first == 0)
                rows.first = top + 1;
            rows.second = top + 1;
        }
    }
    if (a)
        FreeImage_Unload(a);
    if (b)
        FreeImage_Unload(b);
    return rows;
}

// Reproducers whose picture LibRaw leaves partly unwritten (a CFA pattern
// without blue; a lossless JPEG image without DNGVersion, which it takes for
// another camera's layout) and their references, the same samples that
// decode whole.
struct SUnwrittenCase
{
    const char* file;
    const char* reference;
};
const SUnwrittenCase c_UnwrittenCases[] = {
    { "cfa_pattern_red_twice.dng", "cfa_pattern_reference.dng" },
    { "ljpeg_cfa_not_dng.dng", "ljpeg_cfa_not_dng_reference.dng" },
};

// The test fills and the decoder's own.
constexpr int c_UnwrittenFills[] = { -1, 0x55, 0xaa };

} // namespace

TEST(DecoderUnwritten, APictureThatChangesWithTheHeapFillIsRefusedNamingItsRowsUnderEveryFill)
{
    const SUnwrittenDefaultsAfter defaultsAfter;
    for (const SUnwrittenCase& c : c_UnwrittenCases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = UnwrittenRead(UnwrittenFixture("hostile-7", QLatin1String(c.file)));
        ASSERT_FALSE(bytes.isEmpty());
        const auto [first, last] = UnwrittenRowsBetweenSingleDecodes(bytes);
        ASSERT_NE(first, 0u) << "the picture does not change with the heap";
        const QString expected =
            first == last ? QStringLiteral("der Decoder hat Teile des Bildes nicht geschrieben (Zeile %1)").arg(first)
                          : QStringLiteral("der Decoder hat Teile des Bildes nicht geschrieben (Zeilen %1 bis %2)")
                                .arg(first)
                                .arg(last);
        for (const int fill : c_UnwrittenFills) {
            SCOPED_TRACE(fill);
            FIBITMAP* dib = nullptr;
            QString reason;
            EXPECT_EQ(UnwrittenDecode(bytes, fill, &dib, &reason), EOutcome::Damaged);
            EXPECT_EQ(dib, nullptr);
            EXPECT_EQ(reason.toStdString(), expected.toStdString());
            if (dib)
                FreeImage_Unload(dib);
        }
    }
}

TEST(DecoderUnwritten, PicturesTheDecoderWritesWholeLoadUnderEveryFill)
{
    // the references, and DNGs written here: uncompressed and lossless JPEG
    // in strips
    std::vector<std::pair<std::string, QByteArray>> files;
    for (const SUnwrittenCase& c : c_UnwrittenCases)
        files.emplace_back(c.reference, UnwrittenRead(UnwrittenFixture("hostile-7", QLatin1String(c.reference))));
    const auto mosaic = [](int x, int y) { return uint16_t((x * 37 + y * 91 + (x * y) % 200) % 4000); };
    files.emplace_back("uncompressed", TestSupport::CfaDngFile(48, 32, 11, mosaic));
    TestSupport::SDngRaw raw = TestSupport::DngRawLayout(48, 32, 7, false, 48, 16);
    for (int y0 = 0; y0 < 32; y0 += 16)
        raw.units.push_back(TestSupport::CfaLosslessJpegUnit(0, y0, 48, 16, mosaic));
    files.emplace_back("lossless JPEG strips", TestSupport::DngFile(raw));
    const SUnwrittenDefaultsAfter defaultsAfter;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(UnwrittenRowsBetweenSingleDecodes(bytes).first, 0u);
        for (const int fill : c_UnwrittenFills) {
            SCOPED_TRACE(fill);
            FIBITMAP* dib = nullptr;
            QString reason;
            EXPECT_EQ(UnwrittenDecode(bytes, fill, &dib, &reason), EOutcome::Decoded) << reason.toStdString();
            EXPECT_NE(dib, nullptr);
            if (dib)
                FreeImage_Unload(dib);
        }
    }
}

TEST(DecoderUnwritten, ADecoderThatDiesIsARefusalWithItsReasonNeverAnotherReadersPicture)
{
    // A DNG whose first directory is a 20 x 14 RGB preview, which this
    // program's TIFF reader loads itself: with the RAW decoder dead on the
    // file, that would be the photograph.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.dng"));
    ASSERT_TRUE(QFile::copy(UnwrittenFixture("hostile-7", QStringLiteral("preview_reference.dng")), path));
    FIBITMAP* developed = LoadImageToFiBitmap(path, nullptr);
    ASSERT_NE(developed, nullptr) << LastImageLoadError().toStdString();
    EXPECT_EQ(FreeImage_GetImageType(developed), FIT_RGB16);
    EXPECT_GT(FreeImage_GetWidth(developed), 20u);
    FreeImage_Unload(developed);

    const SUnwrittenDefaultsAfter defaultsAfter;
    ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::Crash);
    FIBITMAP* loaded = LoadImageToFiBitmap(path, nullptr);
    const QString error = LastImageLoadError();
    ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
    EXPECT_EQ(loaded, nullptr);
    if (loaded)
        FreeImage_Unload(loaded);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("der Decoder ist abgestürzt (Signal %1)").arg(SIGSEGV)))
        << error.toStdString();
}

namespace {

// Whether a refusal's reason holds words of a library's English messages
// (FreeImage's, LibRaw's, libtiff's, libjpeg's) rather than the program's
// German: the words those messages are made of that no German reason uses
// ("tag" is none of them: the German names a TIFF entry's "Tag").
bool UnwrittenReasonLooksEnglish(const QString& reason)
{
    static const char* const c_English[] = {
        "the",       "error",  "invalid", "unsupported", "supported", "failed", "cannot",  "unknown",   "not",
        "parsing",   "unexpected", "bad", "premature",   "corrupt",   "corrupted", "data", "file",      "image",
        "end",       "of",     "is",      "too",         "wrong",     "read",   "reading", "header",    "magic",
        "number",    "allocation", "memory", "string",   "color",     "colour", "only",    "improperly", "formed",
        "found",     "missing", "marker", "bogus",       "table",     "sequence", "directory", "strip",
        "tile",      "scanline", "width", "height",      "pixels", "bits",    "sample",    "compression",
        "unable",    "could",  "does",    "with",        "for",       "to",     "and",       "or",
    };
    const QStringList words = reason.toLower().split(QRegularExpression(QStringLiteral("[^a-zäöüß]+")),
                                                     Qt::SkipEmptyParts);
    for (const QString& word : words)
        for (const char* english : c_English)
            if (word == QLatin1String(english))
                return true;
    return false;
}

} // namespace

TEST(DecoderUnwritten, EnglishWordsOfTheLibrariesAreTold)
{
    // the test's own measure: the libraries' words caught, the program's not
    for (const char* english : { "Parsing error", "Invalid magic number", "Improperly formed info string",
                                 "Not a JPEG file: starts with 0x00 0x00", "TIFFReadDirectory: Bogus StripByteCounts",
                                 "Unsupported file format or not RAW file", "Error reading pixel strings" })
        EXPECT_TRUE(UnwrittenReasonLooksEnglish(QString::fromUtf8(english))) << english;
    for (const char* german : { "die Datei endet vor dem Ende der Bilddaten", "PCX: der Decoder lehnt die Kopfdaten ab",
                                "XPM: Zeile 1 enthält ein Nullbyte",
                                "SGI-Bilder mit 16 Bit je Kanal werden nicht unterstützt",
                                "der Decoder hat Teile des Bildes nicht geschrieben (Zeilen 6 bis 27)" })
        EXPECT_FALSE(UnwrittenReasonLooksEnglish(QString::fromUtf8(german))) << german;
}

TEST(DecoderUnwritten, EveryRefusalOfTheHostileFilesSaysWhyInTheProgramsWords)
{
    int refused = 0;
    for (const char* folder : { "hostile", "hostile-7", "hostile-8" }) {
        const QDir dir(UnwrittenFixture(folder, QString()));
        for (const QString& name : dir.entryList(QDir::Files)) {
            const int format = name.endsWith(QLatin1String(".dng"))
                                   ? FIF_RAW
                                   : FreeImage_GetFIFFromFilename(QFile::encodeName(name).constData());
            if (format < 0 || name.endsWith(QLatin1String(".md")))
                continue;
            SCOPED_TRACE(name.toStdString());
            const QByteArray bytes = UnwrittenRead(dir.filePath(name));
            const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()),
                                               bytes.size() };
            // the decoder alone, and the program's checked load (its text
            // without the file's name)
            FIBITMAP* dib = nullptr;
            QString reason;
            const EOutcome outcome = ImageDecode::Decode(format, source, 0, &dib, &reason);
            if (dib)
                FreeImage_Unload(dib);
            QString error;
            FIBITMAP* loaded = LoadImageFileChecked(format, dir.filePath(name), 0, &error);
            if (loaded)
                FreeImage_Unload(loaded);
            error.remove(QDir::toNativeSeparators(dir.filePath(name)));
            if (outcome != EOutcome::Decoded) {
                ++refused;
                EXPECT_FALSE(reason.trimmed().isEmpty());
                EXPECT_FALSE(UnwrittenReasonLooksEnglish(reason)) << reason.toStdString();
            }
            if (!loaded) {
                EXPECT_FALSE(UnwrittenReasonLooksEnglish(error)) << error.toStdString();
                EXPECT_FALSE(error.contains(QStringLiteral("kann nicht gelesen werden"))) << error.toStdString();
            }
        }
    }
    EXPECT_GT(refused, 20);
}
