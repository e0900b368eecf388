// Depth structure sprites: pictures from a 4 x 4 atlas strewn over the parts
// of the scene within a depth band, far to near, larger where the scene is
// near, hidden behind nearer parts, tinted by the local brightness, then
// layered over the photograph. Random values come from a table indexed by a
// position hash, so the bands do not depend on each other.

#include "engine/operators/depth/mp_depth_structure.h"

#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Key colour of the atlas: such a pixel is see-through and stays out of the averages. Mask with
// 0xFFFFFF before comparing, because the top byte may hold a run length.
constexpr uint32_t kMagenta = 0xFF00FFu;

// State of one run, shared by the band functions through the static s_sprite.
// MP_calcPixel3dstructure completes it before PlacementBand starts; that pass reads it and writes
// only through scratch, each band to its own rows.
struct SSpriteRun
{
    const uint32_t* packed;   // atlas, one integer a pixel
    int aw;
    const uint32_t* pyramid;  // null: direct averaging from the atlas
    const unsigned short* z;  // depth copy
    const int* col;           // image column -> depth column
    const int* row;           // image row -> depth row * dw
    SDepthBox box[MP_DEPTH_BUCKETS];
    const unsigned short* source;
    unsigned short* scratch;
    int width, height;
    float T, rho, delta, g, I;
    int mode;
    float psf;
};
SSpriteRun s_sprite;

inline int Z16(const SSpriteRun& r, int x, int y)
{
    return r.z[static_cast<std::size_t>(r.row[y]) + static_cast<std::size_t>(r.col[x])];
}

inline uint32_t AtlasPixel(const SSpriteRun& r, int sprite, int row, int col)
{
    return r.packed[static_cast<std::size_t>(128 * (sprite / 4) + row) * static_cast<std::size_t>(r.aw) +
                    static_cast<std::size_t>(128 * (sprite % 4) + col)];
}

// The range t.y0 to t.y1 counts sprites, and each fills its own levels. The record holds the
// pyramid as const for its readers, so this writer casts that away.
void PyramidBand(TaskFuncParams t)
{
    const SSpriteRun& r = s_sprite;
    uint32_t* pyr = const_cast<uint32_t*>(r.pyramid);
    for (int sprite = t.y0; sprite < t.y1; ++sprite)
        for (int s = 1; s <= MP_SPRITE_SIZE; ++s)
            MP_BuildSpriteLevel(r.packed, r.aw, sprite, s, pyr + MP_SpriteLevelOffset(sprite, s));
}

// Integer-quarter window mean of (R + 2G + B) / 4 around (x, y).
int LocalBrightness(const SSpriteRun& r, int x, int y, int E)
{
    // Samples a square half the sprite wide on a coarse grid: E = 64 starts 16 pixels up and left
    // and steps by 9, so offsets 0, 9, 18 and 27 give 16 samples instead of 1089.
    const int y0 = y - E / 4, x0 = x - E / 4;
    const int step = (E >> 3) + 1;
    long long sum = 0;
    long long n = 0;
    for (int yy = y0; yy <= y0 + E / 2; yy += step) {
        if (yy < 0 || yy >= r.height)
            continue;
        for (int xx = x0; xx <= x0 + E / 2; xx += step) {
            if (xx < 0 || xx >= r.width)
                continue;
            const unsigned short* p = r.source + (static_cast<std::size_t>(yy) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(xx)) * 3;
            sum += p[0] + 2 * p[1] + p[2];
            ++n;
        }
    }
    return n > 0 ? static_cast<int>((sum >> 2) / n) : 0;
}

inline unsigned short Sat16(long long v)
{
    return static_cast<unsigned short>(v > 65535 ? 65535 : (v < 0 ? 0 : v));
}

