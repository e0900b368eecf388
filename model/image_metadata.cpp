#include "model/image_decode.h"

namespace ImageDecode {

void AttachMetadata(const SSource&, FIBITMAP*) {}

} // namespace ImageDecode
