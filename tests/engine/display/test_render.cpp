/*
 * Checks the code that turns pictures, image slots and weight maps into 32-bit view pixels. Each
 * test computes the fitted rectangle first, expects the background outside it, and rebuilds the
 * pixels inside from a formula that has to map view to source positions in the same way as the
 * renderer. Background colour, thread count, panorama mode, limits display and the running flag
 * are global, so tests that change them set them back before they end. Views are often pre-filled
 * with an odd value, which makes pixels that a call left alone, or should have left alone,
 * visible.
 */
#include "engine/display/mp_render.h"
#include "tests/support/test_images.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <QImage>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Buf = std::vector<unsigned short>;
using Pix = std::vector<unsigned int>;

using TestImages::RandomRGB48;

unsigned int RenderArgb(int r, int g, int b)
{
    return 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
}

class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        MP_UI_SetBackgroundColor(0x2E2E2E);
    }
    // The colour set in SetUp with opaque alpha added; the two have to be changed together.
    const unsigned int bg = 0xFF2E2E2Eu;
};

// Expected frame/fit pixel check shared by the fitted renderers.
bool OutsideFit(const MP_FitRect& r, int x, int y)
{
    // right and bottom are exclusive, so for the empty rectangle 0, 0, 0, 0 all pixels count as
    // outside.
    return x < r.left || x >= r.right || y < r.top || y >= r.bottom;
}

TEST_F(RenderTest, FitRule)
{
    struct Case
    {
        int W, H, w, h;
        // The rectangle in whole view pixels, right and bottom exclusive. A 100x100 picture in a
        // 400x200 view is scaled to 200x200, leaving 100 columns on either side. In the 101x50
        // view the spare 51 columns give a margin of 25.5, which truncates to 25.
        MP_FitRect px;
    } cases[] = {
        {400, 200, 100, 100, {100, 0, 300, 200}},   // pillarbox
        {200, 200, 400, 100, {0, 75, 200, 125}},    // letterbox
        {300, 200, 300, 200, {0, 0, 300, 200}},     // same aspect
        {101, 50, 1, 1, {25, 0, 75, 50}},           // odd margins truncate
        {200, 200, 0, 100, {0, 0, 0, 0}},           // empty image
        {0, 200, 100, 100, {0, 0, 0, 0}},           // empty view
    };
    for (const Case& c : cases) {
        const MP_FitRect r = MP_CalcFitRectPixels(c.W, c.H, c.w, c.h);
        EXPECT_EQ(r.left, c.px.left) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.top, c.px.top);
        EXPECT_EQ(r.right, c.px.right);
        EXPECT_EQ(r.bottom, c.px.bottom);
    }

    // The outputs are fractions of the view, so the pillarbox above comes back as 100 / 400 and
    // 300 / 400. Starting at -1 shows an output that was never written.
    float l = -1, t = -1, r = -1, b = -1;
    EXPECT_EQ(MP_UI_CalcFitRect(400, 200, 100, 100, &l, &t, &r, &b), 1);
    EXPECT_FLOAT_EQ(l, 0.25f);
    EXPECT_FLOAT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(r, 0.75f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // Null outputs are skipped while the others are still filled: 75 / 200 and 125 / 200 for the
    // letterbox.
    EXPECT_EQ(MP_UI_CalcFitRect(200, 200, 400, 100, nullptr, &t, nullptr, &b), 1);
    EXPECT_FLOAT_EQ(t, 0.375f);
    EXPECT_FLOAT_EQ(b, 0.625f);

    EXPECT_EQ(MP_UI_CalcFitRectF(400, 200, 100, 100, &l, &t, &r, &b), 1);
    EXPECT_FLOAT_EQ(l, 0.25f);
    EXPECT_FLOAT_EQ(r, 0.75f);
    EXPECT_EQ(MP_UI_CalcFitRectF(300, 300, 300, 200, &l, &t, &r, &b), 1);
    EXPECT_FLOAT_EQ(t, (300.0f - 200.0f) * 0.5f / 300.0f);
    EXPECT_FLOAT_EQ(b, 250.0f / 300.0f);

    // zero sides give the empty rectangle instead of dividing by zero
    for (auto f : {MP_UI_CalcFitRect, MP_UI_CalcFitRectF}) {
        // Preset to 0.5 so that the zeros checked next must come from the call.
        l = t = r = b = 0.5f;
        EXPECT_EQ(f(400, 200, 0, 100, &l, &t, &r, &b), 0);
        EXPECT_EQ(l + t + r + b, 0.0f);
        EXPECT_EQ(f(400, 200, 100, 0, &l, &t, &r, &b), 0);
        EXPECT_EQ(f(0, 0, 100, 100, &l, &t, &r, &b), 0);
    }
}

TEST_F(RenderTest, ConvertToARGB32AndRGB24)
{
    // 53 rows don't divide evenly by 3 or by 8, so the threaded runs also have to cover the
    // leftover rows.
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        const int w = 37, h = 53;
        const Buf src = RandomRGB48(w, h, 7u + threads);
        Pix dst(size_t(w) * h, 0);
        MP_MT_ConvertRGB48ToARGB32(w, h, src.data(), dst.data());
        // 16-bit channels are cut to their high byte, not rounded: 0x12FF becomes 0x12.
        for (size_t i = 0; i < dst.size(); ++i)
            ASSERT_EQ(dst[i], RenderArgb(src[3 * i] >> 8, src[3 * i + 1] >> 8, src[3 * i + 2] >> 8)) << i;

        // RGB24 reads rows `stride` pixels apart
        const int stride = 41;
        // Source rows are 41 pixels long but 37 are converted; the output is packed, with 111
        // bytes to a row. Mixing up the two row lengths would show from the second row on.
        const Buf wide = RandomRGB48(stride, h, 99u);
        std::vector<unsigned char> rgb(size_t(w) * h * 3, 0);
        MP_MT_ConvertRGB48ToRGB24(w, h, stride, h, wide.data(), rgb.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 3; ++x)
                ASSERT_EQ(rgb[size_t(y) * w * 3 + x], wide[size_t(y) * stride * 3 + x] >> 8);
    }
    // The thread count outlives the loop, so it goes back to 8 for what follows.
    MP_InitThreadCount(8);

    // A null source or a width of 0 has to leave the target as it was.
    Pix untouched(4, 0x12345678u);
    MP_MT_ConvertRGB48ToARGB32(2, 2, nullptr, untouched.data());
    MP_MT_ConvertRGB48ToARGB32(0, 2, RandomRGB48(2, 2, 1).data(), untouched.data());
    EXPECT_EQ(untouched, Pix(4, 0x12345678u));

    // The first two lines differ in the third argument alone: 64 permits 8 bands and 4 holds the
    // count to 4. The next three show the count growing with the area, with 1000 x 1000 already on
    // the upper side of a step: 999000 pixels give 16 bands and 1000000 give 32.
    EXPECT_EQ(MP_CalcRGB24BandCount(400, 400, 64), 8);
    EXPECT_EQ(MP_CalcRGB24BandCount(400, 400, 4), 4);
    EXPECT_EQ(MP_CalcRGB24BandCount(1000, 999, 64), 16);
    EXPECT_EQ(MP_CalcRGB24BandCount(1000, 1000, 64), 32);
    EXPECT_EQ(MP_CalcRGB24BandCount(1500, 1000, 64), 64);
}

