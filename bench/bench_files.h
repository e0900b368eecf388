#pragma once
// 16-bit RGB images to and from files for the bench programs (FreeImage).
#include "engine/imaging/mp_freeimage.h"

#include <FreeImage.h>
#include <QFile>
#include <QString>

#include <cstring>
#include <vector>

namespace benchfiles {

using Image = std::vector<unsigned short>;

// Any file FreeImage reads as RGB48, rows top to bottom.
inline bool LoadRGB48(const QString& path, Image& out, int& w, int& h)
{
    const QByteArray p = QFile::encodeName(path);
    FIBITMAP* bmp = FreeImage_Load(FreeImage_GetFileType(p.constData(), 0), p.constData(), 0);
    if (!bmp)
        return false;
    w = int(FreeImage_GetWidth(bmp));
    h = int(FreeImage_GetHeight(bmp));
    out.assign(size_t(w) * h * 3, 0);
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bmp);
    if (type == FIT_RGB16 || type == FIT_RGBA16)
        MP_MT_CopyFIBitmapRGB16(w, h, bmp, int(FreeImage_GetPitch(bmp)), out.data());
    else
        MP_MT_ConvertFIBitmap8ToRGB48(w, h, bmp, int(FreeImage_GetPitch(bmp)), out.data());
    FreeImage_Unload(bmp);
    return true;
}

// Uncompressed 16-bit RGB TIFF.
inline bool SaveRGB48(const QString& path, const Image& img, int w, int h)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(FreeImage_GetScanLine(bmp, h - 1 - y), img.data() + size_t(y) * w * 3, size_t(w) * 6);
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

}  // namespace benchfiles
