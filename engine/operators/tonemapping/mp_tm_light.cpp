// Relighting operators on the gradation family's machinery: the light tuner,
// the soft relief and the photo reflector. Each treats the luminance as a
// height field, takes its slope from a weighted footprint around the pixel
// and shades the pixel by the angle between surface normal and light.

#include "engine/operators/tonemapping/mp_tm_light.h"

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/color/mp_operator_rows.h"

#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace oprows;

namespace {

constexpr float kPi = 3.1415927f;

// What the footprint loops read besides the job record. The column table of
// panorama mode maps x + kx (for -reach <= x + kx < width + reach) into the
// image; it is built once by the driver and shared read-only by the bands.
struct SLightFrame
{
    const int16_t* lx;  // half-width of kernel row j at lx[j]
    const int* wrap;    // null outside panorama mode
    int reach;          // widest column offset read (weights filled up to it)
    // Column sums: rows[k] = last row |j| <= r whose half-width reaches |k|
    // (-1: none). Set when the footprint narrows away from its centre row,
    // as the pipeline's footprints do; else the sums run sample by sample.
    bool columnSums;
    int rows[MP_KERNEL_WEIGHT_RADIUS + 1];
};

int s_iFootprintForm = 0;  // 0 by size, 1 sample by sample, 2 running sums

enum ELightMode { eLM_TUNER, eLM_RELIEF, eLM_REFLECTOR };

SLightFrame s_Frame;

inline float Lum(const float c[3], const MP_Params* p)
{
    return p->lumr * c[0] + p->lumg * c[1] + p->lumb * c[2];
}

// Footprint slope of pixel (x, y) from the float luminance map: rows cut at
// the top and bottom, columns cut at the border or wrapped. The sums are
// divided by their absolute weights (times scale) where those are positive.
// Sample by sample: O(r^2) per pixel.
inline void DirectSlope(const SOperatorJob& job, int x, int y, float lum0, float scale, float& gx, float& gy)
{
    const SLightFrame& f = s_Frame;
    const int w = job.width, h = job.height, r = job.kernelsize;
    const float* W = g_afKernelWeight + MP_KERNEL_WEIGHT_RADIUS;
    const float* A = g_afKernelWeightAbs + MP_KERNEL_WEIGHT_RADIUS;
    const int j0 = y - r < 0 ? -y : -r;
    const int j1 = y + r < h - 1 ? r : h - 1 - y;
    float sx = 0.0f, ax = 0.0f, sy = 0.0f, ay = 0.0f;
    for (int j = j0; j <= j1; ++j) {
        int l = f.lx[j];
        l = l < 0 ? 0 : (l > f.reach ? f.reach : l);
        const float* row = job.lummap + size_t(y + j) * size_t(w);
        float rowSum = 0.0f;
        int n;
        if (f.wrap) {
            const int* cols = f.wrap + x;
            for (int kx = -l; kx <= l; ++kx) {
                const float d = lum0 - row[cols[kx]];
                sx += d * W[kx];
                ax += A[kx];
                rowSum += d;
            }
            n = 2 * l + 1;
        } else {
            const int k0 = -l < -x ? -x : -l;
            const int k1 = l < w - 1 - x ? l : w - 1 - x;
            const float* at = row + x;
            for (int kx = k0; kx <= k1; ++kx) {
                const float d = lum0 - at[kx];
                sx += d * W[kx];
                ax += A[kx];
                rowSum += d;
            }
            n = k1 - k0 + 1;
        }
        sy += rowSum * W[j];
        ay += float(n) * A[j];
    }
    gx = ax > 0.0f ? sx * scale / ax : sx;
    gy = ay > 0.0f ? sy * scale / ay : sy;
}

// Table index of |a| (at most 1 but for rounding; NaN takes the last entry).
// Running sums of the integer luminance over the rows a band's footprints
// reach: per column down the rows, per row along the columns. Unsigned sums
// wrap, so a difference of two is exact whatever the band's first row.
struct SBandSums
{
    uint32_t* column = nullptr;  // (rows + 1) x width
    uint32_t* row = nullptr;     // rows x (width + 1)
    int first = 0;               // image row of entry 0
    int width = 0;
    float scale = 0.0f;          // map value of one integer step

