#include "gui/docks/hdr_view_docks.h"

#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QLabel>

HDRExposureDockWidget::HDRExposureDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
}

void HDRExposureDockWidget::updateExposureList(CExposureSeries*, bool)
{
    ++m_iListRefreshes;
}

CExposure* HDRExposureDockWidget::getWeightColorExposure(int colour) const
{
    return colour >= 0 && colour < 3 ? m_apWeightColor[colour] : nullptr;
}

void HDRExposureDockWidget::setWeightColorExposure(int colour, CExposure* exposure)
{
    if (colour >= 0 && colour < 3)
        m_apWeightColor[colour] = exposure;
}

void HDRExposureDockWidget::assignDefaultWeightColors(const CExposureSeries* series)
{
    clearWeightColors();
    if (!series)
        return;
    const QVector<CExposure*>& list = series->m_vExposures;
    const int master = int(list.indexOf(series->m_pMaster));
    int green = -1;
    for (int d = 0; green < 0 && d < int(list.size()); ++d)
        for (int i : {master - d, master + d})
            if (green < 0 && i >= 0 && i < int(list.size()) && list[i]->m_bActive)
                green = i;
    if (green < 0)
        return;
    m_apWeightColor[1] = list[green];
    for (int i = green - 1; i >= 0; --i)
        if (list[i]->m_bActive) {
            m_apWeightColor[0] = list[i];
            break;
        }
    for (int i = green + 1; i < int(list.size()); ++i)
        if (list[i]->m_bActive) {
            m_apWeightColor[2] = list[i];
            break;
        }
}

void HDRExposureDockWidget::clearWeightColors()
{
    for (CExposure*& exposure : m_apWeightColor)
        exposure = nullptr;
}

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
}

int HDRTimelineDockWidget::countUndoPointsToClean(int maxPoints, double /*minFreeSpace*/) const
{
    const int beyond = m_iEntryCount >= maxPoints ? m_iEntryCount - maxPoints + 1 : 0;
    return beyond > 0 ? beyond : -1;
}

void HDRTimelineDockWidget::cleanUndoPoints(int /*maxPoints*/, double /*minFreeSpace*/, int count)
{
    if (count > 0)
        setEntryCount(m_iEntryCount - count);
}
