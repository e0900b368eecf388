// TIFF with libtiff from memory: the first directory, as FreeImage's TIFF
// loader gives it (same image types, palettes, channel order, resolution and
// ICC profile), for the layouts photographs come in. Every strip and tile is
// weighed against the file before anything is allocated, and every one must
// decode whole without an error or a warning about its data.

#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

QString TiffDecodeTr(const char* text)
{
    return QCoreApplication::translate("ImageFiles", text);
}

QString TiffDecodeBadData()
{
    return TiffDecodeTr(QT_TRANSLATE_NOOP("ImageFiles", "die Bilddaten sind fehlerhaft"));
}

// The file in memory as libtiff's client data, and what libtiff reported.
struct STiffDecodeSession
{
    const unsigned char* data = nullptr;
    qint64 size = 0;
    qint64 pos = 0;
    bool decoding = false; // reading pixel data, past the directory
    bool damaged = false;
    std::string message;

    void Note(const char* module, const char* fmt, va_list ap, bool error)
    {
        char text[512];
        std::vsnprintf(text, sizeof(text), fmt ? fmt : "", ap);
        if (!error && !(decoding && !HarmlessWarning(text)))
            return;
        if (!damaged) {
            damaged = true;
            message = std::string(module ? module : "") + ": " + text;
        }
    }

    // Notes about the coding that say nothing about the pixels: a strip
    // without LZW's end code, old-style LZW, bytes after a JPEG's last
    // scan, subsampling tags that differ from the JPEG stream (which wins).
    static bool HarmlessWarning(const char* text)
    {
        static const char* const c_Harmless[] = { "EOI", "Old-style", "before marker 0xd9", "sampling factors" };
        for (const char* part : c_Harmless)
            if (std::strstr(text, part))
                return true;
        return false;
    }
};

STiffDecodeSession* TiffDecodeSessionOf(thandle_t handle)
{
    return static_cast<STiffDecodeSession*>(handle);
}

tmsize_t TiffDecodeRead(thandle_t handle, void* buffer, tmsize_t size)
{
    STiffDecodeSession* s = TiffDecodeSessionOf(handle);
    if (size <= 0 || s->pos >= s->size)
        return 0;
    const qint64 n = std::min<qint64>(qint64(size), s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, size_t(n));
    s->pos += n;
    return tmsize_t(n);
}

tmsize_t TiffDecodeWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t TiffDecodeSeek(thandle_t handle, toff_t offset, int whence)
{
    STiffDecodeSession* s = TiffDecodeSessionOf(handle);
    const qint64 base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->size : 0;
    const qint64 step = qint64(offset);
    if ((step > 0 && base > INT64_MAX - step) || base + step < 0)
        return toff_t(-1);
    s->pos = base + step;
    return toff_t(s->pos);
}

int TiffDecodeClose(thandle_t)
{
    return 0;
}

toff_t TiffDecodeSize(thandle_t handle)
{
    return toff_t(TiffDecodeSessionOf(handle)->size);
}

// libtiff reads the file in place; it never writes to a mapping opened for reading.
int TiffDecodeMap(thandle_t handle, void** base, toff_t* size)
{
    STiffDecodeSession* s = TiffDecodeSessionOf(handle);
    *base = const_cast<unsigned char*>(s->data);
    *size = toff_t(s->size);
    return 1;
}

void TiffDecodeUnmap(thandle_t, void*, toff_t) {}

int TiffDecodeOnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap)
{
    static_cast<STiffDecodeSession*>(user)->Note(module, fmt, ap, true);
    return 1; // nothing reaches the process-wide handlers
}

int TiffDecodeOnWarning(TIFF*, void* user, const char* module, const char* fmt, va_list ap)
{
    static_cast<STiffDecodeSession*>(user)->Note(module, fmt, ap, false);
    return 1;
}

struct STiffDecodeCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