TEST_F(RenderTest, ImageSlotDisplays)
{
    const int slot = 17, w = 20, h = 10, W = 64, H = 48;
    // RGB24 slot with a magenta pixel block
    for (int id = 0; id <= 5; ++id) {
        // The slot is allocated anew for each id, so its data pointer has to be fetched again
        // afterwards and the pixels filled again.
        MP_UI_AllocImageSlot(slot, w, h, 3, id);
        auto* p = static_cast<unsigned char*>(MP_GetImageSlotData(slot));
        ASSERT_NE(p, nullptr);
        // The fixed seed gives the same noise for each id. The top byte is taken because the low
        // bits of such a generator repeat quickly.
        uint32_t seed = 5;
        for (int i = 0; i < w * h * 3; ++i) {
            seed = seed * 1664525u + 1013904223u;
            p[i] = static_cast<unsigned char>(seed >> 24);
        }
        // The magenta block covers columns 4 to 11 and rows 2 to 7 of the source, large enough to
        // be hit after scaling.
        for (int y = 2; y < 8; ++y)
            for (int x = 4; x < 12; ++x) {
                p[(y * w + x) * 3] = 255;
                p[(y * w + x) * 3 + 1] = 0;
                p[(y * w + x) * 3 + 2] = 255;
            }
        Pix view(size_t(W) * H, 0);
        ASSERT_EQ(MP_UI_RenderImageSlotARGB(W, H, view.data(), slot), 1);
        // A 20x10 picture in the 64x48 view becomes 64x32, in rows 8 to 39.
        const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
        const int fw = r.right - r.left, fh = r.bottom - r.top;
        int magentaSeen = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned int got = view[size_t(y) * W + x];
                if (OutsideFit(r, x, y)) {
                    ASSERT_EQ(got, bg) << x << "," << y;
                    continue;
                }
                // An unknown id still returns 1 and draws the frame; the area of the picture keeps
                // the 0 it was filled with.
                if (id == 5) {
                    ASSERT_EQ(got, 0u);  // nothing drawn inside for unknown ids
                    continue;
                }
                // Dividing by fw + 1 keeps the position below the picture's width: the last column
                // gives 63 * 20 / 65 = 19.38, so the truncated index stays within 0..19 without a
                // clamp.
                const float sx = float(x - r.left) * float(w) / float(fw + 1);
                const float sy = float(y - r.top) * float(h) / float(fh + 1);
                unsigned int want;
                if (id == 0) {
                    // Id 0 interpolates the green channel and shows it as grey, whereas the other
                    // ids take the source pixel at the truncated position.
                    const int g = MP_BilinearGreen8Clamp(sx, sy, w, h, p) >> 8;
                    want = RenderArgb(g, g, g);
                } else {
                    const unsigned char* q = p + (size_t(int(sy)) * w + int(sx)) * 3;
                    const int R = q[0] * 256, G = q[1] * 256, B = q[2] * 256;
                    const bool magenta = q[0] == 255 && q[1] == 0 && q[2] == 255;
                    magentaSeen += magenta;
                    if (id == 1 && magenta) {
                        // The squares are 8 pixels wide and follow view coordinates, not source
                        // ones: (0, 0) is 47, (8, 0) is 79 and (8, 8) is 47 again.
                        const int v = ((x & 8) != 0) != ((y & 8) != 0) ? 79 : 47;
                        want = RenderArgb(v, v, v);
                    } else if (id == 2) {
                        // The faded colour is halved and lifted: a byte of 0 becomes 63 and 255
                        // becomes 191, so the result keeps away from black and white.
                        want = RenderArgb((R + 32767) >> 9, (G + 32767) >> 9, (B + 32767) >> 9);
                    } else if (id == 3) {
                        // R and G are bytes times 256, so the shift by 9 gives the mean of red and
                        // green as a byte.
                        const int v = (R + G) >> 9;
                        want = RenderArgb(v, v, v);
                    } else {
                        want = RenderArgb(q[0], q[1], q[2]);
                    }
                }
                ASSERT_EQ(got, want) << "id " << id << " at " << x << "," << y;
            }
        // Shows that the scaled view did reach the magenta block; otherwise the key colour's
        // branch would pass untested.
        if (id >= 1 && id <= 4) {
            EXPECT_GT(magentaSeen, 0);
        }
        if (id == 1) {
            // the key shows as checkerboard, never as magenta
            QImage img(reinterpret_cast<const uchar*>(view.data()), W, H, QImage::Format_ARGB32);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_NE(img.pixel(x, y), 0xFFFF00FFu);
        }
    }

    // RGB48 slot, faded colour
    MP_UI_AllocImageSlot(slot, 3, 3, 6, 2);
    // 3 x 3 pixels of 3 channels make 27 values; the largest, 26 * 2400 = 62400, still fits in 16
    // bits.
    auto* q = static_cast<unsigned short*>(MP_GetImageSlotData(slot));
    for (int i = 0; i < 27; ++i)
        q[i] = static_cast<unsigned short>(i * 2400);
    Pix view(9, 0);
    ASSERT_EQ(MP_UI_RenderImageSlotARGB(3, 3, view.data(), slot), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // With a size of 3 the divisor is 4, so view columns 0, 1 and 2 read source columns 0,
            // 0 and 1.
            const int sx = int(float(x) * 3.0f / 4.0f), sy = int(float(y) * 3.0f / 4.0f);
            const unsigned short* s = q + (sy * 3 + sx) * 3;
            EXPECT_EQ(view[y * 3 + x], RenderArgb((s[0] + 32767) >> 9, (s[1] + 32767) >> 9, (s[2] + 32767) >> 9));
        }

    // bad index, empty slot, null buffer: nothing drawn, not even the frame
    Pix untouched(16, 7u);
    // -1 and MP_IMAGE_SLOTS lie just outside the valid indices, and 18 is a valid index without a
    // picture.
    for (int index : {-1, MP_IMAGE_SLOTS, 18})
        EXPECT_EQ(MP_UI_RenderImageSlotARGB(4, 4, untouched.data(), index), 0);
    EXPECT_EQ(MP_UI_RenderImageSlotARGB(4, 4, nullptr, slot), 0);
    EXPECT_EQ(untouched, Pix(16, 7u));
    MP_FreeImageSlot(slot);
}