    SBandSums(const SOperatorJob& job, int y0, int y1)
    {
        if (!s_Frame.columnSums || s_Frame.wrap)
            return;
        const int r = job.kernelsize;
        first = y0 - r < 0 ? 0 : y0 - r;
        const int last = y1 + r > job.height ? job.height : y1 + r;
        width = job.width;
        const size_t rows = size_t(last - first), w = size_t(width);
        void* block = std::malloc(((rows + 1) * w + rows * (w + 1)) * sizeof(uint32_t));
        if (!block)
            return;  // sample by sample instead
        column = static_cast<uint32_t*>(block);
        row = column + (rows + 1) * w;
        scale = job.lummap16 ? 3.0517578e-05f : MP_INV65535;
        std::memset(column, 0, w * sizeof(uint32_t));
        for (size_t i = 0; i < rows; ++i) {
            const size_t at = (size_t(first) + i) * w;
            uint32_t* c0 = column + i * w;
            uint32_t* c1 = c0 + w;
            uint32_t* rp = row + i * (w + 1);
            rp[0] = 0;
            for (size_t x = 0; x < w; ++x) {
                const uint32_t v = job.lummap16 ? job.lummap16[at + x] : uint32_t(job.lummap[at + x] * 65535.0f + 0.5f);
                c1[x] = c0[x] + v;
                rp[x + 1] = rp[x] + v;
            }
        }
    }
    ~SBandSums() { std::free(column); }
    SBandSums(const SBandSums&) = delete;
    SBandSums& operator=(const SBandSums&) = delete;
};

// The same slope from the band's running sums: O(r) per pixel. Equal to the
// sample-by-sample form up to float rounding.
inline void SummedSlope(const SOperatorJob& job, const SBandSums& b, int x, int y, float lum0, float scale, float& gx,
                        float& gy)
{
    const SLightFrame& f = s_Frame;
    const int w = job.width, h = job.height, r = job.kernelsize;
    const float* W = g_afKernelWeight + MP_KERNEL_WEIGHT_RADIUS;
    const float* A = g_afKernelWeightAbs + MP_KERNEL_WEIGHT_RADIUS;
    const int j0 = y - r < 0 ? -y : -r;
    const int j1 = y + r < h - 1 ? r : h - 1 - y;
    // Columns: each column offset kx covers the rows |j| <= rows[|kx|].
    int l0 = f.lx[0];
    l0 = l0 < 0 ? 0 : (l0 > f.reach ? f.reach : l0);
    const int ka = -l0 < -x ? -x : -l0;
    const int kb = l0 < w - 1 - x ? l0 : w - 1 - x;
    float weighted = 0.0f, sumW = 0.0f, ax = 0.0f;
    for (int kx = ka; kx <= kb; ++kx) {
        const int m = f.rows[kx < 0 ? -kx : kx];
        if (m < 0)
            continue;
        const int ja = -m < j0 ? j0 : -m;
        const int jb = m < j1 ? m : j1;
        const size_t c = size_t(x + kx);
        const uint32_t sum = b.column[size_t(y + jb + 1 - b.first) * size_t(w) + c] -
                             b.column[size_t(y + ja - b.first) * size_t(w) + c];
        const float n = float(jb - ja + 1);
        weighted += W[kx] * float(sum);
        sumW += W[kx] * n;
        ax += A[kx] * n;
    }
    const float sx = lum0 * sumW - b.scale * weighted;
    // Rows: each row's sum along its clipped columns.
    float sy = 0.0f, ay = 0.0f;
    for (int j = j0; j <= j1; ++j) {
        int l = f.lx[j];
        l = l < 0 ? 0 : (l > f.reach ? f.reach : l);
        const int k0 = -l < -x ? -x : -l;
        const int k1 = l < w - 1 - x ? l : w - 1 - x;
        const uint32_t* rp = b.row + size_t(y + j - b.first) * size_t(w + 1);
        const uint32_t sum = rp[x + k1 + 1] - rp[x + k0];
        const int n = k1 - k0 + 1;
        sy += (float(n) * lum0 - b.scale * float(sum)) * W[j];
        ay += float(n) * A[j];
    }
    gx = ax > 0.0f ? sx * scale / ax : sx;
    gy = ay > 0.0f ? sy * scale / ay : sy;
}

inline void FootprintSlope(const SOperatorJob& job, const SBandSums& b, int x, int y, float lum0, float scale,
                           float& gx, float& gy)
{
    if (b.column)
        SummedSlope(job, b, x, y, lum0, scale, gx, gy);
    else
        DirectSlope(job, x, y, lum0, scale, gx, gy);
}

inline int AngleIndex(float a)
{
    const float f = std::fabs(a) * 65535.0f;
    return f < 65535.0f ? int(f) : 65535;
}

inline float LightLength(const SOperatorJob& job)
{
    return std::sqrt(job.lightx * job.lightx + job.lighty * job.lighty + job.lightz * job.lightz);
}

// ---- Light tuner --------------------------------------------------------------------------------

inline float TunerGain(const SOperatorJob& job, const SBandSums& b, int x, int y, float light)
{
    float gx, gy;
    FootprintSlope(job, b, x, y, job.lummap[size_t(y) * size_t(job.width) + size_t(x)], 1.0f, gx, gy);
    const float angle =
        (gx * job.lightx + gy * job.lighty + job.lightz) / (std::sqrt(gx * gx + gy * gy + 1.0f) * light);
    return g_afCurveTable[AngleIndex(angle)];
}

// ---- Soft relief ---------------------------------------------------------------------------------

// v / |v|, or the unit diagonal for the zero vector.
inline void Direction(const float v[3], float u[3])
{
    const float q = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (q > 0.0f) {
        const float n = std::sqrt(q);
        u[0] = v[0] / n;
        u[1] = v[1] / n;
        u[2] = v[2] / n;
    } else {
        u[0] = u[1] = u[2] = 0.57734996f;
    }
}

// One toning step: the direction of base + tint, at the lightness of base.
inline void ToneStep(const float base[3], const float tint[3], float amount, const MP_Params* p, float u[3],
                     float& l)
{
    const float v[3] = {base[0] + tint[0], base[1] + tint[1], base[2] + tint[2]};
    Direction(v, u);
    l = Lum(base, p) / (Lum(u, p) + 0.001f) * amount;
}

inline void ReliefPixel(const SOperatorJob& job, const SBandSums& b, const MP_Params* p, int x, int y,
                        const float c[3], float light, float e[3])
{
    float gx, gy;
    FootprintSlope(job, b, x, y, Lum(c, p), 40.0f, gx, gy);
    const float cosA =
        (gx * job.lightx + gy * job.lighty + job.lightz) / (std::sqrt(gx * gx + gy * gy + 1.0f) * light);
    const float shade = g_afCurveTable[AngleIndex(cosA)];
    const float s[3] = {shade * c[0], shade * c[1], shade * c[2]};
    const float a = job.toneamount;
    float u[3], l;
    ToneStep(s, job.tonecolor, a, p, u, l);
    const float t1[3] = {l * u[0] + (1.0f - a) * s[0], l * u[1] + (1.0f - a) * s[1], l * u[2] + (1.0f - a) * s[2]};
    ToneStep(t1, job.tonecolor, a, p, u, l);
    for (int k = 0; k < 3; ++k)
        e[k] = MP_ClampF(l * u[k] + (1.0f - a) * s[k], 0.0f, 1.0f);
}

// ---- Photo reflector -------------------------------------------------------------------------------

inline void ReflectorPixel(const SOperatorJob& job, const SBandSums& b, int x, int y, const float c[3], float light,
                           float e[3])
{
    const float y0 = job.lummap[size_t(y) * size_t(job.width) + size_t(x)];
    float gx, gy;
    FootprintSlope(job, b, x, y, y0, 1.0f, gx, gy);
    const float cosA = (gx * job.lightx + gy * job.lighty + 0.125f * job.lightz) /
                       (std::sqrt(gx * gx + gy * gy + 0.015625f) * light);
    const float k = MP_Pow(std::fabs(cosA), 4.001f) * (4.001f * 0.5f + 1.0f) * y0 * 0.95f * light;
    const float* col = job.tonecolor;
    const float m = MP_MaxF(MP_MaxF(col[0], col[1]), col[2]) + 0.001f;
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] + col[i] / m * k;
}

