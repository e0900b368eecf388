// Analog grain: seven grain layers, each built by stamping a small grain
// texture at jittered grid positions with random signed strength (each layer
// a little finer than the one before), summed, tinted and added to the image
// through a masking curve (to the three channels, or to V of HSV or L of
// HSL). The stamps wrap around all four edges.

#include "engine/operators/structure/mp_grain.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kLayers = 7;
constexpr int kFirstGrainSlot = 900;
constexpr int kGrainTextures = 18;
constexpr int kLayerSum = kLayers * kGrainNeutral;  // 228473
// Columns of one stamp: at most 2 f + 2 with f <= 10 (the preview factor is
// limited to 1), so 22; the table leaves room.
constexpr int kStampColumns = 64;

// Data of one run, shared by the stamp and band tasks. The driver fills it before queuing them,
// and the two pointers are valid only until the driver clears them.
struct SAnalogGrainRun
{
    unsigned short* layers;
    const unsigned short* texture;  // green of the slot's pixels, tw * th
    int tw, th;
    int planar;                     // layer t at t * width * height + pixel, else pixel * 7 + t
    float f0;                       // stamp radius before the per-layer shrink
    float I0;                       // stamp strength
    uint32_t seeds[kLayers];
    float tint[3];
    int itint[3];
    SGrainLuma luma;
};
SAnalogGrainRun g_analogGrain;

// The remainder takes the sign of v in C++, so -3 in a width of 100 gives -3 first and 97 after
// the correction.
inline int WrapIndex(int v, int n)
{
    const int m = v % n;
    return m < 0 ? m + n : m;
}

// Stamp task t: the whole image, layer t only.
void AnalogGrainStampTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SAnalogGrainRun& run = g_analogGrain;
    const int layer = t.task_index;
    const int W = job.width, H = job.height, tw = run.tw, th = run.th;
    float f = run.f0;
    // Each turn shrinks the distance of f from 1 by a tenth, so a start of 1 or more never falls
    // below 1. A start of 11 gives 10 for layer 0, 9.1 for layer 1 and about 5.78 for layer 6.
    for (int i = 0; i <= layer; ++i)
        f = f * 0.9f + 0.1f;
    // Scales a signed draw to a stamp strength. At full strength I0 is 1/7 and g about 0.071, so a
    // draw of 16383 gives a = 1165, and a white texel then shifts a layer value by 4659.
    const float g = run.I0 * MP_INV65535 * 32639.0f;
    // Scales a signed draw to at most one stamp radius of jitter in either direction.
    const float j = f * (1.0f / 16384.0f);
    const float hx = static_cast<float>(tw) * 0.5f, hy = static_cast<float>(th) * 0.5f;
    // Texels per image pixel: the stamp's width of 2 f covers the whole texture width, and
    // likewise for the height.
    const float sx = (1.0f / f) * hx, sy = (1.0f / f) * hy;
    const float step = 2.0f * f;
    const std::size_t plane = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
    // Value (xx, yy) of this layer at base[(yy * W + xx) * stride].
    unsigned short* base = run.planar ? run.layers + plane * static_cast<std::size_t>(layer) : run.layers + layer;
    // With the matching base this hides the layout from the loops below. In both layouts a task
    // touches the values of its own layer alone, so the seven tasks need no lock.
    const std::size_t stride = run.planar ? 1 : kLayers;
    std::size_t colOffset[kStampColumns];
    int texColumn[kStampColumns];
    // The layer's random sequence runs serially through its stamps, so the result does not depend
    // on which thread takes the layer or when.
    uint32_t s = run.seeds[layer];
    // A side so long that adding the step no longer moves the float ends
    // the walk there instead of looping for ever.
    for (float cy0 = -f; cy0 < static_cast<float>(H) + f && cy0 + step > cy0; cy0 += step) {
        for (float cx0 = -f; cx0 < static_cast<float>(W) + f && cx0 + step > cx0; cx0 += step) {
            // Every stamp takes three draws in the order x jitter, y jitter, strength. Skipping a
            // draw for some stamps would shift the pattern of all later ones in the layer.
            s = MP_GrainStep(s);
            const int dx = MP_GrainDraw(s) - 16383;
            s = MP_GrainStep(s);
            const int dy = MP_GrainDraw(s) - 16383;
            s = MP_GrainStep(s);
            const int da = MP_GrainDraw(s) - 16383;
            const float cx = static_cast<float>(dx) * j + cx0;
            const float cy = static_cast<float>(dy) * j + cy0;
            const int a = static_cast<int>(static_cast<float>(da) * g);
            const int x0 = static_cast<int>(cx - f), x1 = static_cast<int>(cx + f);
            const int y0 = static_cast<int>(cy - f), y1 = static_cast<int>(cy + f);
            int columns = x1 - x0 + 1;
            if (columns > kStampColumns)
                columns = kStampColumns;
            // The stamp's centre maps to the texture's centre and K falls as x rises, so the
            // texture appears turned by 180 degrees. The first column can land at tw or just
            // beyond and the last below 0, hence the clamp on the texel index.
            float K = (cx - static_cast<float>(x0)) * sx + hx;
            for (int i = 0; i < columns; ++i) {
                // The wrapped offsets are worked out once per stamp, which keeps the remainder out
                // of the pixel loop.
                colOffset[i] = static_cast<std::size_t>(WrapIndex(x0 + i, W)) * stride;
                const int tx = static_cast<int>(K);
                texColumn[i] = tx < 0 ? 0 : (tx > tw - 1 ? tw - 1 : tx);
                K -= sx;
            }
            float Ky = (cy - static_cast<float>(y0)) * sy + hy;
            for (int y = y0; y <= y1; ++y) {
                const int yy = WrapIndex(y, H);
                int ty = static_cast<int>(Ky);
                ty = ty < 0 ? 0 : (ty > th - 1 ? th - 1 : ty);
                Ky -= sy;
                const unsigned short* tex = run.texture + static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw);
                unsigned short* row = base + static_cast<std::size_t>(yy) * static_cast<std::size_t>(W) * stride;
                for (int i = 0; i < columns; ++i) {
                    unsigned short& v = row[colOffset[i]];
                    // The shift rounds down, so opposite strengths are not exact mirrors: a white
                    // texel with a = 1000 adds 3999, with a = -1000 it takes away 4000. The sum is
                    // stored modulo 65536.
                    v = static_cast<unsigned short>(v + ((tex[texColumn[i]] * a) >> 14));
                }
            }
        }
    }
}

