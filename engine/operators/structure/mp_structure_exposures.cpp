// Texture overlays of the structure module, second half: the firework (a
// burst placed with a jitter field and added sharp, with a narrow and with a
// wide glow), the double exposure, the film frame and the camera-obscura
// projection.

#include "engine/operators/structure/mp_structure_overlays.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_resample.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/structure/mp_structure_blur.h"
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

// Values of a run beside g_StructureJob; filled by the driver, read by the tasks.
struct SExposureRun
{
    const unsigned char* texture8;  // 8-bit RGB texture (double, frame, wall)
    int tw, th;
    float a, kappa, sigma;          // double: intensity, contrast, saturation offset
    float px, py;                   // double: centre of the second picture
    float f;                        // film frame intensity
    float b, pi, mu;                // projection: exposure, perspective, mirror
    // Firework
    const unsigned short* jitter;   // x and y displacement per texel (RGB48 layout)
    float hue;
    const unsigned short* glow;
    // Double exposure: texture taps of each image column (value offsets and weight)
    const int* colA;
    const int* colB;
    const int* colW;
};
// One instance serves every driver here, and its pointers borrow from blocks and texture objects
// local to the driver, so they hold only until that driver returns. The double exposure, film
// frame and projection clear it before filling it; the firework sets just the jitter pointer.
SExposureRun g_ExposureRun;

// A NaN fails the first comparison and comes out as 0, so the later conversion to an integer gets
// a number in range.
inline float Unit01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// A malloc'd block freed on every way out.
struct SExposureBlock
{
    // Starts null so that a return before the allocation hands the destructor a defined pointer.
    // The struct owns its block and has the default copy, so it must not be copied: two owners
    // would free the same memory.
    void* data = nullptr;
    ~SExposureBlock() { MP_Free(data); }
};

// Keeps a copy of a geometry row that the preparation converts in place.
struct SExposureGeometryRow
{
    MP_Params* params;
    int row;
    float saved[MP_MAX_PARAMETERSETS];
    SExposureGeometryRow(MP_Params* p, int r) : params(p), row(r) { std::memcpy(saved, p->p[r], sizeof saved); }
    // Puts the raw values back before converting them. The conversion works in place, so a second
    // call without this step would convert numbers that are already converted. This is what lets
    // the firework prepare the same row once per round.
    void Prepare(int width, int height)
    {
        std::memcpy(params->p[row], saved, sizeof saved);
        MP_calcGeometryPrepare(width, height, row, params);
    }
    // The caller's parameters leave the driver as they came in, on error and abort returns too.
    ~SExposureGeometryRow() { std::memcpy(params->p[row], saved, sizeof saved); }
};

// Runs a plain or a layered band task over the image in the standard passes.
void RunOverlay(TaskFunc plain, TaskFunc layered, MP_Params* params, int height)
{
    // The choice between the tasks reads the job, so MP_StructureBeginJob has to come first. A
    // driver that builds column taps asks the same question beforehand, and both answers must
    // agree, or the plain task would run without its taps.
    SOperatorJob& job = g_StructureJob;
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? layered : plain, params, &job, height, eSC_FOURTH);
}

// Plain task: effect(x, y, S, F) with F within 0..1 stored truncated.
template <class Effect>
inline void OverlayPlainRows(const TaskFuncParams& t, Effect effect)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x) {
            // Widened to size_t before multiplying, so the offset of a large image is not computed
            // in int. Three values make a pixel and rows follow each other without padding.
            const std::size_t i = (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3;
            float S[3], F[3];
            MP_UnitLoad(S, job.source + i);
            // The effect's return value is dropped here; it exists because the same callable also
            // goes to MP_FrameBlendRows.
            effect(x, y, S, F);
            for (int k = 0; k < 3; ++k)
                job.dest[i + k] = MP_UnitStore(Unit01(F[k]));
        }
}

// ---- Firework -------------------------------------------------------------------------

void FireworkPlaceBand(TaskFuncParams t)
{
    // Runs backwards from image to texture: each pixel of the clipped box is mapped to a texel
    // position, shifted by the jitter found there, and filled with the burst's colour. Pixels that
    // are skipped keep the cleared value, which the mix treats as no light.
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SLightRun& r = g_LightRun;
    const SExposureRun& e = g_ExposureRun;
    // The run holds the glow as const because the mix tasks just read it; this task is the one
    // that writes. Bands cover separate rows, so they do not meet.
    unsigned short* glow = const_cast<unsigned short*>(r.glow);
    const float ftw = static_cast<float>(r.tw), fth = static_cast<float>(r.th);
    // Texels per image pixel. With x0 = 100, x1 = 356 and a texture 512 wide, the step is 2, and
    // pixel 228 lands on u = 256.
    const float su = (1.0f / static_cast<float>(r.x1 - r.x0)) * ftw;
    const float sv = (1.0f / static_cast<float>(r.y1 - r.y0)) * fth;
    const float unit = 1.0f / 32767.0f;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = glow + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int x = r.x0c; x < r.x1c; ++x) {
            const float u = static_cast<float>(x - r.x0) * su;
            // Written as a negated range so that NaN is skipped as well. A box of zero width makes
            // the step infinite and u infinite or NaN, and both fail here.
            if (!(u > 0.0f && u < ftw - 1.0f))
                continue;
            const float v = static_cast<float>(y - r.y0) * sv;
            if (!(v > 0.0f && v < fth - 1.0f))
                continue;
            unsigned short jx, jy;
            MP_BilinearRG16ClampInt(u, v, r.tw, r.th, e.jitter, &jx, &jy);
            // Maps a stored 0..32767 to -5..+5 texels. The neutral 16384 gives about 0.00015,
            // practically no shift, and 24575 gives about +2.5. The jitter is read bilinearly, so
            // neighbouring pixels move by similar amounts.
            const float u2 = u + (static_cast<float>(jx) * unit * 10.0f - 5.0f);
            const float v2 = v + (static_cast<float>(jy) * unit * 10.0f - 5.0f);
            // Tested again because the shift can carry a position near the border out of the
            // texture. Such pixels stay dark instead of repeating the edge colour.
            if (!(u2 > 0.0f && u2 < ftw - 1.0f && v2 > 0.0f && v2 < fth - 1.0f))
                continue;
            unsigned short* px = out + static_cast<std::size_t>(x) * 3;
            MP_BilinearRGB16ClampShort(u2, v2, r.tw, r.th, r.texture, px, px + 1, px + 2);
        }
    }
}

