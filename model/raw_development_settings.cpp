/*
 * Holds one process-wide settings record behind a mutex and turns its raw fields into values
 * within range. Publish stores the record as given; limits are applied only when a getter reads a
 * field. Readers call the getters on their own copy from Current, so these need no lock and a
 * later Publish does not change what they see.
 */
#include "model/raw_development_settings.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

std::mutex g_mutex;
SRawDevelopmentSettings g_settings;

int ClampIndex(int v, int count)
{
    // count must be at least 1, since std::clamp needs low <= high. With count 6, 7 gives 5 and -1
    // gives 0.
    return std::clamp(v, 0, count - 1);
}

} // namespace

namespace RawDevelopmentSettings {

SRawDevelopmentSettings Current()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    // The returned copy is made before the lock is released.
    return g_settings;
}

void Publish(const SRawDevelopmentSettings& settings)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_settings = settings;
}

void Reset()
{
    // Publish takes the lock; taking it here as well would deadlock, as std::mutex is not
    // recursive.
    Publish(SRawDevelopmentSettings());
}

float ClampRel(float v)
{
    // Written as a negation because every comparison with NaN is false, so NaN lands here too.
    if (!(v > 0.0f))
        return 0.0f;
    return std::min(v, 1.0f);
}

} // namespace RawDevelopmentSettings

using RawDevelopmentSettings::ClampRel;

double SRawDevelopmentSettings::getScale() const
{
    // std::clamp would pass NaN through; infinities also give 100 rather than a limit.
    if (!std::isfinite(dScale))
        return 100.0;
    return std::clamp(dScale, 10.0, 900.0);
}

int SRawDevelopmentSettings::getScaleMethod() const
{
    return ClampIndex(iScaleMethod, kScaleMethodCount);
}

int SRawDevelopmentSettings::getColorspace() const
{
    return ClampIndex(iColorspace, kColorspaceCount);
}

float SRawDevelopmentSettings::getWhiteBalanceTemperature() const
{
    // Any negative value becomes exactly kAutoWhiteBalance; 0 is not negative and is raised to
    // 1000.
    if (std::isnan(fWhiteBalanceTemperature) || fWhiteBalanceTemperature < 0.0f)
        return kAutoWhiteBalance;
    return std::clamp(fWhiteBalanceTemperature, 1000.0f, 16500.0f);
}

int SRawDevelopmentSettings::getDenoiseQuality() const
{
    return std::clamp(iDenoiseQuality, 0, 2);
}

float SRawDevelopmentSettings::getDenoiseSlider() const
{
    return ClampRel(fDenoiseSlider);
}

float SRawDevelopmentSettings::getAlignmentSearchRadiusSlider() const
{
    return ClampRel(fAlignmentSearchRadius);
}

float SRawDevelopmentSettings::getAlignmentAccuracySlider() const
{
    return ClampRel(fAlignmentAccuracy);
}

int SRawDevelopmentSettings::getAlignmentReduceArtifacts() const
{
    return ClampIndex(iAlignmentReduceArtifacts, kReduceArtifactsCount);
}

int SRawDevelopmentSettings::getAlignQuality() const
{
    return std::clamp(iAlignQuality, 0, 4);
}

int SRawDevelopmentSettings::getDeGhostLocalMethod() const
{
    return ClampIndex(iDeGhostLocalMethod, kDeGhostLocalMethodCount);
}

float SRawDevelopmentSettings::getDeGhostBlendSlider() const
{
    return ClampRel(fDeGhostBlend);
}

float SRawDevelopmentSettings::getDeGhostSlider() const
{
    return ClampRel(fDeGhostSlider);
}

float SRawDevelopmentSettings::getDeGhostGradientSlider() const
{
    return ClampRel(fDeGhostGradient);
}

float SRawDevelopmentSettings::getDeGhostGradientMinimumSlider() const
{
    return ClampRel(fDeGhostGradientMinimum);
}

int SRawDevelopmentSettings::getImageType() const
{
    return std::clamp(iImageType, 0, 9);
}

bool SRawDevelopmentSettings::isAlignmentWanted() const
{
    // Auto-crop or the genetic option alone does not count as a pass.
    return bAlignment && (bAlignmentDisplacement || bAlignmentRotate || bAlignmentZoom || bAlignmentDetail ||
                          bAlignmentMicroDetails);
}
