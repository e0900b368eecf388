// TIFF-based RAW files as LibRaw reads them (model/raw_layout.cpp says what
// it reads wrong and decides each directory). The copy holds the file's
// bytes, then for each directory laid out anew its data (uncompressed
// strips back to back without a byte between them, uncompressed tiles as
// one strip of the image's rows, each row its tiles' pieces of it one
// after the other) and the directory once more, its offsets and counts
// LONGs, only those the rows need: JPEG strips as tiles as wide as the
// image and as long as a strip; a directory without Compression, or of
// Compression 0, given Compression 1; a colour filter repeat of one 2 x 2
// cell given as that cell. Where the file names the old directory, the
// copy names the new one. A directory whose units are not all in the file,
// or whose sizes do not fit 64 bits, is not laid out (the layout reading
// refuses it). In any directory of any TIFF-based RAW file, tables of
// SHORTs that LibRaw reads otherwise (it reads them as LONGs) are given as
// LONGs of all their values; outside DNG that and a preview's Compression
// 1 (one of Compression 0, or without it) are all that is laid anew.

#include "app/decoder/dng_rewrite.h"

#include "model/raw_layout.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace DngRewrite {

namespace {

using RawLayout::EHandling;
using RawLayout::SDirectory;

class CCopy
{
public:
    CCopy(const unsigned char* data, int64_t size, bool little, std::vector<unsigned char>* out)
        : m_pData(data), m_iSize(size), m_bLittle(little), m_pOut(out)
    {
    }

    bool Present(const SDirectory& d)
    {
        if (d.handling == EHandling::Refused)
            return false;
        std::vector<uint32_t> dropped;
        std::vector<SField> fields;
        std::vector<SData> data;
        switch (d.handling) {
        case EHandling::JpegStripsAsTiles:
            dropped = { 273, 278, 279 };
            fields = { { 322, { d.width } }, { 323, { d.unitHeight } }, { 324, d.offsets }, { 325, d.counts } };
            break;
        case EHandling::OffsetsAsLongs:
            dropped = d.tiled ? std::vector<uint32_t>{ 324, 325 } : std::vector<uint32_t>{ 273, 279 };
            fields = d.tiled ? std::vector<SField>{ { 324, d.offsets }, { 325, d.counts } }
                             : std::vector<SField>{ { 273, d.offsets }, { 279, d.counts } };
            break;
        case EHandling::StripsBackToBack:
            for (size_t k = 0; k < d.offsets.size(); ++k) {
                const uint64_t bytes = d.rowBytes[k];
                if (!Inside(d.offsets[k], int64_t(bytes)))
                    return false;
                const unsigned char* from = m_pData + d.offsets[k];
                data.push_back({ bytes, [from, bytes](std::vector<unsigned char>* to) {
                                    to->insert(to->end(), from, from + bytes);
                                } });
            }
            dropped = { 273, 279 };
            fields = { { 273, {} }, { 279, d.rowBytes } };
            break;
        case EHandling::TilesAsStrip:
            if (!PresentTiles(d, &data))
                return false;
            dropped = { 322, 323, 324, 325 };
            fields = { { 273, {} }, { 278, { d.height } }, { 279, { uint32_t(data.front().bytes) } } };
            break;
        case EHandling::CompressionAdded:
            dropped = { 259 };
            fields = { { 259, { 1 } } };
            break;
        case EHandling::AsIs:
        case EHandling::Refused:
            if (!d.cfaAsCell && d.longTables.empty() && !d.previewHidden)
                return false;
            break;
        }
        for (const auto& [tag, values] : d.longTables) {
            dropped.push_back(tag);
            fields.push_back({ tag, values });
        }
        if (d.previewHidden) {
            dropped.push_back(256);
            fields.push_back({ 256, { 0 } });
        }
        if (d.cfaAsCell) {
            dropped.insert(dropped.end(), { 33421, 33422 });
            fields.push_back({ 33421, { 2, 2 }, 3 });
            fields.push_back({ 33422, { d.cfaCell[0], d.cfaCell[1], d.cfaCell[2], d.cfaCell[3] }, 1 });
        }
        return Rewrite(d, dropped, fields, data);
    }

private:
    struct SField
    {
        uint32_t tag;
        std::vector<uint32_t> values; // (StripOffsets without values: the data's new places)
        uint32_t type = 4;            // LONG, SHORT (3) or BYTE (1)
    };
    // A strip of the copy: its size and what puts its bytes after the copy's.
    struct SData
    {
        uint64_t bytes;
        std::function<void(std::vector<unsigned char>*)> put;
    };

