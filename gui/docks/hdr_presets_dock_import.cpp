// The presets dock's import and export of single preset files. An imported
// file is read once through the file guard, checked from those bytes and the
// same bytes are written as the new user preset.

#include "gui/docks/hdr_presets_dock.h"

#include "foundation/app_paths.h"
#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_statistic.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The highest version this program reads: 6.13.4017, family 3.
constexpr qint64 c_iImportHighestVersion = 61304017;
constexpr int c_iImportFamily = 3;

// Expects forward slashes. Without any slash lastIndexOf gives -1, and the whole string is
// returned.
QString ImportFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A header key holding one plain text (not a list, not a typed "@" value).
bool IsPlainText(const QSettings& s, const QString& key)
{
    return s.contains(key) && s.value(key).typeId() == QMetaType::QString;
}

// A file's bytes, read only when it is a regular file (no link) of preset
// size; false otherwise.
bool ReadImportBytes(const QString& path, QByteArray* bytes)
{
    const QFileInfo info(path);
    // A link is refused before anything is opened, even when it leads to a regular file.
    if (info.isSymLink() || !info.isFile())
        return false;
    bool ok = false;
    *bytes = Helper::ReadCheckedFile(path, Helper::ReadLimit::Preset, &ok);
    // A zero byte means the content is not plain text, so such a file counts as unreadable even if
    // its size is fine.
    return ok && !bytes->contains('\0');
}

struct SPresetHeader
{
    QString strTimeStamp;
    QString strDisplayName;
    QString strCategory;
};

// The three compared keys of an installed preset; false when it cannot be read.
bool ReadInstalledHeader(const QString& path, SPresetHeader* header)
{
    if (QFileInfo(path).isSymLink() || !Helper::CheckReadableFile(path, Helper::ReadLimit::Preset))
        return false;
    const Helper::CSettingsFile s(path, Helper::ReadLimit::Preset);
    if (s.status() != QSettings::NoError)
        return false;
    // Missing keys give empty strings. They cannot produce a false match on the time stamp,
    // because the chosen file's stamp has already been proved to be a number.
    header->strTimeStamp = s.value(QStringLiteral("TimeStamp")).toString();
    header->strDisplayName = s.value(QStringLiteral("DisplayName")).toString();
    header->strCategory = s.value(QStringLiteral("Category")).toString();
    return true;
}

