// The JPEG decoder and the metadata reader against FreeImage's own JPEG loader:
// for valid files made here, the same bitmap (type, size, depth, palette, pixel
// bits, ICC profile, resolution) and the same metadata models (keys, ids, types,
// counts, values and their texts); damaged files are refused, a broken EXIF
// block only loses the metadata.

#include "engine/runtime/mp_settings.h"
#include "model/image_decode.h"
#include "model/image_files.h"
#include "tests/model/support/exif_files.h"

#include <FreeImage.h>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <tiffio.h>

extern "C" {
#include <jpeglib.h>
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {

using JpegBytes = std::vector<unsigned char>;

// Selects the pixel layout of a drawn picture: JpegTestPattern turns the value into 24, 8 or 32
// bits per pixel, and the channel count of its drawing loop follows from that as bits divided by
// 8.
enum EJpegPattern { eJpegColour, eJpegGrey, eJpegCmyk };

// A picture with detail in every channel (edges, gradients, a little noise).
FIBITMAP* JpegTestPattern(int w, int h, EJpegPattern kind)
{
    const int bpp = kind == eJpegColour ? 24 : kind == eJpegGrey ? 8 : 32;
    FIBITMAP* bmp = FreeImage_Allocate(w, h, bpp);
    if (kind == eJpegGrey) {
        RGBQUAD* pal = FreeImage_GetPalette(bmp);
        for (int i = 0; i < 256; ++i)
            pal[i].rgbRed = pal[i].rgbGreen = pal[i].rgbBlue = BYTE(i);
    }
    // FreeImage reports a 32-bit bitmap as CMYK by this flag alone. Without it the fourth byte
    // would count as alpha and the JPEG writer would not store four ink channels.
    if (kind == eJpegCmyk)
        FreeImage_GetICCProfile(bmp)->flags |= FIICC_COLOR_IS_CMYK;
    // A fixed seed gives the same picture on every run, so a failing comparison can be repeated.
    // The generator relies on unsigned arithmetic wrapping.
    unsigned seed = 12345;
    const int channels = bpp / 8;
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1103515245u + 12345u;
                // Rectangles 7 pixels wide and 5 high alternate between 0 and 60. Adding c flips
                // the phase from one channel to the next, so colour edges arise as well as
                // brightness edges.
                const int edge = ((x / 7 + y / 5 + c) & 1) ? 60 : 0;
                // For x = 7, y = 0, c = 0 the sum is 21 + 0 + 60 plus noise of 0 to 15, thus 81 to
                // 96. Larger sums wrap at 256, which adds more hard edges.
                line[channels * x + c] = BYTE((x * (3 + c) + y * (5 - c) + edge + int((seed >> 16) & 15)) & 0xFF);
            }
    }
    return bmp;
}

// Encodes the bitmap in memory. The bitmap stays the caller's, and a failed save gives an empty
// vector, which the tests can assert on.
JpegBytes JpegTestSave(FIBITMAP* bmp, int flags)
{
    FIMEMORY* mem = FreeImage_OpenMemory();
    JpegBytes out;
    if (FreeImage_SaveToMemory(FIF_JPEG, bmp, mem, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        // The acquired pointer belongs to the memory stream, so the bytes are copied out before
        // the stream is closed.
        FreeImage_AcquireMemory(mem, &data, &size);
        out.assign(data, data + size);
    }
    FreeImage_CloseMemory(mem);
    return out;
}

// Draws, optionally adjusts and encodes a picture. The prepare callback runs between drawing and
// encoding, so a profile or resolution it sets ends up in the file; an empty callback has to be
// skipped because calling it would throw.
JpegBytes JpegTestWrite(EJpegPattern kind, int w, int h, int flags, const std::function<void(FIBITMAP*)>& prepare = {})
{
    FIBITMAP* bmp = JpegTestPattern(w, h, kind);
    if (prepare)
        prepare(bmp);
    JpegBytes out = JpegTestSave(bmp, flags);
    FreeImage_Unload(bmp);
    return out;
}

// Files FreeImage's writer does not make: YCCK, arithmetic coding, a scan
// script of its own.
JpegBytes JpegTestLibjpeg(int w, int h, J_COLOR_SPACE in, J_COLOR_SPACE stored, bool arithmetic,
                      const std::vector<jpeg_scan_info>& scans = {})
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it. The standard manager ends the process on a fatal error, so there is no failure
    // return to check below.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the output itself and enlarges it as needed.
    // The final block is the caller's to release with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    const int components = in == JCS_CMYK ? 4 : in == JCS_GRAYSCALE ? 1 : 3;
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = components;
    cinfo.in_color_space = in;
    // The defaults depend on in_color_space, so that is set first. They also reset the stored
    // colour space, the coding method and the scan script, so the three choices below must come
    // after this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, stored);
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    if (!scans.empty()) {
        // libjpeg keeps just the pointer, so the script has to stay alive until compression is
        // finished; the caller's vector does. With no script the defaults stand and the file is
        // sequential.
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(w) * components);
    // jpeg_write_scanlines advances next_scanline, which both ends this loop and feeds the row
    // pattern. In the first row sample 9 becomes 45 + 0 + 70 = 115.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w * components; ++x)
            row[x] = JSAMPLE((x * 5 + int(cinfo.next_scanline) * 3 + ((x / 9) & 1) * 70) & 0xFF);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress, as the buffer may have moved
    // while growing. Destroying the compressor does not release it, hence the separate free.
    JpegBytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// One EXIF entry in the form exiv2 parses: the value is text, such as "28/10" for a rational or "2
// 2 0 0" for four bytes. The type invalidTypeId stands for the type exiv2 itself assigns to the
// key.
struct SJpegExifTag
{
    std::string key;
    Exiv2::TypeId type;
    std::string value;
};

// What JpegTestWithMetadata puts into a file. Empty members add nothing, so a test fills in just
// the parts it needs; the byte order governs how the EXIF numbers are stored.
struct SJpegMetadata
{
    std::vector<SJpegExifTag> exif;
    std::vector<std::pair<std::string, std::string>> iptc;
    std::string xmpTitle;
    std::string comment;
    Exiv2::ByteOrder order = Exiv2::littleEndian;
};

// Adds metadata with exiv2, all in memory.
JpegBytes JpegTestWithMetadata(const JpegBytes& jpeg, const SJpegMetadata& meta)
{
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(jpeg.data(), long(jpeg.size()));
    image->readMetadata();
    for (const SJpegExifTag& tag : meta.exif) {
        // A fixed type would be wrong for maker-note keys, whose types differ from tag to tag, so
        // those callers leave the choice to exiv2's tag tables.
        const Exiv2::TypeId type =
            tag.type == Exiv2::invalidTypeId ? Exiv2::ExifKey(tag.key).defaultTypeId() : tag.type;
        Exiv2::Value::AutoPtr value = Exiv2::Value::create(type);
        value->read(tag.value);
        image->exifData().add(Exiv2::ExifKey(tag.key), value.get());
    }
    // Entries are added rather than assigned, so a key that occurs twice, like the two keywords of
    // the camera tags, gives two datasets instead of the second replacing the first.
    for (const auto& [key, text] : meta.iptc) {
        Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::string);
        value->read(text);
        image->iptcData().add(Exiv2::IptcKey(key), value.get());
    }
    if (!meta.xmpTitle.empty())
        image->xmpData()["Xmp.dc.title"] = meta.xmpTitle;
    if (!meta.comment.empty())
        image->setComment(meta.comment);
    // The order has to be set before writeMetadata, which encodes the EXIF block with it.
    image->setByteOrder(meta.order);
    image->writeMetadata();
    // writeMetadata has replaced the contents of the image's memory stream, so the new file is
    // read from there, with its new size, and not from the input bytes.
    Exiv2::BasicIo& io = image->io();
    io.open();
    JpegBytes out(size_t(io.size()));
    io.seek(0, Exiv2::BasicIo::beg);
    io.read(out.data(), long(out.size()));
    io.close();
    return out;
}

