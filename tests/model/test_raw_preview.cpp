// A RAW file's preview as FreeImage's RAW reader takes it from LibRaw
// (app/decoder/raw_preview.cpp): a bitmap of width x height pixels of three
// bytes, whatever LibRaw holds of it. A preview whose strips hold fewer
// bytes than its pixels (1, 2 or 40 bytes short, in one strip or several,
// of one sample or two, of 4 bits, or read from a strip LibRaw skips) is
// left out in every kind and byte order: asked for the preview, the decoder
// program develops the photo at 8 bits (as FreeImage does for a file
// without one), and the photo loads equal to its control. A whole preview
// loads as the pixels its strips hold.

#include "app/decoder/raw_preview.h"
#include "model/image_decode.h"
#include "model/image_files.h"
#include "tests/support/picture_digest.h"
#include "tests/support/raw_preview_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ERawKind;
using TestSupport::SRawPreview;

const char* PreviewKindName(ERawKind kind)
{
    return kind == ERawKind::Nef ? "NEF" : kind == ERawKind::Pef ? "PEF" : "DNG";
}

// The ways a preview's strips can hold what LibRaw reads of it: whole, or
// short of its pixels' three bytes each (short), each in a file of its own.
struct SPreviewCase
{
    const char* name;
    SRawPreview preview;
    bool isShort;
    bool inDng = true; // taken by LibRaw for its thumbnail in a DNG too
    bool stripPastEnd = false; // (the file: PreviewStripPastEnd)
};

std::vector<SPreviewCase> PreviewCases()
{
    auto counts = [](std::vector<int64_t> c, int rows = 0) {
        SRawPreview p;
        p.counts = std::move(c);
        p.rowsPerStrip = rows;
        return p;
    };
    SRawPreview grey, two, fourBits, wholeFirst, oneRow;
    oneRow.rowsPerStrip = 1;
    grey.samples = 1;
    two.samples = 2;
    fourBits.bits = 4;
    wholeFirst = counts({ 840, 10 }, 7);
    return {
        { "whole, one strip", {}, false },
        { "1 byte short", counts({ 839 }), true },
        { "2 bytes short", counts({ 838 }), true },
        { "40 bytes short", counts({ 800 }), true },
        { "whole, two strips", counts({ 420, 420 }, 7), false },
        { "two strips, 1 byte short", counts({ 420, 419 }, 7), true },
        { "two strips, 2 bytes short", counts({ 420, 418 }, 7), true },
        { "three strips, 40 bytes short", counts({ 300, 300, 200 }, 5), true },
        { "the first strip's count the whole preview", wholeFirst, false },
        { "whole, strips of one row (60 bytes each)", oneRow, false },
        { "one sample (grey)", grey, true },
        { "two samples", two, true, false },
        { "4 bits a sample", fourBits, true },
        { "a strip past the file's end", {}, true, true, true },
    };
}

// The preview of two strips whose second one's offset lies past the file's
// end (LibRaw skips it and leaves the end of its block unwritten).
QByteArray PreviewStripPastEnd(ERawKind kind, bool bigEndian)
{
    SRawPreview p;
    p.rowsPerStrip = 7;
    const QByteArray whole = TestSupport::RawPreviewFile(kind, bigEndian, p);
    p.fields.push_back({ 273, 4, { 4616, uint32_t(whole.size() - 100) } });
    return TestSupport::RawPreviewFile(kind, bigEndian, p);
}

QByteArray PreviewCaseFile(ERawKind kind, bool bigEndian, const SPreviewCase& c)
{
    return c.stripPastEnd ? PreviewStripPastEnd(kind, bigEndian)
                          : TestSupport::RawPreviewFile(kind, bigEndian, c.preview);
}

// The file through the decoder program with the flags: its picture, or the refusal.
std::string PreviewDecoded(const QByteArray& bytes, int flags, FIBITMAP** kept = nullptr)
{
    const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    FIBITMAP* dib = nullptr;
    QString reason;
    bool failed = false;
    if (ImageDecode::DecodeIsolated(FIF_RAW, source, flags, &dib, &reason, &failed) != ImageDecode::EOutcome::Decoded)
        return "refused: " + reason.toStdString() + (failed ? " (the decoder failed)" : "");
    const std::string picture = TestSupport::PictureDigest(dib);
    if (kept)
        *kept = dib;
    else
        FreeImage_Unload(dib);
    return picture;
}

// The control of the kind through the decoder program: its photo, and the
// photo developed at 8 bits.
void PreviewControl(ERawKind kind, bool bigEndian, std::string* photo, std::string* display)
{
    const QByteArray control = TestSupport::RawPreviewFile(kind, bigEndian);
    *photo = PreviewDecoded(control, RAW_DEFAULT);
    *display = PreviewDecoded(control, RAW_DISPLAY);
    ASSERT_EQ(photo->rfind("9 ", 0), 0u) << *photo;
    ASSERT_EQ(display->rfind("1 ", 0), 0u) << *display;
}

