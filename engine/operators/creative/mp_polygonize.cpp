// Polygonize: a mosaic of flat-coloured triangles or quadrilaterals whose
// corners sit on the picture's strongest edges. An edge-strength map pulls
// the corners of a jittered grid to the strongest edge in their cells; the
// grid's triangles are rasterised into a region map, every region is painted
// in its mean colour (similar regions optionally merged), and then the
// input's brightness structure, outlines and a wax relief may follow.

#include "engine/operators/creative/mp_polygonize.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/tonemapping/mp_tm_light.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Turns the picture into flat regions by passing it through a chain of buffers: luminance, edge
// strength, corners, triangles, region ids and mean colours. MP_calcPixelPolygonize owns these
// buffers and runs the steps in that order, since each reads what the one before it wrote. The
// band tasks find their inputs in s_poly and g_OperatorJob, which must be filled before a pass
// starts and are guarded by the operator lock. Structure, outlines and relief then change the
// mosaic in place, and the last step blends or copies it to the destination.
constexpr int kMaxCorners = 44000;
// The longer side has at most 200 cells, so a run needs up to 201 * 201 = 40401 corners and 200 *
// 200 * 2 = 80000 triangles, which fit these limits.
constexpr int kMaxTriangles = 88000;
constexpr int kStoredTriangles = 87998;

// Working values of the region passes (the edge pass uses g_OperatorJob).
struct SPolyJob
{
    unsigned short* edges;     // E
    // One id per pixel, used directly as the index into colours.
    const int* regions;        // I
    const unsigned short* colours;  // three per region
    unsigned short* image;     // O
    float structure;           // d
    // Weight of the picture, not of the outline: 16384 leaves the picture unchanged and 0 replaces
    // it with the outline colour.
    int outlineWeight;         // g of the 14-bit outline blend
    int outline[3];            // outline colour, 16 bits
};
SPolyJob s_poly;

}  // namespace

// Compares each pixel with the luminance map around it, weighting the differences by signed row
// and column offsets. Before it runs, the luminance map, both weight tables, the shared table, the
// kernel size and s_poly.edges must be set.
void MP_EdgeStrengthBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const int w = job.width, h = job.height, r = job.kernelsize;
    // Both pointers are moved to the table centre so that they can be indexed with negative
    // offsets.
    const float* S = g_afKernelWeight + MP_KERNEL_WEIGHT_RADIUS;
    const float* A = g_afKernelWeightAbs + MP_KERNEL_WEIGHT_RADIUS;
    const float* C = job.lummap;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
            const unsigned short* px = job.source + i * 3;
            const float m = (p->lumr * static_cast<float>(px[0]) + p->lumg * static_cast<float>(px[1]) +
                             p->lumb * static_cast<float>(px[2])) * MP_INV65535;
            float V = 0.0f, H = 0.0f, T = 0.0f, T2 = 0.0f;
            // The window is cut at the image border instead of repeating pixels: with y = 2 and r
            // = 5 the rows start at -2.
            const int j0 = -r > -y ? -r : -y;
            const int j1 = r < h - 1 - y ? r : h - 1 - y;
            for (int j = j0; j <= j1; ++j) {
                // Each kernel row has its own half width, which shapes the window; it is limited
                // to the extent of the weight tables.
                int hw = p->lx[MP_MAX_KERNEL_HEIGHT + j];
                hw = hw < 0 ? 0 : (hw > MP_KERNEL_WEIGHT_RADIUS ? MP_KERNEL_WEIGHT_RADIUS : hw);
                const int k0 = -hw > -x ? -hw : -x;
                const int k1 = hw < w - 1 - x ? hw : w - 1 - x;
                const float* row = C + static_cast<std::size_t>(y + j) * static_cast<std::size_t>(w) + x;
                for (int k = k0; k <= k1; ++k) {
                    const float diff = m - row[k];
                    V += diff * S[j];
                    H += diff * S[k];
                    // T and T2 add up the absolute weights of the samples actually visited, so a
                    // window cut by the border is still normalised by its own weight.
                    T += A[k];
                }
                T2 += static_cast<float>(k1 - k0 + 1) * A[j];
            }
            // If just the centre column was visited, T and H are both 0 and the division is
            // skipped. With radius 1, weights of -0.5 and 0.5, and differences of 0 on the left
            // and 0.2 on the right, each row adds 0.1 to H and 1 to T, so hh is 0.5.
            const float hh = T > 0.0f ? 5.0f * H / T : H;
            const float vv = T2 > 0.0f ? 5.0f * V / T2 : V;
            float u = std::fabs(vv) + std::fabs(hh);
            u = u < 1.0f ? u : 1.0f;
            // The capped strength goes through the shared table, which the run fills with the
            // exponent set to 0.5.
            s_poly.edges[i] = static_cast<unsigned short>(
                static_cast<int>(g_afSharedLUT[MP_TableIndex(u * 65535.0f)] * 65535.0f));
        }
}

