// Reflection (a mirrored, scaled and rippled copy of what lies above a
// horizon, cut by columns into a scratch image) and fog (a textured band of
// colour along a line, thinner over bright pixels).

#include "engine/operators/structure/mp_scene.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstring>

namespace {

// Draws a water-like reflection below a horizon, or a band of textured fog along a line. Each
// operator checks its input, takes the lock, turns sliders into a global run record, prepares the
// shapes and the shared job, and then starts a plain or a layered band on the worker tasks. The
// reflection works in columns and writes to a scratch image that is copied to the destination at
// the end, while the fog works in rows and writes to the destination directly. The run records are
// filled before the first task starts and only read by the bands.
constexpr float kPi = 3.14159265f;

// Set by MP_calcPixelReflection: b is the strength of the mirror, f its vertical scale, c the
// amount of ripple and yh the horizon as a row in pixels, which may lie outside the image.
struct SReflectionRun
{
    float b, f, c, yh;
};
SReflectionRun g_ReflectionRun;

// Row values of the reflection: weight of the mirror and the mirror row.
struct SReflectionRow
{
    bool below;
    float wr;
    float w;
};

inline SReflectionRow ReflectionRow(int i, int height, const SReflectionRun& r, float a, float v)
{
    SReflectionRow out{};
    const float H = static_cast<float>(height);
    const float fi = static_cast<float>(i);
    // Rows above the horizon leave early with zero weights; their negative base would make the
    // power below NaN.
    out.below = !(fi < r.yh);
    if (!out.below)
        return out;
    const float base = (fi - r.yh) / H;
    const float t = std::pow(base, 0.5f);
    // The mirror has its full strength b at the horizon and fades with the square root of the
    // distance: a quarter of the image height further down, half of b is left.
    out.wr = (1.0f - t) * r.b;
    out.w = MP_SceneReflectionRow(i, height, r.yh, r.f, r.c, a, v);
    return out;
}

}  // namespace

// Finds the source row to mirror for row i. With height 1000, horizon 500, f = 1 and no ripple,
// row 600 reads row 400; with f = 2.5 it reads row 250, so more of the picture is squeezed into
// the reflection.
float MP_SceneReflectionRow(int i, int height, float yh, float f, float c, float a, float v)
{
    const float H = static_cast<float>(height);
    const float fi = static_cast<float>(i);
    const float base = (fi - yh) / H;
    const float u = fi / H * kPi;
    // The two waves differ in frequency and move in opposite directions as v grows, so the pattern
    // does not simply slide along.
    const float s1 = std::sin(u * 67.73521f * c + v * 0.89f);
    const float s2 = std::cos(u * 91.56325f * c - v * 1.07f);
    const float d = static_cast<float>(std::fabs(static_cast<double>(yh) - static_cast<double>(i)) / H);
    // Both d and base grow with the distance from the horizon, so the ripple grows with its square
    // and is zero at the horizon itself. c = 0 switches it off, as it scales the height of the
    // waves as well as their frequency.
    const float ripple = (s1 + s2) * a * H * d * c * (base * 3.0f) / H;
    const float w = yh - (ripple + base) * f * H;
    // Ripple and scale can point past either edge, so the result is held within the first and last
    // row.
    return w > 0.0f ? (w < H - 1.0f ? w : H - 1.0f) : 0.0f;
}

