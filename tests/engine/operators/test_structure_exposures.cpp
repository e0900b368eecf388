// Firework, double exposure, film frame and projection against values worked
// out by hand in single precision on small images; then every texture
// overlay of the structure module on 1, 3 and 8 threads, in place, layered,
// with failing buffers and with an abort in the middle of the run.
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/structure/mp_structure_light.h"
#include "engine/operators/structure/mp_structure_overlays.h"
#include "engine/runtime/mp_blend.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace structure_exposures_test {

namespace {

using optest::At;
using optest::Image;
using structtex::Pattern;
using structtex::Texture;

// The value-initialised record leaves each row that a builder doesn't set at 0, so the builders
// below only write the rows their kernel needs. The three luminance weights add up to 1, and the
// scaling factor of 1 keeps sizes in image pixels.
MP_Params ExposureRecord()
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    return p;
}

// Firework rows: first texture, size s, unturned, intensity k, no colour
// change, randomness R, centre (px, py).
MP_Params FireworkRecord(float s, float k, float R, float px = 0.5f, float py = 0.5f)
{
    // The middle values are the neutral ones: 0.5 in row 2 reaches MP_LightPrepareTexture as 1 -
    // 0.5 in the reference. Row 8 is the combo row; its first value, the method, stays 0 until a
    // test sets it.
    MP_Params p = ExposureRecord();
    p.p[1][0] = s;
    p.p[2][0] = 0.5f;
    p.p[3][0] = k;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = R;
    p.p[7][0] = px;
    p.p[7][1] = py;
    p.p[8][1] = 100;
    return p;
}

// The type picks the texture slot: 0 goes with slot 280 and 1/11 with slot 281 in the tests below.
// Neutral settings are kappa 0.5, a contrast factor of 1, and sat 0.5, a saturation shift of 0.
MP_Params DoubleRecord(float type, float a, float kappa, float sat, float px = 0.5f, float py = 0.5f)
{
    MP_Params p = ExposureRecord();
    p.p[0][0] = type;
    p.p[1][0] = a;
    p.p[2][0] = kappa;
    p.p[3][0] = sat;
    p.p[4][0] = px;
    p.p[4][1] = py;
    optest::SetCurve(&p, 5, 1.0f, 1.0f);
    p.p[6][1] = 100;
    return p;
}

MP_Params FilmframeRecord(float f)
{
    MP_Params p = ExposureRecord();
    p.p[1][0] = f;
    p.p[2][1] = 100;
    return p;
}

// b01 isn't used as it stands: the expected values map it to b01 * 0.8 + 0.1, so the photograph's
// share runs from 0.1 to 0.9 and neither picture nor wall vanishes completely. A mirror value
// above 0.5 turns the picture.
MP_Params ProjectionRecord(float b01, float perspective, float mirror)
{
    MP_Params p = ExposureRecord();
    p.p[1][0] = b01;
    p.p[2][0] = perspective;
    p.p[3][0] = mirror;
    p.p[4][1] = 100;
    return p;
}

class StructureExposures : public structtex::TextureTest
{
};

// ---- Firework -------------------------------------------------------------------------

