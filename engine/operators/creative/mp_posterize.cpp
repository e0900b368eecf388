// Posterize, pop-art and psychedelic colours. Posterize scales each colour
// by the ratio of its luminance rounded down to a step to the luminance
// itself (a table over the 16-bit luminance). Pop-art repeats the image in
// n x n tiles, turns each tile's hue by its own amount, shifts the
// saturation and posterizes; the psychedelic colours turn the hue by an
// amount that grows with the luminance and mix it in through a curve. The
// RYB variants turn the hue on the red-yellow-blue wheel.

#include "engine/operators/creative/mp_creative_colour.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// ---- Shared pieces -------------------------------------------------------------------

void MP_FillPosterizeTableBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float steps = job.strength;
    const int first = t.y0 > 0 ? t.y0 : 0;
    const int end = t.y1 < MP_CURVE_TABLE_SIZE ? t.y1 : MP_CURVE_TABLE_SIZE;
    for (int i = first; i < end; ++i) {
        if (i == 0) {
            g_afSharedLUT[0] = 0.0f;
            continue;
        }
        const float b = static_cast<float>(i) * MP_INV65535;
        g_afSharedLUT[i] = (b - std::fmod(b, steps)) / b * 0.99f + 0.005f;
    }
}

void MP_CreativeRGBtoHSV(const float c[3], float& hue, float& sat, float& val)
{
    const float mx = c[0] > c[1] ? (c[0] > c[2] ? c[0] : c[2]) : (c[1] > c[2] ? c[1] : c[2]);
    const float mn = c[0] < c[1] ? (c[0] < c[2] ? c[0] : c[2]) : (c[1] < c[2] ? c[1] : c[2]);
    float chroma = mx - mn;
    if (!(chroma > 0.0f))
        chroma = 0.001f;
    if (mx == 0.0f) {
        hue = sat = val = 0.0f;
        return;
    }
    float h;
    if (c[0] == mx)
        h = (c[1] - c[2]) / chroma;
    else if (c[1] == mx)
        h = (c[2] - c[0]) / chroma + 2.0f;
    else
        h = (c[0] - c[1]) / chroma + 4.0f;
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
    hue = h;
    sat = chroma / mx;
    val = mx > 0.0f ? (mx < 1.0f ? mx : 1.0f) : 0.0f;
}

void MP_CreativeHSVtoRGB(float hue, float s, float v, float rgb[3])
{
    // 0.016666666 is the float just below 1/60: a hue of 60 stays in sector 0.
    const float h = hue * 0.016666666f;
    const float sector = std::floor(h);
    const float f = h - sector;
    const float p = (1.0f - s) * v;
    const float q = (1.0f - f * s) * v;
    const float t = (1.0f - (1.0f - f) * s) * v;
    const int k = sector > 0.0f ? (sector < 5.0f ? static_cast<int>(sector) : 5) : 0;
    const float table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    rgb[0] = table[k][0];
    rgb[1] = table[k][1];
    rgb[2] = table[k][2];
}

float MP_CreativeTurnHue(float hue, float shift, bool ryb)
{
    float h = (ryb ? MP_HueRGBtoRYB(hue) : hue) + shift;
    if (!(std::fabs(h) < 1.0e6f))  // NaN or far off: no turn can be meant
        h = 0.0f;
    while (h < 0.0f)
        h += 360.0f;
    while (h >= 360.0f)
        h -= 360.0f;
    return ryb ? MP_HueRYBtoRGB(h) : h;
}

bool MP_CreativeOverlaps(const void* a, const void* b, std::uint64_t bytes, std::uint64_t bBytes)
{
    const auto pa = reinterpret_cast<std::uintptr_t>(a), pb = reinterpret_cast<std::uintptr_t>(b);
    return a && b && pa < pb + (bBytes ? bBytes : bytes) && pb < pa + bytes;
}

MP_CreativeOutput::MP_CreativeOutput(std::uint64_t bytes, const void* source, const void* dest,
                                     std::uint64_t imageBytes)
{
    m_image = MP_GetBuffer(bytes);
    if (m_image && (MP_CreativeOverlaps(m_image, source, bytes, imageBytes) ||
                    MP_CreativeOverlaps(m_image, dest, bytes, imageBytes))) {
        m_own = MP_Alloc(bytes);
        m_image = static_cast<unsigned short*>(m_own);
    }
}

MP_CreativeOutput::~MP_CreativeOutput()
{
    MP_Free(m_own);
}

