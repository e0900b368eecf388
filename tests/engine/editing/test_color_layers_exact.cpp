// The colour layers' vector loops against plain per-colour and per-pixel
// forms of the same formulas (branches, the shared HSV helpers): the same
// bits for every table entry and every pixel, also for the entries the layer
// pass and the selection mask compute as they meet them.

#include "engine/editing/mp_color_layers.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Pixels16 = std::vector<unsigned short>;

// One colour selection, with hue, saturation and value as fractions of 1. The initialisers below
// are positional, so the field order is part of the tables. hueMin may be greater than hueMax: the
// range then runs up through 1 and on from 0.
struct SExactSelection
{
    float hueMin, hueMax, satMin, satMax, val, softness;
    int inverted;
};

// The selection table from the HSV table, one branchy entry at a time.
std::vector<unsigned short> ExactSelectionTable(const SExactSelection& c)
{
    // The value table must already have been created for c.val: c.val itself is not read here,
    // only the weights that table holds at the time of the call.
    const unsigned short* hsv = MP_CM_GetHSVTable();
    const float* values = MP_CM_GetValueTable();
    // Half the softness is the width of the fading band on either side of the range, in saturation
    // units; over 2 pi it becomes the hue band. Softness 0.5 gives sm = 0.25 and hs = 0.0398.
    const float sm = c.softness * 0.5f, hs = sm / 6.2831855f;
    float hueMin = c.hueMin, hueMax = c.hueMax, shift = 0.0f;
    // A range that wraps, or whose upper band would reach 1, is turned round the hue circle until
    // its lower band starts at 0, so plain comparisons are enough afterwards. For 0.9..0.1 with
    // softness 0.3, hs is 0.0239 and the shift 0.1239: the range becomes 0.0239..0.2239, and hue
    // 0.95 lands at 0.0739, inside it.
    if (hueMin > hueMax || hueMax + hs >= 1.0f) {
        shift = hs + 1.0f - hueMin;
        hueMax += shift;
        if (hueMax >= 1.0f)
            hueMax -= 1.0f;
        hueMin = hs;
    } else if (hueMin - hs < 0.0f) {
        // Only the lower band falls below 0, so a small turn is enough: 0.02 with hs = 0.0318
        // moves up by 0.0118.
        shift = hs - hueMin;
        hueMax += shift;
        if (hueMax >= 1.0f)
            hueMax -= 1.0f;
        hueMin = hs;
    }
    std::vector<unsigned short> table(size_t(128) * 128 * 128);
    for (size_t e = 0; e < table.size(); ++e) {
        // The entry's hue takes the same turn as the range; without it the two would be compared
        // on different circles.
        float h = float(hsv[3 * e]) / 65535.0f + shift;
        if (h >= 1.0f)
            h -= 1.0f;
        const float s = float(hsv[3 * e + 1]) / 65535.0f;
        const float vw = values[hsv[3 * e + 2]];
        float w;
        // Rejecting beyond the bands first also keeps the divisions below away from softness 0:
        // with sm and hs both 0, whatever lies outside the range ends here.
        if (h < hueMin - hs || h > hueMax + hs || s < c.satMin - sm || s > c.satMax + sm) {
            w = 0.0f;
        } else if (h >= hueMin && h <= hueMax && s >= c.satMin && s <= c.satMax) {
            w = vw;
        } else {
            // A band weight falls from 1 at the range to 0 at the band's outer edge; 0 also stands
            // for an axis that lies inside its range. With satMin 0.3 and sm 0.25, s = 0.175 gives
            // 0.5.
            const float ws = s < c.satMin ? 1.0f - (c.satMin - s) / sm : s > c.satMax ? 1.0f - (s - c.satMax) / sm : 0.0f;
            const float wh = h < hueMin ? 1.0f - (hueMin - h) / hs : h > hueMax ? 1.0f - (h - hueMax) / hs : 0.0f;
            // When one axis is inside, the other alone decides; when both fade, the smaller weight
            // wins. The square then softens the ramp, so 0.5 counts as 0.25 before the value
            // weight.
            const float w0 = wh <= 0.0f ? ws : ws <= 0.0f ? wh : (ws < wh ? ws : wh);
            w = w0 * w0 * vw;
        }
        // Inversion comes after the value weight, so a colour rejected above ends at the full
        // 65535.
        if (c.inverted)
            w = 1.0f - w;
        table[e] = (unsigned short)(int(w * 65535.0f));
    }
    return table;
}

