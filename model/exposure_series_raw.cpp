// The RAW adjustment's geometry carried over to the painted weight maps.

#include "model/exposure_series.h"

#include "model/raw_module_data.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "pipeline/opencl_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Block = SRawModuleValueBlock;

// The geometry values of the record, each neutral at 0.5.
constexpr Block::EValueFloat kGeometryValues[] = {
    Block::eDISTORTION_LENS,     Block::eDISTORTION_VERTICAL, Block::eDISTORTION_HORIZONTAL,
    Block::eDISTORTION_ROTATE,   Block::eDISTORTION_ZOOM,     Block::eDISTORTION_ASPECT,
    Block::eDISTORTION_SCROLLH,  Block::eDISTORTION_SCROLLV,  Block::eDISTORTION_TRAPEZH,
    Block::eDISTORTION_TRAPEZV,  Block::eDISTORTION_STRETCHV, Block::eDISTORTION_STRETCHH};

// The same step number as in CalcRAWAdjust() and the painter mask pass, so all three move one
// progress entry.
constexpr unsigned kRawProgressStep = 22;

// Parameter rows of the RAW geometry operator for a width x height image.
void SetRawGeometryParams(const Block& v, int width, int height, MP_Params* p)
{
    // The map has the size of the full image here, so both size pairs are equal, unlike for the
    // painter masks.
    MP_InitParams(p, width, height, width, height);
    CExposureSeries::SetRAWGeometryRows(v, p);
}

// Switches the engine's log lines off for its lifetime.
class CQuietEngine
{
public:
    // The old setting is read in the initialiser, before the body overwrites it.
    CQuietEngine() : m_iDebug(MP_GetDebugOutput()) { MP_UI_SetDebugOutput(0); }
    ~CQuietEngine() { MP_UI_SetDebugOutput(m_iDebug); }
    // A copy would restore the setting a second time, possibly after someone else had changed it.
    CQuietEngine(const CQuietEngine&) = delete;
    CQuietEngine& operator=(const CQuietEngine&) = delete;

private:
    int m_iDebug;
};

} // namespace

// The one place that defines the row layout for MP_calcPixelRAWGeometry. Painter masks and weight
// maps both use it, so they are moved by the same rule.
void CExposureSeries::SetRAWGeometryRows(const SRawModuleValueBlock& v, MP_Params* p)
{
    p->p[0][0] = v.GetValue(Block::eDISTORTION_LENS);
    p->p[1][0] = v.GetValue(Block::eDISTORTION_VERTICAL);
    p->p[2][0] = v.GetValue(Block::eDISTORTION_HORIZONTAL);
    p->p[3][0] = v.GetValue(Block::eDISTORTION_ROTATE);
    // The only value shifted to be neutral at 0; the others stay neutral at 0.5.
    p->p[4][0] = v.GetValue(Block::eDISTORTION_ZOOM) - 0.5f;
    p->p[5][0] = v.GetValue(Block::eDISTORTION_ASPECT);
    p->p[6][0] = v.GetValue(Block::eDISTORTION_SCROLLH);
    p->p[6][1] = v.GetValue(Block::eDISTORTION_SCROLLV);
    p->p[7][0] = 0.5f;
    p->p[7][1] = 0.5f;
    p->p[8][0] = v.GetFlag(Block::eDISTORTION_AUTOFIT) ? 1.0f : 0.0f;
    // Mirrored around 0.5: a stored 0.3 is passed as 0.7, while the neutral 0.5 stays unchanged.
    p->p[9][0] = 1.0f - v.GetValue(Block::eDISTORTION_TRAPEZH);
    p->p[9][1] = 1.0f - v.GetValue(Block::eDISTORTION_TRAPEZV);
    p->p[9][2] = 1.0f - v.GetValue(Block::eDISTORTION_STRETCHV);
    p->p[9][3] = 1.0f - v.GetValue(Block::eDISTORTION_STRETCHH);
}

bool CExposureSeries::HasRawGeometry(const SRawModuleValueBlock& values)
{
    // Differences below 0.0001 count as neutral. The autofit flag is not looked at, so on its own
    // it does not trigger a geometry pass.
    return std::any_of(std::begin(kGeometryValues), std::end(kGeometryValues),
                       [&](Block::EValueFloat id) { return std::fabs(values.GetValue(id) - 0.5f) >= 0.0001f; });
}

void CExposureSeries::ApplyRawGeometryToMap(const SRawModuleValueBlock& values, int width, int height, int16_t* map,
                                            uint16_t* work)
{
    const long long pixels = MP_PixelCount(width, height);
    // The pointer and size tests must precede all_of, which reads the map. A map of zeros holds
    // nothing to move and is left as it is.
    if (!map || !work || pixels == 0 || std::all_of(map, map + pixels, [](int16_t v) { return v == 0; }))
        return;
    MP_MT_Signed16ToRGB48(map, work, width, height);
    MP_Params params;
    SetRawGeometryParams(values, width, height, &params);
    OpenCLManager* cl = OpenCLManager::getInstance();
    // A run that failed leaves the work image as it was, so the map is only
    // written back from a finished run.
    if (cl && cl->executeKernel("MP_calcPixelRAWGeometry", width, height, work, work, 6, 6, &params, -1, 0.0f, 0.0f,
                                true, true) == MP_SUCCESS)
        MP_MT_RGB48ToSigned16(work, map, width, height);
}

void CExposureSeries::ApplyRawGeometryToWeightMaps(SRawModuleValueBlock values)
{
    // Declared before the first return, so its destructor restores the log setting on each way
    // out.
    const CQuietEngine quiet;
    if (!HasRawGeometry(values))
        return;
    const int w = m_iWidth, h = m_iHeight;
    const long long pixels = MP_PixelCount(w, h);
    // Six bytes per pixel for the RGB48 form of a map; the one buffer is reused for all exposures.
    uint16_t* work = pixels ? static_cast<uint16_t*>(std::malloc(size_t(pixels) * 6)) : nullptr;
    if (!work)
        return;
    const int count = int(m_vExposures.size());
    for (int i = 0; i < count; ++i) {
        CExposure* e = m_vExposures[i];
        // A map of another size than the work image would be over-read.
        if (e->m_pManualWeight && e->m_iWidth == w && e->m_iHeight == h) {
            const SRawModuleValueBlock copy = values;
            ApplyRawGeometryToMap(copy, w, h, e->m_pManualWeight, work);
            if (e->m_pManualWeightPreview && e->m_iPreviewWidth > 0 && e->m_iPreviewHeight > 0) {
                const float pw = float(e->m_iPreviewWidth), ph = float(e->m_iPreviewHeight);
                // The preview map is scaled down from the full map after the transformation, so
                // the two stay in step.
                MP_ResampleRegionCentered(pw, ph, pw, float(w), float(h), 0.0f, 0.0f, float(w), float(h),
                                          e->m_pManualWeight, e->m_pManualWeightPreview);
            }
        }
        // Advances for skipped exposures as well, so the bar covers 0.9 to 1.0 evenly.
        SetProgressOfStep(kRawProgressStep, 0.9f + 0.1f * float(i + 1) / float(count));
    }
    // An empty series never enters the loop, and this still completes the step.
    SetProgressOfStep(kRawProgressStep, 1.0f);
    std::free(work);
}
