// DNGs as LibRaw reads them (model/raw_layout.cpp says what it reads wrong
// and decides each directory). The copy holds the file's bytes, then for
// each directory laid out anew its data (uncompressed strips back to back
// without a byte between them, uncompressed tiles as one strip of the
// image's rows, each row its tiles' pieces of it one after the other) and
// the directory once more, its offsets and counts LONGs, only those the
// rows need: JPEG strips as tiles as wide as the image and as long as a
// strip; a directory without Compression given Compression 1. Where the
// file names the old directory, the copy names the new one.

#include "app/decoder/dng_rewrite.h"

#include "model/raw_layout.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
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
        switch (d.handling) {
        case EHandling::JpegStripsAsTiles:
            return Rewrite(d, { 273, 278, 279 },
                           { { 322, { d.width } }, { 323, { d.unitHeight } }, { 324, d.offsets }, { 325, d.counts } },
                           {});
        case EHandling::OffsetsAsLongs:
            return d.tiled ? Rewrite(d, { 324, 325 }, { { 324, d.offsets }, { 325, d.counts } }, {})
                           : Rewrite(d, { 273, 279 }, { { 273, d.offsets }, { 279, d.counts } }, {});
        case EHandling::StripsBackToBack: {
            std::vector<SData> data;
            for (size_t k = 0; k < d.offsets.size(); ++k) {
                const unsigned char* from = m_pData + d.offsets[k];
                const uint64_t bytes = d.rowBytes[k];
                data.push_back({ bytes, [from, bytes](std::vector<unsigned char>* to) {
                                    to->insert(to->end(), from, from + bytes);
                                } });
            }
            return Rewrite(d, { 273, 279 }, { { 273, {} }, { 279, d.rowBytes } }, data);
        }
        case EHandling::TilesAsStrip:
            return PresentTiles(d);
        case EHandling::CompressionAdded:
            return Rewrite(d, { 259 }, { { 259, { 1 } } }, {});
        case EHandling::AsIs:
        case EHandling::Refused:
            break;
        }
        return false;
    }

private:
    struct SField
    {
        uint32_t tag;
        std::vector<uint32_t> values; // LONGs (StripOffsets without values: the data's new places)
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
    void Set32(int64_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            (*m_pOut)[size_t(at + i)] = (unsigned char)(v >> (8 * (m_bLittle ? i : 3 - i)) & 0xff);
    }

    // Uncompressed tiles as one strip of the image's rows: each row its
    // piece of each tile across, the row's end padded to a byte as in a strip.
    bool PresentTiles(const SDirectory& d)
    {
        const uint64_t pixelBits = d.pixelBits, across = d.across;
        const uint32_t width = d.width, height = d.height, tileWidth = d.unitWidth, tileLength = d.unitHeight;
        const uint64_t tileRowBytes = (uint64_t(tileWidth) * pixelBits + 7) / 8;
        const uint64_t rowBytes = (uint64_t(width) * pixelBits + 7) / 8;
        // row y's piece of the tiles' column x: where it is, its bits
        auto pieceAt = [&](uint32_t y, uint64_t x) {
            return d.offsets[size_t(y / tileLength * across + x)] + uint64_t(y % tileLength) * tileRowBytes;
        };
        auto pieceBits = [&](uint64_t x) { return std::min<uint64_t>(tileWidth, width - x * tileWidth) * pixelBits; };
        const unsigned char* data = m_pData;
        auto put = [=](std::vector<unsigned char>* to) {
            for (uint32_t y = 0; y < height; ++y) {
                uint32_t byte = 0;
                int used = 0; // bits of the byte being put together
                for (uint64_t x = 0; x < across; ++x) {
                    const unsigned char* from = data + pieceAt(y, x);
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
        return Rewrite(d, { 322, 323, 324, 325 },
                       { { 273, {} }, { 278, { height } }, { 279, { uint32_t(rowBytes * height) } } },
                       { { rowBytes * height, put } });
    }

    // The directory once more after the copy's bytes: without the entries of
    // the dropped tags, with the fields (LONGs), the strips given put
    // together back to back before it; named where the file named the old one.
    bool Rewrite(const SDirectory& d, std::initializer_list<uint32_t> dropped, std::vector<SField> fields,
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
            uint32_t count, value;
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
                entries.push_back({ tag, e, 0, 0 });
        }
        for (const SField& f : fields) {
            uint32_t value = f.values.empty() ? 0 : f.values[0];
            if (f.values.size() > 1) {
                value = uint32_t(out->size());
                for (const uint32_t v : f.values)
                    Put32(v);
            }
            entries.push_back({ f.tag, -1, uint32_t(f.values.size()), value });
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
            Put16(4); // LONG
            Put32(e.count);
            Put32(e.value);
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
    const RawLayout::SFile layout = RawLayout::Read(
        [&](int64_t at, void* to, int64_t n) {
            if (at < 0 || n < 0 || at > size - n)
                return false;
            std::memcpy(to, data + at, size_t(n));
            return true;
        },
        size);
    if (!layout.dng)
        return false;
    CCopy copy(data, size, layout.little, out);
    // (those found last first: a directory's new place is written where the
    // file names it before a directory that names it is copied)
    bool changed = false;
    for (auto it = layout.directories.rbegin(); it != layout.directories.rend(); ++it)
        changed = copy.Present(*it) || changed;
    return changed;
}

} // namespace DngRewrite
