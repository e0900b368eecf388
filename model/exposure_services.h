#pragma once
// What the exposure model needs of the application around it: the
// application preview mode (preview-size working buffers) and the progress
// log. Everything in model/ reaches them through these calls only.

#include <QString>

namespace ExposureServices {

// True while the program works on preview-size buffers (true at start).
bool PreviewMode();
void SetPreviewMode(bool on);

// Progress log: a line with level 0 normal, 1 warning, 2 error.
void AddProgressText(unsigned step, const QString& text, int level);
void PlanProgressStep(int step, int freeze);
void SetProgressTitle(const QString& title);

// Settings of windows that are not part of the model. Each keeps the value
// last set here (the windows set them; the defaults stand until then).
// Options window, "HDR-Gamma in der Bildanzeige" (off by default).
bool DisplayGammaOption();
void SetDisplayGammaOption(bool on);
// RAW development window: "RAW Skalierung Spinbox" in per cent of the pixel
// count (10..900, 100 by default) and the index of "RAW Skalierung Methode"
// (0 "1st order BSpline", 1 "bilinear" (default), 2 "cubic bspline",
// 3 "cubic", 4 "O-Spline", 5 "sinc filter").
int RawScalingPercent();
void SetRawScalingPercent(int percent);
int RawScalingMethod();
void SetRawScalingMethod(int index);
// The program runs as a host application's filter plug-in (off).
bool FilterPluginMode();
void SetFilterPluginMode(bool on);
// Fusion dock, "Tiefenkarte invertieren" ("OperatorDock/DepthInverted", off).
bool DepthInverted();
void SetDepthInverted(bool on);

}  // namespace ExposureServices
