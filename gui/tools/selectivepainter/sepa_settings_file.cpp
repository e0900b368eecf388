/*
 * Reads and writes the painter's settings and single brushes as ini files, and refuses damaged
 * ones before any record is filled. Saving goes through WriteReplacing, which fills a sibling file
 * and renames it over the target. Loading first checks the raw text, the data version and each
 * value against the type its key name announces; only then is the file opened again and handed to
 * the records' LoadData. Failure reasons are gathered in a local string, so they are logged even
 * when the caller passes no error pointer. A new key needs one of the known prefixes for its value
 * to be checked.
 */
#include "gui/tools/selectivepainter/sepa_settings_file.h"

#include "foundation/file_guard.h"
#include "foundation/safe_save.h"
#include "foundation/selective_painter_statics.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_support.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QSet>
#include <QSettings>
#include <QSize>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// What a value has to parse as; UNKNOWN means the key's name announces nothing.
enum ESettingsKeyType
{
    eSETTINGS_KEY_UNKNOWN,
    eSETTINGS_KEY_BOOL,
    eSETTINGS_KEY_INT,
    eSETTINGS_KEY_FLOAT,
    eSETTINGS_KEY_COLOR,
    eSETTINGS_KEY_POINT,
    eSETTINGS_KEY_STRING,
};

// The capital after the prefix keeps ordinary words out: "iWidth" matches "i", "image" does not.
// The size test comes first, so name.at(n) stays in range and a bare "i" is no match.
bool HasSettingsPrefix(const QString& name, const char* prefix)
{
    const qsizetype n = qsizetype(std::strlen(prefix));
    return name.size() > n && name.startsWith(QLatin1String(prefix)) && name.at(n).isUpper();
}

// The value type a key's name announces.
ESettingsKeyType SettingsKeyType(QString name)
{
    // Only one lead is taken off: "m_bActive" and "_bActive" both become "bActive".
    if (name.startsWith(QLatin1String("m_")))
        name.remove(0, 2);
    else if (name.startsWith(QLatin1Char('_')))
        name.remove(0, 1);
    struct SPrefix
    {
        const char* prefix;
        ESettingsKeyType type;
    };
    // "pfPnt" must stand before "pf": "pfPntCenter" also fits "pf" followed by a capital and would
    // otherwise be taken for a float.
    static const SPrefix prefixes[] = {
        {"pfPnt", eSETTINGS_KEY_POINT}, {"pCol", eSETTINGS_KEY_COLOR}, {"Col", eSETTINGS_KEY_COLOR},
        {"str", eSETTINGS_KEY_STRING},  {"pb", eSETTINGS_KEY_BOOL},    {"pi", eSETTINGS_KEY_INT},
        {"pf", eSETTINGS_KEY_FLOAT},    {"b", eSETTINGS_KEY_BOOL},     {"i", eSETTINGS_KEY_INT},
        {"f", eSETTINGS_KEY_FLOAT},
    };
    for (const SPrefix& p : prefixes)
        if (HasSettingsPrefix(name, p.prefix))
            return p.type;
    return eSETTINGS_KEY_UNKNOWN;
}

// The parsed results are thrown away, as only the success of parsing counts. A value of unknown
// type passes, so a key without a known prefix is no reason to refuse a file.
bool SettingsValueFits(const QVariant& value, ESettingsKeyType type)
{
    bool b = false;
    int i = 0;
    float f = 0.0f;
    QColor c;
    QPointF p;
    switch (type) {
    case eSETTINGS_KEY_BOOL:
        return SePa::ParseBool(value, &b);
    case eSETTINGS_KEY_INT:
        return SePa::ParseInt(value, &i);
    case eSETTINGS_KEY_FLOAT:
        return SePa::ParseFloat(value, &f);
    case eSETTINGS_KEY_COLOR:
        return SePa::ParseColor(value, &c);
    case eSETTINGS_KEY_POINT:
        return SePa::ParsePoint(value, &p);
    case eSETTINGS_KEY_STRING:
        return value.typeId() == QMetaType::QString;
    case eSETTINGS_KEY_UNKNOWN:
        break;
    }
    return true;
}

