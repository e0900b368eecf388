// Bokeh and light bokeh: each pixel of a reduced copy gathers its neighbours
// through a shape taken from a small kernel texture, weighted by their
// brightness; the blurred copy is enlarged again and finished (bokeh) or
// added as light onto a darkened copy (light bokeh).

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/structure/mp_structure_blur.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_vector_loop.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// What the band tasks read beside the job block; written by the driver
// before it queues them.
struct SBokehRun
{
    // w1 * h1 shape bytes, then the first filled column of each row, then, w1 bytes further, the
    // last one, as MP_CreateBokehShape lays them out.
    const unsigned char* shape;
    int w1, h1;
    float rho;                 // blur: shape pixels per kernel texel
    const float* weighted;     // small image: R, G, B, weight
    const unsigned short* small;  // small result
    int sw, sh;
    // From -1 to 1: 0 keeps the colours, 1 turns them grey, negative values push them away from
    // grey.
    float b;                   // saturation factor
    float L;                   // light strength
    // Lane gather of the inner pixels (null planes: every pixel walks alone).
    const float* planes;       // weighted as four planes of sw * sh: R, G, B, weight
    int laneSize;              // gather size the taps were made for
    const int* rowTaps;        // laneSize + 1 tap starts per window row
    const int* tapCol;         // window column of each tap
    const float* tapShape;     // shape byte of each tap
};
// Shared by all tasks and kept between runs, while the buffers it points to belong to one run. The
// driver has to set the pointers anew each time, under the operator lock.
SBokehRun s_bokeh;

constexpr int kBokehLanes = 16;

// These curves live in tables shared with other code, so each light run fills them again before it
// reads them.
float (&LightCurve)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;
float (&DarkCurve)[MP_CURVE_TABLE_SIZE] = MP_SharedSplineTable;

// Fills the gather weights and both finishing curves from the light slider. At 0 the exponents are
// 0, 1 and 1: all pixels weigh the same and both curves leave the value alone. At 1 they are 8, 10
// and 2.5, so bright pixels dominate the gather and the copy gets darker.
void LightTableTask(TaskFuncParams t)
{
    const float l = MP_SliderValue(t.params, 3);
    const float ew = l * 8.0f, el = l * 9.0f + 1.0f, ed = l * 1.5f + 1.0f;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = static_cast<float>(i) * MP_INV65535;
        MP_PowerTable[i] = std::pow(x, ew);
        LightCurve[i] = std::pow(x, el);
        DarkCurve[i] = std::pow(x, ed);
    }
}

