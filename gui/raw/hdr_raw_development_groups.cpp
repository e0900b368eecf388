// The group states kept around a load from outside that must not show the
// image preparation.

#include "gui/raw/hdr_raw_development_window.h"

#include <algorithm>
#include <iterator>

void HDRRAWDevelopmentWindow::saveGroupStates()
{
    std::copy(std::begin(m_abGroups), std::end(m_abGroups), std::begin(m_abSavedGroups));
    m_bGroupStatesSaved = true;
}

void HDRRAWDevelopmentWindow::uncheckAllGroups()
{
    std::fill(std::begin(m_abGroups), std::end(m_abGroups), false);
}

void HDRRAWDevelopmentWindow::restoreGroupStates()
{
    if (m_bGroupStatesSaved)
        std::copy(std::begin(m_abSavedGroups), std::end(m_abSavedGroups), std::begin(m_abGroups));
}
