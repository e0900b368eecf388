// Lightning (a wandering, forking streak stamped into a float buffer, added
// to the image sharp and blurred), starry sky (a seeded star field above a
// horizon, where the sky is dark and sky-coloured) and moon (a shaded,
// textured disc with a glow, added to the image).

#include "engine/operators/structure/mp_scene.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Float to int, truncated; values beyond +-2^30 (and NaN) read as far outside.
inline int SafeTrunc(float v)
{
    return v > -1073741824.0f ? (v < 1073741824.0f ? static_cast<int>(v) : 1073741824) : -1073741824;
}

std::uint64_t ImageBytes(int width, int height, int bytesPerPixel)
{
    // Widened to 64 bits first: 50000 x 50000 pixels at 12 bytes is 30 billion, far beyond a
    // 32-bit product.
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
           static_cast<std::uint64_t>(bytesPerPixel);
}

// ---- Lightning ------------------------------------------------------------------------

int g_FlashDepth = 0;
// Counts calls to MP_calcFlashStreak, including those that return at once for lack of energy. It
// is reset for each run.
long long g_FlashStreaks = 0;

// Settings for FlashAddBand, which runs twice with different values: once for the sharp streaks
// and once for their blurred aura.
struct SFlashRun
{
    // Three floats per pixel, in the same order as the image values.
    const float* streaks;
    const unsigned short* in;  // image the add task reads
    unsigned short* out;       // image it writes
    float factor;
};
// Change this only between passes, since running tasks read it.
SFlashRun g_FlashRun;

// Adds factor times the streak buffer to an image and limits the sum to 0..1. Each value is read
// before the same index is written, so in and out may be the same buffer.
void FlashAddBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFlashRun& run = g_FlashRun;
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    const float factor = run.factor;
    for (std::size_t i = span.first; i < span.end; ++i) {
        float v = static_cast<float>(run.in[i]) * MP_INV65535 + factor * run.streaks[i];
        v = v < 1.0f ? v : 1.0f;
        run.out[i] = static_cast<unsigned short>(static_cast<int>((v > 0.0f ? v : 0.0f) * 65535.0f));
    }
}

// Layered finish without shapes: the shapes act inside the streaks only.
void FlashLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    // Steps by whole pixels, so the span has to begin on a pixel's first channel.
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float S[3], F[3], D[3];
        MP_UnitLoad(S, job.source + i);
        MP_UnitLoad(F, job.effect + i);
        MP_calcLayerMethodOpacity(D, S, F, job.layertype, job.layeropa);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(D[c] > 0.0f ? (D[c] < 1.0f ? D[c] : 1.0f) : 0.0f);
    }
}

// Adds a soft round spot whose weight is (1 - d^2 / rho^2)^4. At half the radius that is 0.75^4,
// about 0.32. Overlapping spots add up, and the float buffer holds sums above 1 without clipping.
void FlashStamp(float* buffer, int width, int height, int px, int py, float rho, float I, float cr, float cg,
                float cb)
{
    const int n = static_cast<int>(rho);
    // Despite its name this is the squared radius, used as a divisor.
    const float inv = rho * rho;
    const int y0 = MP_Max(0, py - n), y1 = MP_Min(height - 1, py + n);
    const int x0 = MP_Max(0, px - n), x1 = MP_Min(width - 1, px + n);
    for (int y = y0; y <= y1; ++y) {
        const int dy = y - py;
        float* row = buffer + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = x0; x <= x1; ++x) {
            const int dx = x - px;
            const float q = static_cast<float>(dx * dx + dy * dy) / inv;
            // Also catches a radius of 0, where the centre pixel computes 0 / 0 and the NaN fails
            // the test. A radius of 0.5 still marks the centre pixel at full weight.
            if (!(q < 1.0f))
                continue;
            const float a = 1.0f - q;
            const float w = (a * a) * (a * a);
            float* v = row + static_cast<std::size_t>(x) * 3;
            v[0] += I * cr * w;
            v[1] += I * cg * w;
            v[2] += I * cb * w;
        }
    }
}

}  // namespace

long long MP_SceneFlashStreakCount()
{
    return g_FlashStreaks;
}

