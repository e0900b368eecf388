#pragma once
// The camera list window as far as the main window builds it: a modal dialog
// without controls until its subsystem is built.

#include "foundation/shortcuts.h"
#include "model/raw_module_data.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/exposure_series.h"

#include <QDialog>

class HDRRawformatWindow : public QDialog
{
public:
    using QDialog::QDialog;
};
