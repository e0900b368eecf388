/*
 * Checks the functions that draw views into 32-bit ARGB buffers by working out the expected result
 * again in the test and comparing it, in most tests pixel by pixel. Sources are interleaved 16-bit
 * RGB buffers, and a view channel is the upper byte of the 16-bit result. The fixture sets the
 * engine's settings and colours before each test, and the background and overlay expectations rest
 * on those values. The reference formulas repeat the integer shifts and float truncations step by
 * step, because a differently rounded but equivalent formula could miss by one level or one source
 * pixel. Bad arguments are checked through the return codes, which differ from function to
 * function.
 */
#include "engine/display/mp_views.h"
#include "tests/support/test_images.h"

#include "engine/display/mp_render.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Buf = std::vector<unsigned short>;
using Pix = std::vector<unsigned int>;

using TestImages::RandomRGB48;

// With one colour everywhere, the expected pixel does not depend on which source position the view
// samples. Values are cut to 16 bits by the cast, so callers keep them within 0..65535.
Buf Uniform(int w, int h, int r, int g, int b)
{
    Buf v(size_t(w) * h * 3);
    for (size_t i = 0; i < v.size(); i += 3) {
        v[i] = static_cast<unsigned short>(r);
        v[i + 1] = static_cast<unsigned short>(g);
        v[i + 2] = static_cast<unsigned short>(b);
    }
    return v;
}

// Channels are not masked, so each must already be 0..255; a value of 256 in g would spill into
// red. Alpha is 255.
unsigned int ViewArgb(int r, int g, int b)
{
    return 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
}

// Fixture for all the view tests; it holds no data itself, only the engine state set in SetUp.
class ViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        // Expected as 0xFF2E2E2E in margins and gaps, and as the 16-bit level 0x2E * 256 in the
        // blend formulas, so changing it here means changing those too.
        MP_UI_SetBackgroundColor(0x2E2E2E);
        MP_UI_SetOverlayColor(0x4080C0);
    }
};

TEST_F(ViewsTest, LuminanceSelectionTables)
{
    std::vector<unsigned char> view(MP_LUMSELECT_VIEW_SIZE), bar(MP_LUMSELECT_BAR_SIZE);
    // Mode 2 selects the range between the limits. The view table includes its lower limit, 0.2 *
    // 65535 = 13107, while the bar table starts one above 0.2 * 255 = 51, at 52. The upper limits
    // 52428 and 204 are included in both.
    MP_BuildLuminanceSelectTable(2, 0.2f, 0.8f, view.data());
    MP_BuildLuminanceBarTable(2, 0.2f, 0.8f, bar.data());
    for (int k = 0; k < MP_LUMSELECT_VIEW_SIZE; ++k)
        ASSERT_EQ(view[k], k >= 13107 && k <= 52428) << k;
    for (int k = 0; k < MP_LUMSELECT_BAR_SIZE; ++k)
        ASSERT_EQ(bar[k], k >= 52 && k <= 204) << k;

    // the other modes against their rules
    const float lo = 0.3f, hi = 0.65f, w = 1.0f / 22.0f;
    // Mode 0 has no branch below, so nothing may be selected. Mode 1 selects a band of half-width
    // w around each limit, without its end values: in the bar, lo = 0.3 gives 65..87 and hi = 0.65
    // gives 155..176.
    for (int mode : {0, 1, 3}) {
        MP_BuildLuminanceSelectTable(mode, lo, hi, view.data());
        MP_BuildLuminanceBarTable(mode, lo, hi, bar.data());
        for (int k = 0; k < MP_LUMSELECT_VIEW_SIZE; ++k) {
            bool want = false;
            if (mode == 1)
                want = (int((lo - w) * 65535.0f) < k && k < int((lo + w) * 65535.0f)) ||
                       (int((hi - w) * 65535.0f) < k && k < int((hi + w) * 65535.0f));
            else if (mode == 3)
                want = k <= int(lo * 65535.0f) || k >= int(hi * 65535.0f);
            // The entry is compared with a bool, so a selected entry has to be exactly 1 and not
            // just non-zero.
            ASSERT_EQ(view[k], want) << mode << " " << k;
        }
        // Mode 3 differs between the tables at the lower limit: the view includes int(0.3 * 65535)
        // = 19660, but the bar stops before int(0.3 * 255) = 76. At the upper limit both start on
        // the truncated value, 165 in the bar.
        for (int k = 0; k < MP_LUMSELECT_BAR_SIZE; ++k) {
            bool want = false;
            if (mode == 1)
                want = (int((lo - w) * 255.0f) < k && k < int((lo + w) * 255.0f)) ||
                       (int((hi - w) * 255.0f) < k && k < int((hi + w) * 255.0f));
            else if (mode == 3)
                want = k < int(lo * 255.0f) || k >= int(hi * 255.0f);
            ASSERT_EQ(bar[k], want) << mode << " " << k;
        }
    }
}

