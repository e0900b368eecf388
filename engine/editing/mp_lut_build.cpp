/*
 * Builds 3D colour tables from the statistics of one picture, from a Hald picture, or from a pair
 * of pictures that show the same scene before and after a change. For a single picture,
 * MP_LUTImageStats fills a struct that MP_LUTFromImageStats turns into curves and hue weights. For
 * a pair, an accumulate call adds integer samples to the caller's buffers, and MP_LUTDiffFinish
 * then divides them, fills the gaps and writes the table. Parallel work runs through
 * MP_MT_RunBands with a job struct on the caller's stack, and the tasks need no lock because they
 * write to disjoint memory.
 */
#include "engine/editing/mp_lut_build.h"

#include "engine/editing/mp_lut3d.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// ---- statistics ----------------------------------------------------------------

// The statistics run as three histogram tasks (one channel each, straight
// into the result) and a fixed number of hue bands, so the float sums do not
// depend on the thread count and no task needs a histogram of its own.
constexpr int kStatsHueBands = 8;
// Task numbers 0 to 2 are the channels and 3 to 10 the hue bands. LUTStatsTask decodes them in
// that order, so both places must change together.
constexpr int kStatsTasks = 3 + kStatsHueBands;

// Shared by all statistics tasks: a channel task writes its own row of stats->cumulative, a hue
// task its own row of hue, and the picture is just read.
struct SStatsJob
{
    const unsigned short* image;
    int64_t count;
    MP_SLUTImageStats* stats;
    double (*hue)[360];  // one row per hue band
};

// Runs the one task that y0 names. It does not look at y1, so the caller must ask for as many
// bands as there are tasks.
void LUTStatsTask(TaskFuncParams t)
{
    const auto* job = static_cast<const SStatsJob*>(t.job);
    const int task = t.y0;
    if (task < 3) {
        uint32_t* hist = job->stats->cumulative[task];
        std::memset(hist, 0, sizeof(uint32_t) * 65536);
        const unsigned short* px = job->image + task;
        for (int64_t i = 0; i < job->count; ++i, px += 3)
            ++hist[*px];
        // Turns the counts into running totals in place, so the last entry equals the pixel count.
        // Stopping before 65535 keeps hist[k + 1] inside the array.
        for (int k = 0; k < 65535; ++k)
            hist[k + 1] += hist[k];
        return;
    }
    const int band = task - 3;
    double* hue = job->hue[band];
    std::memset(hue, 0, sizeof(double) * 360);
    // Both bounds use one formula, so a band ends where the next begins and no pixel is lost or
    // counted twice. With 10 pixels, band 0 takes pixel 0 and band 7 takes pixels 8 and 9.
    const int64_t first = job->count * band / kStatsHueBands;
    const int64_t end = job->count * (band + 1) / kStatsHueBands;
    const unsigned short* px = job->image + first * 3;
    for (int64_t i = first; i < end; ++i, px += 3) {
        float h, s, v;
        MP_RGBtoHSV(float(px[0]) * MP_INV65535, float(px[1]) * MP_INV65535, float(px[2]) * MP_INV65535, &h, &s,
                    &v);
        // Greys carry no hue and are left out. The small power flattens saturation, so a faint
        // colour weighs almost as much as a strong one: 0.01 gives about 0.63, 1 gives 1.
        if (s > 0.0f)
            hue[std::min(359, int(h * 359.0f))] += double(std::pow(s, 0.1f));
    }
}

// A NaN fails both comparisons and is returned as it is.
float LUTBuildClamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// ---- image difference -------------------------------------------------------------

// Each band reads the whole pass, so few bands pay off.
constexpr int kDiffBandsMax = 2;

// Every band reads the whole pass but adds only the samples whose blue cell
// lies in its own range, straight into the shared sums: the bands touch
// disjoint cells, so no band needs memory of its own.
struct SDiffJob
{
    int w;
    int h;
    int ystep;
    int A;  // 0: the full pass
    const unsigned short* F;
    const unsigned short* P;
    // Points at a table on the stack of LUTDiffRun, so a job must not outlive that call.
    const unsigned char* fullCell;  // 65536 entries
    uint64_t* sums;
    uint64_t* counts;
    int bandStart[kDiffBandsMax + 1];  // blue cells of band b: bandStart[b] .. bandStart[b + 1] - 1
};

