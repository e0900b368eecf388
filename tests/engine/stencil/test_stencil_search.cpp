#include "engine/stencil/mp_stencil.h"

#include "engine/display/mp_colordirection.h"
#include "engine/runtime/mp_defs.h"
#include "tests/engine/stencil/stencil_pattern_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using SearchImage = std::vector<unsigned short>;

uint32_t SearchHash(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Smooth value noise in three channels (random grid every cell pixels,
// bilinear in between) plus a finer grain, like a photograph's texture.
SearchImage SmoothNoise(int w, int h, int cell, uint32_t seed)
{
    SearchImage img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int gx = x / cell, gy = y / cell;
            const float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
            for (int c = 0; c < 3; ++c) {
                auto g = [&](int i, int j) { return float(SearchHash(uint32_t(i), uint32_t(j), seed + uint32_t(c)) % 40000u); };
                const float v = (g(gx, gy) * (1 - fx) + g(gx + 1, gy) * fx) * (1 - fy) +
                                (g(gx, gy + 1) * (1 - fx) + g(gx + 1, gy + 1) * fx) * fy;
                const float grain = float(SearchHash(uint32_t(x), uint32_t(y), seed + 7u + uint32_t(c)) % 4000u);
                img[3 * (size_t(y) * w + x) + c] = static_cast<unsigned short>(8000.0f + v + grain);
            }
        }
    return img;
}

// Copies the square of half side `half` around (tx, ty) to (px, py), as far
// as it lies inside the image.
void CopySurroundings(SearchImage& img, int w, int tx, int ty, int px, int py, int half)
{
    const int h = int(img.size() / 3 / size_t(w));
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
            if (px + dx >= 0 && py + dy >= 0 && px + dx < w && py + dy < h)
                for (int c = 0; c < 3; ++c)
                    img[3 * (size_t(py + dy) * w + px + dx) + c] = img[3 * (size_t(ty + dy) * w + tx + dx) + c];
}

// A bright dust disc of radius r at (x, y).
void Dust(SearchImage& img, int w, int x, int y, int r)
{
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r)
                for (int c = 0; c < 3; ++c)
                    img[3 * (size_t(y + dy) * w + x + dx) + c] = 65000;
}

// One unit as the plain per-pixel loop: offsets top to bottom and left to
// right, both pixels inside, weight (1 - (d^2 / R^2)^2) in 12 bits.
void ReferencePatch(float dstX, float dstY, float radius, float srcX, float srcY, int w, int h,
                    unsigned short* dst, const unsigned short* src)
{
    float rp = float(std::min(w, h)) * radius;
    const int e = int(rp);
    const int dx = int(float(w) * dstX), dy = int(float(h) * dstY);
    const int sx = int(float(w) * srcX), sy = int(float(h) * srcY);
    const float r2 = rp * rp;
    for (int ky = -e; ky <= e; ++ky)
        for (int kx = -e; kx <= e; ++kx) {
            if (dx + kx < 0 || dy + ky < 0 || dx + kx >= w || dy + ky >= h || sx + kx < 0 || sy + ky < 0 ||
                sx + kx >= w || sy + ky >= h)
                continue;
            const float d2 = float(kx * kx + ky * ky);
            if (!(d2 < r2))
                continue;
            const float f = d2 / r2;
            const int J = int((1.0f - f * f) * 4096.0f);
            unsigned short* d = dst + 3 * (size_t(dy + ky) * w + size_t(dx + kx));
            const unsigned short* s = src + 3 * (size_t(sy + ky) * w + size_t(sx + kx));
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<unsigned short>((J * int(s[c]) + (4096 - J) * int(d[c])) >> 12);
        }
}

}  // namespace

