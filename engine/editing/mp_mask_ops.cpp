/*
 * Edits and draws 16-bit masks by cutting their rows into bands and running one row function per
 * operation on the task pool. An entry point checks its arguments, takes the operator lock, fills
 * a small job struct on its own stack and hands it to RunMaskRows, whose workers read the job and
 * write only the rows of their band. Erode, dilate and median need unmodified neighbours, so they
 * go through RunPingPong, which alternates between the mask and a scratch buffer. Gamma and paste
 * work pixel by pixel and write straight into the mask. Smoothing only picks a kernel here and
 * leaves the filtering to the blur module.
 */
#include "engine/editing/mp_mask_ops.h"

#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The floor of 1 keeps the band count usable even if the thread count comes back as 0 or less.
int MaskBands()
{
    return std::max(1, MP_GetThreadCount());
}

// Only the job pointer is set in the template; the row functions take their y0 and y1 from the
// parameters they receive. Jobs live on the caller's stack, so callers rely on this returning only
// after the last band is done.
void RunMaskRows(TaskFunc func, void* job, int first, int end)
{
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunRowRange(func, &tmpl, first, end, MaskBands());
}

// ---- draw ------------------------------------------------------------------

struct SDrawJob
{
    const unsigned short* mask;
    unsigned int* view;
    size_t maskWidth;
    size_t viewWidth;
    int x0, x1, y0;
    // Indexed by the top byte of a mask value, so the gamma and tint maths run 256 times per draw
    // and not once per pixel.
    unsigned int table[256];
};

void DrawRows(TaskFuncParams t)
{
    const SDrawJob& j = *static_cast<const SDrawJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* m = j.mask + size_t(y) * j.maskWidth;
        // Subtracting x0 lets the loop use the mask column for both rows: v[x0] is the first pixel
        // of the view row, and mask row y0 lands on view row 0.
        unsigned int* v = j.view + size_t(y - j.y0) * j.viewWidth - j.x0;
        for (int x = j.x0; x < j.x1; ++x)
            v[x] = j.table[m[x] >> 8];
    }
}

// ---- erode / dilate / median -----------------------------------------------

struct SPassJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
    int height;
};

// Row pointers of the 3 x 3 window with replicated edges.
inline void WindowRows(const SPassJob& j, int y, const unsigned short*& up, const unsigned short*& mid,
                       const unsigned short*& down)
{
    // At a border the missing row is replaced by the nearest existing one. With a height of 1 the
    // three pointers are equal.
    const size_t w = size_t(j.width);
    mid = j.src + size_t(y) * w;
    up = j.src + size_t(y > 0 ? y - 1 : 0) * w;
    down = j.src + size_t(y + 1 < j.height ? y + 1 : j.height - 1) * w;
}

// kDilate: take neighbours above the centre, else those below.
template <bool kDilate>
void MorphRows(TaskFuncParams t)
{
    // The new value is a weighted mean of the centre (weight 1) and those neighbours that lie on
    // the wanted side, 16 for straight and 8 for diagonal ones. Dilating 1000 with a single
    // brighter neighbour of 2000 beside it gives (1000 + 16 * 2000) / 17 = 1941. With no such
    // neighbour the pixel keeps its value, and the result cannot pass the most extreme neighbour.
    const SPassJob& j = *static_cast<const SPassJob*>(t.job);
    const int W = j.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short *up, *mid, *down;
        WindowRows(j, y, up, mid, down);
        unsigned short* out = j.dst + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x) {
            const int xl = x > 0 ? x - 1 : 0, xr = x + 1 < W ? x + 1 : W - 1;
            const unsigned c = mid[x];
            // The weights add up to 97 at most, so the sum stays below 97 * 65536 and fits 32
            // bits.
            unsigned sum = c, weight = 1;
            auto take = [&](unsigned n, unsigned wgt) {
                if (kDilate ? n > c : n < c) {
                    sum += wgt * n;
                    weight += wgt;
                }
            };
            take(mid[xl], 16);
            take(mid[xr], 16);
            take(up[x], 16);
            take(down[x], 16);
            take(up[xl], 8);
            take(up[xr], 8);
            take(down[xl], 8);
            take(down[xr], 8);
            // The division rounds down, which makes the two directions differ on tiny steps:
            // dilating 100 beside 101 gives 1716 / 17 = 100 and changes nothing, while eroding 101
            // beside 100 gives 1701 / 17 = 100 and does move.
            out[x] = (unsigned short)(sum / weight);
        }
    }
}

