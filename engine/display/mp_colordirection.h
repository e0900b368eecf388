#pragma once
// Direction-colour table: entry [i][j][k] (index i * 1024 + j * 32 + k) is the
// normalised direction of the colour (i, j, k) / 32 as 0x00RRGGBB, i.e. its
// chromaticity independent of brightness. Index it with the top five bits of
// each 16-bit channel: [R >> 11][G >> 11][B >> 11].

#define MP_COLOR_DIRECTION_STEPS 32

extern unsigned int MP_color_direction_table[MP_COLOR_DIRECTION_STEPS * MP_COLOR_DIRECTION_STEPS
                                             * MP_COLOR_DIRECTION_STEPS];

void MP_InitColorDirectionTable();
