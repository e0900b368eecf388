#include "engine/editing/mp_color_layers.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int kSteps = MP_CM_HSV_STEPS;
constexpr size_t kColours = size_t(kSteps) * kSteps * kSteps;

unsigned short g_hsvTable[kColours * 3];
float g_valueTable[65536];
double g_lastEffectsEnd = 0.0;

bool SideFits(int side)
{
    return side > 0 && side < 65536;
}

int ThreadCount()
{
    const int n = MP_GetThreadCount();
    return n < 1 ? 1 : n;
}

// Task t of N takes the rows t, t + N, t + 2N, ...
void RunInterleavedRows(TaskFunc func, void* job, int height)
{
    int tasks = ThreadCount();
    tasks = tasks < height ? tasks : height;
    for (int t = 0; t < tasks; ++t) {
        TaskFuncParams p{};
        p.y0 = 0;
        p.y1 = height;
        p.task_index = t;
        p.task_count = tasks;
        p.job = job;
        MP_MT_RunTask(func, &p);
    }
    MP_MT_WaitForTasks();
}

// Bands of neighbouring rows, a few per thread, taken as threads come free:
// neighbouring rows share most colours, so a thread mostly reads the table
// entries it computed itself.
void RunRowBands(TaskFunc func, void* job, int height)
{
    const int bands = 4 * ThreadCount();
    TaskFuncParams tmpl{};
    tmpl.job = job;
    MP_MT_RunBands(func, &tmpl, height, bands < height ? bands : height);
}

struct SValueJob
{
    float threshold;
};

void ValueTableTask(TaskFuncParams t)
{
    const float v0 = static_cast<const SValueJob*>(t.job)->threshold;
    const float div = v0 > 0.001f ? v0 : 0.001f;
    for (int i = t.y0; i < t.y1; ++i) {
        const float v = float(i) / 65535.0f;
        const float c = v0 > v ? (v0 - v) / div : 0.0f;
        g_valueTable[i] = 1.0f - c * c * c * c;
    }
}

// The selection of one table generation: the range moved by the hue shift,
// and the value weight of each of the 128 value steps.
struct SRGBTableJob
{
    float hueMin, hueMax, satMin, satMax;
    float hueSoft, satSoft, shift;
    int inverted;
    float stepWeight[kSteps];
};

// Helpers of the vector loops: built with their options, so that they inline.
#define CM_LANE_HELPER inline __attribute__((always_inline, optimize("no-trapping-math")))

// MP_RGBtoHSV without branches (the swaps as selects), so that loops over
// plain arrays vectorise; the same operations, so the same bits.
CM_LANE_HELPER void CmHsvOf(float r, float g, float b, float& h, float& s, float& v)
{
    const bool gb = g < b;
    const float g1 = gb ? b : g, b1 = gb ? g : b;
    const float k1 = gb ? -1.0f : 0.0f;
    const bool rg = r < g1;
    const float r2 = rg ? g1 : r, g2 = rg ? r : g1;
    const float k2 = rg ? -1.0f / 3.0f - k1 : k1;
    const float chroma = r2 - (g2 < b1 ? g2 : b1);
    h = __builtin_fabsf(k2 + (g2 - b1) / (6.0f * chroma + 1e-20f));
    s = chroma / (r2 + 1e-20f);
    v = r2;
}

