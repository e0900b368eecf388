/*
 * Copies, mirrors, converts, blends, warps and measures images held as rows of interleaved 16-bit
 * triples, and also averages the border of packed 8-bit pixels and tabulates a cubic spline. The
 * threaded drivers share one pattern: check the arguments, fill a job struct on the stack, pass
 * its address in a TaskFuncParams template and let a task function handle rows y0 to y1 - 1. A job
 * and its buffers must therefore outlive the run. Tasks that change pixels write rows no other
 * band touches, so they take no locks. Tasks that measure write to slots picked by task_index,
 * which the driver merges after the run. The single-threaded measures use the same row helpers as
 * the threaded ones.
 */
#include "engine/imaging/mp_utilities.h"

#include "engine/imaging/mp_samplers.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

typedef unsigned short u16;

// Widens before multiplying, so that offsets built from it as RowElems(w) * size_t(y) are computed
// in size_t and not in int.
inline size_t RowElems(int width)
{
    return size_t(width) * 3;
}

// Never below 1, so slot arrays sized by it have at least one entry and a band count is never
// zero.
inline int ThreadCount()
{
    return std::max(1, MP_GetThreadCount());
}

// ---------------------------------------------------------------- mirror, flip, copy

struct ImageJob
{
    // The in-place tasks (mirror, flip) ignore src and work on dst alone. For the grey conversions
    // one side has a single value per pixel and the other has three.
    const u16* src;
    u16* dst;
    int width;
    int height;
    u16 flip = 0;   // XOR-ed into every value: 0x8000 turns signed into offset values and back
};

// The abort flag is read once, on entry: a band that starts after an abort leaves its rows as they
// were, and a band already running finishes.
void MirrorTask(TaskFuncParams t)
{
    if (MP_GetCalcAbort() == 1)
        return;
    const ImageJob* job = static_cast<const ImageJob*>(t.job);
    const int w = job->width;
    for (int y = t.y0; y < t.y1; ++y) {
        u16* row = job->dst + RowElems(w) * size_t(y);
        // Pairs pixels from both ends towards the middle. With w = 5 it swaps 0 with 4 and 1 with
        // 3, and pixel 2 stays.
        for (int j = 0, k = w - 1; j < w / 2; ++j, --k) {
            u16* a = row + size_t(j) * 3;
            u16* b = row + size_t(k) * 3;
            std::swap(a[0], b[0]);
            std::swap(a[1], b[1]);
            std::swap(a[2], b[2]);
        }
    }
}

// Here y0 to y1 count row pairs, not rows: the driver passes height / 2, so a lies in the upper
// half and its partner b in the lower half. Running over the full height would swap each pair
// twice and let two bands touch the same rows.
void FlipTask(TaskFuncParams t)
{
    if (MP_GetCalcAbort() == 1)
        return;
    const ImageJob* job = static_cast<const ImageJob*>(t.job);
    const size_t n = RowElems(job->width);
    for (int y = t.y0; y < t.y1; ++y) {
        u16* a = job->dst + n * size_t(y);
        u16* b = job->dst + n * size_t(job->height - 1 - y);
        std::swap_ranges(a, a + n, b);
    }
}

void CopyTask(TaskFuncParams t)
{
    const ImageJob* job = static_cast<const ImageJob*>(t.job);
    const size_t n = RowElems(job->width);
    // Rows are contiguous, so one memcpy moves the whole band. Source and destination must not
    // overlap.
    std::memcpy(job->dst + n * size_t(t.y0), job->src + n * size_t(t.y0),
                n * size_t(t.y1 - t.y0) * sizeof(u16));
}

void Grey16Task(TaskFuncParams t)
{
    const ImageJob* job = static_cast<const ImageJob*>(t.job);
    const size_t w = size_t(job->width);
    for (int y = t.y0; y < t.y1; ++y) {
        const u16* s = job->src + w * size_t(y);
        u16* d = job->dst + w * 3 * size_t(y);
        for (size_t x = 0; x < w; ++x) {
            // With flip 0x8000 the signed range maps in order onto the unsigned one: -32768
            // becomes 0, 0 becomes 32768 and 32767 becomes 65535. With flip 0 the value passes
            // unchanged.
            const u16 v = u16(s[x] ^ job->flip);
            d[3 * x] = v;
            d[3 * x + 1] = v;
            d[3 * x + 2] = v;
        }
    }
}

// Reads only the first value of each triple, so it undoes Grey16Task exactly, given the same flip.
// On a coloured image the other two channels are dropped.
void FirstChannelTask(TaskFuncParams t)
{
    const ImageJob* job = static_cast<const ImageJob*>(t.job);
    const size_t w = size_t(job->width);
    for (int y = t.y0; y < t.y1; ++y) {
        const u16* s = job->src + w * 3 * size_t(y);
        u16* d = job->dst + w * size_t(y);
        for (size_t x = 0; x < w; ++x)
            d[x] = u16(s[3 * x] ^ job->flip);
    }
}

