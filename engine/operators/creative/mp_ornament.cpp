// Ornament: rays of soft discs along sums of sine waves with random
// frequencies, stamped with eightfold mirror symmetry into a coverage map
// (raised to the maximum, atomically, since tasks of a pass overlap), which
// then paints one colour over the source in column bands.

#include "engine/operators/creative/mp_creative_colour.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Draws point rays into a 16-bit coverage map of one value per pixel, then uses that map as the
// blend weight of one colour. The entry function takes the operator lock, fills g_orn and the
// falloff table, and starts the tasks, which read both without locking of their own. Drawing goes
// from task to disc to mirror group to a single atomic cell, in four waves with a wait after each.
// The colour tasks start after the last wait, so they can read the map with plain loads. The map
// and the two point tables belong to the entry function, so g_orn's pointers are valid during one
// run.
constexpr int kOrnamentTable = 100000;
constexpr float kPi = 3.14159265358979f;

struct SOrnament
{
    int width, height;
    int rays;          // R
    int points;        // M
    float extent;      // X
    float f[6];        // frequency factors
    float colour[3];
    const float* radius;
    const float* attract;
    unsigned short* map;
};

// Working values of the running passes (the operator lock is held).
SOrnament g_orn;
// Indexed by squared distance over squared radius, scaled to 0..65535, so stamping a pixel needs
// no square root. Entry 16384 is a quarter of the squared radius, thus half the radius, and holds
// about sqrt(0.5) * 65535 = 46340.
int g_falloff[65536];

void FillFalloff()
{
    for (int i = 0; i < 65536; ++i) {
        const float r = std::sqrt(static_cast<float>(i) * MP_INV65535);
        const float a = 1.0f - r;
        // Rounding may push r slightly above 1 at the last entry; the guard keeps a negative
        // number out of the root.
        g_falloff[i] = static_cast<int>(std::sqrt(a > 0.0f ? a : 0.0f) * 65535.0f);
    }
}

// Atomic maximum: a failed exchange reloads cur, so the loop ends once the cell holds v or more,
// whichever task wrote it. Relaxed order is enough because no other data is published through the
// cell.
inline void RaiseTo(unsigned short* cell, unsigned short v)
{
    std::atomic_ref<unsigned short> a(*cell);
    unsigned short cur = a.load(std::memory_order_relaxed);
    while (cur < v && !a.compare_exchange_weak(cur, v, std::memory_order_relaxed)) {
    }
}

// Raises the mirror group of (k, j) to v, when (k, j) lies in the image.
inline void RaiseGroup(const SOrnament& o, int k, int j, unsigned short v)
{
    // Only the upper bounds are tested, so callers must pass non-negative k and j. The test
    // matters most for swapped pairs: in an 800 x 600 image (700, 50) is drawn, but its swap (50,
    // 700) is dropped.
    if (k >= o.width || j >= o.height)
        return;
    const std::size_t w = static_cast<std::size_t>(o.width);
    // Reflections in the horizontal and vertical centre lines. On the middle row or column of an
    // odd size two of the four cells coincide, which does no harm because raising twice to v
    // equals raising once.
    const std::size_t top = static_cast<std::size_t>(j) * w, bottom = static_cast<std::size_t>(o.height - 1 - j) * w;
    const std::size_t left = static_cast<std::size_t>(k), right = static_cast<std::size_t>(o.width - 1 - k);
    RaiseTo(o.map + top + left, v);
    RaiseTo(o.map + top + right, v);
    RaiseTo(o.map + bottom + left, v);
    RaiseTo(o.map + bottom + right, v);
}

