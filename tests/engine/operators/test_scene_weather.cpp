// Rain and snow against references drawn drop by drop and flake by flake
// from the drivers' own random draws on small images: column groups, wrapping
// at every edge, the flake records, the sprite sheet, threads, in place, the
// layered finish, empty slots and failing buffers.
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/operators/structure/mp_scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace scene_weather_test {

namespace {

using optest::At;
using optest::Image;

constexpr const char* kRain = "MP_calcPixelRain";
constexpr const char* kSnow = "MP_calcPixelSnow";
// Image slot the snow kernel reads its sprite sheet from. The fixture fills this slot and the
// hostile cases below spoil it, so both must use the same number as the kernel.
constexpr int kSnowSheetSlot = 32;

// The last argument runs against the drawing: transparency 1 gives drops of strength 0. p[4][1] is
// the opacity in percent. At 100 the drawn drops are the result, while a lower value such as 30
// mixes 0.3 of the drawing with 0.7 of the source and costs the kernel a scratch copy.
MP_Params RainParams(float density = 0.5f, float length = 0.5f, float slant = 0.7f, float transparency = 0.3f)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = density;
    p.p[1][0] = length;
    p.p[2][0] = slant;
    p.p[3][0] = transparency;
    p.p[4][0] = 0;
    p.p[4][1] = 100;
    return p;
}

// The preview factor matters more here than for rain, because it scales the number of flakes.
// Tests that compare with the reference pass factors far below 1 to keep the flake count small.
// The opacity sits in p[3][1], not in p[4][1] as for rain.
MP_Params SnowParams(float density, float size, float intensity, float psf)
{
    MP_Params p{};
    p.previewscalingfactor = psf;
    p.p[0][0] = density;
    p.p[1][0] = size;
    p.p[2][0] = intensity;
    p.p[3][0] = 0;
    p.p[3][1] = 100;
    return p;
}

// Drop counts of a reference drawing.
struct RainWraps
{
    int bottom = 0;  // streaks that run past the last row
    int side = 0;    // streaks that leave the left or right edge
};

// Pulls one pixel towards the level 52428 by a 14-bit weight w from 0 to 16384. With w = 8192, a
// value of 20000 becomes 36214; with w = 0 it stays as it is. The sum is at most 16384 * 65535,
// which still fits a signed int.
void RainRefBlend(Image& img, int W, int x, int y, int w)
{
    for (int c = 0; c < 3; ++c) {
        unsigned short& v = img[(size_t(y) * W + x) * 3 + c];
        // The shift drops the fraction at every blend, so where drops overlap, the last bits
        // depend on the order in which they are drawn.
        v = static_cast<unsigned short>((w * 52428 + int(v) * (16384 - w)) >> 14);
    }
}

// The drops drawn one after another, the quarters first, then the halves,
// then the rest, each group in index order.
Image RainReference(const Image& src, int W, int H, const MP_Params& p, RainWraps* wraps)
{
    // Positions, lengths, strengths and groups come from the driver's own generator, so the
    // reference checks the drawing and not the random draws.
    SRainDrops d;
    MP_SceneRainMakeDrops(W, H, &p, &d);
    const int n = int(d.x.size());
    const float slant = (p.p[2][0] - 0.5f) * 2.0f;
    Image img = src;
    // Group numbers as MP_SceneRainGroup returns them: 0 to 3 for a quarter, 10 and 11 for the
    // left and right half, -1 for drops that fit neither or touch an edge. This order must match
    // the kernel's, or overlapping drops would round differently and the exact comparisons would
    // fail.
    const std::vector<std::vector<int>> waves = {{0, 1, 2, 3}, {10, 11}, {-1}};
    for (const auto& wave : waves)
        for (int k = 0; k < n; ++k) {
            if (std::find(wave.begin(), wave.end(), d.group[k]) == wave.end())
                continue;
            // Start rows are spread evenly by index: with n = 100 and H = 50, drop 99 starts in
            // row 49. Float rounding can lift the product to H for the last drops, so that case
            // wraps to the top.
            int y0 = int(float(k) * ((1.0f / float(n)) * float(H)));
            if (y0 >= H)
                y0 -= H;
            float x = d.x[k];
            const int li = int(d.length[k]), xi = int(x);
            // True when no row of the streak can wrap. The slant moves x by at most one column a
            // row, so li columns on either side, plus the right neighbour that shares the weight,
            // bound the reach.
            const bool plain = y0 + li < H && xi - li >= 1 && xi + li + 1 < W;
            if (y0 + li >= H && li > 0)
                ++wraps->bottom;
            for (int i = 0; i < li; ++i) {
                const float t = float(i) * (1.0f / d.length[k]);
                // The streak brightens over its first 80 percent and fades out over the rest. With
                // length 10, row 4 has t = 0.4 and pr = 0.5, and row 9 has t = 0.9 and again pr =
                // 0.5.
                const float pr = t < 0.8f ? t * 1.25f : 1.0f - (t - 0.8f) * 5.0f;
                // A modulo rather than one subtraction, because a streak may be longer than the
                // image is high.
                const int y = (y0 + i) % H;
                if (plain) {
                    const int c = int(x);
                    // The weight is split between two neighbouring columns by the fraction of x:
                    // at x = 10.25, column 10 gets 0.75 and column 11 gets 0.25.
                    const float u = 1.0f - (x - float(c));
                    // Strength times 16384 is formed first here, whereas the wrapping branch
                    // multiplies from left to right. The two groupings can round differently, and
                    // the results are compared to the bit, so they must not be merged.
                    const float ps = pr * (d.strength[k] * 16384.0f);
                    RainRefBlend(img, W, c, y, int(u * ps));
                    RainRefBlend(img, W, c + 1, y, int((1.0f - u) * ps));
                } else {
                    // One correction a row is enough, since x changes by at most 1 between rows.
                    if (x < 0) {
                        x += float(W);
                        ++wraps->side;
                    } else if (x >= float(W)) {
                        x -= float(W);
                        ++wraps->side;
                    }
                    const int c = int(x);
                    const float u = 1.0f - (x - float(c));
                    RainRefBlend(img, W, c, y, int(u * pr * d.strength[k] * 16384.0f));
                    RainRefBlend(img, W, c + 1 < W ? c + 1 : 0, y, int((1.0f - u) * pr * d.strength[k] * 16384.0f));
                    // The right-hand share has gone to column 0. This counts rows rather than
                    // drops, so one streak can add several; the tests only ask whether the count
                    // is above zero.
                    if (c + 1 >= W)
                        ++wraps->side;
                }
                x += slant;
            }
        }
    return img;
}

// Sprite sheet: shape tiles (column a, row o) hold a disc of radius
// 4 + 3 a + o; mask tiles (column 8, row b) a ramp that starts at 20000 b / 9.
unsigned short* DrawSnowSheet()
{
    const int W = 576, H = 640;
    unsigned short* s = static_cast<unsigned short*>(std::malloc(size_t(W) * H * 6));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int tx = x / 64, ty = y / 64, u = x % 64, v = y % 64;
            unsigned short g;
            if (tx < 8) {
                // Radii run from 4 to 34, so the largest discs are cut off by the tile's edges.
                // The brightness falls with u + v, at most by 300 * 126, and stays positive.
                const double r = 4 + 3 * tx + ty, dx = u - 31.5, dy = v - 31.5;
                g = dx * dx + dy * dy <= r * r ? static_cast<unsigned short>(65535 - 300 * (u + v)) : 0;
            } else {
                // The highest value is 20000 + 500 * 63 + 100 * 63 = 57800, which fits 16 bits.
                // Column and row have different slopes, so swapping them while reading changes the
                // result.
                g = static_cast<unsigned short>(20000 * ty / 9 + 500 * u + 100 * v);
            }
            unsigned short* px = s + (size_t(y) * W + x) * 3;
            px[0] = 1234;  // only green is read
            px[1] = g;
            px[2] = 4321;
        }
    return s;
}

