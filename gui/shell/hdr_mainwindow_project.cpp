// The project file and its data folder: the writer (everything under
// temporary names, swapped in only when complete), the settling of a save cut
// short, the check that judges a project before the open work is reset, the
// reader with the undo recovery, and the folder utilities that never follow a
// symbolic link.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "foundation/file_guard.h"
#include "foundation/file_lock.h"
#include "foundation/file_helpers.h"
#include "foundation/progress.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/shell/project_save_files.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"
#include "model/project.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cmath>
#include <vector>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int kProjectVersion = 300;
constexpr int kVersionMajor = 6;
constexpr int kVersionMinor = 13;
constexpr int kVersionBuild = 4017;
constexpr int kSaveStep = 9;
constexpr int kLoadStep = 10;
constexpr int kUndoStep = 16;
constexpr int kMaxUndoFolders = 50000;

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

void PrintLine(const QString& line)
{
    std::printf("%s\n", line.toLatin1().constData());
    std::fflush(stdout);
}

// How long an open waits for another program's save, a save for another's
// save or settling, and a recovery's removal for a save at its name.
std::atomic<int> g_iSettleWaitMs{ HDRMainWindow::SLockWaits().settleMs };
std::atomic<int> g_iSaveWaitMs{ HDRMainWindow::SLockWaits().saveMs };
std::atomic<int> g_iRecoveryWaitMs{ HDRMainWindow::SLockWaits().recoveryMs };

using ProjectFiles::EntryAt;

// With the lock held: what a cut save left, settled and logged.
ProjectFiles::SSettled SettleLocked(const ProjectFiles::SNames& names, const Helper::CFileLock& lock)
{
    const ProjectFiles::SSettled settled = ProjectFiles::Settle(names, ProjectFiles::ReadJournal(lock.foundNote()));
    if (!settled.bChanged && settled.kept.isEmpty())
        return settled;
    GUI::LogLine(QStringLiteral("Project save cut short, settled: ") + names.ini);
    if (!settled.bWhole)
        GUI::LogLine(QStringLiteral("Project save cut short, no whole project: ") + names.ini);
    if (!settled.kept.isEmpty())
        GUI::LogLine(QStringLiteral("Project save cut short, leftovers kept: ") + names.ini + QStringLiteral(": ") +
                     settled.kept.join(QStringLiteral(", ")));
    return settled;
}

}  // namespace

using GUI::LogLine;

HDRMainWindow::SLockWaits HDRMainWindow::lockWaits()
{
    return { g_iSettleWaitMs.load(), g_iSaveWaitMs.load(), g_iRecoveryWaitMs.load() };
}

