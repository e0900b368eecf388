#pragma once
// The decoder program's own reading of DXT-compressed DDS files (DXT1, DXT3
// and DXT5): FreeImage cuts the size to whole blocks of 4 x 4, which drops
// the last rows and reads every row of blocks short, and gives DXT3 and DXT5
// colour blocks the three colours and transparent black of DXT1.

#include <FreeImage.h>

#include <cstdint>

namespace DxtBlocks {

// The DXT coding (1, 3 or 5) FreeImage's DDS loader chooses for a file of
// this 128-byte header (magic included); 0 when it reads the file otherwise
// or not at all.
int Coding(const unsigned char* header, int64_t size);

// The top level of a DDS of such a coding at its own size, read through io
// from the start of the file: a 32-bit bitmap with alpha as FreeImage's
// loader makes; null when the size cannot be allocated.
FIBITMAP* Load(FreeImageIO* io, fi_handle handle);

} // namespace DxtBlocks
