// The post-processing dock's project keys in the real main window: every
// restored key of the general, colour-tone to colour-space, grain and
// virtual-detail groups round-trips through an INI file with its kind; a file
// without dock keys, the keys that start afresh, the retouch corrections and
// damaged values. The film types come from a two-entry list file.

#include "tests/gui/docks/film_type_suite.h"
#include "tests/gui/shell/calc_fixture.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace {

using StateDock = HDRPostProcessingDockWidget;

// Entry 0 (no film type) with grain strength 0.3, entry 1 a film with 0.6.
const char* const kTwoFilmTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<filmtypes>
  <operator visible="1" version="1" name="kein Filmtyp" grainstrength="0.3" brightness="0.5" contrast="0.5"/>
  <operator visible="1" version="1" name="Film A" grainstrength="0.6" brightness="0.6" contrast="0.5"/>
</filmtypes>
)";

// One restored key: its kind in the file, a way to put the control on the
// saved value (0) or on another one (1), and the control's state.
struct SRoundTrip
{
    // Path below the "PostProcessingDock/" group, spelt exactly as the file has it. The tests add
    // the group name themselves, so it must not be repeated here.
    QString key;
    // Only Float changes what the round-trip test does: for such a key it also checks that the
    // stored number fits single precision.
    QMetaType::Type kind;
    std::function<void(int)> set;
    // Compared as a QVariant before saving and after loading, so it must read the same property
    // each time. Sliders report their integer step and choice boxes their row, which keeps
    // rounding out of the comparison.
    std::function<QVariant()> get;
    // False for a button that cannot be checked (its key is written all the same).
    bool movable = true;
};

// Fixture for the tests below. They work on the dock and the painter of the window behind
// window(), and many loads also write engine settings. SetUp therefore records those settings and
// TearDown writes them back. A test that leaves a dock control in an unusual state puts it back
// itself at its end.
class PostProcessingProjectState : public TestSupport::CFilmTypeSuiteTest
{
protected:
    // GoogleTest runs this once before the first test of the suite, so every test sees the same
    // two film types. The numbers expected for the grain slider come from that list.
    static void SetUpTestSuite() { SetUpFilmTypeSuite(kTwoFilmTypes); }
    static void TearDownTestSuite() { TearDownFilmTypeSuite(); }
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        // The position in this array is the only link to TearDown, which writes element 0 back as
        // the panorama mode and so on up to element 7 as the luminance flags. A new setting needs
        // the same index in both places and a larger array.
        m_aEngine = {MP_GetPanoramaMode(),       MP_GetRadiusDisplay(),          MP_GetFilmTypePost(),
                     MP_GetTonemappingMultipleMode(), MP_GetStencilActive(),    MP_GetSelectivePainterActive(),
                     MP_GetColorModuleActive(),  MP_GetLuminancePerPixelFlags()};
        m_fEdgeProtect = MP_GetTMEdgeProtectMul();
        MP_GetPointOfInterest(&m_iPOI, &m_afPOI[0], &m_afPOI[1], &m_afPOI[2]);
        // Stands after the snapshot on purpose. A fatal failure in SetUp skips the test body but
        // not TearDown, which would otherwise write zeros into the engine.
        ASSERT_TRUE(m_Dir.isValid());
        // Only the path is formed here. The file comes into being with Save or with a LoadOnly
        // that has entries.
        m_strPath = m_Dir.filePath(QStringLiteral("p.tarvoProject"));
    }
    void TearDown() override
    {
        // Drops corrections a test has left behind. The correction tests count on starting with an
        // empty painter.
        window().m_pStencilPainter->Reset();
        MP_UI_SetPanoramaMode(m_aEngine[0]);
        MP_UI_SetRadiusDisplay(m_aEngine[1]);
        MP_UI_SetFilmTypePost(m_aEngine[2]);
        MP_UI_SetTonemappingMultipleMode(m_aEngine[3]);
        MP_UI_SetStencilActive(m_aEngine[4]);
        MP_UI_SetSelectivePainterActive(m_aEngine[5]);
        MP_UI_SetColorModuleActive(m_aEngine[6]);
        MP_UI_SetLuminancePerPixelFlags(m_aEngine[7]);
        MP_UI_SetTMEdgeProtect(m_fEdgeProtect);
        MP_UI_SetPointOfInterest(m_iPOI, m_afPOI[0], m_afPOI[1], m_afPOI[2]);
        // Comes last because the painter is still reached through window() at the top of this
        // method.
        CCalcWindowTest::TearDown();
    }
    static StateDock& dock() { return *window().m_pPostProcessingDockWidget; }
    static CStencilPainter& painter() { return *window().m_pStencilPainter; }

    // Writes the whole dock into a new file. QSettings merges into a file that exists, so without
    // the removal a key from an earlier save could pass for one written now. The entries reach the
    // disk when ini is destroyed at the end of the method, before a test opens the file again.
    void Save()
    {
        QFile::remove(m_strPath);
        QSettings ini(m_strPath, QSettings::IniFormat);
        dock().SaveProject(&ini, m_Dir.path());
    }
    // Reads the file as it stands, with the same directory that Save hands over. Controls are not
    // touched first, so what a key fails to restore stays as the test left it.
    void Load()
    {
        QSettings ini(m_strPath, QSettings::IniFormat);
        dock().LoadProject(&ini, m_Dir.path());
    }
    // Loads a file that holds exactly these entries.
    void LoadOnly(const std::map<QString, QVariant>& entries)
    {
        // Removes what an earlier Save or LoadOnly wrote, so a key that is not in entries really
        // is missing for the dock.
        QFile::remove(m_strPath);
        {
            // The inner block ends this object before Load opens the same path, which writes the
            // entries out first. With an empty map no dock key is written, and the load meets a
            // project that knows nothing of the dock.
            QSettings ini(m_strPath, QSettings::IniFormat);
            for (const auto& [key, value] : entries)
                ini.setValue(QStringLiteral("PostProcessingDock/") + key, value);
        }
        Load();
    }

    // GoogleTest builds a new fixture object for each test, so each has its own directory, and it
    // is deleted along with its file when the fixture goes.
    QTemporaryDir m_Dir;
    QString m_strPath;
    // Engine settings from before the test, in the order in which SetUp lists them.
    std::array<int, 8> m_aEngine{};
    float m_fEdgeProtect = 0.0f;
    // The point of interest as the engine reported it in SetUp: one integer and three floats,
    // handed back together in TearDown.
    int m_iPOI = 0;
    float m_afPOI[3] = {};
};

// ---- the round-trip tables ----

