#include "model/exposure_services.h"

#include "foundation/app_state.h"
#include "foundation/progress.h"

namespace ExposureServices {

bool PreviewMode()
{
    return g_Options.m_bPreviewMode;
}

void SetPreviewMode(bool on)
{
    g_Options.m_bPreviewMode = on;
}

void AddProgressText(unsigned step, const QString& text, int level)
{
    ::AddProgressText(step, text, level);
}

void PlanProgressStep(int step, int freeze)
{
    ::PlanProgressStep(step, freeze != 0);
}

void SetProgressTitle(const QString& title)
{
    ::SetProgressTitle(title);
}

}  // namespace ExposureServices
