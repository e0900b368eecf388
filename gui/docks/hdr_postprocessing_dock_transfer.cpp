// The dock's buttons that end or hand on the work: the host-return buttons,
// copying the result into the source photographs with the reset of the
// finishing tools, and the video-split and combined information slots.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_series.h"
#include "model/postprocessing.h"

#include <QGroupBox>
#include <QLayout>

// ---- host return ----

void HDRPostProcessingDockWidget::setImportApplication(const QString& application, const QString& pluginType)
{
    // The names must match exactly, so at most one of these three buttons shows, and an unknown or
    // empty application hides all three. The cancel button follows pluginType alone and can show
    // with or without one of them.
    m_pExportLRButton->setVisible(application == QLatin1String("Lightroom"));
    m_pExportPSButton->setVisible(application == QLatin1String("Photoshop"));
    m_pExportPSEButton->setVisible(application == QLatin1String("Photoshop Elements"));
    m_pExportCancelButton->setVisible(pluginType == QLatin1String("FILTER"));
}

// All three send the result to the host that handed the images over; the
// main window checks the host's name.
void HDRPostProcessingDockWidget::exportLRButtonClicked()
{
    if (g_pMainWindow)
        g_pMainWindow->exportToImportApplication();
}

void HDRPostProcessingDockWidget::exportPSButtonClicked()
{
    exportLRButtonClicked();
}

void HDRPostProcessingDockWidget::exportPSEButtonClicked()
{
    exportLRButtonClicked();
}

void HDRPostProcessingDockWidget::exportCancelButtonClicked()
{
    // Comes before exit() so that it is already in force while the window closes.
    MP_UI_SetAskToSave(0);
    if (g_pMainWindow)
        g_pMainWindow->exit();
}

// ---- copy to source ----


bool HDRPostProcessingDockWidget::CopyImageToSources(CExposureSeries* series, const unsigned short* image, int width,
                                                     int height)
{
    // The buffers hold the series' full size: any other size would be read
    // or written past their ends.
    if (!series || !image || width != series->m_iWidth || height != series->m_iHeight)
        return false;
    // Three values per pixel. The casts come before the product because an int would overflow on
    // big images: 30000 x 30000 x 3 is 2,700,000,000, beyond the int limit of 2,147,483,647.
    const size_t values = size_t(width) * size_t(height) * 3;
    for (CExposure* e : series->m_vExposures) {
        // Synthetic, dark and flat exposures keep their own pixels, and an exposure without both
        // buffers has nothing to write to.
        if (!e->m_pImage || !e->m_pPreview || e->m_bSynthetic || e->m_bDark || e->m_bFlat)
            continue;
        // The check at the top covers the series' size only; a single exposure of another size
        // would be overrun by the copy.
        if (e->m_iWidth != width || e->m_iHeight != height)
            continue;
        std::copy(image, image + values, e->m_pImage);
        // Scales the whole new image, from 0, 0 to width, height, down into the preview. It has to
        // follow the copy because it reads m_pImage.
        MP_MT_ResampleRegion(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight), float(e->m_iPreviewWidth),
                             float(width), float(height), 0.0f, 0.0f, float(width), float(height), e->m_pImage,
                             e->m_pPreview);
    }
    // Runs once, after the loop, when all the photographs hold their new pixels.
    series->UpdateSyntheticExposures();
    // Switched off after the update, so that this state is the one that stays.
    for (CExposure* e : series->m_vExposures)
        if (e->m_bSynthetic)
            e->m_bActive = false;
    // True means that the arguments fitted; it is also returned when every exposure was skipped.
    return true;
}

void HDRPostProcessingDockWidget::copyToOriginalClicked()
{
    HDRMainWindow* w = g_pMainWindow;
    if (!w)
        return;
    w->loadVideo(QStringLiteral("0117_CopyResultToSource"));
    // The undo step is taken before any pixel or control changes.
    w->setUndo();
    // Remembered here because the toggle below changes the option, and the end of the method
    // compares the two.
    const bool previewMode = g_Options.m_bPreviewMode;
    if (w->m_pImagePreview)
        w->m_pImagePreview->saveViewState();
    if (w->m_pPresetsDockWidget)
        w->m_pPresetsDockWidget->stopPreviewCalculation();
    // CopyImageToSources() accepts only an image of the series' full size, so preview mode is left
    // before the image is fetched.
    if (previewMode)
        w->togglePreviewModeButton();

    int width = 0, height = 0;
    const unsigned short* image = w->getDisplayedImage(&width, &height);
    if (image && w->m_pExposureSeries)
        CopyImageToSources(w->m_pExposureSeries, image, width, height);

    // The copied pixels already contain the effect of these tools; left on, they would be applied
    // to it a second time.
    resetFinishingTools(true);
    w->recalculateSeries(false, false);
    // Equal when preview mode was off from the start, so the result is updated directly. If it was
    // on, the toggle above switched it off, the values differ, and the other branch switches it
    // back.
    if (g_Options.m_bPreviewMode == previewMode) {
        if (m_pPostProcessing)
            m_pPostProcessing->m_bChanged = true;
        w->updateCurrentPostProcessing();
    } else {
        w->togglePreviewModeButton();
    }
    if (w->m_pImagePreview)
        w->m_pImagePreview->restoreViewState();
    if (w->m_pPresetsDockWidget && w->m_pPresetsDockWidget->isVisible())
        w->m_pPresetsDockWidget->refreshPresetPreviews(true);
}