// Integer blend of one pyramid cell into the scratch pixel px.
inline void BlendCell(int mode, uint32_t V, int a, int Bt, unsigned short* px)
{
    // X is the through share out of 256 and O the opacity. PlacementBand skips cells whose X
    // reaches 255, so O is at least 2 here.
    const int X = static_cast<int>(V >> 24) + a;
    const int O = 256 - X;
    const int c[3] = {static_cast<int>((V >> 16) & 255u) << 8, static_cast<int>((V >> 8) & 255u) << 8,
                      static_cast<int>(V & 255u) << 8};
    if (mode == 0) {
        const long long h = (static_cast<long long>(O) * Bt) >> 16;
        for (int k = 0; k < 3; ++k)
            px[k] = Sat16((static_cast<long long>(px[k]) * X + c[k] * h) >> 8);
    } else if (mode == 1) {
        const long long h = (static_cast<long long>(O) * Bt) >> 16;
        for (int k = 0; k < 3; ++k)
            px[k] = Sat16(px[k] + ((c[k] * h) >> 8));
    } else {
        // The sprite is lit at one and a half times the brightness, and its luminance tt then
        // decides how far it replaces the photograph; black parts leave it untouched. With O =
        // 256, Bt = 32768 and a white cell, h2 is 192, each s is 48960 and tt is 191.
        const long long h2 = ((static_cast<long long>(Bt * 3) >> 1) * O) >> 16;
        long long s[3];
        for (int k = 0; k < 3; ++k)
            s[k] = (c[k] * h2) >> 8;
        long long tt = (s[2] + 2 * s[1] + s[0]) >> 10;
        if (tt > 256)
            tt = 256;
        for (int k = 0; k < 3; ++k) {
            const long long m = (O * s[k] + static_cast<long long>(px[k]) * X) >> 8;
            const long long prod = (256 - tt) * px[k] + tt * m;
            px[k] = prod > 0xFFFFFF ? 65535 : Sat16(prod >> 8);
        }
    }
}

// Float blend of a directly averaged cell: colour c (8-bit), through share X.
inline void BlendDirect(int mode, const float c8[3], float X, float bt, unsigned short* px)
{
    // The same three blends as in BlendCell, with shares and brightness on 0..1 and the colour
    // scaled by 256 to the 16-bit range.
    const float O = 1.0f - X;
    float v[3];
    if (mode == 0) {
        for (int k = 0; k < 3; ++k)
            v[k] = static_cast<float>(px[k]) * X + c8[k] * 256.0f * O * bt;
    } else if (mode == 1) {
        for (int k = 0; k < 3; ++k)
            v[k] = static_cast<float>(px[k]) + c8[k] * 256.0f * O * bt;
    } else {
        const float h2 = 1.5f * bt * O;
        float s[3];
        for (int k = 0; k < 3; ++k)
            s[k] = c8[k] * 256.0f * h2;
        float tt = (s[0] + 2.0f * s[1] + s[2]) / (4.0f * 65536.0f);
        tt = tt < 1.0f ? tt : 1.0f;
        for (int k = 0; k < 3; ++k) {
            const float p = static_cast<float>(px[k]);
            v[k] = (1.0f - tt) * p + tt * (O * s[k] + p * X);
        }
    }
    // Tested as v > 0 first, so that a NaN ends as 0; fractions are cut, not rounded.
    for (int k = 0; k < 3; ++k)
        px[k] = static_cast<unsigned short>(v[k] > 0.0f ? (v[k] < 65535.0f ? static_cast<int>(v[k]) : 65535) : 0);
}

