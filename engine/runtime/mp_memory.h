#pragma once
// Long-lived engine memory: the scratch buffer, the pipeline buffers, the
// paint buffer and the image/texture slot table, plus memory probes.
//
// The scratch buffer is per calling thread. The slot table, the pipeline
// buffers and the paint buffer are shared and guarded by one lock each.

#include "engine/runtime/mp_defs.h"

#include <cstdint>

// ---- Memory probes --------------------------------------------------------

// Physical memory in MB; available below 1024 reads as 1024. Null pointers skipped.
void MP_GetSystemMemoryMB(float* total, float* available);
// Same conversion from byte counts (used by MP_GetSystemMemoryMB).
void MP_CalcSystemMemoryMB(std::uint64_t totalBytes, std::uint64_t availableBytes,
                           float* total, float* available);
// Reads MemTotal/MemAvailable; false when neither source answers.
bool MP_ReadSystemMemoryBytes(std::uint64_t* totalBytes, std::uint64_t* availableBytes);

// Disk total and free space (GB) of the volume holding the UTF-8 path;
// both -1 on failure or for a null/empty path. Null out pointers skipped.
void MP_GetDiskSpaceGB(const char* path, double* total, double* free);

// How many blocks of width * height * bpp bytes fit into available memory
// (1..64): the largest k in 2..64 with k * block + 65536 <= available, else 1.
int MP_GetMaxParallelBuffers(unsigned width, unsigned height, unsigned bytesPerPixel);
int MP_CalcMaxParallelBuffers(unsigned width, unsigned height, unsigned bytesPerPixel,
                              std::uint64_t availableBytes);

// ---- Allocation wrapper -------------------------------------------------------
// Operator memory goes through these two calls, and MP_GetBuffer asks them too,
// so one test hook can make any request fail (Linux overcommits: a real
// malloc failure cannot be provoked).

// bytes of memory, or null for 0 bytes, a size beyond size_t, a failed
// allocation or a request the test hook fails. Free with MP_Free.
void* MP_Alloc(std::uint64_t bytes);
void MP_Free(void* block);
// A large block written once (images, side-file chunks), freed with
// std::free: from 2 MB up 2 MB aligned and marked for huge pages, since a
// fresh block faulted in 4 KiB pages can cost more than the work on it.
// Null when the allocation fails or the size overflows.
void* MP_AllocLarge(std::uint64_t bytes);
// Test hook: the n-th request from now on (1 = the next one) fails, counting
// MP_Alloc calls and MP_GetBuffer calls; n <= 0 disarms the hook.
void MP_SetAllocFailAt(int n);
// True when the hook fails this request (used by MP_Alloc and MP_GetBuffer).
bool MP_AllocRequestFails();

// ---- Scratch buffer (one per calling thread) --------------------------------

// The calling thread's scratch block with at least `bytes` bytes (grows only,
// content not kept). Null when the allocation fails; the failed size is not
// recorded, so a later smaller request can still succeed. Every call is one
// request of the allocation hook; a failed request returns null and keeps the
// block.
unsigned short* MP_GetBuffer(std::uint64_t bytes);
// Frees the calling thread's block unless live preview is on.
void MP_ClearBuffer();
// Recorded size of the calling thread's block in bytes.
std::uint64_t MP_GetBufferSize();

// ---- Pipeline buffers ----------------------------------------------------------

// Image copy (RGB48), operator mask and mask work map (grey16) of w * h.
// Keeps larger existing buffers (refilling the mask with 0xFFFF when fill is
// set) and records the requested size, not their capacity; a new allocation always fills the mask with 0xFFFF. A side <= 0 asks
// for no pixels: buffers held are kept, none are made. On failure all three
// are null and the recorded size 0.
void MP_AllocPipelineBuffers(int width, int height, int fillMask);
unsigned short* MP_GetPipelineImageBuffer();
unsigned short* MP_GetPipelineMaskBuffer();
unsigned short* MP_GetPipelineMaskWorkBuffer();
int MP_GetPipelineBufferWidth();
int MP_GetPipelineBufferHeight();
// force 0 keeps the buffers while live preview is on.
void MP_FreePipelineBuffers(int force);

// ---- Paint buffer ----------------------------------------------------------------

struct MP_PaintBufferRecord
{
    unsigned char* data;   // null when none
    int width;
    int height;
    int bpp;               // bits per pixel
};

// Replaces the paint block by width * (bpp / 8) * height bytes; the record
// stays cleared on failure or for sizes <= 0.
void MP_UI_AllocPaintBuffer(int width, int height, int bitsPerPixel);
// Frees the block and clears the record.
void MP_UI_ClearPaintBuffer();
MP_PaintBufferRecord MP_GetPaintBuffer();
unsigned char* MP_GetPaintBufferData();
int MP_GetPaintBufferWidth();
int MP_GetPaintBufferHeight();
int MP_GetPaintBufferBpp();

// grey = (R + G + B) / 3 per pixel; nothing for null pointers or sides <= 0.
void MP_ConvertRGB48ToGrey16(const unsigned short* rgb48, unsigned short* grey16, int width, int height);

// ---- Image and texture slots (index 0..MP_IMAGE_SLOTS-1) ------------------------
// Out-of-range indices do nothing or read as the empty value.

// Forgets every slot without freeing (start-up only).
void MP_UI_ClearImageSlots();
// Frees the slot, then allocates width * height * bpp cleared bytes; empty on
// failure.
void MP_UI_AllocImageSlot(int index, int width, int height, int bytesPerPixel, int id);
// The slot takes ownership of a malloc'ed block; the id is kept.
void MP_UI_SetImageSlot(int index, int width, int height, void* data, int bytesPerPixel);
void MP_FreeImageSlot(int index);
void MP_FreeAllImageSlots();
void* MP_GetImageSlotData(int index);
// A slot read under a hold: while held, the slot is neither freed nor
// re-allocated (those calls wait), so its block stays valid for a whole
// render. data is null for an empty slot.
struct MP_ImageSlotView
{
    const void* data;
    int width;
    int height;
    int bytesPerPixel;
    int id;
};
// Takes a shared hold on the slot and fills *view; false (no hold) for an
// index out of range or a null view. Every true is paired with a release.
bool MP_HoldImageSlot(int index, MP_ImageSlotView* view);
void MP_ReleaseImageSlot(int index);
int MP_GetImageSlotWidth(int index);
int MP_GetImageSlotHeight(int index);
int MP_GetImageSlotBytesPerPixel(int index);
int MP_GetImageSlotId(int index);
void MP_UI_MarkTextureSlot(int index, int mark);
int MP_GetTextureSlotMark(int index);
// Bytes held by all slots with data.
double MP_GetImageSlotMemory();
