// Conversion of FreeImage bitmaps into the exposures' RGB48 buffers.
//
// The RAW import corrections (dark and flat frames, camera-display
// adaptation, noise reduction, highlight details, white balance, colour
// space) are chosen in the RAW development window; without that window every
// correction is off and the conversion is the plain copy plus the preview.

#include "model/exposure.h"

#include "model/exposure_services.h"

#include "engine/imaging/mp_freeimage.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <FreeImage.h>

#include <cmath>
#include <cstdlib>

namespace {

bool IsSupportedType(FREE_IMAGE_TYPE type)
{
    switch (type) {
    case FIT_BITMAP:
    case FIT_UINT16:
    case FIT_FLOAT:
    case FIT_RGB16:
    case FIT_RGBA16:
    case FIT_RGBF:
    case FIT_RGBAF:
        return true;
    default:
        return false;
    }
}

// Float RGB without normalisation: c^(1 / gamma) * 65535 per channel.
void ConvertRGBFPlain(FIBITMAP* bitmap, int width, int height, uint16_t* out)
{
    const float exponent = 1.0f / MP_GetGamma();
    for (int y = 0; y < height; ++y) {
        const FIRGBF* src =
            reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(bitmap, height - 1 - y));
        uint16_t* dst = out + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            const float c[3] = {src[x].red, src[x].green, src[x].blue};
            for (int k = 0; k < 3; ++k) {
                float v = MP_Pow(c[k] > 0.0f ? c[k] : 0.0f, exponent) * 65535.0f;
                v = MP_ClampF(v, 0.0f, 65535.0f);
                dst[3 * x + k] = uint16_t(v);
            }
        }
    }
}

}  // namespace

void ConvertFIBitmapToRGB48(FIBITMAP* bitmap, uint16_t* out, bool parallel)
{
    if (!bitmap || !out || !FreeImage_HasPixels(bitmap))
        return;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    if (!IsSupportedType(type))
        return;

    FIBITMAP* copy = nullptr;
    FIBITMAP* src = bitmap;
    if (type == FIT_BITMAP) {
        const FREE_IMAGE_COLOR_TYPE colour = FreeImage_GetColorType(bitmap);
        if (colour != FIC_RGB && colour != FIC_RGBALPHA) {
            copy = FreeImage_ConvertTo24Bits(bitmap);
            if (!copy)
                return;
            src = copy;
        }
    }

    const int w = int(FreeImage_GetWidth(src));
    const int h = int(FreeImage_GetHeight(src));
    const int pitch = int(FreeImage_GetPitch(src));
    switch (type) {
    case FIT_BITMAP:
        MP_MT_ConvertFIBitmap8ToRGB48(w, h, src, pitch, out);
        break;
    case FIT_UINT16:
    case FIT_RGB16:
    case FIT_RGBA16:
        MP_MT_CopyFIBitmapRGB16(w, h, src, pitch, out);
        break;
    case FIT_RGBF:
        if (parallel)
            MP_MT_ConvertFIBitmapRGBFToRGB48(w, h, src, pitch, out);
        else
            ConvertRGBFPlain(src, w, h, out);
        break;
    case FIT_FLOAT:
    case FIT_RGBAF:
        MP_MT_ConvertFIBitmapRGBFToRGB48(w, h, src, pitch, out);
        break;
    default:
        break;
    }
    if (copy)
        FreeImage_Unload(copy);
}

bool CExposure::Convert(FIBITMAP* bitmap, float)
{
    if (!bitmap)
        return false;
    if (int(FreeImage_GetWidth(bitmap)) != m_iWidth ||
        int(FreeImage_GetHeight(bitmap)) != m_iHeight) {
        FreeImage_Unload(bitmap);
        return false;
    }
    FreeImageBuffers();
    if (!Allocate()) {
        FreeImage_Unload(bitmap);
        return false;
    }
    ConvertFIBitmapToRGB48(bitmap, m_pImage, true);
    FreeImage_Unload(bitmap);

    const float w = float(m_iWidth), h = float(m_iHeight);
    const float pw = float(m_iPreviewWidth), ph = float(m_iPreviewHeight);
    MP_MT_ResampleRegion(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, m_pImage, m_pPreview);
    return true;
}

bool CExposureBatch::Convert(FIBITMAP* bitmap, float)
{
    FreeImageBuffers();
    if (!bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetWidth(bitmap) < 500 ||
        FreeImage_GetHeight(bitmap) < 500 || int(FreeImage_GetWidth(bitmap)) != m_iWidth ||
        int(FreeImage_GetHeight(bitmap)) != m_iHeight || !Allocate())
        return false;
    ConvertFIBitmapToRGB48(bitmap, m_pImage, true);
    if (ExposureServices::PreviewMode()) {
        const float w = float(m_iWidth), h = float(m_iHeight);
        const float pw = float(m_iPreviewWidth), ph = float(m_iPreviewHeight);
        MP_ResampleRegion(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, m_pImage, m_pPreview);
        std::free(m_pImage);
        m_pImage = nullptr;
    }
    return true;
}
