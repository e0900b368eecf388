// Filter-plug-in mode: the hand-off state kept by the main window, the mode
// test and the notice shown by every operation refused in the mode.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_services.h"

#include <iostream>
#include <iterator>

// Answers whether the window runs as a filter plug-in, by an exact, case-sensitive match of the
// stored type, and passes the host application's name on to the docks and the exposure services.
// Operations that the mode forbids test it first, then call the notice with the number of their
// text and return.
bool HDRMainWindow::isFilterPluginMode() const
{
    return m_strPluginType == QLatin1String("FILTER");
}

QString HDRMainWindow::getImportApplication() const
{
    return m_strImportApplication;
}

// The docks learn the name and the type once their host controls exist.
void HDRMainWindow::setImportApplication(const QString& application, const QString& pluginType)
{
    m_strImportApplication = application;
    // Either dock may still be null; one that is created after this call has to be told
    // separately.
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->setImportApplication(application, pluginType);
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->setImportApplication(application, pluginType);
    ExposureServices::SetHostApplicationName(application);
    std::cout << "Set ImportApplication: " << application.toUtf8().constData() << std::endl;
}

void HDRMainWindow::showFilterPluginRestriction(int type)
{
    // The position is the contract with the callers: drops and received messages pass 1 for the
    // text about new image data, so new texts belong at the end. The macro only marks the strings
    // for translation; tr looks them up when the box is built.
    static const char* const c_Texts[] = {
        QT_TR_NOOP("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden."),
        QT_TR_NOOP("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."),
        QT_TR_NOOP("Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden."),
        QT_TR_NOOP("Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden."),
        QT_TR_NOOP("Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte "
                   "schließen Sie den Stand-Alone-Modus."),
        QT_TR_NOOP("Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt "
                   "werden."),
    };
    // Six texts make 0 to 5 valid; any other number shows nothing.
    if (type < 0 || type >= int(std::size(c_Texts)))
        return;
    HDRMessageBox box(this, QMessageBox::Information, tr("Info"), tr(c_Texts[type]), QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.exec();
}
