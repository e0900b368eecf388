// Glow module: the glow field, Kirlian glow, the flow smoothers, fire and
// smoke against single-precision references worked out here on small images,
// plus thread counts, in place, failing buffers and the float walk.
#include "engine/operators/structure/mp_structure_glow.h"
#include "engine/runtime/mp_operator_shared.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using optest::At;
using optest::Image;

class GlowFieldTest : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        // The forced float walk is a global switch, so it is put back here however the test ended;
        // left on, it would change which walk the following tests run.
        MP_GlowForceFloatWalk(0);
        optest::OperatorTest::TearDown();
    }
};
// This class and the three after it add nothing. They give each group of tests its own name in the
// test list while sharing the TearDown above.
class GlowKirlianTest : public GlowFieldTest
{
};
class GlowFlowTest : public GlowFieldTest
{
};
class GlowFireTest : public GlowFieldTest
{
};
class GlowSmokeTest : public GlowFieldTest
{
};

// Values are scaled by multiplying with this, not by dividing by 65535. The two give different
// bits for some values, as LuminanceBandIsTheScaleForm shows, and the references are compared byte
// for byte in several tests.
constexpr float kGlowK = MP_INV65535;

// A record with the luminance weights, psf, and lx for the glow radius.
MP_Params GlowParams(float psf = 1.0f)
{
    MP_Params p{};
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.loopstep = 1;
    p.previewscalingfactor = psf;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 8.0f;
    p.kernel_exponent = 2.0f;
    // Fills the half-width table lx for the radius in use: psf 1 gives 25, 0.2 gives 5, and 0.01
    // would give 0 and is lifted to 1. The field reference reads the same table, so both sides
    // work on the same footprint.
    MP_calcKernelWidths(std::max(1, int(psf * 25.0f)), &p);
    return p;
}

// Combo row: normal method, full opacity.
void GlowCombo(MP_Params& p, int row)
{
    p.p[row][0] = 0;
    p.p[row][1] = 100;
}

// Bright blobs on a mid-grey ground with a black pixel: contrast to walk from.
Image GlowSpotImage(int w, int h)
{
    // Later writes win, so the order matters: the grey ground, a blob of radius 2 around (w / 3, h
    // / 2), the scattered pixels, and last the black pixel, which tests look up at (2 * w / 3, h /
    // 3).
    Image img = optest::Grey(w, h, 20000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 3, dy = y - h / 2;
            if (dx * dx + dy * dy <= 4)
                optest::SetPixel(img, w, x, y, 60000, 50000, 30000);
            if ((x * 7 + y * 3) % 11 == 0)
                optest::SetPixel(img, w, x, y, 45000, 30000, 52000);
        }
    optest::SetPixel(img, w, (2 * w) / 3, h / 3, 0, 0, 0);
    return img;
}

// ---- Reference of the shared analysis ---------------------------------------------------

std::vector<float> GlowRefPlane(const Image& img, const MP_Params& p)
{
    // Weights are cut to 14-bit integers. 0.299, 0.587 and 0.114 become 4898, 9617 and 1867,
    // together 16382 and not 16384, so a grey of 30000 gives 29996 in the plane. Weights such as
    // 0.25 and 0.5 lose nothing.
    const std::int64_t wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    std::vector<float> L(img.size() / 3);
    for (size_t i = 0; i < L.size(); ++i)
        L[i] = float((img[3 * i] * wr + img[3 * i + 1] * wg + img[3 * i + 2] * wb) >> 14) * kGlowK;
    return L;
}

// The field as the formulas give it, term by term.
Image GlowRefField(const Image& img, int w, int h, const MP_Params& p, int R)
{
    const std::vector<float> L = GlowRefPlane(img, p);
    // An offset i weighs R / (|i| + 1) with the sign of i, and 0 at the centre. With R = 5 that is
    // 2.5 at distance 1 and about 0.83 at distance 5. Wa is the same without the sign and makes up
    // the divisor.
    auto Ws = [&](int i) { return MP_Sign(float(i)) * float(R) / float(std::abs(i) + 1); };
    auto Wa = [&](int i) { return std::fabs(Ws(i)); };
    Image F(img.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            // The centre uses the uncut weights and the neighbours the truncated plane, so on flat
            // grey d can be slightly off 0. The order green, red, blue is part of the result,
            // because single-precision sums depend on it.
            const float Lc = (float(img[3 * i + 1]) * kGlowK) * p.lumg + (float(img[3 * i]) * kGlowK) * p.lumr +
                             (float(img[3 * i + 2]) * kGlowK) * p.lumb;
            float sx = 0, wx = 0, sy = 0, wy = 0, st = 0;
            int m = 0;
            for (int dy = std::max(-R, -y); dy <= std::min(R, h - 1 - y); ++dy) {
                // The table is centred on entry 500, so row offset dy finds its half-width at 500
                // + dy. The limits on dy and dx cut the footprint off at the image edges.
                const int lx = p.lx[500 + dy];
                float sr = 0;
                int cnt = 0;
                for (int dx = std::max(-lx, -x); dx <= std::min(lx, w - 1 - x); ++dx) {
                    // d is positive where the neighbour is darker, so sx grows when the picture
                    // darkens to the right and sinks below 0 when it darkens to the left.
                    const float d = Lc - L[size_t(y + dy) * w + x + dx];
                    sx += d * Ws(dx);
                    wx += Wa(dx);
                    sr += d;
                    ++cnt;
                }
                if (cnt == 0)
                    continue;
                st += sr;
                sy += sr * Ws(dy);
                m += cnt;
                wy += float(cnt) * Wa(dy);
            }
            // A picture one column wide has no horizontal neighbours and wx stays 0; the division
            // is then skipped and the gradient is 0. The same holds for wy in a picture one row
            // high.
            const float gx = wx > 0 ? sx * 10.0f / wx : sx;
            const float gy = wy > 0 ? sy * 10.0f / wy : sy;
            // The mean difference is taken relative to the centre and moved to a middle of 0.5.
            // The 0.001 keeps a black centre from dividing by zero; beside brighter pixels such a
            // centre gets a large negative value, which the clamp below turns into 0.
            const float c = st / (Lc + 0.001f) * (1.0f / float(m)) * 0.5f + 0.5f;
            // Channel 0 is the horizontal gradient, 1 the contrast and 2 the vertical gradient. No
            // gradient gives 0.5, which truncates to 32767, the zero point that the reference
            // walks subtract again.
            const float v[3] = {gx + 0.5f, c, gy + 0.5f};
            for (int ch = 0; ch < 3; ++ch)
                F[3 * i + ch] = static_cast<unsigned short>(int(std::clamp(v[ch], 0.0f, 1.0f) * 65535.0f));
        }
    return F;
}

// The engine's field of img through the shared steps (no smoothing unless blur > 0).
Image GlowEngineField(const Image& img, int w, int h, MP_Params p, int blur = 0)
{
    std::vector<float> lum(size_t(w) * h);
    Image F(img.size());
    MP_GlowBeginJob(w, h, img.data(), nullptr, &p, -1, -1);
    MP_GlowBuildField(w, h, img.data(), lum.data(), F.data(), &p, MP_GlowRadius(&p), blur);
    return F;
}

int GlowSteps(float w0, float q, int limit)
{
    float v = w0;
    for (int n = 1; n <= limit; ++n) {
        v = v * q;
        if (v < 0.0001f)
            return n;
    }
    return limit;
}

// ---- Glow field -----------------------------------------------------------------------------