// ---- Tasks -------------------------------------------------------------------------------------------

template <int Mode>
inline void LightEffect(const SOperatorJob& job, const SBandSums& b, const MP_Params* p, int x, int y,
                        const float c[3], float light, float e[3])
{
    if (Mode == eLM_TUNER) {
        const float a = TunerGain(job, b, x, y, light);
        e[0] = a * c[0];
        e[1] = a * c[1];
        e[2] = a * c[2];
    } else if (Mode == eLM_RELIEF) {
        ReliefPixel(job, b, p, x, y, c, light, e);
    } else {
        ReflectorPixel(job, b, x, y, c, light, e);
    }
}

template <int Mode>
void LightComposeTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float light = LightLength(job);
    const size_t w = size_t(job.width);
    const SBandSums sums(job, t.y0, t.y1);
    ComposeRows(t, [&](const float s[3], float e[3], size_t i) {
        const size_t px = i / 3;
        LightEffect<Mode>(job, sums, p, int(px % w), int(px / w), s, light, e);
    });
}

template <int Mode>
void LightDirectTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float light = LightLength(job);
    const SBandSums sums(job, t.y0, t.y1);
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t row = size_t(y) * size_t(job.width) * 3;
        for (int x = 0; x < job.width; ++x) {
            const unsigned short* in = job.source + row + size_t(x) * 3;
            unsigned short* out = job.dest + row + size_t(x) * 3;
            if (Mode == eLM_TUNER) {
                // On the 16-bit values, saturating.
                const float a = TunerGain(job, sums, x, y, light);
                out[0] = Sat16(a * float(in[0]));
                out[1] = Sat16(a * float(in[1]));
                out[2] = Sat16(a * float(in[2]));
                continue;
            }
            const float c[3] = {float(in[0]) * MP_INV65535, float(in[1]) * MP_INV65535, float(in[2]) * MP_INV65535};
            float e[3];
            LightEffect<Mode>(job, sums, p, x, y, c, light, e);
            for (int k = 0; k < 3; ++k)
                e[k] = MP_ClampF(e[k], 0.0f, 1.0f);
            Store(out, e);
        }
    }
}

