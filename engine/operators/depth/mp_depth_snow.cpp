// Snow cover: flakes fall from the top edge through the scene of the depth
// map, drifting sideways, until their height meets the depth under them;
// a flake sprite is then drawn where each one settled, far to near, and the
// result is layered over the photograph.

#include "engine/operators/depth/mp_depth_structure.h"

#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Holds one run's inputs and buffers in a static record that the band functions share.
// MP_calcPixel3dsnowcover fills it in stages: atlas and pyramid before SnowPyramidBand, then
// boxes, grid and image pointers before SnowDrawBand. While drawing, the bands only read the
// record and write through scratch, each to its own rows.
struct SSnowRun
{
    const uint32_t* packed;
    int aw;
    uint32_t* pyramid;
    // Two bytes a pixel, written by MP_SnowFall: the sprite number plus one, with 0 for no flake,
    // then the depth bucket.
    const unsigned char* grid;
    SDepthBox box[MP_DEPTH_BUCKETS];
    const unsigned short* source;
    unsigned short* scratch;
    int width, height;
    float I, g, psf;
    int exposure;
    int mode;
};
SSnowRun s_snow;

// The band range counts sprites here, not image rows: the caller passes 16 as the height. Each
// sprite writes its own stretch of the pyramid.
void SnowPyramidBand(TaskFuncParams t)
{
    const SSnowRun& r = s_snow;
    for (int sprite = t.y0; sprite < t.y1; ++sprite)
        for (int s = 1; s <= MP_SPRITE_SIZE; ++s)
            MP_BuildSpriteLevel(r.packed, r.aw, sprite, s, r.pyramid + MP_SpriteLevelOffset(sprite, s));
}