// Slots of other depths than RGB24 and RGB48 are refused: nothing is read
// past the slot, nothing is drawn, not even the frame.
TEST_F(RenderTest, ImageSlotOfAnotherDepthIsRefused)
{
    const int slot = 19;
    for (int bpp : {1, 2, 4, 8}) {
        MP_UI_AllocImageSlot(slot, 5, 4, bpp, 4);
        ASSERT_NE(MP_GetImageSlotData(slot), nullptr);
        // Fills exactly the allocated size for this depth, so the slot holds real data and the
        // refusal can't come from its being empty.
        std::memset(MP_GetImageSlotData(slot), 0x7F, size_t(5) * 4 * bpp);
        Pix view(size_t(16) * 12, 7u);
        EXPECT_EQ(MP_UI_RenderImageSlotARGB(16, 12, view.data(), slot), 0) << bpp;
        EXPECT_EQ(view, Pix(size_t(16) * 12, 7u)) << bpp;
    }
    MP_FreeImageSlot(slot);
}

// One thread renders a slot while another keeps replacing its block: each
// render shows one whole block (uniform grey), never freed memory.
TEST_F(RenderTest, ImageSlotReplacedDuringRenders)
{
    const int slot = 21, w = 640, h = 400, W = 320, H = 200;
    // Makes a malloc block of one grey for the slot. Ownership passes with the call that stores
    // it, so the test does not free it. Values reach at most 209 << 8 = 53504.
    auto block = [&](unsigned char v) {
        auto* p = static_cast<unsigned short*>(std::malloc(size_t(w) * h * 6));
        for (size_t i = 0; i < size_t(w) * h * 3; ++i)
            p[i] = static_cast<unsigned short>(v << 8);
        return p;
    };
    // MP_UI_SetImageSlot takes no display id, so the slot is first allocated with the id wanted
    // and then given its block.
    MP_UI_AllocImageSlot(slot, 1, 1, 6, 4);  // id 4: plain colours
    MP_UI_SetImageSlot(slot, w, h, block(10), 6);
    std::atomic<bool> done{false};
    std::thread replacer([&] {
        // Grey levels cycle through 10 to 209, so consecutive blocks differ and a render that
        // mixed two of them would show it. The loop ends on the flag or after 2000 rounds.
        for (int round = 0; !done.load() && round < 2000; ++round)
            MP_UI_SetImageSlot(slot, w, h, block(static_cast<unsigned char>(10 + round % 200)), 6);
    });
    int mixed = 0;
    Pix view(size_t(W) * H);
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    for (int render = 0; render < 150; ++render) {
        ASSERT_EQ(MP_UI_RenderImageSlotARGB(W, H, view.data(), slot), 1);
        // 640x400 fits 320x200 without a frame. As a block has a single colour, each pixel must
        // equal the first one, whichever block the render caught.
        const unsigned int first = view[size_t(r.top) * W + r.left];
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                mixed += view[size_t(y) * W + x] != first;
    }
    // The flag has to be set before the join, or the join would wait for the remaining rounds; the
    // slot is freed once the thread no longer writes to it.
    done.store(true);
    replacer.join();
    EXPECT_EQ(mixed, 0);
    MP_FreeImageSlot(slot);
}