void Luminance16Task(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const int64_t wr = int(p->lumr * 16384.0f), wg = int(p->lumg * 16384.0f), wb = int(p->lumb * 16384.0f);
    const size_t first = size_t(t.y0) * size_t(job.width), end = size_t(t.y1) * size_t(job.width);
    for (size_t i = first; i < end; ++i) {
        const unsigned short* px = job.source + i * 3;
        const int64_t l = (px[0] * wr + px[1] * wg + px[2] * wb) >> 15;
        job.lummap16[i] = static_cast<unsigned short>(l < 0 ? 0 : (l > 32767 ? 32767 : l));
    }
}

void Luminance16ToFloatTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const size_t first = size_t(t.y0) * size_t(job.width), end = size_t(t.y1) * size_t(job.width);
    for (size_t i = first; i < end; ++i)
        job.lummap[i] = float(job.lummap16[i]) * 3.0517578e-05f;
}

// ---- Driver helpers -------------------------------------------------------------------------------------

bool Overlaps(const void* a, const void* b, size_t bytes)
{
    const auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bytes && pb < pa + bytes;
}

// Widest column offset the footprint reaches: max(r, lx_max), within the tables.
int Reach(int r, const MP_Params* params)
{
    const int reach = params->lx_max > r ? params->lx_max : r;
    return reach > MP_KERNEL_WEIGHT_RADIUS ? MP_KERNEL_WEIGHT_RADIUS : reach;
}

