// The stencil painter's correction file (".sec"): Export writes the units in
// use, Import reads them back packed in ascending order. A file that is not
// a correction file of this version, or is damaged, is refused whole.

#include "gui/tools/stencil/stencil_painter.h"

#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "foundation/stencil_painter_statics.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include <exception>
#include <vector>

using namespace StencilPainter;

namespace {

// Carries the painter's correction units between its label and a settings file the user picks.
// OnExport and OnImport ask for the name, remember its folder and show errors; SaveStencilFile and
// LoadStencilFile do the file work without dialogs and answer with a bool and an error text.
// Loading checks everything before it touches the label's units. Writer and reader share the
// version keys, the unit list group and the numbered unit groups, so a change to one side needs
// the same change on the other.
bool StencilFileError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// A number key: absent counts as fallback; text that is no number fails.
bool ReadStencilInt(const QSettings& settings, const QString& key, int fallback, int* out)
{
    if (!settings.contains(key)) {
        *out = fallback;
        return true;
    }
    // Blanks around the number are allowed: " 7 " gives 7, "7x" fails. On failure *out holds 0 and
    // not the fallback, so callers must test the result first.
    bool ok = false;
    *out = settings.value(key).toString().trimmed().toInt(&ok);
    return ok;
}

// QSettings can hand a stored flag back as text. QVariant would turn nearly any other text into
// true, so only these four spellings pass, in any case and with blanks around them.
bool StencilBoolValid(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return true;
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("false") || text == QLatin1String("1") ||
           text == QLatin1String("0");
}

// Tests the form, not the range: "0.25" passes, "abc" fails instead of silently counting as 0.
bool StencilFloatValid(const QVariant& value)
{
    if (value.typeId() == QMetaType::Float || value.typeId() == QMetaType::Double)
        return true;
    bool ok = false;
    value.toString().trimmed().toFloat(&ok);
    return ok;
}

// Whether every key present in a unit's group has its type.
bool StencilGroupValid(const QSettings& settings)
{
    // Absent keys pass, and so does an empty group. LoadStencilFile needs that, because it visits
    // every index while the export writes groups only for units in use.
    static const char* const c_aBoolKeys[2] = {"m_bInUse", "bFindBestMatch"};
    static const char* const c_aFloatKeys[2] = {"fRadiusRel", "fOpacity"};
    static const char* const c_aPointKeys[2] = {"fPntDstPosRel", "fPntSrcPosRel"};
    for (const char* key : c_aBoolKeys)
        if (settings.contains(QLatin1String(key)) && !StencilBoolValid(settings.value(QLatin1String(key))))
            return false;
    for (const char* key : c_aFloatKeys)
        if (settings.contains(QLatin1String(key)) && !StencilFloatValid(settings.value(QLatin1String(key))))
            return false;
    // Points have no text form here: the value must come back as a QPointF, and a plain string or
    // list is refused.
    for (const char* key : c_aPointKeys)
        if (settings.contains(QLatin1String(key)) && settings.value(QLatin1String(key)).typeId() != QMetaType::QPointF)
            return false;
    return true;
}

QString StencilFilter()
{
    return QStringLiteral("*.%1").arg(QLatin1String(ExportFileExtension()));
}

// Called before the file is read or written, so the folder is kept even if that fails. Without a
// main window nothing is stored.
void RememberStencilFolder(const QString& path)
{
    if (g_pMainWindow != nullptr)
        g_pMainWindow->writeLastSetting(QFileInfo(path).absolutePath(), QStringLiteral("lastDialogPath"), true);
}

} // namespace

// One hook for all painters, returned by reference so that it can be set. When set, it replaces
// the file dialog: true asks for a name to save, false for one to load, and an empty answer counts
// as cancel.
std::function<QString(bool)>& CStencilPainter::FileNameHook()
{
    static std::function<QString(bool)> hook;
    return hook;
}

bool CStencilPainter::SaveStencilFile(const QString& path, QString* error) const
{
    // A plain file is cleared, not removed first: it is replaced only once the
    // new one is complete, so a failed write keeps the old units. A link or a
    // special file goes, so nothing is read from or written through it.
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        Helper::RemoveFile(path);
    Helper::CSettingsFile settings(path, Helper::ReadLimit::Settings, Helper::CSettingsFile::Empty);
    // LoadStencilFile insists on major 1 but only logs the minor number, so raising the minor
    // keeps files readable there and raising the major does not.
    settings.setValue(QLatin1String(VersionMajorKey()), 1);
    settings.setValue(QLatin1String(VersionMinorKey()), 0);
    settings.beginGroup(QLatin1String(UnitListGroup()));
    settings.setValue(QStringLiteral("eMAX_STENCILS"), int(eMAX_STENCILS));
    for (int i = 0; i < eMAX_STENCILS; ++i) {
        const CStencil* slot = m_pLabel->GetStencil(i);
        if (!slot->m_bInUse)
            continue;
        // The group carries the slot number, gaps included: units in slots 0 and 3 are written as
        // 0 and 3 and come back in slots 0 and 1.
        settings.beginGroup(QString::fromLatin1(UnitKeyPattern()).arg(i));
        slot->Export(settings);
        settings.endGroup();
    }
    settings.endGroup();
    // setValue reports no failure itself, so success is known only after save() and the status
    // have both been checked.
    if (!settings.save() || settings.status() != QSettings::NoError)
        return StencilFileError(error, tr("%1: die Korrekturen konnten nicht geschrieben werden.").arg(path));
    return true;
}