SRoundTrip ButtonKey(const QString& key, QAbstractButton* b)
{
    // The saved state is the opposite of the one found when the table is built, so the file has to
    // hold something other than what the window already showed. A button found on is saved off,
    // switched on again and must be off after the load. setChecked does nothing on a button that
    // is not checkable, hence the last field.
    const bool saved = !b->isChecked();
    return {key, QMetaType::Bool, [b, saved](int v) { b->setChecked(v == 0 ? saved : !saved); },
            [b] { return QVariant(b->isChecked()); }, b->isCheckable()};
}

// Gives a slider entry whose saved position is far from the current one and whose other position
// is the middle.
SRoundTrip SliderKey(const QString& key, HDRSlider* s)
{
    // A slider at 0.7 is saved at 0.2, one at 0.4 at 0.8. Neither can coincide with the 0.5 used
    // to move it away before the load.
    const float saved = s->valueRel() > 0.5f ? 0.2f : 0.8f;
    return {key, QMetaType::Float, [s, saved](int v) { s->setValueRel(v == 0 ? saved : 0.5f); },
            [s] { return QVariant(s->value()); }};
}

// A row with item data (a choice, not a separator) other than the current one.
SRoundTrip ComboKey(const QString& key, QComboBox* box)
{
    // The search runs from the last row down to row 1 and takes the first match. With four filled
    // rows and row 3 current, row 2 is saved and row 3 is the one to move to. Row 0 is left out
    // because it is also where several damaged values end up.
    int saved = -1;
    for (int row = box->count() - 1; row > 0 && saved < 0; --row)
        if (row != box->currentIndex() && (box->itemData(row).isValid() || box->itemText(row).size() > 0))
            saved = row;
    // The loop skips the current row, so the two can be equal only when both are -1, with nothing
    // selected and no row found. Row 0 then serves as the other one.
    const int other = box->currentIndex() == saved ? 0 : box->currentIndex();
    return {key, QMetaType::Int,
            [box, saved, other](int v) {
                // Moves the index alone. Slots connected to the box would otherwise run and could
                // change controls whose saved state has already been noted.
                const QSignalBlocker block(box);
                box->setCurrentIndex(v == 0 ? saved : other);
            },
            [box] { return QVariant(box->currentIndex()); }};
}

// For a plain float member of the dock without a control of its own. The entry keeps the pointer,
// so the dock must outlive the table.
SRoundTrip ValueKey(const QString& key, float* value, float saved)
{
    // Half the saved value plus 0.1 differs from it for any value but 0.2: 0.25 becomes 0.225 and
    // 0.75 becomes 0.475. A new entry must therefore not use 0.2.
    return {key, QMetaType::Float, [value, saved](int v) { *value = v == 0 ? saved : 0.5f * saved + 0.1f; },
            [value] { return QVariant(*value); }};
}

// Entries of one table are all set before the file is written, so setting one must leave the
// controls of the others alone.
std::vector<SRoundTrip> GeneralKeys(StateDock& d)
{
    // The spelling of the keys is part of the file format, odd ones such as "ParnoramaMode"
    // included; a key spelt otherwise would fail as missing. The film type position has no control
    // here and is set and read in the engine directly, with 0 as its saved value.
    std::vector<SRoundTrip> t = {
        ButtonKey("ParnoramaMode", d.m_pPanoramaModeCheckBox),
        ButtonKey("RadiusDisplay", d.m_pRadiusDisplayButton),
        SliderKey("GreyScaleColor", d.m_pGreyScaleColorSlider),
        SliderKey("GreyScaleSaturation", d.m_pGreyScaleIntensitySlider),
        {"FilmTypPrePost", QMetaType::Int, [](int v) { MP_UI_SetFilmTypePost(v == 0 ? 0 : 1); },
         [] { return QVariant(MP_GetFilmTypePost()); }},
        SliderKey("PPIntensity", d.m_pPPIntensitySlider),
        SliderKey("m_pOptimizeOpacitySlider", d.m_pOptimizeOpacitySlider),
    };
    // Each type gets its own trend, 0.125 for the first, 0.25 for the second, so a mix-up between
    // types shows. The eighth would reach 1.0, which is also where an infinite trend ends up on
    // loading; larger steps may not come back unchanged.
    for (int i = 0; i < StateDock::c_iOptimizerTypes; ++i) {
        // The key is put together from the type's name. For type 0 the trend key is
        // "OptimizerDeNoiseTrend", which the damaged-values test uses literally.
        const QString name = QStringLiteral("Optimizer") + StateDock::optimizerTypeName(i);
        t.push_back(ButtonKey(name + QStringLiteral("Checked"), d.optimizerButton(i)));
        t.push_back(ValueKey(name + QStringLiteral("Trend"), &d.m_aOptimizerTypes[i].fOffset, 0.125f * float(i + 1)));
    }
    t.push_back(ComboKey("OptimizeType", d.m_pOptimizeTypComboBox));
    t.push_back(ComboKey("m_pOptimizeProtectComboBox", d.m_pOptimizeProtectComboBox));
    t.push_back(ButtonKey("POIActive", d.m_pPOIButton));
    HDRPositionPicker* picker = d.m_pPOIPositionPicker;
    // Both axes live in one picker point, so each entry reads the point, replaces its own
    // coordinate and writes both back. That way the Y entry does not undo what the X entry has
    // just set.
    for (int axis = 0; axis < 2; ++axis)
        t.push_back({axis == 0 ? QStringLiteral("POIPositionX") : QStringLiteral("POIPositionY"), QMetaType::Float,
                     [picker, axis](int v) {
                         float p[2] = {0.5f, 0.5f};
                         picker->getPoint(&p[0], &p[1], 0);
                         // X is saved as 0.25 and Y as 0.75, so swapped keys would be noticed.
                         // Both move to 0.5 before the load.
                         p[axis] = v == 0 ? 0.25f + 0.5f * float(axis) : 0.5f;
                         picker->setPoint(p[0], p[1], 0);
                     },
                     [picker, axis] {
                         float p[2] = {0.0f, 0.0f};
                         picker->getPoint(&p[0], &p[1], 0);
                         return QVariant(p[axis]);
                     }});
    t.push_back(SliderKey("POISize", d.m_pPOISizeSlider));
    t.push_back(ButtonKey("POIOnSaveActive", d.m_pPOIOnSaveRemoveButton));
    return t;
}

