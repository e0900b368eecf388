#pragma once
// What the exposure model needs of the application around it: the
// application preview mode (preview-size working buffers) and the progress
// log. Everything in model/ reaches them through these calls only.

#include <QString>

#include <cstdint>

struct SSePa_PainterData;

namespace ExposureServices {

// True while the program works on preview-size buffers (true at start).
bool PreviewMode();
void SetPreviewMode(bool on);

// Size of the scroll area that shows the central preview (0 x 0 while there
// is none); the preview window sets it.
void PreviewAreaSize(int* width, int* height);
void SetPreviewAreaSize(int width, int height);

// Progress log: a line with level 0 normal, 1 warning, 2 error.
void AddProgressText(unsigned step, const QString& text, int level);
// A progress line that also moves the step's fraction (0..1).
void PostProgress(unsigned step, const QString& text, int level, float fraction);
void PlanProgressStep(int step, int freeze);
void SetProgressTitle(const QString& title);
void SetProgressOfStep(unsigned step, float fraction);

// Settings of windows that are not part of the model. Each keeps the value
// last set here (the windows set them; the defaults stand until then).
// Options window, "HDR-Gamma in der Bildanzeige" (off by default).
bool DisplayGammaOption();
void SetDisplayGammaOption(bool on);
// RAW development window: "RAW Skalierung Spinbox" in per cent of the pixel
// count and the index of "RAW Skalierung Methode", as the window holds them;
// 100 % and "bilinear" while there is no window.
int RawScalingPercent();
int RawScalingMethod();
// The program runs as a host application's filter plug-in (off): set here,
// or answered by the main window's hand-off state through its provider.
bool FilterPluginMode();
void SetFilterPluginMode(bool on);
typedef bool (*FilterPluginModeFunc)();
void SetFilterPluginModeProvider(FilterPluginModeFunc func);
// Fusion dock, "Tiefenkarte invertieren" ("OperatorDock/DepthInverted", off).
bool DepthInverted();
void SetDepthInverted(bool on);

// Master dark and flat frames of the main window (RGB48, owned by the main
// window, which sets them when it loads or drops a master frame): null and
// size 0 x 0 when none is held.
const uint16_t* GetDarkFrame(int* width, int* height);
const uint16_t* GetFlatFrame(int* width, int* height);
void SetDarkFrame(const uint16_t* frame, int width, int height);
void SetFlatFrame(const uint16_t* frame, int width, int height);

// Options window: the check box "SCA (Smart Colorspace Adaption) verwenden"
// (off until the window reports it) and HDROptionsWindow::applyLuminanceWeights,
// which the window installs; without one the engine weights stay as they are.
bool SmartColorspaceAdaption();
void SetSmartColorspaceAdaption(bool on);
typedef void (*ApplyLuminanceWeightsFunc)();
void SetApplyLuminanceWeights(ApplyLuminanceWeightsFunc func);
void ApplyLuminanceWeights();

// Options window: the check box stored under "luminance/auto" (luminance
// weights derived from each image; off until the window reports it).
bool LuminanceAutoOption();
void SetLuminanceAutoOption(bool on);
// Main window: the engine record of its selective painter, through a
// provider the main window installs; null without one or without a painter.
typedef const SSePa_PainterData* (*PainterDataFunc)();
void SetPainterDataProvider(PainterDataFunc func);
const SSePa_PainterData* PainterData();
// Main window: the name of the host application that started the program
// ("Lightroom" and the like), empty when started on its own.
QString HostApplicationName();
void SetHostApplicationName(const QString& name);

}  // namespace ExposureServices