TEST_F(ViewsTest, LuminanceSelectBar)
{
    for (int mode : {0, 2}) {
        // A width of 255 makes c equal to i, so each column stands for one grey level. Nine rows
        // cover more than one full period of the 6-pixel hatch.
        const int W = 255, H = 9, phase = 2;
        Pix bar(size_t(W) * H, 0);
        ASSERT_EQ(MP_UI_RenderLuminanceSelectBar(W, H, bar.data(), 0.2f, 0.8f, mode, phase), 1);
        for (int i = 0; i < W; ++i) {
            const int c = i * 255 / W;
            // Mode 0 squeezes the ramp into the dull range 63..126, while mode 2 shows the full
            // ramp.
            const int e = mode == 0 ? (c >> 2) + 63 : c;
            bool tick = false;
            for (int k = 1; k <= 10; ++k)
                tick = tick || int(float(k) * (float(W) / 11.0f)) == i;
            // Ten ticks divide the bar into eleven parts, the first at int(255 / 11) = 23. Ticks
            // on the outermost columns would be dropped.
            tick = tick && i != 0 && i != W - 1;
            const int f = tick ? (303 - c) >> 1 : e;
            const bool selected = mode == 2 && c >= 52 && c <= 204;
            // Selected columns mix in the inverted ramp: c = 100 is no tick, so f = 100 and hl =
            // (17600 + 12400) >> 8 = 117. In unselected columns hl is the plain ramp, so there the
            // hatch shows only as gaps in the tick lines.
            const int hl = selected ? (176 * f + 80 * (255 - c)) >> 8 : e;
            for (int j = 0; j < H; ++j) {
                // The two conditions draw diagonals in opposite directions, which together make a
                // crossed hatch; phase moves the pattern by rows.
                const int pj = (phase + j) % 6;
                const int v = (i % 6 == pj || 5 - ((i + 1) % 6) == pj) ? hl : f;
                ASSERT_EQ(bar[size_t(j) * W + i], ViewArgb(v, v, v)) << mode << " " << i << "," << j;
            }
        }
    }
    // This function reports success as 1 and refusal as 0, here for a missing buffer and then for
    // a zero width.
    EXPECT_EQ(MP_UI_RenderLuminanceSelectBar(10, 2, nullptr, 0, 1, 2, 0), 0);
    Pix tiny(1);
    EXPECT_EQ(MP_UI_RenderLuminanceSelectBar(0, 2, tiny.data(), 0, 1, 2, 0), 0);
}

// Reference of the split view for given split columns (the fitted rows only).
void ExpectSplitView(const Pix& view, int W, int H, int w, int h, const Buf& first, const Buf& second,
                     const std::vector<int>& split, bool gamma, int lumMode, float lo, float hi, bool color)
{
    // Outside this rectangle the view must show the background. split is indexed by view row and
    // holds view columns, not columns relative to the rectangle, and it is read only for rows
    // inside it.
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    const int fw = r.right - r.left, fh = r.bottom - r.top;
    std::vector<unsigned char> sel(MP_LUMSELECT_VIEW_SIZE);
    MP_BuildLuminanceSelectTable(lumMode, lo, hi, sel.data());
    std::vector<int> gt(65536);
    for (int k = 0; k < 65536; ++k)
        gt[k] = int(powf(float(k) / 65535.0f, MP_GetGamma()) * 65535.0f);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const unsigned int got = view[size_t(y) * W + x];
            if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
                ASSERT_EQ(got, 0xFF2E2E2Eu);
                continue;
            }
            const Buf& img = x < split[y] ? first : second;
            // Row and column are scaled with the float operations in a different order. The orders
            // can round differently, and truncation may turn that into a neighbouring source
            // pixel, so they should not be unified.
            const int sy = int(float(y - r.top) / float(fh) * float(h));
            const int sx = int(float(x - r.left) * (float(w) / float(fw)));
            const unsigned short* p = img.data() + (size_t(sy) * w + sx) * 3;
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = (gamma ? gt[p[k]] : p[k]) >> 8;
            // Luminance comes from the 16-bit source before gamma, with weights 1, 2, 1. Its
            // maximum is 4 * 65535 >> 2 = 65535, so it stays a 16-bit index.
            const int L = (p[0] + 2 * p[1] + p[2]) >> 2;
            // Selected pixels are inverted only on a crossed hatch with period 4: row 0 inverts
            // the even columns, row 1 only columns 1, 5, 9 and so on. The masks also work for a
            // negative x - y.
            if (lumMode && sel[L] && (((x - y) & 3) == 0 || ((x + y) & 3) == 2))
                for (int& k : c)
                    k = 255 - k;
            // Grey is the truncated mean of the channels after gamma and inversion, so the hatch
            // is visible in the grey view too.
            const unsigned int want = color ? ViewArgb(c[0], c[1], c[2])
                                            : ViewArgb((c[0] + c[1] + c[2]) / 3, (c[0] + c[1] + c[2]) / 3,
                                                   (c[0] + c[1] + c[2]) / 3);
            ASSERT_EQ(got, want) << x << "," << y;
        }
}

