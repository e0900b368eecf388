/*
 * Runs the mask drivers on small synthetic images and compares what they leave in the pipeline's
 * work map, its running mask and the image with values worked out in the tests. RunMaskShapeOnce
 * allocates pipeline buffers, calls a driver in place and copies the work map out, so that several
 * maps can be held and compared. The buffers and the mask mode are shared state, so runs start
 * with an allocation and the fixture puts both back. kMaskShapeDrivers pairs drivers with
 * functions that fill their parameter rows, which lets one loop check them all for refusal,
 * in-place use and thread count.
 */
#include "engine/operators/masks/mp_mask_drivers.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace mask_shape_test {

namespace {

using ShapeMap = std::vector<unsigned short>;
using ShapeRGB = std::vector<unsigned short>;

// The mode and the buffers outlive a test, and TearDown also runs when an ASSERT ends the body
// early. A mode 1 left behind would squeeze the shape masks of the next test into two halves.
class MaskShape : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetMaskVRMode(0);
        MP_FreePipelineBuffers(1);
        optest::OperatorTest::TearDown();
    }
};

MP_Params MakeMaskShapeParams(int w, int h)
{
    MP_Params p{};
    MP_InitParams(&p, w, h, w, h);
    return p;
}

// A seed repeats its image within one build, but the standard leaves the distribution's algorithm
// to the library. Tests therefore compare runs with each other, not with literal noise values.
ShapeRGB MakeMaskShapeNoise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    ShapeRGB img(size_t(w) * h * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(d(rng));
    return img;
}

// Skin-like colours with some spread.
ShapeRGB MakeMaskShapeSkin(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    ShapeRGB img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); i += 3) {
        // Red lies between 0.5 and 0.95, green at 0.55 to 0.85 of red and blue at 0.4 to 0.7 of
        // red, so red is the largest channel in every pixel. With draws of 0 a pixel is about
        // (32767, 18022, 13107).
        const float r = 0.5f + 0.45f * d(rng);
        img[i] = static_cast<unsigned short>(r * 65535.0f);
        img[i + 1] = static_cast<unsigned short>(r * (0.55f + 0.3f * d(rng)) * 65535.0f);
        img[i + 2] = static_cast<unsigned short>(r * (0.4f + 0.3f * d(rng)) * 65535.0f);
    }
    return img;
}

// Returns a copy of the first n entries, so the result stays valid for comparison while later runs
// allocate and fill the pipeline again. The buffer must already hold at least n entries.
ShapeMap MaskShapeWork(int n)
{
    return ShapeMap(MP_GetPipelineMaskWorkBuffer(), MP_GetPipelineMaskWorkBuffer() + n);
}
ShapeMap MaskShapeMask(int n)
{
    return ShapeMap(MP_GetPipelineMaskBuffer(), MP_GetPipelineMaskBuffer() + n);
}

// Runs a driver in place on fresh buffers; the work map.
ShapeMap RunMaskShapeOnce(MP_KernelDriverFn* fn, int w, int h, const ShapeRGB& src, MP_Params p)
{
    MP_AllocPipelineBuffers(w, h, 1);
    // The driver gets one buffer as both source and target, so it works on a copy and the caller
    // can pass the same src to the next run. The parameters come in by value for the same reason.
    ShapeRGB img = src;
    // An ASSERT needs a void function, so a failing driver is only recorded and the map is still
    // returned.
    EXPECT_EQ(fn(w, h, img.data(), img.data(), 6, 6, &p), 0);
    return MaskShapeWork(w * h);
}

// Rows of each driver for the shared checks: smoothing and show where it has them.
struct SMaskShapeDriver
{
    const char* name;
    MP_KernelDriverFn* fn;
    // Fills the rows for one driver. `show` is an argument because its row differs: row 2 for the
    // gradient and the vignette, row 3 for the others.
    void (*rows)(MP_Params* p, float show);
};

