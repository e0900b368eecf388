#pragma once
// The viewers' benches: an offscreen screen of a given size (the viewers size
// their pictures by the screen), set up before the application starts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace benchviewers {

// QT_QPA_PLATFORM as the offscreen platform with one screen of w x h, unless
// the caller chose another platform (a plain "offscreen", as scripts/bench
// sets it, gets the screen too: its default screen is 800 x 600).
inline void UseOffscreenScreen(int w, int h)
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty() && chosen != "offscreen")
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
