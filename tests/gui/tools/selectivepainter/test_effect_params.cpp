/*
 * Tests the parameter record of the selective painter's effects: its defaults, relative ranges,
 * comparison, resets and storage in INI files. A table of member pointers, indexed by the same
 * enum as the range table, lets the tests walk the ranged values in loops. The record's comparison
 * skips some members, such as the image path and texture index, so tests that care about those
 * check them by name as well. The storage tests write through SaveData or as raw text into a
 * temporary folder, then load into a record and compare it with one built from defaults.
 */
#include "gui/tools/selectivepainter/sepa_effect_params.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using EffectMutator = std::function<void(SSePa_MaskEffectParam&)>;

// Spelled out here instead of being read from the range table, so that a changed table entry fails
// the test. Entries without a case of their own are expected in the middle, at 0.5.
float ExpectedEffectRelDefault(int entry)
{
    switch (entry) {
    case eSEPA_RANGE_TXT_SCALE:
    case eSEPA_RANGE_TXT_SPECULARITY:
        return 0.0f;
    case eSEPA_RANGE_TXT_IMAGE_STRUCTURE:
        return 0.2f;
    case eSEPA_RANGE_COM_TEMPERATUR:
        return 0.35f;
    default:
        return 0.5f;
    }
}

TEST(SePaEffectParam, NewRecordHoldsTheDefaults)
{
    const SSePa_MaskEffectParam p(2, 4);
    EXPECT_EQ(p.m_iKind, 2);
    EXPECT_EQ(p.m_iIndex, 4);
    for (int i = 0; i < eSEPA_RANGE_COUNT; ++i) {
        SCOPED_TRACE(i);
        // The member table and the range table share one index, so an entry added to or moved in
        // just one of them shows up here or in the next check.
        EXPECT_NEAR(p.*(SSePa_MaskEffectParam::s_RangedMembers[i]), ExpectedEffectRelDefault(i), 1e-6);
        EXPECT_NEAR(SePa_ParamRange(i).RelDefault(), ExpectedEffectRelDefault(i), 1e-6);
    }
    EXPECT_TRUE(p.bSTD_SmartMode);
    EXPECT_TRUE(p.strCOM_ImagePath.isEmpty());
    EXPECT_EQ(p.iTXT_TextureIdx, -1);
    EXPECT_EQ(p.iTXT_TextureQuality, 0);
    EXPECT_EQ(p.iCOM_OriginalWidth, 0);
    EXPECT_FLOAT_EQ(p.fLIGHT_AmbientIntensityRel, 0.5f);
    EXPECT_FLOAT_EQ(p.fLIGHT_UVSmoothing, 0.25f);
    EXPECT_EQ(p.ColLIGHT_AmbientColor, QColor(255, 255, 255, 255));
    // A new light is off but already placed in the centre at half depth, so switching it on needs
    // no other value.
    for (int l = 0; l < SSePa_MaskEffectParam::kLights; ++l) {
        EXPECT_FALSE(p.pbLIGHT_Active[l]);
        EXPECT_TRUE(p.pbLIGHT_DepthAdaptive[l]);
        EXPECT_EQ(p.pfPntLIGHT_PositionRel[l], QPointF(0.5, 0.5));
        EXPECT_FLOAT_EQ(p.pfLIGHT_DepthRel[l], 0.5f);
        EXPECT_EQ(p.pColLIGHT_Color[l], QColor(Qt::white));
    }
    EXPECT_EQ(p.ColCOLORIZE_DstColor, QColor(128, 128, 128, 255));
    EXPECT_FLOAT_EQ(p.fCOLORIZE_Luminance, 1.0f);
}

