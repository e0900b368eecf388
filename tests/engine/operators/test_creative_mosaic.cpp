// Photo and theme mosaics: block sizes and tile counts, the library's order,
// ties, the edge sliver, black blocks, a theme of flat photos, empty and
// too small theme slots, in place against two buffers and 1, 3 and 8 threads.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/creative/mp_generators.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdlib>

namespace creative_mosaic_test {

namespace {

using creativetest::Image;
using creativetest::Record;

class CreativeMosaic : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        for (int slot = 540; slot <= 542; ++slot)
            MP_FreeImageSlot(slot);
        optest::OperatorTest::TearDown();
    }
};

MP_Params PhotoRecord(float fine, float crops, float tint)
{
    MP_Params p = Record(3);
    p.p[0][0] = fine;
    p.p[1][0] = crops;
    p.p[2][0] = tint;
    return p;
}

MP_Params ThemeRecord(float type, float fine, float tint)
{
    MP_Params p = Record(3);
    p.p[0][0] = type;
    p.p[1][0] = fine;
    p.p[2][0] = tint;
    return p;
}

// A theme of 6 x 6 flat photos of pw x ph pixels, photo k in colour(k).
template <class Colour>
void FillTheme(int slot, int pw, int ph, Colour colour)
{
    const int w = pw * 6, h = ph * 6;
    auto* px = static_cast<unsigned short*>(std::malloc(size_t(w) * size_t(h) * 6));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colour((y / ph) * 6 + x / pw, px + (size_t(y) * size_t(w) + size_t(x)) * 3);
    MP_UI_SetImageSlot(slot, w, h, px, 6);
}

SMosaicSetup MosaicSetup(int w, int h, const MP_Params& p, int theme)
{
    return MP_MosaicSetup(w, h, &p, theme);
}

unsigned short ThemeGrey(int k)
{
    return static_cast<unsigned short>(1000 + k * 1800);
}

TEST_F(CreativeMosaic, BlockSizesAndTileCounts)
{
    SMosaicSetup s = MosaicSetup(5000, 2000, PhotoRecord(1.0f, 0.0f, 0.5f), 0);
    EXPECT_EQ(s.tw, 40);
    EXPECT_EQ(s.th, 16);
    EXPECT_EQ(s.tiles, 20);
    s = MosaicSetup(5000, 300, PhotoRecord(0.0f, 1.0f, 0.5f), 0);
    EXPECT_EQ(s.tw, 150);
    EXPECT_EQ(s.th, 9);
    EXPECT_EQ(s.tiles, 2000);
    s = MosaicSetup(100, 100, PhotoRecord(1.0f, 0.56f, 0.5f), 0);
    EXPECT_EQ(s.tw, 5);
    EXPECT_EQ(s.th, 5);
    s = MosaicSetup(5000, 1000, ThemeRecord(1.0f, 1.0f, 0.5f), 1);
    EXPECT_EQ(s.tw, 20);
    EXPECT_EQ(s.th, 5);
    EXPECT_EQ(s.tiles, 180);
    EXPECT_EQ(s.slot, 542);
    EXPECT_EQ(MosaicSetup(100, 100, ThemeRecord(0.5f, 1.0f, 0.5f), 1).slot, 541);
    EXPECT_EQ(MosaicSetup(100, 100, ThemeRecord(7.0f, 1.0f, 0.5f), 1).slot, 542);
}

