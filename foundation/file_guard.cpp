/*
 * Opens a path first and judges the opened descriptor afterwards, so type and size belong to the
 * very file that is then read. OpenNonBlocking supplies the descriptor and CheckDescriptor tests
 * it; OpenCheckedDescriptor joins the two and is the base of OpenForReading and ReadCheckedFile,
 * while CheckReadableFile keeps only the verdict and closes the descriptor. For settings, one
 * function accepts a missing file and another tests whether a text is complete.
 */
#include "foundation/file_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Helper {

namespace {

// Looks the text up at run time; callers wrap their literals in QT_TRANSLATE_NOOP so that the
// translation tools find them.
QString Tr(const char* text)
{
    return QCoreApplication::translate("FileGuard", text);
}

// Each text starts with a verb because it completes the sentence "sie %2." in CheckDescriptor.
QString Describe(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return Tr(QT_TRANSLATE_NOOP("FileGuard", "ist ein Ordner"));
    if (S_ISFIFO(st.st_mode))
        return Tr(QT_TRANSLATE_NOOP("FileGuard", "ist eine benannte Pipe"));
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Tr(QT_TRANSLATE_NOOP("FileGuard", "ist ein Gerät"));
    if (S_ISSOCK(st.st_mode))
        return Tr(QT_TRANSLATE_NOOP("FileGuard", "ist ein Socket"));
    return Tr(QT_TRANSLATE_NOOP("FileGuard", "ist keine reguläre Datei"));
}

// Checks the opened descriptor; fills error on refusal.
bool CheckDescriptor(int fd, const QString& path, qint64 maxBytes, QString* error)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        if (error)
            *error = Tr(QT_TRANSLATE_NOOP("FileGuard", "Die Datei %1 kann nicht gelesen werden: %2"))
                         .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = Tr(QT_TRANSLATE_NOOP("FileGuard", "Die Datei %1 wird nicht gelesen: sie %2."))
                         .arg(QDir::toNativeSeparators(path), Describe(st));
        return false;
    }
    // A negative maxBytes switches the limit off. A file of exactly maxBytes passes.
    if (maxBytes >= 0 && static_cast<qint64>(st.st_size) > maxBytes) {
        if (error)
            *error = Tr(QT_TRANSLATE_NOOP(
                            "FileGuard",
                            "Die Datei %1 wird nicht gelesen: sie ist mit %2 Bytes größer als erlaubt (%3 Bytes)."))
                         .arg(QDir::toNativeSeparators(path))
                         .arg(static_cast<qint64>(st.st_size))
                         .arg(maxBytes);
        return false;
    }
    return true;
}

// Opens path without blocking on a pipe or device; -1 with error on failure.
int OpenNonBlocking(const QString& path, QString* error, ELinks links = ELinks::Follow)
{
    if (path.isEmpty()) {
        if (error)
            *error = Tr(QT_TRANSLATE_NOOP("FileGuard", "Kein Dateiname angegeben."));
        return -1;
    }
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
    // programs started later.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == ELinks::Refuse ? O_NOFOLLOW : 0);
    int fd;
    // A signal can interrupt the open; that is no failure of the file, so it is tried again.
    do
        fd = ::open(QFile::encodeName(path).constData(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && error)
        *error = Tr(QT_TRANSLATE_NOOP("FileGuard", "Die Datei %1 kann nicht geöffnet werden: %2"))
                     .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
    return fd;
}

} // namespace

bool CheckReadableFile(const QString& path, qint64 maxBytes, QString* error)
{
    const int fd = OpenNonBlocking(path, error);
    if (fd < 0)
        return false;
    const bool ok = CheckDescriptor(fd, path, maxBytes, error);
    ::close(fd);
    return ok;
}

