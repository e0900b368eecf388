/*
 * Compares the point samplers with slow reference versions and with hand-worked numbers. The
 * references pick the four neighbouring pixels and 14-bit weights and then mix them in the same
 * fixed-point order as the samplers, so most checks ask for exact equality instead of a tolerance.
 * Clamped samplers repeat the edge pixel outside the image, and wrapped ones continue on the
 * opposite side. The zoom samplers also read the global MP_zoom_table, which must be filled before
 * they are called and keeps its contents from one test to the next.
 */
#include "engine/imaging/mp_samplers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Small RGB48 image with distinct, deterministic values.
struct Img16
{
    int w, h;
    std::vector<unsigned short> px;
    // The seed is fixed, so two images of the same size are identical and a failure can be
    // repeated. The generator relies on unsigned wrap-around, and the upper half of its state is
    // used because the low bits of such a generator repeat quickly.
    Img16(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 3)
    {
        uint32_t s = 12345;
        for (auto& v : px) {
            s = s * 1664525u + 1013904223u;
            v = static_cast<unsigned short>(s >> 16);
        }
    }
    // Samples are interleaved row by row, three to a pixel. Neither accessor checks its position,
    // so callers reduce x and y to the image first.
    int at(int x, int y, int c) const { return px[(size_t(y) * w + x) * 3 + c]; }
    void set(int x, int y, int c, int v) { px[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(v); }
};

// Reference: 2 x 2 fixed-point mix of the four pixels around (x, y) where the
// caller already chose the pixel columns/rows and the 14-bit weights.
int RefMix(int v00, int v01, int v10, int v11, int wx, int wy, int vshift)
{
    // Each column is mixed vertically first, then the two results horizontally, and both steps
    // truncate; another order could differ in the last bit. v00 and v01 are the upper and lower
    // pixel of the left column. A shift of 14 keeps the input scale, while 6 leaves 8-bit input
    // multiplied by 256: 200 * 16384 >> 6 = 51200.
    const long long a = ((long long)v00 * (16384 - wy) + (long long)v01 * wy) >> vshift;
    const long long b = ((long long)v10 * (16384 - wy) + (long long)v11 * wy) >> vshift;
    return int((a * (16384 - wx) + b * wx) >> 14);
}

// Reference clamped sample: pixel positions outside the image read the edge,
// the integer part is floor(x).
int RefClamp16(const Img16& im, double x, double y, int c)
{
    const double fx = std::floor(x), fy = std::floor(y);
    auto cl = [](double v, int n) { return int(v < 0 ? 0 : (v > n - 1 ? n - 1 : v)); };
    // The neighbours are clamped one by one, after the fraction has been fixed by floor. For x =
    // -0.25 floor gives -1, so both columns become 0 and the weight of 0.75 has no effect. For x =
    // 6.75 in a width of 7 both become 6.
    const int x0 = cl(fx, im.w), x1 = cl(fx + 1, im.w), y0 = cl(fy, im.h), y1 = cl(fy + 1, im.h);
    const int wx = int(float(x - fx) * 16384.0f), wy = int(float(y - fy) * 16384.0f);
    return RefMix(im.at(x0, y0, c), im.at(x0, y1, c), im.at(x1, y0, c), im.at(x1, y1, c), wx, wy, 14);
}

// Reference wrap: coordinates reduced in double precision.
int RefWrap16(const Img16& im, double x, double y, int c)
{
    x = std::fmod(x, im.w);
    // fmod keeps the sign of its first argument, so negative results are moved up by one period:
    // -0.25 in a width of 100 becomes 99.75.
    if (x < 0)
        x += im.w;
    y = std::fmod(y, im.h);
    if (y < 0)
        y += im.h;
    const int x0 = int(x), y0 = int(y);
    const int x1 = (x0 + 1) % im.w, y1 = (y0 + 1) % im.h;
    // The fraction is narrowed to float before scaling. At x = -1e-9 it rounds up to 1, the weight
    // becomes the full 16384, and the sample comes wholly from column 0.
    const int wx = int(float(x - x0) * 16384.0f), wy = int(float(y - y0) * 16384.0f);
    return RefMix(im.at(x0, y0, c), im.at(x0, y1, c), im.at(x1, y0, c), im.at(x1, y1, c), wx, wy, 14);
}

void LinearZoomTable()
{
    // Maps a fraction, quantised to 0..255, to a 14-bit weight. Entry 0 is 0 and entry 255 is
    // 16384, so the ends of the curve give one neighbour alone. The table is global; zoom samples
    // read whatever was stored last.
    for (int i = 0; i < 256; ++i)
        MP_zoom_table[i] = int(float(i) / 255.0f * 16384.0f);
}

TEST(Samplers, IntegerPositionsReturnThePixel)
{
    const Img16 im(5, 4);
    LinearZoomTable();
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            int r, g, b;
            // At a whole position the fraction is 0 and the pixel at (x, y) gets all the weight.
            // In the last column and row the missing neighbour therefore has to be handled but
            // must not alter the result.
            MP_BilinearRGB16ClampInt(float(x), float(y), im.w, im.h, im.px.data(), &r, &g, &b);
            EXPECT_EQ(r, im.at(x, y, 0));
            EXPECT_EQ(g, im.at(x, y, 1));
            EXPECT_EQ(b, im.at(x, y, 2));
            MP_BilinearRGB16WrapInt(float(x), float(y), im.w, im.h, im.px.data(), &r, &g, &b);
            EXPECT_EQ(g, im.at(x, y, 1));
            MP_NearestRGB16ClampInt(float(x), float(y), im.w, im.h, im.px.data(), &r, &g, &b);
            EXPECT_EQ(b, im.at(x, y, 2));
            MP_RGB16Pixel p;
            MP_ZoomSampleRGB16(float(x), float(y), im.w, im.h, im.px.data(), &p);
            EXPECT_EQ(p.r, im.at(x, y, 0));
            const MP_RGBFloat f = MP_BilinearRGB16Clamp(float(x), float(y), im.w, im.h, im.px.data());
            EXPECT_FLOAT_EQ(f.g, float(im.at(x, y, 1)) * MP_INV65535);
        }
}

