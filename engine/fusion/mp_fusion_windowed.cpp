// Fusion weight members that look at a window around each pixel: the
// gradient-energy pair (detail, rgbdetail), the luminance-difference members
// (linear, loglinear, quadriclinear) and the colour and entropy members
// (lumrgb, satlig, lumentropy).
//
// Each call takes its maps, tables and spatial kernel from the calling
// thread's scratch block (loglinear's difference table and satlig's
// luminance map are allocated per call), so members on different threads do
// not share state.

#include "engine/fusion/mp_fusion_weights.h"

#include "engine/fusion/mp_fusion_internal.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTableSize = 65536;
constexpr int kSignedSize = 2 * 65535 + 1;      // d = -65535..65535
// One entry per 1/524287 of a log difference, so the table spans differences from 0 to 1, and
// LogIndex sends anything larger to the last entry.
constexpr int kLogTableSize = 524288;           // loglinear difference table
constexpr int kLogTableLast = kLogTableSize - 1;
constexpr float kInv65535 = 1.0f / 65535.0f;

// Per-pixel pair maps.
struct SLumChroma
{
    int32_t y;   // luminance index (s = 16384)
    float c;     // (|R - Y| + |G - Y| + |B - Y|) >> 2
};
// Both fields stay within 0..65535, so the difference of two pixels' values is a legal index into
// a signed table.
struct SValueSat
{
    int32_t v;   // max(R, G, B)
    // Grey gives 65535 and a pixel with one channel at zero gives 0, so a larger value means less
    // colour. For (20000, 10000, 5000) the ratio is 0.25 and the stored value is 16383.
    int32_t s;   // trunc(min / max * 65535), 0 for black
};
struct SLogPair
{
    float a;     // curved luminance
    // The floor keeps the logarithm finite for a black pixel, so differences between two pixels
    // are finite too.
    float b;     // its base-2 logarithm, floored at log2(1 / 65535)
};

// Everything one windowed call needs; lives on the driver's stack.
struct SWindowJob
{
    // Holds the image size, pointers, slider values, radius and step that BeginJob fills in.
    SFusionWeightJob base;
    const int16_t* lx;          // row half-widths, index 0 = ky 0
    float* kernel;              // spatial kernel G, (2r + 1)^2, centred
    int kside;                  // 2r + 1
    // tables (signed ones point at their d = 0 entry)
    float* ti;                  // 1 / (d + 0.001)
    // Holds |d|^bp for satlig but |d|^bp / (|d| + 0.001) for quadriclinear. It stays null for
    // members that do not use it, and InverseAndPowerBand tests for that.
    float* tw;                  // difference power
    float* tz;                  // difference 0.1 power (lumentropy)
    // What f0, f1, f2 and i0 hold, and whether they are indexed by raw or curved luminance,
    // depends on the member whose table stage filled them.
    float* f0;                  // 65536-entry float tables
    float* f1;
    float* f2;
    int32_t* i0;                // 65536-entry integer tables
    int32_t* i1;                // signed integer table (linear)
    float* q;                   // loglinear difference table
    // maps
    float* energy;
    float* four;
    unsigned short* m16;        // 16-bit luminance map
    SLumChroma* lc;
    SValueSat* vs;
    SLogPair* lp;
    // Set when the radius is above 1; the radius-1 detail path adds five energies directly and
    // never reads the four-sums.
    int useFour;
    float lumr, lumg, lumb;     // float luminance weights (lumrgb)
};

// The bands get the job as an untyped pointer, so a task given to them must carry a SWindowJob.
inline const SWindowJob* Job(const TaskFuncParams& t)
{
    return static_cast<const SWindowJob*>(t.job);
}

// Offsets must lie in -r..r. With r = 2 the side is 5 and offset (0, 0) lands on entry 2 * 5 + 2 =
// 12, the centre.
inline float Kernel(const SWindowJob* j, int kx, int ky)
{
    const int r = j->base.radius;
    return j->kernel[size_t(ky + r) * size_t(j->kside) + size_t(kx + r)];
}

// Visits every pixel of the task's rows: f(index, its source pixel).
template <typename F>
inline void ForBandPixels(const TaskFuncParams& t, F&& f)
{
    const SWindowJob* j = Job(t);
    const size_t w = size_t(j->base.width);
    // Rows y0 to y1 - 1 are walked as one flat run of pixels, which works because neither the
    // source nor the maps have padding between rows.
    for (size_t i = size_t(t.y0) * w; i < size_t(t.y1) * w; ++i)
        f(i, j->base.src + 3 * i);
}

// Weight stage frame: stores weight(x, y, index) for every pixel of the task's rows.
template <typename F>
inline void ForBandWeights(const TaskFuncParams& t, F&& weight)
{
    const SWindowJob* j = Job(t);
    const int W = j->base.width;
    for (int y = t.y0; y < t.y1; ++y) {
        // The output has one 16-bit weight per pixel, while the source has three values per pixel.
        // Each band writes only its own rows, so bands can run side by side.
        unsigned short* out = j->base.dst + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x)
            out[x] = weight(x, y, size_t(y) * size_t(W) + size_t(x));
    }
}

// Luminance index limited to the 16-bit tables.
inline unsigned LumIndex(const SFusionWeightJob& b, const unsigned short* s)
{
    // The limit keeps a weighted sum that rounds above white on the last table entry instead of
    // past it.
    return MP_Min(MP_FusionLuminanceIndex(s, b.wr, b.wg, b.wb), 65535u);
}

