// 3D operators: drivers not built yet. Replaced as a whole by the family's own
// sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixel3duv)
MP_PENDING_DRIVER(MP_calcPixel3dsmooth)
MP_PENDING_DRIVER(MP_calcPixel3dshowz)
MP_PENDING_DRIVER(MP_calcPixel3dlight)
MP_PENDING_DRIVER(MP_calcPixel3draytrace)
MP_PENDING_DRIVER(MP_calcPixel3dstereo)
MP_PENDING_DRIVER(MP_calcPixel3dfocallength)
MP_PENDING_DRIVER(MP_calcPixel3ddof)
MP_PENDING_DRIVER(MP_calcPixel3ddepthfog)
MP_PENDING_DRIVER(MP_calcPixel3dstructure)
MP_PENDING_DRIVER(MP_calcPixel3dsnowcover)
MP_PENDING_DRIVER(MP_calcPixel3drotation)
