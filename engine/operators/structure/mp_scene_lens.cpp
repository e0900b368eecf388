// Lens flare (twenty discs, rings and halos along the axis through the image
// centre) and lens glow (one radial glow with rays) around a light source.

#include "engine/operators/structure/mp_scene.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstring>

// Adds a lens flare or a lens glow to a 16-bit RGB image, working in row bands. Both entry points
// check the frame, take the operator lock, turn the sliders into g_LensRun and fill g_SceneJob,
// and the band tasks read those two globals. The flare reads the source and writes the result,
// while the glow adds onto a destination that must already hold the source. For a layered finish
// the source is saved to scratch first, then a second pass blends it with the drawn effect.
void MP_SceneBeginJob(int width, int height, const unsigned short* source, unsigned short* dest,
                      const MP_Params* params, int comboRow, int geometryRow)
{
    SOperatorJob& job = g_SceneJob;
    // Clears what an earlier run left behind. The effect pointer then stays zero until a layered
    // finish sets it.
    std::memset(static_cast<void*>(&job), 0, sizeof job);
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    const float mode = params->p[comboRow][0];
    // Limiting before the cast keeps the conversion to int defined. A mode of 2.7 becomes 2, and
    // negative values and NaN become 0.
    job.layertype = mode > 0.0f ? static_cast<int>(mode < 1000.0f ? mode : 1000.0f) : 0;
    const float opacity = params->p[comboRow][1];
    // Percent to fraction: 35 becomes 0.35, anything above 100 becomes 1, and NaN becomes 0.
    job.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;
    job.geometryrow = geometryRow;
}

// Hands the already drawn effect to the blend as its F value. The callers let effect and dest be
// one buffer, which works because the callback reads just the pixel being blended.
void MP_calcLensLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        MP_UnitLoad(F, job.effect + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3);
        return 1.0f;
    });
}

namespace {

// A position row value: NaN or far outside the image read as the centre.
float LensPosition(float v)
{
    return v >= -100.0f && v <= 100.0f ? v : 0.5f;
}

// Scales the colour to unit length, so the sliders choose the hue and intensity alone sets the
// strength. The 0.001 offset keeps the length above zero: black turns into a neutral tint of about
// 0.577 per channel times intensity.
void LensTint(const MP_Params* params, float intensity, float out[3])
{
    const float c[3] = {MP_SliderValue(params, 6, 2) + 0.001f, MP_SliderValue(params, 6, 3) + 0.001f,
                        MP_SliderValue(params, 6, 4) + 0.001f};
    const float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (int k = 0; k < 3; ++k)
        out[k] = c[k] / len * intensity;
}

// Gives the exponent e of the outline |dx|^e + |dy|^e = r^e. A slider of 0 gives 0.4 (a pinched
// star), 0.5 gives 2 (a circle) and 1 gives 3.6 (a rounded square).
float LensShape(const MP_Params* params)
{
    return ((MP_SliderValue(params, 2) - 0.5f) * 0.8f + 0.5f) * 4.0f;
}

// v.intensity must be set before this call, because the tint is scaled by it.
void LensCommon(const MP_Params* params, SLensValues& v)
{
    v.size = MP_SliderValue(params, 1);
    v.strength = MP_SliderValue(params, 4);
    v.px = LensPosition(params->p[5][0]);
    v.py = LensPosition(params->p[5][1]);
    LensTint(params, v.intensity, v.tint);
}

}  // namespace

SLensValues MP_SceneLensFlareValues(const MP_Params* params)
{
    SLensValues v{};
    v.intensity = MP_SliderValue(params, 0) * 2.0f;
    v.shape = LensShape(params);
    // FlarePlainBand tests for exactly 2 to replace a pow per pixel with a multiplication, so
    // nearly circular shapes are snapped.
    if (std::fabs(v.shape - 2.0f) < 0.001f)
        v.shape = 2.0f;
    // A whole number of rays lets the sine meet itself where atan2 jumps from pi to -pi. The
    // slider gives 3 rays at 0 and 50 at 1.
    v.rays = static_cast<float>(static_cast<int>((MP_SliderValue(params, 3) + 0.01f) * 47.0f) + 3);
    LensCommon(params, v);
    return v;
}

// Unlike the flare, the intensity is not doubled and the ray count stays fractional. The shape
// needs no snapping, since the glow uses pow for every exponent.
SLensValues MP_SceneLensGlowValues(const MP_Params* params)
{
    SLensValues v{};
    v.intensity = MP_SliderValue(params, 0);
    v.shape = LensShape(params);
    v.rays = MP_SliderValue(params, 3) * 47.0f + 3.0f;
    LensCommon(params, v);
    return v;
}