// Walks one streak: stamp a spot, move, bend the direction at random, lose energy, perhaps fork. A
// fork is drawn to its end by recursion before its parent goes on. All streaks take from one
// random sequence, so adding, dropping or reordering a draw changes everything drawn after it.
void MP_calcFlashStreak(float* buffer, int mainFlag, float J, float T, float E, float decay, float P, float dP,
                        float x, float y, float dx, float dy, float cr, float cg, float cb, int width, int height,
                        MP_Params* params)
{
    // Positions are kept in units scaled by the square root of the preview factor; inv turns them
    // back into pixels.
    const float inv = 1.0f / std::sqrt(params->previewscalingfactor);
    const float E0 = E, dx0 = dx, dy0 = dy, P0 = P;
    ++g_FlashDepth;
    ++g_FlashStreaks;
    if (E < 0.001f) {
        // Each way out has to undo the increment above, or the depth limit on forks would trigger
        // too early.
        --g_FlashDepth;
        return;
    }
    do {
        if (T <= 0.0f)
            break;
        const int px = SafeTrunc(x * inv), py = SafeTrunc(y * inv);
        const bool inside = px >= 0 && px < width && py >= 0 && py < height;
        float op = 1.0f;
        // The shapes shrink the spot's radius rather than its brightness. Outside the image they
        // are not evaluated, and the walk goes on because it may come back in.
        if (params->geometry_needed != 0 && inside)
            op = MP_calcGeometryMethodOpacity(px, py, width, height, 9, params);
        const float rho = op * T;
        const float I = mainFlag != 0 && E > E0 * 0.95f ? (E0 - E) * E / (E0 * 0.05f) : E;
        // Spots that the shapes shrink below one pixel are dropped, but a streak that is thin to
        // begin with (T < 1) is kept. Positions at the SafeTrunc limits are excluded before any
        // pixel arithmetic is done on them.
        if ((static_cast<int>(rho) >= 1 || T < 1.0f) && px > -1073741824 && px < 1073741824 &&
            py > -1073741824 && py < 1073741824)
            FlashStamp(buffer, width, height, px, py, rho, I, cr, cg, cb);
        x = x + dx;
        y = y + dy;
        // The jitter weakens with the energy, from full at E = 1 to about half near the end.
        const float amp = E * 0.5f + 0.5f;
        const int a = MP_Random();
        // The draw is mapped to -1..1. Mixing in an eighth of the starting direction pulls the
        // streak back on course: without jitter, a deviation shrinks to 0.875 of itself per step.
        dx = ((static_cast<float>((a & 0x7FFF) - 16384) * (1.0f / 16384.0f)) * 0.5f * amp * J / inv + dx) * 0.875f +
             dx0 * 0.125f;
        const int b = MP_Random();
        dy = ((static_cast<float>((b & 0x7FFF) - 16384) * (1.0f / 16384.0f)) * 0.5f * amp * J / inv + dy) * 0.875f +
             dy0 * 0.125f;
        E = E - decay;
        P = P + dP;
        // Bounds the recursion and with it the stack. Deeper streaks still finish their own walk.
        if (g_FlashDepth < 300) {
            const int c = MP_Random();
            // P is the chance per step, compared on a 15-bit scale: P = 0.01 gives a limit of 327
            // out of 32768, about 1 percent. It grows by dP with each step, so forks become
            // likelier along the way.
            if ((c & 0x7FFF) < SafeTrunc(P * 32767.0f)) {
                const int d = MP_Random();
                // A fork gets 0.5 to 0.75 of its parent's thickness and energy, so the generations
                // die out by themselves.
                const float f = static_cast<float>(d & 0x7FFF) / 32767.0f * 0.25f + 0.5f;
                // The fork sets off halfway between its parent's first and present direction, with
                // the parent's starting fork chance instead of the grown one.
                MP_calcFlashStreak(buffer, 0, J, f * T, f * E, 0.001f, P0, dP, x, y, (dx0 + dx) * 0.5f,
                                   (dy0 + dy) * 0.5f, cr, cg, cb, width, height, params);
            }
        }
    } while (E >= 0.001f);
    --g_FlashDepth;
}

