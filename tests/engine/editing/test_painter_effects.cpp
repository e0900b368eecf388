/*
 * Checks the selective painter at two levels: the driver MP_UI_CalcSPEffects with its refusals,
 * update region, layer order and threading, and the single effects against values worked out by
 * hand. Record ties images and sizes into a record that owns nothing, and StdLayer switches layers
 * on. A test then either runs the driver or reaches one effect through CallDriver, for which it
 * must supply the column and row maps itself. Thread count, allocation failure and debug output
 * are process-wide and are put back by the fixture; the shadow constants are global too, and the
 * test that changes them sets them again.
 */
#include "engine/editing/mp_painter_effects.h"

#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;
using PainterEffectsPixel = std::array<int, 3>;

// Fixture with one engine start for the suite and a cleanup after each test. The cleanup also runs
// after a failed ASSERT, so a test that stops halfway does not pass its thread count or failure
// setting on.
class PainterEffects : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void TearDown() override
    {
        MP_InitThreadCount(4);
        MP_SetAllocFailAt(0);
        MP_UI_SetDebugOutput(0);
    }
};

// The same seed gives the same image within one build, which is what the comparisons between runs
// need. The distribution's mapping is left to the standard library, so no test should expect
// literal values from this noise.
Image Noise(size_t values, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    Image out(values);
    for (unsigned short& v : out)
        v = (unsigned short)value(rng);
    return out;
}

// A record of W x H images over a w x h mask, with the images given.
SSePa_PainterData Record(int W, int H, int w, int h, const Image& reference, Image& source, Image& result)
{
    // Source and result are separate parameters; passing one vector for both gives an in-place
    // run. The record keeps raw pointers into the vectors, so they must stay alive and keep their
    // size while it is used.
    SSePa_PainterData d;
    d.uiWidth = unsigned(W);
    d.uiHeight = unsigned(H);
    d.uiMaskWidth = unsigned(w);
    d.uiMaskHeight = unsigned(h);
    d.pReference = reference.data();
    d.pSource = source.data();
    d.pResult = result.data();
    return d;
}

// Other layers keep their state, so repeated calls collect several layers in one record. The mask
// may be null, which the counting test uses.
void StdLayer(SSePa_PainterData& d, int id, unsigned short* mask, float intensity, int smart = 0)
{
    d.pStdMask[id] = mask;
    d.iStdActive[id] = 1;
    d.fStdIntensity[id] = intensity;
    d.iStdSmartMode[id] = smart;
}

// ---- record ------------------------------------------------------------------------

TEST_F(PainterEffects, ResetEmptiesEveryFieldAndLeavesTextureIndicesAtMinusOne)
{
    SSePa_PainterData d;
    // Filling the record with 0x5A first means that a field Reset forgets would keep a visibly
    // wrong value, instead of passing because the constructor had already cleared it.
    std::memset(static_cast<void*>(&d), 0x5A, sizeof(d));
    d.Reset();
    EXPECT_EQ(d.iAreaX, -1);
    EXPECT_EQ(d.iAreaY, -1);
    EXPECT_EQ(d.fAreaScale, 0.0f);
    EXPECT_EQ(d.uiWidth, 0u);
    EXPECT_EQ(d.uiMaskHeight, 0u);
    EXPECT_EQ(d.pReference, nullptr);
    EXPECT_EQ(d.pResult, nullptr);
    EXPECT_EQ(d.p3DMask, nullptr);
    // An index of -1 stands for no texture: a texture layer that keeps it is not counted, even
    // with mask, flag and intensity set.
    for (int i = 0; i < MP_SP_TXT_LAYERS; ++i) {
        EXPECT_EQ(d.iTxtTextureIdx[i], -1);
        EXPECT_EQ(d.pTxtMask[i], nullptr);
    }
    EXPECT_EQ(d.fComReserved[4][11], 0.0f);
    EXPECT_EQ(d.iLightShadowType[9], 0);
    EXPECT_EQ(d.fLightGlowIntensity[0], 0.0f);
    SSePa_PainterData fresh;
    // memcmp also compares padding between the fields, if there is any, so Reset and construction
    // must leave the same bytes over the whole object and not just equal fields.
    EXPECT_EQ(std::memcmp(&fresh, &d, sizeof(d)), 0) << "a new record is a reset one";
    EXPECT_EQ(d.CountActiveLayers(), 0);
    // The empty record has both null pointers and a width of 0, yet the pointer code comes back
    // and not MP_NORESOLUTION. The pointers are therefore checked ahead of the size.
    EXPECT_EQ(MP_UI_CalcSPEffects(&d, 63), MP_ZEROPOINTER);
}