namespace {

void PaintRegionsBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i) {
        // Relies on ids lying below the region count; rasterising and merging both keep to that.
        const unsigned short* c = s_poly.colours + static_cast<std::size_t>(s_poly.regions[i]) * 3;
        unsigned short* o = s_poly.image + i * 3;
        o[0] = c[0];
        o[1] = c[1];
        o[2] = c[2];
    }
}

// Scales each pixel so that its luminance moves towards that of the input by the share d. One
// factor for all three channels keeps the region's colour ratios until a channel reaches the cap.
void StructureBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float d = s_poly.structure;
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        unsigned short* o = s_poly.image + i;
        const unsigned short* in = job.source + i;
        const float vO = p->lumr * o[0] + p->lumg * o[1] + p->lumb * o[2];
        const float vI = p->lumr * in[0] + p->lumg * in[1] + p->lumb * in[2];
        // With d = 0.5, a mosaic luminance of 20000 and an input of 30000, the factor is 25000 /
        // 20000 = 1.25. The small divisor avoids a division by zero on black, which stays black
        // because the factor multiplies 0.
        const float wgt = (d * vI + (1.0f - d) * vO) / (vO > 0.0f ? vO : 0.001f);
        for (int c = 0; c < 3; ++c) {
            const float v = static_cast<float>(o[c]) * wgt;
            o[c] = static_cast<unsigned short>(static_cast<int>(v < 65535.0f ? v : 65535.0f));
        }
    }
}

