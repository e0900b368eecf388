// TIFF with libtiff from memory: the first directory, as FreeImage's TIFF
// loader gives it (same image types, palettes, channel order, resolution and
// ICC profile), for the layouts photographs come in; unlike FreeImage, 16-bit
// and float min-is-white grey is inverted, and no TIFF is turned by its
// orientation tag. Half floats (16-bit IEEE samples) become 32-bit floats,
// each value exact, mapped as 32-bit floats of the same layout are; a
// half-float layout not decoded here is refused, never left to FreeImage
// (which reads most of them wrong). Every strip and tile is weighed against
// the file before anything is allocated, and every one must decode whole
// without an error or a warning about its data; a Deflate unit whose data
// holds more than the unit gives its first bytes, or zero where libdeflate
// stops short of the unit's end (TiffDecodeUnits). Uncompressed strips and tiles go from the
// file's bytes straight into the bitmap; a large image is decoded in bands of
// strips or tiles on the engine's threads, each band with a libtiff handle
// of its own.

#include "model/image_decode_tiff.h"
#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <FreeImage.h>
#include <Imath/half.h>
#include <QCoreApplication>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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

// How the image goes into a FreeImage bitmap. Every TIFF is decoded as
// stored: its orientation tag is left to the program's EXIF orientation step.
struct STiffDecodeLayout
{
    FREE_IMAGE_TYPE type = FIT_UNKNOWN;
    int bpp = 0;            // of the bitmap
    int samples = 0;        // per pixel, decoded
    int sampleBytes = 0;    // of the bitmap
    int fileSampleBytes = 0; // as decoded from the file (2 for half floats)
    bool half = false;      // 16-bit IEEE float samples, widened to floats
    bool swapRedBlue = false; // 8-bit RGB(A): BGR(A) in memory
    bool viaRgba = false;   // YCbCr JPEG, decoded to RGB as TIFFReadRGBAImage does
    bool invert = false;    // 16-bit and float min-is-white grey (8-bit gets an inverted palette)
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

// The fields of the first directory that choose the layout, with libtiff's
// defaults where they are missing.
struct STiffDecodeFields
{
    uint16_t photometric = PHOTOMETRIC_MINISWHITE, compression = COMPRESSION_NONE;
    uint16_t bps = 1, spp = 1, planar = PLANARCONFIG_CONTIG, format = 0;
    bool hasFormat = false;

    // 16-bit IEEE float samples
    bool Half() const { return bps == 16 && hasFormat && format == SAMPLEFORMAT_IEEEFP; }
};

STiffDecodeFields TiffDecodeFieldsOf(TIFF* tif)
{
    STiffDecodeFields f;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &f.photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &f.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &f.bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &f.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &f.planar);
    f.hasFormat = TIFFGetField(tif, TIFFTAG_SAMPLEFORMAT, &f.format) == 1;
    return f;
}

// The same fields read from the file's first directory (each field's first
// value), for a file libtiff does not open; false when the header or the
// directory is not in the file.
bool TiffDecodeFieldsOfFile(const ImageDecode::SSource& file, STiffDecodeFields* f)
{
    const unsigned char* d = file.data;
    const qint64 size = file.size;
    if (!d || size < 8 || !((d[0] == 'I' && d[1] == 'I') || (d[0] == 'M' && d[1] == 'M')))
        return false;
    const bool little = d[0] == 'I';
    auto get = [&](qint64 at, int bytes) -> uint64_t {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(d[at + (little ? i : bytes - 1 - i)]) << (8 * i);
        return v;
    };
    const uint64_t magic = get(2, 2);
    const bool big = magic == 43;
    if ((magic != 42 && !big) || (big && size < 16))
        return false;
    const uint64_t first = big ? get(8, 8) : get(4, 4);
    const int countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12, valueBytes = big ? 8 : 4;
    if (first < 8 || first > uint64_t(size - countBytes))
        return false;
    const uint64_t entries = get(qint64(first), countBytes);
    if (entries == 0 || entries > uint64_t(size - qint64(first) - countBytes) / uint64_t(entryBytes))
        return false;
    for (uint64_t i = 0; i < entries; ++i) {
        const qint64 e = qint64(first) + countBytes + qint64(i) * entryBytes;
        const uint16_t tag = uint16_t(get(e, 2)), type = uint16_t(get(e + 2, 2));
        const uint64_t count = get(e + 4, big ? 8 : 4);
        const int bytes = type == TIFF_SHORT ? 2 : type == TIFF_LONG ? 4 : 0;
        if (!bytes || count == 0)
            continue;
        // the first value: in the entry when they all fit, else where it points
        qint64 at = e + 4 + (big ? 8 : 4);
        if (count * uint64_t(bytes) > uint64_t(valueBytes)) {
            const uint64_t pointer = get(at, valueBytes);
            if (pointer > uint64_t(size - bytes))
                continue;
            at = qint64(pointer);
        }
        const uint16_t value = uint16_t(std::min<uint64_t>(get(at, bytes), 0xffff));
        switch (tag) {
        case TIFFTAG_PHOTOMETRIC: f->photometric = value; break;
        case TIFFTAG_COMPRESSION: f->compression = value; break;
        case TIFFTAG_BITSPERSAMPLE: f->bps = value; break;
        case TIFFTAG_SAMPLESPERPIXEL: f->spp = value; break;
        case TIFFTAG_PLANARCONFIG: f->planar = value; break;
        case TIFFTAG_SAMPLEFORMAT:
            f->format = value;
            f->hasFormat = true;
            break;
        default: break;
        }
    }
    return true;
}

