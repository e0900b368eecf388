// Depth of field: the reduced-and-enlarged base, the even kernel diameters,
// the brightness weights, the band task of the weighted float image, the
// border clipping and the failure paths.
#include "tests/engine/operators/depth_test_util.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/operators/depth/mp_depth.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdlib>

namespace depth_dof_test {
namespace {

using depthtest::MakeMap;
using optest::Image;

// With p.p[0][0] at 0 the operator takes its kernel from this slot; a value of 1 leads it to slot
// 581, which the failure test fills with unusable kernels.
constexpr int kSlot = 550;

// Gives each test a usable disc kernel before its body runs, so a record straight from DofRecord
// is complete as soon as it has a map.
class DepthDofTest : public structtex::TextureTest
{
protected:
    void SetUp() override
    {
        structtex::TextureTest::SetUp();
        // The width of 32 enters the diameter formula d = trunc(32 * U), so the products and
        // diameters worked out in the tests below hold for this size alone.
        PutKernel(kSlot, structtex::Kernel::Disc, 32, 32);
    }
};

// Defaults of the catalogue; "Präzision" 0 (working scale 0.3) unless changed.
MP_Params DofRecord(unsigned short* map, int dw, int dh)
{
    MP_Params p = tmtest::Record(8, 0.0f);
    const float rows[8] = {0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.25f, 0.5f, 0.0f};
    for (int r = 0; r < 8; ++r)
        p.p[r][0] = rows[r];
    // Just the pointer is stored: the caller's map has to outlive the runs made with this record,
    // and its size must be changed together with it.
    p.depthmap = map;
    p.depthmapwidth = dw;
    p.depthmapheight = dh;
    return p;
}

// A repeatable picture: the same seed gives the same pixels, and neighbours differ strongly, so
// even a small blur or a shift by one pixel changes the result.
Image Noise(int w, int h, unsigned seed)
{
    Image img(size_t(w) * size_t(h) * 3);
    unsigned s = seed;
    for (auto& v : img) {
        s = s * 1664525u + 1013904223u;
        // The upper half of the state is used because the low bits of such a generator repeat
        // after short periods. The unsigned multiplication may wrap; that is defined behaviour.
        v = (unsigned short)(s >> 16);
    }
    return img;
}

// The source shrunk to the working size and enlarged again bilinearly.
Image ShrunkAndEnlarged(int w, int h, const Image& src, float v)
{
    // Truncated, with a floor of one pixel: 36 x 24 at 0.3 becomes 10 x 7, and a width of 1 gives
    // int(0.3) = 0, raised to 1.
    const int sw = std::max(1, int(float(w) * v)), sh = std::max(1, int(float(h) * v));
    Image small(size_t(sw) * size_t(sh) * 3);
    // src is const, so the copy is what supplies a non-const pointer for the call.
    Image in = src;
    EXPECT_EQ(MP_MT_ResampleRegion(float(sw), float(sh), float(sw), float(w), float(h), 0.0f, 0.0f, float(w),
                                   float(h), in.data(), small.data()),
              0);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The two axes group their float operations differently, which can change the last
            // bit. Callers compare this picture for equality, so keep the order. For w = 40 and sw
            // = 12 the last column reads at 11.7, whose right neighbour lies outside, hence the
            // clamping sampler.
            const MP_RGBFloat b = MP_BilinearRGB16Clamp(float(x) * (float(sw) / float(w)), float(y) * float(sh) / float(h),
                                                        sw, sh, small.data());
            optest::SetPixel(out, w, x, y, MP_UnitStore(b.r), MP_UnitStore(b.g), MP_UnitStore(b.b));
        }
    return out;
}

// Checks the return code and hands back the destination. After a refused run that is still the
// fill of 7s, which the failure test compares against.
Image RunDof(int w, int h, const Image& src, const MP_Params& p, int expect = 0)
{
    Image out;
    EXPECT_EQ(tmtest::Apply(MP_calcPixel3ddof, w, h, src, p, out), expect);
    return out;
}

// Sum of absolute channel differences, used to rank how far two results lie from a base. It walks
// the length of a, so b must be at least as long.
long long Distance(const Image& a, const Image& b)
{
    // At full difference an int would overflow after about 32768 channel values, a picture of
    // roughly 105 x 105.
    long long d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d += std::abs(int(a[i]) - int(b[i]));
    return d;
}

TEST_F(DepthDofTest, NoBlurGivesTheShrunkAndEnlargedSource)
{
    const int w = 40, h = 30;
    const Image src = Noise(w, h, 3);
    // Three zeros are one RGB pixel, the smallest map that is accepted; it gives the whole picture
    // the same depth.
    Image map(3, 0);
    MP_Params p = DofRecord(map.data(), 1, 1);
    p.p[3][0] = 0.0f;  // "Unschärfe" 0
    const Image ref = ShrunkAndEnlarged(w, h, src, 0.3f);
    EXPECT_EQ(RunDof(w, h, src, p), ref);
    // Makes sure the reference really lost detail; otherwise an operator that merely copied its
    // source would pass the line above.
    EXPECT_NE(ref, src);
}

TEST_F(DepthDofTest, DiametersAreEvenAndBelowTwoBlurNothing)
{
    const int w = 40, h = 30;
    const Image src = Noise(w, h, 4);
    Image map(3, 0);  // z = 0, "Tiefe" 0: b = 1 everywhere
    MP_Params p = DofRecord(map.data(), 1, 1);
    const Image ref = ShrunkAndEnlarged(w, h, src, 0.3f);
    // d = trunc(32 * U), U = p3 * 8 * 0.3: 1.9 and 3.9 both give even sizes 0 and 2.
    struct SCase
    {
        float product;
        bool blurred;
    };
    const SCase cases[] = {{1.9f, false}, {2.1f, true}};
    Image two;
    for (const SCase& c : cases) {
        // Solves the formula for p3 so that 32 * U equals the wanted product: 2.1 / 76.8 = 0.0273.
        // The products stay a tenth away from whole numbers, so float rounding cannot tip the
        // truncation.
        p.p[3][0] = c.product / (32.0f * 8.0f * 0.3f);
        const Image out = RunDof(w, h, src, p);
        EXPECT_EQ(out == ref, !c.blurred) << c.product;
        if (c.blurred)
            two = out;
    }
    p.p[3][0] = 3.9f / (32.0f * 8.0f * 0.3f);  // trunc 3 -> 2
    // Equality with the 2.1 run shows that the strength acts through the even diameter alone: a
    // size of 3, or a weight taken from the untruncated 3.9, would give another picture.
    EXPECT_EQ(RunDof(w, h, src, p), two);
}

TEST_F(DepthDofTest, PixelsAtTheSharpDepthKeepTheirReducedPixel)
{
    const int w = 60, h = 40;
    const Image src = Noise(w, h, 5);
    // Left half nearest (z = 1, the sharp depth of "Tiefe" 0), right half far.
    Image map = MakeMap(w, h, [](int x, int) { return x < w / 2 ? 65535 : 0; });
    MP_Params p = DofRecord(map.data(), w, h);
    p.p[3][0] = 1.0f;
    const Image ref = ShrunkAndEnlarged(w, h, src, 0.3f);
    const Image out = RunDof(w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One working pixel covers 60 / 18 = 3.3 source pixels. The margin of 8 leaves out the
            // columns near the depth edge, where enlarging can mix in a blurred neighbour.
            const bool sharpSide = x < w / 2 - 8;
            for (int c = 0; c < 3; ++c)
                if (sharpSide)
                    ASSERT_EQ(optest::At(out, w, x, y, c), optest::At(ref, w, x, y, c)) << x << "," << y;
        }
    // The sharp side was just found equal, so this difference comes from the remaining columns and
    // proves that the far half was blurred at all.
    EXPECT_GT(Distance(out, ref), 0);
}

TEST_F(DepthDofTest, TheZeroMapWithTiefeZeroBlursEveryPixelMost)
{
    const int w = 36, h = 24;
    const Image src = Noise(w, h, 6);
    Image zero(3, 0);
    MP_Params p = DofRecord(zero.data(), 1, 1);
    p.p[3][0] = 0.4f;
    const Image most = RunDof(w, h, src, p);
    Image full = MakeMap(w, h, [](int, int) { return 0; });
    p.depthmap = full.data();
    p.depthmapwidth = w;
    p.depthmapheight = h;
    // A constant map must give the same depth whatever its size, so one pixel and a full-size map
    // of zeros have to agree exactly.
    EXPECT_EQ(RunDof(w, h, src, p), most);
    // A nearer scene is blurred less: closer to the unblurred base.
    Image mid = MakeMap(w, h, [](int, int) { return 40000; });
    // Only the pointer changes here, since mid has the width and height already set for the
    // previous map.
    p.depthmap = mid.data();
    const Image less = RunDof(w, h, src, p);
    const Image ref = ShrunkAndEnlarged(w, h, src, 0.3f);
    EXPECT_LT(Distance(less, ref), Distance(most, ref));
    // Together with the comparison above this places the middle depth strictly between no blur and
    // the strongest one.
    EXPECT_GT(Distance(less, ref), 0);
}

TEST_F(DepthDofTest, LeuchtenZeroWeighsEveryPixelAlike)
{
    // Black with a bright block: with a weight exponent above 0 black weighs
    // nothing, so pixels beside the block take its colour; at 0 they take the
    // plain mean of the shape (0^0 = 1).
    const int w = 60, h = 60;
    Image src(size_t(w) * size_t(h) * 3, 0);
    for (int y = 24; y < 36; ++y)
        for (int x = 24; x < 36; ++x)
            optest::SetPixel(src, w, x, y, 60000, 60000, 60000);
    Image zero(3, 0);
    MP_Params p = DofRecord(zero.data(), 1, 1);
    // Gives d = trunc(32 * 0.3 * 8 * 0.3) = trunc(23.04) = 23, made even to 22, enough to reach
    // from the pixel tested below into the block.
    p.p[3][0] = 0.3f;
    p.p[6][0] = 0.5f;
    p.p[5][0] = 0.5f;
    const Image bloom = RunDof(w, h, src, p);
    p.p[5][0] = 0.0f;
    const Image mean = RunDof(w, h, src, p);
    // The table is shared and keeps the weights of the latest run, so it must be read after the
    // mean run and before another one refills it.
    EXPECT_EQ(g_afSharedLUT[0], 1.0f);
    EXPECT_EQ(g_afSharedLUT[65535], 1.0f);
    // Five columns right of the block's last column, 35: black in the source, so brightness found
    // here has come through the kernel.
    const int x = 40, y = 30;  // beside the block
    EXPECT_GT(optest::At(bloom, w, x, y), 30000);
    EXPECT_LT(optest::At(mean, w, x, y), optest::At(bloom, w, x, y) - 10000);
    // The plain mean is dimmer but not black, which shows that the block was within reach in this
    // run too.
    EXPECT_GT(optest::At(mean, w, x, y), 0);
}

TEST_F(DepthDofTest, AFlatPictureStaysFlatUpToTheBorders)
{
    // Clipped kernels read only pixels of the picture: the weighted mean of
    // one colour is that colour in every corner.
    const int w = 25, h = 19;
    Image src(size_t(w) * size_t(h) * 3);
    // Three different channel values, so swapped channels would show as well.
    for (int i = 0; i < w * h; ++i) {
        src[3 * i] = 30000;
        src[3 * i + 1] = 20000;
        src[3 * i + 2] = 10000;
    }
    Image zero(3, 0);
    MP_Params p = DofRecord(zero.data(), 1, 1);
    // At the 0.3 scale this already means a diameter of 76, far wider than the 25 x 19 picture, so
    // the kernels are cut off at the borders.
    p.p[3][0] = 1.0f;
    p.p[7][0] = 1.0f;
    p.p[6][0] = 0.5f;
    const Image out = RunDof(w, h, src, p);
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(out[3 * i + c], src[3 * i + c], 2) << i;
}

TEST_F(DepthDofTest, WeightedFloatBandWritesRawChannelsAndTheTableWeight)
{
    // A straight line instead of real weights: the fourth float then reads back as half the
    // luminance index, so a wrong index is visible directly.
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
        g_afSharedLUT[i] = float(i) * 0.5f;
    const int w = 3, h = 2;
    Image src = {65535, 65535, 65535, 0, 0, 0, 1000, 2000, 3000, 65535, 0, 0, 0, 65535, 0, 0, 0, 65535};
    // Every expected value is zero or more, so a float the band left unwritten shows up as -1.
    std::vector<float> out(size_t(w) * h * 4, -1.0f);
    SOperatorJob job{};
    job.width = w;
    job.height = h;
    job.source = src.data();
    job.floatimage = out.data();
    MP_Params p = tmtest::Record(8);
    TaskFuncParams t{};
    t.y0 = 0;
    // The end row is exclusive: 0 to h covers the whole picture in a single band.
    t.y1 = h;
    t.params = &p;
    t.job = &job;
    MP_FillWeightedFloatRGBBand(t);
    // Fixed-point weights with 14 fraction bits, undone by the shift by 14 below. While they add
    // up to at most 16384, the sum stays within 65535 * 16384, which fits an int, and the index
    // within 65535.
    const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    for (int i = 0; i < w * h; ++i) {
        const unsigned short* s = src.data() + 3 * i;
        EXPECT_EQ(out[4 * i], float(s[0]));
        EXPECT_EQ(out[4 * i + 1], float(s[1]));
        EXPECT_EQ(out[4 * i + 2], float(s[2]));
        EXPECT_EQ(out[4 * i + 3], float((s[0] * wr + s[1] * wg + s[2] * wb) >> 14) * 0.5f) << i;
    }
}

TEST_F(DepthDofTest, MissingInputsReturnMinusOneAndLeaveTheDestination)
{
    const int w = 20, h = 16;
    const Image src = Noise(w, h, 7);
    Image zero(3, 0);
    const Image untouched(src.size(), 7);
    MP_Params p = DofRecord(nullptr, 1, 1);
    EXPECT_EQ(RunDof(w, h, src, p, -1), untouched);
    // A fresh record with a valid map, so the refusals that follow can come only from the kernel
    // slot.
    p = DofRecord(zero.data(), 1, 1);
    p.p[0][0] = 1.0f;  // slot 581, empty
    Empty(581);
    EXPECT_EQ(RunDof(w, h, src, p, -1), untouched);
    // Kernels wider than 255 pixels do not fit the byte row bounds.
    PutKernel(581, structtex::Kernel::Disc, 256, 256);
    EXPECT_EQ(RunDof(w, h, src, p, -1), untouched);
    // The same size that works in slot 550, so this refusal depends on what the slot holds and not
    // on its width.
    PutRaw(581, 32, 32, 3);
    EXPECT_EQ(RunDof(w, h, src, p, -1), untouched);
    // Back to the usable disc: the sweep needs a call that would succeed if its memory requests
    // did.
    p.p[0][0] = 0.0f;
    EXPECT_GE(tmtest::AllocationSweep("dof", MP_calcPixel3ddof, w, h, src, p), 1);
}

TEST_F(DepthDofTest, ThinImagesKeepOneReducedPixel)
{
    Image zero(3, 0);
    MP_Params p = DofRecord(zero.data(), 1, 1);
    // At scale 0.3, 1 x 9 shrinks to 1 x 2 and 2 x 3 to a single pixel; without the floor of one
    // the working image would have no columns or rows.
    for (const auto& s : {std::pair<int, int>{1, 9}, {9, 1}, {1, 1}, {2, 3}}) {
        const Image src = Noise(s.first, s.second, 8);
        Image out;
        EXPECT_EQ(tmtest::Apply(MP_calcPixel3ddof, s.first, s.second, src, p, out), 0);
        // A return code of 0 alone could hide a run that wrote nothing; the fill of 7s must be
        // gone.
        EXPECT_NE(out, Image(src.size(), 7));
    }
}

TEST_F(DepthDofTest, ThreadCountsAndInPlaceAgree)
{
    const int w = 47, h = 33;
    const Image src = Noise(w, h, 9);
    // The map is smaller than the picture and in no whole ratio to it, so depth is looked up at
    // uneven positions in the bands being compared.
    Image map = depthtest::SeededScene(13, 9, 2);
    MP_Params p = DofRecord(map.data(), 13, 9);
    p.p[3][0] = 0.8f;
    p.p[4][0] = 0.3f;
    p.p[6][0] = 0.2f;
    tmtest::ExpectThreadIndependent("dof", MP_calcPixel3ddof, w, h, src, p);
    // Changes the record in place, so the run without shapes has to come first.
    optest::AddCentreShape(&p, 9);
    tmtest::ExpectThreadIndependent("dof shapes", MP_calcPixel3ddof, w, h, src, p);
}

}  // namespace
}  // namespace depth_dof_test
