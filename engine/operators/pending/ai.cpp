// Neural-network operators not built yet (the looks are in engine/operators/ai/). Replaced
// by the family's own sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelAIMDSharpen)
MP_PENDING_DRIVER(MP_calcPixelAIHDR01)
MP_PENDING_DRIVER(MP_calcPixelAIHDR02)

// The AI base step of the iterative tone mapping.
#include "engine/operators/tonemapping/mp_tm_iter.h"

int MP_TMiterAIStep(int, int, unsigned short*, unsigned short*, int, int, MP_Params*, int)
{
    return MP_DriverNotBuilt("MP_TMiterAIStep");
}
