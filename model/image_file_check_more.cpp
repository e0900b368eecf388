// Structure checks of formats only FreeImage decodes (in the isolated
// child): XPM, SGI, Radiance HDR, DDS, IFF, XBM, Koala and MNG. Each reads
// its header as FreeImage's decoder reads it and weighs the declared size
// against the bytes its coding needs at best, before a decoder allocates
// what the header asks for.

#include "model/image_file_check_reader.h"
#include "model/xpm_colour.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ImageFileCheck {

namespace {

// a * b, or limit + 1 where that exceeds limit (non-negative factors)
qint64 TimesWithin(qint64 a, qint64 b, qint64 limit)
{
    return b > 0 && a > limit / b ? limit + 1 : a * b;
}

// An integer as sscanf's %d reads it (white space, a sign, digits); false
// for anything else and for values an int does not hold.
bool ScanInt(const QByteArray& text, qsizetype* at, qint64* value)
{
    qsizetype p = *at;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n' || text[p] == '\r' ||
                               text[p] == '\v' || text[p] == '\f'))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+'))
        negative = text[p++] == '-';
    const qsizetype digits = p;
    qint64 v = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        v = v * 10 + (text[p++] - '0');
        if (v > INT_MAX)
            return false;
    }
    if (p == digits)
        return false;
    *value = negative ? -v : v;
    *at = p;
    return true;
}

} // namespace

// ---- XPM ------------------------------------------------------------------------------

namespace {

QString XpmRowText(const char* text, qint64 row)
{
    return FileCheckTr(text).arg(row + 1);
}

// A colour name as a refusal shows it: its bytes as ISO Latin-1 (X11's
// names are), control characters as "?", at most 40 characters.
QString XpmShownName(const std::string& name)
{
    QString shown;
    for (const char c : name) {
        if (shown.size() == 40) {
            shown += QChar(0x2026);
            break;
        }
        const uint8_t b = uint8_t(c);
        shown += b < 0x20 || (b >= 0x7f && b < 0xa0) ? QChar('?') : QChar(b);
    }
    return shown;
}

} // namespace

