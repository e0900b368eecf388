// Time of day, season, lightning, starry sky, moon, rainbow and polar light on
// small images: table values at the slider ends, the season's inner
// operators run by hand, the star field redrawn from the generator, the moon
// from a ramp disc texture, band widths of the rainbow, the polar light's
// seeding, threads, in place, abort and failing buffers.
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/operators/structure/mp_scene.h"
#include "engine/runtime/mp_maths.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace scene_sky_test {

namespace {

using optest::At;
using optest::Image;

constexpr const char* kDaytime = "MP_calcPixelDaytime";
constexpr const char* kYeartime = "MP_calcPixelYeartime";
constexpr const char* kFlash = "MP_calcPixelFlash";
constexpr const char* kStars = "MP_calcPixelStars";
constexpr const char* kMoon = "MP_calcPixelMoon";
constexpr const char* kRainbow = "MP_calcPixelRegenbogen";
constexpr const char* kPolar = "MP_calcPixelPolarLight";
// PutMoon fills this slot, and the refusal test empties it or overwrites it with badly shaped
// images.
constexpr int kMoonSlot = 1;

MP_Params Base()
{
    // Value initialisation zeroes every parameter row, so a row a builder leaves out reads as 0.
    // The three luminance weights add up to 1.
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    return p;
}

// Writes the blend method and the opacity in percent, which sit one row below a kernel's own
// parameters. That row differs per kernel, so kDrivers repeats it as comboRow.
void Combo(MP_Params& p, int row, float method = 0, float opacity = 100)
{
    p.p[row][0] = method;
    p.p[row][1] = opacity;
}

MP_Params DaytimeParams(float hour = 0.65f)
{
    // Row 0 takes the hour as a slider from 0 to 1, so 0.5 is noon. Row 1 is the mask curve and
    // row 2 the blending.
    MP_Params p = Base();
    p.p[0][0] = hour;
    optest::SetCurve(&p, 1, 1, 1);
    Combo(p, 2);
    return p;
}

MP_Params YeartimeParams(float day = 0.5f)
{
    MP_Params p = Base();
    p.p[0][0] = day;
    Combo(p, 1);
    return p;
}

MP_Params FlashParams()
{
    MP_Params p = Base();
    // The zero in the last slider is the variation. Row 1 must stay above 0, or the kernel draws
    // no bolt at all.
    const float sliders[6] = {0.25f, 0.75f, 0.2f, 0.5f, 0.5f, 0.0f};
    for (int i = 0; i < 6; ++i)
        p.p[i][0] = sliders[i];
    // Row 6 holds the start and end of the line as fractions of the image: here a vertical line
    // from (0.5, 0.1) to (0.5, 0.8).
    p.p[6][0] = 0.5f;
    p.p[6][1] = 0.1f;
    p.p[6][2] = 0.5f;
    p.p[6][3] = 0.8f;
    p.p[7][2] = 0.31f;
    p.p[7][3] = 0.31f;
    p.p[7][4] = 0.35f;
    Combo(p, 8);
    return p;
}

MP_Params StarParams(float density = 0.15f, float horizon = 0.5f)
{
    MP_Params p = Base();
    // The star count grows with the square of the density: 0.15 gives about 0.0225 * 10000 = 225
    // stars, 0.08 about 64.
    p.p[0][0] = density;
    p.p[1][0] = 0.35f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = horizon;
    // The sky colour lies in columns 2 to 4. Its proportions 2:3:5 are those of the flat sky in
    // StarsWithoutDensityStillDarkenTheSky, so changing one means changing the other.
    p.p[4][2] = 0.2f;
    p.p[4][3] = 0.3f;
    p.p[4][4] = 0.5f;
    Combo(p, 5);
    return p;
}

MP_Params MoonParams(float phase = 0.5f, float glow = 0.2f, float intensity = 0.8f)
{
    MP_Params p = Base();
    // This size gives a disc radius of smaller side * 0.4 * 0.5 + 1 pixels: 13 for 60 x 60 and 9
    // for 60 x 40. The moon tests carry these radii as fixed numbers.
    p.p[0][0] = 0.4f;
    p.p[1][0] = phase;
    p.p[2][0] = intensity;
    p.p[3][0] = 0.25f;
    p.p[4][0] = glow;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    Combo(p, 6);
    return p;
}

MP_Params RainbowParams(float width = 0.5f, float left = 0.0f, float right = 1.0f)
{
    MP_Params p = Base();
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.5f;
    // The width sets the half band as a share of the base radius: 1 percent at 0 and 25 percent at
    // 1.
    p.p[2][0] = width;
    p.p[3][0] = left;
    p.p[4][0] = right;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    Combo(p, 6);
    return p;
}

MP_Params PolarParams(float x1 = 0.1f, float y1 = 0.5f, float x2 = 0.9f, float y2 = 0.4f)
{
    MP_Params p = Base();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.4f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.0f;
    // Row 4 holds both ends of the base line. Equal ends leave nothing to draw, just as 0 in row 0
    // does.
    p.p[4][0] = x1;
    p.p[4][1] = y1;
    p.p[4][2] = x2;
    p.p[4][3] = y2;
    p.p[5][2] = 0.3f;
    p.p[5][3] = 0.9f;
    p.p[5][4] = 0.5f;
    Combo(p, 6);
    return p;
}

// Night sky: dark blue-grey with a brighter lower half and a white band.
Image SkyImage(int w, int h)
{
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The pattern term adds 0 to 3000, so the largest value is 2000 + 3000 + 20000 + 4000
            // = 29000 in blue and the casts to 16 bits lose nothing.
            const int v = 2000 + 300 * ((x * 7 + y * 3) % 11) + (y > h / 2 ? 20000 : 0);
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>(v), static_cast<unsigned short>(v + 1500),
                             static_cast<unsigned short>(v + 4000));
        }
    return img;
}