TEST_F(GlowFieldTest, LuminanceBandIsTheScaleForm)
{
    // Red weight 1: the plane value is the red value, every one of 0..65535.
    const int w = 256, h = 256;
    Image img(size_t(w) * h * 3, 0);
    for (int v = 0; v < 65536; ++v)
        img[3 * size_t(v)] = static_cast<unsigned short>(v);
    MP_Params p = GlowParams();
    p.lumr = 1.0f;
    p.lumg = p.lumb = 0.0f;
    // The plane starts at -1, which no brightness can give, so a pixel that no band wrote fails
    // the comparison.
    std::vector<float> lum(size_t(w) * h, -1.0f);
    MP_GlowBeginJob(w, h, img.data(), nullptr, &p, -1, -1);
    // The band task is run here directly, without MP_GlowBuildField, so the test has to hand it
    // the output plane itself.
    g_GlowJob.lummap = lum.data();
    MP_StructureRunSinglePass(MP_calcLuminanceBand, &p, &g_GlowJob, h);
    int differFromDivision = 0;
    for (int v = 0; v < 65536; ++v) {
        const float scaled = float(v) * kGlowK;
        // The bytes are compared, not the values within a tolerance, so even the last bit of the
        // rounding counts.
        ASSERT_EQ(std::memcmp(&lum[size_t(v)], &scaled, 4), 0) << v;
        differFromDivision += float(v) / 65535.0f != scaled;
    }
    // The division form rounds differently for some values: the alias is the x k form.
    EXPECT_GT(differFromDivision, 0);
}

TEST_F(GlowFieldTest, RadiusAndOffsetTables)
{
    struct Case
    {
        float psf, ukm;
        int R;
    };
    // The radius is 25 times both factors, cut to a whole number and kept within 1 to 499. A psf
    // of 0.01 gives 0.25 and becomes 1; 30 * 0.7 gives 525 and becomes 499. A NaN factor gives 1.
    const Case cases[] = {{1, 1, 25}, {0.01f, 1, 1}, {0, 1, 1}, {2, 1, 50}, {100, 1, 499}, {1, NAN, 1}, {30, 0.7f, 499}};
    for (const Case& c : cases) {
        MP_Params p{};
        p.previewscalingfactor = c.psf;
        p.unit_kernel_multiplier = c.ukm;
        EXPECT_EQ(MP_GlowRadius(&p), c.R) << c.psf << " " << c.ukm;
    }
    MP_GlowFillOffsetTables(7);
    // Entry 500 + i belongs to offset i, from -500 at entry 0 to 500 at entry 1000. With a radius
    // of 7, offset 1 weighs 7 / 2 = 3.5 and offset 500 weighs 7 / 501.
    EXPECT_EQ(MP_GlowWs[500], 0.0f);
    EXPECT_EQ(MP_GlowWa[500], 0.0f);
    EXPECT_EQ(MP_GlowWs[501], 3.5f);
    EXPECT_EQ(MP_GlowWs[499], -3.5f);
    EXPECT_EQ(MP_GlowWa[499], 3.5f);
    EXPECT_EQ(MP_GlowWs[1000], 7.0f / 501.0f);
    EXPECT_EQ(MP_GlowWs[0], -7.0f / 501.0f);
}

TEST_F(GlowFieldTest, FieldMatchesReferenceOnRampFlatAndSpots)
{
    const int w = 40, h = 16;
    MP_Params p = GlowParams(0.2f);  // R = 5
    ASSERT_EQ(MP_GlowRadius(&p), 5);
    Image ramp(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto v = static_cast<unsigned short>(60000 - x * 1400);  // darker to the right
            optest::SetPixel(ramp, w, x, y, v, v, v);
        }
    const Image F = GlowEngineField(ramp, w, h, p);
    EXPECT_EQ(F, GlowRefField(ramp, w, h, p, 5));
    for (int y = 0; y < h; ++y)
        for (int x = 6; x < w - 6; ++x) {
            // The ramp darkens to the right, so channel 0 must lie above its zero point of 32767;
            // the margin of 100 means that mere rounding cannot satisfy the check.
            EXPECT_GT(At(F, w, x, y, 0), 32767 + 100) << x << "," << y;
            // Rows whose footprint is whole above and below: no vertical gradient.
            if (y >= 5 && y < h - 5)
                EXPECT_NEAR(At(F, w, x, y, 2), 32767, 1) << x << "," << y;
        }
    // Flat: with weights whose 14-bit forms are exact, centre and plane agree and
    // all three channels hold 32767 +- 1; with the usual weights the centre
    // differs from the truncated plane by a few units, and the contrast stays
    // below the smallest walk threshold (0.001).
    const Image flat = optest::Grey(w, h, 30000);
    MP_Params exact = p;
    exact.lumr = 0.25f;
    exact.lumg = 0.5f;
    exact.lumb = 0.25f;
    for (unsigned short v : GlowEngineField(flat, w, h, exact))
        EXPECT_NEAR(v, 32767, 1);
    const Image Ff = GlowEngineField(flat, w, h, p);
    EXPECT_EQ(Ff, GlowRefField(flat, w, h, p, 5));
    // This is the contrast measure of the streak references, |value - 0.5| * 2. They take off
    // 0.005 before a streak may start, so a flat area that stays below 0.001 starts none.
    for (size_t i = 1; i < Ff.size(); i += 3)
        EXPECT_LT(std::fabs(float(Ff[i]) * kGlowK - 0.5f) * 2.0f, 0.001f);
    const Image spots = GlowSpotImage(w, h);
    EXPECT_EQ(GlowEngineField(spots, w, h, p), GlowRefField(spots, w, h, p, 5));
    // A black pixel beside brighter ones has the largest contrast (clamped at 0).
    EXPECT_EQ(At(GlowEngineField(spots, w, h, p), w, (2 * w) / 3, h / 3, 1), 0);
    // A hand-filled record with half-widths beyond the tables stays inside them.
    MP_Params wild = p;
    for (int i = 0; i < 1001; ++i)
        wild.lx[i] = 30000;
    EXPECT_EQ(GlowEngineField(spots, w, h, wild).size(), spots.size());
}

TEST_F(GlowFieldTest, SmoothingOnlyWhenRadiusAboveZero)
{
    const int w = 30, h = 20;
    const MP_Params p = GlowParams(0.2f);
    const Image img = GlowSpotImage(w, h);
    const Image raw = GlowEngineField(img, w, h, p, 0);
    const Image blurred = GlowEngineField(img, w, h, p, 2);
    // The images differ as a whole while the middle channel agrees, so the smoothing must show in
    // the two gradient channels.
    EXPECT_NE(raw, blurred);
    for (size_t i = 1; i < raw.size(); i += 3)
        ASSERT_EQ(raw[i], blurred[i]);  // contrast is never blurred
}

