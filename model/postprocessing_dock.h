#pragma once
// What the post-processing run reads of the post-processing dock. The dock
// implements this interface and installs itself; without one the run sees
// no dock: every kernel counts as known, no film type is read and every
// dock-driven stage keeps its default (off, intensity 0.5).

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

struct SCMEffectsParams;
struct SSePa_PainterData;

enum EOptimizer
{
    eOPT_DENOISE = 0,
    eOPT_GAMMA = 1,
    eOPT_CONTRAST = 2,
    eOPT_COLOR = 3,
    eOPT_SHARPEN = 4,
};

// The LUT panel's sliders, in the order the LUT adjustment takes them: the
// first 27, then the colour-space index, then the remaining 31.
#define TARVO_LUT_SLIDERS_A(X)                                                                              \
    X(Intensity) X(Brightness) X(Contrast) X(Saturation) X(Compression) X(Whitepoint) X(Blackpoint)         \
    X(BalanceShadows) X(BalanceLights) X(BalanceRed) X(BalanceGreen) X(BalanceBlue) X(BalanceColortemp)     \
    X(BalanceHue) X(BalanceRybHue) X(BalanceShadowRed) X(BalanceShadowGreen) X(BalanceShadowBlue)           \
    X(BalanceShadowColortemp) X(BalanceShadowHue) X(BalanceShadowRybHue) X(BalanceLightRed)                 \
    X(BalanceLightGreen) X(BalanceLightBlue) X(BalanceLightColortemp) X(BalanceLightHue) X(BalanceLightRybHue)
#define TARVO_LUT_SLIDERS_B(X)                                                                              \
    X(ColortoneRed) X(ColortoneRedS) X(ColortoneRedV) X(ColortoneRedC) X(ColortoneYellow) X(ColortoneYellowS) \
    X(ColortoneYellowV) X(ColortoneYellowC) X(ColortoneGreen) X(ColortoneGreenS) X(ColortoneGreenV)         \
    X(ColortoneGreenC) X(ColortoneCyan) X(ColortoneCyanS) X(ColortoneCyanV) X(ColortoneCyanC)               \
    X(ColortoneBlue) X(ColortoneBlueS) X(ColortoneBlueV) X(ColortoneBlueC) X(ColortonePurple)               \
    X(ColortonePurpleS) X(ColortonePurpleV) X(ColortonePurpleC) X(ProtectLights) X(ProtectMidtones)         \
    X(ProtectShadows) X(ProtectSaturation) X(ProtectSkin) X(ProtectSky) X(ProtectOrganic)
#define TARVO_LUT_SLIDERS(X) TARVO_LUT_SLIDERS_A(X) TARVO_LUT_SLIDERS_B(X)

class IPostProcessingDock
{
public:
    virtual ~IPostProcessingDock() = default;

    // Catalogue: whether the dock's catalogue reader loaded the kernel
    // (letter case aside), and the catalogue's spelling of a known kernel,
    // which the kernel hash and the dispatcher need.
    virtual bool isKernelInCatalogue(const QString& kernel) const = 0;
    virtual QString catalogueKernelName(const QString& kernel) const { return kernel; }

    // "PPIntensity" as a relative value 0..1.
    virtual float intensityValue() const { return 0.5f; }
    // "SelectivePainterOptimize".
    virtual bool isSelectivePainterOptimize() const { return false; }
    // Redraws the point-of-interest picker after a full run.
    virtual void updatePointOfInterestPicker() {}

    // Film type: item data of the film-type combo box, the sliders
    // "FilmTypIntensitySlider" and "FilmTypGrainingSlider".
    virtual int currentFilmType() const { return 0; }
    virtual float filmTypeIntensity() const { return 0.0f; }
    virtual float filmTypeGraining() const { return 0.0f; }
    // The 25 values of a film-type record, null for an id without one.
    virtual const float* filmTypeRecord(int id) const { (void)id; return nullptr; }

