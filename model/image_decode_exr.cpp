#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <FreeImage.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/ImfPreviewImage.h>
#include <OpenEXR/ImfTileDescription.h>
#include <QCoreApplication>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

// OpenEXR from memory, giving what FreeImage's EXR loader gives: the data
// window as 32-bit float (FIT_FLOAT for one or two channels, FIT_RGBF for
// RGB, FIT_RGBAF with alpha), the top row of the window at the top; a lone
// channel is the image whatever its name. Before OpenEXR sees the file, its
// header is walked here (every attribute within the file), every entry of
// the chunk offset table must point at a chunk inside the file, and every
// chunk must hold all its pixels: OpenEXR would otherwise rebuild a broken
// table and make up the lines it cannot find or that a short chunk lacks.

namespace {

uint32_t ExrDecodeLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t ExrDecodeLE64(const unsigned char* p)
{
    return uint64_t(ExrDecodeLE32(p + 4)) << 32 | ExrDecodeLE32(p);
}

// The file in memory as OpenEXR's input stream; a read past the end throws.
class CExrMemoryStream : public Imf::IStream
{
public:
    explicit CExrMemoryStream(const ImageDecode::SSource& file)
        : Imf::IStream("memory"), m_pData(reinterpret_cast<const char*>(file.data)), m_iSize(uint64_t(file.size))
    {}

    bool isMemoryMapped() const override { return true; }
    char* readMemoryMapped(int n) override
    {
        Take(n);
        return const_cast<char*>(m_pData + m_iPos - uint64_t(n));
    }
    bool read(char c[], int n) override
    {
        Take(n);
        std::memcpy(c, m_pData + m_iPos - uint64_t(n), size_t(n));
        return m_iPos < m_iSize;
    }
    uint64_t tellg() override { return m_iPos; }
    void seekg(uint64_t pos) override { m_iPos = std::min(pos, m_iSize); }
    void clear() override {}

private:
    void Take(int n)
    {
        if (n < 0 || uint64_t(n) > m_iSize - m_iPos)
            throw std::runtime_error("read past the end of the file");
        m_iPos += uint64_t(n);
    }

