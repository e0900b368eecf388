// Pass frame shared by all alignment passes and the image copy / shift
// operations every pass uses.
#include "engine/align/mp_align.h"
#include "engine/align/mp_align_internal.h"
#include "engine/runtime/mp_maths.h"

#include <cstdlib>
#include <cstring>

using namespace mp_align;

namespace mp_align {

bool PassBlocks::Acquire(uint8_t* work, int w, int h)
{
    const size_t n = Pixels(w, h);
    if (work) {
        // The caller's buffer is cut into three runs. For 100 x 50 pixels n is 5000, so temp
        // starts at byte 5000 and copy at 10000, ending at 40000, which is 8*w*h.
        bitmap = work;
        temp = work + n;
        copy = reinterpret_cast<uint16_t*>(work + 2 * n);
        owned = false;
        return true;
    }
    // Ownership is recorded before the allocations, so after a partial failure Release still frees
    // the blocks that succeeded; free ignores the null ones.
    owned = true;
    bitmap = static_cast<uint8_t*>(std::malloc(n));
    temp = static_cast<uint8_t*>(std::malloc(n));
    copy = static_cast<uint16_t*>(std::malloc(n * 6));
    return bitmap && temp && copy;
}

void PassBlocks::Release()
{
    if (owned) {
        std::free(bitmap);
        std::free(temp);
        std::free(copy);
    }
    bitmap = temp = nullptr;
    copy = nullptr;
    owned = false;
}

int PassBegin(int group, uint8_t* work, const uint16_t* image, int w, int h, const uint8_t* masterBitmap,
              bool flatTest, PassBlocks& blocks, float* before)
{
    if (!blocks.Acquire(work, w, h) || !masterBitmap)
        return MP_ALIGN_NOMEMORY;
    if (PassCancelled())
        return MP_ALIGN_CANCELLED;
    float low = 0.0f, mid = 0.0f, high = 0.0f;
    MP_CreateMTB(group, image, blocks.bitmap, w, h, &low, &mid, &high);
    if (high < 0.001f || low > 0.999f)
        return MP_ALIGN_NOINFORMATION;
    // Values of 0.5, 0.50005 and 0.5001 count as flat, since both outer ones lie within 1e-4 of
    // the middle one.
    if (flatTest && MP_Abs(low - mid) < 1e-4f && MP_Abs(high - mid) < 1e-4f)
        return MP_ALIGN_NOINFORMATION;
    if (w < 5 || h < 5)
        MP_BlurByteMapBox(2, w, h, blocks.bitmap, blocks.temp);
    else
        MP_MT_BlurByteMap2(group, w, h, blocks.bitmap, blocks.temp);
    *before = MP_CalcMTBCongruence(masterBitmap, blocks.bitmap, w, h);
    if (*before >= MP_def_pic_percentil_for_equal)
        return MP_ALIGN_ALIGNED;
    return MP_ALIGN_OK;
}

// Expects the warped picture in blocks.copy and overwrites blocks.bitmap, so searching must be
// over by now. With a minimum improvement of 0.001, going from 0.9000 to 0.9005 is refused unless
// searchGain is set; the MP_def_pic_min_equality floor applies either way.
int PassFinish(int group, uint16_t* image, int w, int h, const uint8_t* masterBitmap, PassBlocks& blocks,
               float before, float* after, bool searchGain)
{
    // Cancelled: the image stays as it was.
    if (PassCancelled()) {
        *after = before;
        return MP_ALIGN_CANCELLED;
    }
    MP_CreateBlurredMTB(group, blocks.copy, blocks.bitmap, blocks.temp, w, h, nullptr, nullptr, nullptr);
    *after = MP_CalcMTBCongruence(masterBitmap, blocks.bitmap, w, h);
    if ((searchGain || *after > before + MP_align_minimum_improvement) && *after >= MP_def_pic_min_equality) {
        MP_MT_CopyRGB48InGroup(MP_GetThreadCount(), group, w, h, blocks.copy, image);
        return MP_ALIGN_OK;
    }
    return MP_ALIGN_NOIMPROVEMENT;
}

} // namespace mp_align

namespace {

struct CopyJob
{
    const uint16_t* src;
    uint16_t* dst;
    int w;
};

// Bands cover separate rows, so they need no locking. With w = 4, rows 2 to 4 start at sample 24
// and take 72 bytes.
void CopyTask(TaskFuncParams t)
{
    const CopyJob* job = static_cast<const CopyJob*>(t.job);
    const size_t row = size_t(job->w) * 3;
    std::memcpy(job->dst + row * size_t(t.y0), job->src + row * size_t(t.y0),
                row * size_t(t.y1 - t.y0) * sizeof(uint16_t));
}

} // namespace

void MP_MT_CopyRGB48InGroup(int threads, int group, int w, int h, const uint16_t* src, uint16_t* dst)
{
    if (!src || !dst || w <= 0 || h <= 0 || src == dst)
        return;
    if (DirectGroup(group)) {
        std::memcpy(dst, src, Pixels(w, h) * 6);
        return;
    }
    CopyJob job{src, dst, w};
    TaskFuncParams t{};
    t.job = &job;
    MP_MT_RunBands(CopyTask, &t, h, threads > 0 ? threads : 1, group);
}

// Destination pixel (x, y) takes source pixel (x + dx, y + dy), with edge pixels repeated outside.
// The buffers must not overlap, because rows are copied with memcpy and source rows are read
// again.
void MP_ShiftRGB48(int dx, int dy, int w, int h, int rowBegin, int rowEnd, uint16_t* dst, const uint16_t* src)
{
    if (!src || !dst || w <= 0 || h <= 0)
        return;
    // a shift past the size reads only edge pixels, as one of exactly the size
    dx = Clamp(dx, -w, w);
    dy = Clamp(dy, -h, h);
    rowBegin = Clamp(rowBegin, 0, h);
    rowEnd = Clamp(rowEnd, 0, h);
    // destination columns [a, b) read source columns a + dx .. b - 1 + dx inside the row
    const int a = Clamp(-dx, 0, w);
    // For w = 10 and dx = 3, a is 0 and b is 7: columns 0 to 6 read 3 to 9, and 7 to 9 repeat
    // pixel 9. With dx = -3 the first three columns repeat pixel 0.
    const int b = Clamp(w - dx, a, w);
    for (int y = rowBegin; y < rowEnd; ++y) {
        const uint16_t* s = src + Pixels(w, Clamp(y + dy, 0, h - 1)) * 3;
        uint16_t* d = dst + Pixels(w, y) * 3;
        const uint16_t* first = s;
        const uint16_t* last = s + size_t(w - 1) * 3;
        for (int x = 0; x < a; ++x)
            std::memcpy(d + size_t(x) * 3, first, 6);
        if (b > a)
            std::memcpy(d + size_t(a) * 3, s + size_t(a + dx) * 3, size_t(b - a) * 6);
        for (int x = b; x < w; ++x)
            std::memcpy(d + size_t(x) * 3, last, 6);
    }
}
