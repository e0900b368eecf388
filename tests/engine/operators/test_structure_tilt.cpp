// Tilt shift, colour gradient and brightness gradient against single-precision
// references worked out here on small images.
#include "engine/operators/structure/mp_structure_blur.h"
#include "engine/runtime/mp_operator_shared.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include <algorithm>
#include <cmath>
#include <string>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace structure_tilt_test {

namespace {

using optest::At;
using optest::Image;

// The fixture's tests run tilt drivers by name through optest::RunOp and compare the pixels with
// references computed here from the same MP_Params. Blur and colour gradient are recomputed for
// the whole image, while the brightness gradient is checked on one row and on black images, where
// the weight can be worked out by hand. The references repeat the drivers' order of float
// operations and their truncations, since most comparisons demand equal 16-bit values. The last
// test uses a single-threaded run as the reference for other thread counts and for in-place work.
class StructureTilt : public optest::OperatorTest
{
};

// Value initialisation sets every row to 0, so a test fills in just the rows its operator reads
// and gets the plain path unless it writes a method into the combo row. The three luminance
// weights add up to 1, which gives white a luminance of 1 once they are divided by 65535.
MP_Params TiltBaseParams()
{
    MP_Params p{};
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.loopstep = 1;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 8.0f;
    p.kernel_exponent = 2.0f;
    return p;
}

// The end points are fractions of the image size and sit in four consecutive entries, so p.p[row]
// can be passed straight to TiltRefDistance2 as its line.
void SetTiltLine(MP_Params& p, int row, float x1, float y1, float x2, float y2)
{
    p.p[row][0] = x1;
    p.p[row][1] = y1;
    p.p[row][2] = x2;
    p.p[row][3] = y2;
}

// TiltShift: radius slider, "Breite", "Farbe", the line, combo; lx as the pipeline fills it.
MP_Params TiltShiftParams(float radius, float width, float colour, float y1 = 0.5f, float y2 = 0.5f)
{
    MP_Params p = TiltBaseParams();
    p.p[0][0] = radius;
    p.p[1][0] = width;
    p.p[2][0] = colour;
    SetTiltLine(p, 3, 0.0f, y1, 1.0f, y2);
    p.p[4][0] = 0;
    p.p[4][1] = 100;
    // ReferenceTiltShift reads the row half-widths from p.lx, so this call has to come before the
    // parameters are used. The lower bound of 1 covers radius sliders below 0.002, where the
    // product truncates to 0.
    MP_calcKernelWidths(std::max(1, int(radius * 500.0f)), &p);
    return p;
}

// Squared distance from (u, v) to the infinite line through both points: lambda is not clamped, so
// the ends do not matter. For the line (0, 0.5) to (1, 0.5) and the point (0.3, 0.9), l is 1,
// lambda 0.3, a 0 and b 0.4, which gives 0.16.
float TiltRefDistance2(const float* line, float u, float v, bool divide)
{
    const float ex = line[2] - line[0], ey = line[3] - line[1];
    float l = ex * ex + ey * ey;
    // Coinciding points give l = 0. The substitute avoids 0 / 0; ex and ey are 0 as well, so
    // lambda becomes 0 and the result is the distance to the point.
    if (!(l > 0.0f))
        l = 0.001f;
    const float d = (u - line[0]) * ex + (v - line[1]) * ey;
    // Both forms agree mathematically but can round differently in single precision. The blur
    // reference asks for the division and the colour reference for the reciprocal, because their
    // results are compared for equality.
    const float lambda = divide ? d / l : d * (1.0f / l);
    const float a = u - (line[0] + lambda * ex), b = v - (line[1] + lambda * ey);
    return a * a + b * b;
}

// The plain TiltShift task in the driver's single-precision steps.
Image ReferenceTiltShift(const Image& src, int w, int h, const MP_Params& p, int hh, int s)
{
    // The exponent runs from 0.001 at width 0 to 3.991 at width 1. A larger exponent lowers the
    // weights between 0 and 1, so the sharp band around the line gets wider.
    const float q = p.p[1][0] * 3.99f + 0.001f;
    const float ct = MP_TiltShiftColourExponent(p.p[2][0]);
    const float ln2 = std::pow(std::log(2.0f), ct);
    // A logarithmic curve that maps 65535 to 1, and 0 to 0 as long as ct is above 0. With ct = 0
    // each entry is 1, even entry 0, because pow(0, 0) is 1.
    auto T1 = [&](int i) { return std::pow(std::log(1.0f + float(i) * MP_INV65535), ct) / ln2; };
    auto T2 = [&](int i) { return std::pow(float(i) * MP_INV65535, q); };
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * w + x) * 3;
            float c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = float(src[i + k]) * MP_INV65535;
            // The factor 2 makes the weight reach 1 at half an image away from the line. With the
            // line at 0.5, row 0 has distance 0.5, d = 1 and therefore L = 1.
            const float d = std::sqrt(TiltRefDistance2(p.p[3], float(x) / float(w), float(y) / float(h), true)) * 2.0f;
            const float L = T2(int(std::min(d, 1.0f) * 65535.0f));
            // Pixels with a weight up to 0.025 skip the window and keep their colour until the
            // curve below. At width 0.5 the exponent is 1.996, so this covers d up to about 0.157.
            if (L > 0.025f) {
                long long sum[3] = {0, 0, 0};
                int count = 0;
                int ky0 = -hh;
                // The start moves in whole steps instead of being clamped to the border, which
                // keeps the sampling grid in phase with the pixel. With hh 14, s 2 and y 3 it goes
                // from -14 to -2 and reads row 1; clamping would start at offset -3 and sample
                // other rows.
                while (y + ky0 < 0)
                    ky0 += s;
                for (int ky = ky0; ky <= std::min(hh, h - 1 - y); ky += s) {
                    // Entry 500 is the centre row of the window, and the entries around it hold
                    // the half-width for each row offset, so the window need not be a rectangle.
                    const int n = p.lx[500 + ky];
                    int kx0 = -n;
                    while (x + kx0 < 0)
                        kx0 += s;
                    for (int kx = kx0; kx <= std::min(n, w - 1 - x); kx += s) {
                        for (int k = 0; k < 3; ++k)
                            sum[k] += At(src, w, x + kx, y + ky, k);
                        // Near the borders fewer samples fall inside the image, so the mean
                        // divides by the samples really taken. The sums are integers, which makes
                        // them exact whatever the order of summation.
                        ++count;
                    }
                }
                // The same window mean is blended in three times, which leaves (1 - L)^3 of the
                // original colour. At L = 0.5 that is 0.125 instead of 0.5. Folding the passes
                // into one formula could change the rounding and break the equality.
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 3; ++k)
                        c[k] = (1.0f - L) * c[k] + L * (float(sum[k]) * (MP_INV65535 / float(count)));
            }
            float nc[3];
            for (int k = 0; k < 3; ++k)
                nc[k] = T1(int(c[k] * 65535.0f));
            const float den = nc[0] + nc[1] + nc[2];
            // P scales the curved channels back to the channel sum they had before the curve. With
            // ct = 0 the colour (0.6, 0.3, 0) curves to (1, 1, 1) and P is 0.3, so the pixel turns
            // grey at its mean. A den of 0 occurs for black, where P = 1 avoids dividing by zero.
            const float P = den > 0.0f ? (c[0] + c[1] + c[2]) / den : 1.0f;
            for (int k = 0; k < 3; ++k)
                out[i + k] = static_cast<unsigned short>(int(std::min(1.0f, nc[k] * P) * 65535.0f));
        }
    return out;
}