// Draws the streaks into a float buffer, adds them sharp to the image in temp, blurs the buffer in
// place and adds it again as the aura. The order is fixed: after the blur the sharp streaks are
// gone.
int MP_calcPixelFlash(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                      MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float s = params->previewscalingfactor;
    float* streaks = reinterpret_cast<float*>(MP_GetBuffer(ImageBytes(width, height, 12)));
    unsigned short* temp = streaks ? static_cast<unsigned short*>(MP_Alloc(ImageBytes(width, height, 6))) : nullptr;
    if (!streaks || !temp) {
        MP_Free(temp);
        MP_ReportKernelProgress(1.0f);
        return -1;
    }
    MP_calcGeometryPrepare(width, height, 9, params);
    MP_SceneBeginJob(width, height, source, dest, params, 8, 9);
    SOperatorJob& job = g_SceneJob;

    double stamp = MP_GetTimestamp();
    // The stamps add to the buffer, so it has to start at zero.
    std::memset(streaks, 0, ImageBytes(width, height, 12));
    std::printf("%8.2f ms Clear Buffer\r\n", static_cast<float>(MP_GetElapsedMs(stamp)));

    stamp = MP_GetTimestamp();
    // A fixed seed makes the same sliders give the same lightning, also when the image is rendered
    // again.
    MP_SetRandomSeed(0x12345678);
    // The variation slider reseeds the generator that many times: 0.25 means 250 rounds, each
    // ending in a different seed.
    const int V = static_cast<int>(MP_SliderValue(params, 5) * 1000.0f);
    for (int i = 0; i < V; ++i) {
        const int a = MP_Random() & 0x7FFF, b = MP_Random() & 0x7FFF;
        // Two 15-bit draws joined with a gap of one bit stay within a positive int.
        MP_SetRandomSeed((a << 16) + b);
    }
    const float J = MP_SliderValue(params, 4) * 2.0f;
    // The spot radius runs from 1 to 16 pixels at a preview factor of 1.
    const float T = s * (MP_SliderValue(params, 0) * 15.0f + 1.0f);
    const float dP = std::pow(MP_SliderValue(params, 2), 1.5f) * 0.00007f;
    // Stretches 0..1 to -0.02..1.02, so that a streak can start or end just outside the image.
    const float x1 = params->p[6][0] * 1.04f - 0.02f, y1 = params->p[6][1] * 1.04f - 0.02f;
    const float x2 = params->p[6][2] * 1.04f - 0.02f, y2 = params->p[6][3] * 1.04f - 0.02f;
    const float r = std::sqrt(s);
    const float DX = (x2 * r - x1 * r) * static_cast<float>(width);
    const float DY = (y2 * r - y1 * r) * static_cast<float>(height);
    const float L = std::sqrt(DX * DX + DY * DY);
    g_FlashDepth = 0;
    g_FlashStreaks = 0;
    // A line without length would walk from NaN steps: its first stamp has
    // intensity 0 and its decay is infinite, so it draws nothing anyway.
    if (L > 0.0f && std::isfinite(L)) {
        const float x = static_cast<float>(width) * (x1 * r), y = static_cast<float>(height) * (y1 * r);
        // Makes each step 1 / sqrt(2), about 0.71 pixels, whatever the length of the line, so
        // neighbouring spots overlap.
        const float k = (1.0f / std::sqrt(2.0f)) * r / L;
        // Going straight, the streak spends about 0.71 energy to reach the second point. A slider
        // of 0.5 therefore stops at about 71 percent of the way, and 1 runs past the point.
        MP_calcFlashStreak(streaks, 1, J, T, MP_SliderValue(params, 1), r * 0.5f / L, 0.0f, dP, x, y, k * DX, k * DY,
                           params->p[7][2], params->p[7][3], params->p[7][4], width, height, params);
    }
    std::printf("%8.2f ms Calc Streaks\r\n", static_cast<float>(MP_GetElapsedMs(stamp)));
    MP_ReportKernelProgress(0.1f);

    stamp = MP_GetTimestamp();
    // The sharp result goes to temp, so source stays intact even when it is also dest.
    g_FlashRun = SFlashRun{streaks, source, temp, 1.0f};
    MP_StructureRunPasses(FlashAddBand, params, &job, height, eSC_NONE);
    std::printf("%8.2f ms Add Streaks to Image\r\n", static_cast<float>(MP_GetElapsedMs(stamp)));
    MP_ReportKernelProgress(0.2f);

    const bool layered = MP_StructureLayered(job, params);
    stamp = MP_GetTimestamp();
    const float aura = MP_SliderValue(params, 3);
    const int radius = SafeTrunc(static_cast<float>(MP_Min(width, height)) * 0.45f * aura * s);
    MP_MT_BlurFloatRGBBuffer(radius, 5, width, height, streaks, streaks, 12, 12);
    std::printf("%8.2f ms gauss-soften Aura\r\n", static_cast<float>(MP_GetElapsedMs(stamp)));
    stamp = MP_GetTimestamp();
    // This pass is needed even with an aura of 0, because it carries temp over to dest. In the
    // layered case it stays in temp, since the blend below still needs the untouched source.
    g_FlashRun = SFlashRun{streaks, temp, layered ? temp : dest, aura * 16.0f};
    MP_StructureRunPasses(FlashAddBand, params, &job, height, eSC_NONE);
    std::printf("%8.2f ms Add Aura to Image\r\n", static_cast<float>(MP_GetElapsedMs(stamp)));
    MP_ReportKernelProgress(0.9f);

    if (layered) {
        job.effect = temp;
        MP_StructureRunPasses(FlashLayerBand, params, &job, height, eSC_NONE);
    }
    // Drops the pointers to temp and the streak buffer once no pass needs them.
    g_FlashRun = SFlashRun{};
    MP_Free(temp);
    MP_ReportKernelProgress(1.0f);
    return MP_FrameAbortCode();
}