int Diff(const Image& a, const Image& b)
{
    // Counts differing channel values, not pixels, and walks by the size of a, so b must be at
    // least as long.
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

class SceneSky : public structtex::TextureTest
{
protected:
    void TearDown() override
    {
        // The frame number is global and the star sizes depend on it; left set, it would alter the
        // star field in whichever test runs next.
        MP_UI_SetVideoFrameNumber(0);
        structtex::TextureTest::TearDown();
    }
    // Moon texture: a ramp inside a centred disc.
    void PutMoon()
    {
        // The moon kernel takes a 1000 x 1000 texture with three bytes per pixel, as
        // MoonRefusesAWrongSlot shows.
        const int W = 1000, H = 1000;
        unsigned char* t = structtex::DrawTexture(W, H, structtex::Texture{structtex::Pattern::Ramp});
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // 499.5 is the middle of the indices 0 to 999, so the disc is symmetric. Its
                // radius of 480 leaves a black margin of about 20 pixels. Inside, the grey runs
                // from 130 to 250 and is never 0, so an unlit result pixel comes from the shading
                // and not from the texture.
                const double dx = x - 499.5, dy = y - 499.5;
                unsigned char* px = t + (size_t(y) * W + x) * 3;
                if (dx * dx + dy * dy > 480.0 * 480.0)
                    px[0] = px[1] = px[2] = 0;
                else
                    px[0] = px[1] = px[2] = static_cast<unsigned char>(128 + x / 8);
            }
        MP_UI_SetImageSlot(kMoonSlot, W, H, t, 3);
        m_slots.insert(kMoonSlot);
    }
};

}  // namespace

// ---- Time of day ----------------------------------------------------------------------