TEST_F(GlowFieldTest, WalksEndWhenLeavingLeftOrTop)
{
    const int w = 8, h = 8;
    struct Case
    {
        float x, y, vx, vy;
        int inside;  // moves before the position leaves
    };
    // The first two cases end between -1 and 0: 0.2 - 0.5 is -0.3, which a plain cast to int would
    // turn into pixel 0. The third goes through 1.25 and 0.5 to -0.25, two moves inside; the last
    // goes through 7.75 to 8, one move inside.
    const Case cases[] = {{0.2f, 3, -0.5f, 0, 0}, {3, 0.25f, 0, -0.5f, 0}, {2, 2, -0.75f, 0, 2}, {7.5f, 3, 0.25f, 0, 1}};
    for (const Case& c : cases) {
        MP_GlowFixedWalk a;
        MP_GlowFloatWalk b;
        a.Start(c.x, c.y, MP_GlowUnits(c.vx), MP_GlowUnits(c.vy));
        b.Start(c.x, c.y, MP_GlowUnits(c.vx), MP_GlowUnits(c.vy));
        int na = 0, nb = 0;
        // The cap of 20 ends the loop even for a walk that does not leave the image, so a wrong
        // walk fails the comparison and does not hang the test.
        for (a.Move(); a.Inside(w, h) && na < 20; a.Move())
            ++na;
        for (b.Move(); b.Inside(w, h) && nb < 20; b.Move())
            ++nb;
        EXPECT_EQ(na, c.inside) << c.x << "," << c.y;
        EXPECT_EQ(nb, c.inside) << c.x << "," << c.y;
    }
    EXPECT_EQ(MP_GlowStepLimit(0.001f, 0.5f, 5000), GlowSteps(0.001f, 0.5f, 5000));
    EXPECT_EQ(MP_GlowStepLimit(0.013f, 0.999f, 5000), GlowSteps(0.013f, 0.999f, 5000));
    EXPECT_EQ(MP_GlowStepLimit(0.013f, 1.01f, 5000), 5000);
}

// ---- Kirlian --------------------------------------------------------------------------------

MP_Params KirlianParams(float glaettung, float laenge, float leuchten, float original, float basis, float kohaesion,
                        float unruhe)
{
    MP_Params p = GlowParams();
    const float v[7] = {glaettung, laenge, leuchten, original, basis, kohaesion, unruhe};
    // Seven settings go to field 0 of rows 0 to 6. The tint sits in fields 2 to 4 of row 7, and
    // method and opacity in row 8.
    for (int i = 0; i < 7; ++i)
        p.p[i][0] = v[i];
    p.p[7][2] = 1.0f;
    p.p[7][3] = 0.6f;
    p.p[7][4] = 0.2f;
    GlowCombo(p, 8);
    return p;
}

// The smoothed image of the Kirlian pre-pass, by the real smoothing operator.
Image KirlianSmoothed(const Image& img, int w, int h, const MP_Params& p)
{
    MP_Params copy = MP_GlowPrePassParams(&p, 0.1f, p.p[0][0]);
    // The pre-pass uses a radius of 50 * psf, twice that of the field. The widths are therefore
    // computed on the copy; done on the main record, they would change the footprint of the field.
    MP_calcKernelWidths(int(p.previewscalingfactor * 50.0f), &copy);
    Image in = img, S(img.size());
    EXPECT_EQ(MP_calcPixelImageSmooth(w, h, in.data(), S.data(), 6, 6, &copy), 0);
    return S;
}

// Kirlian with "Basis" 0.5 and no noise: every streak stays on its pixel.
Image KirlianStillReference(const Image& img, int w, int h, const MP_Params& p)
{
    const Image S = KirlianSmoothed(img, w, h, p);
    const Image F = GlowRefField(S, w, h, p, 25);  // contrast is never blurred
    // q is the fade per step, between 0.989 and 0.999 for settings from 0 to 1, and w0 is the
    // first weight. Settings of 0.6 and 0.7 give about 0.9967 and 0.0094, and the weight then
    // needs roughly 1400 steps to fall below 0.0001.
    const float q = std::sqrt(p.p[1][0]) * 0.01f + 0.989f;
    const float w0 = p.p[2][0] * 2.0f * 0.006f + 0.001f;
    const int M = GlowSteps(w0, q, 5000);
    // The tint is brought to length 1, so multiplying all three colour fields by the same positive
    // factor changes nothing in the result.
    const float nr = std::sqrt(p.p[7][2] * p.p[7][2] + p.p[7][3] * p.p[7][3] + p.p[7][4] * p.p[7][4]);
    const float tint[3] = {p.p[7][2] / nr, p.p[7][3] / nr, p.p[7][4] / nr};
    const float reach = std::sqrt(std::sqrt(float(w) * float(h))) * 0.5f * 5000.0f;
    Image out(img.size());
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        std::int64_t A[3] = {0, 0, 0};
        // Contrast above 0.005, times the reach, is the streak length in steps. For 24 x 18 pixels
        // the reach is about 11400, so 0.01 above the threshold gives some 114 steps, while a
        // pixel with contrast 1 is held at M.
        float n = (std::fabs(float(F[3 * i + 1]) * kGlowK - 0.5f) * 2.0f - 0.005f) * reach;
        if (n >= 1.0f) {
            n = std::min(n, float(M));
            float c[3], dc[3], wt = w0;
            for (int ch = 0; ch < 3; ++ch) {
                c[ch] = float(S[3 * i + ch]) * kGlowK;
                dc[ch] = (tint[ch] - c[ch]) * (1.0f / n);
            }
            for (int s = 0; s < int(n); ++s) {
                // Adds are truncated to fixed point with 32 fraction bits. Integer sums do not
                // depend on the order of the adds, unlike float sums, so streaks can be collected
                // by several threads with the same result.
                for (int ch = 0; ch < 3; ++ch)
                    A[ch] += std::int64_t(c[ch] * wt * 4294967296.0f);
                wt = wt * q;
                for (int ch = 0; ch < 3; ++ch)
                    c[ch] += dc[ch];
            }
        }
        for (int ch = 0; ch < 3; ++ch) {
            // The glow is added to the smoothed picture, not to the source, and the sum is clipped
            // at 1 before it goes back to 16 bits.
            const float e = std::min(1.0f, p.p[3][0] * float(S[3 * i + ch]) * kGlowK +
                                               float(double(A[ch]) / 4294967296.0));
            out[3 * i + ch] = static_cast<unsigned short>(int(e * 65535.0f));
        }
    }
    return out;
}

TEST_F(GlowKirlianTest, FlatImageIsTheSmoothedImageTimesOriginal)
{
    const int w = 20, h = 14;
    const Image img = optest::Grey(w, h, 41000);
    for (float original : {1.0f, 0.6f, 0.0f}) {
        // Without contrast no streak starts, so the settings for length, glow and noise have no
        // effect here, although they are well above 0. What remains is the smoothed picture times
        // the fourth setting.
        const MP_Params p = KirlianParams(0.3f, 0.5f, 0.5f, original, 0.3f, 0.7f, 0.5f);
        const Image S = KirlianSmoothed(img, w, h, p);
        Image expect(img.size());
        for (size_t i = 0; i < img.size(); ++i)
            expect[i] = static_cast<unsigned short>(int(std::min(1.0f, original * float(S[i]) * kGlowK) * 65535.0f));
        EXPECT_EQ(optest::RunOp("MP_calcPixelKirlian", w, h, img, p), expect) << original;
    }
}