namespace {

inline unsigned Weight14(float v)
{
    const float w = v * 16384.0f;
    return w > 0.0f ? (w < 16384.0f ? static_cast<unsigned>(w) : 16384u) : 0u;
}

inline float Luminance(const MP_Params* p, const float c[3])
{
    return p->lumr * c[0] + p->lumg * c[1] + p->lumb * c[2];
}

inline std::size_t PixelIndex(int x, int y, int width)
{
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

// ---- Posterize ---------------------------------------------------------------------

// Weights are at most 16384 each, so the sum fits 32 unsigned bits.
inline int PosterizeIndex(const unsigned short* px, unsigned wr, unsigned wg, unsigned wb)
{
    const unsigned k = (px[0] * wr + px[1] * wg + px[2] * wb) >> 14;
    return k < 65535u ? static_cast<int>(k) : 65535;
}

void PosterizeFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const unsigned wr = Weight14(p->lumr), wg = Weight14(p->lumg), wb = Weight14(p->lumb);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        const unsigned short* in = job.source + i;
        const float m = g_afSharedLUT[PosterizeIndex(in, wr, wg, wb)];
        unsigned short* out = job.dest + i;
        for (int c = 0; c < 3; ++c) {
            const float v = static_cast<float>(in[c]) * m;
            out[c] = static_cast<unsigned short>(static_cast<int>(v < 65535.0f ? v : 65535.0f));
        }
    }
}

void PosterizeFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const unsigned wr = Weight14(p->lumr), wg = Weight14(p->lumg), wb = Weight14(p->lumb);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const float m = g_afSharedLUT[PosterizeIndex(job.source + PixelIndex(x, y, job.width), wr, wg, wb)];
        for (int c = 0; c < 3; ++c) {
            const float e = S[c] * m;
            F[c] = e < 1.0f ? e : 1.0f;
        }
        return 1.0f;
    });
}

// ---- Pop-art -------------------------------------------------------------------------
// job.kernelsize = tiles per side n, hsvshift = global hue shift (degrees),
// saturation shift and tile hue step d (turns).

template <bool Ryb>
inline void PopartEffect(const SOperatorJob& job, const MP_Params* p, int x, int y, float E[3])
{
    const int n = job.kernelsize, w = job.width, h = job.height;
    const int tx = static_cast<int>(static_cast<std::int64_t>(x) * n / w);
    const int ty = static_cast<int>(static_cast<std::int64_t>(y) * n / h);
    const float offset = (static_cast<float>(tx + n * ty) * job.hsvshift[2] - 0.4f) * 360.0f;
    float xs = static_cast<float>(x * n), ys = static_cast<float>(y * n);
    while (xs > static_cast<float>(w))
        xs -= static_cast<float>(w);
    while (ys > static_cast<float>(h))
        ys -= static_cast<float>(h);
    const MP_RGBFloat s = MP_BilinearRGB16Wrap(xs, ys, w, h, job.source);
    const float C[3] = {s.r, s.g, s.b};
    const float m = g_afSharedLUT[static_cast<unsigned short>(MP_TableIndex(Luminance(p, C) * 65535.0f))];
    float hue, sat, val;
    MP_CreativeRGBtoHSV(C, hue, sat, val);
    sat += job.hsvshift[1];
    sat = sat > 0.001f ? (sat < 1.0f ? sat : 1.0f) : 0.001f;
    hue = MP_CreativeTurnHue(hue, offset + job.hsvshift[0], Ryb);
    float rgb[3];
    MP_CreativeHSVtoRGB(hue, sat, val, rgb);
    for (int c = 0; c < 3; ++c) {
        const float e = m * rgb[c];
        E[c] = e < 1.0f ? e : 1.0f;
    }
}

template <bool Ryb>
void PopartFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x) {
            float E[3];
            PopartEffect<Ryb>(job, t.params, x, y, E);
            unsigned short* out = job.dest + PixelIndex(x, y, job.width);
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(E[c]);
        }
}

template <bool Ryb>
void PopartFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        PopartEffect<Ryb>(job, t.params, x, y, F);
        return 1.0f;
    });
}

// ---- Psychedelic ---------------------------------------------------------------------
// hsvshift = global hue shift (degrees), saturation shift, colour distance.

