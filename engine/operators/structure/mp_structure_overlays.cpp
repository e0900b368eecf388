// Texture overlays of the structure module, first half: toning (a turned
// toning texture given the photograph's luminance), dust (particles cut from
// a dust sheet at drawn positions) and the structure light (a light texture
// at twice the image size, then the automatic black and white point).

#include "engine/operators/structure/mp_structure_overlays.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_spline.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/structure/mp_structure_light.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/operators/tonemapping/mp_tm_spline_table.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Values of a toning, dust or light run beside g_StructureJob; the driver
// fills them before it queues a task, the tasks only read them.
struct SOverlayRun
{
    // Borrowed: points into the turned block or the acquired texture of the function that runs the
    // effect, so it is valid only until that function returns.
    const unsigned short* texture;  // RGB48 texture (turned toning texture, dust sheet, light slot)
    int tw, th;
    float m;                        // toning zoom
    float hue, sigma;               // hue shift (turns), saturation offset
    float b, s, l;                  // toning intensity, shadow and highlight pulls
    float a;                        // light intensity
    float px, py;                   // light texture centre
    // Dust
    int n, side;
    // Runs from -1 to 1 for a control of 0..1. Zero and above darkens, below zero lightens, and
    // the magnitude is the strength.
    float delta;
    // The positions and the occupancy table are stack arrays of MP_calcPixelStructureDust, so they
    // must not be read after its passes have ended.
    const int* xs;
    const int* ys;
    const int (*occupancy)[128];
    // Toning: texture taps of each image column (value offsets and weight)
    const int* colA;
    // The three tap arrays are set for the plain toning run only. In a layered run they stay null,
    // and ToneLayeredBand must not use them.
    const int* colB;
    const int* colW;
};
// One instance shared by toning, dust and light. Each of them takes MP_OperatorLock and then
// clears the whole struct before filling it, so no pointer of an earlier run survives into the
// next.
SOverlayRun g_OverlayRun;

// A NaN fails the first comparison and comes out as 0.
inline float Unit01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// A position control read from a record that can hold anything.
inline float OverlayPosition(float v)
{
    // The bound keeps the later products with the image width and height finite.
    return MP_ClampF(v, -1.0e6f, 1.0e6f);
}

// ---- Toning ---------------------------------------------------------------------------

void ToneMaskBand(TaskFuncParams t)
{
    // Row 7 holds six pairs. The call takes the six even entries first and the six odd entries
    // after them.
    const float* row = t.params->p[7];
    MP_cubicSplineFillTable(t.y0, t.y1, MP_LightMaskTable, row[0], row[2], row[4], row[6], row[8], row[10], row[1],
                            row[3], row[5], row[7], row[9], row[11]);
}

// The toned, pulled and masked colour of source S at (x, y), limited to at most 1.
inline void ToneEffect(const MP_Params* params, int x, int y, int width, int height, const float S[3], float out[3])
{
    const SOverlayRun& r = g_OverlayRun;
    const float m = r.m;
    // Reads a centred window covering the fraction m of the texture: m = 0.525 runs from 0.2375 to
    // 0.7625 of its width. The column taps in MP_calcPixelStructureTone and the row position in
    // TonePlainBand repeat this formula and must change with it.
    const float tx = (static_cast<float>(x) / static_cast<float>(width) * m + (1.0f - 0.5f) * (1.0f - m)) *
                     static_cast<float>(r.tw);
    const float ty = (static_cast<float>(y) / static_cast<float>(height) * m + (1.0f - 0.5f) * (1.0f - m)) *
                     static_cast<float>(r.th);
    const MP_RGBFloat c = MP_BilinearRGB16Clamp(tx, ty, r.tw, r.th, r.texture);
    const float L = (S[1] * params->lumg + S[0] * params->lumr) + S[2] * params->lumb;
    const int i = MP_TableIndex(L * 65535.0f);
    float q[3];
    MP_LightSectorHSV(c.r, c.g, c.b, r.hue, r.sigma, q, false);
    const float tc[3] = {q[0] * L, q[1] * L, q[2] * L};
    const float E = (tc[1] * params->lumg + tc[0] * params->lumr) + tc[2] * params->lumb;
    // Scales the toned colour to the luminance of the source. With L = 0.5 and E = 0.2 the factor
    // is 2.5 * b, and adding (1 - b) of the source brings the luminance back to 0.5 for whatever b
    // is set. A black source or texture colour gives E = 0, and the test avoids that division.
    const float Q = E <= 0.0f ? r.b : L / E * r.b;
    float X1[3];
    for (int k = 0; k < 3; ++k)
        X1[k] = tc[k] * Q + (1.0f - r.b) * S[k];
    // The offset of 0.001 keeps D above zero for black pixels, because the next step divides by
    // it. The same offset is added to the colour before f is applied.
    const float D = (X1[1] * params->lumg + X1[0] * params->lumr) + X1[2] * params->lumb + 0.001f;
    // Pulls the luminance towards middle grey, by s below 0.5 and by l from 0.5 up. D = 0.2 with s
    // = 0.5 gives 0.35 * 0.999 / 0.2, so the new luminance is about 0.35. Without a pull the
    // factor is 0.999, which brings white with its offset, 1.001, back to just under 1.
    const float f = D < 0.5f ? ((1.0f - r.s) * D + r.s * 0.5f) * 0.999f / D
                             : ((1.0f - r.l) * D + r.l * 0.5f) * 0.999f / D;
    // The weight comes from the luminance of the source, not of the toned colour. A weight of 0
    // returns the source unchanged.
    const float w = MP_LightMaskTable[i];
    for (int k = 0; k < 3; ++k) {
        const float v = (X1[k] + 0.001f) * f * w + (1.0f - w) * S[k];
        out[k] = v < 1.0f ? v : 1.0f;
    }
}

