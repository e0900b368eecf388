#pragma once
// The arithmetic of a fusion run of the series, apart from the run itself.

#include <QString>

// Variants of a run for the fusion dock's sum button (0..3): 1, 3, 4 or 8
// variants in mode 0, 2, 3 or 4; one variant whenever the heat map is shown.
void FusionVariantMode(int button, bool heatmap, int* count, int* mode);

// The engine settings and parameter rows one variant runs with.
struct SFusionVariation
{
    float fMultiplier;   // kernel-size multiplier
    float fExponent;     // kernel exponent
    float r0, r1, r4;    // element 0 of the stack's rows 0, 1 and 4
};
// Variant j of n in mode from the user's multiplier B, exponent C and rows;
// the user's values unchanged for one variant or mode 0.
SFusionVariation FusionVariation(int mode, int j, int n, float B, float C, float r0, float r1, float r4);

// Weight-map shape offset o of the operator: row 4 becomes (1 - o) r4 + o.
// Names match every literal they begin (the empty name matches all); the
// last matching literal wins.
float FusionShapeOffset(const QString& op);

// Box blur of the fusion weight maps: radius from the shorter side and row 4,
// passes from the engine's HDR blur mode (at least 1, at most the radius).
void FusionSmoothing(int w, int h, float r4, bool focusStack, bool detail, int blurMode, float* radius,
                     float* passes);

// p5 of the weight operators: the master's mean luminance over the image's,
// pulled towards 1 by the tenth root when below 1.
float FusionLuminanceRatio(float masterLuminance, float imageLuminance);
