// Local contrast: the neutral strength against its formula on the run's own
// detail map, the push in both directions, the pass-through of low detail,
// the layer method on it, the radius floor, panorama wrapping, the
// caller-owned variant and the frame rules.
#include "engine/operators/enhance/mp_local_contrast.h"

#include "tests/engine/operators/bilateral_enhance_test_util.h"

#include <gtest/gtest.h>

#include <malloc.h>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace local_contrast_test {

namespace {

using bltest::Image;

constexpr const char* kLocalContrast = "MP_calcPixelLocalContrast";

using LocalContrast = bltest::Fixture;

std::unique_ptr<MP_Params> LocalContrastRecord(int radius, float strength, int loopstep = 1)
{
    auto p = bltest::Record(radius, 3, 2, loopstep);
    p->p[1][0] = strength;
    return p;
}

// Sum of absolute luminance steps between horizontal neighbours.
double LocalContrastRoughness(const Image& img, int w, int h, const MP_Params& p)
{
    const std::vector<int> lum = bltest::Luminance(img, p);
    double s = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
            s += std::abs(lum[size_t(y) * w + x] - lum[size_t(y) * w + x - 1]);
    return s;
}

struct SBuffers
{
    Image detail, copy;
    explicit SBuffers(size_t pixels) : detail(pixels), copy(pixels * 3) {}
};

int RunWithBuffers(const Image& src, Image& dst, int w, int h, const MP_Params& proto, SBuffers& b)
{
    MP_Params p = proto;
    Image in = src;
    return MP_calcLocalContrastWithBuffers(w, h, in.data(), dst.data(), 6, 6, &p, b.detail.data(), nullptr,
                                           b.copy.data());
}

TEST_F(LocalContrast, StrengthValues)
{
    EXPECT_FLOAT_EQ(MP_LocalContrastStrength(0.25f), 0.0f);
    EXPECT_FLOAT_EQ(MP_LocalContrastStrength(0.0f), -1.25f);
    EXPECT_NEAR(MP_LocalContrastStrength(1.0f), 7.5f, 1e-5f);
    EXPECT_NEAR(MP_LocalContrastStrength(0.5f), 5.0f * 1.5f * std::pow(0.25f / 0.75f, 0.75f), 1e-5f);
}

TEST_F(LocalContrast, NeutralStrengthDarkensByTheDetailWeightAndLowDetailPassesUnchanged)
{
    // Strength 0.25: no push, f = 1 - X 65.536 / (G + 65.536) with X = D M[G] / 65535
    // on the detail map and luminance of the run's own denoised copy.
    const int w = 96, h = 48;
    Image src = bltest::Picture(w, h, 5, 4000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 30; ++x)
            optest::SetPixel(src, w, x, y, 900, 1000, 1100);  // flat and dark: detail 0
    for (float curve : {1.0f, 0.5f}) {
        auto p = LocalContrastRecord(6, 0.25f);
        optest::SetCurve(p.get(), 2, curve, curve);
        SBuffers b(size_t(w) * h);
        Image out(src.size(), 7);
        ASSERT_EQ(RunWithBuffers(src, out, w, h, *p, b), 0);
        const std::vector<int> lum = bltest::Luminance(b.copy, *p);
        int passed = 0, changed = 0;
        for (size_t i = 0; i < lum.size(); ++i) {
            const int D = b.detail[i];
            if (D <= 255) {
                ++passed;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(out[3 * i + c], src[3 * i + c]) << i;
                continue;
            }
            const float X = float(D) * curve / 65535.0f;
            const float G = float(lum[i]);
            const float f = std::max(0.0f, (1.0f - X) + X * G / (G + 65.536f));
            for (int c = 0; c < 3; ++c) {
                const int expect = int(std::min(65535.0f, float(src[3 * i + c]) * f));
                ASSERT_NEAR(out[3 * i + c], expect, 1) << i;
                changed += out[3 * i + c] != src[3 * i + c];
            }
        }
        EXPECT_GT(passed, 5 * h);
        EXPECT_GT(changed, 100);
        // The same through the driver.
        EXPECT_EQ(bltest::Run(kLocalContrast, src, w, h, *p), out);
    }
}

TEST_F(LocalContrast, StrengthAboveNeutralSharpensBelowSmooths)
{
    const int w = 80, h = 60;
    const Image src = bltest::Picture(w, h, 9);
    const auto neutral = LocalContrastRecord(8, 0.25f);
    const double r0 = LocalContrastRoughness(bltest::Run(kLocalContrast, src, w, h, *neutral), w, h, *neutral);
    const double up = LocalContrastRoughness(bltest::Run(kLocalContrast, src, w, h, *LocalContrastRecord(8, 0.75f)), w, h, *neutral);
    const double down = LocalContrastRoughness(bltest::Run(kLocalContrast, src, w, h, *LocalContrastRecord(8, 0.0f)), w, h, *neutral);
    EXPECT_GT(up, r0 * 1.3);
    EXPECT_LT(down, r0 * 0.95);
    // Below neutral the detail map is inverted: the flattest pixels get the most weight.
    SBuffers pos(size_t(w) * h), neg(size_t(w) * h);
    Image out(src.size());
    ASSERT_EQ(RunWithBuffers(src, out, w, h, *LocalContrastRecord(8, 0.75f), pos), 0);
    ASSERT_EQ(RunWithBuffers(src, out, w, h, *LocalContrastRecord(8, 0.0f), neg), 0);
    double sum = 0;
    for (size_t i = 0; i < pos.detail.size(); ++i)
        sum += std::abs(int(pos.detail[i]) + int(neg.detail[i]) - 65532);
    EXPECT_LT(sum / double(pos.detail.size()), 300.0);
}

TEST_F(LocalContrast, LayerMethodActsOnLowDetailPixelsInTheBlendWorker)
{
    const int w = 90, h = 40;
    Image src = bltest::Picture(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 30; ++x)
            optest::SetPixel(src, w, x, y, 30000, 30000, 30000);
    auto p = LocalContrastRecord(5, 0.6f);
    const Image fast = bltest::Run(kLocalContrast, src, w, h, *p);
    p->p[3][0] = 3.0f;  // multiply
    const Image multiplied = bltest::Run(kLocalContrast, src, w, h, *p);
    // Column 2 lies deep in the flat part: unchanged by the fast worker, multiplied by itself in the blend worker.
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(optest::At(fast, w, 2, y), 30000);
        const float c = 30000.0f / 65535.0f;
        EXPECT_NEAR(optest::At(multiplied, w, 2, y), int(c * c * 65535.0f), 1);
    }
    // Opacity 0 returns the source through the unit round trip.
    p->p[3][0] = 0.0f;
    p->p[3][1] = 0.0f;
    EXPECT_EQ(bltest::Run(kLocalContrast, src, w, h, *p), optest::RoundTrip(src));
}