TEST_F(ViewsTest, SplitCompare)
{
    const int W = 60, H = 40, w = 30, h = 30;
    const Buf a = RandomRGB48(w, h, 1), b = RandomRGB48(w, h, 2);
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    const int fw = r.right - r.left, fh = r.bottom - r.top;
    Pix view(size_t(W) * H);

    // vertical line
    ASSERT_EQ(MP_UI_RenderSplitCompare(W, H, view.data(), w, h, a.data(), b.data(), 0, 0, 0.5f, 0.2f, 0.5f, 0.8f, 0,
                                       0, 0, 0, 1),
              1);
    // Both points lie at x = 0.5, so the same split column holds for every row, including the rows
    // above and below the two points.
    std::vector<int> split(H, r.left + int(float(fw - 1) * 0.5f));
    ExpectSplitView(view, W, H, w, h, a, b, split, false, 0, 0, 0, true);

    // nearly horizontal line: upper rows show the first image completely
    ASSERT_EQ(MP_UI_RenderSplitCompare(W, H, view.data(), w, h, a.data(), b.data(), 0, 0, 0.1f, 0.5f, 0.9f, 0.505f,
                                       0, 0, 0, 0, 1),
              1);
    // The points are less than a fifth of a row apart and fall on the same row r1, so there is no
    // slope to follow. A split at r.right gives the whole row to the first image, a split at
    // r.left gives it to the second.
    const int r1 = r.top + int(float(fh - 1) * 0.5f);
    for (int y = 0; y < H; ++y)
        split[y] = y < r1 ? r.right : r.left;
    ExpectSplitView(view, W, H, w, h, a, b, split, false, 0, 0, 0, true);

    // diagonal line, swapped sides, luminance mode 2, gamma on both, grey
    ASSERT_EQ(MP_UI_RenderSplitCompare(W, H, view.data(), w, h, a.data(), b.data(), 1, 1, 0.2f, 0.1f, 0.7f, 0.9f, 1,
                                       0.2f, 0.8f, 2, 0),
              1);
    {
        // The line runs from column M at row k1 to column P. Because s divides by k2 - k1 - 1, t
        // reaches 1 one row before k2: with 40 fitted rows, k1 = 3, k2 = 35 and t = 1 at row 34.
        const float M = float(r.left + int(float(fw - 1) * 0.2f)), P = float(r.left + int(float(fw - 1) * 0.7f));
        const int k1 = int(float(fh - 1) * 0.1f), k2 = int(float(fh - 1) * 0.9f);
        const float s = 1.0f / float(k2 - k1 - 1);
        for (int y = r.top; y < r.bottom; ++y) {
            const float t = float(y - r.top - k1) * s;
            // Rows beyond the points extend the line, so the column is clamped to the rectangle.
            // Rows outside the loop keep values from the previous case, which ExpectSplitView does
            // not read.
            split[y] = std::clamp(int((1.0f - t) * M + t * P), r.left, r.right - 1);
        }
    }
    // The swap flag exchanges the sides, so b is expected left of the line. Grey and the luminance
    // hatch are checked on gamma-corrected values.
    ExpectSplitView(view, W, H, w, h, b, a, split, true, 2, 0.2f, 0.8f, false);

    // point 1 below point 2 gives the same picture as the points in order
    Pix other(view.size());
    MP_UI_RenderSplitCompare(W, H, view.data(), w, h, a.data(), b.data(), 0, 0, 0.3f, 0.9f, 0.6f, 0.1f, 0, 0, 0, 0,
                             1);
    MP_UI_RenderSplitCompare(W, H, other.data(), w, h, a.data(), b.data(), 0, 0, 0.6f, 0.1f, 0.3f, 0.9f, 0, 0, 0, 0,
                             1);
    EXPECT_EQ(view, other);

    EXPECT_EQ(MP_UI_RenderSplitCompare(W, H, view.data(), w, h, nullptr, b.data(), 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1),
              0);
}