// Scratch of the run: the maps (mapBytes per pixel) and, in panorama mode,
// the column table, in the thread's scratch block (or a block of its own when
// the caller's images live there). Null when it cannot be had; nothing is
// written then.
struct SLightScratch
{
    unsigned char* block = nullptr;
    void* own = nullptr;
    int* wrap = nullptr;
    int reach;

    SLightScratch(int width, int height, const unsigned short* source, const unsigned short* dest,
                  const MP_Params* params, int r, int mapBytes)
        : reach(Reach(r, params))
    {
        const uint64_t pixels = uint64_t(MP_PixelCount(width, height));
        if (pixels == 0)
            return;
        const bool panorama = MP_GetPanoramaMode() != 0;
        const uint64_t imageBytes = pixels * 6;
        const uint64_t wrapOffset = (pixels * uint64_t(mapBytes) + 7) & ~uint64_t(7);
        const uint64_t bytes = wrapOffset + (panorama ? (uint64_t(width) + 2 * uint64_t(reach)) * sizeof(int) : 0);
        block = reinterpret_cast<unsigned char*>(MP_GetBuffer(bytes));
        if (block && (Overlaps(block, source, imageBytes) || Overlaps(block, dest, imageBytes)))
            block = static_cast<unsigned char*>(own = MP_Alloc(bytes));
        if (!block || !panorama)
            return;
        // Column x + kx, for -reach <= x + kx < width + reach, modulo the width.
        wrap = reinterpret_cast<int*>(block + wrapOffset) + reach;
        for (int64_t j = -reach; j < int64_t(width) + reach; ++j) {
            const int64_t c = j % width;
            wrap[j] = int(c < 0 ? c + width : c);
        }
    }
    ~SLightScratch() { MP_Free(own); }
    SLightScratch(const SLightScratch&) = delete;
    SLightScratch& operator=(const SLightScratch&) = delete;
};

bool Valid(int width, int height, const unsigned short* source, const unsigned short* dest, const MP_Params* params)
{
    return width > 0 && height > 0 && source && dest && params;
}

// Kernel radius from a slider fraction times the given span, at least 1,
// within the weight tables.
int KernelRadius(float fraction, const MP_Params* params)
{
    const float v = fraction * params->previewscalingfactor * params->unit_kernel_multiplier;
    const int r = v >= float(MP_KERNEL_WEIGHT_RADIUS) ? MP_KERNEL_WEIGHT_RADIUS : int(v);
    return r < 1 ? 1 : r;
}

// Weights W[k] and |W[k]| for |k| <= reach, every offset the footprint reads.
template <class Weight>
void FillKernelWeights(int reach, Weight weight)
{
    for (int k = -reach; k <= reach; ++k) {
        const float v = weight(k);
        g_afKernelWeight[MP_KERNEL_WEIGHT_RADIUS + k] = v;
        g_afKernelWeightAbs[MP_KERNEL_WEIGHT_RADIUS + k] = std::fabs(v);
    }
}

// exp(-k^2 / r^2) weights of the tuner (tuner order) and the reflector.
void FillGaussWeights(int r, int reach, bool reflector)
{
    const float rr = float(r * r);
    FillKernelWeights(reach, [&](int k) {
        const float e = std::exp(-float(k * k) / rr);
        return reflector ? e * MP_Sign(float(k)) / (rr * kPi) : MP_Sign(float(k)) / (kPi * rr) * e;
    });
}

