#include "foundation/file_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

namespace Helper {

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFile::exists(path);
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
    if (processEvents && QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

namespace {

// Streams source into a temporary file beside destination and renames it over
// destination only when the whole copy succeeded.
bool ReplaceFile(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Read until end of file (not atEnd(): some files report a size of 0).
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n < 0) {
            out.cancelWriting();
            break;
        }
        if (n == 0)
            break;
        if (out.write(chunk.constData(), n) != n) {
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(destination, in.permissions());
    return true;
}

bool CopyTree(const QString& source, const QString& destination, bool overwrite, bool createParents)
{
    const QFileInfo src(source);
    if (src.isDir() && !src.isSymLink()) {
        QFileInfo dst(destination);
        if (createParents && !dst.exists())
            QDir().mkpath(dst.absolutePath());
        if (!dst.isDir()) {
            if (!QDir(dst.absolutePath()).mkdir(dst.fileName()))
                return false;
        }
        const QFileInfoList entries = QDir(source).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (!CopyTree(entry.filePath(), destination + QLatin1Char('/') + entry.fileName(), overwrite,
                          createParents))
                return false;
        }
        return true;
    }
    if (src.isSymLink() && src.isDir()) {
        // A linked folder is copied as a link, never followed.
        const QFileInfo dst(destination);
        if (dst.isSymLink()) {
            // An existing link is replaced with overwrite, else kept.
            if (!overwrite)
                return true;
            if (!QFile::remove(destination))
                return false;
        } else if (dst.exists()) {
            // A real entry in its place is never replaced by a link.
            return true;
        }
        return QFile::link(src.symLinkTarget(), destination);
    }
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        if (!overwrite)
            return true;
        return ReplaceFile(source, destination);
    }
    return QFile::copy(source, destination);
}

} // namespace

bool CopyRecursively(const QString& source, const QString& destination, bool overwrite, bool createParents)
{
    if (source.isEmpty() || destination.isEmpty() || !QFileInfo::exists(source))
        return false;
    const QFileInfo src(source);
    if (src.isDir()) {
        // A destination inside the source would copy itself without end.
        const QString srcPath = src.canonicalFilePath();
        const QString dstPath = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
        if (dstPath == srcPath || dstPath.startsWith(srcPath + QLatin1Char('/')))
            return false;
    }
    return CopyTree(source, destination, overwrite, createParents);
}

} // namespace Helper
