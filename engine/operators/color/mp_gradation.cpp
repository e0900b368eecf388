// Gradation curves and the per-pixel colour operators that share their
// machinery: job record, composing and direct band tasks, composition step,
// single- and multi-pass schedules.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/color/mp_operator_rows.h"
#include "engine/operators/color/mp_planar_rows.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/imaging/mp_spline.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Applies tone curves and simple colour operators to 16-bit RGB images. A driver takes the
// operator lock, resets this shared record through BeginJob, fills the lookup tables its operator
// needs, and then runs one band task over the rows. Most operators come as a pair of tasks: a
// composing one that hands a float effect to the blend chain, and a direct one that writes the
// result straight to dest when composition cannot change it. The curve tables are global like the
// record, so tables and job fields must be complete before the pass starts and stay untouched
// until it ends.
SOperatorJob g_OperatorJob;

namespace {

using namespace oprows;

// ---- Table fills ------------------------------------------------------------

// Up to three curves of six points each, filled over the band's entries and
// optionally turned into gains curve(t) / t.
struct STableFillJob
{
    // Each entry points to 12 floats, six points stored as interleaved pairs. The pointers are
    // borrowed, so the arrays must outlive the fill.
    const float* points[3];
    float* tables[3];
    int count;
    bool gain;
};

void CurveFillTask(TaskFuncParams t)
{
    const STableFillJob& job = *static_cast<const STableFillJob*>(t.job);
    for (int k = 0; k < job.count; ++k) {
        const float* c = job.points[k];
        float* table = job.tables[k];
        // The spline call takes the six even entries first and then the six odd ones. Each band
        // writes just its own entries y0 to y1 - 1, so bands can share a table without locking.
        MP_cubicSplineFillTable(t.y0, t.y1, table, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                                c[9], c[11]);
        if (!job.gain)
            continue;
        // A gain lets a task scale the channels by curve(t) / t instead of replacing them: a curve
        // that takes 0.5 to 0.75 stores 1.5 there. Entry 0 is set to 0 because the division would
        // be 0 / 0 or infinite.
        for (int i = t.y0; i < t.y1; ++i)
            table[i] = i == 0 ? 0.0f : table[i] / (float(i) * MP_INV65535);
    }
}

int TableRanges()
{
    // Keeps the number of table bands between 1 and 16, whatever the thread count is.
    const int n = MP_GetThreadCount();
    return n < 1 ? 1 : (n > 16 ? 16 : n);
}

void FillCurves(const STableFillJob& job)
{
    TaskFuncParams t{};
    // The const_cast only fits the type of t.job; CurveFillTask reads the record back as const.
    t.job = const_cast<STableFillJob*>(&job);
    MP_MT_RunBands(CurveFillTask, &t, MP_CURVE_TABLE_SIZE, TableRanges());
}

// Per-level tables of three channel functions: kind 0 power, 1 sigmoid; as
// floats in g_afCurveTable..3, or as 16-bit results in g_aiCurveTables.
struct SChannelTableJob
{
    // a holds the exponent per channel, b the sigmoid's steepness, which has no effect on the
    // result for kind 0. levels picks the destination: true writes g_aiCurveTables, false the
    // three float tables.
    float a[3];
    float b[3];
    int kind;
    bool levels;
};

inline float Sigmoid(float t)
{
    return 1.0f / (1.0f + std::exp(-t));
}

void ChannelTableTask(TaskFuncParams t)
{
    const SChannelTableJob& job = *static_cast<const SChannelTableJob*>(t.job);
    float* tables[3] = {g_afCurveTable, g_afCurveTable2, g_afCurveTable3};
    for (int c = 0; c < 3; ++c) {
        const float g = job.a[c];
        const float s = job.b[c];
        // lo and span stretch the sigmoid so that it runs exactly from 0 to 1. For kind 0 the
        // steepness is 0 and span is 0 as well, which does no harm because only the kind 1 branch
        // divides by it.
        const float lo = Sigmoid(-s), span = Sigmoid(s) - Sigmoid(-s);
        for (int i = t.y0; i < t.y1; ++i) {
            const float v = float(i) * MP_INV65535;
            // v^g is spread over -1 to 1, bent by the sigmoid and normalised. By symmetry v^g =
            // 0.5 stays at 0.5, while values below it are pushed down and values above it up; g
            // moves the level at which that crossing lies.
            const float r = job.kind == 1 ? (Sigmoid(s * (2.0f * std::pow(v, g) - 1.0f)) - lo) / span
                                          : std::pow(v, g);
            if (job.levels)
                g_aiCurveTables[c][i] = Sat16(r * 65535.0f);
            else
                tables[c][i] = r;
        }
    }
}

void FillChannelTables(const SChannelTableJob& job, int ranges)
{
    TaskFuncParams t{};
    t.job = const_cast<SChannelTableJob*>(&job);
    MP_MT_RunBands(ChannelTableTask, &t, MP_CURVE_TABLE_SIZE, ranges);
}

// ---- Driver helpers -----------------------------------------------------------

// Reads the layer-effect row, prepares the shape row and resets the job.
void BeginJob(int width, int height, const unsigned short* source, unsigned short* dest, MP_Params* params,
              int layerRow, int geometryRow)
{
    SOperatorJob& job = g_OperatorJob;
    // Clears table, colmap, effect and every parameter of the previous operator. Drivers must
    // therefore set their own fields after BeginJob, never before it.
    std::memset(&job, 0, sizeof job);
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    job.layertype = int(params->p[layerRow][0]);
    // The layer row holds the blend method first and the opacity in percent second, so 50 becomes
    // 0.5.
    job.layeropa = params->p[layerRow][1] * 0.01f;
    job.geometryrow = geometryRow;
    MP_calcGeometryPrepare(width, height, geometryRow, params);
}

// Pass counter and the period of the progress reports.
struct SPassProgress
{
    int pass;
    int every;
};

void PassProgress(float fraction, void* ctx)
{
    SPassProgress& p = *static_cast<SPassProgress*>(ctx);
    // The counter is tested before it is raised, so the first pass reports, then every p.every-th:
    // with 4, passes 0, 4 and 8. p.every must not be 0.
    if (p.pass++ % p.every == 0)
        MP_ReportKernelProgress(fraction);
}

// Multi-pass run of the composing task when composition can change the
// result, else of the direct task.
void RunComposedOrDirect(TaskFunc compose, TaskFunc direct, MP_Params* params, int height)
{
    // The choice reads g_OperatorJob and the prepared shape row, so BeginJob must have run.
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(g_OperatorJob, params) ? compose : direct, params, height);
}

