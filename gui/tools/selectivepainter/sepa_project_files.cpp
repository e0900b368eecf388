/*
 * Writes and reads the painter's folder inside a project's data folder. Save fills a ".saving"
 * sibling, renames the current folder to ".previous", renames the sibling into place, and finally
 * carries foreign files over and deletes the old copy. Load picks the folder to read, runs both
 * containers in a checking pass and only then in a loading pass. IsOwnFileName separates what may
 * be deleted from what must be kept, and failures are logged and handed back as text.
 */
#include "gui/tools/selectivepainter/sepa_project_files.h"

#include "foundation/helper_exceptions.h"
#include "foundation/safe_save.h"
#include "foundation/selective_painter_statics.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_settings_file.h"
#include "gui/widgets/gui_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum EPainterPathKind
{
    ePATH_MISSING,
    ePATH_FOLDER,
    ePATH_OTHER, // a file, a link, a FIFO, ...
};

// lstat does not follow links, so a symbolic link to a folder counts as ePATH_OTHER and is never
// entered or emptied. An error other than ENOENT, such as a denied search, also gives ePATH_OTHER:
// a path counts as missing only when the system says so.
EPainterPathKind PainterPathKind(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? ePATH_MISSING : ePATH_OTHER;
    return S_ISDIR(st.st_mode) ? ePATH_FOLDER : ePATH_OTHER;
}

// Wraps the C rename, which leaves its cause in errno for NotReplaced. It cannot put a folder onto
// one that still has entries.
bool PainterRename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The context string has to match the one in the QT_TRANSLATE_NOOP marks, otherwise the lookup
// finds no translation and the source text is shown.
QString Text(const char* text)
{
    return QCoreApplication::translate("CSePa_ProjectFiles", text);
}

// The folder could not take the new one's place (errno tells why).
QString NotReplaced(const QString& folder)
{
    // Call this directly after the failed rename, since any later system call can overwrite errno.
    return Text(QT_TRANSLATE_NOOP("CSePa_ProjectFiles", "%1: kann nicht ersetzt werden (%2)"))
        .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

// The result is false by design, so a caller can store the text and return in one statement.
bool SetProjectError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Removes the painter's own files of a folder the painter made, then the
// folder; false (nothing of anyone else removed) when something else is in it.
bool RemovePainterFolder(const QString& path)
{
    // A missing folder counts as removed, which lets Save clear leftover names without asking
    // first whether they exist.
    const EPainterPathKind kind = PainterPathKind(path);
    if (kind == ePATH_MISSING)
        return true;
    if (kind != ePATH_FOLDER)
        return false;
    QDir dir(path);
    // Hidden and system entries are listed too, so a dot file, FIFO or broken link stops the
    // removal before the first file is deleted instead of only at the rmdir.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // All names are checked before the first unlink, so one foreign entry leaves the whole folder
    // as it was. A subfolder counts as foreign even under one of the painter's names.
    for (const QString& name : entries)
        if (!CSePa_ProjectFiles::IsOwnFileName(name) ||
            PainterPathKind(dir.filePath(name)) == ePATH_FOLDER)
            return false;
    for (const QString& name : entries)
        if (::unlink(QFile::encodeName(dir.filePath(name)).constData()) != 0)
            return false;
    // rmdir takes only an empty folder, so a file that appeared after the listing makes this fail
    // and is not lost.
    return ::rmdir(QFile::encodeName(path).constData()) == 0;
}

} // namespace

QString CSePa_ProjectFiles::FolderName()
{
    return QLatin1String(SelectivePainter::ModuleKey());
}

QString CSePa_ProjectFiles::PainterFolder(const QString& dataFolder)
{
    return dataFolder + QLatin1Char('/') + FolderName();
}

// The sibling lies in the same parent as the painter folder, so the swap is a plain rename with no
// copying of data.
QString CSePa_ProjectFiles::SavingFolder(const QString& dataFolder)
{
    return PainterFolder(dataFolder) + QStringLiteral(".saving");
}

QString CSePa_ProjectFiles::PreviousFolder(const QString& dataFolder)
{
    return PainterFolder(dataFolder) + QStringLiteral(".previous");
}

