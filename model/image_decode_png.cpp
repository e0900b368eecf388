/*
 * Decodes a PNG held in memory into a FreeImage bitmap, or reports it as damaged with a reason.
 * DecodePng checks the signature and chunk lengths, then hands an SPngDecode to PngDecodeRun,
 * which sets up libpng, has PngDecodeConfigure choose the bitmap type, allocates the bitmap and
 * fills in colours, resolution, profile and rows. The libpng callbacks reach the same struct
 * through the pointers registered with libpng. An error in libpng jumps back into PngDecodeRun, so
 * whatever must be released is kept in that struct and DecodePng cleans up after success and
 * failure alike. Metadata is added after a successful run, before the libpng structs that own the
 * text are destroyed.
 */
#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// libpng from memory, set up as FreeImage's PNG loader sets it up: the same
// transformations give the same image types and pixel bits (palette and grey
// below 8 bits kept packed unless transparent, 16-bit samples swapped to
// little-endian, 8-bit colour as BGR(A), the file's gamma applied unless
// PNG_IGNOREGAMMA). Every libpng error ends the decode (a short read, a CRC
// error in a critical chunk, bad compressed data); warnings and benign errors
// (a damaged ancillary chunk, which libpng drops) do not, as with FreeImage.

namespace {

// libpng's defaults, set explicitly: a chunk larger than 8 MB (an iCCP or
// zTXt chunk expanded) is refused, as are more than 1000 ancillary chunks.
constexpr png_uint_32 c_iPngMaxSide = 1000000;
constexpr png_uint_32 c_iPngMaxChunks = 1000;
constexpr png_alloc_size_t c_iPngMaxChunkBytes = 8000000;

enum EPngDecodeResult { ePNG_DECODED, ePNG_SHORT, ePNG_ERROR, ePNG_UNSUPPORTED, ePNG_TOO_LARGE, ePNG_NO_MEMORY };

// Everything the decode keeps across a longjmp (no locals with destructors
// between setjmp and the end of the decode).
struct SPngDecode
{
    // Borrowed from the caller's SSource, which must outlive the decode.
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Stays at or below size; PngDecodeRead relies on this for its subtraction.
    size_t pos = 0;
    // Tells a truncated file from other libpng errors, since both arrive through the same jump.
    bool shortRead = false;
    char message[160] = {};
    FIBITMAP* dib = nullptr;
    png_bytepp rows = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Points to a string owned by DecodePng, so that PngDecodeRun needs no QString of its own
    // across the setjmp.
    QString* sizeReason = nullptr;
};

void PngDecodeRead(png_structp png, png_bytep out, size_t count)
{
    auto* d = static_cast<SPngDecode*>(png_get_io_ptr(png));
    // Comparing with the remainder avoids the overflow that pos + count could have. With size 100
    // and pos 90, a request for 20 exceeds the 10 left and fails; nothing is copied in part. The
    // flag is set first because png_error does not return.
    if (count > d->size - d->pos) {
        d->shortRead = true;
        png_error(png, "read past the end of the file");
    }
    std::memcpy(out, d->data + d->pos, count);
    d->pos += count;
}

// libpng requires that an error handler does not return, hence the jump to the setjmp in
// PngDecodeRun. The first message is kept, cut to 159 characters, and becomes the reason DecodePng
// reports.
[[noreturn]] void PngDecodeError(png_structp png, png_const_charp message)
{
    auto* d = static_cast<SPngDecode*>(png_get_error_ptr(png));
    if (d && message && !d->message[0])
        std::snprintf(d->message, sizeof d->message, "%s", message);
    png_longjmp(png, 1);
}

void PngDecodeWarning(png_structp, png_const_charp) {}

// Key, length, count and type are set before the value because FreeImage uses them to check and
// copy it. FreeImage_SetMetadata stores a clone, so the local tag is deleted here. If no tag can
// be created, the entry is dropped and the decode still succeeds.
void PngDecodeSetText(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key, const void* value, DWORD length,
                      WORD id = 0)
{
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagLength(tag, length);
    FreeImage_SetTagCount(tag, length);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    if (id)
        FreeImage_SetTagID(tag, id);
    FreeImage_SetTagValue(tag, value);
    FreeImage_SetMetadata(model, dib, key, tag);
    FreeImage_DeleteTag(tag);
}

// Text chunks as FreeImage keeps them: each keyword a comment (the XMP
// packet as XMP), the tIME chunk as the EXIF date unless the file's EXIF
// gave one.
void PngDecodeMetadata(png_structp png, png_infop info, FIBITMAP* dib)
{
    png_textp text = nullptr;
    int count = 0;
    if (png_get_text(png, info, &text, &count) > 0) {
        for (int i = 0; i < count; ++i) {
            // libpng fills text_length for tEXt and zTXt and itxt_length for iTXt, leaving the
            // other zero. An iTXt of 500 bytes gives 0 and 500, so the maximum is the real length.
            const DWORD length = DWORD(std::max(text[i].text_length, text[i].itxt_length));
            if (std::strcmp(text[i].key, "XML:com.adobe.xmp") == 0)
                PngDecodeSetText(dib, FIMD_XMP, "XMLPacket", text[i].text, length);
            else
                PngDecodeSetText(dib, FIMD_COMMENTS, text[i].key, text[i].text, length);
        }
    }
    png_timep time = nullptr;
    FITAG* existing = nullptr;
    if (png_get_tIME(png, info, &time) && time &&
        !FreeImage_GetMetadata(FIMD_EXIF_MAIN, dib, "DateTime", &existing)) {
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%4d:%02d:%02d %2d:%02d:%02d", time->year, time->month, time->day,
                      time->hour, time->minute, time->second);
        // The length counts the terminating zero: a four-digit year makes 19 characters, stored as
        // 20.
        PngDecodeSetText(dib, FIMD_EXIF_MAIN, "DateTime", stamp, DWORD(std::strlen(stamp) + 1), 0x0132);
    }
}