// A broad set of tags for one file: text, integers of several widths and signs, rationals,
// floating point and raw bytes, spread over the main, photo, interoperability and GPS directories.
// Orientation is 1, so a load with JPEG_EXIFROTATE leaves the pixels as they are.
SJpegMetadata JpegTestCameraTags(Exiv2::ByteOrder order)
{
    SJpegMetadata meta;
    meta.order = order;
    // Keys spelled as hexadecimal numbers have no name in exiv2; they make both readers deal with
    // unnamed tags. Undefined values are lists of decimal bytes, and the user comment starts with
    // the charset prefix that exiv2 parses.
    meta.exif = {
        { "Exif.Image.Make", Exiv2::asciiString, "Tarvo Test Camera" },
        { "Exif.Image.Model", Exiv2::asciiString, "TK-1" },
        { "Exif.Image.Orientation", Exiv2::unsignedShort, "1" },
        { "Exif.Image.XResolution", Exiv2::unsignedRational, "300/1" },
        { "Exif.Image.YResolution", Exiv2::unsignedRational, "300/1" },
        { "Exif.Image.ResolutionUnit", Exiv2::unsignedShort, "2" },
        { "Exif.Image.DateTime", Exiv2::asciiString, "2024:05:06 07:08:09" },
        { "Exif.Image.Software", Exiv2::asciiString, "Tarvo" },
        { "Exif.Image.Rating", Exiv2::unsignedShort, "4" },
        { "Exif.Image.0xc7a1", Exiv2::unsignedLong, "77 78" },
        { "Exif.Photo.ExposureTime", Exiv2::unsignedRational, "1/250" },
        { "Exif.Photo.FNumber", Exiv2::unsignedRational, "28/10" },
        { "Exif.Photo.ExposureProgram", Exiv2::unsignedShort, "3" },
        { "Exif.Photo.ISOSpeedRatings", Exiv2::unsignedShort, "400" },
        { "Exif.Photo.SensitivityType", Exiv2::unsignedShort, "2" },
        { "Exif.Photo.RecommendedExposureIndex", Exiv2::unsignedLong, "400" },
        { "Exif.Photo.ExifVersion", Exiv2::undefined, "48 50 51 48" },
        { "Exif.Photo.DateTimeOriginal", Exiv2::asciiString, "2024:05:06 07:08:09" },
        { "Exif.Photo.ExposureBiasValue", Exiv2::signedRational, "-2/3" },
        { "Exif.Photo.MeteringMode", Exiv2::unsignedShort, "5" },
        { "Exif.Photo.Flash", Exiv2::unsignedShort, "16" },
        { "Exif.Photo.FocalLength", Exiv2::unsignedRational, "50/1" },
        { "Exif.Photo.UserComment", Exiv2::comment, "charset=Ascii a user comment" },
        { "Exif.Photo.SubSecTimeOriginal", Exiv2::asciiString, "42" },
        { "Exif.Photo.ColorSpace", Exiv2::unsignedShort, "1" },
        { "Exif.Photo.FocalLengthIn35mmFilm", Exiv2::unsignedShort, "75" },
        { "Exif.Photo.LensModel", Exiv2::asciiString, "Tarvo 50mm" },
        { "Exif.Photo.MakerNote", Exiv2::undefined, "84 75 1 2 3 4 5 6 7 8" },
        { "Exif.Photo.0xbeef", Exiv2::tiffFloat, "1.5" },
        { "Exif.Photo.0xbef0", Exiv2::tiffDouble, "-2.25" },
        { "Exif.Photo.0xbef1", Exiv2::signedShort, "-7" },
        { "Exif.Photo.0xbef2", Exiv2::signedLong, "-70000" },
        { "Exif.Iop.InteroperabilityIndex", Exiv2::asciiString, "R98" },
        { "Exif.Iop.InteroperabilityVersion", Exiv2::undefined, "48 49 48 48" },
        { "Exif.GPSInfo.GPSVersionID", Exiv2::unsignedByte, "2 2 0 0" },
        { "Exif.GPSInfo.GPSLatitudeRef", Exiv2::asciiString, "N" },
        { "Exif.GPSInfo.GPSLatitude", Exiv2::unsignedRational, "52/1 31/1 1234/100" },
        { "Exif.GPSInfo.GPSLongitude", Exiv2::unsignedRational, "13/1 24/1 0/1" },
        { "Exif.GPSInfo.GPSAltitude", Exiv2::unsignedRational, "345/10" },
    };
    // The repeated Keywords key makes the readers combine two datasets of one kind, and 0x00fa
    // gives them a dataset number without a name.
    meta.iptc = { { "Iptc.Application2.Caption", "A caption" },
                  { "Iptc.Application2.Keywords", "first" },
                  { "Iptc.Application2.Keywords", "second" },
                  { "Iptc.Application2.City", "Berlin" },
                  { "Iptc.Application2.0x00fa", "unknown" } };
    meta.xmpTitle = "An XMP title";
    meta.comment = "A JPEG comment";
    return meta;
}

