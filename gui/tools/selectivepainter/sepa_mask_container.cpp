#include "gui/tools/selectivepainter/sepa_mask_container.h"

#include "gui/widgets/gui_support.h"

#include <QString>

int CSePa_MaskContainer::TranslateCopyMode(int mode)
{
    const int result = mode >= 1 && mode <= 3 ? mode : 0;
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::TranslateCopyMode() -> Enum: %1   Int: %2").arg(mode).arg(result));
    return result;
}