// MP_HSVtoRGB without branches. floor and the sector (floor mod 6) are
// exact in float for |h| < 2^19.
CM_LANE_HELPER void CmRgbOf(float h, float s, float v, float& r, float& g, float& b)
{
    const float h6 = h * 6.0f;
    const float t0 = float(int(h6));
    const float fl = t0 > h6 ? t0 - 1.0f : t0;
    const float f = h6 - fl;
    // fl mod 6: the quotient from the reciprocal is at most one off, all
    // exact integers in float
    const float i0 = fl - 6.0f * float(int(fl * (1.0f / 6.0f)));
    const float i1 = i0 < 0.0f ? i0 + 6.0f : i0;
    const float i = i1 >= 6.0f ? i1 - 6.0f : i1;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // sector 5 (any other), then 4 down to 0, then grey: two-way selects
    float rr = v, gg = p, bb = q;
    const bool s4 = i == 4.0f, s3 = i == 3.0f, s2 = i == 2.0f, s1 = i == 1.0f, s0 = i == 0.0f, grey = s == 0.0f;
    rr = s4 ? t : rr, gg = s4 ? p : gg, bb = s4 ? v : bb;
    rr = s3 ? p : rr, gg = s3 ? q : gg, bb = s3 ? v : bb;
    rr = s2 ? p : rr, gg = s2 ? v : gg, bb = s2 ? t : bb;
    rr = s1 ? q : rr, gg = s1 ? v : gg, bb = s1 ? p : bb;
    rr = s0 ? v : rr, gg = s0 ? t : gg, bb = s0 ? p : bb;
    r = grey ? v : rr;
    g = grey ? v : gg;
    b = grey ? v : bb;
}

// The weight (x 65535) of the quantised colour (r, g, b) with value weight
// vw. Its HSV is computed as the HSV table holds it (truncated to 16 bits),
// then weighted as a colour of it.
CM_LANE_HELPER int SelectionWeightOf(const SRGBTableJob& j, float r, float g, float b, float vw)
{
    const float hs = j.hueSoft, sm = j.satSoft, shift = j.shift;
    const float hueMin = j.hueMin, hueMax = j.hueMax, satMin = j.satMin, satMax = j.satMax;
    const float hueLo = hueMin - hs, hueHi = hueMax + hs, satLo = satMin - sm, satHi = satMax + sm;
    float h0, s0, v0;
    CmHsvOf(r, g, b, h0, s0, v0);
    float h = float(int(h0 * 65535.0f)) / 65535.0f + shift;
    h = h >= 1.0f ? h - 1.0f : h;
    const float s = float(int(s0 * 65535.0f)) / 65535.0f;
    const bool outside = (h < hueLo) | (h > hueHi) | (s < satLo) | (s > satHi);
    const bool inside = (h >= hueMin) & (h <= hueMax) & (s >= satMin) & (s <= satMax);
    // below and above the range exclude each other: one division each
    const float ds = 1.0f - (s < satMin ? satMin - s : s - satMax) / sm;
    const float dh = 1.0f - (h < hueMin ? hueMin - h : h - hueMax) / hs;
    const float ws = s < satMin || s > satMax ? ds : 0.0f;
    const float wh = h < hueMin || h > hueMax ? dh : 0.0f;
    const float w0 = wh <= 0.0f ? ws : ws <= 0.0f ? wh : (ws < wh ? ws : wh);
    float w = (outside ? 0.0f : inside ? 1.0f : w0 * w0) * vw;  // 1 * vw, 0 * vw exact
    w = j.inverted != 0 ? 1.0f - w : w;
    return int(w * 65535.0f);
}

// One row of the table: red and green fixed, blue 0..127 (vw: the value
// weight of each entry).
MP_VECTOR_LOOP void TableRow(const SRGBTableJob& j, float r, float g, const float* __restrict vw,
                             unsigned short* __restrict out)
{
    const float step = 1.0f / 127.0f;
    for (int bi = 0; bi < kSteps; ++bi)
        out[bi] = (unsigned short)SelectionWeightOf(j, r, g, float(bi) * step, vw[bi]);
}

// The entries idx[0..n) (a colour may repeat). The value of an entry is its
// largest channel.
MP_VECTOR_LOOP void EntryWeights(const SRGBTableJob& j, const int* __restrict idx, int* __restrict out, int n)
{
    const float step = 1.0f / 127.0f;
    for (int k = 0; k < n; ++k) {
        const int ri = idx[k] >> 14, gi = (idx[k] >> 7) & (kSteps - 1), bi = idx[k] & (kSteps - 1);
        const int rg = ri > gi ? ri : gi;
        const int top = rg > bi ? rg : bi;
        out[k] = SelectionWeightOf(j, float(ri) * step, float(gi) * step, float(bi) * step, j.stepWeight[top]);
    }
}