// Visits the window samples of (x, y): rows from the clamped top in steps of
// step, each row from its clamped left end in steps of step.
template <typename F>
inline void ForWindow(const SWindowJob* j, int x, int y, int step, F&& f)
{
    // Offset (0, 0) always lies inside the clamped bounds, so with non-negative half-widths and a
    // positive step at least one sample is visited and the callers' sums and counts are not empty.
    const int W = j->base.width, H = j->base.height, r = j->base.radius;
    const int ky1 = MP_Min(r, H - 1 - y);
    // The grid starts at the clamped edge, not at the centre, so with a step above 1 the centre
    // row may be skipped. With r = 3 and step 2 the rows are -3, -1, 1, 3 in mid-image, but -2, 0,
    // 2 at y = 2.
    for (int ky = MP_Max(-r, -y); ky <= ky1; ky += step) {
        // ky can be negative here; that is legal because BeginJob points lx at the middle of the
        // half-width array.
        const int h = j->lx[ky];
        const int kx1 = MP_Min(h, W - 1 - x);
        for (int kx = MP_Max(-h, -x); kx <= kx1; kx += step)
            f(kx, ky, size_t(y + ky) * size_t(W) + size_t(x + kx));
    }
}

// The four radius-1 neighbours, clamped at the border: left, right, up, down.
inline void Neighbours(int x, int y, int W, int H, size_t n[4])
{
    // At a border the missing neighbour becomes the pixel itself. It still counts as one of the
    // four, with a difference of zero, so callers need no special case for edges or for images one
    // pixel wide.
    const size_t row = size_t(y) * size_t(W);
    n[0] = row + size_t(MP_Max(x - 1, 0));
    n[1] = row + size_t(MP_Min(x + 1, W - 1));
    n[2] = size_t(MP_Max(y - 1, 0)) * size_t(W) + size_t(x);
    n[3] = size_t(MP_Min(y + 1, H - 1)) * size_t(W) + size_t(x);
}

// The clamp comes first because a negative value has no real root and anything above 1 is already
// full weight. For example 0.0625 becomes 0.5, so small weights are lifted strongly.
inline float Root4(float v)
{
    const float c = MP_ClampF(v, 0.0f, 1.0f);
    return std::sqrt(std::sqrt(c));
}

// Same clamp as Root4 with one more square root: 1/256 becomes 0.5.
inline float Root8(float v)
{
    const float c = MP_ClampF(v, 0.0f, 1.0f);
    return std::sqrt(std::sqrt(std::sqrt(c)));
}

// Bump allocator over one scratch block.
class CCarve
{
public:
    // The base pointer is borrowed: nothing is freed here, and there is no bounds check. The
    // caller must request at least the sum of the aligned sizes it will take.
    explicit CCarve(unsigned char* base) : m_p(base) {}
    template <typename T>
    T* Take(uint64_t count)
    {
        T* r = reinterpret_cast<T*>(m_p);
        // Advancing by the rounded size keeps each block at the same 16-byte alignment as the
        // base, whatever element type came before it.
        m_p += Align(count * sizeof(T));
        return r;
    }
    // Rounds up to a multiple of 16: 1 becomes 16, 16 stays 16, and 17 becomes 32. Size
    // calculations must use it per block, as Take does, or the total comes out too small.
    static uint64_t Align(uint64_t bytes) { return (bytes + 15u) & ~uint64_t(15); }

private:
    unsigned char* m_p;
};

// Common start of a member: checks, sliders, radius and luminance weights.
int BeginJob(SWindowJob* j, int width, int height, const unsigned short* src, unsigned short* dst,
             const MP_Params* params, float bpScale, int lumScale)
{
    // Must run before anything else, since the lines below read params without checking it.
    const int rc = mpfusion::CheckMemberArgs(width, height, src, dst, params);
    if (rc != MP_SUCCESS)
        return rc;
    // Leaves unused table and map pointers null. InverseAndPowerBand relies on this to tell
    // whether the member has a tw table.
    std::memset(j, 0, sizeof(*j));
    SFusionWeightJob& b = j->base;
    b.width = width;
    b.height = height;
    b.src = src;
    b.dst = dst;
    b.delta = params->p[3][0];
    const float w2 = 2.0f * params->p[2][0];
    // The slider acts as the cube of twice its value: 0.5 gives 1, which is neutral, and 1.0 gives
    // 8.
    b.omega = w2 * w2 * w2;
    // The exponent falls as the slider rises, from bpScale + 0.001 at 0 down to 0.001 at 1. The
    // small addend keeps it above zero there, so that pow(0, bp) is 0 and equal pixels show no
    // difference.
    b.bp = (1.0f - params->p[1][0]) * bpScale + 0.001f;
    b.gamma = params->p[5][0];
    b.radius = MP_CalcFusionKernelRadius(params, &b.step);
    MP_GetFusionLuminanceWeights(params, lumScale, &b.wr, &b.wg, &b.wb);
    // Moves the pointer to the row for ky = 0, so that windows can index it directly with -r..r.
    j->lx = params->lx + MP_MAX_KERNEL_HEIGHT;
    // The kernel allocation, its fill and its lookup all use this side, so the radius must not
    // change after this point.
    j->kside = 2 * b.radius + 1;
    return MP_SUCCESS;
}

inline uint64_t KernelBytes(const SWindowJob* j)
{
    return uint64_t(j->kside) * uint64_t(j->kside) * sizeof(float);
}

// Spatial kernel G(kx, ky) = exp(-min(65535, trunc((kx^2 + ky^2) * 65535 / r^2)) / 65535).
void KernelBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const int r = j->base.radius;
    const float r2 = float(r) * float(r);
    for (int row = t.y0; row < t.y1; ++row) {
        const int ky = row - r;
        float* out = j->kernel + size_t(row) * size_t(j->kside);
        for (int kx = -r; kx <= r; ++kx) {
            const float d = float(kx * kx + ky * ky) * 65535.0f / r2;
            // Beyond distance r the value stops falling, so the corners weigh exp(-1), about
            // 0.368, and never less. For r = 2, offset (1, 0) gives 16383 and a weight of about
            // 0.779.
            const int i = d >= 65535.0f ? 65535 : int(d);
            out[kx + r] = std::exp(-float(i) * kInv65535);
        }
    }
}

