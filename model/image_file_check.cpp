#include "model/image_file_check.h"
#include "model/image_file_check_reader.h"

#include <FreeImage.h>

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace ImageFileCheck {

namespace {

// ---- BMP ------------------------------------------------------------------------------

// The run-length stream of an RLE8 or RLE4 bitmap, walked as the decoder
// reads it: every run within its row and the file. The end of the bitmap
// may come early (after a move, or rows before the last): the pixels it
// leaves uncoded are index 0, as the decoder leaves them. A stream that
// stops short of its last pixel without that end, an escape cut off, or a
// run past its row or below the bitmap (a stream shifted out of step) is
// refused.
bool WalkBmpRle(const CReader& r, qint64 pos, qint64 width, qint64 height, bool rle4, QString* reason)
{
    CStream s(r, pos);
    // Writers may code the padding of a row (to whole 32-bit words) too.
    const qint64 rowLimit = rle4 ? (width * 4 + 31) / 32 * 8 : (width + 3) / 4 * 4;
    qint64 x = 0, y = 0;
    auto covered = [&] { return y >= height || (y == height - 1 && x >= width); };
    for (;;) {
        uint8_t count, code;
        if (!s.Byte(&count))
            return covered() || Fail(reason, NotEnoughData());
        if (!s.Byte(&code))
            return covered() || Fail(reason, ShortFile());
        if (count) { // a run
            x += count;
            if (y >= height || x > rowLimit)
                return Fail(reason, BadData());
            continue;
        }
        switch (code) {
        case 0: // end of line
            x = 0;
            if (++y > height)
                return Fail(reason, BadData());
            break;
        case 1: // end of bitmap, early or not
            return true;
        case 2: { // move
            uint8_t dx, dy;
            if (!s.Byte(&dx) || !s.Byte(&dy))
                return Fail(reason, ShortFile());
            x += dx;
            y += dy;
            if (y > height || (y == height && x > 0) || x > rowLimit)
                return Fail(reason, BadData());
            break;
        }
        default: { // literal pixels, padded to words
            const qint64 bytes = rle4 ? (code + 1) / 2 : code;
            if (!s.Skip(bytes + (bytes & 1)))
                return Fail(reason, ShortFile());
            x += code;
            if (y >= height || x > rowLimit)
                return Fail(reason, BadData());
            break;
        }
        }
    }
}

bool CheckBmp(const CReader& r, bool headerOnly, QString* reason, qint64* maxPixels)
{
    uint8_t h[54] = {};
    if (!r.Read(0, h, 26))
        return Fail(reason, ShortFile());
    const qint64 dataOffset = LE32(h + 10);
    const uint32_t infoSize = LE32(h + 14);
    qint64 width, height;
    int bpp;
    uint32_t compression = 0;
    if (infoSize == 12) {
        width = LE16(h + 18);
        height = LE16(h + 20);
        bpp = LE16(h + 24);
    } else {
        if (infoSize < 16 || !r.Read(0, h, std::min<qint64>(14 + infoSize, 54)))
            return Fail(reason, ShortFile());
        width = int32_t(LE32(h + 18));
        height = int32_t(LE32(h + 22));
        bpp = LE16(h + 28);
        if (infoSize >= 20)
            compression = LE32(h + 30);
    }
    if (width <= 0 || height == 0 || width > 1 << 20 || height > 1 << 20 || height < -(1 << 20))
        return Fail(reason, BadHeader());
    height = std::abs(height);
    if (dataOffset < 14 + qint64(infoSize) || dataOffset > r.Size())
        return Fail(reason, ShortFile());
    const qint64 data = r.Size() - dataOffset;
    *maxPixels = width * height;
    switch (compression) {
    case 0:   // uncompressed
    case 3:   // bit fields
    case 6: { // bit fields with alpha
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            return Fail(reason, BadHeader());
        const qint64 row = (width * bpp + 31) / 32 * 4;
        if (row * height > data)
            return Fail(reason, ShortFile());
        return true;
    }
    case 1: // RLE8
    case 2: // RLE4
        // Rows are stored bottom-up only. A run of two bytes gives at most
        // 255 pixels: the picture is no larger than its stream could code
        // with runs alone, also where the end of the bitmap comes early
        // (which leaves the rest to index 0) or moves skip pixels.
        if (compression == 1 ? bpp != 8 : bpp != 4)
            return Fail(reason, BadHeader());
        // the stream's length, where the header gives it: a stream cut
        // short may still end with an end of the bitmap
        if (infoSize >= 24 && qint64(LE32(h + 34)) > data)
            return Fail(reason, ShortFile());
        if (width * height > (data / 2) * 255)
            return Fail(reason, SizeNotForFile());
        return headerOnly || WalkBmpRle(r, dataOffset, width, height, compression == 2, reason);
    default: // JPEG, PNG, Huffman and others FreeImage does not decode
        return Fail(reason, BadHeader());
    }
}

// ---- PSD / PSB ------------------------------------------------------------------------

// Whether the PackBits row of length bytes decodes to exactly rowBytes.
bool PackBitsRow(CStream& s, qint64 length, qint64 rowBytes)
{
    qint64 used = 0, produced = 0;
    while (used < length) {
        uint8_t n;
        if (!s.Byte(&n))
            return false;
        ++used;
        if (n < 128) {
            const qint64 count = qint64(n) + 1;
            if (used + count > length || !s.Skip(count))
                return false;
            used += count;
            produced += count;
        } else if (n > 128) {
            if (used + 1 > length || !s.Skip(1))
                return false;
            used += 1;
            produced += 257 - qint64(n);
        }
        if (produced > rowBytes)
            return false;
    }
    return produced == rowBytes;
}

bool CheckPsd(const CReader& r, bool headerOnly, QString* reason, qint64* maxPixels)
{
    uint8_t h[26];
    if (!r.Read(0, h, 26))
        return Fail(reason, ShortFile());
    const int version = BE16(h + 4);
    const qint64 channels = BE16(h + 12), height = BE32(h + 14), width = BE32(h + 18);
    const int depth = BE16(h + 22);
    const qint64 maxSide = version == 2 ? 300000 : 30000;
    if (std::memcmp(h, "8BPS", 4) != 0 || (version != 1 && version != 2) || channels < 1 || channels > 56 ||
        width < 1 || height < 1 || width > maxSide || height > maxSide ||
        (depth != 1 && depth != 8 && depth != 16 && depth != 32))
        return Fail(reason, BadHeader());
    *maxPixels = width * height;
    qint64 pos = 26;
    uint8_t b[8];
    // colour mode data
    if (!r.Read(pos, b, 4))
        return Fail(reason, ShortFile());
    pos += 4 + qint64(BE32(b));
    // image resources, each block within the section
    if (!r.Read(pos, b, 4))
        return Fail(reason, ShortFile());
    const qint64 resourcesEnd = pos + 4 + qint64(BE32(b));
    if (resourcesEnd > r.Size())
        return Fail(reason, ShortFile());
    for (qint64 p = pos + 4; p < resourcesEnd;) {
        uint8_t block[7];
        if (p + 7 > resourcesEnd || !r.Read(p, block, 7))
            return Fail(reason, BadHeader());
        const qint64 nameBytes = (1 + qint64(block[6]) + 1) & ~qint64(1);
        uint8_t size[4];
        if (p + 6 + nameBytes + 4 > resourcesEnd || !r.Read(p + 6 + nameBytes, size, 4))
            return Fail(reason, BadHeader());
        p += 6 + nameBytes + 4 + ((qint64(BE32(size)) + 1) & ~qint64(1));
        if (p > resourcesEnd)
            return Fail(reason, BadHeader());
    }
    pos = resourcesEnd;
    // layer and mask information
    const int lengthBytes = version == 2 ? 8 : 4;
    if (!r.Read(pos, b, lengthBytes))
        return Fail(reason, ShortFile());
    const qint64 layers = version == 2 ? qint64(uint64_t(BE32(b)) << 32 | BE32(b + 4)) : qint64(BE32(b));
    if (layers < 0 || layers > r.Size() - pos)
        return Fail(reason, ShortFile());
    pos += lengthBytes + layers;
    // merged image data
    if (!r.Read(pos, b, 2))
        return Fail(reason, ShortFile());
    pos += 2;
    const int compression = BE16(b);
    const qint64 rowBytes = (width * depth + 7) / 8;
    const qint64 rows = channels * height;
    if (compression == 0) {
        if (rows * rowBytes > r.Size() - pos)
            return Fail(reason, ShortFile());
        return true;
    }
    if (compression != 1)
        return pos < r.Size() ? true : Fail(reason, ShortFile());
    if (headerOnly)
        return true;
    const int countBytes = version == 2 ? 4 : 2;
    if (rows * countBytes > r.Size() - pos)
        return Fail(reason, ShortFile());
    std::vector<uint8_t> counts(size_t(rows * countBytes));
    if (!r.Read(pos, counts.data(), qint64(counts.size())))
        return Fail(reason, ShortFile());
    pos += qint64(counts.size());
    qint64 total = 0;
    for (qint64 i = 0; i < rows; ++i)
        total += countBytes == 4 ? qint64(BE32(&counts[size_t(i * 4)])) : qint64(BE16(&counts[size_t(i * 2)]));
    if (total > r.Size() - pos)
        return Fail(reason, ShortFile());
    CStream s(r, pos);
    for (qint64 i = 0; i < rows; ++i) {
        const qint64 length =
            countBytes == 4 ? qint64(BE32(&counts[size_t(i * 4)])) : qint64(BE16(&counts[size_t(i * 2)]));
        if (!PackBitsRow(s, length, rowBytes))
            return Fail(reason, BadData());
    }
    return true;
}

// ---- OpenEXR --------------------------------------------------------------------------

// Number of levels of a side for the tile rounding mode.
int ExrLevels(qint64 size, int rounding)
{
    int levels = 1;
    qint64 s = size;
    while (s > 1) {
        s = rounding ? (s + 1) / 2 : s / 2;
        ++levels;
    }
    return levels;
}

qint64 ExrLevelSize(qint64 size, int level, int rounding)
{
    const qint64 div = qint64(1) << level;
    return std::max<qint64>(rounding ? (size + div - 1) / div : size / div, 1);
}

// The most bytes of pixels one byte of a chunk's data gives at best, by
// compression: runs of 128 from 2 bytes; deflate's 1,032; PIZ's run code
// of 255 values of 2 bytes in 9 bits (a code and a count); PXR24 deflates
// floats cut to 3 bytes; B44 packs a flat 4 x 4 block of halves into 3
// bytes. -1: DWA, no bound known.
qint64 ExrBestRatio(int compression)
{
    static const qint64 c_Ratio[10] = { 1, 64, 1032, 1032, 454, 1376, 11, 11, -1, -1 };
    return c_Ratio[compression];
}

bool CheckExr(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t h[8];
    if (!r.Read(0, h, 8))
        return Fail(reason, ShortFile());
    const uint32_t version = LE32(h + 4);
    if (LE32(h) != 20000630u || (version & 0xff) != 2)
        return Fail(reason, BadHeader());
    const bool tiled = version & 0x200, longNames = version & 0x400;
    if (version & 0x1800)
        return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP(
                                "ImageFileCheck", "mehrteilige oder tiefe OpenEXR-Dateien werden nicht unterstützt")));
    const qint64 maxName = longNames ? 255 : 31;
    // The attributes: name, type, size, value; an empty name ends the header.
    qint64 pos = 8;
    bool haveChannels = false, haveWindow = false, haveTiles = false;
    int compression = -1;
    qint64 xMin = 0, yMin = 0, xMax = -1, yMax = -1, pixelBytes = 0, fullPixelBytes = 0;
    uint32_t tileX = 0, tileY = 0;
    int levelMode = 0, rounding = 0;
    auto readString = [&](QByteArray* out) {
        out->clear();
        for (;;) {
            char c;
            if (!r.Read(pos++, &c, 1))
                return false;
            if (!c)
                return true;
            if (out->size() >= maxName)
                return false;
            out->append(c);
        }
    };
    for (int attributes = 0;; ++attributes) {
        QByteArray name, type;
        if (attributes > 10000 || !readString(&name))
            return Fail(reason, BadHeader());
        if (name.isEmpty())
            break;
        uint8_t sz[4];
        if (!readString(&type) || !r.Read(pos, sz, 4))
            return Fail(reason, BadHeader());
        pos += 4;
        const int32_t size = int32_t(LE32(sz));
        if (size < 0 || size > r.Size() - pos)
            return Fail(reason, ShortFile());
        std::vector<uint8_t> value(static_cast<size_t>(size));
        if (size && !r.Read(pos, value.data(), size))
            return Fail(reason, ShortFile());
        pos += size;
        if (name == "channels" && type == "chlist") {
            haveChannels = true;
            size_t p = 0;
            while (p < value.size() && value[p]) {
                const auto end = std::find(value.begin() + qsizetype(p), value.end(), uint8_t(0));
                p = size_t(end - value.begin()) + 1;
                if (p + 16 > value.size())
                    return Fail(reason, BadHeader());
                const uint32_t pixelType = LE32(&value[p]);
                const int32_t xs = int32_t(LE32(&value[p + 8])), ys = int32_t(LE32(&value[p + 12]));
                if (pixelType > 2 || xs < 1 || ys < 1)
                    return Fail(reason, BadHeader());
                pixelBytes += pixelType == 1 ? 2 : 4;
                if (xs == 1 && ys == 1)
                    fullPixelBytes += pixelType == 1 ? 2 : 4;
                p += 16;
            }
        } else if (name == "compression" && type == "compression" && size == 1) {
            compression = value[0];
        } else if (name == "dataWindow" && type == "box2i" && size == 16) {
            haveWindow = true;
            xMin = int32_t(LE32(&value[0]));
            yMin = int32_t(LE32(&value[4]));
            xMax = int32_t(LE32(&value[8]));
            yMax = int32_t(LE32(&value[12]));
        } else if (name == "tiles" && type == "tiledesc" && size == 9) {
            haveTiles = true;
            tileX = LE32(&value[0]);
            tileY = LE32(&value[4]);
            levelMode = value[8] & 0x0f;
            rounding = value[8] >> 4;
        }
    }
    if (!haveChannels || !haveWindow || compression < 0 || compression > 9 || xMax < xMin || yMax < yMin ||
        pixelBytes <= 0 || (tiled && (!haveTiles || tileX < 1 || tileY < 1 || levelMode > 2 || rounding > 1)))
        return Fail(reason, BadHeader());
    const qint64 width = xMax - xMin + 1, height = yMax - yMin + 1;
    if (!PlausibleDecodedSize(width, height, pixelBytes * 8, r.Size()))
        return Fail(reason, ShortFile());
    // The chunk offset table and every chunk within the file.
    qint64 chunks = 0;
    if (!tiled) {
        static const int c_LinesPerChunk[10] = { 1, 1, 1, 16, 32, 16, 32, 32, 32, 256 };
        chunks = (height + c_LinesPerChunk[compression] - 1) / c_LinesPerChunk[compression];
    } else {
        auto tiles = [&](qint64 w, qint64 h) { return ((w + tileX - 1) / tileX) * ((h + tileY - 1) / tileY); };
        if (levelMode == 0) {
            chunks = tiles(width, height);
        } else if (levelMode == 1) {
            const int n = ExrLevels(std::max(width, height), rounding);
            for (int l = 0; l < n; ++l)
                chunks += tiles(ExrLevelSize(width, l, rounding), ExrLevelSize(height, l, rounding));
        } else {
            const int nx = ExrLevels(width, rounding), ny = ExrLevels(height, rounding);
            for (int ly = 0; ly < ny; ++ly)
                for (int lx = 0; lx < nx; ++lx)
                    chunks += tiles(ExrLevelSize(width, lx, rounding), ExrLevelSize(height, ly, rounding));
        }
    }
    if (chunks <= 0 || chunks > (r.Size() - pos) / 8)
        return Fail(reason, ShortFile());
    std::vector<uint8_t> table(size_t(chunks * 8));
    if (!r.Read(pos, table.data(), chunks * 8))
        return Fail(reason, ShortFile());
    const qint64 dataStart = pos + chunks * 8;
    const qint64 chunkHeader = tiled ? 20 : 8;
    qint64 dataBytes = 0;
    for (qint64 i = 0; i < chunks; ++i) {
        const uint64_t offset = LE64(&table[size_t(i * 8)]);
        uint8_t c[20];
        if (offset < uint64_t(dataStart) || offset > uint64_t(r.Size() - chunkHeader) ||
            !r.Read(qint64(offset), c, chunkHeader))
            return Fail(reason, ShortFile());
        const int32_t size = int32_t(LE32(c + chunkHeader - 4));
        if (size < 0 || size > r.Size() - qint64(offset) - chunkHeader)
            return Fail(reason, ShortFile());
        if (!tiled) {
            const int32_t y = int32_t(LE32(c));
            if (y < yMin || y > yMax)
                return Fail(reason, BadData());
        }
        dataBytes = std::min<qint64>(dataBytes + size, qint64(1) << 40);
    }
    // The full-resolution channels of the top level take their bytes from
    // the chunks' data (a table may name one chunk many times: each counts).
    if (ExrBestRatio(compression) > 0 && fullPixelBytes > 0) {
        *maxPixels = dataBytes * ExrBestRatio(compression) / fullPixelBytes;
        if (width * height > *maxPixels)
            return Fail(reason, SizeNotForFile());
    }
    return true;
}

