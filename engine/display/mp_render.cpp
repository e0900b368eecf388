/*
 * Fills 32-bit view buffers from RGB48 or RGB24 images, converts between pixel formats and darkens
 * an image around text. The fitted renderers place the source with MP_CalcFitRectPixels, put their
 * inputs in a job struct on the stack and have a band function run over ranges of rows; bands
 * share the job and write separate rows, so pixel writes need no lock. MP_UI_RenderCropLayers has
 * to run before MP_UI_ComposeCropPreview, with the same view and image sizes. The geometry preview
 * depends on the global g_MPGeometry and keeps scratch memory and overlay values per thread, so
 * that unchanged shapes are not evaluated again.
 */
#include "engine/display/mp_render.h"

#include "engine/display/mp_display_common.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"
#include "engine/operators/mp_params.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Tests the lower limit first, so lo wins if hi is ever below it.
inline int ClampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}


// Runs `func` over the rows top..bottom-1 in engine-thread-count bands.
void RunFittedBands(TaskFunc func, void* job, const MP_FitRect& r)
{
    // The template carries just a pointer to the job, which lives on the caller's stack, so the
    // run has to be finished before the caller returns.
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunRowRange(func, &tmpl, r.top, r.bottom);
}

// ---- Plain conversions -----------------------------------------------------------

struct ConvertJob
{
    // One job type serves both converters; dst is untyped because one writes 32-bit pixels and the
    // other bytes.
    const unsigned short* src;
    void* dst;
    int width;
    // Counted in pixels, not bytes. ConvertARGBBand does not read it and takes source rows as
    // exactly width pixels long.
    int srcStride;
};

// Keeps the high byte of each 16-bit channel, without rounding: 0x12FF becomes 0x12 and 65535
// becomes 255. Source and target rows are both packed, so a row index times the width finds either
// one.
void ConvertARGBBand(TaskFuncParams t)
{
    const ConvertJob* job = static_cast<const ConvertJob*>(t.job);
    const size_t w = size_t(job->width);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* __restrict s = job->src + size_t(y) * w * 3;
        unsigned int* __restrict d = static_cast<unsigned int*>(job->dst) + size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const unsigned int r = s[3 * x] >> 8;
            const unsigned int g = s[3 * x + 1] >> 8;
            const unsigned int b = s[3 * x + 2] >> 8;
            d[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

// Source rows step by srcStride pixels while target rows are packed at width * 3 bytes with no
// padding, so the two row offsets differ as soon as the stride exceeds the width.
void ConvertRGB24Band(TaskFuncParams t)
{
    const ConvertJob* job = static_cast<const ConvertJob*>(t.job);
    const size_t w = size_t(job->width);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* s = job->src + size_t(y) * size_t(job->srcStride) * 3;
        unsigned char* d = static_cast<unsigned char*>(job->dst) + size_t(y) * w * 3;
        for (size_t i = 0; i < w * 3; ++i)
            d[i] = static_cast<unsigned char>(s[i] >> 8);
    }
}

// ---- Image slot --------------------------------------------------------------------

struct SlotJob
{
    unsigned int* target;
    int viewWidth;
    MP_FitRect rect;
    // Read as bytes or as 16-bit values depending on rgb24; a wrong flag would misread the block
    // and its row length.
    const void* data;
    int width;
    int height;
    int rgb24;
    // Chooses how samples are turned into pixels, see the branches in SlotBand.
    int id;
};

// Maps each target pixel of the fit back to a source position and samples there. Pixels left and
// right of the fit are not touched; the caller has already filled them.
void SlotBand(TaskFuncParams t)
{
    const SlotJob* job = static_cast<const SlotJob*>(t.job);
    const MP_FitRect& r = job->rect;
    // One more than the fitted size, which keeps the last sample inside the source: with a fit of
    // 100 columns and a source of 200, column 99 reads at 99 * 200 / 101 = 196.04.
    const float fw1 = float(r.right - r.left + 1);
    const float fh1 = float(r.bottom - r.top + 1);
    const int w = job->width, h = job->height;
    // Two views of the same block; rgb24 decides which of them is read.
    const unsigned char* p8 = static_cast<const unsigned char*>(job->data);
    const unsigned short* p16 = static_cast<const unsigned short*>(job->data);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned int* row = job->target + size_t(y) * job->viewWidth;
        const float sy = float(y - r.top) * float(h) / fh1;
        for (int x = r.left; x < r.right; ++x) {
            const float sx = float(x - r.left) * float(w) / fw1;
            int R, G, B;
            // Id 0 shows the green channel as grey and is the one kind sampled bilinearly; the
            // others take the nearest source pixel.
            if (job->id == 0) {
                const int g = job->rgb24 ? MP_BilinearGreen8Clamp(sx, sy, w, h, p8)
                                         : MP_BilinearGreen16ClampInt(sx, sy, w, h, p16);
                const int v = ClampInt(g >> 8, 0, 255);
                row[x] = MP_OpaquePixel(v, v, v);
                continue;
            }
            if (job->rgb24)
                MP_NearestRGB8ClampInt(sx, sy, w, h, p8, &R, &G, &B);
            else
                MP_NearestRGB16ClampInt(sx, sy, w, h, p16, &R, &G, &B);
            switch (job->id) {
            case 1:
                // Magenta with red and blue at a high byte of 255 and green exactly 0 is drawn as
                // a checkerboard. Nearest sampling matters here, since mixing with neighbours
                // would produce colours that miss this test.
                if (R > 65279 && G == 0 && B > 65279) {
                    // Squares of 8 view pixels: x = 8, y = 0 gives 79, while x = 8, y = 8 gives
                    // 47. Using view coordinates keeps the square size independent of the image
                    // scale.
                    const int v = ((x & 8) != 0) != ((y & 8) != 0) ? 79 : 47;
                    row[x] = MP_OpaquePixel(v, v, v);
                } else {
                    row[x] = MP_OpaquePixel(R >> 8, G >> 8, B >> 8);
                }
                break;
            case 2:
                // Halves the contrast around mid grey: 0 becomes 63, 32768 becomes 127 and 65535
                // becomes 191.
                row[x] = MP_OpaquePixel((R + 32767) >> 9, (G + 32767) >> 9, (B + 32767) >> 9);
                break;
            case 3: {
                // Grey from the mean of red and green, blue being ignored; the shift by 9 halves
                // the sum and drops to 8 bits, so 65535 + 65535 gives 255.
                const int v = (R + G) >> 9;
                row[x] = MP_OpaquePixel(v, v, v);
                break;
            }
            // Reached by id 4, since id 0 has left the loop body above and the caller starts no
            // bands for ids outside 0..4.
            default:
                row[x] = MP_OpaquePixel(R >> 8, G >> 8, B >> 8);
                break;
            }
        }
    }
}

// ---- Crop preview --------------------------------------------------------------------

// Rounding half away from zero.
inline int RoundHalfAway(float v)
{
    return v >= 0.0f ? int(v + 0.5f) : int(v - 0.5f);
}

// Columns strictly between a and b of rows strictly between c and d keep
// their colour; the rest of the fit turns grey.
struct CropBounds
{
    // View pixel positions, a and b for columns, c and d for rows. All four are exclusive, so the
    // first coloured column is a + 1 and the last is b - 1.
    int a, b, c, d;
};

// Turns crop edges given as fractions of the fit into exclusive pixel limits.
CropBounds CropBoundsOf(const MP_FitRect& r, float cropLeft, float cropTop, float cropRight, float cropBottom)
{
    const int fw = r.right - r.left, fh = r.bottom - r.top;
    CropBounds k;
    // On a fit of 101 columns starting at 0, crop edges 0.25 and 0.75 give a = 25 and b = 75, so
    // columns 26..74 stay coloured. From 0.5 on, the left limit moves one out, and up to 0.5 the
    // right one does: both at 0.5 give 49 and 51, which leaves column 50 coloured instead of
    // nothing.
    k.a = r.left + RoundHalfAway(float(fw - 1) * cropLeft) - (cropLeft >= 0.5f ? 1 : 0);
    k.b = r.left + RoundHalfAway(float(fw - 1) * cropRight) + (cropRight <= 0.5f ? 1 : 0);
    k.c = r.top + RoundHalfAway(float(fh - 1) * cropTop) - (cropTop >= 0.5f ? 1 : 0);
    k.d = r.top + RoundHalfAway(float(fh - 1) * cropBottom) + (cropBottom <= 0.5f ? 1 : 0);
    return k;
}

// The coloured columns [*lo, *hi) of row y; empty (both r.right) outside the crop's rows.
inline void CropColourSpan(const MP_FitRect& r, const CropBounds& k, int y, int* lo, int* hi)
{
    *lo = *hi = r.right;
    // Clamping hi from lo upwards keeps r.left <= lo <= hi <= r.right even for swapped or
    // out-of-range crop edges, so the grey, coloured, grey spans built from it meet without gaps
    // or overlap.
    if (y > k.c && y < k.d) {
        *lo = std::clamp(k.a + 1, r.left, r.right);
        *hi = std::clamp(k.b, *lo, r.right);
    }
}

