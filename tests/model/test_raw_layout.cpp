// The one reading of a RAW file's raw directories (model/raw_layout.cpp)
// and the decoder program's copy of a DNG it decides
// (app/decoder/dng_rewrite.cpp), run here on files written in memory: a
// strip or tile whose bytes pass 64 bits is refused naming its size, never
// wrapped, and the copy lays nothing of it out; the decoder program on such
// a file ends by itself. A colour filter repeat of one 2 x 2 cell is given
// as the cell; a preview of Compression 0 is given Compression 1. A layout
// field whose values pass the file's end, or of a type LibRaw reads
// otherwise than it gives them (every type number tried), is refused naming
// it, but for a preview's Compression, which is taken as missing. Strip and
// tile tables of SHORTs load equal to their LONG twins in every TIFF-based
// kind (written by tests/support/raw_tiff_file.h); SamplesPerPixel and the
// fields beside the layout that LibRaw reads load as their control or are
// refused naming the entry.

#include "app/decoder/dng_rewrite.h"
#include "model/image_decode.h"
#include "model/image_files.h"
#include "model/raw_layout.h"
#include "tests/support/dng_file.h"
#include "tests/support/raw_tiff_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using RawLayout::EHandling;
using RawLayout::ERefusal;
using TestSupport::DngDetail::U16;
using TestSupport::DngDetail::U32;
using TestSupport::SDngField;

RawLayout::SFile LayoutRead(const QByteArray& bytes)
{
    return RawLayout::Read(RawLayout::MemoryBytes(bytes.constData(), bytes.size()), bytes.size());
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

// The decoder program's word on a file: its reason, and whether it failed
// (the program died or gave no word).
void LayoutDecoderWord(const QByteArray& bytes, QString* reason, bool* failed)
{
    const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    FIBITMAP* dib = nullptr;
    *failed = true;
    ImageDecode::DecodeIsolated(FIF_RAW, source, 0, &dib, reason, failed);
    if (dib)
        FreeImage_Unload(dib);
}

// work(i) for every i below n, on four threads at once (as the program's
// loader threads load).
void LayoutOnThreads(size_t n, const std::function<void(size_t)>& work)
{
    std::atomic<size_t> next{ 0 };
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&] {
            for (size_t i = next++; i < n; i = next++)
                work(i);
        });
    for (std::thread& t : threads)
        t.join();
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

namespace {

QByteArray LayoutFixture9(const char* name)
{
    QFile f(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-9/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file loaded through the program's own path (file check, decoder
// program): its picture's type, size and a digest of its pixels, or the
// refusal.
std::string LayoutLoaded(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return "not written";
    f.close();
    FIBITMAP* dib = LoadImageToFiBitmap(path, nullptr);
    if (!dib)
        return "refused: " + LastImageLoadError().toStdString();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    for (unsigned y = 0; y < height; ++y)
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, int(y))),
                                      (width * FreeImage_GetBPP(dib) + 7) / 8));
    const std::string loaded = std::to_string(FreeImage_GetImageType(dib)) + " " + std::to_string(width) + "x" +
                               std::to_string(height) + " " + digest.result().toHex().toStdString();
    FreeImage_Unload(dib);
    return loaded;
}

// The entry of the tag in the directory at offset of a little-endian file, or -1.
qsizetype LayoutEntry(const QByteArray& file, int64_t directory, uint16_t tag)
{
    auto u16 = [&](qsizetype at) { return unsigned(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8); };
    for (unsigned i = 0, n = u16(qsizetype(directory)); i < n; ++i)
        if (u16(qsizetype(directory) + 2 + 12 * qsizetype(i)) == tag)
            return qsizetype(directory) + 2 + 12 * qsizetype(i);
    return -1;
}

void LayoutPut32(QByteArray& file, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = char(value >> (8 * i));
}

// How a field is given more values than the file holds.
enum class EPastEnd {
    ReadOn,      // a count of at most 8: LibRaw reads on past the end
    LargestRead, // values to twice the file's size: LibRaw reads on
    Skipped,     // one value more: LibRaw skips the field
    AllPast,     // the values start past the end (8 of them)
};

// The file with the entry given more values than it holds: its values
// moved to the file's end (an even offset), the count past them; or
// pointed past the end.
QByteArray LayoutPastEndOf(QByteArray file, qsizetype entry, EPastEnd how)
{
    auto u16 = [&](qsizetype at) { return unsigned(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8); };
    const unsigned type = u16(entry + 2);
    const uint32_t size = type == 3 ? 2 : 4, count = uint32_t(u16(entry + 4) | u16(entry + 6) << 16);
    const qsizetype valuesAt =
        size * count <= 4 ? entry + 8 : qsizetype(u16(entry + 8) | qsizetype(u16(entry + 10)) << 16);
    const QByteArray values = file.mid(valuesAt, qsizetype(size * count));
    if (file.size() % 2)
        file.append('\0');
    const uint32_t at = uint32_t(file.size());
    if (how == EPastEnd::AllPast) {
        LayoutPut32(file, entry + 4, 8);
        LayoutPut32(file, entry + 8, at + 16);
        return file;
    }
    file += values;
    const uint32_t end = uint32_t(file.size());
    uint32_t past = count + 1;
    while (past * size <= 4)
        ++past;
    if (how == EPastEnd::LargestRead)
        past = 2 * end - at;
    else if (how == EPastEnd::Skipped)
        past = 2 * end - at + 1;
    LayoutPut32(file, entry + 4, past);
    LayoutPut32(file, entry + 8, at);
    return file;
}

} // namespace

namespace {

// A file whose layout fields a table changes: its name, bytes, ending and
// the fields of its preview and of its raw data the table takes.
struct SLayoutBase
{
    const char* name;
    QByteArray bytes;
    const char* suffix;
    std::vector<uint16_t> previewTags, rawTags;
};

// A DNG of 32 x 32 raw data in four tiles of 16 x 16.
QByteArray TiledLayoutSeed()
{
    TestSupport::SDngRaw tiled = TestSupport::DngRawLayout(32, 32, 1, true, 16, 16);
    for (int k = 0; k < 4; ++k)
        tiled.units.push_back(QByteArray(16 * 16 * 2, char(0x10 + k)));
    return TestSupport::DngFile(tiled);
}

} // namespace

