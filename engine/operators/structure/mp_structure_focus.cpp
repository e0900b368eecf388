// Focus blur: an edge-preserving (bilateral) blur whose share grows with a
// fourth-power cosine falloff from a centre, so the region around it stays
// sharp. Spatial weights from the engine's weight matrix, range weights
// 1 / (|d| k + 0.25) of the 16-bit luminance difference.

#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/operators/structure/mp_structure_blur.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_operator_shared.h"

#include <cmath>
#include <cstddef>

namespace {

// What the band tasks read beside the job block; written by the driver
// before it queues them.
struct SFocusRun
{
    MP_Footprint win;
    const int16_t* lx;
    // Centre as fractions of width and height: 0.5, 0.5 is the middle of the frame.
    float cx, cy;
    // Height of the view point over the image plane; the larger it is, the wider the sharp region.
    float z;
};
SFocusRun s_focus;

// Here y0 and y1 are a range of table entries, not rows, so it has to be queued through the table
// pass.
void FocusRangeTableTask(TaskFuncParams t)
{
    MP_FillDifferenceTablesRange(t.y0, t.y1, 0.0f, 0.25f, false);
}

// Weighted mean (0..65535 scale) of the window around (x, y) into out; the
// source pixel when no sample carries weight.
inline void FocusWindowMean(const SOperatorJob& job, const SFocusRun& r, int x, int y, int ky0, int ky1,
                            float out[3])
{
    const int w = job.width;
    const int s = r.win.step;
    const unsigned short* lum = job.lummap16;
    const int lc = lum[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    // Shifting the base by the centre's luminance lets a neighbour's luminance index the table
    // directly: with lc = 30000 a neighbour of 30100 reads entry 100, and one of 29900 entry -100.
    // The table must therefore be valid on both sides of its zero.
    const float* R = MP_DifferenceReciprocalTable - lc;
    float sr = 0.0f, sg = 0.0f, sb = 0.0f, sw = 0.0f;
    for (int ky = ky0; ky <= ky1; ky += s) {
        const int n = MP_BlurRowHalfWidth(r.lx, ky);
        int kx0 = -n;
        if (x + kx0 < 0)
            kx0 += (-(x + kx0) + s - 1) / s * s;
        // The right end needs no rounding, because the loop simply stops at the last grid point
        // not past it.
        const int kx1 = n < w - 1 - x ? n : w - 1 - x;
        if (kx0 > kx1)
            continue;
        const float* M = MP_SpatialWeightRow(ky);
        const std::size_t row = static_cast<std::size_t>(y + ky) * static_cast<std::size_t>(w);
        const unsigned short* lrow = lum + row + x;
        const unsigned short* srow = job.source + (row + static_cast<std::size_t>(x)) * 3;
        for (int kx = kx0; kx <= kx1; kx += s) {
            // The spatial weight is multiplied by the range weight, so a near neighbour across a
            // strong luminance edge still counts for little. All three channels share the weight,
            // which keeps colours from drifting apart.
            const float g = M[kx] * R[lrow[kx]];
            const unsigned short* px = srow + 3 * kx;
            sr += g * static_cast<float>(px[0]);
            sg += g * static_cast<float>(px[1]);
            sb += g * static_cast<float>(px[2]);
            sw += g;
        }
    }
    // Guards the division; with no weight gathered, the pixel's own colour is returned below.
    if (sw > 0.0f) {
        out[0] = sr / sw;
        out[1] = sg / sw;
        out[2] = sb / sw;
        return;
    }
    const unsigned short* px =
        job.source + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<float>(px[c]);
}

// Sharp share of pixel (x, y): the fourth power of the cosine between
// (dx, dy, z) and the view axis.
struct SFocusFalloff
{
    float iw, ih, fw, fh, m, z2, z4;
};

// Gathers the terms that are constant over a band, so the per-pixel part is left with one division
// by d * d.
inline SFocusFalloff FocusFalloffOf(const SOperatorJob& job, const SFocusRun& r)
{
    SFocusFalloff f;
    f.fw = static_cast<float>(job.width);
    f.fh = static_cast<float>(job.height);
    f.iw = 1.0f / f.fw;
    f.ih = 1.0f / f.fh;
    // Offsets are measured in units of the shorter side, which keeps the falloff circular on a
    // frame that is not square.
    f.m = f.fw < f.fh ? f.fw : f.fh;
    f.z2 = r.z * r.z;
    f.z4 = f.z2 * f.z2;
    return f;
}

// The squared cosine is z2 / d, so its square is z4 / (d * d). The result is 1 at the centre and
// falls towards 0. For 1920 x 1080, centre 0.5 and z = 1, the left edge at mid height has dx =
// -0.889, d = 1.790 and a share of about 0.31. z must not be 0, or the centre would divide 0 by 0.
inline float FocusAlpha(const SFocusFalloff& f, const SFocusRun& r, int x, float dy)
{
    const float dx = (static_cast<float>(x) * f.iw - r.cx) * f.fw / f.m;
    const float d = dx * dx + dy * dy + f.z2;
    return f.z4 / (d * d);
}

inline float FocusDy(const SFocusFalloff& f, const SFocusRun& r, int y)
{
    return (static_cast<float>(y) * f.ih - r.cy) * f.fh / f.m;
}

void FocusPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFocusRun& r = s_focus;
    const SFocusFalloff f = FocusFalloffOf(job, r);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        int ky0, ky1;
        // The rows of the window and dy depend only on y, so they are worked out once per row.
        MP_FootprintRows(y, job.height, r.win, false, ky0, ky1);
        const float dy = FocusDy(f, r, y);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            float b[3];
            FocusWindowMean(job, r, x, y, ky0, ky1, b);
            const float a = FocusAlpha(f, r, x, dy);
            for (int c = 0; c < 3; ++c) {
                const float v = a * static_cast<float>(in[c]) + (1.0f - a) * b[c];
                // The mix is limited to 0..65535 before the narrowing cast, since a value past the
                // end would wrap; the fraction is cut off, not rounded.
                out[c] = static_cast<unsigned short>(v > 0.0f ? (v < 65535.0f ? static_cast<int>(v) : 65535) : 0);
            }
        }
    }
}

void FocusLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFocusRun& r = s_focus;
    const SFocusFalloff f = FocusFalloffOf(job, r);
    // The blending worker calls back per pixel, so the row terms are kept between calls and
    // renewed only when y changes. Starting at -1 forces the first call to compute them.
    int row = -1, ky0 = 0, ky1 = 0;
    float dy = 0.0f;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        if (y != row) {
            row = y;
            MP_FootprintRows(y, job.height, r.win, false, ky0, ky1);
            dy = FocusDy(f, r, y);
        }
        float b[3];
        FocusWindowMean(job, r, x, y, ky0, ky1, b);
        const float a = FocusAlpha(f, r, x, dy);
        // S is on the 0..1 scale while the window mean is on 0..65535, so the mean is scaled
        // before the two are mixed.
        for (int c = 0; c < 3; ++c)
            F[c] = a * S[c] + (1.0f - a) * (b[c] * MP_INV65535);
        return 1.0f;
    });
}

}  // namespace

MP_Footprint MP_BlurWindow(float v, const MP_Params* params)
{
    return MP_calcFootprint(MP_FootprintRawRadius(v, 500.0f, 1.0f, params), params);
}

// Maps radius 0..1 to a height of 0.01..2: radius 0 gives 2 - 1.99 = 0.01, radius 0.5 about 0.42,
// radius 1 gives 2. The factor 1.99 keeps the height above 0, which FocusAlpha needs. A radius
// above 1 would hand pow a negative base and yield NaN.
float MP_FocusFalloffHeight(float radius)
{
    const float v = std::pow(1.0f - radius, 0.33f) * 1.99f;
    return 2.0f - std::fabs(v);
}

int MP_calcPixelFocus(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                      MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held to the end, since the run record, the job and the weight tables are shared.
    MP_OperatorLock lock;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    unsigned short* lum = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(pixels) * 2u));
    if (!lum)
        return -1;
    // Results go to a separate buffer because windows read neighbouring source rows while other
    // bands are writing; the source then stays intact even if dest is the same image.
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch) {
        MP_Free(lum);
        return -1;
    }

    SFocusRun& r = s_focus;
    r.win = MP_BlurWindow(MP_SliderValue(params, 0), params);
    r.lx = params->lx;
    r.z = MP_FocusFalloffHeight(MP_SliderValue(params, 1));
    r.cx = MP_SliderValue(params, 2, 0);
    r.cy = MP_SliderValue(params, 2, 1);
    const float h = static_cast<float>(r.win.radius);
    // The scale falls with the square of the radius, so the radius must be above 0; a radius of 50
    // gives 65535 / 5000 = 13.1.
    const float scale = 65535.0f / (2.0f * h * h);

    MP_FrameBeginJob(width, height, source, scratch, params, 3, 4);
    SOperatorJob& job = g_OperatorJob;
    // Set after the job has been begun and before the first pass, because the window means read
    // their luminance through this pointer.
    job.lummap16 = lum;
    MP_StructureRunSinglePass(MP_calcLuminanceGrey16Band, params, &job, height);
    MP_RunRadialWeightTable(r.win.radius, scale, params);
    // Luminance map, spatial weights and range table must all be complete before the image passes
    // read them.
    MP_StructureRunTablePass(FocusRangeTableTask, params, &job, MP_GetThreadCount());
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? FocusLayeredBand : FocusPlainBand, params, &job, height,
                          eSC_EVERY);
    // The image passes have waited for their tasks, so scratch is fully written and no task still
    // reads lum when it is released.
    MP_FrameCopyScratch(scratch, dest, width, height);
    MP_Free(lum);
    return MP_FrameAbortCode();
}