TEST_F(SceneSky, DaytimeHourTableEnds)
{
    MP_Params p = DaytimeParams(1.0f);
    SDaytimeValues v = MP_SceneDaytimeValues(&p);
    // The slider scales to just under 24 hours: 24 * 0.9999 = 23.9976. The last position therefore
    // stays inside the last table interval.
    EXPECT_NEAR(v.h, 23.9976f, 1e-4f);
    EXPECT_NEAR(v.temperature, 0.25f, 1e-6f);
    EXPECT_NEAR(v.daylight, 0.0f, 1e-6f);
    EXPECT_NEAR(v.gamma, 1.995f * 1.995f, 1e-4f);

    p = DaytimeParams(0.5f);
    v = MP_SceneDaytimeValues(&p);
    EXPECT_NEAR(v.h, 11.9988f, 1e-4f);
    EXPECT_NEAR(v.daylight, 1.000012f, 2e-6f);
    // Just below 1: not squared.
    EXPECT_NEAR(v.gamma, 0.999988f, 3e-6f);
    // Gamma above 1 is squared, as at the night end, and below 1 it is kept. Squaring 0.999988
    // would give 0.999976, four times the tolerance of 3e-6 away.
    EXPECT_LT(v.gamma, 1.0f);

    EXPECT_FLOAT_EQ(MP_SceneDaytimeExponent(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(MP_SceneDaytimeExponent(0.0f), 0.15f);
}

TEST_F(SceneSky, DaytimeMaskAtZeroKeepsTheNormalisedSource)
{
    // Images below 4 pixels a side measure the average luminance 0.5: the
    // normalisation is the identity.
    const int W = 3, H = 2;
    Image src(size_t(W) * H * 3);
    // The ends and the middle of the 16-bit range, where truncation and rounding slips show first.
    const unsigned short values[6] = {0, 1, 32768, 32769, 65534, 65535};
    // Shifting the index by 2 and 4 gives each pixel three different channels while every value
    // still passes through every channel.
    for (int i = 0; i < W * H; ++i)
        optest::SetPixel(src, W, i % W, i / W, values[i], values[(i + 2) % 6], values[(i + 4) % 6]);
    MP_Params p = DaytimeParams(0.3f);
    // A curve of zeros makes the mask 0 everywhere, so the darkening has no share in the result.
    optest::SetCurve(&p, 1, 0, 0);
    const Image out = optest::RunOp(kDaytime, W, H, src, p);
    for (size_t i = 0; i < src.size(); ++i) {
        // Repeats the trip to float and back, with 1.5259022e-05 standing for 1 / 65535, including
        // the truncation at the end.
        const int n = static_cast<int>(float(src[i]) * 1.5259022e-05f * 65535.0f);
        // Full opacity is 32767 / 32768, so a blend loses a little even when nothing changes:
        // 65535 becomes 65533 and 32768 becomes 32767. The largest product, 32767 * 65535 =
        // 2147385345, still fits a 32-bit int.
        EXPECT_EQ(out[i], (32767 * n) >> 15) << i;
    }
    EXPECT_EQ(At(out, W, 2, 0), 32767);
    EXPECT_EQ(At(out, W, 2, 1), 65533);
}

TEST_F(SceneSky, DaytimeDarkensTowardsNight)
{
    const int W = 16, H = 12;
    const Image src = structtex::DetailImage(W, H);
    const Image noon = optest::RunOp(kDaytime, W, H, src, DaytimeParams(0.5f));
    // 0.95 is about 22.8 hours, close to the dark end of the table but not on it.
    const Image night = optest::RunOp(kDaytime, W, H, src, DaytimeParams(0.95f));
    long long sNoon = 0, sNight = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        sNoon += noon[i];
        sNight += night[i];
    }
    EXPECT_LT(sNight * 2, sNoon);
}

// ---- Season ---------------------------------------------------------------------------

TEST_F(SceneSky, SeasonTableEnds)
{
    // The two ends of the year must meet, so day 0 and day 1 are compared with each other and not
    // with fixed numbers.
    MP_Params a = YeartimeParams(0.0f), b = YeartimeParams(1.0f), m = YeartimeParams(0.5f);
    const SYeartimeValues va = MP_SceneYeartimeValues(&a), vb = MP_SceneYeartimeValues(&b);
    const SYeartimeValues vm = MP_SceneYeartimeValues(&m);
    // "Tag" 1 stops at s = 3.9996: 0.0004 of entry 3 remains, at most
    // 0.0004 * 0.7 apart from entry 4.
    EXPECT_NEAR(vb.s, 3.9996f, 1e-5f);
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(va.palette[k], vb.palette[k], 3e-4f) << k;
    EXPECT_NEAR(va.temperature, vb.temperature, 3e-4f);
    EXPECT_NEAR(va.highlights, vb.highlights, 3e-4f);
    // Half of 3.9996 is 1.9998, so the middle of the slider mixes 0.0002 of entry 1 with 0.9998 of
    // entry 2.
    EXPECT_NEAR(vm.s, 1.9998f, 1e-5f);
    // Entry 1 and 2 of "Rot" are 0.5 both; "Gelb" 0.8 and 0.62.
    EXPECT_NEAR(vm.palette[2], 0.0002f * 0.8f + 0.9998f * 0.62f, 1e-6f);
    // The mix is 0.620036. An exact 0.62 would mean that the position had been rounded to entry 2.
    EXPECT_NE(vm.palette[2], 0.62f);
    EXPECT_NEAR(vm.highlights, 0.0002f * 0.45f + 0.9998f * 0.5f, 1e-6f);
}

TEST_F(SceneSky, SeasonRunsTheThreeOperatorsInTurn)
{
    const int W = 24, H = 18;
    const Image src = structtex::DetailImage(W, H);
    const MP_Params p = YeartimeParams(0.3f);
    const SYeartimeValues v = MP_SceneYeartimeValues(&p);

    // One parameter block is reused for the three passes, so each pass has to overwrite or clear
    // what the previous one left in its rows.
    MP_Params q = p;
    for (int k = 0; k < 8; ++k)
        q.p[k][0] = v.palette[k];
    Combo(q, 8);
    Image ref = optest::RunOp("MP_calcPixelColorPalette", W, H, src, q);
    q.p[0][0] = v.temperature;
    optest::SetCurve(&q, 1, 1, 1);
    // Row 3 still holds the fourth palette value; it is cleared so that it does not reach the
    // temperature operator, whose own rows end at 2.
    std::fill(q.p[3], q.p[3] + MP_MAX_PARAMETERSETS, 0.0f);
    Combo(q, 2);
    // From the second pass on, each operator works on the result of the one before, so the order
    // palette, temperature, light and shadow is part of the expected result.
    ref = optest::RunInPlace("MP_calcPixelColorTemperature", W, H, ref, q);
    q.p[0][0] = 1;
    q.p[1][0] = 0;
    q.p[2][0] = v.highlights;
    q.p[3][0] = 0.5f;
    Combo(q, 4);
    // Row 5 comes after the blending row and still carries a palette value.
    std::fill(q.p[5], q.p[5] + MP_MAX_PARAMETERSETS, 0.0f);
    ref = optest::RunInPlace("MP_calcPixelLightShadow", W, H, ref, q);

    const Image out = optest::RunOp(kYeartime, W, H, src, p);
    EXPECT_EQ(out, ref);
    // Without this, an operator chain that changed nothing would satisfy the comparison with the
    // reference as well.
    EXPECT_GT(Diff(out, src), 0);
    EXPECT_EQ(optest::RunInPlace(kYeartime, W, H, src, p), ref);
}

TEST_F(SceneSky, SeasonFailingInnerOperatorLeavesTheDestination)
{
    const int W = 20, H = 10;
    const Image src = structtex::DetailImage(W, H);
    // Per-pixel luminance makes the light/shadow operator allocate a copy.
    MP_UI_SetLuminancePerPixelFlags(1);
    int innerFailures = 0;
    // Each round makes a later allocation fail, so the failure moves from the temporary image into
    // the inner operators.
    for (int fail = 1; fail <= 12; ++fail) {
        SCOPED_TRACE(fail);
        // The fill value 7 marks the destination; any write before the failure would show in the
        // comparison below.
        Image in = src, out(src.size(), 7);
        MP_Params p = YeartimeParams(0.7f);
        MP_SetAllocFailAt(fail);
        // The kernel is called directly because the return code varies: RunOp checks for one given
        // code, while here 0 is valid once the failing request lies beyond the last one made.
        const int rc = MP_ExecuteKernelCPU(kYeartime, W, H, in.data(), out.data(), 6, 6, &p, -1, 0, 0);
        // Disarmed before any check or skip, so the setting cannot leak into the next round.
        MP_SetAllocFailAt(0);
        if (rc == 0)
            continue;
        EXPECT_LT(rc, 0);
        EXPECT_EQ(out, Image(src.size(), 7));
        EXPECT_EQ(in, src);
        // Counts failures after the first request, which prove that errors from inner operators
        // are passed on.
        innerFailures += fail > 1;
    }
    // The temporary image is the first request; later ones fail inside.
    EXPECT_GT(innerFailures, 0);
}

// ---- Lightning ------------------------------------------------------------------------

TEST_F(SceneSky, FlashLineWithoutLengthDrawsNothing)
{
    const int W = 40, H = 30;
    const Image src = SkyImage(W, H);
    MP_Params p = FlashParams();
    // Moving the end onto the start gives a line of length 0.
    p.p[6][2] = p.p[6][0];
    p.p[6][3] = p.p[6][1];
    // The pixels pass through the kernel's conversion even when no bolt is drawn, so the result is
    // compared with RoundTrip and not with the raw source.
    EXPECT_EQ(optest::RunOp(kFlash, W, H, src, p), optest::RoundTrip(src));
    MP_Params e = FlashParams();
    e.p[1][0] = 0;
    EXPECT_EQ(optest::RunOp(kFlash, W, H, src, e), optest::RoundTrip(src));
    EXPECT_NE(optest::RunOp(kFlash, W, H, src, FlashParams()), optest::RoundTrip(src));
}

TEST_F(SceneSky, FlashForksOnlyWithDivision)
{
    const int W = 300, H = 300;
    const Image src = SkyImage(W, H);
    MP_Params p = FlashParams();
    p.p[2][0] = 0;
    optest::RunOp(kFlash, W, H, src, p);
    // The count is left behind by the latest run, so it has to be read before the next flash is
    // calculated.
    EXPECT_EQ(MP_SceneFlashStreakCount(), 1);
    p.p[2][0] = 1;
    p.p[1][0] = 1;
    optest::RunOp(kFlash, W, H, src, p);
    EXPECT_GT(MP_SceneFlashStreakCount(), 1);
}

TEST_F(SceneSky, FlashVariationPicksAnotherBolt)
{
    const int W = 50, H = 40;
    const Image src = SkyImage(W, H);
    MP_Params p = FlashParams();
    const Image a = optest::RunOp(kFlash, W, H, src, p);
    // Repeating the run must give the same bolt: the shape depends on the parameters and not on
    // what earlier runs did to the generator.
    EXPECT_EQ(optest::RunOp(kFlash, W, H, src, p), a);
    p.p[5][0] = 0.001f;
    const Image b = optest::RunOp(kFlash, W, H, src, p);
    EXPECT_NE(b, a);
    EXPECT_EQ(optest::RunOp(kFlash, W, H, src, p), b);
}

TEST_F(SceneSky, FlashSmallAuraAddsTheSharpStreaksAgain)
{
    // min(40, 30) * 0.45 * 0.2 = 2.7: below 5, the blur keeps the buffer.
    const int W = 40, H = 30;
    const Image black(size_t(W) * H * 3, 0);
    MP_Params p = FlashParams();
    p.p[3][0] = 0;
    const Image sharp = optest::RunOp(kFlash, W, H, black, p);
    p.p[3][0] = 0.2f;
    const Image twice = optest::RunOp(kFlash, W, H, black, p);
    // The sharp streaks count once and the unblurred aura adds them again 16 * 0.2 times, which
    // makes a gain of 4.2.
    const float g = 1.0f + 16.0f * 0.2f;
    int checked = 0;
    for (size_t i = 0; i < sharp.size(); ++i) {
        if (sharp[i] == 0) {
            // A streak value just under 1 is cut to 0 in the sharp image, yet times 4.2 it can
            // still reach 4.
            EXPECT_LE(twice[i], 4) << i;
            continue;
        }
        // From here on the sum runs into the 16-bit ceiling and the plain product no longer holds.
        if (sharp[i] * g >= 65000.0f) {
            EXPECT_GE(twice[i], 65000) << i;
            continue;
        }
        // sharp stands for the streak value less up to two truncations.
        EXPECT_NEAR(twice[i], sharp[i] * g, 2.0f * g + 1.0f) << i;
        ++checked;
    }
    // Makes sure that the proportional branch really ran; otherwise black and saturated pixels
    // alone could pass the test.
    EXPECT_GT(checked, 10);
}

TEST_F(SceneSky, FlashLeavesNoMarkOutsideTheShapes)
{
    const int W = 40, H = 40;
    const Image src = SkyImage(W, H);
    MP_Params p = FlashParams();
    p.p[2][0] = 0;  // no forks
    p.p[4][0] = 0;  // a straight walk
    const Image free = optest::RunOp(kFlash, W, H, src, p);
    // Shows that the bolt is visible without a shape, so the unchanged picture further down is due
    // to the shape.
    EXPECT_NE(free, optest::RoundTrip(src));
    // One small adding shape in the top left corner, away from the line.
    const float set[8] = {1, 0.1f, 0.1f, 1, 0.5f, 1, 0.05f, 0.05f};
    // The shape fills the eight columns of row 9, directly after the blending row.
    std::copy(set, set + 8, p.p[9]);
    EXPECT_EQ(optest::RunOp(kFlash, W, H, src, p), optest::RoundTrip(src));
}

// ---- Starry sky -----------------------------------------------------------------------

namespace {

// The star image redrawn from the generator (rows above the horizon).
Image StarReference(int W, int H, const MP_Params& p, float tv)
{
    // The loops compare float(j) with N, so a fractional N is rounded up to the next whole star.
    const float N = p.p[0][0] * p.p[0][0] * 10000.0f;
    std::vector<float> phase, rate;
    // Twinkle phase and rate come from their own seed, ahead of the placement. The number and
    // order of the draws must match the kernel; one draw more or less would shift all stars that
    // follow.
    MP_SetRandomSeed(0x56781234);
    for (int j = 0; float(j) < N; ++j) {
        phase.push_back(float(MP_Random() & 0x7FFF) / 32767.0f * 3.1415927f * 2.0f);
        rate.push_back(float(MP_Random() & 0x7FFF) / 32767.0f);
    }
    Image img(size_t(W) * H * 3, 0);
    // A fresh seed makes the placement independent of the draws above.
    MP_SetRandomSeed(0x12345678);
    for (int j = 0; float(j) < N; ++j) {
        float d[4];
        for (float& x : d)
            x = float(MP_Random() & 0x7FFF) / 32767.0f;
        // This draw is thrown away but must stay: it keeps the sequence in step with the kernel.
        MP_Random();
        const float q = float(MP_Random() & 0x3FFF) * (1.0f / 16384.0f);
        // The sine is mapped to 0.5 to 1, so a star shrinks to half its size at most and never
        // vanishes.
        const float tw = (std::sin(tv * rate[j] * 2.2f + phase[j]) + 1.0f) * 0.25f + 0.5f;
        // The added 0.001 keeps 1 / rho finite when the size draw is 0. With the slider at 0.6 the
        // radius stays below about 24 pixels.
        const float rho = q * p.p[1][0] * tw * 40.0f + 0.001f;
        // K is greater than rho, so offsets from -K to K - 1 cover the whole disc even with the
        // sub-pixel shift of 0 to 1. A rho of 2.5 gives K = 3.
        const int K = int(rho + 1.0f);
        const float B = float(MP_Random() & 0x3FFF) / 16383.0f * 2.0f;
        // C rises from 0 to 1 and falls again as B runs from 0 to 2. Low C means a strong tint,
        // bluish in the first half and reddish in the second; C = 1 is white.
        const float C = B < 1 ? B : 2 - B, D = 1 - C;
        const float fr = B < 1 ? 0.2f : 0.5f, fb = B < 1 ? 0.5f : 0.2f;
        // The factor is twice 65535, so most mixes saturate and only strong tints keep their
        // colour. For B = 0 the result is 26214, 39321 and 65535.
        const float A[3] = {std::min(65535.0f, (D * fr + C) * 131070.0f), std::min(65535.0f, (D * 0.3f + C) * 131070.0f),
                            std::min(65535.0f, (D * fb + C) * 131070.0f)};
        // A draw can be exactly 1, which puts the centre at W or H, one past the last pixel; the
        // modulo below brings it back to 0.
        const int cx = int(float(W) * d[0]), cy = int(float(H) * d[1]);
        for (int dy = -K; dy < K; ++dy)
            for (int dx = -K; dx < K; ++dx) {
                // The remainder of a negative number is negative in C++, hence the second step:
                // with H = 40, row -3 becomes -3, then 37, then 37.
                const int row = ((cy + dy) % H + H) % H, col = ((cx + dx) % W + W) % W;
                const float fx = float(dx) + d[2], fy = float(dy) + d[3];
                const float d2 = fx * fx + fy * fy;
                if (!(d2 < rho * rho))
                    continue;
                // Falls from 1 at the centre to 0 at the rim and is cubed when used, so half way
                // out an eighth of the brightness is left.
                const float f = 1.0f - std::sqrt(d2) * (1.0f / rho);
                for (int c = 0; c < 3; ++c) {
                    unsigned short& v = img[(size_t(row) * W + col) * 3 + c];
                    // Overlapping stars keep the brighter value and are not added, so nothing
                    // overflows and the drawing order does not matter.
                    v = std::max<unsigned short>(v, static_cast<unsigned short>(int(f * f * f * A[c])));
                }
            }
    }
    return img;
}

}  // namespace

TEST_F(SceneSky, StarsOnABlackSkyShowTheStarField)
{
    // Black pixels and a grey sky colour point the same way: the weight is
    // t, so the result is the star image times t; the field wraps at the
    // edges.
    const int W = 48, H = 40;
    const Image black(size_t(W) * H * 3, 0);
    for (int frame : {0, 37}) {
        SCOPED_TRACE(frame);
        // Must be set before both the kernel run and MP_GetVideoPosition below, so that the kernel
        // and the reference use the same time.
        MP_UI_SetVideoFrameNumber(frame);
        MP_Params p = StarParams(0.08f, 1.0f);
        p.p[1][0] = 0.6f;
        p.p[2][0] = 0.0f;  // sky-mask exponent 1
        p.p[4][2] = p.p[4][3] = p.p[4][4] = 0.5f;
        const Image out = optest::RunOp(kStars, W, H, black, p);
        const Image ref = StarReference(W, H, p, MP_GetVideoPosition());
        bool wrapped = false;
        for (int y = 0; y < H; ++y) {
            // The field fades from full strength in the top row towards the horizon, here the
            // bottom edge: row 20 of 40 gets 0.5.
            const float t = (float(H) - float(y)) / float(H);
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c) {
                    const float e = t * (float(At(ref, W, x, y, c)) * 1.5259022e-05f);
                    ASSERT_NEAR(At(out, W, x, y, c), int(e * 65535.0f), 2) << x << "," << y;
                }
            // Looks for a row lit at both the first and the last column, so the wrap at the sides
            // is really exercised.
            wrapped |= At(ref, W, 0, y) > 0 && At(ref, W, W - 1, y) > 0;
        }
        EXPECT_TRUE(wrapped);
    }
}