TEST_F(ViewsTest, SequenceBlend)
{
    const int w = 16, h = 16, W = 32, H = 24;
    // The images differ clearly in every channel, so showing the wrong one cannot pass.
    const Buf a = Uniform(w, h, 10000, 20000, 30000), b = Uniform(w, h, 60000, 50000, 40000);
    std::vector<unsigned short> wa(size_t(w) * h, 0), wb(size_t(w) * h, 0);
    std::vector<short> oa(size_t(w) * h, 0), ob(size_t(w) * h, 0);
    MP_UpdateContrastCurveTable(0.0f);
    // This pointer is kept across the later table update and read again afterwards, so the test
    // relies on the table staying at the same address. Index 32768 stands for offset 0.
    const int16_t* T = MP_GetContrastCurveTable();
    Pix view(size_t(W) * H);

    // snapped blend: 0.49 shows A, 0.5 shows B (colour view, strength 0)
    struct Snap
    {
        float blend;
        const Buf* img;
    } snaps[] = {{0.49f, &a}, {0.5f, &b}};
    // With the last argument 0 the blend factor only chooses an image. The check covers every
    // pixel, so the square source has to fill the 32x24 view without margins.
    for (const Snap& s : snaps) {
        ASSERT_EQ(MP_UI_RenderSequenceBlend(w, h, a.data(), wa.data(), oa.data(), b.data(), wb.data(), ob.data(), W,
                                            H, view.data(), s.blend, 0.0f, 1, 0),
                  0);
        const Buf& img = *s.img;
        for (unsigned int p : view)
            ASSERT_EQ(p, ViewArgb(img[0] >> 8, img[1] >> 8, img[2] >> 8));
    }

    // weight view, strength 1, weight 0: checkerboard of the background
    ASSERT_EQ(MP_UI_RenderSequenceBlend(w, h, a.data(), wa.data(), oa.data(), b.data(), wb.data(), ob.data(), W, H,
                                        view.data(), 0.0f, 1.0f, 0, 0),
              0);
    for (int v = 0; v < H; ++v)
        for (int j = 0; j < W; ++j) {
            const bool cell = ((j & 8) != 0) != ((v & 8) != 0);
            // Background cells are 8 pixels wide and high, and every other one has half the
            // brightness.
            const int bg16 = cell ? (0x2E * 256) >> 1 : 0x2E * 256;
            int c[3];
            // Strength 1 becomes 255 of 256, so 1/256 of the image remains even at weight 0. For
            // red in a bright cell: (255 * 11776 + 10000) >> 16 = 45, while blue with 30000 gives
            // 46.
            for (int k = 0; k < 3; ++k)
                c[k] = (255 * bg16 + a[k] * 1) >> 16;
            ASSERT_EQ(view[size_t(v) * W + j], ViewArgb(c[0], c[1], c[2])) << j << "," << v;
        }

    // smooth blend, mode 2 on random weights and offsets: every pixel from the formula
    const Buf ra = RandomRGB48(w, h, 5), rb = RandomRGB48(w, h, 6);
    uint32_t seed = 9;
    for (size_t i = 0; i < wa.size(); ++i) {
        // Unsigned wrap-around makes this sequence repeatable. The offsets of the first image are
        // 0..16383 and those of the second -16383..0, so both halves of the curve table are used.
        seed = seed * 1664525u + 1013904223u;
        wa[i] = static_cast<unsigned short>(seed >> 16);
        wb[i] = static_cast<unsigned short>(seed);
        oa[i] = static_cast<short>((seed >> 8) & 0x3FFF);
        ob[i] = static_cast<short>(-int((seed >> 4) & 0x3FFF));
    }
    MP_UpdateContrastCurveTable(0.5f);
    const float blend = 0.3f, strength = 0.6f;
    ASSERT_EQ(MP_UI_RenderSequenceBlend(w, h, ra.data(), wa.data(), oa.data(), rb.data(), wb.data(), ob.data(), W, H,
                                        view.data(), blend, strength, 2, 1),
              0);
    // Blend 0.3 truncates to g = 76 with t = 180, and strength 0.6 to hh = 153 with u = 103. Each
    // pair adds up to 256, which is what the later shifts divide by.
    const int g = int(blend * 256.0f), t = 256 - g, hh = int(strength * 255.0f), u = 256 - hh;
    for (int v = 0; v < H; ++v)
        for (int j = 0; j < W; ++j) {
            const int sy = int(float(v) / float(H) * float(h)), sx = int(float(j) * (float(w) / float(W)));
            const size_t idx = size_t(sy) * w + sx;
            // The curve value of the offset counts twice, and the sum is clamped before blending.
            // That keeps Hw within 0..255, as 256 * 65535 >> 16 is 255.
            const int WA = std::clamp(wa[idx] + 2 * T[oa[idx] + 32768], 0, 65535);
            const int WB = std::clamp(wb[idx] + 2 * T[ob[idx] + 32768], 0, 65535);
            const int Hw = (g * WB + t * WA) >> 16;
            const bool cell = ((j & 8) != 0) != ((v & 8) != 0);
            int out[3];
            for (int k = 0; k < 3; ++k) {
                const int c = (g * rb[idx * 3 + k] + t * ra[idx * 3 + k]) >> 8;
                // Mode 2 splits the view: the left half fades the image into the checkerboard by
                // weight, the right half scales its brightness by weight.
                if (j < W / 2) {
                    const int bg = cell ? (0x2E * 256) >> 1 : 0x2E * 256;
                    const int X = (c * Hw + bg * (256 - Hw)) >> 8;
                    out[k] = (hh * X + c * u) >> 16;
                } else {
                    // The factor is 1.5 times the weight, so Hw = 171 gives 256 and leaves the
                    // colour as it is. Higher weights brighten and can pass 24 bits, which is why
                    // the sum is capped before the shift; otherwise the channel would exceed 255.
                    const int H2 = Hw * 3 >> 1;
                    const int I = u * c + hh * ((c * H2) >> 8);
                    out[k] = I > 0xFFFFFF ? 255 : I >> 16;
                }
            }
            ASSERT_EQ(view[size_t(v) * W + j], ViewArgb(out[0], out[1], out[2])) << j << "," << v;
        }

    EXPECT_EQ(MP_UI_RenderSequenceBlend(w, h, a.data(), wa.data(), nullptr, b.data(), wb.data(), ob.data(), W, H,
                                        view.data(), 0, 0, 0, 0),
              -2);
}

