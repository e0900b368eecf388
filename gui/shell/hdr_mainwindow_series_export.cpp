// The synthetic exposure series made from the shown result, the export of
// the aligned exposures with their weights as alpha, and the hand-over of
// the written files to the external editor.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/imaging/mp_layer_export.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/shell/hdr_series_files.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"
#include "pipeline/opencl_manager.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <cmath>
#include <cstdio>
#include <vector>

// ---- names and tables ------------------------------------------------------------------

namespace SeriesFiles {

// Puts the number, padded to two digits, before the suffix: "/a/b.tif" with 3 gives "/a/b_03.tif",
// and 100 stays "100".
QString NumberedName(const QString& path, int number)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    const QString digits = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    // A dot before the last slash belongs to a folder, so "/a.b/c" becomes "/a.b/c_03". With
    // neither dot nor slash both are -1 and this branch is taken as well.
    if (dot <= slash)
        return path + QLatin1Char('_') + digits;
    // All three parts go into one arg call; chained calls would also replace a "%1" that happens
    // to stand in the path.
    return QStringLiteral("%1_%2.%3").arg(path.left(dot), digits, path.mid(dot + 1));
}

// Goes from fFirst at index 0 to fLast at the last index, along a square root: with five
// exposures, index 1 has t = 0.25 and s = 0.5 and is already halfway. A count of 1 gives fFirst
// and avoids dividing by zero.
float GammaExponent(int range, int index, int count)
{
    const SRange& r = c_Ranges[range];
    const float t = count > 1 ? float(index) / float(count - 1) : 0.0f;
    const float s = std::sqrt(t);
    return (1.0f - s) * r.fFirst + s * r.fLast;
}

// Spreads the exposures evenly around 0.5, the value for 0 EV. With fEV = 6 and three exposures
// the results are 0.2, 0.5 and 0.8, which the conversion in createExposureSeries prints as -6, 0
// and +6 EV.
float ExposureParameter(int range, int index, int count)
{
    const float e = c_Ranges[range].fEV;
    const float t = count > 1 ? float(index) / float(count - 1) : 0.0f;
    return 0.5f - e / 20.0f + t * e / 10.0f;
}

} // namespace SeriesFiles