// Covers the groups from colour tones to colour space. Some of these keys also reach the engine on
// loading, the stencil, selective painter and colour module switches and the colour space among
// them; the fixture records and restores those settings.
std::vector<SRoundTrip> RetouchKeys(StateDock& d)
{
    std::vector<SRoundTrip> t;
    const auto tones = d.colorTonesTypButtons();
    // The keys count from 1 while the array counts from 0, so "ColorTonesTyp1" belongs to
    // tones[0].
    for (int k = 0; k < 8; ++k)
        t.push_back(ButtonKey(QStringLiteral("ColorTonesTyp%1").arg(k + 1), tones[k]));
    t.push_back(ComboKey("m_pColorTonesProtectComboBox", d.m_pColorTonesProtectComboBox));
    t.push_back(SliderKey("ColorTonesSlider1", d.m_pColorTonesSlider1));
    t.push_back(SliderKey("ColorTonesSlider2", d.m_pColorTonesSlider2));
    t.push_back(SliderKey("ColorTonesSlider3", d.m_pColorTonesSlider3));
    t.push_back(ButtonKey("StencilActive", d.m_pStencilActiveButton));
    t.push_back(ButtonKey("SelectivePainterActive", d.m_pSelectivePainterActiveButton));
    t.push_back(ButtonKey("SelectivePainterOptimize", d.m_pSelectivePainterOptimizerButton));
    t.push_back(ButtonKey("m_pSelectivePainterAmbientLightActiveButton", d.m_pSelectivePainterAmbientLightActiveButton));
    t.push_back(ComboKey("m_pSelectivePainterAmbientLightComboBox", d.m_pSelectivePainterAmbientLightComboBox));
    t.push_back(SliderKey("m_pSelectivePainterAmbientLightIntensitySlider", d.m_pSelectivePainterAmbientLightIntensitySlider));
    t.push_back(SliderKey("m_pSelectivePainterAmbientLightSoftnessSlider", d.m_pSelectivePainterAmbientLightSoftnessSlider));
    t.push_back(SliderKey("m_pSelectivePainterAmbientLightColorSlider", d.m_pSelectivePainterAmbientLightColorSlider));
    t.push_back(SliderKey("m_pSelectivePainterAmbientLightShadowSlider", d.m_pSelectivePainterAmbientLightShadowSlider));
    t.push_back(SliderKey("m_pSelectivePainterAmbientLightMidtoneSlider", d.m_pSelectivePainterAmbientLightMidtoneSlider));
    t.push_back(SliderKey("m_pSelectivePainterAmbientLightLightSlider", d.m_pSelectivePainterAmbientLightLightSlider));
    t.push_back(ButtonKey("ColorModuleActiveButton", d.m_pColorModuleActiveButton));
    t.push_back(ComboKey("ScaSelectIndex", d.m_pSCAComboBox));
    return t;
}

// Analogue and fractal grain have keys of the same pattern. Their two random values are saved as
// 0.25 and 0.75, so that one written under the other's key would not pass.
std::vector<SRoundTrip> GrainKeys(StateDock& d)
{
    std::vector<SRoundTrip> t = {
        ComboKey("m_pGrainQualityComboBox", d.m_pGrainQualityComboBox),
        ButtonKey("m_pGrainAnalogResetButton", d.m_pGrainAnalogResetButton),
        ButtonKey("m_pGrainAnalogButton", d.m_pGrainAnalogButton),
        ButtonKey("m_pGrainAnalogRandomButton", d.m_pGrainAnalogRandomButton),
        ValueKey("m_pGrainAnalogRandomValue", &d.m_pGrainAnalogRandomValue, 0.25f),
    };
    const auto forms = d.grainAnalogFormButtons();
    for (int k = 0; k < 6; ++k)
        t.push_back(ButtonKey(QStringLiteral("m_pGrainAnalogFormButton%1").arg(k + 1), forms[k]));
    HDRSlider* analogIso = d.m_pGrainAnalogISOSlider;
    HDRSlider* fractalIso = d.m_pGrainFraktalISOSlider;
    // The centre key holds a slider's default position, not its current one, so this entry sets
    // and reads only the default. Each ISO slider thus appears twice in the table, and the two
    // entries work together only because moving one position leaves the other alone.
    const auto isoDefault = [](const char* key, HDRSlider* s) {
        return SRoundTrip{key, QMetaType::Float, [s](int v) { s->setDefaultValueRel(v == 0 ? 0.75f : 0.1f); },
                          [s] { return QVariant(s->defaultValueRel()); }};
    };
    t.push_back(isoDefault("m_pGrainAnalogCenterISOSlider", analogIso));
    t.push_back(SliderKey("m_pGrainAnalogISOSlider", analogIso));
    t.push_back(SliderKey("m_pGrainAnalogSizeSlider", d.m_pGrainAnalogSizeSlider));
    const auto masks = d.grainAnalogMaskButtons();
    for (int k = 0; k < 4; ++k)
        t.push_back(ButtonKey(QStringLiteral("m_pGrainAnalogMaskButton%1").arg(k + 1), masks[k]));
    t.push_back(ComboKey("m_pGrainAnalogProtectComboBox", d.m_pGrainAnalogProtectComboBox));
    t.push_back(ButtonKey("m_pGrainFraktalResetButton", d.m_pGrainFraktalResetButton));
    t.push_back(ButtonKey("m_pGrainFraktalButton", d.m_pGrainFraktalButton));
    t.push_back(ButtonKey("m_pGrainFraktalRandomButton", d.m_pGrainFraktalRandomButton));
    t.push_back(ValueKey("m_pGrainFraktalRandomValue", &d.m_pGrainFraktalRandomValue, 0.75f));
    t.push_back(SliderKey("m_pGrainFraktalISOSlider", fractalIso));
    t.push_back(isoDefault("m_pGrainFraktalCenterISOSlider", fractalIso));
    t.push_back(SliderKey("m_pGrainFraktalIterationSlider", d.m_pGrainFraktalIterationSlider));
    t.push_back(ButtonKey("m_pGrainSpaceButton1", d.m_pGrainSpaceButton1));
    t.push_back(ButtonKey("m_pGrainSpaceButton2", d.m_pGrainSpaceButton2));
    t.push_back(ButtonKey("m_pGrainSpaceButton3", d.m_pGrainSpaceButton3));
    t.push_back(ComboKey("m_pGrainFraktalProtectComboBox", d.m_pGrainFraktalProtectComboBox));
    return t;
}

