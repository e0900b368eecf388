// The colour module's engine: tables, layers and masks.

#include "engine/editing/mp_color_layers.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

// Sample i is bits 16 to 31 of (i + seed) times a large odd constant, so the same seed gives the
// same image in every run. With seed 1 the first sample is 40503. Seed and index are simply added,
// so neighbouring seeds give the same sequence shifted by one sample, not unrelated images.
Image ColourLayerNoise(int w, int h, unsigned seed)
{
    Image img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = uint16_t(((i + seed) * 2654435761u >> 16) & 0xFFFF);
    return img;
}

struct SColourLayer
{
    float hueMin = 0.0f, hueMax = 1.0f, satMin = 0.0f, satMax = 1.0f, val = 0.0f, softness = 0.0f;
    int inverted = 0;
    float dstHue = 0.5f, dstSat = 0.5f, dstVal = 0.0f, satContrast = 0.5f, valContrast = 0.5f;
};

// Fills one slot and marks it active. Other slots keep their contents, so several calls on one
// record stack layers. Size and buffer pointers are left for the caller to set.
void PutColourLayer(SCMEffectsParams& p, int slot, const SColourLayer& l)
{
    p.aiActive[slot] = 1;
    p.afSrcHueMin[slot] = l.hueMin;
    p.afSrcHueMax[slot] = l.hueMax;
    p.afSrcSatMin[slot] = l.satMin;
    p.afSrcSatMax[slot] = l.satMax;
    p.afSrcVal[slot] = l.val;
    p.afSrcSoftness[slot] = l.softness;
    p.aiInverted[slot] = l.inverted;
    p.afDstHue[slot] = l.dstHue;
    p.afDstSat[slot] = l.dstSat;
    p.afDstVal[slot] = l.dstVal;
    p.afDstSatContrast[slot] = l.satContrast;
    p.afDstValContrast[slot] = l.valContrast;
}

// The layers of the record applied to src; the result (src left alone).
Image ApplyColourLayers(SCMEffectsParams p, const Image& src, int w, int h)
{
    // The output starts at 7 so that samples the engine fails to write show up in the comparisons.
    // The record is passed by value, so these pointers to local buffers do not reach the caller's
    // copy.
    Image in = src, out(src.size(), 7);
    p.iWidth = w;
    p.iHeight = h;
    p.pSrc = in.data();
    p.pDst = out.data();
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns an image.
    EXPECT_EQ(MP_UI_CalcCMEffects(&p), 0);
    EXPECT_EQ(in, src) << "the source is read only";
    return out;
}

class ColourLayers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_CM_CreateHSVTable();
    }
    // Some tests leave the thread count at 3 or 8; this puts it back to 4 for whatever runs next.
    void TearDown() override { MP_InitSettings(4, 0, 0); }
};

TEST_F(ColourLayers, WithoutAnActiveLayerTheSourceIsCopied)
{
    const int w = 9, h = 5;
    const Image src = ColourLayerNoise(w, h, 1);
    SCMEffectsParams p;
    p.afDstHue[2] = 0.7f;  // values of an inactive slot are not read
    EXPECT_EQ(ApplyColourLayers(p, src, w, h), src);
    Image same = src;
    p.iWidth = w;
    p.iHeight = h;
    // Source and destination are the same buffer here, so the plain copy has to work in place too.
    p.pSrc = p.pDst = same.data();
    EXPECT_EQ(MP_UI_CalcCMEffects(&p), 0);
    EXPECT_EQ(same, src);
}

