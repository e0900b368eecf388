#pragma once
// The HD module: non-local-means denoise and sharpen (chroma per channel,
// luminance-weighted colour means, the masked forms) and the AI denoise
// ladder. Its drivers share one job record, g_HDOperatorJob, filled under the
// operator lock; the drivers are declared in mp_kernels.h.

#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_tasks.h"

#include <cstddef>
#include <cstdint>

// The job record of the HD module.
struct SHDOperatorJob
{
    int width;
    int height;
    float opacity;
    float a;            // patch Gaussian width
    float h;            // filter width
    int blendmode;
    int K;              // patch radius (diamond)
    int L;              // search radius (diamond)
    const unsigned short* source;
    unsigned short* dest;
    float* plane;       // RGB (chroma) or RGBL (luminance) floats per pixel
    int maskrow;        // mask-curve row of the table task
    int chromatable;    // table formula: 1 exp(-(i c i c) (1 / h^2)), 0 exp(-(i c)^2 / h^2)
    int geometryrow;
    float* candidates;  // per-task distance arrays, candidatestride floats each
    std::size_t candidatestride;
    // Masked forms
    unsigned short* lummap16;
    unsigned short* mask;
    const unsigned short* denoised;
    float sigma;        // mask blend strength
    int show;           // mask overlay amount (14 bits)
    // AI ladder
    const unsigned short* imageA;
    const unsigned short* imageB;
    float b;            // share of A: 1 - g
};
extern SHDOperatorJob g_HDOperatorJob;

// Variants of the quality slider.
enum EHDVariant
{
    eHD_HD = 0,
    eHD_UHD,
    eHD_U2HD,
    eHD_ITER,  // luminance HD iter: K = 1
};

struct MP_HDRadii
{
    int K;
    int L;
};

// Index (int)(v * 9 + 0.1) of the ten-entry quality tables, limited to 0..9.
int MP_HDQualityIndex(float v);
// K and L of a variant for quality slider v: HD (1, 1, 2, ...; i + 1),
// UHD (2; i + 11), U2HD (2; (int)(v * 49 + 1.001) within 1..50), iter (1; i + 1).
MP_HDRadii MP_HDQualityRadii(EHDVariant variant, float v);

// Luminance passes: the HD pass count from the area, times max(1, L / 8)
// for UHD and U2HD.
int MP_HDLumPassCount(EHDVariant variant, int width, int height, int threads, int L);

// Test switch of the interior fast path (1, the default, uses it). Both
// paths give the same bytes.
void MP_HDSetFastPath(int on);
int MP_HDFastPath();

// Filter width of the chroma operators: (1 - sqrt(1 - f)) s0^2 f 0.27 + 1e-6.
float MP_HDChromaFilterWidth(float s0, float f);
// Filter width of the luminance operators: 0.09 s^2 f (1 - sqrt(1 - f)) + 1e-6.
float MP_HDLumFilterWidth(float s, float f);

// Mask blend: f = ((int)(sigma * 256) * M) >> 10, the 14-bit share of the
// denoised image for mask value M.
inline int MP_HDMaskShare(float sigma, unsigned short M)
{
    return (static_cast<int>(sigma * 256.0f) * static_cast<int>(M)) >> 10;
}

// ---- Module steps (drivers hold the operator lock) -------------------------------------

// Clears g_HDOperatorJob and fills size, images, blend mode and opacity of
// blend row b, and prepares the shapes of the geometry row.
void MP_HDBeginJob(int width, int height, const unsigned short* source, unsigned short* dest, MP_Params* params,
                   int blendRow, int geometryRow);
// Similarity table from job.h (formula by job.chromatable) and the mask curve
// of job.maskrow, in min(16, T) ranges; waits.
void MP_HDRunTables(MP_Params* params);
// The float plane from job.source in N row bands; waits.
void MP_HDRunLoad(TaskFunc load, MP_Params* params);
// The main module's passes of about 64 rows a thread over the job's rows,
// without progress reports.
void MP_HDRunBlendPasses(TaskFunc func, MP_Params* params);

// ---- Band tasks (one TaskFuncParams by value, job = &g_HDOperatorJob) -----------------

void MP_MT_HDLoadFloatRGBTask(TaskFuncParams t);
void MP_MT_HDLoadFloatRGBLTask(TaskFuncParams t);
void MP_MT_HDChromaDeNoiseBlendTask(TaskFuncParams t);
void MP_MT_HDChromaDeNoisePlainTask(TaskFuncParams t);
void MP_MT_HDChromaSharpenBlendTask(TaskFuncParams t);
void MP_MT_HDChromaSharpenPlainTask(TaskFuncParams t);
template <int K>
void MP_MT_HDLumDeNoiseTask(TaskFuncParams t);
template <int K>
void MP_MT_HDLumDeNoisePlainTask(TaskFuncParams t);
template <int K>
void MP_MT_HDLumSharpenTask(TaskFuncParams t);
template <int K>
void MP_MT_HDLumSharpenPlainTask(TaskFuncParams t);
void MP_MT_HDMaskBlendTask(TaskFuncParams t);
// Show the mask over the destination: t = (int)(curve[Y] * 16383), c' =
// (A ((t M) >> 14) + c (16384 - A)) >> 14, mixed by the shapes' opacity.
void MP_MT_MaskOverlayTask(TaskFuncParams t);
void MP_MT_AIDenoiseBlendTask(TaskFuncParams t);

// ---- AI ladder --------------------------------------------------------------------------

// Lower and upper model slot (-1: the source) and the fraction g of the
// upper one for operator Qn (n 1..4) at strength s.
struct MP_AILadderStep
{
    int lower;
    int upper;
    float g;
};
MP_AILadderStep MP_AIDenoiseLadder(int n, float s);

// A driver of the module: run(width, height, source, dest, params, extra arguments).
#define MP_HD_DRIVER(fn, run, ...)                                                     \
    int fn(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p) \
    {                                                                                 \
        return run(w, h, s, d, p, __VA_ARGS__);                                       \
    }
