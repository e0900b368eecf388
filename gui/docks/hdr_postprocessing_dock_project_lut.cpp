// The LUT group of the dock's project keys and the LUT itself as "lut.cube"
// in the project's data folder.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/docks/hdr_postprocessing_dock_keys.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "model/lut_cube.h"
#include "model/project.h"

#include <QFileInfo>
#include <QSettings>

#include <iterator>
#include <string_view>

namespace {

using LUTStateDock = HDRPostProcessingDockWidget;

// One key of the group: a button, a combo box or a slider.
struct SLUTProjectKey
{
    // Holds the widget's member name without the part projectKey() adds, and the stored project
    // depends on its spelling.
    const char* key;
    // Exactly one of the three member pointers is set in an entry. Saving and loading test button,
    // then combo, and take slider without a test, so an entry with none set would go through a
    // null member pointer.
    GUI::CPushButton* LUTStateDock::*button;
    GUI::CComboBox* LUTStateDock::*combo;
    HDRSlider* LUTStateDock::*slider;
};

// The name argument builds both the text and the member, so LUT_KEY_BUTTON(Active) gives
// "m_pLUTActiveButton" and &LUTStateDock::m_pLUTActiveButton. Renaming such a member therefore
// renames its key too, and projects stored earlier would no longer match.
#define LUT_KEY_BUTTON(name) {"m_pLUT" #name "Button", &LUTStateDock::m_pLUT##name##Button, nullptr, nullptr}
#define LUT_KEY_COMBO(name) {"m_pLUT" #name "ComboBox", nullptr, &LUTStateDock::m_pLUT##name##ComboBox, nullptr}
#define LUT_KEY_SLIDER(name) {"m_pLUT" #name "Slider", nullptr, nullptr, &LUTStateDock::m_pLUT##name##Slider}

// In the order of writing.
constexpr SLUTProjectKey kLUTProjectKeys[] = {
    LUT_KEY_BUTTON(Active),
    LUT_KEY_COMBO(Layer),
    LUT_KEY_BUTTON(Size17),
    LUT_KEY_BUTTON(Size25),
    LUT_KEY_BUTTON(Size32),
    LUT_KEY_BUTTON(Size64),
    LUT_KEY_BUTTON(Type1),
    LUT_KEY_BUTTON(Type2),
    LUT_KEY_BUTTON(Type3),
    LUT_KEY_BUTTON(Parameter),
    LUT_KEY_SLIDER(Intensity),
    LUT_KEY_SLIDER(Brightness),
    LUT_KEY_SLIDER(Contrast),
    LUT_KEY_SLIDER(Saturation),
    LUT_KEY_SLIDER(Compression),
    LUT_KEY_SLIDER(Whitepoint),
    LUT_KEY_SLIDER(Blackpoint),
    LUT_KEY_BUTTON(Balance),
    LUT_KEY_SLIDER(BalanceShadows),
    LUT_KEY_SLIDER(BalanceLights),
    LUT_KEY_SLIDER(BalanceRed),
    LUT_KEY_SLIDER(BalanceGreen),
    LUT_KEY_SLIDER(BalanceBlue),
    LUT_KEY_SLIDER(BalanceColortemp),
    LUT_KEY_SLIDER(BalanceHue),
    LUT_KEY_SLIDER(BalanceRybHue),
    LUT_KEY_SLIDER(BalanceShadowRed),
    LUT_KEY_SLIDER(BalanceShadowGreen),
    LUT_KEY_SLIDER(BalanceShadowBlue),
    LUT_KEY_SLIDER(BalanceShadowColortemp),
    LUT_KEY_SLIDER(BalanceShadowHue),
    LUT_KEY_SLIDER(BalanceShadowRybHue),
    LUT_KEY_SLIDER(BalanceLightRed),
    LUT_KEY_SLIDER(BalanceLightGreen),
    LUT_KEY_SLIDER(BalanceLightBlue),
    LUT_KEY_SLIDER(BalanceLightColortemp),
    LUT_KEY_SLIDER(BalanceLightHue),
    LUT_KEY_SLIDER(BalanceLightRybHue),
    LUT_KEY_BUTTON(Colortone),
    LUT_KEY_BUTTON(ColortoneSaturation),
    LUT_KEY_BUTTON(ColortoneBrightness),
    LUT_KEY_BUTTON(ColortoneContrast),
    LUT_KEY_COMBO(ColortoneColorspace),
    LUT_KEY_SLIDER(ColortoneRed),
    LUT_KEY_SLIDER(ColortoneRedS),
    LUT_KEY_SLIDER(ColortoneRedV),
    LUT_KEY_SLIDER(ColortoneRedC),
    LUT_KEY_SLIDER(ColortoneYellow),
    LUT_KEY_SLIDER(ColortoneYellowS),
    LUT_KEY_SLIDER(ColortoneYellowV),
    LUT_KEY_SLIDER(ColortoneYellowC),
    LUT_KEY_SLIDER(ColortoneGreen),
    LUT_KEY_SLIDER(ColortoneGreenS),
    LUT_KEY_SLIDER(ColortoneGreenV),
    LUT_KEY_SLIDER(ColortoneGreenC),
    LUT_KEY_SLIDER(ColortoneCyan),
    LUT_KEY_SLIDER(ColortoneCyanS),
    LUT_KEY_SLIDER(ColortoneCyanV),
    LUT_KEY_SLIDER(ColortoneCyanC),
    LUT_KEY_SLIDER(ColortoneBlue),
    LUT_KEY_SLIDER(ColortoneBlueS),
    LUT_KEY_SLIDER(ColortoneBlueV),
    LUT_KEY_SLIDER(ColortoneBlueC),
    LUT_KEY_SLIDER(ColortonePurple),
    LUT_KEY_SLIDER(ColortonePurpleS),
    LUT_KEY_SLIDER(ColortonePurpleV),
    LUT_KEY_SLIDER(ColortonePurpleC),
    LUT_KEY_BUTTON(Protect),
    LUT_KEY_SLIDER(ProtectLights),
    LUT_KEY_SLIDER(ProtectMidtones),
    LUT_KEY_SLIDER(ProtectShadows),
    LUT_KEY_SLIDER(ProtectSaturation),
    LUT_KEY_SLIDER(ProtectSkin),
    LUT_KEY_SLIDER(ProtectSky),
    LUT_KEY_SLIDER(ProtectOrganic),
};
#undef LUT_KEY_BUTTON
#undef LUT_KEY_COMBO
#undef LUT_KEY_SLIDER
// Fails the build when an entry is added or dropped without a look at the two fixed positions
// below, which index into this table.
static_assert(std::size(kLUTProjectKeys) == 75, "one entry per LUT key");

// Protect sliders: the midtones come first on loading.
constexpr size_t kLUTProtectLights = 68;
constexpr size_t kLUTProtectMidtones = 69;
// Ties the two positions to their names: an entry inserted ahead of the protect sliders would
// otherwise swap the wrong pair on loading.
static_assert(std::string_view(kLUTProjectKeys[kLUTProtectLights].key) == "m_pLUTProtectLightsSlider" &&
              std::string_view(kLUTProjectKeys[kLUTProtectMidtones].key) == "m_pLUTProtectMidtonesSlider");

// Saving and loading both take the path from here, so they cannot drift apart.
QString LUTSideFile(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/lut.cube");
}

} // namespace