TEST_F(RenderTest, CropPreview)
{
    const int w = 30, h = 20, W = 50, H = 40;
    const Buf img = RandomRGB48(w, h, 3);

    // report-only mode: nothing drawn
    Pix view(size_t(W) * H, 0xABCDEF01u);
    float l = 0, t = 0, r = 0, b = 0;
    // Passing the left, top and right outputs makes the call report the fitted rectangle as
    // fractions of the view and leave the pixels alone.
    EXPECT_EQ(MP_UI_RenderCropPreview(W, H, view.data(), w, h, img.data(), 0, 0, 1, 1, &l, &t, &r, &b), 1);
    EXPECT_EQ(view, Pix(size_t(W) * H, 0xABCDEF01u));
    const MP_FitRect fr = MP_CalcFitRectPixels(W, H, w, h);
    EXPECT_FLOAT_EQ(l, float(fr.left) / W);
    EXPECT_FLOAT_EQ(t, float(fr.top) / H);
    EXPECT_FLOAT_EQ(r, float(fr.right) / W);
    EXPECT_FLOAT_EQ(b, float(fr.bottom) / H);

    struct Crop
    {
        // The whole picture, an inner part, and a crop without area at the centre, for which the
        // bounds below still leave one pixel in colour.
        float l, t, r, b;
    } crops[] = {{0, 0, 1, 1}, {0.2f, 0.25f, 0.7f, 0.6f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    for (const Crop& c : crops) {
        std::fill(view.begin(), view.end(), 0u);
        float rb = -5;
        // the bottom output alone does not switch to report mode
        EXPECT_EQ(MP_UI_RenderCropPreview(W, H, view.data(), w, h, img.data(), c.l, c.t, c.r, c.b, nullptr, nullptr,
                                          nullptr, &rb),
                  1);
        EXPECT_FLOAT_EQ(rb, float(fr.bottom) / H);
        const int fw = fr.right - fr.left, fh = fr.bottom - fr.top;
        // Rounds halves away from zero, on the negative side too; a plain int(v + 0.5f) would move
        // negative values towards zero.
        auto rnd = [](float v) { return v >= 0 ? int(v + 0.5f) : int(v - 0.5f); };
        // a, bb, cc and d are exclusive bounds, widened by one towards the centre's far side so
        // that an empty crop keeps a pixel. With fw = 50 and both sides at 0.5, 24.5 rounds to 25,
        // a becomes 24 and bb 26, and column 25 stays in colour.
        const int a = fr.left + rnd(float(fw - 1) * c.l) - (c.l >= 0.5f);
        const int bb = fr.left + rnd(float(fw - 1) * c.r) + (c.r <= 0.5f);
        const int cc = fr.top + rnd(float(fh - 1) * c.t) - (c.t >= 0.5f);
        const int d = fr.top + rnd(float(fh - 1) * c.b) + (c.b <= 0.5f);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned int got = view[size_t(y) * W + x];
                if (OutsideFit(fr, x, y)) {
                    ASSERT_EQ(got, bg);
                    continue;
                }
                // This renderer divides by fw itself, not by fw + 1 as the slot display does, so
                // the two mappings can't be exchanged.
                const int sx = int(float(x - fr.left) / float(fw) * float(w));
                const int sy = int(float(y - fr.top) / float(fh) * float(h));
                const unsigned short* p = img.data() + (size_t(sy) * w + sx) * 3;
                const int R8 = p[0] >> 8, G8 = p[1] >> 8, B8 = p[2] >> 8;
                unsigned int want;
                if (x > a && x < bb && y > cc && y < d) {
                    want = RenderArgb(R8, G8, B8);
                } else {
                    // Outside the crop the picture turns grey and dim: green counts twice, 32 is
                    // added and the sum is halved. White becomes 143 and black 16, so dimmed black
                    // still differs from real black.
                    const int g = (((R8 + B8 + 2 * G8) >> 2) + 32) >> 1;
                    want = RenderArgb(g, g, g);
                }
                ASSERT_EQ(got, want) << x << "," << y;
            }
    }

    // the full crop leaves a one-pixel dimmed frame: its corner is grey, the next pixel in colour
    std::fill(view.begin(), view.end(), 0u);
    MP_UI_RenderCropPreview(W, H, view.data(), w, h, img.data(), 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The bounds are exclusive, so a crop of 0..1 leaves out the outermost pixels; the corner has
    // equal channels even though the source pixel is coloured.
    const unsigned int corner = view[size_t(fr.top) * W + fr.left];
    EXPECT_EQ((corner >> 16) & 255, (corner >> 8) & 255);
    EXPECT_EQ(corner & 255, (corner >> 8) & 255);
    const unsigned short* p1 = img.data() + (size_t(int(1.0f / (fr.bottom - fr.top) * h)) * w +
                                             int(1.0f / (fr.right - fr.left) * w)) * 3;
    EXPECT_EQ(view[size_t(fr.top + 1) * W + fr.left + 1], RenderArgb(p1[0] >> 8, p1[1] >> 8, p1[2] >> 8));

    // null image: every given output is -1
    l = t = r = b = 0;
    EXPECT_EQ(MP_UI_RenderCropPreview(W, H, view.data(), w, h, nullptr, 0, 0, 1, 1, &l, &t, &r, &b), 0);
    EXPECT_EQ(l, -1.0f);
    EXPECT_EQ(b, -1.0f);
}

// The preview composed from the two layers equals the direct render, byte for
// byte, for every crop and view shape, also after the image changed.
TEST_F(RenderTest, CropPreviewComposedFromLayers)
{
    struct View
    {
        // Views with bars above and below, views with bars at the sides, and a single-pixel
        // picture enlarged to 7x7.
        int W, H, w, h;
    } views[] = {{50, 40, 30, 20}, {37, 61, 23, 11}, {64, 16, 9, 14}, {7, 7, 1, 1}};
    struct Crop
    {
        // Besides ordinary crops these include ones without area at either corner, one narrow crop
        // around the middle, where the widening at 0.5 switches, one reaching beyond 0..1 and one
        // with its sides swapped.
        float l, t, r, b;
    } crops[] = {{0, 0, 1, 1},          {0.2f, 0.25f, 0.7f, 0.6f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0},
                 {1, 1, 1, 1},          {0.49f, 0.3f, 0.51f, 0.8f}, {0, 0.3f, 0.02f, 0.7f},  {0.98f, 0, 1, 1},
                 {0, 0.97f, 1, 1},      {-0.2f, -0.1f, 1.3f, 1.1f}, {0.7f, 0.6f, 0.2f, 0.25f}};
    for (const View& v : views) {
        Buf img = RandomRGB48(v.w, v.h, 17);
        const size_t n = size_t(v.W) * v.H;
        // Four different fill values, so a pixel that one of the calls fails to write can't match
        // by accident.
        Pix plain(n, 1u), grey(n, 2u), composed(n, 3u), direct(n, 4u);
        ASSERT_EQ(MP_UI_RenderCropLayers(v.W, v.H, plain.data(), grey.data(), v.w, v.h, img.data()), 1);
        // The compose call gets no picture, just the two layers and the picture's size. The second
        // pass therefore works only because the layers were rendered again after the picture and
        // background changed.
        for (int pass = 0; pass < 2; ++pass) {
            for (const Crop& c : crops) {
                std::fill(composed.begin(), composed.end(), 3u);
                ASSERT_EQ(MP_UI_ComposeCropPreview(v.W, v.H, composed.data(), plain.data(), grey.data(), v.w, v.h,
                                                   c.l, c.t, c.r, c.b),
                          1);
                ASSERT_EQ(MP_UI_RenderCropPreview(v.W, v.H, direct.data(), v.w, v.h, img.data(), c.l, c.t, c.r, c.b,
                                                  nullptr, nullptr, nullptr, nullptr),
                          1);
                ASSERT_EQ(composed, direct) << v.W << "x" << v.H << " crop " << c.l << "," << c.t << "," << c.r << ","
                                            << c.b << " pass " << pass;
            }
            // new content in the same buffer and a new background: the layers
            // rendered again give the new picture
            img = RandomRGB48(v.w, v.h, 29);
            MP_UI_SetBackgroundColor(0x102030);
            ASSERT_EQ(MP_UI_RenderCropLayers(v.W, v.H, plain.data(), grey.data(), v.w, v.h, img.data()), 1);
        }
        // The loop leaves another background behind, and the bg checks further down need the
        // fixture's colour.
        MP_UI_SetBackgroundColor(0x2E2E2E);
    }

    // the plain layer keeps every fit pixel's colour, the grey one none
    const MP_FitRect fr = MP_CalcFitRectPixels(50, 40, 30, 20);
    const Buf img = RandomRGB48(30, 20, 5);
    Pix plain(2000), grey(2000);
    MP_UI_RenderCropLayers(50, 40, plain.data(), grey.data(), 30, 20, img.data());
    const unsigned short* p = img.data() + (size_t(7) * 30 + 11) * 3;
    // Inverts the truncating map by rounding up, which finds the first view column that shows
    // source column 11: 11 * 50 / 30 = 18.33 gives 19, and 19 * 30 / 50 = 11.4 leads back to 11.
    // Column 18 would still read source column 10.
    const int x = fr.left + int(std::ceil(11.0f * float(fr.right - fr.left) / 30.0f));
    const int y = fr.top + int(std::ceil(7.0f * float(fr.bottom - fr.top) / 20.0f));
    EXPECT_EQ(plain[size_t(y) * 50 + x], RenderArgb(p[0] >> 8, p[1] >> 8, p[2] >> 8));
    // The same dimming formula as in the direct preview, which is what lets a composed view match
    // it byte for byte.
    const int g = ((((p[0] >> 8) + (p[2] >> 8) + 2 * (p[1] >> 8)) >> 2) + 32) >> 1;
    EXPECT_EQ(grey[size_t(y) * 50 + x], RenderArgb(g, g, g));
    EXPECT_EQ(plain[0], bg);
    EXPECT_EQ(grey[0], bg);

    // missing buffers or image, or an empty view: nothing done
    Pix out(2000, 9u);
    EXPECT_EQ(MP_UI_RenderCropLayers(50, 40, plain.data(), nullptr, 30, 20, img.data()), 0);
    EXPECT_EQ(MP_UI_RenderCropLayers(50, 40, plain.data(), grey.data(), 30, 20, nullptr), 0);
    EXPECT_EQ(MP_UI_RenderCropLayers(0, 40, plain.data(), grey.data(), 30, 20, img.data()), 0);
    // Compose checks its layers and the view's size before writing, so out keeps its 9s through
    // both refused calls.
    EXPECT_EQ(MP_UI_ComposeCropPreview(50, 40, out.data(), nullptr, grey.data(), 30, 20, 0, 0, 1, 1), 0);
    EXPECT_EQ(MP_UI_ComposeCropPreview(50, -1, out.data(), plain.data(), grey.data(), 30, 20, 0, 0, 1, 1), 0);
    EXPECT_EQ(out, Pix(2000, 9u));
}

TEST_F(RenderTest, GeometryPreview)
{
    const int w = 24, h = 24, W = 40, H = 30;
    const Buf img = RandomRGB48(w, h, 11);
    const MP_FitRect fr = MP_CalcFitRectPixels(W, H, w, h);
    const int fw = fr.right - fr.left, fh = fr.bottom - fr.top;

    Pix view(size_t(W) * H, 5u);
    // While a calculation is marked as running the preview returns 0 and leaves the view alone.
    // The flag has to be cleared again, or the renders below would be refused as well.
    MP_UI_SetCalculationRunning(1);
    EXPECT_EQ(MP_UI_RenderGeometryPreview(W, H, view.data(), w, h, img.data(), nullptr, 0, 1.0f), 0);
    EXPECT_EQ(view, Pix(size_t(W) * H, 5u));
    MP_UI_SetCalculationRunning(0);

    auto sample = [&](int x, int y, int c[3]) {
        const float sx = float(x - fr.left) * float(w) / float(fw + 1);
        const float sy = float(y - fr.top) * float(h) / float(fh + 1);
        // Gives 16-bit channels from the clamped bilinear sampler; both expected variants start
        // from these values.
        MP_BilinearRGB16ClampInt(sx, sy, w, h, img.data(), &c[0], &c[1], &c[2]);
    };

    // no shape array: full brightness; an empty array: half brightness
    const float empty[1] = {0.0f};
    for (int variant = 0; variant < 2; ++variant) {
        const float opacity = 0.75f;
        ASSERT_EQ(MP_UI_RenderGeometryPreview(W, H, view.data(), w, h, img.data(), variant ? empty : nullptr, 0,
                                              opacity),
                  1);
        // An opacity of 0.75 becomes 192 of 256, which leaves the picture a weight of 64. The
        // shift by 17 removes the weight's 8 bits, takes the high byte and halves it, so full
        // white ends at 31.
        const int v = int(opacity * 256.0f);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (OutsideFit(fr, x, y)) {
                    ASSERT_EQ(view[size_t(y) * W + x], bg);
                    continue;
                }
                int c[3];
                sample(x, y, c);
                const unsigned int want = variant == 0 ? RenderArgb(c[0] >> 8, c[1] >> 8, c[2] >> 8)
                                                       : RenderArgb(((256 - v) * c[0]) >> 17, ((256 - v) * c[1]) >> 17,
                                                              ((256 - v) * c[2]) >> 17);
                ASSERT_EQ(view[size_t(y) * W + x], want) << variant << " " << x << "," << y;
            }
    }

    // one adding shape in the middle, full overlay: the shape shows as up to half white
    float shape[8] = {1.0f, 0.25f, 0.25f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f};
    // At strength 1.0 the picture's weight is 0 and just the shape shows: full opacity gives (256
    // * 65535) >> 17 = 127, while the corner outside the shape is black. The bound of 120 leaves a
    // little room at the centre.
    ASSERT_EQ(MP_UI_RenderGeometryPreview(W, H, view.data(), w, h, img.data(), shape, 8, 1.0f), 1);
    const int cx = fr.left + fw / 2, cy = fr.top + fh / 2;
    const unsigned int centre = view[size_t(cy) * W + cx];
    const unsigned int corner = view[size_t(fr.top) * W + fr.left];
    EXPECT_GE(centre & 255, 120u);
    EXPECT_EQ(corner, 0xFF000000u);
}

// The first pixel of a rendered geometry view that differs from the per-pixel
// formula (the clamped bilinear sample of each fitted pixel, blended with the
// opacity the shape evaluation gives it), or "" when none does. `shaded`
// counts the pixels of soft opacity.
std::string GeometryViewMismatch(const Pix& view, int W, int H, int w, int h, const Buf& img,
                                 const std::vector<float>* shapes, float opacity, unsigned int bg, int* shaded)
{
    const MP_FitRect fr = MP_CalcFitRectPixels(W, H, w, h);
    const int fw = fr.right - fr.left, fh = fr.bottom - fr.top;
    // make_unique clears the structure, so entries beyond the given shapes are 0 instead of
    // leftovers.
    auto params = std::make_unique<MP_Params>();
    if (shapes) {
        std::memcpy(&params->p[0][0], shapes->data(), sizeof(float) * shapes->size());
        // Shapes are prepared for the size of the fitted area, not of the view or the source
        // picture, and this has to happen before any opacity is asked for. A set that needs no
        // geometry is reported as an error, since the comparison would then be empty.
        if (MP_calcGeometryPrepare(fw, fh, 0, params.get()) != MP_SUCCESS || params->geometry_needed == 0)
            return "no shapes prepared";
    }
    const int v = int(opacity * 256.0f);
    *shaded = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const unsigned int got = view[size_t(y) * W + x];
            unsigned int want = bg;
            // Stays 0 for the frame and for views without shapes, so the message below always has
            // a value to print.
            float p = 0.0f;
            if (!OutsideFit(fr, x, y)) {
                int k[3];
                MP_BilinearRGB16ClampInt(float(x - fr.left) * float(w) / float(fw + 1),
                                         float(y - fr.top) * float(h) / float(fh + 1), w, h, img.data(), &k[0], &k[1],
                                         &k[2]);
                if (!shapes) {
                    want = RenderArgb(k[0] >> 8, k[1] >> 8, k[2] >> 8);
                } else {
                    // Coordinates start at the corner of the fitted area, matching the size given
                    // to the preparation; view coordinates would shift the shapes by the width of
                    // the bars.
                    p = MP_calcGeometryMethodOpacity(x - fr.left, y - fr.top, fw, fh, 0, params.get());
                    const int s = int(p * 65535.0f);
                    *shaded += p > 0.0f && p < 1.0f;
                    // Mixes picture and shape in 16 bits and halves the result on the way to 8.
                    // With v = 256 and p = 0.5, s is 32767 and the pixel becomes 63. The weights
                    // add up to 256, so the sum stays below 2^24.
                    for (int& e : k)
                        e = ((256 - v) * e + v * s) >> 17;
                    want = RenderArgb(k[0], k[1], k[2]);
                }
            }
            // Stops at the first difference and describes it in hex, so a failure names one pixel
            // instead of flooding the log.
            if (got != want)
                return (testing::Message() << "pixel " << x << "," << y << " is " << std::hex << got << ", not "
                                           << want << " (opacity " << p << ")")
                    .GetString();
        }
    return "";
}