TEST_F(StructureTilt, DerivedExponents)
{
    const struct
    {
        // The first three ct values are 2.5 times the slider and the last one is not, so both
        // halves of the slider are covered. For gamma, 6.859 is 1.9 cubed and 3.048625 is 1.45
        // cubed, while 0.5 is the neutral position.
        float slider, ct, gamma;
    } cases[] = {
        {0.0f, 0.0f, 6.859f}, {0.25f, 0.625f, 3.048625f}, {0.5f, 1.25f, 1.0f}, {1.0f, 6.25f, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        EXPECT_FLOAT_EQ(MP_TiltShiftColourExponent(c.slider), c.ct);
        EXPECT_NEAR(MP_TiltGammaExponent(c.slider), c.gamma, 1e-4f);
    }
    // A line whose points coincide measures to that point.
    const float point[4] = {0.25f, 0.5f, 0.25f, 0.5f};
    const STiltLine L = MP_TiltLine(point);
    EXPECT_FLOAT_EQ(L.l, 0.001f);
    for (bool divide : {true, false}) {
        // On the point itself the distance is 0. The second position is 0.3 and 0.4 away from it,
        // so the squared distance is 0.25 for both ways of dividing.
        EXPECT_FLOAT_EQ(MP_TiltDistance2(L, 0.25f, 0.5f, divide), 0.0f);
        EXPECT_FLOAT_EQ(MP_TiltDistance2(L, 0.55f, 0.9f, divide), 0.3f * 0.3f + 0.4f * 0.4f);
    }
    const float diagonal[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The corner (1, 0) projects to (0.5, 0.5): l is 2, lambda 0.5, and the squared distance 0.25
    // + 0.25.
    EXPECT_NEAR(MP_TiltDistance2(MP_TiltLine(diagonal), 1.0f, 0.0f, false), 0.5f, 1e-6f);
}

// Compares whole images for equality. The four cases vary window size, sampling step, falloff,
// colour exponent and the slope and height of the line.
TEST_F(StructureTilt, TiltShiftMatchesTheReference)
{
    struct Case
    {
        float radius, width, colour, y1, y2;
    };
    const Case cases[] = {
        {0.006f, 0.5f, 0.5f, 0.5f, 0.5f},  // h 3, step 1
        {0.03f, 0.2f, 0.8f, 0.1f, 0.9f},   // h 14, step 2, slanted line
        {0.03f, 1.0f, 0.2f, 0.5f, 0.5f},
        {0.006f, 0.5f, 0.5f, 0.3f, 0.3f},
    };
    const int w = 40, h = 30;
    const Image img = structtex::DetailImage(w, h);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " colour " << c.colour);
        const MP_Params p = TiltShiftParams(c.radius, c.width, c.colour, c.y1, c.y2);
        // The reference takes its radius and step from this helper, so it follows the window the
        // helper derives from the slider, including a coarser step for large radii.
        const MP_Footprint f = MP_BlurWindow(c.radius, &p);
        EXPECT_EQ(optest::RunOp("MP_calcPixelTiltShift", w, h, img, p), ReferenceTiltShift(img, w, h, p, f.radius, f.step));
    }
}

