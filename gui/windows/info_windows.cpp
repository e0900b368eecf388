/*
 * Keeps the start text and the user folder, whose path must end in a separator because
 * "welcome.ini" is appended to it directly.
 */
#include "gui/windows/info_windows.h"

#include <QSettings>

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
