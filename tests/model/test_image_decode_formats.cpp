// The PNG, OpenEXR and WebP decoders against FreeImage's own loaders of the
// same formats: every variant of valid file, written here with the formats'
// libraries, decodes to the same bitmap (type, size, bits per pixel,
// palette, transparency, resolution, ICC profile, comments, pixel bits),
// header-only too. Damaged files (cut short, checksums broken, a header
// claiming a huge size, an OpenEXR chunk table pointing past the end) are
// refused as damaged without large allocations.

#include "engine/runtime/mp_settings.h"
#include "model/image_decode.h"
#include "model/image_file_check.h"
#include "model/image_files.h"
#include "support/heap_fill_decode.h"
#include "tests/support/child_process.h"

#include <FreeImage.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfPreviewImage.h>
#include <OpenEXR/ImfTiledOutputFile.h>
#include <Imath/half.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>
#include <png.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using ImageDecode::EOutcome;
using ImageDecode::SSource;

using FDecoder = EOutcome (*)(const SSource&, int, FIBITMAP**, QString*);

// Owns the decoded bitmap and unloads it when it goes out of scope, so a test may leave early
// through an ASSERT without freeing anything. Don't copy one: both copies would hold the same
// pointer and each would unload it.
struct SDecoded
{
    // Starts as a refusal, so an object no decoder has filled cannot pass for a successful decode.
    EOutcome outcome = EOutcome::Damaged;
    FIBITMAP* bitmap = nullptr;
    QString reason;
    ~SDecoded()
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
};

// The source holds just a pointer and a length, so the bytes must outlive the call; a temporary
// argument such as WritePng(c) lives until the full expression ends, which is enough. Give each
// decode a fresh SDecoded, as nothing here unloads a bitmap left from an earlier one.
void DecodeWith(FDecoder decoder, const QByteArray& bytes, int flags, SDecoded* out)
{
    const SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    out->outcome = decoder(source, flags, &out->bitmap, &out->reason);
}

// FreeImage's decoding of the same bytes.
FIBITMAP* ReferenceDecode(FREE_IMAGE_FORMAT fif, const QByteArray& bytes, int flags)
{
    // FreeImage reads straight from the given buffer without writing to it; the const_cast is
    // there because the function takes a plain BYTE pointer.
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData())),
                                            DWORD(bytes.size()));
    // Null when FreeImage refuses the data, which ExpectSameBitmap reports. Otherwise the caller
    // owns the bitmap and has to unload it, unlike the one inside SDecoded.
    FIBITMAP* bitmap = FreeImage_LoadFromMemory(fif, memory, flags);
    FreeImage_CloseMemory(memory);
    return bitmap;
}

// Keys are unique within a metadata model, so equal counts together with every reference key being
// found in the other bitmap prove that both hold the same set. Walking one side is therefore
// enough.
void ExpectSameTags(FREE_IMAGE_MDMODEL model, FIBITMAP* ref, FIBITMAP* got)
{
    EXPECT_EQ(FreeImage_GetMetadataCount(model, got), FreeImage_GetMetadataCount(model, ref)) << "model " << model;
    FITAG* tag = nullptr;
    FIMETADATA* find = FreeImage_FindFirstMetadata(model, ref, &tag);
    // A model without tags gives no search handle. The count compared above has already shown
    // whether the other bitmap is empty too.
    if (!find)
        return;
    do {
        FITAG* other = nullptr;
        ASSERT_TRUE(FreeImage_GetMetadata(model, got, FreeImage_GetTagKey(tag), &other)) << FreeImage_GetTagKey(tag);
        EXPECT_EQ(FreeImage_GetTagLength(other), FreeImage_GetTagLength(tag)) << FreeImage_GetTagKey(tag);
        EXPECT_EQ(FreeImage_GetTagType(other), FreeImage_GetTagType(tag));
        // The bytes are compared just for equal lengths, as memcmp would otherwise read past the
        // shorter value. A length mismatch has been reported by then.
        if (FreeImage_GetTagLength(other) == FreeImage_GetTagLength(tag)) {
            EXPECT_EQ(std::memcmp(FreeImage_GetTagValue(other), FreeImage_GetTagValue(tag), FreeImage_GetTagLength(tag)),
                      0)
                << FreeImage_GetTagKey(tag);
        }
    } while (FreeImage_FindNextMetadata(find, &tag));
    FreeImage_FindCloseMetadata(find);
}

// Everything callers can see of a bitmap, FreeImage's against ours (the ICC
// profile only where FreeImage reads it).
void ExpectSameBitmap(FIBITMAP* ref, FIBITMAP* got, bool sameIcc = true)
{
    // The checks here come in two strengths. Whatever later lines rely on for their reads (both
    // pointers, width, height, depth, table sizes) is asserted and ends the comparison; the rest
    // is merely expected, so one run reports several differences.
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(got), FreeImage_GetImageType(ref));
    ASSERT_EQ(FreeImage_GetWidth(got), FreeImage_GetWidth(ref));
    ASSERT_EQ(FreeImage_GetHeight(got), FreeImage_GetHeight(ref));
    ASSERT_EQ(FreeImage_GetBPP(got), FreeImage_GetBPP(ref));
    EXPECT_EQ(FreeImage_GetRedMask(got), FreeImage_GetRedMask(ref));
    EXPECT_EQ(FreeImage_GetGreenMask(got), FreeImage_GetGreenMask(ref));
    EXPECT_EQ(FreeImage_GetBlueMask(got), FreeImage_GetBlueMask(ref));
    // Asserted before the palettes are compared: the memcmp below takes its length from the
    // reference's count and would run past a shorter palette. The transparency table further down
    // follows the same order.
    ASSERT_EQ(FreeImage_GetColorsUsed(got), FreeImage_GetColorsUsed(ref));
    if (FreeImage_GetColorsUsed(ref)) {
        EXPECT_EQ(std::memcmp(FreeImage_GetPalette(got), FreeImage_GetPalette(ref),
                              FreeImage_GetColorsUsed(ref) * sizeof(RGBQUAD)),
                  0);
    }
    EXPECT_EQ(FreeImage_IsTransparent(got), FreeImage_IsTransparent(ref));
    ASSERT_EQ(FreeImage_GetTransparencyCount(got), FreeImage_GetTransparencyCount(ref));
    if (FreeImage_GetTransparencyCount(ref)) {
        EXPECT_EQ(std::memcmp(FreeImage_GetTransparencyTable(got), FreeImage_GetTransparencyTable(ref),
                              FreeImage_GetTransparencyCount(ref)),
                  0);
    }
    ASSERT_EQ(FreeImage_HasBackgroundColor(got), FreeImage_HasBackgroundColor(ref));
    if (FreeImage_HasBackgroundColor(ref)) {
        // The comparison covers all four bytes of an RGBQUAD, the reserved one included, so both
        // start out zeroed.
        RGBQUAD a{}, b{};
        FreeImage_GetBackgroundColor(ref, &a);
        FreeImage_GetBackgroundColor(got, &b);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(got), FreeImage_GetDotsPerMeterX(ref));
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(got), FreeImage_GetDotsPerMeterY(ref));
    // FreeImage hands out a profile record for a bitmap without a profile as well; its size is
    // then zero. That is why sizes are compared first and the data is looked at only when there is
    // some.
    const FIICCPROFILE* iccRef = FreeImage_GetICCProfile(ref);
    const FIICCPROFILE* iccGot = FreeImage_GetICCProfile(got);
    if (sameIcc) {
        ASSERT_EQ(iccGot->size, iccRef->size);
        if (iccRef->size) {
            EXPECT_EQ(std::memcmp(iccGot->data, iccRef->data, iccRef->size), 0);
        }
    }
    ExpectSameTags(FIMD_COMMENTS, ref, got);
    ExpectSameTags(FIMD_XMP, ref, got);
    // Of the EXIF tags only DateTime is compared in this function. The pointers start at null, so
    // a tag absent on one side shows up in the assertion on both being set or unset.
    FITAG* dateRef = nullptr;
    FITAG* dateGot = nullptr;
    FreeImage_GetMetadata(FIMD_EXIF_MAIN, ref, "DateTime", &dateRef);
    FreeImage_GetMetadata(FIMD_EXIF_MAIN, got, "DateTime", &dateGot);
    ASSERT_EQ(dateGot != nullptr, dateRef != nullptr);
    if (dateRef) {
        EXPECT_STREQ(static_cast<const char*>(FreeImage_GetTagValue(dateGot)),
                     static_cast<const char*>(FreeImage_GetTagValue(dateRef)));
    }
    ASSERT_EQ(FreeImage_HasPixels(got), FreeImage_HasPixels(ref));
    // A header-only load leaves a bitmap without pixel memory, so there are no scan lines to
    // fetch. Both sides have to agree on that first.
    if (FreeImage_HasPixels(ref)) {
        // GetLine is the used length of a row without its alignment padding, whose bytes carry no
        // picture data. It is rounded up to whole bytes: 37 pixels of 1 bit give 5 bytes, so the 3
        // spare bits of the last byte are compared too.
        const unsigned line = FreeImage_GetLine(ref);
        // Differing rows are counted and reported once, so a wholly wrong picture gives a single
        // failure with a number rather than one message per row.
        int differing = 0;
        for (unsigned y = 0; y < FreeImage_GetHeight(ref); ++y)
            differing += std::memcmp(FreeImage_GetScanLine(got, int(y)), FreeImage_GetScanLine(ref, int(y)), line) != 0;
        EXPECT_EQ(differing, 0) << "scan lines differ";
    }
    // Thumbnails are compared by size and rows alone. The OpenEXR case that stores a 7 x 5 preview
    // image gives the decoders something to carry over here.
    FIBITMAP* thumbRef = FreeImage_GetThumbnail(ref);
    FIBITMAP* thumbGot = FreeImage_GetThumbnail(got);
    ASSERT_EQ(thumbGot != nullptr, thumbRef != nullptr);
    if (thumbRef) {
        ASSERT_EQ(FreeImage_GetWidth(thumbGot), FreeImage_GetWidth(thumbRef));
        ASSERT_EQ(FreeImage_GetHeight(thumbGot), FreeImage_GetHeight(thumbRef));
        for (unsigned y = 0; y < FreeImage_GetHeight(thumbRef); ++y)
            EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(thumbGot, int(y)), FreeImage_GetScanLine(thumbRef, int(y)),
                                  FreeImage_GetLine(thumbRef)),
                      0);
    }
}

// Decodes valid bytes with ours and FreeImage's, pixels and header only.
void ExpectAsFreeImage(FDecoder decoder, FREE_IMAGE_FORMAT fif, const QByteArray& bytes, int flags = 0,
                       bool sameIcc = true)
{
    // The header-only flag is added to the caller's flags, so a case with PNG_IGNOREGAMMA keeps it
    // in both passes, for both decoders.
    for (const int mode : { flags, flags | FIF_LOAD_NOPIXELS }) {
        SCOPED_TRACE(mode & FIF_LOAD_NOPIXELS ? "header only" : "pixels");
        SDecoded got;
        DecodeWith(decoder, bytes, mode, &got);
        // Asserted before the reference is loaded, so leaving here has nothing of FreeImage's to
        // free.
        ASSERT_EQ(got.outcome, EOutcome::Decoded) << got.reason.toStdString();
        FIBITMAP* ref = ReferenceDecode(fif, bytes, mode);
        // An ASSERT failing in there returns from that function only, so control comes back and
        // the reference is still unloaded below.
        ExpectSameBitmap(ref, got.bitmap, sameIcc);
        if (ref)
            FreeImage_Unload(ref);
    }
}

// On Linux ru_maxrss is in kilobytes, hence the division. It is the process's highest use so far
// and does not fall when memory is freed, so the difference of two readings is the growth beyond
// any earlier peak: 130 before and 150 after mean 20 MB more than at any time before.
long DecodeFormatsPeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Looked up through the translator like any message of the program, so the expected text follows
// an installed translation. The tests compare it for equality, so context and source text have to
// match the decoders' message to the letter.
QString SizeRefusal()
{
    return QCoreApplication::translate("ImageFiles", "die angegebene Bildgröße passt nicht zur Dateigröße");
}

