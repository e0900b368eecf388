#pragma once
// Folders of the data files that ship beside the program ("translations/",
// "settings/"). A launcher may start the program from any working directory,
// so they are looked up in the program's folder first, then in the working
// directory. TARVO_APP_FOLDER or SetAppFolderOverride names another base
// folder (tests).

#include <QString>

namespace Helper {

// Base folder override; an empty text removes it (the environment variable
// TARVO_APP_FOLDER then applies again).
void SetAppFolderOverride(const QString& folder);

// The base folder that holds the data folders, without a trailing "/": the
// override, else the program's folder when it holds "translations" or
// "settings", else the current working directory.
QString GetAppFolder();

// Base folder + "/" + name + "/" for a data folder below it, with the same
// order of lookup for that one folder.
QString GetAppDataSubfolder(const QString& name);

// The folders of the translation files and of the settings files, each with a
// trailing "/".
inline QString GetTranslationsFolder() { return GetAppDataSubfolder(QStringLiteral("translations")); }
inline QString GetSettingsFolder() { return GetAppDataSubfolder(QStringLiteral("settings")); }

} // namespace Helper