// FreeImage reads the values string ("width height colours chars-per-pixel")
// after the opening brace, then one string a colour, then one string a row:
// strings are found by their quotes, whatever lies between them. It keeps
// each string up to its first NUL byte and reads a row's pixels from that
// copy, chars-per-pixel characters each, looked up among the colours' keys:
// behind a NUL it reads memory it never wrote, a key no colour has gives
// palette entry 0 (black above 256 colours). Every string must hold what is read from it: no NUL
// byte, a colour's key and a value the decoder reads ("#" and digits,
// "None", or an X11 colour name, which the decoder program gives FreeImage
// as "#rrggbb": model/xpm_colour.h), a row of width pixels of the colours'
// keys. A name X11 does not know is refused naming it. With 0 characters a
// pixel (one colour) the decoder program hands FreeImage a copy of one
// character a pixel.
bool CheckXpm(const CReader& r, QString* reason, qint64* maxPixels)
{
    CStream s(r, 0);
    uint8_t c = 0;
    do {
        if (!s.Byte(&c))
            return Fail(reason, BadHeader());
    } while (c != '{');
    // Reads the next quoted string: its length (-1: none before the end),
    // the first kept bytes of it (up to limit), whether it holds a NUL byte.
    // onByte sees each byte of it with its place.
    bool nul = false;
    auto nextString = [&](QByteArray* text, qint64 limit, const auto& onByte) -> qint64 {
        do {
            if (!s.Byte(&c))
                return -1;
        } while (c != '"');
        nul = false;
        for (qint64 length = 0;; ++length) {
            if (!s.Byte(&c))
                return -1;
            if (c == '"')
                return length;
            nul = nul || c == 0;
            if (text && length < limit)
                text->append(char(c));
            if (!onByte(length, c))
                return -2;
        }
    };
    const auto anyByte = [](qint64, uint8_t) { return true; };
    QByteArray values;
    if (nextString(&values, 256, anyByte) < 0 || nul)
        return Fail(reason, BadHeader());
    qint64 v[4];
    qsizetype at = 0;
    for (qint64& value : v)
        if (!ScanInt(values, &at, &value) || value < 0)
            return Fail(reason, BadHeader());
    const qint64 width = v[0], height = v[1], colours = v[2], cpp = v[3];
    if (width == 0 || height == 0 || colours == 0)
        return Fail(reason, BadHeader());
    if (cpp == 0 && colours != 1)
        return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP(
                                "ImageFileCheck",
                                "XPM mit 0 Zeichen je Pixel und mehr als einer Farbe wird nicht unterstützt")));
    // each pixel takes chars-per-pixel characters of the file, each string
    // two quotes
    if ((cpp > 0 && (width > r.Size() / cpp || height > r.Size() / (width * cpp))) || height > r.Size() / 2 ||
        colours > r.Size() / (cpp + 2))
        return Fail(reason, SizeNotForFile());
    // The colours' keys: with one or two characters a pixel a table.
    std::vector<bool> small(cpp <= 2 ? size_t(1) << (8 * cpp) : 0);
    std::set<QByteArray> keys;
    for (qint64 i = 0; i < colours; ++i) {
        QByteArray colour;
        const qint64 length = nextString(&colour, 4096, anyByte);
        if (length < 0)
            return Fail(reason, ShortFile());
        if (nul)
            return Fail(reason,
                        XpmRowText(QT_TRANSLATE_NOOP("ImageFileCheck", "XPM: Farbe %1 enthält ein Nullbyte"), i));
        if (length < cpp)
            return Fail(reason, XpmRowText(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                             "XPM: Farbe %1 ist kürzer als ihr Schlüssel"),
                                           i));
        // (a value FreeImage would read further than the bytes kept here is refused)
        if (length > colour.size())
            return Fail(reason, XpmRowText(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                             "XPM: Farbe %1 ist länger als 4096 Zeichen"),
                                           i));
        const XpmColour::SValue value =
            XpmColour::Read(std::string_view(colour.constData(), size_t(colour.size())), size_t(cpp));
        if (value.kind == XpmColour::EKind::UnknownName)
            return Fail(reason,
                        FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                      "XPM: der Farbname „%2“ der Farbe %1 ist keine X11-Farbe"))
                            .arg(QString::number(i + 1), XpmShownName(value.name)));
        if (value.kind == XpmColour::EKind::BadHex)
            return Fail(reason,
                        FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                      "XPM: der Farbwert „%2“ der Farbe %1 wird nicht unterstützt"))
                            .arg(QString::number(i + 1), XpmShownName(value.name)));
        if (value.kind != XpmColour::EKind::Hex && value.kind != XpmColour::EKind::None &&
            value.kind != XpmColour::EKind::Name)
            return Fail(reason, XpmRowText(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                             "XPM: die Farbe %1 hat keinen Farbwert (Schlüssel „c“)"),
                                           i));
        if (cpp <= 2) {
            size_t key = 0;
            for (qint64 k = 0; k < cpp; ++k)
                key = key << 8 | uint8_t(colour[k]);
            small[key] = true;
        } else {
            keys.insert(colour.left(cpp));
        }
    }
    // The rows: width keys each, every one a colour's.
    const qint64 pixelChars = width * cpp;
    std::string key;
    size_t smallKey = 0;
    qint64 unknownAt = -1;
    const auto pixelByte = [&](qint64 place, uint8_t byte) {
        if (place >= pixelChars)
            return true;
        if (cpp <= 2)
            smallKey = (smallKey << 8 | byte) & (small.size() - 1);
        else
            key.push_back(char(byte));
        if ((place + 1) % cpp != 0)
            return true;
        const bool known = cpp <= 2 ? bool(small[smallKey]) : keys.count(QByteArray::fromStdString(key)) > 0;
        key.clear();
        smallKey = 0;
        if (!known)
            unknownAt = place / cpp;
        return known;
    };
    for (qint64 y = 0; y < height; ++y) {
        unknownAt = -1;
        const qint64 length = nextString(nullptr, 0, pixelByte);
        if (length == -1)
            return Fail(reason, ShortFile());
        if (nul)
            return Fail(reason,
                        XpmRowText(QT_TRANSLATE_NOOP("ImageFileCheck", "XPM: Zeile %1 enthält ein Nullbyte"), y));
        if (unknownAt >= 0)
            return Fail(reason, XpmRowText(QT_TRANSLATE_NOOP(
                                               "ImageFileCheck",
                                               "XPM: Pixel %2 von Zeile %1 hat keine der Farben der Datei"),
                                           y)
                                    .arg(unknownAt + 1));
        if (length < pixelChars)
            return Fail(reason, XpmRowText(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                             "XPM: Zeile %1 ist kürzer als die Breite des Bildes"),
                                           y));
    }
    *maxPixels = width * height;
    return true;
}

