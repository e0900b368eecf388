/*
 * Holds application-wide settings, borrowed frames and callbacks in file-level variables, so that
 * model code can ask for them without knowing the windows. Setters store a value or function
 * pointer, and getters return what was last stored or the default. Provider functions are called
 * at the moment of the query, so their answer is current. Preview mode and RAW scaling are not
 * stored here but read from g_Options and RawDevelopmentSettings on each call, and progress calls
 * pass straight to the global functions.
 */
#include "model/exposure_services.h"

#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "model/raw_development_settings.h"

#include <algorithm>
#include <atomic>

namespace ExposureServices {

namespace {
std::atomic<bool> g_displayGamma{false};
std::atomic<bool> g_filterPlugin{false};
std::atomic<FilterPluginModeFunc> g_pFilterPluginProvider{nullptr};
std::atomic<bool> g_depthInverted{false};

// Borrows the pixels and never frees them. Either data is set and both sizes are positive, or all
// three are empty.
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
    // Incomplete input clears the frame, so passing null drops it. The owner must do this before
    // freeing the pixels, since the getters would still hand out the old pointer.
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
    // Loaded once into a local, so the pointer tested is the one called even if the setter changes
    // it in between.
    if (ApplyLuminanceWeightsFunc f = s_pApplyLuminanceWeights.load())
        f();
}

namespace {
std::atomic<bool> s_bLuminanceAuto{false};
std::atomic<PainterDataFunc> s_pPainterData{nullptr};
}  // namespace

bool LuminanceAutoOption()
{
    return s_bLuminanceAuto.load();
}

void SetLuminanceAutoOption(bool on)
{
    s_bLuminanceAuto.store(on);
}

void SetPainterDataProvider(PainterDataFunc func)
{
    s_pPainterData.store(func);
}

const SSePa_PainterData* PainterData()
{
    const PainterDataFunc f = s_pPainterData.load();
    // Null means either that no provider is installed or that the provider itself returned null.
    return f ? f() : nullptr;
}

bool PreviewMode()
{
    return g_Options.m_bPreviewMode;
}

void SetPreviewMode(bool on)
{
    g_Options.m_bPreviewMode = on;
}

// The leading :: in the body is needed: without it the name would find this function again and
// recurse without end. The same holds for the progress wrappers below.
void AddProgressText(unsigned step, const QString& text, int level)
{
    ::AddProgressText(step, text, level);
}

namespace {
int s_iPreviewAreaWidth = 0;
int s_iPreviewAreaHeight = 0;
}  // namespace

void PreviewAreaSize(int* width, int* height)
{
    if (width)
        *width = s_iPreviewAreaWidth;
    if (height)
        *height = s_iPreviewAreaHeight;
}

void SetPreviewAreaSize(int width, int height)
{
    s_iPreviewAreaWidth = width;
    s_iPreviewAreaHeight = height;
}

void PostProgress(unsigned step, const QString& text, int level, float fraction)
{
    ::PostProgressMessage(step, text, level, fraction);
}

void PlanProgressStep(int step, int freeze)
{
    ::PlanProgressStep(step, freeze != 0);
}

void SetProgressTitle(const QString& title)
{
    ::SetProgressTitle(title);
}

void SetProgressOfStep(unsigned step, float fraction)
{
    ::SetProgressOfStep(step, fraction);
}

namespace {
QString s_strHostApplication;
}  // namespace

QString HostApplicationName()
{
    return s_strHostApplication;
}

void SetHostApplicationName(const QString& name)
{
    s_strHostApplication = name;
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
    // The cast cuts any fraction, so 66.7 would become 66.
    return int(RawDevelopmentSettings::Current().getScale());
}

int RawScalingMethod()
{
    return RawDevelopmentSettings::Current().getScaleMethod();
}

bool FilterPluginMode()
{
    const FilterPluginModeFunc f = g_pFilterPluginProvider.load();
    // Either source is enough; the provider is asked only while the stored flag is off.
    return g_filterPlugin || (f != nullptr && f());
}

void SetFilterPluginModeProvider(FilterPluginModeFunc func)
{
    g_pFilterPluginProvider.store(func);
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
