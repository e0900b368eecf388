/*
 * Checks drawing code pixel by pixel: lines, markers, grids, histograms, curves, the colour field
 * and the position picker. Each test recomputes the expected pixels from a formula written out in
 * the test, or counts pixels of a known colour, and compares them with the buffer that the drawing
 * call filled. The fixture sets the background colour and the luminance weights, which are global,
 * before each test, so the literal 0xFF2E2E2E in the expectations depends on it. Comparisons are
 * mostly exact, so the float expressions and the places where they truncate have to stay in step
 * with the drawing code.
 */
#include "engine/display/mp_plots.h"
#include "tests/support/test_images.h"

#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Buf = std::vector<unsigned short>;
using Pix = std::vector<unsigned int>;

// The channels are not masked, so they have to be within 0..255: a green of 256 would set the
// lowest bit of red. Alpha is opaque throughout, so Argb(255, 0, 0) is 0xFFFF0000.
unsigned int Argb(int r, int g, int b)
{
    return 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
}

unsigned int Grey(int v)
{
    return Argb(v, v, v);
}

using TestImages::RandomRGB48;

class PlotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        // The colour is given without alpha; the drawn background pixels that the tests compare
        // with carry 0xFF on top of it.
        MP_UI_SetBackgroundColor(0x2E2E2E);
        MP_UI_SetLuminanceWeights(0.3f, 0.59f, 0.11f);
    }
};

TEST_F(PlotsTest, Lines)
{
    // the 32-bit line draws at most as many points as the buffer has rows
    const int W = 300, H = 20;
    Pix buf(size_t(W) * H, 0);
    // The line asks for columns 0 to 299 in row 10, but with H = 20 it stops after column 19. The
    // buffer starts at 0, alpha included, so an untouched pixel can't be mistaken for a drawn
    // black one.
    EXPECT_EQ(MP_DrawLineARGB(buf.data(), W, W, H, 0, 10, 299, 10, 255, 0, 0), 0);
    for (int x = 0; x < W; ++x)
        ASSERT_EQ(buf[size_t(10) * W + x], x < 20 ? 0xFFFF0000u : 0u) << x;
    EXPECT_EQ(MP_DrawLineARGB(nullptr, W, W, H, 0, 0, 1, 1, 0, 0, 0), -2);

    // RGB48 primitives along a diagonal partly outside the buffer
    const int w = 12, h = 9;
    // dx = 16 and dy = 5.5 give a length of about 16.92, so the loop below takes 16 steps. Both
    // ends lie outside the 12 columns, which exercises the clipping on the left and on the right.
    const float x0 = -2.0f, y0 = 1.5f, x1 = 14.0f, y1 = 7.0f;
    const float dx = x1 - x0, dy = y1 - y0, len = sqrtf(dx * dx + dy * dy);
    // The three primitives start from the same noise, so a stray write anywhere in the buffer
    // breaks the comparison, not just a missing point on the line.
    Buf base = RandomRGB48(w, h, 4);
    Buf plain = base, blend = base, thick = base;
    EXPECT_EQ(MP_DrawLineRGB48(plain.data(), w, h, x0, y0, x1, y1, 1000, 2000, 3000), 0);
    EXPECT_EQ(MP_BlendLineRGB48(blend.data(), w, h, x0, y0, x1, y1, 60000, 0, 30000, 0.25f), 0);
    EXPECT_EQ(MP_DrawThickLineRGB48(thick.data(), w, h, x0, y0, x1, y1, 7, 8, 9), 0);
    Buf wantPlain = base, wantBlend = base, wantThick = base;
    for (int i = 0; i < int(len); ++i) {
        // Points sit at half steps and truncate towards zero. Step 0 gives x = -1.53, column -1;
        // step 1 gives x = -0.58, which becomes column 0 although it lies left of the buffer.
        // Rounding down instead would lose that pixel.
        const int cx = int(x0 + (float(i) + 0.5f) * dx / len), cy = int(y0 + (float(i) + 0.5f) * dy / len);
        // The thick line stamps a 3x3 block around the centre. This has to come before the
        // centre's own range check: at step 0 the centre is in column -1, yet the block still
        // reaches column 0.
        for (int b = -1; b <= 1; ++b)
            for (int a = -1; a <= 1; ++a) {
                const int x = cx + a, y = cy + b;
                if (x < 0 || x >= w || y < 0 || y >= h)
                    continue;
                unsigned short* p = wantThick.data() + (size_t(y) * w + x) * 3;
                p[0] = 7;
                p[1] = 8;
                p[2] = 9;
            }
        if (cx < 0 || cx >= w || cy < 0 || cy >= h)
            continue;
        unsigned short* p = wantPlain.data() + (size_t(cy) * w + cx) * 3;
        p[0] = 1000;
        p[1] = 2000;
        p[2] = 3000;
        unsigned short* q = wantBlend.data() + (size_t(cy) * w + cx) * 3;
        // The blend reads back its own result, because neighbouring steps can share a pixel: steps
        // 8 and 9 both land on column 6, row 4, which is therefore blended twice. A first pass
        // over a value of 10000 with 60000 gives 7500 + 15000 = 22500.
        const int v[3] = {60000, 0, 30000};
        for (int c = 0; c < 3; ++c)
            q[c] = static_cast<unsigned short>(int(float(q[c]) * 0.75f + float(v[c]) * 0.25f));
    }
    EXPECT_EQ(plain, wantPlain);
    EXPECT_EQ(blend, wantBlend);
    EXPECT_EQ(thick, wantThick);
    EXPECT_EQ(MP_DrawLineRGB48(nullptr, w, h, 0, 0, 1, 1, 0, 0, 0), -2);
    EXPECT_EQ(MP_BlendLineRGB48(nullptr, w, h, 0, 0, 1, 1, 0, 0, 0, 1.0f), -2);
    EXPECT_EQ(MP_DrawThickLineRGB48(nullptr, w, h, 0, 0, 1, 1, 0, 0, 0), -2);
}

