/*
 * Corrects images with dark, flat and bias frames and averages stacks of frames, all on
 * interleaved 16-bit RGB. The public functions check their input, fill a job block and run band
 * functions over the rows, each band writing its own rows or its own slot. Dark frame repair flags
 * hot pixels once and then runs its passes between two buffers. Stacking adds frames into a sum
 * the caller owns and divides it later by a count the caller supplies. Light frame calibration
 * first needs the flat's channel means and then corrects the image in place.
 */
#include "engine/calibrate/mp_calibrate.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

typedef unsigned short u16;

// Bits 0..2 tell that the pixel itself is hot, per channel. A pixel hot just in red gets 0x11, and
// a cool pixel beside it gets 0x10: it is repaired too, but still counts as a clean sample for
// others.
enum : u16 {
    kOwnR = 0x01,
    kOwnG = 0x02,
    kOwnB = 0x04,
    kReplace = 0x70,   // bits 4..6: the pixel or a neighbour is hot in that channel
};

// Shared by the dark, flat and stacking stages. Each caller fills the fields its stage reads and
// leaves the rest zero, so a new stage must not rely on fields set elsewhere.
struct SCalibrateJob
{
    int width;
    int height;
    int radius;
    int threshold;
    const u16* src;        // pass source
    u16* dst;              // pass destination
    const u16* frame;      // dark or flat frame
    u16* flags;
    // Scaled so that 16384 is 1.0; DarkPassBand turns them into a blend weight.
    uint64_t wr, wg, wb;   // 14-bit luminance weights
    float lumr, lumg, lumb;
    // Mean luminance of the flat on a 0..1 scale; FlatBand multiplies it by 65535 to compare it
    // with raw pixels.
    float lm;              // flat means
    // Channel mean over the average of the three means, so a neutral flat has 1, 1, 1.
    float share[3];
    float strength;
    unsigned* sum;
    const unsigned* sums;  // average: the stacked sums
    unsigned count;
    u16* out16;
    float* outFloat;
};

inline int Threads()
{
    return MP_Max(1, MP_GetThreadCount());
}

// Callers keep the job on their stack and start the next stage right after, so the bands must be
// finished on return.
void RunStage(TaskFunc fn, SCalibrateJob* job)
{
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunBands(fn, &tmpl, job->height, Threads());
}

// ---- dark frame -----------------------------------------------------------------

inline u16 OwnBits(const u16* px, int threshold)
{
    // The test is strict: a value equal to the threshold is not hot, and a threshold of 65535
    // flags nothing.
    u16 f = 0;
    if (px[0] > threshold)
        f |= kOwnR;
    if (px[1] > threshold)
        f |= kOwnG;
    if (px[2] > threshold)
        f |= kOwnB;
    return f;
}

// Tests the dark frame, not the image, at the pixel and its four direct neighbours; diagonals do
// not count. At the border the clamped neighbour is the pixel itself, which adds nothing new.
void FlagBand(TaskFuncParams t)
{
    const SCalibrateJob* job = static_cast<const SCalibrateJob*>(t.job);
    const int W = job->width, H = job->height, thr = job->threshold;
    const u16* d = job->frame;
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t up = size_t(MP_Max(y - 1, 0)) * size_t(W);
        const size_t row = size_t(y) * size_t(W);
        const size_t down = size_t(MP_Min(y + 1, H - 1)) * size_t(W);
        for (int x = 0; x < W; ++x) {
            const u16 own = OwnBits(d + 3 * (row + size_t(x)), thr);
            const u16 any = own | OwnBits(d + 3 * (up + size_t(x)), thr) |
                            OwnBits(d + 3 * (down + size_t(x)), thr) |
                            OwnBits(d + 3 * (row + size_t(MP_Max(x - 1, 0))), thr) |
                            OwnBits(d + 3 * (row + size_t(MP_Min(x + 1, W - 1))), thr);
            // The low bits must stay free of neighbour hits, because DarkPassBand uses them to
            // decide which samples are clean.
            job->flags[row + size_t(x)] = u16(own | (any << 4));
        }
    }
}

