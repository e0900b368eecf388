// Halftone, frame, black and white, solarize, sine plasma and aging: white
// and untouched images, dot centres, in place against two buffers, the
// frame's exact inside, the local threshold against a reference walk and
// its end at white point 1, the solarize peak, the plasma's flat grey, the
// aging chain through the look seam and its failing step, and the same
// bytes at 1, 3 and 8 threads.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/operators/styles/mp_styles.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <string>

namespace creative_print_test {

namespace {

using creativetest::Image;
using creativetest::Record;

// Runs the print-like operators by name on small synthetic images and compares them with exact
// values, with a reference written out by hand or with a second run of the same operator. Small
// builders fill the parameter record for an operator; the row whose number goes to Record also
// carries the opacity in percent in its second value. The aging tests hook into shared state, the
// step observer and the driver table, and must restore it before they end. The last test runs a
// table of operators at several thread counts against the one-thread result.
class CreativePrint : public optest::OperatorTest
{
};

// A smooth colour ramp with some texture.
Image Ramp(int w, int h)
{
    Image img(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned short* px = &img[(size_t(y) * w + x) * 3];
            // Red rises from left to right and green from top to bottom. The divisors need both
            // sides to be at least 2.
            px[0] = static_cast<unsigned short>(65535 * x / (w - 1));
            px[1] = static_cast<unsigned short>(65535 * y / (h - 1));
            // The remainder is 0 to 16, so blue reaches at most 16 * 3855 = 61680 and fits 16
            // bits.
            px[2] = static_cast<unsigned short>(((x * 7 + y * 13) % 17) * 3855);
        }
    return img;
}

// ---- Halftone ------------------------------------------------------------------------------

MP_Params HalftoneRecord(float size, float intensity, float sharpness)
{
    MP_Params p = Record(3);
    p.p[0][0] = size;
    p.p[1][0] = intensity;
    p.p[2][0] = sharpness;
    return p;
}

TEST_F(CreativePrint, HalftoneLeavesWhiteAndZeroIntensityUnchanged)
{
    const int w = 40, h = 30;
    const Image white = optest::Grey(w, h, 65535);
    // The comparison is with the source itself, not with a converted copy, so untouched pixels
    // must keep their exact 16-bit values.
    EXPECT_EQ(optest::RunOp("MP_calcPixelHalftone", w, h, white, HalftoneRecord(0.1f, 1.0f, 0.5f)), white);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelHalftone", w, h, white, HalftoneRecord(0.1f, 1.0f, 0.5f)), white);
    const Image ramp = Ramp(w, h);
    EXPECT_EQ(optest::RunOp("MP_calcPixelHalftone", w, h, ramp, HalftoneRecord(0.1f, 0.0f, 0.5f)), ramp);
}

TEST_F(CreativePrint, HalftoneDarkensDotCentresAndInPlaceMatchesTwoBuffers)
{
    // Size 0.125: s = 8, h = 8. Grid rows at y = -16, 0, 16, ..; the row at
    // y = 0 starts at x = -16, so (0, 0), (16, 0) and (32, 16 - 8 .. ) are centres.
    const int w = 48, h = 40;
    const Image dark = optest::Grey(w, h, 6000);
    const Image out = optest::RunOp("MP_calcPixelHalftone", w, h, dark, HalftoneRecord(0.125f, 1.0f, 0.0f));
    EXPECT_EQ(optest::At(out, w, 16, 0), 0);
    EXPECT_EQ(optest::At(out, w, 32, 0), 0);
    EXPECT_EQ(optest::At(out, w, 24, 16), 0);  // second row: x = -8 + 16 k
    // This pixel is about 5.7 away from the nearest centre, (16, 0), where a dot of sharpness 0 no
    // longer reaches full black.
    EXPECT_GT(optest::At(out, w, 20, 4), 0);
    for (unsigned short v : out)
        ASSERT_LE(v, 6000);

    // Overlapping dots read the source only, so drawing in place is the same.
    const Image ramp = Ramp(w, h);
    for (float size : {0.05f, 0.125f, 0.3f}) {
        MP_Params p = HalftoneRecord(size, 0.8f, 0.3f);
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelHalftone", w, h, ramp, p),
                  optest::RunOp("MP_calcPixelHalftone", w, h, ramp, p))
            << size;
        // Partial opacity makes overlaps visible: a second dot that read the destination would
        // blend an already blended pixel again.
        p.p[3][1] = 60.0f;
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelHalftone", w, h, ramp, p),
                  optest::RunOp("MP_calcPixelHalftone", w, h, ramp, p))
            << size;
    }
}