bool Valid(int width, int height, const unsigned short* source, const unsigned short* dest, const MP_Params* params)
{
    return width > 0 && height > 0 && source && dest && params;
}

unsigned short* AllocColmap(int width, int height)
{
    // Three weights per pixel, in the layout of the source. The sizes are widened to 64 bits
    // before multiplying, so large images do not overflow int. The caller frees the result.
    return static_cast<unsigned short*>(MP_Alloc(std::uint64_t(width) * std::uint64_t(height) * 3 * sizeof(unsigned short)));
}

// ---- Luminance gain tasks -------------------------------------------------------

void GainComposeTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float* gain = job.table;
    const unsigned short* cm = job.colmap;
    const MP_Params* p = t.params;
    ComposeRows(t, [&](const float s[3], float e[3], size_t i) {
        // One gain serves all three channels, which keeps their ratios until a channel reaches the
        // limit of 1. i is the pixel's first value index and finds its weights in the colour map;
        // a null map means there are no per-pixel weights.
        const float g = gain[LumIndex(s, cm ? cm + i : nullptr, p)];
        for (int c = 0; c < 3; ++c)
            e[c] = MP_MinF(g * s[c], 1.0f);
    });
}

void GainDirectTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float* gain = job.table;
    const MP_Params* p = t.params;
    if (job.colmap) {
        // Per-pixel weights work on the normalised values.
        const unsigned short* cm = job.colmap;
        const unsigned short* src = job.source;
        DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
            // The task gets only pointers, so the distance from the start of the source recovers
            // the value index. It is valid for the map because both have the same layout.
            const size_t i = size_t(in - src);
            const float s[3] = {float(in[0]) * MP_INV65535, float(in[1]) * MP_INV65535,
                                float(in[2]) * MP_INV65535};
            const float g = gain[LumIndex(s, cm + i, p)];
            for (int c = 0; c < 3; ++c)
                out[c] = Sat16(g * float(in[c]));
        });
        return;
    }
    PlanarRows(t, [&](auto& r, auto& g, auto& b) {
        // The index has to be taken before r, g and b are overwritten. The gain is a plain ratio,
        // so it applies to values on the 16-bit scale without normalising them.
        const auto k = LumIndex16(r, g, b, p);
        const auto f = Lookup(gain, k);
        r = f * r;
        g = f * g;
        b = f * b;
    });
}

