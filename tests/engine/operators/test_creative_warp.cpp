// Warp: the streak average against a walk of its own, the centre pixel
// through glow and curve, a zero curve, the centre at 1.0 and outside the
// image, in place against two buffers and 1, 3 and 8 threads.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace creative_warp_test {

namespace {

using creativetest::Image;
using creativetest::Record;

class CreativeWarp : public optest::OperatorTest
{
};

// The three streak controls sit in rows 0 to 2, the curve in row 3. The tests write the opacity to
// row 4, the number given to Record.
MP_Params WarpRecord(float length, float glow, float cx, float cy, float curve)
{
    MP_Params p = Record(4);
    p.p[0][0] = length;
    p.p[1][0] = glow;
    p.p[2][0] = cx;
    p.p[2][1] = cy;
    optest::SetCurve(&p, 3, curve, curve);
    return p;
}

// The streak average of pixel (x, y) towards (xc, yc), by the same walk.
void StreakAverage(const Image& src, int w, int h, int x, int y, float xc, float yc, float length, float out[3])
{
    // The step count follows the length setting only: 0.3 gives (150 + 1) * 10 = 1510. It is then
    // scaled by the pixel's distance as a share of the image diagonal, and the lower bound of 1
    // keeps the divisions below valid when the pixel is the centre itself.
    const int len = std::max(1, static_cast<int>((length * 500.0f + 1.0f) * 10.0f));
    const float diag = std::sqrt(float(w) * float(w) + float(h) * float(h));
    const float dist = std::sqrt((xc - float(x)) * (xc - float(x)) + (yc - float(y)) * (yc - float(y)));
    const int len2 = std::max(1, static_cast<int>(float(len) / diag * dist));
    // Fewer steps mean larger ones, so len2 * add stays near 0.0003 * len and pixels cover about
    // the same fraction of their way. In a 48 x 32 image, pixel (0, 0) with centre (12, 24) lies
    // 26.83 away: 702 steps of 0.000645 cover about 36 % of the distance.
    const float add = 0.0003f * float(len) / float(len2);
    float x1 = float(x), y1 = float(y);
    std::uint64_t sum[3] = {0, 0, 0};
    for (int k = 0; k < len2; ++k) {
        for (int c = 0; c < 3; ++c)
            sum[c] += optest::At(src, w, int(x1), int(y1), c);
        // The step is a fraction of the distance still left, so samples lie closer together near
        // the centre and the walk does not overshoot it. Both coordinates stay float; only the
        // lookup truncates them.
        x1 += (xc - x1) * add;
        y1 += (yc - y1) * add;
    }
    // 65537 / 2^32 is 1 / 65535 to float precision, so the result lies in 0..1 and callers scale
    // it back by 65535.
    for (int c = 0; c < 3; ++c)
        out[c] = float(sum[c]) * (65537.0f / 4294967296.0f) / float(len2);
}

TEST_F(CreativeWarp, PlainStreakIsTheAverageTowardsTheCentre)
{
    const int w = 48, h = 32;
    const Image src = creativetest::Noise(w, h, 11);
    // Glow 0 and curve 1 leave the bare average. The centre 0.25, 0.75 becomes pixel (12, 24),
    // which is what StreakAverage is given below.
    const MP_Params p = WarpRecord(0.3f, 0.0f, 0.25f, 0.75f, 1.0f);
    const Image out = optest::RunOp("MP_calcPixelWarp", w, h, src, p);
    for (int y = 0; y < h; y += 5)
        for (int x = 0; x < w; x += 7) {
            float avg[3];
            StreakAverage(src, w, h, x, y, 12.0f, 24.0f, 0.3f, avg);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(optest::At(out, w, x, y, c), avg[c] * 65535.0f, 1.0f) << x << "," << y;
        }
}

TEST_F(CreativeWarp, CentrePixelTakesOnlyGlowAndCurve)
{
    const int w = 20, h = 20;
    const Image src = creativetest::Noise(w, h, 12);
    for (float glow : {0.0f, 1.0f, 0.4f}) {
        // Centre 0.5 of 20 is pixel 10. Its distance is zero, so even at full length the streak is
        // one sample: the pixel itself.
        const Image out = optest::RunOp("MP_calcPixelWarp", w, h, src, WarpRecord(1.0f, glow, 0.5f, 0.5f, 1.0f));
        for (int c = 0; c < 3; ++c) {
            const float s = float(optest::At(src, w, 10, 10, c)) * (65537.0f / 4294967296.0f);
            // The glow term clips at 1 once s exceeds about 0.841. For s = 0.5 it is 0.3535, and
            // glow 0.4 mixes that to 0.4 * 0.3535 + 0.6 * 0.5 = 0.4414.
            const float g = std::min(1.0f, (s * s + s * s) * 0.707f);
            const float e = glow * g + (1.0f - glow) * s;
            EXPECT_NEAR(optest::At(out, w, 10, 10, c), e * 65535.0f, 1.0f) << glow << " " << c;
        }
    }
}

TEST_F(CreativeWarp, ZeroCurveReturnsTheSource)
{
    const int w = 30, h = 22;
    const Image src = creativetest::Noise(w, h, 13);
    // Length and glow are well above zero here, so a streak that leaked past the curve would show.
    EXPECT_EQ(optest::RunOp("MP_calcPixelWarp", w, h, src, WarpRecord(0.7f, 0.8f, 0.3f, 0.6f, 0.0f)),
              optest::RoundTrip(src));
}

TEST_F(CreativeWarp, CentreAtOneLiesOnTheLastColumnAndRow)
{
    const int w = 32, h = 16;
    const Image src = creativetest::Noise(w, h, 14);
    // 31/32 and 15/16 are exact in float and land on column 31 and row 15, so the results can be
    // compared byte for byte.
    const Image last = optest::RunOp("MP_calcPixelWarp", w, h, src, WarpRecord(0.5f, 0.5f, 31.0f / 32.0f, 15.0f / 16.0f, 1.0f));
    EXPECT_EQ(optest::RunOp("MP_calcPixelWarp", w, h, src, WarpRecord(0.5f, 0.5f, 1.0f, 1.0f, 1.0f)), last);
    // Beyond the image the centre stays on its edge.
    EXPECT_EQ(optest::RunOp("MP_calcPixelWarp", w, h, src, WarpRecord(0.5f, 0.5f, 3.0f, 1.5f, 1.0f)), last);
    const Image first = optest::RunOp("MP_calcPixelWarp", w, h, src, WarpRecord(0.5f, 0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(optest::RunOp("MP_calcPixelWarp", w, h, src, WarpRecord(0.5f, 0.5f, -2.0f, -0.5f, 1.0f)), first);
    // Without this check an operator that ignored the centre would pass all the comparisons above.
    EXPECT_NE(first, last);
}

TEST_F(CreativeWarp, InPlaceBlendAndThreadsGiveTheSameBytes)
{
    const int w = 41, h = 150;
    const Image src = creativetest::Noise(w, h, 15);
    MP_Params p = WarpRecord(0.2f, 0.6f, 0.4f, 0.3f, 1.0f);
    p.p[3][1] = 0.2f;  // a curve that varies with luminance
    const Image two = optest::RunOp("MP_calcPixelWarp", w, h, src, p);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelWarp", w, h, src, p), two);
    for (int threads : {1, 3}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelWarp", w, h, src, p), two) << threads;
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelWarp", w, h, src, p), two) << threads;
    }
    MP_InitThreadCount(8);
    // The opacity changes only now, because the runs above must match the unblended picture, which
    // is also one half of the mean below.
    p.p[4][1] = 50.0f;
    const Image half = optest::RunOp("MP_calcPixelWarp", w, h, src, p);
    // A stride of 89 is no multiple of 3, so the samples pass through all three channels.
    for (size_t i = 0; i < src.size(); i += 89)
        EXPECT_NEAR(half[i], (int(src[i]) + int(two[i])) / 2, 2) << i;
}

}  // namespace

}  // namespace creative_warp_test