unsigned short g_rgbTable[kColours];
// The table read lazily: generation << 16 | weight per entry, computed when
// first read in its generation. Threads that compute one entry at once
// store the same word.
uint32_t g_lazyTable[kColours];
uint32_t g_generation = 0;  // of the selection in g_tableJob; 0: none yet
uint32_t g_viewGeneration = 0;  // of the complete table in g_rgbTable
SRGBTableJob g_tableJob{};

// Rows of red steps of the complete table. The weights of blue steps up to
// max(red, green) are that one's, above it the step's own.
void RGBTableTask(TaskFuncParams t)
{
    const SRGBTableJob& j = *static_cast<const SRGBTableJob*>(t.job);
    const float step = 1.0f / 127.0f;
    alignas(64) float vw[kSteps];
    for (int ri = t.y0; ri < t.y1; ++ri) {
        for (int gi = 0; gi < kSteps; ++gi) {
            const int top = ri > gi ? ri : gi;
            for (int bi = 0; bi <= top; ++bi)
                vw[bi] = j.stepWeight[top];
            for (int bi = top + 1; bi < kSteps; ++bi)
                vw[bi] = j.stepWeight[bi];
            TableRow(j, float(ri) * step, float(gi) * step, vw,
                     g_rgbTable + (size_t(ri) * kSteps + size_t(gi)) * kSteps);
        }
    }
}

constexpr int kLayerChunk = 256;

// The table indices of n RGB48 pixels.
MP_VECTOR_LOOP void ChunkIndices(const unsigned short* __restrict in, int* __restrict idx, int n)
{
    for (int i = 0; i < n; ++i)
        idx[i] = (int(in[3 * i] >> 9) << 14) | (int(in[3 * i + 1] >> 9) << 7) | int(in[3 * i + 2] >> 9);
}

// The weights of n table words. Returns the generations of the words xor
// gen, or-ed (0 when all are current), in the top half, the weights or-ed
// in the bottom half.
MP_VECTOR_LOOP uint32_t WordWeights(const uint32_t* __restrict word, int* __restrict weight, uint32_t gen, int n)
{
    uint32_t any = 0;
    for (int i = 0; i < n; ++i) {
        weight[i] = int(word[i] & 0xFFFFu);
        any |= word[i] ^ (gen << 16);
    }
    return any;
}

MP_VECTOR_LOOP bool AnyWeight(const int* __restrict weight, int n)
{
    int any = 0;
    for (int i = 0; i < n; ++i)
        any |= weight[i];
    return any != 0;
}

// The selection weights of n <= kLayerChunk RGB48 pixels: the table words
// read independently of each other, entries of an older generation computed
// together, then stored. False when every weight is 0.
bool LazyWeights(const unsigned short* in, int n, int* __restrict weight)
{
    const uint32_t gen = g_generation;
    alignas(64) int idx[kLayerChunk];
    alignas(64) uint32_t word[kLayerChunk];
    ChunkIndices(in, idx, n);
    for (int i = 0; i < n; ++i)
        word[i] = std::atomic_ref<uint32_t>(g_lazyTable[idx[i]]).load(std::memory_order_relaxed);
    const uint32_t any = WordWeights(word, weight, gen, n);
    if (any >> 16 == 0)
        return (any & 0xFFFFu) != 0;
    int at[kLayerChunk], missing[kLayerChunk], computed[kLayerChunk];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        at[m] = i;
        missing[m] = idx[i];
        m += (word[i] >> 16) != gen;
    }
    EntryWeights(g_tableJob, missing, computed, m);
    for (int k = 0; k < m; ++k) {
        weight[at[k]] = computed[k];
        std::atomic_ref<uint32_t>(g_lazyTable[missing[k]]).store(gen << 16 | uint32_t(computed[k]),
                                                                 std::memory_order_relaxed);
    }
    return AnyWeight(weight, n);
}

struct SLayerJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
    int height;
    float hueShift, satShift, valShift;
    float kS, kV;
};

CM_LANE_HELPER float Clamp01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