// Window of a gather of `size` small pixels around (x, y): the shape's column
// span per row, walked in 16.16 fixed point. Returns the weight sum; sums
// receives the weighted R, G, B (raw scale).
inline float BokehWalk(const SBokehRun& r, int x, int y, int size, float sums[3])
{
    const int sw = r.sw, sh = r.sh, w1 = r.w1, h1 = r.h1;
    const int half = size / 2;
    const int x0 = x - half, y0 = y - half;
    // I..J are the window columns and i0..i1 the window rows that lie inside the small image. At x
    // = 3 with size 20 the window starts at -7, so I = 7.
    const int I = x0 < 0 ? -x0 : 0;
    const int J = x0 + size > sw ? sw - x0 : size;
    const int i0 = y0 < 0 ? -y0 : 0;
    const int i1 = y0 + size > sh ? sh - y0 : size;
    const float inv = 1.0f / static_cast<float>(size);
    const float cs = inv * static_cast<float>(w1);
    const float rs = static_cast<float>(h1) * inv;
    const int N0 = static_cast<int>(static_cast<float>(I) * cs);
    const int Rc = static_cast<int>(static_cast<float>(J) * cs);
    // Shape columns per window column in 16.16. The minimum of 1 keeps the division for Pi
    // defined.
    int St = static_cast<int>(cs * 65536.0f);
    if (St < 1)
        St = 1;
    // The inverse step in 15-bit fixed point, used to turn shape columns into window columns
    // without dividing per row. w1 = 64 and size = 32 give St = 131072 and Pi = 16384, which is
    // half a window column per shape column.
    const int64_t Pi = static_cast<int64_t>(2147483648.0 / static_cast<double>(St));
    const unsigned char* first = r.shape + static_cast<std::size_t>(w1) * static_cast<std::size_t>(h1);
    const unsigned char* last = first + w1;
    float sr = 0.0f, sg = 0.0f, sb = 0.0f, ws = 0.0f;
    for (int i = i0; i < i1; ++i) {
        int u = static_cast<int>(static_cast<float>(i) * rs);
        // Rounding of i * rs can reach h1, one row past the shape.
        if (u >= h1)
            u = h1 - 1;
        const int V = first[u];
        // A first column of w1 marks a shape row without any filled pixel.
        if (V >= w1)
            continue;
        const int W = last[u];
        int b, a;
        if (N0 < V) {
            // Starts at the first filled shape column when it lies right of the clipped edge. With
            // Pi = 16384, I = 0 and V = 10 this gives b = 5, and the walk begins in shape column a
            // = 10.
            b = static_cast<int>((static_cast<int64_t>(V - N0) * Pi) >> 15) + I;
            a = static_cast<int>(static_cast<float>(b) * cs);
        } else {
            b = I;
            a = N0;
        }
        // Cuts the window columns past the last filled shape column. For w1 = 64, size = 32 and W
        // = 53, Rc - W = 11 takes off 5 columns: X = 27, and the last tap, column 26, reads shape
        // column 52.
        const int X = Rc > W ? J - static_cast<int>((static_cast<int64_t>(Rc - W) * Pi) >> 15) : J;
        const unsigned char* srow = r.shape + static_cast<std::size_t>(u) * static_cast<std::size_t>(w1);
        const float* wrow =
            r.weighted + (static_cast<std::size_t>(y0 + i) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x0)) * 4;
        int pos = a * 65536;
        for (int col = b; col < X; ++col, pos += St) {
            const int idx = pos >> 16;
            // The rounded step can run past the end of the shape row; without this the walk would
            // read bytes of the next row.
            if (idx >= w1)
                break;
            const float* px = wrow + 4 * col;
            // A neighbour counts by its shape byte times its brightness weight. If the sum of
            // these stays 0, the callers keep the pixel's own colour.
            const float g = static_cast<float>(srow[idx]) * px[3];
            sr += g * px[0];
            sg += g * px[1];
            sb += g * px[2];
            ws += g;
        }
    }
    sums[0] = sr;
    sums[1] = sg;
    sums[2] = sb;
    return ws;
}

// Taps of an inner window of `size` (no column clipped): the shape walk of
// BokehWalk with I = 0 and J = size, row by row. Counts them when col is null.
int BokehInnerTaps(const SBokehRun& r, int size, int* rowTaps, int* col, float* shape)
{
    const int w1 = r.w1, h1 = r.h1;
    const float inv = 1.0f / static_cast<float>(size);
    const float cs = inv * static_cast<float>(w1);
    const float rs = static_cast<float>(h1) * inv;
    const int N0 = static_cast<int>(0.0f * cs);
    const int Rc = static_cast<int>(static_cast<float>(size) * cs);
    int St = static_cast<int>(cs * 65536.0f);
    if (St < 1)
        St = 1;
    const int64_t Pi = static_cast<int64_t>(2147483648.0 / static_cast<double>(St));
    const unsigned char* first = r.shape + static_cast<std::size_t>(w1) * static_cast<std::size_t>(h1);
    const unsigned char* last = first + w1;
    int count = 0;
    for (int i = 0; i < size; ++i) {
        // Stored before an empty row is skipped, so such a row gets the same start as the next one
        // and thus no taps.
        if (rowTaps)
            rowTaps[i] = count;
        int u = static_cast<int>(static_cast<float>(i) * rs);
        if (u >= h1)
            u = h1 - 1;
        const int V = first[u];
        if (V >= w1)
            continue;
        const int W = last[u];
        int b, a;
        if (N0 < V) {
            b = static_cast<int>((static_cast<int64_t>(V - N0) * Pi) >> 15);
            a = static_cast<int>(static_cast<float>(b) * cs);
        } else {
            b = 0;
            a = N0;
        }
        const int X = Rc > W ? size - static_cast<int>((static_cast<int64_t>(Rc - W) * Pi) >> 15) : size;
        const unsigned char* srow = r.shape + static_cast<std::size_t>(u) * static_cast<std::size_t>(w1);
        int pos = a * 65536;
        for (int c = b; c < X; ++c, pos += St) {
            const int idx = pos >> 16;
            if (idx >= w1)
                break;
            if (col) {
                col[count] = c;
                shape[count] = static_cast<float>(srow[idx]);
            }
            ++count;
        }
    }
    // The closing entry lets the lane walk read the end of row i from rowTaps[i + 1] for the last
    // row too.
    if (rowTaps)
        rowTaps[size] = count;
    return count;
}

