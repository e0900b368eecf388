#include "engine/imaging/mp_storage.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

const uint8_t g_aZigZag8x8[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace {

constexpr float kSqrtHalf = 0.70710677f;

// Cosine tables over k = u * (2x + 1), u, x = 0..7 (k <= 105), and the same
// values laid out per u over x (and per v over y) for loops across a row.
struct SDctTables
{
    int32_t ci[106];   // trunc(cos(k pi / 16) * 2048)
    float cf[106];     // cos(k pi / 16) * 0.25 * 2^-6 * 2^-11 (forward columns)
    float cg[106];     // cos(k pi / 16) * 2^-11 * 0.25 * 64 (inverse columns)
    int32_t ciRow[8][8];   // ci[u (2x + 1)] at [x][u]
    float ciCol[8][8];     // float(ci[u (2x + 1)]) at [u][x]
    float cfCol[8][8];     // cf[v (2y + 1)] at [v][y]
    float cgCol[8][8];     // cg[v (2y + 1)] at [y][v]

    SDctTables()
    {
        const float pi = 3.1415927f;
        for (int k = 0; k < 106; ++k) {
            const float c = std::cos(float(k) * pi / 16.0f);
            ci[k] = int32_t(c * 2048.0f);
            cf[k] = c * 0.25f * (1.0f / 64.0f) * (1.0f / 2048.0f);
            cg[k] = c * (1.0f / 2048.0f) * 0.25f * 64.0f;
        }
        for (int a = 0; a < 8; ++a)
            for (int b = 0; b < 8; ++b) {
                ciRow[b][a] = ci[a * (2 * b + 1)];
                ciCol[a][b] = float(ci[a * (2 * b + 1)]);
                cfCol[a][b] = cf[a * (2 * b + 1)];
                cgCol[b][a] = cg[a * (2 * b + 1)];
            }
    }
};

const SDctTables& Tables()
{
    static const SDctTables t;
    return t;
}

// Reach of the stored coefficient at each zig-zag position. The forward
// transform is linear in the samples, so its extremes come from a block of 0
// and 65535 picked by the sign of each sample's weight; one unit either side
// covers the rounding of the float sums.
struct SCoefficientRange
{
    unsigned short lowest[64];
    unsigned short highest[64];

    static int Stored(double f)
    {
        f = f < -32767.0 ? -32767.0 : (f > 32767.0 ? 32767.0 : f);
        return int(std::floor(f + 0.5)) + 32767;
    }

    SCoefficientRange()
    {
        const SDctTables& t = Tables();
        for (int z = 0; z < 64; ++z) {
            const int v = g_aZigZag8x8[z] / 8, u = g_aZigZag8x8[z] % 8;
            const double scale = (v == 0 ? double(kSqrtHalf) : 1.0) * (u == 0 ? double(kSqrtHalf) : 1.0);
            double up = 0.0, down = 0.0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const double w = double(t.ci[u * (2 * x + 1)]) * double(t.cf[v * (2 * y + 1)]) * scale * 65535.0;
                    if (w > 0.0)
                        up += w;
                    else
                        down += w;
                }
            const int low = Stored(down) - 1, high = Stored(up) + 1;
            lowest[z] = (unsigned short)(low < 0 ? 0 : low);
            highest[z] = (unsigned short)(high > 65534 ? 65534 : high);
        }
    }
};

const SCoefficientRange& CoefficientRange()
{
    static const SCoefficientRange r;
    return r;
}

struct SPlaneJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
    int blocksX;
};

// The loops run across the eight lanes of a row with every lane's sum taken
// in the same order as one value at a time; an int product converted to float
// equals the float product of the two exact factors (one rounding each).
void ForwardBlock(const SDctTables& t, const unsigned short* src, unsigned short* dst, int width)
{
    float rows[8][8];   // float(T[u][y]) at [y][u]
    for (int y = 0; y < 8; ++y) {
        const unsigned short* s = src + size_t(y) * width;
        int32_t sum[8] = {};
        for (int x = 0; x < 8; ++x) {
            const int32_t v = s[x];
            for (int u = 0; u < 8; ++u)
                sum[u] += v * t.ciRow[x][u];
        }
        for (int u = 0; u < 8; ++u)
            rows[y][u] = float(sum[u]);
    }
    for (int v = 0; v < 8; ++v) {
        const float av = v == 0 ? kSqrtHalf : 1.0f;
        float sum[8] = {};
        for (int y = 0; y < 8; ++y) {
            const float c = t.cfCol[v][y];
            for (int u = 0; u < 8; ++u)
                sum[u] += rows[y][u] * c;
        }
        unsigned short* d = dst + size_t(v) * width;
        for (int u = 0; u < 8; ++u) {
            float f = sum[u] * av * (u == 0 ? kSqrtHalf : 1.0f);
            f = f < -32767.0f ? -32767.0f : (f > 32767.0f ? 32767.0f : f);
            // round half up around the 32767 offset: floor of f + 0.5
            const float h = f + 0.5f;
            int32_t r = int32_t(h);
            r -= float(r) > h ? 1 : 0;
            d[u] = (unsigned short)(r + 32767);
        }
    }
}