HDRMainWindow::SLockWaits HDRMainWindow::setLockWaits(const SLockWaits& waits)
{
    const SLockWaits before = lockWaits();
    g_iSettleWaitMs = waits.settleMs;
    g_iSaveWaitMs = waits.saveMs;
    g_iRecoveryWaitMs = waits.recoveryMs;
    return before;
}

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
    QStringList kept;
    bool busy = false;
    auto incomplete = [detail, &kept](const QString& why) {
        if (detail) {
            *detail = why;
            // What a cut save left stays; the refusal names it.
            if (!kept.isEmpty())
                *detail += (why.isEmpty() ? QString() : QStringLiteral("\n")) +
                           tr("Neben dem Projekt liegen Teile einer unterbrochenen Speicherung, die unverändert "
                              "bleiben: %1")
                               .arg(kept.join(QStringLiteral(", ")));
        }
        return ePC_INCOMPLETE;
    };
    if (detail)
        detail->clear();
    QString unsettled;
    settleProjectFiles(path, &kept, &busy, &unsettled);
    if (busy)
        // unsettled: the holder file's program of another host, named.
        return incomplete(tr("Das Projekt %1 wird gerade von einem anderen Programm gespeichert. Bitte öffnen Sie "
                             "es erneut, wenn das Speichern beendet ist.")
                              .arg(path) +
                          (unsettled.isEmpty() ? QString() : QStringLiteral("\n") + unsettled));
    const QString data = projectDataFolder(path);
    if (!QFileInfo(path).isFile() || !QFileInfo(data).isDir()) {
        QStringList why;
        if (!unsettled.isEmpty())
            why << tr("Die Sperrdatei %1 kann nicht angelegt werden: %2")
                       .arg(ProjectFiles::SNames::Of(path).lock, unsettled);
        if (!QFileInfo(path).isFile())
            why << tr("Die Projektdatei %1 fehlt.").arg(path);
        else
            why << tr("Der Datenordner %1 des Projekts fehlt.").arg(data);
        return incomplete(why.join(QLatin1Char('\n')));
    }
    const Helper::CSettingsFile ini(path);
    if (ini.status() != QSettings::NoError || ini.allKeys().isEmpty())
        return incomplete(tr("Die Projektdatei kann nicht gelesen werden."));
    if (ini.value(QStringLiteral("Version")).toInt() > kProjectVersion)
        return ePC_INCOMPATIBLE;
    if (projectVersionNumber(VersionPart(ini, "VersionMajor"), VersionPart(ini, "VersionMinor"),
                             VersionPart(ini, "VersionBuild")) >
        projectVersionNumber(kVersionMajor, kVersionMinor, kVersionBuild))
        return ePC_TOO_NEW;
    // A data folder marked by another save than the INI's.
    const QString id = ini.value(QLatin1String(ProjectFiles::c_szDataIdKey)).toString().trimmed();
    const QString mark = ProjectFiles::MarkOf(data);
    if (!id.isEmpty() && !mark.isEmpty() && id != mark)
        return incomplete(
            tr("Der Datenordner %1 gehört zu einer anderen Speicherung als die Projektdatei %2.").arg(data, path));
    // The window's own values, read strictly as the series reads its own.
    const auto damaged = [&](const QString& key) {
        return incomplete(tr("Die Projektdatei %1 ist beschädigt: ungültiger Wert für %2.").arg(path, key));
    };
    bool flag = false;
    int number = 0;
    double real = 0.0;
    for (const char* key : {"PostProcessing", "VideoIsLoaded"})
        if (!ProjectValue::ReadBool(ini, QLatin1String(key), &flag))
            return damaged(QLatin1String(key));
    for (const char* key : {"SaveMode", "VideoFrameNr"})
        if (!ProjectValue::ReadInt(ini, QLatin1String(key), &number))
            return damaged(QLatin1String(key));
    if (!ProjectValue::ReadReal(ini, QStringLiteral("VideoDuration"), &real))
        return damaged(QStringLiteral("VideoDuration"));
    QString why;
    if (!CExposureSeries::CheckProjectFiles(&ini, data, &why))
        return incomplete(why);
    return ePC_OK;
}

bool HDRMainWindow::settleProjectFiles(const QString& path, QStringList* kept, bool* busy, QString* unsettled)
{
    if (kept)
        kept->clear();
    if (busy)
        *busy = false;
    if (unsettled)
        unsettled->clear();
    if (path.isEmpty())
        return false;
    const ProjectFiles::SNames names = ProjectFiles::SNames::Of(path);
    if (!ProjectFiles::AnyLeftover(names))
        return true;
    Helper::CFileLock lock(names.lock);
    QString why;
    const Helper::CFileLock::EResult taken = lock.acquire(g_iSettleWaitMs.load(), &why);
    if (taken == Helper::CFileLock::eBUSY) {
        LogLine(QStringLiteral("Project being saved by another program, not settled: ") + path +
                (lock.waitEnded() ? QStringLiteral(" (the wait ended, the program ends)") : QString()));
        if (!lock.holderNotice().isEmpty())
            LogLine(QStringLiteral("Project lock held: ") + lock.holderNotice());
        if (busy)
            *busy = true;
        if (unsettled)
            *unsettled = lock.holderNotice();
        return false;
    }
    if (taken != Helper::CFileLock::eLOCKED) {
        LogLine(QStringLiteral("Project not settled, its lock cannot be taken: ") + names.lock + QStringLiteral(" (") +
                why + QLatin1Char(')'));
        // Nothing moved: what lies beside stays, and is named.
        if (kept)
            *kept = ProjectFiles::Leftovers(names);
        if (unsettled)
            *unsettled = why;
        return false;
    }
    if (lock.byHolderFile())
        LogLine(QStringLiteral("Project lock held by its holder file, no file locks here: ") + lock.holderPath());
    const ProjectFiles::SSettled settled = SettleLocked(names, lock);
    // A file at the lock's name that holds anything but a note is not ours.
    lock.release(!settled.bKeepNote && ProjectFiles::IsSaveNote(lock.foundNote()));
    if (kept)
        *kept = settled.kept;
    return settled.bWhole;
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
    QString reason;
    if (!writeProjectFiles(m_strProjectPath, &failedPath, &reason)) {
        HDRMessageBox box(this, QMessageBox::Critical, tr("Projekt speichern"),
                          tr("Dateifehler:") + QLatin1Char(' ') + failedPath + QLatin1Char(' ') +
                              tr("konnte nicht erstellt werden"),
                          QString(), tr("Ok"));
        box.setInformativeText(reason);
        box.exec();
        return false;
    }
    saveProjectAct->setEnabled(false);
    refreshWindowTitle();
    return true;
}

