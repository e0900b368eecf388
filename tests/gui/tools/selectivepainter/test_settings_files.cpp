/*
 * Saves effect and paint records to ini files, loads them back and checks which values return,
 * which stay at their defaults and which files are refused. The tests share a fixture that owns a
 * temporary folder, and SSettingsRecords builds the same slots each time, so saved, loaded and
 * expected sets can be compared index by index. The refusal tests save a good file, make one bad
 * variant per table entry, and require that loading it returns false, reports an error, logs the
 * refusal and changes no record. They finish by loading the good file, which proves that the
 * variants failed because of their changes.
 */
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_settings_file.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fractions are sums of powers of two (0.375 is 1/4 + 1/8), so a float holds them exactly and
// they can be compared with == after a trip through text. Keep that property when changing a
// number.
SSePa_PaintValues StoredBrushValues()
{
    SSePa_PaintValues v;
    v.m_bRayCastEnabled = false;
    v.m_iPickMode = 3;
    v.m_fBrushSizeRel = 0.125f;
    v.m_fOpacityRel = 0.375f;
    v.m_fEdgeDetectRel = 0.625f;
    v.m_fSoftnessRel = 0.875f;
    v.m_fToleranceRel = 0.0625f;
    return v;
}

// Differs from StoredBrushValues in all seven fields, so a field that a load skipped, or wrongly
// wrote, shows up in the comparison. The tests give these values to records that are about to be
// loaded.
SSePa_PaintValues OtherBrushValues()
{
    SSePa_PaintValues v;
    v.m_bRayCastEnabled = true;
    v.m_iPickMode = 1;
    v.m_fBrushSizeRel = 0.9f;
    v.m_fOpacityRel = 0.8f;
    v.m_fEdgeDetectRel = 0.7f;
    v.m_fSoftnessRel = 0.6f;
    v.m_fToleranceRel = 0.5f;
    return v;
}

class SePaSettingsFile : public testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without a usable
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    QString SettingsPath(const QString& name) const { return m_Dir.filePath(name); }
    QString WriteSettingsText(const QString& name, const QByteArray& text) const
    {
        const QString path = SettingsPath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns one. The file is closed, and its buffer flushed,
        // when the local QFile goes out of scope, so callers can read the path at once.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    QByteArray ReadSettingsText(const QString& path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Removes the folder and its contents when the fixture is destroyed. gtest makes a new fixture
    // for each test, so file names need to be unique only within one test.
    QTemporaryDir m_Dir;
};

TEST_F(SePaSettingsFile, PathAndVersion)
{
    EXPECT_EQ(CSePa_SettingsFile::GetSettingsFilePath(QStringLiteral("/p/data/SelectivePainter")),
              QStringLiteral("/p/data/SelectivePainter/SelectivePainter.ini"));
    EXPECT_EQ(CSelectivePainter::GetSettingsFilePath(QStringLiteral("/p")), QStringLiteral("/p/SelectivePainter.ini"));
    const QString path = SettingsPath(QStringLiteral("version.ini"));
    // Saving without any records still has to give a valid file that carries the version, which is
    // what the rest of the test reads.
    ASSERT_TRUE(CSePa_SettingsFile::SaveRecords(path, {}, {}));
    QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("VersionMajor")).toInt(), 2);
    EXPECT_EQ(settings.value(QStringLiteral("VersionMinor")).toInt(), 1);
    const SSePa_DataVersion v = CSePa_SettingsFile::ReadVersion(settings);
    EXPECT_EQ(v.iMajor, 2);
    EXPECT_EQ(v.iMinor, 1);
    EXPECT_TRUE(CSePa_SettingsFile::Check(path));
}

