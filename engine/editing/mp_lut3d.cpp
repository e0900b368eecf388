/*
 * Looks colours up in a 3D LUT by trilinear interpolation, applies a LUT to an RGB48 image and
 * computes a new LUT from a source LUT and a set of controls. Both drivers check their arguments,
 * fill a job structure on their own stack and hand it to MP_MT_RunBands, whose tasks read the
 * shared job and write separate rows or blue slices. Images without a layer method go through
 * blocks of 64 pixels, those with one go pixel by pixel through MP_LUTValue. The LUT calculation
 * works out flags and derived factors once, then runs a fixed chain of colour steps for each
 * entry, each step working on the result of the one before.
 */
#include "engine/editing/mp_lut3d.h"

#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void MP_LUTValue(int n, const float* lut, const float in[3], float out[3])
{
    const int top = n - 1;
    const size_t stride[3] = {1, size_t(n), size_t(n) * size_t(n)};
    const float scale = float(top);
    size_t base = 0;
    float f[3];
    size_t up[3];
    for (int c = 0; c < 3; ++c) {
        const float g = scale * in[c];
        int lo = int(g);
        // An input of 1.0 lands exactly on the last point; the clamp also catches a product that
        // comes out beyond it.
        lo = lo < top ? lo : top;
        f[c] = g - float(lo);
        // At the last point the step becomes 0, so the upper corner is the same entry and nothing
        // past the table is read.
        up[c] = lo + 1 <= top ? stride[c] : 0;
        base += size_t(lo) * stride[c];
    }
    for (int c = 0; c < 3; ++c) {
        const float* l = lut + c;
        // Offsets count whole entries; the factor 3 turns them into float positions, with l
        // already pointing at the channel.
        auto at = [&](size_t o) { return l[(base + o) * 3]; };
        // Four blends along red, two along green and one along blue, in the order
        // LutBlockInterpolate uses too.
        const float c00 = at(0) + f[0] * (at(up[0]) - at(0));
        const float c10 = at(up[1]) + f[0] * (at(up[1] + up[0]) - at(up[1]));
        const float c01 = at(up[2]) + f[0] * (at(up[2] + up[0]) - at(up[2]));
        const float c11 = at(up[2] + up[1]) + f[0] * (at(up[2] + up[1] + up[0]) - at(up[2] + up[1]));
        const float c0 = c00 + f[1] * (c10 - c00);
        const float c1 = c01 + f[1] * (c11 - c01);
        out[c] = c0 + f[2] * (c1 - c0);
    }
}

namespace {

int LutThreads()
{
    // A thread count below 1 becomes 1, so the drivers ask for at least one band.
    const int n = MP_GetThreadCount();
    return n < 1 ? 1 : n;
}

// ---- Application ---------------------------------------------------------------

struct SLutImageJob
{
    // The height is not kept here, because each band gets its row range from the task parameters.
    int width;
    int n;
    int layerMethod;
    const float* lut;
    unsigned short* image;
};

// One pixel: the trilinear value at its colour, the layer method, clamp, store.
void LutPixel(const SLutImageJob& job, unsigned short* px)
{
    // Keeps the pixel's own colour in in, since the layer method needs it next to the LUT colour.
    float in[3];
    for (int c = 0; c < 3; ++c)
        in[c] = float(px[c]) * MP_INV65535;
    float out[3];
    MP_LUTValue(job.n, job.lut, in, out);
    if (job.layerMethod > 0)
        MP_calcLayerMethod(out, in, out, job.layerMethod);
    for (int c = 0; c < 3; ++c) {
        // The order of the tests matters for NaN: it fails the first comparison and becomes 0
        // instead of reaching the integer conversion.
        const float v = out[c] > 0.0f ? (out[c] < 1.0f ? out[c] : 1.0f) : 0.0f;
        px[c] = (unsigned short)(int(v * 65535.0f));
    }
}

// LutPixel on up to 64 pixels at once without a layer method: indices and
// weights, then the interpolation and store, written for the vectoriser
// (the same operations per lane), the eight corners read in between.
constexpr int kLutBlock = 64;

// Working space for one block, laid out as one array per quantity so that each loop runs over
// neighbouring lanes. A band task keeps one on its stack and reuses it; after a short block the
// lanes from count on hold old values.
struct SLutBlock
{
    alignas(32) float f[3][kLutBlock];
    // Distance in entries to the next point along red, green and blue; 0 at the last point.
    alignas(32) int up[3][kLutBlock];
    alignas(32) int base[kLutBlock];
    alignas(32) float v[8][3][kLutBlock];  // corner k: + up[0] for bit 0, up[1] bit 1, up[2] bit 2
    // Results as int, narrowed to 16 bits in LutBlock after the vector loop.
    alignas(32) int q[3][kLutBlock];
};

// Repeats the index arithmetic of MP_LUTValue lane by lane; a change to one belongs in the other
// too, or images with and without a layer method would sample the LUT differently. Plain int is
// enough: 64 points a side make 262144 entries.
MP_VECTOR_LOOP void LutBlockIndices(const unsigned short* px, int count, int n, SLutBlock& b)
{
    const int top = n - 1;
    const int stride[3] = {1, n, n * n};
    const float scale = float(top);
    // The channel loop below adds its share to base, so the lanes must start at 0.
    for (int j = 0; j < count; ++j)
        b.base[j] = 0;
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < count; ++j) {
            const float g = scale * (float(px[3 * j + c]) * MP_INV65535);
            int lo = int(g);
            lo = lo < top ? lo : top;
            b.f[c][j] = g - float(lo);
            b.up[c][j] = lo + 1 <= top ? stride[c] : 0;
            b.base[j] += lo * stride[c];
        }
}

