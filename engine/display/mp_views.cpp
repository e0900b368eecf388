/*
 * Turns 16-bit RGB images into 32-bit view pixels for comparisons, sequence blending, a film
 * strip, a magnifier and panorama navigation. A public render function checks its arguments, and
 * the banded ones then describe the picture in a job struct on their own stack and hand view rows
 * to a band function that reads the job and writes its own rows. The struct and any helper tables
 * must therefore outlive the bands, so they are released after the wait. The panorama cuts its own
 * bands to keep tiles aligned, while the magnifier and the selection bar draw directly on the
 * calling thread.
 */
#include "engine/display/mp_views.h"

#include "engine/display/mp_display_common.h"
#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// Runs func over rows [first, first + rows) in engine-thread-count bands and waits.
void RunOffsetBands(TaskFunc func, void* job, int first, int rows)
{
    // The bands share one job pointer and get absolute view rows in y0 and y1, so a band indexes
    // the target and per-row tables without adding first again.
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunRowRange(func, &tmpl, first, first + rows);
}

// The calling thread's view selection table.
unsigned char* SelectTable()
{
    // Allocated on first use and kept until the thread ends. The next build on the same thread
    // overwrites it, so the pointer may be used by bands only while the caller waits for them.
    thread_local std::unique_ptr<unsigned char[]> table;
    if (!table)
        table.reset(new unsigned char[MP_LUMSELECT_VIEW_SIZE]);
    return table.get();
}

// ---- Split comparison -------------------------------------------------------------

struct SplitJob
{
    unsigned int* target;
    int viewWidth;
    MP_FitRect rect;
    int width, height;
    const unsigned short* image[2];  // first side, second side
    int gamma[2];
    // Null when neither side asks for gamma; a band reads it only for a side whose gamma flag is
    // set.
    const int32_t* gammaTable;
    // Indexed by absolute view row, and filled only for the rows of the fitted rectangle.
    const int* splits;               // per view row
    const unsigned char* select;     // null when off
    // Zero turns the result grey, after gamma and selection marks have been applied.
    int color;
};

// Draws the fitted rectangle's rows by nearest sampling. Both images share one size, so the source
// position is the same on either side of the split and only the image and its gamma flag change.
void SplitBand(TaskFuncParams t)
{
    const SplitJob* job = static_cast<const SplitJob*>(t.job);
    const MP_FitRect& r = job->rect;
    const float fw = float(r.right - r.left), fh = float(r.bottom - r.top);
    const float xs = float(job->width) / fw;
    const int w = job->width, h = job->height;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned int* row = job->target + size_t(y) * job->viewWidth;
        // Scales the row inside the fit to a source row: with a fit 100 high and a source 400
        // high, fitted row 50 reads source row 200. The clamp catches float rounding at the last
        // row.
        const int sy = MP_TruncClamp(float(y - r.top) / fh * float(h), 0, h - 1);
        const int split = job->splits[y];
        for (int x = r.left; x < r.right; ++x) {
            // Columns left of the split show the first side. A split equal to r.left gives the
            // whole row to the second side, and r.right gives it to the first.
            const int side = x < split ? 0 : 1;
            const int sx = MP_TruncClamp(float(x - r.left) * xs, 0, w - 1);
            const unsigned short* p = job->image[side] + (size_t(sy) * w + sx) * 3;
            int c[3];
            if (job->gamma[side]) {
                for (int k = 0; k < 3; ++k)
                    c[k] = job->gammaTable[p[k]] >> 8;
            } else {
                for (int k = 0; k < 3; ++k)
                    c[k] = p[k] >> 8;
            }
            if (job->select) {
                // Luminance as (R + 2G + B) / 4, which stays in 0..65535. It uses the source
                // values before gamma, so the display gamma does not change which pixels count as
                // selected.
                const int L = (p[0] + 2 * p[1] + p[2]) >> 2;
                // Selected pixels are inverted along diagonals in both directions with period 4.
                // Even rows hit columns 0 and 2 of each four and odd rows hit one column, so 3 of
                // 8 pixels change and the picture stays readable beneath. The mask also works for
                // negative x - y.
                if (job->select[L] && (((x - y) & 3) == 0 || ((x + y) & 3) == 2))
                    for (int& k : c)
                        k = 255 - k;
            }
            if (job->color) {
                row[x] = MP_OpaquePixel(c[0], c[1], c[2]);
            } else {
                const int g = (c[0] + c[1] + c[2]) / 3;
                row[x] = MP_OpaquePixel(g, g, g);
            }
        }
    }
}

// ---- Sequence blend ------------------------------------------------------------------

struct SequenceJob
{
    int width, height, viewWidth, viewHeight;
    const unsigned short* a;
    const unsigned short* b;
    const unsigned short* wa;
    const unsigned short* wb;
    const short* oa;
    const short* ob;
    const int16_t* curve;
    unsigned int* target;
    // Fixed-point factors in pairs that each add up to 256: g and t share the blend between b and
    // a, h and u share the strength between the weighted and the plain picture.
    int g, t, h, u;
    int mode;
    // Background red, green and blue on the 16-bit scale of the image values.
    int bg16[3];
    const int* columns;   // source column per view column, or null
};