// Tries the pixels of each box as anchors of a sprite. Buckets go up, which is far to near, so
// nearer sprites cover farther ones. The random values depend on the pixel position, not on the
// band, so neighbouring bands agree on a sprite that crosses their border, and each draws its own
// rows of it.
void PlacementBand(TaskFuncParams t)
{
    const SSpriteRun& r = s_sprite;
    const int W = r.width, H = r.height;
    const int b0 = t.y0, b1 = t.y1;
    // Raises each cell's through share when the strength is below 1; at r.I = 0.75 it adds 64 of
    // 256.
    const int a = static_cast<int>((1.0f - r.I) * 256.0f);
    const float sig = std::pow(r.psf, 0.4f) * r.g * 128.0f;
    for (int k = 0; k < MP_DEPTH_BUCKETS; ++k) {
        const SDepthBox& bx = r.box[k];
        const int yEnd = MP_Min(b1 + 128, bx.y1 + 1);
        // Anchors up to 128 rows away are scanned too, since their sprites can reach into this
        // band.
        for (int y = MP_Max(bx.y0, b0 - 128); y < yEnd; ++y) {
            for (int x = bx.x0; x <= bx.x1; ++x) {
                const int w = Z16(r, x, y);
                const float D = 1.0f - static_cast<float>(w) * MP_INV65535;
                const float mu = std::fabs(D - r.T);
                // Boxes of different buckets can overlap, so the bucket is tested again; a pixel
                // is thus an anchor in one bucket only.
                if ((w >> 9) != k || !(mu < r.rho))
                    continue;
                const int r1 = (g_aiSharedLUT[MP_SpriteChanceIndex(x, y)] >> 16) & 0x7fff;
                // The chance is greatest at the centre of the band and in the distance. With mu =
                // 0, D = 1 and delta = 8192, thr is 8192 out of 32768, about one pixel in four; at
                // D = 0 it is a quarter of that.
                const int thr = static_cast<int>((1.0f - mu / r.rho) * r.delta * (D * 0.75f + 0.25f));
                if (r1 > thr)
                    continue;
                const int sprite = (g_aiSharedLUT[MP_SpriteChoiceIndex(x, y)] >> 16) & 15;
                const float ef = sig * (std::sqrt(1.0f - D * 0.98f) * 0.9f + 0.1f);
                // The pyramid ends at 128.
                const int E = ef > 0.0f ? (ef < 128.0f ? static_cast<int>(ef) : 128) : 0;
                if (E <= 0)
                    continue;
                const int Bt = LocalBrightness(r, x, y, E);
                const int x0 = x - (E >> 1), y0 = y - (E >> 1);
                // Clips the sprite to band and image. With b0 = 100, y = 90 and E = 40, y0 is 70
                // and i0 is 30, so drawing starts at row 100.
                const int i0 = MP_Max(0, MP_Max(b0, 0) - y0), i1 = MP_Min(E, MP_Min(b1, H) - y0);
                const int j0 = MP_Max(0, -x0), j1 = MP_Min(E, W - x0);
                if (r.pyramid) {
                    const uint32_t* level = r.pyramid + MP_SpriteLevelOffset(sprite, E);
                    for (int i = i0; i < i1; ++i) {
                        const uint32_t* cells = level + static_cast<std::size_t>(i) * static_cast<std::size_t>(E);
                        // MP_BuildSpriteLevel puts this mark over the first cell of a sprite row
                        // without visible pixels, so test it before using the cells.
                        if (cells[0] == 0xFFFFFFFFu)
                            continue;
                        const int py = y0 + i;
                        for (int j = j0; j < j1; ++j) {
                            const uint32_t V = cells[j];
                            if (static_cast<int>(V >> 24) + a >= 255)
                                continue;
                            const int px = x0 + j;
                            // Hidden by something nearer. The margin of 1024, two buckets, lets a
                            // sprite extend over a surface that rises slightly towards the viewer.
                            if (Z16(r, px, py) > w + 1024)
                                continue;
                            BlendCell(r.mode, V, a, Bt,
                                      r.scratch + (static_cast<std::size_t>(py) * static_cast<std::size_t>(W) + static_cast<std::size_t>(px)) * 3);
                        }
                    }
                } else {
                    // Without a pyramid each target pixel averages its block of atlas pixels here:
                    // E = 32 gives f = 4 and blocks of 4 x 4.
                    const float f = 128.0f / static_cast<float>(E);
                    const float bt = static_cast<float>(Bt) * MP_INV65535;
                    for (int i = i0; i < i1; ++i) {
                        const int py = y0 + i;
                        const int rr0 = static_cast<int>(static_cast<float>(i) * f);
                        const int rr1 = static_cast<int>(static_cast<float>(i + 1) * f);
                        for (int j = j0; j < j1; ++j) {
                            const int cc0 = static_cast<int>(static_cast<float>(j) * f);
                            const int cc1 = static_cast<int>(static_cast<float>(j + 1) * f);
                            float sum[3] = {0.0f, 0.0f, 0.0f};
                            int cnt = 0;
                            for (int rr = rr0; rr < rr1; ++rr)
                                for (int cc = cc0; cc < cc1;) {
                                    const uint32_t p = AtlasPixel(r, sprite, rr, cc);
                                    if ((p & 0xFFFFFFu) == kMagenta) {
                                        ++cc;
                                        continue;
                                    }
                                    sum[0] += static_cast<float>((p >> 16) & 255u);
                                    sum[1] += static_cast<float>((p >> 8) & 255u);
                                    sum[2] += static_cast<float>(p & 255u);
                                    ++cnt;
                                    // A jump past cc1 just ends this row of the block; cnt counts
                                    // coloured pixels only, so the skipped ones still enter the
                                    // share through n.
                                    cc += 1 + static_cast<int>(p >> 24);  // the magenta run after it
                                }
                            const int n = (rr1 - rr0) * (cc1 - cc0);
                            const float share = n > 0 ? 1.0f - static_cast<float>(cnt) / static_cast<float>(n) : 1.0f;
                            const float X = share + (1.0f - r.I);
                            // With r.I at most 1, X below 1 means share is below 1, so cnt is at
                            // least 1 and the divisions by it are defined.
                            if (!(X < 1.0f))
                                continue;
                            const int px = x0 + j;
                            if (Z16(r, px, py) > w + 1024)
                                continue;
                            const float c8[3] = {sum[0] / static_cast<float>(cnt), sum[1] / static_cast<float>(cnt),
                                                 sum[2] / static_cast<float>(cnt)};
                            BlendDirect(r.mode, c8, X, bt,
                                        r.scratch + (static_cast<std::size_t>(py) * static_cast<std::size_t>(W) + static_cast<std::size_t>(px)) * 3);
                        }
                    }
                }
            }
        }
    }
}

