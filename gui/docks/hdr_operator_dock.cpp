#include "gui/docks/hdr_operator_dock.h"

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