// Light of the glow pixel gl added to the colour S: out = q P[X] + (1 - q) X + q.
inline void FireworkEffect(const float S[3], const unsigned short* gl, float F[3])
{
    // Where the glow is black, q is 0 and the formula returns S unchanged. With q = 0.5, S = 0.5
    // and a table value of 0.2 it gives 0.1 + 0.25 + 0.5 = 0.85.
    const SLightRun& r = g_LightRun;
    float q[3];
    MP_UnitLoad(q, gl);
    // Black glow has no hue to turn, and most work outside the burst is spared by leaving the
    // conversion out.
    if (q[0] > 0.0f || q[1] > 0.0f || q[2] > 0.0f) {
        float a[3];
        MP_LightSectorHSV(q[0], q[1], q[2], r.hue, r.sigma, a);
        q[0] = a[0];
        q[1] = a[1];
        q[2] = a[2];
    }
    for (int k = 0; k < 3; ++k) {
        // The gain can reach 1.9 at full intensity, so qk may exceed 1 and (1 - qk) turn negative.
        // The upper limit below is therefore needed; the plain task limits the lower end when it
        // stores.
        const float qk = q[k] * r.k;
        const float v = qk * MP_PowerTable[MP_TableIndex(S[k] * 65535.0f)] + (1.0f - qk) * S[k] + qk;
        F[k] = v < 1.0f ? v : 1.0f;
    }
}

// Works on a flat run of values, since the effect needs no pixel position. Rounds two and three
// pass the same buffer as source and destination; that holds because a pixel is loaded whole
// before it is written and depends on no neighbour.
void FireworkMixBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    const unsigned short* glow = g_LightRun.glow;
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float S[3], F[3];
        MP_UnitLoad(S, job.source + i);
        FireworkEffect(S, glow + i, F);
        for (int k = 0; k < 3; ++k)
            job.dest[i + k] = MP_UnitStore(Unit01(F[k]));
    }
}

// The blend rows supply S and take F, while the glow is looked up here by absolute image position,
// so the glow layer must have the image's width.
void FireworkMixLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    const unsigned short* glow = g_LightRun.glow;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        FireworkEffect(S, glow + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3, F);
        return 1.0f;
    });
}

// Blurs the glow layer's rows [y0, y1) in place; false when the blur fails.
bool FireworkBlur(unsigned short* glow, int width, int y0, int y1, int radius)
{
    // An empty range counts as success, since there is no light to spread. Otherwise a burst
    // placed outside the image would make the driver fail.
    if (y1 <= y0)
        return true;
    unsigned short* rows = glow + static_cast<std::size_t>(y0) * static_cast<std::size_t>(width) * 3;
    return MP_MT_BlurRGB48Buffer(radius, 3, width, y1 - y0, rows, rows, 6, 6) == 0;
}

// ---- Double exposure, film frame, projection -----------------------------------------

inline void DoubleEffect(const MP_Params* params, int x, int y, int width, int height, const float S[3], float e[3],
                         float& w)
{
    // Per-pixel form used by the layered task. It hands back the mixed colour e and the mask
    // weight w separately and does not limit e: with a = 0.75, kappa = 2 and both colours 0, e is
    // -0.375.
    const SExposureRun& r = g_ExposureRun;
    // The image spans half of the picture, which thus appears at double size. With a picture 800
    // wide and px = 0.5, x runs from texel 200 to 600; px = 1 shows the left half and px = 0 the
    // right half. DoublePlainBand and its column taps repeat this formula and must change with it.
    const float tx = (static_cast<float>(x) * (0.5f / static_cast<float>(width)) + (1.0f - r.px) * 0.5f) *
                     static_cast<float>(r.tw);
    const float ty = (static_cast<float>(y) / static_cast<float>(height) * 0.5f + (1.0f - r.py) * 0.5f) *
                     static_cast<float>(r.th);
    const MP_RGBFloat c = MP_BilinearRGB8Clamp(tx, ty, r.tw, r.th, r.texture8);
    float q[3];
    MP_LightSectorHSV(c.r, c.g, c.b, 0.0f, r.sigma, q, false);
    // Contrast pivots on mid grey: kappa = 1 leaves the colour alone, 0 flattens it to 0.5 and 2
    // doubles its distance from 0.5. The mask weight is looked up from the untouched source
    // colour, not from the mix.
    for (int k = 0; k < 3; ++k)
        e[k] = (1.0f - r.a) * S[k] + ((q[k] - 0.5f) * r.kappa + 0.5f) * r.a;
    w = MP_LightMaskTable[MP_LightMaskIndex(params, S[0], S[1], S[2])];
}

