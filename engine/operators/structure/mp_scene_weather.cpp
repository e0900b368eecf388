// Rain (slanted grey streaks drawn in column groups without locks) and snow
// (ten layers of flakes cut from a sprite sheet), drawn into the image.

#include "engine/operators/structure/mp_scene.h"

#include "engine/operators/frame/mp_paint_layer.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstring>

namespace {

// Brings a random value below 32768 under 0.4, so even the strongest drop covers a pixel by less
// than 40 percent: 32767 * 1.2207031e-5 is about 0.39999.
constexpr float kRainStrength = 1.2207031e-5f;  // 0.4 / 32768
constexpr float kInv32768 = 3.0517578e-5f;

std::size_t WeatherImageBytes(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6u;
}

// The floor of 0.01 keeps some rain at slider 0. For 1000 x 500 pixels MP_SceneRainDropCount gets
// about 750 drops at slider 0 and 75000 at slider 1.
float RainDensity(const MP_Params* params)
{
    return MP_SliderValue(params, 0) * 0.99f + 0.01f;
}

}  // namespace

// Sorts a drop by the columns it can touch. It moves at most one column a row and also writes the
// column to its right, hence the margin of length + 1 on both sides. With width 1000 and length
// 20, x = 100 reaches 79..121 and is group 0; x = 245 reaches 224..266, crosses a quarter border
// and becomes group 10; x = 500 crosses the middle and gets -1, as does a drop that could wrap at
// a side.
int MP_SceneRainGroup(float x, float length, int width)
{
    const int xi = static_cast<int>(x), li = static_cast<int>(length);
    const int lo = xi - li - 1, hi = xi + li + 1;
    const int q1 = width / 4, q2 = 2 * width / 4, q3 = 3 * width / 4, q4 = width, half = width / 2;
    if (lo >= 0 && hi < q1)
        return 0;
    if (lo >= q1 && hi < q2)
        return 1;
    if (lo >= q2 && hi < q3)
        return 2;
    if (lo >= q3 && hi < q4)
        return 3;
    // Tested after the quarters, so the half groups hold just the drops that cross the quarter
    // border inside their half.
    if (lo >= 0 && hi < half)
        return 10;
    if (lo >= half && hi < width)
        return 11;
    return -1;
}

int MP_SceneRainDropCount(int width, int height, const MP_Params* params)
{
    const float n = static_cast<float>(width + height) * 50.0f * RainDensity(params);
    return n > 0.0f ? static_cast<int>(n) : 0;
}

