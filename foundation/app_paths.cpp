/*
 * Each call works out its folder afresh, so a changed override or a data folder created later
 * takes effect at once. The two public lookups share the override step but test the program's
 * folder differently: one accepts either known data folder, the other needs the requested name.
 * They can therefore settle on different bases.
 */
#include "foundation/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace Helper {

namespace {

QMutex s_Lock;
QString s_strOverride;

QString OverrideFolder()
{
    {
        QMutexLocker lock(&s_Lock);
        if (!s_strOverride.isEmpty())
            return s_strOverride;
    }
    return qEnvironmentVariable("TARVO_APP_FOLDER");
}

QString ProgramFolder()
{
    // applicationDirPath() needs an application object; without one, the empty result sends the
    // callers on to the working directory.
    return QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QString();
}

QString Trimmed(QString folder)
{
    // The size test keeps the root "/" whole, while "/opt/app//" becomes "/opt/app".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

void SetAppFolderOverride(const QString& folder)
{
    QMutexLocker lock(&s_Lock);
    s_strOverride = folder;
}

QString GetAppFolder()
{
    const QString over = OverrideFolder();
    if (!over.isEmpty())
        return Trimmed(over);
    const QString program = ProgramFolder();
    if (!program.isEmpty()) {
        const QDir dir(program);
        if (dir.exists(QStringLiteral("translations")) || dir.exists(QStringLiteral("settings")))
            return Trimmed(program);
    }
    return Trimmed(QDir::currentPath());
}

QString GetAppDataSubfolder(const QString& name)
{
    const QString over = OverrideFolder();
    if (!over.isEmpty())
        return Trimmed(over) + QLatin1Char('/') + name + QLatin1Char('/');
    const QString program = ProgramFolder();
    if (!program.isEmpty() && QFileInfo(program + QLatin1Char('/') + name).isDir())
        return Trimmed(program) + QLatin1Char('/') + name + QLatin1Char('/');
    return Trimmed(QDir::currentPath()) + QLatin1Char('/') + name + QLatin1Char('/');
}

} // namespace Helper
