// LibRaw 0.20's reading of a TIFF-based RAW file's raw directories and what
// it gets wrong (each found by experiment with written files):
//  - in a DNG, of JPEG strips (Compression 7 and 34892) it decodes the first
//    strip's stream alone, though it takes a stream for each tile;
//  - uncompressed rows it reads on from the first strip, over whatever lies
//    between the strips (a gap, a pad byte after a strip of odd length);
//  - uncompressed tiles it has no reader for (it reads rows from the table
//    of tile offsets on);
//  - it reads every value of the strip and tile tables as a LONG, in any
//    TIFF-based file (outside DNG a SHORT offset of one strip big-endian as
//    value << 16, two SHORTs as one LONG);
//  - its lossless JPEG reader wraps a tile's row at the image's width: a
//    tile wider than the image puts the rest of each row into the next;
//  - outside DNG it reads a frame header of one component with a byte too
//    many (nothing of the stream is decoded);
//  - a directory with image data but no Compression tag (TIFF's default:
//    none) it reads past a heap block;
//  - linear raw of one sample FreeImage cannot develop (three colours only);
//  - a preview (a directory that is no raw image) of Compression 0 it reads
//    as it reads one without the tag, past a heap block (in any TIFF-based
//    file);
//  - it reads CFAPattern as rows of two colours, eight rows at most (of a
//    wider repeat the first row's colours for the following rows) and a
//    repeat of 6 x 6 as X-Trans, which FreeImage does not develop: it
//    interpolates from buffers it never wrote;
//  - a field whose values pass the end of what it is given it skips where
//    its count passes 8 and its values twice that size, else reads on past
//    the end: how it reads a field of a file depends on the copy's size (a
//    preview's Compression so skipped wrote past its block as above);
//  - it counts a value of each type by its own table (LibRawTypeBytes) and
//    reads a field's first value as 2 bytes for a SHORT, else 4, inside
//    the entry or at the offset it holds: a field of another type it takes
//    for another value (a raw directory's bytes for an offset: no raw
//    image, and FreeImage's TIFF reader showed the preview as the photo);
//  - of SamplesPerPixel it keeps the low three bits, and takes BitsPerSample's
//    count for it where BitsPerSample follows it or it is missing; a colour
//    filter array of two samples it read as two images (another picture);
//  - the fields beside the layout (BlackLevel, WhiteLevel, linearisation,
//    active and masked areas, crop, scale, the colour filter's fields) it
//    reads from any directory it walks, by its table of sizes and by its
//    own readers (c_Beside): BlackLevel typed 15 to 18 it read as a byte at
//    the offset in the entry (the picture changed); BlackLevel it reads by
//    the last BlackLevelRepeatDim it read, of any directory.
//  - it follows SubIFDs whatever the entry's type, a LONG at each 4 bytes
//    where it reads the values (one SHORT big-endian as its value times
//    65,536, a BYTE as the entry's four bytes): those directories are the
//    ones judged here; an entry of integers TIFF gives otherwise is
//    refused naming it (LibRaw loaded another picture);
//  - an uncompressed preview of more than 8 bits a sample it reads as
//    16-bit values from the first strip on (past the strips of 10 to 14
//    bits, past the file's end where they end it), and FreeImage asks for
//    the preview after every photo: its words of the end refused the photo;
//    one of at most 8 whose length (the first strip's count, or the
//    strips' where that is short of the pixels) is under 64 bytes it
//    throws on, leaving nothing to develop for the preview. The copy gives such a
//    preview no width (LibRaw takes another thumbnail, or none).
// The decoder program's copy mends the first four (the tables of SHORTs in
// any directory of any TIFF-based file), the missing Compression and
// Compression 0 (outside DNG too; a preview's Compression past the end or
// read otherwise than its type gives it counts as missing), and gives a
// repeat of one 2 x 2 cell as that cell; the check refuses the rest (any
// other layout field, or field beside it, past the end or so misread
// named), and what the copy could not lay out whole. Every
// size of a unit and of the copy is counted in 64 bits, checked: one that
// does not fit is refused, never wrapped.

#include "model/raw_layout.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace RawLayout {

namespace {

// The longest directory LibRaw reads.
constexpr int64_t c_iMaxEntries = 512;

class CReader
{
public:
    CReader(const ReadBytes& read, int64_t size) : m_Read(read), m_iSize(size) {}

    bool Little() const { return m_bLittle; }
    void SetLittle(bool little) { m_bLittle = little; }
    int64_t Size() const { return m_iSize; }
    bool Inside(int64_t at, int64_t bytes) const { return at >= 0 && bytes >= 0 && at <= m_iSize - bytes; }
    bool Read(int64_t at, void* to, int64_t n) const { return Inside(at, n) && (n == 0 || m_Read(at, to, n)); }

    // 0 outside the file (as the decoder program's reads past the end)
    uint32_t U16(int64_t at) const
    {
        unsigned char p[2];
        if (!Read(at, p, 2))
            return 0;
        return m_bLittle ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[1] | p[0] << 8);
    }
    uint32_t U32(int64_t at) const
    {
        unsigned char p[4];
        if (!Read(at, p, 4))
            return 0;
        return m_bLittle ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                         : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
    }

private:
    const ReadBytes& m_Read;
    int64_t m_iSize;
    bool m_bLittle = true;
};

// A directory's entries (where each is, by tag).
struct SEntries
{
    int64_t offset = 0, count = 0;

    int64_t Find(const CReader& r, uint32_t tag) const
    {
        for (int64_t i = 0; i < count; ++i)
            if (r.U16(offset + 2 + 12 * i) == tag)
                return offset + 2 + 12 * i;
        return -1;
    }
};

// The number of entries of the directory at offset (its next field may be
// cut off by the file's end: read as 0); -1 when they are not all in the file.
int64_t Entries(const CReader& r, int64_t offset)
{
    const int64_t count = r.Inside(offset, 2) ? r.U16(offset) : -1;
    return count > 0 && r.Inside(offset + 2, 12 * count) ? count : -1;
}

// An integer field's first value (SHORT or LONG), or fallback.
uint32_t First(const CReader& r, int64_t entry, uint32_t fallback)
{
    if (entry < 0 || r.U32(entry + 4) < 1)
        return fallback;
    const uint32_t type = r.U16(entry + 2);
    return type == 3 ? r.U16(entry + 8) : type == 4 ? r.U32(entry + 8) : fallback;
}