bool HDRMainWindow::saveRecoveryProject(QString path, QString* failedPath, QString* reason)
{
    if (saveProjectAsAct == nullptr || !saveProjectAsAct->isEnabled() || m_pExposureSeries == nullptr) {
        if (failedPath)
            *failedPath = path;
        if (reason)
            reason->clear();
        return false;
    }
    QString failed;
    QString why;
    const bool written = writeProjectFiles(path, &failed, &why);
    if (failedPath)
        *failedPath = written ? QString() : failed;
    if (reason)
        *reason = why;
    return written;
}

bool HDRMainWindow::writeProjectFiles(const QString& path, QString* failedPath, QString* reason)
{
    m_iSaveMode = 8;
    *failedPath = path;
    QString why;
    bool ok = false;
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(kSaveStep);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt speichern"));
        SetProgressOfStep(kSaveStep, 0.001f);
        if (!path.isEmpty()) {
            const ProjectFiles::SNames names = ProjectFiles::SNames::Of(path);
            Helper::CFileLock lock(names.lock);
            bool oldStands = true;
            bool keepNote = false;
            const QString id = ProjectFiles::NewId();
            const bool started = prepareProjectSave(names, id, &lock, failedPath, &why, &keepNote);
            ok = started && writeProjectParts(path, names.newIni, names.newData, id, failedPath, &why) &&
                 swapInProject(path, names.newIni, names.newData, failedPath, &oldStands);
            if (started && !ok && oldStands) {
                // Nothing of the failed save stays; the reason names the
                // files by the place they were meant for. Its INI goes
                // first: a cut removal leaves no new pair that could be
                // taken for whole.
                if (!ProjectFiles::RemovePart(names.newIni))
                    LogLine(QStringLiteral("Unfinished project file not removed: ") + names.newIni);
                if (!ProjectFiles::RemovePart(names.newData))
                    LogLine(QStringLiteral("Unfinished project data not removed: ") + names.newData);
            }
            // A save whose old project no longer stands keeps its note for
            // the settling of the next open, as do kept leftovers of another,
            // and parts of its own that could not be removed.
            keepNote = started ? !oldStands || !ProjectFiles::Leftovers(names).isEmpty() : keepNote;
            // Failures inside the new data are told by the place meant for it.
            if (started)
                why.replace(names.newData, names.data);
            lock.release(!keepNote);
        }
        if (!ok) {
            AddProgressText(kSaveStep,
                            tr("Dateifehler:") + QLatin1Char(' ') + *failedPath + QLatin1Char(' ') +
                                tr("konnte nicht erstellt werden"),
                            2);
            if (!why.isEmpty())
                AddProgressText(kSaveStep, why, 2);
        }
        SetProgressOfStep(kSaveStep, 1.0f);
    }
    if (!ok)
        LogLine(QStringLiteral("Project not written: ") + path +
                (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
    if (reason)
        *reason = ok ? QString() : why;
    return ok;
}

bool HDRMainWindow::prepareProjectSave(const ProjectFiles::SNames& names, const QString& id, Helper::CFileLock* lock,
                                       QString* failedPath, QString* reason, bool* keepNote)
{
    QString why;
    // The program's end (the window's close, a signal) asked in the wait's
    // events has cleared what the save needs, its undo points among them:
    // with the lock taken in that same pass the save does not go on. An end
    // asked before the wait (the recovery kept at a signal's end) saves.
    const auto ending = [this] { return m_iEndSignal != 0 || m_bWindowClosed; };
    const bool endedBefore = ending();
    const Helper::CFileLock::EResult taken = lock->acquire(g_iSaveWaitMs.load(), &why);
    if (taken == Helper::CFileLock::eLOCKED && !endedBefore && ending()) {
        LogLine(QStringLiteral("Project not saved, the program's end came during its lock wait: ") + names.ini);
        *failedPath = names.ini;
        *reason = tr("Das Projekt wurde nicht gespeichert: das Programm wurde beendet, während das Speichern auf "
                     "ein anderes Programm wartete.");
        // A note found stays for the settling of the next open.
        *keepNote = !lock->foundNote().isEmpty();
        return false;
    }
    if (taken != Helper::CFileLock::eLOCKED) {
        *failedPath = names.ini;
        if (taken == Helper::CFileLock::eBUSY && lock->waitEnded())
            LogLine(QStringLiteral("Project lock wait ended, the program ends: ") + names.lock);
        *reason = taken == Helper::CFileLock::eBUSY
                      ? tr("Das Projekt wird gerade von einem anderen Programm gespeichert.") +
                            (lock->holderNotice().isEmpty() ? QString() : QStringLiteral("\n") + lock->holderNotice())
                      : tr("Die Sperrdatei %1 kann nicht angelegt werden: %2").arg(names.lock, why);
        return false;
    }
    if (lock->byHolderFile())
        LogLine(QStringLiteral("Project lock held by its holder file, no file locks here: ") + lock->holderPath());
    const auto inTheWay = [&](const QString& name) {
        *failedPath = name;
        *reason = tr("%1 liegt an einem Namen, den das Speichern braucht, und stammt von keiner unterbrochenen "
                     "Speicherung dieses Programms. Bitte verschieben oder umbenennen Sie es.")
                      .arg(name);
        return false;
    };
    // A file at the lock's name that holds something else is the user's.
    if (!ProjectFiles::IsSaveNote(lock->foundNote())) {
        *keepNote = true;
        return inTheWay(names.lock);
    }
    // A save cut short before is completed or rolled back first: its
    // leftovers may hold the only whole copy.
    *keepNote = SettleLocked(names, *lock).bKeepNote;
    // The writer's names: a link or pipe there holds nothing and goes; a
    // file or folder that is no provable part of a cut save stays, and the
    // save does not start.
    for (const QString* name : { &names.newIni, &names.newData, &names.oldData }) {
        const ProjectFiles::EEntry at = EntryAt(*name);
        if (at == ProjectFiles::eMISSING)
            continue;
        struct stat st;
        const bool holdsNothing = ::lstat(QFile::encodeName(*name).constData(), &st) == 0 && !S_ISDIR(st.st_mode) &&
                                  !S_ISREG(st.st_mode);
        if (holdsNothing && Helper::RemoveTree(*name))
            continue;
        return inTheWay(*name);
    }
    // Only a folder, or a link that steps aside, can be the data folder.
    const ProjectFiles::EEntry data = EntryAt(names.data);
    if (data != ProjectFiles::eMISSING && data != ProjectFiles::eFOLDER && !QFileInfo(names.data).isSymLink()) {
        *failedPath = names.data;
        *reason = tr("%1 ist kein Ordner.").arg(names.data);
        return false;
    }
    // The note that proves this save's parts should it be cut short: its
    // id, and what stands at the names it replaces.
    const ProjectFiles::SWas oldData = data == ProjectFiles::eFOLDER
                                           ? ProjectFiles::SWas::Of(ProjectFiles::MarkOf(names.data))
                                           : ProjectFiles::SWas::None();
    const ProjectFiles::SWas oldIni = QFileInfo(names.ini).isFile()
                                          ? ProjectFiles::SWas::Of(ProjectFiles::IdOf(names.ini))
                                          : ProjectFiles::SWas::None();
    if (!lock->writeNote(ProjectFiles::JournalNote(id, oldData, oldIni), &why)) {
        *failedPath = names.ini;
        *reason = tr("Die Sperrdatei %1 kann nicht geschrieben werden: %2").arg(names.lock, why);
        return false;
    }
    *keepNote = false;
    return true;
}

bool HDRMainWindow::writeProjectParts(const QString& path, const QString& iniPath, const QString& dataFolder,
                                      const QString& dataId, QString* failedPath, QString* reason)
{
    const QString data = projectDataFolder(path);
    const ProjectFiles::SNames names = ProjectFiles::SNames::Of(path);
    if (!QDir().mkdir(dataFolder)) {
        *failedPath = path.left(path.lastIndexOf(QLatin1Char('/')));
        return false;
    }
    // The pending mark first: the folder is this save's from its start.
    if (!ProjectFiles::WritePending(dataFolder, dataId, reason)) {
        *failedPath = data + QLatin1Char('/') + QLatin1String(ProjectFiles::c_szPendingName);
        return false;
    }

    {
        // Written inside the new data folder and moved out when complete:
        // no temporary file of the writer lies beside the user's files.
        Helper::CSettingsFile ini(names.iniInData);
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
        ini.setValue(QLatin1String(ProjectFiles::c_szDataIdKey), dataId);
        if (m_pSequencePlayer != nullptr)
            WriteSequencePlayerState(&ini, m_pSequencePlayer->GetState());
        const bool parts = IProject::SaveAll(&ini, dataFolder);
        // A participant's own reason comes first: it is where the save broke.
        *reason = IProject::SaveFailureReason();
        QString why;
        if (!ini.save(&why) || ini.status() != QSettings::NoError || !QFileInfo(names.iniInData).isFile()) {
            if (reason->isEmpty())
                *reason = why;
            *failedPath = path;
            return false;
        }
        if (!parts) {
            *failedPath = path;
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
            // A project without an undo point its timeline names is not whole.
            if (!copyDir(source, destination, true)) {
                LogLine(QStringLiteral("Undo point not copied: ") + source);
                *failedPath = data + QLatin1Char('/') + UndoFolderName(i);
                *reason = tr("Der Undo-Punkt %1 konnte nicht kopiert werden.").arg(source);
                return false;
            }
            SetProgressOfStep(kSaveStep, 0.75f + 0.25f * float(i + 1) / float(m_iUndoLevel + 1));
        }
        Helper::CSettingsFile timeline(dataFolder + QStringLiteral("/timeline.ini"));
        timeline.setValue(QStringLiteral("undolevel"), m_iUndoLevel);
        if (!timeline.save(reason) || timeline.status() != QSettings::NoError) {
            *failedPath = data + QStringLiteral("/timeline.ini");
            return false;
        }
    }
    // Every file of the new data reaches the disk before the INI names it.
    QString unsynced;
    if (!Helper::SyncTree(dataFolder, &unsynced)) {
        *failedPath = unsynced.replace(dataFolder, data);
        *reason = tr("Die Datei %1 konnte nicht auf den Datenträger geschrieben werden.").arg(*failedPath);
        return false;
    }
    if (!ProjectFiles::Move(names.iniInData, iniPath)) {
        *failedPath = path;
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The mark comes last: a data folder holding it is whole.
    if (!ProjectFiles::Move(dataFolder + QLatin1Char('/') + QLatin1String(ProjectFiles::c_szPendingName),
                            dataFolder + QLatin1Char('/') + QLatin1String(ProjectFiles::c_szMarkName))) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        *failedPath = data + QLatin1Char('/') + QLatin1String(ProjectFiles::c_szMarkName);
        return false;
    }
    return true;
}

bool HDRMainWindow::swapInProject(const QString& path, const QString& newIni, const QString& newData,
                                  QString* failedPath, bool* oldStands)
{
    const QString data = projectDataFolder(path);
    const QString old = data + QStringLiteral(".old");
    *oldStands = true;
    // A link as the data folder steps aside as a link; its target is kept.
    const bool hadData = EntryAt(data) != ProjectFiles::eMISSING;
    if (hadData && !ProjectFiles::Move(data, old)) {
        *failedPath = data;
        return false;
    }
    if (!ProjectFiles::Move(newData, data)) {
        *oldStands = !hadData || ProjectFiles::Move(old, data);
        *failedPath = data;
        return false;
    }
    // The commit: from here on the project file names the new data.
    if (!ProjectFiles::Replace(newIni, path)) {
        *oldStands = ProjectFiles::Move(data, newData) && (!hadData || ProjectFiles::Move(old, data));
        *failedPath = path;
        return false;
    }
    if (hadData && !ProjectFiles::RemovePart(old))
        LogLine(QStringLiteral("Old project data kept: ") + old);
    return true;
}

// ---- Reading --------------------------------------------------------------------

void HDRMainWindow::readProject()
{
    const QString path = m_strProjectPath;
    const QString data = projectDataFolder(path);
    QString detail;
    const EProjectCheck check = checkProjectFiles(path, &detail);
    if (check != ePC_OK) {
        showProjectRefusal(check, detail);
        m_strProjectPath.clear();
        refreshWindowTitle();
        return;
    }
    Helper::CSettingsFile ini(path);
    m_iSaveMode = ini.value(QStringLiteral("SaveMode"), 3).toInt();
    PrintLine(QStringLiteral("Loading with Mode: ") + QString::number(m_iSaveMode));

    m_bVideoLoaded = ini.value(QStringLiteral("VideoIsLoaded"), false).toBool();
    m_strVideoFilePath = ini.value(QStringLiteral("VideoFilePath")).toString();
    MP_UI_SetVideoFrameNumber(ini.value(QStringLiteral("VideoFrameNr"), 0).toInt());
    {
        // A non-finite duration falls back as a missing one does.
        bool ok = false;
        const float duration = ini.value(QStringLiteral("VideoDuration"), 1.0).toFloat(&ok);
        MP_UI_SetVideoDuration(ok && std::isfinite(duration) ? duration : 1.0f);
    }
    // From a fresh record: the fields a project does not carry return to
    // their defaults; the values are sanitised.
    if (m_pSequencePlayer != nullptr)
        m_pSequencePlayer->SetState(ReadSequencePlayerState(&ini));

    // Callers reset first; a series still there is not read into.
    if (m_pExposureSeries != nullptr) {
        m_pShownExposure = nullptr;
        m_pCurrentPostProcessing = nullptr;
        delete m_pExposureSeries;
    }
    m_pExposureSeries = new CExposureSeries();
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(kLoadStep);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt laden"));
        SetProgressOfStep(kLoadStep, 0.001f);
        IProject::LoadAll(&ini, data);
    }
    if (m_pHDROperatorDock != nullptr) {
        m_pExposureSeries->m_strFusionOperator = m_pHDROperatorDock->getSelectedOperatorName();
        m_pHDROperatorDock->getOperatorParameters(m_pExposureSeries->m_fParams);
    }
    if (m_pExposureSeries->m_vExposures.isEmpty()) {
        newProject();
        return;
    }
    {
        const HDRProgressThread progress(1, getProgressDelay());
        m_pExposureSeries->HasCalcStateChanged(true);
        m_pExposureSeries->CalcHDR(false, true);
    }
    setupAfterLoad(true, ini.value(QStringLiteral("PostProcessing"), false).toBool(), false);
    saveProjectAct->setEnabled(false);
    if (QFileInfo::exists(data + QStringLiteral("/timeline.ini")))
        recoverUndoPoints(data);
    refreshWindowTitle();
}