namespace {

// "%1" takes the minimum button width; the STYLE_ words are placeholders that resolveStyleSheet
// has to replace before Qt sees the sheet.
const char* const c_QuestionSheet =
    "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
    "min-width:%1px; min-height: 30px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: 1px solid "
    "#STYLE_MAINCOLOR+3; }";

// Looks texts up under "CExposureSeries", the context their QT_TRANSLATE_NOOP marks name; the
// window's own tr() would search under another one.
QString SeriesText(const char* text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

} // namespace

// ---- common steps ----------------------------------------------------------------------

void HDRMainWindow::leaveSeriesEditModes()
{
    if (editWeightMapsAct && editWeightMapsAct->isChecked())
        editWeightMapsAct->trigger();
    if (m_pImagePreview && m_pImagePreview->isDepthMapChecked())
        m_pImagePreview->clickDepthMapButton();
}

// Saves the view in every case, but returns true only when it left the preview mode. Each call
// therefore needs its leaveFullSizeAfterExport, with this result passed on, even after false.
bool HDRMainWindow::enterFullSizeForExport()
{
    if (m_pImagePreview)
        m_pImagePreview->saveViewState();
    if (!g_Options.m_bPreviewMode || MP_GetPreviewScalingFactor() >= 1.0f)
        return false;
    togglePreviewModeButton();
    return true;
}

void HDRMainWindow::leaveFullSizeAfterExport(bool toggled)
{
    // Toggles back only while the preview mode is still off; if something else has turned it on
    // meanwhile, another toggle would turn it off again. The view is restored after the switch,
    // not before.
    if (toggled && !g_Options.m_bPreviewMode)
        togglePreviewModeButton();
    if (m_pImagePreview)
        m_pImagePreview->restoreViewState();
}

void HDRMainWindow::startDetachedProcess(QString program, QStringList arguments)
{
    // When s_fnDetachedStart is set it takes the place of the real start, and no process is
    // launched here.
    if (s_fnDetachedStart)
        s_fnDetachedStart(program, arguments);
    else
        QProcess::startDetached(program, arguments);
}

void HDRMainWindow::openExternalEditor(const QStringList& files)
{
    HDROptionsWindow* options = m_pOptionsWindow;
    if (!options)
        return;
    QString editor = options->getSelectedEditorPath();
    // An empty path opens the choice in the options and is read once more; if it stays empty, the
    // files already written remain and nothing is started.
    if (editor.isEmpty()) {
        options->selectExternalClicked();
        options->applyClicked();
        editor = options->getSelectedEditorPath();
    }
    if (editor.isEmpty())
        return;
    // Counts one hand-over, however many files it has. The synthetic series and the exported
    // sequence both pass through here.
    countStatistic(QStringLiteral("m_iExposureSeriesExported"), 1);
    startDetachedProcess(QDir::toNativeSeparators(editor), files);
}

// ---- synthetic series ------------------------------------------------------------------

void HDRMainWindow::createExposureSeries()
{
    createExposureSeries(QString());
}

// Asks for count, range and method, then for the path, and only then leaves the preview and
// computes. Giving up at any question therefore needs no undoing of the size switch. A path handed
// in skips the file dialog, not the questions.
void HDRMainWindow::createExposureSeries(QString path)
{
    using namespace SeriesFiles;
    leaveSeriesEditModes();
    if (!m_pExposureSeries)
        return;

    // The three questions: index of the answer, -1 for anything else.
    const auto ask = [this](const char* question, const QStringList& answers, int left, int minWidth) {
        QMessageBox box;
        box.setIcon(QMessageBox::Question);
        box.setText(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtungsreihe erzeugen")));
        box.setInformativeText(SeriesText(question));
        QList<QPushButton*> buttons;
        for (const QString& answer : answers)
            buttons.append(box.addButton(answer, QMessageBox::AcceptRole));
        setRedButtonStyle(
            box.addButton(SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")), QMessageBox::RejectRole));
        box.setStyleSheet(resolveStyleSheet(QString::fromLatin1(c_QuestionSheet).arg(minWidth), 0x7fffffff));
        box.move(geometry().center() - QPoint(left, 50));
        box.exec();
        // The cancel button is not in the list, so indexOf gives -1 for it, and also for a box
        // closed without a button, where the cast yields null.
        return int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    };
    QStringList counts;
    for (const char* name : c_CountNames)
        counts.append(SeriesText(name));
    // The answer's position picks the value from c_Counts below, so c_CountNames and c_Counts must
    // keep the same order.
    const int countIndex =
        ask(QT_TRANSLATE_NOOP("CExposureSeries", "Wie viele Belichtungen soll die Belichtungsreihe beinhalten?"), counts,
            360, 120);
    if (countIndex < 0)
        return;
    QStringList ranges;
    for (const SRange& r : c_Ranges)
        ranges.append(SeriesText(r.pszLabel));
    // The position in c_Ranges is passed on to GammaExponent or ExposureParameter, which read
    // their limits from that row.
    const int range =
        ask(QT_TRANSLATE_NOOP("CExposureSeries", "Welchen Belichtungsumfang soll die erzeugte Belichtungsreihe haben?"),
            ranges, 425, 160);
    if (range < 0)
        return;
    const int method = ask(QT_TRANSLATE_NOOP("CExposureSeries", "Welches Verfahren soll verwendet werden?"),
                           {SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Belichtung (EV)")),
                            SeriesText(QT_TRANSLATE_NOOP("CExposureSeries", "Gamma Korrektur"))},
                           255, 160);
    if (method < 0)
        return;
    const bool byGamma = method == 1;
    const int n = c_Counts[countIndex];

    if (path.isEmpty())
        path = askExportFileName(tr("Belichtungsreihe exportieren"), exportStartFolder(false), exportBaseName(),
                                 QStringLiteral("Jpeg 8-Bit (*.jpg);;TIF 8-Bit (*.tif);;Webp 8-Bit (*.webp);;"
                                                "TIFF 16-Bit (*.tiff)"),
                                 QStringLiteral("TIFF 16-Bit (*.tiff)"));
    // The series is tested again because the dialogs above ran event loops in which it could have
    // changed.
    if (path.isEmpty() || !m_pExposureSeries)
        return;

    const bool toggled = enterFullSizeForExport();
    QStringList files;
    bool outOfMemory = false;
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(18, true);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Belichtungsreihe erzeugen"));
        PostProgressMessage(18, tr("Belichtungsreihe wird erzeugt."), 0, 0.0f);

        int w = 0, h = 0;
        // Fetched after the switch to full size, so w and h are those of the image to be written.
        // This buffer is only read here; the working copy is the one freed below.
        unsigned short* source = getDisplayedImage(&w, &h);
        // Six bytes a pixel: three channels of 16 bits. The product is formed in 64 bits, since
        // 30000 by 20000 pixels need 3,600,000,000 bytes, more than an int holds.
        unsigned short* work =
            source ? static_cast<unsigned short*>(MP_Alloc(quint64(w) * quint64(h) * 6u)) : nullptr;
        // A missing source image is not a lack of memory: it skips the loop, leaves the file list
        // empty and ends the method without a message.
        outOfMemory = source && !work;
        // One entry for each 16-bit value; the EV method leaves the table empty.
        std::vector<unsigned short> table(work && byGamma ? 65536 : 0);
        for (int i = 0; work && i < n; ++i) {
            const QString name = NumberedName(path, i + 1);
            int result = MP_SUCCESS;
            if (byGamma) {
                const float g = GammaExponent(range, i, n);
                std::printf("Creating Gamma: %f \r\n", double(g));
                MP_CalcGammaTable16(g, table.data());
                // Every exposure is computed from the untouched source into the same working
                // image, so no step builds on the one before and each must be written before the
                // next.
                MP_MT_ApplyTable16RGB48(source, work, w, h, table.data());
            } else {
                const float q = ExposureParameter(range, i, n);
                // Turns the parameter back into EV for the log: 0.65 gives 0.15 * 20 = 3.
                std::printf("Creating EV: %f -> param: %f \r\n", double((q - 0.5f) * 2.0f * 10.0f), double(q));
                MP_Params params;
                // Set up anew in each round, before the entries below are overwritten; series size
                // and image size are passed separately.
                MP_InitParams(&params, m_pExposureSeries->m_iWidth, m_pExposureSeries->m_iHeight, w, h);
                params.p[0][0] = q;
                params.p[1][0] = 0.5f;
                params.p[2][0] = 0.0f;
                params.p[2][1] = 100.0f;
                result = OpenCLManager::getInstance()->executeKernel("MP_calcPixelExposureValue", w, h, source,
                                                                     work, 6, 6, &params, -1, 0.0f, 0.0f, true, true);
                // A cancelled run returns without touching the working image.
                if (result == MP_SUCCESS && MP_GetCalcAbort())
                    result = MP_CALCABORTED;
            }
            if (result == MP_SUCCESS) {
                writeImageFile(name, work, 100, false, nullptr, w, h, QString(), nullptr);
                files.append(QDir::toNativeSeparators(name));
            } else {
                // A failed exposure is reported and the loop goes on. Numbers are not closed up,
                // so after a failure at the second one the files are 01, 03 and so on.
                AddProgressText(18,
                                tr("Belichtung konnte nicht berechnet werden:") + QLatin1Char(' ') +
                                    QDir::toNativeSeparators(name),
                                2);
            }
            std::printf("Exportiere %s\n", name.toUtf8().constData());
            SetProgressOfStep(18, float(i + 1) / float(n));
        }
        MP_Free(work);
        SetProgressOfStep(18, 1.0f);
    }
    // Reached with or without an error, so the preview and the view are back before any message
    // box appears.
    leaveFullSizeAfterExport(toggled);
    if (outOfMemory) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Nicht genug Arbeitsspeicher vorhanden."),
                          QString(), tr("Ok"));
        box.exec();
        return;
    }
    if (files.isEmpty())
        return;

    HDRMessageBox box(this, QMessageBox::Question, tr("Automatisch öffnen"),
                      tr("Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?"), tr("Ja"),
                      tr("Nein"));
    // One dimension over its limit is enough: 3840 by 2160 gets the large buttons, 1920 by 1080
    // the small ones.
    const bool large = MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
    box.setStyleSheet(large ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                            : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    if (box.isYesClicked())
        openExternalEditor(files);
}

// ---- series export -----------------------------------------------------------------------

void HDRMainWindow::exportExposureSeries()
{
    exportExposureSeries(QString());
}

// Writes one layer file per exposure, numbered in series order, and passes those that succeeded to
// the external editor without asking first.
void HDRMainWindow::exportExposureSeries(QString path)
{
    // Tested before anything else, so in plug-in mode neither the edit modes nor the view are
    // touched.
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(5);
        return;
    }
    leaveSeriesEditModes();
    if (!m_pExposureSeries)
        return;
    if (path.isEmpty())
        path = askExportFileName(tr("Bildsequenz exportieren"), exportStartFolder(false), exportBaseName(),
                                 QStringLiteral("TIF 8-Bit (*.tif);;TIFF 16-Bit (*.tiff)"),
                                 QStringLiteral("TIFF 16-Bit (*.tiff)"));
    CExposureSeries* series = m_pExposureSeries;
    if (path.isEmpty() || !series)
        return;

    const bool toggled = enterFullSizeForExport();
    QStringList files;
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(4);
        AddProgressText(4, tr("Bildsequenz wird exportiert."), 0);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildsequenz exportieren"));
        SetProgressOfStep(4, 0.0f);
        // Picks between two sets of buffers. Below 1.0 the exposure's own image and weights go
        // with the size of the series; otherwise the preview buffers go with the preview size of
        // that exposure. Buffers and size must come from the same set.
        const bool full = MP_GetPreviewScalingFactor() < 1.0f;
        const QString master = series->m_pMaster ? series->m_pMaster->GetFilePath() : QString();
        const int count = int(series->m_vExposures.size());
        for (int o = 0; o < count; ++o) {
            const CExposure* e = series->m_vExposures[o];
            const QString name = SeriesFiles::NumberedName(path, o + 1);
            // The argument "o > 0" is false for the first exposure alone.
            const bool written =
                full ? writeExposureLayerFile(name, e->m_pImage, e->m_pWeight, e->m_pManualWeight, series->m_iWidth,
                                              series->m_iHeight, o > 0, master)
                     : writeExposureLayerFile(name, e->m_pPreview, e->m_pWeightPreview, e->m_pManualWeightPreview,
                                              e->m_iPreviewWidth, e->m_iPreviewHeight, o > 0, master);
            std::printf("Exportiere %s\n", name.toUtf8().constData());
            SetProgressOfStep(4, float(o + 1) / float(count));
            // Unwritten files are left out of the list, so the editor is not started with a path
            // that failed.
            if (written)
                files.append(QDir::toNativeSeparators(name));
        }
        SetProgressOfStep(4, 1.0f);
    }
    // Called after the last buffer has been read, since toggling the preview mode ahead of that
    // would change the size in the middle of the export.
    leaveFullSizeAfterExport(toggled);
    if (!files.isEmpty())
        openExternalEditor(files);
}
