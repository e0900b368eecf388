/*
 * Measures how well and how fast the engine aligns a series whose true motion is known. A run goes
 * from StartBench through LoadAlignDataSet to AlignSeries, which works on frames that CoordFrame
 * has encoded, and PointErrors then reads the codes back to compare where pixels came from with
 * what the truth says. Series carries the crop offset that links the shrinking frames to original
 * reference coordinates, so scoring works after any number of crops. Tracing during a run depends
 * on g_trace, g_truth, g_fullW and g_fullH being set before AlignSeries starts. FinishBench comes
 * last because it shuts FreeImage down.
 */
#pragma once
// Shared by the alignment benches: the align/ data set (16-bit TIFFs and
// truth.json), coordinate-encoded frames, the engine-level alignment of a
// series of frames (rounds of passes, crop after each round) and the point
// error against the truth. Included by one source file per program.

#include "engine/align/mp_align.h"
#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <FreeImage.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Interleaved 16-bit RGB, top row first, without row padding: pixel (x, y) starts at rgb[(y * w +
// x) * 3].
struct Image
{
    int w = 0, h = 0;
    std::vector<uint16_t> rgb;
};

// Fills out with the picture at path and returns false when it can't be loaded or converted. Other
// pixel types go through FreeImage's RGB16 conversion, so the copy loop has a single layout to
// read.
bool LoadTiff(const std::string& path, Image& out)
{
    FIBITMAP* bmp = FreeImage_Load(FIF_TIFF, path.c_str(), 0);
    if (!bmp)
        return false;
    if (FreeImage_GetImageType(bmp) != FIT_RGB16) {
        FIBITMAP* conv = FreeImage_ConvertToRGB16(bmp);
        // The conversion returns a new bitmap, so the source is released here whether or not it
        // worked.
        FreeImage_Unload(bmp);
        if (!conv)
            return false;
        bmp = conv;
    }
    out.w = int(FreeImage_GetWidth(bmp));
    out.h = int(FreeImage_GetHeight(bmp));
    out.rgb.resize(size_t(out.w) * out.h * 3);
    for (int y = 0; y < out.h; ++y) {
        // FreeImage stores scanlines bottom-up; counting from out.h - 1 downwards puts the top row
        // at y = 0.
        const FIRGB16* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(bmp, out.h - 1 - y));
        uint16_t* d = &out.rgb[size_t(y) * out.w * 3];
        for (int x = 0; x < out.w; ++x) {
            d[3 * x] = row[x].red;
            d[3 * x + 1] = row[x].green;
            d[3 * x + 2] = row[x].blue;
        }
    }
    FreeImage_Unload(bmp);
    return true;
}

// One frame's entry in truth.json. H maps frame coordinates to reference coordinates, and entries
// share their index with the loaded frames.
struct Truth
{
    std::string file;
    double H[3][3];
};

// Code steps per pixel. Codes are whole numbers, so a coordinate is stored to 1/50 = 0.02 pixel,
// which limits how finely an error can be read back.
constexpr float kCoordScale = 50.0f;
// The code rises 50 per pixel to 65535 and falls again (a triangle wave, so
// resampling never mixes the two ends of the range): period 2621.4 pixels.
constexpr double kCoordHalf = 65535.0 / kCoordScale;

// Encodes a non-negative pixel coordinate on the triangle wave. For example 100 gives 5000 on the
// rising side, while 1500 gives 75000, past the peak, and is stored as 131070 - 75000 = 56070.
uint16_t CoordCode(int v)
{
    const double t = std::fmod(v * double(kCoordScale), 2.0 * 65535.0);
    return uint16_t(std::lround(t <= 65535.0 ? t : 2.0 * 65535.0 - t));
}

