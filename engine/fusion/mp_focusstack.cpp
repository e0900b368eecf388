/*
 * Computes per-pixel sharpness maps, 16-bit weights that are high where a pixel differs from its
 * surroundings, for several ways of measuring that difference. A member checks its arguments,
 * derives its radii and scale from the parameter rows, and resamples the source when the scale is
 * below 1. Banded passes then turn the pixels into a luminance map, row prefix sums or a
 * difference table lookup, average these over a grid or window, and encode the mean. The passes
 * share one SFusionWeightJob and must run in order, since a window reads rows that other bands
 * produced in the pass before. The pyramid form repeats this at three scales and averages the
 * full-size maps.
 */
#include "engine/fusion/mp_focusstack.h"

#include "engine/fusion/mp_fusion_internal.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr float kInv65535 = 1.0f / 65535.0f;
constexpr int kDiffCentre = 65535;          // entry of difference 0 in the psf table
// Differences of two 16-bit values run from -65535 to 65535, which makes 131071 entries with 0 in
// the middle.
constexpr int kDiffEntries = 2 * 65535 + 1;

// Selects the path through RunWindowMember: which scratch memory is needed, which threshold
// formula applies and which pass runs last.
enum EMember
{
    eM_PSFLUM,
    eM_PSFRGB,
    eM_LIN,
    eM_LUM
};

// Values every member derives from its rows and the image size.
struct SFocusSetup
{
    // Taken from the full-size image, not from the working one, so the thresholds that depend on
    // it do not move with the scale.
    float megapixels;
    float scale;
    // Held at 1 or more, because truncation can reach 0 on tiny images: 15 * 0.05 = 0.75 would
    // give no column at all.
    int workW, workH;
    int r0;       // base radius
    int radius;   // window radius R
    // The grid spans offsets -g to at most g in both axes. It takes the base radius, while the
    // window members use the radius above.
    int grid;     // sparse grid half-extent g
    int gridStep; // sparse grid step t
    float omega;
};

// Reads rows 1 and 2 of the parameters and the two radius helpers; row 3, the threshold, is left
// to the callers because its formula differs by member. The arguments must have passed
// CheckMemberArgs before this runs.
SFocusSetup MakeSetup(int width, int height, const MP_Params* p)
{
    SFocusSetup s;
    // Converted to float before multiplying, so that a large width times height cannot overflow an
    // int.
    s.megapixels = float(width) * float(height) / 1000000.0f;
    s.scale = MP_CalcFocusStackScale(p->p[1][0]);
    s.workW = MP_Max(1, int(float(width) * s.scale));
    s.workH = MP_Max(1, int(float(height) * s.scale));
    s.r0 = MP_CalcFusionBaseRadius(p);
    s.radius = MP_CalcFusionKernelRadius(p, nullptr);
    s.grid = MP_Max(1, s.r0);
    // The step grows more slowly than the extent, which keeps the point count moderate: g = 10
    // gives 10^0.4 = 2.51, so a step of 2 and 11 points per axis instead of 21.
    s.gridStep = MP_Max(1, int(MP_Pow(float(s.grid), 0.4f)));
    // The gain is the cube of twice the row value: 0.5 gives 1 and leaves the measure as it is,
    // 1.0 gives 8.
    const float w2 = 2.0f * p->p[2][0];
    s.omega = w2 * w2 * w2;
    return s;
}

// Images of one megapixel or less get the factor 1, so that small sizes do not raise the
// threshold. At 24 megapixels and exponent 0.08 the factor is about 1.29.
float SizeFactor(float megapixels, float exponent)
{
    return megapixels > 1.0f ? MP_Pow(megapixels, exponent) : 1.0f;
}

// Threshold of the neighbour measures, with one constant per kind because their value ranges
// differ. For kind 0, p3 = 1 and one megapixel it is 1 * 0.5 * 0.14 = 0.07; at 24 megapixels it
// falls to about 0.054.
float MeasureTheta(int kind, float p3, float megapixels)
{
    static const float k[4] = {0.14f, 0.27f, 0.40f, 0.72f};
    return p3 * 0.5f * k[kind & 3] / SizeFactor(megapixels, 0.08f);
}

// Applies gain first, then threshold: m = 0.1 with omega 1 and theta 0.07 hands 0.03 to the
// encoder. A flat area has m = 0 and hands over -theta, so the encoder's argument can be negative.
inline unsigned short EncodeMeasure(float m, const SFusionWeightJob* job)
{
    return MP_EncodeFusionWeight(m * job->omega - job->theta);
}

// ---- Stages --------------------------------------------------------------------------------

// psf table of exponent gamma (1.25 for psfrgb, 1.5 for psflum): entries
// -65535..65535 around the returned centre, built once on first use.
const float* PsfTable(float gamma)
{
    static float tables[2][kDiffEntries];
    static std::once_flag once[2];
    // There are two slots, one for 1.5 and one for any other exponent. Slot 0 keeps the exponent
    // of its first caller, so a third exponent would need a slot of its own.
    const int k = gamma == 1.5f ? 1 : 0;
    // Bands run on several threads; call_once lets one caller fill the slot while others wait, and
    // the table is only read afterwards.
    std::call_once(once[k], [k, gamma] {
        float* centre = tables[k] + kDiffCentre;
        for (int i = 0; i <= 65535; ++i) {
            const float v = MP_Pow(float(i) * kInv65535, gamma);
            centre[i] = v;
            // The mirrored half lets callers index with a signed difference and skip the absolute
            // value.
            centre[-i] = v;
        }
    });
    return tables[k] + kDiffCentre;
}