// Toning constants of a run for the value loop.
struct SToneValues
{
    float lumr, lumg, lumb;
    float b, s, l;
};

// ToneEffect on planes: the source (s0, s1, s2, unit scale), its mask weight
// w and the turned texture colour (c0, c1, c2), replaced by the result within
// 0..1; the same operations in the same order.
MP_VECTOR_LOOP void ToneValues(const float* __restrict s0, const float* __restrict s1, const float* __restrict s2,
                               const float* __restrict wm, float* __restrict c0, float* __restrict c1,
                               float* __restrict c2, int n, const SToneValues& v)
{
    // Plain and layered toning should agree, so a change to a formula or to the order of
    // operations here has to be made in ToneEffect too.
    const float lumr = v.lumr, lumg = v.lumg, lumb = v.lumb, b = v.b, s = v.s, l = v.l;
    const float keepB = 1.0f - b, keepS = 1.0f - s, keepL = 1.0f - l, s5 = s * 0.5f, l5 = l * 0.5f;
    for (int j = 0; j < n; ++j) {
        const float S0 = s0[j], S1 = s1[j], S2 = s2[j];
        const float L = (S1 * lumg + S0 * lumr) + S2 * lumb;
        const float t0 = c0[j] * L, t1 = c1[j] * L, t2 = c2[j] * L;
        const float E = (t1 * lumg + t0 * lumr) + t2 * lumb;
        const float Q = E <= 0.0f ? b : L / E * b;
        const float X0 = t0 * Q + keepB * S0;
        const float X1 = t1 * Q + keepB * S1;
        const float X2 = t2 * Q + keepB * S2;
        const float D = (X1 * lumg + X0 * lumr) + X2 * lumb + 0.001f;
        const float f = D < 0.5f ? (keepS * D + s5) * 0.999f / D : (keepL * D + l5) * 0.999f / D;
        const float w = wm[j];
        const float keepW = 1.0f - w;
        float F0 = (X0 + 0.001f) * f * w + keepW * S0;
        float F1 = (X1 + 0.001f) * f * w + keepW * S1;
        float F2 = (X2 + 0.001f) * f * w + keepW * S2;
        // The upper limit comes first on its own, as in ToneEffect: a NaN fails the comparison and
        // becomes 1. The clamp that follows would by itself turn it into 0.
        F0 = F0 < 1.0f ? F0 : 1.0f;
        F1 = F1 < 1.0f ? F1 : 1.0f;
        F2 = F2 < 1.0f ? F2 : 1.0f;
        c0[j] = F0 > 0.0f ? (F0 < 1.0f ? F0 : 1.0f) : 0.0f;
        c1[j] = F1 > 0.0f ? (F1 < 1.0f ? F1 : 1.0f) : 0.0f;
        c2[j] = F2 > 0.0f ? (F2 < 1.0f ? F2 : 1.0f) : 0.0f;
    }
}