void MaskShapeGradientRows(MP_Params* p, float show)
{
    p->p[0][0] = 0.6f;
    p->p[1][0] = 0.0f;
    p->p[2][0] = show;
    // Row 3 holds two points as x1, y1, x2, y2 in fractions of the image, so the line runs from
    // (0.1, 0.3) to (0.8, 0.7).
    const float line[4] = {0.1f, 0.3f, 0.8f, 0.7f};
    std::copy(line, line + 4, p->p[3]);
}
void MaskShapeVignetteRows(MP_Params* p, float show)
{
    p->p[0][0] = 0.4f;
    p->p[1][0] = 0.7f;
    p->p[2][0] = show;
    p->p[3][0] = 0.4f;
    p->p[3][1] = 0.6f;
}
// Row 1 sets the exponent, (1 + 0.7)^2 = 2.89, and the centre sits in row 4, not in row 3 as for
// the plain vignette. Row 5 is the strength; the driver without strength gets it too, and its
// worked map has no such factor.
void MaskShapeExpRows(MP_Params* p, float show)
{
    p->p[0][0] = 0.4f;
    p->p[1][0] = 0.7f;
    p->p[2][0] = 0.0f;
    p->p[3][0] = show;
    p->p[4][0] = 0.4f;
    p->p[4][1] = 0.6f;
    p->p[5][0] = 0.6f;
}
void MaskShapeColourRows(MP_Params* p, float show)
{
    p->p[0][0] = 0.8f;
    p->p[1][0] = 0.03f;
    p->p[2][0] = 0.0f;
    p->p[3][0] = show;
    // The horizon of the sky mask, at 0.7 of the height. Column 0 stays unset because the sky does
    // not read an x.
    p->p[4][1] = 0.7f;
}
void MaskShapeAIRows(MP_Params* p, float show)
{
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.5f;
    p->p[3][0] = show;
}

// The two AI drivers are left out: without their model they return MP_MODELMISSING, while the
// loops over this table expect 0 on valid buffers.
const SMaskShapeDriver kMaskShapeDrivers[] = {
    {"Verlauf", MP_calcPixelMaskGradient, MaskShapeGradientRows},
    {"Vignette", MP_calcPixelMaskVignette, MaskShapeVignetteRows},
    {"ExpVignette", MP_calcPixelMaskExpVignette, MaskShapeExpRows},
    {"ExpVignetteStaerke", MP_CalcMaskExpVignetteWithStrength, MaskShapeExpRows},
    {"ExpVignetteLevel", MP_MaskExpVignetteLevel, MaskShapeExpRows},
    {"Hauttoene", MP_calcPixelMaskSkin, MaskShapeColourRows},
    {"HauttoeneSchuetzen", MP_calcPixelMaskProtectSkin, MaskShapeColourRows},
    {"Himmelsfarben", MP_calcPixelMaskSky, MaskShapeColourRows},
    {"Gruen", MP_calcPixelMaskGrass, MaskShapeColourRows},
};

} // namespace