// Luminance map of the working image; with job->prefix set also its row prefix sums.
void LuminanceBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const int W = job->width;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* s = job->src + size_t(y) * W * 3;
        unsigned short* l = job->lum + size_t(y) * W;
        for (int x = 0; x < W; ++x, s += 3)
            l[x] = static_cast<unsigned short>(MP_FusionLuminanceIndex(s, job->wr, job->wg, job->wb));
        // One entry more than the row has pixels, so the sum over x0..x1 is p[x1 + 1] - p[x0] with
        // no special case at x0 = 0. A row 10, 20, 30 gives 0, 10, 30, 60, and pixels 1..2 sum to
        // 60 - 10 = 50. Whole levels summed in double stay exact.
        if (job->prefix) {
            double* p = job->prefix + size_t(y) * (W + 1);
            p[0] = 0.0;
            for (int x = 0; x < W; ++x)
                p[x + 1] = p[x] + double(l[x]);
        }
    }
}

// Range of grid indices j (offset -g + j t, at most g) whose offset o keeps
// lo <= o <= hi. Returns false when the range is empty.
inline bool GridRange(int lo, int hi, int g, int t, int* j0, int* j1)
{
    // The last index may stop short of +g: g = 16 with t = 3 gives 32 / 3 = 10, so the largest
    // offset is -16 + 30 = 14. The grid is then not symmetric, and offset 0 need not be on it.
    const int jLast = (2 * g) / t;
    const int a = lo + g;
    const int b = hi + g;
    // Tested before dividing, since integer division truncates toward zero and -1 / 2 would
    // wrongly yield index 0. On this return j0 and j1 are not written. With g = 10, t = 2, lo = -3
    // and hi = 100, the first index is (7 + 1) / 2 = 4, which is offset -2, and the last is 10,
    // offset 10.
    if (b < 0)
        return false;
    *j0 = a <= 0 ? 0 : (a + t - 1) / t;
    *j1 = MP_Min(b / t, jLast);
    return *j0 <= *j1;
}

