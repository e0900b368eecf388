// Depth of field: a reduced copy of the picture is blurred pixel by pixel
// with a turned bokeh kernel whose size grows with the distance from the
// sharp depth, bright pixels weighing more; the blurred copy is enlarged
// again, its saturation changed, and layered over the photograph.

#include "engine/operators/depth/mp_depth.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/structure/mp_structure_blur.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// What the pass tasks read beside the job block; written by the driver
// before it queues them (the operator is not reentrant).
struct SDofRun
{
    // kw * kh coverage bytes, then a list of the first covered column of each row, and kw bytes
    // further on a list of the last covered column.
    const unsigned char* shape;
    int kw, kh;
    const float* weighted;         // reduced image: R, G, B, weight
    const unsigned short* depth;   // RGB48 map
    int dw, dh;
    int sw, sh;                    // working size
    float f;                       // sharp depth
    float e;                       // range exponent
    float U;                       // blur scale
    float sigma;                   // saturation factor
    const unsigned short* reduced;   // reduced source
    unsigned short* blurred;         // reduced result
};
// One record for all tasks of a run. Its shape, reduced and blurred pointers are borrowed from the
// driver's SDofBuffers and are valid only until the driver returns.
SDofRun s_dof;

// Kernel diameter from a float product, limited before the conversion and
// made even.
inline int DofDiameter(float v)
{
    // The limit comes before the cast because converting an out-of-range float to int is
    // undefined; a NaN fails the first test and gives 0. Clearing the low bit makes d / 2 an exact
    // radius, so 7 becomes 6, and 1 becomes 0, which means no blur.
    const int d = v > 0.0f ? (v < 65536.0f ? static_cast<int>(v) : 65536) : 0;
    return d & ~1;
}