// Inputs shared by the crop bands. The column table belongs to the entry point and has to outlive
// the run.
struct CropJob
{
    unsigned int* target;
    int viewWidth;
    MP_FitRect rect;
    const unsigned short* image;
    int width;
    int height;
    CropBounds bounds;
    const int* columns;   // source pixel offset (3 * sx) per target column of the fit, or null
};

// Finds the source pixel for a view column, from the table if there is one. The fallback repeats
// the arithmetic of CropColumnTable in the same order of operations, so a failed table allocation
// changes the speed and not the picture.
inline const unsigned short* CropSourceAt(const CropJob* job, const unsigned short* src, int x, float fw)
{
    const MP_FitRect& r = job->rect;
    return job->columns ? src + job->columns[x - r.left]
                        : src + size_t(MP_TruncClamp(float(x - r.left) / fw * float(job->width), 0, job->width - 1)) * 3;
}

// Grey from channel weights 1:2:1, then squeezed to a dull range by adding 32 and halving: black
// gives 16 and white (255 + 32) >> 1 = 143.
inline unsigned int CropGreyPixel(const unsigned short* p)
{
    const int g = ((((p[0] >> 8) + (p[2] >> 8) + 2 * (p[1] >> 8)) >> 2) + 32) >> 1;
    return MP_OpaquePixel(g, g, g);
}

// Works on columns x0..x1-1 and does nothing when the span is empty.
void CropGreySpan(const CropJob* job, const unsigned short* src, unsigned int* row, int x0, int x1, float fw)
{
    for (int x = x0; x < x1; ++x)
        row[x] = CropGreyPixel(CropSourceAt(job, src, x, fw));
}

// The spans of one row through the column table (offsets relative to the
// fit's left column): locals the stores cannot alias.
void CropRowByColumns(const int* __restrict columns, const unsigned short* __restrict src,
                      unsigned int* __restrict row, int left, int lo, int hi, int right)
{
    // Three adjoining loops write each column of the fit exactly once, which needs left <= lo <=
    // hi <= right as CropColourSpan delivers it. The columns index is relative to the fit, the row
    // index to the view.
    for (int x = left; x < lo; ++x)
        row[x] = CropGreyPixel(src + columns[x - left]);
    for (int x = lo; x < hi; ++x) {
        const unsigned short* p = src + columns[x - left];
        row[x] = MP_OpaquePixel(p[0] >> 8, p[1] >> 8, p[2] >> 8);
    }
    for (int x = hi; x < right; ++x)
        row[x] = CropGreyPixel(src + columns[x - left]);
}

// Picks the nearest source row by the row's share of the fit height; the fit must not be empty, as
// its height is the divisor. Image rows are taken as packed, width * 3 values each.
inline const unsigned short* CropSourceRow(const CropJob* job, int y)
{
    const MP_FitRect& r = job->rect;
    const int sy = MP_TruncClamp(float(y - r.top) / float(r.bottom - r.top) * float(job->height), 0, job->height - 1);
    return job->image + size_t(sy) * job->width * 3;
}

// Draws the finished crop picture straight from the image, one row at a time: grey, coloured,
// grey. MP_UI_ComposeCropPreview reaches the same result from stored layers.
void CropBand(TaskFuncParams t)
{
    const CropJob* job = static_cast<const CropJob*>(t.job);
    const MP_FitRect& r = job->rect;
    const float fw = float(r.right - r.left);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned int* row = job->target + size_t(y) * job->viewWidth;
        const unsigned short* src = CropSourceRow(job, y);
        int lo, hi;
        CropColourSpan(r, job->bounds, y, &lo, &hi);
        // With the table, the row goes through a helper working on plain pointers; without it,
        // each column computes its own source position below.
        if (job->columns) {
            CropRowByColumns(job->columns, src, row, r.left, lo, hi, r.right);
            continue;
        }
        CropGreySpan(job, src, row, r.left, lo, fw);
        for (int x = lo; x < hi; ++x) {
            const unsigned short* p = CropSourceAt(job, src, x, fw);
            row[x] = MP_OpaquePixel(p[0] >> 8, p[1] >> 8, p[2] >> 8);
        }
        CropGreySpan(job, src, row, hi, r.right, fw);
    }
}

// Both layers of one row through the column table.
void CropLayerRowByColumns(const int* __restrict columns, const unsigned short* __restrict src,
                           unsigned int* __restrict plain, unsigned int* __restrict grey, int left, int right)
{
    // One source fetch feeds both layers. The formulas match those of CropRowByColumns, so pieces
    // copied from the layers equal a direct crop render.
    for (int x = left; x < right; ++x) {
        const unsigned short* p = src + columns[x - left];
        plain[x] = MP_OpaquePixel(p[0] >> 8, p[1] >> 8, p[2] >> 8);
        grey[x] = CropGreyPixel(p);
    }
}

// The embedded job's bounds stay unread here, because the layers do not depend on the crop.
struct CropLayersJob
{
    CropJob crop;   // target is the plain layer
    // Laid out like the plain layer: rows of viewWidth pixels, addressed by view coordinates.
    unsigned int* grey;
};

// Writes the whole fit twice, once in colour and once in grey, so that a later change of the crop
// needs no further sampling.
void CropLayersBand(TaskFuncParams t)
{
    const CropLayersJob* layers = static_cast<const CropLayersJob*>(t.job);
    const CropJob* job = &layers->crop;
    const MP_FitRect& r = job->rect;
    const float fw = float(r.right - r.left);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned int* plain = job->target + size_t(y) * job->viewWidth;
        unsigned int* grey = layers->grey + size_t(y) * job->viewWidth;
        const unsigned short* src = CropSourceRow(job, y);
        if (job->columns) {
            CropLayerRowByColumns(job->columns, src, plain, grey, r.left, r.right);
            continue;
        }
        for (int x = r.left; x < r.right; ++x) {
            const unsigned short* p = CropSourceAt(job, src, x, fw);
            plain[x] = MP_OpaquePixel(p[0] >> 8, p[1] >> 8, p[2] >> 8);
            grey[x] = CropGreyPixel(p);
        }
    }
}

// The layers are only read. The target must not overlap them, since rows are moved with memcpy.
struct CropComposeJob
{
    unsigned int* target;
    const unsigned int* plain;
    const unsigned int* grey;
    int viewWidth;
    MP_FitRect rect;
    CropBounds bounds;
};

// Assembles view rows from the two stored layers by copying, with no per-pixel arithmetic. Unlike
// the other crop bands it runs over full view rows, background included.
void CropComposeBand(TaskFuncParams t)
{
    const CropComposeJob* job = static_cast<const CropComposeJob*>(t.job);
    const size_t W = size_t(job->viewWidth);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned int* row = job->target + size_t(y) * W;
        const unsigned int* grey = job->grey + size_t(y) * W;
        int lo, hi;
        // The span is limited in columns but not in rows. A row above or below the fit may
        // therefore get one, which does no harm as both layers hold the same background there.
        CropColourSpan(job->rect, job->bounds, y, &lo, &hi);
        // No coloured columns in this row, so the grey layer supplies all of it.
        if (lo >= hi) {
            std::memcpy(row, grey, W * sizeof(unsigned int));
            continue;
        }
        // outside the fit both layers hold the background
        std::memcpy(row, grey, size_t(lo) * sizeof(unsigned int));
        std::memcpy(row + lo, job->plain + size_t(y) * W + lo, size_t(hi - lo) * sizeof(unsigned int));
        std::memcpy(row + hi, grey + hi, (W - size_t(hi)) * sizeof(unsigned int));
    }
}

// The source column of each target column of a fit fw wide, or null when
// there is no memory for the table.
std::unique_ptr<int[]> CropColumnTable(int fw, int w)
{
    // The entries start uninitialised and the loop sets all of them; fw has to be positive because
    // it is also the divisor.
    std::unique_ptr<int[]> columns(new (std::nothrow) int[size_t(fw)]);
    // Entries are element offsets, not pixel numbers: with a fit of 4 columns and a source of 8,
    // column 1 maps to source column 2 and stores 6.
    if (columns)
        for (int x = 0; x < fw; ++x)
            columns[size_t(x)] = 3 * MP_TruncClamp(float(x) / float(fw) * float(w), 0, w - 1);
    return columns;
}

// ---- Geometry preview ----------------------------------------------------------------