// The smaller value ends in the first argument, so the argument order matters: Sort2(p4, p2) puts
// the minimum into p4.
inline void Sort2(unsigned& a, unsigned& b)
{
    const unsigned lo = std::min(a, b), hi = std::max(a, b);
    a = lo;
    b = hi;
}

// Median of nine by the classic 19-exchange network.
inline unsigned Median9(unsigned p0, unsigned p1, unsigned p2, unsigned p3, unsigned p4, unsigned p5, unsigned p6,
                        unsigned p7, unsigned p8)
{
    // The first three lines sort the triples p0..p2, p3..p5 and p6..p8. The later exchanges only
    // settle the middle value, so the other eight are not left in sorted order. MedianInner
    // repeats the same sequence, and a change to one has to be made in both, or edge columns would
    // differ from inner ones.
    Sort2(p1, p2); Sort2(p4, p5); Sort2(p7, p8);
    Sort2(p0, p1); Sort2(p3, p4); Sort2(p6, p7);
    Sort2(p1, p2); Sort2(p4, p5); Sort2(p7, p8);
    Sort2(p0, p3); Sort2(p5, p8); Sort2(p4, p7);
    Sort2(p3, p6); Sort2(p1, p4); Sort2(p2, p5);
    Sort2(p4, p7); Sort2(p4, p2); Sort2(p6, p4);
    Sort2(p4, p2);
    return p4;
}

// The inner columns 1 .. W - 2 of a row by the same network on 16-bit lanes
// (the baseline instruction set has no unsigned 16- or 32-bit min and max;
// the AVX2 copy has them for sixteen pixels at a time).
MP_VECTOR_LOOP void MedianInner(const unsigned short* __restrict up, const unsigned short* __restrict mid,
                                const unsigned short* __restrict down, unsigned short* __restrict out, int W)
{
#define MP_MEDIAN_SORT2(a, b)                                  \
    {                                                          \
        const unsigned short lo = a < b ? a : b;               \
        const unsigned short hi = a < b ? b : a;               \
        a = lo;                                                \
        b = hi;                                                \
    }
    // Column x reads x - 1 and x + 1 without clamping, so the first and last columns are left to
    // MedianRows. For W below 3 the loop does not run.
    for (int x = 1; x < W - 1; ++x) {
        unsigned short p0 = up[x - 1], p1 = up[x], p2 = up[x + 1];
        unsigned short p3 = mid[x - 1], p4 = mid[x], p5 = mid[x + 1];
        unsigned short p6 = down[x - 1], p7 = down[x], p8 = down[x + 1];
        MP_MEDIAN_SORT2(p1, p2) MP_MEDIAN_SORT2(p4, p5) MP_MEDIAN_SORT2(p7, p8)
        MP_MEDIAN_SORT2(p0, p1) MP_MEDIAN_SORT2(p3, p4) MP_MEDIAN_SORT2(p6, p7)
        MP_MEDIAN_SORT2(p1, p2) MP_MEDIAN_SORT2(p4, p5) MP_MEDIAN_SORT2(p7, p8)
        MP_MEDIAN_SORT2(p0, p3) MP_MEDIAN_SORT2(p5, p8) MP_MEDIAN_SORT2(p4, p7)
        MP_MEDIAN_SORT2(p3, p6) MP_MEDIAN_SORT2(p1, p4) MP_MEDIAN_SORT2(p2, p5)
        MP_MEDIAN_SORT2(p4, p7) MP_MEDIAN_SORT2(p4, p2) MP_MEDIAN_SORT2(p6, p4)
        MP_MEDIAN_SORT2(p4, p2)
        out[x] = p4;
    }
#undef MP_MEDIAN_SORT2
}

