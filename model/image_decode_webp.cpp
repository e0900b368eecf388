#include "model/image_decode.h"

namespace ImageDecode {

EOutcome DecodeWebp(const SSource&, int, FIBITMAP** bitmap, QString*)
{
    *bitmap = nullptr;
    return EOutcome::Unsupported;
}

} // namespace ImageDecode
