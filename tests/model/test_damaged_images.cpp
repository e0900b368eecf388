// Damaged image files of every format FreeImage writes here (plus an
// uncompressed PSD and an RLE BMP encoded by the test): cut in half, only
// the first 120 or 40 bytes, the second half zeroed, garbage after the signature, and
// a header claiming 30000 x 30000 pixels. Each load ends within seconds, fails with a message naming
// the file (or, where zeros are valid pixels, may load), and a lying header
// is refused before anything is decoded. Then the read guard: a named pipe,
// a folder, a link loop, a link to /dev/zero and an oversized file are
// refused by the reader and the loader threads without blocking.

#include "support/bmp_rle8.h"
#include "foundation/file_guard.h"
#include "model/image_files.h"
#include "model/image_loader.h"
#include "support/progress_recorder.h"
#include "tests/support/child_process.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The size turns up again in other shapes: as 0x60 and 0x40 in the GIF descriptor searched by Lie,
// as single WBMP bytes below 128, and as the text 96x64 handed to ImageMagick. Change all of them
// together.
constexpr int c_iW = 96, c_iH = 64;
// Fits the 16-bit size fields of TGA, GIF and JPEG, even read as signed (limit 32767). As 24-bit
// pixels the claim amounts to 30000 * 30000 * 3 = 2.7 GB.
constexpr int c_iLie = 30000;

// The values index c_DamageNames, so both lists must keep the same order.
enum EDamage { eTRUNCATED, eHEAD_ONLY, eSIGNATURE_ONLY, eZERO_TAIL, eGARBAGE, eLIE };
const char* const c_DamageNames[] = { "truncated", "head-only", "signature-only", "zero-tail", "garbage", "lie" };

enum EPixels { eRGB8, eRGB16, eRGBF, eGREY8, eBILEVEL, eSMALL };

// One row of the test table. The name is also a key: WriteIntact compares it to pick the files it
// re-encodes, and it becomes the file name in the temporary folder, so it has to be unique.
struct SFormat
{
    FREE_IMAGE_FORMAT fif;
    const char* name;   // file name, extension included
    EPixels pixels;
    int flags;
    bool rawPixels;     // uncompressed: zeros and garbage are valid pixels
};

// The last test takes row 3, the progressive JPEG, by its index; a row inserted before it would
// shift that choice.
const SFormat c_Formats[] = {
    { FIF_BMP, "a.bmp", eRGB8, 0, true },           { FIF_BMP, "rle.bmp", eGREY8, 0, false },
    { FIF_JPEG, "a.jpg", eRGB8, 0, false },         { FIF_JPEG, "prog.jpg", eRGB8, JPEG_PROGRESSIVE, false },
    { FIF_PNG, "a.png", eRGB16, 0, false },         { FIF_TIFF, "a.tif", eRGB16, TIFF_NONE, false },
    { FIF_TIFF, "lzw.tif", eRGB16, TIFF_LZW, false }, { FIF_TARGA, "a.tga", eRGB8, 0, true },
    { FIF_TARGA, "rle.tga", eRGB8, TARGA_SAVE_RLE, false }, { FIF_PPM, "a.ppm", eRGB16, PNM_SAVE_RAW, true },
    { FIF_PGM, "a.pgm", eGREY8, PNM_SAVE_RAW, true }, { FIF_PPM, "ascii.ppm", eRGB8, PNM_SAVE_ASCII, true },
    { FIF_PFM, "a.pfm", eRGBF, 0, true },           { FIF_PSD, "a.psd", eRGB8, 0, false },
    { FIF_PSD, "raw.psd", eRGB8, 0, true },        { FIF_EXR, "a.exr", eRGBF, 0, false },
    { FIF_EXR, "none.exr", eRGBF, EXR_NONE, false }, { FIF_HDR, "a.hdr", eRGBF, 0, false },
    { FIF_WEBP, "a.webp", eRGB8, 0, false },        { FIF_WEBP, "lossless.webp", eRGB8, WEBP_LOSSLESS, false },
    { FIF_JP2, "a.jp2", eRGB8, 0, false },          { FIF_J2K, "a.j2k", eRGB8, 0, false },
    { FIF_GIF, "a.gif", eGREY8, 0, false },         { FIF_ICO, "a.ico", eSMALL, 0, true },
    { FIF_WBMP, "a.wbmp", eBILEVEL, 0, true },      { FIF_XPM, "a.xpm", eRGB8, 0, false },
};

