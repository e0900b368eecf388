// Lens flare and lens glow against single-precision references worked out
// from the element table on small images: the row values, the rays, the
// halo's inner gap, a light source outside the image, threads, in place, the
// layered finish and failing buffers.
#include "tests/engine/operators/operator_test_util.h"

#include "engine/operators/structure/mp_scene.h"

#include <cmath>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace scene_lens_test {

namespace {

using optest::At;
using optest::Image;

// Recomputes lens flare and lens glow pixel by pixel and compares the drivers' output with the
// result, mostly byte for byte. The references take their row values from the engine's own
// MP_SceneLensFlareValues and MP_SceneLensGlowValues, so a separate test pins those values first.
// The flare reference adds up the weights that LensElementWeight gives for the rows of kLensTable;
// the glow reference is one closed formula. Because the comparison is exact, the order of the
// float operations in the references is part of what is expected.
constexpr const char* kFlare = "MP_calcPixelLensFlare";
constexpr const char* kGlow = "MP_calcPixelLensGlow";

class SceneLens : public optest::OperatorTest
{
};

// Catalogue defaults: "Intensität" 0.6, "Größe" 0.5, "Form" 0.5,
// "Strahlen" 0.15 (glow 0.2), "Stärke" 0.2, light at (px, py), white tint.
MP_Params LensParams(float px = 0.3f, float py = 0.4f, float rays = 0.15f)
{
    // The light position is a fraction of the width and height and may lie outside 0..1. p[7][1]
    // is the opacity in percent; tests lower it to reach the layered finish.
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = rays;
    p.p[4][0] = 0.2f;
    p.p[5][0] = px;
    p.p[5][1] = py;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f;
    p.p[7][0] = 0;
    p.p[7][1] = 100;
    return p;
}

struct LensElementRow
{
    // pos places the element on the line from the light (0) through the image centre (1): with W =
    // 23 and the light at 0.3, pos 0 is x = 6.9, 1 is 11.5 and 2 is 16.1. size scales the radius,
    // and 1 means half the shorter side at the default size setting of 0.5.
    float pos, size;
    // Selects the brightness profile in LensElementWeight.
    int type;
    // streak is the share of the weight that the rays modulate; 0 makes the element independent of
    // them.
    float streak, r, g, b;
};

// The flare's element table, written out again for the reference.
const LensElementRow kLensTable[20] = {
    {-0.72f, 0.11f, 3, 0.5f, 0.12f, 0.12f, 0.26f}, {-0.55f, 0.04f, 2, 0.2f, 0.12f, 0.28f, 0.16f},
    {-0.30f, 0.15f, 1, 0.2f, 0.16f, 0.15f, 0.10f}, {0.0f, 2.0f, 2, 1.0f, 0.8f, 0.8f, 0.8f},
    {0.0f, 2.0f, 5, 0.0f, 0.8f, 0.8f, 0.8f},       {0.0f, 0.43f, 4, 0.3f, 0.08f, 0.04f, 0.04f},
    {0.55f, 0.10f, 3, 0.5f, 0.10f, 0.10f, 0.26f},  {0.60f, 0.20f, 3, 0.5f, 0.12f, 0.12f, 0.26f},
    {0.65f, 0.13f, 3, 0.5f, 0.15f, 0.20f, 0.25f},  {0.90f, 0.11f, 3, 0.5f, 0.18f, 0.17f, 0.12f},
    {1.05f, 0.01f, 2, 0.2f, 0.10f, 0.30f, 0.10f},  {1.20f, 0.02f, 2, 0.2f, 0.10f, 0.20f, 0.10f},
    {1.38f, 0.12f, 3, 0.5f, 0.18f, 0.17f, 0.12f},  {1.53f, 0.17f, 3, 0.5f, 0.18f, 0.17f, 0.12f},
    {1.58f, 0.08f, 3, 0.5f, 0.18f, 0.17f, 0.12f},  {1.82f, 0.09f, 3, 0.5f, 0.08f, 0.14f, 0.06f},
    {1.85f, 0.04f, 2, 0.2f, 0.06f, 0.08f, 0.16f},  {2.30f, 0.28f, 3, 0.5f, 0.19f, 0.17f, 0.04f},
    {2.70f, 0.50f, 4, 0.3f, 0.10f, 0.10f, 0.10f},  {3.30f, 0.90f, 4, 0.3f, 0.09f, 0.05f, 0.03f},
};

// Weight of one element at (x, y), or -1 where it adds nothing; every element
// tested at every pixel (no row lists, no column ranges).
float LensElementWeight(const SLensValues& v, const LensElementRow& s, int W, int H, int x, int y)
{
    // e is the exponent of the outline |dx|^e + |dy|^e < r^e: 2 gives a circle, smaller values
    // tend to a star and larger ones to a square.
    const float fw = float(W), fh = float(H), m = std::min(fw, fh), e = v.shape;
    const float xc = fw * v.px + s.pos * (fw * 0.5f - fw * v.px);
    const float yc = fh * v.py + s.pos * (fh * 0.5f - fh * v.py);
    const float r = (m * 0.5f) * s.size * (2.0f * v.size);
    if (!(yc - r <= float(y) && float(y) <= yc + r))
        return -1;
    if (float(x) < std::trunc(xc - r) || float(x) > std::trunc(xc + r))
        return -1;
    // F and G are the outer and inner limits as powers, so no root is needed to test a pixel. With
    // e = 2 the gap at 0.85 r only skips pixels the halo profile would leave out anyway; with e =
    // 0.4, sqrt(L / F) is already 0.968 there and the gap cuts into the rim.
    const float F = std::pow(r, e), G = s.type == 4 ? std::pow(0.85f * r, e) : 0.0f;
    // Radius 0 gives F = 0; the fallback avoids the division, and the test of L then rejects each
    // pixel.
    const float invF = F > 0 ? 1.0f / F : 1.0f;
    const float dy = yc - float(y), dx = xc - float(x);
    const float Dy = std::pow(std::fabs(dy), e);
    // With e = 2 the square is a plain product rather than a pow call, which may differ in the
    // last bit.
    const float L = e == 2.0f ? dx * dx + Dy : std::pow(std::fabs(dx), e) + Dy;
    // Both limits are strict, so a pixel exactly on the element's centre (L = 0) gets nothing,
    // even from elements without a gap.
    if (!(G < L && L < F))
        return -1;
    // R falls from the centre to 0 at the outline, scaled by the rays. With strength 0 the sine
    // drops out but the factor is not 1: streak 0.5 leaves 0.75 and streak 1 leaves 0.5.
    const float R = ((std::sin(std::atan2(dy, dx) * v.rays) * v.strength * 0.5f + 0.5f) * s.streak + (1 - s.streak)) *
                    (1 - std::sqrt(L * invF));
    float w;
    switch (s.type) {
    case 1: {
        // A ring: the weight climbs until t = 0.9 and drops to 0 at the outline. R = 0.5 gives 0.5
        // / 0.9 = 0.556.
        const float t = 1 - R;
        w = t < 0.9f ? t / 0.9f : 1 - (t - 0.9f) * 10;
        break;
    }
    case 2: w = R * R; break;
    case 3: {
        // The same ring on R^0.75, which moves the peak further out: R = 0.0625 becomes 0.125, so
        // t = 0.875 and the weight is 0.972.
        const float t = 1 - std::sqrt(std::sqrt(R * R * R));
        w = t < 0.9f ? t / 0.9f : 1 - (t - 0.9f) * 10;
        break;
    }
    case 4: {
        const float t = 1 - R;
        if (!(t >= 0.9f))
            return -1;
        // A narrow rim with its peak at t = 0.95; t = 0.92 gives 0.4.
        w = t < 0.95f ? (t - 0.9f) * 20 : 1 - (t - 0.95f) * 20;
        break;
    }
    default: w = (R * R) * (R * R); break;
    }
    return w;
}

Image LensFlareReference(const Image& src, int W, int H, const MP_Params& p)
{
    const SLensValues v = MP_SceneLensFlareValues(&p);
    Image out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = float(At(src, W, x, y, k)) * (1.0f / 65535.0f);
            // Contributions are added in table order and clamped only after the last one, since
            // float sums depend on the order and an early clamp would lose light.
            for (const LensElementRow& s : kLensTable) {
                const float w = LensElementWeight(v, s, W, H, x, y);
                if (w < 0)
                    continue;
                // v.tint already contains the intensity, so it is not applied again here.
                c[0] += w * (s.r * v.tint[0]);
                c[1] += w * (s.g * v.tint[1]);
                c[2] += w * (s.b * v.tint[2]);
            }
            for (int k = 0; k < 3; ++k)
                out[(size_t(y) * W + x) * 3 + k] =
                    static_cast<unsigned short>(int(std::min(1.0f, std::max(0.0f, c[k])) * 65535.0f));
        }
    return out;
}