// Band count for pixel count p: the smallest entry whose limit p stays below,
// else the thread count.
int BandsByPixels(int64_t p, const int64_t* limits, const int* counts, int entries)
{
    const int threads = ThreadCount();
    // The first limit above p wins, so the limits must ascend. The counts are upper bounds, cut to
    // the thread count.
    for (int i = 0; i < entries; ++i)
        if (p < limits[i])
            return std::min(threads, counts[i]);
    return threads;
}

// ---------------------------------------------------------------- blend

struct BlendJob
{
    // Blend origin: amount 0 gives base, 8192 (1.0) gives image unchanged, and larger amounts push
    // image further away from base.
    const u16* base;
    u16* image;
    int width;
    int64_t amount;  // 13-bit fixed point
};

void BlendTask(TaskFuncParams t)
{
    const BlendJob* job = static_cast<const BlendJob*>(t.job);
    const size_t n = RowElems(job->width);
    const int64_t a = job->amount;
    for (int y = t.y0; y < t.y1; ++y) {
        const u16* b = job->base + n * size_t(y);
        u16* m = job->image + n * size_t(y);
        for (size_t i = 0; i < n; ++i) {
            const int64_t bv = b[i];
            // Extrapolates as well as mixes: base 1000, image 1500 and amount 2.0 (16384) give
            // 1000 + 500 * 2 = 2000. The shift rounds down, so at amount 0.5 a difference of +1
            // adds 0 while -1 subtracts 1.
            int64_t c = bv + ((a * (int64_t(m[i]) - bv)) >> 13);
            // Needed because amounts outside 0..1 can leave the 16-bit range, and the narrowing
            // cast would wrap around.
            c = c < 0 ? 0 : (c > 65535 ? 65535 : c);
            m[i] = u16(c);
        }
    }
}

// ---------------------------------------------------------------- warp

constexpr int kSineEntries = 65536;

struct SineJob
{
    float* table;
};

// Runs over table entries instead of image rows: y0 to y1 are indices into the 65536 sines of one
// turn.
void SineTask(TaskFuncParams t)
{
    float* s = static_cast<const SineJob*>(t.job)->table;
    for (int k = t.y0; k < t.y1; ++k)
        s[k] = sinf(float(k) * MP_INV65535 * 2.0f * 3.1415927f);
}

// The angle terms are in radians and the centre is in pixels. A non-zero tile wraps positions
// outside the source around; zero leaves those pixels black.
struct WarpJob
{
    const u16* src;
    u16* tmp;
    const float* sine;
    int width;
    int height;
    float phi, tau, invZoom, cx, cy;
    int tile;
};

// Maps backwards: for each output pixel it finds the source position, so the output has no holes.
// The offset from the centre is turned into radius and angle, the radius is scaled, the angle is
// shifted by phi plus a twist that grows with the radius, and the result goes back to x and y
// through the sine table.
void WarpTask(TaskFuncParams t)
{
    const WarpJob* job = static_cast<const WarpJob*>(t.job);
    const int w = job->width, h = job->height;
    const float fw = float(w), fh = float(h);
    const float* S = job->sine;
    for (int y = t.y0; y < t.y1; ++y) {
        u16* out = job->tmp + RowElems(w) * size_t(y);
        const float dy = float(y) - job->cy;
        for (int x = 0; x < w; ++x, out += 3) {
            const float dx = float(x) - job->cx;
            const float r = sqrtf(dx * dx + dy * dy);
            const float theta = atan2f(dy, dx);
            const float rp = r * job->invZoom * 0.9995f;
            // The factor equals 65536 / (2 pi) and turns radians into table steps, so one full
            // turn spans the whole table.
            const float angle = (theta + job->phi + rp * job->tau) * 10430.378f;
            MP_RGBFloat sample{0.0f, 0.0f, 0.0f};
            // Converting a non-finite or too large float to int64_t is undefined, and 9.0e18 lies
            // just below 2^63. Pixels that fail the test stay black, for example when zoom is -1
            // and invZoom becomes infinite.
            if (std::isfinite(angle) && std::isfinite(rp) && std::fabs(angle) < 9.0e18f) {
                // The mask wraps any number of turns into the table, negative ones too: -1 becomes
                // 65535.
                const int k = int(int64_t(angle) & 0xFFFF);
                const float sx = job->cx - rp * S[k];
                // A quarter turn is 16384 entries, so the shifted index reads the cosine from the
                // sine table.
                const float sy = rp * S[(k + 16384) & 0xFFFF] + job->cy;
                if (job->tile) {
                    if (std::isfinite(sx) && std::isfinite(sy))
                        sample = MP_BilinearRGB16Wrap(sx, sy, w, h, job->src);
                } else if (sx >= 0.0f && sx < fw && sy >= 0.0f && sy < fh) {
                    sample = MP_BilinearRGB16Clamp(sx, sy, w, h, job->src);
                }
            }
            out[0] = u16(int(sample.r * 65535.0f));
            out[1] = u16(int(sample.g * 65535.0f));
            out[2] = u16(int(sample.b * 65535.0f));
        }
    }
}

// ---------------------------------------------------------------- luminance measures

constexpr int kWideRow = 30000;