// The tonal adjustment's direct task works on normalised values.
void AdjustDirectTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float* gain = job.table;
    const unsigned short* cm = job.colmap;
    const unsigned short* src = job.source;
    const MP_Params* p = t.params;
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        const float s[3] = {float(in[0]) * MP_INV65535, float(in[1]) * MP_INV65535, float(in[2]) * MP_INV65535};
        // The table holds gains, as in the luminance gradations, so the colour is scaled and then
        // limited to 1 per channel before it is stored.
        const float g = gain[LumIndex(s, cm ? cm + size_t(in - src) : nullptr, p)];
        float e[3];
        for (int c = 0; c < 3; ++c)
            e[c] = MP_MinF(g * s[c], 1.0f);
        Store(out, e);
    });
}

template <bool HSL>
void LightnessComposeTask(TaskFuncParams t)
{
    const float* curve = static_cast<const SOperatorJob*>(t.job)->table;
    ComposeRows(t, [&](const float s[3], float e[3], size_t) {
        float h, sat, l;
        if (HSL)
            MP_RGBtoHSL(s[0], s[1], s[2], &h, &sat, &l);
        else
            MP_RGBtoHSV(s[0], s[1], s[2], &h, &sat, &l);
        // Only the lightness or value goes through the curve; hue and saturation pass on
        // unchanged. The clamp keeps the index within 0 to 65535 even if the conversion lands
        // slightly outside 0 to 1.
        l = curve[int(MP_ClampF(l, 0.0f, 1.0f) * 65535.0f)];
        if (HSL)
            MP_HSLtoRGB(h, sat, l, &e[0], &e[1], &e[2]);
        else
            MP_HSVtoRGB(h, sat, l, &e[0], &e[1], &e[2]);
    });
}

template <bool HSL>
void LightnessDirectTask(TaskFuncParams t)
{
    const float* curve = static_cast<const SOperatorJob*>(t.job)->table;
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        float h, sat, l, r, g, b;
        if (HSL)
            MP_RGBtoHSL(float(in[0]) * MP_INV65535, float(in[1]) * MP_INV65535, float(in[2]) * MP_INV65535, &h,
                        &sat, &l);
        else
            MP_RGBtoHSV(float(in[0]) * MP_INV65535, float(in[1]) * MP_INV65535, float(in[2]) * MP_INV65535, &h,
                        &sat, &l);
        // The table holds the curve itself and not a gain, because the new lightness replaces the
        // old one.
        l = curve[int(MP_ClampF(l, 0.0f, 1.0f) * 65535.0f)];
        if (HSL)
            MP_HSLtoRGB(h, sat, l, &r, &g, &b);
        else
            MP_HSVtoRGB(h, sat, l, &r, &g, &b);
        out[0] = Sat16(r * 65535.0f);
        out[1] = Sat16(g * 65535.0f);
        out[2] = Sat16(b * 65535.0f);
    });
}

// Curve points of rows 0 .. Rows - 1; the logarithmic variants square them on
// a copy, so that a second run on the same record gives the same result.
template <bool Logarithmic, int Rows>
void CopyPoints(const MP_Params* params, float points[Rows][12])
{
    for (int k = 0; k < Rows; ++k)
        for (int i = 0; i < 12; ++i)
            points[k][i] = Logarithmic ? params->p[k][i] * params->p[k][i] : params->p[k][i];
}

