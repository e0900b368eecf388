#pragma once
// The camera list window and the RAW adjust module as far as the main window
// builds them: empty modal dialogs until their subsystems are built.

#include <QDialog>

class HDRRawformatWindow : public QDialog
{
public:
    using QDialog::QDialog;
};

class CRawModule : public QDialog
{
    Q_OBJECT

public:
    explicit CRawModule(QWidget* parent = nullptr);
    // No series holds images the module could adjust yet.
    bool showAndApply() { return false; }
};
