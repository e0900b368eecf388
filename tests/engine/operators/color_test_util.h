#pragma once
// Shared pieces of the colour operator tests: a zeroed record with the
// Rec. 601 luminance weights, driver runs through the dispatcher (separate
// buffers, the source checked untouched; in place) and the fixture reset.
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace colortest {

using Image = std::vector<unsigned short>;

inline std::unique_ptr<MP_Params> Params()
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    p->previewscalingfactor = 1.0f;
    return p;
}

// The driver into a destination of 7s; expect is its result.
inline Image RunOp(const char* name, const Image& src, int w, int h, MP_Params* p, int expect = 0)
{
    Image out(src.size(), 7);
    Image in = src;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, p, -1, 0.0f, 0.0f), expect) << name;
    EXPECT_EQ(in, src) << name;
    return out;
}

inline Image RunInPlace(const char* name, const Image& src, int w, int h, MP_Params* p)
{
    Image img = src;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, img.data(), img.data(), 6, 6, p, -1, 0.0f, 0.0f), 0) << name;
    return img;
}

// Engine state the tests change, back to the defaults.
inline void ResetEngineState()
{
    MP_SetProgressHook(nullptr);
    g_iKernelProgressStep = -1;
    g_fKernelProgressOffset = 0.0f;
    g_fKernelProgressScale = 1.0f;
    MP_SetAllocFailAt(0);
    MP_UI_SetCalcAbort(0);
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetLuminancePerPixelFlags(0);
    MP_InitThreadCount(8);
}

}  // namespace colortest
