/*
 * Renders brush stamps and the pixel loupe and compares them pixel by pixel with rules written out
 * here. A stamp test sets the global brush type, renders, then reads the stamp back through the
 * getters, so the type has to be set before the render call. The stamp is kept between calls,
 * which is why the fixture frees it around a test and why rebuilds can be counted. The loupe
 * writes into a buffer owned by the caller instead.
 */
#include "engine/display/mp_brush.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

class BrushTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_FreeBrushStamp();
    }
    void TearDown() override { MP_FreeBrushStamp(); }
};

int Alpha(const unsigned int* s, int W, int x, int y)
{
    return int(s[size_t(y) * W + x] >> 24);
}

// Alpha of the stamp by its shape rule, written out independently.
int ExpectedAlpha(int type, int x, int y, int W, int H, float o)
{
    const int cx = W / 2, cy = H / 2;
    const float t = float(cx);
    const int dx = std::abs(x - cx), dy = std::abs(y - cy);
    // Falls from 32 at the centre to 0 at distance t, truncating before and after the opacity is
    // applied. With t = 64, m = 11 and o = 2 the inner value 26.5 becomes 26 and the alpha 52; a
    // single truncation at the end would give 53.
    auto soft = [&](int m) { return int(float(int((1.0f - float(m) / t) * 32.0f)) * o); };
    int a = 0;
    switch (type) {
    case 0: {
        const float rho = float(std::max(W, H)) * 0.5f;
        const float d2 = (float(W) * 0.5f - float(x)) * (float(W) * 0.5f - float(x)) +
                         (float(H) * 0.5f - float(y)) * (float(H) * 0.5f - float(y));
        // The floor of 1 keeps the faint rim visible at full opacity, but the opacity is applied
        // after it: at o = 0.4 an alpha of 1 turns into 0. For a 129 stamp, (64, 1) gives 255 -
        // 247 = 8, and 8 >> 3 = 1.
        if (d2 < rho * rho)
            a = int(float(std::max(1, (255 - int((1.0f - (rho * rho - d2) / (rho * rho)) * 255.0f)) >> 3)) * o);
        break;
    }
    case 1:
        a = soft(std::max(dx, dy));
        break;
    case 2:
        a = int(16.0f * o);
        break;
    case 3:
        a = dx + dy < cx ? soft(dx + dy) : 0;
        break;
    case 4:
        a = (y >= H / 4 && y <= 3 * H / 4) ? soft(std::max(dx, 2 * dy)) : 0;
        break;
    case 5:
        a = (x >= W / 4 && x <= 3 * W / 4) ? soft(std::max(2 * dx, dy)) : 0;
        break;
    case 6:
        // A triangle with its tip at the top. For H = 129 it covers rows 32 to 95, from one pixel
        // to 127 pixels wide; row 96 is already outside. Type 7 is not its exact mirror: it starts
        // at the full 129 and ends 3 wide.
        a = (y >= H / 4 && y < 3 * H / 4 && dx <= y - H / 4) ? int(16.0f * o) : 0;
        break;
    case 7:
        a = (y >= H / 4 && y < 3 * H / 4 && dx <= 3 * H / 4 - y) ? int(16.0f * o) : 0;
        break;
    case 8:
        a = (y >= 7 * H / 16 && y <= 9 * H / 16) ? soft(std::max(dx, 8 * dy)) : 0;
        break;
    case 9:
        a = (x >= 7 * W / 16 && x <= 9 * W / 16) ? soft(std::max(8 * dx, dy)) : 0;
        break;
    default:
        break;
    }
    return std::clamp(a, 0, 255);
}

TEST_F(BrushTest, EveryShapeMatchesItsRule)
{
    const int W = 129, H = 129;
    for (int type = 0; type <= 10; ++type)
        for (float o : {1.0f, 2.0f, 0.4f}) {
            MP_UI_SetBrushType(type);
            MP_UI_RenderBrushStamp(W, H, 10, 200, 30, o);
            const unsigned int* s = MP_GetBrushStampImage();
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(MP_GetBrushStampWidth(), W);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int a = ExpectedAlpha(type, x, y, W, H, o);
                    // The colour 10, 200, 30 packs to 0x0AC81E with red highest. Where alpha is 0
                    // the whole pixel must be 0, with no colour left behind.
                    const unsigned int want = a > 0 ? (unsigned(a) << 24) | 0x0AC81Eu : 0u;
                    ASSERT_EQ(s[size_t(y) * W + x], want) << "type " << type << " o " << o << " at " << x << "," << y;
                }
        }
}