TEST_F(PainterEffects, OnlyLayersWithMaskFlagOneAndIntensityRunAndCount)
{
    unsigned short mask[1] = {65535};
    unsigned short picture[3] = {};
    struct SCase
    {
        const char* name;
        void (*set)(SSePa_PainterData&, unsigned short*, unsigned short*);
        int count;
    };
    // Each setter changes a fresh record, so a count comes from that setter alone. The rows switch
    // one condition off at a time: the flag has to equal 1, not just differ from 0, the mask must
    // be set and the intensity must not be 0.
    const SCase cases[] = {
        {"standard on", [](SSePa_PainterData& d, unsigned short* m, unsigned short*) { StdLayer(d, 3, m, 0.5f); }, 1},
        {"flag 2", [](SSePa_PainterData& d, unsigned short* m, unsigned short*) {
             StdLayer(d, 3, m, 0.5f);
             d.iStdActive[3] = 2;
         }, 0},
        {"intensity 0", [](SSePa_PainterData& d, unsigned short* m, unsigned short*) { StdLayer(d, 3, m, 0.0f); }, 0},
        {"null mask", [](SSePa_PainterData& d, unsigned short*, unsigned short*) { StdLayer(d, 3, nullptr, 1.0f); }, 0},
        {"colour filter and colorize", [](SSePa_PainterData& d, unsigned short* m, unsigned short*) {
             d.pCflMask[9] = m;
             d.iCflActive[9] = 1;
             d.fCflIntensity[9] = 1.0f;
             d.pClzMask[7] = m;
             d.iClzActive[7] = 1;
             d.fClzIntensity[7] = 0.1f;
         }, 2},
        {"composite without picture", [](SSePa_PainterData& d, unsigned short* m, unsigned short*) {
             d.pComMask[0] = m;
             d.iComActive[0] = 1;
             d.fComIntensity[0] = 1.0f;
         }, 0},
        {"composite with picture", [](SSePa_PainterData& d, unsigned short* m, unsigned short* p) {
             d.pComMask[11] = m;
             d.pComImage[11] = p;
             d.iComActive[11] = 1;
             d.fComIntensity[11] = 1.0f;
         }, 1},
        {"texture index -1, 1280 and 1279", [](SSePa_PainterData& d, unsigned short* m, unsigned short*) {
             // Three layers differ in their texture index alone: layer 0 keeps -1, layer 1 gets
             // 1280 and layer 2 gets 1279. The count of 1 shows that 1279 is the last valid index.
             for (int i : {0, 1, 2}) {
                 d.pTxtMask[i] = m;
                 d.iTxtActive[i] = 1;
                 d.fTxtIntensity[i] = 1.0f;
             }
             d.iTxtTextureIdx[1] = 1280;
             d.iTxtTextureIdx[2] = 1279;
         }, 1},
        {"3D", [](SSePa_PainterData& d, unsigned short* m, unsigned short*) {
             // The 3D layer is counted with just its mask and flag; no intensity is set here.
             d.p3DMask = m;
             d.i3DActive = 1;
         }, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSePa_PainterData d;
        c.set(d, mask, picture);
        EXPECT_EQ(d.CountActiveLayers(), c.count);
        // The count must also work on a const record and survive a plain copy, pointers included.
        const SSePa_PainterData copy = d;
        EXPECT_EQ(copy.CountActiveLayers(), c.count);
    }
}

// ---- driver ------------------------------------------------------------------------

TEST_F(PainterEffects, RefusedCallsLeaveTheResultUntouched)
{
    const int W = 6, H = 4;
    const Image reference = Noise(W * H * 3, 1);
    Image source = Noise(W * H * 3, 2);
    // The result starts with a marker that appears in neither source nor reference by design of
    // the test, so even the first step of a run, copying the source into the result, would be
    // noticed.
    const Image sentinel(W * H * 3, 0x1234);
    Image mask(W * H, 65535);
    struct SCase
    {
        const char* name;
        int failAt;  // allocation request that fails, 0 none
        void (*spoil)(SSePa_PainterData&);
        int code;
    };
    // The first three requests of a run are the column map, the row map and the scratch buffer, so
    // failAt selects which one is refused. The width of unsigned(-5) is a huge unsigned value that
    // turns negative as an int; it must be refused like 0.
    const SCase cases[] = {
        {"no reference", 0, [](SSePa_PainterData& d) { d.pReference = nullptr; }, MP_ZEROPOINTER},
        {"no source", 0, [](SSePa_PainterData& d) { d.pSource = nullptr; }, MP_ZEROPOINTER},
        {"no result", 0, [](SSePa_PainterData& d) { d.pResult = nullptr; }, MP_ZEROPOINTER},
        {"width 0", 0, [](SSePa_PainterData& d) { d.uiWidth = 0; }, MP_NORESOLUTION},
        {"height 0", 0, [](SSePa_PainterData& d) { d.uiHeight = 0; }, MP_NORESOLUTION},
        {"negative width", 0, [](SSePa_PainterData& d) { d.uiWidth = unsigned(-5); }, MP_NORESOLUTION},
        {"mask width 0", 0, [](SSePa_PainterData& d) { d.uiMaskWidth = 0; }, MP_NORESOLUTION},
        {"mask height 0", 0, [](SSePa_PainterData& d) { d.uiMaskHeight = 0; }, MP_NORESOLUTION},
        {"column map refused", 1, [](SSePa_PainterData&) {}, MP_OUTOFMEMORY},
        {"row map refused", 2, [](SSePa_PainterData&) {}, MP_OUTOFMEMORY},
        {"scratch refused", 3, [](SSePa_PainterData&) {}, MP_OUTOFMEMORY},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image result = sentinel;
        SSePa_PainterData d = Record(W, H, W, H, reference, source, result);
        // Two active layers make sure there is real work to do, so an untouched result comes from
        // the refusal and not from an empty record.
        StdLayer(d, MP_SP_EXPOSE, mask.data(), 1.0f);
        StdLayer(d, MP_SP_EFFECTBLEND, mask.data(), 0.5f);
        c.spoil(d);
        // Armed after the record is built and cleared right after the call, so that the failure
        // hits the call under test and nothing later.
        MP_SetAllocFailAt(c.failAt);
        EXPECT_EQ(MP_UI_CalcSPEffects(&d, 63), c.code);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(result, sentinel);
    }
    EXPECT_EQ(MP_UI_CalcSPEffects(nullptr, 63), MP_ZEROPOINTER);
}

TEST_F(PainterEffects, TheAreaAroundTheStrokeIsTheOnlyPartCopiedAndChanged)
{
    // Mask 1000 x 100, image 500 x 50: d = trunc(707 x 0.1) = 70, mask
    // columns and rows 0..80, image columns and rows 0..40.
    const int W = 500, H = 50, w = 1000, h = 100;
    const Image reference(W * H * 3, 0);
    Image source(W * H * 3, 20000);
    Image mask(w * h, 65535);
    // With flags 0 no layer group is selected, and the run still copies the source into the
    // region. That separates the copy from the effect: the region holds 20000 in the first round
    // and the contrast result in the second.
    for (int flags : {0, MP_SP_STANDARD}) {
        SCOPED_TRACE(flags);
        Image result(W * H * 3, 0x1234);
        SSePa_PainterData d = Record(W, H, w, h, reference, source, result);
        // Centre and radius are in mask pixels. 10 - 70 is cut off at 0, and 10 + 70 = 80 is an
        // exclusive end, which the half-size image turns into 40.
        d.iAreaX = 10;
        d.iAreaY = 10;
        d.fAreaScale = 0.1f;
        StdLayer(d, MP_SP_CONTRAST_NEG, mask.data(), 1.0f);
        int x0, y0, x1, y1;
        ASSERT_TRUE(MP_CalcSPUpdateRegion(&d, false, &x0, &y0, &x1, &y1));
        EXPECT_EQ((std::array<int, 4>{x0, y0, x1, y1}), (std::array<int, 4>{0, 0, 40, 40}));
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, flags), MP_SUCCESS);
        // Contrast_Neg at W = 16383: 20000 -> ((20000 - 32767) x 1 >> 14) + 32767 = 32766.
        const int inside = flags ? 32766 : 20000;
        // Wrong values are counted instead of asserted one by one, so a failure prints two numbers
        // and not up to 75000 messages. The expected 32766 relies on the right shift rounding
        // down: -12767 >> 14 is -1, not 0.
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int v = result[(size_t(y) * W + x) * 3 + c];
                    if (x < 40 && y < 40)
                        wrongInside += v != inside;
                    else
                        wrongOutside += v != 0x1234;
                }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);
    }
}