// Each damaged file is refused as damaged, with a reason.
void ExpectDamaged(FDecoder decoder, const QByteArray& bytes, const char* what)
{
    SCOPED_TRACE(what);
    // The header-only pass calls the decoder but judges nothing, since a picture cut in its pixel
    // data may still have a complete header. Tests for a lying size check both modes themselves.
    for (const int flags : { 0, int(FIF_LOAD_NOPIXELS) }) {
        SDecoded got;
        DecodeWith(decoder, bytes, flags, &got);
        // A cut in the pixel data is seen only when the pixels are read.
        if (flags & FIF_LOAD_NOPIXELS)
            continue;
        // A refusal has three parts: the outcome, no bitmap for the caller to mistake for a
        // picture, and a reason to show. Unsupported would fail here, as it is not a verdict of
        // damage.
        EXPECT_EQ(got.outcome, EOutcome::Damaged);
        EXPECT_EQ(got.bitmap, nullptr);
        EXPECT_FALSE(got.reason.isEmpty());
    }
}

// PNG stores its integers with the highest byte first: 00 00 01 90 reads as 400. Each byte is
// widened to unsigned before the shift, since a set top bit shifted by 24 in a signed int would
// land in the sign. The caller makes sure four bytes are there.
uint32_t DecodeFormatsBE32(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Overwrites four bytes in place, with shifts of 24, 16, 8 and 0, so the array keeps its length
// and later offsets stay valid. 30000 (0x7530) becomes 00 00 75 30.
void DecodeFormatsPutBE32(QByteArray& d, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char(v >> (24 - 8 * i));
}

// The counterpart for OpenEXR and WebP, which store the lowest byte first: 29999 (0x752f) in four
// bytes becomes 2f 75 00 00. Bits beyond the given number of bytes are dropped.
void DecodeFormatsPutLE(QByteArray& d, qsizetype at, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        d[at + i] = char(v >> (8 * i));
}

// Runs from the last byte down, so the first one ends up lowest. The cast to uint8_t keeps a char
// above 0x7f from being sign-extended over the bytes already gathered.
uint64_t DecodeFormatsLE(const QByteArray& d, qsizetype at, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uint8_t(d[at + i]);
    return v;
}

// A small ICC profile libpng accepts (header, one tag; a tail of noise, as
// libpng refuses profiles that compress to almost nothing).
std::vector<uint8_t> MinimalIcc(bool grey)
{
    // The layout is a 128-byte header, a tag count of 4 bytes, one tag entry of 12 bytes, the
    // tag's data from 144 to 159 and noise from 160 to the end.
    std::vector<uint8_t> p(400, 0);
    // The fixed seed makes two calls return identical bytes. The PNG test depends on this: it
    // builds the profile a second time to compare it with the decoded one.
    std::mt19937 noise(3);
    for (size_t i = 160; i < p.size(); ++i)
        p[i] = uint8_t(noise());
    auto be32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    // The profile's own length field; it has to equal the vector's size, or libpng rejects the
    // profile. The WebP test also expects 400 by number, so change all three together.
    be32(0, 400);
    be32(8, 0x02100000);
    std::memcpy(&p[12], "mntr", 4);
    // libpng refuses a profile whose colour space does not suit the picture: grey pictures need
    // GRAY, while RGB and palette pictures need RGB.
    std::memcpy(&p[16], grey ? "GRAY" : "RGB ", 4);
    std::memcpy(&p[20], "XYZ ", 4);
    std::memcpy(&p[36], "acsp", 4);
    be32(68, 0x0000f6d6);
    be32(72, 0x00010000);
    be32(76, 0x0000d32d);
    be32(128, 1);
    std::memcpy(&p[132], "cprt", 4);
    // The entry points at offset 144, which is 128 + 4 + 12, the first byte after the tag table,
    // and gives a length of 16, which ends where the noise begins.
    be32(136, 144);
    be32(140, 16);
    // Copies 13 bytes: the type name, four zero bytes and five letters. The three bytes up to 160
    // keep their zeros from the vector's fill and so end the text.
    std::memcpy(&p[144], "text\0\0\0\0Tarvo", 13);
    return p;
}

// ---- PNG -------------------------------------------------------------------------------

struct SPngCase
{
    const char* name;
    int colorType;
    int bitDepth;
    bool interlace;
    // Means a table of alpha values for palette pictures and a single transparent colour for grey
    // and RGB. Leave it false for the types with an alpha channel, where PNG does not allow a tRNS
    // chunk.
    bool trns;
    bool gamma;
    bool extras; // iCCP, pHYs, bKGD, tIME, tEXt/zTXt/iTXt (XMP too)
    // FreeImage load flags, handed to both decoders alike; they have no influence on how the file
    // is written.
    int flags;
};

// All fifteen pairs of colour type and bit depth that PNG allows occur here without options, then
// again in part with transparency, interlacing, gamma and the extra chunks. A new row needs no
// other change to be tested.
const SPngCase c_PngCases[] = {
    { "grey1", PNG_COLOR_TYPE_GRAY, 1, false, false, false, false, 0 },
    { "grey2", PNG_COLOR_TYPE_GRAY, 2, false, false, false, false, 0 },
    { "grey4", PNG_COLOR_TYPE_GRAY, 4, false, false, false, false, 0 },
    { "grey8", PNG_COLOR_TYPE_GRAY, 8, false, false, false, false, 0 },
    { "grey16", PNG_COLOR_TYPE_GRAY, 16, false, false, false, false, 0 },
    { "grey1 tRNS", PNG_COLOR_TYPE_GRAY, 1, false, true, false, false, 0 },
    { "grey4 tRNS", PNG_COLOR_TYPE_GRAY, 4, false, true, false, false, 0 },
    { "grey8 tRNS", PNG_COLOR_TYPE_GRAY, 8, false, true, false, false, 0 },
    { "grey16 tRNS", PNG_COLOR_TYPE_GRAY, 16, false, true, false, false, 0 },
    { "grey+alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false, false, 0 },
    { "grey+alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false, false, false, 0 },
    { "rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, false, false, 0 },
    { "rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, false, false, 0 },
    { "rgb8 tRNS", PNG_COLOR_TYPE_RGB, 8, false, true, false, false, 0 },
    { "rgb16 tRNS", PNG_COLOR_TYPE_RGB, 16, false, true, false, false, 0 },
    { "rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false, false, 0 },
    { "rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, false, false, 0 },
    { "palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false, false, false, 0 },
    { "palette2", PNG_COLOR_TYPE_PALETTE, 2, false, false, false, false, 0 },
    { "palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false, false, false, 0 },
    { "palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false, false, false, 0 },
    { "palette2 tRNS", PNG_COLOR_TYPE_PALETTE, 2, false, true, false, false, 0 },
    { "palette4 tRNS", PNG_COLOR_TYPE_PALETTE, 4, false, true, false, false, 0 },
    { "palette8 tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true, false, false, 0 },
    { "interlaced rgb8", PNG_COLOR_TYPE_RGB, 8, true, false, false, false, 0 },
    { "interlaced rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, false, false, 0 },
    { "interlaced palette4", PNG_COLOR_TYPE_PALETTE, 4, true, false, false, false, 0 },
    { "interlaced grey2", PNG_COLOR_TYPE_GRAY, 2, true, false, false, false, 0 },
    { "gamma rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, true, false, 0 },
    { "gamma rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, true, false, 0 },
    { "gamma ignored rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, true, false, PNG_IGNOREGAMMA },
    { "extras rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, false, true, 0 },
    { "extras palette8", PNG_COLOR_TYPE_PALETTE, 8, false, true, false, true, 0 },
    { "extras grey16", PNG_COLOR_TYPE_GRAY, 16, false, false, false, true, 0 },
    { "extras rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, true, true, 0 },
};

// libpng delivers the file in pieces of its own choosing, and each is appended. The io pointer is
// the QByteArray that WritePng registers, so it must stay in place until the writing is over.
void PngWriteToBytes(png_structp png, png_bytep data, size_t size)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(size));
}
// Needed although it does nothing: given a null flush callback, libpng uses its default one, which
// takes the io pointer for a FILE.
void PngFlushNothing(png_structp) {}

// The pixels depend on the seed, the size and the colour type alone, so two cases that differ only
// in interlacing hold the same picture. PngInterlacedDecodesAsPlain builds on that.
QByteArray WritePng(const SPngCase& c, int width = 37, int height = 23, unsigned seed = 5)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The result is an empty array, which PngEveryVariantAsFreeImage asserts against.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &out, PngWriteToBytes, PngFlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), c.bitDepth, c.colorType,
                 c.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // One entry for each value a sample can take: 16 for a depth of 4. The cap keeps a depth of 16
    // at 256 entries, although the table is written for palette pictures only.
    const int entries = 1 << std::min(c.bitDepth, 8);
    std::vector<png_color> palette(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i)
        palette[size_t(i)] = { png_byte(i * 37), png_byte(255 - i), png_byte(i * 11) };
    if (c.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), entries);
    // Covers the first five palette entries from fully transparent to nearly opaque; by PNG's
    // rules entries without a value are opaque. A 1-bit palette has two entries and takes two of
    // these, through the min below.
    png_byte alpha[5] = { 0, 60, 120, 180, 250 };
    png_color_16 key{};
    // The colour that counts as transparent must be a value the depth can hold: 1 fits even a
    // single bit. The 16-bit values have unlike high and low bytes, so swapped bytes would give
    // another colour.
    key.gray = png_uint_16(c.bitDepth == 16 ? 0x1234 : 1);
    key.red = png_uint_16(c.bitDepth == 16 ? 0x1234 : 7);
    key.green = png_uint_16(c.bitDepth == 16 ? 0x5678 : 9);
    key.blue = png_uint_16(c.bitDepth == 16 ? 0x9abc : 11);
    if (c.trns)
        png_set_tRNS(png, info, alpha, c.colorType == PNG_COLOR_TYPE_PALETTE ? std::min(5, entries) : 0, &key);
    if (c.gamma)
        png_set_gAMA(png, info, 1 / 1.8);
    std::vector<uint8_t> icc;
    png_text texts[4]{};
    std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    std::string longText(300, 'x');
    if (c.extras) {
        icc = MinimalIcc(c.colorType == PNG_COLOR_TYPE_GRAY || c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA);
        png_set_iCCP(png, info, "test", 0, icc.data(), png_uint_32(icc.size()));
        // The unit is the metre, so the decoded dots per metre must be exactly these numbers. They
        // differ from each other, so exchanged axes would be noticed.
        png_set_pHYs(png, info, 3780, 2835, PNG_RESOLUTION_METER);
        png_color_16 background{};
        // Which of these fields libpng writes depends on the colour type: the index for palettes,
        // grey for grey pictures, the three colours otherwise. Filling them all lets one block
        // serve every case.
        background.index = 2;
        background.gray = 1;
        background.red = 3;
        background.green = 4;
        background.blue = 5;
        png_set_bKGD(png, info, &background);
        png_time time{ 2024, 5, 6, 7, 8, 9 };
        png_set_tIME(png, info, &time);
        texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[0].key = const_cast<char*>("Title");
        texts[0].text = const_cast<char*>("Ein Titel");
        texts[1].compression = PNG_TEXT_COMPRESSION_zTXt;
        texts[1].key = const_cast<char*>("Comment");
        texts[1].text = longText.data();
        texts[2].compression = PNG_ITXT_COMPRESSION_NONE;
        texts[2].key = const_cast<char*>("Author");
        texts[2].text = const_cast<char*>("J\xc3\xb6rg");
        texts[2].lang = const_cast<char*>("de");
        texts[2].lang_key = const_cast<char*>("Autor");
        texts[3].compression = PNG_ITXT_COMPRESSION_NONE;
        // This keyword marks the text as an XMP packet, which ends up in the XMP model rather than
        // among the comments. Four texts are written, so three comments are expected later.
        texts[3].key = const_cast<char*>("XML:com.adobe.xmp");
        texts[3].text = xmp.data();
        png_set_text(png, info, texts, 4);
    }
    png_write_info(png, info);
    const size_t channels = c.colorType == PNG_COLOR_TYPE_RGB         ? 3
                            : c.colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                            : c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
    // Rounded up to whole bytes, as PNG packs small samples: 37 grey pixels of 1 bit take (37 + 7)
    // / 8 = 5 bytes, and 37 RGB pixels of 16 bits take 222.
    const size_t rowBytes = (size_t(width) * channels * size_t(c.bitDepth) + 7) / 8;
    std::vector<png_byte> pixels(rowBytes * size_t(height));
    // Random bytes are valid samples in every type. Palette indices cannot run out of range
    // either, since the palette has as many entries as the depth has values.
    std::mt19937 random(seed);
    for (auto& b : pixels)
        b = png_byte(random());
    // Some pixels of the transparent key.
    if (c.trns && c.bitDepth == 8 && c.colorType == PNG_COLOR_TYPE_RGB)
        for (size_t i = 0; i + 3 <= rowBytes; i += 15)
            pixels[i] = 7, pixels[i + 1] = 9, pixels[i + 2] = 11;
    // The RGB loop above puts the key into every fifth pixel of the first row (111 bytes, so 8
    // pixels); this one sets every fifth byte of the whole picture. Random RGB samples would
    // hardly ever hit the key by themselves.
    if (c.trns && c.bitDepth == 8 && c.colorType == PNG_COLOR_TYPE_GRAY)
        for (size_t i = 0; i < pixels.size(); i += 5)
            pixels[i] = 1;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * rowBytes;
    // Takes all rows at once and makes the seven Adam7 passes itself, so interlaced and plain
    // files are written by the same call.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Offset of the first chunk of the type (its length field), -1 if none.
qsizetype PngChunk(const QByteArray& d, const char* type)
{
    // Starts behind the 8-byte signature. A chunk is its data plus 12 bytes for length, type and
    // checksum, so IHDR at 8 with 13 data bytes puts the next chunk at 33. The loop condition
    // keeps both the type comparison and the length field inside the array.
    for (qsizetype at = 8; at + 12 <= d.size();) {
        if (std::memcmp(d.constData() + at + 4, type, 4) == 0)
            return at;
        at += 12 + qsizetype(DecodeFormatsBE32(d, at));
    }
    return -1;
}

} // namespace

// Agreement with FreeImage comes first, in both modes and without the ICC profile. The rows with
// extra chunks are then decoded once more and checked against the values WritePng put in, which
// covers the profile that the comparison leaves out.
TEST(ImageDecodeFormats, PngEveryVariantAsFreeImage)
{
    for (const SPngCase& c : c_PngCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = WritePng(c);
        ASSERT_FALSE(bytes.isEmpty());
        // FreeImage 3.18 drops every PNG's ICC profile (it asks libpng for it
        // wrongly); the decoder keeps it.
        ExpectAsFreeImage(ImageDecode::DecodePng, FIF_PNG, bytes, c.flags, false);
        if (c.extras) {
            // Shows that the writer did store the profile, so a missing one in the result is down
            // to the decoder.
            EXPECT_GT(PngChunk(bytes, "iCCP"), 0);
            SDecoded got;
            DecodeWith(ImageDecode::DecodePng, bytes, c.flags, &got);
            ASSERT_NE(got.bitmap, nullptr);
            const std::vector<uint8_t> icc = MinimalIcc(c.colorType == PNG_COLOR_TYPE_GRAY);
            ASSERT_EQ(FreeImage_GetICCProfile(got.bitmap)->size, long(icc.size()));
            EXPECT_EQ(std::memcmp(FreeImage_GetICCProfile(got.bitmap)->data, icc.data(), icc.size()), 0);
            EXPECT_EQ(FreeImage_GetDotsPerMeterX(got.bitmap), 3780u);
            EXPECT_EQ(FreeImage_GetDotsPerMeterY(got.bitmap), 2835u);
            EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_COMMENTS, got.bitmap), 3u);
            FITAG* tag = nullptr;
            ASSERT_TRUE(FreeImage_GetMetadata(FIMD_COMMENTS, got.bitmap, "Author", &tag));
            EXPECT_STREQ(static_cast<const char*>(FreeImage_GetTagValue(tag)), "J\xc3\xb6rg");
        }
    }
}

// Comparing with FreeImage would not notice if both changed together, so type and depth are fixed
// here by number. Not all are what the file stores: 2-bit grey becomes 8 bits a pixel, 8-bit grey
// with alpha becomes 32, and a 4-bit palette stays at 4 unless it has transparency, when it
// becomes 8.
TEST(ImageDecodeFormats, PngTypesAreFreeImages)
{
    // The kinds FreeImage gives (checked against it above; here spelt out).
    struct
    {
        int colorType, bitDepth;
        bool trns;
        FREE_IMAGE_TYPE type;
        unsigned bpp;
    } const c_Kinds[] = {
        { PNG_COLOR_TYPE_GRAY, 2, false, FIT_BITMAP, 8 },      { PNG_COLOR_TYPE_GRAY, 4, false, FIT_BITMAP, 4 },
        { PNG_COLOR_TYPE_GRAY, 16, false, FIT_UINT16, 16 },    { PNG_COLOR_TYPE_GRAY, 16, true, FIT_RGBA16, 64 },
        { PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, FIT_BITMAP, 32 }, { PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, FIT_RGBA16, 64 },
        { PNG_COLOR_TYPE_RGB, 8, false, FIT_BITMAP, 24 },      { PNG_COLOR_TYPE_RGB, 16, false, FIT_RGB16, 48 },
        { PNG_COLOR_TYPE_RGB, 16, true, FIT_RGBA16, 64 },      { PNG_COLOR_TYPE_PALETTE, 4, false, FIT_BITMAP, 4 },
        { PNG_COLOR_TYPE_PALETTE, 4, true, FIT_BITMAP, 8 },
    };
    for (const auto& k : c_Kinds) {
        const SPngCase c{ "kind", k.colorType, k.bitDepth, false, k.trns, false, false, 0 };
        SDecoded got;
        DecodeWith(ImageDecode::DecodePng, WritePng(c), 0, &got);
        ASSERT_NE(got.bitmap, nullptr) << k.colorType << "/" << k.bitDepth;
        EXPECT_EQ(FreeImage_GetImageType(got.bitmap), k.type) << k.colorType << "/" << k.bitDepth;
        EXPECT_EQ(FreeImage_GetBPP(got.bitmap), k.bpp) << k.colorType << "/" << k.bitDepth;
    }
}

// Both files hold the same samples, thanks to WritePng's fixed seed, so the decoded rows must
// match bit for bit. Needs no reference from FreeImage.
TEST(ImageDecodeFormats, PngInterlacedDecodesAsPlain)
{
    const SPngCase plain{ "plain", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, false, false, 0 };
    SPngCase interlaced = plain;
    interlaced.interlace = true;
    SDecoded a, b;
    DecodeWith(ImageDecode::DecodePng, WritePng(plain), 0, &a);
    DecodeWith(ImageDecode::DecodePng, WritePng(interlaced), 0, &b);
    ASSERT_NE(a.bitmap, nullptr);
    ASSERT_NE(b.bitmap, nullptr);
    for (unsigned y = 0; y < FreeImage_GetHeight(a.bitmap); ++y)
        ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(a.bitmap, int(y)), FreeImage_GetScanLine(b.bitmap, int(y)),
                              FreeImage_GetLine(a.bitmap)),
                  0);
}

TEST(ImageDecodeFormats, PngDamageIsRefused)
{
    const long rssBefore = DecodeFormatsPeakRssMB();
    const SPngCase c{ "rgb16", PNG_COLOR_TYPE_RGB, 16, true, false, false, true, 0 };
    const QByteArray intact = WritePng(c, 97, 61);
    const qsizetype idat = PngChunk(intact, "IDAT");
    ASSERT_GT(idat, 0);
    // The cuts leave, in turn: the signature and IHDR (8 + 25 bytes); the first IDAT's length and
    // type without data; part of its data; everything but the 12 bytes of IEND; everything but the
    // last byte of IEND's checksum. Even the last is to be refused, although all pixels are there.
    for (const qsizetype cut : { qsizetype(33), idat + 8, idat + 200, intact.size() - 12, intact.size() - 1 })
        ExpectDamaged(ImageDecode::DecodePng, intact.left(cut), ("cut at " + std::to_string(cut)).c_str());
    QByteArray crc = intact;
    // Flips one bit of the compressed data, 50 bytes in, and leaves the stored checksum as it was.
    crc[idat + 8 + 50] = char(crc[idat + 8 + 50] ^ 0x10);
    ExpectDamaged(ImageDecode::DecodePng, crc, "IDAT checksum");
    QByteArray lie = intact;
    // Width and height stand at 16 and 20, after the signature and IHDR's length and type. The
    // claim of 30000 x 30000 with 6 bytes a pixel would mean 5.4 GB.
    DecodeFormatsPutBE32(lie, 16, 30000);
    DecodeFormatsPutBE32(lie, 20, 30000);
    // The checksum is computed anew over the type and the 13 data bytes, 17 in all from offset 12.
    // Without this the decoder could refuse the file for its checksum, and the size would go
    // untested.
    DecodeFormatsPutBE32(lie, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(lie.constData() + 12), 17)));
    // The header alone gives the lie away here, so the header-only mode has to refuse as well, and
    // with the same reason.
    for (const int flags : { 0, int(FIF_LOAD_NOPIXELS) }) {
        SDecoded got;
        DecodeWith(ImageDecode::DecodePng, lie, flags, &got);
        EXPECT_EQ(got.outcome, EOutcome::Damaged);
        EXPECT_EQ(got.reason, SizeRefusal());
    }
    // Bounds the growth of the peak across all damaged files of this test; allocating a picture of
    // the claimed size would exceed it many times over.
    EXPECT_LT(DecodeFormatsPeakRssMB() - rssBefore, 100);
}

TEST(ImageDecodeFormats, PngDamagedAncillaryChunkIsDroppedAsFreeImageDoes)
{
    const SPngCase c{ "extras", PNG_COLOR_TYPE_RGB, 8, false, false, false, true, 0 };
    QByteArray bytes = WritePng(c);
    const qsizetype text = PngChunk(bytes, "tEXt");
    ASSERT_GT(text, 0);
    // Eight bytes of length and type come first, so this changes the second letter of the keyword
    // Title from i to h. The chunk's checksum no longer fits, and libpng skips such a chunk when
    // the picture does not need it: two of three comments remain.
    bytes[text + 9] = char(bytes[text + 9] ^ 0x01);
    ExpectAsFreeImage(ImageDecode::DecodePng, FIF_PNG, bytes, 0, false);
    SDecoded got;
    DecodeWith(ImageDecode::DecodePng, bytes, 0, &got);
    ASSERT_NE(got.bitmap, nullptr);
    EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_COMMENTS, got.bitmap), 2u);
}

// ---- OpenEXR ---------------------------------------------------------------------------

namespace {

// An OpenEXR output stream into memory. It has to support seeking, because OpenEXR reserves the
// chunk offset table while writing and goes back to fill it in when the file object is destroyed.
// Read the bytes only after that object is gone; hence the extra scopes in the tests.
class CExrBytesOut : public Imf::OStream
{
public:
    CExrBytesOut() : Imf::OStream("memory") {}
    void write(const char c[], int n) override
    {
        // Grows the array just when a write passes its end. A write after seeking back lands on
        // existing bytes and leaves the length alone.
        if (m_iPos + n > m_Bytes.size())
            m_Bytes.resize(m_iPos + n);
        std::memcpy(m_Bytes.data() + m_iPos, c, size_t(n));
        m_iPos += n;
    }
    uint64_t tellp() override { return uint64_t(m_iPos); }
    void seekp(uint64_t pos) override { m_iPos = qsizetype(pos); }
    QByteArray m_Bytes;

private:
    qsizetype m_iPos = 0;
};

struct SExrCase
{
    const char* name;
    const char* channels; // one letter a channel; Z is always FLOAT
    Imf::PixelType type;
    Imf::Compression compression;
    bool tiled;
    // Used by tiled cases only; scan line files have a single level.
    Imf::LevelMode levels;
    Imf::LineOrder order;
    bool shifted; // data window away from the origin, inside a larger display window
    bool preview;
};

// Results are compared decoder against decoder and not with the samples written, so compressions
// that lose precision fit in too. The threading test picks its jobs from the first two rows by
// position, so add new cases at the end.
const SExrCase c_ExrCases[] = {
    { "half rgb zip", "RGB", Imf::HALF, Imf::ZIP_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false },
    { "float rgba piz", "RGBA", Imf::FLOAT, Imf::PIZ_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, true },
    { "half y none", "Y", Imf::HALF, Imf::NO_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false },
    { "half ya rle", "YA", Imf::HALF, Imf::RLE_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false },
    { "float y zips", "Y", Imf::FLOAT, Imf::ZIPS_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false },
    { "half rgb shifted", "RGB", Imf::HALF, Imf::ZIPS_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, true, false },
    { "half rgba decreasing", "RGBA", Imf::HALF, Imf::PXR24_COMPRESSION, false, Imf::ONE_LEVEL, Imf::DECREASING_Y, true,
      false },
    { "half rgb b44", "RGB", Imf::HALF, Imf::B44_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false },
    { "half rgb dwab", "RGB", Imf::HALF, Imf::DWAB_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false },
    { "float rgba dwaa", "RGBA", Imf::FLOAT, Imf::DWAA_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false,
      false },
    { "half ya dwab shifted", "YA", Imf::HALF, Imf::DWAB_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, true,
      false },
    { "tiled half rgb and float depth dwaa", "RGBZ", Imf::HALF, Imf::DWAA_COMPRESSION, true, Imf::ONE_LEVEL,
      Imf::INCREASING_Y, true, false },
    { "tiled half rgb", "RGB", Imf::HALF, Imf::ZIP_COMPRESSION, true, Imf::ONE_LEVEL, Imf::INCREASING_Y, true, false },
    { "tiled mipmap float rgba", "RGBA", Imf::FLOAT, Imf::PIZ_COMPRESSION, true, Imf::MIPMAP_LEVELS, Imf::INCREASING_Y,
      false, false },
    { "tiled ripmap half y", "Y", Imf::HALF, Imf::NO_COMPRESSION, true, Imf::RIPMAP_LEVELS, Imf::INCREASING_Y, false,
      false },
    { "rgb and float depth", "RGBZ", Imf::HALF, Imf::ZIP_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false,
      false },
};

// The same arguments give the same samples. Flat fills every channel with one constant, which
// compresses as far as a coding allows; otherwise the samples are noise.
QByteArray WriteExr(const SExrCase& c, int width = 45, int height = 37, unsigned seed = 9, bool flat = false)
{
    const Imath::Box2i display(Imath::V2i(0, 0), Imath::V2i(width + 9, height + 13));
    const Imath::V2i origin = c.shifted ? Imath::V2i(-3, 5) : Imath::V2i(0, 0);
    // Both corners of an OpenEXR window belong to it, hence the - 1 here and the + 1 where fill
    // works out width and height.
    const Imath::Box2i window(origin, origin + Imath::V2i(width - 1, height - 1));
    Imf::Header header(c.shifted ? display : window, window);
    header.compression() = c.compression;
    header.lineOrder() = c.order;
    const std::string names = c.channels;
    for (const char n : names)
        header.channels().insert(std::string(1, n), Imf::Channel(n == 'Z' ? Imf::FLOAT : c.type));
    if (c.preview) {
        Imf::PreviewImage preview(7, 5);
        for (unsigned i = 0; i < 35; ++i)
            preview.pixels()[i] = Imf::PreviewRgba(uint8_t(i * 7), uint8_t(255 - i), uint8_t(i), uint8_t(200));
        header.setPreviewImage(preview);
    }
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-0.5f, 6.0f);
    // Samples in the channels' own types (OpenEXR does not convert on writing).
    auto fill = [&](Imf::FrameBuffer* frame, std::vector<std::vector<char>>* planes, const Imath::Box2i& box) {
        const qint64 w = qint64(box.max.x) - box.min.x + 1, h = qint64(box.max.y) - box.min.y + 1;
        // The slices hold bare pointers into these planes, so the planes are kept outside the
        // lambda and must stay untouched until the pixels are written. Each call replaces them,
        // which is fine once the previous level has been written.
        planes->assign(names.size(), std::vector<char>());
        for (size_t i = 0; i < names.size(); ++i) {
            const Imf::PixelType type = names[i] == 'Z' ? Imf::FLOAT : c.type;
            const size_t size = type == Imf::HALF ? 2 : 4;
            std::vector<char>& plane = (*planes)[i];
            plane.resize(size_t(w * h) * size);
            for (size_t p = 0; p < size_t(w * h); ++p) {
                const float v = flat ? 0.75f : value(random);
                if (type == Imf::HALF) {
                    const half x(v);
                    std::memcpy(&plane[p * 2], &x, 2);
                } else if (type == Imf::FLOAT) {
                    std::memcpy(&plane[p * 4], &v, 4);
                } else {
                    const unsigned u = flat ? 7u : unsigned(random() & 0xffff);
                    std::memcpy(&plane[p * 4], &u, 4);
                }
            }
            // OpenEXR finds a sample at base + x * xStride + y * yStride, with x and y in window
            // coordinates, so the base is moved back by the window's origin. For half samples,
            // width 45 and origin (-3, 5) that is (-3 + 225) * 2 = 444 bytes; sample (-3, 5) then
            // adds -6 + 450 and lands on the first byte.
            char* base = plane.data() - (qint64(box.min.x) + qint64(box.min.y) * w) * qint64(size);
            frame->insert(std::string(1, names[i]), Imf::Slice(type, base, size, size_t(w) * size));
        }
    };
    CExrBytesOut out;
    std::vector<std::vector<char>> planes;
    if (!c.tiled) {
        Imf::OutputFile file(out, header);
        Imf::FrameBuffer frame;
        fill(&frame, &planes, window);
        file.setFrameBuffer(frame);
        // The frame covers the whole window, so the file may take its lines from the top or, in
        // decreasing order, from the bottom.
        file.writePixels(height);
    } else {
        // Has to be in the header before the file object is made from it. Tiles of 16 x 16 over 45
        // x 37 pixels give 3 x 3 tiles on the full level.
        header.setTileDescription(Imf::TileDescription(16, 16, c.levels));
        Imf::TiledOutputFile file(out, header);
        for (int ly = 0; ly < file.numYLevels(); ++ly)
            for (int lx = 0; lx < file.numXLevels(); ++lx) {
                // A mipmap halves both directions together and so has levels with equal numbers
                // only, while a ripmap has every combination. With one level the loops run once.
                if (c.levels == Imf::MIPMAP_LEVELS && lx != ly)
                    continue;
                Imf::FrameBuffer frame;
                // Each level has a smaller window of its own and gets fresh samples, not a scaled
                // copy of the level above. A decoder reading the wrong level would therefore give
                // a different picture.
                fill(&frame, &planes, file.dataWindowForLevel(lx, ly));
                file.setFrameBuffer(frame);
                file.writeTiles(0, file.numXTiles(lx) - 1, 0, file.numYTiles(ly) - 1, lx, ly);
            }
    }
    // The file object went out of scope in its branch above, so the offset table is complete by
    // now.
    return out.m_Bytes;
}

// Where the chunk offset table of a single-part file starts.
qsizetype ExrTableStart(const QByteArray& d)
{
    // Skips the 8 bytes of magic number and version, then one attribute at a time: name, NUL,
    // type, NUL, a 4-byte size and the value. The compression attribute, for one, takes 12 + 12 +
    // 4 + 1 = 29 bytes. An empty name, a single zero byte, ends the header, and the table follows
    // it.
    qsizetype at = 8;
    while (d[at]) {
        at = d.indexOf('\0', at) + 1; // name
        at = d.indexOf('\0', at) + 1; // type
        at += 4 + qsizetype(DecodeFormatsLE(d, at, 4));
    }
    return at + 1;
}

// The file with one chunk's data replaced (the table and the chunks after
// it moved accordingly); tiled chunks have 20 bytes before their data.
QByteArray ExrWithChunkData(const QByteArray& d, int chunkCount, int index, const QByteArray& data, bool tiled = false)
{
    const qsizetype table = ExrTableStart(d);
    // A scan line chunk begins with its line number and data size, a tile with four coordinates
    // and the size. In both the size is the last 4 bytes of the head, which is what head - 4 below
    // addresses.
    const qsizetype head = tiled ? 20 : 8;
    // Header and table are copied and the chunks appended in table order. The count must be the
    // file's true number of chunks, since the copy ends after that many entries of 8 bytes.
    QByteArray out = d.left(table + 8 * chunkCount);
    for (int i = 0; i < chunkCount; ++i) {
        const qsizetype at = qsizetype(DecodeFormatsLE(d, table + 8 * i, 8));
        const qsizetype size = qsizetype(DecodeFormatsLE(d, at + head - 4, 4));
        // The entry is set before the chunk is appended, so the current length of the output is
        // exactly where the chunk will start.
        DecodeFormatsPutLE(out, table + 8 * i, uint64_t(out.size()), 8);
        QByteArray chunk = d.mid(at, head + size);
        // Line number or tile coordinates stay as they were, so the chunk still claims the same
        // pixels; only its data and size change. An index of -1 matches nothing and gives a
        // rebuilt file with all data unchanged, which the tests use as a control.
        if (i == index) {
            chunk = chunk.left(head - 4) + QByteArray(4, '\0') + data;
            DecodeFormatsPutLE(chunk, head - 4, uint64_t(data.size()), 4);
        }
        out += chunk;
    }
    return out;
}

QByteArray ZlibOf(const QByteArray& raw)
{
    // compressBound gives the most room the result can need; compress then stores the true length
    // in the same variable, and the array is cut to it.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
             uLong(raw.size()));
    out.truncate(qsizetype(size));
    return out;
}

} // namespace

TEST(ImageDecodeFormats, ExrEveryVariantAsFreeImage)
{
    for (const SExrCase& c : c_ExrCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = WriteExr(c);
        ASSERT_FALSE(bytes.isEmpty());
        ExpectAsFreeImage(ImageDecode::DecodeExr, FIF_EXR, bytes);
        SDecoded got;
        DecodeWith(ImageDecode::DecodeExr, bytes, 0, &got);
        ASSERT_NE(got.bitmap, nullptr);
        const std::string names = c.channels;
        // One or two channels (Y, YA) give a single float plane, so the A beside a Y does not show
        // in the type. RGBZ gives plain RGB, without the depth channel.
        EXPECT_EQ(FreeImage_GetImageType(got.bitmap), names.size() <= 2 ? FIT_FLOAT
                                                      : names == "RGBA"  ? FIT_RGBAF
                                                                         : FIT_RGBF);
        // For the files with several levels this also shows that the full-size level was taken.
        EXPECT_EQ(FreeImage_GetWidth(got.bitmap), 45u);
        EXPECT_EQ(FreeImage_GetHeight(got.bitmap), 37u);
    }
}

TEST(ImageDecodeFormats, ExrLoneChannelIsTheImage)
{
    // FreeImage reads a lone channel only when it is called Y (any other gives
    // a black image); the decoder reads it whatever its name.
    SExrCase c{ "lone", "Y", Imf::HALF, Imf::ZIP_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false };
    FIBITMAP* ref = ReferenceDecode(FIF_EXR, WriteExr(c), 0);
    // Only the channel's name changes. The fixed seed gives both files the same samples, so
    // FreeImage's picture of Y is the right answer for G.
    c.channels = "G";
    SDecoded got;
    DecodeWith(ImageDecode::DecodeExr, WriteExr(c), 0, &got);
    ASSERT_EQ(got.outcome, EOutcome::Decoded);
    ExpectSameBitmap(ref, got.bitmap);
    FreeImage_Unload(ref);
}

TEST(ImageDecodeFormats, ExrKindsFreeImageReadsOtherwiseAreLeftToIt)
{
    // Luminance and chroma (FreeImage's RGBA path) and 32-bit integers.
    const SExrCase c_Left[] = {
        { "uint rgb", "RGB", Imf::UINT, Imf::ZIP_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false },
        { "uint y", "Y", Imf::UINT, Imf::ZIP_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false },
    };
    for (const SExrCase& c : c_Left) {
        SCOPED_TRACE(c.name);
        SDecoded got;
        DecodeWith(ImageDecode::DecodeExr, WriteExr(c), 0, &got);
        // Unsupported is a verdict of its own: the file may be valid, but this decoder does not
        // take it. There is no bitmap then, and the file must not be called damaged.
        EXPECT_EQ(got.outcome, EOutcome::Unsupported);
        EXPECT_EQ(got.bitmap, nullptr);
    }
    Imf::Header header(8, 8);
    header.channels().insert("Y", Imf::Channel(Imf::HALF));
    // Sampled at every second column and line, so an 8 x 8 picture has 4 x 4 = 16 values in each
    // chroma channel. Their slices below therefore use rows of 8 bytes, against 16 for Y, and name
    // the sampling factors again.
    header.channels().insert("RY", Imf::Channel(Imf::HALF, 2, 2));
    header.channels().insert("BY", Imf::Channel(Imf::HALF, 2, 2));
    CExrBytesOut out;
    {
        std::vector<half> y(64, half(0.5f)), chroma(16, half(0.1f));
        Imf::OutputFile file(out, header);
        Imf::FrameBuffer frame;
        frame.insert("Y", Imf::Slice(Imf::HALF, reinterpret_cast<char*>(y.data()), 2, 16));
        frame.insert("RY", Imf::Slice(Imf::HALF, reinterpret_cast<char*>(chroma.data()), 2, 8, 2, 2));
        frame.insert("BY", Imf::Slice(Imf::HALF, reinterpret_cast<char*>(chroma.data()), 2, 8, 2, 2));
        file.setFrameBuffer(frame);
        file.writePixels(8);
    }
    SDecoded got;
    DecodeWith(ImageDecode::DecodeExr, out.m_Bytes, 0, &got);
    EXPECT_EQ(got.outcome, EOutcome::Unsupported);
}

TEST(ImageDecodeFormats, ExrDamageIsRefused)
{
    const long rssBefore = DecodeFormatsPeakRssMB();
    const SExrCase c{ "zip", "RGB", Imf::HALF, Imf::ZIP_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false,
                      false };
    const QByteArray intact = WriteExr(c, 97, 61);
    const qsizetype table = ExrTableStart(intact);
    const qsizetype second = qsizetype(DecodeFormatsLE(intact, table + 8, 8));
    // With 16 lines to a ZIP chunk, 61 lines make 4 chunks and a table of 32 bytes. The cuts fall
    // in the header, in the table's first entry, in its last entry, between the second chunk's
    // line number and its size, in that chunk's data, and one byte before the end.
    for (const qsizetype cut : { qsizetype(60), table + 4, table + 30, second + 4, second + 40, intact.size() - 1 })
        ExpectDamaged(ImageDecode::DecodeExr, intact.left(cut), ("cut at " + std::to_string(cut)).c_str());
    QByteArray twice = intact;
    DecodeFormatsPutLE(twice, table + 8, DecodeFormatsLE(intact, table, 8), 8);
    ExpectDamaged(ImageDecode::DecodeExr, twice, "two entries, one chunk");
    QByteArray missing = intact;
    DecodeFormatsPutLE(missing, table + 8, 0, 8);
    ExpectDamaged(ImageDecode::DecodeExr, missing, "an entry of zero");
    QByteArray attribute = intact;
    const qsizetype channels = attribute.indexOf("chlist");
    // Seven bytes past the start of the type name, behind its NUL, is the attribute's size. The
    // new value is nearly 2 GB yet still positive as a signed 32-bit number, so a test for
    // negative sizes would let it through.
    DecodeFormatsPutLE(attribute, channels + 7, 0x7ffffff0, 4);
    ExpectDamaged(ImageDecode::DecodeExr, attribute, "an attribute larger than the file");
    QByteArray lie = intact;
    // The name and type with their NULs take 17 bytes (the length is passed because of the NULs
    // inside) and the size 4. Then come xMin, yMin, xMax and yMax, so the right and bottom edges
    // are at 8 and 12. With a window from zero, 29999 claims 30000 pixels each way.
    const qsizetype window = lie.indexOf(QByteArray("dataWindow\0box2i\0", 17)) + 17 + 4;
    DecodeFormatsPutLE(lie, window + 8, 29999, 4);
    DecodeFormatsPutLE(lie, window + 12, 29999, 4);
    for (const int flags : { 0, int(FIF_LOAD_NOPIXELS) }) {
        SDecoded got;
        DecodeWith(ImageDecode::DecodeExr, lie, flags, &got);
        EXPECT_EQ(got.outcome, EOutcome::Damaged);
        EXPECT_EQ(got.reason, SizeRefusal());
    }
    EXPECT_LT(DecodeFormatsPeakRssMB() - rssBefore, 100);
}

TEST(ImageDecodeFormats, ExrWideWindowWithChunksPastTheEndIsRefused)
{
    // A small file declaring a wide data window whose second chunk lies
    // beyond the end (OpenEXR would make up the missing lines).
    const long rssBefore = DecodeFormatsPeakRssMB();
    Imf::Header header(27432, 24);
    header.compression() = Imf::ZIP_COMPRESSION;
    for (const char* n : { "B", "G", "R" })
        header.channels().insert(n, Imf::Channel(Imf::HALF));
    CExrBytesOut out;
    {
        // One plane of zeros serves all three channels. Nearly 4 MB of samples shrink to less than
        // 8 KB, which the assertion below confirms, so the file is tiny for the width it declares.
        std::vector<half> zeros(27432 * 24, half(0.0f));
        Imf::OutputFile file(out, header);
        Imf::FrameBuffer frame;
        for (const char* n : { "B", "G", "R" })
            frame.insert(n, Imf::Slice(Imf::HALF, reinterpret_cast<char*>(zeros.data()), 2, 27432 * 2));
        file.setFrameBuffer(frame);
        file.writePixels(24);
    }
    const QByteArray& intact = out.m_Bytes;
    ASSERT_LT(intact.size(), 8192);
    const qsizetype table = ExrTableStart(intact);
    const qsizetype second = qsizetype(DecodeFormatsLE(intact, table + 8, 8));
    // 24 lines make two ZIP chunks, of 16 and 8 lines. Cutting at the second one's start leaves
    // its entry pointing exactly at the end of the file.
    QByteArray cut = intact.left(second);
    ExpectDamaged(ImageDecode::DecodeExr, cut, "second chunk past the end");
    // 184320, far outside a file of less than 8192 bytes.
    DecodeFormatsPutLE(cut, table + 8, 0x2d000, 8);
    ExpectDamaged(ImageDecode::DecodeExr, cut, "second chunk far past the end");
    DecodeFormatsPutLE(cut, table + 8, 0, 8);
    ExpectDamaged(ImageDecode::DecodeExr, cut, "second chunk missing");
    // Every chunk inside the file, but the first inflates to far fewer bytes
    // than its 16 lines take (OpenEXR would make up the rest).
    const QByteArray shortData = ExrWithChunkData(intact, 2, 0, ZlibOf(QByteArray(1000, '\0')));
    ExpectDamaged(ImageDecode::DecodeExr, shortData, "first chunk inflating short");
    EXPECT_LT(DecodeFormatsPeakRssMB() - rssBefore, 100);
}

TEST(ImageDecodeFormats, ExrChunksGivingTooFewBytesAreRefused)
{
    struct
    {
        Imf::Compression compression;
        // Takes the place of the last chunk's data. One line of 45 pixels with three float
        // channels needs 540 bytes; the zlib streams inflate to 100, and the run-length data gives
        // two runs of 128, so 256.
        QByteArray data;
    } const c_Short[] = {
        { Imf::ZIP_COMPRESSION, ZlibOf(QByteArray(100, '\1')) },
        { Imf::ZIPS_COMPRESSION, ZlibOf(QByteArray(100, '\1')) },
        { Imf::PXR24_COMPRESSION, ZlibOf(QByteArray(100, '\1')) },
        { Imf::RLE_COMPRESSION, QByteArray("\x7f\x01\x7f\x02", 4) },
        { Imf::NO_COMPRESSION, QByteArray(100, '\1') },
        { Imf::PIZ_COMPRESSION, QByteArray(100, '\1') },
        { Imf::B44_COMPRESSION, QByteArray(100, '\1') },
        { Imf::DWAB_COMPRESSION, QByteArray(100, '\1') },
    };
    for (const auto& c : c_Short) {
        SCOPED_TRACE(int(c.compression));
        const SExrCase exr{ "short", "RGB", Imf::FLOAT, c.compression, false, Imf::ONE_LEVEL, Imf::INCREASING_Y,
                            false, false };
        const QByteArray intact = WriteExr(exr, 45, 20);
        // Lines in a chunk, which the compression determines. With it the chunk count is rounded
        // up: 20 lines make 2 chunks with ZIP, 1 with PIZ and 20 with ZIPS.
        const int lines = c.compression == Imf::ZIP_COMPRESSION || c.compression == Imf::PXR24_COMPRESSION ? 16
                          : c.compression == Imf::PIZ_COMPRESSION || c.compression == Imf::B44_COMPRESSION ? 32
                          : c.compression == Imf::DWAB_COMPRESSION                                         ? 256
                                                                                                           : 1;
        const int chunks = (20 + lines - 1) / lines;
        // The control for the refusals below: if taking the file apart and rebuilding it unchanged
        // still decodes, a later refusal comes from the replaced data and not from the rebuilding.
        SDecoded rebuilt; // the file taken apart and put together again
        DecodeWith(ImageDecode::DecodeExr, ExrWithChunkData(intact, chunks, -1, QByteArray()), 0, &rebuilt);
        EXPECT_EQ(rebuilt.outcome, EOutcome::Decoded) << rebuilt.reason.toStdString();
        ExpectDamaged(ImageDecode::DecodeExr, ExrWithChunkData(intact, chunks, chunks - 1, c.data), "last chunk short");
    }
    // A tile (3 x 3 tiles of 16 x 16 pixels).
    const SExrCase tiled{ "tiled", "RGB", Imf::FLOAT, Imf::ZIP_COMPRESSION, true, Imf::ONE_LEVEL, Imf::INCREASING_Y,
                          false, false };
    const QByteArray intact = WriteExr(tiled, 45, 37);
    SDecoded rebuilt;
    DecodeWith(ImageDecode::DecodeExr, ExrWithChunkData(intact, 9, -1, QByteArray(), true), 0, &rebuilt);
    EXPECT_EQ(rebuilt.outcome, EOutcome::Decoded) << rebuilt.reason.toStdString();
    // Tile 4 is the one in the middle and so a full one: 16 x 16 pixels of 12 bytes need 3072
    // bytes and get 100. Tiles on the right and bottom edges are smaller, 13 wide or 5 high.
    ExpectDamaged(ImageDecode::DecodeExr, ExrWithChunkData(intact, 9, 4, ZlibOf(QByteArray(100, '\1')), true),
                  "a tile short");
}

// A large file's chunk data is checked in bands on the engine's threads: a
// chunk inflating short (which OpenEXR would fill from stale memory) is found
// in a later band as in the first, also while the engine's calculation is
// cancelled (its pool then runs no band).
TEST(ImageDecodeFormats, LargeExrChunksAreCheckedInBandsAlsoWhileTheEngineIsCancelled)
{
    const SExrCase c{ "large zip", "RGB", Imf::HALF, Imf::ZIP_COMPRESSION, false, Imf::ONE_LEVEL, Imf::INCREASING_Y,
                      false, false };
    constexpr int width = 1200, height = 900, chunks = (height + 15) / 16;
    const QByteArray intact = WriteExr(c, width, height);
    ASSERT_GT(intact.size(), 4 << 20); // several bands' worth of chunk data
    for (const bool cancelled : { false, true }) {
        SCOPED_TRACE(cancelled ? "cancelled" : "running");
        // The cancel state belongs to the whole process, not to one decode. It is set back after
        // the loop so that later tests do not run cancelled.
        MP_UI_SetCalcAbort(cancelled ? 1 : 0);
        SDecoded whole;
        DecodeWith(ImageDecode::DecodeExr, intact, 0, &whole);
        EXPECT_EQ(whole.outcome, EOutcome::Decoded) << whole.reason.toStdString();
        // Of the 57 chunks these are the first, number 42 and the last, number 56, which holds
        // just 4 lines.
        for (const int chunk : { 0, chunks * 3 / 4, chunks - 1 })
            ExpectDamaged(ImageDecode::DecodeExr,
                          ExrWithChunkData(intact, chunks, chunk, ZlibOf(QByteArray(100, '\1'))),
                          QStringLiteral("chunk %1 short").arg(chunk).toUtf8().constData());
    }
    MP_UI_SetCalcAbort(0);
}

namespace {

// In a child of DecodeUnderTwoHeapFills: loads its files through the
// program's checked load. True there.
bool ExrLoadAsHeapFillChild()
{
    // Both tests that use CExrHeapFillFiles call this first and return when it gives true. The
    // child thus loads its files and stops, without writing files or starting children of its own.
    return TestSupport::DecodeAsHeapFillChild([](const QString& path, QString* error) {
        return LoadImageFileChecked(FreeImageGetFileType(path, 0), path, 0, error);
    });
}

// Files loaded in fresh processes under two heap fills: each one's outcome
// and picture are the same under both; the files named "... intact" load,
// the rest are refused for one of the reasons given.
class CExrHeapFillFiles
{
public:
    void add(const QString& name, const QByteArray& bytes)
    {
        // Files are named by their position in the list, so a label may contain spaces and need
        // not be unique. Write failures are caught here, before a child would report them as a
        // refused picture.
        QFile f(m_Dir.filePath(QString::number(m_lstPaths.size()) + QStringLiteral(".exr")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        addPath(name, f.fileName());
    }
    // Paths and names are parallel lists joined by index, so both have to grow together; add goes
    // through here as well. A path given directly may lie outside the temporary directory.
    void addPath(const QString& name, const QString& path)
    {
        m_lstPaths << path;
        m_lstNames << name;
    }
    void expectStableAndRefused(const QStringList& reasons) const
    {
        ASSERT_TRUE(m_Dir.isValid());
        QString failure;
        // Gives a pair of results for each path, in the order of the list, one for each heap fill.
        // A failure to run the children is reported in the text and ends the check, as there would
        // be nothing to compare.
        const auto results = TestSupport::DecodeUnderTwoHeapFills(m_lstPaths, &failure);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        for (qsizetype i = 0; i < m_lstPaths.size(); ++i) {
            SCOPED_TRACE(m_lstNames[i].toStdString());
            const TestSupport::SFillDecoded& first = results[size_t(i)][0];
            EXPECT_TRUE(first == results[size_t(i)][1]) << "the outcome differs with the heap's fill";
            // The label's ending decides what is expected, so a new file that should load must
            // have a name ending in intact. Any other name means the file has to be refused.
            if (m_lstNames[i].endsWith(QStringLiteral("intact"))) {
                EXPECT_TRUE(first.loaded) << first.error.toStdString();
                continue;
            }
            EXPECT_FALSE(first.loaded);
            EXPECT_TRUE(std::any_of(reasons.begin(), reasons.end(),
                                    [&](const QString& reason) { return first.error.contains(reason); }))
                << first.error.toStdString();
        }
    }

private:
    // Deletes the files when the object goes, so it has to live until the children have read them.
    QTemporaryDir m_Dir;
    QStringList m_lstPaths, m_lstNames;
};

} // namespace

// A chunk whose data size is zero while it has pixels: PIZ and B44 take it
// for a chunk without pixels and hand OpenEXR stale memory for all of them.
// Every compression refuses it, in scan lines and in tiles, the same under
// either heap fill; the intact files load the same under both. Also the
// collection's B44 file with two bytes of its line offsets zeroed (its file
// check refuses it before OpenEXR reads a chunk).
TEST(ImageDecodeFormats, ExrChunksWithoutDataAreRefusedWhateverTheHeapHeld)
{
    if (ExrLoadAsHeapFillChild())
        return;
    struct
    {
        Imf::Compression compression;
        int lines; // scan lines a chunk
    } const c_Compressions[] = {
        { Imf::NO_COMPRESSION, 1 },     { Imf::RLE_COMPRESSION, 1 },   { Imf::ZIPS_COMPRESSION, 1 },
        { Imf::ZIP_COMPRESSION, 16 },   { Imf::PIZ_COMPRESSION, 32 },  { Imf::PXR24_COMPRESSION, 16 },
        { Imf::B44_COMPRESSION, 32 },   { Imf::B44A_COMPRESSION, 32 }, { Imf::DWAA_COMPRESSION, 32 },
        { Imf::DWAB_COMPRESSION, 256 },
    };
    CExrHeapFillFiles files;
    for (const auto& c : c_Compressions) {
        for (const bool tiled : { false, true }) {
            const SExrCase exr{ "empty", "RGBA", Imf::HALF, c.compression, tiled, Imf::ONE_LEVEL, Imf::INCREASING_Y,
                                false, false };
            const QByteArray intact = WriteExr(exr, 45, tiled ? 37 : 20);
            // 45 x 37 pixels give 9 tiles. The scan line files have 20 lines, so the count goes by
            // the compression: 1 for 32 or 256 lines a chunk, 2 for 16, and 20 for single lines.
            const int chunks = tiled ? 9 : (20 + c.lines - 1) / c.lines;
            const QString name = QStringLiteral("%1 %2").arg(int(c.compression)).arg(tiled ? "tiles" : "lines");
            files.add(name + QStringLiteral(" intact"), intact);
            files.add(name + QStringLiteral(" empty"),
                      ExrWithChunkData(intact, chunks, chunks - 1, QByteArray(), tiled));
        }
    }
    files.addPath(QStringLiteral("exr_b44_offset_table_uninit.exr"),
                  QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile/exr_b44_offset_table_uninit.exr"));
    // by the decoder's chunk check, or before it by the file check: chunks
    // whose data cannot give the window at their coding's best
    files.expectStableAndRefused(
        { QStringLiteral("ungültige komprimierte Bilddaten"), QStringLiteral("passt nicht zur Dateigröße") });
}

namespace {

// DWAB data of a window 8 pixels wide with two DCT channels, Q and then Y, by
// rules of its own: one DC value for each 8 x 8 block of each channel, the
// AC values deflated (0xff00 ends a block).
QByteArray DwaTwoChannelChunk(int blocks, const std::vector<uint16_t>& ac)
{
    QByteArray acBytes, dcBytes;
    for (const uint16_t v : ac)
        acBytes += char(v & 0xff), acBytes += char(v >> 8);
    // One DC value for each block of both channels: 0x3800 with its low byte first, which is 0.5
    // as a half.
    for (int b = 0; b < 2 * blocks; ++b)
        dcBytes += QByteArray("\x00\x38", 2);
    const QByteArray acPacked = ZlibOf(acBytes), dcPacked = ZlibOf(dcBytes);
    // Eleven numbers of 8 bytes each make the 88 bytes below. Sizes of packed data are in bytes,
    // whereas the counts of AC and DC values count 16-bit values. They always agree with the data
    // passed in, so a chunk is short only if the caller gives too few AC values.
    const uint64_t fields[11] = { 2, 0, 0, uint64_t(acPacked.size()), uint64_t(dcPacked.size()), 0, 0, 0,
                                  uint64_t(ac.size()), uint64_t(2 * blocks), 1 /* deflate */ };
    QByteArray chunk(88, '\0');
    for (int i = 0; i < 11; ++i)
        DecodeFormatsPutLE(chunk, 8 * i, fields[i], 8);
    // The first two bytes are the length of the rules with themselves included: 2 + 4 + 4 = 10.
    // Each rule is a name, NUL, and two bytes for coding and pixel type.
    chunk += QByteArray("\x0a\x00" "Q\0\x04\x01" "Y\0\x04\x01", 10); // the rules' bytes; DCT for half Q and Y
    return chunk + acPacked + dcPacked;
}

} // namespace

// DWA chunks carry the rules that pick each channel's coding and the sizes
// of the codings' sections; OpenEXR checks neither against the channels and
// hands out stale memory for the samples no section gives. A rule renamed or
// retyped (its channel falls to the zlib section, which holds nothing for
// it), and AC values that end before the last channel's blocks (Y's block
// reading on into what the chunk before left), are refused, the same under
// either heap fill; the intact files load alike under both.
TEST(ImageDecodeFormats, ExrDwaSectionsShortOfTheirChannelsAreRefusedWhateverTheHeapHeld)
{
    if (ExrLoadAsHeapFillChild())
        return;
    CExrHeapFillFiles files;
    for (const Imf::Compression compression : { Imf::DWAA_COMPRESSION, Imf::DWAB_COMPRESSION })
        for (const Imf::PixelType type : { Imf::HALF, Imf::FLOAT }) {
            const SExrCase exr{ "dwa", "RGBA", type, compression, false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false,
                                false };
            // one chunk, flat (random samples code larger than they are, and are stored as they are)
            const QByteArray intact = WriteExr(exr, 45, 20, 9, true);
            const QString name = QStringLiteral("%1 %2").arg(int(compression)).arg(int(type));
            files.add(name + QStringLiteral(" intact"), intact);
            // the chunk: its line and size, 88 bytes of sizes, then the rules' size and the rules,
            // the first one for R: "R", NUL, its coding, its pixel type
            const qsizetype rule = qsizetype(DecodeFormatsLE(intact, ExrTableStart(intact), 8)) + 8 + 88 + 2;
            // Confirms that the computed offset hits the rule for R before bytes are changed
            // there. If OpenEXR wrote the chunk differently, the test would stop here instead of
            // damaging some other part.
            ASSERT_EQ(intact.mid(rule, 2), QByteArray("R\0", 2));
            ASSERT_EQ(int(intact[rule + 3]), int(type));
            QByteArray renamed = intact, retyped = intact;
            renamed[rule] = 'X';
            // Half and float change places, so the rule no longer matches the type the header
            // gives the channel.
            retyped[rule + 3] = char(type == Imf::HALF ? Imf::FLOAT : Imf::HALF);
            files.add(name + QStringLiteral(" renamed"), renamed);
            files.add(name + QStringLiteral(" retyped"), retyped);
        }
    // 8 x 264: a chunk of 256 lines (32 blocks a channel), then one of 8
    Imf::Header header(8, 264);
    header.compression() = Imf::DWAB_COMPRESSION;
    header.channels().insert("Q", Imf::Channel(Imf::HALF));
    header.channels().insert("Y", Imf::Channel(Imf::HALF));
    CExrBytesOut out;
    {
        // What is written here only provides a valid header, table and chunk heads; both chunks
        // get new data below.
        std::vector<half> plane(8 * 264, half(0.5f));
        Imf::OutputFile file(out, header);
        Imf::FrameBuffer frame;
        for (const char* n : { "Q", "Y" })
            frame.insert(n, Imf::Slice(Imf::HALF, reinterpret_cast<char*>(plane.data()), 2, 16));
        file.setFrameBuffer(frame);
        file.writePixels(264);
    }
    // 64 AC values are one end marker for each of 32 blocks in two channels, so this chunk is
    // complete. It stays the same in both files, which differ in the second chunk alone.
    const QByteArray first =
        ExrWithChunkData(out.m_Bytes, 2, 0, DwaTwoChannelChunk(32, std::vector<uint16_t>(64, 0xff00)));
    files.add(QStringLiteral("two channels intact"),
              ExrWithChunkData(first, 2, 1, DwaTwoChannelChunk(1, { 0xff00, 0xff00 })));
    // One value is enough for Q's block and leaves none for Y's. The DC values and all the sizes
    // are still right.
    files.add(QStringLiteral("two channels, one AC value"),
              ExrWithChunkData(first, 2, 1, DwaTwoChannelChunk(1, { 0xff00 })));
    files.expectStableAndRefused({ QStringLiteral("ungültige komprimierte Bilddaten") });
}

namespace {

// The file check's verdict and its bound of the file's pixels.
bool ExrCheck(const QString& path, qint64* maxPixels, QString* reason)
{
    // Gives false as well if the file cannot be opened, and then leaves reason and bound as the
    // caller set them. The close-on-exec flag keeps child processes from inheriting the
    // descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ImageFileCheck::CheckStructure(fd, QFileInfo(path).size(), FIF_EXR, false, reason, maxPixels);
    ::close(fd);
    return ok;
}

// The file with its data window's right edge moved to xMax.
QByteArray ExrWidened(QByteArray d, qint64 xMax)
{
    // Works on its own copy, as the array is passed by value. The offset passes 17 bytes of name
    // and type, 4 of size and 8 for xMin and yMin. In a window starting at 0, xMax 12032 means
    // 12033 columns. Data without that attribute comes back unchanged.
    const qsizetype at = d.indexOf(QByteArray("dataWindow\0box2i\0", 17));
    if (at >= 0)
        DecodeFormatsPutLE(d, at + 17 + 4 + 8, uint64_t(xMax), 4);
    return d;
}

// Truncates, because the tests write case after case to one path and the rest of a longer file
// must not remain. The file is closed on return, so it can be read at once.
bool ExrWrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ExrRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// FreeImage's EXR writer: an RGB float picture, flat or a gradient with noise.
QByteArray ExrByFreeImage(int width, int height, bool flat, int flags, const QString& path)
{
    // Returns the saved bytes, or an empty array if saving failed. The callers use just that
    // difference and then load the file from the path.
    FIBITMAP* dib = FreeImage_AllocateT(FIT_RGBF, width, height);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(0.0f, 0.2f);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(dib, y));
        for (int x = 0; x < width; ++x) {
            const float g = flat ? 0.5f : float(x) / float(width) + noise(random);
            row[x] = FIRGBF{ g, flat ? 0.25f : float(y) / float(height), 1.0f - g };
        }
    }
    const bool saved = FreeImage_Save(FIF_EXR, dib, QFile::encodeName(path).constData(), flags);
    FreeImage_Unload(dib);
    return saved ? ExrRead(path) : QByteArray();
}

} // namespace

// Valid files of every writer at hand load, and the file check's bound (the
// chunks' data at their compression's best ratio) is never below their
// pixels: OpenEXR's own writer in every variant, noisy and flat; FreeImage's
// writer in each of its compressions, with a flat picture of 4000 x 320
// (the most a coding packs, in chunks of the widest lines); OpenEXR's tool
// making tiles and levels of a flat picture.
TEST(ImageDecodeFormats, ExrValidFilesLoadWithinTheirCodingBound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto expectLoads = [&](const QString& path, int width, int height) {
        // The starting value is neither a real bound nor the -1 accepted below, so a check that
        // leaves the bound unset fails the comparison.
        qint64 bound = -2;
        QString reason;
        ASSERT_TRUE(ExrCheck(path, &bound, &reason)) << reason.toStdString();
        // A bound of -1 is accepted as no bound given. Any other must reach the picture's pixel
        // count, or a valid file would be refused as too large for its size.
        EXPECT_TRUE(bound == -1 || bound >= qint64(width) * height) << bound;
        QString error;
        FIBITMAP* bitmap = LoadImageFileChecked(FIF_EXR, path, 0, &error);
        ASSERT_NE(bitmap, nullptr) << error.toStdString();
        EXPECT_EQ(FreeImage_GetWidth(bitmap), unsigned(width));
        EXPECT_EQ(FreeImage_GetHeight(bitmap), unsigned(height));
        FreeImage_Unload(bitmap);
    };
    const QString path = dir.filePath(QStringLiteral("valid.exr"));
    for (const SExrCase& c : c_ExrCases) {
        for (const bool flat : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (flat ? " flat" : " noisy"));
            ASSERT_TRUE(ExrWrite(path, WriteExr(c, 45, 37, 9, flat)));
            expectLoads(path, 45, 37);
        }
    }
    const struct
    {
        const char* name;
        // Save flags for FreeImage, not load flags. The luminance and chroma file is of a kind
        // that DecodeExr returns as Unsupported, yet the program's checked load still has to open
        // it.
        int flags;
    } c_FreeImage[] = {
        { "default (half piz)", EXR_DEFAULT }, { "float", EXR_FLOAT },  { "none", EXR_NONE },
        { "zip", EXR_ZIP },                    { "piz", EXR_PIZ },      { "pxr24", EXR_PXR24 },
        { "b44", EXR_B44 },                    { "float zip", EXR_FLOAT | EXR_ZIP },
        { "luminance and chroma b44", EXR_B44 | EXR_LC },
    };
    for (const auto& c : c_FreeImage) {
        for (const bool flat : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (flat ? " flat" : " noisy"));
            ASSERT_FALSE(ExrByFreeImage(48, 38, flat, c.flags, path).isEmpty());
            expectLoads(path, 48, 38);
        }
        SCOPED_TRACE(std::string(c.name) + " flat 4000 x 320");
        ASSERT_FALSE(ExrByFreeImage(4000, 320, true, c.flags, path).isEmpty());
        expectLoads(path, 4000, 320);
    }
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("exrmaketiled"));
    // Last in the test on purpose of order: skipping returns from the test, so everything that
    // does not need the tool has been checked before.
    if (tool.isEmpty())
        GTEST_SKIP() << "OpenEXR's tools (scripts/deps) are not installed";
    const QString flat = dir.filePath(QStringLiteral("flat.exr"));
    ASSERT_FALSE(ExrByFreeImage(640, 480, true, EXR_ZIP, flat).isEmpty());
    for (const char* compression : { "none", "rle", "zip", "piz", "pxr24", "b44", "b44a" }) {
        for (const char* levels : { "-o", "-m" }) {
            SCOPED_TRACE(std::string("exrmaketiled ") + compression + " " + levels);
            const QString tiled = dir.filePath(QStringLiteral("tiled.exr"));
            // The output path is the same for each run. Removing the old file keeps a run that
            // wrote nothing from being judged by its predecessor's output.
            QFile::remove(tiled);
            const TestSupport::SChildRun p = TestSupport::RunChild(
                tool, { QLatin1String(levels), QStringLiteral("-z"), QLatin1String(compression), flat, tiled });
            ASSERT_TRUE(p.Ok()) << p.error.toStdString() << p.err.toStdString();
            expectLoads(tiled, 640, 480);
        }
    }
}

