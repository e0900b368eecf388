// Structure checks of formats only FreeImage decodes (in the isolated
// child): XPM, SGI and Radiance HDR. Each reads its header as FreeImage's
// decoder reads it and weighs the declared size against the bytes its
// coding needs at best.

#include "model/image_file_check_reader.h"

#include <QByteArray>

#include <climits>
#include <cstring>
#include <set>

namespace ImageFileCheck {

namespace {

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

// FreeImage reads the values string ("width height colours chars-per-pixel")
// after the opening brace, then one string a colour, then one string a row
// of at least width x chars-per-pixel characters: strings are found by
// their quotes, whatever lies between them.
bool CheckXpm(const CReader& r, QString* reason, qint64* maxPixels)
{
    CStream s(r, 0);
    uint8_t c = 0;
    do {
        if (!s.Byte(&c))
            return Fail(reason, BadHeader());
    } while (c != '{');
    // the length of the next quoted string (-1: none before the end)
    auto nextString = [&](QByteArray* text, qint64 limit) -> qint64 {
        do {
            if (!s.Byte(&c))
                return -1;
        } while (c != '"');
        qint64 length = 0;
        for (;;) {
            if (!s.Byte(&c))
                return -1;
            if (c == '"')
                return length;
            if (text && length < limit)
                text->append(char(c));
            ++length;
        }
    };
    QByteArray values;
    if (nextString(&values, 256) < 0)
        return Fail(reason, BadHeader());
    qint64 v[4];
    qsizetype at = 0;
    for (qint64& value : v)
        if (!ScanInt(values, &at, &value) || value <= 0)
            return Fail(reason, BadHeader());
    const qint64 width = v[0], height = v[1], colours = v[2], cpp = v[3];
    // each pixel takes chars-per-pixel characters of the file
    if (width > r.Size() / cpp || height > r.Size() / (width * cpp) || colours > r.Size() / (cpp + 2))
        return Fail(reason, SizeNotForFile());
    for (qint64 i = 0; i < colours; ++i)
        if (nextString(nullptr, 0) < cpp)
            return Fail(reason, ShortFile());
    for (qint64 y = 0; y < height; ++y)
        if (nextString(nullptr, 0) < width * cpp)
            return Fail(reason, ShortFile());
    *maxPixels = width * height;
    return true;
}

// ---- SGI ------------------------------------------------------------------------------

// One byte a channel (FreeImage reads no other); verbatim rows one channel
// after the other, or run-length rows found through a table of row offsets:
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

} // namespace ImageFileCheck
