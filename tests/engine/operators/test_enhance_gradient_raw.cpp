/*
 * Checks the pre-pass, geometry, highlight and gradient operators by running them by name and
 * comparing bytes, directions of change or reference loops. Each operator has a builder for a
 * neutral or default record, and a case changes only the rows it is about. Some cases go below the
 * operator: they call the geometry mapping, the moment sums or the mask tasks directly, and these
 * work on job and weight tables shared by the whole process. Thread count, panorama mode, vector
 * limit and allocation failure are process settings as well, so their order around a run matters.
 */
#include "engine/operators/enhance/mp_enhance_raw.h"
#include "engine/operators/enhance/mp_gradient.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_operator_shared.h"
#include "tests/engine/operators/color_test_util.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace enhance_gradient_raw_test {

namespace {

using namespace optest;

const char* const kPrePass = "MP_calcPixelCombinedPrePass";
const char* const kGeometry = "MP_calcPixelRAWGeometry";
const char* const kEnhanceGradientRawRecover = "MP_calcPixelHighlightRecover";
const char* const kProtect = "MP_calcPixelHighlightProtect";
const char* const kGradient = "MP_calcPixelGradientSharpen";

// A zeroed record with the Rec. 601 weights and unit kernel factors.
std::unique_ptr<MP_Params> Blank()
{
    auto p = colortest::Params();
    p->unit_kernel_multiplier = 1.0f;
    return p;
}

// Flattening off, no desaturation, white (1, 1, 1), identity matrices.
std::unique_ptr<MP_Params> PrePassNeutral()
{
    auto p = Blank();
    // A negative value switches the flattening off. The cases that want it set a fraction such as
    // 0.2 here.
    p->p[0][0] = -1.0f;
    p->p[2][0] = p->p[2][1] = p->p[2][2] = 1.0f;
    // Rows 3 and 4 each hold a 3 x 3 matrix as nine values in a row, so the step of 4 hits the
    // diagonal entries 0, 4 and 8.
    for (int r : {3, 4})
        for (int i = 0; i < 3; ++i)
            p->p[r][4 * i] = 1.0f;
    return p;
}

// Rows 0..7 at 0.5, zoom row 0, no auto-fit, row 9 at 0.5.
std::unique_ptr<MP_Params> GeometryNeutral()
{
    auto p = Blank();
    // The middle is the neutral position. Two columns are filled because rows 6 and 7 carry a
    // horizontal and a vertical value.
    for (int r = 0; r < 8; ++r)
        p->p[r][0] = p->p[r][1] = 0.5f;
    // The zoom row is added to a base of 1, or to the auto-fit zoom, so its neutral value is 0 and
    // not 0.5.
    p->p[4][0] = 0.0f;
    for (int i = 0; i < 4; ++i)
        p->p[9][i] = 0.5f;
    return p;
}

// Sliders at their catalogue defaults, blend none at 100 %, no shapes.
std::unique_ptr<MP_Params> RecoverDefaults()
{
    auto p = Blank();
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.5f;
    p->p[2][0] = 1.0f;
    // Column 0 of the blend row stays 0 from the blank record, which selects the plain run. Only
    // the opacity needs a value.
    p->p[3][1] = 100.0f;
    return p;
}

// Catalogue defaults of the adaptive sharpen.
std::unique_ptr<MP_Params> GradientDefaults()
{
    auto p = Blank();
    // Rows 0 to 5 in order. Row 1 is the strength: at 0 the operator hands back the source's round
    // trip.
    const float v[6] = {0.5f, 0.5f, 0.5f, 0.75f, 0.75f, 0.5f};
    for (int r = 0; r < 6; ++r)
        p->p[r][0] = v[r];
    p->p[6][1] = 100.0f;
    return p;
}

std::unique_ptr<MP_Params> ProtectDefaults()
{
    auto p = Blank();
    // Row 0 also sets the number of passes: 0 gives one pass and 1 gives ten, as the in-place case
    // below counts them.
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.8f;
    p->p[2][0] = 0.5f;
    p->p[3][1] = 100.0f;
    return p;
}

// A bright, colourful picture: highlight operators have something to do.
Image Bright(int w, int h, uint32_t seed)
{
    Image img = fusiontest::Noise(w, h, seed);
    // Maps 0..65535 to 30000..62767, so the picture is bright, but no channel is clipped at full
    // scale.
    for (unsigned short& v : img)
        v = static_cast<unsigned short>(30000 + v / 2);
    return img;
}

using EnhanceRaw = OperatorTest;

}  // namespace

// ---- Shared behaviour ----------------------------------------------------------------------

