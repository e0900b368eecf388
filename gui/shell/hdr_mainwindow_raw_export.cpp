// The RAW adjust module run over the loaded series, and the result sent back
// to the host application that handed the images over.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_memory.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_windows.h"
#include "gui/windows/hdr_options_window.h"

#include <QAction>
#include <QCheckBox>

namespace {

// The external editor of a host application: 1 Photoshop, 2 Lightroom,
// 3 Photoshop Elements; -1 for any other name.
int HostEditor(const QString& application)
{
    // The position in the list makes the editor number: "Lightroom" stands at index 1 and gives 2.
    // Reordering the names changes the numbers, and the comparison is exact, including case.
    static const char* const hosts[] = {"Photoshop", "Lightroom", "Photoshop Elements"};
    for (int i = 0; i < 3; ++i)
        if (application == QLatin1String(hosts[i]))
            return i + 1;
    return -1;
}

} // namespace

// A missing check box counts as switched off.
void HDRMainWindow::writeOptionalUndoPoint(const QCheckBox* option)
{
    if (!option || !option->isChecked())
        return;
    writeUndoPoint();
    checkUndoStorage(true);
}

void HDRMainWindow::rawModule()
{
    // The undo point is written before the module runs, so it holds the state from before its
    // changes.
    if (m_pOptionsWindow)
        writeOptionalUndoPoint(m_pOptionsWindow->m_pAutoUndoRAWCheckBox);
    countStatistic(QStringLiteral("m_iRawWindowOpened"), 1);
    onUsageEvent(QStringLiteral("0401_RawModule"));
    MP_ClearBuffer();
    if (m_pImagePreview)
        m_pImagePreview->saveViewState();
    // Remembered before the module runs, so the previews are refreshed afterwards exactly when
    // they were stopped here.
    const bool postProcessingOn = postProcessingAct && postProcessingAct->isChecked();
    if (postProcessingOn && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (m_pRawModule)
        m_pRawModule->Execute();
    if (m_pImagePreview)
        m_pImagePreview->restoreViewState();
    if (postProcessingOn && m_pPresetsDockWidget)
        m_pPresetsDockWidget->refreshPresetPreviews(true);
}

// Does nothing for an application HostEditor does not know, such as the "none" set by a project
// reset.
void HDRMainWindow::exportToImportApplication()
{
    const int editor = HostEditor(getImportApplication());
    if (editor < 0)
        return;
    const bool previewMode = g_Options.m_bPreviewMode;
    if (m_pImagePreview)
        m_pImagePreview->saveViewState();
    // The image is sent with preview mode off.
    if (previewMode)
        togglePreviewModeButton();
    if (m_pOptionsWindow)
        m_pOptionsWindow->selectEditor(editor);
    sendResultImageTo();
    // Compares with the remembered mode instead of toggling blindly, so the mode comes back even
    // if it changed during sending. If it was on and is now off, one toggle restores it; if both
    // agree, nothing happens.
    if (g_Options.m_bPreviewMode != previewMode)
        togglePreviewModeButton();
    if (m_pImagePreview)
        m_pImagePreview->restoreViewState();
}
