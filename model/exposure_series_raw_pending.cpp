// Placeholders of the RAW module's services until that module is built:
// weak definitions that a real one replaces. Without a RAW module there is
// no geometry to apply and nothing to adjust.

#include "model/exposure_series.h"

__attribute__((weak)) void CExposureSeries::CalcRAWAdjustOnBuffer(const SRawModuleData&, int, int, uint16_t*,
                                                                  uint16_t*, int, float, float, float)
{
}

__attribute__((weak)) void CExposureSeries::CalcRAWAdjustSelectivePainterMasks(const SRawModuleData&)
{
}
