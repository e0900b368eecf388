/*
 * Brings the engine to its starting state and later frees its buffers. Start-up stores the
 * textures path, sets defaults, empties buffers and slots, fills the lookup tables and finally
 * renders two small pictures into static arrays. The getters hand out pointers to storage owned
 * here, which callers must not free.
 */
#include "engine/runtime/mp_init.h"

#include "engine/display/mp_colordirection.h"
#include "engine/editing/mp_mask_pick.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/operators/mp_params.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

float MP_negexp_table[MP_LOOKUP_SIZE];
float MP_sqrt_table[MP_LOOKUP_SIZE];
int g_iKernelMaxRadius = 50;
int g_iKernelSampleDivisor = 53;
float MP_sqrt4_table[MP_LOOKUP_SIZE];
float MP_log2_table[MP_LOOKUP_SIZE];

namespace {

std::string g_texturesPath;
unsigned short g_colorWheelImage[MP_COLORWHEEL_IMAGE_SIZE * MP_COLORWHEEL_IMAGE_SIZE * 3];
unsigned short g_mandelbrotImage[MP_MANDELBROT_IMAGE_SIZE * MP_MANDELBROT_IMAGE_SIZE * 3];

void BuildLookupTables()
{
    const double log2 = std::log(2.0);
    for (int i = 0; i < MP_LOOKUP_SIZE; ++i) {
        // Maps the index to 0..1. Entry 16384 has x of about 0.25 and holds roughly 0.779, 0.5,
        // 0.707 and 0.322 in the order exp, square root, fourth root, log2.
        const float x = float(i) / 65535.0f;
        MP_negexp_table[i] = expf(-x);
        MP_sqrt_table[i] = sqrtf(x);
        MP_sqrt4_table[i] = sqrtf(sqrtf(x));
        const float l = float(std::log(double(x) + 1.0) / log2);
        // Entry 0 would be log2(1) = 0; the replacement keeps the table positive throughout. It is
        // larger than its neighbours, as entry 1 is about 0.00002, so the table does not rise
        // steadily from its start.
        MP_log2_table[i] = l > 0.0f ? l : 0.001f;
    }
}

void BuildColorWheelImage()
{
    unsigned short* out = g_colorWheelImage;
    const float n = float(MP_COLORWHEEL_IMAGE_SIZE);
    for (int l = 0; l < MP_COLORWHEEL_IMAGE_SIZE; ++l)
        for (int m = 0; m < MP_COLORWHEEL_IMAGE_SIZE; ++m, out += 3) {
            float r, g, b;
            // Pixel (40, 40) lands exactly on the wheel's centre and is white. The largest
            // position is 79 / 80, and the components stay within 0..1, so the scaled values fit
            // 16 bits.
            MP_ColorWheelToRGB(float(m) / n, float(l) / n, &r, &g, &b);
            out[0] = (unsigned short)(int(r * 65535.0f));
            out[1] = (unsigned short)(int(g * 65535.0f));
            out[2] = (unsigned short)(int(b * 65535.0f));
        }
}

int RenderMandelbrotImage()
{
    static MP_Params params;  // 13 KB: kept off the stack
    // A static block keeps its contents between calls, so it is cleared each time before the
    // non-zero values are set.
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = 0.0241f;
    params.p[1][0] = 0.0f;
    params.p[2][0] = 0.25f;
    params.p[3][0] = 0.25f;
    params.p[4][0] = 0.5f;
    params.p[5][0] = 0.0f;
    params.p[6][0] = 0.5f;
    params.p[6][1] = 0.5f;
    params.p[7][2] = 0.5f;
    params.p[7][3] = 0.7f;
    params.p[7][4] = 0.7f;
    params.p[8][0] = 0.0f;
    params.p[8][1] = 100.0f;
    // One static array serves as both picture arguments; it is all zero before the first
    // rendering.
    return MP_calcPixelMandelbrot(MP_MANDELBROT_IMAGE_SIZE, MP_MANDELBROT_IMAGE_SIZE, g_mandelbrotImage,
                                  g_mandelbrotImage, 6, 6, &params);
}

} // namespace

int MP_UI_Init(const char* texturesPath, int idealThreadCount, int screenWidth, int screenHeight)
{
    // The text is copied, so the caller's buffer need not outlive the call; null becomes an empty
    // path.
    g_texturesPath = texturesPath ? texturesPath : "";
    MP_StartTimer();

    // thread count (clamped to 1..64), screen size, alignment bitmap size and
    // every other default of the settings
    MP_InitSettings(idealThreadCount, screenWidth, screenHeight);
    MP_InitLuminanceWeights();

    g_iAlignScrollFlag = 1;
    g_fMergeValue = 0.0f;
    g_iKernelMaxRadius = 50;
    // Replaces the static initial value of 53, so code running before this point sees a different
    // divisor.
    g_iKernelSampleDivisor = 93;

    g_StencilMatchParams.patchSize = 5;
    g_StencilMatchParams.threshold = 0.75f;
    g_StencilMatchParams.weight = 1.0f;
    g_StencilMatchParams.falloff = 0.25f;
    MP_UI_SetAlignQuality(1);

    MP_UI_SetLivePreviewMode(0);
    MP_FreeGeometryBuffers();
    MP_UI_ClearPaintBuffer();
    MP_UI_ClearImageSlots();
    MP_NN_ClearAIBuffers();

    BuildLookupTables();
    MP_InitColorDirectionTable();
    MP_UI_CalcZoomTable(1);
    BuildColorWheelImage();
    // The result reflects the rendering alone; the steps before it report nothing through it.
    return RenderMandelbrotImage();
}

void MP_UI_Release()
{
    // In live preview mode 1 these two buffers are left as they are; the releases below run in any
    // mode.
    if (MP_GetLivePreviewMode() != 1) {
        MP_ClearBuffer();
        MP_FreeAutoAdaptBuffer();
    }
    MP_FreeAllImageSlots();
    MP_FreeGeometryBuffers();
    MP_UI_ReleaseCreateMaskBuffer();
    MP_FreePipelineBuffers(1);
    for (int i = 0; i < MP_NN_SLOTS; ++i)
        MP_NN_FreeAIBuffer(i);
    MP_NN_ClearBuffer();
}

const char* MP_GetTexturesPath()
{
    // The pointer belongs to the stored string and can become invalid when MP_UI_Init assigns a
    // new path.
    return g_texturesPath.c_str();
}

const unsigned short* MP_GetColorWheelImage()
{
    return g_colorWheelImage;
}

const unsigned short* MP_GetMandelbrotImage()
{
    // Static storage, so the pointer stays valid even after MP_UI_Release.
    return g_mandelbrotImage;
}