MP_VECTOR_LOOP void LutBlockInterpolate(int count, SLutBlock& b)
{
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < count; ++j) {
            const float f0 = b.f[0][j], f1 = b.f[1][j], f2 = b.f[2][j];
            // Corner pairs 0/1, 2/3, 4/5 and 6/7 differ in bit 0, the red step, so red is blended
            // first as in MP_LUTValue.
            const float c00 = b.v[0][c][j] + f0 * (b.v[1][c][j] - b.v[0][c][j]);
            const float c10 = b.v[2][c][j] + f0 * (b.v[3][c][j] - b.v[2][c][j]);
            const float c01 = b.v[4][c][j] + f0 * (b.v[5][c][j] - b.v[4][c][j]);
            const float c11 = b.v[6][c][j] + f0 * (b.v[7][c][j] - b.v[6][c][j]);
            const float c0 = c00 + f1 * (c10 - c00);
            const float c1 = c01 + f1 * (c11 - c01);
            const float out = c0 + f2 * (c1 - c0);
            float v = out > 0.0f ? out : 0.0f;
            v = v < 1.0f ? v : 1.0f;
            b.q[c][j] = int(v * 65535.0f);
        }
}

// Takes 1 to 64 pixels. The table reads stand apart from the two vector loops because every lane
// reads from its own address.
void LutBlock(const SLutImageJob& job, unsigned short* px, int count, SLutBlock& b)
{
    LutBlockIndices(px, count, job.n, b);
    for (int j = 0; j < count; ++j) {
        const float* l = job.lut + size_t(b.base[j]) * 3;
        const size_t o[3] = {size_t(b.up[0][j]) * 3, size_t(b.up[1][j]) * 3, size_t(b.up[2][j]) * 3};
        for (int k = 0; k < 8; ++k) {
            // The bits of k choose the steps to add: k = 5 moves along red and blue but not green.
            const float* e = l + (k & 1 ? o[0] : 0) + (k & 2 ? o[1] : 0) + (k & 4 ? o[2] : 0);
            b.v[k][0][j] = e[0];
            b.v[k][1][j] = e[1];
            b.v[k][2][j] = e[2];
        }
    }
    LutBlockInterpolate(count, b);
    for (int j = 0; j < count; ++j)
        for (int c = 0; c < 3; ++c)
            px[3 * j + c] = (unsigned short)b.q[c][j];
}

}  // namespace

void MP_CreateIdentityLUT(int n, float* lut)
{
    if (!MP_LUTSizeValid(n) || !lut)
        return;
    // The size check guarantees n >= 2, so top is at least 1 and the divisions below are valid.
    const float top = float(n - 1);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                float* e = lut + MP_LUTIndex(n, r, g, b);
                e[0] = float(r) / top;
                e[1] = float(g) / top;
                e[2] = float(b) / top;
            }
}