TEST_F(EnhanceRaw, ThreadCountsInPlaceAndFailedAllocations)
{
    const int w = 53, h = 140;
    // One operator run with its own record and picture. The flag says whether the operator
    // requests memory, and so whether a failed request can be tried on it.
    struct Case
    {
        const char* name;
        std::unique_ptr<MP_Params> params;
        Image src;
        bool allocates;
    };
    std::vector<Case> cases;
    {
        // The neutral record would return the source and prove nothing, so flattening,
        // desaturation, one white value and one matrix entry off the diagonal are moved.
        auto p = PrePassNeutral();
        p->p[0][0] = 0.4f;
        p->p[1][0] = 0.7f;
        p->p[2][0] = 0.8f;
        p->p[3][1] = 0.1f;
        cases.push_back({kPrePass, std::move(p), fusiontest::Noise(w, h, 3), true});
    }
    {
        auto p = GeometryNeutral();
        p->p[0][0] = 0.3f;
        p->p[1][0] = 0.6f;
        p->p[3][0] = 0.8f;
        // Switches auto-fit on, so the search for the zoom is part of what must not depend on the
        // thread count.
        p->p[8][0] = 1.0f;
        p->p[9][0] = 0.3f;
        cases.push_back({kGeometry, std::move(p), fusiontest::Noise(w, h, 4), true});
    }
    cases.push_back({kEnhanceGradientRawRecover, RecoverDefaults(), Bright(w, h, 5), true});
    {
        // The same operator again with a layer method at 60 %, which takes the blending worker
        // instead of the plain one.
        auto p = RecoverDefaults();
        p->p[3][0] = 3.0f;
        p->p[3][1] = 60.0f;
        cases.push_back({kEnhanceGradientRawRecover, std::move(p), Bright(w, h, 6), true});
    }
    cases.push_back({kProtect, ProtectDefaults(), Bright(w, h, 7), false});
    cases.push_back({kGradient, GradientDefaults(), fusiontest::Noise(w, h, 8), true});
    {
        auto p = GradientDefaults();
        p->p[2][0] = 0.0f;
        p->p[6][0] = 5.0f;
        p->p[6][1] = 80.0f;
        // The geometry rows of the gradient sharpen start at 7, behind six sliders and the blend
        // row.
        AddCentreShape(p.get(), 7);
        cases.push_back({kGradient, std::move(p), fusiontest::Noise(w, h, 9), true});
    }
    for (const Case& c : cases) {
        MP_InitThreadCount(1);
        // The single-thread result is the reference for the other thread counts and for the
        // in-place run.
        const Image one = RunOp(c.name, w, h, c.src, *c.params);
        EXPECT_NE(one, c.src) << c.name;
        for (int threads : {3, 8}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(RunOp(c.name, w, h, c.src, *c.params), one) << c.name << " threads " << threads;
        }
        // Highlight protection is left out because in place each pass reads the result of the one
        // before, so its bytes differ from a two-buffer run by design.
        if (std::strcmp(c.name, kProtect) != 0) {  // its passes compound in place
            EXPECT_EQ(RunInPlace(c.name, w, h, c.src, *c.params), one) << c.name;
        }
        if (!c.allocates)
            continue;
        // Highlight recovery makes two requests, so each is failed in turn. For the others a
        // failure set on request 2 would not be reached and the run would succeed.
        for (int failAt : {1, 2}) {
            if (failAt == 2 && std::strcmp(c.name, kEnhanceGradientRawRecover) != 0)
                continue;  // one request only
            MP_SetAllocFailAt(failAt);
            const Image failed = RunOp(c.name, w, h, c.src, *c.params, -1);
            // Cleared straight after the run, before anything is compared, so the next case starts
            // with working allocations.
            MP_SetAllocFailAt(0);
            EXPECT_EQ(failed, Image(c.src.size(), 7)) << c.name << " fail at " << failAt;
        }
    }
}

// ---- Combined pre-pass ---------------------------------------------------------------------

TEST_F(EnhanceRaw, PrePassNeutralRecordLeavesEveryPixel)
{
    const int w = 40, h = 31;
    const Image src = fusiontest::Noise(w, h, 11);
    auto p = PrePassNeutral();
    // The comparison is with the source itself: a neutral pre-pass loses nothing, not even the one
    // step of a round trip through the unit scale.
    EXPECT_EQ(RunOp(kPrePass, w, h, src, *p), src);
    MP_UI_SetPanoramaMode(1);
    EXPECT_EQ(RunInPlace(kPrePass, w, h, src, *p), src);
}

TEST_F(EnhanceRaw, PrePassGainsAndMatricesClampNotWrap)
{
    struct Case
    {
        float white[3];
        float m1diag;
        unsigned short in;
        unsigned short out[3];
    };
    // m = mean + 1: gains m - w per channel.
    const Case cases[] = {
        {{0.5f, 1.0f, 1.5f}, 1.0f, 20000, {30000, 20000, 10000}},
        {{1.0f, 1.0f, 1.0f}, 2.0f, 40000, {65535, 65535, 65535}},
        {{1.0f, 1.0f, 1.0f}, -1.0f, 40000, {0, 0, 0}},
        {{0.2f, 0.2f, 0.2f}, 1.0f, 1234, {1234, 1234, 1234}},
    };
    // First case: the white values average 1, so m = 2 and the gains are 1.5, 1 and 0.5. The last
    // case averages 0.2, so m = 1.2 and each gain is 1 again. The middle two reach 80000 and
    // -40000 before the clamp.
    for (const Case& c : cases) {
        auto p = PrePassNeutral();
        for (int i = 0; i < 3; ++i) {
            p->p[2][i] = c.white[i];
            p->p[3][4 * i] = c.m1diag;
        }
        const Image out = RunOp(kPrePass, 3, 2, Grey(3, 2, c.in), *p);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(At(out, 3, 1, 1, ch), c.out[ch]) << c.m1diag << " " << ch;
    }
}

TEST_F(EnhanceRaw, PrePassFlattensOnlyWhereTheWindowLuminanceVaries)
{
    // One bright pixel in a flat field: windows that hold it are pulled
    // towards their mean, the others (hi = lo) keep their values.
    const int w = 9, h = 7;
    Image src = Grey(w, h, 20000);
    // A window that holds this pixel has a mean of about 20000 + 4000 / 9 = 20444. Its neighbours
    // are therefore pulled up and the pixel itself is pulled down.
    SetPixel(src, w, 4, 3, 24000, 24000, 24000);
    auto p = PrePassNeutral();
    p->p[0][0] = 0.2f;
    const Image out = RunOp(kPrePass, w, h, src, *p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The 3 x 3 windows centred on these nine pixels are the ones that contain the bright
            // pixel.
            const bool near = std::abs(x - 4) <= 1 && std::abs(y - 3) <= 1;
            if (!near)
                EXPECT_EQ(At(out, w, x, y), 20000) << x << "," << y;
            else if (x != 4 || y != 3)
                EXPECT_GT(At(out, w, x, y), 20000) << x << "," << y;
            else
                EXPECT_LT(At(out, w, x, y), 24000);
        }
}

TEST_F(EnhanceRaw, PrePassPanoramaWrapsTheFirstColumnToTheLast)
{
    const int w = 8, h = 3;
    Image src = Grey(w, h, 30000);
    for (int y = 0; y < h; ++y)
        SetPixel(src, w, w - 1, y, 36000, 36000, 36000);
    auto p = PrePassNeutral();
    p->p[0][0] = 0.9f;
    // Without panorama mode the window of column 0 stops at the image edge, so the bright last
    // column does not reach it.
    const Image plain = RunOp(kPrePass, w, h, src, *p);
    MP_UI_SetPanoramaMode(1);
    const Image pano = RunOp(kPrePass, w, h, src, *p);
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(At(plain, w, 0, y), 30000) << y;
        EXPECT_GT(At(pano, w, 0, y), 30000) << y;
        // Column 2 is two steps away from the wrapped seam, so it must stay flat in panorama mode
        // too.
        EXPECT_EQ(At(pano, w, 2, y), 30000) << y;
    }
}