struct STiffDecodeOptionsFree
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// How the image goes into a FreeImage bitmap.
struct STiffDecodeLayout
{
    FREE_IMAGE_TYPE type = FIT_UNKNOWN;
    int bpp = 0;            // of the bitmap
    int samples = 0;        // per pixel, decoded
    int sampleBytes = 0;
    bool swapRedBlue = false; // 8-bit RGB(A): BGR(A) in memory
    bool viaRgba = false;   // YCbCr JPEG, decoded to RGB as TIFFReadRGBAImage does
    bool flipH = false, flipV = true; // file rows to bitmap rows (top row last)
};

bool TiffDecodeSupportedCompression(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_JPEG:
        return true;
    default:
        return false;
    }
}

// FreeImage's choice for the layouts handled here; false for everything else
// (1/2/4-bit, grey with alpha, CMYK, Lab, LogLuv, YCbCr without JPEG, half
// floats, signed and 32/64-bit integers, more than four samples, ...).
bool TiffDecodeLayoutOf(TIFF* tif, STiffDecodeLayout* layout)
{
    uint16_t photometric = PHOTOMETRIC_MINISWHITE, compression = COMPRESSION_NONE;
    uint16_t bps = 1, spp = 1, planar = PLANARCONFIG_CONTIG, format = 0;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    const bool hasFormat = TIFFGetField(tif, TIFFTAG_SAMPLEFORMAT, &format) == 1;
    if (!TiffDecodeSupportedCompression(compression))
        return false;
    if (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE)
        return false;
    // Integer samples of 8 or 16 bits, or 32-bit floats.
    const bool integer = (bps == 8 || bps == 16) && (!hasFormat || format == SAMPLEFORMAT_UINT);
    const bool floating = bps == 32 && hasFormat && format == SAMPLEFORMAT_IEEEFP;
    if (!integer && !floating)
        return false;
    if (compression == COMPRESSION_JPEG && bps != 8)
        return false;
    STiffDecodeLayout l;
    l.samples = spp;
    l.sampleBytes = bps / 8;
    l.bpp = bps * spp;
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_PALETTE:
        if (spp != 1 || (photometric == PHOTOMETRIC_PALETTE && bps != 8))
            return false;
        l.type = bps == 8 ? FIT_BITMAP : bps == 16 ? FIT_UINT16 : FIT_FLOAT;
        break;
    case PHOTOMETRIC_RGB:
        if (spp != 3 && spp != 4)
            return false;
        if (bps == 8) {
            l.type = FIT_BITMAP;
            l.swapRedBlue = true;
        } else if (bps == 16) {
            l.type = spp == 3 ? FIT_RGB16 : FIT_RGBA16;
        } else {
            l.type = spp == 3 ? FIT_RGBF : FIT_RGBAF;
        }
        break;
    case PHOTOMETRIC_YCBCR: {
        // FreeImage reads these through TIFFReadRGBAImage, which lets libjpeg
        // convert to RGB and turns the picture by its orientation tag.
        if (compression != COMPRESSION_JPEG || spp != 3 || bps != 8 || planar != PLANARCONFIG_CONTIG)
            return false;
        l.type = FIT_BITMAP;
        l.swapRedBlue = true;
        l.viaRgba = true;
        uint16_t orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
        switch (orientation) {
        case ORIENTATION_TOPRIGHT:
        case ORIENTATION_RIGHTTOP:
            l.flipH = true;
            break;
        case ORIENTATION_BOTRIGHT:
        case ORIENTATION_RIGHTBOT:
            l.flipH = true;
            l.flipV = false;
            break;
        case ORIENTATION_BOTLEFT:
        case ORIENTATION_LEFTBOT:
            l.flipV = false;
            break;
        default:
            break;
        }
        break;
    }
    default:
        return false;
    }
    *layout = l;
    return true;
}

// FreeImage's conversion of the resolution tags to dots per metre (300 dpi
// when they are missing).
unsigned TiffDecodeDotsPerMetre(double value)
{
    // what a conversion to unsigned through a 64-bit integer gives
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    return unsigned(uint64_t(int64_t(value)));
}