struct GeometryJob
{
    unsigned int* target;
    int viewWidth;
    MP_FitRect rect;
    const unsigned short* image;
    int width;
    int height;
    // Set whenever shape data was passed, even with a count of zero; the picture is then darkened
    // although there is no shape to show.
    int overlay;
    // Set when overlay values for this fitted size are available, from g_MPGeometry or from the
    // stored map.
    int shapes;
    // Overlay share in 256ths, 0..256; the picture keeps the other 256 - v parts.
    int v;
    const MP_Params* params;
    // Row path. Per fitted column the element offsets of its two source
    // columns and their 14-bit weights, as the clamped bilinear sampler takes them.
    const int32_t* col0;
    const int32_t* col1;
    const int32_t* colWeights;  // (second weight << 16) | first weight
    // Both ends are inclusive; a set that is not listed has the empty span fw..-1.
    const int* spans;           // per set: first and last fitted column inside its radius
    unsigned int background;    // the sides of the picture's rows
    int mixedSize;              // largest source element range of a column chunk
    int16_t* mixed;             // per band: mixedSize + 4 values
    int32_t* values;            // per band: GeometryChunk overlay values
    float* floats;              // per band: 2 * fitted width (with shapes)
    // With shapes: the overlay values of every fitted pixel, read (known) or
    // written (new) by the bands; null without the memory for it.
    uint16_t* map;
    // 1 makes the bands read the map, 0 makes them fill it.
    int mapKnown;
    // Counts finished rows while a map is in use, otherwise null.
    std::atomic<int>* rowsDone;
};

// Fitted columns per chunk of the row path: its buffers stay in the first-level cache.
constexpr int GeometryChunk = 256;

// Per-pixel path: the samplers and the opacity of every pixel on their own.
void GeometryBandPlain(TaskFuncParams t)
{
    // Serves when the row path has no scratch memory. It has to agree with GeometryBandRows in
    // sampling positions and weights, or the picture would change with the amount of free memory.
    const GeometryJob* job = static_cast<const GeometryJob*>(t.job);
    const MP_FitRect& r = job->rect;
    const float fw1 = float(r.right - r.left + 1), fh1 = float(r.bottom - r.top + 1);
    const int fw = r.right - r.left, fh = r.bottom - r.top;
    const int w = job->width, h = job->height;
    const int v = job->v;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned int* row = job->target + size_t(y) * job->viewWidth;
        const float sy = float(y - r.top) * float(h) / fh1;
        for (int x = r.left; x < r.right; ++x) {
            const float sx = float(x - r.left) * float(w) / fw1;
            int c[3];
            MP_BilinearRGB16ClampInt(sx, sy, w, h, job->image, &c[0], &c[1], &c[2]);
            if (!job->overlay) {
                row[x] = MP_OpaquePixel(c[0] >> 8, c[1] >> 8, c[2] >> 8);
            } else if (job->shapes) {
                const float p = MP_calcGeometryMethodOpacity(x - r.left, y - r.top, fw, fh, 0, job->params);
                // Opacity becomes a 16-bit value, so it can be blended with the 16-bit channels.
                // The shift by 17 removes 8 bits of weight and 8 of depth, and halves once more,
                // so results stay within 0..127: a white pixel under s = 0 with v = 128 gives (128
                // * 65535) >> 17 = 63.
                const int s = int(p * 65535.0f);
                for (int& k : c)
                    k = ((256 - v) * k + v * s) >> 17;
                row[x] = MP_OpaquePixel(c[0], c[1], c[2]);
            } else {
                // Equal to the blend above with s = 0, so the darkening stays the same when no
                // shape is active.
                for (int& k : c)
                    k = ((256 - v) * k) >> 17;
                row[x] = MP_OpaquePixel(c[0], c[1], c[2]);
            }
        }
    }
}

// Vertical half of the bilinear mix over a source row pair, stored less
// 32768 so that it fits 16-bit lanes.
MP_VECTOR_LOOP void GeometryMixRows(const unsigned short* __restrict s0, const unsigned short* __restrict s1, int n,
                                    int wy, int16_t* __restrict out)
{
    // The two weights sum to 16384, so the mix stays below 2^30 and returns to 0..65535 after the
    // shift. With wy = 0 the result is row s0 itself, less 32768.
    const int iy = 16384 - wy;
    for (int i = 0; i < n; ++i)
        out[i] = int16_t(((int32_t(s0[i]) * iy + int32_t(s1[i]) * wy) >> 14) - 32768);
}

// Reads a stored map row back into the 32-bit form that the blending loop takes.
MP_VECTOR_LOOP void GeometryWidenValues(const uint16_t* __restrict in, int n, int32_t* __restrict out)
{
    for (int x = 0; x < n; ++x)
        out[x] = in[x];
}

// Loses nothing, because overlay values lie in 0..65535.
MP_VECTOR_LOOP void GeometryNarrowValues(const int32_t* __restrict in, int n, uint16_t* __restrict out)
{
    for (int x = 0; x < n; ++x)
        out[x] = uint16_t(in[x]);
}

// Overlay value 0..65535 per column from the largest adding and subtracting
// falloffs (-1: no set of that kind); `none` stands for no adding set.
MP_VECTOR_LOOP void GeometryOverlayValues(const float* __restrict add, const float* __restrict sub, float none,
                                          int n, int32_t* __restrict out)
{
    for (int x = 0; x < n; ++x) {
        // The marker -1 must be replaced before subtracting, otherwise it would count as a
        // falloff. Written as selections rather than branches, which suits a vector loop.
        float p = add[x] < 0.0f ? none : add[x];
        p = sub[x] >= 0.0f ? p - sub[x] : p;
        // Clips after the subtraction: values under the threshold drop to 0 and values above 1 are
        // cut, which keeps the result within 16 bits. The conversion truncates, so 0.5 becomes
        // 32767.
        p = p < MP_GEOMETRY_LOW_CLIPPING ? 0.0f : (p > 1.0f ? 1.0f : p);
        out[x] = int32_t(p * 65535.0f);
    }
}

// Horizontal half of column i: lanes a * wa + b * wb - 2^29 for red, green,
// blue (the fourth lane is spare), multiplied in pairs less 32768 each
// (32768 * (wa + wb) = 2^29). Shifted right by 14, that is the bilinear value
// less 32768.
inline __m128i GeometryColumnMix(const int16_t* mixed, int lo, const int32_t* col0, const int32_t* col1,
                                 const int32_t* weights, int i)
{
    // Each load fetches four 16-bit values although a pixel has three, so it can reach one value
    // past the chunk; the spare room at the end of each mixed row is there for that. Subtracting
    // lo turns a source offset into a position in mixed.
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + (col0[i] - lo)));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + (col1[i] - lo)));
    // Interleaving gives pairs (a, b) per channel, matched by the weight pair with the first
    // weight in the low half. Swapping either order would exchange the two source columns'
    // weights.
    return _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(weights[i]));
}

// Four pixels of lanes (r, g, b, spare), each at most 255, as opaque 0xAARRGGBB.
inline __m128i GeometryPackFour(__m128i p0, __m128i p1, __m128i p2, __m128i p3)
{
    // Reorders the lanes to blue, green, red, spare, the byte order of 0xAARRGGBB in little-endian
    // memory.
    const int order = _MM_SHUFFLE(3, 0, 1, 2);
    const __m128i lo = _mm_packs_epi32(_mm_shuffle_epi32(p0, order), _mm_shuffle_epi32(p1, order));
    const __m128i hi = _mm_packs_epi32(_mm_shuffle_epi32(p2, order), _mm_shuffle_epi32(p3, order));
    // The spare lane holds leftover data; setting its byte to 0xFF turns it into the opaque alpha.
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xFF000000u)));
}

// Handles the columns left over after the groups of four. The array is 16-byte aligned because the
// store demands it.
inline unsigned int GeometryPackOne(__m128i p)
{
    alignas(16) int32_t c[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c), p);
    return MP_OpaquePixel(c[0], c[1], c[2]);
}

// Plain picture: the bilinear value >> 8 of n columns (mixed starts at source
// element lo).
void GeometryColumnsPlain(const int16_t* mixed, int lo, const int32_t* col0, const int32_t* col1,
                          const int32_t* weights, int n, unsigned int* out)
{
    // Restores the offset removed from both factors' rows: 2^29 is 32768 at 14 weight bits. The
    // shift by 22 then drops those 14 bits and the low colour byte, so white gives (65535 * 16384)
    // >> 22 = 255.
    const __m128i back = _mm_set1_epi32(1 << 29);
    auto pixel = [&](int i) {
        return _mm_srai_epi32(_mm_add_epi32(GeometryColumnMix(mixed, lo, col0, col1, weights, i), back), 22);
    };
    // Both loops use the same pixel function, so a column looks the same whether it falls in a
    // group of four or in the remainder.
    int x = 0;
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         GeometryPackFour(pixel(x), pixel(x + 1), pixel(x + 2), pixel(x + 3)));
    for (; x < n; ++x)
        out[x] = GeometryPackOne(pixel(x));
}

