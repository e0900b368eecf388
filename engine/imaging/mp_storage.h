#pragma once
// Storage transform of RGB48 images for side files: the interleaved image
// becomes three planes (R, G, B of W * H values each); every whole 8 x 8 block
// of a plane is replaced by its fixed-point DCT, and the coefficients of all
// blocks are grouped by zig-zag position so that equal kinds of values lie
// together before compression. Then follow, per plane, the untransformed
// right strip (columns Wb..W-1 of rows 0..Hb-1) and the bottom rows Hb..H-1
// (Wb, Hb: W and H rounded down to multiples of 8).
//
// Coefficients are stored as round(clamp(F, -32767, 32767)) + 32767, F being
// the orthonormal 2-D DCT-II of the block divided by 64. The transform is
// lossy: decode(encode(image)) differs from the image by a few units on
// smooth content and by some tens on noise.

#include "engine/runtime/mp_defs.h"

#include <cstddef>
#include <cstdint>

// The only storage mode: the block transform above.
#define MP_STORAGE_MODE_DCT 8
// Stored values that no image gives (MP_CheckStoredBuffer).
#define MP_BADSTOREDVALUE (-100)

// In place. Return MP_SUCCESS; MP_OUTOFMEMORY when the scratch buffer cannot
// be had and MP_ZEROPOINTER / MP_BADSIZE for a null image, a side below 1 or
// an unknown mode; the image is then unchanged.
int MP_EncodeBufferForStorage(unsigned short* image, int width, int height, int mode);
int MP_DecodeBufferFromStorage(unsigned short* image, int width, int height, int mode);
// Encodes image into out (W * H * 3 values; out may be image), leaving a
// different image untouched: the same bytes as the in-place encoding.
int MP_EncodeBufferForStorageTo(const unsigned short* image, unsigned short* out, int width, int height, int mode);
// Decodes stored values into out (out may be stored), leaving a different
// source untouched: the same image as the in-place decoding.
int MP_DecodeBufferFromStorageTo(const unsigned short* stored, unsigned short* out, int width, int height, int mode);

// Checks stored values before they are decoded: every block coefficient must
// lie in the range that samples of 0..65535 give at its position (a raw image
// marked as transformed fails at its first DC value below 32767). Strip and
// bottom samples can hold anything. MP_SUCCESS; MP_BADSTOREDVALUE with
// *badIndex (when given) the element index of the first value out of range;
// MP_ZEROPOINTER / MP_BADSIZE for the arguments the transforms refuse.
int MP_CheckStoredBuffer(const unsigned short* stored, int width, int height, int mode, size_t* badIndex);
// Lowest and highest stored value a block coefficient at zig-zag position z
// (0..63) can take.
void MP_StoredCoefficientRange(int z, unsigned short* lowest, unsigned short* highest);

// Block transforms over every whole 8 x 8 block of one width x height plane;
// samples outside the blocks are not touched in the destination. Source and
// destination must be different planes.
void MP_ForwardDCT8x8(const unsigned short* source, unsigned short* destination, int width, int height);
void MP_InverseDCT8x8(const unsigned short* source, unsigned short* destination, int width, int height);

// Zig-zag order of the 64 positions (ITU-T T.81): entry z is row * 8 + column.
extern const uint8_t g_aZigZag8x8[64];
