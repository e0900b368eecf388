// Files of the rarer formats found in the wild: a valid run-length BMP as
// ImageMagick writes it loads; a GIF and a JPEG 2000 code stream that declare
// far more pixels than their data holds, and PICTs whose rows overrun the
// decoder's row buffer, are refused before any decoder reads them. Intact
// files of the same kinds still load.

#include "model/image_file_check.h"
#include "model/image_files.h"
#include "model/image_loader.h"
#include "support/bmp_rle8.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString RareDataFile(const char* name)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile/") + QLatin1String(name);
}

QByteArray RareReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool RareWriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace

TEST(RareFormatChecks, BmpsWithTheVersion5HeaderLoad)
{
    // 40 x 24, 8 bits, RLE8, a version 5 header; every row, the last too,
    // ends with an end of line, then the end of the bitmap.
    const QString path = RareDataFile("valid_rle8_v5_refused.bmp");
    FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
    ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
    ASSERT_EQ(FreeImage_GetWidth(bitmap), 40u);
    ASSERT_EQ(FreeImage_GetHeight(bitmap), 24u);
    ASSERT_EQ(FreeImage_GetBPP(bitmap), 8u);
    // its palette and runs, decoded here (rows from the bottom)
    const QByteArray bytes = RareReadAll(path);
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData());
    EXPECT_EQ(std::memcmp(FreeImage_GetPalette(bitmap), d + 14 + 124, 256 * 4), 0);
    std::vector<unsigned char> pixels(40 * 24, 0);
    int x = 0, y = 0;
    for (qsizetype pos = 1162; pos + 1 < bytes.size(); pos += 2) {
        if (d[pos]) {
            for (int i = 0; i < d[pos]; ++i, ++x)
                pixels[size_t(y * 40 + x)] = d[pos + 1];
        } else if (d[pos + 1] == 0) {
            x = 0;
            ++y;
        } else if (d[pos + 1] == 1) {
            break;
        } else {
            const int n = d[pos + 1];
            for (int i = 0; i < n; ++i, ++x)
                pixels[size_t(y * 40 + x)] = d[pos + 2 + i];
            pos += n + (n & 1);
        }
    }
    ASSERT_EQ(y, 24);
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(bitmap, row), &pixels[size_t(row * 40)], 40), 0) << row;
    FreeImage_Unload(bitmap);

    // ImageMagick writes every BMP with that header: the same pixels as its
    // files of the old header.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList picture = { QStringLiteral("-size"), QStringLiteral("37x21"),
                                  QStringLiteral("gradient:red-blue") };
    const QStringList kinds[] = { { QStringLiteral("-type"), QStringLiteral("TrueColor") },
                                  { QStringLiteral("-colors"), QStringLiteral("16"), QStringLiteral("-type"),
                                    QStringLiteral("Palette") } };
    int i = 0;
    for (const QStringList& kind : kinds) {
        SCOPED_TRACE(i);
        const QString v5 = dir.filePath(QStringLiteral("v5-%1.bmp").arg(i));
        const QString v3 = dir.filePath(QStringLiteral("v3-%1.bmp").arg(i++));
        for (const QString& out : { v5, QStringLiteral("BMP3:") + v3 }) {
            QProcess p;
            p.start(convert, picture + kind + QStringList{ out });
            ASSERT_TRUE(p.waitForFinished(60000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
        ASSERT_EQ(RareReadAll(v5).at(14), char(124));
        FIBITMAP* got = LoadImageToFiBitmap(v5, nullptr);
        ASSERT_NE(got, nullptr) << LastImageLoadError().toStdString();
        FIBITMAP* want = FreeImage_Load(FIF_BMP, QFile::encodeName(v3).constData(), 0);
        ASSERT_NE(want, nullptr);
        ASSERT_EQ(FreeImage_GetBPP(got), FreeImage_GetBPP(want));
        ASSERT_EQ(FreeImage_GetWidth(got), 37u);
        ASSERT_EQ(FreeImage_GetHeight(got), 21u);
        for (unsigned row = 0; row < 21; ++row)
            EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(got, int(row)), FreeImage_GetScanLine(want, int(row)),
                                  FreeImage_GetLine(want)),
                      0)
                << row;
        FreeImage_Unload(want);
        FreeImage_Unload(got);
    }
}