TEST(RawLayout, LayoutFieldsPastTheFileEndAreRefusedNamingThemAPreviewsCompressionCountsAsMissing)
{
    // LibRaw skips a field whose count passes 8 and whose values pass twice
    // the size of what it is given, else reads on past the end: as the
    // decoder program's copy is larger than the file, it read such a field
    // otherwise than the layout reading. A preview's Compression it skipped
    // (the collected files) and its preview reader wrote past its block: the
    // decoder program died of signal 6. Such a Compression is taken as
    // missing (the copy gives it 1) and the raw image loads as its control;
    // any other layout field past the end, of a preview or of raw data, in a
    // DNG or another TIFF-based RAW, is refused naming it. The decoder
    // program, given any of these files without the check, ends by itself.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<SLayoutBase> bases = {
        { "DNG", LayoutFixture9("seed.dng"), "dng", { 258, 259, 273, 278, 279 }, { 258, 259, 273, 278, 279 } },
        { "ARW", LayoutFixture9("seed.arw"), "arw", { 258, 259, 273, 278, 279 }, { 258, 259, 273, 278, 279 } },
        { "DNG of tiles", TiledLayoutSeed(), "dng", {}, { 258, 259, 322, 323, 324, 325 } },
    };
    const std::pair<EPastEnd, const char*> c_Ways[] = { { EPastEnd::ReadOn, "read on" },
                                                        { EPastEnd::LargestRead, "largest read" },
                                                        { EPastEnd::Skipped, "skipped" },
                                                        { EPastEnd::AllPast, "all past" } };
    for (const SLayoutBase& base : bases) {
        SCOPED_TRACE(base.name);
        ASSERT_FALSE(base.bytes.isEmpty());
        const std::string name = std::string("a.") + base.suffix;
        const std::string control = LayoutLoaded(dir, name.c_str(), base.bytes);
        ASSERT_EQ(control.rfind("refused", 0), std::string::npos) << control;
        const RawLayout::SFile file = LayoutRead(base.bytes);
        for (const RawLayout::SDirectory& d : file.directories) {
            if (!d.raw && base.previewTags.empty())
                continue;
            SCOPED_TRACE(d.raw ? "raw data" : "preview");
            for (const uint16_t tag : d.raw ? base.rawTags : base.previewTags) {
                SCOPED_TRACE(tag);
                const qsizetype entry = LayoutEntry(base.bytes, d.offset, tag);
                ASSERT_GT(entry, 0);
                for (const auto& [how, way] : c_Ways) {
                    SCOPED_TRACE(way);
                    const QByteArray bytes = LayoutPastEndOf(base.bytes, entry, how);
                    const RawLayout::SFile damaged = LayoutRead(bytes);
                    const auto same = std::find_if(damaged.directories.begin(), damaged.directories.end(),
                                                   [&](const RawLayout::SDirectory& x) { return x.offset == d.offset; });
                    ASSERT_NE(same, damaged.directories.end());
                    const std::string loaded = LayoutLoaded(dir, name.c_str(), bytes);
                    if (!d.raw && tag == 259) {
                        EXPECT_EQ(int(same->handling), int(EHandling::CompressionAdded));
                        EXPECT_EQ(RawLayout::FirstRefused(damaged), nullptr);
                        EXPECT_EQ(loaded, control);
                        // the copy's preview: Compression 1, nothing past the end to mend
                        const RawLayout::SFile again = LayoutRead(LayoutCopy(bytes));
                        EXPECT_FALSE(again.directories.empty()) << "no copy";
                        for (const RawLayout::SDirectory& c : again.directories)
                            if (!c.raw) {
                                EXPECT_EQ(c.compression, 1u);
                                EXPECT_EQ(int(c.handling), int(EHandling::AsIs));
                            }
                    } else {
                        EXPECT_EQ(int(same->refusal), int(ERefusal::EntryPastEnd));
                        EXPECT_EQ(same->detail, tag);
                        EXPECT_EQ(RawLayout::FirstRefusedEntry(damaged), &*same);
                        EXPECT_TRUE(LayoutCopy(bytes).isEmpty());
                        EXPECT_NE(loaded.find("(Tag " + std::to_string(tag) + ") eines Bildverzeichnisses hat "
                                              "mehr Werte, als die Datei enthält"),
                                  std::string::npos)
                            << loaded;
                    }
                    LayoutExpectDecoderEndsByItself(bytes);
                }
            }
        }
    }
}

TEST(RawLayout, CollectedPreviewsOfACompressionPastTheFileEndLoadTheRawImageOfTheirSeed)
{
    // a preview's Compression of 6,016 and 6,020 SHORTs from 4 bytes before
    // a DNG's end (LibRaw reads the first, skips the second) and of 65,536
    // in a TIFF-based RAW
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string dng = LayoutLoaded(dir, "seed.dng", LayoutFixture9("seed.dng"));
    const std::string arw = LayoutLoaded(dir, "seed.arw", LayoutFixture9("seed.arw"));
    ASSERT_EQ(dng.rfind("refused", 0), std::string::npos) << dng;
    ASSERT_EQ(arw.rfind("refused", 0), std::string::npos) << arw;
    for (const char* name : { "pv_count6016.dng", "pv_count6020.dng", "pv_count65536.arw" }) {
        SCOPED_TRACE(name);
        const QByteArray bytes = LayoutFixture9(name);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(LayoutLoaded(dir, name, bytes), QByteArray(name).endsWith(".arw") ? arw : dng);
        EXPECT_EQ(int(LayoutRead(bytes).directories.front().handling), int(EHandling::CompressionAdded));
        LayoutExpectDecoderEndsByItself(bytes);
    }
}

