/*
 * Tests the shift, rotation, zoom, detail and mikro alignment passes on synthetic images whose
 * correct result is known. A typical test builds a master and its blurred bitmap, makes an image
 * by mapping each pixel back to a master position, lets a pass change that image in place, and
 * then checks the return code, the congruence before and after, the rectangle and the pixels. Grey
 * images are compared by value, while coordinate images show how far each pixel still is from its
 * place. The engine settings are shared by all tests, so the fixture sets them anew around each
 * one.
 */
#include "engine/align/mp_align.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include "align_test_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace aligntest;

namespace {

// Gives each test the same engine settings. They outlive a single test, so one that changes the
// luminance weights or the quality would otherwise influence the next.
class AlignPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_SetDebugOutput(0);
        MP_InitLuminanceWeights();
        MP_UI_SetAlignMTBSize(4);
        // TearDown does not touch the quality; the tests that change it set it back to 1 at their
        // end, and the next SetUp sets it again.
        MP_UI_SetAlignQuality(1);
        MP_UI_CalcZoomTable(1);
    }
    void TearDown() override
    {
        // Many tests set the weights to 0, 1, 0 for coordinate images; this undoes it.
        MP_InitLuminanceWeights();
        MP_UI_SetAlignMTBSize(6);
        MP_UI_SetDebugOutput(1);
    }

    // Blurred master bitmap as the series builds it.
    static std::vector<uint8_t> MasterBitmap(const std::vector<uint16_t>& master, int w, int h)
    {
        // One byte per pixel; temp is only scratch space for the blur. Tests that change the
        // luminance weights do so before calling this, so that the bitmap and the pass work with
        // the same weights.
        std::vector<uint8_t> bm(size_t(w) * h), temp(bm.size());
        MP_CreateMTB(-1, master.data(), bm.data(), w, h, nullptr, nullptr, nullptr);
        MP_BlurByteMap(-1, 2, w, h, bm.data(), temp.data());
        return bm;
    }
};

// Half open: x1 and y1 are the first column and row outside, so a whole image is {0, 0, w, h}.
// After a shift the corners may lie outside the image.
struct Rect
{
    int x0, y0, x1, y1;
};

// Maps a pixel of the turned image back to its source in the master, which is why the angle enters
// negated. With a centre of (0, 0) and a turn of 90 degrees, the pixel (1, 0) takes its content
// from (0, -1).
void RotateMap(float x, float y, float& sx, float& sy, float angle, float cx, float cy)
{
    // content of the master turned by `angle` about (cx, cy)
    const float c = std::cos(-angle), s = std::sin(-angle);
    sx = cx + (x - cx) * c - (y - cy) * s;
    sy = cy + (x - cx) * s + (y - cy) * c;
}

// Coordinate image of the master enlarged by `scale` about the image centre.
std::vector<uint16_t> ZoomedImage(int w, int h, float scale)
{
    // The map goes from the result to the source, so enlarging means dividing. For w = 256 and
    // scale 1.02, column 230 reads 128 + 102 / 1.02 = 228.
    const float cx = w / 2.0f, cy = h / 2.0f;
    return CoordImage(w, h, [&](float x, float y, float& sx, float& sy) {
        sx = cx + (x - cx) / scale;
        sy = cy + (y - cy) / scale;
    });
}

} // namespace

// Checks every pixel after a shift by whole pixels, where no resampling blurs the result and
// equality can be exact.
TEST_F(AlignPassTest, ShiftFindsTheOffsetExactly)
{
    const int w = 256, h = 192;
    const auto master = GreyImage(w, h, Identity);
    // image(x, y) = master(x - 7, y - 3)
    auto image = GreyImage(w, h, [](float x, float y, float& sx, float& sy) {
        sx = x - 7.0f;
        sy = y - 3.0f;
    });
    const auto bm = MasterBitmap(master, w, h);
    // Work memory of 8 bytes per pixel, here 393216 bytes, supplied by the caller; most other
    // tests pass nullptr instead.
    std::vector<uint8_t> work(size_t(8) * w * h);
    float before = -1, after = -1;
    // Starts with values that are wrong for every corner, so the checks below pass only if the
    // call writes all four.
    Rect r{9, 9, 9, 9};
    const int rc = MP_AlignScroll(2, work.data(), master.data(), image.data(), w, h, 0.1f, 1.0f, &before, &after,
                                  &r.x0, &r.y0, &r.x1, &r.y1, bm.data());
    ASSERT_EQ(rc, MP_ALIGN_OK);
    EXPECT_GT(after, before + 0.1f);
    // The content lies 7 columns right and 3 rows down, so the correction moves it by -7 and -3.
    // The rectangle is the whole image moved by that amount, from -7 to 249 across, and only its
    // part inside the image holds master content.
    EXPECT_EQ(r.x0, -7);
    EXPECT_EQ(r.y0, -3);
    EXPECT_EQ(r.x1, w - 7);
    EXPECT_EQ(r.y1, h - 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* p = &image[(size_t(y) * w + x) * 3];
            // the common rectangle holds the master, the rest repeats the edge
            const int sx = std::min(x, w - 8), sy = std::min(y, h - 4);
            // Column 248 and row 188 are the last ones with a source inside the image. Pixel (255,
            // 10), for example, must equal the result's own pixel (248, 10). One channel is
            // enough, as the three are equal in a grey image.
            const uint16_t* q = &master[(size_t(sy) * w + sx) * 3];
            const uint16_t* e = &image[(size_t(sy) * w + sx) * 3];
            if (x < w - 7 && y < h - 3)
                ASSERT_EQ(p[0], q[0]) << x << "," << y;
            else
                ASSERT_EQ(p[0], e[0]) << x << "," << y;
        }
}

// The opposite direction to the test above, in the calling thread and without caller-supplied work
// memory.
TEST_F(AlignPassTest, NegativeShiftWithOwnBlocksAndNoGroup)
{
    const int w = 200, h = 160;
    const auto master = GreyImage(w, h, Identity);
    auto image = GreyImage(w, h, [](float x, float y, float& sx, float& sy) {
        sx = x + 5.0f;
        sy = y + 11.0f;
    });
    const auto bm = MasterBitmap(master, w, h);
    float before, after;
    Rect r;
    ASSERT_EQ(MP_AlignScroll(-1, nullptr, master.data(), image.data(), w, h, 0, 1.0f, &before, &after, &r.x0, &r.y0,
                             &r.x1, &r.y1, bm.data()),
              MP_ALIGN_OK);
    // The image shows master(x + 5, y + 11), so aligning moves it right and down. The expected
    // rectangle runs from 5 to 205 in an image 200 columns wide, past its right edge.
    EXPECT_EQ(r.x0, 5);
    EXPECT_EQ(r.y0, 11);
    EXPECT_EQ(r.x1, w + 5);
    EXPECT_EQ(r.y1, h + 11);
    // Columns 0 to 4 and rows 0 to 10 have no source after the move and are left out of the
    // comparison.
    for (int y = 11; y < h; ++y)
        for (int x = 5; x < w; ++x)
            ASSERT_EQ(image[(size_t(y) * w + x) * 3], master[(size_t(y) * w + x) * 3]);
}