// Why a half-float layout is not read: its samples, colour model and coding.
QString TiffDecodeHalfRefused(const STiffDecodeFields& f)
{
    return TiffDecodeTr(QT_TRANSLATE_NOOP("ImageFiles", "16-Bit-Gleitkommawerte mit %1 Kanälen, Farbmodell %2 und "
                                                        "Kompression %3 werden nicht unterstützt"))
        .arg(f.spp)
        .arg(f.photometric)
        .arg(f.compression);
}

// FreeImage's choice for the layouts handled here; false for everything else
// (1/2/4-bit, grey with alpha, CMYK, Lab, LogLuv, YCbCr without JPEG, signed
// and 32/64-bit integers, more than four samples, ...). Half floats go as
// FreeImage maps 32-bit floats: grey to FIT_FLOAT, RGB(A) to FIT_RGB(A)F,
// and three samples under min-is-black or min-is-white to FIT_RGBF as stored.
bool TiffDecodeLayoutOf(const STiffDecodeFields& f, STiffDecodeLayout* layout)
{
    const uint16_t photometric = f.photometric, compression = f.compression;
    const uint16_t bps = f.bps, spp = f.spp, planar = f.planar, format = f.format;
    const bool hasFormat = f.hasFormat;
    if (!TiffDecodeSupportedCompression(compression))
        return false;
    if (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE)
        return false;
    // Integer samples of 8 or 16 bits, or 16- and 32-bit floats.
    const bool integer = (bps == 8 || bps == 16) && (!hasFormat || format == SAMPLEFORMAT_UINT);
    const bool floating = (bps == 16 || bps == 32) && hasFormat && format == SAMPLEFORMAT_IEEEFP;
    if (!integer && !floating)
        return false;
    if (compression == COMPRESSION_JPEG && bps != 8)
        return false;
    STiffDecodeLayout l;
    l.samples = spp;
    l.fileSampleBytes = bps / 8;
    l.half = floating && bps == 16;
    l.sampleBytes = floating ? 4 : bps / 8;
    l.bpp = l.sampleBytes * 8 * spp;
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_PALETTE:
        if (l.half && spp == 3 && photometric != PHOTOMETRIC_PALETTE) {
            l.type = FIT_RGBF; // FreeImage's 32-bit float reading: the samples as stored, none inverted
            break;
        }
        if (spp != 1 || (photometric == PHOTOMETRIC_PALETTE && bps != 8))
            return false;
        l.type = bps == 8 ? FIT_BITMAP : floating ? FIT_FLOAT : FIT_UINT16;
        // 0 is white: 16-bit samples become 65535 - v, floats 1 - v
        // (their range taken as 0 to 1, as for min-is-black)
        l.invert = photometric == PHOTOMETRIC_MINISWHITE && bps != 8;
        break;
    case PHOTOMETRIC_RGB:
        if (spp != 3 && spp != 4)
            return false;
        if (bps == 8) {
            l.type = FIT_BITMAP;
            l.swapRedBlue = true;
        } else if (!floating) {
            l.type = spp == 3 ? FIT_RGB16 : FIT_RGBA16;
        } else {
            l.type = spp == 3 ? FIT_RGBF : FIT_RGBAF;
        }
        break;
    case PHOTOMETRIC_YCBCR:
        // libjpeg converts to RGB, as in FreeImage's TIFFReadRGBAImage path
        // (which alone also turned the picture by the orientation tag)
        if (compression != COMPRESSION_JPEG || spp != 3 || bps != 8 || planar != PLANARCONFIG_CONTIG)
            return false;
        l.type = FIT_BITMAP;
        l.swapRedBlue = true;
        l.viaRgba = true;
        break;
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
void TiffDecodeSwapRedBlue(BYTE* out, const uint8_t* in, int columns)
{
    for (int x = 0; x < columns; ++x, out += t_Samples, in += t_Samples) {
        out[FI_RGBA_RED] = in[0];
        out[FI_RGBA_GREEN] = in[1];
        out[FI_RGBA_BLUE] = in[2];
        if constexpr (t_Samples == 4)
            out[FI_RGBA_ALPHA] = in[3];
    }
}

// count samples of t_Bytes from in to out, stride apart in out, their bytes
// reversed when swap is set (another byte order than this machine's).
template <int t_Bytes>
void TiffDecodeCopySamples(BYTE* out, qint64 stride, const uint8_t* in, qint64 count, bool swap)
{
    using TWord = std::conditional_t<t_Bytes == 2, uint16_t, uint32_t>;
    for (qint64 i = 0; i < count; ++i, out += stride, in += t_Bytes) {
        TWord v;
        std::memcpy(&v, in, t_Bytes);
        if (swap) {
            if constexpr (t_Bytes == 2)
                v = __builtin_bswap16(v);
            else
                v = __builtin_bswap32(v);
        }
        std::memcpy(out, &v, t_Bytes);
    }
}

// count half floats from in to floats in out, stride apart in out, their
// bytes first reversed when swap is set. Imath's conversion is exact:
// subnormals normalised, the sign of zero kept, infinities as such, NaNs
// with their payload.
void TiffDecodeWidenHalves(BYTE* out, qint64 stride, const uint8_t* in, qint64 count, bool swap)
{
    for (qint64 i = 0; i < count; ++i, out += stride, in += 2) {
        uint16_t h;
        std::memcpy(&h, in, 2);
        if (swap)
            h = __builtin_bswap16(h);
        const float f = imath_half_to_float(h);
        std::memcpy(out, &f, 4);
    }
}

// Min-is-white grey: count samples from white-is-0 to black-is-0.
void TiffDecodeInvert(BYTE* out, const STiffDecodeLayout& l, qint64 count)
{
    if (l.type == FIT_UINT16) {
        for (qint64 i = 0; i < count; ++i) {
            uint16_t v;
            std::memcpy(&v, out + 2 * i, 2);
            v = uint16_t(65535 - v);
            std::memcpy(out + 2 * i, &v, 2);
        }
    } else if (l.type == FIT_FLOAT) {
        for (qint64 i = 0; i < count; ++i) {
            float v;
            std::memcpy(&v, out + 4 * i, 4);
            v = 1.0f - v;
            std::memcpy(out + 4 * i, &v, 4);
        }
    }
}

// Copies decoded rows (of a strip or tile: columns x0 .. x0 + columns - 1 of
// image rows y0 ..) into the bitmap, top row last; plane < 0 for interleaved
// samples, else the one sample of a separate plane. swap: the samples are in
// the file's byte order, not this machine's (uncompressed data taken from the
// file as it is).
void TiffDecodePlace(FIBITMAP* bitmap, const STiffDecodeLayout& l, const uint8_t* src, qint64 srcRowBytes, int y0,
                     int rows, int x0, int columns, int plane, bool swap)
{
    const int height = int(FreeImage_GetHeight(bitmap));
    const qint64 pitch = FreeImage_GetPitch(bitmap);
    BYTE* bits = FreeImage_GetBits(bitmap);
    const int pixelBytes = l.samples * l.sampleBytes;
    swap = swap && l.fileSampleBytes > 1;
    for (int r = 0; r < rows; ++r) {
        BYTE* line = bits + qint64(height - 1 - (y0 + r)) * pitch;
        const uint8_t* in = src + qint64(r) * srcRowBytes;
        if (plane < 0) {
            BYTE* out = line + qint64(x0) * pixelBytes;
            if (l.half) {
                TiffDecodeWidenHalves(out, 4, in, qint64(columns) * l.samples, swap);
            } else if (l.swapRedBlue) {
                if (l.samples == 3)
                    TiffDecodeSwapRedBlue<3>(out, in, columns);
                else
                    TiffDecodeSwapRedBlue<4>(out, in, columns);
            } else if (!swap) {
                std::memcpy(out, in, size_t(columns) * size_t(pixelBytes));
            } else if (l.sampleBytes == 2) {
                TiffDecodeCopySamples<2>(out, 2, in, qint64(columns) * l.samples, true);
            } else {
                TiffDecodeCopySamples<4>(out, 4, in, qint64(columns) * l.samples, true);
            }
            if (l.invert)
                TiffDecodeInvert(out, l, qint64(columns) * l.samples);
            continue;
        }
        BYTE* out = line + qint64(x0) * pixelBytes + TiffDecodeChannelOffset(l, plane);
        if (l.half) {
            TiffDecodeWidenHalves(out, pixelBytes, in, columns, swap);
            continue;
        }
        switch (l.sampleBytes) {
        case 1:
            for (int x = 0; x < columns; ++x)
                out[qint64(x) * pixelBytes] = in[x];
            break;
        case 2:
            TiffDecodeCopySamples<2>(out, pixelBytes, in, columns, swap);
            break;
        default:
            TiffDecodeCopySamples<4>(out, pixelBytes, in, columns, swap);
            break;
        }
    }
}

// A libtiff handle on the file in memory, its messages going to the session.
std::unique_ptr<TIFF, STiffDecodeCloser> TiffDecodeOpen(const ImageDecode::SSource& file, STiffDecodeSession* session)
{
    session->data = file.data;
    session->size = file.size;
    std::unique_ptr<TIFFOpenOptions, STiffDecodeOptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options)
        return nullptr;
    // libtiff's own buffers (tag values, strip tables, a strip's bytes)
    // never exceed the file by much.
    const qint64 libraryLimit = std::max<qint64>(64LL << 20, file.size + (16LL << 20));
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(libraryLimit));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), TiffDecodeOnError, session);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), TiffDecodeOnWarning, session);
    return std::unique_ptr<TIFF, STiffDecodeCloser>(TIFFClientOpenExt("", "r", session, TiffDecodeRead,
                                                                      TiffDecodeWrite, TiffDecodeSeek, TiffDecodeClose,
                                                                      TiffDecodeSize, TiffDecodeMap, TiffDecodeUnmap,
                                                                      options.get()));
}