// Luminance sum of rows [y0, y1) on the 0..65535 scale. Narrow rows are summed
// per channel in integers and weighted once per row.
float LuminanceSumRows(const u16* img, int w, int y0, int y1, float lr, float lg, float lb)
{
    float total = 0.0f;
    for (int y = y0; y < y1; ++y) {
        const u16* p = img + RowElems(w) * size_t(y);
        if (w < kWideRow) {
            // A row below kWideRow has at most 29999 pixels, so a channel sum reaches at most
            // 29999 * 65535 = 1965984465 and fits in 32 bits.
            uint32_t sr = 0, sg = 0, sb = 0;
            for (int x = 0; x < w; ++x, p += 3) {
                sr += p[0];
                sg += p[1];
                sb += p[2];
            }
            total += float(sr) * lr + float(sg) * lg + float(sb) * lb;
        } else {
            // a float total stops growing once it is 2^24 times the addend:
            // wide rows are summed in double and added once per row
            double row = 0.0;
            for (int x = 0; x < w; ++x, p += 3)
                row += double(float(p[0]) * lr + float(p[1]) * lg + float(p[2]) * lb);
            total += float(row);
        }
    }
    return total;
}

// Channel sums of rows [y0, y1) into out[0..2].
void ChannelSumRows(const u16* img, int w, int y0, int y1, float out[3])
{
    float tr = 0.0f, tg = 0.0f, tb = 0.0f;
    for (int y = y0; y < y1; ++y) {
        const u16* p = img + RowElems(w) * size_t(y);
        // Row sums are exact integers in both branches and round only when added to the float
        // totals. The wide branch merely needs 64-bit sums.
        if (w < kWideRow) {
            uint32_t sr = 0, sg = 0, sb = 0;
            for (int x = 0; x < w; ++x, p += 3) {
                sr += p[0];
                sg += p[1];
                sb += p[2];
            }
            tr += float(sr);
            tg += float(sg);
            tb += float(sb);
        } else {
            uint64_t sr = 0, sg = 0, sb = 0;
            for (int x = 0; x < w; ++x, p += 3) {
                sr += p[0];
                sg += p[1];
                sb += p[2];
            }
            tr += float(sr);
            tg += float(sg);
            tb += float(sb);
        }
    }
    out[0] = tr;
    out[1] = tg;
    out[2] = tb;
}

// NaN fails both comparisons and comes back as NaN.
inline float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

struct MeanJob
{
    const u16* image;
    int width;
    float lr, lg, lb;
    // Layout depends on the task: one float per band for MeanTask, four per band for MeanRGBTask.
    // The driver must allocate to match.
    float* slots;
};

void MeanTask(TaskFuncParams t)
{
    const MeanJob* job = static_cast<const MeanJob*>(t.job);
    job->slots[t.task_index] =
        LuminanceSumRows(job->image, job->width, t.y0, t.y1, job->lr, job->lg, job->lb);
}

// Weights the band's finished channel sums instead of each pixel, so the luminance comes from the
// same sums as the three channels. Slot order is luminance followed by the channels, which the
// driver relies on.
void MeanRGBTask(TaskFuncParams t)
{
    const MeanJob* job = static_cast<const MeanJob*>(t.job);
    float sums[3];
    ChannelSumRows(job->image, job->width, t.y0, t.y1, sums);
    float* slot = job->slots + size_t(t.task_index) * 4;
    slot[0] = sums[0] * job->lr + sums[1] * job->lg + sums[2] * job->lb;
    slot[1] = sums[0];
    slot[2] = sums[1];
    slot[3] = sums[2];
}

constexpr float kExtremaScale = 1073725440.0f;  // 65535 * 16384

// Integer luminance extrema of rows [y0, y1) with 14-bit weights.
void ExtremaRows(const u16* img, int w, int y0, int y1, int64_t wr, int64_t wg, int64_t wb,
                 int64_t& mn, int64_t& mx)
{
    // With non-negative weights that add up to at most 16384, no sum or partial sum exceeds 65535
    // * 16384 = 1073725440, below the 32-bit limit. Other weights take the 64-bit loop further
    // down.
    if (wr >= 0 && wg >= 0 && wb >= 0 && wr + wg + wb <= 16384) {
        // normalised weights: 65535 * 16384 fits a 32-bit int (vectorises)
        const int32_t r = int32_t(wr), g = int32_t(wg), b = int32_t(wb);
        // The incoming extrema are folded in rather than reset, so a caller can accumulate. They
        // are clamped first so that the narrowing cannot change their sign.
        int32_t lo = int32_t(std::min<int64_t>(mn, INT32_MAX)), hi = int32_t(std::max<int64_t>(mx, 0));
        for (int y = y0; y < y1; ++y) {
            const u16* p = img + RowElems(w) * size_t(y);
            for (int x = 0; x < w; ++x, p += 3) {
                const int32_t l = p[0] * r + p[1] * g + p[2] * b;
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
        }
        mn = std::min<int64_t>(mn, lo);
        mx = std::max<int64_t>(mx, hi);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        const u16* p = img + RowElems(w) * size_t(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const int64_t l = p[0] * wr + p[1] * wg + p[2] * wb;
            mn = std::min(mn, l);
            mx = std::max(mx, l);
        }
    }
}

// The weights are luminance weights times 16384. Both arrays are indexed by band and hold results
// already scaled back by kExtremaScale.
struct ExtremaJob
{
    const u16* image;
    int width;
    int64_t wr, wg, wb;
    float* mins;
    float* maxs;
};

void ExtremaTask(TaskFuncParams t)
{
    const ExtremaJob* job = static_cast<const ExtremaJob*>(t.job);
    // The start values are neutral: the first pixel with normalised weights always replaces the
    // minimum, and 0 is the lowest luminance such weights can give.
    int64_t mn = 2147483647, mx = 0;
    ExtremaRows(job->image, job->width, t.y0, t.y1, job->wr, job->wg, job->wb, mn, mx);
    job->mins[t.task_index] = float(mn) / kExtremaScale;
    job->maxs[t.task_index] = float(mx) / kExtremaScale;
}

// The weights are zeroed first, so they hold defined values whatever the call writes. Callers read
// them once before the run, so all bands of a measure use the same set.
void Weights(float& lr, float& lg, float& lb)
{
    lr = lg = lb = 0.0f;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
}

} // namespace