// Goes through the return codes for passes that cannot or need not align, and checks that none of
// them alters a pixel.
TEST_F(AlignPassTest, FailureCodesLeaveTheImageUntouched)
{
    const int w = 128, h = 96;
    const auto master = GreyImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    const auto shifted = GreyImage(w, h, [](float x, float y, float& sx, float& sy) {
        sx = x - 4.0f;
        sy = y;
    });
    const std::vector<uint16_t> grey(size_t(w) * h * 3, 30000), black(size_t(w) * h * 3, 0);

    // The image is held by pointer and copied for each run, so a pass that did write could not
    // spoil the input of a later case.
    struct Case
    {
        const char* name;
        const std::vector<uint16_t>* image;
        float radius;
        bool nullMasterBitmap;
        int expected;
    };
    // An image of one value has no structure to match, the master itself needs no move, a radius
    // of 0 leaves the search no room, and the last case withholds the bitmap although the image
    // could be aligned.
    const Case cases[] = {
        {"uniform", &grey, 1.0f, false, MP_ALIGN_NOINFORMATION},
        {"equal to master", &master, 1.0f, false, MP_ALIGN_ALIGNED},
        {"radius 0", &shifted, 0.0f, false, MP_ALIGN_NOIMPROVEMENT},
        {"no master bitmap", &shifted, 1.0f, true, MP_ALIGN_NOMEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = *c.image;
        float before = -1, after = -1;
        Rect r;
        const int rc = MP_AlignScroll(1, nullptr, master.data(), image.data(), w, h, 0, c.radius, &before, &after,
                                      &r.x0, &r.y0, &r.x1, &r.y1, c.nullMasterBitmap ? nullptr : bm.data());
        EXPECT_EQ(rc, c.expected);
        EXPECT_EQ(image, *c.image);
        // r was not initialised, so 0 and w must have been written by the pass even though it
        // failed.
        EXPECT_EQ(r.x0, 0);
        EXPECT_EQ(r.x1, w);
        if (c.expected == MP_ALIGN_ALIGNED) {
            EXPECT_GE(before, 0.99f);
        }
    }

    float before, after;
    Rect r{0, 0, w, h};
    auto image = shifted;
    // First the image pointer is null, then, for the rotation, the master pointer, so both checks
    // are reached.
    EXPECT_EQ(MP_AlignScroll(1, nullptr, master.data(), nullptr, w, h, 0, 1, &before, &after, &r.x0, &r.y0, &r.x1,
                             &r.y1, bm.data()),
              MP_ALIGN_NULLPOINTER);
    EXPECT_EQ(MP_AlignRotate(1, 1, nullptr, nullptr, image.data(), w, h, 1, 0.1f, 0.1f, 0.9f, &before, &after, &r.x0,
                             &r.y0, &r.x1, &r.y1, bm.data()),
              MP_ALIGN_NULLPOINTER);
    // a black image has no information for any pass
    image = black;
    EXPECT_EQ(MP_AlignRotate(1, 1, nullptr, master.data(), image.data(), w, h, 1, 0.1f, 0.1f, 0.9f, &before, &after,
                             &r.x0, &r.y0, &r.x1, &r.y1, bm.data()),
              MP_ALIGN_NOINFORMATION);
    EXPECT_EQ(MP_AlignZoom(1, 1, nullptr, master.data(), image.data(), w, h, 1, 0.1f, 0.1f, 0.9f, &before, &after,
                           &r.x0, &r.y0, &r.x1, &r.y1, bm.data()),
              MP_ALIGN_NOINFORMATION);
    EXPECT_EQ(MP_AlignMikro(1, nullptr, master.data(), image.data(), w, h, 1, &before, &after, bm.data()),
              MP_ALIGN_NOINFORMATION);
    EXPECT_EQ(image, black);
    // identical images: nothing to do for rotation, zoom and detail either
    image = master;
    // The image now equals the master, so the passes must report it as aligned and not as a failed
    // search.
    EXPECT_EQ(MP_AlignZoom(1, 1, nullptr, master.data(), image.data(), w, h, 1, 0, 0, 0, &before, &after, &r.x0,
                           &r.y0, &r.x1, &r.y1, bm.data()),
              MP_ALIGN_ALIGNED);
    EXPECT_EQ(MP_AlignDetail(1, nullptr, master.data(), image.data(), w, h, 1, 1, 1, 64, 0.9f, &before, &after,
                             bm.data()),
              MP_ALIGN_ALIGNED);
}

// Parameters that are not numbers are refused with the image untouched; past
// their range they are clamped and the pass runs.
TEST_F(AlignPassTest, NonFiniteParametersAreRefusedOrClamped)
{
    // NaN compares false with every limit, so a clamp by comparison cannot bring it into range;
    // infinities and values such as 1e30 can be clamped. That is the line between the refused and
    // the accepted cases below.
    const int w = 128, h = 96;
    const auto master = GreyImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    const auto shifted = GreyImage(w, h, [](float x, float y, float& sx, float& sy) {
        sx = x - 3.0f;
        sy = y + 2.0f;
    });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float quality, radius, threshold;
        bool refused;
    };
    const Case cases[] = {
        {"NaN threshold", 0.2f, 1.0f, nan, true},   {"NaN quality", nan, 1.0f, 0.9f, true},
        {"NaN radius", 0.2f, nan, 0.9f, true},      {"infinite radius", 0.2f, inf, 0.9f, false},
        {"infinite quality", -inf, 1.0f, 0.9f, false}, {"threshold +inf", 0.2f, 1.0f, inf, false},
        {"threshold -inf", 0.2f, 1.0f, -inf, false}, {"radius 1e30", 0.2f, 1e30f, 0.9f, false},
        {"quality -1e30", -1e30f, 1.0f, 0.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = shifted;
        float before = -1, after = -1;
        const int rc = MP_AlignDetail(1, nullptr, master.data(), image.data(), w, h, 1, c.quality, c.radius, 32,
                                      c.threshold, &before, &after, bm.data());
        if (c.refused) {
            EXPECT_EQ(rc, MP_BADSIZE);
            EXPECT_EQ(image, shifted);
        } else {
            // Only the refusal is excluded. Which code a clamped value leads to is left open,
            // because it depends on the search.
            EXPECT_NE(rc, MP_BADSIZE);
        }
    }
    // The same rule for the scroll radius, with negative 1e30 added to the values past the range.
    for (float radius : {nan, 1e30f, -1e30f, inf}) {
        auto image = shifted;
        float before = -1, after = -1;
        Rect r;
        const int rc = MP_AlignScroll(1, nullptr, master.data(), image.data(), w, h, 0, radius, &before, &after,
                                      &r.x0, &r.y0, &r.x1, &r.y1, bm.data());
        if (std::isnan(radius)) {
            EXPECT_EQ(rc, MP_BADSIZE);
            EXPECT_EQ(image, shifted);
        } else {
            EXPECT_NE(rc, MP_BADSIZE) << radius;
        }
    }
}

TEST_F(AlignPassTest, RotationOfOneDegreeIsRecovered)
{
    // Red and blue carry coordinates here, not texture. With all weight on green the bitmap
    // follows the texture alone, and the coordinate ramps do not influence the match.
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    const int w = 256, h = 256;
    const float cx = w / 2.0f, cy = h / 2.0f;
    const float angle = 1.0f * 3.1415927f / 180.0f;
    const auto master = CoordImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    for (int curve : {1, 0}) {
        SCOPED_TRACE(curve);
        // Built anew for each curve, since the pass overwrites it.
        auto image = CoordImage(w, h, [&](float x, float y, float& sx, float& sy) {
            RotateMap(x, y, sx, sy, angle, cx, cy);
        });
        // Source positions below 0 are encoded as 0 and would look like errors. The margin of 32
        // pixels keeps them out: a turn of 1 degree moves the corners of this image by only about
        // 3.2 pixels.
        const PointError e0 = CoordError(image, w, h, 32);
        float before, after;
        Rect r{0, 0, w, h};
        ASSERT_EQ(MP_AlignRotate(1, 3, nullptr, master.data(), image.data(), w, h, curve, 0.1f, 0.1f, 0.9f, &before,
                                 &after, &r.x0, &r.y0, &r.x1, &r.y1, bm.data()),
                  MP_ALIGN_OK);
        EXPECT_GT(after, before);
        const PointError e1 = CoordError(image, w, h, 32);
        // the grid angles next to 1 degree are 0.8 and 1.25 degrees; curve 0
        // takes nearest pixels (up to 0.71 pixels off on its own)
        const double nearest = curve == 0 ? 0.38 : 0.0;
        EXPECT_LT(e1.mean, 0.35 * e0.mean + nearest) << e0.mean << " -> " << e1.mean;
        // This allows 0.8 pixels for curve 1 and 0.8 + 0.76 = 1.56 for curve 0.
        EXPECT_LT(e1.max, 0.8 + 2 * nearest);
        // A turn about the centre pulls sources from outside at all four sides, so the rectangle
        // must shrink at each of them.
        EXPECT_GT(r.x0, 0);
        EXPECT_LT(r.x1, w);
        EXPECT_GT(r.y0, 0);
        EXPECT_LT(r.y1, h);
    }
}

// Turns too small for the angle grid and offsets below a pixel: the pass
// fits them below the grid step and half a pixel, so no point stays as far
// off as it started; a misfit that moves no corner by a quarter pixel is not
// worth the blur of a resampling and leaves the image as it is.
TEST_F(AlignPassTest, SubPixelTurnsAndOffsetsAreRecovered)
{
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    // Coordinates are stored as 100 per pixel in 16 bits, so positions beyond 655.35 do not fit; a
    // width of 640 stays below that.
    const int w = 640, h = 480;
    const float deg = 3.1415927f / 180.0f;
    struct Case
    {
        float angle, tx, ty;
        int code;
    };
    // The corners lie 400 pixels from the centre. A turn of 0.05 degrees moves them by 400 *
    // 0.00087 = 0.35 pixels, which is worth correcting. The last case moves them by at most 0.07 +
    // 0.1 = 0.17 pixels, below the quarter pixel, so the image must stay as it is.
    const Case cases[] = {{0.05f * deg, 0.0f, 0.0f, MP_ALIGN_OK},
                          {-0.08f * deg, 0.0f, 0.0f, MP_ALIGN_OK},
                          {0.03f * deg, 0.4f, -0.3f, MP_ALIGN_OK},
                          {0.01f * deg, 0.1f, 0.0f, MP_ALIGN_NOIMPROVEMENT}};
    const auto master = CoordImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle / deg << " offset " << c.tx << "," << c.ty);
        auto image = CoordImage(w, h, [&](float x, float y, float& sx, float& sy) {
            // The offset is taken off before the turn is undone, so the content is turned about
            // the centre first and then moved.
            RotateMap(x - c.tx, y - c.ty, sx, sy, c.angle, w / 2.0f, h / 2.0f);
        });
        const auto copy = image;
        const PointError e0 = CoordError(image, w, h, 8);
        float before, after;
        Rect r{0, 0, w, h};
        ASSERT_EQ(MP_AlignRotate(1, 3, nullptr, master.data(), image.data(), w, h, 1, 0.1f, 0.1f, 0.9f, &before,
                                 &after, &r.x0, &r.y0, &r.x1, &r.y1, bm.data()),
                  c.code);
        if (c.code != MP_ALIGN_OK) {
            EXPECT_EQ(image, copy);
            // Nothing was moved, so the error limits below do not apply to this case.
            continue;
        }
        const PointError e1 = CoordError(image, w, h, 8);
        EXPECT_LT(e1.max, 0.2) << e0.max;
        EXPECT_LT(e1.mean, 0.2 * e0.mean) << e0.mean;
    }
}