TEST(Samplers, BilinearMidpoints)
{
    // 2 x 2: black, white / white, black in channel 0; a ramp in channel 1.
    Img16 im(2, 2);
    const int v0[4] = {0, 65535, 65535, 0};
    const int v1[4] = {1000, 3000, 5000, 7000};
    for (int i = 0; i < 4; ++i) {
        // i runs along the rows: 0 and 1 are the top row, 2 and 3 the bottom row. Channel 1 is the
        // plane 1000 + 2000x + 4000y, so its expectations can be read off directly: at (0.75,
        // 0.25) it is 1000 + 1500 + 1000 = 3500.
        im.set(i % 2, i / 2, 0, v0[i]);
        im.set(i % 2, i / 2, 1, v1[i]);
        im.set(i % 2, i / 2, 2, 65535);
    }
    struct Case { float x, y; int r, g; };
    const Case cases[] = {
        {0.5f, 0.0f, 32767, 2000},   // 65535 * 8192 >> 14
        {0.25f, 0.0f, 16383, 1500},
        {0.0f, 0.5f, 32767, 3000},
        {0.5f, 0.5f, 32767, 4000},   // (32767 + 32767) / 2
        {0.75f, 0.25f, 40959, 3500}, // a = 16383, b = 49151 -> (16383 * 4096 + 49151 * 12288) >> 14
    };
    for (const Case& c : cases) {
        int r, g, b;
        MP_BilinearRGB16ClampInt(c.x, c.y, 2, 2, im.px.data(), &r, &g, &b);
        EXPECT_EQ(r, c.r) << c.x << "," << c.y;
        EXPECT_EQ(g, c.g) << c.x << "," << c.y;
        EXPECT_EQ(b, 65535);
        // The variants for one or two channels must agree with the three-channel sampler to the
        // last bit, in whichever output format they use.
        EXPECT_EQ(MP_BilinearGreen16ClampInt(c.x, c.y, 2, 2, im.px.data()), c.g);
        EXPECT_FLOAT_EQ(MP_BilinearRed16Clamp(c.x, c.y, 2, 2, im.px.data()), float(c.r) * MP_INV65535);
        unsigned short sr, sg;
        MP_BilinearRedGreen16ClampShort(c.x, c.y, 2, 2, im.px.data(), &sr, &sg);
        EXPECT_EQ(sr, c.r);
        EXPECT_EQ(sg, c.g);
    }
}