// Frame coordinate held by code c nearest the expected coordinate; false
// within 2 pixels of a fold of the wave, where the read-back is ambiguous.
bool DecodeCoord(uint16_t c, double expected, double& out)
{
    // The peaks and troughs lie at multiples of 1310.7 pixels. The first test exempts coordinates
    // near 0, where the frame begins and no earlier branch of the wave holds pixels.
    const double m = std::fmod(expected, kCoordHalf);
    if (expected >= kCoordHalf - 2.0 && (m < 2.0 || m > kCoordHalf - 2.0))
        return false;
    const double v = c / double(kCoordScale), period = 2.0 * kCoordHalf;
    // Each code fits two coordinates per period, one on the rising and one on the falling side, so
    // the neighbouring periods are searched too. Code 56070 gives v = 1121.4; with 1500 expected,
    // the candidates include 1121.4 and 2621.4 - 1121.4 = 1500, and the latter wins.
    const double k0 = std::floor(expected / period);
    double best = v, bestDist = 1e300;
    for (double k = k0 - 1.0; k <= k0 + 1.0; k += 1.0)
        for (const double cand : {k * period + v, (k + 1.0) * period - v})
            if (std::fabs(cand - expected) < bestDist) {
                bestDist = std::fabs(cand - expected);
                best = cand;
            }
    out = best;
    return true;
}

// Red and blue encode the frame coordinates, green keeps the picture.
Image CoordFrame(const Image& f)
{
    // The codes must not steer the alignment, so the luminance weights have to be green only while
    // such frames are being aligned.
    Image c = f;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            uint16_t* p = &c.rgb[(size_t(y) * f.w + x) * 3];
            p[0] = CoordCode(x);
            p[2] = CoordCode(y);
        }
    return c;
}

// Frame point of reference point (x, y): inverse of H.
void FramePoint(const double H[3][3], double x, double y, double& fx, double& fy)
{
    // Only the first two rows of H are read, so the motion is taken as affine and its 2 x 2 part
    // must be invertible. With a pure shift of H[0][2] = 3, reference x = 10 comes from frame x =
    // 7.
    const double a = H[0][0], b = H[0][1], c = H[1][0], d = H[1][1];
    const double det = a * d - b * c;
    const double u = x - H[0][2], v = y - H[1][2];
    fx = (d * u - b * v) / det;
    fy = (-c * u + a * v) / det;
}

// Settings of one alignment run (the series' arguments).
struct RunOptions
{
    int curve = 1;
    float radius = 1.0f;    // search radius argument (0.2..1)
    float accuracy = 0.5f;  // accuracy argument (0.2..1)
    int detailFrom = 3;     // first round with detail and micro passes (0: never)
    int maxRounds = 0;      // 0: MP_align_max_passes
    bool crop = true;       // crop to the valid rectangle after each round
};

// The frames of one run: frame 0 is the master; all are cropped alike, the
// crop's offset in the original frame is (ox, oy).
struct Series
{
    // All frames have the same size, and reference point (x, y) sits at (x - ox, y - oy) in each
    // of them.
    std::vector<Image> frames;
    int ox = 0, oy = 0;
};

// What AlignSeries did, indexed by frame; entry 0 belongs to the master and stays empty. The
// detail and micro lists hold the return code of each such pass, accepted or not.
struct RunLog
{
    int rounds = 0;
    std::vector<int> accepted;                    // per frame
    std::vector<std::vector<int>> detail, micro;  // per frame, per round that ran the pass
};

// Point-error trace of the coordinate run after every pass (TARVO_ALIGN_TRACE).
bool g_trace = false;
// Borrowed from the caller, who must keep the vector alive during the run. TracePass prints
// nothing while it is null.
const std::vector<struct Truth>* g_truth = nullptr;

// Keeps the half-open rectangle [x0, x1) x [y0, y1), which must be non-empty and lie inside img.
// Rows are copied into a new buffer at 6 bytes per pixel.
void Crop(Image& img, int x0, int y0, int x1, int y1)
{
    Image c;
    c.w = x1 - x0;
    c.h = y1 - y0;
    c.rgb.resize(size_t(c.w) * c.h * 3);
    for (int y = 0; y < c.h; ++y)
        std::memcpy(&c.rgb[size_t(y) * c.w * 3], &img.rgb[(size_t(y + y0) * img.w + x0) * 3], size_t(c.w) * 6);
    img = std::move(c);
}

// The order is the order of the passes within a round, and comparisons rely on it: kinds up to
// kRotate report a valid rectangle, kinds from kDetail on are held back until a later round.
// kKinds doubles as the trace label for the crop step.
enum PassKind { kZoom, kScroll, kRotate, kDetail, kMikro, kKinds };
const char* const kKindNames[kKinds + 1] = {"zoom", "shift", "rotate", "detail", "micro", "crop"};