// The plain toning a row at a time: texture rows and column taps looked up
// once, the colours sampled and turned in blocks, then the value loop.
void TonePlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SOverlayRun& r = g_OverlayRun;
    const MP_Params* params = t.params;
    const SToneValues v{params->lumr, params->lumg, params->lumb, r.b, r.s, r.l};
    const float lumr = params->lumr, lumg = params->lumg, lumb = params->lumb;
    const float m = r.m;
    const std::size_t w = static_cast<std::size_t>(job.width);
    const std::size_t rowValues = static_cast<std::size_t>(r.tw) * 3;
    // Seven float arrays of 256 entries take 7168 bytes of the task's stack, which is the price of
    // a larger block. The last block of a row may be shorter.
    constexpr int kBlock = 256;
    float cr[kBlock], cg[kBlock], cb[kBlock], s0[kBlock], s1[kBlock], s2[kBlock], wm[kBlock];
    for (int y = t.y0; y < t.y1; ++y) {
        const float ty = (static_cast<float>(y) / static_cast<float>(job.height) * m + (1.0f - 0.5f) * (1.0f - m)) *
                         static_cast<float>(r.th);
        int y0, y1;
        float fy;
        // Both texture rows and the vertical weight depend on y alone, so one lookup serves the
        // whole image row.
        MP_SamplerClampAxis(ty, r.th, y0, y1, fy);
        const int wy = MP_SamplerWeight14(fy);
        const unsigned short* row0 = r.texture + static_cast<std::size_t>(y0) * rowValues;
        const unsigned short* row1 = r.texture + static_cast<std::size_t>(y1) * rowValues;
        const std::size_t at = static_cast<std::size_t>(y) * w * 3;
        for (int x0 = 0; x0 < job.width; x0 += kBlock) {
            const int n = MP_Min(kBlock, job.width - x0);
            for (int j = 0; j < n; ++j) {
                // a and b already count values, not texels, so +1 and +2 reach green and blue
                // without another multiplication.
                const int a = r.colA[x0 + j], b = r.colB[x0 + j], wx = r.colW[x0 + j];
                cr[j] = static_cast<float>(MP_SamplerMix16(row0[a], row1[a], row0[b], row1[b], wx, wy)) * MP_INV65535;
                cg[j] = static_cast<float>(MP_SamplerMix16(row0[a + 1], row1[a + 1], row0[b + 1], row1[b + 1], wx,
                                                           wy)) *
                        MP_INV65535;
                cb[j] = static_cast<float>(MP_SamplerMix16(row0[a + 2], row1[a + 2], row0[b + 2], row1[b + 2], wx,
                                                           wy)) *
                        MP_INV65535;
            }
            // Turns the block's colours in place. The same three arrays then enter ToneValues as
            // the texture colour and come back holding the finished pixel.
            MP_LightSectorTurnValues(cr, cg, cb, n, r.hue, r.sigma);
            const unsigned short* in = job.source + at + static_cast<std::size_t>(x0) * 3;
            unsigned short* out = job.dest + at + static_cast<std::size_t>(x0) * 3;
            for (int j = 0; j < n; ++j) {
                // The whole source block is loaded before anything is stored to out, so the band
                // also works when destination and source are the same image.
                s0[j] = static_cast<float>(in[3 * j]) * MP_INV65535;
                s1[j] = static_cast<float>(in[3 * j + 1]) * MP_INV65535;
                s2[j] = static_cast<float>(in[3 * j + 2]) * MP_INV65535;
                // Same luminance formula and table index as in ToneEffect. The lookup is done here
                // so that ToneValues gets the weights as a plain array and needs no table access.
                wm[j] = MP_LightMaskTable[MP_TableIndex(((s1[j] * lumg + s0[j] * lumr) + s2[j] * lumb) * 65535.0f)];
            }
            ToneValues(s0, s1, s2, wm, cr, cg, cb, n, v);
            for (int j = 0; j < n; ++j) {
                out[3 * j] = MP_UnitStore(cr[j]);
                out[3 * j + 1] = MP_UnitStore(cg[j]);
                out[3 * j + 2] = MP_UnitStore(cb[j]);
            }
        }
    }
}