// The transformations FreeImage asks of libpng; FIT_UNKNOWN for a
// combination it does not read.
FREE_IMAGE_TYPE PngDecodeConfigure(png_structp png, png_infop info, int flags)
{
    // These values describe the file as stored, before any transformation: 8-bit grey with alpha
    // has 2 channels and a pixelDepth of 16, 16-bit RGB has 48. PngDecodeRun asks again after the
    // update below to learn the output format.
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int pixelDepth = bitDepth * png_get_channels(png, info);
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) == PNG_INFO_tRNS;
    FREE_IMAGE_TYPE type = FIT_BITMAP;
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        if (bitDepth <= 8) {
            // FreeImage has no 2-bit bitmaps, so 2-bit grey is widened to 8 bits and scaled: 3
            // becomes 255. Opaque 1-bit and 4-bit grey stays packed.
            if (pixelDepth == 2 || (transparent && pixelDepth < 8))
                png_set_expand_gray_1_2_4_to_8(png);
        } else {
            type = pixelDepth == 16 ? FIT_UINT16 : FIT_UNKNOWN;
            if (transparent && type != FIT_UNKNOWN) {
                // The transparent grey level becomes an alpha channel and grey is spread over
                // three channels, giving four 16-bit samples to match FIT_RGBA16.
                png_set_tRNS_to_alpha(png);
                png_set_gray_to_rgb(png);
                type = FIT_RGBA16;
            }
        }
        break;
    case PNG_COLOR_TYPE_RGB:
        type = bitDepth == 8 ? (pixelDepth == 24 ? FIT_BITMAP : FIT_UNKNOWN)
                             : (pixelDepth == 48 ? FIT_RGB16 : FIT_UNKNOWN);
        if (transparent && type != FIT_UNKNOWN) {
            type = pixelDepth == 24 ? FIT_BITMAP : FIT_RGBA16;
            png_set_tRNS_to_alpha(png);
        }
        break;
    case PNG_COLOR_TYPE_PALETTE:
        // Unlike the grey expansion, packing only gives each pixel a byte of its own. Index 3
        // remains 3, so it still selects the same palette entry.
        if (pixelDepth == 2 || (transparent && pixelDepth < 8))
            png_set_packing(png);
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        type = bitDepth == 8 ? (pixelDepth == 16 ? FIT_BITMAP : FIT_UNKNOWN)
                             : (pixelDepth == 32 ? FIT_RGBA16 : FIT_UNKNOWN);
        png_set_gray_to_rgb(png);
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        if (bitDepth == 16)
            type = pixelDepth == 64 ? FIT_RGBA16 : FIT_UNKNOWN;
        break;
    default:
        type = FIT_UNKNOWN;
        break;
    }
    if (type == FIT_UNKNOWN)
        return type;
    if (type == FIT_UINT16 || type == FIT_RGB16 || type == FIT_RGBA16)
        png_set_swap(png);
    // Tested on the file's colour type: grey spread to RGB has three equal channels and needs no
    // reordering.
    if (type == FIT_BITMAP && (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA))
        png_set_bgr(png);
    double gamma = 0;
    // 2.2 is the display gamma. A file gamma of 0.45455 multiplies with it to about 1, where
    // libpng leaves the samples unchanged; other values alter them.
    if (png_get_valid(png, info, PNG_INFO_gAMA) && png_get_gAMA(png, info, &gamma) &&
        (flags & PNG_IGNOREGAMMA) != PNG_IGNOREGAMMA)
        png_set_gamma(png, 2.2, gamma);
    png_set_interlace_handling(png);
    // Must follow all the png_set calls above: it applies them to info, from which the caller then
    // reads the output depth and colour type.
    png_read_update_info(png, info);
    return type;
}

