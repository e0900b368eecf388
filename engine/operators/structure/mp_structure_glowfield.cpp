// Glow module: the shared analysis of the Kirlian glow, the flow smoothers,
// fire and smoke. The luminance plane, the offset weight tables and the glow
// field band, the field smoothing and the small helpers of the walks.

#include "engine/operators/structure/mp_structure_glow.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cstring>

// Turns the luminance differences between a pixel and its neighbours into a three-channel field,
// and supplies the helpers the streak walks build on. A driver calls MP_GlowBeginJob first,
// because MP_GlowBuildField borrows the job's image pointers and puts them back afterwards. The
// passes get their arguments through file-level records and g_GlowJob, filled before the pass
// starts, so two drivers must not run at once. Walk tasks draw blocks from one shared counter, add
// into their own windows and merge these into the common sums.
float MP_GlowWs[2 * MP_GLOW_TABLE_REACH + 1];
float MP_GlowWa[2 * MP_GLOW_TABLE_REACH + 1];

namespace {

std::atomic<int> s_forceFloatWalk{0};

}  // namespace

void MP_GlowForceFloatWalk(int force)
{
    s_forceFloatWalk.store(force);
}

bool MP_GlowUseFloatWalk(int width, int height)
{
    return s_forceFloatWalk.load() != 0 || width >= 32767 || height >= 32767;
}

// The two tables are shared by every band, so they have to be filled before a field pass starts.
// With radius 10, offset 4 gets 10 / 5 = 2 and offset -4 gets -2, both 2 in MP_GlowWa.
void MP_GlowFillOffsetTables(int radius)
{
    const float r = static_cast<float>(radius);
    for (int i = -MP_GLOW_TABLE_REACH; i <= MP_GLOW_TABLE_REACH; ++i) {
        const float s = MP_Sign(static_cast<float>(i)) * r / static_cast<float>(std::abs(i) + 1);
        MP_GlowWs[MP_GLOW_TABLE_REACH + i] = s;
        MP_GlowWa[MP_GLOW_TABLE_REACH + i] = std::fabs(s);
    }
}

// The float is cast only when it lies between 1 and 499, so the conversion cannot overflow. A
// product of 12.5 gives 12, one of 600 gives 499.
int MP_GlowRadius(const MP_Params* params)
{
    const float v = params->previewscalingfactor * 25.0f * params->unit_kernel_multiplier;
    // NaN and negative factors read as radius 1.
    const int r = v > 1.0f ? (v < 499.0f ? static_cast<int>(v) : 499) : 1;
    return r;
}

void MP_calcGlowFieldBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const int w = job.width, h = job.height, R = job.kernelsize;
    const float* L = job.lummap;
    const float k = MP_INV65535;
    // Pointing at the middle entry lets signed offsets index the tables directly, valid from -500
    // to 500.
    const float* Ws = MP_GlowWs + MP_GLOW_TABLE_REACH;
    const float* Wa = MP_GlowWa + MP_GLOW_TABLE_REACH;
    for (int y = t.y0; y < t.y1; ++y) {
        // The footprint is cut at the image border. The sums below are divided by the weights and
        // counts actually visited, so border pixels need no padding.
        const int dy0 = std::max(-R, -y), dy1 = std::min(R, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            const unsigned short* px = job.source + i * 3;
            // The centre is computed from job.source and the neighbours come from job.lummap, so
            // both must describe the same image.
            const float Lc = (static_cast<float>(px[1]) * k) * p->lumg + (static_cast<float>(px[0]) * k) * p->lumr +
                             (static_cast<float>(px[2]) * k) * p->lumb;
            float sx = 0.0f, wx = 0.0f, sy = 0.0f, wy = 0.0f, st = 0.0f;
            int m = 0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                // A record filled by hand can hold any half-width: keep it inside the tables.
                const int hw = std::clamp<int>(p->lx[MP_MAX_KERNEL_HEIGHT + dy], 0, MP_GLOW_TABLE_REACH);
                const int dx0 = std::max(-hw, -x), dx1 = std::min(hw, w - 1 - x);
                if (dx1 < dx0)
                    continue;
                // A negative dy wraps in the unsigned sum and comes out right again, because dy0
                // keeps the row inside the image.
                const float* row = L + (i + static_cast<std::ptrdiff_t>(dy) * w);
                float sr = 0.0f;
                for (int dx = dx0; dx <= dx1; ++dx) {
                    const float d = Lc - row[dx];
                    sx += d * Ws[dx];
                    wx += Wa[dx];
                    sr += d;
                }
                const int n = dx1 - dx0 + 1;
                st += sr;
                // The vertical weight is the same along a row, so the row's sum is weighted once
                // instead of each pixel.
                sy += sr * Ws[dy];
                m += n;
                wy += static_cast<float>(n) * Wa[dy];
            }
            // The radius scales both sums and cancels here, leaving a weighted mean difference
            // times 10. A mean of 0.02 gives 0.2 and is stored as 0.7; values above 0.5 mean the
            // image gets darker to the right.
            const float gx = wx > 0.0f ? sx * 10.0f / wx : sx;
            const float gy = wy > 0.0f ? sy * 10.0f / wy : sy;
            // Mean difference relative to the centre, with 0.5 as neutral; the 0.001 keeps black
            // pixels from dividing by zero. For Lc = 0.5 and a mean of 0.1 the result is about
            // 0.6.
            const float c = st / (Lc + 0.001f) * (1.0f / static_cast<float>(std::max(1, m))) * 0.5f + 0.5f;
            unsigned short* out = job.dest + i * 3;
            const float v[3] = {gx + 0.5f, c, gy + 0.5f};
            for (int ch = 0; ch < 3; ++ch) {
                // Written so that NaN fails the first comparison and is stored as 0.
                const float u = v[ch] > 0.0f ? (v[ch] < 1.0f ? v[ch] : 1.0f) : 0.0f;
                out[ch] = MP_UnitStore(u);
            }
        }
    }
}