// ---- Writing the intact files --------------------------------------------------------

FIBITMAP* MakeBitmap(EPixels pixels)
{
    // The caller owns the returned bitmap. Every kind starts from this 24-bit picture.
    FIBITMAP* rgb = FreeImage_Allocate(c_iW, c_iH, 24);
    // A fixed seed gives the same picture in each run, so a failing case can be repeated.
    std::mt19937 random(7);
    for (int y = 0; y < c_iH; ++y) {
        BYTE* line = FreeImage_GetScanLine(rgb, y);
        for (int x = 0; x < c_iW; ++x) {
            // Integer scaling: x = 95 gives 95 * 255 / 96 = 252. Red and green are smooth ramps,
            // while blue carries six bits of noise that keep the compressed files from shrinking
            // to almost nothing.
            line[3 * x + FI_RGBA_RED] = BYTE(x * 255 / c_iW);
            line[3 * x + FI_RGBA_GREEN] = BYTE(y * 255 / c_iH);
            line[3 * x + FI_RGBA_BLUE] = BYTE(random() & 0x3f);
        }
    }
    FIBITMAP* out = nullptr;
    switch (pixels) {
    // Hands out the source bitmap itself and so must leave before the unload below; the other
    // cases make a new bitmap and release the source.
    case eRGB8:
        return rgb;
    case eRGB16:
        out = FreeImage_ConvertToRGB16(rgb);
        break;
    case eRGBF:
        out = FreeImage_ConvertToRGBF(rgb);
        break;
    case eGREY8:
        out = FreeImage_ConvertTo8Bits(rgb);
        break;
    case eBILEVEL:
        out = FreeImage_Threshold(rgb, 128);
        break;
    case eSMALL:
        out = FreeImage_Rescale(rgb, 32, 32);
        break;
    }
    FreeImage_Unload(rgb);
    return out;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray DamagedImagesReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this function: the test is marked as failed, but the caller carries
// on. The data is flushed when f is destroyed, so callers may read the file back at once.
void WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

// No range check: at + 3 must lie inside d. The unsigned bytes prevent sign extension, so 00 00 75
// 30 reads as 30000.
uint32_t GetBE32(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
// Writing through the non-const operator[] detaches a shared QByteArray, so the intact bytes a
// copy was made from stay as they were. 30000 is stored as 00 00 75 30.
void PutBE32(QByteArray& d, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char(v >> (24 - 8 * i));
}
void PutBE16(QByteArray& d, qsizetype at, uint16_t v)
{
    d[at] = char(v >> 8);
    d[at + 1] = char(v);
}
// Low byte first: 30000 (0x7530) is stored as 30 75.
void PutLE16(QByteArray& d, qsizetype at, uint16_t v)
{
    d[at] = char(v);
    d[at + 1] = char(v >> 8);
}
void PutLE32(QByteArray& d, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char(v >> (8 * i));
}
uint16_t GetLE16(const QByteArray& d, qsizetype at)
{
    return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}
// Joins two 16-bit halves, the low one first.
uint32_t GetLE32(const QByteArray& d, qsizetype at)
{
    return uint32_t(GetLE16(d, at)) | uint32_t(GetLE16(d, at + 2)) << 16;
}

// FreeImage writes PSD with RLE rows: decode the merged image into an
// uncompressed PSD.
QByteArray PsdToRaw(const QByteArray& rle)
{
    // The fixed PSD header takes 26 bytes. Three sections follow, each a 4-byte length and then
    // its data, so an empty first section moves pos from 26 to 30. After the third one pos stands
    // on the 2-byte compression field.
    qsizetype pos = 26;
    pos += 4 + GetBE32(rle, pos);   // colour mode data
    pos += 4 + GetBE32(rle, pos);   // image resources
    pos += 4 + GetBE32(rle, pos);   // layers and masks
    const int channels = int(uint8_t(rle[12]) << 8 | uint8_t(rle[13]));
    const int height = int(GetBE32(rle, 14)), width = int(GetBE32(rle, 18));
    const int depth = int(uint8_t(rle[22]) << 8 | uint8_t(rle[23]));
    // Rounds up to whole bytes: 96 pixels of 8 bits give (768 + 7) / 8 = 96.
    const int rowBytes = (width * depth + 7) / 8;
    // Only compression 1 (RLE) can be decoded here. The empty result makes WriteIntact report
    // failure.
    if (rle[pos] != 0 || rle[pos + 1] != 1)
        return {};
    const int rows = channels * height;
    // A table with one 16-bit length per row of every channel comes before the data: 3 channels of
    // 64 rows make 192 entries, so the packed rows begin at pos + 2 + 384.
    qsizetype data = pos + 2 + 2 * qsizetype(rows);
    QByteArray planes;
    for (int r = 0; r < rows; ++r) {
        const int length = int(uint8_t(rle[pos + 2 + 2 * r]) << 8 | uint8_t(rle[pos + 3 + 2 * r]));
        const qsizetype end = data + length;
        QByteArray row;
        while (data < end) {
            // PackBits: n below 128 copies the next n + 1 bytes, n above 128 repeats the next byte
            // 257 - n times, and 128 does nothing. So 2 copies three bytes and 254 repeats one
            // byte three times.
            const int n = uint8_t(rle[data++]);
            if (n < 128) {
                row.append(rle.constData() + data, n + 1);
                data += n + 1;
            } else if (n > 128) {
                row.append(QByteArray(257 - n, rle[data++]));
            }
        }
        // Each row has to unpack to exactly its width; otherwise the planes would shift against
        // each other in the uncompressed file.
        if (row.size() != rowBytes)
            return {};
        planes.append(row);
    }
    // Everything before the compression field is kept. Two zero bytes mark the data as
    // uncompressed, and the table of row lengths is dropped because that form has none.
    QByteArray out = rle.left(pos);
    out.append('\0');
    out.append('\0');
    out.append(planes);
    return out;
}

// Returns the path of the written file, or an empty string when saving or re-encoding fails, which
// the first test turns into a failure.
QString WriteIntact(const QString& dir, const SFormat& f)
{
    FIBITMAP* bitmap = MakeBitmap(f.pixels);
    const QString path = dir + QLatin1Char('/') + QLatin1String(f.name);
    const bool saved = FreeImage_Save(f.fif, bitmap, QFile::encodeName(path).constData(), f.flags);
    FreeImage_Unload(bitmap);
    if (!saved)
        return {};
    // These two variants are first saved by FreeImage in its own encoding, then overwritten in
    // place with the re-encoded bytes.
    if (QLatin1String(f.name) == QLatin1String("raw.psd")) {
        const QByteArray raw = PsdToRaw(DamagedImagesReadAll(path));
        if (raw.isEmpty())
            return {};
        WriteAll(path, raw);
    }
    if (QLatin1String(f.name) == QLatin1String("rle.bmp"))
        WriteAll(path, TestSupport::BmpToRle8(DamagedImagesReadAll(path)));
    return path;
}

// ---- Damaging them -------------------------------------------------------------------

bool ReplaceFirst(QByteArray& d, const QByteArray& from, const QByteArray& to)
{
    // The new text may be longer, "96 64" grows to "30000 30000", and the bytes behind it move
    // along. That suits text headers, which have no fixed offsets.
    const qsizetype at = d.indexOf(from);
    if (at < 0)
        return false;
    d.replace(at, from.size(), to);
    return true;
}

// WBMP integer: groups of 7 bits, highest first, with the top bit set on all but the last byte.
// 30000 becomes 81 ea 30: 30000 & 0x7f is 0x30, the remaining 234 gives 0x6a with the top bit,
// then 1 with the top bit.
QByteArray MultiByte(uint32_t v)
{
    QByteArray out;
    out.prepend(char(v & 0x7f));
    for (v >>= 7; v; v >>= 7)
        out.prepend(char(0x80 | (v & 0x7f)));
    return out;
}

// The file with its header claiming c_iLie x c_iLie pixels; false when the
// test does not know where the format keeps its size.
bool Lie(const SFormat& f, QByteArray& d)
{
    const QByteArray size = QByteArray::number(c_iW) + ' ' + QByteArray::number(c_iH);
    const QByteArray lie = QByteArray::number(c_iLie) + ' ' + QByteArray::number(c_iLie);
    // Only size fields change. The pixel data still covers the small picture, so it is far too
    // short for what the header claims.
    switch (f.fif) {
    case FIF_BMP:
        PutLE32(d, 18, c_iLie);
        PutLE32(d, 22, c_iLie);
        return true;
    case FIF_PSD:
        PutBE32(d, 14, c_iLie);
        PutBE32(d, 18, c_iLie);
        return true;
    case FIF_TARGA:
        PutLE16(d, 12, c_iLie);
        PutLE16(d, 14, c_iLie);
        return true;
    case FIF_PPM:
    case FIF_PGM:
    case FIF_PFM:
        return ReplaceFirst(d, size, lie);
    case FIF_XPM:
        // The opening quote and the trailing space tie the match to the start of the values
        // string, not to the same digits elsewhere.
        return ReplaceFirst(d, '"' + size + ' ', '"' + lie + ' ');
    case FIF_HDR:
        // The Radiance resolution line names the height first.
        return ReplaceFirst(d, "-Y " + QByteArray::number(c_iH) + " +X " + QByteArray::number(c_iW),
                            "-Y " + QByteArray::number(c_iLie) + " +X " + QByteArray::number(c_iLie));
    case FIF_PNG:
        PutBE32(d, 16, c_iLie);
        PutBE32(d, 20, c_iLie);
        // The checksum covers the chunk type and the 13 bytes of IHDR data, 17 bytes from offset
        // 12, so it must be computed after both sizes are patched. With the old checksum the file
        // would be refused for that and the size never judged.
        PutBE32(d, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(d.constData() + 12), 17)));
        return true;
    case FIF_JPEG:
        // Looks for the first frame header, FF C0 (baseline) or FF C2 (progressive). Marker,
        // length and precision take 5 bytes, then come height and width. The loop bound keeps both
        // writes inside the data.
        for (qsizetype i = 2; i + 9 < d.size(); ++i)
            if (uint8_t(d[i]) == 0xff && (uint8_t(d[i + 1]) == 0xc0 || uint8_t(d[i + 1]) == 0xc2)) {
                PutBE16(d, i + 5, c_iLie);
                PutBE16(d, i + 7, c_iLie);
                return true;
            }
        return false;
    case FIF_TIFF: {
        // Offset 4 holds the position of the first directory: a 16-bit count, then entries of 12
        // bytes. The little-endian readers fit files that begin with "II".
        const uint32_t ifd = GetLE32(d, 4);
        const int entries = GetLE16(d, ifd);
        for (int e = 0; e < entries; ++e) {
            const qsizetype at = ifd + 2 + 12 * e;
            const int tag = GetLE16(d, at), type = GetLE16(d, at + 2);
            // Tags 256 and 257 are width and height. Type 3 is a 16-bit value in the first two
            // bytes of the value field; otherwise all four bytes are written. The strip tags keep
            // describing the real rows.
            if (tag == 256 || tag == 257) {
                if (type == 3)
                    PutLE16(d, at + 8, c_iLie);
                else
                    PutLE32(d, at + 8, c_iLie);
            }
        }
        return true;
    }
    case FIF_EXR: {
        // Attribute name and type name with their terminating zeros make 17 bytes; the explicit
        // length is needed because the literal contains zeros.
        const qsizetype at = d.indexOf(QByteArray("dataWindow\0box2i\0", 17));
        if (at < 0)
            return false;
        // A 4-byte attribute size follows the names, then xMin, yMin, xMax and yMax. The maxima
        // are inclusive, so with a minimum of 0 the value 29999 claims 30000 pixels.
        PutLE32(d, at + 17 + 4 + 8, c_iLie - 1);
        PutLE32(d, at + 17 + 4 + 12, c_iLie - 1);
        return true;
    }
    case FIF_GIF: {
        PutLE16(d, 6, c_iLie);
        PutLE16(d, 8, c_iLie);
        // GIF states the size twice: for the logical screen, patched above, and in the image
        // descriptor. This is the descriptor's start: 0x2c, left 0, top 0, width 0x60, height
        // 0x40.
        const QByteArray descriptor("\x2c\0\0\0\0\x60\0\x40\0", 9);
        const qsizetype at = d.indexOf(descriptor);
        if (at < 0)
            return false;
        PutLE16(d, at + 5, c_iLie);
        PutLE16(d, at + 7, c_iLie);
        return true;
    }
    case FIF_WBMP:
        // The old header is 4 bytes, since 96 and 64 each fit in one. The new one has 2 + 3 + 3 =
        // 8 bytes, so the file is put together anew instead of patched.
        d = QByteArray("\0\0", 2) + MultiByte(c_iLie) + MultiByte(c_iLie) + d.mid(4);
        return true;
    case FIF_ICO: {
        // The 6-byte icon header is followed by the first directory entry, whose last field, at
        // 12, is the offset of the image. A header size other than 40 means the image is no plain
        // bitmap, and the case is skipped.
        const uint32_t offset = GetLE32(d, 6 + 12);
        if (GetLE32(d, offset) != 40)
            return false;
        PutLE32(d, offset + 4, c_iLie);
        // The height in an icon's bitmap header counts the colour rows and the mask rows, hence
        // twice the claimed value.
        PutLE32(d, offset + 8, 2 * c_iLie);
        return true;
    }
    case FIF_WEBP: {
        bool any = false;
        qsizetype at = d.indexOf("VP8X");
        if (at >= 0) {
            for (int i = 0; i < 3; ++i) {
                // The canvas size is stored minus one in 24 bits, low byte first: 29999 is 2f 75
                // 00. Width starts 12 bytes after the chunk name, height 15.
                d[at + 12 + i] = char(((c_iLie - 1) >> (8 * i)) & 0xff);
                d[at + 15 + i] = char(((c_iLie - 1) >> (8 * i)) & 0xff);
            }
            any = true;
        }
        if ((at = d.indexOf("VP8 ")) >= 0) {
            // Lossy WebP has 14 bits for each side, at most 16383, so 30000 does not fit and 16000
            // is claimed. The sizes follow the 8-byte chunk header, a 3-byte frame tag and a
            // 3-byte start code.
            PutLE16(d, at + 8 + 6, 16000);
            PutLE16(d, at + 8 + 8, 16000);
            any = true;
        }
        if ((at = d.indexOf("VP8L")) >= 0) {
            // Lossless WebP packs width - 1 and height - 1 into 14 bits each, behind a signature
            // byte. The mask keeps the top four bits, alpha flag and version, unchanged.
            const uint32_t bits = uint32_t(16000 - 1) | uint32_t(16000 - 1) << 14 | (GetLE32(d, at + 9) & 0xf0000000u);
            PutLE32(d, at + 9, bits);
            any = true;
        }
        return any;
    }
    case FIF_J2K:
    case FIF_JP2: {
        bool any = false;
        // The ihdr box exists only in the JP2 container; the SIZ marker ff 51 below belongs to the
        // codestream in both formats. A JP2 file gets both patched so that they agree.
        qsizetype at = d.indexOf("ihdr");
        if (at >= 0) {
            PutBE32(d, at + 4, c_iLie);
            PutBE32(d, at + 8, c_iLie);
            any = true;
        }
        if ((at = d.indexOf(QByteArray("\xff\x51", 2))) >= 0) {
            PutBE32(d, at + 6, c_iLie);
            PutBE32(d, at + 10, c_iLie);
            PutBE32(d, at + 22, c_iLie);   // one tile of the whole image
            PutBE32(d, at + 26, c_iLie);
            any = true;
        }
        return any;
    }
    default:
        return false;
    }
}