// Turns R, which falls towards 0 at an element's rim, into a brightness weight. On false the
// element adds nothing and *w is not written, so callers must test the result first.
bool MP_SceneFlareProfile(int type, float R, float* w)
{
    switch (type) {
    case 1: {
        // A ring that climbs slowly from the centre and drops fast at the rim: R = 0.55 gives 0.5,
        // R = 0.1 gives the peak of 1, and R = 0.05 is back at 0.5.
        const float t = 1.0f - R;
        *w = t < 0.9f ? t / 0.9f : 1.0f - (t - 0.9f) * 10.0f;
        return true;
    }
    case 2:
        *w = R * R;
        return true;
    case 3: {
        // Two square roots of R cubed make R^0.75, cheaper than pow. The same ring then peaks
        // nearer the rim, at R of about 0.046 instead of 0.1.
        const float q = std::sqrt(std::sqrt(R * R * R));
        const float t = 1.0f - q;
        *w = t < 0.9f ? t / 0.9f : 1.0f - (t - 0.9f) * 10.0f;
        return true;
    }
    case 4: {
        const float t = 1.0f - R;
        // Just the outer tenth is drawn, as a thin ring peaking at t = 0.95. The negated test
        // rejects NaN too.
        if (!(t >= 0.9f))
            return false;
        *w = t < 0.95f ? (t - 0.9f) * 20.0f : 1.0f - (t - 0.95f) * 20.0f;
        return true;
    }
    case 5:
        *w = (R * R) * (R * R);
        return true;
    }
    return false;
}