// With the overlay: ((256 - v) * c + v * s) >> 17 per channel, s the column's
// overlay value; again on values less 32768 (32768 * 256 = 2^23 put back).
void GeometryColumnsOverlay(const int16_t* mixed, int lo, const int32_t* col0, const int32_t* col1,
                            const int32_t* weights, const int32_t* values, int n, int v, unsigned int* out)
{
    // Low half the picture's weight, high half the overlay's, matching the halves of `pairs`
    // below. Both fit signed 16-bit lanes since v is at most 256.
    const __m128i parts = _mm_set1_epi32(int((uint32_t(v) << 16) | uint32_t(256 - v)));
    const __m128i half = _mm_set1_epi32(32768);
    auto pixel = [&](int i, __m128i value) {
        const __m128i c = _mm_srai_epi32(GeometryColumnMix(mixed, lo, col0, col1, weights, i), 14);
        // The picture value is sign-extended, so its upper half must be masked off before the
        // overlay value goes there; a negative value would otherwise overwrite it with ones.
        const __m128i pairs = _mm_or_si128(_mm_and_si128(c, _mm_set1_epi32(0xFFFF)), value);
        // The weights sum to 256, so adding 2^23 cancels both offsets of 32768 at once. With v =
        // 0, white gives (65535 * 256) >> 17 = 127, as in the per-pixel path.
        return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, parts), _mm_set1_epi32(1 << 23)), 17);
    };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        // Prepares four overlay values together, each moved to the upper half of its lane; the
        // shuffles then spread one value over all channels of its pixel.
        const __m128i s = _mm_slli_epi32(
            _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + x)), half), 16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         GeometryPackFour(pixel(x, _mm_shuffle_epi32(s, 0x00)), pixel(x + 1, _mm_shuffle_epi32(s, 0x55)),
                                          pixel(x + 2, _mm_shuffle_epi32(s, 0xAA)),
                                          pixel(x + 3, _mm_shuffle_epi32(s, 0xFF))));
    }
    // The shift is done on an unsigned value because the difference can be negative.
    for (; x < n; ++x)
        out[x] = GeometryPackOne(pixel(x, _mm_set1_epi32(int(uint32_t(values[x] - 32768) << 16))));
}

// best = the larger of best and the falloff of a set over columns x0..x1 of
// a row (row distance part rp); columns outside the set keep theirs.
void GeometrySpanFalloff(const int32_t* __restrict dist, int32_t rp, const float* __restrict falloff, int x0, int x1,
                         float* __restrict best)
{
    // Squares are not taken here: dist already holds the column part in its even entries, so a sum
    // and a table lookup give the falloff. The limit keeps the lookup index at or below
    // (MP_GEOMETRY_ONE - 1) >> 14.
    const int32_t lim = MP_GEOMETRY_ONE - 1;
    for (int x = x0; x <= x1; ++x) {
        const int32_t s = dist[2 * x] + rp;
        if (s <= lim) {
            const float f = falloff[s >> 14];
            // On a tie the earlier set's value stays, which is the same number, so the order of
            // sets cannot change the result.
            if (f > best[x])
                best[x] = f;
        }
    }
}

// The largest falloff per column of the prepared sets `list` that touch fitted
// row ly, into best (left at -1 where none does); the same test and order as
// MP_calcGeometryMethodOpacity, restricted to each set's column span.
void GeometryRowFalloff(const uint8_t* list, int n, int ly, const int* spans, float* best, int fw)
{
    const MP_GeometryState& g = g_MPGeometry;
    // Has to be reset per row, since the buffer still holds the falloffs of the row before.
    std::fill(best, best + fw, -1.0f);
    for (int i = 0; i < n; ++i) {
        const int k = list[i];
        // Odd entries hold the row part of a set's distance, even entries the column part.
        const int32_t rp = g.dist[k][2 * ly + 1];
        // The row alone is already outside the radius, so no column of it can be inside.
        if (rp > MP_GEOMETRY_ONE - 1)
            continue;
        // Limits the inclusive span to the buffer; an empty span such as fw..-1 makes the loop run
        // zero times.
        GeometrySpanFalloff(g.dist[k], rp, g.falloff[k], spans[2 * k] > 0 ? spans[2 * k] : 0,
                            spans[2 * k + 1] < fw - 1 ? spans[2 * k + 1] : fw - 1, best);
    }
}

// Grow-only scratch blocks of the rendering thread (slot 0 or 1), kept from
// one render to the next so that a render per mouse event maps no new pages.
// Zeroed when grown: the spare value read after a chunk's last column is
// always one written before. Null when the memory is not there.
unsigned char* GeometryScratch(int slot, size_t bytes)
{
    // Each thread owns its blocks. Bands on other threads receive plain pointers through the job,
    // which stay good while the rendering thread waits for them.
    thread_local std::unique_ptr<unsigned char[]> blocks[2];
    thread_local size_t sizes[2] = {0, 0};
    // Growing a slot frees its old block, so pointers from an earlier call for that slot become
    // invalid. The column tables and the band buffers therefore use different slots within one
    // render.
    if (bytes > sizes[slot]) {
        blocks[slot].reset(new (std::nothrow) unsigned char[bytes]());
        // A failed allocation records size 0, so the next request tries again instead of handing
        // out a missing block.
        sizes[slot] = blocks[slot] ? bytes : 0;
    }
    return blocks[slot].get();
}

// The overlay values of the last render with shapes on this thread and what
// they were made from: shapes that did not change since (a pointer moving over
// the view) skip their evaluation.
struct GeometryOverlayMap
{
    // One value per fitted pixel, in packed rows of `width` entries.
    std::unique_ptr<uint16_t[]> values;
    // Number of values, not bytes; it may exceed width * height after a smaller render.
    size_t capacity = 0;
    // Cleared before the values are rewritten and set again once all rows are done.
    bool valid = false;
    // Together with the shape data these form the key of the stored values. Here count is the
    // number of floats, not of shapes.
    int width = 0, height = 0, wrap = 0, count = 0;
    float shapes[MP_MAX_PARAMETER * MP_MAX_PARAMETERSETS];
};

GeometryOverlayMap& GeometryMap()
{
    // One map per thread and no lock; bands must take the pointer from the job, because calling
    // this from a worker thread would give that thread's own map.
    thread_local GeometryOverlayMap map;
    return map;
}

// Row path, per row in chunks of columns: the vertical mix of the chunk's two
// source row pieces, its columns' horizontal mix, the shapes' opacity (over
// their column spans, once per row; one value for rows no shape touches), and
// the packing.
void GeometryBandRows(TaskFuncParams t)
{
    const GeometryJob* job = static_cast<const GeometryJob*>(t.job);
    const MP_FitRect& r = job->rect;
    const float fh1 = float(r.bottom - r.top + 1);
    const int fw = r.right - r.left;
    const int w = job->width, h = job->height;
    const MP_GeometryState& g = g_MPGeometry;
    // Each band takes its own slice by task index, so the index must stay below the band count
    // with which the buffers were sized.
    int16_t* mixed = job->mixed + size_t(t.task_index) * (size_t(job->mixedSize) + 4);
    int32_t* value = job->values + size_t(t.task_index) * GeometryChunk;
    float* add = job->floats ? job->floats + size_t(t.task_index) * 2 * size_t(fw) : nullptr;
    float* sub = add ? add + fw : nullptr;
    // With no adding sets at all the overlay starts full and sets can just subtract from it;
    // otherwise a column that no adding set touches starts at 0.
    const float none = job->params->geometry_addam == 0 ? 1.0f : 0.0f;
    int32_t constant = -1;  // overlay value last written to every entry of `value`
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned int* row = job->target + size_t(y) * job->viewWidth + r.left;
        // The bands paint their own side margins, since this path does not call
        // MP_FillOutsideFitRect for a fit with pixels in it.
        std::fill(row - r.left, row, job->background);
        std::fill(row + fw, row - r.left + job->viewWidth, job->background);
        int y0, y1;
        float fy;
        MP_SamplerClampAxis(float(y - r.top) * float(h) / fh1, h, y0, y1, fy);
        const int wy = MP_SamplerWeight14(fy);
        const unsigned short* s0 = job->image + size_t(y0) * size_t(w) * 3;
        const unsigned short* s1 = job->image + size_t(y1) * size_t(w) * 3;
        const int ly = y - r.top;
        uint16_t* mapRow = job->map ? job->map + size_t(ly) * size_t(fw) : nullptr;
        const bool known = mapRow && job->mapKnown;
        // When the values are known, the shapes were not prepared for this render and g_MPGeometry
        // may describe something else, so its row lists are not consulted.
        const int na = job->overlay && job->shapes && !known ? g.addCount[ly] : 0;
        const int ns = job->overlay && job->shapes && !known ? g.subCount[ly] : 0;
        const bool perColumn = na + ns != 0 && add;
        if (known) {
            // The stored values will overwrite the buffer, so a later constant row must fill it
            // anew.
            constant = -1;
        } else if (perColumn) {
            GeometryRowFalloff(g.addList + ly * MP_MAX_GEOMETRYSETS, na, ly, job->spans, add, fw);
            GeometryRowFalloff(g.subList + ly * MP_MAX_GEOMETRYSETS, ns, ly, job->spans, sub, fw);
            constant = -1;
        } else if (job->overlay) {
            // one opacity for the whole row
            float p = job->shapes ? none : 0.0f;
            p = p < MP_GEOMETRY_LOW_CLIPPING ? 0.0f : (p > 1.0f ? 1.0f : p);
            const int32_t s = int32_t(p * 65535.0f);
            // Neighbouring rows without shapes share one filled buffer. The reset value -1 can
            // never equal s, which lies in 0..65535, so a reset forces the fill.
            if (s != constant) {
                std::fill(value, value + GeometryChunk, s);
                constant = s;
            }
        }
        for (int x = 0; x < fw; x += GeometryChunk) {
            const int n = fw - x < GeometryChunk ? fw - x : GeometryChunk;
            // Source columns rise with x, so the first column's left tap and the last column's
            // right tap plus its three channels bound all that the chunk reads. Only that piece of
            // the two rows is mixed.
            const int lo = job->col0[x], hi = job->col1[x + n - 1] + 3;
            GeometryMixRows(s0 + lo, s1 + lo, hi - lo, wy, mixed);
            const int32_t* c0 = job->col0 + x;
            const int32_t* c1 = job->col1 + x;
            if (!job->overlay) {
                GeometryColumnsPlain(mixed, lo, c0, c1, job->colWeights + x, n, row + x);
                continue;
            }
            if (known) {
                GeometryWidenValues(mapRow + x, n, value);
            } else {
                if (perColumn)
                    GeometryOverlayValues(add + x, sub + x, none, n, value);
                // Rows with one constant opacity are stored too; a gap in the map would show as
                // wrong pixels in the next render that reads it.
                if (mapRow)
                    GeometryNarrowValues(value, n, mapRow + x);
            }
            GeometryColumnsOverlay(mixed, lo, c0, c1, job->colWeights + x, value, n, job->v, row + x);
        }
    }
    // Relaxed order is enough for a plain count, which the rendering thread reads after the run
    // has ended.
    if (job->rowsDone)
        job->rowsDone->fetch_add(t.y1 - t.y0, std::memory_order_relaxed);
}