// Marks a pixel if one of its four direct neighbours has another id. Both sides of a border
// qualify, so a line is two pixels wide. Ids are only read here, so bands do not affect each
// other.
void OutlineBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width, h = job.height, g = s_poly.outlineWeight;
    const int* I = s_poly.regions;
    for (int y = t.y0; y < t.y1; ++y) {
        const int* row = I + static_cast<std::size_t>(y) * w;
        // At the image edge a pixel is compared with itself, so the frame of the picture gets no
        // outline.
        const int* up = I + static_cast<std::size_t>(y > 0 ? y - 1 : 0) * w;
        const int* down = I + static_cast<std::size_t>(y < h - 1 ? y + 1 : h - 1) * w;
        for (int x = 0; x < w; ++x) {
            const int id = row[x];
            const int l = row[x > 0 ? x - 1 : 0], r = row[x < w - 1 ? x + 1 : w - 1];
            if (id == l && id == r && id == up[x] && id == down[x])
                continue;
            unsigned short* o = s_poly.image + (static_cast<std::size_t>(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<unsigned short>((s_poly.outline[c] * (16384 - g) + g * o[c]) >> 14);
        }
    }
}

// Every buffer of one run; all null-initialised, freed together.
struct SPolyBuffers
{
    unsigned short* image = nullptr;
    float* lum = nullptr;
    unsigned short* edges = nullptr;
    int* regions = nullptr;
    float* corners = nullptr;
    int* triangles = nullptr;
    int* merge = nullptr;
    std::int64_t* sums = nullptr;
    unsigned short* colours = nullptr;
    MP_Params* work = nullptr;

    ~SPolyBuffers()
    {
        MP_Free(image);
        MP_Free(lum);
        MP_Free(edges);
        MP_Free(regions);
        MP_Free(corners);
        MP_Free(triangles);
        MP_Free(merge);
        MP_Free(sums);
        MP_Free(colours);
        MP_Free(work);
    }
    // Each allocation is tried only if the previous one succeeded, so testing the last pointer
    // covers the whole chain. After a failure the destructor releases what was obtained.
    bool allocate(std::uint64_t pixels)
    {
        image = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
        lum = image ? static_cast<float*>(MP_Alloc(pixels * sizeof(float))) : nullptr;
        edges = lum ? static_cast<unsigned short*>(MP_Alloc(pixels * 2)) : nullptr;
        regions = edges ? static_cast<int*>(MP_Alloc(pixels * sizeof(int))) : nullptr;
        corners = regions ? static_cast<float*>(MP_Alloc(kMaxCorners * 2 * sizeof(float))) : nullptr;
        triangles = corners ? static_cast<int*>(MP_Alloc(kMaxTriangles * 3 * sizeof(int))) : nullptr;
        merge = triangles ? static_cast<int*>(MP_Alloc(kMaxTriangles * sizeof(int))) : nullptr;
        // Four values per region: three channel sums and the pixel count.
        sums = merge ? static_cast<std::int64_t*>(MP_Alloc(kMaxTriangles * 4 * sizeof(std::int64_t))) : nullptr;
        colours = sums ? static_cast<unsigned short*>(MP_Alloc(kMaxTriangles * 3 * sizeof(unsigned short))) : nullptr;
        work = colours ? static_cast<MP_Params*>(MP_Alloc(sizeof(MP_Params))) : nullptr;
        return work != nullptr;
    }
};

// Mean colour of every region id 0..regionCount - 1 from the input image.
void RegionColours(const unsigned short* input, const int* regions, std::uint64_t pixels, int regionCount,
                   std::int64_t* sums, unsigned short* colours)
{
    // The buffer is used a second time after merging, so old sums must be cleared. The sums are 64
    // bits wide because about 32769 full-scale pixels would already overflow a 32-bit int.
    std::memset(sums, 0, static_cast<std::size_t>(regionCount) * 4 * sizeof(std::int64_t));
    for (std::uint64_t i = 0; i < pixels; ++i) {
        std::int64_t* s = sums + static_cast<std::size_t>(regions[i]) * 4;
        const unsigned short* px = input + i * 3;
        s[0] += px[0];
        s[1] += px[1];
        s[2] += px[2];
        s[3] += 1;
    }
    for (int k = 0; k < regionCount; ++k) {
        const std::int64_t* s = sums + static_cast<std::size_t>(k) * 4;
        unsigned short* c = colours + static_cast<std::size_t>(k) * 3;
        // Ids without pixels occur when a triangle is covered, degenerate or merged away; they get
        // black instead of a division by zero.
        for (int ch = 0; ch < 3; ++ch)
            c[ch] = s[3] > 0 ? static_cast<unsigned short>(s[ch] / s[3]) : 0;
    }
}

// The first random number picks the direction and the second a distance below range. range must be
// at least 1 for the remainder to be defined, and a range of 1 leaves v where it is.
inline int Jitter(int v, int range)
{
    if (MP_Random() & 1)
        return v + MP_Random() % range;
    return v - MP_Random() % range;
}

inline int ClampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Half-open search window [from, to) of grid line q of g over n pixels.
void Window(int q, int g, int n, int& from, int& to)
{
    // The first and last lines may use just the outermost pixel, which keeps the mosaic attached
    // to the image border.
    if (q == 0) {
        from = 0;
        to = 1;
    } else if (q == g) {
        from = n - 1;
        to = n;
    } else {
        from = static_cast<int>((static_cast<float>(q) - 0.49f) / static_cast<float>(g) * static_cast<float>(n - 1));
        to = static_cast<int>((static_cast<float>(q) + 0.49f) / static_cast<float>(g) * static_cast<float>(n - 1));
    }
    from = ClampInt(from, 0, n);
    to = ClampInt(to, 0, n);
}

}  // namespace

