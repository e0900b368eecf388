/*
 * Wraps Qt's standard paths, clock and primary screen in free functions that keep no state.
 */
#include "model/shared_services.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

QString GetPicturesLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString GetMoviesLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

uint32_t GetUtcTimeStamp()
{
    // 32 unsigned bits hold the seconds up to 4294967295, reached in 2106.
    return uint32_t(QDateTime::currentDateTimeUtc().toSecsSinceEpoch());
}

QRect GetScreenGeometry()
{
    // The cast yields null for a plain QCoreApplication or no application, so primaryScreen() is
    // asked only when a GUI application exists.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->geometry() : QRect();
}

QRect GetAvailableScreenGeometry()
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->availableGeometry() : QRect();
}
