/*
 * Runs three enhancement operators by name and compares whole images byte for byte, or single
 * pixels with the formula worked out again in double. A case builds a neutral record, moves
 * sliders or fills mask, blend and shape rows through the operator's row layout, then runs it into
 * a second buffer or in place. The first cases loop over the operators to check what they share,
 * and the later ones take one operator's arithmetic. Thread count, panorama mode, abort flag and
 * allocation failure are set through global calls outside the record, so a case that turns on one
 * of the last three clears it before its next ordinary run.
 */
#include "engine/operators/enhance/mp_enhance.h"
#include "engine/operators/frame/mp_frame.h"

#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace enhance_test {

namespace {

using namespace optest;

// Where each operator keeps its rows; -1 where it has none.
struct SEnhanceOp
{
    const char* name;
    // Row handed to SetCurve. Code that may meet -1 has to test for it first, because a negative
    // row would index in front of the record's array.
    int maskRow;
    // Column 0 of this row holds the layer method and column 1 the opacity in percent.
    int blendRow;
    // First row of the shape values. Each of the three layouts has one, so it is used without a
    // test for -1.
    int geometryRow;
    int sliders;  // slider rows 0..sliders-1
};
const SEnhanceOp kSharpen{"MP_calcPixelSharpen", 1, 2, 3, 1};
// With neither mask nor blend row, this operator is either guarded in the shared loops or left out
// of the cases that write those rows directly.
const SEnhanceOp kSubSharpen{"MP_calcPixelSubSharpen", -1, -1, 2, 2};
const SEnhanceOp kBasicTools{"MP_calcPixelBasicTools", 3, 4, 5, 3};

// Defaults: sliders at 0.5, mask curve 1, full opacity, no shapes.
std::unique_ptr<MP_Params> EnhanceParams(const SEnhanceOp& op)
{
    // Zero bytes are part of the defaults: a geometry row of zeros means no shape, and blend
    // method 0 is the plain run.
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    // The weights add up to 1, so a grey pixel's luminance is its own value, up to rounding.
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    // 0.5 is neutral for the brightness, contrast and gamma sliders, but it is a real
    // half-strength effect for the two sharpeners.
    for (int r = 0; r < op.sliders; ++r)
        p->p[r][0] = 0.5f;
    if (op.maskRow >= 0)
        SetCurve(p.get(), op.maskRow, 1.0f, 1.0f);
    if (op.blendRow >= 0) {
        p->p[op.blendRow][0] = 0.0f;
        p->p[op.blendRow][1] = 100.0f;
    }
    return p;
}

// Slider rows of the operator (those it has) to the values given.
void SetSliders(MP_Params* p, const SEnhanceOp& op, float s0, float s1 = 0.5f, float s2 = 0.5f)
{
    // The table holds three values, so a layout with more than three slider rows would read past
    // its end. Values beyond the operator's own rows are dropped, which lets one call serve all
    // three layouts.
    const float v[3] = {s0, s1, s2};
    for (int r = 0; r < op.sliders; ++r)
        p->p[r][0] = v[r];
}

// The last argument is the return code the run must give: 0 by default, -1 after a failed
// allocation, MP_BADSIZE for a refused size.
Image EnhanceRunOp(const SEnhanceOp& op, int w, int h, const Image& src, const MP_Params& params, int expect = 0)
{
    return optest::RunOp(op.name, w, h, src, params, expect);
}

// Source and destination are one buffer here, so an operator that reads neighbours must not pick
// up pixels it has already overwritten.
Image EnhanceRunInPlace(const SEnhanceOp& op, int w, int h, const Image& src, const MP_Params& params)
{
    return optest::RunInPlace(op.name, w, h, src, params);
}

using Enhance = OperatorTest;

}  // namespace

// ---- Shared frame behaviour --------------------------------------------------------------