// Loads the file with FreeImage to get the expected result. The caller unloads the bitmap, which
// is null when FreeImage cannot read the file.
FIBITMAP* JpegReference(const JpegBytes& file, int flags)
{
    // The stream wraps the caller's bytes without copying them and only reads from them, which is
    // why the const_cast does no harm. The vector has to outlive the load.
    FIMEMORY* mem = FreeImage_OpenMemory(const_cast<BYTE*>(file.data()), DWORD(file.size()));
    FIBITMAP* bmp = FreeImage_LoadFromMemory(FIF_JPEG, mem, flags);
    FreeImage_CloseMemory(mem);
    return bmp;
}

// Runs the decoder under test on bytes in memory. Callers that do not care about the reason leave
// it out, and a local string takes the text. After a successful decode the caller owns the bitmap.
ImageDecode::EOutcome JpegOurs(const JpegBytes& file, int flags, FIBITMAP** bmp, QString* reason = nullptr)
{
    QString why;
    const ImageDecode::SSource source{ file.data(), qint64(file.size()) };
    return ImageDecode::DecodeJpeg(source, flags, bmp, reason ? reason : &why);
}

// Compares properties first and pixels last. The fatal checks on size, depth, palette and profile
// length stop the function before a memcmp could run past the smaller buffer. They leave just this
// helper, so callers have to test for null themselves before going on.
void JpegExpectSameBitmap(FIBITMAP* ours, FIBITMAP* ref)
{
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(ours), FreeImage_GetImageType(ref));
    ASSERT_EQ(FreeImage_GetWidth(ours), FreeImage_GetWidth(ref));
    ASSERT_EQ(FreeImage_GetHeight(ours), FreeImage_GetHeight(ref));
    ASSERT_EQ(FreeImage_GetBPP(ours), FreeImage_GetBPP(ref));
    EXPECT_EQ(FreeImage_GetColorType(ours), FreeImage_GetColorType(ref));
    EXPECT_EQ(FreeImage_GetRedMask(ours), FreeImage_GetRedMask(ref));
    EXPECT_EQ(FreeImage_GetGreenMask(ours), FreeImage_GetGreenMask(ref));
    EXPECT_EQ(FreeImage_GetBlueMask(ours), FreeImage_GetBlueMask(ref));
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(ours), FreeImage_GetDotsPerMeterX(ref));
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(ours), FreeImage_GetDotsPerMeterY(ref));
    ASSERT_EQ(FreeImage_HasPixels(ours), FreeImage_HasPixels(ref));
    ASSERT_EQ(FreeImage_GetColorsUsed(ours), FreeImage_GetColorsUsed(ref));
    // A palette entry is four bytes, so a grey picture with 256 colours compares 1,024 bytes.
    // Bitmaps without a palette report 0 colours and skip this.
    if (FreeImage_GetColorsUsed(ref) > 0)
        EXPECT_EQ(0, std::memcmp(FreeImage_GetPalette(ours), FreeImage_GetPalette(ref),
                                 FreeImage_GetColorsUsed(ref) * sizeof(RGBQUAD)));
    const FIICCPROFILE* iccOurs = FreeImage_GetICCProfile(ours);
    const FIICCPROFILE* iccRef = FreeImage_GetICCProfile(ref);
    // The flags matter even when there is no profile, because the CMYK mark is kept there.
    EXPECT_EQ(iccOurs->flags, iccRef->flags);
    ASSERT_EQ(iccOurs->size, iccRef->size);
    if (iccRef->size > 0)
        EXPECT_EQ(0, std::memcmp(iccOurs->data, iccRef->data, iccRef->size));
    // A header-only load has no scan lines to read; the check above has made sure that both sides
    // agree on that.
    if (!FreeImage_HasPixels(ref))
        return;
    // The width of a row in bytes without its padding: 61 pixels at 24 bits give 183 bytes in a
    // row stored as 184. The padding byte carries no picture data, so it is left out of the
    // comparison.
    const unsigned rowBytes = FreeImage_GetLine(ref);
    // Rows are counted instead of checked one by one, so a wrong picture gives one failure with a
    // number and not one failure for each row.
    int differentRows = 0;
    for (unsigned y = 0; y < FreeImage_GetHeight(ref); ++y)
        if (std::memcmp(FreeImage_GetScanLine(ours, int(y)), FreeImage_GetScanLine(ref, int(y)), rowBytes) != 0)
            ++differentRows;
    EXPECT_EQ(differentRows, 0);
}

// Takes the value by its stored length, so zero bytes inside binary tags are compared too. A tag
// without a value gives an empty string.
std::string JpegTagBytes(FITAG* tag)
{
    const char* v = static_cast<const char*>(FreeImage_GetTagValue(tag));
    return v ? std::string(v, FreeImage_GetTagLength(tag)) : std::string();
}

// Collects the tags of one model by key. The map sorts them, so the order in which a reader stored
// them does not count. The tag pointers still belong to the bitmap and end with it.
std::map<std::string, FITAG*> JpegTags(FIBITMAP* bmp, FREE_IMAGE_MDMODEL model)
{
    std::map<std::string, FITAG*> tags;
    FITAG* tag = nullptr;
    FIMETADATA* handle = FreeImage_FindFirstMetadata(model, bmp, &tag);
    if (handle) {
        // FreeImage_FindFirstMetadata has already delivered a tag, so the loop body runs before
        // asking for the next. A model without tags gives a null handle, which must not be closed.
        do
            tags[FreeImage_GetTagKey(tag)] = tag;
        while (FreeImage_FindNextMetadata(handle, &tag));
        FreeImage_FindCloseMetadata(handle);
    }
    return tags;
}

// The models that JpegExpectSameMetadata compares. A model missing from this list could differ
// without a test noticing.
const FREE_IMAGE_MDMODEL c_JpegModels[] = { FIMD_COMMENTS,    FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_EXIF_GPS,
                                            FIMD_EXIF_MAKERNOTE, FIMD_EXIF_INTEROP, FIMD_IPTC, FIMD_XMP,
                                            FIMD_EXIF_RAW };