// The strips or tiles of the image and where each goes.
struct STiffDecodePlan
{
    int width = 0, height = 0;
    int unitWidth = 0, unitHeight = 0;
    qint64 across = 1, down = 1, units = 0;
    bool tiled = false, separate = false;
    qint64 unitRowBytes = 0, unitBytes = 0;
    // uncompressed in the file's bit order: the bytes go from the file
    // straight to the bitmap, without libtiff
    bool direct = false;
    bool swap = false; // samples in the other byte order
    bool deflate = false;
    qint64 declaredRows = 0; // RowsPerStrip as the file gives it (strips)
    std::vector<uint64_t> offsets;

    struct SUnit
    {
        int plane, y0, x0, rows, columns;
    };
    SUnit Unit(qint64 u) const
    {
        const qint64 index = u % (across * down);
        SUnit unit;
        unit.plane = separate ? int(u / (across * down)) : -1;
        unit.y0 = int(index / across * unitHeight);
        unit.x0 = int(index % across * unitWidth);
        unit.rows = int(std::min<qint64>(unitHeight, qint64(height) - unit.y0));
        unit.columns = int(std::min<qint64>(unitWidth, qint64(width) - unit.x0));
        return unit;
    }
    // A last strip shorter than RowsPerStrip whose data may hold all
    // RowsPerStrip rows, as some writers leave it: decoded by zlib, which
    // stops where the strip ends. libdeflate, libtiff's choice for a whole
    // strip, stops before the last run or stored block that does not fit and
    // leaves the end of the strip unwritten. Not for the one strip of an image
    // whose RowsPerStrip says "all rows" (zlib takes twice the time).
    bool ByZlib(const SUnit& unit) const
    {
        return deflate && !tiled && unit.rows < declaredRows &&
               (down > 1 || declaredRows * unitRowBytes <= c_TiffDecodeSmallUnitBytes);
    }
    static constexpr qint64 c_TiffDecodeSmallUnitBytes = qint64(1) << 20;
};