// The bytes of an entry's values as the file holds them, each of LibRaw's
// size for its type.
uint64_t LibRawValueBytes(const CReader& r, int64_t entry)
{
    return uint64_t(r.U32(entry + 4)) * LibRawTypeBytes(r.U16(entry + 2));
}

// Where LibRaw reads an entry's values.
int64_t LibRawValuesAt(const CReader& r, int64_t entry)
{
    return LibRawValuesInEntry(r.U32(entry + 4), r.U16(entry + 2)) ? entry + 8 : int64_t(r.U32(entry + 8));
}

// An integer field's first value as LibRaw reads it, whatever its type (a
// SHORT, else a LONG; Photometric always a SHORT), or fallback.
uint32_t LibRawFirst(const CReader& r, int64_t entry, uint32_t fallback)
{
    if (entry < 0)
        return fallback;
    const int64_t at = LibRawValuesAt(r, entry);
    return r.U16(entry + 2) == 3 || r.U16(entry) == 262 ? r.U16(at) : r.U32(at);
}

// Whether an entry's values lie outside it and not all in the file. LibRaw
// skips such a field where its count passes 8 and its values twice the size
// of what it is given (the copy, larger than the file, or the file), else
// reads on past the end (zeros in the file, the copy's bytes in the copy).
bool PastEnd(const CReader& r, int64_t entry)
{
    const uint64_t bytes = LibRawValueBytes(r, entry);
    return bytes > 4 && (bytes > uint64_t(r.Size()) || !r.Inside(r.U32(entry + 8), int64_t(bytes)));
}

// The tables of strips and tiles (LibRaw reads their values as LONGs).
bool IsTable(uint32_t tag)
{
    return tag == 273 || tag == 279 || tag == 324 || tag == 325;
}

// Whether LibRaw reads a layout field otherwise than its type gives it:
// not of an integer type of at most 4 bytes (the tables: not of SHORTs or
// LONGs), of no value, a negative one, the one value of a field of one
// outside the entry, or bytes beside the value that LibRaw reads with it
// (it reads 4 bytes for any type but SHORT). BitsPerSample of another
// count than 1 or the samples (0: not known) counts too: LibRaw reads its
// first value alone. (Past the end: PastEnd.)
bool Misread(const CReader& r, int64_t entry, uint32_t samples)
{
    const uint32_t tag = r.U16(entry), type = r.U16(entry + 2), count = r.U32(entry + 4);
    if (IsTable(tag))
        return type != 3 && type != 4;
    const uint32_t size = type == 1 ? 1 : type == 3 || type == 8 ? 2 : type == 4 || type == 9 || type == 13 ? 4 : 0;
    if (!size || count < 1 || (tag == 258 && count != 1 && samples && count != samples) ||
        (tag != 258 && uint64_t(count) * size > 4))
        return true;
    unsigned char p[4] = {};
    if (!r.Read(uint64_t(count) * size <= 4 ? entry + 8 : int64_t(r.U32(entry + 8)), p, size))
        return true;
    uint32_t value = 0;
    for (uint32_t i = 0; i < size; ++i)
        value |= uint32_t(p[r.Little() ? i : size - 1 - i]) << (8 * i);
    if ((type == 8 && value >> 15) || (type == 9 && value >> 31))
        return true;
    // (of SamplesPerPixel LibRaw keeps the low three bits)
    if (tag == 277 && (value & 7) != value)
        return true;
    return LibRawFirst(r, entry, 0) != value;
}

// Whether LibRaw reads a table of SHORTs otherwise than the file gives it
// (every value as a LONG): a table of several, or of one it reads with the
// two bytes beside it (big-endian, or not zero).
bool ShortTableMisread(const CReader& r, int64_t entry)
{
    return entry >= 0 && r.U16(entry + 2) == 3 && (r.U32(entry + 4) != 1 || r.U32(entry + 8) != r.U16(entry + 8));
}

// SamplesPerPixel as LibRaw reads it: the low three bits of its first
// value, but where BitsPerSample follows it in the directory (or it is
// missing) the low three bits of BitsPerSample's count; 0 without either.
uint32_t LibRawSamples(const CReader& r, const SEntries& e)
{
    const int64_t samplesAt = e.Find(r, 277), bitsAt = e.Find(r, 258);
    if (samplesAt >= 0 && samplesAt > bitsAt)
        return LibRawFirst(r, samplesAt, 0) & 7;
    return bitsAt >= 0 ? r.U32(bitsAt + 4) & 7 : 0;
}

// The fields that lay out a directory's image.
constexpr uint32_t c_LayoutTags[] = { 256, 257, 258, 259, 262, 273, 277, 278, 279, 284, 322, 323, 324, 325 };

// The values of an array field of SHORTs or LONGs; false when it is of
// another type or not all in the file.
bool Values(const CReader& r, int64_t entry, std::vector<uint32_t>* values)
{
    values->clear();
    const uint32_t type = r.U16(entry + 2), count = r.U32(entry + 4);
    const int64_t size = type == 3 ? 2 : type == 4 ? 4 : 0;
    if (!size || count < 1 || int64_t(count) > r.Size() / size)
        return false;
    const int64_t at = size * count <= 4 ? entry + 8 : r.U32(entry + 8);
    if (!r.Inside(at, size * count))
        return false;
    std::vector<unsigned char> bytes(size_t(size * count));
    if (!r.Read(at, bytes.data(), int64_t(bytes.size())))
        return false;
    values->resize(count);
    for (uint32_t k = 0; k < count; ++k) {
        const unsigned char* p = &bytes[size_t(size * k)];
        (*values)[k] = size == 2 ? (r.Little() ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[1] | p[0] << 8))
                       : r.Little()
                           ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                           : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
    }
    return true;
}

// How LibRaw reads the values of a field beside the layout: each by the
// entry's type as a number (getreal: SHORT, LONG, RATIONAL, SSHORT, SLONG,
// SRATIONAL, FLOAT, DOUBLE, any other type a byte), as a SHORT for a SHORT
// and a LONG for any other type (getint), as 2 bytes or as a byte whatever
// the type.
enum class EReads { Number, Integer, Short, Byte };

