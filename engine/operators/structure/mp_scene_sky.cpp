// Time of day (temperature shift, night gamma, brightness normalisation and a
// luminance mask, all from tables) and season (the colour palette, colour
// temperature and light/shadow operators run on a private record).

#include "engine/operators/structure/mp_scene.h"

#include "engine/imaging/mp_spline.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Gives a 16-bit RGB image another time of day or season. The first operator turns one slider into
// a temperature and a daylight level, fills three lookup tables, then sends the pixels through
// them in parallel bands. The second interpolates ten seasonal settings and chains three other
// operators over a temporary image, which is finally blended or copied into the destination. Run
// state lives in globals read by the worker tasks, so the lock comes first, and state and tables
// must be complete before a pixel band starts.
constexpr float kDayTemperature[25] = {0.25f, 0.25f, 0.26f, 0.28f, 0.32f, 0.38f, 0.43f, 0.42f, 0.41f,
                                       0.38f, 0.36f, 0.3538f, 0.3538f, 0.36f, 0.38f, 0.41f, 0.43f, 0.45f,
                                       0.35f, 0.31f, 0.28f, 0.26f, 0.25f, 0.25f, 0.25f};
// Entry 11 lies above 1 on purpose of the gamma formula: (1 - 1.01 * 0.5) * 1.99 + 0.005 is about
// 0.99, which brightens slightly, while darker hours give a gamma above 1.
constexpr float kDayLight[25] = {0.0f,  0.08f, 0.15f, 0.3f,  0.55f, 0.7f, 0.8f,  0.86f, 0.92f,
                                 0.95f, 0.98f, 1.01f, 1.0f,  0.98f, 0.95f, 0.91f, 0.86f, 0.8f,
                                 0.7f,  0.55f, 0.3f,  0.15f, 0.08f, 0.0f, 0.0f};

// Daytime tables: gamma (ints), normalisation (floats), mask (ints).
inline int (&DayGammaTable)[MP_CURVE_TABLE_SIZE] = MP_SharedIntTable;
inline float (&DayNormTable)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;
// These three names are references to engine-wide arrays, not storage of their own. A run
// overwrites what stood there, so DaytimeTableBand refills them each time.
inline int (&DayMaskTable)[MP_CURVE_TABLE_SIZE] = g_aiCurveTables[1];

// Written once by MP_calcPixelDaytime before any task starts; the bands only read it.
struct SDaytimeRun
{
    float gamma;
    float exponent;
    float weight[3];
};
SDaytimeRun g_DayRun;

// Here y0 and y1 count table entries, not image rows. The pixel bands index all three tables
// freely, so this pass must be finished before they run.
void DaytimeTableBand(TaskFuncParams t)
{
    const float* s = t.params->p[1];
    const float g = g_DayRun.gamma, e = g_DayRun.exponent;
    for (int j = t.y0; j < t.y1; ++j) {
        const float x = static_cast<float>(j) * MP_INV65535;
        DayGammaTable[j] = static_cast<int>(std::pow(x, g) * 65535.0f);
        DayNormTable[j] = std::pow(x, e) * 65535.0f;
        // The row holds six curve points as x, y pairs: even entries are passed as the x values,
        // odd ones as the y values.
        float m = MP_cubicSpline(x, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7], s[9], s[11], 1);
        // A spline can overshoot its points, and a mask outside 0..1 would give one side of the
        // later mix a negative share. NaN also ends up as 0.
        m = m > 0.0f ? (m < 1.0f ? m : 1.0f) : 0.0f;
        DayMaskTable[j] = static_cast<int>(m * 32767.0f);
    }
}

// 14-bit weights of a run and of the record's luminance weights.
struct SDaytimeWeights
{
    // A 14-bit weight times a 16-bit value takes about 30 bits, and three such products are added
    // before the shift, so 32 bits could overflow.
    std::int64_t W[3];
    std::int64_t M;
    std::int64_t L[3];
};