namespace {

QByteArray LayoutFixture10(const char* name)
{
    QFile f(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-10-layout/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void LayoutPut16(QByteArray& file, qsizetype at, uint32_t value)
{
    file[at] = char(value);
    file[at + 1] = char(value >> 8);
}

// The name the check's refusal gives a layout field.
std::string LayoutFieldName(uint16_t tag)
{
    switch (tag) {
    case 256: return "ImageWidth";
    case 257: return "ImageLength";
    case 258: return "BitsPerSample";
    case 259: return "Compression";
    case 262: return "PhotometricInterpretation";
    case 273: return "StripOffsets";
    case 277: return "SamplesPerPixel";
    case 278: return "RowsPerStrip";
    case 279: return "StripByteCounts";
    case 322: return "TileWidth";
    case 323: return "TileLength";
    case 324: return "TileOffsets";
    case 325: return "TileByteCounts";
    case 330: return "SubIFDs";
    case 33421: return "CFARepeatPatternDim";
    case 33422: return "CFAPattern";
    case 50710: return "CFAPlaneColor";
    case 50711: return "CFALayout";
    case 50712: return "LinearizationTable";
    case 50713: return "BlackLevelRepeatDim";
    case 50714: return "BlackLevel";
    case 50715: return "BlackLevelDeltaH";
    case 50716: return "BlackLevelDeltaV";
    case 50717: return "WhiteLevel";
    case 50718: return "DefaultScale";
    case 50719: return "DefaultCropOrigin";
    case 50720: return "DefaultCropSize";
    case 50829: return "ActiveArea";
    case 50830: return "MaskedAreas";
    case 64777: return "KodakCFAPattern";
    default: return "?";
    }
}

// Whether a load's refusal names the entry.
bool LayoutNames(const std::string& loaded, uint16_t tag)
{
    return loaded.rfind("refused", 0) == 0 &&
           loaded.find("der Eintrag " + LayoutFieldName(tag) + " (Tag " + std::to_string(tag)) != std::string::npos;
}

} // namespace

TEST(RawLayout, LayoutFieldsOfEveryTypeNumberLoadAsTheirControlOrAreRefusedNamingThem)
{
    // Each layout field of a preview and of raw data, in a DNG (strips and
    // tiles) and other TIFF-based RAW files, its entry given every type
    // number (0 to 20 and some past LibRaw's table) with one value and two,
    // its 4 value bytes as they were. LibRaw counts a value of each type its
    // own size (2 bytes for type 14, 1 for those past its table) and reads
    // it inside the entry or at the offset the entry holds, a SHORT as 2
    // bytes and any other type as 4: where that is not the field's value as
    // its type gives it, it took the bytes as an offset and found no raw
    // image (FreeImage's TIFF reader showed the preview as the photo), or
    // read a preview's Compression 0 at an offset (not mended, its preview
    // reader wrote past its block). Each file loads as its control or is
    // refused naming the entry; one of raw data whose value LibRaw reads at
    // an offset (RATIONAL, LONG8, SLONG8) stays a RAW file and is refused;
    // the decoder program, given a refused one without the check, ends by
    // itself.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<uint16_t> stripTags = { 256, 257, 258, 259, 262, 273, 277, 278, 279 };
    const std::vector<SLayoutBase> bases = {
        { "DNG", LayoutFixture9("seed.dng"), "dng", stripTags, stripTags },
        { "ARW", LayoutFixture9("seed.arw"), "arw", stripTags, stripTags },
        { "NEF of two strips", LayoutFixture10("nef_strip__ctrl.nef"), "nef", {}, stripTags },
        { "DNG of tiles", TiledLayoutSeed(), "dng", {}, { 256, 257, 258, 259, 262, 322, 323, 324, 325 } },
    };
    std::vector<uint32_t> types;
    for (uint32_t type = 0; type <= 20; ++type)
        types.push_back(type);
    types.insert(types.end(), { 255, 256, 32768, 65535 });
    auto u16 = [](const QByteArray& f, qsizetype at) { return unsigned(uint8_t(f[at]) | uint8_t(f[at + 1]) << 8); };
    struct SCase
    {
        std::string trace, suffix, control;
        bool raw = false;
        uint16_t tag = 0;
        uint32_t type = 0, values = 0;
        QByteArray bytes;
        // what the program did with it
        std::string loaded;
        int fileType = -1;
        bool decoderFailed = false;
        QString reason;
    };
    std::vector<SCase> cases;
    for (const SLayoutBase& base : bases) {
        SCOPED_TRACE(base.name);
        ASSERT_FALSE(base.bytes.isEmpty());
        const RawLayout::SFile file = LayoutRead(base.bytes);
        for (const RawLayout::SDirectory& d : file.directories) {
            if (!d.raw && base.previewTags.empty())
                continue;
            for (const uint16_t tag : d.raw ? base.rawTags : base.previewTags) {
                QByteArray control = base.bytes;
                const qsizetype entry = LayoutEntry(control, d.offset, tag);
                ASSERT_GT(entry, 0) << tag;
                const uint32_t count = uint32_t(u16(control, entry + 4) | u16(control, entry + 6) << 16);
                // the tables of units: of one unit, one value alone (two
                // would be another table)
                const bool table = tag == 273 || tag == 279 || tag == 324 || tag == 325;
                if (table && count > 1)
                    continue;
                // (a preview's BitsPerSample of three values: given as one, in the entry)
                if (u16(control, entry + 2) == 3 && count > 2) {
                    const qsizetype at = qsizetype(u16(control, entry + 8) | u16(control, entry + 10) << 16);
                    LayoutPut32(control, entry + 4, 1);
                    LayoutPut32(control, entry + 8, u16(control, at));
                }
                const std::string loadedControl = LayoutLoaded(dir, (std::string("c.") + base.suffix).c_str(), control);
                ASSERT_EQ(loadedControl.rfind("refused", 0), std::string::npos) << tag << ": " << loadedControl;
                for (const uint32_t type : types)
                    for (const uint32_t values : { 1u, 2u }) {
                        if (table && values == 2)
                            continue;
                        SCase c;
                        c.trace = std::string(base.name) + (d.raw ? ", raw data" : ", preview") + ", tag " +
                                  std::to_string(tag) + ", type " + std::to_string(type) + " x " +
                                  std::to_string(values);
                        c.suffix = base.suffix;
                        c.control = loadedControl;
                        c.raw = d.raw;
                        c.tag = tag;
                        c.type = type;
                        c.values = values;
                        c.bytes = control;
                        LayoutPut16(c.bytes, entry + 2, type);
                        LayoutPut32(c.bytes, entry + 4, values);
                        cases.push_back(std::move(c));
                    }
            }
        }
    }
    // loaded through the program's own path on a few threads at once (as
    // its loader threads do), each file under a name of its own
    LayoutOnThreads(cases.size(), [&](size_t i) {
        SCase& c = cases[i];
        const std::string name = std::to_string(i) + "." + c.suffix;
        c.loaded = LayoutLoaded(dir, name.c_str(), c.bytes);
        if (c.raw && c.values == 1 && (c.type == 5 || c.type == 16 || c.type == 17))
            c.fileType = FreeImageGetFileType(dir.filePath(QLatin1String(name.c_str())));
        QFile::remove(dir.filePath(QLatin1String(name.c_str())));
        // (one loaded ran the decoder program: it would have said so had
        // the decoder died)
        if (c.loaded.rfind("refused", 0) == 0)
            LayoutDecoderWord(c.bytes, &c.reason, &c.decoderFailed);
    });
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.trace);
        EXPECT_TRUE(c.loaded == c.control || LayoutNames(c.loaded, c.tag)) << c.loaded;
        // a SHORT or LONG value in the entry is the control's (two values of
        // BitsPerSample: of one sample's field, or too few for three)
        if ((c.type == 3 && (c.values == 1 || c.tag != 258)) || (c.type == 4 && c.values == 1))
            EXPECT_EQ(c.loaded, c.control);
        // raw data whose one value LibRaw reads at an offset: a RAW file,
        // refused naming the entry
        if (c.raw && c.values == 1 && (c.type == 5 || c.type == 16 || c.type == 17)) {
            EXPECT_TRUE(LayoutNames(c.loaded, c.tag)) << c.loaded;
            EXPECT_EQ(c.fileType, int(FIF_RAW));
        }
        const RawLayout::SFile read = LayoutRead(c.bytes);
        for (const RawLayout::SDirectory& x : read.directories)
            if (x.refusal == ERefusal::EntryMisread) {
                EXPECT_EQ(RawLayout::EntryTag(x.detail), c.tag);
                EXPECT_EQ(RawLayout::EntryType(x.detail), c.type);
                EXPECT_EQ(RawLayout::EntryCount(x.detail), c.values);
            }
        EXPECT_FALSE(c.decoderFailed) << c.reason.toStdString();
    }
}

TEST(RawLayout, CollectedLayoutEntriesOfAnotherTypeLoadAsTheirControlOrAreRefusedNamingThem)
{
    // a preview's Compression 0 as type 14 of two values (LibRaw reads them
    // in the entry): mended as the control's SHORT 0; a raw directory's
    // ImageWidth as RATIONAL in a DNG and as LONG8 in a NEF (LibRaw takes
    // its bytes for an offset): a RAW file, refused naming the entry, not
    // the preview shown as the photo
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray zero = LayoutFixture10("pv_comp_t14_c2_0.dng");
    const std::string control = LayoutLoaded(dir, "c.dng", LayoutFixture10("pv_comp_t3_0.dng"));
    ASSERT_EQ(control.rfind("refused", 0), std::string::npos) << control;
    EXPECT_EQ(LayoutLoaded(dir, "z.dng", zero), control);
    const RawLayout::SFile file = LayoutRead(zero);
    ASSERT_FALSE(file.directories.empty());
    EXPECT_EQ(int(file.directories.front().handling), int(EHandling::CompressionAdded));
    LayoutExpectDecoderEndsByItself(zero);
    for (const auto& [name, controlName] : { std::pair{ "dng_strip__raw_256_t5.dng", "dng_strip__ctrl.dng" },
                                             std::pair{ "nef_strip__raw_256_t16.nef", "nef_strip__ctrl.nef" } }) {
        SCOPED_TRACE(name);
        const std::string loadedControl = LayoutLoaded(dir, controlName, LayoutFixture10(controlName));
        ASSERT_EQ(loadedControl.rfind("refused", 0), std::string::npos) << loadedControl;
        const QByteArray bytes = LayoutFixture10(name);
        ASSERT_FALSE(bytes.isEmpty());
        const std::string loaded = LayoutLoaded(dir, name, bytes);
        EXPECT_TRUE(LayoutNames(loaded, 256)) << loaded;
        EXPECT_NE(loaded.find(QByteArray(name).endsWith(".nef") ? "Typ 16, Anzahl 1" : "Typ 5, Anzahl 1"),
                  std::string::npos)
            << loaded;
        EXPECT_EQ(FreeImageGetFileType(dir.filePath(QLatin1String(name))), int(FIF_RAW));
        const RawLayout::SFile read = LayoutRead(bytes);
        const RawLayout::SDirectory* refused = RawLayout::FirstRefusedEntry(read);
        ASSERT_NE(refused, nullptr);
        EXPECT_TRUE(refused->raw);
        EXPECT_EQ(RawLayout::EntryTag(refused->detail), 256u);
        LayoutExpectDecoderEndsByItself(bytes);
    }
}

