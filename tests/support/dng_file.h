#pragma once
// A small CFA DNG for decoder tests: width x height 16-bit samples under a
// 2 x 2 RGGB filter, little-endian, uncompressed in strips of rowsPerStrip
// rows after the directory and its values, with the tags LibRaw needs.
// fields replace the entries of their tags or are added in tag order; one
// without values removes its tag.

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
    QByteArray values; // little-endian
};

inline QByteArray CfaDngFile(int width, int height, int rowsPerStrip,
                             const std::function<uint16_t(int x, int y)>& sample, const QByteArray& make = "Test",
                             const QByteArray& model = "Cam", const std::vector<SDngField>& fields = {})
{
    const int strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    auto u16 = [](std::initializer_list<unsigned> v) {
        QByteArray b;
        for (unsigned x : v)
            b.append(char(x & 0xff)).append(char(x >> 8));
        return b;
    };
    auto u32 = [](std::initializer_list<unsigned> v) {
        QByteArray b;
        for (unsigned x : v)
            b.append(char(x & 0xff)).append(char((x >> 8) & 0xff)).append(char((x >> 16) & 0xff)).append(char(x >> 24));
        return b;
    };
    auto text = [](const QByteArray& s) { return s + '\0'; };
    using SEntry = SDngField;
    const QByteArray unique = make + ' ' + model;
    const uint32_t stripBytes = uint32_t(width) * uint32_t(rowsPerStrip) * 2;
    std::vector<SEntry> entries = {
        { 254, 4, 1, u32({ 0 }) },
        { 256, 4, 1, u32({ unsigned(width) }) },
        { 257, 4, 1, u32({ unsigned(height) }) },
        { 258, 3, 1, u16({ 16 }) },
        { 259, 3, 1, u16({ 1 }) },
        { 262, 3, 1, u16({ 32803 }) },
        { 271, 2, uint32_t(make.size() + 1), text(make) },
        { 272, 2, uint32_t(model.size() + 1), text(model) },
        { 273, 4, uint32_t(strips), QByteArray(4 * strips, '\0') }, // the strips' offsets, below
        { 274, 3, 1, u16({ 1 }) },
        { 277, 3, 1, u16({ 1 }) },
        { 278, 4, 1, u32({ unsigned(rowsPerStrip) }) },
        { 279, 4, uint32_t(strips), QByteArray(4 * strips, '\0') },
        { 284, 3, 1, u16({ 1 }) },
        { 33421, 3, 2, u16({ 2, 2 }) },
        { 33422, 1, 4, QByteArray("\0\1\1\2", 4) },
        { 50706, 1, 4, QByteArray("\1\4\0\0", 4) },
        { 50707, 1, 4, QByteArray("\1\1\0\0", 4) },
        { 50708, 2, uint32_t(unique.size() + 1), text(unique) },
        { 50717, 4, 1, u32({ 4095 }) },
    };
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
    // even offset), the strips (the last one cut to the image)
    const uint32_t directoryEnd = 8 + 2 + 12 * uint32_t(entries.size()) + 4;
    uint32_t valuesSize = 0;
    for (const SEntry& e : entries)
        if (e.values.size() > 4)
            valuesSize += uint32_t(e.values.size() + (e.values.size() & 1));
    const uint32_t data = directoryEnd + valuesSize;
    for (SEntry& e : entries) {
        if (e.tag != 273 && e.tag != 279)
            continue;
        e.values.clear();
        for (int k = 0; k < strips; ++k) {
            const uint32_t rows = uint32_t(std::min(rowsPerStrip, height - k * rowsPerStrip));
            e.values += e.tag == 273 ? u32({ data + uint32_t(k) * stripBytes }) : u32({ uint32_t(width) * rows * 2 });
        }
    }
    QByteArray file("II*\0", 4);
    file += u32({ 8 }) + u16({ unsigned(entries.size()) });
    QByteArray values;
    for (const SEntry& e : entries) {
        file += u16({ e.tag, e.type }) + u32({ e.count });
        if (e.values.size() <= 4) {
            file += e.values + QByteArray(4 - e.values.size(), '\0');
        } else {
            file += u32({ directoryEnd + uint32_t(values.size()) });
            values += e.values + QByteArray(e.values.size() & 1, '\0');
        }
    }
    file += u32({ 0 }) + values;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            file += u16({ sample(x, y) });
    return file;
}

} // namespace TestSupport
