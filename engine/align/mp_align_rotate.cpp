// Rotation alignment: angle and centre search on the threshold bitmaps with a
// quadratic angle scale, then a corner-interpolated rotation warp.
#include "engine/align/mp_align.h"
#include "engine/align/mp_align_internal.h"
#include "engine/imaging/mp_samplers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace mp_align;

namespace {

constexpr float kPi = 3.1415927f;
// refinement: steps per finest grid step, most steps per scan
constexpr float kRefineSteps = 5.0f;
constexpr int kRefineMaxCount = 20;
// sub-pixel fit: rounds, least movement (pixels) for a fit on its own
constexpr int kFitRounds = 3;
constexpr float kFitLeast = 0.25f;

struct Corners
{
    float TLx, TLy, TRx, TRy, BLx, BLy, BRx, BRy;
};

// Source point c + R(theta)(P - c) of P.
inline void RotatePoint(float x, float y, float c, float s, float cx, float cy, float& sx, float& sy)
{
    sx = cx + (x - cx) * c - (y - cy) * s;
    sy = cy + (x - cx) * s + (y - cy) * c;
}

// Corner sources of the rotation, moved on by (tx, ty).
Corners RotationCorners(int w, int h, float theta, float cx, float cy, float tx = 0.0f, float ty = 0.0f)
{
    const float c = std::cos(theta), s = std::sin(theta);
    Corners k;
    RotatePoint(0.0f, 0.0f, c, s, cx, cy, k.TLx, k.TLy);
    RotatePoint(float(w), 0.0f, c, s, cx, cy, k.TRx, k.TRy);
    RotatePoint(0.0f, float(h), c, s, cx, cy, k.BLx, k.BLy);
    RotatePoint(float(w), float(h), c, s, cx, cy, k.BRx, k.BRy);
    k.TLx += tx, k.TRx += tx, k.BLx += tx, k.BRx += tx;
    k.TLy += ty, k.TRy += ty, k.BLy += ty, k.BRy += ty;
    return k;
}

// Where a source point lands in the result: c + R(-theta)(S - t - c).
void Destination(float sx, float sy, float theta, float cx, float cy, float tx, float ty, float& x, float& y)
{
    RotatePoint(sx - tx, sy - ty, std::cos(theta), -std::sin(theta), cx, cy, x, y);
}

struct RotateJob
{
    Corners k;
    int curve, w, h;
    uint16_t* dst;
    const uint16_t* src;
};

void RotateTask(TaskFuncParams t)
{
    const RotateJob* job = static_cast<const RotateJob*>(t.job);
    const Corners& k = job->k;
    MP_RotateRowsRGB48(job->curve, job->w, job->h, t.y0, t.y1, k.TLx, k.TLy, k.TRx, k.TRy, k.BLx, k.BLy, k.BRx,
                       k.BRy, job->dst, job->src);
}

// Offset order 0, -1, +1, -2, +2, ...
inline int Alternate(int i)
{
    return (i & 1) ? -((i + 1) >> 1) : (i >> 1);
}

// The rotation measure at a given sample rate (samples per image side).
float RotatedCongruence(const uint8_t* master, const uint8_t* image, int w, int h, float theta, float cx, float cy,
                        float bound, int rate, float tx = 0.0f, float ty = 0.0f)
{
    const int cs = rate > 0 && w / rate > 1 ? w / rate : 1;
    const int rs = rate > 0 && h / rate > 1 ? h / rate : 1;
    const long long C = (w + cs - 1) / cs;
    const long long Rn = (h + rs - 1) / rs;
    const long long J = C * Rn;
    const Corners k = RotationCorners(w, h, theta, cx, cy, tx, ty);
    const float fw = float(w), fh = float(h);
    const float stepX = float(cs) * (k.TRx - k.TLx) / fw;
    const float stepY = float(cs) * (k.TRy - k.TLy) / fw;
    const long long need = bound > 0.0f ? (long long)(float(J) * bound) : 0;
    const bool skip = MP_align_rotate_singleskip != 0 && bound > 0.0f;
    long long matches = 0;
    long long unsampled = C * (Rn + 2);
    for (int y = 0; y < h; y += rs) {
        const float t = float(y) / fh;
        float sx = k.TLx * (1.0f - t) + k.BLx * t;
        float sy = k.TLy * (1.0f - t) + k.BLy * t;
        const uint8_t* m = master + Pixels(w, y);
        // nearest sample (the warp interpolates at the exact point, so a
        // truncated index would favour transforms half a pixel off)
        for (int x = 0; x < w; x += cs, sx += stepX, sy += stepY) {
            const float rx = sx + 0.5f, ry = sy + 0.5f;
            if (!(rx >= 0.0f && rx < fw && ry >= 0.0f && ry < fh))
                continue;
            matches += m[x] == image[Pixels(w, int(ry)) + size_t(int(rx))];
        }
        unsampled -= C;
        if (skip && unsampled + matches < need)
            break;
    }
    return float(matches) / float(J > 1 ? J : 1);
}

// Matches of one part of the sample grid with the image at the nearest
// source pixel and at its four neighbours (n[0] the pixel, n[1] left, n[2]
// right, n[3] above, n[4] below), with the sums of the rounding residuals
// (nearest pixel minus exact source point) and of the sample positions.
struct PartMatches
{
    long long n[5] = {0, 0, 0, 0, 0};
    long long count = 0;
    double ex = 0.0, ey = 0.0, x = 0.0, y = 0.0;
};

// One pass over the samples whose five pixels lie inside the image, sorted
// into the quadrants about the image centre: 0 top left, 1 top right, 2
// bottom left, 3 bottom right.
void QuadrantMatches(const uint8_t* master, const uint8_t* image, int w, int h, const Corners& k, int rate,
                     PartMatches q[4])
{
    const int cs = rate > 0 && w / rate > 1 ? w / rate : 1;
    const int rs = rate > 0 && h / rate > 1 ? h / rate : 1;
    const float fw = float(w), fh = float(h);
    const float stepX = float(cs) * (k.TRx - k.TLx) / fw;
    const float stepY = float(cs) * (k.TRy - k.TLy) / fw;
    for (int i = 0; i < 4; ++i)
        q[i] = PartMatches{};
    for (int y = 0; y < h; y += rs) {
        const float t = float(y) / fh;
        float sx = k.TLx * (1.0f - t) + k.BLx * t;
        float sy = k.TLy * (1.0f - t) + k.BLy * t;
        const uint8_t* m = master + Pixels(w, y);
        const int lower = 2 * y >= h ? 2 : 0;
        for (int x = 0; x < w; x += cs, sx += stepX, sy += stepY) {
            const float rx = sx + 0.5f, ry = sy + 0.5f;
            if (!(rx >= 1.0f && rx < fw - 1.0f && ry >= 1.0f && ry < fh - 1.0f))
                continue;
            const int ix = int(rx), iy = int(ry);
            const uint8_t* p = image + Pixels(w, iy) + size_t(ix);
            const uint8_t v = m[x];
            PartMatches& part = q[lower + (2 * x >= w ? 1 : 0)];
            part.n[0] += v == p[0];
            part.n[1] += v == p[-1];
            part.n[2] += v == p[1];
            part.n[3] += v == p[-ptrdiff_t(w)];
            part.n[4] += v == p[w];
            ++part.count;
            part.ex += double(ix) - double(sx);
            part.ey += double(iy) - double(sy);
            part.x += double(x);
            part.y += double(y);
        }
    }
}

// Offset of the peak from the middle of three measures one step apart, in
// steps (-0.5..0.5): the fit of a symmetric peak with straight flanks, which
// the nearest-sample measure of the blurred bitmaps follows closely.
double PeakOffset(long long below, long long middle, long long above)
{
    const long long low = std::min(below, above);
    if (middle <= low)
        return 0.0;
    return std::clamp(double(above - below) / (2.0 * double(middle - low)), -0.5, 0.5);
}

// Offset (pixels, along x or y) at which the content of two quadrants
// matches best, measured from the exact source points: the peak of their
// matches one pixel either side, plus the mean rounding residual.
double PartOffset(const PartMatches& a, const PartMatches& b, bool vertical)
{
    const int lo = vertical ? 3 : 1, hi = vertical ? 4 : 2;
    const long long count = a.count + b.count;
    if (count <= 0)
        return 0.0;
    const double e = vertical ? a.ey + b.ey : a.ex + b.ex;
    return PeakOffset(a.n[lo] + b.n[lo], a.n[0] + b.n[0], a.n[hi] + b.n[hi]) + e / double(count);
}

// Rigid motion of the rotation pass: angle and centre, plus an offset of
// the source points.
struct Rigid
{
    float theta, cx, cy, tx, ty;
};

// Sub-pixel fit of a rigid motion: the nearest-sample measure cannot tell
// turns that move no sample by half a pixel nor offsets below half a pixel.
// The offset of best match is fitted in each half of the image (left and
// right along y, top and bottom along x) from the matches one pixel either
// side of the nearest source pixels; their mean moves the offset and their
// difference over the distance between the halves turns the angle.
Rigid FitRigid(const uint8_t* master, const uint8_t* image, int w, int h, Rigid r, int rate)
{
    for (int round = 0; round < kFitRounds; ++round) {
        PartMatches q[4];
        QuadrantMatches(master, image, w, h, RotationCorners(w, h, r.theta, r.cx, r.cy, r.tx, r.ty), rate, q);
        auto mean = [](const PartMatches& a, const PartMatches& b, bool vertical) {
            const long long count = a.count + b.count;
            return count > 0 ? (vertical ? a.y + b.y : a.x + b.x) / double(count) : 0.0;
        };
        const double left = PartOffset(q[0], q[2], true), right = PartOffset(q[1], q[3], true);
        const double top = PartOffset(q[0], q[1], false), bottom = PartOffset(q[2], q[3], false);
        const double spanX = mean(q[1], q[3], false) - mean(q[0], q[2], false);
        const double spanY = mean(q[2], q[3], true) - mean(q[0], q[1], true);
        if (!(spanX > 1.0) || !(spanY > 1.0))
            break;
        // an offset o(P) = t + a (-(y - cy), x - cx) of the source points
        const double a = ((right - left) - (bottom - top)) / (spanX + spanY);
        const long long all = q[0].count + q[1].count + q[2].count + q[3].count;
        const double mx = (q[0].x + q[1].x + q[2].x + q[3].x) / double(std::max(1LL, all));
        const double my = (q[0].y + q[1].y + q[2].y + q[3].y) / double(std::max(1LL, all));
        const double ox = (top * double(q[0].count + q[1].count) + bottom * double(q[2].count + q[3].count)) /
                          double(std::max(1LL, all));
        const double oy = (left * double(q[0].count + q[2].count) + right * double(q[1].count + q[3].count)) /
                          double(std::max(1LL, all));
        r.theta += float(a);
        r.tx += float(ox + a * (my - double(r.cy)));
        r.ty += float(oy - a * (mx - double(r.cx)));
    }
    return r;
}

} // namespace

