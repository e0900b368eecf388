// Files of the rarer formats found in the wild: a valid run-length BMP as
// ImageMagick writes it loads; a GIF and a JPEG 2000 code stream that declare
// far more pixels than their data holds, and PICTs whose rows overrun the
// decoder's row buffer, are refused before any decoder reads them. Intact
// files of the same kinds still load. DDS, IFF, XBM, Koala and MNG, whose
// decoder allocates what the header asks before it reads a pixel, are
// weighed by the check too, whatever the file's suffix; CCITT rows take at
// least their shortest coding; a run-length BMP may end its bitmap early.

#include "model/image_decode_isolated.h"
#include "model/image_file_check.h"
#include "model/image_files.h"
#include "model/image_loader.h"
#include "support/bmp_rle8.h"
#include "tests/support/child_process.h"
#include "tests/support/dng_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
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

// The structure check of the file as the loader makes it (all of it, not
// the header alone).
bool RareCheckFile(const QString& path, int format, qint64* maxPixels = nullptr, QString* reason = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return false;
    }
    QString why;
    const bool ok =
        ImageFileCheck::CheckStructure(fd, QFileInfo(path).size(), format, false, reason ? reason : &why, maxPixels);
    ::close(fd);
    return ok;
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
            const TestSupport::SChildRun p = TestSupport::RunChild(convert, picture + kind + QStringList{ out });
            ASSERT_TRUE(p.finished) << p.error.toStdString();
            ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();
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
            const TestSupport::SChildRun p = TestSupport::RunChild(convert, picture + kind + QStringList{ path });
            ASSERT_TRUE(p.finished) << p.error.toStdString();
            ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();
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
    const TestSupport::SChildRun p = TestSupport::RunChild(
        convert, QStringList{ QStringLiteral("-size"), QStringLiteral("64x40"), QStringLiteral("plasma:red-blue") } +
                     options + QStringList{ path });
    if (!p.Ok())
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
    // RLE8 BMP: a stream cut in half has no end marker and misses rows (a
    // higher header alone is an early end, which is valid)
    { "rle8.bmp", [](const QString&, const QString&) { return TestSupport::BmpToRle8(RareSave(RarePicture(8), FIF_BMP, 0)); },
      [](QByteArray& d) { d.chop((d.size() - qsizetype(RareGet(d, 10, 4, false))) / 2); } },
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
    // DDS: DXT1 packs 16 pixels in 8 bytes
    { "a.dds", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, { QStringLiteral("-define"), QStringLiteral("dds:compression=dxt1"),
                                             QStringLiteral("-define"), QStringLiteral("dds:mipmaps=0") },
                             QStringLiteral("made.dds"));
      },
      [](QByteArray& d) { RarePut(d, 12, 40 * 64, 4, false); } },
    // ... DXT5 in 16 bytes
    { "dxt5.dds", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, { QStringLiteral("-alpha"), QStringLiteral("set"), QStringLiteral("-channel"),
                                             QStringLiteral("A"), QStringLiteral("-fx"), QStringLiteral("i/w"),
                                             QStringLiteral("+channel"), QStringLiteral("-define"),
                                             QStringLiteral("dds:compression=dxt5"), QStringLiteral("-define"),
                                             QStringLiteral("dds:mipmaps=0") },
                             QStringLiteral("made.dds"));
      },
      [](QByteArray& d) { RarePut(d, 12, 41, 4, false); } },
    // ... uncompressed: rows at the header's pitch
    { "rgb.dds", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, { QStringLiteral("-define"), QStringLiteral("dds:compression=none"),
                                             QStringLiteral("-define"), QStringLiteral("dds:mipmaps=0") },
                             QStringLiteral("made.dds"));
      },
      [](QByteArray& d) { RarePut(d, 16, 65, 4, false); } },
    // ... the same under another image suffix: the decoder goes by content
    { "dds.tga", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, { QStringLiteral("-define"), QStringLiteral("dds:compression=dxt1"),
                                             QStringLiteral("-define"), QStringLiteral("dds:mipmaps=0") },
                             QStringLiteral("made.dds"));
      },
      [](QByteArray& d) { RarePut(d, 12, 2097152, 4, false); } },
    // CCITT Group 3, one-dimensional: each row the shortest coding of its
    // width at least (a bit a row let 1,024 times the width through)
    { "g3_1d.tif", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, { QStringLiteral("-threshold"), QStringLiteral("50%"),
                                             QStringLiteral("-compress"), QStringLiteral("Fax") },
                             QStringLiteral("made.tif"));
      },
      [](QByteArray& d) { RareScaleTiffTag(d, 256, 1024); } },
    // ... two-dimensional: an end of line, a tag bit and a code a row
    { "g3_2d.tif", [](const QString&, const QString&) { return RareSave(RarePicture(1), FIF_TIFF, TIFF_CCITTFAX3); },
      [](QByteArray& d) {
          RareScaleTiffTag(d, 257, 25);
          RareScaleTiffTag(d, 278, 25);
      } },
    // XBM: two characters a byte of eight pixels at least
    { "a.xbm", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, {}, QStringLiteral("made.xbm"));
      },
      [](QByteArray& d) { d.replace("_width 64", "_width 6400"); } },
    // MNG: its PNG's rows deflated, 1,032 bytes a byte
    { "a.mng", [](const QString& convert, const QString& dir) {
          return RareConvert(convert, dir, {}, QStringLiteral("made.mng"));
      },
      [](QByteArray& d) {
          const qsizetype at = d.indexOf("IHDR");
          RarePut(d, at + 8, RareGet(d, at + 8, 4, true) * 10000, 4, true);
      } },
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
    // by the check, before any decoder reads it
    const int format = ReadableImageFormat(claiming);
    ASSERT_GE(format, 0);
    EXPECT_FALSE(RareCheckFile(claiming, format));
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
    // wider or taller than their characters, an RLE8 BMP whose stream lost
    // bytes (shorter than its header says; it still ends with the end of the
    // bitmap, after 19 of 24 rows), an SGI and a Radiance file far
    // larger than their bytes, a one-dimensional Group 3 TIFF of 65,535 x 37
    // from rows coded for 53 pixels, DDS headers of 2,097,152 and 4,194,336
    // rows of DXT1 blocks without data and of 8,388,661 pixels a row at a
    // pitch of 159.
    for (const char* name : { "falsesuccess_tiff_1bit_isolated_40x65560.tif", "falsesuccess_tiff_1bit_40x1048576_from_2176B.tif",
                              "falsesuccess_tiff_logl_photometric_40x65560.tif", "falsesuccess_tiff_oldjpeg_flat_40x65535.tif",
                              "memrefused_tiff_tiled_child_limit.tif", "falsesuccess_dng_55762x48_from_873B.dng",
                              "falsesuccess_dng_height65536.dng", "falsesuccess_dng_64x100000.dng",
                              "falsesuccess_pict_unknown_opcode_40x65256.pict", "falsesuccess_xpm_width65535.xpm",
                              "childcrash_xpm_null_write.xpm", "falsesuccess_rle8_bmp_shifted_stream_flat.bmp",
                              "memrefused_sgi_child_limit.sgi",
                              "childcrash_hdr_height_minus1.hdr", "falsesuccess_tiff_g3_1d_65535x37_from_556B.tif",
                              "dds_dxt1_height2M_header_only_128B.dds", "dds_none_width_x_1188B_child_917MB.dds",
                              "dds_dxt1_height4M_two_cuts_158B.dds" }) {
        SCOPED_TRACE(name);
        const QString path = RareDataFile(name);
        const int format = ReadableImageFormat(path);
        ASSERT_GE(format, 0);
        EXPECT_FALSE(RareCheckFile(path, format));
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        EXPECT_EQ(bitmap, nullptr);
        if (bitmap)
            FreeImage_Unload(bitmap);
        // (the DNG of 873 bytes: its ActiveArea, 2,350,963,154 columns wide,
        // is named before the strip past the end)
        if (QByteArray(name) == "falsesuccess_dng_55762x48_from_873B.dng")
            EXPECT_TRUE(LastImageLoadError().contains(QStringLiteral("der Eintrag ActiveArea (Tag 50829, Typ 4, Anzahl 4)")))
                << LastImageLoadError().toStdString();
        else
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
        return RareCheckFile(path, FIF_RAW, maxPixels, reason);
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

// The colour filter fields LibRaw takes as indices and sizes of its tables:
// a pattern colour that names no plane (LibRaw reads its plane from a table
// entry it never set), a pattern it never read or that lies past the end, a
// pattern other than its repeat, a black level repeat beyond LibRaw's table.
TEST(RareFormatChecks, RawColourFilterFieldsMustNameTheirPlanes)
{
    using TestSupport::SDngField;
    const QByteArray none;
    struct
    {
        const char* name;
        std::vector<SDngField> fields;
        bool usable;
        // the refusal (else "ungültige Kopfdaten"): fields LibRaw reads
        // otherwise than they give it are named first
        const char* refusal = nullptr;
    } const c_Cases[] = {
        { "RGGB", {}, true },
        { "RGGB, planes RGB", { { 50710, 1, 3, QByteArray("\0\1\2", 3) } }, true },
        { "four colours", { { 33422, 1, 4, QByteArray("\0\1\3\2", 4) } }, true },
        { "CMY", { { 33422, 1, 4, QByteArray("\3\4\4\5", 4) } }, true },
        { "GMCY, planes", { { 33422, 1, 4, QByteArray("\1\4\3\5", 4) }, { 50710, 1, 4, QByteArray("\5\3\4\1", 4) } },
          true },
        { "six by six, a Bayer cell repeated",
          { { 33421, 3, 2, QByteArray("\6\0\6\0", 4) },
            { 33422, 1, 36, QByteArray("\0\1\0\1\0\1\1\2\1\2\1\2", 12).repeated(3) } },
          true },
        { "black level repeat 2 x 2",
          { { 50713, 3, 2, QByteArray("\2\0\2\0", 4) }, { 50714, 3, 4, QByteArray(8, '\0') } },
          true },
        { "0 2 4 170", { { 33422, 1, 4, QByteArray("\0\2\4\xaa", 4) } }, false },
        { "0 1 1 3, planes RGB",
          { { 33422, 1, 4, QByteArray("\0\1\1\3", 4) }, { 50710, 1, 3, QByteArray("\0\1\2", 3) } },
          false },
        { "green not a plane", { { 50710, 1, 3, QByteArray("\0\2\3", 3) } }, false },
        { "planes without a pattern", { { 33422, 1, 0, none }, { 50710, 1, 3, QByteArray("\0\1\2", 3) } }, false },
        { "no planes", { { 50710, 1, 0, QByteArray("\0\0\0\0", 4) } }, false,
          "der Eintrag CFAPlaneColor (Tag 50710, Typ 1, Anzahl 0) eines Bildverzeichnisses wird nicht unterstützt" },
        { "pattern past the end", { { 33422, 1, 4000, QByteArray("\0\1\1\2", 4) } }, false,
          "der Eintrag CFAPattern (Tag 33422) eines Bildverzeichnisses hat mehr Werte, als die Datei enthält" },
        { "pattern shorter than its repeat", { { 33421, 3, 2, QByteArray("\3\0\2\0", 4) } }, false },
        { "repeat of no rows", { { 33421, 3, 2, QByteArray("\0\0\2\0", 4) } }, false },
        { "black level repeat 0 x 2", { { 50713, 3, 2, QByteArray("\0\0\2\0", 4) } }, false },
        { "black level repeat 65 x 64", { { 50713, 3, 2, QByteArray("\x41\0\x40\0", 4) } }, false },
        { "black level repeat 2^32 x 2^32 (LONG8: the product wraps to 0)",
          { { 50713, 16, 2, QByteArray("\0\0\0\0\1\0\0\0\0\0\0\0\1\0\0\0", 16) } },
          false,
          "der Eintrag BlackLevelRepeatDim (Tag 50713, Typ 16, Anzahl 2) eines Bildverzeichnisses wird nicht "
          "unterstützt" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("a.dng"));
        const auto sample = [](int x, int y) { return uint16_t(x * 50 + y); };
        ASSERT_TRUE(RareWriteAll(path, TestSupport::CfaDngFile(40, 30, 16, sample, "Test", "Cam", c.fields)));
        QString reason;
        EXPECT_EQ(RareCheckFile(path, FIF_RAW, nullptr, &reason), c.usable) << reason.toStdString();
        if (!c.usable)
            EXPECT_EQ(reason, c.refusal ? QString::fromUtf8(c.refusal) : QStringLiteral("ungültige Kopfdaten"));
    }
}

namespace {

// The RAW file at path is refused by the check and the load with the reason,
// or (an empty reason) passes both as a 48 x 32 picture.
void RareExpectRefusedOrLoaded48x32(const QString& path, const char* refusal)
{
    QString reason;
    EXPECT_EQ(RareCheckFile(path, FIF_RAW, nullptr, &reason), !*refusal) << reason.toStdString();
    FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
    EXPECT_EQ(bitmap != nullptr, !*refusal) << LastImageLoadError().toStdString();
    if (*refusal) {
        EXPECT_EQ(reason.toStdString(), refusal);
        EXPECT_TRUE(LastImageLoadError().contains(QString::fromUtf8(refusal))) << LastImageLoadError().toStdString();
    }
    if (bitmap) {
        EXPECT_EQ(FreeImage_GetWidth(bitmap), 48u);
        EXPECT_EQ(FreeImage_GetHeight(bitmap), 32u);
        FreeImage_Unload(bitmap);
    }
}

} // namespace

TEST(RareFormatChecks, LosslessJpegRawInSeveralStreamsOutsideDngIsRefusedNamingItsLayout)
{
    // Outside DNG, LibRaw reads one lossless JPEG stream for the raw data:
    // the rows of a second strip's stream, or of tiles, would be what its
    // buffer held. In a DNG it reads every strip and tile.
    using TestSupport::SDngField;
    const QByteArray none;
    const std::vector<SDngField> notDng = { { 50706, 1, 0, none }, { 50707, 1, 0, none }, { 50708, 2, 0, none },
                                            { 50717, 4, 0, none } };
    const auto sample = [](int x, int y) { return uint16_t((x * 37 + y * 91) % 4000); };
    struct
    {
        const char* name;
        bool dng, tiled;
        int unitHeight; // rows of a strip or tile (tiles 16 wide)
        const char* refusal; // empty: loads
    } const c_Cases[] = {
        { "two strips", false, false, 16,
          "JPEG-komprimierte Rohdaten in 2 Streifen werden nur in DNG-Dateien unterstützt" },
        { "three strips", false, false, 11,
          "JPEG-komprimierte Rohdaten in 3 Streifen werden nur in DNG-Dateien unterstützt" },
        { "tiles", false, true, 16, "JPEG-komprimierte Rohdaten in 6 Kacheln werden nur in DNG-Dateien unterstützt" },
        { "one strip", false, false, 32, "" },
        { "DNG, two strips", true, false, 16, "" },
        { "DNG, tiles", true, true, 16, "" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.name);
        TestSupport::SDngRaw raw;
        raw.width = 48;
        raw.height = 32;
        raw.compression = 7;
        raw.tiled = c.tiled;
        raw.unitWidth = c.tiled ? 16 : 48;
        raw.unitHeight = c.unitHeight;
        for (int y0 = 0; y0 < raw.height; y0 += c.unitHeight)
            for (int x0 = 0; x0 < raw.width; x0 += raw.unitWidth)
                raw.units.push_back(TestSupport::CfaLosslessJpegUnit(
                    x0, y0, raw.unitWidth, c.tiled ? c.unitHeight : std::min(c.unitHeight, raw.height - y0), sample));
        const QString path = dir.filePath(QStringLiteral("a.dng"));
        ASSERT_TRUE(
            RareWriteAll(path, TestSupport::DngFile(raw, "Test", "Cam", c.dng ? std::vector<SDngField>() : notDng)));
        RareExpectRefusedOrLoaded48x32(path, c.refusal);
    }
}

namespace {

// The 48 x 32 image of the RAW layouts below: a mosaic of 12-bit samples,
// or for lossy JPEG (linear raw) an RGB picture.
uint16_t RareMosaic(int x, int y)
{
    return uint16_t((x * 37 + y * 91 + (x * y) % 200) % 4000);
}

// Rows y0 .. y0 + rows - 1 of the RGB picture as a baseline JPEG (grey:
// one component).
QByteArray RareJpegRows(int y0, int rows, bool grey = false)
{
    FIBITMAP* rgb = FreeImage_Allocate(48, rows, 24);
    for (int y = 0; y < rows; ++y) {
        BYTE* line = FreeImage_GetScanLine(rgb, rows - 1 - y);
        for (int x = 0; x < 48; ++x) {
            line[3 * x + FI_RGBA_RED] = BYTE(x * 5 + y0 + y);
            line[3 * x + FI_RGBA_GREEN] = BYTE(200 - (y0 + y) * 4 + x);
            line[3 * x + FI_RGBA_BLUE] = BYTE((x * (y0 + y)) % 251);
        }
    }
    if (grey) {
        FIBITMAP* g = FreeImage_ConvertToGreyscale(rgb);
        FreeImage_Unload(rgb);
        rgb = g;
    }
    return RareSave(rgb, FIF_JPEG, JPEG_QUALITYSUPERB);
}

// The image's raw data in units of unitHeight rows (tiles: 16 wide):
// uncompressed (16-bit), lossless JPEG, lossy JPEG (strips) or Deflate.
TestSupport::SDngRaw RareRawLayout(uint16_t compression, bool tiled, int unitHeight)
{
    TestSupport::SDngRaw raw = TestSupport::DngRawLayout(48, 32, compression, tiled, tiled ? 16 : 48, unitHeight);
    for (int y0 = 0; y0 < raw.height; y0 += unitHeight)
        for (int x0 = 0; x0 < raw.width; x0 += raw.unitWidth) {
            const int rows = tiled ? unitHeight : std::min(unitHeight, raw.height - y0);
            if (compression == 7) {
                raw.units.push_back(TestSupport::CfaLosslessJpegUnit(x0, y0, raw.unitWidth, rows, RareMosaic));
                continue;
            }
            if (compression == 34892) {
                raw.units.push_back(RareJpegRows(y0, rows));
                continue;
            }
            QByteArray unit;
            for (int y = y0; y < y0 + rows; ++y)
                for (int x = x0; x < x0 + raw.unitWidth; ++x)
                    unit += TestSupport::DngDetail::U16({ RareMosaic(x, y) });
            raw.units.push_back(compression == 8 ? qCompress(unit).mid(4) : unit);
        }
    return raw;
}

// The JPEG stream with its first marker from changed to to.
QByteArray RareJpegMarker(QByteArray jpeg, uint8_t from, uint8_t to)
{
    const qsizetype at = jpeg.indexOf(QByteArray(1, '\xff') + char(from), 2);
    if (at < 0)
        ADD_FAILURE() << "no marker " << int(from);
    else
        jpeg[at + 1] = char(to);
    return jpeg;
}

// The JPEG stream with its frame header's rows (and samples a row of each
// component, when given) changed.
QByteArray RareJpegFrame(QByteArray jpeg, int rows, int wide = 0)
{
    qsizetype at = -1;
    for (const char sof : { '\xc0', '\xc3' })
        if (at < 0)
            at = jpeg.indexOf(QByteArray(1, '\xff') + sof);
    if (at < 0) {
        ADD_FAILURE() << "no frame header";
        return jpeg;
    }
    jpeg[at + 5] = char(rows >> 8);
    jpeg[at + 6] = char(rows & 0xff);
    if (wide) {
        jpeg[at + 7] = char(wide >> 8);
        jpeg[at + 8] = char(wide & 0xff);
    }
    return jpeg;
}

} // namespace

TEST(RareFormatChecks, RawLayoutsLibRawReadsWrongAreRefusedNamingTheLayoutOrTheDamagedStream)
{
    // LibRaw stops at a DNG's JPEG strip or tile whose header it cannot
    // read, or reads one too small, without a word: the rows of it and of
    // every unit after it would be what its buffer held. Deflate it cannot
    // read here. Outside DNG it reads uncompressed rows on from the first
    // strip, over any gap between strips. Each such file is refused before
    // the decoder runs, naming the layout or the damaged unit; the same
    // layouts intact load.
    using TestSupport::SDngField;
    using TestSupport::SDngRaw;
    const QByteArray none;
    const std::vector<SDngField> notDng = { { 50706, 1, 0, none }, { 50707, 1, 0, none }, { 50708, 2, 0, none },
                                            { 50717, 4, 0, none } };
    auto secondStrip = [](uint16_t compression, const std::function<QByteArray(const QByteArray&)>& damage) {
        SDngRaw raw = RareRawLayout(compression, false, 16);
        raw.units[1] = damage(raw.units[1]);
        return raw;
    };
    auto apart = [](int unitHeight, int gap) {
        SDngRaw raw = RareRawLayout(1, false, unitHeight);
        raw.gap = gap;
        return raw;
    };
    const char* const strip2 = "der JPEG-Datenstrom von Streifen 2 der Rohdaten ist beschädigt";
    struct
    {
        const char* name;
        SDngRaw raw;
        bool dng;
        const char* refusal; // empty: loads
    } const c_Cases[] = {
        { "lossless JPEG strips, the second without its start of image",
          secondStrip(7, [](const QByteArray& j) { return QByteArray(2, '\0') + j.mid(2); }), true, strip2 },
        { "lossless JPEG strips, the second a baseline frame",
          secondStrip(7, [](const QByteArray& j) { return RareJpegMarker(j, 0xc3, 0xc0); }), true, strip2 },
        { "lossless JPEG strips, the second a frame of 8 x 8 blocks",
          secondStrip(7, [](const QByteArray& j) { return RareJpegMarker(j, 0xc3, 0xc1); }), true, strip2 },
        { "lossless JPEG strips, the second's frame of 8 rows for 16",
          secondStrip(7, [](const QByteArray& j) { return RareJpegFrame(j, 8); }), true, strip2 },
        { "lossless JPEG strips, the second without Huffman tables",
          secondStrip(7, [](const QByteArray& j) { return RareJpegMarker(j, 0xc4, 0xfe); }), true, strip2 },
        { "lossless JPEG strips, the second without a start of scan",
          secondStrip(7, [](const QByteArray& j) { return RareJpegMarker(j, 0xda, 0xfe); }), true, strip2 },
        { "lossless JPEG, three strips, the last's frame of 9 rows for 10",
          [] {
              SDngRaw raw = RareRawLayout(7, false, 11);
              raw.units[2] = RareJpegFrame(raw.units[2], 9);
              return raw;
          }(),
          true, "der JPEG-Datenstrom von Streifen 3 der Rohdaten ist beschädigt" },
        { "lossless JPEG, one strip, a frame of 20 rows for 32",
          [] {
              SDngRaw raw = RareRawLayout(7, false, 32);
              raw.units[0] = RareJpegFrame(raw.units[0], 20);
              return raw;
          }(),
          true, "der JPEG-Datenstrom von Streifen 1 der Rohdaten ist beschädigt" },
        { "lossless JPEG tiles, the fifth without its start of image",
          [] {
              SDngRaw raw = RareRawLayout(7, true, 16);
              raw.units[4] = QByteArray(2, '\0') + raw.units[4].mid(2);
              return raw;
          }(),
          true, "der JPEG-Datenstrom von Kachel 5 der Rohdaten ist beschädigt" },
        { "lossless JPEG tiles, the sixth's frame half as wide",
          [] {
              SDngRaw raw = RareRawLayout(7, true, 16);
              raw.units[5] = RareJpegFrame(raw.units[5], 16, 4);
              return raw;
          }(),
          true, "der JPEG-Datenstrom von Kachel 6 der Rohdaten ist beschädigt" },
        { "lossy JPEG strips, the second without its start of image",
          secondStrip(34892, [](const QByteArray& j) { return QByteArray(2, '\0') + j.mid(2); }), true, strip2 },
        { "lossy JPEG strips, the second grey",
          secondStrip(34892, [](const QByteArray&) { return RareJpegRows(16, 16, true); }), true, strip2 },
        { "lossy JPEG strips, the second of 8 rows for 16",
          secondStrip(34892, [](const QByteArray&) { return RareJpegRows(16, 8); }), true, strip2 },
        { "Deflate strips", RareRawLayout(8, false, 16), true,
          "Deflate-komprimierte DNG-Rohdaten werden nicht unterstützt" },
        { "not a DNG: uncompressed, two strips 64 bytes apart", apart(16, 64), false,
          "unkomprimierte Rohdaten in 2 Streifen mit Lücken dazwischen werden nur in DNG-Dateien unterstützt" },
        { "not a DNG: uncompressed, three strips a byte apart", apart(11, 1), false,
          "unkomprimierte Rohdaten in 3 Streifen mit Lücken dazwischen werden nur in DNG-Dateien unterstützt" },
        // intact
        { "not a DNG: uncompressed, two strips back to back", apart(16, 0), false, "" },
        { "not a DNG: uncompressed, one strip", apart(32, 0), false, "" },
        { "uncompressed, two strips 64 bytes apart", apart(16, 64), true, "" },
        { "lossless JPEG, three strips", RareRawLayout(7, false, 11), true, "" },
        { "lossless JPEG, three strips, the last coded a row past the image",
          [] {
              SDngRaw raw = RareRawLayout(7, false, 11);
              raw.units[2] = TestSupport::CfaLosslessJpegUnit(0, 22, 48, 11, RareMosaic);
              return raw;
          }(),
          true, "" },
        { "lossless JPEG tiles", RareRawLayout(7, true, 16), true, "" },
        { "lossy JPEG strips", RareRawLayout(34892, false, 16), true, "" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("a.dng"));
        ASSERT_TRUE(
            RareWriteAll(path, TestSupport::DngFile(c.raw, "Test", "Cam", c.dng ? std::vector<SDngField>() : notDng)));
        RareExpectRefusedOrLoaded48x32(path, c.refusal);
    }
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
        const TestSupport::SChildRun p = TestSupport::RunChild(
            convert, { QStringLiteral("-size"), size, QStringLiteral("plasma:red-blue"), QStringLiteral("-colors"),
                       QString::number(o.colours), QStringLiteral("-compress"), QStringLiteral("RLE"),
                       QStringLiteral("BMP3:") + path });
        ASSERT_TRUE(p.finished) << p.error.toStdString();
        ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();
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

// ---- DDS weighed before its decoder ----------------------------------------------------

TEST(RareFormatChecks, DdsReproducersAreRefusedBeforeTheDecoderUnderAnyImageSuffix)
{
    // The program's suffix lists leave .dds out, but the format is told by
    // content: under .tga the same bytes reached the decoder's child, which
    // took 400 MB (a DXT1 header of 2,097,152 rows, no data) and 915 MB
    // (8,388,661 pixels a row) before the result was refused.
    // The mutation campaign's DXT1 header of 4,194,336 rows, cut twice to
    // 158 bytes (its pixel format's size damaged too), took the child to
    // 792 MB and 6.8 s; with that size mended it is a DDS by content.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray mended = RareReadAll(RareDataFile("dds_dxt1_height4M_two_cuts_158B.dds"));
    ASSERT_EQ(mended.size(), 158);
    mended[76] = 32;
    mended[77] = 0;
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool dds; // a DDS by content, under any suffix
    } c_Files[] = {
        { "dds_dxt1_height2M_header_only_128B.dds", RareReadAll(RareDataFile("dds_dxt1_height2M_header_only_128B.dds")),
          true },
        { "dds_none_width_x_1188B_child_917MB.dds", RareReadAll(RareDataFile("dds_none_width_x_1188B_child_917MB.dds")),
          true },
        { "dds_dxt1_height4M_two_cuts_158B.dds", RareReadAll(RareDataFile("dds_dxt1_height4M_two_cuts_158B.dds")),
          false },
        { "dds_dxt1_height4M_two_cuts_158B.dds, format size mended", mended, true },
    };
    for (const auto& file : c_Files) {
        for (const char* suffix : { ".dds", ".tga", ".png" }) {
            SCOPED_TRACE(std::string(file.name) + suffix);
            const QString path = dir.filePath(QStringLiteral("copy") + QLatin1String(suffix));
            QFile::remove(path);
            ASSERT_TRUE(RareWriteAll(path, file.bytes));
            const int format = ReadableImageFormat(path);
            if (file.dds)
                ASSERT_EQ(format, int(FIF_DDS));
            FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
            EXPECT_EQ(bitmap, nullptr);
            if (bitmap)
                FreeImage_Unload(bitmap);
            // taken for a DDS (by content, or by the suffix): by the check
            if (format == FIF_DDS) {
                QString reason;
                EXPECT_FALSE(RareCheckFile(path, FIF_DDS, nullptr, &reason));
                EXPECT_FALSE(reason.isEmpty());
                EXPECT_TRUE(LastImageLoadError().contains(reason)) << LastImageLoadError().toStdString();
            }
        }
    }
}

TEST(RareFormatChecks, DdsMipmapsTheHeaderCountsMustBeInTheFile)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 64 x 64 DXT1 and three mipmaps: 2,048 + 512 + 128 + 32 bytes of blocks
    const QString made = dir.filePath(QStringLiteral("made.dds"));
    const TestSupport::SChildRun p = TestSupport::RunChild(
        convert, { QStringLiteral("-size"), QStringLiteral("64x64"), QStringLiteral("plasma:red-blue"),
                   QStringLiteral("-define"), QStringLiteral("dds:compression=dxt1"), QStringLiteral("-define"),
                   QStringLiteral("dds:mipmaps=3"), made });
    ASSERT_TRUE(p.finished) << p.error.toStdString();
    ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();
    const QByteArray valid = RareReadAll(made);
    ASSERT_EQ(valid.size(), 128 + 2048 + 512 + 128 + 32);
    ASSERT_EQ(RareGet(valid, 28, 4, false), 4u);
    auto check = [&](const QByteArray& bytes, qint64* maxPixels) {
        const QString path = dir.filePath(QStringLiteral("a.dds"));
        QFile::remove(path);
        if (!RareWriteAll(path, bytes))
            return false;
        return RareCheckFile(path, FIF_DDS, maxPixels);
    };
    qint64 maxPixels = -1;
    EXPECT_TRUE(check(valid, &maxPixels));
    EXPECT_EQ(maxPixels, 64 * 64);
    FIBITMAP* bitmap = LoadImageToFiBitmap(made, nullptr);
    ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
    EXPECT_EQ(FreeImage_GetWidth(bitmap), 64u);
    FreeImage_Unload(bitmap);
    // the last block of the smallest level missing: the top level the
    // decoder reads is whole, the file is not
    EXPECT_FALSE(check(valid.left(valid.size() - 1), &maxPixels));
    // without the count in its header the same bytes are a file of one level
    QByteArray single = valid.left(valid.size() - 1);
    RarePut(single, 8, RareGet(single, 8, 4, false) & ~0x20000u, 4, false);
    EXPECT_TRUE(check(single, &maxPixels));
    // a cube map holds every face
    QByteArray cube = valid;
    RarePut(cube, 112, 0x200 | 0x400 | 0x800, 4, false);
    EXPECT_FALSE(check(cube, &maxPixels));
    cube += valid.mid(128);
    EXPECT_TRUE(check(cube, &maxPixels));
}