struct SMaskJob
{
    const unsigned short* image;
    unsigned short* mask;
    int width;
    int height;
    float satMin, satMax, valMin, valMax;
};

void SelectionMaskTask(TaskFuncParams t)
{
    const SMaskJob& j = *static_cast<const SMaskJob*>(t.job);
    int weight[kLayerChunk];
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* px = j.image + size_t(y) * size_t(j.width) * 3;
        unsigned short* m = j.mask + size_t(y) * size_t(j.width);
        for (int x0 = 0; x0 < j.width; x0 += kLayerChunk) {
            const int count = j.width - x0 < kLayerChunk ? j.width - x0 : kLayerChunk;
            LazyWeights(px + size_t(x0) * 3, count, weight);
            for (int i = 0; i < count; ++i)
                m[x0 + i] = (unsigned short)weight[i];
        }
    }
}

void PickableMaskTask(TaskFuncParams t)
{
    const SMaskJob& j = *static_cast<const SMaskJob*>(t.job);
    for (int y = t.task_index; y < j.height; y += t.task_count) {
        const unsigned short* px = j.image + size_t(y) * size_t(j.width) * 3;
        unsigned short* m = j.mask + size_t(y) * size_t(j.width);
        for (int x = 0; x < j.width; ++x, px += 3) {
            int hi = px[0], lo = px[0];
            for (int c = 1; c < 3; ++c) {
                hi = px[c] > hi ? px[c] : hi;
                lo = px[c] < lo ? px[c] : lo;
            }
            const float v = float(hi) / 65535.0f;
            const float c = float(hi - lo) / 65535.0f;
            const float s = v == 0.0f ? 0.0f : (c > 0.0f ? c : 0.001f) / v;
            const bool pickable = s >= j.satMin && s <= j.satMax && v >= j.valMin && v <= j.valMax;
            m[x] = pickable ? 0 : 65535;
        }
    }
}

}  // namespace

namespace {

void FillHSVTable()
{
    const float step = 1.0f / 127.0f;
    unsigned short* out = g_hsvTable;
    for (int ri = 0; ri < kSteps; ++ri)
        for (int gi = 0; gi < kSteps; ++gi)
            for (int bi = 0; bi < kSteps; ++bi, out += 3) {
                float h, s, v;
                MP_RGBtoHSV(float(ri) * step, float(gi) * step, float(bi) * step, &h, &s, &v);
                out[0] = (unsigned short)(int(h * 65535.0f));
                out[1] = (unsigned short)(int(s * 65535.0f));
                out[2] = (unsigned short)(int(v * 65535.0f));
            }
}

std::once_flag s_hsvTableBuilt;

}  // namespace

// The table depends on nothing but the grid: it is filled once, on first use,
// so a process that never builds a colour range does not pay for it.
void MP_CM_CreateHSVTable()
{
    std::call_once(s_hsvTableBuilt, FillHSVTable);
}

const unsigned short* MP_CM_GetHSVTable()
{
    MP_CM_CreateHSVTable();
    return g_hsvTable;
}

namespace {

// What the tables hold now: a build from the same inputs (the same bits) is
// skipped, so a layer whose selection did not change costs no table.
struct SSelectionKey
{
    float hueMin, hueMax, satMin, satMax, softness;
    int inverted;
    unsigned valueBuild;
};

bool g_valueBuilt = false, g_rgbBuilt = false;
float g_valueThreshold = 0.0f;
unsigned g_valueBuild = 0;
SSelectionKey g_rgbKey{};

}  // namespace

void MP_CM_CreateValueTable(float valueThreshold)
{
    if (g_valueBuilt && std::memcmp(&valueThreshold, &g_valueThreshold, sizeof(float)) == 0)
        return;
    g_valueBuilt = true;
    g_valueThreshold = valueThreshold;
    ++g_valueBuild;
    SValueJob job{valueThreshold};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(ValueTableTask, &tmpl, 65536, ThreadCount());
}

const float* MP_CM_GetValueTable()
{
    return g_valueTable;
}