TEST_F(Enhance, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    const int w = 61, h = 150;
    const Image src = fusiontest::Noise(w, h, 9);
    for (const SEnhanceOp* op : {&kSharpen, &kSubSharpen, &kBasicTools}) {
        for (int variant = 0; variant < 3; ++variant) {
            // A fresh record for each variant keeps the blend or shape rows of one variant out of
            // the next.
            auto p = EnhanceParams(*op);
            SetSliders(p.get(), *op, 0.8f, 0.7f, 0.3f);
            if (op->maskRow >= 0)
                SetCurve(p.get(), op->maskRow, 0.2f, 1.0f);
            // The light sharpen pass has no blend row, so its variant 1 is simply variant 0 again.
            if (variant == 1 && op->blendRow >= 0) {
                p->p[op->blendRow][0] = 3.0f;
                p->p[op->blendRow][1] = 70.0f;
            }
            if (variant == 2)
                AddCentreShape(p.get(), op->geometryRow);
            MP_InitThreadCount(1);
            const Image one = EnhanceRunOp(*op, w, h, src, *p);
            // Without this check an operator that did nothing would pass the equalities below.
            EXPECT_NE(one, RoundTrip(src)) << op->name << " variant " << variant;
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(EnhanceRunOp(*op, w, h, src, *p), one) << op->name << " threads " << threads << " variant " << variant;
            }
            // The thread count is still 8 from the loop above, so the in-place run is also tested
            // with several threads against the single-thread bytes.
            EXPECT_EQ(EnhanceRunInPlace(*op, w, h, src, *p), one) << op->name << " variant " << variant;
        }
    }
}

TEST_F(Enhance, BlendingWorkerAtFullEffectEqualsThePlainWorker)
{
    // Layer method 48 keeps the effect; a subtracting shape far off the image
    // leaves the geometry opacity at 1 everywhere: the blending and geometry
    // workers must give the plain worker's bytes, mask curve 1 or not.
    const int w = 37, h = 23;
    const Image src = fusiontest::Noise(w, h, 15);
    // The last two values, 3.0, place the shape well outside the picture, and the leading 2 makes
    // it subtract, so nothing inside is taken away.
    const float offImage[8] = {2, 0.1f, 0.1f, 1, 0.5f, 1, 3.0f, 3.0f};
    for (const SEnhanceOp* op : {&kSharpen, &kSubSharpen, &kBasicTools}) {
        for (float lowMask : {1.0f, 0.3f}) {
            auto p = EnhanceParams(*op);
            SetSliders(p.get(), *op, 0.9f, 0.7f, 0.35f);
            if (op->maskRow >= 0)
                SetCurve(p.get(), op->maskRow, lowMask, 1.0f);
            const Image plain = EnhanceRunOp(*op, w, h, src, *p);
            if (op->blendRow >= 0) {
                // Only the method changes, so the blending worker runs at the full opacity from
                // the defaults. It is put back to 0 afterwards so that the shape run below tests
                // the geometry alone.
                p->p[op->blendRow][0] = float(kKeepMethod);
                EXPECT_EQ(EnhanceRunOp(*op, w, h, src, *p), plain) << op->name << " mask " << lowMask;
                p->p[op->blendRow][0] = 0.0f;
            }
            std::memcpy(&p->p[op->geometryRow][0], offImage, sizeof offImage);
            EXPECT_EQ(EnhanceRunOp(*op, w, h, src, *p), plain) << op->name << " shapes, mask " << lowMask;
        }
    }
}

TEST_F(Enhance, MaskCurveZeroReturnsTheSourceAfterTheRoundTrip)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 4);
    // The light sharpen pass is missing because the body writes the mask and blend rows unguarded,
    // and its layout has -1 for both.
    for (const SEnhanceOp* op : {&kSharpen, &kBasicTools}) {
        for (int method : {0, kKeepMethod}) {
            auto p = EnhanceParams(*op);
            // Sliders far from neutral make sure that a mask which was ignored would show up in
            // the result.
            SetSliders(p.get(), *op, 1.0f, 0.9f, 0.1f);
            SetCurve(p.get(), op->maskRow, 0.0f, 0.0f);
            p->p[op->blendRow][0] = float(method);
            // Even an untouched pixel passes through the unit scale and is truncated when stored,
            // so the expected image is the round trip and not the source itself.
            EXPECT_EQ(EnhanceRunOp(*op, w, h, src, *p), RoundTrip(src)) << op->name << " method " << method;
        }
    }
}

TEST_F(Enhance, GeometryOpacityZeroKeepsThePixel)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 5);
    for (const SEnhanceOp* op : {&kSharpen, &kSubSharpen, &kBasicTools}) {
        auto p = EnhanceParams(*op);
        SetSliders(p.get(), *op, 1.0f, 1.0f, 0.1f);
        AddCentreShape(p.get(), op->geometryRow);
        const Image out = EnhanceRunOp(*op, w, h, src, *p);
        // The light sharpen pass stores 16-bit values as they are.
        const Image kept = op == &kSubSharpen ? src : RoundTrip(src);
        // Two opposite corners lie outside the centred shape and must be kept, while the centre
        // pixel checked below must change. Together they show that the shape limits the effect and
        // does not switch it off.
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(At(out, w, 0, 0, c), At(kept, w, 0, 0, c)) << op->name;
            EXPECT_EQ(At(out, w, w - 1, h - 1, c), At(kept, w, w - 1, h - 1, c)) << op->name;
        }
        EXPECT_NE(At(out, w, w / 2, h / 2), At(kept, w, w / 2, h / 2)) << op->name;
    }
}

