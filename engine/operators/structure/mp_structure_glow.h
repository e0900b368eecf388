#pragma once
// Glow module: the luminance plane, the glow field (horizontal gradient,
// relative contrast, vertical gradient) and the walks of the Kirlian glow,
// the flow smoothers, fire and smoke that follow it. The drivers share the
// module's job record g_GlowJob and the run values in g_GlowRun.

#include "engine/imaging/mp_blur.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/operators/tonemapping/mp_tm_light.h"
#include "engine/runtime/mp_memory.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Float luminance plane ((wr R + wg G + wb B) >> 14) * k of job.source into
// job.lummap.
inline void (&MP_calcLuminanceBand)(TaskFuncParams) = MP_FillLuminanceMapBand;
// Box blur of channels 0 and 2 of an RGB48 buffer (channel 1 untouched).
inline constexpr auto& MP_MT_BlurRGB48BufferSymmetric = MP_MT_BlurRGB48BufferChannels02;

// Offset weight tables for the offsets -500..500 (index 500 + i): the signed
// weight Ws(i) = sign(i) R / (|i| + 1) and Wa(i) = |Ws(i)|.
constexpr int MP_GLOW_TABLE_REACH = 500;
extern float MP_GlowWs[2 * MP_GLOW_TABLE_REACH + 1];
extern float MP_GlowWa[2 * MP_GLOW_TABLE_REACH + 1];
void MP_GlowFillOffsetTables(int radius);

// Footprint radius max(1, trunc(psf * 25 * ukm)), limited to 499 so that the
// footprint's half-widths (up to R + 1) stay inside the tables.
int MP_GlowRadius(const MP_Params* params);

// Rows [y0, y1) of the glow field into job.dest from job.source (centre) and
// job.lummap (neighbours); radius job.kernelsize, half-widths from params->lx.
void MP_calcGlowFieldBand(TaskFuncParams t);

// Clears g_GlowJob and fills size, images, layer method and opacity of combo
// row comboRow (none for < 0) and the geometry row.
void MP_GlowBeginJob(int width, int height, const unsigned short* source, unsigned short* dest,
                     const MP_Params* params, int comboRow, int geometryRow);

// Shared steps of every glow driver on `image`: luminance plane into `lum`,
// offset tables for radius, field pass into `field`; then, when blurRadius > 0,
// the field smoothing (its failure leaves the field unblurred). Uses g_GlowJob.
void MP_GlowBuildField(int width, int height, const unsigned short* image, float* lum, unsigned short* field,
                       MP_Params* params, int radius, int blurRadius);

// Number of successive multiplications of w0 by q until the product falls
// below 0.0001, counting that one, at most limit.
int MP_GlowStepLimit(float w0, float q, int limit);

// Walk form: fixed point (15 fractional bits) when both sides are below
// 32767, else single precision. Test seam: force != 0 takes the float form
// for every size.
void MP_GlowForceFloatWalk(int force);
bool MP_GlowUseFloatWalk(int width, int height);

// Lossless accumulation: sums of values in 64-bit fixed point with 32
// fractional bits, exact in any order, so the totals depend neither on the
// order of the adds nor on how the work is cut.
constexpr float MP_GLOW_ACC_ONE = 4294967296.0f;
inline float MP_GlowAccValue(std::int64_t v)
{
    return static_cast<float>(static_cast<double>(v) * (1.0 / 4294967296.0));
}

// A task's own stretch [first, first + count) of the values of an
// accumulation buffer: adds inside it go plainly into `cells`, the others
// atomically into `shared`. MP_GlowAccMerge adds the cells into the shared
// buffer and clears them. The sums wrap modulo 2^64 like the atomic adds, so
// the totals are the same bits however the adds are split. A window whose
// cells are the shared buffer itself (one task alone) is never merged.
struct MP_GlowAccWindow
{
    std::uint64_t* cells;
    std::int64_t* shared;
    std::size_t first, count;
};
inline void MP_GlowAccPut(const MP_GlowAccWindow& win, std::size_t index, float v)
{
    const auto q = static_cast<std::int64_t>(v * MP_GLOW_ACC_ONE);
    const std::size_t k = index - win.first;
    if (k < win.count)
        win.cells[k] += static_cast<std::uint64_t>(q);
    else if (q != 0)
        std::atomic_ref<std::int64_t>(win.shared[index]).fetch_add(q, std::memory_order_relaxed);
}
// The whole buffer of n values as a window (the only task writing it).
inline MP_GlowAccWindow MP_GlowAccWhole(std::int64_t* acc, std::size_t n)
{
    return {reinterpret_cast<std::uint64_t*>(acc), acc, 0, n};
}
void MP_GlowAccMerge(const MP_GlowAccWindow& win);

