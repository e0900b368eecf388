#pragma once
// The RAW development options as the loaders, the conversion and the series
// read them. The RAW development window fills this record on every change of
// one of its controls; readers on any thread take a consistent copy with
// RawDevelopmentSettings::Current(). Without a window the defaults hold.

struct SRawDevelopmentSettings
{
    static constexpr int kScaleMethodCount = 6;
    static constexpr int kColorspaceCount = 24;
    static constexpr int kReduceArtifactsCount = 7;
    static constexpr int kDeGhostLocalMethodCount = 4;
    static constexpr float kAutoWhiteBalance = -1.0f;

    // RAW options.
    bool bRAWNormalize = true;
    bool bRAWjpgprvlum = true;
    bool bRAWOptimize = false;
    bool bOrientation = true;
    // Scaling: per cent of the pixel count and the filter index.
    double dScale = 100.0;
    int iScaleMethod = 4;
    // Colour space and white balance (negative temperature: automatic).
    bool bColorspace = false;
    int iColorspace = 1;
    bool bWhiteBalance = false;
    float fWhiteBalanceTemperature = kAutoWhiteBalance;
    // Denoising.
    bool bDenoise = false;
    int iDenoiseQuality = 1;
    float fDenoiseSlider = 24.0f / 99.0f;
    bool bDenoiseDark = true;
    bool bDenoiseHotPixel = false;
    // Exposure optimisation.
    bool bOptimize = true;
    bool bOptimizeExposure = true;
    bool bOptimizeDarkGrey = false;
    bool bOptimizeLights = false;
    // Alignment.
    bool bAlignment = true;
    int iAlignQuality = 2;
    bool bAlignmentDisplacement = true;
    bool bAlignmentRotate = false;
    bool bAlignmentZoom = true;
    bool bAlignmentDetail = false;
    bool bAlignmentMicroDetails = false;
    float fAlignmentSearchRadius = 0.5f;
    float fAlignmentAccuracy = 49.0f / 99.0f;
    bool bAlignmentAlignGenetic = true;
    bool bAlignmentAutoCrop = true;
    int iAlignmentReduceArtifacts = 6;
    // De-ghosting.
    bool bDeGhost = false;
    bool bDeGhostLocal = true;
    int iDeGhostLocalMethod = 2;
    float fDeGhostBlend = 0.5f;
    float fDeGhostSlider = 49.0f / 99.0f;
    float fDeGhostGradient = 49.0f / 99.0f;
    float fDeGhostGradientMinimum = 0.0f;
    bool bDeGhostPanorama = false;
    // Window.
    bool bShowAgain = false;
    bool bContinueConfirmed = false;
    int iImageType = 0;

    // The readers' view: indices clamped to their lists, sliders to 0..1.
    bool isRAWjpgprvlum() const { return bRAWjpgprvlum; }
    bool isRAWNormalize() const { return bRAWNormalize; }
    bool isRAWOptimize() const { return bRAWOptimize; }
    bool isOrientation() const { return bOrientation; }
    double getScale() const;
    int getScaleMethod() const;
    bool isColorspace() const { return bColorspace; }
    int getColorspace() const;
    bool isWhiteBalance() const { return bWhiteBalance; }
    float getWhiteBalanceTemperature() const;
    bool isAutoWhiteBalance() const { return getWhiteBalanceTemperature() < 0.0f; }
    bool isDenoise() const { return bDenoise; }
    int getDenoiseQuality() const;
    float getDenoiseSlider() const;
    bool isDenoiseDark() const { return bDenoiseDark; }
    bool isDenoiseHotPixel() const { return bDenoiseHotPixel; }
    bool isOptimize() const { return bOptimize; }
    bool isOptimizeExposure() const { return bOptimizeExposure; }
    bool isOptimizeDarkGrey() const { return bOptimizeDarkGrey; }
    bool isOptimizeLights() const { return bOptimizeLights; }
    bool isAlignment() const { return bAlignment; }
    bool isAlignmentDisplacement() const { return bAlignmentDisplacement; }
    bool isAlignmentRotate() const { return bAlignmentRotate; }
    bool isAlignmentZoom() const { return bAlignmentZoom; }
    bool isAlignmentDetail() const { return bAlignmentDetail; }
    bool isAlignmentMicroDetails() const { return bAlignmentMicroDetails; }
    float getAlignmentSearchRadiusSlider() const;
    float getAlignmentAccuracySlider() const;
    bool isAlignmentAlignGenetic() const { return bAlignmentAlignGenetic; }
    bool isAlignmentAutoCrop() const { return bAlignmentAutoCrop; }
    int getAlignmentReduceArtifacts() const;
    int getAlignQuality() const;
    bool isDeGhost() const { return bDeGhost; }
    bool isDeGhostLocal() const { return bDeGhostLocal; }
    int getDeGhostLocalMethod() const;
    float getDeGhostBlendSlider() const;
    float getDeGhostSlider() const;
    float getDeGhostGradientSlider() const;
    float getDeGhostGradientMinimumSlider() const;
    bool isDeGhostPanorama() const { return bDeGhostPanorama; }
    bool isShowAgain() const { return bShowAgain; }
    bool isContinueConfirmed() const { return bContinueConfirmed; }
    int getImageType() const;

    // The group is on and at least one alignment pass is chosen.
    bool isAlignmentWanted() const;
};

namespace RawDevelopmentSettings {

// A copy of the published settings (the defaults before any publication).
SRawDevelopmentSettings Current();
// Replaces the published settings.
void Publish(const SRawDevelopmentSettings& settings);
// Back to the defaults (the window is gone).
void Reset();
// Relative slider value limited to 0..1 (NaN gives 0).
float ClampRel(float v);

} // namespace RawDevelopmentSettings