// Double exposure constants of a run for the value loop.
struct SDoubleValues
{
    float a, kappa;
};

// DoubleEffect's mix on planes: the source (s0, s1, s2, unit scale), its mask
// weight w and the turned picture colour (c0, c1, c2), replaced by the result
// within 0..1; the same operations in the same order.
MP_VECTOR_LOOP void DoubleValues(const float* __restrict s0, const float* __restrict s1, const float* __restrict s2,
                                 const float* __restrict wm, float* __restrict c0, float* __restrict c1,
                                 float* __restrict c2, int n, const SDoubleValues& v)
{
    // The planes must not overlap, as __restrict promises. For S = 0.4, c = 0.8, kappa = 1.5, a =
    // 0.5 and w = 0.5, e is 0.2 + 0.95 * 0.5 = 0.675 and the result 0.2 + 0.3375 = 0.5375.
    const float a = v.a, kappa = v.kappa;
    const float keepA = 1.0f - a;
    for (int j = 0; j < n; ++j) {
        const float S0 = s0[j], S1 = s1[j], S2 = s2[j];
        const float w = wm[j];
        const float keepW = 1.0f - w;
        float e0 = keepA * S0 + ((c0[j] - 0.5f) * kappa + 0.5f) * a;
        float e1 = keepA * S1 + ((c1[j] - 0.5f) * kappa + 0.5f) * a;
        float e2 = keepA * S2 + ((c2[j] - 0.5f) * kappa + 0.5f) * a;
        // The mixed colour is limited before the mask weight applies, so strong contrast cannot
        // push past black or white and then be averaged back. With w = 0 the source comes through
        // as it was.
        e0 = e0 > 0.0f ? (e0 < 1.0f ? e0 : 1.0f) : 0.0f;
        e1 = e1 > 0.0f ? (e1 < 1.0f ? e1 : 1.0f) : 0.0f;
        e2 = e2 > 0.0f ? (e2 < 1.0f ? e2 : 1.0f) : 0.0f;
        const float F0 = keepW * S0 + e0 * w;
        const float F1 = keepW * S1 + e1 * w;
        const float F2 = keepW * S2 + e2 * w;
        c0[j] = F0 > 0.0f ? (F0 < 1.0f ? F0 : 1.0f) : 0.0f;
        c1[j] = F1 > 0.0f ? (F1 < 1.0f ? F1 : 1.0f) : 0.0f;
        c2[j] = F2 > 0.0f ? (F2 < 1.0f ? F2 : 1.0f) : 0.0f;
    }
}

// The plain double exposure a row at a time: picture rows and column taps
// looked up once, the colours sampled and turned in blocks, then the value loop.
void DoublePlainBand(TaskFuncParams t)
{
    // Needs r.colA, r.colB and r.colW filled for the full image width; there is no path without
    // them, so the driver gives up when their allocation fails.
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SExposureRun& r = g_ExposureRun;
    const MP_Params* params = t.params;
    const SDoubleValues v{r.a, r.kappa};
    const std::size_t w = static_cast<std::size_t>(job.width);
    const std::size_t rowValues = static_cast<std::size_t>(r.tw) * 3;
    // Seven planes of 256 floats take 7 KB of stack, and the planes need no allocation in the
    // task.
    constexpr int kBlock = 256;
    float cr[kBlock], cg[kBlock], cb[kBlock], s0[kBlock], s1[kBlock], s2[kBlock], wm[kBlock];
    for (int y = t.y0; y < t.y1; ++y) {
        const float ty = (static_cast<float>(y) / static_cast<float>(job.height) * 0.5f + (1.0f - r.py) * 0.5f) *
                         static_cast<float>(r.th);
        int y0, y1;
        float fy;
        // Gives the two texture rows around ty and the fraction between them. The fraction then
        // becomes an integer weight on a scale where 16384 stands for 1.
        MP_SamplerClampAxis(ty, r.th, y0, y1, fy);
        const int wy = MP_SamplerWeight14(fy);
        const unsigned char* row0 = r.texture8 + static_cast<std::size_t>(y0) * rowValues;
        const unsigned char* row1 = r.texture8 + static_cast<std::size_t>(y1) * rowValues;
        const std::size_t at = static_cast<std::size_t>(y) * w * 3;
        for (int x0 = 0; x0 < job.width; x0 += kBlock) {
            // The last block is shorter: a width of 600 runs as 256, 256 and 88 pixels.
            const int n = MP_Min(kBlock, job.width - x0);
            for (int j = 0; j < n; ++j) {
                // The taps are value offsets, already multiplied by three, so a, a + 1 and a + 2
                // address the three channels of one texel directly.
                const int a = r.colA[x0 + j], b = r.colB[x0 + j], wx = r.colW[x0 + j];
                cr[j] = static_cast<float>(MP_SamplerMix8(row0[a], row1[a], row0[b], row1[b], wx, wy)) * MP_INV65535;
                cg[j] = static_cast<float>(MP_SamplerMix8(row0[a + 1], row1[a + 1], row0[b + 1], row1[b + 1], wx, wy)) *
                        MP_INV65535;
                cb[j] = static_cast<float>(MP_SamplerMix8(row0[a + 2], row1[a + 2], row0[b + 2], row1[b + 2], wx, wy)) *
                        MP_INV65535;
            }
            MP_LightSectorTurnValues(cr, cg, cb, n, 0.0f, r.sigma);
            const unsigned short* in = job.source + at + static_cast<std::size_t>(x0) * 3;
            unsigned short* out = job.dest + at + static_cast<std::size_t>(x0) * 3;
            // The whole block is read into planes before its first output value is written, so
            // this loop also works when source and destination are the same buffer.
            for (int j = 0; j < n; ++j) {
                s0[j] = static_cast<float>(in[3 * j]) * MP_INV65535;
                s1[j] = static_cast<float>(in[3 * j + 1]) * MP_INV65535;
                s2[j] = static_cast<float>(in[3 * j + 2]) * MP_INV65535;
                wm[j] = MP_LightMaskTable[MP_LightMaskIndex(params, s0[j], s1[j], s2[j])];
            }
            DoubleValues(s0, s1, s2, wm, cr, cg, cb, n, v);
            // DoubleValues has already limited the planes to 0..1, so they are stored without
            // another clamp.
            for (int j = 0; j < n; ++j) {
                out[3 * j] = MP_UnitStore(cr[j]);
                out[3 * j + 1] = MP_UnitStore(cg[j]);
                out[3 * j + 2] = MP_UnitStore(cb[j]);
            }
        }
    }
}