namespace {

constexpr int kFlareElements = 20;

struct SFlareElement
{
    // pos runs along the axis: 0 is the light, 1 the image centre and 2 the light mirrored through
    // the centre. size is a factor on half the shorter image side.
    float pos, size;
    int type;
    // streak is the share of the brightness that follows the rays: 0 ignores them, 1 follows them
    // fully.
    float streak, r, g, b;
};

// Elements with an identical pos should stay next to each other, because the pixel loop remembers
// just the last ray angle. Too few rows would leave zeroed entries, which draw nothing.
constexpr SFlareElement kFlare[kFlareElements] = {
    {-0.72f, 0.11f, 3, 0.5f, 0.12f, 0.12f, 0.26f}, {-0.55f, 0.04f, 2, 0.2f, 0.12f, 0.28f, 0.16f},
    {-0.30f, 0.15f, 1, 0.2f, 0.16f, 0.15f, 0.10f}, {0.0f, 2.0f, 2, 1.0f, 0.8f, 0.8f, 0.8f},
    {0.0f, 2.0f, 5, 0.0f, 0.8f, 0.8f, 0.8f},       {0.0f, 0.43f, 4, 0.3f, 0.08f, 0.04f, 0.04f},
    {0.55f, 0.10f, 3, 0.5f, 0.10f, 0.10f, 0.26f},  {0.60f, 0.20f, 3, 0.5f, 0.12f, 0.12f, 0.26f},
    {0.65f, 0.13f, 3, 0.5f, 0.15f, 0.20f, 0.25f},  {0.90f, 0.11f, 3, 0.5f, 0.18f, 0.17f, 0.12f},
    {1.05f, 0.01f, 2, 0.2f, 0.10f, 0.30f, 0.10f},  {1.20f, 0.02f, 2, 0.2f, 0.10f, 0.20f, 0.10f},
    {1.38f, 0.12f, 3, 0.5f, 0.18f, 0.17f, 0.12f},  {1.53f, 0.17f, 3, 0.5f, 0.18f, 0.17f, 0.12f},
    {1.58f, 0.08f, 3, 0.5f, 0.18f, 0.17f, 0.12f},  {1.82f, 0.09f, 3, 0.5f, 0.08f, 0.14f, 0.06f},
    {1.85f, 0.04f, 2, 0.2f, 0.06f, 0.08f, 0.16f},  {2.30f, 0.28f, 3, 0.5f, 0.19f, 0.17f, 0.04f},
    {2.70f, 0.50f, 4, 0.3f, 0.10f, 0.10f, 0.10f},  {3.30f, 0.90f, 4, 0.3f, 0.09f, 0.05f, 0.03f},
};

// Values of one run, read by the band tasks.
SLensValues g_LensRun;
// Valid only while the glow pass runs; MP_calcPixelLensGlow owns the array.
const float* g_LensColumns = nullptr;  // glow: |cx - i|^e per column

struct SFlareData
{
    // F is r^e and G the inner limit of a ring, both compared with the distance sum directly, so
    // no root is needed to reject a pixel.
    float xc, yc, r, F, G, invF;
    // Both ends are inclusive, and x0 > x1 means no columns.
    int x0, x1;
    int centre;  // first element at the same place on the axis
    float ch[3];
};

// Each task builds its own element table on the stack, so bands share nothing they write. A pixel
// is loaded before its result is stored at the same index, which allows source and dest to be one
// buffer.
void FlarePlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SLensValues& v = g_LensRun;
    const int width = job.width;
    const float W = static_cast<float>(width), H = static_cast<float>(job.height);
    const float m = MP_MinF(W, H);
    const float e = v.shape;
    const bool square = e == 2.0f;
    SFlareData el[kFlareElements];
    for (int k = 0; k < kFlareElements; ++k) {
        const SFlareElement& s = kFlare[k];
        SFlareData& d = el[k];
        d.xc = W * v.px + s.pos * (W * 0.5f - W * v.px);
        d.yc = H * v.py + s.pos * (H * 0.5f - H * v.py);
        // For a 1000 x 600 image and a size slider of 0.5, an element of size 0.43 gets a radius
        // of 129 pixels.
        d.r = (m * 0.5f) * s.size * (2.0f * v.size);
        d.F = std::pow(d.r, e);
        // Cuts the hole of the thin rings early. At exponent 2 and a strength up to 1, the pixels
        // dropped have R of at least 0.105, which the profile would reject anyway.
        d.G = s.type == 4 ? std::pow(0.85f * d.r, e) : 0.0f;
        d.invF = d.F > 0.0f ? 1.0f / d.F : 1.0f;
        // Column range, truncated toward zero, then cut to the image.
        const float a = d.xc - d.r, b = d.xc + d.r;
        d.x0 = a > 0.0f ? (a < W ? static_cast<int>(a) : width) : 0;
        // An end of -0.4 truncates to column 0, while -3 gives -1 and leaves the range empty. A
        // start beyond the right edge gives x0 = width, with the same effect.
        d.x1 = b < 0.0f ? (b > -1.0f ? 0 : -1) : (b < W ? static_cast<int>(b) : width - 1);
        d.centre = k;
        for (int j = 0; j < k; ++j)
            if (kFlare[j].pos == s.pos) {
                // The three elements at pos 0 all get index 3, the first of them.
                d.centre = j;
                break;
            }
        d.ch[0] = s.r * v.tint[0];
        d.ch[1] = s.g * v.tint[1];
        d.ch[2] = s.b * v.tint[2];
    }
    int active[kFlareElements];
    float dyRow[kFlareElements], DyRow[kFlareElements];
    for (int y = t.y0; y < t.y1; ++y) {
        const float fy = static_cast<float>(y);
        int na = 0;
        for (int k = 0; k < kFlareElements; ++k) {
            const SFlareData& d = el[k];
            if (d.yc - d.r <= fy && fy <= d.yc + d.r && d.x0 <= d.x1) {
                // The active, dyRow and DyRow arrays run in parallel and are indexed by place in
                // the active list, not by element number.
                active[na] = k;
                dyRow[na] = d.yc - fy;
                DyRow[na] = std::pow(std::fabs(dyRow[na]), e);
                ++na;
            }
        }
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x) * 3;
            float c[3];
            MP_UnitLoad(c, job.source + i);
            int angleCentre = -1;
            float angle = 0.0f;
            for (int a = 0; a < na; ++a) {
                const int k = active[a];
                const SFlareData& d = el[k];
                if (x < d.x0 || x > d.x1)
                    continue;
                const float dx = d.xc - static_cast<float>(x);
                const float L = square ? dx * dx + DyRow[a] : std::pow(std::fabs(dx), e) + DyRow[a];
                if (!(d.G < L && L < d.F))
                    continue;
                // Elements on one centre (the source's three) share the angle term.
                if (el[k].centre != angleCentre) {
                    angleCentre = el[k].centre;
                    angle = std::sin(std::atan2(dyRow[a], dx) * v.rays) * v.strength * 0.5f + 0.5f;
                }
                const float share = kFlare[k].streak;
                // With L a quarter of F the radial part is 0.5. A streak of 0.5 and an angle term
                // of 0.5 then scale it by 0.75, so R is 0.375.
                const float R = (angle * share + (1.0f - share)) * (1.0f - std::sqrt(L * d.invF));
                float w;
                if (!MP_SceneFlareProfile(kFlare[k].type, R, &w))
                    continue;
                c[0] += w * d.ch[0];
                c[1] += w * d.ch[1];
                c[2] += w * d.ch[2];
            }
            for (int ch = 0; ch < 3; ++ch) {
                const float q = c[ch] > 0.0f ? (c[ch] < 1.0f ? c[ch] : 1.0f) : 0.0f;
                job.dest[i + ch] = MP_UnitStore(q);
            }
        }
    }
}