TEST_F(EnhanceRaw, PrePassDesaturatesOnlyDarkPixels)
{
    struct Case
    {
        unsigned short in[3];
        bool changes;
    };
    const Case cases[] = {
        {{60000, 30000, 20000}, false},  // luminance 0.52
        {{65535, 32768, 0}, false},      // luminance 0.5
        {{20000, 8000, 2000}, true},
        {{0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        auto p = PrePassNeutral();
        // Full desaturation, so a pixel that is wrongly treated as dark would change clearly.
        p->p[1][0] = 1.0f;
        Image src(3 * 4);
        for (int i = 0; i < 4; ++i)
            SetPixel(src, 2, i % 2, i / 2, c.in[0], c.in[1], c.in[2]);
        // The four pixels are identical, so with the flattening off the result depends on the
        // pixel's own colour alone.
        const Image out = RunOp(kPrePass, 2, 2, src, *p);
        if (!c.changes) {
            EXPECT_EQ(out, src) << c.in[0];
            continue;
        }
        // Each channel moves towards the luminance: the spread narrows.
        EXPECT_LT(At(out, 2, 1, 1, 0), c.in[0]);
        // Red lies above the pixel's luminance and blue below it, so the two must move in opposite
        // directions.
        EXPECT_GT(At(out, 2, 1, 1, 2), c.in[2]);
    }
}

// ---- RAW geometry --------------------------------------------------------------------------

namespace {

// Output pixel by pixel as the mapping says: black outside, the bilinear
// sample inside.
void ExpectMapped(const Image& out, const Image& src, int w, int h, const MP_Params& p, float zoom,
                  const char* what)
{
    // Setup and mapping are the engine's own functions. This checks that the operator applies them
    // pixel by pixel, not that the mapping itself is right. The zoom has to be the total: zoom row
    // plus 1 or the auto-fit result.
    const MP_RAWGeometry m = MP_RAWGeometrySetup(w, h, &p, zoom);
    int inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float X, Y;
            // Stays black unless the mapping reports a position inside the source, and the
            // coordinates are used only in that case.
            int e[3] = {0, 0, 0};
            if (MP_RAWGeometryMap(m, float(x), float(y), X, Y)) {
                MP_BilinearRGB16ClampInt(X, Y, w, h, src.data(), &e[0], &e[1], &e[2]);
                ++inside;
            }
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(At(out, w, x, y, c), e[c]) << what << " at " << x << "," << y;
        }
    (void)inside;
}

// Horizontal ramp: value 1000 + 500 x.
Image Ramp(int w, int h)
{
    // Red grows with x and blue with y, so a sample shows where it came from. The casts keep their
    // meaning up to 130 columns (1000 + 500 * 129 = 65500) and 216 rows.
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(img, w, x, y, static_cast<unsigned short>(1000 + 500 * x), 7000, static_cast<unsigned short>(
                                                                                        1000 + 300 * y));
    return img;
}

}  // namespace

TEST_F(EnhanceRaw, GeometryNeutralRowsEnlargeByTheFactor0_9995)
{
    const int w = 64, h = 48;
    auto p = GeometryNeutral();
    // The mapping runs from output to source, so a factor below 1 reads closer to the centre and
    // the picture grows slightly.
    const MP_RAWGeometry m = MP_RAWGeometrySetup(w, h, p.get(), 1.0f);
    for (float x : {0.0f, 5.0f, 32.0f, 63.0f})
        for (float y : {0.0f, 20.0f, 47.0f}) {
            float X, Y;
            // The opposite borders are among the points: with nothing moved, even the outermost
            // pixels must land inside the source, so a neutral run has no black rim.
            EXPECT_TRUE(MP_RAWGeometryMap(m, x, y, X, Y));
            EXPECT_NEAR(X - 32.0f, 0.9995f * (x - 32.0f), 1e-4f) << x;
            EXPECT_NEAR(Y - 24.0f, 0.9995f * (y - 24.0f), 1e-4f) << y;
        }
    const Image src = Ramp(w, h);
    const Image out = RunOp(kGeometry, w, h, src, *p);
    ExpectMapped(out, src, w, h, *p, 1.0f, "neutral");
    // On the ramp: 500 per pixel, pulled 0.0005 towards the centre column.
    EXPECT_NEAR(At(out, w, 0, 10), 1000 + 500 * 0.016f, 1.0f);
    // The centre column maps onto itself, so its value comes back without any interpolation.
    EXPECT_EQ(At(out, w, 32, 10), 1000 + 500 * 32);
}

TEST_F(EnhanceRaw, GeometryRotationLeavesBlackCornersUnlessAutoFit)
{
    const int w = 80, h = 60;
    const Image src = Grey(w, h, 40000);
    auto p = GeometryNeutral();
    // Row 3 is the rotation. The corners now map outside the source and turn black, while the
    // centre pixel stays where it is.
    p->p[3][0] = 0.8f;
    const Image plain = RunOp(kGeometry, w, h, src, *p);
    EXPECT_EQ(At(plain, w, 0, 0), 0);
    EXPECT_EQ(At(plain, w, w - 1, h - 1), 0);
    EXPECT_EQ(At(plain, w, w / 2, h / 2), 40000);

    p->p[8][0] = 1.0f;
    // Computed here as well, so that the expected picture uses the same zoom the operator must
    // find for itself.
    const float fit = MP_RAWGeometryAutoFit(w, h, p.get());
    EXPECT_GT(fit, 1.0f);
    EXPECT_LT(fit, 5.01f);
    const Image fitted = RunOp(kGeometry, w, h, src, *p);
    ExpectMapped(fitted, src, w, h, *p, fit, "auto-fit");
    // On a uniform picture a sample inside the source is again 40000, so one pixel mapped outside
    // would stand out as 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(At(fitted, w, x, y), 40000) << x << "," << y;
    // The search stops within its last step: a little less zoom shows black.
    auto border = [&](float zoom) {
        const MP_RAWGeometry m = MP_RAWGeometrySetup(w, h, p.get(), zoom);
        // Counts border pixels that map outside. Corners are counted twice, which does no harm
        // because only zero against non-zero matters.
        int out = 0;
        for (int x = 0; x < w; ++x)
            for (int y : {0, h - 1}) {
                float X, Y;
                out += MP_RAWGeometryMap(m, float(x), float(y), X, Y) ? 0 : 1;
            }
        for (int y = 0; y < h; ++y)
            for (int x : {0, w - 1}) {
                float X, Y;
                out += MP_RAWGeometryMap(m, float(x), float(y), X, Y) ? 0 : 1;
            }
        return out;
    };
    EXPECT_EQ(border(fit), 0);
    // Taking only 0.00005 off the zoom already brings black pixels back, so the result is close to
    // the smallest zoom that fits.
    EXPECT_GT(border(fit - 5e-5f), 0);
}

TEST_F(EnhanceRaw, GeometryAutoFitKeepsTheStartWhenEvenItFails)
{
    // Centre on the left edge and a shift to the right: column 0 always maps
    // left of the image.
    const int w = 40, h = 30;
    auto p = GeometryNeutral();
    p->p[7][0] = 0.0f;
    p->p[6][0] = 0.75f;
    p->p[8][0] = 1.0f;
    // Exact equality is intended: when no zoom works, the search returns its start value
    // unchanged.
    EXPECT_EQ(MP_RAWGeometryAutoFit(w, h, p.get()), 5.01f);
    const Image src = Ramp(w, h);
    // The operator must go on with that start zoom and leave the pixels that cannot be filled
    // black.
    ExpectMapped(RunOp(kGeometry, w, h, src, *p), src, w, h, *p, 5.01f, "start zoom");
}

TEST_F(EnhanceRaw, GeometryEveryRowAtEitherEndMapsAsTheMappingSays)
{
    const int w = 23, h = 17;
    const Image src = fusiontest::Noise(w, h, 21);
    struct Cell
    {
        int row, index;
    };
    // Fourteen sliders, each at 0 and 1, with and without auto-fit, make 56 runs. Row 8 is not
    // listed because the inner loop sets it.
    const Cell cells[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {6, 1},
                          {7, 0}, {7, 1}, {9, 0}, {9, 1}, {9, 2}, {9, 3}};
    for (const Cell& c : cells)
        for (float v : {0.0f, 1.0f})
            for (float fit : {0.0f, 1.0f}) {
                auto p = GeometryNeutral();
                p->p[c.row][c.index] = v;
                p->p[8][0] = fit;
                // The zoom row is added in both cases: slider 1 without auto-fit gives 1 + 1 = 2,
                // and with it the search result plus 1.
                const float zoom = p->p[4][0] + (fit != 0.0f ? MP_RAWGeometryAutoFit(w, h, p.get()) : 1.0f);
                const Image out = RunOp(kGeometry, w, h, src, *p);
                ExpectMapped(out, src, w, h, *p, zoom, "row at an end");
                // A fatal check inside the helper leaves only the helper. The test has to look for
                // it, name the slider and stop by itself.
                if (::testing::Test::HasFatalFailure()) {
                    ADD_FAILURE() << "row " << c.row << "[" << c.index << "] = " << v << " fit " << fit;
                    return;
                }
            }
}

// Rows mixed as a real correction does, on an odd width that spans several
// row chunks, at 1 and 8 threads: the output is the mapping's own sample.
TEST_F(EnhanceRaw, GeometryMixedRowsMatchTheMappingAtAnyThreadCount)
{
    // The picture is small but odd in both directions, so work split into blocks or row ranges
    // cannot come out even.
    const int w = 133, h = 37;
    const Image src = fusiontest::Noise(w, h, 5);
    struct Setting
    {
        int row, index;
        float value;
    };
    // Each inner list moves a few sliders away from neutral. Neither the zoom row nor auto-fit
    // appears, which is why 1.0 is passed as the total zoom below.
    const std::vector<std::vector<Setting>> cases = {
        {{3, 0, 0.61f}},                                                        // rotation
        {{0, 0, 0.3f}, {3, 0, 0.45f}, {9, 0, 0.2f}, {9, 1, 0.8f}},               // lens, edges
        {{0, 0, 0.7f}, {1, 0, 0.35f}},                                          // lens, vertical keystone
        {{1, 0, 0.65f}, {3, 0, 0.55f}, {5, 0, 0.6f}, {6, 0, 0.4f}, {9, 2, 0.3f}}, // keystone, aspect, shift
        {{2, 0, 0.4f}, {7, 1, 0.45f}, {9, 3, 0.9f}, {9, 2, 0.7f}},               // horizontal keystone
        {{0, 0, 0.55f}, {6, 1, 0.6f}, {9, 0, 0.7f}, {9, 1, 0.1f}, {9, 3, 0.2f}}};
    for (size_t k = 0; k < cases.size(); ++k)
        for (int threads : {1, 8}) {
            MP_InitThreadCount(threads);
            // The record starts neutral again for each thread count, so both runs get exactly the
            // same settings.
            auto p = GeometryNeutral();
            for (const Setting& s : cases[k])
                p->p[s.row][s.index] = s.value;
            const Image out = RunOp(kGeometry, w, h, src, *p);
            ExpectMapped(out, src, w, h, *p, 1.0f, "mixed rows");
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "case " << k << " at " << threads << " threads";
                return;
            }
        }
}