// Declared ahead because AlignSeries traces while it runs, and the body needs PointErrors from
// further down.
void TracePass(const Series& series, size_t i, int kind, int round, int rc, float before, float after);

// Aligns frames 1 and up to frame 0 in place and returns the elapsed milliseconds, which include
// buffer allocation, crops and any trace output. There must be at least one frame, and all must
// have frame 0's size, since its width and height are passed for each of them.
double AlignSeries(Series& series, const RunOptions& opt, RunLog& log)
{
    std::vector<Image>& frames = series.frames;
    const size_t count = frames.size();
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::vector<uint8_t>> work(count);
    // Scratch space of 8 bytes per pixel for each aligned frame. It is sized once, which is enough
    // because crops only make frames smaller.
    for (size_t i = 1; i < count; ++i)
        work[i].resize(size_t(8) * frames[i].w * frames[i].h);
    std::vector<char> excluded(count, 0);
    log = RunLog{};
    log.accepted.assign(count, 0);
    log.detail.assign(count, {});
    log.micro.assign(count, {});
    const int maxRounds = opt.maxRounds > 0 ? opt.maxRounds : MP_align_max_passes;
    // Two rounds run even when the first brings little, unless the caller allows just one.
    const int minRounds = maxRounds > 1 ? 2 : 1;
    bool detailDone = false, mikroDone = false;
    float lastSum = 1.0f;
    for (int round = 1;; ++round) {
        // round - 1 is the number of finished rounds. With a limit of 5, rounds 1 and 2 run
        // unconditionally, round 3 starts only if the gain of round 2 was above the threshold, and
        // nothing starts after round 5.
        if (round - 1 >= minRounds && (round - 1 >= maxRounds || lastSum <= MP_align_min_pass_improvement))
            break;
        // Size and master bitmap are taken anew in each round because the crop at the end of the
        // previous one may have changed both. The bitmap then serves all passes and frames of this
        // round.
        const int w = frames[0].w, h = frames[0].h;
        std::vector<uint8_t> bm(size_t(w) * h), temp(bm.size());
        MP_CreateMTB(-1, frames[0].rgb.data(), bm.data(), w, h, nullptr, nullptr, nullptr);
        MP_BlurByteMap(-1, 2, w, h, bm.data(), temp.data());
        // border margins of every frame, added up over the geometric passes of
        // the round (each pass's strip of edge rows is moved on by the passes
        // after it), as the series does
        std::vector<std::array<int, 4>> margins(count, std::array<int, 4>{0, 0, 0, 0});
        lastSum = 0.0f;
        for (int kind = 0; kind < kKinds; ++kind) {
            // With detailFrom = 3, rounds 1 and 2 are purely geometric. From then on detail and
            // micro each repeat until a round in which no frame accepts the pass, and then stay
            // off.
            if (kind >= kDetail && (opt.detailFrom <= 0 || round < opt.detailFrom ||
                                    (kind == kDetail ? detailDone : mikroDone)))
                continue;
            struct Job
            {
                int rc = 1;
                float before = 0.0f, after = 0.0f;
                int rect[4];
            };
            // One slot per frame, so the threads write results without a lock. Slots of excluded
            // frames are not filled, and the loop after the join skips them.
            std::vector<Job> jobs(count);
            std::vector<std::thread> threads;
            for (size_t i = 1; i < count; ++i) {
                if (excluded[i])
                    continue;
                // The loop variables are captured by value because they move on while the thread
                // runs. The rest is captured by reference, which holds because all threads are
                // joined before the round's locals go away. Each thread changes only its own
                // frame, scratch buffer and job; frame 0 is shared.
                threads.emplace_back([&, i, kind, round] {
                    Job& j = jobs[i];
                    Image& img = frames[i];
                    const int g = int(i);
                    // Starts as the full frame, so a pass that leaves the rectangle alone adds no
                    // margin.
                    j.rect[0] = j.rect[1] = 0;
                    j.rect[2] = w;
                    j.rect[3] = h;
                    const Image& m = frames[0];
                    switch (kind) {
                    case kZoom:
                        j.rc = MP_AlignZoom(round, g, work[i].data(), m.rgb.data(), img.rgb.data(), w, h, opt.curve,
                                            opt.accuracy, 0.1f, 0.9f, &j.before, &j.after, &j.rect[0], &j.rect[1],
                                            &j.rect[2], &j.rect[3], bm.data());
                        break;
                    case kScroll:
                        j.rc = MP_AlignScroll(g, work[i].data(), m.rgb.data(), img.rgb.data(), w, h, opt.accuracy,
                                              opt.radius, &j.before, &j.after, &j.rect[0], &j.rect[1], &j.rect[2],
                                              &j.rect[3], bm.data());
                        break;
                    case kRotate:
                        j.rc = MP_AlignRotate(round, g, work[i].data(), m.rgb.data(), img.rgb.data(), w, h,
                                              opt.curve, opt.accuracy, 0.1f, 0.9f, &j.before, &j.after, &j.rect[0],
                                              &j.rect[1], &j.rect[2], &j.rect[3], bm.data());
                        break;
                    case kDetail:
                        j.rc = MP_AlignDetail(g, work[i].data(), m.rgb.data(), img.rgb.data(), w, h, opt.curve,
                                              opt.accuracy, opt.radius, 64, 0.9f, &j.before, &j.after, bm.data());
                        break;
                    default:
                        j.rc = MP_AlignMikro(g, work[i].data(), m.rgb.data(), img.rgb.data(), w, h, opt.curve,
                                             &j.before, &j.after, bm.data());
                        break;
                    }
                });
            }
            for (auto& t : threads)
                t.join();
            // Assumed finished until a frame accepts the pass in the loop below, which clears the
            // flag again.
            if (kind == kDetail)
                detailDone = true;
            if (kind == kMikro)
                mikroDone = true;
            float gain = 0.0f;
            int eligible = 0;
            for (size_t i = 1; i < count; ++i) {
                if (excluded[i])
                    continue;
                // Frames whose pass was not accepted count here too, so they lower the average
                // gain.
                ++eligible;
                const Job& j = jobs[i];
                if (kind <= kRotate) {
                    // Margins are left, top, right, bottom. With w = 1000, a zoom rectangle from 3
                    // to 996 followed by a shift rectangle from 5 to 1000 adds up to 8 on the left
                    // and 4 on the right.
                    margins[i][0] += std::clamp(j.rect[0], 0, w);
                    margins[i][1] += std::clamp(j.rect[1], 0, h);
                    margins[i][2] += std::clamp(w - j.rect[2], 0, w);
                    margins[i][3] += std::clamp(h - j.rect[3], 0, h);
                }
                if (j.rc == MP_ALIGN_OK) {
                    gain += j.after - j.before;
                    ++log.accepted[i];
                    if (kind == kDetail)
                        detailDone = false;
                    if (kind == kMikro)
                        mikroDone = false;
                }
                // An excluded frame takes no further part, starting with the next pass of this
                // same round. It is still cropped with the others, because all frames must keep
                // one size.
                if (j.rc == MP_ALIGN_NOINFORMATION || (kind >= kDetail && j.rc == MP_ALIGN_ALIGNED))
                    excluded[i] = 1;
                if (kind == kDetail)
                    log.detail[i].push_back(j.rc);
                if (kind == kMikro)
                    log.micro[i].push_back(j.rc);
                if (g_trace) {
                    TracePass(series, i, kind, round, j.rc, j.before, j.after);
                    if (kind <= kRotate)
                        std::printf("    [%zu] rect %d %d %d %d\n", i, j.rect[0], j.rect[1], j.rect[2], j.rect[3]);
                }
            }
            // Adds this pass's average gain to the round's total. If four frames took part and two
            // were accepted with gains of 0.01 and 0.03, the pass contributes 0.04 / 4 = 0.01.
            lastSum += eligible > 0 ? gain / float(eligible) : 0.0f;
        }
        log.rounds = round;
        int rx0 = 0, ry0 = 0, rx1 = w, ry1 = h;
        // Intersects the valid areas of all frames. Frame 0 has zero margins and so doesn't
        // restrict the result.
        for (const auto& m : margins) {
            rx0 = std::max(rx0, m[0]);
            ry0 = std::max(ry0, m[1]);
            rx1 = std::min(rx1, w - m[2]);
            ry1 = std::min(ry1, h - m[3]);
        }
        if (opt.crop && (rx0 > 0 || ry0 > 0 || rx1 < w || ry1 < h)) {
            // the series keeps at least 500 pixels per side
            for (int k = 0; k < 1000 && (rx1 - rx0 < 500 || ry1 - ry0 < 500); ++k) {
                // Grows the rectangle by one pixel on both sides per step; at a frame edge the
                // clamp below leaves growth on the other side only. A width of 400 from 300 to 700
                // becomes 250 to 750 after 50 steps. The step limit ends the loop when the frame
                // itself is under 500 pixels.
                if (rx1 - rx0 < 500) {
                    --rx0;
                    ++rx1;
                }
                if (ry1 - ry0 < 500) {
                    --ry0;
                    ++ry1;
                }
                rx0 = std::max(rx0, 0);
                ry0 = std::max(ry0, 0);
                rx1 = std::min(rx1, w);
                ry1 = std::min(ry1, h);
            }
            // Margins may have crossed so far that widening could not restore a valid rectangle;
            // the frames then stay as they are.
            if (rx1 > rx0 && ry1 > ry0) {
                for (Image& f : frames)
                    Crop(f, rx0, ry0, rx1, ry1);
                // Offsets accumulate, since each crop is measured in the already cropped frame: 8
                // in one round and 3 in the next give ox = 11.
                series.ox += rx0;
                series.oy += ry0;
                if (g_trace)
                    for (size_t i = 1; i < count; ++i)
                        TracePass(series, i, kKinds, round, 0, 0.0f, 0.0f);
            }
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Point error of frame i of the coordinate run at the reference grid points
// (step 16) that lie inside the kept part and where frame i holds content.
struct ErrorStats
{
    double sq = 0.0, max = 0.0, sx = 0.0, sy = 0.0;
    long n = 0;
    int maxX = 0, maxY = 0;
    // sums for a least-squares fit e = t + A (p - centre)
    double su = 0, sv = 0, suu = 0, svv = 0, suv = 0, sue[2] = {0, 0}, sve[2] = {0, 0};

    // residual rotation (degrees), scale - 1 and translation of the error field
    void Fit(double& rotDeg, double& scale, double& tx, double& ty) const
    {
        // With no points all sums are 0, and dividing by 1 makes every result 0.
        const double N = double(n > 0 ? n : 1);
        const double mu = su / N, mv = sv / N;
        const double cuu = suu / N - mu * mu, cvv = svv / N - mv * mv, cuv = suv / N - mu * mv;
        const double det = cuu * cvv - cuv * cuv;
        double A[2][2] = {{0, 0}, {0, 0}};
        const double me[2] = {sx / N, sy / N};
        // Solves the 2 x 2 least-squares system once per error component from the covariances. Too
        // few points, or points on one line, give a determinant near 0; A then stays zero and the
        // translation is the mean error.
        if (det > 1e-9)
            for (int k = 0; k < 2; ++k) {
                const double cue = sue[k] / N - mu * me[k], cve = sve[k] / N - mv * me[k];
                A[k][0] = (cvv * cue - cuv * cve) / det;
                A[k][1] = (cuu * cve - cuv * cue) / det;
            }
        // A small rotation by r makes ex = -r * v and ey = r * u, so half the difference of the
        // off-diagonal terms gives r; r = 0.001 prints as about 0.057 degrees. Half the trace is
        // the common scale change.
        rotDeg = (A[1][0] - A[0][1]) / 2.0 * 180.0 / 3.14159265358979;
        scale = (A[0][0] + A[1][1]) / 2.0;
        tx = me[0] - A[0][0] * mu - A[0][1] * mv;
        ty = me[1] - A[1][0] * mu - A[1][1] * mv;
    }
};

// W and H0 are the uncropped size, because the grid and the truth live in original coordinates.
// margin drops that many pixels along the edges of the kept part.
ErrorStats PointErrors(const Series& series, size_t i, const double H[3][3], int W, int H0, int margin)
{
    ErrorStats e;
    const Image& img = series.frames[i];
    for (int y = 0; y < H0; y += 16)
        for (int x = 0; x < W; x += 16) {
            const int lx = x - series.ox, ly = y - series.oy;
            if (lx < margin || ly < margin || lx >= img.w - margin || ly >= img.h - margin)
                continue;
            double fx, fy;
            FramePoint(H, x, y, fx, fy);
            // Leaves out points whose source lies outside the frame or within about 4 pixels of
            // its border, where there may be no real content to read.
            if (fx < 4 || fy < 4 || fx > W - 5 || fy > H0 - 5)
                continue;
            const uint16_t* p = &img.rgb[(size_t(ly) * img.w + lx) * 3];
            double cx, cy;
            if (!DecodeCoord(p[0], fx, cx) || !DecodeCoord(p[2], fy, cy))
                continue;
            // The error is the frame position the pixel really holds minus the one the truth asks
            // for. With ox = 10, reference x = 160 is read at local 150; a code of 8165 decodes to
            // 163.3, so against a true 163.0 ex is 0.3.
            const double ex = cx - fx, ey = cy - fy;
            const double e2 = ex * ex + ey * ey;
            e.sq += e2;
            e.sx += ex;
            e.sy += ey;
            // Measured from the centre of the original frame, so the translation from Fit applies
            // there and doesn't absorb the effect of rotation or scale.
            const double u = x - W / 2.0, v = y - H0 / 2.0;
            e.su += u;
            e.sv += v;
            e.suu += u * u;
            e.svv += v * v;
            e.suv += u * v;
            e.sue[0] += u * ex;
            e.sue[1] += u * ey;
            e.sve[0] += v * ex;
            e.sve[1] += v * ey;
            if (std::sqrt(e2) > e.max) {
                e.max = std::sqrt(e2);
                e.maxX = x;
                e.maxY = y;
            }
            ++e.n;
        }
    return e;
}

// Uncropped frame size for TracePass, to be set before a traced run. At 0 the grid has no points
// and the trace shows zero errors.
int g_fullW = 0, g_fullH = 0;

// Prints the error of frame i after a pass or crop, scored against the original reference grid.
// kind indexes kKindNames, with kKinds standing for the crop.
void TracePass(const Series& series, size_t i, int kind, int round, int rc, float before, float after)
{
    if (!g_truth || i >= g_truth->size())
        return;
    const ErrorStats e = PointErrors(series, i, (*g_truth)[i].H, g_fullW, g_fullH, 0);
    const double n = double(std::max(1L, e.n));
    if (const char* pt = std::getenv("TARVO_ALIGN_POINT")) {
        int px = 0, py = 0;
        if (std::sscanf(pt, "%d,%d", &px, &py) == 2) {
            const Image& img = series.frames[i];
            const int lx = px - series.ox, ly = py - series.oy;
            double fx, fy;
            FramePoint((*g_truth)[i].H, px, py, fx, fy);
            if (lx >= 0 && ly >= 0 && lx < img.w && ly < img.h) {
                const uint16_t* p = &img.rgb[(size_t(ly) * img.w + lx) * 3];
                // DecodeCoord leaves its output untouched near a fold, so -1 in the trace means
                // the coordinate could not be read.
                double cx = -1.0, cy = -1.0;
                DecodeCoord(p[0], fx, cx);
                DecodeCoord(p[2], fy, cy);
                std::printf("    [%zu] point (%d,%d) local (%d,%d) of %dx%d holds (%.2f, %.2f), truth (%.2f, %.2f)\n", i, px,
                            py, lx, ly, img.w, img.h, cx, cy, fx, fy);
            }
        }
    }
    std::printf("    [%zu] round %d %-6s rc %2d  %.4f -> %.4f  RMS %.3f max %.3f at (%d,%d) mean (%.3f, %.3f)\n", i,
                round, kKindNames[kind], rc, double(before), double(after), std::sqrt(e.sq / n), e.max, e.maxX,
                e.maxY, e.sx / n, e.sy / n);
}

// Expects flags and values in turn, as ParseBenchArgs collects them; fields without a flag keep
// their defaults. std::stof and std::stoi throw on text that doesn't start with a number.
RunOptions ParseOptions(const std::vector<std::string>& args)
{
    RunOptions o;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--radius")
            o.radius = std::stof(args[i + 1]);
        else if (args[i] == "--accuracy")
            o.accuracy = std::stof(args[i + 1]);
        else if (args[i] == "--detail-from")
            o.detailFrom = std::stoi(args[i + 1]);
        else if (args[i] == "--rounds")
            o.maxRounds = std::stoi(args[i + 1]);
        else if (args[i] == "--curve")
            o.curve = std::stoi(args[i + 1]);
        else if (args[i] == "--crop")
            o.crop = std::stoi(args[i + 1]) != 0;
    }
    return o;
}


// Command line of the alignment benches: --data, --quality, --mtb and the
// run options (radius, accuracy, detail-from, rounds, curve, crop); the rest
// goes to Google Benchmark.
struct BenchArgs
{
    std::string dir;
    int quality = 1, levels = 6;
    RunOptions opt;
    // Points into argv and doesn't own the strings.
    std::vector<char*> rest;
};

BenchArgs ParseBenchArgs(int argc, char** argv)
{
    BenchArgs a;
    // The environment sets the default folder, and --data replaces it in the loop below.
    if (const char* env = std::getenv("TARVO_BENCH_DATA"))
        a.dir = env;
    else
        a.dir = "/tmp/bench-data/1mp";
    std::vector<std::string> runArgs;
    // Starts at 0 so that the program name becomes rest[0], where Google Benchmark expects it. A
    // known flag at the very end, without a value, also lands in rest.
    for (int i = 0; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
            a.dir = argv[++i];
        } else if (std::strcmp(argv[i], "--quality") == 0 && hasValue) {
            a.quality = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--mtb") == 0 && hasValue) {
            a.levels = std::atoi(argv[++i]);
        } else if (hasValue && (std::strcmp(argv[i], "--radius") == 0 || std::strcmp(argv[i], "--accuracy") == 0 ||
                                std::strcmp(argv[i], "--detail-from") == 0 || std::strcmp(argv[i], "--rounds") == 0 ||
                                std::strcmp(argv[i], "--curve") == 0 || std::strcmp(argv[i], "--crop") == 0)) {
            runArgs.push_back(argv[i]);
            runArgs.push_back(argv[++i]);
        } else {
            a.rest.push_back(argv[i]);
        }
    }
    a.opt = ParseOptions(runArgs);
    return a;
}

// Starts the engine and FreeImage for a bench (the caller owns the
// QCoreApplication) and reads the command line.
BenchArgs StartBench(int argc, char** argv)
{
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    MP_InitLuminanceWeights();
    MP_UI_SetDebugOutput(0);
    FreeImage_Initialise(FALSE);
    MP_InstallFreeImageMessageHandler();
    return ParseBenchArgs(argc, argv);
}

// Runs the Google Benchmark cases named on the command line, ends FreeImage
// and passes the data-set result through.
int FinishBench(BenchArgs& args, int rc)
{
    // Initialize takes the count by address and lowers it as it removes the flags it recognises.
    int n = int(args.rest.size());
    benchmark::Initialize(&n, args.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeImage_DeInitialise();
    return rc;
}

// Reads truth.json and the frames of an align/ data set; false (with a
// message) when either is missing.
bool LoadAlignDataSet(const std::string& dir, const char* program, std::vector<Truth>& truth,
                      std::vector<Image>& frames)
{
    QFile jf(QString::fromStdString(dir + "/truth.json"));
    if (!jf.open(QIODevice::ReadOnly)) {
        std::printf("%s: no data set in %s\n"
                    "  make one with: /usr/bin/python3 /work/shared/bench-data/make_data.py --preset 1mp "
                    "--out /tmp/bench-data/1mp\n",
                    program, dir.c_str());
        return false;
    }
    const QJsonObject root = QJsonDocument::fromJson(jf.readAll()).object();
    // Entry 0 must describe the reference frame, because AlignSeries uses frames[0] as the master.
    truth.clear();
    for (const QJsonValue& v : root.value("frames").toArray()) {
        const QJsonObject f = v.toObject();
        Truth t;
        t.file = f.value("file").toString().toStdString();
        const QJsonArray H = f.value("H_frame_to_ref").toArray();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                t.H[r][c] = H.at(r).toArray().at(c).toDouble();
        truth.push_back(t);
    }
    frames.assign(truth.size(), Image{});
    for (size_t i = 0; i < truth.size(); ++i)
        if (!LoadTiff(dir + "/" + truth[i].file, frames[i])) {
            std::printf("%s: cannot read %s\n", program, truth[i].file.c_str());
            return false;
        }
    // A truth.json that doesn't parse or lists no frames ends up here with an empty vector and
    // counts as failure, so callers may use frames[0] after true.
    return !frames.empty();
}

} // namespace
