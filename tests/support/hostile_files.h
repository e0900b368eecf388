#pragma once
// What a user's folder can hold in place of a small settings or data file:
// a link to a file elsewhere, a named pipe, a 2 GB sparse file, and folders
// that cannot take a write (a read-only mount, a full 1 MB tmpfs). The mounts
// are real; where the system refuses to mount, a case skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

enum class EHostile { Link, Fifo, Sparse };

inline const char* HostileName(EHostile kind)
{
    switch (kind) {
    case EHostile::Link: return "link to an outside file";
    case EHostile::Fifo: return "named pipe";
    case EHostile::Sparse: return "2 GB sparse file";
    }
    return "?";
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// Puts kind at path; outside is the file a link points to (made with
// outsideBytes). Removes what was at path first.
inline bool MakeHostile(EHostile kind, const QString& path, const QString& outside, const QByteArray& outsideBytes)
{
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    switch (kind) {
    case EHostile::Link:
        return WriteBytes(outside, outsideBytes) && ::symlink(QFile::encodeName(outside).constData(), native.constData()) == 0;
    case EHostile::Fifo:
        return ::mkfifo(native.constData(), 0600) == 0;
    case EHostile::Sparse: {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok = fd >= 0 && ::ftruncate(fd, 2LL << 30) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }
    }
    return false;
}

inline bool IsRegularNotLink(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A tmpfs of sizeBytes mounted on a new folder, unmounted at the end.
class SmallMount
{
public:
    SmallMount(const QString& folder, qint64 sizeBytes) : m_Folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(sizeBytes);
        m_bMounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallMount()
    {
        if (m_bMounted)
            ::umount2(QFile::encodeName(m_Folder).constData(), MNT_DETACH);
    }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;

    bool mounted() const { return m_bMounted; }

    // Fills the mount until a write fails for want of space.
    bool Fill() const
    {
        QFile filler(m_Folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(64 * 1024, 'f');
        for (int i = 0; i < 10000; ++i)
            if (filler.write(block) != block.size() || !filler.flush())
                return true;
        return false;
    }

    // Makes the mount read-only.
    bool MakeReadOnly() const
    {
        return ::mount(nullptr, QFile::encodeName(m_Folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
    }

private:
    QString m_Folder;
    bool m_bMounted = false;
};

// Runs work on its own thread and says whether it ended within seconds. A
// work left blocked on the pipe at path is released by opening the other end,
// so that the case fails instead of hanging.
inline bool EndsWithin(int seconds, const QString& fifo, const std::function<void()>& work)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready)
        return true;
    const QByteArray native = QFile::encodeName(fifo);
    for (int i = 0; i < 100 && done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready; ++i) {
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        if (reader >= 0)
            ::close(reader);
    }
    return false;
}

enum class EBlocked { Full, ReadOnly };

inline const char* BlockedName(EBlocked kind)
{
    return kind == EBlocked::Full ? "full 1 MB tmpfs" : "read-only folder";
}

// Mounts a 1 MB tmpfs on folder, lets prepare write the earlier file there,
// then fills it or makes it read-only. False (with a skip message) when the
// system refuses to mount.
inline bool BlockFolder(SmallMount& mount, EBlocked kind)
{
    if (!mount.mounted())
        return false;
    return kind == EBlocked::Full ? mount.Fill() : mount.MakeReadOnly();
}

} // namespace TestSupport
