// Sharpening, contrast and enhancement: drivers not built yet. Replaced as a whole by the family's own
// sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelCombinedPrePass)
MP_PENDING_DRIVER(MP_calcPixelRAWGeometry)
MP_PENDING_DRIVER(MP_calcPixelHighlightProtect)
MP_PENDING_DRIVER(MP_calcPixelHighlightRecover)
MP_PENDING_DRIVER(MP_calcPixelGradientHDSharpen)
MP_PENDING_DRIVER(MP_calcPixelGradientSoften)
MP_PENDING_DRIVER(MP_calcPixelGradientSharpen)
