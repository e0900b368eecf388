/*
 * Works by entry count alone: one method tells how many points reach the limit, the other lowers
 * the count.
 */
#include "gui/docks/hdr_view_docks.h"

#include <QLabel>

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
}

int HDRTimelineDockWidget::countUndoPointsToClean(int maxPoints, double /*minFreeSpace*/) const
{
    // Ten entries with a maximum of 10 give 1; nine give 0, returned as -1.
    const int beyond = m_iEntryCount >= maxPoints ? m_iEntryCount - maxPoints + 1 : 0;
    return beyond > 0 ? beyond : -1;
}

void HDRTimelineDockWidget::cleanUndoPoints(int /*maxPoints*/, double /*minFreeSpace*/, int count)
{
    if (count > 0)
        setEntryCount(m_iEntryCount - count);
}
