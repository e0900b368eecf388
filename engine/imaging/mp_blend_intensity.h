#pragma once
// Intensity blending of an operator chain's result against the image it
// started from, in row bands on the task pool.

// Every sample of processed becomes c + factor * (r - c), c the sample of
// copy and r that of processed, rounded and clamped to 0..65535. factor 1
// keeps processed, 0 returns to copy, 2 doubles the change. Nothing for a
// null buffer or an empty size.
void MP_MT_BlendIntensity(const unsigned short* copy, unsigned short* processed, int width, int height,
                          float factor);
