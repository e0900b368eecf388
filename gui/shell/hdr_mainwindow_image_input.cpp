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

// Prepares the metadata of a FreeImage bitmap before it is saved; loading and turning are passed
// on to free functions. copyMetadataToOutput leads the work: it clones the source's tags, removes
// the EXIF groups, then adds the colour profile, the resolution and the program's own tags. The
// value below is the resolution used when the series has no master with a known one.
constexpr int c_iDefaultDpi = 300;

} // namespace

// ---- Main window --------------------------------------------------------------------

FIBITMAP* HDRMainWindow::LoadImageToFiBitmap(QString FilePath, float* RAWPrvLum)
{
    return ::LoadImageToFiBitmap(FilePath, RAWPrvLum);
}

FIBITMAP* HDRMainWindow::rotateByExifOrientation(FIBITMAP* bitmap)
{
    return RotateByExifOrientation(bitmap);
}

// Does nothing when an argument is null. FreeImage stores its own copy of the tag, so the one made
// here must be deleted.
void HDRMainWindow::setMetadataStringTag(int model, FIBITMAP* bitmap, const char* key, const char* value)
{
    if (!bitmap || !key || !value)
        return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    // An ASCII tag counts its closing zero: "abc" has length 4. Type, length and count must be set
    // before the value, because FreeImage uses them to check and copy it.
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

// FreeImage copies the profile bytes, so the source may be unloaded afterwards. The flags are
// carried over separately, as creating a profile takes only data and size.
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
    // FreeImage stores dots per metre, and an inch is 0.0254 m: 300 dpi becomes 11811.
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
    // Cloning has to come first. The resolution and the program tags are set afterwards, so that
    // they replace what the clone brought along.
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
