// Recovery projects: unsaved work kept at a signal's end or after a fatal
// error, offered at the next start without paths. The first is
// "Recover.tarvoProject"; while a project (or what is left of one) lies at a
// name, the work goes under the next free "Recover <n>.tarvoProject", so work
// kept by an earlier run is never written over before it was offered.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/file_helpers.h"
#include "foundation/file_lock.h"
#include "gui/shell/project_save_files.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>

#include <sys/stat.h>

using GUI::LogLine;

namespace {

// Names "Recover", "Recover 2" .. "Recover 1000".
constexpr int c_iRecoveryNames = 1000;

QString RecoveryName(int number)
{
    return number <= 1 ? QStringLiteral("Recover") : QStringLiteral("Recover %1").arg(number);
}

// Anything at the path, a dangling link included.
bool PathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool IsLargeQuestionScreen()
{
    return MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
}

void StartLogLine(const QString& line)
{
    std::cout << line.toUtf8().constData() << std::endl;
}

// A project file as it stood when offered: a save since then put another
// file at the name.
struct SFileStamp
{
    bool bPresent = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 iModifiedNs = 0;
    bool operator==(const SFileStamp&) const = default;
};

SFileStamp StampOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return { true, st.st_dev, st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
}

// Whether another program holds the lock of the recovery's name now (a
// save at that name is running). A holder always has its file at the name.
bool SavedByAnotherProgram(const QString& project)
{
    const QString path = ProjectFiles::SNames::Of(project).lock;
    if (ProjectFiles::EntryAt(path) == ProjectFiles::eMISSING)
        return false;
    Helper::CFileLock lock(path);
    if (lock.acquire(0) == Helper::CFileLock::eBUSY) {
        if (!lock.holderNotice().isEmpty())
            LogLine(QStringLiteral("Recovery project lock held: ") + lock.holderNotice());
        return true;
    }
    // An empty file holds no one's note.
    lock.release(lock.held() && lock.foundNote().isEmpty());
    return false;
}

// Removes a recovery under its name's lock: the project file, then its data
// folder, neither followed if a link, and only while the project file is the
// one offered. Otherwise everything stays and the reason is logged.
void RemoveRecovery(const QString& project, const QString& data, const SFileStamp& offered)
{
    const ProjectFiles::SNames names = ProjectFiles::SNames::Of(project);
    Helper::CFileLock lock(names.lock);
    QString why;
    const Helper::CFileLock::EResult taken = lock.acquire(HDRMainWindow::lockWaits().recoveryMs, &why);
    if (taken == Helper::CFileLock::eBUSY) {
        LogLine(QStringLiteral("Recovery project kept, another program saves at its name: ") + project +
                (lock.waitEnded() ? QStringLiteral(" (the wait ended, the program ends)") : QString()));
        if (!lock.holderNotice().isEmpty())
            LogLine(QStringLiteral("Recovery project lock held: ") + lock.holderNotice());
        return;
    }
    if (taken != Helper::CFileLock::eLOCKED) {
        LogLine(QStringLiteral("Recovery project kept, its lock cannot be taken: ") + names.lock +
                QStringLiteral(" (") + why + QLatin1Char(')'));
        return;
    }
    if (StampOf(project) != offered) {
        LogLine(QStringLiteral("Recovery project kept, another one was saved at its name: ") + project);
    } else if (Helper::RemoveTree(project)) {
        // A file at the data folder's name is not the recovery's.
        const QFileInfo folder(data);
        if ((folder.isSymLink() || folder.isDir()) && !Helper::RemoveTree(data))
            LogLine(QStringLiteral("Recovery project data not removed: ") + data);
    } else {
        LogLine(QStringLiteral("Recovery project not removed: ") + project);
    }
    // A cut save's note stays while its parts do; a file at the lock's name
    // that holds no note is not ours.
    const QByteArray note = lock.foundNote();
    lock.release(ProjectFiles::IsSaveNote(note) &&
                 !(ProjectFiles::ReadJournal(note).bPresent && !ProjectFiles::Leftovers(names).isEmpty()));
}

} // namespace

QStringList HDRMainWindow::recoveryProjects() const
{
    static const QRegularExpression c_Name(QStringLiteral("^Recover(?: ([1-9][0-9]{0,3}))?\\.tarvoProject$"));
    struct SFound
    {
        QString strPath;
        QDateTime time;
        int iNumber;
    };
    QList<SFound> found;
    const QDir folder(m_strUserDataPath);
    const QStringList names = folder.entryList({ QStringLiteral("Recover*.tarvoProject") },
                                               QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = c_Name.match(name);
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).isEmpty() ? 1 : match.captured(1).toInt();
        if (!match.captured(1).isEmpty() && (number < 2 || number > c_iRecoveryNames))
            continue;
        // Only a project file of its own: no link, pipe or file with
        // another name elsewhere (a hard link).
        const QFileInfo info(m_strUserDataPath + name);
        if (ProjectFiles::EntryAt(info.filePath()) != ProjectFiles::eFILE)
            continue;
        found.push_back({ m_strUserDataPath + name, info.lastModified(), number });
    }
    // Newest first; written within one clock tick, the higher number is the later.
    std::sort(found.begin(), found.end(), [](const SFound& a, const SFound& b) {
        return a.time != b.time ? a.time > b.time : a.iNumber > b.iNumber;
    });
    QStringList paths;
    for (const SFound& entry : std::as_const(found))
        paths << entry.strPath;
    return paths;
}

