// The dock's project keys: each group writes and reads its own, the frame
// restores the mode buttons and refreshes the groups after a load.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/widgets/gui_pushbutton.h"
#include "model/postprocessing.h"

#include <QSettings>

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

} // namespace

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