// ---- Starry sky -----------------------------------------------------------------------

namespace {

// Borrowed shared storage, so its content cannot be relied on between runs; MP_calcPixelStars
// refills it each time.
inline float (&StarSkyTable)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;

struct SStarRun
{
    const unsigned short* stars;
    float sky[3];  // normalised sky direction
    // Rows with y < stop get stars. A value of 0 or less means there is no sky at all.
    float stop;    // horizon row
    float exponent;
};
SStarRun g_StarRun;

// Here y0 and y1 are table indices, not image rows.
void StarTableBand(TaskFuncParams t)
{
    const float e = g_StarRun.exponent;
    for (int i = t.y0; i < t.y1; ++i)
        StarSkyTable[i] = std::pow(static_cast<float>(i) * MP_INV65535, e);
}

// Star weight w of a source pixel (0..1 scale) in a row with falloff t.
inline float StarWeight(const MP_Params* params, const float S[3], float t)
{
    const SStarRun& run = g_StarRun;
    // The offset keeps black from dividing by zero and makes it count as neutral grey. The sky
    // colour gets the same offset, so the two directions can be compared.
    const float R1 = S[0] + 0.001f, G1 = S[1] + 0.001f, B1 = S[2] + 0.001f;
    const float n = 1.0f / std::sqrt(R1 * R1 + G1 * G1 + B1 * B1);
    // Compares directions only, so brightness plays no part: 1 means the same hue as the sky, and
    // less means further from it.
    const float sim = 1.0f - (std::fabs(run.sky[0] - R1 * n) + std::fabs(run.sky[1] - G1 * n) +
                              std::fabs(run.sky[2] - B1 * n)) * 0.33333f;
    // The table holds sim raised to the exponent, which avoids a pow per pixel. The mask confines
    // the index to 16 bits.
    const float m = StarSkyTable[static_cast<unsigned>(SafeTrunc(sim * 65535.0f)) & 0xFFFFu];
    const float Y = S[0] * params->lumr + S[1] * params->lumg + S[2] * params->lumb;
    // Bright pixels such as clouds or lamps lose their stars: a luminance of 0.5 keeps 0.75 of the
    // weight, and 1 keeps none.
    return t * m * (1.0f - Y * Y);
}

// Mixes the pixel towards the star field instead of adding to it. Where the weight is high and the
// field is black, the sky therefore gets darker.
inline void StarEffect(const MP_Params* params, const float S[3], const unsigned short* star, float t, float F[3])
{
    const float w = StarWeight(params, S, t);
    for (int c = 0; c < 3; ++c) {
        const float e = (1.0f - w) * S[c] + w * (static_cast<float>(star[c]) * MP_INV65535);
        F[c] = e > 0.0f ? (e < 1.0f ? e : 1.0f) : 0.0f;
    }
}

void StarPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SStarRun& run = g_StarRun;
    const std::size_t rowValues = static_cast<std::size_t>(job.width) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * rowValues;
        // Rows at or below the horizon are copied, or left alone when working in place. Skipping
        // them also means the division by stop below is reached only when stop is positive.
        if (!(static_cast<float>(y) < run.stop)) {
            if (job.source != job.dest)
                std::memcpy(job.dest + row, job.source + row, rowValues * sizeof(unsigned short));
            continue;
        }
        // Fades the effect towards the horizon: with stop at 400, row 0 has 1, row 100 has 0.75
        // and row 399 almost nothing.
        const float tf = (run.stop - static_cast<float>(y)) / run.stop;
        for (std::size_t i = row; i < row + rowValues; i += 3) {
            float S[3], F[3];
            MP_UnitLoad(S, job.source + i);
            StarEffect(t.params, S, run.stars + i, tf, F);
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = MP_UnitStore(F[c]);
        }
    }
}

void StarLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SStarRun& run = g_StarRun;
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float* S, float F[3]) {
        // Below the horizon the star field may be uninitialised, so the source pixel itself is
        // passed on as the effect.
        if (!(static_cast<float>(y) < run.stop)) {
            for (int c = 0; c < 3; ++c)
                F[c] = S[c];
            return 1.0f;
        }
        const float tf = (run.stop - static_cast<float>(y)) / run.stop;
        StarEffect(t.params, S, run.stars + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3, tf,
                   F);
        return 1.0f;
    });
}

inline float Draw15()
{
    return static_cast<float>(MP_Random() & 0x7FFF) / 32767.0f;
}

}  // namespace