// ==================================================================== drivers

int MP_CalcCopyBandCount(long long pixels)
{
    // An image of 800 x 600 has 480000 pixels, which falls under the 500000 limit and gives at
    // most 12 bands. From 1500000 pixels on, the thread count decides.
    static const int64_t limits[] = {60000, 125000, 250000, 500000, 1000000, 1500000};
    static const int counts[] = {2, 4, 8, 12, 16, 32};
    return BandsByPixels(pixels, limits, counts, 6);
}

// Has no tiers for very small images: anything below 250000 pixels may use up to 8 bands, where
// the copy starts at 2.
int MP_CalcExpansionBandCount(long long pixels)
{
    static const int64_t limits[] = {250000, 500000, 1000000, 1500000};
    static const int counts[] = {8, 12, 16, 32};
    return BandsByPixels(pixels, limits, counts, 4);
}

int MP_CalcExtremaBandCount(float pixels)
{
    // one result slot per band: at most MP_MAX_THREADS (64)
    const int threads = std::min(ThreadCount(), MP_MAX_THREADS);
    // Small images run as one band. The 480000 pixels of an 800 x 600 image give at most 4.
    if (pixels < 125000.0f)
        return 1;
    if (pixels < 250000.0f)
        return std::min(threads, 2);
    if (pixels < 500000.0f)
        return std::min(threads, 4);
    if (pixels < 1000000.0f)
        return std::min(threads, 8);
    return threads;
}

void MP_MT_MirrorHorizontalRGB48(unsigned short* image, int width, int height)
{
    if (!image || width <= 0 || height <= 0)
        return;
    ImageJob job{image, image, width, height};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(MirrorTask, &tmpl, height, ThreadCount());
}

// A single row needs no work, so height 1 returns early. With an odd height the middle row stays
// in place: height 5 swaps rows 0 and 4, then 1 and 3.
void MP_MT_FlipVerticalRGB48(unsigned short* image, int width, int height)
{
    if (!image || width <= 0 || height <= 1)
        return;
    ImageJob job{image, image, width, height};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(FlipTask, &tmpl, height / 2, ThreadCount());
}

void MP_MT_CopyRGB48(const unsigned short* src, unsigned short* dst, int width, int height)
{
    if (!src || !dst || width <= 0 || height <= 0)
        return;
    // The pixel count is multiplied in 64 bits, since width * height can exceed an int.
    const int bands = MP_CalcCopyBandCount(int64_t(width) * height);
    ImageJob job{src, dst, width, height};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(CopyTask, &tmpl, height, bands);
}

namespace {

// Grey expansion or first-channel extraction in the expansion's bands; flip
// is XOR-ed into every value.
void RunExpansion(TaskFunc task, const u16* src, u16* dst, int width, int height, u16 flip)
{
    if (!src || !dst || width <= 0 || height <= 0)
        return;
    const int bands = MP_CalcExpansionBandCount(int64_t(width) * height);
    ImageJob job{src, dst, width, height, flip};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(task, &tmpl, height, bands);
}

}  // namespace

void MP_MT_Grey16ToRGB48(const unsigned short* src, unsigned short* dst, int width, int height)
{
    RunExpansion(Grey16Task, src, dst, width, height, 0);
}

// Viewing the signed samples as unsigned keeps their bits, and the XOR then shifts the range so
// that signed 0 becomes mid-grey 32768.
void MP_MT_Signed16ToRGB48(const short* src, unsigned short* dst, int width, int height)
{
    RunExpansion(Grey16Task, reinterpret_cast<const u16*>(src), dst, width, height, 0x8000);
}

// The inverse of MP_MT_Signed16ToRGB48, reading the first channel only: 0 becomes -32768 and 65535
// becomes 32767.
void MP_MT_RGB48ToSigned16(const unsigned short* src, short* dst, int width, int height)
{
    RunExpansion(FirstChannelTask, src, reinterpret_cast<u16*>(dst), width, height, 0x8000);
}

void MP_MT_RGB48ToGrey16(const unsigned short* src, unsigned short* dst, int width, int height)
{
    RunExpansion(FirstChannelTask, src, dst, width, height, 0);
}