// A new selection starts a new generation of the lazy table; its entries
// are computed as they are read.
void MP_CM_CreateRGBTable(float hueMin, float hueMax, float satMin, float satMax, float valueThreshold,
                          float softness, int inverted)
{
    (void)valueThreshold;  // the value table holds it
    SSelectionKey key{};
    key.hueMin = hueMin, key.hueMax = hueMax, key.satMin = satMin, key.satMax = satMax, key.softness = softness;
    key.inverted = inverted;
    key.valueBuild = g_valueBuild;
    if (g_rgbBuilt && std::memcmp(&key, &g_rgbKey, sizeof key) == 0)
        return;
    g_rgbBuilt = true;
    g_rgbKey = key;
    SRGBTableJob& job = g_tableJob;
    job.satSoft = softness * 0.5f;
    job.hueSoft = job.satSoft / 6.2831855f;
    const float hs = job.hueSoft;
    // A range through red, or one whose soft band crosses 0 or 1, is moved
    // into an ordinary interval; every table hue moves with it.
    float shift = 0.0f;
    if (hueMin > hueMax || hueMax + hs >= 1.0f) {
        shift = hs + 1.0f - hueMin;
        hueMax += shift;
        if (hueMax >= 1.0f)
            hueMax -= 1.0f;
        hueMin = hs;
    } else if (hueMin - hs < 0.0f) {
        shift = hs - hueMin;
        hueMax += shift;
        if (hueMax >= 1.0f)
            hueMax -= 1.0f;
        hueMin = hs;
    }
    job.hueMin = hueMin;
    job.hueMax = hueMax;
    job.satMin = satMin;
    job.satMax = satMax;
    job.shift = shift;
    job.inverted = inverted;
    const float step = 1.0f / 127.0f;
    for (int k = 0; k < kSteps; ++k)
        job.stepWeight[k] = g_valueTable[(unsigned short)(int(float(k) * step * 65535.0f))];
    // 16 bits of generation: at the wrap every entry is marked unread
    if (++g_generation > 0xFFFFu) {
        std::memset(g_lazyTable, 0, sizeof g_lazyTable);
        g_generation = 1;
        g_viewGeneration = 0;
    }
}

// The complete table of the current generation, built once.
const unsigned short* MP_CM_GetRGBTable()
{
    if (g_generation != 0 && g_viewGeneration != g_generation) {
        TaskFuncParams tmpl{};
        tmpl.job = &g_tableJob;
        // small bands even out threads that start late
        MP_MT_RunBands(RGBTableTask, &tmpl, kSteps, 4 * ThreadCount());
        g_viewGeneration = g_generation;
    }
    return g_rgbTable;
}

namespace {

// One chunk of a row in planes (its selected pixels packed, or every pixel):
// their 16-bit values and table weights in, the new values out.
struct alignas(64) SLayerPlanes
{
    int old[3][kLayerChunk];
    int table[kLayerChunk];
    int out[3][kLayerChunk];
    int at[kLayerChunk];
    int weight[kLayerChunk];  // of every pixel of the chunk
};

CM_LANE_HELPER void LayerChunkLanes(const SLayerJob& j, SLayerPlanes& pl, int n)
{
    const float hueShift = j.hueShift, satShift = j.satShift, valShift = j.valShift, kS = j.kS, kV = j.kV;
    const int* __restrict wt = pl.table;
    const int* __restrict o0 = pl.old[0];
    const int* __restrict o1 = pl.old[1];
    const int* __restrict o2 = pl.old[2];
    int* __restrict n0 = pl.out[0];
    int* __restrict n1 = pl.out[1];
    int* __restrict n2 = pl.out[2];
    for (int i = 0; i < n; ++i) {
        const float cr = float(o0[i]) * MP_INV65535, cg = float(o1[i]) * MP_INV65535, cb = float(o2[i]) * MP_INV65535;
        float h, s, v;
        CmHsvOf(cr, cg, cb, h, s, v);
        h += hueShift;
        h = h < 0.0f ? h + 1.0f : h;
        h = h >= 1.0f ? h - 1.0f : h;
        s = Clamp01((s + satShift - 0.5f) * kS + 0.5f);
        v = Clamp01(v + valShift);
        float nr, ng, nb;
        CmRgbOf(h, s, v, nr, ng, nb);
        const float w = float(wt[i]) / 65535.0f, keep = 1.0f - w;
        // a pixel without weight keeps its value
        const bool unselected = wt[i] == 0;
        const int r1 = int(65535.0f * Clamp01(((nr - 0.5f) * kV + 0.5f) * w + keep * cr));
        const int g1 = int(65535.0f * Clamp01(((ng - 0.5f) * kV + 0.5f) * w + keep * cg));
        const int b1 = int(65535.0f * Clamp01(((nb - 0.5f) * kV + 0.5f) * w + keep * cb));
        n0[i] = unselected ? o0[i] : r1;
        n1[i] = unselected ? o1[i] : g1;
        n2[i] = unselected ? o2[i] : b1;
    }
}

MP_VECTOR_LOOP void LayerChunk(const SLayerJob& j, SLayerPlanes& pl, int n)
{
    LayerChunkLanes(j, pl, n);
}

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__SANITIZE_THREAD__)
#define CM_HAVE_LAYER_CHUNK_512 1
// The same lanes 16 wide where the processor has AVX-512 (the same
// operations in each lane, so the same bits).
__attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,prefer-vector-width=512"),
               optimize("no-trapping-math"))) void