TEST_F(SceneSky, StarsVideoPositionChangesOnlyTheSizes)
{
    const int W = 48, H = 40;
    MP_Params p = StarParams(0.08f, 1.0f);
    p.p[1][0] = 0.6f;
    const Image still = StarReference(W, H, p, 0.0f);
    const Image moving = StarReference(W, H, p, 5.0f);
    EXPECT_NE(still, moving);
    // Same places: the brightest pixel of each star lies where its centre is.
    const Image black(size_t(W) * H * 3, 0);
    p.p[4][2] = p.p[4][3] = p.p[4][4] = 0.5f;
    const Image a = optest::RunOp(kStars, W, H, black, p);
    MP_UI_SetVideoFrameNumber(125);
    const Image b = optest::RunOp(kStars, W, H, black, p);
    EXPECT_NE(a, b);
    // Steps by whole pixels and looks at red only.
    for (size_t i = 0; i < a.size(); i += 3) {
        // A pixel lit in one and dark in the other lies at a star's rim only.
        if ((a[i] > 4000) != (b[i] > 4000)) {
            EXPECT_TRUE(a[i] < 20000 && b[i] < 20000) << i;
        }
    }
}

TEST_F(SceneSky, StarsWithoutDensityStillDarkenTheSky)
{
    const int W = 20, H = 30;
    Image src(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            optest::SetPixel(src, W, x, y, 2000, 3000, 5000);  // the sky colour, dark
    MP_Params p = StarParams(0.0f, 0.5f);
    // With no stars the star image is black, so blending it in only darkens the sky above the
    // horizon.
    const Image out = optest::RunOp(kStars, W, H, src, p);
    EXPECT_LT(At(out, W, 5, 0, 2), 1000);
    EXPECT_LT(At(out, W, 5, 0, 2), At(out, W, 5, 10, 2));
    EXPECT_LT(At(out, W, 5, 10, 2), At(out, W, 5, 14, 2));
    // The horizon lies at 0.5 * 30 = row 15. From there on the pixels must be bit for bit the
    // source.
    for (int y = 15; y < H; ++y)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(At(out, W, 3, y, c), At(src, W, 3, y, c)) << y;
}

TEST_F(SceneSky, StarsHorizonAtTheTopAndWhitePixels)
{
    const int W = 30, H = 24;
    const Image src = SkyImage(W, H);
    // A horizon at the top leaves no row to process, so the raw source is expected, not its round
    // trip.
    EXPECT_EQ(optest::RunOp(kStars, W, H, src, StarParams(0.5f, 0.0f)), src);
    const Image white(size_t(W) * H * 3, 65535);
    MP_Params p = StarParams(0.5f, 1.0f);
    // White and a grey sky colour point the same way, so the colour match alone would not keep the
    // stars off these pixels.
    p.p[4][2] = p.p[4][3] = p.p[4][4] = 0.5f;
    const Image out = optest::RunOp(kStars, W, H, white, p);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_GE(out[i], 65534) << i;
}

// ---- Moon -----------------------------------------------------------------------------

TEST_F(SceneSky, MoonQuarterPhaseLightsTheLeftHalf)
{
    PutMoon();
    const int W = 60, H = 60;
    const Image black(size_t(W) * H * 3, 0);
    const Image out = optest::RunOp(kMoon, W, H, black, MoonParams(0.25f, 0.0f, 1.0f));
    // Centre (30, 30), radius 60 * 0.4 * 0.5 + 1 = 13.
    int lit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float nx = float(x - 30) / 13.0f, ny = float(y - 30) / 13.0f;
            // The terminator is a line through the centre, tilted by the 0.4 * ny term: half a
            // radius below the centre it lies a tenth of a radius to the right.
            const float side = 2.0f * nx - 0.4f * ny;
            // On the line itself rounding decides which side a pixel falls on, so these pixels are
            // left out.
            if (std::fabs(side) < 1e-3f)
                continue;  // on the terminator
            if (side > 0.0f || nx * nx + ny * ny >= 1.0f) {
                ASSERT_EQ(At(out, W, x, y, 0), 0) << x << "," << y;
                ASSERT_EQ(At(out, W, x, y, 1), 0) << x << "," << y;
            } else {
                // Lit pixels are only counted, since shading near the line may truncate to 0. The
                // half disc has about 265 pixels, so the bound of 100 below leaves ample room.
                lit += At(out, W, x, y, 1) > 0;
            }
        }
    EXPECT_GT(lit, 100);
}