TEST_F(PlotsTest, MarkersAndGrid)
{
    // The stride is one pixel wider than the picture, so a marker running past column 9 would show
    // in the gap column 10, where 100 is expected.
    const int w = 10, h = 8, stride = 11;
    Buf buf(size_t(stride) * h * 3, 100);
    MP_DrawMarkerRGB48(0, 5, w, h, stride, 2, buf.data());  // x = 0 draws around column 1
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) {
            const int a = x - 1, b = y - 5;
            int want = 100;
            // Radius 2 gives a 5x5 square without its four corners: the outer ring is 0x3FFF and
            // the inner 3x3 is 0xFFFF. Column -1 of the square falls off the left side, so columns
            // 0 to 3 remain.
            const bool in = std::abs(a) <= 2 && std::abs(b) <= 2 && !(std::abs(a) == 2 && std::abs(b) == 2);
            if (in && x < w)
                want = (std::abs(a) == 2 || std::abs(b) == 2) ? 0x3FFF : 0xFFFF;
            ASSERT_EQ(buf[(size_t(y) * stride + x) * 3 + 1], want) << x << "," << y;
        }

    Buf blend(size_t(w) * h * 3, 1000);
    MP_BlendMarkerRGB48(4, 4, w, h, w, 1, blend.data(), 0.5f);
    // An opacity of 0.5 becomes 128 of 256. The white centre gives (128 * 65535 + 128000) >> 8 =
    // 33267, and the ring pixel above it, with 0x3FFF, gives 8691.
    EXPECT_EQ(blend[(4 * w + 4) * 3], (128 * 0xFFFF + 1000 * 128) >> 8);
    EXPECT_EQ(blend[(3 * w + 4) * 3], (128 * 0x3FFF + 1000 * 128) >> 8);
    EXPECT_EQ(blend[(3 * w + 3) * 3], 1000);  // corner left out

    // grid: dotted rows and columns, edges at 0xBFFF, inner lines halfway there
    const int gw = 9, gh = 7, n = 3;
    Buf grid(size_t(gw) * gh * 3, 2000);
    MP_DrawGridRGB48(grid.data(), gw, gh, gw, n);
    Buf want(grid.size(), 2000);
    // Marking an inner pixel twice moves it further: 2000 becomes 25575 and then 37363, as happens
    // where dotted inner rows and columns meet. The constant 24575.625 is just over half of
    // 0xBFFF, so an edge pixel that is marked again as an inner one truncates back to 0xBFFF.
    auto mark = [&](int x, int y, bool edge) {
        unsigned short* p = want.data() + (size_t(y) * gw + x) * 3;
        for (int c = 0; c < 3; ++c)
            p[c] = edge ? 0xBFFF : static_cast<unsigned short>(float(p[c]) * 0.5f + 24575.625f);
    };
    for (int i = 0; i <= n; ++i) {
        // Rows are counted from the bottom: with gh = 7 and n = 3 they are 6, 4, 2 and 0.
        const int y = int(float(gh - 1) - float(i) * float(gh - 1) / float(n));
        for (int x = 0; x < gw; x += 2)
            mark(x, y, y == 0 || y == gh - 1);
    }
    for (int i = 0; i <= n; ++i) {
        // Positions truncate, so for gw = 9 the columns are 0, 2, 5 and 8. Column 5 is odd and
        // misses the dots of the rows, which lie on even columns, whereas column 2 crosses them.
        const int x = int(float(i) * float(gw - 1) / float(n));
        for (int y = 0; y < gh; y += 2)
            mark(x, y, x == 0 || x == gw - 1);
    }
    EXPECT_EQ(grid, want);
}

