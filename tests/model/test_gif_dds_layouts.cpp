// GIFs and DDS files that FreeImage's decoders read wrong, loaded through
// the program's path (the file check and the isolated decoder) against
// another reader's decode: interlaced GIFs of 2 to 4 rows, whose rows after
// the first stayed palette colour 0, and DXT1/3/5 DDS whose sides are no
// multiple of 4 (rows and columns cut, every row of blocks read one block
// off, files smaller than a block given no picture) or whose DXT3/5 colour
// blocks were given DXT1's three colours and transparent black. The files
// and ImageMagick's decodes are in tests/model/fixtures/hostile-8/
// (make_gif_dds.py).

#include "model/image_file_check.h"
#include "model/image_files.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString GdFixture(const QString& name)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-8/") + name;
}

QByteArray GdRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture as RGBA bytes, rows from the top.
struct SGdPicture
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// A binary PPM (P6) or PAM (P7, RGB_ALPHA) of 8 bits a sample; an empty
// picture when the file is neither.
SGdPicture GdNetpbm(const QString& path)
{
    const QByteArray d = GdRead(path);
    SGdPicture p;
    int depth = 3;
    qsizetype pixels = -1;
    if (d.startsWith("P6\n")) {
        const QList<QByteArray> head = d.split('\n');
        if (head.size() < 4 || head[2] != "255")
            return {};
        const QList<QByteArray> size = head[1].split(' ');
        p.width = size.value(0).toInt();
        p.height = size.value(1).toInt();
        pixels = head[0].size() + head[1].size() + head[2].size() + 3;
    } else if (d.startsWith("P7\n")) {
        const qsizetype end = d.indexOf("ENDHDR\n");
        if (end < 0)
            return {};
        for (const QByteArray& line : d.left(end).split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f[0] == "WIDTH")
                p.width = f.value(1).toInt();
            else if (f[0] == "HEIGHT")
                p.height = f.value(1).toInt();
            else if (f[0] == "DEPTH")
                depth = f.value(1).toInt();
            else if (f[0] == "MAXVAL" && f.value(1) != "255")
                return {};
        }
        if (depth != 4)
            return {};
        pixels = end + 7;
    }
    if (pixels < 0 || p.width < 1 || p.height < 1 || d.size() - pixels != qsizetype(p.width) * p.height * depth)
        return {};
    for (qsizetype i = 0; i < qsizetype(p.width) * p.height; ++i) {
        const auto* px = reinterpret_cast<const uint8_t*>(d.constData() + pixels + i * depth);
        p.rgba.insert(p.rgba.end(), { px[0], px[1], px[2], depth == 4 ? px[3] : uint8_t(255) });
    }
    return p;
}

// A bitmap's picture in RGBA.
SGdPicture GdPictureOf(FIBITMAP* dib)
{
    SGdPicture p;
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(dib);
    if (!rgba)
        return p;
    p.width = int(FreeImage_GetWidth(rgba));
    p.height = int(FreeImage_GetHeight(rgba));
    for (int y = 0; y < p.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(rgba, p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            const BYTE* px = line + 4 * x;
            p.rgba.insert(p.rgba.end(), { px[FI_RGBA_RED], px[FI_RGBA_GREEN], px[FI_RGBA_BLUE], px[FI_RGBA_ALPHA] });
        }
    }
    FreeImage_Unload(rgba);
    return p;
}

// The file loaded through the program's path; an empty picture and the
// reason when it is refused.
SGdPicture GdLoaded(const QString& path, std::string* refusal)
{
    FIBITMAP* dib = LoadImageToFiBitmap(path, nullptr);
    if (!dib) {
        *refusal = LastImageLoadError().toStdString();
        return {};
    }
    SGdPicture p = GdPictureOf(dib);
    FreeImage_Unload(dib);
    return p;
}

