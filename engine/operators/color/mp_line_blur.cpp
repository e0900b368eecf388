// Directional blur and sharpening along a drawn line, horizontal and vertical
// box blurs with glow, and the radial blur along arcs about the image centre.

#include "engine/operators/color/mp_color_blur.h"

#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Replaces each pixel with a mean of samples along a line segment or arc, or with a box-blurred
// copy, or pushes it away from the mean to sharpen. Entry points check the arguments, take the
// operator lock, fill g_OperatorJob and the lookup tables, and then run a band worker over the
// rows. Job and tables are shared state, so the tables must be complete before the bands start.
// The line and arc samplers read neighbouring source pixels and therefore go through
// MP_RunScratchDriver, which keeps output apart from input. The box blurs fill their own buffer
// first and then mix values at the same position.
constexpr float kTwoPi = 6.2831855f;
// Angle units a radian: 65535 * 256 / 2 pi.
constexpr float kAngleUnits = 2670136.0f;

// trunc(v) limited to lo..hi (NaN lo).
inline int TruncLimited(float v, int lo, int hi)
{
    // The comparisons come before the cast because converting a NaN or an out-of-range float to
    // int is undefined. NaN fails the first test and gives lo; infinity fails the second and gives
    // hi.
    return v > static_cast<float>(lo) ? (v < static_cast<float>(hi) ? static_cast<int>(v) : hi) : lo;
}

inline int Wrap(int v, int n)
{
    // The remainder takes the sign of v, so a column left of the image needs n added: Wrap(-3,
    // 100) has m = -3 and returns 97. n must be positive.
    const int m = v % n;
    return m < 0 ? m + n : m;
}

inline int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

inline std::size_t PixelIndex(int x, int y, int width)
{
    // Widened before multiplying, since width * height * 3 can exceed an int on large images. The
    // result counts 16-bit values, not bytes or pixels.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

// Mask weight of a source pixel: the curve at its luminance.
inline float MaskWeight(const float s[3], const MP_Params* p)
{
    // Uses the curve table that MP_MT_SplineTableTask fills, so that task has to finish before a
    // band calls this. The weight comes from the unblurred source colour, which keeps the mask's
    // edges where the image has them.
    return MP_MaskCurveTable[MP_TableIndex((p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2]) * 65535.0f)];
}

// Glow mix of source c and blurred b with glow g and mask weight m.
inline float GlowMix(float c, float b, float g, float m)
{
    // m = 0 returns c untouched, and g only acts inside the masked share. With b = c the glow term
    // is 1.414 c^2: 0.5 becomes about 0.35 and 0.9 is capped at 1, so glow darkens low values and
    // brightens those above roughly 0.707.
    return (1.0f - m) * c + m * ((1.0f - g) * b + g * MP_MinF(1.0f, 0.707f * (b * b + c * c)));
}

// The samples of a quarter of the line of row 1, centred on the pixel.
struct SLineSamples
{
    float offx, offy;  // -dx / 8, -dy / 8
    float ux, uy;      // sample step
    int n;             // sample count
    float f;           // mean normaliser of the 16-bit sums

    // Depends only on the parameters and the image size, so a band builds it once and shares it
    // between its pixels.
    SLineSamples(const MP_Params* p, int width, int height)
    {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const float dx = w * p->p[1][2] - w * p->p[1][0];
        const float dy = h * p->p[1][3] - h * p->p[1][1];
        const float vx = dx / 4.0f, vy = dy / 4.0f;
        const int L = TruncLimited(std::sqrt(vx * vx + vy * vy), 0, 1 << 30);
        // Long segments are sampled more sparsely. For L = 2000, 1000^0.125 is about 2.37, so s =
        // 2. With previewscalingfactor 1, N is 500 and n is 250; a horizontal vx of 2000 then
        // gives ux = 8, and 250 steps of 8 span the whole quarter.
        const int s = std::max(1, static_cast<int>(std::pow(static_cast<float>(std::max(L - 1000, 0)), 0.125f)));
        // The lower bound of 1 matters for a line of no length: N divides below, and n must leave
        // at least one sample.
        const int N = std::max(1, std::min(L, TruncLimited(p->previewscalingfactor * 500.0f, 0, 1 << 30)));
        n = (N + s - 1) / s;
        ux = vx * static_cast<float>(s) / static_cast<float>(N);
        uy = vy * static_cast<float>(s) / static_cast<float>(N);
        // Folds the mean and the 16-bit scale into one factor. In the example above s / N is 2 /
        // 500, which is 1 / n.
        f = static_cast<float>(s) / static_cast<float>(N) / 65535.0f;
        // An eighth of the line is half of the sampled quarter, so starting there puts the pixel
        // in the middle of its segment.
        offx = -dx / 8.0f;
        offy = -dy / 8.0f;
        // Non-finite coordinates would make the casts to int in Mean undefined. With all four at
        // zero every sample falls on the pixel itself.
        if (!(std::isfinite(ux) && std::isfinite(uy) && std::isfinite(offx) && std::isfinite(offy)))
            ux = uy = offx = offy = 0.0f;
    }