// The rows are also picked by index further down (0, 1, 2, 3 and 5), so a new row belongs at the
// end. Between them they take the unturned, the wrapping and the below-zero path of the hue shift.
const SExactSelection kExactSelections[] = {
    {0.2f, 0.5f, 0.3f, 0.8f, 0.4f, 0.5f, 0},    // ordinary, soft
    {0.9f, 0.1f, 0.0f, 1.0f, 0.0f, 0.3f, 0},    // through red
    {0.02f, 0.3f, 0.1f, 0.9f, 0.2f, 0.4f, 1},   // soft band below 0, inverted
    {0.7f, 0.99f, 0.2f, 0.6f, 0.95f, 0.6f, 0},  // soft band above 1
    {0.3f, 0.3f, 0.5f, 0.5f, 0.0005f, 0.0f, 0}, // hard, one hue and saturation, tiny value threshold
    {0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1},    // everything, value threshold 1
};

struct SExactTarget
{
    // dstHue and dstSat are where the middle of the selected range should go; dstVal is measured
    // against the selection's val. A contrast of 0.5 is neutral: 0.5 x 2 = 1 for saturation, 0.5 x
    // 1.9 + 0.05 = 1 for value.
    float dstHue, dstSat, dstVal, satContrast, valContrast;
};

const SExactTarget kExactTargets[] = {
    {0.5f, 0.5f, 0.0f, 0.5f, 0.5f},  {0.0f, 1.0f, 0.6f, 1.0f, 1.0f},   {1.0f, 0.0f, -0.7f, 0.0f, 0.0f},
    {0.93f, 0.7f, 0.2f, 0.3f, 0.9f}, {0.05f, 0.2f, -0.1f, 0.75f, 0.2f},
};

// One layer of MP_UI_CalcCMEffects per pixel with branches, from the table
// the call left behind.
Pixels16 ExactLayer(const Pixels16& src, const SExactSelection& c, const SExactTarget& t)
{
    // This reads whichever selection was built last, so it has to run after the layer call for c
    // and before another selection replaces it.
    const unsigned short* table = MP_CM_GetRGBTable();
    // The middle of a wrapping range is taken with hueMax one turn higher: 0.9..0.1 gives (0.1 + 1
    // + 0.9) / 2 = 1, which fmod brings back to 0.
    const float centre =
        c.hueMin > c.hueMax ? std::fmod((c.hueMax + 1.0f + c.hueMin) * 0.5f, 1.0f) : (c.hueMin + c.hueMax) * 0.5f;
    const float hueShift = t.dstHue - centre;
    // A wider saturation range shifts further: for 0.3..0.8 and target 0.5 the distance -0.05 is
    // multiplied by 1.25, giving -0.0625.
    const float satShift = (t.dstSat - (c.satMin + c.satMax) * 0.5f) * ((c.satMax - c.satMin) * 0.5f + 1.0f);
    const float valShift = t.dstVal - c.val;
    // Factors below 1 are raised by the square root, so reducing contrast acts more gently: 0.3
    // gives 0.6 and then 0.775.
    float kS = t.satContrast * 2.0f;
    if (kS < 1.0f)
        kS = std::sqrt(kS);
    // The 0.05 keeps the factor above 0: value contrast 0 still leaves sqrt(0.05) = 0.224.
    float kV = t.valContrast * 1.9f + 0.05f;
    if (kV < 1.0f)
        kV = std::sqrt(kV);
    auto clamp = [](float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; };
    Pixels16 out(src.size());
    for (size_t p = 0; p < src.size(); p += 3) {
        const unsigned short r = src[p], g = src[p + 1], b = src[p + 2];
        const float weight = float(table[MP_CM_RGBTableIndex(r, g, b)]) / 65535.0f;
        // An unselected pixel is copied as it is; going through HSV and back could change its last
        // bits.
        if (!(weight > 0.0f)) {
            out[p] = r, out[p + 1] = g, out[p + 2] = b;
            continue;
        }
        const float col[3] = {float(r) * MP_INV65535, float(g) * MP_INV65535, float(b) * MP_INV65535};
        float h, s, v;
        MP_RGBtoHSV(col[0], col[1], col[2], &h, &s, &v);
        h += hueShift;
        if (h < 0.0f)
            h += 1.0f;
        // This is a second test rather than an else: a tiny negative hue plus 1 can round to
        // exactly 1.0 and must still come back to 0.
        if (h >= 1.0f)
            h -= 1.0f;
        // Saturation gets its contrast here, around 0.5 and after the shift. Value is only
        // shifted; its contrast follows per channel on the RGB result.
        s = clamp((s + satShift - 0.5f) * kS + 0.5f);
        v = clamp(v + valShift);
        float n[3];
        MP_HSVtoRGB(h, s, v, &n[0], &n[1], &n[2]);
        for (int k = 0; k < 3; ++k) {
            // The comparison is bit for bit, so the order of these float operations is part of the
            // reference: regrouping the terms can round differently. A weight below 1 mixes in the
            // source channel.
            const float mixed = ((n[k] - 0.5f) * kV + 0.5f) * weight + (1.0f - weight) * col[k];
            out[p + k] = (unsigned short)(int(65535.0f * clamp(mixed)));
        }
    }
    return out;
}

