// Gradient-energy and windowed fusion weight operators: drivers not built yet. Replaced by the
// family's own sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelHDRlumentropy)
MP_PENDING_DRIVER(MP_calcPixelHDRlumrgb)
MP_PENDING_DRIVER(MP_calcPixelHDRlinear)
MP_PENDING_DRIVER(MP_calcPixelHDRloglinear)
MP_PENDING_DRIVER(MP_calcPixelHDRquadriclinear)
MP_PENDING_DRIVER(MP_calcPixelHDRsatlig)
MP_PENDING_DRIVER(MP_calcPixelHDRdetail)
MP_PENDING_DRIVER(MP_calcPixelHDRrgbdetail)
