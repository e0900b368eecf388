#include "gui/docks/hdr_operator_dock.h"

#include "gui/raw/hdr_raw_development_window.h"
#include "gui/shell/hdr_mainwindow.h"

#include <cstring>

HDROperatorDockWidget* g_pOperatorDock = nullptr;

HDROperatorDockWidget::HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    g_pOperatorDock = this;
}

HDROperatorDockWidget::~HDROperatorDockWidget()
{
    if (g_pOperatorDock == this)
        g_pOperatorDock = nullptr;
}

QString& HDROperatorDockWidget::getSelectedOperatorName(QString& name) const
{
    name = m_strOperator;
    return name;
}

void HDROperatorDockWidget::getOperatorParameters(float block[11][256]) const
{
    std::memset(block, 0, sizeof(float) * 11 * 256);
    for (int row = 0; row < 11; ++row)
        if (m_afSliders[row] >= 0.0f)
            block[row][0] = m_afSliders[row];
}

void HDROperatorDockWidget::setCurrentOperator(const QString& kernel, const float sliders[11])
{
    m_strOperator = kernel;
    std::memcpy(m_afSliders, sliders, sizeof(m_afSliders));
}

void HDROperatorDockWidget::SetDeGhostValuesFromRAWDevelopment()
{
    if (!g_pRawDevelopmentWindow)
        return;
    m_afDeGhost[0] = g_pRawDevelopmentWindow->getDeGhostSharpnessRel();
    m_afDeGhost[1] = g_pRawDevelopmentWindow->getDeGhostGradientRel();
    m_afDeGhost[2] = g_pRawDevelopmentWindow->getDeGhostGradientMinimumRel();
}

void HDROperatorDockWidget::exportToHost()
{
    if (g_pMainWindow)
        g_pMainWindow->exportToImportApplication();
}
