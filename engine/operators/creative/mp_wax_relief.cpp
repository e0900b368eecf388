// Wax relief ("Wachsbild") and foil ("Folie"): the luminance is a relief lit
// by a directed light. Its slope at a pixel comes from the footprint around
// it, each sample weighted by sign(k) * kernelsize / (|k| + 1) along its
// column and row offsets; the light value is the response curve at the angle
// between slope normal and light. Wax multiplies the colour by it, foil lays
// it over the colour as max(S, F).
//
// Painters call MP_calcPixelWaxPaint directly as a pre-pass (often in
// place): the record changes only through the preparation of row 4, and all
// neighbour values come from the luminance map, complete before any band
// writes.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/tonemapping/mp_tm_light.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstdint>

namespace {

// Largest relief kernel; a footprint row may reach one column further.
constexpr int kWaxMaxKernel = 50;
constexpr int kWaxReach = kWaxMaxKernel + 1;

// Per-run tables the bands read: weights and magnitudes for offsets
// -reach..reach, the clipped footprint half-widths and, in panorama mode,
// the wrapped column of x + kx for -reach <= x + kx < width + reach.
struct SWaxFrame
{
    float weight[2 * kWaxReach + 1];
    float magnitude[2 * kWaxReach + 1];
    int halfWidth[2 * kWaxMaxKernel + 1];
    const int* wrap;  // null outside panorama mode
};

SWaxFrame s_WaxFrame;

inline int WaxLightIndex(float angle)
{
    const float f = std::fabs(angle) * 65535.0f;
    return f < 65535.0f ? static_cast<int>(f) : (f >= 65535.0f ? 65535 : 0);  // NaN: 0
}

// Relief slope of pixel (x, y) around the centre luminance lum0: the
// normalised sums lumdistx, lumdisty of the visited samples.
inline void WaxSlope(const SOperatorJob& job, int x, int y, float lum0, float& gx, float& gy)
{
    const SWaxFrame& f = s_WaxFrame;
    const int w = job.width, h = job.height, r = job.kernelsize;
    const float* W = f.weight + kWaxReach;
    const float* A = f.magnitude + kWaxReach;
    const int ky0 = -r < -y ? -y : -r;
    const int ky1 = r < h - 1 - y ? r : h - 1 - y;
    float sx = 0.0f, sy = 0.0f, ax = 0.0f, ay = 0.0f;
    for (int ky = ky0; ky <= ky1; ++ky) {
        const int l = f.halfWidth[ky + kWaxMaxKernel];
        const float wy = W[ky], aY = A[ky];
        const float* row = job.lummap + static_cast<std::size_t>(y + ky) * static_cast<std::size_t>(w);
        if (f.wrap) {
            const int* cols = f.wrap + x;
            for (int kx = -l; kx <= l; ++kx) {
                const float d = lum0 - row[cols[kx]];
                sx += d * W[kx];
                sy += d * wy;
                ax += A[kx];
                ay += aY;
            }
            continue;
        }
        const int kx0 = -l < -x ? -x : -l;
        const int kx1 = l < w - 1 - x ? l : w - 1 - x;
        const float* at = row + x;
        for (int kx = kx0; kx <= kx1; ++kx) {
            const float d = lum0 - at[kx];
            sx += d * W[kx];
            sy += d * wy;
            ax += A[kx];
            ay += aY;
        }
    }
    gx = ax > 0.0f ? sx * 10.0f / ax : sx;
    gy = ay > 0.0f ? sy * 10.0f / ay : sy;
}

inline float WaxLight(const SOperatorJob& job, int x, int y, float lum0, float length)
{
    float gx, gy;
    WaxSlope(job, x, y, lum0, gx, gy);
    const float angle =
        (gx * job.lightx + gy * job.lighty + job.lightz) / (std::sqrt(gx * gx + gy * gy + 1.0f) * length);
    return g_afSharedLUT[WaxLightIndex(angle)];
}

inline float WaxLightLength(const SOperatorJob& job)
{
    const double lx = job.lightx, ly = job.lighty, lz = job.lightz;
    return static_cast<float>(std::sqrt(lx * lx + ly * ly + lz * lz));
}

// Fast variant: no layer method, full opacity, no shapes.
template <bool Foil>
void WaxFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float length = WaxLightLength(job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            const float F = WaxLight(job, x, y, job.lummap[i], length);
            const unsigned short* in = job.source + i * 3;
            unsigned short* out = job.dest + i * 3;
            const float v[3] = {static_cast<float>(in[0]), static_cast<float>(in[1]), static_cast<float>(in[2])};
            for (int c = 0; c < 3; ++c) {
                if (Foil) {
                    float e = v[c] * MP_INV65535;
                    e = e > F ? e : F;
                    e = e > 0.0f ? (e < 1.0f ? e : 1.0f) : 0.0f;
                    out[c] = static_cast<unsigned short>(static_cast<int>(e * 65535.0f));
                } else {
                    const float e = v[c] * F;
                    out[c] = static_cast<unsigned short>(e < 65535.0f ? e : 65535.0f);
                }
            }
        }
    }
}