// Noise, then greys, primaries, near-greys and hues next to 0 and 1.
Pixels16 ExactLayerImage(int w, int h)
{
    Pixels16 img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = uint16_t(((i + 11) * 2654435761u >> 13) & 0xFFFF);
    // Twenty pixels: even the smallest image used, 7 x 3, holds them all and keeps one pixel of
    // noise.
    const unsigned short special[][3] = {
        {0, 0, 0},         {65535, 65535, 65535}, {30000, 30000, 30000}, {65535, 0, 0},     {0, 65535, 0},
        {0, 0, 65535},     {65535, 65535, 0},     {65535, 0, 65535},     {0, 65535, 65535}, {40000, 40001, 40000},
        {65535, 0, 1},     {65535, 1, 0},         {1, 0, 0},             {512, 511, 510},   {65534, 65535, 65535},
        {20000, 20000, 1}, {1, 20000, 20000},     {65535, 32768, 0},     {65535, 0, 32768}, {12345, 0, 65535},
    };
    const size_t count = sizeof special / sizeof special[0];
    for (size_t k = 0; k < count && 3 * k + 2 < img.size(); ++k)
        for (int c = 0; c < 3; ++c)
            img[3 * k + size_t(c)] = special[k][c];
    return img;
}

// The settings are global to the test program, so three threads are set for these tests and four
// put back afterwards.
class ColourLayersExact : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(3, 0, 0); }
    void TearDown() override { MP_InitSettings(4, 0, 0); }
};

TEST_F(ColourLayersExact, EveryTableEntryEqualsThePlainFormula)
{
    for (const SExactSelection& c : kExactSelections) {
        SCOPED_TRACE(testing::Message() << c.hueMin << ".." << c.hueMax << " s " << c.satMin << ".." << c.satMax
                                        << " v " << c.val << " soft " << c.softness << " inv " << c.inverted);
        // The value table comes first because both the table under test and the plain one take
        // their value weights from it.
        MP_CM_CreateValueTable(c.val);
        MP_CM_CreateRGBTable(c.hueMin, c.hueMax, c.satMin, c.satMax, c.val, c.softness, c.inverted);
        const std::vector<unsigned short> expected = ExactSelectionTable(c);
        const unsigned short* table = MP_CM_GetRGBTable();
        size_t differing = 0, first = 0;
        // The count goes up at each mismatch, but first is stored only at count 0. With no
        // mismatch it stays 0, which is still a valid index for the message.
        for (size_t e = 0; e < expected.size(); ++e)
            if (table[e] != expected[e] && differing++ == 0)
                first = e;
        EXPECT_EQ(differing, 0u) << "first at " << first << ": " << table[first] << " instead of " << expected[first];
    }
}