QByteArray Damage(const SFormat& f, const QByteArray& intact, EDamage damage, bool* known)
{
    *known = true;
    // The copy shares its data until the first write, so intact can serve the next kind of damage.
    // Only the lying header can set known to false.
    QByteArray d = intact;
    switch (damage) {
    case eTRUNCATED:
        d.truncate(d.size() / 2);
        break;
    case eHEAD_ONLY:
        d.truncate(std::min<qsizetype>(d.size(), 120));
        break;
    case eSIGNATURE_ONLY:
        d.truncate(std::min<qsizetype>(d.size(), 40));
        break;
    case eZERO_TAIL:
        // With an odd size the middle byte belongs to the tail: of 101 bytes 50 stay and 51 become
        // zero.
        std::memset(d.data() + d.size() / 2, 0, size_t(d.size() - d.size() / 2));
        break;
    case eGARBAGE: {
        // The first 16 bytes survive, so the format is still recognised and the decoder itself
        // meets the garbage. The seed makes the bytes repeatable.
        std::mt19937 random(11);
        for (qsizetype i = 16; i < d.size(); ++i)
            d[i] = char(random());
        break;
    }
    case eLIE:
        *known = Lie(f, d);
        break;
    }
    return d;
}

// Whether the damaged file must fail to load; false where what remains are
// valid pixels of an uncompressed format, or a format without any check of
// its data (WebP has no checksum: zeros decode as a valid picture).
bool MustFail(const SFormat& f, EDamage damage)
{
    // TGA is left out even when run-length coded: four zero bytes are a packet of one black pixel,
    // so a zeroed tail is valid data.
    if (damage == eZERO_TAIL)
        return !f.rawPixels && f.fif != FIF_WEBP && f.fif != FIF_TARGA;
    if (damage == eGARBAGE)
        return !f.rawPixels;
    // Cut files and lying headers must fail in uncompressed formats too, because pixels are
    // missing there.
    return true;
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so even memory
// already freed again shows up in the difference.
long PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

TEST(DamagedImages, EveryFormatAndDamageEndsQuicklyAndNeverLoadsSilently)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const long rssBefore = PeakRssMB();
    // Counts the cases that really ran, for the check at the end.
    int cells = 0;
    for (const SFormat& f : c_Formats) {
        SCOPED_TRACE(f.name);
        const QString intactPath = WriteIntact(dir.path(), f);
        ASSERT_FALSE(intactPath.isEmpty()) << "FreeImage cannot write " << f.name;
        // the intact file loads, with its size
        FIBITMAP* intact = LoadImageToFiBitmap(intactPath, nullptr);
        // Without a working original, a refusal of the damaged copies would prove nothing.
        ASSERT_NE(intact, nullptr) << LastImageLoadError().toStdString();
        EXPECT_EQ(FreeImage_GetWidth(intact), f.pixels == eSMALL ? 32u : unsigned(c_iW));
        EXPECT_TRUE(LastImageLoadError().isEmpty());
        FreeImage_Unload(intact);

        const QByteArray bytes = DamagedImagesReadAll(intactPath);
        for (EDamage damage : { eTRUNCATED, eHEAD_ONLY, eSIGNATURE_ONLY, eZERO_TAIL, eGARBAGE, eLIE }) {
            SCOPED_TRACE(c_DamageNames[damage]);
            bool known = false;
            const QByteArray damaged = Damage(f, bytes, damage, &known);
            if (!known)
                continue;
            // The damage goes in front, as in "truncated-a.bmp", so that the extension stays
            // intact.
            const QString path = dir.path() + QStringLiteral("/%1-%2").arg(QLatin1String(c_DamageNames[damage]),
                                                                             QLatin1String(f.name));
            WriteAll(path, damaged);
            const auto start = std::chrono::steady_clock::now();
            FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const QString error = LastImageLoadError();
            EXPECT_LT(seconds, 10.0);
            ++cells;
            if (bitmap) {
                // A damaged file may load only where MustFail allows it, and then no wider than
                // the original.
                EXPECT_FALSE(MustFail(f, damage)) << "loaded as " << FreeImage_GetWidth(bitmap) << " x "
                                                  << FreeImage_GetHeight(bitmap);
                EXPECT_LE(FreeImage_GetWidth(bitmap), unsigned(c_iW));
                FreeImage_Unload(bitmap);
                continue;
            }
            // the message names the file
            EXPECT_TRUE(error.contains(QFileInfo(path).fileName())) << error.toStdString();
            if (damage == eLIE) {
                // refused from the header, before any pixel was decoded
                const bool beforeDecoding = error.contains(QStringLiteral("kürzer")) ||
                                            error.contains(QStringLiteral("Bildgröße")) ||
                                            error.contains(QStringLiteral("Kopfdaten"));
                EXPECT_TRUE(beforeDecoding) << error.toStdString();
            }
        }
    }
    // The table has 26 rows with 6 kinds of damage, 156 cases at most. The lower bound notices
    // when Lie starts skipping many formats.
    EXPECT_GT(cells, 100);
    // nothing near a lying header's size was ever allocated and touched
    EXPECT_LT(PeakRssMB() - rssBefore, 1024);
}

