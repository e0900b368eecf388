#include "gui/windows/batch_windows.h"

HDRBatchWindow::HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock,
                               HDRPresetsDockWidget* presetsDock)
    : QDialog(parent)
    , m_pOperatorDock(operatorDock)
    , m_pPresetsDock(presetsDock)
{
}

HDRBenchmarkWindow::HDRBenchmarkWindow(QWidget* parent)
    : QDialog(parent)
{
}

HDRAlgorithmBrowser::HDRAlgorithmBrowser(QWidget* parent)
    : QDialog(parent)
{
}
