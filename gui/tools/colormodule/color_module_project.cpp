// The colour module's part of a project: the folder "ColorModule" in the
// project's data folder, holding only "ColorModule.ini".

#include "gui/tools/colormodule/color_module.h"

#include "foundation/color_module_statics.h"
#include "foundation/safe_save.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <cerrno>
#include <exception>

#include <sys/stat.h>
#include <unistd.h>

using namespace ColorModule;

namespace {

// Separates what may be replaced or entered from what must be left alone; the callers treat each
// kind differently.
enum EModulePathKind
{
    // Stands for ENOENT alone, so a path that cannot be examined is not mistaken for a free one.
    eMODULE_PATH_MISSING,
    eMODULE_PATH_FOLDER,
    eMODULE_PATH_FILE,
    eMODULE_PATH_LINK,
    // Covers devices, sockets and the like, and also paths where lstat failed for another reason,
    // such as lacking access rights.
    eMODULE_PATH_OTHER,
};

// What is at path itself, links not followed.
EModulePathKind ModulePathKind(const QString& path)
{
    struct stat st;
    // lstat describes a link itself, where stat would report its target and make a linked folder
    // look like a real one.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? eMODULE_PATH_MISSING : eMODULE_PATH_OTHER;
    if (S_ISDIR(st.st_mode))
        return eMODULE_PATH_FOLDER;
    if (S_ISREG(st.st_mode))
        return eMODULE_PATH_FILE;
    if (S_ISLNK(st.st_mode))
        return eMODULE_PATH_LINK;
    return eMODULE_PATH_OTHER;
}

// Folder and file share one key, so changing ModuleKey moves both and projects saved before would
// no longer be found.
QString ModuleFileName()
{
    return QLatin1String(ModuleKey()) + QStringLiteral(".ini");
}

} // namespace

// Makes the module's folder if needed, clears old files out of it and writes one new settings
// file. The passed settings object is not used. Failures inside the try block do not leave the
// method as exceptions; they go to ReportSaveFailure.
void CColorModule::SaveProject(QSettings* /*settings*/, const QString& dataFolder)
{
    GUI::LogLine(QStringLiteral("CColorModule::SaveProject() -> ") + dataFolder);
    try {
        const QString folder = dataFolder + QLatin1Char('/') + QLatin1String(ModuleKey());
        EModulePathKind kind = ModulePathKind(folder);
        // The path is examined again after mkdir, so the decision below rests on what is really
        // there.
        if (kind == eMODULE_PATH_MISSING && QDir(dataFolder).mkdir(QLatin1String(ModuleKey())))
            kind = ModulePathKind(folder);
        if (kind != eMODULE_PATH_FOLDER) {
            // A link or a file in its place is never written through.
            if (kind != eMODULE_PATH_MISSING) {
                GUI::LogLine(QStringLiteral("CColorModule::SaveProject() -> %1 is not a folder").arg(folder));
                ReportSaveFailure(tr("%1: kein Ordner").arg(folder));
            }
            return;
        }
        // Only regular files go; links (the link itself when it stands for
        // the settings file, never what it points to) and folders stay.
        const QDir dir(folder);
        const QString ini = ModuleFileName();
        // Hidden and System bring in dot files, broken links and special files, which a plain
        // listing leaves out.
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : entries) {
            // For example, a regular old.txt is removed, while a subfolder and a link named
            // other.ini stay.
            const EModulePathKind entry = ModulePathKind(dir.filePath(name));
            if (entry == eMODULE_PATH_FILE || (entry == eMODULE_PATH_LINK && name == ini))
                ::unlink(QFile::encodeName(dir.filePath(name)).constData());
        }

        // The old settings file or link is gone by now, so the values start from an empty file.
        // They reach the disk with save below.
        Helper::CSettingsFile ms(dir.filePath(ini));
        // LoadProject accepts major version 1 and no other, so raising this number shuts out
        // readers with that check.
        ms.setValue(QLatin1String(VersionMajorKey()), 1);
        ms.setValue(QLatin1String(VersionMinorKey()), 0);
        GUI::LogLine(QStringLiteral("CColorModule::SaveProject() -> Saving data version  V1.0"));
        m_pDisplayControls->Save(ms);
        m_pColorControls->tSave(ms);
        QString why;
        // Both the result of save and the settings status must be good. The reason given by save
        // is preferred, with a general message when it is empty.
        if (!ms.save(&why) || ms.status() != QSettings::NoError) {
            GUI::LogLine(QStringLiteral("CColorModule::SaveProject() -> %1 could not be written").arg(dir.filePath(ini)));
            ReportSaveFailure(why.isEmpty() ? tr("%1: konnte nicht geschrieben werden").arg(dir.filePath(ini))
                                            : why);
        }
    } catch (const std::exception& e) {
        // Told once by the project's writer, after it has cleaned up.
        const QString reason = QStringLiteral("%1: %2").arg(dataFolder, QString::fromLocal8Bit(e.what()));
        GUI::LogLine(QStringLiteral("CColorModule::SaveProject() -> ") + reason);
        ReportSaveFailure(reason);
    }
}

// Starts with Clear, so a project without data for this module ends up with no layers instead of
// those of the project before it.
void CColorModule::LoadProject(QSettings* /*settings*/, const QString& dataFolder)
{
    GUI::LogLine(QStringLiteral("CColorModule::LoadProject() -> ") + dataFolder);
    Clear();
    try {
        const QString folder = dataFolder + QLatin1Char('/') + QLatin1String(ModuleKey());
        const QString path = folder + QLatin1Char('/') + ModuleFileName();
        // A missing folder or file is a normal case and ends without a message. A linked folder is
        // not entered.
        if (ModulePathKind(folder) != eMODULE_PATH_FOLDER || ModulePathKind(path) == eMODULE_PATH_MISSING)
            return;
        QString error;
        // Checks the file before any value is read, so a rejected file leaves the cleared state
        // untouched.
        if (!CColorControls::CheckSettingsFile(path, &error)) {
            ReportFileProblem(this, tr("Projekt laden"), error);
            return;
        }
        Helper::CSettingsFile ms(path);
        // A missing version reads as -1 and is turned away like a foreign one.
        const int major = ms.value(QLatin1String(VersionMajorKey()), -1).toInt();
        const int minor = ms.value(QLatin1String(VersionMinorKey()), -1).toInt();
        GUI::LogLine(QStringLiteral("CColorModule::LoadProject() -> Found data version  V%1.%2").arg(major).arg(minor));
        // The minor version is logged but not tested: V1.7 would be loaded, V2.0 not.
        if (major != 1)
            return;
        m_pDisplayControls->Load(ms);
        // tLoad returns how many values it had to replace. The layers are kept in that case and
        // the user is told the count.
        const int fixed = m_pColorControls->tLoad(ms);
        if (fixed > 0)
            ReportFileProblem(this, tr("Projekt laden"),
                              tr("%1: %2 Werte waren ungültig und wurden ersetzt.").arg(path).arg(fixed));
    } catch (const std::exception& e) {
        // The exception may have come halfway through, so the part already loaded is discarded.
        Clear();
        GUI::ShowCriticalError(e);
    }
}