// Grid cell 0..63 of a channel value. For v = 40000 the full pass gives 38; with A = 125 the value
// drops to 19531 and the cell to 18. The products fit 32 bits. With A = 255 even 65535 ends in
// cell 62, so cell 63 is filled by the full pass alone.
inline unsigned LUTDiffCellOf(const SDiffJob& job, unsigned v)
{
    return job.A ? (63u * ((v * unsigned(job.A)) >> 8)) >> 16 : job.fullCell[v];
}

// Rows and columns of a pass: the full pass takes every pixel; an exposure
// pass every ystep-th row and the column pairs (an odd width leaves its last
// column out).
inline int LUTDiffRows(const SDiffJob& job)
{
    // Rounds up, so the rows are 0, ystep, 2 * ystep and so on below h: 10 rows at a step of 4
    // give the 3 rows 0, 4 and 8.
    return job.A ? (job.h + job.ystep - 1) / job.ystep : job.h;
}

// A picture one pixel wide has no columns in the exposure passes; LUTDiffRun tests for that before
// it starts a pass.
inline int LUTDiffColumns(const SDiffJob& job)
{
    return job.A ? job.w & ~1 : job.w;
}

// Adds the samples of band y0 for the current pass. The bands come from LUTDiffPartition, which
// must have run for the same A, as the blue cell of a sample changes with the exposure.
void LUTDiffTask(TaskFuncParams t)
{
    const auto* job = static_cast<const SDiffJob*>(t.job);
    const unsigned lo = unsigned(job->bandStart[t.y0]), hi = unsigned(job->bandStart[t.y0 + 1]);
    const int rows = LUTDiffRows(*job), columns = LUTDiffColumns(*job);
    const size_t step = job->A ? size_t(job->ystep) : 1;
    const unsigned A = unsigned(job->A);
    uint64_t* sums = job->sums;
    uint64_t* counts = job->counts;
    for (int j = 0; j < rows; ++j) {
        const size_t row = size_t(j) * step * size_t(job->w) * 3;
        const unsigned short* f = job->F + row;
        const unsigned short* p = job->P + row;
        for (int x = 0; x < columns; ++x, f += 3, p += 3) {
            // Blue is tested first, so a sample of another band costs one cell lookup. The blue
            // cell is also the highest part of the cell index, which makes a band's cells one
            // unbroken block.
            const unsigned b = LUTDiffCellOf(*job, f[2]);
            if (b < lo || b >= hi)
                continue;
            const size_t cell = size_t(LUTDiffCellOf(*job, f[0])) + 64 * size_t(LUTDiffCellOf(*job, f[1])) + 4096 * size_t(b);
            uint64_t* s = sums + 3 * cell;
            if (A) {
                // The output is dimmed by the same factor as the input, so input and output stay a
                // matching pair at the lower exposure.
                s[0] += (unsigned(p[0]) * A) >> 8;
                s[1] += (unsigned(p[1]) * A) >> 8;
                s[2] += (unsigned(p[2]) * A) >> 8;
            } else {
                s[0] += p[0];
                s[1] += p[1];
                s[2] += p[2];
            }
            ++counts[cell];
        }
    }
}

// Splits the 64 blue cells into at most `bands` ranges of about equal sample
// counts (from every few rows); returns the number of ranges.
int LUTDiffPartition(SDiffJob& job, int bands)
{
    const int rows = LUTDiffRows(job), columns = LUTDiffColumns(job);
    int64_t hist[64] = {};
    int64_t total = 0;
    // Reads about a million samples at large sizes: 24 million pixels take every 24th row. The
    // histogram merely balances the load; a poor estimate changes the time, not the sums.
    const int every = std::max(1, int(int64_t(rows) * columns / 1000000));
    const size_t step = job.A ? size_t(job.ystep) : 1;
    for (int j = 0; j < rows; j += every) {
        const unsigned short* f = job.F + size_t(j) * step * size_t(job.w) * 3;
        for (int x = 0; x < columns; ++x, f += 3) {
            ++hist[LUTDiffCellOf(job, f[2])];
            ++total;
        }
    }
    int used = 0;
    job.bandStart[0] = 0;
    int64_t run = 0;
    // With two bands and 100 samples the first range closes at the first blue cell where the
    // running count reaches 50. With one band the loop does not run and the range is 0..63.
    for (int c = 0; c < 64 && used < bands - 1; ++c) {
        run += hist[c];
        // Close a range once it holds its share; empty ranges are never made.
        if (run * bands >= total * (used + 1) && hist[c] > 0 && c < 63)
            job.bandStart[++used] = c + 1;
    }
    // The last range always ends at 64, so the ranges cover the blue cells without a gap,
    // including cells that the row sampling missed.
    job.bandStart[++used] = 64;
    return used;
}
} // namespace