TEST_F(ViewsTest, FilmStrip)
{
    // At 60 rows a 300x200 image becomes 90 columns wide. Six thumbnails take 540 of 600 columns,
    // and the remaining 60 make five gaps of 12, hence starts 102 apart.
    const int iw = 300, ih = 200, SW = 600, SH = 60;
    std::vector<Buf> imgs;
    for (int i = 0; i < 5; ++i)
        imgs.push_back(Uniform(iw, ih, (i + 1) * 10000, 65535 - i * 10000, 5000 * i));
    std::vector<const unsigned short*> ptrs;
    for (auto& b : imgs)
        ptrs.push_back(b.data());
    Pix strip(size_t(SW) * SH, 0);
    ASSERT_EQ(MP_CreateFilmStripARGB32(iw, ih, SW, SH, 5, ptrs.data(), strip.data(), 0), 0);

    const unsigned int grey = 0xFF2E2E2Eu;
    const int starts[6] = {0, 102, 204, 306, 408, 510};
    // The image follows from the start column as int(start * 5 / 600): 102 gives 0.85 and repeats
    // image 0, 204 gives 1.7 and shows image 1.
    const int shown[6] = {0, 0, 1, 2, 3, 4};
    auto colourOf = [&](int i) { return ViewArgb(imgs[i][0] >> 8, imgs[i][1] >> 8, imgs[i][2] >> 8); };
    for (int k = 0; k < 6; ++k) {
        const int o = starts[k];
        // First, middle and last column of each thumbnail, on a row well away from the
        // perforation.
        for (int x : {o, o + 45, o + 89})
            EXPECT_EQ(strip[size_t(30) * SW + x], colourOf(shown[k])) << k << " col " << x;
        // The last thumbnail ends at column 599, so the pixel after it would already belong to the
        // next row.
        if (k < 5) {
            EXPECT_EQ(strip[size_t(30) * SW + o + 90], grey) << "gap after " << k;
        }
    }
    // perforation: edge rows grey except the holes in rows 3..5 (counted from each edge)
    for (int e = 0; e < 7; ++e)
        for (int y : {e, SH - 1 - e})
            for (int x = 0; x < 90; ++x) {
                // Holes are 4 columns wide and repeat every 8; the image shows through them. Rows
                // 0..2 and 6 from each edge are solid grey.
                const bool hole = e >= 3 && e <= 5 && x % 8 >= 2 && x % 8 <= 5;
                ASSERT_EQ(strip[size_t(y) * SW + x], hole ? colourOf(0) : grey) << x << "," << y;
            }

    // blended thumbnails of two images
    ASSERT_EQ(MP_CreateFilmStripARGB32(iw, ih, SW, SH, 2, ptrs.data(), strip.data(), 1), 0);
    // In blend mode the position lies between images: (2 - 1) * 306 / 600 = 0.51, so A = 130 of
    // 256. Red becomes (130 * 20000 + 126 * 10000) >> 8 = 15078, shown as 58.
    const float t = 1.0f * 306.0f / 600.0f;
    const int A = int(t * 256.0f);
    int c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = ((A * imgs[1][k] + (256 - A) * imgs[0][k]) >> 8) >> 8;
    EXPECT_EQ(strip[size_t(30) * SW + 306 + 40], ViewArgb(c[0], c[1], c[2]));

    // zero image sides: an empty strip, no division by zero
    std::fill(strip.begin(), strip.end(), 0u);
    EXPECT_EQ(MP_CreateFilmStripARGB32(iw, 0, SW, SH, 5, ptrs.data(), strip.data(), 0), 0);
    EXPECT_EQ(strip, Pix(strip.size(), grey));
    EXPECT_EQ(MP_CreateFilmStripARGB32(0, ih, SW, SH, 5, ptrs.data(), strip.data(), 1), 0);
    EXPECT_EQ(strip, Pix(strip.size(), grey));
    EXPECT_EQ(MP_CreateFilmStripARGB32(iw, ih, 0, SH, 5, ptrs.data(), strip.data(), 0), -99);
    EXPECT_EQ(MP_CreateFilmStripARGB32(iw, ih, SW, SH, 5, ptrs.data(), nullptr, 0), -2);
}

// Each channel is masked out before the shift so that no bit moves into its neighbour. Alpha
// becomes 255 whatever it was, so a margin pixel 0x3F000000 turns into 0xFF000000.
unsigned int Halve(unsigned int v)
{
    return 0xFF000000u | ((((v >> 16) & 255) >> 1) << 16) | ((((v >> 8) & 255) >> 1) << 8) | ((v & 255) >> 1);
}