// direction, x and y radius, hardness, shape, strength, centre x and y
const std::vector<float> kGeometryMixedShapes = {
    1.0f, 0.30f, 0.20f, 0.5f, 0.5f, 1.0f, 0.35f, 0.40f,   // adds
    1.0f, 0.15f, 0.35f, 1.0f, 0.0f, 0.7f, 0.80f, 0.60f,   // hard, round
    2.0f, 0.10f, 0.10f, 0.0f, 1.0f, 0.9f, 0.40f, 0.45f,   // subtracts inside the first
    0.0f, 0.50f, 0.50f, 0.5f, 0.5f, 1.0f, 0.50f, 0.50f,   // unused
    1.0f, 0.25f, 0.05f, 0.2f, 0.8f, 0.5f, 0.98f, 0.05f,   // over the right and top edges
    1.0f, 0.05f, 0.05f, 0.5f, 0.5f, 1.0f, 1.60f, 0.50f,   // beside the picture (inside when wrapped)
    2.0f, 0.20f, 0.15f, 0.7f, 0.3f, 0.4f, 0.75f, 0.55f,   // overlaps the second
};

TEST_F(RenderTest, GeometryPreviewMatchesPerPixelFormula)
{
    const std::vector<float>& mixed = kGeometryMixedShapes;
    // Two shapes of eight values, both with direction 2 and none that adds.
    const std::vector<float> subtractOnly = {2.0f, 0.2f, 0.3f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f,
                                             2.0f, 0.1f, 0.1f, 0.9f, 0.2f, 0.6f, 0.1f, 0.9f};
    struct Case
    {
        int w, h, W, H;
        const std::vector<float>* shapes;
        float opacity;
        int panorama;
        // The default of false lets the ordinary cases leave this member out.
        bool extremes = false;  // pixels alternating between 0 and 65535
    } cases[] = {
        {97, 61, 40, 33, &mixed, 1.0f, 0},         // shrunk, letterbox
        {31, 47, 90, 70, &mixed, 0.6f, 0},         // enlarged, pillarbox
        {64, 48, 64, 48, &mixed, 0.37f, 1},        // same size, panorama wrap
        {97, 61, 53, 29, &subtractOnly, 0.8f, 0},  // no adding set: full opacity outside
        {97, 61, 53, 29, &mixed, 0.0f, 0},         // no overlay strength
        {2, 1, 40, 30, &mixed, 1.0f, 0},           // one-row picture
        {611, 83, 559, 90, &mixed, 0.9f, 0},       // several column chunks per row
        {611, 83, 559, 90, nullptr, 1.0f, 0},      // no overlay
        {61, 43, 50, 40, nullptr, 1.0f, 0, true},
        {61, 43, 50, 40, &mixed, 1.0f, 0, true},
        {61, 43, 50, 40, &subtractOnly, 0.5f, 0, true},
    };
    // The mode is global, so it is read before the cases change it and put back after the loop.
    const int panorama = MP_GetPanoramaMode();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " into " << c.W << "x" << c.H);
        MP_UI_SetPanoramaMode(c.panorama);
        Buf img = RandomRGB48(c.w, c.h, uint32_t(c.w * 131 + c.W));
        // All three channels of a pixel get the same extreme. With w = 61 the sum is y * 62 + x,
        // whose parity follows x, so the columns alternate between 0 and 65535 and interpolation
        // spans the full 16-bit range.
        if (c.extremes)
            for (size_t i = 0; i < img.size(); ++i)
                img[i] = (i / 3 + i / 3 / size_t(c.w)) % 2 ? 65535 : 0;
        Pix view(size_t(c.W) * c.H, 5u);
        const int n = c.shapes ? int(c.shapes->size()) : 0;
        // the first render at another strength, the second one of the same shapes at the case's
        for (float opacity : {0.5f, c.opacity}) {
            ASSERT_EQ(MP_UI_RenderGeometryPreview(c.W, c.H, view.data(), c.w, c.h, img.data(),
                                                  c.shapes ? c.shapes->data() : nullptr, n, opacity),
                      1);
            int shaded = 0;
            EXPECT_EQ(GeometryViewMismatch(view, c.W, c.H, c.w, c.h, img, c.shapes, opacity, bg, &shaded), "")
                << "strength " << opacity;
            if (c.shapes) {
                // shaded counts the shape's own soft opacity before the overlay strength is
                // applied, so it is above 0 even in the case with strength 0.
                EXPECT_GT(shaded, 0);  // the case reaches the soft edges
            }
        }
    }
    MP_UI_SetPanoramaMode(panorama);
}

