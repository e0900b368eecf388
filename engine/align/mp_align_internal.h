#pragma once
// Helpers shared by the alignment sources (not part of the public interface).

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_tasks.h"

#include <cstddef>
#include <cstdint>

namespace mp_align {

// True when band work of `group` runs in one call in the calling thread (a
// negative group). Groups past the task lists run on the caller's own list.
inline bool DirectGroup(int group)
{
    return group < 0;
}

// Runs func over rows 0..h-1: in MP_GetThreadCount() bands of the group and
// waits, or in one call in this thread for a direct group.
inline void RunRows(TaskFunc func, TaskFuncParams tmpl, int h, int group)
{
    if (h <= 0)
        return;
    if (DirectGroup(group)) {
        tmpl.y0 = 0;
        tmpl.y1 = h;
        tmpl.task_index = 0;
        tmpl.task_count = 1;
        func(tmpl);
        return;
    }
    MP_MT_RunBands(func, &tmpl, h, MP_GetThreadCount(), group);
}

inline size_t Pixels(int w, int h)
{
    return size_t(w) * size_t(h);
}

inline int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Work blocks of one pass: bitmap (w*h bytes), blur temporary (w*h bytes) and
// an RGB48 working copy, taken from the caller's 8*w*h-byte buffer or
// allocated (and freed by Release).
struct PassBlocks
{
    uint8_t* bitmap = nullptr;
    uint8_t* temp = nullptr;
    uint16_t* copy = nullptr;
    bool owned = false;

    bool Acquire(uint8_t* work, int w, int h);
    void Release();
};

// The shared start of every pass (after the null tests): blocks, master
// bitmap test, the image's blurred bitmap and the congruence before. Returns
// 0 to go on searching, else the pass result (-1, -3 or -4). flatTest adds
// the shift pass's flatness test.
int PassBegin(int group, uint8_t* work, const uint16_t* image, int w, int h, const uint8_t* masterBitmap,
              bool flatTest, PassBlocks& blocks, float* before);
// Bitmap of the working copy, congruence after and the acceptance rule;
// copies the working copy into the image on success. Returns 0 or -5.
// searchGain: the pass's own measure, which samples the image unresampled,
// gained enough; it stands in for the gain of the after value, which the
// resampling's blur holds back on sub-pixel corrections.
int PassFinish(int group, uint16_t* image, int w, int h, const uint8_t* masterBitmap, PassBlocks& blocks,
               float before, float* after, bool searchGain = false);

} // namespace mp_align