TEST(StencilPyramid, LevelsAreRoundedBlockMeans)
{
    // 9 x 5: level 1 is 4 x 2, level 2 is 2 x 1, levels 3..5 are empty.
    const int w = 9, h = 5;
    EXPECT_EQ(MP_StencilPyramidValues(w, h), size_t(3 * (4 * 2 + 2 * 1)));
    EXPECT_EQ(MP_StencilPyramidValues(0, 5), size_t(0));
    SearchImage img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned short>((i * 7919u) % 65536u);
    SearchImage pyr(MP_StencilPyramidValues(w, h), 1);
    ASSERT_EQ(MP_StencilBuildPyramid(w, h, img.data(), pyr.data()), MP_SUCCESS);
    auto at = [&](int x, int y, int c) { return unsigned(img[3 * (size_t(y) * w + x) + c]); };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c) {
                const unsigned mean =
                    (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) / 4;
                EXPECT_EQ(pyr[3 * (size_t(y) * 4 + x) + c], mean) << x << "," << y;
            }
    const unsigned short* l2 = pyr.data() + 3 * 8;
    for (int x = 0; x < 2; ++x)
        for (int c = 0; c < 3; ++c) {
            const unsigned mean = (unsigned(pyr[3 * (2 * x) + c]) + pyr[3 * (2 * x + 1) + c] + pyr[3 * (4 + 2 * x) + c] +
                                   pyr[3 * (4 + 2 * x + 1) + c] + 2) / 4;
            EXPECT_EQ(l2[3 * x + c], mean);
        }
    EXPECT_EQ(MP_StencilBuildPyramid(w, h, nullptr, pyr.data()), MP_ZEROPOINTER);
    EXPECT_EQ(MP_StencilBuildPyramid(w, h, img.data(), nullptr), MP_ZEROPOINTER);
}

