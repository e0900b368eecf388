// What a result save asks of the post-processing dock: the optimisation
// assistant's record and the point-of-interest switch.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/widgets/gui_pushbutton.h"
#include "model/postprocessing.h"
#include "model/shared_services.h"

#include <QSettings>

namespace {

// The assistant's types; none is on until the assistant exists.
struct SOptimizerType
{
    const char* szName;
    bool bOn;
    float fTrend;
};

} // namespace

void HDRPostProcessingDockWidget::recordOptimizerState()
{
    const SOptimizerType types[] = { { "DeNoise", isDenoiseOptimizerActive(), 0.0f },
                                     { "Gamma", false, 0.0f },
                                     { "Contrast", false, 0.0f },
                                     { "Color", false, 0.0f },
                                     { "Sharpen", false, 0.0f } };
    QSettings file(m_strUserDataPath + QStringLiteral("optimizer.ini"), QSettings::IniFormat);
    for (const SOptimizerType& type : types) {
        if (!type.bOn)
            continue;
        const QString group = QLatin1String(type.szName);
        const int amount = file.value(group + QStringLiteral("/amount"), 0).toInt();
        file.setValue(group + QStringLiteral("/amount"), amount + 1);
        file.setValue(group + QLatin1Char('/') + QString::number(amount) + QStringLiteral("/trend"),
                      double(type.fTrend));
        file.setValue(group + QLatin1Char('/') + QString::number(amount) + QStringLiteral("/timestamp"),
                      GetUtcTimeStamp());
    }
    file.sync();
}

void HDRPostProcessingDockWidget::switchPointOfInterestOff(bool update)
{
    m_bPointOfInterest = false;
    if (update)
        emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::switchPointOfInterestOn(bool update)
{
    m_bPointOfInterest = true;
    if (update)
        emit updateCurrentPostProcessing();
}

// ---- project state ----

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
        if (const GUI::CPushButton* b = m_apFilterCategoryButtons[k.button])
            settings->setValue(QLatin1String(k.key), b->isChecked());
}

void HDRPostProcessingDockWidget::loadListsProjectState(QSettings* settings)
{
    const QString expert = QStringLiteral("PostProcessingDock/SplittedModeExpertChecked");
    const QString finish = QStringLiteral("PostProcessingDock/SplittedModeFinishChecked");
    if (settings->contains(expert) && m_pSplittedModeExpertButton)
        m_pSplittedModeExpertButton->setChecked(settings->value(expert).toBool());
    if (settings->contains(finish) && m_pSplittedModeFinishButton)
        m_pSplittedModeFinishButton->setChecked(settings->value(finish).toBool());
    for (const SCategoryKey& k : kCategoryKeys)
        if (GUI::CPushButton* b = m_apFilterCategoryButtons[k.button]; b && settings->contains(QLatin1String(k.key)))
            b->setChecked(settings->value(QLatin1String(k.key)).toBool());
    updateFilterList();
}

void HDRPostProcessingDockWidget::SaveProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    if (!settings)
        return;
    saveListsProjectState(settings);
}

void HDRPostProcessingDockWidget::LoadProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    if (!settings)
        return;
    loadListsProjectState(settings);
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