// Shared driver of the two luminance gradations.
template <bool Logarithmic>
int LuminanceGradation(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    float points[1][12];
    CopyPoints<Logarithmic, 1>(params, points);
    float* table = g_afCurveTable;
    if (Logarithmic) {
        table = reinterpret_cast<float*>(MP_GetBuffer(MP_CURVE_TABLE_SIZE * sizeof(float)));
        if (!table)
            return -1;
    }
    // Per-pixel weights are optional. If their map cannot be allocated, the plain variant carries
    // on with a null map and so without them, while the logarithmic one gives up with -1.
    const bool perPixel = MP_GetLuminancePerPixelFlags() > 0;
    unsigned short* colmap = (perPixel || Logarithmic) ? AllocColmap(width, height) : nullptr;
    if (Logarithmic && !colmap)
        return -1;
    if (perPixel && colmap)
        MP_TMcalcColmap(0.25f, source, colmap, width, height);

    // Row 0 holds the curve, row 1 the layer effect and row 2 the shapes. BeginJob wipes the
    // record, so table and colmap are assigned further down.
    BeginJob(width, height, source, dest, params, 1, 2);
    STableFillJob fill{{points[0]}, {table}, 1, true};
    FillCurves(fill);

    SOperatorJob& job = g_OperatorJob;
    job.table = table;
    // The logarithmic variant allocates a map even when the flag is off, but then leaves it
    // unfilled. Passing null in that case keeps the tasks from reading it.
    job.colmap = perPixel ? colmap : nullptr;
    const TaskFunc task = MP_OperatorNeedsComposition(job, params) ? GainComposeTask : GainDirectTask;
    if (Logarithmic)
        MP_RunOperatorMultiPass(task, params, height);
    else
        MP_RunOperatorSinglePass(task, params, width, height);
    // The record outlives this call, so the pointer is cleared before its memory is freed.
    job.colmap = nullptr;
    MP_Free(colmap);
    return 0;
}

template <bool HSL>
int LightnessGradation(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    BeginJob(width, height, source, dest, params, 1, 2);
    // The gain flag is off: the tasks need curve(l) itself as the new lightness.
    STableFillJob fill{{params->p[0]}, {g_afCurveTable}, 1, false};
    FillCurves(fill);
    g_OperatorJob.table = g_afCurveTable;
    const TaskFunc task = MP_OperatorNeedsComposition(g_OperatorJob, params) ? LightnessComposeTask<HSL>
                                                                             : LightnessDirectTask<HSL>;
    MP_RunOperatorSinglePass(task, params, width, height);
    return 0;
}

// ---- Channel gradations -----------------------------------------------------------

void ChannelGainComposeTask(TaskFuncParams t)
{
    const float* gain = static_cast<const SOperatorJob*>(t.job)->table;
    const MP_Params* p = t.params;
    ComposeRows(t, [&](const float s[3], float e[3], size_t) {
        // All three channels use the same luminance index but each its own gain table, so a tone
        // can shift in colour as well as in brightness. The tables lie end to end: blue at level
        // 100 is entry 2 * 65536 + 100 = 131172.
        const int k = LumIndex(s, nullptr, p);
        for (int c = 0; c < 3; ++c)
            e[c] = MP_MinF(gain[c * MP_CURVE_TABLE_SIZE + k] * s[c], 1.0f);
    });
}

void ChannelGainDirectTask(TaskFuncParams t)
{
    const float* gain = static_cast<const SOperatorJob*>(t.job)->table;
    const MP_Params* p = t.params;
    PlanarRows(t, [&](auto& r, auto& g, auto& b) {
        // k is computed once, before r changes; taking it again for g or b would use a luminance
        // that is already altered.
        const auto k = LumIndex16(r, g, b, p);
        r = Lookup(gain, k) * r;
        g = Lookup(gain + MP_CURVE_TABLE_SIZE, k) * g;
        b = Lookup(gain + 2 * MP_CURVE_TABLE_SIZE, k) * b;
    });
}

template <bool Logarithmic>
int ChannelGradation(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    float points[3][12];
    CopyPoints<Logarithmic, 3>(params, points);
    // One buffer holds the three gain tables, 3 * 65536 floats. It is requested before BeginJob,
    // so a failure returns without touching the job record.
    auto* table = reinterpret_cast<float*>(MP_GetBuffer(3 * MP_CURVE_TABLE_SIZE * sizeof(float)));
    if (!table)
        return -1;
    // Rows 0 to 2 hold one curve per channel, which puts the layer effect in row 3 and the shapes
    // in row 4.
    BeginJob(width, height, source, dest, params, 3, 4);
    STableFillJob fill{{points[0], points[1], points[2]},
                       {table, table + MP_CURVE_TABLE_SIZE, table + 2 * MP_CURVE_TABLE_SIZE},
                       3,
                       true};
    FillCurves(fill);
    g_OperatorJob.table = table;
    RunComposedOrDirect(ChannelGainComposeTask, ChannelGainDirectTask, params, height);
    return 0;
}