// Both colours are halved before adding, so a channel reaches at most 127 + 127 = 254. Halving the
// sum instead would round differently.
unsigned int CentreMix(unsigned int v)
{
    const unsigned int k = MP_GetOverlayColor(2);
    const int r = int(((v >> 16) & 255) >> 1) + int(((k >> 16) & 255) >> 1);
    const int g = int(((v >> 8) & 255) >> 1) + int(((k >> 8) & 255) >> 1);
    const int b = int((v & 255) >> 1) + int((k & 255) >> 1);
    return ViewArgb(r, g, b);
}

TEST_F(ViewsTest, Magnifier)
{
    // The stride exceeds the width by 4 pixels; that padding is part of the comparison and must
    // keep its fill value.
    const int W = 20, H = 10, stride = 24;
    struct Case
    {
        // Source size, layout (1 for side by side), lock marker, and the relative centre of the
        // magnified region.
        int w, h, layout, locked;
        float cx, cy;
    } cases[] = {
        {8, 6, 0, 0, 0.5f, 0.5f},     // narrower and lower than the view: margins
        {50, 40, 0, 1, 0.3f, 0.7f},   // continuous, locked
        {50, 40, 1, 0, 0.9f, 0.1f},   // side by side
        {6, 40, 1, 0, 0.5f, 0.5f},    // side by side, narrow
    };
    for (const Case& c : cases) {
        const Buf A = RandomRGB48(c.w, c.h, 31), B = RandomRGB48(c.w, c.h, 32);
        Pix view(size_t(stride) * H, 0x11111111u);
        ASSERT_EQ(MP_UI_RenderMagnifier(view.data(), W, H, stride, c.cx, c.cy, c.w, c.h, A.data(), B.data(),
                                        c.layout, c.locked),
                  0);
        // The region is shifted to stay inside the image: for height 40 and cy = 0.1 the start -1
        // becomes 0. An image lower than the view is centred with a negative start instead: height
        // 6 gives R = -2, so the image occupies rows 2..7.
        int R = std::min(c.h - H, std::max(0, int(float(c.h) * c.cy - float(H) * 0.5f)));
        if (c.h < H)
            R = (c.h - H) / 2;
        int C;
        if (c.layout == 1) {
            // Each half is only W / 2 wide, so its centre lies W / 4 from the start. The narrow
            // case divides the full difference by 4 and truncates towards zero: (6 - 20) / 4 = -3,
            // not -2 as (6 - 10) / 2 would give.
            C = std::min(c.w - W / 2, std::max(0, int(float(c.w) * c.cx - float(W) * 0.25f)));
            if (c.w < W / 2)
                C = (c.w - W) / 4;
        } else {
            C = std::min(c.w - W, std::max(0, int(float(c.w) * c.cx - float(W) * 0.5f)));
            if (c.w < W)
                C = (c.w - W) / 2;
        }
        Pix want(size_t(stride) * H, 0x11111111u);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool left = x < W / 2;
                // Side by side, the right half starts again at C, so both halves show the same
                // region from different images. Otherwise the region continues across the centre.
                const int sx = (c.layout == 1 && !left) ? C + x - W / 2 : C + x, sy = R + y;
                unsigned int v = 0x3F000000u;
                if (sx >= 0 && sx < c.w && sy >= 0 && sy < c.h) {
                    const unsigned short* p = (left ? A : B).data() + (size_t(sy) * c.w + sx) * 3;
                    v = ViewArgb(p[0] >> 8, p[1] >> 8, p[2] >> 8);
                }
                want[size_t(y) * stride + x] = v;
            }
        // The frame is darkened in two passes, columns then rows, so the corners are halved twice.
        for (int y = 0; y < H; ++y) {
            want[size_t(y) * stride] = Halve(want[size_t(y) * stride]);
            want[size_t(y) * stride + W - 1] = Halve(want[size_t(y) * stride + W - 1]);
        }
        for (int x = 0; x < W; ++x) {
            want[x] = Halve(want[x]);
            want[size_t(H - 1) * stride + x] = Halve(want[size_t(H - 1) * stride + x]);
        }
        // The centre line is mixed over the already darkened top and bottom rows, so it has to
        // follow the frame.
        for (int y = 0; y < H; ++y)
            want[size_t(y) * stride + W / 2] = CentreMix(want[size_t(y) * stride + W / 2]);
        // The lock marker comes last and replaces whatever is beneath, including the centre line:
        // at row 0, columns 0..3 are marked, 4..7 are not, and column 10 is marked again.
        if (c.locked)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if ((x < 3 || x >= W - 3 || y < 3 || y >= H - 3) && ((x + y) & 4) == 0)
                        want[size_t(y) * stride + x] = 0xFF000000u | MP_GetOverlayColor(3);
        ASSERT_EQ(view, want) << c.w << "x" << c.h << " layout " << c.layout;
        if (c.w == 8) {
            EXPECT_EQ(view[size_t(1) * stride + 1], 0x3F000000u);  // margin: black with alpha 63
        }
    }

    Pix empty(size_t(W) * H, 0);
    ASSERT_EQ(MP_UI_RenderEmptyMagnifier(empty.data(), W, H, W), 0);
    // The empty view has the centre line but no darkened frame, so its corner is the plain
    // background.
    EXPECT_EQ(empty[0], 0xFF2E2E2Eu);
    EXPECT_EQ(empty[W / 2], CentreMix(0xFF2E2E2Eu));
    EXPECT_EQ(MP_UI_RenderMagnifier(nullptr, W, H, W, 0, 0, 1, 1, nullptr, nullptr, 0, 0), -2);
    EXPECT_EQ(MP_UI_RenderEmptyMagnifier(nullptr, W, H, W), -2);
}