TEST_F(Enhance, AbortAndFailedAllocationWriteNothing)
{
    const int w = 20, h = 10;
    const Image src = fusiontest::Noise(w, h, 6);
    const Image untouched(src.size(), 7);
    for (const SEnhanceOp* op : {&kSharpen, &kSubSharpen, &kBasicTools}) {
        auto p = EnhanceParams(*op);
        p->p[0][0] = 1.0f;
        MP_UI_SetCalcAbort(1);
        // An aborted run still returns 0, the default expectation, so the return code alone does
        // not tell a caller that the destination was left as it was.
        EXPECT_EQ(EnhanceRunOp(*op, w, h, src, *p), untouched) << op->name;
        MP_UI_SetCalcAbort(0);
        if (op == &kBasicTools)
            continue;  // takes no memory
        // Makes the first memory request fail. The run must then report -1 with the destination
        // still holding its fill value 7.
        MP_SetAllocFailAt(1);
        EXPECT_EQ(EnhanceRunOp(*op, w, h, src, *p, -1), untouched) << op->name;
        MP_SetAllocFailAt(0);
        // The same record runs normally once the failure is cleared, so a failed run leaves
        // nothing behind that blocks the next one.
        EXPECT_NE(EnhanceRunOp(*op, w, h, src, *p), untouched) << op->name;
    }
}

TEST_F(Enhance, BadSizesAreRefusedUntouched)
{
    const Image src = fusiontest::Noise(4, 4, 1);
    const Image untouched(src.size(), 7);
    // Zero and negative values are tried in each dimension. The buffers keep their 4 x 4 size
    // throughout, so a stray write would show against the fill value.
    const int sizes[][2] = {{0, 4}, {4, 0}, {-4, 4}, {4, -1}};
    for (const SEnhanceOp* op : {&kSharpen, &kSubSharpen, &kBasicTools}) {
        auto p = EnhanceParams(*op);
        for (const auto& s : sizes)
            EXPECT_EQ(EnhanceRunOp(*op, s[0], s[1], src, *p, MP_BADSIZE), untouched) << op->name << " " << s[0] << "x" << s[1];
    }
}

// ---- Sharpen --------------------------------------------------------------------------------

TEST_F(Enhance, SharpenStrengthZeroAndFlatWindowsKeepGainOne)
{
    const int w = 33, h = 21;
    Image noise = fusiontest::Noise(w, h, 7);
    // Setting bit 1024 keeps each channel at 1024 or more. A plane value of 0 in an uneven window
    // gives 0/0, and that stays undefined even when multiplied by strength 0.
    for (auto& v : noise)
        v = static_cast<unsigned short>(v | 1024);  // no pixel of plane value 0
    auto p = EnhanceParams(kSharpen);
    p->p[0][0] = 0.0f;
    EXPECT_EQ(EnhanceRunOp(kSharpen, w, h, noise, *p), RoundTrip(noise));
    // Full strength on a flat picture: the window's highest and lowest luminance are equal, so
    // there is nothing to stretch and the gain stays 1.
    p->p[0][0] = 1.0f;
    const Image flat = fusiontest::Flat(w, h, 40000, 20000, 9000);
    EXPECT_EQ(EnhanceRunOp(kSharpen, w, h, flat, *p), RoundTrip(flat));
}

