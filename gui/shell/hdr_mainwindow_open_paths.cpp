// Paths from outside: the command line, a second start's message and drops
// onto the main window. Whatever arrives is only read as text here; the
// roads it is handed to check the files themselves.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/file_guard.h"
#include "foundation/progress.h"
#include "foundation/running_work.h"
#include "foundation/screen.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_statistic.h"

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <iterator>

using GUI::LogLine;

namespace {

// Tested in this order; ".srw" twice, the second finds an emptied string.
const char* const c_MessageImageExtensions[] = {
    ".ppm", ".pfm", ".jpg", ".jpe",  ".jpeg", ".jif", ".tiff", ".tif", ".tif32", ".webp", ".bmp", ".png",
    ".psd", ".pcx", ".tga", ".exr",  ".hdr",  ".cr2", ".cr3",  ".crw", ".raf",   ".fff",  ".3fr", ".dng",
    ".kdc", ".dcr", ".mrw", ".nef",  ".nrw",  ".nrf", ".orf",  ".rw2", ".raw",   ".rwl",  ".pef", ".srw",
    ".sr2", ".srf", ".srw", ".pcd",  ".koa",  ".iff", ".lbm",  ".pict", ".pct",  ".pic",  ".sgi",
};
static_assert(std::size(c_MessageImageExtensions) == 47);

const QString c_RawDevelopmentSwitch = QStringLiteral("-rawdevelopment ");
const QLatin1String c_ProjectSuffix(".tarvoProject");

// The ask-to-save and RAW-development-allowed flags as they were, put back
// on every way out.
class CLoadFlagsGuard
{
public:
    CLoadFlagsGuard()
        : m_iRawAllowed(MP_GetRawDevelopmentAllowed())
        , m_iAskToSave(MP_GetAskToSave())
    {
    }
    ~CLoadFlagsGuard()
    {
        MP_UI_SetAskToSave(m_iAskToSave);
        MP_UI_SetRawDevelopmentAllowed(m_iRawAllowed);
    }
    CLoadFlagsGuard(const CLoadFlagsGuard&) = delete;
    CLoadFlagsGuard& operator=(const CLoadFlagsGuard&) = delete;

private:
    int m_iRawAllowed;
    int m_iAskToSave;
};

// Where the paths of a handed-over string end for one suffix: after the
// suffix, at a blank or at the end of the string.
QList<qsizetype> PathEnds(const QString& lower, const QString& ext)
{
    QList<qsizetype> ends;
    for (qsizetype at = lower.indexOf(ext); at >= 0; at = lower.indexOf(ext, at + 1)) {
        const qsizetype end = at + ext.size();
        if (end == lower.size() || lower.at(end) == QLatin1Char(' '))
            ends.append(end);
    }
    return ends;
}

} // namespace

bool HDRMainWindow::loadablePaths(const QStringList& paths, bool bStartup)
{
    // The open series is only given up for something that can be read.
    QString error;
    for (const QString& path : paths) {
        QString why;
        if (Helper::CheckReadableFile(path, Helper::ReadLimit::Image, &why))
            return true;
        if (error.isEmpty())
            error = why;
    }
    LogLine(QStringLiteral("Nothing to load: ") + error);
    if (!bStartup)
        showLoadRefused(error);
    return false;
}

