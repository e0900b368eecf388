// Mean-based and Fattal local tone mapping: meandiff, meanlog, meanlin,
// meanexp and fattal.
#include "engine/operators/tonemapping/mp_tm_members.h"

using namespace TMLocal;

MP_TM_LOCAL_MEMBER(MP_calcPixelTMmeandiff, TMMeanDiff)
MP_TM_LOCAL_MEMBER(MP_calcPixelTMmeanlog, TMMeanLog)
MP_TM_LOCAL_MEMBER(MP_calcPixelTMmeanlin, TMMeanLin)
MP_TM_LOCAL_MEMBER(MP_calcPixelTMmeanexp, TMMeanExp)
MP_TM_LOCAL_MEMBER(MP_calcPixelTMfattal, TMFattal)
