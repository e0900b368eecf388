#pragma once
// Small TIFF-based RAW files of any maker's kind for layout tests: 12-bit
// packed raw data of a 2 x 2 RGGB mosaic (uncompressed, in strips back to
// back, or in a DNG in tiles), in a SubIFD under an RGB preview of 20 x 14
// or alone in the first directory; little- or big-endian; each strip and
// tile table a SHORT or LONG table; a DNG's own fields where it is one.
// fields replace the entries of their tags or are added (one without
// values removes its tag); their values are given as numbers and written
// by their type (a RATIONAL's numerator and denominator one after the
// other), in the file's byte order.

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace TestSupport {

struct SRawField
{
    uint16_t tag, type;
    std::vector<double> values;
};

struct SRawTiff
{
    QByteArray make = "Tarvo", model = "Model K15";
    bool dng = false, bigEndian = false;
    bool preview = true; // a preview in the first directory, the raw data in its SubIFD
    int width = 64, height = 48;
    int samples = 1; // 12-bit samples a pixel (linear raw: 3)
    int strips = 1;
    bool tiled = false;
    int tileWidth = 32, tileHeight = 16;
    uint16_t offsetsType = 4, countsType = 4, previewTablesType = 4;
    uint16_t besideShort = 0; // the two bytes after a table of one SHORT inside its entry
    std::vector<SRawField> rawFields, previewFields;
    int padTo = 0; // zeros to this size
};

struct SRawTiffFile
{
    QByteArray bytes;
    qsizetype rawDirectory = 0, previewDirectory = -1;
};

// The TIFF-based RAW kinds: a file name's ending and a maker's camera
// LibRaw knows (its colours differ by camera: one it took for another
// would load another picture).
struct SRawKind
{
    const char* suffix;
    QByteArray make, model;
    bool dng;
};
inline const SRawKind c_RawKinds[] = {
    { "dng", "Tarvo", "Model K15", true },
    { "pef", "PENTAX Corporation", "PENTAX K-x", false },
    { "nef", "NIKON CORPORATION", "NIKON D3", false },
    { "cr2", "Canon", "Canon EOS 350D DIGITAL", false },
    { "arw", "SONY", "DSLR-A700", false },
    { "orf", "OLYMPUS IMAGING CORP.", "E-3", false },
};

// A file of the kind in the byte order, the rest as SRawTiff has it.
inline SRawTiff RawKindTiff(const SRawKind& kind, bool bigEndian)
{
    SRawTiff tiff;
    tiff.make = kind.make;
    tiff.model = kind.model;
    tiff.dng = kind.dng;
    tiff.bigEndian = bigEndian;
    return tiff;
}

namespace RawTiffDetail {

inline int TypeBytes(uint16_t type)
{
    switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: case 16: case 17: case 18: return 8;
    default: return 1;
    }
}

// The values of a field in the file's byte order.
inline QByteArray Encode(const SRawField& f, bool big)
{
    QByteArray out;
    auto put = [&](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char(v >> (8 * (big ? bytes - 1 - i : i)));
    };
    const bool rational = f.type == 5 || f.type == 10;
    for (const double v : f.values) {
        if (f.type == 11) {
            const float x = float(v);
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            put(bits, 4);
        } else if (f.type == 12) {
            uint64_t bits;
            std::memcpy(&bits, &v, 8);
            put(bits, 8);
        } else {
            put(uint64_t(int64_t(v)), rational ? 4 : TypeBytes(f.type));
        }
    }
    return out;
}

inline uint32_t Count(const SRawField& f)
{
    return uint32_t(f.type == 5 || f.type == 10 ? f.values.size() / 2 : f.values.size());
}

} // namespace RawTiffDetail

// The 12-bit sample of the mosaic at x, y.
inline unsigned RawTiffSample(int x, int y)
{
    return unsigned(x * 53 + y * 31 + (x * y * 7919) % 200) % 4096;
}

