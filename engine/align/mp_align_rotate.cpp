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
    return CornerCongruence(master, image, w, h, RotationCorners(w, h, theta, cx, cy, tx, ty), rate, bound);
}

// Rigid motion of the rotation pass: angle and centre, plus an offset of
// the source points.
struct Rigid
{
    float theta, cx, cy, tx, ty;
};

// Sub-pixel fit of the rigid motion: the offsets of best match in the left
// and right halves (along y) and the top and bottom halves (along x) differ
// by the turn still missing; their mean is the offset still missing.
Rigid FitRigid(const uint8_t* master, const uint8_t* image, int w, int h, Rigid r, int rate)
{
    for (int round = 0; round < kFitRounds; ++round) {
        HalfOffsets o;
        if (!FitOffsets(master, image, w, h, RotationCorners(w, h, r.theta, r.cx, r.cy, r.tx, r.ty), rate, o))
            break;
        // the source points move by t + a (-(y - cy), x - cx)
        const double a = ((o.right[1] - o.left[1]) - (o.bottom[0] - o.top[0])) / (o.spanX + o.spanY);
        r.theta += float(a);
        r.tx += float(o.all[0] + a * (o.meanY - double(r.cy)));
        r.ty += float(o.all[1] - a * (o.meanX - double(r.cx)));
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
            for (int ix = 0; ix <= 2 * k && !PassCancelled(); ++ix) {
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

        if (PassCancelled()) {
            blocks.Release();
            *after = *before;
            return MP_ALIGN_CANCELLED;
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
        const bool subPixel = CornerMove(RotationCorners(w, h, 0.0f, bestCx, bestCy),
                                         RotationCorners(w, h, fit.theta, fit.cx, fit.cy, fit.tx, fit.ty)) >= kFitLeast;
        if (!subPixel) {
            result = MP_ALIGN_NOIMPROVEMENT;
        } else {
            const float identity = RotatedCongruence(masterBitmap, img, w, h, 0.0f, bestCx, bestCy, 0.0f, rate);
            const float fitted =
                RotatedCongruence(masterBitmap, img, w, h, fit.theta, fit.cx, fit.cy, 0.0f, rate, fit.tx, fit.ty);
            const bool fitGain = fitted + MP_align_minimum_improvement >= identity;
            bestAngle = fit.theta;
            const float tx = fit.tx, ty = fit.ty;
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