// The flakes drawn one after another, every pixel wrapped once.
Image SnowReference(const Image& src, int W, int H, const MP_Params& p, const unsigned short* sheet)
{
    const long long n = MP_SceneSnowFlakesPerLayer(&p);
    // Ten layers follow one another in the array, each with n records of MP_SNOW_RECORD ints.
    std::vector<int> rec(size_t(n) * 10 * MP_SNOW_RECORD);
    if (n > 0)
        MP_SceneSnowMakeFlakes(W, H, &p, n, rec.data());
    Image img = src;
    for (long long f = 0; f < n * 10; ++f) {
        const int* r = &rec[size_t(f) * MP_SNOW_RECORD];
        // A higher class in r[0] means a smaller flake: the tile is cropped by 3 * r[0] pixels on
        // every side. Class 9 keeps 27 to 36, which is 10 x 10 pixels, and class 0 would keep all
        // 64.
        const int t = std::min(31, std::max(0, 3 * r[0]));
        for (int j = t; j <= 63 - t; ++j) {
            int row = r[11] + j;
            // Wraps once only; what still lies outside is dropped. In an image 20 rows high, a
            // flake at row 5 reaches 45 at j = 40, wraps to 25 and is skipped.
            if (row >= H)
                row -= H;
            if (row >= H)
                continue;
            for (int c = t; c <= 63 - t; ++c) {
                int col = r[10] + c;
                if (col >= W)
                    col -= W;
                if (col >= W)
                    continue;
                // A flake is the sum of three shape and mask pairs: r[1..3] pick the shape
                // columns, r[4..6] the mask rows and r[7..9] the weights. The class r[0] also
                // picks the shape row.
                int Q = 0;
                for (int k = 0; k < 3; ++k) {
                    // Halving both samples to 15 bits keeps their product within a signed int:
                    // 32767 * 32767 is just below 2^30.
                    const int shape = sheet[((size_t(r[0]) * 64 + j) * 576 + r[1 + k] * 64 + c) * 3 + 1] >> 1;
                    const int mask = sheet[((size_t(r[4 + k]) * 64 + j) * 576 + 512 + c) * 3 + 1] >> 1;
                    // Each pair is shifted down before it is added, so fractions are lost three
                    // times. Summing first would give other last bits.
                    Q += (((shape * mask) >> 14) * r[7 + k]) >> 14;
                }
                for (int ch = 0; ch < 3; ++ch) {
                    unsigned short& v = img[(size_t(row) * W + col) * 3 + ch];
                    // Flakes add light and stop at 65535. As long as Q is not negative, the order
                    // of the flakes does not change the result, unlike the blending of rain drops.
                    v = static_cast<unsigned short>(std::min(65535, int(v) + Q));
                }
            }
        }
    }
    return img;
}