    // Channel means (0..1) of the line through pixel (x, y): unchecked when the
    // whole segment lies inside, else columns clamped (wrapped in panorama
    // mode) and rows clamped.
    void Mean(int x, int y, int width, int height, const unsigned short* src, bool panorama, float m[3]) const
    {
        const float px = static_cast<float>(x) + offx, py = static_cast<float>(y) + offy;
        const float lx = px + static_cast<float>(n - 1) * ux, ly = py + static_cast<float>(n - 1) * uy;
        // Sample positions are linear in j and the image is a rectangle, so testing the first and
        // last sample covers those between. This spares most of a large image the clamping in the
        // loop.
        const bool inside = px >= 0.0f && lx >= 0.0f && py >= 0.0f && ly >= 0.0f && px < width && lx < width &&
                            py < height && ly < height;
        // Unsigned 32-bit sums hold 65537 samples of 65535 before they wrap. The count is bounded
        // by previewscalingfactor * 500, so keep this limit in mind when raising that cap.
        unsigned sum[3] = {0, 0, 0};
        for (int j = 0; j < n; ++j) {
            int cx = static_cast<int>(px + static_cast<float>(j) * ux);
            int cy = static_cast<int>(py + static_cast<float>(j) * uy);
            if (!inside) {
                // Only columns wrap in panorama mode, because the left and right edges meet there
                // while the top and bottom do not.
                cx = panorama ? Wrap(cx, width) : Clamp(cx, 0, width - 1);
                cy = Clamp(cy, 0, height - 1);
            }
            const unsigned short* q = src + PixelIndex(cx, cy, width);
            sum[0] += q[0];
            sum[1] += q[1];
            sum[2] += q[2];
        }
        for (int c = 0; c < 3; ++c)
            m[c] = static_cast<float>(sum[c]) * f;
    }
};

// Directional blur of pixel (x, y): the glow-mixed line mean.
inline void DirBlurPixel(const SLineSamples& line, const MP_OperatorJob& job, const MP_Params* p, bool panorama,
                         int x, int y, const float s[3], float out[3])
{
    float b[3];
    // Samples job.source at other positions than (x, y), so the rows being written must not share
    // memory with the source.
    line.Mean(x, y, job.width, job.height, job.source, panorama, b);
    const float g = p->p[0][0], m = MaskWeight(s, p);
    for (int c = 0; c < 3; ++c)
        out[c] = MP_UnitClamp(GlowMix(s[c], b[c], g, m));
}

// Mask curve of row 2, then Q[i] = (i / 65535)^0.65 for the sharpening.
void DirSharpenTables(TaskFuncParams t)
{
    // The 0.65 is part of the run description; MP_RunScratchDriver stores it in the job before
    // starting this task.
    MP_MT_SplineTableTask(t);
    MP_FillPowerTable(t);
}

// Horizontal or vertical box blur of the source with glow.
int LineBlur(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params, bool horizontal)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held until return, because the job and the tables filled below are shared by all operators
    // that use them.
    MP_OperatorLock lock;
    const float* line = params->p[1];
    const float extent = horizontal ? static_cast<float>(width) * line[2] - static_cast<float>(width) * line[0]
                                    : static_cast<float>(height) * line[3] - static_cast<float>(height) * line[1];
    // An eighth of the line's extent along one axis; the other axis is ignored. At width 4000, a
    // line from 0.25 to 0.75 gives 2000 * 0.125 = 250. Direction does not matter because of fabs,
    // and a NaN extent gives 0.
    const int r = TruncLimited(std::fabs(extent) * 0.125f, 0, 1 << 30);
    unsigned short* blurred = MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6);
    if (!blurred)
        return MP_OUTOFMEMORY;
    if (r > 0) {
        const int rc = horizontal ? MP_MT_BlurRGB48BufferHorizontal(r, width, height, source, blurred)
                                  : MP_MT_BlurRGB48BufferVertical(r, width, height, source, blurred);
        if (rc != MP_SUCCESS)
            return MP_OUTOFMEMORY;
    }
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    // With radius 0 the blur call was skipped and the buffer holds no image, so the source stands
    // in as its own blurred version. Glow and mask still apply.
    job.effect = r > 0 ? blurred : source;
    job.maskrow = 2;
    MP_RunTableTask(MP_MT_SplineTableTask, params, MP_GetThreadCount());
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? MP_LineBlurGlowFullBand : MP_LineBlurGlowPlainBand, params, height, 1);
    return MP_FrameAbortCode();
}

