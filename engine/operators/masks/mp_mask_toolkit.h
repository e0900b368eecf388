#pragma once
// Functions on grey16 maps shared by the mask operators and the pipeline.

// Blends processed in place toward previous through mask (all RGB48 or
// grey16 of width x height): per channel, with w = mask >> 2,
// processed = (processed * w + previous * (16384 - w)) >> 14. Where the mask
// is 0 the previous pixel is kept exactly. Nothing when a pointer is null.
void MP_MT_BlendRGB48ByGrey16Mask(int width, int height, const unsigned short* previous,
                                  unsigned short* processed, const unsigned short* mask);