void DarkPassBand(TaskFuncParams t)
{
    const SCalibrateJob* job = static_cast<const SCalibrateJob*>(t.job);
    const int W = job->width, H = job->height, r = job->radius;
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t row = size_t(y) * size_t(W);
        const u16* s = job->src + 3 * row;
        u16* o = job->dst + 3 * row;
        for (int x = 0; x < W; ++x) {
            // A hit in one channel sends all three through the repair. Other pixels still have to
            // be copied, since dst is a different buffer and becomes the source of the next pass.
            if (!(job->flags[row + size_t(x)] & kReplace)) {
                o[3 * x] = s[3 * x];
                o[3 * x + 1] = s[3 * x + 1];
                o[3 * x + 2] = s[3 * x + 2];
                continue;
            }
            // 64-bit window sums: any radius is safe.
            uint64_t clean[3] = {0, 0, 0}, all[3] = {0, 0, 0};
            uint64_t nClean[3] = {0, 0, 0}, nAll = 0;
            // The window is cut at the image border instead of repeating edge pixels, so nAll
            // varies but is at least 1.
            const int y0 = MP_Max(y - r, 0), y1 = MP_Min(y + r, H - 1);
            const int x0 = MP_Max(x - r, 0), x1 = MP_Min(x + r, W - 1);
            for (int yy = y0; yy <= y1; ++yy) {
                const size_t wrow = size_t(yy) * size_t(W);
                for (int xx = x0; xx <= x1; ++xx) {
                    const u16* px = job->src + 3 * (wrow + size_t(xx));
                    const u16 f = job->flags[wrow + size_t(xx)];
                    for (int c = 0; c < 3; ++c) {
                        all[c] += px[c];
                        // Clean is judged per channel: a pixel hot in red still adds its green and
                        // blue.
                        if (!(f & (1u << c))) {
                            clean[c] += px[c];
                            ++nClean[c];
                        }
                    }
                    ++nAll;
                }
            }
            const u16* px = s + 3 * x;
            // Luminance as a 14-bit weight for keeping the old value, so bright pixels change
            // little and dark ones move to the mean. The unsigned 16384 - a below relies on
            // weights that add up to no more than 1.
            const uint64_t a = (job->wr * px[0] + job->wg * px[1] + job->wb * px[2]) >> 16;
            for (int c = 0; c < 3; ++c) {
                // If all samples in the window are hot in this channel, their plain mean is used,
                // which avoids a division by zero.
                const uint64_t m = nClean[c] ? clean[c] / nClean[c] : all[c] / nAll;
                // Grey 1000 with weights adding up to 16384 gives a = 250; with a mean of 200 the
                // result is (1000 * 250 + 16134 * 200) >> 14 = 212.
                o[3 * x + c] = u16((uint64_t(px[c]) * a + (16384u - a) * m) >> 14);
            }
        }
    }
}

// ---- flat frame -------------------------------------------------------------------

void FlatBand(TaskFuncParams t)
{
    const SCalibrateJob* job = static_cast<const SCalibrateJob*>(t.job);
    const size_t W = size_t(job->width);
    const float b = job->strength;
    // Lower limit for both divisors, so a black flat pixel gives a huge gain that the clamp
    // catches, not a division by zero.
    const float floor = 1.0f / 65535.0f;
    for (int y = t.y0; y < t.y1; ++y) {
        u16* img = job->dst + 3 * W * size_t(y);
        const u16* fl = job->frame + 3 * W * size_t(y);
        for (size_t x = 0; x < W; ++x, img += 3, fl += 3) {
            const float rf = fl[0], gf = fl[1], bf = fl[2];
            const float lf = MP_MaxF(job->lumr * rf + job->lumg * gf + job->lumb * bf, floor);
            const float sf = MP_MaxF(rf + gf + bf, floor);
            // Mean over local luminance, blended with 1 by the strength. At full strength a mean
            // of 0.4 and a grey flat pixel of 13107 give 26214 / 13107, a gain of about 2.
            const float gain = (65535.0f * job->lm / lf) * b + (1.0f - b);
            for (int c = 0; c < 3; ++c) {
                const float v = float(img[c]) * gain;
                // The bracket compares the channel's share in the whole flat with its share at
                // this pixel. A spot redder than the flat's average gets a factor below 1 for red.
                // At strength 0 gain and formula both reduce to the input value.
                const float cv = v * b * (1.0f + job->share[c] - 3.0f * float(fl[c]) / sf) +
                                 (1.0f - b) * v;
                img[c] = u16(MP_ClampF(cv, 0.0f, 65535.0f));
            }
        }
    }
}

