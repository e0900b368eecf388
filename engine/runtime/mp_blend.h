/*
 * Blends one effect pixel with its base pixel by a numbered method and an opacity.
 * MP_calcLayerMethodOpacity works on a copy of the effect, sends it through MP_calcLayerMethod for
 * methods above 0, fades the result towards the base and clamps last. The methods compute channel
 * by channel, mix with one weight for all channels, or recombine HSV or HSL components. The
 * functions here keep no state between calls.
 */
#pragma once
// Layer (blend) methods 0..91 with which an operator's result E is laid over
// its input B. Colours are three floats R, G, B in 0..1. The OpenCL kernel
// source carries the same functions; keep both in step.

#include "engine/runtime/mp_maths.h"

// Added to divisors that can reach 0. It bounds the quotient, so method 25 with B = 0 and E = 1
// gives 1000, and it slightly lowers ordinary results: 0.5 over 0.5 gives 0.998.
#define MP_EPSILON 0.001f
// One more than the highest method number. It sizes the label table and bounds its lookup, so a
// new method needs this count, a label, a list entry and a case below.
#define MP_LAYER_METHOD_COUNT 92

namespace mp_blend_detail {

inline float Mix(float b, float e, float w) { return b * (1.0f - w) + e * w; }
// Runs from 0.5 at d = 0 towards 1, so a difference multiplied by it keeps its sign and between
// half and all of its size: d = 1 becomes 0.731.
inline float Sig(float d) { return 1.0f / (1.0f + std::exp(-std::fabs(d))); }
// Rises more slowly than Sig and so holds differences back more: d = 1 becomes 0.622.
inline float Sig2(float d) { return 1.0f / (1.0f + std::exp(-std::fabs(d) * 0.5f)); }

inline void MixAll(const float* b, float* e, float w)
{
    e[0] = Mix(b[0], e[0], w);
    e[1] = Mix(b[1], e[1], w);
    e[2] = Mix(b[2], e[2], w);
}

// Vivid light (method 19) of one channel.
inline float VividLight(float b, float e)
{
    // The base picks the branch. b = 0.25, e = 0.75 gives 1 - 0.25 / 0.501 = 0.501, while b = 0, e
    // = 0.5 gives -499, which is left for the final clamp.
    if (b <= 0.5f)
        return 1.0f - (1.0f - e) / (2.0f * b + MP_EPSILON);
    return e / (2.0f * (1.0f - b) + MP_EPSILON);
}

// Weight of the hue range of methods 76..81: w = sqrt(s) * sqrt(1 - f).
inline float HueRangeWeight(float f, float s) { return std::sqrt(s) * std::sqrt(1.0f - f); }

// Distance from the middle of the range, with the hue as a fraction of the circle: 0 at 0 degrees,
// rising to 1 at 340 and at 80 degrees, and 1 elsewhere. HueRangeWeight inverts it, so the middle
// weighs most.
inline float WarmRange(float h)
{
    // The range crosses the end of the hue circle and needs a branch on each side: 350 and 40
    // degrees both give 0.5.
    if (h >= 340.0f / 360.0f)
        return 1.0f - (h + 20.0f / 360.0f - 1.0f) / (20.0f / 360.0f);
    if (h < 80.0f / 360.0f)
        return h / (80.0f / 360.0f);
    return 1.0f;
}

// Same distance form with its 0 at 230 degrees. The slopes differ, 90 degrees below and 30 above,
// so 185 and 245 degrees both give 0.5.
inline float CoolRange(float h)
{
    if (h >= 140.0f / 360.0f && h < 260.0f / 360.0f) {
        if (h >= 230.0f / 360.0f)
            return (h - 230.0f / 360.0f) / (30.0f / 360.0f);
        return 1.0f - (h - 140.0f / 360.0f) / (90.0f / 360.0f);
    }
    return 1.0f;
}

// Here the 0 lies at 90 degrees, with slopes of 40 degrees below and 60 above: 70 and 120 degrees
// both give 0.5.
inline float GreenRange(float h)
{
    if (h >= 50.0f / 360.0f && h < 150.0f / 360.0f) {
        if (h >= 90.0f / 360.0f)
            return (h - 90.0f / 360.0f) / (60.0f / 360.0f);
        return 1.0f - (h - 50.0f / 360.0f) / (40.0f / 360.0f);
    }
    return 1.0f;
}

// Methods 50..58 (HSV) and 60..68 (HSL): k = method offset 0..8; x, y, z
// are hue, saturation and value/lightness of base (B) and effect (E).
inline void CombineHS(int k, float hB, float sB, float zB, float hE, float sE, float zE,
                      float* h, float* s, float* z)
{
    *h = hB;
    *s = sB;
    *z = zB;
    // The outputs already hold the base, so each case sets only what the effect contributes; case
    // 3, for example, keeps the base's hue and saturation.
    switch (k) {
    case 0: *h = hE; break;
    case 1: *s = sE; break;
    case 2: *h = hE; *s = sE; break;
    case 3: *z = zE; break;
    case 4: *s = std::sqrt(sB * sE); *z = std::sqrt(zB * zE); break;
    case 5: *z = MP_MinF(zB, zE); break;
    case 6: *z = MP_MaxF(zB, zE); break;
    case 7: *s = MP_MinF(sB, sE); break;
    default: *s = MP_MaxF(sB, sE); break;
    }
}

}  // namespace mp_blend_detail

