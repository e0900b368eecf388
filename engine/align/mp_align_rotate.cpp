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

Corners RotationCorners(int w, int h, float theta, float cx, float cy)
{
    const float c = std::cos(theta), s = std::sin(theta);
    Corners k;
    RotatePoint(0.0f, 0.0f, c, s, cx, cy, k.TLx, k.TLy);
    RotatePoint(float(w), 0.0f, c, s, cx, cy, k.TRx, k.TRy);
    RotatePoint(0.0f, float(h), c, s, cx, cy, k.BLx, k.BLy);
    RotatePoint(float(w), float(h), c, s, cx, cy, k.BRx, k.BRy);
    return k;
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

} // namespace

float MP_CalcRotatedMTBCongruence(const uint8_t* master, const uint8_t* image, int w, int h, float theta, float cx,
                                  float cy, float bound)
{
    if (!master || !image || w <= 0 || h <= 0)
        return 0.0f;
    const bool centred = MP_Abs(float(w) / 2.0f - cx) < 0.001f && MP_Abs(float(h) / 2.0f - cy) < 0.001f;
    const int rate = centred ? MP_align_rotate_centerabtastrate : MP_align_rotate_abtastrate;
    const int cs = rate > 0 && w / rate > 1 ? w / rate : 1;
    const int rs = rate > 0 && h / rate > 1 ? h / rate : 1;
    const long long C = (w + cs - 1) / cs;
    const long long Rn = (h + rs - 1) / rs;
    const long long J = C * Rn;
    const Corners k = RotationCorners(w, h, theta, cx, cy);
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

        if (MP_Abs(bestAngle * 180.0f / kPi) <= 1e-4f) {
            result = MP_ALIGN_NOIMPROVEMENT;
        } else {
            MP_MT_CopyRGB48InGroup(MP_GetThreadCount(), group, w, h, image, blocks.copy);
            RotateJob job{RotationCorners(w, h, bestAngle, bestCx, bestCy), curve, w, h, blocks.copy, image};
            TaskFuncParams t{};
            t.job = &job;
            RunRows(RotateTask, t, h, group);
            result = PassFinish(group, image, w, h, masterBitmap, blocks, *before, after);
            if (result == MP_ALIGN_OK) {
                // Where the image's corners land in the result: c + R(-theta)(corner - c).
                // (The corner sources themselves bound the rectangle only for a
                // rotation about the image centre.)
                const Corners c = RotationCorners(w, h, -bestAngle, bestCx, bestCy);
                *x0 = std::max(0, int(std::max(c.TLx, c.BLx)));
                *x1 = std::min(w, int(std::min(c.TRx, c.BRx)));
                *y0 = std::max(0, int(std::max(c.TLy, c.TRy)));
                *y1 = std::min(h, int(std::min(c.BLy, c.BRy)));
            }
        }
    }
    blocks.Release();
    if (MP_GetDebugOutput() == 1)
        std::printf("AlignRotate %f -> %f | Time:%9.2f ms \r\n", double(*before), double(*after),
                    MP_GetElapsedMs(stamp));
    return result;
}