#if defined(__SANITIZE_THREAD__)
#define MP_BOKEH_LANES
#else
// Builds the lane walk for three instruction sets and picks the one the processor supports at run
// time.
#define MP_BOKEH_LANES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif

// The walk of kBokehLanes neighbouring inner pixels (x .. x + 15 of row y) at
// once: each lane adds its taps in the walk's order, so each sum has the
// walk's bits. out: R, G, B and weight sums, kBokehLanes each.
MP_BOKEH_LANES void BokehLaneWalk(const SBokehRun& r, int x, int y, float* out)
{
    // Sixteen floats, one per neighbouring pixel. The loads go through memcpy because a tap can
    // start at any float and need not be aligned.
    typedef float Lanes __attribute__((vector_size(kBokehLanes * 4)));
    const int size = r.laneSize, half = size / 2;
    const int x0 = x - half, y0 = y - half;
    // Rows are clipped here, columns are not: the caller must make sure that the windows of all 16
    // pixels lie inside the row.
    const int i0 = y0 < 0 ? -y0 : 0;
    const int i1 = y0 + size > r.sh ? r.sh - y0 : size;
    const std::size_t n = static_cast<std::size_t>(r.sw) * static_cast<std::size_t>(r.sh);
    const float* R = r.planes;
    const float* G = R + n;
    const float* B = G + n;
    const float* Wt = B + n;
    Lanes sr = {}, sg = {}, sb = {}, ws = {};
    for (int i = i0; i < i1; ++i) {
        const std::size_t base = static_cast<std::size_t>(y0 + i) * static_cast<std::size_t>(r.sw) +
                                 static_cast<std::size_t>(x0);
        const int end = r.rowTaps[i + 1];
        for (int k = r.rowTaps[i]; k < end; ++k) {
            // Lane 0 reads the tap for pixel x, lane 1 the same tap one column further for x + 1,
            // and so on. Since each channel has its own plane, one load serves all 16 pixels.
            const std::size_t o = base + static_cast<std::size_t>(r.tapCol[k]);
            Lanes w, pr, pg, pb;
            std::memcpy(&w, Wt + o, sizeof w);
            std::memcpy(&pr, R + o, sizeof pr);
            std::memcpy(&pg, G + o, sizeof pg);
            std::memcpy(&pb, B + o, sizeof pb);
            const Lanes g = r.tapShape[k] * w;
            sr += g * pr;
            sg += g * pg;
            sb += g * pb;
            ws += g;
        }
    }
    std::memcpy(out, &sr, sizeof sr);
    std::memcpy(out + kBokehLanes, &sg, sizeof sg);
    std::memcpy(out + 2 * kBokehLanes, &sb, sizeof sb);
    std::memcpy(out + 3 * kBokehLanes, &ws, sizeof ws);
}

// Gather of one small pixel of a constant size: the lane sums when the
// block's sums are at hand, else the walk.
inline float BokehSums(const SBokehRun& r, int x, int y, int size, const float* block, int lane, float sums[3])
{
    if (!block)
        return BokehWalk(r, x, y, size, sums);
    sums[0] = block[lane];
    sums[1] = block[kBokehLanes + lane];
    sums[2] = block[2 * kBokehLanes + lane];
    return block[3 * kBokehLanes + lane];
}

// Blocks of kBokehLanes columns of row y, this task's share (every n-th
// block): pixel(x, lane sums or null, lane).
template <class Pixel>
inline void BokehLaneBlocks(const TaskFuncParams& t, int y, int size, Pixel pixel)
{
    // Tasks take turns by blocks: with four tasks, task 1 gets columns 16..31, 80..95 and so on.
    // Whole blocks keep 16 neighbours together for the lane walk.
    const SBokehRun& r = s_bokeh;
    const int n = t.task_count > 0 ? t.task_count : 1;
    const int half = size / 2;
    // The taps fit one gather size. For any other size they would describe the wrong window, so
    // the pixels walk alone.
    const bool lanes = r.planes && size == r.laneSize;
    float block[4 * kBokehLanes];
    for (int xb = t.task_index * kBokehLanes; xb < r.sw; xb += n * kBokehLanes) {
        const int xe = xb + kBokehLanes < r.sw ? xb + kBokehLanes : r.sw;
        // A full block whose first window starts inside the row and whose last one ends inside it.
        // With size 20 and sw = 100, block 16 passes (columns 6..40), while block 80 would reach
        // column 104 and falls back to BokehWalk.
        const bool inner = lanes && xe - xb == kBokehLanes && xb - half >= 0 && xe - 1 - half + size <= r.sw;
        if (inner)
            BokehLaneWalk(r, xb, y, block);
        for (int x = xb; x < xe; ++x)
            pixel(x, inner ? block : nullptr, x - xb);
    }
}