// Renders one after another over the same view: each follows its own shapes,
// wrap mode and picture, whatever the render before it drew.
TEST_F(RenderTest, GeometryPreviewFollowsEachChange)
{
    const int w = 83, h = 57, W = 70, H = 50;
    const Buf first = RandomRGB48(w, h, 5), second = RandomRGB48(w, h, 6);
    std::vector<float> moved = kGeometryMixedShapes;
    // Index 6 is the centre x of the first shape, the seventh of its eight values.
    moved[6] += 0.01f;  // the first shape a little to the right
    struct Step
    {
        const std::vector<float>* shapes;
        int panorama;
        const Buf* img;
    } steps[] = {
        {&kGeometryMixedShapes, 0, &first}, {&kGeometryMixedShapes, 0, &first}, {&moved, 0, &first},
        {&kGeometryMixedShapes, 1, &first}, {&kGeometryMixedShapes, 0, &first}, {&kGeometryMixedShapes, 0, &second},
    };
    const int panorama = MP_GetPanoramaMode();
    // One view serves all steps, so pixels left over from the step before would be found by the
    // comparison.
    Pix view(size_t(W) * H, 5u);
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        MP_UI_SetPanoramaMode(s.panorama);
        ASSERT_EQ(MP_UI_RenderGeometryPreview(W, H, view.data(), w, h, s.img->data(), s.shapes->data(),
                                              int(s.shapes->size()), 0.75f),
                  1);
        int shaded = 0;
        EXPECT_EQ(GeometryViewMismatch(view, W, H, w, h, *s.img, s.shapes, 0.75f, bg, &shaded), "");
    }
    MP_UI_SetPanoramaMode(panorama);
}