TEST_F(PainterEffects, MasksAreReadThroughTheColumnAndRowMaps)
{
    SSePa_PainterData d;
    d.uiWidth = 3;
    d.uiHeight = 5;
    d.uiMaskWidth = 2;
    d.uiMaskHeight = 2;
    int cols[3], rows[5];
    MP_CalcSPMaskMaps(&d, cols, rows);
    // Each image pixel takes the mask pixel at trunc(i * mask size / image size). For the columns
    // 0, 2 / 3 and 4 / 3 give 0, 0, 1; for the rows 0, 0.4, 0.8, 1.2 and 1.6 give 0, 0, 0, 1, 1.
    EXPECT_EQ((std::array<int, 3>{cols[0], cols[1], cols[2]}), (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ((std::array<int, 5>{rows[0], rows[1], rows[2], rows[3], rows[4]}),
              (std::array<int, 5>{0, 0, 0, 1, 1}));

    // Only the image pixels whose mask pixel is painted change.
    const Image reference(3 * 5 * 3, 0);
    Image source(3 * 5 * 3, 30000), result(3 * 5 * 3, 0);
    // By the maps above, mask pixel (1, 0) covers image column 2 in rows 0 to 2, so three of the
    // fifteen pixels change. The others must show 30000, copied from the source, because the
    // result started at 0.
    unsigned short mask[4] = {0, 65535, 0, 0};  // mask pixel (1, 0)
    d = Record(3, 5, 2, 2, reference, source, result);
    StdLayer(d, MP_SP_EXPOSE_NEG, mask, 1.0f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool painted = x == 2 && y < 3;
            EXPECT_EQ(result[(size_t(y) * 3 + x) * 3] != 30000, painted);
        }
}

// One pixel through one driver: mask value m, intensity I, pixel C, the
// other image's pixel O (reference, or the blurred copy for Blur).
struct SPixelCase
{
    const char* name;
    int id;
    int smart;
    float intensity;
    int m;
    // O stays empty, and so zero, for the effects that work on the pixel alone. The values are int
    // so that the table can be written without casts; RunPixel narrows them to 16 bits.
    PainterEffectsPixel C, O, expected;
};

// One Standard driver over the region; blurred is the Blur layer's copy.
void CallDriver(const SSePa_PainterData& d, int id, int smart, int x0, int y0, int x1, int y1, const int* cols,
                const int* rows, const unsigned short* blurred)
{
    // Passes the smart flag and the blurred copy just to the effects that take them. An id without
    // a case does nothing, so a new effect must be added here, or its pixels would come back
    // unchanged without any message.
    switch (id) {
    case MP_SP_EFFECTBLEND: MP_CalcSPEffects_EffectBlend(&d, id, x0, y0, x1, y1, cols, rows); break;
    case MP_SP_ORIGINALBLEND: MP_CalcSPEffects_OriginalBlend(&d, id, x0, y0, x1, y1, cols, rows); break;
    case MP_SP_BLUR: MP_CalcSPEffects_Blur(&d, id, x0, y0, x1, y1, cols, rows, blurred); break;
    case MP_SP_COLORSHIFT: MP_CalcSPEffects_ColorShift(&d, id, x0, y0, x1, y1, cols, rows); break;
    case MP_SP_COLORINTENSITY: MP_CalcSPEffects_ColorIntensity(&d, id, x0, y0, x1, y1, cols, rows, smart); break;
    case MP_SP_COLORINTENSITY_NEG:
        MP_CalcSPEffects_ColorIntensity_Neg(&d, id, x0, y0, x1, y1, cols, rows, smart);
        break;
    case MP_SP_EXPOSE: MP_CalcSPEffects_Expose(&d, id, x0, y0, x1, y1, cols, rows, smart); break;
    case MP_SP_EXPOSE_NEG: MP_CalcSPEffects_Expose_Neg(&d, id, x0, y0, x1, y1, cols, rows, smart); break;
    case MP_SP_CONTRAST: MP_CalcSPEffects_Contrast(&d, id, x0, y0, x1, y1, cols, rows, smart); break;
    case MP_SP_CONTRAST_NEG: MP_CalcSPEffects_Contrast_Neg(&d, id, x0, y0, x1, y1, cols, rows, smart); break;
    case MP_SP_REDEYES: MP_CalcSPEffects_Redeyes(&d, id, x0, y0, x1, y1, cols, rows); break;
    }
}

PainterEffectsPixel RunPixel(const SPixelCase& c)
{
    // O fills the reference image, which is also handed over as the blurred copy, so one table
    // column serves the blends, the colour shift and the blur. The effects change the result in
    // place, which is why it starts as C.
    Image reference = {(unsigned short)c.O[0], (unsigned short)c.O[1], (unsigned short)c.O[2]};
    Image result = {(unsigned short)c.C[0], (unsigned short)c.C[1], (unsigned short)c.C[2]};
    Image source = result;
    unsigned short mask[1] = {(unsigned short)c.m};
    SSePa_PainterData d = Record(1, 1, 1, 1, reference, source, result);
    StdLayer(d, c.id, mask, c.intensity, c.smart);
    const int cols[1] = {0}, rows[1] = {0};
    CallDriver(d, c.id, c.smart, 0, 0, 1, 1, cols, rows, reference.data());
    return {result[0], result[1], result[2]};
}

// Expected values worked out from the integer and single-precision rules:
// k = trunc(16384 I), W = (k m) >> 16 (16383 at I = 1, m = 65535; 8191 at
// I = 0.5), a = ((k m) >> 14) / 65535.
const SPixelCase kPixelCases[] = {
    // EffectBlend: kept at k m >= 16383 x 65536; W = 16382 at m = 65531:
    // (2 x 65535) >> 14 = 7, (2 x 16384) >> 14 = 2, (2 x 8192) >> 14 = 1.
    {"EffectBlend full", MP_SP_EFFECTBLEND, 0, 1.0f, 65535, {1000, 2000, 3000}, {9000, 9000, 9000}, {1000, 2000, 3000}},
    {"EffectBlend 65531", MP_SP_EFFECTBLEND, 0, 1.0f, 65531, {0, 0, 0}, {65535, 16384, 8192}, {7, 2, 1}},
    {"EffectBlend unpainted", MP_SP_EFFECTBLEND, 0, 1.0f, 0, {100, 200, 300}, {5, 6, 7}, {5, 6, 7}},
    {"EffectBlend intensity 0", MP_SP_EFFECTBLEND, 0, 0.0f, 65535, {100, 200, 300}, {5, 6, 7}, {5, 6, 7}},
    // OriginalBlend: k m <= 65535 skipped; m = 4 gives W = 1: 65535 >> 14 = 3.
    {"OriginalBlend m 3", MP_SP_ORIGINALBLEND, 0, 1.0f, 3, {0, 0, 0}, {65535, 65535, 65535}, {0, 0, 0}},
    {"OriginalBlend m 4", MP_SP_ORIGINALBLEND, 0, 1.0f, 4, {0, 0, 0}, {65535, 65535, 65535}, {3, 3, 3}},
    // (8191 x 30000 + 8193 x 10000) >> 14 = 19998, ... 20000, 20001.
    {"OriginalBlend half", MP_SP_ORIGINALBLEND, 0, 0.5f, 65535, {10000, 20000, 30000}, {30000, 20000, 10000},
     {19998, 20000, 20001}},
    {"Blur half", MP_SP_BLUR, 0, 0.5f, 65535, {10000, 20000, 30000}, {30000, 20000, 10000}, {19998, 20000, 20001}},
    {"Blur unpainted", MP_SP_BLUR, 0, 1.0f, 0, {10000, 20000, 30000}, {30000, 20000, 10000}, {10000, 20000, 30000}},
    // ColorShift: s = 4 x 16383 / 65535, r = 1: (1 - s) C + s O.
    {"ColorShift m 3", MP_SP_COLORSHIFT, 0, 1.0f, 3, {30000, 30000, 30000}, {60000, 20000, 10000},
     {30000, 30000, 30000}},
    {"ColorShift full", MP_SP_COLORSHIFT, 0, 1.0f, 65535, {30000, 30000, 30000}, {60000, 20000, 10000},
     {59998, 20000, 10000}},
    {"ColorShift half", MP_SP_COLORSHIFT, 0, 0.5f, 65535, {10000, 20000, 30000}, {30000, 30000, 30000},
     {14999, 20000, 25000}},
    // ColorIntensity: M = 26666; plain 40000 + 2 x 13333, 20000 - 2 x 6666.
    {"ColorIntensity plain", MP_SP_COLORINTENSITY, 0, 1.0f, 65535, {40000, 20000, 20000}, {}, {65535, 6668, 6668}},
    {"ColorIntensity plain half", MP_SP_COLORINTENSITY, 0, 0.5f, 65535, {40000, 20000, 20000}, {},
     {53332, 13334, 13334}},
    {"ColorIntensity grey", MP_SP_COLORINTENSITY, 0, 1.0f, 65535, {30000, 30000, 30000}, {}, {30000, 30000, 30000}},
    // smart: S = 0.5, v = 128.
    {"ColorIntensity smart", MP_SP_COLORINTENSITY, 1, 1.0f, 65535, {40000, 20000, 20000}, {}, {53333, 13334, 13334}},
    {"ColorIntensity smart half", MP_SP_COLORINTENSITY, 1, 0.5f, 65535, {40000, 20000, 20000}, {},
     {46666, 16667, 16667}},
    {"ColorIntensity smart grey", MP_SP_COLORINTENSITY, 1, 1.0f, 65535, {30000, 30000, 30000}, {},
     {30000, 30000, 30000}},
    {"ColorIntensity unpainted", MP_SP_COLORINTENSITY, 0, 1.0f, 0, {40000, 20000, 20000}, {}, {40000, 20000, 20000}},
    {"ColorIntensity_Neg plain", MP_SP_COLORINTENSITY_NEG, 0, 1.0f, 65535, {40000, 20000, 20000}, {},
     {26666, 26665, 26665}},
    {"ColorIntensity_Neg plain half", MP_SP_COLORINTENSITY_NEG, 0, 0.5f, 65535, {40000, 20000, 20000}, {},
     {33333, 23332, 23332}},
    // smart at I = 0.5: e = 4095, q = 2039.
    {"ColorIntensity_Neg smart half", MP_SP_COLORINTENSITY_NEG, 1, 0.5f, 65535, {40000, 20000, 20000}, {},
     {35427, 22285, 22285}},
    // Expose: black -> trunc(65535 F[65]) = 11630.
    {"Expose black", MP_SP_EXPOSE, 0, 1.0f, 65535, {0, 0, 0}, {}, {11630, 11630, 11630}},
    {"Expose plain half", MP_SP_EXPOSE, 0, 0.5f, 65535, {20000, 30000, 40000}, {}, {34368, 41960, 48967}},
    {"Expose smart", MP_SP_EXPOSE, 1, 1.0f, 65535, {20000, 30000, 40000}, {}, {39148, 45939, 51950}},
    {"Expose unpainted", MP_SP_EXPOSE, 0, 1.0f, 0, {0, 0, 0}, {}, {0, 0, 0}},
    // Expose_Neg: white -> trunc(65535 x 0.999^4) = 65273.
    {"Expose_Neg white", MP_SP_EXPOSE_NEG, 0, 1.0f, 65535, {65535, 65535, 65535}, {}, {65273, 65273, 65273}},
    {"Expose_Neg plain half", MP_SP_EXPOSE_NEG, 0, 0.5f, 65535, {20000, 30000, 40000}, {}, {10283, 16433, 24529}},
    {"Expose_Neg smart", MP_SP_EXPOSE_NEG, 1, 1.0f, 65535, {20000, 30000, 40000}, {}, {8977, 14610, 22450}},
    // Contrast at W = 16383 (g = 32767): 40000 -> 47232; 0 and 65535 clip.
    {"Contrast plain", MP_SP_CONTRAST, 0, 1.0f, 65535, {40000, 0, 65535}, {}, {47232, 0, 65535}},
    {"Contrast smart", MP_SP_CONTRAST, 1, 1.0f, 65535, {40000, 0, 65535}, {}, {45821, 0, 65533}},
    {"Contrast smart mid", MP_SP_CONTRAST, 1, 1.0f, 65535, {50000, 40000, 45000}, {}, {60326, 44806, 53130}},
    {"Contrast plain half", MP_SP_CONTRAST, 0, 0.5f, 65535, {50000, 40000, 45000}, {}, {58615, 43616, 51115}},
    {"Contrast smart half", MP_SP_CONTRAST, 1, 0.5f, 65535, {50000, 40000, 45000}, {}, {55725, 42402, 49063}},
    // Contrast_Neg at W = 16383 (g = 1): everything lands within 2 of 32767.
    {"Contrast_Neg plain", MP_SP_CONTRAST_NEG, 0, 1.0f, 65535, {40000, 0, 65535}, {}, {32767, 32765, 32769}},
    {"Contrast_Neg smart", MP_SP_CONTRAST_NEG, 1, 1.0f, 65535, {50000, 40000, 45000}, {}, {38542, 35190, 36866}},
    {"Contrast unpainted", MP_SP_CONTRAST, 0, 1.0f, 0, {40000, 0, 65535}, {}, {40000, 0, 65535}},
    // Redeyes: green and blue 0 -> q = r / 0.001, s = 1, n = 0; 10000 >> 14 = 0,
    // 60000 >> 14 = 3; grey keeps its red; red 11/6 of the mean -> the mean.
    {"Redeyes dark red", MP_SP_REDEYES, 0, 1.0f, 65535, {10000, 0, 0}, {}, {0, 0, 0}},
    {"Redeyes bright red", MP_SP_REDEYES, 0, 1.0f, 65535, {60000, 0, 0}, {}, {3, 0, 0}},
    {"Redeyes grey", MP_SP_REDEYES, 0, 1.0f, 65535, {30000, 30000, 30000}, {}, {30000, 30000, 30000}},
    {"Redeyes 11/6", MP_SP_REDEYES, 0, 1.0f, 65535, {55000, 30000, 30000}, {}, {30001, 30000, 30000}},
    {"Redeyes half", MP_SP_REDEYES, 0, 0.5f, 65535, {20000, 10000, 10000}, {}, {15000, 10000, 10000}},
    {"Redeyes unpainted", MP_SP_REDEYES, 0, 1.0f, 0, {60000, 0, 0}, {}, {60000, 0, 0}},
};

// Compares exactly, so rounding is part of the contract. ColorIntensity plain: the mean is 26666,
// red adds 2 * ((16383 * 13334) >> 14) = 26666 and clips at 65535. Green is below the mean: (16383
// * -6666) >> 14 rounds down to -6666, and 20000 - 13332 = 6668. A shift that rounded towards zero
// would give 6670.
TEST_F(PainterEffects, EveryPerPixelEffectGivesItsIntegerResult)
{
    for (const SPixelCase& c : kPixelCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunPixel(c), c.expected);
    }
}

// The smart colour intensity weighs by the saturation byte S = trunc(255 (max
// - min) / max): the positive effect adds (((W (C - M)) >> 14) 2 (255 - S)) >> 8
// to each channel, the negative one mixes towards the mean by q = (e S) >> 8
// after D (e = W W >> 14). Inputs where S is 0 (grey), 255 (one channel lit)
// and a fraction whose byte a scale of 254 would change (0.75 -> 191, 0.6 ->
// 153), at intensity 1 (W = 16383) and 0.5 (W = 8191, e = 4095).
TEST_F(PainterEffects, SmartColourIntensityWeighsByTheSaturationByte)
{
    // Trace of "mid half": S = 153 leaves a weight of 2 * 102 = 204. Red: (8191 * 13334) >> 14 =
    // 6666, then (6666 * 204) >> 8 = 5311, giving 55311. Blue: (8191 * -16666) >> 14 = -8332, then
    // (-8332 * 204) >> 8 = -6640, giving 13360. Both shifts round down, which moves negative steps
    // one unit further.
    const SPixelCase cases[] = {
        {"grey", MP_SP_COLORINTENSITY, 1, 1.0f, 65535, {30000, 30000, 30000}, {}, {30000, 30000, 30000}},
        {"grey neg", MP_SP_COLORINTENSITY_NEG, 1, 1.0f, 65535, {30000, 30000, 30000}, {}, {30000, 30000, 30000}},
        // S = 255: 255 - S = 0 leaves the colour; a byte of 254 would add 208 to red.
        {"saturated", MP_SP_COLORINTENSITY, 1, 1.0f, 65535, {40000, 0, 0}, {}, {40000, 0, 0}},
        {"saturated half", MP_SP_COLORINTENSITY, 1, 0.5f, 65535, {40000, 0, 0}, {}, {40000, 0, 0}},
        // q = (4095 x 255) >> 8 = 4079 (4063 with 254).
        {"saturated neg half", MP_SP_COLORINTENSITY_NEG, 1, 0.5f, 65535, {40000, 0, 0}, {}, {28354, 5821, 5821}},
        {"green neg half", MP_SP_COLORINTENSITY_NEG, 1, 0.5f, 65535, {0, 65535, 0}, {}, {9538, 46456, 9538}},
        // S = 191, M = 20000: 40000 + ((19998 x 128) >> 8), 10000 + ((-10000 x 128) >> 8).
        {"three quarters", MP_SP_COLORINTENSITY, 1, 1.0f, 65535, {40000, 10000, 10000}, {}, {49999, 5000, 5000}},
        {"three quarters neg half", MP_SP_COLORINTENSITY_NEG, 1, 0.5f, 65535, {40000, 10000, 10000}, {},
         {32203, 13897, 13897}},
        // S = 153, M = 36666.
        {"mid half", MP_SP_COLORINTENSITY, 1, 0.5f, 65535, {50000, 40000, 20000}, {}, {55311, 41327, 13360}},
        {"mid neg half", MP_SP_COLORINTENSITY_NEG, 1, 0.5f, 65535, {50000, 40000, 20000}, {}, {45173, 38792, 26032}},
    };
    for (const SPixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunPixel(c), c.expected);
    }
}