// Pairs of dx, dy: up, left, right, down. Float sums depend on the order of their terms, so both
// forms of the measure must walk the directions in this order to agree bit for bit.
const int kPsfDirs[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

// Direct form of the sparse-grid measure: every grid point looked up in the
// psf table. Serves where the tile maps below would take too much memory.
template <bool kRgb>
void PsfMeasureDirect(const SFusionWeightJob* job, int y0, int y1)
{
    // For each pixel this averages the table values of the differences between a grid point and
    // its direct neighbour, over four directions. The cost per pixel grows with the number of grid
    // points, as nothing is shared between neighbouring pixels.
    const int W = job->width, H = job->height;
    const int g = job->grid, st = job->gridStep;
    const float* pt = job->tableA;
    for (int y = y0; y < y1; ++y) {
        unsigned short* out = job->dst + size_t(y) * W;
        for (int x = 0; x < W; ++x) {
            float sum = 0.0f;
            int n = 0;
            for (int d = 0; d < 4; ++d) {
                const int dx = kPsfDirs[d][0], dy = kPsfDirs[d][1];
                int jy0, jy1, jx0, jx1;
                // The limits keep both the grid row and the row dy away from it inside the image,
                // so the reads below need no further checks. For dy = -1 the lower limit is 1 - y,
                // because row 0 has no row above it.
                if (!GridRange(-y + MP_Max(0, -dy), H - 1 - y - MP_Max(0, dy), g, st, &jy0, &jy1))
                    continue;
                if (!GridRange(-x + MP_Max(0, -dx), W - 1 - x - MP_Max(0, dx), g, st, &jx0, &jx1))
                    continue;
                for (int jy = jy0; jy <= jy1; ++jy) {
                    const int yy = y - g + jy * st;
                    for (int jx = jx0; jx <= jx1; ++jx) {
                        const int xx = x - g + jx * st;
                        if (kRgb) {
                            const unsigned short* a = job->src + (size_t(yy) * W + xx) * 3;
                            const unsigned short* b = job->src + (size_t(yy + dy) * W + xx + dx) * 3;
                            sum += pt[int(a[0]) - int(b[0])];
                            sum += pt[int(a[1]) - int(b[1])];
                            sum += pt[int(a[2]) - int(b[2])];
                            // Counts looked-up values, not points, so three channels add 3 and the
                            // mean stays per channel.
                            n += 3;
                        } else {
                            const int a = job->lum[size_t(yy) * W + xx];
                            const int b = job->lum[size_t(yy + dy) * W + xx + dx];
                            sum += pt[a - b];
                            n += 1;
                        }
                    }
                }
            }
            // No point may qualify, as in a 1 x 1 image where no direction has a neighbour. The
            // divisor 1 then gives a measure of 0 instead of a NaN.
            out[x] = EncodeMeasure(sum / float(MP_Max(1, n)), job);
        }
    }
}

// Tiled form: the table value of every pixel, direction and channel of a tile
// and its grid margin is looked up once into planar maps; the grid sums then
// read those maps for blocks of neighbouring pixels side by side in vector
// lanes. Grid points outside the image, or whose neighbour is, hold +0 in the
// maps: the sums are never negative, so adding +0 leaves them as they are, and
// each lane adds the same values in the same order as the direct form. The
// results are the same bits.
constexpr int kPsfTileRows = 32;
// A width divisible by 8 also keeps the rounded-up stride within the size that PsfTileBytes
// reserves.
constexpr int kPsfTileCols = 256;                     // a multiple of the lane blocks
constexpr size_t kPsfTileBytes = size_t(8) << 20;   // per task; larger grids go direct
constexpr int kPsfWideLanes = 32;

// Eight floats handled as one value through the GCC and Clang vector extension.
typedef float PsfLanes8 __attribute__((vector_size(32)));

// Describes one tile's maps. The memory belongs to the caller and is reused for the next tile, so
// FillPsfTile has to write every value of each row, zeros included.
struct SPsfTile
{
    float* maps;     // plane (d * channels + c): rows x stride values
    size_t plane;    // values per plane
    int ry0, rx0;    // image position of the maps' first value (rx0 may lie left of the image)
    int rows, stride;
};

// Upper bound for any tile of this grid extent, with four direction planes per channel. Three
// channels and g = 16 need 4 * 3 * 64 * 288 floats, or 884736 bytes. Three-channel grids pass the
// 8 MiB limit from g = 145 on.
size_t PsfTileBytes(int channels, int g)
{
    const size_t rows = size_t(kPsfTileRows) + 2 * size_t(g);
    const size_t cols = size_t(kPsfTileCols) + 2 * size_t(g);
    return size_t(4) * size_t(channels) * rows * cols * sizeof(float);
}

// Writes the planes in the order direction, then channel, which PsfMeasureTiles relies on when it
// addresses d * C and lets the lane sums step through the channels.
template <bool kRgb>
void FillPsfTile(const SFusionWeightJob* job, SPsfTile* tile)
{
    constexpr int C = kRgb ? 3 : 1;
    const int W = job->width, H = job->height;
    const float* pt = job->tableA;
    for (int d = 0; d < 4; ++d) {
        const int dx = kPsfDirs[d][0], dy = kPsfDirs[d][1];
        // Columns inside the image whose neighbour is too.
        const int i0 = MP_Min(tile->stride, MP_Max(0, MP_Max(-tile->rx0, -dx - tile->rx0)));
        // The valid span is cut on both sides. With rx0 = -10, dx = -1 starts at map column 11,
        // image column 1, the first with a left neighbour; with W = 100, dx = 1 ends before 109,
        // so image column 98 is the last. The outer maximum keeps the span from becoming negative
        // in very narrow images.
        const int i1 = MP_Max(i0, MP_Min(tile->stride, MP_Min(W - tile->rx0, W - dx - tile->rx0)));
        for (int r = 0; r < tile->rows; ++r) {
            const int yy = tile->ry0 + r;
            const bool rowOk = yy + dy >= 0 && yy + dy < H;
            float* m[C];
            for (int c = 0; c < C; ++c) {
                m[c] = tile->maps + size_t(d * C + c) * tile->plane + size_t(r) * size_t(tile->stride);
                // When the neighbour row lies outside the image, both bounds equal the stride: the
                // first memset clears the whole row and the second has length 0.
                const int z0 = rowOk ? i0 : tile->stride, z1 = rowOk ? i1 : tile->stride;
                std::memset(m[c], 0, size_t(z0) * sizeof(float));
                std::memset(m[c] + z1, 0, size_t(tile->stride - z1) * sizeof(float));
            }
            if (!rowOk)
                continue;
            const int x0 = tile->rx0 + i0;
            if (kRgb) {
                const unsigned short* a = job->src + (size_t(yy) * W + size_t(x0)) * 3;
                const unsigned short* b = job->src + (size_t(yy + dy) * W + size_t(x0 + dx)) * 3;
                for (int i = i0; i < i1; ++i, a += 3, b += 3)
                    for (int c = 0; c < C; ++c)
                        m[c][i] = pt[int(a[c]) - int(b[c])];
            } else {
                const unsigned short* a = job->lum + size_t(yy) * W + size_t(x0);
                const unsigned short* b = job->lum + size_t(yy + dy) * W + size_t(x0 + dx);
                for (int i = i0; i < i1; ++i)
                    m[0][i] = pt[int(a[i - i0]) - int(b[i - i0])];
            }
        }
    }
}

// Adds to NV x 8 lanes the map values of one direction's grid (rows rowStep
// values apart, cols columns st apart), channel after channel at each point.
template <int NV>
__attribute__((always_inline)) inline void PsfLaneSumsBody(const float* first, size_t planeStep, int channels,
                                                           size_t rowStep, int rows, int cols, int st,
                                                           float* acc)
{
    // Lane k belongs to pixel x + k. Moving the read position by one float moves the grid by one
    // pixel, so one load serves eight neighbouring pixels at the same grid point.
    PsfLanes8 a[NV];
    std::memcpy(a, acc, sizeof(a));
    for (int jy = 0; jy < rows; ++jy) {
        const float* row = first + size_t(jy) * rowStep;
        for (int jx = 0; jx < cols; ++jx) {
            const float* p = row + size_t(jx) * size_t(st);
            for (int c = 0; c < channels; ++c, p += planeStep) {
                for (int v = 0; v < NV; ++v) {
                    PsfLanes8 q;
                    // Copied with memcpy because the position is rarely on a 32-byte boundary,
                    // which a plain load of the vector type would assume.
                    std::memcpy(&q, p + 8 * v, sizeof(q));
                    a[v] += q;
                }
            }
        }
    }
    std::memcpy(acc, a, sizeof(a));
}

// Separate functions per lane count give the template constant loop bounds; the body is forced
// inline so that it is built under each wrapper's own MP_VECTOR_LOOP.
MP_VECTOR_LOOP void PsfLaneSumsWide(const float* first, size_t planeStep, int channels, size_t rowStep, int rows,
                                    int cols, int st, float* acc)
{
    PsfLaneSumsBody<kPsfWideLanes / 8>(first, planeStep, channels, rowStep, rows, cols, st, acc);
}

// Adds to the first eight entries of acc and leaves the rest alone; used for the end of a tile
// where fewer than 32 pixels remain.
MP_VECTOR_LOOP void PsfLaneSums8(const float* first, size_t planeStep, int channels, size_t rowStep, int rows,
                                 int cols, int st, float* acc)
{
    PsfLaneSumsBody<1>(first, planeStep, channels, rowStep, rows, cols, st, acc);
}

// Rows [y0, y1) of the measure, tile by tile, in the task's map memory.
template <bool kRgb>
void PsfMeasureTiles(const SFusionWeightJob* job, int y0, int y1, float* maps)
{
    constexpr int C = kRgb ? 3 : 1;
    const int W = job->width, H = job->height;
    const int g = job->grid, st = job->gridStep;
    // The full number of grid columns, used for every lane: columns outside the image are read as
    // zeros from the map margin and are left out of the count later.
    const int cols = (2 * g) / st + 1;
    // Columns whose grids lie whole inside the image in every direction.
    int xIn0 = 0, xIn1 = W - 1;
    for (int d = 0; d < 4; ++d) {
        const int dx = kPsfDirs[d][0];
        // The right limit uses the true last offset rather than g. With W = 100, g = 16 and st = 3
        // there are 11 columns, so the limits are 17 and 98 + 16 - 30 = 84; from x = 84 the last
        // point is column 98 and its right neighbour 99.
        xIn0 = MP_Max(xIn0, g + MP_Max(0, -dx));
        xIn1 = MP_Min(xIn1, W - 1 - MP_Max(0, dx) + g - (cols - 1) * st);
    }
    SPsfTile tile;
    tile.maps = maps;
    for (int ys = y0; ys < y1; ys += kPsfTileRows) {
        const int ye = MP_Min(ys + kPsfTileRows, y1);
        // Rows are clipped to the image while columns keep their margin, because the row ranges
        // below leave out the missing rows whereas the lanes run over all columns.
        tile.ry0 = MP_Max(0, ys - g);
        tile.rows = MP_Min(H, ye + g) - tile.ry0;
        for (int xs = 0; xs < W; xs += kPsfTileCols) {
            const int xe = MP_Min(xs + kPsfTileCols, W);
            // Map column x - xs therefore stands for image column x - g, the first grid column of
            // pixel x.
            tile.rx0 = xs - g;
            tile.stride = ((xe - xs + 7) & ~7) + 2 * g;   // whole blocks of 8, zeros past the image
            tile.plane = size_t(tile.rows) * size_t(tile.stride);
            FillPsfTile<kRgb>(job, &tile);
            for (int y = ys; y < ye; ++y) {
                unsigned short* out = job->dst + size_t(y) * W;
                // The row ranges are the same for all pixels of a row, so they are found once
                // here. A direction with an empty range gets 0 rows, and its jy0 must not be used.
                int jy0[4], rows[4], nWhole = 0;
                for (int d = 0; d < 4; ++d) {
                    const int dy = kPsfDirs[d][1];
                    int j1;
                    rows[d] = GridRange(-y + MP_Max(0, -dy), H - 1 - y - MP_Max(0, dy), g, st, &jy0[d], &j1)
                                  ? j1 - jy0[d] + 1
                                  : 0;
                    nWhole += rows[d] * cols * C;
                }
                for (int x = xs; x < xe;) {
                    // A tile row of 45 pixels is done as 32, 8 and 8 lanes, the last with 5 real
                    // pixels. The spare lanes read the padding and their sums are dropped.
                    const int lanes = x + kPsfWideLanes <= xe ? kPsfWideLanes : 8;
                    float acc[kPsfWideLanes] = {};
                    for (int d = 0; d < 4; ++d) {
                        if (rows[d] == 0)
                            continue;
                        const int yy = y - g + jy0[d] * st;
                        // Starts at channel 0 of this direction; plane is passed on as the
                        // distance from one channel to the next.
                        const float* first = tile.maps + size_t(d * C) * tile.plane +
                                             size_t(yy - tile.ry0) * size_t(tile.stride) + size_t(x - xs);
                        const size_t rowStep = size_t(st) * size_t(tile.stride);
                        if (lanes == kPsfWideLanes)
                            PsfLaneSumsWide(first, tile.plane, C, rowStep, rows[d], cols, st, acc);
                        else
                            PsfLaneSums8(first, tile.plane, C, rowStep, rows[d], cols, st, acc);
                    }
                    // Points counted per pixel: the grid columns inside the image.
                    const int end = MP_Min(x + lanes, xe);
                    for (int k = 0; x < end; ++x, ++k) {
                        // In the inner part all grid columns count, so the divisor is the same
                        // along the row. Nearer the left and right edges it is worked out per
                        // pixel.
                        if (x >= xIn0 && x <= xIn1) {
                            out[x] = EncodeMeasure(acc[k] / float(MP_Max(1, nWhole)), job);
                            continue;
                        }
                        int n = 0;
                        for (int d = 0; d < 4; ++d) {
                            const int dx = kPsfDirs[d][0];
                            int jx0, jx1;
                            // Must give the same count as the direct form, since the zeros added
                            // for outside points may not enter the mean.
                            if (rows[d] > 0 &&
                                GridRange(-x + MP_Max(0, -dx), W - 1 - x - MP_Max(0, dx), g, st, &jx0, &jx1))
                                n += rows[d] * (jx1 - jx0 + 1) * C;
                        }
                        out[x] = EncodeMeasure(acc[k] / float(MP_Max(1, n)), job);
                    }
                }
            }
        }
    }
}

// A thread's tile memory, kept between calls up to kPsfKeepBytes.
constexpr size_t kPsfKeepBytes = size_t(2) << 20;

// Frees its block when the owning thread ends.
struct SPsfTileMemory
{
    void* data = nullptr;
    size_t bytes = 0;
    ~SPsfTileMemory() { std::free(data); }
};

// One block per thread, so bands that run at the same time do not share maps and need no lock.
thread_local SPsfTileMemory t_psfTiles;

// Chooses between the two forms by memory need. If the allocation fails, the direct form takes
// over with the same result, so running out of memory here costs time and is not reported as an
// error.
template <bool kRgb>
void PsfMeasureBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const size_t bytes = PsfTileBytes(kRgb ? 3 : 1, job->grid);
    SPsfTileMemory& m = t_psfTiles;
    if (bytes <= kPsfTileBytes && m.bytes < bytes) {
        // The old contents are not needed, so the block is freed before a larger one is requested,
        // and both never exist together.
        std::free(m.data);
        m.data = std::malloc(bytes);
        m.bytes = m.data ? bytes : 0;
    }
    if (bytes <= kPsfTileBytes && m.data)
        PsfMeasureTiles<kRgb>(job, t.y0, t.y1, static_cast<float*>(m.data));
    else
        PsfMeasureDirect<kRgb>(job, t.y0, t.y1);
    // A three-channel grid of g = 50 needs 2255616 bytes, just over the limit, and is released
    // after the band; smaller blocks stay for the next one.
    if (m.bytes > kPsfKeepBytes) {
        std::free(m.data);
        m.data = nullptr;
        m.bytes = 0;
    }
}

