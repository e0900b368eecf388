// The one reading of a RAW file's raw directories (model/raw_layout.cpp)
// and the decoder program's copy of a DNG it decides
// (app/decoder/dng_rewrite.cpp), run here on files written in memory: a
// strip or tile whose bytes pass 64 bits is refused naming its size, never
// wrapped, and the copy lays nothing of it out; the decoder program on such
// a file ends by itself. A colour filter repeat of one 2 x 2 cell is given
// as the cell; a preview of Compression 0 is given Compression 1.

#include "app/decoder/dng_rewrite.h"
#include "model/image_decode.h"
#include "model/raw_layout.h"
#include "tests/support/dng_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using RawLayout::EHandling;
using RawLayout::ERefusal;
using TestSupport::DngDetail::U16;
using TestSupport::DngDetail::U32;
using TestSupport::SDngField;

RawLayout::SFile LayoutRead(const QByteArray& bytes)
{
    return RawLayout::Read(
        [&bytes](int64_t at, void* to, int64_t n) {
            if (at < 0 || n < 0 || at > bytes.size() - n)
                return false;
            std::memcpy(to, bytes.constData() + at, size_t(n));
            return true;
        },
        bytes.size());
}

// The file's first directory of a colour filter array.
const RawLayout::SDirectory* LayoutCfa(const RawLayout::SFile& file)
{
    for (const RawLayout::SDirectory& d : file.directories)
        if (d.photometric == 32803)
            return &d;
    return nullptr;
}

// The decoder program's copy of the file; empty when it makes none.
QByteArray LayoutCopy(const QByteArray& bytes)
{
    std::vector<unsigned char> out;
    if (!DngRewrite::ForLibRaw(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), &out))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

