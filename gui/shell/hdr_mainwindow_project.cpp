// The project file and its data folder: the writer (everything under
// temporary names, swapped in only when complete), the check that judges a
// project before the open work is reset, the reader with the undo recovery,
// and the folder utilities that never follow a symbolic link.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_series.h"
#include "model/project.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kProjectVersion = 300;
constexpr int kVersionMajor = 6;
constexpr int kVersionMinor = 13;
constexpr int kVersionBuild = 4017;
constexpr int kSaveStep = 9;

QString ProgressTitle(const char* text)
{
    return QCoreApplication::translate("ProgressWindowTitle", text);
}

QString UndoFolderName(int index)
{
    return QString::asprintf("temp%d", index);
}

// A version key as a number, 0 when missing or not a number, kept within a
// range whose products fit 64 bits.
qint64 VersionPart(const QSettings& ini, const char* key)
{
    return std::clamp<qint64>(ini.value(QLatin1String(key)).toLongLong(), -1000000000LL, 1000000000LL);
}

// Renames a file or folder, replacing a file at the target (one atomic step).
bool RenamePath(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void PrintLine(const QString& line)
{
    std::printf("%s\n", line.toLatin1().constData());
    std::fflush(stdout);
}

}  // namespace

using GUI::LogLine;

qint64 HDRMainWindow::projectVersionNumber(qint64 major, qint64 minor, qint64 build)
{
    return (major * 100 + minor) * 100000 + build;
}

QString HDRMainWindow::projectDataFolder(const QString& projectPath)
{
    const QString folder = projectPath.left(projectPath.lastIndexOf(QLatin1Char('/')));
    const QString name = projectPath.mid(projectPath.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return folder + QLatin1Char('/') + (dot >= 0 ? name.left(dot) : name) + QStringLiteral(".tarvodata");
}

// ---- Checking ---------------------------------------------------------------------

HDRMainWindow::EProjectCheck HDRMainWindow::checkProjectFiles(const QString& path, QString* detail) const
{
    auto incomplete = [detail](const QString& why) {
        if (detail)
            *detail = why;
        return ePC_INCOMPLETE;
    };
    if (detail)
        detail->clear();
    const QString data = projectDataFolder(path);
    if (!QFileInfo(path).isFile() || !QFileInfo(data).isDir())
        return incomplete(QString());
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError || ini.allKeys().isEmpty())
        return incomplete(tr("Die Projektdatei kann nicht gelesen werden."));
    if (ini.value(QStringLiteral("Version")).toInt() > kProjectVersion)
        return ePC_INCOMPATIBLE;
    if (projectVersionNumber(VersionPart(ini, "VersionMajor"), VersionPart(ini, "VersionMinor"),
                             VersionPart(ini, "VersionBuild")) >
        projectVersionNumber(kVersionMajor, kVersionMinor, kVersionBuild))
        return ePC_TOO_NEW;
    QString why;
    if (!CExposureSeries::CheckProjectFiles(&ini, data, &why))
        return incomplete(why);
    return ePC_OK;
}