// ---- Exposure with weight overlays ----------------------------------------------------

struct ExposureJob
{
    int viewWidth, viewHeight, viewStride, width, height;
    // Source rectangle in source pixels that is stretched over the view.
    float x0, y0, x1, y1;
    const unsigned short* image;
    // Weight planes for red, green and blue in this order, indexed by source pixel, with their
    // offsets below.
    const unsigned short* w[3];
    const short* o[3];
    const int16_t* curve;
    unsigned int* target;
    // Strength of the weights in 14 bits, 0..16384; the picture gets the remainder.
    int A;
    int showLimits;
};

// Separate from its band wrapper so that it can also be called directly for the whole view.
void ExposureRows(const ExposureJob* job, int y0, int y1)
{
    // The shares sum to 16384, so a blend of 16-bit inputs stays 16-bit once the 14 weight bits
    // are shifted out.
    const int A = job->A, N = 16384 - A;
    // i * (x1 - x0) / view width, multiplied first: a precomputed step can miss
    // exact source columns (11 * 26 / 22 = 13, but 11 * (26 / 22) < 13)
    const float dy = job->y1 - job->y0, vh = float(job->viewHeight);
    const float dx = job->x1 - job->x0, vw = float(job->viewWidth);
    const int w = job->width;
    for (int j = y0; j < y1; ++j) {
        const float syf = std::fmin(float(job->height - 1), job->y0 + float(j) * dy / vh);
        const int sy = MP_TruncClamp(syf, 0, job->height - 1);
        unsigned int* row = job->target + size_t(j) * job->viewStride;
        for (int i = 0; i < job->viewWidth; ++i) {
            const int sx = MP_TruncClamp(job->x0 + float(i) * dx / vw, 0, w - 1);
            const size_t idx = size_t(sy) * w + sx;
            const unsigned short* p = job->image + idx * 3;
            const int64_t W1 = MP_EffectiveWeight(job->w[0], job->o[0], job->curve, idx);
            const int64_t W2 = MP_EffectiveWeight(job->w[1], job->o[1], job->curve, idx);
            const int64_t W3 = MP_EffectiveWeight(job->w[2], job->o[2], job->curve, idx);
            int64_t r, g, b;
            if (job->showLimits) {
                // Brightness with channel weights 1:2:1, still in 16 bits.
                const int L = (p[0] + 2 * p[1] + p[2]) >> 2;
                int cr, cg, cb;
                // The darkest eighth is tinted from blue towards magenta: L = 4096 gives red 128
                // with blue 255.
                if (L < 8192) {
                    cr = L >> 5;
                    cg = 0;
                    cb = 255;
                } else if (L < 57344) {
                    cr = cg = cb = L >> 8;
                } else {
                    // The brightest eighth runs from yellow to red: L = 57344 gives green 255 and
                    // L = 65535 gives green 0.
                    cr = 255;
                    cg = 255 - ((L >> 5) & 255);
                    cb = 0;
                }
                // The limit colours are 8-bit, so the factor 256 lifts them to the scale of the
                // weights; at strength 0 a value of 255 comes out as (16384 * 65280) >> 22 = 255.
                r = (int64_t(N) * cr * 256 + A * W1) >> 22;
                g = (int64_t(N) * cg * 256 + A * W2) >> 22;
                b = (int64_t(N) * cb * 256 + A * W3) >> 22;
            } else {
                // The shift by 22 removes 14 weight bits and the low colour byte in one step.
                r = (int64_t(N) * p[0] + A * W1) >> 22;
                g = (int64_t(N) * p[1] + A * W2) >> 22;
                b = (int64_t(N) * p[2] + A * W3) >> 22;
            }
            row[i] = MP_OpaquePixel(int(r), int(g), int(b));
        }
    }
}

void ExposureBand(TaskFuncParams t)
{
    ExposureRows(static_cast<const ExposureJob*>(t.job), t.y0, t.y1);
}

// ---- Text shadows ----------------------------------------------------------------------

struct ShadowJob
{
    unsigned short* image;
    // Three values per pixel, of which just the first is tested: non-zero means text.
    const unsigned short* mask;
    int imageWidth, maskWidth, maskHeight;
    // c0..c1-1 are image columns. clipLeft and clipTop give the image position of the mask's first
    // pixel.
    int c0, c1, clipLeft, clipTop;
    int first;
};

// Darkens pixels near text in proportion to how much text surrounds them. The mask is only read
// and each pixel depends on its own old value, so the order of rows and bands does not matter.
void ShadowBand(TaskFuncParams t)
{
    const ShadowJob* job = static_cast<const ShadowJob*>(t.job);
    const int mw = job->maskWidth, mh = job->maskHeight;
    for (int y = t.y0; y < t.y1; ++y) {
        const int my = y - job->clipTop;
        if (y < 0 || my < 0 || my >= mh)
            continue;
        // The window reaches 5 pixels each way and is cut at the mask's edges, so its area shrinks
        // there and the share of text is taken from what remains.
        const int wy0 = my - 5 > 0 ? my - 5 : 0;
        const int wy1 = my + 5 < mh - 1 ? my + 5 : mh - 1;
        for (int x = job->c0; x < job->c1; ++x) {
            const int mx = x - job->clipLeft;
            // Text pixels themselves are skipped and keep their colour; positions outside the mask
            // have no data to look at.
            if (mx < 0 || mx >= mw || job->mask[(size_t(my) * mw + mx) * 3] != 0)
                continue;
            const int wx0 = mx - 5 > 0 ? mx - 5 : 0;
            const int wx1 = mx + 5 < mw - 1 ? mx + 5 : mw - 1;
            int n = 0;
            for (int yy = wy0; yy <= wy1; ++yy) {
                const unsigned short* m = job->mask + size_t(yy) * mw * 3;
                for (int xx = wx0; xx <= wx1; ++xx)
                    n += m[xx * 3] != 0;
            }
            const int a = (wy1 - wy0 + 1) * (wx1 - wx0 + 1);
            // Without text in the window the factor would be 256, which leaves the pixel as it is.
            if (a <= 0 || n == 0)
                continue;
            // A full window has 121 pixels; with 30 of them text the factor is int(91 / 121 * 256)
            // = 192, so a channel of 40000 becomes 30000. The centre is not text, so the share
            // never reaches zero.
            const int f = int(float(a - n) / float(a) * 256.0f);
            unsigned short* p = job->image + (size_t(y) * job->imageWidth + x) * 3;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned short>((p[c] * f) >> 8);
        }
    }
}

} // namespace