// Sizes are held in 16 bits by the tasks: refused before anything is written.
TEST_F(ColourLayers, MissingBuffersAndSidesOutsideSixteenBitsAreRefused)
{
    Image src = ColourLayerNoise(4, 4, 2);
    Image dst(src.size(), 7);
    struct SCase
    {
        int w, h;
        bool nullSrc, nullDst;
        int result;
    };
    // A null buffer gives -2 and a bad side gives -7. 65536 is the first side that no longer fits
    // in 16 bits. The buffers hold just 4 x 4 pixels, so an engine that accepted the large sizes
    // would run past their ends.
    const SCase cases[] = {{4, 4, true, false, -2}, {4, 4, false, true, -2}, {0, 4, false, false, -7},
                           {4, -1, false, false, -7}, {65536, 1, false, false, -7}, {1, 65536, false, false, -7}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        SCMEffectsParams p;
        PutColourLayer(p, 0, SColourLayer{});
        p.iWidth = c.w;
        p.iHeight = c.h;
        p.pSrc = c.nullSrc ? nullptr : src.data();
        p.pDst = c.nullDst ? nullptr : dst.data();
        EXPECT_EQ(MP_UI_CalcCMEffects(&p), c.result);
        // The mask has one sample per pixel, 16 for 4 x 4, while the images have three.
        std::vector<unsigned short> mask(16, 7);
        EXPECT_EQ(MP_CM_CreateGrey16MaskBySelection(0, 1, 0, 1, 0, 0, 0, c.nullSrc ? nullptr : src.data(),
                                                    c.nullDst ? nullptr : mask.data(), c.w, c.h),
                  c.result);
        EXPECT_EQ(MP_CM_CreateGrey16MaskByPickablilty(0.1f, 1, 0.1f, 1, c.nullSrc ? nullptr : src.data(),
                                                      c.nullDst ? nullptr : mask.data(), c.w, c.h),
                  c.result);
        // dst is shared by all the cases, so a stray write in one of them stays visible in the
        // later ones.
        EXPECT_EQ(dst, Image(src.size(), 7));
        EXPECT_EQ(mask, std::vector<unsigned short>(16, 7));
    }
    EXPECT_EQ(MP_UI_CalcCMEffects(nullptr), -2);
}

// Targets at the range centres and contrasts 0.5: HSV there and back, so at
// most the truncation step; the same bytes at 1, 3 and 8 threads.
TEST_F(ColourLayers, ANeutralLayerChangesNothingBeyondTruncation)
{
    const int w = 31, h = 17;
    const Image src = ColourLayerNoise(w, h, 3);
    SColourLayer l;
    // The hue centre is (0.2 + 0.6) / 2 = 0.4 and the saturation centre (0.1 + 0.9) / 2 = 0.5,
    // which are the targets set below; dstVal repeats val. Changing a bound here means changing
    // its target as well.
    l.hueMin = 0.2f, l.hueMax = 0.6f, l.satMin = 0.1f, l.satMax = 0.9f, l.val = 0.3f, l.softness = 0.4f;
    l.dstHue = 0.4f, l.dstSat = 0.5f, l.dstVal = 0.3f;
    SCMEffectsParams p;
    PutColourLayer(p, 3, l);
    Image first;
    for (int threads : {1, 3, 8}) {
        MP_InitSettings(threads, 0, 0);
        const Image out = ApplyColourLayers(p, src, w, h);
        // A sample may come back equal or one lower, not higher. The addition is done in int, so
        // 65535 + 1 does not wrap.
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_TRUE(out[i] <= src[i] && out[i] + 1 >= src[i]) << i << ": " << src[i] << " -> " << out[i];
        if (first.empty())
            first = out;
        EXPECT_EQ(out, first) << threads << " threads";
    }
}

// (40000, 20000, 10000): h = 0.0556, s = 0.75, v = 0.6104; value + 0.2 and
// the value contrast 1.95 around mid-grey: (1.105, 0.315, -0.080) clamped.
TEST_F(ColourLayers, ASelectedPixelMovesInHsvAndThroughTheValueContrast)
{
    SColourLayer l;
    // The hue target 0.1 is the centre of 0 to 0.2, so hue stays put and just value and contrast
    // act.
    l.hueMin = 0.0f, l.hueMax = 0.2f, l.dstHue = 0.1f, l.dstVal = 0.2f, l.valContrast = 1.0f;
    SCMEffectsParams p;
    PutColourLayer(p, 0, l);
    // The second pixel has hue 0.389, well beyond 0.2, and with softness 0 it must come through
    // unchanged.
    const Image src = {40000, 20000, 10000, 10000, 40000, 20000};
    const Image out = ApplyColourLayers(p, src, 2, 1);
    EXPECT_EQ(out, (Image{65535, 20650, 0, 10000, 40000, 20000})) << "the green pixel is outside the range";
}

