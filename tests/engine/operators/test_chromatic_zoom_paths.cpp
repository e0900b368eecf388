// Chromatic zoom's AVX2 path (taps picked from loaded rows or gathered, the
// plain path's pixels stored straight from registers) against its baseline
// path, byte for byte; an abort arriving during the run.
#include "engine/operators/color/mp_color_blur.h"
#include "tests/engine/fusion/fusion_test_util.h"
#include "tests/engine/operators/color_test_util.h"

#include <gtest/gtest.h>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace chromatic_zoom_paths_test {

namespace {

using colortest::Image;

class ChromaticZoomPaths : public ::testing::Test
{
protected:
    void TearDown() override
    {
        MP_ChromaticZoomAllowAVX2(true);
        colortest::ResetEngineState();
    }
};

// Odd widths (a block and a tail, narrower than one group of eight, two
// blocks and a tail) and one of whole groups, sliders pushing channels
// outwards and inwards, centres inside and on the edges (the last column and
// row sampled, samples outside),
// plain and through the blend chain (layer method 48, opacity 100 and 70), at
// 1 and 8 threads.
TEST_F(ChromaticZoomPaths, AVX2PathGivesTheBaselineBytes)
{
    struct SCase
    {
        int w, h;
        float sliders[3];  // green, blue, red rows
        float centre[2];
    };
    const SCase cases[] = {
        {141, 37, {0.2f, 1.0f, 0.9f}, {0.4f, 0.6f}}, {203, 61, {0.3f, 0.1f, 0.45f}, {1.0f, 0.3f}},
        {5, 9, {1.0f, 0.0f, 0.7f}, {0.0f, 1.0f}},    {97, 44, {0.75f, 0.5f, 0.0f}, {0.5f, 0.0f}},
        {131, 29, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f}},
        // Red scaled by a little over 1 from the left edge: the last group of
        // eight samples the last eight columns, the last one between it and
        // the edge.
        {136, 9, {0.5f, 0.5f, 0.8f}, {0.0f, 0.5f}},
    };
    int compared = 0;
    for (const SCase& cs : cases) {
        const Image src = fusiontest::Noise(cs.w, cs.h, uint32_t(cs.w));
        for (float method : {0.0f, 48.0f})
            for (float opacity : {100.0f, 70.0f}) {
                auto p = colortest::Params();
                for (int r = 0; r < 3; ++r)
                    p->p[r][0] = cs.sliders[r];
                p->p[4][0] = cs.centre[0];
                p->p[4][1] = cs.centre[1];
                p->p[5][0] = method;
                p->p[5][1] = opacity;
                for (int threads : {1, 8}) {
                    MP_InitThreadCount(threads);
                    MP_ChromaticZoomAllowAVX2(false);
                    const Image baseline = colortest::RunOp("MP_calcPixelChromaticZoom", src, cs.w, cs.h, p.get());
                    MP_ChromaticZoomAllowAVX2(true);
                    EXPECT_EQ(colortest::RunOp("MP_calcPixelChromaticZoom", src, cs.w, cs.h, p.get()), baseline)
                        << cs.w << " x " << cs.h << " method " << method << " opacity " << opacity << " threads "
                        << threads;
                    compared += baseline != src;
                }
            }
    }
    EXPECT_GT(compared, 30);  // the sliders change the image
}

void AbortAtFirstReport(int, float)
{
    MP_UI_SetCalcAbort(1);
}

// An abort reported after the first pass: a separate destination, already
// being written, gets the whole result and success; in place (through the
// scratch image) the run stops with the image as it was. Plain and through
// the blend chain, at 1 and 3 threads (six and two passes).
TEST_F(ChromaticZoomPaths, AbortDuringTheRunFinishesOrLeavesTheImage)
{
    const int w = 37, h = 385;
    const Image src = fusiontest::Noise(w, h, 5);
    for (float opacity : {100.0f, 70.0f})
        for (int threads : {1, 3}) {
            auto p = colortest::Params();
            p->p[0][0] = 0.9f;
            p->p[1][0] = 0.2f;
            p->p[2][0] = 1.0f;
            p->p[4][0] = 0.4f;
            p->p[4][1] = 0.6f;
            p->p[5][1] = opacity;
            MP_InitThreadCount(threads);
            const Image whole = colortest::RunOp("MP_calcPixelChromaticZoom", src, w, h, p.get());
            ASSERT_NE(whole, src);
            MP_SetProgressHook(AbortAtFirstReport);
            EXPECT_EQ(colortest::RunOp("MP_calcPixelChromaticZoom", src, w, h, p.get()), whole)
                << "opacity " << opacity << " threads " << threads;
            EXPECT_EQ(MP_GetCalcAbort(), 1);
            MP_UI_SetCalcAbort(0);
            Image img = src;
            EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelChromaticZoom", w, h, img.data(), img.data(), 6, 6, p.get(), -1,
                                          0.0f, 0.0f),
                      MP_CALCABORTED);
            EXPECT_EQ(img, src) << "opacity " << opacity << " threads " << threads;
            MP_SetProgressHook(nullptr);
            MP_UI_SetCalcAbort(0);
        }
}

}  // namespace

}  // namespace chromatic_zoom_paths_test
