// Structure vignette against values worked out by hand: the strength cases,
// the white texel, the position window, refused slots, threads, in place
// and abort.
#include "tests/engine/operators/structure_texture_test_util.h"

#include <cmath>
#include <thread>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace structure_vignette_test {

namespace {

using optest::At;
using optest::Image;
using structtex::Pattern;
using structtex::Texture;

constexpr const char* kStructVignette = "MP_calcPixelStructureVignette";

// The tests load a texture into an image slot, run the driver on a known image and compare it with
// factors derived from the texture's green channel. The slot must be filled before the run, and
// the first parameter has to select the same slot. Where a run is refused or aborted, the tests
// check the return code and also that the output buffer is unchanged.
class StructureVignette : public structtex::TextureTest
{
};

// The first parameter picks the slot: 0 is used with slot 240, 0.5 with 250 and 1 with 260, so a
// test that loads another slot must change it too. Strength 0.5 is neutral, and the defaults
// centre the window without rounding.
MP_Params StructVignetteParams(float strength, float rundung = 0.0f, float px = 0.5f, float py = 0.5f)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = 0.0f;  // slot 240
    p.p[1][0] = strength;
    p.p[2][0] = rundung;
    p.p[3][0] = px;
    p.p[3][1] = py;
    p.p[4][0] = 0;
    p.p[4][1] = 100;
    return p;
}