void MedianRows(TaskFuncParams t)
{
    const SPassJob& j = *static_cast<const SPassJob*>(t.job);
    const int W = j.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short *up, *mid, *down;
        WindowRows(j, y, up, mid, down);
        unsigned short* out = j.dst + size_t(y) * size_t(W);
        // Clamped version for the two edge columns, where a missing neighbour is replaced by the
        // edge pixel itself.
        auto at = [&](int x) {
            const int xl = x > 0 ? x - 1 : 0, xr = x + 1 < W ? x + 1 : W - 1;
            out[x] = (unsigned short)Median9(up[xl], up[x], up[xr], mid[xl], mid[x], mid[xr], down[xl], down[x],
                                             down[xr]);
        };
        at(0);
        MedianInner(up, mid, down, out, W);
        // With W = 1 column 0 is also the last one and is already done.
        if (W > 1)
            at(W - 1);
    }
}

// Ping-pong passes between the mask and the scratch buffer; the result ends
// in the mask.
int RunPingPong(TaskFunc func, int passes, int width, int height, unsigned short* mask)
{
    // The null check comes before the size check, and both before the pass count, so bad arguments
    // are reported even when no pass is asked for.
    if (!mask)
        return -2;
    if (width <= 0 || height <= 0)
        return -7;
    if (passes <= 0)
        return 0;
    // Widened before multiplying, because the pixel count of a large mask can exceed 32 bits.
    const uint64_t count = uint64_t(width) * uint64_t(height);
    unsigned short* scratch = MP_GetBuffer(count * 2);
    if (!scratch)
        return -1;
    unsigned short* from = mask;
    unsigned short* to = scratch;
    for (int p = 0; p < passes; ++p) {
        // Reading one buffer and writing the other keeps the neighbours at their values from the
        // previous pass, whatever order the bands run in.
        SPassJob job{from, to, width, height};
        RunMaskRows(func, &job, 0, height);
        std::swap(from, to);
    }
    // After an odd number of passes the last write went to the scratch buffer: three passes run
    // mask to scratch, scratch to mask, mask to scratch. After an even number the result is
    // already in place.
    if (passes & 1)
        std::memcpy(mask, scratch, size_t(count) * 2);
    return 0;
}

// ---- gamma -------------------------------------------------------------------

struct SGammaJob
{
    unsigned short* mask;
    size_t width;
    double gamma;
    const unsigned short* table;  // 65536 entries, or null
};

// Up to gamma 1 this is a plain power curve. Above 1 the input is first lowered by 64, so 65535 at
// gamma 2 becomes 65407 and not 65535.
inline unsigned short GammaValue(unsigned m, double gamma)
{
    double v;
    if (gamma <= 1.0) {
        v = std::pow(m / 65535.0, gamma) * 65535.0;
        // The clamp also handles a gamma below 0, where a mask value of 0 yields infinity and ends
        // as 65535.
        v = std::clamp(v, 0.0, 65535.0);
    } else {
        if (m == 0)
            return 0;
        v = std::pow((m > 64 ? m - 64 : 0) / 65535.0, gamma) * 65535.0;
        // The lower bound of 1 keeps faint pixels selected: an input of 40 becomes 0 after the
        // subtraction and is lifted to 1. Only an input of 0 returns 0.
        v = std::clamp(v, 1.0, 65535.0);
    }
    return (unsigned short)v;
}

// The rows of this run are table indices. Bands write separate entries, and the const is cast away
// because the field is read-only for GammaRows.
void GammaTableRows(TaskFuncParams t)
{
    SGammaJob& j = *static_cast<SGammaJob*>(t.job);
    unsigned short* table = const_cast<unsigned short*>(j.table);
    for (int i = t.y0; i < t.y1; ++i)
        table[i] = GammaValue(unsigned(i), j.gamma);
}

void GammaRows(TaskFuncParams t)
{
    const SGammaJob& j = *static_cast<const SGammaJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* m = j.mask + size_t(y) * j.width;
        if (j.table) {
            for (size_t x = 0; x < j.width; ++x)
                m[x] = j.table[m[x]];
        } else {
            for (size_t x = 0; x < j.width; ++x)
                m[x] = GammaValue(m[x], j.gamma);
        }
    }
}

// ---- paste -------------------------------------------------------------------

struct SPasteJob
{
    const unsigned short* src;
    unsigned short* dst;
    size_t width;
    int mode;
};

