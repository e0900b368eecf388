/*
 * Backs the free functions of the namespace with one file-local struct of plain values and hook
 * pointers, plus a separate atomic for the weight preset. Setters write straight into that state,
 * getters read it back, and the three run calls pass their hook pointer through one null-checking
 * helper. Reset has to cover both places.
 */
#include "model/fusion_services.h"

#include <algorithm>
#include <atomic>

namespace FusionServices {

namespace {

struct SSettings
{
    int iFusionSum = 0;
    bool bSharp = false;
    bool bWeighedBW = false;
    float fCompression = 0.5f;
    float fErode = 0.0f;
    float fSmoothing = 0.0f;
    bool bPostProcessingVisible = false;
    Hook pStarted = nullptr;
    Hook pFit = nullptr;
    Hook pCompare = nullptr;
};
SSettings s;
// Set on the GUI thread while batch previews may read it.
std::atomic<int> g_iWeightPreset{-1};

void Call(Hook hook)
{
    if (hook)
        hook();
}

}  // namespace

int FusionSumButton() { return s.iFusionSum; }
// Out-of-range button numbers are pulled to the nearest end: 7 is stored as 3, -2 as 0.
void SetFusionSumButton(int button) { s.iFusionSum = std::clamp(button, 0, 3); }
bool FusionSharp() { return s.bSharp; }
void SetFusionSharp(bool on) { s.bSharp = on; }
bool WeighedBlackWhite() { return s.bWeighedBW; }
void SetWeighedBlackWhite(bool on) { s.bWeighedBW = on; }
float Compression() { return s.fCompression; }
// Stored as given: unlike the button number, a slider value is not clamped to 0..1 here.
void SetCompression(float v) { s.fCompression = v; }
float DepthErode() { return s.fErode; }
void SetDepthErode(float v) { s.fErode = v; }
float DepthSmoothing() { return s.fSmoothing; }
void SetDepthSmoothing(float v) { s.fSmoothing = v; }
int WeightPreset() { return g_iWeightPreset.load(); }
void SetWeightPreset(int index) { g_iWeightPreset.store(index); }
bool PostProcessingVisible() { return s.bPostProcessingVisible; }
void SetPostProcessingVisible(bool on) { s.bPostProcessingVisible = on; }

void SetResultStartedHook(Hook hook) { s.pStarted = hook; }
void SetFitToScreenHook(Hook hook) { s.pFit = hook; }
void SetRefreshCompareHook(Hook hook) { s.pCompare = hook; }
void ResultStarted() { Call(s.pStarted); }
void ApplyPendingFitToScreen() { Call(s.pFit); }
void RefreshCompareDock() { Call(s.pCompare); }

void Reset()
{
    // A fresh struct brings back the member initialisers, so a field added there with its default
    // is reset as well.
    s = SSettings();
    g_iWeightPreset.store(-1);
}

}  // namespace FusionServices