// Splits the kernel's own rows into bands. It needs j.kernel to be carved already, and must finish
// before a weight stage that calls Kernel.
void RunKernelStage(const TaskFuncParams* tmpl, const SWindowJob* j)
{
    MP_MT_RunBands(KernelBand, tmpl, j->kside);
}

// The bands divide table entries rather than image rows, so t.y0 and t.y1 are entry numbers inside
// the table functions. Loglinear passes its larger size for the difference table.
void RunTableStage(TaskFunc fn, const TaskFuncParams* tmpl, int n = kTableSize)
{
    MP_MT_RunBands(fn, tmpl, n, MP_GetThreadCount());
}

// Signed mirrored float table fill: entry i (0..65535) and, for i < 65535,
// the entry of d = -(i + 1).
inline void SetMirrored(float* t, int i, float v)
{
    // Each i writes two entries that no other i touches, so parallel bands never collide.
    t[i] = v;
    // The entry for i = 65535 would be d = -65536, one place before the start of the table. As an
    // example of the mirroring, d = 1 reads the value for 1 while d = -1 reads the value for 0.
    if (i < 65535)
        t[-i - 1] = v;
}

// ==================================================================== gradient energy

void DetailTablesBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    // The tone curve uses the square root of gamma, so gamma 4 acts as exponent 2; rgbdetail uses
    // gamma^1.5 instead.
    const float e = std::sqrt(b.gamma);
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        // Brightness factor, highest where the pixel's mean equals delta and falling linearly on
        // both sides. Both detail members share it through DetailWeightBand.
        j->f0[i] = (1.0f - MP_Abs(b.delta - x)) * 0.2f * b.omega;
        j->f1[i] = MP_Pow(x, e) * 65535.0f;
    }
}

void RgbDetailTablesBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const float e = MP_Pow(b.gamma, 1.5f);
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        j->f0[i] = (1.0f - MP_Abs(b.delta - x)) * 0.2f * b.omega;
        // Whole numbers let the energy stage compare channels in integer arithmetic.
        j->i0[i] = int32_t(MP_Pow(x, e) * 65535.0f);
    }
}

// Four-sums of one energy row.
inline void FillFour(const SWindowJob* j, int y)
{
    const int W = j->base.width;
    const float* e = j->energy + size_t(y) * size_t(W);
    float* s = j->four + size_t(y) * size_t(W);
    // Entry x holds the sum of pixels x to x + 3. The last three entries of a row are never
    // written, which is harmless as long as readers only use a start whose fourth pixel is still
    // inside the row.
    for (int x = 0; x + 3 < W; ++x)
        s[x] = e[x] + e[x + 1] + e[x + 2] + e[x + 3];
}

void DetailEnergyBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < W; ++x) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            const size_t p = size_t(y) * size_t(W) + size_t(x);
            auto c = [&](size_t i) {
                return j->f1[MP_FusionLuminanceIndex(b.src + 3 * i, b.wr, b.wg, b.wb) & 65535u];
            };
            // Neighbours are taken from the source through the curve, not from a finished map, so
            // a band can read rows of another band without waiting for it.
            const float c0 = c(p);
            float e = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float d = c(n[k]) - c0;
                // Squared differences on the 0..65535 scale, which DetailWeightBand brings back to
                // 0..1 by dividing twice by 65535.
                e += d * d;
            }
            j->energy[p] = e;
        }
        // Must come after the whole row of energies is written, because each sum reaches three
        // pixels to the right.
        if (j->useFour)
            FillFour(j, y);
    }
}

void RgbDetailEnergyBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < W; ++x) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            const size_t p = size_t(y) * size_t(W) + size_t(x);
            const unsigned short* s0 = b.src + 3 * p;
            const int c0[3] = {j->i0[s0[0]], j->i0[s0[1]], j->i0[s0[2]]};
            int e = 0;
            for (int k = 0; k < 4; ++k) {
                const unsigned short* s1 = b.src + 3 * n[k];
                // Only the channel that changes most counts for each neighbour. If the differences
                // are 100, 300 and 50, this neighbour adds 300.
                int m = 0;
                for (int c = 0; c < 3; ++c)
                    m = MP_Max(m, std::abs(j->i0[s1[c]] - c0[c]));
                // Plain differences, not squares: four neighbours give at most 4 * 65535 = 262140,
                // which fits an int and is exact as a float.
                e += m;
            }
            j->energy[p] = float(e);
        }
        if (j->useFour)
            FillFour(j, y);
    }
}

// Needs the energy stage finished for the entire image, since a window reads rows that other bands
// produced. Both detail members end here; only the energy map differs.
void DetailWeightBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height, r = b.radius;
    const float* E = j->energy;
    ForBandWeights(t, [&](int x, int y, size_t p) {
        float sum = 0.0f;
        if (r == 1) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            // The five-pixel cross. At a border the clamped neighbours repeat the pixel's own
            // energy, so the sum always has five terms.
            sum = E[n[0]] + E[n[2]] + E[p] + E[n[1]] + E[n[3]];
        } else {
            // Every pixel of the window is summed here; the sampling step is not used, unlike in
            // ForWindow.
            const int ky1 = MP_Min(r, H - 1 - y);
            for (int ky = MP_Max(-r, -y); ky <= ky1; ++ky) {
                const int h = j->lx[ky];
                const int x0 = MP_Max(-h, -x) + x, x1 = MP_Min(h, W - 1 - x) + x;
                const size_t row = size_t(y + ky) * size_t(W);
                int xx = x0;
                // Rows of up to eight pixels are added one by one. For eleven pixels the loop
                // takes two four-sums and leaves three for the single-pixel loop below.
                if (x1 - x0 + 1 > 8) {
                    const float* s4 = j->four + row;
                    // The test on xx + 3 keeps each four-sum inside the window and so away from
                    // the unwritten entries at the row's end.
                    for (; xx + 3 <= x1; xx += 4)
                        sum += s4[xx];
                }
                for (; xx <= x1; ++xx)
                    sum += E[row + size_t(xx)];
            }
        }
        const unsigned short* s = b.src + 3 * p;
        // Approximates the channel mean without a division, as 5461 / 16384 is just under one
        // third. White gives 196605 * 5461 >> 14 = 65531, so the index stays in the table and the
        // product fits 32 bits.
        const unsigned m = ((unsigned(s[0]) + s[1] + s[2]) * 5461u) >> 14;
        const float v = std::sqrt(sum / 65535.0f / 65535.0f) * j->f0[m];
        return MP_EncodeFusionWeight(v);
    });
}