TEST_F(MaskShape, VignetteIsWhiteAtTheCentreAndBlackBeyondItsRadius)
{
    const int w = 4, h = 4;
    const ShapeRGB src(size_t(w) * h * 3, 100);
    MP_Params p = MakeMaskShapeParams(w, h);
    p.p[0][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    ShapeMap m = RunMaskShapeOnce(MP_calcPixelMaskVignette, w, h, src, p);
    // Column 2 of 4 sits at 2 / 4 = 0.5, exactly on the centre, so the distance is 0 and the pixel
    // is full white.
    EXPECT_EQ(m[2 * 4 + 2], 65535);
    // Worked: G = 1 / (sqrt 2 0.5 + 0.01), pixel (0, 0) at -0.5, -0.5.
    const float G = 1.0f / (std::sqrt(2.0f) * 0.5f + 0.01f), e = -0.5f * G;
    // In numbers G is about 1.3945, the scaled distance 0.98606 and the stored value 913. The 0.01
    // in G keeps the corner just inside the radius and prevents a division by zero at extent 0.
    EXPECT_EQ(m[0], static_cast<unsigned short>((1.0f - std::sqrt(std::min(e * e + e * e, 1.0f))) * 65535.0f));
    EXPECT_EQ(MaskShapeMask(w * h), m);
    // Extent 0 makes G = 100. The nearest neighbours are 0.25 away, which scales to 25 and is
    // capped at 1, so only the centre pixel stays white.
    p.p[0][0] = 0.0f;
    m = RunMaskShapeOnce(MP_calcPixelMaskVignette, w, h, src, p);
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(m[size_t(i)], i == 2 * 4 + 2 ? 65535 : 0) << i;
}

TEST_F(MaskShape, ExponentialVignetteAtSquareTwoIsTheVignette)
{
    const int w = 23, h = 17, n = w * h;
    const ShapeRGB src(size_t(n) * 3, 100);
    MP_Params v = MakeMaskShapeParams(w, h), e = v;
    v.p[0][0] = 0.35f;
    v.p[3][0] = 0.4f;
    v.p[3][1] = 0.55f;
    e.p[0][0] = 0.35f;
    // The exponent is (1 + slider)^2, so sqrt 2 - 1 gives a square and the ordinary circular
    // distance.
    e.p[1][0] = std::sqrt(2.0f) - 1.0f;
    e.p[4][0] = 0.4f;
    e.p[4][1] = 0.55f;
    const ShapeMap a = RunMaskShapeOnce(MP_calcPixelMaskVignette, w, h, src, v);
    const ShapeMap b = RunMaskShapeOnce(MP_calcPixelMaskExpVignette, w, h, src, e);
    // Counts the pixels that differ by more than 1. One step is allowed because a power function
    // and a plain product round differently, and truncation can turn that into a neighbouring
    // integer.
    int far = 0;
    for (int i = 0; i < n; ++i)
        far += std::abs(int(a[size_t(i)]) - int(b[size_t(i)])) > 1;
    EXPECT_EQ(far, 0);
    // A larger exponent is squarer: more is selected toward the corners.
    e.p[1][0] = 1.0f;
    const ShapeMap c = RunMaskShapeOnce(MP_calcPixelMaskExpVignette, w, h, src, e);
    // At pixel (3, 2) the squared terms add up to about 1.018, which is capped to black. With
    // exponent 4 they add up to about 0.619, which leaves a value near 13990.
    EXPECT_GT(c[size_t(2 * w + 3)], a[size_t(2 * w + 3)]);
}

// The exponential vignette worked per pixel; the same map when the memory
// for its column terms is refused.
TEST_F(MaskShape, ExponentialVignetteFollowsTheWorkedFormulaWithAndWithoutMemory)
{
    const int w = 53, h = 31, n = w * h;
    const ShapeRGB src(size_t(n) * 3, 100);
    MP_Params p = MakeMaskShapeParams(w, h);
    MaskShapeExpRows(&p, 0.0f);
    const float G = 1.0f / (std::sqrt(2.0f) * 0.4f + 0.01f), e = 1.7f * 1.7f;
    ShapeMap expect(n);
    for (int y = 0; y < h; ++y) {
        // The maps are compared for exact equality, so the order of the float operations matters:
        // the position is y times 1 / h, which can differ in the last bit from y / h.
        const float fy = std::pow(std::fabs((float(y) * (1.0f / float(h)) - 0.6f) * G), e);
        for (int x = 0; x < w; ++x) {
            const float fx = std::pow(std::fabs((float(x) * (1.0f / float(w)) - 0.4f) * G), e);
            expect[size_t(y * w + x)] =
                static_cast<unsigned short>((1.0f - std::sqrt(std::min(fx + fy, 1.0f))) * 65535.0f);
        }
    }
    for (bool refuse : {false, true}) {
        // The buffers must exist before the refusal is armed, otherwise the refused allocation
        // could be one of theirs and not the one inside the driver.
        MP_AllocPipelineBuffers(w, h, 1);
        ShapeRGB img = src;
        MP_Params q = p;
        if (refuse)
            MP_SetAllocFailAt(1);
        EXPECT_EQ(MP_calcPixelMaskExpVignette(w, h, img.data(), img.data(), 6, 6, &q), 0);
        // Disarmed straight after the call, so that later allocations in this process are not
        // refused.
        MP_SetAllocFailAt(0);
        EXPECT_EQ(MaskShapeWork(n), expect) << (refuse ? "memory refused" : "column terms");
    }
}

TEST_F(MaskShape, GradientBandsFollowTheWorkedFormula)
{
    const int w = 13, h = 9, n = w * h;
    const ShapeRGB src(size_t(n) * 3, 100);
    struct SCase
    {
        // Extent a, then the two end points in fractions of the image.
        float a, x1, y1, x2, y2;
    };
    // Coincident points give a radial spot; extent 1 gives (1 - min(d^2, 1)) 65535.
    const SCase cases[] = {{1.0f, 0.5f, 0.5f, 0.5f, 0.5f},
                           {1.0f, 0.1f, 0.5f, 0.9f, 0.5f},
                           {0.5f, 0.1f, 0.5f, 0.9f, 0.5f},
                           {0.5f, 0.3f, 0.2f, 0.3f, 0.8f},
                           {0.3f, 0.2f, 0.1f, 0.7f, 0.9f},
                           {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}};
    for (const SCase& c : cases) {
        MP_Params p = MakeMaskShapeParams(w, h);
        p.p[0][0] = c.a;
        p.p[3][0] = c.x1;
        p.p[3][1] = c.y1;
        p.p[3][2] = c.x2;
        p.p[3][3] = c.y2;
        const ShapeMap m = RunMaskShapeOnce(MP_calcPixelMaskGradient, w, h, src, p);
        const float dx = c.x2 - c.x1, dy = c.y2 - c.y1;
        // Squared length of the line, used as a divisor. For coincident points it would be 0; the
        // small substitute leaves u at 0, and d2 becomes the squared distance to the point.
        float D = dx * dx + dy * dy;
        if (D <= 0.0f)
            D = 0.001f;
        // The extent sets a threshold g and a power q: a = 1 gives 0 and 1, a = 0.5 gives 0.495
        // and 0.625, a = 0 gives 0.99 and 0.25. Because g never exceeds 0.99, the division by 1 -
        // g stays defined.
        const float g = 0.99f - c.a * 0.99f, q = c.a * 0.75f + 0.25f;
        for (int y = 0; y < h; ++y) {
            float X = 0.0f;
            for (int x = 0; x < w; ++x) {
                const float Y = float(y) / float(h) - c.y1;
                // Projects the pixel onto the line through both points. u is not limited to 0..1,
                // so the band runs on past the ends. For the line from (0.1, 0.5) to (0.9, 0.5) d2
                // is just Y squared, and row 0 at extent 1 gives 0.25 and the value 49151.
                const float u = ((X - c.x1) * dx + Y * dy) * (1.0f / D);
                const float d2 = (Y - u * dy) * (Y - u * dy) + (X - c.x1 - u * dx) * (X - c.x1 - u * dx);
                const float v = std::min(std::pow(d2, q), 1.0f);
                const auto expect = static_cast<unsigned short>(std::max(0.0f, 1.0f - v - g) / (1.0f - g) * 65535.0f);
                ASSERT_EQ(m[size_t(y) * w + x], expect) << c.a << " " << x << "," << y;
                if (c.a == 1.0f) {
                    EXPECT_EQ(expect, static_cast<unsigned short>((1.0f - std::min(d2, 1.0f)) * 65535.0f));
                }
                // X grows by repeated addition, so its rounding error builds up along the row.
                // Computing x / w would not reproduce the driver's values bit for bit.
                X += 1.0f / float(w);
            }
        }
    }
}

TEST_F(MaskShape, SkySelectsNothingAtOrBelowTheHorizon)
{
    const int w = 6, h = 8, n = w * h;
    ShapeRGB src(size_t(n) * 3);
    for (size_t i = 0; i < src.size(); i += 3) {
        // One sky blue, about (0.3, 0.5, 0.9), everywhere, so differences between rows can only
        // come from the height weight.
        src[i] = 19660;
        src[i + 1] = 32767;
        src[i + 2] = 58981;
    }
    MP_Params p = MakeMaskShapeParams(w, h);
    p.p[0][0] = 0.8f;
    p.p[4][0] = 0.9f;  // x is not read
    p.p[4][1] = 0.5f;
    const ShapeMap m = RunMaskShapeOnce(MP_calcPixelMaskSky, w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The horizon 0.5 falls on row 4 of 8, and that row itself must already be black.
            if (y >= 4) {
                EXPECT_EQ(m[size_t(y) * w + x], 0) << x << "," << y;
            }
        }
    // Without this check an entirely black map would satisfy the loop above.
    EXPECT_GT(m[0], 0);
    // Row 0 has the full weight; the weight fades toward the horizon.
    EXPECT_GT(m[0], m[size_t(3) * w]);
}

TEST_F(MaskShape, ProtectSkinIsTheInverseOfSkinBeforeSmoothing)
{
    const int w = 17, h = 13, n = w * h;
    const ShapeRGB src = MakeMaskShapeSkin(w, h, 9);
    MP_Params p = MakeMaskShapeParams(w, h);
    p.p[0][0] = 0.6f;
    const ShapeMap skin = RunMaskShapeOnce(MP_calcPixelMaskSkin, w, h, src, p);
    const ShapeMap protect = RunMaskShapeOnce(MP_calcPixelMaskProtectSkin, w, h, src, p);
    int selected = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(protect[size_t(i)], 65535 - skin[size_t(i)]) << i;
        // Counts selected pixels, because two maps that are uniformly 0 and 65535 would also be
        // inverse to each other. More than 55 of the 221 pixels must be selected.
        selected += skin[size_t(i)] > 0;
    }
    EXPECT_GT(selected, n / 4);
}