// ---- TARGA ----------------------------------------------------------------------------

bool CheckTarga(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t h[18];
    if (!r.Read(0, h, 18))
        return Fail(reason, ShortFile());
    const int type = h[2];
    const qint64 mapLength = LE16(h + 5), mapBits = h[7];
    const qint64 width = LE16(h + 12), height = LE16(h + 14), bpp = h[16];
    if (width < 1 || height < 1 || bpp < 1 || bpp > 32)
        return Fail(reason, BadHeader());
    const qint64 header = 18 + qint64(h[0]) + (h[1] ? mapLength * ((mapBits + 7) / 8) : 0);
    if (header > r.Size())
        return Fail(reason, ShortFile());
    const qint64 data = r.Size() - header;
    const qint64 pixelBytes = (bpp + 7) / 8;
    *maxPixels = width * height;
    if (type >= 1 && type <= 3) {
        if (width * height * pixelBytes > data)
            return Fail(reason, ShortFile());
    } else if (type >= 9 && type <= 11) {
        // a packet of one header byte and one pixel gives at most 128 pixels
        if (width * height > data / (1 + pixelBytes) * 128 + 128)
            return Fail(reason, ShortFile());
    }
    return true;
}

// ---- PNM and PFM ----------------------------------------------------------------------

// Reads the header tokens of a PNM or PFM file; pos ends after the single
// whitespace that follows the last token.
bool PnmTokens(const CReader& r, int count, qint64 values[], qint64* pos, bool floating)
{
    qint64 p = 2;
    for (int t = 0; t < count; ++t) {
        char c;
        // whitespace and comments
        for (;;) {
            if (!r.Read(p, &c, 1))
                return false;
            if (c == '#') {
                do {
                    if (!r.Read(++p, &c, 1))
                        return false;
                } while (c != '\n' && c != '\r');
            } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
                break;
            }
            ++p;
        }
        QByteArray token;
        while (token.size() < 32 && r.Read(p, &c, 1) && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            token.append(c);
            ++p;
        }
        bool ok = false;
        if (floating && t == count - 1) {
            token.toDouble(&ok);
            values[t] = 0;
        } else {
            values[t] = token.toLongLong(&ok);
            ok = ok && values[t] > 0;
        }
        if (!ok)
            return false;
    }
    *pos = p + 1;
    return true;
}