TEST_F(SePaSettingsFile, RecordGroupsAreThoseOfTheSlots)
{
    struct SCase
    {
        const char* name;
        bool known;
    };
    // The cases sit on the edges of the slot ranges: Standard accepts 14 but not 15, Composite 11
    // but not 12, Colorize 07 but not 08. An index is written with exactly two digits, so 5, 123
    // and -1 are no slots. Type_3D stands without an index while the paint and mask groups of 3D
    // need one. PaintParam_User belongs to brush files and is no record group here.
    const SCase cases[] = {
        {"Type_Standard_00", true},     {"Type_Standard_14", true},     {"Type_Standard_15", false},
        {"Type_3D", true},              {"Type_3D_00", false},          {"PaintParam_3D_00", true},
        {"Mask_3D_00", true},           {"Mask_3D", false},             {"Image_Composite_11", true},
        {"Image_Composite_12", false},  {"Mask_Standard_123", false},   {"Type_Colorize_07", true},
        {"Type_Colorize_08", false},    {"PaintParam_Texture_15", true}, {"PaintParam_User", false},
        {"Type_Standard_-1", false},    {"Type_Standard_5", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CSePa_SettingsFile::IsRecordGroup(QLatin1String(c.name)), c.known) << c.name;
}

// The records of a small project: two effect slots of each stored type and
// the paint records of three slots, one of them without ranges.
struct SSettingsRecords
{
    // The order is fixed and the tests rely on it. Kinds 1, 2, 3, 5 and 6 get indices 0 and 1, and
    // kind 4 gets a single record of index -1, which gives 11 effects: kind 4 is at position 6 and
    // kind 6, index 1, at position 10.
    SSettingsRecords()
    {
        for (int kind = 1; kind <= 6; ++kind) {
            effects.push_back(std::make_unique<SSePa_MaskEffectParam>(kind, kind == 4 ? -1 : 0));
            if (kind != 4)
                effects.push_back(std::make_unique<SSePa_MaskEffectParam>(kind, 1));
        }
        paints.push_back(std::make_unique<CSePa_PaintParam>(7, 3, OtherBrushValues()));
        paints.push_back(std::make_unique<CSePa_PaintParam>(10, 0, OtherBrushValues()));
        paints.push_back(std::make_unique<CSePa_PaintParam>(12, 5, OtherBrushValues()));
    }
    // Every record away from its defaults.
    void Vary()
    {
        // Counts from 1 to 11 and goes into several fields, so that records of the same kind
        // differ and a load that mixed up two slots would be noticed.
        int n = 0;
        for (auto& e : effects) {
            ++n;
            e->bSTD_SmartMode = false;
            e->strCOM_ImagePath = QStringLiteral("/img/%1.tif").arg(n);
            e->iCOM_OriginalWidth = 100 * n;
            e->fCOM_ZoomRel = 0.05f * float(n);
            e->fCOM_BalanceRedRel = 0.9f;
            e->iTXT_TextureQuality = 1;
            e->fTXT_GammaGRel = 0.01f * float(n);
            // The modulo keeps the flag index within 0 to 9 for all 11 records: the tenth sets
            // flag 0 and the eleventh flag 1.
            e->pbLIGHT_Active[n % 10] = true;
            e->pfPntLIGHT_PositionRel[2] = QPointF(0.25, 0.75);
            e->pColLIGHT_Color[3] = QColor(1, 2, 3);
            e->ColCOLORIZE_DstColor = QColor(9, 8, 7);
            e->fCOLORIZE_Brightness = 0.2f;
        }
        for (auto& p : paints) {
            // Marks the ranges as set, without which SaveRecords writes no group for the record.
            // The values are assigned afterwards, so the record ends up with them whatever this
            // call does to them.
            p->InitRanges(0.5f);
            p->m_Values = StoredBrushValues();
        }
        // The record at position 1 is kind 10, index 0, whose group would be PaintParam_3D_00.
        // With the flag cleared it stands for a slot that must be left out of the file.
        paints[1]->m_bRangesSet = false;
    }
    // The lists for saving and loading hold plain pointers into this object, which keeps
    // ownership. They are valid only as long as the set lives.
    QList<const SSePa_MaskEffectParam*> EffectsForSave() const
    {
        QList<const SSePa_MaskEffectParam*> list;
        for (const auto& e : effects)
            list << e.get();
        return list;
    }
    QList<const CSePa_PaintParam*> PaintsForSave() const
    {
        QList<const CSePa_PaintParam*> list;
        for (const auto& p : paints)
            list << p.get();
        return list;
    }
    QList<SSePa_MaskEffectParam*> EffectsForLoad()
    {
        QList<SSePa_MaskEffectParam*> list;
        for (auto& e : effects)
            list << e.get();
        return list;
    }
    QList<CSePa_PaintParam*> PaintsForLoad()
    {
        QList<CSePa_PaintParam*> list;
        for (auto& p : paints)
            list << p.get();
        return list;
    }
    // Whether every record equals the other set's, stored or not.
    bool Same(const SSettingsRecords& o) const
    {
        // Walks this set's size and indexes the other with it, which holds because the constructor
        // gives every set the same slots in the same order.
        for (size_t i = 0; i < effects.size(); ++i) {
            const SSePa_MaskEffectParam& a = *effects[i];
            const SSePa_MaskEffectParam& b = *o.effects[i];
            // Path and width are compared in addition to the operator, so a difference in them
            // counts whether or not the operator looks at them.
            if (a != b || a.strCOM_ImagePath != b.strCOM_ImagePath || a.iCOM_OriginalWidth != b.iCOM_OriginalWidth)
                return false;
        }
        // Compares only the values of paint records. Ranges are left out on purpose: a freshly
        // loaded set never had InitRanges called, while the expected set in the round trip test
        // did.
        for (size_t i = 0; i < paints.size(); ++i)
            if (!(paints[i]->m_Values == o.paints[i]->m_Values))
                return false;
        return true;
    }
    std::vector<std::unique_ptr<SSePa_MaskEffectParam>> effects;
    std::vector<std::unique_ptr<CSePa_PaintParam>> paints;
};

TEST_F(SePaSettingsFile, RecordsComeBackFromTheirFile)
{
    SSettingsRecords saved;
    saved.Vary();
    const QString path = SettingsPath(QStringLiteral("records.ini"));
    ASSERT_TRUE(CSePa_SettingsFile::SaveRecords(path, saved.EffectsForSave(), saved.PaintsForSave()));
    QSettings settings(path, QSettings::IniFormat);
    const QStringList groups = settings.childGroups();
    EXPECT_TRUE(groups.contains(QStringLiteral("Type_3D")));
    EXPECT_TRUE(groups.contains(QStringLiteral("PaintParam_Standard_03")));
    EXPECT_FALSE(groups.contains(QStringLiteral("PaintParam_3D_00"))); // ranges not set
    EXPECT_FALSE(groups.contains(QStringLiteral("Type_Colorfilter_00")));

    SSettingsRecords loaded;
    ASSERT_TRUE(CSePa_SettingsFile::LoadRecords(path, loaded.EffectsForLoad(), loaded.PaintsForLoad()));
    // Starts from what was saved and then takes back, kind by kind, what the file does not carry.
    // Vary changes the fields of all kinds in every record, but a record's group holds only those
    // of its own kind, so the others must come back as a new record has them.
    SSettingsRecords expected;
    expected.Vary();
    for (auto& e : expected.effects) {
        e->fCOM_BalanceRedRel = 0.5f; // not stored
        // A new record of the same kind and index supplies the defaults, so the test does not
        // repeat their numbers.
        SSePa_MaskEffectParam fresh(e->m_iKind, e->m_iIndex);
        if (e->m_iKind != 1)
            e->bSTD_SmartMode = fresh.bSTD_SmartMode;
        if (e->m_iKind != 2) {
            e->strCOM_ImagePath.clear();
            e->iCOM_OriginalWidth = 0;
            e->fCOM_ZoomRel = fresh.fCOM_ZoomRel;
        }
        if (e->m_iKind != 3) {
            e->iTXT_TextureQuality = 0;
            e->fTXT_GammaGRel = fresh.fTXT_GammaGRel;
        }
        // Only kind 4 keeps the light flags, positions and colours that Vary changed. In the other
        // kinds they return to their defaults.
        if (e->m_iKind != 4)
            e->Set3DDefaults();
        if (e->m_iKind != 6) {
            e->ColCOLORIZE_DstColor = fresh.ColCOLORIZE_DstColor;
            e->fCOLORIZE_Brightness = fresh.fCOLORIZE_Brightness;
        }
    }
    // Loading leaves a record alone when the file has no group for it, so this one keeps the
    // values it was constructed with.
    expected.paints[1]->m_Values = OtherBrushValues(); // its group was not written
    EXPECT_TRUE(loaded.Same(expected));
}

TEST_F(SePaSettingsFile, HandWrittenValuesAndForeignGroupsLoad)
{
    // Three things a loader must tolerate: a group that is not a record group, here SubTypes, a
    // group with only some of its keys, and a colour written as text instead of the @Variant form
    // that saving produces.
    const QString path = WriteSettingsText(QStringLiteral("hand.ini"), "[General]\nVersionMajor=2\nVersionMinor=1\n"
                                                                       "MaskResolution=@Size(600 400)\n"
                                                                       "[SubTypes]\nOrder_1=3\nName_1=Sky\n"
                                                                       "[Type_Colorize_01]\n"
                                                                       "ColCOLORIZE_DstColor=#ff8000\n"
                                                                       "fCOLORIZE_Contrast=0.25\n"
                                                                       "[PaintParam_Standard_03]\nm_iPickMode=2\n"
                                                                       "m_bRayCastEnabled=false\n");
    SSettingsRecords records;
    ASSERT_TRUE(CSePa_SettingsFile::LoadRecords(path, records.EffectsForLoad(), records.PaintsForLoad()));
    // Position 10 is the last effect of the set. The two assertions on kind and index guard this
    // number, so a change to the constructor's order fails here and not in the value checks.
    const SSePa_MaskEffectParam& colorize = *records.effects[10];
    ASSERT_EQ(colorize.m_iKind, 6);
    ASSERT_EQ(colorize.m_iIndex, 1);
    // The text #ff8000 splits into ff, 80 and 00, which is 255, 128 and 0.
    EXPECT_EQ(colorize.ColCOLORIZE_DstColor, QColor(255, 128, 0));
    EXPECT_FLOAT_EQ(colorize.fCOLORIZE_Contrast, 0.25f);
    EXPECT_EQ(records.paints[0]->m_Values.m_iPickMode, 2);
    EXPECT_FALSE(records.paints[0]->m_Values.m_bRayCastEnabled);
}

TEST_F(SePaSettingsFile, PaintGroupVersionDecidesTheLuminanceFlag)
{
    struct SCase
    {
        const char* file;
        int minor;
        int storedMode;
        bool luminanceFlag;
        int expectedMode;
    };
    // With minor version 0 a set luminance flag wins over the stored mode, so 3 and 1 both become
    // 2. With the flag off the stored mode counts but is brought into the range 1 to 3: 7 becomes
    // 3 and 0 becomes 1. With minor version 1 the flag is ignored and modes 3 and 1 stay as they
    // are.
    const SCase cases[] = {
        {"v20a.ini", 0, 3, true, 2}, {"v20b.ini", 0, 1, true, 2},  {"v20c.ini", 0, 3, false, 3},
        {"v21a.ini", 1, 3, true, 3}, {"v21b.ini", 1, 1, true, 1},  {"v20d.ini", 0, 7, false, 3},
        {"v20e.ini", 0, 0, false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The version keys stand before any section header. QSettings reads such keys as top-level
        // ones, the same as those under [General].
        const QByteArray text = QByteArray("VersionMajor=2\nVersionMinor=") + QByteArray::number(c.minor) +
                                "\n[PaintParam_Composite_04]\nm_iPickMode=" + QByteArray::number(c.storedMode) +
                                "\nm_bPickLuminanceEnabled=" + (c.luminanceFlag ? "true" : "false") + "\n";
        const QString path = WriteSettingsText(QLatin1String(c.file), text);
        // Kind and index must match the group written above: kind 8, index 4 is
        // PaintParam_Composite_04.
        CSePa_PaintParam paint(8, 4, OtherBrushValues());
        ASSERT_TRUE(CSePa_SettingsFile::LoadRecords(path, {}, {&paint}));
        EXPECT_EQ(paint.m_Values.m_iPickMode, c.expectedMode);
    }
}

// A hostile variant of a good project file: how to make it from the good
// file's path and text.
struct SHostileSettingsCase
{
    const char* what;
    // Returns the path to load. It must not be empty and must not be the good file's own path,
    // because the good file is loaded again after all cases.
    std::function<QString(const QString& goodPath, const QByteArray& good, const QDir& dir)> make;
};

QString WriteHostileSettings(const QDir& dir, const char* name, const QByteArray& text)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return path;
}

// Swaps the first line that starts with keyStart for the given one and leaves all other text
// alone. A key that occurs in several groups is changed only in the first, so one bad line has to
// be enough to refuse the file. The line to replace has to end in a newline.
QByteArray ReplaceSettingsLine(QByteArray text, const QByteArray& keyStart, const QByteArray& line)
{
    // The leading newline ties the match to the start of a line, so a longer key that merely ends
    // in the same text is not taken. A key on the very first line of the text is therefore not
    // found.
    const qsizetype at = text.indexOf("\n" + keyStart);
    if (at < 0) {
        ADD_FAILURE() << "no line " << keyStart.constData();
        return QByteArray();
    }
    const qsizetype end = text.indexOf('\n', at + 1);
    // Keeps the newline before the line with at + 1, and the one after it because the tail starts
    // at end.
    return text.left(at + 1) + line + text.mid(end);
}

TEST_F(SePaSettingsFile, HostileProjectFilesChangeNoRecord)
{
    const SHostileSettingsCase cases[] = {
        {"truncated inside a key of a group",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             // The cut leaves the newline and eight characters, so the file ends in fCOM_Tem
             // without an equals sign. Whole groups still stand before it, and none of their
             // values may reach a record either. The loader therefore has to check the entire file
             // before it applies anything.
             const qsizetype at = good.indexOf("\nfCOM_TemperaturRel=");
             EXPECT_GT(at, 0);
             return WriteHostileSettings(dir, "cut1.ini", good.left(at + 9));
         }},
        {"truncated inside a point",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             // The searched text is 36 characters long with its newline, so cutting at 45 leaves
             // nine characters of the value and no closing bracket.
             const qsizetype at = good.indexOf("\npfPntLIGHT_PositionRel_02=@Variant(");
             EXPECT_GT(at, 0);
             return WriteHostileSettings(dir, "cut4.ini", good.left(at + 45));
         }},
        {"truncated inside a group header",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             // Ends the file in [Type_Co, a header that is never closed.
             const qsizetype at = good.indexOf("[Type_Colorize_00]");
             EXPECT_GT(at, 0);
             return WriteHostileSettings(dir, "cut2.ini", good.left(at + 8));
         }},
        {"truncated inside a colour",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             const qsizetype at = good.indexOf("pColLIGHT_Color_03=@Variant(");
             EXPECT_GT(at, 0);
             return WriteHostileSettings(dir, "cut3.ini", good.left(at + 40));
         }},
        {"a bool that is no bool",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             return WriteHostileSettings(dir, "type1.ini",
                                         ReplaceSettingsLine(good, "bSTD_SmartMode=", "bSTD_SmartMode=banana"));
         }},
        {"an int that is no int",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             return WriteHostileSettings(dir, "type2.ini",
                                         ReplaceSettingsLine(good, "iCOM_OriginalWidth=", "iCOM_OriginalWidth=wide"));
         }},
        {"an int too large",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             // The number is above 2147483647, the largest 32-bit int, so it must be refused and
             // not wrapped or clamped.
             return WriteHostileSettings(
                 dir, "type3.ini", ReplaceSettingsLine(good, "piLIGHT_ShadowType_02=", "piLIGHT_ShadowType_02=99999999999"));
         }},
        {"a float that is a point",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             return WriteHostileSettings(
                 dir, "type4.ini", ReplaceSettingsLine(good, "m_fOpacityRel=", "m_fOpacityRel=@Point(1 2)"));
         }},
        {"a point that is text",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             return WriteHostileSettings(dir, "type5.ini",
                                         ReplaceSettingsLine(good, "pfPntLIGHT_PositionRel_01=",
                                                             "pfPntLIGHT_PositionRel_01=left"));
         }},
        {"a colour that does not parse",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             return WriteHostileSettings(dir, "colour.ini",
                                         ReplaceSettingsLine(good, "ColCOLORIZE_DstColor=",
                                                             "ColCOLORIZE_DstColor=notacolour"));
         }},
        {"a group of index 123",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             // Unlike a foreign group such as SubTypes, which is tolerated, a name that starts
             // like a record group but has an impossible index makes the file invalid.
             return WriteHostileSettings(dir, "index.ini", good + "\n[Mask_Standard_123]\nbOccupied=true\n");
         }},
        {"a paint group of a slot that does not exist",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             return WriteHostileSettings(dir, "index2.ini", good + "\n[PaintParam_3D_01]\nm_iPickMode=2\n");
         }},
        {"version 9",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             return WriteHostileSettings(dir, "v9.ini", ReplaceSettingsLine(good, "VersionMajor=", "VersionMajor=9"));
         }},
        {"no version",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             // Replaces the line with an unrelated key, so the minor version stays in the file
             // while the major one is gone.
             return WriteHostileSettings(dir, "v0.ini", ReplaceSettingsLine(good, "VersionMajor=", "Other=1"));
         }},
        {"a resolution that is no size",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             // The second [General] header adds to the same top-level keys when QSettings parses
             // the file.
             return WriteHostileSettings(dir, "size.ini", good + "\n[General]\nMaskResolution=huge\n");
         }},
        {"a missing file", [](const QString&, const QByteArray&, const QDir& dir) { return dir.filePath("none.ini"); }},
        {"a folder",
         [](const QString&, const QByteArray&, const QDir& dir) {
             dir.mkpath(QStringLiteral("folder.ini"));
             return dir.filePath(QStringLiteral("folder.ini"));
         }},
        {"a link to a folder",
         [](const QString&, const QByteArray&, const QDir& dir) {
             // The name looks like a settings file, but following the link leads to a folder, so
             // the check has to look at the target.
             dir.mkpath(QStringLiteral("target"));
             QFile::link(dir.filePath(QStringLiteral("target")), dir.filePath(QStringLiteral("link.ini")));
             return dir.filePath(QStringLiteral("link.ini"));
         }},
        {"a 100 MB file",
         [](const QString&, const QByteArray& good, const QDir& dir) {
             const QString path = WriteHostileSettings(dir, "big.ini", good);
             // 100 << 20 is 104857600 bytes. Resizing extends the file behind the good text
             // without writing that much data from memory.
             QFile(path).resize(100LL << 20);
             return path;
         }},
        {"a pipe",
         [](const QString&, const QByteArray&, const QDir& dir) {
             // Opening a pipe for reading normally waits until someone opens it for writing, and
             // nobody does here. The loader must see that this is no regular file before such an
             // open, or the test would hang.
             const QString path = dir.filePath(QStringLiteral("pipe.ini"));
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
             return path;
         }},
    };
    // All cases derive from this one saved file, so its records need the varied values: the key
    // searches above depend on the groups and lines being present.
    SSettingsRecords good;
    good.Vary();
    const QString goodPath = SettingsPath(QStringLiteral("good.ini"));
    ASSERT_TRUE(CSePa_SettingsFile::SaveRecords(goodPath, good.EffectsForSave(), good.PaintsForSave()));
    const QByteArray goodText = ReadSettingsText(goodPath);
    for (const SHostileSettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.make(goodPath, goodText, QDir(m_Dir.path()));
        ASSERT_FALSE(path.isEmpty());
        ASSERT_NE(path, goodPath);
        // the open project's records, all different from the file's
        SSettingsRecords open;
        for (auto& e : open.effects)
            e->fCOM_ContrastRel = 0.7f, e->pbLIGHT_Active[8] = true, e->strCOM_ImagePath = QStringLiteral("open");
        // A second set built in the same way, since the records are held by unique_ptr and a set
        // cannot be copied. The lambda is called at once so that the result can be const.
        const SSettingsRecords reference = [] {
            SSettingsRecords r;
            for (auto& e : r.effects)
                e->fCOM_ContrastRel = 0.7f, e->pbLIGHT_Active[8] = true, e->strCOM_ImagePath = QStringLiteral("open");
            return r;
        }();
        // Only one capture can be active at a time, so it has to be ended by GetCapturedStdout
        // before the next case begins. The captured text no longer reaches the console, which is
        // why the check below prints it on failure.
        testing::internal::CaptureStdout();
        QString error;
        const bool loaded = CSePa_SettingsFile::LoadRecords(path, open.EffectsForLoad(), open.PaintsForLoad(), &error);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_NE(log.find("CSePa_SettingsFile::LoadRecords() -> Refused: "), std::string::npos) << log;
        EXPECT_TRUE(open.Same(reference));
    }
    // the good file itself loads
    SSettingsRecords open;
    EXPECT_TRUE(CSePa_SettingsFile::LoadRecords(goodPath, open.EffectsForLoad(), open.PaintsForLoad()));
}