namespace {

// Sun raster run-length form of an uncompressed one (type 2): 0x80 n v
// repeats v n + 1 times, 0x80 0 is a single 0x80.
QByteArray RasToRle(const QByteArray& ras)
{
    // The 32-byte header and the colour map are copied unchanged; only the pixel bytes behind them
    // are encoded. Runs are searched over the whole block and may cross row ends.
    QByteArray out = ras.left(32);
    const qint64 mapLength = qint64(uint8_t(ras[28])) << 24 | qint64(uint8_t(ras[29])) << 16 |
                             qint64(uint8_t(ras[30])) << 8 | uint8_t(ras[31]);
    out += ras.mid(32, mapLength);
    const QByteArray data = ras.mid(32 + mapLength);
    for (qsizetype i = 0; i < data.size();) {
        qsizetype run = 1;
        // At most 256 equal bytes, since the count is stored as run - 1 in one byte.
        while (i + run < data.size() && data[i + run] == data[i] && run < 256)
            ++run;
        // Shorter runs stay literal because a coded run takes three bytes. 0x80 must always be
        // escaped: five 07 become 80 04 07, one 80 becomes 80 00, two become 80 01 80.
        if (run >= 3 || data[i] == char(0x80)) {
            out += char(0x80);
            out += char(run - 1);
            // A single 0x80 has no value byte; a reader would take an extra one for the next pixel
            // data.
            if (run > 1 || data[i] != char(0x80))
                out += data[i];
        } else {
            out += data.mid(i, run);
        }
        i += run;
    }
    out[23] = 2;   // type: byte-encoded
    return out;
}

} // namespace