// Every model holds the same tags, tag for tag.
void JpegExpectSameMetadata(FIBITMAP* ours, FIBITMAP* ref)
{
    for (FREE_IMAGE_MDMODEL model : c_JpegModels) {
        const auto a = JpegTags(ours, model), b = JpegTags(ref, model);
        // The keys are joined into one string for each side, so a failure shows both full lists
        // and a missing or surplus tag stands out.
        std::string keysA, keysB;
        for (const auto& [key, tag] : a)
            keysA += key + "; ";
        for (const auto& [key, tag] : b)
            keysB += key + "; ";
        EXPECT_EQ(keysA, keysB) << "model " << model;
        for (const auto& [key, tagB] : b) {
            const auto it = a.find(key);
            // The difference in keys has been reported above; going on without a partner tag would
            // dereference the end iterator.
            if (it == a.end())
                continue;
            FITAG* tagA = it->second;
            EXPECT_EQ(FreeImage_GetTagID(tagA), FreeImage_GetTagID(tagB)) << key;
            EXPECT_EQ(FreeImage_GetTagType(tagA), FreeImage_GetTagType(tagB)) << key;
            EXPECT_EQ(FreeImage_GetTagCount(tagA), FreeImage_GetTagCount(tagB)) << key;
            EXPECT_EQ(FreeImage_GetTagLength(tagA), FreeImage_GetTagLength(tagB)) << key;
            EXPECT_EQ(JpegTagBytes(tagA), JpegTagBytes(tagB)) << key;
            const char* descriptionA = FreeImage_GetTagDescription(tagA);
            const char* descriptionB = FreeImage_GetTagDescription(tagB);
            // A tag may have no description, and building a string from null is undefined, so a
            // dash takes its place.
            EXPECT_EQ(std::string(descriptionA ? descriptionA : "-"), std::string(descriptionB ? descriptionB : "-"))
                << key;
            // FreeImage returns this text in a static buffer that its next call reuses, so each
            // result is copied into a string before the other tag is converted.
            const std::string textA = FreeImage_TagToString(model, tagA);
            const std::string textB = FreeImage_TagToString(model, tagB);
            EXPECT_EQ(textA, textB) << key;
        }
    }
}

// One kind of file and the load flags to try on it. The file is built when make is called, and
// then decoded once for each entry in flags.
struct SJpegCase
{
    const char* name;
    std::function<JpegBytes()> make;
    std::vector<int> flags;
};

constexpr int c_iJpegDefault = 0;

std::vector<SJpegCase> JpegCases()
{
    // The upper 16 bits of the flags ask for a reduced picture by edge length. For the 61 pixel
    // wide case 40 is a factor of about 1.5 and 12 a factor of about 5, so a mild and a strong
    // reduction are both compared.
    const std::vector<int> colourFlags = { c_iJpegDefault, JPEG_ACCURATE, JPEG_GREYSCALE, JPEG_ACCURATE | JPEG_GREYSCALE,
                                           FIF_LOAD_NOPIXELS, JPEG_ACCURATE | (40 << 16), JPEG_ACCURATE | (12 << 16) };
    auto withIcc = [](FIBITMAP* bmp) {
        // larger than one marker holds: the profile spans two
        std::vector<BYTE> icc(70000);
        // The product alone repeats after 256 bytes. Adding i >> 8 shifts each block of 256
        // against the one before, so profile parts joined in the wrong place show up.
        for (size_t i = 0; i < icc.size(); ++i)
            icc[i] = BYTE(i * 31 + (i >> 8));
        FreeImage_CreateICCProfile(bmp, icc.data(), long(icc.size()));
    };
    auto withDpi = [](FIBITMAP* bmp) {
        // These are 300 and 100 dots per inch (300 / 0.0254 = 11,811). The axes differ so that
        // exchanging them fails the comparison.
        FreeImage_SetDotsPerMeterX(bmp, 11811);
        FreeImage_SetDotsPerMeterY(bmp, 3937);
    };
    // The first scan holds the DC values of the three components together. A progressive AC scan
    // may hold just one component, so each band gets three scans: coefficients 1 to 9, 10 to 18
    // and so on to 55 to 63. That makes 1 + 7 * 3 = 22 scans.
    std::vector<jpeg_scan_info> spectral;
    spectral.push_back({ 3, { 0, 1, 2 }, 0, 0, 0, 0 });
    for (int k = 1; k < 64; k += 9)
        for (int c = 0; c < 3; ++c)
            spectral.push_back({ 1, { c }, k, std::min(63, k + 8), 0, 0 });
    // Many sizes, such as 61 x 37 or 43 x 27, are no multiple of a JPEG block, so the partly
    // filled blocks at the right and lower edge are covered too.
    // TheCancelRequestStopsOnlyCancellableDecodes takes the first entry, so that one must stay an
    // ordinary decodable file.
    return {
        { "colour420", [] { return JpegTestWrite(eJpegColour, 61, 37, JPEG_QUALITYGOOD | JPEG_SUBSAMPLING_420); },
          colourFlags },
        { "colour422", [] { return JpegTestWrite(eJpegColour, 64, 33, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_422); },
          colourFlags },
        { "colour444", [] { return JpegTestWrite(eJpegColour, 45, 50, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444); },
          colourFlags },
        { "progressive", [] { return JpegTestWrite(eJpegColour, 70, 41, JPEG_PROGRESSIVE | JPEG_SUBSAMPLING_420); },
          colourFlags },
        { "grey", [] { return JpegTestWrite(eJpegGrey, 53, 29, JPEG_QUALITYNORMAL); },
          { c_iJpegDefault, JPEG_ACCURATE, JPEG_GREYSCALE, FIF_LOAD_NOPIXELS } },
        { "cmyk", [] { return JpegTestWrite(eJpegCmyk, 40, 31, JPEG_QUALITYGOOD); },
          { c_iJpegDefault, JPEG_ACCURATE, JPEG_CMYK, JPEG_ACCURATE | JPEG_CMYK, FIF_LOAD_NOPIXELS } },
        { "ycck", [] { return JpegTestLibjpeg(43, 27, JCS_CMYK, JCS_YCCK, false); },
          { c_iJpegDefault, JPEG_ACCURATE, JPEG_CMYK, FIF_LOAD_NOPIXELS } },
        { "arithmetic", [] { return JpegTestLibjpeg(39, 22, JCS_RGB, JCS_YCbCr, true); },
          { c_iJpegDefault, JPEG_ACCURATE } },
        { "rgb", [] { return JpegTestLibjpeg(30, 20, JCS_RGB, JCS_RGB, false); },
          { c_iJpegDefault, JPEG_ACCURATE, JPEG_GREYSCALE } },
        { "spectral", [spectral] { return JpegTestLibjpeg(33, 35, JCS_RGB, JCS_YCbCr, false, spectral); },
          { c_iJpegDefault, JPEG_ACCURATE } },
        { "icc", [withIcc] { return JpegTestWrite(eJpegColour, 32, 32, JPEG_QUALITYGOOD, withIcc); },
          { JPEG_ACCURATE, FIF_LOAD_NOPIXELS } },
        { "dpi", [withDpi] { return JpegTestWrite(eJpegColour, 24, 24, JPEG_QUALITYGOOD, withDpi); },
          { JPEG_ACCURATE, FIF_LOAD_NOPIXELS } },
        { "dots per cm",
          [] {
              // JFIF density in dots per centimetre: unit 2, 40 x 50
              JpegBytes jpeg = JpegTestWrite(eJpegColour, 24, 24, JPEG_QUALITYGOOD);
              const unsigned char jfif[] = { 2, 0, 40, 0, 50 };
              // The density unit is at offset 13: 2 bytes start marker, 2 bytes APP0 marker, 2
              // bytes length, 5 bytes "JFIF" with its zero and 2 bytes version. Both densities
              // follow as big-endian pairs. This holds as long as the JFIF segment comes first in
              // the file.
              std::memcpy(jpeg.data() + 13, jfif, sizeof(jfif));
              return jpeg;
          },
          { JPEG_ACCURATE, FIF_LOAD_NOPIXELS } },
        { "camera tags",
          [] {
              return JpegTestWithMetadata(JpegTestWrite(eJpegColour, 48, 32, JPEG_QUALITYGOOD),
                                          JpegTestCameraTags(Exiv2::littleEndian));
          },
          { JPEG_ACCURATE | JPEG_EXIFROTATE, FIF_LOAD_NOPIXELS } },
        { "camera tags big-endian",
          [] {
              // The same tags as in the case before, stored in the other byte order, so a reader
              // that forgets to swap a number in one of the types is found.
              return JpegTestWithMetadata(JpegTestWrite(eJpegColour, 48, 32, JPEG_QUALITYGOOD),
                                          JpegTestCameraTags(Exiv2::bigEndian));
          },
          { JPEG_ACCURATE | JPEG_EXIFROTATE } },
        { "cmyk with camera tags",
          [] {
              return JpegTestWithMetadata(JpegTestWrite(eJpegCmyk, 20, 20, JPEG_QUALITYGOOD),
                                          JpegTestCameraTags(Exiv2::littleEndian));
          },
          { JPEG_ACCURATE, JPEG_CMYK } },
    };
}