    const char* m_pData;
    uint64_t m_iSize;
    uint64_t m_iPos = 0;
};

struct SExrLayout
{
    qint64 headerEnd = 0;   // where the chunk offset table starts
    qint64 channelBits = 0; // bits of one pixel over all channels
};

// Walks the header's attributes: every name and value inside the file, the
// values OpenEXR sizes by their own contents (preview, stringvector)
// consistent with their size.
bool ExrDecodeWalkHeader(const ImageDecode::SSource& file, bool longNames, SExrLayout* layout)
{
    const unsigned char* data = file.data;
    const qint64 size = file.size;
    const qint64 maxName = longNames ? 255 : 31;
    qint64 pos = 8;
    auto readName = [&](std::string* out) {
        out->clear();
        for (;;) {
            if (pos >= size)
                return false;
            const char c = char(data[pos++]);
            if (!c)
                return true;
            if (qint64(out->size()) >= maxName)
                return false;
            out->push_back(c);
        }
    };
    std::string name, type;
    for (int attributes = 0;; ++attributes) {
        if (attributes > 10000 || !readName(&name))
            return false;
        if (name.empty())
            break;
        if (!readName(&type) || size - pos < 4)
            return false;
        const qint64 length = qint32(ExrDecodeLE32(data + pos));
        pos += 4;
        if (length < 0 || length > size - pos)
            return false;
        const unsigned char* value = data + pos;
        // OpenEXR reads these types at their own size whatever the size
        // declared: another size would shift every later attribute.
        static const struct
        {
            const char* type;
            qint64 size;
        } c_ExrFixedSizes[] = { { "box2i", 16 },         { "box2f", 16 },         { "v2i", 8 },        { "v2f", 8 },
                                { "v2d", 16 },           { "v3i", 12 },           { "v3f", 12 },       { "v3d", 24 },
                                { "m33f", 36 },          { "m33d", 72 },          { "m44f", 64 },      { "m44d", 128 },
                                { "int", 4 },            { "float", 4 },          { "double", 8 },     { "rational", 8 },
                                { "compression", 1 },    { "lineOrder", 1 },      { "envmap", 1 },     { "tiledesc", 9 },
                                { "timecode", 8 },       { "keycode", 28 },       { "chromaticities", 32 },
                                { "deepImageState", 1 } };
        for (const auto& fixed : c_ExrFixedSizes)
            if (type == fixed.type && length != fixed.size)
                return false;
        if (type == "preview") {
            if (length < 8)
                return false;
            const qint64 w = ExrDecodeLE32(value), h = ExrDecodeLE32(value + 4);
            if (w > length || h > length || w * h * 4 != length - 8)
                return false;
        } else if (type == "stringvector") {
            for (qint64 at = 0; at < length;) {
                if (length - at < 4)
                    return false;
                const qint64 item = qint32(ExrDecodeLE32(value + at));
                at += 4;
                if (item < 0 || item > length - at)
                    return false;
                at += item;
            }
        } else if (type == "chlist") {
            // OpenEXR reads channels up to an empty name, whatever the size
            // declared: the empty name must be the attribute's last byte.
            qint64 at = 0;
            for (; at < length && value[at];) {
                const auto* end = static_cast<const unsigned char*>(std::memchr(value + at, 0, size_t(length - at)));
                if (!end)
                    return false;
                at = end - value + 1;
                if (length - at < 16)
                    return false;
                const uint32_t pixelType = ExrDecodeLE32(value + at);
                if (name == "channels")
                    layout->channelBits += pixelType == 1 ? 16 : 32;
                at += 16;
            }
            if (at != length - 1)
                return false;
        }
        pos += length;
    }
    layout->headerEnd = pos;
    return true;
}

int ExrDecodeLevels(qint64 size, Imf::LevelRoundingMode rounding)
{
    int levels = 1;
    while (size > 1) {
        size = rounding == Imf::ROUND_UP ? (size + 1) / 2 : size / 2;
        ++levels;
    }
    return levels;
}

qint64 ExrDecodeLevelSize(qint64 size, int level, Imf::LevelRoundingMode rounding)
{
    for (int l = 0; l < level; ++l)
        size = rounding == Imf::ROUND_UP ? (size + 1) / 2 : size / 2;
    return std::max<qint64>(size, 1);
}

// Scan lines in one chunk of a scan-line file.
qint64 ExrDecodeLinesPerChunk(Imf::Compression compression)
{
    switch (compression) {
    case Imf::ZIP_COMPRESSION:
    case Imf::PXR24_COMPRESSION:
        return 16;
    case Imf::PIZ_COMPRESSION:
    case Imf::B44_COMPRESSION:
    case Imf::B44A_COMPRESSION:
    case Imf::DWAA_COMPRESSION:
        return 32;
    case Imf::DWAB_COMPRESSION:
        return 256;
    default:
        return 1;
    }
}

// Chunks the offset table lists for a single-part image.
qint64 ExrDecodeChunkCount(const Imf::Header& header, bool tiled)
{
    const Imath::Box2i& window = header.dataWindow();
    const qint64 width = qint64(window.max.x) - window.min.x + 1, height = qint64(window.max.y) - window.min.y + 1;
    if (!tiled) {
        const qint64 lines = ExrDecodeLinesPerChunk(header.compression());
        return (height + lines - 1) / lines;
    }
    const Imf::TileDescription& tiles = header.tileDescription();
    const qint64 tileX = tiles.xSize, tileY = tiles.ySize;
    if (tileX < 1 || tileY < 1)
        return -1;
    auto count = [&](qint64 w, qint64 h) { return ((w + tileX - 1) / tileX) * ((h + tileY - 1) / tileY); };
    qint64 chunks = 0;
    switch (tiles.mode) {
    case Imf::ONE_LEVEL:
        chunks = count(width, height);
        break;
    case Imf::MIPMAP_LEVELS: {
        const int levels = ExrDecodeLevels(std::max(width, height), tiles.roundingMode);
        for (int l = 0; l < levels; ++l)
            chunks += count(ExrDecodeLevelSize(width, l, tiles.roundingMode),
                            ExrDecodeLevelSize(height, l, tiles.roundingMode));
        break;
    }
    case Imf::RIPMAP_LEVELS: {
        const int nx = ExrDecodeLevels(width, tiles.roundingMode), ny = ExrDecodeLevels(height, tiles.roundingMode);
        for (int ly = 0; ly < ny; ++ly)
            for (int lx = 0; lx < nx; ++lx)
                chunks += count(ExrDecodeLevelSize(width, lx, tiles.roundingMode),
                                ExrDecodeLevelSize(height, ly, tiles.roundingMode));
        break;
    }
    default:
        return -1;
    }
    return chunks;
}

qint64 ExrDecodeFloorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Samples of a channel with the sampling in [from, to] (as OpenEXR counts).
qint64 ExrDecodeSamples(qint64 sampling, qint64 from, qint64 to)
{
    const qint64 a = ExrDecodeFloorDiv(from, sampling), b = ExrDecodeFloorDiv(to, sampling);
    return b - a + (a * sampling < from ? 0 : 1);
}

// Bytes of the pixels of a box of the channels, uncompressed; reduced gives
// the sizes PXR24 packs to (24-bit floats).
qint64 ExrDecodeBoxBytes(const Imf::ChannelList& channels, const Imath::Box2i& box, bool reduced)
{
    qint64 bytes = 0;
    for (auto i = channels.begin(); i != channels.end(); ++i) {
        const Imf::Channel& c = i.channel();
        const qint64 size = c.type == Imf::HALF ? 2 : (c.type == Imf::FLOAT && reduced) ? 3 : 4;
        bytes += ExrDecodeSamples(std::max(c.xSampling, 1), box.min.x, box.max.x) *
                 ExrDecodeSamples(std::max(c.ySampling, 1), box.min.y, box.max.y) * size;
    }
    return bytes;
}

// Whether the zlib stream inflates to exactly expected bytes.
bool ExrDecodeInflatesTo(const unsigned char* data, qint64 size, qint64 expected)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    unsigned char scratch[1 << 15];
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    qint64 total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= expected) {
        z.next_out = scratch;
        z.avail_out = sizeof scratch;
        status = inflate(&z, Z_NO_FLUSH);
        total += qint64(sizeof scratch - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && total == expected;
}

// Whether OpenEXR's run-length data expands to exactly expected bytes.
bool ExrDecodeRunsTo(const unsigned char* data, qint64 size, qint64 expected)
{
    qint64 total = 0;
    for (qint64 at = 0; at < size;) {
        const int count = int(static_cast<signed char>(data[at++]));
        if (count < 0) {
            total += -count;
            at += -count;
            if (at > size)
                return false;
        } else {
            if (at >= size)
                return false;
            total += count + 1;
            ++at;
        }
    }
    return total == expected;
}

// Whether OpenEXR's Huffman data (a table of code lengths, then nBits bits
// of canonical codes, a run code repeating the value before it up to 255
// times) codes exactly values 16-bit values within its length bytes; with
// out, the values are stored there. They must all come from its bits:
// OpenEXR's fast decoder reads zero bits past the end and makes up the
// values a short stream lacks (a window widened over the same data loads at
// the new size).
bool ExrDecodeHufComplete(const unsigned char* huf, qint64 length, qint64 values, std::vector<uint16_t>* out)
{
    if (length < 20)
        return false;
    const qint64 first = qint32(ExrDecodeLE32(huf)), last = qint32(ExrDecodeLE32(huf + 4));
    const qint64 bits = qint32(ExrDecodeLE32(huf + 12));
    constexpr qint64 c_Symbols = (1 << 16) + 1;
    if (first < 0 || last < first || last >= c_Symbols || bits < 0)
        return false;
    // Code lengths from first to last in 6 bits each; 59..62 stand for 2..5
    // unused symbols, 63 and 8 bits for 6..261.
    const unsigned char* const end = huf + length;
    const unsigned char* in = huf + 20;
    uint64_t buffer = 0;
    int held = 0;
    auto take = [&](int n, unsigned* value) {
        while (held < n) {
            if (in >= end)
                return false;
            buffer = buffer << 8 | *in++;
            held += 8;
        }
        held -= n;
        *value = unsigned(buffer >> held) & ((1u << n) - 1);
        return true;
    };
    std::vector<uint8_t> lengths(size_t(last - first + 1), 0);
    for (qint64 s = first; s <= last;) {
        unsigned l = 0, run = 0;
        if (!take(6, &l))
            return false;
        if (l < 59) {
            lengths[size_t(s++ - first)] = uint8_t(l);
            continue;
        }
        if (l == 63) {
            if (!take(8, &run))
                return false;
            run += 6;
        } else {
            run = l - 57;
        }
        if (s + run > last + 1)
            return false;
        s += run;
    }
    // Canonical codes: per length the first code, counted from the longest
    // (a shorter code, padded with zeros, is larger than every longer one);
    // within a length the codes rise with the symbol.
    qint64 count[59] = {}, start[59] = {};
    for (const uint8_t l : lengths)
        ++count[l];
    // A writer's table is a whole binary tree (its run code makes two
    // symbols at least): every level pairs up and one root is left. Any
    // other table is no prefix code, which decoders may read either way.
    qint64 next = 0;
    for (int l = 58; l > 0; --l) {
        start[l] = next;
        if ((next + count[l]) % 2)
            return false;
        next = (next + count[l]) / 2;
    }
    if (next != 1)
        return false;
    std::vector<int> symbols[59];
    for (size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i])
            symbols[lengths[i]].push_back(int(first + qint64(i)));
    // The codes within the bits the header gives: the short ones through a
    // table of their first c_Fast bits, the longer bit after bit.
    if ((bits + 7) / 8 > end - in)
        return false;
    const unsigned char* const codes = in;
    const qint64 codeBytes = (bits + 7) / 8;
    constexpr int c_Fast = 12;
    std::vector<uint8_t> fastLength(size_t(1) << c_Fast, 0);
    std::vector<int> fastSymbol(size_t(1) << c_Fast, 0);
    for (int l = 1; l <= c_Fast; ++l)
        for (qint64 k = 0; k < count[l]; ++k) {
            const uint64_t from = uint64_t(start[l] + k) << (c_Fast - l);
            for (uint64_t e = from; e < from + (uint64_t(1) << (c_Fast - l)); ++e) {
                fastLength[size_t(e)] = uint8_t(l);
                fastSymbol[size_t(e)] = symbols[l][size_t(k)];
            }
        }
    auto peek = [&](qint64 at) {
        uint32_t v = 0;
        for (qint64 b = at >> 3; b < (at >> 3) + 3; ++b)
            v = v << 8 | (b < codeBytes ? codes[b] : 0);
        return (v >> (24 - c_Fast - (at & 7))) & ((1u << c_Fast) - 1);
    };
    auto bit = [&](qint64 at) { return (codes[at >> 3] >> (7 - (at & 7))) & 1; };
    // the 57 bits from bit at on, in the top bits
    auto peekLong = [&](qint64 at) {
        uint64_t v = 0;
        for (qint64 b = at >> 3; b < (at >> 3) + 8; ++b)
            v = v << 8 | (b < codeBytes ? codes[b] : 0);
        return v << (at & 7);
    };
    const qint64 runSymbol = last;
    qint64 pos = 0, decoded = 0;
    if (out) {
        out->clear();
        out->reserve(size_t(values));
    }
    while (pos < bits) {
        int symbol = -1;
        const unsigned fast = peek(pos);
        if (fastLength[fast]) {
            if (fastLength[fast] > bits - pos)
                return false;
            symbol = fastSymbol[fast];
            pos += fastLength[fast];
        } else {
            const uint64_t ahead = peekLong(pos);
            for (int l = c_Fast + 1; symbol < 0; ++l) {
                if (l > 58 || l > bits - pos)
                    return false;
                const uint64_t code = l <= 57 ? ahead >> (64 - l) : (ahead >> 7) << 1 | uint64_t(bit(pos + 57));
                if (count[l] && code >= uint64_t(start[l]) && code - uint64_t(start[l]) < uint64_t(count[l])) {
                    symbol = symbols[l][size_t(code - uint64_t(start[l]))];
                    pos += l;
                }
            }
        }
        if (symbol == runSymbol) {
            if (bits - pos < 8 || decoded == 0)
                return false;
            qint64 run = 0;
            for (int i = 0; i < 8; ++i)
                run = run << 1 | bit(pos++);
            decoded += run;
            if (decoded > values)
                return false;
            if (out)
                out->insert(out->end(), size_t(run), out->back());
        } else {
            if (++decoded > values)
                return false;
            if (out)
                out->push_back(uint16_t(symbol));
        }
    }
    return decoded == values;
}