// The firework on an image whose shorter side is below 50 pixels (no glow
// round blurs): the sharp burst added three times, round 0 with method
// `method`. Randomness 0: every displacement 0x4000.
Image FireworkRef(const Image& src, int w, int h, const MP_Params& p, int method, const Texture& texture)
{
    const int tw = 512, th = 512;
    // The caller owns the drawn bytes, hence the std::free once the 16-bit copy has been prepared
    // from them.
    unsigned char* tex8 = structtex::DrawTexture(tw, th, texture);
    std::vector<unsigned short> tex16(size_t(tw) * th * 3);
    MP_LightPrepareTexture(tex8, tw, th, tex16.data(), 1.0f - p.p[2][0]);
    std::free(tex8);
    // The burst spans 1 % of the longer side at size 0 and 40 % at size 1. For a 120 pixel side
    // and size 0.2 that is 120 * 0.088 = 10.56 pixels, and f is this width per texel.
    const float f = float(std::max(w, h)) * (p.p[1][0] * 0.39f + 0.01f) / float(tw);
    const float hw = float(tw) * 0.5f * f, hh = float(th) * 0.5f * f;
    // Both edges are truncated towards zero and may lie outside the image. The loops clamp to the
    // image, while u and v are still measured from the unclamped x0 and y0, so a burst over the
    // border is cut off and not squeezed.
    const int x0 = int(float(w) * p.p[7][0] - hw), x1 = int(hw + float(w) * p.p[7][0]);
    const int y0 = int(float(h) * p.p[7][1] - hh), y1 = int(hh + float(h) * p.p[7][1]);
    // Pixels the burst doesn't reach stay 0 here. In the rounds below that gives qc = 0 and F = S,
    // so the photograph passes through them.
    std::vector<unsigned short> glow(src.size(), 0);
    // With randomness 0 the displacement isn't exactly zero: 16384 / 32767 * 10 - 5 is about
    // 0.00015 texels. The reference keeps that rest so that its samples fall where the kernel's
    // do.
    const float shift = float(0x4000) * (1.0f / 32767.0f) * 10.0f - 5.0f;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const float u = float(x - x0) * ((1.0f / float(x1 - x0)) * float(tw));
            const float v = float(y - y0) * ((1.0f / float(y1 - y0)) * float(th));
            // The strict limits drop the rectangle's first column and row, where u or v is 0, and
            // keep the right and lower neighbour of a bilinear sample inside the texture.
            if (!(u > 0 && u < tw - 1 && v > 0 && v < th - 1))
                continue;
            const float u2 = u + shift, v2 = v + shift;
            // The shifted position is what gets sampled, so it has to pass the same limits again.
            if (!(u2 > 0 && u2 < tw - 1 && v2 > 0 && v2 < th - 1))
                continue;
            unsigned short* px = &glow[(size_t(y) * w + x) * 3];
            MP_BilinearRGB16ClampShort(u2, v2, tw, th, tex16.data(), px, px + 1, px + 2);
        }
    // Intensity 0.5 gives a gain k of 0.95 and an exponent e of 2.14. The gain can reach 1.9, so
    // qc below may exceed 1.
    const float k = p.p[3][0] * 1.9f, e = (p.p[3][0] * 1.9f) * 1.2f + 1.0f;
    // The rounds are chained: each reads the 16-bit result of the one before, including its
    // truncation, so they can't be folded into a single stronger addition.
    Image cur = src;
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < cur.size(); i += 3) {
            float S[3], q[3], F[3], D[3];
            MP_UnitLoad(S, &cur[i]);
            MP_UnitLoad(q, &glow[i]);
            // Black pixels skip the colour conversion and stay exactly 0, which keeps the area
            // outside the burst unchanged.
            if (q[0] > 0 || q[1] > 0 || q[2] > 0) {
                float a[3];
                MP_LightSectorHSV(q[0], q[1], q[2], 0.0f, 0.0f, a);
                std::copy(a, a + 3, q);
            }
            for (int c = 0; c < 3; ++c) {
                const float qc = q[c] * k;
                // The power is taken at S truncated to a whole 16-bit level, while the mix below
                // uses S itself.
                const float P = std::pow(float(int(S[c] * 65535.0f)) * MP_INV65535, e);
                // This equals S + qc * (1 + P - S), which can't fall below 0 for S in 0..1, so an
                // upper limit is enough. With S 0.4, P 0.1 and qc 0.5 the result is 0.05 + 0.2 +
                // 0.5 = 0.75.
                F[c] = std::min(1.0f, qc * P + (1.0f - qc) * S[c] + qc);
            }
            // The layer method applies to the first round alone; rounds 1 and 2 take the plain sum
            // even when a method is set.
            if (round == 0 && method > 0) {
                MP_calcLayerMethodOpacity(D, S, F, method, 1.0f);
            } else {
                std::copy(F, F + 3, D);
            }
            for (int c = 0; c < 3; ++c)
                cur[i + c] = static_cast<unsigned short>(int(std::clamp(D[c], 0.0f, 1.0f) * 65535.0f));
        }
    return cur;
}