TEST_F(StructureTilt, TiltShiftOnTheLineAndColourZero)
{
    const int w = 16, h = 8;
    const Image img = structtex::DetailImage(w, h);
    // Row 4 lies on the line: no blur there, only the colour curve, which
    // "Farbe" 0 flattens to 1: each pixel becomes the grey of its channel mean.
    const MP_Params p = TiltShiftParams(0.03f, 0.5f, 0.0f);
    const Image out = optest::RunOp("MP_calcPixelTiltShift", w, h, img, p);
    for (int x = 0; x < w; ++x) {
        float mean = 0;
        for (int c = 0; c < 3; ++c)
            mean += At(img, w, x, 4, c) * MP_INV65535;
        // A tolerance of 1 is needed because the mean is computed here in another order than in
        // the driver, and the driver's result is truncated to an integer.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(At(out, w, x, 4, c), mean / 3.0f * 65535.0f, 1.0f) << x;
    }
    // Far from the line the window mean is mixed in: the picture changes
    // beyond the grey conversion.
    Image grey = img;
    // Applies the grey conversion alone. Comparing row 0 with this image, not with the source,
    // keeps the colour curve from being counted as blur.
    for (size_t i = 0; i < img.size(); i += 3) {
        const float m = (img[i] * MP_INV65535 + img[i + 1] * MP_INV65535 + img[i + 2] * MP_INV65535) / 3.0f;
        grey[i] = grey[i + 1] = grey[i + 2] = static_cast<unsigned short>(m * 65535.0f);
    }
    int changed = 0;
    for (int x = 0; x < w; ++x)
        changed += std::abs(At(out, w, x, 0) - At(grey, w, x, 0)) > 2;
    // Row 0 has the full weight of 1. More than 8 of its 16 pixels must differ by over 2 steps,
    // which rounding alone would not produce.
    EXPECT_GT(changed, w / 2);
}