// Whether PIZ data codes exactly values 16-bit values in its Huffman part.
bool ExrDecodePizComplete(const unsigned char* data, qint64 size, qint64 values)
{
    qint64 at = 4;
    if (size < at)
        return false;
    const unsigned minNonZero = unsigned(data[0]) | unsigned(data[1]) << 8;
    const unsigned maxNonZero = unsigned(data[2]) | unsigned(data[3]) << 8;
    if (minNonZero <= maxNonZero)
        at += qint64(maxNonZero) - minNonZero + 1;
    if (size - at < 4)
        return false;
    const qint64 length = qint32(ExrDecodeLE32(data + at));
    at += 4;
    if (length < 20 || length > size - at)
        return false;
    return ExrDecodeHufComplete(data + at, length, values, nullptr);
}

// DWA chunks: which channels go through which coding follows rules (a
// channel name's last part and pixel type) that the chunk carries (or older
// chunks' fixed table); each coding's section has a size in the chunk's
// header. OpenEXR checks none of these sizes against what the channels the
// rules pick need, and hands out its buffers' stale contents for the rest: a
// rule that no longer matches its channel leaves that channel's samples
// unwritten.
enum class EDwaScheme : uint8_t { eUNKNOWN = 0, eDCT = 1, eRLE = 2 };