// Cells along the longer side, from 5 to 200. Squaring gives finer control over coarse mosaics: a
// setting of 0.5 yields 53, not the midpoint.
int MP_PolygonizeCells(float fine)
{
    const float v = fine > 0.0f ? (fine < 1.0f ? fine : 1.0f) : 0.0f;
    return static_cast<int>(v * v * 195.0f + 5.0f);
}

// Acts as a switch: the result is 3 until the setting reaches about 0.99 and 4 from there on.
int MP_PolygonizeCornersPerRegion(float corners)
{
    const float v = corners > 0.0f ? (corners < 1.0f ? corners : 1.0f) : 0.0f;
    return static_cast<int>(v + 3.01f);
}

// Writes corners line by line, gx + 1 per line, as x, y pairs in 0..1, and returns how many were
// stored. The triangle indices built by the caller depend on this order.
int MP_PolygonizeCorners(int width, int height, int gx, int gy, const unsigned short* edges, float* corners,
                         int capacity)
{
    // A fixed seed keeps the corners the same for equal input and settings.
    MP_SetRandomSeed(305419896);
    const float fw = static_cast<float>(width - 1), fh = static_cast<float>(height - 1);
    // Jitter stays below 40 percent of a cell; the minimum of 1 keeps the remainder in Jitter
    // defined on tiny cells.
    const int jx = MP_Max(1, static_cast<int>(fw / static_cast<float>(gx) * 0.4f));
    const int jy = MP_Max(1, static_cast<int>(fh / static_cast<float>(gy) * 0.4f));
    const float sx = width > 1 ? fw : 1.0f, sy = height > 1 ? fh : 1.0f;
    int n = 0;
    for (int l = 0; l <= gy; ++l)
        for (int q = 0; q <= gx; ++q) {
            int px = ClampInt(static_cast<int>(static_cast<float>(q) / static_cast<float>(gx) * fw), 0, width - 1);
            int py = ClampInt(static_cast<int>(static_cast<float>(l) / static_cast<float>(gy) * fh), 0, height - 1);
            // The strength to beat is read at the regular grid point, before jitter. In a flat
            // area no pixel exceeds it, and the corner keeps its jittered position.
            int best = edges[static_cast<std::size_t>(py) * width + px];
            int x0, x1, y0, y1;
            Window(q, gx, width, x0, x1);
            Window(l, gy, height, y0, y1);
            // Corners on an outer line are not moved across that line, though they may still slide
            // along it.
            if (q > 0 && q < gx)
                px = Jitter(px, jx);
            if (l > 0 && l < gy)
                py = Jitter(py, jy);
            px = ClampInt(px, 0, width - 1);
            py = ClampInt(py, 0, height - 1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const int e = edges[static_cast<std::size_t>(y) * width + x];
                    // The strict comparison keeps the first of several equally strong pixels in
                    // scan order.
                    if (e > best) {
                        best = e;
                        px = x;
                        py = y;
                    }
                }
            if (n < capacity) {
                corners[2 * n] = static_cast<float>(px) / sx;
                corners[2 * n + 1] = static_cast<float>(py) / sy;
                ++n;
            }
        }
    return n;
}