// Widths below, at and across the row chunks; in place and not.
TEST_F(ColourLayersExact, EveryPixelEqualsThePlainFormula)
{
    const int sizes[][2] = {{7, 3}, {300, 4}, {513, 2}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const Pixels16 src = ExactLayerImage(w, h);
        for (const SExactSelection& c : kExactSelections)
            for (const SExactTarget& t : kExactTargets) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " hue " << c.hueMin << ".." << c.hueMax
                                                << " target " << t.dstHue << "," << t.dstSat << "," << t.dstVal
                                                << " contrasts " << t.satContrast << "," << t.valContrast);
                SCMEffectsParams p;
                // One slot other than the first is switched on. The reference computes a single
                // layer, so the remaining slots have to leave the pixels alone with their default
                // parameters.
                const int slot = 4;
                p.aiActive[slot] = 1;
                p.afSrcHueMin[slot] = c.hueMin, p.afSrcHueMax[slot] = c.hueMax;
                p.afSrcSatMin[slot] = c.satMin, p.afSrcSatMax[slot] = c.satMax;
                p.afSrcVal[slot] = c.val, p.afSrcSoftness[slot] = c.softness, p.aiInverted[slot] = c.inverted;
                p.afDstHue[slot] = t.dstHue, p.afDstSat[slot] = t.dstSat, p.afDstVal[slot] = t.dstVal;
                p.afDstSatContrast[slot] = t.satContrast, p.afDstValContrast[slot] = t.valContrast;
                p.iWidth = w, p.iHeight = h;
                // The filler 7 makes a pixel that was not written show up as a mismatch.
                Pixels16 in = src, out(src.size(), 7);
                p.pSrc = in.data(), p.pDst = out.data();
                ASSERT_EQ(MP_UI_CalcCMEffects(&p), 0);
                // Computed after the call, since the reference reads the table the call has built.
                const Pixels16 expected = ExactLayer(src, c, t);
                size_t differing = 0, first = 0;
                for (size_t i = 0; i < expected.size(); ++i)
                    if (out[i] != expected[i] && differing++ == 0)
                        first = i;
                ASSERT_EQ(differing, 0u) << "first at value " << first << ": " << out[first] << " instead of "
                                         << expected[first] << " (source " << src[first] << ")";
                // Source and destination are now one buffer. out has just been proven equal to the
                // reference, so it serves as the expected image.
                p.pSrc = p.pDst = in.data();
                ASSERT_EQ(MP_UI_CalcCMEffects(&p), 0);
                ASSERT_EQ(in, out) << "in place";
            }
    }
}

// A table is rebuilt when its selection or the value table under it changed,
// also after another selection was built in between.
TEST_F(ColourLayersExact, ATableFollowsEveryChangeOfItsInputs)
{
    const SExactSelection a = kExactSelections[0], b = kExactSelections[2];
    // The value threshold is a separate argument, so it can change while the ranges stay the same.
    // The table is copied out to be compared with later builds.
    auto build = [](const SExactSelection& c, float val) {
        MP_CM_CreateValueTable(val);
        MP_CM_CreateRGBTable(c.hueMin, c.hueMax, c.satMin, c.satMax, val, c.softness, c.inverted);
        return std::vector<unsigned short>(MP_CM_GetRGBTable(), MP_CM_GetRGBTable() + 128 * 128 * 128);
    };
    const std::vector<unsigned short> first = build(a, a.val);
    EXPECT_EQ(first, ExactSelectionTable(a));
    EXPECT_NE(build(b, b.val), first);
    EXPECT_EQ(build(a, a.val), first) << "back to the first selection";
    const std::vector<unsigned short> brighter = build(a, 0.9f);
    EXPECT_NE(brighter, first) << "the value threshold changed";
    SExactSelection moved = a;
    moved.hueMax += 0.01f;
    EXPECT_NE(build(moved, 0.9f), brighter);
    // The value table has stood at 0.9 since the brighter build, so the plain table comes out the
    // same whichever side of the comparison is evaluated first.
    EXPECT_EQ(build(moved, 0.9f), ExactSelectionTable(SExactSelection{moved.hueMin, moved.hueMax, moved.satMin,
                                                                      moved.satMax, 0.9f, moved.softness,
                                                                      moved.inverted}));
}

// Rows repeating one another: bands of rows on several threads meet the same
// colours at the same time.
Pixels16 RepeatedRows(int w, int h)
{
    const Pixels16 row = ExactLayerImage(w, 1);
    Pixels16 img;
    for (int y = 0; y < h; ++y)
        img.insert(img.end(), row.begin(), row.end());
    return img;
}

