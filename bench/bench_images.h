#pragma once
// 16-bit RGB TIFF reading and writing shared by the benches.

#include "engine/imaging/mp_freeimage.h"

#include <FreeImage.h>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <QString>

#include <cstdio>
#include <cstring>
#include <vector>

namespace benchimages {

using Image = std::vector<unsigned short>;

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

// The 24-megapixel benchmark photograph (TARVO_BENCH_DATA or
// /tmp/bench-data/tm24, source/reference.tif); prints how to make it when it
// is missing. The path goes to *path when given.
inline bool LoadBenchPhoto(Image& out, int& w, int& h, QString* path = nullptr)
{
    const QString root = qEnvironmentVariable("TARVO_BENCH_DATA", "/tmp/bench-data/tm24");
    const QString input = root + "/source/reference.tif";
    if (path)
        *path = input;
    if (QFileInfo::exists(input) && LoadRGB48(input, out, w, h))
        return true;
    std::printf("No benchmark image %s. Create it with\n"
                "  /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000 "
                "--only bracket --out /tmp/bench-data/tm24\n(or set TARVO_BENCH_DATA).\n",
                qPrintable(input));
    return false;
}

}  // namespace benchimages