TEST_F(GlowKirlianTest, BasisHalfKeepsEveryStreakOnItsPixel)
{
    const int w = 24, h = 18;
    const Image img = GlowSpotImage(w, h);
    const MP_Params still = KirlianParams(0.2f, 0.6f, 0.7f, 0.8f, 0.5f, 0.9f, 0.0f);
    const Image expect = KirlianStillReference(img, w, h, still);
    const Image out = optest::RunOp("MP_calcPixelKirlian", w, h, img, still);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], expect[i], 1) << i;
    // The black pixel gets the full step limit: its glow is the whole tinted sum.
    const size_t black = (size_t(h / 3) * w + (2 * w) / 3) * 3;
    EXPECT_GT(out[black], 1000);
    // Noise below 0.001 is out of force; from "Unruhe" 0.05 on the streaks wander.
    MP_Params calm = still;
    calm.p[6][0] = 0.04f;
    EXPECT_EQ(optest::RunOp("MP_calcPixelKirlian", w, h, img, calm), out);
    MP_Params restless = still;
    restless.p[6][0] = 0.05f;
    EXPECT_NE(optest::RunOp("MP_calcPixelKirlian", w, h, img, restless), out);
    // "Basis" away from 0.5 moves the streaks.
    MP_Params moving = still;
    moving.p[4][0] = 0.2f;
    EXPECT_NE(optest::RunOp("MP_calcPixelKirlian", w, h, img, moving), out);
}

// ---- Shared run checks ------------------------------------------------------------------------

// 1, 3 and 8 threads give the same bytes, in place equals two buffers, the
// float walk stays within 1 of the fixed one, and every failing buffer gives
// -1 with source and destination untouched.
void GlowRunChecks(const char* name, int w, int h, const Image& img, const MP_Params& p, int minFailures,
                   bool seam = true)
{
    SCOPED_TRACE(name);
    MP_InitThreadCount(1);
    const Image one = optest::RunOp(name, w, h, img, p);
    EXPECT_NE(one, optest::RoundTrip(img)) << "the case should draw something";
    for (int threads : {3, 8}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp(name, w, h, img, p), one) << threads;
    }
    // This runs on 8 threads, the count left by the loop above.
    EXPECT_EQ(optest::RunInPlace(name, w, h, img, p), one);
    if (seam) {
        MP_GlowForceFloatWalk(1);
        const Image f = optest::RunOp(name, w, h, img, p);
        MP_GlowForceFloatWalk(0);
        for (size_t i = 0; i < f.size(); ++i)
            ASSERT_NEAR(f[i], one[i], 1) << i;
    }
    int failures = 0;
    // Makes the first, the second, the third allocation fail, and so on. Once fail is larger than
    // the number of allocations in a run, the run succeeds and the loop ends, so the test need not
    // know how many buffers an operator takes.
    for (int fail = 1; fail < 64; ++fail) {
        SCOPED_TRACE(fail);
        Image in = img, out(img.size(), 7), same = img;
        MP_Params q = p;
        // The failure is set right before the call and cleared right after it, with the test's own
        // images already allocated, so it can only hit the operator.
        MP_SetAllocFailAt(fail);
        const int rc = MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, &q, -1, 0.0f, 0.0f);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(in, img);
        if (rc == 0) {
            EXPECT_EQ(out, one);
            break;
        }
        ++failures;
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(out, Image(img.size(), 7));
        // In place: the one buffer is left as it was.
        MP_SetAllocFailAt(fail);
        EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, same.data(), same.data(), 6, 6, &q, -1, 0.0f, 0.0f), -1);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(same, img);
    }
    // The loop would also end quietly if the first run already succeeded. The lower bound shows
    // that the forced failures really reach the operator's buffers.
    EXPECT_GE(failures, minFailures);
}

// The noise pairs are the global generator's draws from 0x12345678, row by
// row: the run leaves the generator where 2 x pixels draws leave it, on one
// thread and on several (each band starts from its first pair's seed).
TEST_F(GlowKirlianTest, NoiseLeavesTheGeneratorWhereItsDrawsDo)
{
    const int w = 37, h = 29;
    const Image img = GlowSpotImage(w, h);
    const MP_Params p = KirlianParams(0.2f, 0.5f, 0.6f, 0.8f, 0.3f, 0.8f, 0.4f);
    MP_SetRandomSeed(0x12345678);
    // Two draws for each pixel: 37 * 29 * 2 = 2146. The seed read afterwards is the state the
    // operator has to leave behind.
    for (int i = 0; i < 2 * w * h; ++i)
        MP_Random();
    const int after = MP_GetRandomSeed();
    for (int threads : {1, 3}) {
        MP_InitThreadCount(threads);
        // Another seed goes in before the run, so a match shows that the operator sets its own
        // starting value and does not carry on from the caller's.
        MP_SetRandomSeed(5);
        optest::RunOp("MP_calcPixelKirlian", w, h, img, p);
        EXPECT_EQ(MP_GetRandomSeed(), after) << threads;
    }
}

TEST_F(GlowKirlianTest, ThreadsInPlaceFloatWalkAndFailures)
{
    const int w = 26, h = 19;
    const Image img = GlowSpotImage(w, h);
    GlowRunChecks("MP_calcPixelKirlian", w, h, img, KirlianParams(0.2f, 0.5f, 0.6f, 0.8f, 0.3f, 0.8f, 0.4f), 5);
    MP_Params layered = KirlianParams(0.0f, 0.5f, 0.6f, 0.8f, 0.7f, 0.2f, 0.0f);
    // Opacity 60 takes the second round through the blend with the source, this time with
    // smoothing and noise at 0.
    layered.p[8][1] = 60;
    GlowRunChecks("MP_calcPixelKirlian", w, h, img, layered, 5);
}

// ---- Flow smoothing ---------------------------------------------------------------------------

MP_Params FlowParams(float glaettung, float laenge, float kohaesion)
{
    MP_Params p = GlowParams();
    p.p[0][0] = glaettung;
    p.p[1][0] = laenge;
    p.p[2][0] = kohaesion;
    GlowCombo(p, 3);
    return p;
}

// Both flow smoothers at "Glättung" 0, psf 1, normal method, full opacity.
Image FlowReference(const Image& img, int w, int h, const MP_Params& p, bool fluid)
{
    const Image F = GlowRefField(img, w, h, p, 25);
    // A setting of 0.5 gives 0, so the gradient does not move the path. 0.9 gives a factor of 0.8
    // and 0.1 gives -0.8, which sends the paths the opposite way.
    const float kk = (p.p[2][0] - 0.5f) * 2.0f / 65535.0f;
    // The number of samples on a path is the setting times 100, cut to a whole number and at least
    // 1. 0.019 gives 1.9 and so 1, which is the start pixel alone.
    const int G = std::max(1, int(p.p[1][0] * 100.0f));
    std::vector<int> dvx(size_t(w) * h), dvy(size_t(w) * h);
    for (size_t i = 0; i < dvx.size(); ++i) {
        const float d0 = float(int(F[3 * i]) - 32767), d2 = float(int(F[3 * i + 2]) - 32767);
        // Gradients become changes of speed in fixed point. The fluid form doubles the sideways
        // part and adds a constant -0.15 pixel to the vertical part at each step, which makes its
        // paths rise.
        dvx[i] = int(fluid ? d0 * kk * 2.0f * 32767.0f : d0 * kk * 32767.0f);
        dvy[i] = int(fluid ? (d2 * kk - 0.15f) * 32767.0f : d2 * kk * 32767.0f);
    }
    Image out(img.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Paths start at the pixel centre with 15 fraction bits: column 3 is 3.5 * 32768 =
            // 114688, and shifting right by 15 gives 3 again.
            std::int64_t px = std::int64_t((x + 0.5f) * 32768.0f), py = std::int64_t((y + 0.5f) * 32768.0f);
            std::int64_t vx = 0, vy = 0;
            std::uint64_t sums[3] = {0, 0, 0};
            int count = 0;
            for (int s = 0; s < G; ++s) {
                // The position is checked before a pixel is read. The start pixel is inside and G
                // is at least 1, so count is at least 1 and the mean below does not divide by
                // zero.
                if (px < 0 || py < 0 || (px >> 15) >= w || (py >> 15) >= h)
                    break;
                const size_t j = size_t(py >> 15) * w + size_t(px >> 15);
                for (int ch = 0; ch < 3; ++ch)
                    sums[ch] += img[3 * j + ch];
                ++count;
                // The field changes the speed, and the speed changes the position, so a path
                // gathers pace along a slope. The speed is updated first, so even the first move
                // uses the field of the start pixel.
                vx += dvx[j];
                vy += dvy[j];
                px += vx;
                py += vy;
            }
            for (int ch = 0; ch < 3; ++ch) {
                const float e = float(sums[ch]) * (1.0f / float(count)) * kGlowK;
                out[(size_t(y) * w + x) * 3 + ch] =
                    static_cast<unsigned short>(int(std::clamp(e, 0.0f, 1.0f) * 65535.0f));
            }
        }
    return out;
}

