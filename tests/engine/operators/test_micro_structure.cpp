// Micro-structure against values worked out by hand on small images: the
// slot group, the grey and hue terms, the detail weight with clamped
// neighbours, refused slots, threads, in place and abort.
#include "engine/runtime/mp_maths.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include <cmath>
#include <thread>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace micro_structure_test {

namespace {

using optest::At;
using optest::Image;
using structtex::Pattern;
using structtex::Texture;

// The tests reach the operator by this name through the kernel dispatcher, not through a direct
// call.
constexpr const char* kMicro = "MP_calcPixelAddMicroStructure";

class MicroStructure : public structtex::TextureTest
{
protected:
    // Category j's seven slots: grey texture flat at greyG, hue textures flat at hueG.
    void PutMicroGroup(int j, unsigned char greyG, unsigned char hueG)
    {
        // Category j owns slots 1000 + 7j to 1006 + 7j, so j = 3 fills 1021 to 1027. A flat level
        // of 128 is neutral, since 3 x 256 x 128 - 98304 = 0; 255 pushes up and 0 pushes down.
        PutTexture(1000 + 7 * j, 512, 512, Texture{Pattern::Flat, 0, greyG, 0});
        for (int i = 1; i < 7; ++i)
            PutTexture(1000 + 7 * j + i, 512, 512, Texture{Pattern::Flat, 0, hueG, 0});
    }
};

// The chain's record: category j, strength, grey and the six hue sliders.
MP_Params MicroParams(int j, float strength, float grey, float hue)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    // Categories are steps of 7 slots on a 0..1 slider with 55 as its full range; j = 3 gives 21 /
    // 55.
    p.p[0][0] = 7.0f * float(j) / 55.0f;
    p.p[1][0] = strength;
    p.p[2][0] = grey;
    for (int k = 3; k <= 8; ++k)
        p.p[k][0] = hue;
    // Blend row: method 0 at an opacity of 100 percent, so the effect is not mixed with the
    // source.
    p.p[9][0] = 0;
    p.p[9][1] = 100;
    return p;
}

// HSV value after the soft limit for value v, summed term `sum` and detail D.
double MicroValue(double v, double sum, double D)
{
    const double va = v + sum * std::sqrt(v) * D / 65535.0;
    // The limit leaves a change of t^2 - t^3, where t^2 is the raw push. It peaks at t = 2/3 with
    // 4/27 and falls again beyond that, so this helper only fits raw pushes up to 4/9; stronger
    // ones are compared with the peak itself.
    const double t = std::sqrt(std::fabs(va - v));
    return std::clamp((1 - t) * va + t * v, 0.0, 1.0);
}

// A 3 x 3 image: centre (r, g, b), the eight neighbours `around`.
Image MicroCross(unsigned short r, unsigned short g, unsigned short b, unsigned short around)
{
    Image img = optest::Grey(3, 3, around);
    optest::SetPixel(img, 3, 1, 1, r, g, b);
    return img;
}

TEST_F(MicroStructure, GreyPixelGetsTheGreyTermByHand)
{
    // Flat textures sample 256 x G exactly: S = 3 x 256 x 255 - 98304 = 97536.
    PutMicroGroup(3, 255, 128);
    // A small slider keeps the push on the rising side of the soft limit, where MicroValue holds.
    const float grey = 0.0005f;
    const MP_Params p = MicroParams(3, 1.0f, grey, 0.0f);
    const Image img = MicroCross(32768, 32768, 32768, 0);
    const Image out = optest::RunOp(kMicro, 3, 3, img, p);
    const double v = 32768.0 / 65535.0;
    const double mc = (3 * 32768.0) * 0.333333 / 65535.0;
    // The centre differs from its black neighbours by mc, about 0.5, where the detail weight peaks
    // at 1. It drops to 0 for a difference of 0 or 1.
    const double D = std::sqrt(1 - 2 * std::fabs(0.5 - mc));
    const double sum = 3.0 * (grey * 6.0) * 97536.0;
    // In numbers the term is 877.8, the raw push 0.00947 and the limited change 0.00855, so the
    // centre rises by about 560.
    const double expect = MicroValue(v, sum, D) * 65535.0;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(At(out, 3, 1, 1, c), expect, 1.0) << c;
    EXPECT_GT(At(out, 3, 1, 1), 32768 + 300);
    // Black neighbours stay black (v = 0).
    EXPECT_EQ(At(out, 3, 0, 0), 0);
}

