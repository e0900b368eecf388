/*
 * Checks that blurring only a rectangle of a 16-bit image gives the same samples inside it as
 * blurring the whole image, and leaves the rest of the destination alone. A run builds a random
 * source, blurs it whole for reference, spoils the source far from the rectangle, blurs the
 * rectangle and compares. Rectangles are left, top, right, bottom, the last two exclusive. The
 * fixture sets the thread count first, so the same data passes through one and eight threads.
 */
#include "engine/imaging/mp_blur.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct SRectBlurCase
{
    const char* label;
    int w, h, radius, passes;
};

// Rectangles of every kind for an image of w x h: inside, on each border and
// corner, one pixel, the whole image, reaching past the image.
std::vector<std::vector<int>> RectBlurRects(int w, int h)
{
    // For 41 x 29 the first one is {13, 9, 17, 12}, 4 columns by 3 rows. The last one has a
    // negative origin and a bottom beyond h, so the blur has to clip it.
    return {{w / 3, h / 3, w / 3 + 4, h / 3 + 3}, {0, 0, 3, 2},           {w - 5, h - 1, w, h},
            {0, h / 2, w, h / 2 + 1},               {w / 2, 0, w / 2 + 1, h}, {w - 1, 0, w, 1},
            {2, 2, 3, 3},                            {0, 0, w, h},             {-9, -4, 5, h + 20}};
}

// Source values outside the rectangle grown by the radius are replaced by
// other random ones: the rectangle's result must not see them.
template <int CH>
std::vector<unsigned short> RectBlurPoisoned(const std::vector<unsigned short>& src, int w, int h,
                                             const std::vector<int>& rect, int grow, uint32_t seed)
{
    // grow is the radius once, whatever the number of passes, so the passes together may reach no
    // further than that. With radius 9 and the rectangle {13, 9, 17, 12}, columns 4 to 25 and rows
    // 0 to 20 keep their source values.
    std::vector<unsigned short> out = src;
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside =
                x >= rect[0] - grow && x < rect[2] + grow && y >= rect[1] - grow && y < rect[3] + grow;
            if (!inside)
                for (int c = 0; c < CH; ++c)
                    out[(size_t(y) * w + x) * CH + c] = (unsigned short)(rng() & 0xFFFF);
        }
    return out;
}

// Inside the rectangle got must equal expect, elsewhere outside, the destination as it was before
// the call. The loops visit image pixels only, which clips a rectangle reaching past the image.
template <int CH>
void CheckRectAgainstWhole(const std::vector<unsigned short>& expect, const std::vector<unsigned short>& got,
                           const std::vector<unsigned short>& outside, int w, int h, const std::vector<int>& rect)
{
    size_t bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= rect[0] && x < rect[2] && y >= rect[1] && y < rect[3];
            for (int c = 0; c < CH; ++c) {
                const size_t i = (size_t(y) * w + x) * CH + c;
                const unsigned short want = inside ? expect[i] : outside[i];
                // bad goes up only on a mismatch, because && skips its right side otherwise. The
                // first three are printed, later ones are just counted.
                if (got[i] != want && bad++ < 3)
                    ADD_FAILURE() << (inside ? "inside" : "outside") << " (" << x << ", " << y << ") channel " << c
                                  << ": " << got[i] << " expected " << want;
            }
        }
    EXPECT_EQ(bad, 0u);
}

// Radius 14 over 6 rows and 12 over 5 columns make the window larger than the image. The last two
// radii, 2 and 1, are smaller than their 3 passes, so not every pass can widen the reach by a
// whole pixel.
const SRectBlurCase kRectBlurCases[] = {
    {"plain", 41, 29, 9, 3},
    {"radiusAboveHeight", 37, 6, 14, 2},
    {"radiusAboveWidth", 5, 23, 12, 3},
    {"onePass", 30, 20, 4, 1},
    {"remainderRunsOut", 25, 17, 2, 3},
    {"noPass", 12, 9, 1, 3},
};

class BlurRectTable : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { MP_InitThreadCount(GetParam()); }
    void TearDown() override { MP_InitThreadCount(8); }
};