int RunDetail(int width, int height, unsigned short* src, unsigned short* dst, MP_Params* params,
              bool rgb)
{
    SWindowJob j;
    int rc = BeginJob(&j, width, height, src, dst, params, 1.99f, 16383);
    if (rc != MP_SUCCESS)
        return rc;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    // Two maps and two tables, matching the four Take calls below; the fourth table is an integer
    // or a float one, but both have 4-byte entries. No spatial kernel is needed.
    const uint64_t bytes = CCarve::Align(pixels * 4) * 2 + CCarve::Align(kTableSize * 4) * 2;
    unsigned char* scratch = reinterpret_cast<unsigned char*>(MP_GetBuffer(bytes));
    if (!scratch)
        return MP_OUTOFMEMORY;
    CCarve carve(scratch);
    j.energy = carve.Take<float>(pixels);
    j.four = carve.Take<float>(pixels);
    j.f0 = carve.Take<float>(kTableSize);
    if (rgb)
        j.i0 = carve.Take<int32_t>(kTableSize);
    else
        j.f1 = carve.Take<float>(kTableSize);
    j.useFour = j.base.radius > 1;
    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&j, params);
    // The order is fixed: the energy stage reads the curve table, and the weight stage reads the
    // brightness table and the energies.
    RunTableStage(rgb ? RgbDetailTablesBand : DetailTablesBand, &tmpl);
    MP_MT_RunBands(rgb ? RgbDetailEnergyBand : DetailEnergyBand, &tmpl, height);
    mpfusion::RunWeightPasses(DetailWeightBand, &tmpl, height);
    return MP_SUCCESS;
}

// ==================================================================== linear

void LinearMapBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    ForBandPixels(t, [&](size_t i, const unsigned short* s) {
        // Stores the raw luminance; the curve is applied later, through i0, when the weights are
        // computed. That is why this map does not depend on the tables.
        j->m16[i] = static_cast<unsigned short>(LumIndex(b, s));
    });
}

void LinearTablesBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        const int32_t tp = int32_t(MP_Pow(x, b.bp) * 65535.0f);
        // Filled by hand in the same layout as SetMirrored, which only handles float tables.
        j->i1[i] = tp;
        if (i < 65535)
            j->i1[-i - 1] = tp;
        const int32_t tl = int32_t(MP_Pow(x, b.gamma) * 65535.0f);
        j->i0[i] = tl;
        // Indexed by raw luminance but judged on the curved value, so callers look it up with the
        // m16 entry and not with the curved centre value.
        j->f0[i] = (1.0f - MP_Abs(b.delta - float(tl) * kInv65535)) * b.omega;
    }
}

void LinearWeightBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height;
    const int32_t* Tl = j->i0;
    const int32_t* Tp = j->i1;
    ForBandWeights(t, [&](int x, int y, size_t p) {
        // Both operands of the differences below are curved values in 0..65535, which keeps Tp's
        // index in -65535..65535.
        const int32_t c = Tl[j->m16[p]];
        float v;
        if (b.radius == 1) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            int64_t s4 = 0;
            for (int k = 0; k < 4; ++k)
                s4 += Tp[Tl[j->m16[n[k]]] - c];
            v = float(s4) / 16383.0f * j->f0[j->m16[p]];
        } else {
            // 64 bits, because about 32769 samples at full difference would already overflow a
            // 32-bit sum.
            int64_t s = 0;
            int count = 0;
            ForWindow(j, x, y, b.step, [&](int, int, size_t i) {
                s += Tp[Tl[j->m16[i]] - c];
                ++count;
            });
            // Plain mean of the difference powers, with no spatial or similarity weighting.
            // Windows cut by the border have fewer samples, so the division uses the real count.
            v = (1.0f - MP_Abs(b.delta - float(c) * kInv65535)) * (float(s) / 65535.0f) /
                float(count) * b.omega;
        }
        return MP_EncodeFusionWeight(v);
    });
}

// ==================================================================== loglinear

// Floor of the logarithm: a black pixel counts as 1/65535, not as -infinity.
const float kLogFloor = std::log2(1.0f / 65535.0f);

void LogTablesBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    for (int i = t.y0; i < t.y1; ++i) {
        const float a = MP_Pow(float(i) * kInv65535, b.gamma);
        j->f0[i] = a;
        // The test avoids taking the logarithm of zero, and the maximum lifts any curved value
        // below 1/65535 to the same floor.
        j->f1[i] = a > 0.0f ? MP_MaxF(MP_Log2(a), kLogFloor) : kLogFloor;
    }
}

void LogQBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const float bp = j->base.bp;
    // With bp this close to 1 the power would hardly change the value, so the square is used
    // directly and pow is skipped.
    const bool square = MP_Abs(1.0f - bp) <= 0.001f;
    for (int i = t.y0; i < t.y1; ++i) {
        const float q = float(i) / float(kLogTableLast);
        j->q[i] = square ? q * q : MP_Pow(q * q, bp);
    }
}

void LogMapBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    ForBandPixels(t, [&](size_t i, const unsigned short* s) {
        const unsigned l = MP_FusionLuminanceIndex(s, b.wr, b.wg, b.wb) & 65535u;
        j->lp[i].a = j->f0[l];
        // Reads f0 and f1, so the table stage must have finished first. Storing both values side
        // by side saves two table lookups for each window sample.
        j->lp[i].b = j->f1[l];
    });
}