void SpriteBlendBand(TaskFuncParams t)
{
    MP_DepthEffectBlendRows(t, s_sprite.scratch, 7);
}

struct SSpriteBuffers
{
    int slot = -1;
    uint32_t* packed = nullptr;
    int* col = nullptr;
    int* row = nullptr;
    unsigned short* z = nullptr;
    uint32_t* pyramid = nullptr;
    ~SSpriteBuffers()
    {
        MP_Free(packed);
        MP_Free(col);
        MP_Free(row);
        MP_Free(z);
        MP_Free(pyramid);
        if (slot >= 0)
            MP_ReleaseImageSlot(slot);
    }
};

}  // namespace

// Reduces one 128 x 128 sprite to s x s cells; level must have room for s * s. A cell packs the
// through share in its top byte and the mean colour of its non-magenta pixels below, so the key
// colour does not bleed into the edges. With s = 32 a cell covers 16 pixels; if 12 are magenta,
// the share is 255 * 12 / 16 = 191.
void MP_BuildSpriteLevel(const uint32_t* packed, int aw, int sprite, int s, uint32_t* level)
{
    const float f = 128.0f / static_cast<float>(s);
    const uint32_t* base =
        packed + static_cast<std::size_t>(128 * (sprite / 4)) * static_cast<std::size_t>(aw) + static_cast<std::size_t>(128 * (sprite % 4));
    for (int i = 0; i < s; ++i) {
        // Block edges are cut from the float product, so blocks can differ by one: s = 3 gives the
        // edges 0, 42, 85 and 128.
        const int r0 = static_cast<int>(static_cast<float>(i) * f);
        const int r1 = static_cast<int>(static_cast<float>(i + 1) * f);
        uint32_t* cells = level + static_cast<std::size_t>(i) * static_cast<std::size_t>(s);
        bool any = false;
        for (int j = 0; j < s; ++j) {
            const int c0 = static_cast<int>(static_cast<float>(j) * f);
            const int c1 = static_cast<int>(static_cast<float>(j + 1) * f);
            uint32_t sr = 0, sg = 0, sb = 0, m = 0;
            for (int rr = r0; rr < r1; ++rr)
                for (int cc = c0; cc < c1; ++cc) {
                    const uint32_t p = base[static_cast<std::size_t>(rr) * static_cast<std::size_t>(aw) + static_cast<std::size_t>(cc)] & 0xFFFFFFu;
                    if (p == kMagenta)
                        continue;
                    sr += p >> 16;
                    sg += (p >> 8) & 255u;
                    sb += p & 255u;
                    ++m;
                }
            const uint32_t n = static_cast<uint32_t>((r1 - r0) * (c1 - c0));
            const uint32_t mm = m ? m : 1;
            const uint32_t tv = n ? 255u * (n - m) / n : 255u;
            cells[j] = (tv << 24) | ((sr / mm) << 16) | ((sg / mm) << 8) | (sb / mm);
            any = any || m > 0;
        }
        // No normal cell has this value: a share of 255 needs m = 0, and then the colour bits are
        // 0.
        if (!any)
            cells[0] = 0xFFFFFFFFu;
    }
}

// Starts from a fixed seed, so equal settings strew the same sprites on each run. It must run
// before PlacementBand, which takes its bits from 16 upwards, as the low bits of such a generator
// repeat quickly.
void MP_FillSpriteRandomTable()
{
    uint32_t state = 0x12345678u;
    for (int i = 0; i < 65536; ++i) {
        state = state * 214013u + 2531011u;
        g_aiSharedLUT[i] = static_cast<int>(state);
    }
}

