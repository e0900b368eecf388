#include "model/exposure_services.h"

#include "foundation/app_state.h"
#include "foundation/progress.h"

#include <atomic>

namespace ExposureServices {

namespace {

struct SFrame
{
    const uint16_t* data = nullptr;
    int width = 0;
    int height = 0;
};
SFrame s_Dark, s_Flat;
std::atomic<bool> s_bSmartColorspace{false};
std::atomic<ApplyLuminanceWeightsFunc> s_pApplyLuminanceWeights{nullptr};

const uint16_t* GetFrame(const SFrame& f, int* width, int* height)
{
    if (width)
        *width = f.data ? f.width : 0;
    if (height)
        *height = f.data ? f.height : 0;
    return f.data;
}

void SetFrame(SFrame& f, const uint16_t* frame, int width, int height)
{
    const bool ok = frame && width > 0 && height > 0;
    f.data = ok ? frame : nullptr;
    f.width = ok ? width : 0;
    f.height = ok ? height : 0;
}

}  // namespace

const uint16_t* GetDarkFrame(int* width, int* height)
{
    return GetFrame(s_Dark, width, height);
}

const uint16_t* GetFlatFrame(int* width, int* height)
{
    return GetFrame(s_Flat, width, height);
}

void SetDarkFrame(const uint16_t* frame, int width, int height)
{
    SetFrame(s_Dark, frame, width, height);
}

void SetFlatFrame(const uint16_t* frame, int width, int height)
{
    SetFrame(s_Flat, frame, width, height);
}

bool SmartColorspaceAdaption()
{
    return s_bSmartColorspace.load();
}

void SetSmartColorspaceAdaption(bool on)
{
    s_bSmartColorspace.store(on);
}

void SetApplyLuminanceWeights(ApplyLuminanceWeightsFunc func)
{
    s_pApplyLuminanceWeights.store(func);
}

void ApplyLuminanceWeights()
{
    if (ApplyLuminanceWeightsFunc f = s_pApplyLuminanceWeights.load())
        f();
}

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