// Blends effect over base with the method, writes the result into effect (in
// place) and copies it to out. Results may leave 0..1. Methods 0, 48, 49, 59,
// negative methods and methods above 91 leave effect unchanged.
static inline void MP_calcLayerMethod(float out[3], const float base[3], float effect[3], int method)
{
    using namespace mp_blend_detail;
    const float* B = base;
    float* E = effect;
    const float eps = MP_EPSILON;

    switch (method) {
    case 1:
        for (int c = 0; c < 3; ++c) E[c] = MP_MaxF(B[c], E[c]);
        break;
    case 2:
        for (int c = 0; c < 3; ++c) E[c] = MP_MinF(B[c], E[c]);
        break;
    case 3:
        for (int c = 0; c < 3; ++c) E[c] = B[c] * E[c];
        break;
    case 4:
        for (int c = 0; c < 3; ++c) E[c] = (B[c] + E[c]) / 2.0f;
        break;
    case 5:
        // Two equal inputs x give x to the power 1.5, so 0.25 with 0.25 becomes 0.125.
        for (int c = 0; c < 3; ++c) E[c] = std::sqrt(B[c] * E[c] * (B[c] + E[c]) / 2.0f);
        break;
    case 6:
        for (int c = 0; c < 3; ++c) E[c] = (E[c] - B[c]) * 2.0f + B[c];
        break;
    case 7:
        for (int c = 0; c < 3; ++c) E[c] = std::fabs(E[c] - B[c]);
        break;
    case 8:
        // Adds up to a sum of 1 and mirrors what exceeds it: 0.75 + 0.75 gives 0.5.
        for (int c = 0; c < 3; ++c) E[c] = 1.0f - std::fabs(1.0f - E[c] - B[c]);
        break;
    case 9:
        for (int c = 0; c < 3; ++c) E[c] = 1.0f - (1.0f - B[c]) * (1.0f - E[c]);
        break;
    case 10:
        for (int c = 0; c < 3; ++c) E[c] = B[c] + E[c] - 2.0f * B[c] * E[c];
        break;
    case 11:
        for (int c = 0; c < 3; ++c)
            E[c] = E[c] > B[c] ? B[c] * B[c] / (E[c] + eps) : E[c] * E[c] / (B[c] + eps);
        break;
    case 12:
        for (int c = 0; c < 3; ++c) {
            // Keeps a negative effect out of the square root. At B = 0 the formulas give e
            // squared, at 0.5 they leave e, and at 1 they give its root.
            const float e = E[c] < 0.0f ? 0.0f : E[c];
            if (B[c] <= 0.5f)
                E[c] = (e - e * e) * (2.0f * B[c] - 1.0f) + e;
            else
                E[c] = (std::sqrt(e) - e) * (2.0f * B[c] - 1.0f) + e;
        }
        break;
    case 13:
        for (int c = 0; c < 3; ++c)
            E[c] = B[c] <= 0.5f ? 2.0f * B[c] * E[c] : 1.0f - 2.0f * (1.0f - B[c]) * (1.0f - E[c]);
        break;
    case 14:
        for (int c = 0; c < 3; ++c) E[c] = E[c] / (1.0f - B[c] + eps);
        break;
    case 15:
        for (int c = 0; c < 3; ++c) E[c] = 1.0f - (1.0f - E[c]) / (B[c] + eps);
        break;
    case 16:
        for (int c = 0; c < 3; ++c) E[c] = B[c] + E[c];
        break;
    case 17:
        for (int c = 0; c < 3; ++c) E[c] = B[c] + E[c] - 1.0f;
        break;
    case 18:
        for (int c = 0; c < 3; ++c) E[c] = 2.0f * B[c] + E[c] - 1.0f;
        break;
    case 19:
        for (int c = 0; c < 3; ++c) E[c] = VividLight(B[c], E[c]);
        break;
    case 20:
        for (int c = 0; c < 3; ++c) {
            // Limits E to the window 2B - 1 to 2B: with B = 0.75, an effect of 0.3 is raised to
            // 0.5.
            const float lo = 2.0f * B[c] - 1.0f;
            const float hi = 2.0f * B[c];
            E[c] = E[c] < lo ? lo : (E[c] > hi ? hi : E[c]);
        }
        break;
    case 21:
        for (int c = 0; c < 3; ++c) E[c] = VividLight(B[c], E[c]) < 0.5f ? 0.0f : 1.0f;
        break;
    case 22:
        for (int c = 0; c < 3; ++c) E[c] = E[c] * E[c] / (1.0f - B[c] + eps);
        break;
    case 23:
        // An effect above 1 would make the divisor zero or negative; the maximum keeps it at least
        // eps.
        for (int c = 0; c < 3; ++c) E[c] = B[c] * B[c] / (MP_MaxF(0.0f, 1.0f - E[c]) + eps);
        break;
    case 24:
        for (int c = 0; c < 3; ++c) E[c] = MP_MinF(B[c], E[c]) - MP_MaxF(B[c], E[c]) + 1.0f;
        break;
    case 25:
        for (int c = 0; c < 3; ++c) E[c] = E[c] / (B[c] + eps);
        break;
    case 26:
        for (int c = 0; c < 3; ++c) E[c] = std::sqrt(E[c] * E[c] * E[c] + B[c] * B[c] * B[c]);
        break;
    case 27:
        for (int c = 0; c < 3; ++c) E[c] = std::sqrt((E[c] * E[c] + B[c] * B[c]) / 2.0f);
        break;
    case 28: {
        // The mean must be taken before the loop, which overwrites E. Method 29 uses the same term
        // with the opposite sign.
        const float qe = (E[0] + E[1] + E[2]) * 0.333f;
        for (int c = 0; c < 3; ++c) E[c] = E[c] - (qe - B[c]) / 2.0f;
        break;
    }
    case 29: {
        const float qe = (E[0] + E[1] + E[2]) * 0.333f;
        for (int c = 0; c < 3; ++c) E[c] = E[c] + (qe - B[c]) / 2.0f;
        break;
    }
    case 30: {
        // Same two formulas as method 13, but the effect's mean chooses one of them for all three
        // channels.
        const float m = (E[0] + E[1] + E[2]) * 0.33333f;
        for (int c = 0; c < 3; ++c)
            E[c] = m < 0.5f ? 2.0f * B[c] * E[c] : 1.0f - 2.0f * (1.0f - B[c]) * (1.0f - E[c]);
        break;
    }
    case 31:
        for (int c = 0; c < 3; ++c) E[c] = (1.0f - E[c]) * E[c] + B[c];
        break;
    case 32: case 33: case 34: case 43: case 44:
    case 82: case 83: case 84: case 85: case 86: case 87: case 88: {
        // Brightness of the base, from which w, the effect's share, follows. At q0 = 0.25, method
        // 32 gives 0.75, 33 gives 0.5, 43 gives 0.5625 and 44 gives 0.0625.
        const float q0 = (B[0] + B[1] + B[2]) * 0.333f;
        float w;
        switch (method) {
        case 32: w = 1.0f - q0; break;
        case 33: w = 1.0f - std::fabs(0.5f - q0) * 2.0f; break;
        case 34: w = q0; break;
        case 43: w = (1.0f - q0) * (1.0f - q0); break;
        case 44: w = q0 * q0; break;
        case 82: w = std::sqrt(1.0f - q0); break;
        case 83: w = std::sqrt(q0); break;
        case 84: w = 1.0f - (1.0f - q0) * (1.0f - q0); break;
        case 85: w = q0; break;
        case 86: w = std::fabs(0.5f - q0) * 2.0f; break;
        case 87: w = 1.0f - q0; break;
        default: w = 1.0f - q0 * q0; break;
        }
        MixAll(B, E, w);
        break;
    }
    case 35: case 36: {
        const float q0 = (B[0] + B[1] + B[2]) * 0.333f;
        // Mean distance of the channels from their average, a measure of colourfulness. Pure red
        // gives about 0.444, hence a weight of 0.096 in method 35 and 0.816 in 36.
        const float dev = (std::fabs(q0 - B[0]) + std::fabs(q0 - B[1]) + std::fabs(q0 - B[2])) * 0.333f;
        float w;
        if (method == 35) {
            const float g = 1.0f - dev;
            w = (g * g) * (g * g);
        } else {
            w = std::pow(dev, 0.25f);
        }
        MixAll(B, E, w);
        break;
    }
    case 37: E[1] = B[1]; E[2] = B[2]; break;
    case 38: E[0] = B[0]; E[2] = B[2]; break;
    case 39: E[0] = B[0]; E[1] = B[1]; break;
    case 40: E[0] = B[0]; break;
    case 41: E[1] = B[1]; break;
    case 42: E[2] = B[2]; break;
    case 45:
        for (int c = 0; c < 3; ++c) E[c] = MP_MinF(1.0f, B[c] + E[c]);
        break;
    case 46: {
        const float q0 = (B[0] + B[1] + B[2]) * 0.333f;
        for (int c = 0; c < 3; ++c) E[c] = MP_MinF(1.0f, B[c] + E[c] * (1.0f - q0));
        break;
    }
    case 47:
        // Where E is below B this yields B; above it the difference doubles, so B = 0.25, E = 0.5
        // gives 0.75.
        for (int c = 0; c < 3; ++c) E[c] = MP_MinF(1.0f, E[c] + std::fabs(E[c] - B[c]));
        break;
    case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58: {
        float hB, sB, vB, hE, sE, vE, h, s, v;
        MP_RGBtoHSV(B[0], B[1], B[2], &hB, &sB, &vB);
        MP_RGBtoHSV(E[0], E[1], E[2], &hE, &sE, &vE);
        CombineHS(method - 50, hB, sB, vB, hE, sE, vE, &h, &s, &v);
        MP_HSVtoRGB(h, s, v, &E[0], &E[1], &E[2]);
        break;
    }
    case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 67: case 68: {
        float hB, sB, lB, hE, sE, lE, h, s, l;
        MP_RGBtoHSL(B[0], B[1], B[2], &hB, &sB, &lB);
        MP_RGBtoHSL(E[0], E[1], E[2], &hE, &sE, &lE);
        CombineHS(method - 60, hB, sB, lB, hE, sE, lE, &h, &s, &l);
        MP_HSLtoRGB(h, s, l, &E[0], &E[1], &E[2]);
        break;
    }
    case 69: case 70: {
        float hB, sB, vB, hE, sE, vE;
        MP_RGBtoHSV(B[0], B[1], B[2], &hB, &sB, &vB);
        MP_RGBtoHSV(E[0], E[1], E[2], &hE, &sE, &vE);
        if (method == 69) {
            // Hue and saturation stay the effect's and only the value moves towards the base: vB =
            // 0.2, vE = 0.8 gives about 0.545.
            const float d = vE - vB;
            MP_HSVtoRGB(hE, sE, vB + Sig2(d) * d, &E[0], &E[1], &E[2]);
        } else {
            const float d = sE - sB;
            MP_HSVtoRGB(hE, sB + Sig(d) * d, vE, &E[0], &E[1], &E[2]);
        }
        break;
    }
    case 71: case 76: case 77: case 78: case 79: case 80: case 81: {
        float hB, sB, vB;
        MP_RGBtoHSV(B[0], B[1], B[2], &hB, &sB, &vB);
        float w;
        switch (method) {
        // Largest for a saturated base of medium value; a grey base has saturation 0, so the pixel
        // stays the base.
        case 71: w = std::sqrt((1.0f - std::fabs(0.5f - vB) * 2.0f) * sB); break;
        // Even methods are the complement of the odd one that follows. For a fully saturated base
        // at 40 degrees, 77 weighs the effect 0.707 and 76 weighs it 0.293.
        case 76: w = 1.0f - HueRangeWeight(WarmRange(hB), sB); break;
        case 77: w = HueRangeWeight(WarmRange(hB), sB); break;
        case 78: w = 1.0f - HueRangeWeight(CoolRange(hB), sB); break;
        case 79: w = HueRangeWeight(CoolRange(hB), sB); break;
        case 80: w = 1.0f - HueRangeWeight(GreenRange(hB), sB); break;
        default: w = HueRangeWeight(GreenRange(hB), sB); break;
        }
        MixAll(B, E, w);
        break;
    }
    case 72:
        for (int c = 0; c < 3; ++c) {
            const float d = E[c] - B[c];
            E[c] = B[c] + Sig(d) * d;
        }
        break;
    case 73: case 74: case 75: {
        // Maps 73, 74, 75 to channel 0, 1, 2; the other two channels keep the effect.
        const int c = method - 73;
        const float d = E[c] - B[c];
        E[c] = B[c] + Sig(d) * d;
        break;
    }
    case 89: {
        // Both sums are formed before either is stored, since each reads the channel the other
        // replaces. Base 0.5 throughout with effect red 0.7 and blue 0.4 gives red 0.4 and blue
        // 0.7.
        const float r = B[0] + (E[2] - B[2]);
        const float b = B[2] + (E[0] - B[0]);
        E[0] = r;
        E[2] = b;
        break;
    }
    case 90: {
        const float r = B[0] + (E[1] - B[1]);
        const float g = B[1] + (E[0] - B[0]);
        E[0] = r;
        E[1] = g;
        break;
    }
    case 91: {
        const float g = B[1] + (E[2] - B[2]);
        const float b = B[2] + (E[1] - B[1]);
        E[1] = g;
        E[2] = b;
        break;
    }
    default:
        // 0 (normal), 48, 49, 59, negative and unknown methods keep E.
        break;
    }
    // Written only after the switch, so out may be the same array as effect, which
    // MP_calcLayerMethodOpacity relies on.
    out[0] = E[0];
    out[1] = E[1];
    out[2] = E[2];
}