// Packs the atlas, builds the pyramid or its substitute, copies the depth, finds the bucket boxes
// and fills the random table before PlacementBand, which needs them all. SpriteBlendBand comes
// last because it reads the finished scratch.
int MP_calcPixel3dstructure(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    if (MP_DepthMapCheck(params) != MP_SUCCESS)
        return -1;
    MP_OperatorLock lock;
    SSpriteBuffers buf;
    const int type = static_cast<int>(MP_SliderValue(params, 0) * 12.0f + 0.05f);
    MP_ImageSlotView view{};
    if (!MP_HoldImageSlot(180 + type, &view))
        return -1;
    buf.slot = 180 + type;
    // The 16 sprites need 512 x 512 pixels.
    if (!view.data || view.bytesPerPixel != 6 || view.width < 512 || view.height < 512)
        return -1;
    const int aw = view.width, ah = view.height;
    const int dw = params->depthmapwidth, dh = params->depthmapheight;

    SSpriteRun& r = s_sprite;
    r.g = MP_SliderValue(params, 4);
    r.I = MP_SliderValue(params, 5);
    if (type == 2 || type == 10)
        r.I *= 0.3f - r.g * 0.25f;
    r.mode = (type == 2 || type == 10) ? 1 : (type == 6 ? 2 : 0);
    r.T = MP_SliderValue(params, 1);
    // Keeps rho above 0 at a slider value of 0; PlacementBand divides by it.
    r.rho = MP_SliderValue(params, 2) + 0.001f;
    // Thins the sprites out as the image grows: 6000 x 4000 pixels give area 0.966, squared 0.934,
    // and at full slider delta is about 7652.
    const float area = 1.0f - static_cast<float>(width) * static_cast<float>(height) / 715827904.0f;
    r.delta = MP_Min(8192.0f, MP_SliderValue(params, 3) * area * area * 8192.0f);
    r.psf = params->previewscalingfactor;

    unsigned short* scratch = static_cast<unsigned short*>(
        MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u));
    buf.packed = static_cast<uint32_t*>(MP_Alloc(static_cast<std::uint64_t>(aw) * static_cast<std::uint64_t>(ah) * 4u));
    buf.col = static_cast<int*>(MP_Alloc(static_cast<std::uint64_t>(width) * sizeof(int)));
    buf.row = static_cast<int*>(MP_Alloc(static_cast<std::uint64_t>(height) * sizeof(int)));
    buf.z = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(dw) * static_cast<std::uint64_t>(dh) * 2u));
    if (!scratch || !buf.packed || !buf.col || !buf.row || !buf.z)
        return -1;
    // Left out of the check above because the run can do without it: a null pyramid selects the
    // direct averaging.
    buf.pyramid = static_cast<uint32_t*>(MP_Alloc(MP_SPRITE_PYRAMID_CELLS * 16u * 4u));

    // Sprites are drawn into this copy, while source stays unchanged for LocalBrightness and the
    // final layering.
    std::memcpy(scratch, source, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6u);
    MP_FrameBeginJob(width, height, source, dest, params, 6, 7);
    const unsigned short* A = static_cast<const unsigned short*>(view.data);
    const std::size_t an = static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah);
    for (std::size_t i = 0; i < an; ++i)
        buf.packed[i] = (static_cast<uint32_t>(A[3 * i] >> 8) << 16) | (static_cast<uint32_t>(A[3 * i + 1] >> 8) << 8) |
                        static_cast<uint32_t>(A[3 * i + 2] >> 8);

    r.packed = buf.packed;
    r.aw = aw;
    r.pyramid = buf.pyramid;
    if (buf.pyramid) {
        MP_StructureRunSinglePass(PyramidBand, params, &g_OperatorJob, 16, 16);
    } else {
        // Run lengths of magenta to the right of each pixel, within its sprite row.
        for (int sp = 0; sp < 16; ++sp)
            for (int y = 0; y < 128; ++y) {
                uint32_t* rowp = buf.packed + static_cast<std::size_t>(128 * (sp / 4) + y) * static_cast<std::size_t>(aw) +
                                 static_cast<std::size_t>(128 * (sp % 4));
                uint32_t run = 0;
                // Goes right to left so that each pixel extends its neighbour's run: coloured,
                // magenta, magenta, coloured at the end of a sprite row stores 2, 1, 0, 0. The
                // last pixel keeps the 0 left by the packing.
                for (int x = 126; x >= 0; --x) {
                    run = (rowp[x + 1] & 0xFFFFFFu) == kMagenta ? run + 1 : 0;
                    rowp[x] = (rowp[x] & 0xFFFFFFu) | (MP_Min(run, 255u) << 24);
                }
            }
    }

    const float iw = 1.0f / static_cast<float>(width);
    const float rh = static_cast<float>(dh) * (1.0f / static_cast<float>(height));
    for (int x = 0; x < width; ++x)
        buf.col[x] = MP_Clamp(static_cast<int>(static_cast<float>(x) * iw * static_cast<float>(dw)), 0, dw - 1);
    // Premultiplied by dw so that Z16 needs only additions; the clamp keeps the index inside the
    // map.
    for (int y = 0; y < height; ++y)
        buf.row[y] = MP_Clamp(static_cast<int>(static_cast<float>(y) * rh), 0, dh - 1) * dw;
    const std::size_t dn = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh);
    // The depth is the second of the three values stored for a map pixel.
    for (std::size_t i = 0; i < dn; ++i)
        buf.z[i] = params->depthmap[3 * i + 1];
    r.z = buf.z;
    r.col = buf.col;
    r.row = buf.row;
    r.source = source;
    r.scratch = scratch;
    r.width = width;
    r.height = height;

    MP_SpriteBucketBoxes(r.box, r.z, r.col, r.row, width, height, r.T, r.rho);
    MP_FillSpriteRandomTable();
    MP_StructureRunSinglePass(PlacementBand, params, &g_OperatorJob, height, MP_GetThreadCount());
    MP_StructureRunPasses(SpriteBlendBand, params, &g_OperatorJob, height, eSC_NONE);
    return MP_FrameAbortCode();
}

