// Corner-interpolated nearest-sample measure and the sub-pixel fit of the
// rotation and zoom passes.
#include "engine/align/mp_align_internal.h"
#include "engine/align/mp_align_settings.h"

#include <algorithm>
#include <cstddef>

namespace mp_align {

namespace {

inline int SampleStep(int side, int rate)
{
    return rate > 0 && side / rate > 1 ? side / rate : 1;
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

    PartMatches& operator+=(const PartMatches& o)
    {
        for (int i = 0; i < 5; ++i)
            n[i] += o.n[i];
        count += o.count;
        ex += o.ex;
        ey += o.ey;
        x += o.x;
        y += o.y;
        return *this;
    }
};

PartMatches operator+(PartMatches a, const PartMatches& b)
{
    return a += b;
}

// Offset of the peak from the middle of three match counts one pixel apart
// (-0.5..0.5): the fit of a symmetric peak with straight flanks, which the
// nearest-sample measure of the blurred bitmaps follows closely.
double PeakOffset(long long below, long long middle, long long above)
{
    const long long low = std::min(below, above);
    if (middle <= low)
        return 0.0;
    return std::clamp(double(above - below) / (2.0 * double(middle - low)), -0.5, 0.5);
}

// Offset of best match of a part, from the exact source points: the peak of
// the matches one pixel either side plus the mean rounding residual.
void PartOffset(const PartMatches& p, double offset[2])
{
    offset[0] = offset[1] = 0.0;
    if (p.count <= 0)
        return;
    offset[0] = PeakOffset(p.n[1], p.n[0], p.n[2]) + p.ex / double(p.count);
    offset[1] = PeakOffset(p.n[3], p.n[0], p.n[4]) + p.ey / double(p.count);
}

} // namespace

float CornerCongruence(const uint8_t* master, const uint8_t* image, int w, int h, const Corners& k, int rate,
                       float bound)
{
    const int cs = SampleStep(w, rate), rs = SampleStep(h, rate);
    const long long C = (w + cs - 1) / cs;
    const long long Rn = (h + rs - 1) / rs;
    const long long J = C * Rn;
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

bool FitOffsets(const uint8_t* master, const uint8_t* image, int w, int h, const Corners& k, int rate,
                HalfOffsets& out)
{
    const int cs = SampleStep(w, rate), rs = SampleStep(h, rate);
    const float fw = float(w), fh = float(h);
    const float stepX = float(cs) * (k.TRx - k.TLx) / fw;
    const float stepY = float(cs) * (k.TRy - k.TLy) / fw;
    PartMatches q[4];  // quadrants about the image centre: top left, top right, bottom left, bottom right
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
    const PartMatches left = q[0] + q[2], right = q[1] + q[3], top = q[0] + q[1], bottom = q[2] + q[3];
    const PartMatches all = left + right;
    if (left.count <= 0 || right.count <= 0 || top.count <= 0 || bottom.count <= 0)
        return false;
    PartOffset(left, out.left);
    PartOffset(right, out.right);
    PartOffset(top, out.top);
    PartOffset(bottom, out.bottom);
    PartOffset(all, out.all);
    out.spanX = right.x / double(right.count) - left.x / double(left.count);
    out.spanY = bottom.y / double(bottom.count) - top.y / double(top.count);
    out.meanX = all.x / double(all.count);
    out.meanY = all.y / double(all.count);
    return out.spanX > 1.0 && out.spanY > 1.0;
}

float CornerMove(const Corners& a, const Corners& b)
{
    return std::max({MP_Abs(a.TLx - b.TLx), MP_Abs(a.TLy - b.TLy), MP_Abs(a.TRx - b.TRx), MP_Abs(a.TRy - b.TRy),
                     MP_Abs(a.BLx - b.BLx), MP_Abs(a.BLy - b.BLy), MP_Abs(a.BRx - b.BRx), MP_Abs(a.BRy - b.BRy)});
}

} // namespace mp_align