// Blends both images and both effective weights with the same g and t, then shows the weight
// either as opacity over a checkerboard or as a brightness factor. Nearest sampling serves images
// and weights alike, so a pixel and its weight come from one source index.
void SequenceBand(TaskFuncParams tp)
{
    const SequenceJob* job = static_cast<const SequenceJob*>(tp.job);
    const int g = job->g, t = job->t, h = job->h, u = job->u;
    const float xs = float(job->width) / float(job->viewWidth);
    const int half = job->viewWidth / 2;
    for (int v = tp.y0; v < tp.y1; ++v) {
        const int sy = MP_TruncClamp(float(v) / float(job->viewHeight) * float(job->height), 0, job->height - 1);
        unsigned int* row = job->target + size_t(v) * job->viewWidth;
        for (int j = 0; j < job->viewWidth; ++j) {
            const int sx = job->columns ? job->columns[j] : MP_TruncClamp(float(j) * xs, 0, job->width - 1);
            const size_t idx = size_t(sy) * job->width + sx;
            const unsigned short* pa = job->a + idx * 3;
            const unsigned short* pb = job->b + idx * 3;
            const int WA = MP_EffectiveWeight(job->wa, job->oa, job->curve, idx);
            const int WB = MP_EffectiveWeight(job->wb, job->ob, job->curve, idx);
            // The blended weight reduced to 0..255: at full weight (256 * 65535) >> 16 is 255, so
            // it never reaches 256.
            const int H = (g * WB + t * WA) >> 16;
            // Mode 0 shows the checkerboard view everywhere, mode 2 in the left half only, and
            // mode 1 nowhere.
            const bool weightView = job->mode == 0 || (job->mode == 2 && j < half);
            // Cells of 8 x 8 view pixels alternate between the background and half of it, fixed to
            // the view rather than to the image.
            const bool cell = ((j & 8) != 0) != ((v & 8) != 0);
            int out[3];
            for (int k = 0; k < 3; ++k) {
                const int c = (g * pb[k] + t * pa[k]) >> 8;
                if (weightView) {
                    const int bg = cell ? job->bg16[k] >> 1 : job->bg16[k];
                    // A low weight lets the checkerboard through: H = 0 gives the background
                    // alone, H = 255 leaves it 1/256.
                    const int X = (c * H + bg * (256 - H)) >> 8;
                    // Since h + u is 256 and both inputs are at most 65535, the shifted sum ends
                    // at 255 and needs no clamp.
                    out[k] = int((int64_t(h) * X + int64_t(c) * u) >> 16);
                } else {
                    // One and a half times the weight, so about two thirds is neutral: H = 171
                    // gives 256 and leaves the colour as it is, H = 128 gives 192 and darkens it
                    // to 0.75. Higher weights brighten by up to almost half, which is why the sum
                    // is limited to 255 below.
                    const int H2 = (H * 3) >> 1;
                    const int64_t I = int64_t(u) * c + int64_t(h) * ((int64_t(c) * H2) >> 8);
                    out[k] = I > 0xFFFFFF ? 255 : int(I >> 16);
                }
            }
            row[j] = MP_OpaquePixel(out[0], out[1], out[2]);
        }
    }
}

// ---- Compare view ----------------------------------------------------------------------

void CompareBand(TaskFuncParams t)
{
    // Path for interpolated views, and the fallback when the column tables of the nearest path
    // could not be allocated. left, right, top and bottom are fractions of the image, so the two
    // images may differ in size and still line up.
    const MP_CompareViewData* d = static_cast<const MP_CompareViewData*>(t.job);
    const int dw = d->displayWidth, dh = d->displayHeight;
    const float r = (d->right - d->left) / float(dw);
    for (int j = t.y0; j < t.y1; ++j) {
        const float y = d->top + float(j) * (d->bottom - d->top) / float(dh);
        unsigned int* row = d->display + size_t(j) * dw;
        for (int k = 0; k < dw; ++k) {
            bool zoomed;
            float x;
            if (d->mode <= 1) {
                // Modes 0 and 1 show one continuous picture with the processed image on the left
                // of the split in mode 0 and on the right in mode 1.
                x = d->left + float(k) * (d->right - d->left) / float(dw);
                zoomed = (k < d->split) == (d->mode == 0);
            } else {
                const bool leftPart = k < d->split;
                // Modes 2 and 3 place the images side by side, both starting again at d->left with
                // the same scale. With the range 0..1, 1000 columns and a split at 500, columns
                // 250 and 750 both show x = 0.25.
                x = leftPart ? d->left + float(k) * r : d->left + float(k - d->split) * r;
                zoomed = leftPart == (d->mode == 2);
                // Written as a negation so that a NaN position also counts as outside. Such
                // columns become fully transparent 0 instead of repeating the image edge.
                if (!(x >= 0.0f && x <= 1.0f)) {
                    row[k] = 0;
                    continue;
                }
            }
            int R, G, B;
            if (zoomed) {
                const float zw = float(d->zoomedWidth), zh = float(d->zoomedHeight);
                // Interpolation takes positions relative to pixel centres, hence the half pixel
                // subtracted: x = 0.5 in a width of 400 is 199.5, midway between pixels 199 and
                // 200. fmax keeps the first half pixel from going negative.
                if (d->interpolate)
                    MP_BilinearRGB16ClampInt(std::fmax(0.0f, zw * x - 0.5f), std::fmax(0.0f, zh * y - 0.5f),
                                             d->zoomedWidth, d->zoomedHeight, d->zoomed, &R, &G, &B);
                else
                    MP_NearestRGB16ClampInt(zw * x, zh * y, d->zoomedWidth, d->zoomedHeight, d->zoomed, &R, &G,
                                            &B);
            } else {
                const float ow = float(d->originalWidth), oh = float(d->originalHeight);
                if (d->interpolate) {
                    unsigned short s[3];
                    MP_BilinearRGB16ClampShort(std::fmax(0.0f, ow * x - 0.5f), std::fmax(0.0f, oh * y - 0.5f),
                                               d->originalWidth, d->originalHeight, d->original, &s[0], &s[1],
                                               &s[2]);
                    R = s[0];
                    G = s[1];
                    B = s[2];
                } else {
                    const int sx = MP_TruncClamp(ow * x, 0, d->originalWidth - 1);
                    const int sy = MP_TruncClamp(oh * y, 0, d->originalHeight - 1);
                    const unsigned short* p = d->original + (size_t(sy) * d->originalWidth + sx) * 3;
                    R = p[0];
                    G = p[1];
                    B = p[2];
                }
            }
            row[k] = MP_OpaquePixel(R >> 8, G >> 8, B >> 8);
        }
    }
}

// Nearest sampling: per view column the image (0 processed, 1 original, 2 none)
// and the pixel offset in its row, the same columns for every row.
struct CompareNearestJob
{
    const MP_CompareViewData* d;
    // Counted in 16-bit values rather than pixels, three per source column, ready to add to a row
    // pointer.
    const int* offsets;
    const unsigned char* kinds;
};

// Gives the picture CompareBand would give with interpolation off, but looks up the column work
// from the tables. A change to the sampling must be made in both band functions and in the table
// loop of MP_UI_RenderCompareView.
void CompareNearestBand(TaskFuncParams t)
{
    const CompareNearestJob* job = static_cast<const CompareNearestJob*>(t.job);
    const MP_CompareViewData* d = job->d;
    const int dw = d->displayWidth, dh = d->displayHeight;
    const float zh = float(d->zoomedHeight), oh = float(d->originalHeight);
    for (int j = t.y0; j < t.y1; ++j) {
        const float y = d->top + float(j) * (d->bottom - d->top) / float(dh);
        // Ordered to match the kinds values, 0 processed and 1 original. Vertical positions
        // outside the image are clamped to the edge row; only the horizontal direction has blank
        // pixels.
        const unsigned short* rows[2] = {
            d->zoomed + size_t(MP_SamplerNearestClamp(zh * y, d->zoomedHeight)) * d->zoomedWidth * 3,
            d->original + size_t(MP_TruncClamp(oh * y, 0, d->originalHeight - 1)) * d->originalWidth * 3};
        unsigned int* row = d->display + size_t(j) * dw;
        for (int k = 0; k < dw; ++k) {
            const unsigned char kind = job->kinds[k];
            if (kind > 1) {
                row[k] = 0;
                continue;
            }
            const unsigned short* p = rows[kind] + job->offsets[k];
            row[k] = MP_OpaquePixel(p[0] >> 8, p[1] >> 8, p[2] >> 8);
        }
    }
}

