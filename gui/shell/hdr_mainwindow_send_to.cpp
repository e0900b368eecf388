// Export to other programs: the result saved into the user's export folder
// or beside the master image and the program started with its path; in
// filter-plug-in mode the host's file is written and the window closes.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using GUI::LogLine;

namespace {

// A real folder of this user, not a link, with no access for others.
bool IsPrivateFolder(const QString& path)
{
    // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test below even
    // when its target would pass.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // A folder of this user that is open to others is narrowed to 0700 instead of being refused:
    // mode 0755 has bits in 077 and goes through chmod, 0700 is accepted at once. A failing chmod
    // gives false.
    return (info.st_mode & 077) == 0 || ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

// Made with mode 0700 when missing; false when it is not this user's own.
bool MakePrivateFolder(const QString& path)
{
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    // The result of mkdir is ignored on purpose of this check: an existing folder makes it fail in
    // normal use, and any other failure shows up here.
    return IsPrivateFolder(path);
}

// Local time with fixed widths, for example "_20240305_090702", so that names sort by time.
QString TimeStampSuffix()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("_%04d%02d%02d_%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

} // namespace

QString HDRMainWindow::exportFolder()
{
    // The user id in the name gives each account its own parent folder below the shared temporary
    // path.
    const QString user = QDir::tempPath() + QStringLiteral("/tarvo-%1").arg(::getuid());
    const QString folder = user + QStringLiteral("/") + QStringLiteral("TARVOKorrelExport/");
    // Without the trailing "/": lstat would follow a link.
    if (!MakePrivateFolder(user) || !MakePrivateFolder(folder.chopped(1))) {
        LogLine(QStringLiteral("Export folder refused (a link or not the user's own): ") + folder);
        return QString();
    }
    return folder;
}

// Works out folder, name and suffix for one of three cases (plug-in host, master's folder, export
// folder), saves through saveResultImage and only then starts the editor or closes the window.
// ExternalEditor is not used in plug-in mode, and format can be replaced there by the host's
// suffix.
bool HDRMainWindow::saveResultImageAndSendTo(QString ExternalEditor, bool useOriginalPath, QString format)
{
    CExposureSeries* const series = m_pExposureSeries;
    if (!series || !series->m_pImage)
        return false;
    const bool filter = isFilterPluginMode();
    if (filter && m_strPluginExportPath.isEmpty()) {
        LogLine(QStringLiteral("Filter plug-in export refused: the host named no export path"));
        HDRMessageBox box(this, QMessageBox::Warning, tr("Hinweis"),
                          tr("Das Filter-Plugin hat keinen Zielpfad übergeben. Das Ergebnis wurde nicht gespeichert."),
                          QString(), tr("Ok"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
        return false;
    }

    QString name = series->GetResultFileName(30, false);
    if (name.isEmpty())
        name = tr("MyImage");
    QString folder;
    if (filter) {
        folder = localPathFromOutside(m_strPluginExportPath) + QLatin1Char('/');
        // The host names a file, never a folder of its own.
        const QString image = QFileInfo(QString(m_strPluginExportImage).replace(QLatin1Char('\\'), QLatin1Char('/')))
                                  .fileName();
        // Splits the host's name at its last dot: "photo.tif" gives the name "photo" and the
        // format ".tif". A dot in first place is no separator, so such a name stays whole and the
        // caller's format is kept.
        const qsizetype dot = image.lastIndexOf(QLatin1Char('.'));
        name = dot > 0 ? image.left(dot) : image;
        if (dot > 0)
            format = image.mid(dot);
    } else if (useOriginalPath) {
        QString master = m_strPluginSourcePath;
        if (master.isEmpty() && series->m_pMaster)
            master = series->m_pMaster->GetFilePath();
        master = localPathFromOutside(master);
        // Keeps everything up to and including the last slash: "/p/a.jpg" gives "/p/".
        folder = master.left(master.lastIndexOf(QLatin1Char('/')) + 1);
        LogLine(QStringLiteral("MasterPath: ") + folder);
        const QString prefix = m_pOptionsWindow ? m_pOptionsWindow->getFileNamePrefix() : QString();
        const QString suffix = m_pOptionsWindow ? m_pOptionsWindow->getFileNameSuffix() : QString();
        // Prefix "A" and suffix "B" turn "img" into "A_img_B"; an empty one adds no underscore.
        if (!prefix.isEmpty())
            name = prefix + QLatin1Char('_') + name;
        if (!suffix.isEmpty())
            name += QLatin1Char('_') + suffix;
        LogLine(QStringLiteral("MasterName: ") + name);
    } else {
        folder = exportFolder();
        if (folder.isEmpty()) {
            HDRMessageBox box(this, QMessageBox::Warning, tr("Hinweis"),
                              tr("Der Exportordner ist nicht sicher und wird nicht verwendet: %1")
                                  .arg(QDir::tempPath() + QStringLiteral("/TARVOKorrelExport/")),
                              QString(), tr("Ok"));
            box.exec();
            return false;
        }
        // The export folder holds only the latest hand-over: earlier TIFF and JPEG files go before
        // the new one is written. The branch for the master's folder deletes nothing.
        const QStringList old = QDir(folder).entryList({ QStringLiteral("*.ti*"), QStringLiteral("*.jp*") },
                                                       QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& file : old) {
            LogLine(QStringLiteral("Remove File: ") + folder + file);
            QFile::remove(folder + file);
        }
    }

    // The file really written: ".tif32" is saved as ".tif".
    const QString written = QString(format).replace(QStringLiteral(".tif32"), QStringLiteral(".tif"));
    QString target = folder + name + format;
    // The host's file is overwritten under the name it asked for. Elsewhere an existing file is
    // kept and the new one gets a time stamp.
    if (!filter && QFileInfo::exists(folder + name + written)) {
        // A second export within the same second gets a number behind the stamp.
        const QString stamped = name + TimeStampSuffix();
        target = folder + stamped + format;
        // Each round tests the name chosen last and, if it is taken, moves on to the next: with
        // the stamped name present the target becomes "_2", and with that present too, "_3".
        for (int n = 2; QFileInfo::exists(folder + stamped + (n > 2 ? QStringLiteral("_%1").arg(n - 1) : QString()) +
                                          written);
             ++n)
            target = folder + stamped + QStringLiteral("_%1").arg(n) + format;
    }
    const bool saved = saveResultImage(target, true);
    // From here on the path must name the file on disk, since the editor is started with it.
    target.replace(QStringLiteral(".tif32"), QStringLiteral(".tif"));
    if (!saved) {
        LogLine(QStringLiteral("Export not written, nothing handed over: ") + target);
        return false;
    }
    countStatistic(QStringLiteral("m_iImagesExported"), 1);
    if (filter) {
        MP_UI_SetAskToSave(0);
        LogLine(QStringLiteral("HDRMainWindow::exit()"));
        close();
    } else {
        // The path is one element of the argument list, so spaces in it need no quoting.
        startDetachedProcess(QDir::toNativeSeparators(ExternalEditor), { QDir::toNativeSeparators(target) });
    }
    return true;
}