TEST_F(LocalContrast, FastWorkerFollowsThePerSampleWalk)
{
    // The push on the run's own detail map and luminance against the walk as
    // written: rows from -r on the grid (panorama: from the image's first row),
    // columns to the record's half-widths, wrapped in panorama mode only. A raw
    // radius of 2 on a grid of step 3 becomes radius 1.
    const int w = 45, h = 31;
    const Image src = bltest::Picture(w, h, 14, 5000);
    struct SCase
    {
        int raw, step, radius;
    };
    for (const SCase& c : {SCase{6, 1, 6}, SCase{11, 3, 9}, SCase{2, 3, 1}})
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            const auto p = LocalContrastRecord(c.raw, 0.8f, c.step);
            SBuffers b(size_t(w) * h);
            Image out(src.size(), 7);
            ASSERT_EQ(RunWithBuffers(src, out, w, h, *p, b), 0);
            const std::vector<int> lum = bltest::Luminance(b.copy, *p);
            const float S = MP_LocalContrastStrength(0.8f);
            const float q = 65535.0f / (2.0f * float(c.radius * c.radius));
            int worst = 0, changed = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * w + x;
                    const int G = lum[i], D = b.detail[i];
                    float sum = 0.0f, total = 0.0f;
                    bltest::RefWalk(lum, w, h, x, y, c.radius, c.step, q, *p, panorama != 0, [&](int Z, float radial) {
                        const float wt = radial * (1.0f / (float(std::abs(Z - G)) * MP_INV65535 + 0.01f));
                        sum += float(Z) * wt;
                        total += wt;
                    });
                    const float mean = total > 0.0f ? sum / total : float(G);
                    const float v = float(std::abs(int(float(G) - mean))) * MP_INV65535;
                    const float Y = S * 65535.0f * std::pow(v, 1.0f + 4.0f * v);
                    const float pushed = mean > float(G) ? float(G) - Y : float(G) + Y;
                    const float X = float(D) / 65535.0f;
                    const float f = std::max(0.0f, (1.0f - X) + X * pushed / (float(G) + 65.536f));
                    for (int ch = 0; ch < 3; ++ch) {
                        const int expect = D <= 255 ? src[3 * i + ch]
                                                    : int(std::min(65535.0f, float(src[3 * i + ch]) * f));
                        worst = std::max(worst, std::abs(expect - int(out[3 * i + ch])));
                        changed += out[3 * i + ch] != src[3 * i + ch];
                    }
                }
            EXPECT_LE(worst, 2) << c.raw << " " << c.step << " panorama " << panorama;
            EXPECT_GT(changed, w * h) << c.raw << " " << c.step << " panorama " << panorama;
        }
}

