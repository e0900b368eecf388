// Oil paint and pencil drawings: the darker-count rule over an 8-sample
// footprint, flat areas, the smallest radius, a reference of the footprint
// walk (step grid, clipped and wrapped columns), the pencil formulas on flat
// areas, the difference table, panorama wrap, thread counts, in place and
// the scratch failure.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_operator_shared.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace paint_oil_pencil_test {

namespace {

using optest::Image;

class PaintOil : public optest::OperatorTest
{
};
class PaintPencil : public optest::OperatorTest
{
};

// The footprint the pipeline builds for the oil paint radius p0 * 500 * psf.
MP_Params OilRecord(float radius)
{
    // A radius setting of 0.02 gives widths for 10 pixels; the minimum of 1 covers a setting of 0.
    MP_Params p = creativetest::Record(1);
    p.p[0][0] = radius;
    MP_calcKernelWidths(std::max(1, int(radius * 500.0f)), &p);
    return p;
}

// The fast variant by hand: footprint of the dispatcher's lx, rows and
// columns on the step grid from -r (cut at the image), or wrapped columns.
Image OilReference(const Image& src, int w, int h, MP_Params p, bool panorama)
{
    const float rv = p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier;
    // The cap matches the width table, which is read at 500 + dy for rows from -500 to 500.
    const int r0 = rv >= 500.0f ? 500 : int(rv);
    // p is a copy, so rebuilding the widths for the final radius leaves the caller's record alone.
    MP_calcKernelWidths(std::max(1, r0), &p);
    // Larger radii are sampled more coarsely: radius 10 with multiplier 4 and loopstep 0 gives
    // step 2, while multiplier 1000 adds nothing and the minimum of 1 applies.
    int step = p.loopstep + r0 / std::max(1, int(p.cpu_loopstep_mulitplier));
    step = std::max(1, step);
    // Rounding down to a multiple of the step lets the row grid from -r pass through the centre
    // row: 7 with step 2 becomes 6. A radius of 0 is raised to 1 below.
    int r = r0 - r0 % step;
    if (r < 1)
        r = 1;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned short* c = &src[(size_t(y) * w + x) * 3];
            const int64_t bright = int64_t(c[0]) + c[1] + c[2];
            int64_t sum[3] = {0, 0, 0};
            int t = 0, j = 0;
            int dy = -r;
            // The two modes cut the top differently. With y = 3, r = 10 and step 2, the plain walk
            // stays on its grid and starts at -2, while the panorama walk starts at the image
            // edge, at -3.
            if (panorama)
                dy = std::max(-r, -y);
            else
                while (y + dy < 0)
                    dy += step;
            for (; dy <= std::min(r, h - 1 - y); dy += step) {
                // The half width of this footprint row; entry 500 is the centre row.
                const int hw = p.lx[500 + dy];
                int dx = -hw;
                if (!panorama)
                    while (x + dx < 0)
                        dx += step;
                const int dxEnd = panorama ? hw : std::min(hw, w - 1 - x);
                for (; dx <= dxEnd; dx += step) {
                    // The second modulo handles negative columns. Column -50 in an image 23 wide
                    // leaves -4 after the first and 19 after the second. A footprint wider than
                    // the image counts some columns several times.
                    const int col = ((x + dx) % w + w) % w;
                    const unsigned short* s = &src[(size_t(y + dy) * w + col) * 3];
                    for (int k = 0; k < 3; ++k)
                        sum[k] += s[k];
                    ++t;
                    // Strictly darker, so the centre pixel is part of t but never of j.
                    if (int64_t(s[0]) + s[1] + s[2] < bright)
                        ++j;
                }
            }
            unsigned short* o = &out[(size_t(y) * w + x) * 3];
            // The centre keeps its colour when more than a quarter and fewer than three quarters
            // of the samples are darker. For t = 8 that means j from 3 to 5; otherwise the pixel
            // becomes the mean.
            const bool keep = (t >> 2) < j && j < ((3 * t) >> 2);
            // Multiplying by the reciprocal and then truncating is part of the expected result; a
            // plain integer division could differ by one.
            for (int k = 0; k < 3; ++k)
                o[k] = keep ? c[k] : static_cast<unsigned short>(float(sum[k]) * (1.0f / float(t)));
        }
    return out;
}