// Weighted sums of the shape walk of diameter d around (x, y).
inline float DofWalk(const SDofRun& r, int x, int y, int d, float sums[3])
{
    // Lays the kernel, scaled to d x d, over the reduced image and returns the weight sum, with
    // the weighted colours in sums. d must be at least 1, since it is a divisor. The square is
    // clipped to the image first: x = 3 with d = 10 gives x0 = -2 and J = 2, so the walk starts at
    // image column 0.
    const int sw = r.sw, sh = r.sh, kw = r.kw, kh = r.kh;
    const int rad = d / 2;
    const int x0 = x - rad, y0 = y - rad;
    const int J = x0 < 0 ? -x0 : 0;
    const int Kc = x + rad > sw ? sw - x0 : d;
    const int i0 = y0 < 0 ? -y0 : 0;
    const int i1 = y0 + d > sh ? sh - y0 : d;
    const float fd = static_cast<float>(d), fkw = static_cast<float>(kw);
    const float rowStep = static_cast<float>(kh) * (1.0f / fd);
    // Kernel columns per image column in 16.16 fixed point: kw = 64 and d = 20 give 3.2, stored as
    // 209715. The minimum of 1 keeps the division below finite.
    int M = static_cast<int>(fkw / fd * 65536.0f);
    if (M < 1)
        M = 1;
    // The inverse step, image columns per kernel column, scaled by 2^15: M = 209715 gives 10240,
    // and 10240 / 32768 = 0.3125 = 20 / 64. The shifts by 15 below remove the scale.
    const int64_t Q = static_cast<int64_t>(2147483648.0 / static_cast<double>(M));
    // O and Se are the kernel columns that fall on the clipped left and right edges, to be
    // compared with the row bounds of the shape.
    const int O = static_cast<int>(static_cast<float>(J) * fkw / fd);
    const int Se = static_cast<int>(static_cast<float>(Kc) * fkw / fd);
    const std::size_t n = static_cast<std::size_t>(kw) * static_cast<std::size_t>(kh);
    const unsigned char* first = r.shape + n;
    const unsigned char* last = first + kw;
    float sr = 0.0f, sg = 0.0f, sb = 0.0f, ws = 0.0f;
    for (int i = i0; i < i1; ++i) {
        int u = static_cast<int>(static_cast<float>(i) * rowStep);
        if (u >= kh)
            u = kh - 1;
        const int F0 = first[u];
        // A first column of kw or more marks a kernel row with nothing to add.
        if (F0 >= kw)
            continue;
        const int F1 = last[u];
        int b, a;
        // Skips the uncovered columns at the left. With kw = 64, d = 20, J = 0 and F0 = 16, b is
        // 16 * 10240 >> 15 = 5, and a, worked out again from the truncated b, is 16. If the clip
        // edge already lies inside the shape, the walk starts at the edge.
        if (O < F0) {
            b = J + static_cast<int>((static_cast<int64_t>(F0 - O) * Q) >> 15);
            a = static_cast<int>(static_cast<float>(b) * fkw / fd);
        } else {
            b = J;
            a = O;
        }
        // Trims the right end in the same way: F1 = 47, Se = 64 and Kc = 20 take off 5 columns,
        // leaving X = 15. The shift truncates, so the trim takes off too little rather than too
        // much.
        const int X = F1 < Se ? Kc - static_cast<int>((Q * static_cast<int64_t>(Se - F1)) >> 15) : Kc;
        const unsigned char* srow = r.shape + static_cast<std::size_t>(u) * static_cast<std::size_t>(kw);
        const float* wrow =
            r.weighted + (static_cast<std::size_t>(y0 + i) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x0)) * 4;
        int64_t pos = static_cast<int64_t>(a) * 65536;
        // col counts from x0, which can be negative; b is at least J, so the columns read begin
        // inside the image.
        for (int col = b; col < X; ++col, pos += M) {
            const int64_t idx = pos >> 16;
            // The start column and the step are both rounded, so the index is checked against the
            // kernel width before the read.
            if (idx >= kw)
                break;
            const float* px = wrow + 4 * col;
            // Coverage times the pixel's own weight. ws sums the same product, so dividing by it
            // later gives a true mean even where the kernel is clipped.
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

inline unsigned short DofStoreRaw(float v)
{
    // Truncates instead of rounding, and limits before the cast; a NaN ends up as 0.
    const float s = v * 65535.0f;
    return static_cast<unsigned short>(s > 0.0f ? (s < 65535.0f ? static_cast<int>(s) : 65535) : 0);
}

inline float DofUnit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Blur of the reduced image: rows [y0, y1), columns task_index + k * task_count.
void DofBlurBand(TaskFuncParams t)
{
    // Each task takes every n-th column, so with n = 4 task 1 handles columns 1, 5, 9. Tasks write
    // separate pixels of blurred and read neighbours only from the weighted float image, so their
    // order does not matter.
    const SDofRun& r = s_dof;
    const bool geometry = t.params->geometry_needed != 0;
    const int n = t.task_count > 0 ? t.task_count : 1;
    const float fsw = static_cast<float>(r.sw), fsh = static_cast<float>(r.sh);
    const float fdw = static_cast<float>(r.dw), fdh = static_cast<float>(r.dh);
    const float scale = static_cast<float>(r.kw) * r.U;
    for (int y = t.y0; y < t.y1; ++y) {
        // Nearest map row, truncated: y = 50 of 100 rows on a map of 300 rows gives 150. The clamp
        // catches float rounding at the far edge.
        int dr = static_cast<int>(static_cast<float>(y) / fsh * fdh);
        dr = dr < 0 ? 0 : (dr >= r.dh ? r.dh - 1 : dr);
        for (int x = t.task_index; x < r.sw; x += n) {
            int dc = static_cast<int>(static_cast<float>(x) / fsw * fdw);
            dc = dc < 0 ? 0 : (dc >= r.dw ? r.dw - 1 : dc);
            const unsigned short* dp =
                r.depth + (static_cast<std::size_t>(dr) * static_cast<std::size_t>(r.dw) + static_cast<std::size_t>(dc)) * 3;
            const float z = static_cast<float>(dp[1]) * MP_INV65535;
            // The distance from the sharp depth, shaped by the range exponent. At the sharp depth
            // it is 0, so the diameter is 0 and the pixel keeps its reduced colour.
            const float b = std::pow(std::fabs(z - r.f), r.e);
            // The shape opacity shrinks the kernel here instead of mixing colours, and it is
            // evaluated in reduced coordinates, so the shapes must have been prepared for sw x sh.
            const float c = geometry ? MP_calcGeometryMethodOpacity(x, y, r.sw, r.sh, 9, t.params) : 1.0f;
            const int d = DofDiameter(scale * b * c);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(r.sw) + static_cast<std::size_t>(x)) * 3;
            unsigned short* out = r.blurred + i;
            const unsigned short* in = r.reduced + i;
            float sums[3];
            const float ws = d >= 1 ? DofWalk(r, x, y, d, sums) : 0.0f;
            // Reached with d = 0 or when no weight was collected. sums is unset when the walk did
            // not run, so this branch must leave before it is read; the negated test also catches
            // a NaN.
            if (!(ws > 0.0f)) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                continue;
            }
            // Practically 1 / 65535, because 65535 * 65537 = 2^32 - 1. It brings the 16-bit mean
            // to 0..1, and DofStoreRaw scales it back.
            const float k = 65537.0f / 4294967296.0f;
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = DofStoreRaw(sums[ch] / ws * k);
        }
    }
}