TEST_F(MaskShape, FlatGreenGivesTheWeightOfItsColourWithoutStretching)
{
    const int w = 5, h = 4, n = w * h;
    ShapeRGB src(size_t(n) * 3);
    for (size_t i = 0; i < src.size(); i += 3) {
        src[i] = 16000;
        src[i + 1] = 40000;
        src[i + 2] = 12000;
    }
    MP_Params p = MakeMaskShapeParams(w, h);
    p.p[0][0] = 0.5f;
    const ShapeMap m = RunMaskShapeOnce(MP_calcPixelMaskGrass, w, h, src, p);
    // 65537 / 2^32 is 1 / 65535 to float precision and scales a 16-bit channel to 0..1.
    const float k = 65537.0f / 4294967296.0f;
    float hh, s, v;
    MP_RGBtoHSV(16000 * k, 40000 * k, 12000 * k, &hh, &s, &v);
    const auto expect =
        static_cast<unsigned short>(MP_CalcGrassToneWeight(hh, s, v, std::pow(0.5f, 0.75f)) * 65535.0f);
    // A weight of 0 would make the comparison below pass on an empty mask.
    EXPECT_GT(expect, 0);
    EXPECT_EQ(m, ShapeMap(n, expect));
    EXPECT_EQ(MaskShapeMask(n), m);
}

