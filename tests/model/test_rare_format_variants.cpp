// XPM files are checked as FreeImage's decoder reads them: a string with a
// NUL byte (the decoder reads on in memory it never wrote), a pixel of no
// colour's key, a row shorter than the picture and a colour value the
// decoder does not read are refused naming the row or the colour, under
// every heap fill of the decoder. Valid files FreeImage refuses load by a
// copy it reads (PCX one pixel wide or high, XPM of 0 characters a pixel)
// or are refused naming what is not supported (SGI of 16 bits a channel).
// PCXs one pixel wide of a byte a line and XPM colour names followed by
// blanks, which FreeImage read past its blocks, load as ImageMagick decodes
// them; XPM colour names (which FreeImage looked up by stack bytes it never
// wrote) load as the X11 colours they name or are refused naming them, and
// values of "#" parted from the rest by any white space (which FreeImage
// refused) load as their colours; a value refused is named.

#include "model/image_decode.h"
#include "model/image_decode_isolated.h"
#include "model/image_files.h"
#include "tests/model/support/heap_fill_child.h"
#include "tests/support/child_process.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

QString VariantFixture(const char* name)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-8/") + QLatin1String(name);
}

QByteArray VariantRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file written to the folder and loaded through the program's checked
// load; the error when it is refused.
FIBITMAP* VariantLoad(const QTemporaryDir& dir, const char* name, int format, const QByteArray& bytes, int flags,
                      QString* error)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return nullptr;
    }
    f.close();
    error->clear();
    return LoadImageFileChecked(format, path, flags, error);
}