// ---- Panorama --------------------------------------------------------------------------

struct PanoramaJob
{
    // Axes of the view in panorama space: R points along increasing x, D along increasing y, and F
    // towards the view centre with a length of 0.7.
    float R[3], D[3], F[3];
    float zoom;
    int viewWidth, viewHeight, stride;
    int pw, ph;
    int tile;
    const unsigned short* pano;
    unsigned int* target;
};

// Sends a ray through a view position and returns where it meets an equirectangular panorama, u in
// 0..pw and v in 0..ph. With yaw and pitch 0 the view centre is the ray (0, 0.7, 0), so lambda is
// a quarter turn: a 4096 x 2048 panorama gives u = 1024, v = 1024. Positions outside the view are
// valid too, which the tile corners rely on.
inline void ProjectPanorama(const PanoramaJob& j, float x, float y, float* u, float* v)
{
    const float s = x / float(j.viewWidth);
    const float q = y / float(j.viewHeight);
    // The ray spans -1..1 across and -0.5..0.5 down before zoom, whatever the view size, so a view
    // that is not 2:1 shows a stretched picture.
    const float a = (2.0f * s - 1.0f) / j.zoom;
    const float b = (q - 0.5f) / j.zoom;
    const float X = a * j.R[0] + b * j.D[0] + j.F[0];
    const float Y = a * j.R[1] + b * j.D[1] + j.F[1];
    const float Z = a * j.R[2] + b * j.D[2] + j.F[2];
    const float len = sqrtf(X * X + Y * Y + Z * Z);
    // A zero-length ray is treated as lying on the horizon, and the clamp keeps rounding just
    // beyond 1 from making asinf return NaN.
    float sz = len > 0.0f ? Z / len : 0.0f;
    sz = sz < -1.0f ? -1.0f : (sz > 1.0f ? 1.0f : sz);
    const float lambda = atan2f(Y, X);
    const float phi = asinf(sz);
    *u = (0.5f - lambda / kTwoPi) * float(j.pw);
    *v = (0.5f - phi / kPi) * float(j.ph);
}

inline unsigned int PanoramaPixel(const unsigned short* p)
{
    return MP_OpaquePixel(p[0] >> 8, p[1] >> 8, p[2] >> 8);
}

// Largest interpolation error accepted at a tile's probe points, in source
// pixels: with the nearest sample's own half pixel each shown pixel stays
// within one source pixel of the projection.
constexpr float kPanoramaTileError = 0.1f;
// Tiles of this edge or less are projected per pixel.
constexpr int kPanoramaExactTile = 4;

// Every pixel of the tile at (x, y), tw x th, projected on its own.
void PanoramaExactTile(const PanoramaJob& j, int x, int y, int tw, int th)
{
    for (int k = 0; k < th; ++k) {
        unsigned int* row = j.target + size_t(y + k) * j.stride + x;
        for (int i = 0; i < tw; ++i) {
            float uu, vv;
            ProjectPanorama(j, float(x + i), float(y + k), &uu, &vv);
            // round the seam, but never over a pole: v = ph is the last row
            const int sx = MP_SamplerNearestWrap(uu, j.pw);
            const int sy = MP_TruncClamp(vv, 0, j.ph - 1);
            row[i] = PanoramaPixel(j.pano + (size_t(sy) * j.pw + sx) * 3);
        }
    }
}

// The tile at (x, y) of edge S (tw x th of it inside the view) with the
// projections of its four corners, c = top-left, top-right, bottom-left,
// bottom-right. Filled by bilinear interpolation of the corners where that
// stays within kPanoramaTileError of the projection at the centre and the
// edge midpoints, else split in four (the probes are the quarters' corners),
// down to per-pixel projection.
void PanoramaTile(const PanoramaJob& j, int x, int y, int S, int tw, int th, const float* u, const float* v)
{
    // Ends the recursion: edges of 32 or 16 halve evenly down to 4, so h is always exact and
    // quarters meet without gaps.
    if (S <= kPanoramaExactTile) {
        PanoramaExactTile(j, x, y, tw, th);
        return;
    }
    const int h = S / 2;
    // 3 x 3 grid: corners known, the five probes projected
    float gu[9], gv[9];
    // Grid index is row * 3 + column, which puts the given corners at 0, 2, 6 and 8 and the probes
    // at 1, 3, 4, 5 and 7.
    gu[0] = u[0], gv[0] = v[0];
    gu[2] = u[1], gv[2] = v[1];
    gu[6] = u[2], gv[6] = v[2];
    gu[8] = u[3], gv[8] = v[3];
    ProjectPanorama(j, float(x + h), float(y), &gu[1], &gv[1]);
    ProjectPanorama(j, float(x), float(y + h), &gu[3], &gv[3]);
    ProjectPanorama(j, float(x + h), float(y + h), &gu[4], &gv[4]);
    ProjectPanorama(j, float(x + S), float(y + h), &gu[5], &gv[5]);
    ProjectPanorama(j, float(x + h), float(y + S), &gu[7], &gv[7]);
    const float umin = std::min(std::min(u[0], u[1]), std::min(u[2], u[3]));
    const float umax = std::max(std::max(u[0], u[1]), std::max(u[2], u[3]));
    // Corners on both sides of the seam, such as u = 4090 and u = 6 in a width of 4096, would make
    // interpolation run back across the whole panorama. Their spread of 4084 exceeds half the
    // width, so the tile is split until the exact path handles the wrap.
    bool linear = umax - umin < 0.5f * float(j.pw);   // not across the seam
    // probes in the grid: top, left, centre, right, bottom
    if (linear) {
        // What interpolation would give at the five probes, in the same order as the probe array.
        const float lu[5] = {0.5f * (u[0] + u[1]), 0.5f * (u[0] + u[2]), 0.25f * (u[0] + u[1] + u[2] + u[3]),
                             0.5f * (u[1] + u[3]), 0.5f * (u[2] + u[3])};
        const float lv[5] = {0.5f * (v[0] + v[1]), 0.5f * (v[0] + v[2]), 0.25f * (v[0] + v[1] + v[2] + v[3]),
                             0.5f * (v[1] + v[3]), 0.5f * (v[2] + v[3])};
        const int probe[5] = {1, 3, 4, 5, 7};
        // Stops at the first probe that is too far off. A NaN fails the comparison as well and
        // leads to a split.
        for (int k = 0; k < 5 && linear; ++k)
            linear = std::fabs(lu[k] - gu[probe[k]]) <= kPanoramaTileError &&
                     std::fabs(lv[k] - gv[probe[k]]) <= kPanoramaTileError;
    }
    if (!linear) {
        for (int q = 0; q < 4; ++q) {
            const int qx = q & 1, qy = q >> 1;
            // Width and height of the quarter that lie inside the view. For S = 16 and tw = 10 the
            // left quarters are 8 wide and the right ones 2; a quarter wholly outside is skipped.
            const int sw = std::min(h, tw - qx * h), sh = std::min(h, th - qy * h);
            if (sw <= 0 || sh <= 0)
                continue;
            // Top-left grid node of the quarter: q = 3 gives node 4, hence the corners 4, 5, 7 and
            // 8. Passing these on spares projecting them again.
            const int g = qy * 3 + qx;
            const float cu[4] = {gu[g], gu[g + 1], gu[g + 3], gu[g + 4]};
            const float cv[4] = {gv[g], gv[g + 1], gv[g + 3], gv[g + 4]};
            PanoramaTile(j, x + qx * h, y + qy * h, h, sw, sh, cu, cv);
        }
        return;
    }
    const float fS = float(S);
    for (int k = 0; k < th; ++k) {
        unsigned int* row = j.target + size_t(y + k) * j.stride + x;
        const float fy = float(k) / fS;
        // Interpolates down the left and right edges, then steps across the row. The divisor is
        // the full edge S even for a tile clipped by the view, because the corners are S pixels
        // apart.
        const float ul = u[0] + (u[2] - u[0]) * fy, ur = u[1] + (u[3] - u[1]) * fy;
        const float vl = v[0] + (v[2] - v[0]) * fy, vr = v[1] + (v[3] - v[1]) * fy;
        const float du = (ur - ul) / fS, dv = (vr - vl) / fS;
        for (int i = 0; i < tw; ++i) {
            // Clamping is enough here without a wrap, as tiles across the seam were split above;
            // it catches u = pw, which would be one past the last column.
            const int sx = MP_TruncClamp(ul + float(i) * du, 0, j.pw - 1);
            const int sy = MP_TruncClamp(vl + float(i) * dv, 0, j.ph - 1);
            row[i] = PanoramaPixel(j.pano + (size_t(sy) * j.pw + sx) * 3);
        }
    }
}

