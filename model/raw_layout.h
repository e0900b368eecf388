#pragma once
// The raw image directories of a TIFF-based RAW file as LibRaw 0.20 reads
// them, read once for the file check (model/image_file_check_tiff.cpp) and
// for the decoder program's copy (app/decoder/dng_rewrite.cpp): the
// directories of the first one's chain and the SubIFDs beneath them (where
// LibRaw reads them, whatever the entry's type), each
// raw directory's fields, the fields beside the layout LibRaw reads from
// any of them, and how the file is handed to LibRaw: as it is, laid out
// anew in the copy, or refused (the check gives the reason).
// No Qt here: the decoder program links FreeImage, libtiff and libc only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace RawLayout {

// Directories walked at most (the first one's chain and the SubIFDs), and
// the SubIFD depth.
constexpr int c_iMaxDirectories = 256;
constexpr int c_iMaxDepth = 3;

// Reads n bytes at offset at into to; false when they are not all in the file.
using ReadBytes = std::function<bool(int64_t at, void* to, int64_t n)>;

// How a directory is handed to LibRaw.
enum class EHandling {
    AsIs,
    JpegStripsAsTiles, // JPEG strips as tiles as wide as the image
    StripsBackToBack,  // uncompressed strips one after the other, without gaps
    TilesAsStrip,      // uncompressed tiles as one strip of the image's rows
    OffsetsAsLongs,    // the units' offsets and counts as LONGs (SHORT offsets, spare entries)
    CompressionAdded,  // a directory without Compression, or of Compression 0: given Compression 1 (none)
    Refused,
};

enum class ERefusal {
    None,
    UnitsMissing,        // fewer offsets or counts than the rows need, or a unit past the end
    BadTable,            // offsets or counts not of SHORTs or LONGs
    TooLarge,            // the copy would pass 4 GB
    BitsDisagree,        // BitsPerSample of unequal values
    StripsAndTiles,      // both strip and tile fields
    LosslessTileWider,   // lossless JPEG in one column of tiles wider than the image
    OneComponentJpeg,    // outside DNG: lossless JPEG of one component
    OneSampleLinearRaw,  // linear raw of one sample
    SeparatePlaneTiles,  // uncompressed tiles of separate planes
    UnitTooLarge,        // a strip's or tile's bytes past what 63 bits count (detail: its width and rows)
    CfaRepeat,           // a colour filter repeat other than a 2 x 2 cell repeated (detail: its rows and columns)
    CfaRepeatNotDng,     // outside DNG: a 2 x 2 cell repeated that LibRaw reads wrong (detail: as above)
    EntryPastEnd,        // a layout field whose values are not all in the file (detail: its tag)
    EntryMisread,        // a field LibRaw reads otherwise than its type gives it (detail: EntryDetail)
    EntryValue,          // a layout field of a value LibRaw cannot take (detail: Detail(tag, value))
};

// A refusal's detail of two sizes (a unit's width and rows, a repeat's rows
// and columns), and its parts.
constexpr uint64_t Detail(uint64_t first, uint64_t second) { return first << 32 | second; }
constexpr uint64_t DetailFirst(uint64_t detail) { return detail >> 32; }
constexpr uint64_t DetailSecond(uint64_t detail) { return detail & 0xffffffffu; }

// The detail of an entry refused: its tag, type and count, and its parts.
constexpr uint64_t EntryDetail(uint32_t tag, uint32_t type, uint32_t count)
{
    return Detail(uint64_t(tag) << 16 | type, count);
}
constexpr uint32_t EntryTag(uint64_t detail) { return uint32_t(DetailFirst(detail) >> 16); }
constexpr uint32_t EntryType(uint64_t detail) { return uint32_t(DetailFirst(detail) & 0xffff); }
constexpr uint32_t EntryCount(uint64_t detail) { return uint32_t(DetailSecond(detail)); }