// One decode's work for the bands: each band decodes a run of strips or
// tiles with a libtiff handle of its own (handles are not shared between
// threads) and writes only their rows and columns of the bitmap.
struct STiffDecodeJob
{
    const ImageDecode::SSource* file = nullptr;
    const STiffDecodeLayout* layout = nullptr;
    const STiffDecodePlan* plan = nullptr;
    FIBITMAP* dib = nullptr;
    // per band, written by that band alone
    std::vector<char> ran, failed;
};

// Strips or tiles first .. end - 1 into the bitmap; tif and session: a handle
// opened on the file, or null to open one here. False when one does not
// decode whole or libtiff reports damage.
bool TiffDecodeUnits(const STiffDecodeJob& job, qint64 first, qint64 end, TIFF* tif, STiffDecodeSession* session)
{
    const STiffDecodePlan& plan = *job.plan;
    if (plan.direct) {
        for (qint64 u = first; u < end; ++u) {
            const STiffDecodePlan::SUnit unit = plan.Unit(u);
            TiffDecodePlace(job.dib, *job.layout, job.file->data + plan.offsets[size_t(u)], plan.unitRowBytes, unit.y0,
                            unit.rows, unit.x0, unit.columns, unit.plane, plan.swap);
        }
        return true;
    }
    STiffDecodeSession ownSession;
    std::unique_ptr<TIFF, STiffDecodeCloser> own;
    if (!tif) {
        own = TiffDecodeOpen(*job.file, &ownSession);
        tif = own.get();
        session = &ownSession;
        if (!tif || session->damaged)
            return false;
        // the same directory as the caller's handle, read the same way
        if (job.layout->viaRgba && !TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
            return false;
        if (qint64(plan.tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif)) != plan.units ||
            qint64(plan.tiled ? TIFFTileSize(tif) : TIFFStripSize(tif)) != plan.unitBytes)
            return false;
    }
    std::unique_ptr<uint8_t, decltype(&std::free)> buffer(
        static_cast<uint8_t*>(MP_AllocLarge(uint64_t(plan.unitBytes))), &std::free);
    if (!buffer)
        return false;
    // Deflate data that holds more than its unit is not an error to libtiff;
    // libdeflate then leaves the unit's end unwritten (up to a stored block).
    // Such a unit is cleared first: its missing end is zero (with a
    // predictor: the differences are zero), the same in every run.
    int subcodec = DEFLATE_SUBCODEC_ZLIB;
    const bool known = plan.deflate && TIFFGetField(tif, TIFFTAG_DEFLATE_SUBCODEC, &subcodec) == 1;
    const bool libdeflate = plan.deflate && !(known && subcodec == DEFLATE_SUBCODEC_ZLIB);
    session->decoding = true;
    for (qint64 u = first; u < end; ++u) {
        const STiffDecodePlan::SUnit unit = plan.Unit(u);
        const qint64 want = plan.tiled ? plan.unitBytes : qint64(unit.rows) * plan.unitRowBytes;
        const bool byZlib = known && libdeflate && plan.ByZlib(unit);
        if (byZlib)
            TIFFSetField(tif, TIFFTAG_DEFLATE_SUBCODEC, DEFLATE_SUBCODEC_ZLIB);
        else if (libdeflate)
            std::memset(buffer.get(), 0, size_t(want));
        const tmsize_t got = plan.tiled ? TIFFReadEncodedTile(tif, uint32_t(u), buffer.get(), tmsize_t(want))
                                        : TIFFReadEncodedStrip(tif, uint32_t(u), buffer.get(), tmsize_t(want));
        if (byZlib)
            TIFFSetField(tif, TIFFTAG_DEFLATE_SUBCODEC, subcodec);
        if (got != tmsize_t(want) || session->damaged)
            return false;
        TiffDecodePlace(job.dib, *job.layout, buffer.get(), plan.unitRowBytes, unit.y0, unit.rows, unit.x0,
                        unit.columns, unit.plane, false);
    }
    session->decoding = false;
    return true;
}