namespace {

void ReflectionPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SReflectionRun& r = g_ReflectionRun;
    const int width = job.width, height = job.height;
    // The video position is the phase of the waves, so the ripples move during playback.
    const float v = MP_GetVideoPosition();
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    const float keep = 1.0f - r.b;
    // A task covers every row but only its columns x0 to x1. The row values do not depend on x and
    // are worked out once per row.
    for (int i = 0; i < height; ++i) {
        const SReflectionRow row = ReflectionRow(i, height, r, 0.1f, v);
        const unsigned short* in = job.source + static_cast<std::size_t>(i) * stride;
        unsigned short* out = job.dest + static_cast<std::size_t>(i) * stride;
        for (int x = t.x0; x < t.x1; ++x) {
            const std::size_t k = static_cast<std::size_t>(x) * 3;
            float S[3];
            MP_UnitLoad(S, in + k);
            if (!row.below) {
                for (int c = 0; c < 3; ++c)
                    out[k + c] = MP_UnitStore(S[c]);
                continue;
            }
            const MP_RGBFloat m = MP_BilinearRGB16Clamp(static_cast<float>(x), row.w, width, height, job.source);
            const float M[3] = {m.r, m.g, m.b};
            for (int c = 0; c < 3; ++c) {
                // The share of the source stays fixed while the mirror fades, so the water gets
                // darker with depth. With b = 0.6 the shares are 0.4 and 0.6 at the horizon, but
                // 0.4 and 0.3 a quarter of the height below it.
                const float q = keep * S[c] + M[c] * row.wr;
                out[k + c] = MP_UnitStore(q > 0.0f ? (q < 1.0f ? q : 1.0f) : 0.0f);
            }
        }
    }
}

void ReflectionLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const SReflectionRun& r = g_ReflectionRun;
    const int width = job.width, height = job.height;
    const bool geometry = params->geometry_needed != 0;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    const float keep = 1.0f - r.b;
    for (int i = 0; i < height; ++i) {
        // This band passes half the ripple amplitude of the plain one and a fixed phase of 0, so
        // its waves stand still.
        const SReflectionRow row = ReflectionRow(i, height, r, 0.05f, 0.0f);
        const unsigned short* in = job.source + static_cast<std::size_t>(i) * stride;
        unsigned short* out = job.dest + static_cast<std::size_t>(i) * stride;
        for (int x = t.x0; x < t.x1; ++x) {
            const std::size_t k = static_cast<std::size_t>(x) * 3;
            float S[3];
            MP_UnitLoad(S, in + k);
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, i, width, height, job.geometryrow, params) : 1.0f;
            // Outside the shapes the pixel is copied before the costlier sampling and blending.
            if (g <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    out[k + c] = MP_UnitStore(S[c]);
                continue;
            }
            // Above the horizon the effect equals the source, but the layer method still runs on
            // it, so a blend mode can change those pixels too.
            float F[3] = {S[0], S[1], S[2]};
            if (row.below) {
                const MP_RGBFloat m = MP_BilinearRGB16Clamp(static_cast<float>(x), row.w, width, height, job.source);
                F[0] = keep * S[0] + m.r * row.wr;
                F[1] = keep * S[1] + m.g * row.wr;
                F[2] = keep * S[2] + m.b * row.wr;
            }
            float D[3];
            MP_calcLayerMethodOpacity(D, S, F, job.layertype, job.layeropa);
            if (g < 1.0f)
                MP_calcGeometryMethodBlend(D, S, D, g);
            for (int c = 0; c < 3; ++c)
                out[k + c] = MP_UnitStore(D[c]);
        }
    }
}

}  // namespace

