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

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    // (and uncompressed ones missing a byte of their rows)
    for (const char* name : { "dxt1_5x3_mip3.dds", "dxt5_7x9_mip4.dds", "dxt3_13x5.dds", "dxt1_7x1.dds",
                              "rgb_r5g6b5_nopitch_5x3.dds", "rgb_a8r8g8b8_5x3.dds" }) {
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

namespace {

// One channel of an uncompressed DDS pixel: its lowest bit and width (0
// for none).
struct SGdChannel
{
    unsigned shift, width;
};

// An uncompressed RGB DDS layout: bits a pixel, red, green, blue and alpha
// as the masks place them, whether the alpha flag is set, and the masks
// the header says where they are not those of the channels (junk bits).
struct SGdRgbLayout
{
    const char* what;
    unsigned bits;
    SGdChannel channels[4];
    bool alphaFlag;
    uint32_t alphaMaskWithoutFlag = 0;
};

uint32_t GdMaskOf(SGdChannel c)
{
    return c.width ? ((1u << c.width) - 1) << c.shift : 0;
}

void GdPut32(QByteArray* d, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*d)[at + i] = char(v >> (8 * i));
}

// A DDS of the layout, its pixels of seeded random levels packed as the
// masks place them (a later channel over an earlier one where they share
// bits), every bit outside the read channels random too; and the samples
// the masks give (RGBA, rows from the top): each channel's bits scaled to 8
// bits, or 16 where a channel read has more than 8, to the nearest; a
// missing colour 0, no alpha the full value. pitch 0: no pitch in the header.
QByteArray GdRgbDds(const SGdRgbLayout& l, int width, int height, int pitch, uint32_t seed,
                    std::vector<uint32_t>* want)
{
    QByteArray d(128, '\0');
    std::memcpy(d.data(), "DDS ", 4);
    GdPut32(&d, 4, 124);
    GdPut32(&d, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (pitch ? 0x8 : 0));
    GdPut32(&d, 12, uint32_t(height));
    GdPut32(&d, 16, uint32_t(width));
    GdPut32(&d, 20, uint32_t(pitch));
    GdPut32(&d, 76, 32);
    GdPut32(&d, 80, 0x40 | (l.alphaFlag ? 0x1 : 0));
    GdPut32(&d, 88, l.bits);
    for (int c = 0; c < 4; ++c)
        GdPut32(&d, 92 + 4 * c, GdMaskOf(l.channels[c]));
    if (!l.alphaFlag)
        GdPut32(&d, 104, l.alphaMaskWithoutFlag);
    uint32_t state = seed;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const int bytes = int(l.bits / 8), row = width * bytes, filePitch = pitch ? pitch : row;
    bool wide = false;
    for (int c = 0; c < 4; ++c)
        wide = wide || (l.channels[c].width > 8 && (c < 3 || l.alphaFlag));
    const double full = wide ? 65535 : 255;
    want->clear();
    for (int y = 0; y < height; ++y) {
        QByteArray line(filePitch, '\0');
        for (int i = 0; i < filePitch; ++i)
            line[i] = char(next());
        for (int x = 0; x < width; ++x) {
            uint32_t value = 0;
            for (int i = 0; i < bytes; ++i)
                value |= uint32_t(uint8_t(line[x * bytes + i])) << (8 * i);
            // each level put in its place; the other bits stay random
            for (int c = 0; c < 4; ++c) {
                const SGdChannel ch = l.channels[c];
                const uint32_t top = ch.width ? (1u << ch.width) - 1 : 0, level = next() % (top + 1);
                if (ch.width && (c < 3 || l.alphaFlag))
                    value = (value & ~(top << ch.shift)) | level << ch.shift;
            }
            for (int c = 0; c < 4; ++c) {
                const SGdChannel ch = l.channels[c];
                if (!ch.width || (c == 3 && !l.alphaFlag)) {
                    want->push_back(c < 3 ? 0 : uint32_t(full));
                    continue;
                }
                const uint32_t top = (1u << ch.width) - 1;
                want->push_back(uint32_t(std::lround(((value >> ch.shift) & top) * full / top)));
            }
            for (int i = 0; i < bytes; ++i)
                line[x * bytes + i] = char(value >> (8 * i));
        }
        d += line;
    }
    return d;
}

// A bitmap's samples in RGBA, rows from the top: of 8-bit RGB(A) or of
// FIT_RGB16 / FIT_RGBA16 (no alpha: the full value); empty for others.
std::vector<uint32_t> GdSamples(FIBITMAP* dib)
{
    std::vector<uint32_t> samples;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    const unsigned bpp = FreeImage_GetBPP(dib);
    const int width = int(FreeImage_GetWidth(dib)), height = int(FreeImage_GetHeight(dib));
    for (int y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(dib, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            if (type == FIT_BITMAP && (bpp == 24 || bpp == 32)) {
                const BYTE* px = line + size_t(x) * (bpp / 8);
                samples.insert(samples.end(), { px[FI_RGBA_RED], px[FI_RGBA_GREEN], px[FI_RGBA_BLUE],
                                                bpp == 32 ? px[FI_RGBA_ALPHA] : 255u });
            } else if (type == FIT_RGB16) {
                const auto* px = reinterpret_cast<const FIRGB16*>(line) + x;
                samples.insert(samples.end(), { px->red, px->green, px->blue, 65535u });
            } else if (type == FIT_RGBA16) {
                const auto* px = reinterpret_cast<const FIRGBA16*>(line) + x;
                samples.insert(samples.end(), { px->red, px->green, px->blue, px->alpha });
            } else {
                return {};
            }
        }
    }
    return samples;
}

// Where two RGBA sample lists of a width first differ; empty when equal.
std::string GdSamplesDiffer(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int width)
{
    if (got.size() != want.size())
        return std::to_string(got.size()) + " samples, not " + std::to_string(want.size());
    for (size_t i = 0; i < want.size(); ++i)
        if (got[i] != want[i])
            return "pixel " + std::to_string(i / 4 % size_t(width)) + "," + std::to_string(i / 4 / size_t(width)) +
                   " sample " + std::to_string(i % 4) + ": " + std::to_string(got[i]) + ", not " +
                   std::to_string(want[i]);
    return {};
}

QString GdWritten(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

TEST(GifDdsLayouts, UncompressedDdsLoadTheColoursTheirMasksGive)
{
    // FreeImage read the bytes of 24 and 32 bits as blue, green, red, alpha
    // whatever the masks, 8 bits as grey, 16-bit masks other than 4-4-4,
    // 5-5-5 and 5-6-5 as black, dropped 16-bit alpha and stepped 16-bit rows
    // by 24-bit ones without a pitch; it read right only A8R8G8B8, X8R8G8B8,
    // R8G8B8 and (without alpha, with a pitch) X4R4G4B4, X1R5G5B5, R5G6B5.
    const SGdRgbLayout c_Layouts[] = {
        { "A8R8G8B8", 32, { { 16, 8 }, { 8, 8 }, { 0, 8 }, { 24, 8 } }, true },
        { "X8R8G8B8", 32, { { 16, 8 }, { 8, 8 }, { 0, 8 }, { 0, 0 } }, false },
        { "X8R8G8B8, alpha mask without the flag", 32, { { 16, 8 }, { 8, 8 }, { 0, 8 }, { 0, 0 } }, false,
          0xFF000000u },
        { "A8R8G8B8 masks, alpha flag, no alpha mask", 32, { { 16, 8 }, { 8, 8 }, { 0, 8 }, { 0, 0 } }, true },
        { "A8B8G8R8", 32, { { 0, 8 }, { 8, 8 }, { 16, 8 }, { 24, 8 } }, true },
        { "X8B8G8R8", 32, { { 0, 8 }, { 8, 8 }, { 16, 8 }, { 0, 0 } }, false },
        { "R8G8B8A8", 32, { { 24, 8 }, { 16, 8 }, { 8, 8 }, { 0, 8 } }, true },
        { "R8G8B8", 24, { { 16, 8 }, { 8, 8 }, { 0, 8 }, { 0, 0 } }, false },
        { "B8G8R8", 24, { { 0, 8 }, { 8, 8 }, { 16, 8 }, { 0, 0 } }, false },
        { "R5G6B5", 16, { { 11, 5 }, { 5, 6 }, { 0, 5 }, { 0, 0 } }, false },
        { "B5G6R5", 16, { { 0, 5 }, { 5, 6 }, { 11, 5 }, { 0, 0 } }, false },
        { "X1R5G5B5", 16, { { 10, 5 }, { 5, 5 }, { 0, 5 }, { 0, 0 } }, false },
        { "A1R5G5B5", 16, { { 10, 5 }, { 5, 5 }, { 0, 5 }, { 15, 1 } }, true },
        { "X4R4G4B4", 16, { { 8, 4 }, { 4, 4 }, { 0, 4 }, { 0, 0 } }, false },
        { "A4R4G4B4", 16, { { 8, 4 }, { 4, 4 }, { 0, 4 }, { 12, 4 } }, true },
        { "A8R3G3B2", 16, { { 5, 3 }, { 2, 3 }, { 0, 2 }, { 8, 8 } }, true },
        { "G8R8", 16, { { 0, 8 }, { 8, 8 }, { 0, 0 }, { 0, 0 } }, false },
        { "R3G3B2", 8, { { 5, 3 }, { 2, 3 }, { 0, 2 }, { 0, 0 } }, false },
        { "R8", 8, { { 0, 8 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, false },
        { "A4 B2 G1 R1 of 8 bits", 8, { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 4, 4 } }, true },
        // channels of more than 8 bits: 16 bits a sample
        { "A2R10G10B10", 32, { { 20, 10 }, { 10, 10 }, { 0, 10 }, { 30, 2 } }, true },
        { "A2B10G10R10", 32, { { 0, 10 }, { 10, 10 }, { 20, 10 }, { 30, 2 } }, true },
        { "X2R10G10B10", 32, { { 20, 10 }, { 10, 10 }, { 0, 10 }, { 0, 0 } }, false },
        { "G16R16", 32, { { 0, 16 }, { 16, 16 }, { 0, 0 }, { 0, 0 } }, false },
        { "R16 of 24 bits with alpha of 8", 24, { { 8, 16 }, { 0, 0 }, { 0, 0 }, { 0, 8 } }, true },
        { "R16 of 16 bits", 16, { { 0, 16 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, false },
        { "X8R8G8B8 with a 12-bit alpha mask but no flag", 32, { { 16, 8 }, { 8, 8 }, { 0, 8 }, { 0, 0 } }, false,
          0xFFF00000u },
        // channels that share bits: grey in all three, alpha over blue
        { "R, G and B of the same 8 bits", 8, { { 0, 8 }, { 0, 8 }, { 0, 8 }, { 0, 0 } }, false },
        { "R8G8B8 with alpha over blue", 24, { { 16, 8 }, { 8, 8 }, { 0, 8 }, { 0, 8 } }, true },
        { "red and green sharing 4 bits of 16", 16, { { 0, 8 }, { 4, 8 }, { 12, 4 }, { 0, 0 } }, false },
    };
    struct SSize
    {
        int width, height, padding; // padding -1: no pitch in the header
    };
    const SSize c_Sizes[] = { { 5, 3, 0 }, { 1, 1, -1 }, { 7, 2, -1 }, { 3, 4, 3 } };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    uint32_t seed = 1;
    for (const SGdRgbLayout& l : c_Layouts) {
        for (const SSize& s : c_Sizes) {
            const std::string what = std::string(l.what) + ", " + std::to_string(s.width) + "x" +
                                     std::to_string(s.height) +
                                     (s.padding < 0 ? ", no pitch" : ", pitch + " + std::to_string(s.padding));
            SCOPED_TRACE(what);
            std::vector<uint32_t> want;
            const int row = s.width * int(l.bits / 8);
            const QByteArray bytes = GdRgbDds(l, s.width, s.height, s.padding < 0 ? 0 : row + s.padding, ++seed, &want);
            const QString path = GdWritten(dir, QStringLiteral("rgb.dds"), bytes);
            ASSERT_FALSE(path.isEmpty());
            qint64 maxPixels = -1;
            QString reason;
            EXPECT_TRUE(GdCheck(path, &maxPixels, &reason)) << reason.toStdString();
            EXPECT_EQ(maxPixels, qint64(s.width) * s.height);
            FIBITMAP* dib = LoadImageToFiBitmap(path, nullptr);
            ASSERT_NE(dib, nullptr) << LastImageLoadError().toStdString();
            // alpha where the file has an alpha channel, and only there;
            // 16 bits a sample where a channel has more than 8
            const bool alpha = l.alphaFlag && l.channels[3].width;
            bool wide = false;
            for (int c = 0; c < 4; ++c)
                wide = wide || (l.channels[c].width > 8 && (c < 3 || l.alphaFlag));
            EXPECT_EQ(FreeImage_GetImageType(dib), wide ? (alpha ? FIT_RGBA16 : FIT_RGB16) : FIT_BITMAP);
            if (!wide)
                EXPECT_EQ(FreeImage_GetBPP(dib), alpha ? 32u : 24u);
            EXPECT_EQ(int(FreeImage_GetWidth(dib)), s.width);
            EXPECT_EQ(int(FreeImage_GetHeight(dib)), s.height);
            const std::vector<uint32_t> got = GdSamples(dib);
            FreeImage_Unload(dib);
            EXPECT_EQ(GdSamplesDiffer(got, want, s.width), "");
        }
    }
}

TEST(GifDdsLayouts, UncompressedDdsLoadAsImageMagickDecodesThem)
{
    // ImageMagick's reader is right where FreeImage's was not: 16-bit alpha
    // (FreeImage dropped it) and 16-bit rows without a pitch (FreeImage
    // stepped them by 24-bit rows); A8R8G8B8 read right by both. ImageMagick
    // scales 5 bits down, the program to the nearest.
    for (const char* name : { "rgb_a1r5g5b5_5x3.dds", "rgb_a4r4g4b4_5x3.dds", "rgb_r5g6b5_nopitch_5x3.dds",
                              "rgb_a8r8g8b8_5x3.dds" }) {
        SCOPED_TRACE(name);
        const QString file = QLatin1String(name);
        const SGdPicture want = GdNetpbm(GdFixture(file.left(file.size() - 4) + QStringLiteral(".pam")));
        ASSERT_EQ(want.width, 5);
        std::string refusal;
        const SGdPicture got = GdLoaded(GdFixture(file), &refusal);
        EXPECT_GT(got.width, 0) << refusal;
        if (got.width > 0)
            EXPECT_EQ(GdDifference(got, want, file.contains(QLatin1String("r5g")) ? 1 : 0, 0), "");
    }
}

TEST(GifDdsLayouts, UncompressedDdsOfMasksNotReadAreRefusedNamingThem)
{
    struct
    {
        const char* what;
        unsigned bits;
        uint32_t flags; // 0x40 RGB, 0x1 alpha
        uint32_t masks[4];
        const char* refusal;
    } const c_Cases[] = {
        { "R32", 32, 0x40, { 0xFFFFFFFFu, 0, 0, 0 },
          "DDS-Dateien mit 32 Bit je Pixel und den Farbmasken R 0xffffffff, G 0x00000000, B 0x00000000 werden nicht "
          "unterstützt (nur Kanäle aus höchstens 16 aufeinanderfolgenden Bits)" },
        { "green of 17 bits", 32, 0x40, { 0x7FFFu, 0xFFFF8000u, 0, 0 },
          "DDS-Dateien mit 32 Bit je Pixel und den Farbmasken R 0x00007fff, G 0xffff8000, B 0x00000000 werden" },
        { "red of bits apart", 16, 0x40, { 0x0F0Fu, 0x00F0u, 0, 0 },
          "und den Farbmasken R 0x00000f0f, G 0x000000f0, B 0x00000000 werden nicht unterstützt" },
        { "alpha of 17 bits", 32, 0x41, { 0xFFu, 0x7F00u, 0, 0xFFFF8000u },
          "und den Farbmasken R 0x000000ff, G 0x00007f00, B 0x00000000, A 0xffff8000 werden" },
        { "blue outside 16 bits", 16, 0x40, { 0xF800u, 0x07E0u, 0x1F0000u, 0 },
          "DDS-Dateien mit 16 Bit je Pixel und den Farbmasken R 0x0000f800, G 0x000007e0, B 0x001f0000 "
          "werden" },
        { "no colour", 32, 0x41, { 0, 0, 0, 0xFF000000u },
          "und den Farbmasken R 0x00000000, G 0x00000000, B 0x00000000, A 0xff000000 werden" },
        { "4 bits a pixel", 4, 0x40, { 0x8u, 0x4u, 0x3u, 0 },
          "DDS-Dateien mit 4 Bit je Pixel werden nicht unterstützt" },
        { "1 bit a pixel", 1, 0x40, { 0x1u, 0x1u, 0x1u, 0 },
          "DDS-Dateien mit 1 Bit je Pixel werden nicht unterstützt" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.what);
        // a valid file of the layout's size: 4 x 4 pixels at their pitch
        const SGdRgbLayout plain{ "", 32, { { 16, 8 }, { 8, 8 }, { 0, 8 }, { 24, 8 } }, true };
        std::vector<uint32_t> ignored;
        QByteArray bytes = GdRgbDds(plain, 4, 4, 0, 7, &ignored);
        GdPut32(&bytes, 80, c.flags);
        GdPut32(&bytes, 88, c.bits);
        for (int i = 0; i < 4; ++i)
            GdPut32(&bytes, 92 + 4 * i, c.masks[i]);
        const QString path = GdWritten(dir, QStringLiteral("masks.dds"), bytes);
        ASSERT_FALSE(path.isEmpty());
        qint64 maxPixels = -1;
        QString reason;
        EXPECT_FALSE(GdCheck(path, &maxPixels, &reason));
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.refusal))) << reason.toStdString();
        EXPECT_EQ(LoadImageToFiBitmap(path, nullptr), nullptr);
        EXPECT_TRUE(LastImageLoadError().contains(QString::fromUtf8(c.refusal))) << LastImageLoadError().toStdString();
    }
}