// K = the sum of the pixel's seven layer values - 7 * 32639.
inline int LayerSum(std::size_t pixel, std::size_t plane)
{
    // A pixel no stamp has touched holds 32639 in all seven layers, so its sum is 228473 and K is
    // 0. The result lies between -228473 and 230272.
    const SAnalogGrainRun& run = g_analogGrain;
    int sum = 0;
    if (run.planar) {
        const unsigned short* v = run.layers + pixel;
        for (int t = 0; t < kLayers; ++t)
            sum += v[static_cast<std::size_t>(t) * plane];
    } else {
        const unsigned short* v = run.layers + pixel * kLayers;
        for (int t = 0; t < kLayers; ++t)
            sum += v[t];
    }
    return sum - kLayerSum;
}

// c + ((i_c K) >> 14), the product in 64 bits: wrapped layers can reach
// |K| of 230000, and 16384 times that leaves int.
inline int Grained(int c, int weight, int K)
{
    // A weight of 16384 adds K in full. After the shift the value fits int again, and the callers
    // clamp it to 16 bits.
    return c + static_cast<int>((static_cast<long long>(weight) * K) >> 14);
}

// Unlayered variant on the three channels, in integers. The curve is indexed by the luminance of
// the source pixel, not of the grained one, and K is common to the channels, which differ only by
// their tint weight.
void AnalogGrainPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SAnalogGrainRun& run = g_analogGrain;
    const SGrainLuma luma = run.luma;
    const int w = job.width;
    const std::size_t plane = static_cast<std::size_t>(w) * static_cast<std::size_t>(job.height);
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            const unsigned short* px = job.source + 3 * i;
            unsigned short* out = job.dest + 3 * i;
            const int m = MP_GrainCurveInt[MP_GrainIndex(luma, px)];
            const int K = LayerSum(i, plane);
            const int r = px[0], g = px[1], b = px[2];
            // The grained value is clamped before the mix; m = 0 returns the source value and m =
            // 16384 the clamped one.
            out[0] = MP_GrainMix(r, MP_GrainClamp16(Grained(r, run.itint[0], K)), m);
            out[1] = MP_GrainMix(g, MP_GrainClamp16(Grained(g, run.itint[1], K)), m);
            out[2] = MP_GrainMix(b, MP_GrainClamp16(Grained(b, run.itint[2], K)), m);
        }
    }
}