// ---- CCITT rows --------------------------------------------------------------------------

TEST(RareFormatChecks, OneDimensionalFaxRowsTakeTheirShortestCoding)
{
    // Worked by hand from T.4's code tables (white runs start a row):
    struct SRow
    {
        qint64 width, bits;
    };
    const SRow rows[] = {
        { 1, 6 },     // white 1: 000111
        { 2, 4 },     // white 2: 0111
        { 7, 4 },     // white 7: 1111
        { 8, 5 },     // white 8: 10011
        { 64, 10 },   // white 62 (00110011) and black 2 (11), shorter than white 64 and white 0 (13)
        { 1728, 16 }, // white make-up 1,664 (011000), white 62, black 2
        { 2560, 20 }, // make-up 2,560 (000000011111) and white 0 (00110101)
    };
    for (const SRow& r : rows)
        EXPECT_EQ(ImageFileCheck::FaxRowBits1D(r.width), r.bits) << r.width;
    // Above a few thousand pixels every shortest row holds the 6-bit code of
    // 1,664 white pixels: 1,664 pixels more cost 6 bits more, on both sides
    // of the table the function looks up.
    for (qint64 w = 12000; w < 20000; w += 7)
        EXPECT_EQ(ImageFileCheck::FaxRowBits1D(w + 1664), ImageFileCheck::FaxRowBits1D(w) + 6) << w;
    // a row of 65,535 pixels: about 30 bytes, not a bit
    EXPECT_GE(ImageFileCheck::FaxRowBits1D(65535), 6 * 65535 / 1664 + 1);
    EXPECT_LE(ImageFileCheck::FaxRowBits1D(65535), 6 * 65535 / 1664 + 16);
    EXPECT_GE(ImageFileCheck::FaxRowBits1D(UINT32_MAX), 6 * qint64(UINT32_MAX) / 1664);
}