void HDRMainWindow::settleRecoveryProjects()
{
    // Every recovery name with a project file, a data folder or a save's
    // leftover at it (a first save cut short has no project file yet; one
    // cut right after it took its lock left only the hidden lock file).
    // Only names this program writes: "Recover", "Recover 2" .. "Recover
    // 1000"; anything else is the user's.
    static const QRegularExpression c_Part(QStringLiteral(
        "^(?:(Recover(?: ([1-9][0-9]{0,3}))?)\\.(?:tarvoProject(?:\\.new)?|tarvodata(?:\\.new|\\.old)?)|"
        "\\.(Recover(?: ([1-9][0-9]{0,3}))?)\\.tarvoProject\\.lock)$"));
    const QStringList names =
        QDir(m_strUserDataPath)
            .entryList({ QStringLiteral("Recover*"), QStringLiteral(".Recover*") },
                       QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList projects;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = c_Part.match(name);
        const QString base = match.captured(1).isEmpty() ? match.captured(3) : match.captured(1);
        const QString number = match.captured(1).isEmpty() ? match.captured(4) : match.captured(2);
        if (!number.isEmpty() && (number.toInt() < 2 || number.toInt() > c_iRecoveryNames))
            continue;
        const QString project = match.hasMatch() ? base + QStringLiteral(".tarvoProject") : QString();
        if (!project.isEmpty() && !projects.contains(project))
            projects << project;
    }
    for (const QString& project : std::as_const(projects))
        settleProjectFiles(m_strUserDataPath + project);
}

QString HDRMainWindow::recoveryProjectPathForWrite() const
{
    if (!m_strRecoveryWritten.isEmpty())
        return m_strRecoveryWritten;
    for (int number = 1; number <= c_iRecoveryNames; ++number) {
        const QString path = m_strUserDataPath + RecoveryName(number) + QStringLiteral(".tarvoProject");
        const QString data = projectDataFolder(path);
        // The save's temporary and old names count too: a cut save's parts
        // are someone's work.
        if (!PathTaken(path) && !PathTaken(path + QStringLiteral(".new")) && !PathTaken(data) &&
            !PathTaken(data + QStringLiteral(".new")) && !PathTaken(data + QStringLiteral(".old")) &&
            !PathTaken(ProjectFiles::SNames::Of(path).lock))
            return path;
    }
    return QString();
}

QString HDRMainWindow::keepWorkAsRecovery(QString* failedPath, QString* reason)
{
    const QString path = recoveryProjectPathForWrite();
    if (path.isEmpty()) {
        if (failedPath)
            *failedPath = m_strUserDataPath + RecoveryName(c_iRecoveryNames) + QStringLiteral(".tarvoProject");
        if (reason)
            *reason = QStringLiteral("every recovery name is taken");
        return QString();
    }
    if (!saveRecoveryProject(path, failedPath, reason))
        return QString();
    m_strRecoveryWritten = path;
    return path;
}

void HDRMainWindow::offerRecoveryProjects()
{
    // Declined ones go; one accepted that fails to load stays for the next
    // start. Once one is loaded the rest are not asked about and stay too,
    // and so does every one left when a signal ends the program.
    const QStringList projects = recoveryProjects();
    bool opened = false;
    for (const QString& project : projects) {
        if (m_iEndSignal != 0 || opened) {
            LogLine(QStringLiteral("Recovery project kept for the next start: ") + project);
            continue;
        }
        // Another program saves at its name: neither asked about nor touched.
        if (SavedByAnotherProgram(project)) {
            LogLine(QStringLiteral("Recovery project kept for the next start, another program saves at its name: ") +
                    project);
            continue;
        }
        const SFileStamp offered = StampOf(project);
        LogLine(QStringLiteral("Recovery project offered: ") + project);
        HDRMessageBox box(this, QMessageBox::Question, tr("Automatisch gespeichertes Projekt"),
                          tr("Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?"),
                          tr("Ja"), tr("Nein"));
        box.setYesDefault();
        box.setStyleSheet(IsLargeQuestionScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                                  : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        // Rejected for the end: not answered.
        if (m_iEndSignal != 0) {
            LogLine(QStringLiteral("Recovery project kept for the next start: ") + project);
            continue;
        }
        const QString data = projectDataFolder(project);
        if (!box.isYesClicked()) {
            if (QFileInfo::exists(project))
                RemoveRecovery(project, data, offered);
            continue;
        }
        // The user folder's name holds blanks: the recovery project is
        // opened as one path, not split like a command line.
        opened = openPathList({ project }, true);
        refreshWindowTitle();
        if (!QFileInfo::exists(project))
            continue;
        if (opened && m_iEndSignal == 0) {
            RemoveRecovery(project, data, offered);
        } else if (opened) {
            // Loaded while the program ends: nobody worked on it.
            LogLine(QStringLiteral("Recovery project kept for the next start: ") + project);
        } else {
            StartLogLine(QStringLiteral("Recovery project not loaded, kept: ") + project);
            HDRMessageBox notice(this, QMessageBox::Warning, tr("Automatisch gespeichertes Projekt"),
                                 tr("Das automatisch gespeicherte Projekt konnte nicht geladen werden. Es bleibt "
                                    "erhalten und wird beim nächsten Start erneut angeboten."),
                                 QString(), tr("Ok"));
            if (m_iEndSignal == 0)
                notice.exec();
        }
    }
    if (!opened) {
        if (m_iEndSignal == 0)
            InterpretReceivedMessage(QString(), true);
        refreshWindowTitle();
    } else if (m_iEndSignal == 0) {
        m_strProjectPath.clear();
        saveProjectAct->setEnabled(true);
        refreshWindowTitle();
    }
}
