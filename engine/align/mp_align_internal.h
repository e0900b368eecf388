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

// Whether the running pass is to give up: the cancel request is set.
inline bool PassCancelled()
{
    return MP_GetCancelRequest() != 0;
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

// Source points of the destination corners (0, 0), (w, 0), (0, h), (w, h);
// the rotation and zoom measures and warps interpolate between them.
struct Corners
{
    float TLx, TLy, TRx, TRy, BLx, BLy, BRx, BRy;
};

// Fraction of samples (rate per image side) on which the master matches the
// image at the nearest pixel to the corner-interpolated source point; samples
// whose source lies outside count as mismatches. bound > 0 gives up early
// once that fraction is out of reach (MP_align_rotate_singleskip).
float CornerCongruence(const uint8_t* master, const uint8_t* image, int w, int h, const Corners& k, int rate,
                       float bound);

// Sub-pixel fit of where the content matches best: offsets (x, y) of the
// source points at which the image matches the master best in the left,
// right, top and bottom halves and over the whole image, fitted from the
// matches at the nearest source pixel and one pixel either side; the
// distances between the halves' mean sample positions and the mean position.
// The nearest-sample measure cannot tell turns or zooms that move no sample
// by half a pixel, nor offsets below half a pixel; the fit can.
struct HalfOffsets
{
    double left[2], right[2], top[2], bottom[2], all[2];
    double spanX, spanY, meanX, meanY;
};
bool FitOffsets(const uint8_t* master, const uint8_t* image, int w, int h, const Corners& k, int rate,
                HalfOffsets& out);

// Largest movement of a corner source between two transforms.
float CornerMove(const Corners& a, const Corners& b);

// Sub-pixel fit rounds of the rotation and zoom passes, and the least corner
// movement (pixels) worth a resampling.
constexpr int kFitRounds = 3;
constexpr float kFitLeast = 0.25f;

} // namespace mp_align