TEST_F(CreativeMosaic, LibraryOrderIsCropExponentOrientation)
{
    const int w = 20, h = 20;
    const Image src = creativetest::Noise(w, h, 31);
    SMosaicSetup s = MosaicSetup(w, h, PhotoRecord(1.0f, 1.0f / 9.0f, 0.0f), 0);  // 2 x 2 crops
    ASSERT_EQ(s.crops, 2);
    ASSERT_EQ(s.tw, 5);
    const size_t tile = size_t(s.tw) * size_t(s.th) * 3;
    Image library(tile * size_t(s.tiles)), crop(tile);
    MP_MosaicBuildPhotoLibrary(s, w, h, src.data(), library.data(), crop.data());
    const float ex[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
    for (int c = 0; c < 4; ++c)
        for (int e = 0; e < 5; ++e)
            for (int o = 0; o < 4; ++o) {
                const unsigned short* t = &library[size_t((c * 5 + e) * 4 + o) * tile];
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 5; ++x) {
                        const int sx = (o >= 2 ? 4 - x : x), sy = (o == 1 || o == 3 ? 4 - y : y);
                        // 2 x 2 crop pixels from 10 x 10 crop (c / 2, c % 2).
                        const int cx = (c % 2) * 10 + sx * 2, cy = (c / 2) * 10 + sy * 2;
                        for (int k = 0; k < 3; ++k) {
                            double m = 0;
                            for (int dy = 0; dy < 2; ++dy)
                                for (int dx = 0; dx < 2; ++dx)
                                    m += optest::At(src, w, cx + dx, cy + dy, k);
                            const double want = std::pow(m / 4.0 / 65535.0, double(ex[e])) * 65535.0;
                            ASSERT_NEAR(t[(y * 5 + x) * 3 + k], want, e == 0 ? 40.0 : 4.0)
                                << c << " " << e << " " << o << " " << x << "," << y;
                        }
                    }
            }
}

TEST_F(CreativeMosaic, FirstOfEqualTilesWinsAndSliverIsMatchedOnItsColumns)
{
    // Block of 5 x 5 at 30000; tiles at +100, -100 and +100: the first wins.
    const int tw = 8, th = 5;
    const size_t tile = size_t(tw) * th * 3;
    Image src(size_t(5) * 5 * 3, 30000);
    Image library(tile * 4);
    for (size_t i = 0; i < tile; ++i) {
        library[i] = 30400;
        library[tile + i] = 29900;
        library[2 * tile + i] = 30100;
        library[3 * tile + i] = 29900;
    }
    EXPECT_EQ(MP_MosaicChooseTile(src.data(), 5, 0, 0, 5, 5, library.data(), 4, tw, th), 1);
    // Tile 3 differs from tile 1 only beyond the block's five columns.
    for (int y = 0; y < th; ++y)
        for (int x = 5; x < tw; ++x)
            for (int k = 0; k < 3; ++k)
                library[tile * 3 + size_t(y * tw + x) * 3 + k] = 0;
    std::swap_ranges(library.begin() + tile, library.begin() + 2 * tile, library.begin() + 3 * tile);
    EXPECT_EQ(MP_MosaicChooseTile(src.data(), 5, 0, 0, 5, 5, library.data(), 4, tw, th), 1);
}

TEST_F(CreativeMosaic, TiedOrientationsPaintTheUnturnedTile)
{
    // Top rows dark, bottom rows bright: the block under a flat mid tone ties
    // the crop with its flipped copy; the unturned one is painted.
    const int w = 10, h = 10;
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                src[(size_t(y) * w + x) * 3 + k] = y < 5 ? 10000 : 50000;
    // One crop, no tint: every block takes one of the 20 tiles as it is.
    const Image out = optest::RunOp("MP_calcPixelFotoMosaik", w, h, src, PhotoRecord(1.0f, 0.0f, 0.0f));
    // Top-left block (rows 0..4, all 10000): best at exponent 4, where the
    // crop (dark above) and its flipped copy tie; the unturned comes first.
    EXPECT_LT(optest::At(out, w, 0, 0), optest::At(out, w, 0, 4));
    // Bottom-left block (all 50000): the same tie at another exponent.
    EXPECT_LT(optest::At(out, w, 0, 5), optest::At(out, w, 0, 9));
    EXPECT_GT(optest::At(out, w, 0, 5), optest::At(out, w, 0, 0));
}