TEST_F(PaintOil, DarkerCountOverEightSamples)
{
    // An 8 x 1 image inside the footprint of every pixel: 8 samples; the
    // first pixel is the centre, j of the seven others are darker.
    for (int j = 0; j <= 7; ++j) {
        Image src = optest::Grey(8, 1, 30000);
        for (int k = 1; k <= 7; ++k) {
            const unsigned short v = k <= j ? 1000 : 60000;
            optest::SetPixel(src, 8, k, 0, v, v, v);
        }
        // Radius 10 spans all eight columns from the first pixel, so t is 8 there.
        const Image out = optest::RunOp("MP_calcPixelOilpaint", 8, 1, src, OilRecord(0.02f));
        // For j = 2 the sum is 30000 + 2000 + 300000 = 332000 and the mean 41500; for j = 3 the
        // centre's 30000 stays.
        const int64_t sum = 30000 + int64_t(j) * 1000 + int64_t(7 - j) * 60000;
        const unsigned short mean = static_cast<unsigned short>(float(sum) * (1.0f / 8.0f));
        const bool keep = j >= 3 && j <= 5;
        EXPECT_EQ(optest::At(out, 8, 0, 0), keep ? 30000 : mean) << "darker " << j;
    }
    // All eight darker than the centre: the mean.
    Image src = optest::Grey(8, 1, 1000);
    // The seven neighbours are darker than the bright centre. j = 7 is above the range 3 to 5, so
    // the mean 67000 / 8 = 8375 replaces it.
    optest::SetPixel(src, 8, 0, 0, 60000, 60000, 60000);
    const Image out = optest::RunOp("MP_calcPixelOilpaint", 8, 1, src, OilRecord(0.02f));
    EXPECT_EQ(optest::At(out, 8, 0, 0), static_cast<unsigned short>(float(67000) * (1.0f / 8.0f)));
}

TEST_F(PaintOil, FlatAreaKeepsItsColourAndZeroRadiusIsOne)
{
    const Image flat = fusiontest::Flat(9, 7, 1234, 40000, 777);
    // No sample is darker than another, so j is 0 and each pixel takes the mean, which is the flat
    // colour itself.
    EXPECT_EQ(optest::RunOp("MP_calcPixelOilpaint", 9, 7, flat, OilRecord(0.25f)), flat);
    // r0 = 0: radius 1, so the middle pixel sees only its two neighbours.
    Image row = optest::Grey(5, 1, 0);
    optest::SetPixel(row, 5, 1, 0, 100, 100, 100);
    optest::SetPixel(row, 5, 2, 0, 50, 50, 50);
    optest::SetPixel(row, 5, 3, 0, 200, 200, 200);
    const Image out = optest::RunOp("MP_calcPixelOilpaint", 5, 1, row, OilRecord(0.0f));
    // Neither 100 nor 200 is darker than 50, so the mean 350 / 3, cut to 116, is written. With
    // radius 2 the two black ends would count as darker, j = 2 of 5, and the 50 would stay.
    EXPECT_EQ(optest::At(out, 5, 2, 0), static_cast<unsigned short>(350.0f * (1.0f / 3.0f)));
}

TEST_F(PaintOil, FootprintWalkMatchesReference)
{
    const int w = 23, h = 17;
    const Image src = creativetest::Noise(w, h, 3);
    // The third case is the one with a coarse grid: radius 10 and multiplier 4 give step 2. In the
    // others the step works out to 1.
    struct Case
    {
        float radius;
        int loopstep;
        float multiplier;
        bool panorama;
    } cases[] = {{0.008f, 0, 1000.0f, false}, {0.012f, 1, 1000.0f, false}, {0.02f, 0, 4.0f, false},
                 {0.012f, 1, 1000.0f, true},  {0.1f, 0, 1000.0f, true}};  // 50: wider than the image
    for (const Case& c : cases) {
        MP_Params p = OilRecord(c.radius);
        p.loopstep = c.loopstep;
        p.cpu_loopstep_mulitplier = c.multiplier;
        MP_calcKernelWidths(std::max(1, int(c.radius * 500.0f)), &p);
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        EXPECT_EQ(optest::RunOp("MP_calcPixelOilpaint", w, h, src, p), OilReference(src, w, h, p, c.panorama))
            << c.radius << " " << c.loopstep << " " << c.panorama;
    }
}

