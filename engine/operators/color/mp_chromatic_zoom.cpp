// Chromatic zoom correction: each channel scaled radially about a centre by
// its own factor, the whole image zoomed in when a channel is pushed outwards.

#include "engine/operators/color/mp_color_blur.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstdint>

namespace {

// Coefficients in channel order (red from row 2, green row 0, blue row 1),
// the reciprocal zoom and the centre in pixels.
struct SChromaticZoom
{
    float k[3];
    float invZoom;
    float cx, cy;
    float invDiagonal;

    SChromaticZoom(const MP_Params* p, int width, int height)
    {
        const int rows[3] = {2, 0, 1};
        float v = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float d = MP_SliderValue(p, rows[c]) - 0.5f;
            k[c] = d * d * MP_Sign(d) * 2.0f * 0.05f;
            if (d > 0.0f)
                v = MP_MaxF(v, (2.0f * d) * (2.0f * d));
        }
        invZoom = 1.0f / (1.0f + 0.015f * v);
        cx = static_cast<float>(width) * p->p[4][0];
        cy = static_cast<float>(height) * p->p[4][1];
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        invDiagonal = 1.0f / std::sqrt(w * w + h * h);
    }

    // Channel C of the pixel at offset (dx, dy) from the centre, at relative
    // distance d, sampled bilinearly from src (the clamped samplers'
    // arithmetic: inside the image only the last column and row need a
    // guard); 0 outside the image.
    template <int C>
    inline float Channel(float dx, float dy, float d, int width, int height, const unsigned short* src) const
    {
        const float u = 1.0f + d * k[C];
        const float xs = u * dx * invZoom + cx, ys = u * dy * invZoom + cy;
        if (!(xs >= 0.0f && xs < static_cast<float>(width) && ys >= 0.0f && ys < static_cast<float>(height)))
            return 0.0f;
        const int x0 = static_cast<int>(xs), y0 = static_cast<int>(ys);
        const int wx = MP_SamplerWeight14(xs - static_cast<float>(x0));
        const int wy = MP_SamplerWeight14(ys - static_cast<float>(y0));
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        const unsigned short* p00 = src + static_cast<std::size_t>(y0) * row + static_cast<std::size_t>(x0) * 3 + C;
        const std::size_t right = x0 + 1 < width ? 3 : 0;
        const std::size_t down = y0 + 1 < height ? row : 0;
        return static_cast<float>(MP_SamplerMix16(p00[0], p00[down], p00[right], p00[right + down], wx, wy)) *
               MP_INV65535;
    }

    // The three channel values of pixel (x, y) of src, 0..1.
    void Sample(int x, int y, int width, int height, const unsigned short* src, float out[3]) const
    {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        const float d = std::sqrt(dx * dx + dy * dy) * invDiagonal;
        out[0] = Channel<0>(dx, dy, d, width, height, src);
        out[1] = Channel<1>(dx, dy, d, width, height, src);
        out[2] = Channel<2>(dx, dy, d, width, height, src);
    }
};

}  // namespace

void MP_ChromaticZoomPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SChromaticZoom zoom(t.params, job.width, job.height);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int x = 0; x < job.width; ++x, out += 3) {
            float v[3];
            zoom.Sample(x, y, job.width, job.height, job.source, v);
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(v[c]);
        }
    }
}

void MP_ChromaticZoomFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SChromaticZoom zoom(t.params, job.width, job.height);
    MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
        zoom.Sample(x, y, job.width, job.height, job.source, F);
        return 1.0f;
    });
}

int MP_calcPixelChromaticZoom(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return MP_RunScratchDriver(width, height, source, dest, params, {5, 6, 0, 0.0f, nullptr, 0, 8},
                               MP_ChromaticZoomPlainBand, MP_ChromaticZoomFullBand);
}