// Index of a log difference into the 524288-entry table, saturated at its end.
inline int LogIndex(float diff)
{
    // A difference of 0.5 gives entry 262143. One unit is a factor of two in curved luminance, so
    // any larger ratio counts the same as that.
    const float k = MP_Abs(diff) * float(kLogTableLast);
    return k >= float(kLogTableLast) ? kLogTableLast : int(k);
}

void LogWeightBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height;
    ForBandWeights(t, [&](int x, int y, size_t p) {
        const float a0 = j->lp[p].a, b0 = j->lp[p].b;
        float v;
        if (b.radius == 1) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            float su = 0.0f, st = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float q = MP_Abs(j->lp[n[k]].b - b0);
                // Neighbours close to the centre weigh most: an equal one gets 1000, one that
                // differs by a full unit about 1. The 0.001 prevents division by zero and keeps su
                // positive.
                const float u = 1.0f / (q + 0.001f);
                su += u;
                st += u * j->q[LogIndex(q)];
            }
            // Here only a pixel darker than delta loses weight; the windowed branch uses |delta -
            // a0| and also lowers brighter ones.
            v = st / su * (1.0f - MP_MaxF(0.0f, b.delta - a0)) * b.omega * 150.0f;
        } else {
            float sw = 0.0f, s = 0.0f;
            ForWindow(j, x, y, b.step, [&](int kx, int ky, size_t i) {
                const float e = j->lp[i].b - b0;
                // Spatial and similarity weight combined. When the centre is sampled it weighs
                // 1000 with a difference of zero, which pulls the mean down.
                const float u = Kernel(j, kx, ky) / (MP_Abs(e) + 0.001f);
                sw += u;
                s += u * j->q[LogIndex(e)];
            });
            v = (1.0f - MP_Abs(b.delta - a0)) * s / sw * b.omega * 150.0f;
        }
        // Root4 also clamps to 0..1, so the factor of 150 above may push v past 1 before this
        // point.
        return MP_EncodeFusionWeight(Root4(v));
    });
}

// ==================================================================== quadriclinear

// Ti and a difference-power table (optionally times Ti), both mirrored.
void InverseAndPowerBand(TaskFuncParams t, bool timesTi)
{
    const SWindowJob* j = Job(t);
    const float bp = j->base.bp;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        // Peaks at 1000 for a zero difference and falls to about 1 at full difference.
        const float ti = 1.0f / (x + 0.001f);
        SetMirrored(j->ti, i, ti);
        // lumrgb leaves tw null, as it needs only the inverse table. With timesTi the similarity
        // weight is folded in, which saves one lookup and product per sample.
        if (j->tw)
            SetMirrored(j->tw, i, timesTi ? MP_Pow(x, bp) * ti : MP_Pow(x, bp));
    }
}

void CurveTable(const SWindowJob* j, int i)
{
    j->i0[i] = int32_t(MP_Pow(float(i) * kInv65535, j->base.gamma) * 65535.0f);
}

void QuadricTablesBand(TaskFuncParams t)
{
    InverseAndPowerBand(t, true);
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        // Indexed by the curved luminance that CurvedMapBand stores, unlike the f0 table of
        // linear, which takes the raw one.
        j->f0[i] = (1.0f - MP_Abs(b.delta - x)) * b.omega * 150.0f;
        CurveTable(j, i);
    }
}

// Curved luminance map V = curve[L] with s = 16384.
void CurvedMapBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    ForBandPixels(t, [&](size_t i, const unsigned short* s) {
        const unsigned l = LumIndex(b, s);
        // The curve is read from i0, so this stage has to follow the table stage. The clamp
        // protects the narrowing to 16 bits.
        j->m16[i] = static_cast<unsigned short>(MP_Clamp(j->i0[l], 0, 65535));
    });
}

void QuadricWeightBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height;
    ForBandWeights(t, [&](int x, int y, size_t p) {
        const int v0 = j->m16[p];
        float v;
        if (b.radius == 1) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            float su = 0.0f, sw = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Both values are 16-bit, so e stays in -65535..65535, the full reach of the
                // signed tables.
                const int e = v0 - int(j->m16[n[k]]);
                su += j->ti[e];
                sw += j->tw[e];
            }
            // No spatial kernel on this path: the four neighbours are equally far away, so the
            // same factor would cancel between su and sw.
            v = j->f0[v0] / su * sw;
        } else {
            // Mean of |e|^bp weighted by G / (|e| + 0.001), as on the
            // radius-1 path: Tw already carries the inverse difference.
            float sw = 0.0f, s = 0.0f;
            ForWindow(j, x, y, b.step, [&](int kx, int ky, size_t i) {
                const int e = v0 - int(j->m16[i]);
                const float g = Kernel(j, kx, ky);
                sw += g * j->ti[e];
                s += g * j->tw[e];
            });
            v = s * j->f0[v0] / sw;
        }
        return MP_EncodeFusionWeight(Root8(v));
    });
}

