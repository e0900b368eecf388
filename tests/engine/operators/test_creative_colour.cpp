// Posterize, pop-art and psychedelic colours, flags and motifs: the
// posterize levels, the tile hue turns on the RGB and RYB wheels, grey and
// black samples, the psychedelic mask curve, slot choice, empty and foreign
// slots, cover placement and the white motif, in place against two buffers
// and a missing scratch image.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"

#include <cmath>

namespace creative_colour_test {

namespace {

using creativetest::Image;
using creativetest::Record;

// Checks the colour operators by running them by name on small synthetic images and comparing
// samples with values worked out in the test. A test fills an MP_Params record, passes it to RunOp
// or RunInPlace and reads the returned pixels; a last argument of -1 says the call is expected to
// fail. The flag and motif tests first load pictures into numbered image slots, which the
// operators find through their first slider. Those slots are state shared with later tests, so the
// fixture records the numbers it fills and releases them after each test.
class CreativeColour : public optest::OperatorTest
{
protected:
    // Frees the slots before the base class tears down. A slot left filled would reach later
    // tests, and the one that expects slots 360, 420 and 480 to start empty would then fail.
    void TearDown() override
    {
        for (int s : m_slots)
            MP_FreeImageSlot(s);
        optest::OperatorTest::TearDown();
    }
    // Fills a slot with one 8-bit colour and lists it for TearDown. Slots filled in another way
    // have to be added to m_slots by hand.
    void Slot(int slot, int w, int h, unsigned char r, unsigned char g, unsigned char b)
    {
        creativetest::FillSlotColour(slot, w, h, r, g, b);
        m_slots.push_back(slot);
    }
    // Takes a callable that receives column, row and a pointer to the three bytes of that pixel,
    // so a test can draw edges and bands instead of one flat colour.
    template <class Colour>
    void SlotOf(int slot, int w, int h, Colour c)
    {
        creativetest::FillSlot(slot, w, h, c);
        m_slots.push_back(slot);
    }
    // Slot numbers to free, in the order they were filled. A number is listed twice if its slot is
    // filled twice, and MP_FreeImageSlot then runs twice for it.
    std::vector<int> m_slots;
};

// ---- Posterize -------------------------------------------------------------------------

TEST_F(CreativeColour, PosterizeLevelsOfGreyAndBlack)
{
    struct Case
    {
        float steps;
        unsigned short grey;
        int expect;
    };
    // With steps at 0 the greys 32768 and 20000 end only 63 apart, at 19759 and 19696, because
    // both fall to nearly the same level. Black has to stay 0 at either end of the slider.
    const Case cases[] = {{0.0f, 32768, 19759}, {0.0f, 20000, 19696}, {1.0f, 32768, 32283}, {0.0f, 0, 0},
                          {1.0f, 0, 0}};
    for (const Case& c : cases) {
        MP_Params p = Record(1);
        p.p[0][0] = c.steps;
        const Image out = optest::RunOp("MP_calcPixelPosterize", 6, 4, optest::Grey(6, 4, c.grey), p);
        for (unsigned short v : out)
            ASSERT_NEAR(int(v), c.expect, 1) << c.grey << " at " << c.steps;
    }
}

TEST_F(CreativeColour, PosterizeKeepsTheHueAndMixesByOpacity)
{
    const int w = 16, h = 9;
    const Image src = creativetest::Noise(w, h, 3);
    MP_Params p = Record(1);
    p.p[0][0] = 0.3f;
    const Image fast = optest::RunOp("MP_calcPixelPosterize", w, h, src, p);
    // Column 1 of the row after the last slider is the opacity in percent. At 50 the result must
    // lie halfway between the source and the full effect, which the loop below checks with a
    // tolerance of 2.
    p.p[1][1] = 50.0f;
    const Image half = optest::RunOp("MP_calcPixelPosterize", w, h, src, p);
    for (size_t i = 0; i < src.size(); i += 3) {
        // One factor for all three channels.
        const double m = src[i] > 4000 ? double(fast[i]) / src[i] : -1.0;
        // The red channel gives the factor m, and green and blue must be scaled by the same one,
        // which is what keeps the hue. Samples of 4000 or less are left out: one unit of rounding
        // moves the quotient by 1/4000 = 0.00025 there, but by 0.01 for a sample of 100, beyond
        // the 0.002 allowed. A red that is too dark sets m to -1 and skips the comparison for that
        // pixel.
        for (int c = 0; c < 3; ++c) {
            if (m >= 0.0 && src[i + c] > 4000) {
                EXPECT_NEAR(double(fast[i + c]) / src[i + c], m, 0.002);
            }
            EXPECT_NEAR(int(half[i + c]), (int(src[i + c]) + int(fast[i + c])) / 2, 2);
        }
    }
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelPosterize", w, h, src, p), half);
}

// ---- Pop-art -----------------------------------------------------------------------------

// Pop-art with one tile and no saturation or colour-distance change; the
// global hue shift in degrees.
MP_Params PopartRecord(float shiftDegrees)
{
    MP_Params p = Record(5);
    p.p[0][0] = 0.0f;
    // The slider's middle means no shift and its full length is one turn, so 100 degrees gives 0.5
    // + 0.2778 = 0.7778. The saturation row below is neutral at 0.5 as well.
    p.p[1][0] = 0.5f + shiftDegrees / 360.0f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.0f;
    p.p[4][0] = 1.0f;
    return p;
}

TEST_F(CreativeColour, PopartWithOneTileTurnsEveryHueByMinus144PlusTheShift)
{
    struct Case
    {
        unsigned short r, g, b;
        float shift;
    };
    const Case cases[] = {{65535, 0, 0, 0.0f},     {65535, 0, 0, 100.0f}, {0, 50000, 0, -30.0f},
                          {10000, 20000, 60000, 0.0f}, {40000, 30000, 5000, 170.0f}};
    for (const Case& c : cases) {
        const Image src = fusiontest::Flat(5, 4, c.r, c.g, c.b);
        const Image out = optest::RunOp("MP_calcPixelPopart", 5, 4, src, PopartRecord(c.shift));
        // The single tile has index 0 and turns by (0 * 0.2 - 0.4) * 360 = -144 degrees. Adding
        // 720 keeps the argument of fmod positive, since fmod keeps the sign of its input: red
        // with a shift of 100 gives 0 - 144 + 100 + 720 = 676, so 316.
        const double expect = std::fmod(creativetest::Hue(&src[0]) - 144.0 + c.shift + 720.0, 360.0);
        for (size_t i = 0; i < out.size(); i += 3)
            ASSERT_LT(creativetest::HueDistance(creativetest::Hue(&out[i]), expect), 0.2) << c.r << " " << c.shift;
    }
}

TEST_F(CreativeColour, PopartColoursGreyWithTheTurnOfHueZeroAndKeepsBlack)
{
    MP_Params p = PopartRecord(0.0f);
    p.p[2][0] = 1.0f;  // saturation + 1
    const Image grey = optest::RunOp("MP_calcPixelPopart", 4, 4, optest::Grey(4, 4, 40000), p);
    for (size_t i = 0; i < grey.size(); i += 3) {
        // Grey has no hue of its own and counts as hue 0, so the turn of -144 lands on 216. That
        // lies between cyan and blue, which makes red the smallest channel and blue the largest.
        EXPECT_NEAR(creativetest::Hue(&grey[i]), 216.0, 0.2);
        EXPECT_EQ(grey[i], 0);  // fully saturated: the smallest channel is 0
        EXPECT_GT(grey[i + 2], 30000);
    }
    for (unsigned short v : optest::RunOp("MP_calcPixelPopart", 4, 4, optest::Grey(4, 4, 0), p))
        EXPECT_EQ(v, 0);
}

TEST_F(CreativeColour, PopartTilesShowTheWholeImageWithTheirOwnHue)
{
    // n = 2 (0.12 * 9.01 + 1 = 2.08): tile A turns by (A * 0.2 - 0.4) * 360.
    const int w = 8, h = 6;
    Image src = fusiontest::Flat(w, h, 65535, 0, 0);
    MP_Params p = PopartRecord(0.0f);
    p.p[0][0] = 0.12f;
    const Image out = optest::RunOp("MP_calcPixelPopart", w, h, src, p);
    const double turn[4] = {-144.0, -72.0, 0.0, 72.0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Tiles are numbered row by row. With w = 8 and h = 6 the pixel (5, 4) is in column 1
            // and row 1, so tile 3, which turns red by +72 degrees.
            const int tile = (x * 2 / w) + 2 * (y * 2 / h);
            const double hue = std::fmod(turn[tile] + 360.0, 360.0);
            EXPECT_LT(creativetest::HueDistance(creativetest::Hue(&out[(size_t(y) * w + x) * 3]), hue), 0.2)
                << x << "," << y;
        }
    // Each tile is the image shrunk by 2: a black left half shows in every tile's left half.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            optest::SetPixel(src, w, x, y, 0, 0, 0);
    const Image halves = optest::RunOp("MP_calcPixelPopart", w, h, src, p);
    EXPECT_EQ(optest::At(halves, w, 0, 1), 0);
    // Pixel (4, 1) is the first column of tile 1 and shows the source's black left half. Red
    // turned by -72 would have hue 288, which is strong in blue, so a blue of 0 means black here.
    EXPECT_EQ(optest::At(halves, w, 4, 1, 2), 0);
    // Pixel (6, 4) is in the right half of tile 3 and shows red turned to hue 72, where the red
    // channel is still at about 0.8 of the maximum.
    EXPECT_GT(optest::At(halves, w, 6, 4, 0) + optest::At(halves, w, 6, 4, 2), 0);
}

// Hues of pure red, yellow and blue turned by +120 on each wheel.
struct SWheelCase
{
    unsigned short r, g, b;
    double rgbHue;  // turned on the RGB wheel
    double rybHue;  // turned on the red-yellow-blue wheel
};
// On the red-yellow-blue wheel a third of a turn takes red to yellow, hue 60, instead of green.
// The other two landings are not exact primaries: yellow reaches 222 rather than blue's 240, and
// blue reaches 17 rather than red's 0.
const SWheelCase kWheel[] = {{65535, 0, 0, 120.0, 60.0}, {65535, 65535, 0, 180.0, 222.0}, {0, 0, 65535, 0.0, 17.0}};

TEST_F(CreativeColour, PopartAndPsychoTurnOnTheRedYellowBlueWheel)
{
    struct Op
    {
        const char* name;
        bool ryb;
        bool popart;
    };
    const Op ops[] = {{"MP_calcPixelPopart", false, true},
                      {"MP_calcPixelRybPopart", true, true},
                      {"MP_calcPixelPsycho", false, false},
                      {"MP_calcPixelRybPsycho", true, false}};
    for (const Op& op : ops) {
        MP_Params p;
        if (op.popart) {
            p = PopartRecord(-96.0f);  // -144 - 96 = -240 = +120
        } else {
            p = Record(4);
            // The psychedelic operators have no tile turn, so the slider carries the whole +120
            // degrees, whereas the pop-art record has to make up for the -144 of tile 0.
            p.p[0][0] = 0.5f + 120.0f / 360.0f;
            p.p[1][0] = 0.5f;
            p.p[2][0] = 0.0f;  // no turn by luminance
            optest::SetCurve(&p, 3, 1.0f, 1.0f);
        }
        for (const SWheelCase& c : kWheel) {
            const Image out = optest::RunOp(op.name, 3, 3, fusiontest::Flat(3, 3, c.r, c.g, c.b), p);
            // Index 12 is the red sample of pixel 4, the centre of the 3 x 3 image.
            EXPECT_LT(creativetest::HueDistance(creativetest::Hue(&out[12]), op.ryb ? c.rybHue : c.rgbHue), 0.5)
                << op.name << " " << c.r << "," << c.g << "," << c.b << ": " << creativetest::Hue(&out[12]);
        }
    }
}

// ---- Psychedelic ---------------------------------------------------------------------------

TEST_F(CreativeColour, PsychoWithTheMaskAtZeroReturnsTheSource)
{
    const int w = 11, h = 7;
    const Image src = creativetest::Noise(w, h, 5);
    for (const char* name : {"MP_calcPixelPsycho", "MP_calcPixelRybPsycho"}) {
        MP_Params p = Record(4);
        p.p[0][0] = 0.8f;
        p.p[1][0] = 0.9f;
        p.p[2][0] = 0.6f;
        optest::SetCurve(&p, 3, 0.0f, 0.0f);
        // Hue, saturation and colour distance are all set away from neutral, so a match shows that
        // the mask alone holds the effect back. The comparison is with RoundTrip(src) rather than
        // src, so that changes made by the sample conversion do not count as an effect.
        EXPECT_EQ(optest::RunOp(name, w, h, src, p), optest::RoundTrip(src)) << name;
        // The curve at 1 recolours.
        optest::SetCurve(&p, 3, 1.0f, 1.0f);
        EXPECT_NE(optest::RunOp(name, w, h, src, p), optest::RoundTrip(src)) << name;
    }
}

TEST_F(CreativeColour, PsychoTurnsTheHueWithTheLuminance)
{
    // Colour distance 1: hue + (lum - 0.5) * 3.6 turns; mask 1, no shifts.
    MP_Params p = Record(4);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.1f;
    optest::SetCurve(&p, 3, 1.0f, 1.0f);
    const unsigned short colours[3][3] = {{30000, 10000, 5000}, {5000, 40000, 20000}, {50000, 50000, 60000}};
    for (const auto& c : colours) {
        const Image src = fusiontest::Flat(2, 2, c[0], c[1], c[2]);
        const Image out = optest::RunOp("MP_calcPixelPsycho", 2, 2, src, p);
        const double lum = (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 65535.0;
        // For (30000, 10000, 5000) the hue is 12 and the luminance 15410 / 65535 = 0.235, which
        // turns it by -95.3 degrees. 12 - 95.3 + 720 = 636.7, and the remainder is 276.7.
        const double expect = std::fmod(creativetest::Hue(&src[0]) + (lum - 0.5) * 360.0 + 720.0, 360.0);
        EXPECT_LT(creativetest::HueDistance(creativetest::Hue(&out[0]), expect), 0.3) << c[0];
    }
}

TEST_F(CreativeColour, PopartAndPsychoWithoutScratchFailAndWriteNothing)
{
    const Image src = creativetest::Noise(6, 5, 9);
    const char* names[] = {"MP_calcPixelPopart", "MP_calcPixelRybPopart", "MP_calcPixelPsycho",
                           "MP_calcPixelRybPsycho"};
    for (const char* name : names) {
        // Makes the first allocation fail. The operator must then return -1 before writing, which
        // shows as the fill value 7 in all samples of the destination. The setting is global, so
        // it goes back to 0 before the next operator runs.
        MP_SetAllocFailAt(1);
        const Image out = optest::RunOp(name, 6, 5, src, Record(5), -1);
        for (unsigned short v : out)
            ASSERT_EQ(v, 7) << name;
        MP_SetAllocFailAt(0);
    }
}

TEST_F(CreativeColour, PopartAndPsychoInPlaceMatchTwoBuffers)
{
    const int w = 13, h = 10;
    const Image src = creativetest::Noise(w, h, 11);
    MP_Params popart = PopartRecord(30.0f);
    // 0.3 * 9.01 + 1 = 3.7 gives three tiles per side, which do not divide 13 x 10 evenly. A tile
    // reads source pixels from the whole image, so working in place gives the same result only if
    // the source is not overwritten before it has been read.
    popart.p[0][0] = 0.3f;
    popart.p[5][1] = 70.0f;
    MP_Params psycho = Record(4);
    psycho.p[0][0] = 0.2f;
    psycho.p[2][0] = 0.4f;
    optest::SetCurve(&psycho, 3, 0.2f, 1.0f);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelPopart", w, h, src, popart),
              optest::RunOp("MP_calcPixelPopart", w, h, src, popart));
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelRybPsycho", w, h, src, psycho),
              optest::RunOp("MP_calcPixelRybPsycho", w, h, src, psycho));
}

// ---- Flags and motifs ----------------------------------------------------------------------

TEST_F(CreativeColour, FlagSliderChoosesTheSlot)
{
    // Fills all 32 flag slots, with the slot's offset from 360 as the red value, so that the red
    // of the output tells which slot was read.
    for (int s = 360; s <= 391; ++s)
        Slot(s, 4, 4, static_cast<unsigned char>(s - 360), 100, 200);
    struct Case
    {
        float slider;
        int slot;
    };
    // The two middle cases lie just under a whole step: 4.96 steps must still choose 365, where
    // cutting off the fraction would give 364. Values outside 0 to 1 go to the nearer end, and NaN
    // goes to the first slot.
    const Case cases[] = {{0.0f, 360}, {1.0f, 391}, {5.0f / 31.0f - 0.04f / 31.0f, 365},
                          {17.0f / 31.0f - 0.04f / 31.0f, 377}, {-3.0f, 360}, {7.0f, 391}, {std::nanf(""), 360}};
    for (const Case& c : cases) {
        MP_Params p = Record(2);
        p.p[0][0] = c.slider;
        // At intensity 1 the flag replaces the picture, so the source grey of 1000 has no part in
        // the expected values.
        p.p[1][0] = 1.0f;
        const Image out = optest::RunOp("MP_calcPixelFlags", 5, 3, optest::Grey(5, 3, 1000), p);
        EXPECT_EQ(out[0], creativetest::Texel16(c.slot - 360)) << c.slider;
        EXPECT_EQ(out[1], creativetest::Texel16(100));
        EXPECT_EQ(out[2], creativetest::Texel16(200));
    }
}

TEST_F(CreativeColour, EmptyOrForeignSlotFailsAndIntensityZeroKeepsTheSource)
{
    const Image src = creativetest::Noise(7, 5, 13);
    MP_Params p = Record(2);
    p.p[1][0] = 1.0f;
    for (const char* name : {"MP_calcPixelFlags", "MP_calcPixelMotiv", "MP_calcPixelHWMotiv"}) {
        // No slot has been filled yet, so the three operators must fail and leave the destination
        // at its fill value of 7.
        const Image out = optest::RunOp(name, 7, 5, src, p, -1);
        for (unsigned short v : out)
            ASSERT_EQ(v, 7) << name;
    }
    // A slot of 16-bit pixels is not a picture these operators read.
    auto* wide = static_cast<unsigned short*>(std::calloc(4 * 4 * 3, 2));
    // The last argument is the size of a pixel in bytes, three channels of two bytes. The slot is
    // then listed by hand, because this picture bypasses the fixture's helpers.
    MP_UI_SetImageSlot(360, 4, 4, wide, 6);
    m_slots.push_back(360);
    EXPECT_EQ(optest::RunOp("MP_calcPixelFlags", 7, 5, src, p, -1)[0], 7);
    // Puts an 8-bit picture in place of the 16-bit one, so the operators now succeed and the zero
    // intensity alone keeps the source.
    Slot(360, 4, 4, 255, 0, 0);
    Slot(420, 4, 4, 0, 0, 0);
    p.p[1][0] = 0.0f;
    EXPECT_EQ(optest::RunOp("MP_calcPixelFlags", 7, 5, src, p), optest::RoundTrip(src));
    EXPECT_EQ(optest::RunOp("MP_calcPixelMotiv", 7, 5, src, p), optest::RoundTrip(src));
}

TEST_F(CreativeColour, FlagIsStretchedOverTheImage)
{
    // Left half red, right half blue: the image's left half gets red.
    SlotOf(360, 8, 2, [](int x, int, unsigned char* px) {
        px[0] = x < 4 ? 255 : 0;
        px[1] = 0;
        px[2] = x < 4 ? 0 : 255;
    });
    MP_Params p = Record(2);
    p.p[1][0] = 1.0f;
    const int w = 20, h = 6;
    const Image out = optest::RunOp("MP_calcPixelFlags", w, h, optest::Grey(w, h, 30000), p);
    for (int y = 0; y < h; ++y) {
        // One flag column covers 2.5 image columns. Image column 2 falls at 0.8 in the flag and
        // column 12 at 4.8, both clear of the edge between red and blue, so blending neighbouring
        // texels does not change the colour.
        EXPECT_EQ(optest::At(out, w, 2, y, 0), creativetest::Texel16(255));
        EXPECT_EQ(optest::At(out, w, 2, y, 2), 0);
        EXPECT_EQ(optest::At(out, w, 12, y, 2), creativetest::Texel16(255));
        EXPECT_EQ(optest::At(out, w, 12, y, 0), 0);
    }
}

TEST_F(CreativeColour, MotifCoversTheImageAndWhiteScalesJustBelowOne)
{
    // A motif 32 x 4 over an 8 x 4 image uses its middle columns 12..20 only:
    // white there, black at both sides.
    SlotOf(420, 32, 4, [](int x, int, unsigned char* px) { px[0] = px[1] = px[2] = (x >= 12 && x <= 20) ? 255 : 0; });
    SlotOf(480, 6, 6, [](int, int, unsigned char* px) { px[0] = px[1] = px[2] = 255; });
    const int w = 8, h = 4;
    const Image src = creativetest::Noise(w, h, 17);
    MP_Params p = Record(2);
    p.p[1][0] = 1.0f;
    // White is the byte 255 taken as 255 * 256 = 65280 and divided by about 65535, which is 0.9961
    // and not 1.
    const float white = 255.0f * 256.0f * (65537.0f / 4294967296.0f);
    Image expect(src.size());
    // The motif multiplies the source, and the result is cut off, not rounded: 40000 becomes
    // 39844. The comparison below is exact, so the float factors and their order matter; another
    // order could move a sample by one.
    for (size_t i = 0; i < src.size(); ++i)
        expect[i] = static_cast<unsigned short>(int(float(src[i]) * (65537.0f / 4294967296.0f) * white * 65535.0f));
    EXPECT_EQ(optest::RunOp("MP_calcPixelMotiv", w, h, src, p), expect);
    // The Halloween range starts at 480; slider 0 takes it.
    EXPECT_EQ(optest::RunOp("MP_calcPixelHWMotiv", w, h, src, p), expect);
    // Stretched over the image, the black sides would show.
    SlotOf(360, 32, 4, [](int x, int, unsigned char* px) { px[0] = px[1] = px[2] = (x >= 12 && x <= 20) ? 255 : 0; });
    const Image flag = optest::RunOp("MP_calcPixelFlags", w, h, src, p);
    EXPECT_EQ(optest::At(flag, w, 0, 0), 0);
}

TEST_F(CreativeColour, MotifTallerThanTheImageIsCutAtTopAndBottom)
{
    // 4 x 16 picture over an 8 x 4 image: the middle rows 7..9 only.
    SlotOf(421, 4, 16, [](int, int y, unsigned char* px) { px[0] = px[1] = px[2] = (y >= 7 && y <= 9) ? 255 : 0; });
    MP_Params p = Record(2);
    // One ninth of the slider is one step, so it takes slot 421, the second of the motif range.
    p.p[0][0] = 1.0f / 9.0f;
    p.p[1][0] = 1.0f;
    // Covering a width of 8 with 4 columns needs a scale of 2, so the 4 image rows show 2 of the
    // 16 picture rows, starting at (16 - 2) / 2 = 7. Row 9 is white too, as a neighbour for
    // blending. White gives about 49805 from 50000, and a share of a black row would fall below
    // 49000.
    const Image out = optest::RunOp("MP_calcPixelMotiv", 8, 4, optest::Grey(8, 4, 50000), p);
    for (unsigned short v : out)
        EXPECT_GT(v, 49000);
}

}  // namespace

}  // namespace creative_colour_test
