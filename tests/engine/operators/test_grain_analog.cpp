// Analog grain against reference layers stamped from the generators' seeds:
// texture slot choice, reshuffle count, tint, the wrap of stamps over the
// edges (also on images smaller than a stamp), the two layer layouts and the
// checks of the texture slot.
#include "engine/operators/structure/mp_grain.h"
#include "tests/engine/operators/grain_test_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace grain_analog_test {

namespace {

using optest::Image;

// Runs the analog grain operators through the engine and compares the output exactly with a slow
// reference computed in the test. The reference path goes from seven layer seeds to stamped
// layers, then to one signed grain value per pixel, which is tinted, added to the source and
// clamped. A shared setup struct feeds both the parameter block and the reference, but the caller
// works out the reshuffle count and passes the matching seeds. Image slots and the planar switch
// are state shared between runs, so tests that change them put usable values back.
class AnalogGrain : public graintest::GrainTest
{
};

using AnalogSeeds = std::array<uint32_t, 7>;

// One master chain g gives each layer a starting pair, and only the layer's own s goes through the
// reshuffles. The master therefore advances exactly two steps per layer whatever the count, and a
// count of 0 returns the starting pairs themselves.
AnalogSeeds AnalogSeedsFor(int reshuffles)
{
    uint32_t g = 305419896u;
    AnalogSeeds seeds{};
    for (int t = 0; t < 7; ++t) {
        g = graintest::Step(g);
        const uint32_t a = uint32_t(graintest::Draw(g));
        g = graintest::Step(g);
        uint32_t s = (a << 16) + uint32_t(graintest::Draw(g));
        // Each round replaces s completely: the first draw becomes the high part and the second
        // the low part of the next seed. Being one round off changes the whole layer, which is why
        // a count of 588 serves as a counterexample to 589.
        for (int z = 0; z < reshuffles; ++z) {
            s = graintest::Step(s);
            const uint32_t x = uint32_t(graintest::Draw(s));
            s = graintest::Step(s);
            s = (x << 16) + uint32_t(graintest::Draw(s));
        }
        seeds[size_t(t)] = s;
    }
    return seeds;
}

// Only some fields reach both sides. random goes into the parameters but not into the stamping, so
// a test that changes random or iso must also change the count it gives AnalogSeedsFor. tint is
// used only when a test passes it to AnalogAdded; the operator's colour is a separate argument of
// AnalogParams.
struct SAnalogSetup
{
    float iso = 0.125f, size = 0.251f, random = 0.5f;
    float previewFactor = 1.0f;
    int slot = 900;
    float tint[3] = {1, 1, 1};
};

// The summed layers minus 7 * 32639 per pixel: seven layers of stamps of the
// slot's green channel; wrap false clips the stamps at the edges instead.
// edgeHits counts stamp pixels that landed beyond an edge.
std::vector<int> AnalogGrainSum(int w, int h, const SAnalogSetup& s, const AnalogSeeds& seeds, bool wrap,
                                int* edgeHits = nullptr)
{
    const int tw = graintest::kTextureSide, th = graintest::kTextureSide;
    // The pointer is read without a check, so the slot must still hold a square 16-bit RGB texture
    // here. Callers compute the reference before they free a slot.
    const auto* texel = static_cast<const unsigned short*>(MP_GetImageSlotData(s.slot));
    const float c = std::pow(s.iso, 0.5f);
    // The preview factor is used as given, with no upper limit, so the reference is only asked for
    // factors up to 1. With size 1 and factor 1 this gives 11.
    const float f0 = std::pow(s.size, 1.5f) * 10.0f * s.previewFactor + 1.0f;
    const float I0 = c / 7.0f;
    std::vector<unsigned short> layers(size_t(w) * h * 7, 32639);
    for (int t = 0; t < 7; ++t) {
        float f = f0;
        // Each pass shrinks the part of the radius above 1 by a tenth, so later layers have finer
        // grain and no radius falls below 1. Starting from 11, layer 0 gets 10, layer 1 gets 9.1
        // and layer 6 about 5.8.
        for (int i = 0; i <= t; ++i)
            f = f * 0.9f + 0.1f;
        const float g = I0 * MP_INV65535 * 32639.0f, j = f * (1.0f / 16384.0f);
        const float hx = float(tw) * 0.5f, hy = float(th) * 0.5f, sx = (1.0f / f) * hx, sy = (1.0f / f) * hy;
        uint32_t st = seeds[size_t(t)];
        // Grid points lie one stamp width apart and start a radius outside the image, so that
        // shifted stamps can still cover the borders. The random state runs on across all rows of
        // a layer, which makes the order of these two loops part of the result.
        for (float cy0 = -f; cy0 < float(h) + f; cy0 += 2.0f * f)
            for (float cx0 = -f; cx0 < float(w) + f; cx0 += 2.0f * f) {
                int d[3];
                // Three draws per stamp, in the order x shift, y shift, strength. They are taken
                // even for stamps that end up outside the image, otherwise every later stamp of
                // the layer would change.
                for (int& v : d) {
                    st = graintest::Step(st);
                    v = graintest::Draw(st) - 16383;
                }
                const float cx = float(d[0]) * j + cx0, cy = float(d[1]) * j + cy0;
                // Strength is signed, so a stamp can darken or brighten. Truncation turns very
                // weak draws into 0, and such a stamp leaves no mark.
                const int a = int(float(d[2]) * g);
                const int x0 = int(cx - f), x1 = int(cx + f), y0 = int(cy - f), y1 = int(cy + f);
                // The stamp's centre maps to the middle of the texture and one radius to half its
                // side. The coordinate falls as y rises, so the texture is laid down reversed on
                // both axes. Truncated bounds can put the first or last pixel just past the
                // texture, hence the clamps.
                float Ky = (cy - float(y0)) * sy + hy;
                for (int y = y0; y <= y1; ++y, Ky -= sy) {
                    const int ty = std::clamp(int(Ky), 0, th - 1);
                    float Kx = (cx - float(x0)) * sx + hx;
                    for (int x = x0; x <= x1; ++x, Kx -= sx) {
                        const int tx = std::clamp(int(Kx), 0, tw - 1);
                        const bool outside = x < 0 || x >= w || y < 0 || y >= h;
                        if (outside && edgeHits && a != 0 && texel[(size_t(ty) * tw + tx) * 3 + 1] != 0)
                            ++*edgeHits;
                        if (outside && !wrap)
                            continue;
                        // In C++ the remainder of a negative number is not positive, so w is added
                        // before the second remainder: x = -1 with w = 20 gives 19. This also
                        // holds when a stamp is several times wider than the image.
                        const int xx = ((x % w) + w) % w, yy = ((y % h) + h) % h;
                        unsigned short& v = layers[(size_t(yy) * w + xx) * 7 + size_t(t)];
                        // The shift rounds negative products down, so a faint dark stamp still
                        // subtracts 1. The sum is kept in 16 bits and wraps around, which matters
                        // on tiny images where many stamp pixels land on the same spot.
                        v = static_cast<unsigned short>(v + ((texel[(size_t(ty) * tw + tx) * 3 + 1] * a) >> 14));
                    }
                }
            }
    }
    std::vector<int> K(size_t(w) * h);
    for (size_t i = 0; i < K.size(); ++i) {
        int sum = 0;
        for (int t = 0; t < 7; ++t)
            sum += layers[i * 7 + size_t(t)];
        K[i] = sum - 228473;
    }
    return K;
}

// The plain RGB result with a flat curve: c + ((trunc(tint * 16384) K) >> 14), clamped.
Image AnalogAdded(const Image& src, const std::vector<int>& K, const float tint[3])
{
    Image out(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // 64 bits, because a full weight of 16384 times a large layer sum can exceed an int. With
        // tint 0.8 the weight is 13107, so K = 100 adds 79 while K = -100 subtracts 80, as the
        // shift rounds down.
        const long long weight = int(tint[i % 3] * 16384.0f);
        out[i] = static_cast<unsigned short>(std::clamp(int(src[i]) + int((weight * K[i / 3]) >> 14), 0, 65535));
    }
    return out;
}

MP_Params AnalogParams(const SAnalogSetup& s, const float colour[3] = nullptr)
{
    MP_Params p = graintest::GrainBaseParams();
    // Slots 900 to 917 spread over the slider range 0 to 1. The tiny addition keeps a rounding
    // error in the division from leaving the value just under the wanted step.
    p.p[0][0] = float(s.slot - 900) / 17.0f + 0.000001f;
    p.p[1][0] = s.iso;
    p.p[2][0] = s.size;
    p.p[3][0] = s.random;
    graintest::SetFlatGrainCurve(p, 4, 1.0f);
    for (int k = 0; k < 3; ++k)
        p.p[5][2 + k] = colour ? colour[k] : 1.0f;
    p.p[6][1] = 100.0f;
    p.previewscalingfactor = s.previewFactor;
    return p;
}

// The seeds are read after the run and must still be the starting ones, so the stamping may not
// advance the stored values.
TEST_F(AnalogGrain, DefaultsGiveTheReferenceLayersAfter589Reshuffles)
{
    const int w = 180, h = 130;
    const Image src = graintest::GrainPhoto(w, h);
    const SAnalogSetup s;
    const Image out = optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s));
    // Z = trunc(0.5 * 1000) + trunc(253 * sqrt(0.125)) = 500 + 89.
    const AnalogSeeds seeds = AnalogSeedsFor(589);
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(uint32_t(MP_GetRandomSeedAt(t)), seeds[size_t(t)]) << t;
    EXPECT_EQ(out, AnalogAdded(src, AnalogGrainSum(w, h, s, seeds, true), s.tint));
    EXPECT_NE(out, AnalogAdded(src, AnalogGrainSum(w, h, s, AnalogSeedsFor(588), true), s.tint));
}