TEST_F(SceneSky, MoonGlowAndIntensity)
{
    PutMoon();
    const int W = 60, H = 60;
    const Image black(size_t(W) * H * 3, 0);
    // No glow: nothing outside the disc.
    const Image plain = optest::RunOp(kMoon, W, H, black, MoonParams(0.5f, 0.0f, 1.0f));
    const Image glow = optest::RunOp(kMoon, W, H, black, MoonParams(0.5f, 0.3f, 1.0f));
    int outsideGlow = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int d2 = (x - 30) * (x - 30) + (y - 30) * (y - 30);
            // Pixels within the radius of 13 belong to the disc; only the rest can show whether
            // there is a glow.
            if (d2 < 13 * 13)
                continue;
            EXPECT_EQ(At(plain, W, x, y, 0), 0);
            outsideGlow += At(glow, W, x, y, 0) > 0;
        }
    EXPECT_GT(outsideGlow, 50);
    // Intensity 0 leaves every pixel exactly.
    const Image src = SkyImage(W, H);
    EXPECT_EQ(optest::RunOp(kMoon, W, H, src, MoonParams(0.5f, 0.3f, 0.0f)), src);
    // Phase 0: the light comes from behind, nothing is drawn.
    EXPECT_EQ(optest::RunOp(kMoon, W, H, src, MoonParams(0.0f, 0.3f, 1.0f)), src);
}

