// Intensity, gradient-luminance, sigmoid and mean-gradient local tone
// mapping: intense, gradlum, constgradlum, sigmoid and lummeangrad.
#include "engine/operators/tonemapping/mp_tm_members.h"

using namespace TMLocal;

MP_TM_LOCAL_MEMBER(MP_calcPixelTMintense, TMIntense)
MP_TM_LOCAL_MEMBER(MP_calcPixelTMgradlum, TMGradLum)
MP_TM_LOCAL_MEMBER(MP_calcPixelTMconstgradlum, TMConstGradLum)
MP_TM_LOCAL_MEMBER(MP_calcPixelTMsigmoid, TMSigmoid)
MP_TM_LOCAL_MEMBER(MP_calcPixelTMlummeangrad, TMLumMeanGrad)