QByteArray LayoutFixture(const char* name)
{
    QFile f(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-8/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A DNG of one strip or tile of 512 bytes under the fields of its sizes.
QByteArray LayoutOneUnit(bool tiled, uint32_t width, uint32_t height, uint32_t unitWidth, uint32_t unitHeight,
                         unsigned bits)
{
    TestSupport::SDngRaw raw = TestSupport::DngRawLayout(16, 16, 1, tiled, 16, 16);
    raw.units.push_back(QByteArray(512, '\x11'));
    std::vector<SDngField> fields = { { 256, 4, 1, U32({ width }) },
                                      { 257, 4, 1, U32({ height }) },
                                      { 258, 3, 1, U16({ bits }) } };
    if (tiled)
        fields.insert(fields.end(), { { 322, 4, 1, U32({ unitWidth }) }, { 323, 4, 1, U32({ unitHeight }) } });
    else
        fields.push_back({ 278, 4, 1, U32({ unitHeight }) });
    return TestSupport::DngFile(raw, "Test", "Cam", fields);
}

// Whether the decoder program, on the file's header and on its picture,
// ended by itself (with a picture or a refusal).
void LayoutExpectDecoderEndsByItself(const QByteArray& bytes)
{
    for (const int flags : { int(FIF_LOAD_NOPIXELS), 0 }) {
        SCOPED_TRACE(flags);
        const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
        FIBITMAP* dib = nullptr;
        QString reason;
        bool failed = true;
        ImageDecode::DecodeIsolated(FIF_RAW, source, flags, &dib, &reason, &failed);
        EXPECT_FALSE(failed) << reason.toStdString();
        if (dib)
            FreeImage_Unload(dib);
    }
}

} // namespace

TEST(RawLayout, UnitSizesPastWhat64BitsCountAreRefusedNamingTheSizeAndTheCopyLaysNothingOut)
{
    // TileWidth 2^31 at 64 bits a pixel and TileLength 2^30 make 2^64
    // bytes, which wrapped to 0: every tile was "in the file" and the copy
    // read its rows from far past it.
    constexpr uint32_t c_u31 = 1u << 31, c_u30 = 1u << 30, c_uMax = UINT32_MAX;
    struct
    {
        const char* name;
        bool tiled;
        uint32_t width, height, unitWidth, unitHeight;
        unsigned bits;
        EHandling handling;
        ERefusal refusal;
    } const c_Cases[] = {
        { "tile 2^31 x 2^30 at 64 bits (2^64 bytes)", true, 16, 4, c_u31, c_u30, 64, EHandling::Refused,
          ERefusal::UnitTooLarge },
        { "tile 2^31 x 2^31 at 64 bits (2^65)", true, 16, 4, c_u31, c_u31, 64, EHandling::Refused,
          ERefusal::UnitTooLarge },
        { "tile (2^32 - 1)^2 at 16 bits", true, 16, 4, c_uMax, c_uMax, 16, EHandling::Refused,
          ERefusal::UnitTooLarge },
        { "tile 2^30 x 2^30 at 64 bits (2^63)", true, 16, 4, c_u30, c_u30, 64, EHandling::Refused,
          ERefusal::UnitTooLarge },
        { "tile 2^29 x 2^30 at 64 bits (2^62)", true, 16, 4, 1u << 29, c_u30, 64, EHandling::Refused,
          ERefusal::UnitsMissing },
        { "tile 2^16 x 2^13 at 64 bits (2^32)", true, 16, 4, 1u << 16, 1u << 13, 64, EHandling::Refused,
          ERefusal::UnitsMissing },
        { "tile 16 x 16 at 16 bits", true, 16, 4, 16, 16, 16, EHandling::TilesAsStrip, ERefusal::None },
        { "strip 2^31 x 2^30 at 64 bits (2^64)", false, c_u31, c_u30, c_u31, c_u30, 64, EHandling::Refused,
          ERefusal::UnitTooLarge },
        { "strip (2^32 - 1)^2 at 64 bits", false, c_uMax, c_uMax, c_uMax, c_uMax, 64, EHandling::Refused,
          ERefusal::UnitTooLarge },
        { "strip 2^16 x 2^16 at 8 bits (2^32)", false, 1u << 16, 1u << 16, 1u << 16, 1u << 16, 8,
          EHandling::Refused, ERefusal::UnitsMissing },
        { "strip 2^31 x 1 at 16 bits (2^32)", false, c_u31, 1, c_u31, 1, 16, EHandling::Refused,
          ERefusal::UnitsMissing },
        { "strip 16 x 16 at 16 bits", false, 16, 16, 16, 16, 16, EHandling::AsIs, ERefusal::None },
    };
    for (const auto& c : c_Cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = LayoutOneUnit(c.tiled, c.width, c.height, c.unitWidth, c.unitHeight, c.bits);
        const RawLayout::SFile file = LayoutRead(bytes);
        ASSERT_TRUE(file.dng);
        const RawLayout::SDirectory* raw = LayoutCfa(file);
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(int(raw->handling), int(c.handling));
        EXPECT_EQ(int(raw->refusal), int(c.refusal));
        if (c.refusal == ERefusal::UnitTooLarge) {
            EXPECT_EQ(RawLayout::DetailFirst(raw->detail), c.unitWidth);
            EXPECT_EQ(RawLayout::DetailSecond(raw->detail), c.unitHeight);
            EXPECT_EQ(raw->pixelBits, c.bits);
        }
        EXPECT_EQ(RawLayout::FirstRefused(file) == raw, c.handling == EHandling::Refused);
        LayoutExpectDecoderEndsByItself(bytes);
        // the copy: of the units laid out anew only, never of a refused one
        const QByteArray copy = LayoutCopy(bytes);
        EXPECT_EQ(copy.isEmpty(), c.handling != EHandling::TilesAsStrip);
    }
}

TEST(RawLayout, TheDecoderProgramEndsByItselfOnTileSizesThatWrap)
{
    // (the collected file: the tile's bytes wrap to 0 in 64 bits)
    const QByteArray wrap = LayoutFixture("tiles_wrap_64bit.dng");
    ASSERT_FALSE(wrap.isEmpty());
    LayoutExpectDecoderEndsByItself(wrap);
    // (here, after the decoder program: the copy reads past the file where it wraps)
    const RawLayout::SFile file = LayoutRead(wrap);
    const RawLayout::SDirectory* raw = LayoutCfa(file);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(int(raw->refusal), int(ERefusal::UnitTooLarge));
    EXPECT_TRUE(LayoutCopy(wrap).isEmpty());
}

TEST(RawLayout, AColourFilterRepeatOfOneCellIsGivenAsTheCellInEveryLayout)
{
    // 4 x 4 of BGGR; in one strip as it is, and in strips apart (laid out
    // anew, the cell with them)
    QByteArray pattern;
    for (int y = 0; y < 4; ++y)
        pattern += y % 2 ? QByteArray("\1\0\1\0", 4) : QByteArray("\2\1\2\1", 4);
    const std::vector<SDngField> fields = { { 33421, 3, 2, U16({ 4, 4 }) }, { 33422, 1, 16, pattern } };
    const auto sample = [](int x, int y) { return uint16_t(x * 50 + y); };
    for (const int gap : { 0, 6 }) {
        SCOPED_TRACE(gap);
        TestSupport::SDngRaw raw = TestSupport::DngRawLayout(16, 8, 1, false, 16, 4);
        for (int y0 = 0; y0 < 8; y0 += 4) {
            QByteArray unit;
            for (int y = y0; y < y0 + 4; ++y)
                for (int x = 0; x < 16; ++x)
                    unit += U16({ sample(x, y) });
            raw.units.push_back(unit);
        }
        raw.gap = gap;
        const QByteArray bytes = TestSupport::DngFile(raw, "Test", "Cam", fields);
        const RawLayout::SFile file = LayoutRead(bytes);
        const RawLayout::SDirectory* d = LayoutCfa(file);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(int(d->handling), int(gap ? EHandling::StripsBackToBack : EHandling::AsIs));
        EXPECT_TRUE(d->cfaAsCell);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d->cfaCell), 4), std::string("\2\1\1\0", 4));
        // the copy read again: a 2 x 2 repeat of the cell, nothing left to lay out
        const QByteArray copy = LayoutCopy(bytes);
        ASSERT_FALSE(copy.isEmpty());
        const RawLayout::SFile again = LayoutRead(copy);
        const RawLayout::SDirectory* c = LayoutCfa(again);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(int(c->handling), int(EHandling::AsIs));
        EXPECT_FALSE(c->cfaAsCell);
        EXPECT_TRUE(LayoutCopy(copy).isEmpty());
        EXPECT_EQ(copy.count(QByteArray("\x8d\x82\3\0\2\0\0\0\2\0\2\0", 12)), 1);
        EXPECT_EQ(copy.count(QByteArray("\x8e\x82\1\0\4\0\0\0\2\1\1\0", 12)), 1);
    }
}