// Returns the bare table names in table order, without passing them through projectKey() as saving
// and loading do.
QStringList HDRPostProcessingDockWidget::lutProjectKeyNames()
{
    QStringList names;
    for (const SLUTProjectKey& k : kLUTProjectKeys)
        names << QLatin1String(k.key);
    return names;
}

// Writes one value per existing widget, then the LUT file. A widget that was not created leaves
// its key unwritten.
void HDRPostProcessingDockWidget::saveLUTProjectState(QSettings* settings, const QString& dataFolder)
{
    for (const SLUTProjectKey& k : kLUTProjectKeys) {
        const QString key = projectKey(k.key);
        if (k.button) {
            if (const GUI::CPushButton* b = this->*k.button)
                settings->setValue(key, b->isChecked());
        } else if (k.combo) {
            if (const GUI::CComboBox* box = this->*k.combo)
                settings->setValue(key, box->currentIndex());
        } else if (const HDRSlider* s = this->*k.slider) {
            // Sliders are stored by their relative value.
            DockKeys::WriteFloat(settings, key, s->valueRel());
        }
    }
    // A project without its LUT would load another look: the save fails.
    // Without a LUT the file holds only the header, with size 0.
    if (!SaveLUTToFile(LUTSideFile(dataFolder), m_fLUT) && m_iLUTSize > 0)
        IProject::ReportSaveFailure();
}

// Empties the LUT first, then restores the controls, then the file, and refreshes the area last.
void HDRPostProcessingDockWidget::loadLUTProjectState(QSettings* settings, const QString& dataFolder)
{
    // Must come before the file is looked at: with no usable file nothing below replaces the LUT,
    // and the previous project's would stay.
    clearLUT();
    // This combo has no entry in the key table, so its row is reset here and not read from the
    // project.
    GUI::SetCurrentIndex(m_pLUTComboBox, 0, true);
    const auto load = [&](const SLUTProjectKey& k) {
        const QString key = projectKey(k.key);
        if (k.button)
            DockKeys::LoadChecked(settings, key, this->*k.button);
        else if (k.combo)
            DockKeys::LoadIndex(settings, key, this->*k.combo);
        else
            DockKeys::LoadSlider(settings, key, this->*k.slider);
    };
    // Covers positions 0 to 67, ending with the Protect button.
    for (size_t i = 0; i < kLUTProtectLights; ++i)
        load(kLUTProjectKeys[i]);
    // Position 69 is loaded before 68; the rest follows from 70 to 74, so each entry is still
    // loaded once.
    load(kLUTProjectKeys[kLUTProtectMidtones]);
    load(kLUTProjectKeys[kLUTProtectLights]);
    for (size_t i = kLUTProtectMidtones + 1; i < std::size(kLUTProjectKeys); ++i)
        load(kLUTProjectKeys[i]);
    // No file is no LUT, and so is the header-only file of a project saved
    // without one; a refused file leaves none either (the reader logs why).
    const QFileInfo cube(LUTSideFile(dataFolder));
    // The tests run from cheap to costly, so only a small file is parsed here. A 17-step cube has
    // 17 * 17 * 17 = 4913 entries and cannot fit below 4096 bytes, while a tiny cube with
    // sizeFound 2 is still passed on to the load.
    const bool noLUT = cube.isFile() && cube.size() < 4096 && LutCube::Read(cube.filePath()).sizeFound == 0;
    // For a missing file noLUT is false as well, so exists() is what stops the load in that case.
    if (cube.exists() && !noLUT)
        LoadLUTFromFile(cube.filePath(), m_fLUT, false);
    // Runs last so that it sees both the restored controls and the final LUT.
    updateLUTArea();
}
