#pragma once
// Registration at every start: the product-family file other applications of
// the family read, and the project file type's association.

#include <QString>

// The folder of the product family's registration files: "ProjectData/" in
// the XDG data folder (below the test home while HOME_FOR_TESTS is set).
QString ProductFamilyFolder();
// Writes "Tarvo 6 Pro.ini" into the family folder with the program folder,
// the running executable and the version numbers.
void RegisterWithProductFamily();
// Registers ".tarvoProject" as "Tarvo Korrel.Project" for the current user.
void RegisterProjectFileType();

// The per-user class registry, kept as a settings file in the user folder
// ("registry.ini", keys below "Software\Classes\"), plus the desktop's own
// association: a shared-mime-info type and a .desktop entry in the XDG data
// folder, whose caches are refreshed.
class WindowsRegistryHelper
{
public:
    // Writes value as the value valueName (the key's unnamed value when empty)
    // of "Software\Classes\" + key. False (with a message box) when the store
    // cannot be written.
    bool setValue(const QString& key, const QString& value, const QString& valueName);
    // The unnamed value of key below "Software\Classes\"; empty when absent.
    static QString value(const QString& key, const QString& valueName = QString());
    void registerFileType(const QString& progId, const QString& description, const QString& extension,
                          int iconIndex);

    // File of the class registry.
    static QString storePath();
    // MIME type name given to a file extension such as ".tarvoProject".
    static QString mimeTypeFor(const QString& extension);
    // An Exec= argument quoted as the desktop entry format asks.
    static QString quoteExecArgument(const QString& argument);
};