// ---- accumulation ---------------------------------------------------------------------

void AccumulateBand(TaskFuncParams t)
{
    const SCalibrateJob* job = static_cast<const SCalibrateJob*>(t.job);
    const size_t n = 3 * size_t(job->width);
    const size_t first = n * size_t(t.y0), end = n * size_t(t.y1);
    // Nothing here clears sum, so it must be zeroed before the first frame. With 32-bit unsigned,
    // 65537 full-white frames still fit: 65535 * 65537 = 2^32 - 1.
    for (size_t i = first; i < end; ++i)
        job->sum[i] += job->src[i];
}

void AverageBand(TaskFuncParams t)
{
    const SCalibrateJob* job = static_cast<const SCalibrateJob*>(t.job);
    const size_t n = 3 * size_t(job->width);
    const size_t first = n * size_t(t.y0), end = n * size_t(t.y1);
    const unsigned count = job->count;
    const float fcount = float(count);
    // The two outputs are independent and may be null. The 16-bit average drops the fraction (sum
    // 7 over 2 frames gives 3), while the float output is scaled to 0..1 and keeps it.
    if (job->out16)
        for (size_t i = first; i < end; ++i)
            job->out16[i] = u16(job->sums[i] / count);
    if (job->outFloat)
        for (size_t i = first; i < end; ++i)
            job->outFloat[i] = (float(job->sums[i]) / 65535.0f) / fcount;
}

}  // namespace

void MP_UI_CalibrateDarkFrame(int passes, unsigned short* image, const unsigned short* dark,
                              unsigned width, int height, int radius, int threshold)
{
    const double stamp = MP_GetTimestamp();
    const int n = MP_Max(1, passes);
    const int W = int(width);
    // Zero for an empty size, and also for a width that turns negative as int; no buffers are then
    // allocated and the image stays as it is.
    const uint64_t pixels = (W > 0 && height > 0) ? uint64_t(W) * uint64_t(height) : 0;
    u16* second = nullptr;
    u16* flags = nullptr;
    if (image && dark && pixels) {
        // 6 bytes hold one RGB pixel, and the flags below take 2. If either block is missing, the
        // work is skipped but the log line is still printed.
        second = static_cast<u16*>(std::malloc(size_t(pixels) * 6));
        flags = static_cast<u16*>(std::malloc(size_t(pixels) * 2));
    }
    if (second && flags) {
        SCalibrateJob job{};
        job.width = W;
        job.height = height;
        // Radius 0 makes the window the pixel itself, so the mean equals the old value and the
        // image does not change.
        job.radius = MP_Max(0, radius);
        job.threshold = threshold;
        job.frame = dark;
        job.flags = flags;
        float lr, lg, lb;
        MP_GetLuminanceWeights(&lr, &lg, &lb);
        job.wr = lr > 0.0f ? uint64_t(lr * 16384.0f) : 0;
        job.wg = lg > 0.0f ? uint64_t(lg * 16384.0f) : 0;
        job.wb = lb > 0.0f ? uint64_t(lb * 16384.0f) : 0;
        // Flags come from the dark frame alone, so one run serves all passes.
        RunStage(FlagBand, &job);
        u16* bufs[2] = {image, second};
        for (int pass = 0; pass < n; ++pass) {
            job.src = bufs[pass & 1];
            job.dst = bufs[(pass + 1) & 1];
            RunStage(DarkPassBand, &job);
        }
        // Pass 0 writes to second, pass 1 back to image, so after an odd number of passes the
        // result lies in second and has to be copied.
        if (n & 1)
            std::memcpy(image, second, size_t(pixels) * 6);
    }
    std::free(second);
    std::free(flags);
    std::printf("MP_UI_CalibrateDarkFrame: s=%d, It=%d, sigma=%d - %f ms \r\n", radius, n, threshold,
                MP_GetElapsedMs(stamp));
    std::fflush(stdout);
}

