// Focus blur against a single-precision reference of the bilateral window and
// the cosine falloff, worked out here on small images.
#include "engine/operators/structure/mp_structure_blur.h"
#include "engine/runtime/mp_operator_shared.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace structure_focus_test {

namespace {

using optest::At;
using optest::Image;

class StructureFocus : public optest::OperatorTest
{
};

// Record of a focus run: sliders, centre, combo, lx for the window radius.
MP_Params FocusParams(float blur, float radius, float cx = 0.5f, float cy = 0.5f, float mult = 8.0f)
{
    MP_Params p{};
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.loopstep = 1;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = mult;
    p.kernel_exponent = 2.0f;
    p.p[0][0] = blur;
    p.p[1][0] = radius;
    p.p[2][0] = cx;
    p.p[2][1] = cy;
    p.p[3][0] = 0;
    p.p[3][1] = 100;
    // As the pipeline does: radius trunc(p0 * 500 * psf), at least 1.
    MP_calcKernelWidths(std::max(1, int(blur * 500.0f * p.previewscalingfactor)), &p);
    return p;
}

struct FocusReference
{
    Image out;      // the finished pixels
    Image blurred;  // the window means alone, truncated
};

// The driver's arithmetic in the same single-precision steps.
FocusReference ReferenceFocus(const Image& src, int w, int h, const MP_Params& p, int hh, int s)
{
    std::vector<int> lum(size_t(w) * h);
    const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    for (size_t i = 0; i < lum.size(); ++i)
        lum[i] = std::min(65535, (wr * src[3 * i] + wg * src[3 * i + 1] + wb * src[3 * i + 2]) >> 14);
    const float fh = float(hh);
    const float t = 65535.0f / (2.0f * fh * fh);
    auto M = [&](int kx, int ky) {
        const float k = float(kx * kx + ky * ky) * t;
        return g_afExpTable[k < 65535.0f ? int(k) : 65535];
    };
    auto R = [](int d) { return 1.0f / (float(std::abs(d)) * MP_INV65535 + 0.25f); };
    const float z = 2.0f - std::fabs(std::pow(1.0f - p.p[1][0], 0.33f) * 1.99f);
    const float fw = float(w), fhh = float(h), m = std::min(fw, fhh), iw = 1.0f / fw, ih = 1.0f / fhh;
    FocusReference r{Image(src.size()), Image(src.size())};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int lc = lum[size_t(y) * w + x];
            int ky0 = -hh;
            while (y + ky0 < 0)
                ky0 += s;
            const int ky1 = std::min(hh, h - 1 - y);
            float sr = 0, sg = 0, sb = 0, sw = 0;
            for (int ky = ky0; ky <= ky1; ky += s) {
                const int n = p.lx[500 + ky];
                int kx0 = -n;
                while (x + kx0 < 0)
                    kx0 += s;
                for (int kx = kx0; kx <= std::min(n, w - 1 - x); kx += s) {
                    const size_t q = size_t(y + ky) * w + size_t(x + kx);
                    const float g = M(kx, ky) * R(lum[q] - lc);
                    sr += g * float(src[3 * q]);
                    sg += g * float(src[3 * q + 1]);
                    sb += g * float(src[3 * q + 2]);
                    sw += g;
                }
            }
            const float b[3] = {sr / sw, sg / sw, sb / sw};
            const float dx = (float(x) * iw - p.p[2][0]) * fw / m, dy = (float(y) * ih - p.p[2][1]) * fhh / m;
            const float d = dx * dx + dy * dy + z * z;
            const float a = (z * z * (z * z)) / (d * d);
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * w + x) * 3 + c;
                r.out[i] = static_cast<unsigned short>(int(a * float(src[i]) + (1.0f - a) * b[c]));
                r.blurred[i] = static_cast<unsigned short>(int(b[c]));
            }
        }
    return r;
}