TEST_F(SePaSettingsFile, FailedSaveKeepsTheOldFile)
{
    SSettingsRecords records;
    records.Vary();
    const QString path = SettingsPath(QStringLiteral("keep.ini"));
    // This first save must succeed before the obstacle is put in place, as it creates the content
    // that has to survive.
    ASSERT_TRUE(CSePa_SettingsFile::SaveRecords(path, records.EffectsForSave(), records.PaintsForSave()));
    const QByteArray before = ReadSettingsText(path);
    // a folder where the sibling file would go
    ASSERT_TRUE(QDir(m_Dir.path()).mkpath(QStringLiteral("keep.ini.new/x")));
    testing::internal::CaptureStdout();
    QString error;
    // The save goes to a sibling file named with .new before the real one is replaced. The folder
    // of that name has a subfolder, so it is not empty and cannot simply be removed or renamed
    // over. With empty lists a successful save would have left only the version, so unchanged text
    // proves the old file was not touched.
    EXPECT_FALSE(CSePa_SettingsFile::SaveRecords(path, {}, {}, &error));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CSePa_SettingsFile::SaveRecords() -> Failed: "), std::string::npos);
    EXPECT_EQ(ReadSettingsText(path), before);
    // a save over a folder fails and leaves it
    ASSERT_TRUE(QDir(m_Dir.path()).mkpath(QStringLiteral("dir.ini")));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CSePa_SettingsFile::SaveRecords(SettingsPath(QStringLiteral("dir.ini")), {}, {}));
    // The text is not needed here, but the capture still has to be ended.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(QFileInfo(SettingsPath(QStringLiteral("dir.ini"))).isDir());
    // a stale file is replaced as a whole: no old group survives
    ASSERT_TRUE(CSePa_SettingsFile::SaveRecords(SettingsPath(QStringLiteral("fresh.ini")), records.EffectsForSave(), {}));
    ASSERT_TRUE(CSePa_SettingsFile::SaveRecords(SettingsPath(QStringLiteral("fresh.ini")), {}, {}));
    QSettings fresh(SettingsPath(QStringLiteral("fresh.ini")), QSettings::IniFormat);
    // The version keys are top-level and do not count as a group, so an empty list means that none
    // of the effect groups of the first save are left.
    EXPECT_TRUE(fresh.childGroups().isEmpty());
}