bool CheckPnm(const CReader& r, QString* reason, qint64* maxPixels)
{
    char magic[2];
    if (!r.Read(0, magic, 2) || magic[0] != 'P')
        return Fail(reason, BadHeader());
    const char kind = magic[1];
    if (kind == 'F' || kind == 'f') {
        qint64 v[3], pos;
        if (!PnmTokens(r, 3, v, &pos, true))
            return Fail(reason, BadHeader());
        if (!PlausibleDecodedSize(v[0], v[1], 96, r.Size()) || v[0] * v[1] * (kind == 'F' ? 12 : 4) > r.Size() - pos)
            return Fail(reason, ShortFile());
        *maxPixels = v[0] * v[1];
        return true;
    }
    if (kind < '1' || kind > '6')
        return Fail(reason, BadHeader());
    const bool bitmap = kind == '1' || kind == '4';
    qint64 v[3] = { 0, 0, 1 }, pos;
    if (!PnmTokens(r, bitmap ? 2 : 3, v, &pos, false) || v[2] > 65535)
        return Fail(reason, BadHeader());
    const qint64 width = v[0], height = v[1];
    if (!PlausibleDecodedSize(width, height, 48, r.Size()))
        return Fail(reason, ShortFile());
    const qint64 samples = kind == '3' || kind == '6' ? 3 : 1;
    const qint64 data = r.Size() - pos;
    qint64 need;
    if (kind == '4')
        need = (width + 7) / 8 * height;
    else if (kind >= '5')
        need = width * height * samples * (v[2] > 255 ? 2 : 1);
    else if (kind == '1')
        need = width * height;                  // one digit per pixel at least
    else
        need = width * height * samples * 2 - 1; // a digit and a separator per sample
    if (need > data)
        return Fail(reason, ShortFile());
    *maxPixels = width * height;
    return true;
}

// ---- WBMP -----------------------------------------------------------------------------

bool CheckWbmp(const CReader& r, QString* reason, qint64* maxPixels)
{
    qint64 pos = 0;
    auto multiByte = [&](qint64* value) {
        *value = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t b;
            if (!r.Read(pos++, &b, 1))
                return false;
            *value = *value << 7 | (b & 0x7f);
            if (!(b & 0x80))
                return true;
        }
        return false;
    };
    qint64 type, width, height;
    uint8_t fixed;
    if (!multiByte(&type) || !r.Read(pos++, &fixed, 1) || !multiByte(&width) || !multiByte(&height))
        return Fail(reason, ShortFile());
    if (type != 0 || width < 1 || height < 1)
        return Fail(reason, BadHeader());
    if ((width + 7) / 8 * height > r.Size() - pos)
        return Fail(reason, ShortFile());
    *maxPixels = width * height;
    return true;
}

