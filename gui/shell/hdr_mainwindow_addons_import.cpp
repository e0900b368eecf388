// Installing an add-on package: the checks of its descriptor, the copies
// into "Addons/" (rolled back as a whole when one fails) and the file list
// the start-up checks read.

#include "gui/shell/hdr_mainwindow_addons.h"

#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/windows/hdr_options_window.h"
#include "model/operator_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <limits>
#include <vector>

namespace {

// One file of the package and where it goes.
struct SAddonCopy
{
    // Empty for a placeholder, which has nothing to copy.
    QString strSource;
    // Also written to the file list as the entry's name, which the start-up cleanup and size check
    // use as a path.
    QString strDestination;
    bool bPlaceholder = false;   // listed only (no catalogue named)
    // Set after a successful copy, so the rollback deletes files this import created and no
    // others.
    bool bCopied = false;
    QString strBackup;           // the file it replaced, kept until the import is whole
};

// The plain files of folder matching pattern, by name; links are passed over.
QStringList AddonPackageFiles(const QString& folder, const QString& pattern)
{
    QStringList files;
    // A folder that does not exist yields no files, so a package without settings or textures is
    // not an error.
    for (const QFileInfo& info : QDir(folder).entryInfoList({ pattern }, QDir::Files, QDir::Name)) {
        if (info.isSymLink()) {
            AddonFiles::Log(QStringLiteral(" Addon file is a link, not taken: ") + info.filePath());
            continue;
        }
        files << info.fileName();
    }
    return files;
}

SAddonCopy AddonCopy(const QString& source, const QString& destination, bool placeholder = false)
{
    SAddonCopy copy;
    copy.strSource = source;
    copy.strDestination = destination;
    copy.bPlaceholder = placeholder;
    return copy;
}

bool SameAddonFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path; without the first test two missing files would
    // count as the same one.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Copies one file; a destination already there is moved aside first.
bool CopyAddonFile(SAddonCopy* copy, const QString& addons, QString* why)
{
    // When a package is imported from inside "Addons/", source and destination can be one file.
    // Moving the destination aside would then take the source away, so nothing is done, and with
    // bCopied still false the rollback leaves the file alone.
    if (copy->bPlaceholder || SameAddonFile(copy->strSource, copy->strDestination))
        return true;
    if (!AddonFiles::LiesInside(copy->strDestination, addons)) {
        *why = QStringLiteral("destination outside the add-ons");
        return false;
    }
    // The size limit is the largest possible, so this tests for links, missing files and
    // non-files. It runs before the destination is touched: a bad source leaves the installed file
    // in place.
    if (!AddonFiles::IsTrustedFile(copy->strSource, std::numeric_limits<qint64>::max(), why))
        return false;
    const QFileInfo dest(copy->strDestination);
    // exists() is false for a dangling link, yet its name still occupies the destination, hence
    // the second test. A link to a folder is moved aside like a file; a real folder is refused.
    if (dest.exists() || dest.isSymLink()) {
        if (dest.isDir() && !dest.isSymLink()) {
            *why = QStringLiteral("destination is a folder");
            return false;
        }
        const QString backup = copy->strDestination + QStringLiteral(".import-old");
        // Clears a leftover backup, since QFile::rename() does not overwrite an existing file.
        QFile::remove(backup);
        if (!QFile::rename(copy->strDestination, backup)) {
            *why = QStringLiteral("destination cannot be replaced");
            return false;
        }
        // Recorded before the copy starts, so that if the copy fails the rollback still knows
        // which file to put back.
        copy->strBackup = backup;
    }
    QFile source(copy->strSource);
    // QFile::copy() refuses an existing destination, which is why the old file had to be moved
    // away first.
    if (!source.copy(copy->strDestination)) {
        *why = source.errorString();
        return false;
    }
    copy->bCopied = true;
    return true;
}

// Takes back every copy of the import and puts the replaced files back.
void RollBackAddonCopies(std::vector<SAddonCopy>* copies)
{
    // Undoes the newest copy first. Within an entry the new file must go before the backup is
    // renamed, because the rename fails while the destination exists. Clearing the two fields
    // makes a second call do nothing.
    for (auto it = copies->rbegin(); it != copies->rend(); ++it) {
        if (it->bCopied)
            QFile::remove(it->strDestination);
        if (!it->strBackup.isEmpty())
            QFile::rename(it->strBackup, it->strDestination);
        it->bCopied = false;
        it->strBackup.clear();
    }
}

} // namespace