// Hue range 0.9..0.1 wraps through red: red is selected and the hue centre is
// 0, so a target of 0 keeps red and 1/3 turns it green.
TEST_F(ColourLayers, ARangeThroughRedSelectsRedAndCentresOnZero)
{
    const Image src = {65535, 0, 0, 65535, 0, 19660, 0, 65535, 0, 0, 65535, 65535};
    std::vector<unsigned short> mask(4, 7);
    ASSERT_EQ(MP_CM_CreateGrey16MaskBySelection(0.9f, 0.1f, 0, 1, 0, 0, 0, src.data(), mask.data(), 4, 1), 0);
    EXPECT_EQ(mask, (std::vector<unsigned short>{65535, 65535, 0, 0})) << "red, hue 0.95, green, cyan";
    struct SCase
    {
        float target;
        Image red;
    };
    // The centre is taken across the wrap, (0.9 + 1.1) / 2 = 1, which is hue 0. A plain average
    // would give 0.5 and target 0 would then turn red into cyan.
    const SCase cases[] = {{0.0f, {65535, 0, 0}}, {1.0f / 3.0f, {0, 65535, 0}}};
    for (const SCase& c : cases) {
        SColourLayer l;
        l.hueMin = 0.9f, l.hueMax = 0.1f, l.dstHue = c.target;
        SCMEffectsParams p;
        PutColourLayer(p, 0, l);
        const Image out = ApplyColourLayers(p, src, 4, 1);
        // The comparison covers the first pixel. The second, at hue 0.95, is selected too and
        // moves with it, so it is left out of both checks.
        EXPECT_EQ(Image(out.begin(), out.begin() + 3), c.red) << c.target;
        EXPECT_EQ(Image(out.begin() + 6, out.end()), Image(src.begin() + 6, src.end())) << "not selected";
    }
}

// Cyan (hue 0.5) moved by 0.5 lands on hue 1: it converts as red, the same
// bytes as a move by -0.5.
TEST_F(ColourLayers, AHueLandingOnOneConvertsLikeZero)
{
    const Image cyan = {0, 65535, 65535};
    Image results[2];
    // The range centre is 0.5, so these targets shift by +0.5 and -0.5 and cyan lands on exactly 1
    // and exactly 0.
    const float targets[2] = {1.0f, 0.0f};
    for (int k = 0; k < 2; ++k) {
        SColourLayer l;
        l.hueMin = 0.4f, l.hueMax = 0.6f, l.dstHue = targets[k];
        SCMEffectsParams p;
        PutColourLayer(p, 0, l);
        results[k] = ApplyColourLayers(p, cyan, 1, 1);
    }
    EXPECT_EQ(results[0], (Image{65535, 0, 0}));
    EXPECT_EQ(results[0], results[1]);
}