class SceneWeather : public structtex::TextureTest
{
protected:
    // Fills the slot directly through MP_UI_SetImageSlot, so it has to enter the slot in m_slots
    // itself. The returned pointer lets the reference read the same pixels that were given to the
    // slot.
    unsigned short* PutSnowSheet()
    {
        unsigned short* s = DrawSnowSheet();
        MP_UI_SetImageSlot(kSnowSheetSlot, 576, 640, s, 6);
        m_slots.insert(kSnowSheetSlot);
        return s;
    }
};

}  // namespace

// A drop covers the columns int(x) - int(length) - 1 to int(x) + int(length) + 1, on both sides
// because the function is not told the slant. Drops in different quarters therefore share no
// column, and neither do drops in the two halves.
TEST_F(SceneWeather, RainColumnGroups)
{
    struct Case
    {
        float x, length;
        int width, group;
    };
    // width 100: quarters 25, 50, 75, halves 50.
    const Case cases[] = {
        {10.5f, 3.9f, 100, 0},    // columns 6..14
        {4.0f, 3.0f, 100, 0},     // lo = 0
        {3.0f, 3.0f, 100, -1},    // lo = -1 wraps round the left edge: not the left half either
        {21.0f, 3.0f, 100, 10},   // hi = 25 is the next quarter's
        {30.0f, 2.0f, 100, 1},
        {60.0f, 5.0f, 100, 2},
        {90.0f, 5.0f, 100, 3},
        {96.0f, 3.0f, 100, -1},   // hi = 100 wraps to column 0: not the right half
        {24.0f, 5.0f, 100, 10},   // straddles the first quarter's end
        {70.0f, 8.0f, 100, 11},
        {50.0f, 2.0f, 100, -1},   // lo = 47 < 50
        {48.0f, 3.0f, 100, -1},   // straddles the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.length);
        EXPECT_EQ(MP_SceneRainGroup(c.x, c.length, c.width), c.group);
    }
}