// Signed tables are addressed by the difference d through a pointer to their
// d = 0 entry; the entry of a negative d holds f(|d| - 1).
int RunLuminanceDifference(int width, int height, unsigned short* src, unsigned short* dst,
                           MP_Params* params, int member)
{
    SWindowJob j;
    const float bpScale = member == 1 ? 1.999f : 1.99f;
    // Member 0 is linear, 1 loglinear and 2 quadriclinear.
    const int lumScale = member == 2 ? 16384 : 16383;
    int rc = BeginJob(&j, width, height, src, dst, params, bpScale, lumScale);
    if (rc != MP_SUCCESS)
        return rc;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    const uint64_t mapBytes = CCarve::Align(pixels * (member == 1 ? sizeof(SLogPair) : 2));
    const uint64_t tab = CCarve::Align(kTableSize * 4);
    const uint64_t sig = CCarve::Align(uint64_t(kSignedSize) * 4);
    // One size that covers all three members, set by quadriclinear, which takes two signed tables,
    // two plain tables and the kernel. A new Take in any branch must still fit in it.
    const uint64_t bytes = mapBytes + 2 * sig + 2 * tab + CCarve::Align(KernelBytes(&j));
    unsigned char* scratch = reinterpret_cast<unsigned char*>(MP_GetBuffer(bytes));
    if (!scratch)
        return MP_OUTOFMEMORY;
    float* qBlock = nullptr;
    if (member == 1) {
        // The 2 MiB difference table is not part of the size above. It is obtained before any
        // stage runs, so a failure can return with nothing to undo.
        qBlock = static_cast<float*>(std::malloc(size_t(kLogTableSize) * sizeof(float)));
        if (!qBlock)
            return MP_OUTOFMEMORY;
    }
    CCarve carve(scratch);
    // The template refers to j by pointer, so the fields filled in below are seen by the bands,
    // and j must outlive each stage.
    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&j, params);
    if (member == 0) {
        j.m16 = carve.Take<unsigned short>(pixels);
        // The offset moves the pointer to the d = 0 entry, leaving 65535 entries before it and
        // 65535 after it.
        j.i1 = carve.Take<int32_t>(kSignedSize) + 65535;
        j.i0 = carve.Take<int32_t>(kTableSize);
        j.f0 = carve.Take<float>(kTableSize);
        MP_MT_RunBands(LinearMapBand, &tmpl, height);
        RunTableStage(LinearTablesBand, &tmpl);
        mpfusion::RunWeightPasses(LinearWeightBand, &tmpl, height);
    } else if (member == 1) {
        j.lp = carve.Take<SLogPair>(pixels);
        j.f0 = carve.Take<float>(kTableSize);
        j.f1 = carve.Take<float>(kTableSize);
        j.kernel = carve.Take<float>(uint64_t(j.kside) * uint64_t(j.kside));
        j.q = qBlock;
        // The tables come first, because LogMapBand looks up both of its values in f0 and f1.
        RunTableStage(LogTablesBand, &tmpl);
        RunTableStage(LogQBand, &tmpl, kLogTableSize);
        MP_MT_RunBands(LogMapBand, &tmpl, height);
        RunKernelStage(&tmpl, &j);
        mpfusion::RunWeightPasses(LogWeightBand, &tmpl, height);
        // Released only after the weight passes, which read the table through j.q.
        std::free(qBlock);
    } else {
        j.m16 = carve.Take<unsigned short>(pixels);
        j.ti = carve.Take<float>(kSignedSize) + 65535;
        j.tw = carve.Take<float>(kSignedSize) + 65535;
        j.f0 = carve.Take<float>(kTableSize);
        j.i0 = carve.Take<int32_t>(kTableSize);
        j.kernel = carve.Take<float>(uint64_t(j.kside) * uint64_t(j.kside));
        // Unlike linear, this member must build its tables before the map, since the map stores
        // curved values.
        RunTableStage(QuadricTablesBand, &tmpl);
        MP_MT_RunBands(CurvedMapBand, &tmpl, height);
        RunKernelStage(&tmpl, &j);
        mpfusion::RunWeightPasses(QuadricWeightBand, &tmpl, height);
    }
    return MP_SUCCESS;
}

// ==================================================================== lumrgb

void LumRgbMapBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    ForBandPixels(t, [&](size_t i, const unsigned short* s) {
        const int y = int(LumIndex(b, s));
        j->lc[i].y = y;
        // A quarter of the summed distance keeps the value below 65536. With (40000, 20000, 20000)
        // and Y = 26000 the distances 14000, 6000 and 6000 give 6500.
        j->lc[i].c =
            float((std::abs(int(s[0]) - y) + std::abs(int(s[1]) - y) + std::abs(int(s[2]) - y)) >> 2);
    });
}

void LumRgbTablesBand(TaskFuncParams t)
{
    InverseAndPowerBand(t, false);
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        // The factor of 4 undoes the shift by two in the chroma map, so the power applies to the
        // full distance relative to luminance.
        j->f0[i] = MP_Pow(4.0f * x, b.bp);
        j->f1[i] = (1.0f - MP_Abs(b.delta - x)) * b.omega;
    }
}

// Limits a chroma-to-luminance ratio to the table. Dark centres can push it far above 65535, so
// the test is made before the conversion to int, which could not hold a huge value; a NaN falls
// through to 0.
inline int RatioIndex(float v)
{
    return v >= 65535.0f ? 65535 : (v > 0.0f ? int(v) : 0);
}

void LumRgbWeightBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height;
    ForBandWeights(t, [&](int x, int y, size_t p) {
        const int y0 = j->lc[p].y;
        float v;
        if (b.radius == 1) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            const float a = j->ti[y0];
            float su = 0.0f, s = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float u = j->ti[y0 - j->lc[n[k]].y];
                su += u;
                // The neighbour's chroma is divided by the centre's luminance. With chroma 6500
                // and y0 = 26000 the index is 16342, for which f0 holds about 0.997^bp.
                s += u * j->f0[RatioIndex(a * j->lc[n[k]].c)];
            }
            v = j->f1[y0] / su * s;
        } else {
            const unsigned short* s0 = b.src + 3 * p;
            // The windowed branch takes the centre's luminance from the float weights, while the
            // samples keep the integer luminance of the map.
            const float l0 = float(s0[0]) * kInv65535 * j->lumr +
                             float(s0[1]) * kInv65535 * j->lumg +
                             float(s0[2]) * kInv65535 * j->lumb;
            const float inv = 1.0f / (l0 + 0.001f);
            // The clamp keeps the difference to any map value inside the signed table, even if the
            // float weights sum to more than 1.
            const int yl = MP_Clamp(int(l0 * 65535.0f), 0, 65535);
            float sw = 0.0f, s = 0.0f;
            ForWindow(j, x, y, b.step, [&](int kx, int ky, size_t i) {
                const float u = j->ti[yl - j->lc[i].y] * Kernel(j, kx, ky);
                sw += u;
                s += u * j->f0[RatioIndex(j->lc[i].c * inv)];
            });
            v = (1.0f - MP_Abs(b.delta - l0)) * s / sw * b.omega;
        }
        return MP_EncodeFusionWeight(v);
    });
}