// A turn about a point far from the image centre: every pixel inside the
// returned rectangle must hold turned content, none of the unturned pixels kept
// where the source lies outside the image.
TEST_F(AlignPassTest, RotationRectangleHoldsOnlyTurnedContent)
{
    // As in the other coordinate tests, only green may enter the bitmap, and this must be set
    // before the bitmap is built.
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    const int w = 256, h = 256;
    const float angle = 1.8f * 3.1415927f / 180.0f;
    const auto master = CoordImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    struct Case
    {
        float cx, cy, angle;
    };
    // centres on the search grid (k = 2: steps of w / 6 from the centre)
    const Case cases[] = {{w / 2.0f + w / 3.0f, h / 2.0f + h / 3.0f, angle},
                          {w / 2.0f - w / 3.0f, h / 2.0f + h / 6.0f, -angle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.cx << "," << c.cy << " angle " << c.angle);
        auto image = CoordImage(w, h, [&](float x, float y, float& sx, float& sy) {
            RotateMap(x, y, sx, sy, c.angle, c.cx, c.cy);
        });
        float before, after;
        Rect r{0, 0, w, h};
        ASSERT_EQ(MP_AlignRotate(1, 4, nullptr, master.data(), image.data(), w, h, 1, 0.1f, 0.1f, 0.9f, &before,
                                 &after, &r.x0, &r.y0, &r.x1, &r.y1, bm.data()),
                  MP_ALIGN_OK);
        // the rectangle loses at most the largest corner movement (about 9.5 pixels) per side
        EXPECT_GT(r.x1 - r.x0, w - 20);
        // Two sides of about 9.5 pixels make 19, so more than 236 of the 256 rows must remain.
        // Without this check a tiny rectangle would pass the pixel test below.
        EXPECT_GT(r.y1 - r.y0, h - 20);
        double worst = 0.0;
        int wx = 0, wy = 0;
        // Visits only the returned rectangle and remembers where the largest error was, for the
        // failure message. A pixel left unturned near the far corner would be off by up to 9.5
        // pixels, well above the limit of 1.5.
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const uint16_t* p = &image[(size_t(y) * w + x) * 3];
                const double e = std::hypot(p[0] / 100.0 - x, p[2] / 100.0 - y);
                if (e > worst) {
                    worst = e;
                    wx = x;
                    wy = y;
                }
            }
        EXPECT_LT(worst, 1.5) << "at " << wx << "," << wy << " in " << r.x0 << "," << r.y0 << " - " << r.x1 << ","
                              << r.y1;
    }
}