TEST_F(LocalContrast, WithBuffersNeedsItsBuffersAndKeepsTheDestinationOnFailure)
{
    const int w = 50, h = 30;
    const Image src = bltest::Picture(w, h, 2);
    const auto p = LocalContrastRecord(5, 0.7f);
    SBuffers b(size_t(w) * h);
    Image out(src.size(), 7);
    MP_Params q = *p;
    Image in = src;
    EXPECT_EQ(MP_calcLocalContrastWithBuffers(w, h, in.data(), out.data(), 6, 6, &q, nullptr, nullptr, b.copy.data()), -1);
    EXPECT_EQ(MP_calcLocalContrastWithBuffers(w, h, in.data(), out.data(), 6, 6, &q, b.detail.data(), nullptr, nullptr), -1);
    EXPECT_EQ(out, Image(src.size(), 7));
    // Its own requests: the luminance map, then the pre-pass plane.
    for (int n = 1; n <= 2; ++n) {
        MP_SetAllocFailAt(n);
        EXPECT_EQ(RunWithBuffers(src, out, w, h, *p, b), -1) << n;
        MP_SetAllocFailAt(0);
        EXPECT_EQ(out, Image(src.size(), 7)) << n;
    }
    ASSERT_EQ(RunWithBuffers(src, out, w, h, *p, b), 0);
    EXPECT_EQ(out, bltest::Run(kLocalContrast, src, w, h, *p));
}

TEST_F(LocalContrast, FrameRules)
{
    const int w = 53;
    for (int h : {21, 150}) {
        const Image src = bltest::Picture(w, h, uint32_t(h));
        for (float opacity : {100.0f, 60.0f}) {
            auto p = LocalContrastRecord(6, 0.8f, 2);
            p->p[3][1] = opacity;
            const Image out = bltest::CheckFrameRules(kLocalContrast, src, w, h, *p, 4);
            EXPECT_GT(bltest::MaxDiff(out, src), 1000);
        }
    }
}

// ---- Masked local contrast ------------------------------------------------------------------

constexpr const char* kMasked = "MP_calcPixelMaskLocalContrast";

// Record of the masked operator: radius, strength, details, blur, luminance
// term, invert, show; mask curve of row 7 at y; layer row 8.
std::unique_ptr<MP_Params> MaskedRecord(int radius, float strength, float invert, float show, float y = 1.0f)
{
    auto p = bltest::Record(radius, 8, 7);
    optest::SetCurve(p.get(), 7, y, y);
    const float rows[6] = {strength, 0.5f, 0.2f, 0.5f, invert, show};
    for (int k = 0; k < 6; ++k)
        p->p[k + 1][0] = rows[k];
    return p;
}

