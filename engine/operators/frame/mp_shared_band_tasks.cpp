/*
 * Band tasks of two kinds: one lays an effect image over the source, the other fills lookup tables
 * and a four-channel float image. Each task works on the range y0..y1 of its parameters, which
 * means image rows, table entries or signed kernel rows depending on the task. The blend tasks
 * pick a block loop, a pixel loop or the shape loop from the layer method and the geometry flag.
 * Several fill tasks write the same shared table, so the one run last decides what it holds, and a
 * table must be complete before a task that reads it starts.
 */
#include "engine/operators/frame/mp_shared_band_tasks.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>

float g_afSharedMirrorLUT[2 * MP_CURVE_TABLE_SIZE];
float g_afWeightTable2D[MP_WEIGHT_TABLE_2D_SIDE * MP_WEIGHT_TABLE_2D_SIDE];

namespace {

// Normal (0) and lighten (1) work on each channel alone: a block of values at
// a time, read into local arrays first (the output may be the effect image),
// with the operations of MP_calcLayerMethodOpacity in its order.
constexpr std::size_t kBlendBlock = 384;

// M and Mix are compile-time constants, so the loops carry no method test at run time. n must not
// exceed kBlendBlock, the size of the local arrays.
template <int M, bool Mix>
MP_VECTOR_LOOP void BlendValueBlock(const unsigned short* src, const unsigned short* eff, unsigned short* out,
                                    std::size_t n, float opacity)
{
    float S[kBlendBlock], E[kBlendBlock];
    for (std::size_t j = 0; j < n; ++j) {
        S[j] = static_cast<float>(src[j]) * MP_INV65535;
        E[j] = static_cast<float>(eff[j]) * MP_INV65535;
    }
    const float k = 1.0f - opacity;
    for (std::size_t j = 0; j < n; ++j) {
        float e = E[j];
        // Lighten keeps the larger of source and effect, before the opacity mix: S = 0.6, E = 0.4
        // at opacity 0.5 stays 0.6.
        if (M == 1)
            e = S[j] >= e ? S[j] : e;
        if (Mix)
            e = k * S[j] + opacity * e;
        // A NaN fails the comparison and becomes 0, so the integer cast below gets a value within
        // 0..65535.
        const float v = e > 0.0f ? e : 0.0f;
        E[j] = v < 1.0f ? v : 1.0f;
    }
    for (std::size_t j = 0; j < n; ++j)
        out[j] = static_cast<unsigned short>(static_cast<int>(E[j] * 65535.0f));
}

template <int M, bool Mix>
void BlendValueRows(const SOperatorJob& job, std::size_t begin, std::size_t end)
{
    // Steps count channel values, not pixels: 300 pixels are 900 values, in blocks of 384, 384 and
    // 132.
    for (std::size_t i = begin; i < end; i += kBlendBlock)
        BlendValueBlock<M, Mix>(job.source + i, job.effect + i, job.dest + i, std::min(kBlendBlock, end - i),
                                job.layeropa);
}

// Rows without shapes: the shape blend at opacity 1 gives the layered colour
// itself (0 S + 1 L with S, L within 0..1), so it is left out. M >= 0 fixes
// the layer method at compile time.
template <int M>
void BlendEffectImagePlainRows(const SOperatorJob& job, int y0, int y1)
{
    if constexpr (M == 0 || M == 1) {
        const std::size_t row = static_cast<std::size_t>(job.width) * 3;
        const std::size_t begin = static_cast<std::size_t>(y0) * row, end = static_cast<std::size_t>(y1) * row;
        // From opacity 1 on the mix is left out, so values above 1 act like 1 here.
        if (job.layeropa < 1.0f)
            BlendValueRows<M, true>(job, begin, end);
        else
            BlendValueRows<M, false>(job, begin, end);
        return;
    }
    // With M = -1 the method comes from the job record at run time.
    const int method = M >= 0 ? M : job.layertype;
    const std::size_t w = static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(y1) * w * 3;
    for (std::size_t i = static_cast<std::size_t>(y0) * w * 3; i < end; i += 3) {
        // Both read before the write: the output may be the effect image.
        float S[3], E[3], L[3];
        MP_UnitLoad(S, job.source + i);
        MP_UnitLoad(E, job.effect + i);
        MP_calcLayerMethodOpacity(L, S, E, method, job.layeropa);
        unsigned short* out = job.dest + i;
        for (int c = 0; c < 3; ++c)
            out[c] = MP_UnitStore(L[c]);
    }
}

// G is the geometry row whose shapes are evaluated. job.geometryrow is not read here, so a driver
// chooses the row by choosing the task.
template <int G>
void BlendEffectImageGeo(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const int w = job.width, h = job.height;
    // Null params count as no shapes, so the plain paths must work from the job record alone.
    const bool geometry = params && params->geometry_needed != 0;
    if (!geometry) {
        switch (job.layertype) {
        case 0:
            BlendEffectImagePlainRows<0>(job, t.y0, t.y1);
            break;
        case 1:
            BlendEffectImagePlainRows<1>(job, t.y0, t.y1);
            break;
        default:
            BlendEffectImagePlainRows<-1>(job, t.y0, t.y1);
            break;
        }
        return;
    }
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) * 3;
            // Both read before the write: the output may be the effect image.
            float S[3], E[3];
            MP_UnitLoad(S, job.source + i);
            MP_UnitLoad(E, job.effect + i);
            unsigned short* out = job.dest + i;
            const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, G, params) : 1.0f;
            // The source has to be written even where no shape reaches: if dest is the effect
            // image, skipping the pixel would leave the effect visible there.
            if (u <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    out[c] = MP_UnitStore(S[c]);
                continue;
            }
            float L[3], D[3];
            // Layer method and opacity come first and give L; the shape weight u then blends L
            // against the untouched source.
            MP_calcLayerMethodOpacity(L, S, E, job.layertype, job.layeropa);
            MP_calcGeometryMethodBlend(D, S, L, u);
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(D[c]);
        }
}

