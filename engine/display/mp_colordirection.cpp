/*
 * Fills a 32 x 32 x 32 lookup table with normalised colour directions; until
 * MP_InitColorDirectionTable has run, all its entries are 0.
 */
#include "engine/display/mp_colordirection.h"

#include <cmath>

unsigned int MP_color_direction_table[MP_COLOR_DIRECTION_STEPS * MP_COLOR_DIRECTION_STEPS
                                      * MP_COLOR_DIRECTION_STEPS];

void MP_InitColorDirectionTable()
{
    const float n = float(MP_COLOR_DIRECTION_STEPS);
    unsigned int* out = MP_color_direction_table;
    for (int i = 0; i < MP_COLOR_DIRECTION_STEPS; ++i)
        for (int j = 0; j < MP_COLOR_DIRECTION_STEPS; ++j)
            for (int k = 0; k < MP_COLOR_DIRECTION_STEPS; ++k) {
                const float r = float(i) / n, g = float(j) / n, b = float(k) / n;
                // The 0.001 avoids a division by zero for black, which stays 0, and keeps pure
                // colours just below full scale: (31, 0, 0) gives red 254.
                const float e = 1.0f / (sqrtf(r * r + g * g + b * b) + 0.001f);
                const unsigned int R = unsigned(int(255.0f * r * e));
                const unsigned int G = unsigned(int(255.0f * g * e));
                const unsigned int B = unsigned(int(255.0f * b * e));
                *out++ = (R << 16) | (G << 8) | B;
            }
}
