// Image input of the main window: the one reader of image files (also on the
// series loader threads and the worker pool), the turn by the EXIF
// orientation, and the metadata a bitmap receives before it is saved.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_settings.h"
#include "model/raw_development_settings.h"
#include "gui/shell/image_file_metadata.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/image_files.h"
#include "model/image_loader.h"

#include <FreeImage.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr WORD c_wOrientationTag = 0x0112;
constexpr int c_iDefaultDpi = 300;


// Average luminance of a RAW file's embedded camera preview; -1 when the file
// has none or it cannot be converted.
float MeasurePreviewLuminance(const QString& path, int format)
{
    FIBITMAP* preview = FreeImageLoad(format, path, RAW_PREVIEW);
    if (!preview)
        return -1.0f;
    // Widened by FreeImage, not by ConvertFIBitmapToRGB48, which would also set
    // the engine's luminance weights from a loader thread.
    FIBITMAP* rgb = FreeImage_ConvertToRGB16(preview);
    FreeImage_Unload(preview);
    if (!rgb)
        return -1.0f;
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb));
    float lum = -1.0f;
    if (w > 0 && h > 0) {
        std::vector<uint16_t> block(size_t(w) * size_t(h) * 3);
        for (int y = 0; y < h; ++y)
            std::memcpy(block.data() + size_t(y) * size_t(w) * 3, FreeImage_GetScanLine(rgb, y), size_t(w) * 6);
        lum = MP_UI_GetAverageLuminance(float(w), float(h), block.data());
    }
    FreeImage_Unload(rgb);
    return lum;
}

// The EXIF orientation 1..8 of the bitmap; 0 without a readable tag.
int ExifOrientation(FIBITMAP* bitmap)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag)
        return 0;
    if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) < 1 || !FreeImage_GetTagValue(tag))
        return 0;
    const int value = *static_cast<const WORD*>(FreeImage_GetTagValue(tag));
    return value >= 1 && value <= 8 ? value : 0;
}

// Records that the pixels are upright: an existing orientation tag becomes 1,
// so that a later turn by the tag does not turn them again.
void MarkUpright(FIBITMAP* bitmap)
{
    if (ExifOrientation(bitmap) <= 1)
        return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    const WORD upright = 1;
    FreeImage_SetTagKey(tag, "Orientation");
    FreeImage_SetTagID(tag, c_wOrientationTag);
    FreeImage_SetTagType(tag, FIDT_SHORT);
    FreeImage_SetTagCount(tag, 1);
    FreeImage_SetTagLength(tag, sizeof(WORD));
    FreeImage_SetTagValue(tag, &upright);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", tag);
    FreeImage_DeleteTag(tag);
}

} // namespace

// ---- The reader, on any thread ------------------------------------------------------

FIBITMAP* LoadImageToFiBitmap(const QString& path, float* previewLuminance)
{
    if (previewLuminance)
        *previewLuminance = -1.0f;
    QString error;
    FIBITMAP* bitmap = nullptr;
    const int format = ReadableImageFormat(path, &error);
    if (format == FIF_JPEG) {
        bitmap = LoadImageFileChecked(format, path, JPEG_ACCURATE | JPEG_EXIFROTATE, &error);
        // FreeImage turns the pixels but keeps the tag.
        if (bitmap)
            MarkUpright(bitmap);
    } else if (format == FIF_RAW) {
        float lum = -1.0f;
        if (previewLuminance && RawDevelopmentSettings::Current().isRAWjpgprvlum())
            lum = MeasurePreviewLuminance(path, format);
        bitmap = LoadImageFileChecked(format, path, RAW_DEFAULT, &error);
        if (previewLuminance)
            *previewLuminance = lum;
    } else if (format >= 0) {
        bitmap = LoadImageFileChecked(format, path, 0, &error);
    }
    SetLastImageLoadError(bitmap ? QString() : error);
    return bitmap;
}

FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap)
{
    if (!bitmap || !RawDevelopmentSettings::Current().isOrientation())
        return bitmap;
    // Per orientation: the counter-clockwise turn of FreeImage_Rotate, then a
    // horizontal mirror (2, 4, 5, 7) or none.
    struct STurn
    {
        double angle;
        bool mirror;
    };
    static const STurn c_Turns[9] = { { 0, false },  { 0, false },   { 0, true },   { 180, false }, { 180, true },
                                      { -90, true }, { -90, false }, { 90, true },  { 90, false } };
    const int orientation = ExifOrientation(bitmap);
    if (orientation <= 1)
        return bitmap;
    const STurn turn = c_Turns[orientation];
    FIBITMAP* result = bitmap;
    if (turn.angle != 0.0) {
        FIBITMAP* turned = FreeImage_Rotate(bitmap, turn.angle);
        if (!turned)
            return bitmap;
        FreeImage_CloneMetadata(turned, bitmap);
        FreeImage_Unload(bitmap);
        result = turned;
    }
    if (turn.mirror)
        FreeImage_FlipHorizontal(result);
    MarkUpright(result);
    return result;
}

// ---- Main window --------------------------------------------------------------------

FIBITMAP* HDRMainWindow::LoadImageToFiBitmap(QString FilePath, float* RAWPrvLum)
{
    return ::LoadImageToFiBitmap(FilePath, RAWPrvLum);
}

FIBITMAP* HDRMainWindow::rotateByExifOrientation(FIBITMAP* bitmap)
{
    return RotateByExifOrientation(bitmap);
}

void HDRMainWindow::setMetadataStringTag(int model, FIBITMAP* bitmap, const char* key, const char* value)
{
    if (!bitmap || !key || !value)
        return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    const DWORD length = DWORD(std::strlen(value) + 1);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagLength(tag, length);
    FreeImage_SetTagCount(tag, length);
    FreeImage_SetTagValue(tag, value);
    FreeImage_SetMetadata(FREE_IMAGE_MDMODEL(model), bitmap, key, tag);
    FreeImage_DeleteTag(tag);
}

SProgramTags HDRMainWindow::programTags()
{
    SProgramTags tags;
    tags.strProgram = QStringLiteral("%1").arg(QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO"));
    tags.strVersion = QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "TARVO VERSION_PRO"),
                                                  QCoreApplication::translate("Program", "V6.13.04017"));
    return tags;
}

void HDRMainWindow::setProgramMetadata(FIBITMAP* bitmap)
{
    const SProgramTags tags = programTags();
    setMetadataStringTag(FIMD_IPTC, bitmap, "OriginatingProgram", tags.strProgram.toLatin1().constData());
    setMetadataStringTag(FIMD_IPTC, bitmap, "ProgramVersion", tags.strVersion.toLatin1().constData());
}

void HDRMainWindow::cloneICCProfile(FIBITMAP* source, FIBITMAP* destination)
{
    if (!source || !destination)
        return;
    const FIICCPROFILE* from = FreeImage_GetICCProfile(source);
    if (!from || !FreeImage_GetICCProfile(destination))
        return;
    if (!from->data || from->size == 0)
        return;
    FIICCPROFILE* to = FreeImage_CreateICCProfile(destination, from->data, long(from->size));
    if (to)
        to->flags = from->flags;
    if (MP_GetDebugOutput())
        std::printf("ICC Profile cloned of size: %u\n", unsigned(from->size));
}

void HDRMainWindow::setBitmapResolution(FIBITMAP* bitmap, int dpi)
{
    if (!bitmap)
        return;
    const unsigned dotsPerMetre = unsigned(float(dpi) / 0.0254f);
    FreeImage_SetDotsPerMeterX(bitmap, dotsPerMetre);
    FreeImage_SetDotsPerMeterY(bitmap, dotsPerMetre);
}

int HDRMainWindow::outputResolutionDpi() const
{
    if (m_pExposureSeries && m_pExposureSeries->m_pMaster && m_pExposureSeries->m_pMaster->m_iDpiX > 0)
        return m_pExposureSeries->m_pMaster->m_iDpiX;
    return c_iDefaultDpi;
}

void HDRMainWindow::copyMetadataToOutput(FIBITMAP* source, FIBITMAP* destination)
{
    if (!source || !destination)
        return;
    FreeImage_CloneMetadata(destination, source);
    // FreeImage's writers lose or mangle EXIF (TIFF drops it and can crash
    // on its EXIF-section tags): the writer copies EXIF from the file itself.
    for (FREE_IMAGE_MDMODEL model : { FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_EXIF_GPS, FIMD_EXIF_MAKERNOTE,
                                      FIMD_EXIF_INTEROP, FIMD_EXIF_RAW })
        FreeImage_SetMetadata(model, destination, nullptr, nullptr);
    cloneICCProfile(source, destination);
    setBitmapResolution(destination, outputResolutionDpi());
    setProgramMetadata(destination);
}