// The selection mask of img against the plain table of c.
size_t MaskMismatches(const Pixels16& img, int w, int h, const SExactSelection& c,
                      const std::vector<unsigned short>& plain)
{
    std::vector<unsigned short> mask(size_t(w) * h, 7);
    // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
    // value. The mask holds one value per pixel, the image three.
    EXPECT_EQ(MP_CM_CreateGrey16MaskBySelection(c.hueMin, c.hueMax, c.satMin, c.satMax, c.val, c.softness, c.inverted,
                                                img.data(), mask.data(), w, h),
              0);
    size_t differing = 0;
    for (size_t i = 0; i < mask.size(); ++i)
        differing += mask[i] != plain[MP_CM_RGBTableIndex(img[3 * i], img[3 * i + 1], img[3 * i + 2])];
    return differing;
}

// Selections one after another, each read by the layer pass or the selection
// mask before anything asks for its whole table; entries an earlier
// selection computed are never taken for the current one.
TEST_F(ColourLayersExact, EntriesComputedOnTheWayAreExactAfterEverySelectionChange)
{
    const int w = 300, h = 40;
    const Pixels16 src = RepeatedRows(w, h);
    // Selection 0 comes back after 1, 2 and 5, twice through the layer pass and last through the
    // mask, so leftovers of the selection in between would be noticed by both.
    const int order[] = {0, 1, 0, 2, 0, 3, 5, 0};
    int step = 0;
    for (const int which : order) {
        const SExactSelection& c = kExactSelections[which];
        const SExactTarget& t = kExactTargets[step % 5];
        SCOPED_TRACE(testing::Message() << "step " << step << ", selection " << which);
        // Odd steps use the mask, even ones the layer pass. The plain table of the mask step reads
        // only the HSV and value tables, so it does not ask for the selection's whole table
        // beforehand.
        if (step++ % 2 == 1) {
            MP_CM_CreateValueTable(c.val);
            EXPECT_EQ(MaskMismatches(src, w, h, c, ExactSelectionTable(c)), 0u);
            continue;
        }
        SCMEffectsParams p;
        p.aiActive[0] = 1;
        p.afSrcHueMin[0] = c.hueMin, p.afSrcHueMax[0] = c.hueMax;
        p.afSrcSatMin[0] = c.satMin, p.afSrcSatMax[0] = c.satMax;
        p.afSrcVal[0] = c.val, p.afSrcSoftness[0] = c.softness, p.aiInverted[0] = c.inverted;
        p.afDstHue[0] = t.dstHue, p.afDstSat[0] = t.dstSat, p.afDstVal[0] = t.dstVal;
        p.afDstSatContrast[0] = t.satContrast, p.afDstValContrast[0] = t.valContrast;
        p.iWidth = w, p.iHeight = h;
        Pixels16 in = src, out(src.size(), 7);
        p.pSrc = in.data(), p.pDst = out.data();
        ASSERT_EQ(MP_UI_CalcCMEffects(&p), 0);
        // the expected pixels read the whole table, asked for only now
        EXPECT_EQ(out, ExactLayer(src, c, t));
    }
}

// The entries carry the number of the selection that computed them; when
// that number comes round again, the entries of the old selection are gone.
TEST_F(ColourLayersExact, AnEntryOfAnOldSelectionIsNotTakenWhenItsNumberComesRoundAgain)
{
    const int w = 300, h = 4;
    const Pixels16 img = RepeatedRows(w, h);
    const SExactSelection a = kExactSelections[0];
    // All four share val, so one value table serves the whole test. d is a inverted: where a gives
    // 0, d must give 65535, which makes a leftover entry of a easy to see.
    SExactSelection b = a, c = a, d = a;
    b.hueMax = 0.6f;
    c.hueMax = 0.7f;
    d.inverted = 1;
    MP_CM_CreateValueTable(a.val);
    const std::vector<unsigned short> plainA = ExactSelectionTable(a), plainD = ExactSelectionTable(d);
    EXPECT_EQ(MaskMismatches(img, w, h, a, plainA), 0u);
    // 65534 selections between a and d: d is the 65535th after a
    for (int k = 0; k < 65534; ++k) {
        // b and c alternate so that each call differs from the one before and counts as a change
        // of selection. The run starts with b after a and ends with c before d.
        const SExactSelection& s = k % 2 == 0 ? b : c;
        MP_CM_CreateRGBTable(s.hueMin, s.hueMax, s.satMin, s.satMax, s.val, s.softness, s.inverted);
    }
    EXPECT_EQ(MaskMismatches(img, w, h, d, plainD), 0u);
    EXPECT_EQ(MaskMismatches(img, w, h, a, plainA), 0u);
}

}  // namespace
