#include "engine/editing/mp_auto_adapt.h"

void MP_ClearAutoAdaptBuffer()
{
}
