// Micro-structure: seven textures of a category change the HSV value of each
// pixel, a grey one on unsaturated pixels and one per hue range on saturated
// ones, weighted by the local detail and the brightness and softly limited.

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_maths.h"

#include <cmath>
#include <cstring>

namespace {

// Values of the run beside the module's job record (read-only in the passes).
struct SMicroRun
{
    const unsigned char* tex[7];  // grey, red, yellow, green, cyan, blue, purple
    int tw, th;
    float A;          // strength factor
    float amount[7];  // grey and hue amounts
    float sx, sy, cx, cy;
};
SMicroRun s_micro;

struct SHueTerm
{
    float centre;  // degrees
    float k[3];    // scales
};
// Yellow .. purple; red wraps round 0 and is handled apart.
constexpr SHueTerm kHueTerms[5] = {{60.0f, {1.07f, 0.53f, 2.77f}},
                                   {120.0f, {1.03f, 0.47f, 2.63f}},
                                   {180.0f, {0.89f, 0.37f, 3.13f}},
                                   {240.0f, {1.09f, 0.31f, 2.91f}},
                                   {300.0f, {1.13f, 0.61f, 3.07f}}};
constexpr float kRedScales[3] = {0.97f, 0.59f, 2.93f};
constexpr float kGreyScales[3] = {1.01f, 0.43f, 2.71f};
// The soft limit (1 - sqrt(d)) d of a change d peaks at d = 4/9 with 4/27.
constexpr float kSoftKnee = 4.0f / 9.0f;
constexpr float kSoftPeak = 4.0f / 27.0f;

inline float ThreeScales(const SMicroRun& r, const unsigned char* tex, float x, float y, const float k[3])
{
    const float px = x * r.sx, py = y * r.sy;
    int sum = -98304;
    for (int i = 0; i < 3; ++i)
        sum += MP_BilinearGreen8WrapInt(px * k[i] - r.cx, py * k[i] - r.cy, r.tw, r.th, tex);
    return static_cast<float>(sum);
}

inline float MeanOf(const unsigned short* px)
{
    return (static_cast<float>(px[0]) + static_cast<float>(px[1]) + static_cast<float>(px[2])) * 0.333333f *
           MP_INV65535;
}

// Detail weight D of pixel (x, y) from its clamped 3 x 3 neighbourhood.
inline float DetailWeight(const SOperatorJob& job, int x, int y)
{
    const int w = job.width, h = job.height;
    const int xs[3] = {x > 0 ? x - 1 : 0, x, x + 1 < w ? x + 1 : w - 1};
    const int ys[3] = {y > 0 ? y - 1 : 0, y, y + 1 < h ? y + 1 : h - 1};
    const auto at = [&](int cx, int cy) {
        return job.source + (static_cast<std::size_t>(cy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(cx)) * 3;
    };
    const float mc = MeanOf(at(x, y));
    float sum = 0.0f;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1)
                continue;
            const float d = MeanOf(at(xs[i], ys[j])) - mc;
            sum += d * d;
        }
    const float rms = std::sqrt(sum / 8.0f);
    const float q = 1.0f - 2.0f * std::fabs(0.5f - rms);
    return q > 0.0f ? std::sqrt(q) : 0.0f;
}

// The effect colour of pixel (x, y) from its source colour c (0..1).
inline void MicroEffect(const SOperatorJob& job, int x, int y, const float c[3], float out[3])
{
    const SMicroRun& r = s_micro;
    const float D = DetailWeight(job, x, y);
    float h, s, v;
    MP_RGBtoHSV(c[0], c[1], c[2], &h, &s, &v);
    const float hue = h * 360.0f;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float sum = r.A * r.amount[0] * (1.0f - std::pow(s, 0.125f)) * ThreeScales(r, r.tex[0], fx, fy, kGreyScales);
    const float ss = std::sqrt(s);
    float wr = -1.0f;
    if (hue < 55.0f)
        wr = 1.0f - hue / 55.0f;
    else if (hue > 305.0f)
        wr = 1.0f - (360.0f - hue) / 55.0f;
    if (wr >= 0.001f)
        sum += r.A * r.amount[1] * wr * ss * ThreeScales(r, r.tex[1], fx, fy, kRedScales);
    for (int k = 0; k < 5; ++k) {
        const float d = std::fabs(kHueTerms[k].centre - hue);
        if (d >= 55.0f)
            continue;
        const float wk = 1.0f - d / 55.0f;
        sum += r.A * r.amount[2 + k] * wk * ss * ThreeScales(r, r.tex[2 + k], fx, fy, kHueTerms[k].k);
    }
    const float va = v + sum * std::sqrt(v) * D * MP_INV65535;
    const float dv = std::fabs(va - v);
    float vb;
    if (dv <= kSoftKnee) {
        const float t = std::sqrt(dv);
        vb = (1.0f - t) * va + t * v;
    } else {
        // Past the curve's peak the soft limit would fall back and, beyond a
        // change of 1, turn the other way: hold its peak instead.
        vb = va > v ? v + kSoftPeak : v - kSoftPeak;
    }
    vb = MP_ClampF(vb, 0.0f, 1.0f);
    MP_HSVtoRGB(hue / 360.0f, s, vb, &out[0], &out[1], &out[2]);
}

void MicroPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            float c[3], e[3];
            MP_UnitLoad(c, in);
            MicroEffect(job, x, y, c, e);
            for (int k = 0; k < 3; ++k)
                out[k] = MP_UnitStore(MP_ClampF(e[k], 0.0f, 1.0f));
        }
    }
}

void MicroLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        MicroEffect(job, x, y, S, F);
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelAddMicroStructure(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                  MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float p0 = params->p[0][0];
    const int g = p0 >= 0.0f && p0 <= 1.0f ? static_cast<int>(p0 * 55.0f + 0.05f) : -1;
    if (g < 0 || g + 6 > 55)
        return -1;
    MP_StructureTexture tex[7];
    for (int i = 0; i < 7; ++i)
        if (!tex[i].Acquire(1000 + g + i))
            return -1;
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch)
        return -1;

    SMicroRun& r = s_micro;
    for (int i = 0; i < 7; ++i)
        r.tex[i] = tex[i].data;
    r.tw = tex[0].width;
    r.th = tex[0].height;
    const float strength = MP_SliderValue(params, 1);
    r.A = 3.0f * std::pow(strength, 1.5f);
    const float psf = params->previewscalingfactor > 0.0f ? params->previewscalingfactor : 0.0f;
    const float sp = std::sqrt(psf);
    for (int i = 0; i < 7; ++i)
        r.amount[i] = MP_SliderValue(params, 2 + i) * 6.0f * sp;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float F = (W > H ? W : H) / 2000.0f;
    const float m = W < H ? W : H;
    r.sx = static_cast<float>(r.tw) * F / m;
    r.sy = static_cast<float>(r.th) * F / m;
    r.cx = W * 0.5f * r.sx;
    r.cy = H * 0.5f * r.sy;

    MP_calcGeometryPrepare(width, height, 10, params);
    MP_StructureBeginJob(width, height, source, scratch, params, 9, 10);
    SOperatorJob& job = g_StructureJob;
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? MicroLayeredBand : MicroPlainBand, params, &job, height,
                          eSC_FOURTH);
    const int aborted = MP_FrameAbortCode();
    if (aborted != MP_SUCCESS)
        return aborted;
    std::memcpy(dest, scratch, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6u);
    return 0;
}
