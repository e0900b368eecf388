#pragma once
// Engine maths: luminance weights, scalar helpers, RGB/HSV/HSL conversions,
// colour-likelihood weights, RGB/RYB hue wheels and the random generators.
//
// The per-pixel functions are inline so that band loops inline them; they use
// single precision throughout and must agree with the OpenCL kernel functions
// of the same names.

#include <cmath>
#include <cstdint>

#include "engine/runtime/mp_defs.h"

// ---------------------------------------------------------------------------
// Luminance weights (luminance = r * R + g * G + b * B)

// Sets the weights engine initialisation starts with (0.3333, 0.3334, 0.3333).
void MP_InitLuminanceWeights();
// Writes preset 1 (equal), 2 (Rec. 709) or 3 (Rec. 601); any other preset
// writes nothing. Null pointers are skipped.
void MP_GetLuminancePreset(int preset, float* r, float* g, float* b);
// Stores the weights divided by their sum when the sum is positive,
// otherwise unchanged.
void MP_UI_SetLuminanceWeights(float r, float g, float b);
// Copies the stored weights; null pointers are skipped.
void MP_GetLuminanceWeights(float* r, float* g, float* b);

// ---------------------------------------------------------------------------
// Scalar functions

inline float MP_Abs(float x) { return std::fabs(x); }
inline float MP_Log(float x) { return std::log(x); }
inline float MP_Log2(float x)
{
    const float lx = static_cast<float>(std::log(static_cast<double>(x)));
    const float l2 = static_cast<float>(std::log(2.0));
    return lx / l2;
}
inline float MP_LogBase(float x, float base)
{
    const float lx = static_cast<float>(std::log(static_cast<double>(x)));
    const float lb = static_cast<float>(std::log(static_cast<double>(base)));
    return lx / lb;
}
inline float MP_Exp(float x) { return std::exp(x); }
inline float MP_Sqrt(float x) { return std::sqrt(x); }
inline float MP_Pow(float x, float y) { return std::pow(x, y); }
inline float MP_MinF(float a, float b) { return a <= b ? a : b; }
inline float MP_MaxF(float a, float b) { return a >= b ? a : b; }
inline int MP_Min(int a, int b) { return a < b ? a : b; }
inline int MP_Max(int a, int b) { return a > b ? a : b; }
inline float MP_Sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
inline float MP_ClampF(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
inline int MP_Clamp(int x, int lo, int hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Ratio of the longer side of (c, d) to the longer side of (a, b);
// 0 when (a, b) has no positive side.
inline float MP_CalcScaleRatio(int a, int b, int c, int d)
{
    const int from = MP_Max(a, b);
    if (from <= 0)
        return 0.0f;
    return static_cast<float>(MP_Max(c, d)) / static_cast<float>(from);
}

// Scales v in place to length 1 and returns it; the zero vector becomes the
// unit diagonal.
inline float* MP_Normalize3(float v[3])
{
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len == 0.0f) {
        v[0] = v[1] = v[2] = 0.57734996f;
    } else {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
    return v;
}

// ---------------------------------------------------------------------------
// Colour spaces (all components in 0..1)

inline void MP_RGBtoHSV(float r, float g, float b, float* h, float* s, float* v)
{
    float K = 0.0f;
    if (g < b) {
        const float tmp = g;
        g = b;
        b = tmp;
        K = -1.0f;
    }
    if (r < g) {
        const float tmp = r;
        r = g;
        g = tmp;
        K = -1.0f / 3.0f - K;
    }
    const float chroma = r - (g < b ? g : b);
    *h = std::fabs(K + (g - b) / (6.0f * chroma + 1e-20f));
    *s = chroma / (r + 1e-20f);
    *v = r;
}

// A hue of 1 (or any hue outside 0..1) wraps around the colour circle.
inline void MP_HSVtoRGB(float h, float s, float v, float* r, float* g, float* b)
{
    if (s == 0.0f) {
        *r = *g = *b = v;
        return;
    }
    const float h6 = h * 6.0f;
    const float fl = std::floor(h6);
    const float f = h6 - fl;
    int i = static_cast<int>(fl) % 6;
    if (i < 0)
        i += 6;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0: *r = v; *g = t; *b = p; break;
    case 1: *r = q; *g = v; *b = p; break;
    case 2: *r = p; *g = v; *b = t; break;
    case 3: *r = p; *g = q; *b = v; break;
    case 4: *r = t; *g = p; *b = v; break;
    default: *r = v; *g = p; *b = q; break;
    }
}

inline void MP_RGBtoHSL(float r, float g, float b, float* h, float* s, float* l)
{
    const float mi = MP_MinF(MP_MinF(r, g), b);
    const float ma = MP_MaxF(MP_MaxF(r, g), b);
    *l = (ma + mi) / 2.0f;
    if (ma == mi) {
        *h = 0.0f;
        *s = 0.0f;
        return;
    }
    const float d = ma - mi;
    *s = *l > 0.5f ? d / (2.0f - ma - mi) : d / (ma + mi);
    float hh;
    if (ma == r)
        hh = (g - b) / d + (g < b ? 6.0f : 0.0f);
    else if (ma == g)
        hh = (b - r) / d + 2.0f;
    else
        hh = (r - g) / d + 4.0f;
    *h = hh / 6.0f;
}

inline float MP_hue2rgb(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 1.0f / 2.0f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

inline void MP_HSLtoRGB(float h, float s, float l, float* r, float* g, float* b)
{
    if (s == 0.0f) {
        *r = *g = *b = l;
        return;
    }
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    *r = MP_hue2rgb(p, q, h + 1.0f / 3.0f);
    *g = MP_hue2rgb(p, q, h);
    *b = MP_hue2rgb(p, q, h - 1.0f / 3.0f);
}

// ---------------------------------------------------------------------------
// Colour-likelihood weights: h, s, v from MP_RGBtoHSV, tolerance d in 0..1,
// result in 0..1.

inline float MP_CalcSkinToneWeight(float h, float s, float v, float d)
{
    float hh = h + 0.03f;
    if (hh >= 1.0f)
        hh -= 1.0f;
    const float w = (d * 0.5f + 0.5f) * 0.113f;
    if (hh < 0.113f - w || hh > 0.113f + w)
        return 0.0f;
    float f = 1.0f - std::fabs(0.113f - hh) / w;
    if (s < 0.35f)
        f *= std::sqrt(MP_MaxF(0.0f, 1.0f - std::fabs(0.35f - s) / 0.35f));
    else
        f *= 1.0f - std::fabs(0.35f - s) / 0.65f;
    if (v < 0.6f)
        f *= 1.0f - std::fabs(0.6f - v) / 0.6f;
    // Rounding at the window edges can leave f a hair below 0.
    return std::pow(MP_MaxF(0.0f, f), (1.0f - d) * 0.85f + 0.15f);
}

inline float MP_CalcSkyToneWeight(float h, float s, float v, float d)
{
    const float w = (d * 0.5f + 0.5f) * 0.125f;
    if (h < 0.6f - w || h > 0.6f + w)
        return 0.0f;
    float f = 1.0f - std::fabs(0.6f - h) / w;
    if (s < 0.7f)
        f *= 1.0f - std::fabs(0.7f - s) / 0.7f;
    else
        f *= std::sqrt(MP_MaxF(0.0f, 1.0f - std::fabs(0.7f - s) / 0.3f));
    float base = 0.0f;
    if (v >= 0.1f) {
        base = (v - 0.1f) * f / 0.9f;
        if (v < 0.45f) {
            const float k = (v - 0.1f) / 0.35f;
            base *= k * k;
        }
    }
    return std::pow(MP_MaxF(0.0f, base), (1.0f - d) * 0.8f + 0.2f);
}

inline float MP_CalcGrassToneWeight(float h, float s, float v, float d)
{
    const float w = (d * 0.5f + 0.5f) * 0.173f;
    if (h < 0.31f - w || h > 0.31f + w)
        return 0.0f;
    float base = 0.0f;
    if (s > 0.025f)
        base = (1.0f - std::fabs(0.31f - h) / w) * std::sqrt((s - 0.025f) / 0.975f);
    if (v > 0.03f)
        base *= std::sqrt(std::sqrt((v - 0.03f) / 0.97f));
    else
        base = 0.0f;
    return std::pow(MP_MaxF(0.0f, base), (1.0f - d) * 0.8f + 0.2f);
}

// ---------------------------------------------------------------------------
// Hue wheels (degrees). Values outside [0, 360) are returned unchanged.

float MP_HueRGBtoRYB(float degrees);
float MP_HueRYBtoRGB(float degrees);

// ---------------------------------------------------------------------------
// Random generators: seed = seed * 214013 + 2531011 (32-bit wrap),
// output = (seed >> 16) & 0x7FFF. Safe to call from several threads.

void MP_SetRandomSeed(int seed);
// The global seed as it stands (what the next draw advances).
int MP_GetRandomSeed();
// One step of a seed and the value a draw returns for the stepped seed.
inline std::uint32_t MP_RandomNextSeed(std::uint32_t seed)
{
    return seed * 214013u + 2531011u;
}
inline int MP_RandomOutput(std::uint32_t seed)
{
    return static_cast<int>((seed >> 16) & 0x7FFFu);
}
// The seed `draws` steps after `seed` (what that many draws leave), in
// log2(draws) steps: a sequence's parts can be drawn on separate bands.
std::uint32_t MP_RandomSeedAfter(std::uint32_t seed, std::uint64_t draws);
// Advances the global seed; returns 0..32767.
int MP_Random();
// Replaces the global seed by its next output value.
void MP_UI_AdvanceRandomSeed();
// Indexed generators 0..MP_RANDOM_SEEDS-1; an index outside that range sets
// nothing and draws 0.
void MP_SetRandomSeedAt(int index, int seed);
int MP_RandomAt(int index);
// The seed of indexed generator `index` as it stands; 0 outside the range.
int MP_GetRandomSeedAt(int index);