TEST(RawLayout, EveryTypeNumberIsCountedTheSizeLibRawCountsIt)
{
    // LibRaw 0.20's table of the types 0 to 18; any other type counted as
    // type 0. Its bytes, counted in 32 bits, up to 4 lie in the entry.
    constexpr uint32_t c_Sizes[19] = { 1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 2, 8, 8, 8, 8 };
    EXPECT_TRUE(RawLayout::LibRawValuesInEntry(2, 14));
    EXPECT_FALSE(RawLayout::LibRawValuesInEntry(3, 14));
    EXPECT_TRUE(RawLayout::LibRawValuesInEntry(4, 65535));
    EXPECT_TRUE(RawLayout::LibRawValuesInEntry(0x80000001u, 3)); // (2^32 + 2 bytes wrap to 2)
    EXPECT_TRUE(RawLayout::LibRawValuesInEntry(0x20000000u, 16));
    // Each type number given to a raw directory's Compression whose value
    // bytes, as an offset, lie past the file's end: refused as past the
    // end where LibRaw reads the values there, else as of another type.
    const QByteArray seed = LayoutFixture9("seed.dng");
    ASSERT_FALSE(seed.isEmpty());
    const RawLayout::SFile seedRead = LayoutRead(seed);
    const RawLayout::SDirectory* raw = LayoutCfa(seedRead);
    ASSERT_NE(raw, nullptr);
    const int64_t rawAt = raw->offset;
    const qsizetype entry = LayoutEntry(seed, rawAt, 259);
    ASSERT_GT(entry, 0);
    for (uint32_t type = 0; type <= 65535; ++type)
        EXPECT_EQ(RawLayout::LibRawTypeBytes(type), type < 19 ? c_Sizes[type] : 1) << type;
    std::vector<uint32_t> types;
    for (uint32_t type = 0; type <= 40; ++type)
        types.push_back(type);
    types.insert(types.end(), { 255, 256, 1000, 32767, 32768, 65534, 65535 });
    for (const uint32_t type : types) {
        const uint32_t size = type < 19 ? c_Sizes[type] : 1;
        for (const uint32_t count : { 1u, 2u, 4u, 5u }) {
            QByteArray bytes = seed;
            LayoutPut16(bytes, entry + 2, type);
            LayoutPut32(bytes, entry + 4, count);
            LayoutPut32(bytes, entry + 8, 0x7fff0000u);
            const RawLayout::SFile file = LayoutRead(bytes);
            const auto d = std::find_if(file.directories.begin(), file.directories.end(),
                                        [&](const RawLayout::SDirectory& x) { return x.offset == rawAt; });
            ASSERT_NE(d, file.directories.end());
            ASSERT_TRUE(d->raw);
            if (size * count > 4) {
                ASSERT_EQ(int(d->refusal), int(ERefusal::EntryPastEnd)) << type << " x " << count;
                EXPECT_EQ(d->detail, 259u);
            } else if (type != 3 && !(type == 4 && count == 1) && !(type == 9 && count == 1) &&
                       !(type == 13 && count == 1)) {
                // (a SHORT of 0, a LONG of 0x7fff0000: a Compression as given)
                ASSERT_EQ(int(d->refusal), int(ERefusal::EntryMisread)) << type << " x " << count;
                EXPECT_EQ(d->detail, RawLayout::EntryDetail(259, type, count));
            }
        }
    }
}

TEST(RawLayout, RawDataLibRawTakesForNoneOfItsOwnKeepsTheFileARawFile)
{
    // a raw directory of a size or bits LibRaw takes for no raw image (a
    // width past 65535, 40 bits): it calls the file none of its own, and
    // FreeImage's TIFF reader would show the preview as the photo; the file
    // stays a RAW file and is refused
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* seedName : { "seed.dng", "seed.arw" }) {
        SCOPED_TRACE(seedName);
        const QByteArray seed = LayoutFixture9(seedName);
        ASSERT_FALSE(seed.isEmpty());
        const RawLayout::SFile seedRead = LayoutRead(seed);
        const RawLayout::SDirectory* raw = LayoutCfa(seedRead);
        ASSERT_NE(raw, nullptr);
        const int64_t rawAt = raw->offset;
        for (const auto& [tag, type, value] : { std::tuple{ 256, 4, 65600u }, std::tuple{ 258, 3, 40u } }) {
            SCOPED_TRACE(tag);
            QByteArray bytes = seed;
            const qsizetype entry = LayoutEntry(bytes, rawAt, uint16_t(tag));
            ASSERT_GT(entry, 0);
            LayoutPut16(bytes, entry + 2, uint32_t(type));
            LayoutPut32(bytes, entry + 8, value);
            const std::string name = std::string("b.") + (QByteArray(seedName).endsWith(".dng") ? "dng" : "arw");
            const std::string loaded = LayoutLoaded(dir, name.c_str(), bytes);
            EXPECT_EQ(loaded.rfind("refused", 0), 0u) << loaded;
            EXPECT_EQ(FreeImageGetFileType(dir.filePath(QLatin1String(name.c_str()))), int(FIF_RAW));
        }
    }
}

namespace {

using TestSupport::c_RawKinds;
using TestSupport::RawKindTiff;
using TestSupport::SRawField;
using TestSupport::SRawKind;
using TestSupport::SRawTiff;

// A file loaded through the program's own path, and where it was refused,
// whether the decoder program given it without the check ended by itself.
struct SRawLoad
{
    std::string trace, suffix;
    QByteArray bytes;
    bool preview = false; // also its preview (RAW_PREVIEW) through the decoder program
    std::string loaded, previewLoaded;
    bool decoderFailed = false;
    QString reason;
};

// The picture the decoder program gives for the flags: type, size and
// digest, or "none".
std::string LayoutDecoded(const QByteArray& bytes, int flags)
{
    const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    FIBITMAP* dib = nullptr;
    QString reason;
    bool failed = true;
    ImageDecode::DecodeIsolated(FIF_RAW, source, flags, &dib, &reason, &failed);
    if (!dib)
        return failed ? "failed: " + reason.toStdString() : "none";
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    for (unsigned y = 0; y < height; ++y)
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, int(y))),
                                      (width * FreeImage_GetBPP(dib) + 7) / 8));
    const std::string decoded = std::to_string(width) + "x" + std::to_string(height) + " " +
                                digest.result().toHex().toStdString();
    FreeImage_Unload(dib);
    return decoded;
}

// Loads every file on a few threads at once (as the program's loader
// threads do), each under a name of its own.
void LayoutLoadAll(const QTemporaryDir& dir, std::vector<SRawLoad>* loads)
{
    LayoutOnThreads(loads->size(), [&](size_t i) {
        SRawLoad& c = (*loads)[i];
        const std::string name = "l" + std::to_string(i) + "." + c.suffix;
        c.loaded = LayoutLoaded(dir, name.c_str(), c.bytes);
        QFile::remove(dir.filePath(QLatin1String(name.c_str())));
        if (c.preview)
            c.previewLoaded = LayoutDecoded(c.bytes, RAW_PREVIEW);
        if (c.loaded.rfind("refused", 0) == 0)
            LayoutDecoderWord(c.bytes, &c.reason, &c.decoderFailed);
    });
}

// The entry of the tag in the directory at offset, of either byte order, or -1.
qsizetype RawEntry(const QByteArray& file, qsizetype directory, uint16_t tag)
{
    const bool big = file.startsWith("MM");
    auto u16 = [&](qsizetype at) {
        return big ? unsigned(uint8_t(file[at]) << 8 | uint8_t(file[at + 1]))
                   : unsigned(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8);
    };
    for (unsigned i = 0, n = u16(directory); i < n; ++i)
        if (u16(directory + 2 + 12 * qsizetype(i)) == tag)
            return directory + 2 + 12 * qsizetype(i);
    return -1;
}

void RawPut16(QByteArray& file, qsizetype at, unsigned value)
{
    const bool big = file.startsWith("MM");
    file[at] = char(big ? value >> 8 : value);
    file[at + 1] = char(big ? value : value >> 8);
}

} // namespace

