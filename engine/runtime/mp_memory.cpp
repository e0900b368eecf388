/*
 * Owns the memory that outlives a single operator call: a scratch block per thread, and shared
 * pipeline, paint and image slot storage behind mutexes. Byte counts from image sides go through
 * one checked product, so an overflowing size ends as a refused request instead of a short block.
 * Shared blocks are replaced by freeing the old one first, then publishing the new pointer and its
 * sizes together under the lock. Image slots add a second, per-slot lock, which is taken before
 * the table mutex and lets a reader keep a block alive beyond one call. The probes at the top read
 * system figures and keep no state, and the RGB to grey conversion only borrows its buffers.
 */
#include "engine/runtime/mp_memory.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <sys/mman.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace {

// a * b * c in 64 bits; false on overflow or when the result exceeds size_t.
bool BlockBytes(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::size_t* out)
{
    std::uint64_t r = 0;
    // The SIZE_MAX test matters where size_t is narrower than 64 bits. A zero factor succeeds with
    // 0 bytes, so callers that need a non-empty block test for zero themselves.
    if (__builtin_mul_overflow(a, b, &r) || __builtin_mul_overflow(r, c, &r) || r > SIZE_MAX)
        return false;
    *out = static_cast<std::size_t>(r);
    return true;
}

} // namespace

// ---- Memory probes --------------------------------------------------------

bool MP_ReadSystemMemoryBytes(std::uint64_t* totalBytes, std::uint64_t* availableBytes)
{
    std::uint64_t totalKb = 0, availKb = 0;
    bool haveTotal = false, haveAvail = false;
    // The two figures are tracked separately, so a kernel that reports MemTotal but not
    // MemAvailable only falls back for the latter.
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long long kb = 0;
            // sscanf returns 1 only when the label matched and a number followed, so other lines
            // fall through both tests.
            if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1) {
                totalKb = kb;
                haveTotal = true;
            } else if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
                availKb = kb;
                haveAvail = true;
            }
        }
        std::fclose(f);
    }
    std::uint64_t total = totalKb * 1024u, avail = availKb * 1024u;
    if (!haveTotal || !haveAvail) {
        // sysinfo counts in units of mem_unit bytes, hence the scaling in 64 bits. It has no
        // counterpart to MemAvailable; free plus buffer memory stands in and leaves out the page
        // cache.
        struct sysinfo si;
        if (sysinfo(&si) != 0)
            return false;
        if (!haveTotal)
            total = static_cast<std::uint64_t>(si.totalram) * si.mem_unit;
        if (!haveAvail)
            avail = (static_cast<std::uint64_t>(si.freeram) + si.bufferram) * si.mem_unit;
    }
    if (totalBytes) *totalBytes = total;
    if (availableBytes) *availableBytes = avail;
    return true;
}

void MP_CalcSystemMemoryMB(std::uint64_t totalBytes, std::uint64_t availableBytes,
                           float* total, float* available)
{
    const float mb = 1.0f / 1048576.0f;
    if (total)
        *total = static_cast<float>(totalBytes) * mb;
    if (available) {
        // The floor applies to the available figure only: 536870912 bytes are 512 MB and read as
        // 1024, while the total is passed on as measured.
        const float a = static_cast<float>(availableBytes) * mb;
        *available = a < 1024.0f ? 1024.0f : a;
    }
}

void MP_GetSystemMemoryMB(float* total, float* available)
{
    std::uint64_t t = 0, a = 0;
    MP_ReadSystemMemoryBytes(&t, &a);
    MP_CalcSystemMemoryMB(t, a, total, available);
}

void MP_GetDiskSpaceGB(const char* path, double* total, double* free)
{
    double t = -1.0, f = -1.0;
    struct statvfs st;
    // The defaults of -1 survive unless statvfs succeeds, so both results are valid or both are
    // -1.
    if (path && path[0] != '\0' && statvfs(path, &st) == 0) {
        const double gb = 1.0 / 1073741824.0;
        // Block counts are in units of f_frsize, not f_bsize. Multiplying as doubles avoids an
        // integer overflow on large volumes.
        t = static_cast<double>(st.f_blocks) * static_cast<double>(st.f_frsize) * gb;
        // f_bfree includes blocks the file system reserves for privileged users, so an ordinary
        // process may be able to write less than this.
        f = static_cast<double>(st.f_bfree) * static_cast<double>(st.f_frsize) * gb;
    }
    if (total) *total = t;
    if (free) *free = f;
}

