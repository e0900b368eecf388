// Edge matching for user textures (see the header).

#include "gui/shell/hdr_texture_edges.h"

#include "engine/stencil/mp_stencil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kEdgeSide = kTextureEdgeSide;
// Counted in uint16_t samples, not bytes.
constexpr size_t kEdgeRow = size_t(kEdgeSide) * 3;

// Fixed-point mix with 16384 as 1.0: weight 8192 of 100 and 201 gives 150, rounded down. The
// weight must not exceed 16384, or the unsigned 16384 - weight wraps; within that range the sum
// fits 32 bits.
inline uint16_t EdgeBlend(uint32_t weight, uint16_t a, uint16_t b)
{
    return static_cast<uint16_t>((weight * a + (16384u - weight) * b) >> 14);
}

// The share a pixel keeps against its mirror image: 8192 (half) at c = 0, 16384 at c = 512 and
// 8554 at c = 1023. Near the borders both partners are mixed almost evenly, which brings opposite
// edges together, while the centre is kept.
uint32_t SymmetricWeight(int c)
{
    const double w = c < 512 ? 0.5 + 0.5 * std::sqrt(c / 512.0) : 0.5 + 0.5 * std::sqrt(1.0 - (c - 512) / 512.0);
    return uint32_t(w * 16384.0);
}

void ReportEdgeProgress(const std::function<void(float)>& progress, float fraction)
{
    if (progress)
        progress(fraction);
}

// One circle at the image centre, matched and copied in s.
void PatchCentre(uint16_t* s, float r, int side)
{
    const float x = 0.5f, y = 0.5f;
    float mx = -1.0f, my = -1.0f;
    MP_UI_SetStencilQuality(100);
    MP_StencilFindBestMatch(1.0f, 1, 0, &x, &y, &r, side, side, s, &mx, &my);
    MP_StencilApplyAll(1, &x, &y, &r, &mx, &my, side, side, s, s);
}

} // namespace

int TextureSeamCircleCount(double r)
{
    // The negated test also turns away NaN. For r = 0.125 the result is int(12 * 0.5) = 6; for r
    // above 0.75 it is 0.
    if (!(r > 0.0))
        return 0;
    return std::min(100, int((1.5 / r) * 0.5));
}

// Each row is copied in two pieces, split where the source wraps; src and dst must be separate
// buffers.
void TextureShift(const uint16_t* src, uint16_t* dst, int dx, int dy, int side)
{
    const size_t row = size_t(side) * 3;
    // The second modulo lifts negative offsets into 0 .. side - 1: -1 becomes 1023 for side 1024.
    dx = ((dx % side) + side) % side;
    dy = ((dy % side) + side) % side;
    for (int y = 0; y < side; ++y) {
        const uint16_t* from = src + size_t((y + dy) % side) * row;
        uint16_t* to = dst + size_t(y) * row;
        const size_t head = size_t(side - dx) * 3;
        std::memcpy(to, from + size_t(dx) * 3, head * sizeof(uint16_t));
        std::memcpy(to + head, from, size_t(dx) * 3 * sizeof(uint16_t));
    }
}

void TextureMatchSymmetric(uint16_t* t, uint16_t* s, const std::function<void(float)>& progress)
{
    uint32_t weight[kEdgeSide];
    for (int c = 0; c < kEdgeSide; ++c)
        weight[c] = SymmetricWeight(c);
    // Columns are mixed from t into s: done in place, the right half would mix with pixels already
    // blended.
    for (int y = 0; y < kEdgeSide; ++y) {
        const uint16_t* row = t + size_t(y) * kEdgeRow;
        uint16_t* out = s + size_t(y) * kEdgeRow;
        for (int x = 0; x < kEdgeSide; ++x)
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = EdgeBlend(weight[x], row[3 * x + c], row[3 * (kEdgeSide - 1 - x) + c]);
    }
    ReportEdgeProgress(progress, 0.6f);
    // The same for rows, back from s, so the result ends in t.
    for (int y = 0; y < kEdgeSide; ++y) {
        const uint16_t* a = s + size_t(y) * kEdgeRow;
        const uint16_t* b = s + size_t(kEdgeSide - 1 - y) * kEdgeRow;
        uint16_t* out = t + size_t(y) * kEdgeRow;
        for (size_t i = 0; i < kEdgeRow; ++i)
            out[i] = EdgeBlend(weight[y], a[i], b[i]);
    }
}