// Enlarged, saturation-changed blur layered over the photograph.
void DofCompositeBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SDofRun& r = s_dof;
    const bool geometry = t.params->geometry_needed != 0;
    const int n = t.task_count > 0 ? t.task_count : 1;
    const int w = job.width, h = job.height;
    const float ax = static_cast<float>(r.sw) / static_cast<float>(w);
    const float fsh = static_cast<float>(r.sh), fh = static_cast<float>(h);
    const float sigma = r.sigma;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.task_index; x < w; x += n) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            float S[3];
            MP_UnitLoad(S, job.source + i);
            unsigned short* out = job.dest + i;
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, 9, t.params) : 1.0f;
            if (g <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    out[c] = MP_UnitStore(S[c]);
                continue;
            }
            const MP_RGBFloat B = MP_BilinearRGB16Clamp(static_cast<float>(x) * ax, static_cast<float>(y) * fsh / fh,
                                                        r.sw, r.sh, r.blurred);
            // sigma mixes towards the channel mean m: 1 gives grey, 0 leaves the colour alone, and
            // -1 pushes away from grey, so 0.6 with m = 0.5 becomes 0.7.
            const float m = (B.r + B.g + B.b) * 0.3333f;
            const float Bs[3] = {(1.0f - sigma) * B.r + sigma * m, (1.0f - sigma) * B.g + sigma * m,
                                 (1.0f - sigma) * B.b + sigma * m};
            float E[3], L[3];
            // The shape opacity g enters twice: here in the picture handed to the layer method,
            // and after it in the blend of the layered result with the source.
            for (int c = 0; c < 3; ++c)
                E[c] = (1.0f - g) * S[c] + g * Bs[c];
            MP_calcLayerMethodOpacity(L, S, E, job.layertype, job.layeropa);
            if (g < 1.0f)
                MP_calcGeometryMethodBlend(L, S, L, g);
            // Negative sigma values can push a channel outside 0..1, so the result is limited
            // before it is stored.
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore(DofUnit(L[c]));
        }
}

// Column-share passes over `rows` rows; progress from offset to offset + span.
void DofColumnPasses(TaskFunc func, MP_Params* params, void* job, int rows, float offset, float span)
{
    // Cuts the rows into passes, each shared out by columns among n tasks. With 1000 rows and 3
    // passes the ends are 333, 666 and 1000; the last end is taken from rows itself, so rounding
    // cannot drop a row.
    const int threads = MP_GetThreadCount();
    const int n = threads * MP_BAND_MULTIPLIER > 0 ? threads * MP_BAND_MULTIPLIER : 1;
    const int passes = MP_StructurePassCount(rows, threads);
    const float fr = static_cast<float>(rows), fp = static_cast<float>(passes);
    int start = 0;
    for (int j = 0; j < passes; ++j) {
        int end = rows;
        if (j + 1 < passes) {
            const float v = static_cast<float>(j + 1) / fp * fr;
            end = v < fr ? static_cast<int>(v) : rows;
        }
        MP_StructureRunIndexPass(func, params, job, start, end, n);
        // Lets two calls share one progress bar: the blur runs from 0 to 0.5 and the composite
        // from 0.5 to 1.
        MP_ReportKernelProgress(static_cast<float>(end) / fr * span + offset);
        start = end;
    }
}

// Buffers of one run (never the scratch buffer) and the kernel slot hold.
struct SDofBuffers
{
    // -1 means no slot is held, and the destructor then skips the release.
    int slot = -1;
    unsigned short* turned = nullptr;
    unsigned char* shape = nullptr;
    unsigned short* reduced = nullptr;
    unsigned short* blurred = nullptr;
    ~SDofBuffers()
    {
        MP_Free(turned);
        MP_Free(shape);
        MP_Free(reduced);
        MP_Free(blurred);
        if (slot >= 0)
            MP_ReleaseImageSlot(slot);
    }
};

}  // namespace

int MP_DofKernelSlot(float typ)
{
    // Typ 0 gives slot 550, 0.5 gives 565 and 1 gives 581. The added 0.05 keeps a value meant as k
    // / 31 from dropping to k - 1 through float rounding.
    const float v = typ > 0.0f ? (typ < 1.0f ? typ : 1.0f) : 0.0f;
    return 550 + static_cast<int>(v * 31.0f + 0.05f);
}

