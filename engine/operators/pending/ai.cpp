// Neural-network operators: drivers not built yet. Replaced as a whole by the family's own
// sources; the dispatcher and the trait tables do not change.
#include "engine/operators/pending/mp_pending.h"

MP_PENDING_DRIVER(MP_calcPixelAIJpgArtifacts)
MP_PENDING_DRIVER(MP_calcPixelAIDayToNight)
MP_PENDING_DRIVER(MP_calcPixelAIOptimize)
MP_PENDING_DRIVER(MP_calcPixelAISunlight)
MP_PENDING_DRIVER(MP_calcPixelAICompress)
MP_PENDING_DRIVER(MP_calcPixelAIMicrodetails)
MP_PENDING_DRIVER(MP_calcPixelAISharpen)
MP_PENDING_DRIVER(MP_calcPixelAIDenoise)
MP_PENDING_DRIVER(MP_calcPixelAIGlamour)
MP_PENDING_DRIVER(MP_calcPixelAIDetails)
MP_PENDING_DRIVER(MP_calcPixelAIColorBalance)
MP_PENDING_DRIVER(MP_calcPixelAIColorAge)
MP_PENDING_DRIVER(MP_calcPixelAIBlueShadow)
MP_PENDING_DRIVER(MP_calcPixelAIDeHaze)
MP_PENDING_DRIVER(MP_calcPixelAIHDRContrast)
MP_PENDING_DRIVER(MP_calcPixelAILandscapeAutumn)
MP_PENDING_DRIVER(MP_calcPixelAILandscapeBW2Col)
MP_PENDING_DRIVER(MP_calcPixelAILandscapeIRPurple)
MP_PENDING_DRIVER(MP_calcPixelAILandscapeSunset)
MP_PENDING_DRIVER(MP_calcPixelAILandscapeWinter)
MP_PENDING_DRIVER(MP_calcPixelAIArtwork2)
MP_PENDING_DRIVER(MP_calcPixelAIArtwork5)
MP_PENDING_DRIVER(MP_calcPixelAIArtwork6)
MP_PENDING_DRIVER(MP_calcPixelAIArtwork9)
MP_PENDING_DRIVER(MP_calcPixelAIFairytale)
MP_PENDING_DRIVER(MP_calcPixelAIMDSharpen)
MP_PENDING_DRIVER(MP_calcPixelAIHDR01)
MP_PENDING_DRIVER(MP_calcPixelAIHDR02)

// The AI base step of the iterative tone mapping.
#include "engine/operators/tonemapping/mp_tm_iter.h"

int MP_TMiterAIStep(int, int, unsigned short*, unsigned short*, int, int, MP_Params*, int)
{
    return MP_DriverNotBuilt("MP_TMiterAIStep");
}