// Samples the texture for each pixel through ToneEffect instead of the column taps. The mask
// weight is already applied there, so the lambda returns a constant 1.
void ToneLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        ToneEffect(t.params, x, y, job.width, job.height, S, F);
        return 1.0f;
    });
}

// ---- Dust -----------------------------------------------------------------------------

// Particles over the rows [y0, y1) of job.dest, in particle order.
void DustParticleBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SOverlayRun& r = g_OverlayRun;
    // A small size control truncates the side to 0. The run then draws nothing, and the return
    // also avoids the division by s below.
    const int s = r.side;
    if (s <= 0)
        return;
    const int width = job.width;
    // Sheet texels per image pixel: a particle 256 pixels wide steps by 0.5 through its 128
    // texels.
    const float step = 128.0f / static_cast<float>(s);
    const bool darken = r.delta >= 0.0f;
    // Strength in 1/1024 steps, so 0.5 becomes 512. A delta of exactly 0 takes the darkening path
    // with d = 0, where the factor is 1024 and pixels keep their values.
    const int d = darken ? static_cast<int>(r.delta * 1024.0f) : static_cast<int>(r.delta * -1024.0f);
    // Overlapping particles build on each other's result, so their order matters. Each band walks
    // all particles in the same order and writes only its own rows, which makes the image
    // independent of how the rows are split.
    for (int i = 0; i < r.n; ++i) {
        // The sheet is a grid of four by four images of 128 texels, reused after 16 particles.
        // Particle 22 takes image 6, whose corner lies at (256, 128). DustOccupancy numbers the
        // images in the same way.
        const int tix = i & 15;
        const float ox = static_cast<float>((i & 3) * 128);
        const float oy = static_cast<float>(((i & 15) >> 2) * 128);
        // The position is the particle's centre. 64-bit values keep the differences from
        // overflowing for positions far outside the image.
        const long long top = static_cast<long long>(r.ys[i]) - (s >> 1);
        const long long left = static_cast<long long>(r.xs[i]) - (s >> 1);
        // Rows and columns of the particle that lie in the band and the image.
        long long j0 = static_cast<long long>(t.y0) - top;
        if (j0 < 0)
            j0 = 0;
        long long j1 = static_cast<long long>(t.y1) - top;
        if (j1 > s)
            j1 = s;
        long long c0 = -left, c1 = static_cast<long long>(width) - left;
        if (c0 < 0)
            c0 = 0;
        if (c1 > s)
            c1 = s;
        if (c1 <= c0)
            continue;
        for (long long j = j0; j < j1; ++j) {
            // The product with step is rounded and might reach 128, hence the limit to the last
            // occupancy row.
            const int orow = static_cast<int>(static_cast<float>(j) * step);
            if (r.occupancy[tix][orow < 128 ? orow : 127] == 0)
                continue;
            const float ty = static_cast<float>(j) / static_cast<float>(s) * 128.0f + oy;
            // j starts at or after the band's first row and c at or after the image's left edge,
            // so both sums are non-negative when they are converted to an unsigned index.
            unsigned short* row = job.dest + static_cast<std::size_t>(top + j) * static_cast<std::size_t>(width) * 3;
            for (long long c = c0; c < c1; ++c) {
                const float tx = static_cast<float>(c) * step + ox;
                const int v = MP_BilinearGreen16ClampInt(tx, ty, r.tw, r.th, r.texture);
                // Green of 65000 and above counts as empty sheet and leaves the pixel alone.
                // DustOccupancy uses the same threshold, and the two must stay equal.
                if (v >= 65000)
                    continue;
                unsigned short* px = row + static_cast<std::size_t>(left + c) * 3;
                if (darken) {
                    // Multiplies by a factor that falls with the darkness of the sheet. For d =
                    // 512 and v = 32768 it is 256 - 512 + 1024 = 768, so a value of 40000 becomes
                    // 30000. The factor never exceeds 1024, so no upper limit is needed.
                    const int f = ((d * v) >> 16) - d + 1024;
                    for (int k = 0; k < 3; ++k)
                        px[k] = static_cast<unsigned short>((static_cast<int>(px[k]) * f) >> 10);
                } else {
                    const int e = 65000 - v;
                    for (int k = 0; k < 3; ++k) {
                        const int C = px[k];
                        // Adds the share d / 1024 of the sheet's darkness to the pixel. With d =
                        // 512, v = 45000 and C = 30000, e is 20000 and the sum is 25000 + 15000 =
                        // 40000. At full strength the sum can pass 65535, so it is limited before
                        // the store.
                        const int nv = (((C + e) * d) >> 10) + (((1024 - d) * C) >> 10);
                        px[k] = static_cast<unsigned short>(nv < 65535 ? nv : 65535);
                    }
                }
            }
        }
    }
}