// ==================================================================== satlig

void SatLigMapBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    ForBandPixels(t, [&](size_t i, const unsigned short* s) {
        const int mx = MP_Max(MP_Max(int(s[0]), int(s[1])), int(s[2]));
        const int mn = MP_Min(MP_Min(int(s[0]), int(s[1])), int(s[2]));
        j->vs[i].v = mx;
        // Black has no ratio, and the test avoids dividing zero by zero.
        j->vs[i].s = mx > 0 ? int32_t(float(mn) / float(mx) * 65535.0f) : 0;
        // Goes to a separate map because the similarity weight uses luminance, while the compared
        // quantities are the two stored beside it.
        j->m16[i] = static_cast<unsigned short>(
            LumIndex(b, s));
    });
}

void SatLigTablesBand(TaskFuncParams t)
{
    InverseAndPowerBand(t, false);
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    for (int i = t.y0; i < t.y1; ++i)
        j->f0[i] = (1.0f - MP_Abs(b.delta - float(i) * kInv65535)) * b.omega * 10.0f;
}

void SatLigWeightBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height;
    ForBandWeights(t, [&](int x, int y, size_t p) {
        const int y0 = j->m16[p];
        const SValueSat c = j->vs[p];
        auto term = [&](size_t i) {
            // Adds the difference powers of the min/max ratio and of the brightest channel, each
            // from 0 to 1, so a term reaches at most 2.
            return j->tw[j->vs[i].s - c.s] + j->tw[j->vs[i].v - c.v];
        };
        float v;
        if (b.radius == 1) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            float su = 0.0f, s = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float u = j->ti[y0 - int(j->m16[n[k]])];
                su += u;
                s += u * term(n[k]);
            }
            const float g1 = Kernel(j, 1, 0), g0 = Kernel(j, 0, 0);
            // The centre adds only to the divisor, as its own differences are zero. With four
            // neighbours of equal luminance, g0 = 1 and g1 = 0.368, the divisor is about 0.368 *
            // 4000 + 1000 = 2472.
            v = g1 * s * j->f0[y0] / (g1 * su + j->ti[0] * g0);
        } else {
            float sw = 0.0f, s = 0.0f;
            ForWindow(j, x, y, b.step, [&](int kx, int ky, size_t i) {
                const float u = j->ti[y0 - int(j->m16[i])] * Kernel(j, kx, ky);
                sw += u;
                s += u * term(i);
            });
            v = s * j->f0[y0] / sw;
        }
        // The clamp comes before the root, so that a negative factor from f0 gives zero weight and
        // not NaN.
        return MP_EncodeFusionWeight(std::sqrt(MP_ClampF(v, 0.0f, 1.0f)));
    });
}

// ==================================================================== lumentropy

void EntropyTablesBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = float(i) * kInv65535;
        SetMirrored(j->ti, i, 1.0f / (x + 0.001f));
        // The small exponent makes even slight differences count: 0.001 becomes about 0.5, while
        // zero stays zero.
        SetMirrored(j->tz, i, MP_Pow(x, 0.1f));
        // An entropy-like term that is 0 for both black and white and about 0.5 at mid-grey. The
        // 0.001 inside the logarithm keeps it finite at x = 0.
        j->f0[i] = -x * MP_Log2(0.999f * x + 0.001f);
        // The factor of 2 reverses the halving done by EntropyIndex, so the entry holds s^bp for a
        // sum s between 0 and 2.
        j->f1[i] = MP_Pow(2.0f * x, b.bp);
        j->f2[i] = (1.0f - MP_Abs(b.delta - x)) * b.omega;
        CurveTable(j, i);
    }
}

inline int EntropyIndex(float s)
{
    // Maps 0..2 onto 0..65535: a sum of 1 gives 32767 and a sum of 2 gives 65535. The clamp
    // already keeps the index in range, so the mask changes nothing.
    return int(MP_ClampF(s, 0.0f, 2.0f) * 32767.5f) & 65535;
}

void EntropyWeightBand(TaskFuncParams t)
{
    const SWindowJob* j = Job(t);
    const SFusionWeightJob& b = j->base;
    const int W = b.width, H = b.height;
    // Delta as a whole number, so the windowed branch can measure the distance to the centre in
    // table units.
    const int target = int(b.delta * 65535.0f);
    ForBandWeights(t, [&](int x, int y, size_t p) {
        const int v0 = j->m16[p];
        float v;
        if (b.radius == 1) {
            size_t n[4];
            Neighbours(x, y, W, H, n);
            // The centre's own share, with kernel weight 1 and the peak inverse of 1000. Unlike in
            // satlig it also adds to the numerator below, because its entropy term need not be
            // zero.
            const float u0 = Kernel(j, 0, 0) * j->ti[0];
            const float g1 = Kernel(j, 1, 0);
            float su = 0.0f, s = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const int vn = j->m16[n[k]];
                const int e = v0 - vn;
                const float u = j->ti[e];
                su += u;
                // Each sample contributes its own entropy plus its contrast to the centre, raised
                // to bp through f1.
                s += u * j->f1[EntropyIndex(j->f0[vn] + j->tz[e])];
            }
            const float sw = u0 + g1 * su;
            const float st = u0 * j->f1[EntropyIndex(j->f0[v0])] + g1 * s;
            v = st * j->f2[v0] / sw;
        } else {
            float sw = 0.0f, s = 0.0f;
            ForWindow(j, x, y, b.step, [&](int kx, int ky, size_t i) {
                const int vn = j->m16[i];
                const int e = v0 - vn;
                const float u = Kernel(j, kx, ky) * j->ti[e];
                sw += u;
                s += u * j->f1[EntropyIndex(j->f0[vn] + j->tz[e])];
            });
            v = (1.0f - float(std::abs(target - v0)) / 65535.0f) * s / sw * b.omega;
        }
        return MP_EncodeFusionWeight(v);
    });
}

