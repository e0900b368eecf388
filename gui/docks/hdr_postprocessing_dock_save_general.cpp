// The dock's first project keys: open groups, fusion profile, filter
// categories, panorama mode and radius display, grey conversion, film type,
// light effect, structure assistant, global intensity, optimisation
// assistant, point of interest and the editing mode. The film type, light
// effect and structure assistant are written but start afresh on loading.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/docks/hdr_postprocessing_dock_keys.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QSettings>

#include <algorithm>

namespace {

// The category keys with the index of their button in filterCategoryButtons():
// the six read without the presence test first, then mask and AI.
const struct
{
    // The strings are the stored key names and the numbers are indices into
    // filterCategoryButtons(). Index 0, the panorama category, is left out because saving and
    // loading treat it separately.
    const char* key;
    int button;
} kGeneralCategoryKeys[] = {
    {"EnhanceButton", 1}, {"GeometryButton", 2}, {"ExposureButton", 3}, {"ColorizeButton", 4},
    {"SmoothButton", 5},  {"ArtisticButton", 6}, {"MaskButton", 7},     {"AIButton", 8},
};
// Counts rows of the table above from its start, so the order of the rows matters: moving
// "MaskButton" among the first six would make an absent mask key count as off.
constexpr int kAlwaysReadCategories = 6;

QString StructureRecoverKey(int type, int region)
{
    // Types are numbered from 0 and regions from 1 in the key: type 2, region 0 gives
    // "PostProcessingDock/StructureDetectionRecoverTyp2/Value1".
    return QStringLiteral("PostProcessingDock/StructureDetectionRecoverTyp%1/Value%2").arg(type).arg(region + 1);
}

} // namespace