SDaytimeWeights DaytimeWeights(const MP_Params* params)
{
    const float* w = g_DayRun.weight;
    SDaytimeWeights k{};
    for (int c = 0; c < 3; ++c)
        k.W[c] = static_cast<std::int64_t>(w[c] * 16384.0f);
    // The mean of the three weights is the neutral point: equal weights cancel against it in
    // DaytimePixel and leave the channels unchanged.
    k.M = static_cast<std::int64_t>((w[0] + w[1] + w[2]) / 3.0f * 16384.0f);
    k.L[0] = static_cast<std::int64_t>(params->lumr * 16384.0f);
    k.L[1] = static_cast<std::int64_t>(params->lumg * 16384.0f);
    k.L[2] = static_cast<std::int64_t>(params->lumb * 16384.0f);
    return k;
}

// The three output values of a source pixel (each at most 65533).
inline void DaytimePixel(const SDaytimeWeights& k, const unsigned short* in, int out[3])
{
    std::int64_t n[3];
    for (int c = 0; c < 3; ++c)
        n[c] = static_cast<std::int64_t>(DayNormTable[in[c]]);
    // The luminance is taken from the normalised values, not the source values, so the mask
    // follows the picture after its brightness was evened out.
    std::int64_t Y = (n[0] * k.L[0] + n[1] * k.L[1] + n[2] * k.L[2]) >> 14;
    // Weights that add up to more than 1 would index past the mask table.
    Y = Y < 0 ? 0 : (Y > 65535 ? 65535 : Y);
    const std::int64_t m = DayMaskTable[Y];
    for (int c = 0; c < 3; ++c) {
        // A channel whose weight lies above the mean is lowered, one below it is raised. With a
        // mean of 0.8 and a weight of 0.9 the factor is 0.9. The clamp below keeps v a valid index
        // into the gamma table.
        std::int64_t v = ((k.M - k.W[c] + 16384) * n[c]) >> 14;
        v = v < 0 ? 0 : (v > 65535 ? 65535 : v);
        // Mixes the tinted, gamma-curved value with the normalised one by the mask; a mask of 0
        // gives the normalised value almost unchanged, not the source pixel.
        out[c] = static_cast<int>((DayGammaTable[v] * m + (32767 - m) * n[c]) >> 15);
    }
}

void DaytimePlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SDaytimeWeights k = DaytimeWeights(t.params);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    // The loop moves by whole pixels, so the span has to begin at the first channel of one.
    for (std::size_t i = span.first; i < span.end; i += 3) {
        int out[3];
        DaytimePixel(k, job.source + i, out);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = static_cast<unsigned short>(out[c] < 0 ? 0 : (out[c] > 65535 ? 65535 : out[c]));
    }
}

void DaytimeLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SDaytimeWeights k = DaytimeWeights(t.params);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        int out[3];
        // The tables are indexed by 16-bit values, so the pixel is read again from the job's
        // source instead of using the float copy handed to the lambda.
        DaytimePixel(k, job.source + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3, out);
        for (int c = 0; c < 3; ++c)
            F[c] = static_cast<float>(out[c]) * MP_INV65535;
        return 1.0f;
    });
}

// Position on a table of n + 1 entries: v * n * 0.9999, v limited to 0..1.
inline void TablePosition(float v, float n, int* i, float* f, float* pos)
{
    // The factor 0.9999 keeps i at n - 1 or lower, so reading entry i + 1 stays inside the table.
    // For v = 1 and n = 24, s is 23.9976, i is 23 and f about 0.998.
    const float s = v * n * 0.9999f;
    *pos = s;
    *i = static_cast<int>(s);
    *f = s - static_cast<float>(*i);
}

}  // namespace