void HDRMainWindow::showProjectRefusal(EProjectCheck result, const QString& detail)
{
    if (result == ePC_OK)
        return;
    if (!detail.isEmpty())
        LogLine(QStringLiteral("Project refused: ") + detail);
    if (result == ePC_INCOMPLETE) {
        QMessageBox box(QMessageBox::Warning, tr("Warnung"), tr("Projektdateien unvollständig."), QMessageBox::Cancel,
                        this);
        box.setInformativeText(detail);
        box.exec();
        return;
    }
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                      result == ePC_INCOMPATIBLE ? tr("Projektdateien sind nicht kompatibel.")
                                                 : tr("Projektversion ist nicht kompatibel."),
                      QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

// ---- Writing --------------------------------------------------------------------

bool HDRMainWindow::writeProject()
{
    QString failedPath;
    if (!writeProjectFiles(m_strProjectPath, &failedPath)) {
        HDRMessageBox box(this, QMessageBox::Critical, tr("Projekt speichern"),
                          tr("Dateifehler:") + QLatin1Char(' ') + failedPath + QLatin1Char(' ') +
                              tr("konnte nicht erstellt werden"),
                          QString(), tr("Ok"));
        box.exec();
        return false;
    }
    saveProjectAct->setEnabled(false);
    refreshWindowTitle();
    return true;
}

bool HDRMainWindow::saveRecoveryProject(QString path)
{
    if (saveProjectAsAct == nullptr || !saveProjectAsAct->isEnabled() || m_pExposureSeries == nullptr)
        return false;
    QString failedPath;
    return writeProjectFiles(path, &failedPath);
}

bool HDRMainWindow::writeProjectFiles(const QString& path, QString* failedPath)
{
    m_iSaveMode = 8;
    const QString newIni = path + QStringLiteral(".new");
    const QString newData = projectDataFolder(path) + QStringLiteral(".new");
    *failedPath = path;
    bool ok = false;
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(kSaveStep);
        SetProgressTitle(ProgressTitle("Projekt speichern"));
        SetProgressOfStep(kSaveStep, 0.001f);
        ok = !path.isEmpty() && writeProjectParts(path, newIni, newData, failedPath) &&
             swapInProject(path, newIni, newData, failedPath);
        if (!ok) {
            removeDir(newData);
            QFile::remove(newIni);
            AddProgressText(kSaveStep,
                            tr("Dateifehler:") + QLatin1Char(' ') + *failedPath + QLatin1Char(' ') +
                                tr("konnte nicht erstellt werden"),
                            2);
        }
        SetProgressOfStep(kSaveStep, 1.0f);
    }
    if (!ok)
        LogLine(QStringLiteral("Project not written: ") + path);
    return ok;
}

bool HDRMainWindow::writeProjectParts(const QString& path, const QString& iniPath, const QString& dataFolder,
                                      QString* failedPath)
{
    const QString data = projectDataFolder(path);
    // Leftovers of an interrupted save go first.
    if ((QFileInfo::exists(iniPath) && !QFile::remove(iniPath)) || !removeDir(dataFolder)) {
        *failedPath = QFileInfo::exists(iniPath) ? iniPath : dataFolder;
        return false;
    }
    // Something other than a folder where the data folder belongs.
    const QFileInfo dataInfo(data);
    if (dataInfo.exists() && !dataInfo.isDir()) {
        *failedPath = data;
        return false;
    }
    if (!QDir().mkdir(dataFolder)) {
        *failedPath = path.left(path.lastIndexOf(QLatin1Char('/')));
        return false;
    }

    {
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Version"), kProjectVersion);
        ini.setValue(QStringLiteral("VersionMajor"), kVersionMajor);
        ini.setValue(QStringLiteral("VersionMinor"), kVersionMinor);
        ini.setValue(QStringLiteral("VersionBuild"), kVersionBuild);
        ini.setValue(QStringLiteral("PostProcessing"),
                     m_pExposureSeriesDock != nullptr && !m_pExposureSeriesDock->isVisible());
        ini.setValue(QStringLiteral("SaveMode"), m_iSaveMode);
        ini.setValue(QStringLiteral("IsActualProjectUndo"), m_bIsActualProjectUndo);
        ini.setValue(QStringLiteral("VideoIsLoaded"), m_bVideoLoaded);
        ini.setValue(QStringLiteral("VideoFilePath"), m_strVideoFilePath);
        ini.setValue(QStringLiteral("VideoFrameNr"), MP_GetVideoFrameNumber());
        ini.setValue(QStringLiteral("VideoDuration"), MP_GetVideoDuration());
        if (m_pSequencePlayer != nullptr) {
            const SSequencePlayerData& player = m_pSequencePlayer->GetPlayerData();
            ini.setValue(QStringLiteral("SequencePlayer/ePlayMode"), CSequencePlayer::PlayModeName(player.iPlayMode));
            ini.setValue(QStringLiteral("SequencePlayer/bImageBlend"), player.bImageBlend);
            ini.setValue(QStringLiteral("SequencePlayer/fSpeed"), player.fSpeed);
            ini.setValue(QStringLiteral("SequencePlayer/fDir"), player.fDir);
            ini.setValue(QStringLiteral("SequencePlayer/fSequencePosRel"), player.fSequencePosRel);
            ini.setValue(QStringLiteral("SequencePlayer/fWeightBlendRel"), player.fWeightBlendRel);
        }
        const bool parts = IProject::SaveAll(&ini, dataFolder);
        ini.sync();
        if (ini.status() != QSettings::NoError || !QFileInfo(iniPath).isFile()) {
            *failedPath = path;
            return false;
        }
        if (!parts) {
            *failedPath = data;
            return false;
        }
    }

    if (MP_GetUndoSave() != 0) {
        // Only the undo folders 0 .. level travel: the fresh folder holds no
        // stale ones from an older save with more levels.
        for (int i = 0; i <= m_iUndoLevel; ++i) {
            const QString source = m_strUserDataPath + UndoFolderName(i);
            const QString destination = dataFolder + QLatin1Char('/') + UndoFolderName(i);
            PrintLine(QStringLiteral("copyDir: ") + source + QStringLiteral(" -> ") + destination);
            if (!copyDir(source, destination, true))
                LogLine(QStringLiteral("Undo point not copied: ") + source);
            SetProgressOfStep(kSaveStep, 0.75f + 0.25f * float(i + 1) / float(m_iUndoLevel + 1));
        }
        QSettings timeline(dataFolder + QStringLiteral("/timeline.ini"), QSettings::IniFormat);
        timeline.setValue(QStringLiteral("undolevel"), m_iUndoLevel);
        timeline.sync();
        if (timeline.status() != QSettings::NoError) {
            *failedPath = data + QStringLiteral("/timeline.ini");
            return false;
        }
    }
    return true;
}

