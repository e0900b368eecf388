// The structure walk of TIFF files and of camera RAW files built on TIFF
// (DNG, NEF, CR2, ARW, PEF, ...): the image directories with their strip or
// tile offsets and byte counts, each within the file, and the image each
// declares weighed against what its strips or tiles can hold for their
// compression. Only directories and tag arrays are read, never pixel data
// (save a JPEG header where the Huffman bound alone would refuse a file, the
// first bytes of a RAW directory's second JPEG strip, and the headers of the
// JPEG streams of a DNG's raw image).
//
// The best ratio of each coding, in decoded bytes or pixels a byte of coded
// data can stand for at most (no valid file exceeds them):
//  - none: exactly the bytes (a RAW file's "uncompressed" data may be packed
//    by its maker: one bit a sample at least);
//  - PackBits: a run of two bytes gives 128 bytes, 64 a byte;
//  - LZW: a code of at least 9 bits gives a string of at most 4,096 bytes;
//  - Deflate (and PixarLog's 16-bit values): 258 bytes from two bits at
//    best, 1,032 a byte;
//  - JPEG (old and new style, lossy DNG): Huffman coding takes at least one
//    bit for each 8 x 8 block of the first component, 512 pixels a byte;
//    arithmetic coding has no such bound;
//  - CCITT fax, one-dimensional (modified Huffman, Group 3 without 2-D
//    rows): the shortest coding of a row of its width (FaxRowBits1D), a
//    Group 3 row after an end-of-line code of 12 bits; two-dimensional
//    Group 3: that code, a tag bit and one code; Group 4: a bit a row;
//  - NeXT: one byte a row; ThunderScan: 63 pixels a byte; SGI LogLuv: runs
//    of 129 bytes from two;
//  - the makers' RAW codings: at least one bit for eight pixels;
//  - LZMA, Zstandard, WebP, LERC, JBIG, JPEG 2000: no bound known here.

#include "model/image_file_check.h"
#include "model/image_file_check_reader.h"
#include "model/raw_layout.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <set>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace ImageFileCheck {

namespace {

// A whole directory at most this long is read (64K entries of 20 bytes).
constexpr uint64_t c_uTiffMaxEntries = 65535;
// RAW files: image directories walked at most, and SubIFD depth (as the
// layout reading walks them).
constexpr int c_iRawMaxDirectories = RawLayout::c_iMaxDirectories;
constexpr int c_iRawMaxDepth = RawLayout::c_iMaxDepth;

struct STiffEntry
{
    uint16_t tag = 0, type = 0;
    uint64_t count = 0;
    qint64 valueAt = 0; // where the value is (inside the entry when it fits)
};

class CTiff
{
public:
    explicit CTiff(const CReader& r) : m_R(r) {}

    bool Header(uint64_t* first)
    {
        uint8_t h[16];
        if (!m_R.Read(0, h, 8))
            return false;
        if (h[0] == 'I' && h[1] == 'I')
            m_bLittle = true;
        else if (h[0] == 'M' && h[1] == 'M')
            m_bLittle = false;
        else
            return false;
        const uint64_t magic = Get(h + 2, 2);
        if (magic == 42) {
            m_bBig = false;
            *first = Get(h + 4, 4);
            return true;
        }
        if (magic != 43 || Get(h + 4, 2) != 8 || Get(h + 6, 2) != 0 || !m_R.Read(8, h + 8, 8))
            return false;
        m_bBig = true;
        *first = Get(h + 8, 8);
        return true;
    }

    uint64_t Get(const uint8_t* p, int bytes) const
    {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(p[m_bLittle ? i : bytes - 1 - i]) << (8 * i);
        return v;
    }

    // The directory at offset: its entries (the first of each tag) and the
    // offset of the next one (0 when it cannot be read).
    bool Directory(uint64_t offset, std::vector<STiffEntry>* entries, uint64_t* next) const
    {
        entries->clear();
        *next = 0;
        const int countBytes = m_bBig ? 8 : 2, entryBytes = m_bBig ? 20 : 12, offsetBytes = m_bBig ? 8 : 4;
        uint8_t c[8];
        if (offset < 8 || offset >= uint64_t(m_R.Size()) || !m_R.Read(qint64(offset), c, countBytes))
            return false;
        const uint64_t n = Get(c, countBytes);
        if (n == 0 || n > c_uTiffMaxEntries || n * entryBytes > uint64_t(m_R.Size()) - offset - countBytes)
            return false;
        std::vector<uint8_t> block(size_t(n * entryBytes));
        if (!m_R.Read(qint64(offset) + countBytes, block.data(), qint64(block.size())))
            return false;
        for (uint64_t i = 0; i < n; ++i) {
            const uint8_t* e = &block[size_t(i * entryBytes)];
            STiffEntry entry;
            entry.tag = uint16_t(Get(e, 2));
            entry.type = uint16_t(Get(e + 2, 2));
            entry.count = Get(e + 4, m_bBig ? 8 : 4);
            const int valueOffset = m_bBig ? 12 : 8;
            const uint64_t size = RawLayout::TiffTypeBytes(entry.type);
            const qint64 inside = qint64(offset) + countBytes + qint64(i) * entryBytes + valueOffset;
            if (size && entry.count <= uint64_t(offsetBytes) / size)
                entry.valueAt = inside;
            else
                entry.valueAt = qint64(std::min<uint64_t>(Get(e + valueOffset, offsetBytes), uint64_t(INT64_MAX)));
            if (std::none_of(entries->begin(), entries->end(),
                             [&](const STiffEntry& x) { return x.tag == entry.tag; }))
                entries->push_back(entry);
        }
        uint8_t o[8];
        const qint64 at = qint64(offset) + countBytes + qint64(n) * entryBytes;
        if (m_R.Read(at, o, offsetBytes))
            *next = Get(o, offsetBytes);
        return true;
    }