// ---- SGI ------------------------------------------------------------------------------

// One byte a channel (FreeImage reads no other: two are refused as not
// supported); verbatim rows one channel after the other, or run-length rows
// found through a table of row offsets:
// each row's runs stand for exactly its width (a count byte: with the high
// bit, that many literal bytes; without, the next byte that many times;
// zero after the row).
bool CheckSgi(const CReader& r, bool headerOnly, QString* reason, qint64* maxPixels)
{
    uint8_t h[108];
    if (!r.Read(0, h, sizeof h))
        return Fail(reason, ShortFile());
    const bool rle = h[2] == 1;
    const int dimension = BE16(h + 4);
    const qint64 width = BE16(h + 6);
    const qint64 height = dimension < 2 ? 1 : BE16(h + 8);
    const qint64 channels = dimension < 3 ? 1 : BE16(h + 10);
    if (BE16(h) == 474 && h[3] == 2)
        return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                          "SGI-Bilder mit 16 Bit je Kanal werden nicht unterstützt")));
    if (BE16(h) != 474 || h[3] != 1 || BE32(h + 104) != 0 || width < 1 || height < 1 || channels < 1 || channels > 4)
        return Fail(reason, BadHeader());
    *maxPixels = width * height;
    const qint64 rows = height * channels;
    if (!rle)
        return 512 + rows * width <= r.Size() || Fail(reason, ShortFile());
    if (512 + rows * 8 > r.Size())
        return Fail(reason, ShortFile());
    if (headerOnly)
        return true;
    std::vector<uint8_t> table(size_t(rows * 4));
    if (!r.Read(512, table.data(), rows * 4))
        return Fail(reason, ShortFile());
    // rows that share their data are walked once; rows that overlap
    // otherwise would be walked again and again: a bound on the bytes read
    std::set<qint64> walked;
    qint64 budget = 2 * r.Size() + (1 << 16);
    CStream s(r, 512 + rows * 8);
    for (qint64 i = 0; i < rows; ++i) {
        const qint64 offset = BE32(&table[size_t(i * 4)]);
        if (!walked.insert(offset).second)
            continue;
        if (offset < 512 + rows * 8 || !s.Seek(offset))
            return Fail(reason, ShortFile());
        qint64 produced = 0;
        while (produced < width) {
            uint8_t count;
            if (!s.Byte(&count))
                return Fail(reason, ShortFile());
            const qint64 n = count & 0x7F;
            if (n == 0 || produced + n > width)
                return Fail(reason, BadData());
            if ((count & 0x80 ? !s.Skip(n) : !s.Skip(1)))
                return Fail(reason, ShortFile());
            produced += n;
        }
        budget -= s.Pos() - offset;
        if (budget < 0)
            return Fail(reason, BadData());
    }
    return true;
}