// The operator's final pixel: the method's blend (method > 0), then
// (1 - opacity) * B + opacity * E when opacity < 1, clamped to 0..1.
static inline void MP_calcLayerMethodOpacity(float out[3], const float base[3], const float effect[3],
                                             int method, float opacity)
{
    // The method works in place, so this copy keeps the caller's effect unchanged.
    float e[3] = {effect[0], effect[1], effect[2]};
    if (method > 0)
        MP_calcLayerMethod(e, base, e, method);
    // Fading comes before the clamp, so overshoot still counts: base 0.2 and blend 1.4 at opacity
    // 0.5 give 0.8, where clamping first would give 0.6.
    if (opacity < 1.0f) {
        const float k = 1.0f - opacity;
        for (int c = 0; c < 3; ++c)
            e[c] = k * base[c] + opacity * e[c];
    }
    // Written so that the compiler emits min/max instead of branches; NaN becomes 0.
    for (int c = 0; c < 3; ++c) {
        // A comparison with NaN is false and so selects 0; testing e[c] < 0 instead would let NaN
        // through.
        const float v = e[c] > 0.0f ? e[c] : 0.0f;
        out[c] = v < 1.0f ? v : 1.0f;
    }
}

// Blend-mode list of the operator stack: the methods in the order the list
// shows them, and the untranslated label of a method ("" for 48, 49, 59 and
// numbers outside 0..91).
extern const int MP_LAYER_METHOD_LIST_ORDER[];
// Needed as the loop bound, because the array is declared here without a size.
extern const int MP_LAYER_METHOD_LIST_COUNT;
const char* MP_GetLayerMethodLabel(int method);