TEST_F(CreativePrint, HalftoneBlendsByOpacityAndFailsWithoutScratch)
{
    const int w = 30, h = 20;
    const Image ramp = Ramp(w, h);
    MP_Params p = HalftoneRecord(0.1f, 1.0f, 0.2f);
    const Image full = optest::RunOp("MP_calcPixelHalftone", w, h, ramp, p);
    p.p[3][1] = 50.0f;
    const Image half = optest::RunOp("MP_calcPixelHalftone", w, h, ramp, p);
    // The tolerance of 1 covers the truncated average here and the conversion of the blended value
    // back to 16 bits.
    for (size_t i = 0; i < ramp.size(); ++i)
        ASSERT_NEAR(int(half[i]), (int(ramp[i]) + int(full[i])) / 2, 1) << i;
    MP_SetAllocFailAt(1);
    const Image none = optest::RunOp("MP_calcPixelHalftone", w, h, ramp, p, -1);
    // The countdown goes back to 0 before the check, so that later runs can allocate again
    // whatever the outcome.
    MP_SetAllocFailAt(0);
    EXPECT_EQ(none, Image(ramp.size(), 7));
}

// ---- Frame ---------------------------------------------------------------------------------

MP_Params BorderRecord(float rounding, float width)
{
    MP_Params p = Record(3);
    p.p[0][0] = rounding;
    p.p[1][0] = width;
    // Three different channel values make a swapped channel show up in the frame colour.
    p.p[2][2] = 1.0f;
    p.p[2][3] = 0.25f;
    p.p[2][4] = 0.0f;
    return p;
}

TEST_F(CreativePrint, BorderHasAnExactHardInside)
{
    const int w = 100, h = 50;
    const Image src = creativetest::Noise(w, h, 21);
    const Image out = optest::RunOp("MP_calcPixelBorder", w, h, src, BorderRecord(0.0f, 0.5f));
    // The conversion truncates: 0.25 * 65535 = 16383.75 becomes 16383.
    const unsigned short frame[3] = {65535, static_cast<unsigned short>(int(0.25f * 65535.0f)), 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The frame takes 16 pixels at the left and top, but 17 at the right (83 to 99) and at
            // the bottom (33 to 49). With rounding 0 there is no mixed pixel between, so both
            // sides compare exactly.
            const bool inside = y >= 16 && y <= 32 && x >= 16 && x <= 82;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(optest::At(out, w, x, y, c), inside ? optest::At(src, w, x, y, c) : frame[c])
                    << x << "," << y;
        }
}

