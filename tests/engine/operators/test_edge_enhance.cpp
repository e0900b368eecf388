// Edge enhancers, local contour and colour contrast: the edge enhancer against
// a per-sample reference walk, each operator's neutral and directional cases,
// the hue selection, the radial weights, and the frame rules.
#include "engine/operators/enhance/mp_edge_enhance.h"
#include "engine/operators/frame/mp_radial_weights.h"

#include "tests/engine/operators/bilateral_enhance_test_util.h"

#include <gtest/gtest.h>

#include <string>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace edge_enhance_test {

namespace {

using bltest::Image;

constexpr const char* kEnhance = "MP_calcPixelEnhance";
constexpr const char* kColorEnhance = "MP_calcPixelColorEnhance";
constexpr const char* kArtwork = "MP_calcPixelArtworkEnhance";
constexpr const char* kContour = "MP_calcPixelLocalContour";
constexpr const char* kContrast = "MP_calcPixelColorContrast";

struct SEdgeEnhanceOp
{
    const char* name;
    int layerRow;
    int curveRow;  // -1: none
    int sliders;   // slider rows after the radius
};

const SEdgeEnhanceOp kEdgeEnhanceOps[] = {
    {kEnhance, 4, 3, 2}, {kColorEnhance, 4, -1, 2}, {kArtwork, 2, -1, 1}, {kContour, 3, 2, 1}, {kContrast, 3, 2, 1},
};

using EdgeEnhance = bltest::Fixture;

// Record with the operator's sliders 1.. (those beyond its slider rows are
// ignored) and the white target for colour enhance.
std::unique_ptr<MP_Params> EdgeEnhanceRecord(const SEdgeEnhanceOp& op, int radius, std::initializer_list<float> sliders, int loopstep = 1)
{
    auto p = bltest::Record(radius, op.layerRow, op.curveRow, loopstep);
    int k = 1;
    for (float v : sliders)
        if (k <= op.sliders)
            p->p[k++][0] = v;
    if (std::string(op.name) == kColorEnhance)
        p->p[3][2] = p->p[3][3] = p->p[3][4] = 1.0f;
    return p;
}

TEST_F(EdgeEnhance, EnhanceFollowsThePerSampleRule)
{
    const int w = 41, h = 29;
    const Image src = bltest::Picture(w, h, 17, 6000);
    for (bool panorama : {false, true})
        for (int L : {1, 2}) {
            MP_UI_SetPanoramaMode(panorama ? 1 : 0);
            const auto p = EdgeEnhanceRecord(kEdgeEnhanceOps[0], 6, {0.8f, 0.3f}, L);
            const Image out = bltest::Run(kEnhance, src, w, h, *p);
            const std::vector<int> lum = bltest::Luminance(src, *p);
            const int k = 6;
            const float q = 65535.0f / (2.0f * k * k);
            int worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int G = lum[size_t(y) * w + x];
                    float W = 0.0f, T = 0.0f;
                    bltest::RefWalk(lum, w, h, x, y, k, L, q, *p, panorama, [&](int Z, float radial) {
                        const int d = Z - G;
                        const float root = std::sqrt(float(std::abs(d)) / 65535.0f);
                        const float wt = radial / (float(std::abs(d)) / 65535.0f + 0.001f);
                        W += wt;
                        T += wt * (d > 0 ? -root : root);
                    });
                    const float D = T / W;
                    float c[3], n = 0.0f;
                    for (int ch = 0; ch < 3; ++ch) {
                        c[ch] = float(optest::At(src, w, x, y, ch)) / 65535.0f;
                        n += c[ch] * c[ch];
                    }
                    n = std::sqrt(n);
                    const float F = 0.8f * (0.7f * (1.0f + 1.3f * D) + 0.3f * (1.0f + 5.0f * D / (n + 0.001f))) + 0.2f;
                    for (int ch = 0; ch < 3; ++ch) {
                        const int expect = int(std::clamp(c[ch] * F, 0.0f, 1.0f) * 65535.0f);
                        worst = std::max(worst, std::abs(expect - int(optest::At(out, w, x, y, ch))));
                    }
                }
            EXPECT_LE(worst, 2) << "panorama " << panorama << " step " << L;
            EXPECT_GT(bltest::MaxDiff(out, src), 3000);
        }
}

