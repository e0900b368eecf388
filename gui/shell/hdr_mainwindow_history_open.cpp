// The history command: the viewer runs modally, and the entry chosen there
// is opened again as a project or as a series.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/safe_save.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"

#include <QAction>
#include <QSettings>

void HDRMainWindow::historyShow()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(3);
        return;
    }
    countStatistic(QStringLiteral("m_iHistoryBrowserOpened"), 1);
    const auto previewsShown = [this] {
        return postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget;
    };
    if (previewsShown())
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (!m_pHistoryView)
        return;
    m_pHistoryView->exec();
    const QString entry = m_pHistoryView->getSelectedEntry();
    if (!entry.isEmpty())
        loadHistoryEntry(entry);
    else if (previewsShown())
        m_pPresetsDockWidget->refreshPresetPreviews(true);
}

void HDRMainWindow::loadHistoryEntry(QString entryPath)
{
    const Helper::CSettingsFile ini(entryPath);
    // Reopening is not new work: no entry for it.
    MP_UI_SetHistoryRecording(0);
    if (ini.value(QStringLiteral("IsProject"), false).toBool()) {
        openProject(ini.value(QStringLiteral("ProjectPath")).toString());
    } else {
        loadExposureLatitude(readHistoryImagePaths(entryPath), true);
    }
    MP_UI_SetHistoryRecording(1);
}