// The fields beside the layout that LibRaw reads from any directory it
// walks (in a DNG and in other TIFF-based files), and the count it reads
// of each (0: as the special cases in BesideMisread).
struct SBeside
{
    uint32_t tag;
    EReads reads;
    uint32_t count;
};
constexpr SBeside c_Beside[] = {
    { 33421, EReads::Short, 2 },   // CFARepeatPatternDim
    { 33422, EReads::Byte, 0 },    // CFAPattern: 16 at most (36: X-Trans)
    { 50710, EReads::Byte, 0 },    // CFAPlaneColor: 4 at most
    { 50711, EReads::Short, 1 },   // CFALayout
    { 50712, EReads::Short, 0 },   // LinearizationTable: 65536 at most
    { 50713, EReads::Short, 2 },   // BlackLevelRepeatDim
    { 50714, EReads::Number, 0 },  // BlackLevel: by the repeat and the samples
    { 50715, EReads::Number, 0 },  // BlackLevelDeltaH: all
    { 50716, EReads::Number, 0 },  // BlackLevelDeltaV: all
    { 50717, EReads::Integer, 0 }, // WhiteLevel: one, of several samples 4 at most
    { 50718, EReads::Number, 2 },  // DefaultScale
    { 50719, EReads::Number, 2 },  // DefaultCropOrigin
    { 50720, EReads::Number, 2 },  // DefaultCropSize
    { 50829, EReads::Integer, 4 }, // ActiveArea
    { 50830, EReads::Integer, 0 }, // MaskedAreas: 32 at most, areas of 4
    { 64777, EReads::Byte, 0 },    // Kodak's CFA pattern: as CFAPattern
};

// TIFF's size of a value of a number type; 0 for a type TIFF does not
// define and for ASCII, which is no number.
uint32_t TiffNumberBytes(uint32_t type)
{
    return type == 2 ? 0 : TiffTypeBytes(type);
}

