#include "engine/calibrate/mp_calibrate.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

Image Uniform(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    Image img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = r;
        img[i + 1] = g;
        img[i + 2] = b;
    }
    return img;
}

Image Noise(int w, int h, uint32_t seed, unsigned short lo, unsigned short hi)
{
    Image img(size_t(w) * h * 3);
    uint32_t s = seed;
    for (auto& v : img) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(lo + (s >> 16) % (hi - lo + 1));
    }
    return img;
}

unsigned short& At(Image& img, int w, int x, int y, int c)
{
    return img[(size_t(y) * w + x) * 3 + c];
}

struct LumGuard
{
    float r, g, b;
    LumGuard()
    {
        MP_GetLuminanceWeights(&r, &g, &b);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
    }
    ~LumGuard() { MP_UI_SetLuminanceWeights(r, g, b); }
};

}  // namespace

// Nothing above the threshold: every pixel is copied in every pass, for odd
// and even pass counts.
TEST(CalibrateDark, NothingAboveThresholdKeepsImage)
{
    LumGuard lum;
    const int w = 37, h = 23;
    const Image original = Noise(w, h, 3, 0, 65535);
    const Image dark = Noise(w, h, 4, 0, 2048);
    for (int passes : {0, 1, 2, 5}) {
        Image img = original;
        MP_UI_CalibrateDarkFrame(passes, img.data(), dark.data(), w, h, 1, 2048);
        EXPECT_EQ(img, original) << passes;
    }
}

// A single hot pixel: after the conversion's six passes its channel is the
// clean neighbours' mean; pixels outside its cross are untouched.
TEST(CalibrateDark, SingleHotPixelIsRemoved)
{
    LumGuard lum;
    const int w = 15, h = 11, hx = 6, hy = 4;
    Image img = Uniform(w, h, 1000, 1200, 900);
    At(img, w, hx, hy, 0) = 40000;
    Image dark = Uniform(w, h, 30, 30, 30);
    At(dark, w, hx, hy, 0) = 5000;
    const Image before = img;
    MP_UI_CalibrateDarkFrame(6, img.data(), dark.data(), w, h, 1, 2048);
    EXPECT_NEAR(At(img, w, hx, hy, 0), 1000, 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x != hx || y != hy) {
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(At(img, w, x, y, c), before[(size_t(y) * w + x) * 3 + c]);
            }
}

// Two passes are one pass applied twice (the flags come from the dark frame
// only), so the buffer swap ends with the result in the image either way.
TEST(CalibrateDark, EvenPassCountEndsInImage)
{
    LumGuard lum;
    const int w = 20, h = 14;
    const Image original = Noise(w, h, 8, 0, 30000);
    Image dark = Noise(w, h, 9, 0, 3000);
    Image once = original, twice = original;
    MP_UI_CalibrateDarkFrame(1, once.data(), dark.data(), w, h, 1, 2048);
    ASSERT_NE(once, original);
    MP_UI_CalibrateDarkFrame(1, once.data(), dark.data(), w, h, 1, 2048);
    MP_UI_CalibrateDarkFrame(2, twice.data(), dark.data(), w, h, 1, 2048);
    EXPECT_EQ(once, twice);
}

// Every pixel hot: the window has no clean pixel, so the mean of all window
// pixels is used; a black image stays black and a pixel's value moves to the
// plain 3x3 mean in proportion to its darkness.
TEST(CalibrateDark, AllHotFallsBackToWindowMean)
{
    LumGuard lum;
    const int w = 5, h = 5;
    Image img = Uniform(w, h, 0, 0, 0);
    At(img, w, 2, 2, 1) = 9000;   // a dark green pixel in the middle
    const Image dark = Uniform(w, h, 60000, 60000, 60000);
    MP_UI_CalibrateDarkFrame(1, img.data(), dark.data(), w, h, 1, 2048);
    const uint64_t a = (uint64_t(0.7154f * 16384.0f) * 9000) >> 16;
    EXPECT_EQ(At(img, w, 2, 2, 1), (9000 * a + (16384 - a) * (9000 / 9)) >> 14);
    EXPECT_EQ(At(img, w, 1, 1, 1), 1000);   // black neighbour takes its window mean
    EXPECT_EQ(At(img, w, 0, 0, 1), 0);      // outside the bright pixel's windows
}

// Window sums past radius 89 exceed 32 bits for white pixels: the mean must
// still be the true one.
TEST(CalibrateDark, LargeRadiusSumsDoNotOverflow)
{
    LumGuard lum;
    const int w = 210, h = 210;
    Image img = Uniform(w, h, 65535, 0, 0);
    Image dark = Uniform(w, h, 0, 0, 0);
    At(dark, w, 105, 105, 0) = 10000;
    At(img, w, 105, 105, 0) = 0;   // the hot pixel, dark in the image
    MP_UI_CalibrateDarkFrame(1, img.data(), dark.data(), w, h, 100, 2048);
    EXPECT_EQ(At(img, w, 105, 105, 0), 65535);
    EXPECT_EQ(At(img, w, 104, 105, 0), 65535);
}