    // The integer values of the entry with the tag (at most limit of them);
    // false when it is missing, not of an integer type or not in the file.
    bool Values(const std::vector<STiffEntry>& entries, uint16_t tag, uint64_t limit, std::vector<uint64_t>* out) const
    {
        out->clear();
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const STiffEntry& e) { return e.tag == tag; });
        if (it == entries.end() || it->count == 0)
            return false;
        const uint64_t size = RawLayout::TiffTypeBytes(it->type);
        const bool integer = it->type == 1 || it->type == 3 || it->type == 4 || it->type == 8 || it->type == 9 ||
                             it->type == 13 || it->type == 16 || it->type == 17 || it->type == 18;
        if (!integer)
            return false;
        const uint64_t n = std::min(it->count, limit);
        if (n > uint64_t(m_R.Size()) / size)
            return false;
        std::vector<uint8_t> bytes(size_t(n * size));
        if (!m_R.Read(it->valueAt, bytes.data(), qint64(bytes.size())))
            return false;
        out->resize(size_t(n));
        for (uint64_t i = 0; i < n; ++i) {
            uint64_t v = Get(&bytes[size_t(i * size)], int(size));
            // signed types: negative values read as 0 (never a valid size or offset)
            if ((it->type == 8 && (v & 0x8000)) || (it->type == 9 && (v & 0x80000000u)) ||
                (it->type == 17 && (v >> 63)))
                v = 0;
            (*out)[size_t(i)] = v;
        }
        return true;
    }

    // The entry's first n bytes as they lie in the file, whatever its type
    // (as the raw decoder reads byte fields); false when it is missing, has
    // fewer values or is not all in the file.
    bool Bytes(const std::vector<STiffEntry>& entries, uint16_t tag, uint64_t n, std::vector<uint8_t>* out) const
    {
        out->clear();
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const STiffEntry& e) { return e.tag == tag; });
        if (it == entries.end() || it->count < n || n > uint64_t(m_R.Size()))
            return false;
        out->resize(size_t(n));
        return m_R.Read(it->valueAt, out->data(), qint64(n));
    }

    // The entry's count of values (0 when it is missing) and its place in the directory.
    uint64_t Count(const std::vector<STiffEntry>& entries, uint16_t tag, size_t* index = nullptr) const
    {
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const STiffEntry& e) { return e.tag == tag; });
        if (index)
            *index = size_t(it - entries.begin());
        return it == entries.end() ? 0 : it->count;
    }

    bool Has(const std::vector<STiffEntry>& entries, uint16_t tag) const
    {
        return std::any_of(entries.begin(), entries.end(), [&](const STiffEntry& e) { return e.tag == tag; });
    }

    uint64_t First(const std::vector<STiffEntry>& entries, uint16_t tag, uint64_t fallback) const
    {
        std::vector<uint64_t> v;
        return Values(entries, tag, 1, &v) ? v[0] : fallback;
    }

    const CReader& Reader() const { return m_R; }

private:
    const CReader& m_R;
    bool m_bLittle = true;
    bool m_bBig = false;
};

enum ETiffTag : uint16_t {
    eWidth = 256,
    eHeight = 257,
    eBitsPerSample = 258,
    eCompression = 259,
    ePhotometric = 262,
    eStripOffsets = 273,
    eSamplesPerPixel = 277,
    eRowsPerStrip = 278,
    eStripByteCounts = 279,
    ePlanar = 284,
    eT4Options = 292,
    eTileWidth = 322,
    eTileLength = 323,
    eTileOffsets = 324,
    eTileByteCounts = 325,
    eSubIfds = 330,
    eJpegInterchange = 513,
    eJpegInterchangeLength = 514,
    eYCbCrSubsampling = 530,
    eCfaRepeatDim = 33421,
    eCfaPattern = 33422,
    eCfaPlaneColor = 50710,
    eDngVersion = 50706,
    eBlackRepeatDim = 50713,
    eKodakCfaPattern = 64777,
};

// How a compression bounds what a unit of coded bytes holds.
enum class EBound {
    Exact,     // uncompressed: the decoded bytes themselves
    Bytes,     // decoded bytes: ratio a byte
    Pixels,    // pixels: ratio a byte
    Rows,      // rows: ratio a byte
    FaxRows,   // rows of CCITT coding: FaxRowBits each
    None       // no bound known
};

struct SCoding
{
    EBound bound = EBound::None;
    qint64 ratio = 0;
    bool jpeg = false;     // Huffman bound of JPEG (arithmetic coding lifts it)
    int bytesPerSample = 0; // PixarLog: decoded samples of two bytes
};

SCoding CodingOf(uint64_t compression, bool raw)
{
    SCoding c;
    switch (compression) {
    case 1:
        if (raw) {
            c.bound = EBound::Pixels; // one bit a sample: divided by the samples below
            c.ratio = 8;
        } else {
            c.bound = EBound::Exact;
        }
        break;
    case 32773: // PackBits
        c.bound = EBound::Bytes;
        c.ratio = 64;
        break;
    case 5: // LZW
        c.bound = EBound::Bytes;
        c.ratio = 4096 * 8 / 9 + 1;
        break;
    case 8:
    case 32946: // Deflate
        c.bound = EBound::Bytes;
        c.ratio = 1032;
        break;
    case 32908:
    case 32909: // PixarLog: deflated 16-bit values
        c.bound = EBound::Bytes;
        c.ratio = 1032;
        c.bytesPerSample = 2;
        break;
    case 6:
    case 7:
    case 34892: // JPEG, old style and new, lossy DNG
        c.bound = EBound::Pixels;
        c.ratio = 512;
        c.jpeg = true;
        break;
    case 2:
    case 3:
    case 4:
    case 32771: // CCITT
        c.bound = EBound::FaxRows;
        break;
    case 32766: // NeXT
        c.bound = EBound::Rows;
        c.ratio = 1;
        break;
    case 32809: // ThunderScan
        c.bound = EBound::Pixels;
        c.ratio = 63;
        break;
    case 34676: // SGI LogLuv, run-length
        c.bound = EBound::Bytes;
        c.ratio = 65;
        break;
    case 34677: // SGI LogLuv 24: three bytes a pixel
        c.bound = EBound::Pixels;
        c.ratio = 1;
        break;
    case 34925: case 50000: case 50001: case 34887: case 34661: case 34712: case 33003: case 33004: case 33005:
        break;
    default:
        if (raw) { // a maker's coding
            c.bound = EBound::Pixels;
            c.ratio = 64;
        }
        break;
    }
    return c;
}

// Whether the JPEG stream at offset (of at most length bytes) is coded
// arithmetically (its frame header is one of SOF9 .. SOF15).
bool ArithmeticJpeg(const CReader& r, qint64 offset, qint64 length)
{
    const qint64 end = std::min(r.Size(), offset + std::min<qint64>(length, 1 << 16));
    qint64 pos = offset;
    uint8_t m[4];
    if (!r.Read(pos, m, 2) || m[0] != 0xff || m[1] != 0xd8)
        return false;
    pos += 2;
    while (pos + 4 <= end && r.Read(pos, m, 4)) {
        if (m[0] != 0xff)
            return false;
        if (m[1] == 0xff) {
            ++pos;
            continue;
        }
        if (m[1] >= 0xc0 && m[1] <= 0xcf && m[1] != 0xc4 && m[1] != 0xc8 && m[1] != 0xcc)
            return m[1] >= 0xc9;
        if (m[1] == 0xcc) // arithmetic conditioning
            return true;
        if (m[1] == 0xda || m[1] == 0xd9)
            return false;
        pos += 2 + BE16(m + 2);
    }
    return false;
}