// Unlike the plain task it samples the picture for each pixel and uses no column taps, so the
// driver leaves those unallocated on this path.
void DoubleLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        float e[3], w;
        DoubleEffect(t.params, x, y, job.width, job.height, S, e, w);
        for (int k = 0; k < 3; ++k) {
            const float v = (1.0f - w) * S[k] + e[k] * w;
            F[k] = v < 1.0f ? v : 1.0f;
        }
        return 1.0f;
    });
}

template <bool Layered>
void FilmframeBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SExposureRun& r = g_ExposureRun;
    // The plain version limits the intensity to 0..1, while the layered one takes it as given, so
    // values outside that range exaggerate or invert the effect there.
    const float f = Layered ? r.f : MP_ClampF(r.f, 0.0f, 1.0f);
    const float sx = (1.0f / static_cast<float>(job.width)) * static_cast<float>(r.tw);
    const float fh = static_cast<float>(job.height), fth = static_cast<float>(r.th);
    auto effect = [&](int x, int y, const float S[3], float F[3]) {
        // The texture is stretched over the full image whatever its proportions: in a 1000 pixel
        // wide image, x = 500 reads the middle of the texture.
        const MP_RGBFloat c = MP_BilinearRGB8Clamp(sx * static_cast<float>(x), static_cast<float>(y) / fh * fth, r.tw,
                                                   r.th, r.texture8);
        const float cc[3] = {c.r, c.g, c.b};
        // Multiplies the photograph by the frame colour and fades that with f. For S = 0.8, c =
        // 0.5 and f = 0.5 the result is 0.2 + 0.4 = 0.6; a white texel leaves the pixel as it is.
        for (int k = 0; k < 3; ++k)
            F[k] = cc[k] * S[k] * f + (1.0f - f) * S[k];
        return 1.0f;
    };
    if (Layered)
        MP_FrameBlendRows(t, effect);
    else
        OverlayPlainRows(t, effect);
}

// The plain film frame with the texture's row taps taken once a row; the
// same taps, weights and operations as the clamped sampler.
void FilmframePixelRows(const TaskFuncParams& t)
{
    // The fallback of FilmframePlainBand. It needs no memory beyond the stack, so it works when
    // either allocation has failed.
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SExposureRun& r = g_ExposureRun;
    const float f = MP_ClampF(r.f, 0.0f, 1.0f);
    const float keep = 1.0f - f;
    const float sx = (1.0f / static_cast<float>(job.width)) * static_cast<float>(r.tw);
    const float fh = static_cast<float>(job.height), fth = static_cast<float>(r.th);
    const std::size_t rowValues = static_cast<std::size_t>(r.tw) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        int y0, y1;
        float fy;
        // The order of operations, y / fh * fth here and sx * x below, matches the other film
        // frame paths. Regrouping it could change the last bit of a position and with it a tap or
        // weight.
        MP_SamplerClampAxis(static_cast<float>(y) / fh * fth, r.th, y0, y1, fy);
        const int wy = MP_SamplerWeight14(fy);
        const unsigned char* row0 = r.texture8 + static_cast<std::size_t>(y0) * rowValues;
        const unsigned char* row1 = r.texture8 + static_cast<std::size_t>(y1) * rowValues;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        const unsigned short* in = job.source + at;
        unsigned short* out = job.dest + at;
        for (int x = 0; x < job.width; ++x) {
            int x0, x1;
            float fx;
            MP_SamplerClampAxis(sx * static_cast<float>(x), r.tw, x0, x1, fx);
            const int wx = MP_SamplerWeight14(fx);
            const std::size_t a = static_cast<std::size_t>(x0) * 3, b = static_cast<std::size_t>(x1) * 3;
            for (int k = 0; k < 3; ++k) {
                const float c =
                    static_cast<float>(MP_SamplerMix8(row0[a + k], row1[a + k], row0[b + k], row1[b + k], wx, wy)) *
                    MP_INV65535;
                const float X = static_cast<float>(in[3 * x + k]) * MP_INV65535;
                out[3 * x + k] = MP_UnitStore(Unit01(c * X * f + keep * X));
            }
        }
    }
}

