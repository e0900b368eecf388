/*
 * Weak default that converts an image to a pixmap on the GUI thread and elsewhere returns a null
 * pixmap.
 */
#include "model/exposure_pixmaps.h"

#include <QGuiApplication>
#include <QImage>
#include <QThread>

__attribute__((weak)) QPixmap CreatePixmapThreadSafe(const QImage& image)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<const QGuiApplication*>(app) || QThread::currentThread() != app->thread())
        return QPixmap();
    return QPixmap::fromImage(image);
}
