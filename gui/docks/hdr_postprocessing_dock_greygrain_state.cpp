// The project keys of the grey conversion, film type, colour-tone and
// film-grain groups under "PostProcessingDock/". Loading sets the controls
// silently and then refreshes the groups; it requests no run.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct SStateControls
{
    std::vector<std::pair<QString, QAbstractButton*>> buttons;
    std::vector<std::pair<QString, HDRSlider*>> sliders;
    std::vector<std::pair<QString, QComboBox*>> combos;
    std::vector<std::pair<QString, float*>> values;
};

// A stored relative value: fallback when absent or not a number in 0..1
// after clamping.
float StoredRel(const QSettings* settings, const QString& key, float fallback)
{
    if (!settings->contains(key))
        return fallback;
    bool ok = false;
    const float v = settings->value(key).toFloat(&ok);
    return ok && std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

} // namespace

// The colour-tone and grain controls by project key (grey conversion and
// film type have keys of their own).
static SStateControls GreyGrainStateControls(HDRPostProcessingDockWidget& d)
{
    using D = HDRPostProcessingDockWidget;
    SStateControls c;
    const auto tones = d.colorTonesTypButtons();
    for (int k = 0; k < 8; ++k)
        c.buttons.emplace_back(D::projectKey("ColorTonesTyp", k + 1), tones[k]);
    c.buttons.emplace_back(D::projectKey("m_pGrainSpaceButton1"), d.m_pGrainSpaceButton1);
    c.buttons.emplace_back(D::projectKey("m_pGrainSpaceButton2"), d.m_pGrainSpaceButton2);
    c.buttons.emplace_back(D::projectKey("m_pGrainSpaceButton3"), d.m_pGrainSpaceButton3);
    c.buttons.emplace_back(D::projectKey("m_pGrainAnalogButton"), d.m_pGrainAnalogButton);
    c.buttons.emplace_back(D::projectKey("m_pGrainFraktalButton"), d.m_pGrainFraktalButton);
    const auto forms = d.grainAnalogFormButtons();
    for (int k = 0; k < 6; ++k)
        c.buttons.emplace_back(D::projectKey("m_pGrainAnalogFormButton", k + 1), forms[k]);
    const auto masks = d.grainAnalogMaskButtons();
    for (int k = 0; k < 4; ++k)
        c.buttons.emplace_back(D::projectKey("m_pGrainAnalogMaskButton", k + 1), masks[k]);
    c.sliders = {{D::projectKey("ColorTonesSlider1"), d.m_pColorTonesSlider1},
                 {D::projectKey("ColorTonesSlider2"), d.m_pColorTonesSlider2},
                 {D::projectKey("ColorTonesSlider3"), d.m_pColorTonesSlider3},
                 {D::projectKey("m_pGrainAnalogISOSlider"), d.m_pGrainAnalogISOSlider},
                 {D::projectKey("m_pGrainAnalogSizeSlider"), d.m_pGrainAnalogSizeSlider},
                 {D::projectKey("m_pGrainFraktalISOSlider"), d.m_pGrainFraktalISOSlider},
                 {D::projectKey("m_pGrainFraktalIterationSlider"), d.m_pGrainFraktalIterationSlider}};
    c.combos = {{D::projectKey("m_pGrainQualityComboBox"), d.m_pGrainQualityComboBox}};
    c.values = {{D::projectKey("m_pGrainAnalogRandomValue"), &d.m_pGrainAnalogRandomValue},
                {D::projectKey("m_pGrainFraktalRandomValue"), &d.m_pGrainFraktalRandomValue}};
    return c;
}