Image LensGlowReference(const Image& src, int W, int H, const MP_Params& p)
{
    const SLensValues v = MP_SceneLensGlowValues(&p);
    const float fw = float(W), fh = float(H), m = std::min(fw, fh), e = v.shape;
    // At the default size of 0.5 the radius r equals the shorter side, 17 for a 23 x 17 image.
    const float cx = fw * v.px, cy = fh * v.py, r = 2.0f * (m * 0.5f) * (v.size * 2.0f);
    const float D0 = std::pow(r, e), invD = D0 > 0 ? 1.0f / D0 : 1.0f;
    Image out = src;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The differences are taken in double and then rounded to float, unlike those for the
            // angle below.
            const float D = std::pow(float(std::fabs(double(cy) - y)), e) + std::pow(float(std::fabs(double(cx) - x)), e);
            // Pixels outside keep the copied source value exactly. Radius 0 gives D0 = 0 and
            // leaves the whole image as it was.
            if (!(D0 > D))
                continue;
            // Strength 0 gives the same 0.5 as the formula, without the sine.
            const float E = v.strength > 0 ? std::sin(std::atan2(cy - float(y), cx - float(x)) * v.rays) * v.strength * 0.5f + 0.5f
                                           : 0.5f;
            const float f = 1 - std::sqrt(invD * D);
            // At the light itself f is 1, so with E = 0.5 the added share is 0.25 + 1 = 1.25 times
            // the tint.
            const float q = (f * E) * (f * E) + (f * f) * (f * f);
            for (int k = 0; k < 3; ++k) {
                const float s = float(At(src, W, x, y, k)) + q * (v.tint[k] * 65535.0f);
                out[(size_t(y) * W + x) * 3 + k] = static_cast<unsigned short>(s < 65535.0f ? int(s) : 65535);
            }
        }
    return out;
}