// Adds to what dest holds, so a row must be processed exactly once per run; a second visit would
// add the glow again. Pixels outside the outline are left alone.
void GlowPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SLensValues& v = g_LensRun;
    const int width = job.width;
    const float W = static_cast<float>(width), H = static_cast<float>(job.height);
    const float m = MP_MinF(W, H);
    const float e = v.shape;
    const float cx = W * v.px, cy = H * v.py;
    // Works out as twice the shorter side times the slider: 600 pixels at 0.5 gives a radius of
    // 600.
    const float r = 2.0f * (m * 0.5f) * (v.size * 2.0f);
    const float D0 = std::pow(r, e);
    const float invD = D0 > 0.0f ? 1.0f / D0 : 1.0f;
    const float kc[3] = {v.tint[0] * 65535.0f, v.tint[1] * 65535.0f, v.tint[2] * 65535.0f};
    const float* C = g_LensColumns;
    for (int y = t.y0; y < t.y1; ++y) {
        const float dy = cy - static_cast<float>(y);
        const float B = std::pow(static_cast<float>(std::fabs(static_cast<double>(cy) - y)), e);
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int i = 0; i < width; ++i) {
            const float D = B + C[i];
            if (!(D0 > D))
                continue;
            // Without strength the formula would give 0.5 as well, so the costly sine and
            // arctangent are skipped.
            const float E = v.strength > 0.0f
                                ? std::sin(std::atan2(dy, cx - static_cast<float>(i)) * v.rays) * v.strength * 0.5f + 0.5f
                                : 0.5f;
            const float f = 1.0f - std::sqrt(invD * D);
            const float fe = f * E, ff = f * f;
            // The first term carries the rays and the second is a smooth core without them. f =
            // 0.5 and E = 0.5 give 0.0625 + 0.0625 = 0.125.
            const float q = fe * fe + ff * ff;
            unsigned short* px = out + static_cast<std::size_t>(i) * 3;
            for (int c = 0; c < 3; ++c) {
                const float s = static_cast<float>(px[c]) + q * kc[c];
                px[c] = s < 65535.0f ? static_cast<unsigned short>(static_cast<int>(s > 0.0f ? s : 0.0f)) : 65535;
            }
        }
    }
}

std::size_t LensImageBytes(int width, int height)
{
    // Three 16-bit channels take 6 bytes. Widening before the multiplication keeps large images
    // from overflowing int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6u;
}

}  // namespace

int MP_calcPixelLensFlare(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    g_LensRun = MP_SceneLensFlareValues(params);
    // Requested before anything is drawn, so a failure leaves dest untouched.
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch)
        return -1;
    MP_calcGeometryPrepare(width, height, 8, params);
    MP_SceneBeginJob(width, height, source, dest, params, 7, 8);
    SOperatorJob& job = g_SceneJob;
    const bool layered = MP_StructureLayered(job, params);
    // Must come before the first pass, which overwrites the original when source and dest are the
    // same buffer.
    if (layered)
        std::memcpy(scratch, source, LensImageBytes(width, height));
    MP_StructureRunPasses(FlarePlainBand, params, &job, height, eSC_EVERY);
    if (layered) {
        // The roles change here: the saved original becomes the source, and the flare just drawn
        // into dest becomes the effect.
        job.source = scratch;
        job.effect = dest;
        job.dest = dest;
        MP_StructureRunPasses(MP_calcLensLayerBand, params, &job, height, eSC_NONE);
    }
    return MP_FrameAbortCode();
}

int MP_calcPixelLensGlow(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    g_LensRun = MP_SceneLensGlowValues(params);
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch)
        return -1;
    // |cx - i|^e depends on the column only: one array for all tasks, had
    // before anything is written.
    float* columns = static_cast<float*>(MP_Alloc(static_cast<std::uint64_t>(width) * sizeof(float)));
    if (!columns)
        return -1;
    const float cx = static_cast<float>(width) * g_LensRun.px;
    for (int i = 0; i < width; ++i)
        columns[i] = std::pow(static_cast<float>(std::fabs(static_cast<double>(cx) - i)), g_LensRun.shape);
    g_LensColumns = columns;

    MP_calcGeometryPrepare(width, height, 8, params);
    MP_SceneBeginJob(width, height, source, dest, params, 7, 8);
    SOperatorJob& job = g_SceneJob;
    const bool layered = MP_StructureLayered(job, params);
    const std::size_t bytes = LensImageBytes(width, height);
    // GlowPlainBand only adds, so the image has to be in dest before it starts.
    if (source != dest)
        std::memcpy(dest, source, bytes);
    if (layered)
        std::memcpy(scratch, source, bytes);
    MP_StructureRunSinglePass(GlowPlainBand, params, &job, height,
                              2 * MP_GetThreadCount() * MP_BAND_MULTIPLIER);
    if (layered) {
        job.source = scratch;
        job.effect = dest;
        job.dest = dest;
        MP_StructureRunPasses(MP_calcLensLayerBand, params, &job, height, eSC_NONE);
    }
    // Cleared along with the release, so the global does not keep pointing at freed memory.
    g_LensColumns = nullptr;
    MP_Free(columns);
    return MP_FrameAbortCode();
}
