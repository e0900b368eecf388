/*
 * Moves pixels between FreeImage bitmaps and tightly packed three-channel buffers, and carries
 * FreeImage and libtiff messages to stdout and to a per-thread capture. A conversion entry point
 * checks the bitmap's type and size, fills a BitmapJob on its own stack and passes it to RunJob,
 * which splits the rows into bands for one of the row tasks. FreeImage stores scanlines bottom-up
 * while the packed buffers run top-down, so the tasks mirror the row index. Arguments that do not
 * fit make a conversion return silently with nothing written. The message half works once
 * MP_InstallFreeImageMessageHandler has run; captures then nest as a stack on each thread.
 */
#include "engine/imaging/mp_freeimage.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>

namespace {

typedef unsigned short u16;

// One block shared by all bands of a run. The tasks read it through a const pointer, and each band
// writes its own rows, so no locking is needed. Fields that a task does not use stay zero from the
// value initialisation.
struct BitmapJob
{
    FIBITMAP* bitmap;
    int width;
    int height;
    // Bytes from one scanline to the next, for the tasks that step from FreeImage_GetBits
    // themselves.
    int pitch;
    u16* dst;
    // A writing job sets one of the two sources and leaves the other null; the task chosen has to
    // match it.
    const u16* src16;
    const float* srcF;
    int components;  // values per pixel in the bitmap
    float minimum;
    float maximum;
    // Power applied to each value: 1 / (gamma + add) when reading float bitmaps, the gamma itself
    // or 1 when writing them.
    float exponent;
};

// The caller's width and height lie within the bitmap, and a pitch, when the
// reader steps by one, covers width pixels of `bytes` bytes and stays within
// the bitmap's own scanline length.
bool FitsBitmap(FIBITMAP* bmp, int width, int height)
{
    return width > 0 && height > 0 && unsigned(width) <= FreeImage_GetWidth(bmp) &&
           unsigned(height) <= FreeImage_GetHeight(bmp);
}

// The product is taken in 64 bits because width * bytes could overflow an int. For 100 RGBAF
// pixels of 16 bytes, a pitch below 1600 is refused. The sign test has to come before the cast to
// unsigned.
bool FitsBitmap(FIBITMAP* bmp, int width, int height, int pitch, int bytes)
{
    return FitsBitmap(bmp, width, height) && pitch >= 0 &&
           int64_t(width) * bytes <= int64_t(pitch) && unsigned(pitch) <= FreeImage_GetPitch(bmp);
}

inline int ThreadCount()
{
    return std::max(1, MP_GetThreadCount());
}

// The job is passed by pointer and lives on the caller's stack, so it must outlast every band.
void RunJob(TaskFunc task, BitmapJob* job, int bands)
{
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunBands(task, &tmpl, job->height, bands);
}

// ---------------------------------------------------------------- 16-bit

void CopyRGB16Task(TaskFuncParams t)
{
    const BitmapJob* job = static_cast<const BitmapJob*>(t.job);
    const BYTE* bits = FreeImage_GetBits(job->bitmap);
    const size_t w = size_t(job->width);
    for (int r = t.y0; r < t.y1; ++r) {
        const u16* line = reinterpret_cast<const u16*>(bits + size_t(r) * size_t(job->pitch));
        // Mirrors the row: with a height of 4, stored row 0 goes to output row 3. Distinct r give
        // distinct output rows, so bands never write the same memory.
        u16* out = job->dst + w * 3 * size_t(job->height - 1 - r);
        if (job->components == 3) {
            // Three 16-bit channels make 6 bytes per pixel, the same layout on both sides, so the
            // row is copied whole. The other branches drop alpha or repeat a single grey value in
            // all three channels.
            std::memcpy(out, line, w * 6);
        } else if (job->components == 4) {
            for (size_t x = 0; x < w; ++x) {
                out[3 * x] = line[4 * x];
                out[3 * x + 1] = line[4 * x + 1];
                out[3 * x + 2] = line[4 * x + 2];
            }
        } else {
            for (size_t x = 0; x < w; ++x)
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = line[x];
        }
    }
}

// ---------------------------------------------------------------- 8-bit

void Convert8Task(TaskFuncParams t)
{
    const BitmapJob* job = static_cast<const BitmapJob*>(t.job);
    FIBITMAP* bmp = job->bitmap;
    // FreeImage_GetLine leaves out the row padding, so the division is exact: 1, 3 or 4 bytes per
    // pixel for the depths the caller lets in.
    const unsigned bytes = FreeImage_GetLine(bmp) / FreeImage_GetWidth(bmp);
    const RGBQUAD* palette = FreeImage_GetPalette(bmp);
    const size_t w = size_t(job->width);
    for (int r = t.y0; r < t.y1; ++r) {
        const BYTE* line = FreeImage_GetScanLine(bmp, job->height - 1 - r);
        u16* out = job->dst + w * 3 * size_t(r);
        if (bytes >= 3) {
            for (size_t x = 0; x < w; ++x, line += bytes, out += 3) {
                // The FI_RGBA_ indices follow FreeImage's byte order for the platform, so fixed
                // offsets must not replace them. The shift puts the byte in the high half: 255
                // becomes 65280, not 65535.
                out[0] = u16(line[FI_RGBA_RED] << 8);
                out[1] = u16(line[FI_RGBA_GREEN] << 8);
                out[2] = u16(line[FI_RGBA_BLUE] << 8);
            }
        } else {
            // one byte per pixel: a palette index (grey ramp for grey bitmaps)
            for (size_t x = 0; x < w; ++x, out += 3) {
                const BYTE v = line[x];
                // Going through the palette also gets grey bitmaps right whose ramp runs from
                // white to black.
                if (palette) {
                    out[0] = u16(palette[v].rgbRed << 8);
                    out[1] = u16(palette[v].rgbGreen << 8);
                    out[2] = u16(palette[v].rgbBlue << 8);
                } else {
                    out[0] = out[1] = out[2] = u16(v << 8);
                }
            }
        }
    }
}

// ---------------------------------------------------------------- float

int FloatComponents(FIBITMAP* bmp)
{
    switch (FreeImage_GetImageType(bmp)) {
    case FIT_RGBF: return 3;
    case FIT_RGBAF: return 4;
    case FIT_FLOAT: return 1;
    default: return 0;
    }
}

// Stretches minimum..maximum to 0..65535 along a power curve. With minimum 0, maximum 1 and
// exponent 0.5, a value of 0.25 gives 0.5 * 65535 = 32767.5, stored as 32767.
void ConvertFloatTask(TaskFuncParams t)
{
    const BitmapJob* job = static_cast<const BitmapJob*>(t.job);
    const BYTE* bits = FreeImage_GetBits(job->bitmap);
    const size_t w = size_t(job->width);
    const int cpp = job->components;
    const float mn = job->minimum;
    const float range = job->maximum - job->minimum;
    const float e = job->exponent;
    for (int r = t.y0; r < t.y1; ++r) {
        const float* line = reinterpret_cast<const float*>(bits + size_t(r) * size_t(job->pitch));
        u16* out = job->dst + w * 3 * size_t(job->height - 1 - r);
        for (size_t x = 0; x < w; ++x, line += cpp, out += 3) {
            for (int c = 0; c < 3; ++c) {
                // A single-channel bitmap feeds its one value to all three outputs; reading
                // line[1] there would take the next pixel.
                const float v = line[cpp == 1 ? 0 : c];
                float m = powf((v - mn) / range, e) * 65535.0f;
                m = std::min(std::max(m, 0.0f), 65535.0f);
                out[c] = u16(int(m));
            }
        }
    }
}

void WriteRGB48Task(TaskFuncParams t)
{
    const BitmapJob* job = static_cast<const BitmapJob*>(t.job);
    const size_t w = size_t(job->width);
    const int cpp = job->components;
    const float gamma = job->exponent;
    for (int r = t.y0; r < t.y1; ++r) {
        float* line = reinterpret_cast<float*>(FreeImage_GetScanLine(job->bitmap, r));
        const u16* in = job->src16 + w * 3 * size_t(job->height - 1 - r);
        for (size_t x = 0; x < w; ++x, line += cpp, in += 3) {
            line[0] = powf(float(in[0]) * MP_INV65535, gamma);
            line[1] = powf(float(in[1]) * MP_INV65535, gamma);
            line[2] = powf(float(in[2]) * MP_INV65535, gamma);
            if (cpp == 4)
                line[3] = 1.0f;
        }
    }
}

// Values are not clamped, so input above 1 stays above 1 in the bitmap. An RGBAF target gets alpha
// 1, fully opaque.
void WriteFloatTask(TaskFuncParams t)
{
    const BitmapJob* job = static_cast<const BitmapJob*>(t.job);
    const size_t w = size_t(job->width);
    const int cpp = job->components;
    const float gamma = job->exponent;
    for (int r = t.y0; r < t.y1; ++r) {
        float* line = reinterpret_cast<float*>(FreeImage_GetScanLine(job->bitmap, r));
        const float* in = job->srcF + w * 3 * size_t(job->height - 1 - r);
        for (size_t x = 0; x < w; ++x, line += cpp, in += 3) {
            line[0] = powf(in[0], gamma);
            line[1] = powf(in[1], gamma);
            line[2] = powf(in[2], gamma);
            if (cpp == 4)
                line[3] = 1.0f;
        }
    }
}

// Single-channel FIT_FLOAT gives 0 and is refused here, though FloatComponents accepts it for
// reading: the write tasks store at least three floats per pixel and would run past such a row.
int WritableFloatComponents(FIBITMAP* bmp)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bmp);
    return type == FIT_RGBF ? 3 : (type == FIT_RGBAF ? 4 : 0);
}

} // namespace