// Treats the band's rows as one run of pixels, which relies on rows following each other without
// padding. The last block takes what is left: 100 pixels become blocks of 64 and 36.
void MP_calcLUTtoImageTask(TaskFuncParams t)
{
    const SLutImageJob& job = *static_cast<const SLutImageJob*>(t.job);
    unsigned short* px = job.image + size_t(t.y0) * size_t(job.width) * 3;
    unsigned short* end = job.image + size_t(t.y1) * size_t(job.width) * 3;
    SLutBlock b;
    for (; px < end; px += 3 * kLutBlock)
        LutBlock(job, px, int(std::min<size_t>(kLutBlock, size_t(end - px) / 3)), b);
}

void MP_calcLUTtoImageLayerTask(TaskFuncParams t)
{
    const SLutImageJob& job = *static_cast<const SLutImageJob*>(t.job);
    unsigned short* px = job.image + size_t(t.y0) * size_t(job.width) * 3;
    unsigned short* end = job.image + size_t(t.y1) * size_t(job.width) * 3;
    for (; px < end; px += 3)
        LutPixel(job, px);
}

void MP_calcLUTtoImage(int width, int height, int n, const float* lut, int layerMethod, unsigned short* image)
{
    if (width <= 0 || height <= 0 || !MP_LUTSizeValid(n) || !lut || !image)
        return;
    const double stamp = MP_GetTimestamp();
    // The job and the parameters live on this stack, so the call must not return before the bands
    // are done.
    SLutImageJob job{width, n, layerMethod, lut, image};
    TaskFuncParams t{};
    t.job = &job;
    MP_MT_RunBands(layerMethod > 0 ? MP_calcLUTtoImageLayerTask : MP_calcLUTtoImageTask, &t, height, LutThreads());
    if (MP_GetDebugOutput())
        std::printf("%11.4f ms MP_calcLUTtoImage \r\n", MP_GetElapsedMs(stamp));
}

// ---- Calculation -----------------------------------------------------------------