struct SDwaRule
{
    std::string suffix;
    EDwaScheme scheme = EDwaScheme::eUNKNOWN;
    int type = 0;
    bool caseInsensitive = false;
};

// The rules of chunks before version 2 (names in any case).
const std::vector<SDwaRule>& ExrDecodeDwaLegacyRules()
{
    static const std::vector<SDwaRule> s_Rules = [] {
        std::vector<SDwaRule> rules;
        for (const char* name : { "r", "red", "g", "grn", "green", "b", "blu", "blue", "y", "by", "ry" })
            for (int type : { int(Imf::HALF), int(Imf::FLOAT) })
                rules.push_back({ name, EDwaScheme::eDCT, type, true });
        for (int type : { int(Imf::UINT), int(Imf::HALF), int(Imf::FLOAT) })
            rules.push_back({ "a", EDwaScheme::eRLE, type, true });
        return rules;
    }();
    return s_Rules;
}

// The rules a version 2 chunk carries (at data, ruleBytes long), read as
// OpenEXR reads them; false where it refuses them.
bool ExrDecodeDwaRules(const unsigned char* data, qint64 ruleBytes, std::vector<SDwaRule>* rules)
{
    rules->clear();
    for (qint64 at = 0; at < ruleBytes;) {
        const qint64 left = ruleBytes - at;
        const auto* name = reinterpret_cast<const char*>(data + at);
        const qint64 length = qint64(::strnlen(name, size_t(std::min<qint64>(left, 256))));
        if (length > 255 || left < length + 3)
            return false;
        const auto value = static_cast<signed char>(data[at + length + 1]);
        const auto type = static_cast<signed char>(data[at + length + 2]);
        const int csc = (value >> 4) - 1, scheme = (value >> 2) & 3;
        if (csc < -1 || csc >= 3 || scheme > 2 || type < 0 || type > 2)
            return false;
        rules->push_back({ std::string(name, size_t(length)), EDwaScheme(scheme), type, (value & 1) != 0 });
        at += length + 3;
    }
    return true;
}

