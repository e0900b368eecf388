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

}  // namespace ExposureServices