TEST_F(StructureExposures, FireworkSharpBurstAddedThreeTimes)
{
    // The height of 45 stays under the 50 pixels from which the glows start. FireworkRef doesn't
    // model them, so a taller image would no longer match it.
    const int w = 120, h = 45;
    const Image img = structtex::DetailImage(w, h);
    const Texture white{Pattern::Flat, 255, 255, 255}, checker{Pattern::Checker, 250, 30, 30};
    struct
    {
        float size, k, px, py;
        int method;
        Texture texture;
    } const cases[] = {{0.0f, 0.3f, 0.5f, 0.5f, 0, white}, {0.2f, 0.5f, 0.3f, 0.6f, 0, white},
                       {0.1f, 0.8f, 0.95f, 0.1f, 0, white}, {0.2f, 0.5f, 0.3f, 0.6f, 3, white},
                       {0.3f, 0.6f, 0.5f, 0.4f, 0, checker}, {0.25f, 0.4f, 0.45f, 0.5f, 5, checker}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " " << c.k << " " << c.method);
        PutTexture(720, 512, 512, c.texture);
        MP_Params p = FireworkRecord(c.size, c.k, 0.0f, c.px, c.py);
        p.p[8][0] = float(c.method);
        const Image out = optest::RunOp("MP_calcPixelStructureFirework", w, h, img, p);
        const Image ref = FireworkRef(img, w, h, p, c.method, c.texture);
        // Without this check a kernel that did nothing could hide behind a reference that also
        // left the image alone.
        EXPECT_NE(out, img);
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], ref[i], 1) << i / 3 % w << "," << i / 3 / w;
        }
    }
}

TEST_F(StructureExposures, FireworkSizeZeroIsOnePercentOfTheLongerSide)
{
    PutTexture(720, 512, 512, Texture{Pattern::Flat, 255, 255, 255});
    const int w = 1000, h = 40;
    const Image img = optest::Grey(w, h, 10000);
    const Image out = optest::RunOp("MP_calcPixelStructureFirework", w, h, img, FireworkRecord(0.0f, 0.5f, 0.0f));
    // Half-size 5 pixels about (500, 20): the strict texture tests leave
    // columns 496..504 and rows 16..24.
    int minx = w, maxx = -1, miny = h, maxy = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (At(out, w, x, y) != At(img, w, x, y)) {
                minx = std::min(minx, x);
                maxx = std::max(maxx, x);
                miny = std::min(miny, y);
                maxy = std::max(maxy, y);
            }
    // The rectangle covers 10 pixels, from 495 up to but not including 505, at 51.2 texels per
    // pixel. Column 495 has u = 0 and is dropped; 496 has u = 51.2 and 504 has 460.8, both inside.
    EXPECT_EQ(minx, 496);
    EXPECT_EQ(maxx, 504);
    EXPECT_EQ(miny, 16);
    EXPECT_EQ(maxy, 24);
}

TEST_F(StructureExposures, FireworkGlowsNeedTheirShorterSide)
{
    PutTexture(720, 512, 512, Texture{Pattern::Disc, 250, 200, 120});
    struct
    {
        // The heights sit on both sides of 50 and of 150. The width of 300 stays the longer side
        // throughout, so the burst itself has the same size in all cases.
        int h;
        bool glow;  // pixels beyond the burst's rectangle change
    } const cases[] = {{40, false}, {49, false}, {50, true}, {149, true}, {150, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        const int w = 300;
        const Image img = optest::Grey(w, c.h, 8000);
        const MP_Params p = FireworkRecord(0.05f, 0.7f, 0.0f);
        const Image out = optest::RunOp("MP_calcPixelStructureFirework", w, c.h, img, p);
        // Same size formula as in FireworkRef: 300 * 0.0295 = 8.85 pixels, which puts the burst in
        // columns 145 to 153. A change left or right of these can't come from the sharp burst.
        const float f = float(w) * (0.05f * 0.39f + 0.01f) / 512.0f;
        const int x0 = int(float(w) * 0.5f - 256.0f * f), x1 = int(256.0f * f + float(w) * 0.5f);
        bool outside = false;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x < x0 || x >= x1) && At(out, w, x, y) != At(img, w, x, y))
                    outside = true;
        EXPECT_EQ(outside, c.glow);
    }
}

