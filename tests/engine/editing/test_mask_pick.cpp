// Flood fill, the mask-creation buffer, mean colour and masks picked by
// colour, luminance and detail.
#include "engine/editing/mp_mask_pick.h"
#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace {

using PickBuffer = std::vector<unsigned short>;

class MaskPick : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void SetUp() override { MP_UI_ReleaseCreateMaskBuffer(); }
    void TearDown() override
    {
        MP_InitThreadCount(4);
        MP_SetAllocFailAt(0);
        MP_UI_ReleaseCreateMaskBuffer();
    }
};

// 4-connected region of the seed through values below v, set to v.
PickBuffer PickFillReference(PickBuffer m, int w, int h, int sx, int sy, unsigned short v)
{
    std::vector<char> seen(m.size(), 0);
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    seen[size_t(sy) * w + sx] = 1;
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        m[size_t(y) * w + x] = v;
        const int nb[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& p : nb) {
            if (p[0] < 0 || p[0] >= w || p[1] < 0 || p[1] >= h)
                continue;
            const size_t i = size_t(p[1]) * w + p[0];
            if (!seen[i] && m[i] < v) {
                seen[i] = 1;
                todo.push_back({p[0], p[1]});
            }
        }
    }
    return m;
}

// A 257 x 257 maze by a depth-first walk: corridors of 0, walls of 65535.
PickBuffer PickMaze(int n, unsigned seed)
{
    PickBuffer m(size_t(n) * n, 65535);
    std::mt19937 rng(seed);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    m[size_t(n) + 1] = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        std::vector<std::pair<int, int>> open;
        const int dirs[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
        for (const auto& d : dirs) {
            const int nx = x + d[0], ny = y + d[1];
            if (nx > 0 && nx < n - 1 && ny > 0 && ny < n - 1 && m[size_t(ny) * n + nx] != 0)
                open.push_back({nx, ny});
        }
        if (open.empty()) {
            stack.pop_back();
            continue;
        }
        const auto [nx, ny] = open[rng() % open.size()];
        m[size_t((y + ny) / 2) * n + (x + nx) / 2] = 0;
        m[size_t(ny) * n + nx] = 0;
        stack.push_back({nx, ny});
    }
    return m;
}

PickBuffer PickNoiseImage(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    PickBuffer img(size_t(w) * h * 3);
    for (unsigned short& v : img)
        v = (unsigned short)value(rng);
    return img;
}

// The pick of `kind` written out from the rule, on the kept buffer.
PickBuffer PickReference(int kind, const PickBuffer& start, bool replace, const unsigned short* buf, int w, int h,
                         int x, int y, float tolerance)
{
    const int f = MP_CalcPickFalloffLength(kind, tolerance);
    int R, G, B;
    if (kind == 3) {
        const unsigned short* p = buf + (size_t(y) * w + x) * 3;
        R = p[0];
        G = p[1];
        B = p[2];
    } else {
        long s[3] = {0, 0, 0};
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                for (int k = 0; k < 3; ++k)
                    s[k] += buf[(size_t(std::clamp(y + dy, 0, h - 1)) * w + std::clamp(x + dx, 0, w - 1)) * 3 + k];
        R = int(s[0] / 49);
        G = int(s[1] / 49);
        B = int(s[2] / 49);
    }
    PickBuffer out = start;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned short* p = buf + i * 3;
        int d;
        if (kind == 1)
            d = (2 * std::abs(G - p[1]) + std::abs(B - p[2]) + std::abs(R - p[0])) >> 4;
        else if (kind == 2)
            d = std::abs(((R + 2 * G + B) >> 2) - ((p[0] + 2 * p[1] + p[2]) >> 2)) >> 2;
        else
            d = (std::abs(R - p[0]) + std::abs(G - p[1]) + std::abs(B - p[2])) / 3;
        const int t = d < f ? int((long(f) * 65535 - long(d) * 65535) / f) : 0;
        out[i] = replace ? (unsigned short)t : std::max(out[i], (unsigned short)t);
    }
    return out;
}

}  // namespace