Image LensSource(int w, int h)
{
    // Green wraps in the cast from row 32 on: 32 * 2100 = 67200 becomes 1664. Tall images so get
    // hard steps in it, while red and blue stay in range at the widths used here.
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>(x * 1500 + 257), static_cast<unsigned short>(y * 2100),
                             static_cast<unsigned short>(20000 + (x * y) % 9000));
    return img;
}

}  // namespace

TEST_F(SceneLens, RowValuesOfFlareAndGlow)
{
    const MP_Params def = LensParams();
    const SLensValues f = MP_SceneLensFlareValues(&def);
    // The flare doubles the slider value of 0.6, while the glow below keeps it.
    EXPECT_FLOAT_EQ(f.intensity, 1.2f);
    EXPECT_EQ(f.shape, 2.0f);
    EXPECT_EQ(f.rays, 10.0f);
    MP_Params g = LensParams(0.3f, 0.4f, 0.2f);
    EXPECT_NEAR(MP_SceneLensGlowValues(&g).rays, 12.4f, 1e-5);
    EXPECT_FLOAT_EQ(MP_SceneLensGlowValues(&g).intensity, 0.6f);
    struct Case
    {
        float slider;
        float flareRays, glowRays;
    };
    // The count follows 3 + 47 * slider. The flare drops the fraction, so 26.5 becomes 26 and the
    // default 0.15 gives 10 instead of 10.05.
    for (const Case& c : {Case{0.0f, 3, 3}, Case{1.0f, 50, 50}, Case{0.5f, 26, 26.5f}}) {
        SCOPED_TRACE(c.slider);
        MP_Params p = LensParams(0.5f, 0.5f, c.slider);
        EXPECT_EQ(MP_SceneLensFlareValues(&p).rays, c.flareRays);
        EXPECT_FLOAT_EQ(MP_SceneLensGlowValues(&p).rays, c.glowRays);
    }
    // "Form": 0.4 .. 3.6; the flare snaps near 2 to exactly 2, the glow does not.
    MP_Params form = LensParams();
    form.p[2][0] = 0.0f;
    EXPECT_NEAR(MP_SceneLensFlareValues(&form).shape, 0.4f, 1e-6);
    form.p[2][0] = 1.0f;
    EXPECT_NEAR(MP_SceneLensGlowValues(&form).shape, 3.6f, 1e-6);
    // 0.4 + 3.2 * 0.5002 = 2.00064, close enough to 2 for the flare to take exactly 2.
    form.p[2][0] = 0.5002f;
    EXPECT_EQ(MP_SceneLensFlareValues(&form).shape, 2.0f);
    EXPECT_NE(MP_SceneLensGlowValues(&form).shape, 2.0f);
    // A black tint: a neutral light of 0.577 I per channel.
    MP_Params black = LensParams();
    black.p[6][2] = black.p[6][3] = black.p[6][4] = 0.0f;
    const SLensValues b = MP_SceneLensFlareValues(&black);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(b.tint[k], 0.57735f * 1.2f, 1e-5);
}

