// Saving the result: the fused image in exposure editing, the post-processed
// one in post-processing, at full size when the program works on a preview,
// with the remembered format and folder and the series master's metadata.

#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_support.h"
#include "foundation/file_guard.h"

#include "foundation/screen.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>

namespace {

// "lastSavedFormat" by index; the index order is not the filter order.
struct SSaveFormat
{
    // Lower case and with its dot, because saveFormatIndex compares it with the end of the
    // lower-cased path.
    const char* szSuffix;
    // Only marked for translation here; saveFormatFilter translates it through tr() at call time,
    // so the table itself holds the source text.
    const char* szFilter;
};
// A row's position is the number stored in lastsaveformat.ini, so moving a row changes the meaning
// of values already saved. The limit of 10 in saveResultImage is the index of the last row and has
// to follow the table's length.
const SSaveFormat c_SaveFormats[] = {
    { ".tif", QT_TRANSLATE_NOOP("HDRMainWindow", "TIF 8-Bit (*.tif)") },
    { ".jpg", QT_TRANSLATE_NOOP("HDRMainWindow", "Jpeg 8-Bit (*.jpg)") },
    { ".tiff", QT_TRANSLATE_NOOP("HDRMainWindow", "TIFF 16-Bit (*.tiff)") },
    { ".hdr", QT_TRANSLATE_NOOP("HDRMainWindow", "Radiance RGBE 32-Bit (*.hdr)") },
    { ".exr", QT_TRANSLATE_NOOP("HDRMainWindow", "Open EXR 32-Bit (*.exr)") },
    { ".tif32", QT_TRANSLATE_NOOP("HDRMainWindow", "TIFF 32-Bit (*.tif32 *.tif)") },
    { ".pfm", QT_TRANSLATE_NOOP("HDRMainWindow", "Portable Floatmap 32-Bit (*.pfm)") },
    { ".png", QT_TRANSLATE_NOOP("HDRMainWindow", "PNG 16-Bit (*.png)") },
    { ".jp2", QT_TRANSLATE_NOOP("HDRMainWindow", "Jpeg 16-Bit (*.jp2)") },
    { ".ppm", QT_TRANSLATE_NOOP("HDRMainWindow", "PPM 16-Bit (*.ppm)") },
    { ".webp", QT_TRANSLATE_NOOP("HDRMainWindow", "Webp 8-Bit (*.webp)") },
};
constexpr int c_iSaveFormatCount = int(sizeof(c_SaveFormats) / sizeof(c_SaveFormats[0]));

// Tells whether the crop settings change anything; if not, the writer gets a null pointer instead.
// The rectangle is in fractions of the image: 0, 0, 1, 1 is the whole picture, while a left edge
// of 0.1 counts as cropped. A scale to 640 by 0 does not count, and text alone is enough.
bool CropSettingsUsed(const SCropData& data)
{
    const Helper::CClampedRectF& r = data.rectCrop;
    const bool cropped = r.Left() > 0.0f || r.Top() > 0.0f || r.Right() < 1.0f || r.Bottom() < 1.0f;
    const bool scaled = data.bScaleUsed && data.iDstWidth > 0 && data.iDstHeight > 0;
    return cropped || scaled || !data.strText.isEmpty();
}

} // namespace

// The end of the path decides, whatever its case: "photo.TIF" gives 0, "photo.tiff" gives 2
// because it does not end in ".tif", and "photo.jpeg" gives -1. No suffix in the table ends in
// another one, so the order of the rows cannot change the answer.
int HDRMainWindow::saveFormatIndex(const QString& path)
{
    const QString lower = path.toLower();
    for (int i = 0; i < c_iSaveFormatCount; ++i)
        if (lower.endsWith(QLatin1String(c_SaveFormats[i].szSuffix)))
            return i;
    return -1;
}

// Any index outside the table, -1 included, gives an empty string.
QString HDRMainWindow::saveFormatFilter(int index)
{
    return index >= 0 && index < c_iSaveFormatCount ? tr(c_SaveFormats[index].szFilter) : QString();
}

