/*
 * Replaces files by writing a hidden sibling and renaming it over the name. CSafeFile,
 * SaveFileSafely and SaveSettingsSafely differ in how the content gets into the sibling, but each
 * starts with SaveCreateSibling and ends in SaveSyncAndReplace, and failures are worded by
 * SaveFail. CSettingsFile lets QSettings work on a private copy in the temporary folder and passes
 * the bytes to SaveFileSafely when they have changed. SyncFolder and SyncTree stand apart and only
 * flush what is already in place.
 */
#include "foundation/safe_save.h"

#include "foundation/file_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Helper {

namespace {

// Returns false in every case, so a caller can report and leave in one statement; where a
// descriptor is returned, the comma operator turns that into -1. The two-argument arg fills both
// markers in one pass, so a "%2" inside a path is not replaced.
bool SaveFail(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QCoreApplication::translate("SafeSave", "Die Datei %1 konnte nicht gespeichert werden: %2")
                     .arg(QDir::toNativeSeparators(path), reason);
    return false;
}

QString SaveErrnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A new file beside path, opened for writing; its name goes to temp.
int SaveCreateSibling(const QString& path, QString* temp, QString* error)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    // lstat looks at the name itself, so a link to a folder is not refused here, only a real
    // folder.
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return SaveFail(error, path, QCoreApplication::translate("SafeSave", "ein Ordner hat diesen Namen")), -1;
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return SaveFail(error, path, QCoreApplication::translate("SafeSave", "der Ordner fehlt")), -1;
    // The sibling must lie in the same folder, because rename does not work across file systems.
    // For /data/a.ini the pattern is /data/.a.ini.XXXXXX, and mkostemp writes the chosen letters
    // into it.
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return SaveFail(error, path, SaveErrnoText(errno)), -1;
    // The earlier file's permissions stay (not those of a link's target).
    const mode_t mode = (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    *temp = QFile::decodeName(pattern);
    return fd;
}

bool SaveWriteAll(int fd, const char* data, qint64 size, int* code)
{
    while (size > 0) {
        // write may take less than it was given: if 4096 of 10000 bytes go out, the next round
        // starts at byte 4096 with 5904 left. An interrupted call is repeated from the same place,
        // and size 0 succeeds without writing.
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Flushes and closes a written descriptor; false (with errno in *code) when
// the write, the flush or the close failed. A full disk may only show at close.
bool SaveSyncAndClose(int fd, bool written, int* code, bool sync = true)
{
    bool ok = written;
    if (ok && sync && ::fsync(fd) != 0) {
        *code = errno;
        ok = false;
    }
    // The close runs even after a failure, so the descriptor is released in every case. Its own
    // error counts only when nothing failed before, which keeps the first cause in *code.
    if (::close(fd) != 0 && ok) {
        *code = errno;
        ok = false;
    }
    return ok;
}

// Flushes the folder's entries (a rename in it) to the disk.
bool SaveSyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Renames the written sibling over path; the sibling is flushed to the disk
// first unless that was done before its close (syncFile), the folder after
// it (syncFolder). The sibling is removed on failure.
bool SaveSyncAndReplace(const QString& temp, const QString& path, QString* error, bool syncFile, bool syncFolder)
{
    const QByteArray nativeTemp = QFile::encodeName(temp);
    // The code arrives by value, so the unlink cannot change the reason that is reported.
    const auto drop = [&](int code) {
        ::unlink(nativeTemp.constData());
        return SaveFail(error, path, SaveErrnoText(code));
    };
    if (syncFile) {
        // QSettings writes through a descriptor of its own, so the file is opened again by name;
        // fsync also works on a read-only descriptor.
        const int fd = ::open(nativeTemp.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return drop(errno);
        if (::fsync(fd) != 0) {
            // Kept before the close, which may overwrite errno.
            const int code = errno;
            ::close(fd);
            return drop(code);
        }
        if (::close(fd) != 0)
            return drop(errno);
    }
    if (std::rename(nativeTemp.constData(), QFile::encodeName(path).constData()) != 0)
        return drop(errno);
    if (syncFolder)
        SaveSyncFolder(QFileInfo(path).absolutePath());
    return true;
}

} // namespace

bool SyncFolder(const QString& folder)
{
    return SaveSyncFolder(folder);
}

namespace {

// dirFd is open on the folder named path; it is closed here.
bool SyncTreeAt(int dirFd, const QByteArray& path, QString* failed)
{
    // On success the stream owns dirFd, and closedir closes it at the end; only the failure branch
    // closes it directly. Until then dirFd still serves fstatat, openat and fsync.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        if (failed)
            *failed = QFile::decodeName(path);
        return false;
    }
    bool ok = true;
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QByteArray child = path + '/' + entry->d_name;
        if (S_ISDIR(st.st_mode)) {
            // Opened relative to dirFd and without following links, so a folder swapped for a link
            // since fstatat makes the open fail instead of leading out of the tree.
            const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 || !SyncTreeAt(fd, child, failed)) {
                // A failure deeper down has already filled in its own path: when a/b/c cannot be
                // flushed, failed keeps a/b/c and is not overwritten with a/b.
                if (fd < 0 && failed)
                    *failed = QFile::decodeName(child);
                ok = false;
                break;
            }
        } else if (S_ISREG(st.st_mode)) {
            // With O_NONBLOCK the open does not wait for a writer if the name has become a pipe
            // since fstatat.
            const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            const bool synced = fd >= 0 && ::fsync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
            if (!synced) {
                if (failed)
                    *failed = QFile::decodeName(child);
                ok = false;
                break;
            }
        }
    }
    // The folder's own entries last: its files' names reach the disk.
    if (ok && ::fsync(dirFd) != 0) {
        if (failed)
            *failed = QFile::decodeName(path);
        ok = false;
    }
    ::closedir(dir);
    return ok;
}

} // namespace