// ---- Per-pixel colour operators -----------------------------------------------------

void NegativeComposeTask(TaskFuncParams t)
{
    ComposeRows(t, [](const float s[3], float e[3], size_t) {
        for (int c = 0; c < 3; ++c)
            e[c] = 1.0f - s[c];
    });
}

void NegativeDirectTask(TaskFuncParams t)
{
    DirectRows(t, [](const unsigned short* in, unsigned short* out) {
        // Works on the raw integers, so the result is exact and cannot leave the range: 0 gives
        // 65535 and 65535 gives 0.
        out[0] = static_cast<unsigned short>(65535 - in[0]);
        out[1] = static_cast<unsigned short>(65535 - in[1]);
        out[2] = static_cast<unsigned short>(65535 - in[2]);
    });
}

void SepiaComposeTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float* curve = job.table;
    const float* k = job.tonecolor;
    const MP_Params* p = t.params;
    ComposeRows(t, [&](const float s[3], float e[3], size_t) {
        // The curve turns luminance y into a weight w. Weight 0 keeps the pixel, weight 1 replaces
        // it by its grey y tinted with the tone colour, and values between mix the two.
        const float y = p->lumr * s[0] + p->lumg * s[1] + p->lumb * s[2];
        const float w = curve[ClampIndex(int(y * 65535.0f))];
        for (int c = 0; c < 3; ++c)
            e[c] = (1.0f - w) * s[c] + y * w * k[c];
    });
}

void SepiaDirectTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float* curve = job.table;
    const MP_Params* p = t.params;
    // Same mix as in the composing task, in integers with 14 fractional bits. A tone of 1.0
    // becomes 16383, so at full weight luminance 65535 gives 16383 * 65535 >> 14 = 65531, slightly
    // below white.
    const int64_t wr = int(p->lumr * 16384.0f), wg = int(p->lumg * 16384.0f), wb = int(p->lumb * 16384.0f);
    const int64_t k[3] = {int(job.tonecolor[0] * 16383.0f), int(job.tonecolor[1] * 16383.0f),
                          int(job.tonecolor[2] * 16383.0f)};
    DirectRows(t, [&](const unsigned short* in, unsigned short* out) {
        int64_t y = (in[0] * wr + in[1] * wg + in[2] * wb) >> 14;
        // y indexes the curve table next, so it must be limited to 0 to 65535 first.
        y = y < 0 ? 0 : (y > 65535 ? 65535 : y);
        const int64_t q = int(curve[y] * 16384.0f);
        for (int c = 0; c < 3; ++c) {
            const int64_t v = (in[c] * (16384 - q) + q * ((k[c] * y) >> 14)) >> 14;
            out[c] = static_cast<unsigned short>(v >= 65535 ? 65535 : (v < 0 ? 0 : v));
        }
    });
}

// Float tables g_afCurveTable..3 indexed by each channel's own value.
void ChannelTableComposeTask(TaskFuncParams t)
{
    ComposeRows(t, [&](const float s[3], float e[3], size_t i) {
        // The tables have one entry per 16-bit level, so the stored source value is the index and
        // the normalised s is not needed.
        const unsigned short* in = static_cast<const SOperatorJob*>(t.job)->source + i;
        e[0] = g_afCurveTable[in[0]];
        e[1] = g_afCurveTable2[in[1]];
        e[2] = g_afCurveTable3[in[2]];
        (void)s;
    });
}

// 16-bit results per level in g_aiCurveTables.
void LevelTableDirectTask(TaskFuncParams t)
{
    DirectRows(t, [](const unsigned short* in, unsigned short* out) {
        out[0] = static_cast<unsigned short>(g_aiCurveTables[0][in[0]]);
        out[1] = static_cast<unsigned short>(g_aiCurveTables[1][in[1]]);
        out[2] = static_cast<unsigned short>(g_aiCurveTables[2][in[2]]);
    });
}