TEST_F(GlowFlowTest, MatchReferenceWithoutFieldSmoothing)
{
    const int w = 22, h = 17;
    const Image img = GlowSpotImage(w, h);
    for (float kohaesion : {0.9f, 0.1f, 0.65f}) {
        const MP_Params p = FlowParams(0.0f, 0.12f, kohaesion);
        EXPECT_EQ(optest::RunOp("MP_calcPixelSoftKirlian", w, h, img, p), FlowReference(img, w, h, p, false))
            << kohaesion;
        EXPECT_EQ(optest::RunOp("MP_calcPixelFluidKirlian", w, h, img, p), FlowReference(img, w, h, p, true))
            << kohaesion;
    }
    // The field smoothing changes the paths.
    const MP_Params smooth = FlowParams(0.2f, 0.12f, 0.9f);
    // The reference leaves the field smoothing out, so with the first setting at 0.2 the two
    // results must part.
    EXPECT_NE(optest::RunOp("MP_calcPixelSoftKirlian", w, h, img, smooth), FlowReference(img, w, h, smooth, false));
}

TEST_F(GlowFlowTest, CohesionHalfAndShortPaths)
{
    const int w = 16, h = 20;
    Image img = optest::Grey(w, h, 0);
    for (int x = 0; x < w; ++x)
        optest::SetPixel(img, w, x, 10, 65535, 65535, 65535);
    const MP_Params half = FlowParams(0.3f, 0.1f, 0.5f);
    EXPECT_EQ(optest::RunOp("MP_calcPixelSoftKirlian", w, h, img, half), optest::RoundTrip(img));
    // The setting 0.1 gives 10 samples, and each move adds 0.15 pixel of upward speed. After 5
    // moves a path has risen 0.15 * 15 = 2.25, so one from row 12 goes from 12.5 to 10.25 and
    // meets the white row; one from row 8 moves away from it.
    const Image fluid = optest::RunOp("MP_calcPixelFluidKirlian", w, h, img, half);
    // Paths rise: pixels below the white row take some of it, pixels above do not.
    EXPECT_GT(At(fluid, w, 5, 12), 0);
    EXPECT_GT(At(fluid, w, 5, 13), 0);
    EXPECT_EQ(At(fluid, w, 5, 8), 0);
    // G = 1: every path is its start pixel.
    const Image spots = GlowSpotImage(w, h);
    for (const char* name : {"MP_calcPixelSoftKirlian", "MP_calcPixelFluidKirlian"})
        for (float laenge : {0.0f, 0.019f})
            EXPECT_EQ(optest::RunOp(name, w, h, spots, FlowParams(0.3f, laenge, 0.9f)), optest::RoundTrip(spots))
                << name << " " << laenge;
}

TEST_F(GlowFlowTest, ThreadsInPlaceFloatWalkAndFailures)
{
    const int w = 23, h = 18;
    const Image img = GlowSpotImage(w, h);
    GlowRunChecks("MP_calcPixelSoftKirlian", w, h, img, FlowParams(0.1f, 0.15f, 0.85f), 2);
    MP_Params fluid = FlowParams(0.1f, 0.15f, 0.3f);
    optest::AddCentreShape(&fluid, 4);
    GlowRunChecks("MP_calcPixelFluidKirlian", w, h, img, fluid, 4);
}

// ---- Fire -------------------------------------------------------------------------------------

MP_Params FireParams(float psf, float flammen, float hitze, float aura, float wind, float kohaesion)
{
    MP_Params p = GlowParams(psf);
    // The second value is held at 0.5 because FireReference has sqrt(0.5f) written into its fade;
    // a change here must be made there too.
    const float v[6] = {flammen, 0.5f, hitze, aura, wind, kohaesion};
    for (int i = 0; i < 6; ++i)
        p.p[i][0] = v[i];
    p.p[7][2] = 1.0f;
    p.p[7][3] = 0.45f;
    p.p[7][4] = 0.1f;
    GlowCombo(p, 8);
    return p;
}