int MP_CalcMaxParallelBuffers(unsigned width, unsigned height, unsigned bytesPerPixel,
                              std::uint64_t availableBytes)
{
    const std::uint64_t margin = 65536;
    // Must precede the subtraction below, which is unsigned and would wrap to a huge value.
    if (availableBytes < margin)
        return 1;
    std::uint64_t block = 0;
    // A block too large for 64 bits cannot fit, so overflow gives the minimum of 1.
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), &block) ||
        __builtin_mul_overflow(block, static_cast<std::uint64_t>(bytesPerPixel), &block))
        return 1;
    // A zero side or pixel size costs nothing and gets the upper limit; this also keeps the
    // division below from dividing by zero.
    if (block == 0)
        return 64;
    // For 1000 x 1000 at 6 bytes a block is 6000000; with 20000000 available, 19934464 / 6000000
    // gives 3.
    const std::uint64_t k = (availableBytes - margin) / block;   // largest k with k * block + margin <= available
    if (k < 2)
        return 1;
    return k > 64 ? 64 : static_cast<int>(k);
}

int MP_GetMaxParallelBuffers(unsigned width, unsigned height, unsigned bytesPerPixel)
{
    std::uint64_t avail = 0;
    if (!MP_ReadSystemMemoryBytes(nullptr, &avail))
        return 1;
    return MP_CalcMaxParallelBuffers(width, height, bytesPerPixel, avail);
}

// ---- Allocation wrapper --------------------------------------------------------------

namespace {

// Requests left until the one that fails; 0 when the hook is off.
std::atomic<int> g_allocFailCountdown{0};

} // namespace

void MP_SetAllocFailAt(int n)
{
    // Negative values are stored as 0, so the countdown is never below zero and 0 alone means off.
    g_allocFailCountdown.store(n > 0 ? n : 0);
}

bool MP_AllocRequestFails()
{
    int left = g_allocFailCountdown.load();
    while (left > 0) {
        // A failed exchange reloads left, so concurrent requests each consume a different count.
        // Armed with 3, the requests see 3, 2 and 1; the one that sees 1 fails and leaves 0, which
        // switches the hook off again.
        if (g_allocFailCountdown.compare_exchange_weak(left, left - 1))
            return left == 1;
    }
    return false;
}

void* MP_Alloc(std::uint64_t bytes)
{
    // Asked before the size check, so a request for 0 bytes also uses up one count of the hook.
    if (MP_AllocRequestFails())
        return nullptr;
    std::size_t n = 0;
    if (bytes == 0 || !BlockBytes(bytes, 1, 1, &n))
        return nullptr;
    return std::malloc(n);
}

void MP_Free(void* block)
{
    std::free(block);
}

void* MP_AllocLarge(std::uint64_t bytes)
{
    constexpr std::uint64_t kHuge = std::uint64_t(2) << 20;
    // Leaves room for the rounding below, which adds up to kHuge - 1 and would otherwise wrap.
    if (bytes > SIZE_MAX - kHuge)
        return nullptr;
    if (bytes < kHuge)
        return std::malloc(size_t(bytes));
    // aligned_alloc expects a size that is a multiple of the alignment, and whole 2 MB units suit
    // huge pages: 5 MB becomes 6 MB.
    const size_t rounded = size_t((bytes + kHuge - 1) / kHuge * kHuge);
    void* p = std::aligned_alloc(size_t(kHuge), rounded);
#ifdef MADV_HUGEPAGE
    // Only a hint to the kernel; its result is ignored because the block is usable either way.
    if (p)
        madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
}

// ---- Scratch buffer ----------------------------------------------------------------

namespace {

// Being thread_local, the one instance per thread is destroyed at thread exit, and the destructor
// then frees the block.
struct ScratchBuffer
{
    unsigned short* data = nullptr;
    std::uint64_t size = 0;
    ~ScratchBuffer() { std::free(data); }
};

thread_local ScratchBuffer t_scratch;

} // namespace