// Fills the channel tables the chosen task reads and runs it.
void RunChannelTables(SChannelTableJob& tables, int ranges, MP_Params* params, int height)
{
    const bool compose = MP_OperatorNeedsComposition(g_OperatorJob, params);
    // The two tasks read different tables: the composing one needs float results for the blend
    // chain, the direct one final 16-bit levels. The choice must be made before the fill, or the
    // pass would read tables left by another operator.
    tables.levels = !compose;
    FillChannelTables(tables, ranges);
    MP_RunOperatorMultiPass(compose ? ChannelTableComposeTask : LevelTableDirectTask, params, height);
}

template <class T>
inline void Exchange(const float a[3], T& r, T& g, T& b)
{
    // Three pairwise mixes in a fixed order: red with green, red with blue, green with blue.
    // Amount 0 leaves a pair alone, 0.5 averages it and 1 swaps it, and the sum of the pair is
    // kept. With all amounts at 1, (r, g, b) ends as (b, g, r), so changing the order changes the
    // result.
    const T r1 = (1.0f - a[0]) * r + a[0] * g;
    const T g1 = (1.0f - a[0]) * g + a[0] * r;
    const T r2 = (1.0f - a[1]) * r1 + a[1] * b;
    const T b1 = (1.0f - a[1]) * b + a[1] * r1;
    const T g2 = (1.0f - a[2]) * g1 + a[2] * b1;
    const T b2 = (1.0f - a[2]) * b1 + a[2] * g1;
    // The arguments are references that the steps above still read, so they are written back only
    // at the end.
    r = r2;
    g = g2;
    b = b2;
}

void ExchangeComposeTask(TaskFuncParams t)
{
    const float* a = static_cast<const SOperatorJob*>(t.job)->exchangeamount;
    ComposeRows(t, [&](const float s[3], float e[3], size_t) {
        // Exchange works in place, so it gets a copy and the source pixel s stays intact for the
        // blend.
        e[0] = s[0];
        e[1] = s[1];
        e[2] = s[2];
        Exchange(a, e[0], e[1], e[2]);
    });
}

void ExchangeDirectTask(TaskFuncParams t)
{
    const float* a = static_cast<const SOperatorJob*>(t.job)->exchangeamount;
    PlanarRows(t, [&](auto& r, auto& g, auto& b) { Exchange(a, r, g, b); });
}

}  // namespace

// ---- Shared machinery ------------------------------------------------------------------

void MP_ComposeEffectTask(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const unsigned short* effect = job.effect;
    if (t.params->geometry_needed == 0 && MP_LayerMethodKeepsEffect(job.layertype)) {
        // Mask 1 and a keeping method: the chain is the opacity mix alone.
        const auto [first, end] = MP_BandValues(t, job.width);
        // The pointers are moved to the band's first value and the length is a count of values,
        // not pixels. The general path below would blend and mask each pixel for nothing here.
        MP_FrameMixValues(job.source + first, effect + first, job.dest + first, end - first, job.layeropa);
        return;
    }
    ComposeRows(t, [&](const float[3], float e[3], size_t i) {
        // The effect image has the layout of the source, so the same index i finds the matching
        // pixel.
        e[0] = float(effect[i]) * MP_INV65535;
        e[1] = float(effect[i + 1]) * MP_INV65535;
        e[2] = float(effect[i + 2]) * MP_INV65535;
    });
}

int MP_OperatorSinglePassBands(int width, int height)
{
    int n = MP_MT_GetBandCount();
    const int64_t pixels = int64_t(width) * int64_t(height);
    // Small images get fewer bands: 400 x 300 is 120000 pixels and runs in at most 2, 640 x 480 is
    // 307200 and runs in at most 8. From 500000 pixels on, the band count is used as it is.
    const int cap = pixels < 125000 ? 2 : (pixels < 250000 ? 4 : (pixels < 500000 ? 8 : n));
    n = n < cap ? n : cap;
    return n < 1 ? 1 : n;
}

void MP_RunOperatorSinglePass(TaskFunc func, MP_Params* params, int width, int height)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunBands(func, &t, height, MP_OperatorSinglePassBands(width, height));
    // The single pass gives no progress on the way, just this final report.
    MP_ReportKernelProgress(1.0f);
}