// The fewest bits a row of width pixels takes in the CCITT coding (as
// libtiff decodes it: a Group 3 row starts with an end-of-line code).
qint64 FaxRowBits(uint64_t compression, uint64_t t4Options, qint64 width)
{
    switch (compression) {
    case 2: // modified Huffman, each row from a byte boundary
        return (FaxRowBits1D(width) + 7) / 8 * 8;
    case 32771: // ... from a 16-bit word boundary
        return (FaxRowBits1D(width) + 15) / 16 * 16;
    case 3: // two-dimensional: a tag bit, then a row's codes (a vertical code of one bit at least)
        return 12 + ((t4Options & 1) ? 2 : FaxRowBits1D(width));
    default: // Group 4: a vertical code of one bit repeats the row above
        return 1;
    }
}

// One image directory.
struct STiffImage
{
    bool hasSize = false;
    uint64_t width = 0, height = 0;
    uint64_t compression = 1, photometric = 0, planar = 1, samples = 1, t4Options = 0;
    std::vector<uint64_t> bits;
    bool tiled = false;
    uint64_t unitWidth = 0, unitHeight = 0;
    std::vector<uint64_t> offsets, counts;
    bool hasCounts = false;
    uint64_t subH = 1, subV = 1; // YCbCr subsampling of uncompressed data
    uint64_t interchange = 0, interchangeLength = 0;
};

// Reads the image fields of a directory; false when it holds no image data.
bool ReadImage(const CTiff& t, const std::vector<STiffEntry>& e, STiffImage* im, bool* damaged)
{
    *damaged = false;
    const CReader& r = t.Reader();
    im->tiled = t.Has(e, eTileOffsets) || t.Has(e, eTileWidth);
    const uint16_t offsetsTag = im->tiled ? eTileOffsets : eStripOffsets;
    const uint16_t countsTag = im->tiled ? eTileByteCounts : eStripByteCounts;
    im->interchange = t.First(e, eJpegInterchange, 0);
    im->interchangeLength = t.First(e, eJpegInterchangeLength, 0);
    const bool hasUnits = t.Has(e, offsetsTag);
    if (!hasUnits && !im->interchange)
        return false;
    const uint64_t limit = uint64_t(r.Size());
    if (hasUnits && !t.Values(e, offsetsTag, limit, &im->offsets)) {
        *damaged = true;
        return true;
    }
    im->hasCounts = t.Has(e, countsTag);
    if (im->hasCounts && !t.Values(e, countsTag, limit, &im->counts)) {
        *damaged = true;
        return true;
    }
    std::vector<uint64_t> width, height;
    im->hasSize = t.Values(e, eWidth, 1, &width) && t.Values(e, eHeight, 1, &height);
    if (im->hasSize) {
        im->width = width[0];
        im->height = height[0];
    }
    im->compression = t.First(e, eCompression, 1);
    im->t4Options = t.First(e, eT4Options, 0);
    im->photometric = t.First(e, ePhotometric, 0);
    im->planar = t.First(e, ePlanar, 1);
    im->samples = t.First(e, eSamplesPerPixel, 1);
    if (im->samples < 1 || im->samples > 64) {
        *damaged = true;
        return true;
    }
    if (!t.Values(e, eBitsPerSample, im->samples, &im->bits))
        im->bits.assign(1, 1);
    im->bits.resize(size_t(im->samples), im->bits.front());
    for (uint64_t b : im->bits)
        if (b < 1 || b > 64) {
            *damaged = true;
            return true;
        }
    if (im->tiled) {
        im->unitWidth = t.First(e, eTileWidth, 0);
        im->unitHeight = t.First(e, eTileLength, 0);
    } else {
        im->unitWidth = im->width;
        im->unitHeight = std::clamp<uint64_t>(t.First(e, eRowsPerStrip, UINT32_MAX), 1, std::max<uint64_t>(im->height, 1));
    }
    if (im->photometric == 6 && im->samples == 3 && im->planar == 1 && im->compression != 6 && im->compression != 7) {
        // YCbCr: chroma subsampled (two by two unless said otherwise)
        std::vector<uint64_t> s;
        im->subH = im->subV = 2;
        if (t.Values(e, eYCbCrSubsampling, 2, &s) && s.size() == 2) {
            im->subH = s[0];
            im->subV = s[1];
        }
        if ((im->subH != 1 && im->subH != 2 && im->subH != 4) || (im->subV != 1 && im->subV != 2 && im->subV != 4)) {
            *damaged = true;
            return true;
        }
    }
    return true;
}

// The raw decoder's table of repeated black levels (entries past its six
// fixed ones).
constexpr uint64_t c_uRawBlackTable = 4097;

