#pragma once
// Reads a file a test wrote through the program's own loader, with the
// arguments of FreeImage_Load: FreeImage's decoders are not safe to run in
// the test process (its TIFF reader reads freed memory on files with an ICC
// profile or EXIF).

#include "model/image_files.h"

#include <FreeImage.h>
#include <QFile>

namespace TestSupport {

inline FIBITMAP* LoadDecoded(FREE_IMAGE_FORMAT fif, const char* path, int flags = 0)
{
    return fif == FIF_UNKNOWN || !path ? nullptr : FreeImageLoad(int(fif), QFile::decodeName(path), flags);
}

} // namespace TestSupport
