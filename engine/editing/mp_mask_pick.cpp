/*
 * Builds selections from a clicked position, either by flood filling the mask itself or by
 * comparing image pixels with a reference taken at the cursor. A pick turns the tolerance into a
 * falloff table, gets a blurred working copy of the image from MP_UI_AllocCreateMaskBuffer, reads
 * the reference from that copy and lets PickRows weight the pixels by their distance to it. The
 * working copy is kept between picks and shared through globals, which are read and changed under
 * the operator lock. Its key is size and kind but not the image, so MP_UI_ReleaseCreateMaskBuffer
 * has to be called when the pixels change. The flood fill needs no image and works on a byte map
 * with a one-cell border.
 */
#include "engine/editing/mp_mask_pick.h"

#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The mask-creation buffer and what it was made for.
unsigned short* g_createMask = nullptr;
// A width of 0 with a height of -1 marks the empty state, which no valid request can match.
int g_createMaskWidth = 0;
int g_createMaskHeight = -1;
int g_createMaskKind = 0;

int PickBands()
{
    return std::max(1, MP_GetThreadCount());
}

// Starts func on the rows first..end-1, with only the job pointer preset. The jobs are local
// variables, so they have to outlive the whole run.
void RunPickRows(TaskFunc func, void* job, int first, int end)
{
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunRowRange(func, &tmpl, first, end, PickBands());
}

// Callers hold the operator lock. The kind is left as it was, which is harmless because the cache
// test looks at the pointer first.
void FreeCreateMask()
{
    MP_Free(g_createMask);
    g_createMask = nullptr;
    g_createMaskWidth = 0;
    g_createMaskHeight = -1;
    if (MP_GetDebugOutput())
        std::printf("MP ---> MP_UI_ReleaseCreateMaskBuffer \r\n");
}

// ---- flood fill --------------------------------------------------------------

struct SFillJob
{
    unsigned short* mask;
    // One byte per cell: 0 can still be filled, 1 is a barrier, 2 belongs to the filled region.
    unsigned char* state;
    size_t width;
    size_t stride;  // width + 2
    unsigned short v;
};

// Mask row y goes to state row y + 1, shifted one cell to the right, with a barrier at both ends.
// Pixels already at the fill value or above become barriers too, so the fill flows only through
// darker ones.
void FillPrepareRows(TaskFuncParams t)
{
    const SFillJob& j = *static_cast<const SFillJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* m = j.mask + size_t(y) * j.width;
        unsigned char* s = j.state + (size_t(y) + 1) * j.stride;
        s[0] = 1;
        s[j.width + 1] = 1;
        for (size_t x = 0; x < j.width; ++x)
            s[x + 1] = m[x] >= j.v ? 1 : 0;
    }
}

// Only cells marked 2 are written. Apart from the seed they were below the fill value, so the fill
// raises them.
void FillFinalizeRows(TaskFuncParams t)
{
    const SFillJob& j = *static_cast<const SFillJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* m = j.mask + size_t(y) * j.width;
        const unsigned char* s = j.state + (size_t(y) + 1) * j.stride + 1;
        for (size_t x = 0; x < j.width; ++x)
            if (s[x] == 2)
                m[x] = j.v;
    }
}

// Grows the 4-connected region from the seed cell, generation by
// generation; the frontier lists grow when a generation needs more room.
// False when memory is refused.
bool FillGenerations(unsigned char* state, size_t stride, size_t seed, int64_t maxGenerations, int64_t* generations,
                     size_t* maxAmount, size_t initialCapacity)
{
    // cur holds the cells whose surroundings are examined in this generation, next the ones found
    // by it. In an open 3 x 3 mask with the seed in the middle the first generation finds 4 cells,
    // the second the 4 corners and the third none, so it reports 3 generations and a maximum of 4.
    std::vector<size_t> cur, next;
    try {
        cur.reserve(initialCapacity);
        next.reserve(initialCapacity);
        cur.push_back(seed);
        int64_t g = 0;
        size_t most = 0;
        while (!cur.empty() && g < maxGenerations) {
            next.clear();
            for (size_t i : cur) {
                const size_t up = i - stride, down = i + stride;
                if (state[up] == 0) {
                    // Cells are marked when they are queued, not when they are visited, so a cell
                    // enters the lists only once.
                    state[up] = 2;
                    next.push_back(up);
                }
                if (state[down] == 0) {
                    state[down] = 2;
                    next.push_back(down);
                }
                // Runs along the row to the next non-zero cell, so an open row is taken in one
                // generation. There is no bounds test: the barrier columns end both this loop and
                // the one to the right, and without them they would run out of the row.
                for (size_t l = i - 1; state[l] == 0; --l) {
                    state[l] = 2;
                    next.push_back(l);
                }
                for (size_t r = i + 1; state[r] == 0; ++r) {
                    state[r] = 2;
                    next.push_back(r);
                }
            }
            ++g;
            most = std::max(most, next.size());
            std::swap(cur, next);
        }
        *generations = g;
        *maxAmount = most;
        return true;
    } catch (const std::bad_alloc&) {
        // The outputs stay unset here and the mask has not been touched yet; the caller skips the
        // final step, so a failed fill changes no pixel.
        return false;
    }
}

