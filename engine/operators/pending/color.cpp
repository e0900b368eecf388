// Colour, smoothing and blur: drivers not built yet. Replaced as a whole by the family's own
// sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelLocalWhitebalance)
MP_PENDING_DRIVER(MP_calcPixelChromaticAberration)
MP_PENDING_DRIVER(MP_calcPixelChannelSmooth)
MP_PENDING_DRIVER(MP_calcPixelImageSmooth)
MP_PENDING_DRIVER(MP_calcPixelGaussSmooth)
MP_PENDING_DRIVER(MP_calcPixelGaussSaturationSmooth)
MP_PENDING_DRIVER(MP_calcPixelReduceVignette)
MP_PENDING_PASS_DRIVER(MP_calcPixelGaussAura)
MP_PENDING_DRIVER(MP_calcPixelVeilingGlare)
MP_PENDING_DRIVER(MP_calcPixelChromaticZoom)
MP_PENDING_DRIVER(MP_calcPixelDirBlur)
MP_PENDING_DRIVER(MP_calcPixelHorBlur)
MP_PENDING_DRIVER(MP_calcPixelVerBlur)
MP_PENDING_DRIVER(MP_calcPixelDirSharpen)
MP_PENDING_DRIVER(MP_calcPixelRadialBlur)
MP_PENDING_DRIVER(MP_calcPixelLuminanceContrast)