// Fire at "Flammen" 0 and "Aura" 0, normal method at full opacity.
Image FireReference(const Image& img, int w, int h, const MP_Params& p)
{
    const float psf = p.previewscalingfactor, sq = std::sqrt(psf);
    MP_Params copy = MP_GlowPrePassParams(&p, 0.2f, 0.0f);
    Image in = img, S(img.size());
    EXPECT_EQ(MP_calcPixelLocalContrast(w, h, in.data(), S.data(), 6, 6, &copy), 0);
    // The field is taken from the output of the local contrast operator, while the streaks further
    // down take their colours from the source picture.
    const Image F = GlowRefField(S, w, h, p, std::max(1, int(psf * 25.0f)));
    const float kk = (p.p[5][0] + 0.1f) * 0.1f / 65535.0f;
    std::vector<int> f0(size_t(w) * h), f2(size_t(w) * h);
    for (size_t i = 0; i < f0.size(); ++i) {
        // f0 and f2 keep 32767 as their zero point. The walk subtracts it again, and the starting
        // speed reads f0 as a value around 0.5.
        f0[i] = 32767 + int(float(int(F[3 * i]) - 32767) * kk * 32767.0f);
        f2[i] = 32767 + int(float(int(F[3 * i + 2]) - 32767) * kk * 32767.0f);
    }
    const float q = std::sqrt(0.5f) * sq * 0.01f + 0.989f;
    const float w0 = p.p[2][0] / sq * 2.0f * 0.006f + 0.001f;
    // P is the level to which the strongest flame sum is scaled: with p[2][0] at 0.6 and psf 1 it
    // is 0.36 * 10 * 2 + 0.25 = 7.45. The wind setting maps 0 to 1 onto -1.5 to 1.5 pixels per
    // step, so 0.5 is calm.
    const float P = p.p[2][0] * p.p[2][0] * 10.0f * (psf + 1.0f) + 0.25f;
    const float wind = (p.p[4][0] * 2.0f - 1.0f) * 1.5f;
    const float nr = std::sqrt(p.p[7][2] * p.p[7][2] + p.p[7][3] * p.p[7][3] + p.p[7][4] * p.p[7][4]);
    const float tint[3] = {p.p[7][2] / nr, p.p[7][3] / nr, p.p[7][4] / nr};
    // Flames are limited to w steps, where the Kirlian reference allows 5000.
    const int M = GlowSteps(w0, q, w);
    const float reach = std::sqrt(std::sqrt(float(w) * float(h))) * float(w);
    std::vector<std::int64_t> acc(img.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            float n = (std::fabs(float(F[3 * i + 1]) * kGlowK - 0.5f) * 2.0f - 0.005f) * reach;
            // The negated comparison skips NaN as well as streaks shorter than one step.
            if (!(n >= 1.0f))
                continue;
            n = std::min(n, float(M));
            float c[3], dc[3], wt = w0;
            for (int ch = 0; ch < 3; ++ch) {
                c[ch] = float(img[3 * i + ch]) * kGlowK;
                dc[ch] = (tint[ch] - c[ch]) * (1.0f / n);
            }
            // Flames start at the pixel's corner, not at its centre as the flow paths do. They set
            // off with the field plus the wind sideways and 0.8 pixel per step upwards.
            std::int64_t px = std::int64_t(float(x) * 32768.0f), py = std::int64_t(float(y) * 32768.0f);
            std::int64_t vx = int((float(f0[i]) * kGlowK - 0.5f + wind) * 32768.0f), vy = int(-0.8f * 32768.0f);
            // The order within a step counts: paint, then speed, position, weight and colour. The
            // start pixel thus gets the full first weight and the untinted source colour.
            for (int s = 0; s < int(n); ++s) {
                if (px < 0 || py < 0 || (px >> 15) >= w || (py >> 15) >= h)
                    break;
                const size_t j = size_t(py >> 15) * w + size_t(px >> 15);
                for (int ch = 0; ch < 3; ++ch)
                    acc[3 * j + ch] += std::int64_t(c[ch] * wt * 4294967296.0f);
                vx += f0[j] - 32767;
                vy += f2[j] - 32767;
                px += vx;
                py += vy;
                wt = wt * q;
                for (int ch = 0; ch < 3; ++ch)
                    c[ch] += dc[ch];
            }
        }
    std::vector<float> G(acc.size());
    float m = 0;
    for (size_t i = 0; i < acc.size(); ++i) {
        G[i] = float(double(acc[i]) * (1.0 / 4294967296.0));
        m = std::max(m, G[i]);
    }
    // Dividing by the peak makes the largest sum equal to P however many streaks overlap. Without
    // streaks m is 0, the scaling is skipped and the flames stay at 0.
    if (m > 0)
        for (float& g : G)
            g *= P / m;
    // The aura radius is cut to a whole number: 20 x 14 at psf 0.01 gives 0.1 * 34 * 0.2 = 0.68
    // and so 0, while 21 x 15 at psf 1 gives 7.
    const int ra = int(sq * float(h + w) * 0.2f);
    Image out(img.size());
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        float o[3], e[3], r[3];
        MP_UnitLoad(o, &img[3 * i]);
        // Flames are weighted by their strength against that of the picture. A flame sum of 2 is
        // multiplied by 3 over black, (2 + 1) / (0 + 1), and by 0.75 over white, (2 + 1) / (3 +
        // 1).
        const float t = (G[3 * i] + G[3 * i + 1] + G[3 * i + 2] + 1.0f) / (o[0] + o[1] + o[2] + 1.0f);
        for (int ch = 0; ch < 3; ++ch)
            e[ch] = G[3 * i + ch] * t + o[ch];
        if (ra < 1) {
            MP_calcLayerMethodOpacity(r, o, e, 0, 1.0f);
            for (int ch = 0; ch < 3; ++ch)
                out[3 * i + ch] = static_cast<unsigned short>(int(r[ch] * 65535.0f));
        } else {
            // With an aura radius of 1 or more the flame result is stored in 16 bits and read
            // again by the aura stage, which costs one more round trip.
            for (int ch = 0; ch < 3; ++ch)
                out[3 * i + ch] = optest::RoundTrip(static_cast<unsigned short>(int(std::clamp(e[ch], 0.0f, 1.0f) * 65535.0f)));
        }
    }
    return out;
}

TEST_F(GlowFireTest, MatchesReferenceWithoutAura)
{
    struct Case
    {
        int w, h;
        float psf, hitze, wind, kohaesion;
    };
    // psf 0.01 on 20 x 14: no aura at all (single finish); psf 1: flame stage, empty aura stage.
    const Case cases[] = {{20, 14, 0.01f, 0.5f, 0.5f, 0.4f}, {21, 15, 1.0f, 0.3f, 0.5f, 0.8f}, {19, 16, 1.0f, 0.6f, 0.2f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " psf " << c.psf);
        const Image img = GlowSpotImage(c.w, c.h);
        const MP_Params p = FireParams(c.psf, 0.0f, c.hitze, 0.0f, c.wind, c.kohaesion);
        const Image out = optest::RunOp("MP_calcPixelFire", c.w, c.h, img, p);
        const Image expect = FireReference(img, c.w, c.h, p);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], expect[i], 1) << i;
        EXPECT_NE(out, optest::RoundTrip(img));
        // "Aura" 1 halves the flames and adds the blurred glow.
        MP_Params aura = p;
        aura.p[3][0] = 1.0f;
        EXPECT_NE(optest::RunOp("MP_calcPixelFire", c.w, c.h, img, aura), out);
    }
}

TEST_F(GlowFireTest, FlatImageAndShapes)
{
    const int w = 24, h = 18;
    EXPECT_EQ(optest::RunOp("MP_calcPixelFire", w, h, optest::Grey(w, h, 33000), FireParams(1, 0.3f, 0.7f, 0.5f, 0.3f, 0.5f)),
              optest::RoundTrip(optest::Grey(w, h, 33000)));
    // Contrast only in the lower right; a shape only in the upper left: no streak starts.
    Image img = optest::Grey(w, h, 20000);
    for (int y = h - 5; y < h; ++y)
        for (int x = w - 5; x < w; x += 2)
            optest::SetPixel(img, w, x, y, 60000, 60000, 60000);
    MP_Params p = FireParams(1, 0.0f, 0.7f, 0.0f, 0.5f, 0.5f);
    // The same picture does burn without a shape, so the round trip expected below is due to the
    // shape and not to missing contrast.
    EXPECT_NE(optest::RunOp("MP_calcPixelFire", w, h, img, p), optest::RoundTrip(img));
    const float corner[8] = {1, 0.1f, 0.1f, 1, 0.5f, 1, 0.1f, 0.1f};
    std::memcpy(&p.p[9][0], corner, sizeof corner);
    EXPECT_EQ(optest::RunOp("MP_calcPixelFire", w, h, img, p), optest::RoundTrip(img));
}

TEST_F(GlowFireTest, ThreadsInPlaceFloatWalkAndFailures)
{
    const int w = 25, h = 19;
    const Image img = GlowSpotImage(w, h);
    GlowRunChecks("MP_calcPixelFire", w, h, img, FireParams(1, 0.1f, 0.6f, 0.5f, 0.4f, 0.6f), 6);
    // On 25 x 19 pixels psf 0.01 gives an aura radius of 0, so the single finish goes through the
    // same checks as the two stages of the run above.
    GlowRunChecks("MP_calcPixelFire", w, h, img, FireParams(0.01f, 0.0f, 0.8f, 0.2f, 0.7f, 0.3f), 6);
}

// ---- Smoke ------------------------------------------------------------------------------------

MP_Params SmokeParams(float glaettung, float dichte, float wind, float kohaesion, float wirbel, float variation,
                      float r = 0.8f, float g = 0.8f, float b = 0.85f)
{
    MP_Params p = GlowParams();
    const float v[7] = {glaettung, 0.0f, dichte, wind, kohaesion, wirbel, variation};
    for (int i = 0; i < 7; ++i)
        p.p[i][0] = v[i];
    p.p[7][2] = r;
    p.p[7][3] = g;
    p.p[7][4] = b;
    GlowCombo(p, 8);
    return p;
}