void MP_GlowBeginJob(int width, int height, const unsigned short* source, unsigned short* dest,
                     const MP_Params* params, int comboRow, int geometryRow)
{
    SOperatorJob& job = g_GlowJob;
    // Fields not set below, such as lummap and kernelsize, start at zero instead of keeping a
    // previous driver's values.
    std::memset(static_cast<void*>(&job), 0, sizeof job);
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    job.layeropa = 1.0f;
    job.geometryrow = geometryRow;
    if (comboRow < 0)
        return;
    const float mode = params->p[comboRow][0];
    // The limit comes before the cast, and NaN or negative modes become 0.
    job.layertype = mode > 0.0f ? static_cast<int>(mode < 1000.0f ? mode : 1000.0f) : 0;
    const float opacity = params->p[comboRow][1];
    // The parameter is a percentage: 40 becomes 0.4, anything from 100 up becomes 1, and NaN
    // becomes 0.
    job.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;
}

void MP_GlowBuildField(int width, int height, const unsigned short* image, float* lum, unsigned short* field,
                       MP_Params* params, int radius, int blurRadius)
{
    SOperatorJob& job = g_GlowJob;
    // Kept because the passes below need other images in the job; the driver's later output pass
    // expects its own pair again.
    const unsigned short* source = job.source;
    unsigned short* dest = job.dest;
    job.source = image;
    job.lummap = lum;
    // Has to finish before the field pass, which reads neighbours from rows outside its own band.
    MP_StructureRunSinglePass(MP_calcLuminanceBand, params, &job, height);
    MP_GlowFillOffsetTables(radius);
    job.dest = field;
    job.kernelsize = radius;
    MP_StructureRunPasses(MP_calcGlowFieldBand, params, &job, height, eSC_NONE);
    job.source = source;
    job.dest = dest;
    // Works in place on the field. The contrast channel stays unblurred, so only the directions
    // are smoothed.
    if (blurRadius > 0)
        MP_MT_BlurRGB48BufferSymmetric(5 * blurRadius, 5, width, height, field, field, 6, 6);
}

// With w0 = 0.001 and q = 0.5 the products are 0.0005, 0.00025, 0.000125 and 0.0000625, so the
// result is 4. A q of 1 or more with a w0 above the threshold runs to the limit.
int MP_GlowStepLimit(float w0, float q, int limit)
{
    float w = w0;
    for (int n = 1; n <= limit; ++n) {
        w = w * q;
        // The negated comparison also ends the loop on NaN.
        if (!(w >= 0.0001f))
            return n;
    }
    return limit;
}

MP_GlowProgressSplit::MP_GlowProgressSplit()
    : m_offset(g_fKernelProgressOffset), m_scale(g_fKernelProgressScale)
{
    g_fKernelProgressScale *= 0.1f;
}