TEST_F(MaskPick, FillTable)
{
    const int w = 40, h = 30;
    struct Case
    {
        const char* name;
        int opacity;
        int sx, sy;
        void (*paint)(PickBuffer& m);
    };
    const Case cases[] = {
        {"zero mask", 40192, 5, 5, [](PickBuffer&) {}},
        {"full opacity", 65535, 39, 29, [](PickBuffer&) {}},
        {"high bits ignored", 0x10000 + 40192, 0, 0, [](PickBuffer&) {}},
        {"value 0 sets only the seed", 150, 7, 7, [](PickBuffer& m) { std::fill(m.begin(), m.end(), 500); }},
        {"wall splits", 40192, 3, 3,
         [](PickBuffer& m) {
             for (int y = 0; y < 30; ++y)
                 m[size_t(y) * 40 + 20] = 40000;  // at the value: a wall
         }},
        {"wall above the value", 40192, 30, 3,
         [](PickBuffer& m) {
             for (int y = 0; y < 30; ++y)
                 m[size_t(y) * 40 + 20] = 50000;
             m[10] = 39999;
         }},
        {"diagonal touch", 40192, 2, 2,
         [](PickBuffer& m) {
             std::fill(m.begin(), m.end(), 65535);
             for (int y = 0; y < 10; ++y)
                 for (int x = 0; x < 10; ++x)
                     m[size_t(y) * 40 + x] = 100;
             for (int y = 10; y < 20; ++y)
                 for (int x = 10; x < 20; ++x)
                     m[size_t(y) * 40 + x] = 100;
         }},
        {"seed above the value is lowered", 20192, 10, 10,
         [](PickBuffer& m) {
             std::fill(m.begin(), m.end(), 30000);
             m[size_t(10) * 40 + 10] = 60000;
             m[size_t(10) * 40 + 11] = 5;
             m[size_t(10) * 40 + 12] = 5;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickBuffer m(size_t(w) * h, 0);
        c.paint(m);
        const unsigned short v = (unsigned short)std::max(0, (c.opacity & 0xFFFF) - 192);
        PickBuffer expect = PickFillReference(m, w, h, c.sx, c.sy, v);
        MP_UI_FillMaskAtPos(c.sx, c.sy, w, h, m.data(), c.opacity);
        EXPECT_EQ(m, expect);
    }
    PickBuffer zero(size_t(w) * h, 0);
    MP_UI_FillMaskAtPos(5, 5, w, h, zero.data(), 40192);
    EXPECT_EQ(zero, PickBuffer(zero.size(), 40000));
    PickBuffer diag(size_t(w) * h, 65535);
    diag[0] = diag[size_t(w) + 1] = 0;
    MP_UI_FillMaskAtPos(0, 0, w, h, diag.data(), 40192);
    EXPECT_EQ(diag[0], 40000);
    EXPECT_EQ(diag[size_t(w) + 1], 0);
}

TEST_F(MaskPick, FillSeedOutsideOrBadMaskWritesNothing)
{
    const int w = 9, h = 7;
    const int seeds[][2] = {{-1, 0}, {0, -1}, {9, 0}, {0, 7}, {INT_MIN, 3}, {3, INT_MAX}, {INT_MAX, INT_MIN}};
    for (const auto& s : seeds) {
        PickBuffer m(size_t(w) * h, 1000);
        MP_UI_FillMaskAtPos(s[0], s[1], w, h, m.data(), 65535);
        EXPECT_EQ(m, PickBuffer(m.size(), 1000)) << s[0] << "," << s[1];
    }
    PickBuffer m(size_t(w) * h, 1000);
    MP_UI_FillMaskAtPos(1, 1, 0, h, m.data(), 65535);
    MP_UI_FillMaskAtPos(1, 1, w, -3, m.data(), 65535);
    MP_UI_FillMaskAtPos(1, 1, w, h, nullptr, 65535);
    MP_SetAllocFailAt(1);  // the state map is refused
    MP_UI_FillMaskAtPos(1, 1, w, h, m.data(), 65535);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(m, PickBuffer(m.size(), 1000));
}

TEST_F(MaskPick, FillMazesWithoutOverrunOnOneThreeAndEightThreads)
{
    const int n = 257;
    const PickBuffer maze = PickMaze(n, 1);
    const PickBuffer expect = PickFillReference(maze, n, n, 1, 1, 40000);
    EXPECT_GT(std::count(expect.begin(), expect.end(), 40000), 257 * 100);
    // a random field of walls: generations much wider than the (w + h + 1) x 4 start lists
    std::mt19937 rng(3);
    const int fw = 900, fh = 900;
    PickBuffer field(size_t(fw) * fh);
    for (unsigned short& v : field)
        v = (rng() % 100) < 35 ? 65535 : 0;
    field[size_t(450) * fw + 450] = 0;
    const PickBuffer fieldExpect = PickFillReference(field, fw, fh, 450, 450, 40000);
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        PickBuffer m = maze;
        MP_UI_FillMaskAtPos(1, 1, n, n, m.data(), 40192);
        EXPECT_EQ(m, expect) << threads;
        PickBuffer f = field;
        MP_UI_FillMaskAtPos(450, 450, fw, fh, f.data(), 40192);
        EXPECT_EQ(f, fieldExpect) << threads;
    }
}

TEST_F(MaskPick, MeanColourClampsTheWindow)
{
    const int w = 20, h = 10;
    PickBuffer img(size_t(w) * h * 3, 0);
    img[0] = 4900;
    img[1] = 49;
    img[2] = 65535;
    int r = -1, g = -1, b = -1;
    MP_UI_GetMeanColorAtPos(0, 0, w, h, img.data(), 3, &r, &g, &b);
    EXPECT_EQ(r, 4900 * 16 / 49);
    EXPECT_EQ(g, 16);
    EXPECT_EQ(b, int(65535L * 16 / 49));
    // a window against the far corner, a 1 x 1 image, radius 0
    img[(size_t(h) * w - 1) * 3] = 4900;
    MP_UI_GetMeanColorAtPos(w - 1, h - 1, w, h, img.data(), 2, &r, nullptr, nullptr);
    EXPECT_EQ(r, 4900 * 9 / 25);
    const unsigned short one[3] = {7, 8, 9};
    MP_UI_GetMeanColorAtPos(0, 0, 1, 1, one, 5, &r, &g, &b);
    EXPECT_EQ(r + g + b, 24);
    MP_UI_GetMeanColorAtPos(3, 3, w, h, img.data(), 0, &r, nullptr, nullptr);
    EXPECT_EQ(r, 0);
    // hostile radius and position: clamped, summed in 64 bits
    PickBuffer white(size_t(w) * h * 3, 65535);
    for (int radius : {-5, INT_MIN, 100000, INT_MAX})
        for (int pos : {INT_MIN, -1000, 5, INT_MAX}) {
            MP_UI_GetMeanColorAtPos(pos, pos, w, h, white.data(), radius, &r, &g, &b);
            EXPECT_EQ(r, 65535) << radius << " " << pos;
        }
    MP_UI_GetMeanColorAtPos(0, 0, w, h, nullptr, 3, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
}

TEST_F(MaskPick, FalloffLengths)
{
    EXPECT_EQ(MP_CalcPickFalloffLength(1, 0.0f), 819);
    EXPECT_EQ(MP_CalcPickFalloffLength(2, 0.0f), 819);
    EXPECT_EQ(MP_CalcPickFalloffLength(3, 0.0f), 327);
    for (int kind : {1, 2, 3}) {
        EXPECT_EQ(MP_CalcPickFalloffLength(kind, 1.0f), 16383);
        EXPECT_EQ(MP_CalcPickFalloffLength(kind, 5.0f), 16383);
        EXPECT_EQ(MP_CalcPickFalloffLength(kind, std::nanf("")), MP_CalcPickFalloffLength(kind, 0.0f));
    }
}

TEST_F(MaskPick, CreationBufferTransformsAndBlurs)
{
    const int w = 61, h = 43;
    const PickBuffer img = PickNoiseImage(w, h, 5);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        PickBuffer expect(img.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned short* p = &img[(size_t(y) * w + x) * 3];
                unsigned short* o = &expect[(size_t(y) * w + x) * 3];
                if (kind == 0) {
                    std::copy(p, p + 3, o);
                } else if (kind == 1) {
                    double c[3];
                    for (int k = 0; k < 3; ++k)
                        c[k] = (p[k] / 65535.0) * (p[k] / 65535.0) + 0.001;
                    const double n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
                    for (int k = 0; k < 3; ++k)
                        o[k] = (unsigned short)std::min(65535.0, 65535.0 / n * c[k]);
                } else {
                    for (int k = 0; k < 3; ++k) {
                        int sum = 0;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                sum += std::abs(int(p[k]) - int(img[(size_t(std::clamp(y + dy, 0, h - 1)) * w +
                                                                      std::clamp(x + dx, 0, w - 1)) * 3 + k]));
                        o[k] = (unsigned short)(sum / 8);
                    }
                }
            }
        MP_MT_BlurRGB48Buffer(2, 2, w, h, expect.data(), expect.data(), 6, 6);
        const unsigned short* buf = MP_UI_AllocCreateMaskBuffer(w, h, img.data(), kind);
        ASSERT_NE(buf, nullptr);
        EXPECT_EQ(PickBuffer(buf, buf + img.size()), expect);
        int kw = 0, kh = 0, kk = -1;
        MP_GetCreateMaskBufferInfo(&kw, &kh, &kk);
        EXPECT_EQ(kw, w);
        EXPECT_EQ(kh, h);
        EXPECT_EQ(kk, kind);
    }
    EXPECT_EQ(MP_UI_AllocCreateMaskBuffer(w, h, img.data(), 3), nullptr);
    int kw = 7, kh = 7;
    MP_GetCreateMaskBufferInfo(&kw, &kh, nullptr);
    EXPECT_EQ(kw, 0);
    EXPECT_EQ(kh, -1);
}

TEST_F(MaskPick, PicksFollowTheRuleInReplaceAndAddMode)
{
    const int w = 83, h = 67;
    // blocks so that some pixels resemble the clicked one
    std::mt19937 rng(8);
    PickBuffer img(size_t(w) * h * 3);
    std::vector<unsigned short> palette(5 * 3);
    for (unsigned short& v : palette)
        v = (unsigned short)(rng() % 65536);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                img[(size_t(y) * w + x) * 3 + k] =
                    (unsigned short)std::clamp(int(palette[size_t((x / 9 + y / 7) % 5) * 3 + k]) +
                                                   int(rng() % 600) - 300, 0, 65535);
    PickBuffer start(size_t(w) * h);
    for (unsigned short& v : start)
        v = (unsigned short)(rng() % 65536);
    for (int kind : {1, 2, 3})
        for (int combine : {0, 1})
            for (float tol : {0.0f, 0.4f, 1.0f})
                for (const auto& pos : {std::pair{40, 30}, std::pair{0, 0}, std::pair{w - 1, h - 1}}) {
                    SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(combine) + " " + std::to_string(tol));
                    PickBuffer m = start;
                    ASSERT_EQ(MP_UI_CreateMaskAtPos(kind, combine, pos.first, pos.second, w, h, m.data(), img.data(),
                                                    tol),
                              0);
                    const int bufferKind = kind == 1 ? 1 : (kind == 2 ? 0 : 2);
                    const unsigned short* buf = MP_UI_AllocCreateMaskBuffer(w, h, img.data(), bufferKind);
                    const PickBuffer expect =
                        PickReference(kind, start, combine != 1, buf, w, h, pos.first, pos.second, tol);
                    ASSERT_EQ(m, expect);
                    if (combine != 1 && tol == 0.0f) {
                        EXPECT_GT(std::count(m.begin(), m.end(), 0), 0);
                    }
                }
}