// Weighted R, G, B, weight into the four planes of the lane walk.
void BokehPlanesBand(TaskFuncParams t)
{
    const SBokehRun& r = s_bokeh;
    const std::size_t n = static_cast<std::size_t>(r.sw) * static_cast<std::size_t>(r.sh);
    // The run holds the planes as read-only data; this pass is their one writer and must be
    // complete before the gather starts.
    float* R = const_cast<float*>(r.planes);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(r.sw);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(r.sw);
    for (std::size_t i = first; i < end; ++i)
        for (int c = 0; c < 4; ++c)
            R[c * n + i] = r.weighted[i * 4 + c];
}

// Gather size from a float product, limited before the conversion (a record
// filled by hand can hold any scale).
inline int GatherSize(float v)
{
    // Both comparisons fail for NaN, so it ends as size 0, which means no gather.
    return v > 0.0f ? (v < 65536.0f ? static_cast<int>(v) : 65536) : 0;
}

inline float BokehUnit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Gather for light bokeh without layers. One size serves the whole image, the averages stay on the
// 0..65535 scale and are cut to integers, and the size may be odd, unlike in
// MP_calcBokehGatherBand.
void LightPlainGatherBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBokehRun& r = s_bokeh;
    const int size = GatherSize(static_cast<float>(r.w1) * r.rho);
    for (int y = t.y0; y < t.y1; ++y) {
        BokehLaneBlocks(t, y, size, [&](int x, const float* block, int lane) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(r.sw) + static_cast<std::size_t>(x)) * 3;
            const unsigned short* px = job.source + i;
            unsigned short* out = job.dest + i;
            float sums[3];
            // Size 0 gives a weight of 0, so the source pixel is copied and the unset sums are not
            // read.
            const float ws = size >= 1 ? BokehSums(r, x, y, size, block, lane, sums) : 0.0f;
            if (!(ws > 0.0f)) {
                out[0] = px[0];
                out[1] = px[1];
                out[2] = px[2];
                return;
            }
            for (int c = 0; c < 3; ++c) {
                const float v = sums[c] / ws;
                out[c] = static_cast<unsigned short>(v > 0.0f ? (v < 65535.0f ? static_cast<int>(v) : 65535) : 0);
            }
        });
    }
}

// Column-index passes over `rows` rows: P = max(1, rows / (threads * 64)),
// pass j covers rows trunc(j / P * rows) .. trunc((j + 1) / P * rows), each
// of its N tasks the columns index, index + N, ...; progress after every pass.
void BokehColumnPasses(TaskFunc func, MP_Params* params, void* job, int rows)
{
    const int threads = MP_GetThreadCount();
    const int n = threads * MP_BAND_MULTIPLIER > 0 ? threads * MP_BAND_MULTIPLIER : 1;
    const int passes = MP_StructurePassCount(rows, threads);
    const float fr = static_cast<float>(rows), fp = static_cast<float>(passes);
    int start = 0;
    for (int j = 0; j < passes; ++j) {
        int end = rows;
        // The last pass ends at rows itself, so float rounding cannot lose the final rows. 1000
        // rows in 3 passes end at 333, 666 and 1000, each pass starting where the one before
        // ended.
        if (j + 1 < passes) {
            const float v = static_cast<float>(j + 1) / fp * fr;
            end = v < fr ? static_cast<int>(v) : rows;
        }
        MP_StructureRunIndexPass(func, params, job, start, end, n);
        MP_ReportKernelProgress(static_cast<float>(end) / fr);
        start = end;
    }
}

// Saturated small colour q at (x, y) of the full image.
inline void BokehSmallColour(const SBokehRun& r, int x, int y, int width, int height, float q[3])
{
    const MP_RGBFloat s =
        MP_BilinearRGB16Clamp(static_cast<float>(x) * (static_cast<float>(r.sw) / static_cast<float>(width)),
                              static_cast<float>(y) * static_cast<float>(r.sh) / static_cast<float>(height), r.sw,
                              r.sh, r.small);
    // Mixes each channel with the mean of the three by r.b. At b = -1 a channel of 0.6 with mean
    // 0.4 becomes 2 * 0.6 - 0.4 = 0.8. The result can leave 0..1; the final passes limit it
    // through BokehUnit before storing.
    const float m = (s.r + s.g + s.b) * 0.3333f * r.b;
    q[0] = (1.0f - r.b) * s.r + m;
    q[1] = (1.0f - r.b) * s.g + m;
    q[2] = (1.0f - r.b) * s.b + m;
}