TEST_F(SceneWeather, RainDropCountAndTransparency)
{
    // "Dichte" 0: d = 0.01, N = (W + H) / 2.
    const MP_Params sparse = RainParams(0.0f), dense = RainParams(1.0f);
    EXPECT_EQ(MP_SceneRainDropCount(300, 200, &sparse), 250);
    EXPECT_EQ(MP_SceneRainDropCount(300, 200, &dense), 25000);
    // "Transparenz" 1: strength 0, every pixel as it was, to the bit.
    const int W = 40, H = 30;
    const Image src = structtex::DetailImage(W, H);
    // Strength 0 makes every blend weight 0, and (v * 16384) >> 14 gives back v exactly, however
    // many drops cross the pixel.
    EXPECT_EQ(optest::RunOp(kRain, W, H, src, RainParams(1.0f, 1.0f, 0.9f, 1.0f)), src);
    EXPECT_EQ(optest::RunInPlace(kRain, W, H, src, RainParams(1.0f, 1.0f, 0.9f, 1.0f)), src);
}

TEST_F(SceneWeather, RainMatchesTheDropByDropReference)
{
    struct Case
    {
        const char* what;
        int W, H;
        MP_Params p;
    };
    const Case cases[] = {
        {"slant right", 64, 48, RainParams(0.6f, 0.8f, 0.9f, 0.0f)},
        {"slant left, long", 50, 81, RainParams(0.4f, 1.0f, 0.0f, 0.2f)},
        {"upright, sparse", 33, 20, RainParams(0.0f, 0.5f, 0.5f, 0.5f)},
        {"narrow", 5, 40, RainParams(1.0f, 0.7f, 0.8f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image src = structtex::DetailImage(c.W, c.H);
        RainWraps wraps;
        const Image ref = RainReference(src, c.W, c.H, c.p, &wraps);
        // Make sure the drawn drops really reach the wrapping code; otherwise a match would prove
        // nothing about the edges.
        EXPECT_GT(wraps.bottom, 0);
        // Upright drops never move sideways, so whether one touches the right edge is left to the
        // random draw and is not asserted.
        if (c.p.p[2][0] != 0.5f) {
            EXPECT_GT(wraps.side, 0);
        }
        EXPECT_NE(ref, src);
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(optest::RunOp(kRain, c.W, c.H, src, c.p), ref) << threads;
            EXPECT_EQ(optest::RunInPlace(kRain, c.W, c.H, src, c.p), ref) << threads;
        }
    }
}

TEST_F(SceneWeather, RainLayeredFinishAndFailingBuffers)
{
    const int W = 41, H = 70;
    const Image src = structtex::DetailImage(W, H);
    const MP_Params plain = RainParams(0.8f, 0.8f, 0.3f, 0.0f);
    // RainReference counts through this pointer without a null check, so it is needed although the
    // counts are not used here.
    RainWraps wraps;
    const Image drawn = RainReference(src, W, H, plain, &wraps);
    MP_Params layered = plain;
    layered.p[4][1] = 30;
    Image one;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        const Image out = optest::RunOp(kRain, W, H, src, layered);
        EXPECT_EQ(optest::RunInPlace(kRain, W, H, src, layered), out);
        // The run with one thread is the yardstick for the others, so 1 has to stay first in the
        // list.
        if (threads == 1)
            one = out;
        EXPECT_EQ(out, one);
    }
    for (size_t i = 0; i < src.size(); ++i) {
        const float o = float(src[i]) * (1.0f / 65535.0f), e = float(drawn[i]) * (1.0f / 65535.0f);
        const float d = std::min(1.0f, std::max(0.0f, (1.0f - 0.3f) * o + 0.3f * e));
        ASSERT_NEAR(one[i], int(d * 65535.0f), 1) << i;
    }
    // Plain: four drop arrays; layered: the scratch copy and the four arrays.
    struct Case
    {
        const MP_Params* p;
        int requests;
    };
    for (const Case& c : {Case{&plain, 4}, Case{&layered, 5}}) {
        for (int fail = 1; fail <= c.requests; ++fail) {
            SCOPED_TRACE(testing::Message() << c.requests << " requests, failing " << fail);
            MP_SetAllocFailAt(fail);
            // A failed run must return -1 and yield only 7s, so no drawn pixel may have got
            // through.
            EXPECT_EQ(optest::RunOp(kRain, W, H, src, *c.p, -1), Image(src.size(), 7));
            Image inplace = src;
            MP_Params q = *c.p;
            // Armed again, so that the in-place run meets the same failing request. Its image must
            // stay equal to the source, which means every buffer has to be obtained before the
            // first pixel is written.
            MP_SetAllocFailAt(fail);
            EXPECT_EQ(MP_ExecuteKernelCPU(kRain, W, H, inplace.data(), inplace.data(), 6, 6, &q, -1, 0, 0), -1);
            EXPECT_EQ(inplace, src);
            MP_SetAllocFailAt(0);
        }
    }
}