TEST(RareFormatChecks, FilesDeclaringMorePixelsThanTheyHoldAreRefused)
{
    // GIF: a frame of 65,320 x 255 from 389 bytes of LZW codes; J2K: an
    // image of 1,627 tiles with one tile present; PICT: a pixel map of 16
    // bits a pixel whose rows hold 32-bit planes, and rows whose runs were
    // zeroed (both overrun FreeImage's row buffer).
    for (const char* name : { "falsesuccess_a_gif_00995.gif", "falsesuccess_j2_j2k_00066.j2k",
                              "pict_rowbytes_1byte.pict", "pict_packbits_zeroed.pict" }) {
        SCOPED_TRACE(name);
        const QString path = RareDataFile(name);
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        EXPECT_EQ(bitmap, nullptr);
        if (bitmap) {
            ADD_FAILURE() << "loaded as " << FreeImage_GetWidth(bitmap) << " x " << FreeImage_GetHeight(bitmap);
            FreeImage_Unload(bitmap);
        }
        const QString error = LastImageLoadError();
        EXPECT_TRUE(error.contains(QFileInfo(path).fileName())) << error.toStdString();
        // refused by the structure check, not by a decoder
        EXPECT_TRUE(error.contains(QStringLiteral("kürzer")) || error.contains(QStringLiteral("ungültige")))
            << error.toStdString();
    }
}

TEST(RareFormatChecks, IntactGifJpeg2000AndPictFilesLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList files;
    // GIF of several frame sizes (LZW codes of every width), JPEG 2000 of
    // one tile (of the larger sizes), written by FreeImage.
    const int sizes[][2] = { { 1, 1 }, { 7, 3 }, { 96, 64 }, { 517, 301 } };
    for (const auto& size : sizes) {
        FIBITMAP* grey = FreeImage_Allocate(size[0], size[1], 8);
        RGBQUAD* palette = FreeImage_GetPalette(grey);
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{ BYTE(i), BYTE(255 - i), BYTE(i / 2), 0 };
        for (int y = 0; y < size[1]; ++y) {
            BYTE* line = FreeImage_GetScanLine(grey, y);
            for (int x = 0; x < size[0]; ++x)
                line[x] = BYTE((x * 37 + y * 11 + (x * y) % 13) & 0xff);
        }
        const QString gif = dir.filePath(QStringLiteral("%1x%2.gif").arg(size[0]).arg(size[1]));
        ASSERT_TRUE(FreeImage_Save(FIF_GIF, grey, QFile::encodeName(gif).constData(), 0));
        files << gif;
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(grey);
        for (const char* suffix : { "j2k", "jp2" }) {
            if (size[0] < 32) // too small for the encoder's resolution levels
                break;
            const QString j2 = dir.filePath(QStringLiteral("%1x%2.").arg(size[0]).arg(size[1]) + QLatin1String(suffix));
            ASSERT_TRUE(FreeImage_Save(QLatin1String(suffix) == QLatin1String("j2k") ? FIF_J2K : FIF_JP2, rgb,
                                       QFile::encodeName(j2).constData(), 0));
            files << j2;
        }
        FreeImage_Unload(rgb);
        FreeImage_Unload(grey);
    }
    // PICT of 32 and 8 bits a pixel (direct and palette pixel maps), made by
    // ImageMagick where it is installed.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (!convert.isEmpty()) {
        const QStringList picture = { QStringLiteral("-size"), QStringLiteral("300x40"),
                                      QStringLiteral("plasma:red-blue") };
        const QStringList kinds[] = { { QStringLiteral("-type"), QStringLiteral("TrueColor") },
                                      { QStringLiteral("-colors"), QStringLiteral("200"), QStringLiteral("-type"),
                                        QStringLiteral("Palette") } };
        int i = 0;
        for (const QStringList& kind : kinds) {
            const QString path = dir.filePath(QStringLiteral("%1.pict").arg(i++));
            QProcess p;
            p.start(convert, picture + kind + QStringList{ path });
            ASSERT_TRUE(p.waitForFinished(60000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            files << path;
        }
    }
    for (const QString& path : files) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
        FreeImage_Unload(bitmap);
    }

    // A GIF frame twice as high as its codes: refused.
    const QByteArray gif = RareReadAll(dir.filePath(QStringLiteral("96x64.gif")));
    QByteArray taller = gif;
    const qsizetype at = taller.indexOf(QByteArray("\x2c\0\0\0\0\x60\0\x40\0", 9));
    ASSERT_GT(at, 0);
    taller[at + 7] = char(0x80);
    taller[8] = char(0x80);
    const QString tall = dir.filePath(QStringLiteral("tall.gif"));
    ASSERT_TRUE(RareWriteAll(tall, taller));
    FIBITMAP* bitmap = LoadImageToFiBitmap(tall, nullptr);
    EXPECT_EQ(bitmap, nullptr);
    if (bitmap)
        FreeImage_Unload(bitmap);
}