namespace {

// A TIFF of one strip of a bilevel image (MinIsWhite) with the given
// coding and coded rows.
QByteArray RareFaxTiff(uint32_t width, uint32_t height, int compression, uint32_t t4Options, const QByteArray& strip)
{
    struct SEntry
    {
        uint16_t tag, type;
        uint32_t value;
    };
    std::vector<SEntry> entries = { { 256, 4, width }, { 257, 4, height },           { 258, 3, 1 },
                                    { 259, 3, uint32_t(compression) },                { 262, 3, 0 },
                                    { 273, 4, 8 },     { 278, 4, height },           { 279, 4, uint32_t(strip.size()) } };
    if (compression == 3)
        entries.push_back({ 292, 4, t4Options });
    std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) { return a.tag < b.tag; });
    QByteArray d("II*\0", 4);
    d.append(4, '\0');
    d += strip;
    if (d.size() & 1)
        d.append('\0');
    RarePut(d, 4, uint32_t(d.size()), 4, false);
    QByteArray ifd(2 + 12 * int(entries.size()) + 4, '\0');
    RarePut(ifd, 0, uint32_t(entries.size()), 2, false);
    for (size_t i = 0; i < entries.size(); ++i) {
        const qsizetype at = 2 + 12 * qsizetype(i);
        RarePut(ifd, at, entries[i].tag, 2, false);
        RarePut(ifd, at + 2, entries[i].type, 2, false);
        RarePut(ifd, at + 4, 1, 4, false);
        RarePut(ifd, at + 8, entries[i].value, entries[i].type == 3 ? 2 : 4, false);
    }
    return d + ifd;
}

