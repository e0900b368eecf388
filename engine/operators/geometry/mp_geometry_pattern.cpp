// Pattern warps that also light the picture: the glass pane (a tiled slope
// texture from image slot 2 refracts and lights) and the wave distortion
// (two crossing waves, a luminance-driven second displacement and
// reflections on the crests, weighted by a curve over luminance).

#include "engine/operators/geometry/mp_geometry.h"

#include "engine/imaging/mp_spline.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>

namespace {

// ---- Glass pane ------------------------------------------------------------------------

// job: k[0] texture scale q, k[1] refraction b, k[2], k[3] light lx, ly;
// the slope texture (R slope in x, B slope in y).
struct SGlassPane
{
    // Members are initialised in the order of this declaration, so lx and ly must stay ahead of
    // light2, which is worked out from them. gx and gy are texture pixels per image pixel: with q
    // = 1, a texture 256 wide and an image 1024 wide, gx is 0.25 and the pattern spans the width
    // once.
    float b, lx, ly, gx, gy, W, H, light2;
    const SGeometryJob& job;

    explicit SGlassPane(const SGeometryJob& j)
        : b(j.k[1]), lx(j.k[2]), ly(j.k[3]), gx((1.0f / static_cast<float>(j.width)) * j.k[0] * static_cast<float>(j.texw)),
          gy((1.0f / static_cast<float>(j.height)) * j.k[0] * static_cast<float>(j.texh)),
          W(static_cast<float>(j.width)), H(static_cast<float>(j.height)), light2(ly * ly + lx * lx + 1.0f), job(j)
    {
    }
    // The effect colour E of pixel (x, y), unclamped.
    void Effect(int x, int y, float E[3]) const
    {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // Half the image is taken off first, so the texture origin sits at the image centre and
        // the pattern grows or shrinks about it as q changes. Pixels left of or above the centre
        // get negative positions, which need the wrapping sampler.
        const float tx = fx * gx - W * 0.5f * gx, ty = fy * gy - H * 0.5f * gy;
        const MP_RGBFloat T = MP_BilinearRGB16Wrap(tx, ty, job.texw, job.texh, job.texture);
        // The sample becomes a surface slope: 0.5 is flat, 0 gives 2 and 1 gives -2.
        const float nx = -(T.r * 4.0f - 2.0f), ny = -(T.b * 4.0f - 2.0f);
        // Cosine between the normal (nx, ny, 1) and the light (lx, ly, 1). Both squared lengths
        // are at least 1, so the root below cannot be 0. A surface turned away from the light gets
        // 0 instead of a negative value.
        const float e = ny * ly + nx * lx + 1.0f;
        const float light = e > 0.0f ? e / std::sqrt((ny * ny + nx * nx + 1.0f) * light2) : 0.0f;
        // With b = 1 the source position moves by at most 2.5 percent of the width and height. The
        // clamping sampler takes care of positions pushed over the border, so no black edge
        // appears.
        const MP_RGBFloat C = MP_BilinearRGB16Clamp(W * 0.05f * b * (T.r - 0.5f) + fx, H * 0.05f * b * (T.b - 0.5f) + fy,
                                                    job.width, job.height, job.source);
        // light lies in 0..1, so with b = 1 the factor runs from 0.5 to 1.5. With b = 0 both the
        // shift and the lighting vanish and E is the source colour.
        const float F = b * b * (light - 0.5f) + 1.0f;
        E[0] = C.r * F;
        E[1] = C.g * F;
        E[2] = C.b * F;
    }
};

void GlassFastBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const SGlassPane glass(job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x, out += 3) {
            float E[3];
            glass.Effect(x, y, E);
            // The lighting factor can lift E above 1, so it is limited before it is stored in 16
            // bits.
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(E[c] > 0.0f ? (E[c] < 1.0f ? E[c] : 1.0f) : 0.0f);
        }
    }
}

// Used when the frame has a layer method, opacity or shapes to apply; E goes to the frame's blend
// without the limit that the fast band sets.
void GlassFullBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const SGlassPane glass(job);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* F) {
        glass.Effect(x, y, F);
        return 1.0f;
    });
}

// ---- Wave distortion -------------------------------------------------------------------

// Low 16 bits of (int)v; whole numbers beyond the int range keep the wrap,
// NaN and infinities read entry 0.
inline int WaveIndex(float v)
{
    // The range is tested first because casting a float outside it is undefined; 2^31 itself no
    // longer fits, hence the strict upper bound. Negative values wrap: -1.5 becomes -1 and then
    // entry 65535.
    if (v >= -2147483648.0f && v < 2147483648.0f)
        return static_cast<unsigned short>(static_cast<int>(v));
    if (std::isfinite(v))
        return static_cast<unsigned short>(static_cast<int>(std::fmod(v, 65536.0f)));
    return 0;
}