// A true answer lets RemovePainterFolder delete the file and keeps Save from carrying it over. A
// new type of data file has to be recognised here, or the clean-up treats it as foreign and keeps
// the folder.
bool CSePa_ProjectFiles::IsOwnFileName(const QString& fileName)
{
    return fileName == CSePa_SettingsFile::FileName() || fileName == CSePa_SettingsFile::FileName() + ".new" ||
           CSePa_MaskContainer::IsOwnDataFileName(fileName) || CSePa_ImageContainer::IsOwnDataFileName(fileName);
}

bool CSePa_ProjectFiles::Save(const QString& dataFolder, CSePa_MaskContainer& masks, CSePa_ImageContainer& images,
                              const std::function<void(QSettings&)>& more, QString* error)
{
    const QString folder = PainterFolder(dataFolder);
    const QString saving = SavingFolder(dataFolder);
    const QString previous = PreviousFolder(dataFolder);
    auto fail = [&](const QString& text) {
        GUI::LogLine(QStringLiteral("CSePa_ProjectFiles::Save() -> Failed: ") + text);
        return SetProjectError(error, text);
    };
    // mkdir creates one level only, so the data folder has to exist already.
    if (PainterPathKind(dataFolder) != ePATH_FOLDER)
        return fail(Text(QT_TRANSLATE_NOOP("CSePa_ProjectFiles", "%1: der Projektdatenordner fehlt"))
                        .arg(dataFolder));
    // A save cut off between its two renames left the only copy aside.
    if (PainterPathKind(folder) == ePATH_MISSING && PainterPathKind(previous) == ePATH_FOLDER)
        PainterRename(previous, folder);
    // Read after the recovery above, so a folder just renamed back counts as the old one. The
    // value later decides whether there is something to set aside, to roll back and to clean up.
    const EPainterPathKind oldKind = PainterPathKind(folder);
    if (oldKind == ePATH_OTHER)
        return fail(Text(QT_TRANSLATE_NOOP("CSePa_ProjectFiles", "%1: an seiner Stelle liegt etwas anderes "
                                                                "als ein Ordner"))
                        .arg(folder));
    // Both names have to be free: mkdir fails on an existing ".saving", and the old folder cannot
    // be renamed onto a ".previous" with entries. Foreign files in either one end the save before
    // anything is written.
    for (const QString& left : {saving, previous})
        if (!RemovePainterFolder(left))
            return fail(Text(QT_TRANSLATE_NOOP("CSePa_ProjectFiles", "%1: von einem früheren Speichern übrig "
                                                                    "und enthält andere Dateien"))
                            .arg(left));
    if (::mkdir(QFile::encodeName(saving).constData(), 0777) != 0)
        return fail(Text(QT_TRANSLATE_NOOP("CSePa_ProjectFiles", "%1: kann nicht angelegt werden (%2)"))
                        .arg(saving, QString::fromLocal8Bit(std::strerror(errno))));

    // Everything into the new folder first.
    QString reason;
    // An empty reason after this block means success. Up to here the old folder has not been
    // touched, so each failure only has to remove the new one.
    try {
        Helper::CSettingsFile settings(CSePa_SettingsFile::GetSettingsFilePath(saving));
        CSePa_SettingsFile::WriteVersion(settings);
        masks.tSave(settings, saving);
        images.tSave(settings, saving);
        if (more)
            more(settings);
        QString why;
        // Both the result of save and the settings status are tested; when save gives no
        // explanation, a general text stands in so that reason is not empty.
        if (!settings.save(&why) || settings.status() != QSettings::NoError)
            reason = why.isEmpty()
                         ? Text(QT_TRANSLATE_NOOP("CSePa_ProjectFiles", "%1: die Einstellungen konnten nicht "
                                                                 "geschrieben werden"))
                               .arg(saving)
                         : why;
    } catch (const Helper::CExceptionIOFailure&) {
        // A data file not written (most often a full disk).
        reason = Text(QT_TRANSLATE_NOOP("CSePa_ProjectFiles", "%1: die Masken- und Bilddaten konnten nicht "
                                                              "geschrieben werden"))
                     .arg(saving);
    } catch (const std::exception& e) {
        // The folder prefix keeps reason non-empty even for a blank what(), which would otherwise
        // pass as success.
        reason = QStringLiteral("%1: %2").arg(saving, QString::fromLatin1(e.what()));
    }
    if (!reason.isEmpty()) {
        RemovePainterFolder(saving);
        return fail(reason);
    }

    // Swap: the old folder steps aside, the new one takes its name.
    if (oldKind == ePATH_FOLDER && !PainterRename(folder, previous)) {
        // The text is built before the clean-up, whose own system calls could replace errno.
        reason = NotReplaced(folder);
        RemovePainterFolder(saving);
        return fail(reason);
    }
    if (!PainterRename(saving, folder)) {
        reason = NotReplaced(folder);
        // The old folder gets its name back before the unused new one is removed. On a first save
        // there is nothing to put back.
        if (oldKind == ePATH_FOLDER)
            PainterRename(previous, folder);
        RemovePainterFolder(saving);
        return fail(reason);
    }
    // The new data is in place from here on, so trouble with the old folder is only logged and the
    // save still returns true.
    if (oldKind == ePATH_FOLDER) {
        // Files of others that lived in the old folder move over.
        QDir old(previous);
        const QStringList entries =
            old.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : entries) {
            // Old settings and data files stay behind to be deleted with the folder. A folder that
            // happens to bear such a name belongs to someone else and is moved.
            if (IsOwnFileName(name) && PainterPathKind(old.filePath(name)) != ePATH_FOLDER)
                continue;
            if (!PainterRename(old.filePath(name), folder + QLatin1Char('/') + name))
                GUI::LogLine(QStringLiteral("CSePa_ProjectFiles::Save() -> %1 stays in %2").arg(name, previous));
        }
        // This succeeds only when every foreign entry has moved out. A folder kept here is tried
        // again by the next Save, which refuses to run while foreign entries remain in it.
        if (!RemovePainterFolder(previous))
            GUI::LogLine(QStringLiteral("CSePa_ProjectFiles::Save() -> %1 is kept").arg(previous));
    }
    return true;
}

