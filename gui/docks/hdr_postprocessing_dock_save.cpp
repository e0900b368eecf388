// What a result save asks of the post-processing dock: the optimisation
// assistant's record and the point-of-interest switch.

#include "gui/docks/hdr_postprocessing_dock.h"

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