TEST_F(CreativePrint, BorderRoundingSoftensTheInnerEdgeOnly)
{
    const int w = 100, h = 50;
    const Image src = optest::Grey(w, h, 20000);
    const Image out = optest::RunOp("MP_calcPixelBorder", w, h, src, BorderRecord(0.6f, 0.5f));
    EXPECT_EQ(optest::At(out, w, 50, 25, 0), 20000);    // the middle keeps the source
    EXPECT_EQ(optest::At(out, w, 5, 25, 0), 65535);     // in the frame
    // Size and width are those of the hard-edged test, where (16, 16) is the first inside pixel
    // and keeps the source. Here the rounding must give it a partial share of the frame.
    const unsigned short edge = optest::At(out, w, 16, 16, 0);  // the inner corner
    EXPECT_GT(edge, 20000);  // towards the frame colour
    EXPECT_LT(edge, 65535);
    // Opacity only: frame pixels mix with the source in floats.
    MP_Params p = BorderRecord(0.6f, 0.5f);
    p.p[3][1] = 40.0f;
    const Image mixed = optest::RunOp("MP_calcPixelBorder", w, h, src, p);
    // 65537 / 2^32 is 1 / 65535 to within float precision, so S is about 0.3052. At 40 % the red
    // frame pixel becomes 0.6 * 20000 + 0.4 * 65535 = 38214, and the blue one 12000.
    const float S = 20000.0f * (65537.0f / 4294967296.0f);
    EXPECT_NEAR(optest::At(mixed, w, 5, 25, 0), (0.6f * S + 0.4f * 1.0f) * 65535.0f, 1.0f);
    EXPECT_NEAR(optest::At(mixed, w, 5, 25, 2), (0.6f * S + 0.4f * 0.0f) * 65535.0f, 1.0f);
    EXPECT_NEAR(optest::At(mixed, w, 50, 25, 0), 20000, 1);
}

// ---- Black and white -----------------------------------------------------------------------

MP_Params BlackWhiteRecord(int radius, float whitepoint)
{
    MP_Params p = Record(3);
    // The small addend keeps truncation from losing a step: radius 3 becomes 0.0061, which is 3.05
    // on the scale of 500 and still gives 3.
    p.p[0][0] = float(radius) / 500.0f + 0.0001f;
    p.p[1][0] = whitepoint;
    // A curve flat at 1 applies the effect in full at any brightness; the curve test below
    // replaces it with one at 0.
    optest::SetCurve(&p, 2, 1.0f, 1.0f);
    MP_calcKernelWidths(radius, &p);
    return p;
}

// The threshold by hand: every footprint offset inside the image (or
// wrapped), bins of the 8-bit luminance, the first bin whose running sum
// passes (int)(n * f), at most all 256.
Image BlackWhiteReference(const Image& src, int w, int h, const MP_Params& p, int r, bool panorama)
{
    // The luminance weights become 14-bit integers. A 16-bit channel times a 14-bit weight gives
    // 30 bits, and the shift by 22 keeps the top 8: with weights adding up to 16384, grey 32768
    // lands in bin 128.
    const int64_t wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    std::vector<int> plane(size_t(w) * size_t(h));
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = int(((wr * src[3 * i] + wg * src[3 * i + 1] + wb * src[3 * i + 2]) >> 22) & 255);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int bins[256] = {};
            int n = 0;
            for (int dy = -r; dy <= r; ++dy) {
                // Rows outside the image are dropped in panorama mode as well; only columns wrap.
                if (y + dy < 0 || y + dy >= h)
                    continue;
                // lx holds the half width of a footprint row, with the centre row at index 500, so
                // r must not exceed 500.
                const int l = p.lx[500 + dy];
                for (int dx = -l; dx <= l; ++dx) {
                    int xx = x + dx;
                    // The remainder of a negative number is negative in C++, hence the added w: at
                    // w = 23, column -3 gives -3, then 20.
                    if (panorama)
                        xx = ((xx % w) + w) % w;
                    else if (xx < 0 || xx >= w)
                        continue;
                    ++bins[plane[size_t(y + dy) * w + xx]];
                    ++n;
                }
            }
            // With n = 49 and f = 0.5, t is 24 and the walk stops at the bin that holds the 25th
            // darkest pixel. At f = 0 the first bin in use is enough.
            const int t = int(float(n) * p.p[1][0]);
            int sum = 0, k = 0;
            while (k < 256) {
                // k moves on before the test, so it ends one past the bin that exceeded t. At f =
                // 1 the sum reaches n but cannot exceed it, and the walk ends at k = 256.
                sum += bins[k++];
                if (sum > t)
                    break;
            }
            const unsigned short* s = &src[(size_t(y) * w + x) * 3];
            // The pixel itself is judged by its full 16-bit luminance; only the histogram uses the
            // 8-bit plane. Taking the plane here would change pixels close to the threshold.
            const float Y = p.lumr * (s[0] * (65537.0f / 4294967296.0f)) + p.lumg * (s[1] * (65537.0f / 4294967296.0f)) +
                            p.lumb * (s[2] * (65537.0f / 4294967296.0f));
            const unsigned short v = Y >= float(k) / 256.0f ? 65535 : 0;
            for (int c = 0; c < 3; ++c)
                out[(size_t(y) * w + x) * 3 + c] = v;
        }
    return out;
}