void InverseBlock(const SDctTables& t, const unsigned short* src, unsigned short* dst, int width)
{
    float s[8][8];   // S[x][v] at [v][x]
    for (int v = 0; v < 8; ++v) {
        const unsigned short* row = src + size_t(v) * width;
        const float first = float(int32_t(row[0]) - 32767) * 2048.0f * kSqrtHalf;
        float sum[8];
        for (int x = 0; x < 8; ++x)
            sum[x] = first;
        for (int u = 1; u < 8; ++u) {
            const float c = float(int32_t(row[u]) - 32767);
            for (int x = 0; x < 8; ++x)
                sum[x] += c * t.ciCol[u][x];
        }
        for (int x = 0; x < 8; ++x)
            s[v][x] = sum[x];
    }
    for (int y = 0; y < 8; ++y) {
        float g[8];
        for (int x = 0; x < 8; ++x)
            g[x] = s[0][x] * t.cg[0] * kSqrtHalf;
        for (int v = 1; v < 8; ++v) {
            const float c = t.cgCol[y][v];
            for (int x = 0; x < 8; ++x)
                g[x] += s[v][x] * c;
        }
        unsigned short* d = dst + size_t(y) * width;
        for (int x = 0; x < 8; ++x) {
            const float h = g[x] < 0.0f ? 0.0f : (g[x] > 65535.0f ? 65535.0f : g[x]);
            // rounded, so flat and smooth content comes back unchanged
            d[x] = (unsigned short)int32_t(h + 0.5f);
        }
    }
}

// One band = block rows y0 .. y1 - 1.
template <bool Forward>
void DctBand(TaskFuncParams p)
{
    const SPlaneJob& job = *static_cast<const SPlaneJob*>(p.job);
    const SDctTables& t = Tables();
    for (int by = p.y0; by < p.y1; ++by)
        for (int bx = 0; bx < job.blocksX; ++bx) {
            const size_t at = size_t(by) * 8 * job.width + size_t(bx) * 8;
            if (Forward)
                ForwardBlock(t, job.src + at, job.dst + at, job.width);
            else
                InverseBlock(t, job.src + at, job.dst + at, job.width);
        }
}

template <bool Forward>
void RunDct(const unsigned short* src, unsigned short* dst, int width, int height)
{
    if (!src || !dst || width < 8 || height < 8)
        return;
    SPlaneJob job{src, dst, width, width / 8};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(DctBand<Forward>, &tmpl, height / 8);
}

// Stored layout, per plane c at c * W * H: z positions 0..63 (nb values
// each, block order), then the right strip, then the bottom rows. The passes
// below go between that layout and the interleaved image in one sweep each:
// a block is gathered from the pixels, transformed and scattered to its 64
// places (or the reverse), and the strip and bottom samples are copied.
struct SStoredJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
    int height;
    int blocksX;
    int blocksY;
};