TEST_F(SePaSettingsFile, BrushFileRoundTripRestoresTheSevenValues)
{
    CSePa_PaintParam source(11, 2, OtherBrushValues());
    // Needed for the group to be written at all. Without it the brush file would hold only the
    // version, as the second half of this test shows.
    source.InitRanges(1.0f);
    source.m_Values = StoredBrushValues();
    const QString path = SettingsPath(QStringLiteral("mine.") + CSePa_BrushFile::Suffix());
    ASSERT_TRUE(CSePa_BrushFile::Save(path, source));
    {
        QSettings settings(path, QSettings::IniFormat);
        EXPECT_EQ(settings.value(QStringLiteral("VersionMajor")).toInt(), 2);
        EXPECT_EQ(settings.value(QStringLiteral("VersionMinor")).toInt(), 1);
        // The group name does not depend on the slot the brush came from. That is what lets a
        // brush saved from kind 11, index 2 be loaded into kind 7, index 0 below.
        EXPECT_EQ(settings.childGroups(), QStringList{QStringLiteral("PaintParam_User")});
        settings.beginGroup(QStringLiteral("PaintParam_User"));
        EXPECT_EQ(settings.childKeys().size(), 7);
    }
    CSePa_PaintParam target(7, 0, OtherBrushValues());
    ASSERT_TRUE(CSePa_BrushFile::Load(path, target));
    EXPECT_EQ(target.m_Values, StoredBrushValues());
    // Loading replaces the current values only. The defaults from the constructor stay, so a reset
    // still leads back to them.
    EXPECT_EQ(target.m_Defaults, OtherBrushValues());

    // a record whose ranges are not set writes only the version
    CSePa_PaintParam unset(7, 0, StoredBrushValues());
    const QString empty = SettingsPath(QStringLiteral("empty.spb"));
    ASSERT_TRUE(CSePa_BrushFile::Save(empty, unset));
    QSettings settings(empty, QSettings::IniFormat);
    EXPECT_TRUE(settings.childGroups().isEmpty());
    CSePa_PaintParam untouched(7, 0, OtherBrushValues());
    // A file without the brush group is valid: the load succeeds and leaves the record as it was.
    EXPECT_TRUE(CSePa_BrushFile::Load(empty, untouched));
    EXPECT_EQ(untouched.m_Values, OtherBrushValues());
}