// Finds for each depth bucket the rectangle around its pixels within the depth band, to shorten
// the scan in PlacementBand. An empty bucket keeps x0 = width and x1 = 0. With T = 0.25 and rho =
// 0.1, centre is 16383 and half 6553; w = 50000 gives d = -848, so the pixel counts, in bucket 97.
void MP_SpriteBucketBoxes(SDepthBox* box, const unsigned short* z, const int* col, const int* row, int width,
                          int height, float T, float rho)
{
    for (int k = 0; k < MP_DEPTH_BUCKETS; ++k)
        box[k] = {width, height, 0, 0};
    const int centre = static_cast<int>(T * 65535.0f), half = static_cast<int>(rho * 65535.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int w = z[static_cast<std::size_t>(row[y]) + static_cast<std::size_t>(col[x])];
            const int d = 65535 - w - centre;
            if ((d < 0 ? -d : d) > half)
                continue;
            // The index w >> 9 runs up to 127, so MP_DEPTH_BUCKETS must not be less than 128.
            SDepthBox& b = box[w >> 9];
            b.x0 = MP_Min(b.x0, x);
            b.y0 = MP_Min(b.y0, y);
            b.x1 = MP_Max(b.x1, x);
            b.y1 = MP_Max(b.y1, y);
        }
}

// The effect image laid over the source by the layer method and the shapes of
// one geometry row, clamped to 0..1 (the sprites' and the snow's finish).
void MP_DepthEffectBlendRows(TaskFuncParams t, const unsigned short* effect, int shapeRow)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const bool geometry = t.params->geometry_needed != 0;
    const int w = job.width;
    // Covers whole rows, not just the sprites: where nothing was drawn, effect equals source and
    // the layer method still runs on the two equal colours.
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            float S[3], E[3], L[3];
            MP_UnitLoad(S, job.source + i);
            MP_UnitLoad(E, effect + i);
            unsigned short* out = job.dest + i;
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, w, job.height, shapeRow, t.params) : 1.0f;
            // Outside the shapes the source colour is written straight and the layer work is
            // skipped.
            if (g <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    out[c] = MP_UnitStore(S[c]);
                continue;
            }
            MP_calcLayerMethodOpacity(L, S, E, job.layertype, job.layeropa);
            // Fades the layered colour back to the source by g; L is both input and output.
            if (g < 1.0f)
                MP_calcGeometryMethodBlend(L, S, L, g);
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(L[c] > 0.0f ? (L[c] < 1.0f ? L[c] : 1.0f) : 0.0f);
        }
}
