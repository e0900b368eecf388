// Noise reduction: drivers not built yet. Replaced as a whole by the family's own
// sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelDeNoiseFlatten)
MP_PENDING_DRIVER(MP_calcPixelDeNoiseRecover)
MP_PENDING_DRIVER(MP_calcPixelColorSmooth)
MP_PENDING_DRIVER(MP_calcPixelSkySmooth)
MP_PENDING_DRIVER(MP_calcPixelImageBloom)