TEST_F(AlignPassTest, RotationSearchWithoutAGainIsRejected)
{
    // the master with its left part replaced: every turn loses more on the
    // matching part than it can win on the other
    const int w = 160, h = 120;
    const auto master = GreyImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    auto image = master;
    // Seed 7 gives an unrelated texture. It replaces the first 60 of 160 columns, so 100 columns
    // still match the master exactly and any turn would disturb them.
    const auto other = GreyImage(w, h, Identity, 7);
    for (int y = 0; y < h; ++y)
        std::copy_n(&other[size_t(y) * w * 3], 60 * 3, &image[size_t(y) * w * 3]);
    const auto copy = image;
    float before, after;
    Rect r{0, 0, w, h};
    EXPECT_EQ(MP_AlignRotate(1, 3, nullptr, master.data(), image.data(), w, h, 1, 0, 0, 0, &before, &after, &r.x0,
                             &r.y0, &r.x1, &r.y1, bm.data()),
              MP_ALIGN_NOIMPROVEMENT);
    EXPECT_EQ(image, copy);
    // A rejected search must also hand back the rectangle it was given.
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.x1, w);
}

TEST_F(AlignPassTest, ZoomSearchWithoutAGainIsRejected)
{
    // as for the rotation: a partly foreign image that no scale improves
    const int w = 160, h = 120;
    const auto master = GreyImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    auto image = master;
    const auto other = GreyImage(w, h, Identity, 7);
    for (int y = 0; y < h; ++y)
        std::copy_n(&other[size_t(y) * w * 3], 60 * 3, &image[size_t(y) * w * 3]);
    const auto copy = image;
    float before, after;
    Rect r{0, 0, w, h};
    EXPECT_EQ(MP_AlignZoom(1, 3, nullptr, master.data(), image.data(), w, h, 1, 0, 0, 0, &before, &after, &r.x0,
                           &r.y0, &r.x1, &r.y1, bm.data()),
              MP_ALIGN_NOIMPROVEMENT);
    // The candidates are tried without any trace in the caller's image, so it must equal the copy
    // taken before the call.
    EXPECT_EQ(image, copy);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.y1, h);
}

TEST_F(AlignPassTest, ZoomOfTwoPercentIsRecovered)
{
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    const int w = 256, h = 224;
    const float cx = w / 2.0f, cy = h / 2.0f;
    const auto master = CoordImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    // the master enlarged by 2 % about the centre
    auto image = ZoomedImage(w, h, 1.02f);
    // The margin leaves out the rim, where the zoom correction has no source inside the image.
    const PointError e0 = CoordError(image, w, h, 16);
    float before, after;
    Rect r{0, 0, w, h};
    ASSERT_EQ(MP_AlignZoom(1, 5, nullptr, master.data(), image.data(), w, h, 1, 0.1f, 0.1f, 0.9f, &before, &after,
                           &r.x0, &r.y0, &r.x1, &r.y1, bm.data()),
              MP_ALIGN_OK);
    const PointError e1 = CoordError(image, w, h, 16);
    EXPECT_LT(e1.mean, 0.15 * e0.mean) << e0.mean << " -> " << e1.mean;
    EXPECT_LT(e1.max, 0.4);
    // scale about 1.02: the overhang c * (s - 1) is lost at every side, and
    // no column or row inside holds an edge pixel taken for a source outside
    EXPECT_NEAR(r.x0, 2, 1);
    // Half the height times the scale excess is 112 * 0.02 = 2.24 rows, and for the width 128 *
    // 0.02 = 2.56 columns, so values from 1 to 3 are accepted on every side.
    EXPECT_NEAR(r.y0, 2, 1);
    EXPECT_NEAR(w - r.x1, 2, 1);
    EXPECT_NEAR(h - r.y1, 2, 1);
    double worst = 0.0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint16_t* p = &image[(size_t(y) * w + x) * 3];
            worst = std::max(worst, std::hypot(p[0] / 100.0 - x, p[2] / 100.0 - y));
        }
    EXPECT_LT(worst, 0.4);

    // and a shrunk image (scale below 1) keeps the rectangle as given
    auto small = CoordImage(w, h, [&](float x, float y, float& sx, float& sy) {
        // Multiplying the distance from the centre by 1.015 shows more of the master than fits, a
        // scale of about 0.985.
        sx = cx + (x - cx) * 1.015f;
        sy = cy + (y - cy) * 1.015f;
    });
    const PointError s0 = CoordError(small, w, h, 16);
    // The first zoom has narrowed r, so it is set back to the whole image before the next call.
    r = Rect{0, 0, w, h};
    ASSERT_EQ(MP_AlignZoom(2, -1, nullptr, master.data(), small.data(), w, h, 0, 0, 0, 0, &before, &after, &r.x0,
                           &r.y0, &r.x1, &r.y1, bm.data()),
              MP_ALIGN_OK);
    // curve 0: nearest pixels, about 0.38 pixels off on average by themselves
    EXPECT_LT(CoordError(small, w, h, 16).mean, 0.1 * s0.mean + 0.38);
    // Correcting a shrunk image enlarges it, so every result pixel has its source inside and no
    // side is lost.
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.x1, w);
}

