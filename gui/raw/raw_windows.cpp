#include "gui/raw/raw_windows.h"

CRawModule::CRawModule(QWidget* parent)
    : QDialog(parent)
{
}
