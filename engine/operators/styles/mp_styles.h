#pragma once
// Shared pieces of the "Fotostil" looks: each runs a fixed chain of ordinary
// operators on a working copy of its record and a working image W, then
// blends W over its source once with its own method, opacity and shapes.
// The chained steps are data (operator, rows written, footprint radius,
// progress share, condition); the drivers are declared in mp_kernels.h.

#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"

#include <cstdint>

// ---- Row values --------------------------------------------------------------------

// Slider values a look's rows may depend on (each 0..1), and the derived
// channel offsets of the cross look.
enum EStyleVar
{
    eSV_NONE = 0,
    eSV_I,    // "Intensität"
    eSV_H,    // "Helligkeit"
    eSV_K,    // "Körnung"
    eSV_D,    // "Detail", "Details"
    eSV_F,    // "Farbe"
    eSV_S,    // "Glättung"
    eSV_BL,   // "Bleichen"
    eSV_V,    // "Vignette"
    eSV_R,    // "Rot"
    eSV_G,    // "Grün"
    eSV_B,    // "Blau"
    eSV_ER,   // cross: eR = dR - 0.25 (dG + dB), d = slider - 0.5
    eSV_EG,
    eSV_EB,
    eSV_L,    // "Leuchten"
    eSV_COUNT
};

// c + k1 v1 + k2 v2 of the look's slider values.
struct SStyleTerm
{
    float c;
    float k1 = 0.0f;
    int v1 = eSV_NONE;
    float k2 = 0.0f;
    int v2 = eSV_NONE;
};

// Six-point curve at x = 0, 0.2 .. 1.
struct SStyleCurve
{
    SStyleTerm y[6];
};

enum EStyleWriteKind
{
    eSW_END = 0,
    eSW_VALUE,     // element 0 = term
    eSW_COMBO,     // element 0 = method, element 1 = opacity term (percent)
    eSW_CLEAR,     // all 256 elements 0
    eSW_CURVE,     // elements 0..11 = x0, y0 .. x5, y5
    eSW_COLOUR,    // elements 2..4 = rgb
    eSW_LOOKCOLOUR,  // elements 2..4 = the look's colour row (lookRow)
    eSW_POSITION,  // elements 0, 1 = the look's position row (lookRow)
};

struct SStyleWrite
{
    int kind;
    int row;
    SStyleTerm value{0.0f};
    int method = 0;
    const SStyleCurve* curve = nullptr;
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    int lookRow = -1;
};

// The chained operators, by their index in the looks' driver table.
enum EStyleOperator
{
    eSO_BLEACHBYPASS = 0,
    eSO_COLORGRADATION,
    eSO_DYNAMICLUMINANCE,
    eSO_GAMMACOLOR,
    eSO_GRADATIONLAGRANGE,
    eSO_SEPIA,
    eSO_WEIGHEDBW,
    eSO_BASICTOOLS,
    eSO_ENHANCE,
    eSO_LOCALCONTRAST,
    eSO_SHARPEN,
    eSO_SOFTBORDERLIGHT,
    eSO_SOFTRGBCONTRAST,
    eSO_DENOISEAVERAGE,
    eSO_IMAGEBLOOM,
    eSO_COLORFILTER,
    eSO_COLORINTENSITY,
    eSO_COLORMIX,
    eSO_COLORTINT,
    eSO_IMAGESMOOTH,
    eSO_LIGHTSHADOW,
    eSO_ADDGRAIN,
    eSO_CENTERLIGHT,
    eSO_FOCUS,
    eSO_CHROMATICMOVE,
    eSO_FRACTALGRAIN,
    eSO_COUNT
};

struct SStyleDriverEntry
{
    const char* name;
    MP_KernelDriverFn* driver;
};
// Kernel name and driver of every chained operator (index EStyleOperator).
// Tests may point an entry elsewhere for one run and put it back.
extern SStyleDriverEntry g_StyleDriverTable[eSO_COUNT];