// Whether a 24-bit picture holds the preview's pixels (RGB, rows from the top) as its strips give them.
void PreviewExpectPixels(FIBITMAP* dib, const SRawPreview& p)
{
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(FreeImage_GetBPP(dib), 24u);
    ASSERT_EQ(FreeImage_GetWidth(dib), unsigned(p.width));
    ASSERT_EQ(FreeImage_GetHeight(dib), unsigned(p.height));
    const QByteArray pixels = TestSupport::RawPreviewPixels(p);
    for (int y = 0; y < p.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(dib, p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            const char* rgb = pixels.constData() + 3 * (y * p.width + x);
            ASSERT_EQ(line[3 * x + FI_RGBA_RED], uint8_t(rgb[0])) << x << ", " << y;
            ASSERT_EQ(line[3 * x + FI_RGBA_GREEN], uint8_t(rgb[1])) << x << ", " << y;
            ASSERT_EQ(line[3 * x + FI_RGBA_BLUE], uint8_t(rgb[2])) << x << ", " << y;
        }
    }
}

// A collected file of the folder under tests/model/fixtures loaded through
// the program's own load (flags < 0) or its checked RAW load with the flags,
// written under its name in dir: its picture, or the refusal.
std::string PreviewLoaded(const QTemporaryDir& dir, const char* folder, const char* name, int flags)
{
    QFile from(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/") + QLatin1String(folder) + QLatin1Char('/') +
               QLatin1String(name));
    if (!from.open(QIODevice::ReadOnly))
        return "no fixture";
    const QByteArray bytes = from.readAll();
    if (bytes.isEmpty())
        return "no fixture";
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return "not written";
    f.close();
    QString error;
    FIBITMAP* dib = flags < 0 ? LoadImageToFiBitmap(path, nullptr) : LoadImageFileChecked(FIF_RAW, path, flags, &error);
    if (!dib)
        return "refused: " + (flags < 0 ? LastImageLoadError() : error).toStdString();
    const std::string picture = TestSupport::PictureDigest(dib);
    FreeImage_Unload(dib);
    return picture;
}

} // namespace

TEST(RawPreview, APreviewIsShortWhereLibRawHoldsFewerBytesThanItsPixelsInEveryKindAndByteOrder)
{
    for (const ERawKind kind : { ERawKind::Nef, ERawKind::Pef, ERawKind::Dng })
        for (const bool big : { false, true }) {
            SCOPED_TRACE(std::string(PreviewKindName(kind)) + (big ? ", big-endian" : ", little-endian"));
            for (const SPreviewCase& c : PreviewCases()) {
                SCOPED_TRACE(c.name);
                const QByteArray file = PreviewCaseFile(kind, big, c);
                const auto* data = reinterpret_cast<const unsigned char*>(file.constData());
                // LibRaw takes each for its bitmap thumbnail of the preview's size (a DNG's
                // of two samples for none)
                const bool taken = kind != ERawKind::Dng || c.inDng;
                const RawPreview::SThumbnail thumbnail = RawPreview::OfLibRaw(data, file.size());
                EXPECT_EQ(int(thumbnail.kind), int(taken ? RawPreview::EKind::Bitmap : RawPreview::EKind::None));
                EXPECT_EQ(thumbnail.width, taken ? 20u : 0u);
                EXPECT_EQ(thumbnail.height, taken ? 14u : 0u);
                EXPECT_EQ(RawPreview::Short(data, file.size()), taken && c.isShort);
            }
        }
}

TEST(RawPreview, AShortPreviewIsLeftOutAndThePhotoLoadsEqualToItsControl)
{
    for (const ERawKind kind : { ERawKind::Nef, ERawKind::Pef, ERawKind::Dng })
        for (const bool big : { false, true }) {
            SCOPED_TRACE(std::string(PreviewKindName(kind)) + (big ? ", big-endian" : ", little-endian"));
            std::string photo, display;
            ASSERT_NO_FATAL_FAILURE(PreviewControl(kind, big, &photo, &display));
            for (const SPreviewCase& c : PreviewCases()) {
                SCOPED_TRACE(c.name);
                const QByteArray file = PreviewCaseFile(kind, big, c);
                EXPECT_EQ(PreviewDecoded(file, RAW_DEFAULT), photo);
                FIBITMAP* dib = nullptr;
                const std::string preview = PreviewDecoded(file, RAW_PREVIEW, &dib);
                if (c.isShort)
                    EXPECT_EQ(preview, display);
                else // the preview's pixels as its strips hold them
                    PreviewExpectPixels(dib, SRawPreview{});
                if (dib)
                    FreeImage_Unload(dib);
            }
        }
}

