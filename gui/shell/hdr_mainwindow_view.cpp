// What the main window shows and hands out: the image getters, the swap
// views, the dock modes, the histogram, the undo indicator and the undo
// storage check, and the main window's side of the thread-safe pixmap.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_welcome_window.h"
#include "model/exposure_pixmaps.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/postprocessing.h"
#include "model/project.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QLabel>
#include <QToolBar>

#include <iostream>

namespace {

// Pixels and size of an image in the current mode (preview or full size).
struct SModeImage
{
    // Borrowed, never freed here: it points into the buffer of an exposure, of the window or of
    // the global result, and may be null.
    uint16_t* pixels;
    int width;
    int height;
};

// Serves the series as well as a single exposure. Pixels and size are taken from the same mode
// together, so they cannot be mixed up.
SModeImage InMode(const IExposure& e)
{
    if (ExposureServices::PreviewMode())
        return {e.m_pPreview, e.m_iPreviewWidth, e.m_iPreviewHeight};
    return {e.m_pImage, e.m_iWidth, e.m_iHeight};
}

// The post-processing result: the main run writes the main slot in both
// modes (at the preview size in preview mode); the preview slot only holds
// the box-sized previews of the preset tiles.
SModeImage ChainResult()
{
    return {g_pPostProcessingImage.pPixels, g_pPostProcessingImage.iWidth, g_pPostProcessingImage.iHeight};
}

// Writes the size out; no pixels or no positive size hand out null and 0 x 0.
unsigned short* HandOut(SModeImage image, int* width, int* height)
{
    // Null pixels and a 0 x 0 size always go together, so a caller may test either one.
    if (!image.pixels || image.width <= 0 || image.height <= 0)
        image = {nullptr, 0, 0};
    // Either pointer may be null when the caller does not need that value.
    if (width)
        *width = image.width;
    if (height)
        *height = image.height;
    return image.pixels;
}

// Invalid input leaves the fresh pixmap null, which the callers test with isNull() before they
// show it.
QPixmap PixmapOf(const SModeImage& image)
{
    QPixmap pixmap;
    SetPixmapFromRGB48(pixmap, image.pixels, image.width, image.height);
    return pixmap;
}

// Histogram of an image in the current mode in a box (-1, -1: its own size).
QPixmap HistogramOf(const SModeImage& image, int width, int height, const HDRHistogramDockWidget* dock)
{
    if (!image.pixels || image.width <= 0 || image.height <= 0)
        return QPixmap();
    // Both sides must be negative to select the image's own size; the arguments are copies, so the
    // caller's values stay unchanged.
    if (width < 0 && height < 0) {
        width = image.width;
        height = image.height;
    }
    // Without a dock to ask, the switches 0 to 3 are on and 4 is off.
    auto on = [dock](int i) { return dock ? dock->displaySwitch(i) : i < 4; };
    return CreateHistogramPixmap(image.pixels, image.width, image.height, &width, &height, on(0), on(1), on(2),
                                 on(3), on(4));
}

// A missing widget counts as hidden, so callers can skip their own null check. A widget inside a
// hidden parent also counts as hidden.
bool Visible(const QWidget* widget)
{
    return widget && widget->isVisible();
}

// The series blended with the weights of the exposures holding the weight
// colours, by the preview's weight-blending slider (series, exposure dock
// and preview exist).
QPixmap WeightColourBlend(const HDRMainWindow& w)
{
    const HDRExposureDockWidget* dock = w.m_pExposureSeriesDock;
    return w.m_pExposureSeries->GetWeightColorPixmap(-1, -1, w.m_pImagePreview->getWeightBlending(),
                                                     dock->getWeightColorExposure(0), dock->getWeightColorExposure(1),
                                                     dock->getWeightColorExposure(2));
}

// One exposure as colour image or weight map; the view already shown
// returns to the result.
void ShowExposureView(HDRMainWindow& w, CExposure* exposure, bool colour)
{
    if (!exposure)
        return;
    // Exposure and kind are compared as a pair. Colour of A followed by the weight map of A
    // switches the view; the weight map of A a second time goes back to the result.
    if (exposure == w.m_pShownExposure && w.m_bShowExposureColour == colour) {
        w.showResultImage();
    } else {
        const QPixmap pixmap = colour ? exposure->GetPixmap(-1, -1) : exposure->GetWeightMapPixmap(-1, -1);
        // A null pixmap leaves the previous picture in the preview.
        if (w.m_pImagePreview && !pixmap.isNull())
            w.m_pImagePreview->setImage(pixmap);
        if (w.m_pHistogramDock) {
            const QLabel* label = w.m_pHistogramDock->pictureLabel();
            w.updateHistogramDisplay(exposure, false, label->width(), label->height(), true);
        }
        w.m_pShownExposure = exposure;
        w.m_bShowExposureColour = colour;
        if (w.m_pExifDock)
            w.m_pExifDock->setExposure(exposure);
    }
    if (w.m_pExposureSeries && w.m_pExposureSeriesDock)
        w.m_pExposureSeriesDock->updateExposureList(w.m_pExposureSeries, true);
    // Runs in both cases, so the exposure dock ends up as the active one even after a return to
    // the result.
    w.updateDockWidgets(1);
}

} // namespace

