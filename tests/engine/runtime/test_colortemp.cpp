/*
 * Checks colour temperature to channel weights, the white value taken from a temperature or from
 * the picture, and the colour wheel in both directions. Expected weights are recomputed here from
 * the formulas, while the wheel is tested by known positions and by converting a colour back to
 * its position.
 */
#include "engine/runtime/mp_colortemp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A component on the 0..255 scale becomes a weight by clamping, scaling to 0..1 and squaring:
// 251.2 gives about 0.970. Clamping has to come first, or a negative component would square to a
// positive weight.
double Weight(double component)
{
    const double c = std::min(255.0, std::max(0.0, component)) / 255.0;
    return c * c;
}

// The two formulas do not meet at the switch: green falls from about 254.7 to 251.2, a step of
// nearly 0.03 in weight. That is far above the tolerance, so the test shows on which side 6500
// itself lies.
TEST(ColorTemperature, GreenFormulaSwitchesAbove6500K)
{
    float r, g, b;
    GetRGBFromTemperatur(6500.0f, &r, &g, &b);
    EXPECT_NEAR(g, Weight(100.04 * std::log(6500.0) - 623.6), 1e-4);  // logarithmic, ~254.7
    GetRGBFromTemperatur(6501.0f, &r, &g, &b);
    EXPECT_NEAR(g, Weight(35200000.0 * std::pow(6501.0, -1.5) + 184.0), 1e-4);  // power, ~251.2
    EXPECT_LT(g, Weight(254.0));
}

TEST(ColorTemperature, LowTemperatureIsRedWithoutBlue)
{
    // Starting values outside the valid range expose an output that was not written.
    float r = -1, g = -1, b = -1;
    GetRGBFromTemperatur(1000.0f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_GT(g, 0.0f);
    EXPECT_LT(g, 1.0f);
    // null outputs are skipped
    GetRGBFromTemperatur(5000.0f, nullptr, &g, nullptr);
    EXPECT_GT(g, 0.0f);
}

TEST(ColorTemperature, ZeroAndNegativeKelvinGiveFiniteWeights)
{
    // Neither the logarithm nor a negative power is finite at 0, so the weights must be kept
    // finite for these inputs.
    for (float t : {0.0f, -100.0f}) {
        float r, g, b;
        GetRGBFromTemperatur(t, &r, &g, &b);
        EXPECT_TRUE(std::isfinite(r) && std::isfinite(g) && std::isfinite(b));
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
    }
}

TEST(WhiteValue, NegativeTemperatureMeasuresThePicture)
{
    const int w = 16, h = 8;
    std::vector<unsigned short> img(size_t(w) * h * 3);
    // The result is the square of the channel mean: 32768 / 65535 is about 0.5 and gives 0.25,
    // 16384 gives 0.0625.
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = 32768;
        img[i + 1] = 16384;
        img[i + 2] = 65535;
    }
    float r, g, b;
    MP_GetWhiteValue(-1.0f, float(w), float(h), img.data(), &r, &g, &b);
    EXPECT_NEAR(r, 0.25f, 1e-4);
    EXPECT_NEAR(g, 0.0625f, 1e-4);
    EXPECT_NEAR(b, 1.0f, 1e-4);

    // temperature 0 takes the temperature path: the picture plays no part
    float tr, tg, tb;
    GetRGBFromTemperatur(0.0f, &tr, &tg, &tb);
    MP_GetWhiteValue(0.0f, float(w), float(h), img.data(), &r, &g, &b);
    EXPECT_EQ(r, tr);
    EXPECT_EQ(g, tg);
    EXPECT_EQ(b, tb);
}

TEST(WhiteValue, LastFourColumnsAreNotRead)
{
    // Columns 0 to 3 are black and 4 to 7 white, so a single sample from the last four would lift
    // the result above 0. A picture 4 wide therefore has no sample at all.
    const int w = 8, h = 4;
    std::vector<unsigned short> img(size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 4; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(size_t(y) * w + x) * 3 + c] = 65535;
    float r, g, b;
    MP_GetWhiteValueFromPicture(float(w), float(h), img.data(), &r, &g, &b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 0.0f);
    // no sample: neutral
    MP_GetWhiteValueFromPicture(4.0f, 4.0f, img.data(), &r, &g, &b);
    EXPECT_EQ(r, 1.0f);
    MP_GetWhiteValueFromPicture(100.0f, 100.0f, nullptr, &r, &g, &b);
    EXPECT_EQ(g, 1.0f);
}

TEST(ColorWheel, KnownPositions)
{
    struct Case { float x, y, r, g, b; };
    const Case cases[] = {
        {0.5f, 0.5f, 1.0f, 1.0f, 1.0f},     // centre: white
        {0.5f, 0.0f, 0.0f, 0.0f, 0.0f},     // on the rim: V = 0
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},     // outside the disc
        {0.75f, 0.5f, 0.375f, 0.5f, 0.25f}, // hue 90, S = V = 0.5
        {0.5f, 0.25f, 0.5f, 0.25f, 0.25f},  // hue 0 (red) above the centre
    };
    // At (0.75, 0.5) the distance 0.25 is half the disc radius, so S = V = 0.5: the channels span
    // 0.25 to 0.5, and hue 90 puts red midway at 0.375.
    for (const Case& c : cases) {
        float r, g, b;
        MP_ColorWheelToRGB(c.x, c.y, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(g, c.g, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(b, c.b, 1e-5) << c.x << "," << c.y;
    }
}

TEST(ColorWheel, InverseFindsGridPositionsExactly)
{
    // Multiples of 1/256 are exact in float, which permits the exact comparison. The points must
    // lie inside the disc, since the rim and everything outside are black and have no unique
    // position.
    const int grid[][2] = {{100, 60}, {200, 128}, {64, 180}, {140, 120}};
    for (const auto& p : grid) {
        const float x = p[0] / 256.0f, y = p[1] / 256.0f;
        float r, g, b;
        MP_ColorWheelToRGB(x, y, &r, &g, &b);
        float fx = -1, fy = -1;
        MP_RGBToColorWheel(r, g, b, &fx, &fy);
        EXPECT_EQ(fx, x);
        EXPECT_EQ(fy, y);
    }
}

TEST(ColorWheel, InverseBetweenGridPointsIsClose)
{
    const float x = 0.3f, y = 0.7f;
    float r, g, b;
    MP_ColorWheelToRGB(x, y, &r, &g, &b);
    float fx, fy;
    MP_RGBToColorWheel(r, g, b, &fx, &fy);
    // Within two steps of the 1/256 grid.
    EXPECT_NEAR(fx, x, 2.0f / 256.0f);
    EXPECT_NEAR(fy, y, 2.0f / 256.0f);
    float fr, fg, fb;
    MP_ColorWheelToRGB(fx, fy, &fr, &fg, &fb);
    EXPECT_LT(std::fabs(fr - r) + std::fabs(fg - g) + std::fabs(fb - b), 0.02f);
}

} // namespace