TEST_F(StructureTilt, TiltColorKeepsLuminanceOrTints)
{
    const int w = 24, h = 16;
    const Image img = structtex::DetailImage(w, h);
    // With keep 0 the tint may change the luminance; with keep 1 each pixel is rescaled to its
    // source luminance.
    for (float keep : {0.0f, 1.0f}) {
        SCOPED_TRACE(keep);
        MP_Params p = TiltBaseParams();
        p.p[0][0] = 0.5f;
        p.p[1][0] = keep;
        SetTiltLine(p, 2, 0.1f, 0.4f, 0.9f, 0.6f);
        p.p[3][2] = 0.9f;
        p.p[3][3] = 0.8f;
        p.p[3][4] = 0.45f;
        p.p[4][1] = 100;
        const Image out = optest::RunOp("MP_calcPixelTiltColor", w, h, img, p);
        const float wr = p.lumr / 65535.0f, wg = p.lumg / 65535.0f, wb = p.lumb / 65535.0f;
        for (int y = 0; y < h; ++y) {
            // u is accumulated by adding 1 / w, not computed as x / w. The sum gathers its own
            // rounding, and ASSERT_EQ below depends on it.
            float u = 0.0f;
            for (int x = 0; x < w; ++x, u += 1.0f / float(w)) {
                const float L = std::min(1.0f, 1.0f * 2.0f * std::sqrt(TiltRefDistance2(p.p[2], u, float(y) * (1.0f / float(h)), false)));
                float c[3], t[3];
                for (int k = 0; k < 3; ++k)
                    c[k] = At(img, w, x, y, k);
                const float lum = wr * c[0] + wg * c[1] + wb * c[2];
                // The tint is scaled by the pixel's luminance and mixed in by L. A grey pixel with
                // lum 0.5 at L = 1 and tint (0.9, 0.8, 0.45) becomes about (29491, 26214, 14745),
                // with lt 0.395. With keep 1, f is then 0.5 / 0.396, about 1.263.
                for (int k = 0; k < 3; ++k)
                    t[k] = lum * (p.p[3][2 + k] * 65535.0f) * L + (1.0f - L) * c[k];
                const float lt = wr * t[0] + wg * t[1] + wb * t[2];
                // The 0.001 keeps black pixels from dividing by zero, at the price of a slightly
                // low luminance in dark areas.
                const float f = 1.0f - keep + keep * lum / (lt + 0.001f);
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(At(out, w, x, y, k), int(std::min(65535.0f, t[k] * f))) << x << "," << y;
                float lo = 0;
                for (int k = 0; k < 3; ++k)
                    lo += (k == 0 ? wr : k == 1 ? wg : wb) * At(out, w, x, y, k);
                if (keep == 0.0f) {
                    for (int k = 0; k < 3; ++k)  // the tinted colour itself
                        ASSERT_EQ(At(out, w, x, y, k), int(std::min(65535.0f, t[k])));
                } else if (std::max({t[0] * f, t[1] * f, t[2] * f}) < 65535.0f && lt > 0.05f) {
                    ASSERT_NEAR(lo, lum, 0.03f * lum + 1e-4f) << x << "," << y;  // the source luminance
                }
            }
        }
    }
}

TEST_F(StructureTilt, TiltGammaNeutralSoftnessAndTables)
{
    const int w = 16, h = 8;
    const Image img = structtex::DetailImage(w, h);
    auto params = [](float bright, float soft, float method) {
        MP_Params p = TiltBaseParams();
        p.p[0][0] = bright;
        p.p[1][0] = soft;
        SetTiltLine(p, 2, 0.0f, 0.0f, 1.0f, 0.0f);  // the top edge: distance = y / h
        p.p[3][0] = method;
        p.p[3][1] = 100;
        return p;
    };
    // "Helligkeit" 0.5: gamma 1, the image comes back up to the conversions.
    const Image plain = optest::RunOp("MP_calcPixelTiltGamma", w, h, img, params(0.5f, 0.5f, 0));
    const Image layered = optest::RunOp("MP_calcPixelTiltGamma", w, h, img, params(0.5f, 0.5f, optest::kKeepMethod));
    for (size_t i = 0; i < img.size(); ++i) {
        // At gamma 1 a pixel can still lose a step in the float conversions. The layered path gets
        // 2 steps of tolerance instead of 1.
        ASSERT_LE(std::abs(int(plain[i]) - int(img[i])), 1) << i;
        ASSERT_LE(std::abs(int(layered[i]) - int(img[i])), 2) << i;
    }
    // Row 4 lies at distance 0.5: "Weichheit" 0 weights by the distance
    // (B = 8192), 1 by its cube (B = 2048); gamma 6.859 at "Helligkeit" 0.
    const float g = MP_TiltGammaExponent(0.0f);
    for (const auto& [soft, B] : {std::pair{0.0f, 8192}, std::pair{1.0f, 2048}}) {
        SCOPED_TRACE(soft);
        const Image out = optest::RunOp("MP_calcPixelTiltGamma", w, h, img, params(0.0f, soft, 0));
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int C = At(img, w, x, 4, c);
                // A channel value of 0 is looked up as 1, so black also has a nonzero base. The
                // power is truncated to an integer before blending, as a table entry would be.
                const int T = int(std::pow(float(std::max(1, C)) * MP_INV65535, g) * 65535.0f);
                // A 14-bit fixed-point blend whose weights add up to 16384, so the sum stays below
                // 2^31. For C = 32768, T is 564: B = 8192 gives 16666 and B = 2048 gives 28742.
                ASSERT_EQ(At(out, w, x, 4, c), (T * B + C * (16384 - B)) >> 14) << x;
            }
    }
    // Far from the line (distance 1 and more) the gamma takes full effect: a
    // black image becomes Ti[0] on the plain path, stays 0 on the layered one.
    const Image black = optest::Grey(4, 4, 0);
    auto far = [](float bright, float method) {
        MP_Params p = TiltBaseParams();
        p.p[0][0] = bright;
        p.p[1][0] = 0.5f;
        // The line lies two image heights above the top edge, so each row is at least 2 away and
        // the weight is at its limit.
        SetTiltLine(p, 2, 0.0f, -2.0f, 1.0f, -2.0f);
        p.p[3][0] = method;
        p.p[3][1] = 100;
        return p;
    };
    EXPECT_EQ(optest::RunOp("MP_calcPixelTiltGamma", 4, 4, black, far(1.0f, 0)),
              optest::Grey(4, 4, static_cast<unsigned short>(int(std::pow(MP_INV65535, 0.1f) * 65535.0f))));
    // The fixed number anchors the result independently of the pow expression used in the
    // expectation above.
    EXPECT_EQ(At(optest::RunOp("MP_calcPixelTiltGamma", 4, 4, black, far(1.0f, 0)), 4, 0, 0), 21618);
    EXPECT_EQ(optest::RunOp("MP_calcPixelTiltGamma", 4, 4, black, far(1.0f, optest::kKeepMethod)), black);
}

