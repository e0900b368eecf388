#pragma once
// Shared parts of the grain operators of the main module (film, fractal and
// analog grain): seeding by video frame, the two curve tables over
// luminance, the 14-bit luminance index, clamps and the HSV/HSL round trip.
// The grain depends on the parameters, the image size and the video frame
// only: every random number comes from a generator seeded here, never from
// the band split.

#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cstdint>

constexpr int kGrainSeed = 305419896;     // 0x12345678
constexpr int kGrainNeutral = 32639;      // a grain map value that adds nothing (bytes 0x7F)
constexpr float kGrainInv32767 = 3.0518509e-05f;  // nearest float to 1 / 32767

// One step of the engine's linear-congruential generator and its draw.
inline uint32_t MP_GrainStep(uint32_t s)
{
    return s * 214013u + 2531011u;
}
inline int MP_GrainDraw(uint32_t s)
{
    return static_cast<int>((s >> 16) & 32767u);
}

// Video frame number of the run: frame rate * video position rounded to the
// nearest integer (truncation lands one frame low on many frames).
int MP_GrainFrameNumber();

// Seeds the global generator with 0x12345678, throws `discard` draws away,
// then reseeds it once per video frame from two draws; returns the state S it
// leaves behind.
uint32_t MP_GrainSeedGlobal(int discard);

// Generators 0 .. count-1 of the indexed table: each seeded from two draws of
// the global generator, then `reshuffles` times replaced by two of its own
// draws.
void MP_GrainSeedGenerators(int count, int reshuffles);

// trunc(v * 1000) of a "Zufall" value: the chain adds 13 or 17 per run, so v
// may exceed 1; limited to 0..100 (NaN 0).
int MP_GrainReshuffles(float v);

// Table pass with thread-count tasks: the six-point curve of `row` into the
// shared float table (0..1) and trunc(entry * 16384) into the shared integer
// table.
void MP_GrainCurveTables(MP_Params* params, int row);
inline float (&MP_GrainCurve)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;
inline int (&MP_GrainCurveInt)[MP_CURVE_TABLE_SIZE] = MP_SharedIntTable;

// True when the six y values of a curve row are all at least 1.
bool MP_GrainCurveIsOne(const MP_Params* params, int row);

// Luminance index Y = (wr R + wg G + wb B) >> 14 as 16 bits, the weights
// trunc(lum * 16383) of the record's weights limited to 0..1.
struct SGrainLuma
{
    int wr, wg, wb;
};
SGrainLuma MP_GrainLuma(const MP_Params* params);
inline int MP_GrainIndex(const SGrainLuma& l, const unsigned short* px)
{
    // Unsigned: three full weights on white reach 3.2e9.
    const unsigned y = static_cast<unsigned>(l.wr) * px[0] + static_cast<unsigned>(l.wg) * px[1] +
                       static_cast<unsigned>(l.wb) * px[2];
    return static_cast<int>((y >> 14) & 0xFFFFu);
}

inline int MP_GrainClamp16(int v)
{
    return v < 0 ? 0 : (v > 65535 ? 65535 : v);
}

// ((16384 - w) c + w v) >> 14 of the plain masked tasks.
inline unsigned short MP_GrainMix(int c, int v, int w)
{
    return static_cast<unsigned short>(((16384 - w) * c + w * v) >> 14);
}

// Unit value to 16 bits, truncated and limited to 0..65535 (a model round
// trip can leave 0..1 by an ulp).
inline int MP_GrainUnitTo16(float v)
{
    const float s = v * 65535.0f;
    return s > 0.0f ? (s < 65535.0f ? static_cast<int>(s) : 65535) : 0;
}

// The colour models the variants move their third component in.
enum EGrainModel
{
    eGM_HSV = 1,
    eGM_HSL = 2,
};

template <int Model>
inline void MP_GrainToModel(const float c[3], float m[3])
{
    if constexpr (Model == eGM_HSV)
        MP_RGBtoHSV(c[0], c[1], c[2], &m[0], &m[1], &m[2]);
    else
        MP_RGBtoHSL(c[0], c[1], c[2], &m[0], &m[1], &m[2]);
}

template <int Model>
inline void MP_GrainFromModel(const float m[3], float c[3])
{
    if constexpr (Model == eGM_HSV)
        MP_HSVtoRGB(m[0], m[1], m[2], &c[0], &c[1], &c[2]);
    else
        MP_HSLtoRGB(m[0], m[1], m[2], &c[0], &c[1], &c[2]);
}

// Holds an image slot for a driver's run and releases it at scope end.
class CGrainSlotHold
{
public:
    explicit CGrainSlotHold(int slot);
    ~CGrainSlotHold();
    CGrainSlotHold(const CGrainSlotHold&) = delete;
    CGrainSlotHold& operator=(const CGrainSlotHold&) = delete;
    // An RGB48 slot of at least 1 x 1 pixels with data.
    bool Usable() const;
    const MP_ImageSlotView& View() const { return m_view; }

private:
    int m_slot;
    bool m_held;
    MP_ImageSlotView m_view{};
};

// ---- Analog grain layer layout ----------------------------------------------------------

// The seven grain layers either pixel-interleaved (seven values per pixel)
// or planar (seven planes of width * height values); the same bytes either
// way. Set for benchmarks and tests; planar unless changed.
void MP_SetAnalogGrainPlanar(int planar);
int MP_GetAnalogGrainPlanar();