void HDRPostProcessingDockWidget::saveGeneralProjectState(QSettings* settings) const
{
    using DockKeys::WriteFloat;
    // A group that does not exist is stored as closed, so the key is written either way.
    const auto opened = [](const HDRCollapsible* group) { return group && group->IsOpened(); };
    settings->setValue(projectKey("ToneMapping"), opened(m_pTonemappingCollapsible));
    settings->setValue(projectKey("PostProcess"), opened(m_pPostProcessCollapsible));
    settings->setValue(projectKey("Radar"), opened(m_pRadarCollapsible));
    // The profile is stored by its text and not by its row, so loading still finds it after the
    // list has been reordered.
    settings->setValue(projectKey("FusionProfileName"),
                       m_pFusionProfileComboBox ? m_pFusionProfileComboBox->itemText(m_pFusionProfileComboBox->currentIndex())
                                                : QString());
    const auto categories = filterCategoryButtons();
    // A missing button is stored as off here, and loading skips missing buttons whatever the
    // stored value.
    for (const auto& k : kGeneralCategoryKeys)
        settings->setValue(projectKey(k.key), categories[k.button] && categories[k.button]->isChecked());
    settings->setValue(projectKey("PanoramaButton"), categories[0] && categories[0]->isChecked());
    settings->setValue(projectKey("ParnoramaMode"), m_pPanoramaModeCheckBox && m_pPanoramaModeCheckBox->isChecked());
    settings->setValue(projectKey("RadiusDisplay"), m_pRadiusDisplayButton && m_pRadiusDisplayButton->isChecked());

    WriteFloat(settings, projectKey("GreyScaleColor"), m_pGreyScaleColorSlider->valueRel());
    WriteFloat(settings, projectKey("GreyScaleSaturation"), m_pGreyScaleIntensitySlider->valueRel());
    settings->setValue(projectKey("FilmTyp"), m_pFilmTypComboBox->currentIndex());
    // Taken from the engine setting and not from the two position buttons; loading likewise sets
    // the engine first and then the buttons from it.
    settings->setValue(projectKey("FilmTypPrePost"), MP_GetFilmTypePost());
    WriteFloat(settings, projectKey("FilmTypIntensitySlider"), m_pFilmTypIntensitySlider->valueRel());
    WriteFloat(settings, projectKey("FilmTypGrainingSlider"), m_pFilmTypGrainingSlider->valueRel());

    settings->setValue(projectKey("TonemappingMultipleMode"), MP_GetTonemappingMultipleMode());
    if (m_pTonemappingEdgeProtectSlider)
        WriteFloat(settings, projectKey("TonemappingEdgeProtectExponent"), m_pTonemappingEdgeProtectSlider->valueRel());
    // The smooth slider stands for the whole structure assistant: where it exists, the four region
    // sliders are taken to exist as well.
    if (m_pStructureSmoothSlider) {
        settings->setValue(projectKey("StructureDetectionTyp"), getStructureType());
        WriteFloat(settings, projectKey("StructureDetectionValueSmooth"), m_pStructureSmoothSlider->valueRel());
        // Regions count from 0 in the array and from 1 in the keys, giving
        // StructureDetectionValue1 to StructureDetectionValue4.
        for (int r = 0; r < 4; ++r)
            WriteFloat(settings, projectKey("StructureDetectionValue", r + 1), m_pStructureValueSliders[r]->valueRel());
        // Besides the sliders, which show one set of values, the table keeps four values for each
        // structure type, so every type and region pair gets a key of its own.
        for (int t = 0; t < c_iStructureTypes; ++t)
            for (int r = 0; r < 4; ++r)
                WriteFloat(settings, StructureRecoverKey(t, r), m_fStructureValues[t][r]);
    }
    if (m_pPPIntensitySlider)
        WriteFloat(settings, projectKey("PPIntensity"), m_pPPIntensitySlider->valueRel());

    if (m_pOptimizeOpacitySlider)
        WriteFloat(settings, projectKey("m_pOptimizeOpacitySlider"), m_pOptimizeOpacitySlider->valueRel());
    const QString optimizer = QStringLiteral("PostProcessingDock/Optimizer");
    // The type's name sits in the middle of the key, between "Optimizer" and "Checked" or "Trend",
    // so the key is joined by hand instead of through projectKey. Renaming a type in
    // optimizerTypeName changes its keys.
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        settings->setValue(optimizer + optimizerTypeName(i) + QStringLiteral("Checked"), isOptimizerChecked(i));
    // The trend is taken from the type's stored offset and not from a slider; loading puts it back
    // into the same field.
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        WriteFloat(settings, optimizer + optimizerTypeName(i) + QStringLiteral("Trend"), m_aOptimizerTypes[i].fOffset);
    settings->setValue(projectKey("OptimizeType"), optimizeType());
    saveProtectComboKey(settings, "m_pOptimizeProtectComboBox");

    // The button stands for the whole point-of-interest group: with it, the picker, the size
    // slider and the on-save button are used without a test of their own.
    if (m_pPOIButton) {
        settings->setValue(projectKey("POIActive"), m_pPOIButton->isChecked());
        float x = 0.5f, y = 0.5f;
        m_pPOIPositionPicker->getPoint(&x, &y, 0);
        WriteFloat(settings, projectKey("POIPositionX"), x);
        WriteFloat(settings, projectKey("POIPositionY"), y);
        WriteFloat(settings, projectKey("POISize"), m_pPOISizeSlider->valueRel());
        settings->setValue(projectKey("POIOnSaveActive"), m_pPOIOnSaveRemoveButton->isChecked());
    }
}