TEST_F(MaskShape, MaskModeOneRepeatsTheShapeInBothHalves)
{
    const int w = 12, h = 6, n = w * h;
    const ShapeRGB src(size_t(n) * 3, 100);
    MP_Params p = MakeMaskShapeParams(w, h);
    MaskShapeVignetteRows(&p, 0.0f);
    const ShapeMap whole = RunMaskShapeOnce(MP_calcPixelMaskVignette, w, h, src, p);
    MP_UI_SetMaskVRMode(1);
    const ShapeMap halves = RunMaskShapeOnce(MP_calcPixelMaskVignette, w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            const size_t i = size_t(y) * w;
            // Each half is 6 columns wide and averages neighbouring pairs of the full map,
            // rounding down: 100 and 103 give 101. The sum is formed as int, so two values of
            // 65535 do not overflow.
            EXPECT_EQ(halves[i + x], (whole[i + 2 * x] + whole[i + 2 * x + 1]) >> 1);
            EXPECT_EQ(halves[i + x + w / 2], halves[i + x]);
        }
    // Only the shape masks follow the mode.
    const ShapeRGB noise = MakeMaskShapeNoise(w, h, 2);
    MP_Params c = MakeMaskShapeParams(w, h);
    c.p[0][0] = 0.9f;
    const ShapeMap grassVR = RunMaskShapeOnce(MP_calcPixelMaskGrass, w, h, noise, c);
    MP_UI_SetMaskVRMode(0);
    EXPECT_EQ(RunMaskShapeOnce(MP_calcPixelMaskGrass, w, h, noise, c), grassVR);
}