// Window mean from the row prefix sums: kLin gives lin's |n L - sum of L| / (65535 n),
// else the mean of the neighbour measure.
template <bool kLin>
void PrefixWindowBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const int W = job->width, H = job->height, R = job->radius;
    // Shifted to the middle entry so that ky can run from -R to R. The entry is the half-width of
    // the window in that row, which shapes the window.
    const int16_t* lx = t.params->lx + MP_MAX_KERNEL_HEIGHT;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job->dst + size_t(y) * W;
        // The window is clipped at the borders and divided by the pixels that remain, so edge
        // pixels are not pulled toward zero.
        const int ky0 = MP_Max(-R, -y), ky1 = MP_Min(R, H - 1 - y);
        for (int x = 0; x < W; ++x) {
            double sum = 0.0;
            int64_t n = 0;
            for (int ky = ky0; ky <= ky1; ++ky) {
                const int h = lx[ky];
                const int x0 = MP_Max(x - h, 0), x1 = MP_Min(x + h, W - 1);
                const double* p = job->prefix + size_t(y + ky) * (W + 1);
                // One subtraction per window row, whatever its width, so the cost grows with the
                // radius and not with the window's area.
                sum += p[x1 + 1] - p[x0];
                n += x1 - x0 + 1;
            }
            float m;
            if (kLin) {
                const double c = double(job->lum[size_t(y) * W + x]);
                // Equal to |L - mean| / 65535 with a single division. For L = 30000 and three
                // pixels summing to 60000 it is 30000 / 196605, about 0.153. Differences of
                // opposite sign cancel, unlike in LumWindowBand.
                m = float(std::fabs(double(n) * c - sum) / (65535.0 * double(n)));
            } else {
                // No division by 65535 here, since the neighbour measure was already scaled before
                // it was summed.
                m = float(sum / double(n));
            }
            out[x] = EncodeMeasure(m, job);
        }
    }
}