// Float counterpart of the plain band for layered runs: it hands the blended colour to the row
// helper instead of writing the destination itself.
void AnalogGrainLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SAnalogGrainRun& run = g_analogGrain;
    const SGrainLuma luma = run.luma;
    const int w = job.width;
    const std::size_t plane = static_cast<std::size_t>(w) * static_cast<std::size_t>(job.height);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        const unsigned short* px = job.source + 3 * i;
        const float I = MP_GrainCurve[MP_GrainIndex(luma, px)];
        const int K = LayerSum(i, plane);
        for (int c = 0; c < 3; ++c)
            F[c] = static_cast<float>(MP_GrainClamp16(Grained(px[c], run.itint[c], K))) * I * MP_INV65535 +
                   (1.0f - I) * S[c];
        return 1.0f;
    });
}

// The model variants: V (or L) moves by ((V + 1) * 0.5 * 4 * K / 7) / 32767,
// so bright pixels get up to twice the grain of black ones; the tint mixes
// the moved colour with the source per channel.
template <int Model>
inline void AnalogModelMove(const float S[3], int K, float out[3], int& index)
{
    const SAnalogGrainRun& run = g_analogGrain;
    float m[3], N[3];
    MP_GrainToModel<Model>(S, m);
    const float V = m[2];
    // The curve is looked up at the component's value before it moves, so these variants do not
    // use the luminance weights. index is an output for the caller's table lookup.
    index = static_cast<int>(V * 65535.0f) & 0xFFFF;
    // For K = 7000 a component of 0 rises by 2000 / 32767, about 0.061, and one of 0.5 by 3000 /
    // 32767, about 0.092. The clamp keeps the result valid for the conversion back.
    m[2] = MP_ClampF(V + ((((V + 1.0f) * 0.5f * 4.0f) * static_cast<float>(K)) / 7.0f) * kGrainInv32767, 0.0f, 1.0f);
    MP_GrainFromModel<Model>(m, N);
    for (int c = 0; c < 3; ++c)
        out[c] = (1.0f - run.tint[c]) * S[c] + N[c] * run.tint[c];
}

// Model variant for unlayered runs: the move is done in floats, then the result is truncated to 16
// bits and mixed by the integer curve.
template <int Model>
void AnalogGrainModelPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    const std::size_t plane = static_cast<std::size_t>(w) * static_cast<std::size_t>(job.height);
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            const unsigned short* px = job.source + 3 * i;
            unsigned short* out = job.dest + 3 * i;
            float S[3], T[3];
            MP_UnitLoad(S, px);
            int index;
            // This call also sets index, so the curve lookup has to follow it.
            AnalogModelMove<Model>(S, LayerSum(i, plane), T, index);
            const int m = MP_GrainCurveInt[index];
            for (int c = 0; c < 3; ++c)
                out[c] = MP_GrainMix(px[c], MP_GrainUnitTo16(T[c]), m);
        }
    }
}

// Model variant for layered runs; everything stays in floats, and the float curve table does the
// masking.
template <int Model>
void AnalogGrainModelLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    const std::size_t plane = static_cast<std::size_t>(w) * static_cast<std::size_t>(job.height);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        float T[3];
        int index;
        AnalogModelMove<Model>(S, LayerSum(i, plane), T, index);
        const float I = MP_GrainCurve[index];
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - I) * S[c] + I * T[c];
        return 1.0f;
    });
}

// Tint of the colour row: all components 0 (or below) reads as white, else
// each divided by the largest.
void AnalogTint(const MP_Params* params, float tint[3])
{
    // Starting at 0 means components that are all negative leave big at 0, which avoids the
    // division. Otherwise only the ratio counts: 0.2, 0.4, 0.1 becomes 0.5, 1, 0.25, so a darker
    // shade of a colour does not weaken the grain.
    float big = 0.0f;
    for (int c = 0; c < 3; ++c) {
        tint[c] = MP_SliderValue(params, 5, 2 + c);
        big = MP_MaxF(big, tint[c]);
    }
    for (int c = 0; c < 3; ++c)
        tint[c] = big > 0.0f ? tint[c] / big : 1.0f;
}