void TiffDecodeBand(TaskFuncParams p)
{
    STiffDecodeJob* job = static_cast<STiffDecodeJob*>(p.job);
    const size_t band = size_t(p.task_index);
    job->failed[band] = !TiffDecodeUnits(*job, p.y0, p.y1, nullptr, nullptr);
    job->ran[band] = 1;
}

// Decoded bytes a band is worth its own handle for.
constexpr qint64 c_TiffDecodeBandBytes = qint64(1) << 20;

std::atomic<ImageDecode::ETiffDecoder> g_TiffDecoder{ ImageDecode::ETiffDecoder::Libtiff };

// The bench's comparison: FreeImage's own TIFF loader on the same bytes.
FIBITMAP* TiffDecodeByFreeImage(const ImageDecode::SSource& file, int flags)
{
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(file.data), DWORD(file.size));
    if (!memory)
        return nullptr;
    FIBITMAP* dib = FreeImage_LoadFromMemory(FIF_TIFF, memory, flags);
    FreeImage_CloseMemory(memory);
    return dib;
}

} // namespace

namespace ImageDecode {

void SetTiffDecoderForBench(ETiffDecoder decoder)
{
    g_TiffDecoder.store(decoder);
}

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
    if (g_TiffDecoder.load() == ETiffDecoder::FreeImage) {
        *bitmap = TiffDecodeByFreeImage(file, flags);
        return *bitmap ? EOutcome::Decoded : damaged(QString());
    }

