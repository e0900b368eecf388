// Median denoise: each channel mixed with its own 3 x 3 median, weighted by
// the mask curve. The workers write the scratch image, which the driver
// copies to the destination, so source and destination may be one image.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_window.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

namespace {

using denoise::Median9;
using denoise::Row;

// Compare-exchange loops over the channel-interleaved samples, built for AVX2
// beside the baseline (min/max of 16-bit lanes); ThreadSanitizer builds keep
// the baseline only (its runtime is not up when ifunc resolvers run).
#if defined(__SANITIZE_THREAD__)
#define MP_MEDIAN_VECTOR_LOOP
#else
#define MP_MEDIAN_VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#endif

// Medians of the samples [first, end) of a row whose neighbours sit three
// samples to the left and right in the same rows (the inner columns).
MP_MEDIAN_VECTOR_LOOP void MedianSamples(const unsigned short* up, const unsigned short* mid,
                                         const unsigned short* down, unsigned short* out, std::size_t first,
                                         std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
        out[i] = Median9(up[i - 3], mid[i - 3], down[i - 3], up[i], mid[i], down[i], up[i + 3], mid[i + 3],
                         down[i + 3]);
}

// The medians of row y into out (3 W samples).
void MedianRow(const unsigned short* src, int y, int w, int h, bool panorama, unsigned short* out)
{
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    const unsigned short* up = Row(src, y - 1, h, pitch);
    const unsigned short* mid = Row(src, y, h, pitch);
    const unsigned short* down = Row(src, y + 1, h, pitch);
    if (w >= 3)
        MedianSamples(up, mid, down, out, 3, pitch - 3);
    for (int x : {0, w - 1}) {
        const denoise::Window s = {{up, mid, down},
                                   {static_cast<std::size_t>(denoise::LeftColumn(x, w, panorama)) * 3,
                                    static_cast<std::size_t>(x) * 3,
                                    static_cast<std::size_t>(denoise::RightColumn(x, w, panorama)) * 3}};
        for (int c = 0; c < 3; ++c)
            out[static_cast<std::size_t>(x) * 3 + c] = denoise::WindowMedian(s, c);
    }
}

template <bool Panorama>
void MedianTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const float v = job.strength;
    const float lr = t.params->lumr, lg = t.params->lumg, lb = t.params->lumb;
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * pitch;
        const unsigned short* in = job.source + static_cast<std::size_t>(y) * pitch;
        MedianRow(job.source, y, w, h, Panorama, out);
        // Mix with the source on the 16-bit scale under the mask curve.
        for (std::size_t i = 0; i < pitch; i += 3) {
            const float S[3] = {static_cast<float>(in[i]), static_cast<float>(in[i + 1]),
                                static_cast<float>(in[i + 2])};
            const float m = MP_MaskCurveTable[MP_TableIndex(lr * S[0] + lg * S[1] + lb * S[2])];
            for (int c = 0; c < 3; ++c) {
                const float A = v * static_cast<float>(out[i + c]) + (1.0f - v) * S[c];
                const float r = m < 1.0f ? m * A + (1.0f - m) * S[c] : A;
                out[i + c] = static_cast<unsigned short>(static_cast<int>(r));
            }
        }
    }
}

template <bool Panorama>
void MedianBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const float v = job.strength;
    const MP_Params* p = t.params;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const denoise::Window s = denoise::WindowAt(job.source, x, y, w, h, Panorama);
        for (int c = 0; c < 3; ++c)
            F[c] = v * (static_cast<float>(denoise::WindowMedian(s, c)) * MP_INV65535) + (1.0f - v) * S[c];
        return MP_MaskCurveTable[MP_TableIndex((p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2]) * 65535.0f)];
    });
}

}  // namespace

int MP_calcPixelDeNoiseMedian(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    unsigned short* scratch = denoise::ScratchImage(width, height);
    if (!scratch)
        return -1;
    MP_FrameBeginJob(width, height, source, scratch, params, 2, 3);
    MP_OperatorJob& job = g_OperatorJob;
    job.maskrow = 1;
    job.kernelsize = 1;
    MP_RunTableTask(MP_MT_SplineTableTask, params);
    job.strength = MP_SliderValue(params, 0);
    const bool panorama = MP_GetPanoramaMode() != 0;
    TaskFunc task = panorama ? MedianTask<true> : MedianTask<false>;
    if (MP_OperatorNeedsComposition(job, params))
        task = panorama ? MedianBlendTask<true> : MedianBlendTask<false>;
    MP_RunOperatorMultiPass(task, params, height);
    MP_FrameCopyScratch(scratch, dest, width, height);
    return 0;
}