LayerChunk512(const SLayerJob& j, SLayerPlanes& pl, int n)
{
    LayerChunkLanes(j, pl, n);
}
#endif

void ConvertLayerChunk(const SLayerJob& j, SLayerPlanes& pl, int n)
{
#if defined(CM_HAVE_LAYER_CHUNK_512)
    if (MP_CpuHasAVX512()) {
        LayerChunk512(j, pl, n);
        return;
    }
#endif
    LayerChunk(j, pl, n);
}

MP_VECTOR_LOOP int SelectedCount(const int* __restrict weight, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += weight[i] != 0;
    return count;
}

// Every pixel of a chunk into the planes.
MP_VECTOR_LOOP void SpreadChunk(const unsigned short* __restrict in, SLayerPlanes& pl, int n)
{
    int* __restrict o0 = pl.old[0];
    int* __restrict o1 = pl.old[1];
    int* __restrict o2 = pl.old[2];
    int* __restrict wt = pl.table;
    const int* __restrict weight = pl.weight;
    for (int i = 0; i < n; ++i) {
        o0[i] = in[3 * i];
        o1[i] = in[3 * i + 1];
        o2[i] = in[3 * i + 2];
        wt[i] = weight[i];
    }
}

// The planes of a converted chunk back into RGB48.
MP_VECTOR_LOOP void JoinChunk(const SLayerPlanes& pl, unsigned short* __restrict out, int n)
{
    const int* __restrict n0 = pl.out[0];
    const int* __restrict n1 = pl.out[1];
    const int* __restrict n2 = pl.out[2];
    for (int i = 0; i < n; ++i) {
        out[3 * i] = (unsigned short)n0[i];
        out[3 * i + 1] = (unsigned short)n1[i];
        out[3 * i + 2] = (unsigned short)n2[i];
    }
}

}  // namespace