namespace {

// click() emits clicked() and so runs the button's slot, which setChecked(false) would not do. A
// checked toggle button ends up unchecked.
void ClickIfChecked(QAbstractButton* button)
{
    if (button && button->isChecked())
        button->click();
}

// For reset buttons, which have no checked state: being enabled is taken as the sign that there is
// something to reset.
void ClickIfEnabled(QAbstractButton* button)
{
    if (button && button->isEnabled())
        button->click();
}

bool IsChecked(const QAbstractButton* button)
{
    return button && button->isChecked();
}

} // namespace

// Brings each tool back through its own button or reset method, mostly only if it is in use. With
// withLut false the LUT stays as it is.
void HDRPostProcessingDockWidget::resetFinishingTools(bool withLut)
{
    HDRMainWindow* w = g_pMainWindow;
    if (g_pOperatorDock)
        g_pOperatorDock->setWeightedBlackWhitePoint(false);
    if (m_pStacklistAllInActiveButton)
        m_pStacklistAllInActiveButton->click();
    if (IsChecked(m_pOptimizeAllActiveButton))
        optimizeAllInActiveButtonClicked();
    // resetVirtualDetail() requests no run of its own, so the caller has to recalculate
    // afterwards.
    if (isVirtualDetailActive())
        resetVirtualDetail();
    if (IsChecked(m_pSelectivePainterActiveButton) && w && w->m_pSelectivePainter)
        w->m_pSelectivePainter->Clear();
    if (IsChecked(m_pColorModuleActiveButton) && w && w->m_pColorModule)
        w->m_pColorModule->Clear();
    if (IsChecked(m_pStencilActiveButton) && w && w->m_pStencilPainter)
        w->m_pStencilPainter->Reset();
    ClickIfChecked(m_pGrainAnalogButton);
    ClickIfChecked(m_pGrainFraktalButton);
    if (g_pOperatorDock) {
        // Both blockers last to the end of this block, so resetting the sigmoid sends no signals
        // from the dock or its slider.
        const QSignalBlocker blockDock(g_pOperatorDock);
        const QSignalBlocker blockSlider(g_pOperatorDock->m_pSigmoidSlider);
        g_pOperatorDock->resetSigmoid();
    }
    ClickIfEnabled(m_pColorTonesResetButton);
    if (withLut)
        ClickIfEnabled(m_pLUTResetButton);
    ClickIfEnabled(m_pNNResetButton);
    RecalcExpertInfoArea();
}

// ---- video split and the combined information ----

void HDRPostProcessingDockWidget::VideoSplitButtonClicked()
{
    // The casts also give null for a slot that is empty or holds another kind of widget.
    auto* first = qobject_cast<QAbstractButton*>(m_apVideoSplitControls[0]);
    auto* second = qobject_cast<QAbstractButton*>(m_apVideoSplitControls[1]);
    if (!first || !second)
        return;
    // Only a button that was just switched on clears the other, so both may be off. setChecked()
    // emits no clicked(), so this slot does not call itself.
    if (sender() == first && first->isChecked())
        second->setChecked(false);
    else if (sender() == second && second->isChecked())
        first->setChecked(false);
}

void HDRPostProcessingDockWidget::combinedRAWSelectiveStencilInfoButtonClicked()
{
    // The area's three information buttons, in order RAW, painter, stencil.
    static const char* const kTexts[3] = {
        QT_TR_NOOP("combinedRAWSelectiveStencil Info RAW Message Text"),
        QT_TR_NOOP("combinedRAWSelectiveStencil Info SelectivePainter Message Text"),
        QT_TR_NOOP("combinedRAWSelectiveStencil Info StencilPainter Message Text")};
    // Stays -1 when the sender is none of the three buttons, or when the slot is called directly
    // and sender() is null.
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (sender() && sender() == m_apCombinedInfoButtons[i])
            index = i;
    if (index < 0)
        return;
    // The table holds only marked keys; they are translated at the click, and an empty translation
    // opens no box.
    const QString text = tr(kTexts[index]);
    if (text.isEmpty())
        return;
    HDRMessageBox box(this, QMessageBox::Information, tr("combinedRAWSelectiveStencil Info Message Box Title"), text,
                      QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    // Set before exec(), because changing the flags of a visible window hides it.
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.exec();
}