// Whether a DWA chunk's sections give every sample of the box: the section
// sizes equal what the channels in each coding need (bytes of the zlib and
// run-length sections, one DC value for each 8 x 8 block of a DCT channel),
// the zlib section inflates to exactly its size, and the AC values, which
// OpenEXR reads block after block until each block ends, are all there.
bool ExrDecodeDwaComplete(const Imf::ChannelList& channels, const Imath::Box2i& box, const unsigned char* data,
                          qint64 size)
{
    enum { eVERSION, eUNKNOWN_RAW, eUNKNOWN_PACKED, eAC_PACKED, eDC_PACKED, eRLE_PACKED, eRLE_UNPACKED, eRLE_RAW,
           eAC_COUNT, eDC_COUNT, eAC_CODING, eFIELDS };
    if (size < eFIELDS * 8)
        return false;
    uint64_t field[eFIELDS];
    for (int i = 0; i < eFIELDS; ++i)
        field[i] = ExrDecodeLE64(data + 8 * i);
    if (field[eVERSION] > 2)
        return false;
    for (int i : { eUNKNOWN_PACKED, eAC_PACKED, eDC_PACKED, eRLE_PACKED })
        if (field[i] > uint64_t(size))
            return false;
    qint64 at = eFIELDS * 8;
    std::vector<SDwaRule> chunkRules;
    const std::vector<SDwaRule>* rules = &ExrDecodeDwaLegacyRules();
    if (field[eVERSION] == 2) {
        if (size - at < 2)
            return false;
        const qint64 ruleBytes = qint64(data[at]) | qint64(data[at + 1]) << 8;
        if (ruleBytes < 2 || ruleBytes > size - at || !ExrDecodeDwaRules(data + at + 2, ruleBytes - 2, &chunkRules))
            return false;
        at += ruleBytes;
        rules = &chunkRules;
    }
    const qint64 packed = qint64(field[eUNKNOWN_PACKED] + field[eAC_PACKED] + field[eDC_PACKED] + field[eRLE_PACKED]);
    if (packed > size - at)
        return false;
    // Each channel's coding: the last rule that matches it (as OpenEXR picks).
    qint64 unknownBytes = 0, rleBytes = 0, blocks = 0;
    for (auto c = channels.begin(); c != channels.end(); ++c) {
        std::string suffix = c.name();
        if (const size_t dot = suffix.find_last_of('.'); dot != std::string::npos)
            suffix.erase(0, dot + 1);
        std::string lower = suffix;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        const int type = int(c.channel().type);
        EDwaScheme scheme = EDwaScheme::eUNKNOWN;
        for (const SDwaRule& rule : *rules)
            if (rule.type == type && (rule.caseInsensitive ? lower : suffix) == rule.suffix)
                scheme = rule.scheme;
        const qint64 w = ExrDecodeSamples(std::max(c.channel().xSampling, 1), box.min.x, box.max.x);
        const qint64 h = ExrDecodeSamples(std::max(c.channel().ySampling, 1), box.min.y, box.max.y);
        const qint64 bytes = w * h * (c.channel().type == Imf::HALF ? 2 : 4);
        switch (scheme) {
        case EDwaScheme::eUNKNOWN:
            unknownBytes += bytes;
            break;
        case EDwaScheme::eRLE:
            rleBytes += bytes;
            break;
        case EDwaScheme::eDCT:
            // the DCT decoder writes half floats: a 32-bit integer channel would keep half its bytes
            if (c.channel().type == Imf::UINT)
                return false;
            blocks += ((w + 7) / 8) * ((h + 7) / 8);
            break;
        }
    }
    if (field[eUNKNOWN_RAW] != uint64_t(unknownBytes) || field[eRLE_RAW] != uint64_t(rleBytes) ||
        field[eDC_COUNT] != uint64_t(blocks))
        return false;
    const unsigned char* unknown = data + at;
    if (unknownBytes > 0 && !ExrDecodeInflatesTo(unknown, qint64(field[eUNKNOWN_PACKED]), unknownBytes))
        return false;
    if (blocks == 0)
        return true;
    // The AC values: 0xff00 ends a block, 0xffnn skips nn coefficients, any
    // other value is the next coefficient; a block has 63.
    const qint64 acCount = qint64(field[eAC_COUNT]);
    const unsigned char* ac = unknown + field[eUNKNOWN_PACKED];
    const qint64 acBytes = qint64(field[eAC_PACKED]);
    if (acCount == 0 || acBytes == 0 || acCount > blocks * 63)
        return false;
    std::vector<uint16_t> values;
    if (field[eAC_CODING] == 0) {
        if (!ExrDecodeHufComplete(ac, acBytes, acCount, &values))
            return false;
    } else if (field[eAC_CODING] == 1) {
        values.resize(size_t(acCount));
        uLongf length = uLongf(acCount * 2);
        if (uncompress(reinterpret_cast<Bytef*>(values.data()), &length, ac, uLong(acBytes)) != Z_OK ||
            length != uLongf(acCount * 2))
            return false;
        for (uint16_t& v : values) // stored little-endian
            v = uint16_t(reinterpret_cast<const uint8_t*>(&v)[0] | reinterpret_cast<const uint8_t*>(&v)[1] << 8);
    } else {
        return false;
    }
    size_t next = 0;
    for (qint64 b = 0; b < blocks; ++b)
        for (int coefficient = 1; coefficient < 64;) {
            if (next >= values.size())
                return false;
            const uint16_t v = values[next++];
            if (v == 0xff00)
                coefficient = 64;
            else if (v >> 8 == 0xff)
                coefficient += v & 0xff;
            else
                ++coefficient;
        }
    return true;
}