void PasteRows(TaskFuncParams t)
{
    const SPasteJob& j = *static_cast<const SPasteJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* s = j.src + size_t(y) * j.width;
        unsigned short* d = j.dst + size_t(y) * j.width;
        switch (j.mode) {
        case 0:
            std::memmove(d, s, j.width * 2);
            break;
        case 1:
            for (size_t x = 0; x < j.width; ++x)
                d[x] = std::max(d[x], s[x]);
            break;
        case 2:
            for (size_t x = 0; x < j.width; ++x)
                d[x] = std::min(d[x], s[x]);
            break;
        // Reached for mode 3 only, since the caller lets no mode outside 0..3 through. The smaller
        // value is taken from the larger, so the difference cannot wrap.
        default:
            for (size_t x = 0; x < j.width; ++x)
                d[x] = (unsigned short)(d[x] > s[x] ? d[x] - s[x] : s[x] - d[x]);
            break;
        }
    }
}

}  // namespace

void MP_MT_DrawGrey16MaskARGB32(int maskWidth, int maskHeight, int x0, int y0, int x1, int y1, int viewWidth,
                                int viewHeight, const unsigned short* mask, unsigned int* view, int alphaFromValue,
                                float gamma, int red, int green, int blue)
{
    if (!mask || !view || maskWidth <= 0 || maskHeight <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return;
    MP_OperatorLock lock;
    SDrawJob job;
    // NaN would pass through clamp unchanged, so it is turned into the neutral 1 first. The
    // positive lower limit keeps entry 0 black, since 0 to the power 0 would be 1.
    const double g = std::isnan(gamma) ? 1.0 : std::clamp(double(gamma), 0.001, 1e9);
    const unsigned tr = unsigned(std::clamp(red, 0, 255)), tg = unsigned(std::clamp(green, 0, 255)),
                   tb = unsigned(std::clamp(blue, 0, 255));
    for (int i = 0; i < 256; ++i) {
        const unsigned v = unsigned(std::pow(i / 255.0, g) * 255.0);
        const unsigned a = alphaFromValue ? v : 255u;
        // The shift by 8 divides by 256 and not 255, so full value with a tint of 255 gives 65025
        // >> 8 = 254 per channel, while alpha can reach 255.
        job.table[i] = (a << 24) | (((v * tr) >> 8) << 16) | (((v * tg) >> 8) << 8) | ((v * tb) >> 8);
    }
    // Clipping to the mask moves the start as well: x0 = -5 becomes 0, and mask column 0 is drawn
    // in view column 0, not in column 5.
    x0 = std::clamp(x0, 0, maskWidth);
    x1 = std::clamp(x1, 0, maskWidth);
    y0 = std::clamp(y0, 0, maskHeight);
    y1 = std::clamp(y1, 0, maskHeight);
    // A region larger than the view is cut to the view's size.
    x1 = int(std::min<int64_t>(x1, int64_t(x0) + viewWidth));
    // The sum is formed in 64 bits, because the start row plus a huge view height could overflow
    // an int.
    y1 = int(std::min<int64_t>(y1, int64_t(y0) + viewHeight));
    if (x1 <= x0 || y1 <= y0)
        return;
    job.mask = mask;
    job.view = view;
    job.maskWidth = size_t(maskWidth);
    job.viewWidth = size_t(viewWidth);
    job.x0 = x0;
    job.x1 = x1;
    job.y0 = y0;
    RunMaskRows(DrawRows, &job, y0, y1);
}

int MP_MT_CalcSPGrey16Erode(int passes, int width, int height, unsigned short* mask)
{
    MP_OperatorLock lock;
    return RunPingPong(MorphRows<false>, passes, width, height, mask);
}

int MP_MT_CalcSPGrey16Dilate(int passes, int width, int height, unsigned short* mask)
{
    MP_OperatorLock lock;
    // Taken after the lock, so the printed time leaves out any wait for another operation.
    const double start = MP_GetTimestamp();
    const int rc = RunPingPong(MorphRows<true>, passes, width, height, mask);
    if (MP_GetDebugOutput())
        std::printf("MP_MT_CalcSPGrey16Dilate: %11.4f ms \r\n", MP_GetElapsedMs(start));
    return rc;
}

int MP_MT_CalcSPGrey16Median(int passes, int width, int height, unsigned short* mask)
{
    MP_OperatorLock lock;
    return RunPingPong(MedianRows, passes, width, height, mask);
}

int MP_MT_CalcSPGrey16Gamma(float gamma, int width, int height, unsigned short* mask)
{
    MP_OperatorLock lock;
    const double start = MP_GetTimestamp();
    int rc = 0;
    if (!mask) {
        rc = -2;
    } else if (width <= 0 || height <= 0) {
        rc = -7;
    } else {
        SGammaJob job{mask, size_t(width), std::isnan(gamma) ? 1.0 : double(gamma), nullptr};
        // Large masks go through a table of all 65536 values (same results).
        unsigned short* table = nullptr;
        // Filling the table costs 65536 power calls, which pays off only for clearly more pixels
        // than that. A 512 x 512 mask has exactly 262144 and is still computed directly.
        if (uint64_t(width) * uint64_t(height) > 4 * 65536u)
            table = static_cast<unsigned short*>(MP_Alloc(65536 * 2));
        // A refused table is no error: job.table stays null and GammaRows computes the values
        // itself. When there is one, it must be complete before GammaRows starts.
        if (table) {
            job.table = table;
            RunMaskRows(GammaTableRows, &job, 0, 65536);
        }
        RunMaskRows(GammaRows, &job, 0, height);
        MP_Free(table);
    }
    if (MP_GetDebugOutput())
        std::printf("MP_MT_CalcSPGrey16Gamma: %11.4f ms \r\n", MP_GetElapsedMs(start));
    return rc;
}

bool MP_CalcSPGrey16SmoothKernel(int strength, int width, int height, int* size, int* passes)
{
    // The kernel follows the longer side so that smoothing looks alike at different resolutions. A
    // side of 6000 gives 28, 85 and 171 for strengths 0, 1 and 2; the minimum sizes take over for
    // small masks, for strength 0 below a side of 1470.
    const int s = std::max(width, height);
    int k, p;
    switch (strength) {
    case 0: k = std::max(6, s / 210); p = 2; break;
    case 1: k = std::max(18, s / 70); p = 3; break;
    case 2: k = std::max(36, s / 35); p = 3; break;
    // The outputs are not written for an unknown strength, so callers have to test the result
    // before using them.
    default: return false;
    }
    if (size)
        *size = k;
    if (passes)
        *passes = p;
    return true;
}

int MP_MT_CalcSPGrey16Smooth(int strength, int width, int height, unsigned short* mask)
{
    // The sides are tested before the pointer here, so a null mask with a width of 0 returns -7,
    // where the other operations return -2.
    if (width <= 0 || height <= 0)
        return -7;
    if (!mask)
        return -2;
    MP_OperatorLock lock;
    int size = 0, passes = 0;
    if (MP_CalcSPGrey16SmoothKernel(strength, width, height, &size, &passes))
        MP_MT_BlurUnsignedShortBufferKernelSize(size, passes, width, height, mask, mask, 2, 2);
    return 0;
}

int MP_MT_CalcSPGrey16PasteBoolean(int mode, int width, int height, const unsigned short* src,
                                   unsigned short* dst)
{
    MP_OperatorLock lock;
    const double start = MP_GetTimestamp();
    int rc = 0;
    if (!src || !dst) {
        rc = -2;
    } else if (width <= 0 || height <= 0) {
        rc = -7;
    } else if (mode >= 0 && mode <= 3 && src != dst) {
        SPasteJob job{src, dst, size_t(width), mode};
        RunMaskRows(PasteRows, &job, 0, height);
    } else if (mode == 3) {
        // |d - d| of a mask pasted onto itself
        std::memset(dst, 0, size_t(width) * size_t(height) * 2);
    }
    if (MP_GetDebugOutput())
        std::printf("%11.4f ms MP_MT_CalcSPGrey16PasteBoolean \r\n", MP_GetElapsedMs(start));
    return rc;
}

float MP_UI_CalcImageSizeFactor(float value, int width, int height)
{
    const double pixels = double(width) * double(height);
    // A 3000 x 2000 image has 6 million pixels, a quarter of the reference, and scales the value
    // by 0.5. From 24 million pixels on the value is returned unscaled.
    const double f = pixels > 0.0 ? std::clamp(std::sqrt(pixels / 24000000.0), 0.0, 1.0) : 0.0;
    return float(value * f);
}