// A data window widened over the same chunks (one PIZ chunk of 48 x 32
// became 12,033 x 32: OpenEXR's Huffman decoder read zero bits past the
// stream's end and gave 4.6 MB of made-up pixels from 7.6 KB). Each
// compression refuses the widened file, in the decoder or in the file
// check, and loads the intact one; the collection's widened PIZ file too.
TEST(ImageDecodeFormats, ExrWindowWidenedOverItsChunksIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Imf::Compression c_Compressions[] = {
        Imf::NO_COMPRESSION,    Imf::RLE_COMPRESSION, Imf::ZIPS_COMPRESSION, Imf::ZIP_COMPRESSION,
        Imf::PIZ_COMPRESSION,   Imf::PXR24_COMPRESSION, Imf::B44_COMPRESSION, Imf::B44A_COMPRESSION,
    };
    const QString path = dir.filePath(QStringLiteral("window.exr"));
    for (const Imf::Compression compression : c_Compressions) {
        for (const char* type : { "half", "float" }) {
            for (const bool flat : { false, true }) {
                SCOPED_TRACE(std::to_string(int(compression)) + " " + type + (flat ? " flat" : " noisy"));
                const SExrCase exr{ "window", "RGB", std::string(type) == "half" ? Imf::HALF : Imf::FLOAT, compression,
                                    false, Imf::ONE_LEVEL, Imf::INCREASING_Y, false, false };
                const QByteArray intact = WriteExr(exr, 48, 32, 3, flat);
                ASSERT_TRUE(ExrWrite(path, intact));
                QString error;
                FIBITMAP* bitmap = LoadImageFileChecked(FIF_EXR, path, 0, &error);
                ASSERT_NE(bitmap, nullptr) << error.toStdString();
                FreeImage_Unload(bitmap);
                // The window is 0 to 47, so these mean one column more, twice the width and 12033
                // columns. The intact file has just been loaded, so a refusal comes from the
                // changed edge alone.
                for (const qint64 xMax : { 48, 95, 12032 }) {
                    SCOPED_TRACE(xMax);
                    ASSERT_TRUE(ExrWrite(path, ExrWidened(intact, xMax)));
                    bitmap = LoadImageFileChecked(FIF_EXR, path, 0, &error);
                    EXPECT_EQ(bitmap, nullptr);
                    if (bitmap) {
                        ADD_FAILURE() << "loaded as " << FreeImage_GetWidth(bitmap) << " x "
                                      << FreeImage_GetHeight(bitmap);
                        FreeImage_Unload(bitmap);
                    }
                    // Either refusal will do: the file check may turn the file away by its size,
                    // or the decoder by its chunks. Which one comes first depends on the
                    // compression and on how far the window was widened.
                    EXPECT_TRUE(error.contains(QStringLiteral("ungültige komprimierte Bilddaten")) ||
                                error.contains(QStringLiteral("passt nicht zur Dateigröße")))
                        << error.toStdString();
                    // 250 times the width: flat chunks, and noisy ones
                    // without deflate or Huffman codes, cannot give it at
                    // their coding's best; the check refuses them itself
                    const bool packed = compression == Imf::NO_COMPRESSION || compression == Imf::RLE_COMPRESSION ||
                                        compression == Imf::B44_COMPRESSION || compression == Imf::B44A_COMPRESSION;
                    if (xMax == 12032 && (flat || packed)) {
                        qint64 bound = -2;
                        QString reason;
                        EXPECT_FALSE(ExrCheck(path, &bound, &reason));
                        EXPECT_TRUE(reason.contains(QStringLiteral("passt nicht zur Dateigröße")))
                            << reason.toStdString();
                    }
                }
            }
        }
    }
    QString error;
    FIBITMAP* bitmap = LoadImageFileChecked(
        FIF_EXR, QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile/exr_piz_window_12033_from_7626B.exr"), 0,
        &error);
    EXPECT_EQ(bitmap, nullptr);
    if (bitmap)
        FreeImage_Unload(bitmap);
    // Only the decoder's message is accepted here, so this file has to pass the file check and be
    // refused when its chunk is decoded.
    EXPECT_TRUE(error.contains(QStringLiteral("ungültige komprimierte Bilddaten"))) << error.toStdString();
}