bool SyncTree(const QString& folder, QString* failed)
{
    const QByteArray native = QFile::encodeName(folder);
    // A link given as the folder itself is refused as well. The descriptor then belongs to
    // SyncTreeAt.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (failed)
            *failed = folder;
        return false;
    }
    return SyncTreeAt(fd, native, failed);
}

CSafeFile::CSafeFile(const QString& path, bool sync, bool syncFolder)
    : m_strPath(path), m_bSync(sync), m_bSyncFolder(sync && syncFolder)
{
}

CSafeFile::~CSafeFile()
{
    // Harmless after a commit, which has already reset the descriptor and the temporary name.
    cancel();
}

bool CSafeFile::open(QString* error)
{
    // Opening again drops a sibling that was never committed.
    cancel();
    if (m_strPath.isEmpty())
        return SaveFail(error, m_strPath, QCoreApplication::translate("SafeSave", "kein Dateiname"));
    m_iFd = SaveCreateSibling(m_strPath, &m_strTemp, error);
    if (m_iFd < 0)
        return false;
    // QFile only buffers over the descriptor. It must not close it, since commit still has to
    // flush it to the disk and check the close.
    if (!m_File.open(m_iFd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        const QString reason = m_File.errorString();
        cancel();
        return SaveFail(error, m_strPath, reason);
    }
    return true;
}

void CSafeFile::cancel()
{
    // Closed first, because QFile may still write its buffer to the descriptor.
    if (m_File.isOpen())
        m_File.close();
    if (m_iFd >= 0) {
        ::close(m_iFd);
        m_iFd = -1;
        ::unlink(QFile::encodeName(m_strTemp).constData());
    }
    m_strTemp.clear();
}

bool CSafeFile::commit(QString* error)
{
    // Also reached by a second commit or one after cancel; the file at the path is not touched
    // then.
    if (m_iFd < 0)
        return SaveFail(error, m_strPath, QCoreApplication::translate("SafeSave", "nicht geöffnet"));
    const bool flushed = m_File.flush() && m_File.error() == QFileDevice::NoError;
    // Read before the close, which clears the error text.
    const QString reason = m_File.errorString();
    m_File.close();
    int code = 0;
    const bool ok = SaveSyncAndClose(m_iFd, flushed, &code, m_bSync);
    // Descriptor and name are given up here, so a later cancel finds nothing to remove; from now
    // on the sibling is handled through the local temp.
    m_iFd = -1;
    const QString temp = m_strTemp;
    m_strTemp.clear();
    if (!ok) {
        ::unlink(QFile::encodeName(temp).constData());
        // After a failed QFile flush SaveSyncAndClose leaves code at 0, so the text kept from
        // QFile is used instead.
        return SaveFail(error, m_strPath, flushed ? SaveErrnoText(code) : reason);
    }
    // Flushed before the close (when synced): only the folder is left.
    return SaveSyncAndReplace(temp, m_strPath, error, false, m_bSyncFolder);
}

bool SaveFileSafely(const QString& path, const QByteArray& data, QString* error)
{
    if (path.isEmpty())
        return SaveFail(error, path, QCoreApplication::translate("SafeSave", "kein Dateiname"));
    QString temp;
    const int fd = SaveCreateSibling(path, &temp, error);
    if (fd < 0)
        return false;
    const QByteArray nativeTemp = QFile::encodeName(temp);
    int code = 0;
    const bool written = SaveWriteAll(fd, data.constData(), data.size(), &code);
    // If the write ran into a full disk, code already holds ENOSPC; written is false, so only the
    // close follows and code stays as it is.
    const bool ok = SaveSyncAndClose(fd, written, &code);
    if (!ok) {
        ::unlink(nativeTemp.constData());
        return SaveFail(error, path, SaveErrnoText(code));
    }
    return SaveSyncAndReplace(temp, path, error, false, true);
}

bool SaveSettingsSafely(const QString& path, const std::function<void(QSettings&)>& fill, bool keepPresent,
                        QString* error)
{
    if (path.isEmpty())
        return SaveFail(error, path, QCoreApplication::translate("SafeSave", "kein Dateiname"));
    QString temp;
    const int fd = SaveCreateSibling(path, &temp, error);
    if (fd < 0)
        return false;
    const QByteArray nativeTemp = QFile::encodeName(temp);
    bool copied = false;
    if (keepPresent) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            bool read = false;
            const QByteArray present = ReadCheckedFile(path, ReadLimit::Settings, &read);
            int code = 0;
            // Content that fails SettingsLinesComplete is not copied: the sibling stays empty and
            // fill starts without keys.
            if (read && SettingsLinesComplete(present) && !SaveWriteAll(fd, present.constData(), present.size(), &code)) {
                ::close(fd);
                ::unlink(nativeTemp.constData());
                return SaveFail(error, path, SaveErrnoText(code));
            }
            copied = read;
        }
    }
    // Closed before QSettings opens the sibling by name; a late write error can still show here.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(nativeTemp.constData());
        return SaveFail(error, path, SaveErrnoText(code));
    }
    if (copied) {
        // A present file that does not parse is not kept.
        const QSettings check(temp, QSettings::IniFormat);
        // Emptied, not removed, so the sibling keeps its name and permissions for the settings
        // written next.
        if (check.status() != QSettings::NoError && ::truncate(nativeTemp.constData(), 0) != 0) {
            const int code = errno;
            ::unlink(nativeTemp.constData());
            return SaveFail(error, path, SaveErrnoText(code));
        }
    }
    bool written = false;
    {
        // The block ends the QSettings object before the sibling is flushed and renamed. sync is
        // called explicitly because the destructor could not report a failure.
        QSettings settings(temp, QSettings::IniFormat);
        fill(settings);
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    if (!written) {
        ::unlink(nativeTemp.constData());
        return SaveFail(error, path, QCoreApplication::translate("SafeSave", "Schreibfehler"));
    }
    return SaveSyncAndReplace(temp, path, error, true, true);
}