// The colour filter fields of a RAW directory, which the raw decoder takes
// as indices and sizes of its tables: the pattern's colours are looked up in
// a table filled for the colour planes alone (for CFAPlaneColor's planes, or
// for as many of 0, 1, 2, 3 as the pattern has colours, or for CMY and GMCY
// patterns their own), so each must be a plane; the pattern must lie in the
// file, be read before the planes and be as large as its repeat; the black
// level's repeat must fit the decoder's table of black levels. A 2 x 2
// pattern of three colours must be a Bayer pattern (the second colour twice,
// on a diagonal): LibRaw's interpolation takes the second colour for green
// and one in each row and column of the cell, and where there is none
// (0,0,1,2: two reds side by side) reads parts of its buffers it never
// wrote. *unusable receives such a pattern (else it is left empty). A
// larger repeat that repeats one 2 x 2 cell is judged as that cell (the
// decoder program gives LibRaw the cell); any other the layout reading
// refuses (RawLayout::ERefusal::CfaRepeat).
bool CfaFieldsUsable(const CTiff& t, const std::vector<STiffEntry>& e, uint64_t samples, QString* unusable)
{
    bool sixBySix = false;
    uint64_t rows = 0, columns = 0, cells = 0;
    if (t.Has(e, eCfaRepeatDim)) {
        std::vector<uint64_t> dim;
        if (!t.Values(e, eCfaRepeatDim, 2, &dim) || dim.size() != 2 || dim[0] < 1 || dim[1] < 1 || dim[0] > 16 ||
            dim[1] > 16)
            return false;
        sixBySix = dim[0] == 6 && dim[1] == 6;
        rows = dim[0];
        columns = dim[1];
        cells = rows * columns;
    }
    const bool hasPlanes = t.Has(e, eCfaPlaneColor);
    size_t planesAt = 0;
    const uint64_t planeCount = t.Count(e, eCfaPlaneColor, &planesAt);
    bool hasPattern = false;
    for (const uint16_t tag : { eCfaPattern, eKodakCfaPattern }) {
        size_t patternAt = 0;
        const uint64_t count = t.Count(e, tag, &patternAt);
        if (!t.Has(e, tag))
            continue;
        hasPattern = true;
        std::vector<uint8_t> pattern;
        if (count < 1 || (tag == eCfaPattern && cells && count != cells))
            return false;
        // a repeat larger than 2 x 2: its cell, when it repeats one
        bool cell = false;
        if (tag == eCfaPattern && cells > 4 && rows % 2 == 0 && columns % 2 == 0 && t.Bytes(e, tag, cells, &pattern)) {
            cell = true;
            for (uint64_t i = 0; i < cells && cell; ++i)
                cell = pattern[size_t(i)] == pattern[size_t(i / columns % 2 * columns + i % columns % 2)];
            if (cell)
                pattern = { pattern[0], pattern[1], pattern[size_t(columns)], pattern[size_t(columns + 1)] };
        }
        // six by six of no cell (the Kodak field: 36 values) is read as two bits a colour
        const bool twoBits = tag == eCfaPattern ? sixBySix && !cell : count == 36;
        if (!cell && !t.Bytes(e, tag, twoBits ? 36 : std::min<uint64_t>(count, 16), &pattern))
            return false;
        if (twoBits)
            continue;
        // the planes: CFAPlaneColor's (read after the pattern), else as
        // many of 0, 1, 2, 3 as the pattern has colours, CMY and GMCY their own
        std::vector<uint8_t> planes;
        if (hasPlanes) {
            if (planesAt < patternAt || !t.Bytes(e, eCfaPlaneColor, std::min<uint64_t>(planeCount, 4), &planes))
                return false;
        } else {
            unsigned seen = 0;
            int colours = 0;
            for (size_t i = 0; i < pattern.size() && colours < 4; ++i) {
                if (pattern[i] > 31)
                    continue;
                colours += !(seen & (1u << pattern[i]));
                seen |= 1u << pattern[i];
            }
            planes = seen == 070 ? std::vector<uint8_t>{ 3, 4, 5 }
                     : seen == 072 ? std::vector<uint8_t>{ 5, 3, 4, 1 }
                                   : std::vector<uint8_t>{ 0, 1, 2, 3 };
            planes.resize(std::min(size_t(colours), planes.size()));
        }
        for (const uint8_t c : pattern)
            if (std::find(planes.begin(), planes.end(), c) == planes.end())
                return false;
        // a cell of 2 x 2 in fewer than four colours: the second twice on a diagonal, the others once
        if (pattern.size() == 4 && (!cells || cells == 4 || cell) && planes.size() >= 3) {
            int index[4], colours = 0;
            unsigned seen = 0;
            for (size_t i = 0; i < 4; ++i) {
                index[i] = int(std::find(planes.begin(), planes.end(), pattern[i]) - planes.begin());
                colours += !(seen & (1u << index[i]));
                seen |= 1u << index[i];
            }
            const bool bayer = ((index[0] == 1 && index[3] == 1 && index[1] + index[2] == 2 && index[1] != 1) ||
                                (index[1] == 1 && index[2] == 1 && index[0] + index[3] == 2 && index[0] != 1));
            if (colours < 4 && !bayer) {
                *unusable = QStringLiteral("%1,%2,%3,%4")
                               .arg(pattern[0]).arg(pattern[1]).arg(pattern[2]).arg(pattern[3]);
                return false;
            }
        }
    }
    // planes without a pattern: the decoder maps a pattern it never read
    if (hasPlanes && !hasPattern && !sixBySix)
        return false;
    if (t.Has(e, eBlackRepeatDim)) {
        std::vector<uint64_t> dim;
        uint64_t area = 0, values = 0;
        if (!t.Values(e, eBlackRepeatDim, 2, &dim) || dim.size() != 2 || dim[0] < 1 || dim[1] < 1 ||
            __builtin_mul_overflow(dim[0], dim[1], &area) ||
            __builtin_mul_overflow(area, std::max<uint64_t>(samples, 1), &values) || values > c_uRawBlackTable)
            return false;
    }
    return true;
}

// Larger images than this (pixels, or pixels of a strip or tile) no
// decoder here allocates: refused before any product can overflow.
constexpr qint64 c_iTiffMaxPixels = 1LL << 40;

bool Exceeds(qint64 a, qint64 b, qint64 limit)
{
    return b > 0 && a > limit / b;
}