// Every quantised colour classified by its HSV-table entry.
TEST_F(ColourLayers, SoftnessZeroIsHardEdgedAndInversionSwapsInsideAndOutside)
{
    const float hueMin = 0.2f, hueMax = 0.5f, satMin = 0.3f, satMax = 0.8f, v0 = 0.4f;
    const unsigned short* hsv = MP_CM_GetHSVTable();
    MP_CM_CreateValueTable(v0);
    const float* values = MP_CM_GetValueTable();
    EXPECT_FLOAT_EQ(values[65535], 1.0f);
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    const float half = 1.0f - 0.5f * 0.5f * 0.5f * 0.5f;  // v = V0 / 2: 1 - 0.5^4
    EXPECT_NEAR(values[int(0.2f * 65535.0f)], half, 1e-4f);

    MP_CM_CreateRGBTable(hueMin, hueMax, satMin, satMax, v0, 0.0f, 0);
    // Copied out because the getter takes no layer arguments and the table is built again below
    // with other settings.
    const std::vector<unsigned short> hard(MP_CM_GetRGBTable(), MP_CM_GetRGBTable() + 128 * 128 * 128);
    MP_CM_CreateRGBTable(hueMin, hueMax, satMin, satMax, v0, 0.5f, 1);
    const std::vector<unsigned short> inverted(MP_CM_GetRGBTable(), MP_CM_GetRGBTable() + 128 * 128 * 128);
    // Margins for softness 0.5: 0.25 in saturation and 0.25 / 2π = 0.0398 in hue. The soft zone
    // therefore reaches from hue 0.160 to 0.540 and down to saturation 0.05; its upper saturation
    // limit, 1.05, lies beyond any real colour.
    const float sm = 0.25f, hs = sm / 6.2831855f;
    int inside = 0, soft = 0;
    for (size_t e = 0; e < hard.size(); ++e) {
        const float h = float(hsv[3 * e]) / 65535.0f, s = float(hsv[3 * e + 1]) / 65535.0f;
        // The 16-bit value of the HSV entry is used directly as the index into the value table.
        const float vw = values[hsv[3 * e + 2]];
        const bool in = h >= hueMin && h <= hueMax && s >= satMin && s <= satMax;
        const bool outsideSoft = h < hueMin - hs || h > hueMax + hs || s < satMin - sm || s > satMax + sm;
        ASSERT_EQ(hard[e], in ? (unsigned short)(int(vw * 65535.0f)) : 0) << e;
        if (outsideSoft) {
            ASSERT_EQ(inverted[e], 65535) << e;
        }
        // Inside the range, colours darker than v0 carry a partial weight and do not invert to 0,
        // so the check is limited to full weight.
        if (in && vw == 1.0f) {
            ASSERT_EQ(inverted[e], 0) << e;
        }
        inside += in;
        soft += !in && !outsideSoft && inverted[e] != 65535;
    }
    // These counts keep the loop from passing on a table where few entries reach the checks.
    EXPECT_GT(inside, 10000);
    EXPECT_GT(soft, 1000) << "softness widens the selection";
}

// The wheel's weight of one colour against the table of the same layer.
TEST_F(ColourLayers, TheColourWeightMatchesTheTableAndFallsOffBelowTheValue)
{
    const float hueMin = 0.2f, hueMax = 0.5f, satMin = 0.3f, satMax = 0.8f, v0 = 0.4f, soft = 0.5f;
    MP_CM_CreateValueTable(v0);
    MP_CM_CreateRGBTable(hueMin, hueMax, satMin, satMax, v0, soft, 0);
    const unsigned short* table = MP_CM_GetRGBTable();
    // The index packs seven bits per channel, red highest: e = 194 is red 0, green 1, blue 66. The
    // stride 97 is odd, so blue runs through all its levels instead of repeating a few.
    for (int e = 0; e < 128 * 128 * 128; e += 97) {
        const float r = float(e >> 14) / 127.0f, g = float((e >> 7) & 127) / 127.0f, b = float(e & 127) / 127.0f;
        const float w = MP_CM_CalcColorSelectionWeight(r, g, b, hueMin, hueMax, satMin, satMax, v0, soft, 0, 0);
        ASSERT_NEAR(w, float(table[e]) / 65535.0f, 2e-3f) << e;
    }
    struct SCase
    {
        float r, g, b, hueMin, hueMax, v0, soft;
        int inverted;
        float weight;
    };
    // Saturation is open from 0 to 1 in these cases, so hue, value and inversion alone decide the
    // weight.
    const SCase cases[] = {
        {1.0f, 0.0f, 0.0f, 0.9f, 0.1f, 0.0f, 0.0f, 0, 1.0f},        // red inside a range through red
        {0.0f, 1.0f, 0.0f, 0.9f, 0.1f, 0.0f, 0.0f, 0, 0.0f},        // green outside, hard
        {0.0f, 1.0f, 0.0f, 0.9f, 0.1f, 0.0f, 0.0f, 1, 1.0f},        // inverted
        {0.5f, 0.0f, 0.0f, 0.9f, 0.1f, 1.0f, 0.0f, 0, 0.9375f},     // v = 0.5 below 1: 1 - 0.5^4
        {1.0f, 0.0f, 0.0f, 0.9f, 0.1f, 0.0f, 0.0f, 1, 0.0f},
    };
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(MP_CM_CalcColorSelectionWeight(c.r, c.g, c.b, c.hueMin, c.hueMax, 0, 1, c.v0, c.soft,
                                                       c.inverted, 0),
                        c.weight)
            << c.r << "," << c.g << "," << c.b;
}

