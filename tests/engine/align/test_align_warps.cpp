#include "engine/align/mp_align.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include "align_test_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace aligntest;

namespace {

class AlignWarpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_SetDebugOutput(0);
        MP_InitLuminanceWeights();
        MP_UI_SetAlignMTBSize(4);
        MP_UI_SetAlignQuality(1);
        MP_UI_CalcZoomTable(1);
    }
    void TearDown() override
    {
        MP_UI_SetAlignQuality(1);
        MP_UI_CalcZoomTable(1);
        MP_UI_SetAlignMTBSize(6);
        MP_UI_SetDebugOutput(1);
    }
};

std::vector<uint16_t> Numbered(int w, int h)
{
    std::vector<uint16_t> img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = uint16_t(100 + i % 60000);
    return img;
}

const uint16_t* Pixel(const std::vector<uint16_t>& img, int w, int x, int y)
{
    return &img[(size_t(y) * w + x) * 3];
}

} // namespace

TEST_F(AlignWarpTest, RotationMeasureRatesAndEarlyExit)
{
    const int w = 100, h = 100;
    MP_align_rotate_centerabtastrate = 100;  // every pixel
    MP_align_rotate_abtastrate = 10;         // every 10th row and column
    // the image differs from the master except on columns 0, 10, 20, ...
    std::vector<uint8_t> master(size_t(w) * h, 0), image(master.size(), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 10)
            image[size_t(y) * w + x] = 0;
    EXPECT_FLOAT_EQ(MP_CalcRotatedMTBCongruence(master.data(), image.data(), w, h, 0.0f, 50.0f, 50.0f, 0.0f), 0.1f);
    EXPECT_FLOAT_EQ(MP_CalcRotatedMTBCongruence(master.data(), image.data(), w, h, 0.0f, 50.01f, 50.0f, 0.0f), 1.0f);

    // a half turn maps row and column 0 outside: those samples stay in the count as mismatches
    std::vector<uint8_t> ones(master.size(), 1);
    EXPECT_NEAR(MP_CalcRotatedMTBCongruence(ones.data(), ones.data(), w, h, 3.1415927f, 50.0f, 50.0f, 0.0f),
                float((w - 1) * (h - 1)) / float(w * h), 1e-6f);

    // upper half mismatching, lower half matching: 0.5 in full, early exit against a high bound
    std::vector<uint8_t> half(master.size(), 1);
    std::fill(half.begin() + size_t(w) * (h / 2), half.end(), 0);
    EXPECT_FLOAT_EQ(MP_CalcRotatedMTBCongruence(master.data(), half.data(), w, h, 0.0f, 50.0f, 50.0f, 0.0f), 0.5f);
    EXPECT_LT(MP_CalcRotatedMTBCongruence(master.data(), half.data(), w, h, 0.0f, 50.0f, 50.0f, 0.9f), 0.1f);
    MP_align_rotate_singleskip = 0;
    EXPECT_FLOAT_EQ(MP_CalcRotatedMTBCongruence(master.data(), half.data(), w, h, 0.0f, 50.0f, 50.0f, 0.9f), 0.5f);
    EXPECT_EQ(MP_CalcRotatedMTBCongruence(nullptr, half.data(), w, h, 0.0f, 50.0f, 50.0f, 0.0f), 0.0f);
}

TEST_F(AlignWarpTest, ZoomMeasureLeavesOutTheBorder)
{
    const int w = 100, h = 100;
    MP_align_zoom_centerabtastrate = 100;
    std::vector<uint8_t> master(size_t(w) * h, 2), image = master;
    // a mismatching frame of 5 pixels
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 5 || y < 5 || x >= w - 5 || y >= h - 5)
                image[size_t(y) * w + x] = 3;
    std::vector<int> columns(29999);
    struct Case
    {
        int border;
        float expected;
    };
    // centre rate 100: one sample per pixel, border u = trunc(100 * percent / 100) samples per side
    const Case cases[] = {{0, 8100.0f / 10000.0f}, {5, 1.0f}, {3, 8100.0f / float(94 * 94)}};
    for (const Case& c : cases) {
        MP_align_zoom_border_percent = c.border;
        EXPECT_FLOAT_EQ(MP_CalcZoomedMTBCongruence(columns.data(), master.data(), image.data(), w, h, 1.0f, 50.0f,
                                                   50.0f, 0.0f),
                        c.expected)
            << "border " << c.border;
    }
}

TEST_F(AlignWarpTest, RotationWarpKeepsPixelsWithoutSource)
{
    const int w = 40, h = 30;
    const auto src = Numbered(w, h);
    for (int curve : {0, 1}) {
        SCOPED_TRACE(curve);
        // identity corners copy the image (interpolated rows may land a hair
        // below the integer row: at most one unit off)
        const int tol = curve >= 1 ? 1 : 0;
        std::vector<uint16_t> dst(src.size(), 7);
        MP_RotateRowsRGB48(curve, w, h, 0, h, 0, 0, float(w), 0, 0, float(h), float(w), float(h), dst.data(),
                           src.data());
        for (size_t i = 0; i < dst.size(); ++i)
            ASSERT_NEAR(dst[i], src[i], tol) << i;
        // source moved 3 columns right and 2 rows down: the last columns and
        // rows have no source and keep what dst held
        std::fill(dst.begin(), dst.end(), 7);
        MP_RotateRowsRGB48(curve, w, h, 0, h, 3, 2, float(w + 3), 2, 3, float(h + 2), float(w + 3), float(h + 2),
                           dst.data(), src.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint16_t* d = Pixel(dst, w, x, y);
                if (x < w - 3 && y < h - 2)
                    ASSERT_NEAR(d[1], Pixel(src, w, x + 3, y + 2)[1], tol) << x << "," << y;
                else
                    ASSERT_EQ(d[1], 7) << x << "," << y;
            }
        // a band writes only its rows
        std::fill(dst.begin(), dst.end(), 7);
        MP_RotateRowsRGB48(curve, w, h, 10, 12, 0, 0, float(w), 0, 0, float(h), float(w), float(h), dst.data(),
                           src.data());
        EXPECT_EQ(Pixel(dst, w, 5, 9)[0], 7);
        EXPECT_NEAR(Pixel(dst, w, 5, 11)[0], Pixel(src, w, 5, 11)[0], tol);
        EXPECT_EQ(Pixel(dst, w, 5, 12)[0], 7);
    }
}