// Builds the names once, at the first call, and hands out the same set afterwards.
const QSet<QString>& RecordGroupNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (int kind = SSePa_ParamBase::eKIND_TYPE_FIRST; kind < SSePa_ParamBase::eKIND_IMAGE; ++kind) {
            // The remainder folds kinds that lie kTypeCount apart onto the same mask type, so they
            // share its number of sub-types.
            const int type = (kind - 1) % CSePa_MaskDescription::kTypeCount;
            // This kind has a single group, named with -1 in place of a sub-type. The test is on
            // the kind and not on the type, so another kind that folds to the same type still gets
            // a group for each sub-type.
            if (kind == SSePa_ParamBase::eKIND_TYPE_FIRST + int(CSePa_MaskDescription::e3D)) {
                set.insert(SSePa_ParamBase::sGroupName(kind, -1));
                continue;
            }
            for (int p = 0; p < CSePa_MaskDescription::sSubTypeCount(type); ++p)
                set.insert(SSePa_ParamBase::sGroupName(kind, p));
        }
        for (int p = 0; p < CSePa_MaskDescription::sSubTypeCount(CSePa_MaskDescription::eCOMPOSITE); ++p)
            set.insert(SSePa_ParamBase::sGroupName(SSePa_ParamBase::eKIND_IMAGE, p));
        return set;
    }();
    return names;
}

// Finds groups that claim by their first word to hold a record. Check refuses those missing from
// RecordGroupNames and passes over groups with other names.
bool LooksLikeRecordGroup(const QString& name)
{
    for (const char* word : {"Type_", "PaintParam_", "Mask_", "Image_"})
        if (name.startsWith(QLatin1String(word)))
            return true;
    return false;
}

// Returns false in each case, so a caller can store the reason and fail in one statement. A null
// error drops the text.
bool SetSettingsError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Regular file of sane size, present, complete, and parsed without a format error.
bool CheckSettingsBasics(const QString& path, qint64 maxBytes, QString* error)
{
    QString reason;
    if (!QFileInfo::exists(path))
        return SetSettingsError(error, QStringLiteral("%1: no such file").arg(path));
    bool read = false;
    const QByteArray text = Helper::ReadCheckedFile(path, maxBytes, &read, &reason);
    if (!read)
        return SetSettingsError(error, reason);
    // Done on the raw text before parsing, since an ini file cut off between two lines can still
    // parse without an error.
    if (!Helper::SettingsLinesComplete(text))
        return SetSettingsError(error, QStringLiteral("%1: the file is truncated or has a damaged line").arg(path));
    const Helper::CSettingsFile settings(path);
    if (settings.status() != QSettings::NoError)
        return SetSettingsError(error, QStringLiteral("%1: the file is damaged and cannot be parsed").arg(path));
    return true;
}

bool CheckSettingsGroup(QSettings& settings, const QString& path, const QString& group, QString* error)
{
    // The group is closed before the result is looked at, so the settings are back at their former
    // level on failure too, and Check can go on to the next group with the same object.
    settings.beginGroup(group);
    QString reason;
    const bool ok = CSePa_SettingsFile::CheckGroupValues(settings, &reason);
    settings.endGroup();
    if (!ok)
        return SetSettingsError(error, QStringLiteral("%1: group %2: %3").arg(path, group, reason));
    return true;
}

} // namespace

QString CSePa_SettingsFile::GetSettingsFilePath(const QString& folder)
{
    return folder + QLatin1Char('/') + CSePa_SettingsFile::FileName();
}

QString CSelectivePainter::GetSettingsFilePath(const QString& folder)
{
    // Forwards, so that the file's name and place are defined once for the window and the file
    // class.
    return CSePa_SettingsFile::GetSettingsFilePath(folder);
}

QString CSePa_SettingsFile::FileName()
{
    return QStringLiteral("SelectivePainter.ini");
}

void CSePa_SettingsFile::WriteVersion(QSettings& settings)
{
    settings.setValue(QLatin1String(SelectivePainter::VersionMajorKey()), kVersionMajor);
    settings.setValue(QLatin1String(SelectivePainter::VersionMinorKey()), kVersionMinor);
}

SSePa_DataVersion CSePa_SettingsFile::ReadVersion(const QSettings& settings)
{
    SSePa_DataVersion v;
    // The fallback -1 is a major number that IsReadableVersion refuses, so a file without a
    // version does not load.
    v.iMajor = SePa::ReadInt(settings, QLatin1String(SelectivePainter::VersionMajorKey()), -1);
    v.iMinor = SePa::ReadInt(settings, QLatin1String(SelectivePainter::VersionMinorKey()), -1);
    return v;
}

bool CSePa_SettingsFile::IsReadableVersion(const SSePa_DataVersion& version)
{
    // The minor number plays no part: 2.0 and 2.7 are treated alike.
    return version.iMajor == 1 || version.iMajor == 2;
}