TEST_F(CreativePrint, BlackWhiteThresholdsByTheLocalHistogram)
{
    const int w = 23, h = 17;
    const Image src = creativetest::Noise(w, h, 31);
    for (bool panorama : {false, true})
        for (float f : {0.0f, 0.3f, 0.5f, 0.9f}) {
            // The mode is a global setting outside the record, so it has to be set before the
            // operator runs. The reference gets the same choice as an argument.
            MP_UI_SetPanoramaMode(panorama ? 1 : 0);
            const MP_Params p = BlackWhiteRecord(4, f);
            EXPECT_EQ(optest::RunOp("MP_calcPixelBlackWhite", w, h, src, p),
                      BlackWhiteReference(src, w, h, p, 4, panorama))
                << panorama << " " << f;
            // Neighbours come from the luminance plane: in place is the same.
            EXPECT_EQ(optest::RunInPlace("MP_calcPixelBlackWhite", w, h, src, p),
                      optest::RunOp("MP_calcPixelBlackWhite", w, h, src, p));
        }
}

TEST_F(CreativePrint, BlackWhiteAtWhitePointOneEndsAfterAllBins)
{
    const int w = 12, h = 9;
    Image src = creativetest::Noise(w, h, 33);
    // White converts to exactly 1 in float, since 65535 * 65537 / 2^32 = 1 - 2^-32 rounds up to
    // 1.0f. That lets this pixel meet a threshold of 256 / 256.
    optest::SetPixel(src, w, 3, 3, 65535, 65535, 65535);
    const Image out = optest::RunOp("MP_calcPixelBlackWhite", w, h, src, BlackWhiteRecord(3, 1.0f));
    // k = 256: only a luminance of 1 reaches the threshold.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(optest::At(out, w, x, y), (x == 3 && y == 3) ? 65535 : 0) << x << "," << y;
}

TEST_F(CreativePrint, BlackWhiteCurveMixesAndTheRadiusStopsAt500)
{
    const int w = 16, h = 12;
    const Image src = creativetest::Noise(w, h, 35);
    MP_Params p = BlackWhiteRecord(3, 0.5f);
    optest::SetCurve(&p, 2, 0.0f, 0.0f);
    // With the curve at 0 nothing of the effect remains, yet pixels still pass through float and
    // back, so the expected image is the converted source.
    EXPECT_EQ(optest::RunOp("MP_calcPixelBlackWhite", w, h, src, p), optest::RoundTrip(src));
    // A multiplier that asks for radius 2000 reads the footprint of 500.
    MP_Params big = BlackWhiteRecord(500, 0.5f);
    // Exactly 1.0 replaces the builder's 1.0001; a multiplier of 1 then means radius 500 and one
    // of 4 means 2000.
    big.p[0][0] = 1.0f;
    const Image at500 = optest::RunOp("MP_calcPixelBlackWhite", w, h, src, big);
    big.unit_kernel_multiplier = 4.0f;
    EXPECT_EQ(optest::RunOp("MP_calcPixelBlackWhite", w, h, src, big), at500);
    // A radius of 500 takes in the whole 16 x 12 image from any pixel: n is 192, t is 96, and the
    // same threshold applies everywhere.
    EXPECT_EQ(at500, BlackWhiteReference(src, w, h, big, 500, false));
    for (unsigned short v : at500)
        ASSERT_TRUE(v == 0 || v == 65535);
}