void HDRPostProcessingDockWidget::loadGeneralProjectState(QSettings* settings)
{
    using namespace DockKeys;
    // 1. The two list groups; an absent key closes them.
    if (m_pTonemappingCollapsible)
        m_pTonemappingCollapsible->setOpened(settings->value(projectKey("ToneMapping"), false).toBool());
    if (m_pPostProcessCollapsible)
        m_pPostProcessCollapsible->setOpened(settings->value(projectKey("PostProcess"), false).toBool());

    // 2. Fusion profile by name: the last entry of that name, else the first.
    const QString profileKey = projectKey("FusionProfileName");
    // Without the key the current profile stays selected. When several entries carry the stored
    // name the loop keeps going, so for "A", "B", "A" and a stored "A" row 2 is chosen. The
    // blocker keeps the change from reaching the combo box's listeners.
    if (m_pFusionProfileComboBox && settings->contains(profileKey)) {
        const QString name = settings->value(profileKey, QVariant()).toString();
        const QSignalBlocker block(m_pFusionProfileComboBox);
        int row = 0;
        for (int i = 0; i < m_pFusionProfileComboBox->count(); ++i)
            if (m_pFusionProfileComboBox->itemText(i) == name)
                row = i;
        m_pFusionProfileComboBox->setCurrentIndex(row);
    }

    // 3.-4. Categories: each one stored as off is clicked once (for the first
    // six an absent key counts as off); the panorama category starts off and
    // is clicked once when stored as on.
    const auto categories = filterCategoryButtons();
    for (int k = 0; k < int(std::size(kGeneralCategoryKeys)); ++k) {
        QPushButton* button = categories[kGeneralCategoryKeys[k].button];
        const QString key = projectKey(kGeneralCategoryKeys[k].key);
        // Example: without "EnhanceButton" (k = 0) the value reads as false and the button is
        // clicked; without "MaskButton" (k = 6) the loop moves on and the button keeps its state.
        if (!button || (k >= kAlwaysReadCategories && !settings->contains(key)))
            continue;
        if (!settings->value(key, false).toBool())
            button->click();
    }
    if (QPushButton* panorama = categories[0]) {
        // Unchecking first gives the click a known starting point: it can then only turn the
        // category on.
        panorama->setChecked(false);
        if (settings->value(projectKey("PanoramaButton"), false).toBool())
            panorama->click();
    }
    // Refreshed once all nine categories have settled, since the list depends on the final
    // combination.
    updateFilterList();

    // 5.-6. Panorama mode and radius display start off.
    if (m_pPanoramaModeCheckBox) {
        m_pPanoramaModeCheckBox->setChecked(false);
        LoadChecked(settings, projectKey("ParnoramaMode"), m_pPanoramaModeCheckBox);
        // The engine is told the box's final state directly, so the two agree whether or not a key
        // was stored. The radius display below works the same way.
        MP_UI_SetPanoramaMode(m_pPanoramaModeCheckBox->isChecked() ? 1 : 0);
    }
    if (m_pRadiusDisplayButton) {
        m_pRadiusDisplayButton->setChecked(false);
        LoadChecked(settings, projectKey("RadiusDisplay"), m_pRadiusDisplayButton);
        MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);
    }

    // 7. Grey conversion: both keys or the neutral state.
    {
        // Both sliders stay silent until the end of this block, so the reset button and the
        // presets are updated by hand below, once, with both values in place.
        const QSignalBlocker blockColor(m_pGreyScaleColorSlider);
        const QSignalBlocker blockIntensity(m_pGreyScaleIntensitySlider);
        float hue = 0.5f, intensity = 0.0f;
        // One key alone is ignored: with only GreyScaleColor stored, hue stays 0.5 and intensity
        // 0.
        if (settings->contains(projectKey("GreyScaleColor")) && settings->contains(projectKey("GreyScaleSaturation"))) {
            ReadRel(settings, projectKey("GreyScaleColor"), hue);
            ReadRel(settings, projectKey("GreyScaleSaturation"), intensity);
        }
        m_pGreyScaleColorSlider->setValueRel(hue);
        m_pGreyScaleIntensitySlider->setValueRel(intensity);
        updateGreyScaleResetButton();
        if (g_pPresetsDock)
            g_pPresetsDock->setGreyScaleOnAllPresets(m_pGreyScaleColorSlider->valueRel(),
                                                     m_pGreyScaleIntensitySlider->valueRel());
    }

    // 8. Film type: back to the first entry with its grain strength.
    GUI::SetCurrentIndex(m_pFilmTypComboBox, 0, true);
    // Read back after the selection has changed; the presets, the processing object, the reset
    // button and the grain default below all follow from this one value.
    const int filmType = currentFilmType();
    if (g_pPresetsDock)
        g_pPresetsDock->setFilmTypeOnAllPresets(filmType);
    if (m_pPostProcessing)
        m_pPostProcessing->SetFilmType(filmType);
    m_pFilmTypResetButton->setEnabled(filmType != 0);
    const float* record = filmTypeRecord(filmType);
    // The default has to be set before resetToDefault, which moves the slider to it. A film type
    // without a record uses 0.2.
    m_pFilmTypGrainingSlider->setDefaultValueRel(record ? record[c_iFilmTypeGrainStrength] : 0.2f);
    m_pFilmTypGrainingSlider->resetToDefault();

    // 9. Daylight and the default edge protection.
    MP_UI_SetTonemappingMultipleMode(0);
    if (m_pTonemappingEdgeProtectSlider) {
        // The slider is reset before its value is passed on, so the engine receives the default
        // and not the previous project's protection.
        m_pTonemappingEdgeProtectSlider->resetToDefault();
        setTonemappingMultipleButtons();
        MP_UI_SetTMEdgeProtect(m_pTonemappingEdgeProtectSlider->valueRel());
    }

    // 10. Film-type position: after the stack unless stored as before it.
    int post = 1;
    ReadInt(settings, projectKey("FilmTypPrePost"), post);
    MP_UI_SetFilmTypePost(post == 0 ? 0 : 1);
    {
        const QSignalBlocker blockPre(m_pFilmTypPreButton);
        const QSignalBlocker blockPost(m_pFilmTypPostButton);
        // Both buttons are set from the engine's value with opposite conditions, so one is on and
        // the other off. Blocking their signals keeps this from setting the position a second
        // time.
        m_pFilmTypPreButton->setChecked(MP_GetFilmTypePost() == 0);
        m_pFilmTypPostButton->setChecked(MP_GetFilmTypePost() != 0);
    }

    // 11. Structure assistant from type 0.
    if (m_pStructureSmoothSlider) {
        setStructureType(0);
        setStructureSliders(0.25f, 1.0f, 1.0f, 1.0f, 1.0f);
    }

    // 12. Global intensity.
    if (m_pPPIntensitySlider) {
        // The middle position applies when no value was stored, so the previous project's
        // intensity does not carry over.
        float intensity = 0.5f;
        ReadRel(settings, projectKey("PPIntensity"), intensity);
        m_pPPIntensitySlider->setValueRel(intensity);
    }

    // 13. Optimisation assistant; the trend sliders stay where they are.
    if (m_pOptimizeOpacitySlider) {
        float opacity = 0.0f;
        // The read reports whether it found a value. Without one the slider goes to its own
        // default, and the 0 above is never applied.
        if (ReadRel(settings, projectKey("m_pOptimizeOpacitySlider"), opacity))
            m_pOptimizeOpacitySlider->setValueRelAsReported(opacity);
        else
            m_pOptimizeOpacitySlider->resetToDefault();
    }
    const QString optimizer = QStringLiteral("PostProcessingDock/Optimizer");
    for (int i = 0; i < c_iOptimizerTypes; ++i) {
        float trend = 0.0f;
        // An absent trend leaves the type's offset as it is. A stored one is limited to the range
        // -1 to 1, so 1.5 becomes 1.
        if (ReadFloat(settings, optimizer + optimizerTypeName(i) + QStringLiteral("Trend"), trend))
            m_aOptimizerTypes[i].fOffset = std::clamp(trend, -1.0f, 1.0f);
    }
    // The key must be put together from the same pieces as in saveGeneralProjectState, or the
    // stored state is not found.
    for (int i = 0; i < c_iOptimizerTypes; ++i)
        LoadChecked(settings, optimizer + optimizerTypeName(i) + QStringLiteral("Checked"), optimizerButton(i));
    LoadIndex(settings, projectKey("OptimizeType"), m_pOptimizeTypComboBox);
    loadProtectComboKey(settings, "m_pOptimizeProtectComboBox");
    // The area and the on/off buttons are refreshed only after offsets, checks, type and
    // protection have been loaded, because they show these together.
    updateOptimizerArea();
    updateOptimizerOnOffButtons();

    // 14. Point of interest; an absent position is the centre.
    if (m_pPOIButton) {
        LoadChecked(settings, projectKey("POIActive"), m_pPOIButton);
        float x = 0.5f, y = 0.5f;
        ReadRel(settings, projectKey("POIPositionX"), x);
        ReadRel(settings, projectKey("POIPositionY"), y);
        // The point is set even when neither key exists, which moves the picker back to the
        // centre. With only POIPositionX stored as 0.2, the point becomes 0.2, 0.5.
        m_pPOIPositionPicker->setPoint(x, y, 0);
        LoadSlider(settings, projectKey("POISize"), m_pPOISizeSlider);
        LoadChecked(settings, projectKey("POIOnSaveActive"), m_pPOIOnSaveRemoveButton);
        // Called last in the group, when button, position, size and on-save state are all in
        // place.
        updatePointOfInterest();
    }

    // 15. Editing mode: read, though never written.
    LoadChecked(settings, projectKey("SplittedModeExpertChecked"), m_pModeExpertButton);
    LoadChecked(settings, projectKey("SplittedModeFinishChecked"), m_pModeFinishButton);
    // Runs whether or not a mode key was found, after both mode buttons have their state, so the
    // dock's layout is set up for the mode that results.
    SetupDockWidgetByMode();
}