namespace {

// The temperature control's neutral position, where all three exponents from TemperatureExponents
// are 1.
constexpr float kNeutralTemp = 0.35385185f;

// The order is part of the control numbering: a step is added to 10, 16 or 22 to find its control.
// The shadow pass also relies on the four steps before eHUE standing first.
enum EBalanceStep { eRED, eGREEN, eBLUE, eTEMP, eHUE, eRYB, eBALANCE_STEPS };

// Filled completely before the bands start and only read by them; what they write goes through
// dst.
struct SLutCalcJob
{
    int n;
    const float* src;
    float* dst;
    // Blocks used by offset: 10 + step whole range, 16 + step shadows, 22 + step lights, 29 + 4 *
    // range colour tones, 53 + p protections.
    float k[60];  // the controls by their number 1..59 (28 unused)
    int model;    // 0 HSL, else HSV
    bool tones, compression, brightness, contrast, saturation, whiteBlack, shadows, lights;
    bool balance[eBALANCE_STEPS];
    bool protect[7];
    // Must be set for every step that uses Hg, Sg or Vg in CalcEntry, which otherwise stay 0.
    bool needGridHSV;
    // Square root of the intensity, because CalcEntry blends with it twice.
    float sqrtI;
    float s, B, C;
    float temp[3][3];  // whole, shadows, lights: exponents of R, G, B
};

inline float Clamp01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

inline void Clamp3(float c[3])
{
    for (int i = 0; i < 3; ++i)
        c[i] = Clamp01(c[i]);
}

inline float Mean(const float c[3])
{
    // The factor is slightly below a third, so white gives about 0.999999 rather than 1.
    return (c[0] + c[1] + c[2]) * 0.333333f;
}

inline bool OffNeutral(float v, float neutral)
{
    // Controls within 0.001 of neutral count as untouched: 0.5005 skips its step.
    return std::fabs(v - neutral) > 0.001f;
}

// Hue (0..1) moved by a control: (x - 0.5) of a full turn, wrapped.
inline float ShiftHue(float h, float x)
{
    // With h and x in 0..1 the sum lies in -180..540, so one correction each way is enough. For h
    // = 0.1 and x = 0.25 it is 36 - 90 = -54, wrapped to 306 degrees, or 0.85.
    float d = h * 360.0f + (x - 0.5f) * 360.0f;
    if (d < 0.0f)
        d += 360.0f;
    if (d >= 360.0f)
        d -= 360.0f;
    return d / 360.0f;
}

// Exponents for colours in 0..1, where one above 1 darkens the channel and one below 1 brightens
// it. t = 0 gives 1.4, 1.05, 0.7 (bluer), t = 1 gives 0.3, 0.88, 1.6 (redder), and both branches
// meet at 1 for the neutral value.
void TemperatureExponents(float t, float e[3])
{
    if (double(t) < 0.353851852) {
        const float d = kNeutralTemp - t;
        e[0] = 1.0f + 0.4f * d / kNeutralTemp;
        e[1] = 1.0f + 0.05f * d / kNeutralTemp;
        e[2] = 1.0f - 0.3f * d / kNeutralTemp;
    } else {
        const float d = t - kNeutralTemp;
        e[0] = 1.0f - 0.7f * d / (1.0f - kNeutralTemp);
        e[1] = 1.0f - 0.12f * d / (1.0f - kNeutralTemp);
        e[2] = 1.0f + 0.6f * d / (1.0f - kNeutralTemp);
    }
}

// One balance step with control x (exponents e for the temperature) on c.
void BalanceStep(int step, float x, const float e[3], const float c[3], float out[3])
{
    switch (step) {
    case eRED:
        // x = 0.5 makes all exponents 1. x = 0.7 gives red 0.8 and the others 1.2, so red rises
        // while green and blue fall; black and full channels stay where they are.
        out[0] = std::pow(c[0], 1.5f - x);
        out[1] = std::pow(c[1], x + 0.5f);
        out[2] = std::pow(c[2], x + 0.5f);
        break;
    case eGREEN:
        out[0] = std::pow(c[0], x + 0.5f);
        out[1] = std::pow(c[1], 1.5f - x);
        out[2] = std::pow(c[2], x + 0.5f);
        break;
    case eBLUE:
        out[0] = std::pow(c[0], x + 0.5f);
        out[1] = std::pow(c[1], x + 0.5f);
        out[2] = std::pow(c[2], 1.5f - x);
        break;
    case eTEMP:
        for (int i = 0; i < 3; ++i)
            out[i] = std::pow(c[i], e[i]);
        break;
    case eHUE: {
        float h, s, l;
        MP_RGBtoHSL(c[0], c[1], c[2], &h, &s, &l);
        h = Clamp01(ShiftHue(h, x));
        MP_HSLtoRGB(h, s, l, &out[0], &out[1], &out[2]);
        break;
    }
    default: {
        float h, s, l;
        MP_RGBtoHSL(c[0], c[1], c[2], &h, &s, &l);
        // The turn is made on the RYB hue circle and converted back, so the same x moves a hue by
        // a different amount than in eHUE.
        float d = MP_HueRGBtoRYB(h * 360.0f) + (x - 0.5f) * 360.0f;
        if (d < 0.0f)
            d += 360.0f;
        if (d >= 360.0f)
            d -= 360.0f;
        h = Clamp01(MP_HueRYBtoRGB(d) / 360.0f);
        MP_HSLtoRGB(h, s, l, &out[0], &out[1], &out[2]);
        break;
    }
    }
}

// The model's hue, saturation and lightness (HSL) or value (HSV).
inline void ToModel(int model, const float c[3], float* h, float* s, float* l)
{
    // FromModel must be given the same model, since the third value means lightness in one and
    // value in the other.
    if (model == 0)
        MP_RGBtoHSL(c[0], c[1], c[2], h, s, l);
    else
        MP_RGBtoHSV(c[0], c[1], c[2], h, s, l);
}

inline void FromModel(int model, float h, float s, float l, float c[3])
{
    if (model == 0)
        MP_HSLtoRGB(h, s, l, &c[0], &c[1], &c[2]);
    else
        MP_HSVtoRGB(h, s, l, &c[0], &c[1], &c[2]);
}

struct SToneRange
{
    // Degrees of hue. Neighbouring ranges overlap, so a colour at 25 degrees is changed by both
    // the first and the second; halfWidth is the distance from the centre at which the effect has
    // faded to nothing.
    float from, to, centre, halfWidth;
};
// Red wraps through 0: 330 <= d or d < 30.
constexpr SToneRange kToneRanges[6] = {{330.0f, 30.0f, 0.0f, 30.0f},   {20.0f, 110.0f, 65.0f, 45.0f},
                                       {60.0f, 170.0f, 115.0f, 55.0f}, {130.0f, 230.0f, 180.0f, 50.0f},
                                       {170.0f, 270.0f, 220.0f, 50.0f}, {230.0f, 350.0f, 290.0f, 60.0f}};

// Works on squared channels and takes the root again when blending back. The hue d that selects
// and weights the ranges is measured once from the incoming colour, so a hue shift by one range
// does not push the colour into another.
void ColourTones(const SLutCalcJob& j, float c[3])
{
    float sq[3] = {c[0] * c[0], c[1] * c[1], c[2] * c[2]};
    float h, s, l;
    ToModel(j.model, sq, &h, &s, &l);
    const float d = h * 360.0f;
    for (int r = 0; r < 6; ++r) {
        const SToneRange& range = kToneRanges[r];
        const bool inside = r == 0 ? (d >= range.from || d < range.to) : (d >= range.from && d < range.to);
        if (!inside)
            continue;
        const float* k = j.k + 29 + 4 * r;  // hue, saturation, value, contrast
        // Squares again from c, so that an overlapping range builds on the previous range's
        // result.
        for (int i = 0; i < 3; ++i)
            sq[i] = c[i] * c[i];
        ToModel(j.model, sq, &h, &s, &l);
        // The weight is 0 for greys and at l = 0 or 1, and reaches 1 at l = 0.5 with full
        // saturation, so greys keep their saturation and lightness.
        const float w = std::sqrt((1.0f - 2.0f * std::fabs(l - 0.5f)) * s);
        const float twoK = 2.0f * k[3];
        const float hn = ShiftHue(h, k[0]);
        // Contrast scales around 0.5 and the control adds up to 0.75 * w either way. With both
        // controls at 0.5 the terms add up to s again.
        const float sn = Clamp01(((s - 0.5f) * twoK + 0.5f) * w + (1.0f - w) * s + (k[1] - 0.5f) * 1.5f * w);
        const float ln = Clamp01(((l - 0.5f) * twoK + 0.5f) * w + (1.0f - w) * l + (k[2] - 0.5f) * 1.5f * w);
        float changed[3];
        FromModel(j.model, hn, sn, ln, changed);
        // Red is measured the short way round the circle: 350 degrees is 10 from its centre, not
        // 350.
        const float dist = r == 0 ? std::min(d, 360.0f - d) : std::fabs(range.centre - d);
        // For 50 degrees in the second range the distance is 15, so a = 1 - 15 / 45 = 0.667 and
        // the changed colour gets a share of about 0.816. At the range's ends a is 0, which avoids
        // a visible edge.
        float a = 1.0f - dist / range.halfWidth;
        a = a < 1.0f ? (a > 0.0f ? a : 0.0f) : 1.0f;
        const float sa = std::sqrt(a);
        for (int i = 0; i < 3; ++i)
            c[i] = std::sqrt(changed[i]) * sa + (1.0f - sa) * c[i];
    }
}

// Reads and writes one and the same entry, reading it before the write, which is what allows
// source and destination to be one buffer. Many weights below use the grid colour (Hg, Sg, Vg),
// not the running colour, so earlier steps do not shift them.
void CalcEntry(const SLutCalcJob& j, int r, int g, int b)
{
    const size_t e = MP_LUTIndex(j.n, r, g, b);
    const float top = float(j.n - 1);
    const float grid[3] = {float(r) / top, float(g) / top, float(b) / top};
    float Hg = 0.0f, Sg = 0.0f, Vg = 0.0f;
    if (j.needGridHSV)
        MP_RGBtoHSV(grid[0], grid[1], grid[2], &Hg, &Sg, &Vg);
    const float a = j.sqrtI, na = 1.0f - j.sqrtI;
    float c[3];
    // First of two blends by the root of the intensity. If no step changes c, the two together
    // give (1 - I) * grid + I * source: for I = 0.25 the root is 0.5 and the source's share 0.5 *
    // 0.5 = 0.25.
    for (int i = 0; i < 3; ++i)
        c[i] = na * grid[i] + a * j.src[e + i];

    if (j.tones)
        ColourTones(j, c);
    if (j.compression) {
        // Full strength at a mean of 0.5, fading to none at black and white; the lightness is
        // drawn towards 0.5.
        const float w = 1.0f - 2.0f * std::fabs(0.5f - Mean(c));
        float h, s, l;
        MP_RGBtoHSL(c[0], c[1], c[2], &h, &s, &l);
        const float x = j.k[5];
        l = Clamp01(((1.0f - x) * l + x * 0.5f) * w + (1.0f - w) * l);
        MP_HSLtoRGB(h, s, l, &c[0], &c[1], &c[2]);
    }
    if (j.brightness) {
        if (j.B > 1.0f) {
            // Brightening moves towards white in proportion to Vg: B = 1.5 and Vg = 1 give u =
            // 0.375, which lifts 0.5 to 0.6875.
            const float u = (j.B - 1.0f) * 0.75f * Vg;
            for (float& v : c)
                v = (1.0f - u) * v + u;
        } else {
            // Darkening acts most on dark grid colours: with B = 0.5 the factor is 0.625 at Vg =
            // 0.5 but stays 1 at Vg = 1.
            const float f = 1.0f - (1.0f - Vg * Vg) * (1.0f - j.B);
            for (float& v : c)
                v = f * v;
        }
        Clamp3(c);
    }
    if (j.contrast) {
        // The root is 1 at Vg = 0.5 and 0 at both ends, so the strongest change is in the
        // midtones.
        const float u = std::sqrt(1.0f - 2.0f * std::fabs(Vg - 0.5f)) * j.C;
        for (float& v : c)
            v = v + (v - 0.5f) * u;
        Clamp3(c);
    }
    if (j.saturation) {
        const float m = Mean(c);
        for (float& v : c)
            v = (v - m) * j.s + m;
        Clamp3(c);
    }
    if (j.whiteBlack) {
        // lo stays at or below 0.4999 and hi at or above 0.5001, so hi - lo cannot reach 0 even
        // when both controls meet.
        const float lo = std::max(j.k[7] * 0.4999f, 0.001f);
        const float hi = std::min(j.k[6] * 0.4999f + 0.5001f, 1.0f);
        // The floor keeps the division by m below valid for black.
        const float m = std::max(Mean(c), 0.001f);
        const float w = 1.0f - 2.0f * std::fabs(m - 0.5f);
        const float t = (m - lo) / (hi - lo);
        // All channels are scaled by the same t / m, which moves the mean towards its stretched
        // position and keeps the channel ratios until the clamp.
        for (float& v : c)
            v = w * v * t / m + (1.0f - w) * v;
        Clamp3(c);
    }
    if (j.shadows) {
        // k runs from -0.5 to 2.5 with 1 as neutral; a negative k can push channels below 0, hence
        // the clamp.
        const float k = (j.k[8] - 0.5f) * 3.0f + 1.0f, w = (1.0f - Vg) * (1.0f - Vg);
        for (float& v : c)
            v = w * v * k + (1.0f - w) * v;
        Clamp3(c);
    }
    if (j.lights) {
        // This weight is 0 at black and at Vg = 1 and peaks at Vg = 2/3 with about 0.148, so the
        // control acts gently.
        const float k = (j.k[9] - 0.5f) * 3.0f + 1.0f, w = Vg * Vg * (1.0f - Vg);
        for (float& v : c)
            v = w * v * k + (1.0f - w) * v;
        Clamp3(c);
    }
    // Balance of the whole range, the shadows and the lights.
    for (int step = 0; step < eBALANCE_STEPS; ++step)
        if (j.balance[step]) {
            float adjusted[3];
            BalanceStep(step, j.k[10 + step], j.temp[0], c, adjusted);
            for (int i = 0; i < 3; ++i)
                c[i] = adjusted[i];
        }
    for (int step = 0; step < eBALANCE_STEPS; ++step) {
        if (!j.balance[step])
            continue;
        // Measured anew for each step, because the step before may have changed the brightness.
        const float m = Mean(c);
        const float limit = step < eHUE ? 0.65f : 0.6f;
        if (m < limit) {
            // q is the share of the unchanged colour: m = 0.325 with limit 0.65 gives 0.25, so
            // three quarters come from the adjusted colour. At the limit q is 1 and the effect
            // ends without a jump.
            const float q = (m / limit) * (m / limit);
            float adjusted[3];
            BalanceStep(step, j.k[16 + step], j.temp[1], c, adjusted);
            for (int i = 0; i < 3; ++i)
                c[i] = adjusted[i] * (1.0f - q) + q * c[i];
        }
    }
    for (int step = 0; step < eBALANCE_STEPS; ++step) {
        if (!j.balance[step])
            continue;
        const float m = Mean(c);
        if (m > 0.35f) {
            // Mirrors the shadow weighting: q falls from 1 at a mean of 0.35 to 0 at white, so m =
            // 0.675 gives f = 0.5 and q = 0.25.
            const float f = 1.0f - (m - 0.35f) / 0.65f;
            const float q = f * f;
            float adjusted[3];
            BalanceStep(step, j.k[22 + step], j.temp[2], c, adjusted);
            for (int i = 0; i < 3; ++i)
                c[i] = adjusted[i] * (1.0f - q) + q * c[i];
        }
    }
    // Protections pull the colour back towards its grid colour.
    for (int p = 0; p < 7; ++p) {
        if (!j.protect[p])
            continue;
        const float x = j.k[53 + p];
        float weight = 0.0f;
        switch (p) {
        case 0: weight = x * Vg; break;
        case 1: weight = x * (1.0f - 2.0f * std::fabs(Vg - 0.5f)); break;
        case 2: weight = x * (1.0f - Vg); break;
        case 3: weight = x * Sg; break;
        case 4: weight = x * MP_CalcSkinToneWeight(Hg, Sg, Vg, x); break;
        case 5:
            // A hue window of about 173 to 258 degrees around 0.599; max keeps rounding at its
            // ends from giving the root a negative argument.
            if (Hg >= 0.47999996f && Hg <= 0.718f)
                weight = x * std::sqrt(std::max(0.0f, (1.0f - std::fabs(0.599f - Hg) / 0.119f) * Sg));
            break;
        default: {
            const float deg = Hg * 360.0f;
            // The fourth root widens the protection: 80 degrees with Sg = 0.5 gives 0.5 * 0.5 =
            // 0.25 and a weight of 0.707 * x.
            if (deg > 50.0f && deg < 170.0f)
                weight = x * std::sqrt(std::sqrt(std::max(0.0f, (1.0f - std::fabs(110.0f - deg) / 60.0f) * Sg)));
            break;
        }
        }
        if (weight != 0.0f)
            for (int i = 0; i < 3; ++i)
                c[i] = weight * grid[i] + (1.0f - weight) * c[i];
    }
    // Second blend by the root; at intensity 0 it leaves the grid colour, so the result is the
    // identity LUT.
    for (int i = 0; i < 3; ++i)
        j.dst[e + i] = Clamp01(na * grid[i] + a * c[i]);
}

}  // namespace