// Builds the star field in its own buffer on the calling thread, then mixes it into the image in
// bands. Fixed seeds keep each star in place from frame to frame, and only its twinkle depends on
// the video position.
int MP_calcPixelStars(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                      MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float tv = MP_GetVideoPosition();
    const float density = MP_SliderValue(params, 0);
    // At most the table's 10000 entries.
    const float N = density * density * 10000.0f;
    const float Sz = MP_SliderValue(params, 1) * params->previewscalingfactor;
    float* table = static_cast<float*>(MP_Alloc(10000u * 2u * sizeof(float)));
    unsigned short* stars = table ? MP_GetBuffer(ImageBytes(width, height, 6)) : nullptr;
    if (!stars) {
        MP_Free(table);
        return -1;
    }
    MP_calcGeometryPrepare(width, height, 6, params);
    MP_SceneBeginJob(width, height, source, dest, params, 5, 6);
    SOperatorJob& job = g_SceneJob;
    const float horizon = params->p[3][1];
    // A NaN or absurd horizon reads as 0, which turns the effect off.
    const float stop = (horizon >= -1e6f && horizon <= 1e6f ? horizon : 0.0f) * static_cast<float>(height);
    float sky[3] = {params->p[4][2] + 0.001f, params->p[4][3] + 0.001f, params->p[4][4] + 0.001f};
    MP_Normalize3(sky);
    // The exponent runs from 1 to 47. Higher values demand a closer match with the sky colour
    // before stars appear.
    g_StarRun = SStarRun{stars, {sky[0], sky[1], sky[2]}, stop, MP_SliderValue(params, 2) * 46.0f + 1.0f};
    // Has to follow the assignment above, because the table tasks read the exponent from
    // g_StarRun.
    MP_StructureRunTablePass(StarTableBand, params, &job, MP_Max(1, MP_GetThreadCount()));

    MP_SetRandomSeed(0x56781234);
    for (int j = 0; static_cast<float>(j) < N; ++j) {
        // Twinkle phase (0 to 2 pi) and speed for each star. They are drawn up front from their
        // own seed, so they do not disturb the sequence that places the stars.
        table[2 * j] = Draw15() * 3.1415927f * 2.0f;
        table[2 * j + 1] = Draw15();
    }
    // Rows above the horizon (and the first row) are cleared; the rest is
    // neither cleared nor read.
    int rows = 1;
    // Matches the test y < stop in the bands: a stop of 2.5 gives rows 0, 1 and 2, so 3 rows.
    while (rows < height && static_cast<float>(rows) < stop)
        ++rows;
    std::memset(stars, 0, ImageBytes(width, rows, 6));

    // Each star takes exactly seven draws, all made before anything is skipped. Raising the
    // density therefore adds stars without moving the existing ones.
    MP_SetRandomSeed(0x12345678);
    const std::size_t rowValues = static_cast<std::size_t>(width) * 3;
    for (int j = 0; static_cast<float>(j) < N; ++j) {
        const float u = Draw15(), v = Draw15(), ox = Draw15(), oy = Draw15();
        // The result is dropped on purpose: without this draw, the later values would shift and
        // the whole sky would change.
        MP_Random();
        const float q = static_cast<float>(MP_Random() & 0x3FFF) * (1.0f / 16384.0f);
        // Swings between 0.5 and 1, so a twinkling star shrinks to half its size but does not
        // vanish.
        const float tw = (std::sin(tv * table[2 * j + 1] * 2.2f + table[2 * j]) + 1.0f) * 0.25f + 0.5f;
        // The small offset keeps 1 / rho finite for stars of size 0.
        const float rho = q * Sz * tw * 40.0f + 0.001f;
        const int K = static_cast<int>(rho + 1.0f);
        // B chooses the colour: 0 gives a blue star (26214, 39321, 65535), 1 a white one, and 2
        // the mirrored orange (65535, 39321, 26214).
        const float B = static_cast<float>(MP_Random() & 0x3FFF) / 16383.0f * 2.0f;
        const float C = B < 1.0f ? B : 2.0f - B;
        const float D = 1.0f - C;
        const float fr = B < 1.0f ? 0.2f : 0.5f, fb = B < 1.0f ? 0.5f : 0.2f;
        const float A[3] = {MP_MinF(65535.0f, (D * fr + C) * 131070.0f), MP_MinF(65535.0f, (D * 0.3f + C) * 131070.0f),
                            MP_MinF(65535.0f, (D * fb + C) * 131070.0f)};
        const int cx = static_cast<int>(static_cast<float>(width) * u);
        const int cy = static_cast<int>(static_cast<float>(height) * v);
        const float inv = 1.0f / rho;
        for (int dy = -K; dy < K; ++dy) {
            // Stars wrap around the edges. The wrap also handles u or v of exactly 1, where the
            // centre lies one past the last column or row.
            int row = cy + dy;
            if (row < 0)
                row += height;
            else if (row >= height)
                row -= height;
            // Stars larger than the image do not wrap twice.
            if (row < 0 || row >= rows)
                continue;
            unsigned short* line = stars + static_cast<std::size_t>(row) * rowValues;
            for (int dx = -K; dx < K; ++dx) {
                int col = cx + dx;
                if (col < 0)
                    col += width;
                else if (col >= width)
                    col -= width;
                if (col < 0 || col >= width)
                    continue;
                // ox and oy move the centre by a fraction of a pixel, so small stars do not all
                // look alike.
                const float fx = static_cast<float>(dx) + ox, fy = static_cast<float>(dy) + oy;
                const float d2 = fx * fx + fy * fy;
                if (!(d2 < rho * rho))
                    continue;
                const float f = 1.0f - std::sqrt(d2) * inv;
                const float w = f * f * f;
                unsigned short* px = line + static_cast<std::size_t>(col) * 3;
                for (int c = 0; c < 3; ++c) {
                    const int val = static_cast<int>(w * A[c]);
                    // Overlapping stars keep the brighter value per channel instead of adding up,
                    // which also rules out overflow.
                    if (val > px[c])
                        px[c] = static_cast<unsigned short>(val);
                }
            }
        }
    }
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? StarLayerBand : StarPlainBand, params, &job, height,
                          eSC_EIGHTH);
    g_StarRun = SStarRun{};
    MP_Free(table);
    return MP_FrameAbortCode();
}

