#pragma once
// Exposures for model tests, built without a file.

#include "model/exposure.h"

#include <memory>

namespace TestExposures {

// An exposure of w x h with a pw x ph preview and all its buffers allocated
// (contents undefined, manual weights zero); null when allocation fails.
inline std::unique_ptr<CExposure> Allocated(int w, int h, int pw, int ph)
{
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = w;
    e->m_iHeight = h;
    e->m_iPreviewWidth = pw;
    e->m_iPreviewHeight = ph;
    if (!e->Allocate())
        return nullptr;
    return e;
}

} // namespace TestExposures