// Whether a chunk's data gives all the bytes its pixels take. OpenEXR fills
// what a short zlib or run-length stream lacks from stale memory, and takes
// DWA's section sizes as they come; PIZ and B44 data are checked by OpenEXR
// itself, except that PIZ and B44 take a chunk without data for one without
// pixels and give stale memory for all of them, and PIZ's Huffman stream is
// read past its end.
bool ExrDecodeChunkComplete(Imf::Compression compression, const Imf::ChannelList& channels,
                            const Imath::Box2i& box, const unsigned char* data, qint64 size)
{
    const qint64 raw = ExrDecodeBoxBytes(channels, box, false);
    if (size >= raw)
        return true; // stored uncompressed
    if (size == 0)
        return false;
    switch (compression) {
    case Imf::NO_COMPRESSION:
        return false;
    case Imf::RLE_COMPRESSION:
        return ExrDecodeRunsTo(data, size, raw);
    case Imf::ZIPS_COMPRESSION:
    case Imf::ZIP_COMPRESSION:
        return ExrDecodeInflatesTo(data, size, raw);
    case Imf::PXR24_COMPRESSION:
        return ExrDecodeInflatesTo(data, size, ExrDecodeBoxBytes(channels, box, true));
    case Imf::PIZ_COMPRESSION:
        return ExrDecodePizComplete(data, size, raw / 2);
    case Imf::DWAA_COMPRESSION:
    case Imf::DWAB_COMPRESSION:
        return ExrDecodeDwaComplete(channels, box, data, size);
    default:
        return true;
    }
}

enum class EExrChunks { eWHOLE, eOUTSIDE, eINCOMPLETE };

// The chunks of a file's offset table: where each one's data lies and the
// pixels it holds.
struct SExrChunkTable
{
    const ImageDecode::SSource& file;
    const Imf::Header& header;
    bool tiled;
    qint64 tableStart;
    qint64 chunks = ExrDecodeChunkCount(header, tiled);
    qint64 dataStart = tableStart + chunks * 8;
    qint64 chunkHeader = tiled ? 20 : 8;
    Imath::Box2i window = header.dataWindow();
    qint64 width = qint64(window.max.x) - window.min.x + 1, height = qint64(window.max.y) - window.min.y + 1;
    qint64 linesPerChunk = ExrDecodeLinesPerChunk(header.compression());

    bool Whole() const { return chunks > 0 && chunks <= (file.size - tableStart) / 8; }

    // Entry i points at a whole chunk inside the file after the table; a
    // scan-line chunk holds the lines its place in the table says, a tile
    // lies in its level. (Whole() first.)
    bool Locate(qint64 i, const unsigned char** data, qint64* dataSize, Imath::Box2i* pixels) const
    {
        const uint64_t offset = ExrDecodeLE64(file.data + tableStart + 8 * i);
        if (offset < uint64_t(dataStart) || offset > uint64_t(file.size - chunkHeader))
            return false;
        const unsigned char* chunk = file.data + offset;
        const qint64 size = qint32(ExrDecodeLE32(chunk + chunkHeader - 4));
        if (size < 0 || size > file.size - qint64(offset) - chunkHeader)
            return false;
        *data = chunk + chunkHeader;
        *dataSize = size;
        Imath::Box2i& box = *pixels;
        if (!tiled) {
            const qint64 y = qint32(ExrDecodeLE32(chunk));
            if (y != window.min.y + i * linesPerChunk)
                return false;
            box = Imath::Box2i(Imath::V2i(window.min.x, int(y)),
                               Imath::V2i(window.max.x, int(std::min<qint64>(y + linesPerChunk - 1, window.max.y))));
        } else {
            const Imf::TileDescription& tiles = header.tileDescription();
            const qint64 dx = qint32(ExrDecodeLE32(chunk)), dy = qint32(ExrDecodeLE32(chunk + 4));
            const qint64 lx = qint32(ExrDecodeLE32(chunk + 8)), ly = qint32(ExrDecodeLE32(chunk + 12));
            const int levelsX = tiles.mode == Imf::ONE_LEVEL ? 1
                                : tiles.mode == Imf::MIPMAP_LEVELS
                                    ? ExrDecodeLevels(std::max(width, height), tiles.roundingMode)
                                    : ExrDecodeLevels(width, tiles.roundingMode);
            const int levelsY =
                tiles.mode == Imf::RIPMAP_LEVELS ? ExrDecodeLevels(height, tiles.roundingMode) : levelsX;
            if (lx < 0 || ly < 0 || lx >= levelsX || ly >= levelsY || (tiles.mode == Imf::MIPMAP_LEVELS && lx != ly))
                return false;
            const qint64 levelW = ExrDecodeLevelSize(width, int(lx), tiles.roundingMode);
            const qint64 levelH = ExrDecodeLevelSize(height, int(ly), tiles.roundingMode);
            const qint64 tileX = tiles.xSize, tileY = tiles.ySize;
            if (dx < 0 || dy < 0 || dx * tileX >= levelW || dy * tileY >= levelH)
                return false;
            box = Imath::Box2i(Imath::V2i(int(dx * tileX), int(dy * tileY)),
                               Imath::V2i(int(std::min((dx + 1) * tileX, levelW) - 1),
                                          int(std::min((dy + 1) * tileY, levelH) - 1)));
        }
        return true;
    }
};

