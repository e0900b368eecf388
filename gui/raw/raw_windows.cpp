#include "gui/raw/raw_windows.h"

HDRRawformatWindow::HDRRawformatWindow(QWidget* parent)
    : QDialog(parent)
{
}

CRawModule::CRawModule(QWidget* parent)
    : QDialog(parent)
{
}