TEST_F(SceneLens, HaloProfileDrawsOnlyItsOuterRim)
{
    // t = 1 - R: nothing below 0.9, rising to 1 at 0.95, falling to 0 at 1.
    float w = -1;
    // The second argument is R, so 0.2 and 0.11 mean t = 0.8 and 0.89, both short of the rim.
    EXPECT_FALSE(MP_SceneFlareProfile(4, 0.2f, &w));
    EXPECT_FALSE(MP_SceneFlareProfile(4, 0.11f, &w));
    ASSERT_TRUE(MP_SceneFlareProfile(4, 0.05f, &w));
    EXPECT_NEAR(w, 1.0f, 1e-5);
    ASSERT_TRUE(MP_SceneFlareProfile(4, 0.08f, &w));
    EXPECT_NEAR(w, 0.4f, 1e-5);
    ASSERT_TRUE(MP_SceneFlareProfile(1, 0.5f, &w));
    EXPECT_NEAR(w, 0.5f / 0.9f, 1e-6);
    ASSERT_TRUE(MP_SceneFlareProfile(5, 0.5f, &w));
    EXPECT_FLOAT_EQ(w, 0.0625f);

    // The halo at the source (element 5) alone: a flare of size 1 with only
    // "Intensität" on a black image, light at the centre of a 41 x 41 image:
    // no pixel within 0.85 r of the centre gets the halo's red share.
    MP_Params p = LensParams(0.5f, 0.5f);
    p.p[1][0] = 1.0f;
    const int W = 41, H = 41;
    const Image out = optest::RunOp(kFlare, W, H, optest::Grey(W, H, 0), p);
    EXPECT_EQ(out, LensFlareReference(optest::Grey(W, H, 0), W, H, p));
    const SLensValues v = MP_SceneLensFlareValues(&p);
    // r is 17.63, so the gap reaches 14.99 pixels from the centre. The check below stays 0.01
    // inside it to allow for rounding.
    const float r = (41.0f * 0.5f) * 0.43f * 2.0f;
    int rim = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float d = std::hypot(float(x) - 20.5f, float(y) - 20.5f);
            const float w = LensElementWeight(v, kLensTable[5], W, H, x, y);
            if (d < 0.85f * r - 0.01f) {
                EXPECT_LT(w, 0) << x << "," << y;
            }
            if (w > 0)
                ++rim;
        }
    // Without a lit rim pixel the check above would also pass for a halo that draws nothing.
    EXPECT_GT(rim, 0);
}