TEST_F(AnalogGrain, TheTypeSliderChoosesTheTextureSlot)
{
    const int w = 90, h = 70;
    const Image src = graintest::GrainPhoto(w, h);
    struct Case
    {
        float type;
        int slot;
    };
    for (const Case& c : {Case{0.0f, 900}, Case{1.0f, 917}, Case{3.0f / 17.0f, 903}}) {
        SCOPED_TRACE(c.slot);
        // The raw slider value replaces the one from AnalogParams, so these cases run without its
        // small offset.
        MP_Params p = AnalogParams(SAnalogSetup{});
        p.p[0][0] = c.type;
        const Image out = optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, p);
        SAnalogSetup s;
        s.slot = c.slot;
        EXPECT_EQ(out, AnalogAdded(src, AnalogGrainSum(w, h, s, AnalogSeedsFor(589), true), s.tint));
        // Without that slot the driver has nothing to stamp.
        MP_FreeImageSlot(c.slot);
        EXPECT_EQ(optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, p, MP_OUTOFMEMORY), Image(src.size(), 7));
        graintest::PutGrainTexture(c.slot, 0, 5u);
    }
}

// Warm divided by its largest component 0.5 is 1, 0.8, 0.4, so both colours must give equal bytes.
// Black has no largest component to divide by and is expected to act like white.
TEST_F(AnalogGrain, TheColourBecomesATintScaledToItsLargestComponent)
{
    const int w = 100, h = 80;
    const Image src = graintest::GrainPhoto(w, h);
    const SAnalogSetup s;
    const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    const float warm[3] = {0.5f, 0.4f, 0.2f}, scaled[3] = {1.0f, 0.8f, 0.4f}, magenta[3] = {0.7f, 0.0f, 0.7f};
    const Image whiteOut = optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s, white));
    EXPECT_EQ(optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s, black)), whiteOut);
    const Image warmOut = optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s, warm));
    EXPECT_EQ(warmOut, optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s, scaled)));
    EXPECT_EQ(warmOut, AnalogAdded(src, AnalogGrainSum(w, h, s, AnalogSeedsFor(589), true), scaled));
    EXPECT_NE(warmOut, whiteOut);
    // A tint component 0 leaves that channel without grain.
    const Image noGreen = optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s, magenta));
    int moved = 0;
    for (size_t i = 0; i < src.size(); i += 3) {
        ASSERT_EQ(noGreen[i + 1], src[i + 1]) << i / 3;
        moved += noGreen[i] != src[i];
    }
    // Guards the green check above, which would also pass if no grain had been added at all.
    EXPECT_GT(moved, 0);
}