// Scales between the search steps, too small for the plain congruence to
// pay for the resampling: the fitted scale leaves no point a fifth of a
// pixel off.
TEST_F(AlignPassTest, SubPixelZoomsAreRecovered)
{
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    const int w = 640, h = 480;
    const auto master = CoordImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    // At the corners, 400 pixels from the centre, these scales displace the content by about 0.6
    // and 0.72 pixels.
    for (const float scale : {1.0015f, 0.9982f}) {
        SCOPED_TRACE(scale);
        auto image = ZoomedImage(w, h, scale);
        const PointError e0 = CoordError(image, w, h, 8);
        float before, after;
        Rect r{0, 0, w, h};
        ASSERT_EQ(MP_AlignZoom(1, 5, nullptr, master.data(), image.data(), w, h, 1, 0.1f, 0.1f, 0.9f, &before,
                               &after, &r.x0, &r.y0, &r.x1, &r.y1, bm.data()),
                  MP_ALIGN_OK);
        const PointError e1 = CoordError(image, w, h, 8);
        // The limit on the largest error covers the corners up to the margin, where a wrong scale
        // shows most.
        EXPECT_LT(e1.max, 0.2) << e0.max;
        EXPECT_LT(e1.mean, 0.25 * e0.mean) << e0.mean;
    }
}

TEST_F(AlignPassTest, ZoomMeasureBorderAndWideImages)
{
    const int w = 120, h = 90;
    const auto master = GreyImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    // Buffer for the column positions, supplied by the caller and large enough for the widest map
    // used here, 30000 pixels.
    std::vector<int> columns(30000);
    // A map compared with itself at scale 1 must match at every sample, whatever the sample rate.
    EXPECT_FLOAT_EQ(MP_CalcZoomedMTBCongruence(columns.data(), bm.data(), bm.data(), w, h, 1.0f, w / 2.0f, h / 2.0f, 0),
                    1.0f);
    // a 30000-pixel-wide map: no border, every sample inside is compared
    const int W = 30000, H = 4;
    std::vector<uint8_t> a(size_t(W) * H, 1), b(size_t(W) * H, 1);
    // Clears every second pixel of row 0 only: 15000 of 120000 differ, so the result must lie
    // strictly between 0 and 1.
    for (int x = 0; x < W; x += 2)
        b[x] = 0;
    const float c = MP_CalcZoomedMTBCongruence(columns.data(), a.data(), b.data(), W, H, 1.0f, W / 2.0f, H / 2.0f, 0.99f);
    EXPECT_GT(c, 0.0f);
    EXPECT_LT(c, 1.0f);
}