// ---- The bounds of each coding ---------------------------------------------------------

namespace {

// A 64 x 40 picture with some noise (so that no coding packs it to nothing).
FIBITMAP* RarePicture(int bpp)
{
    FIBITMAP* rgb = FreeImage_Allocate(64, 40, 24);
    std::mt19937 noise(7);
    for (int y = 0; y < 40; ++y) {
        BYTE* line = FreeImage_GetScanLine(rgb, y);
        for (int x = 0; x < 64; ++x) {
            line[3 * x + FI_RGBA_RED] = BYTE(x * 4 + int(noise() % 24));
            line[3 * x + FI_RGBA_GREEN] = BYTE(y * 6 + int(noise() % 24));
            line[3 * x + FI_RGBA_BLUE] = BYTE((x * y) % 251);
        }
    }
    FIBITMAP* out = rgb;
    if (bpp == 1)
        out = FreeImage_Threshold(rgb, 128);
    else if (bpp == 8)
        out = FreeImage_ColorQuantizeEx(rgb, FIQ_NNQUANT, 200);
    else if (bpp == 32)
        out = FreeImage_ConvertTo32Bits(rgb);
    if (out != rgb)
        FreeImage_Unload(rgb);
    return out;
}

QByteArray RareSave(FIBITMAP* dib, FREE_IMAGE_FORMAT fif, int flags)
{
    FIMEMORY* memory = FreeImage_OpenMemory();
    QByteArray bytes;
    if (dib && FreeImage_SaveToMemory(fif, dib, memory, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    FreeImage_CloseMemory(memory);
    if (dib)
        FreeImage_Unload(dib);
    return bytes;
}

uint32_t RareGet(const QByteArray& d, qsizetype at, int bytes, bool big)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(uint8_t(d[at + i])) << (8 * (big ? bytes - 1 - i : i));
    return v;
}

void RarePut(QByteArray& d, qsizetype at, uint32_t value, int bytes, bool big)
{
    for (int i = 0; i < bytes; ++i)
        d[at + i] = char(value >> (8 * (big ? bytes - 1 - i : i)));
}

// The value of a tag of the first TIFF directory multiplied by factor
// (SHORT values become LONG where they would overflow).
bool RareScaleTiffTag(QByteArray& d, int tag, uint32_t factor)
{
    const bool big = d.startsWith("MM");
    const qsizetype ifd = qsizetype(RareGet(d, 4, 4, big));
    const int n = int(RareGet(d, ifd, 2, big));
    for (int i = 0; i < n; ++i) {
        const qsizetype e = ifd + 2 + 12 * i;
        if (int(RareGet(d, e, 2, big)) != tag)
            continue;
        const int type = int(RareGet(d, e + 2, 2, big));
        const uint32_t value = RareGet(d, e + 8, type == 3 ? 2 : 4, big) * factor;
        RarePut(d, e + 2, 4, 2, big);
        RarePut(d, e + 8, value, 4, big);
        return true;
    }
    return false;
}

// The offset of the first pixel map opcode of a version 2 PICT.
qsizetype RarePictPixelOpcode(const QByteArray& d)
{
    for (qsizetype at = 526; at + 1 < d.size(); at += 2) {
        const int op = int(RareGet(d, at, 2, true));
        if (op == 0x98 || op == 0x9A)
            return at;
        if (op == 0x0C00)
            at += 24;
        else if (op == 0x0001) // a region: its length counts its length word
            at += RareGet(d, at + 2, 2, true);
        else if (op == 0x00A5) // a reserved opcode: a length word, then its data
            at += 2 + RareGet(d, at + 2, 2, true);
        else if (op != 0x001E)
            return -1;
    }
    return -1;
}

struct SRareBound
{
    const char* name;      // the file's name: its suffix names the format
    QByteArray (*make)(const QString& convert, const QString& dir);   // the valid file (empty: skipped)
    void (*claimMore)(QByteArray& d);   // the header raised past what the coding holds
};

QByteArray RareConvert(const QString& convert, const QString& dir, const QStringList& options, const QString& name)
{
    if (convert.isEmpty())
        return {};
    const QString path = dir + QLatin1Char('/') + name;
    QProcess p;
    p.start(convert, QStringList{ QStringLiteral("-size"), QStringLiteral("64x40"), QStringLiteral("plasma:red-blue") } +
                         options + QStringList{ path });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return RareReadAll(path);
}

const SRareBound c_RareBounds[] = {
    // 1-bit TIFFs go to FreeImage: uncompressed, exactly its bytes
    { "bilevel.tif", [](const QString&, const QString&) { return RareSave(RarePicture(1), FIF_TIFF, TIFF_NONE); },
      [](QByteArray& d) {
          RareScaleTiffTag(d, 257, 64);
          RareScaleTiffTag(d, 278, 64);
      } },
    // PackBits: 128 bytes from two
    { "packbits.tif", [](const QString&, const QString&) { return RareSave(RarePicture(1), FIF_TIFF, TIFF_PACKBITS); },
      [](QByteArray& d) {
          RareScaleTiffTag(d, 257, 2000);
          RareScaleTiffTag(d, 278, 2000);
      } },
    // CCITT group 4: a bit a row at least
    { "fax.tif", [](const QString&, const QString&) { return RareSave(RarePicture(1), FIF_TIFF, TIFF_CCITTFAX4); },
      [](QByteArray& d) {
          RareScaleTiffTag(d, 257, 50000);
          RareScaleTiffTag(d, 278, 50000);
      } },
    // CMYK (photometric separated) goes to FreeImage too: LZW, 4,096 bytes from a 9-bit code
    { "cmyk.tif", [](const QString&, const QString&) { return RareSave(RarePicture(32), FIF_TIFF, TIFF_CMYK | TIFF_LZW); },
      [](QByteArray& d) {
          RareScaleTiffTag(d, 257, 5000);
          RareScaleTiffTag(d, 278, 5000);
      } },
    // decoded here: Deflate, 1,032 bytes a byte
    { "deflate.tif", [](const QString&, const QString&) { return RareSave(RarePicture(24), FIF_TIFF, TIFF_ADOBE_DEFLATE); },
      [](QByteArray& d) {
          RareScaleTiffTag(d, 257, 4000);
          RareScaleTiffTag(d, 278, 4000);
      } },
    // XPM: chars-per-pixel characters a pixel
    { "a.xpm", [](const QString&, const QString&) { return RareSave(RarePicture(8), FIF_XPM, 0); },
      [](QByteArray& d) {
          const qsizetype at = d.indexOf("\"64 40 ");
          d.replace(at, 7, "\"6400 40 ");
      } },
    // Radiance: a run of 127 from two bytes, per channel and scanline
    { "a.hdr", [](const QString&, const QString&) {
          FIBITMAP* rgb = RarePicture(24);
          FIBITMAP* rgbf = FreeImage_ConvertToRGBF(rgb);
          FreeImage_Unload(rgb);
          return RareSave(rgbf, FIF_HDR, 0);
      },
      [](QByteArray& d) {
          const qsizetype at = d.indexOf("-Y 40 ");
          d.replace(at, 6, "-Y 40000 ");
      } },
    // RLE8 BMP: the rows covered by the stream
    { "rle8.bmp", [](const QString&, const QString&) { return TestSupport::BmpToRle8(RareSave(RarePicture(8), FIF_BMP, 0)); },
      [](QByteArray& d) { RarePut(d, 22, 400, 4, false); } },
    // ... and its stream one byte out of step
    { "shifted.bmp", [](const QString&, const QString&) { return TestSupport::BmpToRle8(RareSave(RarePicture(8), FIF_BMP, 0)); },
      [](QByteArray& d) { d.remove(qsizetype(RareGet(d, 10, 4, false)) + 1, 1); } },
    // PICT with an opcode the walk skips as the decoder does, before a pixel map raised in height
    { "a.pict", [](const QString& convert, const QString& dir) {
          QByteArray d = RareConvert(convert, dir, { QStringLiteral("-colors"), QStringLiteral("200"),
                                                     QStringLiteral("-type"), QStringLiteral("Palette") },
                                     QStringLiteral("made.pict"));
          const qsizetype at = RarePictPixelOpcode(d);
          if (at > 0)
              d.insert(at, QByteArray("\x00\xA5\x00\x02\xAB\xCD", 6)); // reserved, with a length word
          return at > 0 ? d : QByteArray();
      },
      [](QByteArray& d) {
          // the bounds' bottom: after the opcode, the row bytes, top and left
          RarePut(d, RarePictPixelOpcode(d) + 8, 4000, 2, true);
      } },
    // SGI run-length rows, each of its width
    { "a.sgi", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, { QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("-compress"),
                                             QStringLiteral("RLE") },
                             QStringLiteral("made.sgi"));
      },
      [](QByteArray& d) { RarePut(d, 6, 6400, 2, true); } },
    // DDS (no walk of its own): DXT1 packs 16 pixels in 8 bytes
    { "a.dds", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, { QStringLiteral("-define"), QStringLiteral("dds:compression=dxt1"),
                                             QStringLiteral("-define"), QStringLiteral("dds:mipmaps=0") },
                             QStringLiteral("made.dds"));
      },
      [](QByteArray& d) { RarePut(d, 12, 40 * 64, 4, false); } },
};