TEST(ImageDecodeJpeg, ValidFilesDecodeAsFreeImageDecodesThem)
{
    for (const SJpegCase& c : JpegCases()) {
        const JpegBytes file = c.make();
        // An empty file means that the encoder failed. Stopping here keeps that from looking like
        // a decoder fault.
        ASSERT_FALSE(file.empty()) << c.name;
        for (int flags : c.flags) {
            SCOPED_TRACE(std::string(c.name) + ", flags " + std::to_string(flags));
            FIBITMAP* ref = JpegReference(file, flags);
            FIBITMAP* ours = nullptr;
            EXPECT_EQ(JpegOurs(file, flags, &ours), ImageDecode::EOutcome::Decoded);
            JpegExpectSameBitmap(ours, ref);
            // The bitmap check returns from its own function when a side is null, so this test
            // still has to guard the metadata comparison.
            if (ours && ref)
                JpegExpectSameMetadata(ours, ref);
            if (ours)
                FreeImage_Unload(ours);
            if (ref)
                FreeImage_Unload(ref);
        }
    }
}

// Maker notes exiv2 writes for the makes FreeImage reads them of: the same
// tags in the maker-note model (Canon's arrays taken apart as FreeImage does).
TEST(ImageDecodeJpeg, MakerNotesAsFreeImageReadsThem)
{
    const Exiv2::TypeId byDefault = Exiv2::invalidTypeId;
    // Each row pairs a camera make with tags from that maker's own note. The make goes into the
    // file as well, since maker notes have no common layout and a reader needs it to tell them
    // apart.
    const struct
    {
        const char* make;
        std::vector<SJpegExifTag> tags;
    } makers[] = {
        { "Canon",
          { { "Exif.Canon.ImageType", byDefault, "IMG:EOS JPEG" },
            { "Exif.Canon.FirmwareVersion", byDefault, "Firmware 1.0" },
            { "Exif.Canon.OwnerName", byDefault, "Me" },
            { "Exif.Canon.ModelID", byDefault, "123456" },
            { "Exif.CanonCs.Macro", byDefault, "2" },
            { "Exif.CanonCs.Quality", byDefault, "3" },
            { "Exif.CanonSi.ISOSpeed", byDefault, "160" },
            { "Exif.CanonPi.ImageWidth", byDefault, "6000" },
            { "Exif.Canon.0x00e0", Exiv2::unsignedShort, "17 6000 4000 1 2 3" } } },
        // values of at most four bytes: FreeImage looks for longer ones of this
        // note in the wrong place
        { "NIKON CORPORATION",
          { { "Exif.Nikon3.Version", byDefault, "48 50 49 48" },
            { "Exif.Nikon3.ISOSpeed", byDefault, "0 200" },
            { "Exif.Nikon3.Quality", byDefault, "FIN" },
            { "Exif.Nikon3.SerialNumber", byDefault, "123" } } },
        { "SONY", { { "Exif.Sony1.Quality", byDefault, "2" }, { "Exif.Sony1.LensID", byDefault, "5" } } },
        { "FUJIFILM",
          { { "Exif.Fujifilm.Version", byDefault, "48 49 51 48" },
            { "Exif.Fujifilm.Sharpness", byDefault, "3" },
            { "Exif.Fujifilm.WhiteBalance", byDefault, "0" } } },
        { "OLYMPUS IMAGING CORP.", { { "Exif.Olympus.Quality", byDefault, "2" }, { "Exif.Olympus.Macro", byDefault, "0" } } },
        { "Panasonic",
          { { "Exif.Panasonic.Quality", byDefault, "2" }, { "Exif.Panasonic.WhiteBalance", byDefault, "1" } } },
        { "PENTAX Corporation", { { "Exif.Pentax.Quality", byDefault, "2" }, { "Exif.Pentax.ISO", byDefault, "3" } } },
    };
    // The picture is the same for each make, so it is encoded once and just the metadata differs.
    // The loads below leave out the pixels for the same reason.
    const JpegBytes plain = JpegTestWrite(eJpegColour, 16, 16, JPEG_QUALITYGOOD);
    for (const auto& maker : makers) {
        SCOPED_TRACE(maker.make);
        SJpegMetadata meta;
        meta.exif = maker.tags;
        meta.exif.push_back({ "Exif.Image.Make", Exiv2::asciiString, maker.make });
        meta.exif.push_back({ "Exif.Image.Model", Exiv2::asciiString, "X" });
        const JpegBytes file = JpegTestWithMetadata(plain, meta);
        FIBITMAP* ref = JpegReference(file, FIF_LOAD_NOPIXELS);
        FIBITMAP* ours = nullptr;
        EXPECT_EQ(JpegOurs(file, FIF_LOAD_NOPIXELS, &ours), ImageDecode::EOutcome::Decoded);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(ref, nullptr);
        // Without this a file whose maker note FreeImage cannot read would pass, because two empty
        // models compare equal. Each row above writes at least two tags.
        EXPECT_GE(FreeImage_GetMetadataCount(FIMD_EXIF_MAKERNOTE, ref), 2u);
        JpegExpectSameMetadata(ours, ref);
        FreeImage_Unload(ours);
        FreeImage_Unload(ref);
    }
}