// Every band walks buckets, rows and columns in the same order and clips each sprite to its own
// rows, so overlapping flakes stack alike on both sides of a band edge and the split into bands
// does not alter the picture.
void SnowDrawBand(TaskFuncParams t)
{
    const SSnowRun& r = s_snow;
    const int W = r.width, H = r.height;
    const int b0 = t.y0, b1 = t.y1;
    const int a = static_cast<int>((1.0f - r.I) * 256.0f);
    const float sig = std::pow(r.psf, 0.4f) * r.g * 128.0f;
    const int e = r.exposure;
    for (int k = 0; k < MP_DEPTH_BUCKETS; ++k) {
        const SDepthBox& bx = r.box[k];
        // A flake anchored outside the band can reach into it, so the scan is widened by 128 rows
        // each way; a sprite is at most 128 high and centred on its cell.
        const int yEnd = MP_Min(b1 + 128, bx.y1 + 1);
        for (int y = MP_Max(bx.y0, b0 - 128); y < yEnd; ++y) {
            for (int x = bx.x0; x <= bx.x1; ++x) {
                const unsigned char* cell = r.grid + (static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)) * 2;
                // An empty cell also holds bucket 0, so the sprite byte has to be tested too.
                if (cell[1] != k || cell[0] == 0)
                    continue;
                // Side length in pixels, growing with nearness. With sig = 64 and k = 32 the root
                // is 0.5, so jf = 64 * 0.55 = 35.2 and J = 35.
                const float jf = sig * (std::sqrt(static_cast<float>(k) / 128.0f) * 0.9f + 0.1f);
                // The pyramid ends at 128.
                const int J = jf > 0.0f ? (jf < 128.0f ? static_cast<int>(jf) : 128) : 0;
                if (J <= 0)
                    continue;
                long long sum = 0, n = 0;
                // Brightness is averaged over x - 8 to x + 8 for J = 64, cut at the image edges.
                // It is read from source, so flakes already drawn do not influence it.
                const int ry0 = y - (J >> 3), rx0 = x - (J >> 3);
                for (int yy = MP_Max(0, ry0); yy <= MP_Min(H - 1, ry0 + (J >> 2)); ++yy)
                    for (int xx = MP_Max(0, rx0); xx <= MP_Min(W - 1, rx0 + (J >> 2)); ++xx) {
                        const unsigned short* p = r.source + (static_cast<std::size_t>(yy) * static_cast<std::size_t>(W) + static_cast<std::size_t>(xx)) * 3;
                        sum += p[0] + 2 * p[1] + p[2];
                        ++n;
                    }
                const long long N = n > 0 ? (sum >> 2) / n : 0;
                // Pulls the measured brightness towards mid-grey by e / 256. With N = 20000 and e
                // = 128 the result is (20000 * 128 + 4194240) >> 8 = 26383; with e = 0 it is N.
                const long long beta = (N * (256 - e) + ((static_cast<long long>(e) * 65535) >> 1)) >> 8;
                const uint32_t* level = r.pyramid + MP_SpriteLevelOffset(cell[0] - 1, J);
                const int x0 = x - (J >> 1), y0 = y - (J >> 1);
                const int i0 = MP_Max(0, MP_Max(b0, 0) - y0), i1 = MP_Min(J, MP_Min(b1, H) - y0);
                const int j0 = MP_Max(0, -x0), j1 = MP_Min(J, W - x0);
                for (int i = i0; i < i1; ++i) {
                    const uint32_t* cells = level + static_cast<std::size_t>(i) * static_cast<std::size_t>(J);
                    if (cells[0] == 0xFFFFFFFFu)
                        continue;
                    unsigned short* row = r.scratch + static_cast<std::size_t>(y0 + i) * static_cast<std::size_t>(W) * 3;
                    for (int j = j0; j < j1; ++j) {
                        const uint32_t V = cells[j];
                        const int X = static_cast<int>(V >> 24) + a;
                        if (X >= 255)
                            continue;
                        const long long c[3] = {static_cast<long long>((V >> 16) & 255u) << 8,
                                                static_cast<long long>((V >> 8) & 255u) << 8,
                                                static_cast<long long>(V & 255u) << 8};
                        unsigned short* px = row + static_cast<std::size_t>(x0 + j) * 3;
                        if (r.mode == 0) {
                            // 256 - X is the opacity. For an opaque cell with X = 0 and beta =
                            // 32768, h is 128, and a colour byte of 200 gives 200 * 128 = 25600.
                            const long long h = ((256 - X) * beta) >> 16;
                            for (int ch = 0; ch < 3; ++ch)
                                px[ch] = static_cast<unsigned short>(MP_Min(65535LL, (X * px[ch] + c[ch] * h) >> 8));
                        } else {
                            const long long h = ((256 - X) * beta * 2) >> 16;
                            for (int ch = 0; ch < 3; ++ch)
                                px[ch] = static_cast<unsigned short>(MP_Min(65535LL, (c[ch] * h + X * px[ch]) >> 8));
                        }
                    }
                }
            }
        }
    }
}

void SnowBlendBand(TaskFuncParams t)
{
    MP_DepthEffectBlendRows(t, s_snow.scratch, 6);
}

// Owns the MP_Alloc buffers and the held image slot, so each early return gives them back. A slot
// of -1 means none is held.
struct SSnowBuffers
{
    int slot = -1;
    uint32_t* packed = nullptr;
    int* col = nullptr;
    int* row = nullptr;
    unsigned short* zcol = nullptr;
    uint32_t* pyramid = nullptr;
    unsigned char* grid = nullptr;
    ~SSnowBuffers()
    {
        MP_Free(packed);
        MP_Free(col);
        MP_Free(row);
        MP_Free(zcol);
        MP_Free(pyramid);
        MP_Free(grid);
        if (slot >= 0)
            MP_ReleaseImageSlot(slot);
    }
};

}  // namespace