std::vector<SRoundTrip> VirtualDetailKeys(StateDock& d)
{
    std::vector<SRoundTrip> t = {ButtonKey("m_pVirtualDetailResetButton", d.m_pVirtualDetailResetButton),
                                 ComboKey("m_pVirtualDetailComboBox", d.m_pVirtualDetailComboBox)};
    // The array type adds const to the buttons, and the loop takes it off again because ButtonKey
    // has to set them.
    const GUI::CPushButton* const* cats[] = {&d.m_pVirtualDetailCat1Button, &d.m_pVirtualDetailCat2Button,
                                            &d.m_pVirtualDetailCat3Button, &d.m_pVirtualDetailCat4Button,
                                            &d.m_pVirtualDetailCat5Button, &d.m_pVirtualDetailCat6Button,
                                            &d.m_pVirtualDetailCat7Button, &d.m_pVirtualDetailCat8Button};
    for (int k = 0; k < 8; ++k)
        t.push_back(ButtonKey(QStringLiteral("m_pVirtualDetailCat%1Button").arg(k + 1),
                              const_cast<GUI::CPushButton*>(*cats[k])));
    t.push_back(ComboKey("m_pVirtualDetailProtectComboBox", d.m_pVirtualDetailProtectComboBox));
    // The middle part of the key is the name in the list, so "Grey" gives
    // "m_pVirtualDetailGreySlider". SliderKey copies the slider pointer, and the entries stay
    // valid after this temporary list is gone.
    for (const auto& [name, slider] :
         std::vector<std::pair<const char*, HDRSlider*>>{{"Strength", d.m_pVirtualDetailStrengthSlider},
                                                        {"Grey", d.m_pVirtualDetailGreySlider},
                                                        {"Red", d.m_pVirtualDetailRedSlider},
                                                        {"Yellow", d.m_pVirtualDetailYellowSlider},
                                                        {"Green", d.m_pVirtualDetailGreenSlider},
                                                        {"Cyan", d.m_pVirtualDetailCyanSlider},
                                                        {"Blue", d.m_pVirtualDetailBlueSlider},
                                                        {"Purple", d.m_pVirtualDetailPurpleSlider}})
        t.push_back(SliderKey(QStringLiteral("m_pVirtualDetail%1Slider").arg(QLatin1String(name)), slider));
    return t;
}

// ---- round trips ----

TEST_F(PostProcessingProjectState, EachGroupRoundTripsEveryRestoredKeyWithItsKind)
{
    // For each group the controls go to their saved values, the dock is written, the controls are
    // moved away and the load has to bring them back.
    StateDock& d = dock();
    // All four tables are built before any control moves, so each picks its saved values from the
    // state the window had at the start of the test.
    const struct
    {
        const char* group;
        std::vector<SRoundTrip> keys;
    } groups[] = {{"general", GeneralKeys(d)},
                  {"colour tones to colour space", RetouchKeys(d)},
                  {"grain", GrainKeys(d)},
                  {"virtual detail", VirtualDetailKeys(d)}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        std::vector<QVariant> saved;
        for (const SRoundTrip& k : g.keys) {
            k.set(0);
            // Notes what the control really took, after its own rounding, and not the number asked
            // for. A slider that knows only whole steps is then compared step with step.
            saved.push_back(k.get());
        }
        Save();
        {
            QSettings ini(m_strPath, QSettings::IniFormat);
            for (const SRoundTrip& k : g.keys) {
                const QVariant stored = ini.value(QStringLiteral("PostProcessingDock/") + k.key);
                // Ends the whole test at the first missing key, since its value and the load that
                // follows would tell nothing.
                ASSERT_TRUE(stored.isValid()) << k.key.toStdString();
                // Floats are written single precision: the text is a float's value.
                if (k.kind == QMetaType::Float) {
                    // A number written as double would show here: 0.2 as a float reads back as
                    // about 0.200000003 and survives the cast, while a plain 0.2 changes when it
                    // passes through float. A value such as 0.5 is exact in both and passes either
                    // way.
                    const double v = stored.toDouble();
                    EXPECT_EQ(v, double(float(v))) << k.key.toStdString();
                }
            }
        }
        // Shows that the control has really left its saved value; otherwise the comparison after
        // the load would hold even if nothing was restored. The index comes from the distance to
        // the first element, which works because a vector is contiguous.
        for (const SRoundTrip& k : g.keys) {
            k.set(1);
            if (k.movable)
                EXPECT_NE(k.get(), saved[&k - g.keys.data()]) << k.key.toStdString();
        }
        // Loading a project must restore the controls without asking for a calculation, whichever
        // group has changed.
        const int runs = d.runRequestCount();
        Load();
        EXPECT_EQ(d.runRequestCount(), runs);
        for (size_t i = 0; i < g.keys.size(); ++i)
            EXPECT_EQ(g.keys[i].get(), saved[i]) << g.keys[i].key.toStdString();
    }
    // No double anywhere but the correction points and the network panel's spin boxes.
    QSettings ini(m_strPath, QSettings::IniFormat);
    // The file is the one from the last group's save. Each save writes the whole dock, so the keys
    // of the other groups are in it too.
    for (const QString& key : ini.allKeys()) {
        if (!key.startsWith(QLatin1String("PostProcessingDock/Stencil")) &&
            !(key.startsWith(QLatin1String("PostProcessingDock/m_pNN")) && key.endsWith(QLatin1String("SpinBox")))) {
            EXPECT_NE(ini.value(key).typeId(), QMetaType::Double) << key.toStdString();
        }
    }
}

TEST_F(PostProcessingProjectState, KeysWrittenButNotRestoredAreInTheFileAndEarlierNamesAreGone)
{
    Save();
    QSettings ini(m_strPath, QSettings::IniFormat);
    // Only the presence of these keys counts, not their values. For the structure table the first
    // and the last entry stand for the rest: types 0 to 10 with values 1 to 4, and the check below
    // the list makes sure that there is no type 11.
    for (const char* key : {"ToneMapping", "PostProcess", "Radar", "FusionProfileName", "EnhanceButton", "AIButton",
                            "PanoramaButton", "FilmTyp", "FilmTypIntensitySlider", "FilmTypGrainingSlider",
                            "TonemappingMultipleMode", "TonemappingEdgeProtectExponent", "StructureDetectionTyp",
                            "StructureDetectionValueSmooth", "StructureDetectionValue4",
                            "StructureDetectionRecoverTyp0/Value1", "StructureDetectionRecoverTyp10/Value4",
                            "StencilAmount", "RadarActualX", "RadarActualY", "RadarMode", "RadarLastX", "RadarLastY",
                            "RadarLocked", "VrmlQuality"})
        EXPECT_TRUE(ini.contains(QStringLiteral("PostProcessingDock/") + QLatin1String(key))) << key;
    EXPECT_FALSE(ini.contains(QStringLiteral("PostProcessingDock/StructureDetectionRecoverTyp11/Value1")));
    // Earlier names are gone.
    for (const char* old : {"m_pColorTonesTypButton1", "m_pGreyScaleColorSlider", "m_pFilmTypComboBox",
                            "m_pFilmTypPreButton", "OptimizeOpacity", "OptimizeProtect",
                            "SelectivePainterAmbientLightComboBox", "SelectivePainterAmbientLightActiveButton"})
        EXPECT_FALSE(ini.contains(QStringLiteral("PostProcessingDock/") + QLatin1String(old))) << old;
}