TEST(RawLayout, StripAndTileTablesOfShortsLoadEqualToTheirLongTwinsInEveryKind)
{
    // TIFF allows SHORT or LONG for the strip and tile tables; LibRaw reads
    // every value as a LONG. Outside DNG nothing laid them anew: big-endian
    // with one strip (the SHORT read as value << 16), two strips or more in
    // either byte order (two SHORTs read as one LONG), or a little-endian
    // SHORT with bytes beside it that are not zero were refused or loaded
    // another picture. The copy lays every such table anew as LONGs, in a
    // preview too (the preview the decoder program gives is equal): each
    // file loads equal to its twin of LONG tables, in every kind (LibRaw
    // still knows the camera from the copy), both byte orders, one strip
    // and several, and a DNG's tiles.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SLayout
    {
        int strips;
        bool tiled;
    };
    std::vector<SRawLoad> loads;
    std::vector<std::pair<size_t, size_t>> twins; // (a file, its twin of LONG tables)
    for (const SRawKind& kind : c_RawKinds)
        for (const bool big : { false, true })
            for (const SLayout layout : { SLayout{ 1, false }, SLayout{ 2, false }, SLayout{ 3, false },
                                          SLayout{ 1, true } }) {
                if (layout.tiled && !kind.dng)
                    continue;
                // (besides: a table of one SHORT with bytes beside it that are not zero)
                for (const uint16_t beside : { 0, 0xa5c3 }) {
                    if (beside && layout.strips != 1)
                        continue;
                    const size_t twin = loads.size();
                    for (const uint16_t offsets : { 4, 3 })
                        for (const uint16_t counts : { 4, 3 })
                            for (const uint16_t previewTables : { 4, 3 }) {
                                SRawTiff tiff = RawKindTiff(kind, big);
                                tiff.strips = layout.strips;
                                tiff.tiled = layout.tiled;
                                tiff.offsetsType = offsets;
                                tiff.countsType = counts;
                                tiff.previewTablesType = previewTables;
                                tiff.besideShort = beside;
                                SRawLoad c;
                                c.trace = std::string(kind.suffix) + (big ? " MM" : " II") +
                                          (layout.tiled ? " tiles" : " strips " + std::to_string(layout.strips)) +
                                          " offsets " + std::to_string(offsets) + " counts " +
                                          std::to_string(counts) + " preview " + std::to_string(previewTables) +
                                          " beside " + std::to_string(beside);
                                c.suffix = kind.suffix;
                                c.bytes = TestSupport::RawTiffFile(tiff).bytes;
                                c.preview = true;
                                twins.emplace_back(loads.size(), twin);
                                loads.push_back(std::move(c));
                            }
                }
            }
    // a PEF of its raw data in the first directory, big-endian, padded so
    // that a SHORT offset read as value << 16 lies inside the file (the
    // collected file's layout): another picture loaded, of zeros
    for (const uint16_t offsets : { 4, 3 }) {
        SRawTiff tiff = RawKindTiff(c_RawKinds[1], true);
        tiff.preview = false;
        tiff.offsetsType = offsets;
        tiff.padTo = 530000;
        SRawLoad c;
        c.trace = "pef MM alone, padded, offsets " + std::to_string(offsets);
        c.suffix = "pef";
        c.bytes = TestSupport::RawTiffFile(tiff).bytes;
        twins.emplace_back(loads.size(), offsets == 4 ? loads.size() : loads.size() - 1);
        loads.push_back(std::move(c));
    }
    LayoutLoadAll(dir, &loads);
    for (const auto& [at, twinAt] : twins) {
        const SRawLoad& c = loads[at];
        const SRawLoad& twin = loads[twinAt];
        SCOPED_TRACE(c.trace);
        ASSERT_EQ(twin.loaded.rfind("refused", 0), std::string::npos) << twin.loaded;
        EXPECT_EQ(c.loaded, twin.loaded);
        EXPECT_EQ(c.previewLoaded, twin.previewLoaded);
        // the copy read again: nothing left to lay anew
        const QByteArray copy = LayoutCopy(c.bytes);
        if (!copy.isEmpty()) {
            for (const RawLayout::SDirectory& d : LayoutRead(copy).directories)
                EXPECT_TRUE(d.longTables.empty());
            EXPECT_TRUE(LayoutCopy(copy).isEmpty());
        }
    }
    // (and each kind its own picture: its twins are not all one)
    std::set<std::string> pictures;
    for (const auto& [at, twinAt] : twins)
        if (loads[twinAt].trace.find(" II strips 1 ") != std::string::npos)
            pictures.insert(loads[twinAt].loaded);
    EXPECT_EQ(pictures.size(), std::size(c_RawKinds));
}

TEST(RawLayout, SamplesPerPixelIsReadAsLibRawReadsItAndLoadsAsItsControlOrIsRefusedNamingIt)
{
    // LibRaw keeps SamplesPerPixel's low three bits and without it takes
    // BitsPerSample's count; a colour filter array of two samples it read
    // as two images (tiles: another picture). Each value 0 to 9 (and 11,
    // 65535, missing) of a colour filter array in a DNG's strips and tiles
    // and in a NEF, both byte orders, loads as its control (1, missing) or
    // is refused naming the entry; so is linear raw of 9 or 11 samples
    // (LibRaw reads 1 and 3).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SBase
    {
        std::string name;
        SRawTiff tiff;
        const char* suffix;
    };
    std::vector<SBase> bases;
    for (const bool big : { false, true }) {
        const std::string order = big ? " MM" : " II";
        SRawTiff strips = RawKindTiff(c_RawKinds[0], big);
        strips.strips = 2;
        SRawTiff tiles = strips;
        tiles.tiled = true;
        bases.push_back({ "DNG strips" + order, strips, "dng" });
        bases.push_back({ "DNG tiles" + order, tiles, "dng" });
        bases.push_back({ "NEF" + order, RawKindTiff(c_RawKinds[2], big), "nef" });
    }
    std::vector<SRawLoad> loads;
    std::vector<std::pair<size_t, int>> cases; // (a file, its samples; -1: missing)
    for (const SBase& base : bases) {
        for (const int samples : { 1, -1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 65535 }) {
            SRawTiff tiff = base.tiff;
            tiff.rawFields.push_back({ 277, 3, samples < 0 ? std::vector<double>{} : std::vector<double>{ double(samples) } });
            SRawLoad c;
            c.trace = base.name + ", SamplesPerPixel " + std::to_string(samples);
            c.suffix = base.suffix;
            c.bytes = TestSupport::RawTiffFile(tiff).bytes;
            cases.emplace_back(loads.size(), samples);
            loads.push_back(std::move(c));
        }
    }
    // linear raw of three samples (one BitsPerSample value for them all)
    const size_t linearControl = loads.size();
    for (const int samples : { 3, 9, 11, 0 }) {
        SRawTiff tiff = RawKindTiff(c_RawKinds[0], false);
        tiff.samples = 3;
        tiff.rawFields = { { 262, 3, { 34892 } }, { 277, 3, { double(samples) } }, { 33421, 3, {} }, { 33422, 1, {} } };
        SRawLoad c;
        c.trace = "DNG linear raw, SamplesPerPixel " + std::to_string(samples);
        c.suffix = "dng";
        c.bytes = TestSupport::RawTiffFile(tiff).bytes;
        cases.emplace_back(loads.size(), samples);
        loads.push_back(std::move(c));
    }
    LayoutLoadAll(dir, &loads);
    for (size_t k = 0; k < cases.size(); ++k) {
        const auto [at, samples] = cases[k];
        const SRawLoad& c = loads[at];
        const bool linear = at >= linearControl;
        const SRawLoad& control = loads[linear ? linearControl : at - (k % 13)];
        SCOPED_TRACE(c.trace);
        ASSERT_EQ(control.loaded.rfind("refused", 0), std::string::npos) << control.loaded;
        const bool equal = linear ? samples == 3 : samples == 1 || samples < 0;
        if (equal)
            EXPECT_EQ(c.loaded, control.loaded);
        else
            EXPECT_TRUE(LayoutNames(c.loaded, 277)) << c.loaded;
        EXPECT_FALSE(c.decoderFailed) << c.reason.toStdString();
    }
}