TEST_F(ViewsTest, CompareView)
{
    const int ow = 10, oh = 8, zw = 30, zh = 24, dw = 40, dh = 20;
    const Buf orig = RandomRGB48(ow, oh, 41), zoom = RandomRGB48(zw, zh, 42);
    // The fill value has alpha 0 but is not 0. Expected pixels are either 0 or have alpha 255, so
    // an unwritten pixel fails the comparison.
    Pix display(size_t(dw) * dh, 0x55u);
    MP_CompareViewData v{};
    v.original = orig.data();
    v.originalWidth = ow;
    v.originalHeight = oh;
    v.zoomed = zoom.data();
    v.zoomedWidth = zw;
    v.zoomedHeight = zh;
    v.display = display.data();
    v.displayWidth = dw;
    v.displayHeight = dh;
    v.split = 15;
    v.top = 0.1f;
    v.left = 0.2f;
    v.bottom = 0.9f;
    v.right = 0.8f;
    // Clamping matters at a coordinate of exactly 1, which would otherwise index one past the last
    // column or row.
    auto nearest = [](const Buf& img, int w, int h, float x, float y) {
        const int sx = std::clamp(int(float(w) * x), 0, w - 1), sy = std::clamp(int(float(h) * y), 0, h - 1);
        const unsigned short* p = img.data() + (size_t(sy) * w + sx) * 3;
        return ViewArgb(p[0] >> 8, p[1] >> 8, p[2] >> 8);
    };
    for (int mode = 0; mode <= 3; ++mode) {
        v.mode = mode;
        v.interpolate = 0;
        if (mode >= 2) {
            // These changes to v stay in force after the loop, so the bilinear check also works
            // with left = 0.5, right = 1.3 and split = 5.
            v.left = 0.5f;  // a region reaching past the images' right edge
            v.right = 1.3f;
            v.split = 5;
        }
        ASSERT_EQ(MP_UI_RenderCompareView(&v), 0);
        const float r = (v.right - v.left) / float(dw);
        int transparent = 0;
        for (int j = 0; j < dh; ++j) {
            const float y = v.top + float(j) * (v.bottom - v.top) / float(dh);
            for (int k = 0; k < dw; ++k) {
                float x;
                bool zoomed;
                if (mode <= 1) {
                    x = v.left + float(k) * (v.right - v.left) / float(dw);
                    // Modes 0 and 1 place both images over the same region and differ only in
                    // which side of the split shows the zoomed one.
                    zoomed = (k < v.split) == (mode == 0);
                } else {
                    // Modes 2 and 3 start the region again at the split. With a step of 0.8 / 40 =
                    // 0.02 the last column reaches 0.5 + 34 * 0.02 = 1.18, past the image, and
                    // must be fully transparent.
                    x = k < v.split ? v.left + float(k) * r : v.left + float(k - v.split) * r;
                    zoomed = (k < v.split) == (mode == 2);
                }
                unsigned int want;
                if (mode >= 2 && !(x >= 0.0f && x <= 1.0f))
                    want = 0;
                else
                    want = zoomed ? nearest(zoom, zw, zh, x, y) : nearest(orig, ow, oh, x, y);
                transparent += want == 0;
                ASSERT_EQ(display[size_t(j) * dw + k], want) << mode << " " << k << "," << j;
            }
        }
        // Guards the test itself: without such columns the transparent case would not have been
        // exercised.
        if (mode >= 2) {
            EXPECT_GT(transparent, 0);  // columns whose region coordinate passes 1
        }
    }
    // bilinear: the zoomed side matches the sampler at the half-pixel-shifted position
    v.mode = 0;
    v.interpolate = 1;
    ASSERT_EQ(MP_UI_RenderCompareView(&v), 0);
    {
        // Column 3 lies left of the split at 5, which is the zoomed side in mode 0. The sample
        // position is 30 * 0.56 - 0.5 = 16.3 across and 24 * 0.38 - 0.5 = 8.62 down; fmax keeps
        // positions near the edge from going negative.
        const int k = 3, j = 7;
        const float x = v.left + float(k) * (v.right - v.left) / float(dw);
        const float y = v.top + float(j) * (v.bottom - v.top) / float(dh);
        int R, G, B;
        MP_BilinearRGB16ClampInt(std::fmax(0.0f, float(zw) * x - 0.5f), std::fmax(0.0f, float(zh) * y - 0.5f), zw, zh,
                                 zoom.data(), &R, &G, &B);
        EXPECT_EQ(display[size_t(j) * dw + k], ViewArgb(R >> 8, G >> 8, B >> 8));
    }
    v.zoomed = nullptr;
    EXPECT_EQ(MP_UI_RenderCompareView(&v), -2);
}