// Steps 4 to 6 of the final pixel: layer method and opacity over orig, the
// shapes once more, stored.
inline void BokehFinishPixel(const SOperatorJob& job, const float orig[3], const float e[3], float a, unsigned short* out)
{
    float d[3];
    MP_calcLayerMethodOpacity(d, orig, e, job.layertype, job.layeropa);
    for (int c = 0; c < 3; ++c) {
        // Fades the layer result back to the original by the shape opacity, so the layer method
        // also ends softly at the border of a shape.
        const float v = a < 1.0f ? a * d[c] + (1.0f - a) * orig[c] : d[c];
        out[c] = MP_UnitStore(BokehUnit(v));
    }
}

// The column share of the rows of a final pass: pixel(x, y, source, dest).
template <class Pixel>
inline void BokehColumnShare(const TaskFuncParams& t, Pixel pixel)
{
    // Interleaved columns spread costly image regions over all tasks, and no two tasks write the
    // same pixel.
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int n = t.task_count > 0 ? t.task_count : 1;
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.task_index; x < w; x += n) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            pixel(x, y, job.source + i, job.dest + i);
        }
}

inline float BokehShapeOpacity(const TaskFuncParams& t, int x, int y, int w, int h)
{
    // Reads the shapes in row 7, which must be prepared for the image size given here. Without
    // shapes the effect applies fully everywhere.
    return t.params->geometry_needed != 0 ? MP_calcGeometryMethodOpacity(x, y, w, h, 7, t.params) : 1.0f;
}

void BokehFinalBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBokehRun& r = s_bokeh;
    BokehColumnShare(t, [&](int x, int y, const unsigned short* in, unsigned short* out) {
        float orig[3];
        MP_UnitLoad(orig, in);
        const float a = BokehShapeOpacity(t, x, y, job.width, job.height);
        // Outside the shapes the original is stored and the enlarging of the small image is saved.
        if (a <= 0.0f) {
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(orig[c]);
            return;
        }
        float q[3], e[3];
        BokehSmallColour(r, x, y, job.width, job.height, q);
        for (int c = 0; c < 3; ++c)
            e[c] = q[c] * a + (1.0f - a) * orig[c];
        BokehFinishPixel(job, orig, e, a, out);
    });
}

void LightFinalPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBokehRun& r = s_bokeh;
    const float L = r.L;
    BokehColumnShare(t, [&](int x, int y, const unsigned short* in, unsigned short* out) {
        float q[3];
        BokehSmallColour(r, x, y, job.width, job.height, q);
        for (int c = 0; c < 3; ++c) {
            const float D = DarkCurve[in[c]], T = LightCurve[in[c]];
            // Adds the gathered light q to the darkened pixel D, strengthened by T where the
            // source is bright. With L = 1, q = 0.5, D = 0.2 and T = 0.1 this gives 0.5 + 0.05 +
            // 0.1 = 0.65. With q = 0 just D remains.
            const float o = (1.0f - L) * D + L * (q[c] + q[c] * T + (1.0f - q[c]) * D);
            out[c] = MP_UnitStore(BokehUnit(o));
        }
    });
}

void LightFinalLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBokehRun& r = s_bokeh;
    const float L = r.L;
    BokehColumnShare(t, [&](int x, int y, const unsigned short* in, unsigned short* out) {
        float orig[3];
        MP_UnitLoad(orig, in);
        const float a = BokehShapeOpacity(t, x, y, job.width, job.height);
        if (a <= 0.0f) {
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(orig[c]);
            return;
        }
        float q[3], e[3];
        BokehSmallColour(r, x, y, job.width, job.height, q);
        for (int c = 0; c < 3; ++c) {
            // Turns the unit value back into a table index; the mask keeps it within 0..65535.
            const int v = static_cast<int>(orig[c] * 65535.0f) & 0xFFFF;
            const float D = DarkCurve[v], T = LightCurve[v];
            // The light fades to the dark copy by the shape opacity before it is added;
            // BokehFinishPixel then fades the outcome to the original.
            const float O = (1.0f - a) * D + a * q[c];
            const float o = (1.0f - L) * D + L * (O + O * T + (1.0f - O) * D);
            e[c] = o > 1.0f ? 1.0f : o;
        }
        BokehFinishPixel(job, orig, e, a, out);
    });
}