TEST_F(StructureVignette, StrengthCasesOnAFlatTexture)
{
    const int w = 12, h = 9;
    const Image img = structtex::DetailImage(w, h);
    struct Case
    {
        const char* what;
        float strength;
        unsigned char green;
        // The factors in the table follow F = 1 + d * (beta - 1), with d = 4 * strength - 2, and
        // are limited below at 0. For green 200 at strength 1, beta is 0.7813 and F is 0.5625; for
        // green 100, beta is 0.3906, F would be -0.219 and becomes 0.
        double factor;  // F, worked out from beta = 256 green / 65535
    };
    const auto beta = [](int g) { return 256.0 * g / 65535.0; };
    const Case cases[] = {
        {"d = 0 leaves the image", 0.5f, 30, 1.0},
        {"d = 1 multiplies by beta", 0.75f, 150, beta(150)},
        {"d = 2, beta below half: black", 1.0f, 100, 0.0},
        {"d = 2, beta above half", 1.0f, 200, 2 * beta(200) - 1},
        {"d = -2, black texel: three times, limited", 0.0f, 0, 3.0},
        {"d = -1", 0.25f, 128, (2 - beta(128)) * 1 + 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Red and blue are 0 in each case although the factor varies, which ties the result to the
        // green channel.
        PutTexture(240, 320, 320, Texture{Pattern::Flat, 0, c.green, 0});
        const Image out = optest::RunOp(kStructVignette, w, h, img, StructVignetteParams(c.strength));
        // The neutral strength must return the image bit for bit; the other cases allow one step
        // for rounding.
        if (c.factor == 1.0) {
            EXPECT_EQ(out, img);
            continue;
        }
        // Factors above 1 can exceed the 16-bit range, so the expectation is limited to 65535.
        // With factor 3 this happens from a pixel value of 21846 on.
        for (size_t i = 0; i < img.size(); ++i)
            ASSERT_NEAR(out[i], std::min(65535.0, std::floor(img[i] * c.factor)), 1.0) << i;
    }
}

TEST_F(StructureVignette, WhiteTexelKeepsFactorJustBelowOne)
{
    PutTexture(240, 320, 320, Texture{Pattern::Flat, 255, 255, 255});
    const Image img = optest::Grey(5, 5, 65535);
    const Image out = optest::RunOp(kStructVignette, 5, 5, img, StructVignetteParams(0.75f));
    for (unsigned short v : out) {
        EXPECT_LT(v, 65535);
        // Green 255 gives beta = 65280 / 65535, about 0.9961, so white comes out near 65280 and
        // not at 65535. The bound sits one lower to allow for truncation.
        EXPECT_GE(v, 65279);
    }
}

TEST_F(StructureVignette, PositionShiftsTheWindow)
{
    // Green rises with the texel column: pixel column 0 sees texel 80 at
    // position (0, 0) (the lower-right 0.75), texel 0 at (1, 1), 40 centred.
    PutTexture(240, 320, 320, Texture{Pattern::Ramp});
    const int w = 16, h = 8;
    const Image img = optest::Grey(w, h, 65535);
    struct Case
    {
        float pos;
        int texel;
    } cases[] = {{0.0f, 80}, {0.5f, 40}, {1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        const Image out = optest::RunOp(kStructVignette, w, h, img, StructVignetteParams(0.75f, 0.0f, c.pos, c.pos));
        // The green value of a ramp texel is an integer division: texel 80 gives 63 and texel 40
        // gives 31. On a white image the expected output is 256 times that, so 16128 and 7936, and
        // 0 for texel 0.
        const double beta = 256.0 * (c.texel * 255 / 319) / 65535.0;
        for (int y = 0; y < h; ++y)
            EXPECT_NEAR(At(out, w, 0, y), 65535.0 * beta, 1.0) << y;
    }
    // "Rundung" pulls the sampled columns towards the middle: column 2 reads a brighter texel.
    const Image lin = optest::RunOp(kStructVignette, w, h, img, StructVignetteParams(0.75f, 0.0f));
    const Image round = optest::RunOp(kStructVignette, w, h, img, StructVignetteParams(0.75f, 1.0f));
    EXPECT_GT(At(round, w, 2, 3), At(lin, w, 2, 3));
}

TEST_F(StructureVignette, HostileSlotsAreRefusedUntouched)
{
    const Image img = structtex::DetailImage(10, 9);
    for (structtex::Hostile h : structtex::kHostile) {
        SCOPED_TRACE(structtex::HostileName(h));
        // Four kinds of unusable slot content: no image, a single pixel, 6 bytes per pixel instead
        // of 3, and a height one row short of the width.
        switch (h) {
        case structtex::Hostile::Empty: Empty(250); break;
        case structtex::Hostile::OneByOne: PutRaw(250, 1, 1, 3); break;
        case structtex::Hostile::Rgb48: PutRaw(250, 320, 320, 6); break;
        case structtex::Hostile::RowShort: PutRaw(250, 320, 319, 3); break;
        }
        // Strength 0.5 would leave the image unchanged even in a successful run, so there the
        // return code alone shows that the slot is checked before the neutral case is taken.
        for (float strength : {0.75f, 0.5f}) {
            Image inplace = img;
            MP_Params p = StructVignetteParams(strength);
            p.p[0][0] = 0.5f;  // slot 250
            // Source and destination are the same buffer, so even a partial write would show up as
            // a changed source image.
            EXPECT_EQ(MP_ExecuteKernelCPU(kStructVignette, 10, 9, inplace.data(), inplace.data(), 6, 6, &p, -1, 0, 0), -1);
            EXPECT_EQ(inplace, img);
        }
    }
    // A failed scratch request refuses too.
    PutTexture(250, 320, 320, Texture{Pattern::Disc, 0, 200, 0});
    // The texture is loaded before the failure is armed, so the failing request falls into the
    // run. The counter is set back to 0 afterwards to end the failure mode.
    MP_Params p = StructVignetteParams(0.75f);
    p.p[0][0] = 0.5f;
    MP_SetAllocFailAt(1);
    EXPECT_EQ(optest::RunOp(kStructVignette, 10, 9, img, p, -1), Image(img.size(), 7));
    MP_SetAllocFailAt(0);
}

// Frees the slot from a second thread while the driver may be reading it. The timing is open, so
// both outcomes are accepted: a complete result equal to the reference, or a refusal with the
// output unchanged. A partly written image fails in either branch.
TEST_F(StructureVignette, SlotFreedDuringTheRun)
{
    PutTexture(260, 320, 320, Texture{Pattern::Disc, 0, 230, 0});
    const int w = 500, h = 300;
    const Image img = structtex::DetailImage(w, h);
    MP_Params p = StructVignetteParams(0.9f, 0.4f);
    p.p[0][0] = 1.0f;
    // The reference has to be computed first, because the slot is gone once the freeing thread has
    // run.
    const Image ref = optest::RunOp(kStructVignette, w, h, img, p);
    Image out(img.size(), 7), in = img;
    // 99 is neither of the accepted codes, so a value that was not assigned fails the test.
    int rc = 99;
    std::thread run([&] { rc = MP_ExecuteKernelCPU(kStructVignette, w, h, in.data(), out.data(), 6, 6, &p, -1, 0, 0); });
    std::thread freeing([] { MP_FreeImageSlot(260); });
    // Both threads are joined before rc and out are read, since the first one writes to them by
    // reference.
    run.join();
    freeing.join();
    if (rc == 0) {
        EXPECT_EQ(out, ref);
    } else {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(out, Image(img.size(), 7));
    }
}

TEST_F(StructureVignette, ThreadsInPlaceLayeredAndAbort)
{
    PutTexture(240, 320, 320, Texture{Pattern::Disc, 0, 230, 0});
    const int w = 140, h = 530;
    const Image img = structtex::DetailImage(w, h);
    for (bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered" : "plain");
        MP_Params p = StructVignetteParams(0.85f, 0.6f, 0.3f, 0.7f);
        if (layered) {
            p.p[4][0] = optest::kKeepMethod;
            p.p[4][1] = 80;
        }
        MP_InitThreadCount(1);
        // The single-threaded result is the reference for 3 and 8 threads and for the in-place
        // run, which still uses 8 threads. Equality means that the split into parts must not
        // affect a pixel.
        const Image one = optest::RunOp(kStructVignette, w, h, img, p);
        EXPECT_NE(one, img);
        for (int t : {3, 8}) {
            MP_InitThreadCount(t);
            EXPECT_EQ(optest::RunOp(kStructVignette, w, h, img, p), one) << t;
        }
        EXPECT_EQ(optest::RunInPlace(kStructVignette, w, h, img, p), one);
    }
    // Set after the other runs, because the flag makes a run end with MP_CALCABORTED. The output
    // must still hold its fill value of 7.
    MP_UI_SetCalcAbort(1);
    EXPECT_EQ(optest::RunOp(kStructVignette, 16, 16, structtex::DetailImage(16, 16), StructVignetteParams(0.75f),
                            MP_CALCABORTED),
              Image(16 * 16 * 3, 7));
}

}  // namespace

namespace {

// Sizes the engine refuses: every texture driver of the family answers
// MP_BADSIZE before it looks at a slot or writes anything.
TEST_F(StructureVignette, RefusedSizesForEveryTextureDriver)
{
    const char* const drivers[] = {"MP_calcPixelStructureVignette", "MP_calcPixelAddMicroStructure",
                                   "MP_calcPixelStructureCloth",    "MP_calcPixelStructureLinen",
                                   "MP_calcPixelStructureCrack",    "MP_calcPixelStructureStone",
                                   "MP_calcPixelStructurePaper",    "MP_calcPixelStructureMetal",
                                   "MP_calcPixelStructureWave",     "MP_calcPixelStructurePuzzle"};
    // Covers zero and negative values on either side. 70000 x 70000 is 4.9 billion pixels, more
    // than a 32-bit count can hold, so a wrapped product could look like a smaller image.
    const int sizes[][2] = {{0, 4}, {4, 0}, {-3, 4}, {4, -1}, {70000, 70000}};
    for (const char* name : drivers)
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(s[0]) + " x " + std::to_string(s[1]));
            // Room for just 16 pixels of three channels, far less than the largest size asks for,
            // so the refusal has to come before any pixel access.
            Image img(48, 7);
            // The same vignette parameters serve all ten drivers, and this test fills no slot.
            // That works because the size is refused before the rows or the slot matter.
            MP_Params p = StructVignetteParams(0.75f);
            EXPECT_EQ(MP_ExecuteKernelCPU(name, s[0], s[1], img.data(), img.data(), 6, 6, &p, -1, 0, 0), MP_BADSIZE);
            EXPECT_EQ(img, Image(48, 7));
        }
}

}  // namespace

}  // namespace structure_vignette_test