TEST_F(SceneLens, DriversMatchTheReferences)
{
    struct Case
    {
        const char* what;
        float px, py, rays, strength, form, size;
        bool blackTint;
    };
    // Form 0 and 1 stand for the exponents 0.4 and 3.6. With the light at -0.5 its own centre is
    // at x = -11.5, but elements further along the line still fall inside the image.
    const Case cases[] = {
        {"defaults", 0.3f, 0.4f, 0.15f, 0.2f, 0.5f, 0.5f, false},
        {"diamond", 0.7f, 0.2f, 0.6f, 0.9f, 0.0f, 0.5f, false},
        {"rectangle", 0.6f, 0.6f, 1.0f, 0.5f, 1.0f, 0.3f, false},
        {"light outside on the left", -0.5f, 0.3f, 0.15f, 0.2f, 0.5f, 0.5f, false},
        {"black tint", 0.4f, 0.5f, 0.15f, 0.2f, 0.5f, 0.5f, true},
        {"size 0", 0.4f, 0.5f, 0.15f, 0.2f, 0.5f, 0.0f, false},
    };
    const int W = 23, H = 17;
    const Image src = LensSource(W, H);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MP_Params p = LensParams(c.px, c.py, c.rays);
        p.p[4][0] = c.strength;
        p.p[2][0] = c.form;
        p.p[1][0] = c.size;
        if (c.blackTint)
            p.p[6][2] = p.p[6][3] = p.p[6][4] = 0.0f;
        const Image flare = optest::RunOp(kFlare, W, H, src, p);
        EXPECT_EQ(flare, LensFlareReference(src, W, H, p));
        const Image glow = optest::RunOp(kGlow, W, H, src, p);
        EXPECT_EQ(glow, LensGlowReference(src, W, H, p));
        if (c.size == 0.0f) {
            // The flare converts each sample to 0..1 and back even where it adds nothing, so the
            // result is the round trip of the source. The glow skips those pixels and returns the
            // source itself.
            EXPECT_EQ(flare, optest::RoundTrip(src));
            EXPECT_EQ(glow, src);
        } else {
            EXPECT_NE(flare, optest::RoundTrip(src));
            EXPECT_NE(glow, src);
        }
        if (c.blackTint) {
            // A black tint gives the neutral factors of a white one: the flare
            // keeps its elements' own colours, the glow on grey stays grey.
            MP_Params white = p;
            white.p[6][2] = white.p[6][3] = white.p[6][4] = 1.0f;
            EXPECT_EQ(optest::RunOp(kFlare, W, H, src, white), flare);
            const Image grey = optest::Grey(W, H, 9000);
            const Image out = optest::RunOp(kGlow, W, H, grey, p);
            EXPECT_NE(out, grey);
            for (size_t i = 0; i < out.size(); i += 3) {
                EXPECT_EQ(out[i], out[i + 1]);
                EXPECT_EQ(out[i], out[i + 2]);
            }
        }
    }
}