// The check of the bytes of a file chosen at path.
int CheckImportBytes(const QString& path, const QByteArray& bytes)
{
    // QSettings reads only files: the checked bytes go through a private copy.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/tarvo_import_XXXXXX.ini"));
    // The flush matters: QSettings opens the file by name and would miss bytes still held in the
    // buffer of copy. A failure to create or fill the copy is reported like a damaged file.
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return eIMPORT_DAMAGED;
    // Closing does not delete the file; that happens when copy is destroyed, and s, declared after
    // it, goes first.
    copy.close();
    const QSettings s(copy.fileName(), QSettings::IniFormat);
    if (s.status() != QSettings::NoError || CPostProcessing::CountOperatorGroups(s) > CPostProcessing::kMaxFileOperators)
        return eIMPORT_DAMAGED;

    // Each failing test below overwrites the code of the one before, so the last failure is
    // reported. A file lacking all three keys gives eIMPORT_NO_CATEGORY, and a version that is too
    // high outranks a missing key.
    int code = eIMPORT_OK;
    bool stampOk = false;
    const QString stamp = IsPlainText(s, QStringLiteral("TimeStamp")) ? s.value(QStringLiteral("TimeStamp")).toString()
                                                                       : QString();
    // The stamp must fit an unsigned 32-bit number; an empty text, "abc" or "4294967296" leaves
    // stampOk false.
    stamp.toUInt(&stampOk);
    if (!stampOk)
        code = eIMPORT_NO_TIMESTAMP;
    if (!IsPlainText(s, QStringLiteral("DisplayName")))
        code = eIMPORT_NO_DISPLAYNAME;
    if (!IsPlainText(s, QStringLiteral("Category")))
        code = eIMPORT_NO_CATEGORY;

    const char* versionKeys[] = {"VersionFamily", "VersionMajor", "VersionMinor", "VersionBuild"};
    // The version is judged only when all four keys are there; if one is absent the whole version
    // check is skipped.
    bool allVersionKeys = true;
    for (const char* key : versionKeys)
        allVersionKeys = allVersionKeys && s.contains(QLatin1String(key));
    if (allVersionKeys) {
        qint64 values[4] = {};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            values[i] = IsPlainText(s, QLatin1String(versionKeys[i]))
                            ? s.value(QLatin1String(versionKeys[i])).toString().trimmed().toLongLong(&ok)
                            : 0;
            // The bound keeps the sum below in range: 1000000000 times 10000000 is 10^16, far
            // under the limit of a 64-bit integer. Text that is no number, or a negative one,
            // makes the file damaged at once.
            if (!ok || values[i] < 0 || values[i] > 1000000000LL)
                return eIMPORT_DAMAGED;
        }
        // Packs the three parts so that they compare as one number: 6, 13 and 4017 give 60000000 +
        // 1300000 + 4017 = 61304017, which is just allowed, while build 4018 is incompatible.
        const qint64 version = values[1] * 10000000LL + values[2] * 100000LL + values[3];
        if (values[0] != c_iImportFamily || version > c_iImportHighestVersion)
            code = eIMPORT_INCOMPATIBLE;
    }
    // Tested only for a file that passed everything so far, so a broken add-on preset is reported
    // by its fault and not as an add-on.
    if (code == eIMPORT_OK && path.contains(QLatin1String("pp_va_")))
        code = eIMPORT_ADDON;
    if (code != eIMPORT_OK)
        return code;

    const SPresetHeader chosen{stamp, s.value(QStringLiteral("DisplayName")).toString(),
                               s.value(QStringLiteral("Category")).toString()};
    const QString systemFolder = Helper::GetSettingsFolder();
    const QString userFolder = g_pMainWindow ? g_pMainWindow->getUserDataPath() : Helper::GetUserFolder();
    // The folders are joined to file names without a separator further down, so both have to end
    // with a slash.
    const struct
    {
        QString folder;
        QString filter;
    } installed[] = {
        {systemFolder, QStringLiteral("tarvopp_v%1_*.ini").arg(3)},
        {userFolder, QStringLiteral("tarvopp_vu_*.ini")},
    };
    for (const auto& source : installed)
        for (const QString& name : QDir(source.folder).entryList(QStringList{source.filter}, QDir::Files, QDir::Name)) {
            SPresetHeader header;
            // Time stamp, display name and category must all be equal for a preset to count as
            // present; a renamed copy with the same stamp can still be imported. Installed files
            // that cannot be read are passed over and do not block the import.
            if (ReadInstalledHeader(source.folder + name, &header) && header.strTimeStamp == chosen.strTimeStamp &&
                header.strDisplayName == chosen.strDisplayName && header.strCategory == chosen.strCategory)
                code = eIMPORT_EXISTS;
        }
    return code;
}

// Writes bytes as a new file at path; never replaces one that is there.
bool WriteNewPresetFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // NewOnly makes the open fail if the name exists, so the check and the creation are one step
    // and a file that appeared since the name was chosen is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // The error is read again after close, since closing can also fail to write data. A partial
    // file is removed so that it does not turn up as a preset later.
    if (!ok || file.error() != QFileDevice::NoError) {
        file.remove();
        return false;
    }
    return true;
}

} // namespace

// Runs the same checks as the import loop but keeps nothing of the file, just the code. A path
// where nothing exists gives eIMPORT_NO_CATEGORY, whereas a dangling link goes on to the reader
// and gives eIMPORT_DAMAGED.
int HDRPresetsDockWidget::checkPresetForImport(QString path)
{
    QByteArray bytes;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return eIMPORT_NO_CATEGORY;   // none of the keys
    if (!ReadImportBytes(path, &bytes))
        return eIMPORT_DAMAGED;
    return CheckImportBytes(path, bytes);
}

QString HDRPresetsDockWidget::presetDialogFolder() const
{
    if (!g_pMainWindow)
        return QString();
    QString folder = g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath"));
    if (g_pMainWindow->m_pOptionsWindow && !g_pMainWindow->m_pOptionsWindow->getResultVideosPath().isEmpty())
        folder = g_pMainWindow->m_pOptionsWindow->getPresetsPath();
    return folder;
}

