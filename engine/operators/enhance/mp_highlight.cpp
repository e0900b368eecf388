// Highlight recovery (bright surroundings pull each channel towards its
// square, four times, with the colour rebuilt where the result is grey) and
// highlight protection (bright, colourful pixels moved towards a log-power
// curve of themselves, 1 to 10 times).

#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/enhance/mp_enhance_raw.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>


namespace {

// ---- Highlight recovery ----------------------------------------------------------------

// Power table P (exponent job.exponent) and square table Q, 0..65535.
int (&g_recoverPower)[MP_CURVE_TABLE_SIZE] = g_aiCurveTables[0];
int (&g_recoverSquare)[MP_CURVE_TABLE_SIZE] = g_aiCurveTables[1];

void HighlightRecoverTableTask(TaskFuncParams t)
{
    const float e = static_cast<const MP_OperatorJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = static_cast<float>(i) * MP_INV65535;
        g_recoverPower[i] = static_cast<int>(std::pow(x, e) * 65535.0f);
        g_recoverSquare[i] = static_cast<int>(std::pow(x, 2.0f) * 65535.0f);
    }
}

// The luminance plane through the power table.
void HighlightRecoverPowerTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i)
        job.lummap16[i] = static_cast<unsigned short>(g_recoverPower[job.lummap16[i]]);
}

// One iteration: source pixel (R, G, B) under blurred plane value l.
inline void RecoverPixel(int S14, int l, const unsigned short* in, unsigned short* out)
{
    const int R = in[0], G = in[1], B = in[2];
    const int d = (S14 * l) >> 16;
    const int v = static_cast<int>(std::sqrt(static_cast<float>((R + 2 * G + B) >> 2) / 65535.0f) * 16384.0f);
    int n[3];
    for (int c = 0; c < 3; ++c) {
        const int x = in[c];
        const int m = (g_recoverSquare[x] * d + (16384 - d) * x) >> 14;
        n[c] = (m * v + (16384 - v) * x) >> 14;
    }
    const float a0 = std::max(0.001f, static_cast<float>(R + G + B) * 0.3333f);
    const int mn = std::min(n[0], std::min(n[1], n[2]));
    const int mx = std::max(n[0], std::max(n[1], n[2]));
    const float h = std::sqrt(static_cast<float>(mx - mn) / static_cast<float>(std::max(1, mx)));
    const float a1 = static_cast<float>(n[0] + n[1] + n[2]) * 0.3333f;
    for (int c = 0; c < 3; ++c) {
        const float o = static_cast<float>(in[c]) * (1.0f / a0) * (1.0f - h) * a1 + static_cast<float>(n[c]) * h;
        out[c] = static_cast<unsigned short>(static_cast<int>(std::min(65535.0f, o)));
    }
}

void HighlightRecoverTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int S14 = static_cast<int>(job.strength * 16384.0f);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i)
        RecoverPixel(S14, job.lummap16[i], job.source + 3 * i, job.dest + 3 * i);
}

// Input image (source) and result image (effect) through the blend chain.
void HighlightRecoverBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
        MP_UnitLoad(F, job.effect + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3);
        return 1.0f;
    });
}

// Box blur of the plane in two passes, wrapping around in panorama mode.
int BlurRecoverPlane(int width, int height, unsigned short* plane, int radius)
{
    if (MP_GetPanoramaMode() != 0) {
        MP_Params blur;
        std::memset(&blur, 0, sizeof blur);
        blur.p[0][0] = static_cast<float>(radius);
        blur.p[1][0] = 2.0f;
        return MP_BlurGrey16Params(width, height, plane, plane, 2, 2, &blur);
    }
    return MP_MT_BlurUnsignedShortBufferKernelSize(radius, 2, width, height, plane, plane, 2, 2);
}

// ---- Highlight protection --------------------------------------------------------------

void HighlightProtectTableTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] =
            std::pow(std::log(static_cast<float>(i) * MP_INV65535 + 1.0f), job.exponent) * job.tableconstant;
}