// Entries of the three tables over the task's range: the reflection curve of
// row 5 into g_afSharedLUT, sine and cosine into g_afSharedLUT2 and 3.
void WaveTableBand(TaskFuncParams t)
{
    // The range is cut to the table size, so no band writes beyond the last entry.
    const int first = t.y0 > 0 ? t.y0 : 0, end = t.y1 < MP_CURVE_TABLE_SIZE ? t.y1 : MP_CURVE_TABLE_SIZE;
    if (end <= first)
        return;
    const float* p = t.params->p[5];
    // Row 5 holds the six points as pairs; the call wants all first values and then all second
    // values, hence the even indices before the odd ones.
    MP_cubicSplineFillTable(first, end, g_afSharedLUT, p[0], p[2], p[4], p[6], p[8], p[10], p[1], p[3], p[5], p[7],
                            p[9], p[11]);
    // 65537 / 2^32 is almost exactly 1 / 65535, so entry 65535 closes the full turn and entry
    // 32768 is about half a turn.
    const float k = 65537.0f / 4294967296.0f;
    for (int i = first; i < end; ++i) {
        g_afSharedLUT2[i] = std::sin(static_cast<float>(i) * k * 3.1415927f * 2.0f);
        g_afSharedLUT3[i] = std::cos(static_cast<float>(i) * k * 3.1415927f * 2.0f);
    }
}

// job.k: fh, fv, amh, amv; shrink = inverse zoom; radius = anim_count.
struct SWave
{
    // W and H are declared ahead of invW and invH, whose initialisers divide by them.
    float kx, ky, kx3, ky3, kx17, ky21, Amh, Amv, iz, a, W, H, invW, invH, lr, lg, lb;
    float P[4];
    const SGeometryJob& job;

    SWave(const SGeometryJob& j, const MP_Params* params, bool fast)
        : W(static_cast<float>(j.width)), H(static_cast<float>(j.height)), invW(1.0f / W), invH(1.0f / H), job(j)
    {
        const float fh = j.k[0], fv = j.k[1];
        // Turns a distance in pixels into a table index. With the first slider at 1, fh is 6 pi,
        // and the whole width comes to 3 * 65535 entries, that is three waves along a row.
        kx = invW * fh / 6.2831855f * 65535.0f;
        ky = invH * fv / 6.2831855f * 65535.0f;
        kx3 = invW * fh * 3.0f / 6.2831855f * 65535.0f;
        ky3 = invH * fv * 3.0f / 6.2831855f * 65535.0f;
        kx17 = invW * fh * 1.7f / 6.2831855f * 65535.0f;
        ky21 = invH * fv * 2.1f / 6.2831855f * 65535.0f;
        Amh = W * j.k[2];
        Amv = H * j.k[3];
        iz = j.shrink;
        a = j.radius;
        lr = params->lumr;
        lg = params->lumg;
        lb = params->lumb;
        // These factors are multiplied by a, so with a = 0 both sets give the same phases. With a
        // = 10 the first wave is shifted by 50.3 pixels in the fast band and by 50 in the full
        // band.
        const float fastP[4] = {5.03f, 6.72f, 2.13f, 2.57f}, fullP[4] = {5.0f, 6.7f, 2.1f, 2.5f};
        for (int i = 0; i < 4; ++i)
            P[i] = fast ? fastP[i] : fullP[i];
    }
    // The effect colour (not limited) of pixel (x, y); false for black.
    bool Effect(int x, int y, float E[3]) const
    {
        const float* SIN = g_afSharedLUT2;
        const float* COS = g_afSharedLUT3;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // The wave moves the pixel, then the position is scaled about the image centre by iz.
        // Without a wave, x = 0 at W = 1000 and iz = 0.5 reads column 250. One wave runs over x +
        // y and the other over y - x, so they cross diagonally.
        const float xs = (((Amh * SIN[WaveIndex((fx + fy + P[0] * a) * kx)] + fx) * invW - 0.5f) * iz + 0.5f) * W;
        const float ys = (((Amv * COS[WaveIndex((fy - fx - P[1] * a) * ky)] + fy) * invH - 0.5f) * iz + 0.5f) * H;
        if (!MP_GeoInside(xs, ys, W, H))
            return false;
        const MP_RGBFloat C = MP_BilinearRGB16Clamp(xs, ys, job.width, job.height, job.source);
        const float l = C.r * lr + C.g * lg + C.b * lb;
        // Bright pixels move the start of the second displacement right and up by as much as a
        // tenth of the image: l = 0.5 at W = 1000 adds 50 pixels to X1.
        const float Y1 = fy - l * H * 0.1f, X1 = l * W * 0.1f + fx;
        // Three times the frequency and one and a half times the amplitude of the first wave. X2
        // and Y2 feed only the phases below and never address the image, so they need no inside
        // test.
        const float X2 =
            (((Amh * SIN[WaveIndex((Y1 + X1 + P[2] * a) * kx3)] * 1.5f + X1) * invW - 0.5f) * iz + 0.5f) * W;
        const float Y2 =
            (((Amv * COS[WaveIndex((Y1 - X1 - P[3] * a) * ky3)] * 1.5f + Y1) * invH - 0.5f) * iz + 0.5f) * H;
        const float w = COS[WaveIndex((Y2 - X2 + 1.9f * a) * ky21)] + SIN[WaveIndex((Y2 + X2 - 1.3f * a) * kx17)];
        // w lies in -2..2, and q peaks at 1 where the two waves cancel. The fourth power keeps the
        // reflection narrow: w = 0 gives F = 1.501, w = 1 only 1.03225.
        const float q = 1.0f - std::fabs(w) * 0.5f;
        const float F = (q * q) * (q * q) * 0.5f + 0.001f + 1.0f;
        // Luminance weights summing above 1 would leave the curve table.
        const float v = g_afSharedLUT[MP_TableIndex(l * 65535.0f)];
        // The curve value v fades between the plain colour (v = 0) and the lit one (v = 1). The
        // result may exceed 1, and limiting it is left to the caller.
        E[0] = F * C.r * v + (1.0f - v) * C.r;
        E[1] = F * C.g * v + (1.0f - v) * C.g;
        E[2] = F * C.b * v + (1.0f - v) * C.b;
        return true;
    }
};