// Radial samples: count, angle step and centre.
struct SRadialSamples
{
    int n;
    int64_t step;
    float cx, cy;
    float inner;  // radius within which every sample lies inside

    SRadialSamples(const MP_Params* p, int width, int height)
    {
        const float psf = p->previewscalingfactor;
        // The count grows with the preview scale while the angle step shrinks by the same factor,
        // so the arc covered stays about 0.4 * slider * theta at any scale. Half the scale means
        // half the samples, each twice as far apart.
        n = TruncLimited(MP_SliderValue(p, 0) * 200.0f * psf, 0, 1 << 20);
        // A coordinate of 0.5 means no rotation; values to either side turn the arc in opposite
        // directions.
        const float theta = (0.5f - p->p[1][0]) * kTwoPi;
        // For p[1][0] = 0.75 and scale 1, theta is -pi/2 and a is about -8388. The low 8 bits are
        // a fraction, so each sample moves about 32.8 table entries.
        const float a = psf > 0.0f ? theta * 0.002f / psf * kAngleUnits : 0.0f;
        // The range test also rejects NaN, keeping the cast to int64_t defined; a step of 0
        // repeats the pixel's own position.
        step = a > -1e15f && a < 1e15f ? static_cast<int64_t>(a) : 0;
        cx = static_cast<float>(width) / 2.0f;
        cy = static_cast<float>(height) / 2.0f;
        // Leaves a margin of five pixels for rounding and truncation. At 100 x 80, inner is 35 and
        // the centre row 40, so rows stay within about 5 to 75. In images of 10 pixels or less on
        // a side it is not positive, and every sample is checked.
        inner = static_cast<float>(std::min(width - 10, height - 10)) / 2.0f;
    }

    // Sum of the samples of pixel (x, y) into sum; how many were counted.
    int Sum(int x, int y, int width, int height, const unsigned short* src, int sum[3]) const
    {
        sum[0] = sum[1] = sum[2] = 0;
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        const float F = std::sqrt(dx * dx + dy * dy);
        // The quarter turn subtracted here matches the formulas below: sin(a - pi/2) = -cos(a), so
        // cx - F * sine gives back the pixel's own column at j = 0. The arc therefore starts at
        // the pixel and runs to one side rather than being centred on it.
        const int64_t a0 = static_cast<int64_t>((std::atan2(dy, dx) - 1.5707964f) * kAngleUnits);
        const bool inside = F < inner;
        int count = 0;
        for (int j = 0; j < n; ++j) {
            // The shift drops the 8 fraction bits and the mask wraps negative or large angles into
            // the 65536 table entries.
            const int k = static_cast<int>(((a0 + static_cast<int64_t>(j) * step) >> 8) & 0xFFFF);
            const int col = static_cast<int>(cx - F * MP_OperatorTable[k]);
            // Cosine is read from the same sine table a quarter turn further on, 16384 being 65536
            // / 4.
            const int row = static_cast<int>(F * MP_OperatorTable[(k + 16384) & 0xFFFF] + cy);
            // Samples outside are left out of both sum and count, so corners average what remains
            // instead of darkening.
            if (!inside && (col < 0 || col >= width || row < 0 || row >= height))
                continue;
            const unsigned short* q = src + PixelIndex(col, row, width);
            sum[0] += q[0];
            sum[1] += q[1];
            sum[2] += q[2];
            ++count;
        }
        return count;
    }
};

// Mean of the radial samples, or the source when none was counted.
inline void RadialPixel(const SRadialSamples& radial, const MP_OperatorJob& job, int x, int y, const float s[3],
                        float out[3])
{
    int sum[3];
    // The count is 0 when the slider yields no samples; the source value then avoids a division by
    // zero.
    const int count = radial.Sum(x, y, job.width, job.height, job.source, sum);
    for (int c = 0; c < 3; ++c)
        out[c] = count > 0 ? static_cast<float>(sum[c]) / (65535.0f * static_cast<float>(count)) : s[c];
}