void HDRMainWindow::recoverUndoPoints(const QString& dataFolder)
{
    const bool postProcessing = postProcessingAct != nullptr && postProcessingAct->isChecked();
    if (postProcessing && m_pPresetsDockWidget != nullptr)
        m_pPresetsDockWidget->stopPreviewCalculation();
    // The stored level is trusted only as far as the undo folders exist,
    // clamped in 64 bits before it becomes an int.
    const QString timelinePath = dataFolder + QStringLiteral("/timeline.ini");
    QString error;
    qint64 stored = -1;
    if (Helper::CheckSettingsFile(timelinePath, Helper::ReadLimit::Settings, &error))
        stored = Helper::CSettingsFile(timelinePath).value(QStringLiteral("undolevel"), 0).toLongLong();
    else
        AddProgressText(1, error, 2);
    int present = 0;
    while (present <= stored && present < kMaxUndoFolders &&
           QFileInfo(dataFolder + QLatin1Char('/') + UndoFolderName(present)).isDir())
        ++present;
    setUndoLevel(int(std::clamp<qint64>(stored, -1, present - 1)));
    const int level = m_iUndoLevel;
    if (level >= 0 && timelineWindowAct != nullptr && !timelineWindowAct->isChecked())
        timelineWindowAct->trigger();

    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(kUndoStep);
        SetProgressTitle(tr("Undo recovery"));
        SetProgressOfStep(kUndoStep, 0.0f);
        for (int i = 0; i <= level; ++i) {
            const QString source = dataFolder + QLatin1Char('/') + UndoFolderName(i);
            const QString destination = m_strUserDataPath + UndoFolderName(i);
            PrintLine(QStringLiteral("copyDir: ") + source + QStringLiteral(" -> ") + destination);
            removeDir(destination);
            copyDir(source, destination, true);
            SetProgressOfStep(kUndoStep, 0.8f * float(i + 1) / float(level + 1));
        }
        if (m_pTimelineDock != nullptr)
            m_pTimelineDock->clearEntries();
        // 160 x 120 RGB48; cleared for every entry, so a short or missing
        // file never shows the previous entry's picture.
        std::vector<unsigned short> thumbnail(HDRTimelineDockWidget::c_iThumbnailBytes / 2);
        for (int i = 0; i <= level; ++i) {
            const QString caption = HDRTimelineDockWidget::readUndoFolder(
                dataFolder + QLatin1Char('/') + UndoFolderName(i) + QLatin1Char('/'), thumbnail.data());
            if (m_pTimelineDock != nullptr)
                m_pTimelineDock->addEntry(thumbnail.data(), i, caption, i == level);
            SetProgressOfStep(kUndoStep, 0.8f + 0.2f * float(i + 1) / float(level + 1));
        }
        SetProgressOfStep(kUndoStep, 1.0f);
    }
    checkUndoStorage(false);
    if (postProcessing && m_pPresetsDockWidget != nullptr)
        m_pPresetsDockWidget->refreshPresetPreviews(true);
}

