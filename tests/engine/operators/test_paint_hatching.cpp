// Hatching: a reference of the stroke chunks (random draw order, band and
// leftover passes, the fade and the two-column 14-bit mix) at two and four
// bands; the stroke count at "Dichte" 0 read from the generator; the bottom
// row; in place against the scratch copy; thread counts; no scratch memory.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_maths.h"

#include <algorithm>
#include <cmath>

namespace paint_hatching_test {

namespace {

using optest::Image;

class PaintHatching : public optest::OperatorTest
{
};

// The defaults give a density factor of 0.495 * 0.99 + 0.01 = 0.50005 and a slant of (0.28 - 0.5)
// * 4 = -0.88 columns per row.
struct SHatchSetting
{
    float density = 0.495f, length = 0.7f, direction = 0.28f, intensity = 0.5f, scale = 1.0f;
};

MP_Params HatchRecord(const SHatchSetting& s)
{
    // The four settings fill rows 0 to 3; the opacity tests below put their percentage in row 4,
    // column 1.
    MP_Params p = creativetest::Record(4);
    p.previewscalingfactor = s.scale;
    p.p[0][0] = s.density;
    p.p[1][0] = s.length;
    p.p[2][0] = s.direction;
    p.p[3][0] = s.intensity;
    return p;
}

struct SStroke
{
    // y and x are the stroke's top end, w its strength, and len half its height: the stroke spans
    // int(2 * len) rows.
    float y, x, w, len;
};

void DrawStroke(Image& img, int W, int H, float a, const SStroke& s)
{
    const int y0 = int(s.y), u = int(2.0f * s.len);
    if (y0 >= H || y0 + u < 0)
        return;
    // The whole stroke takes one colour, read at its middle before any of its pixels change. It
    // comes from img, which already holds earlier strokes, so the drawing order affects the
    // result.
    const size_t mid = (size_t(std::clamp(int(s.len + s.y), 0, H - 1)) * W + std::clamp(int(s.len * a + s.x), 0, W - 1)) * 3;
    const int colour[3] = {img[mid], img[mid + 1], img[mid + 2]};
    float X = s.x;
    // The limit H - 1 leaves the bottom row out. X advances in the loop header, so rows skipped by
    // continue still move the stroke sideways.
    for (int r = y0; r < std::min(y0 + u, H - 1); ++r, X += a) {
        const int L = int(X);
        if (L < 0 || L >= W || r < 0)
            continue;
        const float q = float(r - y0) / (2.0f * s.len);
        // The weight climbs to 1 at 80 % of the stroke and falls to 0 at its end: q = 0.4 and q =
        // 0.9 both give 0.5.
        const float N = q < 0.8f ? 1.25f * q : 1.0f - (q - 0.8f) * 5.0f;
        const float O = (1.0f - (X - float(L))) * s.w * N;
        const int P = int(O * 16383.0f);
        for (int c = 0; c < 3; ++c) {
            unsigned short& v = img[(size_t(r) * W + L) * 3 + c];
            // The weights add up to 16383 but the shift divides by 16384, so a zero weight still
            // lowers the sample slightly: 60000 becomes 59996. The sum is at most 65535 * 16383,
            // which fits a 32-bit int.
            v = static_cast<unsigned short>((colour[c] * P + v * (16383 - P)) >> 14);
        }
        if (L + 1 < W) {
            // The right column uses 1 - O, the complement of the finished weight, not of the
            // column fraction. With fraction 0.25, w = 0.4 and N = 1, O is 0.3 and the right
            // weight 0.7 * 0.4 = 0.28. Simplifying this would change the bytes.
            const int S = int((1.0f - O) * s.w * N * 16383.0f);
            for (int c = 0; c < 3; ++c) {
                unsigned short& v = img[(size_t(r) * W + L + 1) * 3 + c];
                v = static_cast<unsigned short>((colour[c] * S + v * (16383 - S)) >> 14);
            }
        }
    }
}

Image HatchReference(const Image& src, int W, int H, const SHatchSetting& s, int bands)
{
    Image img = src;
    const float fw = float(W), fh = float(H);
    // 48 x 40 at the default density gives 88 * 250 * 0.50005, so 11001 strokes.
    const int N = int((fh + fw) * 250.0f * (s.density * 0.99f + 0.01f));
    const float L0 = std::pow(fh, 0.6f) * (s.length * 0.99f + 0.01f) * std::sqrt(s.scale);
    // Direction 0.5 gives vertical strokes; 0 and 1 lean them by two columns per row to the left
    // and right.
    const float a = (s.direction - 0.5f) * 4.0f;
    MP_SetRandomSeed(0x12345678);
    for (int o0 = 0; o0 < N; o0 += 65536) {
        const int K = std::min(o0 + 65536, N) - o0;
        std::vector<SStroke> st(static_cast<size_t>(K));
        std::vector<bool> done(static_cast<size_t>(K), false);
        // Each stroke takes three random numbers in the order column, strength, length; another
        // order would give a different picture. Rows are not random: i spreads them evenly from 20
        // % above the image to 20 % below it. Columns overhang by 10 % on each side, and len lies
        // between half of L0 and L0, but not under 1.
        for (int i = 0; i < K; ++i) {
            st[size_t(i)].y = (float(i) / float(K + 1) * 1.4f - 0.2f) * fh;
            st[size_t(i)].x = (float(MP_Random() & 0x7FFF) / 32768.0f * 1.2f - 0.1f) * fw;
            st[size_t(i)].w = float(MP_Random() & 0x7FFF) / 32768.0f * 0.4f * s.intensity;
            st[size_t(i)].len = std::max(1.0f, (float(MP_Random() & 0x7FFF) / 32768.0f * 0.5f + 0.5f) * L0);
        }
        // A pass draws the strokes not yet done that lie wholly between first and end. Their
        // middle pixel is in that range too, so strokes of different bands neither read nor write
        // each other's rows.
        auto pass = [&](int first, int end) {
            for (int i = 0; i < K; ++i) {
                const int y0 = int(st[size_t(i)].y), u = int(2.0f * st[size_t(i)].len);
                if (done[size_t(i)] || y0 < first || y0 + u >= end)
                    continue;
                DrawStroke(img, W, H, a, st[size_t(i)]);
                done[size_t(i)] = true;
            }
        };
        for (int b = 0; b < bands; ++b)
            pass(std::max(0, int(float(b) * fh / float(bands))), std::min(H, int(float(b + 1) * fh / float(bands))));
        // Strokes that cross a band border, start above the image or run past its end are left for
        // this pass, drawn after the bands in index order.
        pass(-H, 2 * H);
    }
    return img;
}

// Gradients that differ by channel, plus 11 bits of noise, so neighbouring pixels differ and a
// colour taken from the wrong place shows up. The largest value is 59999 + 2047 = 62046, so
// nothing wraps.
Image HatchImage(int w, int h, unsigned seed)
{
    Image img = creativetest::Noise(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned short& v = img[(size_t(y) * w + x) * 3 + c];
                v = static_cast<unsigned short>((x * 2000 + y * 900 * (c + 1)) % 60000 + (v & 0x7FF));
            }
    return img;
}

TEST_F(PaintHatching, FollowsTheStrokeChunks)
{
    struct Case
    {
        int w, h, threads, bands;
        SHatchSetting s;
    };
    // The band count is listed apart from the threads because it changes which strokes wait for
    // the last pass: eight threads still mean four bands. Scale 0.01 cuts L0 to about 0.41 at
    // height 33, so every stroke there has the minimum len of 1. The one-column image has no right
    // neighbour to blend.
    const Case cases[] = {
        {48, 40, 8, 4, {}},
        {48, 40, 2, 2, {}},
        {70, 31, 8, 4, {1.0f, 1.0f, 0.5f, 1.0f, 1.0f}},  // vertical strokes, two chunks
        {25, 60, 3, 3, {0.2f, 0.1f, 1.0f, 0.8f, 0.5f}},
        {33, 33, 8, 4, {0.6f, 0.5f, 0.0f, 0.3f, 0.01f}},
        {1, 30, 8, 4, {0.5f, 0.5f, 0.9f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        MP_InitThreadCount(c.threads);
        const Image src = HatchImage(c.w, c.h, unsigned(c.w + c.h));
        const Image out = optest::RunOp("MP_calcPixelHatching", c.w, c.h, src, HatchRecord(c.s));
        EXPECT_EQ(out, HatchReference(src, c.w, c.h, c.s, c.bands)) << c.w << "x" << c.h << " threads " << c.threads;
        if (c.w > 1) {
            EXPECT_NE(out, src);
        }
    }
}

TEST_F(PaintHatching, LowestDensityStillDrawsTwoAndAHalfStrokesPerPixelOfSides)
{
    for (auto [w, h] : {std::pair{20, 30}, std::pair{64, 36}}) {
        const Image src = HatchImage(w, h, 4);
        SHatchSetting s;
        s.density = 0.0f;
        const Image out = optest::RunOp("MP_calcPixelHatching", w, h, src, HatchRecord(s));
        // Density 0 leaves the factor 0.01, so 250 * 0.01 = 2.5 strokes per pixel of width plus
        // height: 125 strokes for 20 x 30.
        const int N = int(double(w + h) * 2.5);
        MP_SetRandomSeed(0x12345678);
        // Three draws per stroke, 375 for 20 x 30, lead to the state the generator should have
        // after the kernel, which reveals the stroke count without looking at pixels.
        for (int i = 0; i < 3 * N; ++i)
            MP_Random();
        const int expected = MP_GetRandomSeed();
        MP_Params p = HatchRecord(s);
        Image again = src;
        // Called directly, so the state read next is the one the kernel left.
        MP_calcPixelHatching(w, h, again.data(), again.data(), 6, 6, &p);
        EXPECT_EQ(MP_GetRandomSeed(), expected) << w << "x" << h;
        EXPECT_NE(out, src);
    }
}

TEST_F(PaintHatching, BottomRowIsNeverDrawn)
{
    const int W = 40, H = 25;
    const Image src = HatchImage(W, H, 5);
    for (float length : {0.0f, 0.5f, 1.0f})
        for (float direction : {0.0f, 0.5f, 1.0f}) {
            SHatchSetting s;
            s.density = 1.0f;
            s.length = length;
            s.direction = direction;
            s.intensity = 1.0f;
            const Image out = optest::RunOp("MP_calcPixelHatching", W, H, src, HatchRecord(s));
            const size_t bottom = size_t(H - 1) * W * 3;
            EXPECT_TRUE(std::equal(out.begin() + long(bottom), out.end(), src.begin() + long(bottom)));
            // The row above the bottom one has to change, otherwise an operator that drew nothing
            // would pass.
            EXPECT_FALSE(std::equal(out.begin() + long(bottom - W * 3), out.begin() + long(bottom),
                                    src.begin() + long(bottom - W * 3)));
        }
}

TEST_F(PaintHatching, InPlaceBlendsAgainstTheUntouchedSource)
{
    const int W = 45, H = 38;
    const Image src = HatchImage(W, H, 6);
    const Image strokes = optest::RunOp("MP_calcPixelHatching", W, H, src, HatchRecord({}));
    MP_Params half = HatchRecord({});
    // 50 % opacity. The strokes are drawn over the image, so the in-place run needs a copy of the
    // source to blend with.
    half.p[4][1] = 50.0f;
    const Image separate = optest::RunOp("MP_calcPixelHatching", W, H, src, half);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelHatching", W, H, src, half), separate);
    // The 1.5 leaves room for rounding in the blend; ASSERT stops at the first bad sample instead
    // of reporting thousands.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(separate[i], 0.5f * float(src[i]) + 0.5f * float(strokes[i]), 1.5f) << i;
}

// Four and eight threads both work with four bands. Fewer threads split the image differently and
// so change the stroke order, which is why they are not compared here.
TEST_F(PaintHatching, FourAndEightThreadsGiveTheSameBytes)
{
    const int W = 90, H = 140;
    const Image src = HatchImage(W, H, 7);
    const MP_Params rec = HatchRecord({0.8f, 0.9f, 0.3f, 0.7f, 1.0f});
    MP_InitThreadCount(4);
    const Image four = optest::RunOp("MP_calcPixelHatching", W, H, src, rec);
    MP_InitThreadCount(8);
    EXPECT_EQ(optest::RunOp("MP_calcPixelHatching", W, H, src, rec), four);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelHatching", W, H, src, rec), four);
}

TEST_F(PaintHatching, WithoutScratchMemoryTheStrokesStillGoOn)
{
    const int W = 30, H = 24;
    const Image src = HatchImage(W, H, 8);
    const Image strokes = optest::RunOp("MP_calcPixelHatching", W, H, src, HatchRecord({}));
    MP_Params half = HatchRecord({});
    half.p[4][1] = 50.0f;
    // Makes the first allocation fail. The result must then equal the full-strength strokes,
    // although the record asks for 50 %.
    MP_SetAllocFailAt(1);
    // No copy of the source: the blend is skipped and the call still succeeds.
    EXPECT_EQ(optest::RunOp("MP_calcPixelHatching", W, H, src, half), strokes);
    // Switched off again so that later allocations are not hit.
    MP_SetAllocFailAt(0);
}

}  // namespace

}  // namespace paint_hatching_test
