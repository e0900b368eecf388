#include "foundation/file_helpers.h"

#include "foundation/running_work.h"
#include "foundation/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Helper {

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFile::exists(path);
}

bool IsLaunchableProgram(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.isExecutable();
}

bool FileHasContent(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.size() > 0;
}

bool RemoveFile(const QString& path)
{
    if (!FileExists(path))
        return false;
    return QFile::remove(path);
}

namespace {

// Removes the entries of the folder open at fd (closed here); the folder
// itself stays.
bool RemoveEntriesAt(int fd)
{
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int at = ::dirfd(dir);
    bool ok = true;
    for (const std::string& name : names) {
        struct stat st;
        if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ok = sub >= 0 && RemoveEntriesAt(sub) && ok;
            ok = ::unlinkat(at, name.c_str(), AT_REMOVEDIR) == 0 && ok;
        } else if (::unlinkat(at, name.c_str(), 0) != 0 && errno != ENOENT) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

} // namespace

bool RemoveTree(const QString& path)
{
    QString name = path;
    // "link/" would name what the link points to.
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (name.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(name);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(native.constData()) == 0 || errno == ENOENT;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool emptied = RemoveEntriesAt(fd);
    return ::rmdir(native.constData()) == 0 && emptied;
}

QString GetAppDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : folder;
}

QString GetAppDataPath()
{
    const QString folder = GetAppDataFolder();
    return folder.isNull() ? QString() : QDir::toNativeSeparators(folder);
}

QString GetUserFolder()
{
    QString home = qEnvironmentVariable("HOME_FOR_TESTS");
    if (home.isEmpty())
        home = QDir::homePath();
    return home + QLatin1Char('/') + QLatin1String(UserFolderName()) + QLatin1Char('/');
}

void SleepAndProcessEvents(int milliseconds, bool processEvents)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    // Repaints and timers only: user input waits for the event loop.
    if (processEvents)
        ProcessWorkEvents(false);
}

namespace {

// Streams source into a temporary file beside destination and renames it over
// destination only when the whole copy succeeded.
bool ReplaceFile(const QString& source, const QString& destination)
{
    QFile in;
    if (!OpenForReading(in, source, ReadLimit::SideFile))
        return false;
    Helper::CSafeFile out(destination);
    if (!out.open())
        return false;
    // Read until end of file (not atEnd(): some files report a size of 0).
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n < 0) {
            out.cancel();
            break;
        }
        if (n == 0)
            break;
        if (out.device()->write(chunk.constData(), n) != n) {
            out.cancel();
            break;
        }
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(destination, in.permissions());
    return true;
}

// What a copy meets: a folder, a symbolic link (copied as a link when it
// points at a folder or at nothing usable), a regular file, or anything else
// (FIFO, socket, device), which is skipped.
enum class EntryKind { Folder, FolderLink, BrokenLink, File, Other };

EntryKind KindOf(const QFileInfo& info)
{
    if (info.isSymLink()) {
        // QFileInfo follows the link: a loop or a missing target is neither.
        if (info.isDir())
            return EntryKind::FolderLink;
        return info.isFile() ? EntryKind::File : EntryKind::BrokenLink;
    }
    if (info.isDir())
        return EntryKind::Folder;
    return info.isFile() ? EntryKind::File : EntryKind::Other;
}

// Recreates the link at destination (an existing link is replaced only with
// overwrite; a real entry in its place is never replaced by a link).
bool CopyLink(const QFileInfo& src, const QString& destination, bool overwrite)
{
    const QFileInfo dst(destination);
    if (dst.isSymLink()) {
        if (!overwrite)
            return true;
        if (!QFile::remove(destination))
            return false;
    } else if (dst.exists()) {
        return true;
    }
    // the link's own text: symLinkTarget() is empty for a missing target
    const QByteArray target = QFile::encodeName(src.filePath());
    char text[4096];
    const ssize_t n = ::readlink(target.constData(), text, sizeof text - 1);
    if (n <= 0)
        return false;
    return ::symlink(QByteArray(text, int(n)).constData(), QFile::encodeName(destination).constData()) == 0;
}

// Copies one entry; a bad entry is reported and counted, and the copy goes
// on with the next one. False when anything failed.
bool CopyTree(const QString& source, const QString& destination, bool overwrite, bool createParents)
{
    const QFileInfo src(source);
    switch (KindOf(src)) {
    case EntryKind::Folder: {
        QFileInfo dst(destination);
        if (createParents && !dst.exists())
            QDir().mkpath(dst.absolutePath());
        if (!dst.isDir()) {
            if (!QDir(dst.absolutePath()).mkdir(dst.fileName())) {
                qWarning("Copy: folder %s could not be created", qUtf8Printable(destination));
                return false;
            }
        }
        const QFileInfoList entries = QDir(source).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        bool ok = true;
        for (const QFileInfo& entry : entries)
            ok = CopyTree(entry.filePath(), destination + QLatin1Char('/') + entry.fileName(), overwrite,
                          createParents) && ok;
        return ok;
    }
    case EntryKind::FolderLink:
    case EntryKind::BrokenLink:
        // Linked folders and links to nothing are copied as links, never followed.
        if (CopyLink(src, destination, overwrite))
            return true;
        qWarning("Copy: link %s could not be copied", qUtf8Printable(source));
        return false;
    case EntryKind::File:
        if ((QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) && !overwrite)
            return true;
        if (ReplaceFile(source, destination))
            return true;
        qWarning("Copy: file %s could not be copied", qUtf8Printable(source));
        return false;
    case EntryKind::Other:
        break;
    }
    qWarning("Copy: %s is no file, folder or link and was skipped", qUtf8Printable(source));
    return false;
}

// The canonical form of a path that may not exist yet: its nearest existing
// ancestor resolved (links included), the rest appended.
QString CanonicalPlannedPath(const QString& path)
{
    QString head = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList tail;
    while (!QFileInfo::exists(head)) {
        const QFileInfo info(head);
        if (info.isSymLink())
            break;  // a dangling link: nothing below it can be resolved
        tail.prepend(info.fileName());
        const QString parent = info.absolutePath();
        if (parent == head)
            break;
        head = parent;
    }
    const QString canonical = QFileInfo(head).canonicalFilePath();
    QString out = canonical.isEmpty() ? head : canonical;
    for (const QString& part : tail)
        out += QLatin1Char('/') + part;
    return QDir::cleanPath(out);
}

} // namespace

bool CopyRecursively(const QString& source, const QString& destination, bool overwrite, bool createParents)
{
    if (source.isEmpty() || destination.isEmpty())
        return false;
    const QFileInfo src(source);
    if (!src.exists() && !src.isSymLink())
        return false;
    if (src.isDir()) {
        // A destination inside the source (also through a link) would copy
        // itself without end: both sides are compared in canonical form.
        const QString srcPath = src.canonicalFilePath();
        const QString dstPath = CanonicalPlannedPath(destination);
        if (dstPath == srcPath || dstPath.startsWith(srcPath + QLatin1Char('/')))
            return false;
    }
    return CopyTree(source, destination, overwrite, createParents);
}

} // namespace Helper
