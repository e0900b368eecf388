// The RAW pre-pass's vector paths (AVX2 and AVX-512: colour step and window
// statistics in vectors) against its baseline path (window statistics per
// pixel), byte for byte.
#include "engine/operators/enhance/mp_enhance_raw.h"
#include "tests/engine/fusion/fusion_test_util.h"
#include "tests/engine/operators/color_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace prepass_paths_test {

namespace {

using colortest::Image;

class PrePassPaths : public ::testing::Test
{
protected:
    void TearDown() override
    {
        MP_CombinedPrePassLimitVectors(512);
        colortest::ResetEngineState();
    }
};

// Noise, and noise in flat 3 x 3 blocks (windows of equal luminance beside
// windows across block edges), dark and bright; odd widths (spans of 64 and a
// tail that fills part of a vector step); flattening off, at 0 and on,
// desaturation off and on, a white point with unequal channels and matrices
// that overshoot; panorama on and off; 1 and 8 threads; images one and two
// columns wide, one and two rows high; luminance weights beyond 0..1 (the
// 64-bit luminance sums) beside the usual ones.
struct SPrePassShape
{
    int w;
    int h;
    float lum[3];
};

class PrePassPathShapes : public PrePassPaths, public ::testing::WithParamInterface<SPrePassShape>
{
};

TEST_P(PrePassPathShapes, VectorPathsGiveTheBaselineBytes)
{
    std::vector<int> paths;
    for (int bits : {256, 512})
        if (MP_CombinedPrePassLimitVectors(bits) == bits)
            paths.push_back(bits);
    if (paths.empty())
        GTEST_SKIP() << "no AVX2 on this processor";
    const int w = GetParam().w, h = GetParam().h;
    const Image noise = fusiontest::Noise(w, h, 17);
    Image blocks = noise;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                blocks[(size_t(y) * w + x) * 3 + c] = noise[(size_t(y / 3 * 3) * w + x / 3 * 3) * 3 + c];
    int compared = 0;
    const Image* const images[] = {&noise, &blocks};
    for (const Image* src : images)
        for (float s : {-1.0f, 0.0f, 0.6f, 1.0f})
            for (float d : {0.0f, 0.4f, 1.0f})
                for (int panorama : {0, 1}) {
                    auto p = colortest::Params();
                    p->lumr = GetParam().lum[0];
                    p->lumg = GetParam().lum[1];
                    p->lumb = GetParam().lum[2];
                    p->p[0][0] = s;
                    p->p[1][0] = d;
                    p->p[2][0] = 0.9f;
                    p->p[2][1] = 1.0f;
                    p->p[2][2] = 1.2f;
                    const float m1[9] = {1.3f, -0.2f, -0.1f, -0.1f, 1.2f, -0.1f, 0.0f, -0.3f, 1.4f};
                    const float m2[9] = {1.1f, 0.0f, -0.1f, 0.05f, 0.9f, 0.05f, -0.2f, 0.1f, 1.25f};
                    for (int i = 0; i < 9; ++i) {
                        p->p[3][i] = m1[i];
                        p->p[4][i] = m2[i];
                    }
                    MP_UI_SetPanoramaMode(panorama);
                    for (int threads : {1, 8}) {
                        MP_InitThreadCount(threads);
                        MP_CombinedPrePassLimitVectors(128);
                        const Image baseline =
                            colortest::RunOp("MP_calcPixelCombinedPrePass", *src, w, h, p.get());
                        for (int bits : paths) {
                            MP_CombinedPrePassLimitVectors(bits);
                            EXPECT_EQ(colortest::RunOp("MP_calcPixelCombinedPrePass", *src, w, h, p.get()),
                                      baseline)
                                << bits << " bits, s " << s << " d " << d << " panorama " << panorama
                                << " threads " << threads;
                        }
                        compared += baseline != *src;
                    }
                }
    EXPECT_EQ(compared, 2 * 4 * 3 * 2 * 2);  // every setting changes the image
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrePassPathShapes,
                         ::testing::Values(SPrePassShape{133, 23, {0.299f, 0.587f, 0.114f}},
                                           SPrePassShape{133, 23, {-0.3f, 1.2f, 0.1f}},
                                           SPrePassShape{67, 23, {0.5f, 0.5f, 1.5f}},
                                           SPrePassShape{113, 23, {0.299f, 0.587f, 0.114f}},
                                           SPrePassShape{133, 1, {0.299f, 0.587f, 0.114f}},
                                           SPrePassShape{97, 2, {0.299f, 0.587f, 0.114f}},
                                           SPrePassShape{2, 23, {0.299f, 0.587f, 0.114f}},
                                           SPrePassShape{1, 23, {0.299f, 0.587f, 0.114f}}),
                         [](const ::testing::TestParamInfo<SPrePassShape>& info) {
                             return "Width" + std::to_string(info.param.w) + "Height" +
                                    std::to_string(info.param.h) + "Case" + std::to_string(info.index);
                         });

}  // namespace

}  // namespace prepass_paths_test
