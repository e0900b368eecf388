#pragma once
// Four interleaved RGB pixels (twelve floats in three vectors) to and from
// channel planes of four floats each, for SSE2 loops over RGB48 rows.

#if defined(__SSE2__)
#include <emmintrin.h>

// r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3 into planes x (red), y, z.
inline void MP_RGBToPlanes4(__m128 a, __m128 b, __m128 c, __m128& x, __m128& y, __m128& z)
{
    const __m128 bc = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 3, 2));
    x = _mm_shuffle_ps(a, bc, _MM_SHUFFLE(3, 0, 3, 0));
    y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)), _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)),
                       _MM_SHUFFLE(2, 0, 2, 0));
    z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)), _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)),
                       _MM_SHUFFLE(2, 0, 2, 0));
}

// And back: planes x, y, z into o[0..2] in r g b order.
inline void MP_PlanesToRGB4(__m128 x, __m128 y, __m128 z, __m128 o[3])
{
    o[0] = _mm_shuffle_ps(_mm_unpacklo_ps(x, y), _mm_shuffle_ps(z, x, _MM_SHUFFLE(1, 1, 0, 0)),
                          _MM_SHUFFLE(2, 0, 1, 0));
    o[1] = _mm_shuffle_ps(_mm_shuffle_ps(y, z, _MM_SHUFFLE(1, 1, 1, 1)), _mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 2, 2, 2)),
                          _MM_SHUFFLE(2, 0, 2, 0));
    o[2] = _mm_shuffle_ps(_mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 3, 2, 2)), _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 3, 3, 3)),
                          _MM_SHUFFLE(2, 0, 2, 0));
}

// The low 16 bits of each of eight ints (as a scalar (unsigned short)int
// conversion keeps them), packed in order.
inline __m128i MP_PackLow16(__m128i lo, __m128i hi)
{
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16), _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
}
#endif
