// Mandelbrot: the set coloured by escape count with three phase-shifted
// triangle waves, optionally supersampled. Always eight passes of row bands;
// the start-up picture of the engine comes from here as well.

#include "engine/operators/creative/mp_generators.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstddef>

namespace {

// Working values of the running pass (the operator lock is held).
SMandelbrotView g_view;

// Effect colour of pixel (x, y), 0..1 per channel.
void MandelbrotColour(const SMandelbrotView& v, int x, int y, float out[3])
{
    const int alias = v.alias;
    // Wave lengths in iterations for red, green and blue. Twirl 1 makes them equal; other values
    // pull red and blue apart around green. With the ranges set in MP_MandelbrotView the smallest
    // is 64 * 0.2 = 12.8, so the division below is never by zero.
    const float d[3] = {v.spread * v.twirl, v.spread, v.spread * (2.0f - v.twirl)};
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int yy = 0; yy < alias; ++yy) {
        float Cy = v.CyMin + (static_cast<float>(y) + static_cast<float>(yy) / static_cast<float>(alias)) * v.PixelHeight;
        // Rows within half a pixel of the real axis are moved onto it, so the thin part of the set
        // along the axis is hit despite rounding.
        if (std::fabs(Cy) < v.PixelHeight / 2.0f)
            Cy = 0.0f;
        for (int xx = 0; xx < alias; ++xx) {
            const float Cx =
                v.CxMin + (static_cast<float>(x) + static_cast<float>(xx) / static_cast<float>(alias)) * v.PixelWidth;
            float Zx = 0.0f, Zy = 0.0f, cycx = 1.0f, cycy = 1.0f;
            // Cycle search: the orbit is compared with a remembered point that is renewed after 1,
            // then 2, then 3 more steps, that is at steps 1, 3, 6, 10. The growing gap lets longer
            // periods be found too.
            int cycleadd = 1, cyclecount = 0, iter = 0;
            while (iter < v.maxiter && Zx * Zx + Zy * Zy < 4.0f) {
                const float ny = 2.0f * Zx * Zy + Cy;
                const float nx = Zx * Zx - Zy * Zy + Cx;
                Zx = nx;
                Zy = ny;
                if (std::fabs(Zx - cycx) < 0.00000001f && std::fabs(Zy - cycy) < 0.00000001f) {
                    // A repeating orbit never escapes, so the count is set past the limit, which
                    // saves the remaining iterations and skips the colouring below.
                    iter = v.maxiter + 1;
                    break;
                }
                if (++cyclecount == cycleadd) {
                    cyclecount = 0;
                    ++cycleadd;
                    cycx = Zx;
                    cycy = Zy;
                }
                ++iter;
            }
            // Samples that reach the limit add nothing and count as black in the mean.
            if (iter < v.maxiter) {
                for (int c = 0; c < 3; ++c) {
                    // Folding the remainder gives a triangle wave. With wave length 64 and offset
                    // 0, 96 iterations give 1.5, folded to 0.5, so half the channel weight; 128
                    // give 0 and the full weight.
                    float w = std::fmod(static_cast<float>(iter) / d[c] + v.offset, 2.0f);
                    if (w > 1.0f)
                        w = 2.0f - w;
                    sum[c] += v.cb[c] * (1.0f - w);
                }
            }
        }
    }
    // Divides by all samples, the black ones included, which smooths the edge of the set.
    const float n = static_cast<float>(alias * alias);
    for (int c = 0; c < 3; ++c)
        out[c] = sum[c] / n;
}

// Used when nothing has to be composed: it writes dest directly and never reads the source.
void MandelbrotFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SMandelbrotView& v = g_view;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int x = 0; x < job.width; ++x, out += 3) {
            float E[3];
            MandelbrotColour(v, x, y, E);
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned short>(static_cast<int>(E[c] * 65535.0f));
        }
    }
}

void MandelbrotFullBand(TaskFuncParams t)
{
    // Hands the same colour as the fast band to the shared blend code, with a constant 1 as the
    // returned value.
    const SMandelbrotView& v = g_view;
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        MandelbrotColour(v, x, y, F);
        return 1.0f;
    });
}

}  // namespace