// Writes one disc centred on (x, y), given in pixels and allowed to lie outside the image. Where
// discs overlap the stronger value stays, so the order of stamping does not affect the map.
void Stamp(const SOrnament& o, float x, float y, float rho)
{
    const int u = static_cast<int>(rho + 0.5f);
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    const float rho2 = rho * rho;
    // Skips zero and NaN radii and so protects the division by rho2 below. The first point of a
    // ray has radius 0, because its sine is 0.
    if (!(rho2 > 0.0f))
        return;
    // Clipping at 0 happens here because RaiseGroup needs non-negative indices; the far ends are
    // left to its bounds test.
    for (int j = cy - u > 0 ? cy - u : 0; j <= cy + u; ++j) {
        const float dy = static_cast<float>(j) - y;
        if (!(dy * dy < rho2))
            continue;
        for (int k = cx - u > 0 ? cx - u : 0; k <= cx + u; ++k) {
            const float dx = static_cast<float>(k) - x;
            const float d2 = dx * dx + dy * dy;
            if (!(d2 < rho2))
                continue;
            // d2 is below rho2, so the index stays within 0..65535. With rho 10 and d2 25 the
            // index is 16383, which gives about 0.71 of full coverage.
            const unsigned short v = static_cast<unsigned short>(g_falloff[static_cast<int>(d2 * 65535.0f / rho2)]);
            RaiseGroup(o, k, j, v);
            // Swapping the coordinates mirrors in the diagonal and turns the four positions of
            // RaiseGroup into eight.
            RaiseGroup(o, j, k, v);
        }
    }
}

// Draws the points [y0, y1) of every ray.
void OrnamentDrawTask(TaskFuncParams t)
{
    // In these tasks y0 and y1 are indices into the point tables, not image rows. Tasks share the
    // whole map, which is why its cells are raised atomically.
    const SOrnament& o = g_orn;
    const float R = static_cast<float>(o.rays);
    const float fw = static_cast<float>(o.width), fh = static_cast<float>(o.height);
    for (int q = 0; q < o.rays; ++q) {
        // Frequency grows faster than linearly with the ray number: ray 0 gets 1, and ray 10 of 20
        // gets (5 + 1.9) * 0.5 + 1 = 4.45.
        const float fq = (static_cast<float>(q) * 0.5f + 1.9f) * (static_cast<float>(q) / R) + 1.0f;
        float wk[6];
        for (int k = 0; k < 6; ++k)
            wk[k] = fq * o.f[k] * 0.00002f * kPi;
        // Amplitude rises from half the extent at the first ray towards one and a half times the
        // extent at the last.
        const float e = (static_cast<float>(q) / R + 0.5f) * o.extent;
        // A far-off start position makes the first point of each ray pass the distance test below.
        float lx = -100000000.0f, ly = -100000000.0f;
        for (int g = t.y0; g < t.y1; ++g) {
            const float fg = static_cast<float>(g);
            // Even-numbered frequencies drive x and odd-numbered ones drive y. The term linear in
            // fg adds a slow drift to the right, reaching 1.0 before scaling at point 50000.
            const float x = 0.5f * e *
                            (0.4f * std::sin(fg * wk[0]) + 0.00002f * fg + 0.2f * std::sin(fg * wk[2]) +
                             0.1f * std::sin(fg * wk[4])) *
                            fw;
            const float y = 0.25f * e *
                            (0.2f * std::sin(fg * wk[3]) + 0.4f * std::sin(fg * wk[1]) + 0.1f * std::sin(fg * wk[5])) *
                            o.attract[g] * fh;
            // Distance is measured from the last stamped point, not the last computed one, so
            // small steps add up until they exceed half a pixel on one axis. The negated form also
            // skips NaN coordinates.
            if (!(std::fabs(x - lx) > 0.5f || std::fabs(y - ly) > 0.5f))
                continue;
            lx = x;
            ly = y;
            Stamp(o, x, y, o.radius[g]);
        }
    }
}

// Colour pass over the columns [x0, x1) of every row.
void OrnamentColourFastTask(TaskFuncParams t)
{
    const SOrnament& o = g_orn;
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int c16[3] = {static_cast<int>(o.colour[0] * 65535.0f), static_cast<int>(o.colour[1] * 65535.0f),
                        static_cast<int>(o.colour[2] * 65535.0f)};
    for (int y = 0; y < o.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(o.width);
        for (int x = t.x0; x < t.x1; ++x) {
            // Coverage becomes a 14-bit weight of 0..16383. The two weights in the blend sum to
            // 16384, so the total is at most 65535 * 16384 and fits an int. Full coverage of white
            // over black gives 65535 * 16383 >> 14 = 65531.
            const int l = o.map[row + static_cast<std::size_t>(x)] >> 2;
            const std::size_t i = (row + static_cast<std::size_t>(x)) * 3;
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = static_cast<unsigned short>((c16[c] * l + job.source[i + c] * (16384 - l)) >> 14);
        }
    }
}