// ---- Opening and saving slots -------------------------------------------------------

QString HDRMainWindow::projectDialogFolder(QString* projects) const
{
    *projects = m_pOptionsWindow != nullptr ? m_pOptionsWindow->getDefaultPath(HDROptionsWindow::PATH_PROJECTS)
                                            : QString();
    return projects->isEmpty() ? readLastSetting(QStringLiteral("lastDialogPath")) : *projects;
}

bool HDRMainWindow::acceptProjectFile(const QString& path)
{
    QString detail;
    const EProjectCheck check = checkProjectFiles(path, &detail);
    showProjectRefusal(check, detail);
    return check == ePC_OK;
}

void HDRMainWindow::openProject(QString FilePath)
{
    // A named project is judged before the open work is touched.
    if (!FilePath.isEmpty() && !acceptProjectFile(FilePath))
        return;
    if (m_pExposureSeries != nullptr && !lockedResetProject())
        return;
    if (FilePath.isEmpty()) {
        QString projects;
        const QString start = projectDialogFolder(&projects);
        FilePath = QFileDialog::getOpenFileName(this, tr("Projekt laden"), start, m_strProjectFileFilter);
        if (!FilePath.isEmpty() && projects.isEmpty())
            writeLastSetting(FilePath, QStringLiteral("lastDialogPath"), true);
        countStatistic(QStringLiteral("m_iProjectsLoaded"), 1);
    }
    if (FilePath.isEmpty())
        return;
    m_strProjectPath = FilePath;
    readProject();
}