// Fills triangles row by row with their region id and returns the highest id plus one. Later
// triangles overwrite earlier ones where they overlap.
int MP_PolygonizeRasterise(int width, int height, const float* corners, int cornerCount, const int* triangles,
                           int triangleCount, int cornersPerRegion, int* regions)
{
    // Pixels that no triangle covers keep id 0 and so count towards region 0.
    std::memset(regions, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(int));
    int maxId = 0;
    for (int t = 0; t < triangleCount; ++t) {
        int X[3], Y[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int c = triangles[3 * t + k];
            // Indices beyond the stored corners can arise when the corner capacity ran out; such a
            // triangle is left out as a whole.
            if (c < 0 || c >= cornerCount) {
                valid = false;
                break;
            }
            // Scaling by width, not width - 1, puts a corner of 1.0 at the exclusive end of the
            // row, so the last column is filled too.
            X[k] = static_cast<int>(static_cast<float>(width) * corners[2 * c]);
            Y[k] = static_cast<int>(static_cast<float>(height) * corners[2 * c + 1]);
        }
        if (!valid)
            continue;
        // For quadrilaterals the two triangles of a cell share one id, such as 6 and 7 both giving
        // 3. This needs them to be stored next to each other, starting at an even index.
        const int id = cornersPerRegion == 4 ? t / 2 : t;
        if (id > maxId)
            maxId = id;
        const int ymin = ClampInt(MP_Min(Y[0], MP_Min(Y[1], Y[2])), 0, height);
        const int ymax = ClampInt(MP_Max(Y[0], MP_Max(Y[1], Y[2])), 0, height);
        for (int k = ymin; k < ymax; ++k) {
            int lo = 0, hi = 0;
            bool any = false;
            for (int e = 0; e < 3; ++e) {
                int xa = X[e], ya = Y[e], xb = X[(e + 1) % 3], yb = Y[(e + 1) % 3];
                // A horizontal edge has no single crossing with a row; its end points are supplied
                // by the other two edges.
                if (ya == yb)
                    continue;
                // Ordering the ends from top to bottom makes two triangles that share an edge
                // compute the same crossing, so one span ends where the other begins.
                if (ya > yb) {
                    std::swap(xa, xb);
                    std::swap(ya, yb);
                }
                if (k < ya || k > yb)
                    continue;
                const float slope = static_cast<float>(xb - xa) / static_cast<float>(yb - ya);
                // For an edge from (10, 0) to (20, 5) the slope is 2, and row 3 crosses it at 16.
                const int xi = static_cast<int>(static_cast<float>(k - ya) * slope + static_cast<float>(xa));
                if (!any) {
                    lo = hi = xi;
                    any = true;
                } else {
                    lo = MP_Min(lo, xi);
                    hi = MP_Max(hi, xi);
                }
            }
            if (!any)
                continue;
            lo = ClampInt(lo, 0, width);
            hi = ClampInt(hi, 0, width);
            int* row = regions + static_cast<std::size_t>(k) * width;
            for (int x = lo; x < hi; ++x)
                row[x] = id;
        }
    }
    return maxId + 1;
}

// Each surviving region absorbs later ones whose three channels all differ from its own by less
// than the threshold. The comparison uses its original colour, so similarity does not chain: with
// threshold 10, greys 100, 109 and 118 leave 100 and 118. An entry of merge names a surviving
// region directly, so one lookup is enough. Returns the number absorbed.
int MP_PolygonizeMerge(unsigned short* colours, int regionCount, int threshold, int* merge)
{
    for (int k = 0; k < regionCount; ++k)
        merge[k] = k;
    int merged = 0;
    for (int k = 0; k < regionCount; ++k) {
        if (merge[k] != k)
            continue;
        const unsigned short* a = colours + static_cast<std::size_t>(k) * 3;
        for (int m = k + 1; m < regionCount; ++m) {
            if (merge[m] != m)
                continue;
            const unsigned short* b = colours + static_cast<std::size_t>(m) * 3;
            if (std::abs(a[0] - b[0]) < threshold && std::abs(a[1] - b[1]) < threshold &&
                std::abs(a[2] - b[2]) < threshold) {
                merge[m] = k;
                ++merged;
            }
        }
    }
    return merged;
}