namespace {

// The fields beside the layout that LibRaw reads, each of values that load
// (in a DNG and in another TIFF-based RAW file).
std::vector<SRawField> BesideFields()
{
    std::vector<double> curve, deltaH, deltaV;
    for (int v = 0; v < 4096; ++v)
        curve.push_back(v);
    for (int k = 0; k < 64; ++k)
        deltaH.insert(deltaH.end(), { 3, 1 });
    for (int k = 0; k < 48; ++k)
        deltaV.insert(deltaV.end(), { 2, 1 });
    return { { 33421, 3, { 2, 2 } },         { 33422, 1, { 0, 1, 1, 2 } },   { 50710, 1, { 0, 1, 2 } },
             { 50711, 3, { 1 } },            { 50712, 3, curve },            { 50713, 3, { 1, 1 } },
             { 50714, 3, { 64 } },           { 50715, 10, deltaH },          { 50716, 10, deltaV },
             { 50717, 3, { 4000 } },         { 50718, 5, { 1, 1, 1, 1 } },   { 50719, 3, { 2, 2 } },
             { 50720, 3, { 60, 44 } },       { 50829, 3, { 0, 2, 48, 64 } }, { 50830, 3, { 0, 0, 48, 2 } } };
}

// The values TIFF gives an entry: of its type's size (BigTIFF's 64-bit
// integers too), inside the entry where they fit, else at its offset; a
// RATIONAL as its numerator and denominator. Empty for a type TIFF does not
// define, for ASCII and for values not all in the file.
std::vector<double> TiffGives(const QByteArray& f, qsizetype entry)
{
    const bool big = f.startsWith("MM");
    auto get = [&](qsizetype at, int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(uint8_t(f[at + i])) << (8 * (big ? bytes - 1 - i : i));
        return v;
    };
    const unsigned type = unsigned(get(entry + 2, 2));
    const uint64_t count = get(entry + 4, 4);
    static const int c_Sizes[19] = { 0, 1, 0, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8 };
    const int size = type < 19 ? c_Sizes[type] : 0;
    const qsizetype at = size && count * size <= 4 ? entry + 8 : qsizetype(get(entry + 8, 4));
    std::vector<double> values;
    if (!size || at < 0 || count > uint64_t(f.size()) || at + qsizetype(count) * size > f.size())
        return values;
    for (uint64_t i = 0; i < count; ++i) {
        const qsizetype p = at + qsizetype(i) * size;
        const uint64_t v = get(p, size == 8 && (type == 5 || type == 10) ? 4 : size);
        switch (type) {
        case 5: values.insert(values.end(), { double(v), double(get(p + 4, 4)) }); break;
        case 10: values.insert(values.end(), { double(int32_t(v)), double(int32_t(get(p + 4, 4))) }); break;
        case 6: values.push_back(int8_t(v)); break;
        case 8: values.push_back(int16_t(v)); break;
        case 9: values.push_back(int32_t(v)); break;
        case 17: values.push_back(double(int64_t(v))); break;
        case 11: { const uint32_t b = uint32_t(v); float x; std::memcpy(&x, &b, 4); values.push_back(x); break; }
        case 12: { double x; std::memcpy(&x, &v, 8); values.push_back(x); break; }
        default: values.push_back(double(v)); break;
        }
    }
    return values;
}

// The field as the values TIFF gives it written as a type LibRaw reads
// right (a number as a DOUBLE, an integer as a LONG or SHORT, a byte as a
// BYTE); false where no such type holds them.
bool WrittenPlainly(uint16_t tag, uint16_t type, std::vector<double> values, SRawField* field)
{
    if (values.empty())
        return false;
    if (type == 5 || type == 10) {
        std::vector<double> quotients;
        for (size_t i = 0; i + 1 < values.size(); i += 2) {
            if (values[i + 1] == 0)
                return false;
            quotients.push_back(values[i] / values[i + 1]);
        }
        values = quotients;
    }
    const bool number = tag == 50714 || tag == 50715 || tag == 50716 || tag == 50718 || tag == 50719 || tag == 50720;
    const uint16_t plain = number ? 12
                           : tag == 50717 || tag == 50829 || tag == 50830 ? 4
                           : tag == 33422 || tag == 50710                 ? 1
                                                                          : 3;
    const double limit = plain == 4 ? 4294967295.0 : plain == 3 ? 65535 : 255;
    for (const double v : values)
        if (!(v == v) || (plain != 12 && (v < 0 || v > limit || v != double(int64_t(v)))))
            return false;
    *field = { tag, plain, values };
    return true;
}

} // namespace

TEST(RawLayout, FieldsBesideTheLayoutOfEveryTypeNumberLoadAsTheirControlOrAreRefusedNamingThem)
{
    // LibRaw reads the fields beside the layout (black and white levels,
    // linearisation, active area, crop, scale, masked areas, the colour
    // filter's fields) from any directory by its own size of each type and
    // its own readers (a number by the type, a SHORT or a LONG, 2 bytes or
    // a byte whatever the type): BlackLevel typed 15 to 18 it read at the
    // offset in the entry and the picture changed without a word. Each
    // field of a DNG's and a NEF's raw directory, both byte orders, given
    // every type number with its count and value bytes kept, loads as its
    // control (or as what the retyped entry gives, where that is another
    // value LibRaw reads as TIFF gives it: the same picture as that value
    // written plainly) or is refused naming the entry. BlackLevel and WhiteLevel
    // written as each type that can hold them load as their control where
    // LibRaw reads the type as TIFF gives it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<uint32_t> types;
    for (uint32_t type = 0; type <= 20; ++type)
        types.push_back(type);
    types.insert(types.end(), { 255, 65535 });
    struct SCase
    {
        size_t load, control;
        uint16_t tag;
        uint32_t type;
        bool mustEqual;
        SRawTiff tiff;          // the control's
        std::vector<double> gives; // what TIFF gives the entry
        size_t plain = SIZE_MAX; // the load of those values written plainly
    };
    std::vector<SRawLoad> loads;
    std::vector<SCase> cases;
    for (const SRawKind* kind : { &c_RawKinds[0], &c_RawKinds[2] })
        for (const bool big : { false, true }) {
            SRawTiff tiff = RawKindTiff(*kind, big);
            tiff.rawFields = BesideFields();
            const TestSupport::SRawTiffFile base = TestSupport::RawTiffFile(tiff);
            const std::string name = std::string(kind->suffix) + (big ? " MM" : " II");
            const size_t control = loads.size();
            loads.push_back({ name + " control", kind->suffix, base.bytes, false, {}, {}, false, {} });
            for (const SRawField& field : BesideFields()) {
                const qsizetype entry = RawEntry(base.bytes, base.rawDirectory, field.tag);
                ASSERT_GT(entry, 0) << field.tag;
                for (const uint32_t type : types) {
                    if (type == field.type)
                        continue;
                    SRawLoad c;
                    c.trace = name + ", tag " + std::to_string(field.tag) + ", type " + std::to_string(type);
                    c.suffix = kind->suffix;
                    c.bytes = base.bytes;
                    RawPut16(c.bytes, entry + 2, type);
                    // (a SHORT of positive values is the same as SSHORT to a reader of numbers)
                    const bool number = field.tag == 50714 || field.tag == 50719 || field.tag == 50720;
                    cases.push_back({ loads.size(), control, field.tag, type, number && type == 8, tiff,
                                      TiffGives(c.bytes, entry) });
                    loads.push_back(std::move(c));
                }
            }
            // BlackLevel 64 and WhiteLevel 4000 as each type that holds them
            for (const uint16_t tag : { 50714, 50717 }) {
                const double value = tag == 50714 ? 64 : 4000;
                SRawTiff level = tiff;
                level.rawFields.push_back({ tag, 3, { value } });
                const size_t levelControl = loads.size();
                loads.push_back(
                    { name + " level control", kind->suffix, TestSupport::RawTiffFile(level).bytes, false, {}, {}, false, {} });
                for (const uint16_t type : { 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18 }) {
                    if (value > 127 && (type == 1 || type == 6 || type == 7))
                        continue;
                    SRawTiff typed = tiff;
                    typed.rawFields.push_back(
                        { tag, type, type == 5 || type == 10 ? std::vector<double>{ value, 1 } : std::vector<double>{ value } });
                    SRawLoad c;
                    c.trace = name + ", tag " + std::to_string(tag) + " written as type " + std::to_string(type);
                    c.suffix = kind->suffix;
                    c.bytes = TestSupport::RawTiffFile(typed).bytes;
                    // LibRaw reads these as TIFF gives them: a number by its type,
                    // an integer of 4 bytes as a LONG
                    const bool right = tag == 50714 ? type <= 12 && type != 2
                                                    : type == 4 || type == 9 || type == 13 || type == 5;
                    cases.push_back({ loads.size(), levelControl, tag, type, right, level, {} });
                    loads.push_back(std::move(c));
                }
            }
        }
    LayoutLoadAll(dir, &loads);
    // loaded as another picture: the values TIFF gives, written plainly
    std::vector<SRawLoad> plain;
    for (SCase& k : cases) {
        SRawField field;
        if (loads[k.load].loaded == loads[k.control].loaded || LayoutNames(loads[k.load].loaded, k.tag) ||
            !WrittenPlainly(k.tag, uint16_t(k.type), k.gives, &field))
            continue;
        SRawTiff tiff = k.tiff;
        tiff.rawFields.push_back(field);
        k.plain = plain.size();
        plain.push_back({ loads[k.load].trace + " written plainly", loads[k.load].suffix,
                          TestSupport::RawTiffFile(tiff).bytes, false, {}, {}, false, {} });
    }
    LayoutLoadAll(dir, &plain);
    int refused = 0, equal = 0;
    for (const SCase& k : cases) {
        const SRawLoad& c = loads[k.load];
        const SRawLoad& control = loads[k.control];
        SCOPED_TRACE(c.trace);
        ASSERT_EQ(control.loaded.rfind("refused", 0), std::string::npos) << control.loaded;
        const bool asGiven = k.plain != SIZE_MAX && c.loaded == plain[k.plain].loaded &&
                             plain[k.plain].loaded.rfind("refused", 0) == std::string::npos;
        EXPECT_TRUE(c.loaded == control.loaded || asGiven || LayoutNames(c.loaded, k.tag)) << c.loaded;
        if (k.mustEqual)
            EXPECT_EQ(c.loaded, control.loaded);
        EXPECT_FALSE(c.decoderFailed) << c.reason.toStdString();
        refused += c.loaded != control.loaded;
        equal += c.loaded == control.loaded;
        // the refusal the layout reading gives: the entry as the file has it
        for (const RawLayout::SDirectory& d : LayoutRead(c.bytes).directories)
            if (d.refusal == ERefusal::EntryMisread) {
                EXPECT_EQ(RawLayout::EntryTag(d.detail), k.tag);
                EXPECT_EQ(RawLayout::EntryType(d.detail), k.type);
            }
    }
    // (both outcomes are there: types LibRaw reads as TIFF gives them, and others)
    EXPECT_GT(refused, 0);
    EXPECT_GT(equal, 0);
}