void MP_RunOperatorMultiPass(TaskFunc func, MP_Params* params, int height, int progressEvery)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    // A period below 1 is raised to 1, since PassProgress takes a remainder by it.
    SPassProgress progress{0, progressEvery < 1 ? 1 : progressEvery};
    MP_MT_RunOperatorPasses(func, &t, height, PassProgress, &progress);
}

void MP_BeginOperatorJob(int width, int height, const unsigned short* source, unsigned short* dest,
                         MP_Params* params, int layerRow, int geometryRow)
{
    BeginJob(width, height, source, dest, params, layerRow, geometryRow);
}

// ---- Drivers ---------------------------------------------------------------------------

namespace {

int AdjustLuminance(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    auto* table = reinterpret_cast<float*>(MP_GetBuffer(MP_CURVE_TABLE_SIZE * sizeof(float)));
    // The map is allocated even when per-pixel weights are off, and a failure of either allocation
    // ends here with -1, before the job record is touched.
    unsigned short* colmap = table ? AllocColmap(width, height) : nullptr;
    if (!colmap)
        return -1;
    const bool perPixel = MP_GetLuminancePerPixelFlags() > 0;
    if (perPixel)
        MP_TMcalcColmap(0.25f, source, colmap, width, height);
    BeginJob(width, height, source, dest, params, 8, 9);

    float x[10], y[10];
    x[0] = 0.0f;
    y[0] = 0.0f;
    // Eight parameters, from rows 0 to 7, sit at 1/9 to 8/9 between the fixed ends (0, 0) and (1,
    // 1). Row 2, for example, sets the curve at 3/9.
    for (int i = 1; i <= 8; ++i) {
        x[i] = float(i) / 9.0f;
        y[i] = params->p[i - 1][0];
    }
    x[9] = 1.0f;
    y[9] = 1.0f;
    // 65535 steps write the 65536 entries 0..65535.
    static_assert(MP_CURVE_TABLE_SIZE == 65535 + 1);
    MP_CalcCubicSplineTable(0.0f, 1.0f, MP_CURVE_TABLE_SIZE - 1, table, 10, x, y);
    // The spline values become gains below; entry 0 is set by hand because its divisor would be 0.
    table[0] = 0.0f;
    for (int i = 1; i < MP_CURVE_TABLE_SIZE; ++i)
        table[i] /= float(i) * MP_INV65535;

    SOperatorJob& job = g_OperatorJob;
    job.table = table;
    job.colmap = perPixel ? colmap : nullptr;
    RunComposedOrDirect(GainComposeTask, AdjustDirectTask, params, height);
    job.colmap = nullptr;
    MP_Free(colmap);
    return 0;
}

int Negative(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    BeginJob(width, height, source, dest, params, 0, 1);
    RunComposedOrDirect(NegativeComposeTask, NegativeDirectTask, params, height);
    return 0;
}

int Sepia(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    BeginJob(width, height, source, dest, params, 2, 3);
    STableFillJob fill{{params->p[0]}, {g_afCurveTable}, 1, false};
    FillCurves(fill);
    SOperatorJob& job = g_OperatorJob;
    const float* col = params->p[1] + 2;
    // The tone colour is shifted so that its mean is 1, which makes the tint change the hue and
    // not the average brightness. (0.6, 0.5, 0.4) has mean 0.5 and becomes (1.1, 1.0, 0.9).
    const float mu = (col[0] + col[1] + col[2]) / 3.0f;
    for (int c = 0; c < 3; ++c)
        job.tonecolor[c] = col[c] - mu + 1.0f;
    job.table = g_afCurveTable;
    RunComposedOrDirect(SepiaComposeTask, SepiaDirectTask, params, height);
    return 0;
}

int GammaColor(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    BeginJob(width, height, source, dest, params, 3, 4);
    SChannelTableJob tables{};
    for (int c = 0; c < 3; ++c)
        tables.a[c] = g_OperatorJob.channelexponent[c] = (1.0f - params->p[c][0]) * 1.99f + 0.005f;
    const int threads = MP_GetThreadCount();
    RunChannelTables(tables, threads < 1 ? 1 : threads, params, height);
    return 0;
}

int SigmoidColor(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    BeginJob(width, height, source, dest, params, 6, 7);
    // The curve depends on the channel value alone: tabulated per level.
    SChannelTableJob tables{};
    tables.kind = 1;
    for (int c = 0; c < 3; ++c) {
        // Slider 0.5 is neutral for the exponent, with 1.5 and 0.5 at the ends. The steepness runs
        // from 1 to 4 for sliders of 0 to 1, so it does not reach 0, where the sigmoid's span
        // would vanish.
        tables.a[c] = g_OperatorJob.channelexponent[c] = (1.0f - params->p[2 * c][0]) + 0.5f;
        tables.b[c] = params->p[2 * c + 1][0] * 3.0f + 1.0f;
    }
    RunChannelTables(tables, TableRanges(), params, height);
    return 0;
}

int ColorBalance(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    BeginJob(width, height, source, dest, params, 3, 4);
    float eps[3], d[3];
    for (int c = 0; c < 3; ++c) {
        eps[c] = (1.0f - params->p[c][0]) * 1.99f + 0.005f;
        // How far each channel is from neutral. All three distances are needed before the next
        // loop can combine them.
        d[c] = std::fabs(1.0f - eps[c]);
    }
    SChannelTableJob tables{};
    for (int c = 0; c < 3; ++c) {
        // Each channel's exponent is lowered by half of what the other two moved, whichever way
        // they went. Red at 0.25 with the others at 0.5 gives red 1.4975 and green and blue about
        // 0.751, so red darkens while the others brighten.
        const float g = eps[c] - (d[(c + 1) % 3] + d[(c + 2) % 3]) * 0.5f;
        // The subtraction can go below 0, as with all sliders at 1, where it gives -0.99. The
        // clamp matters because a negative exponent would make level 0 infinite.
        tables.a[c] = g_OperatorJob.channelexponent[c] = MP_ClampF(g, 0.0f, 4.0f);
    }
    RunChannelTables(tables, TableRanges(), params, height);
    return 0;
}

int ColorExchange(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    BeginJob(width, height, source, dest, params, 3, 4);
    // Set after BeginJob, which zeroes the amounts; both exchange tasks read them from the record.
    for (int c = 0; c < 3; ++c)
        g_OperatorJob.exchangeamount[c] = params->p[c][0];
    RunComposedOrDirect(ExchangeComposeTask, ExchangeDirectTask, params, height);
    return 0;
}

}  // namespace