TEST_F(StructureFocus, WindowHalfSizeAndStep)
{
    struct Case
    {
        float blur, mult, psf;
        int loopstep;
        int h, s;
    };
    const Case cases[] = {
        {0.75f, 8, 1, 1, 329, 47},   // 375 - 375 mod 47
        {0.0001f, 8, 1, 1, 1, 1},    // h 0 becomes 1, s = loopstep
        {0.0001f, 8, 1, 3, 1, 3},
        {1.0f, 8, 2, 1, 441, 63},    // 1000 limited to 500: s = 1 + 62, 500 - 500 mod 63
        {0.1f, 0, 1, 1, 1, 51},      // a zeroed multiplier counts as 1: s = 1 + 50
        {0.0001f, 0, 1, 0, 1, 1},    // loopstep 0: the step is still 1
        {0.03f, 8, 1, 1, 14, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blur " << c.blur << " mult " << c.mult << " psf " << c.psf);
        MP_Params p{};
        p.loopstep = c.loopstep;
        p.previewscalingfactor = c.psf;
        p.unit_kernel_multiplier = 1;
        p.cpu_loopstep_mulitplier = c.mult;
        const MP_Footprint f = MP_BlurWindow(c.blur, &p);
        EXPECT_EQ(f.radius, c.h);
        EXPECT_EQ(f.step, c.s);
    }
}

TEST_F(StructureFocus, MatchesTheReferenceWithClippedWindows)
{
    struct Case
    {
        float blur, radius, cx, cy;
        int h, s;
    };
    // h 3 step 1 and h 14 step 2 (windows reach over every edge of the image).
    const Case cases[] = {
        {0.006f, 0.5f, 0.5f, 0.5f, 3, 1},
        {0.03f, 0.5f, 0.3f, 0.7f, 14, 2},
        {0.03f, 0.0f, 0.5f, 0.5f, 14, 2},
        {0.03f, 1.0f, 0.0f, 1.0f, 14, 2},
    };
    const int w = 40, h = 30;
    const Image img = structtex::DetailImage(w, h);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blur " << c.blur << " radius " << c.radius);
        const MP_Params p = FocusParams(c.blur, c.radius, c.cx, c.cy);
        const MP_Footprint f = MP_BlurWindow(c.blur, &p);
        ASSERT_EQ(f.radius, c.h);
        ASSERT_EQ(f.step, c.s);
        const Image out = optest::RunOp("MP_calcPixelFocus", w, h, img, p);
        EXPECT_EQ(out, ReferenceFocus(img, w, h, p, c.h, c.s).out);
    }
}

TEST_F(StructureFocus, CentreKeepsItsValueAndRadiusZeroBlursTheRest)
{
    const int w = 64, h = 48;
    const Image img = structtex::DetailImage(w, h);
    for (float radius : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(radius);
        const MP_Params p = FocusParams(0.03f, radius);
        const Image out = optest::RunOp("MP_calcPixelFocus", w, h, img, p);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(At(out, w, 32, 24, c), At(img, w, 32, 24, c), 1);
        if (radius > 0.0f)
            continue;
        // z about 0.01: a quarter of the short side off the centre the sharp
        // share is below 1e-5, so the pixel is its window mean.
        const Image blurred = ReferenceFocus(img, w, h, p, 14, 2).blurred;
        int far = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (x - 32) / 48.0f, dy = (y - 24) / 48.0f;
                if (dx * dx + dy * dy < 0.0625f)
                    continue;
                ++far;
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(At(out, w, x, y, c), At(blurred, w, x, y, c), 1) << x << "," << y;
            }
        EXPECT_GT(far, w * h / 2);
        EXPECT_NE(out, img);
    }
}

TEST_F(StructureFocus, FlatImageStaysFlat)
{
    const int w = 33, h = 21;
    for (unsigned short v : {0, 1, 257, 40000, 65535}) {
        const Image flat = optest::Grey(w, h, v);
        const Image out = optest::RunOp("MP_calcPixelFocus", w, h, flat, FocusParams(0.03f, 0.0f));
        for (unsigned short o : out)
            ASSERT_NEAR(o, v, 1) << v;
    }
}

