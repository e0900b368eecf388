// Film grain against a reference field worked out from the position hash and
// blurred with the engine's own blurs: amplitude and smoothing by image size,
// the direct-add and masked paths, separate channel clamps, the panorama wrap
// and the layered path.
#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_operator_tables.h"
#include "tests/engine/operators/grain_test_util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace grain_film_test {

namespace {

using optest::Image;

class FilmGrain : public graintest::GrainTest
{
};

MP_Params FilmParams(float strength, float smoothing = 0.1f)
{
    MP_Params p = graintest::GrainBaseParams();
    p.p[0][0] = strength;
    p.p[1][0] = smoothing;
    graintest::SetFlatGrainCurve(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    return p;
}

// The unblurred field of the hash for seed S and amplitude A.
std::vector<short> FilmFieldFromHash(int w, int h, uint32_t S, int A)
{
    std::vector<short> field(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t ux = uint32_t(x), uy = uint32_t(y);
            const uint32_t f = 236u + 7u * uy + ux * (uy + 17u);
            const uint32_t g = 246u + 13u * uy + ux * (uy + 11u);
            const uint32_t hv = f * g * 51379u - S * 12727479u;
            const int v = int((hv >> 16) & 32767u);
            field[size_t(y) * w + x] = static_cast<short>(((v * A) >> 14) - A);
        }
    return field;
}

// The field blurred as the driver blurs it: total radius r in q passes.
std::vector<short> FilmFieldBlurred(int w, int h, uint32_t S, int A, float r, int q, bool wrap)
{
    std::vector<short> field = FilmFieldFromHash(w, h, S, A);
    if (wrap) {
        auto p = std::make_unique<MP_Params>();
        p->p[0][0] = r;
        p->p[1][0] = float(q);
        EXPECT_EQ(MP_BlurGrey16Wrap(w, h, field.data(), field.data(), 2, 2, p.get()), 0);
    } else {
        EXPECT_EQ(MP_MT_BlurShortBuffer(int(r), q, w, h, field.data(), field.data(), 2, 2), 0);
    }
    return field;
}

// Direct add of a field: each channel clamp(c + d).
Image FilmAdded(const Image& src, const std::vector<short>& field)
{
    Image out(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        out[i] = static_cast<unsigned short>(std::clamp(int(src[i]) + field[i / 3], 0, 65535));
    return out;
}

constexpr uint32_t kFrameZeroSeed = 305419896u;

TEST_F(FilmGrain, AmplitudeAndSmoothingFollowTheLargerSide)
{
    struct Case
    {
        int w, h;
        float previewFactor;
        int A;       // trunc(m * 0.5 * 32766 / 4000 + 1)
        float r;     // blur radius
        int q;       // passes
        float wrongR;  // another radius or pass count that must not match
        int wrongQ;
    };
    const Case cases[] = {
        {1000, 800, 1.0f, 4096, 1.4f, 1, 2.0f, 1},
        {6000, 16, 1.0f, 24575, 13.4f, 3, 13.0f, 2},
        {250, 200, 0.25f, 1024, 1.0f, 1, 2.0f, 1},  // a quarter-size preview: a quarter of the amplitude
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const Image src = optest::Grey(c.w, c.h, 30000);
        MP_Params p = FilmParams(0.5f);
        p.previewscalingfactor = c.previewFactor;
        const Image out = optest::RunOp("MP_calcPixelAddGrain", c.w, c.h, src, p);
        EXPECT_EQ(uint32_t(MP_GetRandomSeed()), kFrameZeroSeed);
        EXPECT_EQ(out, FilmAdded(src, FilmFieldBlurred(c.w, c.h, kFrameZeroSeed, c.A, c.r, c.q, false)));
        EXPECT_NE(out, FilmAdded(src, FilmFieldBlurred(c.w, c.h, kFrameZeroSeed, c.A - 1, c.r, c.q, false)));
        EXPECT_NE(out, FilmAdded(src, FilmFieldBlurred(c.w, c.h, kFrameZeroSeed, c.A, c.wrongR, c.wrongQ, false)));
    }
}

TEST_F(FilmGrain, StrengthZeroStillGivesAmplitudeOne)
{
    const int w = 64, h = 48;
    const std::vector<short> raw = FilmFieldFromHash(w, h, kFrameZeroSeed, 1);
    for (short v : raw)
        ASSERT_TRUE(v == -1 || v == 0);
    const Image src = optest::Grey(w, h, 1000);
    const Image out = optest::RunOp("MP_calcPixelAddGrain", w, h, src, FilmParams(0.0f, 0.0f));
    EXPECT_EQ(out, FilmAdded(src, FilmFieldBlurred(w, h, kFrameZeroSeed, 1, 1.0f, 1, false)));
    // The blur rounds its sums down: the image only gets darker.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_LE(out[i], src[i]);
}

TEST_F(FilmGrain, ACurveAtOneGivesTheSameBytesThroughTheMaskedTask)
{
    const int w = 300, h = 200;
    const Image src = graintest::GrainPhoto(w, h);
    const Image direct = optest::RunOp("MP_calcPixelAddGrain", w, h, src, FilmParams(0.7f));
    // y values of 2 with the end knot (at -0.01) at 0.5: not all six are at
    // least 1, so the masked task runs, yet the table is 1 on all of 0..1.
    MP_Params p = FilmParams(0.7f);
    for (int i = 1; i < 6; ++i)
        p.p[2][2 * i + 1] = 2.0f;
    p.p[2][1] = 0.5f;
    p.p[2][2] = 0.0f;
    const Image masked = optest::RunOp("MP_calcPixelAddGrain", w, h, src, p);
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
        ASSERT_EQ(MP_SharedIntTable[i], 16384) << i;
    EXPECT_EQ(masked, direct);
    EXPECT_NE(direct, src);

    // All six y values 0: the masked task leaves every pixel as it was.
    graintest::SetFlatGrainCurve(p, 2, 0.0f);
    EXPECT_EQ(optest::RunOp("MP_calcPixelAddGrain", w, h, src, p), src);
}

TEST_F(FilmGrain, ChannelsClampSeparately)
{
    const int w = 200, h = 100;
    const Image src = fusiontest::Flat(w, h, 65535, 0, 32768);
    const Image out = optest::RunOp("MP_calcPixelAddGrain", w, h, src, FilmParams(0.9f));
    const int A = int(200.0 * 0.9 * 32766 / 4000 + 1);
    EXPECT_EQ(out, FilmAdded(src, FilmFieldBlurred(w, h, kFrameZeroSeed, A, 1.0f, 1, false)));
    int redDown = 0, greenUp = 0, blueBoth[2] = {0, 0};
    for (size_t i = 0; i < out.size(); i += 3) {
        // A pixel that lost grain on the high side in red gained it in green.
        redDown += out[i] < 65535;
        greenUp += out[i + 1] > 0;
        ASSERT_FALSE(out[i] < 65535 && out[i + 1] > 0) << i;
        blueBoth[out[i + 2] > 32768] += out[i + 2] != 32768;
    }
    EXPECT_GT(redDown, 0);
    EXPECT_GT(greenUp, 0);
    EXPECT_GT(blueBoth[0], 0);
    EXPECT_GT(blueBoth[1], 0);
}

TEST_F(FilmGrain, PanoramaModeLeavesNoSeamAtTheWrap)
{
    const int w = 400, h = 120;
    const Image src = optest::Grey(w, h, 30000);
    MP_UI_SetPanoramaMode(1);
    const MP_Params p = FilmParams(0.6f, 0.9f);
    const Image out = optest::RunOp("MP_calcPixelAddGrain", w, h, src, p);
    const int A = int(400.0 * 0.6 * 32766 / 4000 + 1);
    const float r = std::max(400.0f * (0.9f * 0.05f) * 0.48f - 1.0f, 1.0f);
    ASSERT_GE(r, 3.0f);
    EXPECT_EQ(out, FilmAdded(src, FilmFieldBlurred(w, h, kFrameZeroSeed, A, r, 3, true)));
    // The step from the last column to the first is no larger than the
    // steps between neighbouring columns inside the image.
    auto step = [&](const Image& img, int a, int b) {
        double s = 0;
        for (int y = 0; y < h; ++y)
            s += std::abs(int(optest::At(img, w, a, y)) - int(optest::At(img, w, b, y)));
        return s / h;
    };
    double inside = 0;
    for (int x = 1; x < w; ++x)
        inside += step(out, x - 1, x);
    inside /= (w - 1);
    EXPECT_LT(step(out, w - 1, 0), 2.0 * inside);
    MP_UI_SetPanoramaMode(0);
    const Image flat = optest::RunOp("MP_calcPixelAddGrain", w, h, src, p);
    EXPECT_GT(step(flat, w - 1, 0), 2.0 * inside);
}

TEST_F(FilmGrain, TheLayeredPathMixesByOpacityAndKeepsPixelsOutsideTheShapes)
{
    const int w = 160, h = 120;
    const Image src = graintest::GrainPhoto(w, h);
    const Image full = optest::RunOp("MP_calcPixelAddGrain", w, h, src, FilmParams(0.8f));
    MP_Params p = FilmParams(0.8f);
    p.p[3][1] = 50.0f;
    const Image half = optest::RunOp("MP_calcPixelAddGrain", w, h, src, p);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(int(half[i]), (int(src[i]) + int(full[i])) / 2, 1) << i;
    p = FilmParams(0.8f);
    optest::AddCentreShape(&p, 4);
    const Image shaped = optest::RunOp("MP_calcPixelAddGrain", w, h, src, p);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(optest::At(shaped, w, 0, 0, c), optest::RoundTrip(optest::At(src, w, 0, 0, c)));
        EXPECT_NEAR(optest::At(shaped, w, w / 2, h / 2, c), optest::At(full, w, w / 2, h / 2, c), 1);
    }
}

}  // namespace

}  // namespace grain_film_test