// Bits written from the most significant end of each byte.
class CRareBits
{
public:
    void Put(const char* bits)
    {
        for (; *bits; ++bits) {
            if (m_iUsed % 8 == 0)
                m_Bytes.append('\0');
            if (*bits == '1')
                m_Bytes[m_Bytes.size() - 1] = char(uint8_t(m_Bytes.back()) | (0x80 >> (m_iUsed % 8)));
            ++m_iUsed;
        }
    }
    void Align() { m_iUsed = (m_iUsed + 7) / 8 * 8; }
    QByteArray Bytes() const { return m_Bytes; }

private:
    QByteArray m_Bytes;
    qint64 m_iUsed = 0;
};


} // namespace

TEST(RareFormatChecks, FaxRowsCodedAtTheirShortestLoadAndShorterDataIsRefused)
{
    // Rows of 1,728 pixels coded at the fewest bits: 1,664 and 62 white
    // pixels, then 2 black ones (16 bits; in Group 3 after an end of line).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SFax
    {
        const char* name;
        int compression;
        qint64 rowBits; // what the check must ask of a row
    };
    for (const SFax& f : { SFax{ "g3.tif", 3, 12 + 16 }, SFax{ "mh.tif", 2, 16 } }) {
        SCOPED_TRACE(f.name);
        CRareBits bits;
        for (int row = 0; row < 3; ++row) {
            if (f.compression == 3)
                bits.Put("000000000001");
            bits.Put("011000");
            bits.Put("00110011");
            bits.Put("11");
            if (f.compression == 2)
                bits.Align();
        }
        const QByteArray strip = bits.Bytes();
        ASSERT_EQ(strip.size(), (3 * f.rowBits + 7) / 8);
        const QString path = dir.filePath(QLatin1String(f.name));
        ASSERT_TRUE(RareWriteAll(path, RareFaxTiff(1728, 3, f.compression, 0, strip)));
        qint64 maxPixels = -1;
        EXPECT_TRUE(RareCheckFile(path, FIF_TIFF, &maxPixels));
        EXPECT_EQ(maxPixels, 1728 * 3);
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
        ASSERT_EQ(FreeImage_GetWidth(bitmap), 1728u);
        ASSERT_EQ(FreeImage_GetHeight(bitmap), 3u);
        FIBITMAP* grey = FreeImage_ConvertToGreyscale(bitmap);
        for (int y = 0; y < 3; ++y) {
            const BYTE* line = FreeImage_GetScanLine(grey, y);
            EXPECT_EQ(line[0], 255) << y;
            EXPECT_EQ(line[1725], 255) << y;
            EXPECT_EQ(line[1726], 0) << y;
            EXPECT_EQ(line[1727], 0) << y;
        }
        FreeImage_Unload(grey);
        FreeImage_Unload(bitmap);
        // one row more than the strip's bits can code, and the same rows a
        // pixel wider (its shortest row takes more bits)
        ASSERT_TRUE(RareWriteAll(path, RareFaxTiff(1728, 4, f.compression, 0, strip)));
        EXPECT_FALSE(RareCheckFile(path, FIF_TIFF));
        ASSERT_TRUE(RareWriteAll(path, RareFaxTiff(1728 * 38, 3, f.compression, 0, strip)));
        EXPECT_FALSE(RareCheckFile(path, FIF_TIFF));
    }
    // Two-dimensional Group 3 rows: an end of line, a tag bit and a code
    // at least. Eight rows of the one-dimensional kind (tag 1) load; the
    // check lets through as many rows as 14 bits each fit in the strip.
    CRareBits rows;
    for (int row = 0; row < 8; ++row)
        for (const char* code : { "000000000001", "1", "011000", "00110011", "11" })
            rows.Put(code);
    const qint64 fit = rows.Bytes().size() * 8 / 14;
    const QString path = dir.filePath(QStringLiteral("g3_2d.tif"));
    ASSERT_TRUE(RareWriteAll(path, RareFaxTiff(1728, 8, 3, 1, rows.Bytes())));
    FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
    ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
    EXPECT_EQ(FreeImage_GetHeight(bitmap), 8u);
    FreeImage_Unload(bitmap);
    ASSERT_TRUE(RareWriteAll(path, RareFaxTiff(1728, uint32_t(fit), 3, 1, rows.Bytes())));
    EXPECT_TRUE(RareCheckFile(path, FIF_TIFF));
    ASSERT_TRUE(RareWriteAll(path, RareFaxTiff(1728, uint32_t(fit + 1), 3, 1, rows.Bytes())));
    EXPECT_FALSE(RareCheckFile(path, FIF_TIFF));
}