TEST_F(EnhanceRaw, GeometryKeepsAnExpandedGreyMapGrey)
{
    const int w = 50, h = 36;
    Image grey(size_t(w) * h * 3);
    const Image noise = fusiontest::Noise(w, h, 31);
    // Spreads the first noise channel over all three, so any later difference between the channels
    // comes from the operator.
    for (size_t i = 0; i < size_t(w) * h; ++i)
        grey[3 * i] = grey[3 * i + 1] = grey[3 * i + 2] = noise[3 * i];
    auto p = GeometryNeutral();
    p->p[0][0] = 0.3f;
    p->p[1][0] = 0.7f;
    p->p[3][0] = 0.35f;
    p->p[9][2] = 0.2f;
    // Run in place, so this also covers sampling from a buffer that is being replaced.
    const Image out = RunInPlace(kGeometry, w, h, grey, *p);
    int nonBlack = 0;
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        ASSERT_EQ(out[3 * i], out[3 * i + 1]) << i;
        ASSERT_EQ(out[3 * i], out[3 * i + 2]) << i;
        nonBlack += out[3 * i] != 0;
    }
    // An all-black result would pass the equality checks, so more than half of the pixels must
    // hold picture content.
    EXPECT_GT(nonBlack, w * h / 2);
}

// ---- Highlight recovery --------------------------------------------------------------------

