// Loading a series: the files chosen or handed in, without obvious
// non-images, at most 2000, sorted, checked by the image library and handed
// to the series; then the window set up for it and a history entry written.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/screen.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "foundation/running_work.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/widgets/gui_filedialog.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/image_loader.h"
#include "model/shared_services.h"

#include <QFileDialog>
#include <QSet>
#include <QStatusBar>
#include <QPushButton>

namespace {

constexpr int c_iMaxSeriesFiles = 2000;

// Side files and documents that are never images; a plain suffix test.
bool IsSkippedFile(const QString& path)
{
    static const char* const c_Skip[] = { ".ini", ".txt", ".log", ".xmp",  ".tmp",  ".temp", ".exe", ".dll",
                                          ".nfo", ".info", ".xml", ".htm", ".html", ".doc",  ".docx", ".xmlx" };
    for (const char* suffix : c_Skip)
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// The progress log names each refused file; the status bar keeps the names
// of the chosen files that are not in the series once that window has closed.
void ShowRefusedFiles(HDRMainWindow& window, const QStringList& chosen)
{
    QSet<QString> loaded;
    if (const CExposureSeries* series = window.m_pExposureSeries)
        for (const CExposure* e : std::as_const(series->m_vExposures))
            loaded.insert(e->m_strFilePath);
    QStringList refused;
    for (const QString& path : chosen)
        if (!loaded.contains(path))
            refused << FileNameFromPath(path);
    if (refused.isEmpty())
        window.statusBar()->clearMessage();
    else
        window.statusBar()->showMessage(
            HDRMainWindow::tr("Nicht geladen: %1").arg(refused.join(QStringLiteral(", "))));
}

} // namespace

int HDRMainWindow::loadProgressSteps(int base) const
{
    const HDRRAWDevelopmentWindow* const raw = m_pRAWDevelopmentWindow.get();
    if (!raw)
        return base;
    const bool align = raw->isAlignment() && (raw->isAlignmentDisplacement() || raw->isAlignmentDetail() ||
                                              raw->isAlignmentMicroDetails());
    return base + int(align) + int(raw->isOptimize()) + int(raw->isDeGhost());
}

void HDRMainWindow::loadExposureLatitudeFromAction(QStringList FilePaths, bool bForceNewProject)
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    loadExposureLatitude(FilePaths, bForceNewProject);
}

void HDRMainWindow::loadExposureLatitude(QStringList FilePaths, bool bForceNewProject)
{
    // The dialog comes before the reset: a cancelled dialog keeps the open
    // series and its result.
    if (FilePaths.isEmpty()) {
        const QString seriesFolder = m_pOptionsWindow ? m_pOptionsWindow->getSeriesPath() : QString();
        QString folder = seriesFolder.isEmpty() ? readLastSetting(QStringLiteral("lastDialogPath")) : seriesFolder;
        if (folder.isEmpty())
            folder = GetPicturesLocation();
        QFileDialog dialog(this, tr("Bildsequenz laden"), folder, m_strOpenImageFilter);
        // "All supported images" gathers every pattern: the type box shows names only.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        const QString lastFilter = readLastFileFilter();
        if (!lastFilter.isEmpty())
            dialog.selectNameFilter(lastFilter);
        if (dialog.exec() == QDialog::Accepted)
            FilePaths = dialog.selectedFiles();
        writeLastFileFilter(GUI::SelectedNameFilter(dialog));
        if (!FilePaths.isEmpty()) {
            if (seriesFolder.isEmpty())
                writeLastSetting(FilePaths.first(), QStringLiteral("lastDialogPath"), true);
            const int chosen = int(FilePaths.size());
            countStatistic(QStringLiteral("m_iExposureSeriesLoaded"), 1);
            countStatistic(QStringLiteral("m_iExposureSeriesImagesLoaded"), chosen);
            countStatistic(QStringLiteral("m_iSeriesHighestImageAmount"), chosen);
        }
    }
    if (FilePaths.isEmpty())
        return;
    if (bForceNewProject && m_pExposureSeries && !resetProjectForLoad())
        return;
    // From here on the load is work: its nested loops take no command.
    const CWorkScope work("load");
    m_bLoadCancelled = false;

    QStringList paths;
    for (const QString& path : std::as_const(FilePaths))
        if (!IsSkippedFile(path))
            paths.append(path);
    if (paths.size() > c_iMaxSeriesFiles) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Hinweis"),
                          tr("Es können maximal %1 Bilder geladen werden.").arg(c_iMaxSeriesFiles), QString(),
                          tr("Ok"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                        : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
        paths = paths.mid(0, c_iMaxSeriesFiles);
    }
    paths.sort(Qt::CaseSensitive);

    VecSExp list;
    {
        const HDRProgressThread progress(1, 1000);
        CImageLoader loader;
        for (const QString& path : std::as_const(paths))
            loader.Add(path, false);
        loader.Run();
        for (qsizetype i = 0; i < paths.size(); ++i)
            if (i < loader.m_vecReadable.size() && loader.m_vecReadable[i]) {
                SExp exp;
                exp.strFilePath = paths[i];
                exp.pBitmap = nullptr;
                list.append(exp);
            }
    }
    if (!list.isEmpty())
        loadExposureLatitudeVecSExp(list, bForceNewProject);
    endSeriesReplacement(m_bLoadCancelled);
    ShowRefusedFiles(*this, paths);
}


bool HDRMainWindow::loadExposureLatitudeVecSExp(QVector<SExp>& vSExp, bool bForceNewProject)
{
    const CWorkScope work("load");
    m_bLoadCancelled = false;
    // A request left by earlier work (Esc in a playback) is not this load's;
    // while the program ends on a signal, the load stops at once.
    if (m_iEndSignal == 0)
        MP_UI_SetCancelRequest(0);
    if (!prepareExposureSeries()) {
        lockedResetProject();
        return false;
    }
    bool loaded = false;
    {
        const HDRProgressThread progress(loadProgressSteps(3), 0);
        m_pExposureSeries->SaveCalcState();
        loaded = m_pExposureSeries->LoadImages(vSExp);
    }
    if (!loaded) {
        // The series holds what it held before the load.
        m_bLoadCancelled = true;
        GUI::LogLine(QStringLiteral("Load cancelled: %1 images not loaded").arg(vSExp.size()));
        if (m_pExposureSeries->m_vExposures.isEmpty()) {
            m_pShownExposure = nullptr;
            m_pCurrentPostProcessing = nullptr;
            delete m_pExposureSeries;
            m_pExposureSeries = nullptr;
        } else if (m_iEndSignal == 0) {
            const HDRProgressThread progress(1, 0);
            m_pExposureSeries->CalcHDR(true, true);
            setupAfterLoad(false, false, bForceNewProject);
        }
        return false;
    }
    if (m_pExposureSeries->m_vExposures.isEmpty()) {
        m_pShownExposure = nullptr;
        m_pCurrentPostProcessing = nullptr;
        delete m_pExposureSeries;
        m_pExposureSeries = nullptr;
        return false;
    }
    const int motiv = m_pRAWDevelopmentWindow ? m_pRAWDevelopmentWindow->getImageType() : 0;
    countStatistic(QStringLiteral("m_iRawDevMotiv") + QString::number(motiv), 1);
    setupAfterLoad(false, false, bForceNewProject);
    addHistoryEntry(false);
    return true;
}