TEST(RawLayout, CollectedEntriesLibRawReadsOtherwiseLoadAsTheirControlOrAreRefusedNamingThem)
{
    // PEFs of SHORT strip offsets (big-endian: read as value << 16, a
    // picture of zeros; two strips: read as one LONG, refused): equal to
    // their controls; a tiled colour filter DNG of SamplesPerPixel 2 and
    // BlackLevel typed 15 and 18 (another picture): refused naming the
    // entry; DNGs whose raw directory is named by a SubIFDs entry typed
    // SHORT: as their twins behind a LONG one
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto fixture = [](const char* name) {
        QFile f(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile-11-raw/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct
    {
        const char* file;
        const char* control;
        uint16_t named; // 0: equal to the control
        const char* refusal;
    } c_Files[] = {
        { "big_pef_MM_s1_offS_cntL.pef", "big_pef_MM_s1_offL_cntL.pef", 0, "" },
        { "pef_II_s2_offS_cntL.pef", "pef_II_s2_offL_cntL.pef", 0, "" },
        { "c_II_dng_tile__raw_277_v2.dng", "c_II_dng_tile__ctrl.dng", 277, "mit dem Wert 2" },
        { "x_II_dng__raw_50714_t15.dng", "x_II_dng__ctrl.dng", 50714, "Typ 15, Anzahl 1" },
        { "x_MM_dng__raw_50714_t18.dng", "x_MM_dng__ctrl.dng", 50714, "Typ 18, Anzahl 1" },
        // the raw directory behind a SubIFDs entry typed SHORT: as behind a LONG one
        { "x_II_dng__sub330_short.dng", "x_II_dng__ctrl.dng", 0, "" },
        { "bl15_sub_short.dng", "x_II_dng__ctrl.dng", 50714, "Typ 15, Anzahl 1" },
        { "sub_short_II.dng", "sub_long_II.dng", 0, "" },
    };
    for (const auto& c : c_Files) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = fixture(c.file), controlBytes = fixture(c.control);
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_FALSE(controlBytes.isEmpty());
        const std::string control = LayoutLoaded(dir, c.control, controlBytes);
        ASSERT_EQ(control.rfind("refused", 0), std::string::npos) << control;
        const std::string loaded = LayoutLoaded(dir, c.file, bytes);
        if (!c.named) {
            EXPECT_EQ(loaded, control);
            EXPECT_EQ(LayoutDecoded(bytes, 0), LayoutDecoded(controlBytes, 0));
        } else {
            EXPECT_TRUE(LayoutNames(loaded, c.named)) << loaded;
            EXPECT_NE(loaded.find(c.refusal), std::string::npos) << loaded;
            EXPECT_EQ(FreeImageGetFileType(dir.filePath(QLatin1String(c.file))), int(FIF_RAW));
            LayoutExpectDecoderEndsByItself(bytes);
        }
    }
}

TEST(RawLayout, BlackLevelIsReadByItsRepeatAsLibRawReadsItOrRefusedNamingIt)
{
    // LibRaw reads BlackLevel's values by BlackLevelRepeatDim (one value
    // where the repeat has fewer than two cells, else the repeat's cells,
    // else none), the repeat LibRaw read last, of any directory: of another
    // count than the repeat's cells it read none or fewer (black 0). Such a
    // count is refused naming the entry; the cells of a 2 x 2 repeat load,
    // their own picture, in a DNG and a NEF.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char* name;
        std::vector<double> repeat, black;
        bool loads;
    } c_Cases[] = {
        { "one value", {}, { 64 }, true },
        { "2 x 2, four values", { 2, 2 }, { 60, 64, 68, 72 }, true },
        { "1 x 1, one value", { 1, 1 }, { 64 }, true },
        { "no repeat, four values", {}, { 60, 64, 68, 72 }, false },
        { "no repeat, two values", {}, { 60, 64 }, false },
        { "2 x 2, one value", { 2, 2 }, { 64 }, false },
        { "2 x 2, two values", { 2, 2 }, { 60, 64 }, false },
        { "1 x 2, four values", { 1, 2 }, { 60, 64, 68, 72 }, false },
    };
    std::vector<SRawLoad> loads;
    for (const SRawKind* kind : { &c_RawKinds[0], &c_RawKinds[2] })
        for (const bool big : { false, true })
            for (const auto& c : c_Cases) {
                SRawTiff tiff = RawKindTiff(*kind, big);
                tiff.rawFields = { { 50713, 3, c.repeat }, { 50714, 3, c.black } };
                SRawLoad load;
                load.trace = std::string(kind->suffix) + (big ? " MM, " : " II, ") + c.name;
                load.suffix = kind->suffix;
                load.bytes = TestSupport::RawTiffFile(tiff).bytes;
                loads.push_back(std::move(load));
            }
    // linear raw of three samples: a value a sample loads; of a 2 x 2
    // repeat LibRaw reads the first four of the twelve values alone
    const size_t linear = loads.size();
    for (const bool repeated : { false, true }) {
        SRawTiff tiff = RawKindTiff(c_RawKinds[0], false);
        tiff.samples = 3;
        tiff.rawFields = { { 262, 3, { 34892 } }, { 277, 3, { 3 } }, { 33421, 3, {} }, { 33422, 1, {} } };
        std::vector<double> black;
        for (int k = 0; k < (repeated ? 12 : 3); ++k)
            black.push_back(60 + k);
        tiff.rawFields.push_back({ 50713, 3, repeated ? std::vector<double>{ 2, 2 } : std::vector<double>{} });
        tiff.rawFields.push_back({ 50714, 3, black });
        SRawLoad load;
        load.trace = repeated ? "linear raw, 2 x 2, twelve values" : "linear raw, three values";
        load.suffix = "dng";
        load.bytes = TestSupport::RawTiffFile(tiff).bytes;
        loads.push_back(std::move(load));
    }
    // the repeat LibRaw read last, of another directory: the raw SubIFD's
    // (read where the first directory names it, before the first
    // directory's own fields) for the first directory's BlackLevel, none
    // yet for the SubIFD's BlackLevel under a first directory's repeat
    for (const bool inRaw : { true, false }) {
        SRawTiff tiff = RawKindTiff(c_RawKinds[0], false);
        const std::vector<SRawField> repeated = { { 50713, 3, { 2, 2 } }, { 50714, 3, { 60, 64, 68, 72 } } };
        const std::vector<SRawField> alone = { { 50714, 3, { 64 } } };
        tiff.rawFields = inRaw ? repeated : alone;
        tiff.previewFields = inRaw ? alone : std::vector<SRawField>{ repeated.front() };
        SRawLoad load;
        load.trace = inRaw ? "the SubIFD's repeat, one value in the first directory"
                           : "the first directory's repeat, one value in the SubIFD";
        load.suffix = "dng";
        load.bytes = TestSupport::RawTiffFile(tiff).bytes;
        loads.push_back(std::move(load));
    }
    LayoutLoadAll(dir, &loads);
    EXPECT_EQ(loads[linear].loaded.rfind("refused", 0), std::string::npos) << loads[linear].loaded;
    EXPECT_TRUE(LayoutNames(loads[linear + 1].loaded, 50714)) << loads[linear + 1].loaded;
    EXPECT_TRUE(LayoutNames(loads[linear + 2].loaded, 50714)) << loads[linear + 2].loaded;
    EXPECT_EQ(loads[linear + 3].loaded.rfind("refused", 0), std::string::npos) << loads[linear + 3].loaded;
    for (size_t k = 0; k < linear; ++k) {
        const SRawLoad& c = loads[k];
        SCOPED_TRACE(c.trace);
        const size_t first = k - k % std::size(c_Cases);
        if (c_Cases[k % std::size(c_Cases)].loads) {
            EXPECT_EQ(c.loaded.rfind("refused", 0), std::string::npos) << c.loaded;
        } else {
            EXPECT_TRUE(LayoutNames(c.loaded, 50714)) << c.loaded;
            EXPECT_NE(c.loaded.find("Typ 3, Anzahl"), std::string::npos) << c.loaded;
        }
        EXPECT_FALSE(c.decoderFailed) << c.reason.toStdString();
        // (one value of a repeat of one cell: one picture; the 2 x 2 cells another)
        if (k % std::size(c_Cases) == 2)
            EXPECT_EQ(c.loaded, loads[first].loaded);
        if (k % std::size(c_Cases) == 1)
            EXPECT_NE(c.loaded, loads[first].loaded);
    }
}