// Buffers of one run, freed by the destructor (never the scratch buffer).
struct SBokehBuffers
{
    unsigned short* rotated = nullptr;
    unsigned char* shape = nullptr;
    unsigned short* smallSource = nullptr;
    unsigned short* smallResult = nullptr;
    // True for the blur, whose small images are blocks of their own. In light bokeh they are parts
    // of the scratch buffer and must not be freed here.
    bool ownSmall = false;
    float* planes = nullptr;
    int* taps = nullptr;
    ~SBokehBuffers()
    {
        MP_Free(rotated);
        MP_Free(shape);
        MP_Free(planes);
        MP_Free(taps);
        if (ownSmall) {
            MP_Free(smallSource);
            MP_Free(smallResult);
        }
    }
};

// Planes and inner taps for the lane walk of a gather of `size`, where inner
// blocks exist; otherwise (or without memory) every pixel walks alone.
void PrepareBokehLanes(SBokehBuffers& buf, SBokehRun& r, int size, bool lanePass, MP_Params* params, void* job)
{
    // s_bokeh still holds the pointer of the previous run, whose memory is gone. Null makes
    // BokehLaneBlocks use the plain walk until the new planes exist.
    r.planes = nullptr;
    r.laneSize = size;
    if (!lanePass || size < 1 || size + kBokehLanes > r.sw)
        return;
    const int taps = BokehInnerTaps(r, size, nullptr, nullptr, nullptr);
    const std::uint64_t n = static_cast<std::uint64_t>(r.sw) * static_cast<std::uint64_t>(r.sh);
    buf.planes = static_cast<float*>(MP_Alloc(n * 16u));
    // One block for three lists of 4-byte entries: size + 1 row starts, the tap columns, then the
    // tap shapes. Size 20 with 300 taps needs 21 + 600 entries, 2484 bytes.
    buf.taps = static_cast<int*>(MP_Alloc((static_cast<std::uint64_t>(size) + 1u + 2u * static_cast<std::uint64_t>(taps)) * 4u));
    if (!buf.planes || !buf.taps)
        return;
    int* rowTaps = buf.taps;
    int* col = rowTaps + size + 1;
    float* shape = reinterpret_cast<float*>(col + taps);
    BokehInnerTaps(r, size, rowTaps, col, shape);
    r.rowTaps = rowTaps;
    r.tapCol = col;
    r.tapShape = shape;
    r.planes = buf.planes;
    // Runs after r.planes is set, because the band finds its target there.
    MP_StructureRunSinglePass(BokehPlanesBand, params, job, r.sh);
}