void MP_MT_BlendRGB48(const unsigned short* base, unsigned short* image, int width, int height,
                      float amount)
{
    // A NaN or infinite amount leaves image untouched, as converting it to an integer would be
    // undefined.
    if (!base || !image || width <= 0 || height <= 0 || !std::isfinite(amount))
        return;
    // 64-bit products: amounts beyond the pipeline's 0..2 must not overflow
    const float scaled = std::clamp(amount * 8192.0f, -1.0e9f, 1.0e9f);
    // 8192 stands for 1.0. The cap of 1e9 acts from amounts of about 122070, and 1e9 * 65535 is
    // far inside the int64_t range.
    BlendJob job{base, image, width, int64_t(scaled)};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(BlendTask, &tmpl, height, MP_MT_GetBandCount());
}

int MP_MT_WarpRGB48(int width, int height, const unsigned short* src, unsigned short* dst,
                    float rotation, float twist, float zoom, float centreX, float centreY, int tile)
{
    // Refused arguments return 0, the same as a finished or an aborted warp. Only a failed
    // allocation returns -1, and in all these cases but the finished one dst is unchanged.
    if (!src || !dst || width <= 0 || height <= 0)
        return 0;
    const size_t bytes = RowElems(width) * size_t(height) * sizeof(u16);
    // Output is collected here because the tasks read src at arbitrary positions while rows are
    // being written. As dst is filled only at the end, it may be the same buffer as src.
    u16* tmp = static_cast<u16*>(std::malloc(bytes));
    float* sine = static_cast<float*>(std::malloc(kSineEntries * sizeof(float)));
    // Either allocation may have failed alone. Freeing a null pointer does nothing, so both can be
    // released without a test.
    if (!tmp || !sine) {
        std::free(tmp);
        std::free(sine);
        return -1;
    }

    const int threads = ThreadCount();
    SineJob sineJob{sine};
    TaskFuncParams sineTmpl{};
    sineTmpl.job = &sineJob;
    // The table must be complete before the warp starts, because any row can read entries from
    // anywhere in it.
    MP_MT_RunBands(SineTask, &sineTmpl, kSineEntries, threads);

    WarpJob job{};
    job.src = src;
    job.tmp = tmp;
    job.sine = sine;
    job.width = width;
    job.height = height;
    // Rotation counts full turns and is neutral at 0.5: phi is then -pi / 2, and the sine and
    // cosine in WarpTask give back the original direction. Rotation 0 turns the image by half a
    // turn.
    job.phi = (rotation - 0.75f) * 2.0f * 3.1415927f;
    // Neutral at twist 0.5. Twist 0 gives 0.005 radians per pixel of scaled radius, so a point at
    // radius 200 is turned by 1 radian.
    job.tau = (1.0f - twist - 0.5f) * 0.01f;
    // The inverse, because the mapping goes from output to source: zoom 0 keeps the size, and zoom
    // 1 halves the sampled radius, which doubles the content.
    job.invZoom = 1.0f / (zoom + 1.0f);
    // The centre is given as a fraction of the sides: 0.5 on a width of 800 is column 400.
    job.cx = centreX * float(width);
    job.cy = centreY * float(height);
    job.tile = tile;
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunOperatorPasses(WarpTask, &tmpl, height);

    // an abort leaves rows unwritten: keep the destination as it was
    if (MP_GetCalcAbort() != 1)
        std::memcpy(dst, tmp, bytes);
    std::free(sine);
    std::free(tmp);
    return 0;
}

// Averages every fourth pixel of strips along the four edges. Corner areas can count in both a row
// strip and a column strip. Each output pointer may be null.
void MP_CalcBorderColorRGBA8(int width, int height, const unsigned int* pixels,
                             unsigned char* r, unsigned char* g, unsigned char* b)
{
    // The strips are at most 10 pixels thick, which keeps the sums small: 4000 x 3000 gives 35000
    // samples and at most 8925000 per channel.
    int32_t sr = 0, sg = 0, sb = 0, count = 0;
    if (pixels && width > 0 && height > 0) {
        // The strip is a 25th of the side, capped at 10: height 100 gives 4 rows, 250 and more
        // give 10, and a height below 25 gives none.
        const int stripRows = std::max(0, std::min(height / 25, 10));
        const int stripCols = std::max(0, std::min(width / 25, 10));
        auto add = [&](int x, int y) {
            const unsigned int p = pixels[size_t(y) * size_t(width) + size_t(x)];
            sr += int32_t((p >> 16) & 0xFF);
            sg += int32_t((p >> 8) & 0xFF);
            sb += int32_t(p & 0xFF);
            ++count;
        };
        for (int s = 0; s < stripRows; ++s)
            for (int x = 0; x < width; x += 4) {
                add(x, s);
                add(x, height - 1 - s);
            }
        for (int s = 0; s < stripCols; ++s)
            for (int y = 0; y < height; y += 4) {
                add(s, y);
                add(width - 1 - s, y);
            }
    }
    // Mid-grey is the answer when nothing was sampled: a null or empty image, or both sides below
    // 25.
    unsigned char cr = 128, cg = 128, cb = 128;
    if (count > 0) {
        cr = (unsigned char)(sr / count);
        cg = (unsigned char)(sg / count);
        cb = (unsigned char)(sb / count);
    }
    if (r) *r = cr;
    if (g) *g = cg;
    if (b) *b = cb;
}