TEST_F(PaintOil, RadiusAboveFiveHundredIsCapped)
{
    const int w = 9, h = 6;
    const Image src = creativetest::Noise(w, h, 8);
    MP_Params big = OilRecord(1.0f);
    // Asks for three times the radius of the other record. Both have to end at 500, so the two
    // outputs must be identical.
    big.unit_kernel_multiplier = 3.0f;
    MP_Params cap = OilRecord(1.0f);
    EXPECT_EQ(optest::RunOp("MP_calcPixelOilpaint", w, h, src, big), optest::RunOp("MP_calcPixelOilpaint", w, h, src, cap));
}

struct SRunSetting
{
    const char* name;
    MP_Params params;
};

// Each operator appears at full opacity and with a partial one, which takes the blend with the
// source. The opacity row follows the settings: row 1 for oil, row 3 for the pencils.
std::vector<SRunSetting> PaintSettings()
{
    MP_Params oil = OilRecord(0.012f);
    MP_Params oilOpacity = oil;
    oilOpacity.p[1][1] = 60.0f;
    MP_Params pencil = creativetest::Record(3);
    pencil.previewscalingfactor = 0.2f;  // radius 5
    // The pencil radius is 25 times the preview factor, so the widths are built for 5.
    MP_calcKernelWidths(5, &pencil);
    pencil.p[0][0] = 0.75f;
    pencil.p[1][0] = 0.5f;
    optest::SetCurve(&pencil, 2, 1.0f, 0.4f);
    MP_Params pencilOpacity = pencil;
    pencilOpacity.p[3][1] = 55.0f;
    return {{"MP_calcPixelOilpaint", oil},           {"MP_calcPixelOilpaint", oilOpacity},
            {"MP_calcPixelPencilPaint", pencil},     {"MP_calcPixelPencilPaint", pencilOpacity},
            {"MP_calcPixelColorPencilPaint", pencil}, {"MP_calcPixelColorPencilPaint", pencilOpacity}};
}

TEST_F(PaintOil, ThreadsInPlaceAndScratchFailure)
{
    const int w = 31, h = 27;
    const Image src = creativetest::Noise(w, h, 21);
    for (const SRunSetting& s : PaintSettings())
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            MP_InitThreadCount(1);
            const Image one = optest::RunOp(s.name, w, h, src, s.params);
            MP_InitThreadCount(3);
            EXPECT_EQ(optest::RunOp(s.name, w, h, src, s.params), one) << s.name;
            MP_InitThreadCount(8);
            EXPECT_EQ(optest::RunOp(s.name, w, h, src, s.params), one) << s.name;
            EXPECT_EQ(optest::RunInPlace(s.name, w, h, src, s.params), one) << s.name;
            // Guards against an operator that copies its input, which would pass the comparisons
            // above.
            EXPECT_NE(one, src) << s.name;
            // The scratch image, then (panorama) the wrap table.
            for (int failAt = 1; failAt <= 1 + panorama; ++failAt) {
                // The failure is armed for one call and cleared right after it; the call must
                // return -1 and leave 7 in every output sample.
                MP_SetAllocFailAt(failAt);
                const Image out = optest::RunOp(s.name, w, h, src, s.params, -1);
                MP_SetAllocFailAt(0);
                EXPECT_EQ(out, Image(src.size(), 7)) << s.name;
            }
        }
}

MP_Params PencilRecord(float curve)
{
    MP_Params p = creativetest::Record(3);
    p.p[0][0] = 0.75f;
    p.p[1][0] = 0.5f;
    // Equal values at both ends make the curve constant, so the share of the drawing is the same
    // at every brightness.
    optest::SetCurve(&p, 2, curve, curve);
    MP_calcKernelWidths(25, &p);
    return p;
}