// member 0 lumrgb, 1 satlig, 2 lumentropy.
int RunColourMember(int width, int height, unsigned short* src, unsigned short* dst,
                    MP_Params* params, int member)
{
    SWindowJob j;
    int rc = BeginJob(&j, width, height, src, dst, params, 1.99f, 16384);
    if (rc != MP_SUCCESS)
        return rc;
    j.lumr = params->lumr;
    j.lumg = params->lumg;
    j.lumb = params->lumb;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    // Lumentropy keeps one 16-bit value per pixel; the other two keep a pair of 4-byte values.
    const uint64_t mapBytes = CCarve::Align(pixels * (member == 2 ? 2 : 8));
    const uint64_t tab = CCarve::Align(kTableSize * 4);
    const uint64_t sig = CCarve::Align(uint64_t(kSignedSize) * 4);
    // Four plain tables and two signed ones are the most any member takes, which is the case for
    // lumentropy; the others leave part of the block unused.
    const uint64_t bytes = mapBytes + 2 * sig + 4 * tab + CCarve::Align(KernelBytes(&j));
    unsigned char* scratch = reinterpret_cast<unsigned char*>(MP_GetBuffer(bytes));
    if (!scratch)
        return MP_OUTOFMEMORY;
    unsigned short* lumBlock = nullptr;
    if (member == 1) {
        // Satlig needs a luminance map besides its pairs, and the block above has room for only
        // one map. A failure here returns before any stage has started.
        lumBlock = static_cast<unsigned short*>(std::malloc(size_t(pixels) * 2));
        if (!lumBlock)
            return MP_OUTOFMEMORY;
    }
    CCarve carve(scratch);
    // These four blocks are common to all three members; each branch then carves its own map and
    // extra tables.
    j.ti = carve.Take<float>(kSignedSize) + 65535;
    j.f0 = carve.Take<float>(kTableSize);
    j.f1 = carve.Take<float>(kTableSize);
    j.kernel = carve.Take<float>(uint64_t(j.kside) * uint64_t(j.kside));
    const TaskFuncParams tmpl = mpfusion::TaskTemplate(&j, params);
    if (member == 0) {
        j.lc = carve.Take<SLumChroma>(pixels);
        MP_MT_RunBands(LumRgbMapBand, &tmpl, height);
        RunKernelStage(&tmpl, &j);
        // tw is still null here, so the shared fill writes only the inverse table.
        RunTableStage(LumRgbTablesBand, &tmpl);
        mpfusion::RunWeightPasses(LumRgbWeightBand, &tmpl, height);
    } else if (member == 1) {
        j.vs = carve.Take<SValueSat>(pixels);
        j.tw = carve.Take<float>(kSignedSize) + 65535;
        j.m16 = lumBlock;
        MP_MT_RunBands(SatLigMapBand, &tmpl, height);
        RunKernelStage(&tmpl, &j);
        RunTableStage(SatLigTablesBand, &tmpl);
        mpfusion::RunWeightPasses(SatLigWeightBand, &tmpl, height);
        // The luminance map must stay alive through the weight passes, which are its last reader.
        std::free(lumBlock);
    } else {
        j.m16 = carve.Take<unsigned short>(pixels);
        j.tz = carve.Take<float>(kSignedSize) + 65535;
        j.f2 = carve.Take<float>(kTableSize);
        j.i0 = carve.Take<int32_t>(kTableSize);
        // The curve in i0 has to be complete before CurvedMapBand reads it, so the order differs
        // from the two branches above.
        RunTableStage(EntropyTablesBand, &tmpl);
        MP_MT_RunBands(CurvedMapBand, &tmpl, height);
        RunKernelStage(&tmpl, &j);
        mpfusion::RunWeightPasses(EntropyWeightBand, &tmpl, height);
    }
    return MP_SUCCESS;
}

}  // namespace

// The two unnamed int arguments are ignored here and in the other entry points. This member
// measures energy on curved luminance.
int MP_calcPixelHDRdetail(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return RunDetail(width, height, src, dst, params, false);
}

// Measures energy on the strongest channel change, so an edge between two colours of equal
// luminance still counts.
int MP_calcPixelHDRrgbdetail(int width, int height, unsigned short* src, unsigned short* dst, int,
                             int, MP_Params* params)
{
    return RunDetail(width, height, src, dst, params, true);
}

// Takes an unweighted mean of the luminance differences in the window, with no root applied to the
// result.
int MP_calcPixelHDRlinear(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return RunLuminanceDifference(width, height, src, dst, params, 0);
}

// Compares logarithms, so the result depends on luminance ratios, and finishes with a fourth root.
int MP_calcPixelHDRloglinear(int width, int height, unsigned short* src, unsigned short* dst, int,
                             int, MP_Params* params)
{
    return RunLuminanceDifference(width, height, src, dst, params, 1);
}

// Weights each difference by closeness in space and in luminance, and finishes with an eighth
// root.
int MP_calcPixelHDRquadriclinear(int width, int height, unsigned short* src, unsigned short* dst,
                                 int, int, MP_Params* params)
{
    return RunLuminanceDifference(width, height, src, dst, params, 2);
}

// Averages the samples' colourfulness relative to the centre's luminance, favouring samples of
// similar luminance.
int MP_calcPixelHDRlumrgb(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return RunColourMember(width, height, src, dst, params, 0);
}

// Averages differences in the min/max ratio and in the brightest channel, and finishes with a
// square root.
int MP_calcPixelHDRsatlig(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return RunColourMember(width, height, src, dst, params, 1);
}

// Averages each sample's entropy term plus its contrast to the centre, without a final root.
int MP_calcPixelHDRlumentropy(int width, int height, unsigned short* src, unsigned short* dst, int,
                              int, MP_Params* params)
{
    return RunColourMember(width, height, src, dst, params, 2);
}