// ---- ICO ------------------------------------------------------------------------------

bool CheckIco(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t h[6];
    if (!r.Read(0, h, 6))
        return Fail(reason, ShortFile());
    const qint64 count = LE16(h + 4);
    if (LE16(h) != 0 || (LE16(h + 2) != 1 && LE16(h + 2) != 2) || count < 1)
        return Fail(reason, BadHeader());
    const qint64 dataStart = 6 + 16 * count;
    for (qint64 i = 0; i < count; ++i) {
        uint8_t e[16];
        if (!r.Read(6 + 16 * i, e, 16))
            return Fail(reason, ShortFile());
        const qint64 size = LE32(e + 8), offset = LE32(e + 12);
        if (offset < dataStart || size < 1 || offset > r.Size() || size > r.Size() - offset)
            return Fail(reason, ShortFile());
        // an embedded DIB: its declared pixels within the entry
        uint8_t d[16];
        if (size >= 16 && r.Read(offset, d, 16) && LE32(d) == 40) {
            const qint64 width = int32_t(LE32(d + 4)), height = int32_t(LE32(d + 8)) / 2;
            const qint64 bpp = LE16(d + 14);
            if (width < 1 || height < 1 || bpp < 1 || bpp > 32)
                return Fail(reason, BadHeader());
            if ((width * bpp + 31) / 32 * 4 * height > size)
                return Fail(reason, ShortFile());
            *maxPixels = std::max(*maxPixels, width * height);
        } else if (size >= 26 && r.Read(offset, d, 16) && BE32(d) == 0x89504e47u) {
            // an embedded PNG: its rows deflated, at best 1,032 bytes a byte
            uint8_t ihdr[10];
            if (!r.Read(offset + 16, ihdr, 10))
                return Fail(reason, ShortFile());
            const qint64 width = BE32(ihdr), height = BE32(ihdr + 4);
            static const int c_Channels[7] = { 1, 0, 3, 1, 2, 0, 4 };
            const int channels = ihdr[9] < 7 ? c_Channels[ihdr[9]] : 0;
            if (width < 1 || height < 1 || width > 1 << 24 || height > 1 << 24 || channels == 0 || ihdr[8] < 1 ||
                ihdr[8] > 16)
                return Fail(reason, BadHeader());
            if ((1 + (width * channels * ihdr[8] + 7) / 8) * height > (size + 1) * 1032)
                return Fail(reason, SizeNotForFile());
            *maxPixels = std::max(*maxPixels, width * height);
        } else {
            // another kind of entry: one bit a pixel at best
            *maxPixels = std::max(*maxPixels, 8 * size);
        }
    }
    return true;
}

// ---- JPEG -----------------------------------------------------------------------------

// The frame header's size before the decoder plans its buffers (a
// progressive decoder allocates and clears all coefficients up front, even
// for a header-only read).
bool CheckJpeg(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t m[10];
    if (!r.Read(0, m, 2) || m[0] != 0xff || m[1] != 0xd8)
        return Fail(reason, BadHeader());
    qint64 pos = 2;
    for (;;) {
        if (!r.Read(pos, m, 2))
            return Fail(reason, ShortFile());
        if (m[0] != 0xff)
            return Fail(reason, BadHeader());
        const uint8_t marker = m[1];
        if (marker == 0xff) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            pos += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
            return Fail(reason, BadHeader()); // no frame header before the data
        if (!r.Read(pos + 2, m, 2))
            return Fail(reason, ShortFile());
        const qint64 length = BE16(m);
        if (length < 2)
            return Fail(reason, BadHeader());
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 8 || !r.Read(pos + 4, m, 6))
                return Fail(reason, ShortFile());
            const qint64 height = BE16(m + 1), width = BE16(m + 3), components = m[5];
            if (width < 1 || components < 1 || components > 4)
                return Fail(reason, BadHeader());
            // a height of 0 is given later by a DNL marker: take the width alone
            if (!PlausibleDecodedSize(width, std::max<qint64>(height, 1), 8 * components, r.Size()))
                return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP(
                                        "ImageFileCheck", "die angegebene Bildgröße passt nicht zur Dateigröße")));
            // Huffman coding takes a bit for each 8 x 8 block at least;
            // arithmetic coding (SOF9 and above) has no such bound
            if (marker < 0xc9)
                *maxPixels = 512 * r.Size();
            return true;
        }
        pos += 2 + length;
    }
}

// ---- GIF ------------------------------------------------------------------------------

// Reads the LZW codes of a frame's data sub-blocks and counts the pixels
// they stand for, without a string table: a code's string is one longer
// than the string of the code it extends.
class CGifLzwCounter
{
public:
    explicit CGifLzwCounter(int minimumCodeSize)
        : m_iClear(1 << minimumCodeSize), m_iMinSize(minimumCodeSize + 1), m_Lengths(4096, 0)
    {
        Reset();
    }

    // Feeds one sub-block; false on a code the table cannot hold yet.
    bool Feed(const uint8_t* data, int size)
    {
        for (int i = 0; i < size && !m_bEnded; ++i) {
            m_uBits |= uint32_t(data[i]) << m_iBitCount;
            m_iBitCount += 8;
            while (m_iBitCount >= m_iCodeSize && !m_bEnded) {
                const int code = int(m_uBits & ((1u << m_iCodeSize) - 1));
                m_uBits >>= m_iCodeSize;
                m_iBitCount -= m_iCodeSize;
                if (!Code(code))
                    return false;
            }
        }
        return true;
    }
    qint64 Pixels() const { return m_iPixels; }

private:
    void Reset()
    {
        m_iCodeSize = m_iMinSize;
        m_iNext = m_iClear + 2;
        m_iPrevious = -1;
    }
    bool Code(int code)
    {
        if (code == m_iClear) {
            Reset();
            return true;
        }
        if (code == m_iClear + 1) {
            m_bEnded = true;
            return true;
        }
        int length;
        if (code < m_iClear)
            length = 1;
        else if (code < m_iNext && m_iPrevious >= 0)
            length = m_Lengths[size_t(code)];
        else if (code == m_iNext && m_iPrevious >= 0)
            length = Length(m_iPrevious) + 1;
        else
            return false;
        if (m_iPrevious >= 0 && m_iNext < 4096) {
            m_Lengths[size_t(m_iNext++)] = Length(m_iPrevious) + 1;
            if (m_iNext == 1 << m_iCodeSize && m_iCodeSize < 12)
                ++m_iCodeSize;
        }
        m_iPrevious = code;
        m_iPixels += length;
        return true;
    }
    int Length(int code) const { return code < m_iClear ? 1 : m_Lengths[size_t(code)]; }

    const int m_iClear;
    const int m_iMinSize;
    std::vector<int> m_Lengths;
    int m_iCodeSize = 0, m_iNext = 0, m_iPrevious = -1;
    uint32_t m_uBits = 0;
    int m_iBitCount = 0;
    bool m_bEnded = false;
    qint64 m_iPixels = 0;
};