void MP_UI_CalibrateFlatFrame(unsigned short* image, const unsigned short* flat, int width,
                              int height, float strength)
{
    const double stamp = MP_GetTimestamp();
    float lm = 0.0f, rm = 0.0f, gm = 0.0f, bm = 0.0f;
    if (image && flat && width > 0 && height > 0)
        MP_MT_CalcMeanLuminanceRGB(float(width), float(height), flat, &lm, &rm, &gm, &bm);
    // The means start at 0, so missing frames or an empty size end here as well. The negated test
    // also catches a NaN mean.
    if (!(lm > 0.0f)) {
        // A black flat (or one whose means could not be had) would only darken.
        std::printf("MP_UI_CalibrateFlatFrame: flat frame without light - skipped \r\n");
        std::fflush(stdout);
        return;
    }
    SCalibrateJob job{};
    job.width = width;
    job.height = height;
    job.dst = image;
    job.frame = flat;
    job.lm = lm;
    job.strength = MP_ClampF(strength, 0.0f, 1.0f);
    MP_GetLuminanceWeights(&job.lumr, &job.lumg, &job.lumb);
    // The factor 65535 cancels out in the shares; the lower limit keeps the division defined.
    const float sm = MP_MaxF(65535.0f * (rm + gm + bm), 0.001f);
    job.share[0] = 3.0f * 65535.0f * rm / sm;
    job.share[1] = 3.0f * 65535.0f * gm / sm;
    job.share[2] = 3.0f * 65535.0f * bm / sm;
    RunStage(FlatBand, &job);
    std::printf("MP_UI_CalibrateFlatFrame %f (%f,%f,%f): %f - %f ms \r\n", double(lm), double(rm),
                double(gm), double(bm), double(strength), MP_GetElapsedMs(stamp));
    std::fflush(stdout);
}

int MP_MT_AccumulateRGB48(int width, int height, unsigned* sum, const unsigned short* image)
{
    if (!sum || !image)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    SCalibrateJob job{};
    job.width = width;
    job.height = height;
    job.src = image;
    job.sum = sum;
    RunStage(AccumulateBand, &job);
    return MP_SUCCESS;
}

// Another name for MP_MT_AccumulateRGB48 with the same argument order and results.
int MP_MT_AddToStack(int width, int height, unsigned* sum, const unsigned short* image)
{
    return MP_MT_AccumulateRGB48(width, height, sum, image);
}

int MP_MT_AverageStack(int width, int height, const unsigned* sum, int count, unsigned short* out16,
                       float* outFloat)
{
    if (!sum)
        return MP_ZEROPOINTER;
    // A count below 1 is refused because AverageBand divides by it. The count must match the
    // number of frames added, as the sums do not record it.
    if (width <= 0 || height <= 0 || count < 1)
        return MP_BADSIZE;
    SCalibrateJob job{};
    job.width = width;
    job.height = height;
    job.sums = sum;
    job.count = unsigned(count);
    job.out16 = out16;
    job.outFloat = outFloat;
    RunStage(AverageBand, &job);
    return MP_SUCCESS;
}

// ---- light frames with master frames --------------------------------------------------