float MP_UI_GetAverageLuminance(float width, float height, const unsigned short* image)
{
    if (!image)
        return 0.0f;
    const int w = int(width), h = int(height);
    // An image with a side below 4 returns a neutral 0.5, while a null image returns 0.
    if (w / 4 <= 0 || h / 4 <= 0)
        return 0.5f;
    float lr, lg, lb;
    Weights(lr, lg, lb);
    // Weights are cut to 8-bit fixed point, so they can add up to slightly less than 256. Three
    // weights of 1/3 become 85 each, and a white sample gives (65535 * 255) >> 8 = 65279.
    const int64_t wr = int64_t(lr * 256.0f), wg = int64_t(lg * 256.0f), wb = int64_t(lb * 256.0f);
    float total = 0.0f;
    for (int y = 0; y < h; y += 4) {
        const u16* row = image + RowElems(w) * size_t(y);
        int64_t sum = 0;
        for (int x = 0; x < w; x += 4) {
            const u16* p = row + size_t(x) * 3;
            sum += (p[0] * wr + p[1] * wg + p[2] * wb) >> 8;
        }
        // Scales by 1 / 65536, so that white sample adds about 0.996 and not 1.
        total += float(sum) * 1.5258789e-05f;
    }
    return Clamp01(total / float((w / 4) * (h / 4)));
}

float MP_CalcMeanLuminance(float width, float height, const unsigned short* image)
{
    const int w = int(width), h = int(height);
    if (!image || w <= 0 || h <= 0)
        return 0.0f;
    float lr, lg, lb;
    Weights(lr, lg, lb);
    float total;
    // Narrow images scale each row's sums to 0..1 per pixel before adding them, which keeps the
    // float total small. Wide ones use the helper that sums a row in double and are scaled once at
    // the end.
    if (w < kWideRow) {
        total = 0.0f;
        for (int y = 0; y < h; ++y) {
            float sums[3];
            ChannelSumRows(image, w, y, y + 1, sums);
            total += sums[0] * MP_INV65535 * lr + sums[1] * MP_INV65535 * lg
                     + sums[2] * MP_INV65535 * lb;
        }
    } else {
        total = LuminanceSumRows(image, w, 0, h, lr, lg, lb) * MP_INV65535;
    }
    return Clamp01(total / (float(w) * float(h)));
}

// Adds float sums band by band, so the last digits can vary with the thread count and differ from
// MP_CalcMeanLuminance. A failed allocation returns 0, just like an empty image.
float MP_MT_CalcMeanLuminance(float width, float height, const unsigned short* image)
{
    const int w = int(width), h = int(height);
    if (!image || w <= 0 || h <= 0)
        return 0.0f;
    const int threads = ThreadCount();
    float* slots = static_cast<float*>(std::malloc(sizeof(float) * size_t(threads)));
    if (!slots)
        return 0.0f;
    // malloc leaves the slots undefined, and an image with fewer rows than threads cannot give
    // every slot a row, yet all slots are added up below.
    std::fill(slots, slots + threads, 0.0f);
    MeanJob job{image, w, 0.0f, 0.0f, 0.0f, slots};
    Weights(job.lr, job.lg, job.lb);
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(MeanTask, &tmpl, h, threads);
    float total = 0.0f;
    for (int i = 0; i < threads; ++i)
        total += slots[i];
    std::free(slots);
    return Clamp01(total * MP_INV65535 / (float(w) * float(h)));
}

// Returns 1 in all cases. Refused arguments and a failed allocation show up only as zeros in the
// outputs, and each output pointer may be null.
int MP_MT_CalcMeanLuminanceRGB(float width, float height, const unsigned short* image,
                               float* lum, float* r, float* g, float* b)
{
    const int w = int(width), h = int(height);
    float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const int threads = ThreadCount();
    float* slots = (image && w > 0 && h > 0)
                       ? static_cast<float*>(std::malloc(sizeof(float) * 4 * size_t(threads)))
                       : nullptr;
    if (slots) {
        std::fill(slots, slots + 4 * threads, 0.0f);
        MeanJob job{image, w, 0.0f, 0.0f, 0.0f, slots};
        Weights(job.lr, job.lg, job.lb);
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(MeanRGBTask, &tmpl, h, threads);
        float totals[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int i = 0; i < threads; ++i)
            for (int c = 0; c < 4; ++c)
                totals[c] += slots[4 * i + c];
        std::free(slots);
        const float pixels = float(w) * float(h);
        for (int c = 0; c < 4; ++c)
            out[c] = Clamp01(totals[c] * MP_INV65535 / pixels);
    }
    if (lum) *lum = out[0];
    if (r) *r = out[1];
    if (g) *g = out[2];
    if (b) *b = out[3];
    return 1;
}