// Occupancy of the sheet's 16 particle images: 0 for a row whose texels and
// their right, lower and lower-right neighbours (inside the image) all have
// green of at least 65000.
void DustOccupancy(const unsigned short* sheet, int tw, int occupancy[16][128])
{
    // No bounds check here: the loops below reach texel (511, 511), so the sheet must measure at
    // least 512 by 512.
    auto green = [&](int u, int v) {
        return sheet[(static_cast<std::size_t>(v) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(u)) * 3 + 1];
    };
    for (int t = 0; t < 16; ++t) {
        const int u0 = (t % 4) * 128, v0 = (t / 4) * 128;
        for (int j = 0; j < 128; ++j) {
            int used = 0;
            for (int c = 0; c < 128 && !used; ++c) {
                // The neighbours count because a bilinear sample mixes up to four texels: a row
                // that is clear itself can still pick up a dark texel from the row below. The
                // inner loop stops at the first hit.
                if (green(u0 + c, v0 + j) < 65000)
                    used = 1;
                else if (c < 127 && green(u0 + c + 1, v0 + j) < 65000)
                    used = 1;
                else if (j < 127 && green(u0 + c, v0 + j + 1) < 65000)
                    used = 1;
                else if (c < 127 && j < 127 && green(u0 + c + 1, v0 + j + 1) < 65000)
                    used = 1;
            }
            occupancy[t][j] = used;
        }
    }
}

// ---- Structure light ------------------------------------------------------------------

template <bool Sector>
inline void StructureLightEffect(const MP_Params* params, int x, int y, int width, int height, const float S[3],
                                 float out[3])
{
    const SOverlayRun& r = g_OverlayRun;
    // The image covers half the texture in each direction, and the offset puts the texture's
    // middle at the fraction px of the width. For px = 0.3 the pixel at 0.3 of the width reads
    // 0.15 + 0.35 = 0.5.
    const float tx = (static_cast<float>(x) * (0.5f / static_cast<float>(width)) + (1.0f - r.px) * 0.5f) *
                     static_cast<float>(r.tw);
    const float ty = (static_cast<float>(y) / static_cast<float>(height) * 0.5f + (1.0f - r.py) * 0.5f) *
                     static_cast<float>(r.th);
    const MP_RGBFloat c = MP_BilinearRGB16Clamp(tx, ty, r.tw, r.th, r.texture);
    float q[3];
    // The template flag picks the colour routine at compile time: the layered band uses the sector
    // form, the plain band the compact one.
    if (Sector)
        MP_LightSectorHSV(c.r, c.g, c.b, r.hue, r.sigma, q);
    else
        MP_LightCompactHSV(c.r, c.g, c.b, r.hue, r.sigma, q);
    const float w = MP_LightMaskTable[MP_LightMaskIndex(params, S[0], S[1], S[2])];
    for (int k = 0; k < 3; ++k) {
        // Amounts to S + q * a * w, so light is only added. S = 0.6, q = 0.5, a = 0.8 and w = 0.5
        // give 0.3 + 0.5 = 0.8. Only the upper side is limited here; the plain band clamps both
        // sides before it stores.
        const float v = (1.0f - w) * S[k] + (q[k] * r.a + S[k]) * w;
        out[k] = v < 1.0f ? v : 1.0f;
    }
}

void StructureLightPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x) {
            // Each pixel is loaded completely before it is stored, so the source image may also be
            // the destination.
            const std::size_t i = (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3;
            float S[3], F[3];
            MP_UnitLoad(S, job.source + i);
            StructureLightEffect<false>(t.params, x, y, job.width, job.height, S, F);
            for (int k = 0; k < 3; ++k)
                job.dest[i + k] = MP_UnitStore(Unit01(F[k]));
        }
}

void StructureLightLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        StructureLightEffect<true>(t.params, x, y, job.width, job.height, S, F);
        return 1.0f;
    });
}

// A malloc'd block freed on every way out.
struct SOverlayBlock
{
    // Sole owner of the block. A copy of this struct would free the same memory twice, so it has
    // to stay a local that is never copied.
    void* data = nullptr;
    ~SOverlayBlock() { MP_Free(data); }
};

}  // namespace

float MP_StructureToneZoom(float v)
{
    // v counts full turns, and e is the distance into the current quarter turn. For v = 0.125, e
    // is 0.125 and e * 4 is 0.5, which gives 0.95 - 0.5 * 0.85 = 0.525. For v = 0, e is 0 and the
    // zoom stays 0.95.
    const float e = std::fmod(std::fabs((1.0f - v) - 0.5f), 0.25f);
    return 0.95f - (0.5f - std::fabs(0.5f - e * 4.0f)) * 0.85f;
}

void MP_calcDustLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const int w = job.width, h = job.height;
    const bool geometry = params->geometry_needed != 0;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            float S[3];
            MP_UnitLoad(S, job.source + i);
            unsigned short* out = job.dest + i;
            // Reads the shapes of row 7, so the caller must have run MP_calcGeometryPrepare for
            // that row before it starts this pass.
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, 7, params) : 1.0f;
            if (g <= 0.0f) {
                // Outside the shapes the base pixel still has to be written: in a layered dust run
                // the particles went to the scratch image, and this pass is the one that fills the
                // destination.
                for (int k = 0; k < 3; ++k)
                    out[k] = MP_UnitStore(S[k]);
                continue;
            }
            float E[3], D[3];
            MP_UnitLoad(E, job.effect + i);
            // Two blends in a fixed order: the layer method mixes effect and base first, then a
            // partial shape opacity fades that result back towards the base.
            MP_calcLayerMethodOpacity(D, S, E, job.layertype, job.layeropa);
            if (g < 1.0f) {
                float B[3];
                MP_calcGeometryMethodBlend(B, S, D, g);
                for (int k = 0; k < 3; ++k)
                    D[k] = B[k];
            }
            for (int k = 0; k < 3; ++k)
                out[k] = MP_UnitStore(Unit01(D[k]));
        }
}

int MP_calcPixelStructureTone(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Guards the shared run, job and tables. It is declared before the texture and the block, so
    // it is released after both have been destroyed.
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_LightSlot(140, 32, MP_SliderValue(params, 0))))
        return -1;
    // One block: the turned texture, then the column taps of the plain run.
    const std::uint64_t texels = static_cast<std::uint64_t>(tex.width) * static_cast<std::uint64_t>(tex.height);
    // Rounds the texture's size up to a multiple of 16 bytes, so that the int taps behind it are
    // aligned. For example, 25 texels take 150 bytes and the taps start at 160.
    const std::uint64_t texBytes = (texels * 6u + 15u) & ~std::uint64_t{15};
    SOverlayBlock turned;
    turned.data = MP_Alloc(texBytes + static_cast<std::uint64_t>(width) * 3u * sizeof(int));
    if (!turned.data)
        return -1;
    auto* texture = static_cast<unsigned short*>(turned.data);
    const float angle = MP_SliderValue(params, 2);
    {
        MP_LightProgressHold hold;
        // A warp without memory leaves the block unwritten: refuse the run.
        if (MP_MT_WarpRGB48(tex.width, tex.height, reinterpret_cast<const unsigned short*>(tex.data), texture,
                            1.0f - angle, 0.5f, 0.0f, 0.5f, 0.5f, 0) != 0)
            return -1;
    }
    MP_calcGeometryPrepare(width, height, 9, params);
    // Fills the mask table that both toning bands read, so it has to finish before the image pass.
    // ToneMaskBand uses only params, which is why the job need not be set up yet.
    MP_StructureRunTablePass(ToneMaskBand, params, &g_StructureJob, MP_Max(1, MP_GetThreadCount()));

    SOverlayRun& r = g_OverlayRun;
    std::memset(&r, 0, sizeof r);
    r.texture = texture;
    r.tw = tex.width;
    r.th = tex.height;
    r.m = MP_StructureToneZoom(angle);
    r.b = MP_SliderValue(params, 1);
    // The middle position 0.5 of the hue and saturation controls means no shift: hue then spans
    // half a turn either way and saturation -1 to 1.
    r.hue = MP_SliderValue(params, 3) - 0.5f;
    r.sigma = MP_SliderValue(params, 4) * 2.0f - 1.0f;
    r.s = MP_SliderValue(params, 5);
    r.l = MP_SliderValue(params, 6);
    MP_StructureBeginJob(width, height, source, dest, params, 8, 9);
    SOperatorJob& job = g_StructureJob;
    const bool layered = MP_StructureLayered(job, params);
    if (!layered) {
        // Texture taps of each column, as the clamped sampler takes them.
        int* col = reinterpret_cast<int*>(static_cast<unsigned char*>(turned.data) + texBytes);
        // The position formula must equal tx in ToneEffect, or the plain and layered runs would
        // sample different texture columns.
        MP_SamplerColumnTaps(width, r.tw, col, [&](int x) {
            return (static_cast<float>(x) / static_cast<float>(width) * r.m + (1.0f - 0.5f) * (1.0f - r.m)) *
                   static_cast<float>(r.tw);
        });
        // Three consecutive runs of width entries each, which is why the block was allocated with
        // three ints per column.
        r.colA = col;
        r.colB = col + width;
        r.colW = col + 2 * width;
    }
    MP_StructureRunPasses(layered ? ToneLayeredBand : TonePlainBand, params, &job, height, eSC_FOURTH);
    return MP_FrameAbortCode();
}