// The image's units against the file and its coding; *pixels receives the
// most pixels its data can hold (-1: no bound). raw: a RAW file's
// directory (the looser bounds of its makers' codings).
bool CheckImage(const CReader& r, const STiffImage& im, bool raw, qint64* pixels, QString* reason)
{
    *pixels = -1;
    const qint64 fileSize = r.Size();
    // the JPEG interchange stream of old-style JPEG within the file
    if (im.interchange && (im.interchange >= uint64_t(fileSize) ||
                           im.interchangeLength > uint64_t(fileSize) - im.interchange))
        return Fail(reason, ShortFile());
    const SCoding coding = CodingOf(im.compression, raw);
    const qint64 samples = qint64(im.samples);
    qint64 pixelBits = 0;
    for (uint64_t b : im.bits)
        pixelBits += qint64(b);
    const bool separate = im.planar == 2 && samples > 1;
    // What coded bytes can hold, in pixels of the given bits and samples.
    auto capacity = [&](qint64 count, qint64 bits, qint64 unitSamples) -> qint64 {
        switch (coding.bound) {
        case EBound::Exact:
            return count * 8 / std::max<qint64>(bits, 1);
        case EBound::Bytes:
            return (count + 1) * coding.ratio * 8 /
                   std::max<qint64>(coding.bytesPerSample ? 8 * coding.bytesPerSample * unitSamples : bits, 1);
        case EBound::Pixels:
            return (count + 1) * coding.ratio / (coding.jpeg ? 1 : unitSamples);
        case EBound::Rows:
        case EBound::FaxRows:
        case EBound::None:
            break;
        }
        return -1;
    };

    if (!im.hasSize) {
        // a RAW directory without a size (the raw data of CR2): its data alone
        if (!raw)
            return Fail(reason, BadHeader());
        qint64 total = qint64(im.interchangeLength);
        for (size_t u = 0; u < im.offsets.size(); ++u) {
            const uint64_t offset = im.offsets[u];
            if (offset >= uint64_t(fileSize))
                return Fail(reason, ShortFile());
            const uint64_t count = u < im.counts.size() ? im.counts[u] : uint64_t(fileSize) - offset;
            if (count > uint64_t(fileSize) - offset)
                return Fail(reason, ShortFile());
            total = std::min(total + qint64(count), fileSize); // overlapping units hold no more
        }
        *pixels = capacity(total, pixelBits, samples);
        return true;
    }
    if (im.width < 1 || im.height < 1 || im.width > UINT32_MAX || im.height > UINT32_MAX || im.unitWidth < 1 ||
        im.unitHeight < 1 || im.unitWidth > UINT32_MAX || im.unitHeight > UINT32_MAX)
        return Fail(reason, BadHeader());
    const qint64 width = qint64(im.width), height = qint64(im.height);
    const qint64 unitWidth = qint64(im.unitWidth), unitHeight = qint64(im.unitHeight);
    if (Exceeds(width, height, c_iTiffMaxPixels) || Exceeds(unitWidth, unitHeight, c_iTiffMaxPixels))
        return Fail(reason, SizeNotForFile());
    const qint64 across = im.tiled ? (width + unitWidth - 1) / unitWidth : 1;
    const qint64 down = (height + unitHeight - 1) / unitHeight;
    const qint64 planes = separate ? samples : 1;
    const qint64 given = qint64(im.offsets.size());
    // every unit present (old-style JPEG may hold its image in one stream)
    const bool oldJpegStream = im.compression == 6 && im.interchange;
    const bool allUnits = !Exceeds(across * down, planes, given) && across * down * planes <= given &&
                          (!im.hasCounts || across * down * planes <= qint64(im.counts.size()));
    if (!oldJpegStream && !allUnits)
        return Fail(reason, ShortFile());
    const qint64 units = oldJpegStream ? given : across * down * planes;

    const qint64 subH = qint64(im.subH), subV = qint64(im.subV);
    // decoded bytes of a unit's rows (YCbCr: blocks of subH x subV luma and
    // two chroma samples, rows of blocks)
    auto decodedBytes = [&](qint64 columns, qint64 rows, qint64 bits) {
        if (subH * subV > 1)
            return ((columns + subH - 1) / subH * (subH * subV + 2) * qint64(im.bits[0]) + 7) / 8 *
                   ((rows + subV - 1) / subV);
        return (columns * bits + 7) / 8 * rows;
    };
    qint64 total = qint64(im.interchangeLength);
    bool fits = true;
    for (qint64 u = 0; u < units; ++u) {
        const uint64_t offset = im.offsets[size_t(u)];
        const qint64 index = u % (across * down);
        const qint64 rows = im.tiled ? unitHeight : std::min(unitHeight, height - index / across * unitHeight);
        const qint64 bits = separate ? qint64(im.bits[size_t(std::min(u / (across * down), samples - 1))]) : pixelBits;
        const qint64 unitSamples = separate ? 1 : samples;
        const qint64 decoded = decodedBytes(unitWidth, rows, bits);
        uint64_t count;
        if (u < qint64(im.counts.size()))
            count = im.counts[size_t(u)];
        else if (coding.bound == EBound::Exact)
            count = uint64_t(decoded); // without byte counts: what the rows take
        else
            count = offset < uint64_t(fileSize) ? uint64_t(fileSize) - offset : 0;
        if (count == 0 || offset >= uint64_t(fileSize) || count > uint64_t(fileSize) - offset)
            return Fail(reason, ShortFile());
        total = std::min(total + qint64(count), fileSize);
        if (oldJpegStream)
            continue;
        switch (coding.bound) {
        case EBound::Exact:
            fits = fits && qint64(count) >= decoded;
            break;
        case EBound::Bytes: {
            const qint64 coded =
                coding.bytesPerSample ? unitWidth * rows * unitSamples * coding.bytesPerSample : decoded;
            fits = fits && coded <= (qint64(count) + 1) * coding.ratio;
            break;
        }
        case EBound::Pixels:
            fits = fits && unitWidth * rows <= capacity(qint64(count), bits, unitSamples);
            break;
        case EBound::Rows:
            fits = fits && rows <= qint64(count) * coding.ratio;
            break;
        case EBound::FaxRows:
            fits = fits && rows <= qint64(count) * 8 / FaxRowBits(im.compression, im.t4Options, unitWidth);
            break;
        case EBound::None:
            break;
        }
    }
    if (oldJpegStream)
        fits = width * height <= capacity(total, pixelBits, samples);
    if (!fits && coding.jpeg) {
        // arithmetic coding is not bound by Huffman's bit a block
        const qint64 at = oldJpegStream ? qint64(im.interchange) : qint64(im.offsets[0]);
        if (ArithmeticJpeg(r, at, fileSize - at))
            return true;
    }
    if (!fits)
        return Fail(reason, SizeNotForFile());
    if (coding.bound != EBound::None)
        *pixels = width * height;
    return true;
}

// Whether the JPEG stream at offset, a strip or tile of a DNG's raw image,
// has a header with which LibRaw decodes all of its unit: columns wide (its
// samples placed row by row, a row wrap columns long) and rows long. LibRaw
// stops at a stream whose header it cannot read, and at one it reads but
// holds fewer rows, without a word: what the stream should have written
// keeps what the buffer held. Lossless JPEG (Compression 7) as LibRaw reads
// its header: the start of image, then segments up to the start of scan,
// among them a frame header of lossless Huffman coding (SOF3) or of the
// 8 x 8 blocks LibRaw reads as such (SOF1; a baseline frame it reads and
// decodes nothing of) and the Huffman table 0; precision less the point
// transform 1 .. 16 bits, 1 .. 6 components. Its row of samples is the
// width times the components for a colour filter array or one sample a pixel
// (else a pixel of as many components as the image's samples), the rows
// are laid one after the other. Lossy JPEG (Compression 34892), decoded by
// libjpeg: a frame header it decodes, of three components (LibRaw takes three
// samples a pixel), as large as the unit.
bool RawJpegStreamCovers(const CReader& r, uint64_t offset, const STiffImage& im, qint64 columns, qint64 wrap,
                         qint64 rows)
{
    const bool lossless = im.compression == 7;
    uint8_t m[4];
    if (!r.Read(qint64(offset), m, 2) || m[0] != 0xff || m[1] != 0xd8)
        return false;
    qint64 pos = qint64(offset) + 2;
    int frame = 0, components = 0, precision = 0, sraw = 0, transform = 0;
    qint64 high = 0, wide = 0;
    bool table0 = false;
    std::vector<uint8_t> data;
    for (int markers = 0;; ++markers) {
        if (markers > 1024 || !r.Read(pos, m, 4))
            return false;
        const int tag = BE16(m);
        const qint64 length = qint64(BE16(m + 2)) - 2;
        if (tag <= 0xff00 || length < 0)
            return false;
        const bool sof = tag >= 0xffc0 && tag <= 0xffcf && tag != 0xffc4 && tag != 0xffc8 && tag != 0xffcc;
        pos += 4;
        if (sof || tag == 0xffc4 || tag == 0xffda) {
            data.resize(size_t(length));
            if (!r.Read(pos, data.data(), length))
                return false;
        }
        pos += length;
        if (sof && (!lossless || tag == 0xffc0 || tag == 0xffc1 || tag == 0xffc3)) {
            if (length < 6 || (!lossless && frame) || length < 6 + 3 * qint64(data[5]))
                return false;
            frame = tag & 0xff;
            precision = data[0];
            high = BE16(&data[1]);
            wide = BE16(&data[3]);
            components = data[5];
            sraw = frame == 0xc3 && components ? ((data[7] >> 4) * (data[7] & 15) - 1) & 3 : 0;
        } else if (tag == 0xffc4) {
            // the tables, up to one of a class and number LibRaw takes for none
            for (size_t p = 0; p < data.size() && !(data[p] & ~0x13);) {
                size_t codes = 0;
                for (size_t k = 1; k <= 16 && p + k < data.size(); ++k)
                    codes += data[p + k];
                if (p + 17 + codes > data.size())
                    return false;
                table0 = table0 || data[p] == 0;
                p += 17 + codes;
            }
        } else if (tag == 0xffda) {
            if (length < 1 || length < 4 + 2 * qint64(data[0]))
                return false;
            transform = data[3 + 2 * data[0]] & 15;
            break;
        }
    }
    if (!lossless)
        return (frame == 0xc0 || frame == 0xc1 || frame == 0xc2 || frame == 0xc9 || frame == 0xca) &&
               components == 3 && wide >= columns && high >= rows;
    const int bits = precision - transform, clrs = components + sraw;
    if ((frame != 0xc3 && frame != 0xc1) || bits < 1 || bits > 16 || clrs < 1 || clrs > 6 || high < 1 || wide < 1 ||
        !table0)
        return false;
    if (frame == 0xc1) // 8 x 8 blocks: as many pixels
        return (high / 8) * (wide / 8) * 64 >= wrap * rows;
    const bool cfa = im.photometric == 32803;
    const qint64 samples = qint64(im.samples);
    if (!cfa && samples > 1 && clrs != samples)
        return false;
    qint64 row = wide;
    if (cfa || samples == 1)
        row *= clrs;
    if (cfa && samples == 2)
        row /= 2;
    if (samples == 1 && clrs > 1 && clrs * row == qint64(im.width))
        row *= clrs;
    return high * row / std::max<qint64>(wrap, 1) >= rows;
}