TEST_F(SceneSky, MoonAtTheEdgeIsClippedOrWraps)
{
    PutMoon();
    const int W = 60, H = 40;
    const Image black(size_t(W) * H * 3, 0);
    MP_Params p = MoonParams(0.5f, 0.0f, 1.0f);
    // The disc spans columns 49 to 67, so 60 to 67 fall off the right edge and reappear as 0 to 7
    // in panorama mode.
    p.p[5][0] = 0.98f;  // centre column 58, radius 9
    const Image clipped = optest::RunOp(kMoon, W, H, black, p);
    MP_UI_SetPanoramaMode(1);
    const Image wrapped = optest::RunOp(kMoon, W, H, black, p);
    // The mode is global and is switched back before the checks.
    MP_UI_SetPanoramaMode(0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (x >= 40) {
                // Wrapping may only add pixels at the far side; the part near the right edge must
                // not change.
                EXPECT_EQ(At(clipped, W, x, y, 1), At(wrapped, W, x, y, 1)) << x << "," << y;
            } else if (x < 20) {
                EXPECT_EQ(At(clipped, W, x, y, 1), 0) << x << "," << y;
            }
        }
    EXPECT_GT(At(clipped, W, 58, 20, 1), 0);
    EXPECT_GT(At(wrapped, W, 2, 20, 1), 0);
}