// ---- Radiance HDR ---------------------------------------------------------------------

// Header lines of at most 256 bytes up to an empty line, the format line,
// then "-Y height +X width" (or "+X a +Y b", which FreeImage reads as height
// a and width b). A scanline of 8 to 32,767 pixels may be run-length coded:
// four header bytes, then per channel runs of at most 127 from two bytes;
// any other is four bytes a pixel.
bool CheckHdr(const CReader& r, QString* reason, qint64* maxPixels)
{
    qint64 pos = 0;
    auto line = [&](QByteArray* text) {
        text->clear();
        for (int i = 0; i < 256; ++i) {
            char c;
            if (!r.Read(pos++, &c, 1))
                return false;
            text->append(c);
            if (c == '\n')
                return true;
        }
        return false;
    };
    QByteArray text;
    if (!line(&text) || !text.startsWith("#?"))
        return Fail(reason, BadHeader());
    bool format = false;
    for (;;) {
        if (!line(&text))
            return Fail(reason, BadHeader());
        if (text[0] == '\0' || text[0] == '\n')
            break;
        format = format || text == "FORMAT=32-bit_rle_rgbe\n";
    }
    if (!format || !line(&text))
        return Fail(reason, BadHeader());
    // the size line as sscanf matches it (white space in the pattern
    // matches any, also none)
    auto scan = [&](const char* first, const char* second, qint64* a, qint64* b) {
        qsizetype at = 0;
        auto literal = [&](const char* word) {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
                ++at;
            const qsizetype n = qsizetype(std::strlen(word));
            if (text.mid(at, n) != word)
                return false;
            at += n;
            return true;
        };
        return literal(first) && ScanInt(text, &at, a) && literal(second) && ScanInt(text, &at, b);
    };
    qint64 height = 0, width = 0;
    if (!scan("-Y", "+X", &height, &width) && !scan("+X", "+Y", &height, &width))
        return Fail(reason, BadHeader());
    if (width < 1 || height < 1)
        return Fail(reason, BadHeader());
    const qint64 line8 = width >= 8 && width <= 0x7FFF ? 4 + 4 * 2 * ((width + 126) / 127) : 4 * width;
    if (height > (r.Size() - pos) / line8)
        return Fail(reason, ShortFile());
    *maxPixels = width * height;
    return true;
}

// ---- DDS ------------------------------------------------------------------------------