TEST_F(LocalContrast, MaskedShowsItsMaskOnlyWhenAsked)
{
    const int w = 70, h = 44;
    const Image src = bltest::Picture(w, h, 12);
    // Mask curve 0: the push does nothing, so without the display the source
    // comes back as it was; the full display shows the masked map, which is 0.
    EXPECT_EQ(bltest::Run(kMasked, src, w, h, *MaskedRecord(6, 0.8f, 0.0f, 0.0f, 0.0f)), src);
    EXPECT_EQ(bltest::Run(kMasked, src, w, h, *MaskedRecord(6, 0.8f, 0.0f, 1.0f, 0.0f)), Image(src.size(), 0));
    // Mask curve 1 at full display: the detail map as grey in every channel.
    const Image shown = bltest::Run(kMasked, src, w, h, *MaskedRecord(6, 0.8f, 0.0f, 1.0f));
    int lo = 65535, hi = 0;
    for (size_t i = 0; i < shown.size(); i += 3) {
        ASSERT_EQ(shown[i], shown[i + 1]);
        ASSERT_EQ(shown[i], shown[i + 2]);
        lo = std::min(lo, int(shown[i]));
        hi = std::max(hi, int(shown[i]));
    }
    EXPECT_LT(lo, 2000);
    EXPECT_GT(hi, 40000);
    // Invert from 0.6 on: the shown map turns over.
    const Image inverted = bltest::Run(kMasked, src, w, h, *MaskedRecord(6, 0.8f, 0.6f, 1.0f));
    EXPECT_EQ(bltest::Run(kMasked, src, w, h, *MaskedRecord(6, 0.8f, 0.59f, 1.0f)), shown);
    EXPECT_EQ(bltest::Run(kMasked, src, w, h, *MaskedRecord(6, 0.8f, 1.0f, 1.0f)), inverted);
    double sum = 0;
    for (size_t i = 0; i < shown.size(); i += 3)
        sum += std::abs(int(shown[i]) + int(inverted[i]) - 65532);
    EXPECT_LT(sum / double(shown.size() / 3), 8.0);
    // Half display: between the pushed image and the map.
    const Image pushed = bltest::Run(kMasked, src, w, h, *MaskedRecord(6, 0.8f, 0.0f, 0.0f));
    const Image half = bltest::Run(kMasked, src, w, h, *MaskedRecord(6, 0.8f, 0.0f, 0.5f));
    for (size_t i = 0; i < half.size(); ++i)
        ASSERT_NEAR(half[i], (int(pushed[i]) + int(shown[i / 3 * 3])) / 2, 2) << i;
}

TEST_F(LocalContrast, MaskedFrameRules)
{
    const int w = 53;
    for (int h : {21, 150}) {
        const Image src = bltest::Picture(w, h, uint32_t(h) + 1);
        for (float opacity : {100.0f, 60.0f}) {
            auto p = MaskedRecord(6, 0.8f, 0.0f, 0.3f);
            p->p[8][1] = opacity;
            const Image out = bltest::CheckFrameRules(kMasked, src, w, h, *p, 4);
            EXPECT_GT(bltest::MaxDiff(out, src), 1000);
        }
    }
}

}  // namespace

// A one-column image has no detail map of its own: the result must not depend
// on what the freshly allocated memory held.
TEST_F(LocalContrast, OneColumnImageDoesNotReadUnwrittenMemory)
{
    const int w = 1, h = 9;
    const Image src = bltest::Picture(w, h, 5);
    const auto p = LocalContrastRecord(3, 0.8f);
    std::vector<Image> runs;
    for (int fill : {0x55, 0xAA}) {
        mallopt(M_PERTURB, fill);
        runs.push_back(bltest::Run(kLocalContrast, src, w, h, *p));
    }
    mallopt(M_PERTURB, 0);
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace local_contrast_test