void MP_MT_CopyFIBitmapRGB16(int width, int height, FIBITMAP* bitmap, int pitch,
                             unsigned short* dst)
{
    if (!bitmap || !dst || width <= 0 || height <= 0)
        return;
    int components = 0;
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_RGB16: components = 3; break;
    case FIT_RGBA16: components = 4; break;
    case FIT_UINT16: components = 1; break;
    default: return;
    }
    // Each component is 2 bytes, so the smallest pitch is 6, 8 or 2 bytes per pixel.
    if (!FitsBitmap(bitmap, width, height, pitch, components * 2))
        return;
    BitmapJob job{};
    job.bitmap = bitmap;
    job.width = width;
    job.height = height;
    job.pitch = pitch;
    job.dst = dst;
    job.components = components;
    RunJob(CopyRGB16Task, &job, ThreadCount());
}

void MP_MT_ConvertFIBitmap8ToRGB48(int width, int height, FIBITMAP* bitmap, int pitch,
                                   unsigned short* dst)
{
    if (!bitmap || !dst || width <= 0 || height <= 0)
        return;
    // Convert8Task divides by the bitmap width, so zero must not get through.
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetWidth(bitmap) == 0)
        return;
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    if ((bpp != 8 && bpp != 24 && bpp != 32) || !FitsBitmap(bitmap, width, height))
        return;
    BitmapJob job{};
    job.bitmap = bitmap;
    job.width = width;
    job.height = height;
    job.pitch = pitch;
    job.dst = dst;
    RunJob(Convert8Task, &job, MP_MT_GetBandCount());
}