int MP_calcPixelStructureDust(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_LightSlot(61, 7, MP_SliderValue(params, 0))))
        return -1;
    // Fetched even when the run turns out not to be layered. A failure here returns before the
    // destination has been touched.
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch)
        return -1;
    MP_calcGeometryPrepare(width, height, 7, params);

    SOverlayRun& r = g_OverlayRun;
    std::memset(&r, 0, sizeof r);
    r.texture = reinterpret_cast<const unsigned short*>(tex.data);
    r.tw = tex.width;
    r.th = tex.height;
    // A control of 0..1 gives 1 to 128 particles, which matches the 128 entries of xs and ys.
    r.n = static_cast<int>(MP_SliderValue(params, 1) * 127.0f + 1.0f);
    // Ties the particle size to the longer image side, so dust looks alike at different
    // resolutions. A side of 1280 with the control at 0.5 gives u = 1 and particles of 128 pixels.
    const float u = static_cast<float>(MP_Max(width, height)) * MP_SliderValue(params, 2) / 640.0f;
    r.side = static_cast<int>(u * 128.0f);
    r.delta = MP_SliderValue(params, 3) * 2.0f - 1.0f;

    // "Zufall" picks one of 1001 starting states.
    MP_SetRandomSeed(0x12345678);
    const int advances = static_cast<int>(MP_SliderValue(params, 4) * 1000.0f);
    for (int k = 0; k < advances; ++k) {
        // Two separate statements fix which draw becomes the upper half. Inside one expression the
        // order of the calls would be unspecified and the pattern could change.
        const int a = MP_Random() & 0x7fff;
        const int b = MP_Random() & 0x7fff;
        MP_SetRandomSeed(static_cast<int>((static_cast<unsigned>(a) << 16) + static_cast<unsigned>(b)));
    }
    int occupancy[16][128];
    DustOccupancy(r.texture, r.tw, occupancy);
    int xs[128], ys[128];
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    const float px = OverlayPosition(params->p[5][0]), py = OverlayPosition(params->p[5][1]);
    for (int i = 0; i < r.n; ++i) {
        // Each particle draws x first and then y, so raising the count adds particles without
        // moving the earlier ones. The offset wraps once: 0.8 of a width of 1000 plus an offset of
        // 0.5 is 1300 and lands at 300. What still lies outside is clipped in DustParticleBand.
        int x = MP_LightEdge(static_cast<float>(MP_Random() & 0x7fff) / 32767.0f * fw + fw * px);
        if (x >= width)
            x -= width;
        int y = MP_LightEdge(static_cast<float>(MP_Random() & 0x7fff) / 32767.0f * fh + fh * py);
        if (y >= height)
            y -= height;
        xs[i] = x;
        ys[i] = y;
    }
    r.xs = xs;
    r.ys = ys;
    r.occupancy = occupancy;

    MP_StructureBeginJob(width, height, source, dest, params, 6, 7);
    SOperatorJob& job = g_StructureJob;
    const bool layered = MP_StructureLayered(job, params);
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6u;
    // DustParticleBand changes job.dest in place and never reads job.source, so its target must
    // hold a copy of the image first. The plain run skips the copy when both pointers are equal,
    // as memcpy does not allow overlapping blocks.
    if (layered) {
        std::memcpy(scratch, source, bytes);
        job.dest = scratch;
    } else if (dest != source) {
        std::memcpy(dest, source, bytes);
    }
    MP_StructureRunPasses(DustParticleBand, params, &job, height, eSC_NONE);
    if (layered) {
        // The second pass uses the same job with other roles: the untouched source is the base,
        // the dusted scratch image the effect. These pointers may change only after the particle
        // pass has finished.
        job.source = source;
        job.effect = scratch;
        job.dest = dest;
        MP_StructureRunPasses(MP_calcDustLayerBand, params, &job, height, eSC_NONE);
    }
    return MP_FrameAbortCode();
}

