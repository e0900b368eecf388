#pragma once
// The patch and search window of the HD module's non-local-means filters:
// diamond patches in one fixed offset order, their Gaussian weights scaled so
// that a patch sum is the table index, and the window cut so that every
// candidate's patch stays inside the image.

#include <cmath>
#include <cstddef>

namespace hdwin {

// Patch of radius K (0..2): offsets row by row (dy = -K..K, dx ascending
// within |dx| <= K - |dy|) and their weights exp(-(dx^2 + dy^2) / a^2).
struct Patch
{
    int n;
    int dx[13];
    int dy[13];
    float g[13];
};

inline Patch MakePatch(int K, float a)
{
    Patch p{};
    const float inv = 1.0f / (a * a);
    for (int dy = -K; dy <= K; ++dy) {
        const int r = K - (dy < 0 ? -dy : dy);
        for (int dx = -r; dx <= r; ++dx) {
            p.dx[p.n] = dx;
            p.dy[p.n] = dy;
            p.g[p.n] = std::exp(-static_cast<float>(dx * dx + dy * dy) * inv);
            ++p.n;
        }
    }
    return p;
}

// The pixel's patch cut at the image: offsets within [kx0, kx1] x [ky0, ky1]
// in the patch's order, weights times 65535 / (their sum).
struct CutPatch
{
    int n;
    int dx[13];
    int dy[13];
    float w[13];
};

inline CutPatch Cut(const Patch& p, int kx0, int kx1, int ky0, int ky1)
{
    CutPatch c{};
    float sum = 0.0f;
    for (int j = 0; j < p.n; ++j) {
        if (p.dx[j] < kx0 || p.dx[j] > kx1 || p.dy[j] < ky0 || p.dy[j] > ky1)
            continue;
        c.dx[c.n] = p.dx[j];
        c.dy[c.n] = p.dy[j];
        c.w[c.n] = p.g[j];
        sum += p.g[j];
        ++c.n;
    }
    const float scale = 65535.0f / sum;
    for (int j = 0; j < c.n; ++j)
        c.w[j] *= scale;
    return c;
}

// A task's patch of radius K, its uncut scaled weights and the plane offsets
// of the uncut samples: pitch floats a row, stride floats a pixel, plus lane.
struct Patches
{
    Patch patch;
    CutPatch full;
    std::ptrdiff_t off[13];
};

inline Patches MakePatches(int K, float a, std::ptrdiff_t pitch, int stride, int lane)
{
    Patches p;
    p.patch = MakePatch(K, a);
    p.full = Cut(p.patch, -K, K, -K, K);
    for (int j = 0; j < p.full.n; ++j)
        p.off[j] = static_cast<std::ptrdiff_t>(p.full.dy[j]) * pitch + p.full.dx[j] * stride + lane;
    return p;
}

}  // namespace hdwin

// Window of pixel (x, y): patch bounds kx0..kx1, ky0..ky1 (cut at the image)
// and candidate rows y + vy0 .. y + vy1.
struct MP_HDWindowBounds
{
    int kx0, kx1, ky0, ky1;
    int vy0, vy1;
};

inline MP_HDWindowBounds MP_HDWindowAt(int x, int y, int width, int height, int K, int L)
{
    MP_HDWindowBounds b;
    b.kx0 = (x - K > 0 ? x - K : 0) - x;
    b.kx1 = (x + K < width - 1 ? x + K : width - 1) - x;
    b.ky0 = (y - K > 0 ? y - K : 0) - y;
    b.ky1 = (y + K < height - 1 ? y + K : height - 1) - y;
    const int top = y + b.ky0 - L, bottom = y + b.ky1 + L;
    b.vy0 = (top > 0 ? top : 0) - (y + b.ky0);
    b.vy1 = (bottom < height - 1 ? bottom : height - 1) - (y + b.ky1);
    return b;
}

// Candidate columns x + u0 .. x + u1 of the candidate row at distance r = L -
// |row offset| from the pixel's row.
inline void MP_HDWindowColumns(const MP_HDWindowBounds& b, int x, int width, int r, int* u0, int* u1)
{
    const int left = x + b.kx0 - r, right = x + b.kx1 + r;
    *u0 = (left > 0 ? left : 0) - (x + b.kx0);
    *u1 = (right < width - 1 ? right : width - 1) - (x + b.kx1);
}

// True when nothing of the window and patch is cut at the image.
inline bool MP_HDInterior(int x, int y, int width, int height, int K, int L)
{
    const int reach = L + K;
    return x - reach >= 0 && x + reach <= width - 1 && y - reach >= 0 && y + reach <= height - 1;
}