// Covers its rows with tiles starting at the band's first row. Bands begin at multiples of 32,
// which both tile sizes divide, so the tile grid and with it the picture do not depend on the
// number of bands.
void PanoramaBand(TaskFuncParams t)
{
    const PanoramaJob& j = *static_cast<const PanoramaJob*>(t.job);
    const int T = j.tile;
    for (int y = t.y0; y < t.y1; y += T) {
        const int th = std::min(T, t.y1 - y);
        for (int x = 0; x < j.viewWidth; x += T) {
            const int tw = std::min(T, j.viewWidth - x);
            float u[4], v[4];
            // Corners are taken at the full tile edge even beyond the view, so neighbouring tiles
            // compute the same positions on their shared border.
            ProjectPanorama(j, float(x), float(y), &u[0], &v[0]);
            ProjectPanorama(j, float(x + T), float(y), &u[1], &v[1]);
            ProjectPanorama(j, float(x), float(y + T), &u[2], &v[2]);
            ProjectPanorama(j, float(x + T), float(y + T), &u[3], &v[3]);
            PanoramaTile(j, x, y, T, tw, th, u, v);
        }
    }
}

// Builds the view axes from yaw and pitch in radians; R, D and F are at right angles to each
// other. A positive pitch gives F a negative Z and so looks down. pano and target stay null, since
// a plain position query does not need them.
PanoramaJob MakePanoramaJob(float yaw, float pitch, float zoom, int vw, int vh, int stride, int pw, int ph)
{
    PanoramaJob j{};
    const float cp = cosf(yaw), sp = sinf(yaw), ct = cosf(pitch), st = sinf(pitch);
    j.R[0] = cp;
    j.R[1] = sp;
    j.R[2] = 0.0f;
    j.D[0] = sp * st;
    j.D[1] = -cp * st;
    j.D[2] = -ct;
    // The length of F sets the field of view: at zoom 1 the half width of 1 over 0.7 is about 55
    // degrees to each side, and the half height of 0.5 over 0.7 about 36 degrees up and down.
    j.F[0] = 0.7f * (-sp * ct);
    j.F[1] = 0.7f * (cp * ct);
    j.F[2] = 0.7f * (-st);
    j.zoom = zoom;
    j.viewWidth = vw;
    j.viewHeight = vh;
    j.stride = stride;
    j.pw = pw;
    j.ph = ph;
    j.tile = MP_CalcPanoramaTileSize(vw);
    return j;
}

