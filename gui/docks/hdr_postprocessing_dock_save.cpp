// The dock's project keys: the frame calls each group in its order; the
// virtual-detail group lives here.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/docks/hdr_postprocessing_dock_keys.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QSettings>

#include <iterator>

// ---- project state ----

QString HDRPostProcessingDockWidget::projectKey(const char* name, int number)
{
    // Every key of the dock shares one prefix, so projectKey("ToneMapping") gives
    // "PostProcessingDock/ToneMapping". Saving and loading both build their keys here, and
    // changing the prefix would cut the dock off from projects already saved.
    QString key = QStringLiteral("PostProcessingDock/") + QLatin1String(name);
    // Zero or a negative number adds no digits, which is why callers with a zero-based index pass
    // index + 1: projectKey("StructureDetectionValue", 1) ends in "StructureDetectionValue1",
    // while 0 would leave the bare name.
    if (number > 0)
        key += QString::number(number);
    return key;
}

namespace {

// The virtual-detail group's keys by member name.
using VDDock = HDRPostProcessingDockWidget;
// Entry 0 must stay the reset button: saving and loading handle it on its own ahead of the combo
// box, and their loops start at 1. A row appended at the end is saved and loaded with no further
// code.
const struct
{
    const char* key;
    // A pointer to member rather than to a widget, so the table can be constant and is resolved
    // against the dock at hand with this->*.
    GUI::CPushButton* VDDock::*button;
} kVirtualDetailButtonKeys[] = {
    {"m_pVirtualDetailResetButton", &VDDock::m_pVirtualDetailResetButton},
    {"m_pVirtualDetailCat1Button", &VDDock::m_pVirtualDetailCat1Button},
    {"m_pVirtualDetailCat2Button", &VDDock::m_pVirtualDetailCat2Button},
    {"m_pVirtualDetailCat3Button", &VDDock::m_pVirtualDetailCat3Button},
    {"m_pVirtualDetailCat4Button", &VDDock::m_pVirtualDetailCat4Button},
    {"m_pVirtualDetailCat5Button", &VDDock::m_pVirtualDetailCat5Button},
    {"m_pVirtualDetailCat6Button", &VDDock::m_pVirtualDetailCat6Button},
    {"m_pVirtualDetailCat7Button", &VDDock::m_pVirtualDetailCat7Button},
    {"m_pVirtualDetailCat8Button", &VDDock::m_pVirtualDetailCat8Button},
};
// The key strings are the stored format: renaming a member means changing only the pointer beside
// it, or older projects lose that slider's value.
const struct
{
    const char* key;
    HDRSlider* VDDock::*slider;
} kVirtualDetailSliderKeys[] = {
    {"m_pVirtualDetailStrengthSlider", &VDDock::m_pVirtualDetailStrengthSlider},
    {"m_pVirtualDetailGreySlider", &VDDock::m_pVirtualDetailGreySlider},
    {"m_pVirtualDetailRedSlider", &VDDock::m_pVirtualDetailRedSlider},
    {"m_pVirtualDetailYellowSlider", &VDDock::m_pVirtualDetailYellowSlider},
    {"m_pVirtualDetailGreenSlider", &VDDock::m_pVirtualDetailGreenSlider},
    {"m_pVirtualDetailCyanSlider", &VDDock::m_pVirtualDetailCyanSlider},
    {"m_pVirtualDetailBlueSlider", &VDDock::m_pVirtualDetailBlueSlider},
    {"m_pVirtualDetailPurpleSlider", &VDDock::m_pVirtualDetailPurpleSlider},
};

} // namespace

void HDRPostProcessingDockWidget::saveVirtualDetailProjectState(QSettings* settings) const
{
    const auto writeButton = [&](const auto& k) {
        // A button that was not created writes nothing, so a value already in the settings under
        // its key stays as it was.
        if (const GUI::CPushButton* b = this->*k.button)
            settings->setValue(projectKey(k.key), b->isChecked());
    };
    writeButton(kVirtualDetailButtonKeys[0]);
    if (m_pVirtualDetailComboBox)
        settings->setValue(projectKey("m_pVirtualDetailComboBox"), m_pVirtualDetailComboBox->currentIndex());
    for (size_t i = 1; i < std::size(kVirtualDetailButtonKeys); ++i)
        writeButton(kVirtualDetailButtonKeys[i]);
    saveProtectComboKey(settings, "m_pVirtualDetailProtectComboBox");
    // Sliders are stored by their relative value, the same scale that the other groups' sliders
    // use in WriteFloat.
    for (const auto& k : kVirtualDetailSliderKeys)
        if (const HDRSlider* slider = this->*k.slider)
            DockKeys::WriteFloat(settings, projectKey(k.key), slider->valueRel());
}

// Set silently: no preset is applied again and no run is requested.
void HDRPostProcessingDockWidget::loadVirtualDetailProjectState(QSettings* settings)
{
    // Mirrors the save order: reset button, combo box, category buttons, protection, sliders. The
    // key comes from entry 0 while the widget is named directly, so the two must go on meaning the
    // same button.
    DockKeys::LoadChecked(settings, projectKey(kVirtualDetailButtonKeys[0].key), m_pVirtualDetailResetButton);
    DockKeys::LoadIndex(settings, projectKey("m_pVirtualDetailComboBox"), m_pVirtualDetailComboBox);
    for (size_t i = 1; i < std::size(kVirtualDetailButtonKeys); ++i)
        DockKeys::LoadChecked(settings, projectKey(kVirtualDetailButtonKeys[i].key), this->*kVirtualDetailButtonKeys[i].button);
    loadProtectComboKey(settings, "m_pVirtualDetailProtectComboBox");
    for (const auto& k : kVirtualDetailSliderKeys)
        DockKeys::LoadSlider(settings, projectKey(k.key), this->*k.slider);
    // Runs last, once the buttons, both combo boxes and the sliders hold their loaded state, so
    // the refresh works from the complete set.
    updateVirtualDetailControls();
}

// The groups in their order: general, web animation and VRML, colour tones
// to colour space, grain, virtual detail, LUT, network, then focus peaking.
void HDRPostProcessingDockWidget::SaveProject(QSettings* settings, const QString& dataFolder)
{
    // Without settings nothing is written, not even the groups that take the data folder.
    if (!settings)
        return;
    saveGeneralProjectState(settings);
    saveWebAnimProjectState(settings);
    saveRetouchProjectState(settings);
    saveGrainProjectState(settings);
    saveVirtualDetailProjectState(settings);
    // Only the LUT and network groups receive the data folder; the others live entirely in the
    // settings.
    saveLUTProjectState(settings, dataFolder);
    saveNNProjectState(settings, dataFolder);
    saveFocusPeakingProjectState(settings);
}

void HDRPostProcessingDockWidget::LoadProject(QSettings* settings, const QString& dataFolder)
{
    if (!settings)
        return;
    // Preset previews apply the LUT tables and the network: none may run
    // while the load replaces them.
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    // Same group order as in SaveProject; a new group belongs at the same place in both.
    loadGeneralProjectState(settings);
    loadWebAnimProjectState(settings);
    loadRetouchProjectState(settings);
    loadGrainProjectState(settings);
    loadVirtualDetailProjectState(settings);
    loadLUTProjectState(settings, dataFolder);
    loadNNProjectState(settings, dataFolder);
    loadFocusPeakingProjectState(settings);
    // Comes after the last group, so the area is recalculated once from the loaded state and not
    // after each group.
    RecalcExpertInfoArea();
}