unsigned short* MP_GetBuffer(std::uint64_t bytes)
{
    if (MP_AllocRequestFails())
        return nullptr;
    ScratchBuffer& s = t_scratch;
    // Reuse compares with the recorded size, so a smaller request gets the same pointer with its
    // old content. With no block yet, a request for 0 bytes returns null here.
    if (bytes <= s.size)
        return s.data;
    // Freed before the new allocation so that both blocks never exist at once. Pointers from
    // earlier calls on this thread dangle from here on; the record is emptied first so that a
    // failure below leaves a consistent empty state.
    std::free(s.data);
    s.data = nullptr;
    s.size = 0;
    std::size_t n = 0;
    if (!BlockBytes(bytes, 1, 1, &n))
        return nullptr;
    s.data = static_cast<unsigned short*>(std::malloc(n));
    if (s.data)
        s.size = bytes;
    return s.data;
}

void MP_ClearBuffer()
{
    // During live preview the block is kept, so the next request of that size need not allocate
    // again.
    if (MP_GetLivePreviewMode())
        return;
    ScratchBuffer& s = t_scratch;
    std::free(s.data);
    s.data = nullptr;
    s.size = 0;
}

std::uint64_t MP_GetBufferSize() { return t_scratch.size; }

// ---- Pipeline buffers ----------------------------------------------------------

namespace {

// Guards all pipeline globals below. The getters hold it only while reading one value, so a caller
// must not use a returned pointer across a reallocation or a free.
std::mutex g_pipelineMutex;
unsigned short* g_pipeImage = nullptr;
unsigned short* g_pipeMask = nullptr;
unsigned short* g_pipeMaskWork = nullptr;
int g_pipeWidth = 0;
int g_pipeHeight = 0;
// Pixels the buffers hold; the recorded size is the last request and may be smaller.
std::uint64_t g_pipeCapacity = 0;

// Caller holds g_pipelineMutex. The three buffers live and die together, so sizes and capacity are
// reset with them.
void FreePipelineLocked()
{
    std::free(g_pipeImage);
    std::free(g_pipeMask);
    std::free(g_pipeMaskWork);
    g_pipeImage = g_pipeMask = g_pipeMaskWork = nullptr;
    g_pipeWidth = g_pipeHeight = 0;
    g_pipeCapacity = 0;
}

} // namespace

void MP_AllocPipelineBuffers(int width, int height, int fillMask)
{
    // A side <= 0 asks for no pixels: buffers held are kept (and refilled).
    // Past the engine's pixel limit nothing is made, as for every other image.
    const bool empty = width <= 0 || height <= 0;
    const std::uint64_t pixels = empty ? 0 : static_cast<std::uint64_t>(MP_PixelCount(width, height));
    std::size_t imageBytes = 0, mapBytes = 0;
    // The image takes three 16-bit channels per pixel (pixels * 6 bytes), each map one 16-bit
    // value (pixels * 2 bytes).
    const bool sizeOk = pixels > 0 && BlockBytes(pixels, 3, 2, &imageBytes) && BlockBytes(pixels, 2, 1, &mapBytes);
    std::lock_guard<std::mutex> lock(g_pipelineMutex);
    // Reuse depends on pixel count, not shape: buffers made for 1920 x 1080 (2073600 pixels) also
    // serve 1280 x 720 (921600). A non-empty request with a refused size does not qualify and goes
    // on to free what is held.
    if (g_pipeImage && g_pipeMask && g_pipeMaskWork && (empty || sizeOk) && pixels <= g_pipeCapacity) {
        // Fills the full capacity, not just the requested part, so a later, larger request that
        // still fits finds no stale mask values. Without fillMask the old mask content stays.
        if (fillMask)
            std::memset(g_pipeMask, 0xFF, g_pipeCapacity * 2);
        if (!empty) {
            g_pipeWidth = width;
            g_pipeHeight = height;
        }
        return;
    }
    // Too small, incomplete or refused: the old set goes before the new one is allocated, which
    // keeps the peak memory low.
    FreePipelineLocked();
    if (empty || !sizeOk)
        return;
    g_pipeImage = static_cast<unsigned short*>(std::malloc(imageBytes));
    g_pipeMask = static_cast<unsigned short*>(std::malloc(mapBytes));
    g_pipeMaskWork = static_cast<unsigned short*>(std::malloc(mapBytes));
    // All or nothing: one failed malloc releases the other two, so readers never see a partial
    // set.
    if (!g_pipeImage || !g_pipeMask || !g_pipeMaskWork) {
        FreePipelineLocked();
        return;
    }
    g_pipeWidth = width;
    g_pipeHeight = height;
    g_pipeCapacity = pixels;
    std::memset(g_pipeMask, 0xFF, mapBytes);
}