void PrintTo(const SRareBound& b, std::ostream* out)
{
    *out << b.name;
}

class RareFormatBounds : public ::testing::TestWithParam<SRareBound>
{
};

// A refusal by a structure check or a coding bound, not by a decoder that failed.
bool RareRefusedByBound(const QString& error)
{
    return error.contains(QStringLiteral("kürzer")) || error.contains(QStringLiteral("ungültige")) ||
           error.contains(QStringLiteral("passt nicht zur Dateigröße")) ||
           error.contains(QStringLiteral("decken das Bild nicht ab"));
}

} // namespace

TEST_P(RareFormatBounds, IntactFilesLoadAndHeadersClaimingMoreThanTheCodingHoldsAreRefused)
{
    const SRareBound& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    const QByteArray valid = c.make(convert, dir.path());
    if (valid.isEmpty() && convert.isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    ASSERT_FALSE(valid.isEmpty());
    const QString path = dir.filePath(QLatin1String(c.name));
    ASSERT_TRUE(RareWriteAll(path, valid));
    FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
    ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
    EXPECT_EQ(FreeImage_GetWidth(bitmap), 64u);
    EXPECT_EQ(FreeImage_GetHeight(bitmap), 40u);
    FreeImage_Unload(bitmap);

    QByteArray more = valid;
    c.claimMore(more);
    ASSERT_NE(more, valid);
    const QString claiming = dir.filePath(QStringLiteral("more-") + QLatin1String(c.name));
    ASSERT_TRUE(RareWriteAll(claiming, more));
    bitmap = LoadImageToFiBitmap(claiming, nullptr);
    EXPECT_EQ(bitmap, nullptr);
    if (bitmap) {
        ADD_FAILURE() << "loaded as " << FreeImage_GetWidth(bitmap) << " x " << FreeImage_GetHeight(bitmap);
        FreeImage_Unload(bitmap);
    }
    EXPECT_TRUE(RareRefusedByBound(LastImageLoadError())) << LastImageLoadError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Codings, RareFormatBounds, ::testing::ValuesIn(c_RareBounds),
                         [](const ::testing::TestParamInfo<SRareBound>& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(uint8_t(ch)); }, '_');
                             return name;
                         });