TEST_F(StructureExposures, FireworkRandomnessMovesTheSparksDeterministically)
{
    PutTexture(720, 512, 512, Texture{Pattern::Checker, 250, 30, 30});
    const int w = 90, h = 40;
    const Image img = structtex::DetailImage(w, h);
    const Image still = optest::RunOp("MP_calcPixelStructureFirework", w, h, img, FireworkRecord(0.4f, 0.5f, 0.0f));
    const Image shaken = optest::RunOp("MP_calcPixelStructureFirework", w, h, img, FireworkRecord(0.4f, 0.5f, 0.6f));
    EXPECT_NE(still, shaken);
    // The same record has to give the same sparks on a second run, while a step of 0.01 in
    // randomness must already be visible in the next check.
    EXPECT_EQ(optest::RunOp("MP_calcPixelStructureFirework", w, h, img, FireworkRecord(0.4f, 0.5f, 0.6f)), shaken);
    EXPECT_NE(optest::RunOp("MP_calcPixelStructureFirework", w, h, img, FireworkRecord(0.4f, 0.5f, 0.61f)), shaken);
}

// ---- Double exposure ------------------------------------------------------------------

TEST_F(StructureExposures, DoubleExposureWorkedPixels)
{
    PutTexture(281, 768, 768, Texture{Pattern::Flat, 200, 90, 30});
    const int w = 12, h = 9;
    const Image img = structtex::DetailImage(w, h);
    // An 8-bit texel v is widened to v * 256, not v * 257, so 200 becomes 51200 or about 0.781,
    // and even 255 stays just below 1.
    const float c8[3] = {200 * 256 * MP_INV65535, 90 * 256 * MP_INV65535, 30 * 256 * MP_INV65535};
    struct
    {
        float a01, kappa01, sat01;
    } const cases[] = {{0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.5f}, {0.0f, 0.9f, 0.2f}, {0.8f, 1.0f, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a01 << " " << c.kappa01 << " " << c.sat01);
        const MP_Params p = DoubleRecord(1.0f / 11.0f, c.a01, c.kappa01, c.sat01);
        const Image out = optest::RunOp("MP_calcPixelStructureDouble", w, h, img, p);
        // The sliders map to a share a of 0..0.75, a contrast of 0..2 around 1, and a saturation
        // shift of -1..1 around 0. The last case gives a 0.6, contrast 2 and shift 0.6.
        const float a = c.a01 * 0.75f, kappa = c.kappa01 * 2.0f, sigma = c.sat01 * 2.0f - 1.0f;
        float q[3];
        // The texture is flat, so one converted colour serves the whole image. The conversion uses
        // the engine's own helper; what is checked independently is the contrast and the mix.
        MP_LightSectorHSV(c8[0], c8[1], c8[2], 0.0f, sigma, q, false);
        for (size_t i = 0; i < out.size(); ++i) {
            const float X = float(img[i]) * MP_INV65535;
            const int k = int(i % 3);
            const float e = std::clamp((1.0f - a) * X + ((q[k] - 0.5f) * kappa + 0.5f) * a, 0.0f, 1.0f);
            ASSERT_NEAR(out[i], int(e * 65535.0f), 1) << i;
        }
        if (c.kappa01 == 0.0f) {  // flat grey 0.5 mixed in at a
            // With a01 at 1 the share a is 0.75, so the photograph keeps 0.25 and the grey adds
            // 0.5 * 0.75 = 0.375, whatever colour the texture has.
            EXPECT_NEAR(At(out, w, 3, 3, 0),
                        int((0.25f * float(At(img, w, 3, 3, 0)) * MP_INV65535 + 0.375f) * 65535.0f), 1);
        }
    }
    // "Intensität" 0 leaves the photograph.
    EXPECT_EQ(optest::RunOp("MP_calcPixelStructureDouble", w, h, img, DoubleRecord(1.0f / 11.0f, 0.0f, 0.7f, 0.3f)),
              optest::RoundTrip(img));
}