// Halves the colours and makes the pixel opaque, whatever its alpha was.
void HalvePixel(unsigned int* p)
{
    const unsigned int v = *p;
    const unsigned int r = ((v >> 16) & 255) >> 1, g = ((v >> 8) & 255) >> 1, b = (v & 255) >> 1;
    *p = 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Centre line in column width / 2: each colour (old >> 1) + (overlay >> 1).
void DrawCentreLine(unsigned int* target, int width, int height, int stride)
{
    // Halving both parts before adding keeps a channel at 127 + 127 = 254 at most, so no carry
    // spills into the next one.
    const unsigned int k = MP_GetOverlayColor(2);
    const unsigned int kr = (k >> 16) & 255, kg = (k >> 8) & 255, kb = k & 255;
    const int cx = width / 2;
    for (int y = 0; y < height; ++y) {
        unsigned int* p = target + size_t(y) * stride + cx;
        const unsigned int v = *p;
        const unsigned int r = (((v >> 16) & 255) >> 1) + (kr >> 1);
        const unsigned int g = (((v >> 8) & 255) >> 1) + (kg >> 1);
        const unsigned int b = ((v & 255) >> 1) + (kb >> 1);
        *p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

} // namespace

// ---- Luminance selection -----------------------------------------------------------------

void MP_BuildLuminanceSelectTable(int mode, float lo, float hi, unsigned char* table)
{
    // Marks the 16-bit luminances picked by the mode, with lo and hi as fractions of full scale;
    // unlisted modes mark nothing.
    if (!table)
        return;
    // Mode 1 marks a band of 1/22 to each side of both limits, ends excluded. For lo = 0.5 that is
    // 29789 to 35745. A limit near 0 gives a negative lower bound, which simply lets the band
    // start at entry 0.
    const float w = 1.0f / 22.0f;
    const int loA = int((lo - w) * 65535.0f), loB = int((lo + w) * 65535.0f);
    const int hiA = int((hi - w) * 65535.0f), hiB = int((hi + w) * 65535.0f);
    const int l = int(lo * 65535.0f), h = int(hi * 65535.0f);
    for (int k = 0; k < MP_LUMSELECT_VIEW_SIZE; ++k) {
        bool on = false;
        switch (mode) {
        case 1:
            on = (loA < k && k < loB) || (hiA < k && k < hiB);
            break;
        case 2:
            // Modes 2 and 3 both include the two limits, so the entries l and h are marked in
            // either.
            on = l <= k && k <= h;
            break;
        case 3:
            on = k <= l || k >= h;
            break;
        default:
            break;
        }
        table[k] = on ? 1 : 0;
    }
}

// The same selection on a 0..255 scale for the bar, with its own treatment of the limits: for lo =
// 0.5 and hi = 0.75, mode 2 marks 128..191 and mode 3 marks 0..126 and 191..255.
void MP_BuildLuminanceBarTable(int mode, float lo, float hi, unsigned char* table)
{
    if (!table)
        return;
    const float w = 1.0f / 22.0f;
    const int loA = int((lo - w) * 255.0f), loB = int((lo + w) * 255.0f);
    const int hiA = int((hi - w) * 255.0f), hiB = int((hi + w) * 255.0f);
    const int l = int(lo * 255.0f), h = int(hi * 255.0f);
    for (int k = 0; k < MP_LUMSELECT_BAR_SIZE; ++k) {
        bool on = false;
        switch (mode) {
        case 1:
            on = (loA < k && k < loB) || (hiA < k && k < hiB);
            break;
        case 2:
            on = l < k && k <= h;
            break;
        case 3:
            on = k < l || k >= h;
            break;
        default:
            break;
        }
        table[k] = on ? 1 : 0;
    }
}

// ---- Split comparison ----------------------------------------------------------------------

int MP_UI_RenderSplitCompare(int W, int H, unsigned int* target, int w, int h, const unsigned short* first,
                             const unsigned short* second, int gammaFirst, int gammaSecond, float x1, float y1,
                             float x2, float y2, int swap, float lo, float hi, int lumMode, int colorFlag)
{
    // A non-positive image size is not an error here: it leads to an empty fit, so the view is
    // filled with background and the result is 1.
    if (!target || !first || !second || W <= 0 || H <= 0)
        return 0;
    int* splits = static_cast<int*>(std::malloc(sizeof(int) * size_t(H)));
    if (!splits)
        return 0;
    // Puts the upper end point first so that the row distances below are not negative. The points
    // are fractions of the fitted rectangle, and swapping them does not swap the image sides.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const MP_FitRect r = MP_CalcFitRectPixels(W, H, w, h);
    MP_FillOutsideFitRect(target, W, H, r);
    const int fw = r.right - r.left, fh = r.bottom - r.top;
    if (fw <= 0 || fh <= 0) {
        std::free(splits);
        return 1;
    }
    // split column per fitted row
    if (std::fabs(y2 - y1) <= 0.01f) {
        // a horizontal line: whole rows on either side, the upper ones first
        const int r1 = r.top + int(float(fh - 1) * y1);
        // Uses the two extreme split values so that no row is mixed: for a fit 101 high and y1 =
        // 0.5, rows 0 to 49 go to the first side and the rest to the second.
        for (int y = r.top; y < r.bottom; ++y)
            splits[y] = y < r1 ? r.right : r.left;
    } else if (std::fabs(x2 - x1) <= 0.01f) {
        // The limit r.right - 1 leaves at least the last column to the second side, even for x1 =
        // 1.
        const int s = std::clamp(r.left + int(float(fw - 1) * x1), r.left, r.right - 1);
        for (int y = r.top; y < r.bottom; ++y)
            splits[y] = s;
    } else {
        // M and P are the line's columns at its upper and lower end, k1 and k2 the matching rows
        // relative to the fit.
        const float M = float(r.left + int(float(fw - 1) * x1));
        const float P = float(r.left + int(float(fw - 1) * x2));
        const int k1 = int(float(fh - 1) * y1), k2 = int(float(fh - 1) * y2);
        // The line reaches P at row k2 - 1. For k1 = 0 and k2 = 100, D is 99 and row 99 gives t =
        // 1. Rows above k1 or from k2 on extend the line, and the clamp keeps the split inside the
        // fit. A D of 0 or less would break the division, so the step becomes 1.
        const int D = k2 - k1 - 1;
        const float s = D > 0 ? 1.0f / float(D) : 1.0f;
        for (int y = r.top; y < r.bottom; ++y) {
            const float t = float(y - r.top - k1) * s;
            splits[y] = MP_TruncClamp((1.0f - t) * M + t * P, r.left, r.right - 1);
        }
    }
    SplitJob job{};
    job.target = target;
    job.viewWidth = W;
    job.rect = r;
    job.width = w;
    job.height = h;
    // Swapping moves each gamma flag along with its image, so an image keeps its look on the other
    // side.
    job.image[0] = swap ? second : first;
    job.image[1] = swap ? first : second;
    job.gamma[0] = swap ? gammaSecond : gammaFirst;
    job.gamma[1] = swap ? gammaFirst : gammaSecond;
    // Fetched on the calling thread because the table belongs to it; the bands get the pointer
    // through the job.
    job.gammaTable = (gammaFirst || gammaSecond) ? MP_UpdateDisplayGammaTable() : nullptr;
    job.splits = splits;
    if (lumMode >= 1 && lumMode <= 3) {
        unsigned char* table = SelectTable();
        MP_BuildLuminanceSelectTable(lumMode, lo, hi, table);
        job.select = table;
    }
    job.color = colorFlag;
    RunOffsetBands(SplitBand, &job, r.top, fh);
    std::free(splits);
    return 1;
}

int MP_UI_RenderLuminanceSelectBar(int width, int height, unsigned int* target, float lo, float hi, int lumMode,
                                   int phase)
{
    if (!target || width <= 0 || height <= 0)
        return 0;
    unsigned char table[MP_LUMSELECT_BAR_SIZE];
    MP_BuildLuminanceBarTable(lumMode, lo, hi, table);
    const float tickStep = float(width) / 11.0f;
    for (int i = 0; i < width; ++i) {
        // Grey ramp value of the column, at most 254. The 64-bit product avoids overflow on wide
        // bars.
        const int c = int(int64_t(i) * 255 / width);
        // Without a selection mode the ramp is squeezed to 63..126, which makes the bar look
        // inactive.
        const int e = lumMode >= 1 && lumMode <= 3 ? c : (c >> 2) + 63;
        bool tick = false;
        // Ten ticks divide the bar into eleven parts, at columns 20, 40 and so on for a width of
        // 220. Ticks that fall on the first or last column of a narrow bar are dropped.
        for (int k = 1; k <= 10 && !tick; ++k)
            tick = int(float(k) * tickStep) == i;
        tick = tick && i != 0 && i != width - 1;
        // A tick runs against the ramp, 151 at the dark end and 24 at the bright end, so it stands
        // out at both.
        const int f = tick ? (303 - c) >> 1 : e;
        // Hatch value: 176/256 of the column's value plus 80/256 of the inverted ramp, for example
        // 154 for c = 200 without a tick. In unselected columns it equals the plain ramp, so the
        // hatch does not show there.
        const int hl = table[c] ? (176 * f + 80 * (255 - c)) >> 8 : e;
        // Two diagonals running in opposite directions with period 6; a pixel is hatched where its
        // row phase meets either.
        const int m1 = i % 6, m2 = 5 - ((i + 1) % 6);
        for (int j = 0; j < height; ++j) {
            // The second modulo brings a negative phase into 0..5: -1 becomes 5. Raising the phase
            // moves the hatch upwards.
            const int pj = ((phase + j) % 6 + 6) % 6;
            const int v = (m1 == pj || m2 == pj) ? hl : f;
            target[size_t(j) * width + i] = MP_OpaquePixel(v, v, v);
        }
    }
    return 1;
}

// ---- Sequence blend --------------------------------------------------------------------------

int MP_UI_RenderSequenceBlend(int imageWidth, int imageHeight, const unsigned short* imageA,
                              const unsigned short* weightsA, const short* offsetsA, const unsigned short* imageB,
                              const unsigned short* weightsB, const short* offsetsB, int viewWidth, int viewHeight,
                              unsigned int* target, float blend, float strength, int mode, int smoothBlend)
{
    // Weights and offsets are required for both images. Empty sizes and unknown modes, checked
    // next, count as success and leave the target untouched.
    if (!imageA || !weightsA || !offsetsA || !imageB || !weightsB || !offsetsB || !target)
        return MP_ZEROPOINTER;
    if (viewWidth <= 0 || viewHeight <= 0 || imageWidth <= 0 || imageHeight <= 0 || mode < 0 || mode > 2)
        return MP_SUCCESS;
    // Without smooth blending the view switches from A to B at 0.5 and shows no mixture.
    if (smoothBlend != 1)
        blend = blend < 0.5f ? 0.0f : 1.0f;
    SequenceJob job{};
    job.width = imageWidth;
    job.height = imageHeight;
    job.viewWidth = viewWidth;
    job.viewHeight = viewHeight;
    job.a = imageA;
    job.b = imageB;
    job.wa = weightsA;
    job.wb = weightsB;
    job.oa = offsetsA;
    job.ob = offsetsB;
    job.curve = MP_GetContrastCurveTable();
    job.target = target;
    // Reaches 256, so blend 1 shows B alone with t = 0, and 0.25 gives 64 and 192. h stops at 255,
    // so u is at least 1 and a trace of the plain blend remains at full strength.
    job.g = std::clamp(int(blend * 256.0f), 0, 256);
    job.t = 256 - job.g;
    job.h = std::clamp(int(strength * 255.0f), 0, 255);
    job.u = 256 - job.h;
    job.mode = mode;
    const unsigned int bg = MP_GetBackgroundColor();
    // Clears the lowest bit of each channel and scales by 256: 0x81 becomes 0x80 and then 32768.
    job.bg16[0] = int(((bg >> 16) & 0xFE) * 256);
    job.bg16[1] = int(((bg >> 8) & 0xFE) * 256);
    job.bg16[2] = int((bg & 0xFE) * 256);
    // The source column of each view column, computed once for every row.
    int* columns = static_cast<int*>(std::malloc(size_t(viewWidth) * sizeof(int)));
    // A failed allocation is not reported: with a null table the band works out the same column
    // for each pixel.
    if (columns) {
        const float xs = float(imageWidth) / float(viewWidth);
        for (int j = 0; j < viewWidth; ++j)
            columns[j] = MP_TruncClamp(float(j) * xs, 0, imageWidth - 1);
    }
    job.columns = columns;
    RunOffsetBands(SequenceBand, &job, 0, viewHeight);
    std::free(columns);
    return MP_SUCCESS;
}

// ---- Film strip --------------------------------------------------------------------------------

int MP_CreateFilmStripARGB32(int imageWidth, int imageHeight, int stripWidth, int stripHeight, int imageCount,
                             const unsigned short* const* images, unsigned int* target, int blend)
{
    if (!target)
        return MP_ZEROPOINTER;
    if (stripWidth <= 0 || stripHeight <= 0)
        return MP_BADSIZE;
    const size_t stripPixels = size_t(stripWidth) * stripHeight;
    int tw = 0;
    if (imageWidth > 0 && imageHeight > 0) {
        const float f = float(stripHeight) * float(imageWidth) / float(imageHeight);
        // Thumbnail width that keeps the image's aspect: 6000 x 4000 in a strip 100 high gives
        // 150. The cap keeps the conversion to int in range, and a very narrow image may give 0,
        // in which case no thumbnails are drawn.
        tw = f >= 1073741824.0f ? 1073741824 : int(f);
    }
    const bool drawThumbs = images && imageCount > 0 && tw > 0;
    unsigned short* strip = static_cast<unsigned short*>(std::malloc(stripPixels * 6));
    unsigned short* thumbA = nullptr;
    unsigned short* thumbB = nullptr;
    if (drawThumbs) {
        thumbA = static_cast<unsigned short*>(std::malloc(size_t(tw) * stripHeight * 6));
        thumbB = static_cast<unsigned short*>(std::malloc(size_t(tw) * stripHeight * 6));
    }
    // Checked together after all allocations; free accepts the null pointers among them.
    if (!strip || (drawThumbs && (!thumbA || !thumbB))) {
        std::free(strip);
        std::free(thumbA);
        std::free(thumbB);
        return MP_OUTOFMEMORY;
    }
    for (size_t i = 0; i < stripPixels * 3; ++i)
        strip[i] = 0x2E00;

    if (drawThumbs) {
        // Spreads the thumbnails that fit from edge to edge: a strip of 1000 with 150 wide
        // thumbnails holds six, at 0, 170, 340, 510, 680 and 850. If fewer than two fit, a single
        // one is placed at the left.
        const int hcount = stripWidth / tw;
        const int K = hcount >= 2 ? hcount : 1;
        const int m = hcount < 3 ? 1 : hcount - 1;
        const float fw = float(imageWidth), fh = float(imageHeight);
        for (int k = 0; k < K; ++k) {
            const int o = int(float(k) / float(m) * float(stripWidth - tw));
            const unsigned short* src = nullptr;
            if (!blend) {
                // Picks the image from the thumbnail's left edge: o = 680 of 1000 with 10 images
                // gives image 6. A null image leaves the plain grey strip in its place.
                int t = int(int64_t(o) * imageCount / stripWidth);
                t = std::clamp(t, 0, imageCount - 1);
                if (!images[t])
                    continue;
                MP_MT_ResampleRegion(float(tw), float(stripHeight), float(tw), fw, fh, 0.0f, 0.0f, fw, fh,
                                     images[t], thumbA);
                src = thumbA;
            } else {
                // Fractional position in the sequence: o = 680 of 1000 with 11 images gives 6.8,
                // so images 6 and 7 are mixed with A = 204 of 256 for the later one. With a single
                // image both indices clamp to 0.
                const float t = float(std::max(imageCount - 1, 1)) * float(o) / float(stripWidth);
                const int i0 = std::clamp(int(t), 0, imageCount - 1);
                const int i1 = std::clamp(int(t) + 1, 0, imageCount - 1);
                if (!images[i0] || !images[i1])
                    continue;
                MP_MT_ResampleRegion(float(tw), float(stripHeight), float(tw), fw, fh, 0.0f, 0.0f, fw, fh,
                                     images[i0], thumbA);
                MP_MT_ResampleRegion(float(tw), float(stripHeight), float(tw), fw, fh, 0.0f, 0.0f, fw, fh,
                                     images[i1], thumbB);
                const int A = std::clamp(int((t - float(i0)) * 256.0f), 0, 256);
                for (size_t i = 0, n = size_t(tw) * stripHeight * 3; i < n; ++i)
                    thumbA[i] = static_cast<unsigned short>((A * thumbB[i] + (256 - A) * thumbA[i]) >> 8);
                src = thumbA;
            }
            // Clips a thumbnail wider than the strip; c0 - o is the matching first column inside
            // it.
            const int c0 = std::max(0, o), c1 = std::min(stripWidth, o + tw);
            for (int y = 0; y < stripHeight; ++y)
                if (c1 > c0)
                    std::memcpy(strip + (size_t(y) * stripWidth + c0) * 3, src + (size_t(y) * tw + (c0 - o)) * 3,
                                size_t(c1 - c0) * 6);
        }
    }

    // perforated edges: seven rows at the top and at the bottom, holes in rows 3..5
    for (int e = 0; e < 7; ++e) {
        // Runs after the thumbnails because it paints over them; the holes are the pixels left
        // unpainted, columns 2 to 5 of each eight. Strips lower than seven rows skip the rows that
        // fall outside.
        for (int edge = 0; edge < 2; ++edge) {
            const int y = edge == 0 ? e : stripHeight - 1 - e;
            if (y < 0 || y >= stripHeight)
                continue;
            unsigned short* row = strip + size_t(y) * stripWidth * 3;
            const bool holes = e >= 3 && e <= 5;
            for (int x = 0; x < stripWidth; ++x) {
                const int mod = x % 8;
                if (holes && mod >= 2 && mod <= 5)
                    continue;
                row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 0x2E00;
            }
        }
    }

    MP_MT_ConvertRGB48ToARGB32(stripWidth, stripHeight, strip, target);
    std::free(strip);
    std::free(thumbA);
    std::free(thumbB);
    return MP_SUCCESS;
}

// ---- Magnifier ------------------------------------------------------------------------------------

int MP_UI_RenderEmptyMagnifier(unsigned int* target, int width, int height, int stride)
{
    if (!target)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const unsigned int bg = MP_BackgroundPixel();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            target[size_t(y) * stride + x] = bg;
    // Comes after the fill, since the line mixes with the pixels already there.
    DrawCentreLine(target, width, height, stride);
    return MP_SUCCESS;
}

int MP_UI_RenderMagnifier(unsigned int* target, int W, int H, int stride, float cx, float cy, int w, int h,
                          const unsigned short* imageA, const unsigned short* imageB, int layout, int locked)
{
    if (!target)
        return MP_ZEROPOINTER;
    // The view is split into two halves, so anything narrower than two pixels is left as it is.
    if (W < 2 || H < 2)
        return MP_SUCCESS;
    // Top source row at one source pixel per view pixel, centred on cy and kept within the image:
    // h = 4000, H = 200 and cy = 0.5 give 1900. An image lower than the view is centred instead,
    // which makes R negative and leaves empty rows above and below.
    int R = std::min(h - H, std::max(0, MP_TruncClamp(float(h) * cy - float(H) * 0.5f, -2147483647, 2147483647)));
    if (h < H)
        R = (h - H) / 2;
    int C;
    // Layout 1 shows the same region twice, A on the left and B on the right, so the centre lies a
    // quarter of the view width from the region's left edge. Other layouts show one continuous
    // region whose left half comes from A and right half from B.
    if (layout == 1) {
        C = std::min(w - W / 2, std::max(0, MP_TruncClamp(float(w) * cx - float(W) * 0.25f, -2147483647, 2147483647)));
        if (w < W / 2)
            C = (w - W) / 4;
    } else {
        C = std::min(w - W, std::max(0, MP_TruncClamp(float(w) * cx - float(W) * 0.5f, -2147483647, 2147483647)));
        if (w < W)
            C = (w - W) / 2;
    }
    const int half = W / 2;
    for (int y = 0; y < H; ++y) {
        unsigned int* row = target + size_t(y) * stride;
        const int sy = R + y;
        for (int x = 0; x < W; ++x) {
            const bool useA = x < half;
            const unsigned short* img = useA ? imageA : imageB;
            const int sx = (layout == 1 && !useA) ? C + x - half : C + x;
            // A missing image or a position outside it gives translucent black with alpha 0x3F;
            // either image may be null.
            if (!img || sx < 0 || sx >= w || sy < 0 || sy >= h) {
                row[x] = 0x3F000000u;
                continue;
            }
            const unsigned short* p = img + (size_t(sy) * w + sx) * 3;
            row[x] = MP_OpaquePixel(p[0] >> 8, p[1] >> 8, p[2] >> 8);
        }
    }
    // Darkens the outer pixel frame and makes it opaque. The corners lie on two edges and are
    // halved twice, 200 to 100 to 50.
    for (int y = 0; y < H; ++y) {
        HalvePixel(target + size_t(y) * stride);
        HalvePixel(target + size_t(y) * stride + W - 1);
    }
    for (int x = 0; x < W; ++x) {
        HalvePixel(target + x);
        HalvePixel(target + size_t(H - 1) * stride + x);
    }
    DrawCentreLine(target, W, H, stride);
    // Dashes in a border three pixels wide, four on and four off along x + y. Drawn last so that
    // they cover the frame and the ends of the centre line.
    if (locked) {
        const unsigned int c = 0xFF000000u | (MP_GetOverlayColor(3) & 0xFFFFFFu);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool border = x < 3 || x >= W - 3 || y < 3 || y >= H - 3;
                if (border && ((x + y) & 4) == 0)
                    target[size_t(y) * stride + x] = c;
            }
    }
    return MP_SUCCESS;
}

// ---- Compare view -----------------------------------------------------------------------------------

int MP_UI_RenderCompareView(MP_CompareViewData* view)
{
    if (!view || !view->display || !view->original || !view->zoomed)
        return MP_ZEROPOINTER;
    if (view->displayWidth <= 0 || view->displayHeight <= 0 || view->mode < 0 || view->mode > 3 ||
        view->originalWidth <= 0 || view->originalHeight <= 0 || view->zoomedWidth <= 0 ||
        view->zoomedHeight <= 0)
        return MP_SUCCESS;
    const int dw = view->displayWidth;
    // One block holds an int and a byte per column, with the ints first so that they are aligned.
    // Both interpolation and a failed allocation leave it null and select CompareBand.
    void* block = view->interpolate ? nullptr : std::malloc(size_t(dw) * (sizeof(int) + 1));
    if (!block) {
        RunOffsetBands(CompareBand, view, 0, view->displayHeight);
        return MP_SUCCESS;
    }
    // The columns of CompareBand's nearest sampling, worked out once.
    int* offsets = static_cast<int*>(block);
    unsigned char* kinds = reinterpret_cast<unsigned char*>(offsets + dw);
    const float r = (view->right - view->left) / float(dw);
    const float zw = float(view->zoomedWidth), ow = float(view->originalWidth);
    for (int k = 0; k < dw; ++k) {
        bool zoomed;
        float x;
        // Set before the range test, so columns skipped by it stay marked as blank.
        kinds[k] = 2;
        offsets[k] = 0;
        if (view->mode <= 1) {
            // Keeps the exact expression of CompareBand, as another order of the float operations
            // could round a column to a different source pixel.
            x = view->left + float(k) * (view->right - view->left) / float(dw);
            zoomed = (k < view->split) == (view->mode == 0);
        } else {
            const bool leftPart = k < view->split;
            x = leftPart ? view->left + float(k) * r : view->left + float(k - view->split) * r;
            zoomed = leftPart == (view->mode == 2);
            if (!(x >= 0.0f && x <= 1.0f))
                continue;
        }
        kinds[k] = zoomed ? 0 : 1;
        offsets[k] = 3 * (zoomed ? MP_SamplerNearestClamp(zw * x, view->zoomedWidth)
                                 : MP_TruncClamp(ow * x, 0, view->originalWidth - 1));
    }
    CompareNearestJob job{view, offsets, kinds};
    RunOffsetBands(CompareNearestBand, &job, 0, view->displayHeight);
    std::free(block);
    return MP_SUCCESS;
}

// ---- Panorama ----------------------------------------------------------------------------------------

int MP_CalcPanoramaTileSize(int viewWidth)
{
    // Both sizes are powers of two that divide 32, as the band ends and the halving of tiles
    // require.
    return viewWidth < 1600 ? 16 : 32;
}

void MP_CalcPanoramaBandEnds(int viewHeight, int bands, int* ends)
{
    if (!ends || bands <= 0)
        return;
    // Rounds inner band ends down to multiples of 32 so that no tile is cut between bands; the
    // last end is the full height. Raw ends of 25, 50, 75 and 100 become 0, 32, 64 and 100, so
    // bands of low views can be empty.
    for (int i = 1; i <= bands; ++i)
        ends[i - 1] = i == bands ? viewHeight : (MP_BandEnd(i, viewHeight, bands) / 32) * 32;
}

void MP_CalcPanoramaSourcePosition(float yaw, float pitch, float zoom, int viewWidth, int viewHeight,
                                   int panoramaWidth, int panoramaHeight, float x, float y, float* u, float* v)
{
    // Uses the renderer's own job and projection, so the result agrees with the picture. It is not
    // clamped: u can equal the panorama width and v its height.
    const PanoramaJob j =
        MakePanoramaJob(yaw, pitch, zoom, viewWidth, viewHeight, viewWidth, panoramaWidth, panoramaHeight);
    float uu, vv;
    ProjectPanorama(j, x, y, &uu, &vv);
    if (u)
        *u = uu;
    if (v)
        *v = vv;
}

void MP_UI_RenderPanoramaView(float yaw, float pitch, float zoom, int viewWidth, int viewHeight, int viewStride,
                              int panoramaWidth, int panoramaHeight, const unsigned short* panorama,
                              unsigned int* target)
{
    // A stride below the width would make rows overlap, and a zero zoom would be a divisor in the
    // projection.
    if (!panorama || !target || viewWidth <= 0 || viewHeight <= 0 || viewStride < viewWidth ||
        panoramaWidth <= 0 || panoramaHeight <= 0 || zoom == 0.0f)
        return;
    PanoramaJob job =
        MakePanoramaJob(yaw, pitch, zoom, viewWidth, viewHeight, viewStride, panoramaWidth, panoramaHeight);
    job.pano = panorama;
    job.target = target;
    const int bands = MP_MT_GetBandCount();
    int ends[MP_MAX_THREADS * 4];
    // Limits the bands to the size of the local array before the ends are written into it.
    const int n = std::min(bands, int(sizeof(ends) / sizeof(ends[0])));
    MP_CalcPanoramaBandEnds(viewHeight, n, ends);
    int start = 0;
    for (int i = 0; i < n; ++i) {
        // Empty bands are skipped and start moves only after a band with rows, so the ranges join
        // without gaps or overlap and no two tasks write the same row.
        if (ends[i] > start) {
            TaskFuncParams t{};
            t.job = &job;
            t.y0 = start;
            t.y1 = ends[i];
            t.task_index = i;
            t.task_count = n;
            MP_MT_RunTask(PanoramaBand, &t);
            start = ends[i];
        }
    }
    // The job lives on this stack and the caller may use the target as soon as the function
    // returns, so all tasks must end first.
    MP_MT_WaitForTasks();
}