TEST_F(MaskShape, StrengthPullsTheExponentialVignetteTowardWhite)
{
    const int w = 9, h = 7, n = w * h;
    const ShapeRGB src(size_t(n) * 3, 100);
    MP_Params p = MakeMaskShapeParams(w, h);
    MaskShapeExpRows(&p, 0.0f);
    // Strength 1 must leave the plain map unchanged, which the exact comparison below checks.
    p.p[5][0] = 1.0f;
    const ShapeMap plain = RunMaskShapeOnce(MP_calcPixelMaskExpVignette, w, h, src, p);
    EXPECT_EQ(RunMaskShapeOnce(MP_CalcMaskExpVignetteWithStrength, w, h, src, p), plain);
    // The map is scaled by 0.25 and lifted by 0.75 of white: 0 becomes 49151, 20000 becomes 54151
    // and 65535 stays.
    p.p[5][0] = 0.25f;
    for (MP_KernelDriverFn* fn : {MP_CalcMaskExpVignetteWithStrength, MP_MaskExpVignetteLevel}) {
        const ShapeMap m = RunMaskShapeOnce(fn, w, h, src, p);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(m[size_t(i)], static_cast<unsigned short>(int(float(plain[size_t(i)]) * 0.25f + 0.75f * 65535.0f)));
        // The shape masks never stretch the running mask.
        EXPECT_EQ(MaskShapeMask(n), m);
    }
}

TEST_F(MaskShape, AIMasksWithoutTheirModelReportItAndWriteNothing)
{
    const int w = 8, h = 6, n = w * h;
    const ShapeRGB src = MakeMaskShapeNoise(w, h, 4);
    for (MP_KernelDriverFn* fn : {MP_calcPixelMaskAIDepthmap, MP_calcPixelMaskAISky}) {
        MP_AllocPipelineBuffers(w, h, 1);
        // Work map, mask and output start with different marks, 777, 40000 and 7, so a write to
        // one of them shows up.
        std::fill(MP_GetPipelineMaskWorkBuffer(), MP_GetPipelineMaskWorkBuffer() + n, 777);
        std::fill(MP_GetPipelineMaskBuffer(), MP_GetPipelineMaskBuffer() + n, 40000);
        MP_Params p = MakeMaskShapeParams(w, h);
        MaskShapeAIRows(&p, 1.0f);
        ShapeRGB in = src, out(src.size(), 7);
        EXPECT_EQ(fn(w, h, in.data(), out.data(), 6, 6, &p), MP_MODELMISSING);
        EXPECT_EQ(out, ShapeRGB(src.size(), 7));
        EXPECT_EQ(MaskShapeMask(n), ShapeMap(n, 40000));
        EXPECT_EQ(MaskShapeWork(n), ShapeMap(n, 777));
        EXPECT_EQ(in, src);
    }
}