// Turns the kernel texture into a shape, reduces the source, fills the brightness table and the
// weighted small image, gathers it and finishes at full size from the untouched source. Each step
// reads what the one before wrote, so their order is fixed. The lock protects s_bokeh,
// g_OperatorJob and the shared tables. Failures of the setup return -1 before the final pass
// writes dest.
int BokehDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params, bool light)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(MP_BokehSlot(MP_SliderValue(params, 0), light)))
        return -1;
    const int w1 = tex.width, h1 = tex.height;
    const unsigned short* kernel = reinterpret_cast<const unsigned short*>(tex.data);
    // The small copy has 0.3 to 0.5 of the full side length, depending on slider 5.
    const float t = MP_ClampF(MP_SliderValue(params, 5) * 0.2f + 0.3f, 0.01f, 1.0f);
    // Tiny images still get one small pixel a side.
    const int sw = MP_Max(1, static_cast<int>(static_cast<float>(width) * t));
    const int sh = MP_Max(1, static_cast<int>(static_cast<float>(height) * t));
    const std::uint64_t n = static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh);

    SBokehBuffers buf;
    buf.rotated = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(w1) * std::uint64_t(h1) * 6u));
    buf.shape = static_cast<unsigned char*>(MP_Alloc(static_cast<std::uint64_t>(w1) * std::uint64_t(h1 + 2)));
    if (!buf.rotated || !buf.shape)
        return -1;
    // 16 bytes per small pixel hold the four weighted floats. Light bokeh puts two 6-byte images
    // behind them, at 16 and 22 times n, which makes 28.
    unsigned char* scratch = reinterpret_cast<unsigned char*>(MP_GetBuffer(n * (light ? 28u : 16u)));
    if (!scratch)
        return -1;
    if (light) {
        buf.smallSource = reinterpret_cast<unsigned short*>(scratch + n * 16u);
        buf.smallResult = reinterpret_cast<unsigned short*>(scratch + n * 22u);
    } else {
        // Set before the two allocations, so that if one of them fails the destructor still frees
        // the other.
        buf.ownSmall = true;
        buf.smallSource = static_cast<unsigned short*>(MP_Alloc(n * 6u));
        buf.smallResult = static_cast<unsigned short*>(MP_Alloc(n * 6u));
        if (!buf.smallSource || !buf.smallResult)
            return -1;
    }
    if (MP_MT_WarpRGB48(w1, h1, kernel, buf.rotated, 1.0f - MP_SliderValue(params, 2) - 0.0166f, 0.0f, 0.0f, 0.5f,
                        0.5f, 0) != 0)
        return -1;
    if (MP_CreateBokehShape(buf.rotated, buf.shape, w1, h1) != 0)
        return -1;
    if (MP_MT_ResampleRegion(static_cast<float>(sw), static_cast<float>(sh), static_cast<float>(sw),
                             static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f,
                             static_cast<float>(width), static_cast<float>(height), source, buf.smallSource) != 0)
        return -1;

    SBokehRun& r = s_bokeh;
    r.shape = buf.shape;
    r.w1 = w1;
    r.h1 = h1;
    // The factor t makes the gather shrink with the small copy, so the blur looks equally wide at
    // any reduction. With w1 = 64, t = 0.4, slider 0.5 and preview factor 1, rho is 1: 64 small
    // pixels, or 160 in the full image.
    r.rho = t * MP_SliderValue(params, 1) * params->previewscalingfactor * 5.0f;
    r.weighted = reinterpret_cast<const float*>(scratch);
    r.small = buf.smallResult;
    r.sw = sw;
    r.sh = sh;
    r.b = (1.0f - MP_SliderValue(params, 4)) * 2.0f - 1.0f;
    r.L = MP_SliderValue(params, 3);

    // The shapes are prepared for the small image, then for the full one.
    float geometry[MP_MAX_PARAMETERSETS];
    // Keeps the shape row as it came in. Preparing it for the small image changes it, and the
    // full-size pass has to start from the original values.
    std::memcpy(geometry, params->p[7], sizeof geometry);
    MP_FrameBeginJob(sw, sh, buf.smallSource, buf.smallResult, params, 6, 7);
    SOperatorJob& job = g_OperatorJob;
    job.floatimage = reinterpret_cast<float*>(scratch);
    job.table = MP_PowerTable;
    if (light) {
        MP_StructureRunTablePass(LightTableTask, params, &job, MP_StructureTableTasks());
    } else {
        // Exponent 0 at slider 0 makes all weights 1, a plain average; at 1 the weight is the
        // square of the brightness.
        job.exponent = r.L * 2.0f;
        MP_StructureRunTablePass(MP_calc3ddofPowerTableBand, params, &job, MP_GetThreadCount());
    }
    // Needs the power table from the pass above and supplies the floats that the gather and
    // BokehPlanesBand read.
    MP_StructureRunSinglePass(MP_calc3ddofLumaWeightBand, params, &job, sh,
                              MP_GetThreadCount() * MP_BAND_MULTIPLIER);
    const bool smallLayered = MP_StructureLayered(job, params);
    const bool gather = !light || smallLayered;
    // The size has to be computed just as in the gather band that follows, including the rounding
    // to even; otherwise it would not match laneSize and no block would use the lanes. Shapes
    // change the size per pixel, so the shared gather gets no lanes with them.
    PrepareBokehLanes(buf, r, gather ? GatherSize(static_cast<float>(w1) * 1.0f * 1.0f * r.rho) & ~1
                                     : GatherSize(static_cast<float>(w1) * r.rho),
                      !gather || params->geometry_needed == 0, params, &job);
    BokehColumnPasses(gather ? MP_calcBokehGatherBand : LightPlainGatherBand, params, &job, sh);

    // Restored before the second MP_FrameBeginJob, which prepares the row again, now for the full
    // image.
    std::memcpy(params->p[7], geometry, sizeof geometry);
    MP_FrameBeginJob(width, height, source, dest, params, 6, 7);
    TaskFunc finish = BokehFinalBand;
    if (light)
        finish = MP_StructureLayered(job, params) ? LightFinalLayeredBand : LightFinalPlainBand;
    BokehColumnPasses(finish, params, &job, height);
    return MP_FrameAbortCode();
}

}  // namespace