// Common driver of the three variants, where Model 0 stands for grain added directly to the
// channels. It prepares texture, tables and seeds, stamps the layers, then blends them in bands.
template <int Model>
int AnalogGrainDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 6, 7, [&](SOperatorJob& job) {
        // A slider at 0 picks slot 900 and one at 1 picks trunc(17.05) + 900 = 917. The 0.05 keeps
        // a product just under a whole number from truncating to the slot before.
        const int slot =
            static_cast<int>(MP_SliderValue(params, 0) * static_cast<float>(kGrainTextures - 1) + 0.05f) +
            kFirstGrainSlot;
        // The square root lifts low settings: 0.25 already gives half strength. Dividing by 7
        // below shares the strength among the layers.
        const float c = std::pow(MP_SliderValue(params, 1), 0.5f);
        // A preview factor above 1 would grow the stamps past their table.
        const float ps = params->previewscalingfactor;
        const float scale = ps > 0.0f ? (ps < 1.0f ? ps : 1.0f) : 0.0f;
        SAnalogGrainRun& run = g_analogGrain;
        // Slider values of 0..1 give radii from 1 to 11, for example 0.25 at full scale gives
        // 0.125 * 10 + 1 = 2.25. The added 1 keeps the radius away from zero, by which the stamp
        // task divides.
        run.f0 = std::pow(MP_SliderValue(params, 2), 1.5f) * 10.0f * scale + 1.0f;
        run.I0 = c / 7.0f;
        // The strength takes part in the seeding, so changing it alters the pattern as well as its
        // amplitude. A row value of 0.5 with c = 1 gives 500 + 253 = 753 reshuffles.
        const int Z = MP_GrainReshuffles(params->p[3][0]) + static_cast<int>(253.0f * c);
        AnalogTint(params, run.tint);
        for (int k = 0; k < 3; ++k)
            run.itint[k] = static_cast<int>(run.tint[k] * 16384.0f);

        // The hold lasts to the end of the lambda, so every return path below releases the slot.
        CGrainSlotHold hold(slot);
        if (!hold.Usable())
            return MP_OUTOFMEMORY;
        const MP_ImageSlotView& view = hold.View();
        const std::size_t texels = static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height);
        auto* texture = static_cast<unsigned short*>(MP_Alloc(texels * 2));
        const std::uint64_t values = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        // Fourteen bytes per pixel, about 29 MB for 1920 x 1080. Without a texture no buffer is
        // requested, so the one test below covers both failures; the texture has to be freed here.
        unsigned short* layers = texture ? MP_GetBuffer(values * 2 * kLayers) : nullptr;
        if (!layers) {
            MP_Free(texture);
            return MP_OUTOFMEMORY;
        }

        MP_GrainCurveTables(params, 4);
        const auto* texels16 = static_cast<const unsigned short*>(view.data);
        // Packing the green channel into its own array lets the stamps read one value per texel.
        for (std::size_t i = 0; i < texels; ++i)
            texture[i] = texels16[3 * i + 1];
        // The global generator comes first because the seven layer generators are seeded from its
        // draws. Copying their states into the run keeps the stamp tasks off the shared table.
        MP_GrainSeedGlobal(0);
        MP_GrainSeedGenerators(kLayers, Z);
        for (int t = 0; t < kLayers; ++t)
            run.seeds[t] = static_cast<uint32_t>(MP_GetRandomSeedAt(t));
        // Two bytes of 0x7F make 32639, the neutral value, in either layout. Stamps add to what is
        // there, so this must come before them.
        std::memset(layers, 0x7F, static_cast<std::size_t>(values) * 2 * kLayers);

        run.layers = layers;
        run.texture = texture;
        run.tw = view.width;
        run.th = view.height;
        run.planar = MP_GetAnalogGrainPlanar();
        run.luma = MP_GrainLuma(params);
        TaskFuncParams t{};
        t.params = params;
        t.job = &job;
        t.y0 = 0;
        t.y1 = height;
        t.task_count = kLayers;
        for (int k = 0; k < kLayers; ++k) {
            t.task_index = k;
            MP_MT_RunTask(AnalogGrainStampTask, &t);
        }
        // The bands sum all seven layers at each pixel, so no band may start before the last stamp
        // task has ended.
        MP_MT_WaitForTasks();

        const bool layered = MP_StructureLayered(job, params);
        TaskFunc band;
        if constexpr (Model == 0)
            band = layered ? AnalogGrainLayeredBand : AnalogGrainPlainBand;
        else
            band = layered ? &AnalogGrainModelLayeredBand<Model> : &AnalogGrainModelPlainBand<Model>;
        MP_StructureRunPasses(band, params, &job, height, eSC_EIGHTH);
        // The record outlives the run, so it must not keep pointers to the buffers.
        run.layers = nullptr;
        run.texture = nullptr;
        MP_Free(texture);
        return 0;
    });
}

}  // namespace

int MP_calcPixelAnalogGrain(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return AnalogGrainDriver<0>(width, height, source, dest, params);
}

int MP_calcPixelAnalogHSVGrain(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    return AnalogGrainDriver<eGM_HSV>(width, height, source, dest, params);
}

int MP_calcPixelAnalogHSLGrain(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    return AnalogGrainDriver<eGM_HSL>(width, height, source, dest, params);
}