TEST_F(AlignWarpTest, ZoomWarpWithAndWithoutColumnTable)
{
    const int w = 64, h = 48;
    const auto src = GreyImage(w, h, Identity);
    const float s = 1.25f, cx = 20.0f, cy = 30.0f;
    const float x0 = (0.0f - cx) * s + cx, x1 = (float(w) - cx) * s + cx;
    const float y0 = (0.0f - cy) * s + cy, y1 = (float(h) - cy) * s + cy;
    std::vector<MP_ZoomColumn> table(w);
    for (int curve : {1, 3}) {
        SCOPED_TRACE(curve);
        MP_UI_CalcZoomTable(curve);  // the column weights come from the table
        MP_ZoomPrepareColumns(x0, (x1 - x0) / float(w), w, table.data());
        std::vector<uint16_t> plain(src.size(), 7), tabled(src.size(), 7);
        MP_ZoomRowsRGB48(curve, w, h, 0, h, x0, y0, x1, y0, x0, y1, x1, y1, plain.data(), src.data(), nullptr);
        MP_ZoomRowsRGB48(curve, w, h, 0, h, x0, y0, x1, y0, x0, y1, x1, y1, tabled.data(), src.data(),
                         table.data());
        EXPECT_EQ(plain, tabled);
        // the centre keeps its place; rows and columns without source keep dst
        const uint16_t* c = Pixel(plain, w, int(cx), int(cy));
        EXPECT_EQ(c[0], Pixel(src, w, int(cx), int(cy))[0]);
        EXPECT_EQ(Pixel(plain, w, w - 1, int(cy))[0], 7);  // source column 73.75
        EXPECT_EQ(Pixel(plain, w, int(cx), h - 1)[0], 7);  // source row 51.25
        EXPECT_EQ(Pixel(plain, w, 5, 0)[0], 7);            // source row -7.5
        EXPECT_NE(Pixel(plain, w, 5, 8)[0], 7);            // source 1.25, 2.5
    }
    // nearest pixels: the source column of x is the rounded x0 + x * step
    std::vector<uint16_t> nearest(src.size(), 7);
    MP_ZoomRowsRGB48(0, w, h, 0, h, x0, y0, x1, y0, x0, y1, x1, y1, nearest.data(), src.data(), nullptr);
    const float step = (x1 - x0) / float(w);
    for (int x = 0; x < w; ++x) {
        const float v = x0 + float(x) * step + 0.5f;
        const uint16_t* d = Pixel(nearest, w, x, 10);  // source row -7.5 + 10 * 1.25 = 5
        if (v > -1.0f && v < float(w))
            ASSERT_EQ(d[0], Pixel(src, w, int(v), 5)[0]) << x;
        else
            ASSERT_EQ(d[0], 7) << x;
    }
}

// Groups beyond the task pool's 2000 lists run their band work in the calling
// thread instead of queueing nothing.
TEST_F(AlignWarpTest, GroupsBeyondThePoolRunDirectly)
{
    const int w = 160, h = 120;
    const auto master = GreyImage(w, h, Identity);
    std::vector<uint8_t> bm(size_t(w) * h), temp(bm.size());
    MP_CreateMTB(-1, master.data(), bm.data(), w, h, nullptr, nullptr, nullptr);
    MP_BlurByteMap(-1, 2, w, h, bm.data(), temp.data());
    std::vector<uint8_t> bm2(bm.size(), 0xAA);
    MP_CreateMTB(2000, master.data(), bm2.data(), w, h, nullptr, nullptr, nullptr);
    MP_BlurByteMap(2500, 2, w, h, bm2.data(), temp.data());
    EXPECT_EQ(bm2, bm);

    const auto shifted = GreyImage(w, h, [](float x, float y, float& sx, float& sy) {
        sx = x - 6.0f;
        sy = y + 2.0f;
    });
    std::vector<uint16_t> results[2];
    int group[2] = {-1, 2000};
    for (int i = 0; i < 2; ++i) {
        results[i] = shifted;
        float before, after;
        int r[4];
        ASSERT_EQ(MP_AlignScroll(group[i], nullptr, master.data(), results[i].data(), w, h, 0, 1, &before, &after,
                                 &r[0], &r[1], &r[2], &r[3], bm.data()),
                  MP_ALIGN_OK)
            << group[i];
        EXPECT_EQ(r[0], -6);
        EXPECT_EQ(r[1], 2);
    }
    EXPECT_EQ(results[0], results[1]);
    std::vector<uint16_t> copy(master.size(), 0);
    MP_MT_CopyRGB48InGroup(4, 4000, w, h, master.data(), copy.data());
    EXPECT_EQ(copy, master);
}