// Handles the chosen files one after the other and sorts each name into one of six groups, which
// are shown together in a single message at the end. A failure affects its own file only; the rest
// are still imported.
void HDRPresetsDockWidget::importButtonClicked()
{
    QString filter = QStringLiteral("ini (*.ini)");
    QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Presets importieren"), presetDialogFolder(), filter, &filter);
    if (files.isEmpty())
        return;

    // The header is kept as the untranslated source text, marked by QT_TR_NOOP, and goes through
    // tr only when the message is put together.
    struct SSection
    {
        const char* colour;
        const char* header;
        QString text;
        int count = 0;
    };
    SSection imported{"#5fbf5f", QT_TR_NOOP("Importierte Presets:"), QString(), 0};
    SSection present{"#bf5f5f", QT_TR_NOOP("Bereits vorhandene Presets:"), QString(), 0};
    SSection incompatible{"#bf5f5f", QT_TR_NOOP("Inkompatible Presets:"), QString(), 0};
    SSection faulty{"#bf5f5f", QT_TR_NOOP("Fehlerhafte Presets:"), QString(), 0};
    SSection addon{"#bf5f5f", QT_TR_NOOP("Zu Addons gehörende Presets:"), QString(), 0};
    SSection failed{"#bf5f5f", QT_TR_NOOP("Nicht gespeicherte Presets:"), QString(), 0};
    // The report is shown as rich text, so a file name has to be escaped or characters such as an
    // ampersand in it would be read as HTML.
    auto add = [](SSection& section, const QString& name) {
        section.text += QStringLiteral("<br/> - ") + name.toHtmlEscaped();
        ++section.count;
    };

    for (QString& path : files) {
        // ImportFileName and the add-on test look at the path in its slash form.
        path = QDir::fromNativeSeparators(path);
        const QString name = ImportFileName(path);
        QByteArray bytes;
        int code = eIMPORT_NO_CATEGORY;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            code = ReadImportBytes(path, &bytes) ? CheckImportBytes(path, bytes) : eIMPORT_DAMAGED;
        switch (code) {
        case eIMPORT_OK: {
            // Asked for anew with each file: the preset written in the previous pass already
            // occupies its number. If 7 was the highest, two imports become 000008 and 000009.
            const QString newPath = createNewPresetFilePath();
            if (newPath.isEmpty() || !WriteNewPresetFile(newPath, bytes)) {
                add(failed, name);
                break;
            }
            if (g_pMainWindow && g_pMainWindow->m_pHDRStatistic)
                g_pMainWindow->m_pHDRStatistic->count(QStringLiteral("m_iPresetsImported"), 1);
            // The preset is on disk and in the dock before the next file is looked at, so a
            // duplicate within the same selection is found by CheckImportBytes and listed as
            // already present.
            showNewUserPreset(addPresetGroupBox(newPath, true));
            add(imported, name);
            break;
        }
        case eIMPORT_INCOMPATIBLE: add(incompatible, name); break;
        case eIMPORT_EXISTS: add(present, name); break;
        case eIMPORT_ADDON: add(addon, name); break;
        // Takes in the damaged files and the three codes for missing keys.
        default: add(faulty, name); break;
        }
    }
    FillFilterTagComboBoxFromPresets();

    QStringList shown;
    // This order is the order in the message; groups without entries are left out.
    for (const SSection* section : {&imported, &present, &incompatible, &faulty, &addon, &failed})
        if (section->count > 0)
            shown << QStringLiteral("<font color=\"%1\">").arg(QLatin1String(section->colour)) + tr(section->header) +
                         section->text + QStringLiteral("</font>");
    showPresetMessage(QMessageBox::Information, tr("Preset Import Messagetitle"),
                      shown.join(QStringLiteral("<br/><br/>")));
}

void HDRPresetsDockWidget::exportButtonClicked()
{
    if (m_vPresetGroupBoxes.isEmpty())
        return;
    // As in the other scans for the highlight, the last highlighted tile is taken, and without one
    // the export ends silently.
    HDRPresetGroupBox* tile = nullptr;
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
        if (t->m_pPreviewLabel->m_bHighlighted)
            tile = t;
    if (!tile)
        return;
    // The name is only a proposal for the dialog. Slashes in it are replaced, so "Warm/Cold" is
    // offered as "Warm_Cold" instead of pointing into a folder "Warm".
    QString name = tile->m_pPostProcessing->GetCategoryDisplayName();
    if (name.isEmpty())
        name = tr("MyPreset");
    // a name is no path
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString filter = QStringLiteral("ini (*.ini)");
    const QString path = QFileDialog::getSaveFileName(this, tr("Preset exportieren"),
                                                      presetDialogFolder() + QLatin1Char('/') + name, filter, &filter);
    if (path.isEmpty())
        return;
    if (g_pMainWindow && g_pMainWindow->m_pHDRStatistic)
        g_pMainWindow->m_pHDRStatistic->count(QStringLiteral("m_iPresetsExported"), 1);
    if (!tile->m_pPostProcessing->SaveAs(path, true))
        showPresetMessage(QMessageBox::Critical, tr("Preset exportieren"),
                          tr("Die Voreinstellung konnte nicht als %1 gespeichert werden.")
                              .arg(QDir::toNativeSeparators(path).toHtmlEscaped()));
}