TEST_F(StructureExposures, DoubleExposureTypeZeroKeepsAspectAndTheSlot)
{
    // Slot 280 holds its own texture before and after the run.
    PutTexture(280, 768, 768, Texture{Pattern::Checker, 10, 220, 40});
    std::vector<unsigned char> before(768u * 768u * 3u);
    // The bytes are copied out first; holding on to the slot's pointer would compare the memory
    // with itself if the run wrote to it in place.
    std::memcpy(before.data(), MP_GetImageSlotData(280), before.size());
    // A 3:2 photograph: white left of x = 3w/8 and above y = 3h/8, black elsewhere.
    const int w = 96, h = 64;
    Image img(size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 3 * w / 8 && y < 3 * h / 8)
                optest::SetPixel(img, w, x, y, 65535, 65535, 65535);
    // The second picture mixed in at 0.75 outweighs the photograph's own 0.25.
    MP_Params p = DoubleRecord(0.0f, 1.0f, 0.5f, 0.5f);
    Image in = img, res(img.size(), 7);
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelStructureDouble", w, h, in.data(), res.data(), 6, 6, &p, -1, 0, 0), 0);
    EXPECT_EQ(0, std::memcmp(before.data(), MP_GetImageSlotData(280), before.size()));
    // Shown at twice the size about the centre, the corner at (3w/8, 3h/8)
    // lands on (w/4, h/4): both axes scaled alike.
    const auto bright = [&](int x, int y) { return At(res, w, x, y, 1) > 30000; };
    // The corner lies at (36, 24) and the centre at (48, 32). Doubling the distance gives 48 - 24
    // = 24 and 32 - 16 = 16, so the probes stand 3 pixels either side of (24, 16).
    EXPECT_TRUE(bright(w / 4 - 3, h / 4 - 3));
    EXPECT_FALSE(bright(w / 4 + 3, h / 4 - 3));
    EXPECT_FALSE(bright(w / 4 - 3, h / 4 + 3));
    EXPECT_TRUE(bright(1, 1));
    EXPECT_FALSE(bright(w - 2, h - 2));
    // Position (0, 0): the photograph's centre on the top-left corner, its
    // white corner out of sight.
    p = DoubleRecord(0.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.0f);
    in = img;
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelStructureDouble", w, h, in.data(), res.data(), 6, 6, &p, -1, 0, 0), 0);
    EXPECT_FALSE(bright(1, 1));
    EXPECT_FALSE(bright(w / 2, h / 2));
}

// ---- Film frame -----------------------------------------------------------------------

TEST_F(StructureExposures, FilmframeMultipliesTheFrame)
{
    PutTexture(300, 1024, 1024, Texture{Pattern::Flat, 255, 128, 0});
    const int w = 10, h = 6;
    const Image img = structtex::DetailImage(w, h);
    for (float f : {1.0f, 0.7f, 0.0f}) {
        SCOPED_TRACE(f);
        const Image out = optest::RunOp("MP_calcPixelStructureFilmframe", w, h, img, FilmframeRecord(f));
        // Each channel tests a different factor: 255 becomes 65280, 128 becomes 32768, and 0
        // removes the channel fully at intensity 1.
        const float c[3] = {65280 * MP_INV65535, 32768 * MP_INV65535, 0.0f};
        for (size_t i = 0; i < out.size(); ++i) {
            const float X = float(img[i]) * MP_INV65535;
            // The comparison has no tolerance, so the order of the single-precision operations
            // matters here; an algebraically equal form could round to a neighbouring value.
            ASSERT_EQ(out[i], int((c[i % 3] * X * f + (1.0f - f) * X) * 65535.0f)) << i;
        }
    }
    // A white texel at full intensity: 65535 becomes 65280.
    const Image white = optest::RunOp("MP_calcPixelStructureFilmframe", w, h, optest::Grey(w, h, 65535),
                                      FilmframeRecord(1.0f));
    EXPECT_EQ(At(white, w, 4, 3, 0), int(65280 * MP_INV65535 * (65535 * MP_INV65535) * 65535.0f));
}

// ---- Projection -----------------------------------------------------------------------