TEST_F(EnhanceRaw, RecoverStrengthZeroGivesTheImageBackWithinOneUnitPerIteration)
{
    const int w = 45, h = 33;
    const Image src = Bright(w, h, 41);
    auto p = RecoverDefaults();
    p->p[0][0] = 0.0f;
    const Image out = RunOp(kEnhanceGradientRawRecover, w, h, src, *p);
    int moved = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        // There are four iterations, and each may lose one unit by truncation, which gives the
        // limit of 4 per channel.
        ASSERT_LE(std::abs(int(out[i]) - int(src[i])), 4) << i;
        moved += out[i] != src[i];
    }
    // Full strength darkens the bright picture.
    p->p[0][0] = 1.0f;
    const Image dark = RunOp(kEnhanceGradientRawRecover, w, h, src, *p);
    long long before = 0, after = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        before += src[i];
        after += dark[i];
    }
    // The mean must fall by more than 1000 steps: with 45 * 33 * 3 = 4455 samples the sum has to
    // drop by over 4.4 million.
    EXPECT_LT(after, before - (long long)src.size() * 1000);
    (void)moved;
}

TEST_F(EnhanceRaw, RecoverKeepsBlackBlackAndGreyGrey)
{
    const int w = 20, h = 12;
    Image src = Grey(w, h, 60000);
    // Black pixels in row 5 and darker greys in row 6 break up the bright field, so the smoothing
    // works across strong steps next to the pixels being checked.
    for (int x = 0; x < w; x += 3)
        SetPixel(src, w, x, 5, 0, 0, 0);
    for (int x = 1; x < w; x += 3)
        SetPixel(src, w, x, 6, 50000, 50000, 50000);
    auto p = RecoverDefaults();
    p->p[0][0] = 1.0f;
    const Image out = RunOp(kEnhanceGradientRawRecover, w, h, src, *p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(At(out, w, x, y, 0), At(out, w, x, y, 1)) << x << "," << y;
            EXPECT_EQ(At(out, w, x, y, 0), At(out, w, x, y, 2)) << x << "," << y;
            // Black must stay at 0 even among bright neighbours, while each of the other pixels
            // has to get strictly darker.
            if (At(src, w, x, y) == 0)
                EXPECT_EQ(At(out, w, x, y), 0);
            else
                EXPECT_LT(At(out, w, x, y), At(src, w, x, y));
        }
}

TEST_F(EnhanceRaw, RecoverSmoothingZeroBlursOnlyFrom2000Pixels)
{
    // A bright column in a grey field: R = 0 at 1999 columns keeps its
    // neighbours independent, R = 4 at 4000 columns (two passes of 2) reaches
    // four columns.
    struct Case
    {
        int width;
        int reach;
    };
    // The two widths lie on either side of the 2000-pixel limit, and the slider itself is 0 in
    // both runs.
    for (const Case& c : {Case{1999, 0}, Case{4000, 4}}) {
        const int h = 2, spot = 1000;
        Image src = Grey(c.width, h, 40000);
        for (int y = 0; y < h; ++y)
            SetPixel(src, c.width, spot, y, 65535, 65535, 65535);
        auto p = RecoverDefaults();
        p->p[0][0] = 1.0f;
        p->p[1][0] = 0.0f;
        const Image out = RunOp(kEnhanceGradientRawRecover, c.width, h, src, *p);
        // Column 10 is 990 columns from the bright one, so it shows what the plain field becomes
        // at any reach tested here.
        const unsigned short far = At(out, c.width, 10, 0);
        // Six distances go past the reach of 4, so a blur that is too wide is caught as well.
        // Within reach the bright column makes its neighbours darker than the field.
        for (int d = 1; d <= 6; ++d) {
            if (d <= c.reach)
                EXPECT_LT(At(out, c.width, spot + d, 0), far) << c.width << " distance " << d;
            else
                EXPECT_EQ(At(out, c.width, spot + d, 0), far) << c.width << " distance " << d;
        }
    }
}

TEST_F(EnhanceRaw, RecoverPlainRunWritesTheLastIterationStraight)
{
    // The blending worker with a method that keeps the effect passes the
    // fourth iteration through the unit scale; the plain run stores it as it is.
    const int w = 61, h = 40;
    const Image src = Bright(w, h, 51);
    auto p = RecoverDefaults();
    const Image plain = RunOp(kEnhanceGradientRawRecover, w, h, src, *p);
    p->p[3][0] = float(kKeepMethod);
    const Image blended = RunOp(kEnhanceGradientRawRecover, w, h, src, *p);
    // The blended picture is the plain one after one more trip through the unit scale. The
    // inequality below proves that this trip changes values, so the two paths can be told apart.
    EXPECT_EQ(blended, RoundTrip(plain));
    EXPECT_NE(blended, plain);
}

TEST_F(EnhanceRaw, RecoverCopiesPixelsOutsideEveryShape)
{
    const int w = 41, h = 31;
    const Image src = Bright(w, h, 61);
    auto p = RecoverDefaults();
    p->p[0][0] = 1.0f;
    AddCentreShape(p.get(), 4);
    const Image out = RunOp(kEnhanceGradientRawRecover, w, h, src, *p);
    // Outside the shape the recovery is dropped, but the pixel still goes through the unit scale,
    // so the round trip is expected here and not the raw source value.
    EXPECT_EQ(At(out, w, 0, 0), RoundTrip(At(src, w, 0, 0)));
    EXPECT_EQ(At(out, w, w - 1, h - 1, 2), RoundTrip(At(src, w, w - 1, h - 1, 2)));
    EXPECT_LT(At(out, w, w / 2, h / 2), At(src, w, w / 2, h / 2));
}