// Leaves the pixmap untouched when there are no pixels or no positive size; a caller that needs to
// notice this passes in a null pixmap.
void SetPixmapFromRGB48(QPixmap& pixmap, const unsigned short* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    // The size goes in a second time by pointer, so copies are handed over.
    int w = width, h = height;
    pixmap = CreatePixmapFromRGB48(pixels, width, height, &w, &h);
}

// A third of the screen width in the ratio 4:3, in whole numbers: 1920 gives 640 x 480, and 1366
// gives 455 x 341 because both divisions round down. Either pointer may be null.
void GetTimelinePreviewSize(int* width, int* height)
{
    const int w = MP_GetScreenWidth() / 3;
    if (width)
        *width = w;
    if (height)
        *height = w * 3 / 4;
}

// ---- Image getters -------------------------------------------------------------------

unsigned short* HDRMainWindow::getFusionResult(int* width, int* height)
{
    // Like the other getters, this lends the pointer into a live buffer; the caller must neither
    // free it nor keep it beyond the life of that buffer.
    return HandOut(m_pExposureSeries ? InMode(*m_pExposureSeries) : SModeImage{nullptr, 0, 0}, width, height);
}

// While the exposure dock is hidden the chain's result stands in for the
// fusion result, at the series' size: a chain result of another size (a run
// at the other mode's size, or none yet) is not handed out.
unsigned short* HDRMainWindow::getDisplayedImage(int* width, int* height)
{
    if (!m_pExposureSeries)
        return HandOut({nullptr, 0, 0}, width, height);
    SModeImage image = InMode(*m_pExposureSeries);
    if (!Visible(m_pExposureSeriesDock)) {
        const SModeImage chain = ChainResult();
        // The size of the series stays in place while only the pixels are swapped. On a mismatch
        // they become null, and HandOut turns the size into 0 x 0 as well.
        image.pixels = chain.width == image.width && chain.height == image.height ? chain.pixels : nullptr;
    }
    return HandOut(image, width, height);
}

unsigned short* HDRMainWindow::getPostProcessedImage(int* width, int* height)
{
    // Gives nothing while the exposure dock is visible or no post-processing is set. Unlike
    // getDisplayedImage, it hands out the chain's own size without comparing it with the series.
    if (!m_pExposureSeries || Visible(m_pExposureSeriesDock) || !m_pCurrentPostProcessing)
        return HandOut({nullptr, 0, 0}, width, height);
    return HandOut(ChainResult(), width, height);
}

// The master exposure's own pixels, but only if its size in the current mode equals that of the
// series. A master of 3000 x 2000 beside a series of 6000 x 4000 gives null and 0 x 0, so views
// that are swapped with the result fit pixel by pixel.
unsigned short* HDRMainWindow::getMasterImage(int* width, int* height)
{
    if (!m_pExposureSeries)
        return HandOut({nullptr, 0, 0}, width, height);
    SModeImage image = InMode(*m_pExposureSeries);
    const CExposure* master = m_pExposureSeries->m_pMaster;
    const SModeImage own = master ? InMode(*master) : SModeImage{nullptr, 0, 0};
    image.pixels = own.width == image.width && own.height == image.height ? own.pixels : nullptr;
    return HandOut(image, width, height);
}

unsigned short* HDRMainWindow::getScratchImageA(int* width, int* height)
{
    return HandOut({m_ScratchA.pPixels, m_ScratchA.iWidth, m_ScratchA.iHeight}, width, height);
}

unsigned short* HDRMainWindow::getScratchImageB(int* width, int* height)
{
    return HandOut({m_ScratchB.pPixels, m_ScratchB.iWidth, m_ScratchB.iHeight}, width, height);
}