TEST_F(StructureTilt, ThreadsInPlaceAndFailures)
{
    const int w = 37, h = 200;
    const Image img = structtex::DetailImage(w, h);
    MP_Params shift = TiltShiftParams(0.03f, 0.3f, 0.7f, 0.2f, 0.8f);
    MP_Params colour = TiltBaseParams();
    colour.p[0][0] = 0.5f;
    colour.p[1][0] = 0.5f;
    SetTiltLine(colour, 2, 0.1f, 0.4f, 0.9f, 0.6f);
    colour.p[3][2] = 0.9f;
    colour.p[4][1] = 100;
    MP_Params gamma = TiltBaseParams();
    gamma.p[0][0] = 0.25f;
    gamma.p[1][0] = 0.5f;
    SetTiltLine(gamma, 2, 0.1f, 1.0f, 0.9f, 1.0f);
    gamma.p[3][1] = 100;
    const struct
    {
        const char* name;
        MP_Params p;
        // The combo row differs because the brightness gradient has no tint row between its line
        // and the combo; the geometry row follows directly after it.
        int comboRow, geometryRow;
    } ops[] = {
        {"MP_calcPixelTiltShift", shift, 4, 5},
        {"MP_calcPixelTiltColor", colour, 4, 5},
        {"MP_calcPixelTiltGamma", gamma, 3, 4},
    };
    for (const auto& op : ops) {
        for (bool layered : {false, true}) {
            SCOPED_TRACE(std::string(op.name) + (layered ? " layered" : " plain"));
            MP_Params p = op.p;
            if (layered) {
                p.p[op.comboRow][1] = 70;
                optest::AddCentreShape(&p, op.geometryRow);
            }
            MP_InitThreadCount(1);
            const Image one = optest::RunOp(op.name, w, h, img, p);
            EXPECT_NE(one, img);
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(optest::RunOp(op.name, w, h, img, p), one) << threads;
            }
            // The thread count is still 8 here. In place, rows already written could feed later
            // windows of the blur, so the result must equal the run with separate buffers.
            EXPECT_EQ(optest::RunInPlace(op.name, w, h, img, p), one);
            const Image tiny = structtex::DetailImage(3, 3);
            // A 3 x 3 image is smaller than the blur window, so the window is cut off on all
            // sides. The returned pixels are not compared.
            optest::RunOp(op.name, 3, 3, tiny, p);
        }
    }
    // TiltShift's scratch image.
    MP_SetAllocFailAt(1);
    EXPECT_EQ(optest::RunOp("MP_calcPixelTiltShift", w, h, img, shift, -1), Image(img.size(), 7));
}

}  // namespace

}  // namespace structure_tilt_test
