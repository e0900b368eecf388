#include "foundation/file_lock.h"

#include "foundation/running_work.h"
#include "foundation/safe_save.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Helper {

namespace {

constexpr qint64 kMaxNoteBytes = 4096;
constexpr int kRetryMs = 20;
// Tries a wait makes at least, however long each lasts: one slow try (a
// busy disk's flushes) does not end it before the holder was looked at again.
constexpr int kMinWaitTries = 3;

QString ErrnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// flock's answers where the file system keeps no locks (a network share
// without a lock service, say): the holder file excludes the others there.
bool NoLocksHere(int code)
{
    // (ENOTSUP and EOPNOTSUPP are one value here, two on other systems.)
    if (code == ENOTSUP)
        return true;
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS || code == EINVAL;
}

// The lock file opened, never through a link; a pipe at the name must not
// block the open. created: this call made the file.
int OpenLockFile(const QByteArray& native, bool* created)
{
    *created = false;
    for (;;) {
        int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd >= 0) {
            *created = true;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // Removed by its holder in between: made anew.
        if (fd >= 0 || errno != ENOENT)
            return fd;
    }
}

// A file this call made and does not hold goes again, only while it is
// still the one at the name and still empty.
void RemoveMadeFile(const QByteArray& native, int fd)
{
    struct stat mine;
    struct stat now;
    if (::fstat(fd, &mine) == 0 && mine.st_size == 0 && ::lstat(native.constData(), &now) == 0 &&
        now.st_dev == mine.st_dev && now.st_ino == mine.st_ino && now.st_size == 0)
        ::unlink(native.constData());
}

// Waits of the GUI thread serving events now (only that thread counts).
int s_iGuiWaits = 0;
// Whether a wait of the GUI thread ends now (GUI thread only).
std::function<bool()> s_fnWaitEnd;

bool WaitEndRequested()
{
    return IsGuiThread() && s_fnWaitEnd && s_fnWaitEnd();
}

// Whether the folder of the lock file at native keeps no locks: asked
// before the lock file is made, so that a try refused by a holder file
// leaves no lock file of its own.
bool FolderKeepsNoLocks(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool none = false;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else
        none = NoLocksHere(errno);
    ::close(fd);
    return none;
}

// The holder file's holder for a refusal: one whose end cannot be told
// here (another host, another pid namespace, ...), or none that reads.
QString HolderNotice(const LockHolder::STake& take)
{
    if (take.state == LockHolder::eALIVE || take.state == LockHolder::eGONE)
        return QString();
    if (!take.readable)
        return QCoreApplication::translate("FileLock",
                                           "die Sperrdatei %1 nennt keinen lesbaren Halter; entfernen Sie sie "
                                           "bitte, sobald das Programm, das sie angelegt hat, beendet ist")
            .arg(take.file);
    const QDateTime taken = QDateTime::fromString(take.holder.time, Qt::ISODate);
    const QString since =
        taken.isValid() ? taken.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : take.holder.time;
    return QCoreApplication::translate("FileLock",
                                       "die Sperrdatei %1 nennt als Halter das Programm mit der Prozessnummer %2 "
                                       "auf dem Rechner %3 (seit %4); entfernen Sie sie bitte, sobald dieses "
                                       "Programm beendet ist")
        .arg(take.file)
        .arg(take.holder.pid)
        .arg(take.holder.host, since);
}

// A wait of the GUI thread: running work while it lasts.
struct SGuiWait
{
    SGuiWait() { ++s_iGuiWaits; }
    ~SGuiWait() { --s_iGuiWaits; }
    SGuiWait(const SGuiWait&) = delete;
    SGuiWait& operator=(const SGuiWait&) = delete;
    const CWorkScope work{ "lock wait" };
};

} // namespace

CFileLock::CFileLock(const QString& path)
    : m_strPath(path)
{
}

CFileLock::~CFileLock()
{
    release(true);
}

