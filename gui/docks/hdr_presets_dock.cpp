#include "gui/docks/hdr_presets_dock.h"

HDRPresetsDockWidget* g_pPresetsDock = nullptr;

HDRPresetsDockWidget::HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    m_PreviewTimer.setSingleShot(true);
    g_pPresetsDock = this;
}

HDRPresetsDockWidget::~HDRPresetsDockWidget()
{
    if (g_pPresetsDock == this)
        g_pPresetsDock = nullptr;
}

HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock)
    : QDialog(parent)
    , m_pPresetsDock(presetsDock)
{
}