TEST_F(SePaSettingsFile, HostileBrushFilesChangeNoRecord)
{
    CSePa_PaintParam source(7, 0, StoredBrushValues());
    // The values already come from the constructor, so only the ranges have to be set for the
    // group to be written.
    source.InitRanges(1.0f);
    const QString goodPath = SettingsPath(QStringLiteral("good.spb"));
    ASSERT_TRUE(CSePa_BrushFile::Save(goodPath, source));
    const QByteArray good = ReadSettingsText(goodPath);
    const QDir dir(m_Dir.path());
    const SHostileSettingsCase cases[] = {
        {"truncated inside a key",
         [](const QString&, const QByteArray& g, const QDir& d) {
             EXPECT_GT(g.indexOf("\nm_fSoftnessRel="), 0);
             // Leaves the newline and five characters, so the file ends in m_fSo.
             return WriteHostileSettings(d, "cut.spb", g.left(g.indexOf("\nm_fSoftnessRel=") + 6));
         }},
        {"truncated inside the group header",
         [](const QString&, const QByteArray& g, const QDir& d) {
             EXPECT_GT(g.indexOf("[PaintParam_User]"), 0);
             return WriteHostileSettings(d, "cut2.spb", g.left(g.indexOf("[PaintParam_User]") + 6));
         }},
        {"a pick mode that is text",
         [](const QString&, const QByteArray& g, const QDir& d) {
             return WriteHostileSettings(d, "mode.spb", ReplaceSettingsLine(g, "m_iPickMode=", "m_iPickMode=two"));
         }},
        {"version 9",
         [](const QString&, const QByteArray& g, const QDir& d) {
             return WriteHostileSettings(d, "v9.spb", ReplaceSettingsLine(g, "VersionMajor=", "VersionMajor=9"));
         }},
        {"version 1",
         [](const QString&, const QByteArray& g, const QDir& d) {
             // An older major version is refused just like a newer one.
             return WriteHostileSettings(d, "v1.spb", ReplaceSettingsLine(g, "VersionMajor=", "VersionMajor=1"));
         }},
        {"a link to a folder",
         [](const QString&, const QByteArray&, const QDir& d) {
             d.mkpath(QStringLiteral("brushes"));
             QFile::link(d.filePath(QStringLiteral("brushes")), d.filePath(QStringLiteral("folder.spb")));
             return d.filePath(QStringLiteral("folder.spb"));
         }},
        {"a 100 MB file",
         [](const QString&, const QByteArray& g, const QDir& d) {
             const QString path = WriteHostileSettings(d, "big.spb", g);
             QFile(path).resize(100LL << 20);
             return path;
         }},
        {"a 2 MB file",
         [](const QString&, const QByteArray& g, const QDir& d) {
             // The padding is a comment line, starting with a semicolon, so the content stays a
             // valid brush file. Only its size, a little over 2097152 bytes, gives a reason to
             // refuse it.
             return WriteHostileSettings(d, "padded.spb", g + "\n;" + QByteArray(2 << 20, 'x') + "\n");
         }},
        {"a missing file", [](const QString&, const QByteArray&, const QDir& d) { return d.filePath("none.spb"); }},
    };
    for (const SHostileSettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.make(goodPath, good, dir);
        ASSERT_FALSE(path.isEmpty());
        // A new record for each case, so that a load that wrongly changed one cannot affect the
        // cases after it.
        CSePa_PaintParam target(7, 0, OtherBrushValues());
        testing::internal::CaptureStdout();
        QString error;
        const bool loaded = CSePa_BrushFile::Load(path, target, &error);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_NE(log.find("CSePa_BrushFile::Load() -> Refused: "), std::string::npos) << log;
        EXPECT_EQ(target.m_Values, OtherBrushValues());
    }
    CSePa_PaintParam target(7, 0, OtherBrushValues());
    EXPECT_TRUE(CSePa_BrushFile::Load(goodPath, target));
    EXPECT_EQ(target.m_Values, StoredBrushValues());
}

} // namespace
