#pragma once
// FreeImage's allocation of header-only bitmaps (FIF_LOAD_NOPIXELS): exported
// by its library, not declared in the header Debian ships.

#include <FreeImage.h>

extern "C" {
FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeader(BOOL header_only, int width, int height, int bpp, unsigned red_mask,
                                                unsigned green_mask, unsigned blue_mask);
FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeaderT(BOOL header_only, FREE_IMAGE_TYPE type, int width, int height, int bpp,
                                                 unsigned red_mask, unsigned green_mask, unsigned blue_mask);
}
