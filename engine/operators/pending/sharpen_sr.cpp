// Shake-reduction sharpen with mask blend of the enhance family, which the
// series' focus-stack run calls directly: a weak placeholder until the family
// defines it.
#include "engine/operators/pending/mp_pending.h"

MP_KernelDriverFn MP_calcPixelKernelRGBSharpen_SR_maskblend;

__attribute__((weak)) MP_PENDING_DRIVER(MP_calcPixelKernelRGBSharpen_SR_maskblend)
