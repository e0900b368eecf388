// Chromatic zoom correction: each channel scaled radially about a centre by
// its own factor, the whole image zoomed in when a channel is pushed outwards.

#include "engine/operators/color/mp_color_blur.h"
#include "engine/operators/color/mp_color_point.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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


// Taps of one block of a row, per channel: the top-left tap's column and
// row, the 14-bit weights and whether the sample lies inside (else all 0),
// then the four tap values.
struct SZoomBlock
{
    alignas(32) float dx[MP_FRAME_BLOCK];
    alignas(32) float d[MP_FRAME_BLOCK];
    alignas(32) int x0[3][MP_FRAME_BLOCK];
    alignas(32) int y0[3][MP_FRAME_BLOCK];
    alignas(32) int wx[3][MP_FRAME_BLOCK];
    alignas(32) int wy[3][MP_FRAME_BLOCK];
    alignas(32) int inside[3][MP_FRAME_BLOCK];
    alignas(32) int v[4][3][MP_FRAME_BLOCK];
};

// The coordinates of Channel for pixels x .. x + n - 1 of row y, written for
// the vectoriser (the same operations per lane; outside lanes read 0).
MP_VECTOR_LOOP void ZoomCoordinates(const SChromaticZoom& z, int x, int y, int n, int width, int height,
                                    SZoomBlock& b)
{
    const float dy = static_cast<float>(y) - z.cy, dy2 = dy * dy;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    for (int j = 0; j < n; ++j) {
        const float dx = static_cast<float>(x + j) - z.cx;
        b.dx[j] = dx;
        b.d[j] = __builtin_sqrtf(dx * dx + dy2) * z.invDiagonal;
    }
    for (int c = 0; c < 3; ++c) {
        const float k = z.k[c], invZoom = z.invZoom, cx = z.cx, cy = z.cy;
        for (int j = 0; j < n; ++j) {
            const float u = 1.0f + b.d[j] * k;
            const float xs = u * b.dx[j] * invZoom + cx, ys = u * dy * invZoom + cy;
            const bool in = xs >= 0.0f && xs < fw && ys >= 0.0f && ys < fh;
            const float xc = in ? xs : 0.0f, yc = in ? ys : 0.0f;
            const int xi = static_cast<int>(xc), yi = static_cast<int>(yc);
            b.x0[c][j] = xi;
            b.y0[c][j] = yi;
            b.wx[c][j] = static_cast<int>((xc - static_cast<float>(xi)) * 16384.0f);
            b.wy[c][j] = static_cast<int>((yc - static_cast<float>(yi)) * 16384.0f);
            b.inside[c][j] = in ? -1 : 0;
        }
    }
}

// The bilinear mix of MP_SamplerMix16 on the gathered taps into the effect
// planes, 0 outside.
MP_VECTOR_LOOP void ZoomMix(const SZoomBlock& b, int n, MP_FrameBlock& out)
{
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < n; ++j) {
            const int wx = b.wx[c][j], wy = b.wy[c][j];
            const int a = (b.v[0][c][j] * (16384 - wy) + b.v[1][c][j] * wy) >> 14;
            const int e = (b.v[2][c][j] * (16384 - wy) + b.v[3][c][j] * wy) >> 14;
            const float v = static_cast<float>((a * (16384 - wx) + e * wx) >> 14) * MP_INV65535;
            out.F[c][j] = b.inside[c][j] ? v : 0.0f;
        }
}

// The effect planes of pixels x .. x + n - 1 (n <= MP_FRAME_BLOCK) of row y:
// coordinates and weights vectorised, the taps read in order, the mix vectorised.
static_assert(std::endian::native == std::endian::little, "tap pairs are read as one little-endian word");

void ZoomBlock(const SChromaticZoom& z, int x, int y, int n, int width, int height, const unsigned short* src,
               SZoomBlock& b, MP_FrameBlock& out)
{
    ZoomCoordinates(z, x, y, n, width, height, b);
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < n; ++j) {
            const int xi = b.x0[c][j], yi = b.y0[c][j];
            const unsigned short* p00 =
                src + static_cast<std::size_t>(yi) * row + static_cast<std::size_t>(xi) * 3 + c;
            const std::size_t down = yi + 1 < height ? row : 0;
            if (xi + 1 < width) {
                // Both taps of a row in one read: this channel of the pixel and its right neighbour.
                std::uint64_t top, bottom;
                std::memcpy(&top, p00, sizeof top);
                std::memcpy(&bottom, p00 + down, sizeof bottom);
                b.v[0][c][j] = static_cast<int>(top & 0xffff);
                b.v[1][c][j] = static_cast<int>(bottom & 0xffff);
                b.v[2][c][j] = static_cast<int>(top >> 48);
                b.v[3][c][j] = static_cast<int>(bottom >> 48);
                continue;
            }
            b.v[0][c][j] = b.v[2][c][j] = p00[0];
            b.v[1][c][j] = b.v[3][c][j] = p00[down];
        }
    ZoomMix(b, n, out);
}

}  // namespace

void MP_ChromaticZoomPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SChromaticZoom zoom(t.params, job.width, job.height);
    const int w = job.width;
    SZoomBlock taps;
    MP_FrameBlock b;
    std::fill(b.M, b.M + MP_FRAME_BLOCK, -1.0f);  // the effect stored as it stands
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; x += MP_FRAME_BLOCK) {
            const int n = w - x < MP_FRAME_BLOCK ? w - x : MP_FRAME_BLOCK;
            ZoomBlock(zoom, x, y, n, w, job.height, job.source, taps, b);
            MP_FrameBlendBlock(b, n, 1.0f, out + static_cast<std::size_t>(x) * 3);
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
    SZoomBlock taps;
    MP_FrameBlendBlocks(t, [&](MP_FrameBlock& b, int x0, int y, int n, const unsigned short* in) {
        MP_FrameLoadPlanes(in, n, b.S);
        std::fill(b.M, b.M + n, 1.0f);
        ZoomBlock(zoom, x0, y, n, job.width, job.height, job.source, taps, b);
    });
}

int MP_calcPixelChromaticZoom(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return MP_RunScratchDriver(width, height, source, dest, params, {5, 6, 0, 0.0f, nullptr, 0, 8},
                               MP_ChromaticZoomPlainBand, MP_ChromaticZoomFullBand);
}