int MP_calcPixelPolygonize(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Guards s_poly, g_OperatorJob and the shared weight and power tables for the whole run.
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    SPolyBuffers b;
    if (!b.allocate(pixels))
        return MP_OUTOFMEMORY;
    // The relief needs other settings, which are written to this copy so that the caller's stay as
    // they are for the final blend.
    std::memcpy(b.work, params, sizeof(MP_Params));
    std::memset(b.image, 0, pixels * 6);

    const int radius = MP_Max(1, MP_FootprintRawRadius(params->p[0][0], 50.0f, 1.0f, params));
    const int N = MP_PolygonizeCells(params->p[1][0]);
    const float relief = MP_SliderValue(params, 2);
    const int cornersPerRegion = MP_PolygonizeCornersPerRegion(params->p[3][0]);
    // Outlines fade with the preview scale, so a reduced preview is not dominated by its lines.
    float a = MP_SliderValue(params, 4) * params->previewscalingfactor;
    a = a < 1.0f ? a : 1.0f;
    const float d = MP_SliderValue(params, 5);
    // The threshold is on the 16-bit scale, up to 4096: a slider at 0.5 gives 2048. Zero turns
    // merging off.
    const int D = static_cast<int>(MP_SliderValue(params, 6) * 16.0f * 256.0f);
    const float longer = static_cast<float>(MP_Max(width, height));
    // The longer side gets N cells and the shorter one a proportional number, at least one: 2000 x
    // 1000 with N = 60 gives 60 by 30.
    const int gx = MP_Max(1, static_cast<int>(static_cast<float>(width) / longer * static_cast<float>(N)));
    const int gy = MP_Max(1, static_cast<int>(static_cast<float>(height) / longer * static_cast<float>(N)));

    // Edge map from the source.
    MP_FrameBeginJob(width, height, source, b.image, params, -1, -1);
    SOperatorJob& job = g_OperatorJob;
    // The exponent must be in place before the table task reads it, and the table must be full
    // before the edge pass.
    job.exponent = 0.5f;
    MP_RunTableTask(MP_FillPowerTableBand, params, MP_GetThreadCount());
    job.lummap = b.lum;
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &g_OperatorJob;
    MP_MT_RunBands(MP_FillLuminanceMapBand, &tmpl, height, MP_MT_GetBandCount());
    // Weights fall with distance and change sign at the centre, which makes the sums differences
    // between opposite sides. For radius 3 they are 1.5, 1 and 0.75 at offsets 1, 2 and 3.
    for (int k = -radius; k <= radius; ++k) {
        const float s = static_cast<float>(radius) / static_cast<float>(std::abs(k) + 1);
        g_afKernelWeight[MP_KERNEL_WEIGHT_RADIUS + k] = k > 0 ? s : (k < 0 ? -s : 0.0f);
        g_afKernelWeightAbs[MP_KERNEL_WEIGHT_RADIUS + k] = k != 0 ? s : 0.0f;
    }
    job.kernelsize = radius;
    s_poly.edges = b.edges;
    MP_MT_RunOperatorPasses(MP_EdgeStrengthBand, &tmpl, height);
    MP_ReportKernelProgress(0.25f);

    const int cornerCount = MP_PolygonizeCorners(width, height, gx, gy, b.edges, b.corners, kMaxCorners);
    MP_ReportKernelProgress(0.3f);

    int triangleCount = 0;
    for (int j = 0; j < gy; ++j)
        for (int k = 0; k < gx; ++k) {
            // U is the cell's top left corner and V its bottom left one. With gx = 10, the cell k
            // = 2, j = 1 has U = 13 and V = 24. Both triangles share the diagonal from U + 1 to V.
            const int U = k + j * (gx + 1), V = k + (gx + 1) * (j + 1);
            const int tri[2][3] = {{U, U + 1, V}, {U + 1, V + 1, V}};
            for (const auto& t : tri)
                if (triangleCount < kStoredTriangles) {
                    std::memcpy(b.triangles + 3 * triangleCount, t, sizeof t);
                    ++triangleCount;
                }
        }
    const int regionCount = MP_PolygonizeRasterise(width, height, b.corners, cornerCount, b.triangles,
                                                   triangleCount, cornersPerRegion, b.regions);
    MP_ReportKernelProgress(0.35f);

    RegionColours(source, b.regions, pixels, regionCount, b.sums, b.colours);
    MP_ReportKernelProgress(0.4f);
    if (D >= 1 && MP_PolygonizeMerge(b.colours, regionCount, D, b.merge) > 0) {
        // Ids are rewritten before the colours are computed again, so a merged region shows the
        // mean of all its pixels, not the colour of its first part.
        for (std::uint64_t i = 0; i < pixels; ++i)
            b.regions[i] = b.merge[b.regions[i]];
        RegionColours(source, b.regions, pixels, regionCount, b.sums, b.colours);
    }

    s_poly.regions = b.regions;
    s_poly.colours = b.colours;
    s_poly.image = b.image;
    MP_MT_RunBands(PaintRegionsBand, &tmpl, height, MP_MT_GetBandCount());
    MP_ReportKernelProgress(0.43f);
    // Runs before the outlines, so that the brightness scaling does not alter the outline colour.
    if (d > 0.0f) {
        s_poly.structure = d;
        MP_MT_RunOperatorPasses(StructureBand, &tmpl, height);
    }
    MP_ReportKernelProgress(0.47f);
    if (a > 0.0f) {
        // An outline strength of 0.25 gives 12288, so a border pixel keeps three quarters of its
        // colour.
        s_poly.outlineWeight = static_cast<int>((1.0f - a) * 16384.0f);
        for (int c = 0; c < 3; ++c)
            s_poly.outline[c] = static_cast<int>(MP_SliderValue(params, 7, 2 + c) * 65535.0f);
        MP_MT_RunBands(OutlineBand, &tmpl, height, MP_MT_GetBandCount());
    }
    MP_ReportKernelProgress(0.5f);
    if (relief > 0.0f) {
        // Kernel widths and settings for the relief go into the work copy, and the relief then
        // reads and writes the mosaic image in place.
        MP_Params& w = *b.work;
        MP_calcKernelWidths(static_cast<int>(params->previewscalingfactor * 12.5f * params->unit_kernel_multiplier), &w);
        w.p[0][0] = 0.25f;
        w.p[1][0] = relief;
        w.p[2][0] = 0.42f;
        w.p[2][1] = 0.42f;
        w.p[3][0] = 0.0f;
        w.p[3][1] = 100.0f;
        std::memset(w.p[4], 0, sizeof w.p[4]);
        MP_calcPixelWaxPaint(width, height, b.image, b.image, 6, 6, &w);
    }
    MP_ReportKernelProgress(0.85f);

    // The relief ran its own job; the blend takes the source, the effect O
    // and the shapes of row 9.
    MP_FrameBeginJob(width, height, source, dest, params, 8, 9);
    g_OperatorJob.effect = b.image;
    // An abort noticed here returns before the final blend or copy starts.
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;
    // Without a layer effect or mask the mosaic itself is the result, so a plain copy is enough.
    if (MP_OperatorNeedsComposition(g_OperatorJob, params))
        MP_MT_RunOperatorPasses(MP_BlendEffectImageBandGeo9, &tmpl, height);
    else
        MP_FrameCopyScratch(b.image, dest, width, height);
    MP_ReportKernelProgress(1.0f);
    return MP_FrameAbortCode();
}