// ---- LUT from an image -------------------------------------------------------------

bool MP_LUTImageStats(const unsigned short* image, int64_t count, MP_SLUTImageStats* stats)
{
    // The running totals are 32-bit, so a larger pixel count would wrap in the last entries.
    if (!image || !stats || count <= 0 || count > int64_t(UINT32_MAX))
        return false;
    // Left uninitialised, since each hue task clears its own row before adding.
    double hue[kStatsHueBands][360];
    SStatsJob job{image, count, stats, hue};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(LUTStatsTask, &tmpl, kStatsTasks, kStatsTasks);
    const double scale = 30.0 / double(count);
    for (int e = 0; e < 360; ++e) {
        // The bands are added in fixed order, which keeps the rounding of the double sums the same
        // from run to run.
        double sum = 0.0;
        for (int b = 0; b < kStatsHueBands; ++b)
            sum += hue[b][e];
        stats->hue[e] = float(sum * scale);
    }
    stats->pixels = count;
    return true;
}

void MP_LUTImageQuantiles(const uint32_t* cumulative, int64_t pixels, int n, int* quantiles)
{
    // Set before the checks, so the caller gets defined values even when the arguments are
    // rejected.
    for (int l = 0; l < 64; ++l)
        quantiles[l] = 65536;
    if (!cumulative || n < 2 || n > 64)
        return;
    const uint32_t* end = cumulative + 65536;
    for (int l = 0; l < n; ++l) {
        // Take n = 3 and 100 pixels: the targets are 0, 50 and 100. Entry 0 looks for a count
        // above 0 and finds the darkest value present, where a test for "at least 0" would give 0
        // at once. Entry 2 looks for a count of at least 100 and finds the brightest value
        // present, where "above 100" would find nothing.
        const int64_t t = int64_t(l) * pixels / (n - 1);
        const uint32_t* at = l < n / 2 ? std::upper_bound(cumulative, end, uint64_t(t),
                                                          [](uint64_t v, uint32_t c) { return v < c; })
                                       : std::lower_bound(cumulative, end, uint64_t(t),
                                                          [](uint32_t c, uint64_t v) { return c < v; });
        if (at != end)
            quantiles[l] = int(at - cumulative);
    }
}

void MP_LUTSmoothHueWeights(const float* hue, float* smoothed)
{
    float w[121];
    float total = 0.0f;
    for (int m = -60; m <= 60; ++m) {
        // The weight falls from 1 at the centre to 0 at 60 entries away, and the weights add up to
        // about 40. A picture of one hue at full saturation has 30 in one entry, which smooths to
        // about 0.75 there.
        const float q = float(60 - std::abs(m)) / 60.0f;
        w[m + 60] = q * q;
        total += q * q;
    }
    for (int a = 0; a < 360; ++a) {
        float sum = 0.0f;
        // Adding 360 before the remainder keeps the index from going negative: a = 0 and m = -60
        // read entry 300.
        for (int m = -60; m <= 60; ++m)
            sum += w[m + 60] * hue[(a + m + 360) % 360];
        smoothed[a] = LUTBuildClamp01(sum / total);
    }
}

