#include "model/exposure_services.h"

#include "foundation/app_state.h"
#include "foundation/progress.h"

#include <algorithm>
#include <atomic>

namespace ExposureServices {

namespace {
std::atomic<bool> g_displayGamma{false};
std::atomic<int> g_rawScalingPercent{100};
std::atomic<int> g_rawScalingMethod{1};
std::atomic<bool> g_filterPlugin{false};
std::atomic<bool> g_depthInverted{false};
}  // namespace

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

bool DisplayGammaOption()
{
    return g_displayGamma;
}

void SetDisplayGammaOption(bool on)
{
    g_displayGamma = on;
}

int RawScalingPercent()
{
    return g_rawScalingPercent;
}

void SetRawScalingPercent(int percent)
{
    g_rawScalingPercent = std::clamp(percent, 10, 900);
}

int RawScalingMethod()
{
    return g_rawScalingMethod;
}

void SetRawScalingMethod(int index)
{
    g_rawScalingMethod = index;
}

bool FilterPluginMode()
{
    return g_filterPlugin;
}

void SetFilterPluginMode(bool on)
{
    g_filterPlugin = on;
}

bool DepthInverted()
{
    return g_depthInverted;
}

void SetDepthInverted(bool on)
{
    g_depthInverted = on;
}

}  // namespace ExposureServices
