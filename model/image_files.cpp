#include "model/image_files.h"
#include "model/image_loader.h"

#include <FreeImage.h>
#include <QFile>
#include <QMutex>

#define TK_WEAK __attribute__((weak))

int FreeImageGetFileType(const QString& path, int size)
{
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(QFile::encodeName(path).constData(), size);
    return fif == FIF_UNKNOWN ? -1 : int(fif);
}

int FreeImageGetFIFFromFilename(const QString& path)
{
    // FreeImage walks its extension lists with strtok, which is not safe on
    // several loader threads at once.
    static QMutex s_Lock;
    const QByteArray name = QFile::encodeName(path);
    QMutexLocker lock(&s_Lock);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(name.constData());
    return fif == FIF_UNKNOWN ? -1 : int(fif);
}

FIBITMAP* FreeImageLoad(int format, const QString& path, int flags)
{
    if (format < 0)
        return nullptr;
    return FreeImage_Load(FREE_IMAGE_FORMAT(format), QFile::encodeName(path).constData(), flags);
}

int FreeImageSave(int format, FIBITMAP* bitmap, const QString& path, int flags)
{
    if (format < 0 || !bitmap)
        return 0;
    return FreeImage_Save(FREE_IMAGE_FORMAT(format), bitmap, QFile::encodeName(path).constData(), flags) ? 1 : 0;
}

TK_WEAK FIBITMAP* LoadImageToFiBitmap(const QString& path, float* previewLuminance)
{
    if (previewLuminance)
        *previewLuminance = -1.0f;
    const int fif = ReadableImageFormat(path);
    if (fif < 0)
        return nullptr;
    return FreeImageLoad(fif, path, fif == FIF_JPEG ? JPEG_ACCURATE | JPEG_EXIFROTATE : 0);
}

TK_WEAK FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap)
{
    return bitmap;
}