TEST(SePaEffectParam, RangesMapRelativeValuesIntoTheirBounds)
{
    // Zoom runs from 0.5 to 1.5, so 0.5 maps to 0.5 + 0.5 * 1.0 = 1.0. Relative values beyond 0..1
    // stop at the bounds, as the next two checks show.
    EXPECT_FLOAT_EQ(SePa_ParamRange(eSEPA_RANGE_COM_ZOOM).ToAbs(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(SePa_ParamRange(eSEPA_RANGE_COM_ZOOM).ToAbs(2.0f), 1.5f);
    EXPECT_FLOAT_EQ(SePa_ParamRange(eSEPA_RANGE_COM_ZOOM).ToAbs(-1.0f), 0.5f);
    EXPECT_FLOAT_EQ(SePa_ParamRange(eSEPA_RANGE_TXT_SPECULARITY).ToAbs(1.0f), 256.0f);
    EXPECT_FLOAT_EQ(SePa_ParamRange(eSEPA_RANGE_TXT_IMAGE_STRUCTURE).ToAbs(0.2f), 0.4f);
    // Lower and upper bound are equal, so the span is 0; the relative default must come out as 0
    // and not as the result of a division by zero.
    const SSePa_ParamRange empty{1.0f, 1.0f, 1.0f};
    EXPECT_FLOAT_EQ(empty.RelDefault(), 0.0f);
    // A default of 3 lies above the upper bound 1 and is cut to the relative value 1.
    const SSePa_ParamRange outside{0.0f, 1.0f, 3.0f};
    EXPECT_FLOAT_EQ(outside.RelDefault(), 1.0f);
    // an entry outside the table falls back to the first
    EXPECT_FLOAT_EQ(SePa_ParamRange(eSEPA_RANGE_COUNT).fMax, 1.5f);
}

TEST(SePaEffectParam, SetLightDefaultsTakesOnlyLightsZeroToNine)
{
    SSePa_MaskEffectParam p(4, -1);
    // Every light is moved off its defaults first, so that a reset of the wrong light, or of too
    // many, can be seen.
    for (int l = 0; l < SSePa_MaskEffectParam::kLights; ++l) {
        p.pbLIGHT_Active[l] = true;
        p.pfPntLIGHT_PositionRel[l] = QPointF(0.1, 0.9);
        p.piLIGHT_ShadowType[l] = 3;
    }
    const SSePa_MaskEffectParam before = p;
    // 10 is one past the last light and -1 one before the first; both are refused and must leave
    // the record as it was.
    EXPECT_FALSE(p.SetLightDefaults(10));
    EXPECT_FALSE(p.SetLightDefaults(-1));
    EXPECT_FALSE(p != before);
    EXPECT_TRUE(p.SetLightDefaults(3));
    EXPECT_FALSE(p.pbLIGHT_Active[3]);
    EXPECT_EQ(p.piLIGHT_ShadowType[3], 0);
    EXPECT_EQ(p.pfPntLIGHT_PositionRel[3], QPointF(0.5, 0.5));
    // The neighbours on both sides of light 3 keep their changed state.
    EXPECT_TRUE(p.pbLIGHT_Active[2]);
    EXPECT_TRUE(p.pbLIGHT_Active[4]);
    EXPECT_TRUE(p.LightDiffers(3, before));
    EXPECT_FALSE(p.LightDiffers(4, before));
    // An index without a light reports no difference instead of reading past the arrays.
    EXPECT_FALSE(p.LightDiffers(10, before));
}

TEST(SePaEffectParam, ComparisonCountsAdjustableValuesOnly)
{
    struct SCase
    {
        const char* what;
        // Applied to a fresh record, so each case differs from the defaults by this change alone.
        EffectMutator change;
        bool differs;
    };
    // The first cases change values that the comparison ignores, or change them too little.
    // Temperature and light positions have a tolerance: 1e-7 and 1e-13 pass as equal, 1e-5 and
    // 1e-11 do not. Zoom has none: at 0.5 the next float is about 5.96e-8 away, so adding 6e-8
    // moves it by one step and already counts.
    const SCase cases[] = {
        {"image path", [](SSePa_MaskEffectParam& p) { p.strCOM_ImagePath = QStringLiteral("/x.tif"); }, false},
        {"texture index", [](SSePa_MaskEffectParam& p) { p.iTXT_TextureIdx = 805; }, false},
        {"shadow warning", [](SSePa_MaskEffectParam& p) { p._bLIGHT_ShadowWarningShown_ = true; }, false},
        {"tiling", [](SSePa_MaskEffectParam& p) { p.bCOM_Tiling = true; }, false},
        {"auto aspect", [](SSePa_MaskEffectParam& p) { p.bCOM_AutoAspect = true; }, false},
        {"source size", [](SSePa_MaskEffectParam& p) { p.iCOM_OriginalWidth = 640; }, false},
        {"kind and index", [](SSePa_MaskEffectParam& p) { p.m_iKind = 3, p.m_iIndex = 7; }, false},
        {"temperature by 1e-7", [](SSePa_MaskEffectParam& p) { p.fCOM_TemperaturRel += 1e-7f; }, false},
        {"light 2 position by 1e-13", [](SSePa_MaskEffectParam& p) { p.pfPntLIGHT_PositionRel[2].rx() += 1e-13; },
         false},
        {"smart mode", [](SSePa_MaskEffectParam& p) { p.bSTD_SmartMode = false; }, true},
        {"zoom", [](SSePa_MaskEffectParam& p) { p.fCOM_ZoomRel = 0.6f; }, true},
        {"balance", [](SSePa_MaskEffectParam& p) { p.fCOM_BalanceShadowRel = 0.6f; }, true},
        {"aspect", [](SSePa_MaskEffectParam& p) { p.fCOM_AspectRel = 0.6f; }, true},
        {"temperature by 1e-5", [](SSePa_MaskEffectParam& p) { p.fCOM_TemperaturRel += 1e-5f; }, true},
        {"zoom by 1e-7", [](SSePa_MaskEffectParam& p) { p.fCOM_ZoomRel += 6e-8f; }, true},
        {"texture quality", [](SSePa_MaskEffectParam& p) { p.iTXT_TextureQuality = 1; }, true},
        {"texture colour source", [](SSePa_MaskEffectParam& p) { p.fTXT_ColorSourceRel = 0.1f; }, true},
        {"ambient", [](SSePa_MaskEffectParam& p) { p.fLIGHT_ProtectBlackIntensityRel = 0.1f; }, true},
        {"ambient colour", [](SSePa_MaskEffectParam& p) { p.ColLIGHT_AmbientColor = Qt::red; }, true},
        {"light 9 on", [](SSePa_MaskEffectParam& p) { p.pbLIGHT_Active[9] = true; }, true},
        {"light 0 glow", [](SSePa_MaskEffectParam& p) { p.pfLIGHT_GlowIntensityRel[0] = 0.2f; }, true},
        {"light 5 depth adaptive", [](SSePa_MaskEffectParam& p) { p.pbLIGHT_DepthAdaptive[5] = false; }, true},
        {"light 6 shadow", [](SSePa_MaskEffectParam& p) { p.piLIGHT_ShadowType[6] = 2; }, true},
        {"light 7 colour", [](SSePa_MaskEffectParam& p) { p.pColLIGHT_Color[7] = Qt::blue; }, true},
        {"light 2 position by 1e-11", [](SSePa_MaskEffectParam& p) { p.pfPntLIGHT_PositionRel[2].rx() += 1e-11; },
         true},
        {"light 2 position y", [](SSePa_MaskEffectParam& p) { p.pfPntLIGHT_PositionRel[2].ry() = 0.2; }, true},
        {"colorize colour", [](SSePa_MaskEffectParam& p) { p.ColCOLORIZE_DstColor = Qt::green; }, true},
        {"colorize contrast", [](SSePa_MaskEffectParam& p) { p.fCOLORIZE_Contrast = 0.7f; }, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SSePa_MaskEffectParam fresh;
        SSePa_MaskEffectParam changed;
        c.change(changed);
        // Checked in both directions, because the operator must give the same answer whichever
        // record stands on the left.
        EXPECT_EQ(changed != fresh, c.differs);
        EXPECT_EQ(fresh != changed, c.differs);
    }
    // a NaN differs even from itself
    SSePa_MaskEffectParam nan;
    // As a result, a check that two records do not differ also fails when this member holds a NaN
    // on either side.
    nan.fTXT_GammaRRel = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(nan != nan);
}

TEST(SePaEffectParam, SetDefaultsKeepsTheChosenImageAndTexture)
{
    SSePa_MaskEffectParam p(2, 1);
    // The image, its size, the tiling flag and the texture index are the user's choice and must
    // survive SetDefaults; the values set from the zoom on must not.
    p.strCOM_ImagePath = QStringLiteral("/photos/sky.tif");
    p.iCOM_OriginalWidth = 4000;
    p.iCOM_OriginalHeight = 3000;
    p.bCOM_Tiling = true;
    p.iTXT_TextureIdx = 802;
    p.fCOM_ZoomRel = 0.9f;
    p.fCOM_ScrollVRel = 0.1f;
    p.fCOM_DistortHRel = 0.2f;
    p.fCOM_SaturationRel = 0.8f;
    p.fCOM_BalanceRedRel = 1.0f;
    p.iTXT_TextureQuality = 2;
    p.pbLIGHT_Active[1] = true;
    p.SetDefaults();
    EXPECT_EQ(p.strCOM_ImagePath, QStringLiteral("/photos/sky.tif"));
    EXPECT_EQ(p.iCOM_OriginalWidth, 4000);
    EXPECT_EQ(p.iCOM_OriginalHeight, 3000);
    EXPECT_TRUE(p.bCOM_Tiling);
    EXPECT_EQ(p.iTXT_TextureIdx, 802);
    // The comparison ignores the kept members and the kind, so this says that the adjustable
    // values are back at their defaults.
    EXPECT_FALSE(p != SSePa_MaskEffectParam());
    // Unlike SetDefaults, this also drops the image and texture, but the record keeps its kind and
    // so its place in the storage.
    p.ResetAll();
    EXPECT_TRUE(p.strCOM_ImagePath.isEmpty());
    EXPECT_EQ(p.iCOM_OriginalWidth, 0);
    EXPECT_EQ(p.iTXT_TextureIdx, -1);
    EXPECT_FALSE(p.bCOM_Tiling);
    EXPECT_EQ(p.m_iKind, 2);
}

// ---- storage in real INI files

class SePaEffectStorage : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    QString EffectIniPath(const char* name) const { return m_Dir.filePath(QString::fromLatin1(name)); }
    // Writes the text as the whole file.
    QString WriteEffectIni(const char* name, const QByteArray& text) const
    {
        const QString path = EffectIniPath(name);
        QFile file(path);
        // ASSERT_TRUE cannot be used here, since it returns without a value and this function
        // returns a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // The file object is destroyed on return, which flushes and closes it before the caller
        // opens the path with QSettings.
        return path;
    }
    // GoogleTest builds a new fixture object for each test, so each gets an empty folder that is
    // removed with the object.
    QTemporaryDir m_Dir;
};

TEST_F(SePaEffectStorage, ColorfilterAndSpareRecordsWriteNothing)
{
    const QString path = EffectIniPath("nothing.ini");
    {
        QSettings settings(path, QSettings::IniFormat);
        SSePa_MaskEffectParam(5, 3).SaveData(settings);
        SSePa_MaskEffectParam().SaveData(settings);
        SSePa_MaskEffectParam(7, 0).SaveData(settings); // a paint kind is no effect record
        // Forces pending writes out, so that the checks below look at the settled state.
        settings.sync();
        EXPECT_TRUE(settings.childGroups().isEmpty());
        EXPECT_TRUE(settings.allKeys().isEmpty());
    }
    QSettings settings(path, QSettings::IniFormat);
    // The record is changed before loading to show that LoadData resets it even when the record
    // has no group to read.
    SSePa_MaskEffectParam spare;
    spare.fCOM_ZoomRel = 0.9f;
    spare.strCOM_ImagePath = QStringLiteral("x");
    spare.LoadData(settings);
    EXPECT_FALSE(spare != SSePa_MaskEffectParam());
    // Needs its own check, because the comparison above ignores the path.
    EXPECT_TRUE(spare.strCOM_ImagePath.isEmpty());
}

TEST_F(SePaEffectStorage, MissingKeysLoadDefaultsButSmartModeOff)
{
    // Group names carry the record index in two digits: kind 1 with index 2 reads
    // [Type_Standard_02].
    const QString path = WriteEffectIni("missing.ini", "[Type_Standard_02]\n"
                                                       "[Type_Standard_03]\nbSTD_SmartMode=true\n"
                                                       "[Type_Composite_00]\nfCOM_ZoomRel=0.75\n");
    QSettings settings(path, QSettings::IniFormat);
    SSePa_MaskEffectParam absent(1, 2), present(1, 3), composite(2, 0);
    absent.LoadData(settings);
    present.LoadData(settings);
    // Neither key is in the file, so these values must be replaced by defaults and not survive the
    // load.
    composite.fCOM_BalanceBluRel = 0.1f;
    composite.bCOM_Tiling = true;
    composite.LoadData(settings);
    // The one place where a missing key differs from a new record: a new record has smart mode on,
    // a loaded one without the key has it off.
    EXPECT_FALSE(absent.bSTD_SmartMode);
    EXPECT_TRUE(present.bSTD_SmartMode);
    EXPECT_FALSE(composite.bCOM_Tiling);
    EXPECT_FLOAT_EQ(composite.fCOM_ZoomRel, 0.75f);
    EXPECT_FLOAT_EQ(composite.fCOM_BalanceBluRel, 0.5f);
    // Each load must close the group it opened; otherwise the next one would look for its group
    // inside the previous one.
    EXPECT_TRUE(settings.group().isEmpty());
}

TEST_F(SePaEffectStorage, LightGroupWithOneKeyLoadsOnlyThatLight)
{
    // The lights share one group without an index; the light's number is in the key instead, again
    // with two digits.
    const QString path = WriteEffectIni("light.ini", "[Type_3D]\npbLIGHT_Active_04=true\n");
    QSettings settings(path, QSettings::IniFormat);
    SSePa_MaskEffectParam light(4, -1);
    // This value and light 1 are not in the file, so they have to fall back to the defaults during
    // the load.
    light.fLIGHT_UVSmoothing = 0.9f;
    light.pbLIGHT_Active[1] = true;
    light.LoadData(settings);
    SSePa_MaskEffectParam expected(4, -1);
    expected.pbLIGHT_Active[4] = true;
    EXPECT_FALSE(light != expected);
    EXPECT_TRUE(light.pbLIGHT_Active[4]);
    EXPECT_FALSE(light.pbLIGHT_Active[1]);
}

// Values a record of each type carries away from its defaults.
void VaryEffectRecord(SSePa_MaskEffectParam& p)
{
    p.bSTD_SmartMode = false;
    // The umlaut and the space check that the path survives the INI file's encoding and escaping.
    p.strCOM_ImagePath = QStringLiteral("/photos/Über sky.tif");
    p.bCOM_Tiling = true;
    p.bCOM_AutoAspect = true;
    p.iCOM_OriginalWidth = 6000;
    p.iCOM_OriginalHeight = 4000;
    // Gives each entry a value of its own (0.03, 0.06, 0.09 and so on), so two members swapped in
    // storage are noticed. None of these multiples equals a default of 0, 0.2, 0.35 or 0.5.
    // Loading cuts relative values at 1, so the step suits up to 33 entries.
    for (int i = 0; i < eSEPA_RANGE_COUNT; ++i)
        p.*(SSePa_MaskEffectParam::s_RangedMembers[i]) = 0.03f * float(i + 1);
    p.iTXT_TextureIdx = 803;
    p.iTXT_TextureQuality = 2;
    p._bLIGHT_ShadowWarningShown_ = true;
    p.fLIGHT_AmbientIntensityRel = 0.125f;
    p.fLIGHT_UVSmoothing = 0.6f;
    p.fLIGHT_ProtectWhiteIntensityRel = 0.7f;
    p.fLIGHT_ProtectBlackIntensityRel = 0.8f;
    // The alpha of 40 shows whether transparency is stored along with the colour.
    p.ColLIGHT_AmbientColor = QColor(10, 20, 30, 40);
    // The values vary with the light's number and stay within what loading accepts. Light 3, for
    // example, is off, sits at (0.3, 0.7), is not depth adaptive and has shadow type 3.
    for (int l = 0; l < SSePa_MaskEffectParam::kLights; ++l) {
        p.pbLIGHT_Active[l] = l % 2 == 0;
        p.pfLIGHT_IntensityRel[l] = 0.05f * float(l);
        p.pfPntLIGHT_PositionRel[l] = QPointF(0.1 * l, 1.0 - 0.1 * l);
        p.pfLIGHT_RadiusRel[l] = 0.9f - 0.05f * float(l);
        p.pfLIGHT_SpecularityRel[l] = 0.01f * float(l);
        p.pfLIGHT_GlowIntensityRel[l] = 0.02f * float(l);
        p.pfLIGHT_DepthRel[l] = 0.03f * float(l);
        p.pbLIGHT_DepthAdaptive[l] = l % 3 != 0;
        // Runs through 0 to 4, the full span that loading lets through.
        p.piLIGHT_ShadowType[l] = l % 5;
        // Stays within 0..255 up to light 9, which gets (225, 30, 63).
        p.pColLIGHT_Color[l] = QColor(25 * l, 255 - 25 * l, 7 * l);
    }
    p.ColCOLORIZE_DstColor = QColor(200, 100, 50, 255);
    p.fCOLORIZE_Luminance = 0.3f;
    p.fCOLORIZE_Brightness = 0.4f;
    p.fCOLORIZE_Contrast = 0.6f;
}

TEST_F(SePaEffectStorage, EachTypeComesBackWithItsOwnMembers)
{
    struct SCase
    {
        int kind, index;
        // members of the type that travel; the rest come back as defaults
        EffectMutator ownPart;
    };
    // Each saved record has all its members varied, but the expected one starts from defaults and
    // takes over just the members named here. A member that is stored with the wrong type
    // therefore fails, as does one that gets lost.
    const SCase cases[] = {
        {1, 4, [](SSePa_MaskEffectParam& p) { p.bSTD_SmartMode = false; }},
        {2, 11,
         [](SSePa_MaskEffectParam& p) {
             SSePa_MaskEffectParam v;
             VaryEffectRecord(v);
             p.strCOM_ImagePath = v.strCOM_ImagePath;
             p.bCOM_Tiling = p.bCOM_AutoAspect = true;
             p.iCOM_OriginalWidth = v.iCOM_OriginalWidth;
             p.iCOM_OriginalHeight = v.iCOM_OriginalHeight;
             // Walks the composite entries by their enum order and leaves out the balance block,
             // which does not come back from storage. A new entry placed between these two ends is
             // expected to be stored.
             for (int i = eSEPA_RANGE_COM_ZOOM; i <= eSEPA_RANGE_COM_ASPECT; ++i)
                 if (i < eSEPA_RANGE_COM_BALANCE_RED || i > eSEPA_RANGE_COM_BALANCE_SHADOW)
                     p.*(SSePa_MaskEffectParam::s_RangedMembers[i]) = v.*(SSePa_MaskEffectParam::s_RangedMembers[i]);
         }},
        {3, 15,
         [](SSePa_MaskEffectParam& p) {
             SSePa_MaskEffectParam v;
             VaryEffectRecord(v);
             p.iTXT_TextureIdx = v.iTXT_TextureIdx;
             p.iTXT_TextureQuality = v.iTXT_TextureQuality;
             // The texture entries are the tail of the enum, so an entry appended at the end is
             // treated as one of them.
             for (int i = eSEPA_RANGE_TXT_SCALE; i < eSEPA_RANGE_COUNT; ++i)
                 p.*(SSePa_MaskEffectParam::s_RangedMembers[i]) = v.*(SSePa_MaskEffectParam::s_RangedMembers[i]);
         }},
        {4, -1,
         [](SSePa_MaskEffectParam& p) {
             // The untouched record has to be copied before p is varied: p then serves as the
             // source of values, while the copy keeps kind, index and defaults and finally
             // replaces p.
             const SSePa_MaskEffectParam kind = p;
             VaryEffectRecord(p);
             SSePa_MaskEffectParam back = kind;
             back._bLIGHT_ShadowWarningShown_ = true;
             back.fLIGHT_AmbientIntensityRel = p.fLIGHT_AmbientIntensityRel;
             back.fLIGHT_UVSmoothing = p.fLIGHT_UVSmoothing;
             back.fLIGHT_ProtectWhiteIntensityRel = p.fLIGHT_ProtectWhiteIntensityRel;
             back.fLIGHT_ProtectBlackIntensityRel = p.fLIGHT_ProtectBlackIntensityRel;
             back.ColLIGHT_AmbientColor = p.ColLIGHT_AmbientColor;
             for (int l = 0; l < SSePa_MaskEffectParam::kLights; ++l) {
                 back.pbLIGHT_Active[l] = p.pbLIGHT_Active[l];
                 back.pfLIGHT_IntensityRel[l] = p.pfLIGHT_IntensityRel[l];
                 back.pfPntLIGHT_PositionRel[l] = p.pfPntLIGHT_PositionRel[l];
                 back.pfLIGHT_RadiusRel[l] = p.pfLIGHT_RadiusRel[l];
                 back.pfLIGHT_SpecularityRel[l] = p.pfLIGHT_SpecularityRel[l];
                 back.pfLIGHT_GlowIntensityRel[l] = p.pfLIGHT_GlowIntensityRel[l];
                 back.pfLIGHT_DepthRel[l] = p.pfLIGHT_DepthRel[l];
                 back.pbLIGHT_DepthAdaptive[l] = p.pbLIGHT_DepthAdaptive[l];
                 back.piLIGHT_ShadowType[l] = p.piLIGHT_ShadowType[l];
                 back.pColLIGHT_Color[l] = p.pColLIGHT_Color[l];
             }
             p = back;
         }},
        {5, 2, [](SSePa_MaskEffectParam&) {}},
        {6, 7,
         [](SSePa_MaskEffectParam& p) {
             p.ColCOLORIZE_DstColor = QColor(200, 100, 50, 255);
             p.fCOLORIZE_Luminance = 0.3f;
             p.fCOLORIZE_Brightness = 0.4f;
             p.fCOLORIZE_Contrast = 0.6f;
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // One file per kind, so that the group count below sees this record's group alone.
        const QString path = EffectIniPath(("kind" + std::to_string(c.kind) + ".ini").c_str());
        SSePa_MaskEffectParam saved(c.kind, c.index);
        VaryEffectRecord(saved);
        {
            // The inner scope destroys the writing QSettings before the file is opened again for
            // reading.
            QSettings settings(path, QSettings::IniFormat);
            saved.SaveData(settings);
            settings.sync();
            ASSERT_EQ(settings.status(), QSettings::NoError);
            EXPECT_TRUE(settings.group().isEmpty());
            // Kind 5 stores nothing, so its file has no group; the other kinds write exactly one.
            EXPECT_EQ(settings.childGroups().size(), c.kind == 5 ? 0 : 1);
        }
        SSePa_MaskEffectParam expected(c.kind, c.index);
        c.ownPart(expected);
        QSettings settings(path, QSettings::IniFormat);
        SSePa_MaskEffectParam loaded(c.kind, c.index);
        loaded.LoadData(settings);
        EXPECT_FALSE(loaded != expected);
        // The comparison ignores the members checked from here on, so a loss in storage would
        // otherwise go unnoticed.
        EXPECT_EQ(loaded.strCOM_ImagePath, expected.strCOM_ImagePath);
        EXPECT_EQ(loaded.bCOM_Tiling, expected.bCOM_Tiling);
        EXPECT_EQ(loaded.bCOM_AutoAspect, expected.bCOM_AutoAspect);
        EXPECT_EQ(loaded.iCOM_OriginalWidth, expected.iCOM_OriginalWidth);
        EXPECT_EQ(loaded.iCOM_OriginalHeight, expected.iCOM_OriginalHeight);
        EXPECT_EQ(loaded.iTXT_TextureIdx, expected.iTXT_TextureIdx);
        EXPECT_EQ(loaded._bLIGHT_ShadowWarningShown_, expected._bLIGHT_ShadowWarningShown_);
    }
}

TEST_F(SePaEffectStorage, CompositeRoundTripReturnsBalanceToDefaults)
{
    const QString path = EffectIniPath("balance.ini");
    SSePa_MaskEffectParam saved(2, 3);
    VaryEffectRecord(saved);
    {
        QSettings settings(path, QSettings::IniFormat);
        saved.SaveData(settings);
    }
    QSettings settings(path, QSettings::IniFormat);
    SSePa_MaskEffectParam loaded(2, 3);
    loaded.LoadData(settings);
    // Saved with varied values, the balance entries still load as 0.5, while zoom, temperature and
    // aspect around them keep what was saved.
    for (int i = eSEPA_RANGE_COM_BALANCE_RED; i <= eSEPA_RANGE_COM_BALANCE_SHADOW; ++i)
        EXPECT_FLOAT_EQ(loaded.*(SSePa_MaskEffectParam::s_RangedMembers[i]), 0.5f);
    EXPECT_FLOAT_EQ(loaded.fCOM_ZoomRel, saved.fCOM_ZoomRel);
    EXPECT_FLOAT_EQ(loaded.fCOM_TemperaturRel, saved.fCOM_TemperaturRel);
    EXPECT_FLOAT_EQ(loaded.fCOM_AspectRel, saved.fCOM_AspectRel);
    EXPECT_EQ(loaded.strCOM_ImagePath, saved.strCOM_ImagePath);
}

TEST_F(SePaEffectStorage, StoredValuesAreBoundedOnLoad)
{
    // Holds out-of-range numbers, infinities and NaN as text, as a file edited by hand could. The
    // groups are separate, so one file serves five records.
    const QString path = WriteEffectIni("bounded.ini", "[Type_Texture_00]\n"
                                                       "iTXT_TextureQuality=5\n"
                                                       "iTXT_TextureIdx=-40\n"
                                                       "fTXT_ScaleRel=1e30\n"
                                                       "fTXT_ScaleHRel=nan\n"
                                                       "fTXT_ScaleVRel=-4\n"
                                                       "fTXT_OffsetHRel=0.25\n"
                                                       "fTXT_OffsetVRel=inf\n"
                                                       "[Type_Texture_01]\n"
                                                       "iTXT_TextureQuality=-3\n"
                                                       "[Type_Composite_00]\n"
                                                       "iCOM_OriginalWidth=-7\n"
                                                       "fCOM_ZoomRel=-inf\n"
                                                       "[Type_3D]\n"
                                                       "piLIGHT_ShadowType_00=9\n"
                                                       "piLIGHT_ShadowType_01=-2\n"
                                                       "pfLIGHT_RadiusRel_02=3.5\n"
                                                       "fLIGHT_UVSmoothing=nan\n"
                                                       "pfPntLIGHT_PositionRel_03=@Point(5 -3)\n"
                                                       "[Type_Colorize_00]\n"
                                                       "fCOLORIZE_Luminance=12\n");
    QSettings settings(path, QSettings::IniFormat);
    SSePa_MaskEffectParam texture(3, 0), texture1(3, 1), composite(2, 0), light(4, -1), colorize(6, 0);
    texture.LoadData(settings);
    texture1.LoadData(settings);
    composite.LoadData(settings);
    light.LoadData(settings);
    colorize.LoadData(settings);
    // Whole numbers are moved to the nearest allowed one: quality 5 becomes 2 and -3 becomes 0,
    // and texture index -40 becomes -1.
    EXPECT_EQ(texture.iTXT_TextureQuality, 2);
    EXPECT_EQ(texture1.iTXT_TextureQuality, 0);
    EXPECT_EQ(texture.iTXT_TextureIdx, -1);
    // Finite and infinite values alike stop at the nearer bound: 1e30 and inf give 1, -4 and -inf
    // give 0. NaN has no nearer bound, so it needs a rule of its own.
    EXPECT_FLOAT_EQ(texture.fTXT_ScaleRel, 1.0f);
    EXPECT_FLOAT_EQ(texture.fTXT_ScaleHRel, 0.5f); // NaN keeps the default
    EXPECT_FLOAT_EQ(texture.fTXT_ScaleVRel, 0.0f);
    EXPECT_FLOAT_EQ(texture.fTXT_OffsetHRel, 0.25f);
    EXPECT_FLOAT_EQ(texture.fTXT_OffsetVRel, 1.0f);
    EXPECT_EQ(composite.iCOM_OriginalWidth, 0);
    EXPECT_FLOAT_EQ(composite.fCOM_ZoomRel, 0.0f);
    // Shadow types end at 4, so 9 becomes 4 and -2 becomes 0.
    EXPECT_EQ(light.piLIGHT_ShadowType[0], 4);
    EXPECT_EQ(light.piLIGHT_ShadowType[1], 0);
    EXPECT_FLOAT_EQ(light.pfLIGHT_RadiusRel[2], 1.0f);
    // The default of this member is 0.25, so the check tells a kept default from a general
    // fallback to 0.5.
    EXPECT_FLOAT_EQ(light.fLIGHT_UVSmoothing, 0.25f);
    // The two axes are bounded separately: x goes from 5 down to 1 and y from -3 up to 0.
    EXPECT_EQ(light.pfPntLIGHT_PositionRel[3], QPointF(1.0, 0.0));
    EXPECT_FLOAT_EQ(colorize.fCOLORIZE_Luminance, 1.0f);
}

TEST_F(SePaEffectStorage, NaNStoredAsFloatVariantKeepsTheDefault)
{
    const QString path = EffectIniPath("nanvariant.ini");
    SSePa_MaskEffectParam saved(6, 1);
    // Here SaveData writes the NaN from a float, in whatever form QSettings gives it, while the
    // test above reads it as plain text. Both ways must end at the default.
    saved.fCOLORIZE_Brightness = std::numeric_limits<float>::quiet_NaN();
    saved.fCOLORIZE_Contrast = 1e30f;
    saved.ColCOLORIZE_DstColor = QColor(1, 2, 3);
    {
        // The writer goes out of scope here, and with that its values reach the file before the
        // reader opens it.
        QSettings settings(path, QSettings::IniFormat);
        saved.SaveData(settings);
    }
    QSettings settings(path, QSettings::IniFormat);
    SSePa_MaskEffectParam loaded(6, 1);
    loaded.LoadData(settings);
    EXPECT_FLOAT_EQ(loaded.fCOLORIZE_Brightness, 0.5f);
    EXPECT_FLOAT_EQ(loaded.fCOLORIZE_Contrast, 1.0f);
    // A value that cannot be used affects its own member alone; the colour saved beside it still
    // loads.
    EXPECT_EQ(loaded.ColCOLORIZE_DstColor, QColor(1, 2, 3));
}

} // namespace