// Full variant: layer method, opacity and shapes of row 4.
template <bool Foil>
void WaxFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float length = WaxLightLength(job);
    const bool geometry = p->geometry_needed != 0;
    const int w = job.width, h = job.height;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            float S[3];
            MP_UnitLoad(S, job.source + i * 3);
            unsigned short* out = job.dest + i * 3;
            const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, 4, p) : 1.0f;
            if (u <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    out[c] = MP_UnitStore(S[c]);
                continue;
            }
            const float lum0 = Foil ? job.lummap[i] : p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
            const float F = WaxLight(job, x, y, lum0, length);
            float E[3];
            for (int c = 0; c < 3; ++c)
                E[c] = Foil ? (S[c] > F ? S[c] : F) : S[c] * F;
            float L[3];
            MP_calcLayerMethodOpacity(L, S, E, job.layertype, job.layeropa);
            if (u < 1.0f)
                MP_calcGeometryMethodBlend(L, S, L, u);
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(L[c]);
        }
    }
}

bool WaxOverlaps(const void* a, const void* b, std::uint64_t bytes)
{
    const auto pa = reinterpret_cast<std::uintptr_t>(a), pb = reinterpret_cast<std::uintptr_t>(b);
    return pa < pb + bytes && pb < pa + bytes;
}

// (int)(p[0][0] * 50 * previewscalingfactor * unit_kernel_multiplier) in
// single precision, within 1..50 (a multiplier above 1 would pass the tables).
int WaxKernelSize(const MP_Params* p)
{
    const float v = p->p[0][0] * 50.0f * p->previewscalingfactor * p->unit_kernel_multiplier;
    if (!(v >= 1.0f))
        return 1;
    return v >= float(kWaxMaxKernel) ? kWaxMaxKernel : static_cast<int>(v);
}

template <bool Foil>
int WaxDriver(int width, int height, const unsigned short* source, unsigned short* dest, MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int r = WaxKernelSize(params);
    const bool panorama = MP_GetPanoramaMode() != 0;

    // Luminance map, then in panorama mode the wrapped column table. A caller
    // whose image lives in the scratch block gets a block of its own.
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::uint64_t mapBytes = pixels * sizeof(float);
    const std::uint64_t wrapCount = panorama ? static_cast<std::uint64_t>(width) + 2 * kWaxReach : 0;
    const std::uint64_t bytes = mapBytes + wrapCount * sizeof(int);
    void* own = nullptr;
    auto* block = reinterpret_cast<unsigned char*>(MP_GetBuffer(bytes));
    if (block && (WaxOverlaps(block, source, pixels * 6) || WaxOverlaps(block, dest, pixels * 6)))
        block = static_cast<unsigned char*>(own = MP_Alloc(bytes));
    if (!block)
        return -1;
    MP_calcGeometryPrepare(width, height, 4, params);

    SOperatorJob& job = g_OperatorJob;
    job = SOperatorJob{};
    job.width = width;
    job.height = height;
    job.kernelsize = r;
    job.lightexponent = params->p[1][0] * 2.0f + 0.001f;
    job.lightx = params->p[2][0] - 0.5f;
    job.lighty = params->p[2][1] - 0.5f;
    job.lightz = 0.1f;
    const float method = params->p[3][0];
    job.layertype = method > 0.0f ? static_cast<int>(method < 1000.0f ? method : 1000.0f) : 0;
    job.layeropa = params->p[3][1] * 0.01f;
    job.source = source;
    job.dest = dest;
    job.lummap = reinterpret_cast<float*>(block);
    job.geometryrow = 4;

    SWaxFrame& f = s_WaxFrame;
    f.wrap = nullptr;
    if (panorama) {
        int* wrap = reinterpret_cast<int*>(block + mapBytes) + kWaxReach;
        for (std::int64_t j = -kWaxReach; j < static_cast<std::int64_t>(width) + kWaxReach; ++j) {
            const std::int64_t c = j % width;
            wrap[j] = static_cast<int>(c < 0 ? c + width : c);
        }
        f.wrap = wrap;
    }

    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunBands(MP_FillLuminanceMapBand, &t, height, MP_MT_GetBandCount());

    for (int k = -kWaxReach; k <= kWaxReach; ++k) {
        const float v = k == 0 ? 0.0f
                               : (k > 0 ? 1.0f : -1.0f) * static_cast<float>(r) / static_cast<float>((k < 0 ? -k : k) + 1);
        f.weight[k + kWaxReach] = v;
        f.magnitude[k + kWaxReach] = std::fabs(v);
    }
    // Half-widths of the footprint rows as the record gives them, limited to
    // the weights (a footprint built for a larger radius reads no further).
    for (int ky = -kWaxMaxKernel; ky <= kWaxMaxKernel; ++ky) {
        const int l = params->lx[MP_MAX_KERNEL_HEIGHT + ky];
        f.halfWidth[ky + kWaxMaxKernel] = l < 0 ? 0 : (l > r + 1 ? r + 1 : l);
    }

    MP_MT_RunBands(MP_FillLightPowerTableBand, &t, MP_CURVE_TABLE_SIZE, MP_GetThreadCount());

    const bool full = job.layertype > 0 || job.layeropa < 1.0f || params->geometry_needed != 0;
    MP_RunOperatorMultiPass(full ? WaxFullBand<Foil> : WaxFastBand<Foil>, params, height, 1);
    f.wrap = nullptr;
    MP_Free(own);
    return MP_FrameAbortCode();
}

}  // namespace

int MP_calcPixelWaxPaint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    return WaxDriver<false>(width, height, source, dest, params);
}

int MP_calcPixelPlastics(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    return WaxDriver<true>(width, height, source, dest, params);
}