void MP_CalcLuminanceMinMax(float width, float height, const unsigned short* image,
                            float* minimum, float* maximum)
{
    const int w = int(width), h = int(height);
    // Without pixels these values reach the outputs: a minimum of about 2.0 and a maximum of 0. A
    // minimum above the maximum thus marks an empty result.
    int64_t mn = 2147483647, mx = 0;
    if (image && w > 0 && h > 0) {
        float lr, lg, lb;
        Weights(lr, lg, lb);
        // Truncation keeps normalised weights within the 16384 limit of the 32-bit path: three
        // weights of 1/3 become 5461 each, 16383 together, and white then measures about 0.99994.
        ExtremaRows(image, w, 0, h, int64_t(lr * 16384.0f), int64_t(lg * 16384.0f),
                    int64_t(lb * 16384.0f), mn, mx);
    }
    if (minimum) *minimum = float(mn) / kExtremaScale;
    if (maximum) *maximum = float(mx) / kExtremaScale;
}

// Gives the same extrema as MP_CalcLuminanceMinMax whatever the band count, because each band
// finds its extrema in integers and their order survives the conversion to float.
void MP_MT_CalcLuminanceMinMax(float width, float height, const unsigned short* image,
                               float* minimum, float* maximum)
{
    const int w = int(width), h = int(height);
    if (!image || w <= 0 || h <= 0) {
        // Passes a null image on purpose, so that refused arguments give the same outputs as in
        // the single-threaded form.
        MP_CalcLuminanceMinMax(width, height, nullptr, minimum, maximum);
        return;
    }
    const int bands = MP_CalcExtremaBandCount(width * height);

    // bands that receive no row keep these neutral slot values
    float mins[MP_MAX_THREADS], maxs[MP_MAX_THREADS];
    std::fill(mins, mins + MP_MAX_THREADS, 1e9f);
    std::fill(maxs, maxs + MP_MAX_THREADS, 0.0f);
    ExtremaJob job{image, w, 0, 0, 0, mins, maxs};
    float lr, lg, lb;
    Weights(lr, lg, lb);
    job.wr = int64_t(lr * 16384.0f);
    job.wg = int64_t(lg * 16384.0f);
    job.wb = int64_t(lb * 16384.0f);
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(ExtremaTask, &tmpl, h, bands);
    float mn = 1e9f, mx = 0.0f;
    for (int i = 0; i < bands; ++i) {
        mn = std::min(mn, mins[i]);
        mx = std::max(mx, maxs[i]);
    }
    if (minimum) *minimum = mn;
    if (maximum) *maximum = mx;
}

// Fills steps + 1 entries, from a to b inclusive, with the natural cubic spline through n points,
// that is, with zero curvature at both ends. The x values must ascend and a must not exceed b.
// Refused arguments leave the table untouched.
void MP_CalcCubicSplineTable(float a, float b, int steps, float* table, int n, const float* x,
                             const float* y)
{
    // Bounds the work arrays, which live on the stack. The three spare entries leave room for
    // indexing from 1.
    constexpr int kMaxPoints = 501;
    if (!table || !x || !y || n < 2 || n > kMaxPoints || steps < 0)
        return;
    // indexed from 1 like the points
    float X[kMaxPoints + 3], A[kMaxPoints + 3], H[kMaxPoints + 3], Al[kMaxPoints + 3];
    float L[kMaxPoints + 3], Mu[kMaxPoints + 3], Z[kMaxPoints + 3];
    float B[kMaxPoints + 3], C[kMaxPoints + 3], D[kMaxPoints + 3];
    for (int i = 1; i <= n; ++i) {
        X[i] = x[i - 1];
        A[i] = y[i - 1];
    }
    // a repeated position gets a tiny interval instead of a division by zero
    for (int i = 1; i <= n - 1; ++i) {
        H[i] = X[i + 1] - X[i];
        if (H[i] == 0.0f)
            H[i] = 0.001f;
    }
    // Right-hand side for each inner point: three times the change of slope there. For points
    // (0,0), (1,1), (2,0) the slopes are 1 and -1, so Al[2] = -6.
    for (int i = 2; i <= n - 1; ++i)
        Al[i] = 3.0f * (A[i + 1] * H[i - 1] - A[i] * (X[i + 1] - X[i - 1]) + A[i - 1] * H[i])
                / (H[i - 1] * H[i]);
    L[1] = 1.0f;
    Mu[1] = 0.0f;
    Z[1] = 0.0f;
    // Forward elimination of the tridiagonal system; each row needs Mu and Z of the row before. In
    // the example L[2] = 4, Mu[2] = 0.25 and Z[2] = -1.5.
    for (int i = 2; i <= n - 1; ++i) {
        L[i] = 2.0f * (X[i + 1] - X[i - 1]) - H[i - 1] * Mu[i - 1];
        if (L[i] == 0.0f)
            L[i] = 0.001f;
        const float inv = 1.0f / L[i];
        Mu[i] = inv * H[i];
        Z[i] = (Al[i] - H[i - 1] * Z[i - 1]) * inv;
    }
    C[n] = 0.0f;
    // Back substitution must run downwards, as C[j] needs C[j + 1]. The example gives C[2] = -1.5,
    // C[1] = 0, B[1] = 1.5 and D[1] = -0.5, so the curve at x = 0.5 is 0.75 - 0.0625 = 0.6875.
    // With two points C and D are 0 and the result is a straight line.
    for (int j = n - 1; j >= 1; --j) {
        C[j] = Z[j] - Mu[j] * C[j + 1];
        const float inv = 1.0f / H[j];
        B[j] = (A[j + 1] - A[j]) * inv - (2.0f * C[j] + C[j + 1]) * H[j] * 0.333333f;
        D[j] = (C[j + 1] - C[j]) * inv * 0.333333f;
    }

    // With steps 0 the single entry is the value at a.
    const float step = steps > 0 ? (b - a) * (1.0f / float(steps)) : 0.0f;
    float p = a;
    int s = 1;
    for (int k = 0; k <= steps; ++k) {
        // The segment index only moves forward, which is why positions have to rise. It stops at n
        // - 1, so positions past the last point continue the last cubic, and positions before the
        // first point continue the first one.
        while (s < n - 1 && p >= X[s + 1])
            ++s;
        const float t = p - X[s];
        const float v = ((D[s] * t + C[s]) * t + B[s]) * t + A[s];
        // Only the lower side is clamped; an overshoot above the highest point stays in the table.
        table[k] = v < 0.0f ? 0.0f : v;
        p += step;
    }
}

