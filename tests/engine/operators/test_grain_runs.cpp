// What all seven grain drivers share: the grain depends on the parameters,
// the image size and the video frame only (not on the thread count, not on
// in-place use, the same on every run), and a failed memory request leaves
// the destination as it was.
#include "tests/engine/operators/grain_test_util.h"

#include <string>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace grain_runs_test {

namespace {

using optest::Image;

class GrainRuns : public graintest::GrainTest
{
};

Image RunGrainFrame(const graintest::SGrainKernel& k, int w, int h, const Image& src, int frame)
{
    MP_UI_SetVideoFrameNumber(frame);
    return optest::RunOp(k.name, w, h, src, graintest::GrainDefaults(k));
}

TEST_F(GrainRuns, EachVideoFrameGetsItsOwnGrainAndFrameZeroRepeats)
{
    const int w = 140, h = 90;
    const Image src = graintest::GrainPhoto(w, h);
    ASSERT_FLOAT_EQ(MP_GetVideoFrameRate(), 30.0f);
    for (const graintest::SGrainKernel& k : graintest::GrainKernels()) {
        SCOPED_TRACE(k.name);
        const Image first = RunGrainFrame(k, w, h, src, 0);
        EXPECT_NE(first, src);
        EXPECT_EQ(RunGrainFrame(k, w, h, src, 0), first);
        const Image one = RunGrainFrame(k, w, h, src, 1);
        EXPECT_NE(one, first);
        EXPECT_EQ(RunGrainFrame(k, w, h, src, 1), one);
        // Frame 63 at 30 frames a second: its position times the rate falls
        // just below 63, which must not give frame 62's grain.
        EXPECT_NE(RunGrainFrame(k, w, h, src, 63), RunGrainFrame(k, w, h, src, 62));
    }
}

TEST_F(GrainRuns, ThreadCountsAndInPlaceRunsGiveTheSameBytes)
{
    // Odd sizes: bands of unequal height, and more tasks than some levels have rows.
    const int w = 333, h = 257;
    const Image src = graintest::GrainPhoto(w, h);
    for (const graintest::SGrainKernel& k : graintest::GrainKernels()) {
        for (bool layered : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.name << (layered ? " layered" : " plain"));
            MP_Params p = graintest::GrainDefaults(k);
            if (layered)
                p.p[k.comboRow][1] = 70.0f;
            MP_InitThreadCount(8);
            const Image eight = optest::RunOp(k.name, w, h, src, p);
            EXPECT_NE(eight, src);
            for (int threads : {1, 3}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(optest::RunOp(k.name, w, h, src, p), eight) << threads << " threads";
            }
            MP_InitThreadCount(8);
            EXPECT_EQ(optest::RunInPlace(k.name, w, h, src, p), eight);
        }
    }
}

TEST_F(GrainRuns, AFailedRequestReturnsMinusOneWithTheDestinationUntouched)
{
    const int w = 120, h = 100;
    const Image src = graintest::GrainPhoto(w, h);
    struct Expect
    {
        const char* name;
        int requests;  // memory requests the driver makes at least
    };
    // Film: the scratch field. Fractal: two maps and a column table per
    // resampled level. Analog: the texture copy and the scratch layers.
    const Expect expect[] = {{"MP_calcPixelAddGrain", 1},        {"MP_calcPixelFractalGrain", 4},
                             {"MP_calcPixelFractalHSVGrain", 4}, {"MP_calcPixelFractalHSLGrain", 4},
                             {"MP_calcPixelAnalogGrain", 2},     {"MP_calcPixelAnalogHSVGrain", 2},
                             {"MP_calcPixelAnalogHSLGrain", 2}};
    for (const graintest::SGrainKernel& k : graintest::GrainKernels()) {
        SCOPED_TRACE(k.name);
        const MP_Params params = graintest::GrainDefaults(k);
        const Image good = optest::RunOp(k.name, w, h, src, params);
        int failures = 0;
        bool succeeded = false;
        for (int n = 1; n < 200 && !succeeded; ++n) {
            Image in = src, out(src.size(), 7);
            MP_Params p = params;
            MP_SetAllocFailAt(n);
            const int rc = MP_ExecuteKernelCPU(k.name, w, h, in.data(), out.data(), 6, 6, &p, -1, 0.0f, 0.0f);
            MP_SetAllocFailAt(0);
            ASSERT_TRUE(rc == 0 || rc == MP_OUTOFMEMORY) << rc;
            ASSERT_EQ(in, src);
            if (rc == 0) {
                EXPECT_EQ(out, good) << "request " << n;
                succeeded = true;
            } else {
                ++failures;
                EXPECT_EQ(out, Image(src.size(), 7)) << "request " << n;
                // In place: the image stays as it was.
                Image img = src;
                p = params;
                MP_SetAllocFailAt(n);
                EXPECT_EQ(MP_ExecuteKernelCPU(k.name, w, h, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 0.0f),
                          MP_OUTOFMEMORY);
                MP_SetAllocFailAt(0);
                EXPECT_EQ(img, src);
            }
        }
        EXPECT_TRUE(succeeded);
        for (const Expect& e : expect) {
            if (std::string(e.name) == k.name) {
                EXPECT_GE(failures, e.requests);
            }
        }
    }
}

TEST_F(GrainRuns, SidesTheEngineRefusesGiveBadSizeBeforeAnyRequest)
{
    Image tiny(3, 100);
    for (const graintest::SGrainKernel& k : graintest::GrainKernels()) {
        SCOPED_TRACE(k.name);
        MP_Params p = graintest::GrainDefaults(k);
        // 40000 x 20000 pixels: beyond the engine's limit, and W * H * 14
        // beyond int.
        MP_SetAllocFailAt(1);
        EXPECT_EQ(MP_ExecuteKernelCPU(k.name, 40000, 20000, tiny.data(), tiny.data(), 6, 6, &p, -1, 0.0f, 0.0f),
                  MP_BADSIZE);
        EXPECT_EQ(MP_ExecuteKernelCPU(k.name, 0, 20, tiny.data(), tiny.data(), 6, 6, &p, -1, 0.0f, 0.0f),
                  MP_BADSIZE);
        // The hook is still armed: no request was made.
        EXPECT_TRUE(MP_AllocRequestFails());
        MP_SetAllocFailAt(0);
        EXPECT_EQ(tiny, Image(3, 100));
    }
}

}  // namespace

}  // namespace grain_runs_test