TEST(RawLayout, APreviewOfCompressionZeroOrWithoutItIsGivenCompressionOne)
{
    const QByteArray zero = LayoutFixture("pv__preview_compression0.dng");
    const QByteArray control = LayoutFixture("pv__ctrl.dng");
    ASSERT_FALSE(zero.isEmpty());
    ASSERT_FALSE(control.isEmpty());
    const RawLayout::SFile file = LayoutRead(zero);
    ASSERT_FALSE(file.directories.empty());
    EXPECT_FALSE(file.directories.front().raw);
    EXPECT_EQ(int(file.directories.front().handling), int(EHandling::CompressionAdded));
    EXPECT_EQ(int(LayoutRead(control).directories.front().handling), int(EHandling::AsIs));
    // the copy: the preview's directory of Compression 1, the file's bytes before it as they were
    const QByteArray copy = LayoutCopy(zero);
    ASSERT_GT(copy.size(), zero.size());
    EXPECT_EQ(copy.mid(8, zero.size() - 8), zero.mid(8));
    const RawLayout::SFile again = LayoutRead(copy);
    ASSERT_FALSE(again.directories.empty());
    EXPECT_EQ(again.directories.front().compression, 1u);
    EXPECT_EQ(int(again.directories.front().handling), int(EHandling::AsIs));
    EXPECT_TRUE(LayoutCopy(control).isEmpty());
}