struct SRgb
{
    int r, g, b;
    bool operator==(const SRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const SRgb& c)
{
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The colour of a pixel counted from the top left, through the palette.
SRgb VariantPixel(FIBITMAP* dib, unsigned x, unsigned yFromTop)
{
    const BYTE* line = FreeImage_GetScanLine(dib, int(FreeImage_GetHeight(dib) - 1 - yFromTop));
    const unsigned bpp = FreeImage_GetBPP(dib);
    if (bpp <= 8) {
        const unsigned bit = x * bpp;
        const unsigned index = (line[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        const RGBQUAD& c = FreeImage_GetPalette(dib)[index];
        return { c.rgbRed, c.rgbGreen, c.rgbBlue };
    }
    const BYTE* p = line + x * (FreeImage_GetBPP(dib) / 8);
    return { p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE] };
}

// The picture an XPM of "#rrggbb" colours holds, parsed here: the rows'
// colours from the top.
std::vector<std::vector<SRgb>> VariantXpmPicture(const QByteArray& file)
{
    std::vector<QByteArray> strings;
    for (qsizetype at = file.indexOf('{'); (at = file.indexOf('"', at)) >= 0;) {
        const qsizetype end = file.indexOf('"', at + 1);
        strings.push_back(file.mid(at + 1, end - at - 1));
        at = end + 1;
    }
    const QList<QByteArray> values = strings.at(0).simplified().split(' ');
    const int width = values[0].toInt(), height = values[1].toInt(), colours = values[2].toInt();
    const int cpp = values[3].toInt();
    std::vector<std::pair<QByteArray, SRgb>> table;
    for (int i = 0; i < colours; ++i) {
        const QByteArray& s = strings.at(size_t(1 + i));
        const QByteArray hex = s.mid(s.indexOf('#', cpp) + 1, 6);
        table.push_back({ s.left(cpp), { hex.mid(0, 2).toInt(nullptr, 16), hex.mid(2, 2).toInt(nullptr, 16),
                                         hex.mid(4, 2).toInt(nullptr, 16) } });
    }
    std::vector<std::vector<SRgb>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QByteArray key = strings.at(size_t(1 + colours + y)).mid(x * cpp, cpp);
            for (const auto& [k, rgb] : table)
                if (k == key)
                    rows[size_t(y)].push_back(rgb);
        }
    return rows;
}

void VariantExpectPicture(FIBITMAP* dib, const std::vector<std::vector<SRgb>>& rows)
{
    ASSERT_EQ(FreeImage_GetHeight(dib), rows.size());
    for (unsigned y = 0; y < rows.size(); ++y) {
        ASSERT_EQ(FreeImage_GetWidth(dib), rows[y].size());
        for (unsigned x = 0; x < rows[y].size(); ++x)
            if (!(VariantPixel(dib, x, y) == rows[y][x])) {
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << VariantPixel(dib, x, y) << " for "
                              << rows[y][x];
                return;
            }
    }
}

// The offset of pixel x (of cpp characters) of row y (from the top) of an XPM.
qsizetype VariantXpmPixelAt(const QByteArray& file, int colours, int y, int x, int cpp)
{
    qsizetype at = file.indexOf('{');
    for (int s = 0; s < 1 + colours + y; ++s)
        at = file.indexOf('"', file.indexOf('"', at) + 1) + 1;
    // (at is now behind the closing quote of the string before the row)
    return file.indexOf('"', at) + 1 + x * cpp;
}

// The heap fills of the decoder a test can set: its own, and key
// characters of the XPM reproducer (' ', '.', 'X') besides others.
constexpr int c_VariantFills[] = { -1, 0x20, 0x2e, 0x58, 0xaa };

struct SFillsAfter
{
    ~SFillsAfter() { ImageDecode::SetDecoderHeapFillForTests(-1); }
};

} // namespace

TEST(RareFormatVariants, XpmStringsTheDecoderCannotReadWholeAreRefusedNamingTheirRowOrColourUnderEveryFill)
{
    const QByteArray control = VariantRead(VariantFixture("xpm_4097x3.xpm"));
    ASSERT_FALSE(control.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // the control loads as the picture it holds
    QString error;
    FIBITMAP* dib = VariantLoad(dir, "control.xpm", FIF_XPM, control, 0, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    VariantExpectPicture(dib, VariantXpmPicture(control));
    FreeImage_Unload(dib);

    const int colours = 43;
    const qsizetype colour5 = control.indexOf("\"+ c #1A2305\"");
    ASSERT_GT(colour5, 0);
    auto at = [&](int y, int x) { return VariantXpmPixelAt(control, colours, y, x, 1); };
    ASSERT_EQ(control.at(at(2, 4096) + 1), '"');
    struct SXpmCase
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    auto changed = [&](qsizetype offset, const QByteArray& with, qsizetype length = -1) {
        QByteArray b = control;
        return b.replace(offset, length < 0 ? with.size() : length, with);
    };
    const std::vector<SXpmCase> cases = {
        { "xpm_4097x3_nul2.xpm", VariantRead(VariantFixture("xpm_4097x3_nul2.xpm")),
          "XPM: Zeile 1 enthält ein Nullbyte" },
        { "nul in the last row's last pixel", changed(at(2, 4096), QByteArray(1, '\0')),
          "XPM: Zeile 3 enthält ein Nullbyte" },
        { "nul behind the last row's pixels", changed(at(2, 4097), QByteArray(1, '\0'), 0),
          "XPM: Zeile 3 enthält ein Nullbyte" },
        { "a key no colour has", changed(at(1, 99), "~"), "XPM: Pixel 100 von Zeile 2 hat keine der Farben der Datei" },
        { "a row one pixel short", changed(at(2, 4096), QByteArray(), 1),
          "XPM: Zeile 3 ist kürzer als die Breite des Bildes" },
        { "nul in a colour", changed(colour5 + 7, QByteArray(1, '\0')), "XPM: Farbe 6 enthält ein Nullbyte" },
        { "five hexadecimal digits", changed(colour5 + 6, "1A230", 6),
          "XPM: der Farbwert „#1A230“ der Farbe 6 wird nicht unterstützt" },
        { "a colour that is no hexadecimal number", changed(colour5 + 6, "1A23G5"),
          "XPM: der Farbwert „#1A23G5“ der Farbe 6 wird nicht unterstützt" },
        { "four digits, a carriage return, two", changed(colour5 + 10, "\r", 0),
          "XPM: der Farbwert „#1A23“ der Farbe 6 wird nicht unterstützt" },
        { "a form feed in the digits' place", changed(colour5 + 6, "\f1A2305", 6),
          "XPM: der Farbwert „#“ der Farbe 6 wird nicht unterstützt" },
        { "a monochrome value only", changed(colour5 + 3, "m"), "XPM: die Farbe 6 hat keinen Farbwert (Schlüssel „c“)" },
        { "an unknown colour name", changed(colour5 + 5, "nocolour", 7),
          "XPM: der Farbname „nocolour“ der Farbe 6 ist keine X11-Farbe" },
        { "no word after the key", changed(colour5 + 5, "\r", 7), "XPM: die Farbe 6 hat keinen Farbwert (Schlüssel „c“)" },
        { "a colour longer than what is read of it", changed(colour5 + 12, QByteArray(4090, ' '), 0),
          "XPM: Farbe 6 ist länger als 4096 Zeichen" },
    };
    const SFillsAfter fillsAfter;
    for (const SXpmCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.bytes, control);
        for (const int fill : c_VariantFills) {
            SCOPED_TRACE(fill);
            ImageDecode::SetDecoderHeapFillForTests(fill);
            FIBITMAP* loaded = VariantLoad(dir, "damaged.xpm", FIF_XPM, c.bytes, 0, &error);
            EXPECT_EQ(loaded, nullptr);
            if (loaded)
                FreeImage_Unload(loaded);
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        }
    }
}

TEST(RareFormatVariants, XpmColourValuesTheDecoderReadsLoadAsTheirColours)
{
    // two characters a pixel; #rgb, #rrrrggggbbbb, a colour name, None and
    // a second visual after the colour, tabs for spaces
    const QByteArray xpm = "/* XPM */\nstatic char *x[] = {\n\"3 2 5 2\",\n"
                           "\"aa c #f00\",\n\"bb c #00000000ffff\",\n\"cc c NavyBlue s mask\",\n"
                           "\"dd c None\",\n\"ee\tc\t#102030 m #ffffff\",\n"
                           "\"aabbcc\",\n\"ddeeaa\"\n};\n";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    FIBITMAP* dib = VariantLoad(dir, "colours.xpm", FIF_XPM, xpm, 0, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    const SRgb red{ 255, 0, 0 }, blue{ 0, 0, 255 }, navy{ 0, 0, 128 }, none{ 255, 255, 255 }, other{ 16, 32, 48 };
    VariantExpectPicture(dib, { { red, blue, navy }, { none, other, red } });
    FreeImage_Unload(dib);
}

TEST(RareFormatVariants, ValidFilesTheLibraryRefusesLoadAsTheirPictureOrAreRefusedNamingWhatIsNotSupported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    // an XPM of 0 characters a pixel: one colour everywhere (netpbm writes it)
    FIBITMAP* dib = VariantLoad(dir, "nb.xpm", FIF_XPM, VariantRead(VariantFixture("xpmnb_1x1.xpm")), 0, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    VariantExpectPicture(dib, { { { 0x90, 0xb2, 0xd5 } } });
    FreeImage_Unload(dib);
    const QByteArray wide = "/* XPM */\nstatic char *x[] = {\n\"4 3 1 0\",\n\"\tc #0A0B0C\",\n\"\",\n\"\",\n\"\"\n};\n";
    dib = VariantLoad(dir, "nb.xpm", FIF_XPM, wide, 0, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    const SRgb c{ 10, 11, 12 };
    VariantExpectPicture(dib, { { c, c, c, c }, { c, c, c, c }, { c, c, c, c } });
    FreeImage_Unload(dib);
    dib = VariantLoad(dir, "nb.xpm", FIF_XPM, wide, FIF_LOAD_NOPIXELS, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    EXPECT_EQ(FreeImage_GetWidth(dib), 4u);
    EXPECT_EQ(FreeImage_GetHeight(dib), 3u);
    FreeImage_Unload(dib);
    // 0 characters a pixel cannot tell two colours apart; rows missing
    for (const auto& [bytes, reason] :
         { std::pair<QByteArray, const char*>{
               "/* XPM */\nstatic char *x[] = {\n\"1 1 2 0\",\n\" c #000000\",\n\" c #ffffff\",\n\"\"\n};\n",
               "XPM mit 0 Zeichen je Pixel und mehr als einer Farbe wird nicht unterstützt" },
           { "/* XPM */\nstatic char *x[] = {\n\"1 2 1 0\",\n\" c #000000\",\n\"\"\n};\n",
             "die Datei ist kürzer, als ihre Kopfdaten angeben" } }) {
        dib = VariantLoad(dir, "nb.xpm", FIF_XPM, bytes, 0, &error);
        EXPECT_EQ(dib, nullptr);
        if (dib)
            FreeImage_Unload(dib);
        EXPECT_TRUE(error.contains(QString::fromUtf8(reason))) << error.toStdString();
    }

    // SGI of two bytes a channel
    dib = VariantLoad(dir, "sgi16.sgi", FIF_SGI, VariantRead(VariantFixture("sgi16_3x7.sgi")), 0, &error);
    EXPECT_EQ(dib, nullptr);
    if (dib)
        FreeImage_Unload(dib);
    for (const char* word : { "SGI", "16 Bit", "nicht unterstützt" })
        EXPECT_TRUE(error.contains(QString::fromUtf8(word))) << error.toStdString();
}

namespace {

// A PCX, run-length coded or verbatim: the rows' planes (bytes per line
// each); a palette of 256 colours after the data where given, of 16 in the
// header.
QByteArray VariantPcx(int width, int height, int planes, int bytesPerLine, const std::vector<QByteArray>& lines,
                      const QByteArray& palette = QByteArray(), int bits = 8, bool rle = true,
                      const QByteArray& headerPalette = QByteArray())
{
    QByteArray h(128, '\0');
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = rle ? 1 : 0;
    h[3] = char(bits);
    h.replace(16, headerPalette.size(), headerPalette);
    auto put16 = [&](int at, int v) {
        h[at] = char(v & 0xff);
        h[at + 1] = char(v >> 8);
    };
    put16(8, width - 1);
    put16(10, height - 1);
    put16(12, 72);
    put16(14, 72);
    h[65] = char(planes);
    put16(66, bytesPerLine);
    put16(68, 1);
    QByteArray data;
    for (const QByteArray& line : lines)
        for (const char b : line) {
            if (rle && uint8_t(b) >= 0xC0)
                data.append(char(0xC1));
            data.append(b);
        }
    if (!palette.isEmpty())
        data += char(0x0C) + palette;
    return h + data;
}

} // namespace

TEST(RareFormatVariants, PcxPicturesOnePixelWideOrHighAndVerbatimRowsLoadAsTheirPixels)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    // the reproducer: 1 x 1, three planes
    FIBITMAP* dib = VariantLoad(dir, "one.pcx", FIF_PCX, VariantRead(VariantFixture("pcx24_1x1.pcx")), 0, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    EXPECT_EQ(FreeImage_GetBPP(dib), 24u);
    VariantExpectPicture(dib, { { { 109, 114, 101 } } });
    FreeImage_Unload(dib);

    QByteArray palette(768, '\0');
    for (int i = 0; i < 256; ++i) {
        palette[3 * i] = char(i);
        palette[3 * i + 1] = char(255 - i);
        palette[3 * i + 2] = char(i * 7);
    }
    auto indexed = [&](int i) { return SRgb{ i, 255 - i, (i * 7) & 0xff }; };
    const SRgb black{ 0, 0, 0 }, white{ 255, 255, 255 };
    QByteArray sixteen(48, '\0');
    for (int i = 0; i < 16; ++i) {
        sixteen[3 * i] = char(i * 16);
        sixteen[3 * i + 1] = char(255 - i * 16);
        sixteen[3 * i + 2] = char(i + 1);
    }
    auto plane = [](int i) { return SRgb{ i * 16, 255 - i * 16, i + 1 }; };
    struct SPcxCase
    {
        const char* name;
        QByteArray bytes;
        std::vector<std::vector<SRgb>> picture;
    };
    const std::vector<SPcxCase> cases = {
        { "24 bits, 1 x 4", VariantPcx(1, 4, 3, 2,
                                       { QByteArray("\x10\x00\x20\x00\x30\x00", 6), QByteArray("\xc5\x00\x11\x00\x12\x00", 6),
                                         QByteArray("\x01\x00\x02\x00\xff\x00", 6), QByteArray("\x40\x00\x50\x00\x60\x00", 6) }),
          { { { 16, 32, 48 } }, { { 0xc5, 17, 18 } }, { { 1, 2, 255 } }, { { 64, 80, 96 } } } },
        { "24 bits, 3 x 1", VariantPcx(3, 1, 3, 4, { QByteArray("\x01\x02\x03\x00\x04\x05\x06\x00\xd7\x08\x09\x00", 12) }),
          { { { 1, 4, 0xd7 }, { 2, 5, 8 }, { 3, 6, 9 } } } },
        { "8 bits, 1 x 3",
          VariantPcx(1, 3, 1, 2,
                     { QByteArray("\x05\x00", 2), QByteArray("\xe0\x00", 2), QByteArray("\x07\x00", 2) }, palette),
          { { indexed(5) }, { indexed(0xe0) }, { indexed(7) } } },
        { "8 bits, 5 x 1", VariantPcx(5, 1, 1, 6, { QByteArray("\x01\x02\xc3\x04\x05\x00", 6) }, palette),
          { { indexed(1), indexed(2), indexed(0xc3), indexed(4), indexed(5) } } },
        // verbatim rows: FreeImage reads those of one plane and of four a
        // row apart
        { "8 bits verbatim, 4 x 3",
          VariantPcx(4, 3, 1, 4, { QByteArray("\x01\x02\x03\x04", 4), QByteArray("\xc5\x06\x07\x08", 4),
                                   QByteArray("\x09\x0a\x0b\xff", 4) },
                     palette, 8, false),
          { { indexed(1), indexed(2), indexed(3), indexed(4) },
            { indexed(0xc5), indexed(6), indexed(7), indexed(8) },
            { indexed(9), indexed(10), indexed(11), indexed(0xff) } } },
        { "8 bits verbatim, 1 x 2", VariantPcx(1, 2, 1, 2, { QByteArray("\x21\x00", 2), QByteArray("\xd2\x00", 2) },
                                               palette, 8, false),
          { { indexed(0x21) }, { indexed(0xd2) } } },
        { "1 bit verbatim, 10 x 2", VariantPcx(10, 2, 1, 2, { QByteArray("\xa0\xc0", 2), QByteArray("\x0f\x40", 2) },
                                               QByteArray(), 1, false),
          { { white, black, white, black, black, black, black, black, white, white },
            { black, black, black, black, white, white, white, white, black, white } } },
        { "1 bit in four planes verbatim, 3 x 2",
          VariantPcx(3, 2, 4, 2,
                     { QByteArray("\x80\x00\x40\x00\x20\x00\xe0\x00", 8),
                       QByteArray("\x00\x00\xe0\x00\x00\x00\x40\x00", 8) },
                     QByteArray(), 1, false, sixteen),
          { { plane(9), plane(10), plane(12) }, { plane(2), plane(10), plane(2) } } },
    };
    const SFillsAfter fillsAfter;
    for (const SPcxCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int fill : c_VariantFills) {
            SCOPED_TRACE(fill);
            ImageDecode::SetDecoderHeapFillForTests(fill);
            dib = VariantLoad(dir, "variant.pcx", FIF_PCX, c.bytes, 0, &error);
            ASSERT_NE(dib, nullptr) << error.toStdString();
            VariantExpectPicture(dib, c.picture);
            EXPECT_EQ(FreeImage_GetDotsPerMeterX(dib), 2835u);
            FreeImage_Unload(dib);
        }
        ImageDecode::SetDecoderHeapFillForTests(-1);
        dib = VariantLoad(dir, "variant.pcx", FIF_PCX, c.bytes, FIF_LOAD_NOPIXELS, &error);
        ASSERT_NE(dib, nullptr) << error.toStdString();
        EXPECT_FALSE(FreeImage_HasPixels(dib));
        EXPECT_EQ(FreeImage_GetWidth(dib), c.picture.front().size());
        EXPECT_EQ(FreeImage_GetHeight(dib), c.picture.size());
        FreeImage_Unload(dib);
    }
}

TEST(RareFormatVariants, TheLibrarysMessagesBecomeReasonsInTheProgramsWordsNamingTheFormat)
{
    // decoded without the file check: FreeImage's own refusals ("Error
    // reading pixel strings", "Invalid magic number", "DIB allocation
    // failed", "No 16 bit support", ...) told as the program's
    const QByteArray xpm = "/* XPM */\nstatic char *x[] = {\n\"2 2 1 1\",\n\"a c #102030\",\n\"aa\",\n\"aa\"\n};\n";
    QByteArray pcx = VariantPcx(2, 2, 1, 2, { QByteArray(2, '\x01'), QByteArray(2, '\x02') }, QByteArray(768, '\0'));
    QByteArray pcx2Bits = pcx, pcx2Planes = pcx;
    pcx2Bits[3] = 2;
    pcx2Planes[65] = 2;
    struct SMessageCase
    {
        const char* name;
        FREE_IMAGE_FORMAT fif;
        QByteArray bytes;
        const char* reason;
    };
    const std::vector<SMessageCase> cases = {
        { "an XPM without its last row", FIF_XPM, QByteArray(xpm).replace(",\n\"aa\"\n}", "\n}"),
          "XPM: der Decoder meldet beschädigte Bilddaten" },
        { "an XPM colour of five digits", FIF_XPM, QByteArray(xpm).replace("#102030", "#10203"),
          "XPM: der Decoder lehnt die Farbtabelle ab" },
        { "an XPM colour for monochrome screens", FIF_XPM, QByteArray(xpm).replace("a c #", "a m #"),
          "XPM: diese Variante des Formats wird nicht unterstützt" },
        { "an SGI of 16 bits a channel", FIF_SGI, VariantRead(VariantFixture("sgi16_3x7.sgi")),
          "SGI: diese Variante des Formats wird nicht unterstützt" },
        { "a PCX of 2 bits", FIF_PCX, pcx2Bits, "PCX: die Datei trägt nicht die Kennung des Formats" },
        { "a PCX of 8 bits in two planes", FIF_PCX, pcx2Planes, "PCX: der Decoder legt für diese Kopfdaten kein Bild an" },
    };
    for (const SMessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(c.bytes.constData()),
                                           c.bytes.size() };
        FIBITMAP* dib = nullptr;
        QString reason;
        EXPECT_EQ(ImageDecode::DecodeIsolated(c.fif, source, 0, &dib, &reason), ImageDecode::EOutcome::Damaged);
        EXPECT_EQ(dib, nullptr);
        if (dib)
            FreeImage_Unload(dib);
        EXPECT_EQ(reason.toStdString(), c.reason);
    }
    // the intact ones load
    for (const auto& [fif, bytes] : { std::pair<FREE_IMAGE_FORMAT, QByteArray>{ FIF_XPM, xpm }, { FIF_PCX, pcx } }) {
        const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
        FIBITMAP* dib = nullptr;
        QString reason;
        EXPECT_EQ(ImageDecode::DecodeIsolated(fif, source, 0, &dib, &reason), ImageDecode::EOutcome::Decoded)
            << reason.toStdString();
        if (dib)
            FreeImage_Unload(dib);
    }
    // and the check refuses the PCX layouts naming them
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [bytes, reason] :
         { std::pair<QByteArray, const char*>{
               pcx2Bits, "PCX-Bilder mit 2 Bit je Ebene und der Ebenenzahl 1 werden nicht unterstützt" },
           { pcx2Planes, "PCX-Bilder mit 8 Bit je Ebene und der Ebenenzahl 2 werden nicht unterstützt" } }) {
        QString error;
        FIBITMAP* dib = VariantLoad(dir, "layout.pcx", FIF_PCX, bytes, 0, &error);
        EXPECT_EQ(dib, nullptr);
        if (dib)
            FreeImage_Unload(dib);
        EXPECT_TRUE(error.contains(QString::fromUtf8(reason))) << error.toStdString();
    }
}

namespace {

QString VariantFixture9(const char* name)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-9/") + QLatin1String(name);
}

// The rows of a binary PPM of 8 bits a sample, from the top; empty when it
// is none.
std::vector<std::vector<SRgb>> VariantPpmPicture(const QByteArray& ppm)
{
    QList<QByteArray> header;
    qsizetype at = 0;
    while (header.size() < 4 && at < ppm.size()) {
        while (at < ppm.size() && std::isspace(uint8_t(ppm[at])))
            ++at;
        const qsizetype from = at;
        while (at < ppm.size() && !std::isspace(uint8_t(ppm[at])))
            ++at;
        header << ppm.mid(from, at - from);
    }
    ++at;
    if (header.size() < 4 || header[0] != "P6" || header[3] != "255")
        return {};
    const int width = header[1].toInt(), height = header[2].toInt();
    if (width < 1 || height < 1 || ppm.size() - at < qsizetype(3) * width * height)
        return {};
    std::vector<std::vector<SRgb>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, at += 3)
            rows[size_t(y)].push_back({ uint8_t(ppm[at]), uint8_t(ppm[at + 1]), uint8_t(ppm[at + 2]) });
    return rows;
}

// ImageMagick's decode of the file; empty when it reads none.
std::vector<std::vector<SRgb>> VariantImageMagickPicture(const QString& convert, const QString& path)
{
    const TestSupport::SChildRun run =
        TestSupport::RunChild(convert, { path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("ppm:-") });
    return run.Ok() ? VariantPpmPicture(run.out) : std::vector<std::vector<SRgb>>();
}

// A binary PPM of the rows.
QByteArray VariantPpm(const std::vector<std::vector<SRgb>>& rows)
{
    QByteArray out = "P6\n" + QByteArray::number(qsizetype(rows.front().size())) + ' ' +
                     QByteArray::number(qsizetype(rows.size())) + "\n255\n";
    for (const auto& row : rows)
        for (const SRgb& c : row)
            out.append(char(c.r)).append(char(c.g)).append(char(c.b));
    return out;
}

} // namespace

TEST(RareFormatVariants, PcxOnePixelWideOfOneByteALineLoadAsAnotherReaderDecodesThem)
{
    // FreeImage's reader of three planes takes each plane's pixels from the
    // plane's bytes of the row: the decoder program's copy of a PCX one pixel
    // wide is two wide, and where a line holds one byte (ImageMagick and
    // netpbm write 24-bit PCXs so) it read a byte past its row block, twice
    // a row. The copy's lines now hold its window. Of 1 to 16 rows, written
    // by ImageMagick, by netpbm (collected) and here (runs and verbatim, a
    // byte and two a line, 24 bits and 8 bits of a palette), each loads as
    // ImageMagick decodes it, under the decoder's own heap and a fill.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // the collected ones beside ImageMagick's decodes
    QString error;
    for (const char* name : { "pcx_im_rgb_1x1", "pcx_nb_24bit_1x7", "pcx_own_8b3p_1x1_rle" }) {
        SCOPED_TRACE(name);
        const QByteArray bytes = VariantRead(VariantFixture9((std::string(name) + ".pcx").c_str()));
        const auto reference = VariantPpmPicture(VariantRead(VariantFixture9((std::string(name) + ".ref.ppm").c_str())));
        ASSERT_FALSE(reference.empty());
        FIBITMAP* dib = VariantLoad(dir, "collected.pcx", FIF_PCX, bytes, 0, &error);
        ASSERT_NE(dib, nullptr) << error.toStdString();
        VariantExpectPicture(dib, reference);
        FreeImage_Unload(dib);
    }
    QByteArray palette(768, '\0');
    for (int i = 0; i < 256; ++i) {
        palette[3 * i] = char(255 - i);
        palette[3 * i + 1] = char(i * 3);
        palette[3 * i + 2] = char(i);
    }
    // a colour of each row (samples above 191 are coded as runs of one)
    auto colour = [](int y) { return SRgb{ (40 * y + 200) & 0xff, (97 * y + 3) & 0xff, 255 - 13 * y }; };
    const SFillsAfter fillsAfter;
    for (int rows = 1; rows <= 16; ++rows) {
        SCOPED_TRACE(rows);
        std::vector<std::vector<SRgb>> picture;
        std::vector<QByteArray> one, two, indexed;
        for (int y = 0; y < rows; ++y) {
            const SRgb c = colour(y);
            picture.push_back({ c });
            one.push_back(QByteArray(1, char(c.r)) + char(c.g) + char(c.b));
            two.push_back(QByteArray(1, char(c.r)) + '\x11' + char(c.g) + '\x22' + char(c.b) + '\x33');
            indexed.push_back(QByteArray(1, char(c.r)));
        }
        const QString source = dir.filePath(QStringLiteral("source.ppm"));
        const QString made = dir.filePath(QStringLiteral("made.pcx"));
        {
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(VariantPpm(picture));
        }
        ASSERT_TRUE(TestSupport::RunChild(convert, { source, QStringLiteral("-type"), QStringLiteral("TrueColor"),
                                                     made })
                        .Ok());
        const QByteArray byImageMagick = VariantRead(made);
        ASSERT_EQ(byImageMagick.at(65), 3); // (three planes of a byte a line)
        ASSERT_EQ(byImageMagick.at(66), 1);
        const std::pair<const char*, QByteArray> c_Files[] = {
            { "ImageMagick's", byImageMagick },
            { "runs, a byte a line", VariantPcx(1, rows, 3, 1, one) },
            { "verbatim, a byte a line", VariantPcx(1, rows, 3, 1, one, QByteArray(), 8, false) },
            { "runs, two bytes a line", VariantPcx(1, rows, 3, 2, two) },
            { "8 bits of a palette, a byte a line", VariantPcx(1, rows, 1, 1, indexed, palette) },
        };
        for (const auto& [name, bytes] : c_Files) {
            SCOPED_TRACE(name);
            const QString path = dir.filePath(QStringLiteral("written.pcx"));
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(bytes);
            }
            const auto reference = VariantImageMagickPicture(convert, path);
            ASSERT_EQ(reference.size(), size_t(rows));
            for (const int fill : { -1, 0xaa }) {
                SCOPED_TRACE(fill);
                ImageDecode::SetDecoderHeapFillForTests(fill);
                FIBITMAP* dib = VariantLoad(dir, "variant.pcx", FIF_PCX, bytes, 0, &error);
                ASSERT_NE(dib, nullptr) << error.toStdString();
                VariantExpectPicture(dib, reference);
                FreeImage_Unload(dib);
            }
            ImageDecode::SetDecoderHeapFillForTests(-1);
        }
    }
}