// Whole rows (runs of many pixels, several runs a row) give the bytes of the
// same driver called one pixel column at a time, for noise, unpainted and
// fully painted pixels, grey and clipped values.
TEST_F(PainterEffects, WholeRowsGiveTheBytesOfOnePixelRegions)
{
    // About three image columns share a mask column, and both rows read the single mask row, so
    // the runs also cross places where the mapped mask pixel changes.
    const int W = 1100, H = 2, w = 367, h = 1;
    const Image reference = Noise(W * H * 3, 51);
    Image original = Noise(W * H * 3, 52);
    // Every fifth pixel of the first row becomes grey: black, white or 30000 by x % 3. Noise alone
    // would rarely hit equal channels or the ends of the range, where saturation is 0 and results
    // clip.
    for (int x = 0; x < W; x += 5)
        for (int c = 0; c < 3; ++c)
            original[size_t(x) * 3 + c] = (unsigned short)(x % 3 == 0 ? 0 : (x % 3 == 1 ? 65535 : 30000));
    Image mask = Noise(w * h, 53);
    // Every fourth mask pixel is an extreme, in turn unpainted and fully painted, so painted and
    // skipped pixels stand next to partly painted ones.
    for (int x = 0; x < w; x += 4)
        mask[x] = (unsigned short)(x % 8 == 0 ? 0 : 65535);
    const int ids[] = {MP_SP_EFFECTBLEND, MP_SP_ORIGINALBLEND, MP_SP_BLUR, MP_SP_COLORSHIFT, MP_SP_COLORINTENSITY,
                       MP_SP_COLORINTENSITY_NEG, MP_SP_EXPOSE, MP_SP_EXPOSE_NEG, MP_SP_CONTRAST,
                       MP_SP_CONTRAST_NEG, MP_SP_REDEYES};
    MP_InitThreadCount(2);
    for (int id : ids)
        for (int smart : {0, 1})
            for (float intensity : {0.8f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << id << " smart " << smart << " intensity " << intensity);
                Image whole = original, single = original, source = original;
                SSePa_PainterData d = Record(W, H, w, h, reference, source, whole);
                StdLayer(d, id, mask.data(), intensity, smart);
                std::vector<int> cols(W), rows(H);
                MP_CalcSPMaskMaps(&d, cols.data(), rows.data());
                CallDriver(d, id, smart, 0, 0, W, H, cols.data(), rows.data(), reference.data());
                // The same record is pointed at the second image, so the two runs differ only in
                // how the region is cut. Each column is a region of its own, one pixel wide, and a
                // result that depended on the position within a run would differ.
                d.pResult = single.data();
                for (int x = 0; x < W; ++x)
                    CallDriver(d, id, smart, x, 0, x + 1, H, cols.data(), rows.data(), reference.data());
                EXPECT_NE(whole, original);
                EXPECT_EQ(whole, single);
            }
}