TEST(ImageDecodeJpeg, ExifOrientationTurnsThePixelsAsFreeImage)
{
    // Width and height differ, so a quarter turn shows in the size of the bitmap and not just in
    // its pixels.
    const JpegBytes plain = JpegTestWrite(eJpegColour, 40, 24, JPEG_QUALITYGOOD | JPEG_SUBSAMPLING_444);
    // EXIF defines the orientations 1 to 8, so this covers the full range of turns and mirrorings.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        SJpegMetadata meta;
        meta.exif = { { "Exif.Image.Orientation", Exiv2::unsignedShort, std::to_string(orientation) },
                      { "Exif.Image.Make", Exiv2::asciiString, "Tarvo" } };
        const JpegBytes file = JpegTestWithMetadata(plain, meta);
        for (int flags : { JPEG_ACCURATE | JPEG_EXIFROTATE, JPEG_EXIFROTATE, JPEG_ACCURATE }) {
            FIBITMAP* ref = JpegReference(file, flags);
            FIBITMAP* ours = nullptr;
            EXPECT_EQ(JpegOurs(file, flags, &ours), ImageDecode::EOutcome::Decoded);
            JpegExpectSameBitmap(ours, ref);
            if (ours && ref)
                JpegExpectSameMetadata(ours, ref);
            // Orientations 5 to 8 exchange the sides, turning 40 x 24 into 24 x 40; 1 to 4 keep
            // them. The last flag set does not ask for rotation, so its width has to stay 40
            // whatever the tag says.
            const bool turned = (flags & JPEG_EXIFROTATE) && orientation >= 5;
            if (ours)
                EXPECT_EQ(FreeImage_GetWidth(ours), turned ? 24u : 40u);
            // FreeImage_Unload accepts null, so no guard is needed after a failed load.
            FreeImage_Unload(ours);
            FreeImage_Unload(ref);
        }
    }
}

// A JPEG whose EXIF block points its first directory elsewhere (FreeImage's
// own reader faults on it): the pixels load, nothing of the block is trusted.
TEST(ImageDecodeJpeg, BrokenExifDirectoryOffsetStillLoadsThePixels)
{
    const JpegBytes intact = JpegTestWithMetadata(JpegTestWrite(eJpegColour, 36, 20, JPEG_QUALITYGOOD),
                                              JpegTestCameraTags(Exiv2::bigEndian));
    // The expected pixels come from the intact file, because FreeImage cannot be asked about the
    // broken one. The bitmap comparison below leaves the metadata out.
    FIBITMAP* want = JpegReference(intact, JPEG_ACCURATE);
    ASSERT_NE(want, nullptr);
    const char signature[] = "Exif\0\0MM\0\x2a";
    // The length 10 is given by hand since the signature contains zero bytes: 6 for the EXIF
    // identifier, 2 for the byte order and 2 for the TIFF number. The literal's own closing zero
    // is not searched for.
    const auto at = std::search(intact.begin(), intact.end(), signature, signature + 10);
    ASSERT_NE(at, intact.end());
    const size_t offsetAt = size_t(at - intact.begin()) + 10; // the first directory's offset
    QTemporaryDir dir;
    for (unsigned char offset : { 0x80, 0x00 }) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        JpegBytes broken = intact;
        // The offset is a big-endian 32-bit number, as the MM header says, so clearing three bytes
        // and setting the last gives exactly 128 or 0. An offset of 0 points back at the block's
        // own header.
        broken[offsetAt] = broken[offsetAt + 1] = broken[offsetAt + 2] = 0;
        broken[offsetAt + 3] = offset;
        const QString path = dir.filePath(QStringLiteral("broken-exif-%1.jpg").arg(offset));
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(broken.data()), qint64(broken.size()));
        // QSaveFile writes to a temporary file and puts it under the real name on commit, so there
        // is nothing to load at the path before this.
        ASSERT_TRUE(out.commit());
        // This goes through the loader for files on disk instead of calling the decoder directly,
        // so the steps around the decoder have to cope with the broken block as well.
        FIBITMAP* got = LoadImageToFiBitmap(path, nullptr);
        ASSERT_NE(got, nullptr) << LastImageLoadError().toStdString();
        JpegExpectSameBitmap(got, want);
        FreeImage_Unload(got);
    }
    FreeImage_Unload(want);
}