TEST_F(CreativeMosaic, EdgeSliverAndBlackBlocks)
{
    // 1005 columns in blocks of 8: the last block is a sliver of 5.
    const int w = 1005, h = 12;
    Image src = creativetest::Noise(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 500; ++x)
            optest::SetPixel(src, w, x, y, 0, 0, 0);
    const MP_Params p = PhotoRecord(1.0f, 0.3f, 1.0f);
    ASSERT_EQ(MosaicSetup(w, h, p, 0).tw, 8);
    const Image out = optest::RunOp("MP_calcPixelFotoMosaik", w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 496; ++x)
            ASSERT_EQ(optest::At(out, w, x, y), 0) << x << "," << y;
    // The sliver is painted (the marker 7 is gone) and nothing beyond.
    for (int y = 0; y < h; ++y)
        for (int x = 1000; x < w; ++x)
            EXPECT_NE(optest::At(out, w, x, y, 1), 7) << x << "," << y;
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelFotoMosaik", w, h, src, p), out);
}

TEST_F(CreativeMosaic, ThemeOfFlatPhotosPaintsTheNearestPhoto)
{
    FillTheme(541, 7, 6, [](int k, unsigned short* px) { px[0] = px[1] = px[2] = ThemeGrey(k); });
    const int w = 60, h = 40;
    // Blocks of 5 x 5 (0.4 % never reaches 5 px here), each at a photo's grey.
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned short v = ThemeGrey(((y / 5) * 12 + x / 5) % 36);
            optest::SetPixel(src, w, x, y, v, v, v);
        }
    const Image out = optest::RunOp("MP_calcPixelThemeMosaik", w, h, src, ThemeRecord(0.5f, 1.0f, 0.0f));
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(out[i], src[i], 20) << i;  // tiles within 17 per value tie
}

TEST_F(CreativeMosaic, EmptyOrTinyThemeSlotLeavesTheDestination)
{
    const int w = 30, h = 20;
    const Image src = creativetest::Noise(w, h, 33);
    const Image untouched(src.size(), 7);
    EXPECT_EQ(optest::RunOp("MP_calcPixelThemeMosaik", w, h, src, ThemeRecord(0.0f, 0.5f, 0.5f), -1), untouched);
    auto* tiny = static_cast<unsigned short*>(std::calloc(size_t(30) * 5 * 3, 2));
    MP_UI_SetImageSlot(540, 30, 5, tiny, 6);
    EXPECT_EQ(optest::RunOp("MP_calcPixelThemeMosaik", w, h, src, ThemeRecord(0.0f, 0.5f, 0.5f), -1), untouched);
    FillTheme(540, 2, 2, [](int k, unsigned short* px) { px[0] = px[1] = px[2] = ThemeGrey(k); });
    MP_SetAllocFailAt(2);
    EXPECT_EQ(optest::RunOp("MP_calcPixelThemeMosaik", w, h, src, ThemeRecord(0.0f, 0.5f, 0.5f), -1), untouched);
    MP_SetAllocFailAt(0);
    EXPECT_NE(optest::RunOp("MP_calcPixelThemeMosaik", w, h, src, ThemeRecord(0.0f, 0.5f, 0.5f)), untouched);
}

TEST_F(CreativeMosaic, InPlaceBlendAndThreadsGiveTheSameBytes)
{
    const int w = 73, h = 150;
    const Image src = creativetest::Noise(w, h, 34);
    FillTheme(542, 6, 5, [](int k, unsigned short* px) {
        px[0] = ThemeGrey(k);
        px[1] = ThemeGrey(35 - k);
        px[2] = static_cast<unsigned short>(k * 999);
    });
    for (int theme = 0; theme < 2; ++theme) {
        const char* op = theme ? "MP_calcPixelThemeMosaik" : "MP_calcPixelFotoMosaik";
        MP_Params p = theme ? ThemeRecord(1.0f, 0.9f, 0.4f) : PhotoRecord(0.9f, 0.2f, 0.4f);
        const Image two = optest::RunOp(op, w, h, src, p);
        EXPECT_EQ(optest::RunInPlace(op, w, h, src, p), two) << op;
        for (int threads : {1, 3}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(optest::RunOp(op, w, h, src, p), two) << op << threads;
        }
        MP_InitThreadCount(8);
        p.p[3][1] = 50.0f;
        const Image half = optest::RunOp(op, w, h, src, p);
        for (size_t i = 0; i < src.size(); i += 61)
            EXPECT_NEAR(half[i], (int(src[i]) + int(two[i])) / 2, 2) << op << i;
    }
}

}  // namespace

}  // namespace creative_mosaic_test