// The first strip or tile of the DNG raw image whose JPEG stream LibRaw
// would not decode whole (RawJpegStreamCovers), or -1. Strips are read as
// tiles as wide as the image (the decoder program gives them so); a tile
// of the last column or row only as far as the image.
qint64 DamagedRawJpegUnit(const CReader& r, const STiffImage& im)
{
    const qint64 width = qint64(im.width), height = qint64(im.height);
    const qint64 unitWidth = qint64(im.unitWidth), unitHeight = qint64(im.unitHeight);
    const qint64 across = im.tiled ? (width + unitWidth - 1) / unitWidth : 1;
    const qint64 down = (height + unitHeight - 1) / unitHeight;
    std::set<std::tuple<uint64_t, qint64, qint64>> good; // streams found whole (offset, columns, rows)
    for (qint64 u = 0; u < across * down && u < qint64(im.offsets.size()); ++u) {
        const qint64 columns = std::min(unitWidth, width - u % across * unitWidth);
        const qint64 rows = std::min(unitHeight, height - u / across * unitHeight);
        const auto key = std::make_tuple(im.offsets[size_t(u)], columns, rows);
        if (good.count(key))
            continue;
        if (!RawJpegStreamCovers(r, im.offsets[size_t(u)], im, columns, std::min(unitWidth, width), rows))
            return u;
        good.insert(key);
    }
    return -1;
}

// The code lengths (bits) of the modified Huffman codes of ITU-T T.4: the
// terminating codes of runs of 0 .. 63 pixels, the make-up codes of 64 ..
// 1,728 pixels of each colour, and the make-up codes of 1,792 .. 2,560
// pixels both colours share.
constexpr uint8_t c_FaxWhiteTerminating[64] = {
    8, 6, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8 };
constexpr uint8_t c_FaxBlackTerminating[64] = {
    10, 3,  2,  2,  3,  4,  4,  5,  6,  6,  7,  7,  7,  8,  8,  9,  10, 10, 10, 11, 11, 11,
    11, 11, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12 };
constexpr uint8_t c_FaxWhiteMakeUp[27] = { 5, 5, 6, 7, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9,
                                           9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 6, 9 };
constexpr uint8_t c_FaxBlackMakeUp[27] = { 10, 12, 12, 12, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13,
                                           13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13 };
constexpr uint8_t c_FaxSharedMakeUp[13] = { 11, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12 };

// Widths up to this are looked up in a table. Beyond, every shortest row
// holds the white make-up code of 1,664 pixels (6 bits, 277 pixels a bit;
// no other code reaches 214): a row without it takes more than 6/1,664 bits
// a pixel plus the 15 bits by which the shortest rows exceed that rate at
// most, from 13,718 pixels on. So each further 1,664 pixels cost 6 bits.
constexpr qint64 c_iFaxTableWidth = 16384;

// The shortest rows of every width up to c_iFaxTableWidth: the fewest bits
// with which a given number of pixels is reached, the next run white or
// black (a run goes on through make-up codes and ends with a terminating
// code, which passes to the other colour).
std::vector<uint16_t> FaxRowTable()
{
    const qint64 n = c_iFaxTableWidth;
    constexpr int c_iFar = 1 << 30;
    std::vector<int> reach[2] = { std::vector<int>(size_t(n + 1), c_iFar), std::vector<int>(size_t(n + 1), c_iFar) };
    const uint8_t* terminating[2] = { c_FaxWhiteTerminating, c_FaxBlackTerminating };
    const uint8_t* makeUp[2] = { c_FaxWhiteMakeUp, c_FaxBlackMakeUp };
    reach[0][0] = 0; // a row starts with a white run
    for (qint64 p = 0; p <= n; ++p) {
        // runs of no pixels change the colour alone
        for (int twice = 0; twice < 2; ++twice)
            for (int c = 0; c < 2; ++c)
                reach[1 - c][size_t(p)] = std::min(reach[1 - c][size_t(p)], reach[c][size_t(p)] + terminating[c][0]);
        for (int c = 0; c < 2; ++c) {
            const int bits = reach[c][size_t(p)];
            if (bits >= c_iFar)
                continue;
            for (int i = 0; i < 27 && p + 64 * (i + 1) <= n; ++i)
                reach[c][size_t(p + 64 * (i + 1))] = std::min(reach[c][size_t(p + 64 * (i + 1))], bits + makeUp[c][i]);
            for (int i = 0; i < 13 && p + 1792 + 64 * i <= n; ++i)
                reach[c][size_t(p + 1792 + 64 * i)] =
                    std::min(reach[c][size_t(p + 1792 + 64 * i)], bits + c_FaxSharedMakeUp[i]);
            for (int t = 1; t < 64 && p + t <= n; ++t)
                reach[1 - c][size_t(p + t)] = std::min(reach[1 - c][size_t(p + t)], bits + terminating[c][t]);
        }
    }
    // a row ends with the terminating code that reaches its last pixel
    std::vector<uint16_t> rows(size_t(n + 1), 0);
    for (qint64 w = 1; w <= n; ++w) {
        int best = c_iFar;
        for (int c = 0; c < 2; ++c)
            for (qint64 t = 0; t <= std::min<qint64>(63, w); ++t)
                best = std::min(best, reach[c][size_t(w - t)] + terminating[c][t]);
        rows[size_t(w)] = uint16_t(best);
    }
    return rows;
}

