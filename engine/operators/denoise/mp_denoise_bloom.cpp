// Image glow: each pixel gets a glow from the mean luminance of a wide
// footprint, shaped by its own colour where it is bright and tinted by a
// colour temperature, squared and mixed in by the strength. Neighbours come
// from the luminance plane only, so the destination is written directly.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_lanes.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_vector_loop.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Written by MP_calcPixelImageBloom while it holds the operator lock and before the passes start;
// the workers only read it.
MP_Footprint g_Bloom{1, 1};

// sqrt(i / 65535), built once.
const float* SqrtTable()
{
    // A local static is initialised once even when several threads arrive together, and late
    // comers wait for it. Entry 16384 holds about 0.5.
    static const float* table = [] {
        static float t[MP_CURVE_TABLE_SIZE];
        for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
            t[i] = std::sqrt(static_cast<float>(i) * MP_INV65535);
        return t;
    }();
    return table;
}

// Sums of a pixel's walk: radially weighted luminance and the weights.
struct SBloomSums
{
    // Weighted sum on the 0..65535 scale of the plane; BloomPixel divides it by Wt and brings it
    // to the unit scale.
    float A;
    float Wt;
};

void BloomSumsPixel(const MP_OperatorJob& job, int x, int y, bool panorama, const MP_Params* p, SBloomSums& s)
{
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    float A = 0.0f, Wt = 0.0f;
    MP_FootprintWalk(x, y, job.width, job.height, g_Bloom, p->lx, panorama, [&](int cx, int cy, int kx, int ky) {
        // This s is the weight of one sample and hides the output parameter, which is written
        // after the walk.
        const float s = MP_RadialWeight(kx, ky);
        A += s * static_cast<float>(plane[static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx)]);
        Wt += s;
    });
    s = SBloomSums{A, Wt};
}

#if defined(__x86_64__) || defined(__i386__)
// BloomSumsPixel of pixels x .. x + 7 (x + 7 < width) in AVX2 lanes, each
// lane adding the same products in the same order.
__attribute__((target("avx2"))) void BloomSumsOct(const MP_OperatorJob& job, int x, int y, bool panorama,
                                                  const MP_Params* p, SBloomSums s[8])
{
    const unsigned short* plane = job.lummap16;
    __m256 A = _mm256_setzero_ps(), Wt = _mm256_setzero_ps();
    // One step of the walk for eight pixels. With keep null the lanes read eight consecutive
    // columns from c on; otherwise lane j reads column cols[j] and keep[j] says whether it counts.
    // The columns of dropped lanes are read too, so they must lie inside the row, and keep must be
    // 32-byte aligned for the load below.
    auto tap = [&](std::size_t row, int c, float radial, const int* cols, const int* keep)
                   __attribute__((target("avx2"))) {
        __m256 wt = _mm256_set1_ps(radial);
        __m128i lum;
        if (!keep) {
            lum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + row + c));
        } else {
            alignas(16) unsigned short l[8];
            for (int j = 0; j < 8; ++j)
                l[j] = plane[row + static_cast<std::size_t>(cols[j])];
            lum = _mm_load_si128(reinterpret_cast<const __m128i*>(l));
            // A mask of all ones leaves the radial weight as it is and zero clears it, so a
            // dropped lane adds 0 to both sums.
            wt = _mm256_and_ps(wt, _mm256_castsi256_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(keep))));
        }
        A = _mm256_add_ps(A, _mm256_mul_ps(wt, _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(lum))));
        Wt = _mm256_add_ps(Wt, wt);
    };
    denoise::WalkLanes<8>(x, y, job.width, job.height, g_Bloom, p->lx, panorama, tap);
    alignas(32) float a[8], w[8];
    _mm256_store_ps(a, A);
    _mm256_store_ps(w, Wt);
    for (int j = 0; j < 8; ++j)
        s[j] = SBloomSums{a[j], w[j]};
}

#else
// Leaves the sums untouched, so the lane count has to be 1 wherever this variant is built.
void BloomSumsOct(const MP_OperatorJob&, int, int, bool, const MP_Params*, SBloomSums*) {}
#endif

// The sums of a task's pixels, eight at a time where the processor allows.
auto BloomRowSums(const MP_OperatorJob& job, const MP_Params* p, bool panorama)
{
    // The relaxed load is enough because the setting is a plain number that guards no other data.
    const int lanes = g_ImageBloomLanes.load(std::memory_order_relaxed) >= 8 && MP_CpuHasAVX2() ? 8 : 1;
    // Both closures refer to job and p instead of copying the records, so these must outlive the
    // returned object. In the tasks they belong to the running job.
    auto group = [&job, p, panorama](int x, int y, SBloomSums* s) { BloomSumsOct(job, x, y, panorama, p, s); };
    auto one = [&job, p, panorama](int x, int y, SBloomSums& s) { BloomSumsPixel(job, x, y, panorama, p, s); };
    return denoise::CLaneRowSums<SBloomSums, 8, decltype(group), decltype(one)>(job.width, lanes, group, one);
}