TEST_F(PainterEffects, IntensityZeroLeavesEveryEffectButEffectBlendAlone)
{
    const PainterEffectsPixel C = {12345, 40000, 777};
    // EffectBlend is left out because a weight of 0 there yields the reference pixel. The effects
    // are called directly, since the driver would not run a standard layer of intensity 0 and the
    // test would prove nothing.
    for (int id : {MP_SP_ORIGINALBLEND, MP_SP_BLUR, MP_SP_COLORSHIFT, MP_SP_COLORINTENSITY,
                   MP_SP_COLORINTENSITY_NEG, MP_SP_EXPOSE, MP_SP_EXPOSE_NEG, MP_SP_CONTRAST, MP_SP_CONTRAST_NEG,
                   MP_SP_REDEYES})
        for (int smart : {0, 1}) {
            SCOPED_TRACE(testing::Message() << id << " smart " << smart);
            // The mask is fully painted, so just the intensity makes the weight 0. O differs from
            // C in each channel, so a blend that still let the other image in would show.
            const SPixelCase c{"", id, smart, 0.0f, 65535, C, {1, 2, 3}, {}};
            // The smart contrast blend divides weights of 32767 by 32768:
            // (32767 x C) >> 15 even without any stretch.
            const bool contrastBlend = smart && (id == MP_SP_CONTRAST || id == MP_SP_CONTRAST_NEG);
            // 12345 * 32767 / 32768 = 12344.6, 40000 gives 39998.8 and 777 gives 776.98.
            // Truncation makes these 12344, 39998 and 776, so the loss is one or two units and not
            // an effect of the layer.
            const PainterEffectsPixel expected = contrastBlend ? PainterEffectsPixel{12344, 39998, 776} : C;
            EXPECT_EQ(RunPixel(c), expected);
        }
}