TEST_F(MaskPick, LuminanceToleranceZeroAcceptsDistancesBelow819)
{
    const int w = 60, h = 20;
    for (const auto& c : {std::pair{3275, true}, std::pair{3276, false}}) {
        MP_UI_ReleaseCreateMaskBuffer();
        PickBuffer img(size_t(w) * h * 3, 10000);
        for (int y = 0; y < h; ++y)
            for (int x = 30; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    img[(size_t(y) * w + x) * 3 + k] = (unsigned short)(10000 + c.first);
        PickBuffer m(size_t(w) * h, 0);
        ASSERT_EQ(MP_UI_CreateMaskAtPosFromLuminance(1, 5, 10, w, h, m.data(), img.data(), 0.0f), 0);
        const unsigned short* buf = MP_UI_AllocCreateMaskBuffer(w, h, img.data(), 0);
        // far from the step the blur keeps the two levels
        ASSERT_EQ(buf[(size_t(10) * w + 50) * 3], 10000 + c.first);
        ASSERT_EQ(buf[(size_t(10) * w + 5) * 3], 10000);
        EXPECT_EQ(m[size_t(10) * w + 5], 65535);
        EXPECT_EQ(m[size_t(10) * w + 50], c.second ? (819 * 65535 - 818 * 65535) / 819 : 0) << c.first;
    }
}

TEST_F(MaskPick, SecondPickOfTheSameSizeAndKindRebuildsNothing)
{
    const int w = 32, h = 24;
    PickBuffer img = PickNoiseImage(w, h, 2);
    PickBuffer m(size_t(w) * h, 0);
    ASSERT_EQ(MP_UI_CreateMaskAtPos(1, 0, 4, 4, w, h, m.data(), img.data(), 0.5f), 0);
    const unsigned short* first = MP_UI_AllocCreateMaskBuffer(w, h, img.data(), 1);
    const PickBuffer kept(first, first + img.size());
    std::fill(img.begin(), img.end(), 123);
    ASSERT_EQ(MP_UI_CreateMaskAtPos(1, 1, 4, 4, w, h, m.data(), img.data(), 0.5f), 0);
    const unsigned short* again = MP_UI_AllocCreateMaskBuffer(w, h, img.data(), 1);
    EXPECT_EQ(again, first);
    EXPECT_EQ(PickBuffer(again, again + img.size()), kept);
    // another kind is rebuilt from the current pixels
    ASSERT_EQ(MP_UI_CreateMaskAtPos(2, 1, 4, 4, w, h, m.data(), img.data(), 0.5f), 0);
    const unsigned short* plain = MP_UI_AllocCreateMaskBuffer(w, h, img.data(), 0);
    EXPECT_EQ(plain[0], 123);
}

TEST_F(MaskPick, PickCodes)
{
    const int w = 8, h = 6;
    const PickBuffer img = PickNoiseImage(w, h, 4);
    PickBuffer m(size_t(w) * h, 77);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(4, 0, 1, 1, w, h, m.data(), img.data(), 0.5f), -99);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(0, 0, 1, 1, w, h, m.data(), img.data(), 0.5f), -99);
    EXPECT_EQ(MP_UI_CreateMaskAtPosFromColor(1, 1, 1, w, h, nullptr, img.data(), 0.5f), -2);
    EXPECT_EQ(MP_UI_CreateMaskAtPosFromDetail(1, 1, 1, w, h, m.data(), nullptr, 0.5f), -2);
    EXPECT_EQ(MP_UI_CreateMaskAtPosFromLuminance(1, 1, 1, 0, h, m.data(), img.data(), 0.5f), -7);
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_UI_CreateMaskAtPosFromLuminance(1, 1, 1, w, h, m.data(), img.data(), 0.5f), -1);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(m, PickBuffer(m.size(), 77));
    // hostile click positions are clamped into the image
    for (int pos : {INT_MIN, -3, 8, INT_MAX})
        for (int kind : {1, 2, 3})
            EXPECT_EQ(MP_UI_CreateMaskAtPos(kind, 1, pos, pos, w, h, m.data(), img.data(), 0.5f), 0);
}