TEST_F(GlowSmokeTest, FlatVariationColourAndShapes)
{
    const int w = 26, h = 20;
    EXPECT_EQ(optest::RunOp("MP_calcPixelSmoke", w, h, optest::Grey(w, h, 27000), SmokeParams(0.2f, 0.8f, 0.5f, 0.5f, 0.5f, 0.3f)),
              optest::RoundTrip(optest::Grey(w, h, 27000)));
    const Image img = GlowSpotImage(w, h);
    const MP_Params base = SmokeParams(0.1f, 0.9f, 0.5f, 0.5f, 0.9f, 0.30f);
    const Image a = optest::RunOp("MP_calcPixelSmoke", w, h, img, base);
    EXPECT_NE(a, optest::RoundTrip(img));
    EXPECT_EQ(optest::RunOp("MP_calcPixelSmoke", w, h, img, base), a);
    MP_Params same = base;
    // 0.305 * 100 + 9 is 39.5 and truncates to 39, the same as for 0.30. The 0.31 below gives 40
    // and has to change the picture.
    same.p[6][0] = 0.305f;  // trunc(p6 * 100 + 9) unchanged
    EXPECT_EQ(optest::RunOp("MP_calcPixelSmoke", w, h, img, same), a);
    MP_Params other = base;
    other.p[6][0] = 0.31f;
    EXPECT_NE(optest::RunOp("MP_calcPixelSmoke", w, h, img, other), a);
    // Black smoke only darkens.
    const Image dark = optest::RunOp("MP_calcPixelSmoke", w, h, img, SmokeParams(0.1f, 0.9f, 0.5f, 0.5f, 0.9f, 0.3f, 0, 0, 0));
    const Image rt = optest::RoundTrip(img);
    int darker = 0;
    for (size_t i = 0; i < dark.size(); ++i) {
        ASSERT_LE(dark[i], rt[i]) << i;
        darker += dark[i] < rt[i];
    }
    // The loop's upper bound would also hold for a run that drew nothing, so at least one value
    // must really have become darker.
    EXPECT_GT(darker, 0);
    // Contrast only in the lower right; a shape only in the upper left: no streak starts.
    Image low = optest::Grey(w, h, 20000);
    for (int y = h - 5; y < h; ++y)
        for (int x = w - 6; x < w; x += 2)
            optest::SetPixel(low, w, x, y, 60000, 60000, 60000);
    MP_Params p = SmokeParams(0.0f, 0.9f, 0.5f, 0.5f, 0.5f, 0.3f);
    EXPECT_NE(optest::RunOp("MP_calcPixelSmoke", w, h, low, p), optest::RoundTrip(low));
    const float corner[8] = {1, 0.1f, 0.1f, 1, 0.5f, 1, 0.1f, 0.1f};
    std::memcpy(&p.p[9][0], corner, sizeof corner);
    EXPECT_EQ(optest::RunOp("MP_calcPixelSmoke", w, h, low, p), optest::RoundTrip(low));
}

TEST_F(GlowSmokeTest, ThreadsInPlaceAndFailures)
{
    const int w = 27, h = 21;
    const Image img = GlowSpotImage(w, h);
    // The smoke walk is in floating point for every size: no seam.
    GlowRunChecks("MP_calcPixelSmoke", w, h, img, SmokeParams(0.1f, 0.9f, 0.3f, 0.6f, 0.8f, 0.2f), 6, false);
}

// ---- All five drivers --------------------------------------------------------------------------

class GlowDriversTest : public GlowFieldTest
{
};

struct GlowDriverCase
{
    const char* name;
    MP_Params params;
};

// The settings are those of the thread and failure checks above, which require that the picture
// changes. Only the fluid record differs: it has no shape here.
std::vector<GlowDriverCase> GlowDriverCases()
{
    return {{"MP_calcPixelKirlian", KirlianParams(0.2f, 0.5f, 0.6f, 0.8f, 0.3f, 0.8f, 0.4f)},
            {"MP_calcPixelSoftKirlian", FlowParams(0.1f, 0.15f, 0.85f)},
            {"MP_calcPixelFluidKirlian", FlowParams(0.1f, 0.15f, 0.3f)},
            {"MP_calcPixelFire", FireParams(1, 0.1f, 0.6f, 0.5f, 0.4f, 0.6f)},
            {"MP_calcPixelSmoke", SmokeParams(0.1f, 0.9f, 0.3f, 0.6f, 0.8f, 0.2f)}};
}

std::vector<std::pair<int, float>> g_glowProgress;
void RecordGlowProgress(int step, float fraction)
{
    g_glowProgress.emplace_back(step, fraction);
}
// Raises the abort flag from inside the run, at its first report, so the stop comes while the
// operator is at work and not before the call.
void AbortOnFirstGlowProgress(int, float)
{
    MP_UI_SetCalcAbort(1);
}