// The first pixel, counted from the top left, where a and b differ by more
// than the tolerances (colour, alpha); empty when they agree.
std::string GdDifference(const SGdPicture& got, const SGdPicture& want, int colourTolerance, int alphaTolerance)
{
    if (got.width != want.width || got.height != want.height)
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", not " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    for (size_t i = 0; i < want.rgba.size(); ++i) {
        const int tolerance = i % 4 == 3 ? alphaTolerance : colourTolerance;
        if (std::abs(int(got.rgba[i]) - int(want.rgba[i])) > tolerance) {
            const size_t pixel = i / 4;
            return "pixel " + std::to_string(pixel % size_t(want.width)) + "," +
                   std::to_string(pixel / size_t(want.width)) + " sample " + std::to_string(i % 4) + ": " +
                   std::to_string(got.rgba[i]) + ", not " + std::to_string(want.rgba[i]);
        }
    }
    return {};
}

// The flags of a GIF's first image descriptor (-1 without one).
int GdFirstFrameFlags(const QByteArray& d)
{
    qsizetype pos = 13 + ((d.size() > 10 && (d[10] & 0x80)) ? 3 * (2 << (d[10] & 7)) : 0);
    while (pos < d.size()) {
        if (uint8_t(d[pos]) == 0x2c)
            return pos + 9 < d.size() ? uint8_t(d[pos + 9]) : -1;
        if (uint8_t(d[pos]) != 0x21)
            return -1;
        for (pos += 2; pos < d.size() && d[pos] != 0;)
            pos += 1 + uint8_t(d[pos]);
        ++pos;
    }
    return -1;
}

uint32_t GdLe32(const QByteArray& d, qsizetype at)
{
    return uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 | uint32_t(uint8_t(d[at + 2])) << 16 |
           uint32_t(uint8_t(d[at + 3])) << 24;
}

// The structure check of a file as the loader makes it.
bool GdCheck(const QString& path, qint64* maxPixels, QString* reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ImageFileCheck::CheckStructure(fd, QFileInfo(path).size(), FIF_DDS, false, reason, maxPixels);
    ::close(fd);
    return ok;
}

} // namespace

TEST(GifDdsLayouts, GifsOfOneToNineRowsLoadTheRowsTheyHoldInterlacedOrNot)
{
    struct SCase
    {
        QString file, picture;
        bool interlaced;
    };
    std::vector<SCase> cases;
    for (int rows = 1; rows <= 9; ++rows) {
        const QString picture = QStringLiteral("rows5x%1.ppm").arg(rows);
        cases.push_back({ QStringLiteral("gif_rows5x%1_plain.gif").arg(rows), picture, false });
        cases.push_back({ QStringLiteral("gif_rows5x%1_interlaced.gif").arg(rows), picture, true });
    }
    // a frame at (4, 5) of a 12 x 10 screen: the first frame is read, at its
    // own size; and the same frame followed by a plain one of 5 x 9
    for (const char* name : { "gif_frame5x3_at4x5_in12x10_interlaced.gif", "gif_two_frames_first5x3_interlaced.gif" })
        cases.push_back({ QLatin1String(name), QStringLiteral("rows5x3.ppm"), true });
    // the reproducers: ImageMagick wrote the interlaced ones. Its writer
    // gives the second pass a row 4 (the last row again) and each later row
    // one place late: of 3 rows row 1 is lost, of 4 the rows after the first
    // are in another order, so gif_interlaced_8x3/8x4.im.ppm (ImageMagick's
    // reader) are what those files hold; the plain one holds its picture
    for (int rows = 2; rows <= 4; ++rows)
        cases.push_back({ QStringLiteral("gif_interlaced_8x%1.gif").arg(rows),
                          rows == 2 ? QStringLiteral("rows8x2.ppm")
                                    : QStringLiteral("gif_interlaced_8x%1.im.ppm").arg(rows),
                          true });
    cases.push_back({ QStringLiteral("gif_plain_8x3.gif"), QStringLiteral("rows8x3.ppm"), false });
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // (the file is what its name says)
        const int flags = GdFirstFrameFlags(GdRead(GdFixture(c.file)));
        ASSERT_GE(flags, 0);
        EXPECT_EQ((flags & 0x40) != 0, c.interlaced);
        const SGdPicture want = GdNetpbm(GdFixture(c.picture));
        ASSERT_GT(want.width, 0) << c.picture.toStdString();
        std::string refusal;
        const SGdPicture got = GdLoaded(GdFixture(c.file), &refusal);
        EXPECT_GT(got.width, 0) << refusal;
        if (got.width > 0)
            EXPECT_EQ(GdDifference(got, want, 0, 0), "");
    }
}