// F of one pixel on the unit scale.
inline void ProtectPixel(const MP_Params* p, float b, const float S[3], float F[3])
{
    const float R = S[0], G = S[1], B = S[2];
    const float A = p->lumr * R + p->lumg * G + p->lumb * B;
    if (!(A > 0.0f) || A >= 1.0f || (R == 1.0f && G == 1.0f && B == 1.0f)) {
        F[0] = R;
        F[1] = G;
        F[2] = B;
        return;
    }
    const float h = b * A * A * A;
    const float sum = (1.0f - R) + (1.0f - G) + (1.0f - B);
    const float wmean = (1.0f - R) / sum * R + (1.0f - G) / sum * G + (1.0f - B) / sum * B;
    const float gain = wmean * h / A + (1.0f - h);
    float tc[3];
    for (int c = 0; c < 3; ++c)
        tc[c] = MP_OperatorTable[MP_TableIndex(S[c] * 65535.0f)];
    const float ts = tc[0] + tc[1] + tc[2];
    const float K = ts > 0.0f ? (R + G + B) / ts : 1.0f;
    const float a = A * A * A;
    for (int c = 0; c < 3; ++c)
        F[c] = (1.0f - a) * gain * S[c] + a * std::min(tc[c] * K, 1.0f);
}

// ProtectPixel on the n pixels of a block (source planes in S), four at a
// time in the same operations (same bytes); F gets the effect, M 1.
void ProtectBlock(const MP_Params* p, float strength, MP_FrameBlock& blk, int n)
{
    const int n4 = (n + 3) & ~3;
    for (int c = 0; c < 3; ++c)
        for (int j = n; j < n4; ++j)
            blk.S[c][j] = 0.0f;
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < n4; ++j)
            blk.F[c][j] = MP_OperatorTable[MP_TableIndex(blk.S[c][j] * 65535.0f)];
    const __m128 lumr = _mm_set1_ps(p->lumr), lumg = _mm_set1_ps(p->lumg), lumb = _mm_set1_ps(p->lumb);
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps(), b = _mm_set1_ps(strength);
    for (int j = 0; j < n4; j += 4) {
        const __m128 S[3] = {_mm_load_ps(blk.S[0] + j), _mm_load_ps(blk.S[1] + j), _mm_load_ps(blk.S[2] + j)};
        const __m128 tc[3] = {_mm_load_ps(blk.F[0] + j), _mm_load_ps(blk.F[1] + j), _mm_load_ps(blk.F[2] + j)};
        const __m128 R = S[0], G = S[1], B = S[2];
        const __m128 A = _mm_add_ps(_mm_add_ps(_mm_mul_ps(lumr, R), _mm_mul_ps(lumg, G)), _mm_mul_ps(lumb, B));
        const __m128 white = _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(R, one), _mm_cmpeq_ps(G, one)), _mm_cmpeq_ps(B, one));
        const __m128 keep = _mm_or_ps(_mm_or_ps(_mm_cmpngt_ps(A, zero), _mm_cmpge_ps(A, one)), white);
        const __m128 AAA = _mm_mul_ps(_mm_mul_ps(A, A), A);
        const __m128 h = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(b, A), A), A);
        const __m128 r1 = _mm_sub_ps(one, R), g1 = _mm_sub_ps(one, G), b1 = _mm_sub_ps(one, B);
        const __m128 sum = _mm_add_ps(_mm_add_ps(r1, g1), b1);
        const __m128 wmean = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_div_ps(r1, sum), R), _mm_mul_ps(_mm_div_ps(g1, sum), G)),
                                        _mm_mul_ps(_mm_div_ps(b1, sum), B));
        const __m128 gain = _mm_add_ps(_mm_div_ps(_mm_mul_ps(wmean, h), A), _mm_sub_ps(one, h));
        const __m128 ts = _mm_add_ps(_mm_add_ps(tc[0], tc[1]), tc[2]);
        const __m128 K = MP_RAWSelect(_mm_cmpgt_ps(ts, zero), _mm_div_ps(_mm_add_ps(_mm_add_ps(R, G), B), ts), one);
        const __m128 base = _mm_mul_ps(_mm_sub_ps(one, AAA), gain);
        for (int c = 0; c < 3; ++c) {
            // std::min(v, 1) is 1 < v ? 1 : v, as _mm_min_ps(1, v).
            const __m128 F = _mm_add_ps(_mm_mul_ps(base, S[c]), _mm_mul_ps(AAA, _mm_min_ps(one, _mm_mul_ps(tc[c], K))));
            _mm_store_ps(blk.F[c] + j, MP_RAWSelect(keep, S[c], F));
        }
        _mm_store_ps(blk.M + j, one);
    }
}

void HighlightProtectTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    if (p->geometry_needed == 0 && MP_LayerMethodKeepsEffect(job.layertype)) {
        MP_FrameBlendBlocks(t, [&](MP_FrameBlock& b, int, int, int n, const unsigned short* in) {
            MP_FrameLoadPlanes(in, n, b.S);
            ProtectBlock(p, job.strength, b, n);
        });
        return;
    }
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        ProtectPixel(p, job.strength, S, F);
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelHighlightRecover(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* plane = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    unsigned short* result = plane ? MP_GetBuffer(pixels * 6) : nullptr;
    if (!result) {
        MP_Free(plane);
        return -1;
    }
    const bool perPixel = MP_GetLuminancePerPixelFlags() > 0;
    auto* colmap = perPixel ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    // The first iteration and the blend read the source, the last writes the
    // destination: two images give the result of the source, as one does.
    if (colmap)
        MP_TMcalcColmap(params->p[0][0], source, colmap, width, height);
    MP_FrameBeginJob(width, height, source, result, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.exponent = 1.0f + MP_SliderValue(params, 2);
    MP_RunTableTask(HighlightRecoverTableTask, params);
    job.lummap16 = plane;
    job.colmap = colmap;
    MP_RunLuminancePlane(MP_MT_LuminancePlanePerPixelTask, params, height);
    MP_RunLuminancePlane(HighlightRecoverPowerTask, params, height);
    const float p1 = MP_SliderValue(params, 1);
    const float M = static_cast<float>(std::max(width, height));
    const int radius = 2 * static_cast<int>(M * (p1 * p1 * 0.15f + 0.001f) * 0.5f);
    if (BlurRecoverPlane(width, height, plane, radius) != MP_SUCCESS) {
        MP_Free(colmap);
        MP_Free(plane);
        return -1;
    }

    job.strength = MP_SliderValue(params, 0);
    const bool blend = MP_OperatorNeedsComposition(job, params);
    for (int j = 0; j < 4; ++j) {
        job.source = j == 0 ? source : result;
        job.dest = j == 3 && !blend ? dest : result;
        MP_RunOperatorQuietPasses(HighlightRecoverTask, params, height);
        MP_ReportKernelProgress(static_cast<float>(j + 1) * 0.25f);
    }
    if (blend) {
        job.source = source;
        job.dest = dest;
        job.effect = result;
        MP_RunOperatorQuietPasses(HighlightRecoverBlendTask, params, height);
    }
    MP_Free(colmap);
    MP_Free(plane);
    return 0;
}

int MP_calcPixelHighlightProtect(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int n = static_cast<int>(MP_SliderValue(params, 0) * 9.0f + 1.0f);
    const float c = std::sqrt(static_cast<float>(20 - n) / 20.0f);
    float g = c * 0.45f * MP_SliderValue(params, 2) + 0.25f;
    if (g < 0.5f)
        g *= 0.25f;
    const float P = g >= 0.5f ? (g - 0.375f) * 10.0f : g * 10.0f;
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.exponent = P;
    job.tableconstant = 1.0f / std::pow(std::log(2.0f), P);
    job.strength = MP_SliderValue(params, 1);
    MP_RunTableTask(HighlightProtectTableTask, params, MP_GetThreadCount());
    // With two images every pass computes the same destination from the
    // unchanged source: one pass gives the result.
    const int passes = source == dest ? n : 1;
    for (int i = 0; i < passes; ++i)
        MP_RunOperatorQuietPasses(HighlightProtectTask, params, height);
    return 0;
}
