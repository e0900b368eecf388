#pragma once
// Engine start-up and release, and the lookup tables built at start-up.
// MP_UI_Init runs once on the GUI thread before any engine work; the tables
// are never written again afterwards.

#define MP_LOOKUP_SIZE 65536
#define MP_COLORWHEEL_IMAGE_SIZE 80
#define MP_MANDELBROT_IMAGE_SIZE 250

// Entry i with x = i / 65535:
extern float MP_negexp_table[MP_LOOKUP_SIZE];  // exp(-x)
extern float MP_sqrt_table[MP_LOOKUP_SIZE];    // sqrt(x)
extern float MP_sqrt4_table[MP_LOOKUP_SIZE];   // fourth root of x
extern float MP_log2_table[MP_LOOKUP_SIZE];    // log2(x + 1); entry 0 holds 0.001

// Kernel sharpen limits: the largest kernel radius and the divisor of the
// estimate's sampling step; set to 50 and 93 at start (50 and 53 before).
extern int g_iKernelMaxRadius;
extern int g_iKernelSampleDivisor;

// Sets every engine default, builds the tables, clears the slot table and
// the network store, and renders the colour-wheel and Mandelbrot images.
// texturesPath: the textures folder as 8-bit text (may be null). The thread
// count is clamped to 1..64. Returns the Mandelbrot rendering's result.
int MP_UI_Init(const char* texturesPath, int idealThreadCount, int screenWidth, int screenHeight);
// Frees the engine's buffers, slots and network store; settings and tables stay.
void MP_UI_Release();

const char* MP_GetTexturesPath();
// 80 x 80 RGB48: pixel (m, l) = the colour-wheel colour at (m / 80, l / 80).
const unsigned short* MP_GetColorWheelImage();
// 250 x 250 RGB48 Mandelbrot picture rendered at start-up (black until then).
const unsigned short* MP_GetMandelbrotImage();
