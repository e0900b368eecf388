// The dock's project keys: each group writes and reads its own, the frame
// restores the mode buttons and refreshes the groups after a load.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

// ---- project state ----

QString HDRPostProcessingDockWidget::projectKey(const char* name, int number)
{
    QString key = QStringLiteral("PostProcessingDock/") + QLatin1String(name);
    if (number > 0)
        key += QString::number(number);
    return key;
}

namespace {

// The filter-category buttons' project keys (index into the dock's category
// buttons).
struct SCategoryKey
{
    const char* key;
    int button;
};
const SCategoryKey kCategoryKeys[] = {
    {"PostProcessingDock/EnhanceButton", 1}, {"PostProcessingDock/GeometryButton", 2},
    {"PostProcessingDock/ExposureButton", 3}, {"PostProcessingDock/ColorizeButton", 4},
    {"PostProcessingDock/SmoothButton", 5},   {"PostProcessingDock/ArtisticButton", 6},
    {"PostProcessingDock/MaskButton", 7},     {"PostProcessingDock/AIButton", 8},
    {"PostProcessingDock/PanoramaButton", 0},
};

// The virtual-detail group's keys by member name (its protection combo is
// kept with the other protection combos).
using VDDock = HDRPostProcessingDockWidget;
const struct
{
    const char* key;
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
    for (const auto& k : kVirtualDetailButtonKeys)
        if (const GUI::CPushButton* b = this->*k.button)
            settings->setValue(projectKey(k.key), b->isChecked());
    if (m_pVirtualDetailComboBox)
        settings->setValue(projectKey("m_pVirtualDetailComboBox"), m_pVirtualDetailComboBox->currentIndex());
    for (const auto& k : kVirtualDetailSliderKeys)
        if (const HDRSlider* slider = this->*k.slider)
            settings->setValue(projectKey(k.key), slider->valueRel());
}

// Set silently: no preset is applied again and no run is requested. A
// slider value that is no number leaves the slider as it is.
void HDRPostProcessingDockWidget::loadVirtualDetailProjectState(QSettings* settings)
{
    for (const auto& k : kVirtualDetailButtonKeys)
        if (GUI::CPushButton* b = this->*k.button; b && settings->contains(projectKey(k.key)))
            b->setChecked(settings->value(projectKey(k.key)).toBool());
    const QString combo = projectKey("m_pVirtualDetailComboBox");
    if (m_pVirtualDetailComboBox && settings->contains(combo)) {
        const QSignalBlocker block(m_pVirtualDetailComboBox);
        m_pVirtualDetailComboBox->setCurrentIndex(
            std::clamp(settings->value(combo).toInt(), 0, std::max(0, m_pVirtualDetailComboBox->count() - 1)));
    }
    for (const auto& k : kVirtualDetailSliderKeys) {
        HDRSlider* slider = this->*k.slider;
        if (!slider || !settings->contains(projectKey(k.key)))
            continue;
        const float v = settings->value(projectKey(k.key)).toFloat();
        if (!std::isnan(v))
            slider->setValueRel(std::clamp(v, 0.0f, 1.0f));
    }
    updateVirtualDetailControls();
}

void HDRPostProcessingDockWidget::saveListsProjectState(QSettings* settings) const
{
    for (const SCategoryKey& k : kCategoryKeys)
        if (const QPushButton* b = filterCategoryButtons()[k.button])
            settings->setValue(QLatin1String(k.key), b->isChecked());
}

void HDRPostProcessingDockWidget::loadListsProjectState(QSettings* settings)
{
    const QString expert = QStringLiteral("PostProcessingDock/SplittedModeExpertChecked");
    const QString finish = QStringLiteral("PostProcessingDock/SplittedModeFinishChecked");
    if (settings->contains(expert) && m_pModeExpertButton)
        m_pModeExpertButton->setChecked(settings->value(expert).toBool());
    if (settings->contains(finish) && m_pModeFinishButton)
        m_pModeFinishButton->setChecked(settings->value(finish).toBool());
    for (const SCategoryKey& k : kCategoryKeys)
        if (QPushButton* b = filterCategoryButtons()[k.button]; b && settings->contains(QLatin1String(k.key)))
            b->setChecked(settings->value(QLatin1String(k.key)).toBool());
    updateFilterList();
}

void HDRPostProcessingDockWidget::SaveProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    if (!settings)
        return;
    saveListsProjectState(settings);
    saveOptimizerProjectState(settings);
    saveGreyGrainProjectState(settings);
    saveProtectMaskState(settings);
    saveToolsProjectState(settings);
    saveWebAnimProjectState(settings);
    saveVirtualDetailProjectState(settings);
    saveStructureProjectState(settings);
}

void HDRPostProcessingDockWidget::LoadProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    if (!settings)
        return;
    loadListsProjectState(settings);
    loadOptimizerProjectState(settings);
    loadGreyGrainProjectState(settings);
    loadProtectMaskState(settings);
    loadToolsProjectState(settings);
    loadWebAnimProjectState(settings);
    loadVirtualDetailProjectState(settings);
    loadStructureProjectState(settings);
    if (m_pPostProcessing)
        m_pPostProcessing->SetFilmType(currentFilmType());
    SetupDockWidgetByMode();
    RecalcExpertInfoArea();
    updateOptimizerArea();
    updateOptimizerOnOffButtons();
    updateWebAnimControls();
    updateGreyScaleResetButton();
    updateColorTonesControls();
    updatePointOfInterest();
    updateFocusPeakingControls();
    updateVirtualDetailControls();
}