TEST(Samplers, ClampedMatchesReferenceInsideAndOutside)
{
    const Img16 im(7, 5);
    // Used for both axes, so the corners outside the image are covered too. The list holds whole
    // positions, the last column at 6.0 and just past it, tiny negatives that floor to -1, and
    // values far outside.
    const float xs[] = {0.0f, 0.3f, 2.5f, 5.9f, 6.0f, 6.75f, 7.2f, 40.0f, -0.25f, -0.999f, -1e-9f, -3.5f, -1e9f, 1e9f};
    for (float x : xs)
        for (float y : xs) {
            int r, g, b;
            MP_BilinearRGB16ClampInt(x, y, im.w, im.h, im.px.data(), &r, &g, &b);
            EXPECT_EQ(r, RefClamp16(im, x, y, 0)) << x << "," << y;
            EXPECT_EQ(g, RefClamp16(im, x, y, 1)) << x << "," << y;
            EXPECT_EQ(b, RefClamp16(im, x, y, 2)) << x << "," << y;
        }
}

TEST(Samplers, ClampedNearAndOutsideEdgesNeverWraps)
{
    // Column 0 dark, column 1 bright: extrapolating left of column 0 would go
    // negative and wrap to a large 16-bit value.
    Img16 im(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int c = 0; c < 3; ++c) {
            im.set(0, y, c, 100);
            im.set(1, y, c, 60000);
            im.set(2, y, c, 65535);
        }
    // For x = -0.25, extrapolation would give 100 - 0.25 * 59900 = -14875, which stored in 16 bits
    // reads as 50661. Minus infinity and NaN have no pixel of their own and are expected to behave
    // like a position left of the image.
    const float xs[] = {-0.25f, -0.5f, -0.999f, -1e-7f, -2.0f, -1e9f, -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()};
    for (float x : xs) {
        unsigned short r, g, b;
        MP_BilinearRGB16ClampShort(x, 1.0f, 3, 3, im.px.data(), &r, &g, &b);
        EXPECT_EQ(r, 100) << x;
        // The bad coordinate is now y. Columns are constant from top to bottom, so whichever row
        // is read, column 1 must give 60000.
        MP_BilinearRGB16ClampShort(1.0f, x, 3, 3, im.px.data(), &r, &g, &b);
        EXPECT_EQ(r, 60000) << x;
        float f[3];
        MP_BilinearRGB16ClampFloat3(x, x, 3, 3, im.px.data(), &f[0], &f[1], &f[2]);
        EXPECT_FLOAT_EQ(f[0], 100 * MP_INV65535) << x;
    }
    // Right/bottom: x = width - 1 + 0.75 and beyond return the last column.
    const float rs[] = {2.0f, 2.75f, 2.9999f, 3.5f, 1e9f, std::numeric_limits<float>::infinity()};
    for (float x : rs) {
        int r, g, b;
        // Row 0.5 mixes two equal rows, so only the horizontal clamp matters. The second check
        // puts the same positions on the y axis, in column 0.
        MP_BilinearRGB16ClampInt(x, 0.5f, 3, 3, im.px.data(), &r, &g, &b);
        EXPECT_EQ(r, 65535) << x;
        EXPECT_EQ(MP_BilinearGreen16ClampInt(0.0f, x, 3, 3, im.px.data()), 100) << x;
    }
}