void MP_LUTFromImageStats(const MP_SLUTImageStats* stats, int n, bool type1, bool type2, bool type3, float* lut)
{
    if (!stats || !lut || !MP_LUTSizeValid(n))
        return;
    int q[3][64];
    for (int c = 0; c < 3; ++c)
        MP_LUTImageQuantiles(stats->cumulative[c], stats->pixels, n, q[c]);
    float S[360];
    MP_LUTSmoothHueWeights(stats->hue, S);
    float gamma[3];
    // A dark median gives a gamma above 1 and so a darker curve: 16384 gives 1.275, 49152 gives
    // 0.725. As the quantile lies in 0..65536, gamma stays within 0.45..1.55.
    for (int c = 0; c < 3; ++c)
        gamma[c] = (0.5f - float(q[c][n / 2]) / 65536.0f) * 1.1f + 1.0f;
    const int count = int(type1) + int(type2) + int(type3);
    const float inv = 1.0f / float(std::max(1, count));
    const float top = float(n - 1);
    // The curves per channel and grid index.
    float curve[3][64];
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i) {
            // Mixes 40 % of the picture's quantile with 60 % of the plain ramp, so even a picture
            // of one flat colour keeps a rising curve. The input stays in 0..1.
            const float input = 0.4f * float(q[c][i]) / 65536.0f + 0.6f * (float(i) / top);
            curve[c][i] = std::pow(input, gamma[c]);
        }
    for (int ib = 0; ib < n; ++ib)
        for (int ig = 0; ig < n; ++ig)
            for (int ir = 0; ir < n; ++ir) {
                const float K = curve[0][ir], L = curve[1][ig], O = curve[2][ib];
                const float Y = 0.299f * K + 0.587f * L + 0.114f * O;
                float h, s, v;
                // The hue is taken from the grid colour before the curves, so the weights follow
                // the colour that is looked up.
                MP_RGBtoHSV(float(ir) / top, float(ig) / top, float(ib) / top, &h, &s, &v);
                const int s1 = int(h * 359.0f);
                // The entry half a circle away, wrapped: 200 becomes 380 and then 20.
                int s2 = s1 + 180;
                if (s2 > 359)
                    s2 -= 360;
                // The fourth root lifts weak hues, for example 0.0625 to 0.5. At 1 the curve
                // colour is kept, at 0 it turns to its luminance Y.
                const float P = std::pow(S[s1], 0.25f);
                const float U = std::pow(std::max(S[s1], S[s2]), 0.25f);
                float sum[3] = {0.0f, 0.0f, 0.0f};
                const float base[3] = {K, L, O};
                for (int c = 0; c < 3; ++c) {
                    if (type1)
                        sum[c] += base[c];
                    if (type2)
                        sum[c] += P * base[c] + (1.0f - P) * Y;
                    if (type3)
                        sum[c] += U * base[c] + (1.0f - U) * Y;
                }
                float* e = lut + MP_LUTIndex(n, ir, ig, ib);
                for (int c = 0; c < 3; ++c)
                    e[c] = count ? LUTBuildClamp01(sum[c] * inv) : 0.0f;
            }
}

void MP_LUTPreviewSize(int64_t w0, int64_t h0, int targetHeight, int maxWidth, int* width, int* height)
{
    w0 = std::max<int64_t>(1, w0);
    h0 = std::max<int64_t>(1, h0);
    const int target = std::max(1, targetHeight);
    // Multiplies before dividing to keep the fraction: 6000 x 4000 at height 300 gives 450. The
    // height stays at the target even when the width is clamped.
    const int64_t w = w0 * target / h0;
    *width = int(std::clamp<int64_t>(w, 1, std::max(1, maxWidth)));
    *height = target;
}

// ---- Hald images -----------------------------------------------------------------

int MP_HaldSide(int n)
{
    // The small addend keeps a root that comes out just under a whole number from being truncated
    // one too low; the product test then rejects numbers that are not squares.
    const int L = int(std::sqrt(float(n) + 0.01f));
    if (L < 2 || L * L != n)
        return 0;
    return L * L * L;
}

unsigned short MP_HaldLevel(int k, int n)
{
    // For n = 64, k = 1 gives 1040, and k = 63 reaches 65536 and is capped at 65535. n must be at
    // least 2 because of the division.
    const float v = float(k) * 65536.0f / float(n - 1);
    return v >= 65535.0f ? 65535 : (unsigned short)(int(v));
}