// The decoder program reads the 128-byte header, then the top level alone:
// DXT1 (8 bytes) or DXT3 and DXT5 (16 bytes) blocks of 4 x 4 pixels over
// the size rounded up to whole blocks, or rows of 8, 16, 24 or 32 bits a
// pixel at the header's pitch, each channel's mask a run of at most 16 bits.
// Other codings (DXT2, DXT4, luminance, ...) and masks are refused naming
// them. A valid file holds the top level, at its pitch, and the mipmaps its
// header counts (each level half the one above, at least a pixel or a
// block), for every face of a cube map and every slice of a volume.
bool CheckDds(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t h[128];
    if (!r.Read(0, h, sizeof h))
        return Fail(reason, ShortFile());
    if (std::memcmp(h, "DDS ", 4) != 0 || LE32(h + 4) != 124 || LE32(h + 76) != 32)
        return Fail(reason, BadHeader());
    const uint32_t flags = LE32(h + 8), formatFlags = LE32(h + 80), caps2 = LE32(h + 112);
    const qint64 height = LE32(h + 12), width = LE32(h + 16);
    const qint64 pitch = int32_t(LE32(h + 20)), depth = LE32(h + 24), mipmaps = LE32(h + 28);
    const qint64 bits = LE32(h + 88);
    if (width < 1 || height < 1 || width > INT_MAX || height > INT_MAX)
        return Fail(reason, BadHeader());
    *maxPixels = 0;
    const bool rgb = formatFlags & 0x40;
    qint64 blockBytes = 0;
    // (codings the decoder gives no picture for are refused naming them)
    if (!rgb) {
        if (!(formatFlags & 0x4))
            return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                              "DDS-Dateien ohne RGB-Farbwerte und ohne Kompression "
                                                              "(Helligkeit, Alpha allein, YUV) werden nicht unterstützt")));
        if (std::memcmp(h + 84, "DXT1", 4) == 0) {
            blockBytes = 8;
        } else if (std::memcmp(h + 84, "DXT3", 4) == 0 || std::memcmp(h + 84, "DXT5", 4) == 0) {
            blockBytes = 16;
        } else {
            const bool printable = std::all_of(h + 84, h + 88, [](uint8_t c) { return c >= 0x20 && c < 0x7f; });
            const QString code = printable ? QString::fromLatin1(reinterpret_cast<const char*>(h + 84), 4).trimmed()
                                           : QStringLiteral("0x%1").arg(LE32(h + 84), 8, 16, QLatin1Char('0'));
            return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                              "DDS-Dateien mit der Kompression %1 werden nicht "
                                                              "unterstützt (nur DXT1, DXT3 und DXT5)"))
                                    .arg(code));
        }
    } else if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                          "DDS-Dateien mit %1 Bit je Pixel werden nicht unterstützt"))
                                .arg(bits));
    } else {
        // red, green, blue and (with the alpha flag) alpha: each a run of
        // at most 16 bits inside the pixel (they may share bits), some colour
        const bool alpha = formatFlags & 0x1;
        const uint32_t masks[4] = { LE32(h + 92), LE32(h + 96), LE32(h + 100), alpha ? LE32(h + 104) : 0 };
        const uint32_t inside = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        bool readable = (masks[0] | masks[1] | masks[2]) != 0;
        for (const uint32_t mask : masks) {
            const uint32_t run = mask ? mask >> __builtin_ctz(mask) : 0;
            readable = readable && !(run & (run + 1)) && run <= 0xFFFF && !(mask & ~inside);
        }
        if (!readable) {
            QString layout = QStringLiteral("R 0x%1, G 0x%2, B 0x%3")
                                 .arg(masks[0], 8, 16, QLatin1Char('0'))
                                 .arg(masks[1], 8, 16, QLatin1Char('0'))
                                 .arg(masks[2], 8, 16, QLatin1Char('0'));
            if (alpha)
                layout += QStringLiteral(", A 0x%1").arg(masks[3], 8, 16, QLatin1Char('0'));
            return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                              "DDS-Dateien mit %1 Bit je Pixel und den Farbmasken %2 "
                                                              "werden nicht unterstützt (nur Kanäle aus höchstens 16 "
                                                              "aufeinanderfolgenden Bits)"))
                                    .arg(bits)
                                    .arg(layout));
        }
    }
    const qint64 data = r.Size() - 128;
    // the bytes of one surface of a level
    auto levelBytes = [&](int level) {
        const qint64 w = std::max<qint64>(width >> level, 1), h = std::max<qint64>(height >> level, 1);
        if (blockBytes)
            return TimesWithin(TimesWithin((w + 3) / 4, (h + 3) / 4, data), blockBytes, data);
        return TimesWithin((w * bits + 7) / 8, h, data);
    };
    qint64 top = levelBytes(0);
    qint64 readEnd = top; // how far the decoder reads
    if (rgb) {
        const qint64 row = (width * bits + 7) / 8;
        const qint64 filePitch = (flags & 0x8) ? pitch : row;
        if (filePitch < row)
            return Fail(reason, BadHeader());
        top = TimesWithin(filePitch, height, data);
        readEnd = std::min(TimesWithin(filePitch, height - 1, data) + row, data + 1);
    }
    int levels = 1;
    if ((flags & 0x20000) && mipmaps > 1) {
        int chain = 1;
        while (chain < 32 && (std::max(width, height) >> chain) > 0)
            ++chain;
        levels = int(std::min<qint64>(mipmaps, chain));
    }
    const bool volume = (caps2 & 0x200000) && (flags & 0x800000) && depth > 1;
    qint64 surfaces = top;
    for (int level = 1; level < levels && surfaces <= data; ++level) {
        const qint64 slices = volume ? std::max<qint64>(depth >> level, 1) : 1;
        surfaces += TimesWithin(levelBytes(level), slices, data);
    }
    if (volume)
        surfaces += TimesWithin(top, depth - 1, data);
    const qint64 faces = (caps2 & 0x200) ? std::max(1, __builtin_popcount(caps2 & 0xFC00)) : 1;
    if (TimesWithin(std::min(surfaces, data + 1), faces, data) > data || readEnd > data)
        return Fail(reason, ShortFile());
    *maxPixels = width * height;
    return true;
}