// ==================================================================== weighted contrast

namespace {

struct WeightedContrastJob
{
    const u16* rgb;
    const u16* weight;
    int width, height, step;
    double* sums;       // per band: sum of S^(1/8) * weight
    double* maxima;     // per band: largest S
    long long* counts;  // per band: samples taken
};

inline int PixelSum(const u16* rgb, size_t index)
{
    return int(rgb[index * 3]) + int(rgb[index * 3 + 1]) + int(rgb[index * 3 + 2]);
}

// For each grid sample, S is the sum of absolute differences between the pixel's channel sum and
// those of its eight neighbours. S is at most 8 * 196605 = 1572840, which fits an int.
void WeightedContrastTask(TaskFuncParams t)
{
    const WeightedContrastJob* job = static_cast<const WeightedContrastJob*>(t.job);
    const int w = job->width, h = job->height, k = job->step;
    double sum = 0.0, largest = 0.0;
    long long count = 0;
    // Rounds y0 up to a multiple of the step, so the sampled rows are the same however the image
    // is split: y0 = 10 with step 3 starts at 12.
    const int first = ((t.y0 + k - 1) / k) * k;
    for (int y = first; y < t.y1; y += k) {
        // At the top and bottom edge the missing row is replaced by the edge row itself. Columns
        // are not clamped: x stays within 1 to w - 2, so an image narrower than 3 pixels yields no
        // samples.
        const size_t rows[3] = {size_t(std::max(y - 1, 0)) * size_t(w), size_t(y) * size_t(w),
                                size_t(std::min(y + 1, h - 1)) * size_t(w)};
        const size_t row = size_t(y) * size_t(w);
        for (int x = 1; x < w - 1; x += k) {
            const int c = PixelSum(job->rgb, row + size_t(x));
            int s = 0;
            for (int r = 0; r < 3; ++r)
                for (int dx = -1; dx <= 1; ++dx)
                    if (r != 1 || dx != 0)
                        s += std::abs(PixelSum(job->rgb, rows[r] + size_t(x + dx)) - c);
            // The eighth root flattens large differences: S = 256 counts 2 and S = 65536 counts
            // only 4. The weight is the one at the centre pixel.
            sum += std::pow(double(s), 0.125) * double(job->weight[row + size_t(x)]);
            largest = std::max(largest, double(s));
            ++count;
        }
    }
    job->sums[t.task_index] = sum;
    job->maxima[t.task_index] = largest;
    job->counts[t.task_index] = count;
}

} // namespace

double MP_MT_CalcWeightedContrast(const unsigned short* rgb, const unsigned short* weight, int w, int h)
{
    if (!rgb || !weight || w <= 0 || h <= 0)
        return 0.0;
    const long long pixels = (long long)w * h;
    // Coarser grids bound the work on large images: 1920 x 1080 has 2073600 pixels and uses step
    // 2, so about a quarter of them are sampled.
    const int step = pixels < 1000000 ? 1 : pixels < 4000000 ? 2 : pixels < 9000000 ? 3
                     : pixels < 16000000 ? 4 : 5;
    // The result arrays have MP_MAX_THREADS entries, so the band count must not exceed that.
    const int bands = std::min(ThreadCount(), MP_MAX_THREADS);
    double sums[MP_MAX_THREADS] = {}, maxima[MP_MAX_THREADS] = {};
    long long counts[MP_MAX_THREADS] = {};
    WeightedContrastJob job{rgb, weight, w, h, step, sums, maxima, counts};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(WeightedContrastTask, &tmpl, h, bands);
    double total = 0.0;
    long long samples = 0;
    for (int i = 0; i < bands; ++i) {
        // Each band is scaled by its own largest S, so a term is at most its weight, and the split
        // into bands enters the result. The floor of 0.001 avoids a division by zero in a flat
        // band, whose sum is 0 anyway.
        total += sums[i] / std::pow(std::max(0.001, maxima[i]), 0.125);
        samples += counts[i];
    }
    // The result is on the scale of the weights: if S is equal everywhere and not 0, it is the
    // mean weight of the samples. Without samples it is 0.
    return total / double(std::max(1LL, samples));
}