// Runs in two steps: a scan on the calling thread finds the range and cleans the pixels, then the
// bands convert. The scan has to finish first, since every band needs the final minimum and
// maximum. It writes to the bitmap itself, so the caller's bitmap is changed.
void MP_MT_ConvertFIBitmapRGBFToRGB48(int width, int height, FIBITMAP* bitmap, int pitch,
                                      unsigned short* dst)
{
    if (!bitmap || !dst)
        return;
    const int cpp = FloatComponents(bitmap);
    if (cpp == 0 || !FitsBitmap(bitmap, width, height, pitch, cpp * 4))
        return;
    const int used = cpp == 4 ? 3 : cpp;  // alpha takes no part
    BYTE* bits = FreeImage_GetBits(bitmap);
    // the stretch runs from the bitmap's own darkest to its brightest value
    float mn = HUGE_VALF, mx = 0.0f;
    for (int r = 0; r < height; ++r) {
        float* line = reinterpret_cast<float*>(bits + size_t(r) * size_t(pitch));
        for (int x = 0; x < width; ++x, line += cpp) {
            for (int c = 0; c < used; ++c) {
                // negative, NaN and infinite values carry no usable light
                if (!(line[c] >= 0.0f) || !std::isfinite(line[c]))
                    line[c] = 0.0f;
                mn = std::min(mn, line[c]);
                mx = std::max(mx, line[c]);
            }
        }
    }
    if (mn >= mx)
        mx = mn + 0.001f;
    const float range = mx - mn;
    // Wide ranges get a flatter curve that lifts dark values. A range of 100 gives ln(ln 100 + 1)
    // = ln 5.605, about 1.72; with gamma 2.2 the exponent falls from 0.45 to about 0.26. The test
    // for a range above 1 keeps the inner logarithm positive, so add is never negative.
    const float add = range > 1.0f ? logf(logf(range) + 1.0f) : 0.0f;
    std::printf("Min: %f | Max: %f -> add: %f\r\n", double(mn), double(mx), double(add));

    BitmapJob job{};
    job.bitmap = bitmap;
    job.width = width;
    job.height = height;
    job.pitch = pitch;
    job.dst = dst;
    job.components = cpp;
    job.minimum = mn;
    job.maximum = mx;
    job.exponent = 1.0f / (MP_GetGamma() + add);
    RunJob(ConvertFloatTask, &job, MP_MT_GetBandCount());
}