TEST(ImageDecodeJpeg, DamagedDataIsRefusedHarmlessTrailingBytesAreNot)
{
    // Sequential and progressive files run through the same damage, since a progressive file
    // spreads each block over several scans and breaks in a different way.
    for (const JpegBytes& good : { JpegTestWrite(eJpegColour, 64, 48, JPEG_QUALITYGOOD),
                               JpegTestWrite(eJpegColour, 64, 48, JPEG_PROGRESSIVE) }) {
        FIBITMAP* bmp = nullptr;
        QString reason;
        // cut in the middle of the scan data
        const JpegBytes cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() * 2 / 3));
        EXPECT_EQ(JpegOurs(cut, JPEG_ACCURATE, &bmp, &reason), ImageDecode::EOutcome::Damaged);
        EXPECT_EQ(bmp, nullptr);
        EXPECT_FALSE(reason.isEmpty());
        // a header alone
        const JpegBytes header(good.begin(), good.begin() + 200);
        EXPECT_EQ(JpegOurs(header, JPEG_ACCURATE, &bmp, &reason), ImageDecode::EOutcome::Damaged);
        // a corrupted byte pattern in the entropy-coded data
        JpegBytes corrupt = good;
        // The bytes alternate between 0xFF and 0xD3, which together form a restart marker. The
        // decoder therefore meets marker codes in the middle of the picture data, not just wrong
        // values.
        for (size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 40; ++i)
            corrupt[i] = i % 2 ? 0xFF : 0xD3;
        EXPECT_EQ(JpegOurs(corrupt, JPEG_ACCURATE, &bmp, &reason), ImageDecode::EOutcome::Damaged);
        EXPECT_EQ(bmp, nullptr);
        // in the program's words, not libjpeg's
        EXPECT_EQ(reason.toStdString(), ImageDecode::ReasonBadData().toStdString());
        // stray bytes before the end marker, and after it: harmless
        JpegBytes extraneous = good;
        // The last two bytes of the file are the end marker, so the stray bytes land between the
        // scan data and it. None of them is 0xFF, so they cannot be taken for a marker.
        extraneous.insert(extraneous.end() - 2, { 0x12, 0x34, 0x56 });
        EXPECT_EQ(JpegOurs(extraneous, JPEG_ACCURATE, &bmp, &reason), ImageDecode::EOutcome::Decoded);
        FreeImage_Unload(bmp);
        // The variable is reset after unloading, so that neither the next decode nor a later null
        // check meets a pointer to a freed bitmap.
        bmp = nullptr;
        JpegBytes trailing = good;
        trailing.insert(trailing.end(), 100, 0x00);
        EXPECT_EQ(JpegOurs(trailing, JPEG_ACCURATE, &bmp, &reason), ImageDecode::EOutcome::Decoded);
        FreeImage_Unload(bmp);
        bmp = nullptr;
    }
}

TEST(ImageDecodeJpeg, LyingSizeAndEndlessScansAreRefusedBeforeDecoding)
{
    JpegBytes lying = JpegTestWrite(eJpegColour, 32, 32, JPEG_QUALITYGOOD);
    // Looks for the baseline frame header, starting behind the 2-byte start marker. The bound
    // keeps the size bytes at i + 5 to i + 8 inside the file.
    for (size_t i = 2; i + 9 < lying.size(); ++i)
        if (lying[i] == 0xFF && lying[i + 1] == 0xC0) {
            // Height and width are 16-bit big-endian numbers at i + 5 and i + 7. Setting their
            // high bytes turns 32 (0x0020) into 0xFF20 = 65,312, over four billion pixels claimed
            // by a tiny file.
            lying[i + 5] = lying[i + 7] = 0xFF; // 65,280+ x 65,280+
            break;
        }
    FIBITMAP* bmp = nullptr;
    QString reason;
    EXPECT_EQ(JpegOurs(lying, JPEG_ACCURATE, &bmp, &reason), ImageDecode::EOutcome::Damaged);
    // The outcome alone would also fit ordinary damage, so the text must name the picture size as
    // the cause.
    EXPECT_TRUE(reason.contains(QStringLiteral("Bildgröße"))) << reason.toStdString();

    // a valid progression of 11 DC and 693 AC scans of one grey component
    std::vector<jpeg_scan_info> scans;
    // The first scan sends the DC value without its 10 lowest bits (high 0, low 10); each later
    // one adds a single bit, such as high 10, low 9, down to low 0. The AC loop below does the
    // same for each of the 63 coefficients.
    for (int al = 10; al >= 0; --al)
        scans.push_back({ 1, { 0 }, 0, 0, al == 10 ? 0 : al + 1, al });
    for (int k = 1; k < 64; ++k)
        for (int al = 10; al >= 0; --al)
            scans.push_back({ 1, { 0 }, k, k, al == 10 ? 0 : al + 1, al });
    // The picture is just 16 x 16 and the script is one libjpeg accepts, so the number of scans
    // remains as the ground for refusal.
    const JpegBytes many = JpegTestLibjpeg(16, 16, JCS_GRAYSCALE, JCS_GRAYSCALE, false, scans);
    ASSERT_FALSE(many.empty());
    EXPECT_EQ(JpegOurs(many, JPEG_ACCURATE, &bmp, &reason), ImageDecode::EOutcome::Damaged);
    EXPECT_EQ(bmp, nullptr);
    EXPECT_TRUE(reason.contains(QStringLiteral("Durchgängen"))) << reason.toStdString();
}