// ---- Fit rule ----------------------------------------------------------------------------

MP_FitRect MP_CalcFitRectPixels(int W, int H, int w, int h)
{
    // The largest centred rectangle with the source's aspect ratio, in whole pixels with right and
    // bottom exclusive. Bad sizes give an empty rectangle at the origin, and extreme ratios can
    // round one side to zero, so callers have to check for an empty fit.
    MP_FitRect r{0, 0, 0, 0};
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return r;
    const float mf = float(w) * float(H) / float(h);
    // Converting a float beyond the int range is undefined, so huge widths are capped; they exceed
    // the view anyway and take the next branch.
    const int m = mf >= 2147483520.0f ? 2147483647 : int(mf);
    if (m > W) {
        // The width decides: an 800 x 600 view and a 1600 x 900 source give m = 1066 > 800, hence
        // t = 450 and rows 75..524.
        const int t = int(float(W) * float(h) / float(w));
        r.top = (H - t) / 2;
        r.bottom = r.top + t;
        r.left = 0;
        r.right = W;
    } else {
        // The height decides: a 600 x 900 source in the same view gives m = 400 and columns
        // 200..599.
        const int d = (W - m) / 2;
        r.left = d > 0 ? d : 0;
        r.right = d + m;
        r.top = 0;
        r.bottom = H;
    }
    r.left = ClampInt(r.left, 0, W);
    r.right = ClampInt(r.right, 0, W);
    r.top = ClampInt(r.top, 0, H);
    r.bottom = ClampInt(r.bottom, 0, H);
    return r;
}

// Returns the pixel fit as fractions of the view, so the numbers match what the renderers draw.
// The 800 x 600 view with a 1600 x 900 source yields top 0.125 and bottom 0.875. Output pointers
// may be null individually.
int MP_UI_CalcFitRect(int W, int H, int w, int h, float* left, float* top, float* right, float* bottom)
{
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) {
        for (float* o : {left, top, right, bottom})
            if (o)
                *o = 0.0f;
        return 0;
    }
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    if (left)
        *left = float(r.left) / float(W);
    if (top)
        *top = float(r.top) / float(H);
    if (right)
        *right = float(r.right) / float(W);
    if (bottom)
        *bottom = float(r.bottom) / float(H);
    return 1;
}

int MP_UI_CalcFitRectF(int W, int H, int w, int h, float* left, float* top, float* right, float* bottom)
{
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) {
        for (float* o : {left, top, right, bottom})
            if (o)
                *o = 0.0f;
        return 0;
    }
    const float fW = float(W), fH = float(H);
    const float l = float(w) * fH / float(h);
    float L, T, R, B;
    if (fW >= l) {
        L = (fW - l) * 0.5f;
        R = L + l;
        T = 0.0f;
        B = fH;
    } else {
        const float t = fW * float(h) / float(w);
        R = fW;
        L = 0.0f;
        T = (fH - t) * 0.5f;
        B = T + t;
    }
    L = L < 0.0f ? 0.0f : L;
    T = T < 0.0f ? 0.0f : T;
    R = R < 0.0f ? 0.0f : R;
    B = B < 0.0f ? 0.0f : B;
    // Capping at the view size before dividing keeps rounding errors from producing a fraction
    // above 1.
    if (left)
        *left = std::fmin(fW, L) / fW;
    if (top)
        *top = std::fmin(fH, T) / fH;
    if (right)
        *right = std::fmin(fW, R) / fW;
    if (bottom)
        *bottom = std::fmin(fH, B) / fH;
    return 1;
}

// ---- Display gamma -------------------------------------------------------------------------

const int32_t* MP_UpdateDisplayGammaTable()
{
    // The returned pointer belongs to the calling thread's table. A later call on that thread
    // after a gamma change rewrites the same memory in place.
    thread_local std::unique_ptr<int32_t[]> table;
    // built once per gamma value: views redraw on every pointer move
    thread_local float builtFor = 0.0f;
    const float g = MP_GetGamma();
    // Exact comparison is intended, as the stored value is a copy of the one compared. The missing
    // table forces the first build.
    if (!table || g != builtFor) {
        if (!table)
            table.reset(new int32_t[MP_DISPLAY_GAMMA_SIZE]);
        // Index and result are both on the 0..65535 scale: gamma 2 maps 32768 to 16384.
        for (int k = 0; k < MP_DISPLAY_GAMMA_SIZE; ++k)
            table[k] = int32_t(powf(float(k) / 65535.0f, g) * 65535.0f);
        builtFor = g;
    }
    return table.get();
}

// ---- Conversions -----------------------------------------------------------------------------

void MP_MT_ConvertRGB48ToARGB32(int width, int height, const unsigned short* source, unsigned int* target)
{
    if (!source || !target || width <= 0 || height <= 0)
        return;
    // Both strides are the width: this conversion expects packed rows.
    ConvertJob job{source, target, width, width};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(ConvertARGBBand, &tmpl, height, MP_MT_GetBandCount());
}

// Limits the band count for small pictures, where many bands would hold little work each: 640 x
// 480 has 307200 pixels and gets at most 16, while 1920 x 1080 is not limited. A thread count of
// zero or less counts as one.
int MP_CalcRGB24BandCount(int width, int height, int threads)
{
    int n = threads > 0 ? threads : 1;
    // Widened before multiplying, so large sizes do not overflow.
    const int64_t pixels = int64_t(width) * height;
    if (pixels < 250000)
        n = n < 8 ? n : 8;
    else if (pixels < 1000000)
        n = n < 16 ? n : 16;
    else if (pixels < 1500000)
        n = n < 32 ? n : 32;
    return n;
}

// sourceStride is in pixels and may exceed the width; the target is written without row padding.
void MP_MT_ConvertRGB48ToRGB24(int width, int height, int sourceStride, int sourceHeight,
                               const unsigned short* source, unsigned char* target)
{
    (void)sourceHeight;
    if (!source || !target || width <= 0 || height <= 0)
        return;
    ConvertJob job{source, target, width, sourceStride};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(ConvertRGB24Band, &tmpl, height, MP_CalcRGB24BandCount(width, height, MP_GetThreadCount()));
}

// ---- Fitted renderers ------------------------------------------------------------------------

int MP_UI_RenderImageSlotARGB(int W, int H, unsigned int* target, int slot)
{
    if (!target || W <= 0 || H <= 0)
        return 0;
    // The slot stays held for the whole render: another thread replacing it
    // waits instead of freeing the block under the bands.
    MP_ImageSlotView view;
    // From here on there must be no return before MP_ReleaseImageSlot, or the slot would stay
    // held.
    if (!MP_HoldImageSlot(slot, &view))
        return 0;
    // Only RGB24 (3 bytes) and RGB48 (6 bytes) slots can be shown.
    const int bpp = view.bytesPerPixel;
    int drawn = 0;
    if (view.data && view.width > 0 && view.height > 0 && (bpp == 3 || bpp == 6)) {
        SlotJob job{target, W, MP_CalcFitRectPixels(W, H, view.width, view.height), view.data,
                    view.width, view.height, bpp == 3 ? 1 : 0, view.id};
        MP_FillOutsideFitRect(target, W, H, job.rect);
        // For any other id the surroundings are still painted and the call reports success, while
        // the fitted area keeps its old pixels.
        if (job.id >= 0 && job.id <= 4)
            RunFittedBands(SlotBand, &job, job.rect);
        drawn = 1;
    }
    MP_ReleaseImageSlot(slot);
    return drawn;
}

int MP_UI_RenderCropPreview(int W, int H, unsigned int* target, int w, int h, const unsigned short* image,
                            float cropLeft, float cropTop, float cropRight, float cropBottom, float* outLeft,
                            float* outTop, float* outRight, float* outBottom)
{
    // Fractions of -1 mark the failure; a valid fit never produces them.
    if (!target || !image) {
        for (float* o : {outLeft, outTop, outRight, outBottom})
            if (o)
                *o = -1.0f;
        return 0;
    }
    // Passing the left, top and right outputs together turns the call into a query that draws
    // nothing; outBottom plays no part in this choice.
    const bool render = !(outLeft && outTop && outRight);
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    const int fw = r.right - r.left, fh = r.bottom - r.top;
    // the fit itself is written in full by the bands below
    if (render && W > 0 && H > 0)
        MP_FillOutsideFitRect(target, W, H, r);
    if (render && fw > 0 && fh > 0) {
        // the source column of each target column, once per render
        const std::unique_ptr<int[]> columns = CropColumnTable(fw, w);
        CropJob job{target, W, r, image, w, h, CropBoundsOf(r, cropLeft, cropTop, cropRight, cropBottom),
                    columns.get()};
        // the rows gather from memory: smaller bands even out the threads
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        // Asking for four times the usual band count relies on the job and the column table
        // staying alive until the run returns, which their scope here guarantees.
        MP_MT_RunRowRange(CropBand, &tmpl, r.top, r.bottom, 4 * MP_MT_GetBandCount());
    }
    // A view size of zero or less is replaced as divisor; the fit is then empty at 0, so the
    // fractions become 0.
    const float fW = W > 0 ? float(W) : 1.0f, fH = H > 0 ? float(H) : 1.0f;
    if (outLeft)
        *outLeft = float(r.left) / fW;
    if (outTop)
        *outTop = float(r.top) / fH;
    if (outRight)
        *outRight = float(r.right) / fW;
    if (outBottom)
        *outBottom = float(r.bottom) / fH;
    return 1;
}