unsigned short* MP_GetPipelineImageBuffer()
{
    std::lock_guard<std::mutex> lock(g_pipelineMutex);
    return g_pipeImage;
}
unsigned short* MP_GetPipelineMaskBuffer()
{
    std::lock_guard<std::mutex> lock(g_pipelineMutex);
    return g_pipeMask;
}
unsigned short* MP_GetPipelineMaskWorkBuffer()
{
    std::lock_guard<std::mutex> lock(g_pipelineMutex);
    return g_pipeMaskWork;
}
int MP_GetPipelineBufferWidth()
{
    std::lock_guard<std::mutex> lock(g_pipelineMutex);
    return g_pipeWidth;
}
int MP_GetPipelineBufferHeight()
{
    std::lock_guard<std::mutex> lock(g_pipelineMutex);
    return g_pipeHeight;
}

void MP_FreePipelineBuffers(int force)
{
    // force skips the preview test, so the buffers are released even while live preview is on.
    if (!force && MP_GetLivePreviewMode())
        return;
    std::lock_guard<std::mutex> lock(g_pipelineMutex);
    FreePipelineLocked();
}

// ---- Paint buffer ----------------------------------------------------------------

namespace {

std::mutex g_paintMutex;
MP_PaintBufferRecord g_paint = {nullptr, 0, 0, 0};

// Caller holds g_paintMutex. Pointer and sizes are reset as one record.
void ClearPaintLocked()
{
    std::free(g_paint.data);
    g_paint = {nullptr, 0, 0, 0};
}

} // namespace

void MP_UI_AllocPaintBuffer(int width, int height, int bitsPerPixel)
{
    std::lock_guard<std::mutex> lock(g_paintMutex);
    // Runs before the arguments are checked, so an invalid request also drops the old paint block.
    ClearPaintLocked();
    // Integer division: 24 bits give 3 bytes, and anything below 8 bits gives 0, which allocates
    // nothing.
    const int bytesPerPixel = bitsPerPixel / 8;
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return;
    std::size_t bytes = 0;
    if (!BlockBytes(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(bytesPerPixel),
                    static_cast<std::uint64_t>(height), &bytes))
        return;
    auto* data = static_cast<unsigned char*>(std::malloc(bytes));
    if (!data)
        return;
    // Published only after the allocation succeeded. The record keeps the bits per pixel as
    // requested, and the content is uninitialised.
    g_paint = {data, width, height, bitsPerPixel};
}

void MP_UI_ClearPaintBuffer()
{
    std::lock_guard<std::mutex> lock(g_paintMutex);
    ClearPaintLocked();
}

// Returns a copy taken under one lock, so pointer and sizes belong together. The block itself is
// still owned here and is freed by the next allocate or clear.
MP_PaintBufferRecord MP_GetPaintBuffer()
{
    std::lock_guard<std::mutex> lock(g_paintMutex);
    return g_paint;
}
// Each of these shorthands takes its own snapshot; code that needs several matching fields should
// call MP_GetPaintBuffer once.
unsigned char* MP_GetPaintBufferData() { return MP_GetPaintBuffer().data; }
int MP_GetPaintBufferWidth() { return MP_GetPaintBuffer().width; }
int MP_GetPaintBufferHeight() { return MP_GetPaintBuffer().height; }
int MP_GetPaintBufferBpp() { return MP_GetPaintBuffer().bpp; }

// ---- RGB48 to grey16 -------------------------------------------------------------

namespace {

struct GreyJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
};

// Converts rows y0 up to but not including y1. Rows are tightly packed, three values per source
// pixel and one per target pixel, so separate bands write separate ranges.
void GreyRows(const GreyJob& job, int y0, int y1)
{
    const std::size_t w = static_cast<std::size_t>(job.width);
    const unsigned short* s = job.src + static_cast<std::size_t>(y0) * w * 3;
    unsigned short* d = job.dst + static_cast<std::size_t>(y0) * w;
    const std::size_t n = static_cast<std::size_t>(y1 - y0) * w;
    // The sum is formed as unsigned because three full channels reach 196605, beyond 16 bits.
    // Division truncates: (65535, 0, 3) gives 21846 and (1, 1, 0) gives 0.
    for (std::size_t i = 0; i < n; ++i, s += 3)
        d[i] = static_cast<unsigned short>((static_cast<unsigned>(s[0]) + s[1] + s[2]) / 3u);
}