// Streaks that travel far (fast starts, strong wind) on pictures larger
// than a task's own rows or columns: the adds that land outside them must
// give the same sums, so every thread count gives the same bytes.
TEST_F(GlowDriversTest, FarStreaksGiveTheSameBytesOnAnyThreadCount)
{
    struct Case
    {
        const char* name;
        int w, h;
        MP_Params params;
    };
    // The setting that moves the streaks sideways is taken at both extremes, 0 and 1, so they
    // drift both ways. For fire, 1 adds 1.5 pixels per step to the starting speed.
    const Case cases[] = {{"MP_calcPixelKirlian", 40, 300, KirlianParams(0.1f, 0.8f, 0.6f, 0.5f, 0.0f, 0.9f, 0.6f)},
                          {"MP_calcPixelKirlian", 170, 40, KirlianParams(0.0f, 0.7f, 0.5f, 0.3f, 1.0f, 0.2f, 0.0f)},
                          {"MP_calcPixelFire", 420, 120, FireParams(1, 0.0f, 0.7f, 0.0f, 1.0f, 0.6f)},
                          {"MP_calcPixelFire", 420, 120, FireParams(1, 0.0f, 0.5f, 0.0f, 0.0f, 0.3f)},
                          {"MP_calcPixelSmoke", 190, 60, SmokeParams(0.0f, 0.9f, 1.0f, 0.6f, 0.8f, 0.2f)},
                          {"MP_calcPixelSmoke", 190, 60, SmokeParams(0.0f, 0.8f, 0.0f, 0.3f, 0.4f, 0.7f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        const Image img = GlowSpotImage(c.w, c.h);
        MP_InitThreadCount(1);
        const Image one = optest::RunOp(c.name, c.w, c.h, img, c.params);
        EXPECT_NE(one, optest::RoundTrip(img));
        for (int threads : {2, 3, 8}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(optest::RunOp(c.name, c.w, c.h, img, c.params), one) << threads;
        }
    }
}

// Adds split between a window and the shared buffer sum to the same bits as
// all of them in one buffer, negative values and wrap-around included; the
// merge leaves the window clear.
TEST_F(GlowDriversTest, AccumulationWindowSumsLikeOneBuffer)
{
    const std::size_t n = 600;
    for (std::size_t first : {std::size_t(0), std::size_t(150), std::size_t(540)}) {
        SCOPED_TRACE(first);
        // The window that starts at 540 is cut to 60 cells by the end of the buffer; the other two
        // have 90.
        const std::size_t count = std::min<std::size_t>(90, n - first);
        std::vector<std::int64_t> whole(n, 0), shared(n, 0);
        std::vector<std::uint64_t> cells(count, 0);
        whole[7] = shared[7] = INT64_MAX - 5;  // the adds wrap it
        const MP_GlowAccWindow all = MP_GlowAccWhole(whole.data(), n);
        const MP_GlowAccWindow win = {cells.data(), shared.data(), first, count};
        std::vector<std::int64_t> expect = whole;
        std::uint32_t s = 99;
        int inside = 0;
        for (int k = 0; k < 20000; ++k) {
            s = s * 1664525u + 1013904223u;
            // Cell 7 gets every fifth add. It lies inside the window when first is 0 and outside
            // it for 150 and 540, so the wrap-around is met both in the window's own cells and in
            // the shared buffer.
            const std::size_t i = k % 5 == 0 ? 7 : (s >> 9) % n;
            const float v = float(int(s % 2001) - 700) * 1e-4f;
            MP_GlowAccPut(all, i, v);
            MP_GlowAccPut(win, i, v);
            // Signed overflow is undefined in C++, so the expected sum is formed with unsigned
            // numbers, where it wraps, and is then converted back.
            expect[i] = std::int64_t(std::uint64_t(expect[i]) + std::uint64_t(std::int64_t(v * 4294967296.0f)));
            inside += i >= first && i < first + count;
        }
        // Even the window of 60 cells should get about 1600 of the adds, 60 / 600 of the 16000
        // scattered ones. The check makes sure that the window was put to use.
        EXPECT_GT(inside, 1000);
        EXPECT_EQ(whole, expect);
        EXPECT_NE(shared, expect);  // the window's part is not in yet
        MP_GlowAccMerge(win);
        EXPECT_EQ(shared, expect);
        EXPECT_EQ(cells, std::vector<std::uint64_t>(count, 0));
        MP_GlowAccMerge(all);  // the buffer itself: nothing to move
        EXPECT_EQ(whole, expect);
    }
}

// The window margin keeps all the tasks' windows within 512 MB: the full
// margin while it fits, else the widest that fits, else none.
TEST_F(GlowDriversTest, WindowMarginFitsTheBudget)
{
    const double budget = 512.0 * 1024 * 1024;
    struct Case
    {
        int tasks, block, margin;
        std::size_t lineBytes;
    };
    for (const Case c : {Case{8, 8, 128, 6000 * 24}, Case{64, 8, 128, 6000 * 24}, Case{64, 16, 128, 30000 * 24},
                         Case{2, 16, 32, 768 * 8}, Case{64, 8, 128, std::size_t(1) << 30}}) {
        SCOPED_TRACE(std::to_string(c.tasks) + " " + std::to_string(c.lineBytes));
        const int m = MP_GlowWindowMargin(c.tasks, c.block, c.margin, c.lineBytes);
        const auto bytes = [&](int margin) {
            return double(c.tasks) * double(c.block + 2 * margin) * double(c.lineBytes);
        };
        EXPECT_GE(m, 0);
        EXPECT_LE(m, c.margin);
        if (m > 0)
            EXPECT_LE(bytes(m), budget);
        // A reduced margin must be the widest that fits. For 64 tasks with lines of 144000 bytes,
        // 25 needs 64 * 58 * 144000, about 534.5 million bytes, and stays under the budget of
        // 536.9 million; 26 needs about 553 million.
        if (m < c.margin)
            EXPECT_GT(bytes(m + 1), budget);
    }
    EXPECT_EQ(MP_GlowWindowMargin(8, 8, 128, 6000 * 24), 128);
    EXPECT_LT(MP_GlowWindowMargin(64, 8, 128, 6000 * 24), 128);
    EXPECT_EQ(MP_GlowWindowMargin(64, 8, 128, std::size_t(1) << 30), 0);
}

TEST_F(GlowDriversTest, RefuseBadSizesAndNullImages)
{
    const Image img = GlowSpotImage(8, 8);
    for (const GlowDriverCase& c : GlowDriverCases()) {
        SCOPED_TRACE(c.name);
        struct Size
        {
            int w, h;
        };
        // The buffers hold 8 x 8 pixels whatever size is passed, so the refusal has to come before
        // a pixel is touched. The last size is positive on both sides, but its pixel count does
        // not fit a 32-bit int.
        for (Size s : {Size{0, 8}, Size{8, -1}, Size{-5, -5}, Size{1 << 30, 1 << 30}}) {
            Image in = img, out(img.size(), 7);
            MP_Params p = c.params;
            EXPECT_EQ(MP_ExecuteKernelCPU(c.name, s.w, s.h, in.data(), out.data(), 6, 6, &p, -1, 0.0f, 0.0f),
                      MP_BADSIZE)
                << s.w << "x" << s.h;
            EXPECT_EQ(in, img);
            EXPECT_EQ(out, Image(img.size(), 7));
        }
        // One-pixel and one-row images run.
        for (Size s : {Size{1, 1}, Size{7, 1}, Size{1, 6}}) {
            // In these sizes at least one axis has no neighbours, so the field's weight sum for it
            // is 0, the case that GlowRefField handles with its tests of wx and wy.
            const Image small = GlowSpotImage(s.w, s.h);
            optest::RunOp(c.name, s.w, s.h, small, c.params);
        }
    }
}

TEST_F(GlowDriversTest, ProgressStaysInRangeAndAbortLeavesTheImage)
{
    const int w = 20, h = 16;
    const Image img = GlowSpotImage(w, h);
    for (const GlowDriverCase& c : GlowDriverCases()) {
        SCOPED_TRACE(c.name);
        g_glowProgress.clear();
        MP_SetProgressHook(RecordGlowProgress);
        Image in = img, out(img.size(), 7);
        MP_Params p = c.params;
        // Offset 0.2 and scale 0.5 map the whole run onto 0.2 to 0.7. The largest report must come
        // to 0.7, so the run also has to report its end.
        EXPECT_EQ(MP_ExecuteKernelCPU(c.name, w, h, in.data(), out.data(), 6, 6, &p, 4, 0.2f, 0.5f), 0);
        MP_SetProgressHook(nullptr);
        ASSERT_FALSE(g_glowProgress.empty());
        float top = 0.0f;
        for (const auto& [step, f] : g_glowProgress) {
            EXPECT_EQ(step, 4);
            EXPECT_GE(f, 0.2f - 1e-6f);
            EXPECT_LE(f, 0.7f + 1e-6f);
            top = std::max(top, f);
        }
        EXPECT_NEAR(top, 0.7f, 1e-5f);
        for (bool inPlace : {true, false}) {
            MP_SetProgressHook(AbortOnFirstGlowProgress);
            Image src = img, dst(img.size(), 7);
            MP_Params q = c.params;
            const int rc = MP_ExecuteKernelCPU(c.name, w, h, src.data(), inPlace ? src.data() : dst.data(), 6, 6, &q,
                                               -1, 0.0f, 0.0f);
            MP_SetProgressHook(nullptr);
            // The flag is global; left up, it would stop the next operator before it began.
            MP_UI_SetCalcAbort(0);
            EXPECT_NE(rc, 0) << inPlace;
            // In place the source is also the destination, so an unchanged picture says that
            // nothing had been written back when the abort took effect.
            EXPECT_EQ(src, img) << inPlace;
            EXPECT_EQ(dst, Image(img.size(), 7)) << inPlace;
        }
    }
}

}  // namespace