TEST_F(ViewsTest, PanoramaBandsAndTiles)
{
    std::vector<int> ends(64);
    // Ends are rounded down to multiples of 32, so 64 bands over 512 rows must include empty ones
    // with equal ends. The order check therefore allows repeats.
    MP_CalcPanoramaBandEnds(512, 64, ends.data());
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(ends[i] % 32, 0);
    EXPECT_EQ(ends[63], 512);
    EXPECT_TRUE(std::is_sorted(ends.begin(), ends.end()));
    // The resulting bands are 0, 32, 0 and 38 rows high; only the last end may be off the 32-row
    // grid.
    MP_CalcPanoramaBandEnds(70, 4, ends.data());
    EXPECT_EQ(ends[0], 0);   // trunc(70 / 4) = 17 -> 0
    EXPECT_EQ(ends[1], 32);  // 35 -> 32
    EXPECT_EQ(ends[2], 32);  // 52 -> 32
    EXPECT_EQ(ends[3], 70);  // the last band reaches the bottom
    EXPECT_EQ(MP_CalcPanoramaTileSize(1024), 16);
    EXPECT_EQ(MP_CalcPanoramaTileSize(1599), 16);
    EXPECT_EQ(MP_CalcPanoramaTileSize(1600), 32);
}

// Panorama whose pixels encode their own position: R high byte = column, G high byte = row.
Buf PositionPanorama(int pw, int ph)
{
    Buf p(size_t(pw) * ph * 3);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            unsigned short* q = p.data() + (size_t(y) * pw + x) * 3;
            // The position fits only while the panorama has at most 256 columns and rows; beyond
            // that the cast would drop the upper bits and positions would repeat.
            q[0] = static_cast<unsigned short>(x << 8);
            q[1] = static_cast<unsigned short>(y << 8);
            q[2] = 0x8000;
        }
    return p;
}

TEST_F(ViewsTest, PanoramaViewFollowsProjection)
{
    const int pw = 256, ph = 128;
    const Buf pano = PositionPanorama(pw, ph);
    struct Case
    {
        int vw, vh, threads;
        float yaw, pitch, zoom;
    } cases[] = {
        {256, 128, 8, 0.3f, 0.2f, 1.0f},
        {100, 70, 3, 3.0f, -0.4f, 1.5f},    // not a multiple of 32, looks across the seam
        {1620, 860, 5, -1.0f, 0.9f, 0.8f},  // 32-pixel tiles, towards the pole
    };
    for (const Case& c : cases) {
        MP_InitThreadCount(c.threads);
        // Three extra columns per row, besides the extra rows, reveal writes past the right edge.
        const int stride = c.vw + 3;
        // sentinel rows below the view catch writes past its end
        Pix view(size_t(stride) * (c.vh + 2), 0x01020304u);
        MP_UI_RenderPanoramaView(c.yaw, c.pitch, c.zoom, c.vw, c.vh, stride, pw, ph, pano.data(), view.data());
        int far = 0;
        for (int y = 0; y < c.vh + 2; ++y)
            for (int x = 0; x < stride; ++x) {
                const unsigned int p = view[size_t(y) * stride + x];
                if (y >= c.vh || x >= c.vw) {
                    ASSERT_EQ(p, 0x01020304u) << "write outside the view at " << x << "," << y;
                    continue;
                }
                // Blue is 0x80 throughout the panorama and 0x04 in the sentinel, so a drawn pixel
                // is not mistaken for an untouched one.
                ASSERT_NE(p, 0x01020304u) << "pixel left undrawn at " << x << "," << y;
                // Red and green give back the source column and row that were drawn, to be
                // compared with the exact projection for the same view pixel.
                const int sx = int((p >> 16) & 255), sy = int((p >> 8) & 255);
                float u, v;
                MP_CalcPanoramaSourcePosition(c.yaw, c.pitch, c.zoom, c.vw, c.vh, pw, ph, float(x), float(y), &u,
                                              &v);
                const int ex = MP_SamplerNearestWrap(u, pw), ey = MP_SamplerNearestWrap(v, ph);
                int dx = std::abs(sx - ex);
                // Columns wrap around, so the shorter way counts: columns 255 and 0 are 1 apart,
                // not 255.
                dx = std::min(dx, pw - dx);
                const int dy = std::abs(sy - ey);
                if (dx > 2 || dy > 2)
                    ++far;
            }
        // linear tiles stay within a couple of source pixels of the exact projection
        EXPECT_LT(far, c.vw * c.vh / 200) << c.vw << "x" << c.vh;
    }
    // The last case leaves the thread count at 5; this sets it to 8 before the test ends.
    MP_InitThreadCount(8);
}

} // namespace