TEST_F(MicroStructure, WhichTermActsOnWhichPixel)
{
    struct Case
    {
        const char* what;
        unsigned char greyG, hueG;
        unsigned short r, g, b;
        bool changes;
    };
    const Case cases[] = {
        {"grey pixel, only hue textures active", 128, 255, 30000, 30000, 30000, false},
        {"grey pixel, grey texture active", 255, 128, 30000, 30000, 30000, true},
        {"saturated red, only grey texture active", 255, 128, 40000, 0, 0, false},
        {"saturated red, hue textures active", 128, 255, 40000, 0, 0, true},
        {"black pixel, all active", 255, 255, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutMicroGroup(0, c.greyG, c.hueG);
        // White neighbours give the grey and red centres a detail weight well above 0, so an
        // unchanged value there is due to the textures. The black pixel stays because the push is
        // scaled by the root of its value.
        const Image img = MicroCross(c.r, c.g, c.b, 65535);
        const Image out = optest::RunOp(kMicro, 3, 3, img, MicroParams(0, 0.8f, 0.3f, 0.3f));
        const int d = std::abs(int(At(out, 3, 1, 1, 0)) - int(c.r));
        if (c.changes) {
            EXPECT_GT(d, 100);
        } else {
            // One step is allowed for rounding on the way to HSV and back.
            EXPECT_LE(d, 1);
        }
    }
}

// A strong push saturates at the soft limit's peak (a change of 4/27) and
// never turns the pixel the other way or black.
TEST_F(MicroStructure, StrongPushHoldsTheSoftLimitsPeak)
{
    struct Case
    {
        const char* what;
        unsigned char greyG;
        unsigned short r, g, b;
        double sign;
    };
    const Case cases[] = {
        {"saturated red pushed up", 128, 40000, 0, 0, 1.0},
        {"grey pushed up", 255, 30000, 30000, 30000, 1.0},
        {"grey pushed down", 0, 30000, 30000, 30000, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the red case the grey texture is neutral, so the push comes from the hue textures
        // alone.
        PutMicroGroup(4, c.greyG, c.sign > 0 ? 255 : 0);
        const Image img = MicroCross(c.r, c.g, c.b, 65535);
        const Image out = optest::RunOp(kMicro, 3, 3, img, MicroParams(4, 1.0f, 1.0f, 1.0f));
        // 4/27 of full scale is about 9709: red goes to 49709, grey to 39709 or down to 20291.
        const double expect = (double(c.r) / 65535.0 + c.sign * 4.0 / 27.0) * 65535.0;
        EXPECT_NEAR(At(out, 3, 1, 1), expect, 2.0);
    }
}

TEST_F(MicroStructure, FlatAreaAndZeroStrengthOnlyRoundTrip)
{
    // All textures push as hard as they can, so only the zero detail weight of a flat area or the
    // zero strength can hold the image still.
    PutMicroGroup(2, 255, 255);
    const Image flat = fusiontest::Flat(5, 4, 20000, 30000, 50000);
    const Image detail = structtex::DetailImage(9, 7);
    struct Case
    {
        const char* what;
        const Image* img;
        int w, h;
        float strength;
    } cases[] = {{"flat area", &flat, 5, 4, 1.0f}, {"strength 0", &detail, 9, 7, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image out = optest::RunOp(kMicro, c.w, c.h, *c.img, MicroParams(2, c.strength, 1.0f, 1.0f));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_LE(std::abs(int(out[i]) - int((*c.img)[i])), 1) << i;
    }
}

TEST_F(MicroStructure, BorderPixelsUseClampedNeighbours)
{
    PutMicroGroup(1, 255, 128);
    // Corner (0, 0) grey 0.5, the rest black: five of the eight clamped
    // neighbours differ by the full mean, three are the corner itself.
    Image img = optest::Grey(4, 4, 0);
    optest::SetPixel(img, 4, 0, 0, 32768, 32768, 32768);
    const float grey = 0.0005f;
    const Image out = optest::RunOp(kMicro, 4, 4, img, MicroParams(1, 1.0f, grey, 0.0f));
    const double mc = (3 * 32768.0) * 0.333333 / 65535.0;
    // sqrt(5/8) of 0.5 is about 0.395, which gives a weight of 0.889. Without clamping, the three
    // outside neighbours would have to come from elsewhere and the weight would change.
    const double rms = std::sqrt(5 * mc * mc / 8);
    const double D = std::sqrt(1 - 2 * std::fabs(0.5 - rms));
    const double expect = MicroValue(32768.0 / 65535.0, 3.0 * grey * 6.0 * 97536.0, D) * 65535.0;
    EXPECT_NEAR(At(out, 4, 0, 0), expect, 1.0);
}

TEST_F(MicroStructure, CategoryFourReadsSlots1021To1027)
{
    // p0 = 3 x 7 / 55 selects 1021..1027; each of them missing refuses.
    for (int missing = 1020; missing <= 1028; ++missing) {
        SCOPED_TRACE(missing);
        // Refilled each round because the previous round may have emptied one of the slots.
        PutMicroGroup(3, 255, 255);
        // 1020 and 1028 border the group on either side. They are left alone and their rounds must
        // succeed.
        if (missing != 1020 && missing != 1028)
            Empty(missing);
        const Image img = structtex::DetailImage(6, 5);
        const bool refuse = missing >= 1021 && missing <= 1027;
        const Image out = optest::RunOp(kMicro, 6, 5, img, MicroParams(3, 0.5f, 0.5f, 0.5f), refuse ? -1 : 0);
        if (refuse) {
            // An output still full of 7 shows that nothing was written.
            EXPECT_EQ(out, Image(img.size(), 7));
        } else {
            EXPECT_NE(out, Image(img.size(), 7));
        }
    }
    // The purple texture (1027) drives purple pixels.
    PutMicroGroup(3, 128, 128);
    const Image purple = MicroCross(40000, 0, 40000, 65535);
    const MP_Params p = MicroParams(3, 1.0f, 0.3f, 0.3f);
    EXPECT_LE(std::abs(int(At(optest::RunOp(kMicro, 3, 3, purple, p), 3, 1, 1)) - 40000), 1);
    // The only difference between the two purple runs is this last slot of the group, so the
    // change must come from it.
    PutTexture(1027, 512, 512, Texture{Pattern::Flat, 0, 255, 0});
    EXPECT_GT(std::abs(int(At(optest::RunOp(kMicro, 3, 3, purple, p), 3, 1, 1)) - 40000), 100);
}

TEST_F(MicroStructure, HostileSlotsAreRefusedUntouched)
{
    for (structtex::Hostile h : structtex::kHostile) {
        // Roles 0, 3 and 6 are the grey texture, a middle hue and the last hue; category 5 starts
        // at slot 1035.
        for (int role = 0; role < 7; role += 3) {
            SCOPED_TRACE(std::string(structtex::HostileName(h)) + " role " + std::to_string(role));
            PutMicroGroup(5, 200, 60);
            const int slot = 1035 + role;
            switch (h) {
            case structtex::Hostile::Empty: Empty(slot); break;
            case structtex::Hostile::OneByOne: PutRaw(slot, 1, 1, 3); break;
            case structtex::Hostile::Rgb48: PutRaw(slot, 512, 512, 6); break;
            case structtex::Hostile::RowShort: PutRaw(slot, 512, 511, 3); break;
            }
            const Image img = structtex::DetailImage(8, 8);
            Image inplace = img;
            MP_Params p = MicroParams(5, 1.0f, 1.0f, 1.0f);
            // Source and target are the same buffer, so even a partial write before the refusal
            // would damage the image.
            EXPECT_EQ(MP_ExecuteKernelCPU(kMicro, 8, 8, inplace.data(), inplace.data(), 6, 6, &p, -1, 0, 0), -1);
            EXPECT_EQ(inplace, img);
        }
    }
}

TEST_F(MicroStructure, SlotFreedDuringTheRunWaitsForIt)
{
    PutMicroGroup(6, 255, 0);
    PutTexture(1042, 512, 512, Texture{Pattern::Checker, 0, 255, 0});
    const int w = 400, h = 300;
    const Image img = structtex::DetailImage(w, h);
    const Image ref = optest::RunOp(kMicro, w, h, img, MicroParams(6, 1.0f, 1.0f, 1.0f));
    Image out(img.size(), 7);
    Image in = img;
    MP_Params p = MicroParams(6, 1.0f, 1.0f, 1.0f);
    // A start value that neither accepted outcome uses.
    int rc = 99;
    std::thread run([&] { rc = MP_ExecuteKernelCPU(kMicro, w, h, in.data(), out.data(), 6, 6, &p, -1, 0, 0); });
    std::thread freeing([] { MP_FreeImageSlot(1042); });
    run.join();
    freeing.join();
    // Either thread may win. If the run gets the slot first, it must finish with the full result;
    // if the slot is freed first, the run must refuse and write nothing. A mixture of both fails.
    if (rc == 0) {
        EXPECT_EQ(out, ref);
    } else {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(out, Image(img.size(), 7));
    }
}

TEST_F(MicroStructure, ThreadsInPlaceLayeredAndAbort)
{
    PutMicroGroup(7, 0, 0);
    // Patterned textures make the result depend on the pixel position, so a band that sampled with
    // a wrong row offset would show up.
    PutTexture(1049, 512, 512, Texture{Pattern::Checker, 0, 230, 0});
    PutTexture(1050, 512, 512, Texture{Pattern::Ramp});
    PutTexture(1053, 512, 512, Texture{Pattern::Disc, 0, 250, 0});
    const int w = 150, h = 520;
    const Image img = structtex::DetailImage(w, h);
    for (bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered" : "plain");
        MP_Params p = MicroParams(7, 0.7f, 0.6f, 0.8f);
        if (layered) {
            p.p[9][0] = optest::kKeepMethod;
            p.p[9][1] = 60;
        }
        // The one-thread image is what the runs with 3 and 8 threads and the in-place run must
        // match exactly.
        MP_InitThreadCount(1);
        const Image one = optest::RunOp(kMicro, w, h, img, p);
        EXPECT_NE(one, img);
        for (int t : {3, 8}) {
            MP_InitThreadCount(t);
            EXPECT_EQ(optest::RunOp(kMicro, w, h, img, p), one) << t;
        }
        EXPECT_EQ(optest::RunInPlace(kMicro, w, h, img, p), one);
    }
    MP_UI_SetCalcAbort(1);
    const Image img2 = structtex::DetailImage(20, 20);
    // The abort flag is set before the call, so the run reports the abort code and leaves the
    // output at its fill value.
    const Image out = optest::RunOp(kMicro, 20, 20, img2, MicroParams(7, 1, 1, 1), MP_CALCABORTED);
    EXPECT_EQ(out, Image(img2.size(), 7));
}

}  // namespace

}  // namespace micro_structure_test
