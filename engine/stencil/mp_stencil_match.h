#pragma once
// The per-sample error of the stencil search, shared by the full and the
// coarse-to-fine search: the absolute 16-bit RGB differences plus 256 times
// the differences of the colours' unit directions.

#include "engine/display/mp_colordirection.h"

#include <cstdint>
#include <cstdlib>

inline unsigned MP_StencilDirection(const unsigned short* p)
{
    return MP_color_direction_table[((p[0] >> 11) << 10) | ((p[1] >> 11) << 5) | (p[2] >> 11)];
}

inline uint64_t MP_StencilDirectionError(unsigned a, unsigned b)
{
    return uint64_t(std::abs(int((a >> 16) & 255u) - int((b >> 16) & 255u)) +
                    std::abs(int((a >> 8) & 255u) - int((b >> 8) & 255u)) +
                    std::abs(int(a & 255u) - int(b & 255u)));
}

inline uint64_t MP_StencilSampleError(const unsigned short* p, const unsigned short* q)
{
    return uint64_t(std::abs(int(p[0]) - int(q[0])) + std::abs(int(p[1]) - int(q[1])) +
                    std::abs(int(p[2]) - int(q[2]))) +
           256u * MP_StencilDirectionError(MP_StencilDirection(p), MP_StencilDirection(q));
}