void GreyTask(TaskFuncParams p)
{
    GreyRows(*static_cast<const GreyJob*>(p.job), p.y0, p.y1);
}

} // namespace

void MP_ConvertRGB48ToGrey16(const unsigned short* rgb48, unsigned short* grey16, int width, int height)
{
    if (!rgb48 || !grey16 || width <= 0 || height <= 0)
        return;
    GreyJob job = {rgb48, grey16, width};
    // small images are not worth the task round trip
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) < 65536u || height < 2) {
        GreyRows(job, 0, height);
        return;
    }
    TaskFuncParams tmpl = {};
    // The job lives in this stack frame, so the bands must be finished by the time MP_MT_RunBands
    // returns.
    tmpl.job = &job;
    MP_MT_RunBands(GreyTask, &tmpl, height);
}

// ---- Image and texture slots -----------------------------------------------------

namespace {

// Guards the slot arrays below and is held briefly; waiting for readers happens on the per-slot
// lock instead.
std::mutex g_slotMutex;
// Per slot: readers that hold the slot for a whole render share it; freeing
// and re-allocating wait for them (taken before g_slotMutex).
std::shared_mutex g_slotHolds[MP_IMAGE_SLOTS];
void* g_slotData[MP_IMAGE_SLOTS] = {};
int g_slotWidth[MP_IMAGE_SLOTS];
int g_slotHeight[MP_IMAGE_SLOTS];
int g_slotBpp[MP_IMAGE_SLOTS] = {};
int g_slotId[MP_IMAGE_SLOTS];
int g_slotMark[MP_IMAGE_SLOTS] = {};

// Static storage starts at zero, but an empty slot reads as -1 for its sizes and id, so this
// constructor sets them during static initialisation.
struct SlotTableInit
{
    SlotTableInit()
    {
        for (int i = 0; i < MP_IMAGE_SLOTS; ++i)
            g_slotWidth[i] = g_slotHeight[i] = g_slotId[i] = -1;
    }
} g_slotTableInit;

inline bool SlotInRange(int index) { return index >= 0 && index < MP_IMAGE_SLOTS; }

// Caller holds the slot's exclusive hold and g_slotMutex. A slot without data is left untouched,
// and the texture mark is never changed here.
void FreeSlotLocked(int i)
{
    if (!g_slotData[i])
        return;
    std::free(g_slotData[i]);
    g_slotData[i] = nullptr;
    g_slotWidth[i] = g_slotHeight[i] = g_slotId[i] = -1;
    g_slotBpp[i] = 0;
}

} // namespace

void MP_UI_ClearImageSlots()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    for (int i = 0; i < MP_IMAGE_SLOTS; ++i) {
        g_slotWidth[i] = g_slotHeight[i] = -1;
        g_slotMark[i] = 0;
        // The pointers are dropped, not freed, and no holds are taken, so this must run before any
        // slot owns a block or has a reader.
        g_slotData[i] = nullptr;
    }
}

void MP_UI_AllocImageSlot(int index, int width, int height, int bytesPerPixel, int id)
{
    if (!SlotInRange(index))
        return;
    // Waits for the slot's readers before taking the table mutex, so other slots stay accessible
    // meanwhile. A thread must release its own hold on this slot first, or it would block itself.
    std::unique_lock<std::shared_mutex> hold(g_slotHolds[index]);
    std::lock_guard<std::mutex> lock(g_slotMutex);
    // Precedes the size checks, so a request with a side <= 0 simply empties the slot.
    FreeSlotLocked(index);
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return;
    std::size_t bytes = 0;
    if (!BlockBytes(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                    static_cast<std::uint64_t>(bytesPerPixel), &bytes))
        return;
    // cleared: a large block's pages stay untouched until written
    void* data = std::calloc(bytes, 1);
    if (!data)
        return;
    g_slotData[index] = data;
    g_slotWidth[index] = width;
    g_slotHeight[index] = height;
    g_slotId[index] = id;
    g_slotBpp[index] = bytesPerPixel;
}

void MP_UI_SetImageSlot(int index, int width, int height, void* data, int bytesPerPixel)
{
    if (!SlotInRange(index))
        return;
    std::unique_lock<std::shared_mutex> hold(g_slotHolds[index]);
    std::lock_guard<std::mutex> lock(g_slotMutex);
    // Passing the block the slot already owns only updates its sizes; freeing it here would leave
    // the slot with a dangling pointer.
    if (g_slotData[index] && g_slotData[index] != data)
        std::free(g_slotData[index]);
    g_slotData[index] = data;
    g_slotWidth[index] = width;
    g_slotHeight[index] = height;
    g_slotBpp[index] = bytesPerPixel;
}