namespace {

// Writes a 16-bit or float RGB source into an RGBF/RGBAF bitmap with the
// given exponent (the display gamma, or 1 for linear data); other bitmaps
// are left alone.
void WriteFloatBitmap(int width, int height, FIBITMAP* bitmap, const unsigned short* src16,
                      const float* srcF, TaskFunc task, float exponent)
{
    if (!bitmap || (!src16 && !srcF) || width <= 0 || height <= 0)
        return;
    const int cpp = WritableFloatComponents(bitmap);
    if (cpp == 0 || !FitsBitmap(bitmap, width, height))
        return;
    BitmapJob job{};
    job.bitmap = bitmap;
    job.width = width;
    job.height = height;
    job.src16 = src16;
    job.srcF = srcF;
    job.components = cpp;
    job.exponent = exponent;
    RunJob(task, &job, MP_MT_GetBandCount());
}

} // namespace

void MP_MT_ConvertRGB48ToFIBitmapRGBF(int width, int height, FIBITMAP* bitmap,
                                      const unsigned short* src)
{
    if (src)
        WriteFloatBitmap(width, height, bitmap, src, nullptr, WriteRGB48Task, MP_GetGamma());
}

void MP_MT_ConvertFloatRGBToFIBitmapRGBF(int width, int height, FIBITMAP* bitmap,
                                         const float* src)
{
    if (src)
        WriteFloatBitmap(width, height, bitmap, nullptr, src, WriteFloatTask, MP_GetGamma());
}

void MP_MT_CopyFloatRGBToFIBitmapRGBF(int width, int height, FIBITMAP* bitmap, const float* src)
{
    // powf(x, 1) is x exactly: the values go in unchanged
    if (src)
        WriteFloatBitmap(width, height, bitmap, nullptr, src, WriteFloatTask, 1.0f);
}

// ---- Messages ------------------------------------------------------------------