TEST_F(Enhance, SharpenStretchFadesBelowOneTwentiethOfTheRange)
{
    // A 3 x 3 grey image with one brighter corner: the centre's window spans
    // [Y, Y + d]; q = min(1, d * 20 / 65535) fades the stretch.
    const int c = 30000;
    // The fade ends at 65535 / 20 = 3276.75, so 3000 still lies inside it (q about 0.92) and 3277
    // is the first whole step with q = 1.
    for (int d : {0, 100, 1000, 3000, 3277, 10000, 30000}) {
        Image img = Grey(3, 3, c);
        SetPixel(img, 3, 2, 2, c + d, c + d, c + d);
        for (float s : {0.5f, 1.0f}) {
            auto p = EnhanceParams(kSharpen);
            p->p[0][0] = s;
            const Image out = EnhanceRunOp(kSharpen, 3, 3, img, *p);
            const int Y = Plane(c, c, c), mx = Plane(c + d, c + d, c + d);
            double gain = 1.0;
            if (mx != Y) {
                const double q = std::min(1.0, (mx - Y) * 20.0 / 65535.0);
                // Example for d = 10000 with plane values 30000 and 40000: lo = 15000, hi = 20000
                // + 32768 = 52768, r = 15000 / (0.4578 * 37768), about 0.868. With q = 1 and s = 1
                // the centre drops from 30000 to about 26030.
                const int lo = Y >> 1, hi = (mx >> 1) + 32768;
                const double r = double(Y - lo) / (Y / 65535.0 * (hi - lo));
                gain = (1 - s) + (1 - q + r * q) * s;
            }
            EXPECT_NEAR(At(out, 3, 1, 1), std::min(65535.0, c * gain), 1.0) << "d " << d << " s " << s;
        }
    }
}

TEST_F(Enhance, SharpenZeroLuminanceInAnUnevenWindowGivesBlack)
{
    // Plane value 0 with a bright neighbour: 0/0, stored as 0 by both workers,
    // also under a half-strength shape (an undefined gain mixed with the
    // source would leave (1 - g) * 3 there).
    Image img = Grey(3, 3, 20000);
    // Red 3 gives a luminance of 0.299 * 3 = 0.897, which truncates to 0. The pixel is therefore
    // not black itself although its plane value is 0.
    SetPixel(img, 3, 1, 1, 3, 0, 0);
    const float halfShape[8] = {1, 0.45f, 0.45f, 1, 0.5f, 0.5f, 0.5f, 0.5f};
    // Variant 0 is the plain run, 1 the blending worker at 60 %, and 2 a shape of half strength.
    for (int variant : {0, 1, 2}) {
        auto p = EnhanceParams(kSharpen);
        const int method = variant == 1 ? kKeepMethod : 0;
        p->p[2][0] = float(method);
        p->p[2][1] = method ? 60.0f : 100.0f;
        if (variant == 2)
            std::memcpy(&p->p[3][0], halfShape, sizeof halfShape);
        const Image out = EnhanceRunOp(kSharpen, 3, 3, img, *p);
        EXPECT_EQ(At(out, 3, 1, 1, 0), 0);
        EXPECT_EQ(At(out, 3, 1, 1, 1), 0);
        EXPECT_EQ(At(out, 3, 1, 1, 2), 0);
        // The bright corner must have changed too, which rules out a run that merely copied its
        // source there.
        if (variant < 2) {
            EXPECT_NE(At(out, 3, 0, 0), RoundTrip(20000));
        }
    }
}

TEST_F(Enhance, PanoramaWrapsColumnsButNotRows)
{
    // Column W-1 and row H-1 are brighter than the rest.
    const int w = 6, h = 4;
    const Image plain = Grey(w, h, 20000);
    Image img = plain;
    for (int y = 0; y < h; ++y)
        SetPixel(img, w, w - 1, y, 40000, 40000, 40000);
    for (int x = 0; x < w; ++x)
        SetPixel(img, w, x, h - 1, 40000, 40000, 40000);
    for (const SEnhanceOp* op : {&kSharpen, &kSubSharpen}) {
        auto p = EnhanceParams(*op);
        // The second slider weights the neighbourhood in the light sharpen pass. At 0 it would use
        // the pixel's own luminance only, and no wrapped column could be seen.
        SetSliders(p.get(), *op, 1.0f, 1.0f);
        // The uniform picture gives the value a pixel has when its window holds no bright
        // neighbour, and the checks below compare with that.
        const Image flat = EnhanceRunOp(*op, w, h, plain, *p);
        MP_UI_SetPanoramaMode(1);
        const Image wrapped = EnhanceRunOp(*op, w, h, img, *p);
        MP_UI_SetPanoramaMode(0);
        const Image cut = EnhanceRunOp(*op, w, h, img, *p);
        // Column 0 sees column W-1 only in panorama mode, and column W-2
        // sees column W-1 in both.
        EXPECT_EQ(At(cut, w, 0, 1), At(flat, w, 0, 1)) << op->name;
        EXPECT_NE(At(wrapped, w, 0, 1), At(flat, w, 0, 1)) << op->name;
        EXPECT_NE(At(cut, w, w - 2, 1), At(flat, w, w - 2, 1)) << op->name;
        // Row 0 never sees row H-1.
        EXPECT_EQ(At(wrapped, w, 2, 0), At(flat, w, 2, 0)) << op->name;
        // Row 2 touches the bright row 3, so a change here proves that rows are read at all.
        // Column 2 is used because it is out of reach of the bright column with or without
        // wrapping.
        EXPECT_NE(At(wrapped, w, 2, 2), At(flat, w, 2, 2)) << op->name;
    }
}