// PCX, Sun raster and PICT, which FreeImage only reads: made by ImageMagick
// (the run-length raster re-encoded here), then cut. A cut file never loads
// as a whole picture.
TEST(DamagedImages, CutPcxRasterAndPictFilesAreRefused)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SMade
    {
        // The extension also tells ImageMagick which format to write.
        const char* name;
        QStringList options;
    };
    // The size has to equal c_iW x c_iH, which the loaded pictures are compared with.
    const QStringList picture = {QStringLiteral("-size"), QStringLiteral("96x64"), QStringLiteral("gradient:red-blue"),
                                 QStringLiteral("-fill"), QStringLiteral("yellow"), QStringLiteral("-draw"),
                                 QStringLiteral("rectangle 10,10 50,40")};
    const SMade made[] = {
        {"a.pcx", {QStringLiteral("-type"), QStringLiteral("TrueColor")}},
        {"p.pcx", {QStringLiteral("-colors"), QStringLiteral("200"), QStringLiteral("-type"), QStringLiteral("Palette")}},
        {"a.ras", {QStringLiteral("-type"), QStringLiteral("TrueColor")}},
        {"p.ras", {QStringLiteral("-colors"), QStringLiteral("200"), QStringLiteral("-type"), QStringLiteral("Palette")}},
        {"a.pict", {}},
    };
    QStringList files;
    for (const SMade& m : made) {
        const QString path = dir.filePath(QLatin1String(m.name));
        const TestSupport::SChildRun p = TestSupport::RunChild(convert, picture + m.options + QStringList{path});
        ASSERT_TRUE(p.finished) << p.error.toStdString();
        ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();
        files << path;
    }
    const QString rle = dir.filePath(QStringLiteral("rle.ras"));
    WriteAll(rle, RasToRle(DamagedImagesReadAll(dir.filePath(QStringLiteral("p.ras")))));
    // A smaller file shows that runs were really encoded, so the run-length reader gets exercised.
    ASSERT_LT(QFileInfo(rle).size(), QFileInfo(dir.filePath(QStringLiteral("p.ras"))).size());
    files << rle;

    for (const QString& intactPath : files) {
        SCOPED_TRACE(QFileInfo(intactPath).fileName().toStdString());
        FIBITMAP* intact = LoadImageToFiBitmap(intactPath, nullptr);
        ASSERT_NE(intact, nullptr) << LastImageLoadError().toStdString();
        EXPECT_EQ(FreeImage_GetWidth(intact), unsigned(c_iW));
        EXPECT_EQ(FreeImage_GetHeight(intact), unsigned(c_iH));
        FreeImage_Unload(intact);
        const QByteArray bytes = DamagedImagesReadAll(intactPath);
        // The 95 percent cut is the hardest to notice: only the end of the picture is missing.
        for (const double part : {0.5, 0.75, 0.95}) {
            SCOPED_TRACE(part);
            const QString path = dir.filePath(QStringLiteral("cut-%1-").arg(int(part * 100)) +
                                              QFileInfo(intactPath).fileName());
            WriteAll(path, bytes.left(qsizetype(double(bytes.size()) * part)));
            const auto start = std::chrono::steady_clock::now();
            FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
            EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
            // EXPECT instead of ASSERT, so that a bitmap loaded against expectation is still
            // released below.
            EXPECT_EQ(bitmap, nullptr);
            if (bitmap)
                FreeImage_Unload(bitmap);
            EXPECT_TRUE(LastImageLoadError().contains(QFileInfo(path).fileName())) << LastImageLoadError().toStdString();
        }
    }
}