bool MP_HaldIdentity(int n, unsigned short* image)
{
    const int S = MP_HaldSide(n);
    // The level table below has 256 entries, which sets the upper limit of n.
    if (!S || !image || n > 256)
        return false;
    const int L = int(std::sqrt(float(n) + 0.01f));
    unsigned short level[256];
    for (int k = 0; k < n; ++k)
        level[k] = MP_HaldLevel(k, n);
    // Pixels in reading order count through the grid with red fastest. For n = 64 the pixel x =
    // 70, y = 9 has red 6, green 8 + 1 = 9 and blue 1, and 9 * 512 + 70 equals 6 + 64 * 9 + 4096.
    for (int y = 0; y < S; ++y) {
        unsigned short* px = image + size_t(y) * S * 3;
        const unsigned short blue = level[y / L];
        const int greenBase = (y % L) * L;
        for (int x = 0; x < S; ++x, px += 3) {
            px[0] = level[x % n];
            px[1] = level[greenBase + x / n];
            px[2] = blue;
        }
    }
    return true;
}

int MP_HaldToLUT(const unsigned short* image, int side, bool eightBit, float* lut)
{
    if (!image || !lut || (side != 125 && side != 512 && side != 4096))
        return 0;
    auto value = [eightBit](unsigned short v) {
        // Drops the low byte and repeats the high one, so 0xFF00 becomes 65535 and white reads as
        // exactly 1.
        const float f = eightBit ? float((v >> 8) * 257) : float(v);
        return LUTBuildClamp01(f / 65535.0f);
    };
    // 125 * 125 is 25 cubed and 512 * 512 is 64 cubed, and the pixel order is already that of the
    // table, so the samples are copied straight through.
    if (side != 4096) {
        const size_t entries = size_t(side) * side;
        for (size_t i = 0; i < 3 * entries; ++i)
            lut[i] = value(image[i]);
        return side == 125 ? 25 : 64;
    }
    int level[64];
    // Picks 64 of the 256 levels with both ends included: 1 maps to 4, 32 to 129 and 63 to 255.
    for (int k = 0; k < 64; ++k)
        level[k] = k * 255 / 63;
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                const size_t pixel = size_t(level[r]) + 256 * size_t(level[g]) + 65536 * size_t(level[b]);
                float* e = lut + MP_LUTIndex(64, r, g, b);
                for (int c = 0; c < 3; ++c)
                    e[c] = value(image[3 * pixel + c]);
            }
    return 64;
}

// ---- LUT from an image difference ------------------------------------------------

int MP_LUTDiffYStep(int64_t pixels)
{
    static const struct
    {
        int64_t upTo;
        int step;
    } kSteps[] = {{10000000, 1},  {40000000, 2},  {90000000, 3},  {160000000, 4},
                  {250000000, 6}, {360000000, 7}, {490000000, 8}, {640000000, 9}};
    // The limits are inclusive and ascending, so the first match is the right one: 24 million
    // pixels give a step of 2.
    for (const auto& s : kSteps)
        if (pixels <= s.upTo)
            return s.step;
    return 10;
}

namespace {

// Adds on top of what sums and counts hold, so the caller clears them before the first picture.
// The arguments are checked before anything is written.
bool LUTDiffRun(int w, int h, const unsigned short* F, const unsigned short* P, int ystep, uint64_t* sums,
                uint64_t* counts, MP_LUTDiffProgressFunc progress, void* ctx, bool exposures)
{
    if (w <= 0 || h <= 0 || !F || !P || !sums || !counts || ystep < 1)
        return false;
    SDiffJob job{};
    job.w = w;
    job.h = h;
    job.ystep = ystep;
    job.F = F;
    job.P = P;
    job.sums = sums;
    job.counts = counts;
    // Cell of a 16-bit value in the full pass: v / 65535 * 63 in single precision, truncated.
    unsigned char fullCell[65536];
    for (int v = 0; v < 65536; ++v)
        fullCell[v] = (unsigned char)(int(float(v) / 65535.0f * 63.0f));
    job.fullCell = fullCell;
    const int threads = std::max(1, std::min(MP_GetThreadCount(), kDiffBandsMax));
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    // Runs A through 0, 5, 15 and on to 255. The bands all read A and bandStart from the one job,
    // so a pass has to be complete before the next one changes them.
    for (int A = 0; A <= 255; A = A ? A + 10 : 5) {
        if (A && !exposures)
            break;
        job.A = A;
        if (LUTDiffRows(job) > 0 && LUTDiffColumns(job) > 0) {
            const int bands = LUTDiffPartition(job, threads);
            MP_MT_RunBands(LUTDiffTask, &tmpl, bands, bands);
        }
        if (progress)
            progress(A ? 0.1f + float(A) * 0.8f / 254.0f : 0.1f, ctx);
    }
    return true;
}

} // namespace

