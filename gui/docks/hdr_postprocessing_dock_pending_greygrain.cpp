// Stand-in for the protection-mask list the dock's panel builders fill: the
// "none" choice and the three skin-tone choices, with their mask ids.

#include "gui/docks/hdr_postprocessing_dock.h"

#include <QComboBox>

void HDRPostProcessingDockWidget::fillProtectMaskComboBox(QComboBox* box)
{
    if (!box)
        return;
    static const struct
    {
        const char* szText;
        const char* szIcon;
        int iId;
    } kChoices[] = {{QT_TR_NOOP("ShProt: None"), "SharpenProtectMaskNone", 0},
                    {QT_TR_NOOP("ShProt: Hauttöne leicht schützen"), "SharpenProtectMaskSkin1", 1},
                    {QT_TR_NOOP("ShProt: Hauttöne schützen"), "SharpenProtectMaskSkin2", 2},
                    {QT_TR_NOOP("ShProt: Hauttöne intensiv schützen"), "SharpenProtectMaskSkin3", 3}};
    for (const auto& c : kChoices)
        box->addItem(QIcon::fromTheme(QLatin1String(c.szIcon), QIcon()), tr(c.szText), c.iId);
}
