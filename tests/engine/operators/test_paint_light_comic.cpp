// Light drawing and comic style: flat areas (source share, no lines), the
// glow iterations, the line colour at a strong step, panorama columns,
// thread counts, in place and the allocation failure.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_operator_shared.h"

#include <cmath>

namespace paint_light_comic_test {

namespace {

using optest::Image;

class PaintLightComic : public optest::OperatorTest
{
};

// smooth sets the number of glow iterations, from 1 at 0 to 10 at 1. blend is the share of the
// source added to the glow; 0 leaves the glow alone.
MP_Params LightRecord(float smooth, float blend)
{
    MP_Params p = creativetest::Record(5);
    p.p[0][0] = 0.75f;
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = smooth;
    p.p[4][0] = blend;
    return p;
}

MP_Params ComicRecord(float r, float g, float b)
{
    MP_Params p = creativetest::Record(5);
    p.p[0][0] = 0.1f;  // kernelsize 5
    p.p[1][0] = 0.2f;
    p.p[2][0] = 0.15f;
    p.p[3][0] = 0.48f;
    // The line colour sits in columns 2 to 4 of row 4, not in column 0 like the other settings.
    p.p[4][2] = r;
    p.p[4][3] = g;
    p.p[4][4] = b;
    // The width table has to fit the kernel size that row 0 leads to, so a change to p[0][0] needs
    // a new size here.
    MP_calcKernelWidths(5, &p);
    return p;
}

// A flat image has no edges and therefore no glow, so what remains is the source times its share:
// 40000 at 0.4 comes out at about 16000.
TEST_F(PaintLightComic, LightOnFlatAreaGivesSourceShare)
{
    const Image flat = fusiontest::Flat(14, 11, 40000, 20000, 1000);
    for (float e : {0.0f, 0.4f, 1.0f}) {
        const Image out = optest::RunOp("MP_calcPixelLightPaint", 14, 11, flat, LightRecord(0.223f, e));
        for (int c = 0; c < 3; ++c) {
            // 65537 / 2^32 is 1 / 65535 to within float precision, so 65535 maps to 1. The
            // expected value repeats the scaling, the clamp and the truncation in float because
            // the comparison is exact.
            const float S = float(flat[size_t(c)]) * (65537.0f / 4294967296.0f);
            const float v = S * e;
            const unsigned short want = static_cast<unsigned short>(int((v < 1.0f ? v : 1.0f) * 65535.0f));
            for (size_t i = size_t(c); i < out.size(); i += 3)
                ASSERT_EQ(out[i], want) << e << " " << c;
        }
    }
}

// Both bounds are exclusive; the caller picks them so that the reports of the edge pass and of the
// end fall outside.
int ReportsBetween(float lo, float hi, const std::vector<float>& v)
{
    int n = 0;
    for (float f : v)
        n += f > lo && f < hi;
    return n;
}

// The hook is a plain function without a context argument, so the values go into a static list. It
// outlives a run and must be cleared before the next one.
struct SProgressLog
{
    static void Hook(int, float f) { values().push_back(f); }
    static std::vector<float>& values()
    {
        static std::vector<float> v;
        return v;
    }
};

TEST_F(PaintLightComic, LightGlowIterations)
{
    // A bright dot on black: one iteration keeps the glow on the dot's rim,
    // ten iterations blur it far out.
    const int w = 60, h = 60;
    Image src = optest::Grey(w, h, 0);
    for (int y = 28; y < 32; ++y)
        for (int x = 28; x < 32; ++x)
            optest::SetPixel(src, w, x, y, 65535, 65535, 65535);
    // With a source share of 0 the output holds the glow alone, so a sample of 0 means that no
    // glow arrived there.
    const Image one = optest::RunOp("MP_calcPixelLightPaint", w, h, src, LightRecord(0.0f, 0.0f));
    const Image ten = optest::RunOp("MP_calcPixelLightPaint", w, h, src, LightRecord(1.0f, 0.0f));
    // Edges carry their own colour: the dot's rim glows, the black beside it does not.
    EXPECT_GT(optest::At(one, w, 28, 30), 0);
    EXPECT_EQ(optest::At(one, w, 27, 30), 0);
    EXPECT_EQ(optest::At(one, w, 20, 30), 0);
    EXPECT_GT(optest::At(ten, w, 20, 30), 0);
    // One progress report per iteration between the edge pass and the end.
    for (float smooth : {0.0f, 1.0f}) {
        SProgressLog::values().clear();
        MP_SetProgressHook(SProgressLog::Hook);
        // The progress settings are globals; they are saved here and put back after the call so
        // that other tests do not inherit them.
        const int step = g_iKernelProgressStep;
        const float offset = g_fKernelProgressOffset, scale = g_fKernelProgressScale;
        g_iKernelProgressStep = 2;
        g_fKernelProgressOffset = 0.0f;
        g_fKernelProgressScale = 1.0f;
        Image img = src;
        MP_Params p = LightRecord(smooth, 0.0f);
        EXPECT_EQ(MP_calcPixelLightPaint(w, h, img.data(), img.data(), 6, 6, &p), 0);
        MP_SetProgressHook(nullptr);
        g_iKernelProgressStep = step;
        g_fKernelProgressOffset = offset;
        g_fKernelProgressScale = scale;
        // Smoothness 0 runs one iteration and 1 runs ten, with one report each inside this window.
        EXPECT_EQ(ReportsBetween(0.26f, 0.76f, SProgressLog::values()), smooth > 0.5f ? 10 : 1);
    }
}

TEST_F(PaintLightComic, ComicFlatAreaDrawsNoLines)
{
    const Image flat = fusiontest::Flat(20, 16, 30000, 25000, 12000);
    const Image red = optest::RunOp("MP_calcPixelComicPaint", 20, 16, flat, ComicRecord(1, 0, 0));
    const Image blue = optest::RunOp("MP_calcPixelComicPaint", 20, 16, flat, ComicRecord(0, 0, 1));
    // Two line colours giving the same picture proves that no pixel was treated as a line. The
    // last check shows that the operator still recoloured the area.
    EXPECT_EQ(red, blue);
    for (size_t i = 0; i < red.size(); i += 3)
        ASSERT_EQ(red[i], red[0]);
    EXPECT_NE(red, flat);
}

TEST_F(PaintLightComic, ComicStrongStepTakesLineColour)
{
    // Thin bright lines on a dark ground (columns 15 and the last): every
    // sample around a line pixel differs strongly from it.
    const int w = 30, h = 12;
    Image img = optest::Grey(w, h, 2000);
    for (int y = 0; y < h; ++y) {
        optest::SetPixel(img, w, 15, y, 60000, 60000, 60000);
        // The last column is bright in red alone, so it stands out from the dark ground when seen
        // across the seam.
        optest::SetPixel(img, w, w - 1, y, 60000, 2000, 2000);
    }
    const Image out = optest::RunOp("MP_calcPixelComicPaint", w, h, img, ComicRecord(0.0f, 1.0f, 0.0f));
    // On the line: the green line colour; far away: grey.
    EXPECT_GT(optest::At(out, w, 15, 6, 1), 30000);
    EXPECT_LT(optest::At(out, w, 15, 6, 0), 2000);
    EXPECT_LT(optest::At(out, w, 15, 6, 2), 2000);
    // Equal red and green mean that the green line colour has not reached column 2.
    EXPECT_EQ(optest::At(out, w, 2, 6, 0), optest::At(out, w, 2, 6, 1));
    // Panorama: the first column sees the red last one.
    MP_UI_SetPanoramaMode(1);
    const Image wrapped = optest::RunOp("MP_calcPixelComicPaint", w, h, img, ComicRecord(0.0f, 1.0f, 0.0f));
    EXPECT_NE(optest::At(wrapped, w, 0, 6, 1), optest::At(out, w, 0, 6, 1));
    // Column 8 is too far from the seam for wrapping to matter, so it has to stay the same.
    EXPECT_EQ(optest::At(wrapped, w, 8, 6, 1), optest::At(out, w, 8, 6, 1));
}

TEST_F(PaintLightComic, ThreadsInPlaceAndAllocationFailure)
{
    const int w = 41, h = 33;
    const Image src = creativetest::Noise(w, h, 17);
    MP_Params light = LightRecord(0.5f, 0.3f);
    light.previewscalingfactor = 0.2f;
    MP_Params lightHalf = light;
    // Row 5, column 1 holds the opacity in percent; at 40 the result is blended with the source.
    lightHalf.p[5][1] = 40.0f;
    MP_Params comic = ComicRecord(0.1f, 0.0f, 0.2f);
    MP_Params comicHalf = comic;
    comicHalf.p[5][1] = 40.0f;
    struct Case
    {
        const char* name;
        MP_Params p;
        // The number of allocations in a plain run. It drives the failure loop below, so it must
        // be updated when a kernel gains or loses a buffer.
        int allocs;
    } cases[] = {{"MP_calcPixelLightPaint", light, 2},
                 {"MP_calcPixelLightPaint", lightHalf, 2},
                 {"MP_calcPixelComicPaint", comic, 2},
                 {"MP_calcPixelComicPaint", comicHalf, 2}};
    for (const Case& c : cases)
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            MP_InitThreadCount(1);
            // The single-thread result is the yardstick for the other thread counts and for the
            // in-place run.
            const Image one = optest::RunOp(c.name, w, h, src, c.p);
            MP_InitThreadCount(3);
            EXPECT_EQ(optest::RunOp(c.name, w, h, src, c.p), one) << c.name;
            MP_InitThreadCount(8);
            EXPECT_EQ(optest::RunOp(c.name, w, h, src, c.p), one) << c.name;
            EXPECT_EQ(optest::RunInPlace(c.name, w, h, src, c.p), one) << c.name;
            // Character 12 is the first one after "MP_calcPixel": C for comic, L for light. The
            // comic kernel makes one more allocation in panorama mode, three instead of two.
            const int allocs = c.allocs + (panorama && c.name[12] == 'C' ? 1 : 0);
            for (int failAt = 1; failAt <= allocs; ++failAt) {
                MP_SetAllocFailAt(failAt);
                // Each allocation fails in turn. The call must return -1 and the output must hold
                // 7 in every sample, so no partly painted image gets out.
                const Image out = optest::RunOp(c.name, w, h, src, c.p, -1);
                MP_SetAllocFailAt(0);
                EXPECT_EQ(out, Image(src.size(), 7)) << c.name << failAt;
            }
        }
}

}  // namespace

}  // namespace paint_light_comic_test