TEST(RareFormatVariants, XpmColourNamesFollowedByBlanksOrTabsLoadAsAnotherReaderDecodesThemWithout)
{
    // FreeImage reads a colour name up to a word of one or two characters:
    // at a space ending the string it looks two bytes past the string's
    // block. The decoder program's copy gives every colour name as
    // "#rrggbb"; at one and two characters a pixel, blanks and tabs after
    // names, after "#rrggbb" and a second visual (which it reads within the
    // string), each picture is ImageMagick's decode of the file without
    // them (ImageMagick takes a tab for part of the name).
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    // the collected one and its control beside ImageMagick's decodes
    for (const char* name : { "trail1", "plain" }) {
        SCOPED_TRACE(name);
        const QByteArray bytes = VariantRead(VariantFixture9((std::string(name) + ".xpm").c_str()));
        const auto reference = VariantPpmPicture(VariantRead(VariantFixture9((std::string(name) + ".ref.ppm").c_str())));
        ASSERT_FALSE(reference.empty());
        FIBITMAP* dib = VariantLoad(dir, "collected.xpm", FIF_XPM, bytes, 0, &error);
        ASSERT_NE(dib, nullptr) << error.toStdString();
        VariantExpectPicture(dib, reference);
        FreeImage_Unload(dib);
    }
    const char* const c_Values[] = { "red", "LightBlue", "navy", "yellow", "#102030", "DarkGreen s mask" };
    const char* const c_After[] = { " ", "  ", "\t", " \t", "\t ", "   \t\t" };
    const SFillsAfter fillsAfter;
    for (const int cpp : { 1, 2 }) {
        SCOPED_TRACE(cpp);
        for (const char* after : c_After) {
            SCOPED_TRACE(QByteArray(after).toPercentEncoding().toStdString());
            // a colour of each value (keys "a", "b", ... or "aA", "bB", ...), the
            // pixels of each colour in a 3 x 2 picture
            auto key = [&](int i) {
                return cpp == 1 ? QByteArray(1, char('a' + i)) : QByteArray(1, char('a' + i)) + char('A' + i);
            };
            QByteArray plain = "/* XPM */\nstatic char *x[] = {\n\"3 2 6 " + QByteArray::number(cpp) + "\",\n";
            QByteArray blanks = plain;
            for (int i = 0; i < 6; ++i) {
                // (a tab between the key and "c" too)
                const QByteArray colour = key(i) + (i % 2 ? "\tc " : " c ") + c_Values[i];
                plain += '"' + colour + "\",\n";
                blanks += '"' + colour + after + "\",\n";
            }
            const QByteArray rows = '"' + key(0) + key(1) + key(2) + "\",\n\"" + key(3) + key(4) + key(5) + "\"\n};\n";
            plain += rows;
            blanks += rows;
            const QString path = dir.filePath(QStringLiteral("plain.xpm"));
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(plain);
            }
            const auto reference = VariantImageMagickPicture(convert, path);
            ASSERT_EQ(reference.size(), 2u);
            for (const int fill : { -1, 0x20, 0xaa }) {
                SCOPED_TRACE(fill);
                ImageDecode::SetDecoderHeapFillForTests(fill);
                FIBITMAP* dib = VariantLoad(dir, "blanks.xpm", FIF_XPM, blanks, 0, &error);
                ASSERT_NE(dib, nullptr) << error.toStdString();
                VariantExpectPicture(dib, reference);
                FreeImage_Unload(dib);
            }
            ImageDecode::SetDecoderHeapFillForTests(-1);
        }
    }
}

