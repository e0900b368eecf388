#pragma once
// Small services of many windows: the user's default folders, a UTC time
// stamp and the geometry of the default screen.

#include <QRect>
#include <QString>

#include <cstdint>

QString GetPicturesLocation();
QString GetMoviesLocation();
// Seconds since 1970-01-01 00:00 UTC (independent of the local time zone).
uint32_t GetUtcTimeStamp();
// Rectangle of the default screen, with and without task bars; empty when
// there is no screen.
QRect GetScreenGeometry();
QRect GetAvailableScreenGeometry();