// ---- mask-creation buffer ------------------------------------------------------

struct SCreateJob
{
    const unsigned short* image;
    unsigned short* out;
    int width;
    int height;
};

void CopyImageRows(TaskFuncParams t)
{
    const SCreateJob& j = *static_cast<const SCreateJob*>(t.job);
    // Three channels per pixel; the factor 2 in the copy below turns 16-bit values into bytes.
    const size_t row = size_t(j.width) * 3;
    std::memcpy(j.out + size_t(t.y0) * row, j.image + size_t(t.y0) * row, size_t(t.y1 - t.y0) * row * 2);
}

void ColourDirectionRows(TaskFuncParams t)
{
    const SCreateJob& j = *static_cast<const SCreateJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* p = j.image + size_t(y) * size_t(j.width) * 3;
        unsigned short* o = j.out + size_t(y) * size_t(j.width) * 3;
        for (int x = 0; x < j.width; ++x, p += 3, o += 3) {
            // Squaring stresses the differences between channels, and the offset keeps the length
            // above 0 for black. It also pulls dark pixels towards neutral: black and mid grey
            // both end as 37836 in the three channels, so a colour pick can't tell them apart.
            const double r = (p[0] / 65535.0) * (p[0] / 65535.0) + 0.001;
            const double g = (p[1] / 65535.0) * (p[1] / 65535.0) + 0.001;
            const double b = (p[2] / 65535.0) * (p[2] / 65535.0) + 0.001;
            // Scales the vector to length 65535, which removes most of the brightness and leaves
            // the direction. The min calls below guard the conversion against rounding just above
            // the range.
            const double s = 65535.0 / std::sqrt(r * r + g * g + b * b);
            o[0] = (unsigned short)std::min(65535.0, s * r);
            o[1] = (unsigned short)std::min(65535.0, s * g);
            o[2] = (unsigned short)std::min(65535.0, s * b);
        }
    }
}

void LocalDeviationRows(TaskFuncParams t)
{
    const SCreateJob& j = *static_cast<const SCreateJob*>(t.job);
    const int W = j.width, H = j.height;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rows[3];
        // Rows and columns beyond the image are replaced by the nearest edge ones, so an edge
        // pixel is partly compared with itself, which lowers its deviation.
        for (int k = 0; k < 3; ++k)
            rows[k] = j.image + size_t(std::clamp(y + k - 1, 0, H - 1)) * size_t(W) * 3;
        unsigned short* o = j.out + size_t(y) * size_t(W) * 3;
        for (int x = 0; x < W; ++x) {
            const int cols[3] = {std::max(x - 1, 0), x, std::min(x + 1, W - 1)};
            for (int ch = 0; ch < 3; ++ch) {
                const int c = rows[1][size_t(x) * 3 + ch];
                int sum = 0;
                for (int ry = 0; ry < 3; ++ry)
                    for (int cx = 0; cx < 3; ++cx)
                        sum += std::abs(c - int(rows[ry][size_t(cols[cx]) * 3 + ch]));
                // The centre is among the nine positions but adds 0, so dividing by 8 gives the
                // mean difference to the neighbours. A centre of 1000 among eight values of 1800
                // gives 800, and the result can't exceed 65535.
                o[size_t(x) * 3 + ch] = (unsigned short)(sum / 8);
            }
        }
    }
}

