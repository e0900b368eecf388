// Structure, scene, light and grain: drivers not built yet. Replaced as a whole by the family's own
// sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelDaytime)
MP_PENDING_DRIVER(MP_calcPixelYeartime)
MP_PENDING_DRIVER(MP_calcPixelFlash)
MP_PENDING_DRIVER(MP_calcPixelStars)
MP_PENDING_DRIVER(MP_calcPixelMoon)
MP_PENDING_DRIVER(MP_calcPixelRegenbogen)
MP_PENDING_DRIVER(MP_calcPixelPolarLight)