// ---- IFF (ILBM and PBM) ---------------------------------------------------------------

// FreeImage reads the chunks of the FORM in turn, as far as its size: the
// bitmap header (BMHD) allocates the bitmap, and the body (BODY) is
// decoded from its start, row after row, past the chunk if need be. An
// ILBM row holds every bit plane (a mask as one more), each padded to 16
// pixels; a PBM row a byte a pixel (three above 8 planes), padded to an
// even length. ILBM of any compression, and PBM of compression 1, are
// ByteRun1: a count byte n of 0..127 copies n + 1 bytes, of 129..255
// repeats the next byte 257 - n times, 128 is nothing; every run ends
// within its row (a longer one writes past PBM's row).
bool CheckIff(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t h[12];
    if (!r.Read(0, h, sizeof h))
        return Fail(reason, ShortFile());
    const bool pbm = std::memcmp(h + 8, "PBM ", 4) == 0;
    if (std::memcmp(h, "FORM", 4) != 0 || (!pbm && std::memcmp(h + 8, "ILBM", 4) != 0))
        return Fail(reason, BadHeader());
    *maxPixels = 0;
    uint32_t left = BE32(h + 4) - 4; // of the FORM's size, as the decoder counts down
    qint64 pos = 12;
    bool header = false;
    qint64 width = 0, height = 0, planes = 0;
    int compression = 0;
    for (int chunks = 0;; ++chunks) {
        uint8_t c[8];
        if (left == 0 || chunks > 1000000)
            return Fail(reason, NotEnoughData()); // no body: no image
        if (!r.Read(pos, c, sizeof c))
            return Fail(reason, ShortFile());
        const qint64 size = BE32(c + 4);
        pos += 8;
        if (std::memcmp(c, "BODY", 4) == 0)
            break;
        if (std::memcmp(c, "BMHD", 4) == 0) {
            uint8_t b[20];
            if (!r.Read(pos, b, sizeof b))
                return Fail(reason, ShortFile());
            width = BE16(b);
            height = BE16(b + 2);
            planes = b[8] + (b[9] & 1);
            compression = b[10];
            header = true;
        } else if (std::memcmp(c, "CMAP", 4) == 0 && !header) {
            return Fail(reason, BadHeader());
        }
        pos += size + (size & 1);
        left -= uint32_t(size + (size & 1) + 8);
        if (pos > r.Size())
            return Fail(reason, ShortFile());
    }
    if (!header)
        return Fail(reason, BadHeader());
    if (width < 1 || height < 1 || (planes > 8 && planes != 24))
        return true; // no bitmap: no image
    const qint64 rowBytes = pbm ? ((planes > 8 ? 3 : 1) * width + 1) & ~qint64(1) : (width + 15) / 16 * 2 * planes;
    const bool packed = pbm ? compression == 1 : compression != 0;
    if (!packed) {
        if (TimesWithin(rowBytes, height, r.Size()) > r.Size() - pos)
            return Fail(reason, ShortFile());
    } else {
        CStream s(r, pos);
        for (qint64 y = 0; y < height; ++y) {
            for (qint64 x = 0; x < rowBytes;) {
                uint8_t n;
                if (!s.Byte(&n))
                    return Fail(reason, ShortFile());
                if (n == 128)
                    continue;
                const qint64 count = n < 128 ? qint64(n) + 1 : 257 - qint64(n);
                if (x + count > rowBytes)
                    return Fail(reason, BadData());
                if (!s.Skip(n < 128 ? count : 1))
                    return Fail(reason, ShortFile());
                x += count;
            }
        }
    }
    *maxPixels = width * height;
    return true;
}