// ---- picks -----------------------------------------------------------------

enum EPickKind
{
    ePickColour = 1,
    ePickLuminance = 2,
    ePickDetail = 3
};

struct SPickJob
{
    const unsigned short* buffer;
    unsigned short* mask;
    // Points into a vector owned by CreateMaskAt and has f entries, for the distances 0..f-1.
    const int* falloff;
    int f;
    int width;
    int kind;
    // Non-zero overwrites the mask, also with 0 where nothing matches; zero keeps the larger of
    // the old and new value.
    int replace;
    int Rr, Gr, Br;
};

// The kind is a template argument, so the choice of distance is settled at compile time and not
// per pixel.
template <int kKind>
void PickRows(TaskFuncParams t)
{
    const SPickJob& j = *static_cast<const SPickJob*>(t.job);
    const int lumRef = (j.Rr + 2 * j.Gr + j.Br) >> 2;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* p = j.buffer + size_t(y) * size_t(j.width) * 3;
        unsigned short* m = j.mask + size_t(y) * size_t(j.width);
        for (int x = 0; x < j.width; ++x, p += 3) {
            // The colour and luminance distances are scaled to 0..16383, the range of the longest
            // falloff table. The detail distance is a plain mean and reaches 65535, so it reacts
            // more strongly: a difference of 4000 in the three channels counts as 1000, 1000 and
            // 4000.
            int d;
            if (kKind == ePickColour)
                d = (2 * std::abs(j.Gr - p[1]) + std::abs(j.Br - p[2]) + std::abs(j.Rr - p[0])) >> 4;
            else if (kKind == ePickLuminance)
                d = std::abs(lumRef - ((p[0] + 2 * p[1] + p[2]) >> 2)) >> 2;
            else
                d = (std::abs(j.Rr - p[0]) + std::abs(j.Gr - p[1]) + std::abs(j.Br - p[2])) / 3;
            // The comparison with f is also the bounds check for the table.
            const int t8 = d < j.f ? j.falloff[d] : 0;
            if (j.replace)
                m[x] = (unsigned short)t8;
            else
                m[x] = std::max(m[x], (unsigned short)t8);
        }
    }
}