bool CheckGif(const CReader& r, bool headerOnly, QString* reason, qint64* maxPixels)
{
    uint8_t h[13];
    if (!r.Read(0, h, 13))
        return Fail(reason, ShortFile());
    if (!PlausibleDecodedSize(LE16(h + 6), LE16(h + 8), 32, r.Size()))
        return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                          "die angegebene Bildgröße passt nicht zur Dateigröße")));
    // FreeImage decodes the first frame at its own size: the largest frame
    // whose codes were counted bounds it.
    *maxPixels = headerOnly ? -1 : 0;
    qint64 pos = 13;
    if (h[10] & 0x80)
        pos += 3 * (qint64(2) << (h[10] & 7));
    // the sub-blocks of a data chain within the file, fed to counter
    auto skipBlocks = [&](CGifLzwCounter* counter) {
        uint8_t block[255];
        for (;;) {
            uint8_t n;
            if (!r.Read(pos++, &n, 1))
                return false;
            if (!n)
                return true;
            if (counter && (!r.Read(pos, block, n) || !counter->Feed(block, n)))
                return false;
            pos += n;
        }
    };
    for (;;) {
        uint8_t b[10];
        if (!r.Read(pos++, b, 1))
            return Fail(reason, ShortFile());
        if (b[0] == 0x3b) // trailer
            return true;
        if (b[0] == 0x21) {
            if (!r.Read(pos++, b, 1) || !skipBlocks(nullptr))
                return Fail(reason, ShortFile());
        } else if (b[0] == 0x2c) {
            if (!r.Read(pos, b, 9))
                return Fail(reason, ShortFile());
            pos += 9;
            const qint64 width = LE16(b + 4), height = LE16(b + 6);
            if (!PlausibleDecodedSize(width, height, 32, r.Size()))
                return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP(
                                        "ImageFileCheck", "die angegebene Bildgröße passt nicht zur Dateigröße")));
            if (b[8] & 0x80)
                pos += 3 * (qint64(2) << (b[8] & 7));
            uint8_t minimumCodeSize = 0;
            if (!r.Read(pos++, &minimumCodeSize, 1))
                return Fail(reason, ShortFile());
            if (minimumCodeSize < 2 || minimumCodeSize > 11)
                return Fail(reason, BadData());
            // The codes stand for every pixel of the frame (decoders make
            // up what is missing).
            CGifLzwCounter counter(minimumCodeSize);
            const qint64 start = pos;
            if (!skipBlocks(headerOnly ? nullptr : &counter)) {
                pos = start;
                return skipBlocks(nullptr) ? Fail(reason, BadData()) : Fail(reason, ShortFile());
            }
            if (!headerOnly && counter.Pixels() < width * height)
                return Fail(reason, ShortFile());
            if (!headerOnly)
                *maxPixels = std::max(*maxPixels, width * height);
        } else {
            return Fail(reason, BadData());
        }
    }
}

// ---- JPEG 2000 ------------------------------------------------------------------------

// The image size of the code stream from pos to end (SOC, then SIZ), and its
// tile-parts: each within the stream, every tile present, and the end
// marker after the last (a decoder makes up the pixels of missing tiles).
bool CheckCodeStream(const CReader& r, qint64 pos, qint64 end, QString* reason)
{
    uint8_t s[42];
    if (!r.Read(pos, s, 42))
        return Fail(reason, ShortFile());
    if (BE16(s) != 0xff4f || BE16(s + 2) != 0xff51)
        return Fail(reason, BadHeader());
    const qint64 xEnd = BE32(s + 8), yEnd = BE32(s + 12), xOrigin = BE32(s + 16), yOrigin = BE32(s + 20);
    const qint64 tileWidth = BE32(s + 24), tileHeight = BE32(s + 28), tileX = BE32(s + 32), tileY = BE32(s + 36);
    const qint64 width = xEnd - xOrigin, height = yEnd - yOrigin;
    const qint64 components = BE16(s + 40);
    if (width < 1 || height < 1 || components < 1 || components > 16384 || tileWidth < 1 || tileHeight < 1 ||
        tileX > xOrigin || tileY > yOrigin || tileX + tileWidth <= xOrigin || tileY + tileHeight <= yOrigin)
        return Fail(reason, BadHeader());
    if (!PlausibleDecodedSize(width, height, 8 * std::min<qint64>(components, 4), r.Size()))
        return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                          "die angegebene Bildgröße passt nicht zur Dateigröße")));
    const qint64 tilesAcross = (xEnd - tileX + tileWidth - 1) / tileWidth;
    const qint64 tilesDown = (yEnd - tileY + tileHeight - 1) / tileHeight;
    // tile numbers are 16-bit
    if (tilesAcross * tilesDown > 65535)
        return Fail(reason, BadHeader());
    std::vector<bool> seen(size_t(tilesAcross * tilesDown), false);
    qint64 missing = tilesAcross * tilesDown;
    end = std::min(end, r.Size());
    // main header markers up to the first tile-part
    pos += 4 + BE16(s + 4);
    for (;;) {
        uint8_t m[12];
        if (pos + 2 > end || !r.Read(pos, m, 2))
            return Fail(reason, ShortFile());
        const int marker = BE16(m);
        if (marker == 0xffd9) // end of code stream
            return missing == 0 || Fail(reason, ShortFile());
        if (marker == 0xff90) { // start of tile-part
            if (pos + 12 > end || !r.Read(pos, m, 12) || BE16(m + 2) != 10)
                return Fail(reason, ShortFile());
            const qint64 tile = BE16(m + 4), length = BE32(m + 6);
            if (tile >= tilesAcross * tilesDown)
                return Fail(reason, BadData());
            if (!seen[size_t(tile)]) {
                seen[size_t(tile)] = true;
                --missing;
            }
            // 0: the last tile-part, up to the end marker
            if (length == 0) {
                uint8_t e[2];
                if (!r.Read(end - 2, e, 2) || BE16(e) != 0xffd9)
                    return Fail(reason, ShortFile());
                return missing == 0 || Fail(reason, ShortFile());
            }
            if (length < 14 || length > end - pos)
                return Fail(reason, ShortFile());
            pos += length;
            continue;
        }
        if ((marker & 0xff00) != 0xff00 || marker == 0xff93)
            return Fail(reason, BadData());
        if (!r.Read(pos + 2, m, 2))
            return Fail(reason, ShortFile());
        pos += 2 + BE16(m);
    }
}

bool CheckJp2(const CReader& r, QString* reason)
{
    // boxes up to the code stream
    for (qint64 pos = 0;;) {
        uint8_t b[16];
        if (!r.Read(pos, b, 8))
            return Fail(reason, ShortFile());
        qint64 length = BE32(b), header = 8;
        if (length == 1) {
            if (!r.Read(pos + 8, b + 8, 8))
                return Fail(reason, ShortFile());
            length = qint64(uint64_t(BE32(b + 8)) << 32 | BE32(b + 12));
            header = 16;
        } else if (length == 0) {
            length = r.Size() - pos;
        }
        if (std::memcmp(b + 4, "jp2c", 4) == 0)
            return CheckCodeStream(r, pos + header, std::min(r.Size(), pos + length), reason);
        if (length < header || length > r.Size() - pos)
            return Fail(reason, ShortFile());
        pos += length;
    }
}

// ---- PCX ------------------------------------------------------------------------------