// A flat frame equal to a uniform grey changes nothing, at any strength.
TEST(CalibrateFlat, UniformFlatChangesNothing)
{
    LumGuard lum;
    const int w = 31, h = 19;
    const Image original = Noise(w, h, 11, 0, 65535);
    const Image flat = Uniform(w, h, 30000, 30000, 30000);
    for (float strength : {0.0f, 0.2f, 0.7f, 1.0f}) {
        Image img = original;
        MP_UI_CalibrateFlatFrame(img.data(), flat.data(), w, h, strength);
        EXPECT_EQ(img, original) << strength;
    }
}

// A black flat frame carries no pattern: the image is left as it was
// instead of being scaled by 1 - strength.
TEST(CalibrateFlat, BlackFlatIsSkipped)
{
    LumGuard lum;
    const int w = 8, h = 6;
    const Image original = Noise(w, h, 12, 0, 65535);
    const Image flat = Uniform(w, h, 0, 0, 0);
    Image img = original;
    MP_UI_CalibrateFlatFrame(img.data(), flat.data(), w, h, 0.2f);
    EXPECT_EQ(img, original);
}

// Vignetting is divided out: at strength 1 a uniform scene photographed
// through a flat with darker corners comes out uniform again in every
// channel (a cast that is the same everywhere is the flat's mean and stays).
TEST(CalibrateFlat, VignettingAndCastAreDividedOut)
{
    LumGuard lum;
    const int w = 41, h = 31;
    Image flat(size_t(w) * h * 3), img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - 20) / 20.0f, dy = (y - 15) / 15.0f;
            const float v = 1.0f - 0.4f * (dx * dx + dy * dy) / 2.0f;   // 0.6 .. 1
            const float cast[3] = {1.0f, 0.9f, 0.8f};
            for (int c = 0; c < 3; ++c) {
                At(flat, w, x, y, c) = static_cast<unsigned short>(40000.0f * v * cast[c]);
                At(img, w, x, y, c) = static_cast<unsigned short>(20000.0f * v * cast[c]);
            }
        }
    MP_UI_CalibrateFlatFrame(img.data(), flat.data(), w, h, 1.0f);
    for (int c = 0; c < 3; ++c) {
        const float centre = At(img, w, 20, 15, c);
        EXPECT_NEAR(At(img, w, 0, 0, c) / centre, 1.0f, 0.01f) << c;
        EXPECT_NEAR(At(img, w, 40, 30, c) / centre, 1.0f, 0.01f) << c;
    }
}

TEST(Accumulate, SumsFramesAndChecksPointers)
{
    const int w = 9, h = 7;
    const Image a = Noise(w, h, 1, 0, 65535), b = Noise(w, h, 2, 0, 65535);
    std::vector<unsigned> sum(a.size(), 0);
    EXPECT_EQ(MP_MT_AccumulateRGB48(w, h, sum.data(), a.data()), 0);
    EXPECT_EQ(MP_MT_AccumulateRGB48(w, h, sum.data(), b.data()), 0);
    for (size_t i = 0; i < sum.size(); ++i)
        ASSERT_EQ(sum[i], unsigned(a[i]) + b[i]);
    EXPECT_EQ(MP_MT_AccumulateRGB48(w, h, nullptr, a.data()), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_AccumulateRGB48(w, h, sum.data(), nullptr), MP_ZEROPOINTER);
}

