// The project keys of the grey conversion, film type, colour-tone and
// film-grain groups, each named after its member under "PostProcessingDock/".
// Loading sets the controls silently and then refreshes the groups.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QSettings>

#include <algorithm>
#include <vector>

namespace {

struct SStateControls
{
    std::vector<std::pair<QString, QAbstractButton*>> buttons;
    std::vector<std::pair<QString, HDRSlider*>> sliders;
    std::vector<std::pair<QString, QComboBox*>> combos;
    std::vector<std::pair<QString, float*>> values;
};


} // namespace

// The controls of the four groups by project key.
static SStateControls GreyGrainStateControls(HDRPostProcessingDockWidget& d)
{
    SStateControls c;
    c.buttons = {{HDRPostProcessingDockWidget::projectKey("m_pFilmTypPreButton"), d.m_pFilmTypPreButton},
                 {HDRPostProcessingDockWidget::projectKey("m_pFilmTypPostButton"), d.m_pFilmTypPostButton},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainSpaceButton", 1), d.m_pGrainSpaceButton1},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainSpaceButton", 2), d.m_pGrainSpaceButton2},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainSpaceButton", 3), d.m_pGrainSpaceButton3},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainAnalogButton"), d.m_pGrainAnalogButton},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainFraktalButton"), d.m_pGrainFraktalButton}};
    for (int k = 0; k < 8; ++k)
        c.buttons.emplace_back(HDRPostProcessingDockWidget::projectKey("m_pColorTonesTypButton", k + 1), d.m_apColorTonesTypButtons[k]);
    for (int k = 0; k < 6; ++k)
        c.buttons.emplace_back(HDRPostProcessingDockWidget::projectKey("m_pGrainAnalogFormButton", k + 1), d.m_apGrainAnalogFormButtons[k]);
    for (int k = 0; k < 4; ++k)
        c.buttons.emplace_back(HDRPostProcessingDockWidget::projectKey("m_pGrainAnalogMaskButton", k + 1), d.m_apGrainAnalogMaskButtons[k]);
    c.sliders = {{HDRPostProcessingDockWidget::projectKey("m_pGreyScaleColorSlider"), d.m_pGreyScaleColorSlider},
                 {HDRPostProcessingDockWidget::projectKey("m_pGreyScaleIntensitySlider"), d.m_pGreyScaleIntensitySlider},
                 {HDRPostProcessingDockWidget::projectKey("m_pFilmTypIntensitySlider"), d.m_pFilmTypIntensitySlider},
                 {HDRPostProcessingDockWidget::projectKey("m_pFilmTypGrainingSlider"), d.m_pFilmTypGrainingSlider},
                 {HDRPostProcessingDockWidget::projectKey("m_pColorTonesSlider", 1), d.m_pColorTonesSlider1},
                 {HDRPostProcessingDockWidget::projectKey("m_pColorTonesSlider", 2), d.m_pColorTonesSlider2},
                 {HDRPostProcessingDockWidget::projectKey("m_pColorTonesSlider", 3), d.m_pColorTonesSlider3},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainAnalogISOSlider"), d.m_pGrainAnalogISOSlider},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainAnalogSizeSlider"), d.m_pGrainAnalogSizeSlider},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainFraktalISOSlider"), d.m_pGrainFraktalISOSlider},
                 {HDRPostProcessingDockWidget::projectKey("m_pGrainFraktalIterationSlider"), d.m_pGrainFraktalIterationSlider}};
    c.combos = {{HDRPostProcessingDockWidget::projectKey("m_pFilmTypComboBox"), d.m_pFilmTypComboBox},
                {HDRPostProcessingDockWidget::projectKey("m_pGrainQualityComboBox"), d.m_pGrainQualityComboBox},
};
    c.values = {{HDRPostProcessingDockWidget::projectKey("m_pGrainAnalogRandomValue"), &d.m_pGrainAnalogRandomValue},
                {HDRPostProcessingDockWidget::projectKey("m_pGrainFraktalRandomValue"), &d.m_pGrainFraktalRandomValue}};
    return c;
}

void HDRPostProcessingDockWidget::saveGreyGrainProjectState(QSettings* settings)
{
    const SStateControls c = GreyGrainStateControls(*this);
    for (const auto& [key, b] : c.buttons)
        settings->setValue(key, b->isChecked());
    for (const auto& [key, s] : c.sliders)
        settings->setValue(key, double(s->valueRel()));
    for (const auto& [key, box] : c.combos)
        settings->setValue(key, box->currentIndex());
    for (const auto& [key, v] : c.values)
        settings->setValue(key, double(*v));
}

void HDRPostProcessingDockWidget::loadGreyGrainProjectState(QSettings* settings)
{
    const SStateControls c = GreyGrainStateControls(*this);
    for (const auto& [key, b] : c.buttons)
        if (settings->contains(key))
            b->setChecked(settings->value(key).toBool());
    for (const auto& [key, s] : c.sliders)
        if (settings->contains(key))
            s->setValueRel(settings->value(key).toFloat());
    for (const auto& [key, box] : c.combos)
        if (settings->contains(key)) {
            const int row = settings->value(key).toInt();
            GUI::SetCurrentIndex(box, row >= 0 && row < box->count() ? row : 0, true);
        }
    for (const auto& [key, v] : c.values)
        if (settings->contains(key))
            *v = std::clamp(settings->value(key).toFloat(), 0.0f, 1.0f);
    if (settings->contains(HDRPostProcessingDockWidget::projectKey("m_pFilmTypPreButton")))
        MP_UI_SetFilmTypePost(m_pFilmTypPreButton->isChecked() ? 0 : 1);
    const int raw = m_pFilmTypComboBox->currentData(Qt::UserRole).toInt();
    m_pFilmTypResetButton->setEnabled(raw != 0);
    updateGreyScaleResetButton();
    updateColorTonesControls();
    updateGrainControls();
}