TEST(GifDdsLayouts, DxtDdsOfAnySideLoadAtTheirOwnSizeAsAnotherReaderDecodesThem)
{
    const char* const c_Sizes[] = { "1x1", "2x2", "3x7", "4x4", "5x3", "6x9", "7x1", "8x6", "9x9", "13x5" };
    QStringList files;
    for (const char* coding : { "dxt1", "dxt3", "dxt5" })
        for (const char* size : c_Sizes)
            files << QStringLiteral("%1_%2.dds").arg(QLatin1String(coding), QLatin1String(size));
    files << QStringLiteral("dxt1_5x3_mip3.dds") << QStringLiteral("dxt5_7x9_mip4.dds");
    // DXT3 and DXT5 colour blocks whose first colour is not above the second
    files << QStringLiteral("dxt3_8x4_colours_ascending.dds") << QStringLiteral("dxt5_8x4_colours_ascending.dds");
    // the reproducer smaller than a block, beside ImageMagick's decode
    files << QStringLiteral("ddsdxt1_3x7.dds");
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString path = GdFixture(file);
        const QByteArray bytes = GdRead(path);
        ASSERT_GE(bytes.size(), 128);
        const int width = int(GdLe32(bytes, 16)), height = int(GdLe32(bytes, 12));
        // the check takes the blocks of the size rounded up to 4, and allows
        // the picture its own size
        qint64 maxPixels = -1;
        QString reason;
        EXPECT_TRUE(GdCheck(path, &maxPixels, &reason)) << reason.toStdString();
        EXPECT_EQ(maxPixels, qint64(width) * height);
        const SGdPicture want =
            GdNetpbm(GdFixture(file.left(file.size() - 4) + (file.startsWith("dds") ? ".ref.ppm" : ".pam")));
        ASSERT_EQ(want.width, width);
        ASSERT_EQ(want.height, height);
        std::string refusal;
        const SGdPicture got = GdLoaded(path, &refusal);
        EXPECT_GT(got.width, 0) << refusal;
        // ImageMagick rounds DXT5's alpha steps down, the program to the
        // nearest (as FreeImage); the reproducer's reference holds no alpha
        const int alphaTolerance = file.startsWith("dxt5") ? 1 : file.startsWith("dds") ? 255 : 0;
        if (got.width > 0)
            EXPECT_EQ(GdDifference(got, want, 0, alphaTolerance), "");
    }
}

TEST(GifDdsLayouts, DxtDdsMissingBlocksOfItsRoundedUpSizeOrOfAMipmapAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : { "dxt1_5x3_mip3.dds", "dxt5_7x9_mip4.dds", "dxt3_13x5.dds", "dxt1_7x1.dds" }) {
        SCOPED_TRACE(name);
        const QByteArray whole = GdRead(GdFixture(QLatin1String(name)));
        ASSERT_GT(whole.size(), 128);
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(whole.left(whole.size() - 1)), whole.size() - 1);
        f.close();
        QString reason;
        qint64 maxPixels = -1;
        EXPECT_FALSE(GdCheck(path, &maxPixels, &reason));
        EXPECT_EQ(LoadImageToFiBitmap(path, nullptr), nullptr);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(LastImageLoadError().contains(reason)) << LastImageLoadError().toStdString();
    }
}