namespace {

QString VariantFixture10(const char* name)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-10-xpm/") + QLatin1String(name);
}

// The stack below the caller's frame, where the next calls' frames lie,
// filled with the byte (as calls before leave it).
__attribute__((noinline)) void VariantFillStack(unsigned char byte)
{
    volatile unsigned char block[64 * 1024];
    for (size_t i = 0; i < sizeof block; ++i)
        block[i] = byte;
}

// What a checked load of the file gives: its pixels from the top, or the
// refusal.
QByteArray VariantLoadOutcome(const QString& path)
{
    QString error;
    FIBITMAP* dib = LoadImageFileChecked(FIF_XPM, path, 0, &error);
    if (!dib)
        return "refused: " + error.toUtf8();
    QByteArray out = "loaded:";
    for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) {
        out += y ? " /" : "";
        for (unsigned x = 0; x < FreeImage_GetWidth(dib); ++x) {
            const SRgb c = VariantPixel(dib, x, y);
            out += ' ' + QByteArray::number(c.r) + ',' + QByteArray::number(c.g) + ',' + QByteArray::number(c.b);
        }
    }
    FreeImage_Unload(dib);
    return out;
}

// Whether a load's outcome is the one expected: the same pixels, or a
// refusal giving the reason expected ("refused: <reason>").
bool VariantOutcomeIs(const QByteArray& outcome, const QByteArray& expected)
{
    return expected.startsWith("refused: ") ? outcome.startsWith("refused: ") && outcome.contains(expected.mid(9))
                                            : outcome == expected;
}