// ---- order and determinism --------------------------------------------------------

TEST_F(PainterEffects, BlurBlursTheSourceAndRunsBeforeEffectBlend)
{
    const int W = 24, H = 16;
    const Image reference = Noise(W * H * 3, 11);
    Image mask = Noise(W * H, 12);
    const Image original = Noise(W * H * 3, 13);
    std::vector<int> colMap(W), rowMap(H);
    for (bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace);
        Image source = original, result(W * H * 3, 0);
        // The in-place run is the harder one: the blur has to read the source as it was before any
        // layer wrote to it, although both are the same buffer.
        SSePa_PainterData d = Record(W, H, W, H, reference, source, inPlace ? source : result);
        StdLayer(d, MP_SP_BLUR, mask.data(), 0.8f);
        StdLayer(d, MP_SP_EFFECTBLEND, mask.data(), 0.6f);
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
        const Image driver = inPlace ? source : result;

        MP_CalcSPMaskMaps(&d, colMap.data(), rowMap.data());
        Image blurred(W * H * 3);
        // Repeats the blur outside the driver, from the original image. The radius follows the
        // longer side, 24 / 10 = 2. The remaining arguments have to match the driver's own blur,
        // or the exact comparison below fails.
        ASSERT_EQ(MP_MT_BlurRGB48Buffer(std::max(W, H) / 10, 2, W, H, original.data(), blurred.data(), 6, 6), 0);
        Image ordered = original;
        // Source and result move to the copy that the two effects now change by hand, blur first.
        // From here on the record no longer refers to the driver's images.
        d.pSource = d.pResult = ordered.data();
        MP_CalcSPEffects_Blur(&d, MP_SP_BLUR, 0, 0, W, H, colMap.data(), rowMap.data(), blurred.data());
        MP_CalcSPEffects_EffectBlend(&d, MP_SP_EFFECTBLEND, 0, 0, W, H, colMap.data(), rowMap.data());
        EXPECT_EQ(driver, ordered);

        // The swapped order must give other bytes. Without that, the equality above would hold for
        // either order and say nothing about the sequence.
        Image reversed = original;
        d.pSource = d.pResult = reversed.data();
        MP_CalcSPEffects_EffectBlend(&d, MP_SP_EFFECTBLEND, 0, 0, W, H, colMap.data(), rowMap.data());
        MP_CalcSPEffects_Blur(&d, MP_SP_BLUR, 0, 0, W, H, colMap.data(), rowMap.data(), blurred.data());
        EXPECT_NE(driver, reversed) << "the order shows in the result";
    }
}

