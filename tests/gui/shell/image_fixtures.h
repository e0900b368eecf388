#pragma once
// Image files the image-file tests make: a master JPEG with a real ICC
// profile, EXIF camera fields, XMP and a non-default resolution; pictures of
// four coloured quadrants stored under each EXIF orientation; and readers of
// what a written file holds (FreeImage for pixels, ICC and resolution, exiv2
// for EXIF, IPTC and XMP).

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QString>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <array>
#include <functional>
#include <map>
#include <string>

namespace ImageFixtures {

inline std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The free ICC profile the master carries (Debian's icc-profiles-free).
inline QByteArray MasterIccProfile()
{
    for (const char* path : { "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc", "/usr/share/color/icc/sRGB.icc" }) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

constexpr int c_iMasterDpi = 240;
constexpr const char* c_szMake = "TarvoTestCam";
constexpr const char* c_szModel = "Model 36";
constexpr const char* c_szXmpTitle = "Fixture master";

// Pixel (x, y) of a top-down RGB picture through a callback; 8 bits.
using FPixel = std::function<std::array<int, 3>(int x, int y)>;

inline FIBITMAP* MakeBitmap(int w, int h, const FPixel& pixel)
{
    FIBITMAP* bmp = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const auto rgb = pixel(x, y);
            line[3 * x + FI_RGBA_RED] = BYTE(rgb[0]);
            line[3 * x + FI_RGBA_GREEN] = BYTE(rgb[1]);
            line[3 * x + FI_RGBA_BLUE] = BYTE(rgb[2]);
        }
    }
    return bmp;
}

// Writes the EXIF, IPTC and XMP entries (exiv2 keys) into an existing file.
inline bool AddMetadata(const QString& path, const std::map<std::string, std::string>& exif,
                        const std::map<std::string, std::string>& xmp = {})
{
    try {
        auto image = Exiv2::ImageFactory::open(Local(path));
        image->readMetadata();
        for (const auto& [key, value] : exif)
            image->exifData()[key] = value;
        for (const auto& [key, value] : xmp)
            image->xmpData()[key] = value;
        image->writeMetadata();
    } catch (const Exiv2::AnyError&) {
        return false;
    }
    return true;
}

// The master: a smooth w x h gradient JPEG at c_iMasterDpi with the ICC
// profile, camera make and model, capture time, orientation 1 and an XMP title.
inline bool WriteMasterJpeg(const QString& path, int w, int h, const FPixel& pixel)
{
    FIBITMAP* bmp = MakeBitmap(w, h, pixel);
    const QByteArray icc = MasterIccProfile();
    if (!icc.isEmpty())
        FreeImage_CreateICCProfile(bmp, const_cast<char*>(icc.constData()), long(icc.size()));
    const unsigned dpm = unsigned(float(c_iMasterDpi) / 0.0254f);
    FreeImage_SetDotsPerMeterX(bmp, dpm);
    FreeImage_SetDotsPerMeterY(bmp, dpm);
    const bool ok = FreeImage_Save(FIF_JPEG, bmp, Local(path).c_str(), 95);
    FreeImage_Unload(bmp);
    return ok && !icc.isEmpty() &&
           AddMetadata(path,
                       { { "Exif.Image.Make", c_szMake },
                         { "Exif.Image.Model", c_szModel },
                         { "Exif.Image.Orientation", "1" },
                         { "Exif.Photo.DateTimeOriginal", "2026:12:14 08:00:00" },
                         { "Exif.Photo.ExposureTime", "1/125" } },
                       { { "Xmp.dc.title", c_szXmpTitle } });
}

// Four quadrants as seen upright: top left red, top right green, bottom left
// blue, bottom right white.
inline std::array<int, 3> QuadrantColour(int qx, int qy)
{
    static const std::array<int, 3> c[2][2] = { { { { 255, 0, 0 } }, { { 0, 255, 0 } } },
                                                { { { 0, 0, 255 } }, { { 255, 255, 255 } } } };
    return c[qy][qx];
}

// The stored pixel (sx, sy) of a picture W x H upright (stored size W x H, or
// H x W for orientations 5..8) that shows the quadrants once turned by the
// orientation: the upright position it lands on.
inline void UprightPosition(int orientation, int sx, int sy, int sw, int sh, int* ux, int* uy)
{
    switch (orientation) {
    case 2: *ux = sw - 1 - sx; *uy = sy; break;
    case 3: *ux = sw - 1 - sx; *uy = sh - 1 - sy; break;
    case 4: *ux = sx; *uy = sh - 1 - sy; break;
    case 5: *ux = sy; *uy = sx; break;
    case 6: *ux = sh - 1 - sy; *uy = sx; break;
    case 7: *ux = sh - 1 - sy; *uy = sw - 1 - sx; break;
    case 8: *ux = sy; *uy = sw - 1 - sx; break;
    default: *ux = sx; *uy = sy; break;
    }
}

// A quadrant picture whose upright size is uw x uh, stored under the
// orientation (JPEG or TIFF by the suffix).
inline bool WriteOrientedPicture(const QString& path, int orientation, int uw, int uh)
{
    const bool swap = orientation >= 5;
    const int sw = swap ? uh : uw, sh = swap ? uw : uh;
    FIBITMAP* bmp = MakeBitmap(sw, sh, [&](int x, int y) {
        int ux = 0, uy = 0;
        UprightPosition(orientation, x, y, sw, sh, &ux, &uy);
        return QuadrantColour(ux * 2 / uw, uy * 2 / uh);
    });
    const bool tiff = path.endsWith(QLatin1String(".tif"));
    const bool ok = FreeImage_Save(tiff ? FIF_TIFF : FIF_JPEG, bmp, Local(path).c_str(), tiff ? TIFF_NONE : 100);
    FreeImage_Unload(bmp);
    return ok && AddMetadata(path, { { "Exif.Image.Orientation", std::to_string(orientation) } });
}

// The 8-bit colour of the pixel (x, y), top-down, of a 24-bit bitmap.
inline std::array<int, 3> PixelOf(FIBITMAP* bmp, int x, int y)
{
    const int h = int(FreeImage_GetHeight(bmp));
    const BYTE* line = FreeImage_GetScanLine(bmp, h - 1 - y);
    const unsigned bpp = FreeImage_GetBPP(bmp) / 8;
    return { line[bpp * x + FI_RGBA_RED], line[bpp * x + FI_RGBA_GREEN], line[bpp * x + FI_RGBA_BLUE] };
}

// What exiv2 reads of a file: an EXIF, IPTC or XMP value as text, empty when missing.
struct SFileMetadata
{
    bool bOpened = false;
    std::map<std::string, std::string> values;
    QByteArray icc;
    std::string get(const std::string& key) const
    {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

inline SFileMetadata ReadFileMetadata(const QString& path)
{
    SFileMetadata out;
    try {
        auto image = Exiv2::ImageFactory::open(Local(path));
        image->readMetadata();
        out.bOpened = true;
        for (const auto& d : image->exifData())
            out.values[d.key()] = d.toString();
        for (const auto& d : image->iptcData())
            out.values[d.key()] = d.toString();
        for (const auto& d : image->xmpData())
            out.values[d.key()] = d.toString();
        if (image->iccProfileDefined())
            out.icc = QByteArray(reinterpret_cast<const char*>(image->iccProfile()->pData_),
                                 int(image->iccProfile()->size_));
    } catch (const Exiv2::AnyError&) {
    }
    return out;
}

} // namespace ImageFixtures