bool CStencilPainter::LoadStencilFile(const QString& path, QString* error)
{
    bool read = false;
    QString reason;
    const QByteArray text = Helper::ReadCheckedFile(path, Helper::ReadLimit::Settings, &read, &reason);
    if (!read)
        return StencilFileError(error, reason);
    const QString refused = tr("%1: keine gültige Korrekturdatei.").arg(path);
    // Tested on the raw text, before the settings are parsed, so a file with incomplete lines is
    // refused before any key is looked up.
    if (!Helper::SettingsLinesComplete(text))
        return StencilFileError(error, refused);
    Helper::CSettingsFile settings(path);
    if (settings.status() != QSettings::NoError)
        return StencilFileError(error, refused);
    // A missing major stays -1 and is refused below; a missing minor is accepted and logged as -1.
    int major = -1, minor = -1;
    if (!ReadStencilInt(settings, QLatin1String(VersionMajorKey()), -1, &major) ||
        !ReadStencilInt(settings, QLatin1String(VersionMinorKey()), -1, &minor))
        return StencilFileError(error, refused);
    GUI::LogLine(QStringLiteral("CStencilPainter::OnImport() -> Found data version V%1.%2").arg(major).arg(minor));
    if (major != 1)
        return StencilFileError(error, refused);
    settings.beginGroup(QLatin1String(UnitListGroup()));
    // A missing count falls back to 0 and is refused. The number only serves as a check; the loop
    // below visits all eMAX_STENCILS indices whatever it says.
    int count = 0;
    if (!ReadStencilInt(settings, QStringLiteral("eMAX_STENCILS"), 0, &count) || count < 1 || count > eMAX_STENCILS)
        return StencilFileError(error, refused);

    // Read into a table of our own first: a bad group leaves the units as
    // they are. The units in use are packed in ascending group order.
    std::vector<SStencilData> units;
    CStencil scratch(nullptr);
    for (int i = 0; i < eMAX_STENCILS; ++i) {
        settings.beginGroup(QString::fromLatin1(UnitKeyPattern()).arg(i));
        const bool valid = StencilGroupValid(settings);
        if (valid) {
            // One scratch unit serves all groups, so it is reset before each import; otherwise
            // values of the previous group could remain where this one has no key.
            scratch.Reset();
            scratch.Import(settings);
        }
        settings.endGroup();
        if (!valid)
            return StencilFileError(error, refused);
        if (scratch.m_bInUse)
            units.push_back(SanitizedStencil(scratch.m_Data));
    }
    settings.endGroup();

    // Nothing below refuses the file any more, so the old units can go. Each index added at most
    // one unit, so k stays below eMAX_STENCILS.
    m_pLabel->ResetAll();
    for (size_t k = 0; k < units.size(); ++k)
        m_pLabel->SetStencilData(int(k), units[k]);
    // Set before UpdateAll, so the refresh already sees that the pixmaps no longer match the
    // units.
    m_bPixmapsStale = true;
    UpdateAll();
    return true;
}

void CStencilPainter::OnExport()
{
    GUI::LogLine(QStringLiteral("CStencilPainter::OnExport()"));
    // Qt does not support exceptions leaving a slot, so standard ones end here in a message.
    try {
        const QString start = GetDialogStartPath(this);
        const QString name =
            FileNameHook() ? FileNameHook()(true)
                           : QFileDialog::getSaveFileName(this, tr("Korrekturen speichern"),
                                                          start + QLatin1Char('/') + tr("Meine Korrekturen"),
                                                          StencilFilter(), nullptr, QFileDialog::DontUseNativeDialog);
        if (name.isEmpty())
            return;
        RememberStencilFolder(name);
        QString error;
        if (!SaveStencilFile(name, &error)) {
            GUI::LogLine(QStringLiteral("CStencilPainter -> ") + error);
            GUI::Warning(this, tr("Korrekturen speichern"), error, tr("Ok"), true);
        }
    } catch (const std::exception& e) {
        GUI::ShowCriticalError(e);
    }
}

void CStencilPainter::OnImport()
{
    GUI::LogLine(QStringLiteral("CStencilPainter::OnImport()"));
    try {
        // Asked only if there is something to lose, and before the file dialog: a successful load
        // replaces all units.
        if (GetStencilCount() > 0 &&
            !GUI::SecurityQuery(this, tr("Korrekturen laden"),
                                tr("Sollen bestehende Korrekturen wirklich überschrieben werden?"), tr("Ja"), tr("Nein"),
                                true, true))
            return;
        const QString start = GetDialogStartPath(this);
        const QString name = FileNameHook() ? FileNameHook()(false)
                                            : QFileDialog::getOpenFileName(this, tr("Korrekturen laden"), start,
                                                                           StencilFilter(), nullptr,
                                                                           QFileDialog::DontUseNativeDialog);
        if (name.isEmpty())
            return;
        RememberStencilFolder(name);
        QString error;
        // A refused file is logged and shown to the user; the existing units are still in place
        // then.
        if (!LoadStencilFile(name, &error)) {
            GUI::LogLine(QStringLiteral("CStencilPainter -> ") + error);
            GUI::Warning(this, tr("Korrekturen laden"), error, tr("Ok"), true);
        }
    } catch (const std::exception& e) {
        GUI::ShowCriticalError(e);
    }
}