QString HDRMainWindow::localPathFromOutside(const QString& path)
{
    if (!path.contains(QLatin1Char('\\')) || QFileInfo::exists(path))
        return path;
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

void HDRMainWindow::showLoadRefused(const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Information, tr("Ladevorgang abgelehnt"), text, QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.exec();
}

void HDRMainWindow::receiveMessage(const QString& message)
{
    LogLine(QStringLiteral("Message received: ") + message);
    // From a nested loop of running work: kept for its end, so the work
    // never waits on a box and no load starts inside it. Later strings
    // queue behind kept ones. A closed window opens nothing more.
    if (IsWorkRunning() || !m_lstKeptMessages.isEmpty() || m_bWindowClosed) {
        m_lstKeptMessages << message;
        if (m_bWindowClosed)
            LogLine(QStringLiteral("Message kept: the window has been closed"));
        else if (IsWorkRunning())
            LogLine(QStringLiteral("Message kept until the running work has ended: ") +
                    RunningWork().join(QStringLiteral(", ")));
        else
            LogLine(QStringLiteral("Message kept behind %1 earlier ones").arg(m_lstKeptMessages.size() - 1));
        if (!IsWorkRunning() && !m_bWindowClosed)
            QTimer::singleShot(0, this, &HDRMainWindow::runKeptMessages);
        return;
    }
    InterpretReceivedMessage(message, false);
}

void HDRMainWindow::InterpretReceivedMessage(QString message, bool bStartup)
{
    const double stamp = MP_GetTimestamp();
    // What the string opens is work, and so are its refusal boxes: a second
    // start's string arriving meanwhile is kept for its end.
    const CWorkScope work("hand-over");
    if (m_pBatchWindow && m_pBatchWindow->isVisible()) {
        showLoadRefused(tr("Der Ladevorgang konnte nicht während des Batch ausgeführt werden."));
        return;
    }
    if (g_pProgressThread != nullptr) {
        showLoadRefused(tr("Während einer Berechnung können keine neue Bilddaten geladen werden."));
        return;
    }
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }

    {
        const CLoadFlagsGuard flags;
        MP_UI_SetAskToSave(0);
        if (!message.isEmpty()) {
            HDRRAWDevelopmentWindow* const raw = m_pRAWDevelopmentWindow.get();
            const auto preparationShown = [this] {
                return m_pOptionsWindow && m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox->isChecked();
            };
            if (!preparationShown() && raw)
                raw->saveGroupStates();
            const bool rawSwitch = message.contains(c_RawDevelopmentSwitch);
            if (rawSwitch) {
                MP_UI_SetRawDevelopmentAllowed(1);
                message.remove(c_RawDevelopmentSwitch);
            } else if (preparationShown()) {
                MP_UI_SetRawDevelopmentAllowed(1);
            } else {
                MP_UI_SetRawDevelopmentAllowed(0);
                if (raw)
                    raw->uncheckGroups();
            }
            LogLine(message);
            const auto restoreGroups = [&] {
                if (!preparationShown() && raw)
                    raw->restoreGroupStates();
            };

            if (message.endsWith(c_ProjectSuffix)) {
                MP_UI_SetAskToSave(1);
                message = localPathFromOutside(message);
                LogLine(QStringLiteral("OpenProject: ") + message);
                activateWindow();
                raise();
                m_bWelcomeShown = true;
                openProject(message);
                message.clear();
            }

            LogLine(QStringLiteral("Command Line Load:") + message);
            QString lower = message.toLower();
            LogLine(QStringLiteral("Command Line Lower:") + lower);

            if (message.endsWith(QLatin1String(".lif")) && readHandOffFile(localPathFromOutside(message), bStartup)) {
                message.clear();
                lower.clear();
            }

            // A second start joins its arguments with blanks: a path ends at
            // an image suffix followed by a blank or by the end. A whole
            // string naming one file is that file, blanks and all.
            const bool wholeIsFile = !message.isEmpty() && QFileInfo(localPathFromOutside(message)).isFile();
            for (const char* entry : c_MessageImageExtensions) {
                const QString ext = QLatin1String(entry);
                const QList<qsizetype> ends = wholeIsFile ? QList<qsizetype>{} : PathEnds(lower, ext);
                const bool single =
                    wholeIsFile ? lower.endsWith(ext) : ends.size() == 1 && ends.first() == lower.size();
                if (single) {
                    message = localPathFromOutside(message);
                    if (!loadablePaths({ message }, bStartup)) {
                        message.clear();
                        lower.clear();
                        continue;
                    }
                    activateWindow();
                    raise();
                    m_bWelcomeShown = true;
                    if (m_pExposureSeries)
                        resetProjectForLoad();
                    countStatistic(QStringLiteral("m_iSingleImagesLoaded"), 1);
                    loadExposureLatitude({ message }, true);
                    message.clear();
                    lower.clear();
                    if (ext == QLatin1String(".ppm") || ext == QLatin1String(".pfm"))
                        countStatistic(QStringLiteral("m_iImagesFromPlugin"), 1);
                } else if (ends.size() >= 2) {
                    restoreGroups();
                    // Each path runs up to its end; the blank after it separates.
                    QStringList paths;
                    qsizetype from = 0;
                    for (const qsizetype end : ends) {
                        paths << localPathFromOutside(message.mid(from, end - from));
                        from = end + 1;
                    }
                    message.clear();
                    lower.clear();
                    if (!loadablePaths(paths, bStartup))
                        continue;
                    activateWindow();
                    raise();
                    m_bWelcomeShown = true;
                    loadExposureLatitude(paths, true);
                    message.clear();
                    lower.clear();
                }
            }
            if (!rawSwitch)
                restoreGroups();
        }
    }
    LogLine(QStringLiteral("InterpretReceivedMessage: ") + QString::number(MP_GetElapsedMs(stamp)) +
            QStringLiteral(" ms"));
}

void HDRMainWindow::dropEvent(QDropEvent* event)
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    const QMimeData* data = event->mimeData();
    if (data == nullptr || !data->hasUrls())
        return;
    event->acceptProposedAction();
    activateWindow();
    raise();
    // Only local files: a URL without one is passed over.
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (const QString path = url.toLocalFile(); !path.isEmpty())
            paths << path;
    if (paths.size() == 1) {
        const QString path = paths.first();
        LogLine(path);
        if (path.endsWith(c_ProjectSuffix)) {
            countStatistic(QStringLiteral("m_iDragDropLoadProject"), 1);
            openProject(path);
        } else if (path.endsWith(QLatin1String(".kraddon"))) {
            importAddon(path);
        } else if (path.endsWith(QLatin1String(".lif"))) {
            InterpretReceivedMessage(path, false);
        } else if (QDir(path).exists()) {
            countStatistic(QStringLiteral("m_iDragDropLoadFolder"), 1);
            if (m_pBatchWindow)
                m_pBatchWindow->setPendingSourcePath(path);
            QTimer::singleShot(10, this, &HDRMainWindow::exposureSeriesBrowse);
        } else {
            countStatistic(QStringLiteral("m_iDragDropLoadImage"), 1);
            loadImage(path, true);
        }
    } else if (paths.size() > 1) {
        const int n = int(paths.size());
        // A given list is not counted by the load itself: the drop counts the series once.
        countStatistic(QStringLiteral("m_iDragDropLoadSeries"), 1);
        countStatistic(QStringLiteral("m_iExposureSeriesLoaded"), 1);
        countStatistic(QStringLiteral("m_iExposureSeriesImagesLoaded"), n);
        countStatistic(QStringLiteral("m_iSeriesHighestImageAmount"), n);
        loadExposureLatitude(paths, true);
    }
}