TEST_F(StructureFocus, LayeredFinishAndShapes)
{
    const int w = 40, h = 30;
    const Image img = structtex::DetailImage(w, h);
    const MP_Params plain = FocusParams(0.03f, 0.3f);
    const Image ref = optest::RunOp("MP_calcPixelFocus", w, h, img, plain);
    // A method that keeps the effect: the layered task on the unit scale.
    MP_Params keep = plain;
    keep.p[3][0] = optest::kKeepMethod;
    const Image layered = optest::RunOp("MP_calcPixelFocus", w, h, img, keep);
    for (size_t i = 0; i < img.size(); ++i)
        ASSERT_NEAR(layered[i], ref[i], 2) << i;
    // Outside the centre shape the source comes back through the unit scale.
    MP_Params shaped = plain;
    optest::AddCentreShape(&shaped, 4);
    const Image out = optest::RunOp("MP_calcPixelFocus", w, h, img, shaped);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(At(out, w, 0, 0, c), optest::RoundTrip(At(img, w, 0, 0, c)));
        EXPECT_EQ(At(out, w, w - 1, h - 1, c), optest::RoundTrip(At(img, w, w - 1, h - 1, c)));
    }
    EXPECT_NE(out, optest::RoundTrip(img));
}

TEST_F(StructureFocus, ThreadsInPlaceAndFailures)
{
    const int w = 45, h = 200;
    const Image img = structtex::DetailImage(w, h);
    const MP_Params p = FocusParams(0.03f, 0.2f, 0.4f, 0.6f);
    MP_InitThreadCount(1);
    const Image one = optest::RunOp("MP_calcPixelFocus", w, h, img, p);
    for (int threads : {3, 8}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelFocus", w, h, img, p), one) << threads;
    }
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelFocus", w, h, img, p), one);
    // The luminance map, then the scratch image.
    for (int fail : {1, 2}) {
        SCOPED_TRACE(fail);
        MP_SetAllocFailAt(fail);
        EXPECT_EQ(optest::RunOp("MP_calcPixelFocus", w, h, img, p, -1), Image(img.size(), 7));
        MP_SetAllocFailAt(0);
    }
    // A zeroed record (multiplier 0, loopstep 0, no lx) runs.
    MP_Params zero{};
    zero.p[0][0] = 0.2f;
    zero.p[3][1] = 100;
    zero.previewscalingfactor = 1;
    zero.unit_kernel_multiplier = 1;
    EXPECT_EQ(optest::RunOp("MP_calcPixelFocus", w, h, img, zero).size(), img.size());
    // A 3 x 3 image and a one-pixel image.
    for (int side : {1, 3}) {
        const Image small = structtex::DetailImage(side, side);
        optest::RunOp("MP_calcPixelFocus", side, side, small, FocusParams(0.5f, 0.5f));
    }
}

void AbortOnFirstFocusProgress(int, float)
{
    MP_UI_SetCalcAbort(1);
}

TEST_F(StructureFocus, AbortLeavesTheImageAsItWas)
{
    // Three passes on one thread; the abort after the first leaves the
    // scratch half written, and nothing of it may reach the image.
    const int w = 24, h = 200;
    const Image img = structtex::DetailImage(w, h);
    const MP_Params params = FocusParams(0.03f, 0.2f);
    MP_InitThreadCount(1);
    for (bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace);
        MP_SetProgressHook(AbortOnFirstFocusProgress);
        Image src = img;
        Image dst(img.size(), 7);
        MP_Params p = params;
        const int rc = MP_ExecuteKernelCPU("MP_calcPixelFocus", w, h, src.data(), inPlace ? src.data() : dst.data(),
                                           6, 6, &p, -1, 0.0f, 0.0f);
        MP_SetProgressHook(nullptr);
        MP_UI_SetCalcAbort(0);
        EXPECT_NE(rc, 0);
        EXPECT_EQ(src, img);
        if (!inPlace)
            EXPECT_EQ(dst, Image(img.size(), 7));
    }
}

}  // namespace

}  // namespace structure_focus_test