void TiffDecodeResolution(TIFF* tif, FIBITMAP* bitmap)
{
    float x = 300.0f, y = 300.0f;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y);
    if (unit == RESUNIT_NONE && x > 0.0f && y > 0.0f)
        unit = RESUNIT_INCH;
    if (unit == RESUNIT_INCH) {
        FreeImage_SetDotsPerMeterX(bitmap, TiffDecodeDotsPerMetre(x / 0.0254 + 0.5));
        FreeImage_SetDotsPerMeterY(bitmap, TiffDecodeDotsPerMetre(y / 0.0254 + 0.5));
    } else if (unit == RESUNIT_CENTIMETER) {
        FreeImage_SetDotsPerMeterX(bitmap, TiffDecodeDotsPerMetre(x * 100.0 + 0.5));
        FreeImage_SetDotsPerMeterY(bitmap, TiffDecodeDotsPerMetre(y * 100.0 + 0.5));
    }
}

// Grey ramps (inverted for min-is-white) and colour maps as FreeImage sets
// them: 16-bit colour maps scaled down, 8-bit ones (some writers) kept.
void TiffDecodePalette(TIFF* tif, FIBITMAP* bitmap)
{
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    if (!palette)
        return;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
            return;
        bool wide = false;
        for (int i = 0; i < 256; ++i)
            wide = wide || red[i] >= 256 || green[i] >= 256 || blue[i] >= 256;
        for (int i = 0; i < 256; ++i) {
            palette[i].rgbRed = BYTE(wide ? red[i] * 255L / 65535 : red[i]);
            palette[i].rgbGreen = BYTE(wide ? green[i] * 255L / 65535 : green[i]);
            palette[i].rgbBlue = BYTE(wide ? blue[i] * 255L / 65535 : blue[i]);
        }
        return;
    }
    for (int i = 0; i < 256; ++i) {
        const BYTE v = BYTE(photometric == PHOTOMETRIC_MINISWHITE ? 255 - i : i);
        palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = v;
    }
}

// Where a sample of a pixel goes in the bitmap's pixel.
int TiffDecodeChannelOffset(const STiffDecodeLayout& l, int sample)
{
    if (!l.swapRedBlue)
        return sample * l.sampleBytes;
    static const int c_Bgra[4] = { FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA };
    return c_Bgra[sample];
}

template <int t_Samples>
void TiffDecodeSwapRedBlue(BYTE* out, qint64 step, const uint8_t* in, int columns)
{
    for (int x = 0; x < columns; ++x, out += step, in += t_Samples) {
        out[FI_RGBA_RED] = in[0];
        out[FI_RGBA_GREEN] = in[1];
        out[FI_RGBA_BLUE] = in[2];
        if constexpr (t_Samples == 4)
            out[FI_RGBA_ALPHA] = in[3];
    }
}

// Copies decoded rows (of a strip or tile: columns x0 .. x0 + columns - 1 of
// image rows y0 ..) into the bitmap; plane < 0 for interleaved samples,
// else the one sample of a separate plane.
void TiffDecodePlace(FIBITMAP* bitmap, const STiffDecodeLayout& l, const uint8_t* src, qint64 srcRowBytes, int y0,
                     int rows, int x0, int columns, int plane)
{
    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    const qint64 pitch = FreeImage_GetPitch(bitmap);
    BYTE* bits = FreeImage_GetBits(bitmap);
    const int pixelBytes = l.samples * l.sampleBytes;
    for (int r = 0; r < rows; ++r) {
        const int y = y0 + r;
        BYTE* line = bits + qint64(l.flipV ? height - 1 - y : y) * pitch;
        const uint8_t* in = src + qint64(r) * srcRowBytes;
        if (plane < 0 && !l.swapRedBlue && !l.flipH) {
            std::memcpy(line + qint64(x0) * pixelBytes, in, size_t(columns) * size_t(pixelBytes));
            continue;
        }
        if (plane < 0) {
            // 8-bit RGB(A): red and blue swapped (mirrored for some orientations)
            const qint64 step = l.flipH ? -pixelBytes : pixelBytes;
            BYTE* out = line + qint64(l.flipH ? width - 1 - x0 : x0) * pixelBytes;
            if (l.samples == 3)
                TiffDecodeSwapRedBlue<3>(out, step, in, columns);
            else
                TiffDecodeSwapRedBlue<4>(out, step, in, columns);
            continue;
        }
        BYTE* out = line + qint64(x0) * pixelBytes + TiffDecodeChannelOffset(l, plane);
        switch (l.sampleBytes) {
        case 1:
            for (int x = 0; x < columns; ++x)
                out[qint64(x) * pixelBytes] = in[x];
            break;
        case 2:
            for (int x = 0; x < columns; ++x)
                std::memcpy(out + qint64(x) * pixelBytes, in + 2 * qint64(x), 2);
            break;
        default:
            for (int x = 0; x < columns; ++x)
                std::memcpy(out + qint64(x) * pixelBytes, in + 4 * qint64(x), 4);
            break;
        }
    }
}

} // namespace