// Each row in chunks: a chunk with a few selected pixels packs them into
// planes, one with many converts every pixel and keeps the old values of
// those without weight. Pixels without weight stay (copied chunk by chunk
// when source and destination differ).
void MP_CM_CalcCMLayer(TaskFuncParams t)
{
    const SLayerJob& j = *static_cast<const SLayerJob*>(t.job);
    SLayerPlanes pl;
    const bool copy = j.dst != j.src;
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t row = size_t(y) * size_t(j.width) * 3;
        for (int x0 = 0; x0 < j.width; x0 += kLayerChunk) {
            const int count = j.width - x0 < kLayerChunk ? j.width - x0 : kLayerChunk;
            const unsigned short* in = j.src + row + size_t(x0) * 3;
            unsigned short* out = j.dst + row + size_t(x0) * 3;
            const size_t bytes = size_t(count) * 3 * sizeof(unsigned short);
            if (!LazyWeights(in, count, pl.weight)) {
                if (copy)
                    std::memcpy(out, in, bytes);
                continue;
            }
            const int selected = SelectedCount(pl.weight, count);
            if (3 * selected >= count) {
                SpreadChunk(in, pl, count);
                ConvertLayerChunk(j, pl, count);
                JoinChunk(pl, out, count);  // every pixel
                continue;
            }
            if (copy)
                std::memcpy(out, in, bytes);
            int n = 0;
            for (int i = 0; i < count; ++i, in += 3) {
                const int weight = pl.weight[i];
                pl.old[0][n] = in[0];
                pl.old[1][n] = in[1];
                pl.old[2][n] = in[2];
                pl.table[n] = weight;
                pl.at[n] = i;
                n += weight != 0;
            }
            ConvertLayerChunk(j, pl, n);
            for (int k = 0; k < n; ++k) {
                unsigned short* px = out + size_t(pl.at[k]) * 3;
                px[0] = (unsigned short)pl.out[0][k];
                px[1] = (unsigned short)pl.out[1][k];
                px[2] = (unsigned short)pl.out[2][k];
            }
        }
    }
}

int MP_UI_CalcCMEffects(SCMEffectsParams* params)
{
    const bool verbose = MP_GetDebugOutput() != 0;
    const double start = MP_GetTimestamp();
    if (verbose) {
        std::printf("---------------------------------------------------\r\n");
        std::printf("%6.2f ms - Time since last MP_UI_CalcCMEffects\r\n",
                    g_lastEffectsEnd > 0.0 ? MP_GetElapsedMs(g_lastEffectsEnd) : 0.0);
    }
    if (!params || !params->pSrc || !params->pDst)
        return -2;
    const int w = params->iWidth, h = params->iHeight;
    if (!SideFits(w) || !SideFits(h))
        return -7;
    bool any = false;
    for (int i = 0; i < 10; ++i) {
        if (!params->aiActive[i])
            continue;
        double stamp = MP_GetTimestamp();
        const float hueMin = params->afSrcHueMin[i], hueMax = params->afSrcHueMax[i];
        const float satMin = params->afSrcSatMin[i], satMax = params->afSrcSatMax[i];
        MP_CM_CreateValueTable(params->afSrcVal[i]);
        MP_CM_CreateRGBTable(hueMin, hueMax, satMin, satMax, params->afSrcVal[i], params->afSrcSoftness[i],
                             params->aiInverted[i]);
        if (verbose)
            std::printf(" Layer % 2d: %6.2f ms - MP_CM_CreateRGBTable \r\n", i, MP_GetElapsedMs(stamp));
        stamp = MP_GetTimestamp();
        const float centre =
            hueMin > hueMax ? std::fmod((hueMax + 1.0f + hueMin) * 0.5f, 1.0f) : (hueMin + hueMax) * 0.5f;
        SLayerJob job{};
        job.src = any ? params->pDst : params->pSrc;
        job.dst = params->pDst;
        job.width = w;
        job.height = h;
        job.hueShift = params->afDstHue[i] - centre;
        job.satShift = (params->afDstSat[i] - (satMin + satMax) * 0.5f) * ((satMax - satMin) * 0.5f + 1.0f);
        job.valShift = params->afDstVal[i] - params->afSrcVal[i];
        job.kS = params->afDstSatContrast[i] * 2.0f;
        if (job.kS < 1.0f)
            job.kS = std::sqrt(job.kS);
        job.kV = params->afDstValContrast[i] * 1.9f + 0.05f;
        if (job.kV < 1.0f)
            job.kV = std::sqrt(job.kV);
        RunRowBands(MP_CM_CalcCMLayer, &job, h);
        any = true;
        if (verbose)
            std::printf(" Layer % 2d: %6.2f ms - MP_CM_CalcCMLayer \r\n", i, MP_GetElapsedMs(stamp));
    }
    if (!any && params->pSrc != params->pDst)
        std::memmove(params->pDst, params->pSrc, size_t(w) * size_t(h) * 3 * sizeof(unsigned short));
    if (verbose)
        std::printf("%6.2f ms - MP_UI_CalcCMEffects Full \r\n", MP_GetElapsedMs(start));
    g_lastEffectsEnd = MP_GetTimestamp();
    return 0;
}