int CreateMaskAt(int kind, int mode, int x, int y, int width, int height, unsigned short* mask,
                 const unsigned short* image, float tolerance)
{
    if (!mask || !image)
        return -2;
    if (width <= 0 || height <= 0)
        return -7;
    // Held until the return, so the shared buffer can't be released by another thread while the
    // rows are read. MP_UI_AllocCreateMaskBuffer takes the lock again on this thread, so the lock
    // has to allow nesting.
    MP_OperatorLock lock;
    const double start = MP_GetTimestamp();
    const int f = MP_CalcPickFalloffLength(kind, tolerance);
    std::vector<int> falloff;
    try {
        falloff.resize(size_t(f));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // A straight ramp from 65535 at distance 0 down to 65535 / f at the last entry: f = 4 gives
    // 65535, 49151, 32767, 16383. The products are formed in 64 bits because f * 65535 can pass
    // the int range.
    for (int k = 0; k < f; ++k)
        falloff[size_t(k)] = int((int64_t(f) * 65535 - int64_t(k) * 65535) / f);
    // Luminance compares the plain blurred image, colour the normalised direction and detail the
    // local deviation. The buffer numbers differ from the pick kinds, so the two must not be mixed
    // up.
    const int bufferKind = kind == ePickColour ? 1 : (kind == ePickLuminance ? 0 : 2);
    const unsigned short* buffer = MP_UI_AllocCreateMaskBuffer(width, height, image, bufferKind);
    if (!buffer)
        return -1;
    SPickJob j{buffer, mask, falloff.data(), f, width, kind, mode == 1 ? 1 : 0, 0, 0, 0};
    // The reference comes from the same processed buffer as the pixels it is compared with. Detail
    // reads the one pixel at the cursor, moved inside the image if needed; the other kinds average
    // a 7 x 7 window.
    if (kind == ePickDetail) {
        const unsigned short* p =
            buffer + (size_t(std::clamp(y, 0, height - 1)) * size_t(width) + size_t(std::clamp(x, 0, width - 1))) * 3;
        j.Rr = p[0];
        j.Gr = p[1];
        j.Br = p[2];
    } else {
        MP_UI_GetMeanColorAtPos(x, y, width, height, buffer, 3, &j.Rr, &j.Gr, &j.Br);
    }
    if (kind == ePickColour)
        RunPickRows(PickRows<ePickColour>, &j, 0, height);
    else if (kind == ePickLuminance)
        RunPickRows(PickRows<ePickLuminance>, &j, 0, height);
    else
        RunPickRows(PickRows<ePickDetail>, &j, 0, height);
    if (MP_GetDebugOutput()) {
        const char* name = kind == ePickColour
                               ? "MP_UI_CreateMaskAtPosFromColor"
                               : (kind == ePickLuminance ? "MP_UI_CreateMaskAtPosFromLuminance"
                                                         : "MP_UI_CreateMaskAtPosFromDetail");
        std::printf("%s %10.4f ms \r\n", name, MP_GetElapsedMs(start));
    }
    return 0;
}

// Window weights along one axis: how many of the positions lo..hi clamp
// onto each index a..b of 0..n-1.
void AxisWeights(int64_t lo, int64_t hi, int n, int* a, int* b, std::vector<int64_t>& weights)
{
    *a = int(std::clamp<int64_t>(lo, 0, n - 1));
    *b = int(std::clamp<int64_t>(hi, 0, n - 1));
    // Inner indices are hit by exactly one position, the two ends also collect what lies beyond
    // the image. For lo = -3, hi = 3 and n = 10 the range is 0..3 with weights 4, 1, 1, 1, which
    // add up to the window length 7.
    weights.assign(size_t(*b - *a + 1), 1);
    // With a single index, front and back would be the same element and the second assignment
    // would replace the first, so the whole window length is stored instead.
    if (*a == *b) {
        weights[0] = hi - lo + 1;
        return;
    }
    weights.front() = std::max<int64_t>(0, std::min<int64_t>(hi, *a) - lo + 1);
    weights.back() = std::max<int64_t>(0, hi - std::max<int64_t>(lo, *b) + 1);
}

}  // namespace

void MP_UI_FillMaskAtPos(int ipx, int ipy, int isizex, int isizey, unsigned short* mask, int opacity)
{
    const int low = opacity & 0xFFFF;
    // The fill value lies 192 below the low 16 bits of the opacity: 65535 fills with 65343, and
    // anything up to 192 fills with 0.
    const unsigned short v = (unsigned short)std::max(0, low - 192);
    const bool verbose = MP_GetDebugOutput() != 0;
    if (verbose)
        std::printf("MP_UI_FillMaskAtPos(ipx=%d, ipy=%d, isizex=%d, isizey=%d, *mask=%d, opacity=%d) \r\n", ipx,
                    ipy, isizex, isizey, int(reinterpret_cast<uintptr_t>(mask)), low);
    MP_OperatorLock lock;
    double stamp = MP_GetTimestamp();
    // a seed outside the mask fills nothing
    if (mask && isizex > 0 && isizey > 0 && ipx >= 0 && ipx < isizex && ipy >= 0 && ipy < isizey) {
        const size_t stride = size_t(isizex) + 2;
        // One byte per cell, including the border of one cell on each side.
        const uint64_t cells = uint64_t(stride) * (uint64_t(isizey) + 2);
        unsigned char* state = reinterpret_cast<unsigned char*>(MP_GetBuffer(cells));
        if (state) {
            SFillJob j{mask, state, size_t(isizex), stride, v};
            RunPickRows(FillPrepareRows, &j, 0, isizey);
            // Closes the border above and below; FillPrepareRows has set only the left and right
            // ends. Both must be in place before the fill starts.
            std::memset(state, 1, stride);
            std::memset(state + (size_t(isizey) + 1) * stride, 1, stride);
            if (verbose)
                std::printf("Prepare Buffer.. %10.4f ms \r\n", MP_GetElapsedMs(stamp));
            stamp = MP_GetTimestamp();
            const size_t seed = (size_t(ipy) + 1) * stride + size_t(ipx) + 1;
            // Must follow the prepare step, which would overwrite it. A seed already above the
            // fill value is lowered to it, and the region still spreads to darker neighbours.
            state[seed] = 2;  // the seed takes the value whatever it held
            int64_t generations = 0;
            size_t most = 0;
            // Only a starting size for the frontier lists, which grow when they need to.
            const size_t capacity = (size_t(isizex) + size_t(isizey) + 1) * 4;
            // The pixel count is enough as a generation limit: a generation that goes on adds at
            // least one new cell, so the limit can't cut a fill short.
            const bool grown = FillGenerations(state, stride, seed, int64_t(isizex) * int64_t(isizey),
                                               &generations, &most, capacity);
            if (verbose)
                std::printf("Flood fill...... %10.4f ms - Iterations: %d  MaxAm: %d\r\n", MP_GetElapsedMs(stamp),
                            int(generations), int(most));
            stamp = MP_GetTimestamp();
            if (grown) {
                RunPickRows(FillFinalizeRows, &j, 0, isizey);
                if (verbose)
                    std::printf("Finalize Buffer. %10.4f ms \r\n", MP_GetElapsedMs(stamp));
            }
            stamp = MP_GetTimestamp();
        }
    }
    if (verbose)
        std::printf("Free Memory..... %10.4f ms \r\n", MP_GetElapsedMs(stamp));
}