// The surroundings of a dust disc copied to a known place: that place is the
// one exact match, found at every pyramid level the radius leads to and at
// every quality, with and without a prepared pyramid.
TEST(StencilSearchCoarse, FindsThePlantedSource)
{
    SStencilPatternGuard guard;
    struct Case
    {
        int w, h;
        float radius;   // 6, 12, 36, 72 and 150 pixels: from the full size only to level 5 first
        int tx, ty, px, py;
        int quality;
    };
    const Case cases[] = {
        {120, 100, 0.06f, 30, 30, 85, 66, 1},
        {200, 160, 0.075f, 60, 50, 141, 103, 1},
        {320, 240, 0.15f, 80, 70, 243, 171, 0},
        {480, 400, 0.18f, 130, 120, 357, 293, 4},
        {480, 400, 0.18f, 350, 280, 101, 97, 2},
        {900, 600, 0.25f, 200, 200, 650, 390, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r=" << c.radius << " q=" << c.quality);
        SearchImage img = SmoothNoise(c.w, c.h, 9, uint32_t(c.w + c.quality));
        const int R = int(c.radius * float(std::min(c.w, c.h)));
        CopySurroundings(img, c.w, c.tx, c.ty, c.px, c.py, R * 13 / 10 + 1);
        Dust(img, c.w, c.tx, c.ty, R / 3);
        MP_UI_SetStencilQuality(c.quality);
        const float dx[1] = {(float(c.tx) + 0.5f) / float(c.w)}, dy[1] = {(float(c.ty) + 0.5f) / float(c.h)};
        const float r[1] = {c.radius};
        SearchImage pyr(MP_StencilPyramidValues(c.w, c.h));
        ASSERT_EQ(MP_StencilBuildPyramid(c.w, c.h, img.data(), pyr.data()), MP_SUCCESS);
        for (const unsigned short* p : {static_cast<const unsigned short*>(pyr.data()),
                                        static_cast<const unsigned short*>(nullptr)}) {
            float sx = -5.0f, sy = -5.0f;
            ASSERT_EQ(MP_StencilFindBestMatchCoarse(1, 0, dx, dy, r, c.w, c.h, img.data(), p, &sx, &sy), 0);
            EXPECT_EQ(int(sx * float(c.w)), c.px) << (p ? "pyramid" : "own levels");
            EXPECT_EQ(int(sy * float(c.h)), c.py) << (p ? "pyramid" : "own levels");
        }
    }
}

// The rules of the full search hold for the result: the disc inside the
// image, the centre outside every unit's destination grown by both radii and
// a pixel. Where the planted source breaks a rule by a pixel or more, the
// search must go elsewhere.
TEST(StencilSearchCoarse, ResultKeepsTheRules)
{
    SStencilPatternGuard guard;
    const int w = 480, h = 360;
    const float r0 = 0.12f;   // 43 pixels
    const int R = int(r0 * h), tx = 120, ty = 110;
    const float T[2] = {(tx + 0.5f) / w, (ty + 0.5f) / h};
    // The grown circle of a unit of radius 0.03 reaches this far: a centre
    // `inside` pixels away lies in it, `inside` + 1 pixels away not.
    const float reach = float(h) * (0.03f + r0 + 1.0f / float(h));
    const int inside = int(std::ceil(reach)) - 1;
    struct Case
    {
        const char* name;
        int px, py;                   // planted source
        std::vector<float> x, y, r;   // unit 0 is searched
        int quality;
        int planted;   // 1: the planted source wins, 0: it must not, -1: another target
    };
    const Case cases[] = {
        {"planted source free", 330, 240, {T[0]}, {T[1]}, {r0}, 1, 1},
        {"planted source under a unit", 330, 240, {T[0], 0.7f}, {T[1], 0.66f}, {r0, 0.03f}, 1, 0},
        {"planted source a pixel inside a unit's circle",
         330,
         240,
         {T[0], (330.5f - float(inside)) / w},
         {T[1], 240.5f / h},
         {r0, 0.03f},
         2,
         0},
        {"planted source a pixel outside a unit's circle",
         330,
         240,
         {T[0], (330.5f - float(inside + 1)) / w},
         {T[1], 240.5f / h},
         {r0, 0.03f},
         2,
         1},
        {"planted disc a pixel over the left border", R - 1, 250, {T[0]}, {T[1]}, {r0}, 0, 0},
        {"planted disc a pixel over the bottom border", 300, h - R, {T[0]}, {T[1]}, {r0}, 3, 0},
        {"planted disc on the right border", w - 1 - R, 200, {T[0]}, {T[1]}, {r0}, 1, 1},
        {"near a border, many units",
         330,
         240,
         {0.02f, 0.5f, 0.9f, 0.6f, 0.3f},
         {0.97f, 0.5f, 0.1f, 0.8f, 0.2f},
         {0.1f, 0.05f, 0.09f, 0.05f, 0.04f},
         4,
         -1},
        {"large radius", 330, 240, {0.25f, 0.1f}, {0.5f, 0.1f}, {0.2f, 0.02f}, 0, -1},
    };
    std::vector<unsigned char> mask(size_t(w) * h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchImage img = SmoothNoise(w, h, 11, 5u);
        CopySurroundings(img, w, tx, ty, c.px, c.py, R * 13 / 10 + 1);
        MP_UI_SetStencilQuality(c.quality);
        const int n = int(c.x.size());
        float sx = -5.0f, sy = -5.0f;
        ASSERT_EQ(MP_StencilFindBestMatchCoarse(n, 0, c.x.data(), c.y.data(), c.r.data(), w, h, img.data(), nullptr,
                                                &sx, &sy),
                  0);
        const int x = int(sx * w), y = int(sy * h), e = int(c.r[0] * float(h));
        EXPECT_GE(x - e, 0);
        EXPECT_GE(y - e, 0);
        EXPECT_LT(x + e, w);
        EXPECT_LT(y + e, h);
        std::fill(mask.begin(), mask.end(), 0);
        for (int i = 0; i < n; ++i)
            MP_StencilMarkCircle(c.x[size_t(i)], c.y[size_t(i)], c.r[size_t(i)] + c.r[0] + 1.0f / float(h), w, h,
                                 mask.data());
        EXPECT_EQ(mask[size_t(y) * w + x], 0) << x << "," << y;
        if (c.planted == 1) {
            EXPECT_EQ(x, c.px);
            EXPECT_EQ(y, c.py);
        } else if (c.planted == 0) {
            EXPECT_FALSE(x == c.px && y == c.py);
        }
    }
}

TEST(StencilSearchCoarse, RefusedArguments)
{
    SStencilPatternGuard guard;
    const int w = 64, h = 48;
    SearchImage img = SmoothNoise(w, h, 8, 3u);
    const float dx[2] = {0.5f, 0.2f}, dy[2] = {0.5f, 0.2f}, r[2] = {0.05f, 0.05f};
    const float big[1] = {0.6f}, outside[1] = {1.5f}, nan[1] = {NAN};
    struct Case
    {
        int count, index;
        const float *x, *y, *r;
        const unsigned short* image;
        int result;
    };
    const Case cases[] = {
        {2, 2, dx, dy, r, img.data(), -3},           // index past the list
        {2, -1, dx, dy, r, img.data(), -3},
        {1, 0, outside, dy, r, img.data(), -3},      // destination outside the image
        {1, 0, nan, dy, r, img.data(), -3},
        {1, 0, dx, dy, big, img.data(), -3},         // a disc that fits nowhere
        {1, 0, dx, dy, nan, img.data(), -3},
        {1, 0, dx, dy, r, nullptr, MP_ZEROPOINTER},  // outputs untouched
        {1, 0, dx, nullptr, r, img.data(), MP_ZEROPOINTER},
    };
    for (const Case& c : cases) {
        float sx = 7.0f, sy = 7.0f;
        EXPECT_EQ(MP_StencilFindBestMatchCoarse(c.count, c.index, c.x, c.y, c.r, w, h, c.image, nullptr, &sx, &sy),
                  c.result);
        const float expected = c.result == MP_ZEROPOINTER ? 7.0f : -1.0f;
        EXPECT_EQ(sx, expected);
        EXPECT_EQ(sy, expected);
    }
}

// Units cover every free place: nothing is found.
TEST(StencilSearchCoarse, NoFreePlace)
{
    SStencilPatternGuard guard;
    MP_UI_SetStencilQuality(0);
    const int w = 300, h = 200;
    SearchImage img = SmoothNoise(w, h, 8, 9u);
    std::vector<float> x, y, r;
    x.push_back(0.5f);
    y.push_back(0.5f);
    r.push_back(0.2f);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i) {
            x.push_back((float(i) + 0.5f) / 6.0f);
            y.push_back((float(j) + 0.5f) / 4.0f);
            r.push_back(0.05f);
        }
    float sx = 0.0f, sy = 0.0f;
    EXPECT_EQ(MP_StencilFindBestMatchCoarse(int(x.size()), 0, x.data(), y.data(), r.data(), w, h, img.data(), nullptr,
                                            &sx, &sy),
              -3);
    EXPECT_EQ(sx, -1.0f);
}