TEST_F(Enhance, OneRowImageReadsItsOwnRowAboveAndBelow)
{
    const int w = 17;
    const Image row = fusiontest::Noise(w, 1, 8);
    Image three;
    // Stacking the row three times gives the middle copy the same row above and below, which is
    // exactly what a one-row image should see.
    for (int i = 0; i < 3; ++i)
        three.insert(three.end(), row.begin(), row.end());
    for (const SEnhanceOp* op : {&kSharpen, &kSubSharpen}) {
        auto p = EnhanceParams(*op);
        SetSliders(p.get(), *op, 0.9f, 0.8f);
        const Image one = EnhanceRunOp(*op, w, 1, row, *p);
        const Image mid = EnhanceRunOp(*op, w, 3, three, *p);
        // With three channels per pixel, the middle row occupies elements 3 * w up to 6 * w.
        EXPECT_EQ(one, Image(mid.begin() + 3 * w, mid.begin() + 6 * w)) << op->name;
        EXPECT_NE(one, row) << op->name;
    }
}

// ---- Light sharpen pass ----------------------------------------------------------------------

TEST_F(Enhance, SubSharpenStrengthZeroReturnsTheSourceExactly)
{
    const int w = 31, h = 17;
    const Image src = fusiontest::Noise(w, h, 11);
    auto p = EnhanceParams(kSubSharpen);
    p->p[0][0] = 0.0f;
    p->p[1][0] = 0.7f;
    // The result equals the source itself and not its round trip, and the weight of 0.7 has no
    // influence at strength 0.
    EXPECT_EQ(EnhanceRunOp(kSubSharpen, w, h, src, *p), src);
}

TEST_F(Enhance, SubSharpenWeightZeroUsesTheOwnLuminanceOnly)
{
    const int w = 31, h = 17;
    const Image src = fusiontest::Noise(w, h, 12);
    for (float b : {0.3f, 1.0f}) {
        auto p = EnhanceParams(kSubSharpen);
        p->p[0][0] = b;
        p->p[1][0] = 0.0f;
        const Image out = EnhanceRunOp(kSubSharpen, w, h, src, *p);
        for (size_t i = 0; i < src.size(); i += 3) {
            const double L = Plane(src[i], src[i + 1], src[i + 2]) / 65535.0;
            // The 0.001 keeps the division defined for black. Example: L = 0.5 and b = 1 give 0.5
            // / 0.501 = 0.998, so a channel of 20000 becomes about 19960.
            const double gain = (1 - b) + b * L / (L + 0.001);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out[i + c], std::min(65535.0, src[i + c] * gain), 1.0) << i << " b " << b;
        }
    }
}

TEST_F(Enhance, SubSharpenBrightChannelsStopAtFullScale)
{
    // A saturated red pixel above a dark neighbourhood: gain above 1.
    Image img = Grey(3, 3, 2000);
    // Red already sits at full scale, so with a gain above 1 it has to stop at 65535 instead of
    // wrapping. Green has headroom, and its rise by more than a fifth proves that the gain really
    // was above 1.
    SetPixel(img, 3, 1, 1, 65535, 20000, 20000);
    auto p = EnhanceParams(kSubSharpen);
    p->p[0][0] = 1.0f;
    p->p[1][0] = 1.0f;
    const Image out = EnhanceRunOp(kSubSharpen, 3, 3, img, *p);
    EXPECT_EQ(At(out, 3, 1, 1, 0), 65535);
    EXPECT_GT(At(out, 3, 1, 1, 1), 20000 * 1.2);
}

TEST_F(Enhance, SubSharpenCallsCompoundInTheChainsSequence)
{
    // The chain: n calls in place with rising weight, then one more.
    const int w = 40, h = 30, n = 3;
    const Image src = fusiontest::Noise(w, h, 13);
    auto p = EnhanceParams(kSubSharpen);
    p->p[0][0] = 0.4f;
    Image chained = src, stepwise = src;
    for (int i = 1; i <= n + 1; ++i) {
        // For n = 3 the divisor is (1.7 - 1/18) * 3 = 4.933, so the weights are about 0.203, 0.405
        // and 0.608, and the extra fourth call uses 1.
        p->p[1][0] = i <= n ? float(i) / ((1.7f - float(n - 2) / 18.0f) * float(n)) : 1.0f;
        chained = EnhanceRunInPlace(kSubSharpen, w, h, chained, *p);
        const Image next = EnhanceRunOp(kSubSharpen, w, h, stepwise, *p);
        EXPECT_NE(next, stepwise) << "call " << i;
        stepwise = next;
        // Comparing after each call pins down the first one where overwriting the source would
        // have leaked into a neighbour's result.
        EXPECT_EQ(chained, stepwise) << "call " << i;
    }
}

