#pragma once
// What a fusion run of the series needs of the windows around it: the fusion
// dock's controls, the exposure dock's weight preset and the main window's
// calls. Each setting keeps the value last set here (the windows set them;
// the defaults stand until then); a hook that is not installed does nothing.

namespace FusionServices {

// Fusion dock, group "Fusion Sums Groupbox": 0 none checked, 1 "FusionSum",
// 2 "FusionSum2", 3 "FusionSum3" (the last checked button in that order).
int FusionSumButton();
void SetFusionSumButton(int button);
// Fusion dock check boxes "FusionSharp" and "gewogener Schwarz-Weißpunkt" (off).
bool FusionSharp();
void SetFusionSharp(bool on);
bool WeighedBlackWhite();
void SetWeighedBlackWhite(bool on);
// Fusion dock sliders as relative values 0..1: "Kompression" (0.5),
// "Depthmap Erode" (0) and "Depthmap Glättung" (0).
float Compression();
void SetCompression(float v);
float DepthErode();
void SetDepthErode(float v);
float DepthSmoothing();
void SetDepthSmoothing(float v);
// Current index of the exposure dock's weight-preset combo box; -1 while
// there is no exposure dock (no preset is applied then).
int WeightPreset();
void SetWeightPreset(int index);
// Whether the post-processing dock is visible (off).
bool PostProcessingVisible();
void SetPostProcessingVisible(bool on);

// Main window calls of a run (fusion, and full post-processing runs for the
// first two): the start of a result calculation (unsaved project,
// calculation count, timeline highlights, window title), the pending fit to
// screen and the comparison dock's refresh.
typedef void (*Hook)();
void SetResultStartedHook(Hook hook);
void SetFitToScreenHook(Hook hook);
void SetRefreshCompareHook(Hook hook);
void ResultStarted();
void ApplyPendingFitToScreen();
void RefreshCompareDock();

// Restores every default and removes the hooks.
void Reset();

}  // namespace FusionServices