    STiffDecodeSession session;
    std::unique_ptr<TIFF, STiffDecodeCloser> tif = TiffDecodeOpen(file, &session);
    if (!tif || session.damaged) {
        // half floats in a layout not read here are refused as that layout,
        // also where libtiff opens no such file (contiguous YCbCr with other
        // than three samples, whose strips it cannot size)
        STiffDecodeFields fields;
        STiffDecodeLayout layout;
        if (TiffDecodeFieldsOfFile(file, &fields) && fields.Half() && !TiffDecodeLayoutOf(fields, &layout))
            return damaged(TiffDecodeHalfRefused(fields));
        return damaged(QCoreApplication::translate("ImageFileCheck", "ungültige Kopfdaten"));
    }

    // an intact layout not decoded here goes to FreeImage, save half floats
    const STiffDecodeFields fields = TiffDecodeFieldsOf(tif.get());
    auto unsupported = [&]() { return fields.Half() ? damaged(TiffDecodeHalfRefused(fields)) : EOutcome::Unsupported; };
    STiffDecodeLayout layout;
    if (!TiffDecodeLayoutOf(fields, &layout))
        return unsupported();
    uint32_t width = 0, height = 0;
    uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE, fillOrder = FILLORDER_MSB2LSB;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_FILLORDER, &fillOrder);
    QString why;
    // weighed as the file codes it (a half float widens to a float after)
    if (!AllowedDecodedSize(width, height, qint64(layout.fileSampleBytes) * 8 * layout.samples, file.size, &why))
        return damaged(why);
    if (layout.viaRgba && !TIFFSetField(tif.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
        return unsupported();

    // The strips or tiles: their geometry bounded by the image's, each
    // within the file, an uncompressed one holding all of its rows.
    STiffDecodePlan plan;
    plan.width = int(width);
    plan.height = int(height);
    plan.separate = planar == PLANARCONFIG_SEPARATE && layout.samples > 1;
    const int planes = plan.separate ? layout.samples : 1;
    plan.tiled = TIFFIsTiled(tif.get()) != 0;
    uint32_t unitWidth = width, unitHeight = height;
    if (plan.tiled) {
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
        plan.declaredRows = rows;
    }
    plan.unitWidth = int(unitWidth);
    plan.unitHeight = int(unitHeight);
    plan.across = plan.tiled ? (qint64(width) + unitWidth - 1) / unitWidth : 1;
    plan.down = (qint64(height) + unitHeight - 1) / unitHeight;
    plan.units = plan.across * plan.down * planes;
    if (qint64(plan.tiled ? TIFFNumberOfTiles(tif.get()) : TIFFNumberOfStrips(tif.get())) != plan.units)
        return damaged(ImageDecode::ReasonShortFile());
    const qint64 pixelBytes = qint64(layout.samples) * layout.sampleBytes;
    const qint64 unitPixelBytes = qint64(plan.separate ? 1 : layout.samples) * layout.fileSampleBytes;
    plan.unitRowBytes = qint64(unitWidth) * unitPixelBytes;
    plan.unitBytes = plan.unitRowBytes * unitHeight;
    if ((plan.tiled ? qint64(TIFFTileRowSize(tif.get())) : qint64(TIFFScanlineSize(tif.get()))) != plan.unitRowBytes ||
        qint64(plan.tiled ? TIFFTileSize(tif.get()) : TIFFStripSize(tif.get())) != plan.unitBytes)
        return unsupported();
    plan.direct = compression == COMPRESSION_NONE && fillOrder == FILLORDER_MSB2LSB;
    plan.deflate = compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE;
    plan.swap = TIFFIsByteSwapped(tif.get()) != 0;
    plan.offsets.resize(size_t(plan.units));
    for (qint64 u = 0; u < plan.units; ++u) {
        int error = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif.get(), uint32_t(u), &error);
        const uint64_t count = error ? 0 : TIFFGetStrileByteCountWithErr(tif.get(), uint32_t(u), &error);
        if (error || count == 0 || count > uint64_t(file.size) || offset > uint64_t(file.size) - count)
            return damaged(ImageDecode::ReasonShortFile());
        if (compression == COMPRESSION_NONE) {
            const qint64 row = (u % (plan.across * plan.down)) / plan.across * unitHeight;
            const qint64 rows = plan.tiled ? unitHeight : std::min<qint64>(unitHeight, height - row);
            if (count < uint64_t(rows * plan.unitRowBytes))
                return damaged(ImageDecode::ReasonShortFile());
        }
        plan.offsets[size_t(u)] = offset;
    }

    const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) == FIF_LOAD_NOPIXELS;
    const unsigned red = layout.type == FIT_BITMAP ? FI_RGBA_RED_MASK : 0;
    const unsigned green = layout.type == FIT_BITMAP ? FI_RGBA_GREEN_MASK : 0;
    const unsigned blue = layout.type == FIT_BITMAP ? FI_RGBA_BLUE_MASK : 0;
    // every pixel is written below: no need to clear them first
    FIBITMAP* dib = headerOnly ? FreeImage_AllocateHeaderT(TRUE, layout.type, int(width), int(height), layout.bpp, red,
                                                           green, blue)
                               : AllocateBitmapUncleared(layout.type, int(width), int(height), layout.bpp, red, green,
                                                         blue);
    if (!dib)
        return damaged(ImageDecode::ReasonNoMemory());
    std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)> result(dib, [](FIBITMAP* b) { FreeImage_Unload(b); });
    TiffDecodeResolution(tif.get(), dib);
    if (layout.bpp == 8)
        TiffDecodePalette(tif.get(), dib);
    if (layout.viaRgba)
        FreeImage_SetTransparent(dib, FALSE);

    if (!headerOnly) {
        STiffDecodeJob job;
        job.file = &file;
        job.layout = &layout;
        job.plan = &plan;
        job.dib = dib;
        // bands of strips or tiles on the engine's threads, when the image is
        // large enough to share
        const qint64 decodedBytes = qint64(width) * height * pixelBytes;
        const int bands = plan.units > INT_MAX
                              ? 1
                              : int(std::min<qint64>({ qint64(MP_GetThreadCount()), plan.units,
                                                       std::max<qint64>(1, decodedBytes / c_TiffDecodeBandBytes) }));
        bool whole = true;
        if (bands <= 1) {
            whole = TiffDecodeUnits(job, 0, plan.units, tif.get(), &session);
        } else {
            job.ran.assign(size_t(bands), 0);
            job.failed.assign(size_t(bands), 0);
            TaskFuncParams tmpl{};
            tmpl.job = &job;
            MP_MT_RunBands(TiffDecodeBand, &tmpl, int(plan.units), bands);
            // a band the pool did not run (an engine abort) is decoded here
            for (int b = 0; b < bands && whole; ++b) {
                if (!job.ran[size_t(b)])
                    job.failed[size_t(b)] = !TiffDecodeUnits(job, MP_BandEnd(b, int(plan.units), bands),
                                                             MP_BandEnd(b + 1, int(plan.units), bands), nullptr,
                                                             nullptr);
                whole = !job.failed[size_t(b)];
            }
        }
        if (!whole)
            return damaged(TiffDecodeBadData());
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