// One band = block rows y0 .. y1 - 1, encoding (pixels to stored layout) or
// decoding. The 64 coefficient runs of a block row and channel go through a
// local tile, so the stored layout is read or written as 64 sequential runs
// instead of 64 scattered values per block (memory order only: the same
// values).
template <bool Encode>
void BlocksBand(TaskFuncParams p)
{
    const SStoredJob& job = *static_cast<const SStoredJob*>(p.job);
    const SDctTables& t = Tables();
    const size_t plane = size_t(job.width) * job.height;
    const size_t nb = size_t(job.blocksX) * job.blocksY;
    const int bxs = job.blocksX;
    std::unique_ptr<unsigned short[]> tile(new (std::nothrow) unsigned short[size_t(64) * bxs]);
    unsigned short block[64], coefficients[64];
    for (int by = p.y0; by < p.y1; ++by)
        for (int c = 0; c < 3; ++c) {
            const size_t stored = c * plane + size_t(by) * bxs;
            if (!Encode) {
                for (int z = 0; z < 64; ++z) {
                    const unsigned short* run = job.src + stored + size_t(z) * nb;
                    if (tile)
                        std::memcpy(tile.get() + size_t(z) * bxs, run, size_t(bxs) * sizeof(unsigned short));
                }
            }
            for (int bx = 0; bx < bxs; ++bx) {
                const size_t pixel = (size_t(by) * 8 * job.width + size_t(bx) * 8) * 3 + c;
                if (Encode) {
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < 8; ++x)
                            block[y * 8 + x] = job.src[pixel + (size_t(y) * job.width + x) * 3];
                    ForwardBlock(t, block, coefficients, 8);
                    for (int z = 0; z < 64; ++z) {
                        if (tile)
                            tile[size_t(z) * bxs + bx] = coefficients[g_aZigZag8x8[z]];
                        else
                            job.dst[stored + size_t(z) * nb + bx] = coefficients[g_aZigZag8x8[z]];
                    }
                } else {
                    for (int z = 0; z < 64; ++z)
                        coefficients[g_aZigZag8x8[z]] =
                            tile ? tile[size_t(z) * bxs + bx] : job.src[stored + size_t(z) * nb + bx];
                    InverseBlock(t, coefficients, block, 8);
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < 8; ++x)
                            job.dst[pixel + (size_t(y) * job.width + x) * 3] = block[y * 8 + x];
                }
            }
            if (Encode && tile)
                for (int z = 0; z < 64; ++z)
                    std::memcpy(job.dst + stored + size_t(z) * nb, tile.get() + size_t(z) * bxs,
                                size_t(bxs) * sizeof(unsigned short));
        }
}

// Strip and bottom samples of image rows y0 .. y1 - 1, in either direction.
template <bool Encode>
void EdgeRowsBand(TaskFuncParams p)
{
    const SStoredJob& job = *static_cast<const SStoredJob*>(p.job);
    const size_t plane = size_t(job.width) * job.height;
    const int wb = job.blocksX * 8, hb = job.blocksY * 8, rest = job.width - wb;
    for (int y = p.y0; y < p.y1; ++y) {
        // the strip part of a block row, or a whole bottom row
        const int x0 = y < hb ? wb : 0;
        const size_t at = size_t(wb) * hb + (y < hb ? size_t(y) * rest : size_t(hb) * rest + size_t(y - hb) * job.width);
        for (int c = 0; c < 3; ++c) {
            for (int x = x0; x < job.width; ++x) {
                const size_t pixel = (size_t(y) * job.width + x) * 3 + c;
                const size_t stored = c * plane + at + size_t(x - x0);
                if (Encode)
                    job.dst[stored] = job.src[pixel];
                else
                    job.dst[pixel] = job.src[stored];
            }
        }
    }
}

template <bool Encode>
void Transform(const unsigned short* src, unsigned short* dst, int width, int height)
{
    const bool blocks = width >= 8 && height >= 8;
    SStoredJob job{src, dst, width, height, blocks ? width / 8 : 0, blocks ? height / 8 : 0};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    if (blocks)
        MP_MT_RunBands(BlocksBand<Encode>, &tmpl, job.blocksY);
    // rows with strip samples: all when there is a strip, else the bottom rows
    const int first = blocks && width == job.blocksX * 8 ? job.blocksY * 8 : 0;
    if (first < height)
        MP_MT_RunRowRange(EdgeRowsBand<Encode>, &tmpl, first, height);
}

struct SFree
{
    void operator()(unsigned short* p) const { std::free(p); }
};
using ScratchPtr = std::unique_ptr<unsigned short, SFree>;

// Checks the arguments: false with the engine's code in *result when they
// are refused.
bool CheckTransform(const unsigned short* image, int width, int height, int mode, int* result)
{
    *result = MP_SUCCESS;
    if (!image)
        *result = MP_ZEROPOINTER;
    else if (width < 1 || height < 1 || mode != MP_STORAGE_MODE_DCT)
        *result = MP_BADSIZE;
    return *result == MP_SUCCESS;
}

// Checks the arguments and allocates a scratch of the image's size; null
// with the engine's code in *result when either fails.
ScratchPtr BeginTransform(const unsigned short* image, int width, int height, int mode, int* result)
{
    if (!CheckTransform(image, width, height, mode, result))
        return nullptr;
    ScratchPtr scratch(static_cast<unsigned short*>(MP_AllocLarge(size_t(width) * size_t(height) * 6)));
    if (!scratch)
        *result = MP_OUTOFMEMORY;
    return scratch;
}

}  // namespace