TEST(RawPreview, TheCollectedShortPreviewsAreLeftOutThroughTheProgramsLoadAndTheirPhotosLoadAsTheControls)
{
    // A big-endian DNG and a little-endian NEF with a 20 x 14 preview whose
    // StripByteCounts is 838, two bytes short of its pixels, beside their
    // controls.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto load = [&](const char* name, int flags) {
        return PreviewLoaded(dir, "hostile-11-preview", name, flags);
    };
    for (const auto& [shortened, control] :
         { std::pair<const char*, const char*>{ "a_MM_dng_strip__pv279_838.dng", "a_MM_dng_strip__ctrl.dng" },
           { "x_II_nef__pv279_838.nef", "x_II_nef__ctrl.nef" } }) {
        SCOPED_TRACE(shortened);
        const std::string photo = load(control, -1);
        ASSERT_EQ(photo.rfind("9 ", 0), 0u) << photo;
        EXPECT_EQ(load(shortened, -1), photo);
        // the control's preview: 20 x 14; the short one left out: the photo at 8 bits
        EXPECT_EQ(load(control, RAW_PREVIEW).rfind("1 20x14x24 ", 0), 0u) << load(control, RAW_PREVIEW);
        const std::string display = load(shortened, RAW_DISPLAY);
        ASSERT_EQ(display.rfind("1 ", 0), 0u) << display;
        EXPECT_EQ(load(shortened, RAW_PREVIEW), display);
    }
}

TEST(RawPreview, APreviewOfAnyDepthAndSamplesNeverRefusesThePhotoAndIsLeftOutWhereLibRawCannotTakeItWhole)
{
    // Previews whole in their strips (each row padded to a byte, as TIFF
    // lays them): LibRaw takes 8 bits in three samples as they are, 16 bits
    // as 16-bit values (its reader of more than 8 bits, which reads past the
    // strips of 10, 12 and 14 bits, beyond the file's end where they end
    // it); four samples it never takes; one of 1 bit in 20 x 14 pixels (42
    // bytes) it threw on, and then developed nothing. Each of the others is
    // left out.
    struct SDepth
    {
        int bits, samples, width, height;
        bool taken;
    };
    std::vector<SDepth> depths;
    for (const int bits : { 1, 2, 4, 8, 10, 12, 14, 16 })
        for (int samples = 1; samples <= 4; ++samples)
            for (const auto& [width, height] : { std::pair<int, int>{ 20, 14 }, { 41, 28 } })
                depths.push_back({ bits, samples, width, height, samples == 3 && (bits == 8 || bits == 16) });
    for (const ERawKind kind : { ERawKind::Nef, ERawKind::Dng })
        for (const bool big : { false, true }) {
            SCOPED_TRACE(std::string(PreviewKindName(kind)) + (big ? ", big-endian" : ", little-endian"));
            std::string photo, display;
            ASSERT_NO_FATAL_FAILURE(PreviewControl(kind, big, &photo, &display));
            for (const SDepth& depth : depths) {
                SCOPED_TRACE(std::to_string(depth.bits) + " bits, " + std::to_string(depth.samples) + " samples, " +
                             std::to_string(depth.width) + " x " + std::to_string(depth.height));
                SRawPreview p;
                p.bits = depth.bits;
                p.samples = depth.samples;
                // (the preview the last data before the directories: LibRaw's
                // reads past the strips of the larger one reach the file's end)
                p.width = depth.width;
                p.height = depth.height;
                const QByteArray file = TestSupport::RawPreviewFile(kind, big, p);
                EXPECT_EQ(PreviewDecoded(file, RAW_DEFAULT), photo);
                FIBITMAP* dib = nullptr;
                const std::string preview = PreviewDecoded(file, RAW_PREVIEW, &dib);
                if (!depth.taken)
                    EXPECT_EQ(preview, display);
                else if (depth.bits == 8)
                    PreviewExpectPixels(dib, p);
                else
                    EXPECT_EQ(preview.rfind("1 " + std::to_string(p.width) + "x" + std::to_string(p.height) + "x24 ", 0),
                              0u)
                        << preview;
                if (dib)
                    FreeImage_Unload(dib);
            }
        }
}

TEST(RawPreview, TheCollectedTwelveBitPreviewsAreLeftOutThroughTheProgramsLoadAndTheirPhotosLoadAsTheControls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto load = [&](const char* name, int flags) {
        return PreviewLoaded(dir, "hostile-12-preview", name, flags);
    };
    for (const auto& [twelve, control] :
         { std::pair<const char*, const char*>{ "u_II_dng_s3_b12_n1_full.dng", "p_II_dng__ctrl.dng" },
           { "u_MM_nef_s1_b12_n1_full.nef", "p_MM_nef__ctrl.nef" } }) {
        SCOPED_TRACE(twelve);
        const std::string photo = load(control, -1);
        ASSERT_EQ(photo.rfind("9 ", 0), 0u) << photo;
        EXPECT_EQ(load(twelve, -1), photo);
        const std::string display = load(control, RAW_DISPLAY);
        ASSERT_EQ(display.rfind("1 ", 0), 0u) << display;
        EXPECT_EQ(load(twelve, RAW_DISPLAY), display);
        EXPECT_EQ(load(twelve, RAW_PREVIEW), display);
    }
}