// Images above the preview limit get no delay, smaller or equal ones 500. For example 6000 x 4000
// are 24 megapixels: with a limit of 10 the result is 0, with a limit of 30 it is 500.
int HDRMainWindow::getProgressDelay() const
{
    if (!m_pExposureSeries)
        return 0;
    const SModeImage image = InMode(*m_pExposureSeries);
    // Computed in double because the product of two int sides can overflow: 50000 x 50000 is
    // beyond the range of a 32-bit int.
    const double megapixels = double(image.width) * double(image.height) / 1000000.0;
    return megapixels > double(MP_GetPreviewMegapixels()) ? 0 : 500;
}

// ---- Swap views --------------------------------------------------------------------------

QPixmap HDRMainWindow::getResultCompareView()
{
    SModeImage image{nullptr, 0, 0};
    // The counterpart depends on the stage: post-processing is compared with the fusion result it
    // started from, the fusion with its master exposure.
    if (postProcessingAct && postProcessingAct->isChecked())
        image.pixels = getFusionResult(&image.width, &image.height);
    else
        image.pixels = getMasterImage(&image.width, &image.height);
    return PixmapOf(image);
}

QPixmap HDRMainWindow::getCurrentViewPixmap()
{
    // The order of these tests sets the priority: post-processing first, then a single exposure,
    // then the weight colours, then the plain result. A post-processing result that cannot be
    // handed out gives a null pixmap and does not fall through to the others.
    if (postProcessingAct && postProcessingAct->isChecked()) {
        SModeImage image{nullptr, 0, 0};
        image.pixels = getPostProcessedImage(&image.width, &image.height);
        return PixmapOf(image);
    }
    if (m_pShownExposure)
        return m_bShowExposureColour ? m_pShownExposure->GetPixmap(-1, -1)
                                     : m_pShownExposure->GetWeightMapPixmap(-1, -1);
    // Covers every pointer that WeightColourBlend and the toolbar test below use without a check.
    if (!m_pExposureSeries || !m_pExposureSeriesDock || !toolBarPaint || !m_pImagePreview)
        return QPixmap();
    if (toolBarPaint->isVisible())
        return WeightColourBlend(*this);
    return PixmapOf(InMode(*m_pExposureSeries));
}

// ---- What the preview shows ---------------------------------------------------------------

void HDRMainWindow::showResultImage()
{
    if (m_pExposureSeries) {
        QPixmap pixmap;
        if (Visible(toolBarPaint) && m_pExposureSeriesDock && m_pImagePreview)
            pixmap = WeightColourBlend(*this);
        else
            pixmap = PixmapOf(InMode(*m_pExposureSeries));
        if (m_pImagePreview && !pixmap.isNull())
            m_pImagePreview->setImage(pixmap);
        // The result has no exposure of its own to describe, so the master's data stands in.
        if (m_pExifDock)
            m_pExifDock->setExposure(m_pExposureSeries->m_pMaster);
        if (m_pHistogramDock) {
            const QLabel* label = m_pHistogramDock->pictureLabel();
            updateHistogramDisplay(nullptr, false, label->width(), label->height(), true);
        }
        // Null stands for "the result is shown". ShowExposureView compares against it, so the next
        // click on the same exposure shows that exposure again.
        m_pShownExposure = nullptr;
    }
    if (m_pExposureSeriesDock)
        m_pExposureSeriesDock->resetLabelHighlights();
    if (Visible(m_pPresetsDockWidget))
        m_pPresetsDockWidget->resetLabelHighlights();
}

void HDRMainWindow::displayExposureColour(CExposure* exposure)
{
    ShowExposureView(*this, exposure, true);
}

void HDRMainWindow::displayExposureWeightmap(CExposure* exposure)
{
    ShowExposureView(*this, exposure, false);
}

// The histogram of the exposure (the series' result when there is no
// exposure and fromResult is not set), or of the post-processing result.
void HDRMainWindow::updateHistogramDisplay(CExposure* exposure, bool fromResult, int width, int height,
                                           bool intoDock)
{
    SModeImage image{nullptr, 0, 0};
    // A given exposure wins over fromResult. With neither and no series the image stays empty,
    // both histograms are null, and dock, preview and icon keep what they show.
    if (exposure)
        image = InMode(*exposure);
    else if (fromResult)
        image = ChainResult();
    else if (m_pExposureSeries)
        image = InMode(*m_pExposureSeries);
    const QPixmap large = HistogramOf(image, width, height, m_pHistogramDock);
    // A second small histogram becomes the icon of the action, whatever the target of the large
    // one.
    const QPixmap small = HistogramOf(image, 32, 28, m_pHistogramDock);
    if (!large.isNull()) {
        if (intoDock) {
            if (m_pHistogramDock)
                m_pHistogramDock->setHistogramPixmap(large);
        } else if (m_pImagePreview) {
            m_pImagePreview->setImage(large);
        }
    }
    if (!small.isNull() && showHistogramAct)
        showHistogramAct->setIcon(QIcon(small));
}