namespace SafeSaveDetail {

CSettingsCopy::CSettingsCopy(const QString& path, qint64 maxBytes, bool readPresent)
    : m_strPath(path), m_iMaxBytes(maxBytes), m_Copy(QDir::tempPath() + QStringLiteral("/tarvo-settings-XXXXXX.ini"))
{
    struct stat st;
    // A missing file is no error: m_Saved and the read error both stay empty.
    if (readPresent && !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        bool read = false;
        m_Saved = ReadCheckedFile(path, maxBytes, &read, &m_strReadError);
        if (!read) {
            // A refused file counts as empty content. While no value is set, write compares empty
            // with empty and leaves that file alone.
            m_Saved.clear();
            qWarning().noquote() << m_strReadError;
        }
    }
    if (m_Copy.open() && m_Copy.write(m_Saved) == m_Saved.size() && m_Copy.flush()) {
        // The name is set only once the whole copy is written; write takes an empty name as the
        // sign that there is no working copy.
        m_strCopyName = m_Copy.fileName();
        m_Copy.close();
    }
}

} // namespace SafeSaveDetail

// The base order also matters at the end: QSettings is destroyed first, while its private copy
// still exists.
CSettingsFile::CSettingsFile(const QString& path, qint64 maxBytes, EStart start)
    : CSettingsCopy(path, maxBytes, start == Present), QSettings(m_strCopyName, QSettings::IniFormat)
{
}

CSettingsFile::~CSettingsFile()
{
    // Only what changed after the last save; a failed save is not repeated.
    QString error;
    if (!write(&error, false))
        qWarning().noquote() << error;
}

bool CSettingsFile::save(QString* error)
{
    return write(error, true);
}

bool CSettingsFile::write(QString* error, bool again)
{
    // Brings pending values into the private copy, whose bytes are compared and saved below.
    sync();
    if (m_strCopyName.isEmpty())
        return SaveFail(error, m_strPath, QCoreApplication::translate("SafeSave", "keine Arbeitskopie"));
    // Only AccessError stops the save; a FormatError, which malformed content read at the start
    // can cause, does not.
    if (status() == QSettings::AccessError)
        return SaveFail(error, m_strPath, QCoreApplication::translate("SafeSave", "Schreibfehler"));
    bool read = false;
    const QByteArray now = ReadCheckedFile(m_strCopyName, m_iMaxBytes, &read);
    if (!read)
        return SaveFail(error, m_strPath, QCoreApplication::translate("SafeSave", "Schreibfehler"));
    // Say A is saved and save() fails with B. The destructor passes again as false, finds B equal
    // to m_Attempted and stops; had a value changed to give C, it would try once. Another save()
    // passes true and retries B.
    if (now == m_Saved || (!again && m_bAttempted && now == m_Attempted))
        return true;
    m_Attempted = now;
    m_bAttempted = true;
    // As QSettings did: the folder is made when missing.
    QDir().mkpath(QFileInfo(m_strPath).absolutePath());
    if (!SaveFileSafely(m_strPath, now, error))
        return false;
    // Set only after success, so content that failed to save still counts as changed.
    m_Saved = now;
    return true;
}

QString SettingsFilePath(const QSettings& settings)
{
    // The cast gives null for any other settings object, whose own file name is then the answer.
    const auto* file = dynamic_cast<const CSettingsFile*>(&settings);
    return file ? file->path() : settings.fileName();
}

} // namespace Helper