TEST_F(PainterEffects, OriginalBlendRunsBeforeExposeAndContrastLast)
{
    const int W = 20, H = 12;
    const Image reference = Noise(W * H * 3, 21);
    Image mask = Noise(W * H, 22);
    const Image original = Noise(W * H * 3, 23);
    std::vector<int> colMap(W), rowMap(H);
    Image source = original;
    SSePa_PainterData d = Record(W, H, W, H, reference, source, source);
    // The layers are switched on in another order than the one they run in, Expose before
    // OriginalBlend, so the test also shows that the order of setting them does not count.
    StdLayer(d, MP_SP_EXPOSE, mask.data(), 1.0f);
    StdLayer(d, MP_SP_ORIGINALBLEND, mask.data(), 0.7f);
    StdLayer(d, MP_SP_CONTRAST, mask.data(), 0.9f, 1);
    ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
    MP_CalcSPMaskMaps(&d, colMap.data(), rowMap.data());
    // Runs the three effects by hand in a given order on a fresh copy. It leaves the shared record
    // pointing at its local image, so after it returns the record must not be used until its
    // pointers are set again; each new run does that first. The smart flags 0 and 1 must match the
    // layers set above.
    auto run = [&](const std::vector<int>& order) {
        Image img = original;
        d.pSource = d.pResult = img.data();
        for (int id : order) {
            if (id == MP_SP_EXPOSE)
                MP_CalcSPEffects_Expose(&d, id, 0, 0, W, H, colMap.data(), rowMap.data(), 0);
            else if (id == MP_SP_ORIGINALBLEND)
                MP_CalcSPEffects_OriginalBlend(&d, id, 0, 0, W, H, colMap.data(), rowMap.data());
            else
                MP_CalcSPEffects_Contrast(&d, id, 0, 0, W, H, colMap.data(), rowMap.data(), 1);
        }
        return img;
    };
    EXPECT_EQ(source, run({MP_SP_ORIGINALBLEND, MP_SP_EXPOSE, MP_SP_CONTRAST}));
    // Two wrong orders are tried, one swapping the first pair and one reversing the outer two, so
    // each of the expected positions is backed by a difference.
    EXPECT_NE(source, run({MP_SP_EXPOSE, MP_SP_ORIGINALBLEND, MP_SP_CONTRAST}));
    EXPECT_NE(source, run({MP_SP_CONTRAST, MP_SP_ORIGINALBLEND, MP_SP_EXPOSE}));
}

// Every per-pixel layer on, mixed smart flags, a 3D light, a stroke area and
// a mask of another size than the image.
SSePa_PainterData AllLayers(const Image& reference, Image& source, Image& result, Image& mask, int W, int H, int w,
                            int h)
{
    SSePa_PainterData d = Record(W, H, w, h, reference, source, result);
    // The area keeps part of the image out of the run. For a mask 150 wide the centre is column 50
    // and the radius trunc(707 * 0.075) = 53, so the region is cut at the left edge and ends well
    // before the right one.
    d.iAreaX = w / 3;
    d.iAreaY = h / 2;
    d.fAreaScale = float(w) / 2000.0f;
    const int ids[] = {0, 1, 2, 3, 4, 5, 7, 10, 11, 12, 14};
    // The intensities step from 0.3 to 0.9 and each second layer is smart, so the layers get
    // different weights from one shared mask.
    for (int i = 0; i < 11; ++i)
        StdLayer(d, ids[i], mask.data(), 0.3f + 0.06f * float(i), i % 2);
    // and a 3D layer with a light
    d.p3DMask = mask.data();
    d.i3DActive = 1;
    d.iLightActive[2] = 1;
    return d;
}

TEST_F(PainterEffects, OneThreeAndEightThreadsGiveTheSameBytes)
{
    const int W = 301, H = 203, w = 150, h = 101;
    const Image reference = Noise(W * H * 3, 31);
    const Image original = Noise(W * H * 3, 32);
    Image mask = Noise(w * h, 33);
    std::vector<Image> results;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        // The result starts at 7 and the source is a fresh copy in each round, so nothing carries
        // over from one thread count to the next. Pixels outside the stroke area keep the 7 and
        // are compared as well.
        Image source = original, result(W * H * 3, 7);
        SSePa_PainterData d = AllLayers(reference, source, result, mask, W, H, w, h);
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, 63), MP_SUCCESS);
        results.push_back(result);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
    EXPECT_NE(results[0], Image(W * H * 3, 7));
}

// Two callers use the driver at the same time with images, masks and records of their own. A
// buffer shared inside the driver would mix their data, and the result would no longer match the
// serial run of the same input.
TEST_F(PainterEffects, TwoThreadsRunningTheDriverGiveTheBytesOfSerialRuns)
{
    const int W = 160, H = 90, w = 80, h = 45;
    const Image reference = Noise(W * H * 3, 41);
    const Image originals[2] = {Noise(W * H * 3, 42), Noise(W * H * 3, 43)};
    Image masks[2] = {Noise(w * h, 44), Noise(w * h, 45)};
    Image serial[2], parallel[2];
    for (int i = 0; i < 2; ++i) {
        Image source = originals[i];
        serial[i].assign(W * H * 3, 0);
        SSePa_PainterData d = AllLayers(reference, source, serial[i], masks[i], W, H, w, h);
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, 63), MP_SUCCESS);
    }
    int codes[2] = {-100, -100};
    // Each thread writes just to its own index of codes and parallel, so the two need no lock. It
    // stops at the first bad round and leaves that result in place for the checks after the join;
    // otherwise a later good round would cover it up.
    auto run = [&](int i) {
        // Five rounds give the two calls more chances to overlap, as a single pair of short runs
        // might happen one after the other.
        for (int round = 0; round < 5; ++round) {
            Image source = originals[i];
            parallel[i].assign(W * H * 3, 0);
            SSePa_PainterData d = AllLayers(reference, source, parallel[i], masks[i], W, H, w, h);
            codes[i] = MP_UI_CalcSPEffects(&d, 63);
            if (codes[i] != MP_SUCCESS || parallel[i] != serial[i])
                return;
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(codes[i], MP_SUCCESS);
        EXPECT_EQ(parallel[i], serial[i]);
    }
}