TEST(RareFormatChecks, CollectedFilesClaimingMoreThanTheirCodingHoldsAreRefusedByTheCheck)
{
    // TIFFs handed to FreeImage without strips for their height (1-bit,
    // LogL, old-style JPEG, tiles 4G wide), DNGs of 873 bytes (a strip past
    // the end) and of 6.7 KB (a strip of 64 x 48 for 64 x 65,536), a PICT
    // whose pixel map lies behind opcodes the old check did not know, XPMs
    // wider or taller than their characters, an RLE8 BMP shifted out of
    // step, an SGI and a Radiance file far larger than their bytes.
    for (const char* name : { "falsesuccess_tiff_1bit_isolated_40x65560.tif", "falsesuccess_tiff_1bit_40x1048576_from_2176B.tif",
                              "falsesuccess_tiff_logl_photometric_40x65560.tif", "falsesuccess_tiff_oldjpeg_flat_40x65535.tif",
                              "memrefused_tiff_tiled_child_limit.tif", "falsesuccess_dng_55762x48_from_873B.dng",
                              "falsesuccess_dng_height65536.dng", "falsesuccess_dng_64x100000.dng",
                              "falsesuccess_pict_unknown_opcode_40x65256.pict", "falsesuccess_xpm_width65535.xpm",
                              "childcrash_xpm_null_write.xpm", "falsesuccess_rle8_bmp_shifted_stream_flat.bmp",
                              "memrefused_sgi_child_limit.sgi", "childcrash_hdr_height_minus1.hdr" }) {
        SCOPED_TRACE(name);
        const QString path = RareDataFile(name);
        const int format = ReadableImageFormat(path);
        ASSERT_GE(format, 0);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        QString reason;
        EXPECT_FALSE(ImageFileCheck::CheckStructure(fd, QFileInfo(path).size(), format, false, &reason));
        ::close(fd);
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        EXPECT_EQ(bitmap, nullptr);
        if (bitmap)
            FreeImage_Unload(bitmap);
        EXPECT_TRUE(RareRefusedByBound(LastImageLoadError())) << LastImageLoadError().toStdString();
    }
    // other JPEG 2000 readers give the same flat grey: 40 x 24 from 492 bytes
    FIBITMAP* grey = LoadImageToFiBitmap(RareDataFile("falsesuccess_j2k_flat_grey.j2k"), nullptr);
    ASSERT_NE(grey, nullptr) << LastImageLoadError().toStdString();
    EXPECT_EQ(FreeImage_GetWidth(grey), 40u);
    EXPECT_EQ(FreeImage_GetHeight(grey), 24u);
    FreeImage_Unload(grey);
}

