#pragma once
// Band workers that finish an operator from a whole effect image: the effect
// composed over the source through the blend chain, the effect mixed with the
// source by a fixed amount, and the plain copy of the effect. They read
// g_OperatorJob: source, effect and dest (dest may be the effect itself),
// width, and for the composition layertype, layeropa and the shapes the
// driver prepared (MP_FrameBeginJob / MP_BeginOperatorJob with its shape row).

#include "engine/operators/color/mp_operator_job.h"

// Rows [y0, y1): the blend chain with the effect pixel as the operator's
// result (layer method of source and effect, opacity, clamp, shape mix);
// a pixel outside every shape keeps the source.
inline constexpr TaskFunc MP_EffectBlendFullBand = MP_ComposeEffectTask;

// Rows [y0, y1): dest = clamp01((1 - a) source + a effect) per channel with
// a = job.strength; a >= 1 gives the effect, clamped.
void MP_EffectMixBand(TaskFuncParams t);

// Rows [y0, y1): dest = effect.
void MP_CopyEffectBand(TaskFuncParams t);
