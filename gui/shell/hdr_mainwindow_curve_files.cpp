// The open and save dialogs of the position picker's curve files.

#include "gui/shell/hdr_mainwindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {

// Asks for the curve file to open or save, starting in the folder stored as lastDialogPath in
// lastsaveformat.ini, or in the user folder while none is stored. Both dialogs write the chosen
// folder back, so opening and saving share it.
QString CurveFolder(const QString& userFolder)
{
    const QSettings last(userFolder + QStringLiteral("lastsaveformat.ini"), QSettings::IniFormat);
    const QString folder = last.value(QStringLiteral("lastDialogPath")).toString();
    return folder.isEmpty() ? userFolder : folder;
}

void RememberCurveFolder(const QString& userFolder, const QString& chosen)
{
    // A cancelled dialog returns an empty name and must not overwrite the stored folder.
    if (chosen.isEmpty())
        return;
    QSettings last(userFolder + QStringLiteral("lastsaveformat.ini"), QSettings::IniFormat);
    // Drops the file name: /a/b/My.ini is stored as /a/b.
    last.setValue(QStringLiteral("lastDialogPath"), QFileInfo(chosen).absolutePath());
}

} // namespace

QString HDRMainWindow::askCurveOpenName()
{
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Kurvendatei einladen"), CurveFolder(getUserDataPath()),
                                     tr("Kuvendatei") + QStringLiteral(" (*.ini)"));
    RememberCurveFolder(getUserDataPath(), chosen);
    return chosen;
}

QString HDRMainWindow::askCurveSaveName()
{
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Kurvendatei speichern"), CurveFolder(getUserDataPath()) + QStringLiteral("/My Curve"),
        tr("Kuvendatei") + QStringLiteral(" (*.ini)"));
    RememberCurveFolder(getUserDataPath(), chosen);
    return chosen;
}