bool CheckPcx(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t h[128];
    if (!r.Read(0, h, 128))
        return Fail(reason, ShortFile());
    if (h[0] != 0x0A || h[2] > 1)
        return Fail(reason, BadHeader());
    const int bpp = h[3], planes = h[65];
    const qint64 xmin = LE16(h + 4), ymin = LE16(h + 6), xmax = LE16(h + 8), ymax = LE16(h + 10);
    const qint64 lineBytes = LE16(h + 66);
    if (xmax < xmin || ymax < ymin || (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8) || planes < 1 || planes > 4)
        return Fail(reason, BadHeader());
    // FreeImage reads 1 or 8 bits in one plane, 1 bit in four, 8 bits in three
    if (!((planes == 1 && (bpp == 1 || bpp == 8)) || (planes == 4 && bpp == 1) || (planes == 3 && bpp == 8)))
        return Fail(reason,
                    FileCheckTr(QT_TRANSLATE_NOOP(
                                    "ImageFileCheck",
                                    "PCX-Bilder mit %1 Bit je Ebene und der Ebenenzahl %2 werden nicht unterstützt"))
                        .arg(bpp)
                        .arg(planes));
    const qint64 width = xmax - xmin + 1, height = ymax - ymin + 1;
    if (lineBytes < (width * bpp + 7) / 8)
        return Fail(reason, BadHeader());
    const qint64 total = lineBytes * planes * height;
    qint64 end = 128 + total;
    if (h[2] == 1) {
        // Run-length data: a byte with the two high bits set repeats the next
        // byte (its low six bits) times; any other byte stands for itself.
        CStream s(r, 128);
        qint64 produced = 0;
        while (produced < total) {
            uint8_t b;
            if (!s.Byte(&b))
                return Fail(reason, ShortFile());
            if ((b & 0xC0) == 0xC0) {
                if (!s.Skip(1))
                    return Fail(reason, ShortFile());
                produced += b & 0x3F;
            } else {
                ++produced;
            }
        }
        end = s.Pos();
    }
    if (end > r.Size())
        return Fail(reason, ShortFile());
    // 256 colours: the palette follows the pixels (a marker and 768 bytes).
    if (bpp == 8 && planes == 1 && h[1] == 5 && end + 769 > r.Size())
        return Fail(reason, ShortFile());
    *maxPixels = width * height;
    return true;
}

// ---- Sun raster -----------------------------------------------------------------------

bool CheckRas(const CReader& r, QString* reason, qint64* maxPixels)
{
    uint8_t h[32];
    if (!r.Read(0, h, 32))
        return Fail(reason, ShortFile());
    const qint64 width = BE32(h + 4), height = BE32(h + 8), depth = BE32(h + 12);
    const uint32_t type = BE32(h + 20), mapType = BE32(h + 24);
    const qint64 mapLength = BE32(h + 28);
    if (BE32(h) != 0x59a66a95u || width < 1 || height < 1 || width > 1 << 20 || height > 1 << 20 ||
        (depth != 1 && depth != 8 && depth != 24 && depth != 32) || type > 5 || mapType > 2)
        return Fail(reason, BadHeader());
    const qint64 start = 32 + mapLength;
    if (start > r.Size())
        return Fail(reason, ShortFile());
    *maxPixels = width * height;
    // Rows are padded to 16 bits.
    const qint64 total = (width * depth + 15) / 16 * 2 * height;
    if (type != 2)
        return start + total <= r.Size() || Fail(reason, ShortFile());
    // Byte-encoded: 0x80 n v repeats v n + 1 times (0x80 0 is 0x80 itself).
    CStream s(r, start);
    qint64 produced = 0;
    while (produced < total) {
        uint8_t b;
        if (!s.Byte(&b))
            return Fail(reason, ShortFile());
        if (b == 0x80) {
            uint8_t n;
            if (!s.Byte(&n))
                return Fail(reason, ShortFile());
            if (n != 0 && !s.Skip(1))
                return Fail(reason, ShortFile());
            produced += n == 0 ? 1 : qint64(n) + 1;
        } else {
            ++produced;
        }
    }
    return true;
}

// ---- PICT -----------------------------------------------------------------------------

// FreeImage's PICT decoder skips every opcode before the first pixel map
// by a table: the fixed data length of each opcode below 0xA2 (-1: a length
// word follows; 0 also for the opcodes it does not interpret, such as text
// and regions, whose data it then reads as opcodes). The walk here skips
// them as the decoder does, so that the pixel map it finds is the one the
// decoder decodes.
int PictOpcodeLength(int opcode)
{
    if (opcode >= 0x24 && opcode <= 0x2F)
        return opcode >= 0x28 && opcode <= 0x2B ? 0 : -1;
    if ((opcode >= 0x30 && opcode <= 0x37) || (opcode >= 0x40 && opcode <= 0x47) ||
        (opcode >= 0x50 && opcode <= 0x57))
        return 8;
    if (opcode >= 0x60 && opcode <= 0x67)
        return 12;
    if (opcode >= 0x68 && opcode <= 0x6F)
        return 4;
    if ((opcode >= 0x92 && opcode <= 0x97) || (opcode >= 0x9B && opcode <= 0x9F))
        return -1;
    switch (opcode) {
    case 0x04: case 0x11:
        return 1;
    case 0x03: case 0x05: case 0x08: case 0x0D: case 0x15: case 0x16: case 0x23: case 0xA0:
        return 2;
    case 0x06: case 0x07: case 0x0B: case 0x0C: case 0x0E: case 0x0F: case 0x21:
        return 4;
    case 0x1A: case 0x1B: case 0x1D: case 0x1F: case 0x22:
        return 6;
    case 0x02: case 0x09: case 0x0A: case 0x10: case 0x20:
        return 8;
    default: // NOP, the same-shape opcodes, and those without an interpretation
        return 0;
    }
}

// The packed rows of a pixel map: each row's byte count, then PackBits
// runs of unit bytes that must stand for exactly rowUnits units. The
// rows of a narrow map (fewer than 8 bytes) are not packed.
bool PictRows(const CReader& r, qint64* pos, qint64 height, qint64 rowBytes, int unit, qint64 rowUnits,
              QString* reason)
{
    if (rowBytes < 8) {
        *pos += rowBytes * height;
        return *pos <= r.Size() || Fail(reason, ShortFile());
    }
    CStream s(r, *pos);
    for (qint64 y = 0; y < height; ++y) {
        uint8_t c[2];
        qint64 length;
        if (rowBytes > 250) {
            if (!s.Byte(c) || !s.Byte(c + 1))
                return Fail(reason, ShortFile());
            length = BE16(c);
        } else {
            if (!s.Byte(c))
                return Fail(reason, ShortFile());
            length = c[0];
        }
        qint64 used = 0, units = 0;
        while (used < length) {
            uint8_t n;
            if (!s.Byte(&n))
                return Fail(reason, ShortFile());
            if (n == 0x80) {
                ++used;
                continue;
            }
            const qint64 count = n & 0x80 ? 257 - qint64(n) : qint64(n) + 1;
            const qint64 bytes = n & 0x80 ? unit : count * unit;
            if (!s.Skip(bytes))
                return Fail(reason, ShortFile());
            used += 1 + bytes;
            units += count;
        }
        // A run past the row's byte count or a row of another width
        // overruns the decoder's row.
        if (used != length || units != rowUnits)
            return Fail(reason, BadData());
    }
    *pos = s.Pos();
    return true;
}