// ---- Brightness, contrast and gamma ---------------------------------------------------------

TEST_F(Enhance, BasicToolsMidSlidersKeepTheImage)
{
    // Every 16-bit value as a grey: the gamma table's index and the store each
    // truncate once, so a value comes back one lower (the unit round trip) or,
    // for 192 of them, two lower; never higher.
    const int w = 256, h = 256;
    // 256 * 256 = 65536 pixels, one for each 16-bit value. The index divided by 3 gives the three
    // channels of a pixel the same value.
    Image src(size_t(w) * h * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned short>(i / 3);
    auto p = EnhanceParams(kBasicTools);
    const Image out = EnhanceRunOp(kBasicTools, w, h, src, *p);
    int twoLower = 0;
    for (size_t i = 0; i < src.size(); i += 3) {
        const int d = int(src[i]) - int(out[i]);
        ASSERT_GE(d, 0) << src[i];
        ASSERT_LE(d, 2) << src[i];
        twoLower += d == 2;
    }
    EXPECT_LE(twoLower, 192);
}

TEST_F(Enhance, BasicToolsSlidersMapAsTheCurvesSay)
{
    // Greys 0, 0.25, 0.5, 1 under (Helligkeit, Kontrast, Gamma) with mask curve 1.
    const Image greys = {0, 0, 0, 16384, 16384, 16384, 32768, 32768, 32768, 65535, 65535, 65535};
    struct Case
    {
        float bright, contrast, gamma;
    };
    const Case cases[] = {{1.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.0f},
                          {0.7f, 0.8f, 0.3f}, {2.0f, -1.0f, 0.5f}};
    // Brightness is added before contrast scales around 0.5. In the last case 2.0 and -1.0 are
    // clamped to 1 and 0, so B = 1 and C = 0, y is 0.5 for each grey, and all come out near 32767.
    for (const Case& c : cases) {
        auto p = EnhanceParams(kBasicTools);
        p->p[0][0] = c.bright;
        p->p[1][0] = c.contrast;
        p->p[2][0] = c.gamma;
        const Image out = EnhanceRunOp(kBasicTools, 4, 1, greys, *p);
        const double B = (std::clamp(c.bright, 0.0f, 1.0f) - 0.5) * 2, C = std::clamp(c.contrast, 0.0f, 1.0f) * 2;
        const double e = MP_BasicToolsExponent(std::clamp(c.gamma, 0.0f, 1.0f));
        for (size_t i = 0; i < greys.size(); ++i) {
            const double x = greys[i] / 65535.0;
            const double y = std::clamp((B + x - 0.5) * C + 0.5, 0.0, 1.0);
            // The floor mirrors the truncated table index, so the power is taken of the stored
            // step and not of the exact y.
            const double want = std::pow(std::floor(y * 65535) / 65535.0, e) * 65535;
            EXPECT_NEAR(out[i], want, 1.5) << c.bright << " " << c.contrast << " " << c.gamma << " grey " << greys[i];
        }
    }
}

TEST_F(Enhance, BasicToolsGammaExponentRangeAndContinuity)
{
    EXPECT_FLOAT_EQ(MP_BasicToolsExponent(1.0f), 0.005f);
    EXPECT_FLOAT_EQ(MP_BasicToolsExponent(0.0f), 1.995f * 1.995f);
    EXPECT_FLOAT_EQ(MP_BasicToolsExponent(0.5f), 1.0f);
    const float below = MP_BasicToolsExponent(0.4999f), above = MP_BasicToolsExponent(0.5001f);
    EXPECT_GT(below, 1.0f);
    EXPECT_LT(above, 1.0f);
    EXPECT_NEAR(below, 1.0f, 1e-3f);
    EXPECT_NEAR(above, 1.0f, 1e-3f);
    EXPECT_NEAR(below, 1.000199f * 1.000199f, 1e-5f);  // squared above 1
}

}  // namespace enhance_test
