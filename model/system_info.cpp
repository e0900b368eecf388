/*
 * Joins Qt's product name and CPU architecture into one display string.
 */
#include "model/system_info.h"

#include <QSysInfo>

QString GetSystemName()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() +
           QLatin1Char(')');
}