bool CSePa_SettingsFile::IsRecordGroup(const QString& name)
{
    return RecordGroupNames().contains(name);
}

bool CSePa_SettingsFile::CheckGroupValues(QSettings& settings, QString* error)
{
    // The caller has to open the group first, as childKeys lists the keys of the current level.
    // The first value that does not fit ends the check.
    const QStringList keys = settings.childKeys();
    for (const QString& key : keys) {
        const ESettingsKeyType type = SettingsKeyType(key);
        if (!SettingsValueFits(settings.value(key), type))
            return SetSettingsError(error, QStringLiteral("key %1 holds a value of the wrong type").arg(key));
    }
    return true;
}

bool CSePa_SettingsFile::Check(const QString& path, SSePa_DataVersion* version, QString* error)
{
    if (!CheckSettingsBasics(path, Helper::ReadLimit::Settings, error))
        return false;
    Helper::CSettingsFile settings(path);
    const SSePa_DataVersion v = ReadVersion(settings);
    // Handed out before the test, so the caller learns the version even when it is refused.
    if (version)
        *version = v;
    if (!IsReadableVersion(v))
        return SetSettingsError(error,
                                QStringLiteral("%1: data version %2.%3 cannot be read").arg(path).arg(v.iMajor).arg(v.iMinor));
    // Both sizes may be absent. One that is present must be a real QSize without a negative side:
    // 0 x 0 passes, a default QSize of -1 x -1 is refused.
    for (const char* key : {SelectivePainter::MaskResolutionKey(), SelectivePainter::CompositeImageResolutionKey()}) {
        const QVariant size = settings.value(QLatin1String(key));
        if (size.isValid() && (size.typeId() != QMetaType::QSize || size.toSize().width() < 0 ||
                               size.toSize().height() < 0))
            return SetSettingsError(error, QStringLiteral("%1: %2 is not a size").arg(path, QLatin1String(key)));
    }
    const QStringList groups = settings.childGroups();
    for (const QString& group : groups) {
        if (!LooksLikeRecordGroup(group))
            continue;
        if (!IsRecordGroup(group))
            return SetSettingsError(error, QStringLiteral("%1: group %2 belongs to no mask slot").arg(path, group));
        if (!CheckSettingsGroup(settings, path, group, error))
            return false;
    }
    return true;
}

bool CSePa_SettingsFile::WriteReplacing(const QString& path, const std::function<void(QSettings&)>& fill,
                                        QString* error)
{
    // The file at path stays untouched until the new one is complete, and each failure after the
    // sibling was written removes the sibling again.
    const QFileInfo info(path);
    if (info.isDir())
        return SetSettingsError(error, QStringLiteral("%1: a folder is in the way").arg(path));
    if (!info.absoluteDir().exists())
        return SetSettingsError(error, QStringLiteral("%1: the folder does not exist").arg(path));
    // Being in the same folder, the sibling can be renamed onto the target without a copy between
    // file systems.
    const QString sibling = path + QStringLiteral(".new");
    const QFileInfo siblingInfo(sibling);
    // exists() follows links and says false when the target is gone, so isSymLink is asked too.
    // remove takes away the link, not what it points to.
    if ((siblingInfo.exists() || siblingInfo.isSymLink()) && !QFile::remove(sibling))
        return SetSettingsError(error, QStringLiteral("%1: cannot remove %2").arg(path, sibling));
    {
        // Lives in its own block so that the settings object is gone before the rename and cannot
        // write to the file afterwards.
        Helper::CSettingsFile settings(sibling, Helper::ReadLimit::Settings, Helper::CSettingsFile::Empty);
        fill(settings);
        if (!settings.save() || settings.status() != QSettings::NoError) {
            QFile::remove(sibling);
            return SetSettingsError(error, QStringLiteral("%1: the file could not be written").arg(path));
        }
    }
    // On POSIX systems this puts the new file in place in one step, whether or not an old one
    // exists.
    if (std::rename(QFile::encodeName(sibling).constData(), QFile::encodeName(path).constData()) != 0) {
        // Kept at once, because the remove that follows may change errno.
        const int code = errno;
        QFile::remove(sibling);
        return SetSettingsError(error, QStringLiteral("%1: could not be replaced (%2)")
                                           .arg(path, QString::fromLocal8Bit(std::strerror(code))));
    }
    return true;
}