QByteArray VariantPictureOutcome(const std::vector<std::vector<SRgb>>& rows)
{
    QByteArray out = "loaded:";
    for (size_t y = 0; y < rows.size(); ++y) {
        out += y ? " /" : "";
        for (const SRgb& c : rows[y])
            out += ' ' + QByteArray::number(c.r) + ',' + QByteArray::number(c.g) + ',' + QByteArray::number(c.b);
    }
    return out;
}

} // namespace

TEST(RareFormatVariants, XpmColourNamesAreReadAsX11ReadsThemTheSameAloneAfterOtherFilesAndUnderEveryFill)
{
    // FreeImage's lookup of a colour name drops its white space but leaves
    // the byte in its place unwritten: "blue\r" found blue or "blue3", and
    // "yellow green" yellow, by what lay on the stack, in the decoder and in
    // the program's own check. Names are read as X11 reads them (words up to
    // the next key, joined by a blank, letters of either case alike) and
    // given to FreeImage as "#rrggbb"; a name X11 does not know is refused
    // naming it. Each file gives the same opened in a fresh process (under
    // two heap fills), here after other files and other stack contents, and
    // under the decoder's heap fills.
    if (TestSupport::RunAsHeapFillChild(VariantLoadOutcome))
        return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SRgb red{ 255, 0, 0 }, blue{ 0, 0, 255 }, yellowGreen{ 154, 205, 50 }, lightBlue{ 173, 216, 230 };
    const SRgb darkSlateGray{ 47, 79, 79 }, steelBlue3{ 79, 148, 205 }, navy{ 0, 0, 128 };
    const SRgb lightGoldenrodYellow{ 250, 250, 210 };
    struct SName
    {
        const char* value; // after "c "
        SRgb colour;
        const char* refusedName; // the name a refusal gives, or null
        const char* parting = " c "; // between the pixel's characters and the value
    };
    const SRgb orange{ 255, 128, 0 }, white{ 255, 255, 255 };
    const std::vector<SName> names = {
        { "yellow green", yellowGreen, nullptr },
        { "Yellow  Green", yellowGreen, nullptr },
        { "YELLOWGREEN", yellowGreen, nullptr },
        { "yellow\tgreen", yellowGreen, nullptr },
        { "yellow\rgreen\f", yellowGreen, nullptr },
        { "blue\r", blue, nullptr },
        { "blue\f", blue, nullptr },
        { "blue\v", blue, nullptr },
        { "blue\t", blue, nullptr },
        { "blue \r\n", blue, nullptr },
        { "SteelBlue3\r", steelBlue3, nullptr },
        { "light blue", lightBlue, nullptr },
        { "LIGHT\vBlue", lightBlue, nullptr },
        { "dark slate gray", darkSlateGray, nullptr },
        { "Dark Slate  Gray\r", darkSlateGray, nullptr },
        { "light goldenrod yellow", lightGoldenrodYellow, nullptr },
        { "navy s mask\r", navy, nullptr },
        { "navy\fm white", navy, nullptr },
        { "red g4 #000 g grey", red, nullptr },
        { "yellow greenish", {}, "yellow greenish" },
        { "blue\r3", {}, "blue 3" },
        { "light  bluish\r", {}, "light bluish" },
        { "gray101", {}, "gray101" },
        { "dark slate", {}, "dark slate" },
        // values of "#" and "None" parted by any white space, as libXpm,
        // netpbm and ImageMagick read them (FreeImage refused the first ones)
        { "#102030\r", { 16, 32, 48 }, nullptr },
        { "#A0B0C0\f", { 160, 176, 192 }, nullptr },
        { "#405060\v", { 64, 80, 96 }, nullptr },
        { "#abc\r", { 170, 187, 204 }, nullptr },
        { "#0000ffff8080\r\n", { 0, 255, 128 }, nullptr },
        { "#102030\r\f\v", { 16, 32, 48 }, nullptr },
        { "#405060\f m white", { 64, 80, 96 }, nullptr },
        { "\r#102030", { 16, 32, 48 }, nullptr },
        { "\f None", { 255, 255, 255 }, nullptr },
        { "None\r", { 255, 255, 255 }, nullptr },
        // the key and its value, or the characters and the key, parted by
        // any white space (libXpm and netpbm read both, ImageMagick the second)
        { "#ff8000", orange, nullptr, " c\r" },
        { "#ff8000", orange, nullptr, " c\n" },
        { "#ff8000", orange, nullptr, " c\f" },
        { "#ff8000", orange, nullptr, " c\v" },
        { "#ff8000", orange, nullptr, "\rc " },
        { "#ff8000", orange, nullptr, "\nc " },
        { "#ff8000", orange, nullptr, "\fc " },
        { "#ff8000", orange, nullptr, "\vc\t" },
        { "#ff8000", orange, nullptr, "\r\fc\v\n" },
        { "None", white, nullptr, " c\r" },
        { "None", white, nullptr, " c\v" },
        { "None", white, nullptr, "\nc " },
        { "None", white, nullptr, "\fc\f" },
        { "navy", navy, nullptr, "\rc\n" },
    };
    const QByteArray head = "/* XPM */\nstatic char *x[] = {\n";
    // each name the second colour of a 2 x 2 picture
    QStringList paths;
    QByteArrayList expected;
    auto write = [&](const QByteArray& bytes, const QByteArray& outcome) {
        const QString path = dir.filePath(QStringLiteral("name%1.xpm").arg(paths.size()));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        paths << path;
        expected << outcome;
    };
    for (const SName& n : names)
        write(head + "\"2 2 2 1\",\n\"a c red\",\n\"b" + n.parting + n.value + "\",\n\"ab\",\n\"ba\"\n};\n",
              n.refusedName ? "refused: " + QByteArray("XPM: der Farbname „") + n.refusedName +
                                  "“ der Farbe 2 ist keine X11-Farbe"
                            : VariantPictureOutcome({ { red, n.colour }, { n.colour, red } }));
    // those found as colours of one file, two characters a pixel, between
    // colours of "#" (the picture: each colour in turn, and backwards)
    {
        QByteArray colours, forth, back;
        std::vector<SRgb> row;
        int count = 0;
        for (const SName& n : names) {
            if (n.refusedName)
                continue;
            const QByteArray key = QByteArray(1, char('A' + count / 26)) + char('a' + count % 26);
            colours += "\"" + key + n.parting + n.value + "\",\n";
            forth += key;
            back.prepend(key);
            row.push_back(n.colour);
            ++count;
        }
        colours.prepend("\"#0 c #102030\",\n");
        colours += "\"#1 c #405060\",\n";
        forth = "#0" + forth + "#1";
        back = "#1" + back + "#0";
        row.insert(row.begin(), SRgb{ 16, 32, 48 });
        row.push_back(SRgb{ 64, 80, 96 });
        std::vector<SRgb> reversed(row.rbegin(), row.rend());
        write(head + "\"" + QByteArray::number(count + 2) + " 2 " + QByteArray::number(count + 2) + " 2\",\n" +
                  colours + "\"" + forth + "\",\n\"" + back + "\"\n};\n",
              VariantPictureOutcome({ row, reversed }));
    }
    // a name of 0 characters a pixel (one colour everywhere)
    write(head + "\"2 2 1 0\",\n\" c yellow green\r\",\n\"\",\n\"\"\n};\n",
          VariantPictureOutcome({ { yellowGreen, yellowGreen }, { yellowGreen, yellowGreen } }));
    // the collected ones beside the pictures they name
    for (const auto& [file, reference] :
         { std::pair<const char*, const char*>{ "yellowgreen.xpm", "yellowgreen.ref.ppm" },
           { "name_cr.xpm", "blue.ref.ppm" } }) {
        const auto picture = VariantPpmPicture(VariantRead(VariantFixture10(reference)));
        ASSERT_FALSE(picture.empty()) << reference;
        paths << VariantFixture10(file);
        expected << VariantPictureOutcome(picture);
    }
    ASSERT_EQ(expected.size(), paths.size());

    // here, after the files before and other bytes on the stack, under the
    // decoder's heap fills
    const SFillsAfter fillsAfter;
    for (const auto& [stack, fill] : { std::pair<int, int>{ 0x00, -1 }, { '3', 0x20 }, { 0xaa, 0xaa }, { ' ', 0x2e } }) {
        SCOPED_TRACE(QStringLiteral("stack %1, heap fill %2").arg(stack).arg(fill).toStdString());
        ImageDecode::SetDecoderHeapFillForTests(fill);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(i < qsizetype(names.size()) ? QByteArray(names[size_t(i)].value).toPercentEncoding().toStdString()
                                                     : paths[i].toStdString());
            VariantFillStack(uint8_t(stack));
            const QByteArray outcome = VariantLoadOutcome(paths[i]);
            EXPECT_TRUE(VariantOutcomeIs(outcome, expected[i])) << outcome.toStdString() << "\nfor\n"
                                                                << expected[i].toStdString();
        }
    }
    ImageDecode::SetDecoderHeapFillForTests(-1);
    // alone in fresh processes (the collected ones each alone, the file of
    // many names after them)
    for (const QStringList& items : { QStringList{ paths.at(paths.size() - 2) }, QStringList{ paths.last() },
                                      QStringList{ paths.at(qsizetype(names.size())), paths.at(1), paths.at(20) } }) {
        QString failure;
        const auto results = TestSupport::RunUnderTwoHeapFills(items, &failure);
        ASSERT_EQ(results.size(), size_t(items.size())) << failure.toStdString();
        for (qsizetype i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].toStdString());
            const QByteArray want = expected.at(paths.indexOf(items[i]));
            for (const QByteArray& outcome : results[size_t(i)])
                EXPECT_TRUE(VariantOutcomeIs(outcome, want)) << outcome.toStdString() << "\nfor\n"
                                                             << want.toStdString();
        }
    }
}