// A decode's data checks for the bands: each band checks a run of chunks.
struct SExrChunkCheck
{
    const SExrChunkTable* table = nullptr;
    std::vector<uint8_t> ran, failed;
};

bool ExrDecodeChunksComplete(const SExrChunkTable& table, qint64 first, qint64 end)
{
    for (qint64 i = first; i < end; ++i) {
        const unsigned char* data = nullptr;
        qint64 size = 0;
        Imath::Box2i box;
        if (!table.Locate(i, &data, &size, &box) ||
            !ExrDecodeChunkComplete(table.header.compression(), table.header.channels(), box, data, size))
            return false;
    }
    return true;
}

void ExrDecodeCheckBand(TaskFuncParams p)
{
    SExrChunkCheck* check = static_cast<SExrChunkCheck*>(p.job);
    check->failed[size_t(p.task_index)] = !ExrDecodeChunksComplete(*check->table, p.y0, p.y1);
    check->ran[size_t(p.task_index)] = 1;
}

// Chunk data a band of the checks is worth.
constexpr qint64 c_ExrCheckBandBytes = qint64(1) << 20;

// Every entry of the offset table points at a whole chunk (SExrChunkTable);
// with checkData each chunk's data gives all its pixels. The data checks
// decode what the chunk codes once more (a PIZ chunk's Huffman codes, zlib's
// stream): a large file's chunks are checked in bands on the engine's
// threads.
EExrChunks ExrDecodeCheckChunks(const ImageDecode::SSource& file, const Imf::Header& header, bool tiled,
                                qint64 tableStart, bool checkData)
{
    const SExrChunkTable table{ file, header, tiled, tableStart };
    if (!table.Whole())
        return EExrChunks::eOUTSIDE;
    qint64 dataBytes = 0;
    for (qint64 i = 0; i < table.chunks; ++i) {
        const unsigned char* data = nullptr;
        qint64 size = 0;
        Imath::Box2i box;
        if (!table.Locate(i, &data, &size, &box))
            return EExrChunks::eOUTSIDE;
        dataBytes = std::min<qint64>(dataBytes + size, qint64(1) << 40);
    }
    if (!checkData)
        return EExrChunks::eWHOLE;
    const int bands = table.chunks > INT_MAX
                          ? 1
                          : int(std::min<qint64>({ qint64(MP_GetThreadCount()), table.chunks,
                                                   std::max<qint64>(1, dataBytes / c_ExrCheckBandBytes) }));
    if (bands <= 1)
        return ExrDecodeChunksComplete(table, 0, table.chunks) ? EExrChunks::eWHOLE : EExrChunks::eINCOMPLETE;
    SExrChunkCheck check;
    check.table = &table;
    check.ran.assign(size_t(bands), 0);
    check.failed.assign(size_t(bands), 0);
    TaskFuncParams tmpl{};
    tmpl.job = &check;
    MP_MT_RunBands(ExrDecodeCheckBand, &tmpl, int(table.chunks), bands);
    for (int b = 0; b < bands; ++b) {
        // a band the pool did not run (an engine abort) is checked here
        if (!check.ran[size_t(b)])
            check.failed[size_t(b)] = !ExrDecodeChunksComplete(table, MP_BandEnd(b, int(table.chunks), bands),
                                                               MP_BandEnd(b + 1, int(table.chunks), bands));
        if (check.failed[size_t(b)])
            return EExrChunks::eINCOMPLETE;
    }
    return EExrChunks::eWHOLE;
}

enum class EExrModel { eUNSUPPORTED, eY, eRGB, eRGBA };

// The channels FreeImage reads of the file; eUNSUPPORTED where it refuses
// the file or reads it another way (luminance and chroma).
EExrModel ExrDecodeModel(const Imf::ChannelList& channels, std::string* single)
{
    int components = 0;
    bool mixed = false;
    Imf::PixelType first = Imf::HALF;
    for (auto i = channels.begin(); i != channels.end(); ++i) {
        if (++components == 1)
            first = i.channel().type;
        else if (i.channel().type != first)
            mixed = true;
    }
    const bool rgb = channels.findChannel("R") && channels.findChannel("G") && channels.findChannel("B");
    const bool alpha = channels.findChannel("A");
    if (mixed && !((components > 4 && rgb && alpha) || (components == 4 && rgb)))
        return EExrModel::eUNSUPPORTED;
    if (first == Imf::UINT || components == 0)
        return EExrModel::eUNSUPPORTED;
    if (components <= 2) {
        // The luminance; a lone channel of another name, or the one that is
        // not alpha, stands for it.
        if (channels.findChannel("Y")) {
            *single = "Y";
        } else {
            for (auto i = channels.begin(); i != channels.end(); ++i)
                if (single->empty() || *single == "A")
                    *single = i.name();
        }
        return EExrModel::eY;
    }
    if (!rgb)
        return EExrModel::eUNSUPPORTED;
    return components >= 4 && alpha ? EExrModel::eRGBA : EExrModel::eRGB;
}

} // namespace

