#pragma once
// The RAW development window as far as the exposure conversion reads it: the
// import corrections chosen by the user. Until the window itself is built,
// this class holds their state with the window's defaults (every correction
// off, quality "hoch", "Schärfe" at the middle, sRGB, 5500 K, 100 % size).
// One instance at a time is reachable through g_pRawDevelopmentWindow; with
// none, callers treat every correction as off.

#include <QString>

class HDRRAWDevelopmentWindow
{
public:
    // Group boxes that can be switched on or off.
    enum EGroup
    {
        eGROUP_DENOISE,        // "Entrauschen"
        eGROUP_EXPOSURE,       // "Optimierung der Belichtung"
        eGROUP_WHITEBALANCE,   // "Weißabgleich"
        eGROUP_COLORSPACE,     // "Farbraum"
        eGROUP_ALIGNMENT,      // "Ausrichtung"
        eGROUP_DEGHOST,        // "Geisterbildkorrektur"
        eGROUP_COUNT
    };
    // Check boxes.
    enum ECheck
    {
        eCHECK_DENOISE_DARK_MORE,     // "dunkle Bilder stärker entrauschen"
        eCHECK_HOTPIXEL,              // "Hotpixel korrigieren"
        eCHECK_DARK_AREA_COLOR,       // "dunkle Bereiche farblich optimieren"
        eCHECK_HIGHLIGHT_DETAILS,     // "Details in Lichtern extrahieren"
        eCHECK_AUTO_COLOR_NORMALISE,  // "automatische Farb-Normalisierung"
        eCHECK_AUTO_OPTIMISE,         // "automatische Optimieren"
        eCHECK_CAMERA_DISPLAY,        // "Kameradislay Anpassung"
        eCHECK_ALIGN_SHIFT,           // "Verschiebung korrigieren"
        eCHECK_ALIGN_ROTATION,        // "Kamerarotation korrigieren"
        eCHECK_ALIGN_ZOOM,            // "Kamerazoom korrigieren"
        eCHECK_ALIGN_MOTION,          // "Bewegung/ Scherung/ Drehung korrigieren"
        eCHECK_ALIGN_MICRO,           // "Mikrodetails korrigieren"
        eCHECK_ALIGN_AUTOCROP,        // "automatischer Zuschnitt" (checked)
        eCHECK_ALIGN_GENETIC,         // "genetischen Algorithmus verwenden" (checked)
        eCHECK_OPTIMIZE_EXPOSURE,     // "Belichtung optimieren Tarvo" (checked)
        eCHECK_DEGHOST_LOCAL,         // "use local MTB" (checked)
        eCHECK_AUTO_ROTATE,           // "automatische Drehung" (checked)
        eCHECK_COUNT
    };

    HDRRAWDevelopmentWindow();
    ~HDRRAWDevelopmentWindow();
    HDRRAWDevelopmentWindow(const HDRRAWDevelopmentWindow&) = delete;
    HDRRAWDevelopmentWindow& operator=(const HDRRAWDevelopmentWindow&) = delete;

    bool isGroupChecked(EGroup group) const;
    void setGroupChecked(EGroup group, bool on);
    bool isChecked(ECheck box) const;
    void setChecked(ECheck box, bool on);
    // The groups' checked states kept, all groups unchecked, and the kept
    // states put back (nothing before anything was kept).
    void saveGroupStates();
    void uncheckAllGroups();
    void restoreGroupStates();

    // Slider "Schärfe" as a fraction of its range (HDRSlider::valueRel).
    float getSharpnessRel() const { return m_fSharpness; }
    void setSharpnessRel(float v);
    // Current index of the colour-space list, 0..23.
    int getColorSpaceIndex() const { return m_iColorSpace; }
    void setColorSpaceIndex(int index);
    // Colour temperature of the white balance in kelvin, 1000..16500.
    float getColorTemperature() const { return m_fTemperature; }
    void setColorTemperature(float kelvin);
    // 0 "Qualität normal", 1 "Qualität hoch", 2 "Qualität ultra".
    int getDenoiseQuality() const { return m_iDenoiseQuality; }
    void setDenoiseQuality(int quality);
    // Working size of loaded photographs in per cent of the pixel count (10..900).
    int getScalingPercent() const { return m_iScalingPercent; }
    void setScalingPercent(int percent);
    // Rescaling filter: index into "1st order BSpline", "bilinear",
    // "cubic bspline", "cubic", "O-Spline", "sinc filter".
    int getScalingMethod() const { return m_iScalingMethod; }
    void setScalingMethod(int index);
    // De-ghost slider "Intensität" as a fraction (0..2).
    float getDeGhostIntensity() const { return m_fDeGhost; }
    void setDeGhostIntensity(float v);