bool HDRMainWindow::swapInProject(const QString& path, const QString& newIni, const QString& newData,
                                  QString* failedPath)
{
    const QString data = projectDataFolder(path);
    const QString old = data + QStringLiteral(".old");
    if (!removeDir(old)) {
        *failedPath = old;
        return false;
    }
    const bool hadData = QFileInfo(data).isDir();
    if (hadData && !RenamePath(data, old)) {
        *failedPath = data;
        return false;
    }
    if (!RenamePath(newData, data)) {
        if (hadData)
            RenamePath(old, data);
        *failedPath = data;
        return false;
    }
    if (!RenamePath(newIni, path)) {
        RenamePath(data, newData);
        if (hadData)
            RenamePath(old, data);
        *failedPath = path;
        return false;
    }
    if (hadData && !removeDir(old))
        LogLine(QStringLiteral("Old project data kept: ") + old);
    return true;
}

// ---- Folder utilities -----------------------------------------------------------

bool HDRMainWindow::copyDir(QString source, QString destination, bool override)
{
    const QFileInfo top(source);
    if (!top.isDir() || top.isSymLink())
        return false;
    // The destination is made here, so a folder holding only files copies too.
    bool ok = QDir().mkpath(destination);
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink()) {
            LogLine(QStringLiteral("copyDir: link not followed: ") + entry.filePath());
        } else if (entry.isDir()) {
            ok = QDir().mkpath(target) && ok;
            ok = copyDir(entry.filePath(), target, override) && ok;
        } else {
            if (override && QFileInfo::exists(target))
                QFile::remove(target);
            ok = QFile::copy(entry.filePath(), target) && ok;
        }
    }
    return ok;
}

bool HDRMainWindow::removeDir(QString dirName)
{
    const QFileInfo top(dirName);
    // A link is removed as a link; its target is never touched.
    if (top.isSymLink())
        return QFile::remove(dirName);
    if (!top.isDir())
        return true;
    const QFileInfoList entries =
        QDir(dirName).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? removeDir(entry.filePath())
                                                                 : QFile::remove(entry.filePath());
        if (!removed)
            return false;
    }
    return QDir().rmdir(dirName);
}

bool HDRMainWindow::removeAllFilesInDir(QString dirName)
{
    const QFileInfo top(dirName);
    if (!top.isDir() || top.isSymLink())
        return true;
    const QFileInfoList entries =
        QDir(dirName).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            continue;
        if (!QFile::remove(entry.filePath()))
            return false;
    }
    return true;
}