// ---- 3D light and timing -------------------------------------------------------------

TEST_F(PainterEffects, ThreeDLightHasAnEffectAwayFromTheNeutralValues)
{
    struct SCase
    {
        const char* name;
        void (*set)(SSePa_PainterData&);
        int expected;
    };
    // The cases close in on the tolerance from both sides: 0.0005 away from neutral has no effect,
    // 0.002 away has one, for brightness in either direction and for the colours. A light counts
    // with flag 1 only, as flag 2 shows.
    const SCase cases[] = {
        {"neutral", [](SSePa_PainterData&) {}, 0},
        {"light 3 on", [](SSePa_PainterData& d) { d.iLightActive[3] = 1; }, 1},
        {"light on flag 2", [](SSePa_PainterData& d) { d.iLightActive[9] = 2; }, 0},
        {"ambient +0.002", [](SSePa_PainterData& d) { d.f3DAmbientIntensity = 0.502f; }, 1},
        {"ambient -0.002", [](SSePa_PainterData& d) { d.f3DAmbientIntensity = 0.498f; }, 1},
        {"ambient +0.0005", [](SSePa_PainterData& d) { d.f3DAmbientIntensity = 0.5005f; }, 0},
        {"green 0.998", [](SSePa_PainterData& d) { d.f3DAmbientColorG = 0.998f; }, 1},
        {"blue 0.9995", [](SSePa_PainterData& d) { d.f3DAmbientColorB = 0.9995f; }, 0},
        {"red 0.998", [](SSePa_PainterData& d) { d.f3DAmbientColorR = 0.998f; }, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SSePa_PainterData d;
        // Neutral means an ambient intensity of 0.5 and a colour of 1 in all channels. A new
        // record holds other values, so they are set before each case makes its single change.
        d.f3DAmbientIntensity = 0.5f;
        d.f3DAmbientColorR = d.f3DAmbientColorG = d.f3DAmbientColorB = 1.0f;
        c.set(d);
        EXPECT_EQ(MP_SP3DLightHasEffect(&d), c.expected);
    }
    EXPECT_EQ(MP_SP3DLightHasEffect(nullptr), 0);
}

TEST_F(PainterEffects, ShadowConstantsFollowTheImageSize)
{
    struct SCase
    {
        int W, H, minSize, step;
    };
    // The expected minimum size is the smaller side over 200, truncated, and ends at 32: 599 / 200
    // = 2, 1500 / 200 = 7, 4000 / 200 = 20, while 90000 gives 32 and not 450. The 599 x 2000 row
    // shows that it is not the width or the longer side by itself that counts.
    const SCase cases[] = {
        {599, 2000, 2, 2}, {1000, 1000, 5, 2}, {6400, 4000, 20, 4}, {1500, 1600, 7, 3}, {90000, 90000, 32, 4},
    };
    for (const SCase& c : cases) {
        int minSize = -1, step = -1;
        MP_CalcSPShadowConstants(c.W, c.H, &minSize, &step);
        EXPECT_EQ(minSize, c.minSize) << c.W << " x " << c.H;
        EXPECT_EQ(step, c.step) << c.W << " x " << c.H;
    }

    // A 3D run sets them; without a 3D layer they keep their values.
    const int W = 1000, H = 1000;
    const Image reference(W * H * 3, 100);
    Image source(W * H * 3, 200);
    Image mask(16, 30000);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // 99 and 98 cannot come from a 1000 x 1000 image, which gives 5 and 2. If they are still
        // there after the run, the constants were not written.
        MP_SP_SHADOWMIN_SIZE = 99;
        MP_SP_SHADOWMAP_STEP = 98;
        SSePa_PainterData d = Record(W, H, 4, 4, reference, source, source);
        d.p3DMask = mask.data();
        d.i3DActive = on ? 1 : 0;
        d.iLightActive[0] = 1;
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_3D), MP_SUCCESS);
        EXPECT_EQ(MP_SP_SHADOWMIN_SIZE, on ? 5 : 99);
        EXPECT_EQ(MP_SP_SHADOWMAP_STEP, on ? 2 : 98);
    }
    // These two are globals that TearDown does not touch, so the test gives them usable values
    // again; the markers 99 and 98 would otherwise stay for whatever runs next.
    MP_SP_SHADOWMIN_SIZE = 8;
    MP_SP_SHADOWMAP_STEP = 3;
}

TEST_F(PainterEffects, TimingLinesPrintOnlyWithTheDebugFlag)
{
    const Image reference(4 * 4 * 3, 0);
    Image source(4 * 4 * 3, 30000);
    Image mask(16, 65535);
    for (int debug : {0, 1}) {
        SCOPED_TRACE(debug);
        SSePa_PainterData d = Record(4, 4, 4, 4, reference, source, source);
        // Expose is switched on first but has to run second, which the last check reads from the
        // order of the printed lines.
        StdLayer(d, MP_SP_EXPOSE, mask.data(), 1.0f);
        StdLayer(d, MP_SP_REDEYES, mask.data(), 1.0f);
        MP_UI_SetDebugOutput(debug);
        // Only the driver call lies between start and end of the capture, so the text holds
        // nothing but its own output, and the debug flag goes off again before the checks.
        testing::internal::CaptureStdout();
        ASSERT_EQ(MP_UI_CalcSPEffects(&d, MP_SP_STANDARD), MP_SUCCESS);
        const std::string out = testing::internal::GetCapturedStdout();
        MP_UI_SetDebugOutput(0);
        if (!debug) {
            EXPECT_EQ(out, "");
            continue;
        }
        // The search starts after the number, because the measured time changes from run to run.
        // The line end \r\n is part of the expected text.
        EXPECT_NE(out.find(" ms - MP_CalcSPEffects_Expose \r\n"), std::string::npos) << out;
        EXPECT_NE(out.find(" ms - MP_CalcSPEffects_Redeyes \r\n"), std::string::npos) << out;
        EXPECT_NE(out.find(" ms - MP_UI_CalcSPEffects Full (Active: 2) \r\n"), std::string::npos) << out;
        EXPECT_LT(out.find("Redeyes"), out.find("Expose")) << "Redeyes runs first";
    }
}

} // namespace