// ---- Moon ---------------------------------------------------------------------------------

namespace {

constexpr int kMoonSlot = 1;

struct SMoonRun
{
    const unsigned char* texture;
    int w1, h1;
    unsigned short* moon;
    // R is the disc's radius and Rg the larger one of the glow, both in pixels.
    float R, Rg;
    // Half the extent of the disc and the glow: the loops cover offsets -K to K - 1 around the
    // centre.
    int K1, K2;
    float L[3];
    int cx, cy;
    float colour[3];
    float glow[3];  // H_c
    // Glow strength for the phase: 1.5 at full moon (phase 0.5), 0 at phases 0 and 1.
    float Ip;
    bool panorama;
};
SMoonRun g_MoonRun;

// Column of offset dx, or -1 when it is skipped.
inline int MoonColumn(const SMoonRun& run, int width, int dx)
{
    int x = run.cx + dx;
    if (run.panorama) {
        // One wrap is enough for a disc reaching over an edge; whatever is still outside is
        // rejected below.
        if (x < 0)
            x += width;
        else if (x >= width)
            x -= width;
    }
    return x >= 0 && x < width ? x : -1;
}

// y0 and y1 are offsets from the moon's centre, not image rows. Different offsets mean different
// image rows, so the tasks never write to the same one.
void MoonDiscBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SMoonRun& run = g_MoonRun;
    const float invR = 1.0f / run.R;
    const float LL = run.L[0] * run.L[0] + run.L[1] * run.L[1] + run.L[2] * run.L[2];
    const float K1 = static_cast<float>(run.K1);
    for (int dy = t.y0; dy < t.y1; ++dy) {
        const int y = run.cy + dy;
        if (y < 0 || y >= job.height)
            continue;
        const float ny = static_cast<float>(dy) * invR;
        // Stretches the texture over the disc's extent: offset -K1 reads its top edge and offset 0
        // its middle.
        const float ty = (static_cast<float>(dy) / K1 * 0.5f + 0.5f) * static_cast<float>(run.h1);
        unsigned short* row = run.moon + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int dx = -run.K1; dx < run.K1; ++dx) {
            const int x = MoonColumn(run, job.width, dx);
            if (x < 0)
                continue;
            const float rho = std::sqrt(static_cast<float>(dx * dx + dy * dy)) * invR;
            if (!(rho < 1.0f))
                continue;
            // Depth of the surface towards the viewer: 1 at the centre, 0.5 at a rho of 0.75, and
            // 0 at the rim.
            const float z = std::sqrt(1.0f - rho);
            const float nx = static_cast<float>(dx) * invR;
            const float d = nx * run.L[0] + ny * run.L[1] + z * run.L[2];
            // Only surface turned against the light vector is lit. The dark side is skipped and
            // stays 0, so it adds nothing to the sky behind it.
            if (!(d < 0.0f))
                continue;
            // Cosine of the angle to the light, darkened towards the rim by z. The centre of a
            // full moon gets exactly 1.
            const float shade = -(d / std::sqrt((nx * nx + ny * ny + z * z) * LL)) * z * 0.99f + 0.01f;
            const MP_RGBFloat tex = MP_BilinearRGB8Clamp((static_cast<float>(dx) / K1 * 0.5f + 0.5f) *
                                                             static_cast<float>(run.w1),
                                                         ty, run.w1, run.h1, run.texture);
            const float tc[3] = {tex.r, tex.g, tex.b};
            unsigned short* px = row + static_cast<std::size_t>(x) * 3;
            for (int c = 0; c < 3; ++c) {
                const int v = static_cast<int>(tc[c] * (run.colour[c] * 65535.0f) * shade);
                px[c] = static_cast<unsigned short>(v < 65535 ? (v > 0 ? v : 0) : 65535);
            }
        }
    }
}