TEST_F(PaintPencil, FlatAreaGivesCurveBlend)
{
    const Image flat = fusiontest::Flat(12, 9, 10000, 30000, 50000);
    for (const char* name : {"MP_calcPixelPencilPaint", "MP_calcPixelColorPencilPaint"}) {
        const Image out = optest::RunOp(name, 12, 9, flat, PencilRecord(0.5f));
        // Read after the run because the kernel fills this shared table.
        const float F = g_afSharedLUT2[optest::Plane(10000, 30000, 50000)];
        ASSERT_NEAR(F, 0.5f, 1e-4f);
        for (int c = 0; c < 3; ++c) {
            const float S = float(flat[size_t(c)]) * (65537.0f / 4294967296.0f);
            // A flat area has no lines, so the drawing is white paper with value 1 and F mixes it
            // with the source. At F = 0.5 the red sample 10000 comes out at about 37768, halfway
            // to 65535.
            const float e = F + (1.0f - F) * S;
            EXPECT_NEAR(optest::At(out, 12, 5, 4, c), e * 65535.0f, 1.0f) << name << c;
        }
        for (size_t i = 0; i < out.size(); i += 3)
            ASSERT_EQ(out[i], out[0]) << name;
        // F = 0: the source comes back (the colour pencil through the unit scale).
        const Image noise = creativetest::Noise(12, 9, 5);
        // The colour pencil converts to unit floats and back even at F = 0, so its result is
        // compared with that round trip and not with the raw samples.
        const bool colour = std::string(name) == "MP_calcPixelColorPencilPaint";
        EXPECT_EQ(optest::RunOp(name, 12, 9, noise, PencilRecord(0.0f)), colour ? optest::RoundTrip(noise) : noise)
            << name;
    }
}

TEST_F(PaintPencil, DarkerByOneCountsAsEqual)
{
    const Image flat = optest::Grey(6, 6, 1000);
    MP_Params p = PencilRecord(1.0f);
    // Run for its side effect: it fills the difference table for setting 0.75, which the checks
    // below read.
    optest::RunOp("MP_calcPixelPencilPaint", 6, 6, flat, p);
    const int c = 5000;
    // The index is 65536 plus sample minus centre, so the value of c cancels out and the
    // difference alone counts. A sample one darker than the centre reads 0, just like an equal
    // one.
    EXPECT_EQ(g_afSharedMirrorLUT[65536 - c + (c - 1)], 0.0f);
    EXPECT_EQ(g_afSharedMirrorLUT[65536 - c + c], 0.0f);
    // At 0.75 the exponent is 1 - 0.86 + 0.001 = 0.141, which lifts the smallest difference of 1 /
    // 65535 to about 0.21.
    const float gamma = (1.0f - (0.16f * 0.75f + 0.74f)) + 0.001f;
    EXPECT_FLOAT_EQ(g_afSharedMirrorLUT[65536 - c + (c + 1)], std::pow(65537.0f / 4294967296.0f, gamma));
    // The darker side is shifted by one: two darker gives the same value as one brighter.
    EXPECT_FLOAT_EQ(g_afSharedMirrorLUT[65536 - c + (c - 2)], std::pow(65537.0f / 4294967296.0f, gamma));
    // A strong step draws a line: darker than the paper on both sides of it.
    Image step = optest::Grey(80, 8, 60000);
    for (int y = 0; y < 8; ++y)
        for (int x = 40; x < 80; ++x)
            optest::SetPixel(step, 80, x, y, 0, 0, 0);
    const Image out = optest::RunOp("MP_calcPixelPencilPaint", 80, 8, step, p);
    // Curve 1 hides the source, so column 0, more than 25 columns from the step, is blank paper at
    // 65535 although the source there is 60000. Column 39 touches the step and gets the line.
    EXPECT_EQ(optest::At(out, 80, 0, 4), 65535);
    EXPECT_LT(optest::At(out, 80, 39, 4), 60000);
}

TEST_F(PaintPencil, PanoramaFirstColumnReachesTheLast)
{
    const int w = 40, h = 5;
    Image src = optest::Grey(w, h, 50000);
    for (int y = 0; y < h; ++y)
        for (int x = w - 6; x < w; ++x)
            optest::SetPixel(src, w, x, y, 0, 0, 0);
    MP_Params p = PencilRecord(1.0f);
    p.p[0][0] = 1.0f;
    p.previewscalingfactor = 0.2f;  // radius 5
    MP_calcKernelWidths(5, &p);
    const Image plain = optest::RunOp("MP_calcPixelPencilPaint", w, h, src, p);
    MP_UI_SetPanoramaMode(1);
    const Image wrapped = optest::RunOp("MP_calcPixelPencilPaint", w, h, src, p);
    EXPECT_EQ(optest::At(plain, w, 0, 2), 65535);
    EXPECT_LT(optest::At(wrapped, w, 0, 2), optest::At(plain, w, 0, 2));
    // Column 20 sees nothing but the even grey from 15 to 25 in both modes, so wrapping must not
    // change it.
    EXPECT_EQ(optest::At(wrapped, w, 20, 2), optest::At(plain, w, 20, 2));
}

}  // namespace

}  // namespace paint_oil_pencil_test