// From offset 0 and scale 1 this gives offset 0.1 and scale 0.9.
void MP_GlowProgressSplit::AfterPrePass()
{
    // From the values before the pre-pass: a pre-pass may leave the globals moved.
    const float narrowed = m_scale * 0.1f;
    g_fKernelProgressOffset = m_offset + narrowed;
    g_fKernelProgressScale = narrowed * 9.0f;
}

// Restoring in the destructor covers every return path of a driver, early failures included.
MP_GlowProgressSplit::~MP_GlowProgressSplit()
{
    g_fKernelProgressOffset = m_offset;
    g_fKernelProgressScale = m_scale;
}

MP_Params MP_GlowPrePassParams(const MP_Params* params, float radius, float second)
{
    MP_Params copy = *params;
    copy.p[0][0] = radius;
    copy.p[1][0] = second;
    for (int i = 0; i < 6; ++i) {
        copy.p[2][2 * i] = 0.2f * static_cast<float>(i);
        copy.p[2][2 * i + 1] = 1.0f;
    }
    copy.p[3][0] = 0.0f;
    copy.p[3][1] = 100.0f;
    std::memset(copy.p[4], 0, sizeof copy.p[4]);
    copy.geometry_needed = 0;
    return copy;
}

namespace {

struct SGlowTranspose
{
    const unsigned short* from;
    unsigned short* to;
    int width, height;
};
SGlowTranspose s_transpose;

// Each source pixel has its own target, so bands never write the same element. In a 4 x 3 image,
// pixel (2, 1) is read at index 6 and written at 2 * 3 + 1 = 7. The two buffers must not overlap.
void GlowTransposeBand(TaskFuncParams t)
{
    const SGlowTranspose& j = s_transpose;
    const std::size_t w = static_cast<std::size_t>(j.width), h = static_cast<std::size_t>(j.height);
    for (int y = t.y0; y < t.y1; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const unsigned short* a = j.from + (static_cast<std::size_t>(y) * w + x) * 3;
            unsigned short* b = j.to + (x * h + static_cast<std::size_t>(y)) * 3;
            b[0] = a[0];
            b[1] = a[1];
            b[2] = a[2];
        }
}

}  // namespace

void MP_GlowTranspose(const unsigned short* from, unsigned short* to, int width, int height, MP_Params* params)
{
    s_transpose = {from, to, width, height};
    MP_StructureRunSinglePass(GlowTransposeBand, params, &g_GlowJob, height);
    s_transpose = {};
}

// The sums are gone afterwards, and the returned pointer is the same block as acc, so it must be
// freed only once.
float* MP_GlowAccToFloat(std::int64_t* acc, std::size_t n)
{
    // Value i is read (bytes 8i..8i+8) before float i is written (bytes
    // 4i..4i+4), which never reaches a value not yet read.
    auto* bytes = reinterpret_cast<unsigned char*>(acc);
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t v;
        std::memcpy(&v, bytes + i * 8, 8);
        const float f = MP_GlowAccValue(v);
        std::memcpy(bytes + i * 4, &f, 4);
    }
    return reinterpret_cast<float*>(acc);
}

void MP_GlowAccMerge(const MP_GlowAccWindow& win)
{
    // Without this exit a window lying on the shared buffer would add each sum to itself and then
    // set it to zero.
    if (win.cells == reinterpret_cast<std::uint64_t*>(win.shared + win.first))
        return;
    for (std::size_t k = 0; k < win.count; ++k) {
        const std::uint64_t v = win.cells[k];
        if (v == 0)
            continue;
        // Atomic because windows of neighbouring blocks overlap by their margins and other tasks
        // may be adding to the same values.
        std::atomic_ref<std::int64_t>(win.shared[win.first + k])
            .fetch_add(static_cast<std::int64_t>(v), std::memory_order_relaxed);
        // The task uses the same cells for its next block, which covers other lines.
        win.cells[k] = 0;
    }
}

namespace {

struct SGlowClear
{
    unsigned char* block;
    std::size_t bytes;
};
SGlowClear s_clear;

constexpr int kGlowClearPieces = 64;

void GlowClearBand(TaskFuncParams t)
{
    const SGlowClear& c = s_clear;
    // Neighbouring bands compute their common edge with the same formula, so no byte is missed or
    // cleared twice. For 100 bytes, piece 1 covers bytes 1 to 2, and the end of piece 64 is
    // exactly 100.
    const std::size_t a = c.bytes * static_cast<std::size_t>(t.y0) / kGlowClearPieces;
    const std::size_t b = c.bytes * static_cast<std::size_t>(t.y1) / kGlowClearPieces;
    std::memset(c.block + a, 0, b - a);
}

}  // namespace

