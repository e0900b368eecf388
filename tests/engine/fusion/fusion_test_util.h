#pragma once
// Small helpers shared by the fusion tests: parameter records, test images and
// a thread-count guard.

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_params.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace fusiontest {

// A record as the series fills it: Rec. 709 luminance, full size, radius rows
// prepared the way the dispatcher prepares them.
inline std::unique_ptr<MP_Params> MakeParams(float p0 = 0.04f, float p1 = 1.0f, float p2 = 0.5f,
                                             float p3 = 0.0f)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->loopstep = 1;
    p->lumr = 0.2125f;
    p->lumg = 0.7154f;
    p->lumb = 0.0721f;
    p->previewscalingfactor = 1.0f;
    p->kernel_exponent = 2.0f;
    p->cpu_loopstep_mulitplier = 17.5f;
    p->unit_kernel_multiplier = 1.0f;
    p->p[0][0] = p0;
    p->p[1][0] = p1;
    p->p[2][0] = p2;
    p->p[3][0] = p3;
    p->p[5][0] = 1.0f;
    int r = int(float(int(p0 * 50.0f * p->previewscalingfactor)) * p->unit_kernel_multiplier);
    MP_calcKernelWidths(r < 1 ? 1 : r, p.get());
    return p;
}

// Deterministic pseudo-random RGB48 texture.
inline std::vector<unsigned short> Noise(int w, int h, uint32_t seed = 12345)
{
    std::vector<unsigned short> img(size_t(w) * h * 3);
    uint32_t s = seed;
    for (auto& v : img) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(s >> 16);
    }
    return img;
}

inline std::vector<unsigned short> Flat(int w, int h, unsigned short r, unsigned short g,
                                        unsigned short b)
{
    std::vector<unsigned short> img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = r;
        img[i + 1] = g;
        img[i + 2] = b;
    }
    return img;
}

// Box mean of radius r per channel, edges clamped (a defocused copy).
inline std::vector<unsigned short> BoxBlur(const std::vector<unsigned short>& img, int w, int h,
                                           int r)
{
    std::vector<unsigned short> out(img.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                uint64_t s = 0;
                int n = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int yy = dy + y < 0 ? 0 : (dy + y >= h ? h - 1 : dy + y);
                        const int xx = dx + x < 0 ? 0 : (dx + x >= w ? w - 1 : dx + x);
                        s += img[(size_t(yy) * w + xx) * 3 + c];
                        ++n;
                    }
                out[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(s / n);
            }
    return out;
}

// Restores the engine thread count when it goes out of scope.
struct ThreadCountGuard
{
    int saved = MP_GetThreadCount();
    ~ThreadCountGuard() { MP_InitThreadCount(saved); }
};

// Collects the engine's progress reports (step, fraction) while in scope.
struct ProgressCapture
{
    static std::vector<std::pair<int, float>>& Reports()
    {
        static std::vector<std::pair<int, float>> r;
        return r;
    }
    static void Hook(int step, float fraction) { Reports().emplace_back(step, fraction); }
    ProgressCapture()
    {
        Reports().clear();
        MP_SetProgressHook(Hook);
    }
    ~ProgressCapture() { MP_SetProgressHook(nullptr); }
};

} // namespace fusiontest