// TIFF's size of a value of a type (BigTIFF's 64-bit integers too, ASCII
// 1); 0 for a type TIFF does not define.
constexpr uint32_t TiffTypeBytes(uint32_t type)
{
    switch (type) {
    case 1: case 2: case 6: case 7:
        return 1;
    case 3: case 8:
        return 2;
    case 4: case 9: case 11: case 13:
        return 4;
    case 5: case 10: case 12: case 16: case 17: case 18:
        return 8;
    default:
        return 0;
    }
}

// The bytes LibRaw counts a value of an entry's type (its table of the types
// 0 to 18; any other as type 0), and whether it reads count values of the
// type inside the entry (their bytes, counted in 32 bits as it counts them,
// at most 4; else at the offset the entry holds).
constexpr uint32_t LibRawTypeBytes(uint32_t type)
{
    constexpr unsigned char c_Sizes[19] = { 1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 2, 8, 8, 8, 8 };
    return c_Sizes[type < 19 ? type : 0];
}
constexpr bool LibRawValuesInEntry(uint32_t count, uint32_t type)
{
    return uint32_t(count * LibRawTypeBytes(type)) <= 4;
}

struct SDirectory
{
    int64_t offset = 0;            // where the directory is
    std::vector<int64_t> namedAt;  // where the file names it (the header, a next field, a SubIFD)
    std::vector<int64_t> namedInEntries; // SubIFDs entries of one value of another type than LONG or IFD naming it
                                         // (LibRaw reads it as a LONG: the copy types them LONG)
    int64_t entries = 0;
    bool raw = false;              // colour filter array or linear raw, with a size
    uint32_t width = 0, height = 0, samples = 1, compression = 1, photometric = 0, planar = 1;
    bool hasCompression = false;
    std::vector<uint32_t> bits;    // every value of BitsPerSample
    uint64_t pixelBits = 0;        // samples x bits
    bool tiled = false;
    uint32_t unitWidth = 0, unitHeight = 0; // a tile; a strip: the width and its rows
    uint64_t across = 1, down = 1;          // units across and down the image
    std::vector<uint32_t> offsets, counts;  // those the rows need (spare entries dropped)
    std::vector<uint32_t> rowBytes;         // uncompressed strips: the bytes of each one's rows
    bool shortOffsets = false;
    bool spareEntries = false;
    // tables of SHORTs LibRaw reads otherwise (as LONGs), each laid anew as
    // LONGs of all its values (whatever the handling; in a DNG's raw
    // directory the handling lays them)
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> longTables;
    // CFARepeatPatternDim larger than 2 x 2 whose CFAPattern repeats a
    // 2 x 2 cell: handed to LibRaw as that cell (whatever the handling)
    bool cfaAsCell = false;
    uint8_t cfaCell[4] = {};
    // an uncompressed preview LibRaw cannot take whole (more than 8 bits a
    // sample it reads as 16 from the first strip on; one of at most 8 bits
    // of a length under 64 bytes it throws on, and then develops nothing):
    // given LibRaw
    // without a width, so it takes another thumbnail or none (whatever the
    // handling)
    bool previewHidden = false;
    EHandling handling = EHandling::AsIs;
    ERefusal refusal = ERefusal::None;
    uint64_t detail = 0; // of a refusal: the JPEG stream's components, the unequal bits
};

struct SFile
{
    bool tiff = false, little = true, dng = false;
    std::vector<SDirectory> directories; // in the order walked
};

SFile Read(const ReadBytes& read, int64_t size);

// A ReadBytes of the size bytes at data (which outlive it).
ReadBytes MemoryBytes(const void* data, int64_t size);

// The first refused directory, or null.
const SDirectory* FirstRefused(const SFile& file);

// The first directory refused for a field past the file's end, read
// otherwise than its type gives it or of a value LibRaw cannot take, or
// null. (LibRaw may skip or misread such a field and take the file for
// none of its own.)
const SDirectory* FirstRefusedEntry(const SFile& file);

} // namespace RawLayout