// The pixel map of a PackBitsRect or DirectBitsRect opcode (with or
// without a region) at pos: its row bytes against its width and depth,
// and every packed row against both.
bool CheckPictPixels(const CReader& r, qint64 pos, int opcode, QString* reason, qint64* maxPixels)
{
    uint8_t p[46];
    const bool direct = opcode == 0x9A;
    if (direct)
        pos += 4; // base address
    if (!r.Read(pos, p, 10))
        return Fail(reason, ShortFile());
    const int rawRowBytes = BE16(p);
    const bool pixMap = direct || (rawRowBytes & 0x8000);
    const qint64 rowBytes = rawRowBytes & 0x3FFF;
    const qint64 height = qint64(int16_t(BE16(p + 6))) - int16_t(BE16(p + 2));
    const qint64 width = qint64(int16_t(BE16(p + 8))) - int16_t(BE16(p + 4));
    if (width < 1 || height < 1)
        return Fail(reason, BadHeader());
    *maxPixels = width * height;
    pos += 10;
    int pixelSize = 1, components = 1;
    if (pixMap) {
        if (!r.Read(pos, p, 36))
            return Fail(reason, ShortFile());
        pixelSize = BE16(p + 18);
        components = BE16(p + 20);
        pos += 36;
        if (!direct) {
            uint8_t t[8];
            if (!r.Read(pos, t, 8))
                return Fail(reason, ShortFile());
            if (BE16(t + 6) > 255)
                return Fail(reason, BadHeader());
            pos += 8 + (qint64(BE16(t + 6)) + 1) * 8; // colour table
        }
    }
    pos += 8 + 8 + 2; // source and destination rectangles, transfer mode
    if (opcode == 0x91 || opcode == 0x99) {
        uint8_t n[2];
        if (!r.Read(pos, n, 2) || BE16(n) < 2)
            return Fail(reason, ShortFile());
        pos += BE16(n);
    }
    if (pos > r.Size())
        return Fail(reason, ShortFile());
    const qint64 needed = (width * pixelSize + 7) / 8;
    switch (pixelSize) {
    case 32:
        // Packed one component plane after the other; the decoder reads
        // them from a buffer of four bytes a pixel. (Its rows of 16 and 32
        // bits have the row bytes with the pixel map's flag: a count word.)
        if (components != 3 && components != 4)
            return Fail(reason, BadHeader());
        return PictRows(r, &pos, height, direct ? width * 4 : rawRowBytes, 1, width * components, reason);
    case 16:
        if (!direct && rowBytes != needed)
            return Fail(reason, BadHeader());
        return PictRows(r, &pos, height, direct ? width * 2 : rawRowBytes, 2, width, reason);
    case 8:
        if (!direct && (rowBytes < needed || rowBytes > (width + 3) / 4 * 4))
            return Fail(reason, BadHeader());
        return PictRows(r, &pos, height, direct ? width : rowBytes, 1, direct ? width : rowBytes, reason);
    case 1:
    case 2:
    case 4:
        if (direct || rowBytes < needed)
            return Fail(reason, BadHeader());
        return PictRows(r, &pos, height, rowBytes, 1, rowBytes, reason);
    default:
        return Fail(reason, BadHeader());
    }
}

// The skipped pixel map of a pattern opcode (0x12 .. 0x14) at pos, as the
// decoder skips it; pos ends after it.
bool SkipPictPattern(const CReader& r, qint64* pos, QString* reason)
{
    uint8_t b[46];
    if (!r.Read(*pos, b, 2))
        return Fail(reason, ShortFile());
    const int type = BE16(b);
    *pos += 2;
    if (type == 2) { // a dithered RGB pattern
        *pos += 8 + 5;
        return true;
    }
    if (type != 1)
        return Fail(reason, BadData());
    *pos += 8;
    // row bytes, bounds, the pixel map and its colour table
    if (!r.Read(*pos, b, 46))
        return Fail(reason, ShortFile());
    qint64 rowBytes = BE16(b);
    const qint64 height = qint64(int16_t(BE16(b + 6))) - int16_t(BE16(b + 2));
    const qint64 width = qint64(int16_t(BE16(b + 8))) - int16_t(BE16(b + 4));
    const int pixelSize = BE16(b + 10 + 18);
    *pos += 46;
    uint8_t t[8];
    if (!r.Read(*pos, t, 8) || BE16(t + 6) > 255)
        return Fail(reason, BadHeader());
    *pos += 8 + (qint64(BE16(t + 6)) + 1) * 8;
    if (pixelSize <= 8)
        rowBytes &= 0x7FFF;
    if (rowBytes == 0)
        rowBytes = pixelSize == 16 ? width * 2 : width;
    if (rowBytes < 8) {
        *pos += std::max<qint64>(height, 0) * rowBytes;
    } else {
        for (qint64 y = 0; y < height; ++y) {
            uint8_t c[2];
            const bool word = rowBytes > 250;
            if (!r.Read(*pos, c, word ? 2 : 1))
                return Fail(reason, ShortFile());
            *pos += (word ? 2 + BE16(c) : 1 + c[0]);
            if (*pos > r.Size())
                return Fail(reason, ShortFile());
        }
    }
    return *pos <= r.Size() || Fail(reason, ShortFile());
}

// The size a JPEG stream at pos declares in its frame header.
bool JpegFrameSize(const CReader& r, qint64 pos, qint64* width, qint64* height)
{
    uint8_t m[10];
    if (!r.Read(pos, m, 2) || m[0] != 0xff || m[1] != 0xd8)
        return false;
    pos += 2;
    for (int markers = 0; markers < 100000; ++markers) {
        if (!r.Read(pos, m, 4) || m[0] != 0xff)
            return false;
        if (m[1] == 0xff) {
            ++pos;
            continue;
        }
        if (m[1] >= 0xc0 && m[1] <= 0xcf && m[1] != 0xc4 && m[1] != 0xc8 && m[1] != 0xcc) {
            if (!r.Read(pos + 4, m, 6))
                return false;
            *height = BE16(m + 1);
            *width = BE16(m + 3);
            return true;
        }
        if (m[1] == 0xd9 || m[1] == 0xda)
            return false;
        pos += 2 + BE16(m + 2);
    }
    return false;
}