bool CSePa_ProjectFiles::Load(const QString& dataFolder, CSePa_MaskContainer& masks, CSePa_ImageContainer& images,
                              const QSize& photoSize,
                              const std::function<void(QSettings&, const SSePa_DataVersion&)>& more, QString* error)
{
    auto fail = [&](const QString& text) {
        GUI::LogLine(QStringLiteral("CSePa_ProjectFiles::Load() -> Refused: ") + text);
        return SetProjectError(error, text);
    };
    // Load renames nothing: it reads the previous folder where it lies and leaves putting it back
    // to the next Save.
    QString folder = PainterFolder(dataFolder);
    // A save cut off between its two renames leaves only the previous folder.
    if (PainterPathKind(folder) == ePATH_MISSING && PainterPathKind(PreviousFolder(dataFolder)) == ePATH_FOLDER)
        folder = PreviousFolder(dataFolder);
    const QString path = CSePa_SettingsFile::GetSettingsFilePath(folder);
    const EPainterPathKind folderKind = PainterPathKind(folder);
    if (folderKind == ePATH_OTHER)
        return fail(QStringLiteral("%1: not a folder").arg(folder));
    // A project never saved with painter data is a normal case, so the result is true. Neither
    // more nor error is touched on this path.
    if (folderKind == ePATH_MISSING || PainterPathKind(path) == ePATH_MISSING) {
        GUI::LogLine(QStringLiteral("CSePa_ProjectFiles::Load() -> There is nothing to load..."));
        masks.Clear(true);
        images.Clear();
        return true;
    }
    SSePa_DataVersion version;
    QString reason;
    if (!CSePa_SettingsFile::Check(path, &version, &reason))
        return fail(reason);
    Helper::CSettingsFile settings(path);
    const int versionPair[2] = {version.iMajor, version.iMinor};
    // Both containers are checked before either changes.
    if (!masks.tLoad(settings, folder, versionPair, photoSize, &reason, false) ||
        !images.tLoad(settings, folder, versionPair, photoSize, &reason, false))
        return fail(reason);
    bool loaded = false;
    try {
        // The images are read only after the masks succeeded, and more runs only after both, so it
        // can rely on filled containers.
        loaded = masks.tLoad(settings, folder, versionPair, photoSize, &reason, true) &&
                 images.tLoad(settings, folder, versionPair, photoSize, &reason, true);
        if (loaded && more)
            more(settings, version);
    } catch (const std::exception& e) {
        loaded = false;
        reason = QStringLiteral("%1: %2").arg(folder, QString::fromLatin1(e.what()));
    }
    // One container may already hold new data here while the other does not. Clearing both keeps
    // masks and pictures of different states from being mixed; an exception from more ends here as
    // well.
    if (!loaded) {
        masks.Clear(true);
        images.Clear();
        return fail(reason);
    }
    return true;
}