// Prepares the two pictures from which MP_UI_ComposeCropPreview builds any crop. They stay usable
// until the view size or the image changes.
int MP_UI_RenderCropLayers(int W, int H, unsigned int* plain, unsigned int* grey, int w, int h,
                           const unsigned short* image)
{
    if (!plain || !grey || !image || W <= 0 || H <= 0)
        return 0;
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    const int fw = r.right - r.left, fh = r.bottom - r.top;
    // Both layers need their own background, because composing copies full view rows from them.
    MP_FillOutsideFitRect(plain, W, H, r);
    MP_FillOutsideFitRect(grey, W, H, r);
    if (fw > 0 && fh > 0) {
        const std::unique_ptr<int[]> columns = CropColumnTable(fw, w);
        // The bounds are left empty since CropLayersBand ignores the crop.
        CropLayersJob job{{plain, W, r, image, w, h, CropBounds{}, columns.get()}, grey};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunRowRange(CropLayersBand, &tmpl, r.top, r.bottom, 4 * MP_MT_GetBandCount());
    }
    return 1;
}

// Needs no image, only the layers. w and h must be those used for the layers, as the fit is
// computed again and has to land on the same pixels.
int MP_UI_ComposeCropPreview(int W, int H, unsigned int* target, const unsigned int* plain, const unsigned int* grey,
                             int w, int h, float cropLeft, float cropTop, float cropRight, float cropBottom)
{
    if (!target || !plain || !grey || W <= 0 || H <= 0)
        return 0;
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    CropComposeJob job{target, plain, grey, W, r, CropBoundsOf(r, cropLeft, cropTop, cropRight, cropBottom)};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    // Runs over all view rows rather than the fit, so the target receives its background from the
    // layers too.
    MP_MT_RunRowRange(CropComposeBand, &tmpl, 0, H);
    return 1;
}

int MP_UI_RenderGeometryPreview(int W, int H, unsigned int* target, int w, int h, const unsigned short* image,
                                const float* shapeData, int shapeCount, float opacity)
{
    // Refuses to draw while a calculation runs; the preview works with the global g_MPGeometry
    // rather than a copy of its own.
    if (MP_GetCalculationRunning() || !target || !image || W <= 0 || H <= 0)
        return 0;
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    const int fw = r.right - r.left, fh = r.bottom - r.top;
    // No pixel of the image is visible, so the background is the complete picture.
    if (fw <= 0 || fh <= 0) {
        MP_FillOutsideFitRect(target, W, H, r);
        return 1;
    }
    // The record is large; it lives on the heap, zeroed.
    std::unique_ptr<MP_Params> params(new MP_Params{});
    // Limit in floats, the full size of the parameter table; anything beyond it is ignored.
    const int cap = MP_MAX_PARAMETER * MP_MAX_PARAMETERSETS;
    const int count = shapeData && shapeCount > 0 ? (shapeCount < cap ? shapeCount : cap) : 0;
    if (count > 0)
        std::memcpy(&params->p[0][0], shapeData, sizeof(float) * size_t(count));
    // the same shapes over the same fitted size as last time: their overlay values are known
    GeometryOverlayMap& map = GeometryMap();
    // Part of the key, so values stored under one panorama setting are not reused under the other.
    const int wrap = MP_GetPanoramaMode() != 0 ? 1 : 0;
    // The bytewise comparison errs on the careful side: equal numbers with different bits merely
    // cause a new evaluation. The view size itself is not compared, only the fitted size on which
    // the values depend.
    const bool known = count > 0 && map.valid && map.width == fw && map.height == fh && map.wrap == wrap &&
                       map.count == count && std::memcmp(map.shapes, shapeData, sizeof(float) * size_t(count)) == 0;
    // Fills g_MPGeometry and the set lists in params. Skipping it for known values means that
    // neither may be read later in this render.
    if (!known)
        MP_calcGeometryPrepare(fw, fh, 0, params.get());
    const float op = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    GeometryJob job{};
    job.target = target;
    job.viewWidth = W;
    job.rect = r;
    job.image = image;
    job.width = w;
    job.height = h;
    job.overlay = shapeData ? 1 : 0;
    // The size check guards against reading row and column tables that were made for another fit.
    job.shapes = known || (params->geometry_needed != 0 && g_MPGeometry.width == fw && g_MPGeometry.height == fh)
                     ? 1
                     : 0;
    // Maps opacity to 0..256, so 0.5 becomes 128 and 1 removes the picture's share completely.
    job.v = int(op * 256.0f);
    job.params = params.get();

    // Row path buffers: the column taps once per render, band rows; without
    // them the per-pixel path draws the same picture.
    const bool withShapes = job.overlay && job.shapes;
    // Fallback for missing scratch memory. It evaluates the shapes per pixel and does not use the
    // map, so the preparation skipped for known values has to be made up here.
    auto renderPixels = [&] {
        if (known) {
            MP_calcGeometryPrepare(fw, fh, 0, params.get());
            job.shapes = params->geometry_needed != 0 && g_MPGeometry.width == fw && g_MPGeometry.height == fh ? 1 : 0;
        }
        MP_FillOutsideFitRect(target, W, H, r);
        RunFittedBands(GeometryBandPlain, &job, r);
        return 1;
    };
    // The same number must size the buffers and be passed to the run, since the bands index the
    // buffers by task.
    const int bands = 4 * MP_MT_GetBandCount();
    // One block holds three arrays of fw entries: left tap, right tap, weight pair.
    int32_t* col0 = reinterpret_cast<int32_t*>(GeometryScratch(0, 3 * size_t(fw) * sizeof(int32_t)));
    if (!col0)
        return renderPixels();
    int32_t* col1 = col0 + fw;
    int32_t* colWeights = col1 + fw;
    // Same divisor as fw1 in GeometryBandPlain, so both paths sample identical positions.
    const float fw1 = float(fw + 1);
    for (int x = 0; x < fw; ++x) {
        int x0, x1;
        float fx;
        MP_SamplerClampAxis(float(x) * float(w) / fw1, w, x0, x1, fx);
        col0[x] = 3 * x0;
        col1[x] = 3 * x1;
        const int wb = MP_SamplerWeight14(fx);
        // The weights sum to 16384: a second weight of 4096 is stored above a first weight of
        // 12288.
        colWeights[x] = int32_t((uint32_t(wb) << 16) | uint32_t(16384 - wb));
    }
    for (int x = 0; x < fw; x += GeometryChunk) {
        const int last = (fw - x < GeometryChunk ? fw : x + GeometryChunk) - 1;
        // Measures each chunk just as GeometryBandRows will cut it; a different chunking there
        // would outgrow the buffer.
        job.mixedSize = std::max(job.mixedSize, col1[last] + 3 - col0[x]);
    }
    // per band: mixed rows, overlay values and (with shapes) falloff rows
    auto aligned = [](size_t bytes) { return (bytes + 63) & ~size_t(63); };
    // Four extra values per band take up the four-wide loads at the end of a chunk. Rounding up to
    // 64 bytes, 100 becoming 128, keeps the next part suitably aligned within the block.
    const size_t mixedBytes = aligned(size_t(bands) * (size_t(job.mixedSize) + 4) * sizeof(int16_t));
    const size_t valueBytes = aligned(size_t(bands) * GeometryChunk * sizeof(int32_t));
    const size_t floatBytes = withShapes ? size_t(bands) * 2 * size_t(fw) * sizeof(float) : 0;
    unsigned char* block = GeometryScratch(1, mixedBytes + valueBytes + floatBytes);
    // Lives on this stack frame, which outlasts the bands that read it through the job.
    int spans[2 * MP_MAX_GEOMETRYSETS];
    if (!block)
        return renderPixels();
    // rows above and below the picture; the bands fill the sides of theirs
    job.background = MP_BackgroundPixel();
    std::fill(target, target + size_t(r.top) * size_t(W), job.background);
    std::fill(target + size_t(r.bottom) * size_t(W), target + size_t(H) * size_t(W), job.background);
    job.col0 = col0;
    job.col1 = col1;
    job.colWeights = colWeights;
    job.mixed = reinterpret_cast<int16_t*>(block);
    job.values = reinterpret_cast<int32_t*>(block + mixedBytes);
    job.floats = withShapes ? reinterpret_cast<float*>(block + mixedBytes + valueBytes) : nullptr;
    if (withShapes) {
        // each set's columns inside its radius: no row reaches it elsewhere
        const int32_t lim = MP_GEOMETRY_ONE - 1;
        // Starts with empty spans, first after last, so a set that is not listed covers no column.
        for (int k = 0; k < MP_MAX_GEOMETRYSETS; ++k) {
            spans[2 * k] = fw;
            spans[2 * k + 1] = -1;
        }
        auto span = [&](const int32_t* list, int n) {
            for (int i = 0; i < n; ++i) {
                const int k = list[i];
                const int32_t* dist = g_MPGeometry.dist[k];
                // Trims columns from both ends whose own distance already exceeds the radius. If
                // none remains, x0 passes x1 and the span is empty.
                int x0 = 0, x1 = fw - 1;
                while (x0 <= x1 && dist[2 * x0] > lim)
                    ++x0;
                while (x1 >= x0 && dist[2 * x1] > lim)
                    --x1;
                spans[2 * k] = x0;
                spans[2 * k + 1] = x1;
            }
        };
        // With known values params was never prepared; its counts are still zero, so these calls
        // do nothing, and the bands then take the map instead of the spans.
        span(params->geometry_addidx, params->geometry_addam);
        span(params->geometry_subidx, params->geometry_subam);
        job.spans = spans;
    }
    std::atomic<int> rowsDone{0};
    if (withShapes) {
        const size_t pixels = size_t(fw) * size_t(fh);
        if (!known) {
            // Invalidated before the bands write, so a render that stops halfway cannot leave
            // mixed old and new values that look complete.
            map.valid = false;
            if (pixels > map.capacity) {
                map.values.reset(new (std::nothrow) uint16_t[pixels]);
                map.capacity = map.values ? pixels : 0;
            }
        }
        // Without memory for the map the picture is still drawn; the values are just evaluated
        // again next time.
        if (map.values && pixels <= map.capacity) {
            job.map = map.values.get();
            job.mapKnown = known ? 1 : 0;
            job.rowsDone = &rowsDone;
        }
    }
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(GeometryBandRows, &tmpl, r.top, r.bottom, bands);
    // a complete map serves the next render of the same shapes (not one cut short)
    if (job.map && !known && rowsDone.load() == fh) {
        map.width = fw;
        map.height = fh;
        map.wrap = wrap;
        map.count = count;
        std::memcpy(map.shapes, shapeData, sizeof(float) * size_t(count));
        // Set last, after the key describes the values now in the map.
        map.valid = true;
    }
    return 1;
}