TEST_F(RenderTest, WeightMapWithPaintedOffsets)
{
    // The table is built for the strength 0.6 before its pointer is read; the expected values use
    // that same table.
    MP_UpdateContrastCurveTable(0.6f);
    const int16_t* T = MP_GetContrastCurveTable();
    const int sw = 16, sh = 12;
    std::vector<unsigned short> weights(size_t(sw) * sh);
    std::vector<short> offsets(size_t(sw) * sh);
    uint32_t seed = 3;
    for (size_t i = 0; i < weights.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // One random number feeds both maps: its upper half becomes the weight, its lower half the
        // offset, moved to -32768..32767.
        weights[i] = static_cast<unsigned short>(seed >> 16);
        offsets[i] = static_cast<short>(int(seed & 0xFFFF) - 32768);
    }
    const int W = 10, H = 7, stride = 13;
    // Part of the source, stretched by 1.25 across and about 1.43 down. The last view pixel reads
    // column 13 and row 9, inside the 16x12 map.
    const float x0 = 2.0f, y0 = 1.0f, x1 = 14.5f, y1 = 11.0f;
    for (int withOffsets = 0; withOffsets < 2; ++withOffsets) {
        Pix view(size_t(stride) * H, 9u);
        MP_UI_RenderWeightMapARGB(W, H, stride, sw, x0, y0, x1, y1, weights.data(),
                                  withOffsets ? offsets.data() : nullptr, view.data());
        // Columns advance in fixed point with 14 fractional bits: X0 is 32768 and DX is 20480, so
        // i = 3 gives 94208 >> 14 = 5, from 5.75. Rows are computed in float instead, and the test
        // keeps to the same split.
        const int X0 = int(x0 * 16384.0f), DX = int((x1 - x0) / float(W) * 16384.0f);
        for (int j = 0; j < H; ++j) {
            const int sy = int(y0 + float(j) * (y1 - y0) / float(H));
            for (int i = 0; i < W; ++i) {
                const int sx = (X0 + i * DX) >> 14;
                const size_t idx = size_t(sy) * sw + sx;
                // A painted offset is moved up by 32768 to index the table, so -32768 reads entry
                // 0. Its table value counts twice, and the sum has to be clamped because it can
                // leave 0..65535 at either end.
                int e = weights[idx];
                if (withOffsets)
                    e = std::clamp(e + 2 * T[offsets[idx] + 32768], 0, 65535);
                ASSERT_EQ(view[size_t(j) * stride + i], RenderArgb(e >> 8, e >> 8, e >> 8));
            }
            for (int i = W; i < stride; ++i)
                ASSERT_EQ(view[size_t(j) * stride + i], 9u);  // gap between rows untouched
        }
    }
}