TEST_F(StructureExposures, ProjectionUprightTurnedAndWall)
{
    // Wall brightness 200, no relief: z = 1 at full "Perspektive".
    PutTexture(340, 1024, 1024, Texture{Pattern::Flat, 200, 0, 77});
    const int w = 14, h = 10;
    // Neighbours differ by little: a position a hair below a whole pixel
    // mixes in 1/16384 of the next one.
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>(x * 1000 + y * 300 + 2000),
                             static_cast<unsigned short>(60000 - x * 900 - y * 700), static_cast<unsigned short>(20000 + y * 800));
    const float rho = 200 * 256 * MP_INV65535;
    for (float mirror : {0.0f, 1.0f})
        for (float b01 : {0.498f, 1.0f, 0.0f}) {
            SCOPED_TRACE(::testing::Message() << mirror << " " << b01);
            const Image out = optest::RunOp("MP_calcPixelStructureProjection", w, h, img,
                                            ProjectionRecord(b01, 1.0f, mirror));
            const float b = b01 * 0.8f + 0.1f;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Upright: the pixel itself; turned: (w - x, h - y), outside
                    // for the first row and column.
                    const int sx = mirror > 0.5f ? w - x : x, sy = mirror > 0.5f ? h - y : y;
                    const bool inside = sx < w && sy < h;
                    for (int k = 0; k < 3; ++k) {
                        // Outside the picture only the wall's share remains: at b 0.9 that is 0.1
                        // * 51200, about 5120.
                        const float S = inside ? float(At(img, w, sx, sy, k)) * MP_INV65535 : 0.0f;
                        const int want = int((S * b + (1.0f - b) * rho) * 1.0f * 65535.0f);
                        ASSERT_NEAR(At(out, w, x, y, k), want, 1) << x << "," << y;
                    }
                }
        }
    // Relief: green 255 halves the light and magnifies about the centre.
    PutTexture(340, 1024, 1024, Texture{Pattern::Flat, 0, 255, 0});
    const Image shaded = optest::RunOp("MP_calcPixelStructureProjection", w, h, optest::Grey(w, h, 60000),
                                       ProjectionRecord(1.0f, 1.0f, 0.0f));
    const float g = 65280 * MP_INV65535;
    // Red is 0, so the wall adds nothing, and the flat grey makes the magnification irrelevant to
    // the value. The light factor is about 0.502, giving 60000 * 0.9 * 0.502, roughly 27105.
    EXPECT_NEAR(At(shaded, w, 7, 5, 0), int(60000 * MP_INV65535 * 0.9f * ((1.0f - g) * 0.5f + 0.5f) * 65535.0f), 1);
}

// ---- Every overlay --------------------------------------------------------------------

struct SOverlayCase
{
    const char* kernel;
    int slot, tw, th, bpp;
    MP_Params params;
    int combo;
};

std::vector<SOverlayCase> OverlayCases()
{
    MP_Params tone = ExposureRecord();
    tone.p[1][0] = 0.6f;
    tone.p[2][0] = 0.4f;
    tone.p[3][0] = 0.3f;
    tone.p[4][0] = 0.7f;
    tone.p[5][0] = 0.1f;
    tone.p[6][0] = 0.2f;
    optest::SetCurve(&tone, 7, 0.2f, 1.0f);
    tone.p[8][1] = 100;
    MP_Params dust = ExposureRecord();
    dust.p[1][0] = 0.6f;
    dust.p[2][0] = 0.3f;
    dust.p[3][0] = 0.9f;
    dust.p[4][0] = 0.4f;
    dust.p[5][0] = 0.3f;
    dust.p[5][1] = 0.6f;
    dust.p[6][1] = 100;
    MP_Params light = ExposureRecord();
    light.p[1][0] = 0.7f;
    light.p[2][0] = 0.4f;
    light.p[3][0] = 0.8f;
    light.p[4][0] = 0.3f;
    light.p[4][1] = 0.6f;
    optest::SetCurve(&light, 5, 0.3f, 1.0f);
    light.p[6][1] = 100;
    // Type 0 takes its second picture from the photograph, yet slot 280 still has to be filled:
    // with it empty the run is expected to return -1 like the others.
    MP_Params dbl = DoubleRecord(0.0f, 0.6f, 0.7f, 0.6f, 0.4f, 0.45f);
    optest::SetCurve(&dbl, 5, 1.0f, 0.4f);
    return {
        {"MP_calcPixelStructureTone", 140, 128, 128, 6, tone, 8},
        {"MP_calcPixelStructureDust", 61, 512, 512, 6, dust, 6},
        {"MP_calcPixelStructureLight", 110, 512, 512, 6, light, 6},
        {"MP_calcPixelStructureFirework", 720, 512, 512, 3, FireworkRecord(0.5f, 0.6f, 0.3f, 0.4f, 0.55f), 8},
        {"MP_calcPixelStructureDouble", 280, 768, 768, 3, dbl, 6},
        {"MP_calcPixelStructureFilmframe", 300, 1024, 1024, 3, FilmframeRecord(0.7f), 2},
        {"MP_calcPixelStructureProjection", 340, 1024, 1024, 3, ProjectionRecord(0.498f, 0.7f, 1.0f), 4},
    };
}

