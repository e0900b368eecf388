// Film grain: a field of signed offsets from a hash of the pixel position and
// the frame seed, box-blurred with a radius that grows with the image, added
// to all three channels through a masking curve over luminance.

#include "engine/imaging/mp_blur.h"
#include "engine/operators/structure/mp_grain.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cstddef>
#include <memory>

namespace {

// What the band tasks read beside the job block; written by the driver
// before it queues them.
struct SFilmGrainRun
{
    // One signed offset per pixel, width * height in all; the noise pass fills it, the blur
    // smooths it in place and the blend bands read it.
    short* field;
    int amplitude;
    uint32_t seed;
    SGrainLuma luma;
};
SFilmGrainRun g_filmGrain;

// Fills the field from a hash of x, y and the seed alone. f and g start from y in each row and
// advance by a fixed step, so a pixel gets the same value however the rows are split. The unsigned
// products wrap by design of the type, without undefined overflow.
void FilmGrainNoiseBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFilmGrainRun& run = g_filmGrain;
    const int w = job.width, A = run.amplitude;
    const uint32_t seedTerm = run.seed * 12727479u;
    for (int y = t.y0; y < t.y1; ++y) {
        const uint32_t uy = static_cast<uint32_t>(y);
        const uint32_t fStep = uy + 17u, gStep = uy + 11u;
        uint32_t f = 236u + 7u * uy, g = 246u + 13u * uy;
        short* out = run.field + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t h = f * g * 51379u - seedTerm;
            const int v = static_cast<int>((h >> 16) & 32767u);
            // Maps the 15-bit draw to -A up to just below A: with A = 1000 a draw of 0 gives
            // -1000, 16384 gives 0 and 32767 gives 999. A is at most 32767, so the product fits
            // int and the result fits short.
            out[x] = static_cast<short>(((v * A) >> 14) - A);
            f += fStep;
            g += gStep;
        }
    }
}

inline const short* FieldRow(int y, int w)
{
    return g_filmGrain.field + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
}

// Adds the offsets at full strength without a curve lookup, for runs whose curve points are all at
// least 1.
void FilmGrainDirectBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        const short* d = FieldRow(y, w);
        for (int x = 0; x < w; ++x) {
            const int g = d[x];
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = static_cast<unsigned short>(MP_GrainClamp16(in[3 * x + c] + g));
        }
    }
}

// Mixes the grained pixel with its source by the curve at the source luminance. The channels share
// one offset, so away from the limits the grain is grey.
void FilmGrainMaskedBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SGrainLuma luma = g_filmGrain.luma;
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        const short* d = FieldRow(y, w);
        for (int x = 0; x < w; ++x) {
            const unsigned short* px = in + 3 * x;
            const int m = MP_GrainCurveInt[MP_GrainIndex(luma, px)];
            const int g = d[x];
            const int r = px[0], gr = px[1], b = px[2];
            out[3 * x] = MP_GrainMix(r, MP_GrainClamp16(r + g), m);
            out[3 * x + 1] = MP_GrainMix(gr, MP_GrainClamp16(gr + g), m);
            out[3 * x + 2] = MP_GrainMix(b, MP_GrainClamp16(b + g), m);
        }
    }
}

void FilmGrainLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SGrainLuma luma = g_filmGrain.luma;
    const int w = job.width;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        const unsigned short* px = job.source + 3 * i;
        const float I = MP_GrainCurve[MP_GrainIndex(luma, px)];
        const int g = g_filmGrain.field[i];
        // The clamped sum is scaled to the 0..1 range of S before the mix, and since the mask is
        // already in F the lambda returns 1.
        for (int c = 0; c < 3; ++c)
            F[c] = static_cast<float>(MP_GrainClamp16(px[c] + g)) * I * MP_INV65535 + (1.0f - I) * S[c];
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelAddGrain(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 3, 4, [&](SOperatorJob& job) {
        // Strength and radius follow the longer side, so the grain keeps its proportion to the
        // image. With a side of 4000 and a slider at 0.1, a is 3277.6 and A becomes 3277; the cap
        // keeps the offsets within short.
        const float m = MP_MaxF(static_cast<float>(width), static_cast<float>(height));
        const float a = m * (MP_SliderValue(params, 0) * 32766.0f) / 4000.0f + 1.0f;
        const int A = a < 32767.0f ? static_cast<int>(a) : 32767;
        // A side of 4000 with the slider at 1 gives a radius of 95. Small images and low settings
        // end at the minimum of 1, and q steps from 1 to 2 and 3 as r reaches 2 and 3.
        const float r = MP_MaxF(m * (MP_SliderValue(params, 1) * 0.05f) * 0.48f - 1.0f, 1.0f);
        const int q = r >= 3.0f ? 3 : (r >= 2.0f ? 2 : 1);
        const uint32_t S = MP_GrainSeedGlobal(0);

        // The field, and beside it the blur's intermediate map (the panorama
        // blur brings its own).
        const bool panorama = MP_GetPanoramaMode() != 0;
        const std::uint64_t values = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        // Outside panorama mode the buffer holds two maps of width * height, and the second, from
        // field + values on, is the blur's working space.
        short* field = reinterpret_cast<short*>(MP_GetBuffer(values * 2 * (panorama ? 1 : 2)));
        if (!field)
            return MP_OUTOFMEMORY;

        g_filmGrain.field = field;
        g_filmGrain.amplitude = A;
        g_filmGrain.seed = S;
        g_filmGrain.luma = MP_GrainLuma(params);
        MP_GrainCurveTables(params, 2);
        // The field has to be complete before the blur, which takes in neighbouring pixels from
        // other bands.
        MP_StructureRunPasses(FilmGrainNoiseBand, params, &job, height, eSC_NONE);

        int rc;
        if (panorama) {
            // This blur reads its settings from a parameter record, so a separate one carries r
            // and q and the caller's stays unchanged. The radius keeps its fraction here, while
            // the other branch truncates it.
            auto blur = std::make_unique<MP_Params>();
            blur->p[0][0] = r;
            blur->p[1][0] = static_cast<float>(q);
            rc = MP_BlurGrey16Wrap(width, height, field, field, 2, 2, blur.get());
        } else {
            rc = MP_MT_BlurShortBufferWithTemp(static_cast<int>(r), q, width, height, field, field, 2, 2,
                                               field + values);
        }
        // Unsmoothed grain is not the picture asked for: fail with the
        // destination untouched.
        if (rc != MP_SUCCESS)
            return MP_OUTOFMEMORY;

        // A layered run takes the float band even when the curve is 1 throughout; the shortcut
        // applies to unlayered runs only.
        TaskFunc band = FilmGrainMaskedBand;
        if (MP_StructureLayered(job, params))
            band = FilmGrainLayeredBand;
        else if (MP_GrainCurveIsOne(params, 2))
            band = FilmGrainDirectBand;
        MP_StructureRunPasses(band, params, &job, height, eSC_EIGHTH);
        return 0;
    });
}