TEST_F(SceneWeather, SnowFlakeRecords)
{
    // Preview factor 1, "Dichte" 1: 40,000 flakes a layer, 400,000 records.
    struct Count
    {
        float density, psf;
        long long perLayer;
    };
    // The count grows in proportion to the preview factor. NaN and negative factors must give 0,
    // because the count sizes an array.
    for (const Count& c : {Count{1.0f, 1.0f, 40000}, Count{0.0f, 1.0f, 400}, Count{1.0f, 2.5f, 100000},
                           Count{1.0f, std::nanf(""), 0}, Count{1.0f, -1.0f, 0}}) {
        const MP_Params q = SnowParams(c.density, 0.5f, 0.5f, c.psf);
        EXPECT_EQ(MP_SceneSnowFlakesPerLayer(&q), c.perLayer) << c.density << " " << c.psf;
    }

    const MP_Params p = SnowParams(0.1f, 1.0f, 1.0f, 1.0f);
    const long long n = MP_SceneSnowFlakesPerLayer(&p);
    std::vector<int> a(size_t(n) * 10 * MP_SNOW_RECORD), b(a.size()), c(a.size());
    MP_SceneSnowMakeFlakes(300, 200, &p, n, a.data());
    MP_SceneSnowMakeFlakes(300, 200, &p, n, b.data());
    // Same settings but another width: the records must differ, while the repeated call above must
    // give identical ones.
    MP_SceneSnowMakeFlakes(310, 200, &p, n, c.data());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    int larger = 0;
    for (long long f = 0; f < n * 10; ++f) {
        const int* r = &a[size_t(f) * MP_SNOW_RECORD];
        if (f < n) {
            ASSERT_EQ(r[0], 9) << "layer 0 holds only the 10 x 10 class";
        }
        ASSERT_GE(r[0], 1) << "no full tile at preview factor 1";
        ASSERT_LE(r[0], 9);
        for (int k = 0; k < 3; ++k) {
            // These bounds keep the sheet lookups inside the 8 shape columns and the 10 mask rows.
            ASSERT_LT(r[1 + k], 8);
            ASSERT_LT(r[4 + k], 10);
        }
        ASSERT_LT(r[10], 300);
        ASSERT_LT(r[11], 200);
        if (r[0] < 9)
            ++larger;
    }
    EXPECT_GT(larger, 0);
}