// Drops F flakes one after another and returns how many settled. The seed is fixed and a flake
// uses as many random numbers as its course requires, so adding, removing or reordering an
// MP_Random call changes the flakes after it.
int MP_SnowFall(unsigned char* grid, const unsigned short* zcol, const int* col, const int* row, int W, int H, int F,
                SDepthBox* box, bool progress)
{
    std::memset(grid, 0, static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 2);
    // Inverted boxes: x0 > x1 stands for a bucket without flakes, and the first flake sets all
    // four sides through min and max.
    for (int k = 0; k < MP_DEPTH_BUCKETS; ++k)
        box[k] = {W, H, 0, 0};
    MP_SetRandomSeed(0x12345678);
    // Positions are in 1/16384 pixel, and the drift unit shrinks as the width grows: W = 4000
    // gives u = 5, so the strongest drift, 511 * 5, moves a flake about 0.16 pixel a row.
    const int64_t u = 16383 / W + 1;
    auto depth = [&](int64_t x, int y) {
        return static_cast<int>(zcol[static_cast<std::size_t>(col[x]) + static_cast<std::size_t>(row[y])]);
    };
    int settled = 0;
    for (int k = 0; k < F; ++k) {
        if (progress && (k & 0xFFFF) == 0)
            MP_ReportKernelProgress(0.1f + 0.7f * static_cast<float>(k) / static_cast<float>(F));
        const int c0 = MP_Random() % W;
        const int q = MP_Random() & 0x7fff;
        int L = 2 * q + ((2 * q) >> 3);
        int64_t drift = static_cast<int64_t>(MP_Random() & 0x1ff) * u;
        if (k & 1)
            drift = -drift;
        // Height lost per row, at most about an eighth of the depth range over the whole fall: H =
        // 1000 gives 8 or 7. From H = 8191 on it is 0 and the height stays constant.
        const int phi = (65535 / ((MP_Random() & 31) + H + 1)) >> 3;
        const int s = (MP_Random() & 15) + 1;
        int64_t X = static_cast<int64_t>(c0) * 16384;
        int r = 0;
        int z = depth(c0, 0);
        if (L >= z - 2560 && L <= z + 256)
            continue;  // starts inside the surface
        bool landed = false;
        for (;;) {
            ++r;
            X += drift;
            // The sign is tested apart because the division rounds towards zero: X = -1 would
            // otherwise count as column 0.
            if (X < 0 || X / 16384 >= W)
                break;
            L -= phi;
            // Must precede the lookup, since row has H entries.
            if (r >= H)
                break;
            z = depth(X / 16384, r);
            // Contact is a window, not a crossing. With z = 30000 a flake lands at heights 27440
            // to 30256; higher, it is still in front, and lower, it passes behind this surface and
            // may land further down.
            if (L >= z - 2560 && L <= z + 256) {
                landed = true;
                break;
            }
        }
        if (!landed || L <= 256)
            continue;
        const int P = MP_Clamp(static_cast<int>(X / 16384) + (MP_Random() & 7) - 3, 0, W - 1);
        const int Q = MP_Min(r + (MP_Random() & 3), H - 1);
        unsigned char* cell = grid + (static_cast<std::size_t>(Q) * static_cast<std::size_t>(W) + static_cast<std::size_t>(P)) * 2;
        if (cell[0] != 0)
            continue;  // taken
        const int bucket = L >> 9;  // at most 143: a byte
        cell[0] = static_cast<unsigned char>(s);
        cell[1] = static_cast<unsigned char>(bucket);
        ++settled;
        if (bucket < MP_DEPTH_BUCKETS) {
            SDepthBox& b = box[bucket];
            b.x0 = MP_Min(b.x0, P);
            b.y0 = MP_Min(b.y0, Q);
            b.x1 = MP_Max(b.x1, P);
            b.y1 = MP_Max(b.y1, Q);
        }
    }
    return settled;
}