// ---- a file without dock keys ----

TEST_F(PostProcessingProjectState, AFileWithoutDockKeysClicksTheSixCategoriesAndSetsTheStartValues)
{
    StateDock& d = dock();
    const auto categories = d.filterCategoryButtons();
    // Counts clicks for each category button. Index 0 is the panorama category, 1 to 6 are the six
    // that the load clicks, and 7 and 8 must stay as they are.
    std::array<int, 9> clicks{};
    // Ends the connections when the test ends, since the dock's buttons live on. It is declared
    // after the counters and so destroyed before them, which leaves no slot pointing at counters
    // that are gone.
    QObject context;
    for (int b = 0; b < 9; ++b)
        QObject::connect(categories[b], &QPushButton::clicked, &context, [&clicks, b] { ++clicks[b]; });
    // Needed twice: to tell that a click has flipped the button, and to put the six categories
    // back at the end.
    std::array<bool, 9> before{};
    for (int b = 0; b < 9; ++b)
        before[b] = categories[b]->isChecked();
    // From here every control with a start value is moved away from it, so that the values found
    // later must come from the load. setChecked emits no clicked signal, so the counters stay at
    // zero.
    categories[0]->setChecked(true);
    d.m_pPanoramaModeCheckBox->setChecked(true);
    d.m_pRadiusDisplayButton->setChecked(true);
    // Sets the engine directly too, so that the zeros expected later prove that the load reaches
    // the engine and not just the buttons.
    MP_UI_SetPanoramaMode(1);
    MP_UI_SetRadiusDisplay(1);
    d.m_pGreyScaleColorSlider->setValueRel(0.9f);
    d.m_pGreyScaleIntensitySlider->setValueRel(0.8f);
    d.m_pPPIntensitySlider->setValueRel(0.9f);
    d.m_pOptimizeOpacitySlider->setValueRel(0.1f);
    d.m_pStructureTypButtons[4]->click();
    // The title, the grain size and the expert mode have no start value in this case and must
    // survive the load.
    d.m_pWebAnimTitleLineEdit->setText(QStringLiteral("bleibt"));
    d.m_pGrainAnalogSizeSlider->setValueRel(0.9f);
    const int grainSize = d.m_pGrainAnalogSizeSlider->value();
    const bool expert = d.m_pModeExpertButton->isChecked();
    // The opposite of the 1 expected after the load.
    MP_UI_SetFilmTypePost(0);

    LoadOnly({});
    for (int b = 0; b < 9; ++b)
        EXPECT_EQ(clicks[b], b >= 1 && b <= 6 ? 1 : 0) << b;
    // A click flips a checkable button, so the six end up in the opposite of their earlier state,
    // whatever that was, and not in a fixed one.
    for (int b = 1; b <= 6; ++b)
        EXPECT_EQ(categories[b]->isChecked(), !before[b]) << b;
    for (int b = 7; b <= 8; ++b)
        EXPECT_EQ(categories[b]->isChecked(), before[b]) << b;
    // Switched off without a click: its counter is still zero.
    EXPECT_FALSE(categories[0]->isChecked());
    EXPECT_FALSE(d.m_pPanoramaModeCheckBox->isChecked());
    EXPECT_FALSE(d.m_pRadiusDisplayButton->isChecked());
    EXPECT_EQ(MP_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_GetRadiusDisplay(), 0);
    EXPECT_FLOAT_EQ(d.m_pGreyScaleColorSlider->valueRel(), 0.5f);
    EXPECT_FLOAT_EQ(d.m_pGreyScaleIntensitySlider->valueRel(), 0.0f);
    // The grey values are also kept in the tile settings, which must follow the sliders.
    EXPECT_FLOAT_EQ(s_pTileSetting->m_fGreyScaleColor, 0.5f);
    EXPECT_FLOAT_EQ(s_pTileSetting->m_fGreyScaleIntensity, 0.0f);
    EXPECT_NEAR(d.m_pPPIntensitySlider->valueRel(), 0.5f, 0.01f);
    // Goes to the slider's own default, unlike the neighbouring sliders, which have fixed start
    // values.
    EXPECT_EQ(d.m_pOptimizeOpacitySlider->value(), d.m_pOptimizeOpacitySlider->defaultValue());
    EXPECT_EQ(MP_GetFilmTypePost(), 1);
    EXPECT_EQ(d.getStructureType(), 0);
    EXPECT_FLOAT_EQ(d.m_pStructureSmoothSlider->valueRel(), 0.25f);
    EXPECT_FLOAT_EQ(d.m_pStructureValueSliders[0]->valueRel(), 1.0f);
    float x = 0.0f, y = 0.0f;
    d.m_pPOIPositionPicker->getPoint(&x, &y, 0);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // Other controls keep their state.
    EXPECT_EQ(d.m_pWebAnimTitleLineEdit->text(), QStringLiteral("bleibt"));
    EXPECT_EQ(d.m_pGrainAnalogSizeSlider->value(), grainSize);
    EXPECT_EQ(d.m_pModeExpertButton->isChecked(), expert);

    // setChecked does not send the clicked signal, so the filter list is brought in line by hand
    // afterwards.
    for (int b = 1; b <= 6; ++b)
        categories[b]->setChecked(before[b]);
    d.updateFilterList();
}

// ---- keys that start afresh and other departures ----