void HDRMainWindow::openProjectFromAction(QString FilePath)
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    openProject(FilePath);
}

void HDRMainWindow::exampleProject()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    const QObject* from = sender();
    const QString number = from != nullptr && from == example1Act   ? QStringLiteral("1")
                           : from != nullptr && from == example2Act ? QStringLiteral("2")
                                                                    : QString();
    const QString path = Helper::GetAppFolder() + QStringLiteral("/examples/") + QStringLiteral("tarvo/") + number +
                         QStringLiteral(".tarvoProject");
    LogLine(QStringLiteral("exampleProject: ") + path);
    // Judged before the open work is reset, like any other project.
    if (!acceptProjectFile(path))
        return;
    if (m_pExposureSeries != nullptr && !lockedResetProject())
        return;
    m_bExampleProject = true;
    openProject(path);
    if (m_strProjectPath != path)
        m_bExampleProject = false;
}

bool HDRMainWindow::saveProject()
{
    if (m_strProjectPath.isEmpty())
        return saveProjectAsChosen();
    if (m_bExampleProject) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Projekt überschreiben nicht nöglich"),
                          tr("Beispielprojekte können nicht überschrieben werden."), QString(), tr("Ok"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
        return false;
    }
    if (!writeProject())
        return false;
    addHistoryEntry(true);
    return true;
}

