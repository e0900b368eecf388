#include "model/image_decode.h"
#include "model/image_file_check.h"

#include "engine/runtime/mp_defs.h"

#include <FreeImage.h>
#include <QCoreApplication>

namespace ImageDecode {

bool AllowedDecodedSize(qint64 width, qint64 height, qint64 bitsPerPixel, qint64 fileSize, QString* reason)
{
    const bool within = width >= 1 && height >= 1 && width <= MP_MAX_PIXELS && height <= MP_MAX_PIXELS &&
                        width * height <= MP_MAX_PIXELS;
    if (within && ImageFileCheck::PlausibleDecodedSize(width, height, bitsPerPixel, fileSize))
        return true;
    if (reason)
        *reason = QCoreApplication::translate("ImageFiles", "die angegebene Bildgröße passt nicht zur Dateigröße");
    return false;
}

EOutcome Decode(int format, const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    *bitmap = nullptr;
    EOutcome outcome = EOutcome::Unsupported;
    switch (format) {
    case FIF_JPEG:
        outcome = DecodeJpeg(file, flags, bitmap, reason);
        break;
    case FIF_PNG:
        outcome = DecodePng(file, flags, bitmap, reason);
        break;
    case FIF_TIFF:
        outcome = DecodeTiff(file, flags, bitmap, reason);
        break;
    case FIF_WEBP:
        outcome = DecodeWebp(file, flags, bitmap, reason);
        break;
    case FIF_EXR:
        outcome = DecodeExr(file, flags, bitmap, reason);
        break;
    default:
        break;
    }
    if (outcome != EOutcome::Unsupported)
        return outcome;
    return DecodeIsolated(format, file, flags, bitmap, reason);
}

} // namespace ImageDecode