TEST(RareFormatChecks, TiffBasedRawIsBoundByItsLargestImageDirectory)
{
    // A RAW file's directories as a TIFF's: the bound is twice the largest
    // image they hold (a developer stretches pixels of another aspect).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray tiff = RareSave(RarePicture(24), FIF_TIFF, TIFF_NONE);
    auto check = [&](const QByteArray& bytes, qint64* maxPixels, QString* reason) {
        const QString path = dir.filePath(QStringLiteral("a.dng"));
        if (!RareWriteAll(path, bytes))
            return false;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        const bool ok = ImageFileCheck::CheckStructure(fd, bytes.size(), FIF_RAW, false, reason, maxPixels);
        ::close(fd);
        return ok;
    };
    qint64 maxPixels = -1;
    QString reason;
    ASSERT_TRUE(check(tiff, &maxPixels, &reason)) << reason.toStdString();
    EXPECT_GE(maxPixels, 2 * 64 * 40);
    EXPECT_LT(maxPixels, 4 * 64 * 40 + 65536);
    // a height its strip cannot hold, even packed at a bit a sample
    QByteArray taller = tiff;
    RareScaleTiffTag(taller, 257, 100);
    RareScaleTiffTag(taller, 278, 100);
    EXPECT_FALSE(check(taller, &maxPixels, &reason));
    // a strip past the end
    EXPECT_FALSE(check(tiff.left(tiff.size() / 2), &maxPixels, &reason)) << "cut";
}

TEST(RareFormatChecks, RunLengthBmpsThatCodeTheirRowPaddingLoad)
{
    // ImageMagick codes each row of a run-length BMP with its padding to
    // whole 32-bit words: runs past the width, within the padded row.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SOdd
    {
        int width, height, colours;
    };
    for (const SOdd& o : { SOdd{ 97, 61, 200 }, SOdd{ 33, 17, 16 }, SOdd{ 5, 3, 2 } }) {
        const QString size = QStringLiteral("%1x%2").arg(o.width).arg(o.height);
        SCOPED_TRACE(size.toStdString());
        const QString path = dir.filePath(size + QStringLiteral(".bmp"));
        QProcess p;
        p.start(convert, { QStringLiteral("-size"), size, QStringLiteral("plasma:red-blue"), QStringLiteral("-colors"),
                           QString::number(o.colours), QStringLiteral("-compress"), QStringLiteral("RLE"),
                           QStringLiteral("BMP3:") + path });
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QByteArray bytes = RareReadAll(path);
        ASSERT_GT(bytes.size(), 54);
        ASSERT_TRUE(bytes[30] == 1 || bytes[30] == 2); // run-length coded
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
        EXPECT_EQ(FreeImage_GetWidth(bitmap), unsigned(o.width));
        EXPECT_EQ(FreeImage_GetHeight(bitmap), unsigned(o.height));
        FreeImage_Unload(bitmap);
    }
}