unsigned short* MP_UI_AllocCreateMaskBuffer(int width, int height, const unsigned short* image, int kind)
{
    MP_OperatorLock lock;
    // The hit is tested before the arguments, so a matching request is served even with a null
    // image. The image pointer is not compared.
    if (g_createMask && width == g_createMaskWidth && height == g_createMaskHeight && kind == g_createMaskKind)
        return g_createMask;
    // The old buffer goes first, so the two are not held at once. Pointers handed out earlier
    // become invalid, and a request that fails from here on leaves the cache empty.
    FreeCreateMask();
    if (!image || width <= 0 || height <= 0 || kind < 0 || kind > 2)
        return nullptr;
    const uint64_t values = uint64_t(width) * uint64_t(height) * 3;
    unsigned short* buffer = static_cast<unsigned short*>(MP_Alloc(values * 2));
    if (!buffer)
        return nullptr;
    SCreateJob j{image, buffer, width, height};
    RunPickRows(kind == 0 ? CopyImageRows : (kind == 1 ? ColourDirectionRows : LocalDeviationRows), &j, 0, height);
    // The blur grows with the megapixels: 2 below 3, 4 below 18, else 6. A 4000 x 3000 image has
    // 12 and gets 4.
    const double p = double(width) * double(height) / 1000000.0;
    const int b = p < 3.0 ? 2 : (p < 18.0 ? 4 : 6);
    if (MP_GetDebugOutput())
        std::printf("MP ---> MP_UI_AllocCreateMaskBuffer - Blursize: %d \r\n", b);
    if (MP_MT_BlurRGB48Buffer(b, 2, width, height, buffer, buffer, 6, 6) != 0) {
        // an unblurred copy is never kept
        MP_Free(buffer);
        return nullptr;
    }
    // Recorded only after the blur succeeded, so a cache hit can't return a half-made buffer. The
    // module keeps ownership; callers must not free the result.
    g_createMask = buffer;
    g_createMaskWidth = width;
    g_createMaskHeight = height;
    g_createMaskKind = kind;
    return buffer;
}

// Needed before picking from another image of the same size, which would otherwise be served from
// the old copy. Pointers returned earlier are invalid afterwards.
void MP_UI_ReleaseCreateMaskBuffer()
{
    MP_OperatorLock lock;
    FreeCreateMask();
}

// After a release this reports 0 and -1 for the sides and still the last kind, so the sides tell
// whether a buffer exists.
void MP_GetCreateMaskBufferInfo(int* width, int* height, int* kind)
{
    MP_OperatorLock lock;
    if (width)
        *width = g_createMaskWidth;
    if (height)
        *height = g_createMaskHeight;
    if (kind)
        *kind = g_createMaskKind;
}