bool CheckPict(const CReader& r, QString* reason, qint64* maxPixels)
{
    // A 512-byte preamble, the picture size, the frame and the version opcode.
    uint8_t h[14];
    if (!r.Read(512, h, 14))
        return Fail(reason, ShortFile());
    const int top = int16_t(BE16(h + 2)), left = int16_t(BE16(h + 4));
    const int bottom = int16_t(BE16(h + 6)), right = int16_t(BE16(h + 8));
    if (bottom <= top || right <= left)
        return Fail(reason, BadHeader());
    const bool version2 = BE16(h + 10) == 0x0011 && BE16(h + 12) == 0x02FF;
    const bool version1 = h[10] == 0x11 && h[11] == 0x01;
    if (!version1 && !version2)
        return Fail(reason, BadHeader());
    // The picture ends with its end opcode (word-aligned in version 2,
    // where a pad byte may follow); a file cut short lacks it.
    uint8_t tail[3] = {};
    const qint64 n = std::min<qint64>(3, r.Size() - 526);
    if (n < 1 || !r.Read(r.Size() - n, tail + 3 - n, n))
        return Fail(reason, ShortFile());
    const bool ends = version2 ? ((tail[1] == 0x00 && tail[2] == 0xFF) || (tail[0] == 0x00 && tail[1] == 0xFF && tail[2] == 0))
                               : tail[2] == 0xFF;
    if (!ends)
        return Fail(reason, ShortFile());
    // The opcodes up to the first pixel map, skipped as the decoder skips
    // them (version 2: words at even offsets); each moves forward within
    // the file.
    *maxPixels = 0;
    qint64 pos = version2 ? 526 : 524;
    for (;;) {
        uint8_t b[4];
        int opcode;
        if (version2) {
            pos += pos & 1;
            if (!r.Read(pos, b, 2))
                return Fail(reason, ShortFile());
            opcode = BE16(b);
            pos += 2;
        } else {
            if (!r.Read(pos, b, 1))
                return Fail(reason, ShortFile());
            opcode = b[0];
            pos += 1;
        }
        if (opcode == 0xFF || opcode == 0xFFFF)
            return true; // drawing alone: the decoder refuses it
        if (opcode == 0x90 || opcode == 0x91 || opcode == 0x98 || opcode == 0x99 || opcode == 0x9A)
            return CheckPictPixels(r, pos, opcode, reason, maxPixels);
        // a length word or long after the opcode
        auto length = [&](int bytes, qint64* value) {
            if (!r.Read(pos, b, bytes))
                return false;
            *value = bytes == 2 ? qint64(BE16(b)) : qint64(int32_t(BE32(b)));
            pos += bytes;
            return *value >= 0;
        };
        qint64 value = 0;
        if (opcode < 0xA2) {
            switch (opcode) {
            case 0x01: // clipping region (its length counts the length word)
                if (!length(2, &value) || value < 2)
                    return Fail(reason, BadData());
                pos += value == 10 ? 8 : value - 2;
                break;
            case 0x12: case 0x13: case 0x14:
                if (!SkipPictPattern(r, &pos, reason))
                    return false;
                break;
            case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
                if (!length(2, &value) || value < 2) // polygon
                    return Fail(reason, BadData());
                pos += value - 2;
                break;
            case 0xA1: // long comment: kind, length, data
                pos += 2;
                if (!length(2, &value))
                    return Fail(reason, ShortFile());
                pos += value;
                break;
            default: {
                const int fixed = PictOpcodeLength(opcode);
                if (fixed < 0) {
                    if (!length(2, &value))
                        return Fail(reason, ShortFile());
                    pos += value;
                } else {
                    pos += fixed;
                }
                break;
            }
            }
        } else if (opcode == 0x0C00) { // version 2 header
            pos += 24;
        } else if (opcode == 0x8200) {
            // QuickTime JPEG: the decoder reads the JPEG stream that starts
            // within the opcode's data
            if (!length(4, &value))
                return Fail(reason, BadData());
            const qint64 end = std::min(r.Size() - 1, pos + value);
            for (; pos < end; ++pos) {
                uint8_t m[2];
                if (!r.Read(pos, m, 2))
                    return Fail(reason, ShortFile());
                if (m[0] == 0xFF && m[1] == 0xD8)
                    break;
            }
            qint64 width = 0, height = 0;
            if (pos >= end || !JpegFrameSize(r, pos, &width, &height))
                return Fail(reason, BadData());
            // Huffman coding takes a bit for each 8 x 8 block at least
            if (width * std::max<qint64>(height, 1) > (r.Size() - pos) * 512)
                return Fail(reason, SizeNotForFile());
            *maxPixels = (r.Size() - pos) * 512;
            return true;
        } else if (opcode <= 0xAF) { // reserved, with a length word
            if (!length(2, &value))
                return Fail(reason, ShortFile());
            pos += value;
        } else if (opcode <= 0xCF || (opcode >= 0x8000 && opcode <= 0x80FF)) {
            // reserved, no data
        } else if (opcode <= 0xFE || opcode >= 8100) {
            // reserved, with a length long (the decoder's bound is decimal)
            if (!length(4, &value))
                return Fail(reason, BadData());
            pos += value;
        } else {
            pos += (opcode >> 7) & 255; // reserved, its length in the opcode
        }
        if (pos > r.Size())
            return Fail(reason, ShortFile());
    }
}

} // namespace

qint64 CodingPixelsPerByte(int format)
{
    switch (format) {
    case FIF_PCD: // uncompressed YCC
        return 1;
    case FIF_CUT: // runs of at most 127 pixels from two bytes
        return 64;
    case FIF_RAW: // the makers' codings without TIFF structure: a bit for eight pixels
        return 64;
    case FIF_JNG: // JPEG: a bit for each 8 x 8 block at least
        return 512;
    case FIF_JXR: // a bit for each 16 x 16 macroblock of two channels
        return 4096;
    case FIF_PNG: // deflate at best 1,032 bytes a byte, eight pixels a byte
        return 8 * 1032;
    case FIF_FAXG3: // rows of 1,728 pixels, a bit a row at least
        return 8 * 1728;
    default:
        return -1;
    }
}

bool CheckStructure(int fd, qint64 fileSize, int format, bool headerOnly, QString* reason, qint64* maxPixels)
{
    const CReader reader(fd, fileSize);
    qint64 bound = -1;
    bool ok = true;
    switch (format) {
    case FIF_BMP:
        ok = CheckBmp(reader, headerOnly, reason, &bound);
        break;
    case FIF_PSD:
        ok = CheckPsd(reader, headerOnly, reason, &bound);
        break;
    case FIF_EXR:
        ok = CheckExr(reader, reason, &bound);
        break;
    case FIF_TARGA:
        ok = CheckTarga(reader, reason, &bound);
        break;
    case FIF_PBM:
    case FIF_PBMRAW:
    case FIF_PGM:
    case FIF_PGMRAW:
    case FIF_PPM:
    case FIF_PPMRAW:
    case FIF_PFM:
        ok = CheckPnm(reader, reason, &bound);
        break;
    case FIF_WBMP:
        ok = CheckWbmp(reader, reason, &bound);
        break;
    case FIF_ICO:
        bound = 0;
        ok = CheckIco(reader, reason, &bound);
        break;
    case FIF_JPEG:
        ok = CheckJpeg(reader, reason, &bound);
        break;
    case FIF_GIF:
        ok = CheckGif(reader, headerOnly, reason, &bound);
        break;
    case FIF_J2K: // JPEG 2000: empty code blocks are valid, no bound below the plausible one
        ok = CheckCodeStream(reader, 0, fileSize, reason);
        break;
    case FIF_JP2:
        ok = CheckJp2(reader, reason);
        break;
    case FIF_PCX:
        ok = CheckPcx(reader, reason, &bound);
        break;
    case FIF_RAS:
        ok = CheckRas(reader, reason, &bound);
        break;
    case FIF_PICT:
        ok = CheckPict(reader, reason, &bound);
        break;
    case FIF_TIFF:
        ok = CheckTiff(reader, false, reason, &bound);
        break;
    case FIF_RAW:
        if (HasTiffHeader(reader))
            ok = CheckTiff(reader, true, reason, &bound);
        else
            bound = CodingPixelsPerByte(format) * fileSize;
        break;
    case FIF_XPM:
        ok = CheckXpm(reader, reason, &bound);
        break;
    case FIF_SGI:
        ok = CheckSgi(reader, headerOnly, reason, &bound);
        break;
    case FIF_HDR:
        ok = CheckHdr(reader, reason, &bound);
        break;
    case FIF_DDS:
        ok = CheckDds(reader, reason, &bound);
        break;
    case FIF_LBM:
        ok = CheckIff(reader, reason, &bound);
        break;
    case FIF_XBM:
        ok = CheckXbm(reader, reason, &bound);
        break;
    case FIF_KOALA:
        ok = CheckKoala(reader, reason, &bound);
        break;
    case FIF_MNG:
        ok = CheckMng(reader, reason, &bound);
        break;
    default:
        if (CodingPixelsPerByte(format) > 0)
            bound = CodingPixelsPerByte(format) * fileSize;
        break;
    }
    if (maxPixels)
        *maxPixels = ok ? bound : -1;
    return ok;
}

} // namespace ImageFileCheck