void HDRMainWindow::showHistogram()
{
    if (!m_pExposureSeries)
        return;
    if (Visible(m_pExposureSeriesDock)) {
        // With no single exposure shown the pointer is null and the histogram of the series result
        // is drawn. The size -1, -1 makes it as large as the image it replaces in the preview.
        updateHistogramDisplay(m_pShownExposure, false, -1, -1, false);
    } else if (m_pCurrentPostProcessing) {
        const SModeImage series = InMode(*m_pExposureSeries);
        updateHistogramDisplay(nullptr, true, series.width, series.height, false);
    } else {
        // Nothing was drawn, so the fit to screen below must not change the view either.
        return;
    }
    if (m_pImagePreview)
        m_pImagePreview->setFitToScreen(true);
}

void HDRMainWindow::applyPendingFitToScreen()
{
    // In batch mode the pending flag stays set, so the fit is made up for by a later call outside
    // of it.
    if (MP_GetBatchMode() != 0)
        return;
    if (m_bFitToScreenPending && m_pImagePreview) {
        m_pImagePreview->checkFitToScreen();
        m_bFitToScreenPending = false;
    }
}

void HDRMainWindow::clearAllSelectedExposureStates()
{
    if (m_pExposureSeriesDock && m_pExposureSeries)
        m_pExposureSeriesDock->ClearAllSelectedExposureDockStates(m_pExposureSeries);
}

// ---- Dock modes ------------------------------------------------------------------------------

void HDRMainWindow::updateDockWidgets(int mode)
{
    if (!m_pExposureSeriesDock || !m_pHDROperatorDock || !m_pPresetsDockWidget || !m_pPostProcessingDockWidget)
        return;
    HDRDockWidget* const docks[4] = {m_pExposureSeriesDock, m_pHDROperatorDock, m_pPresetsDockWidget,
                                     m_pPostProcessingDockWidget};
    // Showing and raising docks makes them report their visibility, and dockVisibilityChanged
    // answers such reports by calling updateDockWidgets again. The signals are therefore blocked,
    // and the former states are kept so that a block set by a caller survives.
    bool blocked[4];
    for (int i = 0; i < 4; ++i)
        blocked[i] = docks[i]->blockSignals(true);
    const bool fusionPair = mode == 1 || mode == 2;
    const bool postPair = mode == 3 || mode == 4;
    for (int i = 0; i < 4; ++i) {
        docks[i]->setVisible(i < 2 ? fusionPair : postPair);
        const bool active = mode == i + 1;
        docks[i]->setActive(active);
        if (active)
            docks[i]->raise();
    }
    if (editExposureLatitudeAct)
        editExposureLatitudeAct->setChecked(mode == 1);
    if (postProcessingAct)
        postProcessingAct->setChecked(postPair);
    for (int i = 0; i < 4; ++i)
        docks[i]->blockSignals(blocked[i]);
    m_pHDROperatorDock->updateDynamicRangeLabel();
    // Without an options window the status bar is hidden.
    if (m_pImagePreview)
        m_pImagePreview->setStatusBarVisible(m_pOptionsWindow && m_pOptionsWindow->m_pStatusbarCheckBox->isChecked());
}

void HDRMainWindow::dockVisibilityChanged(bool visible)
{
    // Only a dock that appears changes the mode; hiding one must not, because updateDockWidgets
    // hides docks itself.
    if (!visible)
        return;
    // sender() is null when this is called directly and not by a signal; then no dock matches. The
    // presets dock has index 2 and so selects mode 3.
    const QObject* dock = sender();
    const QObject* const docks[4] = {m_pExposureSeriesDock, m_pHDROperatorDock, m_pPresetsDockWidget,
                                     m_pPostProcessingDockWidget};
    for (int i = 0; i < 4; ++i)
        if (dock && dock == docks[i])
            updateDockWidgets(i + 1);
}

void HDRMainWindow::highlightPresetsDockWidget()
{
    // While a project is loading the docks keep their mode, so settings that change on the way do
    // not pull a dock to the front.
    if (!g_bProjectLoading && postProcessingAct && postProcessingAct->isChecked())
        updateDockWidgets(3);
}