    // Alignment quality 0 "Qualität schnell" .. 4 "Qualität ultra PLUS" (2).
    int getAlignQuality() const { return m_iAlignQuality; }
    void setAlignQuality(int quality);
    // Sliders "Suchradius" (0..100 at 50) and "Genauigkeit" (1..100 at 50)
    // as HDRSlider::valueRel gives them.
    float getAlignRadiusRel() const { return m_fAlignRadius; }
    void setAlignRadiusRel(float v);
    float getAlignAccuracyRel() const { return m_fAlignAccuracy; }
    void setAlignAccuracyRel(float v);
    // Index of "Interpolation:", 0 "Interpolation keine" .. 6 (6).
    int getAlignInterpolation() const { return m_iAlignInterpolation; }
    void setAlignInterpolation(int index);
    // De-ghost sliders "Schärfe" (1..100 at 50), "Gradientengröße" (1..100
    // at 50) and "Gradientenuntergrenze" (0..100 at 0) as relative values.
    float getDeGhostSharpnessRel() const { return m_fDeGhostSharpness; }
    void setDeGhostSharpnessRel(float v);
    float getDeGhostGradientRel() const { return m_fDeGhostGradient; }
    void setDeGhostGradientRel(float v);
    float getDeGhostGradientMinimumRel() const { return m_fDeGhostGradientMinimum; }
    void setDeGhostGradientMinimumRel(float v);

    // De-ghosting: local method list "Landschaft/Himmel" .. "Sportwagen/Feuer"
    // (0..3, at 2; enabled only while the local box and the group are
    // checked), "panorama checkbox" (off), "Intensität" (0..200 %) as a
    // relative position (the intensity above divided by 2).
    int getDeGhostLocalMethod() const { return m_iDeGhostLocalMethod; }
    void setDeGhostLocalMethod(int index);
    bool isDeGhostLocalMethodEnabled() const { return m_bDeGhostLocalMethodEnabled; }
    bool isDeGhostPanorama() const { return m_bDeGhostPanorama; }
    void setDeGhostPanorama(bool on) { m_bDeGhostPanorama = on; }
    float getDeGhostIntensityRel() const { return m_fDeGhost * 0.5f; }
    void setDeGhostIntensityRel(float v) { setDeGhostIntensity(2.0f * v); }
    // Takes the operator dock's de-ghosting controls (group, local box and
    // method, intensity, sharpness, panorama, gradient size and minimum);
    // the operator dock is not changed. Each call is counted.
    void syncDeGhostFromOperatorDock();
    int deGhostSyncCount() const { return m_iDeGhostSyncs; }

    // Whether any of the alignment corrections is chosen (with the group on).
    bool alignmentWanted() const;

    // Check box "Fenster immer anzeigen" (off).
    bool isAlwaysShown() const { return m_bAlwaysShow; }
    void setAlwaysShown(bool on) { m_bAlwaysShow = on; }
    // Shows the window modally; the confirmed flag is cleared on showing and
    // set only by the confirm button. Until the window's controls exist
    // nothing can confirm, so it closes unconfirmed.
    int exec();
    void confirmClicked() { m_bConfirmed = true; }
    bool isConfirmed() const { return m_bConfirmed; }
    // The checked subject (Motiv) button 1..9, 0 when none (no buttons yet).
    int getMotivIndex() const { return 0; }
    int showCount() const { return m_iShown; }
    // Every control back to its default (the shown flags stay).
    void resetToDefaults();

    // Item text of the colour-space list ("Colorspace sRGB" ...).
    static QString ColorSpaceItemText(int index);
    static constexpr int kColorSpaceCount = 24;

private:
    bool m_abGroups[eGROUP_COUNT] = {};
    bool m_abChecks[eCHECK_COUNT] = {};
    bool m_abSavedGroups[eGROUP_COUNT] = {};
    bool m_bGroupStatesSaved = false;
    float m_fSharpness = 0.5f;
    int m_iColorSpace = 0;
    float m_fTemperature = 5500.0f;
    int m_iDenoiseQuality = 1;
    int m_iScalingPercent = 100;
    int m_iScalingMethod = 1;   // "bilinear"
    float m_fDeGhost = 1.0f;
    int m_iAlignQuality = 2;
    float m_fAlignRadius = 0.5f;              // 50 of 0..100
    float m_fAlignAccuracy = 49.0f / 99.0f;   // 50 of 1..100
    int m_iAlignInterpolation = 6;
    float m_fDeGhostSharpness = 49.0f / 99.0f;
    float m_fDeGhostGradient = 49.0f / 99.0f;
    float m_fDeGhostGradientMinimum = 0.0f;
    int m_iDeGhostLocalMethod = 2;
    bool m_bDeGhostLocalMethodEnabled = false;
    bool m_bDeGhostPanorama = false;
    int m_iDeGhostSyncs = 0;
    bool m_bAlwaysShow = false;
    bool m_bConfirmed = false;
    int m_iShown = 0;
};

extern HDRRAWDevelopmentWindow* g_pRawDevelopmentWindow;