// An empty FilePath brings up the optional crop window and the file dialog; a given path, as
// saveResultImageAndSendTo passes, skips both. bSendTo changes the wording of the preview question
// and keeps the format from being remembered.
bool HDRMainWindow::saveResultImage(QString FilePath, bool bSendTo)
{
    CExposureSeries* const series = m_pExposureSeries;
    if (!series || !series->m_pImage)
        return false;
    // Read once, before any dialog or size change, so that stopping the preset previews and
    // refreshing them on the later ways out follow the same answer.
    const bool postProcessingView = postProcessingAct && postProcessingAct->isChecked();
    const auto refreshPresets = [this, postProcessingView] {
        if (postProcessingView && m_pPresetsDockWidget)
            m_pPresetsDockWidget->refreshPresetPreviews(true);
    };

    // Quiet the views.
    if (postProcessingView && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (editWeightMapsAct && editWeightMapsAct->isChecked())
        editWeightMapsAct->activate(QAction::Trigger);
    if (m_pImagePreview && m_pImagePreview->isDepthMapChecked())
        m_pImagePreview->clickDepthMapButton();
    HDRPostProcessingDockWidget* const ppDock = m_pPostProcessingDockWidget;

    const QString formatFile = m_strUserDataPath + QStringLiteral("lastsaveformat.ini");
    // Index 1 is the ".jpg" row; it stays in force when the settings file is missing or fails the
    // check.
    unsigned format = 1;
    QString formatFileError;
    const bool formatFileUsable =
        Helper::CheckSettingsFile(formatFile, Helper::ReadLimit::Settings, &formatFileError);
    if (!formatFileUsable)
        GUI::LogLine(formatFileError);
    if (formatFileUsable && QFile::exists(formatFile)) {
        const Helper::CSettingsFile file(formatFile);
        format = file.value(QStringLiteral("lastSavedFormat"), 1u).toUInt();
    }
    SCropResult crop;

    if (FilePath.isEmpty()) {
        if (m_pOptionsWindow && m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->isChecked() && m_pCropWindow) {
            crop = m_pCropWindow->Show(CCropWindow::eMODE_RESULT);
            if (crop.eResult != GUI::CDialog::eACCEPTED) {
                refreshPresets();
                return false;
            }
        }
        // A stored number above 10 becomes -1 and so an empty filter, rather than an index past
        // the table.
        const QString selected = saveFormatFilter(format <= 10 ? int(format) : -1);
        QString name = series->GetResultFileName(30, true);
        if (name.isEmpty())
            name = tr("MyImage");
        FilePath = askExportFileName(tr("Ergebnisbild speichern"), exportStartFolder(false), name,
                                     m_strSaveImageFilter, selected);
    }
    if (FilePath.isEmpty()) {
        refreshPresets();
        return false;
    }
    if (!bSendTo) {
        const int index = saveFormatIndex(FilePath);
        // A file that failed the check above is not written either, and a path with an unknown
        // suffix leaves the remembered format as it was.
        if (index >= 0 && formatFileUsable) {
            Helper::CSettingsFile file(formatFile);
            file.setValue(QStringLiteral("lastSavedFormat"), unsigned(index));
            file.save();
        }
    }

    // Decided before the size switch; pointOfInterestOff then records that the point was really
    // turned off, so it is turned off once at most and turned on again only in that case.
    const bool removePointOfInterest =
        ppDock && ppDock->isVisible() && ppDock->isPointOfInterestOn() && ppDock->isPOIOnSaveRemove();
    bool pointOfInterestOff = false;
    bool previewLeft = false;
    // The view is saved only when full size is entered; saves nest.
    bool fullSizeEntered = false;
    if (g_Options.m_bPreviewMode && MP_GetPreviewScalingFactor() < 1.0f) {
        bool fullSize = true;
        // A scaled crop goes to full size without asking, just as the option for it does.
        const bool noQuestion = (m_pOptionsWindow && m_pOptionsWindow->m_pAutoSaveImagePreviewModeCheckBox->isChecked()) ||
                                crop.settings.bScaleUsed;
        if (!noQuestion) {
            HDRMessageBox box(this, QMessageBox::Question, tr("Warnung"),
                              bSendTo ? tr("Preview-Modus! Neu berechnen für SendTo?")
                                      : tr("Preview-Modus! Neu berechnen?"),
                              tr("Ja"), tr("Nein"));
            box.setYesDefault();
            const bool large = GUI::IsLargeScreen();
            box.setStyleSheet(large ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                    : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
            box.exec();
            fullSize = box.isYesClicked();
        }
        if (fullSize) {
            if (removePointOfInterest) {
                ppDock->disablePointOfInterest(false);
                pointOfInterestOff = true;
            }
            // Two flags are needed: enterFullSizeForExport saves the view even when it returns
            // false, so the matching leave call depends on fullSizeEntered, while previewLeft only
            // says whether to toggle back.
            previewLeft = enterFullSizeForExport();
            fullSizeEntered = true;
        }
    }
    // Stopped a second time, because the message box runs its own event loop and the mode may have
    // been switched since the first stop.
    if (postProcessingView && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    if (removePointOfInterest && !pointOfInterestOff) {
        ppDock->disablePointOfInterest(true);
        pointOfInterestOff = true;
    }

    // The buffer: the fused result of the current mode, or the
    // post-processed image while the exposure dock is hidden (none when the
    // chain's image has another size).
    int width = 0, height = 0;
    // Fetched only after the size switch and the removal of the point of interest, since pointer,
    // width and height must describe the image as it is now.
    const unsigned short* image = getDisplayedImage(&width, &height);
    const bool fusionResult = !m_pExposureSeriesDock || m_pExposureSeriesDock->isVisible();
    // A chain image left at another size is computed again for the result.
    if (!image && !fusionResult && m_pCurrentPostProcessing) {
        // After the forced run the image is asked for again, because the first call had returned
        // null and left no usable size.
        forcedPostProcessingRun();
        image = getDisplayedImage(&width, &height);
    }
    bool written = false;
    {
        countStatistic(QStringLiteral("m_iImagesSaved"), 1);
        // Lives until the end of this block, so the progress display covers the writing but not
        // the return to the preview below.
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(4);
        AddProgressText(4, tr("Speichern wird vorbereitet."), 0);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild speichern"));
        const QString master = series->m_pMaster ? series->m_pMaster->m_strFilePath : QString();
        // Without an image the writer still reports that nothing was saved.
        written = writeImageFile(FilePath, image, 100, fusionResult, nullptr, width, height, master,
                                 CropSettingsUsed(crop.settings) ? &crop.settings : nullptr);
    }

    // The image pointer is not used after this point, so the size may change again. The view comes
    // back first, then the point of interest, and the preset previews are refreshed last.
    if (fullSizeEntered)
        leaveFullSizeAfterExport(previewLeft);
    if (pointOfInterestOff)
        ppDock->enablePointOfInterest(true);
    // Only a written result teaches the optimiser its trends.
    if (written && ppDock)
        ppDock->appendOptimizerTrends();
    refreshPresets();
    return written;
}
