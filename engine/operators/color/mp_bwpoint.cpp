// Black and white points: the levels job.level[0] .. job.level[1] stretched
// linearly onto the 16-bit range through 65536-entry tables.

#include "engine/operators/color/mp_color.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

namespace {

constexpr std::uint64_t kTableBytes = MP_CURVE_TABLE_SIZE * sizeof(unsigned short);

// Fallback for levels that do not rise: the identity, or for the RGB point
// (whose levels always rise) a scale of 1.
enum EStretchFallback
{
    eSF_IDENTITY = 0,
    eSF_UNIT_SCALE,
};

void FillStretch(const MP_OperatorJob& job, int first, int end)
{
    const float lo = job.level[0], d = job.level[1] - job.level[0];
    if (!(d > 0.0f) && job.tablekind == eSF_IDENTITY) {
        for (int i = first; i < end; ++i)
            job.table16[i] = static_cast<unsigned short>(i);
        return;
    }
    const float k = d > 0.0f ? 1.0f / d : 1.0f;
    for (int i = first; i < end; ++i) {
        const float v = k * (static_cast<float>(i) * MP_INV65535 - lo);
        job.table16[i] = MP_UnitStore(v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f);
    }
}

// Level of a slider: black p * 0.499, white p * 0.499 + 0.501.
float BlackLevel(const MP_Params* p, int row)
{
    return MP_SliderValue(p, row) * 0.499f;
}

float WhiteLevel(const MP_Params* p, int row)
{
    return MP_SliderValue(p, row) * 0.499f + 0.501f;
}

// Starts a stretch run: the job with the table and the levels lo .. hi.
void BeginStretch(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                  int blendRow, int geometryRow, unsigned short* table, float lo, float hi)
{
    MP_FrameBeginJob(width, height, source, dest, params, blendRow, geometryRow);
    g_OperatorJob.table16 = table;
    g_OperatorJob.level[0] = lo;
    g_OperatorJob.level[1] = hi;
}

// Plain worker of the RGB point: each channel through its own table.
void ApplyRGBTablesBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    const unsigned short* tab = job.table16;
    for (std::size_t i = first; i < end; i += 3) {
        job.dest[i] = tab[job.source[i]];
        job.dest[i + 1] = tab[MP_CURVE_TABLE_SIZE + job.source[i + 1]];
        job.dest[i + 2] = tab[2 * MP_CURVE_TABLE_SIZE + job.source[i + 2]];
    }
}

// Full worker: the table result of each channel through the blend chain;
// tableStep 0 puts all channels through one table, MP_CURVE_TABLE_SIZE
// through their own.
template <int TableStep>
void StretchBlendBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
        const unsigned short* s =
            job.source + (static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + static_cast<std::size_t>(x)) * 3;
        for (int c = 0; c < 3; ++c)
            F[c] = static_cast<float>(job.table16[c * TableStep + s[c]]) * MP_INV65535;
        return 1.0f;
    });
}

// The stretch of the levels in the job over one table, then the pass through
// the full worker (blend chain, shapes) or the plain one.
void RunStretch(MP_Params* params, int height)
{
    MP_RunTableTask(MP_FillStretchTable, params, MP_GetThreadCount());
    const bool full = MP_OperatorNeedsComposition(g_OperatorJob, params);
    MP_RunPointPass(full ? StretchBlendBand<0> : MP_ApplyTableBand, params, height);
}

}  // namespace

void MP_FillStretchTable(TaskFuncParams t)
{
    FillStretch(*static_cast<const MP_OperatorJob*>(t.job), t.y0, t.y1);
}

void MP_ApplyTableBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; ++i)
        job.dest[i] = job.table16[job.source[i]];
}

void MP_ApplyTableHalfBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; ++i) {
        const unsigned v = job.source[i];
        job.dest[i] = static_cast<unsigned short>((job.table16[v] + v) >> 1);
    }
}

namespace {

// Entry check, operator lock and the scratch table of the point drivers; -1
// without the table, else the frame's abort code after body(table).
template <class Body>
int ScratchTableDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                       std::size_t bytes, Body body)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    unsigned short* table = MP_GetBuffer(bytes);
    if (!table)
        return -1;
    body(table);
    return MP_FrameAbortCode();
}

}  // namespace

int MP_calcPixelbwpoint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    auto* table = static_cast<unsigned short*>(MP_Alloc(kTableBytes));
    if (!table)
        return -1;
    BeginStretch(width, height, source, dest, params, -1, -1, table, params->lummin, params->lummax);
    MP_RunTableTask(MP_FillStretchTable, params);
    MP_RunPointPass(MP_ApplyTableBand, params, height);
    MP_Free(table);
    return MP_FrameAbortCode();
}

int MP_calcHalfBWPoint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    return ScratchTableDriver(width, height, source, dest, params, kTableBytes, [&](unsigned short* table) {
        BeginStretch(width, height, source, dest, params, -1, -1, table, params->lummin, params->lummax);
        MP_RunTableTask(MP_FillStretchTable, params);
        MP_RunPointPass(MP_ApplyTableHalfBand, params, height);
    });
}

// The manual and RGB points keep their slider levels in the job record: the
// caller's lummin/lummax stay as they were for a later automatic point.
int MP_calcPixelmanualbwpoint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return ScratchTableDriver(width, height, source, dest, params, kTableBytes, [&](unsigned short* table) {
        BeginStretch(width, height, source, dest, params, 2, 3, table, BlackLevel(params, 0), WhiteLevel(params, 1));
        RunStretch(params, height);
        MP_ReportKernelProgress(1.0f);
    });
}

int MP_calcPixelautomaticbwpoint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    return ScratchTableDriver(width, height, source, dest, params, kTableBytes, [&](unsigned short* table) {
        BeginStretch(width, height, source, dest, params, 0, 1, table, params->lummin, params->lummax);
        RunStretch(params, height);
    });
}

int MP_calcPixelManualRGBpoint(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    return ScratchTableDriver(width, height, source, dest, params, 3 * kTableBytes, [&](unsigned short* tables) {
        BeginStretch(width, height, source, dest, params, 6, 7, tables, 0.0f, 0.0f);
        MP_OperatorJob& job = g_OperatorJob;
        job.tablekind = eSF_UNIT_SCALE;
        for (int c = 0; c < 3; ++c) {
            job.table16 = tables + static_cast<std::size_t>(c) * MP_CURVE_TABLE_SIZE;
            job.level[0] = BlackLevel(params, 2 * c);
            job.level[1] = WhiteLevel(params, 2 * c + 1);
            MP_RunTableTask(MP_FillStretchTable, params, MP_GetThreadCount());
        }
        job.table16 = tables;
        const bool full = MP_OperatorNeedsComposition(job, params);
        MP_RunPointPass(full ? StretchBlendBand<MP_CURVE_TABLE_SIZE> : ApplyRGBTablesBand, params, height);
    });
}