void HDRMainWindow::highlightPostProcessingDockWidget()
{
    if (!g_bProjectLoading && Visible(m_pPostProcessingDockWidget))
        updateDockWidgets(4);
}

void HDRMainWindow::refreshCompareDock()
{
    // The order matters, as Refresh() does the work: it runs only when one of the two docks is
    // visible and the compare dock exists. The line is logged only if it returns true.
    if ((Visible(m_pHDROperatorDock) || Visible(m_pPostProcessingDockWidget)) && m_pCompareDock &&
        m_pCompareDock->Refresh())
        std::cout << "m_pCompareDock->Refresh()" << std::endl;
}

// Sets the action without its handlers running, so the dock has to be shown or hidden here by
// hand. A disabled action keeps the dock hidden even when checked is true. showInfoAct must
// already exist.
void HDRMainWindow::syncInfoAction(bool checked)
{
    const bool blocked = showInfoAct->blockSignals(true);
    showInfoAct->setChecked(checked);
    showInfoAct->blockSignals(blocked);
    if (m_pInfoDockWidget)
        m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::resetWindowState()
{
    restoreDefaultWindowState();
    onUsageEvent(QStringLiteral("0511_ResetWindowPosition"));
    if (m_pWelcomeWindow)
        m_pWelcomeWindow->resetShowAlways();
}

// ---- Undo indicator and storage ------------------------------------------------------------

void HDRMainWindow::setUndoLevel(int level)
{
    // Any negative level is stored as -1, meaning that there is nothing to undo.
    m_iUndoLevel = level < 0 ? -1 : level;
    // The maximum only ever rises here; going back to a lower level leaves it alone.
    if (level > m_iMaxUndoLevel)
        m_iMaxUndoLevel = level;
    QString icon = QStringLiteral("UndoLaden");
    // Levels count from 0 and icons from 1 with two digits: level 0 takes UndoLaden01, level 9
    // takes UndoLaden10, and from level 10 on it is UndoLaden10p. A negative level uses the bare
    // name.
    if (level > 9)
        icon += QStringLiteral("10p");
    else if (level >= 0)
        icon += QStringLiteral("%1").arg(level + 1, 2, 10, QLatin1Char('0'));
    if (getUndoAct) {
        getUndoAct->setEnabled(level >= 0);
        getUndoAct->setIcon(QIcon::fromTheme(icon, QIcon()));
    }
}

void HDRMainWindow::checkUndoStorage(bool ask)
{
    if (!m_pTimelineDock || !m_pOptionsWindow)
        return;
    const int maxPoints = m_pOptionsWindow->getMaxUndoLevels();
    const double minFreeSpace = m_pOptionsWindow->m_pUndoSafetyMemSpinBox->value();
    // The count is worked out first and later passed to trimEntries with the same limits, so that
    // exactly this need is what the user is asked about.
    const int count = m_pTimelineDock->countEntriesToTrim(maxPoints, minFreeSpace);
    if (count <= 0)
        return;
    // The question appears only if the caller allows it and the option is ticked; in all other
    // cases the entries are trimmed without asking.
    if (ask && m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Undo-Speicherplatz"),
                          tr("Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie "
                             "die Undo-Punkte automatisch bereinigen lassen?"),
                          tr("Ja"), tr("Nein"));
        box.setYesDefault();
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        // Anything but a clear yes, closing the box included, leaves the undo data as it is.
        if (!box.isYesClicked())
            return;
    }
    // Must stay alive until the end of the function, so that the trimming runs under this
    // progress.
    HDRProgressThread progress(1, 0);
    PlanProgressStep(17);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Undo-Daten bereinigen"));
    m_pTimelineDock->trimEntries(maxPoints, minFreeSpace, count);
}

void HDRMainWindow::syncTimelineAction()
{
    if (!m_pTimelineDock || !timelineWindowAct)
        return;
    // Acts only when the check mark differs from "there are entries". Three entries with the
    // action unchecked trigger it, no entries and unchecked do nothing. trigger() is used because
    // setChecked() would not run what is connected to triggered().
    if (timelineWindowAct->isChecked() != (m_pTimelineDock->getEntryCount() > 0))
        timelineWindowAct->trigger();
}

// ---- Thread-safe pixmaps -----------------------------------------------------------------

void HDRMainWindow::postPixmapRequest()
{
    // A QPixmap belongs to the GUI thread, so nothing is drawn here; the call only emits a signal,
    // and servePendingPixmap does the work from the slot below.
    emit CreatePixmapThreadSafeSignal();
}

void HDRMainWindow::CreatePixmapThreadSafeSlot()
{
    servePendingPixmap();
}