namespace {

// The drop arrays of a run (malloc'ed by the driver) and its values.
struct SRainRun
{
    float* x;
    float* strength;
    float* length;
    int* group;
    int count;
    // Columns the drop moves per row, -1..1. MP_SceneRainGroup relies on this limit; a steeper
    // slant would let drops of two parallel groups write the same pixels.
    float slant;
};
// One instance for all tasks of a run: the driver fills it under the operator lock before it
// queues the first wave, and the tasks just read it.
SRainRun g_RainRun;

// Fills the arrays from a fixed seed, so equal settings give equal rain on each render. Every drop
// draws x, strength and length in this order; another draw in between would change all the drops
// after it.
void RainFill(int width, int height, const MP_Params* params, float* x, float* strength, float* length, int* group,
              int count)
{
    // The longest drop grows slower than the image: at height 1000 and slider 1, 1000^0.6 gives
    // about 63 rows. Each drop then takes between half and all of L.
    const float L = std::pow(static_cast<float>(height), 0.6f) * (MP_SliderValue(params, 1) * 0.99f + 0.01f);
    const float sx = static_cast<float>(width) * kInv32768;
    const float ss = (1.0f - MP_SliderValue(params, 3)) * kRainStrength;
    MP_SetRandomSeed(0x12345678);
    for (int k = 0; k < count; ++k) {
        x[k] = static_cast<float>(MP_Random()) * sx;
        strength[k] = static_cast<float>(MP_Random()) * ss;
        float l = (static_cast<float>(MP_Random()) * kInv32768 * 0.5f + 0.5f) * L;
        // A length of at least 1 draws at least one row and keeps 1 / length finite in
        // RainDropBand. It has to come before the grouping, which needs the final length.
        length[k] = l < 1.0f ? 1.0f : l;
        group[k] = MP_SceneRainGroup(x[k], length[k], width);
    }
}

// Mixes a pixel towards the grey 52428 with a 14-bit weight w in 0..16384. Black with w = 6553
// (about 0.4) becomes 20969; a pixel brighter than the grey gets darker. Within that range of w
// the sum stays below 2^30 and fits an int.
inline void RainBlend(unsigned short* px, int w)
{
    for (int c = 0; c < 3; ++c)
        px[c] = static_cast<unsigned short>((w * 52428 + static_cast<int>(px[c]) * (16384 - w)) >> 14);
}

// Draws the drops of the group in t.task_index into job.dest.
void RainDropBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SRainRun& run = g_RainRun;
    const int group = t.task_index;
    const int width = job.width, height = job.height;
    // Start rows come from the drop's index, not from a random value: 1024 drops on 512 rows give
    // a step of 0.5, so drop 300 starts in row 150. The rain is thus spread evenly over the
    // height.
    const float step = (1.0f / static_cast<float>(run.count)) * static_cast<float>(height);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int k = 0; k < run.count; ++k) {
        if (run.group[k] != group)
            continue;
        int y0 = static_cast<int>(static_cast<float>(k) * step);
        if (y0 >= height)
            y0 -= height;
        else if (y0 < 0)
            y0 += height;
        float x = run.x[k];
        const float length = run.length[k], strength = run.strength[k];
        const int li = static_cast<int>(length);
        const int xi0 = static_cast<int>(x);
        // True when the whole streak, with its right neighbour column, stays inside the image at
        // the steepest slant. Such drops skip the wrapping below.
        const bool plain = y0 + li < height && xi0 - li >= 1 && xi0 + li + 1 < width;
        const float inv = 1.0f / length;
        const float ps = strength * 16384.0f;
        int y = y0;
        for (int i = 0; i < li; ++i, ++y) {
            const float tt = static_cast<float>(i) * inv;
            // The opacity rises from 0 to 1 over the first 80 percent of the streak and falls back
            // to 0 over the rest: 0.5 at tt = 0.4, 1 at 0.8 and 0.5 again at 0.9.
            const float p = tt < 0.8f ? tt * 1.25f : 1.0f - (tt - 0.8f) * 5.0f;
            if (plain) {
                const int xi = static_cast<int>(x);
                // Share of the left column; the right one gets the rest. x = 10.25 puts 0.75 into
                // column 10 and 0.25 into column 11, which keeps slanted streaks smooth.
                const float u = 1.0f - (x - static_cast<float>(xi));
                const float pp = p * ps;
                unsigned short* px = job.dest + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(xi) * 3;
                RainBlend(px, static_cast<int>(u * pp));
                RainBlend(px + 3, static_cast<int>((1.0f - u) * pp));
            } else {
                while (y >= height)
                    y -= height;
                // One correction is enough, since x moves by at most one column between two rows.
                if (x < 0.0f)
                    x += static_cast<float>(width);
                else if (x >= static_cast<float>(width))
                    x -= static_cast<float>(width);
                int xi = static_cast<int>(x);
                const float u = 1.0f - (x - static_cast<float>(xi));
                // A float sum can land on the edge itself; never outside the row.
                if (xi >= width)
                    xi = width - 1;
                else if (xi < 0)
                    xi = 0;
                // The right neighbour of the last column is column 0, so a streak that leaves on
                // the right goes on at the left.
                const int xn = xi + 1 < width ? xi + 1 : 0;
                unsigned short* rowp = job.dest + static_cast<std::size_t>(y) * stride;
                RainBlend(rowp + static_cast<std::size_t>(xi) * 3, static_cast<int>(u * p * strength * 16384.0f));
                RainBlend(rowp + static_cast<std::size_t>(xn) * 3,
                          static_cast<int>((1.0f - u) * p * strength * 16384.0f));
            }
            x += run.slant;
        }
    }
}

// Queues one task per group and waits for them all. The wait keeps the waves apart: groups 0 and
// 10 share columns and must not draw at the same time.
void RunRainWave(TaskFuncParams& tmpl, const int* groups, int n)
{
    for (int i = 0; i < n; ++i) {
        tmpl.task_index = groups[i];
        MP_MT_RunTask(RainDropBand, &tmpl);
    }
    MP_MT_WaitForTasks();
}

}  // namespace