    bool Inside(int64_t at, int64_t bytes) const { return at >= 0 && bytes >= 0 && at <= m_iSize - bytes; }
    void Put16(uint32_t v)
    {
        const unsigned char b[2] = { (unsigned char)(v & 0xff), (unsigned char)(v >> 8 & 0xff) };
        m_pOut->push_back(m_bLittle ? b[0] : b[1]);
        m_pOut->push_back(m_bLittle ? b[1] : b[0]);
    }
    void Put32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_pOut->push_back((unsigned char)(v >> (8 * (m_bLittle ? i : 3 - i)) & 0xff));
    }
    void Set16(int64_t at, uint32_t v)
    {
        (*m_pOut)[size_t(at)] = (unsigned char)(m_bLittle ? v & 0xff : v >> 8 & 0xff);
        (*m_pOut)[size_t(at + 1)] = (unsigned char)(m_bLittle ? v >> 8 & 0xff : v & 0xff);
    }
    void Set32(int64_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            (*m_pOut)[size_t(at + i)] = (unsigned char)(v >> (8 * (m_bLittle ? i : 3 - i)) & 0xff);
    }

    // Uncompressed tiles as one strip of the image's rows: each row its
    // piece of each tile across, the row's end padded to a byte as in a
    // strip. False when a tile is not all in the file or a size passes 64
    // bits (or the strip 32).
    bool PresentTiles(const SDirectory& d, std::vector<SData>* data)
    {
        const uint64_t pixelBits = d.pixelBits, across = d.across;
        const uint32_t width = d.width, height = d.height, tileWidth = d.unitWidth, tileLength = d.unitHeight;
        uint64_t tileRowBits = 0, rowBits = 0, tileBytes = 0, stripBytes = 0;
        if (pixelBits < 1 || pixelBits > 64 || tileWidth < 1 || tileLength < 1 ||
            d.offsets.size() < across * d.down || __builtin_mul_overflow(uint64_t(tileWidth), pixelBits, &tileRowBits) ||
            __builtin_mul_overflow(uint64_t(width), pixelBits, &rowBits) ||
            __builtin_mul_overflow((tileRowBits + 7) / 8, uint64_t(tileLength), &tileBytes) ||
            __builtin_mul_overflow((rowBits + 7) / 8, uint64_t(height), &stripBytes) || tileBytes > uint64_t(INT64_MAX) ||
            stripBytes > UINT32_MAX)
            return false;
        for (const uint32_t offset : d.offsets)
            if (!Inside(offset, int64_t(tileBytes)))
                return false;
        const uint64_t tileRowBytes = (tileRowBits + 7) / 8;
        // row y's piece of the tiles' column x: where it is, its bits
        auto pieceAt = [=, &d](uint32_t y, uint64_t x) {
            return d.offsets[size_t(y / tileLength * across + x)] + uint64_t(y % tileLength) * tileRowBytes;
        };
        auto pieceBits = [=](uint64_t x) { return std::min<uint64_t>(tileWidth, width - x * tileWidth) * pixelBits; };
        const unsigned char* bytes = m_pData;
        auto put = [=](std::vector<unsigned char>* to) {
            for (uint32_t y = 0; y < height; ++y) {
                uint32_t byte = 0;
                int used = 0; // bits of the byte being put together
                for (uint64_t x = 0; x < across; ++x) {
                    const unsigned char* from = bytes + pieceAt(y, x);
                    const uint64_t bits = pieceBits(x);
                    // whole bytes (a tile's row, or the row's end with its padding) as they are
                    if (used == 0 && (bits % 8 == 0 || x + 1 == across)) {
                        to->insert(to->end(), from, from + (bits + 7) / 8);
                        continue;
                    }
                    for (uint64_t b = 0; b < bits; ++b) {
                        byte = byte << 1 | ((from[b / 8] >> (7 - b % 8)) & 1);
                        if (++used == 8) {
                            to->push_back((unsigned char)byte);
                            byte = 0;
                            used = 0;
                        }
                    }
                }
                if (used)
                    to->push_back((unsigned char)(byte << (8 - used)));
            }
        };
        data->push_back({ stripBytes, put });
        return true;
    }