TEST_F(EdgeEnhance, FlatImageAndZeroMacroDetailGiveTheSourceBack)
{
    const int w = 30, h = 20;
    const Image flat = optest::Grey(w, h, 23456);
    const Image noise = bltest::Picture(w, h, 4);
    for (const SEdgeEnhanceOp& op : {kEdgeEnhanceOps[0], kEdgeEnhanceOps[1], kEdgeEnhanceOps[3]}) {
        const auto p = EdgeEnhanceRecord(op, 5, {0.9f, 0.7f, 0.0f});
        EXPECT_EQ(bltest::Run(op.name, flat, w, h, *p), optest::RoundTrip(flat)) << op.name;
    }
    // Makrodetail 0 gives F = 1 whatever the micro detail, the radius and the
    // mask (a mask below 1 mixes c with c, exact to a step).
    for (float micro : {0.0f, 1.0f})
        for (int radius : {3, 12}) {
            auto p = EdgeEnhanceRecord(kEdgeEnhanceOps[0], radius, {0.0f, micro});
            EXPECT_EQ(bltest::Run(kEnhance, noise, w, h, *p), optest::RoundTrip(noise)) << micro;
            optest::SetCurve(p.get(), 3, 0.2f, 1.0f);
            EXPECT_LE(bltest::MaxDiff(bltest::Run(kEnhance, noise, w, h, *p), noise), 1) << micro;
        }
}

TEST_F(EdgeEnhance, EnhanceAndContourPushAwayFromTheNeighbourhood)
{
    // A bright spot on a darker ground: the edge enhancer and the contour above
    // the middle brighten it, the contour below the middle darkens it, and the
    // contour at the middle leaves everything as it was. (The range weights
    // favour the spot's own pixels, so the push is a few hundred steps.)
    const int w = 31, h = 31;
    Image src = optest::Grey(w, h, 20000);
    for (int y = 14; y <= 16; ++y)
        for (int x = 14; x <= 16; ++x)
            optest::SetPixel(src, w, x, y, 26000, 26000, 26000);
    const int before = optest::At(src, w, 15, 15);
    EXPECT_GT(optest::At(bltest::Run(kEnhance, src, w, h, *EdgeEnhanceRecord(kEdgeEnhanceOps[0], 6, {1.0f, 0.0f})), w, 15, 15), before + 300);
    EXPECT_GT(optest::At(bltest::Run(kContour, src, w, h, *EdgeEnhanceRecord(kEdgeEnhanceOps[3], 6, {0.9f})), w, 15, 15), before + 300);
    EXPECT_LT(optest::At(bltest::Run(kContour, src, w, h, *EdgeEnhanceRecord(kEdgeEnhanceOps[3], 6, {0.1f})), w, 15, 15), before - 300);
    EXPECT_EQ(bltest::Run(kContour, src, w, h, *EdgeEnhanceRecord(kEdgeEnhanceOps[3], 6, {0.5f})), optest::RoundTrip(src));
    // Far from the spot a pixel equals its mean: unchanged either way.
    EXPECT_EQ(optest::At(bltest::Run(kContour, src, w, h, *EdgeEnhanceRecord(kEdgeEnhanceOps[3], 4, {0.9f})), w, 2, 2), 20000);
    // A mask curve at 0 leaves every pixel alone.
    auto masked = EdgeEnhanceRecord(kEdgeEnhanceOps[3], 6, {0.9f});
    optest::SetCurve(masked.get(), 2, 0.0f, 0.0f);
    EXPECT_EQ(bltest::Run(kContour, src, w, h, *masked), optest::RoundTrip(src));
}

TEST_F(EdgeEnhance, ColorEnhanceActsOnTheTargetHueOnly)
{
    // White target: grey pixels are fully weighted; a saturated pixel (delta >= 0.27)
    // is copied by the fast worker and goes through the blend method in the blend worker.
    const int w = 40, h = 24;
    Image src = bltest::Picture(w, h, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x % 3 == 0) {
                const unsigned short g = optest::At(src, w, x, y);
                optest::SetPixel(src, w, x, y, g, g, g);
            } else if (x % 3 == 1) {
                optest::SetPixel(src, w, x, y, 50000, 9000 + y * 100, 8000);
            }
    auto p = EdgeEnhanceRecord(kEdgeEnhanceOps[1], 5, {1.0f, 0.5f});
    const Image out = bltest::Run(kColorEnhance, src, w, h, *p);
    int greyChanged = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x % 3 == 1)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(optest::At(out, w, x, y, c), optest::At(src, w, x, y, c));
            if (x % 3 == 0)
                greyChanged += optest::At(out, w, x, y) != optest::At(src, w, x, y);
        }
    EXPECT_GT(greyChanged, w * h / 6);
    p->p[4][0] = 3.0f;  // multiply
    p->p[4][1] = 100.0f;
    const Image multiplied = bltest::Run(kColorEnhance, src, w, h, *p);
    const float r = 50000.0f / 65535.0f;
    EXPECT_NEAR(optest::At(multiplied, w, 1, 5), int(r * r * 65535.0f), 1);
}