void HDRMainWindow::importAddonClicked()
{
    const QString filter = QStringLiteral("Addon") + QStringLiteral(" (*") + QStringLiteral(".kraddon") + QLatin1Char(')');
    QString start = readLastSetting(QStringLiteral("lastDialogPath"));
    if (m_pOptionsWindow && !m_pOptionsWindow->getResultVideosPath().isEmpty())
        start = m_pOptionsWindow->getPresetsPath();
    QString selected = filter;
    const QString path = QFileDialog::getOpenFileName(this, tr("Addon importieren"), start, filter, &selected);
    // A cancelled dialog returns an empty path, which importAddon() ignores.
    importAddon(path);
}

// Checks the descriptor, plans all copies, carries them out and writes the file list last. A
// failed copy or list write rolls the copies back; the replaced files are dropped once everything
// has succeeded.
void HDRMainWindow::importAddon(QString FilePath)
{
    if (FilePath.isEmpty())
        return;
    // Counts attempts: a package refused further down has already been counted.
    countStatistic(QStringLiteral("m_iAddonImported"), 1);
    FilePath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    SAddonInfo info;
    readAddonInfo(FilePath, &info);

    // Identification; every name from the package must be a plain name, and
    // the file list must not take the descriptor's place.
    const QString file = FilePath.mid(FilePath.lastIndexOf(QLatin1Char('/')) + 1);
    bool plain = file.endsWith(QLatin1String(".kraddon"), Qt::CaseInsensitive);
    for (const QString* name : { &info.strPPXml, &info.strXml, &info.strSettings, &info.strTextures })
        if (!name->isEmpty() && (COperatorCatalogue::AddonNameRefused(*name) || *name == QLatin1String(".")))
            plain = false;
    if (info.iFamily != AddonFiles::c_iProductFamily || info.iHash != c_iAddonHash || !plain) {
        AddonFiles::ShowBox(this, QMessageBox::Warning, tr("Warnung"),
                            tr("Dieses Addon ist nicht kompatibel zu") + QLatin1Char(' ') +
                                AddonFiles::ProgramDisplayName());
        return;
    }
    // The same comparison as in loadAllAddons(), so a package too new for start-up is turned away
    // before anything is copied. A descriptor asking for 7.0.0 gives 70000000, above 61304017.
    if (addonVersionNumber(info.iMajorVersion, info.iMinorVersion, info.iBuildVersion) >
        AddonFiles::c_iProgramVersionNumber) {
        AddonFiles::ShowBox(this, QMessageBox::Warning, tr("Warnung"),
                            tr("Dieses Addon benötigt mindestens die Programmversion") + QStringLiteral(" V") +
                                QString::asprintf("%d.%d.%d", info.iMajorVersion, info.iMinorVersion,
                                                  info.iBuildVersion) +
                                QStringLiteral("\r\n\r\n") + tr("Ihre Programmversion ist") + QLatin1Char(' ') +
                                QStringLiteral("V6.13.04017"));
        return;
    }

    // Keeps the trailing slash, so names can be appended directly. A path without a slash gives an
    // empty folder, because lastIndexOf() returns -1.
    const QString src = FilePath.left(FilePath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString addons = m_strUserDataPath + QStringLiteral("Addons/");
    const QString xml = addons + QStringLiteral("xml/");
    const QString settings = addons + QStringLiteral("settings/");
    const QString textures = addons + QStringLiteral("textures/");
    for (const QString& folder : { addons, xml, settings, textures })
        if (!QDir(folder).exists())
            QDir().mkpath(folder);

    // The order matters, as the flags in the file list go by index: 0 is the descriptor, 1 the
    // catalogue or its placeholder, then the settings from p and the textures from q. The
    // placeholder keeps index 1 occupied, so p is 2 in both cases.
    std::vector<SAddonCopy> copies;
    copies.push_back(AddonCopy(src + file, addons + file));
    if (info.strPPXml.isEmpty())
        copies.push_back(AddonCopy(QString(), xml, true));
    else
        copies.push_back(AddonCopy(src + info.strXml + QLatin1Char('/') + info.strPPXml, xml + info.strPPXml));
    const int p = int(copies.size());
    // With no settings folder named, this is the package folder itself, and the .ini files beside
    // the descriptor are taken.
    const QString settingsFolder = src + info.strSettings;
    for (const QString& f : AddonPackageFiles(settingsFolder, QStringLiteral("*.ini")))
        copies.push_back(AddonCopy(settingsFolder + QLatin1Char('/') + f, settings + f));
    const int q = int(copies.size());
    const QString texturesFolder = src + info.strTextures;
    for (const QString& f : AddonPackageFiles(texturesFolder, QStringLiteral("*.dat")))
        copies.push_back(AddonCopy(texturesFolder + QLatin1Char('/') + f, textures + f));

    QString failed, why;
    // Stops at the first failure; the entries after it have neither copy nor backup, so the
    // rollback passes over them.
    for (SAddonCopy& copy : copies) {
        if (!CopyAddonFile(&copy, addons, &why)) {
            failed = copy.strSource.isEmpty() ? copy.strDestination : copy.strSource;
            break;
        }
    }

    const QString listPath = addons + AddonFiles::FileListName(file);
    if (failed.isEmpty()) {
        // Removes a link at the list's path so that saving does not end up at the link's target.
        if (QFileInfo(listPath).isSymLink())
            QFile::remove(listPath);
        Helper::CSettingsFile list(listPath, Helper::ReadLimit::Settings, Helper::CSettingsFile::Empty);
        list.setValue(QStringLiteral("Amount"), int(copies.size()));
        for (int k = 0; k < int(copies.size()); ++k) {
            const QString n = QString::number(k);
            list.setValue(QStringLiteral("name") + n, copies[size_t(k)].strDestination);
            // Measured on the destination, which is why the list is written after the copies. A
            // placeholder's folder gives 0.
            list.setValue(QStringLiteral("size") + n, AddonFiles::CheckedSize(copies[size_t(k)].strDestination));
            list.setValue(QStringLiteral("remove") + n, k < 2);
            // Settings files are left out, so editing them does not deactivate the add-on at the
            // next start. With three settings files and two textures, p is 2 and q is 5: entries
            // 0, 1, 5 and 6 are checked, 2 to 4 are not.
            list.setValue(QStringLiteral("checksize") + n, k < p || k >= q);
        }
        if (!list.save() || list.status() != QSettings::NoError) {
            failed = listPath;
            why = QStringLiteral("file list not written");
        }
    }
    if (!failed.isEmpty()) {
        AddonFiles::Log(QStringLiteral(" Addon import failed: ") + failed + QStringLiteral(" (") + why +
                        QLatin1Char(')'));
        RollBackAddonCopies(&copies);
        AddonFiles::ShowBox(this, QMessageBox::Warning, tr("Warnung"),
                            tr("Das Addon konnte nicht importiert werden.") + QStringLiteral("\r\n\r\n") + failed);
        return;
    }
    // The backups may go only now that the list is saved; until then RollBackAddonCopies() needs
    // them.
    for (const SAddonCopy& copy : copies)
        if (!copy.strBackup.isEmpty())
            QFile::remove(copy.strBackup);

    AddonFiles::ShowBox(this, QMessageBox::Information, tr("Addon importiert"),
                        tr("Das Addon wurde erfolgtreich importiert.") + QStringLiteral("\r\n\r\n\r\n") +
                            tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
                            tr("Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es "
                               "erneut."));
    // Removing before appending keeps the name in the list once and moves a repeated import to the
    // end. The add-on table is not refilled here; loadAllAddons() does that.
    m_lstAddonActivation.removeAll(file);
    m_lstAddonActivation.append(file);
}