// ---- Run-length BMP that ends early ------------------------------------------------------

namespace {

// A run-length BMP of width x height (8 or 4 bits, grey palette) with the
// given stream.
QByteArray RareRleBmp(int width, int height, bool rle4, const QByteArray& stream)
{
    const int colours = rle4 ? 16 : 256;
    QByteArray d(14 + 40 + 4 * colours, '\0');
    d[0] = 'B';
    d[1] = 'M';
    RarePut(d, 10, uint32_t(d.size()), 4, false);
    RarePut(d, 14, 40, 4, false);
    RarePut(d, 18, uint32_t(width), 4, false);
    RarePut(d, 22, uint32_t(height), 4, false);
    RarePut(d, 26, 1, 2, false);
    RarePut(d, 28, rle4 ? 4 : 8, 2, false);
    RarePut(d, 30, rle4 ? 2 : 1, 4, false);
    RarePut(d, 34, uint32_t(stream.size()), 4, false);
    RarePut(d, 46, uint32_t(colours), 4, false);
    for (int i = 0; i < colours; ++i) {
        const int v = i * 255 / (colours - 1);
        RarePut(d, 54 + 4 * i, uint32_t(v | v << 8 | v << 16), 4, false);
    }
    d += stream;
    RarePut(d, 2, uint32_t(d.size()), 4, false);
    return d;
}

QByteArray RareStream(std::initializer_list<int> bytes)
{
    QByteArray s;
    for (int b : bytes)
        s.append(char(b));
    return s;
}

} // namespace