// ---- Solarize ------------------------------------------------------------------------------

TEST_F(CreativePrint, SolarizeKeepsTheHueAndFoldsBrightAreas)
{
    // The grey has no hue, and black has a largest channel of 0, so its colour cannot be scaled by
    // dividing through the peak.
    const unsigned short colours[4][3] = {{40000, 20000, 10000}, {1000, 30000, 60000}, {50000, 50000, 50000},
                                          {0, 0, 0}};
    for (const auto& c : colours) {
        const Image src = fusiontest::Flat(3, 2, c[0], c[1], c[2]);
        const Image out = optest::RunOp("MP_calcPixelColorSolarize", 3, 2, src, Record(1));
        const float inv = 65537.0f / 4294967296.0f;
        const float Y = 0.299f * (c[0] * inv) + 0.587f * (c[1] * inv) + 0.114f * (c[2] * inv);
        const int peak = std::max(out[0], std::max(out[1], out[2]));
        // The largest channel, not the luminance, takes the value Y * 0.999. For the first colour
        // Y is 24840 in 16-bit units, so the peak should be near 24815.
        EXPECT_NEAR(peak, Y * 0.999f * 65535.0f, 1.5) << c[0];
        if (c[0] != c[2]) {
            EXPECT_LT(creativetest::HueDistance(creativetest::Hue(&out[0]), creativetest::Hue(&src[0])), 0.1);
        }
    }
    // Stärke 0.2: k = 1.999; a grey of 0.75 gives t = 1.499, which folds to 2 - t.
    MP_Params p = Record(1);
    p.p[0][0] = 0.2f;
    const Image out = optest::RunOp("MP_calcPixelColorSolarize", 2, 2, optest::Grey(2, 2, 49151), p);
    const float Y = 49151.0f / 65535.0f;
    // In 16-bit units: 49151 * 1.999 = 98252.8, and 131070 - 98252.8 is about 32817.
    EXPECT_NEAR(int(out[0]), (2.0f - Y * 1.999f) * 65535.0f, 3.0f);
}

// ---- Sine plasma ---------------------------------------------------------------------------

TEST_F(CreativePrint, SinePlasmaIsFlatGreyWithoutAmplitudes)
{
    const int w = 9, h = 7;
    MP_Params p = Record(9);
    // Rows 0, 3 and 6 are the amplitudes of red, green and blue. They stay at 0, so the values in
    // the other rows must have no influence.
    for (int k : {1, 2, 4, 5, 7, 8})
        p.p[k][0] = 0.7f;
    // The noise must leave no trace, as the plasma replaces the source at full opacity.
    for (unsigned short v : optest::RunOp("MP_calcPixelSinePlasma", w, h, creativetest::Noise(w, h, 3), p))
        ASSERT_EQ(v, 32767);
    p.p[9][0] = float(optest::kKeepMethod);
    for (unsigned short v : optest::RunOp("MP_calcPixelSinePlasma", w, h, creativetest::Noise(w, h, 3), p))
        ASSERT_EQ(v, int(0.5f * 65535.0f));
    // Full at 50 % over black: half of the grey.
    p.p[9][1] = 50.0f;
    for (unsigned short v : optest::RunOp("MP_calcPixelSinePlasma", w, h, optest::Grey(w, h, 0), p))
        ASSERT_EQ(v, int(0.25f * 65535.0f));
}

