// The structure assistant's settings handed to every preset tile.

#include "gui/docks/hdr_presets_dock.h"

#include "model/postprocessing.h"

// Writes one set of structure settings into the post-processing of each tile, without saving or
// redrawing. Any non-zero show counts as on, and the int colours keep their bit pattern, so -1
// arrives as 0xFFFFFFFF.
void HDRPresetsDockWidget::setStructureDetectionOnAllPresets(int type, float smoothing, float region1,
                                                             float region2, float region3, float region4, int show,
                                                             int colour1, int colour2, int colour3, int colour4)
{
    for (int i = int(m_vPresetGroupBoxes.size()) - 1; i >= 0; --i)
        m_vPresetGroupBoxes[i]->m_pPostProcessing->SetStructureSettings(
            type, smoothing, region1, region2, region3, region4, show != 0, uint32_t(colour1), uint32_t(colour2),
            uint32_t(colour3), uint32_t(colour4));
}