TEST_F(AnalogGrain, StampsWrapOverTheEdges)
{
    const int w = 150, h = 110;
    const Image src = optest::Grey(w, h, 30000);
    // The bright dot: every stamp marks about one pixel near its centre.
    SAnalogSetup s;
    s.slot = graintest::kDotSlot;
    s.iso = 1.0f;
    s.size = 1.0f;
    const Image out = optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s));
    // With iso 1 the square root is 1, so the full 253 is added to the 500 from random.
    const AnalogSeeds seeds = AnalogSeedsFor(500 + 253);
    int edgeHits = 0;
    const Image wrapped = AnalogAdded(src, AnalogGrainSum(w, h, s, seeds, true, &edgeHits), s.tint);
    const Image clipped = AnalogAdded(src, AnalogGrainSum(w, h, s, seeds, false), s.tint);
    EXPECT_EQ(out, wrapped);
    EXPECT_GT(edgeHits, 0);
    // Where the stamps that cross an edge come back, and only there: within
    // a stamp (radius at most 10) of an edge, on all four sides.
    bool sides[4] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (optest::At(wrapped, w, x, y) == optest::At(clipped, w, x, y))
                continue;
            // A centre can lie up to two radii outside, one from the grid and one from the shift.
            // With radius 10 that is 20 pixels, plus one for rounding.
            ASSERT_TRUE(x < 21 || x >= w - 21 || y < 21 || y >= h - 21) << x << " " << y;
            sides[0] |= x < 21;
            sides[1] |= x >= w - 21;
            sides[2] |= y < 21;
            sides[3] |= y >= h - 21;
        }
    for (int side = 0; side < 4; ++side)
        EXPECT_TRUE(sides[side]) << "side " << side;
}