TEST(RareFormatChecks, RunLengthBmpsEndingEarlyLoadWithIndexZeroWhereNothingIsCoded)
{
    // Writers end the bitmap early to skip background: a move, then the end
    // of the bitmap. The rows are stored from the bottom, as FreeImage's are.
    struct SEarly
    {
        const char* name;
        bool rle4;
        QByteArray stream;
        std::vector<std::vector<int>> rows; // the indices expected, from the bottom; rows not given are 0
    };
    const SEarly cases[] = {
        { "rle8", false,
          RareStream({ 8, 5, 0, 0,                    // row 0: eight of 5
                       0, 3, 1, 2, 3, 0, 2, 7, 0, 0,  // row 1: 1 2 3 literally, two of 7
                       0, 2, 2, 1,                    // move 2 right, 1 up: row 3, x 2
                       3, 9, 0, 1 }),                 // three of 9, the end
          { { 5, 5, 5, 5, 5, 5, 5, 5 }, { 1, 2, 3, 7, 7, 0, 0, 0 }, {}, { 0, 0, 9, 9, 9, 0, 0, 0 } } },
        { "rle4", true,
          RareStream({ 8, 0x5A, 0, 0,                 // row 0: 5 A 5 A ...
                       0, 3, 0x12, 0x30, 0, 0,        // row 1: 1 2 3 literally
                       0, 2, 4, 2,                    // move 4 right, 2 up: row 4, x 4
                       2, 0xF1, 0, 1 }),              // F 1, the end
          { { 5, 10, 5, 10, 5, 10, 5, 10 }, { 1, 2, 3 }, {}, {}, { 0, 0, 0, 0, 15, 1 } } },
        { "end_at_once", false, RareStream({ 0, 1 }), {} },
        { "move_past_the_top", false, RareStream({ 8, 5, 0, 0, 0, 2, 0, 5, 0, 1 }), { { 5, 5, 5, 5, 5, 5, 5, 5 } } },
        { "rle4_move_past_the_top", true, RareStream({ 8, 0x55, 0, 0, 0, 2, 0, 5, 0, 1 }), { { 5, 5, 5, 5, 5, 5, 5, 5 } } },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const SEarly& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".bmp"));
        ASSERT_TRUE(RareWriteAll(path, RareRleBmp(8, 6, c.rle4, c.stream)));
        // through the loader's two ways in: the checked load and the format's own
        QString error;
        FIBITMAP* checked = LoadImageFileChecked(FIF_BMP, path, 0, &error);
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        ASSERT_NE(checked, nullptr) << error.toStdString();
        ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
        for (FIBITMAP* b : { checked, bitmap }) {
            ASSERT_EQ(FreeImage_GetWidth(b), 8u);
            ASSERT_EQ(FreeImage_GetHeight(b), 6u);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x) {
                    const std::vector<int> row = size_t(y) < c.rows.size() ? c.rows[size_t(y)] : std::vector<int>();
                    BYTE index = 0xEE;
                    ASSERT_TRUE(FreeImage_GetPixelIndex(b, unsigned(x), unsigned(y), &index));
                    EXPECT_EQ(int(index), size_t(x) < row.size() ? row[size_t(x)] : 0) << x << ", " << y;
                }
        }
        FreeImage_Unload(checked);
        FreeImage_Unload(bitmap);
    }

    // A header taller than its stream's rows is such an early end: the rows
    // above are index 0.
    const QByteArray rle8 = TestSupport::BmpToRle8(RareSave(RarePicture(8), FIF_BMP, 0));
    QByteArray taller = rle8;
    RarePut(taller, 22, 400, 4, false);
    const QString tall = dir.filePath(QStringLiteral("tall.bmp"));
    ASSERT_TRUE(RareWriteAll(tall, taller));
    FIBITMAP* bitmap = LoadImageToFiBitmap(tall, nullptr);
    ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
    ASSERT_EQ(FreeImage_GetHeight(bitmap), 400u);
    const QString low = dir.filePath(QStringLiteral("low.bmp"));
    ASSERT_TRUE(RareWriteAll(low, rle8));
    FIBITMAP* original = LoadImageToFiBitmap(low, nullptr);
    ASSERT_NE(original, nullptr);
    for (int y = 0; y < 400; ++y) {
        const QByteArray want = y < 40 ? QByteArray(reinterpret_cast<const char*>(FreeImage_GetScanLine(original, y)), 64)
                                       : QByteArray(64, '\0');
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(FreeImage_GetScanLine(bitmap, y)), 64), want) << y;
    }
    FreeImage_Unload(original);
    FreeImage_Unload(bitmap);
}

TEST(RareFormatChecks, MalformedRunLengthStreamsAreStillRefused)
{
    struct SBad
    {
        const char* name;
        bool rle4;
        QByteArray stream;
    };
    const SBad cases[] = {
        { "run_past_its_row", false, RareStream({ 8, 5, 0, 0, 9, 1, 0, 1 }) },
        { "literal_past_its_row", false, RareStream({ 0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1 }) },
        { "rle4_run_past_its_row", true, RareStream({ 9, 0x11, 0, 1 }) },
        { "escape_cut_off", false, RareStream({ 8, 5, 0 }) },
        { "move_cut_off", false, RareStream({ 8, 5, 0, 2, 1 }) },
        { "literal_cut_off", false, RareStream({ 0, 6, 1, 2, 3 }) },
        { "no_end_marker", false, RareStream({ 8, 5, 0, 0, 8, 6, 0, 0 }) },
        { "move_below_the_bitmap", false, RareStream({ 0, 2, 0, 7, 0, 1 }) },
        { "rows_past_the_bitmap", false, RareStream({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 1 }) },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const SBad& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".bmp"));
        ASSERT_TRUE(RareWriteAll(path, RareRleBmp(8, 6, c.rle4, c.stream)));
        EXPECT_FALSE(RareCheckFile(path, FIF_BMP));
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        EXPECT_EQ(bitmap, nullptr);
        if (bitmap)
            FreeImage_Unload(bitmap);
        EXPECT_TRUE(RareRefusedByBound(LastImageLoadError())) << LastImageLoadError().toStdString();
    }
}

// ---- IFF and Koala ---------------------------------------------------------------------

namespace {

QByteArray RareIffChunk(const char* type, const QByteArray& data)
{
    QByteArray c(type, 4);
    c.append(4, '\0');
    RarePut(c, 4, uint32_t(data.size()), 4, true);
    c += data;
    if (data.size() & 1)
        c.append('\0');
    return c;
}

// A 16 x 4 picture of 4 colours, index (x + y) % 4 (rows from the top), as
// ILBM (two bit planes) or PBM (a byte a pixel), plain or ByteRun1 (each
// row one literal run).
QByteArray RareIff(bool pbm, bool packed, int height = 4)
{
    QByteArray header(20, '\0');
    RarePut(header, 0, 16, 2, true);
    RarePut(header, 2, uint32_t(height), 2, true);
    header[8] = char(pbm ? 8 : 2);
    header[10] = char(packed ? 1 : 0);
    QByteArray map;
    for (int i = 0; i < 4; ++i)
        map += QByteArray(3, char(i * 85));
    QByteArray body;
    for (int y = 0; y < 4; ++y) {
        QByteArray row;
        if (pbm) {
            for (int x = 0; x < 16; ++x)
                row.append(char((x + y) % 4));
        } else {
            for (int plane = 0; plane < 2; ++plane)
                for (int half = 0; half < 2; ++half) {
                    int bits = 0;
                    for (int x = 0; x < 8; ++x)
                        bits |= (((half * 8 + x + y) % 4) >> plane & 1) << (7 - x);
                    row.append(char(bits));
                }
        }
        if (packed)
            row.prepend(char(row.size() - 1));
        body += row;
    }
    const QByteArray form = QByteArray(pbm ? "PBM " : "ILBM", 4) + RareIffChunk("BMHD", header) +
                            RareIffChunk("CMAP", map) + RareIffChunk("BODY", body);
    QByteArray file = "FORM" + QByteArray(4, '\0') + form;
    RarePut(file, 4, uint32_t(form.size()), 4, true);
    return file;
}

} // namespace

TEST(RareFormatChecks, IffBodiesHoldTheirRowsBeforeTheBitmapIsAllocated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool pbm : { false, true })
        for (const bool packed : { false, true }) {
            SCOPED_TRACE(std::string(pbm ? "PBM" : "ILBM") + (packed ? " ByteRun1" : " plain"));
            const QString path = dir.filePath(QStringLiteral("a.iff"));
            QFile::remove(path);
            ASSERT_TRUE(RareWriteAll(path, RareIff(pbm, packed)));
            ASSERT_EQ(ReadableImageFormat(path), int(FIF_LBM));
            qint64 maxPixels = -1;
            EXPECT_TRUE(RareCheckFile(path, FIF_LBM, &maxPixels));
            EXPECT_EQ(maxPixels, 16 * 4);
            FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
            ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
            ASSERT_EQ(FreeImage_GetWidth(bitmap), 16u);
            ASSERT_EQ(FreeImage_GetHeight(bitmap), 4u);
            for (unsigned y = 0; y < 4; ++y)
                for (unsigned x = 0; x < 16; ++x) {
                    BYTE index = 0xEE;
                    ASSERT_TRUE(FreeImage_GetPixelIndex(bitmap, x, 3 - y, &index));
                    EXPECT_EQ(index, (x + y) % 4) << x << ", " << y;
                }
            FreeImage_Unload(bitmap);

            // a header of 4,000 rows over the body of 4: refused before the
            // decoder allocates the bitmap
            ASSERT_TRUE(RareWriteAll(path, RareIff(pbm, packed, 4000)));
            EXPECT_FALSE(RareCheckFile(path, FIF_LBM));
            bitmap = LoadImageToFiBitmap(path, nullptr);
            EXPECT_EQ(bitmap, nullptr);
            if (bitmap)
                FreeImage_Unload(bitmap);
            EXPECT_TRUE(RareRefusedByBound(LastImageLoadError())) << LastImageLoadError().toStdString();
            if (!packed)
                continue;
            // a run past its row (for PBM it would write past the row's end)
            QByteArray longer = RareIff(pbm, packed);
            const qsizetype body = longer.indexOf("BODY") + 8;
            longer[body] = char(longer[body] + 1);
            ASSERT_TRUE(RareWriteAll(path, longer));
            EXPECT_FALSE(RareCheckFile(path, FIF_LBM));
        }
}