// ---- WebP ------------------------------------------------------------------------------

namespace {

struct SWebpCase
{
    const char* name;
    bool alpha;
    // FreeImage save flags: lossless, a quality, or 0 for the default. The file is always decoded
    // with flags of 0.
    int flags;
    bool icc;
};

// The threading test takes the third row, lossy with alpha, by its position.
const SWebpCase c_WebpCases[] = {
    { "lossy", false, 0, false },          { "lossy quality 90", false, 90, true },
    { "lossy alpha", true, 0, false },     { "lossless", false, WEBP_LOSSLESS, false },
    { "lossless alpha", true, WEBP_LOSSLESS, true },
};

// Smooth ramps in red and green, noise in blue and a varying alpha, so a swapped channel or a
// flipped picture would show. The FI_RGBA constants place each colour where FreeImage keeps it on
// this platform. The caller unloads the bitmap.
FIBITMAP* WebpSource(bool alpha, int width, int height, unsigned seed)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, alpha ? 32 : 24);
    std::mt19937 random(seed);
    const int bytes = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            line[bytes * x + FI_RGBA_RED] = BYTE(x * 255 / width);
            line[bytes * x + FI_RGBA_GREEN] = BYTE(y * 255 / height);
            line[bytes * x + FI_RGBA_BLUE] = BYTE(random() & 0xff);
            if (alpha)
                line[bytes * x + FI_RGBA_ALPHA] = BYTE((x * 31 + y * 17) & 0xff);
        }
    }
    return bitmap;
}

