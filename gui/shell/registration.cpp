/*
 * Enters the program at start-up in two places: a family settings file holding its folder,
 * executable and version numbers, and the association of the project file type. The association is
 * written twice over, first as registry-like keys in a per-user settings file through setValue,
 * then as a MIME type, an icon and a .desktop entry in the user's data folder. In registerFileType
 * the key part comes first, and a failed key write other than the last ends the whole call, the
 * desktop part included. The desktop files are written independently of each other, and each cache
 * tool runs only after its own file was saved.
 */
#include "gui/shell/registration.h"

#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

// The icon theme's resource lives in this library; start-up registers
// before the main window has loaded it.
static void InitSilkIcons()
{
    // The macro declares a function of the global namespace, so this wrapper has to stay outside
    // the anonymous namespace below.
    Q_INIT_RESOURCE(silk);
}

namespace {

const char* const c_ClassesKey = "Software\\Classes\\";
// Applied to the start and to the finish separately, so one tool can block the caller for up to
// twice this time before it is killed.
const int c_iToolTimeoutMs = 10000;

// Turns a registry path into a settings key: backslashes become the group separator "/", and the
// unnamed value is stored as "Default". With an empty valueName, "Software\Classes\.tarvoProject"
// gives "Software/Classes/.tarvoProject/Default". setValue and value both go through here, so what
// one writes the other finds.
QString SettingsKey(const QString& fullKey, const QString& valueName)
{
    QString key = fullKey;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key + QLatin1Char('/') + (valueName.isEmpty() ? QStringLiteral("Default") : valueName);
}

bool WriteTextFile(const QString& path, const QByteArray& text)
{
    // A fresh user profile may lack the whole folder chain. The result is not looked at, because a
    // missing folder shows up as a failed save. The icon's PNG bytes go through here too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return Helper::SaveFileSafely(path, text);
}

// Runs a cache tool with a fixed argument list, never through a shell.
void RunTool(const QString& program, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    // A desktop without the cache tool is no error: the association files are already in place and
    // only the refresh is skipped.
    if (found.isEmpty())
        return;
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(found, arguments);
    // A tool that failed to start needs no kill. One that hangs is killed and then waited for
    // briefly, so that the process has normally ended before the QProcess object is destroyed.
    if (tool.waitForStarted(c_iToolTimeoutMs) && !tool.waitForFinished(c_iToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished(1000);
    }
}

// Escapes the angle brackets, the ampersand and the double quote, which is enough for element text
// and for attributes in double quotes, the two places registerFileType uses it.
QString XmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

QString ProductFamilyFolder()
{
    const QString testHome = qEnvironmentVariable("HOME_FOR_TESTS");
    // The test home wins, then the platform's data location, then the conventional folder below
    // the home folder. The result ends in a slash, so callers append a bare file name.
    QString data = testHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                      : testHome + QStringLiteral("/.local/share");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/ProjectData/");
}

void RegisterWithProductFamily()
{
    Helper::CSettingsFile family(ProductFamilyFolder() + QStringLiteral("Tarvo") + QStringLiteral(" 6 Pro") +
                                 QStringLiteral(".ini"));
    const QString folder = QCoreApplication::applicationDirPath();
    family.setValue(QStringLiteral("Path"), folder);
    // The running executable, not whichever program sorts last in its folder.
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The display name is the file name without a trailing ".exe" in any letter case; a name
    // without that ending is kept whole.
    QString name = file;
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    family.setValue(QStringLiteral("Display_Name"), name);
    family.setValue(QStringLiteral("Application"), folder + QLatin1Char('/') + file);
    family.setValue(QStringLiteral("Version_Family"), 3);
    family.setValue(QStringLiteral("Version_Version"), 3);
    family.setValue(QStringLiteral("Version_Major"), 6);
    family.setValue(QStringLiteral("Version_Minor"), 13);
    family.setValue(QStringLiteral("Version_Build"), 4017);
    family.save();
}

void RegisterProjectFileType()
{
    WindowsRegistryHelper helper;
    helper.registerFileType(QStringLiteral("Tarvo Korrel.Project"),
                            QCoreApplication::translate("WindowsRegistryHelper", "Tarvo Korrel Projektdatei"),
                            QStringLiteral(".tarvoProject"), 1);
}

QString WindowsRegistryHelper::storePath()
{
    return Helper::GetUserFolder() + QStringLiteral("registry.ini");
}

// Drops one leading dot and lowers the case, so ".tarvoProject" becomes
// "application/x-tarvoproject". The MIME package and the .desktop entry must carry the same name,
// which is why both take it from here.
QString WindowsRegistryHelper::mimeTypeFor(const QString& extension)
{
    QString name = extension;
    if (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return QStringLiteral("application/x-") + name.toLower();
}

// Applies two layers of escaping, inner one first. The argument a$b becomes "a\$b" inside its
// quotes and then "a\\$b"; a single backslash ends up as four. A percent sign is doubled because a
// single one would start a field code such as %f.
QString WindowsRegistryHelper::quoteExecArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The desktop file's string escaping doubles each backslash once more.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return quoted;
}

// Opens the store afresh, writes one value and saves at once, so a value read directly afterwards
// already sees it. The caller is expected to stop on false, as the user has been told by then.
bool WindowsRegistryHelper::setValue(const QString& key, const QString& value, const QString& valueName)
{
    const QString fullKey = QLatin1String(c_ClassesKey) + key;
    QDir().mkpath(Helper::GetUserFolder());
    Helper::CSettingsFile store(storePath());
    if (!store.isWritable()) {
        QMessageBox::warning(nullptr, QStringLiteral("Error in setting Registry values"),
                             QStringLiteral("The settings file %1 cannot be written.").arg(storePath()),
                             QMessageBox::Ok);
        return false;
    }
    store.setValue(SettingsKey(fullKey, valueName), value);
    if (!store.save() || store.status() != QSettings::NoError) {
        QMessageBox::warning(nullptr, QStringLiteral("Error in setting Registry values"),
                             QStringLiteral("registration database update failed for key '%1'.").arg(fullKey),
                             QMessageBox::Ok);
        return false;
    }
    return true;
}

QString WindowsRegistryHelper::value(const QString& key, const QString& valueName)
{
    Helper::CSettingsFile store(storePath());
    return store.value(SettingsKey(QLatin1String(c_ClassesKey) + key, valueName)).toString();
}

void WindowsRegistryHelper::registerFileType(const QString& progId, const QString& description,
                                             const QString& extension, int iconIndex)
{
    const QString exe = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    const QString exeName = QFileInfo(exe).fileName();
    const QString icon = QStringLiteral("\"%1\",%2").arg(exe).arg(iconIndex);
    // Both placeholders are filled in one pass, so the second argument stays as a literal "%1" in
    // the command, where the opened file's path is to go.
    const QString command = QStringLiteral("\"%1\" \"%2\"").arg(exe, QStringLiteral("%1"));

    // The chain stops at the first failed write, so an unwritable store brings up one message box
    // and not one for each key.
    if (!setValue(progId, description, QString()) || !setValue(progId + QStringLiteral("\\DefaultIcon"), icon, QString()) ||
        !setValue(progId + QStringLiteral("\\shell\\Open\\command"), command, QString()))
        return;
    if (!setValue(QStringLiteral("Applications\\%1\\DefaultIcon").arg(exeName), icon, QString()) ||
        !setValue(QStringLiteral("Applications\\%1\\shell\\Open\\command").arg(exeName), command, QString()))
        return;
    const QString owner = value(extension);
    // The extension is claimed only when it is free or already points to this progId; another
    // owner's entry stays. The desktop association below is made in either case.
    if (owner.isEmpty() || owner == progId) {
        if (!setValue(extension, progId, QString()))
            return;
        setValue(extension + QStringLiteral("\\ShellNew"), QString(), QStringLiteral("NullFile"));
    }

    // The desktop's association: the MIME type and an application entry.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return;
    const QString mime = mimeTypeFor(extension);
    // Names the MIME package, the icon and the .desktop file. The literal Icon= line of the
    // desktop entry must match it, since the icon is looked up in the theme by that name.
    const QString baseName = QStringLiteral("tarvo-korrel");
    const QByteArray xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"*%3\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(XmlEscaped(mime), XmlEscaped(description), XmlEscaped(extension))
            .toUtf8();
    // The tool gets the mime folder itself, the parent of "packages" where the file was put.
    if (WriteTextFile(dataHome + QStringLiteral("/mime/packages/") + baseName + QStringLiteral(".xml"), xml))
        RunTool(QStringLiteral("update-mime-database"), { dataHome + QStringLiteral("/mime") });

    // The program's icon, in the user's hicolor theme.
    InitSilkIcons();
    QFile iconFile(QStringLiteral(":/icons/silk/256x256/") + baseName + QStringLiteral(".png"));
    if (iconFile.open(QIODevice::ReadOnly))
        WriteTextFile(dataHome + QStringLiteral("/icons/hicolor/256x256/apps/") + baseName + QStringLiteral(".png"),
                      iconFile.readAll());

    // The one-pass arg call leaves percent signs inside the quoted path alone, and "%f" survives
    // as it is no numbered placeholder; the launcher puts the opened file there.
    const QByteArray desktop = QStringLiteral("[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=Tarvo Korrel\n"
                                              "Comment=%1\n"
                                              "Exec=%2 %f\n"
                                              "Icon=tarvo-korrel\n"
                                              "MimeType=%3;\n"
                                              "Categories=Graphics;Photography;\n"
                                              "Terminal=false\n")
                                   .arg(description, quoteExecArgument(exe), mime)
                                   .toUtf8();
    if (WriteTextFile(dataHome + QStringLiteral("/applications/") + baseName + QStringLiteral(".desktop"), desktop))
        RunTool(QStringLiteral("update-desktop-database"), { dataHome + QStringLiteral("/applications") });
}