float MP_CalcRotatedMTBCongruence(const uint8_t* master, const uint8_t* image, int w, int h, float theta, float cx,
                                  float cy, float bound)
{
    if (!master || !image || w <= 0 || h <= 0)
        return 0.0f;
    const bool centred = MP_Abs(float(w) / 2.0f - cx) < 0.001f && MP_Abs(float(h) / 2.0f - cy) < 0.001f;
    return RotatedCongruence(master, image, w, h, theta, cx, cy, bound,
                             centred ? MP_align_rotate_centerabtastrate : MP_align_rotate_abtastrate);
}

void MP_RotateRowsRGB48(int curve, int w, int h, int rowBegin, int rowEnd, float TLx, float TLy, float TRx,
                        float TRy, float BLx, float BLy, float BRx, float BRy, uint16_t* dst, const uint16_t* src)
{
    if (!dst || !src || w <= 0 || h <= 0)
        return;
    rowBegin = Clamp(rowBegin, 0, h);
    rowEnd = Clamp(rowEnd, 0, h);
    const float fw = float(w), fh = float(h);
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float t = float(y) / fh;
        const float lx = TLx * (1.0f - t) + BLx * t, ly = TLy * (1.0f - t) + BLy * t;
        const float rx = TRx * (1.0f - t) + BRx * t, ry = TRy * (1.0f - t) + BRy * t;
        const float ax = (rx - lx) / fw, ay = (ry - ly) / fw;
        uint16_t* out = dst + Pixels(w, y) * 3;
        for (int x = 0; x < w; ++x) {
            const float sx = lx + float(x) * ax;
            const float sy = ly + float(x) * ay;
            if (!(sx > -1.0f && sx < fw && sy > -1.0f && sy < fh))
                continue;  // keeps the pixel already in dst
            uint16_t* d = out + size_t(x) * 3;
            if (curve >= 1) {
                MP_RGB16Pixel p;
                MP_ZoomSampleRGB16(sx, sy, w, h, src, &p);
                d[0] = p.r;
                d[1] = p.g;
                d[2] = p.b;
            } else {
                // nearest pixel at the rounded position
                const int ix = Clamp(int(sx + 0.5f), 0, w - 1), iy = Clamp(int(sy + 0.5f), 0, h - 1);
                const uint16_t* s = src + (Pixels(w, iy) + size_t(ix)) * 3;
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
    }
}

int MP_AlignRotate(int /*pass*/, int group, uint8_t* work, const uint16_t* masterRGB48, uint16_t* image, int w,
                   int h, int curve, float /*quality*/, float /*reservedA*/, float /*reservedB*/, float* before,
                   float* after, int* x0, int* y0, int* x1, int* y1, const uint8_t* masterBitmap)
{
    const double stamp = MP_GetTimestamp();
    if (!image || !masterRGB48)
        return MP_ALIGN_NULLPOINTER;
    if (w <= 0 || h <= 0 || !before || !after || !x0 || !y0 || !x1 || !y1)
        return MP_BADSIZE;

    PassBlocks blocks;
    int result = PassBegin(group, work, image, w, h, masterBitmap, false, blocks, before);
    if (result == MP_ALIGN_OK) {
        const uint8_t* img = blocks.bitmap;
        const float baseline = MP_CalcRotatedMTBCongruence(masterBitmap, img, w, h, 0.0f, float(w) / 2.0f,
                                                           float(h) / 2.0f, 0.0f);
        float best = baseline;
        float bestAngle = 0.0f, bestCx = float(w) / 2.0f, bestCy = float(h) / 2.0f;
        const int k = MP_align_rotate_centersteps > 0 ? MP_align_rotate_centersteps : 0;
        const int s = MP_align_rotate_anglesteps > 1 ? MP_align_rotate_anglesteps : 1;
        const int q = std::max(1, int(std::cbrt(float(s)) + 0.5f));
        const float scale = MP_align_rotate_maxangle / 180.0f * kPi;

        for (int iy = 0; iy <= 2 * k; ++iy) {
            const float cy = float(h) / 2.0f +
                             float(Alternate(iy)) / float(k + 1) * float(h) * MP_align_rotate_centerspan / 2.0f;
            for (int ix = 0; ix <= 2 * k; ++ix) {
                const float cx = float(w) / 2.0f +
                                 float(Alternate(ix)) / float(k + 1) * float(w) * MP_align_rotate_centerspan / 2.0f;
                for (int d = -1; d <= 1; d += 2) {
                    auto angle = [&](int i) {
                        const float f = float(i) / float(s);
                        return float(d) * (f * f) * scale;
                    };
                    auto tryAngle = [&](int i) {
                        const float theta = angle(i);
                        const float K = MP_CalcRotatedMTBCongruence(masterBitmap, img, w, h, theta, cx, cy, best);
                        if (K > best) {
                            best = K;
                            bestAngle = theta;
                            bestCx = cx;
                            bestCy = cy;
                        }
                        return K;
                    };
                    float peakValue = baseline, previous = baseline;
                    int peak = 0, run = 0;
                    for (int i = q; i <= s; i += q) {
                        const float K = tryAngle(i);
                        if (K > peakValue) {
                            peakValue = K;
                            peak = i;
                        }
                        run = K < previous ? run + 1 : 0;
                        previous = K;
                        if (run >= 3 && K < 0.95f * baseline)
                            break;
                    }
                    const int from = std::max(1, peak - q + 1), to = std::min(s, peak + q - 1);
                    for (int i = from; i <= to; ++i)
                        if (i % q != 0)
                            tryAngle(i);
                }
            }
        }

        const int rate = std::max(MP_align_rotate_centerabtastrate, MP_align_rotate_abtastrate);
        // Refinement: the grid leaves up to half its spacing (0.025 degrees next
        // to 0 at quality 1, a pixel at the corners of a large image), so
        // scan between the grid angles next to the best one, at the dense
        // rate about the best centre, and take the middle of the best run.
        {
            const float unit = scale / float(s) / float(s);
            const int ib = int(float(s) * std::sqrt(MP_Abs(bestAngle) / scale) + 0.5f);
            const float sign = bestAngle < 0.0f ? -1.0f : 1.0f;
            const float lo = sign * float((ib - 1) * std::abs(ib - 1)) * unit;
            const float hi = sign * float((ib + 1) * (ib + 1)) * unit;
            const float span = MP_Abs(hi - lo);
            const float step = std::max(unit / kRefineSteps, span / kRefineMaxCount);
            const int n = std::min(kRefineMaxCount, int(span / step + 0.5f));
            const float from = std::min(lo, hi);
            float top = -1.0f;
            int first = -1, last = -1;
            for (int j = 0; j <= n; ++j) {
                const float theta = from + float(j) * step;
                const float K = RotatedCongruence(masterBitmap, img, w, h, theta, bestCx, bestCy, 0.0f, rate);
                if (K > top) {
                    top = K;
                    first = last = j;
                } else if (K == top && last == j - 1) {
                    last = j;
                }
            }
            const float centre = RotatedCongruence(masterBitmap, img, w, h, bestAngle, bestCx, bestCy, 0.0f, rate);
            if (first >= 0 && top > centre)
                bestAngle = from + float(first + last) * 0.5f * step;
        }

        // Sub-pixel fit of the best turn; taken when it moves some corner by
        // a quarter pixel and the measure does not lose by it. (The plain
        // congruence after the warp cannot judge it: resampling blurs the
        // image, which costs more than a sub-pixel gain wins.)
        const Rigid fit = FitRigid(masterBitmap, img, w, h, Rigid{bestAngle, bestCx, bestCy, 0.0f, 0.0f}, rate);
        const Corners still = RotationCorners(w, h, 0.0f, bestCx, bestCy);
        const Corners moved = RotationCorners(w, h, fit.theta, fit.cx, fit.cy, fit.tx, fit.ty);
        const float move = std::max({MP_Abs(moved.TLx - still.TLx), MP_Abs(moved.TLy - still.TLy),
                                     MP_Abs(moved.TRx - still.TRx), MP_Abs(moved.TRy - still.TRy),
                                     MP_Abs(moved.BLx - still.BLx), MP_Abs(moved.BLy - still.BLy),
                                     MP_Abs(moved.BRx - still.BRx), MP_Abs(moved.BRy - still.BRy)});
        const bool subPixel = move >= kFitLeast;
        bool fitGain = false;
        float tx = 0.0f, ty = 0.0f;
        if (subPixel) {
            const float identity = RotatedCongruence(masterBitmap, img, w, h, 0.0f, bestCx, bestCy, 0.0f, rate);
            const float fitted =
                RotatedCongruence(masterBitmap, img, w, h, fit.theta, fit.cx, fit.cy, 0.0f, rate, fit.tx, fit.ty);
            fitGain = fitted + MP_align_minimum_improvement >= identity;
            bestAngle = fit.theta;
            tx = fit.tx;
            ty = fit.ty;
        }

        if (!subPixel) {
            result = MP_ALIGN_NOIMPROVEMENT;
        } else {
            MP_MT_CopyRGB48InGroup(MP_GetThreadCount(), group, w, h, image, blocks.copy);
            RotateJob job{RotationCorners(w, h, bestAngle, bestCx, bestCy, tx, ty), curve, w, h, blocks.copy, image};
            TaskFuncParams t{};
            t.job = &job;
            RunRows(RotateTask, t, h, group);
            result = PassFinish(group, image, w, h, masterBitmap, blocks, *before, after, fitGain);
            if (result == MP_ALIGN_OK) {
                // Where the image's corners land in the result. (The corner
                // sources themselves bound the rectangle only for a rotation
                // about the image centre.)
                float px[4], py[4];
                const float cornersX[4] = {0.0f, float(w), 0.0f, float(w)};
                const float cornersY[4] = {0.0f, 0.0f, float(h), float(h)};
                for (int i = 0; i < 4; ++i)
                    Destination(cornersX[i], cornersY[i], bestAngle, bestCx, bestCy, tx, ty, px[i], py[i]);
                *x0 = std::max(0, int(std::ceil(std::max(px[0], px[2]))));
                *x1 = std::min(w, int(std::min(px[1], px[3])));
                *y0 = std::max(0, int(std::ceil(std::max(py[0], py[1]))));
                *y1 = std::min(h, int(std::min(py[2], py[3])));
            }
        }
    }
    blocks.Release();
    if (MP_GetDebugOutput() == 1)
        std::printf("AlignRotate %f -> %f | Time:%9.2f ms \r\n", double(*before), double(*after),
                    MP_GetElapsedMs(stamp));
    return result;
}