bool CheckSettingsFile(const QString& path, qint64 maxBytes, QString* error)
{
    struct stat st;
    // lstat looks at the link itself, so a dangling link does not count as missing and is refused
    // by the check below. Errors other than ENOENT also go on to that check, which reports them.
    if (!path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return true;
    return CheckReadableFile(path, maxBytes, error);
}

int OpenCheckedDescriptor(const QString& path, qint64 maxBytes, QString* error, ELinks links)
{
    const int fd = OpenNonBlocking(path, error, links);
    if (fd < 0)
        return -1;
    // A refused descriptor is closed here, so a caller that gets -1 has nothing to close.
    if (!CheckDescriptor(fd, path, maxBytes, error)) {
        ::close(fd);
        return -1;
    }
    // A regular file: reads never block, so the descriptor goes back to blocking mode.
    const int flags = ::fcntl(fd, F_GETFL);
    // Only this one bit is cleared; the other status flags stay as read.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool OpenForReading(QFile& file, const QString& path, qint64 maxBytes, QString* error)
{
    // QFile refuses to open while it is already open; closing first also leaves it closed when the
    // path is refused.
    if (file.isOpen())
        file.close();
    const int fd = OpenCheckedDescriptor(path, maxBytes, error);
    if (fd < 0)
        return false;
    // Opening by descriptor carries no name, so it is set separately.
    file.setFileName(path);
    // On success the QFile owns the descriptor and closes it along with itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (error)
            *error = Tr(QT_TRANSLATE_NOOP("FileGuard", "Die Datei %1 kann nicht geöffnet werden: %2"))
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

QByteArray ReadCheckedDescriptor(int fd, const QString& path, qint64 maxBytes, bool* ok, QString* error)
{
    // Set to false first so that every early return reports failure; only a read that reaches the
    // end sets it to true.
    if (ok)
        *ok = false;
    QByteArray data;
    struct stat st;
    // The size merely saves reallocations. If it is unknown, 0 or above the limit, nothing is
    // reserved and the loop below decides.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && (maxBytes < 0 || qint64(st.st_size) <= maxBytes))
        data.reserve(static_cast<qsizetype>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = Tr(QT_TRANSLATE_NOOP("FileGuard", "Die Datei %1 kann nicht gelesen werden: %2"))
                             .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
            return {};
        }
        if (n == 0)
            break;
        // The file may grow while it is read; the limit still holds.
        if (maxBytes >= 0 && data.size() + n > maxBytes) {
            if (error)
                *error = Tr(QT_TRANSLATE_NOOP(
                                "FileGuard", "Die Datei %1 wird nicht gelesen: sie ist größer als erlaubt (%2 Bytes)."))
                             .arg(QDir::toNativeSeparators(path))
                             .arg(maxBytes);
            // The result is dropped, not cut: with a limit of 100, 90 bytes held and 20 more read,
            // the total of 110 is refused.
            return {};
        }
        data.append(chunk, static_cast<qsizetype>(n));
    }
    if (ok)
        *ok = true;
    return data;
}

QByteArray ReadCheckedFile(const QString& path, qint64 maxBytes, bool* ok, QString* error)
{
    // Needed here too, since a refused open returns before ReadCheckedDescriptor can set it.
    if (ok)
        *ok = false;
    const int fd = OpenCheckedDescriptor(path, maxBytes, error);
    if (fd < 0)
        return {};
    const QByteArray data = ReadCheckedDescriptor(fd, path, maxBytes, ok, error);
    ::close(fd);
    return data;
}

bool SettingsLinesComplete(const QByteArray& text)
{
    // An empty text counts as complete, while "a=1" without its newline does not.
    if (!text.isEmpty() && !text.endsWith('\n'))
        return false;
    for (const QByteArray& raw : text.split('\n')) {
        // Trimming also removes a carriage return, so lines ending in CR LF pass. The empty piece
        // that split yields after the last newline is skipped below.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        // A line starting with "[" must end with "]", even if it contains "="; other lines need
        // "=", so "key=" passes and "key" fails.
        if (line.startsWith('[') ? !line.endsWith(']') : !line.contains('='))
            return false;
    }
    return true;
}

} // namespace Helper