TEST_F(PlotsTest, HistogramOfNullImageDrawsGrid)
{
    // The sizes cover both modes with a step of 12 rows and 20 columns, and two views too small
    // for a fifth of a side to reach one pixel, where the step is 0.
    struct Case
    {
        int W, H, mode;
    } cases[] = {{100, 60, 0}, {100, 60, 1}, {4, 3, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        // Two extra columns per row have to keep their 0, since the grid may not run into the gap
        // between rows.
        const int stride = c.W + 2;
        Pix buf(size_t(stride) * c.H, 0);
        // A missing image is reported as -2, yet the background and grid are still drawn; the rest
        // of the loop checks those pixels.
        EXPECT_EQ(MP_UI_RenderHistogram(nullptr, buf.data(), stride, 10, 10, c.W, c.H, 1, 1, 1, 1, 0, c.mode), -2);
        const int s = c.H / 5, t = c.W / 5;
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < stride; ++x) {
                if (x >= c.W) {
                    ASSERT_EQ(buf[size_t(y) * stride + x], 0u);
                    continue;
                }
                bool row = false, col = false;
                // Rows step upwards from the bottom: for a height of 60 they are 59, 47, 35, 23
                // and 11. Mode 1 draws them all, while mode 0 keeps those on the border, here just
                // row 59. A step of 0 would never end this loop, hence the separate branch.
                if (s > 0) {
                    for (int r = c.H - 1; r >= 0; r -= s)
                        row = row || (r == y && (c.mode == 1 || r == c.H - 1 || r == 0));
                } else {
                    row = y == c.H - 1;
                }
                if (t > 0) {
                    for (int k = 0; k < c.W; k += t)
                        col = col || (k == x && (c.mode == 1 || k == 0 || k == c.W - 1));
                } else {
                    col = x == 0;
                }
                // Lines are dotted by absolute position, with even x on rows and even y on
                // columns, so the dots don't depend on where a line starts.
                const bool line = (row && x % 2 == 0) || (col && y % 2 == 0);
                ASSERT_EQ(buf[size_t(y) * stride + x], line ? 0xFF606060u : 0xFF202020u)
                    << c.W << "x" << c.H << " at " << x << "," << y;
            }
    }
    const Buf img = RandomRGB48(8, 8, 1);
    EXPECT_EQ(MP_UI_RenderHistogram(img.data(), nullptr, 10, 8, 8, 10, 10, 1, 1, 1, 1, 0, 1), -2);
    Pix one(1);
    // A width of 0 has its own code, -99, distinct from the -2 for a missing buffer.
    EXPECT_EQ(MP_UI_RenderHistogram(img.data(), one.data(), 1, 8, 8, 0, 10, 1, 1, 1, 1, 0, 1), -99);
}