namespace {

// One coefficient run per row of the pass: run r is plane r / 64, zig-zag
// position r % 64, nb values; firstBad[r] receives the index of its first
// value out of range, or SIZE_MAX.
struct SCheckJob
{
    const unsigned short* stored;
    size_t plane;
    size_t nb;
    size_t firstBad[3 * 64];
};

void CheckRunsBand(TaskFuncParams p)
{
    SCheckJob& job = *static_cast<SCheckJob*>(p.job);
    const SCoefficientRange& range = CoefficientRange();
    for (int r = p.y0; r < p.y1; ++r) {
        const int z = r % 64;
        const size_t start = size_t(r / 64) * job.plane + size_t(z) * job.nb;
        const unsigned short low = range.lowest[z], high = range.highest[z];
        job.firstBad[r] = SIZE_MAX;
        for (size_t i = 0; i < job.nb; ++i) {
            const unsigned short value = job.stored[start + i];
            if (value < low || value > high) {
                job.firstBad[r] = start + i;
                break;
            }
        }
    }
}

}  // namespace

void MP_StoredCoefficientRange(int z, unsigned short* lowest, unsigned short* highest)
{
    const SCoefficientRange& range = CoefficientRange();
    z = z < 0 ? 0 : (z > 63 ? 63 : z);
    if (lowest)
        *lowest = range.lowest[z];
    if (highest)
        *highest = range.highest[z];
}

int MP_CheckStoredBuffer(const unsigned short* stored, int width, int height, int mode, size_t* badIndex)
{
    int result = MP_SUCCESS;
    if (!CheckTransform(stored, width, height, mode, &result))
        return result;
    if (width < 8 || height < 8)
        return MP_SUCCESS;   // no blocks: every value is a sample
    SCheckJob job;
    job.stored = stored;
    job.plane = size_t(width) * size_t(height);
    job.nb = size_t(width / 8) * size_t(height / 8);
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(CheckRunsBand, &tmpl, 3 * 64);
    size_t first = SIZE_MAX;
    for (size_t bad : job.firstBad)
        first = bad < first ? bad : first;
    if (first == SIZE_MAX)
        return MP_SUCCESS;
    if (badIndex)
        *badIndex = first;
    return MP_BADSTOREDVALUE;
}

void MP_ForwardDCT8x8(const unsigned short* source, unsigned short* destination, int width, int height)
{
    RunDct<true>(source, destination, width, height);
}

void MP_InverseDCT8x8(const unsigned short* source, unsigned short* destination, int width, int height)
{
    RunDct<false>(source, destination, width, height);
}

// Both directions run as one sweep from a source into a destination; the
// in-place forms go through a scratch copy.
int MP_EncodeBufferForStorageTo(const unsigned short* image, unsigned short* out, int width, int height, int mode)
{
    if (!out)
        return MP_ZEROPOINTER;
    int result = MP_SUCCESS;
    if (out != image) {
        if (!CheckTransform(image, width, height, mode, &result))
            return result;
        Transform<true>(image, out, width, height);
        return MP_SUCCESS;
    }
    const ScratchPtr buffer = BeginTransform(image, width, height, mode, &result);
    if (!buffer)
        return result;
    Transform<true>(image, buffer.get(), width, height);
    std::memcpy(out, buffer.get(), size_t(width) * size_t(height) * 6);
    return MP_SUCCESS;
}

int MP_EncodeBufferForStorage(unsigned short* image, int width, int height, int mode)
{
    return MP_EncodeBufferForStorageTo(image, image, width, height, mode);
}

int MP_DecodeBufferFromStorageTo(const unsigned short* stored, unsigned short* out, int width, int height, int mode)
{
    if (!out)
        return MP_ZEROPOINTER;
    if (out == stored)
        return MP_DecodeBufferFromStorage(out, width, height, mode);
    int result = MP_SUCCESS;
    if (!CheckTransform(stored, width, height, mode, &result))
        return result;
    Transform<false>(stored, out, width, height);
    return MP_SUCCESS;
}

int MP_DecodeBufferFromStorage(unsigned short* image, int width, int height, int mode)
{
    int result = MP_SUCCESS;
    const ScratchPtr buffer = BeginTransform(image, width, height, mode, &result);
    if (!buffer)
        return result;
    std::memcpy(buffer.get(), image, size_t(width) * size_t(height) * 6);
    Transform<false>(buffer.get(), image, width, height);
    return MP_SUCCESS;
}