TEST_F(RenderTest, ExposureWeights)
{
    const int w = 3, h = 1;
    // L = 57344 and L = 65535 in show-limits mode with strength 0
    Buf img = {57344, 57344, 57344, 65535, 65535, 65535, 1000, 1000, 1000};
    Pix view(3, 0);
    MP_UI_SetShowLimits(1);
    MP_UI_RenderExposureWeightsARGB(3, 1, 3, w, h, 0, 0, 3, 1, img.data(), 0.0f, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, view.data(), 0);
    EXPECT_EQ(view[0], RenderArgb(255, 255, 0));
    EXPECT_EQ(view[1], RenderArgb(255, 0, 0));
    EXPECT_EQ(view[2], RenderArgb(1000 >> 5, 0, 255));
    // Has to be off again before the next part, which expects plain blended colours.
    MP_UI_SetShowLimits(0);

    // banded path: every pixel from the formula
    const int iw = 23, ih = 17, W = 19, H = 29, stride = 21;
    const Buf image = RandomRGB48(iw, ih, 21);
    // The weight maps hold one value per pixel and are indexed by idx without the factor 3, so the
    // first third of these buffers is what gets read.
    const Buf wa = RandomRGB48(iw, ih, 22), wb = RandomRGB48(iw, ih, 23);
    for (float strength : {0.0f, 0.3f, 1.0f}) {
        Pix out(size_t(stride) * H, 0);
        const float x0 = 1.0f, y0 = 0.5f, x1 = 22.0f, y1 = 17.0f;
        MP_UI_RenderExposureWeightsARGB(W, H, stride, iw, ih, x0, y0, x1, y1, image.data(), strength, wa.data(),
                                        nullptr, wb.data(), nullptr, nullptr, nullptr, out.data(), 1);
        // The strength in 14 fractional bits, with N as the rest: 0.3 gives A = 4915 and N =
        // 11469. The shift by 22 below removes those 14 bits and 8 more to reach a byte. At
        // strength 1.0 N is 0 and the weights alone show.
        const int A = int(strength * 16384.0f), N = 16384 - A;
        for (int j = 0; j < H; ++j) {
            const int sy = int(std::fmin(float(ih - 1), y0 + float(j) * (y1 - y0) / float(H)));
            for (int i = 0; i < W; ++i) {
                const int sx = int(x0 + float(i) * (x1 - x0) / float(W));
                const size_t idx = size_t(sy) * iw + sx;
                const unsigned short* p = image.data() + idx * 3;
                const int64_t W1 = wa[idx], W3 = wb[idx];
                // The first map goes to red and the third to blue. The second is null in this
                // call, so green is only dimmed by N.
                const unsigned int want = RenderArgb(int((int64_t(N) * p[0] + A * W1) >> 22), int((int64_t(N) * p[1]) >> 22),
                                               int((int64_t(N) * p[2] + A * W3) >> 22));
                ASSERT_EQ(out[size_t(j) * stride + i], want) << strength << " " << i << "," << j;
            }
        }
    }

    // 26 columns over a view of 22: view column 11 lies exactly on source column 13
    {
        // 11 * 26 / 22 is exactly 13, so a position that came out slightly below it in float would
        // truncate to column 12. The ramp stores the column number in the high byte, which makes
        // the column read visible in the pixel.
        const int sw = 26, vw = 22;
        Buf ramp(size_t(sw) * 3);
        for (int x = 0; x < sw; ++x)
            ramp[size_t(x) * 3] = ramp[size_t(x) * 3 + 1] = ramp[size_t(x) * 3 + 2] = static_cast<unsigned short>(x << 8);
        Pix out(vw, 0);
        MP_UI_RenderExposureWeightsARGB(vw, 1, vw, sw, 1, 0, 0, float(sw), 1, ramp.data(), 0.0f, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, out.data(), 0);
        EXPECT_EQ(out[11], RenderArgb(13, 13, 13));
        // The integer expression is free of rounding, so it gives the true source column for each
        // of the 22 view columns.
        for (int i = 0; i < vw; ++i)
            EXPECT_EQ(out[size_t(i)] & 255u, unsigned(i * sw / vw)) << i;
    }
}

TEST_F(RenderTest, TextShadows)
{
    const int w = 40, h = 20;
    Buf img(size_t(w) * h * 3, 40000);
    // glyph block at columns 10..14, rows 5..9 of a mask covering the whole image
    Buf mask(size_t(w) * h * 3, 0);
    // Just the first of the three mask channels is set, and the expected values below look at that
    // channel alone.
    for (int y = 5; y < 10; ++y)
        for (int x = 10; x < 15; ++x)
            mask[(size_t(y) * w + x) * 3] = 1;
    MP_MT_PaintTextShadows(img.data(), mask.data(), w, w, h, 10, 15, 5, 10, 0, w, 0, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int want = 40000;
            // Pixels under the glyphs keep their colour. The shadow reaches five pixels beyond the
            // block, to columns 5 to 19 and rows 0 to 14.
            if (!mask[(size_t(y) * w + x) * 3] && x >= 5 && x < 20 && y >= 0 && y < 15) {
                int n = 0, a = 0;
                // The window is 11x11 but is cut at the borders, and a counts what is left, so
                // pixels near the border aren't darkened too weakly.
                for (int yy = std::max(0, y - 5); yy <= std::min(y + 5, h - 1); ++yy)
                    for (int xx = std::max(0, x - 5); xx <= std::min(x + 5, w - 1); ++xx) {
                        ++a;
                        n += mask[(size_t(yy) * w + xx) * 3] != 0;
                    }
                // The pixel is scaled by the share of its window that is free of glyphs. At (19,
                // 7) five of 121 pixels are glyph, 116 / 121 becomes 245 of 256, and 40000 drops
                // to 38281.
                want = (40000 * int(float(a - n) / float(a) * 256.0f)) >> 8;
            }
            ASSERT_EQ(img[(size_t(y) * w + x) * 3 + 1], want) << x << "," << y;
        }
    // five columns beyond the block is darkened, six is not
    EXPECT_LT(img[(size_t(7) * w + 19) * 3], 40000);
    EXPECT_EQ(img[(size_t(7) * w + 20) * 3], 40000);

    // a clip rectangle reaching above and left of the image: only image pixels change
    {
        Buf guarded(size_t(w) * (h + 6) * 3, 40000);
        // The picture starts three rows into a larger buffer, so writes above or below it land in
        // guard rows that the test can inspect.
        unsigned short* image = guarded.data() + size_t(w) * 3 * 3;  // three guard rows each side
        // The mask has three more rows and columns than the image, and its first entry stands for
        // image position (-3, -3). Mask and image indices therefore differ by 3.
        Buf m(size_t(w + 3) * (h + 3) * 3, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                m[(size_t(y) * (w + 3) + x) * 3] = 1;  // glyphs at image rows/columns -3..0
        MP_MT_PaintTextShadows(image, m.data(), w, w + 3, h + 3, -3, 1, -3, 1, -3, w, -3, h);
        // Runs over three rows of values and checks the front guard and, counting from the back,
        // the rear one.
        for (size_t i = 0; i < size_t(w) * 3 * 3; ++i) {
            ASSERT_EQ(guarded[i], 40000) << i;
            ASSERT_EQ(guarded[guarded.size() - 1 - i], 40000) << i;
        }
        EXPECT_LT(image[(size_t(2) * w + 2) * 3], 40000);  // near the glyphs: darkened
    }
}

TEST_F(RenderTest, DisplayGammaTable)
{
    MP_UI_SetGamma(2.2f);
    const int32_t* t = MP_UpdateDisplayGammaTable();
    // The ends 0 and 65535 map to themselves whatever the gamma; 32768 comes out near 14263 at
    // 2.2.
    for (int k : {0, 1, 255, 32768, 65534, 65535})
        EXPECT_EQ(t[k], int32_t(powf(float(k) / 65535.0f, 2.2f) * 65535.0f)) << k;
    MP_UI_SetGamma(1.0f);
    // The update has to be called again after the gamma changes, and the pointer is taken anew
    // from it. At 1.0 the table is the identity.
    t = MP_UpdateDisplayGammaTable();
    EXPECT_EQ(t[12345], 12345);
    MP_UI_SetGamma(2.2f);
}

} // namespace