// In a TIFF the first directory also describes the pixels: FreeImage's TIFF
// loader leaves those tags and the ones it has no name for out of the models.
TEST(ImageDecodeJpeg, TiffMetadataAsFreeImagesTiffLoaderKeepsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tags.tif"));
    ASSERT_TRUE(TestExif::WritePicture(path, 40, 30, 2835,
                                       { { "Exif.Image.Make", "Tarvo" },
                                         { "Exif.Image.Model", "TK-1" },
                                         { "Exif.Image.DateTime", "2021:06:15 12:30:45" },
                                         { "Exif.Image.Orientation", "6" },
                                         { "Exif.Photo.FNumber", "28/10" },
                                         { "Exif.Photo.ISOSpeedRatings", "400" },
                                         { "Exif.Photo.RecommendedExposureIndex", "400" } }));
    {
        // exiv2 adds the XMP title to the finished TIFF. The inner block ends its hold on the file
        // before the bytes are read back.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        image->xmpData()["Xmp.dc.title"] = "A TIFF title";
        image->writeMetadata();
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const JpegBytes file(bytes.begin(), bytes.end());
    // FreeImage's TIFF loader asks libtiff for EXIF tags in the wrong directory:
    // libtiff's complaints about it are of no interest here
    const TIFFErrorHandler quiet = TIFFSetErrorHandler(nullptr);
    FIMEMORY* mem = FreeImage_OpenMemory(const_cast<BYTE*>(file.data()), DWORD(file.size()));
    FIBITMAP* ref = FreeImage_LoadFromMemory(FIF_TIFF, mem, FIF_LOAD_NOPIXELS);
    FreeImage_CloseMemory(mem);
    TIFFSetErrorHandler(quiet);
    ASSERT_NE(ref, nullptr);
    // AttachMetadata needs a bitmap to hang the tags on. Its size plays no part, since just the
    // metadata models are compared here.
    FIBITMAP* ours = FreeImage_Allocate(4, 4, 24);
    ImageDecode::AttachMetadata({ file.data(), qint64(file.size()) }, ours);
    // Fixed counts stand beside the comparison because two readers that both found nothing would
    // also agree.
    EXPECT_EQ(JpegTags(ours, FIMD_EXIF_MAIN).size(), 3u);
    EXPECT_EQ(JpegTags(ours, FIMD_XMP).size(), 1u);
    JpegExpectSameMetadata(ours, ref);
    FreeImage_Unload(ours);
    FreeImage_Unload(ref);
}

TEST(ImageDecodeJpeg, SeveralThreadsDecodeAtOnce)
{
    const JpegBytes file = JpegTestWithMetadata(JpegTestWrite(eJpegColour, 96, 64, JPEG_PROGRESSIVE),
                                                JpegTestCameraTags(Exiv2::bigEndian));
    // A second, truncated file lets each thread alternate between failing and successful decodes,
    // so state left behind by a refusal would spoil the decode after it.
    JpegBytes cut(file.begin(), file.begin() + std::ptrdiff_t(file.size() * 3 / 4));
    FIBITMAP* want = JpegReference(file, JPEG_ACCURATE | JPEG_EXIFROTATE);
    ASSERT_NE(want, nullptr);
    const unsigned rowBytes = FreeImage_GetLine(want);
    // Each thread writes just its own element, so no lock is needed. The results are checked on
    // the main thread after the joins.
    std::vector<int> same(8, 0), refused(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                FIBITMAP* bmp = nullptr;
                if (JpegOurs(cut, JPEG_ACCURATE, &bmp) == ImageDecode::EOutcome::Damaged && !bmp)
                    ++refused[t];
                // A failed decode leaves the counter of this thread below 10, which the final
                // check reports.
                if (JpegOurs(file, JPEG_ACCURATE | JPEG_EXIFROTATE, &bmp) != ImageDecode::EOutcome::Decoded || !bmp)
                    continue;
                // The tag counts are compared first, and the row loop stops at the first
                // difference.
                bool equal = FreeImage_GetMetadataCount(FIMD_EXIF_EXIF, bmp) ==
                             FreeImage_GetMetadataCount(FIMD_EXIF_EXIF, want);
                for (unsigned y = 0; equal && y < FreeImage_GetHeight(want); ++y)
                    equal = std::memcmp(FreeImage_GetScanLine(bmp, int(y)), FreeImage_GetScanLine(want, int(y)),
                                        rowBytes) == 0;
                same[t] += equal ? 1 : 0;
                FreeImage_Unload(bmp);
            }
        });
    // The joins have to come before the counters are read and before the expected bitmap, which
    // the threads still compare against, is unloaded.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(same[t], 10);
        EXPECT_EQ(refused[t], 10);
    }
    FreeImage_Unload(want);
}

} // namespace

#pragma GCC diagnostic pop

// The cancel request stops a decode of a thread that opened CCancellableDecodes
// (a series load's) between its row batches; other threads' decodes run on.
TEST(ImageDecodeJpeg, TheCancelRequestStopsOnlyCancellableDecodes)
{
    const std::vector<SJpegCase> cases = JpegCases();
    ASSERT_FALSE(cases.empty());
    const JpegBytes file = cases.front().make();
    ASSERT_FALSE(file.empty());
    // A combination of cancel request and open scope, with the outcome it should give. A decode is
    // expected to stop just when both are present.
    struct SCancelCase
    {
        const char* name;
        bool request, scope;
        ImageDecode::EOutcome outcome;
    };
    const SCancelCase table[] = {
        { "request in a cancellable decode", true, true, ImageDecode::EOutcome::Damaged },
        { "request, no scope", true, false, ImageDecode::EOutcome::Decoded },
        { "scope, no request", false, true, ImageDecode::EOutcome::Decoded },
    };
    for (const SCancelCase& c : table) {
        SCOPED_TRACE(c.name);
        // The request is set before the decode starts, so the result does not depend on timing
        // between threads.
        MP_UI_SetCancelRequest(c.request ? 1 : 0);
        FIBITMAP* ours = nullptr;
        QString reason;
        ImageDecode::EOutcome outcome;
        if (c.scope) {
            // The scope lasts as long as this object, so it needs a name: an unnamed temporary
            // would be gone before the decode on the next line.
            const ImageDecode::CCancellableDecodes cancellable;
            outcome = JpegOurs(file, c_iJpegDefault, &ours, &reason);
        } else {
            outcome = JpegOurs(file, c_iJpegDefault, &ours, &reason);
        }
        // Withdrawn right after the decode, so the request cannot reach the next row or a later
        // test.
        MP_UI_SetCancelRequest(0);
        EXPECT_EQ(outcome, c.outcome);
        // A cancelled decode must not hand out a half-filled bitmap.
        EXPECT_EQ(ours != nullptr, c.outcome == ImageDecode::EOutcome::Decoded);
        // Cancelling shares the Damaged outcome with broken files, so the reason text is what
        // tells a caller the two apart.
        if (c.outcome == ImageDecode::EOutcome::Damaged)
            EXPECT_EQ(reason, ImageDecode::ReasonCancelled());
        if (ours)
            FreeImage_Unload(ours);
    }
    // The scope ends with its object: the same thread decodes whole again.
    EXPECT_FALSE(ImageDecode::DecodeCancelled());
}