TEST_F(AnalogGrain, ImagesSmallerThanAStampWrapModuloTheirSize)
{
    SAnalogSetup s;
    s.iso = 0.8f;
    s.size = 1.0f;  // radius 11, stamps 22 pixels wide
    struct Size
    {
        int w, h;
    };
    for (const Size& z : {Size{20, 20}, Size{1, 1}, Size{3, 2}, Size{7, 40}, Size{40, 5}}) {
        SCOPED_TRACE(testing::Message() << z.w << " x " << z.h);
        const Image src = graintest::GrainPhoto(z.w, z.h);
        const Image out = optest::RunOp("MP_calcPixelAnalogGrain", z.w, z.h, src, AnalogParams(s));
        EXPECT_EQ(out, AnalogAdded(src, AnalogGrainSum(z.w, z.h, s, AnalogSeedsFor(500 + 226), true), s.tint));
        // The HSV and HSL outputs are not compared here; these runs only take both variants
        // through the same sizes.
        for (const char* variant : {"MP_calcPixelAnalogHSVGrain", "MP_calcPixelAnalogHSLGrain"})
            optest::RunOp(variant, z.w, z.h, src, AnalogParams(s));
    }
}

// Factor 4 must match factor 1 byte for byte, while 0.5 must really shrink the stamps: the
// starting radius drops from 11 to 6. The seeds stay at 589 because the factor plays no part in
// the count.
TEST_F(AnalogGrain, APreviewFactorAboveOneStampsAsAtFullSize)
{
    const int w = 80, h = 60;
    const Image src = graintest::GrainPhoto(w, h);
    SAnalogSetup s;
    s.size = 1.0f;
    const Image full = optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s));
    s.previewFactor = 4.0f;
    EXPECT_EQ(optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s)), full);
    s.previewFactor = 0.5f;
    const Image half = optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s));
    EXPECT_EQ(half, AnalogAdded(src, AnalogGrainSum(w, h, s, AnalogSeedsFor(589), true), s.tint));
}

