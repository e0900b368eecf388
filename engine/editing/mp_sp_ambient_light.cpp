// In a file of its own: a test program may define this entry itself.
#include "engine/editing/mp_auto_adapt.h"

void MP_UI_SetSPAmbientLight(int active, int mode, int subMode, float intensity, float softness, float colour,
                             float shadow, float midtone, float light)
{
    MP_UI_SetAutoAdaptParams(active, mode, subMode, intensity, softness, colour, shadow, midtone, light);
}