// Gives the drops without drawing them. It uses the same count and the same RainFill as
// MP_calcPixelRain, so both get identical drops for equal size and settings.
void MP_SceneRainMakeDrops(int width, int height, const MP_Params* params, SRainDrops* drops)
{
    const int n = MP_SceneRainDropCount(width, height, params);
    drops->x.assign(static_cast<std::size_t>(n), 0.0f);
    drops->strength.assign(static_cast<std::size_t>(n), 0.0f);
    drops->length.assign(static_cast<std::size_t>(n), 0.0f);
    drops->group.assign(static_cast<std::size_t>(n), 0);
    RainFill(width, height, params, drops->x.data(), drops->strength.data(), drops->length.data(),
             drops->group.data(), n);
}

namespace {

// Owns the four arrays of a run, so every return of the driver after its creation frees them.
struct SRainBlocks
{
    float* x = nullptr;
    float* strength = nullptr;
    float* length = nullptr;
    int* group = nullptr;
    ~SRainBlocks()
    {
        MP_Free(x);
        MP_Free(strength);
        MP_Free(length);
        MP_Free(group);
    }
};

}  // namespace

// Copies the source to dest, draws the drops into dest in three waves and, for a layered run,
// blends the result with the untouched copy in scratch. The lock is held to the end because
// g_SceneJob and g_RainRun are shared. A failed allocation returns -1 with dest unchanged.
int MP_calcPixelRain(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                     MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_calcGeometryPrepare(width, height, 5, params);
    MP_SceneBeginJob(width, height, dest, dest, params, 4, 5);
    SOperatorJob& job = g_SceneJob;
    const bool layered = MP_StructureLayered(job, params);
    const std::size_t bytes = WeatherImageBytes(width, height);
    // Everything is had before the first pixel is written.
    unsigned short* scratch = nullptr;
    if (layered) {
        scratch = MP_StructureScratch(width, height);
        if (!scratch)
            return -1;
    }
    const int count = MP_SceneRainDropCount(width, height, params);
    SRainBlocks blocks;
    // Asks for at least one element, so a null block means a lack of memory and not an empty rain.
    const std::uint64_t n = static_cast<std::uint64_t>(count > 0 ? count : 1);
    blocks.x = static_cast<float*>(MP_Alloc(n * sizeof(float)));
    blocks.strength = blocks.x ? static_cast<float*>(MP_Alloc(n * sizeof(float))) : nullptr;
    blocks.length = blocks.strength ? static_cast<float*>(MP_Alloc(n * sizeof(float))) : nullptr;
    blocks.group = blocks.length ? static_cast<int*>(MP_Alloc(n * sizeof(int))) : nullptr;
    // Each block is requested only after the one before it succeeded, so this one test covers all
    // four.
    if (!blocks.group)
        return -1;
    // Must run before the drops are drawn: when source and dest are the same buffer, the drawing
    // overwrites the original that the layer pass needs.
    if (layered)
        std::memcpy(scratch, source, bytes);
    if (source != dest)
        std::memcpy(dest, source, bytes);

    RainFill(width, height, params, blocks.x, blocks.strength, blocks.length, blocks.group, count);
    // Slider value 0.5 gives slant 0 and vertical rain; 0 and 1 give one column per row to the
    // left or right.
    g_RainRun = SRainRun{blocks.x, blocks.strength, blocks.length, blocks.group, count,
                         (MP_SliderValue(params, 2) - 0.5f) * 2.0f};
    if (count > 0) {
        TaskFuncParams tmpl{};
        tmpl.params = params;
        tmpl.job = &job;
        tmpl.task_count = 7;
        const int quarters[] = {0, 1, 2, 3}, halves[] = {10, 11}, rest[] = {-1};
        // Four quarters, then two halves, then the drops that may touch any column. The groups
        // within a wave write disjoint columns, which is why RainBlend needs no lock.
        RunRainWave(tmpl, quarters, 4);
        RunRainWave(tmpl, halves, 2);
        RunRainWave(tmpl, rest, 1);
    }
    if (layered) {
        job.source = scratch;
        job.effect = dest;
        job.dest = dest;
        MP_StructureRunPasses(MP_calcPaintLayerBand, params, &job, height, eSC_EIGHTH);
    }
    // Drops the pointers before the destructor of blocks frees the arrays behind them.
    g_RainRun = SRainRun{};
    return MP_FrameAbortCode();
}

// ---- Snow ------------------------------------------------------------------------------