void MP_GlowClear(void* block, std::size_t bytes, MP_Params* params)
{
    s_clear = {static_cast<unsigned char*>(block), bytes};
    MP_StructureRunSinglePass(GlowClearBand, params, &g_GlowJob, kGlowClearPieces);
    s_clear = {};
}

// With 16 tasks, blocks of 8 and 144000 bytes a line, about 233 lines fit per task, so a wanted
// margin of 128 becomes 112.
int MP_GlowWindowMargin(int tasks, int block, int margin, std::size_t lineBytes)
{
    const double budget = 512.0 * 1024.0 * 1024.0;
    const double perLine = static_cast<double>(std::max<std::size_t>(1, lineBytes));
    const double lines = budget / (static_cast<double>(std::max(1, tasks)) * perLine);
    const double fit = std::floor((lines - static_cast<double>(block)) * 0.5);
    return fit >= static_cast<double>(margin) ? margin : (fit > 0.0 ? static_cast<int>(fit) : 0);
}

std::uint64_t* MP_GlowAccWindows(int tasks, std::size_t values, MP_Params* params, bool* failed)
{
    *failed = false;
    if (tasks <= 1)
        return nullptr;
    const std::uint64_t bytes = static_cast<std::uint64_t>(tasks) * values * 8;
    auto* windows = static_cast<std::uint64_t*>(MP_Alloc(bytes));
    if (!windows) {
        *failed = true;
        return nullptr;
    }
    // The cells must start at zero, since the merge adds whatever they hold. The caller owns the
    // block and frees it.
    MP_GlowClear(windows, static_cast<std::size_t>(bytes), params);
    return windows;
}

MP_GlowAccWindow MP_GlowAccLines(std::int64_t* acc, std::uint64_t* windows, std::size_t windowValues, int task,
                                 int lines, std::size_t lineValues, int l0, int l1, int margin)
{
    if (!windows)
        return MP_GlowAccWhole(acc, static_cast<std::size_t>(lines) * lineValues);
    const int a = std::max(0, l0 - margin), b = std::min(lines, l1 + margin);
    const std::size_t count = static_cast<std::size_t>(b - a) * lineValues;
    // The count is capped at the task's slot, so a window cannot run into the next task's cells;
    // values beyond it take the atomic path.
    return {windows + static_cast<std::size_t>(task) * windowValues, acc, static_cast<std::size_t>(a) * lineValues,
            std::min(count, windowValues)};
}

namespace {

struct SGlowBlocks
{
    std::atomic<int> next{0};
    int count = 0, first = 0, end = 0, size = 1;
};
SGlowBlocks s_blocks;

}  // namespace

void MP_GlowRunBlocks(TaskFunc func, MP_Params* params, int tasks, int lines, int blockLines)
{
    const int threads = std::max(1, tasks);
    const int size = std::max(1, blockLines);
    const int blocks = (lines + size - 1) / size;
    const int perPass = 8 * threads;
    for (int b = 0; b < blocks; b += perPass) {
        SGlowBlocks& s = s_blocks;
        s.next.store(0, std::memory_order_relaxed);
        s.count = std::min(perPass, blocks - b);
        s.first = b * size;
        s.end = std::min(lines, (b + perPass) * size);
        s.size = size;
        // s_blocks is rewritten for the next pass, so all tasks must have ended when this returns.
        MP_StructureRunIndexPass(func, params, &g_GlowJob, s.first, s.end, threads);
        MP_ReportKernelProgress(static_cast<float>(s.end) / static_cast<float>(lines));
    }
}

bool MP_GlowNextBlock(int& l0, int& l1)
{
    // An abort stops handing out work; the driver then leaves the image alone.
    if (MP_GetCalcAbort() == 1)
        return false;
    SGlowBlocks& s = s_blocks;
    // Each index is handed out once. Every task overshoots the count by one draw at its end, which
    // the reset before the next pass removes.
    const int k = s.next.fetch_add(1, std::memory_order_relaxed);
    if (k >= s.count)
        return false;
    l0 = s.first + k * s.size;
    l1 = std::min(s.end, l0 + s.size);
    return true;
}