void HDRMainWindow::saveProjectAs()
{
    saveProjectAsChosen();
}

bool HDRMainWindow::saveProjectAsChosen()
{
    QString projects;
    const QString start = projectDialogFolder(&projects);
    QString name;
    if (m_bVideoLoaded) {
        const QString video = m_strVideoFilePath.left(m_strVideoFilePath.lastIndexOf(QLatin1Char('.')));
        name = video.mid(video.lastIndexOf(QLatin1Char('/')) + 1);
    } else if (m_pExposureSeries != nullptr) {
        name = m_pExposureSeries->GetResultFileName(30, false);
    }
    if (name.isEmpty())
        name = tr("MyProject");
    QString chosen = QFileDialog::getSaveFileName(this, tr("Projekt speichern"), start + QLatin1Char('/') + name,
                                                  m_strProjectFileFilter);
    if (chosen.isEmpty())
        return false;
    if (projects.isEmpty())
        writeLastSetting(chosen, QStringLiteral("lastDialogPath"), true);
    if (!chosen.endsWith(QStringLiteral(".tarvoProject")))
        chosen += QStringLiteral(".tarvoProject");
    // A failed write keeps the work under its old path.
    const QString previous = m_strProjectPath;
    m_strProjectPath = chosen;
    countStatistic(QStringLiteral("m_iProjectsSaved"), 1);
    if (!writeProject()) {
        m_strProjectPath = previous;
        refreshWindowTitle();
        return false;
    }
    addHistoryEntry(true);
    return true;
}

void HDRMainWindow::saveProjectUndo()
{
    if (!m_strProjectPath.isEmpty())
        writeProject();
    else
        saveProjectAs();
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
        } else if (!entry.isFile()) {
            // a pipe or device would block the copy for ever
            LogLine(QStringLiteral("copyDir: not a regular file, not copied: ") + entry.filePath());
            ok = false;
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
    // A link is removed as a link; its target is never touched. A file at
    // the name stays.
    QString name = dirName;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const QFileInfo top(name);
    if (!top.isSymLink() && !top.isDir())
        return true;
    return Helper::RemoveTree(name);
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