int MP_calcPixelStructureLight(int width, int height, unsigned short* source, unsigned short* dest,
                               int sourceBytes, int destBytes, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_LightSlot(110, 30, MP_SliderValue(params, 0))))
        return -1;
    // The automatic point keeps its table in the scratch block: held from the
    // start, so that a run without it leaves the destination untouched.
    if (!MP_GetBuffer(static_cast<std::uint64_t>(MP_CURVE_TABLE_SIZE) * sizeof(unsigned short)))
        return -1;
    float geometryRow[MP_MAX_PARAMETERSETS];
    // Saves the shapes of row 7, because all parameter rows are zeroed before the black and white
    // point runs.
    std::memcpy(geometryRow, params->p[7], sizeof geometryRow);
    MP_calcGeometryPrepare(width, height, 7, params);
    MP_StructureRunTablePass(MP_calcTMSplineTableBand, params, &g_StructureJob, MP_Max(1, MP_GetThreadCount()));

    SOverlayRun& r = g_OverlayRun;
    std::memset(&r, 0, sizeof r);
    r.texture = reinterpret_cast<const unsigned short*>(tex.data);
    r.tw = tex.width;
    r.th = tex.height;
    r.a = MP_SliderValue(params, 1);
    r.hue = MP_SliderValue(params, 2) - 0.5f;
    r.sigma = MP_SliderValue(params, 3) * 2.0f - 1.0f;
    r.px = OverlayPosition(params->p[4][0]);
    r.py = OverlayPosition(params->p[4][1]);
    MP_StructureBeginJob(width, height, source, dest, params, 6, 7);
    SOperatorJob& job = g_StructureJob;
    const bool layered = MP_StructureLayered(job, params);
    MP_StructureRunPasses(layered ? StructureLightLayeredBand : StructureLightPlainBand, params, &job, height,
                          eSC_FOURTH);
    // An aborted light pass leaves here, before the parameters are overwritten and an incomplete
    // image is measured.
    if (MP_FrameAbortCode() != MP_SUCCESS)
        return MP_FrameAbortCode();

    // Automatic black and white point of the result, in place, with the
    // combo in row 0 and the shapes in row 1.
    const int method = job.layertype;
    const float opacity = job.layeropa;
    // Wipes the caller's parameter rows and reuses them for the next operator. Everything still
    // needed must have been read by now, and the caller cannot expect its values back.
    std::memset(params->p, 0, sizeof params->p);
    params->p[0][0] = static_cast<float>(method);
    // The job holds the opacity as a fraction and the row takes percent: 0.4 becomes 40.
    params->p[0][1] = opacity * 100.0f;
    std::memcpy(params->p[1], geometryRow, sizeof geometryRow);
    // Measures the lit result, not the source, so it has to stand between the light pass and the
    // operator that uses lummin and lummax.
    MP_MT_CalcLuminanceMinMax(static_cast<float>(width), static_cast<float>(height), dest, &params->lummin,
                              &params->lummax);
    return MP_calcPixelautomaticbwpoint(width, height, dest, dest, sourceBytes, destBytes, params);
}
