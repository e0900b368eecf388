#pragma once
// The selective painter's settings files: "SelectivePainter.ini" of a
// project and the user's ".spb" brush files. Both are checked as a whole
// before any record reads from them, so an edited or damaged file is refused
// without changing a record; writes go to a sibling file that replaces the
// old one only when complete.

#include "gui/tools/selectivepainter/sepa_param_base.h"

#include <QList>
#include <QString>

#include <functional>

class CSePa_PaintParam;
struct SSePa_MaskEffectParam;
class QSettings;

class CSePa_SettingsFile
{
public:
    static constexpr int kVersionMajor = 2;
    static constexpr int kVersionMinor = 1;

    // "SelectivePainter.ini".
    static QString FileName();
    // folder + "/SelectivePainter.ini": the painter's settings in a project.
    static QString GetSettingsFilePath(const QString& folder);
    static void WriteVersion(QSettings& settings);
    // The version keys; -1 for a missing or unreadable one.
    static SSePa_DataVersion ReadVersion(const QSettings& settings);
    // Project files of major version 1 and 2 are read.
    static bool IsReadableVersion(const SSePa_DataVersion& version);
    // Whether a group name is that of a stored painter record.
    static bool IsRecordGroup(const QString& name);
    // Whether every key of the open group holds a value of the type its name
    // announces (b bool, i int, f float, Col colour, pfPnt point, str text;
    // p for the per-light arrays, m_ for the paint values).
    static bool CheckGroupValues(QSettings& settings, QString* error);

    // The whole check of a project settings file: a regular file of sane
    // size that parses, of version 1 or 2, whose record groups all belong to
    // a slot and hold values of their types.
    static bool Check(const QString& path, SSePa_DataVersion* version = nullptr, QString* error = nullptr);

    // Writes settings through fill into a sibling file and moves it over
    // path once complete; false with error when anything fails (the old file
    // then stays as it was).
    static bool WriteReplacing(const QString& path, const std::function<void(QSettings&)>& fill,
                               QString* error = nullptr);

    // The records' part of a project file: the version, the effect groups
    // and the paint groups of records whose ranges are set.
    static bool SaveRecords(const QString& path, const QList<const SSePa_MaskEffectParam*>& effects,
                            const QList<const CSePa_PaintParam*>& paints, QString* error = nullptr);
    // Checks the file, then loads every record from it; a refused file is
    // logged and changes no record.
    static bool LoadRecords(const QString& path, const QList<SSePa_MaskEffectParam*>& effects,
                            const QList<CSePa_PaintParam*>& paints, QString* error = nullptr);
};

class CSePa_BrushFile
{
public:
    // A brush file holds seven values in a few hundred bytes.
    static constexpr qint64 kMaxBytes = 1 << 20;

    // "spb" and "PaintParam_User".
    static QString Suffix();
    static QString Group();
    // Version 2.1 and, when the record's ranges are set, its values.
    static bool Save(const QString& path, const CSePa_PaintParam& param, QString* error = nullptr);
    // Reads a brush file of major version 2 into the record. Anything else
    // (not a small regular file, damaged, another version, a value of the
    // wrong type) is logged and refused with the record unchanged;
    // otherVersion tells a readable file of another (or no) version.
    static bool Load(const QString& path, CSePa_PaintParam& param, QString* error = nullptr,
                     bool* otherVersion = nullptr);
};
