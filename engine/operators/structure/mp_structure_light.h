#pragma once
// Light overlays of the structure module: a light texture is widened to 16
// bits, turned, stretched onto a rectangle of the image as the glow layer and
// added to the image in a light pass and an aura pass (the glow layer blurred).
// The band tasks here are shared by the light border family, the light leaks,
// the window light, the glow, the laser and the spot.

#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"

#include <cstdint>
#include <cstring>

// Values of a light run beside the module's job record (g_StructureJob); the
// driver fills them before it queues a task, the tasks only read them.
struct SLightRun
{
    const unsigned short* texture;  // 16-bit RGB texture (tw x th)
    int tw, th;
    const unsigned short* glow;     // glow layer, image size
    int x0, x1, y0, y1;             // texture rectangle, may lie outside the image
    int x0c, x1c, y0c, y1c;         // the rectangle clamped to the image
    float e;                        // exponent of the power table
    float e2;                       // window light: exponent of the second table
    float k;                        // pass intensity
    float hue;                      // hue shift in turns
    float sigma;                    // saturation offset
    float colour[3];                // spot tint
    int maskrow;                    // row of the mask spline
};
extern SLightRun g_LightRun;

// Mask spline M (shared spline table) and power table P (shared float table).
inline float (&MP_LightMaskTable)[MP_CURVE_TABLE_SIZE] = MP_SharedSplineTable;
inline float (&MP_LightPowerTable)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;

// Mask index of a source colour (0..1 scale) with the record's weights. A
// weight sum above 1 is limited to the last entry instead of wrapping to 0.
inline int MP_LightMaskIndex(const MP_Params* params, float R, float G, float B)
{
    return MP_TableIndex(((G * params->lumg + R * params->lumr) + B * params->lumb) * 65535.0f);
}

// Colour adjustments of the glow colour (r, g, b) with hue shift h (turns)
// and saturation offset sigma: the compact one and the sector one. Both pull
// a raised saturation back towards the glow colour unless pullBack is false.
void MP_LightCompactHSV(float r, float g, float b, float h, float sigma, float out[3]);
void MP_LightSectorHSV(float r, float g, float b, float h, float sigma, float out[3], bool pullBack = true);
// The sector adjustment without the pull back of n colours given as planes,
// turned in place: the same operations as MP_LightSectorHSV, lane by lane.
void MP_LightSectorTurnValues(float* r, float* g, float* b, int n, float h, float sigma);

// Table entries [y0, y1): M from the spline of g_LightRun.maskrow, P[i] = (i / 65535)^e.
void MP_calcLightTableBand(TaskFuncParams t);
// Rows [y0, y1) of the glow layer from the texture rectangle (strict tests on
// the texture column and ty < th - 1).
void MP_calcLightPlaceBand(TaskFuncParams t);
// Light mix of rows [y0, y1): compact or sector adjustment, plain or layered
// (geometry of the job's geometry row).
void MP_calcLightMixBand(TaskFuncParams t);
void MP_calcLightMixLayerBand(TaskFuncParams t);
void MP_calcLightSectorMixBand(TaskFuncParams t);
void MP_calcLightSectorMixLayerBand(TaskFuncParams t);

// ---- Driver helpers ------------------------------------------------------------------

// Holds the operator's progress where it stands while a helper that reports
// its own passes (the warp) runs: the light drivers report fixed fractions only.
class MP_LightProgressHold
{
public:
    MP_LightProgressHold() : m_scale(g_fKernelProgressScale) { g_fKernelProgressScale = 0.0f; }
    ~MP_LightProgressHold() { g_fKernelProgressScale = m_scale; }
    MP_LightProgressHold(const MP_LightProgressHold&) = delete;
    MP_LightProgressHold& operator=(const MP_LightProgressHold&) = delete;

private:
    float m_scale;
};

// Widens an 8-bit RGB texture (b -> b * 256) into tex16 and turns it in place
// by the warp's rotation parameter; a failed warp leaves it unturned.
void MP_LightPrepareTexture(const unsigned char* tex8, int tw, int th, unsigned short* tex16, float rotation);

// Clamps g_LightRun's rectangle into the image and runs the placement task
// over the rows [y0c, y1c) in threads * band multiplier tasks (task, when not
// null, replaces MP_calcLightPlaceBand).
void MP_LightPlace(MP_Params* params, int width, int height, TaskFunc task = nullptr);

// Centred rectangle stretched to S times the image in each direction.
void MP_LightCentredRect(int width, int height, float S);

// Float to int for rectangle edges, limited to +-2^30 (a record filled by hand
// can hold any position).
inline int MP_LightEdge(float v)
{
    return v > -1073741824.0f ? (v < 1073741824.0f ? static_cast<int>(v) : 1073741824) : -1073741824;
}

// Clears an RGB48 image of width * height pixels.
void MP_LightClear(unsigned short* image, int width, int height);

// Working blocks of a light overlay: the prepared texture and the glow layer,
// freed on every exit, and one parameter row the run rewrites, put back as it was.
struct MP_LightBlocks
{
    unsigned short* texture = nullptr;
    unsigned short* glow = nullptr;
    MP_LightBlocks() = default;
    MP_LightBlocks(const MP_LightBlocks&) = delete;
    MP_LightBlocks& operator=(const MP_LightBlocks&) = delete;
    void HoldRow(MP_Params* p, int index)
    {
        params = p;
        rowIndex = index;
        std::memcpy(row, p->p[index], sizeof row);
    }
    void RestoreRow() const
    {
        if (params)
            std::memcpy(params->p[rowIndex], row, sizeof row);
    }
    ~MP_LightBlocks()
    {
        MP_Free(texture);
        MP_Free(glow);
        RestoreRow();
    }

private:
    float row[MP_MAX_PARAMETERSETS];
    MP_Params* params = nullptr;
    int rowIndex = 0;
};

// The texture slot of a "Typ" value: first + (int)(typ * (count - 1) + 0.05).
inline int MP_LightSlot(int first, int count, float typ)
{
    return first + static_cast<int>(typ * static_cast<float>(count - 1) + 0.05f);
}