TEST_F(PostProcessingProjectState, FilmTypeLightEffectAndStructureStartAfreshWhateverTheFileHolds)
{
    StateDock& d = dock();
    // Starts on the film entry, and the file asks for that entry as well. Index 0 after the load
    // can then come only from the fresh start.
    d.m_pFilmTypComboBox->setCurrentIndex(1);
    // The intensity is the exception in this group: the load leaves it where it is.
    d.m_pFilmTypIntensitySlider->setValueRel(0.3f);
    const int intensity = d.m_pFilmTypIntensitySlider->value();
    // The file offers 0.9 for the same cell, as type 3 with value 3 counted from 1. The 0.125 must
    // still be there afterwards, as the table is not read back.
    d.m_fStructureValues[3][2] = 0.125f;
    LoadOnly({{"FilmTyp", 1},
              {"FilmTypGrainingSlider", 0.9f},
              {"TonemappingMultipleMode", 2},
              {"TonemappingEdgeProtectExponent", 0.9f},
              {"StructureDetectionTyp", 4},
              {"StructureDetectionValueSmooth", 0.9f},
              {"StructureDetectionValue1", 0.1f},
              {"StructureDetectionRecoverTyp3/Value3", 0.9f}});
    EXPECT_EQ(d.m_pFilmTypComboBox->currentIndex(), 0);
    EXPECT_EQ(d.currentFilmType(), 0);
    EXPECT_FALSE(d.m_pFilmTypResetButton->isEnabled());
    // The grain slider stands at the first entry's grain strength.
    EXPECT_NEAR(d.m_pFilmTypGrainingSlider->valueRel(), 0.3f, 0.011f);
    // The default moves along with the value, so a reset of the slider also leads to 0.3. The film
    // entry would give 0.6 and the file 0.9, both far outside the tolerance.
    EXPECT_NEAR(d.m_pFilmTypGrainingSlider->defaultValueRel(), 0.3f, 0.011f);
    EXPECT_EQ(d.m_pFilmTypIntensitySlider->value(), intensity);
    EXPECT_EQ(MP_GetTonemappingMultipleMode(), 0);
    EXPECT_TRUE(d.tonemappingMultipleButtons()[0]->isChecked());
    // Neither the 0.9 from the file nor the earlier position counts; the slider goes to its
    // default.
    EXPECT_EQ(d.m_pTonemappingEdgeProtectSlider->value(), d.m_pTonemappingEdgeProtectSlider->defaultValue());
    EXPECT_EQ(d.getStructureType(), 0);
    EXPECT_FLOAT_EQ(d.m_pStructureSmoothSlider->valueRel(), 0.25f);
    EXPECT_FLOAT_EQ(d.m_pStructureValueSliders[0]->valueRel(), 1.0f);
    EXPECT_FLOAT_EQ(d.m_fStructureValues[3][2], 0.125f);
}

TEST_F(PostProcessingProjectState, DeparturesOfTheGeneralGroups)
{
    StateDock& d = dock();
    // One grey key alone: the neutral conversion.
    d.m_pGreyScaleColorSlider->setValueRel(0.9f);
    // Colour and saturation are taken only as a pair. With the saturation missing, the stored 0.2
    // is ignored and the sliders go to 0.5 and 0.
    LoadOnly({{"GreyScaleColor", 0.2f}});
    EXPECT_FLOAT_EQ(d.m_pGreyScaleColorSlider->valueRel(), 0.5f);
    EXPECT_FLOAT_EQ(d.m_pGreyScaleIntensitySlider->valueRel(), 0.0f);
    LoadOnly({{"GreyScaleColor", 0.25f}, {"GreyScaleSaturation", 0.75f}});
    EXPECT_NEAR(d.m_pGreyScaleColorSlider->valueRel(), 0.25f, 0.006f);
    EXPECT_NEAR(d.m_pGreyScaleIntensitySlider->valueRel(), 0.75f, 0.011f);

    // The panorama category is clicked once when stored as on.
    QPushButton* panorama = d.filterCategoryButtons()[0];
    int clicks = 0;
    QObject context;
    QObject::connect(panorama, &QPushButton::clicked, &context, [&clicks] { ++clicks; });
    std::map<QString, QVariant> categoriesOn;
    // The other six categories are stored as well, because a file without dock keys makes the load
    // click them.
    for (const char* key : {"EnhanceButton", "GeometryButton", "ExposureButton", "ColorizeButton", "SmoothButton",
                            "ArtisticButton"})
        categoriesOn[QLatin1String(key)] = true;
    categoriesOn[QStringLiteral("PanoramaButton")] = true;
    LoadOnly(categoriesOn);
    // The loads before this one had no panorama key and so left the button off. One click turns it
    // on; a second would turn it off again.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(panorama->isChecked());

    // The fusion profile by name: the later of two, an unknown name entry 0.
    GUI::CComboBox* profiles = d.m_pFusionProfileComboBox;
    // Holds until the end of the test, so adding, selecting and removing the trial profiles runs
    // none of the slots connected to the box.
    const QSignalBlocker block(profiles);
    // The trial names are added behind the existing profiles: "Weich" at first, "Hart" at first +
    // 1 and "Weich" again at first + 2. With one profile in the box these are rows 1, 2 and 3, and
    // the load must choose row 3.
    const int first = profiles->count();
    for (const char* name : {"Weich", "Hart", "Weich"})
        profiles->addItem(QLatin1String(name));
    // Starts on "Hart", so that both the match and the fall-back to entry 0 have to move the
    // selection.
    profiles->setCurrentIndex(first + 1);
    LoadOnly({{"FusionProfileName", QStringLiteral("Weich")}});
    EXPECT_EQ(profiles->currentIndex(), first + 2);
    LoadOnly({{"FusionProfileName", QStringLiteral("Unbekannt")}});
    EXPECT_EQ(profiles->currentIndex(), 0);
    // Removes from the end, which takes away the trial rows only and leaves the indices of the
    // real profiles unchanged.
    while (profiles->count() > first)
        profiles->removeItem(profiles->count() - 1);

    // The magnifier is never moved; the editing mode is read though never written.
    d.m_fRadarActualX = 0.3f;
    d.m_iRadarMode = 1;
    d.m_bRadarLocked = false;
    const bool expert = d.m_pModeExpertButton->isChecked();
    // Each magnifier value in the file differs from the one just set, and the mode key asks for
    // the opposite of the current mode. A key that is wrongly read or wrongly skipped shows either
    // way.
    LoadOnly({{"RadarActualX", 0.9f}, {"RadarMode", 0}, {"RadarLocked", true}, {"SplittedModeExpertChecked", !expert}});
    EXPECT_FLOAT_EQ(d.m_fRadarActualX, 0.3f);
    EXPECT_EQ(d.m_iRadarMode, 1);
    EXPECT_FALSE(d.m_bRadarLocked);
    EXPECT_EQ(d.m_pModeExpertButton->isChecked(), !expert);
    d.m_pModeExpertButton->setChecked(expert);
    d.m_iRadarMode = 0;
    d.m_fRadarActualX = 0.5f;
    // Called after the expert button is set back, so that the layout of the dock follows the mode
    // again before the save.
    d.SetupDockWidgetByMode();
    Save();
    EXPECT_FALSE(QSettings(m_strPath, QSettings::IniFormat)
                     .contains(QStringLiteral("PostProcessingDock/SplittedModeExpertChecked")));
}

// ---- retouch corrections ----