// Table entries [y0, y1) of a task, limited to 0..65536.
inline int TableFirst(const TaskFuncParams& t)
{
    return std::max(0, t.y0);
}
inline int TableEnd(const TaskFuncParams& t)
{
    return std::min(MP_CURVE_TABLE_SIZE, t.y1);
}

void FillSplineRow(const TaskFuncParams& t, float* table, int row)
{
    // Without params or with an empty range the table keeps its former content.
    if (!t.params || TableEnd(t) <= TableFirst(t))
        return;
    const float* p = t.params->p[row];
    // The row holds six points as interleaved pairs, p[0] with p[1] and so on; the call takes the
    // six even entries first, then the six odd ones.
    MP_cubicSplineFillTable(TableFirst(t), TableEnd(t), table, p[0], p[2], p[4], p[6], p[8], p[10], p[1], p[3], p[5],
                            p[7], p[9], p[11]);
}

} // namespace

void MP_BlendEffectImageBandGeo3(TaskFuncParams t) { BlendEffectImageGeo<3>(t); }
void MP_BlendEffectImageBandGeo4(TaskFuncParams t) { BlendEffectImageGeo<4>(t); }
void MP_BlendEffectImageBandGeo5(TaskFuncParams t) { BlendEffectImageGeo<5>(t); }
void MP_BlendEffectImageBandGeo6(TaskFuncParams t) { BlendEffectImageGeo<6>(t); }
void MP_BlendEffectImageBandGeo7(TaskFuncParams t) { BlendEffectImageGeo<7>(t); }
void MP_BlendEffectImageBandGeo8(TaskFuncParams t) { BlendEffectImageGeo<8>(t); }
void MP_BlendEffectImageBandGeo9(TaskFuncParams t) { BlendEffectImageGeo<9>(t); }

// Uses one multiplication per entry where MP_FillSineLUTBand uses three, so the last bits of the
// two tables can differ. Both write g_afSharedLUT.
void MP_FillSinTableBand(TaskFuncParams t)
{
    const float c = 9.5875264e-05f;
    for (int i = TableFirst(t); i < TableEnd(t); ++i)
        g_afSharedLUT[i] = std::sin(static_cast<float>(i) * c);
}

