#include "gui/tools/selectivepainter/sepa_mask_controls.h"

#include "gui/tools/selectivepainter/sepa_mask_description.h"

bool CSePa_MaskControls::HasEditableSubTypes(int type)
{
    return type == CSePa_MaskDescription::eCOMPOSITE || type == CSePa_MaskDescription::eTEXTURE ||
           type == CSePa_MaskDescription::eCOLORIZE;
}