QByteArray WriteWebp(const SWebpCase& c, int width = 37, int height = 23, unsigned seed = 4)
{
    FIBITMAP* bitmap = WebpSource(c.alpha, width, height, seed);
    if (c.icc) {
        const std::vector<uint8_t> icc = MinimalIcc(false);
        FreeImage_CreateICCProfile(bitmap, const_cast<uint8_t*>(icc.data()), long(icc.size()));
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    QByteArray out;
    if (FreeImage_SaveToMemory(FIF_WEBP, bitmap, memory, c.flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        // The pointer leads into the memory stream's own buffer, so the bytes are copied into the
        // array before the stream is closed. If saving failed, the array stays empty.
        FreeImage_AcquireMemory(memory, &data, &size);
        out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return out;
}

// The image chunk ("VP8 " or "VP8L", header and padding included) of a
// simple file.
QByteArray WebpImageChunk(const QByteArray& file)
{
    // Finds the chunk by its name in the bytes, lossless first. An alpha plane stored in a chunk
    // of its own is not included, which is why the callers use lossless pictures or ones without
    // alpha.
    qsizetype at = file.indexOf("VP8L");
    if (at < 0)
        at = file.indexOf("VP8 ");
    const qsizetype size = qsizetype(DecodeFormatsLE(file, at + 4, 4));
    // WebP chunks are padded to an even length, but the size field leaves out the padding: a
    // payload of 13 bytes makes 8 + 13 + 1 = 22.
    return file.mid(at, 8 + size + (size & 1));
}

QByteArray WebpChunk(const char* type, const QByteArray& payload)
{
    QByteArray chunk(type, 4);
    chunk.append(QByteArray(4, '\0'));
    // The size is that of the payload alone; the zero byte that follows an odd payload is not
    // counted, though the next chunk starts after it.
    DecodeFormatsPutLE(chunk, 4, uint64_t(payload.size()), 4);
    chunk.append(payload);
    if (payload.size() & 1)
        chunk.append('\0');
    return chunk;
}

// WebP's container keeps canvas and frame sizes in three bytes, lowest first, and stores them less
// one: a width of 37 is written as 36.
QByteArray Le24(uint32_t v)
{
    QByteArray b(3, '\0');
    DecodeFormatsPutLE(b, 0, v, 3);
    return b;
}

// An animation of two lossless frames: the first fills the canvas, the
// second is smaller.
QByteArray WriteAnimatedWebp()
{
    const SWebpCase still{ "frame", true, WEBP_LOSSLESS, false };
    const QByteArray first = WebpImageChunk(WriteWebp(still, 37, 23, 1));
    const QByteArray second = WebpImageChunk(WriteWebp(still, 20, 10, 2));
    QByteArray vp8x(1, char(0x12)); // animation, alpha
    vp8x += QByteArray(3, '\0') + Le24(36) + Le24(22);
    // Four bytes of background colour and two for the loop count.
    QByteArray anim(6, '\0');
    anim[4] = 0; // loop forever
    QByteArray body("WEBP");
    body += WebpChunk("VP8X", vp8x) + WebpChunk("ANIM", anim);
    body += WebpChunk("ANMF", Le24(0) + Le24(0) + Le24(36) + Le24(22) + Le24(100) + QByteArray(1, '\0') + first);
    // Frame offsets are stored in units of two pixels, so 2 and 1 put this 20 x 10 frame at (4,
    // 2), well within the 37 x 23 canvas.
    body += WebpChunk("ANMF", Le24(2) + Le24(1) + Le24(19) + Le24(9) + Le24(100) + QByteArray(1, '\0') + second);
    QByteArray file("RIFF");
    file += QByteArray(4, '\0');
    // The RIFF size counts what follows the field itself, the four letters WEBP included.
    DecodeFormatsPutLE(file, 4, uint64_t(body.size()), 4);
    return file + body;
}

} // namespace

TEST(ImageDecodeFormats, WebpEveryVariantAsFreeImage)
{
    for (const SWebpCase& c : c_WebpCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = WriteWebp(c);
        ASSERT_FALSE(bytes.isEmpty());
        ExpectAsFreeImage(ImageDecode::DecodeWebp, FIF_WEBP, bytes);
        SDecoded got;
        DecodeWith(ImageDecode::DecodeWebp, bytes, 0, &got);
        ASSERT_NE(got.bitmap, nullptr);
        EXPECT_EQ(FreeImage_GetBPP(got.bitmap), c.alpha ? 32u : 24u);
        // 400 is the length of MinimalIcc's profile. Cases without one must report zero.
        EXPECT_EQ(FreeImage_GetICCProfile(got.bitmap)->size, c.icc ? 400 : 0);
    }
}

TEST(ImageDecodeFormats, WebpAnimationGivesItsFirstFrameAsFreeImage)
{
    const QByteArray bytes = WriteAnimatedWebp();
    ExpectAsFreeImage(ImageDecode::DecodeWebp, FIF_WEBP, bytes);
    SDecoded got;
    DecodeWith(ImageDecode::DecodeWebp, bytes, 0, &got);
    ASSERT_NE(got.bitmap, nullptr);
    // The second frame is 20 x 10, so these sizes also tell which frame was taken.
    EXPECT_EQ(FreeImage_GetWidth(got.bitmap), 37u);
    EXPECT_EQ(FreeImage_GetHeight(got.bitmap), 23u);
}

TEST(ImageDecodeFormats, WebpDamageIsRefused)
{
    const long rssBefore = DecodeFormatsPeakRssMB();
    for (const SWebpCase& c : c_WebpCases) {
        SCOPED_TRACE(c.name);
        const QByteArray intact = WriteWebp(c, 97, 61);
        // 11 bytes are one short of the RIFF header's 12, 20 hold that header and the first
        // chunk's head without data, and the last cut lacks a single byte.
        for (const qsizetype cut : { qsizetype(11), qsizetype(20), qsizetype(40), intact.size() / 2, intact.size() - 1 })
            ExpectDamaged(ImageDecode::DecodeWebp, intact.left(cut), ("cut at " + std::to_string(cut)).c_str());
        QByteArray lie = intact;
        qsizetype at = lie.indexOf("VP8L");
        if (at >= 0) {
            // After the chunk head and one signature byte come 14 bits of width less one, 14 bits
            // of height less one and four more bits. The mask keeps those four as they were, so
            // nothing but the size is false.
            const uint32_t bits = uint32_t(16000 - 1) | uint32_t(16000 - 1) << 14 |
                                  (uint32_t(DecodeFormatsLE(lie, at + 9, 4)) & 0xf0000000u);
            DecodeFormatsPutLE(lie, at + 9, bits, 4);
        } else {
            at = lie.indexOf("VP8 ");
            ASSERT_GE(at, 0);
            // A lossy key frame has 3 bytes of frame tag and 3 of start code before width and
            // height. These are 14-bit values with two scaling bits on top; 16000 is below 16384,
            // so the scaling bits become zero.
            DecodeFormatsPutLE(lie, at + 8 + 6, 16000, 2);
            DecodeFormatsPutLE(lie, at + 8 + 8, 16000, 2);
        }
        ExpectDamaged(ImageDecode::DecodeWebp, lie, "lying size");
    }
    EXPECT_LT(DecodeFormatsPeakRssMB() - rssBefore, 100);
}

TEST(ImageDecodeFormats, DecodersRunOnSeveralThreadsAtOnce)
{
    struct SJob
    {
        FDecoder decoder;
        QByteArray bytes;
    };
    const std::vector<SJob> jobs = {
        { ImageDecode::DecodePng, WritePng({ "png", PNG_COLOR_TYPE_RGB, 16, true, false, true, true, 0 }) },
        { ImageDecode::DecodePng, WritePng({ "png", PNG_COLOR_TYPE_RGB, 16, true, false, true, true, 0 }).left(900) },
        { ImageDecode::DecodeExr, WriteExr(c_ExrCases[1]) },
        { ImageDecode::DecodeExr, WriteExr(c_ExrCases[0]).left(700) },
        { ImageDecode::DecodeWebp, WriteWebp(c_WebpCases[2]) },
    };
    // What each job gives alone: its outcome and pixel bits.
    std::vector<EOutcome> outcomes;
    std::vector<QByteArray> bits;
    // Gives an empty array for a null bitmap, so refused files can be compared like decoded ones.
    auto bitsOf = [](FIBITMAP* bitmap) {
        QByteArray all;
        for (unsigned y = 0; bitmap && y < FreeImage_GetHeight(bitmap); ++y)
            all.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(bitmap, int(y))),
                       qsizetype(FreeImage_GetLine(bitmap)));
        return all;
    };
    for (const SJob& job : jobs) {
        SDecoded got;
        DecodeWith(job.decoder, job.bytes, 0, &got);
        outcomes.push_back(got.outcome);
        bits.push_back(bitsOf(got.bitmap));
    }
    // Makes sure that the two shortened files really take the failing path, so that errors are
    // raised in some threads while others decode.
    EXPECT_EQ(outcomes[1], EOutcome::Damaged);
    EXPECT_EQ(outcomes[3], EOutcome::Damaged);
    // The threads count their mismatches here, and the test judges the sum once they have
    // finished.
    std::atomic<int> mismatches{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round)
                for (size_t j = 0; j < jobs.size(); ++j) {
                    // Each thread starts at another job (thread 1 with job 1, thread 2 with job
                    // 2), so different decoders run side by side instead of all four taking the
                    // same file. In all, 4 threads * 10 rounds * 5 jobs make 200 decodes.
                    const size_t k = (j + size_t(t)) % jobs.size();
                    SDecoded got;
                    DecodeWith(jobs[k].decoder, jobs[k].bytes, 0, &got);
                    if (got.outcome != outcomes[k] || bitsOf(got.bitmap) != bits[k])
                        ++mismatches;
                }
        });
    // All threads must have ended before the counter is read and before the locals they use by
    // reference go away.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}


