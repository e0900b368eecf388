#pragma once
// Ambient-light adaptation of the selective painter: after the painted
// layers have run, the change they made is blurred with growing radii and
// added back in weak steps, so that it spreads into its surroundings.
//
// The settings and the three buffers are engine globals, used under the
// engine's operator lock (the painter effect driver holds it for its run).

#include <cstdint>

// The nine ambient settings the post-processing chain stores before the
// painter effect driver runs; no check of the values.
struct SAutoAdaptParams
{
    int enabled;       // adaptation wanted when above 0
    int outerPasses;   // n_o
    int innerPasses;   // n_i
    float strength;    // 0 = no effect
    float softness;    // R, larger spreads further
    float colour;      // -1..1: below 0 greys the change, above 0 adds colour
    float shadows;     // 1 = no protection of that tone range
    float midtones;
    float highlights;
};
void MP_UI_SetAutoAdaptParams(int enabled, int outerPasses, int innerPasses, float strength, float softness,
                              float colour, float shadows, float midtones, float highlights);
SAutoAdaptParams MP_GetAutoAdaptParams();

// Makes the three buffers hold at least size bytes each: nothing when they
// already do; otherwise frees them and takes three new ones (size 0 frees
// only). A request larger than the memory the system has available, or a
// refused allocation, leaves all three freed and the size 0, so the next
// call tries again. Returns 0, or -1 when the buffers could not be had.
int MP_UpdateAutoAdaptBuffer(std::uint64_t size);
// Frees the three buffers and records size 0.
void MP_FreeAutoAdaptBuffer();
// MP_FreeAutoAdaptBuffer unless live preview is on (then they stay for the
// next preview).
void MP_ClearAutoAdaptBuffer();
// Buffer 0..2 (null when none) and the recorded size in bytes.
unsigned char* MP_GetAutoAdaptBuffer(int index);
std::uint64_t MP_GetAutoAdaptBufferSize();

// One outer pass over the whole W x H RGB48 image, in place. first turns b1
// (a copy of the image before the painter) into the difference image
// ((after - before) >> 1) + 32768; each of the inner passes blurs the
// running copy b2 further (b3 its temporary) and adds strength / inner of
// it; last frees the buffers unless live preview is on. Nothing when a
// buffer is missing or a size is 0 or less.
void MP_CalcAutoAdaptToImage(unsigned short* image, unsigned short* b1, unsigned short* b2, unsigned short* b3,
                             int width, int height, float strength, int innerPasses, int radiusPercent,
                             float colour, float shadows, float midtones, float highlights, bool first, bool last);

// Spread radius of outer pass j (per cent of the shorter side) for a
// softness R: trunc(100 R) / 2, trunc(100 R), then (100 + trunc(100 R)) / 2.
int MP_CalcAutoAdaptRadiusPercent(int pass, float softness);

// The painter driver's part: whether the adaptation runs for a call with
// that many active layers; the copy of the image before the layers (the
// buffers made to fit); and the outer passes over the result. The last two
// return 0, or -1 when the buffers are missing.
bool MP_SPAutoAdaptRuns(int activeLayers);
int MP_PrepareSPAutoAdapt(const unsigned short* source, int width, int height);
int MP_RunSPAutoAdapt(unsigned short* result, int width, int height);

// Whether bytes more fit into the memory the system reports available (true
// when it cannot be read). Large painter buffers are checked before they are
// taken: Linux overcommits and would end the process later instead.
bool MP_SPFitsAvailableMemory(std::uint64_t bytes);

// The post-processing chain's call: the same nine settings, mode being the
// outer pass count and sub-mode the inner one.
void MP_UI_SetSPAmbientLight(int active, int mode, int subMode, float intensity, float softness, float colour,
                             float shadow, float midtone, float light);