// Floating-point variant for runs that need a layer mode, layer opacity or geometry mask. Coverage
// is applied first, the layer method then combines that result with the source, and the geometry
// opacity fades the outcome back to the source.
void OrnamentColourFullTask(TaskFuncParams t)
{
    const SOrnament& o = g_orn;
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const bool geometry = params->geometry_needed != 0;
    for (int y = 0; y < o.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(o.width);
        for (int x = t.x0; x < t.x1; ++x) {
            const std::size_t i = (row + static_cast<std::size_t>(x)) * 3;
            float S[3];
            MP_UnitLoad(S, job.source + i);
            const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, o.width, o.height, 9, params) : 1.0f;
            // Outside the shapes the source is written through, which spares the map lookup and
            // the layer method.
            if (u <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    job.dest[i + c] = MP_UnitStore(S[c]);
                continue;
            }
            const float v = static_cast<float>(o.map[row + static_cast<std::size_t>(x)]) * MP_INV65535;
            float E[3], L[3];
            for (int c = 0; c < 3; ++c)
                E[c] = (1.0f - v) * S[c] + v * o.colour[c];
            MP_calcLayerMethodOpacity(L, S, E, job.layertype, job.layeropa);
            for (int c = 0; c < 3; ++c) {
                float d = u < 1.0f ? (1.0f - u) * S[c] + u * L[c] : L[c];
                // Layer results may leave 0..1, so they are limited before storing; a NaN fails
                // the first comparison and becomes 0.
                d = d > 0.0f ? (d < 1.0f ? d : 1.0f) : 0.0f;
                job.dest[i + c] = MP_UnitStore(d);
            }
        }
    }
}

// Owns the two point tables, so each return path of the run releases them. g_orn merely borrows
// the pointers.
struct SOrnamentTables
{
    float* radius = nullptr;
    float* attract = nullptr;
    ~SOrnamentTables()
    {
        MP_Free(radius);
        MP_Free(attract);
    }
};

}  // namespace