    // Colour tones.
    virtual int getColorTonesType() const { return 0; }
    virtual float getColorTonesOpacity() const { return 0.0f; }
    virtual float getColorTonesSaturation() const { return 0.0f; }
    virtual void getColorTonesColors(float* r, float* g, float* b, float* cr, float* cg, float* cb) const;
    virtual int colorTonesProtectPreset() const { return 0; }

    // Virtual detail (micro-structure).
    virtual bool isVirtualDetailActive() const { return false; }
    virtual uint32_t getVirtualDetailCategories() const { return 0; }
    // strength, grey, red, yellow, green, cyan, blue, purple
    virtual void getVirtualDetailValues(float values[8]) const;
    virtual int virtualDetailProtectPreset() const { return 0; }

    // Optimisation assistant ("OptimizerDeNoiseChecked" ... and the trends,
    // m_pOptimizeOpacitySlider, "OptimizeType", m_pOptimizeProtectComboBox;
    // index 0 DeNoise, 1 Gamma, 2 Contrast, 3 Color,
    // 4 Sharpen).
    virtual bool isOptimizerChecked(int optimizer) const { (void)optimizer; return false; }
    virtual float optimizerTrend(int optimizer) const { (void)optimizer; return 0.0f; }
    virtual float optimizeOpacity() const { return 1.0f; }
    virtual int optimizeType() const { return 0; }
    virtual int optimizerProtectPreset() const { return 0; }
    // setDenoiseEstimate ... setSharpenEstimate by index.
    virtual void setOptimizerEstimate(int optimizer, float value) { (void)optimizer; (void)value; }

    // Grain: rounds = m_pGrainQualityComboBox index + 1; colour space 0 RGB,
    // 1 HSV, 2 HSL; slider values relative 0..1.
    virtual int grainQualityIndex() const { return 0; }
    virtual int getGrainColorSpace() const { return 0; }
    virtual bool isGrainAnalogActive() const { return false; }
    virtual int grainAnalogProtectPreset() const { return 0; }
    virtual float getGrainAnalogForm() const { return 0.0f; }
    virtual float grainAnalogISO() const { return 0.0f; }
    virtual float grainAnalogSize() const { return 0.0f; }
    virtual float grainAnalogRandomValue() const { return 0.0f; }
    // The last checked of m_pGrainAnalogMaskButton2 .. 4, else 1.
    virtual int grainAnalogMaskButton() const { return 1; }
    virtual bool isGrainFractalActive() const { return false; }
    virtual int grainFractalProtectPreset() const { return 0; }
    virtual float grainFractalISO() const { return 0.0f; }
    virtual float grainFractalIteration() const { return 0.0f; }
    virtual float grainFractalRandomValue() const { return 0.0f; }

    // The selective painter's ambient light: on flag, kind of light, contour
    // value and the six slider results (off and 0 by default). Every output
    // may be null.
    virtual void getAmbientLightParameters(int* active, int* kind, int* contour, float* intensity, float* softness,
                                           float* colour, float* shadows, float* midtones, float* lights) const
    {
        for (int* out : {active, kind, contour})
            if (out)
                *out = 0;
        for (float* out : {intensity, softness, colour, shadows, midtones, lights})
            if (out)
                *out = 0.0f;
    }

    // The SCA display toggle next to the SCA combo box.
    virtual bool isSCADisplayActive() const { return false; }

    // Trained-network panel: its activate button, the intensity slider
    // (relative, default 1) and the item data of m_pNNProtectComboBox.
    virtual bool isNNActive() const { return false; }
    virtual float getNNIntensity() const { return 1.0f; }
    virtual int nnProtectPreset() const { return 0; }

    // Focus peaking: m_pFocusPeakingButton, m_pFocusPeakingValueSlider
    // (relative, default 0.25) and the dock's histogram of the image's local
    // contrast.
    virtual bool isFocusPeakingActive() const { return false; }
    virtual float getFocusPeakingValue() const { return 0.25f; }
    virtual void updateFocusPeakingHistogram() {}

