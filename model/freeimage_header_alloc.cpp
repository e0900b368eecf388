#include "model/freeimage_header_alloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace {

// FreeImage 3.18 keeps a bitmap in one block: its own header (with a flag
// telling whether pixels follow), the info header, palette and masks, then
// the pixels. The block is 16-byte aligned inside a malloc'd one whose start
// is stored in the pointer just before it; FreeImage_Unload frees that start.
constexpr size_t c_FiBlockAlignment = 16;
constexpr size_t c_FiHugePage = size_t(2) << 20;

struct SFiBlockLayout
{
    bool usable = false;
    size_t pixelsFlag = 0; // offset of the has-pixels flag in the block
};

BYTE* FiBlockOf(FIBITMAP* dib)
{
    return static_cast<BYTE*>(dib->data);
}

void* FiStartOf(const BYTE* block)
{
    void* start = nullptr;
    std::memcpy(&start, block - sizeof(void*), sizeof(void*));
    return start;
}

// Where the pixels start in a full bitmap of the kind: the size of the block
// of a header-only one.
size_t FiHeaderBytes(FREE_IMAGE_TYPE type, int bpp, unsigned red, unsigned green, unsigned blue)
{
    FIBITMAP* tiny = FreeImage_AllocateHeaderT(FALSE, type, 1, 1, bpp, red, green, blue);
    if (!tiny)
        return 0;
    const size_t bytes = size_t(FreeImage_GetBits(tiny) - FiBlockOf(tiny));
    FreeImage_Unload(tiny);
    return bytes;
}

bool FiPlausibleStart(FIBITMAP* dib)
{
    const BYTE* block = FiBlockOf(dib);
    const uintptr_t lead = uintptr_t(block) - uintptr_t(FiStartOf(block));
    return uintptr_t(block) % c_FiBlockAlignment == 0 && lead >= sizeof(void*) && lead <= 2 * c_FiBlockAlignment;
}

// The layout checked on a small bitmap of the library in use: the flag found
// as the one word that turns FreeImage_HasPixels on (and is set in a full
// bitmap), the pixels where FreeImage_GetBits then puts them, the stored
// start of the malloc'd block just before the block.
SFiBlockLayout FiProbeLayout()
{
    SFiBlockLayout layout;
    if (std::strcmp(FreeImage_GetVersion(), "3.18.0") != 0)
        return layout;
    FIBITMAP* head = FreeImage_AllocateHeaderT(TRUE, FIT_BITMAP, 3, 2, 8, 0, 0, 0);
    FIBITMAP* full = FreeImage_AllocateHeaderT(FALSE, FIT_BITMAP, 3, 2, 8, 0, 0, 0);
    const size_t headerBytes = FiHeaderBytes(FIT_BITMAP, 8, 0, 0, 0);
    if (head && full && headerBytes > 0 && !FreeImage_HasPixels(head) && FreeImage_HasPixels(full) &&
        FiPlausibleStart(head) && FiPlausibleStart(full) && size_t(FreeImage_GetBits(full) - FiBlockOf(full)) == headerBytes) {
        const BOOL no = FALSE, yes = TRUE;
        for (size_t at = 0; at + sizeof(BOOL) <= headerBytes; at += sizeof(BOOL)) {
            if (std::memcmp(FiBlockOf(head) + at, &no, sizeof(BOOL)) != 0 ||
                std::memcmp(FiBlockOf(full) + at, &yes, sizeof(BOOL)) != 0)
                continue;
            std::memcpy(FiBlockOf(head) + at, &yes, sizeof(BOOL));
            const bool flag = FreeImage_HasPixels(head) && FreeImage_GetBits(head) == FiBlockOf(head) + headerBytes;
            std::memcpy(FiBlockOf(head) + at, &no, sizeof(BOOL));
            if (flag) {
                layout.usable = true;
                layout.pixelsFlag = at;
                break;
            }
        }
    }
    if (head)
        FreeImage_Unload(head);
    if (full)
        FreeImage_Unload(full);
    return layout;
}

} // namespace

FIBITMAP* AllocateBitmapUncleared(FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned red_mask,
                                  unsigned green_mask, unsigned blue_mask)
{
    static const SFiBlockLayout s_Layout = FiProbeLayout();
    if (!s_Layout.usable)
        return FreeImage_AllocateHeaderT(FALSE, type, width, height, bpp, red_mask, green_mask, blue_mask);
    const size_t headerBytes = FiHeaderBytes(type, bpp, red_mask, green_mask, blue_mask);
    FIBITMAP* dib = headerBytes > 0 ? FreeImage_AllocateHeaderT(TRUE, type, width, height, bpp, red_mask, green_mask,
                                                                blue_mask)
                                    : nullptr;
    if (!dib)
        return nullptr;
    const size_t pitch = FreeImage_GetPitch(dib), line = FreeImage_GetLine(dib);
    const size_t rows = FreeImage_GetHeight(dib);
    // the block 16-byte aligned after room for the stored start, as FreeImage places it
    const size_t lead = 2 * c_FiBlockAlignment;
    size_t pixels = 0, total = 0;
    if (pitch < line || __builtin_mul_overflow(pitch, rows, &pixels) ||
        __builtin_add_overflow(pixels, headerBytes + lead, &total) || total > SIZE_MAX - c_FiHugePage) {
        FreeImage_Unload(dib);
        return nullptr;
    }
    void* start = nullptr;
    if (total >= c_FiHugePage) {
        const size_t rounded = (total + c_FiHugePage - 1) / c_FiHugePage * c_FiHugePage;
        start = std::aligned_alloc(c_FiHugePage, rounded);
#ifdef MADV_HUGEPAGE
        if (start)
            ::madvise(start, rounded, MADV_HUGEPAGE);
#endif
    } else {
        start = std::malloc(total);
    }
    if (!start || uintptr_t(start) % c_FiBlockAlignment != 0) {
        std::free(start);
        FreeImage_Unload(dib);
        return nullptr;
    }
    BYTE* block = static_cast<BYTE*>(start) + lead;
    std::memcpy(block, FiBlockOf(dib), headerBytes);
    const BOOL yes = TRUE;
    std::memcpy(block + s_Layout.pixelsFlag, &yes, sizeof(BOOL));
    std::memcpy(block - sizeof(void*), &start, sizeof(void*));
    // the header's own allocation goes; its metadata and profile now belong to the new block
    std::free(FiStartOf(FiBlockOf(dib)));
    dib->data = block;
    BYTE* bits = block + headerBytes;
    if (pitch > line)
        for (size_t y = 0; y < rows; ++y)
            std::memset(bits + y * pitch + line, 0, pitch - line);
    return dib;
}
