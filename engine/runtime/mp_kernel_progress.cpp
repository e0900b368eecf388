/*
 * Scales a driver's fraction into the calling thread's progress window and passes it to one
 * process-wide hook, or to MP_UI_SetProgress, which gets no step. Separately, a mutex-guarded set
 * remembers which log pairs have been printed.
 */
#include "engine/runtime/mp_kernel_progress.h"

#include "engine/runtime/mp_settings.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

thread_local int g_iKernelProgressStep = -1;
thread_local float g_fKernelProgressOffset = 0.0f;
thread_local float g_fKernelProgressScale = 1.0f;

namespace {

std::atomic<MP_ProgressHook> g_progressHook{nullptr};

std::mutex g_logMutex;
// Callers hold g_logMutex while they use the returned set; the local static is built on first use.
std::set<std::pair<std::string, std::string>>& loggedNames()
{
    static std::set<std::pair<std::string, std::string>> s;
    return s;
}

}  // namespace

float MP_GetKernelProgressValue(float fraction)
{
    return g_fKernelProgressOffset + fraction * g_fKernelProgressScale;
}

int MP_KernelLogOnce(const char* what, const char* name)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // A null name is stored as an empty string, so null and "" count as the same pair although
    // null prints as "(null)".
    if (!loggedNames().emplace(what ? what : "", name ? name : "").second)
        return 0;
    std::printf("%s: %s\n", what ? what : "", name ? name : "(null)");
    std::fflush(stdout);
    return 1;
}

int MP_KernelLogSeen(const char* what, const char* name)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return loggedNames().count({what ? what : "", name ? name : ""}) ? 1 : 0;
}

void MP_SetProgressHook(MP_ProgressHook hook)
{
    g_progressHook.store(hook);
}

void MP_ReportProgress(int step, float fraction)
{
    // Loads the hook once, so the pointer tested is the one called even if another thread replaces
    // it in between.
    if (MP_ProgressHook hook = g_progressHook.load())
        hook(step, fraction);
    else
        MP_UI_SetProgress(fraction);
}

void MP_ReportKernelProgress(float fraction)
{
    MP_ReportProgress(g_iKernelProgressStep, MP_GetKernelProgressValue(fraction));
}