// Frames with one varying value in the green channel of every pixel, added
// under the stacking name and averaged: the integer and the float master.
TEST(AverageStack, ExactAveragesOfStackedFrames)
{
    struct SCase
    {
        const char* name;
        std::vector<unsigned short> values;
        unsigned short mean16;
        float meanFloat;
    };
    const SCase cases[] = {
        { "darks", { 10, 20, 31 }, 20, 3.1027e-4f },
        { "bias", { 0, 0, 1, 2 }, 0, 1.1444e-5f },
        { "full scale", { 65535, 65535 }, 65535, 1.0f },
        { "1, 2, 4", { 1, 2, 4 }, 2, 7.0f / 65535.0f / 3.0f },
    };
    const int w = 37, h = 29;   // several row bands
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned> sum(size_t(w) * h * 3, 0);
        for (size_t k = 0; k < c.values.size(); ++k) {
            const Image frame = Uniform(w, h, 100 + unsigned(k), c.values[k], 7);
            ASSERT_EQ(MP_MT_AddToStack(w, h, sum.data(), frame.data()), 0);
        }
        const int n = int(c.values.size());
        std::vector<unsigned short> out16(sum.size(), 1);
        std::vector<float> outFloat(sum.size(), -1.0f);
        ASSERT_EQ(MP_MT_AverageStack(w, h, sum.data(), n, out16.data(), outFloat.data()), 0);
        unsigned redSum = 0;
        for (int k = 0; k < n; ++k)
            redSum += 100 + unsigned(k);
        for (size_t p = 0; p < sum.size(); p += 3) {
            ASSERT_EQ(out16[p], redSum / unsigned(n)) << p;
            ASSERT_EQ(out16[p + 1], c.mean16) << p;
            ASSERT_NEAR(outFloat[p + 1], c.meanFloat, c.meanFloat * 1e-4f + 1e-9f) << p;
            ASSERT_EQ(out16[p + 2], 7) << p;
            ASSERT_FLOAT_EQ(outFloat[p + 2], 7.0f * float(n) / 65535.0f / float(n));
        }
    }
}

TEST(AverageStack, RefusesNoFramesAndMissingSums)
{
    std::vector<unsigned> sum(12, 9);
    std::vector<unsigned short> out16(12, 5);
    EXPECT_EQ(MP_MT_AverageStack(2, 2, sum.data(), 0, out16.data(), nullptr), MP_BADSIZE);
    EXPECT_EQ(MP_MT_AverageStack(2, 2, nullptr, 1, out16.data(), nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(out16, std::vector<unsigned short>(12, 5));
    // one output alone
    EXPECT_EQ(MP_MT_AverageStack(2, 2, sum.data(), 2, out16.data(), nullptr), 0);
    EXPECT_EQ(out16, std::vector<unsigned short>(12, 4));
}

// A scene seen through a vignetting flat field with a bias level and a dark
// current with hot pixels: the masters give the scene back at the flat
// field's mean level, whichever masters are given.
TEST(CalibrateLight, MastersGiveTheSceneBackAtTheFlatFieldsLevel)
{
    const int w = 37, h = 23;   // odd sizes: bands of unequal height
    const Image scene = Noise(w, h, 7, 2000, 30000);
    Image bias = Uniform(w, h, 500, 520, 480);
    Image dark = Noise(w, h, 11, 600, 700);
    At(dark, w, 5, 6, 1) = 40000;   // a hot pixel
    Image flat(scene.size());
    Image field(scene.size());      // flat - bias: the vignetting
    double fieldSum[3] = {0, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double r2 = (std::pow(x - w / 2.0, 2) + std::pow(y - h / 2.0, 2)) / (w * w / 4.0);
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * w + x) * 3 + c;
                field[i] = static_cast<unsigned short>(20000.0 * (1.0 - 0.4 * r2) * (1.0 + 0.1 * c));
                flat[i] = static_cast<unsigned short>(field[i] + bias[i]);
                fieldSum[c] += field[i];
            }
        }
    struct SCase
    {
        const char* name;
        bool dark, flat, bias;
    };
    const SCase cases[] = {
        {"dark, flat and bias", true, true, true},
        {"dark only", true, false, false},
        {"flat and bias, no dark", false, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The light frame: scene x field / mean field + dark.
        Image light(scene.size());
        for (size_t i = 0; i < light.size(); ++i) {
            const double mean = fieldSum[i % 3] / (double(w) * h);
            const double v = (c.flat ? scene[i] * field[i] / mean : double(scene[i])) + (c.dark ? dark[i] : 0);
            light[i] = static_cast<unsigned short>(std::lround(std::min(v, 65535.0)));
        }
        ASSERT_EQ(MP_MT_CalibrateLightFrame(w, h, light.data(), c.dark ? dark.data() : nullptr,
                                            c.flat ? flat.data() : nullptr, c.bias ? bias.data() : nullptr),
                  MP_SUCCESS);
        int worst = 0;
        for (size_t i = 0; i < light.size(); ++i)
            worst = std::max(worst, std::abs(int(light[i]) - int(scene[i])));
        EXPECT_LE(worst, 3);
    }
    Image one = Uniform(w, h, 1, 1, 1);
    EXPECT_EQ(MP_MT_CalibrateLightFrame(w, h, nullptr, nullptr, nullptr, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_CalibrateLightFrame(0, h, one.data(), nullptr, nullptr, nullptr), MP_BADSIZE);
    // More than the dark frame: 0, not a wrapped value.
    Image low = Uniform(w, h, 100, 100, 100);
    ASSERT_EQ(MP_MT_CalibrateLightFrame(w, h, low.data(), dark.data(), nullptr, nullptr), MP_SUCCESS);
    EXPECT_EQ(low[0], 0);
}