namespace {

const char kUnknownTagNoise[] = "TIFFFieldWithTag: Internal error, unknown tag";

// libtiff's handler type and setters, found at run time in the libtiff that
// FreeImage loaded (no libtiff headers are needed).
typedef void (*TiffHandler)(const char* module, const char* fmt, va_list ap);
typedef TiffHandler (*TiffSetHandler)(TiffHandler);

// The capture of the calling thread's decode, if one is running.
thread_local MP_FreeImageMessageCapture* t_pCapture = nullptr;

// Builds "module: message" in a fixed buffer, cutting off what does not fit.
void FormatTiffMessage(char* text, size_t size, const char* module, const char* fmt, va_list ap)
{
    int n = 0;
    if (module && *module)
        n = std::snprintf(text, size, "%s: ", module);
    // snprintf returns the length it wanted, not the length it wrote. A 2000-character module name
    // would make size - n wrap around, so n goes back to 0 and the message overwrites the prefix.
    if (n < 0 || n >= int(size))
        n = 0;
    std::vsnprintf(text + n, size - size_t(n), fmt ? fmt : "", ap);
}

void RouteTiffError(const char* module, const char* fmt, va_list ap)
{
    char text[1024];
    FormatTiffMessage(text, sizeof(text), module, fmt, ap);
    FreeImageOutputMessage(FIF_TIFF, text);
}

// libtiff's warnings (unknown or odd tags of intact files) are printed only.
void RouteTiffWarning(const char* module, const char* fmt, va_list ap)
{
    char text[1024];
    FormatTiffMessage(text, sizeof(text), module, fmt, ap);
    // Printing goes through the function that also records, so the capture is detached for the
    // call and put back afterwards. The pointer is thread-local, so captures on other threads go
    // on recording.
    MP_FreeImageMessageCapture* capture = t_pCapture;
    t_pCapture = nullptr;
    FreeImageOutputMessage(FIF_TIFF, text);
    t_pCapture = capture;
}

// When the symbol is not found in the running process, nothing is changed and libtiff messages are
// not routed here.
void SetTiffHandler(const char* setter, TiffHandler handler)
{
    if (void* sym = dlsym(RTLD_DEFAULT, setter))
        reinterpret_cast<TiffSetHandler>(sym)(handler);
}

} // namespace

// Common end point for FreeImage messages and both libtiff routes. Null messages and the
// unknown-tag noise are neither printed nor recorded.
void FreeImageOutputMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    if (!message || std::strstr(message, kUnknownTagNoise))
        return;
    // One write per message, so messages of parallel loads do not interleave.
    char text[1400];
    const char* name = format != FIF_UNKNOWN ? FreeImage_GetFormatFromFIF(format) : nullptr;
    if (name)
        std::snprintf(text, sizeof(text), "\n*** %s Format\n%s\n ***\n", name, message);
    else
        std::snprintf(text, sizeof(text), "\n*** %s\n ***\n", message);
    std::fputs(text, stdout);
    std::fflush(stdout);
    if (MP_FreeImageMessageCapture* capture = t_pCapture) {
        // Records the full message, even where the printed text was cut to the buffer size.
        capture->m_Messages.emplace_back(format, message);
    }
}

// Remembers the capture it replaces, so only the innermost one records. Captures must end in
// reverse order of creation, on the thread that created them, or the restored pointer would be the
// wrong one.
MP_FreeImageMessageCapture::MP_FreeImageMessageCapture() : m_pOuter(t_pCapture)
{
    t_pCapture = this;
}

MP_FreeImageMessageCapture::~MP_FreeImageMessageCapture()
{
    t_pCapture = m_pOuter;
}

// The libtiff setters are looked up at this moment, so libtiff must already be loaded. The
// handlers apply to the whole process, while the capture they feed belongs to the thread that
// raises the message.
void MP_InstallFreeImageMessageHandler()
{
    FreeImage_SetOutputMessage(FreeImageOutputMessage);
    SetTiffHandler("TIFFSetErrorHandler", RouteTiffError);
    SetTiffHandler("TIFFSetWarningHandler", RouteTiffWarning);
}