namespace {

// Runs load on its own thread; a load stuck in opening the named pipe is
// released by opening the pipe's writing end, and reported.
template <typename F>
bool EndsWithinSeconds(F load, const QString& fifo)
{
    // Atomic because the worker sets it while this thread polls. It is set after load returns, so
    // results captured by load are complete once it is true.
    std::atomic<bool> done{ false };
    std::thread worker([&] {
        load();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Recorded before the pipe is released; otherwise a load that was freed only by the loop below
    // would count as in time.
    const bool inTime = done;
    while (!done) {
        // With O_NONBLOCK, opening for writing fails at once while nobody reads, so this thread
        // cannot get stuck itself. Open and close give a waiting reader the end of the file. It is
        // repeated until load returns, as load may open the pipe more than once.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The worker uses done and load by reference, so it must have ended before they go out of
    // scope.
    worker.join();
    return inTime;
}

} // namespace

TEST(DamagedImages, ReaderAndLoaderThreadsRefuseWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // All names carry image extensions, so the refusal has to come from the kind of file.
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    const QString folder = dir.filePath(QStringLiteral("folder.tif"));
    const QString loop = dir.filePath(QStringLiteral("loop.png"));
    const QString zero = dir.filePath(QStringLiteral("zero.bmp"));
    const QString oversized = dir.filePath(QStringLiteral("huge.tif"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    // A link to itself: opening it fails because the path never resolves.
    ASSERT_EQ(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    {
        // sparse: one byte over the limit of image files, nothing written
        QFile big(oversized);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // A valid little-endian TIFF signature, so that the size remains the reason to refuse. The
        // length is given because of the zero byte.
        big.write("II*\0", 4);
        ASSERT_TRUE(big.resize(Helper::ReadLimit::Image + 1));
    }
    const QStringList paths = { fifo, folder, loop, zero, oversized };

    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // A non-null start value, never dereferenced: the null check below passes only if the load
        // really returned null.
        FIBITMAP* bitmap = reinterpret_cast<FIBITMAP*>(1);
        QString error;
        EXPECT_TRUE(EndsWithinSeconds(
            [&] {
                bitmap = LoadImageToFiBitmap(path, nullptr);
                // Fetched on the worker thread, the same one that ran the load.
                error = LastImageLoadError();
            },
            fifo));
        EXPECT_EQ(bitmap, nullptr);
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    }

    // the loader threads, checking and loading
    for (bool load : { false, true }) {
        SCOPED_TRACE(load ? "load" : "check");
        CProgressRecorder progress({ 1 });
        CImageLoader loader;
        for (const QString& path : paths)
            loader.Add(path, load);
        EXPECT_TRUE(EndsWithinSeconds([&] { loader.Run(); }, fifo));
        // Results stand in the order of the Add calls, so index i belongs to paths[i]. The sizes
        // must match before the loop indexes them.
        ASSERT_EQ(loader.m_vecReadable.size(), paths.size());
        for (qsizetype i = 0; i < paths.size(); ++i) {
            EXPECT_FALSE(loader.m_vecReadable[i]) << paths[i].toStdString();
            EXPECT_EQ(loader.m_vecBitmaps[i], nullptr);
        }
        // Each path must occur in exactly one message: none would be a silent refusal, two a
        // double report.
        const QStringList errors = progress.Texts(2);
        for (const QString& path : paths)
            EXPECT_TRUE(errors.filter(QDir::toNativeSeparators(path)).size() == 1)
                << path.toStdString() << "\n" << errors.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(DamagedImages, DamagedFramesAreNamedByTheLoaderThreads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SFormat& jpeg = c_Formats[3];   // progressive: the cut keeps the scan header
    const QString good = WriteIntact(dir.path(), jpeg);
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    bool known = false;
    WriteAll(cut, Damage(jpeg, DamagedImagesReadAll(good), eTRUNCATED, &known));

    CProgressRecorder progress({ 1 });
    CImageLoader loader;
    loader.Add(good, true);
    loader.Add(cut, true);
    loader.Run();
    ASSERT_EQ(loader.m_vecBitmaps.size(), 2);
    EXPECT_NE(loader.m_vecBitmaps[0], nullptr);
    EXPECT_EQ(loader.m_vecBitmaps[1], nullptr);
    // the file passes the format check but is named as damaged, not fused
    EXPECT_TRUE(loader.m_vecReadable[1]);
    // One message in total, so the intact file must not cause any.
    const QStringList errors = progress.Texts(2);
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("cut.jpg"))) << errors[0].toStdString();
    // The bitmaps are released here after the run; the refused file left a null entry.
    for (FIBITMAP* b : loader.m_vecBitmaps)
        if (b)
            FreeImage_Unload(b);
}