// lum: mean of |L(p) - L(q)| over the window.
void LumWindowBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const int W = job->width, H = job->height, R = job->radius;
    const int16_t* lx = t.params->lx + MP_MAX_KERNEL_HEIGHT;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job->dst + size_t(y) * W;
        const int ky0 = MP_Max(-R, -y), ky1 = MP_Min(R, H - 1 - y);
        for (int x = 0; x < W; ++x) {
            // The absolute difference depends on the centre pixel, so prefix sums cannot help and
            // each window is walked in full. For a centre of 100 with neighbours 90 and 110 this
            // gives 20 / 3 levels, where the signed mean would give 0.
            const int c = job->lum[size_t(y) * W + x];
            uint64_t sum = 0;
            int64_t n = 0;
            for (int ky = ky0; ky <= ky1; ++ky) {
                const int h = lx[ky];
                const int x0 = MP_Max(x - h, 0), x1 = MP_Min(x + h, W - 1);
                const unsigned short* row = job->lum + size_t(y + ky) * W;
                // Cannot overflow: a 16-bit half-width allows at most 65535 pixels per row of at
                // most 65535 each, which is below 2^32. The total over the rows is kept in 64
                // bits.
                uint32_t rs = 0;
                for (int xx = x0; xx <= x1; ++xx)
                    rs += uint32_t(std::abs(c - int(row[xx])));
                sum += rs;
                n += x1 - x0 + 1;
            }
            const float m = float(double(sum) / (65535.0 * double(n)));
            out[x] = EncodeMeasure(m, job);
        }
    }
}

// Per-pixel four-neighbour measure, stored as row prefix sums.
void NeighbourMeasureBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const int W = job->width, H = job->height;
    const unsigned short* img = job->src;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rowC = img + size_t(y) * W * 3;
        // Outside neighbours are replaced by the pixel itself. They add a difference of 0 but
        // still count in the fixed divisors, so borders measure somewhat lower.
        const unsigned short* rowU = img + size_t(MP_Max(y - 1, 0)) * W * 3;
        const unsigned short* rowD = img + size_t(MP_Min(y + 1, H - 1)) * W * 3;
        double* pre = job->prefix + size_t(y) * (W + 1);
        pre[0] = 0.0;
        for (int x = 0; x < W; ++x) {
            const unsigned short* p = rowC + size_t(x) * 3;
            const unsigned short* q[4] = {rowU + size_t(x) * 3, rowD + size_t(x) * 3,
                                          rowC + size_t(MP_Max(x - 1, 0)) * 3,
                                          rowC + size_t(MP_Min(x + 1, W - 1)) * 3};
            float m = 0.0f;
            switch (job->kind) {
            case eFSM_MCE: {
                // Compares channel sums, so changes that cancel between channels are not seen.
                // Cubing suppresses small differences: one neighbour at full contrast gives
                // sqrt(0.25), about 0.5, while one at a tenth of it gives only about 0.016.
                const int sp = int(p[0]) + int(p[1]) + int(p[2]);
                float acc = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    const int sq = int(q[k][0]) + int(q[k][1]) + int(q[k][2]);
                    const float e = float(std::abs(sq - sp)) * kInv65535 * 0.33333f;
                    acc += e * e * e;
                }
                m = std::sqrt(0.25f * acc);
                break;
            }
            case eFSM_MSE: {
                float acc = 0.0f;
                for (int k = 0; k < 4; ++k)
                    for (int c = 0; c < 3; ++c) {
                        const float d = float(int(q[k][c]) - int(p[c])) / 65535.0f;
                        acc += d * d;
                    }
                // Root mean square over 4 neighbours times 3 channels. A black pixel with one
                // white neighbour gives sqrt(3 / 12) = 0.5.
                m = std::sqrt(acc / 12.0f);
                break;
            }
            case eFSM_VAR: {
                int acc = 0;
                for (int k = 0; k < 4; ++k)
                    for (int c = 0; c < 3; ++c)
                        acc += std::abs(int(q[k][c]) - int(p[c]));
                // Mean absolute difference over the same 12 terms, not a variance; the example of
                // one white neighbour gives 3 / 12 = 0.25 here.
                m = float(acc) * kInv65535 / 12.0f;
                break;
            }
            default: {
                int l[5];
                l[0] = int(MP_FusionLuminanceIndex(p, job->wr, job->wg, job->wb));
                for (int k = 0; k < 4; ++k)
                    l[k + 1] = int(MP_FusionLuminanceIndex(q[k], job->wr, job->wg, job->wb));
                // Mean deviation of five luminances from their truncated mean. For 100 and four
                // times 200, f = 900 / 5 = 180 and the deviations add up to 80 + 4 * 20 = 160, so
                // m is 32 / 65535.
                const int f = (l[0] + l[1] + l[2] + l[3] + l[4]) / 5;
                int acc = 0;
                for (int k = 0; k < 5; ++k)
                    acc += std::abs(l[k] - f);
                m = float(acc) * kInv65535 / 5.0f;
                break;
            }
            }
            pre[x + 1] = pre[x] + double(m);
        }
    }
}