TEST(ImageDecodeFormats, WebpImageDataCutShortInsideAnIntactContainerIsRefused)
{
    // The image chunk cut and the container's sizes made to fit: only the
    // decoder can tell the picture is incomplete.
    for (const SWebpCase& c : c_WebpCases) {
        SCOPED_TRACE(c.name);
        // Written without alpha or a profile whatever the case says, so that a single image chunk
        // holds the whole picture and can be wrapped in a new container.
        const QByteArray chunk = WebpImageChunk(WriteWebp({ c.name, false, c.flags, false }, 97, 61));
        const QByteArray type = chunk.left(4);
        // Taken by the size field, so a padding byte is left out and does not count as picture
        // data.
        const QByteArray payload = chunk.mid(8, qsizetype(DecodeFormatsLE(chunk, 4, 4)));
        // (The last bytes of a lossy picture's data may be the coder's
        // padding: libwebp does not miss them.)
        for (const qsizetype keep : { payload.size() / 3, payload.size() * 2 / 3, payload.size() - 40 }) {
            QByteArray file("RIFF");
            const QByteArray body = "WEBP" + WebpChunk(type.constData(), payload.left(keep));
            file += QByteArray(4, '\0') + body;
            DecodeFormatsPutLE(file, 4, uint64_t(body.size()), 4);
            ExpectDamaged(ImageDecode::DecodeWebp, file, ("kept " + std::to_string(keep)).c_str());
        }
        QByteArray whole("RIFF");
        const QByteArray body = "WEBP" + WebpChunk(type.constData(), payload);
        whole += QByteArray(4, '\0') + body;
        DecodeFormatsPutLE(whole, 4, uint64_t(body.size()), 4);
        // The control for the cuts above: the same wrapping around the full payload decodes, so
        // the refusals come from the missing data and not from the container built here.
        SDecoded got; // the rewrapped whole chunk still decodes
        DecodeWith(ImageDecode::DecodeWebp, whole, 0, &got);
        EXPECT_EQ(got.outcome, EOutcome::Decoded) << got.reason.toStdString();
    }
}