// ---- Weight maps --------------------------------------------------------------------------------

void MP_UI_RenderWeightMapARGB(float viewWidth, float viewHeight, float viewStride, float sourceStride, float x0,
                               float y0, float x1, float y1, const unsigned short* weights, const short* offsets,
                               unsigned int* target)
{
    const int W = int(viewWidth), H = int(viewHeight);
    if (!weights || !target || W <= 0 || H <= 0)
        return;
    // Both strides are in elements of their buffers, passed as floats and truncated like the view
    // size.
    const int stride = int(viewStride), sstride = int(sourceStride);
    // The curve is needed only together with offsets.
    const int16_t* curve = offsets ? MP_GetContrastCurveTable() : nullptr;
    // Columns advance in fixed point with 14 fraction bits: 50 source columns over 100 view
    // columns give a step of 8192, so view column 3 reads 24576 >> 14 = 1.
    const int X0 = int(x0 * 16384.0f);
    const int DX = int((x1 - x0) / viewWidth * 16384.0f);
    for (int j = 0; j < H; ++j) {
        // Source positions are bounded from below but not above, as the map's size is not passed;
        // the source rectangle has to lie within the map.
        const int sy = MP_TruncClamp(y0 + float(j) * (y1 - y0) / viewHeight, 0, 2147483647);
        unsigned int* row = target + size_t(j) * stride;
        const size_t base = size_t(sy) * sstride;
        for (int i = 0; i < W; ++i) {
            // The product is formed in 64 bits, because it can exceed 32 bits in wide views.
            int sx = int((int64_t(X0) + int64_t(i) * DX) >> 14);
            sx = sx < 0 ? 0 : sx;
            const int v = ClampInt(MP_EffectiveWeight(weights, offsets, curve, base + sx) >> 8, 0, 255);
            row[i] = MP_OpaquePixel(v, v, v);
        }
    }
}

void MP_UI_RenderExposureWeightsARGB(int viewWidth, int viewHeight, int viewStride, int imageWidth,
                                     int imageHeight, float x0, float y0, float x1, float y1,
                                     const unsigned short* image, float strength, const unsigned short* weights1,
                                     const unsigned short* weights2, const unsigned short* weights3,
                                     const short* offsets1, const short* offsets2, const short* offsets3,
                                     unsigned int* target, int gammaFlag)
{
    (void)gammaFlag;  // the colours of this view never pass through the display gamma
    if (!target || !image || viewWidth <= 0 || viewHeight <= 0 || imageWidth <= 0 || imageHeight <= 0)
        return;
    ExposureJob job{};
    job.viewWidth = viewWidth;
    job.viewHeight = viewHeight;
    job.viewStride = viewStride;
    job.width = imageWidth;
    job.height = imageHeight;
    job.x0 = x0;
    job.y0 = y0;
    job.x1 = x1;
    job.y1 = y1;
    job.image = image;
    job.w[0] = weights1;
    job.w[1] = weights2;
    job.w[2] = weights3;
    job.o[0] = offsets1;
    job.o[1] = offsets2;
    job.o[2] = offsets3;
    job.curve = MP_GetContrastCurveTable();
    job.target = target;
    // Converted to 14 bits and then clamped, so a strength outside 0..1 acts like the nearer end.
    job.A = int(strength * 16384.0f);
    job.A = ClampInt(job.A, 0, 16384);
    job.showLimits = MP_GetShowLimits() ? 1 : 0;
    // The limits view is drawn in the calling thread by the same row function, so both ways give
    // the same pixels.
    if (job.showLimits) {
        ExposureRows(&job, 0, viewHeight);
        return;
    }
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(ExposureBand, &tmpl, viewHeight, MP_MT_GetBandCount());
}

// ---- Text shadows ------------------------------------------------------------------------------

void MP_MT_PaintTextShadows(unsigned short* image, const unsigned short* mask, int imageWidth, int maskWidth,
                            int maskHeight, int textLeft, int textRight, int textTop, int textBottom, int clipLeft,
                            int clipRight, int clipTop, int clipBottom)
{
    if (!image || !mask || imageWidth <= 0 || maskWidth <= 0 || maskHeight <= 0)
        return;
    // Must equal the window reach of 5 in ShadowBand: with a smaller value the outer shadow would
    // be cut off, with a larger one rows and columns without any effect would be visited.
    const int radius = 5;
    ShadowJob job{};
    job.image = image;
    job.mask = mask;
    job.imageWidth = imageWidth;
    job.maskWidth = maskWidth;
    job.maskHeight = maskHeight;
    job.clipLeft = clipLeft;
    job.clipTop = clipTop;
    // The text box grows by the radius, is held inside the clip rectangle and then inside the
    // image's columns, since c0 and c1 index image memory directly.
    job.c0 = std::min(clipRight, std::max(clipLeft, textLeft - radius));
    job.c1 = std::min(clipRight, std::max(clipLeft, textRight + radius));
    job.c0 = std::max(job.c0, 0);
    job.c1 = std::min(job.c1, imageWidth);
    // The image height is not passed, so clipBottom must not exceed it; ShadowBand itself only
    // skips rows below zero.
    int r0 = std::max(clipTop, textTop - radius);
    r0 = std::min(r0, clipBottom);
    const int r1 = std::min(clipBottom, std::max(clipTop, textBottom + radius));
    if (r1 <= r0 || job.c1 <= job.c0)
        return;
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(ShadowBand, &tmpl, r0, r1);
}

// Leaves the pixels of the fit untouched for the renderers. It expects r inside the view, as
// MP_CalcFitRectPixels delivers it, and rows of exactly W pixels. An empty fit makes the whole
// view background: either all rows lie outside it, or the left and right parts meet.
void MP_FillOutsideFitRect(unsigned int* target, int W, int H, const MP_FitRect& r)
{
    const unsigned int bg = MP_BackgroundPixel();
    for (int y = 0; y < H; ++y) {
        unsigned int* row = target + size_t(y) * W;
        if (y < r.top || y >= r.bottom) {
            for (int x = 0; x < W; ++x)
                row[x] = bg;
        } else {
            for (int x = 0; x < r.left; ++x)
                row[x] = bg;
            for (int x = r.right; x < W; ++x)
                row[x] = bg;
        }
    }
}