TEST_F(SceneWeather, SnowMatchesTheFlakeByFlakeReference)
{
    const unsigned short* sheet = PutSnowSheet();
    struct Case
    {
        const char* what;
        int W, H;
        MP_Params p;
    };
    const Case cases[] = {
        {"few large flakes, all wrapping", 70, 50, SnowParams(0.0f, 1.0f, 1.0f, 0.02f)},
        {"image smaller than a tile", 30, 20, SnowParams(0.2f, 0.5f, 0.6f, 0.01f)},
        {"more flakes", 90, 130, SnowParams(0.05f, 0.3f, 0.4f, 0.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A flat 20000 leaves 45535 of headroom, so flakes show up before the sum is cut off at
        // 65535.
        const Image src = optest::Grey(c.W, c.H, 20000);
        const Image ref = SnowReference(src, c.W, c.H, c.p, sheet);
        EXPECT_NE(ref, src);
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(optest::RunOp(kSnow, c.W, c.H, src, c.p), ref) << threads;
            EXPECT_EQ(optest::RunInPlace(kSnow, c.W, c.H, src, c.p), ref) << threads;
        }
    }
    // Layered at opacity 60: the flakes mixed over the unaltered source.
    const int W = 64, H = 40;
    const Image src = structtex::DetailImage(W, H);
    MP_Params p = SnowParams(0.0f, 0.8f, 1.0f, 0.03f);
    const Image drawn = SnowReference(src, W, H, p, sheet);
    p.p[3][1] = 60;
    MP_InitThreadCount(3);
    const Image out = optest::RunOp(kSnow, W, H, src, p);
    EXPECT_EQ(optest::RunInPlace(kSnow, W, H, src, p), out);
    for (size_t i = 0; i < src.size(); ++i) {
        const float o = float(src[i]) * (1.0f / 65535.0f), e = float(drawn[i]) * (1.0f / 65535.0f);
        const float d = std::min(1.0f, std::max(0.0f, (1.0f - 0.6f) * o + 0.6f * e));
        ASSERT_NEAR(out[i], int(d * 65535.0f), 1) << i;
    }
}

TEST_F(SceneWeather, SnowAbovePreviewFactorOneSizesItsArray)
{
    // Twice the flakes the old fixed array held: the array follows the count.
    PutSnowSheet();
    const int W = 16, H = 16;
    MP_Params p = SnowParams(1.0f, 0.5f, 0.01f, 2.0f);
    EXPECT_EQ(MP_SceneSnowFlakesPerLayer(&p), 80000);
    // That makes 800,000 records over the ten layers. No reference is drawn here; the run has to
    // succeed and change the image.
    const Image out = optest::RunOp(kSnow, W, H, optest::Grey(W, H, 100), p);
    EXPECT_NE(out, optest::Grey(W, H, 100));
}

TEST_F(SceneWeather, SnowSlotsAndFailingBuffers)
{
    const int W = 20, H = 15;
    const Image src = structtex::DetailImage(W, H);
    MP_Params plain = SnowParams(0.1f, 0.5f, 0.5f, 0.05f);
    MP_Params layered = plain;
    layered.p[3][1] = 50;
    for (structtex::Hostile h : structtex::kHostile) {
        SCOPED_TRACE(structtex::HostileName(h));
        switch (h) {
        case structtex::Hostile::Empty: Empty(kSnowSheetSlot); break;
        case structtex::Hostile::OneByOne: PutRaw(kSnowSheetSlot, 1, 1, 6); break;
        // The sheet has 6 bytes a pixel, so the wrong format here is 3, the reverse of the fog
        // test's case of the same name.
        case structtex::Hostile::Rgb48: PutRaw(kSnowSheetSlot, 576, 640, 3); break;
        case structtex::Hostile::RowShort: PutRaw(kSnowSheetSlot, 576, 639, 6); break;
        }
        for (const MP_Params* p : {&plain, &layered}) {
            EXPECT_EQ(optest::RunOp(kSnow, W, H, src, *p, -1), Image(src.size(), 7));
            Image inplace = src;
            MP_Params q = *p;
            EXPECT_EQ(MP_ExecuteKernelCPU(kSnow, W, H, inplace.data(), inplace.data(), 6, 6, &q, -1, 0, 0), -1);
            EXPECT_EQ(inplace, src);
        }
    }
    // A valid sheet is needed again, so that the failures below come from the memory requests and
    // not from the slot.
    PutSnowSheet();
    struct Case
    {
        const MP_Params* p;
        int requests;  // flake array, then the scratch copy
    };
    for (const Case& c : {Case{&plain, 1}, Case{&layered, 2}}) {
        for (int fail = 1; fail <= c.requests; ++fail) {
            SCOPED_TRACE(testing::Message() << c.requests << " requests, failing " << fail);
            MP_SetAllocFailAt(fail);
            EXPECT_EQ(optest::RunOp(kSnow, W, H, src, *c.p, -1), Image(src.size(), 7));
            Image inplace = src;
            MP_Params q = *c.p;
            MP_SetAllocFailAt(fail);
            EXPECT_EQ(MP_ExecuteKernelCPU(kSnow, W, H, inplace.data(), inplace.data(), 6, 6, &q, -1, 0, 0), -1);
            EXPECT_EQ(inplace, src);
            MP_SetAllocFailAt(0);
        }
    }
}

}  // namespace scene_weather_test