TEST_F(PlotsTest, HistogramSmoothingAndCumulative)
{
    // a single-valued red channel: 40 pixels wide is not smoothed, 50 is (radius 1)
    const int iw = 64, ih = 64, H = 30;
    Buf img(size_t(iw) * ih * 3, 0);
    // The step of 3 fills red alone; green and blue stay 0. All 4096 pixels thus fall into one red
    // bin.
    for (size_t i = 0; i < img.size(); i += 3)
        img[i] = 32768;
    for (int W : {40, 50}) {
        Pix buf(size_t(W) * H, 0);
        ASSERT_EQ(MP_UI_RenderHistogram(img.data(), buf.data(), W, iw, ih, W, H, 0, 1, 0, 0, 0, 0), 0);
        // The value 32768 is half of 65536, so the bin is the middle column: 20 for a width of 40
        // and 25 for a width of 50.
        const int bin = (W * 32768) >> 16;
        // columns carrying the red fill ramp (background or grid plus the level)
        std::vector<int> filled;
        for (int i = 0; i < W; ++i) {
            const unsigned int p = buf[size_t(H - 2) * W + i];
            // The fill adds a ramp that grows with the column: in a view 50 wide, column 24 adds
            // 122 and column 25 adds 127. The next check skips a ramp of 0, where filled and plain
            // pixels look alike, and accepts either the background 0x20 or a grid dot 0x60 below
            // the ramp.
            const int o = int(float(i) / float(W) * 255.0f);
            if (o > 0 &&
                (p == Argb(std::min(255, 0x20 + o), 0x20, 0x20) || p == Argb(std::min(255, 0x60 + o), 0x60, 0x60)))
                filled.push_back(i);
        }
        // the red outline runs down the fill's flanks; inner columns keep the ramp
        if (W == 40) {
            // Without smoothing the peak is one column wide and the outline covers it, so no ramp
            // pixel remains and the peak is looked for as pure red at half height.
            EXPECT_TRUE(filled.empty());
            EXPECT_EQ(buf[size_t(H / 2) * W + bin], 0xFFFF0000u);
        } else {
            EXPECT_EQ(filled, std::vector<int>({bin - 1, bin}));
        }
    }

    // cumulative luminance: the last column reaches the top row
    const Buf rnd = RandomRGB48(300, 200, 77);
    const int W = 100;
    Pix buf(size_t(W) * 100, 0);
    ASSERT_EQ(MP_UI_RenderHistogram(rnd.data(), buf.data(), W, 300, 200, W, 100, 1, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(buf[W - 1], Grey(int(99.0f / 100.0f * 255.0f)));
}

TEST_F(PlotsTest, CurvesAndPreviews)
{
    const int W = 40, H = 30;
    // sigmoid at a = 0.5: every column filled from the curve down
    Pix buf(size_t(W) * H, 0);
    ASSERT_EQ(MP_UI_RenderSigmoidCurve(buf.data(), W, H, W, 0.5f), 0);
    {
        const float a = 0.5f, b = std::fabs(a - 0.5f) * 2.0f * 0.7f + 0.1f;
        EXPECT_FLOAT_EQ(b, 0.1f);
        // g is the raw sigmoid at x = 0 and f is its rise up to x = 1, so (value - g) / f runs
        // exactly from 0 to 1. For a = 0.5, h is 0.871, g about 0.41 and f about 0.24.
        const float h = 1.732f - a * 1.722f, g = 1.0f / (expf(5.0f * b) * h + 1.0f);
        const float f = 1.0f / (expf(-5.0f * b) * h + 1.0f) - g;
        for (int i = 0; i < W; ++i) {
            // The curve divides by W - 1 so that the last column reaches x = 1, while the grey
            // level divides by W and ends at 248 for column 39.
            const float x = float(i) / float(W - 1);
            const float y = (1.0f / (expf(-(10.0f * x - 5.0f) * b) * h + 1.0f) - g) / f;
            // The first column has y = 0 and m = 30, so nothing is filled there; the last has y =
            // 1 and m = 0, a full column.
            const int m = std::clamp(H - int(y * float(H)), 0, H);
            for (int r = m; r < H; ++r)
                ASSERT_EQ(buf[size_t(r) * W + i], Grey(int(float(i) / float(W) * 255.0f))) << i << "," << r;
        }
        EXPECT_EQ(buf[W - 1], Grey(int(float(W - 1) / float(W) * 255.0f)));  // reaches the top right
        EXPECT_EQ(buf[1], 0xFF2E2E2Eu);                                      // empty above the curve
    }

    // kernel shape: ellipse for k = 2, rectangle for k = 0
    for (float k : {2.0f, 0.0f}) {
        ASSERT_EQ(MP_UI_RenderKernelShape(buf.data(), W, H, W, k), 0);
        for (int i = 0; i < H; ++i) {
            const float q = std::fabs(float(i) - float(H) * 0.5f) / (float(H) * 0.5f);
            // d is the half width in a row. For k = 2 both exponents are 1, so it falls linearly
            // from 20 in row 15 to 0 in row 0, where just the middle column stays white. k = 0 has
            // to be handled apart because 2 / k would divide by zero.
            const int d = k == 0.0f ? W / 2 : int(float(W / 2) * powf(1.0f - powf(q, 2.0f / k), k / 2.0f));
            for (int x = 0; x < W; ++x) {
                const bool white = (x >= W / 2 - d && x < W / 2 + d) || x == W / 2 || (i == H / 2 && x <= W - 2);
                ASSERT_EQ(buf[size_t(i) * W + x], white ? 0xFFFFFFFFu : 0xFF2E2E2Eu) << k << " " << x << "," << i;
            }
        }
    }

    // power curve
    ASSERT_EQ(MP_UI_RenderPowerCurve(buf.data(), W, H, W, 2.5f), 0);
    for (int i = 0; i < W; ++i) {
        const float x = float(i) / float(W);
        // Column 20 has x = 0.5 and x^2.5 = 0.177, so the fill starts at row 24. Column 0 gives
        // 30, one past the last row, and stays empty.
        const int top = int((1.0f - powf(x, 2.5f)) * float(H));
        for (int y = 0; y < H; ++y)
            ASSERT_EQ(buf[size_t(y) * W + i], y >= top ? Grey(int(x * 255.0f)) : 0xFF2E2E2Eu);
    }

    // wheel luminance with weights 1, 1, 1: white where the channels sum to 1 or more
    ASSERT_EQ(MP_UI_RenderColorWheelLuminance(buf.data(), W, H, W, 1, 1, 1), 0);
    int whites = 0;
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) {
            float r, g, b;
            MP_ColorWheelToRGB(float(j) / float(W), float(i) / float(H), &r, &g, &b);
            const int v = std::min(255, int(255.0f * (r + g + b)));
            whites += v == 255;
            ASSERT_EQ(buf[size_t(i) * W + j], Grey(v));
        }
    // Makes sure that the cap at 255 was reached at least once; otherwise the loop would pass
    // without testing it.
    EXPECT_GT(whites, 0);
    EXPECT_EQ(MP_UI_RenderColorWheel(nullptr, W, H, W), -2);
}

TEST_F(PlotsTest, TemperatureBarAndStyleField)
{
    const int W = 50, H = 6;
    Pix buf(size_t(W) * H, 0);
    // The return value is the temperature at the marker: 2000 + 1.0 * 10000 = 12000 here, and 3000
    // + 0.25 * 2000 = 3500 below.
    EXPECT_FLOAT_EQ(MP_UI_RenderTemperatureBar(buf.data(), W, H, W, 2000.0f, 12000.0f, 1.0f), 12000.0f);
    for (int j = 0; j < W; ++j) {
        float v[3];
        GetRGBFromTemperatur(2000.0f + float(j) / float(W) * 10000.0f, &v[0], &v[1], &v[2]);
        for (float& c : v) {
            // With the marker at 1.0 its centre is the last column, drawn inverted. The two
            // columns left of it are mixed halfway with 0.7, and its right flank would lie outside
            // the bar.
            if (j == W - 1)
                c = 1.0f - c;
            else if (j >= W - 3)
                c = (c + 0.7f) / 2.0f;
        }
        ASSERT_EQ(buf[size_t(3) * W + j], Argb(int(255 * v[0]), int(255 * v[1]), int(255 * v[2]))) << j;
    }
    EXPECT_FLOAT_EQ(MP_UI_RenderTemperatureBar(buf.data(), W, H, W, 3000.0f, 5000.0f, 0.25f), 3500.0f);
    EXPECT_FLOAT_EQ(MP_UI_RenderTemperatureBar(nullptr, W, H, W, 3000.0f, 5000.0f, 0.25f), -2.0f);

    const int fw = 60, fh = 40;
    Pix field(size_t(fw) * fh, 0);
    // A position outside 0..1 on either axis returns a fixed grey without alpha; this line goes
    // past the right side, the next one above the top.
    EXPECT_EQ(MP_UI_RenderStyleColorField(field.data(), fw, fh, fw, 1.2f, 0.5f, 0), 0x5F5F5Fu);
    EXPECT_EQ(MP_UI_RenderStyleColorField(field.data(), fw, fh, fw, 0.5f, -0.1f, 0), 0x5F5F5Fu);
    const unsigned int c = MP_UI_RenderStyleColorField(field.data(), fw, fh, fw, 0.3f, 0.25f, 1);
    // colour by the hue-table rule at column 18, row 10
    {
        // Six hue segments need seven nodes, because the interpolation reads n + 1. The first and
        // last node are equal, so the hue closes on itself.
        const float T[3][7] = {{100, 100, 54, 54, 54, 100, 100}, {54, 100, 100, 100, 54, 54, 54},
                               {54, 54, 54, 100, 100, 100, 54}};
        const float p = 18.0f / float(fw) * 6.0f;
        const int n = int(p);
        const float f = p - float(n);
        unsigned int want = 0;
        for (int ch = 0; ch < 3; ++ch) {
            // Column 18 gives p = 1.8, so n = 1 and f = 0.8. Red is then 63.2 / 256 * 0.75 + 0.1,
            // times 1.9, which is 138; with green and blue the colour is 0x8ABE7D, again without
            // alpha.
            const float v = ((T[ch][n] * (1.0f - f) + T[ch][n + 1] * f) / 256.0f * (1.0f - 10.0f / fh) +
                             0.4f * 10.0f / fh) * 1.9f;
            want = (want << 8) | unsigned(std::min(255, int(255.0f * v)));
        }
        EXPECT_EQ(c, want);
    }
    EXPECT_EQ(field[size_t(10) * fw + 18], Grey(229));      // light centre
    EXPECT_EQ(field[size_t(7) * fw + 18], Grey(25));        // dark ring
    EXPECT_NE(field[size_t(6) * fw + 18], Grey(25));        // beyond the ring

    // finding a colour of the field lands on a position of (nearly) that colour
    float x = -1, y = -1;
    MP_UI_FindStyleColorPosition(fw, fh, c, 1, &x, &y);
    Pix again(size_t(fw) * fh);
    const unsigned int found = MP_UI_RenderStyleColorField(again.data(), fw, fh, fw, x, y, 1);
    // The position is found from a colour already cut to 8 bits, so the round trip may be off by
    // up to 3 per channel.
    for (int shift : {0, 8, 16})
        EXPECT_LE(std::abs(int((found >> shift) & 255) - int((c >> shift) & 255)), 3);
    // A field without area has no colours to search, so the result is its middle rather than the
    // position left by the call before.
    MP_UI_FindStyleColorPosition(0, 0, c, 1, &x, &y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
}

// A curve that dips below 0 and rises above 1: its colour there is blue or
// orange, pinned to the bottom or top row, and the tint kinds halve the two
// channels other than their own.
TEST_F(PlotsTest, SplineCurveColoursOutsideTheRangeAndTints)
{
    const int W = 150, H = 60;
    // Six x, y pairs: the curve is pulled to -0.4 at x = 0.2 and to 1.4 at x = 0.6, and the rest
    // sits at 0.5.
    const float pts[12] = {0.0f, 0.5f, 0.2f, -0.4f, 0.4f, 0.5f, 0.6f, 1.4f, 0.8f, 0.5f, 1.0f, 0.5f};
    // The entries of halve are used as right shifts, so 1 halves a channel and 0 keeps it. Kinds 5
    // to 7 expect the same tints as 1 to 3, and both 0 and 4 expect none. For kind 1 the colour
    // below the range becomes 16000, 8000, 26000.
    struct Tint { int kind; int halve[3]; };
    const Tint tints[] = {{0, {0, 0, 0}}, {1, {0, 1, 1}}, {2, {1, 0, 1}}, {3, {1, 1, 0}}, {4, {0, 0, 0}},
                          {5, {0, 1, 1}}, {6, {1, 0, 1}}, {7, {1, 1, 0}}};
    for (const Tint& t : tints) {
        SCOPED_TRACE(t.kind);
        Buf buf(size_t(W) * H * 3, 0);
        ASSERT_EQ(MP_DrawSplineCurveRGB48(buf.data(), W, H, W, pts, t.kind), 0);
        auto colour = [&](int r, int g, int b) {
            return std::vector<int>{r >> t.halve[0], g >> t.halve[1], b >> t.halve[2]};
        };
        auto countInRow = [&](int row, const std::vector<int>& c) {
            int n = 0;
            for (int x = 0; x < W; ++x) {
                const unsigned short* p = &buf[(size_t(row) * W + x) * 3];
                n += p[0] == c[0] && p[1] == c[1] && p[2] == c[2];
            }
            return n;
        };
        EXPECT_GT(countInRow(H - 1, colour(16000, 16000, 52000)), 5);   // below 0
        EXPECT_GT(countInRow(0, colour(52000, 22000, 16000)), 5);       // above 1
        int inside = 0;
        // The top and bottom rows are left out, as they hold the pinned parts of the curve.
        for (int row = 1; row < H - 1; ++row)
            inside += countInRow(row, colour(52000, 52000, 52000));
        EXPECT_GT(inside, 20);
        // the clamped rows hold no in-range colour where the curve is outside
        EXPECT_EQ(countInRow(H - 1, colour(52000, 22000, 16000)), 0);
    }
}

// Line, triangle and image modes of the picker.
TEST_F(PlotsTest, PositionPickerLineTriangleAndImage)
{
    const int W = 120, H = 80;
    Pix view(size_t(W) * H, 0);
    const unsigned int line = Grey(52000 >> 8), marker = Grey(0x3F);
    auto count = [&](unsigned int v) { return int(std::count(view.begin(), view.end(), v)); };
    auto picker = [&](const float* control, int image, int lineFlag, int triangle, const unsigned short* img = nullptr,
                      int iw = 0, int ih = 0) {
        return MP_UI_RenderPositionPicker(iw, ih, img, W, H, view.data(), control, 0, 0, 0, 0, image, 0, lineFlag,
                                          triangle, 0, 0, 0, 0, 0);
    };

    // line through two points, drawn across the whole view, three pixels thick
    const float two[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    ASSERT_EQ(picker(two, 0, 1, 0), 0);
    // The points lie at columns 30 and 90; these columns keep away from the markers there and also
    // show that the line continues beyond both points.
    for (int x : {0, 5, W / 2, W - 6, W - 1})
        for (int y : {39, 40, 41})
            EXPECT_EQ(view[size_t(y) * W + x], line) << x << "," << y;
    EXPECT_NE(view[size_t(44) * W + 60], line);
    EXPECT_GT(count(marker), 0);
    // two equal points: only the markers
    const float same[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Equal points give the line no direction, so none may be drawn, and the call still succeeds.
    ASSERT_EQ(picker(same, 0, 1, 0), 0);
    EXPECT_EQ(count(line), 0);
    EXPECT_GT(count(marker), 0);

    // triangle: one-pixel edges between the three points, markers on them
    const float tri[6] = {0.1f, 0.1f, 0.9f, 0.1f, 0.5f, 0.9f};
    ASSERT_EQ(picker(tri, 0, 0, 1), 0);
    // The corners are at (12, 8), (108, 8) and (60, 72), so the top edge is row 8. Columns 20 to
    // 100 stay between the corner markers.
    for (int x = 20; x <= 100; x += 10)
        EXPECT_EQ(view[size_t(8) * W + x], line) << x;
    EXPECT_NE(view[size_t(7) * W + 60], line);
    EXPECT_NE(view[size_t(9) * W + 60], line);
    int left = 0, right = 0;
    for (int x = 0; x < W; ++x) {
        // Row 40 is halfway down, where the slanted edges cross near columns 36 and 84. The test
        // asks for at least one pixel per half, leaving the rounding of the edge open.
        const bool on = view[size_t(40) * W + x] == line;
        left += on && x < W / 2;
        right += on && x >= W / 2;
    }
    EXPECT_GE(left, 1);
    EXPECT_GE(right, 1);
    EXPECT_EQ(view[size_t(40) * W + 60], 0xFF000000u);   // inside stays clear
    EXPECT_GT(count(marker), 0);

    // image: resampled over the whole view (left half red, right half blue)
    const int iw = 240, ih = 160;
    // The picture is exactly twice the view in both directions, so the colour border at source
    // column 120 falls on view column 60 and each colour has to fill exactly 4800 pixels, with no
    // mixed column.
    Buf img(size_t(iw) * ih * 3, 0);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            unsigned short* p = &img[(size_t(y) * iw + x) * 3];
            p[0] = x < iw / 2 ? 0xC000 : 0x1000;
            p[1] = 0x4000;
            p[2] = x < iw / 2 ? 0x1000 : 0xC000;
        }
    ASSERT_EQ(picker(nullptr, 1, 0, 0, img.data(), iw, ih), 0);
    EXPECT_EQ(view[size_t(10) * W + 10], Argb(0xC0, 0x40, 0x10));
    EXPECT_EQ(view[size_t(70) * W + 110], Argb(0x10, 0x40, 0xC0));
    EXPECT_EQ(count(Argb(0xC0, 0x40, 0x10)), W * H / 2);   // an exact halving
    EXPECT_EQ(count(Argb(0x10, 0x40, 0xC0)), W * H / 2);
    // without an image the view stays clear
    ASSERT_EQ(picker(nullptr, 1, 0, 0), 0);
    EXPECT_EQ(count(0xFF000000u), W * H);
}

TEST_F(PlotsTest, PositionPicker)
{
    const int W = 120, H = 80;
    Pix view(size_t(W) * H, 0);
    const float pos[2] = {0.5f, 0.5f};
    auto count = [&](unsigned int v) { return int(std::count(view.begin(), view.end(), v)); };

    // marker type 1: black disc and yellow star, no crosshair and no square marker
    ASSERT_EQ(MP_UI_RenderPositionPicker(0, 0, nullptr, W, H, view.data(), pos, 0x2E00, 0x2E00, 0x2E00, 1, 0, 1, 0,
                                         0, 0, 0, 1, 0, 0),
              0);
    EXPECT_EQ(count(0xFFFFFFFFu), 0);
    EXPECT_EQ(count(Grey(0x3F)), 0);
    EXPECT_GT(count(Argb(255, 255, 0)), 0);
    EXPECT_GT(count(0xFF000000u), 0);

    // marker type 0: crosshair and marker
    ASSERT_EQ(MP_UI_RenderPositionPicker(0, 0, nullptr, W, H, view.data(), pos, 0x2E00, 0x2E00, 0x2E00, 1, 0, 1, 0,
                                         0, 0, 0, 0, 0, 0),
              0);
    EXPECT_GT(count(0xFFFFFFFFu), 0);
    // The centre is (60, 40), so this pixel lies seven rows above it, on the crosshair but beyond
    // the marker.
    EXPECT_EQ(view[size_t(40 - 7) * W + 60], 0xFFFFFFFFu);  // vertical arm of the crosshair
    EXPECT_EQ(view[0], Grey(0xBF));                           // grid corner on the fill

    // curve mode: gradient bar with tint in the bottom rows
    const float curve[12] = {0.0f, 0.3f, 0.2f, 0.4f, 0.4f, 0.5f, 0.6f, 0.55f, 0.8f, 0.6f, 1.0f, 0.7f};
    for (int tint : {1, 6}) {
        ASSERT_EQ(MP_UI_RenderPositionPicker(0, 0, nullptr, W, H, view.data(), curve, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,
                                             tint, 1),
                  0);
        const int tr = tint == 1 ? 255 : 96, tg = tint == 1 ? 96 : 255, tb = tint == 1 ? 64 : 96;
        for (int l : {31, 61, 91}) {
            const float f = float(l) / float(W);
            // Tints up to 3 have a linear ramp, the higher ones a squared one. At column 31 the
            // linear value is 16929 and the squared one 4373.
            const int N = tint <= 3 ? int(f * 65535.0f) : int(f * f * 65535.0f);
            EXPECT_EQ(view[size_t(H - 3) * W + l], Argb(((tr * N) >> 8) >> 8, ((tg * N) >> 8) >> 8, ((tb * N) >> 8) >> 8))
                << tint << " col " << l;
            // The separator runs against the bar: as N grows from 0 to 65535 its grey falls from
            // 151 to 24, so it stands out at both ends. Column 31 of the linear bar gives 118.
            const int sep = (77823 - N) >> 1;
            EXPECT_EQ(view[size_t(H - 12) * W + l], Grey(sep >> 8));
        }
        // tick columns only for the linear bar
        const unsigned int tick = view[size_t(H - 3) * W + 32];
        const int N32 = tint <= 3 ? int(32.0f / W * 65535.0f) : int((32.0f / W) * (32.0f / W) * 65535.0f);
        // Comparing the two truth values checks both directions: column 32 has to show the
        // separator's grey for tint 1 and must not show it for tint 6.
        EXPECT_EQ(tick == Grey(((77823 - N32) >> 1) >> 8), tint <= 3);
    }

    // colour mode: the chosen colour in the corners
    const float col[5] = {0.5f, 0.5f, 1.0f, 0.5f, 0.0f};
    ASSERT_EQ(MP_UI_RenderPositionPicker(0, 0, nullptr, W, H, view.data(), col, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                                         0),
              0);
    // The last three control values are the colour; 0.5 becomes 32767 and then 127 in 8 bits.
    const unsigned int chosen = Argb(255, int(0.5f * 65535.0f) >> 8, 0);
    EXPECT_EQ(view[0], chosen);
    EXPECT_EQ(view[size_t(H - 1) * W + W - 1], chosen);
    // In row 10 the chosen colour still shows at column 19 but has ended by column 22.
    EXPECT_EQ(view[size_t(10) * W + 19], chosen);
    EXPECT_NE(view[size_t(10) * W + 22], chosen);

    EXPECT_EQ(MP_UI_RenderPositionPicker(0, 0, nullptr, W, H, nullptr, pos, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0), -2);
}

} // namespace