namespace {

// The zoom measure counted sample by sample from its definition: nearest
// source column and row, the border strips left out, the running column
// position added up step by step.
float ZoomMeasureByDefinition(const std::vector<uint8_t>& master, const std::vector<uint8_t>& image, int w, int h,
                              float s, float cx, float cy)
{
    // Centred and off-centre zooms use different sample rates, and a tolerance of 0.001 pixels
    // decides which one applies.
    const bool centred = std::fabs(w / 2.0f - cx) < 0.001f && std::fabs(h / 2.0f - cy) < 0.001f;
    const int rate = centred ? MP_align_zoom_centerabtastrate : MP_align_zoom_abtastrate;
    // The integer quotient is the distance between samples and never falls below 1. With a rate of
    // 400, a width of 1152 would be sampled at every second column.
    const int cs = std::max(1, w / rate > 1 ? w / rate : 1), rs = std::max(1, h / rate > 1 ? h / rate : 1);
    // The positions to which the edges of the master map in the image. For w = 1152, s = 1.14 and
    // cx = 576 they are -80.64 and 1232.64, so the outer samples fall outside and must be skipped.
    const float x0 = (0.0f - cx) * s + cx, x1 = (float(w) - cx) * s + cx;
    const float y0 = (0.0f - cy) * s + cy, y1 = (float(h) - cy) * s + cy;
    // The border is a share of the sample count, rounded down and then multiplied by the step, so
    // it spans whole steps.
    const int u = int(float(rate) * float(MP_align_zoom_border_percent) / 100.0f);
    const int bx = u * cs, by = u * rs;
    // The cast cuts toward zero, so values between -1 and 0 give index 0, and everything from -1
    // downwards becomes -1, which lies outside even without a border.
    auto index = [](float v) { return v > -1.0f ? int(v) : -1; };
    std::vector<std::pair<int, int>> cols;  // master column, image column
    bool started = false;
    float sx = x0;
    // The column position is summed up in float, rounding included. Computing it as a product
    // could select another column now and then and break the exact comparison in the test. The
    // step is also taken for the columns that are skipped.
    for (int x = 0; x < w; x += cs, sx += float(cs) * (x1 - x0) / float(w)) {
        const int c = index(sx + 0.5f);
        if (!started && c < bx)
            continue;
        started = true;
        // Positions only grow with x, so no later column can come back inside.
        if (c >= w - bx)
            break;
        cols.emplace_back(x, c);
    }
    long long matches = 0, g = 0;
    for (int y = 0; y < h; y += rs) {
        // Unlike the columns, each row position is computed directly from y and carries no summed
        // rounding.
        const int sy = index(y0 + float(y) * (y1 - y0) / float(h) + 0.5f);
        if (sy < by || sy > h - by - 1)
            continue;
        for (const auto& [mx, ix] : cols) {
            matches += master[size_t(y) * w + mx] == image[size_t(sy) * w + ix];
            ++g;
        }
    }
    // Without a single sample the result is 0, which avoids a division by zero.
    return g > 0 ? float(matches) / float(g) : 0.0f;
}

// Level map of a few values with some structure (blobs of one level), and a
// copy of it with a share of its pixels changed.
std::vector<uint8_t> LevelMap(int w, int h, unsigned seed)
{
    // The texture times 6 gives the levels 0 to 5; the cap at 5 catches a texture value of 1.0,
    // which would otherwise become 6. A value of 0.5 gives level 3.
    std::vector<uint8_t> m(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m[size_t(y) * w + x] = uint8_t(std::min(5.0f, 6.0f * Texture(float(x), float(y), seed)));
    return m;
}

} // namespace

// Compares the engine's measure with the plain count above and demands equality to the last bit,
// so a faster way of counting may not skip or add any sample.
TEST_F(AlignPassTest, ZoomMeasureCountsEverySampleOfItsDefinition)
{
    struct Case
    {
        int quality, w, h;
        float s, cx, cy;
    };
    // centred and off-centre (their sample rates differ), scales across the
    // pass's range, odd sizes, a border-less quality, samples 1 pixel apart,
    // and samples more than 128 pixels apart
    const Case cases[] = {
        {1, 1152, 864, 1.0f, 576.0f, 432.0f},   {1, 1152, 864, 0.86f, 576.0f, 432.0f},
        {1, 1152, 864, 1.14f, 576.0f, 432.0f},  {1, 1152, 864, 1.0123f, 300.0f, 700.0f},
        {1, 1152, 864, 0.9377f, 900.0f, 100.0f}, {1, 641, 479, 1.05f, 320.5f, 239.5f},
        {1, 641, 479, 0.97f, 10.0f, 470.0f},     {4, 641, 479, 1.0f, 320.5f, 239.5f},
        {4, 641, 479, 1.08f, 200.0f, 239.5f},    {4, 2047, 300, 0.93f, 1023.5f, 150.0f},
        {1, 16000, 130, 1.02f, 8000.0f, 65.0f},  {1, 16000, 130, 0.98f, 4000.0f, 65.0f},
    };
    std::vector<int> columns(30000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quality << " " << c.w << "x" << c.h << " s " << c.s << " at " << c.cx
                                        << "," << c.cy);
        MP_UI_SetAlignQuality(c.quality);
        const auto master = LevelMap(c.w, c.h, 3);
        auto image = LevelMap(c.w, c.h, 3);
        // Changes every seventh pixel by 1 to 3 levels modulo 6, so the new level always differs
        // from the old one. At i = 7 a level of 5 becomes (5 + 1 + 1) % 6 = 1.
        for (size_t i = 0; i < image.size(); i += 7)
            image[i] = uint8_t((image[i] + 1 + i % 3) % 6);
        const float expected = ZoomMeasureByDefinition(master, image, c.w, c.h, c.s, c.cx, c.cy);
        // Keeps the case meaningful: a measure near 0 or 1 could agree even if samples were
        // counted wrongly.
        ASSERT_GT(expected, 0.05f);
        ASSERT_LT(expected, 0.99f);
        EXPECT_EQ(MP_CalcZoomedMTBCongruence(columns.data(), master.data(), image.data(), c.w, c.h, c.s, c.cx,
                                             c.cy, 0.0f),
                  expected);
        // a bound below the value changes nothing; above it the count may stop early but stays below
        EXPECT_EQ(MP_CalcZoomedMTBCongruence(columns.data(), master.data(), image.data(), c.w, c.h, c.s, c.cx,
                                             c.cy, expected - 0.01f),
                  expected);
        // The last argument lets the count give up once the bound is out of reach. The value
        // returned may then be incomplete, so only its upper limit is checked.
        EXPECT_LE(MP_CalcZoomedMTBCongruence(columns.data(), master.data(), image.data(), c.w, c.h, c.s, c.cx,
                                             c.cy, std::min(1.0f, expected + 0.05f)),
                  expected + 0.05f);
    }
    MP_UI_SetAlignQuality(1);
}

TEST_F(AlignPassTest, ZoomSearchInBandsEndsAsInTheCallingThread)
{
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    const int w = 480, h = 360;
    const auto master = CoordImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    // group -1 measures every candidate in order here; group 9 in bands of the pool
    for (const int quality : {1, 2})
        for (const float scale : {1.02f, 0.985f, 1.0015f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "quality " << quality << " scale " << scale);
            MP_UI_SetAlignQuality(quality);
            // Both runs need identical input, and each pass overwrites its image, so the second
            // gets a copy made before the first run.
            auto serial = ZoomedImage(w, h, scale);
            auto banded = serial;
            float before[2], after[2];
            Rect r[2] = {{0, 0, w, h}, {0, 0, w, h}};
            const int a = MP_AlignZoom(1, -1, nullptr, master.data(), serial.data(), w, h, 1, 0.1f, 0.1f, 0.9f,
                                       &before[0], &after[0], &r[0].x0, &r[0].y0, &r[0].x1, &r[0].y1, bm.data());
            const int b = MP_AlignZoom(1, 9, nullptr, master.data(), banded.data(), w, h, 1, 0.1f, 0.1f, 0.9f,
                                       &before[1], &after[1], &r[1].x0, &r[1].y0, &r[1].x1, &r[1].y1, bm.data());
            // The codes, both congruences, the rectangle and the pixels must agree exactly: the
            // order in which the bands finish may not influence which candidate wins.
            EXPECT_EQ(a, b);
            EXPECT_EQ(before[0], before[1]);
            EXPECT_EQ(after[0], after[1]);
            EXPECT_EQ(r[0].x0, r[1].x0);
            EXPECT_EQ(r[0].y1, r[1].y1);
            EXPECT_TRUE(serial == banded);
            // At scale 1.0 there is nothing to correct, so only the agreement of the two runs is
            // required.
            if (scale != 1.0f)
                EXPECT_EQ(a, MP_ALIGN_OK);
        }
    MP_UI_SetAlignQuality(1);
}