// Adds a finished full-size level to the running sums. Three levels reach at most 3 * 65535 =
// 196605, far within an unsigned int.
void AccumulateBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const size_t w = size_t(job->width);
    const size_t first = size_t(t.y0) * w, end = size_t(t.y1) * w;
    for (size_t i = first; i < end; ++i)
        job->acc[i] += job->dst[i];
}

// The divisor 3 must match the number of levels in the pyramid loop. The division truncates: 10 +
// 11 + 11 = 32 gives 10.
void AverageLevelsBand(TaskFuncParams t)
{
    const SFusionWeightJob* job = static_cast<const SFusionWeightJob*>(t.job);
    const size_t w = size_t(job->width);
    const size_t first = size_t(t.y0) * w, end = size_t(t.y1) * w;
    for (size_t i = first; i < end; ++i)
        job->dst[i] = static_cast<unsigned short>(job->acc[i] / 3u);
}

// ---- Drivers ---------------------------------------------------------------------------------

// Working image of scale s < 1: the source resampled to w x h into copy (RGB48),
// the stages then write map; at s = 1 they read the source and write the
// destination directly.
void SetWorkImage(SFusionWeightJob* job, bool resample, int w, int h, int width, int height,
                  const unsigned short* src, unsigned short* dst, unsigned short* copy,
                  unsigned short* map)
{
    job->width = w;
    job->height = h;
    // The source itself is never written. Without resampling, w and h must equal the full size, as
    // the passes then use them as the row length of src and dst.
    if (resample) {
        MP_MT_ResampleRegion(float(w), float(h), float(w), float(width), float(height), 0.0f, 0.0f,
                             float(width), float(height), src, copy);
        job->src = copy;
        job->dst = map;
    } else {
        job->src = src;
        job->dst = dst;
    }
}

// Brings the working map back to full size (bilinear) when the image was resampled.
void FinishWorkImage(const SFusionWeightJob* job, bool resample, int width, int height,
                     unsigned short* dst)
{
    if (resample)
        MP_MT_ResampleRegionBilinear(float(width), float(height), float(width), float(job->width),
                                     float(job->height), 0.0f, 0.0f, float(job->width),
                                     float(job->height), job->dst, dst);
}

// Own block of a working image (RGB copy, 6 bytes a pixel, then the map, 2 bytes).
inline unsigned short* OwnCopy(unsigned char* own)
{
    return reinterpret_cast<unsigned short*>(own);
}

// The map follows the RGB copy, so its position depends on the pixel count the block was allocated
// for, not on that of a smaller level.
inline unsigned short* OwnMap(unsigned char* own, size_t pixels)
{
    return own ? reinterpret_cast<unsigned short*>(own + pixels * 6) : nullptr;
}

// Own block of the working image when s < 1 (null at s = 1); false when it cannot be had.
bool AllocWorkBlock(const SFocusSetup& su, unsigned char** own)
{
    *own = nullptr;
    // The exact comparison works because the scale is clamped to 1.0f.
    if (su.scale == 1.0f)
        return true;
    *own = static_cast<unsigned char*>(std::malloc(size_t(su.workW) * size_t(su.workH) * 8));
    return *own != nullptr;
}

// Job block of a single-scale member: the setup's values, the luminance weights
// and the working image (own block from AllocWorkBlock).
void InitFocusJob(SFusionWeightJob* job, const SFocusSetup& su, unsigned char* own, int width,
                  int height, const unsigned short* src, unsigned short* dst, const MP_Params* params)
{
    // Clears the fields a member does not use, so unused pointers stay null; a caller sets kind,
    // theta, prefix and the like afterwards.
    std::memset(job, 0, sizeof(*job));
    job->radius = su.radius;
    job->grid = su.grid;
    job->gridStep = su.gridStep;
    job->omega = su.omega;
    MP_GetFusionLuminanceWeights(params, 16384, &job->wr, &job->wg, &job->wb);
    // Whether the block exists stands for whether to resample, the same test the callers use for
    // FinishWorkImage.
    SetWorkImage(job, own != nullptr, su.workW, su.workH, width, height, src, dst, OwnCopy(own),
                 OwnMap(own, size_t(su.workW) * size_t(su.workH)));
}

