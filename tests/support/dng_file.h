#pragma once
// Small DNGs for decoder tests, their raw data after the directory and its
// values, with the tags LibRaw needs. CfaDngFile: width x height 16-bit
// samples under a 2 x 2 RGGB filter, little-endian, uncompressed in strips
// of rowsPerStrip rows. DngFile: raw data of any coding, given strip by strip
// or tile by tile (in the file in their order or last first), little- or
// big-endian. fields replace the entries of their
// tags or are added in tag order; one without values removes its tag.
// LosslessJpeg: the lossless JPEG stream (predictor 1) of rows of samples;
// CfaLosslessJpegUnit: a strip or tile of a mosaic coded so.

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace TestSupport {

struct SDngField
{
    uint16_t tag, type;
    uint32_t count;
    QByteArray values; // little-endian (turned for a big-endian file)
};

// The raw image of a DNG and its coded units: strips of unitHeight rows
// (the last one cut to the image), or tiles of unitWidth x unitHeight, row
// by row; each unit's bytes as the compression codes them.
struct SDngRaw
{
    int width = 0, height = 0;
    uint16_t compression = 1;
    uint16_t photometric = 32803; // colour filter array, or 34892 (linear raw: no filter fields)
    int samples = 1, bits = 16;
    unsigned whiteLevel = 4095;
    bool tiled = false;
    int unitWidth = 0, unitHeight = 0;
    std::vector<QByteArray> units;
    int gap = 0; // bytes (0xab) of no unit after each but the last
    uint16_t offsetsType = 4; // of the units' offsets: LONG, or SHORT (3)
    bool bigEndian = false; // the directory's numbers (the units as given)
    bool descending = false; // the units in the file last first
};

// The fields of a raw image of the size and layout, its units still to be
// added; lossy JPEG (34892) is linear raw of three 8-bit samples a pixel.
inline SDngRaw DngRawLayout(int width, int height, uint16_t compression, bool tiled, int unitWidth, int unitHeight)
{
    SDngRaw raw;
    raw.width = width;
    raw.height = height;
    raw.compression = compression;
    if (compression == 34892) {
        raw.photometric = 34892;
        raw.samples = 3;
        raw.bits = 8;
        raw.whiteLevel = 255;
    }
    raw.tiled = tiled;
    raw.unitWidth = unitWidth;
    raw.unitHeight = unitHeight;
    return raw;
}

namespace DngDetail {

inline QByteArray U16(std::initializer_list<unsigned> v)
{
    QByteArray b;
    for (unsigned x : v)
        b.append(char(x & 0xff)).append(char(x >> 8));
    return b;
}

inline QByteArray U32(std::initializer_list<unsigned> v)
{
    QByteArray b;
    for (unsigned x : v)
        b.append(char(x & 0xff)).append(char((x >> 8) & 0xff)).append(char((x >> 16) & 0xff)).append(char(x >> 24));
    return b;
}

} // namespace DngDetail

inline QByteArray DngFile(const SDngRaw& raw, const QByteArray& make = "Test", const QByteArray& model = "Cam",
                          const std::vector<SDngField>& fields = {})
{
    using DngDetail::U16;
    using DngDetail::U32;
    auto text = [](const QByteArray& s) { return s + '\0'; };
    using SEntry = SDngField;
    const QByteArray unique = make + ' ' + model;
    const uint32_t units = uint32_t(raw.units.size());
    QByteArray bits;
    for (int s = 0; s < raw.samples; ++s)
        bits += U16({ unsigned(raw.bits) });
    const bool cfa = raw.photometric == 32803;
    std::vector<SEntry> entries = {
        { 254, 4, 1, U32({ 0 }) },
        { 256, 4, 1, U32({ unsigned(raw.width) }) },
        { 257, 4, 1, U32({ unsigned(raw.height) }) },
        { 258, 3, uint32_t(raw.samples), bits },
        { 259, 3, 1, U16({ raw.compression }) },
        { 262, 3, 1, U16({ raw.photometric }) },
        { 271, 2, uint32_t(make.size() + 1), text(make) },
        { 272, 2, uint32_t(model.size() + 1), text(model) },
        { 274, 3, 1, U16({ 1 }) },
        { 277, 3, 1, U16({ unsigned(raw.samples) }) },
        { 284, 3, 1, U16({ 1 }) },
        { 50706, 1, 4, QByteArray("\1\4\0\0", 4) },
        { 50707, 1, 4, QByteArray("\1\1\0\0", 4) },
        { 50708, 2, uint32_t(unique.size() + 1), text(unique) },
        { 50717, 4, 1, U32({ raw.whiteLevel }) },
    };
    // the units' offsets and byte counts, below
    const QByteArray unitFields(4 * int(units), '\0');
    const QByteArray offsetFields(raw.offsetsType == 3 ? 2 * int(units) : 4 * int(units), '\0');
    if (raw.tiled)
        entries.insert(entries.end() - 4, { { 322, 4, 1, U32({ unsigned(raw.unitWidth) }) },
                                            { 323, 4, 1, U32({ unsigned(raw.unitHeight) }) },
                                            { 324, raw.offsetsType, units, offsetFields },
                                            { 325, 4, units, unitFields } });
    else
        entries.insert(entries.end() - 4, { { 273, raw.offsetsType, units, offsetFields },
                                            { 278, 4, 1, U32({ unsigned(raw.unitHeight) }) },
                                            { 279, 4, units, unitFields } });
    if (cfa)
        entries.insert(entries.end() - 4,
                       { { 33421, 3, 2, U16({ 2, 2 }) }, { 33422, 1, 4, QByteArray("\0\1\1\2", 4) } });
    std::stable_sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) { return a.tag < b.tag; });
    for (const SDngField& f : fields) {
        const auto at = std::lower_bound(entries.begin(), entries.end(), f.tag,
                                         [](const SEntry& e, uint16_t tag) { return e.tag < tag; });
        const bool present = at != entries.end() && at->tag == f.tag;
        if (f.values.isEmpty() && present)
            entries.erase(at);
        else if (present)
            *at = f;
        else if (!f.values.isEmpty())
            entries.insert(at, f);
    }
    // header, directory, the values that do not fit in an entry (each at an
    // even offset), the units (each at an even offset, the gap between them)
    const uint32_t directoryEnd = 8 + 2 + 12 * uint32_t(entries.size()) + 4;
    uint32_t valuesSize = 0;
    for (const SEntry& e : entries)
        if (e.values.size() > 4)
            valuesSize += uint32_t(e.values.size() + (e.values.size() & 1));
    const uint32_t data = directoryEnd + valuesSize;
    const uint16_t offsetsTag = raw.tiled ? 324 : 273, countsTag = raw.tiled ? 325 : 279;
    for (SEntry& e : entries) {
        if (e.tag != offsetsTag && e.tag != countsTag)
            continue;
        e.values.clear();
        std::vector<uint32_t> at(raw.units.size());
        uint32_t next = data;
        for (size_t k = 0; k < raw.units.size(); ++k) {
            const size_t u = raw.descending ? raw.units.size() - 1 - k : k;
            at[u] = next;
            next += uint32_t(raw.units[u].size() + (raw.units[u].size() & 1) + raw.gap);
        }
        for (size_t u = 0; u < raw.units.size(); ++u) {
            const uint32_t value = e.tag == offsetsTag ? at[u] : uint32_t(raw.units[u].size());
            e.values += e.type == 3 ? U16({ value }) : U32({ value });
        }
    }
    // (big-endian: each number turned, the values by their type's size)
    auto order = [&](QByteArray bytes, int size) {
        if (raw.bigEndian)
            for (qsizetype at = 0; at + size <= bytes.size(); at += size)
                std::reverse(bytes.begin() + at, bytes.begin() + at + size);
        return bytes;
    };
    QByteArray file = raw.bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    file += order(U32({ 8 }), 4) + order(U16({ unsigned(entries.size()) }), 2);
    QByteArray values;
    for (const SEntry& e : entries) {
        const int size = e.type == 3 || e.type == 8 ? 2 : e.type == 4 || e.type == 9 || e.type == 13 ? 4 : 1;
        file += order(U16({ e.tag }), 2) + order(U16({ e.type }), 2) + order(U32({ e.count }), 4);
        if (e.values.size() <= 4) {
            file += order(e.values, size) + QByteArray(4 - e.values.size(), '\0');
        } else {
            file += order(U32({ directoryEnd + uint32_t(values.size()) }), 4);
            values += order(e.values, size) + QByteArray(e.values.size() & 1, '\0');
        }
    }
    file += order(U32({ 0 }), 4) + values;
    for (size_t k = 0; k < raw.units.size(); ++k) {
        const size_t u = raw.descending ? raw.units.size() - 1 - k : k;
        file += raw.units[u] + QByteArray(raw.units[u].size() & 1, '\0') +
                QByteArray(k + 1 < raw.units.size() ? raw.gap : 0, '\xab');
    }
    return file;
}