TEST(RareFormatChecks, KoalaPicturesHoldAllTheirBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.koa"));
    QByteArray koala(10003, '\0');
    koala[1] = char(0x60);
    ASSERT_TRUE(RareWriteAll(path, koala));
    ASSERT_EQ(ReadableImageFormat(path), int(FIF_KOALA));
    FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
    ASSERT_NE(bitmap, nullptr) << LastImageLoadError().toStdString();
    EXPECT_EQ(FreeImage_GetWidth(bitmap), 320u);
    EXPECT_EQ(FreeImage_GetHeight(bitmap), 200u);
    FreeImage_Unload(bitmap);
    // cut: the decoder would take the missing bytes from its stack
    ASSERT_TRUE(RareWriteAll(path, koala.left(10002)));
    EXPECT_FALSE(RareCheckFile(path, FIF_KOALA));
    bitmap = LoadImageToFiBitmap(path, nullptr);
    EXPECT_EQ(bitmap, nullptr);
    if (bitmap)
        FreeImage_Unload(bitmap);
}

namespace {

// The bitmap's kind, size and every pixel byte (not the rows' padding).
std::string RareBitmapDigest(FIBITMAP* dib)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    const unsigned bytes = (width * FreeImage_GetBPP(dib) + 7) / 8;
    for (unsigned y = 0; y < height; ++y)
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, int(y))), bytes));
    return std::to_string(FreeImage_GetImageType(dib)) + " " + std::to_string(width) + "x" + std::to_string(height) +
           " " + digest.result().toHex().toStdString();
}

// The file loaded through the program's own path: its picture, or the reason.
std::string RareLoaded(const QString& path)
{
    FIBITMAP* dib = LoadImageToFiBitmap(path, nullptr);
    if (!dib)
        return "refused: " + LastImageLoadError().toStdString();
    const std::string digest = RareBitmapDigest(dib);
    FreeImage_Unload(dib);
    return digest;
}

} // namespace

TEST(RareFormatChecks, CollectedDngsLoadAsTheSameSamplesInOneStripOrAreRefusedNamingTheirLayout)
{
    // Each file beside a reference holding its samples in one uncompressed
    // strip; under the decoder's own heap setting and under a fill.
    struct
    {
        const char* file;
        const char* reference;
        const char* refusal; // empty: loads as the reference
    } const c_Cases[] = {
        { "linear3_strips_gap64.dng", "linear3_reference.dng", "" },
        { "linear3_strips_gap64_bigendian.dng", "linear3_reference.dng", "" },
        { "linear3_tiles_16x16.dng", "linear3_reference.dng", "" },
        { "odd_strips_12bit_46wide_3rows_gap64.dng", "odd_strips_reference.dng", "" },
        { "spare_strip_ljpeg.dng", "spare_strip_reference.dng", "" },
        { "ljpeg_strips_one_count_too_many.dng", "ljpeg_strips_reference.dng", "" },
        { "preview_without_compression_tag.dng", "preview_reference.dng", "" },
        { "ljpeg_tile_wider_than_image.dng", "ljpeg_tile_reference.dng",
          "verlustfrei JPEG-komprimierte Rohdaten in Kacheln, die breiter sind als das Bild, werden nicht "
          "unterstützt" },
        { "ljpeg_cfa_not_dng.dng", "ljpeg_cfa_not_dng_reference.dng",
          "verlustfrei JPEG-komprimierte Rohdaten aus einer Komponente werden nur in DNG-Dateien unterstützt" },
        { "cfa_pattern_red_twice.dng", "cfa_pattern_reference.dng",
          "Rohdaten mit dem Farbfiltermuster 0,0,1,2 (ohne zweimal Grün diagonal) werden nicht unterstützt" },
        { "mono_reference.dng", nullptr,
          "Rohdaten aus einem Farbwert je Pixel ohne Farbfilter (einfarbige Rohdaten) werden nicht unterstützt" },
        { "mono_ljpeg_tiles_2comp.dng", nullptr,
          "Rohdaten aus einem Farbwert je Pixel ohne Farbfilter (einfarbige Rohdaten) werden nicht unterstützt" },
    };
    const QString folder = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-7/");
    struct SOwnFillAfter
    {
        ~SOwnFillAfter() { ImageDecode::SetDecoderHeapFillForTests(-1); }
    } const ownFillAfter;
    for (const int fill : { -1, 0x5a }) {
        SCOPED_TRACE(fill);
        ImageDecode::SetDecoderHeapFillForTests(fill);
        for (const auto& c : c_Cases) {
            SCOPED_TRACE(c.file);
            const std::string got = RareLoaded(folder + QLatin1String(c.file));
            if (*c.refusal) {
                EXPECT_NE(got.find(c.refusal), std::string::npos) << got;
                continue;
            }
            const std::string reference = RareLoaded(folder + QLatin1String(c.reference));
            EXPECT_EQ(reference.rfind("refused", 0), std::string::npos) << reference;
            EXPECT_EQ(got, reference);
        }
    }
    // the references with a layout of their own load
    for (const char* name : { "cfa_pattern_reference.dng", "ljpeg_tile_reference.dng" })
        EXPECT_EQ(RareLoaded(folder + QLatin1String(name)).rfind("refused", 0), std::string::npos) << name;
}

namespace {

// A 2 x 2 cell (colours 0, 1, 2) repeated over rows x columns, as CFAPattern's bytes.
QByteArray RareCfaRepeat(const char* cell, int rows, int columns)
{
    QByteArray pattern;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            pattern += cell[y % 2 * 2 + x % 2];
    return pattern;
}

// The CFA fields of a repeat of rows x columns with the pattern.
std::vector<TestSupport::SDngField> RareCfaFields(int rows, int columns, const QByteArray& pattern)
{
    return { { 33421, 3, 2, TestSupport::DngDetail::U16({ unsigned(rows), unsigned(columns) }) },
             { 33422, 1, uint32_t(pattern.size()), pattern } };
}

} // namespace