// Sparse-grid and luminance-window members.
int RunWindowMember(EMember member, int width, int height, const unsigned short* src,
                    unsigned short* dst, MP_Params* params)
{
    const int rc = mpfusion::CheckMemberArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS)
        return rc;
    // At scale 1 the psfrgb pass reads src while it writes dst, so these two must not overlap.
    const SFocusSetup su = MakeSetup(width, height, params);
    const size_t wp = size_t(su.workW), hp = size_t(su.workH);
    const bool psf = member == eM_PSFLUM || member == eM_PSFRGB;
    const bool needLum = member != eM_PSFRGB;
    const bool needPrefix = member == eM_LIN;

    // Scratch: prefix sums, then the luminance map.
    const size_t prefixBytes = needPrefix ? (wp + 1) * hp * sizeof(double) : 0;
    // The doubles come first in the block so that they keep its alignment; the 16-bit map can
    // follow at any even offset.
    const size_t lumBytes = needLum ? wp * hp * sizeof(unsigned short) : 0;
    unsigned char* scratch = nullptr;
    if (prefixBytes + lumBytes > 0) {
        scratch = reinterpret_cast<unsigned char*>(MP_GetBuffer(prefixBytes + lumBytes));
        if (!scratch)
            return MP_OUTOFMEMORY;
    }
    unsigned char* own;
    if (!AllocWorkBlock(su, &own))
        return MP_OUTOFMEMORY;

    SFusionWeightJob job;
    InitFocusJob(&job, su, own, width, height, src, dst, params);
    const float p3 = params->p[3][0];
    // The psf thresholds bend the row value: 0.5^1.8 is about 0.29, so p3 = 0.5 gives about 0.037
    // where the linear formula of lin gives 0.065.
    switch (member) {
    case eM_PSFLUM:
    case eM_PSFRGB: job.theta = 0.13f * MP_Pow(p3, 1.8f); break;
    case eM_LIN: job.theta = 0.13f * p3; break;
    case eM_LUM: job.theta = 0.29f * p3 / SizeFactor(su.megapixels, 0.01f); break;
    }
    job.gamma = member == eM_PSFLUM ? 1.5f : 1.25f;
    job.tableA = psf ? const_cast<float*>(PsfTable(job.gamma)) : nullptr;   // centre of the table
    job.prefix = needPrefix ? reinterpret_cast<double*>(scratch) : nullptr;
    job.lum = needLum ? reinterpret_cast<unsigned short*>(scratch + prefixBytes) : nullptr;

    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&job, params);
    // The later passes read luminance rows beyond their own band, so the map has to be complete
    // before they start.
    if (needLum)
        MP_MT_RunBands(LuminanceBand, &tmpl, su.workH);
    switch (member) {
    case eM_PSFLUM: MP_MT_RunBands(PsfMeasureBand<false>, &tmpl, su.workH); break;
    case eM_PSFRGB: MP_MT_RunBands(PsfMeasureBand<true>, &tmpl, su.workH); break;
    case eM_LIN: mpfusion::RunWeightPasses(PrefixWindowBand<true>, &tmpl, su.workH); break;
    case eM_LUM: mpfusion::RunWeightPasses(LumWindowBand, &tmpl, su.workH); break;
    }
    // Reads the map inside the own block and therefore has to run before that block is freed.
    FinishWorkImage(&job, own != nullptr, width, height, dst);
    std::free(own);
    return MP_SUCCESS;
}

} // namespace

// p1 = 1 gives the full size, p1 = 0 gives 0.1^0.6, about 0.25 of each side, and p1 = 0.5 about
// 0.70. The lower clamp keeps the power away from 0.
float MP_CalcFocusStackScale(float p1)
{
    return MP_ClampF(MP_Pow((p1 * 9.0f + 1.0f) * 0.1f, 0.6f), 0.05f, 1.0f);
}

// Runs in two passes: the first leaves each pixel's neighbour measure in the prefix sums, the
// second turns them into window means. The two unnamed ints are ignored. Both allocations are made
// before dst is written.
int MP_MT_CalcFocusStackMeasure(EFocusStackMeasure kind, int width, int height,
                                const unsigned short* src, unsigned short* dst, int, int,
                                MP_Params* params)
{
    const int rc = mpfusion::CheckMemberArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS)
        return rc;
    const SFocusSetup su = MakeSetup(width, height, params);
    const size_t wp = size_t(su.workW), hp = size_t(su.workH);
    double* prefix = reinterpret_cast<double*>(MP_GetBuffer((wp + 1) * hp * sizeof(double)));
    if (!prefix)
        return MP_OUTOFMEMORY;
    unsigned char* own;
    if (!AllocWorkBlock(su, &own))
        return MP_OUTOFMEMORY;
    SFusionWeightJob job;
    InitFocusJob(&job, su, own, width, height, src, dst, params);
    // The mask keeps the kind within the four threshold constants.
    job.kind = int(kind) & 3;
    job.theta = MeasureTheta(job.kind, params->p[3][0], su.megapixels);
    job.prefix = prefix;
    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&job, params);
    MP_MT_RunBands(NeighbourMeasureBand, &tmpl, su.workH);
    MP_MT_RunBands(PrefixWindowBand<false>, &tmpl, su.workH);
    FinishWorkImage(&job, own != nullptr, width, height, dst);
    std::free(own);
    return MP_SUCCESS;
}