// Reads the sine, cosine and curve tables, so WaveTableBand must have finished over the whole
// range before this band starts.
void WaveFastBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const SWave wave(job, t.params, true);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x, out += 3) {
            float E[3];
            if (!wave.Effect(x, y, E)) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(E[c] > 0.0f ? (E[c] < 1.0f ? E[c] : 1.0f) : 0.0f);
        }
    }
}

void WaveFullBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const SWave wave(job, t.params, false);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* F) {
        if (!wave.Effect(x, y, F))
            F[0] = F[1] = F[2] = 0.0f;
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelGlasStruct(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    // The driver makes this check again, but the sliders are read and the image slot is held
    // before it runs.
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_ImageSlotView view{};
    // From here on each way out must release the slot. It stays held through the driver because
    // the bands read the texture directly from its memory.
    if (!MP_HoldImageSlot(2, &view))
        return MP_OUTOFMEMORY;
    // Only an RGB48 picture with pixels will do: anything else would be read
    // past its end.
    if (!view.data || view.bytesPerPixel != 6 || MP_PixelCount(view.width, view.height) == 0) {
        MP_ReleaseImageSlot(2);
        return MP_OUTOFMEMORY;
    }
    SGeometryJob job{};
    // The scale runs from 0.1 to 2.6 and so never reaches 0, where the whole image would read a
    // single texture position.
    job.k[0] = MP_SliderValue(params, 0) * 2.5f + 0.1f;
    job.k[1] = MP_SliderValue(params, 1);
    job.k[2] = MP_GeoPosition(params, 2, 0) - 0.5f;
    job.k[3] = MP_GeoPosition(params, 2, 1) - 0.5f;
    job.texture = static_cast<const unsigned short*>(view.data);
    job.texw = view.width;
    job.texh = view.height;
    SGeometryRun run{3, 4, eGT_NONE, false};
    run.progressEvery = 4;
    const int rc = MP_GeometryDriver(width, height, source, dest, params, run, job, GlassFastBand, GlassFullBand);
    MP_ReleaseImageSlot(2);
    return rc;
}

int MP_calcPixelWaveDistort(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    SGeometryJob job{};
    // The sliders are read before the driver has made its entry check, hence the test here.
    if (params) {
        job.k[0] = MP_SliderValue(params, 0) * 3.0f * 2.0f * 3.1415927f;
        job.k[1] = MP_SliderValue(params, 1) * 3.0f * 2.0f * 3.1415927f;
        job.k[2] = MP_SliderValue(params, 2) * 0.1f;
        job.k[3] = MP_SliderValue(params, 3) * 0.1f;
        // The zoom is 1 to 2, so its inverse stays within 0.5..1 and the division is always
        // defined.
        job.shrink = 1.0f / (MP_SliderValue(params, 4) + 1.0f);
        job.radius = params->anim_count;
    }
    // The table task is run anew on every call, because the shared tables may hold another
    // operator's values.
    SGeometryRun run{6, 7, eGT_OWN, true, WaveTableBand};
    run.progressEvery = 4;
    return MP_GeometryDriver(width, height, source, dest, params, run, job, WaveFastBand, WaveFullBand);
}