// The number in bytes p of the type, as TIFF gives it (a RATIONAL of
// denominator 0 is none: NaN).
double TiffNumber(const unsigned char* p, uint32_t type, bool little)
{
    auto get = [&](int at, int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(p[at + (little ? i : bytes - 1 - i)]) << (8 * i);
        return v;
    };
    switch (type) {
    case 1: case 7:
        return p[0];
    case 6:
        return int8_t(p[0]);
    case 3:
        return double(get(0, 2));
    case 8:
        return int16_t(get(0, 2));
    case 4: case 13:
        return double(get(0, 4));
    case 9:
        return int32_t(get(0, 4));
    case 5:
    case 10: {
        const double n = type == 5 ? double(get(0, 4)) : double(int32_t(get(0, 4)));
        const double d = type == 5 ? double(get(4, 4)) : double(int32_t(get(4, 4)));
        return d != 0 ? n / d : std::numeric_limits<double>::quiet_NaN();
    }
    case 11: {
        const uint32_t bits = uint32_t(get(0, 4));
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    case 12: {
        const uint64_t bits = get(0, 8);
        double f;
        std::memcpy(&f, &bits, 8);
        return f;
    }
    case 16: case 18:
        return double(get(0, 8));
    case 17:
        return double(int64_t(get(0, 8)));
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// The first n values of an entry as TIFF gives them; false where it gives
// none (a type it does not define, ASCII, fewer values, not all in the file).
bool TiffNumbers(const CReader& r, int64_t entry, uint32_t n, std::vector<double>* numbers)
{
    numbers->clear();
    const uint32_t type = r.U16(entry + 2), count = r.U32(entry + 4), size = TiffNumberBytes(type);
    if (!size || n > count)
        return false;
    const int64_t at = uint64_t(count) * size <= 4 ? entry + 8 : int64_t(r.U32(entry + 8));
    std::vector<unsigned char> bytes(size_t(n) * size);
    if (!r.Inside(at, int64_t(bytes.size())) || !r.Read(at, bytes.data(), int64_t(bytes.size())))
        return false;
    for (uint32_t i = 0; i < n; ++i)
        numbers->push_back(TiffNumber(&bytes[size_t(i) * size], type, r.Little()));
    return true;
}

// The bytes LibRaw takes for one value of a field of the type, read as it reads it.
uint32_t LibRawReadBytes(EReads reads, uint32_t type)
{
    switch (reads) {
    case EReads::Byte:
        return 1;
    case EReads::Short:
        return 2;
    case EReads::Integer:
        return type == 3 ? 2 : 4;
    case EReads::Number:
        break;
    }
    switch (type) {
    case 3: case 8:
        return 2;
    case 4: case 9: case 11:
        return 4;
    case 5: case 10: case 12:
        return 8;
    default:
        return 1;
    }
}

// How LibRaw reads a field's values: the first n of them, as TIFF gives
// them, each equal to the one LibRaw reads (inside the entry or at the
// offset it holds, by its own size of the type). False also where TIFF
// does not give them (a type it does not define, ASCII, not all in the
// file) or LibRaw reads past the file.
bool ReadAsTiffGives(const CReader& r, int64_t entry, EReads reads, uint32_t n)
{
    const uint32_t type = r.U16(entry + 2), count = r.U32(entry + 4);
    const uint32_t size = TiffNumberBytes(type);
    if (!size || n > count)
        return false;
    const int64_t tiffAt = uint64_t(count) * size <= 4 ? entry + 8 : int64_t(r.U32(entry + 8));
    const int64_t libRawAt = LibRawValuesAt(r, entry);
    const uint32_t libRawSize = LibRawReadBytes(reads, type);
    if (!r.Inside(tiffAt, int64_t(n) * size) || !r.Inside(libRawAt, int64_t(n) * libRawSize))
        return false;
    std::vector<unsigned char> tiff(size_t(n) * size), libRaw(size_t(n) * libRawSize);
    if (!r.Read(tiffAt, tiff.data(), int64_t(tiff.size())) || !r.Read(libRawAt, libRaw.data(), int64_t(libRaw.size())))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned char* t = &tiff[size_t(i) * size];
        const unsigned char* l = &libRaw[size_t(i) * libRawSize];
        double libRawValue = 0;
        if (reads == EReads::Byte)
            libRawValue = l[0];
        else if (reads == EReads::Short)
            libRawValue = TiffNumber(l, 3, r.Little());
        else if (reads == EReads::Integer)
            libRawValue = TiffNumber(l, type == 3 ? 3 : 4, r.Little());
        else
            libRawValue = TiffNumber(l, libRawSize == 1 ? 1 : type, r.Little());
        // (LibRaw takes a RATIONAL of denominator 0 as of 1: TIFF gives none)
        if (!(TiffNumber(t, type, r.Little()) == libRawValue))
            return false;
    }
    return true;
}

// Whether LibRaw reads a field beside the layout otherwise than the file
// gives it: of another count than the field has (a fixed one; BlackLevel's
// the cells of its repeat times the samples; MaskedAreas' areas of 4), of
// values LibRaw does not read all of, or read otherwise (ReadAsTiffGives).
// BlackLevel LibRaw reads by the cells of the repeat it read last, in any
// directory (blackCells: 0 for none): a count of the samples (more than
// one) as one a sample, else one value alone where the repeat has fewer
// than two cells, else the repeat's cells.
bool BesideMisread(const CReader& r, const SEntries& e, const SBeside& field, int64_t entry, double blackCells)
{
    const uint32_t count = r.U32(entry + 4);
    uint32_t n = field.count;
    if (n && count != n)
        return true;
    if (count < 1)
        return true;
    const int64_t samplesAt = e.Find(r, 277);
    std::vector<double> given;
    const double tiffSamples = samplesAt < 0 ? 1 : TiffNumbers(r, samplesAt, 1, &given) ? given[0] : 0;
    switch (field.tag) {
    case 33422:
    case 64777:
        n = count == 36 ? 36 : std::min<uint32_t>(count, 16);
        break;
    case 50710:
        n = std::min<uint32_t>(count, 4);
        break;
    case 50712:
        if (count > 65536)
            return true;
        n = count;
        break;
    case 50715:
    case 50716:
        if (count > 65535)
            return true;
        n = count;
        break;
    case 50717:
        n = LibRawSamples(r, e) > 1 ? std::min<uint32_t>(count, 4) : 1;
        if (count != 1 && double(count) != tiffSamples)
            return true;
        break;
    case 50830:
        if (count % 4 || count > 32)
            return true;
        n = count;
        break;
    case 50714: {
        const int64_t repeatAt = e.Find(r, 50713);
        std::vector<double> repeat{ 1, 1 };
        if (repeatAt >= 0 && !TiffNumbers(r, repeatAt, 2, &repeat))
            return true;
        if (!(repeat[0] * repeat[1] * tiffSamples == double(count)))
            return true;
        const double cells = blackCells;
        const uint32_t libRawSamples = LibRawSamples(r, e);
        if (libRawSamples > 1 && libRawSamples == count && count <= 4)
            n = count;
        else if (cells < 2 && count == 1)
            n = 1;
        else if (cells == double(count))
            n = count;
        else
            return true;
        break;
    }
    default:
        break;
    }
    if (!ReadAsTiffGives(r, entry, field.reads, n))
        return true;
    // an active area inside the directory's image (LibRaw takes the file
    // for none of its own where it is not)
    std::vector<double> area;
    const uint32_t width = LibRawFirst(r, e.Find(r, 256), 0), height = LibRawFirst(r, e.Find(r, 257), 0);
    return field.tag == 50829 && width && height && TiffNumbers(r, entry, 4, &area) &&
           !(area[0] < area[2] && area[2] <= height && area[1] < area[3] && area[3] <= width);
}

// The components of the frame header of the JPEG stream at offset, or -1.
int JpegComponents(const CReader& r, int64_t offset)
{
    unsigned char m[6];
    if (!r.Read(offset, m, 2) || m[0] != 0xff || m[1] != 0xd8)
        return -1;
    int64_t pos = offset + 2;
    for (int markers = 0; markers < 1024 && r.Read(pos, m, 4); ++markers) {
        if (m[0] != 0xff)
            return -1;
        const int tag = m[1];
        if (tag >= 0xc0 && tag <= 0xcf && tag != 0xc4 && tag != 0xc8 && tag != 0xcc)
            return r.Read(pos + 4, m, 6) ? m[5] : -1;
        if (tag == 0xda || tag == 0xd9)
            return -1;
        pos += 2 + (m[2] << 8 | m[3]);
    }
    return -1;
}

// a * b and a + b, false when they pass INT64_MAX (the file's offsets)
bool Product(uint64_t a, uint64_t b, uint64_t* to)
{
    return !__builtin_mul_overflow(a, b, to) && *to <= uint64_t(INT64_MAX);
}
bool Sum(uint64_t a, uint64_t b, uint64_t* to)
{
    return !__builtin_add_overflow(a, b, to) && *to <= uint64_t(INT64_MAX);
}

bool Refuse(SDirectory* d, ERefusal why, uint64_t detail = 0)
{
    d->handling = EHandling::Refused;
    d->refusal = why;
    d->detail = detail;
    return false;
}

// A colour filter array's repeat (CFARepeatPatternDim) other than 2 x 2:
// given LibRaw as its first 2 x 2 cell when CFAPattern repeats that cell
// (outside DNG, where there is no copy, only a repeat two columns wide,
// which LibRaw reads right as it is); any other is refused. (What the
// fields hold beyond that, the file check judges.)
bool DecideCfa(const CReader& r, const SEntries& e, bool dng, SDirectory* d)
{
    const int64_t dimAt = e.Find(r, 33421);
    std::vector<uint32_t> dim;
    if (dimAt < 0 || !Values(r, dimAt, &dim) || dim.size() != 2 || (dim[0] == 2 && dim[1] == 2))
        return true;
    const uint32_t rows = dim[0], columns = dim[1];
    const uint64_t detail = Detail(rows, columns);
    if (rows < 1 || columns < 1 || rows > 16 || columns > 16)
        return Refuse(d, ERefusal::CfaRepeat, detail);
    const int64_t patternAt = e.Find(r, 33422);
    const uint32_t cells = rows * columns;
    unsigned char pattern[256];
    if (patternAt < 0 || r.U32(patternAt + 4) != cells ||
        !r.Read(cells <= 4 ? patternAt + 8 : int64_t(r.U32(patternAt + 8)), pattern, cells))
        return Refuse(d, ERefusal::CfaRepeat, detail);
    bool repeated = rows % 2 == 0 && columns % 2 == 0;
    for (uint32_t y = 0; y < rows && repeated; ++y)
        for (uint32_t x = 0; x < columns && repeated; ++x)
            repeated = pattern[y * columns + x] == pattern[y % 2 * columns + x % 2];
    if (!repeated)
        return Refuse(d, ERefusal::CfaRepeat, detail);
    if (!dng)
        return columns == 2 || Refuse(d, ERefusal::CfaRepeatNotDng, detail);
    d->cfaAsCell = true;
    d->cfaCell[0] = pattern[0];
    d->cfaCell[1] = pattern[1];
    d->cfaCell[2] = pattern[columns];
    d->cfaCell[3] = pattern[columns + 1];
    return true;
}

// The strip and tile tables of SHORTs LibRaw reads otherwise, to be laid
// anew as LONGs (all their values, spare ones too).
void TablesAsLongs(const CReader& r, const SEntries& e, SDirectory* d)
{
    for (const uint32_t tag : { 273u, 279u, 324u, 325u }) {
        const int64_t at = e.Find(r, tag);
        std::vector<uint32_t> values;
        if (ShortTableMisread(r, at) && Values(r, at, &values))
            d->longTables.emplace_back(tag, std::move(values));
    }
}

// The bytes of rows rows of width pixels of the directory's bits, a row
// padded to a byte; false when they pass INT64_MAX.
bool RowsBytes(const SDirectory& d, uint64_t width, uint64_t rows, uint64_t* bytes)
{
    uint64_t bits = 0, row = 0;
    return Product(width, d.pixelBits, &bits) && Sum(bits, 7, &row) && Product(row / 8, rows, bytes);
}

// Whether LibRaw would take an uncompressed preview (a directory of strips
// that is no raw image) otherwise than its strips hold it: of more than 8
// bits a sample it reads width x height x samples values of 16 bits from
// the first strip on (whole only at 16 bits in strips back to back), of at
// most 8 a length of fewer than 64 bytes (the first strip's, or where it is
// short of the pixels the strips') it refuses by an exception that leaves
// nothing to develop.
bool PreviewNotTaken(const CReader& r, const SEntries& e, const SDirectory& d)
{
    const uint32_t photometric = d.photometric;
    const uint32_t compression = d.handling == EHandling::CompressionAdded ? 1 : d.compression;
    const uint32_t bits = LibRawFirst(r, e.Find(r, 258), 1), samples = LibRawSamples(r, e);
    const int64_t offsetsAt = e.Find(r, 273), countsAt = e.Find(r, 279);
    if (compression != 1 || photometric == 32803 || photometric == 34892 || d.width < 1 || d.height < 1 ||
        d.width > 65535 || d.height > 65535 || bits < 1 || bits > 32 || offsetsAt < 0 || countsAt < 0)
        return false;
    // (every value a LONG, as LibRaw reads the tables)
    const int64_t offsets = LibRawValuesAt(r, offsetsAt), counts = LibRawValuesAt(r, countsAt);
    if (bits <= 8) {
        // its length: the first strip's count, where that is short of the
        // pixels and the table has 2 to 16383 entries the sum of them all
        uint32_t length = r.U32(counts);
        const uint32_t entries = r.U32(countsAt + 4);
        if (uint64_t(length) < uint64_t(d.width) * d.height * samples && entries >= 2 && entries < 16384 &&
            r.U32(offsetsAt + 4) >= 2 && r.U32(offsetsAt + 4) < 16384) {
            length = 0;
            for (uint32_t k = 0; k < entries; ++k)
                length += r.U32(counts + 4 * int64_t(k));
        }
        return length > 0 && length < 64;
    }
    if (bits != 16)
        return true;
    const uint32_t strips = std::min(r.U32(offsetsAt + 4), r.U32(countsAt + 4));
    const uint64_t bytes = 2 * uint64_t(d.width) * d.height * samples;
    uint64_t held = 0;
    for (uint32_t k = 0; k < strips && held < bytes; ++k) {
        const uint32_t at = r.U32(offsets + 4 * int64_t(k)), count = r.U32(counts + 4 * int64_t(k));
        if (uint64_t(at) != uint64_t(r.U32(offsets)) + held || !r.Inside(at, count))
            return true;
        held += count;
    }
    return held < bytes;
}

// The units of a raw directory (its strips or tiles) and how LibRaw is
// given them; *added receives what the copy adds for them (their data laid
// out anew, the directory and its tables).
void DecideUnits(const CReader& r, const SEntries& e, bool dng, SDirectory* d, uint64_t* added)
{
    *added = 64 + 12 * uint64_t(e.count + 8);
    // (each as LibRaw reads it: the same as its type gives it, or refused below)
    d->width = LibRawFirst(r, e.Find(r, 256), 0);
    d->height = LibRawFirst(r, e.Find(r, 257), 0);
    d->photometric = LibRawFirst(r, e.Find(r, 262), 0);
    const int64_t compressionAt = e.Find(r, 259);
    d->hasCompression = compressionAt >= 0;
    d->compression = LibRawFirst(r, compressionAt, 1);
    const int64_t samplesAt = e.Find(r, 277);
    // (as LibRaw reads it; BitsPerSample's count is judged by SamplesPerPixel
    // as the file gives it, 1 without it, where LibRaw reads it as given)
    const uint32_t samples = LibRawSamples(r, e);
    const uint32_t samplesGiven = samplesAt < 0 ? 1 : Misread(r, samplesAt, 0) ? 0 : LibRawFirst(r, samplesAt, 1);
    const int64_t stripOffsetsAt = e.Find(r, 273), stripCountsAt = e.Find(r, 279);
    const int64_t tileOffsetsAt = e.Find(r, 324), tileCountsAt = e.Find(r, 325);
    const bool strips = stripOffsetsAt >= 0 || stripCountsAt >= 0;
    d->tiled = tileOffsetsAt >= 0 || tileCountsAt >= 0 || e.Find(r, 322) >= 0 || e.Find(r, 323) >= 0;
    // raw data: Photometric of a colour filter array or linear raw (as
    // LibRaw reads it, as a SHORT or LONG gives it, or in the entry's first
    // two bytes) and a size, also where LibRaw misreads these fields
    const auto rawPhotometric = [](uint32_t p) { return p == 32803 || p == 34892; };
    const int64_t photometricAt = e.Find(r, 262);
    const auto given = [&](int64_t at) {
        return at >= 0 && (LibRawFirst(r, at, 0) > 0 || Misread(r, at, samplesGiven));
    };
    d->raw = photometricAt >= 0 &&
             (rawPhotometric(d->photometric) || rawPhotometric(First(r, photometricAt, 0)) ||
              rawPhotometric(r.U16(photometricAt + 8))) &&
             given(e.Find(r, 256)) && given(e.Find(r, 257));
    const bool units = stripOffsetsAt >= 0 || tileOffsetsAt >= 0;
    // A layout field whose values are not all in the file LibRaw reads by
    // the size of what it is given (PastEnd), not as this reading does; one
    // of a type or count it reads otherwise than the file gives it
    // (Misread) it takes for another value. A preview's Compression so is
    // taken as missing (LibRaw took the collected ones past the end, then
    // read past a heap block as below); any other, or one of raw data, is
    // refused naming it.
    bool compressionMissing = false;
    if (units || d->raw) {
        for (const uint32_t tag : c_LayoutTags) {
            const int64_t at = e.Find(r, tag);
            if (at < 0 || !PastEnd(r, at))
                continue;
            if (tag != 259 || d->raw) {
                Refuse(d, ERefusal::EntryPastEnd, tag);
                return;
            }
            compressionMissing = true;
        }
        for (const uint32_t tag : c_LayoutTags) {
            const int64_t at = e.Find(r, tag);
            // (PlanarConfiguration LibRaw does not read)
            if (at < 0 || tag == 284 || (tag == 259 && compressionMissing) ||
                !Misread(r, at, samplesGiven))
                continue;
            if (tag != 259 || d->raw) {
                Refuse(d, ERefusal::EntryMisread, EntryDetail(tag, r.U16(at + 2), r.U32(at + 4)));
                return;
            }
            compressionMissing = true;
        }
        // SamplesPerPixel that LibRaw takes from BitsPerSample's count (it
        // follows it in the directory)
        if (samplesAt >= 0 && samplesGiven && samples != samplesGiven) {
            Refuse(d, ERefusal::EntryMisread, EntryDetail(277, r.U16(samplesAt + 2), r.U32(samplesAt + 4)));
            return;
        }
    }
    if (!d->raw) {
        // image data without Compression, or of Compression 0: LibRaw reads
        // past a heap block (outside DNG only a picture that says what it
        // is: a maker's raw data may lack Photometric and Compression)
        const bool picture = dng || photometricAt >= 0;
        if (picture && units && (!d->hasCompression || compressionMissing || d->compression == 0))
            d->handling = EHandling::CompressionAdded;
        else if (compressionMissing && PastEnd(r, compressionAt))
            Refuse(d, ERefusal::EntryPastEnd, 259);
        else if (compressionMissing)
            Refuse(d, ERefusal::EntryMisread, EntryDetail(259, r.U16(compressionAt + 2), r.U32(compressionAt + 4)));
        if (units && d->handling != EHandling::Refused) {
            TablesAsLongs(r, e, d);
            d->previewHidden = PreviewNotTaken(r, e, *d);
        }
        return;
    }
    // a colour filter array of one sample, linear raw of some (as the file
    // gives them: LibRaw reads the same, or they are refused above)
    if ((d->photometric == 32803 && samplesGiven != 1) || (d->photometric == 34892 && samplesGiven == 0)) {
        Refuse(d, ERefusal::EntryValue, Detail(277, samplesGiven));
        return;
    }
    d->samples = samples;
    d->planar = First(r, e.Find(r, 284), 1);
    if (d->photometric == 32803 && !DecideCfa(r, e, dng, d))
        return;
    if (!dng) {
        // other makers' files are read by their own loaders, not laid anew:
        // only what LibRaw cannot decode there is refused
        std::vector<uint32_t> offsets;
        const int64_t offsetsAt = d->tiled ? tileOffsetsAt : stripOffsetsAt;
        if ((d->compression == 6 || d->compression == 7) && offsetsAt >= 0 && Values(r, offsetsAt, &offsets) &&
            JpegComponents(r, offsets[0]) == 1)
            Refuse(d, ERefusal::OneComponentJpeg, 1);
        else
            TablesAsLongs(r, e, d);
        return;
    }
    if (strips && d->tiled) {
        Refuse(d, ERefusal::StripsAndTiles);
        return;
    }
    const int64_t bitsAt = e.Find(r, 258);
    // (of another type than SHORT or LONG: its first value, as LibRaw reads it)
    if (bitsAt < 0 || !Values(r, bitsAt, &d->bits))
        d->bits.assign(1, LibRawFirst(r, bitsAt, 1));
    for (const uint32_t b : d->bits)
        if (b != d->bits.front()) {
            Refuse(d, ERefusal::BitsDisagree);
            return;
        }
    d->pixelBits = uint64_t(d->samples) * d->bits.front();
    if (d->photometric == 34892 && d->samples == 1) {
        Refuse(d, ERefusal::OneSampleLinearRaw);
        return;
    }
    const int64_t offsetsAt = d->tiled ? tileOffsetsAt : stripOffsetsAt;
    const int64_t countsAt = d->tiled ? tileCountsAt : stripCountsAt;
    if (d->tiled) {
        d->unitWidth = LibRawFirst(r, e.Find(r, 322), 0);
        d->unitHeight = LibRawFirst(r, e.Find(r, 323), 0);
    } else {
        d->unitWidth = d->width;
        d->unitHeight = std::clamp<uint32_t>(LibRawFirst(r, e.Find(r, 278), d->height), 1, d->height);
    }
    if (offsetsAt < 0 || countsAt < 0 || d->unitWidth < 1 || d->unitHeight < 1) {
        // (no units: nothing LibRaw reads here, or the check's to refuse)
        if (offsetsAt >= 0 || countsAt >= 0)
            Refuse(d, ERefusal::UnitsMissing);
        return;
    }
    if (!Values(r, offsetsAt, &d->offsets) || !Values(r, countsAt, &d->counts)) {
        Refuse(d, ERefusal::BadTable);
        return;
    }
    d->shortOffsets = r.U16(offsetsAt + 2) == 3 || r.U16(countsAt + 2) == 3;
    d->across = (uint64_t(d->width) + d->unitWidth - 1) / d->unitWidth;
    d->down = (uint64_t(d->height) + d->unitHeight - 1) / d->unitHeight;
    // (each at most 2^32 - 1: no product of them wraps)
    const uint64_t needed = d->across * d->down;
    if (d->offsets.size() < needed || d->counts.size() < needed) {
        Refuse(d, ERefusal::UnitsMissing);
        return;
    }
    d->spareEntries = d->offsets.size() > needed || d->counts.size() > needed;
    d->offsets.resize(size_t(needed));
    d->counts.resize(size_t(needed));
    for (size_t k = 0; k < d->offsets.size(); ++k)
        if (!r.Inside(d->offsets[k], d->counts[k])) {
            Refuse(d, ERefusal::UnitsMissing);
            return;
        }
    const bool jpeg = d->compression == 7 || d->compression == 34892;
    // (needed is at most the file's size: the tables are in it)
    *added += 8 * needed;
    const uint64_t unitSize = Detail(d->unitWidth, d->unitHeight);
    if (jpeg && d->tiled) {
        if (d->compression == 7 && d->unitWidth > d->width) {
            Refuse(d, ERefusal::LosslessTileWider);
            return;
        }
        if (d->shortOffsets || d->spareEntries)
            d->handling = EHandling::OffsetsAsLongs;
    } else if (jpeg) {
        if (needed > 1)
            d->handling = EHandling::JpegStripsAsTiles;
        else if (d->shortOffsets || d->spareEntries)
            d->handling = EHandling::OffsetsAsLongs;
    } else if (d->compression == 1 && d->tiled) {
        if (d->planar != 1 && d->samples > 1) {
            Refuse(d, ERefusal::SeparatePlaneTiles);
            return;
        }
        if (d->pixelBits < 1 || d->pixelBits > 64) {
            Refuse(d, ERefusal::BadTable);
            return;
        }
        // each tile's rows whole in the file
        uint64_t tileBytes = 0, imageBytes = 0;
        if (!RowsBytes(*d, d->unitWidth, d->unitHeight, &tileBytes)) {
            Refuse(d, ERefusal::UnitTooLarge, unitSize);
            return;
        }
        for (size_t k = 0; k < d->offsets.size(); ++k)
            if (!r.Inside(d->offsets[k], int64_t(tileBytes))) {
                Refuse(d, ERefusal::UnitsMissing);
                return;
            }
        if (!RowsBytes(*d, d->width, d->height, &imageBytes) || !Sum(*added, imageBytes, added)) {
            Refuse(d, ERefusal::TooLarge);
            return;
        }
        d->handling = EHandling::TilesAsStrip;
    } else if (d->compression == 1) {
        // the rows of each strip, in the file; laid anew unless they follow each other
        uint64_t imageBytes = 0;
        bool apart = false;
        for (size_t k = 0; k < d->offsets.size(); ++k) {
            const uint64_t rows = std::min<uint64_t>(d->unitHeight, d->height - uint64_t(k) * d->unitHeight);
            uint64_t bytes = 0;
            if (!RowsBytes(*d, d->width, rows, &bytes)) {
                Refuse(d, ERefusal::UnitTooLarge, unitSize);
                return;
            }
            if (bytes > d->counts[k] || !r.Inside(d->offsets[k], int64_t(bytes))) {
                Refuse(d, ERefusal::UnitsMissing);
                return;
            }
            // (each within a count of 32 bits: their sum within 64)
            d->rowBytes.push_back(uint32_t(bytes));
            imageBytes += bytes;
            apart = apart || (k > 0 && uint64_t(d->offsets[k]) != uint64_t(d->offsets[k - 1]) + d->rowBytes[k - 1]);
        }
        if (apart) {
            d->handling = EHandling::StripsBackToBack;
            *added += imageBytes;
        } else if (d->shortOffsets) {
            d->handling = EHandling::OffsetsAsLongs;
        }
    } else if (d->shortOffsets) {
        d->handling = EHandling::OffsetsAsLongs;
    }
}

// The fields of a directory and how LibRaw is given it; a copy that would
// pass 4 GB (the offsets are LONGs) is refused.
void Decide(const CReader& r, const SEntries& e, bool dng, SDirectory* d)
{
    uint64_t added = 0, copy = 0;
    DecideUnits(r, e, dng, d, &added);
    if (d->handling == EHandling::Refused ||
        (d->handling == EHandling::AsIs && !d->cfaAsCell && d->longTables.empty() && !d->previewHidden))
        return;
    for (const auto& table : d->longTables)
        added += 4 * uint64_t(table.second.size()); // (each at most the file's size)
    if (!Product(uint64_t(r.Size()), 2, &copy) || !Sum(copy, added, &copy) || copy > UINT32_MAX)
        Refuse(d, ERefusal::TooLarge);
}

// The directories a SubIFDs entry names as LibRaw follows it: whatever its
// type, a LONG at each 4 bytes from where it reads the entry's values (at
// most 1,000 of them; those in the file), where it reads each (from).
// *misread: of integers TIFF gives otherwise (BYTEs, SHORTs: big-endian one
// SHORT it reads as its value times 65,536, two SHORTs as one LONG).
struct SSubIfd
{
    int64_t offset, from;
};
std::vector<SSubIfd> SubIfds(const CReader& r, int64_t entry, bool* misread = nullptr)
{
    std::vector<SSubIfd> subs;
    const uint32_t type = r.U16(entry + 2);
    const int64_t count = std::min<int64_t>(r.U32(entry + 4), 1000);
    const int64_t at = LibRawValuesAt(r, entry);
    if (r.Inside(at, 4 * count))
        for (int64_t k = 0; k < count; ++k)
            subs.push_back({ r.U32(at + 4 * k), at + 4 * k });
    if (misread) {
        std::vector<double> given;
        *misread = (type == 1 || type == 3 || type == 6 || type == 8) &&
                   (!TiffNumbers(r, entry, uint32_t(count), &given) || given.size() != subs.size() ||
                    !std::equal(subs.begin(), subs.end(), given.begin(),
                                [](const SSubIfd& s, double v) { return double(s.offset) == v; }));
    }
    return subs;
}

} // namespace

ReadBytes MemoryBytes(const void* data, int64_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    return [bytes, size](int64_t at, void* to, int64_t n) {
        if (at < 0 || n < 0 || at > size - n)
            return false;
        std::memcpy(to, bytes + at, size_t(n));
        return true;
    };
}

SFile Read(const ReadBytes& read, int64_t size)
{
    SFile file;
    CReader r(read, size);
    unsigned char h[4];
    if (!r.Read(0, h, 4) || !((h[0] == 'I' && h[1] == 'I') || (h[0] == 'M' && h[1] == 'M')))
        return file;
    r.SetLittle(h[0] == 'I');
    file.little = r.Little();
    if (r.U16(2) != 42)
        return file;
    file.tiff = true;
    // the first directory's chain and the SubIFDs beneath them (each alone,
    // as LibRaw reads them)
    struct SPending
    {
        int64_t offset, from; // the directory and where the file names it
        int level;
    };
    std::vector<SPending> pending{ { r.U32(4), 4, 0 } };
    std::vector<std::pair<int64_t, int64_t>> oddEntries; // (where a directory is named, the entry)
    std::vector<SEntries> entries;
    while (!pending.empty() && file.directories.size() < size_t(c_iMaxDirectories)) {
        const SPending next = pending.back();
        pending.pop_back();
        for (int64_t offset = next.offset, from = next.from;
             offset > 0 && file.directories.size() < size_t(c_iMaxDirectories);) {
            const auto known = std::find_if(file.directories.begin(), file.directories.end(),
                                            [&](const SDirectory& d) { return d.offset == offset; });
            if (known != file.directories.end()) {
                known->namedAt.push_back(from);
                break;
            }
            const int64_t count = Entries(r, offset);
            if (count < 0)
                break;
            SDirectory d;
            d.offset = offset;
            d.namedAt.push_back(from);
            d.entries = count;
            file.directories.push_back(d);
            entries.push_back({ offset, count });
            for (int64_t i = 0; i < count; ++i) {
                const int64_t e = offset + 2 + 12 * i;
                if (r.U16(e) == 50706) // DNGVersion
                    file.dng = true;
                if (r.U16(e) != 330 || next.level >= c_iMaxDepth) // SubIFDs
                    continue;
                for (const SSubIfd& sub : SubIfds(r, e)) {
                    pending.push_back({ sub.offset, sub.from, next.level + 1 });
                    // (one value inside an entry of another type: the copy names it as a LONG)
                    if (r.U16(e + 2) != 4 && r.U16(e + 2) != 13 && sub.from == e + 8)
                        oddEntries.emplace_back(sub.from, e);
                }
            }
            if (next.level > 0)
                break;
            from = offset + 2 + 12 * count;
            offset = r.U32(from);
        }
    }
    for (SDirectory& d : file.directories)
        for (const auto& [from, entry] : oddEntries)
            if (std::find(d.namedAt.begin(), d.namedAt.end(), from) != d.namedAt.end())
                d.namedInEntries.push_back(entry);
    // The cells of the BlackLevelRepeatDim LibRaw read last where it reads
    // each directory's BlackLevel: walked in its order (the first one's
    // chain, each directory's entries in turn, the SubIFDs where their
    // field is), the cells kept from one directory to the next (more than
    // its table holds taken as one).
    std::vector<double> blackCells(file.directories.size(), 0);
    {
        double cells = 0;
        std::vector<bool> walked(file.directories.size(), false);
        const auto index = [&](int64_t offset) {
            for (size_t i = 0; i < file.directories.size(); ++i)
                if (file.directories[i].offset == offset)
                    return int64_t(i);
            return int64_t(-1);
        };
        std::function<void(int64_t, int)> walk = [&](int64_t offset, int level) {
            const int64_t i = index(offset);
            if (i < 0 || walked[size_t(i)])
                return;
            walked[size_t(i)] = true;
            const SEntries& e = entries[size_t(i)];
            for (int64_t k = 0; k < e.count && e.count < c_iMaxEntries; ++k) {
                const int64_t at = e.offset + 2 + 12 * k;
                const uint32_t tag = r.U16(at);
                std::vector<double> repeat;
                if (tag == 50713 && TiffNumbers(r, at, 2, &repeat))
                    cells = repeat[0] * repeat[1] > 4097 ? 1 : repeat[0] * repeat[1];
                else if (tag == 50714)
                    blackCells[size_t(i)] = cells;
                else if (tag == 330 && level < c_iMaxDepth)
                    for (const SSubIfd& sub : SubIfds(r, at))
                        walk(sub.offset, level + 1);
            }
        };
        for (int64_t offset = r.U32(4), n = 0; offset > 0 && n < c_iMaxDirectories; ++n) {
            const int64_t i = index(offset);
            if (i < 0 || walked[size_t(i)])
                break;
            walk(offset, 0);
            offset = r.U32(offset + 2 + 12 * entries[size_t(i)].count);
        }
    }
    for (size_t i = 0; i < file.directories.size(); ++i) {
        if (entries[i].count >= c_iMaxEntries) // (LibRaw reads no longer directories)
            continue;
        SDirectory* d = &file.directories[i];
        Decide(r, entries[i], file.dng, d);
        // SubIFDs LibRaw follows to other places than TIFF gives them
        const int64_t subsAt = entries[i].Find(r, 330);
        bool subsMisread = false;
        if (subsAt >= 0)
            SubIfds(r, subsAt, &subsMisread);
        if (subsMisread && d->refusal != ERefusal::EntryPastEnd && d->refusal != ERefusal::EntryMisread) {
            Refuse(d, ERefusal::EntryMisread, EntryDetail(330, r.U16(subsAt + 2), r.U32(subsAt + 4)));
            continue;
        }
        // the fields beside the layout (a layout field refused is named first)
        if (d->refusal == ERefusal::EntryPastEnd || d->refusal == ERefusal::EntryMisread)
            continue;
        for (const SBeside& field : c_Beside) {
            const int64_t at = entries[i].Find(r, field.tag);
            if (at < 0 || !BesideMisread(r, entries[i], field, at, blackCells[i]))
                continue;
            const uint32_t type = r.U16(at + 2), count = r.U32(at + 4);
            const uint64_t bytes = uint64_t(count) * TiffNumberBytes(type);
            if (TiffNumberBytes(type) && bytes > 4 && !r.Inside(r.U32(at + 8), int64_t(std::min<uint64_t>(bytes, INT64_MAX))))
                Refuse(d, ERefusal::EntryPastEnd, field.tag);
            else
                Refuse(d, ERefusal::EntryMisread, EntryDetail(field.tag, type, count));
            break;
        }
    }
    return file;
}

const SDirectory* FirstRefused(const SFile& file)
{
    for (const SDirectory& d : file.directories)
        if (d.handling == EHandling::Refused)
            return &d;
    return nullptr;
}

const SDirectory* FirstRefusedEntry(const SFile& file)
{
    for (const SDirectory& d : file.directories)
        if (d.refusal == ERefusal::EntryPastEnd || d.refusal == ERefusal::EntryMisread ||
            d.refusal == ERefusal::EntryValue)
            return &d;
    return nullptr;
}

} // namespace RawLayout