TEST_F(MaskShape, WithoutPipelineBuffersEveryDriverReturnsMinusTwo)
{
    const int w = 6, h = 5;
    const ShapeRGB src = MakeMaskShapeNoise(w, h, 5);
    std::vector<SMaskShapeDriver> all(std::begin(kMaskShapeDrivers), std::end(kMaskShapeDrivers));
    all.push_back({"KI-Tiefe", MP_calcPixelMaskAIDepthmap, MaskShapeAIRows});
    all.push_back({"KI-Himmel", MP_calcPixelMaskAISky, MaskShapeAIRows});
    for (const SMaskShapeDriver& d : all) {
        // Freed again in each round because the second half of the previous round leaves buffers
        // behind. The AI drivers must also answer -2, so the buffer check comes before the one for
        // their model.
        MP_FreePipelineBuffers(1);
        MP_Params p = MakeMaskShapeParams(w, h);
        d.rows(&p, 1.0f);
        ShapeRGB in = src, out(src.size(), 7);
        EXPECT_EQ(d.fn(w, h, in.data(), out.data(), 6, 6, &p), -2) << d.name;
        EXPECT_EQ(out, ShapeRGB(src.size(), 7)) << d.name;
        // Buffers one column too narrow count as unusable, just like none at all.
        MP_AllocPipelineBuffers(w - 1, h, 1);
        EXPECT_EQ(d.fn(w, h, in.data(), out.data(), 6, 6, &p), -2) << d.name;
        EXPECT_EQ(out, ShapeRGB(src.size(), 7)) << d.name;
    }
}

TEST_F(MaskShape, TwoBuffersGiveTheImageOfOneBufferInPlace)
{
    const int w = 14, h = 10, n = w * h;
    const ShapeRGB src = MakeMaskShapeSkin(w, h, 6);
    for (float show : {0.0f, 0.6f})
        for (const SMaskShapeDriver& d : kMaskShapeDrivers) {
            MP_Params p = MakeMaskShapeParams(w, h);
            d.rows(&p, show);
            // The second run gets its own copy, taken before the first call, since the driver
            // receives a writable pointer to the parameters.
            MP_Params q = p;
            MP_AllocPipelineBuffers(w, h, 1);
            ShapeRGB inPlace = src;
            ASSERT_EQ(d.fn(w, h, inPlace.data(), inPlace.data(), 6, 6, &p), 0) << d.name;
            const ShapeMap mask = MaskShapeMask(n);
            // A new allocation lets both runs start from the same mask state; otherwise the second
            // would continue from the first one's result.
            MP_AllocPipelineBuffers(w, h, 1);
            ShapeRGB in = src, out(src.size(), 7);
            ASSERT_EQ(d.fn(w, h, in.data(), out.data(), 6, 6, &q), 0) << d.name;
            EXPECT_EQ(out, inPlace) << d.name << " show " << show;
            EXPECT_EQ(MaskShapeMask(n), mask) << d.name;
            // Only a positive show must change the image; this rules out that both runs agree by
            // doing nothing.
            if (show > 0.0f) {
                EXPECT_NE(out, src) << d.name;
            }
        }
}

TEST_F(MaskShape, ResultsAreBitIdenticalOnOneThreeAndEightThreads)
{
    const int w = 41, h = 150, n = w * h;  // more than one pass at one thread
    const ShapeRGB src = MakeMaskShapeSkin(w, h, 8);
    for (const SMaskShapeDriver& d : kMaskShapeDrivers) {
        ShapeMap firstMask;
        ShapeRGB firstImage;
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            MP_Params p = MakeMaskShapeParams(w, h);
            d.rows(&p, 0.4f);
            MP_AllocPipelineBuffers(w, h, 1);
            ShapeRGB img = src;
            ASSERT_EQ(d.fn(w, h, img.data(), img.data(), 6, 6, &p), 0) << d.name;
            // The one-thread run comes first and becomes the yardstick for 3 and 8 threads. An
            // empty mask marks that first run, so both results are declared anew for each driver.
            if (firstMask.empty()) {
                firstMask = MaskShapeMask(n);
                firstImage = img;
                continue;
            }
            EXPECT_EQ(MaskShapeMask(n), firstMask) << d.name << " " << threads;
            EXPECT_EQ(img, firstImage) << d.name << " " << threads;
        }
    }
}

} // namespace mask_shape_test
