// What the post-processing and presets docks read of the add-on table: the
// name, the active flag and the preset prefix of a slot (the add-on manager
// fills the table).

#include "gui/shell/hdr_mainwindow.h"

QString HDRMainWindow::getAddonName(int slot) const
{
    return slot >= 0 && slot < c_iAddonCount ? m_aAddons[slot].strName : QString();
}

QString HDRMainWindow::getAddonPresetPrefix(int slot) const
{
    return slot >= 0 && slot < c_iAddonCount ? m_aAddons[slot].strPresetPrefix : QString();
}

bool HDRMainWindow::isAddonActive(int slot) const
{
    return slot >= 0 && slot < c_iAddonCount && m_aAddons[slot].bAccepted && m_aAddons[slot].iState == 0;
}
