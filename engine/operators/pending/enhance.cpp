// Sharpening, contrast and enhancement: drivers not built yet. Replaced as a whole by the family's own
// sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelEnhance)
MP_PENDING_DRIVER(MP_calcPixelColorEnhance)
MP_PENDING_DRIVER(MP_calcPixelArtworkEnhance)
MP_PENDING_DRIVER(MP_calcPixelMaskLocalContrast)
MP_PENDING_DRIVER(MP_calcPixelLocalContour)
MP_PENDING_DRIVER(MP_calcPixelColorContrast)
MP_PENDING_DRIVER(MP_calcPixelBalanceChroma)