void HDRPostProcessingDockWidget::saveGreyGrainProjectState(QSettings* settings)
{
    settings->setValue(projectKey("GreyScaleColor"), double(m_pGreyScaleColorSlider->valueRel()));
    settings->setValue(projectKey("GreyScaleSaturation"), double(m_pGreyScaleIntensitySlider->valueRel()));
    settings->setValue(projectKey("FilmTyp"), m_pFilmTypComboBox->currentIndex());
    settings->setValue(projectKey("FilmTypPrePost"), MP_GetFilmTypePost());
    settings->setValue(projectKey("FilmTypIntensitySlider"), double(m_pFilmTypIntensitySlider->valueRel()));
    settings->setValue(projectKey("FilmTypGrainingSlider"), double(m_pFilmTypGrainingSlider->valueRel()));
    const SStateControls c = GreyGrainStateControls(*this);
    for (const auto& [key, b] : c.buttons)
        settings->setValue(key, b->isChecked());
    for (const auto& [key, s] : c.sliders)
        settings->setValue(key, double(s->valueRel()));
    for (const auto& [key, box] : c.combos)
        settings->setValue(key, box->currentIndex());
    for (const auto& [key, v] : c.values)
        settings->setValue(key, double(*v));
    settings->setValue(projectKey("m_pGrainAnalogCenterISOSlider"), double(m_pGrainAnalogISOSlider->defaultValueRel()));
    settings->setValue(projectKey("m_pGrainFraktalCenterISOSlider"),
                       double(m_pGrainFraktalISOSlider->defaultValueRel()));
}

void HDRPostProcessingDockWidget::loadGreyGrainProjectState(QSettings* settings)
{
    // Grey conversion: both keys or the neutral state.
    const QString greyColor = projectKey("GreyScaleColor");
    const QString greyIntensity = projectKey("GreyScaleSaturation");
    const bool grey = settings->contains(greyColor) && settings->contains(greyIntensity);
    m_pGreyScaleColorSlider->setValueRel(grey ? StoredRel(settings, greyColor, 0.5f) : 0.5f);
    m_pGreyScaleIntensitySlider->setValueRel(grey ? StoredRel(settings, greyIntensity, 0.0f) : 0.0f);
    updateGreyScaleResetButton();
    if (g_pPresetsDock)
        g_pPresetsDock->setGreyScaleOnAllPresets(m_pGreyScaleColorSlider->valueRel(),
                                                 m_pGreyScaleIntensitySlider->valueRel());

    // Film type: back to the first row; only the position flag is restored.
    GUI::SetCurrentIndex(m_pFilmTypComboBox, 0, true);
    const int filmType = currentFilmType();
    if (g_pPresetsDock)
        g_pPresetsDock->setFilmTypeOnAllPresets(filmType);
    m_pFilmTypResetButton->setEnabled(m_pFilmTypComboBox->currentData(Qt::UserRole).toInt() != 0);
    const float* record = filmTypeRecord(filmType);
    m_pFilmTypGrainingSlider->setDefaultValueRel(record ? record[c_iFilmTypeGrainStrength] : 0.2f);
    m_pFilmTypGrainingSlider->resetToDefault();
    const QString prePost = projectKey("FilmTypPrePost");
    const int post = settings->contains(prePost) ? (settings->value(prePost).toInt() == 0 ? 0 : 1) : 1;
    MP_UI_SetFilmTypePost(post);
    m_pFilmTypPreButton->setChecked(MP_GetFilmTypePost() == 0);
    m_pFilmTypPostButton->setChecked(MP_GetFilmTypePost() == 1);

    const SStateControls c = GreyGrainStateControls(*this);
    for (const auto& [key, b] : c.buttons)
        if (settings->contains(key))
            b->setChecked(settings->value(key).toBool());
    for (const QString& key : {projectKey("m_pGrainAnalogCenterISOSlider"), projectKey("m_pGrainFraktalCenterISOSlider")})
        if (settings->contains(key)) {
            HDRSlider* s = key.contains(QLatin1String("Analog")) ? m_pGrainAnalogISOSlider : m_pGrainFraktalISOSlider;
            s->setDefaultValueRel(StoredRel(settings, key, s->defaultValueRel()));
        }
    for (const auto& [key, s] : c.sliders)
        if (settings->contains(key))
            s->setValueRel(StoredRel(settings, key, s->valueRel()));
    for (const auto& [key, box] : c.combos)
        if (settings->contains(key)) {
            const int row = settings->value(key).toInt();
            GUI::SetCurrentIndex(box, row >= 0 && row < box->count() ? row : 0, true);
        }
    for (const auto& [key, v] : c.values)
        if (settings->contains(key))
            *v = StoredRel(settings, key, *v);
    updateColorTonesControls();
    updateGrainControls();
}