TEST_F(PostProcessingProjectState, NoCorrectionsWriteACountOfZeroAndTwoComeBack)
{
    // Relies on the painter being empty, as TearDown leaves it after each test.
    Save();
    {
        QSettings ini(m_strPath, QSettings::IniFormat);
        // The count is written even when it is zero, but no record follows it.
        EXPECT_EQ(ini.value(QStringLiteral("PostProcessingDock/StencilAmount")).toInt(), 0);
        for (const QString& key : ini.allKeys())
            EXPECT_FALSE(key.startsWith(QLatin1String("PostProcessingDock/Stencil0/"))) << key.toStdString();
    }
    SStencilData a;
    // The first record sets every field that is compared later, while the second changes only its
    // target point and so shows the defaults coming back as well.
    a.bFindBestMatch = false;
    a.fRadiusRel = 0.04f;
    a.fOpacity = 0.5f;
    a.fPntDstPosRel = QPointF(0.125, 0.25);
    // The source x has more digits than a float can hold. The other coordinates are sums of powers
    // of two and can be compared exactly.
    a.fPntSrcPosRel = QPointF(0.1234567890123, 0.875);
    SStencilData b;
    b.fPntDstPosRel = QPointF(0.75, 0.625);
    painter().SetStencil(0, a);
    painter().SetStencil(1, b);
    Save();
    painter().Reset();
    // Leaves a wrong record in slot 0, so the load has to replace the contents and not add to
    // them.
    painter().SetStencil(0, b);
    Load();
    // Must hold before the records are fetched by index.
    ASSERT_EQ(painter().GetStencilCount(), 2u);
    const SStencilData ra = painter().GetStencil(0);
    EXPECT_FALSE(ra.bFindBestMatch);
    EXPECT_FLOAT_EQ(ra.fRadiusRel, 0.04f);
    EXPECT_FLOAT_EQ(ra.fOpacity, 0.5f);
    EXPECT_EQ(ra.fPntDstPosRel, QPointF(0.125, 0.25));
    // Read back with single precision: the nearest float.
    EXPECT_EQ(ra.fPntSrcPosRel.x(), double(float(0.1234567890123)));
    EXPECT_EQ(ra.fPntSrcPosRel.y(), 0.875);
    EXPECT_EQ(painter().GetStencil(1).fPntDstPosRel, QPointF(0.75, 0.625));
    EXPECT_TRUE(painter().GetStencil(1).bFindBestMatch);

    // A project without the key clears the corrections.
    LoadOnly({});
    EXPECT_EQ(painter().GetStencilCount(), 0u);
}

TEST_F(PostProcessingProjectState, MissingSubKeysTakeTheNewRecordsValuesAndTheCountIsClamped)
{
    // Each record has only some of its keys. The second has no radius and must get 0.025, not the
    // 0.03 of the record before it, so nothing may carry over from one record to the next.
    LoadOnly({{"StencilAmount", 2}, {"Stencil0/srcx", 0.25}, {"Stencil0/radius", 0.03f}, {"Stencil1/dsty", 0.125}});
    ASSERT_EQ(painter().GetStencilCount(), 2u);
    const SStencilData first = painter().GetStencil(0);
    EXPECT_FLOAT_EQ(first.fOpacity, 1.0f);
    EXPECT_TRUE(first.bFindBestMatch);
    EXPECT_EQ(first.fPntSrcPosRel, QPointF(0.25, 0.5));
    EXPECT_FLOAT_EQ(first.fRadiusRel, 0.03f);
    EXPECT_FLOAT_EQ(painter().GetStencil(1).fRadiusRel, 0.025f);
    EXPECT_EQ(painter().GetStencil(1).fPntDstPosRel, QPointF(0.5, 0.125));

    // A count past the table fills every slot and reads no further.
    for (const int amount : {700, 2147483647}) {
        // Slot 499 must still be filled from its own key, while the entry for 500 only offers the
        // load something beyond the table. The second amount is the largest int, which a loop or
        // an allocation must not take at face value.
        LoadOnly({{"StencilAmount", amount}, {"Stencil499/srcx", 0.75}, {"Stencil500/srcx", 0.25}});
        EXPECT_EQ(painter().GetStencilCount(), unsigned(CStencilPainter::eMAX_STENCILS)) << amount;
        EXPECT_EQ(painter().GetStencil(499).fPntSrcPosRel.x(), 0.75);
    }
    // A negative count means no corrections, even though a record is present.
    LoadOnly({{"StencilAmount", -5}, {"Stencil0/srcx", 0.75}});
    EXPECT_EQ(painter().GetStencilCount(), 0u);
}

TEST_F(PostProcessingProjectState, TheThreeSwitchesReachTheEngineWithOrWithoutTheirKeys)
{
    StateDock& d = dock();
    // The buttons are set first and the engine to the opposite afterwards, so that whatever the
    // buttons themselves pass on is overwritten. Without keys the load then has to hand the button
    // states off, on, off to the engine as 0, 1, 0.
    d.m_pStencilActiveButton->setChecked(false);
    d.m_pSelectivePainterActiveButton->setChecked(true);
    d.m_pColorModuleActiveButton->setChecked(false);
    MP_UI_SetStencilActive(1);
    MP_UI_SetSelectivePainterActive(0);
    MP_UI_SetColorModuleActive(1);
    LoadOnly({});
    EXPECT_EQ(MP_GetStencilActive(), 0);
    EXPECT_EQ(MP_GetSelectivePainterActive(), 1);
    EXPECT_EQ(MP_GetColorModuleActive(), 0);
    // The file turns all three round, so the engine must now follow the keys and not the earlier
    // button states.
    LoadOnly({{"StencilActive", true}, {"SelectivePainterActive", false}, {"ColorModuleActiveButton", true}});
    EXPECT_EQ(MP_GetStencilActive(), 1);
    EXPECT_EQ(MP_GetSelectivePainterActive(), 0);
    EXPECT_EQ(MP_GetColorModuleActive(), 1);
    d.m_pSelectivePainterActiveButton->setChecked(true);
}

// ---- colour space and grain ----