TEST(RawLayout, SubIfdsOfEveryIntegerTypeAreFollowedWhereLibRawReadsThemOrRefusedNamingTheEntry)
{
    // LibRaw follows SubIFDs whatever the entry's type, reading a LONG at
    // each 4 bytes of its values: one SHORT little-endian as its value,
    // big-endian as its value times 65,536, a BYTE as the entry's four
    // bytes. The raw directory LibRaw follows is judged and laid anew as
    // behind a LONG entry (BlackLevel typed 15 refused naming it, SHORT
    // strip tables laid anew as LONGs): each DNG loads equal to its LONG
    // twin; where LibRaw reads other offsets than TIFF gives (big-endian
    // SHORT, BYTE) the file is refused naming SubIFDs.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SContent
    {
        const char* name;
        uint16_t stripTables;
        std::vector<SRawField> rawFields;
    };
    const std::vector<SContent> contents = {
        { "plain", 4, {} },
        { "BlackLevel typed 15", 4, { { 50714, 15, { 200 } } } },
        { "SHORT strip tables", 3, {} },
    };
    struct SSubType
    {
        uint16_t type;
        bool big;
        bool equal; // else refused naming SubIFDs
    };
    const SSubType c_Types[] = {
        { 4, false, true }, { 13, false, true }, { 3, false, true }, { 1, false, false },
        { 4, true, true },  { 13, true, true },  { 3, true, false }, { 1, true, false },
    };
    std::vector<SRawLoad> loads;
    std::vector<std::pair<size_t, const SSubType*>> cases; // (a load, its type; its twin the LONG one before)
    for (const SContent& content : contents)
        for (const SSubType& t : c_Types) {
            SRawTiff tiff = RawKindTiff(c_RawKinds[0], t.big);
            tiff.strips = 2;
            tiff.offsetsType = tiff.countsType = content.stripTables;
            tiff.rawFields = content.rawFields;
            const TestSupport::SRawTiffFile made = TestSupport::RawTiffFile(tiff);
            QByteArray bytes = made.bytes;
            const qsizetype entry = RawEntry(bytes, made.previewDirectory, 330);
            ASSERT_GT(entry, 0);
            RawPut16(bytes, entry + 2, t.type);
            // a big-endian SHORT: its value in the entry's first two bytes
            if (t.type == 3 && t.big) {
                RawPut16(bytes, entry + 8, unsigned(made.rawDirectory));
                RawPut16(bytes, entry + 10, 0);
            }
            SRawLoad c;
            c.trace = std::string(content.name) + ", SubIFDs typed " + std::to_string(t.type) +
                      (t.big ? ", big-endian" : ", little-endian");
            c.suffix = "dng";
            c.bytes = bytes;
            c.preview = true;
            cases.emplace_back(loads.size(), &t);
            loads.push_back(std::move(c));
        }
    LayoutLoadAll(dir, &loads);
    for (size_t i = 0; i < cases.size(); ++i) {
        const SRawLoad& c = loads[cases[i].first];
        const SSubType& t = *cases[i].second;
        SCOPED_TRACE(c.trace);
        // the twin: the LONG entry of the same content and byte order
        const SRawLoad& twin = loads[i / std::size(c_Types) * std::size(c_Types) + (t.big ? 4 : 0)];
        if (c.trace.find("BlackLevel") != std::string::npos)
            ASSERT_TRUE(LayoutNames(twin.loaded, 50714)) << twin.loaded;
        else
            ASSERT_EQ(twin.loaded.rfind("9 64x48 ", 0), 0u) << twin.loaded;
        // (a refusal without the file's name)
        const auto outcome = [](const std::string& loaded) {
            const size_t name = loaded.find(" ist ");
            return loaded.rfind("refused", 0) == 0 && name != std::string::npos ? loaded.substr(name) : loaded;
        };
        if (t.equal) {
            EXPECT_EQ(outcome(c.loaded), outcome(twin.loaded));
            EXPECT_EQ(c.previewLoaded, twin.previewLoaded);
        } else {
            EXPECT_TRUE(LayoutNames(c.loaded, 330)) << c.loaded;
            EXPECT_NE(c.loaded.find("Typ " + std::to_string(t.type) + ", Anzahl 1"), std::string::npos) << c.loaded;
            EXPECT_FALSE(c.decoderFailed) << c.reason.toStdString();
        }
        // the copy read again: the raw directory where it names it, nothing left to lay anew
        const QByteArray copy = LayoutCopy(c.bytes);
        if (!copy.isEmpty() && t.equal) {
            const RawLayout::SFile read = LayoutRead(copy);
            EXPECT_EQ(RawLayout::FirstRefused(read) == nullptr, RawLayout::FirstRefused(LayoutRead(c.bytes)) == nullptr);
            EXPECT_TRUE(LayoutCopy(copy).isEmpty());
        }
    }
}