// The sampler's vertical step for a whole texture row: every value of the
// two rows mixed at weight wy (>> 6, as MP_SamplerMix8 does it).
MP_VECTOR_LOOP void FilmframeRowMix(const unsigned char* __restrict row0, const unsigned char* __restrict row1,
                                    int n, int wy, int* __restrict mix)
{
    // The largest product, 255 * 16384, is about 4.2 million and fits an int. Values 100 and 200
    // at wy = 4096 give 2048000 >> 6 = 32000; a full 255 becomes 65280, close to the 16-bit scale.
    for (int k = 0; k < n; ++k)
        mix[k] = (row0[k] * (16384 - wy) + row1[k] * wy) >> 6;
}

// Part of the plane type shared by the block functions and their caller; n must not exceed it.
constexpr int kFilmBlock = 256;

// A block of pixels: the horizontal step at the column taps (value offsets
// a, b and weight w of each pixel) into planes of the texture colour.
MP_VECTOR_LOOP void FilmframeBlockColours(const int* __restrict mix, const int* __restrict a,
                                          const int* __restrict b, const int* __restrict w, int n,
                                          float (*__restrict c)[kFilmBlock])
{
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < 3; ++k) {
            // The two weights add up to 16384, so the sum stays at or below 65280 * 16384, about
            // 1.07 billion, inside an int. Mixed values 32000 and 48000 at w = 8192 give 40000, or
            // about 0.61.
            const int m = (mix[a[j] + k] * (16384 - w[j]) + mix[b[j] + k] * w[j]) >> 14;
            c[k][j] = static_cast<float>(m) * MP_INV65535;
        }
}

// The pixels of the block as units, then the frame: c X f + (1 - f) X,
// limited to 0..1 and stored truncated.
MP_VECTOR_LOOP void FilmframeBlockValues(const unsigned short* in, unsigned short* out, int n,
                                         const float (*__restrict c)[kFilmBlock], float f, float keep)
{
    // Source pixels are copied out first, in a loop of their own. The pointers in and out carry no
    // __restrict, and the block stays correct when both name the same pixels.
    float X[3][kFilmBlock];
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < 3; ++k)
            X[k][j] = static_cast<float>(in[3 * j + k]) * MP_INV65535;
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < 3; ++k) {
            // Same grouping as in FilmframePixelRows, which is what keeps the two paths equal bit
            // for bit. The cast then truncates: 0.5 becomes 32767.
            const float v = c[k][j] * X[k][j] * f + keep * X[k][j];
            out[3 * j + k] = static_cast<unsigned short>(
                static_cast<int>((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 65535.0f));
        }
}

// The plain film frame: the texture rows mixed once per image row, then the
// pixels in blocks (the column taps from r.colA, colB, colW). Per pixel when
// the taps or the row buffer are missing; the same bits either way.
void FilmframePlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SExposureRun& r = g_ExposureRun;
    const std::size_t rowValues = static_cast<std::size_t>(r.tw) * 3;
    // Each call owns its row buffer, so bands running at the same time do not share one.
    SExposureBlock mixBlock;
    if (r.colA)
        mixBlock.data = MP_Alloc(static_cast<std::uint64_t>(rowValues) * sizeof(int));
    // Reached when the driver could not get the column taps or when this allocation fails. The
    // band is then done per pixel instead of being reported as an error.
    if (!mixBlock.data) {
        FilmframePixelRows(t);
        return;
    }
    int* mix = static_cast<int*>(mixBlock.data);
    const float f = MP_ClampF(r.f, 0.0f, 1.0f);
    const float keep = 1.0f - f;
    const float fh = static_cast<float>(job.height), fth = static_cast<float>(r.th);
    float c[3][kFilmBlock];
    for (int y = t.y0; y < t.y1; ++y) {
        int y0, y1;
        float fy;
        MP_SamplerClampAxis(static_cast<float>(y) / fh * fth, r.th, y0, y1, fy);
        // Mixes the entire texture row once, so the pixels below have just the horizontal step
        // left. The buffer is overwritten for each image row.
        FilmframeRowMix(r.texture8 + static_cast<std::size_t>(y0) * rowValues,
                        r.texture8 + static_cast<std::size_t>(y1) * rowValues, static_cast<int>(rowValues),
                        MP_SamplerWeight14(fy), mix);
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int x0 = 0; x0 < job.width; x0 += kFilmBlock) {
            const int n = MP_Min(kFilmBlock, job.width - x0);
            FilmframeBlockColours(mix, r.colA + x0, r.colB + x0, r.colW + x0, n, c);
            const std::size_t px = at + static_cast<std::size_t>(x0) * 3;
            FilmframeBlockValues(job.source + px, job.dest + px, n, c, f, keep);
        }
    }
}