namespace ImageDecode {

EOutcome DecodeExr(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    *bitmap = nullptr;
    FIBITMAP* dib = nullptr;
    auto damaged = [&](const QString& text) {
        if (dib)
            FreeImage_Unload(dib);
        if (reason)
            *reason = text;
        return EOutcome::Damaged;
    };
    if (!file.data || file.size < 8 || ExrDecodeLE32(file.data) != 20000630u)
        return damaged(ImageDecode::ReasonBadHeader());
    const uint32_t version = ExrDecodeLE32(file.data + 4);
    if ((version & 0xff) != 2 || (version & ~uint32_t(0x1eff)) != 0)
        return damaged(ImageDecode::ReasonBadHeader());
    // Deep and multi-part files are left to FreeImage's decoder.
    if (version & 0x1800)
        return EOutcome::Unsupported;
    const bool tiled = version & 0x200;
    SExrLayout layout;
    if (!ExrDecodeWalkHeader(file, version & 0x400, &layout))
        return damaged(ImageDecode::ReasonShortFile());
    try {
        CExrMemoryStream stream(file);
        stream.seekg(8);
        Imf::Header header;
        int headerVersion = int(version);
        header.readFrom(stream, headerVersion);
        header.sanityCheck(tiled);
        const Imath::Box2i window = header.dataWindow();
        const qint64 width = qint64(window.max.x) - window.min.x + 1;
        const qint64 height = qint64(window.max.y) - window.min.y + 1;
        std::string single;
        const EExrModel model = ExrDecodeModel(header.channels(), &single);
        const int components = model == EExrModel::eY ? 1 : model == EExrModel::eRGB ? 3 : 4;
        // The checks below also guard the files left to FreeImage.
        QString why;
        if (!AllowedDecodedSize(width, height, std::max<qint64>(components * 32, layout.channelBits), file.size,
                                &why))
            return damaged(why);
        const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) == FIF_LOAD_NOPIXELS;
        switch (ExrDecodeCheckChunks(file, header, tiled, layout.headerEnd, !headerOnly)) {
        case EExrChunks::eWHOLE:
            break;
        case EExrChunks::eOUTSIDE:
            return damaged(ImageDecode::ReasonShortFile());
        case EExrChunks::eINCOMPLETE:
            return damaged(
                ImageDecode::ReasonBadData(QStringLiteral("chunk data incomplete")));
        }
        if (model == EExrModel::eUNSUPPORTED)
            return EOutcome::Unsupported;
        const FREE_IMAGE_TYPE type = components == 1 ? FIT_FLOAT : components == 3 ? FIT_RGBF : FIT_RGBAF;
        dib = FreeImage_AllocateHeaderT(headerOnly, type, int(width), int(height), 0, 0, 0, 0);
        if (!dib)
            return damaged(ImageDecode::ReasonNoMemory());
        if (header.hasPreviewImage()) {
            const Imf::PreviewImage& preview = header.previewImage();
            const unsigned w = preview.width(), h = preview.height();
            if (FIBITMAP* thumbnail = w && h ? FreeImage_Allocate(int(w), int(h), 32) : nullptr) {
                const Imf::PreviewRgba* from = preview.pixels();
                for (unsigned y = 0; y < h; ++y) {
                    auto* to = reinterpret_cast<RGBQUAD*>(FreeImage_GetScanLine(thumbnail, int(h - 1 - y)));
                    for (unsigned x = 0; x < w; ++x, ++from) {
                        to[x].rgbRed = from->r;
                        to[x].rgbGreen = from->g;
                        to[x].rgbBlue = from->b;
                        to[x].rgbReserved = from->a;
                    }
                }
                FreeImage_SetThumbnail(dib, thumbnail);
                FreeImage_Unload(thumbnail);
            }
        }
        if (!headerOnly) {
            stream.seekg(0);
            Imf::InputFile input(stream);
            const size_t pixelBytes = sizeof(float) * size_t(components);
            const size_t pitch = FreeImage_GetPitch(dib);
            // Rows from the top of the data window; flipped afterwards.
            char* base = reinterpret_cast<char*>(FreeImage_GetBits(dib)) -
                         ptrdiff_t(window.min.x) * ptrdiff_t(pixelBytes) - ptrdiff_t(window.min.y) * ptrdiff_t(pitch);
            Imf::FrameBuffer frame;
            if (components == 1) {
                frame.insert(single, Imf::Slice(Imf::FLOAT, base, pixelBytes, pitch, 1, 1, 0.0));
            } else {
                static const char* const c_Names[4] = { "R", "G", "B", "A" };
                for (int c = 0; c < components; ++c)
                    frame.insert(c_Names[c],
                                 Imf::Slice(Imf::FLOAT, base + c * sizeof(float), pixelBytes, pitch, 1, 1, 0.0));
            }
            input.setFrameBuffer(frame);
            if (!input.isComplete())
                return damaged(ImageDecode::ReasonShortFile());
            input.readPixels(window.min.y, window.max.y);
            FreeImage_FlipVertical(dib);
        }
    } catch (const std::exception& e) {
        return damaged(ImageDecode::ReasonBadData(QString::fromUtf8(e.what()).left(200)));
    } catch (...) {
        return damaged(ImageDecode::ReasonBadData(QStringLiteral("OpenEXR")));
    }
    AttachMetadata(file, dib);
    *bitmap = dib;
    return EOutcome::Decoded;
}

} // namespace ImageDecode