// The decode proper. Only plain data here: libpng's errors longjmp back.
EPngDecodeResult PngDecodeRun(SPngDecode* d, int flags, qint64 fileSize)
{
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, PngDecodeError, PngDecodeWarning);
    if (!d->png)
        return ePNG_NO_MEMORY;
    d->info = png_create_info_struct(d->png);
    if (!d->info)
        return ePNG_NO_MEMORY;
    // Returns 0 when first reached and nonzero after an error in any later libpng call. The error
    // path reads only what is stored in d, because locals changed after setjmp may be
    // indeterminate.
    if (setjmp(png_jmpbuf(d->png)))
        return d->shortRead ? ePNG_SHORT : ePNG_ERROR;
    png_set_read_fn(d->png, d, PngDecodeRead);
    png_set_user_limits(d->png, c_iPngMaxSide, c_iPngMaxSide);
    png_set_chunk_cache_max(d->png, c_iPngMaxChunks);
    png_set_chunk_malloc_max(d->png, c_iPngMaxChunkBytes);
    png_read_info(d->png, d->info);
    const png_uint_32 width = png_get_image_width(d->png, d->info);
    const png_uint_32 height = png_get_image_height(d->png, d->info);
    const FREE_IMAGE_TYPE type = PngDecodeConfigure(d->png, d->info, flags);
    if (type == FIT_UNKNOWN)
        return ePNG_UNSUPPORTED;
    const int colorType = png_get_color_type(d->png, d->info);
    const int pixelDepth = png_get_bit_depth(d->png, d->info) * png_get_channels(d->png, d->info);
    // Uses the depth after the transformations, the one the bitmap will have, and comes before its
    // allocation. An 8-bit RGB file with a transparent colour is weighed at 32 bits per pixel, not
    // 24.
    if (!ImageDecode::AllowedDecodedSize(width, height, pixelDepth, fileSize, d->sizeReason))
        return ePNG_TOO_LARGE;
    const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) == FIF_LOAD_NOPIXELS;
    d->dib = FreeImage_AllocateHeaderT(headerOnly, type, int(width), int(height), pixelDepth, FI_RGBA_RED_MASK,
                                       FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!d->dib)
        return ePNG_NO_MEMORY;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int entries = 0;
        png_get_PLTE(d->png, d->info, &palette, &entries);
        // Clamped to the bitmap's own palette, so a longer PLTE cannot write past its end; a 4-bit
        // bitmap takes at most 16 entries.
        entries = std::min<int>(entries, int(FreeImage_GetColorsUsed(d->dib)));
        RGBQUAD* out = FreeImage_GetPalette(d->dib);
        for (int i = 0; palette && i < entries; ++i) {
            out[i].rgbRed = palette[i].red;
            out[i].rgbGreen = palette[i].green;
            out[i].rgbBlue = palette[i].blue;
        }
    } else if (colorType == PNG_COLOR_TYPE_GRAY && pixelDepth <= 8) {
        RGBQUAD* out = FreeImage_GetPalette(d->dib);
        const int entries = 1 << pixelDepth;
        for (int i = 0; i < entries; ++i)
            out[i].rgbRed = out[i].rgbGreen = out[i].rgbBlue = BYTE((i * 255) / (entries - 1));
    } else if (colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_RGB_ALPHA &&
               colorType != PNG_COLOR_TYPE_GRAY) {
        return ePNG_UNSUPPORTED;
    }
    if (png_get_valid(d->png, d->info, PNG_INFO_tRNS)) {
        png_bytep alpha = nullptr;
        int count = 0;
        png_color_16p colour = nullptr;
        png_get_tRNS(d->png, d->info, &alpha, &count, &colour);
        // Grey and palette images get a transparency table. Where the transparent colour was
        // turned into an alpha channel, the colour type is now RGBA and neither branch applies.
        if (colorType == PNG_COLOR_TYPE_GRAY && colour) {
            if (colour->gray < 256) {
                BYTE table[256];
                std::memset(table, 0xff, sizeof table);
                table[colour->gray] = 0;
                FreeImage_SetTransparencyTable(d->dib, table, 256);
            } else if (alpha && pixelDepth <= 8) {
                FreeImage_SetTransparencyTable(d->dib, alpha, count);
            }
        } else if (colorType == PNG_COLOR_TYPE_PALETTE && alpha) {
            FreeImage_SetTransparencyTable(d->dib, alpha, count);
        }
    }
    png_color_16p background = nullptr;
    if (type == FIT_BITMAP && png_get_valid(d->png, d->info, PNG_INFO_bKGD) &&
        png_get_bKGD(d->png, d->info, &background) && background) {
        RGBQUAD colour = { BYTE(background->blue), BYTE(background->green), BYTE(background->red), 0 };
        FreeImage_SetBackgroundColor(d->dib, &colour);
    }
    if (png_get_valid(d->png, d->info, PNG_INFO_pHYs)) {
        png_uint_32 x = 0, y = 0;
        int unit = PNG_RESOLUTION_UNKNOWN;
        png_get_pHYs(d->png, d->info, &x, &y, &unit);
        // PNG and FreeImage both count per metre here, so 11811 (about 300 dpi) passes unchanged.
        // Without a unit the values give only an aspect ratio and the bitmap keeps its default
        // resolution.
        if (unit == PNG_RESOLUTION_METER) {
            FreeImage_SetDotsPerMeterX(d->dib, x);
            FreeImage_SetDotsPerMeterY(d->dib, y);
        }
    }
    if (png_get_valid(d->png, d->info, PNG_INFO_iCCP)) {
        png_charp name = nullptr;
        png_bytep profile = nullptr;
        png_uint_32 length = 0;
        int compression = 0;
        if (png_get_iCCP(d->png, d->info, &name, &compression, &profile, &length) && profile)
            FreeImage_CreateICCProfile(d->dib, profile, long(length));
    }
    // Leaves before the image data, so chunks stored after it, text included, are not read in this
    // mode.
    if (headerOnly)
        return ePNG_DECODED;
    d->rows = static_cast<png_bytepp>(std::malloc(size_t(height) * sizeof(png_bytep)));
    if (!d->rows)
        return ePNG_NO_MEMORY;
    for (png_uint_32 k = 0; k < height; ++k)
        d->rows[height - 1 - k] = FreeImage_GetScanLine(d->dib, int(k));
    png_set_benign_errors(d->png, 1);
    png_read_image(d->png, d->rows);
    // Must come after the pixels are read, because FreeImage_GetColorType inspects the alpha
    // values: an image whose alpha is 255 throughout is marked as not transparent.
    if (FreeImage_GetBPP(d->dib) == 32)
        FreeImage_SetTransparent(d->dib, FreeImage_GetColorType(d->dib) == FIC_RGBALPHA);
    // Reads the chunks behind the image data into info, so their text reaches PngDecodeMetadata.
    // An error here still fails the decode, although the rows are complete.
    png_read_end(d->png, d->info);
    return ePNG_DECODED;
}

} // namespace