// The name of a field that lays out a directory's image, or of one beside
// the layout that LibRaw reads.
const char* LayoutFieldName(uint32_t tag)
{
    static const std::pair<uint32_t, const char*> c_Names[] = {
        { 256, "ImageWidth" },      { 257, "ImageLength" },     { 258, "BitsPerSample" },
        { 259, "Compression" },     { 262, "PhotometricInterpretation" },
        { 273, "StripOffsets" },    { 277, "SamplesPerPixel" }, { 278, "RowsPerStrip" },
        { 279, "StripByteCounts" }, { 284, "PlanarConfiguration" }, { 322, "TileWidth" },
        { 323, "TileLength" },      { 324, "TileOffsets" },     { 325, "TileByteCounts" },
        { 330, "SubIFDs" },
        { 33421, "CFARepeatPatternDim" }, { 33422, "CFAPattern" }, { 50710, "CFAPlaneColor" },
        { 50711, "CFALayout" },     { 50712, "LinearizationTable" }, { 50713, "BlackLevelRepeatDim" },
        { 50714, "BlackLevel" },    { 50715, "BlackLevelDeltaH" }, { 50716, "BlackLevelDeltaV" },
        { 50717, "WhiteLevel" },    { 50718, "DefaultScale" },  { 50719, "DefaultCropOrigin" },
        { 50720, "DefaultCropSize" }, { 50829, "ActiveArea" },  { 50830, "MaskedAreas" },
        { 64777, "KodakCFAPattern" },
    };
    const auto name =
        std::find_if(std::begin(c_Names), std::end(c_Names), [&](const auto& n) { return n.first == tag; });
    return name != std::end(c_Names) ? name->second : "?";
}

// The reason of a raw directory the decoder program cannot hand LibRaw.
QString RawLayoutRefusal(const RawLayout::SDirectory& d)
{
    using RawLayout::ERefusal;
    switch (d.refusal) {
    case ERefusal::UnitsMissing:
        return ShortFile();
    case ERefusal::TooLarge:
        return SizeNotForFile();
    case ERefusal::BitsDisagree: {
        QStringList bits;
        for (const uint32_t b : d.bits)
            bits << QString::number(b);
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "Rohdaten mit ungleichen Bits je Farbwert (%1) werden nicht unterstützt"))
            .arg(bits.join(QStringLiteral(", ")));
    }
    case ERefusal::StripsAndTiles:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "Rohdaten mit Feldern für Streifen und für Kacheln zugleich werden "
                                             "nicht unterstützt"));
    case ERefusal::LosslessTileWider:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "verlustfrei JPEG-komprimierte Rohdaten in Kacheln, die breiter sind als "
                                             "das Bild, werden nicht unterstützt"));
    case ERefusal::OneComponentJpeg:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "verlustfrei JPEG-komprimierte Rohdaten aus einer Komponente werden nur "
                                             "in DNG-Dateien unterstützt"));
    case ERefusal::OneSampleLinearRaw:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "Rohdaten aus einem Farbwert je Pixel ohne Farbfilter (einfarbige "
                                             "Rohdaten) werden nicht unterstützt"));
    case ERefusal::SeparatePlaneTiles:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "unkomprimierte Rohdaten in Kacheln mit getrennten Farbebenen werden "
                                             "nicht unterstützt"));
    case ERefusal::UnitTooLarge:
        return (d.tiled ? FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                        "Rohdaten in Kacheln von %1 x %2 Pixeln zu %3 Bit sind zu groß"))
                        : FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                        "Rohdaten in Streifen von %1 x %2 Pixeln zu %3 Bit sind zu groß")))
            .arg(RawLayout::DetailFirst(d.detail))
            .arg(RawLayout::DetailSecond(d.detail))
            .arg(d.pixelBits);
    case ERefusal::CfaRepeat:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "Farbfiltermuster mit einer Wiederholung von %1 x %2 (kein wiederholtes "
                                             "Bayer-Muster) werden nicht unterstützt"))
            .arg(RawLayout::DetailFirst(d.detail))
            .arg(RawLayout::DetailSecond(d.detail));
    case ERefusal::CfaRepeatNotDng:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "Farbfiltermuster mit einer Wiederholung von %1 x %2 werden nur in "
                                             "DNG-Dateien unterstützt"))
            .arg(RawLayout::DetailFirst(d.detail))
            .arg(RawLayout::DetailSecond(d.detail));
    case ERefusal::EntryPastEnd:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "der Eintrag %1 (Tag %2) eines Bildverzeichnisses hat mehr Werte, als "
                                             "die Datei enthält"))
            .arg(QLatin1String(LayoutFieldName(uint32_t(d.detail))))
            .arg(d.detail);
    case ERefusal::EntryMisread:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "der Eintrag %1 (Tag %2, Typ %3, Anzahl %4) eines Bildverzeichnisses "
                                             "wird nicht unterstützt"))
            .arg(QLatin1String(LayoutFieldName(RawLayout::EntryTag(d.detail))))
            .arg(RawLayout::EntryTag(d.detail))
            .arg(RawLayout::EntryType(d.detail))
            .arg(RawLayout::EntryCount(d.detail));
    case ERefusal::EntryValue:
        return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                             "der Eintrag %1 (Tag %2) eines Bildverzeichnisses mit dem Wert %3 wird "
                                             "nicht unterstützt"))
            .arg(QLatin1String(LayoutFieldName(uint32_t(RawLayout::DetailFirst(d.detail)))))
            .arg(RawLayout::DetailFirst(d.detail))
            .arg(RawLayout::DetailSecond(d.detail));
    case ERefusal::BadTable:
    case ERefusal::None:
        break;
    }
    return BadHeader();
}

} // namespace

qint64 FaxRowBits1D(qint64 width)
{
    static const std::vector<uint16_t> s_Rows = FaxRowTable();
    if (width < 1)
        return 0;
    if (width <= c_iFaxTableWidth)
        return s_Rows[size_t(width)];
    const qint64 steps = (width - c_iFaxTableWidth + 1663) / 1664;
    return s_Rows[size_t(width - 1664 * steps)] + 6 * steps;
}

bool HasTiffHeader(const CReader& r)
{
    uint8_t h[4];
    if (!r.Read(0, h, 4))
        return false;
    return (h[0] == 'I' && h[1] == 'I' && (h[2] == 42 || h[2] == 43) && h[3] == 0) ||
           (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && (h[3] == 42 || h[3] == 43));
}