namespace {

constexpr int kSnowSlot = 32;
// Nine cells of 64 pixels: eight flake shapes side by side, then the mask column that starts at
// 512.
constexpr int kSheetWidth = 576;

struct SSnowRun
{
    const unsigned short* sheet;
    const int* flakes;
    // Flakes in each layer; the array at flakes holds perLayer * MP_SNOW_LAYERS records one after
    // another.
    long long perLayer;
};
SSnowRun g_SnowRun;

// True when the unwrapped rows [a, b) (or their wrap past the bottom) meet [first, end).
inline bool SnowRowsMeet(int a, int b, int first, int end, int height)
{
    // The second half covers flakes that run past the bottom. At height 100, rows 90..119 meet the
    // band 0..24 because 90 < 125 and 120 > 100.
    return (a < end && b > first) || (a < end + height && b > first + height);
}

// Each task walks all flakes but writes just the rows of its own band, so the bands need no locks
// although flakes cross their borders.
void SnowFlakeBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SSnowRun& run = g_SnowRun;
    const int width = job.width, height = job.height;
    const int first = t.y0, end = t.y1;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    const long long total = run.perLayer * MP_SNOW_LAYERS;
    for (long long f = 0; f < total; ++f) {
        const int* r = run.flakes + f * MP_SNOW_RECORD;
        const int o = r[0];
        // Margin without flake pixels on each side of the 64-pixel cell. o = 9 gives 27 and leaves
        // 10 pixels, o = 0 uses the whole cell; the limit of 31 leaves at least two.
        int tm = 3 * o;
        tm = tm < 0 ? 0 : (tm > 31 ? 31 : tm);
        const int x = r[10], y = r[11];
        if (!SnowRowsMeet(y + tm, y + 64 - tm, first, end, height))
            continue;
        for (int j = tm; j <= 63 - tm; ++j) {
            int row = y + j;
            if (row >= height)
                row -= height;
            else if (row < 0)
                row += height;
            if (row < first || row >= end)
                continue;
            unsigned short* out = job.dest + static_cast<std::size_t>(row) * stride;
            const unsigned short* shape[3];
            const unsigned short* mask[3];
            for (int k = 0; k < 3; ++k) {
                // The shape cell lies at row o and column r[1 + k] of the sheet; the + 1 selects
                // green. For o = 2, j = 5 and column 3 the offset is (133 * 576 + 192) * 3 + 1 =
                // 230401.
                shape[k] = run.sheet + (static_cast<std::size_t>(o * 64 + j) * kSheetWidth + r[1 + k] * 64) * 3 + 1;
                mask[k] = run.sheet + (static_cast<std::size_t>(r[4 + k] * 64 + j) * kSheetWidth + 512) * 3 + 1;
            }
            for (int c = tm; c <= 63 - tm; ++c) {
                int col = x + c;
                if (col >= width)
                    col -= width;
                else if (col < 0)
                    col += width;
                // In an image narrower than a flake one wrap is not enough: with width 20, column
                // 60 becomes 40 and is skipped here.
                if (col < 0 || col >= width)
                    continue;
                int Q = 0;
                for (int k = 0; k < 3; ++k) {
                    // Halving both 16-bit samples keeps their product, at most 32767 * 32767,
                    // inside a signed int.
                    const int s = shape[k][c * 3] >> 1, m = mask[k][c * 3] >> 1;
                    Q += (((s * m) >> 14) * r[7 + k]) >> 14;
                }
                unsigned short* px = out + static_cast<std::size_t>(col) * 3;
                for (int ch = 0; ch < 3; ++ch) {
                    // The same amount goes to all three channels, so flakes add white light; the
                    // limit stops bright pixels from wrapping round to black.
                    const int v = px[ch] + Q;
                    px[ch] = static_cast<unsigned short>(v < 65535 ? v : 65535);
                }
            }
        }
    }
}

void SnowLayerBand(TaskFuncParams t)
{
    MP_calcLensLayerBand(t);
}

}  // namespace

// The count follows the preview factor: at factor 1, slider 0 gives about 400 flakes a layer and
// slider 1 gives 40000.
long long MP_SceneSnowFlakesPerLayer(const MP_Params* params)
{
    const float psf = params->previewscalingfactor;
    const float n = (MP_SliderValue(params, 0) * 0.99f + 0.01f) * 40000.0f * psf;
    // NaN and negative factors place nothing; the bound keeps the count a size.
    if (!(n > 0.0f))
        return 0;
    return n < 1e12f ? static_cast<long long>(n) : 1000000000000LL;
}

