#include "model/exposure_services.h"

#include <atomic>
#include <cstdio>

namespace ExposureServices {

namespace {
std::atomic<bool> s_bPreviewMode{true};
}

bool PreviewMode()
{
    return s_bPreviewMode.load(std::memory_order_relaxed);
}

void SetPreviewMode(bool on)
{
    s_bPreviewMode.store(on, std::memory_order_relaxed);
}

void AddProgressText(unsigned step, const QString& text, int level)
{
    std::printf("Progress %u [%d]: %s\n", step, level, text.toUtf8().constData());
    std::fflush(stdout);
}

void PlanProgressStep(int, int)
{
}

void SetProgressTitle(const QString& title)
{
    std::printf("Progress title: %s\n", title.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace ExposureServices