// Shades like the disc, but over the larger radius Rg, and adds to what is there. It must
// therefore run after the disc pass, which overwrites its pixels.
void MoonGlowBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SMoonRun& run = g_MoonRun;
    const float invR = 1.0f / run.Rg;
    const float LL = run.L[0] * run.L[0] + run.L[1] * run.L[1] + run.L[2] * run.L[2];
    for (int dy = t.y0; dy < t.y1; ++dy) {
        const int y = run.cy + dy;
        if (y < 0 || y >= job.height)
            continue;
        const float ny = static_cast<float>(dy) * invR;
        unsigned short* row = run.moon + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int dx = -run.K2; dx < run.K2; ++dx) {
            const int x = MoonColumn(run, job.width, dx);
            if (x < 0)
                continue;
            const float rho = std::sqrt(static_cast<float>(dx * dx + dy * dy)) * invR;
            if (!(rho < 1.0f))
                continue;
            const float z = std::sqrt(1.0f - rho);
            const float nx = static_cast<float>(dx) * invR;
            const float d = nx * run.L[0] + ny * run.L[1] + z * run.L[2];
            if (!(d < 0.0f))
                continue;
            const float shade = -(d / std::sqrt((nx * nx + ny * ny + z * z) * LL)) * z * 0.99f + 0.01f;
            // Fades linearly to nothing at the glow's rim.
            const float g = run.Ip * (1.0f - rho) * shade;
            unsigned short* px = row + static_cast<std::size_t>(x) * 3;
            for (int c = 0; c < 3; ++c) {
                const int v = static_cast<int>(g * run.glow[c]) + px[c];
                px[c] = static_cast<unsigned short>(v < 65535 ? (v > 0 ? v : 0) : 65535);
            }
        }
    }
}

// The relative rows -K..K-1 cut as the image loop cuts the image's rows.
void MoonRelativePasses(TaskFunc func, MP_Params* params, void* job, int height, int K)
{
    const int span = 2 * K;
    if (span <= 0)
        return;
    const int n = MP_Max(1, MP_GetThreadCount() * MP_BAND_MULTIPLIER);
    const int passes = MP_StructurePassCount(height, MP_GetThreadCount());
    TaskFuncParams t{};
    t.params = params;
    t.job = job;
    t.task_count = n;
    int start = 0;
    for (int j = 0; j < passes; ++j) {
        for (int k = 1; k <= n; ++k) {
            // Each band begins where the last one ended, and empty ones start no task, so each
            // offset is handled once.
            const int end = MP_StructureBandEnd(k, n, j, passes, span);
            if (end <= start)
                continue;
            // Shifts the range 0..2K so that it is centred on the moon.
            t.y0 = start - K;
            t.y1 = end - K;
            t.task_index = k - 1;
            MP_MT_RunTask(func, &t);
            start = end;
        }
        // Waiting here means that all rows are finished on return, which the glow pass and the
        // final blend rely on.
        MP_MT_WaitForTasks();
    }
}

void MoonPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const unsigned short* moon = g_MoonRun.moon;
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    const int D = static_cast<int>(MP_SliderValue(t.params, 2) * 16384.0f);
    for (std::size_t i = span.first; i < span.end; ++i) {
        const int s = job.source[i];
        // Source plus moon times D / 16384 in integers: with D = 8192, a source of 10000 and a
        // moon of 20000 give 20000. The largest sum, 16384 * 131070, just fits in an int, so a
        // finer weight would overflow.
        const int v = (D * (moon[i] + s) + (16384 - D) * s) >> 14;
        job.dest[i] = static_cast<unsigned short>(v < 65535 ? v : 65535);
    }
}

void MoonLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const unsigned short* moon = g_MoonRun.moon;
    const float I = MP_SliderValue(t.params, 2);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float* S, float F[3]) {
        const unsigned short* m = moon + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3;
        for (int c = 0; c < 3; ++c)
            F[c] = MP_MinF(1.0f, (1.0f - I) * S[c] + (static_cast<float>(m[c]) * MP_INV65535 + S[c]) * I);
        return 1.0f;
    });
}