// ---- XBM ------------------------------------------------------------------------------

// FreeImage reads lines (up to 512 characters, a last line without its
// newline not at all) for "#define NAME_width N" and "..._height N" until
// the declaration of the array ("static short", "static char" or "static
// unsigned char" and a name). Then the bytes of its rows (each a bit a
// pixel, short arrays padded to 16 bits where a row ends in a byte's first
// half): for char arrays one number each, hexadecimal digits after an
// optional "0x", ended by any other character; for short arrays an "x" and
// four hexadecimal digits for every two bytes. Its reader never meets the
// file's end (it reads on with the last character): every number and the
// character that ends it must be in the file.
bool CheckXbm(const CReader& r, QString* reason, qint64* maxPixels)
{
    CStream s(r, 0);
    char line[514];
    auto readLine = [&] {
        int i = 0;
        uint8_t c = 0;
        do {
            if (!s.Byte(&c))
                return false;
            line[i++] = char(c);
        } while (c != '\n' && i < 512);
        line[i] = 0;
        return true;
    };
    qint64 width = -1, height = -1;
    int version = 0;
    while (!version) {
        if (!readLine() || std::strlen(line) == 511)
            return Fail(reason, BadHeader());
        char name[514];
        int value = 0;
        if (std::sscanf(line, "#define %513s %d", name, &value) == 2) {
            const char* suffix = std::strrchr(name, '_');
            suffix = suffix ? suffix + 1 : name;
            if (std::strcmp(suffix, "width") == 0)
                width = value;
            else if (std::strcmp(suffix, "height") == 0)
                height = value;
        } else if (std::sscanf(line, "static short %513s = {", name) == 1) {
            version = 10;
        } else if (std::sscanf(line, "static char %513s = {", name) == 1 ||
                   std::sscanf(line, "static unsigned char %513s = {", name) == 1) {
            version = 11;
        }
    }
    if (width < 1 || height < 1)
        return Fail(reason, BadHeader());
    const qint64 padding = version == 10 && width % 16 >= 1 && width % 16 <= 8 ? 1 : 0;
    const qint64 bytes = ((width + 7) / 8 + padding) * height;
    // two characters a byte at least (a digit and its end)
    if (bytes > INT_MAX || bytes > (r.Size() - s.Pos()) / 2)
        return Fail(reason, SizeNotForFile());
    auto digit = [](uint8_t c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 256;
    };
    uint8_t c;
    if (version == 10) {
        for (qint64 b = 0; b < bytes; b += 2) {
            do {
                if (!s.Byte(&c))
                    return Fail(reason, ShortFile());
            } while (c != 'x');
            for (int i = 0; i < 4; ++i) {
                if (!s.Byte(&c))
                    return Fail(reason, ShortFile());
                if (digit(c) > 15)
                    return Fail(reason, BadData());
            }
        }
    } else {
        for (qint64 b = 0; b < bytes; ++b) {
            int value;
            do {
                if (!s.Byte(&c))
                    return Fail(reason, ShortFile());
            } while ((value = digit(c)) > 15);
            for (;;) {
                if (!s.Byte(&c))
                    return Fail(reason, ShortFile());
                if (digit(c) <= 15) {
                    value = value << 4 | digit(c);
                    if (value >= 256)
                        return Fail(reason, BadData());
                } else if (c == 'x' || c == 'X') {
                    if (value != 0)
                        return Fail(reason, BadData());
                } else {
                    break;
                }
            }
        }
    }
    *maxPixels = width * height;
    return true;
}