// ---- Highlight protection ------------------------------------------------------------------

TEST_F(EnhanceRaw, ProtectLeavesGreyDarkAndFullPixels)
{
    // Each case brings its own luminance weights, because exact luminances of 0 and 1 are easier
    // to reach by choosing weights than colours.
    struct Case
    {
        unsigned short px[3];
        float lum[3];
    };
    const Case cases[] = {
        {{30000, 30000, 30000}, {0.299f, 0.587f, 0.114f}},
        {{0, 0, 0}, {0.299f, 0.587f, 0.114f}},
        {{65535, 65535, 65535}, {0.299f, 0.587f, 0.114f}},
        {{65535, 65535, 0}, {0.5f, 0.5f, 0.0f}},    // luminance 1
        {{40000, 20000, 65535}, {0.0f, 0.0f, 0.0f}},  // luminance 0
    };
    for (const Case& c : cases) {
        auto p = ProtectDefaults();
        p->p[0][0] = 1.0f;
        p->p[1][0] = 1.0f;
        p->lumr = c.lum[0];
        p->lumg = c.lum[1];
        p->lumb = c.lum[2];
        Image src(3 * 6);
        for (int i = 0; i < 6; ++i)
            SetPixel(src, 3, i % 3, i / 3, c.px[0], c.px[1], c.px[2]);
        // In place at slider 1 the ten passes build on each other, so the tolerance of 1 also
        // shows that no drift adds up over them.
        const Image out = RunInPlace(kProtect, 3, 2, src, *p);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_LE(std::abs(int(out[i]) - int(src[i])), 1) << c.px[0] << "," << c.px[1] << "," << c.px[2];
    }
}

TEST_F(EnhanceRaw, ProtectPassesCompoundInPlaceOnly)
{
    const int w = 30, h = 20;
    const Image src = Bright(w, h, 71);
    // The two ends of the slider give one pass and ten passes.
    for (float p0 : {0.0f, 1.0f}) {
        auto p = ProtectDefaults();
        p->p[0][0] = p0;
        const Image once = RunOp(kProtect, w, h, src, *p);
        EXPECT_NE(once, RoundTrip(src));
        // Two images: every pass computes the same result from the source.
        Image chained = src;
        // One two-buffer call counts as a single pass however many it makes, so feeding its output
        // back ten times rebuilds what a single in-place call does.
        for (int i = 0; i < (p0 == 0.0f ? 1 : 10); ++i)
            chained = RunOp(kProtect, w, h, chained, *p);
        EXPECT_EQ(RunInPlace(kProtect, w, h, src, *p), chained) << p0;
        if (p0 != 0.0f) {
            // Repeating must change the picture, otherwise the equality above would also hold for
            // an operator that does not compound.
            EXPECT_NE(chained, once);
        }
    }
}

// A shape that subtracts nowhere sends every pixel through the per-pixel
// chain: the block paths without shapes (four pixels at a time, and 16 where
// the processor has AVX-512) give the same bytes, on widths with a partial
// block (67, 17) and below one block (2, 1), white, black and luminance >= 1
// pixels among the bright ones, at opacity 100 and 60 %, at 1 and 8 threads.
TEST_F(EnhanceRaw, ProtectBlocksMatchThePerPixelChain)
{
    std::vector<int> paths = {128};
    // The call returns the width actually granted, so the 512-bit path is added only where the
    // processor offers it.
    if (MP_HighlightProtectLimitVectors(512) == 512)
        paths.push_back(512);
    for (int w : {67, 17, 2, 1}) {
        const int h = 11;
        Image src = fusiontest::Noise(w, h, 73);
        // Every fifth column gets one special pixel: x = 0 black, 5 white, 10 pure blue, 15
        // yellow. These hit the black and full-luminance branches inside a block of otherwise
        // ordinary pixels.
        for (int x = 0; x < w; x += 5)
            SetPixel(src, w, x, x % h, x % 2 ? 65535 : 0, x % 2 ? 65535 : 0, x % 3 ? 65535 : 0);
        for (float opacity : {100.0f, 60.0f})
            for (int threads : {1, 8}) {
                MP_InitThreadCount(threads);
                auto p = ProtectDefaults();
                p->p[1][0] = 1.0f;
                p->p[3][1] = opacity;
                auto chain = ProtectDefaults();
                *chain = *p;
                const float nowhere[8] = {2, 0.01f, 0.01f, 1, 0.5f, 1, 5.0f, 5.0f};
                std::memcpy(&chain->p[4][0], nowhere, sizeof nowhere);
                const Image perPixel = RunOp(kProtect, w, h, src, *chain);
                // The reference must show an effect, or the block paths would only be compared
                // with an unchanged picture.
                EXPECT_NE(perPixel, RoundTrip(src));
                for (int bits : paths) {
                    MP_HighlightProtectLimitVectors(bits);
                    EXPECT_EQ(RunOp(kProtect, w, h, src, *p), perPixel)
                        << bits << " bits, width " << w << ", opacity " << opacity << ", " << threads << " threads";
                }
                // The limit is global, so it is raised again before the next reference run and
                // before any later test.
                MP_HighlightProtectLimitVectors(512);
            }
    }
}

// ---- Adaptive (gradient) sharpen --------------------------------------------------------------