TEST(RareFormatChecks, ColourFilterRepeatsOfOneBayerCellLoadAsTheCellAndOtherRepeatsAreRefusedNamingThem)
{
    // LibRaw reads CFAPattern as rows of two colours (eight rows at most)
    // and a repeat of 6 x 6 as X-Trans: a wider repeat of a 2 x 2 cell it
    // interpolated from buffers it never wrote. The decoder program gives it
    // the cell; a repeat of no 2 x 2 cell is refused naming the repeat.
    using TestSupport::SDngField;
    const QByteArray none;
    const std::vector<SDngField> notDng = { { 50706, 1, 0, none }, { 50707, 1, 0, none }, { 50708, 2, 0, none },
                                            { 50717, 4, 0, none } };
    const char* const rggb = "\0\1\1\2";
    const char* const bggr = "\2\1\1\0";
    const char* const grbg = "\1\0\2\1";
    // an X-Trans pattern, and a 4 x 4 of two cells (RGGB, then GRBG)
    QByteArray xtrans;
    for (const char c : QByteArray("GGRGGBGGBGGRBRGRBGGGBGGRGGRGGBRBGBRG"))
        xtrans += char(c == 'R' ? 0 : c == 'G' ? 1 : 2);
    const QByteArray twoCells = RareCfaRepeat(rggb, 2, 4) + RareCfaRepeat(grbg, 2, 4);
    struct
    {
        const char* name;
        const char* cell; // the control's 2 x 2 pattern
        std::vector<SDngField> fields;
        bool dng;
        const char* refusal; // empty: loads as the control
    } const c_Cases[] = {
        { "2 x 4", rggb, RareCfaFields(2, 4, RareCfaRepeat(rggb, 2, 4)), true, "" },
        { "4 x 2", rggb, RareCfaFields(4, 2, RareCfaRepeat(rggb, 4, 2)), true, "" },
        { "4 x 4", rggb, RareCfaFields(4, 4, RareCfaRepeat(rggb, 4, 4)), true, "" },
        { "2 x 6", rggb, RareCfaFields(2, 6, RareCfaRepeat(rggb, 2, 6)), true, "" },
        { "6 x 2", rggb, RareCfaFields(6, 2, RareCfaRepeat(rggb, 6, 2)), true, "" },
        { "6 x 6", rggb, RareCfaFields(6, 6, RareCfaRepeat(rggb, 6, 6)), true, "" },
        { "8 x 8", rggb, RareCfaFields(8, 8, RareCfaRepeat(rggb, 8, 8)), true, "" },
        { "16 x 16", rggb, RareCfaFields(16, 16, RareCfaRepeat(rggb, 16, 16)), true, "" },
        { "BGGR 4 x 4", bggr, RareCfaFields(4, 4, RareCfaRepeat(bggr, 4, 4)), true, "" },
        { "GRBG 2 x 6", grbg, RareCfaFields(2, 6, RareCfaRepeat(grbg, 2, 6)), true, "" },
        { "outside DNG, 4 x 2", rggb, RareCfaFields(4, 2, RareCfaRepeat(rggb, 4, 2)), false, "" },
        { "outside DNG, 2 x 4", rggb, RareCfaFields(2, 4, RareCfaRepeat(rggb, 2, 4)), false,
          "Farbfiltermuster mit einer Wiederholung von 2 x 4 werden nur in DNG-Dateien unterstützt" },
        { "X-Trans", rggb, RareCfaFields(6, 6, xtrans), true,
          "Farbfiltermuster mit einer Wiederholung von 6 x 6 (kein wiederholtes Bayer-Muster) werden nicht "
          "unterstützt" },
        { "two cells", rggb, RareCfaFields(4, 4, twoCells), true,
          "Farbfiltermuster mit einer Wiederholung von 4 x 4 (kein wiederholtes Bayer-Muster) werden nicht "
          "unterstützt" },
        { "3 rows", rggb, RareCfaFields(3, 2, RareCfaRepeat(rggb, 3, 2)), true,
          "Farbfiltermuster mit einer Wiederholung von 3 x 2 (kein wiederholtes Bayer-Muster) werden nicht "
          "unterstützt" },
        { "a cell without blue repeated", rggb, RareCfaFields(2, 4, RareCfaRepeat("\0\0\1\2", 2, 4)), true,
          "Rohdaten mit dem Farbfiltermuster 0,0,1,2 (ohne zweimal Grün diagonal) werden nicht unterstützt" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.dng"));
    const QString controlPath = dir.filePath(QStringLiteral("control.dng"));
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.name);
        std::vector<SDngField> fields = c.dng ? std::vector<SDngField>() : notDng;
        std::vector<SDngField> controlFields = fields;
        controlFields.push_back({ 33422, 1, 4, QByteArray(c.cell, 4) });
        fields.insert(fields.end(), c.fields.begin(), c.fields.end());
        ASSERT_TRUE(RareWriteAll(path, TestSupport::CfaDngFile(48, 32, 11, RareMosaic, "Test", "Cam", fields)));
        const std::string got = RareLoaded(path);
        if (*c.refusal) {
            EXPECT_NE(got.find(c.refusal), std::string::npos) << got;
            continue;
        }
        ASSERT_TRUE(
            RareWriteAll(controlPath, TestSupport::CfaDngFile(48, 32, 11, RareMosaic, "Test", "Cam", controlFields)));
        const std::string control = RareLoaded(controlPath);
        EXPECT_EQ(control.rfind("refused", 0), std::string::npos) << control;
        EXPECT_EQ(got, control);
    }
}

namespace {

// The entry of the tag in the first directory of a little-endian TIFF, or -1.
qsizetype RareFirstDirectoryEntry(const QByteArray& tiff, uint16_t tag)
{
    const qsizetype directory = qsizetype(RareGet(tiff, 4, 4, false));
    const uint32_t count = RareGet(tiff, directory, 2, false);
    for (uint32_t i = 0; i < count; ++i)
        if (RareGet(tiff, directory + 2 + 12 * qsizetype(i), 2, false) == tag)
            return directory + 2 + 12 * qsizetype(i);
    return -1;
}

} // namespace

TEST(RareFormatChecks, APreviewOfAnyCompressionLeavesTheRawImageAsItsControlLoads)
{
    // A DNG whose first directory is a 20 x 14 RGB preview, uncompressed,
    // over a raw image in a SubIFD. LibRaw reads a preview of Compression 0
    // as one without the tag, past a heap block (the decoder program died of
    // it): the copy gives both Compression 1. Whatever the preview says, the
    // raw image is what loads.
    const QString folder = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-8/");
    const QByteArray control = RareReadAll(folder + QStringLiteral("pv__ctrl.dng"));
    ASSERT_FALSE(control.isEmpty());
    const qsizetype compression = RareFirstDirectoryEntry(control, 259);
    const qsizetype bits = RareFirstDirectoryEntry(control, 258);
    const qsizetype width = RareFirstDirectoryEntry(control, 256);
    ASSERT_GT(compression, 0);
    ASSERT_GT(bits, 0);
    ASSERT_GT(width, 0);
    ASSERT_EQ(RareGet(control, width + 8, 2, false), 20u);
    const qsizetype bitsAt = qsizetype(RareGet(control, bits + 8, 4, false));
    struct
    {
        const char* name;
        int compression; // -1: no Compression entry (its tag an unknown one)
        int bits;        // of each of the preview's samples (16: the preview 10 wide, its strip as long)
        int type = 3;    // of the Compression entry
    } const c_Cases[] = {
        { "0", 0, 8 },     { "1", 1, 8 },     { "none", -1, 8 },   { "6", 6, 8 },        { "7", 7, 8 },
        { "8", 8, 8 },     { "32946", 32946, 8 }, { "34892", 34892, 8 }, { "65000", 65000, 8 }, { "99", 99, 8 },
        { "0, 16 bits", 0, 16 }, { "1, 16 bits", 1, 16 }, { "none, 16 bits", -1, 16 }, { "0, 4 bits", 0, 4 },
        { "0 as a BYTE", 0, 8, 1 }, { "0 as a LONG", 0, 8, 4 }, { "1 as a LONG", 1, 8, 4 },
    };
    const std::string expected = RareLoaded(folder + QStringLiteral("pv__ctrl.dng"));
    ASSERT_EQ(expected.rfind("refused", 0), std::string::npos) << expected;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.dng"));
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = control;
        if (c.compression < 0)
            RarePut(file, compression, 260, 2, false); // (a tag no reader knows, in the entries' order)
        else
            RarePut(file, compression + 8, uint32_t(c.compression), 4, false);
        RarePut(file, compression + 2, uint32_t(c.type), 2, false);
        for (int sample = 0; sample < 3; ++sample)
            RarePut(file, bitsAt + 2 * sample, uint32_t(c.bits), 2, false);
        if (c.bits == 16)
            RarePut(file, width + 8, 10, 2, false);
        ASSERT_TRUE(RareWriteAll(path, file));
        EXPECT_EQ(RareLoaded(path), expected);
    }
    EXPECT_EQ(RareLoaded(folder + QStringLiteral("pv__preview_compression0.dng")), expected);
    // outside DNG (DNGVersion's tag an unknown one): the same preview reader
    const qsizetype version = RareFirstDirectoryEntry(control, 50706);
    ASSERT_GT(version, 0);
    QByteArray notDng = control;
    RarePut(notDng, version, 50700, 2, false);
    ASSERT_TRUE(RareWriteAll(path, notDng));
    const std::string expectedNotDng = RareLoaded(path);
    ASSERT_EQ(expectedNotDng.rfind("refused", 0), std::string::npos) << expectedNotDng;
    for (const int value : { 0, -1 }) {
        SCOPED_TRACE(value);
        QByteArray file = notDng;
        if (value < 0)
            RarePut(file, compression, 260, 2, false);
        else
            RarePut(file, compression + 8, uint32_t(value), 2, false);
        ASSERT_TRUE(RareWriteAll(path, file));
        EXPECT_EQ(RareLoaded(path), expectedNotDng);
    }
}

TEST(RareFormatChecks, CollectedDngsOfColourFilterRepeatsLoadAsTheirControl)
{
    const QString folder = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-8/");
    const std::string control = RareLoaded(folder + QStringLiteral("cd__ctrl.dng"));
    ASSERT_EQ(control.rfind("refused", 0), std::string::npos) << control;
    for (const char* name : { "cd__dim2x4__le.dng", "cd__dim4x4__le.dng", "cd__dim6x6__le.dng" })
        EXPECT_EQ(RareLoaded(folder + QLatin1String(name)), control) << name;
}
