#pragma once
// Shake reduction: the radius series of the kernel sharpen drivers, the
// shared noise-weight table and the neighbour-difference detail map.

// Radius series of the multi-scale drivers: u0 = (kmax - 1) s0 ps + 1, then
// u * v with v = s3 * 0.6 + 0.2 while the next member is at least 1.4.
// distinct counts the members whose truncated radius is at least 1 and
// differs from the member before. Sliders are read within 0..1 and the
// preview factor within 0..64.
#define MP_KERNEL_SERIES_MAX 64
struct MP_KernelSeries
{
    int count;
    int distinct;
    float radius[MP_KERNEL_SERIES_MAX];
};
MP_KernelSeries MP_calcKernelSeries(float s0, float s3, float previewScale, int kmax);

// Radius t of the local kernel sharpen (1..16) for slider s0 and preview factor ps.
int MP_calcLocalKernelRadius(float s0, float previewScale);

// The noise-weight table T[i] = 1 - n + n sqrt(i / 65535) of the sharpening
// drivers, the n it was last built for (-1 before the first build) and the
// number of builds so far.
const float* MP_GetKernelNoiseTable();
float MP_GetKernelNoiseValue();
int MP_GetKernelNoiseBuildCount();

// Detail of a grey16 plane as the mean absolute difference k to its eight
// neighbours (edges clamped): trunc(sqrt(k / 65535) * 65535), in the given
// number of row bands.
void MP_MT_CalcGrey16NeighbourDifference(int bands, int width, int height, const unsigned short* grey,
                                         unsigned short* detail);
