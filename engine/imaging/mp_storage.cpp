#include "engine/imaging/mp_storage.h"

#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

const uint8_t g_aZigZag8x8[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace {

constexpr float kSqrtHalf = 0.70710677f;

// Cosine tables over k = u * (2x + 1), u, x = 0..7 (k <= 105).
struct SDctTables
{
    int32_t ci[106];   // trunc(cos(k pi / 16) * 2048)
    float cf[106];     // cos(k pi / 16) * 0.25 * 2^-6 * 2^-11 (forward columns)
    float cg[106];     // cos(k pi / 16) * 2^-11 * 0.25 * 64 (inverse columns)

    SDctTables()
    {
        const float pi = 3.1415927f;
        for (int k = 0; k < 106; ++k) {
            const float c = std::cos(float(k) * pi / 16.0f);
            ci[k] = int32_t(c * 2048.0f);
            cf[k] = c * 0.25f * (1.0f / 64.0f) * (1.0f / 2048.0f);
            cg[k] = c * (1.0f / 2048.0f) * 0.25f * 64.0f;
        }
    }
};

const SDctTables& Tables()
{
    static const SDctTables t;
    return t;
}

struct SPlaneJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
    int blocksX;
};

void ForwardBlock(const SDctTables& t, const unsigned short* src, unsigned short* dst, int width)
{
    int32_t rows[8][8];   // T[u][y]
    for (int y = 0; y < 8; ++y) {
        const unsigned short* s = src + size_t(y) * width;
        for (int u = 0; u < 8; ++u) {
            int32_t sum = 0;
            for (int x = 0; x < 8; ++x)
                sum += int32_t(s[x]) * t.ci[u * (2 * x + 1)];
            rows[u][y] = sum;
        }
    }
    for (int v = 0; v < 8; ++v) {
        const float av = v == 0 ? kSqrtHalf : 1.0f;
        unsigned short* d = dst + size_t(v) * width;
        for (int u = 0; u < 8; ++u) {
            float sum = 0.0f;
            for (int y = 0; y < 8; ++y)
                sum += float(rows[u][y]) * t.cf[v * (2 * y + 1)];
            float f = sum * av * (u == 0 ? kSqrtHalf : 1.0f);
            f = f < -32767.0f ? -32767.0f : (f > 32767.0f ? 32767.0f : f);
            // round half up around the 32767 offset
            d[u] = (unsigned short)(int32_t(std::floor(f + 0.5f)) + 32767);
        }
    }
}

void InverseBlock(const SDctTables& t, const unsigned short* src, unsigned short* dst, int width)
{
    float s[8][8];   // S[x][v]
    for (int v = 0; v < 8; ++v) {
        const unsigned short* row = src + size_t(v) * width;
        int32_t c[8];
        for (int u = 0; u < 8; ++u)
            c[u] = int32_t(row[u]) - 32767;
        for (int x = 0; x < 8; ++x) {
            float sum = float(c[0]) * 2048.0f * kSqrtHalf;
            for (int u = 1; u < 8; ++u)
                sum += float(c[u] * t.ci[u * (2 * x + 1)]);
            s[x][v] = sum;
        }
    }
    for (int y = 0; y < 8; ++y) {
        unsigned short* d = dst + size_t(y) * width;
        for (int x = 0; x < 8; ++x) {
            float g = s[x][0] * t.cg[0] * kSqrtHalf;
            for (int v = 1; v < 8; ++v)
                g += s[x][v] * t.cg[v * (2 * y + 1)];
            g = g < 0.0f ? 0.0f : (g > 65535.0f ? 65535.0f : g);
            // rounded, so flat and smooth content comes back unchanged
            d[x] = (unsigned short)(g + 0.5f);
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

// Grouped layout of one plane: z positions 0..63 (each nb values), then the
// right strip, then the bottom rows.
struct SGroupJob
{
    unsigned short* blocks;   // plane in block layout
    unsigned short* grouped;  // plane in grouped layout
    int width;
    int blocksX;
    int blocksY;
    bool scatter;             // grouped -> blocks when set
};

void GroupBand(TaskFuncParams p)
{
    const SGroupJob& job = *static_cast<const SGroupJob*>(p.job);
    const size_t nb = size_t(job.blocksX) * job.blocksY;
    for (int z = p.y0; z < p.y1; ++z) {
        const int row = g_aZigZag8x8[z] >> 3, col = g_aZigZag8x8[z] & 7;
        unsigned short* g = job.grouped + size_t(z) * nb;
        for (int by = 0; by < job.blocksY; ++by) {
            unsigned short* b = job.blocks + (size_t(by) * 8 + row) * job.width + col;
            for (int bx = 0; bx < job.blocksX; ++bx, ++g) {
                if (job.scatter)
                    b[size_t(bx) * 8] = *g;
                else
                    *g = b[size_t(bx) * 8];
            }
        }
    }
}

void GroupPlane(unsigned short* blocks, unsigned short* grouped, int width, int height, bool scatter)
{
    const int wb = width >= 8 && height >= 8 ? width & ~7 : 0;
    const int hb = width >= 8 && height >= 8 ? height & ~7 : 0;
    SGroupJob job{blocks, grouped, width, wb / 8, hb / 8, scatter};
    size_t at = size_t(wb) * hb;
    if (wb > 0) {
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(GroupBand, &tmpl, 64);
    }
    // right strip of the block rows, then the bottom rows
    const int rest = width - wb;
    for (int y = 0; y < hb && rest > 0; ++y, at += rest) {
        unsigned short* b = blocks + size_t(y) * width + wb;
        if (scatter)
            std::memcpy(b, grouped + at, size_t(rest) * 2);
        else
            std::memcpy(grouped + at, b, size_t(rest) * 2);
    }
    const size_t tail = size_t(height - hb) * width;
    if (scatter)
        std::memcpy(blocks + size_t(hb) * width, grouped + at, tail * 2);
    else
        std::memcpy(grouped + at, blocks + size_t(hb) * width, tail * 2);
}

struct SInterleaveJob
{
    unsigned short* pixels;   // interleaved RGB48
    unsigned short* planes;   // three planes
    int width;
    size_t planeSize;
    bool toPixels;
};

void InterleaveBand(TaskFuncParams p)
{
    const SInterleaveJob& job = *static_cast<const SInterleaveJob*>(p.job);
    const size_t first = size_t(p.y0) * job.width, end = size_t(p.y1) * job.width;
    unsigned short* r = job.planes;
    unsigned short* g = r + job.planeSize;
    unsigned short* b = g + job.planeSize;
    for (size_t i = first; i < end; ++i) {
        unsigned short* px = job.pixels + i * 3;
        if (job.toPixels) {
            px[0] = r[i];
            px[1] = g[i];
            px[2] = b[i];
        } else {
            r[i] = px[0];
            g[i] = px[1];
            b[i] = px[2];
        }
    }
}

void Interleave(unsigned short* pixels, unsigned short* planes, int width, int height, bool toPixels)
{
    SInterleaveJob job{pixels, planes, width, size_t(width) * height, toPixels};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(InterleaveBand, &tmpl, height);
}

struct SFree
{
    void operator()(unsigned short* p) const { std::free(p); }
};
using ScratchPtr = std::unique_ptr<unsigned short, SFree>;

// Checks the arguments and allocates a scratch of the image's size; null
// with the engine's code in *result when either fails.
ScratchPtr BeginTransform(const unsigned short* image, int width, int height, int mode, int* result)
{
    *result = MP_SUCCESS;
    if (!image)
        *result = MP_ZEROPOINTER;
    else if (width < 1 || height < 1 || mode != MP_STORAGE_MODE_DCT)
        *result = MP_BADSIZE;
    if (*result != MP_SUCCESS)
        return nullptr;
    ScratchPtr scratch(static_cast<unsigned short*>(std::malloc(size_t(width) * size_t(height) * 6)));
    if (!scratch)
        *result = MP_OUTOFMEMORY;
    return scratch;
}

}  // namespace

void MP_ForwardDCT8x8(const unsigned short* source, unsigned short* destination, int width, int height)
{
    RunDct<true>(source, destination, width, height);
}

void MP_InverseDCT8x8(const unsigned short* source, unsigned short* destination, int width, int height)
{
    RunDct<false>(source, destination, width, height);
}

int MP_EncodeBufferForStorage(unsigned short* image, int width, int height, int mode)
{
    int result = MP_SUCCESS;
    const ScratchPtr buffer = BeginTransform(image, width, height, mode, &result);
    if (!buffer)
        return result;
    unsigned short* scratch = buffer.get();
    const size_t plane = size_t(width) * size_t(height);
    // planes into the scratch and over the image, blocks transformed into the image
    Interleave(image, scratch, width, height, false);
    std::memcpy(image, scratch, plane * 3 * sizeof(unsigned short));
    for (int c = 0; c < 3; ++c)
        MP_ForwardDCT8x8(scratch + c * plane, image + c * plane, width, height);
    for (int c = 0; c < 3; ++c)
        GroupPlane(image + c * plane, scratch + c * plane, width, height, false);
    std::memcpy(image, scratch, plane * 3 * sizeof(unsigned short));
    return MP_SUCCESS;
}

int MP_DecodeBufferFromStorage(unsigned short* image, int width, int height, int mode)
{
    int result = MP_SUCCESS;
    const ScratchPtr buffer = BeginTransform(image, width, height, mode, &result);
    if (!buffer)
        return result;
    unsigned short* scratch = buffer.get();
    const size_t plane = size_t(width) * size_t(height);
    for (int c = 0; c < 3; ++c)
        GroupPlane(scratch + c * plane, image + c * plane, width, height, true);
    std::memcpy(image, scratch, plane * 3 * sizeof(unsigned short));
    for (int c = 0; c < 3; ++c)
        MP_InverseDCT8x8(image + c * plane, scratch + c * plane, width, height);
    Interleave(image, scratch, width, height, true);
    return MP_SUCCESS;
}
