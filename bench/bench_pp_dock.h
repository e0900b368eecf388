#pragma once
// The post-processing benches' dock: every kernel known, the intensity
// slider as set.
#include "model/postprocessing_dock.h"

namespace benchpp {

struct BenchDock : IPostProcessingDock
{
    float intensity = 0.5f;
    bool isKernelInCatalogue(const QString&) const override { return true; }
    float intensityValue() const override { return intensity; }
};

}  // namespace benchpp
