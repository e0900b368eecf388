#include "gui/docks/hdr_postprocessing_dock.h"

HDRPostProcessingDockWidget* g_pPostProcessingDock = nullptr;

HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                                         Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    g_pPostProcessingDock = this;
}

HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget()
{
    if (g_pPostProcessingDock == this)
        g_pPostProcessingDock = nullptr;
}
