/*
 * Saves the finished picture to disk first, then reopens it by path to add the tags, so a false
 * return can leave an untagged picture behind.
 */
#include "exif_files.h"

#include <FreeImage.h>
#include <QFile>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace TestExif {

bool WritePicture(const QString& path, int w, int h, unsigned dotsPerMetre, const Tags& tags)
{
    FIBITMAP* bmp = FreeImage_Allocate(w, h, 24);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        // Equal channels make grey; the ramp wraps at 256, so x = 37, y = 0 gives 259 & 0xFF = 3.
        for (int x = 0; x < w; ++x)
            line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = BYTE((x * 7 + y * 3) & 0xFF);
    }
    FreeImage_SetDotsPerMeterX(bmp, dotsPerMetre);
    FreeImage_SetDotsPerMeterY(bmp, dotsPerMetre);
    // The match is case-sensitive: any other ending, .tiff and .TIF included, is written as JPEG.
    const bool tiff = path.endsWith(QLatin1String(".tif"));
    const bool ok = FreeImage_Save(tiff ? FIF_TIFF : FIF_JPEG, bmp, QFile::encodeName(path).constData(),
                                   tiff ? TIFF_NONE : JPEG_QUALITYGOOD);
    FreeImage_Unload(bmp);
    if (!ok)
        return false;
    if (tags.empty())
        return true;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        // A key listed twice keeps its last value, since the second assignment finds the first
        // one's entry.
        for (const auto& [key, value] : tags)
            exif[key] = value;
        image->writeMetadata();
    } catch (const Exiv2::AnyError&) {
        return false;
    }
    return true;
}

} // namespace TestExif

#pragma GCC diagnostic pop