    // The directory once more after the copy's bytes: without the entries of
    // the dropped tags, with the fields (LONGs), the strips given put
    // together back to back before it; named where the file named the old one.
    bool Rewrite(const SDirectory& d, const std::vector<uint32_t>& dropped, std::vector<SField> fields,
                 const std::vector<SData>& data)
    {
        const int64_t offset = d.offset, count = d.entries;
        std::vector<unsigned char>* out = m_pOut;
        if (out->empty())
            out->assign(m_pData, m_pData + m_iSize);
        for (SField& f : fields) {
            if (f.tag != 273 || !f.values.empty())
                continue;
            // (no pad between them: LibRaw reads the rows on from the first)
            for (const SData& strip : data) {
                f.values.push_back(uint32_t(out->size()));
                strip.put(out);
            }
        }
        while (out->size() % 4)
            out->push_back(0);
        struct SEntry
        {
            uint32_t tag;
            int64_t kept; // where the file's entry is, else -1 (a field's)
            uint32_t count, value, type;
        };
        auto u16 = [&](int64_t at) {
            const unsigned char* p = out->data() + at;
            return m_bLittle ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[1] | p[0] << 8);
        };
        std::vector<SEntry> entries;
        for (int64_t i = 0; i < count; ++i) {
            const int64_t e = offset + 2 + 12 * i;
            const uint32_t tag = u16(e);
            if (std::find(dropped.begin(), dropped.end(), tag) == dropped.end())
                entries.push_back({ tag, e, 0, 0, 0 });
        }
        for (const SField& f : fields) {
            // the values in the entry where they fit, else after the copy
            const int size = f.type == 1 ? 1 : f.type == 3 ? 2 : 4;
            std::vector<unsigned char> values;
            for (const uint32_t v : f.values)
                for (int i = 0; i < size; ++i)
                    values.push_back((unsigned char)(v >> (8 * (m_bLittle ? i : size - 1 - i)) & 0xff));
            uint32_t value = 0;
            if (values.size() > 4) {
                value = uint32_t(out->size());
                out->insert(out->end(), values.begin(), values.end());
            } else {
                values.resize(4);
                value = m_bLittle ? uint32_t(values[0]) | uint32_t(values[1]) << 8 | uint32_t(values[2]) << 16 |
                                        uint32_t(values[3]) << 24
                                  : uint32_t(values[3]) | uint32_t(values[2]) << 8 | uint32_t(values[1]) << 16 |
                                        uint32_t(values[0]) << 24;
            }
            entries.push_back({ f.tag, -1, uint32_t(f.values.size()), value, f.type });
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SEntry& a, const SEntry& b) { return a.tag < b.tag; });
        const uint32_t directory = uint32_t(out->size());
        Put16(uint32_t(entries.size()));
        for (const SEntry& e : entries) {
            if (e.kept >= 0) {
                unsigned char entry[12];
                std::memcpy(entry, out->data() + e.kept, sizeof(entry));
                out->insert(out->end(), entry, entry + sizeof(entry));
                continue;
            }
            Put16(e.tag);
            Put16(e.type);
            Put32(e.count);
            Put32(e.value); // (the values' bytes in the file's order)
        }
        // the next directory, as before (none where the file's end cut the field off)
        unsigned char following[4] = {};
        const int64_t next = offset + 2 + 12 * count;
        if (Inside(next, 4))
            std::memcpy(following, out->data() + next, sizeof(following));
        out->insert(out->end(), following, following + sizeof(following));
        for (const int64_t from : d.namedAt)
            if (Inside(from, 4))
                Set32(from, directory);
        // (a SubIFDs entry of another type that names it: its LONG, as LibRaw reads it)
        for (const int64_t entry : d.namedInEntries)
            if (Inside(entry, 12))
                Set16(entry + 2, 4);
        return true;
    }

    const unsigned char* m_pData;
    int64_t m_iSize;
    bool m_bLittle;
    std::vector<unsigned char>* m_pOut;
};

} // namespace

bool ForLibRaw(const unsigned char* data, int64_t size, std::vector<unsigned char>* out)
{
    const RawLayout::SFile layout = RawLayout::Read(RawLayout::MemoryBytes(data, size), size);
    // (outside DNG only tables of SHORTs and previews' Compression are laid
    // anew: the layout reading decides nothing else there)
    CCopy copy(data, size, layout.little, out);
    // (those found last first: a directory's new place is written where the
    // file names it before a directory that names it is copied)
    bool changed = false;
    for (auto it = layout.directories.rbegin(); it != layout.directories.rend(); ++it)
        changed = copy.Present(*it) || changed;
    return changed;
}

} // namespace DngRewrite