int MP_CM_CreateGrey16MaskBySelection(float hueMin, float hueMax, float satMin, float satMax, float valueThreshold,
                                      float softness, int inverted, const unsigned short* image, unsigned short* mask,
                                      int width, int height)
{
    if (!image || !mask)
        return -2;
    if (!SideFits(width) || !SideFits(height))
        return -7;
    const double stamp = MP_GetTimestamp();
    MP_CM_CreateValueTable(valueThreshold);
    MP_CM_CreateRGBTable(hueMin, hueMax, satMin, satMax, valueThreshold, softness, inverted);
    SMaskJob job{image, mask, width, height, 0.0f, 0.0f, 0.0f, 0.0f};
    RunRowBands(SelectionMaskTask, &job, height);
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - MP_CM_CreateGrey16MaskBySelection \r\n", MP_GetElapsedMs(stamp));
    return 0;
}

int MP_CM_CreateGrey16MaskByPickablilty(float satMin, float satMax, float valMin, float valMax,
                                        const unsigned short* image, unsigned short* mask, int width, int height)
{
    if (!image || !mask)
        return -2;
    if (!SideFits(width) || !SideFits(height))
        return -7;
    const double stamp = MP_GetTimestamp();
    SMaskJob job{image, mask, width, height, satMin, satMax, valMin, valMax};
    RunInterleavedRows(PickableMaskTask, &job, height);
    if (MP_GetDebugOutput())
        std::printf(" %6.2f ms - MP_CM_CreateGrey16MaskByPickablilty \r\n", MP_GetElapsedMs(stamp));
    return 0;
}

float MP_CM_CalcColorSelectionWeight(float red, float green, float blue, float hueMin, float hueMax, float satMin,
                                     float satMax, float valueThreshold, float softness, int inverted, int print)
{
    float h, s, v;
    MP_RGBtoHSV(red, green, blue, &h, &s, &v);
    if (print && MP_GetDebugOutput()) {
        std::printf("-------------------------------------------------------------------- \r\n");
        std::printf("In -> h:(%f,%f), s:(%f,%f), v:%f - sm:%f \r\n", hueMin, hueMax, satMin, satMax, v, softness);
        std::printf("   -> rgb(%f,%f,%f) -> hsv(%f,%f,%f) \r\n", red, green, blue, h, s, v);
    }
    if (hueMin > hueMax) {
        h = h + 1.0f - hueMin;
        if (h >= 1.0f)
            h -= 1.0f;
        hueMax += 1.0f - hueMin;
        hueMin = 0.0f;
    }
    float w = 0.0f;
    if (h >= hueMin && h <= hueMax && s >= satMin && s <= satMax) {
        w = 1.0f;
    } else if (softness > 0.0f) {
        const float sm = softness * 0.5f, hs = sm / 6.2831855f;
        if (h > hueMax + hs)
            h -= 1.0f;
        if (h < hueMin - hs)
            h += 1.0f;
        if (hueMin - hs < h && h < hueMax + hs && satMin - sm < s && s < satMax + sm) {
            const float ws = s < satMin ? 1.0f - (satMin - s) / sm : s > satMax ? 1.0f - (s - satMax) / sm : 0.0f;
            const float wh = h < hueMin ? 1.0f - (hueMin - h) / hs : h > hueMax ? 1.0f - (h - hueMax) / hs : 0.0f;
            const float w0 = wh <= 0.0f ? ws : ws <= 0.0f ? wh : (ws < wh ? ws : wh);
            w = w0 * w0;
            if (w <= 0.0f)
                w = 0.0f;
        }
    }
    if (w > 0.0f && valueThreshold > v) {
        const float c = (valueThreshold - v) / (valueThreshold > 0.001f ? valueThreshold : 0.001f);
        w *= 1.0f - c * c * c * c;
    }
    return inverted ? 1.0f - w : w;
}
