/*
 * Sets the batch window's title and mode switches; each showing empties the lists of opened series
 * and selected files before the base class handles the event, so no earlier choice is carried into
 * a new showing.
 */
#include "gui/windows/batch_windows.h"

HDRBatchWindow::HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock,
                               HDRPresetsDockWidget* presetsDock)
    : QDialog(parent)
    , m_pOperatorDock(operatorDock)
    , m_pPresetsDock(presetsDock)
{
    setBrowserMode(false);
}

void HDRBatchWindow::setBrowserMode(bool browser)
{
    m_bBrowserMode = browser;
    setWindowTitle(browser ? tr("Bildsequenz-Browser") : tr("Stapelverarbeitung"));
}

void HDRBatchWindow::setHDR32Mode(bool hdr32)
{
    m_bHDR32Mode = hdr32;
}

void HDRBatchWindow::showEvent(QShowEvent* event)
{
    m_vOpenSeries.clear();
    m_lstSelectedFiles.clear();
    QDialog::showEvent(event);
}