bool CheckTiff(const CReader& r, bool raw, QString* reason, qint64* maxPixels)
{
    *maxPixels = -1;
    CTiff t(r);
    uint64_t first = 0;
    if (!t.Header(&first))
        return Fail(reason, BadHeader());
    std::vector<STiffEntry> entries;
    uint64_t next = 0;
    if (!raw) {
        // the first directory, the one decoded
        STiffImage image;
        bool damaged = false;
        if (!t.Directory(first, &entries, &next))
            return Fail(reason, BadHeader());
        if (!ReadImage(t, entries, &image, &damaged) || damaged)
            return Fail(reason, damaged ? BadHeader() : ShortFile());
        return CheckImage(r, image, false, maxPixels, reason);
    }
    // the layouts LibRaw reads wrong and the decoder program's copy cannot
    // mend (a layout field, or one beside it that LibRaw reads, past the
    // file's end or of a type or count LibRaw misreads, named before the
    // walk reads it by TIFF's sizes)
    const RawLayout::SFile layout = RawLayout::Read(
        [&r](int64_t at, void* to, int64_t n) { return r.Read(qint64(at), to, qint64(n)); }, qint64(r.Size()));
    if (const RawLayout::SDirectory* entry = RawLayout::FirstRefusedEntry(layout))
        return Fail(reason, RawLayoutRefusal(*entry));
    // RAW: every directory of the IFD0 chain and the SubIFDs beneath them
    std::set<uint64_t> seen;
    std::vector<std::pair<uint64_t, int>> pending{ { first, 0 } };
    qint64 largest = -1;
    bool unbounded = false;
    int walked = 0;
    // Outside DNG, LibRaw reads lossless JPEG raw data (Compression 6 or 7)
    // as one stream: the rows of tiles, or of strips each a stream of its
    // own, would be what its buffer held. (Its DNG reader takes a stream a
    // tile; the decoder program gives it a DNG's strips as tiles.)
    bool dng = false, streamTiles = false;
    size_t streams = 0;
    // the raw images (colour filter array, linear raw), checked once it is
    // known whether the file is a DNG
    std::vector<STiffImage> rawImages;
    while (!pending.empty() && walked < c_iRawMaxDirectories) {
        auto [offset, depth] = pending.back();
        pending.pop_back();
        for (; offset && !seen.count(offset) && walked < c_iRawMaxDirectories; offset = next) {
            seen.insert(offset);
            ++walked;
            if (!t.Directory(offset, &entries, &next)) {
                if (walked == 1)
                    return Fail(reason, BadHeader());
                break; // a later directory unreadable: the chain ends
            }
            QString pattern;
            if (!CfaFieldsUsable(t, entries, t.First(entries, eSamplesPerPixel, 1), &pattern))
                return Fail(reason, pattern.isEmpty()
                                        ? BadHeader()
                                        : FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                                        "Rohdaten mit dem Farbfiltermuster %1 (ohne "
                                                                        "zweimal Grün diagonal) werden nicht "
                                                                        "unterstützt"))
                                              .arg(pattern));
            dng = dng || t.Has(entries, eDngVersion);
            std::vector<uint64_t> subs;
            if (depth < c_iRawMaxDepth && t.Values(entries, eSubIfds, 64, &subs))
                for (uint64_t s : subs)
                    pending.push_back({ s, depth + 1 });
            STiffImage image;
            bool damaged = false;
            if (!ReadImage(t, entries, &image, &damaged))
                continue;
            qint64 pixels = -1;
            if (damaged || !CheckImage(r, image, true, &pixels, reason))
                return damaged ? Fail(reason, BadHeader()) : false;
            if (pixels < 0)
                unbounded = true;
            largest = std::max(largest, pixels);
            uint8_t soi[2];
            if (!streams && image.photometric == 32803 && (image.compression == 6 || image.compression == 7) &&
                image.offsets.size() > 1 &&
                (image.tiled || (r.Read(qint64(image.offsets[1]), soi, 2) && soi[0] == 0xff && soi[1] == 0xd8))) {
                streams = image.offsets.size();
                streamTiles = image.tiled;
            }
            if (image.hasSize && (image.photometric == 32803 || image.photometric == 34892))
                rawImages.push_back(std::move(image));
            if (depth > 0)
                break; // a SubIFD's chain is not followed
        }
    }
    if (streams && !dng)
        return Fail(reason, (streamTiles ? FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                                         "JPEG-komprimierte Rohdaten in %1 Kacheln "
                                                                         "werden nur in DNG-Dateien unterstützt"))
                                         : FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                                         "JPEG-komprimierte Rohdaten in %1 Streifen "
                                                                         "werden nur in DNG-Dateien unterstützt")))
                                .arg(streams));
    for (const STiffImage& im : rawImages) {
        if (dng && im.compression == 8) // (LibRaw is built without zlib here)
            return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                              "Deflate-komprimierte DNG-Rohdaten werden nicht unterstützt")));
        if (dng && (im.compression == 7 || im.compression == 34892)) {
            const qint64 damaged = DamagedRawJpegUnit(r, im);
            if (damaged >= 0)
                return Fail(reason, (im.tiled ? FileCheckTr(QT_TRANSLATE_NOOP(
                                                    "ImageFileCheck",
                                                    "der JPEG-Datenstrom von Kachel %1 der Rohdaten ist beschädigt"))
                                              : FileCheckTr(QT_TRANSLATE_NOOP(
                                                    "ImageFileCheck",
                                                    "der JPEG-Datenstrom von Streifen %1 der Rohdaten ist beschädigt")))
                                        .arg(damaged + 1));
        }
        // Outside DNG, LibRaw reads uncompressed rows on from the first
        // strip, over a gap between strips (a strip after the byte count of
        // the one before).
        if (!dng && im.photometric == 32803 && im.compression == 1 && !im.tiled) {
            const size_t strips = size_t((im.height + im.unitHeight - 1) / im.unitHeight);
            for (size_t k = 1; k < strips && k < im.offsets.size() && k <= im.counts.size(); ++k)
                if (im.offsets[k] > im.offsets[k - 1] + im.counts[k - 1])
                    return Fail(reason, FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck",
                                                                      "unkomprimierte Rohdaten in %1 Streifen mit "
                                                                      "Lücken dazwischen werden nur in DNG-Dateien "
                                                                      "unterstützt"))
                                            .arg(strips));
        }
    }
    if (const RawLayout::SDirectory* refused = RawLayout::FirstRefused(layout))
        return Fail(reason, RawLayoutRefusal(*refused));
    // no image directory: the bound of RAW files without TIFF structure
    if (!unbounded)
        *maxPixels = largest < 0 ? 64 * r.Size() : 2 * largest + 65536;
    return true;
}

} // namespace ImageFileCheck
