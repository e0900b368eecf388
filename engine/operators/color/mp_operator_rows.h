#pragma once
// Row loops of the gradation and colour family: the composing task (shapes,
// layer method, opacity, clamp) and the direct task over a band, with the
// value conversions they share. Included by every source of the family.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_shapes.h"

#include <cstddef>

namespace oprows {

constexpr float kInv32767 = 3.0518509e-05f;

inline int ClampIndex(int v)
{
    return v < 0 ? 0 : (v > 65535 ? 65535 : v);
}

// Luminance index of normalised values; the per-pixel weights when given.
// Weights summing above 1 would run past the table: clamped to 65535.
inline int LumIndex(const float s[3], const unsigned short* cm, const MP_Params* p)
{
    const float l = cm ? (float(cm[0]) * kInv32767) * s[0] + (float(cm[1]) * kInv32767) * s[1] +
                             (float(cm[2]) * kInv32767) * s[2]
                       : s[0] * p->lumr + s[1] * p->lumg + s[2] * p->lumb;
    return ClampIndex(int(l * 65535.0f));
}

// The same sum on the 16-bit values.
inline int LumIndex16(const unsigned short* in, const MP_Params* p)
{
    return ClampIndex(int(float(in[0]) * p->lumr + float(in[1]) * p->lumg + float(in[2]) * p->lumb));
}

inline void Store(unsigned short* out, const float v[3])
{
    out[0] = static_cast<unsigned short>(int(v[0] * 65535.0f));
    out[1] = static_cast<unsigned short>(int(v[1] * 65535.0f));
    out[2] = static_cast<unsigned short>(int(v[2] * 65535.0f));
}

// Composing task over the band: effect(s, e, pixel index) computes the effect
// of normalised source s; the frame's blend chain does geometry, layer
// method, opacity, clamp and store.
template <class Effect>
inline void ComposeRows(const TaskFuncParams& t, Effect effect)
{
    const size_t w = size_t(static_cast<const SOperatorJob*>(t.job)->width);
    MP_FrameBlendRows(t, [&](int x, int y, const float s[3], float e[3]) {
        effect(s, e, (size_t(y) * w + size_t(x)) * 3);
        return 1.0f;
    });
}

// Direct task over the band: pixel(in, out) on the 16-bit values.
template <class Pixel>
inline void DirectRows(const TaskFuncParams& t, Pixel pixel)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const size_t first = size_t(t.y0) * size_t(job.width) * 3;
    const size_t end = size_t(t.y1) * size_t(job.width) * 3;
    for (size_t i = first; i < end; i += 3)
        pixel(job.source + i, job.dest + i);
}

// v clamped to 0..65535 and truncated; branch-free so that loops of it vectorise.
inline unsigned short Sat16(float v)
{
    v = v > 0.0f ? v : 0.0f;
    v = v < 65535.0f ? v : 65535.0f;
    return static_cast<unsigned short>(int(v));
}

}  // namespace oprows
