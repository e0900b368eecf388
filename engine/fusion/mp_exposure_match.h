#pragma once
// Exposure matching: a gamma curve that brings an exposure's mean luminance to
// a target, searched on a reduced copy of its preview and then applied to its
// full-size and preview images.

#include <cstdint>

struct MP_Params;

// Maps every channel through t[i] = trunc((i / 65535)^e * 65535) with
// e = (1.5 - p[1][0])^1.3 / (1.5 - p[0][0])^1.3 (src and dst may be one
// buffer). Returns 0, MP_OUTOFMEMORY when the table cannot be had,
// MP_ZEROPOINTER for a missing buffer or record. An exponent that is not a
// positive finite number (p[0][0] or p[1][0] at or above 1.5) changes nothing.
int MP_ApplyExposureGamma(int width, int height, const uint16_t* src, uint16_t* dst,
                          const MP_Params* params);

// The bisection over u = 0.5 +- k / 1024 (k from 512 in halving steps, at most
// ten trials, fewer once a trial lands within 0.0001 of the target) on a
// reduced image. Returns the best u (0.5 when no trial came closer than the
// current mean); trialU (room for 10, may be null) and *trials (may be null)
// receive the tried values. MP_OUTOFMEMORY is reported through *trials = -1.
float MP_SearchExposureGamma(int width, int height, const uint16_t* reduced, float current,
                             float target, float* trialU, int* trials);

// Reduces the preview to a quarter of its sides (at least 2 x 2), searches the
// curve and applies the best one in place to both images. Returns 0,
// MP_OUTOFMEMORY (nothing changed), MP_ZEROPOINTER or MP_BADSIZE.
int MP_MatchExposureLuminance(int fullWidth, int fullHeight, int previewWidth, int previewHeight,
                              float current, float target, uint16_t* full, uint16_t* preview);
