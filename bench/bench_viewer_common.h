#pragma once
// The viewers' benches: an offscreen screen of a given size (the viewers size
// their pictures by the screen), set up before the application starts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace benchviewers {

// QT_QPA_PLATFORM as the offscreen platform with one screen of w x h, unless
// the caller chose a platform.
inline void UseOffscreenScreen(int w, int h)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const QString path = QDir::tempPath() + QStringLiteral("/tarvo_bench_screen_%1x%2.json").arg(w).arg(h);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral("{ \"screens\": [ { \"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                  "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }")
                       .arg(w)
                       .arg(h)
                       .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + path).toLocal8Bit());
}

} // namespace benchviewers
