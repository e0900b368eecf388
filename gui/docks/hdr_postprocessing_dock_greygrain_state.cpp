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

QString Key(const char* name, int index = 0)
{
    QString key = QStringLiteral("PostProcessingDock/") + QLatin1String(name);
    if (index > 0)
        key += QString::number(index);
    return key;
}

} // namespace

// The controls of the four groups by project key.
static SStateControls GreyGrainStateControls(HDRPostProcessingDockWidget& d)
{
    SStateControls c;
    c.buttons = {{Key("m_pFilmTypPreButton"), d.m_pFilmTypPreButton},
                 {Key("m_pFilmTypPostButton"), d.m_pFilmTypPostButton},
                 {Key("m_pGrainSpaceButton", 1), d.m_pGrainSpaceButton1},
                 {Key("m_pGrainSpaceButton", 2), d.m_pGrainSpaceButton2},
                 {Key("m_pGrainSpaceButton", 3), d.m_pGrainSpaceButton3},
                 {Key("m_pGrainAnalogButton"), d.m_pGrainAnalogButton},
                 {Key("m_pGrainFraktalButton"), d.m_pGrainFraktalButton}};
    for (int k = 0; k < 8; ++k)
        c.buttons.emplace_back(Key("m_pColorTonesTypButton", k + 1), d.m_apColorTonesTypButtons[k]);
    for (int k = 0; k < 6; ++k)
        c.buttons.emplace_back(Key("m_pGrainAnalogFormButton", k + 1), d.m_apGrainAnalogFormButtons[k]);
    for (int k = 0; k < 4; ++k)
        c.buttons.emplace_back(Key("m_pGrainAnalogMaskButton", k + 1), d.m_apGrainAnalogMaskButtons[k]);
    c.sliders = {{Key("m_pGreyScaleColorSlider"), d.m_pGreyScaleColorSlider},
                 {Key("m_pGreyScaleIntensitySlider"), d.m_pGreyScaleIntensitySlider},
                 {Key("m_pFilmTypIntensitySlider"), d.m_pFilmTypIntensitySlider},
                 {Key("m_pFilmTypGrainingSlider"), d.m_pFilmTypGrainingSlider},
                 {Key("m_pColorTonesSlider", 1), d.m_pColorTonesSlider1},
                 {Key("m_pColorTonesSlider", 2), d.m_pColorTonesSlider2},
                 {Key("m_pColorTonesSlider", 3), d.m_pColorTonesSlider3},
                 {Key("m_pGrainAnalogISOSlider"), d.m_pGrainAnalogISOSlider},
                 {Key("m_pGrainAnalogSizeSlider"), d.m_pGrainAnalogSizeSlider},
                 {Key("m_pGrainFraktalISOSlider"), d.m_pGrainFraktalISOSlider},
                 {Key("m_pGrainFraktalIterationSlider"), d.m_pGrainFraktalIterationSlider}};
    c.combos = {{Key("m_pFilmTypComboBox"), d.m_pFilmTypComboBox},
                {Key("m_pColorTonesProtectComboBox"), d.m_pColorTonesProtectComboBox},
                {Key("m_pGrainQualityComboBox"), d.m_pGrainQualityComboBox},
                {Key("m_pGrainAnalogProtectComboBox"), d.m_pGrainAnalogProtectComboBox},
                {Key("m_pGrainFraktalProtectComboBox"), d.m_pGrainFraktalProtectComboBox}};
    c.values = {{Key("m_pGrainAnalogRandomValue"), &d.m_pGrainAnalogRandomValue},
                {Key("m_pGrainFraktalRandomValue"), &d.m_pGrainFraktalRandomValue}};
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
    if (settings->contains(Key("m_pFilmTypPreButton")))
        MP_UI_SetFilmTypePost(m_pFilmTypPreButton->isChecked() ? 0 : 1);
    const int raw = m_pFilmTypComboBox->currentData(Qt::UserRole).toInt();
    m_pFilmTypResetButton->setEnabled(raw != 0);
    updateGreyScaleResetButton();
    updateColorTonesControls();
    updateGrainControls();
}