// ---- Koala ----------------------------------------------------------------------------

// A Commodore 64 picture of 320 x 200: 10,001 bytes of bitmap, screen and
// colour memory and background, after the load address 0x6000 where the
// file starts with it.
bool CheckKoala(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t a[2];
    if (!r.Read(0, a, sizeof a))
        return Fail(reason, ShortFile());
    if (r.Size() < (a[0] == 0x00 && a[1] == 0x60 ? 10003 : 10001))
        return Fail(reason, ShortFile());
    *maxPixels = 320 * 200;
    return true;
}

// ---- MNG ------------------------------------------------------------------------------

// FreeImage decodes the first image of an MNG: a PNG (IHDR up to IEND)
// through its PNG decoder, which allocates the size IHDR declares before
// it reads a row, or a JNG (JHDR, JPEG data, an alpha channel). Every chunk
// within the file, and the declared size weighed against the image's data:
// deflated rows at 1,032 bytes a byte, Huffman-coded JPEG a bit for each
// 8 x 8 block.
bool CheckMng(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t sig[8];
    if (!r.Read(0, sig, sizeof sig) || std::memcmp(sig, "\x8aMNG\r\n\x1a\n", 8) != 0)
        return Fail(reason, BadHeader());
    *maxPixels = 0;
    qint64 pos = 8, width = -1, height = -1, rowBytes = 0, data = 0;
    bool jng = false;
    for (int chunks = 0;; ++chunks) {
        uint8_t c[8];
        if (chunks > 1000000 || !r.Read(pos, c, sizeof c))
            return Fail(reason, ShortFile());
        const qint64 length = BE32(c);
        if (length > r.Size() - pos - 12)
            return Fail(reason, ShortFile());
        const qint64 at = pos + 8;
        pos += 12 + length;
        const auto is = [&](const char* name) { return std::memcmp(c + 4, name, 4) == 0; };
        if (width < 0 && is("IHDR")) {
            uint8_t i[13];
            if (length < 13 || !r.Read(at, i, sizeof i))
                return Fail(reason, BadHeader());
            width = BE32(i);
            height = BE32(i + 4);
            static const int c_Channels[7] = { 1, 0, 3, 1, 2, 0, 4 };
            const int channels = i[9] < 7 ? c_Channels[i[9]] : 0;
            if (width < 1 || height < 1 || width > 1 << 24 || height > 1 << 24 || channels == 0 || i[8] < 1 ||
                i[8] > 16)
                return Fail(reason, BadHeader());
            rowBytes = 1 + (width * channels * i[8] + 7) / 8;
        } else if (width < 0 && is("JHDR")) {
            uint8_t j[8];
            if (length != 16 || !r.Read(at, j, sizeof j))
                return Fail(reason, BadHeader());
            width = BE32(j);
            height = BE32(j + 4);
            if (width < 1 || height < 1 || width > 1 << 24 || height > 1 << 24)
                return Fail(reason, BadHeader());
            jng = true;
        } else if (width >= 0 && (is("IDAT") || (jng && is("JDAT")))) {
            data += length;
        } else if ((width >= 0 && is("IEND")) || is("MEND")) {
            break;
        }
    }
    if (width < 0)
        return true; // no image
    if (jng ? width * height > (data + 1) * 512 : TimesWithin(rowBytes, height, INT64_MAX / 2) > (data + 1) * 1032)
        return Fail(reason, SizeNotForFile());
    *maxPixels = width * height;
    return true;
}

} // namespace ImageFileCheck