inline SRawTiffFile RawTiffFile(const SRawTiff& spec)
{
    using RawTiffDetail::Count;
    using RawTiffDetail::Encode;
    const bool big = spec.bigEndian;
    auto number = [&](uint64_t v, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b += char(v >> (8 * (big ? bytes - 1 - i : i)));
        return b;
    };
    // rows of 12-bit samples, two in three bytes
    auto packed = [](int x0, int y0, int columns, int rows) {
        QByteArray b;
        for (int y = y0; y < y0 + rows; ++y)
            for (int x = x0; x < x0 + columns; x += 2) {
                const unsigned a = RawTiffSample(x, y), c = RawTiffSample(x + 1, y);
                b += char(a >> 4);
                b += char((a & 15) << 4 | c >> 8);
                b += char(c & 255);
            }
        return b;
    };
    QByteArray file = big ? QByteArray("MM\0*\0\0\0\0", 8) : QByteArray("II*\0\0\0\0\0", 8);
    std::vector<double> offsets, counts;
    if (spec.tiled) {
        for (int y = 0; y < spec.height; y += spec.tileHeight)
            for (int x = 0; x < spec.width; x += spec.tileWidth) {
                const QByteArray tile = packed(x * spec.samples, y, spec.tileWidth * spec.samples, spec.tileHeight);
                offsets.push_back(double(file.size()));
                counts.push_back(double(tile.size()));
                file += tile;
            }
    } else {
        const int rows = (spec.height + spec.strips - 1) / spec.strips;
        for (int y = 0; y < spec.height; y += rows) {
            const QByteArray strip = packed(0, y, spec.width * spec.samples, std::min(rows, spec.height - y));
            offsets.push_back(double(file.size()));
            counts.push_back(double(strip.size()));
            file += strip;
        }
    }
    const double previewAt = double(file.size());
    QByteArray preview;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x)
            for (int c = 0; c < 3; ++c)
                preview += char((x * 7 + y * 3 + c * 50) % 256);
    if (spec.preview)
        file += preview;
    const uint16_t offsetsTag = spec.tiled ? 324 : 273, countsTag = spec.tiled ? 325 : 279;
    std::vector<SRawField> raw = {
        { 254, 4, { 0 } },     { 256, 3, { double(spec.width) } }, { 257, 3, { double(spec.height) } },
        { 258, 3, { 12 } },    { 259, 3, { 1 } },                  { 262, 3, { 32803 } },
        { 277, 3, { 1 } },     { 284, 3, { 1 } },                  { 33421, 3, { 2, 2 } },
        { 33422, 1, { 0, 1, 1, 2 } },                              { 50717, 4, { 4095 } },
        { offsetsTag, spec.offsetsType, offsets },                 { countsTag, spec.countsType, counts },
    };
    if (spec.tiled)
        raw.insert(raw.end(), { { 322, 3, { double(spec.tileWidth) } }, { 323, 3, { double(spec.tileHeight) } } });
    else
        raw.push_back({ 278, 3, { double((spec.height + spec.strips - 1) / spec.strips) } });
    auto text = [](uint16_t tag, const QByteArray& s) {
        SRawField f{ tag, 2, {} };
        for (const char c : s)
            f.values.push_back(double(uint8_t(c)));
        f.values.push_back(0);
        return f;
    };
    std::vector<SRawField> first = { { 254, 4, { 1 } },
                                     { 256, 3, { 20 } },
                                     { 257, 3, { 14 } },
                                     { 258, 3, { 8, 8, 8 } },
                                     { 259, 3, { 1 } },
                                     { 262, 3, { 2 } },
                                     { 273, spec.previewTablesType, { previewAt } },
                                     { 277, 3, { 3 } },
                                     { 278, 3, { 14 } },
                                     { 279, spec.previewTablesType, { double(preview.size()) } },
                                     { 284, 3, { 1 } } };
    std::vector<SRawField>& named = spec.preview ? first : raw;
    named.push_back(text(271, spec.make));
    named.push_back(text(272, spec.model));
    if (spec.dng) {
        named.push_back({ 50706, 1, { 1, 4, 0, 0 } });
        named.push_back({ 50707, 1, { 1, 1, 0, 0 } });
        named.push_back(text(50708, spec.make + ' ' + spec.model));
    }
    auto apply = [](std::vector<SRawField>* to, const std::vector<SRawField>& fields) {
        for (const SRawField& f : fields) {
            to->erase(std::remove_if(to->begin(), to->end(), [&](const SRawField& x) { return x.tag == f.tag; }),
                      to->end());
            if (!f.values.empty())
                to->push_back(f);
        }
        std::stable_sort(to->begin(), to->end(), [](const SRawField& a, const SRawField& b) { return a.tag < b.tag; });
    };
    apply(&raw, spec.rawFields);
    apply(&first, spec.previewFields);
    // a directory at the file's end (an even offset), its values after it
    auto directory = [&](std::vector<SRawField> fields, uint32_t subIfd) {
        if (file.size() % 2)
            file += '\0';
        const qsizetype at = file.size();
        if (subIfd)
            fields.push_back({ 330, 4, { double(subIfd) } });
        std::stable_sort(fields.begin(), fields.end(), [](const SRawField& a, const SRawField& b) { return a.tag < b.tag; });
        QByteArray entries = number(fields.size(), 2), values;
        const uint32_t valuesAt = uint32_t(at + 2 + 12 * fields.size() + 4);
        for (const SRawField& f : fields) {
            const QByteArray v = Encode(f, big);
            entries += number(f.tag, 2) + number(f.type, 2) + number(Count(f), 4);
            if (v.size() <= 4) {
                QByteArray inside = v + QByteArray(4 - v.size(), '\0');
                if (v.size() == 2 && f.type == 3 && (f.tag == offsetsTag || f.tag == countsTag))
                    inside = v + number(spec.besideShort, 2);
                entries += inside;
            } else {
                entries += number(valuesAt + uint32_t(values.size()), 4);
                values += v + QByteArray(v.size() & 1, '\0');
            }
        }
        file += entries + number(0, 4) + values;
        return at;
    };
    SRawTiffFile out;
    out.rawDirectory = directory(raw, 0);
    if (spec.preview)
        out.previewDirectory = directory(first, uint32_t(out.rawDirectory));
    const QByteArray firstAt = number(uint64_t(spec.preview ? out.previewDirectory : out.rawDirectory), 4);
    std::memcpy(file.data() + 4, firstAt.constData(), 4);
    if (file.size() < spec.padTo)
        file += QByteArray(spec.padTo - file.size(), '\0');
    out.bytes = file;
    return out;
}

} // namespace TestSupport