// The margin, at most `margin`, that keeps `tasks` windows of block + 2
// margin lines of lineBytes bytes within 512 MB (0 when even that is over).
int MP_GlowWindowMargin(int tasks, int block, int margin, std::size_t lineBytes);
// Window blocks of `tasks` windows of `values` values each, cleared; null
// for one task (it adds into the buffer itself) and when the block fails
// (*failed set).
std::uint64_t* MP_GlowAccWindows(int tasks, std::size_t values, MP_Params* params, bool* failed);
// Zeroes `bytes` bytes of block on row bands.
void MP_GlowClear(void* block, std::size_t bytes, MP_Params* params);
// Task `task`'s window over the lines [l0 - margin, l1 + margin) (clipped to
// `lines`) of acc, line after line of lineValues values; the whole of acc
// when windows is null.
MP_GlowAccWindow MP_GlowAccLines(std::int64_t* acc, std::uint64_t* windows, std::size_t windowValues, int task,
                                 int lines, std::size_t lineValues, int l0, int l1, int margin);

// Runs func on `tasks` tasks (task_index 0..tasks-1) over the lines (rows or columns)
// [0, lines), cut into blocks of blockLines that go to the tasks as they come
// free: passes of 8 blocks a task, progress lines done / lines after each.
// A task takes blocks [l0, l1) with MP_GlowNextBlock until it returns false
// (also once an abort is asked for).
void MP_GlowRunBlocks(TaskFunc func, MP_Params* params, int tasks, int lines, int blockLines);
bool MP_GlowNextBlock(int& l0, int& l1);

// Progress of the pre-pass: the scale narrows to a tenth for the pre-pass,
// then the rest reports into the remaining 90 %. Restores the caller's values.
class MP_GlowProgressSplit
{
public:
    MP_GlowProgressSplit();
    ~MP_GlowProgressSplit();
    void AfterPrePass();
    MP_GlowProgressSplit(const MP_GlowProgressSplit&) = delete;
    MP_GlowProgressSplit& operator=(const MP_GlowProgressSplit&) = delete;

private:
    float m_offset, m_scale;
};

// Pre-pass parameter record: copy of the caller's with p[0][0] = radius,
// p[1][0] = second, row 2 the flat spline at 1, row 3 normal method at full
// opacity and row 4 zeroed (no shapes).
MP_Params MP_GlowPrePassParams(const MP_Params* params, float radius, float second);

// Walk position and velocity in units of 1/32768 pixel (fixed) or pixels
// (float). Velocity changes come as whole units of 1/32768 pixel in both
// forms, so that the two agree while positions stay small.
struct MP_GlowFixedWalk
{
    std::int64_t px, py, vx, vy;
    void Start(float x, float y, std::int32_t qvx, std::int32_t qvy)
    {
        px = static_cast<std::int64_t>(x * 32768.0f);
        py = static_cast<std::int64_t>(y * 32768.0f);
        vx = qvx;
        vy = qvy;
    }
    int X() const { return static_cast<int>(px >> 15); }
    int Y() const { return static_cast<int>(py >> 15); }
    bool Inside(int w, int h) const
    {
        return px >= 0 && py >= 0 && (px >> 15) < w && (py >> 15) < h;
    }
    void Push(std::int32_t qx, std::int32_t qy)
    {
        vx += qx;
        vy += qy;
    }
    void Move()
    {
        px += vx;
        py += vy;
    }
};

struct MP_GlowFloatWalk
{
    float px, py, vx, vy;
    void Start(float x, float y, std::int32_t qvx, std::int32_t qvy)
    {
        px = x;
        py = y;
        vx = static_cast<float>(qvx) * (1.0f / 32768.0f);
        vy = static_cast<float>(qvy) * (1.0f / 32768.0f);
    }
    int X() const { return static_cast<int>(std::floor(px)); }
    int Y() const { return static_cast<int>(std::floor(py)); }
    bool Inside(int w, int h) const
    {
        return px >= 0.0f && py >= 0.0f && px < static_cast<float>(w) && py < static_cast<float>(h);
    }
    void Push(std::int32_t qx, std::int32_t qy)
    {
        vx += static_cast<float>(qx) * (1.0f / 32768.0f);
        vy += static_cast<float>(qy) * (1.0f / 32768.0f);
    }
    void Move()
    {
        px += vx;
        py += vy;
    }
};

// A velocity change in whole units of 1/32768 pixel, truncated toward zero
// and limited to +-2^30.
inline std::int32_t MP_GlowUnits(float v)
{
    const float u = v * 32768.0f;
    return u > 1073741824.0f ? 1073741824 : (u < -1073741824.0f ? -1073741824 : static_cast<std::int32_t>(u));
}

// Rows [y0, y1) of the RGB48 image `from` (width x height) into the
// column-major image `to` (index x * height + y); run with g_GlowJob.
void MP_GlowTranspose(const unsigned short* from, unsigned short* to, int width, int height, MP_Params* params);

// The int64 sums of an accumulation buffer of n values turned into floats in
// the same memory (the first 4 n bytes), in order.
float* MP_GlowAccToFloat(std::int64_t* acc, std::size_t n);

// Task t's contiguous share [begin, end) of n items among count tasks. The
// walks of neighbouring pixels overlap, so tasks that take neighbouring
// pixels would add into the same cache lines; contiguous shares keep them
// apart (the sums do not depend on the cut).
inline void MP_GlowTaskShare(int n, int t, int count, int& begin, int& end)
{
    const long long c = count > 0 ? count : 1;
    begin = static_cast<int>(static_cast<long long>(n) * t / c);
    end = static_cast<int>(static_cast<long long>(n) * (t + 1) / c);
}