void MP_FillSineLUTBand(TaskFuncParams t)
{
    // 65537 / 2^32 is 1/65535 to within float precision and is exact as a float; entry 65535 times
    // k rounds to 1.
    const float k = 65537.0f / 4294967296.0f;
    for (int i = TableFirst(t); i < TableEnd(t); ++i)
        g_afSharedLUT[i] = std::sin(static_cast<float>(i) * k * 2.0f * 3.1415927f);
}

void MP_FillSplineTableBand(TaskFuncParams t)
{
    FillSplineRow(t, g_afSharedLUT, 3);
}

// The curve of row 3 again, but in the second table, which leaves g_afSharedLUT free for another
// one.
void MP_FillSplineMaskTableBand(TaskFuncParams t)
{
    FillSplineRow(t, g_afSharedLUT2, 3);
}

// Takes row 2 and overwrites what MP_FillSplineMaskTableBand left in g_afSharedLUT2, so a run can
// hold just one of the two.
void MP_FillCurveTableBand(TaskFuncParams t)
{
    FillSplineRow(t, g_afSharedLUT2, 2);
}

void MP_FillPowerTableBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float k = 65537.0f / 4294967296.0f;
    // With exponent 2, entry 32768 is about 0.25. Entry 0 is 1 for exponent 0 and infinite for a
    // negative one.
    for (int i = TableFirst(t); i < TableEnd(t); ++i)
        g_afSharedLUT[i] = std::pow(static_cast<float>(i) * k, job.exponent);
}

// y0 and y1 are row offsets from the kernel centre: for r = 3 the bands must cover -3 up to an end
// of 4. Weights outside the square -r..r are not touched.
void MP_FillGaussWeightTableBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int r = std::clamp(job.kernelsize, 0, 500);
    const float k = job.tableconstant;
    for (int dy = std::max(t.y0, -r); dy < std::min(t.y1, r + 1); ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // The squared distance scaled by k is the index into g_afExpLUT, which must be filled
            // by then: dx = 3, dy = 4, k = 100 reads entry 2500.
            const float q = static_cast<float>(dx * dx + dy * dy) * k;
            // NaN and negative factors read entry 0; large ones the last entry.
            const int e = q > 0.0f ? (q < 65535.0f ? static_cast<int>(q) : 65535) : 0;
            MP_WeightTable2D(dy, dx) = g_afExpLUT[e];
        }
}

// Writes four floats per pixel: the three channels still in 0..65535, then the table value at the
// pixel's luminance. Needs params and job.floatimage set.
void MP_FillWeightedFloatRGBBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    // Truncated 14-bit weights can sum to slightly less than 16384: 0.3, 0.59 and 0.11 give 4915 +
    // 9666 + 1802 = 16383, so white reads entry 65531.
    const int wr = static_cast<int>(t.params->lumr * 16384.0f);
    const int wg = static_cast<int>(t.params->lumg * 16384.0f);
    const int wb = static_cast<int>(t.params->lumb * 16384.0f);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width);
    // Without a table in the job the shared one is read, so its fill task must have finished
    // before this one starts.
    const float* lut = job.table ? job.table : g_afSharedLUT;
    for (std::size_t i = first; i < end; ++i) {
        const unsigned short* s = job.source + i * 3;
        float* out = job.floatimage + i * 4;
        // 64-bit sum: weights from a damaged record could overflow 32 bits.
        const long long y = (static_cast<long long>(s[0]) * wr + static_cast<long long>(s[1]) * wg +
                             static_cast<long long>(s[2]) * wb) >> 14;
        out[0] = static_cast<float>(s[0]);
        out[1] = static_cast<float>(s[1]);
        out[2] = static_cast<float>(s[2]);
        // Weights summing above 1 would leave the table: the last entry then.
        out[3] = lut[std::clamp(y, 0LL, static_cast<long long>(MP_CURVE_TABLE_SIZE - 1))];
    }
}