TEST_F(SceneSky, MoonRefusesAWrongSlot)
{
    const int W = 20, H = 16;
    const Image src = SkyImage(W, H);
    for (structtex::Hostile h : structtex::kHostile) {
        SCOPED_TRACE(structtex::HostileName(h));
        switch (h) {
        case structtex::Hostile::Empty: Empty(kMoonSlot); break;
        case structtex::Hostile::OneByOne: PutRaw(kMoonSlot, 1, 1, 3); break;
        case structtex::Hostile::Rgb48: PutRaw(kMoonSlot, 1000, 1000, 6); break;
        case structtex::Hostile::RowShort: PutRaw(kMoonSlot, 1000, 999, 3); break;
        }
        // The kernel must return -1 and leave the destination at its fill value of 7 instead of
        // reading past a texture that is too small or has another pixel layout.
        EXPECT_EQ(optest::RunOp(kMoon, W, H, src, MoonParams(), -1), Image(src.size(), 7));
    }
}

// ---- Rainbow --------------------------------------------------------------------------

TEST_F(SceneSky, RainbowColourTableEnds)
{
    float c[3];
    // Position 22 is the end of the table, where red and green are already 0; half a step earlier
    // the last colour is still there.
    MP_SceneRainbowColour(22.0f, c);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[1], 0.0f);
    MP_SceneRainbowColour(21.5f, c);
    EXPECT_FLOAT_EQ(c[0], 88.0f / 256.0f);
    EXPECT_FLOAT_EQ(c[1], 6.0f / 256.0f);
    MP_SceneRainbowColour(12.0f, c);
    EXPECT_FLOAT_EQ(c[0], 196.0f / 256.0f);
    EXPECT_FLOAT_EQ(c[2], 5.0f / 256.0f);
}