template <bool Layered>
void ProjectionBand(TaskFuncParams t)
{
    // Reads the photograph at positions other than the pixel being written, so the output must go
    // to a separate buffer; the driver passes a scratch image.
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SExposureRun& r = g_ExposureRun;
    const int width = job.width, height = job.height;
    const float invw = 1.0f / static_cast<float>(width), fh = static_cast<float>(height);
    auto effect = [&](int x, int y, const float*, float F[3]) {
        float wall[2];
        const float xr = static_cast<float>(x) * invw, yr = static_cast<float>(y) / fh;
        MP_BilinearRGB8ClampArray(static_cast<float>(r.tw) * xr, static_cast<float>(r.th) * yr, r.tw, r.th,
                                  r.texture8, wall);
        const float rho = wall[0], gamma = wall[1];
        // The divisor grows with the wall's second channel, drawing the sampling point towards the
        // centre and enlarging the picture there. With pi = 0 and gamma = 0, z is 1 and nothing
        // moves; with gamma = 1, z is 0.5 and the left edge reads the photograph at 0.25.
        const float z = 1.0f / (r.pi + 1.0f + gamma);
        float sy = (yr - 0.5f) * z + 0.5f;
        float sx = (xr - 0.5f) * z + 0.5f;
        // Flips both axes, which is a half turn of the picture rather than a left-right mirror.
        if (r.mu > 0.5f) {
            sx = 1.0f - sx;
            sy = 1.0f - sy;
        }
        MP_RGBFloat S{0.0f, 0.0f, 0.0f};
        // Positions outside the photograph count as black instead of repeating its border, so such
        // a pixel shows just the wall's own share.
        if (sx >= 0.0f && sx < 1.0f && sy >= 0.0f && sy < 1.0f)
            S = MP_BilinearRGB16Clamp(static_cast<float>(width) * sx, fh * sy, width, height, job.source);
        // Darkens by the second channel, from 1 at gamma = 0 to 0.5 at gamma = 1. For S = 0.8, b =
        // 0.5, rho = 0.6 and gamma = 0 the pixel becomes 0.4 + 0.3 = 0.7.
        const float shade = (1.0f - gamma) * 0.5f + 0.5f;
        const float Sv[3] = {S.r, S.g, S.b};
        for (int k = 0; k < 3; ++k)
            F[k] = (Sv[k] * r.b + (1.0f - r.b) * rho) * shade;
        return 1.0f;
    };
    if (Layered)
        MP_FrameBlendRows(t, effect);
    else
        OverlayPlainRows(t, effect);
}

}  // namespace

// Places the burst once into a glow layer, then adds that layer to the image three times, blurring
// it between rounds. The result builds up in a scratch image and goes to dest at the end, so a
// failure or an abort seen between rounds leaves dest untouched.
int MP_calcPixelStructureFirework(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                  MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held until return, because everything below fills globals that the tasks read.
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_LightSlot(720, 18, MP_SliderValue(params, 0))))
        return -1;
    unsigned short* work = MP_StructureScratch(width, height);
    if (!work)
        return -1;
    // Computed in 64 bits; a pixel takes 6 bytes, three channels of two.
    const std::uint64_t imageBytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u;
    const std::uint64_t texBytes = static_cast<std::uint64_t>(tex.width) * static_cast<std::uint64_t>(tex.height) * 6u;
    SExposureBlock glowBlock, texBlock, jitterBlock;
    glowBlock.data = MP_Alloc(imageBytes);
    if (!glowBlock.data)
        return -1;
    texBlock.data = MP_Alloc(texBytes);
    if (!texBlock.data)
        return -1;
    jitterBlock.data = MP_Alloc(texBytes);
    if (!jitterBlock.data)
        return -1;
    auto* glow = static_cast<unsigned short*>(glowBlock.data);
    auto* texture = static_cast<unsigned short*>(texBlock.data);
    auto* jitter = static_cast<unsigned short*>(jitterBlock.data);
    // Must be created before the row is first prepared, so that the copy holds the caller's raw
    // values.
    SExposureGeometryRow geometry(params, 9);

    const float intensity = MP_SliderValue(params, 3);
    MP_LightPrepareTexture(tex.data, tex.width, tex.height, texture, 1.0f - MP_SliderValue(params, 2));
    MP_StructureBeginJob(width, height, source, work, params, 8, 9);
    SOperatorJob& job = g_StructureJob;
    // Kept aside because the rounds overwrite the job: after the first one its blend method is 0,
    // while the choice of task still depends on the original.
    const float opacity = job.layeropa;
    const int method = job.layertype;
    // Set before the table pass, which gets this job. Intensity 0 gives 1 and intensity 0.5 gives
    // 0.95 * 1.2 + 1 = 2.14.
    job.exponent = (intensity * 1.9f) * 1.2f + 1.0f;
    MP_StructureRunTablePass(MP_calcFireworkGammaTableBand, params, &job, MP_Max(1, MP_GetThreadCount()));
    // Needed because the placing task skips pixels and the blur and the mixes read them anyway;
    // fresh memory would show up as light.
    MP_LightClear(glow, width, height);

    // The jitter always starts from the same seed: equal settings, equal bursts.
    const int R = static_cast<int>(MP_SliderValue(params, 6) * 1000.0f);
    MP_SetRandomSeed(0x12345678);
    // Reseeds the generator R times from its own output, so each step of the slider leads to a
    // different pattern, yet the same setting repeats it. The shift is done unsigned to avoid
    // signed overflow.
    for (int k = 0; k < R; ++k) {
        const int r1 = MP_Random();
        const int r2 = MP_Random();
        MP_SetRandomSeed(static_cast<int>((static_cast<unsigned>(r1) << 15) + static_cast<unsigned>(r2)));
    }
    const std::size_t texels = static_cast<std::size_t>(tex.width) * static_cast<std::size_t>(tex.height);
    // The order of draws is part of the look: texel by texel, x before y, size before sign. Any
    // extra or missing draw changes every value after it.
    for (std::size_t i = 0; i < texels; ++i)
        for (int c = 0; c < 2; ++c) {
            // With R up to 1000 the size stays within 16383, so 0x4000 plus or minus it lies in
            // 1..32767 and fits the unsigned store. R = 500 allows at most 8191, about 2.5 texels;
            // R = 0 leaves the neutral value everywhere.
            int m = ((MP_Random() & 0x3fff) * R) / 1000;
            if (MP_Random() & 1)
                m = -m;
            jitter[i * 3 + static_cast<std::size_t>(c)] = static_cast<unsigned short>(0x4000 + m);
        }
    // The third value is padding of the RGB48 layout; the two-channel sampler has no output for
    // it.
    for (std::size_t i = 0; i < texels; ++i)
        jitter[i * 3 + 2] = 0;

    SLightRun& r = g_LightRun;
    std::memset(&r, 0, sizeof r);
    r.texture = texture;
    r.tw = tex.width;
    r.th = tex.height;
    r.glow = glow;
    r.hue = MP_SliderValue(params, 4) - 0.5f;
    r.sigma = MP_SliderValue(params, 5) * 2.0f - 1.0f;
    r.k = intensity * 1.9f;
    g_ExposureRun.jitter = jitter;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // Scale from texels to pixels, chosen so that the burst spans 1 % to 40 % of the longer side.
    // In a 4000 x 3000 image a slider at 0.5 gives 820 pixels, whatever the texture's width; the
    // height follows the texture's proportions.
    const float f = static_cast<float>(MP_Max(width, height)) * (MP_SliderValue(params, 1) * 0.39f + 0.01f) /
                    static_cast<float>(tex.width);
    const float px = MP_ClampF(params->p[7][0], -1.0e6f, 1.0e6f), py = MP_ClampF(params->p[7][1], -1.0e6f, 1.0e6f);
    const float hw = static_cast<float>(tex.width) * 0.5f * f;
    r.x0 = MP_LightEdge(fw * px - hw);
    r.x1 = MP_LightEdge(hw + fw * px);
    const float hh = static_cast<float>(tex.height) * 0.5f * f;
    r.y0 = MP_LightEdge(fh * py - hh);
    r.y1 = MP_LightEdge(hh + fh * py);
    MP_LightPlace(params, width, height, FireworkPlaceBand);
    MP_ReportKernelProgress(0.25f);

    const float shorter = MP_MinF(fw, fh);
    // Read after MP_LightPlace, since the clearing above left these rows at zero and the driver
    // does not set them itself. They bound what the blur has to touch.
    int y0c = r.y0c, y1c = r.y1c;
    // Round 0 adds the sharp burst, round 1 the narrow glow and round 2 the wide one. Each blur
    // works on the glow left by the previous one, so the softening accumulates.
    for (int round = 0; round < 3; ++round) {
        if (MP_FrameAbortCode() != MP_SUCCESS)
            return MP_FrameAbortCode();
        geometry.Prepare(width, height);
        job.layeropa = opacity;
        // The chosen blend method applies to the sharp burst; the two glows go on with method 0.
        job.layertype = round == 0 ? method : 0;
        // The choice follows the combo and the shapes, the same in every round.
        const bool layered = params->geometry_needed != 0 || method > 0 || opacity < 1.0f;
        // The first round reads the photograph; the later ones add to what is already in the
        // scratch image.
        job.source = round == 0 ? source : work;
        job.dest = work;
        MP_StructureRunPasses(layered ? FireworkMixLayerBand : FireworkMixBand, params, &job, height, eSC_NONE);
        // No blur after the last round, as nothing reads the glow any more.
        if (round < 2) {
            const int radius = static_cast<int>(shorter * (round == 0 ? 0.02f : 0.06f));
            // Light spreads by the radius, so the row range grows with it and is cut at the image.
            // With a shorter side of 3000 the radii are 60 and 180, and a top row of 500 moves to
            // 440 and then to 260.
            y0c = MP_Max(0, y0c - radius);
            y1c = MP_Min(height, y1c + radius);
            if (!FireworkBlur(glow, width, y0c, y1c, radius))
                return -1;
            MP_ReportKernelProgress(round == 0 ? 0.5f : 0.75f);
        }
    }
    MP_ReportKernelProgress(1.0f);
    MP_FrameCopyScratch(work, dest, width, height);
    return MP_FrameAbortCode();
}