inline QByteArray CfaDngFile(int width, int height, int rowsPerStrip,
                             const std::function<uint16_t(int x, int y)>& sample, const QByteArray& make = "Test",
                             const QByteArray& model = "Cam", const std::vector<SDngField>& fields = {})
{
    SDngRaw raw;
    raw.width = width;
    raw.height = height;
    raw.unitHeight = rowsPerStrip;
    for (int y0 = 0; y0 < height; y0 += rowsPerStrip) {
        QByteArray strip;
        for (int y = y0; y < std::min(height, y0 + rowsPerStrip); ++y)
            for (int x = 0; x < width; ++x)
                strip += DngDetail::U16({ sample(x, y) });
        raw.units.push_back(strip);
    }
    return DngFile(raw, make, model, fields);
}

// The lossless JPEG stream (SOF3, one scan, predictor 1, one Huffman table
// of 5-bit codes for the 17 difference categories) of rows of samples,
// components samples a JPEG pixel (DNG writers give a row of a colour
// filter array to two components, each JPEG pixel two neighbours).
inline QByteArray LosslessJpeg(const std::vector<std::vector<uint16_t>>& rows, int components, int precision = 16)
{
    const int height = int(rows.size()), width = height ? int(rows[0].size()) / components : 0;
    QByteArray out("\xff\xd8", 2);
    auto segment = [&](uint8_t marker, const QByteArray& body) {
        out += char(0xff);
        out += char(marker);
        out += char((body.size() + 2) >> 8);
        out += char((body.size() + 2) & 0xff);
        out += body;
    };
    QByteArray table(1, '\0'); // class 0, table 0
    for (int length = 1; length <= 16; ++length)
        table += char(length == 5 ? 17 : 0);
    for (int category = 0; category <= 16; ++category)
        table += char(category);
    segment(0xc4, table);
    QByteArray frame;
    frame += char(precision);
    frame += char(height >> 8);
    frame += char(height & 0xff);
    frame += char(width >> 8);
    frame += char(width & 0xff);
    frame += char(components);
    for (int c = 0; c < components; ++c)
        frame += QByteArray(1, char(c + 1)) + char(0x11) + char(0);
    segment(0xc3, frame);
    QByteArray scan(1, char(components));
    for (int c = 0; c < components; ++c)
        scan += QByteArray(1, char(c + 1)) + char(0);
    scan += QByteArray("\x01\x00\x00", 3); // predictor 1, no point transform
    segment(0xda, scan);
    uint32_t buffer = 0;
    int used = 0;
    auto put = [&](uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            buffer = buffer << 1 | ((value >> i) & 1);
            if (++used == 8) {
                out += char(buffer);
                if ((buffer & 0xff) == 0xff)
                    out += char(0);
                buffer = 0;
                used = 0;
            }
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                const int value = rows[size_t(y)][size_t(x * components + c)];
                const int predicted = x > 0   ? rows[size_t(y)][size_t((x - 1) * components + c)]
                                      : y > 0 ? rows[size_t(y - 1)][size_t(c)]
                                              : 1 << (precision - 1);
                int difference = int(int16_t(uint16_t(value - predicted)));
                int category = 0;
                while ((std::abs(difference) >> category) != 0)
                    ++category;
                put(uint32_t(category), 5);
                if (category > 0 && category < 16)
                    put(uint32_t(difference >= 0 ? difference : difference - 1), category);
            }
    if (used)
        put(0x7f, 8 - used);
    out += QByteArray("\xff\xd9", 2);
    return out;
}

// Columns x0 .. x0 + columns - 1 of the mosaic's rows y0 .. y0 + rows - 1
// as DNG writers code a strip or tile in lossless JPEG: two components, each
// JPEG pixel two neighbours of a row.
inline QByteArray CfaLosslessJpegUnit(int x0, int y0, int columns, int rows,
                                      const std::function<uint16_t(int x, int y)>& sample)
{
    std::vector<std::vector<uint16_t>> samples(static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            samples[size_t(y)].push_back(sample(x0 + x, y0 + y));
    return LosslessJpeg(samples, 2);
}

} // namespace TestSupport