bool CSePa_SettingsFile::SaveRecords(const QString& path, const QList<const SSePa_MaskEffectParam*>& effects,
                                     const QList<const CSePa_PaintParam*>& paints, QString* error)
{
    QString reason;
    const bool ok = WriteReplacing(
        path,
        [&](QSettings& settings) {
            WriteVersion(settings);
            // Effects get the settings at the top level, while the group of a paint record is
            // opened and closed here. Null entries are skipped in both lists.
            for (const SSePa_MaskEffectParam* effect : effects)
                if (effect)
                    effect->SaveData(settings);
            for (const CSePa_PaintParam* paint : paints) {
                // A record whose ranges are not set is left out. When BeginGroup returns false no
                // endGroup follows, so it must not leave a group open in that case.
                if (!paint || !paint->m_bRangesSet || !paint->BeginGroup(settings))
                    continue;
                paint->SaveData(settings);
                settings.endGroup();
            }
        },
        &reason);
    if (!ok) {
        GUI::LogLine(QStringLiteral("CSePa_SettingsFile::SaveRecords() -> Failed: ") + reason);
        SetSettingsError(error, reason);
    }
    return ok;
}

bool CSePa_SettingsFile::LoadRecords(const QString& path, const QList<SSePa_MaskEffectParam*>& effects,
                                     const QList<CSePa_PaintParam*>& paints, QString* error)
{
    QString reason;
    SSePa_DataVersion version;
    // The whole file is checked before the first record is touched, so a refusal leaves all
    // records as they were.
    if (!Check(path, &version, &reason)) {
        GUI::LogLine(QStringLiteral("CSePa_SettingsFile::LoadRecords() -> Refused: ") + reason);
        return SetSettingsError(error, reason);
    }
    Helper::CSettingsFile settings(path);
    for (SSePa_MaskEffectParam* effect : effects)
        if (effect)
            effect->LoadData(settings);
    for (CSePa_PaintParam* paint : paints) {
        if (!paint || !paint->BeginGroup(settings))
            continue;
        // Paint records also get the file's version, whose major number is 1 or 2 once the check
        // has passed.
        paint->LoadData(settings, version);
        settings.endGroup();
    }
    return true;
}

QString CSePa_BrushFile::Suffix()
{
    return QLatin1String(SelectivePainter::PaintParamExtension());
}

QString CSePa_BrushFile::Group()
{
    return QLatin1String(SelectivePainter::PaintParamGroup());
}

bool CSePa_BrushFile::Save(const QString& path, const CSePa_PaintParam& param, QString* error)
{
    QString reason;
    const bool ok = CSePa_SettingsFile::WriteReplacing(
        path,
        [&](QSettings& settings) {
            CSePa_SettingsFile::WriteVersion(settings);
            // Without ranges the file holds only the version. Load's checks accept such a file,
            // since an absent group has no keys that could fail.
            if (!param.m_bRangesSet)
                return;
            settings.beginGroup(Group());
            param.SaveData(settings);
            settings.endGroup();
        },
        &reason);
    if (!ok) {
        GUI::LogLine(QStringLiteral("CSePa_BrushFile::Save() -> Failed: ") + reason);
        SetSettingsError(error, reason);
    }
    return ok;
}

bool CSePa_BrushFile::Load(const QString& path, CSePa_PaintParam& param, QString* error, bool* otherVersion)
{
    // Becomes true only on a version mismatch, so the caller can tell a brush of another version
    // from a damaged file.
    if (otherVersion != nullptr)
        *otherVersion = false;
    QString reason;
    bool ok = CheckSettingsBasics(path, kMaxBytes, &reason);
    SSePa_DataVersion version;
    if (ok) {
        Helper::CSettingsFile settings(path);
        version = CSePa_SettingsFile::ReadVersion(settings);
        // Stricter than IsReadableVersion: only the major number that Save writes is taken.
        if (version.iMajor != CSePa_SettingsFile::kVersionMajor && otherVersion != nullptr)
            *otherVersion = true;
        if (version.iMajor != CSePa_SettingsFile::kVersionMajor)
            ok = SetSettingsError(&reason, QStringLiteral("%1: brush data version %2.%3 cannot be read")
                                               .arg(path)
                                               .arg(version.iMajor)
                                               .arg(version.iMinor));
        else
            ok = CheckSettingsGroup(settings, path, Group(), &reason);
    }
    if (!ok) {
        GUI::LogLine(QStringLiteral("CSePa_BrushFile::Load() -> Refused: ") + reason);
        return SetSettingsError(error, reason);
    }
    // Reached only after all checks, so param keeps its values when the file is refused.
    Helper::CSettingsFile settings(path);
    settings.beginGroup(Group());
    param.LoadData(settings, version);
    settings.endGroup();
    return true;
}