// The added 0.05 catches slider values that rounding left just below a step, so 4.999 still
// selects entry 5. NaN and values outside 0..1 end at the nearest valid slot or the first.
int MP_BokehSlot(float typ, bool light)
{
    const float v = typ > 0.0f ? (typ < 1.0f ? typ : 1.0f) : 0.0f;
    return light ? 660 + static_cast<int>(v * 17.0f + 0.05f) : 68 + static_cast<int>(v * 31.0f + 0.05f);
}

int MP_CreateBokehShape(const unsigned short* kernel, unsigned char* shape, int w, int h)
{
    if (!kernel || !shape || w < 1 || h < 1 || w > 255 || h > w)
        return -1;
    const int n = w * h;
    // Writing from the end backwards turns the kernel by 180 degrees without a second buffer.
    for (int i = 0; i < n; ++i)
        shape[n - 1 - i] = static_cast<unsigned char>(kernel[3 * i + 1] >> 8);
    for (int r = 0; r < h; ++r) {
        const unsigned char* row = shape + r * w;
        // A row that keeps first = w is empty, and BokehWalk skips it. For w = 8 and the bytes 0 0
        // 9 200 50 8 0 0 the result is first = 2 and last = 4, as 8 does not count.
        int first = w, last = 0;
        for (int x = 0; x < w; ++x)
            if (row[x] > 8) {
                if (first == w)
                    first = x;
                last = x;
            }
        // The lists start at n and n + w. With h at most w the first list ends before the second
        // begins, and with w at most 255 the empty mark fits a byte.
        shape[n + r] = static_cast<unsigned char>(first);
        shape[n + w + r] = static_cast<unsigned char>(last);
    }
    return 0;
}

void MP_calcBokehGatherBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBokehRun& r = s_bokeh;
    const bool geometry = t.params->geometry_needed != 0;
    if (!geometry) {
        // One gather size for all: inner pixels gather in lanes.
        const int size = GatherSize(static_cast<float>(r.w1) * 1.0f * 1.0f * r.rho) & ~1;
        for (int y = t.y0; y < t.y1; ++y)
            BokehLaneBlocks(t, y, size, [&](int x, const float* block, int lane) {
                const std::size_t i =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(r.sw) + static_cast<std::size_t>(x)) * 3;
                float res[3];
                MP_UnitLoad(res, job.source + i);
                if (size >= 2) {
                    float sums[3];
                    const float ws = BokehSums(r, x, y, size, block, lane, sums);
                    if (ws > 0.0f) {
                        // Divides by the weight and brings the 0..65535 sums to 0..1 in one
                        // factor.
                        const float k = MP_INV65535 / ws;
                        for (int c = 0; c < 3; ++c)
                            res[c] = sums[c] * k;
                    }
                }
                unsigned short* out = job.dest + i;
                for (int c = 0; c < 3; ++c)
                    out[c] = MP_UnitStore(BokehUnit(res[c]));
            });
        return;
    }
    const int n = t.task_count > 0 ? t.task_count : 1;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = t.task_index; x < r.sw; x += n) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(r.sw) + static_cast<std::size_t>(x)) * 3;
            float orig[3], res[3];
            MP_UnitLoad(orig, job.source + i);
            const float f = geometry ? MP_calcGeometryMethodOpacity(x, y, r.sw, r.sh, 7, t.params) : 1.0f;
            // The opacity enters squared, so the blur narrows quickly towards the edge of a shape:
            // f = 0.5 turns a size of 64 into 16. Clearing the lowest bit keeps the size even, and
            // below 2 the pixel stays as it is.
            const int size = GatherSize(static_cast<float>(r.w1) * f * f * r.rho) & ~1;
            res[0] = orig[0];
            res[1] = orig[1];
            res[2] = orig[2];
            if (size >= 2) {
                float sums[3];
                const float ws = BokehWalk(r, x, y, size, sums);
                if (ws > 0.0f) {
                    const float k = MP_INV65535 / ws;
                    for (int c = 0; c < 3; ++c)
                        res[c] = sums[c] * k;
                }
            }
            unsigned short* out = job.dest + i;
            for (int c = 0; c < 3; ++c) {
                const float v = f < 1.0f ? (1.0f - f) * orig[c] + f * res[c] : res[c];
                out[c] = MP_UnitStore(BokehUnit(v));
            }
        }
    }
}

int MP_calcPixelBokehBlur(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return BokehDriver(width, height, source, dest, params, false);
}

int MP_calcPixelBokehLight(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    return BokehDriver(width, height, source, dest, params, true);
}