class StructureOverlayRuns : public structtex::TextureTest
{
protected:
    void PutCaseTexture(const SOverlayCase& c)
    {
        if (c.bpp == 3) {
            PutTexture(c.slot, c.tw, c.th, Texture{Pattern::Ramp});
            return;
        }
        // Kernels with 16-bit textures get a pattern built here, since the PutTexture patterns are
        // made of bytes. Red and blue wrap at 16 bits, and green alternates squares of 16 texels
        // between full value and a ramp, giving hard edges and slopes.
        auto* data = static_cast<unsigned short*>(std::malloc(size_t(c.tw) * size_t(c.th) * 6));
        for (int v = 0; v < c.th; ++v)
            for (int u = 0; u < c.tw; ++u) {
                unsigned short* px = data + (size_t(v) * size_t(c.tw) + size_t(u)) * 3;
                px[0] = static_cast<unsigned short>((u * 977 + v * 131) & 0xffff);
                px[1] = static_cast<unsigned short>(((u / 16 + v / 16) & 1) ? 65535 : (u * 61) & 0xffff);
                px[2] = static_cast<unsigned short>((v * 509) & 0xffff);
            }
        MP_UI_SetImageSlot(c.slot, c.tw, c.th, data, 6);
        // The slot was set directly and not through PutTexture, so its number is entered in the
        // fixture's set by hand.
        m_slots.insert(c.slot);
    }
};

TEST_F(StructureOverlayRuns, ThreadsInPlaceLayeredAndRepeatable)
{
    // 263 rows divide evenly by neither 3 nor 8, so the threads get unequal shares and errors at
    // the seams between them show up.
    const int w = 97, h = 263;
    const Image img = structtex::DetailImage(w, h);
    for (const SOverlayCase& c : OverlayCases()) {
        SCOPED_TRACE(c.kernel);
        PutCaseTexture(c);
        for (bool layered : {false, true}) {
            SCOPED_TRACE(layered ? "layered" : "plain");
            MP_Params p = c.params;
            if (layered) {
                p.p[c.combo][0] = 3;
                p.p[c.combo][1] = 70;
                optest::AddCentreShape(&p, c.combo + 1);
            }
            // The single-threaded result is the yardstick for all later runs. The repeat and the
            // in-place run further down still use 8 threads, the last count set in the loop.
            MP_InitThreadCount(1);
            const Image one = optest::RunOp(c.kernel, w, h, img, p);
            EXPECT_NE(one, img);
            for (int t : {3, 8}) {
                MP_InitThreadCount(t);
                EXPECT_EQ(optest::RunOp(c.kernel, w, h, img, p), one) << t;
            }
            EXPECT_EQ(optest::RunOp(c.kernel, w, h, img, p), one);
            EXPECT_EQ(optest::RunInPlace(c.kernel, w, h, img, p), one);
        }
    }
}

