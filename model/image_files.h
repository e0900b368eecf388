#pragma once
// Image-file services of the main window's file handling that the exposure
// model uses: the FreeImage format of a file, loading through FreeImage with
// a UTF-8 path, and the loading path of single images. Defined weak here: the
// main window's own file handling replaces them when it is linked in.

#include <QString>

struct FIBITMAP;

// FreeImage format of the file from its signature; -1 when not recognised.
int FreeImageGetFileType(const QString& path, int size = 0);
// FreeImage format from the file extension; -1 when not recognised.
int FreeImageGetFIFFromFilename(const QString& path);
// FreeImage_Load of the format with the given flags; null on failure.
FIBITMAP* FreeImageLoad(int format, const QString& path, int flags);
// Loads an image file (format by signature, else by extension); writes -1 to
// *previewLuminance (no camera preview is measured here). Null on failure.
// Safe to call from worker threads.
FIBITMAP* LoadImageToFiBitmap(const QString& path, float* previewLuminance);
// The main window's rotation of a loaded bitmap by its EXIF orientation:
// returns the rotated bitmap (unloading the given one) or the bitmap itself.
// Safe to call from worker threads, each on its own bitmap.
FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap);