enum EStyleCondition
{
    eSC_ALWAYS = 0,
    eSC_BRIGHTNESS,  // only when |H - 0.5| >= 0.001
    eSC_GRAIN,       // only when K >= 0.001
};

constexpr int MP_STYLE_MAX_WRITES = 12;

struct SStyleStep
{
    int op;            // EStyleOperator
    int share;         // progress share the step runs in
    int radius;        // footprint radius before the step (0: none)
    int condition;     // EStyleCondition
    SStyleWrite writes[MP_STYLE_MAX_WRITES];  // up to the first eSW_END
};

struct SStyleLook
{
    const char* name;
    int shares;         // N: the progress scale is divided by it
    int comboRow;
    int geometryRow;
    std::int8_t varRow[eSV_COUNT];  // row of each slider (-1: none)
    const SStyleStep* steps;
    int stepCount;
};

// The looks of the common scheme, by kernel name (null for another name).
const SStyleLook* MP_FindStyleLook(const char* name);

// The shared curves.
extern const SStyleCurve g_StyleMidtoneCurve;  // (0, 0) (0.2, 0.8) (0.4, 1) (0.6, 1) (0.8, 0.8) (1, 0)
extern const SStyleCurve g_StyleFlatCurve;     // 1 everywhere

// Slider values of a look read from the caller's record (0..1), with the
// cross look's derived offsets.
void MP_StyleReadVars(const SStyleLook& look, const MP_Params* params, float vars[eSV_COUNT]);
float MP_StyleTermValue(const SStyleTerm& term, const float vars[eSV_COUNT]);
// Writes a step's rows into the working record (caller: the look's own
// record, for colour and position rows).
void MP_StyleApplyWrites(const SStyleStep& step, const float vars[eSV_COUNT], const MP_Params* caller,
                         MP_Params* work);

// ---- Running ------------------------------------------------------------------------

// Test seam: called on the look's thread before every chained operator with
// its kernel name and the working record it receives; null removes it. Per
// calling thread.
typedef void (*MP_StyleStepObserver)(const char* name, const MP_Params* params, void* ctx);
void MP_SetStyleStepObserver(MP_StyleStepObserver observer, void* ctx);

// Calls a chained operator through the driver table (the observer sees it
// first); its result, negative on failure.
int MP_StyleCallStep(int op, int width, int height, unsigned short* input, unsigned short* output, int srcBpp,
                     int dstBpp, MP_Params* work);

// Runs the blend of W over the source into dest with the look's method and
// opacity and the prepared shapes of row g of params, or copies W when no
// method, full opacity and no shapes; no progress. Returns the abort code.
int MP_StyleFinish(int width, int height, const unsigned short* source, const unsigned short* W,
                   unsigned short* dest, int dstBpp, int comboRow, int geometryRow, MP_Params* params);

// Whether the look's combo or shapes need the blend pass (the shapes of
// geometryRow prepared).
bool MP_StyleNeedsBlend(const MP_Params* params, int comboRow);

// Bytes of W: width x height x max(dstBpp, 6), formed in 64 bits.
std::uint64_t MP_StyleImageBytes(int width, int height, int dstBpp);

// Puts the running operator's progress scale and offset back on every way out.
class MP_StyleProgressScope
{
public:
    MP_StyleProgressScope();
    ~MP_StyleProgressScope();
    MP_StyleProgressScope(const MP_StyleProgressScope&) = delete;
    MP_StyleProgressScope& operator=(const MP_StyleProgressScope&) = delete;

private:
    float m_scale;
    float m_offset;
};

// The two chained steps of the Indian Summer look (0 glow, 1 grain; null
// otherwise), for the tests.
const SStyleStep* MP_IndianSummerStep(int index);

// Runs a look of the common scheme.
int MP_RunStyleLook(const SStyleLook& look, int width, int height, unsigned short* source, unsigned short* dest,
                    int srcBpp, int dstBpp, MP_Params* params);
