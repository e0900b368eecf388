#pragma once
// Image-file services: the FreeImage path wrappers (FreeImage's
// wide-character entry points are empty on Linux: the narrow ones get the
// path in the file system's encoding), the one reader of single images and
// the rotation by the EXIF orientation.

#include <QString>

struct FIBITMAP;

// FreeImage format of the file from its signature; -1 when not recognised.
int FreeImageGetFileType(const QString& path, int size = 0);
// FreeImage format from the file extension; -1 when not recognised.
int FreeImageGetFIFFromFilename(const QString& path);
// FreeImage_Load of the format with the given flags; null on failure.
FIBITMAP* FreeImageLoad(int format, const QString& path, int flags);
// FreeImage_Save of the bitmap in the format with the given flags; non-zero
// on success.
int FreeImageSave(int format, FIBITMAP* bitmap, const QString& path, int flags);
// Writes width x height pixels of 16-bit RGB (rows from the top) as an 8-bit
// JPEG of quality flags, only when the path ends in ".jpg" (case ignored);
// nothing is reported. Safe on several threads, each with its own image.
void SaveRGB48AsJpeg(const QString& path, const unsigned short* image, int flags, int width, int height);
// Loads an image file of the format through the read guard (regular files of
// a sane size only), the format's structure check and a decode whose damage
// messages fail it. Null on any failure, with error (when given) receiving a
// message that names the file. Safe on several threads at once.
FIBITMAP* LoadImageFileChecked(int format, const QString& path, int flags, QString* error);
// Why the last LoadImageToFiBitmap on the calling thread returned null (a
// message naming the file); empty after a success.
QString LastImageLoadError();
void SetLastImageLoadError(const QString& error);
// Loads an image file (format by signature, else by extension; JPEG turned
// upright by its EXIF orientation); writes the RAW preview luminance, or -1,
// to *previewLuminance when it is not null. Null on failure. Safe to call
// from worker threads.
FIBITMAP* LoadImageToFiBitmap(const QString& path, float* previewLuminance);
// Rotation of a loaded bitmap by its EXIF orientation (when the RAW
// development settings ask for it):
// returns the rotated bitmap (unloading the given one) or the bitmap itself.
// Safe to call from worker threads, each on its own bitmap.
FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap);