void TextureMatchRadial(uint16_t* t, uint16_t* s)
{
    constexpr double kQuarter = M_PI / 4.0;
    // s gets t's middle at its own borders, where the picture runs on across the wrap.
    TextureShift(t, s, 512, 512);
    for (int y = 0; y < kEdgeSide; ++y) {
        for (int x = 0; x < kEdgeSide; ++x) {
            const double dx = 512.0 - x;
            const double dy = 512.0 - y;
            const double d = std::sqrt(dx * dx + dy * dy) / 512.0;
            double a = std::atan2(std::fabs(dy) / 512.0, dx / 512.0);
            if (a > M_PI / 2.0)
                a = M_PI - a;
            // t is kept whole within half of the 512 radius and gives way entirely to s from d = 1
            // on.
            const double base = d < 0.5 ? 1.0 : (d > 1.0 ? 0.0 : (1.0 - d) * 2.0);
            // The exponent is 1.5 on the diagonals and 0.15 on the axes, so t reaches further out
            // along the axes: at d = 0.75 the base 0.5 gives about 0.35 diagonally and 0.90 on an
            // axis. It stays positive, so base 0 gives weight 0.
            const double e = 1.5 - std::fabs(kQuarter - a) / kQuarter * 1.35;
            const uint32_t w = uint32_t(std::pow(base, e) * 16384.0);
            const size_t i = size_t(y) * kEdgeRow + size_t(x) * 3;
            for (int c = 0; c < 3; ++c)
                t[i + c] = EdgeBlend(w, t[i + c], s[i + c]);
        }
    }
}

void TextureMatchPatchCopy(uint16_t* t, uint16_t* s, double r, const std::function<void(float)>& progress,
                           int side)
{
    const int half = side / 2;
    // The borders now meet as a vertical and a horizontal seam through the centre of s.
    TextureShift(t, s, half, half, side);
    ReportEdgeProgress(progress, 0.5f);
    const int count = TextureSeamCircleCount(r);
    const int circles = 2 * count;
    const size_t n = static_cast<size_t>(circles);
    std::vector<float> x(n), y(n), radius(n, float(r)), mx(n, -1.0f), my(n, -1.0f);
    // Circle 2k sits on the vertical seam, 2k + 1 on the horizontal one. v runs along the seam
    // from 0.8r to 1 - 0.8r; u swings to alternate sides, widest in the middle. With r = 0.125 and
    // count 6, v goes from 0.1 to 0.9 in steps of 0.16, and u is 0.01875 at k = 3.
    for (int k = 0; k < count; ++k) {
        const double mid = count * 0.5;
        const double u = r * 0.15 * (1.0 - std::fabs(mid - k) / mid) * (k % 2 == 1 ? 1.0 : -1.0);
        const double v = count > 1 ? (1.0 - r * 2.0 * 0.8) * k / (count - 1) + r * 0.8 : 0.5;
        x[size_t(2 * k)] = float(0.5 + u);
        y[size_t(2 * k)] = float(v);
        x[size_t(2 * k + 1)] = float(v);
        y[size_t(2 * k + 1)] = float(0.5 - u);
    }
    for (int j = 0; j < circles; ++j) {
        MP_UI_SetStencilQuality(100);
        MP_StencilFindBestMatch(1.0f, circles, j, x.data(), y.data(), radius.data(), side, side, s,
                                &mx[size_t(j)], &my[size_t(j)]);
        ReportEdgeProgress(progress, 0.5f + 0.28f * float(j + 1) / float(circles));
    }
    MP_StencilApplyAll(circles, x.data(), y.data(), radius.data(), mx.data(), my.data(), side, side, s, s);
    // the two ends of the seams, cut off at the border above: once across
    // the top and bottom border, once across the left and right one
    TextureShift(s, t, half, half, side);
    // Output (512, 512) now comes from (512, 0), the middle of the top border.
    TextureShift(t, s, 0, half, side);
    PatchCentre(s, float(r), side);
    ReportEdgeProgress(progress, 0.79f);
    // With side 1024 a second shift by 512 undoes the first; the next one brings (0, 512), the
    // middle of the left border, to the centre.
    TextureShift(s, t, 0, half, side);
    TextureShift(t, s, half, 0, side);
    PatchCentre(s, float(r), side);
    ReportEdgeProgress(progress, 0.8f);
    TextureShift(s, t, half, 0, side);
}

double TextureSeamScore(const uint16_t* rgb, int width, int height)
{
    if (!rgb || width < 2 || height < 2)
        return 0.0;
    const size_t row = size_t(width) * 3;
    auto step = [rgb, row](int x0, int y0, int x1, int y1) {
        const uint16_t* a = rgb + size_t(y0) * row + size_t(x0) * 3;
        const uint16_t* b = rgb + size_t(y1) * row + size_t(x1) * 3;
        return double(std::abs(int(a[0]) - b[0]) + std::abs(int(a[1]) - b[1]) + std::abs(int(a[2]) - b[2]));
    };
    double seam = 0.0;
    for (int y = 0; y < height; ++y)
        seam += step(width - 1, y, 0, y);
    for (int x = 0; x < width; ++x)
        seam += step(x, height - 1, x, 0);
    seam /= double(width + height);
    double inside = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x + 1 < width; ++x)
            inside += step(x, y, x + 1, y);
    for (int y = 0; y + 1 < height; ++y)
        for (int x = 0; x < width; ++x)
            inside += step(x, y, x, y + 1);
    inside /= double(height) * (width - 1) + double(height - 1) * width;
    // A 4 x 4 grey ramp with columns 0, 1, 2, 3 has seam 36 / 8 = 4.5 and inside 36 / 24 = 1.5, so
    // it scores 3.
    return inside > 0.0 ? seam / inside : 0.0;
}