namespace ImageDecode {

EOutcome DecodeTiff(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    *bitmap = nullptr;
    auto damaged = [&](const QString& text) {
        if (reason)
            *reason = text;
        return EOutcome::Damaged;
    };
    if (!file.data || file.size < 8)
        return damaged(ImageDecode::ReasonShortFile());

    STiffDecodeSession session;
    session.data = file.data;
    session.size = file.size;
    std::unique_ptr<TIFF, STiffDecodeCloser> tif;
    {
        std::unique_ptr<TIFFOpenOptions, STiffDecodeOptionsFree> options(TIFFOpenOptionsAlloc());
        if (!options)
            return damaged(QString());
        // libtiff's own buffers (tag values, strip tables, a strip's bytes)
        // never exceed the file by much.
        const qint64 libraryLimit = std::max<qint64>(64LL << 20, file.size + (16LL << 20));
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(libraryLimit));
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), TiffDecodeOnError, &session);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), TiffDecodeOnWarning, &session);
        tif.reset(TIFFClientOpenExt("", "r", &session, TiffDecodeRead, TiffDecodeWrite, TiffDecodeSeek, TiffDecodeClose,
                                    TiffDecodeSize, TiffDecodeMap, TiffDecodeUnmap, options.get()));
    }
    if (!tif || session.damaged)
        return damaged(QCoreApplication::translate("ImageFileCheck", "ungültige Kopfdaten"));

    STiffDecodeLayout layout;
    if (!TiffDecodeLayoutOf(tif.get(), &layout))
        return EOutcome::Unsupported;
    uint32_t width = 0, height = 0;
    uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    QString why;
    if (!AllowedDecodedSize(width, height, layout.bpp, file.size, &why))
        return damaged(why);
    if (layout.viaRgba && !TIFFSetField(tif.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
        return EOutcome::Unsupported;

    // The strips or tiles: their geometry bounded by the image's, each
    // within the file, an uncompressed one holding all of its rows.
    const bool separate = planar == PLANARCONFIG_SEPARATE && layout.samples > 1;
    const int planes = separate ? layout.samples : 1;
    const bool tiled = TIFFIsTiled(tif.get()) != 0;
    uint32_t unitWidth = width, unitHeight = height;
    if (tiled) {
        TIFFGetField(tif.get(), TIFFTAG_TILEWIDTH, &unitWidth);
        TIFFGetField(tif.get(), TIFFTAG_TILELENGTH, &unitHeight);
        const auto bounded = [](uint32_t tile, uint32_t image) {
            return tile >= 1 && qint64(tile) <= std::max<qint64>((qint64(image) + 15) / 16 * 16, 1024);
        };
        if (!bounded(unitWidth, width) || !bounded(unitHeight, height))
            return damaged(TiffDecodeTr(
                QT_TRANSLATE_NOOP("ImageFiles", "die angegebene Kachelgröße passt nicht zur Bildgröße")));
    } else {
        uint32_t rows = height;
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ROWSPERSTRIP, &rows);
        unitHeight = std::clamp<uint32_t>(rows, 1, height);
    }
    const qint64 across = tiled ? (qint64(width) + unitWidth - 1) / unitWidth : 1;
    const qint64 down = (qint64(height) + unitHeight - 1) / unitHeight;
    const qint64 units = across * down * planes;
    if (qint64(tiled ? TIFFNumberOfTiles(tif.get()) : TIFFNumberOfStrips(tif.get())) != units)
        return damaged(ImageDecode::ReasonShortFile());
    const qint64 pixelBytes = qint64(layout.samples) * layout.sampleBytes;
    const qint64 unitPixelBytes = separate ? layout.sampleBytes : pixelBytes;
    const qint64 unitRowBytes = qint64(unitWidth) * unitPixelBytes;
    const qint64 unitBytes = unitRowBytes * unitHeight;
    if ((tiled ? qint64(TIFFTileRowSize(tif.get())) : qint64(TIFFScanlineSize(tif.get()))) != unitRowBytes ||
        qint64(tiled ? TIFFTileSize(tif.get()) : TIFFStripSize(tif.get())) != unitBytes)
        return EOutcome::Unsupported;
    for (qint64 u = 0; u < units; ++u) {
        int error = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif.get(), uint32_t(u), &error);
        const uint64_t count = error ? 0 : TIFFGetStrileByteCountWithErr(tif.get(), uint32_t(u), &error);
        if (error || count == 0 || count > uint64_t(file.size) || offset > uint64_t(file.size) - count)
            return damaged(ImageDecode::ReasonShortFile());
        if (compression == COMPRESSION_NONE) {
            const qint64 row = (u % (across * down)) / across * unitHeight;
            const qint64 rows = tiled ? unitHeight : std::min<qint64>(unitHeight, height - row);
            if (count < uint64_t(rows * unitRowBytes))
                return damaged(ImageDecode::ReasonShortFile());
        }
    }

    const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) == FIF_LOAD_NOPIXELS;
    FIBITMAP* dib = layout.type == FIT_BITMAP
                        ? FreeImage_AllocateHeader(headerOnly, int(width), int(height), layout.bpp, FI_RGBA_RED_MASK,
                                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK)
                        : FreeImage_AllocateHeaderT(headerOnly, layout.type, int(width), int(height), layout.bpp, 0, 0,
                                                    0);
    if (!dib)
        return damaged(QString());
    std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)> result(dib, [](FIBITMAP* b) { FreeImage_Unload(b); });
    TiffDecodeResolution(tif.get(), dib);
    if (layout.bpp == 8)
        TiffDecodePalette(tif.get(), dib);
    if (layout.viaRgba)
        FreeImage_SetTransparent(dib, FALSE);

    if (!headerOnly) {
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(unitBytes)]);
        if (!buffer)
            return damaged(QString());
        session.decoding = true;
        for (qint64 u = 0; u < units; ++u) {
            const int plane = separate ? int(u / (across * down)) : -1;
            const qint64 index = u % (across * down);
            const int y0 = int(index / across * unitHeight), x0 = int(index % across * unitWidth);
            const int rows = int(std::min<qint64>(unitHeight, qint64(height) - y0));
            const int columns = int(std::min<qint64>(unitWidth, qint64(width) - x0));
            const qint64 want = tiled ? unitBytes : qint64(rows) * unitRowBytes;
            const tmsize_t got = tiled ? TIFFReadEncodedTile(tif.get(), uint32_t(u), buffer.get(), tmsize_t(want))
                                       : TIFFReadEncodedStrip(tif.get(), uint32_t(u), buffer.get(), tmsize_t(want));
            if (got != tmsize_t(want) || session.damaged)
                return damaged(TiffDecodeBadData());
            TiffDecodePlace(dib, layout, buffer.get(), unitRowBytes, y0, rows, x0, columns, plane);
        }
        session.decoding = false;
    }

    uint32_t iccSize = 0;
    void* icc = nullptr;
    if (TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &iccSize, &icc) && icc && iccSize > 0)
        FreeImage_CreateICCProfile(dib, icc, long(iccSize));
    if (session.damaged)
        return damaged(TiffDecodeBadData());
    tif.reset();
    AttachMetadata(file, dib);
    *bitmap = result.release();
    return EOutcome::Decoded;
}

} // namespace ImageDecode
