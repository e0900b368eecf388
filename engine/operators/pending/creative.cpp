// Creative, painting and style: drivers not built yet. Replaced as a whole by the family's own
// sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelOelbild)
MP_PENDING_DRIVER(MP_calcPixelPaintbrush)
MP_PENDING_DRIVER(MP_calcPixelAquaPaintbrush)
MP_PENDING_DRIVER(MP_calcPixelChalkPaint)
MP_PENDING_DRIVER(MP_calcPixelUnderWater)
MP_PENDING_DRIVER(MP_calcPixelC64)
MP_PENDING_DRIVER(MP_calcPixelPainting)
MP_PENDING_DRIVER(MP_calcPixelBubble)
MP_PENDING_DRIVER(MP_calcPixelPointilize)
MP_PENDING_DRIVER(MP_calcPixelWarp)
MP_PENDING_DRIVER(MP_calcPixelOrnament)
MP_PENDING_DRIVER(MP_calcPixelCubify)
MP_PENDING_DRIVER(MP_calcPixelHatching)
MP_PENDING_DRIVER(MP_calcPixelAirBubbles)
MP_PENDING_DRIVER(MP_calcPixelSoapBubbles)
MP_PENDING_DRIVER(MP_calcPixelFotoMosaik)
MP_PENDING_DRIVER(MP_calcPixelThemeMosaik)