// Later layers read what the earlier ones wrote.
TEST_F(ColourLayers, LayersActOneAfterTheOther)
{
    const int w = 23, h = 9;
    const Image src = ColourLayerNoise(w, h, 4);
    SColourLayer a, b;
    // The range centre is 0.2, so hues shift by +0.3. Pure red arrives near 0.3, at the edge of
    // b's range, which is why b's result depends on a having run first.
    a.hueMin = 0.0f, a.hueMax = 0.4f, a.softness = 0.3f, a.dstHue = 0.5f;  // moves reds towards cyan
    b.hueMin = 0.3f, b.hueMax = 0.7f, b.softness = 0.3f, b.dstHue = 0.6f, b.dstVal = 0.3f, b.valContrast = 0.8f;
    SCMEffectsParams pa, pb, both;
    PutColourLayer(pa, 0, a);
    PutColourLayer(pb, 0, b);
    // Slots 1 and 6 leave gaps between the layers; inactive slots must be skipped without changing
    // the order.
    PutColourLayer(both, 1, a);
    PutColourLayer(both, 6, b);
    const Image stepwise = ApplyColourLayers(pb, ApplyColourLayers(pa, src, w, h), w, h);
    const Image together = ApplyColourLayers(both, src, w, h);
    EXPECT_EQ(together, stepwise);
    // Guards against layer a having no effect, in which case the equality above would prove
    // nothing about order.
    EXPECT_NE(together, ApplyColourLayers(pb, src, w, h));
    Image inPlace = src;
    both.iWidth = w, both.iHeight = h, both.pSrc = both.pDst = inPlace.data();
    ASSERT_EQ(MP_UI_CalcCMEffects(&both), 0);
    EXPECT_EQ(inPlace, together);
}

// Bounds 0.1..1 for saturation and value: black, grey and dark colours
// cannot be picked (65535), saturated bright ones can (0).
TEST_F(ColourLayers, ThePickableMaskMarksSaturatedBrightColours)
{
    // The dark red (3000, 0, 0) fails on value, 0.046, and the pale last pixel on saturation,
    // 0.084; both are under 0.1. The fourth pixel passes with saturation 0.83 and value 0.92.
    const Image src = {0, 0, 0, 30000, 30000, 30000, 65535, 0, 0, 60000, 20000, 10000, 3000, 0, 0,
                       65535, 62000, 60000};
    // The image has two rows, so three threads also covers having more threads than rows.
    for (int threads : {1, 3}) {
        MP_InitSettings(threads, 0, 0);
        std::vector<unsigned short> mask(6, 7);
        ASSERT_EQ(MP_CM_CreateGrey16MaskByPickablilty(0.1f, 1.0f, 0.1f, 1.0f, src.data(), mask.data(), 3, 2), 0);
        EXPECT_EQ(mask, (std::vector<unsigned short>{65535, 65535, 0, 0, 65535, 65535}));
    }
}

}  // namespace