// Writes one record per flake: r[0] sheet row (size), r[1..3] shape columns, r[4..6] mask rows,
// r[7..9] 14-bit strengths, r[10] and r[11] position. The caller provides room for perLayer *
// MP_SNOW_LAYERS records. The fixed seed repeats the same snow for equal settings.
void MP_SceneSnowMakeFlakes(int width, int height, const MP_Params* params, long long perLayer, int* records)
{
    const float psf = params->previewscalingfactor;
    const float z = MP_SliderValue(params, 1) * 0.99f + 0.01f;
    const float q = MP_SliderValue(params, 2) * 5.0659178e-6f;
    const float sx = static_cast<float>(width) * kInv32768, sy = static_cast<float>(height) * kInv32768;
    MP_SetRandomSeed(0x12345678);
    int* r = records;
    for (int i = 0; i < MP_SNOW_LAYERS; ++i) {
        const float li = static_cast<float>(i) * psf;
        for (long long k = 0; k < perLayer; ++k, r += MP_SNOW_RECORD) {
            // Layer 0 has li = 0, so all its flakes keep row 9, the smallest size. Later layers
            // can reach lower rows with larger flakes; MP_Max stops at row 0 when a preview factor
            // above 1 pushes c past 9.
            const float c = static_cast<float>(MP_Random()) * li * kInv32768 * z;
            r[0] = MP_Max(0, 9 - static_cast<int>(c));
            for (int a = 0; a < 3; ++a)
                r[1 + a] = MP_Random() & 7;
            for (int b = 0; b < 3; ++b)
                r[4 + b] = MP_Random() % 10;
            for (int w = 0; w < 3; ++w)
                r[7 + w] = static_cast<int>(static_cast<float>(MP_Random()) * q * 16384.0f);
            r[10] = static_cast<int>(static_cast<float>(MP_Random()) * sx);
            r[11] = static_cast<int>(static_cast<float>(MP_Random()) * sy);
        }
    }
}

// Copies the source to dest, adds the flakes band by band and blends with the saved original in a
// layered run. The sheet, the records and the scratch buffer are obtained before dest is written,
// so a return of -1 leaves it as it was.
int MP_calcPixelSnow(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                     MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_StructureTexture sheet;
    if (!sheet.Acquire(kSnowSlot))
        return -1;
    MP_calcGeometryPrepare(width, height, 4, params);
    MP_SceneBeginJob(width, height, dest, dest, params, 3, 4);
    SOperatorJob& job = g_SceneJob;
    const bool layered = MP_StructureLayered(job, params);
    const long long perLayer = MP_SceneSnowFlakesPerLayer(params);
    // The array holds exactly the run's flakes (a fixed size overran with
    // preview factors above 1).
    const std::uint64_t records = static_cast<std::uint64_t>(perLayer) * MP_SNOW_LAYERS;
    int* flakes = nullptr;
    if (records > 0) {
        flakes = static_cast<int*>(MP_Alloc(records * MP_SNOW_RECORD * sizeof(int)));
        if (!flakes)
            return -1;
    }
    unsigned short* scratch = nullptr;
    if (layered) {
        scratch = MP_StructureScratch(width, height);
        if (!scratch) {
            // flakes is a plain pointer without an owner, so each return after its allocation has
            // to free it.
            MP_Free(flakes);
            return -1;
        }
    }
    const std::size_t bytes = WeatherImageBytes(width, height);
    if (layered)
        std::memcpy(scratch, source, bytes);
    if (source != dest)
        std::memcpy(dest, source, bytes);
    if (flakes)
        MP_SceneSnowMakeFlakes(width, height, params, perLayer, flakes);
    else
        MP_SetRandomSeed(0x12345678);
    g_SnowRun = SSnowRun{reinterpret_cast<const unsigned short*>(sheet.data), flakes, perLayer};
    const int threads = MP_Max(1, MP_GetThreadCount());
    // Without flakes the drawing is skipped, yet the copy above and the layer pass below still
    // run.
    if (flakes)
        MP_StructureRunSinglePass(SnowFlakeBand, params, &job, height, threads);
    if (layered) {
        job.source = scratch;
        job.effect = dest;
        job.dest = dest;
        MP_StructureRunSinglePass(SnowLayerBand, params, &job, height, threads);
    }
    g_SnowRun = SSnowRun{};
    MP_Free(flakes);
    return MP_FrameAbortCode();
}