TEST_F(EdgeEnhance, RadialWeightsOfTheTwoScales)
{
    const int w = 30, h = 20;
    const Image src = bltest::Picture(w, h, 1);
    const int k = 9;
    bltest::Run(kArtwork, src, w, h, *EdgeEnhanceRecord(kEdgeEnhanceOps[2], k, {0.5f}));
    for (int ky = -k; ky <= k; ++ky)
        for (int kx = -k; kx <= k; ++kx)
            ASSERT_GE(MP_RadialWeight(kx, ky), std::exp(-2.0f / 65535.0f) - 1e-6f) << kx << " " << ky;
    bltest::Run(kEnhance, src, w, h, *EdgeEnhanceRecord(kEdgeEnhanceOps[0], k, {0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(MP_RadialWeight(0, 0), 1.0f);
    EXPECT_NEAR(MP_RadialWeight(k, 0), std::exp(-0.5f), 1e-4f);
    EXPECT_NEAR(MP_RadialWeight(k, k), std::exp(-1.0f), 1e-4f);
}

TEST_F(EdgeEnhance, ColorContrastNeutralFormulaGreyAndPixelSize)
{
    const int w = 36, h = 24;
    const Image src = bltest::Picture(w, h, 6);
    const auto p = EdgeEnhanceRecord(kEdgeEnhanceOps[4], 5, {0.25f});
    const Image out = bltest::Run(kContrast, src, w, h, *p);
    const std::vector<int> lum = bltest::Luminance(src, *p);
    for (size_t i = 0; i < lum.size(); ++i) {
        const float g = float(lum[i]) * (1.0f / 65535.0f);
        for (int c = 0; c < 3; ++c) {
            const float v = float(src[3 * i + c]) * (1.0f / 65535.0f);
            ASSERT_NEAR(out[3 * i + c], int(std::clamp(v * g / (g + 0.001f), 0.0f, 1.0f) * 65535.0f), 1) << i;
        }
    }
    // A grey image stays grey at any strength.
    Image grey = src;
    for (size_t i = 0; i < grey.size(); i += 3)
        grey[i + 1] = grey[i + 2] = grey[i];
    for (float s : {0.0f, 0.6f, 1.0f}) {
        const Image g = bltest::Run(kContrast, grey, w, h, *EdgeEnhanceRecord(kEdgeEnhanceOps[4], 5, {s}));
        for (size_t i = 0; i < g.size(); i += 3) {
            ASSERT_EQ(g[i], g[i + 1]) << s;
            ASSERT_EQ(g[i], g[i + 2]) << s;
        }
    }
    // The workers write RGB48 only: any other destination pixel size is refused.
    for (int bytes : {3, 8}) {
        Image in = src, dst(src.size(), 7);
        MP_Params q = *p;
        EXPECT_EQ(MP_ExecuteKernelCPU(kContrast, w, h, in.data(), dst.data(), 6, bytes, &q, -1, 0.0f, 0.0f),
                  MP_BADSIZE);
        EXPECT_EQ(dst, Image(src.size(), 7));
    }
}

TEST_F(EdgeEnhance, FrameRules)
{
    const int w = 47;
    for (int h : {19, 140}) {
        const Image src = bltest::Picture(w, h, uint32_t(h) + 3);
        for (const SEdgeEnhanceOp& op : kEdgeEnhanceOps) {
            for (float opacity : {100.0f, 60.0f}) {
                auto p = EdgeEnhanceRecord(op, 6, {0.8f, 0.6f}, 2);
                p->p[op.layerRow][1] = opacity;
                const Image out =
                    bltest::CheckFrameRules(op.name, src, w, h, *p, std::string(op.name) == kContrast ? 2 : 1);
                EXPECT_GT(bltest::MaxDiff(out, src), 1000) << op.name;
            }
        }
    }
}

}  // namespace

}  // namespace edge_enhance_test