// EXIF and IPTC in a PNG or WebP stay out of the bitmap as with FreeImage:
// an orientation tag there must not turn a picture that always loaded upright.
TEST(ImageDecodeFormats, ExifInPngAndWebpIsLeftOutAsFreeImageDoes)
{
    struct SCase
    {
        FREE_IMAGE_FORMAT fif;
        FDecoder decoder;
    };
    for (const SCase& c : { SCase{ FIF_PNG, ImageDecode::DecodePng }, SCase{ FIF_WEBP, ImageDecode::DecodeWebp } }) {
        SCOPED_TRACE(FreeImage_GetFormatFromFIF(c.fif));
        FIBITMAP* picture = FreeImage_Allocate(40, 24, 24);
        ASSERT_NE(picture, nullptr);
        FIMEMORY* memory = FreeImage_OpenMemory();
        ASSERT_TRUE(FreeImage_SaveToMemory(c.fif, picture, memory, c.fif == FIF_WEBP ? WEBP_LOSSLESS : 0));
        FreeImage_Unload(picture);
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
        FreeImage_CloseMemory(memory);
        {
            // Exiv2 works on an image object over these bytes. Its changes go to that object's own
            // storage, so the new file has to be read back from there.
            auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
            image->readMetadata();
            image->exifData()["Exif.Image.Make"] = "Testcam";
            image->exifData()["Exif.Image.Orientation"] = uint16_t(6);
            image->iptcData()["Iptc.Application2.Caption"] = "caption";
            image->writeMetadata();
            Exiv2::BasicIo& io = image->io();
            // Reading starts at the stream's current position, so it is moved to the start first;
            // otherwise the copy could miss the beginning of the file.
            io.seek(0, Exiv2::BasicIo::beg);
            const Exiv2::DataBuf written = io.read(long(io.size()));
            bytes = QByteArray(reinterpret_cast<const char*>(written.pData_), int(written.size_));
        }
        FIBITMAP* ref = ReferenceDecode(c.fif, bytes, 0);
        ASSERT_NE(ref, nullptr);
        SDecoded got;
        DecodeWith(c.decoder, bytes, 0, &got);
        ASSERT_EQ(got.outcome, EOutcome::Decoded) << got.reason.toStdString();
        for (FREE_IMAGE_MDMODEL model : { FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_EXIF_GPS, FIMD_IPTC })
            ExpectSameTags(model, ref, got.bitmap);
        FITAG* tag = nullptr;
        // Agreement with FreeImage alone would also hold if both kept the tag, so its absence is
        // checked outright. Value 6 asks viewers to turn the picture by 90 degrees, which would be
        // visible.
        EXPECT_FALSE(FreeImage_GetMetadata(FIMD_EXIF_MAIN, got.bitmap, "Orientation", &tag));
        FreeImage_Unload(ref);
    }
}
