#pragma once
// Banded row converters between FreeImage bitmaps (scanlines bottom-up) and
// the engine's top-down buffers. Buffer row r is scanline height - 1 - r.
// Every converter checks width and height against the bitmap, and a pitch it
// steps by against the pixel size and the bitmap's own pitch; what does not
// fit leaves buffer and bitmap untouched.

#include <FreeImage.h>

#include <string>
#include <utility>
#include <vector>

// 48-bit RGB bitmap (FIT_RGB16) to RGB48: a plain row copy. FIT_RGBA16 drops
// alpha and FIT_UINT16 grey is expanded to (v, v, v); other types: nothing.
void MP_MT_CopyFIBitmapRGB16(int width, int height, FIBITMAP* bitmap, int pitch,
                             unsigned short* dst);
// 24/32-bit BGR(A) bitmap to RGB48, each byte shifted left by 8 (255 -> 65280);
// alpha is ignored, an 8-bit grey bitmap gives (v << 8) in all channels, other
// pixel sizes leave the buffer untouched. pitch is not used.
void MP_MT_ConvertFIBitmap8ToRGB48(int width, int height, FIBITMAP* bitmap, int pitch,
                                   unsigned short* dst);
// Float RGB bitmap (FIT_RGBF; FIT_RGBAF without alpha, FIT_FLOAT as grey) to
// RGB48, stretched over the bitmap's own minimum..maximum and shaped by the
// display gamma plus a range-dependent addition. Negative and non-finite
// components are set to 0 in the bitmap itself.
void MP_MT_ConvertFIBitmapRGBFToRGB48(int width, int height, FIBITMAP* bitmap, int pitch,
                                      unsigned short* dst);
// RGB48 to a float RGB bitmap (FIT_RGBF or FIT_RGBAF): (v / 65535)^gamma.
void MP_MT_ConvertRGB48ToFIBitmapRGBF(int width, int height, FIBITMAP* bitmap,
                                      const unsigned short* src);
// Float RGB buffer to a float RGB bitmap (FIT_RGBF or FIT_RGBAF): x^gamma.
void MP_MT_ConvertFloatRGBToFIBitmapRGBF(int width, int height, FIBITMAP* bitmap,
                                         const float* src);
// Float RGB buffer to a float RGB bitmap (FIT_RGBF or FIT_RGBAF), values
// unchanged (linear data such as calibration masters).
void MP_MT_CopyFloatRGBToFIBitmapRGBF(int width, int height, FIBITMAP* bitmap, const float* src);

// ---- Messages ------------------------------------------------------------------

// FreeImage's message callback: writes "\n*** ", "<format name> Format\n"
// (unless the format is FIF_UNKNOWN), "<message>\n" and " ***\n" to the
// standard output. The reader's known noise ("TIFFFieldWithTag: Internal
// error, unknown tag", libtiff asking for tags it does not register while
// FreeImage reads a TIFF's metadata) is dropped.
void FreeImageOutputMessage(FREE_IMAGE_FORMAT format, const char* message);
// Installs FreeImageOutputMessage with FreeImage and routes libtiff's error
// and warning messages (which libtiff otherwise prints to the standard error
// on its own) through it as TIFF messages. Safe to call more than once.
void MP_InstallFreeImageMessageHandler();

// While alive, collects the messages that FreeImageOutputMessage receives on
// the thread that created it (FreeImage's callback is process-wide, the
// decoders report on the thread of the load): a decode can tell its own
// errors from those of loads on other threads. libtiff's warnings are not
// collected. Captures nest; the innermost one collects.
class MP_FreeImageMessageCapture
{
public:
    MP_FreeImageMessageCapture();
    ~MP_FreeImageMessageCapture();
    MP_FreeImageMessageCapture(const MP_FreeImageMessageCapture&) = delete;
    MP_FreeImageMessageCapture& operator=(const MP_FreeImageMessageCapture&) = delete;

    std::vector<std::pair<FREE_IMAGE_FORMAT, std::string>> m_Messages;

private:
    MP_FreeImageMessageCapture* m_pOuter;
};
