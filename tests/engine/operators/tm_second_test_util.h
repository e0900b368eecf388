#pragma once
// Helpers of the Retinex, iterative and second-stage tone tests: a record
// as the pipeline fills it, and the allocation sweep that fails every request
// of a run in turn.
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_operator_shared.h"
#include "tests/engine/operators/operator_test_util.h"

#include <string>

namespace tmtest {

using optest::Image;

// Luminance .299/.587/.114, full size, the footprint of radius slider p0,
// the layer row at full opacity.
inline MP_Params Record(int layerRow, float p0 = 0.0f)
{
    MP_Params p;
    std::memset(&p, 0, sizeof p);
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.kernel_exponent = 2.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    p.tmedgeprotectexp = 1.0f;
    p.p[0][0] = p0;
    p.p[layerRow][1] = 100.0f;
    const int r = int(p0 * 500.0f);
    MP_calcKernelWidths(r < 1 ? 1 : r, &p);
    return p;
}

// Runs fn on copies of src and params into a destination filled with 7.
inline int Apply(MP_KernelDriverFn* fn, int w, int h, const Image& src, const MP_Params& params, Image& out)
{
    Image in = src;
    out.assign(src.size(), 7);
    MP_Params p = params;
    const int rc = fn(w, h, in.data(), out.data(), 6, 6, &p);
    EXPECT_EQ(in, src);
    return rc;
}

// Fails the n-th allocation request for n = 1, 2, ... until a run succeeds:
// every failing run returns its negative code with source and destination
// untouched. Returns how many requests a successful run makes.
inline int AllocationSweep(const char* name, MP_KernelDriverFn* fn, int w, int h, const Image& src,
                           const MP_Params& params)
{
    for (int n = 1; n < 200; ++n) {
        Image out;
        MP_SetAllocFailAt(n);
        const int rc = Apply(fn, w, h, src, params, out);
        MP_SetAllocFailAt(0);
        if (rc == MP_SUCCESS)
            return n - 1;
        EXPECT_LT(rc, 0) << name << " request " << n;
        EXPECT_EQ(out, Image(src.size(), 7)) << name << " request " << n;
    }
    ADD_FAILURE() << name << ": no run succeeded";
    return -1;
}

// The same result at 1, 3 and 8 threads, into a second image and in place.
inline void ExpectThreadIndependent(const char* name, MP_KernelDriverFn* fn, int w, int h, const Image& src,
                                    const MP_Params& params)
{
    Image ref;
    MP_InitThreadCount(1);
    ASSERT_EQ(Apply(fn, w, h, src, params, ref), MP_SUCCESS) << name;
    for (int threads : {3, 8}) {
        MP_InitThreadCount(threads);
        Image out;
        ASSERT_EQ(Apply(fn, w, h, src, params, out), MP_SUCCESS) << name;
        EXPECT_EQ(out, ref) << name << " at " << threads << " threads";
    }
    Image img = src;
    MP_Params p = params;
    ASSERT_EQ(fn(w, h, img.data(), img.data(), 6, 6, &p), MP_SUCCESS) << name;
    EXPECT_EQ(img, ref) << name << " in place";
}

}  // namespace tmtest