TEST_P(BlurRectTable, Grey16RectangleMatchesTheWholeImageInPlaceRun)
{
    for (const SRectBlurCase& c : kRectBlurCases) {
        // The seed depends only on the size, 41 * 97 + 29 = 4006 for the first case, so both
        // thread counts see the same samples and a failure repeats.
        std::mt19937 rng(uint32_t(c.w * 97 + c.h));
        std::vector<unsigned short> src(size_t(c.w) * c.h);
        for (auto& v : src)
            v = (unsigned short)(rng() & 0xFFFF);
        std::vector<unsigned short> whole = src;
        ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(c.radius, c.passes, c.w, c.h, whole.data(), whole.data(),
                                                          2, 2),
                  MP_SUCCESS);
        for (const auto& rect : RectBlurRects(c.w, c.h)) {
            SCOPED_TRACE(std::string(c.label) + " rect " + std::to_string(rect[0]) + "," + std::to_string(rect[1]) +
                         " " + std::to_string(rect[2]) + "," + std::to_string(rect[3]));
            // In place, on a buffer whose far parts hold something else.
            std::vector<unsigned short> buf = RectBlurPoisoned<1>(src, c.w, c.h, rect, c.radius, 5);
            // The blur overwrites buf, so its state is kept first: outside the rectangle the
            // replaced values have to survive, not those of src.
            const std::vector<unsigned short> before = buf;
            ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeRect(c.radius, c.passes, c.w, c.h, buf.data(), buf.data(),
                                                                  rect[0], rect[1], rect[2], rect[3]),
                      MP_SUCCESS);
            CheckRectAgainstWhole<1>(whole, buf, before, c.w, c.h, rect);
        }
    }
}

TEST_P(BlurRectTable, RGB48RectangleMatchesTheWholeImageRun)
{
    for (const SRectBlurCase& c : kRectBlurCases) {
        std::mt19937 rng(uint32_t(c.w * 31 + c.h));
        std::vector<unsigned short> src(size_t(c.w) * c.h * 3);
        for (auto& v : src)
            v = (unsigned short)(rng() & 0xFFFF);
        std::vector<unsigned short> whole(src.size());
        ASSERT_EQ(MP_MT_BlurRGB48Buffer(c.radius, c.passes, c.w, c.h, src.data(), whole.data(), 6, 6), MP_SUCCESS);
        for (const auto& rect : RectBlurRects(c.w, c.h)) {
            SCOPED_TRACE(std::string(c.label) + " rect " + std::to_string(rect[0]) + "," + std::to_string(rect[1]) +
                         " " + std::to_string(rect[2]) + "," + std::to_string(rect[3]));
            const std::vector<unsigned short> in = RectBlurPoisoned<3>(src, c.w, c.h, rect, c.radius, 9);
            // Source and destination are separate here, so pixels around the rectangle must keep
            // the filler 7 and not receive a copy of the source.
            std::vector<unsigned short> out(src.size(), 7);
            const std::vector<unsigned short> untouched = out;
            ASSERT_EQ(MP_MT_BlurRGB48BufferRect(c.radius, c.passes, c.w, c.h, in.data(), out.data(), rect[0], rect[1],
                                                rect[2], rect[3]),
                      MP_SUCCESS);
            CheckRectAgainstWhole<3>(whole, out, untouched, c.w, c.h, rect);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, BlurRectTable, ::testing::Values(1, 8));

TEST(BlurRect, ErrorCodesAndEmptyRectangles)
{
    std::vector<unsigned short> a(24 * 3, 100), b(24 * 3, 7);
    EXPECT_EQ(MP_MT_BlurRGB48BufferRect(4, 2, 0, 4, a.data(), b.data(), 0, 0, 6, 4), MP_BADSIZE);
    EXPECT_EQ(MP_MT_BlurRGB48BufferRect(4, 2, 6, 4, nullptr, b.data(), 0, 0, 6, 4), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeRect(4, 2, 6, 4, a.data(), nullptr, 0, 0, 6, 4), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_BlurRGB48BufferRect(4, MP_MAX_BLUR_PASSES + 1, 6, 4, a.data(), b.data(), 0, 0, 6, 4),
              MP_BADSIZE);
    // Left equals right, so there are no columns: success with nothing to do. The next rectangle
    // starts at column 7 of an image 6 wide and is empty once clipped.
    EXPECT_EQ(MP_MT_BlurRGB48BufferRect(4, 2, 6, 4, a.data(), b.data(), 3, 1, 3, 4), MP_SUCCESS);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeRect(4, 2, 6, 4, a.data(), b.data(), 7, 0, 9, 4), MP_SUCCESS);
    EXPECT_EQ(b, std::vector<unsigned short>(24 * 3, 7));
}

} // namespace
