// Files of the rarer formats found in the wild: a valid run-length BMP as
// ImageMagick writes it loads; a GIF and a JPEG 2000 code stream that declare
// far more pixels than their data holds, and PICTs whose rows overrun the
// decoder's row buffer, are refused before any decoder reads them. Intact
// files of the same kinds still load.

#include "model/image_files.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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