CFileLock::EResult CFileLock::acquire(int waitMs, QString* reason)
{
    if (m_iFd >= 0)
        return eLOCKED;
    m_strHolderNotice.clear();
    m_bWaitEnded = false;
    const QByteArray native = QFile::encodeName(m_strPath);
    const QDeadlineTimer deadline(qMax(0, waitMs));
    // Made at the first wait in the GUI thread.
    std::optional<SGuiWait> waiting;
    int tries = 0;
    for (;;) {
        ++tries;
        bool created = false;
        int fd = -1;
        int code = ENOLCK;
        struct stat st;
        // No lock file yet where the folder keeps no locks: the holder
        // file first.
        if (!(::lstat(native.constData(), &st) != 0 && errno == ENOENT && FolderKeepsNoLocks(native))) {
            fd = OpenLockFile(native, &created);
            if (fd < 0) {
                if (reason)
                    *reason = ErrnoText(errno);
                return eUNAVAILABLE;
            }
            const bool stated = ::fstat(fd, &st) == 0;
            if (stated && S_ISREG(st.st_mode) && st.st_nlink == 0) {
                // Removed by its holder since the open: made anew.
                ::close(fd);
                continue;
            }
            // A hard link would carry the note to a file elsewhere.
            if (!stated || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
                if (created)
                    RemoveMadeFile(native, fd);
                ::close(fd);
                if (reason)
                    *reason = QCoreApplication::translate("FileLock", "an dieser Stelle steht keine gewöhnliche Datei");
                return eUNAVAILABLE;
            }
            code = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        }
        if (code == 0) {
            // The holder before may have removed the file on release: only
            // the file still at the name counts.
            struct stat now;
            if (::lstat(native.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
                m_iFd = fd;
                m_bExclusive = true;
                m_bHolder = false;
                readNote();
                return eLOCKED;
            }
            ::close(fd);
            continue;
        }
        if (NoLocksHere(code)) {
            // The holder file excludes the others. A lock file opened
            // stays, made here or not: the holder may have it open.
            if (fd >= 0)
                ::close(fd);
            const LockHolder::STake take = LockHolder::Take(holderPath());
            if (take.result == LockHolder::eFAILED) {
                if (reason)
                    *reason = holderPath() + QStringLiteral(": ") +
                              (take.errorCode != 0 ? ErrnoText(take.errorCode)
                                                   : QCoreApplication::translate(
                                                         "FileLock", "an dieser Stelle steht keine gewöhnliche Datei"));
                return eUNAVAILABLE;
            }
            if (take.result == LockHolder::eTAKEN) {
                // Held now: the lock file at the name is this holder's (the
                // one opened before may have gone with the last holder).
                bool made = false;
                const int own = OpenLockFile(native, &made);
                struct stat ownSt;
                const bool plain = own >= 0 && ::fstat(own, &ownSt) == 0 && S_ISREG(ownSt.st_mode) &&
                                   ownSt.st_nlink == 1;
                if (!plain) {
                    const int error = own < 0 ? errno : 0;
                    if (own >= 0) {
                        if (made)
                            RemoveMadeFile(native, own);
                        ::close(own);
                    }
                    LockHolder::Release(holderPath(), take.made);
                    if (reason)
                        *reason = error != 0 ? ErrnoText(error)
                                             : QCoreApplication::translate(
                                                   "FileLock", "an dieser Stelle steht keine gewöhnliche Datei");
                    return eUNAVAILABLE;
                }
                m_iFd = own;
                m_bExclusive = true;
                m_bHolder = true;
                m_Holder = take.made;
                readNote();
                return eLOCKED;
            }
            m_strHolderNotice = HolderNotice(take);
        } else if (code != EWOULDBLOCK && code != EINTR) {
            // Never while busy: the file is another holder's then.
            if (created)
                RemoveMadeFile(native, fd);
            ::close(fd);
            if (reason)
                *reason = ErrnoText(code);
            return eUNAVAILABLE;
        } else {
            ::close(fd);
        }
        const bool expired = deadline.hasExpired() && (waitMs <= 0 || tries >= kMinWaitTries);
        if (expired || WaitEndRequested()) {
            m_bWaitEnded = !expired;
            if (reason)
                *reason = !m_strHolderNotice.isEmpty()
                              ? m_strHolderNotice
                              : QCoreApplication::translate("FileLock", "ein anderes Programm hält die Sperre");
            return eBUSY;
        }
        // The window answers while it waits, as running work.
        if (IsGuiThread()) {
            if (!waiting)
                waiting.emplace();
            ProcessWorkEvents(true);
        }
        // Ended in the pass: one more try, then the end.
        if (!WaitEndRequested())
            QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 0, kRetryMs)));
    }
}

void CFileLock::readNote()
{
    m_FoundNote.clear();
    char buffer[kMaxNoteBytes];
    const ssize_t n = ::pread(m_iFd, buffer, sizeof(buffer), 0);
    if (n > 0)
        m_FoundNote = QByteArray(buffer, int(n));
}

bool CFileLock::guiWaitRunning()
{
    return IsGuiThread() && s_iGuiWaits > 0;
}

std::function<bool()> CFileLock::setWaitEndQuery(std::function<bool()> query)
{
    return std::exchange(s_fnWaitEnd, std::move(query));
}

bool CFileLock::writeNote(const QByteArray& note, QString* reason)
{
    if (m_iFd < 0)
        return false;
    const auto fail = [reason](int code) {
        if (reason)
            *reason = ErrnoText(code);
        return false;
    };
    if (::ftruncate(m_iFd, 0) != 0)
        return fail(errno);
    qint64 done = 0;
    while (done < note.size()) {
        const ssize_t n = ::pwrite(m_iFd, note.constData() + done, size_t(note.size() - done), done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += n;
    }
    if (::fsync(m_iFd) != 0)
        return fail(errno);
    if (!SyncFolder(QFileInfo(m_strPath).absolutePath()))
        return fail(errno);
    return true;
}

void CFileLock::release(bool removeFile)
{
    if (m_iFd < 0)
        return;
    if (removeFile) {
        ::unlink(QFile::encodeName(m_strPath).constData());
        SyncFolder(QFileInfo(m_strPath).absolutePath());
    }
    // The holder file goes last: until the lock file is gone no one else
    // takes the lock.
    if (m_bHolder)
        LockHolder::Release(holderPath(), m_Holder);
    ::close(m_iFd);
    m_iFd = -1;
    m_bExclusive = false;
    m_bHolder = false;
}

} // namespace Helper