void RunRows(TaskFunc task, MP_Params* params, int height, int bands)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunBands(task, &t, height, bands);
}

// Resets the job for a run: kernel radius r, the light from the position
// row (offsets from the centre times spread, height z), the luminance map at
// the start of the scratch.
void BeginLight(const SLightScratch& scratch, int width, int height, unsigned short* source, unsigned short* dest,
                MP_Params* params, int layerRow, int r, const float* position, float spread, float z)
{
    MP_BeginOperatorJob(width, height, source, dest, params, layerRow, layerRow + 1);
    SOperatorJob& job = g_OperatorJob;
    job.kernelsize = r;
    job.lightx = (position[0] - 0.5f) * spread;
    job.lighty = (position[1] - 0.5f) * spread;
    job.lightz = z;
    job.lummap = reinterpret_cast<float*>(scratch.block);
}

// The run after the tables: composing or direct task, progress after every pass.
template <int Mode>
void RunLight(MP_Params* params, int height, const SLightScratch& scratch)
{
    SLightFrame& f = s_Frame;
    f.lx = params->lx + MP_MAX_KERNEL_HEIGHT;
    f.wrap = scratch.wrap;
    f.reach = scratch.reach;
    // Column sums need rows whose half-widths (as read) are symmetric and
    // narrow away from the centre row.
    const int r = g_OperatorJob.kernelsize;
    auto width = [&](int j) {
        const int l = f.lx[j];
        return l < 0 ? 0 : (l > f.reach ? f.reach : l);
    };
    bool narrowing = true;
    int64_t samples = 2 * width(0) + 1;
    for (int j = 1; j <= r; ++j) {
        narrowing = narrowing && width(j) == width(-j) && width(j) <= width(j - 1);
        samples += 2 * (2 * width(j) + 1);
    }
    // The running sums cost some 2(2r + 1) reads with poorer locality: they
    // pay off for footprints of many samples.
    const bool many = samples > 16 * (2 * int64_t(r) + 1);
    f.columnSums = narrowing && (s_iFootprintForm == 2 || (s_iFootprintForm == 0 && many));
    for (int k = 0; k <= f.reach; ++k) {
        f.rows[k] = -1;
        for (int j = 0; j <= r && width(j) >= k; ++j)
            f.rows[k] = j;
    }
    const TaskFunc task =
        MP_OperatorNeedsComposition(g_OperatorJob, params) ? LightComposeTask<Mode> : LightDirectTask<Mode>;
    MP_RunOperatorMultiPass(task, params, height, 1);
    s_Frame.wrap = nullptr;
}

}  // namespace

void MP_SetLightFootprintForm(int form)
{
    s_iFootprintForm = form;
}

// ---- Shared band tasks -----------------------------------------------------------------------------------

void MP_PowerCurveTableTask(TaskFuncParams t)
{
    const float e = static_cast<const SOperatorJob*>(t.job)->lightexponent;
    const float f = e * 0.5f + 1.0f;
    for (int i = t.y0; i < t.y1; ++i)
        g_afCurveTable[i] = std::pow(float(i) * MP_INV65535, e) * f;
}

void MP_LuminanceFloatMapTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const int64_t wr = int(p->lumr * 16384.0f), wg = int(p->lumg * 16384.0f), wb = int(p->lumb * 16384.0f);
    const size_t first = size_t(t.y0) * size_t(job.width), end = size_t(t.y1) * size_t(job.width);
    for (size_t i = first; i < end; ++i) {
        const unsigned short* px = job.source + i * 3;
        job.lummap[i] = float((px[0] * wr + px[1] * wg + px[2] * wb) >> 14) * MP_INV65535;
    }
}

// ---- Drivers ------------------------------------------------------------------------------------------------