TEST(GifDdsLayouts, DxtReproducerOfSidesNoMultipleOfFourLoadsAsFreeImageReadsItsBlocksAtWholeBlocks)
{
    // 318 x 155: FreeImage gave 316 x 152, every row of blocks one block
    // off. FreeImage decodes DXT1 right when the header's size is whole
    // blocks: a copy saying 320 x 156, cut to 318 x 155, is the reference.
    const QString path = GdFixture(QStringLiteral("ddsdxt1_318x155.dds"));
    QByteArray whole = GdRead(path);
    ASSERT_EQ(whole.mid(84, 4), QByteArray("DXT1"));
    ASSERT_EQ(GdLe32(whole, 16), 318u);
    ASSERT_EQ(GdLe32(whole, 12), 155u);
    whole[16] = char(320 & 0xff);
    whole[17] = char(320 >> 8);
    whole[12] = char(156);
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(whole.data()), DWORD(whole.size()));
    ASSERT_NE(memory, nullptr);
    FIBITMAP* blocks = FreeImage_LoadFromMemory(FIF_DDS, memory, 0);
    FreeImage_CloseMemory(memory);
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(blocks), 320u);
    FIBITMAP* cut = FreeImage_Copy(blocks, 0, 0, 318, 155);
    FreeImage_Unload(blocks);
    ASSERT_NE(cut, nullptr);
    const SGdPicture want = GdPictureOf(cut);
    FreeImage_Unload(cut);
    std::string refusal;
    const SGdPicture got = GdLoaded(path, &refusal);
    ASSERT_GT(got.width, 0) << refusal;
    EXPECT_EQ(GdDifference(got, want, 0, 0), "");
}

TEST(GifDdsLayouts, DdsCodingsTheDecoderGivesNoPictureForAreRefusedNamingThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray valid = GdRead(GdFixture(QStringLiteral("dxt1_4x4.dds")));
    ASSERT_EQ(valid.size(), 128 + 8);
    struct
    {
        const char* what;
        uint32_t formatFlags;
        QByteArray code;
        uint32_t bits;
        const char* refusal;
    } const c_Cases[] = {
        { "DXT2", 0x4, "DXT2", 0,
          "DDS-Dateien mit der Kompression DXT2 werden nicht unterstützt (nur DXT1, DXT3 und DXT5)" },
        { "DXT4", 0x4, "DXT4", 0, "DDS-Dateien mit der Kompression DXT4 werden nicht unterstützt" },
        { "BC5 as ATI2", 0x4, "ATI2", 0, "DDS-Dateien mit der Kompression ATI2 werden nicht unterstützt" },
        { "the DX10 header", 0x4, "DX10", 0, "DDS-Dateien mit der Kompression DX10 werden nicht unterstützt" },
        { "a Direct3D format number", 0x4, QByteArray("\x71\x00\x00\x00", 4), 0,
          "DDS-Dateien mit der Kompression 0x00000071 werden nicht unterstützt" },
        { "luminance", 0x20000, QByteArray(4, '\0'), 8,
          "DDS-Dateien ohne RGB-Farbwerte und ohne Kompression (Helligkeit, Alpha allein, YUV) werden nicht "
          "unterstützt" },
        { "RGB of 12 bits", 0x40, QByteArray(4, '\0'), 12,
          "DDS-Dateien mit 12 Bit je Pixel werden nicht unterstützt" },
    };
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = valid;
        for (int i = 0; i < 4; ++i) {
            bytes[80 + i] = char(c.formatFlags >> (8 * i));
            bytes[84 + i] = c.code[i];
            bytes[88 + i] = char(c.bits >> (8 * i));
        }
        const QString path = dir.filePath(QStringLiteral("a.dds"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        EXPECT_EQ(LoadImageToFiBitmap(path, nullptr), nullptr);
        EXPECT_TRUE(LastImageLoadError().contains(QString::fromUtf8(c.refusal))) << LastImageLoadError().toStdString();
    }
}