template <bool Ryb>
inline void PsychoEffect(const SOperatorJob& job, const MP_Params* p, const float S[3], float E[3])
{
    const float lum = Luminance(p, S);
    float hue, sat, val;
    MP_CreativeRGBtoHSV(S, hue, sat, val);
    sat += job.hsvshift[1];
    sat = sat > 0.001f ? (sat < 1.0f ? sat : 1.0f) : 0.001f;
    hue = MP_CreativeTurnHue(hue, (lum - 0.5f) * job.hsvshift[2] * 360.0f + job.hsvshift[0], Ryb);
    float H[3];
    MP_CreativeHSVtoRGB(hue, sat, val, H);
    const float a = g_afSharedLUT2[static_cast<unsigned short>(MP_TableIndex(lum * 65535.0f))];
    for (int c = 0; c < 3; ++c)
        E[c] = (1.0f - a) * S[c] + a * H[c];
}

template <bool Ryb>
void PsychoFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float S[3], E[3];
        MP_UnitLoad(S, job.source + i);
        PsychoEffect<Ryb>(job, t.params, S, E);
        unsigned short* out = job.dest + i;
        for (int c = 0; c < 3; ++c) {
            const float e = E[c] > 0.0f ? (E[c] < 1.0f ? E[c] : 1.0f) : 0.0f;
            out[c] = MP_UnitStore(e);
        }
    }
}

template <bool Ryb>
void PsychoFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        PsychoEffect<Ryb>(job, t.params, S, F);
        return 1.0f;
    });
}

template <bool Ryb>
int PopartDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    MP_CreativeOutput output(bytes, source, dest);
    if (!output.get())
        return MP_OUTOFMEMORY;
    MP_FrameBeginJob(width, height, source, output.get(), params, 5, 6);
    SOperatorJob& job = g_OperatorJob;
    const int n = static_cast<int>(MP_SliderValue(params, 0) * 9.01f + 1.0f);
    job.kernelsize = n;
    job.hsvshift[0] = (MP_SliderValue(params, 1) - 0.5f) * 360.0f;
    job.hsvshift[1] = MP_SliderValue(params, 2) * 2.0f - 1.0f;
    job.hsvshift[2] = 0.8f * (MP_SliderValue(params, 3) * 10.0f + 1.0f) / static_cast<float>(n * n);
    job.strength = (0.5f - MP_SliderValue(params, 4) * 0.5f) * 0.99f + 0.005f;
    MP_RunTableTask(MP_FillPosterizeTableBand, params, MP_GetThreadCount());
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? PopartFullBand<Ryb> : PopartFastBand<Ryb>, params, height, 8);
    MP_FrameCopyScratch(output.get(), dest, width, height);
    return MP_FrameAbortCode();
}

template <bool Ryb>
int PsychoDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    MP_CreativeOutput output(bytes, source, dest);
    if (!output.get())
        return MP_OUTOFMEMORY;
    MP_FrameBeginJob(width, height, source, output.get(), params, 4, 5);
    SOperatorJob& job = g_OperatorJob;
    job.hsvshift[0] = (MP_SliderValue(params, 0) - 0.5f) * 360.0f;
    job.hsvshift[1] = MP_SliderValue(params, 1) * 2.0f - 1.0f;
    job.hsvshift[2] = MP_SliderValue(params, 2) * 10.0f;
    MP_RunTableTask(MP_FillSplineMaskTableBand, params, MP_GetThreadCount());
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? PsychoFullBand<Ryb> : PsychoFastBand<Ryb>, params, height, 8);
    MP_FrameCopyScratch(output.get(), dest, width, height);
    return MP_FrameAbortCode();
}

}  // namespace

int MP_calcPixelPosterize(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Pointwise: each pixel is read before it is written, so dest may be the source.
    MP_FrameBeginJob(width, height, source, dest, params, 1, 2);
    SOperatorJob& job = g_OperatorJob;
    job.strength = (0.3f - MP_SliderValue(params, 0) * 0.3f) * 0.99f + 0.005f;
    MP_RunTableTask(MP_FillPosterizeTableBand, params, MP_GetThreadCount());
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? PosterizeFullBand : PosterizeFastBand, params, height, 4);
    return MP_FrameAbortCode();
}

int MP_calcPixelPopart(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    return PopartDriver<false>(width, height, source, dest, params);
}

int MP_calcPixelRybPopart(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return PopartDriver<true>(width, height, source, dest, params);
}

int MP_calcPixelPsycho(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    return PsychoDriver<false>(width, height, source, dest, params);
}

int MP_calcPixelRybPsycho(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return PsychoDriver<true>(width, height, source, dest, params);
}