void MP_FreeImageSlot(int index)
{
    if (!SlotInRange(index))
        return;
    std::unique_lock<std::shared_mutex> hold(g_slotHolds[index]);
    std::lock_guard<std::mutex> lock(g_slotMutex);
    FreeSlotLocked(index);
}

void MP_FreeAllImageSlots()
{
    for (int i = 0; i < MP_IMAGE_SLOTS; ++i) {
        // Each slot is locked and released in turn, so a held slot delays the loop without
        // blocking access to the others, and the table is not emptied in one atomic step.
        std::unique_lock<std::shared_mutex> hold(g_slotHolds[i]);
        std::lock_guard<std::mutex> lock(g_slotMutex);
        std::free(g_slotData[i]);
        g_slotData[i] = nullptr;
        g_slotWidth[i] = g_slotHeight[i] = -1;
    }
}

void* MP_GetImageSlotData(int index)
{
    if (!SlotInRange(index))
        return nullptr;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    // The pointer is read under the lock but used after it; MP_HoldImageSlot is the call that
    // keeps the block alive while it is read.
    return g_slotData[index];
}

bool MP_HoldImageSlot(int index, MP_ImageSlotView* view)
{
    if (!SlotInRange(index) || !view)
        return false;
    // The shared lock outlives this call and is dropped by MP_ReleaseImageSlot. Several readers
    // may hold one slot at the same time.
    g_slotHolds[index].lock_shared();
    std::lock_guard<std::mutex> lock(g_slotMutex);
    // An empty slot still returns true and so still needs its release; the sizes are then reported
    // as -1 and the pixel size as 0, whatever the table has stored.
    const bool full = g_slotData[index] != nullptr;
    view->data = g_slotData[index];
    view->width = full ? g_slotWidth[index] : -1;
    view->height = full ? g_slotHeight[index] : -1;
    view->bytesPerPixel = full ? g_slotBpp[index] : 0;
    view->id = g_slotId[index];
    return true;
}

void MP_ReleaseImageSlot(int index)
{
    // Must run on the thread that took the hold, once per successful MP_HoldImageSlot, as
    // std::shared_mutex requires.
    if (SlotInRange(index))
        g_slotHolds[index].unlock_shared();
}

int MP_GetImageSlotWidth(int index)
{
    if (!SlotInRange(index))
        return -1;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    return g_slotData[index] ? g_slotWidth[index] : -1;
}

int MP_GetImageSlotHeight(int index)
{
    if (!SlotInRange(index))
        return -1;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    return g_slotData[index] ? g_slotHeight[index] : -1;
}

int MP_GetImageSlotBytesPerPixel(int index)
{
    if (!SlotInRange(index))
        return 0;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    return g_slotData[index] ? g_slotBpp[index] : 0;
}

int MP_GetImageSlotId(int index)
{
    if (!SlotInRange(index))
        return -1;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    // Unlike the size getters this does not test for data, so it returns the stored id for an
    // empty slot too.
    return g_slotId[index];
}

void MP_UI_MarkTextureSlot(int index, int mark)
{
    if (!SlotInRange(index))
        return;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    // The mark is independent of the slot's content: it can be set on an empty slot and survives
    // freeing and re-allocation.
    g_slotMark[index] = mark;
}

int MP_GetTextureSlotMark(int index)
{
    if (!SlotInRange(index))
        return 0;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    return g_slotMark[index];
}

double MP_GetImageSlotMemory()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    double sum = 0.0;
    // Sizes handed to MP_UI_SetImageSlot are stored unchecked, so values <= 0 are skipped here.
    // The cast makes the whole product a double, which avoids int overflow; 1000 x 500 at 4 bytes
    // adds 2000000.
    for (int i = 0; i < MP_IMAGE_SLOTS; ++i)
        if (g_slotData[i] && g_slotWidth[i] > 0 && g_slotHeight[i] > 0 && g_slotBpp[i] > 0)
            sum += static_cast<double>(g_slotWidth[i]) * g_slotHeight[i] * g_slotBpp[i];
    return sum;
}