// Lays a second picture, enlarged to twice its size, over the photograph through a tonal mask.
// Output goes straight to dest, because a pixel needs the source just at its own place.
int MP_calcPixelStructureDouble(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The small offset absorbs rounding: a slider holding 3/11 may come back as 2.9999 and would
    // otherwise truncate to 2. Types 0 to 11 use slots 280 to 291.
    const int type = static_cast<int>(MP_SliderValue(params, 0) * 11.0f + 0.05f);
    MP_StructureTexture tex;
    if (!tex.Acquire(280 + type))
        return -1;
    SExposureBlock block;
    // Sized for 16-bit values although the picture ends up in bytes, because the resampler writes
    // its 16-bit result here first.
    block.data = MP_Alloc(static_cast<std::uint64_t>(tex.width) * static_cast<std::uint64_t>(tex.height) * 6u);
    if (!block.data)
        return -1;
    const unsigned char* picture = tex.data;
    if (type == 0) {
        // The photograph as its own second picture, squeezed into the slot's
        // size and reduced to 8 bits in the driver's block; the slot keeps
        // its texture.
        auto* scaled = static_cast<unsigned short*>(block.data);
        if (MP_MT_ResampleRegion(static_cast<float>(tex.width), static_cast<float>(tex.height),
                                 static_cast<float>(tex.width), static_cast<float>(width), static_cast<float>(height),
                                 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), source,
                                 scaled) != 0)
            return -1;
        auto* bytes = static_cast<unsigned char*>(block.data);
        const std::size_t n = static_cast<std::size_t>(tex.width) * static_cast<std::size_t>(tex.height) * 3;
        // Has to run upwards. Byte 10 is written at offset 10, while value 10 sits at offsets 20
        // and 21, so no value still to be read is overwritten.
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<unsigned char>(scaled[i] >> 8);  // byte i lies below value i
        picture = bytes;
    }
    MP_calcGeometryPrepare(width, height, 7, params);
    MP_StructureRunTablePass(MP_calcTMSplineTableBand, params, &g_StructureJob, MP_StructureTableTasks());

    SExposureRun& r = g_ExposureRun;
    // Also clears the tap pointers, which would otherwise still name the freed block of an earlier
    // run.
    std::memset(&r, 0, sizeof r);
    r.texture8 = picture;
    r.tw = tex.width;
    r.th = tex.height;
    // At most 0.75, so at least a quarter of the photograph remains in the mix even at full
    // intensity.
    r.a = MP_SliderValue(params, 1) * 0.75f;
    r.kappa = MP_SliderValue(params, 2) * 2.0f;
    r.sigma = MP_SliderValue(params, 3) * 2.0f - 1.0f;
    r.px = MP_ClampF(params->p[4][0], -1.0e6f, 1.0e6f);
    r.py = MP_ClampF(params->p[4][1], -1.0e6f, 1.0e6f);
    MP_StructureBeginJob(width, height, source, dest, params, 6, 7);
    SExposureBlock columns;
    // Asked after MP_StructureBeginJob, since the answer depends on the job. The block is declared
    // outside this branch so that it outlives the bands started below.
    if (!MP_StructureLayered(g_StructureJob, params)) {
        // Picture taps of each column, as the clamped sampler takes them.
        columns.data = MP_Alloc(static_cast<std::uint64_t>(width) * 3u * sizeof(int));
        if (!columns.data)
            return -1;
        int* col = static_cast<int*>(columns.data);
        // One allocation holds three arrays of width ints: first offsets, second offsets, weights.
        // The position must stay the same expression as tx in DoubleEffect.
        MP_SamplerColumnTaps(width, r.tw, col, [&](int x) {
            return (static_cast<float>(x) * (0.5f / static_cast<float>(width)) + (1.0f - r.px) * 0.5f) *
                   static_cast<float>(r.tw);
        });
        r.colA = col;
        r.colB = col + width;
        r.colW = col + 2 * width;
    }
    RunOverlay(DoublePlainBand, DoubleLayeredBand, params, height);
    return MP_FrameAbortCode();
}