TEST(Samplers, ClampFloat3StaysInRange)
{
    Img16 im(4, 4);
    // With a pure white image the slightest overshoot in the weights or in the scaling by
    // MP_INV65535 would exceed 1.0. The path below runs diagonally from about (-2.9, 5.1) to (5.8,
    // -1.1), so it crosses the image and leaves it at both ends.
    std::fill(im.px.begin(), im.px.end(), 65535);
    for (int i = -40; i <= 80; ++i) {
        const float x = i * 0.0731f, y = 3.0f - i * 0.0517f;
        float r, g, b;
        MP_BilinearRGB16ClampFloat3(x, y, 4, 4, im.px.data(), &r, &g, &b);
        for (float v : {r, g, b}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
    }
}

TEST(Samplers, GreyAndSingleChannels)
{
    std::vector<unsigned short> grey = {0, 40000, 20000, 65535};  // 2 x 2
    // Halfway between 0 and 40000 in the top row. EXPECT_EQ on floats is intended: the result is a
    // whole 16-bit value times the same constant.
    EXPECT_EQ(MP_BilinearGrey16Clamp(0.5f, 0.0f, 2, 2, grey.data()), float(20000) * MP_INV65535);
    EXPECT_EQ(MP_BilinearGrey16Clamp(1.0f, 1.0f, 2, 2, grey.data()), 65535 * MP_INV65535);
    const Img16 im(4, 3);
    const float x = 1.3f, y = 0.6f;
    EXPECT_FLOAT_EQ(MP_BilinearGreen16Clamp(x, y, 4, 3, im.px.data()), RefClamp16(im, x, y, 1) * MP_INV65535);
    EXPECT_FLOAT_EQ(MP_BilinearBlue16Clamp(x, y, 4, 3, im.px.data()), RefClamp16(im, x, y, 2) * MP_INV65535);
}

TEST(Samplers, AccumulateAddsWithoutClearing)
{
    const Img16 im(4, 4);
    // Unequal starting values, one of them negative, show that the sampler adds to what it finds
    // instead of overwriting it.
    int r = 7, g = 0, b = -3;
    for (int i = 0; i < 3; ++i)
        MP_BilinearRGB16ClampAccumulate(1.4f, 2.2f, 4, 4, im.px.data(), &r, &g, &b);
    // The reference gets the double 1.4 where the sampler got 1.4f. Both fractions truncate to the
    // weight 6553, so the sums still match exactly.
    EXPECT_EQ(r, 7 + 3 * RefClamp16(im, 1.4, 2.2, 0));
    EXPECT_EQ(g, 3 * RefClamp16(im, 1.4, 2.2, 1));
    EXPECT_EQ(b, -3 + 3 * RefClamp16(im, 1.4, 2.2, 2));
}

TEST(Samplers, WrapAroundPositions)
{
    // The width of 100 and the height of 3 make the large round coordinates below exact multiples
    // of the size.
    const Img16 im(100, 3);
    int r, g, b;
    // x = -0.25: between the last and the first column, weight 12288 on the first.
    MP_BilinearRGB16WrapInt(-0.25f, 0.0f, im.w, im.h, im.px.data(), &r, &g, &b);
    EXPECT_EQ(r, (im.at(99, 0, 0) * 4096 + im.at(0, 0, 0) * 12288) >> 14);
    // x = width + 0.5 equals x = 0.5.
    int r2, g2, b2;
    MP_BilinearRGB16WrapInt(100.5f, 1.0f, im.w, im.h, im.px.data(), &r, &g, &b);
    MP_BilinearRGB16WrapInt(0.5f, 1.0f, im.w, im.h, im.px.data(), &r2, &g2, &b2);
    EXPECT_EQ(r, r2);
    EXPECT_EQ(g, g2);
    EXPECT_EQ(b, b2);
    // Huge magnitudes terminate: -1e9 and 1e9 are multiples of 100.
    MP_BilinearRGB16WrapInt(-1e9f, 2.0f, im.w, im.h, im.px.data(), &r, &g, &b);
    EXPECT_EQ(g, im.at(0, 2, 1));
    // Both numbers are exactly representable as float, and 3e9 is a multiple of 3, so the position
    // is pixel (0, 0). Stepping back by one width at a time would take ten million rounds here.
    MP_BilinearRGB16WrapInt(1e9f, -3e9f, im.w, im.h, im.px.data(), &r, &g, &b);
    EXPECT_EQ(b, im.at(0, 0, 2));
    // A table against the double-precision reference.
    const float xs[] = {-0.25f, -99.5f, -12345.5f, 99.9f, 250.75f, -1e-9f, 0.0f, 57.125f};
    const float ys[] = {-0.5f, 2.5f, 3.0f, -7.25f};
    for (float x : xs)
        for (float y : ys) {
            MP_BilinearRGB16WrapInt(x, y, im.w, im.h, im.px.data(), &r, &g, &b);
            EXPECT_EQ(r, RefWrap16(im, x, y, 0)) << x << "," << y;
            EXPECT_EQ(b, RefWrap16(im, x, y, 2)) << x << "," << y;
            const MP_RGBFloat f = MP_BilinearRGB16Wrap(x, y, im.w, im.h, im.px.data());
            EXPECT_FLOAT_EQ(f.g, RefWrap16(im, x, y, 1) * MP_INV65535);
            EXPECT_FLOAT_EQ(MP_BilinearGreen16Wrap(x, y, im.w, im.h, im.px.data()), f.g);
        }
}

TEST(Samplers, EmptyImagesGiveBlack)
{
    const Img16 im(2, 2);
    // Zero and a negative size are both treated as empty, whether they arrive as width or as
    // height. Reducing a coordinate modulo 0 has no defined result, so the size has to be tested
    // before the wrap.
    for (int w : {0, -5}) {
        int r = 1, g = 1, b = 1;
        MP_BilinearRGB16WrapInt(-1e9f, 3.0f, w, 2, im.px.data(), &r, &g, &b);
        EXPECT_EQ(r + g + b, 0);
        MP_BilinearRGB16Wrap3x3Int(1.0f, 1.0f, 2, w, im.px.data(), &r, &g, &b);
        EXPECT_EQ(r + g + b, 0);
        EXPECT_EQ(MP_NearestRGB16Wrap(5.0f, 5.0f, w, w, im.px.data()).r, 0.0f);
        EXPECT_EQ(MP_BilinearRGB16Clamp(0.5f, 0.5f, w, 2, im.px.data()).g, 0.0f);
    }
}

TEST(Samplers, Wrap3x3)
{
    Img16 flat(3, 3);
    // Each channel is constant, so the mean of the nine samples must return the constant at any
    // position, with no loss from rounding.
    for (size_t i = 0; i < flat.px.size(); ++i)
        flat.px[i] = static_cast<unsigned short>(1000 + (i % 3) * 20000);
    int r, g, b;
    MP_BilinearRGB16Wrap3x3Int(1.37f, -4.6f, 3, 3, flat.px.data(), &r, &g, &b);
    EXPECT_EQ(r, 1000);
    EXPECT_EQ(g, 21000);
    EXPECT_EQ(b, 41000);

    const Img16 im(6, 5);
    for (float x : {0.0f, 2.5f, 5.75f, -0.3f})
        for (float y : {0.25f, 4.5f, -1.0f}) {
            long long sum = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    sum += RefWrap16(im, double(x) - 1 + i, double(y) - 1 + j, 1);
            MP_BilinearRGB16Wrap3x3Int(x, y, im.w, im.h, im.px.data(), &r, &g, &b);
            EXPECT_EQ(g, int(sum / 9)) << x << "," << y;
        }
}

TEST(Samplers, EightBitScale)
{
    std::vector<unsigned char> white(3 * 3 * 3, 255);
    // 8-bit samples are scaled by 256, so white is 255 * 256 = 65280 and not 65535. The float
    // variants accordingly stay just below 1.
    EXPECT_EQ(MP_BilinearGreen8Clamp(0.5f, 1.5f, 3, 3, white.data()), 65280);
    EXPECT_EQ(MP_BilinearGreen8WrapInt(-0.5f, 2.5f, 3, 3, white.data()), 65280);
    EXPECT_FLOAT_EQ(MP_BilinearGreen8Wrap(1.2f, 0.1f, 3, 3, white.data()), 65280 * MP_INV65535);
    const MP_RGBFloat c = MP_BilinearRGB8Clamp(2.9f, 0.2f, 3, 3, white.data());
    EXPECT_FLOAT_EQ(c.b, 65280 * MP_INV65535);
    const MP_RGBFloat w = MP_BilinearRGB8Wrap(-0.1f, 0.2f, 3, 3, white.data());
    EXPECT_FLOAT_EQ(w.r, 65280 * MP_INV65535);
    float rg[2];
    MP_BilinearRedGreen8ClampArray(1.0f, 1.0f, 3, 3, white.data(), rg);
    EXPECT_FLOAT_EQ(rg[1], 65280 * MP_INV65535);
    int r, g, b;
    // Both coordinates are outside, so the pixel read is the corner (0, 2).
    MP_NearestRGB8ClampInt(-3.0f, 9.0f, 3, 3, white.data(), &r, &g, &b);
    EXPECT_EQ(r, 65280);

    // 2 x 1 ramp 0 -> 200 in channel 1: at x = 0.5 the 16-bit-scale midpoint.
    std::vector<unsigned char> ramp = {0, 0, 0, 0, 200, 0};
    // The right column is 200 * 16384 >> 6 = 51200, and half of it is 25600. The second check
    // states the same number without the reference.
    EXPECT_EQ(MP_BilinearGreen8Clamp(0.5f, 0.0f, 2, 1, ramp.data()), RefMix(0, 0, 200, 200, 8192, 0, 6));
    EXPECT_EQ(MP_BilinearGreen8Clamp(0.5f, 0.0f, 2, 1, ramp.data()), 100 * 256);
}

TEST(Samplers, EightBitWrapAccumulate)
{
    // 3 x 2 images; first and second differ.
    std::vector<unsigned char> a(18), b(18);
    // The values stay within a byte, 5 to 226 in the first image and 250 down to 63 in the second,
    // so no cast changes them. One rises and the other falls, which exposes a swap of the two
    // sources.
    for (int i = 0; i < 18; ++i) {
        a[i] = static_cast<unsigned char>(i * 13 + 5);
        b[i] = static_cast<unsigned char>(250 - i * 11);
    }
    auto at = [](const std::vector<unsigned char>& im, int x, int y, int c) { return int(im[(y * 3 + x) * 3 + c]); };
    auto ref = [&](const std::vector<unsigned char>& im, int c, double x, double y) {
        x = std::fmod(x, 3.0);
        x += x < 0 ? 3 : 0;
        y = std::fmod(y, 2.0);
        y += y < 0 ? 2 : 0;
        const int x0 = int(x), y0 = int(y), x1 = (x0 + 1) % 3, y1 = (y0 + 1) % 2;
        const int wx = int(float(x - x0) * 16384.0f), wy = int(float(y - y0) * 16384.0f);
        // The vertical mix comes first again: top belongs to column x0 and bot to column x1.
        // Writing it as a base plus a weighted difference gives the same value as RefMix with a
        // shift of 6, because v * 16384 divides by 64 without remainder.
        const int top = at(im, x0, y0, c) * 256 + (((at(im, x0, y1, c) - at(im, x0, y0, c)) * wy) >> 6);
        const int bot = at(im, x1, y0, c) * 256 + (((at(im, x1, y1, c) - at(im, x1, y0, c)) * wy) >> 6);
        return ((16384 - wx) * top + wx * bot) >> 14;
    };
    for (float x : {0.25f, -0.75f, 2.5f, 400.1f, -3e8f})
        for (float y : {0.5f, -0.3f, 1.9f}) {
            // The five sums start at different values and two calls are made, so an overwrite or a
            // mix-up of fields shows. The second image contributes only channels 0 and 2.
            MP_Accumulate5 acc{1, 2, 3, 4, 5};
            MP_BilinearRGB8WrapAccumulate(x, y, 3, 2, a.data(), b.data(), &acc);
            MP_BilinearRGB8WrapAccumulate(x, y, 3, 2, a.data(), b.data(), &acc);
            EXPECT_EQ(acc.r1, 1 + 2 * ref(a, 0, x, y)) << x << "," << y;
            EXPECT_EQ(acc.g1, 2 + 2 * ref(a, 1, x, y));
            EXPECT_EQ(acc.b1, 3 + 2 * ref(a, 2, x, y));
            EXPECT_EQ(acc.r2, 4 + 2 * ref(b, 0, x, y));
            EXPECT_EQ(acc.b2, 5 + 2 * ref(b, 2, x, y));
        }
}

TEST(Samplers, NearestClampAndWrap)
{
    const Img16 im(4, 3);
    struct Case { float x, y; int cx, cy; };
    // The pixel is the truncated position held to the image: 2.99 is row 2, and 3.9999 is column
    // 3, with no rounding to the nearest centre.
    const Case clampCases[] = {{1.9f, 0.2f, 1, 0}, {-0.7f, 2.99f, 0, 2}, {-5e9f, 7.0f, 0, 2}, {3.9999f, 1.0f, 3, 1}, {9e9f, -1.0f, 3, 0}};
    for (const Case& c : clampCases) {
        int r, g, b;
        MP_NearestRGB16ClampInt(c.x, c.y, im.w, im.h, im.px.data(), &r, &g, &b);
        EXPECT_EQ(g, im.at(c.cx, c.cy, 1)) << c.x << "," << c.y;
    }
    // Wrap takes trunc(x) modulo the size.
    const Case wrapCases[] = {{-0.5f, 0.0f, 0, 0}, {-1.0f, -1.0f, 3, 2}, {4.5f, 3.2f, 0, 0}, {-6.2f, 5.0f, 2, 2}, {-4e9f, 3e9f, 0, 0}};
    for (const Case& c : wrapCases) {
        const MP_RGBFloat f = MP_NearestRGB16Wrap(c.x, c.y, im.w, im.h, im.px.data());
        EXPECT_FLOAT_EQ(f.r, im.at(c.cx, c.cy, 0) * MP_INV65535) << c.x << "," << c.y;
    }
}

TEST(Samplers, ZoomSampleUsesTheTable)
{
    Img16 im(2, 2);
    for (int c = 0; c < 3; ++c) {
        im.set(0, 0, c, 0);
        im.set(1, 0, c, 60000);
        im.set(0, 1, c, 30000);
        im.set(1, 1, c, 30000);
    }
    LinearZoomTable();
    MP_RGB16Pixel p;
    MP_ZoomSampleRGB16(0.5f, 0.0f, 2, 2, im.px.data(), &p);
    // fraction 0.5 -> entry 127 = trunc(127 / 255 * 16384) = 8159
    EXPECT_EQ(p.r, (60000 * 8159) >> 14);
    MP_ZoomSampleRGB16(0.0f, 0.5f, 2, 2, im.px.data(), &p);
    EXPECT_EQ(p.g, (30000 * 8159) >> 14);

    // A step curve: fractions below 0.5 take the first sample, above it the second.
    for (int i = 0; i < 256; ++i)
        MP_zoom_table[i] = i < 128 ? 0 : 16384;
    MP_ZoomSampleRGB16(0.4f, 0.0f, 2, 2, im.px.data(), &p);
    EXPECT_EQ(p.b, 0);
    MP_ZoomSampleRGB16(0.6f, 0.0f, 2, 2, im.px.data(), &p);
    EXPECT_EQ(p.b, 60000);
    MP_ZoomSampleRGB16(0.6f, 0.7f, 2, 2, im.px.data(), &p);
    EXPECT_EQ(p.b, 30000);
    // Left of the image: edge pixel, no wrapped table index.
    MP_ZoomSampleRGB16(-0.3f, 0.0f, 2, 2, im.px.data(), &p);
    EXPECT_EQ(p.r, 0);
    // Replaces the step curve, which would otherwise remain in the global table after this test.
    LinearZoomTable();
}

TEST(Samplers, ZoomRows)
{
    const Img16 im(8, 4);
    LinearZoomTable();
    const unsigned short kUnset = 4242;
    struct Case { float start, step, y; };
    // The rows include a start outside that walks in, one that never reaches the image (-10 to
    // -3), one that runs off the right side, and a negative step that leaves on the left after 2,
    // 1.25 and 0.5.
    const Case cases[] = {{0.0f, 1.0f, 1.0f}, {0.25f, 0.9f, 2.5f}, {-3.5f, 1.0f, 0.3f}, {-10.0f, 1.0f, 1.0f},
                          {6.5f, 0.37f, 3.8f}, {2.0f, -0.75f, -0.5f}, {-2.0f, 1.6f, 1.2f}};
    std::vector<MP_ZoomColumn> table(8);
    for (const Case& c : cases) {
        std::vector<unsigned short> clamp(8 * 3, kUnset), skip(8 * 3, kUnset), tclamp(8 * 3, kUnset),
            tskip(8 * 3, kUnset);
        MP_ZoomRowRGB16Clamp(c.start, c.step, c.y, im.w, im.h, im.px.data(), clamp.data());
        MP_ZoomRowRGB16Skip(c.start, c.step, c.y, im.w, im.h, im.px.data(), skip.data());
        // Must come before the two table variants, which take their columns from it. They are then
        // given 123 and 9 as start and step; the results can match only if those two arguments are
        // ignored.
        MP_ZoomPrepareColumns(c.start, c.step, im.w, table.data());
        MP_ZoomRowRGB16TableClamp(123.0f, 9.0f, c.y, im.w, im.h, im.px.data(), tclamp.data(), table.data());
        MP_ZoomRowRGB16TableSkip(123.0f, 9.0f, c.y, im.w, im.h, im.px.data(), tskip.data(), table.data());
        float x = c.start;
        // x is built up by repeated addition. For steps such as 0.9, start + i * step can round
        // differently, which could change a table index or the inside test near an edge.
        for (int i = 0; i < im.w; ++i, x += c.step) {
            MP_RGB16Pixel p;
            MP_ZoomSampleRGB16(x, c.y, im.w, im.h, im.px.data(), &p);
            // The limit is the width, not the last column: 7.5 counts as inside a width of 8,
            // although its right neighbour is clamped. For outside columns the skip variants must
            // leave the old sample, while the clamp variants write the edge pixel.
            const bool inside = x >= 0.0f && x < float(im.w);
            EXPECT_EQ(table[i].inside, inside ? 1 : 0);
            EXPECT_EQ(clamp[i * 3], p.r) << c.start << " col " << i;
            EXPECT_EQ(clamp[i * 3 + 2], p.b);
            EXPECT_EQ(tclamp[i * 3 + 1], p.g) << c.start << " col " << i;
            EXPECT_EQ(skip[i * 3], inside ? p.r : kUnset) << c.start << " col " << i;
            EXPECT_EQ(tskip[i * 3 + 2], inside ? p.b : kUnset) << c.start << " col " << i;
        }
    }
    // A start far left writes nothing at all.
    std::vector<unsigned short> row(8 * 3, kUnset);
    // Neighbouring floats near 1e9 are 64 apart, so adding a step of 1 does not move the position
    // at all. The row has to end by its column count, not by reaching the image.
    MP_ZoomRowRGB16Skip(-1e9f, 1.0f, 1.0f, im.w, im.h, im.px.data(), row.data());
    for (unsigned short v : row)
        EXPECT_EQ(v, kUnset);
}

TEST(Samplers, DeviceFetchTwinAgreesWithFixedPoint)
{
    const Img16 im(9, 6);
    for (float x : {0.0f, 3.3f, 8.6f, -0.4f, 12.0f})
        for (float y : {0.5f, 5.0f, -2.0f, 2.71f}) {
            float out[4];
            MP_tex2D16intBilinear(x, y, im.w, im.h, im.px.data(), out);
            const MP_RGBFloat f = MP_BilinearRGB16Clamp(x, y, im.w, im.h, im.px.data());
            // The two paths need not round alike, so three 16-bit steps of difference are allowed.
            // The positions include clamped ones on both sides, and the fourth component must be
            // exactly 0.
            EXPECT_NEAR(out[0], f.r, 3.0f / 65535) << x << "," << y;
            EXPECT_NEAR(out[1], f.g, 3.0f / 65535);
            EXPECT_NEAR(out[2], f.b, 3.0f / 65535);
            EXPECT_EQ(out[3], 0.0f);
        }
}

} // namespace
