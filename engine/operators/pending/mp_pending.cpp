#include "engine/operators/pending/mp_pending.h"

#include "engine/runtime/mp_kernel_progress.h"

int MP_DriverNotBuilt(const char* driverName)
{
    MP_KernelLogOnce(MP_LOG_NOTBUILT, driverName);
    return MP_NOTBUILT;
}
