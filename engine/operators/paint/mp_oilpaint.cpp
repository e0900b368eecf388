// Oil paint: every pixel whose footprint is clearly darker or clearly
// brighter than itself takes the footprint's mean colour; pixels on an edge
// (a mixed footprint) keep their own colour. The footprint is walked on the
// loopstep grid; the result goes to a scratch image and then to dst.

#include "engine/operators/creative/mp_creative_colour.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/paint/mp_paint_common.h"
#include "engine/runtime/mp_settings.h"

#include <cstdint>

namespace {

// Wrapped columns of the run in panorama mode, else null.
const int* s_oilWrap = nullptr;

// The sums are 64-bit because 32769 samples of 65535 already overflow a signed 32-bit integer, and
// a wide kernel on a fine grid visits far more than that.
struct OilSums
{
    std::int64_t r, g, b;
    int count, darker;
};

// Sums over the footprint of (x, y); brightness is the centre's R + G + B
// on the scale of the samples' sums.
inline OilSums OilFootprint(const SOperatorJob& job, const MP_Params* params, int x, int y, std::int64_t brightness)
{
    const int w = job.width, h = job.height, r = job.kernelsize, step = job.step;
    const unsigned short* src = job.source;
    OilSums s{0, 0, 0, 0, 0};
    // The two modes start the row grid differently at the top edge. With r = 5, step = 3 and y =
    // 3, panorama clips dy to -3 and visits rows 0, 3 and 6. Otherwise dy advances in whole steps
    // from -5 to -2, which keeps the grid's phase and visits rows 1, 4 and 7. The step must be at
    // least 1 or these loops do not end.
    int dy0 = -r;
    if (s_oilWrap) {
        if (y - r < 0)
            dy0 = -y;
    } else {
        while (y + dy0 < 0)
            dy0 += step;
    }
    // The bottom is clipped in both modes, because only columns wrap.
    const int dy1 = r < h - 1 - y ? r : h - 1 - y;
    for (int dy = dy0; dy <= dy1; dy += step) {
        const int hw = MP_PaintRowWidth(params, dy);
        const unsigned short* row = src + static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(w) * 3;
        // No column clipping is needed here: the row width is limited to the reach of the wrap
        // table. A row wider than the image counts some columns more than once.
        if (s_oilWrap) {
            for (int dx = -hw; dx <= hw; dx += step) {
                const unsigned short* px = row + static_cast<std::size_t>(s_oilWrap[x + dx]) * 3;
                s.r += px[0];
                s.g += px[1];
                s.b += px[2];
                ++s.count;
                if (static_cast<std::int64_t>(px[0]) + px[1] + px[2] < brightness)
                    ++s.darker;
            }
            continue;
        }
        // Stepping in from the left keeps the column grid's phase, so a row can contribute
        // nothing: x = 0, hw = 1 and step = 3 move dx0 from -1 to 2, past dx1 = 1.
        int dx0 = -hw;
        while (x + dx0 < 0)
            dx0 += step;
        const int dx1 = hw < w - 1 - x ? hw : w - 1 - x;
        for (int dx = dx0; dx <= dx1; dx += step) {
            const unsigned short* px = row + static_cast<std::size_t>(x + dx) * 3;
            s.r += px[0];
            s.g += px[1];
            s.b += px[2];
            ++s.count;
            if (static_cast<std::int64_t>(px[0]) + px[1] + px[2] < brightness)
                ++s.darker;
        }
    }
    return s;
}

// A mixed footprint (between a quarter and three quarters darker) keeps the pixel.
inline bool OilKeeps(const OilSums& s)
{
    // Both bounds are exclusive: with 100 samples, 26 to 74 darker ones keep the pixel. With one
    // or two samples the bounds leave no room, so the mean is taken.
    return (s.count >> 2) < s.darker && s.darker < ((3 * s.count) >> 2);
}

// Direct version for runs without composition. It reads rows that belong to other bands, so
// job.dest must not be the image being read.
void OilpaintFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
            const unsigned short* c = job.source + i;
            const OilSums s = OilFootprint(job, t.params, x, y, static_cast<std::int64_t>(c[0]) + c[1] + c[2]);
            unsigned short* out = job.dest + i;
            // An empty footprint keeps the pixel too, which also guards the division below.
            if (s.count <= 0 || OilKeeps(s)) {
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
                continue;
            }
            // The mean is truncated, not rounded: a sum of 100000 over 3 samples stores 33333.
            const float inv = 1.0f / static_cast<float>(s.count);
            out[0] = static_cast<unsigned short>(static_cast<float>(s.r) * inv);
            out[1] = static_cast<unsigned short>(static_cast<float>(s.g) * inv);
            out[2] = static_cast<unsigned short>(static_cast<float>(s.b) * inv);
        }
}

void OilpaintFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        // S is in 0..1 while the footprint adds raw 16-bit samples, so the centre is scaled up to
        // match: white becomes 196605.
        const std::int64_t brightness = static_cast<std::int64_t>((S[0] + S[1] + S[2]) * 65535.0f);
        const OilSums s = OilFootprint(job, t.params, x, y, brightness);
        if (s.count <= 0 || OilKeeps(s)) {
            F[0] = S[0];
            F[1] = S[1];
            F[2] = S[2];
            return 1.0f;
        }
        const float n = static_cast<float>(s.count);
        F[0] = static_cast<float>(s.r) * MP_INV65535 / n;
        F[1] = static_cast<float>(s.g) * MP_INV65535 / n;
        F[2] = static_cast<float>(s.b) * MP_INV65535 / n;
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelOilpaint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Taken before the shared g_OperatorJob and s_oilWrap are written, and held by scope through
    // every later return.
    MP_OperatorLock lock;
    const int r0 = MP_FootprintRawRadius(params->p[0][0], 500.0f, 1.0f, params);
    const MP_Footprint f = MP_calcFootprint(r0, params);
    // Three 16-bit channels per pixel; widened first because 30000 x 30000 pixels need 5.4 billion
    // bytes.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    MP_CreativeOutput output(bytes, source, dest);
    if (!output.get())
        return MP_OUTOFMEMORY;
    MP_PaintWrapTable wrap;
    const bool panorama = MP_GetPanoramaMode() != 0;
    if (panorama && !wrap.build(width))
        return MP_OUTOFMEMORY;
    // Points into the local wrap table, so it is valid only while this call runs and is reset
    // after the pass. Assigning it in flat mode as well selects the clipped branch.
    s_oilWrap = panorama ? wrap.columns() : nullptr;
    MP_FrameBeginJob(width, height, source, output.get(), params, 1, 2);
    SOperatorJob& job = g_OperatorJob;
    // OilFootprint takes its radius and grid step from the job, so both must be in place before
    // the bands start.
    job.kernelsize = f.radius;
    job.step = f.step;
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? OilpaintFullBand : OilpaintFastBand, params, height, 1);
    s_oilWrap = nullptr;
    MP_FrameCopyScratch(output.get(), dest, width, height);
    return MP_FrameAbortCode();
}
