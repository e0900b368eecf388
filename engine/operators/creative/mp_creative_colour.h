#pragma once
// Shared pieces of the creative colour and print operators: the posterize
// table task, the hue wheel of pop-art and psychedelic colours, and the
// output image of drivers that read neighbouring source pixels.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_tasks.h"

#include <cstdint>

// g_afSharedLUT over the task's indices [y0, y1): entry 0 is 0, entry i the
// posterize multiplier (b - fmod(b, steps)) / b * 0.99 + 0.005 with
// b = i * 65537 / 2^32 and steps = job.strength.
void MP_FillPosterizeTableBand(TaskFuncParams t);

// Hue (degrees 0..360), saturation and value of a colour 0..1; a grey
// colour takes the chroma 0.001, black gives 0, 0, 0.
void MP_CreativeRGBtoHSV(const float rgb[3], float& hue, float& sat, float& val);
// Colour of hue (degrees, below 360), saturation and value.
void MP_CreativeHSVtoRGB(float hue, float sat, float val, float rgb[3]);
// hue + shift brought into 0..360 (360 itself becomes 0); on the
// red-yellow-blue wheel when ryb is set.
float MP_CreativeTurnHue(float hue, float shift, bool ryb);

// Output image of a driver that reads neighbouring pixels of the source:
// the engine's scratch buffer, or a block of its own when the scratch
// buffer holds the source or the destination (imageBytes each; 0: the same
// size as the output). Null when memory is short.
class MP_CreativeOutput
{
public:
    MP_CreativeOutput(std::uint64_t bytes, const void* source, const void* dest, std::uint64_t imageBytes = 0);
    ~MP_CreativeOutput();
    MP_CreativeOutput(const MP_CreativeOutput&) = delete;
    MP_CreativeOutput& operator=(const MP_CreativeOutput&) = delete;
    unsigned short* get() const { return m_image; }

private:
    unsigned short* m_image = nullptr;
    void* m_own = nullptr;
};

// Whether block a of `bytes` and block b of bBytes (0: the same) overlap.
bool MP_CreativeOverlaps(const void* a, const void* b, std::uint64_t bytes, std::uint64_t bBytes = 0);
