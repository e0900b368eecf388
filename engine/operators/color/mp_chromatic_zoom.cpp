// Chromatic zoom correction: each channel scaled radially about a centre by
// its own factor, the whole image zoomed in when a channel is pushed outwards.

#include "engine/operators/color/mp_color_blur.h"
#include "engine/operators/color/mp_color_point.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using oprows::Vec4;
using oprows::Vec4i;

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

    // Channel C of four pixels: the arithmetic of Channel lane by lane, the
    // taps read one by one (lanes outside mix pixel 0 with weights 0 and give 0).
    template <int C>
    inline Vec4 Channel4(Vec4 dx, float dy, Vec4 d, int width, int height, const unsigned short* src) const
    {
        const Vec4 zero{}, u = 1.0f + d * k[C];
        const Vec4 xs = u * dx * invZoom + cx, ys = u * dy * invZoom + cy;
        const Vec4i inside = (xs >= zero) & (xs < zero + static_cast<float>(width)) & (ys >= zero) &
                             (ys < zero + static_cast<float>(height));
        const Vec4i x0 = inside ? oprows::Truncate(xs) : Vec4i{};
        const Vec4i y0 = inside ? oprows::Truncate(ys) : Vec4i{};
        const Vec4i wx = inside ? oprows::Truncate((xs - oprows::ToFloat(x0)) * 16384.0f) : Vec4i{};
        const Vec4i wy = inside ? oprows::Truncate((ys - oprows::ToFloat(y0)) * 16384.0f) : Vec4i{};
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        Vec4i v00, v01, v10, v11;
        for (int j = 0; j < 4; ++j) {
            const unsigned short* p00 =
                src + static_cast<std::size_t>(y0[j]) * row + static_cast<std::size_t>(x0[j]) * 3 + C;
            const std::size_t right = x0[j] + 1 < width ? 3 : 0;
            const std::size_t down = y0[j] + 1 < height ? row : 0;
            v00[j] = p00[0];
            v01[j] = p00[down];
            v10[j] = p00[right];
            v11[j] = p00[right + down];
        }
        const Vec4i one = Vec4i{} + 16384;
        const Vec4i a = (v00 * (one - wy) + v01 * wy) >> 14;
        const Vec4i b = (v10 * (one - wy) + v11 * wy) >> 14;
        const Vec4 v = oprows::ToFloat((a * (one - wx) + b * wx) >> 14) * MP_INV65535;
        return inside ? v : zero;
    }

    // The three channels of pixels x .. x + 3 of row y.
    void Sample4(int x, int y, int width, int height, const unsigned short* src, Vec4 out[3]) const
    {
        const Vec4 dx = Vec4{float(x), float(x + 1), float(x + 2), float(x + 3)} - cx;
        const float dy = static_cast<float>(y) - cy;
        const Vec4 d = oprows::Sqrt(dx * dx + dy * dy) * invDiagonal;
        out[0] = Channel4<0>(dx, dy, d, width, height, src);
        out[1] = Channel4<1>(dx, dy, d, width, height, src);
        out[2] = Channel4<2>(dx, dy, d, width, height, src);
    }
};

}  // namespace

void MP_ChromaticZoomPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SChromaticZoom zoom(t.params, job.width, job.height);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        int x = 0;
        for (; x + 4 <= w; x += 4, out += 12) {
            Vec4 v[3];
            zoom.Sample4(x, y, w, job.height, job.source, v);
            for (int j = 0; j < 4; ++j)
                for (int c = 0; c < 3; ++c)
                    out[3 * j + c] = MP_UnitStore(v[c][j]);
        }
        for (; x < w; ++x, out += 3) {
            float v[3];
            zoom.Sample(x, y, w, job.height, job.source, v);
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(v[c]);
        }
    }
}

void MP_ChromaticZoomFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SChromaticZoom zoom(t.params, job.width, job.height);
    if (t.params->geometry_needed != 0 || !MP_LayerMethodKeepsEffect(job.layertype)) {
        MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
            zoom.Sample(x, y, job.width, job.height, job.source, F);
            return 1.0f;
        });
        return;
    }
    MP_FrameBlendBlocks(t, [&](MP_FrameBlock& b, int x0, int y, int n, const unsigned short* in) {
        int j = 0;
        for (; j < n; ++j) {
            for (int c = 0; c < 3; ++c)
                b.S[c][j] = static_cast<float>(in[3 * j + c]) * MP_INV65535;
            b.M[j] = 1.0f;
        }
        for (j = 0; j + 4 <= n; j += 4) {
            Vec4 v[3];
            zoom.Sample4(x0 + j, y, job.width, job.height, job.source, v);
            for (int c = 0; c < 3; ++c)
                std::memcpy(b.F[c] + j, &v[c], sizeof(Vec4));
        }
        for (; j < n; ++j) {
            float v[3];
            zoom.Sample(x0 + j, y, job.width, job.height, job.source, v);
            for (int c = 0; c < 3; ++c)
                b.F[c][j] = v[c];
        }
    });
}

int MP_calcPixelChromaticZoom(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return MP_RunScratchDriver(width, height, source, dest, params, {5, 6, 0, 0.0f, nullptr, 0, 8},
                               MP_ChromaticZoomPlainBand, MP_ChromaticZoomFullBand);
}