int MP_calcPixel3ddof(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                      MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    if (MP_DepthMapCheck(params) != MP_SUCCESS)
        return -1;
    MP_OperatorLock lock;
    // Declared after the lock, so on every return the buffers and the slot are given back before
    // the lock is released.
    SDofBuffers buf;
    const int slot = MP_DofKernelSlot(MP_SliderValue(params, 0));
    MP_ImageSlotView view{};
    if (!MP_HoldImageSlot(slot, &view))
        return -1;
    // Recorded only once the hold has succeeded, so a failed hold is never released.
    buf.slot = slot;
    const int kw = view.width, kh = view.height;
    // The shape's row bounds are bytes, the two lists kw apart.
    if (!view.data || view.bytesPerPixel != 6 || kw < 1 || kh < 1 || kw > 255 || kh > kw)
        return -1;
    const unsigned short* K = static_cast<const unsigned short*>(view.data);

    // The reduction factor runs from 0.3 to 0.5 for a slider of 0..1; at 1 a 3000 x 2000 picture
    // is blurred at 1500 x 1000.
    const float v = MP_ClampF(MP_SliderValue(params, 7) * 0.2f + 0.3f, 0.01f, 1.0f);
    // Thin images keep one reduced pixel a side.
    const int sw = MP_Max(1, static_cast<int>(static_cast<float>(width) * v));
    const int sh = MP_Max(1, static_cast<int>(static_cast<float>(height) * v));
    const std::uint64_t n = static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh);

    buf.turned = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(kw) * std::uint64_t(kh) * 6u));
    // Two extra rows of kw bytes hold the lists of first and last columns; each has kh entries and
    // fits because kh is at most kw.
    buf.shape = static_cast<unsigned char*>(MP_Alloc(static_cast<std::uint64_t>(kw) * std::uint64_t(kh + 2)));
    buf.reduced = static_cast<unsigned short*>(MP_Alloc(n * 6u));
    buf.blurred = static_cast<unsigned short*>(MP_Alloc(n * 6u));
    if (!buf.turned || !buf.shape || !buf.reduced || !buf.blurred)
        return -1;
    // Four floats a pixel in the shared scratch block, which buf does not own and the driver does
    // not free.
    float* weighted = reinterpret_cast<float*>(MP_GetBuffer(n * 16u));
    if (!weighted)
        return -1;

    if (MP_MT_WarpRGB48(kw, kh, K, buf.turned, 1.0f - MP_SliderValue(params, 4) - 0.0166f, 0.0f, 0.0f, 0.5f, 0.5f,
                        0) != 0)
        return -1;
    // The row bounds belong to the turned kernel, so the turn has to come first.
    if (MP_CreateBokehShape(buf.turned, buf.shape, kw, kh) != 0)
        return -1;
    if (MP_MT_ResampleRegion(static_cast<float>(sw), static_cast<float>(sh), static_cast<float>(sw),
                             static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f,
                             static_cast<float>(width), static_cast<float>(height), source, buf.reduced) != 0)
        return -1;

    SDofRun& r = s_dof;
    r.shape = buf.shape;
    r.kw = kw;
    r.kh = kh;
    r.weighted = weighted;
    r.depth = params->depthmap;
    r.dw = params->depthmapwidth;
    r.dh = params->depthmapheight;
    r.sw = sw;
    r.sh = sh;
    // The slider runs against the map value: 0.25 sets the sharp depth to 0.75.
    r.f = 1.0f - MP_SliderValue(params, 1);
    r.e = MP_SliderValue(params, 2) + 0.5f;
    // The preview factor and v scale the blur with the picture it is applied to. Slider 0.25,
    // preview factor 1 and v = 0.5 give U = 1, so a 64-wide kernel reaches a diameter of 64 at
    // depth term 1.
    r.U = MP_SliderValue(params, 3) * params->previewscalingfactor * 8.0f * v;
    r.sigma = (1.0f - MP_SliderValue(params, 6)) * 2.0f - 1.0f;
    r.reduced = buf.reduced;
    r.blurred = buf.blurred;

    // Weight table, then the shapes at the working size and the float image.
    float geometry[MP_MAX_PARAMETERSETS];
    // Row 9 is saved because preparing the shapes for the reduced size changes it, and the
    // full-size setup below must start from the original values.
    std::memcpy(geometry, params->p[9], sizeof geometry);
    MP_FrameBeginJob(sw, sh, buf.reduced, buf.blurred, params, 8, 9);
    SOperatorJob& job = g_OperatorJob;
    job.exponent = MP_SliderValue(params, 5) * 2.0f;
    job.table = nullptr;
    job.floatimage = weighted;
    // The order is fixed: the power table feeds the pixel weights, and the float image must be
    // complete before the blur, which reads neighbours from rows of other passes.
    MP_StructureRunTablePass(MP_FillPowerTableBand, params, &job, MP_GetThreadCount());
    MP_StructureRunSinglePass(MP_FillWeightedFloatRGBBand, params, &job, sh,
                              MP_GetThreadCount() * MP_BAND_MULTIPLIER);
    DofColumnPasses(DofBlurBand, params, &job, sh, 0.0f, 0.5f);

    std::memcpy(params->p[9], geometry, sizeof geometry);
    // The job now describes the full-size picture; the composite still finds the reduced size and
    // the blurred image in s_dof.
    MP_FrameBeginJob(width, height, source, dest, params, 8, 9);
    DofColumnPasses(DofCompositeBand, params, &g_OperatorJob, height, 0.5f, 0.5f);
    return MP_FrameAbortCode();
}