int MP_calcPixelLightTuner(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    if (!Valid(width, height, source, dest, params))
        return 0;
    MP_OperatorLock lock;
    const int r = KernelRadius(params->p[0][0] * 50.0f, params);
    SLightScratch scratch(width, height, source, dest, params, r, sizeof(float));
    if (!scratch.block)
        return -1;
    BeginLight(scratch, width, height, source, dest, params, 3, r, params->p[2], 0.5f, 0.1f);
    g_OperatorJob.lightexponent = params->p[1][0] * 2.0f + 0.001f;
    RunRows(MP_LuminanceFloatMapTask, params, height, MP_MT_GetBandCount());
    FillGaussWeights(r, scratch.reach, false);
    RunRows(MP_PowerCurveTableTask, params, MP_CURVE_TABLE_SIZE, MP_GetThreadCount());
    RunLight<eLM_TUNER>(params, height, scratch);
    return 0;
}

int MP_calcPixelSoftRelief(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    if (!Valid(width, height, source, dest, params))
        return 0;
    MP_OperatorLock lock;
    const int r = KernelRadius(params->p[0][0] * 50.0f, params);
    SLightScratch scratch(width, height, source, dest, params, r, sizeof(float) + sizeof(unsigned short));
    if (!scratch.block)
        return -1;
    BeginLight(scratch, width, height, source, dest, params, 6, r, params->p[4], 0.95f, 0.1f);
    SOperatorJob& job = g_OperatorJob;
    job.lightexponent = params->p[1][0] * 1.5f + 0.001f;
    job.toneamount = params->p[3][0];
    for (int c = 0; c < 3; ++c)
        job.tonecolor[c] = params->p[5][2 + c];
    job.lummap16 = reinterpret_cast<unsigned short*>(scratch.block + uint64_t(width) * uint64_t(height) * sizeof(float));

    const int bands = MP_MT_GetBandCount();
    RunRows(Luminance16Task, params, height, bands);
    // Two box passes of radius rho, wrapping; a failed blur leaves the map as it is.
    const int rho = int(float(width > height ? width : height) * (params->p[2][0] * 0.05f + 0.001f) * 0.5f);
    if (rho > 0) {
        auto blur = std::make_unique<MP_Params>();
        std::memset(blur.get(), 0, sizeof(MP_Params));
        blur->p[0][0] = float(2 * rho);
        blur->p[1][0] = 2.0f;
        auto* map = reinterpret_cast<short*>(job.lummap16);
        (void)MP_BlurGrey16Wrap(width, height, map, map, 2, 2, blur.get());
    }
    RunRows(Luminance16ToFloatTask, params, height, bands);

    FillKernelWeights(scratch.reach,
                      [&](int k) { return MP_Sign(float(k)) * float(r) / float((k < 0 ? -k : k) + 1); });
    const int threads = MP_GetThreadCount();
    RunRows(MP_PowerCurveTableTask, params, MP_CURVE_TABLE_SIZE, threads > 16 ? 16 : threads);
    RunLight<eLM_RELIEF>(params, height, scratch);
    return 0;
}

int MP_calcPixelAddReflector(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    if (!Valid(width, height, source, dest, params))
        return 0;
    MP_OperatorLock lock;
    const int r = KernelRadius(25.0f, params);
    SLightScratch scratch(width, height, source, dest, params, r, sizeof(float));
    if (!scratch.block)
        return -1;
    BeginLight(scratch, width, height, source, dest, params, 2, r, params->p[0], 0.5f, 0.15f);
    g_OperatorJob.lightexponent = 4.001f;
    for (int c = 0; c < 3; ++c)
        g_OperatorJob.tonecolor[c] = params->p[1][2 + c];
    RunRows(MP_LuminanceFloatMapTask, params, height, MP_MT_GetBandCount());
    FillGaussWeights(r, scratch.reach, true);
    RunLight<eLM_REFLECTOR>(params, height, scratch);
    return 0;
}