// Plain worker over the band: pixel(x, y, s, out) with s the normalised source.
template <class Pixel>
inline void PlainRows(const TaskFuncParams& t, Pixel pixel)
{
    // Takes the same pixel(x, y, s, out) callable as FullRows, so one kernel serves both paths.
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = PixelIndex(x, y, job.width);
            float s[3], r[3];
            MP_UnitLoad(s, job.source + i);
            pixel(x, y, s, r);
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = MP_UnitStore(MP_UnitClamp(r[c]));
        }
    }
}

// Full worker: the pixel's result through the blend chain.
template <class Pixel>
inline void FullRows(const TaskFuncParams& t, Pixel pixel)
{
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        pixel(x, y, S, F);
        return 1.0f;
    });
}

// The band worker of a direct run and its map of finished rows (one byte a
// row); runs are serialised by the operator lock.
struct SDirectRun
{
    TaskFunc band;
    unsigned char* done;
};
// DirectRunBand receives nothing but TaskFuncParams, so it finds the real worker and the row map
// here. Both must be set before each direct run starts.
SDirectRun g_directRun;

void DirectRunBand(TaskFuncParams t)
{
    g_directRun.band(t);
    // Marked only after the worker returns, so a set byte means a completely written row. A whole
    // byte per row lets bands with different rows mark them at the same time without locking.
    std::memset(g_directRun.done + t.y0, 1, static_cast<std::size_t>(t.y1 - t.y0));
}

bool Overlap(const unsigned short* a, const unsigned short* b, std::size_t values)
{
    // Compared as integers, since ordering pointers into unrelated blocks is not defined by the
    // language. Blocks that merely touch do not count as overlapping.
    const auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
    return x < y + values * 2 && y < x + values * 2;
}

}  // namespace

// Runs an operator whose pixels read their neighbours. Output goes to a scratch block and is
// copied to dest afterwards, or goes straight to dest when the run asks for it and the images are
// disjoint. A null plain worker sends every run through fullBand.
int MP_RunScratchDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                        const MP_ScratchRun& run, TaskFunc plain, TaskFunc fullBand)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t values = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
    unsigned short* result = MP_GetBuffer(values * 2);
    if (!result)
        return MP_OUTOFMEMORY;
    const bool direct = run.direct && !Overlap(source, dest, values);
    MP_FrameBeginJob(width, height, source, direct ? dest : result, params, run.layerRow, run.geometryRow);
    g_OperatorJob.maskrow = run.maskRow;
    g_OperatorJob.exponent = run.exponent;
    // Comes after the job fields are set, because table tasks may depend on values such as the
    // exponent.
    if (run.tables)
        MP_RunTableTask(run.tables, params, run.tableRanges);
    const bool full = !plain || MP_OperatorNeedsComposition(g_OperatorJob, params);
    const TaskFunc band = full ? fullBand : plain;
    if (!direct) {
        MP_RunOperatorMultiPass(band, params, height, run.progressEvery);
        MP_FrameCopyScratch(result, dest, width, height);
        return MP_FrameAbortCode();
    }
    // Straight into dest, the scratch block holding the row map. An abort
    // before the first band leaves dest as it was; once rows are written,
    // the bands an abort skipped are finished here and the result stands.
    auto* done = reinterpret_cast<unsigned char*>(result);
    // The block holds width * height * 6 bytes, so one byte per row always fits.
    std::memset(done, 0, static_cast<std::size_t>(height));
    g_directRun = {band, done};
    MP_RunOperatorMultiPass(DirectRunBand, params, height, run.progressEvery);
    // No row is marked, so no band finished and there is nothing to complete.
    if (std::find(done, done + height, 1) == done + height)
        return MP_CALCABORTED;
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    t.x1 = width;
    t.task_count = 1;
    for (int y = 0; y < height;) {
        if (done[y]) {
            ++y;
            continue;
        }
        // Joins neighbouring unfinished rows into one call. With height 8 and only rows 4 and 5
        // unmarked, y = 4 and end = 6, and the worker runs once on [4, 6).
        int end = y + 1;
        while (end < height && !done[end])
            ++end;
        t.y0 = y;
        t.y1 = end;
        band(t);
        y = end;
    }
    // Success even after an abort, because by now every row of dest has been written.
    return MP_SUCCESS;
}

// Spreads one full turn over indices 0..65535, the scale on which SRadialSamples::Sum looks up its
// angles. It occupies the table that sharpening uses for its power curve, so each run must refill
// it.
void MP_FillSineTable(TaskFuncParams t)
{
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] = std::sin(static_cast<float>(i) * MP_INV65535 * kTwoPi);
}

