// Paths from outside: the command line, a second start's message and drops
// onto the main window. Whatever arrives is only read as text here; the
// roads it is handed to check the files themselves.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/neighbour_optionswindow.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/info_windows.h"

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

} // namespace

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
    InterpretReceivedMessage(message, false);
}

void HDRMainWindow::InterpretReceivedMessage(QString message, bool bStartup)
{
    const double stamp = MP_GetTimestamp();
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
                return m_pOptionsWindow && m_pOptionsWindow->m_pShowImagePreparationCheckBox->isChecked();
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
                    raw->uncheckAllGroups();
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

            for (const char* entry : c_MessageImageExtensions) {
                const QString ext = QLatin1String(entry);
                const qsizetype count = lower.count(ext);
                if (count == 1 && lower.endsWith(ext)) {
                    message = localPathFromOutside(message);
                    activateWindow();
                    raise();
                    m_bWelcomeShown = true;
                    if (m_pExposureSeries)
                        lockedResetProject();
                    countStatistic(QStringLiteral("m_iSingleImagesLoaded"), 1);
                    loadExposureLatitude({ message }, true);
                    message.clear();
                    lower.clear();
                    if (ext == QLatin1String(".ppm") || ext == QLatin1String(".pfm"))
                        countStatistic(QStringLiteral("m_iImagesFromPlugin"), 1);
                } else if (count >= 2) {
                    restoreGroups();
                    // Each path runs up to and including the next occurrence;
                    // the blank after it separates.
                    QStringList paths;
                    qsizetype from = 0;
                    for (qsizetype i = 0; i < count; ++i) {
                        const qsizetype at = lower.indexOf(ext, from);
                        if (at < 0)
                            break;
                        paths << localPathFromOutside(message.mid(from, at + ext.size() - from));
                        from = at + ext.size() + 1;
                    }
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
                m_pBatchWindow->setDroppedFolder(path);
            QTimer::singleShot(10, this, &HDRMainWindow::exposureSeriesBrowse);
        } else {
            countStatistic(QStringLiteral("m_iDragDropLoadImage"), 1);
            loadImage(path, true);
        }
    } else if (paths.size() > 1) {
        const int n = int(paths.size());
        countStatistic(QStringLiteral("m_iDragDropLoadSeries"), 1);
        countStatistic(QStringLiteral("m_iExposureSeriesImagesLoaded"), n);
        countStatistic(QStringLiteral("m_iSeriesHighestImageAmount"), n);
        loadExposureLatitude(paths, true);
    }
}