int MP_calcPixelOrnament(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held until return, because g_orn, g_falloff and g_OperatorJob are shared by all runs.
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    MP_CreativeOutput map(pixels * 2, source, dest, pixels * 6);
    if (!map.get())
        return MP_OUTOFMEMORY;
    SOrnamentTables tables;
    tables.radius = static_cast<float*>(MP_Alloc(sizeof(float) * kOrnamentTable));
    if (!tables.radius)
        return MP_OUTOFMEMORY;
    tables.attract = static_cast<float*>(MP_Alloc(sizeof(float) * kOrnamentTable));
    if (!tables.attract)
        return MP_OUTOFMEMORY;

    // Rows limited to 0..1: presets could ask for more points than the tables hold.
    const int steps = static_cast<int>(MP_SliderValue(params, 6) * 10000.0f) + 1;
    // A fixed start seed makes equal settings give the same ornament.
    MP_SetRandomSeed(static_cast<int>(0x87654321u));
    // The slider picks a pattern by how often the generator is reseeded from its own output: 0.5
    // gives 5001 rounds. Both halves are masked to 15 bits, so the combined seed stays a positive
    // int.
    for (int s = 0; s < steps; ++s) {
        const int a = MP_Random() & 0x7fff;
        const int b = MP_Random() & 0x7fff;
        MP_SetRandomSeed((a << 16) | b);
    }
    MP_FrameBeginJob(width, height, source, dest, params, 8, 9);
    SOperatorJob& job = g_OperatorJob;
    // Cells can only be raised, so the map has to be zero before the first draw task.
    std::memset(map.get(), 0, pixels * 2);

    SOrnament& o = g_orn;
    o.width = width;
    o.height = height;
    o.map = map.get();
    o.extent = MP_SliderValue(params, 2) * 1.5f;
    // Gives 1 to 40 rays, so the divisions by R in the draw task are defined. The extra 0.1 keeps
    // rounding from truncating 40 to 39.
    o.rays = static_cast<int>(MP_SliderValue(params, 3) * 39.0f + 1.1f);
    const float F = (MP_SliderValue(params, 4) * 2.0f + 0.05f) * 2.0f;
    const float A = MP_SliderValue(params, 5);
    for (int c = 0; c < 3; ++c)
        o.colour[c] = MP_SliderValue(params, 7, 2 + c);
    // Slow, medium and fast waves in pairs, one of each pair for x and one for y: 0.25..1, 0.5..2
    // and 1..3, each times F.
    const float lo[6] = {0.25f, 0.25f, 0.5f, 0.5f, 1.0f, 1.0f};
    const float span[6] = {0.75f, 0.75f, 1.5f, 1.5f, 2.0f, 2.0f};
    for (int k = 0; k < 6; ++k) {
        const float r = static_cast<float>(MP_Random() & 0x7fff) / 32767.0f;
        o.f[k] = (lo[k] + span[k] * r) * F;
    }

    // At full sliders this is 50000 * 1.5 + 1 = 75001, below the table size. N is at least 1, so
    // the division by it is defined and fi stays below 1.
    const float N = MP_SliderValue(params, 0) * 50000.0f * o.extent + 1.0f;
    const int M = static_cast<int>(N);
    o.points = M;
    float psf = params->previewscalingfactor;
    psf = psf > 0.0f ? (psf < 1.0f ? psf : 1.0f) : 0.0f;
    const float scale = (MP_SliderValue(params, 1) * 49.0f + 1.0f) * psf;
    for (int i = 0; i < M; ++i) {
        const float fi = static_cast<float>(i) / N;
        const float s = std::sin(kPi * fi);
        // The radius swells from 0 at the start of a ray to its peak halfway and shrinks again
        // towards the end.
        tables.radius[i] = scale * std::sqrt(s > 0.0f ? s : 0.0f);
        // Simplifies to 1 - A * fi^0.25, which draws later points towards y = 0. With A = 1 a
        // point one sixteenth along the ray already keeps just half its height.
        tables.attract[i] = 1.0f - A + (1.0f - std::pow(fi, 0.25f)) * A;
    }
    o.radius = tables.radius;
    o.attract = tables.attract;
    FillFalloff();

    const int threads = MP_GetThreadCount();
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &job;
    const float fm = static_cast<float>(M);
    // Each wave covers a quarter of the point range, split among the threads. With 1000 points and
    // 4 threads the first slices are 0..62 and 62..125, where a slice's end is the next one's
    // start.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < threads; ++j) {
            const float base = static_cast<float>(i) * 0.25f * fm;
            int first = static_cast<int>(static_cast<float>(j) * fm / static_cast<float>(4 * threads) + base);
            int end = static_cast<int>(static_cast<float>(j + 1) * fm / static_cast<float>(4 * threads) + base);
            // Float rounding could leave the final point outside the last slice, so its end is set
            // exactly.
            if (i == 3 && j == threads - 1)
                end = M;
            first = first < M ? first : M;
            end = end < M ? end : M;
            // With fewer points than slices some ranges are empty.
            if (end <= first)
                continue;
            TaskFuncParams t = tmpl;
            t.y0 = first;
            t.y1 = end;
            t.task_index = j;
            t.task_count = threads;
            MP_MT_RunTask(OrnamentDrawTask, &t);
        }
        MP_MT_WaitForTasks();
        MP_ReportKernelProgress(static_cast<float>(i + 1) * 0.25f);
    }
    // After an abort the map may be incomplete, so it is not painted.
    if (MP_GetCalcAbort() == 1)
        return MP_FrameAbortCode();

    // Colour pass: column bands, as many passes as the rows would give.
    const TaskFunc colour = MP_OperatorNeedsComposition(job, params) ? OrnamentColourFullTask : OrnamentColourFastTask;
    // A height of 4096 with 8 threads gives 8 passes; small images would give 0 and are raised to
    // one.
    int passes = static_cast<int>(height / (threads * 64));
    passes = passes > 1 ? passes : 1;
    const int bands = MP_MT_GetBandCount();
    for (int k = 0; k < passes; ++k) {
        const int first = MP_PassStart(k, passes, width), span = MP_PassStart(k + 1, passes, width) - first;
        int x0 = first;
        for (int b = 1; b <= bands; ++b) {
            const int x1 = first + MP_BandEnd(b, span, bands);
            // An empty band is skipped without moving x0, so the next band starts where the last
            // one that ran ended.
            if (x1 <= x0)
                continue;
            TaskFuncParams t = tmpl;
            t.x0 = x0;
            t.x1 = x1;
            t.y0 = 0;
            t.y1 = height;
            t.task_index = b - 1;
            t.task_count = bands;
            MP_MT_RunTask(colour, &t);
            x0 = x1;
        }
        // The map and the tables are released on return, so the tasks must have ended by then.
        MP_MT_WaitForTasks();
    }
    return MP_FrameAbortCode();
}