// Every unit at once gives the same image as the plain loop over one unit
// after the other, in place and into a second image; so does each unit alone.
TEST(StencilApply, AllEqualsOneAfterTheOther)
{
    const int w = 300, h = 200;
    const SearchImage src = SmoothNoise(w, h, 7, 11u);
    std::vector<float> dx, dy, r, sx, sy;
    for (int i = 0; i < 120; ++i) {
        dx.push_back(float(SearchHash(uint32_t(i), 1u, 0u) % 1000u) / 999.0f);
        dy.push_back(float(SearchHash(uint32_t(i), 2u, 0u) % 1000u) / 999.0f);
        sx.push_back(float(SearchHash(uint32_t(i), 3u, 0u) % 1000u) / 999.0f);
        // every fourth source in the same rows as its destination
        sy.push_back(i % 4 == 0 ? dy.back() : float(SearchHash(uint32_t(i), 4u, 0u) % 1000u) / 999.0f);
        r.push_back(0.009f + float(SearchHash(uint32_t(i), 5u, 0u) % 100u) * 0.0005f);
    }
    sx[7] = 1.5f;   // skipped
    for (bool inPlace : {false, true}) {
        SearchImage expected = SmoothNoise(w, h, 5, 12u), actual = expected;
        if (inPlace)
            expected = actual = src;
        for (size_t i = 0; i < dx.size(); ++i)
            if (i != 7)
                ReferencePatch(dx[i], dy[i], r[i], sx[i], sy[i], w, h, expected.data(),
                               inPlace ? expected.data() : src.data());
        MP_StencilApplyAll(int(dx.size()), dx.data(), dy.data(), r.data(), sx.data(), sy.data(), w, h, actual.data(),
                           inPlace ? actual.data() : src.data());
        EXPECT_TRUE(actual == expected) << (inPlace ? "in place" : "into a second image");
    }
    for (size_t i = 0; i < 12; ++i) {
        SearchImage expected = src, actual = src;
        ReferencePatch(dx[i], dy[i], r[i], sx[i], sy[i], w, h, expected.data(), expected.data());
        ASSERT_EQ(MP_StencilApplyOne(dx[i], dy[i], r[i], sx[i], sy[i], w, h, actual.data(), actual.data()), 0);
        EXPECT_TRUE(actual == expected) << i;
    }
}

// A single large unit whose source overlaps its own destination: read rows
// the unit writes itself (above, below, in the same rows) or not at all.
TEST(StencilApply, LargeUnitOverItsOwnSource)
{
    const int w = 200, h = 150;
    struct Case
    {
        float dx, dy, sx, sy;
    };
    const Case cases[] = {{0.5f, 0.5f, 0.5f, 0.6f},  {0.5f, 0.5f, 0.5f, 0.4f}, {0.5f, 0.5f, 0.62f, 0.5f},
                          {0.5f, 0.5f, 0.38f, 0.5f}, {0.5f, 0.5f, 0.55f, 0.55f}, {0.3f, 0.3f, 0.8f, 0.7f}};
    for (const Case& c : cases) {
        SearchImage expected = SmoothNoise(w, h, 6, 21u), actual = expected;
        ReferencePatch(c.dx, c.dy, 0.2f, c.sx, c.sy, w, h, expected.data(), expected.data());
        MP_StencilApplyAll(1, &c.dx, &c.dy, std::vector<float>{0.2f}.data(), &c.sx, &c.sy, w, h, actual.data(),
                           actual.data());
        EXPECT_TRUE(actual == expected) << c.sx << "," << c.sy;
    }
}
