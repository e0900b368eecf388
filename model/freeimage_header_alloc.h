#pragma once
// FreeImage's allocation of header-only bitmaps (FIF_LOAD_NOPIXELS): exported
// by its library, not declared in the header Debian ships. And a bitmap whose
// pixels are not cleared, for decoders that write every pixel.

#include <FreeImage.h>

extern "C" {
FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeader(BOOL header_only, int width, int height, int bpp, unsigned red_mask,
                                                unsigned green_mask, unsigned blue_mask);
FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeaderT(BOOL header_only, FREE_IMAGE_TYPE type, int width, int height, int bpp,
                                                 unsigned red_mask, unsigned green_mask, unsigned blue_mask);
}

// What FreeImage_AllocateHeaderT(FALSE, ...) gives (header, palette, masks,
// pixels in one block that FreeImage_Unload frees), except that the pixel
// bytes are not cleared: only the padding at the end of each scan line is.
// The caller writes every pixel before anyone reads it. A large block is
// marked for huge pages before it is touched (a fresh block faulted in 4 KiB
// pages costs more than writing it). Where FreeImage's block layout is not
// the one checked at first use, this is FreeImage's own zero-filled
// allocation. Null when the allocation fails.
FIBITMAP* AllocateBitmapUncleared(FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned red_mask,
                                  unsigned green_mask, unsigned blue_mask);