void MP_calcLUTtoLUTCalcTask(TaskFuncParams t)
{
    const SLutCalcJob& j = *static_cast<const SLutCalcJob*>(t.job);
    for (int b = t.y0; b < t.y1; ++b)
        for (int g = 0; g < j.n; ++g)
            for (int r = 0; r < j.n; ++r)
                CalcEntry(j, r, g, b);
}

void MP_calcLUTtoLUTCalc(int n, const float* srcLUT, float* dstLUT, float intensity, float brightness,
                         float contrast, float saturation, float compression, float whitePoint, float blackPoint,
                         float balanceShadows, float balanceLights, float balanceRed, float balanceGreen,
                         float balanceBlue, float balanceTemperature, float balanceHue, float balanceRYBHue,
                         float shadowRed, float shadowGreen, float shadowBlue, float shadowTemperature,
                         float shadowHue, float shadowRYBHue, float lightRed, float lightGreen, float lightBlue,
                         float lightTemperature, float lightHue, float lightRYBHue, int toneColorModel,
                         float redHue, float redSaturation, float redValue, float redContrast, float yellowHue,
                         float yellowSaturation, float yellowValue, float yellowContrast, float greenHue,
                         float greenSaturation, float greenValue, float greenContrast, float cyanHue,
                         float cyanSaturation, float cyanValue, float cyanContrast, float blueHue,
                         float blueSaturation, float blueValue, float blueContrast, float purpleHue,
                         float purpleSaturation, float purpleValue, float purpleContrast, float protectLights,
                         float protectMidtones, float protectShadows, float protectSaturation, float protectSkin,
                         float protectSky, float protectOrganic)
{
    if (!MP_LUTSizeValid(n) || !srcLUT || !dstLUT)
        return;
    const double stamp = MP_GetTimestamp();
    // Zeroing matters: tones is gathered with || below and must start as false.
    SLutCalcJob j{};
    j.n = n;
    j.src = srcLUT;
    j.dst = dstLUT;
    // The position in this list is the control's number used throughout the calculation, so the
    // order and the two 0.0f fillers must stay.
    const float controls[60] = {0.0f,
                                intensity, brightness, contrast, saturation, compression, whitePoint, blackPoint,
                                balanceShadows, balanceLights, balanceRed, balanceGreen, balanceBlue,
                                balanceTemperature, balanceHue, balanceRYBHue, shadowRed, shadowGreen, shadowBlue,
                                shadowTemperature, shadowHue, shadowRYBHue, lightRed, lightGreen, lightBlue,
                                lightTemperature, lightHue, lightRYBHue, 0.0f,
                                redHue, redSaturation, redValue, redContrast, yellowHue, yellowSaturation,
                                yellowValue, yellowContrast, greenHue, greenSaturation, greenValue, greenContrast,
                                cyanHue, cyanSaturation, cyanValue, cyanContrast, blueHue, blueSaturation,
                                blueValue, blueContrast, purpleHue, purpleSaturation, purpleValue, purpleContrast,
                                protectLights, protectMidtones, protectShadows, protectSaturation, protectSkin,
                                protectSky, protectOrganic};
    std::copy(controls, controls + 60, j.k);
    j.model = toneColorModel;
    // Six colour ranges with four controls each.
    for (int i = 29; i <= 52; ++i)
        j.tones = j.tones || OffNeutral(j.k[i], 0.5f);
    j.brightness = OffNeutral(brightness, 0.5f);
    j.contrast = OffNeutral(contrast, 0.5f);
    j.saturation = OffNeutral(saturation, 0.5f);
    j.compression = OffNeutral(compression, 0.0f);
    j.whiteBlack = OffNeutral(whitePoint, 1.0f) || OffNeutral(blackPoint, 0.0f);
    j.shadows = OffNeutral(balanceShadows, 0.5f);
    j.lights = OffNeutral(balanceLights, 0.5f);
    for (int step = 0; step < eBALANCE_STEPS; ++step) {
        const float neutral = step == eTEMP ? kNeutralTemp : 0.5f;
        // One flag serves the whole range, shadows and lights, so a step runs in all three passes
        // as soon as one of them is off neutral.
        j.balance[step] = OffNeutral(j.k[10 + step], neutral) || OffNeutral(j.k[16 + step], neutral)
                          || OffNeutral(j.k[22 + step], neutral);
    }
    bool anyProtect = false;
    for (int p = 0; p < 7; ++p) {
        j.protect[p] = OffNeutral(j.k[53 + p], 0.0f);
        anyProtect = anyProtect || j.protect[p];
    }
    j.needGridHSV = j.brightness || j.contrast || j.shadows || j.lights || anyProtect;
    j.sqrtI = std::sqrt(Clamp01(intensity));
    // Linear up to neutral, steeper above: 0.25 gives 0.5, while 0.75 gives 1.5 to the power 2.5,
    // about 2.76.
    j.s = 2.0f * saturation;
    if (j.s > 1.0f)
        j.s = std::pow(j.s, 2.5f);
    j.B = 2.0f * brightness;
    // Runs from -1 to 1 with 0 as neutral; at -1 and Vg = 0.5 the contrast step flattens every
    // channel to 0.5.
    j.C = 2.0f * contrast - 1.0f;
    TemperatureExponents(balanceTemperature, j.temp[0]);
    TemperatureExponents(shadowTemperature, j.temp[1]);
    TemperatureExponents(lightTemperature, j.temp[2]);

    TaskFuncParams tmpl{};
    tmpl.job = &j;
    // The bands divide the n blue slices, so no two tasks write the same entry.
    MP_MT_RunBands(MP_calcLUTtoLUTCalcTask, &tmpl, n, LutThreads());
    if (MP_GetDebugOutput())
        std::printf("%11.4f ms MP_calcLUTtoLUTCalc \r\n", MP_GetElapsedMs(stamp));
}