namespace {

struct SLightJob
{
    int width;
    int height;
    u16* image;
    const u16* dark;
    const u16* flat;
    const u16* bias;
    // Sized for MP_MAX_THREADS and indexed by task_index, so the number of bands must not exceed
    // that.
    double bandSums[MP_MAX_THREADS][3];   // flat field sums per band
    // Channel means of flat minus bias in raw 16-bit units, unlike the 0..1 mean in SCalibrateJob.
    float mean[3];
};

void FlatSumBand(TaskFuncParams t)
{
    SLightJob* job = static_cast<SLightJob*>(t.job);
    double s[3] = { 0.0, 0.0, 0.0 };
    const size_t w3 = size_t(job->width) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        const u16* f = job->flat + size_t(y) * w3;
        const u16* b = job->bias ? job->bias + size_t(y) * w3 : nullptr;
        // Differences below zero count as 0, so noise in the bias cannot pull the mean down.
        for (size_t i = 0; i < w3; i += 3)
            for (int c = 0; c < 3; ++c)
                s[c] += double(MP_Max(int(f[i + c]) - (b ? int(b[i + c]) : 0), 0));
    }
    for (int c = 0; c < 3; ++c)
        job->bandSums[t.task_index][c] = s[c];
}

void CalibrateLightBand(TaskFuncParams t)
{
    const SLightJob* job = static_cast<const SLightJob*>(t.job);
    const size_t w3 = size_t(job->width) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t row = size_t(y) * w3;
        u16* p = job->image + row;
        const u16* d = job->dark ? job->dark + row : nullptr;
        const u16* f = job->flat ? job->flat + row : nullptr;
        const u16* b = job->bias ? job->bias + row : nullptr;
        for (size_t i = 0; i < w3; i += 3)
            for (int c = 0; c < 3; ++c) {
                // Stays signed: a pixel darker than the dark frame goes negative here and ends as
                // 0 in the final limit.
                float v = float(int(p[i + c]) - (d ? int(d[i + c]) : 0));
                if (f) {
                    // At least 1, as it is the divisor. Image 1000, dark 200, flat 5000, bias 1000
                    // and mean 8000 give 800 * 8000 / 4000 = 1600.
                    const float field = float(MP_Max(int(f[i + c]) - (b ? int(b[i + c]) : 0), 1));
                    v = v * job->mean[c] / field;
                }
                // Adding 0.5 rounds to nearest. With neither dark nor flat the pixel comes back
                // unchanged.
                p[i + c] = u16(v <= 0.0f ? 0.0f : (v >= 65535.0f ? 65535.0f : v + 0.5f));
            }
    }
}

}  // namespace

int MP_MT_CalibrateLightFrame(int width, int height, unsigned short* image, const unsigned short* dark,
                              const unsigned short* flat, const unsigned short* bias)
{
    if (!image)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    // Zeroed memory is needed because the sums of all MP_MAX_THREADS slots are added later, used
    // or not. A failed allocation returns the same code as a null image.
    SLightJob* job = static_cast<SLightJob*>(std::calloc(1, sizeof(SLightJob)));
    if (!job)
        return MP_ZEROPOINTER;
    job->width = width;
    job->height = height;
    job->image = image;
    job->dark = dark;
    job->flat = flat;
    // The bias corrects the flat and is never taken from the light itself, so without a flat it
    // has no effect.
    job->bias = flat ? bias : nullptr;
    const int bands = MP_Min(Threads(), MP_MAX_THREADS);
    TaskFuncParams tmpl{};
    tmpl.job = job;
    if (flat) {
        // Has to finish before CalibrateLightBand starts, which reads the means made from these
        // sums.
        MP_MT_RunBands(FlatSumBand, &tmpl, height, bands);
        const double n = double(width) * double(height);
        for (int c = 0; c < 3; ++c) {
            double s = 0.0;
            for (int k = 0; k < MP_MAX_THREADS; ++k)
                s += job->bandSums[k][c];
            job->mean[c] = float(s / n);
        }
    }
    MP_MT_RunBands(CalibrateLightBand, &tmpl, height, bands);
    std::free(job);
    return MP_SUCCESS;
}