// Multiplies a film frame texture, stretched to the image, into the photograph. The plain path
// uses precomputed column taps where it can get them.
int MP_calcPixelStructureFilmframe(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                   MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_LightSlot(300, 30, MP_SliderValue(params, 0))))
        return -1;
    MP_calcGeometryPrepare(width, height, 3, params);
    SExposureRun& r = g_ExposureRun;
    std::memset(&r, 0, sizeof r);
    r.texture8 = tex.data;
    r.tw = tex.width;
    r.th = tex.height;
    // The layered path takes the intensity as it stands; a record filled by
    // hand stays finite.
    r.f = MP_ClampF(params->p[1][0], -1.0e6f, 1.0e6f);
    MP_StructureBeginJob(width, height, source, dest, params, 2, 3);
    SExposureBlock columns;
    if (!MP_StructureLayered(g_StructureJob, params)) {
        // Texture taps of each column, as the clamped sampler takes them; the
        // bands go per pixel without them.
        columns.data = MP_Alloc(static_cast<std::uint64_t>(width) * 3u * sizeof(int));
        // A failed allocation is no error here: colA stays null from the clearing above, and
        // FilmframePlainBand takes its per-pixel path.
        if (columns.data) {
            int* col = static_cast<int*>(columns.data);
            const float sx = (1.0f / static_cast<float>(width)) * static_cast<float>(r.tw);
            MP_SamplerColumnTaps(width, r.tw, col, [&](int x) { return sx * static_cast<float>(x); });
            r.colA = col;
            r.colB = col + width;
            r.colW = col + 2 * width;
        }
    }
    RunOverlay(FilmframePlainBand, FilmframeBand<true>, params, height);
    return MP_FrameAbortCode();
}

// Shows the photograph as if cast on a textured wall. The bands fill a scratch image, because they
// read source pixels far from the one they write, and a destination sharing the source's memory
// would be overwritten while still needed.
int MP_calcPixelStructureProjection(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                    MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_LightSlot(340, 6, MP_SliderValue(params, 0))))
        return -1;
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch)
        return -1;
    MP_calcGeometryPrepare(width, height, 5, params);
    SExposureRun& r = g_ExposureRun;
    std::memset(&r, 0, sizeof r);
    r.texture8 = tex.data;
    r.tw = tex.width;
    r.th = tex.height;
    // Keeps the photograph's share between 0.1 and 0.9, so both the picture and the wall stay
    // visible at either end of the slider.
    r.b = MP_SliderValue(params, 1) * 0.8f + 0.1f;
    // Falls from about 0.68 at slider 0 to 0 at slider 1. Where gamma is 0, the first samples the
    // middle 59 % of the photograph and the second all of it.
    r.pi = 1.0f - std::sqrt(MP_SliderValue(params, 2) * 0.9f + 0.1f);
    r.mu = MP_SliderValue(params, 3);
    MP_StructureBeginJob(width, height, source, scratch, params, 4, 5);
    RunOverlay(ProjectionBand<false>, ProjectionBand<true>, params, height);
    // After an abort the scratch holds stale rows: the destination stays.
    MP_FrameCopyScratch(scratch, dest, width, height);
    return MP_FrameAbortCode();
}