// ---- Directional blur and sharpening ------------------------------------------------

void MP_DirBlurPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SLineSamples line(t.params, job.width, job.height);
    const bool panorama = MP_GetPanoramaMode() != 0;
    PlainRows(t, [&](int x, int y, const float s[3], float r[3]) {
        DirBlurPixel(line, job, t.params, panorama, x, y, s, r);
    });
}

void MP_DirBlurFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SLineSamples line(t.params, job.width, job.height);
    const bool panorama = MP_GetPanoramaMode() != 0;
    FullRows(t, [&](int x, int y, const float s[3], float r[3]) {
        DirBlurPixel(line, job, t.params, panorama, x, y, s, r);
    });
}

void MP_DirSharpenBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const SLineSamples line(p, job.width, job.height);
    const bool panorama = MP_GetPanoramaMode() != 0;
    const float k = MP_SliderValue(p, 0);
    FullRows(t, [&](int x, int y, const float s[3], float r[3]) {
        float m[3];
        line.Mean(x, y, job.width, job.height, job.source, panorama, m);
        const float M = MaskWeight(s, p);
        for (int c = 0; c < 3; ++c) {
            // The exponent below 1 lifts small differences most: s = 0.5 against a mean of 0.4
            // gives 0.1^0.65, about 0.224, so sharp is 0.724. At k = 0.5 and full mask the result
            // is about 0.612. Equal values give q = 0 and stay unchanged.
            const float q = MP_OperatorTable[MP_TableIndex(std::fabs(m[c] - s[c]) * 65535.0f)];
            const float sharp = s[c] <= m[c] ? s[c] - q : s[c] + q;
            r[c] = M * ((1.0f - k) * s[c] + k * sharp) + (1.0f - M) * s[c];
        }
    });
}

int MP_calcPixelDirBlur(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return MP_RunScratchDriver(width, height, source, dest, params, {3, 4, 2, 0.0f, MP_MT_SplineTableTask,
                               MP_OperatorTableRanges(), 1}, MP_DirBlurPlainBand, MP_DirBlurFullBand);
}

int MP_calcPixelDirSharpen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    // The null plain worker means sharpening always runs through the blend rows.
    return MP_RunScratchDriver(width, height, source, dest, params,
                               {3, 4, 2, 0.65f, DirSharpenTables, MP_GetThreadCount(), 1}, nullptr, MP_DirSharpenBand);
}

// ---- Horizontal and vertical blur ------------------------------------------------------

void MP_LineBlurGlowPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float g = p->p[0][0];
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float s[3], b[3];
        MP_UnitLoad(s, job.source + i);
        // Source and effect are both read at the position being written, so this worker needs no
        // scratch copy of its output.
        MP_UnitLoad(b, job.effect + i);
        const float m = MaskWeight(s, p);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(MP_UnitClamp(GlowMix(s[c], b[c], g, m)));
    }
}

void MP_LineBlurGlowFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float g = p->p[0][0];
    FullRows(t, [&](int x, int y, const float s[3], float r[3]) {
        float b[3];
        MP_UnitLoad(b, job.effect + PixelIndex(x, y, job.width));
        const float m = MaskWeight(s, p);
        for (int c = 0; c < 3; ++c)
            r[c] = GlowMix(s[c], b[c], g, m);
    });
}

int MP_calcPixelHorBlur(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return LineBlur(width, height, source, dest, params, true);
}

int MP_calcPixelVerBlur(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return LineBlur(width, height, source, dest, params, false);
}

// ---- Radial blur ---------------------------------------------------------------------

void MP_RadialBlurPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SRadialSamples radial(t.params, job.width, job.height);
    PlainRows(t, [&](int x, int y, const float s[3], float r[3]) { RadialPixel(radial, job, x, y, s, r); });
}

void MP_RadialBlurFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SRadialSamples radial(t.params, job.width, job.height);
    FullRows(t, [&](int x, int y, const float s[3], float r[3]) { RadialPixel(radial, job, x, y, s, r); });
}

int MP_calcPixelRadialBlur(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    // No mask curve is built for this run: RadialPixel never asks for a mask weight, and the only
    // table it needs is the sine.
    return MP_RunScratchDriver(width, height, source, dest, params,
                               {2, 3, 0, 0.0f, MP_FillSineTable, MP_OperatorTableRanges(), 1}, MP_RadialBlurPlainBand,
                               MP_RadialBlurFullBand);
}