// Radius in pixels limited so that the disc's row and column offsets stay ints.
inline float MoonRadiusLimit(float r)
{
    return r > 0.0f ? (r < 1e7f ? r : 1e7f) : 0.0f;
}

}  // namespace

int MP_calcPixelMoon(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                     MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The slot must hold a texture of its own size and format.
    MP_StructureTexture texture;
    // The object lives until the function returns, so the pixels that run.texture points to
    // outlast both drawing passes.
    if (!texture.Acquire(kMoonSlot))
        return -1;
    unsigned short* moon = MP_GetBuffer(ImageBytes(width, height, 6));
    if (!moon)
        return -1;
    MP_calcGeometryPrepare(width, height, 7, params);
    // The disc and glow touch only part of the buffer, but the final pass adds all of it to the
    // image.
    std::memset(moon, 0, ImageBytes(width, height, 6));
    MP_SceneBeginJob(width, height, source, dest, params, 6, 7);
    SOperatorJob& job = g_SceneJob;

    const float s = params->previewscalingfactor;
    const float size = MP_SliderValue(params, 0);
    const float m = MP_MinF(static_cast<float>(width), static_cast<float>(height));
    // The preview factor cancels out, so the moon keeps its share of the image. A shorter side of
    // 600 and a size of 0.5 give 151 pixels, and a size of 0 still gives 1.
    const float R = MoonRadiusLimit(s > 0.0f ? m * (size * s) / s * 0.5f + 1.0f : m * size * 0.5f + 1.0f);
    const float phase = MP_SliderValue(params, 1);
    const float theta = (phase + 0.0f) * 3.1415927f * 2.0f;
    SMoonRun run{};
    run.texture = texture.data;
    run.w1 = texture.width;
    run.h1 = texture.height;
    run.moon = moon;
    run.R = R;
    run.K1 = static_cast<int>(R + 1.0f);
    // Phase 0 gives L = (0, 0, 2), which lights nothing. Phase 0.25 gives (2, -0.4, 0) and lights
    // roughly the left half, and phase 0.5 gives (0, 0, -2), a full moon.
    run.L[0] = static_cast<float>(2.0 * std::sin(static_cast<double>(theta)));
    run.L[1] = static_cast<float>(-0.4 * std::sin(static_cast<double>(theta)));
    run.L[2] = static_cast<float>(2.0 * std::cos(static_cast<double>(theta)));
    const float F = MP_SliderValue(params, 3) * 2.0f;
    // Runs from white through yellow to orange-red. A slider of 0.25 gives F = 0.5 and the colour
    // (255, 247.5, 175.5) / 255. Both branches meet at F = 1, so there is no jump.
    if (F < 1.0f) {
        run.colour[0] = (F * 255.0f + (1.0f - F) * 255.0f) / 255.0f;
        run.colour[1] = (F * 240.0f + (1.0f - F) * 255.0f) / 255.0f;
        run.colour[2] = (F * 96.0f + (1.0f - F) * 255.0f) / 255.0f;
    } else {
        const float E = F - 1.0f;
        run.colour[0] = ((1.0f - E) * 255.0f + E * 255.0f) / 255.0f;
        run.colour[1] = ((1.0f - E) * 240.0f + E * 96.0f) / 255.0f;
        run.colour[2] = ((1.0f - E) * 96.0f + E * 32.0f) / 255.0f;
    }
    run.cx = SafeTrunc(static_cast<float>(width) * params->p[5][0]);
    run.cy = SafeTrunc(static_cast<float>(height) * params->p[5][1]);
    const float glow = MP_SliderValue(params, 4);
    // From the disc's own radius at a glow of 0 up to seven times that at 1.
    run.Rg = MoonRadiusLimit(R * (glow * 3.0f * 2.0f + 1.0f));
    run.K2 = static_cast<int>(run.Rg + 1.0f);
    for (int c = 0; c < 3; ++c)
        run.glow[c] = run.colour[c] * 65535.0f * (glow * 3.0f) * 0.25f;
    run.Ip = (1.0f - std::fabs(phase - 0.5f) * 2.0f) * 1.5f;
    run.panorama = MP_GetPanoramaMode() != 0;
    // Has to be complete before the first task starts, because the bands read the moon's settings
    // from the global alone.
    g_MoonRun = run;

    MoonRelativePasses(MoonDiscBand, params, &job, height, run.K1);
    MoonRelativePasses(MoonGlowBand, params, &job, height, run.K2);
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? MoonLayerBand : MoonPlainBand, params, &job, height,
                          eSC_EIGHTH);
    // The texture and buffer pointers must not be used after the run, so they are cleared.
    g_MoonRun = SMoonRun{};
    return MP_FrameAbortCode();
}