TEST_F(CreativePrint, SinePlasmaCentreAndSinglePixelSides)
{
    // At the centre u = v = 0: each channel sum is 2.
    MP_Params p = Record(9);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.6f;
    p.p[3][0] = 0.5f;
    const Image out = optest::RunOp("MP_calcPixelSinePlasma", 10, 8, optest::Grey(10, 8, 0), p);
    // Amplitude 1 gives 1.5 * 32767 = 49150.5, cut to 49150; green at 0.5 gives 1.25 * 32767, cut
    // to 40958. Blue has no amplitude and stays at the middle grey.
    EXPECT_EQ(optest::At(out, 10, 5, 4, 0), int((2.0f * 1.0f * 0.25f + 1.0f) * 32767.0f));
    EXPECT_EQ(optest::At(out, 10, 5, 4, 1), int((2.0f * 0.5f * 0.25f + 1.0f) * 32767.0f));
    EXPECT_EQ(optest::At(out, 10, 5, 4, 2), 32767);
    EXPECT_NE(optest::At(out, 10, 0, 0, 0), optest::At(out, 10, 5, 4, 0));
    // One row or one column: no division by a half of 0.
    const Image row = optest::RunOp("MP_calcPixelSinePlasma", 10, 1, optest::Grey(10, 1, 0), p);
    const Image column = optest::RunOp("MP_calcPixelSinePlasma", 1, 8, optest::Grey(1, 8, 0), p);
    // Index 15 is red of pixel 5 and index 12 red of pixel 4, the centres of the row and the
    // column. The side of length 1 must count as coordinate 0 for them to match the
    // two-dimensional centre.
    EXPECT_EQ(row[15], optest::At(out, 10, 5, 4, 0));
    EXPECT_EQ(column[12], optest::At(out, 10, 5, 4, 0));
}

// ---- Aging ---------------------------------------------------------------------------------

struct SAgingCall
{
    // Name and record are copied because the observer only receives pointers, while the test reads
    // the values after the run has ended.
    std::string name;
    MP_Params params;
};

void RecordAgingStep(const char* name, const MP_Params* params, void* ctx)
{
    static_cast<std::vector<SAgingCall>*>(ctx)->push_back({name, *params});
}

MP_Params AgingRecord(float age, float variation)
{
    MP_Params p = Record(3);
    p.p[0][0] = age;
    p.p[1][0] = variation;
    p.p[2][2] = 0.7f;
    p.p[2][3] = 0.5f;
    p.p[2][4] = 0.2f;
    return p;
}