bool MP_LUTDiffAccumulate(int w, int h, const unsigned short* F, const unsigned short* P, int ystep,
                          uint64_t* sums, uint64_t* counts, MP_LUTDiffProgressFunc progress, void* ctx)
{
    return LUTDiffRun(w, h, F, P, ystep, sums, counts, progress, ctx, true);
}

bool MP_LUTDiffFullPass(int w, int h, const unsigned short* F, const unsigned short* P, uint64_t* sums,
                        uint64_t* counts)
{
    // The step of 1 just passes the argument check; the full pass does not use it.
    return LUTDiffRun(w, h, F, P, 1, sums, counts, nullptr, nullptr, false);
}

bool MP_LUTDiffFinish(const uint64_t* sums, const uint64_t* counts, float* lut)
{
    if (!sums || !counts || !lut)
        return false;
    // Both arrays are checked together, as deleting a null pointer is harmless and one exit then
    // covers either failure.
    double* mean = new (std::nothrow) double[size_t(3) * MP_LUT_DIFF_CELLS];
    unsigned char* reached = new (std::nothrow) unsigned char[MP_LUT_DIFF_CELLS];
    if (!mean || !reached) {
        delete[] mean;
        delete[] reached;
        return false;
    }
    // Start values: the grid colour in 16-bit units at weight 0.25.
    size_t open = 0;
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                const size_t cell = size_t(r) + 64 * size_t(g) + 4096 * size_t(b);
                // The grid colour acts as a quarter of a sample: one real sample gets 80 % of the
                // mean, and with many samples the grid colour fades out. It also keeps the divisor
                // above zero.
                const double weight = 0.25 + double(counts[cell]);
                const int grid[3] = {r, g, b};
                for (int c = 0; c < 3; ++c)
                    mean[3 * cell + c] =
                        (0.25 * 65535.0 * double(grid[c]) / 63.0 + double(sums[3 * cell + c])) / weight;
                reached[cell] = counts[cell] >= 1;
                open += !reached[cell];
            }
    // Without a reached cell there is nothing to spread, so the caller's table is left alone.
    if (open == MP_LUT_DIFF_CELLS) {
        delete[] mean;
        delete[] reached;
        return false;
    }
    // Gap filling: a cell counts as soon as it is filled, also later in the same pass.
    for (int pass = 0; pass < 64 && open > 0; ++pass) {
        size_t filled = 0;
        // Because filled cells count at once, the loop order is part of the result; another
        // nesting gives other colours. A pass fills at least the cells that touch a reached one,
        // and no two cells are more than 63 steps apart, so 64 passes close every gap.
        for (int r = 0; r < 64; ++r)
            for (int g = 0; g < 64; ++g)
                for (int b = 0; b < 64; ++b) {
                    const size_t cell = size_t(r) + 64 * size_t(g) + 4096 * size_t(b);
                    if (reached[cell])
                        continue;
                    double acc[3] = {0.0, 0.0, 0.0};
                    int contributors = 0;
                    for (int nr = std::max(0, r - 1); nr <= std::min(63, r + 1); ++nr)
                        for (int ng = std::max(0, g - 1); ng <= std::min(63, g + 1); ++ng)
                            for (int nb = std::max(0, b - 1); nb <= std::min(63, b + 1); ++nb) {
                                const size_t o = size_t(nr) + 64 * size_t(ng) + 4096 * size_t(nb);
                                if (!reached[o])
                                    continue;
                                ++contributors;
                                for (int c = 0; c < 3; ++c)
                                    acc[c] += mean[3 * o + c];
                            }
                    if (!contributors)
                        continue;
                    // Replaces the grid start value, so a filled cell carries the neighbours'
                    // colours alone.
                    for (int c = 0; c < 3; ++c)
                        mean[3 * cell + c] = acc[c] / contributors;
                    reached[cell] = 1;
                    ++filled;
                }
        open -= filled;
        if (!filled)
            break;
    }
    // The factor is 1 / 65535.
    for (size_t i = 0; i < size_t(3) * MP_LUT_DIFF_CELLS; ++i)
        lut[i] = LUTBuildClamp01(float(mean[i]) * 1.5259022e-05f);
    delete[] mean;
    delete[] reached;
    return true;
}