    // 3D LUT panel: the grid size (0 = no LUT), the loaded and the adjusted
    // table (size^3 RGB triples), the layer method and the panel's controls.
    virtual bool isLUTActive() const { return false; }
    virtual int getLUTSize() const { return 0; }
    virtual float* getLUTTable() const { return nullptr; }
    virtual float* getLUTCalcTable() const { return nullptr; }
    virtual int getLUTLayerMethod() const { return 0; }
    virtual int getLUTColortoneColorspace() const { return 0; }
    // Without the controls every slider stands where its step does nothing.
    static constexpr float LUTSliderNeutral(std::string_view name)
    {
        if (name == "Intensity" || name == "Whitepoint")
            return 1.0f;
        if (name == "Compression" || name == "Blackpoint" || name.substr(0, 7) == "Protect")
            return 0.0f;
        if (name.size() >= 9 && name.substr(name.size() - 9) == "Colortemp")
            return 0.35385185f;
        return 0.5f;
    }
#define TARVO_LUT_SLIDER(name) \
    virtual float getLUT##name() const { return LUTSliderNeutral(#name); }
    TARVO_LUT_SLIDERS(TARVO_LUT_SLIDER)
#undef TARVO_LUT_SLIDER
};

namespace PostProcessingServices {

// The colour module's engine record, through a provider the main window
// installs; null without one or without a colour module.
typedef const SCMEffectsParams* (*ColorModuleParametersFunc)();
void SetColorModuleProvider(ColorModuleParametersFunc func);
const SCMEffectsParams* ColorModuleParameters();

// The engine calls of the selective-painter and colour-module steps; a test
// may route them elsewhere. Null (as in the program) calls the engine's own
// MP_UI_CalcSPEffects and MP_UI_CalcCMEffects.
typedef int (*PainterEffectsFunc)(SSePa_PainterData* data, int layers);
typedef int (*ColorModuleEffectsFunc)(SCMEffectsParams* params);
void SetEditingEffectsHooks(PainterEffectsFunc painter, ColorModuleEffectsFunc colourModule);
int RunPainterEffects(SSePa_PainterData* data, int layers);
int RunColorModuleEffects(SCMEffectsParams* params);

// The options window's mask mode (0 normal, 1 VR), through a provider the
// main window installs; 0 without one.
typedef int (*MaskModeFunc)();
void SetMaskModeProvider(MaskModeFunc func);
int MaskMode();

// Called at the end of a full run the user aborted (the shown result is cut
// short); the main window installs it.
typedef void (*RunAbortedFunc)();
void SetRunAbortedHandler(RunAbortedFunc func);

// The dock the run reads, or null (no dock).
IPostProcessingDock* Dock();
void SetDock(IPostProcessingDock* dock);

// normalizeColorTone: each channel raised to e + 0.01, divided by the
// vector's length (at least 0.001).
// The stencil painter's strokes, all relative to the image: count and, per
// stroke, source x and y, destination x and y and radius. The painter
// installs a provider; without one there are no strokes.
struct SStencilStrokes
{
    int count = 0;
    const float* srcX = nullptr;
    const float* srcY = nullptr;
    const float* dstX = nullptr;
    const float* dstY = nullptr;
    const float* radius = nullptr;
    // Keeps the arrays alive while the run uses them.
    std::shared_ptr<const void> keep;
};
typedef SStencilStrokes (*StencilStrokesFunc)();
void SetStencilStrokeProvider(StencilStrokesFunc func);
SStencilStrokes StencilStrokes();

void NormalizeColorTone(float r, float g, float b, float e, float* outR, float* outG, float* outB);
// The tone colour at relative hue h on the six-colour wheel and the colour
// at the opposite hue.
void ColorTonesColorsAt(float h, float* r, float* g, float* b, float* cr, float* cg, float* cb);

}  // namespace PostProcessingServices