// The order matters: sprites are packed and reduced first, then the flakes fall, then SnowDrawBand
// draws them into scratch, and only after that pass does SnowBlendBand layer scratch over the
// source.
int MP_calcPixel3dsnowcover(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    if (MP_DepthMapCheck(params) != MP_SUCCESS)
        return -1;
    // Declared before buf, so buf is destroyed first and its buffers and slot are given back
    // before the lock goes.
    MP_OperatorLock lock;
    SSnowBuffers buf;
    // The slider holds the type number itself; the 0.05 keeps a value such as 1.9999 from being
    // cut to 1.
    const int type = static_cast<int>(MP_SliderValue(params, 0) + 0.05f);
    MP_ImageSlotView view{};
    if (!MP_HoldImageSlot(193 + type, &view))
        return -1;
    buf.slot = 193 + type;
    // The 16 sprites need 512 x 512 pixels.
    if (!view.data || view.bytesPerPixel != 6 || view.width < 512 || view.height < 512)
        return -1;
    const int aw = view.width, ah = view.height;
    const int dw = params->depthmapwidth, dh = params->depthmapheight;

    SSnowRun& r = s_snow;
    r.g = MP_SliderValue(params, 2);
    r.I = MP_SliderValue(params, 3);
    if (type == 0 || type == 1)
        r.I *= 0.3f - r.g * 0.25f;
    r.mode = (type == 0 || type == 1) ? 1 : 0;
    r.exposure = static_cast<int>(MP_SliderValue(params, 4) * 128.0f);
    r.psf = params->previewscalingfactor;
    // At most a million flakes, whatever the record holds.
    const float fc = r.psf * r.psf * MP_SliderValue(params, 1) * 1000000.0f;
    // fc grows with the square of the preview scale, which keeps the density per area: an amount
    // of 0.4 gives 400000 flakes at full size and 100000 at half size. A NaN ends as 0.
    const int F = fc > 0.0f ? (fc < 1000000.0f ? static_cast<int>(fc) : 1000000) : 0;

    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    unsigned short* scratch = static_cast<unsigned short*>(MP_GetBuffer(pixels * 6u));
    buf.packed = static_cast<uint32_t*>(MP_Alloc(static_cast<std::uint64_t>(aw) * static_cast<std::uint64_t>(ah) * 4u));
    buf.col = static_cast<int*>(MP_Alloc(static_cast<std::uint64_t>(width) * sizeof(int)));
    buf.row = static_cast<int*>(MP_Alloc(static_cast<std::uint64_t>(height) * sizeof(int)));
    buf.zcol = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(dw) * static_cast<std::uint64_t>(dh) * 2u));
    buf.pyramid = static_cast<uint32_t*>(MP_Alloc(MP_SPRITE_PYRAMID_CELLS * 16u * 4u));
    buf.grid = static_cast<unsigned char*>(MP_Alloc(pixels * 2u));
    if (!scratch || !buf.packed || !buf.col || !buf.row || !buf.zcol || !buf.pyramid || !buf.grid)
        return -1;

    std::memcpy(scratch, source, static_cast<std::size_t>(pixels) * 6u);
    MP_FrameBeginJob(width, height, source, dest, params, 5, 6);
    const unsigned short* A = static_cast<const unsigned short*>(view.data);
    const std::size_t an = static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah);
    for (std::size_t i = 0; i < an; ++i)
        buf.packed[i] = (static_cast<uint32_t>(A[3 * i] >> 8) << 16) | (static_cast<uint32_t>(A[3 * i + 1] >> 8) << 8) |
                        static_cast<uint32_t>(A[3 * i + 2] >> 8);
    r.packed = buf.packed;
    r.aw = aw;
    r.pyramid = buf.pyramid;
    MP_StructureRunSinglePass(SnowPyramidBand, params, &g_OperatorJob, 16, 16);

    // Column-major depth: the rows under a falling flake are adjacent.
    for (int x = 0; x < width; ++x)
        buf.col[x] = MP_Clamp(static_cast<int>(static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(width)), 0, dw - 1) * dh;
    for (int y = 0; y < height; ++y)
        buf.row[y] = MP_Clamp(static_cast<int>(static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(height)), 0, dh - 1);
    for (int c = 0; c < dw; ++c)
        for (int y = 0; y < dh; ++y)
            buf.zcol[static_cast<std::size_t>(c) * static_cast<std::size_t>(dh) + static_cast<std::size_t>(y)] =
                params->depthmap[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(c)) * 3 + 1];
    MP_FillSpriteRandomTable();
    MP_ReportKernelProgress(0.1f);

    MP_SnowFall(buf.grid, buf.zcol, buf.col, buf.row, width, height, F, r.box, true);
    MP_ReportKernelProgress(0.8f);

    r.grid = buf.grid;
    r.source = source;
    r.scratch = scratch;
    r.width = width;
    r.height = height;
    MP_StructureRunSinglePass(SnowDrawBand, params, &g_OperatorJob, height, MP_GetThreadCount());
    MP_ReportKernelProgress(0.95f);
    MP_StructureRunPasses(SnowBlendBand, params, &g_OperatorJob, height, eSC_NONE);
    MP_ReportKernelProgress(1.0f);
    return MP_FrameAbortCode();
}