TEST_F(SceneSky, RainbowBandWidthAndHalfCircle)
{
    // 300 x 300, position (0.5, 0.5): centre (150, 240), base radius 150.
    const int W = 300, H = 300;
    const Image src = optest::Grey(W, H, 1000);
    struct Case
    {
        float width, inner, outer;
    };
    // The limits follow from the base radius of 150: 150 - 1.5 and 150 + 1.5 for width 0, 150 -
    // 37.5 and 150 + 37.5 for width 1.
    for (const Case& c : {Case{0.0f, 148.5f, 151.5f}, Case{1.0f, 112.5f, 187.5f}}) {
        SCOPED_TRACE(c.width);
        const Image out = optest::RunOp(kRainbow, W, H, src, RainbowParams(c.width));
        // The column above the centre: changed only inside the band.
        int changed = 0;
        for (int y = 0; y < H; ++y) {
            // Column 150 runs through the centre, so the distance to it is simply the height above
            // row 240.
            const float d = 240.0f - float(y);
            const bool inside = d > c.inner && d < c.outer;
            const bool diff = At(out, W, 150, y, 0) != 1000 || At(out, W, 150, y, 1) != 1000;
            if (!inside) {
                EXPECT_FALSE(diff) << y;
            }
            changed += diff;
        }
        // Four fifths of the band must change, at least 2 rows for the narrow and 60 for the wide
        // one; faint rows at its borders may stay equal.
        EXPECT_GE(changed, int((c.outer - c.inner) * 0.8f));
        // Nothing below the centre.
        for (int y = 241; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(At(out, W, x, y, 1), 1000) << x << "," << y;
    }
}

TEST_F(SceneSky, RainbowEndsFadeAndCut)
{
    const int W = 300, H = 300;
    const Image src = optest::Grey(W, H, 1000);
    const Image full = optest::RunOp(kRainbow, W, H, src, RainbowParams(1.0f));
    // The band at 150 pixels: at the top (a = 0.5), and near the left end (a
    // about 0.03, inside the first tenth).
    auto light = [&](const Image& img, float a) {
        // The position a runs along the arc from 0 at the left end over 0.5 at the top to 1 at the
        // right. For a = 0.06 the sample is pixel (2, 211).
        const int x = int(150.0f - 150.0f * std::cos(a * 3.1415927f));
        const int y = int(240.0f - 150.0f * std::sin(a * 3.1415927f));
        // The grey source contributes 3 * 1000, so the result is the light the rainbow added.
        return At(img, W, x, y, 0) + At(img, W, x, y, 1) + At(img, W, x, y, 2) - 3000;
    };
    EXPECT_GT(light(full, 0.5f), 0);
    EXPECT_GT(light(full, 0.06f), 0);
    EXPECT_LT(light(full, 0.06f), light(full, 0.5f));
    // "Bogen links" 0.5 cuts the first fifth of the arc.
    const Image cut = optest::RunOp(kRainbow, W, H, src, RainbowParams(1.0f, 0.5f, 1.0f));
    // 0.1 lies inside the fifth that is cut off and must get no light at all, not just a faded
    // rest.
    EXPECT_EQ(light(cut, 0.1f), 0);
    EXPECT_GT(light(cut, 0.5f), 0);
}

// ---- Polar light ----------------------------------------------------------------------

TEST_F(SceneSky, PolarVariantSteps)
{
    EXPECT_EQ(MP_ScenePolarSteps(0.0f), 0);
    // 31 and not 30: the steps are not simply the slider times 100 cut to a whole number. Above 1
    // the count stays at 100.
    EXPECT_EQ(MP_ScenePolarSteps(0.3f), 31);
    EXPECT_EQ(MP_ScenePolarSteps(1.0f), 100);
    EXPECT_EQ(MP_ScenePolarSteps(1e9f), 100);
    float a[9], b[9];
    MP_ScenePolarFrequencies(0.0f, a);
    // The call above has used up draws, so the generator is seeded again before its sequence is
    // repeated here.
    MP_SetRandomSeed(0x12345678);
    const float K[9] = {2.97f, 5.77f, 1.79f, 7.53f, 5.34f, 13.97f, 37.33f, 3.75f, 11.11f};
    for (int i = 0; i < 9; ++i) {
        // The draw scales each base frequency by 1 to 1 + 32767 / 26384, about 2.242, hence the
        // upper bound of 2.25 below.
        EXPECT_FLOAT_EQ(a[i], (float(MP_Random() & 32767) / 26384.0f + 1.0f) * K[i]);
        EXPECT_GE(a[i], K[i]);
        EXPECT_LE(a[i], K[i] * 2.25f);
    }
    // One hundredth on the slider must already select another set of frequencies.
    MP_ScenePolarFrequencies(0.01f, b);
    EXPECT_NE(a[0], b[0]);
}

TEST_F(SceneSky, PolarNothingToDraw)
{
    const int W = 60, H = 50;
    const Image src = SkyImage(W, H);
    // With nothing to draw the source must come back unchanged, without even the rounding of a
    // round trip.
    EXPECT_EQ(optest::RunOp(kPolar, W, H, src, PolarParams(0.4f, 0.5f, 0.4f, 0.5f)), src);
    MP_Params p = PolarParams();
    p.p[0][0] = 0;
    EXPECT_EQ(optest::RunOp(kPolar, W, H, src, p), src);
    EXPECT_NE(optest::RunOp(kPolar, W, H, src, PolarParams()), src);
}

TEST_F(SceneSky, PolarVerticalLineStacksOnOneColumn)
{
    const int W = 60, H = 80;
    const Image src = optest::Grey(W, H, 500);
    const Image out = optest::RunOp(kPolar, W, H, src, PolarParams(0.505f, 0.3f, 0.505f, 0.7f));
    // Collects the columns whose green differs from the grey, whatever the row. A vertical base
    // line must not spread sideways beyond the two columns that share its fractional position.
    std::set<int> columns;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (At(out, W, x, y, 1) != 500)
                columns.insert(x);
    // x = 30.3: the columns 30 and 31.
    EXPECT_FALSE(columns.empty());
    for (int x : columns)
        EXPECT_TRUE(x == 30 || x == 31) << x;
}

// ---- All drivers --------------------------------------------------------------------------

namespace {

struct DriverCase
{
    const char* kernel;
    // A plain function pointer, so the lambdas in the table must not capture anything. Each call
    // builds a fresh block that a test may change.
    MP_Params (*params)();
    int comboRow;
};

const DriverCase kDrivers[] = {
    {kDaytime, [] { return DaytimeParams(0.8f); }, 2},
    {kYeartime, [] { return YeartimeParams(0.2f); }, 1},
    {kFlash, [] { MP_Params p = FlashParams(); p.p[2][0] = 0.6f; return p; }, 8},
    {kStars, [] { return StarParams(0.3f, 0.7f); }, 5},
    {kMoon, [] { return MoonParams(0.4f, 0.3f); }, 6},
    {kRainbow, [] { return RainbowParams(0.4f, 0.1f, 0.8f); }, 6},
    {kPolar, [] { return PolarParams(); }, 6},
};

}  // namespace

TEST_F(SceneSky, ThreadsInPlaceAndAbort)
{
    // The moon kernel returns an error without its texture, so the slot is filled before the loop
    // over all drivers.
    PutMoon();
    const int W = 64, H = 150;
    const Image src = SkyImage(W, H);
    for (const DriverCase& d : kDrivers) {
        for (bool layered : {false, true}) {
            SCOPED_TRACE(testing::Message() << d.kernel << (layered ? " layered" : " plain"));
            MP_Params p = d.params();
            if (layered)
                Combo(p, d.comboRow, 3, 60);
            MP_InitThreadCount(1);
            // The single-thread result is the reference. Other thread counts and the in-place run
            // must match it exactly, so the result may not depend on how rows are shared out or on
            // already overwritten pixels.
            const Image one = optest::RunOp(d.kernel, W, H, src, p);
            EXPECT_NE(one, src);
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(optest::RunOp(d.kernel, W, H, src, p), one) << threads;
                EXPECT_EQ(optest::RunInPlace(d.kernel, W, H, src, p), one) << threads;
            }
        }
        SCOPED_TRACE(d.kernel);
        MP_UI_SetCalcAbort(1);
        EXPECT_EQ(optest::RunOp(d.kernel, W, H, src, d.params(), MP_CALCABORTED), Image(src.size(), 7));
        // Cleared within the loop, or the next driver's normal runs would be aborted too.
        MP_UI_SetCalcAbort(0);
    }
}

TEST_F(SceneSky, FailingBuffersLeaveTheDestination)
{
    PutMoon();
    const int W = 16, H = 12;
    const Image src = SkyImage(W, H);
    for (const DriverCase& d : kDrivers) {
        // Compares addresses, not text. This works because kDrivers holds the same constants; a
        // name typed into the table as a new literal might not match.
        if (d.kernel == kDaytime || d.kernel == kRainbow)
            continue;  // nothing to allocate
        SCOPED_TRACE(d.kernel);
        // The first request of each driver fails, and the driver must report -1 before it has
        // written a pixel.
        MP_SetAllocFailAt(1);
        const Image out = optest::RunOp(d.kernel, W, H, src, d.params(), -1);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(out, Image(src.size(), 7));
    }
}

}  // namespace scene_sky_test