SMandelbrotView MP_MandelbrotView(int width, int height, const MP_Params* params)
{
    SMandelbrotView v{};
    // Rows limited to 0..1: presets could ask for alias^2 * maxiter without end.
    v.maxiter = static_cast<int>(MP_SliderValue(params, 0) * 9984.0f + 16.0f);
    const float z = MP_SliderValue(params, 1);
    // The cube makes the low end of the slider fine: 0.5 gives a zoom of about 813, 1 gives 6500.
    v.zoom = (z * z * z * 649900.0f + 100.0f) / 100.0f;
    v.offset = MP_SliderValue(params, 2) * 2.0f;
    v.spread = std::pow(MP_SliderValue(params, 3), 1.5f) * 1024.0f + 64.0f;
    v.twirl = MP_SliderValue(params, 4) * 1.6f + 0.2f;
    // The extra 0.001 keeps a product that rounds to just under a whole number from losing a
    // sample.
    v.alias = static_cast<int>(MP_SliderValue(params, 5) * 9.0f + 1.0f + 0.001f);
    const float a = static_cast<float>(width) / static_cast<float>(height);
    // Position 0.5 centres the view on -0.65, so at zoom 1 it spans -2.3 to 1.0.
    const float px = params->p[6][0] * 3.3f - 2.3f;
    // Heights are divided by the aspect ratio so that pixels stay square; position 0.5 puts the
    // real axis in the middle.
    const float py = params->p[6][1] * 3.3f / a - 1.65f / a;
    v.CxMin = px - 1.65f / v.zoom;
    v.CxMax = px + 1.65f / v.zoom;
    v.CyMin = py - 1.65f / a / v.zoom;
    v.CyMax = py + 1.65f / a / v.zoom;
    v.PixelWidth = (v.CxMax - v.CxMin) / static_cast<float>(width);
    v.PixelHeight = (v.CyMax - v.CyMin) / static_cast<float>(height);
    const float colr = params->p[7][2] + MP_EPSILON;
    const float colg = params->p[7][3] + MP_EPSILON;
    const float colb = params->p[7][4] + MP_EPSILON;
    float m = colr > colg ? colr : colg;
    m = m > colb ? m : colb;
    if (!(m > 0.0f))
        m = 0.001f;
    // Scaling by the strongest channel keeps the hue and drops the brightness: 0.2, 0.4, 0.1
    // become about 0.5, 1, 0.25.
    v.cb[0] = colr / m;
    v.cb[1] = colg / m;
    v.cb[2] = colb / m;
    return v;
}

int MP_calcPixelMandelbrot(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 8, 9);
    SOperatorJob& job = g_OperatorJob;
    // Set under the lock and before any band is queued, as the bands read this global without
    // locking.
    g_view = MP_MandelbrotView(width, height, params);
    const TaskFunc band = MP_OperatorNeedsComposition(job, params) ? MandelbrotFullBand : MandelbrotFastBand;

    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &job;
    const int bands = MP_MT_GetBandCount();
    const float h = static_cast<float>(height);
    for (int i = 0; i < 8; ++i) {
        // Each band starts where the last one ended, so rounding leaves no gap. With height 100
        // and 2 bands, pass 0 covers rows 0..5 and 6..11, and pass 1 starts at row 12.
        int first = static_cast<int>(static_cast<float>(i) * 0.125f * h);
        for (int j = 1; j <= bands; ++j) {
            int end = static_cast<int>(static_cast<float>(j) * h / static_cast<float>(bands * 8) +
                                       static_cast<float>(i) * 0.125f * h);
            // Rounding must not lose the last rows, so the final band is always extended to the
            // full height.
            if (end > height || (i == 7 && j == bands))
                end = height;
            // On very low pictures a band can be empty; first then stays put and a later band
            // takes the rows.
            if (end > first) {
                TaskFuncParams t = tmpl;
                t.y0 = first;
                t.y1 = end;
                t.task_index = j - 1;
                t.task_count = bands;
                MP_MT_RunTask(band, &t);
                first = end;
            }
        }
        MP_MT_WaitForTasks();
        MP_ReportKernelProgress(static_cast<float>(i + 1) * 0.125f);
    }
    return MP_FrameAbortCode();
}
