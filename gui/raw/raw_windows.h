#pragma once
// The camera list window and the RAW adjust module as far as the main window
// builds them: empty modal dialogs until their subsystems are built.

#include "foundation/shortcuts.h"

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
    // Takes its group of the shortcut file; its keys come with the module.
    void SetShortcuts(CShortcutManager* manager)
    {
        if (manager != nullptr)
            manager->SetGroup(QStringLiteral("RawModule"));
    }
    // No series holds images the module could adjust yet.
    bool showAndApply() { return false; }
};