TEST_F(BrushTest, ShapeLandmarks)
{
    const int W = 129;
    MP_UI_SetBrushType(0);
    MP_UI_RenderBrushStamp(W, W, 255, 255, 255, 1.0f);
    const unsigned int* s = MP_GetBrushStampImage();
    EXPECT_EQ(Alpha(s, W, 64, 64), 31);
    EXPECT_EQ(Alpha(s, W, 64, 1), 1);   // just inside the rim
    EXPECT_EQ(Alpha(s, W, 64, 0), 0);   // on the rim
    EXPECT_EQ(Alpha(s, W, 0, 0), 0);

    MP_UI_SetBrushType(1);
    MP_UI_RenderBrushStamp(W, W, 255, 255, 255, 2.0f);
    s = MP_GetBrushStampImage();
    EXPECT_EQ(Alpha(s, W, 64, 64), 64);
    EXPECT_EQ(Alpha(s, W, 0, 64), 0);
    EXPECT_EQ(Alpha(s, W, 100, 128), 0);

    MP_UI_SetBrushType(2);
    MP_UI_RenderBrushStamp(W, W, 255, 255, 255, 1.0f);
    s = MP_GetBrushStampImage();
    EXPECT_EQ(Alpha(s, W, 0, 0), 16);
    EXPECT_EQ(Alpha(s, W, 128, 128), 16);

    MP_UI_SetBrushType(6);
    MP_UI_RenderBrushStamp(W, W, 255, 255, 255, 1.0f);
    s = MP_GetBrushStampImage();
    int row32 = 0, row96 = 0;
    for (int x = 0; x < W; ++x) {
        row32 += Alpha(s, W, x, 32) > 0;
        row96 += Alpha(s, W, x, 96) > 0;
    }
    EXPECT_EQ(row32, 1);
    EXPECT_EQ(Alpha(s, W, 64, 32), 16);
    EXPECT_EQ(row96, 0);

    MP_UI_SetBrushType(10);
    MP_UI_RenderBrushStamp(W, W, 255, 255, 255, 1.0f);
    s = MP_GetBrushStampImage();
    for (int i = 0; i < W * W; ++i)
        ASSERT_EQ(s[i], 0u);
}

TEST_F(BrushTest, RebuildsOnlyWhenSomethingChanged)
{
    MP_UI_SetBrushType(3);
    // Only differences from this count are tested, since the counter need not start at zero. From
    // here on, one input at a time changes.
    const int before = MP_GetBrushStampBuildCount();
    MP_UI_RenderBrushStamp(129, 129, 1, 2, 3, 0.5f);
    MP_UI_RenderBrushStamp(129, 129, 1, 2, 3, 0.5f);
    EXPECT_EQ(MP_GetBrushStampBuildCount(), before + 1);
    MP_UI_RenderBrushStamp(129, 129, 1, 2, 3, 0.6f);
    EXPECT_EQ(MP_GetBrushStampBuildCount(), before + 2);
    MP_UI_SetBrushType(4);
    MP_UI_RenderBrushStamp(129, 129, 1, 2, 3, 0.6f);
    EXPECT_EQ(MP_GetBrushStampBuildCount(), before + 3);
    MP_UI_RenderBrushStamp(129, 129, 1, 2, 4, 0.6f);
    EXPECT_EQ(MP_GetBrushStampBuildCount(), before + 4);

    // A zero width must drop the stamp built just before, not leave it readable.
    MP_UI_RenderBrushStamp(0, 129, 1, 2, 4, 0.6f);
    EXPECT_EQ(MP_GetBrushStampImage(), nullptr);
}

TEST_F(BrushTest, PixelLoupe)
{
    const int cells = 7;
    std::vector<unsigned int> patch(cells * cells);
    // Gives the 49 cells distinct colours. The largest step, 48, adds 0x30 to each channel, so no
    // channel carries into the next.
    for (int i = 0; i < cells * cells; ++i)
        patch[i] = 0x00102030u + unsigned(i) * 0x010101u;
    for (int extra : {0, 5}) {
        // With extra = 5 the output is 110 x 107 but cells stay 15 x 15, so the grid covers 105 x
        // 105. The 5 columns and 2 rows left over must keep their fill value.
        const int ow = 105 + extra, oh = 105 + extra / 2;
        std::vector<unsigned int> out(size_t(ow) * oh, 0x12345678u);
        MP_UI_RenderPixelLoupe(ow, oh, cells, cells, patch.data(), out.data());
        const int cw = ow / cells, ch = oh / cells;
        for (int Y = 0; Y < oh; ++Y)
            for (int X = 0; X < ow; ++X) {
                const unsigned int got = out[size_t(Y) * ow + X];
                if (X >= cells * cw || Y >= cells * ch) {
                    ASSERT_EQ(got, 0x12345678u);
                    continue;
                }
                const int i = X / cw, j = Y / ch, l = X % cw, k = Y % ch;
                unsigned int want;
                // The inner 13 x 13 pixels of a cell show the patch colour made opaque; the
                // one-pixel ring is white on the output's edge and around the centre cell, grey
                // elsewhere. With a margin, the grid's right and bottom edges are not the output's
                // edge and stay grey.
                if (l != 0 && k != 0 && l != cw - 1 && k != ch - 1)
                    want = 0xFF000000u | patch[j * cells + i];
                else if (X == 0 || Y == 0 || X == ow - 1 || Y == oh - 1)
                    want = 0xFFFFFFFFu;
                else
                    want = (i == 3 && j == 3) ? 0xFFFFFFFFu : 0xFF2E2E2Eu;
                ASSERT_EQ(got, want) << X << "," << Y;
            }
        // the centre cell's ring is white, its neighbour's grey
        EXPECT_EQ(out[size_t(3 * ch) * ow + 3 * cw + 5], 0xFFFFFFFFu);
        EXPECT_EQ(out[size_t(2 * ch) * ow + 2 * cw + 5], 0xFF2E2E2Eu);
    }
    std::vector<unsigned int> out(4, 1u);
    // 2 / 7 gives a cell size of 0, and the next call has no columns at all; both must return
    // without dividing by zero or writing.
    MP_UI_RenderPixelLoupe(2, 2, 7, 7, patch.data(), out.data());  // cells larger than the output
    MP_UI_RenderPixelLoupe(2, 2, 0, 7, patch.data(), out.data());
    EXPECT_EQ(out, std::vector<unsigned int>(4, 1u));
}

} // namespace