void MP_UI_GetMeanColorAtPos(int x, int y, int width, int height, const unsigned short* buffer, int radius,
                             int* red, int* green, int* blue)
{
    // Stays 0 for a null buffer or an empty image, so the outputs are still written in those
    // cases.
    int64_t sums[3] = {0, 0, 0};
    if (buffer && width > 0 && height > 0) {
        // The radius limit keeps the sums within 64 bits: about 2^42 positions times a 16-bit
        // value stays near 2^58.
        const int64_t r = std::clamp(radius, 0, 1 << 20);
        std::vector<int64_t> wx, wy;
        int xa, xb, ya, yb;
        // The window is clipped to the image, and its outside part is counted as weight on the
        // edge pixels. At corner (0, 0) with radius 3 the corner pixel counts 4 * 4 = 16 times out
        // of 49, and the cost depends only on the pixels really covered.
        AxisWeights(int64_t(x) - r, int64_t(x) + r, width, &xa, &xb, wx);
        AxisWeights(int64_t(y) - r, int64_t(y) + r, height, &ya, &yb, wy);
        for (int yy = ya; yy <= yb; ++yy) {
            const int64_t wr = wy[size_t(yy - ya)];
            if (!wr)
                continue;
            int64_t row[3] = {0, 0, 0};
            const unsigned short* p = buffer + (size_t(yy) * size_t(width) + size_t(xa)) * 3;
            for (int xx = xa; xx <= xb; ++xx, p += 3) {
                const int64_t wc = wx[size_t(xx - xa)];
                row[0] += wc * p[0];
                row[1] += wc * p[1];
                row[2] += wc * p[2];
            }
            for (int k = 0; k < 3; ++k)
                sums[k] += wr * row[k];
        }
        // The full window size is the right divisor even at the border, because the weights per
        // axis add up to 2r + 1.
        const int64_t count = (2 * r + 1) * (2 * r + 1);
        for (int64_t& s : sums)
            s /= count;
    }
    if (red)
        *red = int(sums[0]);
    if (green)
        *green = int(sums[1]);
    if (blue)
        *blue = int(sums[2]);
}

int MP_CalcPickFalloffLength(int kind, float tolerance)
{
    // NaN counts as tolerance 0, since clamp would let it through.
    const double t = std::isnan(tolerance) ? 0.0 : std::clamp(double(tolerance), 0.0, 1.0);
    // The curves give fine control at low tolerance, and the added constant keeps a minimum reach.
    // Tolerance 0 gives 819 entries, or 327 for detail, and 0.5 gives 4710 for colour and
    // luminance.
    const double mapped = kind == ePickDetail ? std::pow(t, 2.7) * 0.98 + 0.02 : t * t * 0.95 + 0.05;
    return std::clamp(int(mapped * 16383.0), 1, 16383);
}

// This and the next two entries differ only in the kind they pass on. Mode 1 replaces the mask,
// other modes merge by maximum.
int MP_UI_CreateMaskAtPosFromColor(int mode, int x, int y, int width, int height, unsigned short* mask,
                                   const unsigned short* image, float tolerance)
{
    return CreateMaskAt(ePickColour, mode, x, y, width, height, mask, image, tolerance);
}

int MP_UI_CreateMaskAtPosFromLuminance(int mode, int x, int y, int width, int height, unsigned short* mask,
                                       const unsigned short* image, float tolerance)
{
    return CreateMaskAt(ePickLuminance, mode, x, y, width, height, mask, image, tolerance);
}

int MP_UI_CreateMaskAtPosFromDetail(int mode, int x, int y, int width, int height, unsigned short* mask,
                                    const unsigned short* image, float tolerance)
{
    return CreateMaskAt(ePickDetail, mode, x, y, width, height, mask, image, tolerance);
}

int MP_UI_CreateMaskAtPos(int kind, int combine, int x, int y, int width, int height, unsigned short* mask,
                          const unsigned short* image, float tolerance)
{
    // The meaning flips here: combine 1 becomes mode 0, which merges with the existing mask, and
    // other values replace it.
    const int mode = combine == 1 ? 0 : 1;
    switch (kind) {
    case ePickColour:
        return MP_UI_CreateMaskAtPosFromColor(mode, x, y, width, height, mask, image, tolerance);
    case ePickLuminance:
        return MP_UI_CreateMaskAtPosFromLuminance(mode, x, y, width, height, mask, image, tolerance);
    case ePickDetail:
        return MP_UI_CreateMaskAtPosFromDetail(mode, x, y, width, height, mask, image, tolerance);
    default:
        // Returned before the mask, the image or the lock is touched.
        return -99;
    }
}