namespace ImageDecode {

} // namespace ImageDecode

namespace {

// Whether every chunk's declared length fits in what the file holds (libpng
// would allocate a text or EXIF chunk's declared length before reading it).
bool PngChunksFitTheFile(const unsigned char* data, qint64 size)
{
    // Starts behind the 8-byte signature. Each chunk takes its data plus 12 bytes for length, type
    // and CRC, so an empty IEND needs 12. Bytes after IEND are ignored, and a file that ends
    // without one passes here.
    qint64 pos = 8;
    while (pos + 8 <= size) {
        const qint64 length = qint64(data[pos]) << 24 | qint64(data[pos + 1]) << 16 | qint64(data[pos + 2]) << 8 |
                              qint64(data[pos + 3]);
        if (length > 0x7FFFFFFF || length + 12 > size - pos)
            return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0)
            return true;
        pos += length + 12;
    }
    return true;
}

} // namespace

namespace ImageDecode {

EOutcome DecodePng(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    *bitmap = nullptr;
    // Sets the reason when the caller wants one; *bitmap stays null on each of these returns.
    auto damaged = [&](const QString& text) {
        if (reason)
            *reason = text;
        return EOutcome::Damaged;
    };
    if (!file.data || file.size < 8 || png_sig_cmp(file.data, 0, 8) != 0)
        return damaged(ImageDecode::ReasonBadHeader());
    if (!PngChunksFitTheFile(file.data, file.size))
        return damaged(ImageDecode::ReasonShortFile());
    SPngDecode d;
    QString sizeReason;
    d.data = file.data;
    d.size = size_t(file.size);
    d.sizeReason = &sizeReason;
    const EPngDecodeResult result = PngDecodeRun(&d, flags, file.size);
    if (result == ePNG_DECODED) {
        // The file's other metadata (EXIF, XMP) by exiv2, then the text
        // chunks as FreeImage gives them.
        AttachMetadata(file, d.dib);
        PngDecodeMetadata(d.png, d.info, d.dib);
    }
    // Cleanup runs before the switch, so its early returns leak nothing. The pointers may be null
    // if the decode stopped early, and the bitmap is unloaded only on failure; on success it
    // passes to the caller.
    if (d.png)
        png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    std::free(d.rows);
    if (result != ePNG_DECODED && d.dib)
        FreeImage_Unload(d.dib);
    switch (result) {
    case ePNG_DECODED:
        break;
    case ePNG_SHORT:
        return damaged(ImageDecode::ReasonShortFile());
    case ePNG_ERROR:
        return damaged(ImageDecode::ReasonBadData(QString::fromUtf8(d.message)));
    case ePNG_UNSUPPORTED:
        return damaged(ImageDecode::ReasonBadHeader());
    case ePNG_TOO_LARGE:
        return damaged(sizeReason);
    case ePNG_NO_MEMORY:
        return damaged(ImageDecode::ReasonNoMemory());
    }
    *bitmap = d.dib;
    return EOutcome::Decoded;
}

} // namespace ImageDecode