TEST_F(SceneLens, NoStrengthNoRays)
{
    // Light source on pixel (16, 16) of a 32 x 32 image, every flare element
    // there too: with "Stärke" 0 the four pixels at one distance along the
    // axes are equal; with rays they are not.
    const int W = 32, H = 32;
    const float c = 0.5f;
    for (const char* k : {kFlare, kGlow}) {
        for (float strength : {0.0f, 0.8f}) {
            SCOPED_TRACE(testing::Message() << k << " strength " << strength);
            // With the light in the image centre the line through the elements shrinks to a point,
            // so pos has no effect.
            MP_Params p = LensParams(c, c, 0.0f);  // 3 rays: not symmetric about both axes
            p.p[4][0] = strength;
            const Image out = optest::RunOp(k, W, H, optest::Grey(W, H, 1000), p);
            bool allEqual = true;
            for (int d = 1; d < 12; ++d) {
                // With 3 rays the sine is about 0 right and left of the light, 1 below it and -1
                // above it. Strength 0.8 thus gives ray factors of 0.5, 0.5, 0.9 and 0.1, which
                // makes the four values differ.
                const unsigned short a = At(out, W, 16 + d, 16), b = At(out, W, 16, 16 + d), e = At(out, W, 16 - d, 16),
                                     f = At(out, W, 16, 16 - d);
                allEqual = allEqual && a == b && a == e && a == f;
            }
            EXPECT_EQ(allEqual, strength == 0.0f);
        }
    }
}

TEST_F(SceneLens, ThreadsInPlaceAndLayeredFinish)
{
    const int W = 37, H = 150;
    const Image src = LensSource(W, H);
    for (const char* k : {kFlare, kGlow}) {
        for (bool layered : {false, true}) {
            SCOPED_TRACE(testing::Message() << k << (layered ? " layered" : " plain"));
            MP_Params p = LensParams(0.2f, 0.7f, 0.4f);
            if (layered)
                p.p[7][1] = 40;
            MP_InitThreadCount(1);
            const Image one = optest::RunOp(k, W, H, src, p);
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(optest::RunOp(k, W, H, src, p), one) << threads;
                // In place, the layered finish must still mix with the original samples although
                // the result goes to the same buffer.
                EXPECT_EQ(optest::RunInPlace(k, W, H, src, p), one) << threads;
            }
            if (!layered)
                continue;
            // opacity 0.4 over the unaltered source, from the plain result.
            MP_Params plain = LensParams(0.2f, 0.7f, 0.4f);
            const Image full = optest::RunOp(k, W, H, src, plain);
            for (size_t i = 0; i < src.size(); ++i) {
                const float o = float(src[i]) * (1.0f / 65535.0f), e = float(full[i]) * (1.0f / 65535.0f);
                const float d = std::min(1.0f, std::max(0.0f, (1.0f - 0.4f) * o + 0.4f * e));
                // The plain result was truncated to integers before this mix, so a difference of
                // one step is allowed.
                ASSERT_NEAR(one[i], int(d * 65535.0f), 1) << i;
            }
        }
    }
}

TEST_F(SceneLens, FailingBuffersLeaveTheDestination)
{
    const int W = 12, H = 9;
    const Image src = LensSource(W, H);
    struct Case
    {
        const char* kernel;
        int requests;
    };
    // requests is the number of buffer requests that are made to fail in turn for this kernel.
    for (const Case& c : {Case{kFlare, 1}, Case{kGlow, 2}}) {
        for (int fail = 1; fail <= c.requests; ++fail) {
            SCOPED_TRACE(testing::Message() << c.kernel << " request " << fail);
            MP_Params p = LensParams();
            p.p[7][1] = 50;
            // Armed anew before each of the two runs, so that both meet the same failing request.
            MP_SetAllocFailAt(fail);
            EXPECT_EQ(optest::RunOp(c.kernel, W, H, src, p, -1), Image(src.size(), 7));
            // Source and destination are the same buffer here, so a failed run must leave the
            // source samples as they were.
            Image inplace = src;
            MP_Params q = LensParams();
            MP_SetAllocFailAt(fail);
            EXPECT_EQ(MP_ExecuteKernelCPU(c.kernel, W, H, inplace.data(), inplace.data(), 6, 6, &q, -1, 0, 0), -1);
            EXPECT_EQ(inplace, src);
            MP_SetAllocFailAt(0);
        }
    }
}

}  // namespace scene_lens_test