SDaytimeValues MP_SceneDaytimeValues(const MP_Params* params)
{
    SDaytimeValues v{};
    int i;
    float f;
    TablePosition(MP_SliderValue(params, 0), 24.0f, &i, &f, &v.h);
    v.temperature = f * kDayTemperature[i + 1] + (1.0f - f) * kDayTemperature[i];
    v.daylight = f * kDayLight[i + 1] + (1.0f - f) * kDayLight[i];
    // Less daylight means a larger gamma, and squaring widens the range at the dark end only:
    // daylight 0 gives 1.995, squared about 3.98, while daylight 1 stays at about 1.
    float g = (1.0f - v.daylight * 0.5f) * 1.99f + 0.005f;
    if (g >= 1.0f)
        g = g * g;
    v.gamma = g;
    // The table values 0.25 to 0.45 become temperatures of 4875 to 7975.
    GetRGBFromTemperatur(v.temperature * 15500.0f + 1000.0f, &v.weight[0], &v.weight[1], &v.weight[2]);
    return v;
}

// An average of 0.5 gives exponent 1 and changes nothing. A dark image with 0.2 gets 0.49, which
// lifts it; a bright one with 0.8 gets 1.51, which lowers it.
float MP_SceneDaytimeExponent(float a)
{
    return (a - 0.5f) * 1.7f + 1.0f;
}

int MP_calcPixelDaytime(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held to the end of the run, because g_DayRun, g_SceneJob and the tables exist only once.
    MP_OperatorLock lock;
    const SDaytimeValues v = MP_SceneDaytimeValues(params);
    MP_calcGeometryPrepare(width, height, 3, params);
    const float a = MP_UI_GetAverageLuminance(static_cast<float>(width), static_cast<float>(height), source);
    g_DayRun = SDaytimeRun{v.gamma, MP_SceneDaytimeExponent(a), {v.weight[0], v.weight[1], v.weight[2]}};
    MP_SceneBeginJob(width, height, source, dest, params, 2, 3);
    SOperatorJob& job = g_SceneJob;
    // Has to come after g_DayRun is set, since the table band reads gamma and exponent from it,
    // and before the pixel passes, which read the tables.
    MP_StructureRunTablePass(DaytimeTableBand, params, &job, MP_Max(1, MP_GetThreadCount()));
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? DaytimeLayerBand : DaytimePlainBand, params, &job,
                          height, eSC_EIGHTH);
    return MP_FrameAbortCode();
}

// ---- Season ------------------------------------------------------------------------------

namespace {

// One row per palette setting, one column per position in the year. The first and last columns are
// equal, so both ends of the slider meet without a jump; the two tables below keep the same rule.
constexpr float kSeasonPalette[8][5] = {
    {0.25f, 0.5f, 0.5f, 0.95f, 0.25f}, {0.28f, 0.55f, 0.57f, 0.92f, 0.28f}, {0.3f, 0.8f, 0.62f, 0.8f, 0.3f},
    {0.4f, 0.85f, 0.58f, 0.65f, 0.4f}, {0.5f, 0.55f, 0.5f, 0.43f, 0.5f},    {0.5f, 0.5f, 0.5f, 0.42f, 0.5f},
    {0.46f, 0.5f, 0.5f, 0.47f, 0.46f}, {0.4f, 0.5f, 0.5f, 0.5f, 0.4f},
};
constexpr float kSeasonTemperature[5] = {0.28f, 0.4f, 0.5f, 0.39f, 0.28f};
constexpr float kSeasonHighlights[5] = {0.1f, 0.45f, 0.5f, 0.25f, 0.1f};

// Needs i + 1 to be a valid entry. Slider 0.375 gives i = 1 and f of about 0.5, so the temperature
// lies halfway between 0.4 and 0.5, at 0.45.
inline float SeasonValue(const float* table, int i, float f)
{
    return f * table[i + 1] + (1.0f - f) * table[i];
}

// The temporary image: a large block (huge pages where the system gives
// them: a fresh image faulted in 4 KiB pages costs more than its copy). The
// test hook sees it as one request.
struct STempImage
{
    unsigned short* data = nullptr;
    bool Allocate(std::uint64_t bytes)
    {
        if (MP_AllocRequestFails())
            return false;
        data = static_cast<unsigned short*>(MP_AllocLarge(bytes));
        return data != nullptr;
    }
    // Releases the image on every return path, including a failed inner operator. MP_AllocLarge
    // must therefore hand out memory that free accepts; null is fine.
    ~STempImage() { std::free(data); }
};

}  // namespace