int MP_calcPixelReflection(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Fetched under the lock and before any other setup, so a failure returns with the destination
    // untouched.
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch)
        return -1;
    MP_calcGeometryPrepare(width, height, 5, params);
    // The scratch image is passed as the job's destination. The bands read source rows far from
    // the one they write, so writing into an image that is also the source would mirror finished
    // pixels.
    MP_SceneBeginJob(width, height, source, scratch, params, 4, 5);
    SOperatorJob& job = g_SceneJob;
    const bool layered = MP_StructureLayered(job, params);
    const float hy = params->p[3][1];
    // The scale slider 0..1 becomes 0.5..2.5, with the true size of 1 at 0.25. A horizon that is
    // NaN or beyond 100 image heights falls back to the middle.
    g_ReflectionRun = SReflectionRun{MP_SliderValue(params, 0), MP_SliderValue(params, 1) * 2.0f - 0.5f + 1.0f,
                                     MP_SliderValue(params, 2),
                                     static_cast<float>(height) * (hy >= -100.0f && hy <= 100.0f ? hy : 0.5f)};

    // Passes of columns: every task reads any row of the source and writes
    // its own columns of the scratch image.
    const TaskFunc func = layered ? ReflectionLayeredBand : ReflectionPlainBand;
    const int n = MP_Max(1, MP_GetThreadCount() * MP_BAND_MULTIPLIER);
    const int passes = MP_StructurePassCount(height, MP_GetThreadCount());
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &job;
    tmpl.task_count = n;
    tmpl.y0 = 0;
    tmpl.y1 = height;
    int start = 0;
    for (int j = 0; j < passes; ++j) {
        for (int k = 1; k <= n; ++k) {
            // Bands are cut from the width, n per pass. An empty band is skipped without moving
            // start, so the next one continues there and no column is left out or done twice.
            const int end = MP_StructureBandEnd(k, n, j, passes, width);
            if (end <= start)
                continue;
            tmpl.x0 = start;
            tmpl.x1 = end;
            tmpl.task_index = k - 1;
            MP_MT_RunTask(func, &tmpl);
            start = end;
        }
        // Each pass is finished before the next one starts, and the last wait also guards the copy
        // out of the scratch image.
        MP_MT_WaitForTasks();
        if (j % 8 == 0)
            MP_ReportKernelProgress(static_cast<float>(start) / static_cast<float>(width));
    }
    // After an abort the scratch holds stale columns: the destination stays.
    MP_FrameCopyScratch(scratch, dest, width, height);
    return MP_FrameAbortCode();
}

// ---- Fog -------------------------------------------------------------------------------------

int MP_SceneFogSlot(float typ)
{
    const float v = typ > 0.0f ? (typ < 1.0f ? typ : 1.0f) : 0.0f;
    return 520 + static_cast<int>(v * 7.0f + 0.05f);
}

namespace {

// Line points are fractions of the image size, ex and ey lead from the first point to the second,
// and tex is borrowed from the texture object in MP_calcPixelTiltFog.
struct SFogRun
{
    float Sd, D, Sp;
    float x1, y1, ex, ey, invLen2;
    float colour[3];
    float lr, lg, lb;
    const unsigned char* tex;
    int tw, th;
};
SFogRun g_FogRun;

// Fog opacity of pixel (j, i) with source S (raw values); r >= 1 gives 0
// when clampR, else a negative value (the pixel is copied).
inline float FogOpacity(const SFogRun& f, int j, int i, float invW, float H, float sx, float sy,
                        const unsigned short* S, bool clampR)
{
    const float u = static_cast<float>(j) * invW;
    const float v = static_cast<float>(i) / H;
    // Position of the pixel's foot point along the line. It is not limited to 0..1, so the fog
    // follows the endless line, not just the stretch between the two points.
    const float P = ((u - f.x1) * f.ex + (v - f.y1) * f.ey) * f.invLen2;
    const float a = P * f.ey + f.y1 - v, b = P * f.ex + f.x1 - u;
    const float dist = std::sqrt(a * a + b * b);
    const float r = dist * f.Sd;
    // Written as a negated test so that NaN counts as outside the band too.
    if (!(r < 1.0f))
        return clampR ? 0.0f : -1.0f;
    const float tex = MP_BilinearGreen8Wrap(static_cast<float>(j) * sx, static_cast<float>(i) * sy, f.tw, f.th, f.tex);
    const float lum = (static_cast<float>(S[1]) * f.lg + static_cast<float>(S[0]) * f.lr +
                       static_cast<float>(S[2]) * f.lb) * MP_INV65535;
    // Fog is densest on the line and fades to zero at r = 1. With r = 0.5, D = 0.8, luminance 0.5
    // and Sp = 1 the opacity is 0.5 * 0.6 = 0.3, times the texture.
    return tex * ((1.0f - lum * f.Sp) * ((1.0f - r * r) * f.D));
}

void FogPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFogRun& f = g_FogRun;
    const int width = job.width;
    const float W = static_cast<float>(width), H = static_cast<float>(job.height);
    const float invW = 1.0f / W;
    // Stretches the texture once over the whole image, whatever its size.
    const float sx = static_cast<float>(f.tw - 1) / W, sy = static_cast<float>(f.th - 1) / H;
    const float col[3] = {f.colour[0] * 65535.0f, f.colour[1] * 65535.0f, f.colour[2] * 65535.0f};
    for (int i = t.y0; i < t.y1; ++i) {
        const std::size_t row = static_cast<std::size_t>(i) * static_cast<std::size_t>(width) * 3;
        for (int j = 0; j < width; ++j) {
            const std::size_t k = row + static_cast<std::size_t>(j) * 3;
            const unsigned short S[3] = {job.source[k], job.source[k + 1], job.source[k + 2]};
            const float O = FogOpacity(f, j, i, invW, H, sx, sy, S, false);
            // A negative value marks a pixel outside the band, which is copied exactly instead of
            // passing through float arithmetic.
            if (O < 0.0f) {
                job.dest[k] = S[0];
                job.dest[k + 1] = S[1];
                job.dest[k + 2] = S[2];
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const float q = (1.0f - O) * static_cast<float>(S[c]) + O * col[c];
                job.dest[k + c] = q < 65535.0f ? static_cast<unsigned short>(static_cast<int>(q > 0.0f ? q : 0.0f)) : 65535;
            }
        }
    }
}

void FogLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFogRun& f = g_FogRun;
    const int width = job.width;
    const float W = static_cast<float>(width), H = static_cast<float>(job.height);
    const float invW = 1.0f / W;
    const float sx = static_cast<float>(f.tw - 1) / W, sy = static_cast<float>(f.th - 1) / H;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const unsigned short* px =
            job.source + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        // FogOpacity expects raw 16-bit values, so it gets px and not the unit floats in S.
        // Outside the band it returns 0 here, so F equals S and the layer method still applies.
        const float O = FogOpacity(f, x, y, invW, H, sx, sy, px, true);
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - O) * S[c] + O * f.colour[c];
        return 1.0f;
    });
}

// A line row value: NaN or far outside the image read as the centre.
float FogPoint(float v)
{
    return v >= -100.0f && v <= 100.0f ? v : 0.5f;
}

}  // namespace

int MP_calcPixelTiltFog(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_SceneFogSlot(params->p[0][0])))
        return -1;
    SFogRun& f = g_FogRun;
    f = SFogRun{};
    // The band reaches 1 / Sd to each side of the line: slider 0 gives 8 and an eighth of the
    // image, 0.5 gives 4 and a quarter. At slider 1 the factor is 0 and the distance no longer
    // matters.
    f.Sd = (4.0f - MP_SliderValue(params, 1) * 4.0f) * 2.0f;
    f.D = MP_SliderValue(params, 2);
    f.Sp = MP_SliderValue(params, 3);
    f.x1 = FogPoint(params->p[4][0]);
    f.y1 = FogPoint(params->p[4][1]);
    f.ex = FogPoint(params->p[4][2]) - f.x1;
    f.ey = FogPoint(params->p[4][3]) - f.y1;
    float len2 = f.ex * f.ex + f.ey * f.ey;
    // Two equal points give no direction. The replacement avoids a division by zero, and since ex
    // and ey are 0 the distance is then measured from the point itself, which makes a round patch.
    if (!(len2 > 0.0f))
        len2 = 0.001f;
    f.invLen2 = 1.0f / len2;
    for (int c = 0; c < 3; ++c)
        f.colour[c] = MP_SliderValue(params, 5, 2 + c);
    f.lr = params->lumr;
    f.lg = params->lumg;
    f.lb = params->lumb;
    f.tex = tex.data;
    f.tw = tex.width;
    f.th = tex.height;
    MP_calcGeometryPrepare(width, height, 7, params);
    MP_SceneBeginJob(width, height, source, dest, params, 6, 7);
    SOperatorJob& job = g_SceneJob;
    const bool layered = MP_StructureLayered(job, params);
    MP_StructureRunPasses(layered ? FogLayeredBand : FogPlainBand, params, &job, height, eSC_EIGHTH);
    // The texture object ends with this function, so the global record must not keep a pointer
    // into it.
    f.tex = nullptr;
    return MP_FrameAbortCode();
}
