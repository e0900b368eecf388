#pragma once
// Small TIFF-based RAW files with a preview, as cameras write them: the
// first directory an RGB preview of 8 bits (its pixels a known pattern),
// its SubIFD 64 x 48 12-bit raw data under a 2 x 2 RGGB filter in two
// strips; a NEF, a PEF or a DNG (its make, model and DNG fields), little-
// or big-endian. The preview's size, samples, bits, strips and their byte
// counts as given (by default as many as its pixels); fields replace the
// preview directory's entries of their tags.

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace TestSupport {

enum class ERawKind { Nef, Pef, Dng };

struct SPreviewField
{
    uint16_t tag, type;
    std::vector<uint32_t> values; // SHORTs, LONGs, BYTEs, or RATIONALs as pairs
};

struct SRawPreview
{
    int width = 20, height = 14, samples = 3, bits = 8;
    int rowsPerStrip = 0;             // 0: one strip
    std::vector<int64_t> counts;      // the strips' byte counts (empty: their pixels' bytes)
    std::vector<SPreviewField> fields; // replacing the directory's entries of their tags
};

// The preview's pixel bytes as the file holds them.
inline QByteArray RawPreviewPixels(const SRawPreview& p)
{
    QByteArray pixels;
    const int64_t bytes = int64_t(p.width) * p.height * p.samples * p.bits / 8;
    for (int64_t i = 0; i < bytes; ++i)
        pixels += char((i * 7 + 3) & 0xff);
    return pixels;
}

inline QByteArray RawPreviewFile(ERawKind kind, bool bigEndian, const SRawPreview& p = {})
{
    struct SEntry
    {
        uint16_t tag, type;
        std::vector<uint32_t> values;
        QByteArray text; // ASCII or BYTE values
    };
    auto put = [&](QByteArray& to, uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            to += char(v >> (8 * (bigEndian ? size - 1 - i : i)) & 0xff);
    };
    const QByteArray make = kind == ERawKind::Nef   ? "NIKON CORPORATION"
                            : kind == ERawKind::Pef ? "PENTAX Corporation"
                                                    : "Tarvo";
    const QByteArray model = kind == ERawKind::Nef ? "NIKON D3" : kind == ERawKind::Pef ? "PENTAX K-x" : "Model K15";
    QByteArray out = bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    out += QByteArray(4, '\0');
    // the raw data: 64 x 48 samples of 12 bits, packed, two strips of 24 rows
    const uint32_t raw = uint32_t(out.size());
    uint32_t seed = 5;
    for (int i = 0; i < 4608; ++i) {
        seed = seed * 1103515245u + 12345u;
        out += char(seed >> 16);
    }
    const uint32_t preview = uint32_t(out.size());
    out += RawPreviewPixels(p);
    if (out.size() & 1)
        out += '\0';
    const int rows = p.rowsPerStrip > 0 ? p.rowsPerStrip : p.height;
    std::vector<uint32_t> counts, offsets;
    if (p.counts.empty())
        for (int y = 0; y < p.height; y += rows)
            counts.push_back(uint32_t(int64_t(std::min(rows, p.height - y)) * p.width * p.samples * p.bits / 8));
    else
        for (const int64_t c : p.counts)
            counts.push_back(uint32_t(c));
    for (uint32_t at = preview; const uint32_t c : counts) {
        offsets.push_back(at);
        at += c;
    }
    // a directory after the bytes so far (its values that do not fit in an
    // entry before it): where it is
    auto directory = [&](std::vector<SEntry> entries) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SEntry& a, const SEntry& b) { return a.tag < b.tag; });
        std::vector<QByteArray> fields;
        for (const SEntry& e : entries) {
            QByteArray v = e.text;
            const int size = e.type == 3 ? 2 : e.type == 1 || e.type == 2 ? 1 : 4;
            if (e.text.isEmpty())
                for (const uint32_t x : e.values)
                    put(v, x, size);
            if (v.size() > 4) {
                if (out.size() & 1)
                    out += '\0';
                QByteArray at;
                put(at, uint32_t(out.size()), 4);
                out += v;
                v = at;
            }
            fields.push_back(v.leftJustified(4, '\0'));
        }
        if (out.size() & 1)
            out += '\0';
        const uint32_t at = uint32_t(out.size());
        put(out, uint32_t(entries.size()), 2);
        for (size_t i = 0; i < entries.size(); ++i) {
            const SEntry& e = entries[i];
            const uint32_t count = e.text.isEmpty() ? uint32_t(e.values.size() / (e.type == 5 || e.type == 10 ? 2 : 1))
                                                    : uint32_t(e.text.size());
            put(out, e.tag, 2);
            put(out, e.type, 2);
            put(out, count, 4);
            out += fields[i];
        }
        put(out, 0, 4);
        return at;
    };
    const uint32_t sub = directory({ { 254, 4, { 0 }, {} },
                                     { 256, 3, { 64 }, {} },
                                     { 257, 3, { 48 }, {} },
                                     { 258, 3, { 12 }, {} },
                                     { 259, 3, { 1 }, {} },
                                     { 262, 3, { 32803 }, {} },
                                     { 273, 4, { raw, raw + 2304 }, {} },
                                     { 277, 3, { 1 }, {} },
                                     { 278, 3, { 24 }, {} },
                                     { 279, 4, { 2304, 2304 }, {} },
                                     { 284, 3, { 1 }, {} },
                                     { 33421, 3, { 2, 2 }, {} },
                                     { 33422, 1, {}, QByteArray("\0\1\1\2", 4) },
                                     { 50717, 4, { 4095 }, {} } });
    std::vector<SEntry> first = { { 254, 4, { 1 }, {} },
                                  { 256, 3, { uint32_t(p.width) }, {} },
                                  { 257, 3, { uint32_t(p.height) }, {} },
                                  { 258, 3, std::vector<uint32_t>(size_t(p.samples), uint32_t(p.bits)), {} },
                                  { 259, 3, { 1 }, {} },
                                  { 262, 3, { p.samples == 1 ? 1u : 2u }, {} },
                                  { 271, 2, {}, make + '\0' },
                                  { 272, 2, {}, model + '\0' },
                                  { 273, 4, offsets, {} },
                                  { 277, 3, { uint32_t(p.samples) }, {} },
                                  { 278, 3, { uint32_t(rows) }, {} },
                                  { 279, 4, counts, {} },
                                  { 284, 3, { 1 }, {} },
                                  { 330, 4, { sub }, {} } };
    if (kind == ERawKind::Dng)
        first.insert(first.end(), { { 50706, 1, {}, QByteArray("\1\4\0\0", 4) },
                                    { 50707, 1, {}, QByteArray("\1\1\0\0", 4) },
                                    { 50708, 2, {}, make + ' ' + model + '\0' },
                                    { 50721, 10, { 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1 }, {} },
                                    { 50728, 5, { 1, 1, 1, 1, 1, 1 }, {} } });
    for (const SPreviewField& f : p.fields) {
        first.erase(std::remove_if(first.begin(), first.end(), [&](const SEntry& e) { return e.tag == f.tag; }),
                    first.end());
        first.push_back({ f.tag, f.type, f.values, {} });
    }
    const uint32_t at = directory(first);
    QByteArray header;
    put(header, at, 4);
    out.replace(4, 4, header);
    return out;
}

} // namespace TestSupport
