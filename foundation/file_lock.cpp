#include "foundation/file_lock.h"

#include "foundation/safe_save.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Helper {

namespace {

constexpr qint64 kMaxNoteBytes = 4096;

QString ErrnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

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
    const QByteArray native = QFile::encodeName(m_strPath);
    const QDeadlineTimer deadline(qMax(0, waitMs));
    for (;;) {
        // Never through a link; a pipe at the name must not block the open.
        const int fd =
            ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (reason)
                *reason = ErrnoText(errno);
            return eUNAVAILABLE;
        }
        struct stat st;
        // A hard link would carry the note to a file elsewhere.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
            ::close(fd);
            if (reason)
                *reason = QCoreApplication::translate("FileLock", "an dieser Stelle steht keine gewöhnliche Datei");
            return eUNAVAILABLE;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the file on release: only
            // the file still at the name counts.
            struct stat now;
            if (::lstat(native.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
                m_iFd = fd;
                m_FoundNote.clear();
                char buffer[kMaxNoteBytes];
                const ssize_t n = ::pread(fd, buffer, sizeof(buffer), 0);
                if (n > 0)
                    m_FoundNote = QByteArray(buffer, int(n));
                return eLOCKED;
            }
            ::close(fd);
            continue;
        }
        const int code = errno;
        ::close(fd);
        if (code != EWOULDBLOCK && code != EINTR) {
            if (reason)
                *reason = ErrnoText(code);
            return eUNAVAILABLE;
        }
        if (deadline.hasExpired()) {
            if (reason)
                *reason = QCoreApplication::translate("FileLock", "ein anderes Programm hält die Sperre");
            return eBUSY;
        }
        QThread::msleep(20);
    }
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
    ::close(m_iFd);
    m_iFd = -1;
}

} // namespace Helper