TEST_F(AlignPassTest, MeshWarpHalvesTheEndPointError)
{
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    const int w = 384, h = 384;
    const float pi = 3.1415927f;
    // a smooth displacement of up to 3 pixels, zero at the border
    auto disp = [&](float x, float y, float& dx, float& dy) {
        // Both sines are 0 at the edges and 1 in the middle. At the centre (192, 192) this gives
        // dx = -3 and dy = 3, so that pixel shows the master at (195, 189).
        const float b = std::sin(pi * x / w) * std::sin(pi * y / h);
        dx = 3.0f * b * std::cos(2.0f * pi * y / h);
        dy = 3.0f * b * std::sin(pi * x / w);
    };
    const auto master = CoordImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    for (int curve : {1, 0}) {
        SCOPED_TRACE(curve);
        auto image = CoordImage(w, h, [&](float x, float y, float& sx, float& sy) {
            float dx, dy;
            disp(x, y, dx, dy);
            sx = x - dx;
            sy = y - dy;
        });
        // The displacement fades out towards the border, so a narrow margin of 8 pixels is enough
        // here.
        const PointError e0 = CoordError(image, w, h, 8);
        float before, after;
        ASSERT_EQ(MP_AlignDetail(6, nullptr, master.data(), image.data(), w, h, curve, 0.2f, 1.0f, 32, 0.9f, &before,
                                 &after, bm.data()),
                  MP_ALIGN_OK);
        EXPECT_GT(after, before);
        const PointError e1 = CoordError(image, w, h, 8);
        // A mesh interpolates between its nodes and cannot follow the curve everywhere, so only
        // half the mean error has to go.
        EXPECT_LT(e1.mean, 0.5 * e0.mean) << e0.mean << " -> " << e1.mean;
    }
}

// The node search and the warp run in row bands of the group; the result is
// the one the calling thread alone gives (a negative group).
TEST_F(AlignPassTest, MeshWarpInBandsGivesTheCallingThreadsResult)
{
    const int w = 200, h = 150;
    const auto master = CoordImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    // Columns and rows are displaced by different sine curves, so the correction varies over the
    // image and every band has its own work to do.
    const auto input = CoordImage(w, h, [&](float x, float y, float& sx, float& sy) {
        sx = x - 2.0f * std::sin(3.1415927f * y / h);
        sy = y + 1.5f * std::sin(3.1415927f * x / w);
    });
    auto alone = input, banded = input;
    float b0 = 0, a0 = 0, b1 = 0, a1 = 0;
    const int r0 = MP_AlignDetail(-1, nullptr, master.data(), alone.data(), w, h, 1, 0.2f, 1.0f, 24, 0.9f, &b0,
                                  &a0, bm.data());
    const int r1 = MP_AlignDetail(3, nullptr, master.data(), banded.data(), w, h, 1, 0.2f, 1.0f, 24, 0.9f, &b1,
                                  &a1, bm.data());
    ASSERT_EQ(r0, MP_ALIGN_OK);
    EXPECT_EQ(r1, r0);
    // The floats are compared exactly, so adding up the bands may not change even the rounding.
    EXPECT_EQ(b1, b0);
    EXPECT_EQ(a1, a0);
    EXPECT_EQ(banded, alone);
}

// A node distance of 1000 is far larger than the 64 by 48 image, so the mesh has no nodes inside.
// The image really is shifted by 2 and 1 pixels, so the missing improvement comes from the mesh
// and not from a perfect match.
TEST_F(AlignPassTest, MeshOfTwoByTwoNodesMovesNothing)
{
    const int w = 64, h = 48;
    const auto master = GreyImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    auto image = GreyImage(w, h, [](float x, float y, float& sx, float& sy) {
        sx = x - 2.0f;
        sy = y - 1.0f;
    });
    const auto copy = image;
    float before = -1, after = -1;
    EXPECT_EQ(MP_AlignDetail(1, nullptr, master.data(), image.data(), w, h, 1, 1, 1, 1000, 0.9f, &before, &after,
                             bm.data()),
              MP_ALIGN_NOIMPROVEMENT);
    // Without a move the congruence afterwards is the one measured before.
    EXPECT_EQ(after, before);
    EXPECT_EQ(image, copy);
}

// Passes of different images run at once in groups 0..7 and give the same
// results as one after another.
TEST_F(AlignPassTest, GroupsRunConcurrentlyWithTheSameResults)
{
    const int w = 192, h = 160, n = 8;
    const auto master = GreyImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    std::vector<std::vector<uint16_t>> inputs;
    for (int i = 0; i < n; ++i) {
        // The offsets across are -3, -1, 1 and 3, those down -1 and 2, and the angles run from
        // -0.014 to 0.014 radians, so each of the eight groups gets a different image.
        const float ox = float(i % 4) * 2.0f - 3.0f, oy = float(i / 4) * 3.0f - 1.0f;
        const float a = (i - 3.5f) * 0.004f;
        inputs.push_back(GreyImage(w, h, [&](float x, float y, float& sx, float& sy) {
            RotateMap(x, y, sx, sy, a, w / 2.0f, h / 2.0f);
            sx += ox;
            sy += oy;
        }));
    }
    struct Outcome
    {
        std::vector<uint16_t> image;
        int codes[4];
        float after[4];
        // Zoom and scroll both write entries 0 to 3, so the scroll's rectangle is the one
        // compared; the rotation uses entries 4 to 7.
        int rect[8];
        bool operator==(const Outcome& o) const
        {
            return image == o.image && std::equal(codes, codes + 4, o.codes) &&
                   std::equal(after, after + 4, o.after) && std::equal(rect, rect + 8, o.rect);
        }
    };
    auto run = [&](int group, Outcome& out) {
        out.image = inputs[group];
        // Odd groups bring their own work memory and even groups pass nullptr, so both ways run
        // side by side.
        std::vector<uint8_t> work(group % 2 ? size_t(8) * w * h : 0);
        uint8_t* wp = work.empty() ? nullptr : work.data();
        float before;
        int* r = out.rect;
        // The four passes work on the same image one after the other, each on the result of the
        // last. A difference in an early pass therefore carries through to the end.
        out.codes[0] = MP_AlignZoom(1, group, wp, master.data(), out.image.data(), w, h, 1, 0, 0, 0, &before,
                                    &out.after[0], &r[0], &r[1], &r[2], &r[3], bm.data());
        out.codes[1] = MP_AlignScroll(group, wp, master.data(), out.image.data(), w, h, 0, 1, &before, &out.after[1],
                                      &r[0], &r[1], &r[2], &r[3], bm.data());
        out.codes[2] = MP_AlignRotate(1, group, wp, master.data(), out.image.data(), w, h, 1, 0, 0, 0, &before,
                                      &out.after[2], &r[4], &r[5], &r[6], &r[7], bm.data());
        out.codes[3] = MP_AlignMikro(group, wp, master.data(), out.image.data(), w, h, 1, &before, &out.after[3],
                                     bm.data());
    };
    std::vector<Outcome> serial(n), parallel(n);
    for (int g = 0; g < n; ++g) {
        // Sets all arrays to 0, so an entry that a pass does not write still compares equal
        // between the two runs.
        serial[g] = Outcome{};
        run(g, serial[g]);
    }
    std::vector<std::thread> threads;
    for (int g = 0; g < n; ++g) {
        parallel[g] = Outcome{};
        // The group number is captured by value, because the loop changes its variable while the
        // thread runs. Everything else is shared by reference: master, bitmap and inputs are only
        // read, and each thread writes its own element of a vector that no longer grows.
        threads.emplace_back([&, g] { run(g, parallel[g]); });
    }
    for (auto& t : threads)
        t.join();
    int aligned = 0;
    for (int g = 0; g < n; ++g) {
        EXPECT_TRUE(serial[g] == parallel[g]) << "group " << g;
        aligned += serial[g].codes[1] == MP_ALIGN_OK;
    }
    // Passes that all failed in the same way would also compare equal, so at least 4 of the 8
    // shifts must have succeeded.
    EXPECT_GE(aligned, n / 2);
}

