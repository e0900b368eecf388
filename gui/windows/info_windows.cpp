#include "gui/windows/info_windows.h"

#include <QSettings>

HDRStatistic::HDRStatistic(const QString& userFolder)
    : m_strPath(userFolder + QStringLiteral("statistic.ini"))
{
}

void HDRStatistic::count(const QString& counterName, int value)
{
    QSettings file(m_strPath, QSettings::IniFormat);
    file.setValue(counterName, file.value(counterName, 0).toInt() + value);
    file.sync();
}

int HDRStatistic::value(const QString& counterName) const
{
    return QSettings(m_strPath, QSettings::IniFormat).value(counterName, 0).toInt();
}

HDRWelcomeWindow::HDRWelcomeWindow(const QString& startText, const QString& userFolder, QWidget* parent)
    : QDialog(parent)
    , m_strStartText(startText)
    , m_strUserFolder(userFolder)
{
}

void HDRWelcomeWindow::resetShowAlways()
{
    QSettings settings(m_strUserFolder + QStringLiteral("welcome.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("showAlways"), true);
}
