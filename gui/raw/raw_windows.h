#pragma once
// The camera list window and the RAW adjust module as far as the main window
// builds them: modal dialogs without controls until their subsystems are built.

#include "foundation/shortcuts.h"
#include "gui/raw/hdr_rawformat_window.h"
#include "model/raw_module_data.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/exposure_series.h"

#include <QDialog>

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
    // False without a series holding images. The dialog has no controls
    // yet: accepted, it hands a copy of its value block (the record's start
    // values unless changed through values()) to the main window.
    bool showAndApply()
    {
        HDRMainWindow* const window = g_pMainWindow;
        if (!window || !window->m_pExposureSeries || window->m_pExposureSeries->m_vExposures.isEmpty())
            return false;
        if (exec() != QDialog::Accepted)
            return false;
        const SRawModuleValueBlock values = m_Data;
        window->applyRawModuleData(&values);
        return true;
    }
    SRawModuleData& values() { return m_Data; }
    // The adjustment values back to their defaults.
    void Clear() { m_Data = SRawModuleData(); }

private:
    SRawModuleData m_Data;
};