TEST_F(PostProcessingProjectState, ColourSpaceAppliesItsModeSilentlyAndGrainKeysKeepTheirRoles)
{
    StateDock& d = dock();
    int changes = 0;
    QObject context;
    // The load must apply the colour space without the box announcing a change, so the counter has
    // to stay at zero although the row moves to 3.
    QObject::connect(d.m_pSCAComboBox, &QComboBox::currentIndexChanged, &context, [&changes] { ++changes; });
    MP_UI_SetLuminancePerPixelFlags(0);
    LoadOnly({{"ScaSelectIndex", 3}});
    EXPECT_EQ(d.m_pSCAComboBox->currentIndex(), 3);
    // The flags were 0 just before, so they come from the load itself and not from a slot of the
    // box.
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0x22221);
    EXPECT_EQ(changes, 0);
    // Without the key the flags are not written at all; they stay at the 0 set here.
    MP_UI_SetLuminancePerPixelFlags(0);
    LoadOnly({});
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 0);

    // The centre keys move only the ISO sliders' defaults.
    d.m_pGrainAnalogISOSlider->setValueRel(0.2f);
    d.m_pGrainFraktalISOSlider->setValueRel(0.2f);
    const int analog = d.m_pGrainAnalogISOSlider->value();
    const int fractal = d.m_pGrainFraktalISOSlider->value();
    LoadOnly({{"m_pGrainAnalogCenterISOSlider", 0.75f}, {"m_pGrainFraktalCenterISOSlider", 0.5f}});
    EXPECT_EQ(d.m_pGrainAnalogISOSlider->value(), analog);
    EXPECT_EQ(d.m_pGrainFraktalISOSlider->value(), fractal);
    EXPECT_NEAR(d.m_pGrainAnalogISOSlider->defaultValueRel(), 0.75f, 0.01f);
    EXPECT_NEAR(d.m_pGrainFraktalISOSlider->defaultValueRel(), 0.5f, 0.01f);

    LoadOnly({{"m_pGrainAnalogRandomValue", 0.25f}, {"m_pGrainFraktalRandomValue", 0.25f}});
    // Exact comparison is possible because 0.25 has an exact binary form.
    EXPECT_EQ(d.m_pGrainAnalogRandomValue, 0.25f);
    EXPECT_EQ(d.m_pGrainFraktalRandomValue, 0.25f);

    // Positions outside 0 to 1 are held at the nearer end: 1.7 gives the maximum and -0.2 the
    // minimum.
    LoadOnly({{"m_pGrainAnalogSizeSlider", 1.7f}, {"m_pGrainFraktalIterationSlider", -0.2f}});
    EXPECT_EQ(d.m_pGrainAnalogSizeSlider->value(), d.m_pGrainAnalogSizeSlider->maximum());
    EXPECT_EQ(d.m_pGrainFraktalIterationSlider->value(), d.m_pGrainFraktalIterationSlider->minimum());
    // Puts the grain controls back, as the fixture restores only the engine settings and the
    // painter.
    d.resetFractalGrain();
    d.m_pGrainAnalogResetButton->click();
}

// ---- damaged files ----

TEST_F(PostProcessingProjectState, HostileValuesLoadWithoutHarmAndTheRestStillLoads)
{
    // Each case loads a file with one damaged key and one good one, then asks whether the control
    // stands on an acceptable value. What is acceptable depends on the key: text that is no number
    // counts as 0, infinities go to the end of the range, and a row number far too large gives the
    // last row in one box but row 0 in another.
    StateDock& d = dock();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // About a million characters, to see that a very long name is merely treated as unknown.
    const QString huge(1 << 20, QLatin1Char('x'));
    const struct
    {
        const char* key;
        QVariant value;
        // Evaluated after the load and reads the live control or the engine. For the lone
        // correction radius it just returns true: there the load has to finish and the good key
        // has to arrive. The lowest int is written as a subtraction because 2147483648 does not
        // fit an int.
        std::function<bool()> holds;
    } cases[] = {
        {"ColorTonesSlider1", QStringLiteral("kein Wert"), [&d] { return d.m_pColorTonesSlider1->value() == d.m_pColorTonesSlider1->minimum(); }},
        {"ColorTonesSlider2", nan, [&d] { return std::abs(d.m_pColorTonesSlider2->valueRel() - 0.5f) < 0.02f; }},
        {"ColorTonesSlider3", inf, [&d] { return d.m_pColorTonesSlider3->value() == d.m_pColorTonesSlider3->maximum(); }},
        {"PPIntensity", -inf, [&d] { return d.m_pPPIntensitySlider->value() == d.m_pPPIntensitySlider->minimum(); }},
        {"m_pGrainAnalogCenterISOSlider", nan, [&d] { return d.m_pGrainAnalogISOSlider->defaultValueRel() >= 0.0f; }},
        {"m_pGrainFraktalCenterISOSlider", -inf, [&d] { return d.m_pGrainFraktalISOSlider->defaultValueRel() == 0.0f; }},
        {"m_pGrainAnalogRandomValue", inf, [&d] { return d.m_pGrainAnalogRandomValue == 1.0f; }},
        {"m_pGrainQualityComboBox", -7, [&d] { return d.m_pGrainQualityComboBox->currentIndex() == 0; }},
        {"m_pVirtualDetailComboBox", 1 << 30, [&d] { return d.m_pVirtualDetailComboBox->currentIndex() == d.m_pVirtualDetailComboBox->count() - 1; }},
        {"ScaSelectIndex", QStringLiteral("drei"), [&d] { return d.m_pSCAComboBox->currentIndex() == 0; }},
        {"OptimizeType", -1, [&d] { return d.m_pOptimizeTypComboBox->currentIndex() == 0; }},
        {"OptimizerDeNoiseTrend", inf, [&d] { return d.m_aOptimizerTypes[0].fOffset == 1.0f; }},
        {"POIPositionX", nan, [&d] { float x = 0, y = 0; d.m_pPOIPositionPicker->getPoint(&x, &y, 0); return x == 0.5f; }},
        {"POIPositionY", 1e30, [&d] { float x = 0, y = 0; d.m_pPOIPositionPicker->getPoint(&x, &y, 0); return y == 1.0f; }},
        {"FusionProfileName", huge, [&d] { return d.m_pFusionProfileComboBox->currentIndex() <= 0; }},
        {"StencilAmount", QStringLiteral("viele"), [] { return painter().GetStencilCount() == 0; }},
        {"StencilAmount", -2147483647 - 1, [] { return painter().GetStencilCount() == 0; }},
        {"Stencil0/radius", nan, [] { return true; }},
        {"m_pSelectivePainterAmbientLightComboBox", 1 << 30, [&d] { return d.m_pSelectivePainterAmbientLightComboBox->currentIndex() == 0; }},
        {"FilmTypPrePost", 99, [] { return MP_GetFilmTypePost() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The case with NaN for this slider expects it near 0.5, so every pass starts from there,
        // whatever the case before has left.
        d.m_pColorTonesSlider2->setValueRel(0.5f);
        // One good key after the damaged one still loads.
        LoadOnly({{QLatin1String(c.key), c.value}, {"m_pVirtualDetailCat8Button", true}});
        EXPECT_TRUE(c.holds());
        EXPECT_TRUE(d.m_pVirtualDetailCat8Button->isChecked());
        // Switched off again so that the next pass has to load it anew.
        d.m_pVirtualDetailCat8Button->setChecked(false);
    }
    // The damaged values have left controls of three groups at odd positions; the resets take them
    // back for whatever test runs next.
    d.resetVirtualDetail();
    d.m_pGrainAnalogResetButton->click();
    d.m_pColorTonesResetButton->click();
}

} // namespace