// Measures at the setup's scale, half and a quarter of it, and averages the three maps. src is
// resampled anew for each level after dst has been written, so the two must not overlap.
int MP_MT_CalcFocusStackPyramid(EFocusStackMeasure kind, int width, int height,
                                const unsigned short* src, unsigned short* dst, int, int,
                                MP_Params* params)
{
    const int rc = mpfusion::CheckMemberArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS)
        return rc;
    const SFocusSetup su = MakeSetup(width, height, params);
    const size_t wp = size_t(su.workW), hp = size_t(su.workH);
    const size_t pixels = size_t(width) * size_t(height);
    double* prefix = reinterpret_cast<double*>(MP_GetBuffer((wp + 1) * hp * sizeof(double)));
    if (!prefix)
        return MP_OUTOFMEMORY;
    // Allocated even at scale 1, because the two smaller levels are resampled in any case. Sized
    // for the first level, the largest, and the prefix sums likewise.
    unsigned char* own = static_cast<unsigned char*>(std::malloc(wp * hp * 8));
    // Zeroed by calloc, as the first level already adds to it.
    unsigned* acc = static_cast<unsigned*>(std::calloc(pixels, sizeof(unsigned)));
    if (!own || !acc) {
        std::free(own);
        std::free(acc);
        return MP_OUTOFMEMORY;
    }
    unsigned short* copy = OwnCopy(own);
    unsigned short* map = OwnMap(own, wp * hp);

    SFusionWeightJob job;
    std::memset(&job, 0, sizeof(job));
    // Radius and threshold stay fixed over the levels, so a window reaches further in the image as
    // the scale halves: radius 8 at scale 1 covers 8, then 16, then 32 source pixels.
    job.radius = su.radius;
    job.kind = int(kind) & 3;
    job.omega = su.omega;
    job.theta = MeasureTheta(job.kind, params->p[3][0], su.megapixels);
    job.prefix = prefix;
    job.acc = acc;
    MP_GetFusionLuminanceWeights(params, 16384, &job.wr, &job.wg, &job.wb);

    float scale = su.scale;
    // An image of 4000 x 3000 at scale 1 is measured at 4000 x 3000, 2000 x 1500 and 1000 x 750.
    // Only the first level can skip the resampling.
    for (int level = 0; level < 3; ++level, scale *= 0.5f) {
        const int lw = MP_Max(1, int(float(width) * scale));
        const int lh = MP_Max(1, int(float(height) * scale));
        const bool resample = scale != 1.0f;
        SetWorkImage(&job, resample, lw, lh, width, height, src, dst, copy, map);
        TaskFuncParams tmpl = mpfusion::TaskTemplate(&job, params);
        MP_MT_RunBands(NeighbourMeasureBand, &tmpl, lh);
        mpfusion::RunWeightPasses(PrefixWindowBand<false>, &tmpl, lh);
        FinishWorkImage(&job, resample, width, height, dst);
        // Accumulate over the full-size destination.
        job.width = width;
        job.height = height;
        // After a resampled level dst still points to the small map, which FinishWorkImage has
        // just read; only now may it be turned to the full-size result.
        job.dst = dst;
        tmpl = mpfusion::TaskTemplate(&job, params);
        MP_MT_RunBands(AccumulateBand, &tmpl, height);
    }
    job.width = width;
    job.height = height;
    job.dst = dst;
    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&job, params);
    MP_MT_RunBands(AverageLevelsBand, &tmpl, height);
    std::free(own);
    std::free(acc);
    return MP_SUCCESS;
}

// ---- The twelve members -------------------------------------------------------------------

int MP_calcPixelHDRfocusstackpsflum(int w, int h, unsigned short* s, unsigned short* d, int, int,
                                    MP_Params* p)
{
    // The sparse-grid path on luminance with exponent 1.5. The unnamed ints have no effect on this
    // member or the next three.
    return RunWindowMember(eM_PSFLUM, w, h, s, d, p);
}

int MP_calcPixelHDRfocusstackpsfrgb(int w, int h, unsigned short* s, unsigned short* d, int, int,
                                    MP_Params* p)
{
    // The grid path on the three channels separately with exponent 1.25, so it also sees colour
    // edges of equal luminance.
    return RunWindowMember(eM_PSFRGB, w, h, s, d, p);
}

int MP_calcPixelHDRfocusstacklin(int w, int h, unsigned short* s, unsigned short* d, int, int,
                                 MP_Params* p)
{
    // Distance of a pixel from its window mean, computed through the prefix sums.
    return RunWindowMember(eM_LIN, w, h, s, d, p);
}

int MP_calcPixelHDRfocusstacklum(int w, int h, unsigned short* s, unsigned short* d, int, int,
                                 MP_Params* p)
{
    // Walks the full window per pixel, which makes it slower than lin at large radii.
    return RunWindowMember(eM_LUM, w, h, s, d, p);
}

int MP_calcPixelHDRfocusstackmce(int w, int h, unsigned short* s, unsigned short* d, int a, int b,
                                 MP_Params* p)
{
    // a and b are passed on to fill the signature; the function called does not use them.
    return MP_MT_CalcFocusStackMeasure(eFSM_MCE, w, h, s, d, a, b, p);
}

int MP_calcPixelHDRfocusstackmse(int w, int h, unsigned short* s, unsigned short* d, int a, int b,
                                 MP_Params* p)
{
    return MP_MT_CalcFocusStackMeasure(eFSM_MSE, w, h, s, d, a, b, p);
}

int MP_calcPixelHDRfocusstackvar(int w, int h, unsigned short* s, unsigned short* d, int a, int b,
                                 MP_Params* p)
{
    return MP_MT_CalcFocusStackMeasure(eFSM_VAR, w, h, s, d, a, b, p);
}

int MP_calcPixelHDRfocusstackrgb(int w, int h, unsigned short* s, unsigned short* d, int a, int b,
                                 MP_Params* p)
{
    return MP_MT_CalcFocusStackMeasure(eFSM_RGB, w, h, s, d, a, b, p);
}

int MP_calcPixelHDRfocusstackpyramidmce(int w, int h, unsigned short* s, unsigned short* d, int a,
                                        int b, MP_Params* p)
{
    // The pyramid members use the same neighbour measures as the four above, but their cost
    // includes three measuring passes and full-size averaging.
    return MP_MT_CalcFocusStackPyramid(eFSM_MCE, w, h, s, d, a, b, p);
}

int MP_calcPixelHDRfocusstackpyramidmse(int w, int h, unsigned short* s, unsigned short* d, int a,
                                        int b, MP_Params* p)
{
    return MP_MT_CalcFocusStackPyramid(eFSM_MSE, w, h, s, d, a, b, p);
}

int MP_calcPixelHDRfocusstackpyramidvar(int w, int h, unsigned short* s, unsigned short* d, int a,
                                        int b, MP_Params* p)
{
    return MP_MT_CalcFocusStackPyramid(eFSM_VAR, w, h, s, d, a, b, p);
}

int MP_calcPixelHDRfocusstackpyramidrgb(int w, int h, unsigned short* s, unsigned short* d, int a,
                                        int b, MP_Params* p)
{
    return MP_MT_CalcFocusStackPyramid(eFSM_RGB, w, h, s, d, a, b, p);
}