// Glow result of pixel (x, y) of source S into F from its sums (mask curve
// applied); false when the walk visited nothing (the pixel is kept).
inline bool BloomPixel(const MP_OperatorJob& job, const float* root, int x, int y, const SBloomSums& sums,
                       const float S[3], float F[3])
{
    // Written as a negated comparison so that a NaN weight sum also keeps the pixel.
    if (!(sums.Wt > 0.0f))
        return false;
    const int Yc = job.lummap16[static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) +
                                static_cast<std::size_t>(x)];
    // Weighted mean on the unit scale: luminances 65535 and 0 with weights 1 and 3 give 0.25.
    const float mu = sums.A * ((1.0f / sums.Wt) * MP_INV65535);
    const float y0 = static_cast<float>(Yc) * MP_INV65535;
    const float K = root[Yc];
    // The 0.001 keeps the quotient finite for a black pixel.
    const float q = 1.0f / (y0 + 0.001f);
    const float e = job.strength, m = MP_MaskCurveTable[Yc];
    for (int c = 0; c < 3; ++c) {
        // K blends two glows of brightness mu: the pixel's own colour scaled to mu where it is
        // bright, plain grey where it is dark. For a grey pixel of 0.25, mu 0.4 and a neutral
        // tint, K is 0.5 and G about 0.199 + 0.2 = 0.399.
        const float G = (mu * S[c] * q * K + (1.0f - K) * mu) * job.tonecolor[c];
        // Squaring G holds back the glow of dark surroundings. With G 0.399, S 0.25 and e 0.5, v
        // is about 0.135 + 0.125 = 0.26.
        const float v = G * 1.7f * G * e + (1.0f - e) * S[c];
        F[c] = v * m + S[c] * (1.0f - m);
    }
    return true;
}

}  // namespace

// Each weight is 1 plus the mean of the temperature colour minus that channel, so the weights
// average about 1 and the tint runs opposite to the temperature colour. A colour of (1.0, 0.8,
// 0.6) gives about (0.8, 1.0, 1.2), a bluish glow.
void MP_ImageBloomTint(float kelvin, float weights[3])
{
    float t[3];
    GetRGBFromTemperatur(kelvin, &t[0], &t[1], &t[2]);
    const float v = (t[1] + t[0] + t[2]) * 0.33333f + 1.0f;
    for (int c = 0; c < 3; ++c)
        weights[c] = v - t[c];
}

void MP_MT_ImageBloomTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    const float* root = SqrtTable();
    auto sums = BloomRowSums(job, t.params, panorama);
    MP_DeNoiseFootprintRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return BloomPixel(job, root, x, y, sums.At(x, y), S, F);
    });
}

// Same glow inside the blend chain. BloomPixel still takes the centre luminance from the plane,
// not from the S handed in here.
void MP_MT_ImageBloomBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    const float* root = SqrtTable();
    auto sums = BloomRowSums(job, t.params, panorama);
    MP_DeNoiseFootprintBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return BloomPixel(job, root, x, y, sums.At(x, y), S, F);
    });
}

int MP_calcPixelImageBloom(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_calcFootprint(MP_DeNoiseFootprintRadius(params, 0, 500.0f), params);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    unsigned short* plane = MP_GetBuffer(pixels * 2);
    // Without its colour map the plane takes the fixed luminance weights.
    auto* colmap = static_cast<unsigned short*>(MP_GetLuminancePerPixelFlags() > 0 ? MP_Alloc(pixels * 6) : nullptr);
    // Only the plane is essential. If the colour map cannot be allocated, the run goes on as if
    // none were wanted.
    if (!plane) {
        MP_Free(colmap);
        return -1;
    }
    if (colmap)
        MP_TMcalcColmap(params->p[0][0], source, colmap, width, height);
    // Row 2 holds the colour temperature in this operator, so the mask curve, blend and geometry
    // rows are 3, 4 and 5.
    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    job.colmap = colmap;
    job.kernelsize = f.radius;
    g_Bloom = f;
    job.strength = MP_SliderValue(params, 1) * 0.5f;
    MP_RunRadialWeightTable(f.radius, 1.0f / (static_cast<float>(f.radius) * static_cast<float>(f.radius)), params);
    job.maskrow = 3;
    job.tablekind = eFT_MASK;
    MP_RunTableTask(MP_MT_SplineTableTask, params);
    // Has to finish before the passes, since both the neighbour sums and the centre luminance come
    // from this plane.
    MP_RunLuminancePlane(MP_MT_BloomLuminancePlaneTask, params, height);
    // Slider 0 means 1000 K, 0.5 means 8750 K and 1 means 16500 K.
    MP_ImageBloomTint(MP_SliderValue(params, 2) * 15500.0f + 1000.0f, job.tonecolor);
    // Builds the table on this thread, so that no worker has to wait for it inside a pass.
    SqrtTable();
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(job, params) ? MP_MT_ImageBloomBlendTask : MP_MT_ImageBloomTask,
                            params, height, 1);
    MP_Free(colmap);
    return 0;
}