// The driver entry: bad arguments do nothing; the body runs under the operator lock.
#define MP_GRADATION_DRIVER(fn, body)                                                                   \
    int fn(int width, int height, unsigned short* source, unsigned short* dest, int, int, MP_Params* params) \
    {                                                                                                   \
        if (!Valid(width, height, source, dest, params))                                                \
            return 0;                                                                                   \
        MP_OperatorLock lock;                                                                           \
        return body(width, height, source, dest, params);                                               \
    }

// The template argument picks the variant: logarithmic or plain, HSL or HSV. The lock is held from
// the job reset to the last pass because the job record and curve tables are shared. Rejected
// arguments return 0 just like success, while a failed allocation in a body returns -1.
MP_GRADATION_DRIVER(MP_calcPixelGradationLagrange, LuminanceGradation<false>)
MP_GRADATION_DRIVER(MP_calcPixelLogGradationLagrange, LuminanceGradation<true>)
MP_GRADATION_DRIVER(MP_calcPixelGradationHSLLagrange, LightnessGradation<true>)
MP_GRADATION_DRIVER(MP_calcPixelGradationHSVLagrange, LightnessGradation<false>)
MP_GRADATION_DRIVER(MP_calcPixelAdjustLuminance, AdjustLuminance)
MP_GRADATION_DRIVER(MP_calcPixelColorGradation, ChannelGradation<false>)
MP_GRADATION_DRIVER(MP_calcPixelLogColorGradation, ChannelGradation<true>)
MP_GRADATION_DRIVER(MP_calcPixelNegative, Negative)
MP_GRADATION_DRIVER(MP_calcPixelSepia, Sepia)
MP_GRADATION_DRIVER(MP_calcPixelGammaColor, GammaColor)
MP_GRADATION_DRIVER(MP_calcPixelSigmoidColor, SigmoidColor)
MP_GRADATION_DRIVER(MP_calcPixelColorBalance, ColorBalance)
MP_GRADATION_DRIVER(MP_calcPixelColorExchange, ColorExchange)