TEST_F(CreativePrint, AgingRunsItsFiveStepsThroughTheLookSeam)
{
    const int w = 24, h = 16;
    const Image src = Ramp(w, h);
    const float A = 0.6f, V = 0.3f;
    std::vector<SAgingCall> calls;
    MP_SetStyleStepObserver(RecordAgingStep, &calls);
    const Image out = optest::RunOp("MP_calcPixelAging", w, h, src, AgingRecord(A, V));
    // The observer holds the address of the local vector, so it must be removed before calls goes
    // out of scope.
    MP_SetStyleStepObserver(nullptr, nullptr);
    const char* names[5] = {"MP_calcPixelFractalGrain", "MP_calcPixelColorIntensity", "MP_calcPixelSepia",
                            "MP_calcPixelBasicTools", "MP_calcPixelFractalGrain"};
    // The checks below index up to calls[4], so a wrong count has to end the test here.
    ASSERT_EQ(calls.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(calls[size_t(i)].name, names[i]);
    const auto& g1 = calls[0].params.p;
    EXPECT_FLOAT_EQ(g1[0][0], 0.13f * A);
    // Variation shifts strength between the two grain steps: at V = 0.3 the first gets about 0.38
    // and the last, from 1 - V, about 0.77.
    EXPECT_FLOAT_EQ(g1[1][0], std::pow(V, 0.81f));
    EXPECT_FLOAT_EQ(g1[2][0], 0.5f + 0.5f * A);
    EXPECT_FLOAT_EQ(g1[3][3], 0.8f);  // midtone curve at 0.2
    EXPECT_FLOAT_EQ(g1[4][1], 100.0f);
    // Age lowers this value from 0.5, here to 0.35; the tools step further down starts from 0.5 as
    // well and reaches 0.38.
    EXPECT_FLOAT_EQ(calls[1].params.p[0][0], 0.5f - 0.25f * A);
    const auto& sepia = calls[2].params.p;
    EXPECT_FLOAT_EQ(sepia[0][1], A);
    EXPECT_FLOAT_EQ(sepia[0][5], 0.6f * A);
    EXPECT_FLOAT_EQ(sepia[0][11], 0.0f);
    // The colour of the aging record, put in row 2 by AgingRecord, arrives in row 1 of the sepia
    // step.
    EXPECT_FLOAT_EQ(sepia[1][2], 0.7f);
    EXPECT_FLOAT_EQ(sepia[1][4], 0.2f);
    EXPECT_FLOAT_EQ(calls[3].params.p[1][0], 0.5f - 0.2f * A);
    EXPECT_FLOAT_EQ(calls[4].params.p[0][0], 0.11f * A);
    EXPECT_FLOAT_EQ(calls[4].params.p[1][0], std::pow(1.0f - V, 0.75f));

    // The chain by hand with the records the seam saw gives the same image.
    Image W(src.size()), in = src;
    for (size_t i = 0; i < calls.size(); ++i) {
        MP_KernelDriverFn* fn = nullptr;
        for (const SStyleDriverEntry& e : g_StyleDriverTable)
            if (calls[i].name == e.name)
                fn = e.driver;
        ASSERT_NE(fn, nullptr);
        // The driver takes a pointer it may write through, so it works on a copy and the recorded
        // call stays as observed.
        MP_Params p = calls[i].params;
        // The first step reads the source and writes W; the later ones run in place on W, so their
        // order matters. The two sixes are the bytes of a pixel with three 16-bit channels.
        ASSERT_EQ(fn(w, h, i == 0 ? in.data() : W.data(), W.data(), 6, 6, &p), 0);
    }
    EXPECT_EQ(out, W);
    EXPECT_NE(out, src);
}

int FailingStep(int, int, unsigned short*, unsigned short*, int, int, MP_Params*)
{
    return -1;
}

TEST_F(CreativePrint, AgingStopsAtAFailingStepAndLeavesTheDestination)
{
    const int w = 10, h = 8;
    const Image src = Ramp(w, h);
    // Fractal grain fails as the very first step, sepia as the third and basic tools as the
    // fourth. In the later cases earlier steps have already produced pixels, which must not show
    // in the destination.
    for (int op : {eSO_FRACTALGRAIN, eSO_SEPIA, eSO_BASICTOOLS}) {
        SStyleDriverEntry& entry = g_StyleDriverTable[op];
        MP_KernelDriverFn* saved = entry.driver;
        entry.driver = FailingStep;
        const Image out = optest::RunOp("MP_calcPixelAging", w, h, src, AgingRecord(0.5f, 0.5f), -1);
        // The driver table is shared by the whole process, so the real driver goes back in before
        // the check and before the next round.
        entry.driver = saved;
        EXPECT_EQ(out, Image(src.size(), 7)) << op;
    }
    MP_SetAllocFailAt(1);
    const Image none = optest::RunOp("MP_calcPixelAging", w, h, src, AgingRecord(0.5f, 0.5f), -1);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(none, Image(src.size(), 7));
}

// ---- Threads -------------------------------------------------------------------------------

TEST_F(CreativePrint, ThreadCountsGiveTheSameBytes)
{
    // The factors keep the values within a byte: at most 15 * 15 = 225, 11 * 20 = 220 and 15 * 9 =
    // 135. Both slots are freed at the end of the test, as they are not tied to its scope.
    creativetest::FillSlot(365, 16, 12, [](int x, int y, unsigned char* px) {
        px[0] = static_cast<unsigned char>(x * 15);
        px[1] = static_cast<unsigned char>(y * 20);
        px[2] = static_cast<unsigned char>((x ^ y) * 9);
    });
    creativetest::FillSlot(481, 12, 16, [](int x, int y, unsigned char* px) {
        px[0] = px[1] = static_cast<unsigned char>(255 - x * 10);
        px[2] = static_cast<unsigned char>(y * 15);
    });
    struct Case
    {
        const char* name;
        // The row that carries the opacity in its second value; it differs between operators, so
        // it is stored with the case. The pairs in rows set the first value of the given row.
        int combo;
        std::vector<std::pair<int, float>> rows;
    };
    const std::vector<Case> cases = {
        {"MP_calcPixelPosterize", 1, {{0, 0.4f}}},
        {"MP_calcPixelPopart", 5, {{0, 0.3f}, {1, 0.4f}, {2, 0.7f}, {3, 0.2f}, {4, 0.5f}}},
        {"MP_calcPixelRybPopart", 5, {{0, 0.12f}, {1, 0.6f}, {2, 0.5f}, {3, 0.5f}, {4, 0.8f}}},
        {"MP_calcPixelPsycho", 4, {{0, 0.3f}, {1, 0.6f}, {2, 0.25f}}},
        {"MP_calcPixelRybPsycho", 4, {{0, 0.7f}, {1, 0.4f}, {2, 0.5f}}},
        {"MP_calcPixelFlags", 2, {{0, 5.0f / 31.0f}, {1, 0.5f}}},
        {"MP_calcPixelHWMotiv", 2, {{0, 1.0f / 17.0f}, {1, 0.7f}}},
        {"MP_calcPixelHalftone", 3, {{0, 0.05f}, {1, 0.8f}, {2, 0.4f}}},
        {"MP_calcPixelBorder", 3, {{0, 0.5f}, {1, 0.3f}}},
        {"MP_calcPixelBlackWhite", 3, {{0, 0.01f}, {1, 0.5f}}},
        {"MP_calcPixelColorSolarize", 1, {{0, 0.4f}}},
        {"MP_calcPixelSinePlasma", 9, {{0, 0.8f}, {1, 0.3f}, {2, 0.6f}, {3, 0.5f}, {4, 0.2f}, {6, 1.0f}, {8, 0.9f}}},
        {"MP_calcPixelAging", 3, {{0, 0.5f}, {1, 0.5f}}},
    };
    // 411 rows do not divide evenly by 8 (51 with 3 left over), so eight threads cannot all get
    // the same number of rows.
    const int w = 150, h = 411;
    const Image src = creativetest::Noise(w, h, 41);
    for (const Case& c : cases)
        for (float opacity : {100.0f, 70.0f}) {
            MP_Params p = Record(c.combo);
            p.p[c.combo][1] = opacity;
            for (const auto& [row, v] : c.rows)
                p.p[row][0] = v;
            // Names are wrapped in std::string because == on two char pointers would compare
            // addresses. These operators also get a sloped curve, which mixes the effect by a
            // varying amount.
            if (std::string(c.name) == "MP_calcPixelPsycho" || std::string(c.name) == "MP_calcPixelRybPsycho")
                optest::SetCurve(&p, 3, 0.3f, 1.0f);
            if (std::string(c.name) == "MP_calcPixelBlackWhite") {
                optest::SetCurve(&p, 2, 0.5f, 1.0f);
                p.loopstep = 1;
                // The case sets p[0][0] to 0.01, which is radius 5 on the scale of 500, so the
                // widths are filled for 5.
                MP_calcKernelWidths(5, &p);
            }
            Image first;
            for (int threads : {1, 3, 8}) {
                MP_InitThreadCount(threads);
                const Image out = optest::RunOp(c.name, w, h, src, p);
                // The one-thread run comes first and becomes the reference for 3 and 8 threads.
                if (first.empty())
                    first = out;
                else
                    EXPECT_EQ(out, first) << c.name << " at " << threads << " threads";
            }
            // An operator that did nothing would also agree at all thread counts, so the result
            // must differ from the source.
            EXPECT_NE(first, src) << c.name;
        }
    MP_FreeImageSlot(365);
    MP_FreeImageSlot(481);
}

}  // namespace

}  // namespace creative_print_test