TEST_F(EnhanceRaw, GradientSharpenMomentsUseTheClippedWindow)
{
    const int w = 17, h = 11;
    const Image noise = fusiontest::Noise(w, h, 81);
    std::vector<unsigned short> plane(size_t(w) * h);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = noise[3 * i];
    // The first two arrays need one entry more than the row is wide. All five are reused from row
    // to row, so each call must fill its results afresh.
    std::vector<int64_t> all(w + 1), diff(w + 1), gx(w), gy(w);
    std::vector<int> area(w);
    // Half-width 12 is larger than the picture is high, so the window is cut at the top, the
    // bottom and at least one side for each pixel.
    for (int half : {1, 3, 12}) {
        for (int y = 0; y < h; ++y) {
            MP_GradientSharpenMoments(plane.data(), w, h, half, y, all.data(), diff.data(), gx.data(), gy.data(),
                                      area.data());
            for (int x = 0; x < w; ++x) {
                // Differences to the centre are summed, not raw values. In a clipped window one
                // side has fewer samples, and raw values would give a gradient even on a flat
                // plane.
                const int g0 = plane[size_t(y) * w + x];
                int64_t ex = 0, ey = 0;
                int n = 0;
                for (int dy = -half; dy <= half; ++dy)
                    for (int dx = -half; dx <= half; ++dx) {
                        // Samples outside are left out, not repeated from the edge, and the area
                        // counts the rest: with half-width 1 a corner has 4 and an inner pixel 9.
                        if (x + dx < 0 || x + dx >= w || y + dy < 0 || y + dy >= h)
                            continue;
                        const int d = plane[size_t(y + dy) * w + x + dx] - g0;
                        // Only the side counts, not the distance: +1 right of the centre, -1 left
                        // of it and 0 in its own column. The next line does the same for rows.
                        ex += ((dx > 0) - (dx < 0)) * d;
                        ey += ((dy > 0) - (dy < 0)) * d;
                        ++n;
                    }
                ASSERT_EQ(gx[x], ex) << half << " at " << x << "," << y;
                ASSERT_EQ(gy[x], ey) << half << " at " << x << "," << y;
                ASSERT_EQ(area[x], n) << half << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(EnhanceRaw, GradientSharpenFlatOrWeakInputComesBackThroughTheUnitScale)
{
    const int w = 30, h = 22;
    struct Case
    {
        Image src;
        float strength;
    };
    const Case cases[] = {
        {fusiontest::Flat(w, h, 51234, 20001, 777), 1.0f},
        {fusiontest::Flat(w, h, 0, 0, 0), 1.0f},
        {fusiontest::Noise(w, h, 91), 0.0f},
    };
    for (const Case& c : cases) {
        auto p = GradientDefaults();
        // The two flat pictures run at full strength and only the noise at 0, so each case has
        // exactly one reason to come back unchanged.
        p->p[1][0] = c.strength;
        EXPECT_EQ(RunOp(kGradient, w, h, c.src, *p), RoundTrip(c.src)) << c.strength;
    }
}

TEST_F(EnhanceRaw, GradientSharpenSteepensAnEdgeInsideTheShapeOnly)
{
    // A soft vertical edge: sharpening darkens its dark side and brightens
    // its bright side; outside the shape the source comes back.
    const int w = 64, h = 48;
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ramp starts at 20000 in column 32 and climbs 2500 per column to 45000 at column
            // 42. Column 33 (22500) is near its foot and column 40 (40000) near its top.
            const int v = std::clamp(20000 + (x - 32) * 2500, 20000, 45000);
            SetPixel(src, w, x, y, v, v, v);
        }
    auto p = GradientDefaults();
    p->p[1][0] = 1.0f;
    // Rows 2 to 4 go to 0 from their defaults, and only the strength is raised to full.
    p->p[2][0] = 0.0f;
    p->p[3][0] = 0.0f;
    p->p[4][0] = 0.0f;
    const Image out = RunOp(kGradient, w, h, src, *p);
    EXPECT_LT(At(out, w, 33, 24), At(src, w, 33, 24));
    EXPECT_GT(At(out, w, 40, 24), At(src, w, 40, 24));
    AddCentreShape(p.get(), 7);
    const Image shaped = RunOp(kGradient, w, h, src, *p);
    // The same two columns are read on the first and last row, where the centred shape does not
    // reach, so the edge has to come back unsharpened there.
    EXPECT_EQ(At(shaped, w, 33, 0), RoundTrip(At(src, w, 33, 0)));
    EXPECT_EQ(At(shaped, w, 40, h - 1), RoundTrip(At(src, w, 40, h - 1)));
    EXPECT_LT(At(shaped, w, 33, 24), At(src, w, 33, 24));
}

// ---- Gradient sharpen and soften (local contrast by a gradient mask) ---------------------------

namespace {

const char* const kHDSharpen = "MP_calcPixelGradientHDSharpen";
const char* const kSoften = "MP_calcPixelGradientSoften";

// Catalogue defaults: radius 0.125, Konturen 0.5, Staerke 0.75, mask curve 1,
// blend none at 100 %, no shapes; kernel widths for the radius as the
// operator runner fills them.
std::unique_ptr<MP_Params> HDDefaults()
{
    auto p = Blank();
    p->p[0][0] = 0.125f;
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.75f;
    p->p[3][0] = 0.223f;
    SetCurve(p.get(), 4, 1.0f, 1.0f);
    p->p[5][1] = 100.0f;
    p->kernel_exponent = 2.0f;
    p->cpu_loopstep_mulitplier = 1.0f;
    // The argument is the kernel radius that slider value 0.125 stands for at preview factor 1. A
    // case that uses another radius has to fill the widths again.
    MP_calcKernelWidths(6, p.get());
    return p;
}

}  // namespace

TEST_F(EnhanceRaw, GradientHDThreadCountsInPlaceAndFailures)
{
    const int w = 47, h = 90;
    const Image src = fusiontest::Noise(w, h, 101);
    for (const char* name : {kHDSharpen, kSoften})
        for (int variant = 0; variant < 2; ++variant) {
            auto p = HDDefaults();
            // The second variant uses a layer method at 70 % and a shape together, so both kinds
            // of mixing go through the same thread and allocation checks.
            if (variant == 1) {
                p->p[5][0] = 3.0f;
                p->p[5][1] = 70.0f;
                AddCentreShape(p.get(), 6);
            }
            MP_InitThreadCount(1);
            const Image one = RunOp(name, w, h, src, *p);
            EXPECT_NE(one, src) << name;
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(RunOp(name, w, h, src, *p), one) << name << " threads " << threads;
            }
            EXPECT_EQ(RunInPlace(name, w, h, src, *p), one) << name;
            // Requests 1..3 are the operator's own; 4 is the local contrast's.
            for (int failAt : {1, 2, 3, 4}) {
                MP_SetAllocFailAt(failAt);
                const Image failed = RunOp(name, w, h, src, *p, -1);
                // The failure is switched off before the comparison, so a failing check cannot
                // carry it into the next request number.
                MP_SetAllocFailAt(0);
                EXPECT_EQ(failed, Image(src.size(), 7)) << name << " fail at " << failAt;
            }
        }
}

TEST_F(EnhanceRaw, GradientHDStrengthZeroReturnsTheSourceAndTheRecordComesBack)
{
    const int w = 33, h = 25;
    const Image src = fusiontest::Noise(w, h, 111);
    for (const char* name : {kHDSharpen, kSoften}) {
        auto p = HDDefaults();
        p->p[2][0] = 0.0f;
        // At strength 0 both operators return the exact bytes, without the loss of a round trip.
        EXPECT_EQ(RunOp(name, w, h, src, *p), src) << name;
        // The record is the caller's again, but for what the shapes of row 6 set.
        p->p[2][0] = 0.75f;
        // Taken after the strength is set and before the run, so it holds exactly what the
        // operator was given.
        MP_Params before = *p;
        Image img = src;
        // Called directly and not through RunOp, which takes the record as const, because the
        // point is what happens to this very record.
        ASSERT_EQ(MP_ExecuteKernelCPU(name, w, h, img.data(), img.data(), 6, 6, p.get(), -1, 0.0f, 0.0f), 0);
        // The shape preparation is the one change that may remain, so it is applied to the copy as
        // well. The byte comparison then finds any other field that was altered and not put back.
        MP_calcGeometryPrepare(w, h, 6, &before);
        EXPECT_EQ(std::memcmp(&before, p.get(), sizeof before), 0) << name;
    }
}

TEST_F(EnhanceRaw, GradientHDMaskIsZeroOrFullOnAFlatPlane)
{
    const int w = 20, h = 14;
    const Image flat = Grey(w, h, 30000);
    std::vector<float> plane(size_t(w) * h, 30000.0f / 65535.0f);
    auto p = HDDefaults();
    struct Case
    {
        TaskFunc task;
        float exponent;
        unsigned short mask;
    };
    const Case cases[] = {{MP_MT_GradientMaskTask, 1.0f, 0}, {MP_MT_GradientSoftenMaskTask, 2.251f, 65535}};
    for (const Case& c : cases) {
        // The fill value 7 is neither of the two expected masks, so an entry the task did not
        // write would show.
        std::vector<unsigned short> mask(size_t(w) * h, 7);
        // The mask task is run without its operator, so the shared job is set up by hand: frame
        // first, then exponent and power table, weights, and finally the plane and the mask
        // buffer.
        MP_FrameBeginJob(w, h, flat.data(), nullptr, p.get(), -1, -1);
        // Set before the table task runs, since each mask has its own exponent and the table
        // filled by the previous case must not be reused.
        g_OperatorJob.exponent = c.exponent;
        MP_RunTableTask(MP_MT_GradientPowerTableTask, p.get());
        MP_FillGradientWeights(6, p->lx_max);
        g_OperatorJob.kernelsize = 6;
        g_OperatorJob.lummap = plane.data();
        g_OperatorJob.table16 = mask.data();
        TaskFuncParams t{};
        // The other fields start at zero, so this single call covers all rows from 0 to h on the
        // calling thread.
        t.y1 = h;
        t.params = p.get();
        t.job = &g_OperatorJob;
        c.task(t);
        EXPECT_EQ(mask, std::vector<unsigned short>(mask.size(), c.mask));
    }
    // Through the operator: the sharpen mask 0 leaves a flat picture as it is.
    EXPECT_EQ(RunOp(kHDSharpen, w, h, flat, *p), flat);
}

TEST_F(EnhanceRaw, GradientHDWeightsCoverTheWholeFootprint)
{
    const int w = 24, h = 18;
    const Image src = fusiontest::Noise(w, h, 121);
    struct Case
    {
        float radius;    // slider
        float preview;   // preview factor
        int r;           // radius the weights are filled for
        int widths;      // kernel widths the caller filled
    };
    // r = 1 gives ws(+-1) = +-0.5; the widths of radius 6 reach 7; a preset's
    // radius beyond 500 is limited.
    const Case cases[] = {{0.02f, 1.0f, 1, 1}, {0.125f, 1.0f, 6, 6}, {1.0f, 20.0f, 500, 6}};
    for (const Case& c : cases) {
        auto p = HDDefaults();
        p->p[0][0] = c.radius;
        p->previewscalingfactor = c.preview;
        MP_calcKernelWidths(c.widths, p.get());
        // The weight table is global and keeps the values of earlier runs. Overwriting it with -99
        // makes an entry that this run should have filled, but did not, visible.
        for (int i = -MP_KERNEL_WEIGHT_RADIUS; i <= MP_KERNEL_WEIGHT_RADIUS; ++i)
            MP_GradientWeightTable.ws[i] = MP_GradientWeightTable.wa[i] = -99.0f;
        // The picture is not looked at. The run serves only to make the operator fill the weight
        // table.
        RunOp(kHDSharpen, w, h, src, *p);
        // The sums may reach further than the radius, as with radius 6 and widths of 7, so entries
        // up to the larger of the two must be valid.
        const int reach = std::max<int>(c.r, p->lx_max);
        for (int i = -reach; i <= reach; ++i) {
            // The sign gives the side and the weight falls with distance: radius 6 gives 3 at i =
            // 1, 2 at i = 2, and 0 at the centre. The second table holds the same values without
            // the sign.
            const float ws = float((i > 0) - (i < 0)) * float(c.r) / float(std::abs(i) + 1);
            ASSERT_FLOAT_EQ(MP_GradientWeightTable.ws[i], ws) << c.r << " at " << i;
            ASSERT_FLOAT_EQ(MP_GradientWeightTable.wa[i], std::fabs(ws)) << c.r << " at " << i;
        }
        // Repeats the smallest radius with a plain number, independent of the formula above: 1 /
        // (1 + 1) with the sign of the left side.
        if (c.r == 1) {
            EXPECT_EQ(MP_GradientWeightTable.ws[-1], -0.5f);
        }
    }
}

}  // namespace enhance_gradient_raw_test
