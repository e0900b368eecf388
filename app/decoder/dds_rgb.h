#pragma once
// The decoder program's own reading of uncompressed RGB DDS files: FreeImage
// takes the bytes of 24 and 32 bits a pixel as blue, green, red (and alpha)
// whatever the channel masks say, gives 8 bits a pixel a grey palette, 16
// bits black for masks other than 4-4-4, 5-5-5 and 5-6-5 and no alpha at
// all, and steps 16-bit rows by 24-bit ones where the header gives no pitch.

#include <FreeImage.h>

#include <cstdint>

namespace DdsRgb {

// Whether a DDS of this 128-byte header (magic included) is uncompressed
// RGB of 8, 16, 24 or 32 bits a pixel whose masks this reading takes: each
// channel a run of at most 16 bits inside the pixel, at least one colour
// (the alpha mask counts only with the alpha flag).
bool Readable(const unsigned char* header, int64_t size);

// The top level of such a file, read through io from the start of the
// file: 24 bits, or 32 with alpha where the file has an alpha channel (16
// bits a sample, FIT_RGB16 or FIT_RGBA16, where a channel has more than
// 8); null when the size cannot be allocated or the layout is not readable.
FIBITMAP* Load(FreeImageIO* io, fi_handle handle);

} // namespace DdsRgb