TEST_F(AnalogGrain, InterleavedAndPlanarLayersGiveTheSameBytes)
{
    const int w = 210, h = 150;
    const Image src = graintest::GrainPhoto(w, h);
    for (const char* name : {"MP_calcPixelAnalogGrain", "MP_calcPixelAnalogHSVGrain", "MP_calcPixelAnalogHSLGrain"}) {
        SCOPED_TRACE(name);
        for (float opacity : {100.0f, 60.0f}) {
            MP_Params p = AnalogParams(SAnalogSetup{});
            p.p[6][1] = opacity;
            // The layout is a global setting, so the earlier value is restored before the checks
            // and later tests are not affected.
            const int before = MP_GetAnalogGrainPlanar();
            MP_SetAnalogGrainPlanar(0);
            const Image interleaved = optest::RunOp(name, w, h, src, p);
            MP_SetAnalogGrainPlanar(1);
            const Image planar = optest::RunOp(name, w, h, src, p);
            MP_SetAnalogGrainPlanar(before);
            EXPECT_EQ(interleaved, planar);
            // Without this, two layouts that both did nothing would count as equal.
            EXPECT_NE(planar, src);
        }
    }
}

TEST_F(AnalogGrain, ATextureSlotThatIsNotAGrainTextureFails)
{
    const int w = 40, h = 30;
    const Image src = graintest::GrainPhoto(w, h);
    struct Case
    {
        const char* what;
        int width, height, bytesPerPixel;
        bool data;
    };
    // Each row breaks one requirement or more: 6 bytes per pixel, a width, a height, and data
    // being present. The buffer is allocated for 64 by 64 pixels of 6 bytes whatever size the row
    // claims.
    const Case cases[] = {
        {"8-bit RGB", 64, 64, 3, true},
        {"no pixels", 0, 0, 6, true},
        {"no rows", 64, 0, 6, true},
        {"empty", 64, 64, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.data)
            MP_UI_SetImageSlot(900, c.width, c.height, std::malloc(size_t(64) * 64 * 6), c.bytesPerPixel);
        else
            MP_FreeImageSlot(900);
        for (const char* name : {"MP_calcPixelAnalogGrain", "MP_calcPixelAnalogHSVGrain", "MP_calcPixelAnalogHSLGrain"})
            EXPECT_EQ(optest::RunOp(name, w, h, src, AnalogParams(SAnalogSetup{}), MP_OUTOFMEMORY),
                      Image(src.size(), 7))
                << name;
    }
    // A valid texture goes back into the slot, and the run after it shows that the earlier
    // failures do not stick.
    graintest::PutGrainTexture(900, 0, 1000u);
    optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(SAnalogSetup{}));
}

// Strength 0 makes every stamp's factor 0, so the source itself serves as the reference and no
// rounding may creep in.
TEST_F(AnalogGrain, StrengthZeroLeavesThePlainPathUnchanged)
{
    const int w = 70, h = 50;
    const Image src = graintest::GrainPhoto(w, h);
    SAnalogSetup s;
    s.iso = 0.0f;
    EXPECT_EQ(optest::RunOp("MP_calcPixelAnalogGrain", w, h, src, AnalogParams(s)), src);
}

}  // namespace

}  // namespace grain_analog_test