TEST_F(StructureOverlayRuns, EmptySlotAndEachFailingBufferLeaveTheDestination)
{
    const int w = 40, h = 31;
    const Image img = structtex::DetailImage(w, h);
    for (const SOverlayCase& c : OverlayCases()) {
        SCOPED_TRACE(c.kernel);
        Empty(c.slot);
        EXPECT_EQ(optest::RunOp(c.kernel, w, h, img, c.params, -1), Image(img.size(), 7));
        // A filled slot isn't enough: a texture with the right size but the other texel width has
        // to be refused just like an empty slot.
        PutRaw(c.slot, c.tw, c.th, c.bpp == 3 ? 6 : 3);  // the other pixel format
        EXPECT_EQ(optest::RunOp(c.kernel, w, h, img, c.params, -1), Image(img.size(), 7));
        PutCaseTexture(c);
        const Image ref = optest::RunOp(c.kernel, w, h, img, c.params);
        int failed = 0;
        // n is the allocation that fails. Once n exceeds the number a kernel makes, nothing fails
        // and the run must return 0 with the reference result, so the loop needs no count per
        // kernel.
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(n);
            Image in = img, out(img.size(), 7);
            MP_Params p = c.params;
            MP_SetAllocFailAt(n);
            const int rc = MP_ExecuteKernelCPU(c.kernel, w, h, in.data(), out.data(), 6, 6, &p, -1, 0, 0);
            // The failure is switched off before the checks, so that their own work and the next
            // run aren't hit by it.
            MP_SetAllocFailAt(0);
            EXPECT_EQ(in, img);
            if (rc == -1) {
                ++failed;
                // The structure light's automatic point fails after the light is drawn.
                if (std::string(c.kernel) != "MP_calcPixelStructureLight" || n == 1) {
                    EXPECT_EQ(out, Image(img.size(), 7));
                }
            } else {
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(out, ref);
            }
        }
        if (std::string(c.kernel) != "MP_calcPixelStructureFilmframe") {  // it takes no memory
            // If the failure switch had no effect, every run would succeed and the loop would
            // prove nothing; at least one refused run rules that out.
            EXPECT_GE(failed, 1);
        }
    }
}

// The hook is a plain function without a context argument, so its countdown has to be global.
int g_overlayAbortAfter = 0;
void OverlayAbortHook(int step, float)
{
    // Only reports carrying step 11, the number passed to the kernel below, count down. The abort
    // is raised at exactly 0; later reports make the counter negative and don't raise it again.
    if (step == 11 && --g_overlayAbortAfter == 0)
        MP_UI_SetCalcAbort(1);
}

TEST_F(StructureOverlayRuns, AbortLeavesTheDestinationOfTheScratchDrivers)
{
    const int w = 60, h = 1400;  // several passes
    const Image img = structtex::DetailImage(w, h);
    for (const SOverlayCase& c : OverlayCases()) {
        const std::string name = c.kernel;
        if (name != "MP_calcPixelStructureProjection" && name != "MP_calcPixelStructureFirework")
            continue;
        SCOPED_TRACE(name);
        PutCaseTexture(c);
        Image in = img, out(img.size(), 7);
        MP_Params p = c.params;
        // The countdown is used up by each run and has to be set again before the next one. With 1
        // the first progress report already aborts.
        g_overlayAbortAfter = 1;
        MP_SetProgressHook(OverlayAbortHook);
        const int rc = MP_ExecuteKernelCPU(c.kernel, w, h, in.data(), out.data(), 6, 6, &p, 11, 0.0f, 1.0f);
        MP_SetProgressHook(nullptr);
        // The abort flag is global and is cleared by hand; left set, it could stop the following
        // run before it began.
        MP_UI_SetCalcAbort(0);
        EXPECT_EQ(rc, MP_CALCABORTED);
        EXPECT_EQ(out, Image(img.size(), 7));
        // In place: the photograph stays.
        in = img;
        p = c.params;
        g_overlayAbortAfter = 1;
        MP_SetProgressHook(OverlayAbortHook);
        // Source and destination are the same buffer here, so a single row written before the run
        // was complete would already have damaged the photograph.
        EXPECT_EQ(MP_ExecuteKernelCPU(c.kernel, w, h, in.data(), in.data(), 6, 6, &p, 11, 0.0f, 1.0f), MP_CALCABORTED);
        MP_SetProgressHook(nullptr);
        MP_UI_SetCalcAbort(0);
        EXPECT_EQ(in, img);
    }
}

}  // namespace

}  // namespace structure_exposures_test