SYeartimeValues MP_SceneYeartimeValues(const MP_Params* params)
{
    SYeartimeValues v{};
    int i;
    float f;
    TablePosition(MP_SliderValue(params, 0), 4.0f, &i, &f, &v.s);
    for (int k = 0; k < 8; ++k)
        v.palette[k] = SeasonValue(kSeasonPalette[k], i, f);
    v.temperature = SeasonValue(kSeasonTemperature, i, f);
    v.highlights = SeasonValue(kSeasonHighlights, i, f);
    return v;
}

int MP_calcPixelYeartime(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Three channels of two bytes per pixel. The casts come before the product, because 30000 x
    // 30000 pixels already need 5.4 billion bytes.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u;
    STempImage temp;
    if (!temp.Allocate(bytes))
        return -1;
    // Private record and the user's shapes as they came (the caller's row is
    // converted in place when it is prepared).
    MP_Params record = *params;
    MP_Params* priv = &record;
    float shapes[MP_MAX_PARAMETERSETS];
    std::memcpy(shapes, params->p[2], sizeof shapes);
    const SYeartimeValues v = MP_SceneYeartimeValues(params);

    for (int k = 0; k < 8; ++k)
        priv->p[k][0] = v.palette[k];
    // The two rows after an operator's own settings carry its layer values and its shapes. They
    // move with the number of settings: rows 8 and 9 here, 2 and 3, then 4 and 5 below.
    priv->p[8][0] = 0.0f;
    priv->p[8][1] = 100.0f;
    std::memcpy(priv->p[9], shapes, sizeof shapes);
    int rc = MP_calcPixelColorPalette(width, height, source, temp.data, 6, 6, priv);
    if (rc == 0) {
        priv->p[0][0] = v.temperature;
        // Six curve points from x = 0 to x = 1, all with y = 1, give a flat curve. It also
        // overwrites the palette value left in row 1.
        for (int k = 0; k < 6; ++k) {
            priv->p[1][2 * k] = 0.2f * static_cast<float>(k);
            priv->p[1][2 * k + 1] = 1.0f;
        }
        priv->p[2][0] = 0.0f;
        priv->p[2][1] = 100.0f;
        std::memcpy(priv->p[3], shapes, sizeof shapes);
        rc = MP_calcPixelColorTemperature(width, height, temp.data, temp.data, 6, 6, priv);
    }
    if (rc == 0) {
        // Rows 0 to 3 still hold values of the previous operators, so each one is set again before
        // the call.
        priv->p[0][0] = 1.0f;
        priv->p[1][0] = 0.0f;
        priv->p[2][0] = v.highlights;
        priv->p[3][0] = 0.5f;
        priv->p[4][0] = 0.0f;
        priv->p[4][1] = 100.0f;
        std::memcpy(priv->p[5], shapes, sizeof shapes);
        rc = MP_calcPixelLightShadow(width, height, temp.data, temp.data, 6, 6, priv);
    }
    // A failing inner operator ends the run before the destination is touched.
    if (rc != 0)
        return rc;
    // The inner operators rebuilt the engine's shape state from the same
    // shapes; the caller's record is prepared for the finish.
    MP_calcGeometryPrepare(width, height, 2, params);
    MP_SceneBeginJob(width, height, source, dest, params, 1, 2);
    SOperatorJob& job = g_SceneJob;
    if (MP_StructureLayered(job, params)) {
        // Set after MP_SceneBeginJob has set up the job. The band blends this finished image with
        // the source, so temp must stay alive until the passes end.
        job.effect = temp.data;
        MP_StructureRunPasses(MP_calcLensLayerBand, params, &job, height, eSC_NONE);
    } else if (MP_FrameAbortCode() == MP_SUCCESS) {
        // Without layering the finished image replaces the destination whole, and only if the run
        // was not aborted.
        std::memcpy(dest, temp.data, bytes);
    }
    return MP_FrameAbortCode();
}