TEST(AlignShift, ShiftAndCopyOperations)
{
    const int w = 5, h = 3;
    // The 45 values are all different, so a wrong row, column or channel shows at once.
    std::vector<uint16_t> src(size_t(w) * h * 3), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint16_t(i);
    // shifts far past the size read only edge pixels, without overflow
    const int shifts[][2] = {{2, 1},       {-3, -2},        {0, 0},          {9, -9},
                             {-9, 4},      {INT_MIN, 0},    {INT_MAX, 0},    {0, INT_MIN},
                             {0, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}};
    for (const auto& s : shifts) {
        // 0xFFFF does not occur in the source, so a pixel left unwritten is noticed.
        std::fill(dst.begin(), dst.end(), 0xFFFF);
        MP_ShiftRGB48(s[0], s[1], w, h, 0, h, dst.data(), src.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    // The sum is formed in long long, because x + INT_MAX would overflow an int,
                    // and is then clamped to the image. With a shift of 2, column 4 reads column
                    // 6, which becomes the edge column 4.
                    const int sx = int(std::clamp<long long>(x + (long long)s[0], 0, w - 1));
                    const int sy = int(std::clamp<long long>(y + (long long)s[1], 0, h - 1));
                    ASSERT_EQ(dst[(size_t(y) * w + x) * 3 + c], src[(size_t(sy) * w + sx) * 3 + c])
                        << s[0] << "," << s[1] << " at " << x << "," << y;
                }
    }
    // a band writes only its rows
    std::fill(dst.begin(), dst.end(), 7);
    // Only row 1 is in the band, so rows 0 and 2 keep the 7. The first pixel of row 1 takes its
    // value from one pixel further right, source index 15 + 3 = 18.
    MP_ShiftRGB48(1, 0, w, h, 1, 2, dst.data(), src.data());
    EXPECT_EQ(dst[0], 7);
    EXPECT_EQ(dst[size_t(2) * w * 3], 7);
    EXPECT_EQ(dst[size_t(1) * w * 3], src[size_t(1) * w * 3 + 3]);

    // A copy must be complete in the calling thread as well as in a low and a high group.
    for (int group : {-1, 0, 12}) {
        std::vector<uint16_t> copy(src.size(), 1);
        MP_MT_CopyRGB48InGroup(4, group, w, h, src.data(), copy.data());
        EXPECT_EQ(copy, src) << group;
    }
}

// Every pass gives up on the cancel request with the image untouched; the
// same pass without it finds the transform.
TEST_F(AlignPassTest, EveryPassGivesUpOnTheCancelRequestWithTheImageUntouched)
{
    const int w = 256, h = 192;
    const auto master = GreyImage(w, h, Identity);
    const auto bm = MasterBitmap(master, w, h);
    const auto shifted = GreyImage(w, h, [](float x, float y, float& sx, float& sy) {
        sx = x - 6.0f;
        sy = y - 2.0f;
    });
    const float angle = 1.0f / 180.0f * 3.14159265f;
    const auto turned = GreyImage(w, h, [&](float x, float y, float& sx, float& sy) {
        RotateMap(x, y, sx, sy, angle, w / 2.0f, h / 2.0f);
    });
    // This is a coordinate image while the master is grey; the two share the texture in the green
    // channel only.
    const auto zoomed = ZoomedImage(w, h, 1.02f);
    enum EPassKind { eShift, eRotate, eZoom, eDetail };
    struct Case
    {
        const char* name;
        EPassKind pass;
        const std::vector<uint16_t>* image;
    };
    const Case cases[] = {
        {"shift", eShift, &shifted},
        {"rotation", eRotate, &turned},
        {"zoom", eZoom, &zoomed},
        {"detail", eDetail, &shifted},
    };
    // Runs the pass named by the case with fresh outputs, so the cancelled run and the complete
    // run get the same arguments.
    auto runPass = [&](const Case& c, std::vector<uint16_t>& image) {
        float before = -1, after = -1;
        Rect r{0, 0, w, h};
        switch (c.pass) {
        case eShift:
            return MP_AlignScroll(1, nullptr, master.data(), image.data(), w, h, 0.5f, 1.0f, &before, &after, &r.x0,
                                  &r.y0, &r.x1, &r.y1, bm.data());
        case eRotate:
            return MP_AlignRotate(1, 1, nullptr, master.data(), image.data(), w, h, 1, 1.0f, 1.0f, 0.9f, &before,
                                  &after, &r.x0, &r.y0, &r.x1, &r.y1, bm.data());
        case eZoom:
            return MP_AlignZoom(1, 1, nullptr, master.data(), image.data(), w, h, 1, 1.0f, 1.0f, 0.9f, &before,
                                &after, &r.x0, &r.y0, &r.x1, &r.y1, bm.data());
        case eDetail:
            return MP_AlignDetail(1, nullptr, master.data(), image.data(), w, h, 1, 1.0f, 1.0f, 64, 0.9f, &before,
                                  &after, bm.data());
        }
        return INT_MIN;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = *c.image;
        MP_UI_SetCancelRequest(1);
        const int cancelled = runPass(c, image);
        // The request is cleared before the second run, which would otherwise be given up as well.
        MP_UI_SetCancelRequest(0);
        EXPECT_EQ(cancelled, MP_ALIGN_CANCELLED);
        EXPECT_EQ(image, *c.image);
        // Uses the same image again: it is still the unaligned input if the cancelled pass kept
        // its hands off it.
        const int rc = runPass(c, image);
        EXPECT_NE(rc, MP_ALIGN_CANCELLED);
        // For the detail pass it is enough that it was not cancelled; whether the mesh improves
        // this shift is not the subject here.
        if (c.pass != eDetail)
            EXPECT_EQ(rc, MP_ALIGN_OK);
    }
}
