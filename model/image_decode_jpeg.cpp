#include "model/image_decode.h"

namespace ImageDecode {

EOutcome DecodeJpeg(const SSource&, int, FIBITMAP** bitmap, QString*)
{
    *bitmap = nullptr;
    return EOutcome::Unsupported;
}

} // namespace ImageDecode
