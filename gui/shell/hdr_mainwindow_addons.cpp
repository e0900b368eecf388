// The add-on table: descriptors, the start-up cleanup of files no installed
// package lists, and the start-up load with its family, version and size
// checks.

#include "gui/shell/hdr_mainwindow_addons.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <iostream>

namespace AddonFiles {

void Log(const QString& line)
{
    std::cout << line.toUtf8().constData() << std::endl;
}

// Goes through the string-list case first because an INI value with unquoted commas can come back
// as a list, and toString() on a list of several items yields empty text. A value read as the
// items Foo and Bar becomes "Foo, Bar".
QString Text(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

qint32 Integer(const QVariant& value)
{
    bool ok = false;
    // The whole trimmed text has to be a number: " 12 " gives 12, while "12 MB" and 3000000000
    // (beyond 32 bits) both give 0. A caller cannot tell such a failure from a stored 0.
    const qint32 number = Text(value).trimmed().toInt(&ok);
    return ok ? number : 0;
}

bool Boolean(const QVariant& value)
{
    const QString text = Text(value).trimmed();
    // Works by exclusion, so any other text counts as true, including "no" and "2".
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

bool IsTrustedFile(const QString& path, qint64 maxBytes, QString* why)
{
    const QFileInfo info(path);
    QString reason;
    // The link test comes first because exists(), isFile() and size() follow a link and would
    // describe its target; a dangling link would otherwise be reported as missing. A file of
    // exactly maxBytes still passes.
    if (info.isSymLink())
        reason = QStringLiteral("a link");
    else if (!info.exists())
        reason = QStringLiteral("missing");
    else if (!info.isFile())
        reason = QStringLiteral("not a file");
    else if (info.size() > maxBytes)
        reason = QStringLiteral("too large");
    if (why)
        *why = reason;
    return reason.isEmpty();
}

bool LiesInside(const QString& path, const QString& folder)
{
    // cleanPath() collapses ".." in the text before anything is resolved. After that the parent
    // folder is resolved through links, but the last name is not, so the file itself need not
    // exist.
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, so a missing parent or root
    // answers false instead of comparing two empty strings as equal.
    if (parent.isEmpty() || root.isEmpty())
        return false;
    // The added slash keeps a sibling with the same beginning out: "/u/Addons2" starts with
    // "/u/Addons" but not with "/u/Addons/".
    return parent == root || parent.startsWith(root + QLatin1Char('/'));
}

QString FileListName(const QString& descriptorName)
{
    const int dot = descriptorName.lastIndexOf(QLatin1Char('.'));
    // left(dot + 1) keeps the dot, so "a.b.kraddon" becomes "a.b.ini". Import and start-up both
    // derive the list name here and must go on doing so, or the loader would not find the list the
    // import wrote.
    return dot < 0 ? descriptorName + QStringLiteral(".ini") : descriptorName.left(dot + 1) + QStringLiteral("ini");
}

// Clears both outputs before the first return, so for eLIST_MISSING and eLIST_REFUSED the caller
// sees an amount of 0 and no entries.
EListRead ReadFileList(const QString& path, int* amount, std::vector<SEntry>* entries)
{
    *amount = 0;
    entries->clear();
    const QFileInfo info(path);
    // exists() is false for a dangling link too; the extra link test sends that case on to be
    // refused and logged rather than treated as missing.
    if (!info.exists() && !info.isSymLink())
        return eLIST_MISSING;
    QString why;
    if (!IsTrustedFile(path, c_iMaxListBytes, &why)) {
        Log(QStringLiteral(" Addon file list refused (") + why + QStringLiteral("): ") + path);
        return eLIST_REFUSED;
    }
    Helper::CSettingsFile list(path);
    if (list.status() != QSettings::NoError) {
        Log(QStringLiteral(" Addon file list refused (unreadable): ") + path);
        return eLIST_REFUSED;
    }
    if (!list.contains(QStringLiteral("Amount")))
        return eLIST_MISSING;
    bool ok = false;
    // Parsed as 64 bits so that a count such as 5000000000 is still a number here and is turned
    // down by the entry limit.
    const qint64 count = Text(list.value(QStringLiteral("Amount"))).trimmed().toLongLong(&ok);
    if (!ok || count > c_iMaxListEntries) {
        Log(QStringLiteral(" Addon file list refused (Amount ") + Text(list.value(QStringLiteral("Amount"))) +
            QStringLiteral("): ") + path);
        return eLIST_REFUSED;
    }
    *amount = int(std::max<qint64>(count, -1));
    // Negative amounts have been stored as -1, so for them and for 0 the loop does not run and the
    // result is still eLIST_READ with no entries; callers that need entries must test the amount
    // as well. Keys count from 0: an amount of 2 reads name0 and name1.
    for (int k = 0; k < *amount; ++k) {
        SEntry e;
        const QString n = QString::number(k);
        e.strName = Text(list.value(QStringLiteral("name") + n));
        const QVariant size = list.value(QStringLiteral("size") + n);
        bool sizeOk = false;
        e.iSize = Text(size).trimmed().toInt(&sizeOk);
        // Keeps a missing or garbled size apart from a recorded 0, which is a legitimate value,
        // for example for the import's placeholder entry.
        e.bHasSize = size.isValid() && sizeOk;
        e.bRemove = list.contains(QStringLiteral("remove") + n) && Boolean(list.value(QStringLiteral("remove") + n));
        e.bCheckSize =
            list.contains(QStringLiteral("checksize") + n) && Boolean(list.value(QStringLiteral("checksize") + n));
        entries->push_back(e);
    }
    return eLIST_READ;
}

// Import records sizes with this function and loadAllAddons() compares with it, so a change here
// affects both sides and the lists already written. A folder or a missing file gives 0, which is
// how a placeholder entry naming the "xml/" folder matches its recorded 0.
qint32 CheckedSize(const QString& path)
{
    // Only regular files: opening a FIFO or device would block or never end.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return 0;
    // Keeps the low 32 bits, to match the 32-bit size field of an entry. A 5 GiB file (5368709120
    // bytes) gives 1073741824, and a 3 GiB file gives -1073741824.
    return qint32(quint32(quint64(info.size())));
}

QString ProgramDisplayName()
{
    QString product = QCoreApplication::translate("Program", "Program", "VERSION_NAME_NEUTRAL TARVO");
    QString edition = QCoreApplication::translate("Program", "Program", "TARVO VERSION_PRO");
    // translate() hands back the source text when no translation is found, so getting "Program"
    // again means the fixed name has to be used. The third argument tells the two entries with the
    // same source text apart.
    if (product == QLatin1String("Program"))
        product = QStringLiteral("Tarvo Korrel");
    if (edition == QLatin1String("Program"))
        edition = QStringLiteral("6 Pro");
    return QStringLiteral("%1 %2").arg(product, edition);
}

void ShowBox(QWidget* parent, int icon, const QString& title, const QString& text)
{
    HDRMessageBox box(parent, QMessageBox::Icon(icon), title, text, QString(),
                      QCoreApplication::translate("HDRMainWindow", "Ok"));
    // One dimension above its limit is enough for the larger buttons.
    const bool large = MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
    box.setStyleSheet(large ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                            : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    // exec() blocks until the box is closed, so code after a ShowBox() call runs once the user has
    // answered.
    box.exec();
}

} // namespace AddonFiles

qint64 HDRMainWindow::addonVersionNumber(qint64 major, qint64 minor, qint64 build)
{
    // Packs the parts so that one comparison orders versions: 6.13.4017 gives (600 + 13) * 100000
    // + 4017 = 61304017, the value of c_iProgramVersionNumber. The order holds while minor stays
    // below 100 and build below 100000; 6.100.0 would equal 7.0.0. The 64-bit parameters keep
    // large descriptor values from overflowing.
    return (major * 100 + minor) * 100000 + build;
}

// Has no return value: an absent, refused or unreadable descriptor leaves *out at the defaults of
// SAddonInfo. The callers judge the result by its fields, beginning with the family.
void HDRMainWindow::readAddonInfo(const QString& path, SAddonInfo* out)
{
    *out = SAddonInfo();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    QString why;
    if (!AddonFiles::IsTrustedFile(path, AddonFiles::c_iMaxDescriptorBytes, &why)) {
        AddonFiles::Log(QStringLiteral(" Addon descriptor refused (") + why + QStringLiteral("): ") + path);
        return;
    }
    Helper::CSettingsFile file(path);
    if (file.status() != QSettings::NoError) {
        AddonFiles::Log(QStringLiteral(" Addon descriptor refused (unreadable): ") + path);
        return;
    }
    // These three helpers write a field when its key is present, so an absent key keeps the
    // default. A number that is present but garbled becomes 0 instead.
    const auto text = [&file](const char* key, QString* field) {
        const QString k = QLatin1String("Addon/") + QLatin1String(key);
        if (file.contains(k))
            *field = AddonFiles::Text(file.value(k));
    };
    const auto flag = [&file](const char* key, bool* field) {
        const QString k = QLatin1String("Addon/") + QLatin1String(key);
        if (file.contains(k))
            *field = AddonFiles::Boolean(file.value(k));
    };
    const auto number = [&file](const char* key, qint32* field) {
        const QString k = QLatin1String("Addon/") + QLatin1String(key);
        if (file.contains(k))
            *field = AddonFiles::Integer(file.value(k));
    };
    text("name", &out->strName);
    flag("textures_2d", &out->bTextures2D);
    flag("textures_3d", &out->bTextures3D);
    flag("textures_an", &out->bTexturesAN);
    flag("textures_li", &out->bTexturesLI);
    flag("textures_nat", &out->bTexturesNAT);
    flag("textures_cd0", &out->bTexturesCD0);
    flag("textures_cd2", &out->bTexturesCD2);
    text("ppxml", &out->strPPXml);
    text("settings", &out->strSettings);
    text("textures", &out->strTextures);
    text("xml", &out->strXml);
    text("presets", &out->strPresets);
    number("hash", &out->iHash);
    number("addonversion", &out->iAddonVersion);
    number("family", &out->iFamily);
    number("majorversion", &out->iMajorVersion);
    number("minorversion", &out->iMinorVersion);
    number("buildversion", &out->iBuildVersion);
}

bool HDRMainWindow::isAddonActive(int slot) const
{
    // The cast folds both range checks into one: slot -1 becomes 4294967295 and fails the
    // comparison.
    return unsigned(slot) < unsigned(c_iAddonCount) && m_aAddons[slot].bActive;
}

QString HDRMainWindow::getAddonName(int slot) const
{
    return unsigned(slot) < unsigned(c_iAddonCount) ? m_aAddons[slot].strPPXml : QString();
}

QString HDRMainWindow::getAddonPresetPrefix(int slot) const
{
    return unsigned(slot) < unsigned(c_iAddonCount) ? m_aAddons[slot].strPresets : QString();
}

// Collects the files in the textures and settings folders, strikes out each one an installed list
// names, and deletes what is left. A list that cannot be read as eLIST_READ protects nothing, so
// files named in that list alone stay candidates.
void HDRMainWindow::removeUnusedAddonFiles()
{
    // Candidates and list entries are compared as plain text. That works because importAddon()
    // builds its destinations from the same prefix and subfolder names; change one spelling and
    // the listed files no longer match. The user data path must end in a slash.
    const QString addons = m_strUserDataPath + QStringLiteral("Addons/");
    const QString textures = addons + QStringLiteral("textures/");
    const QString settings = addons + QStringLiteral("settings/");
    const QString xml = addons + QStringLiteral("xml/");

    // 1. file lists and candidates
    const QStringList lists = QDir(addons).entryList({ QStringLiteral("*.ini") }, QDir::Files, QDir::Name);
    QStringList candidates;
    for (const QString& folder : { textures, settings }) {
        // A subfolder that resolves outside "Addons/" is never cleaned.
        if (QFileInfo::exists(folder) && !AddonFiles::LiesInside(folder + QStringLiteral("x"), addons)) {
            AddonFiles::Log(QStringLiteral(" Addon folder outside the add-ons kept: ") + folder);
            continue;
        }
        for (const QString& name : QDir(folder).entryList({ QStringLiteral("*.*") }, QDir::Files, QDir::Name))
            candidates << folder + name;
    }

    // 2.-3. every listed file (and the image twins of a listed texture) stays
    AddonFiles::Log(QStringLiteral("Removing unused Addon files..."));
    for (const QString& listName : lists) {
        int amount = 0;
        std::vector<AddonFiles::SEntry> entries;
        if (AddonFiles::ReadFileList(addons + listName, &amount, &entries) != AddonFiles::eLIST_READ)
            continue;
        for (const AddonFiles::SEntry& entry : entries) {
            QString name = entry.strName;
            if (name.isEmpty())
                continue;
            // The replacements build on each other: for "a.dat" the names a.dat, a.jpg and a.tif
            // are struck out in turn. It does not work backwards, so an entry "a.jpg" leaves a.dat
            // a candidate.
            candidates.removeAll(name);
            name.replace(QStringLiteral(".dat"), QStringLiteral(".jpg"));
            candidates.removeAll(name);
            name.replace(QStringLiteral(".jpg"), QStringLiteral(".tif"));
            candidates.removeAll(name);
        }
    }

    // 4. the rest goes
    for (const QString& path : candidates) {
        AddonFiles::Log(QStringLiteral(" Removing: ") + path);
        if (!QFile::remove(path))
            AddonFiles::Log(QStringLiteral(" Removing failed: ") + path);
    }

    // 5. empty folders
    AddonFiles::Log(QStringLiteral("Removing unused Addon directories..."));
    // The subfolders come before "Addons/" because rmdir() removes empty folders and the parent
    // can become empty only once they are gone. The file test ignores subfolders, but rmdir() then
    // refuses such a folder and it stays.
    for (const QString& folder : { textures, settings, xml, addons }) {
        if (!QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty())
            continue;
        QDir().rmdir(folder);
        AddonFiles::Log(folder);
    }
    AddonFiles::Log(QString(61, QLatin1Char('_')));
}

void HDRMainWindow::loadAllAddons()
{
    AddonFiles::Log(QStringLiteral("Loading Addons..."));
    // Resets the whole table, so slots beyond the descriptors found now do not keep an earlier
    // entry.
    for (SAddonInfo& slot : m_aAddons)
        slot = SAddonInfo();
    const QString addons = m_strUserDataPath + QStringLiteral("Addons/");
    QStringList descriptors;
    // QDir matches name filters without regard to case, so the endsWith() test is what drops a
    // name like "X.KRADDON".
    for (const QString& name : QDir(addons).entryList({ QStringLiteral("*.kraddon") }, QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".kraddon")))
            descriptors << name;
    // Descriptors arrive sorted by name and fill the slots in that order; those beyond
    // c_iAddonCount are not loaded.
    const int count = std::min<int>(c_iAddonCount, int(descriptors.size()));
    for (int i = 0; i < count; ++i) {
        SAddonInfo& slot = m_aAddons[i];
        readAddonInfo(addons + descriptors[i], &slot);
        const qint64 needs = addonVersionNumber(slot.iMajorVersion, slot.iMinorVersion, slot.iBuildVersion);
        // A descriptor asking for exactly the program's version passes; one build more, 61304018
        // against 61304017, is incompatible.
        if (slot.iFamily != AddonFiles::c_iProductFamily || needs > AddonFiles::c_iProgramVersionNumber) {
            slot.iState = eADDON_INCOMPATIBLE;
        } else {
            int amount = 0;
            std::vector<AddonFiles::SEntry> entries;
            const QString listPath = addons + AddonFiles::FileListName(descriptors[i]);
            // Without a readable list of at least one entry the slot is not activated here, and
            // its state stays as the reset and the descriptor left it.
            if (AddonFiles::ReadFileList(listPath, &amount, &entries) == AddonFiles::eLIST_READ && amount >= 1) {
                slot.iState = eADDON_OK;
                slot.bActive = true;
                for (const AddonFiles::SEntry& entry : entries) {
                    if (!entry.bCheckSize)
                        continue;
                    // A checked entry without a recorded size counts as changed.
                    const qint32 actual = AddonFiles::CheckedSize(entry.strName);
                    if (entry.bHasSize && entry.iSize == actual)
                        continue;
                    // One mismatch is enough: an entry recorded with 2048 bytes whose file now has
                    // 2050 takes back the activation above, and the remaining entries are not
                    // looked at.
                    slot.bActive = false;
                    slot.iState = eADDON_FILES_CHANGED;
                    AddonFiles::Log(QStringLiteral(" Addon File ") + entry.strName + QStringLiteral(" -> wrong size: ") +
                                    (entry.bHasSize ? QString::number(entry.iSize) : QStringLiteral("?")) +
                                    QLatin1Char('/') + QString::number(actual));
                    break;
                }
            }
        }
        AddonFiles::Log(QStringLiteral(" Addon '") + slot.strName +
                        (slot.bActive ? QStringLiteral("' accepted") : QStringLiteral("' rejected")));
    }
    AddonFiles::Log(QString(61, QLatin1Char('_')));
}
