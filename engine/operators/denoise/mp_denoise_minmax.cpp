// Min-max denoise: one gain per pixel from the 3 x 3 window of its luminance
// (range, sum, centre), applied to R, G and B alike. The workers read
// neighbours only from the driver's own luminance plane, so they write the
// destination directly and may run in place.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_window.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <vector>

namespace {

using denoise::LeftColumn;
using denoise::RightColumn;
using denoise::Row;

// Constants of the gain from s = 0.99 v^0.25.
struct SMinMaxGain
{
    float t;  // s^0.25
    float k;  // (1 - s^4) * 10 + 1
};

SMinMaxGain GainConstants(float s)
{
    const float q = std::pow(s, 4.0f);
    return {std::pow(s, 0.25f), (1.0f - q) * 10.0f + 1.0f};
}

// Gain of a pixel of plane value c in a window of extremes mn..mx and sum.
inline float MinMaxGain(const SMinMaxGain& g, int c, int mn, int mx, int sum)
{
    if (c <= 0 || mx <= mn)
        return 1.0f;
    float X = static_cast<float>(mx - mn) * MP_INV65535 * g.k;
    X = X < 1.0f ? X : 1.0f;
    return (1.0f - g.t) + g.t * (static_cast<float>(sum) * MP_OperatorTable[c] * (1.0f - X) + X);
}

// Extremes and sum of the plane's window at (x, y).
inline void PlaneWindow(const unsigned short* plane, int x, int y, int w, int h, bool panorama, int& mn, int& mx,
                        int& sum)
{
    const std::size_t pitch = static_cast<std::size_t>(w);
    const unsigned short* rows[3] = {Row(plane, y - 1, h, pitch), Row(plane, y, h, pitch), Row(plane, y + 1, h, pitch)};
    const int cols[3] = {LeftColumn(x, w, panorama), x, RightColumn(x, w, panorama)};
    mn = 65535;
    mx = 0;
    sum = 0;
    for (const unsigned short* r : rows) {
        for (int c : cols) {
            const int v = r[c];
            mn = v < mn ? v : mn;
            mx = v > mx ? v : mx;
            sum += v;
        }
    }
}

void MinMaxTableTask(TaskFuncParams t)
{
    MP_MT_SplineTableTask(t);
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] = 0.111111f / (static_cast<float>(i) + 0.001f);
}

void MinMaxTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const SMinMaxGain g = GainConstants(job.strength);
    const std::size_t pitch = static_cast<std::size_t>(w);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* up = Row(job.lummap16, y - 1, h, pitch);
        const unsigned short* mid = Row(job.lummap16, y, h, pitch);
        const unsigned short* down = Row(job.lummap16, y + 1, h, pitch);
        const std::size_t row = static_cast<std::size_t>(y) * pitch * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        // Extremes and sums of three columns, moved along the row.
        struct SColumn
        {
            int mn, mx, sum;
        };
        auto column = [&](int x) {
            const int a = up[x], b = mid[x], c = down[x];
            return SColumn{std::min(a, std::min(b, c)), std::max(a, std::max(b, c)), a + b + c};
        };
        SColumn l = column(LeftColumn(0, w, panorama)), c = column(0);
        for (int x = 0; x < w; ++x) {
            const SColumn r = column(RightColumn(x, w, panorama));
            const int Y = mid[x];
            const float gain = MinMaxGain(g, Y, std::min(l.mn, std::min(c.mn, r.mn)),
                                          std::max(l.mx, std::max(c.mx, r.mx)), l.sum + c.sum + r.sum);
            const float m = MP_MaskCurveTable[Y];
            const float G = m * gain + (1.0f - m);
            const std::size_t i = static_cast<std::size_t>(x) * 3;
            for (int ch = 0; ch < 3; ++ch) {
                const float v = static_cast<float>(in[i + ch]) * G;
                out[i + ch] = denoise::Store16(v);
            }
            l = c;
            c = r;
        }
    }
}

// Rows with the mask curve at 1 everywhere (the fusion run and the
// local-contrast pre-pass): the gain of a whole row in loops built for the
// vectoriser, then one multiply per channel. The same operations in the same
// order as MinMaxGain, so the bytes equal those of MinMaxTask.
#if defined(__SANITIZE_THREAD__)
#define MP_MINMAX_VECTOR_LOOP __attribute__((optimize("no-trapping-math")))
#else
#define MP_MINMAX_VECTOR_LOOP __attribute__((target_clones("avx2", "default"), optimize("no-trapping-math")))
#endif

// Column extremes and sums of the three rows: entry x + 1 for column x.
MP_MINMAX_VECTOR_LOOP void ColumnStats(const unsigned short* up, const unsigned short* mid,
                                       const unsigned short* down, int w, unsigned short* mn, unsigned short* mx,
                                       int* sum)
{
    for (int x = 0; x < w; ++x) {
        const unsigned short a = up[x], b = mid[x], c = down[x];
        const unsigned short lo = a < b ? a : b, hi = a < b ? b : a;
        mn[x + 1] = lo < c ? lo : c;
        mx[x + 1] = hi < c ? c : hi;
        sum[x + 1] = int(a) + int(b) + int(c);
    }
}

MP_MINMAX_VECTOR_LOOP void RowGains(const unsigned short* mid, const unsigned short* mn, const unsigned short* mx,
                                    const int* sum, int w, float t, float k, float* gain)
{
    for (int x = 0; x < w; ++x) {
        const unsigned short a = mn[x] < mn[x + 1] ? mn[x] : mn[x + 1];
        const unsigned short lo = a < mn[x + 2] ? a : mn[x + 2];
        const unsigned short b = mx[x] < mx[x + 1] ? mx[x + 1] : mx[x];
        const unsigned short hi = b < mx[x + 2] ? mx[x + 2] : b;
        const int c = mid[x];
        float X = static_cast<float>(int(hi) - int(lo)) * MP_INV65535 * k;
        X = X < 1.0f ? X : 1.0f;
        const float r = 0.111111f / (static_cast<float>(c) + 0.001f);
        const float g = (1.0f - t) + t * (static_cast<float>(sum[x] + sum[x + 1] + sum[x + 2]) * r * (1.0f - X) + X);
        gain[x] = (c > 0) & (hi > lo) ? g : 1.0f;
    }
}

void MinMaxFlatMaskTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const SMinMaxGain g = GainConstants(job.strength);
    const std::size_t pitch = static_cast<std::size_t>(w);
    // One block per band for the column statistics and gains of a row.
    std::vector<unsigned short> extremes(2 * (pitch + 2));
    std::vector<int> sums(pitch + 2);
    std::vector<float> gains(pitch);
    unsigned short* mn = extremes.data();
    unsigned short* mx = mn + pitch + 2;
    const std::size_t left = static_cast<std::size_t>(LeftColumn(0, w, panorama)) + 1;
    const std::size_t right = static_cast<std::size_t>(RightColumn(w - 1, w, panorama)) + 1;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* mid = Row(job.lummap16, y, h, pitch);
        ColumnStats(Row(job.lummap16, y - 1, h, pitch), mid, Row(job.lummap16, y + 1, h, pitch), w, mn, mx,
                    sums.data());
        mn[0] = mn[left];
        mx[0] = mx[left];
        sums[0] = sums[left];
        mn[pitch + 1] = mn[right];
        mx[pitch + 1] = mx[right];
        sums[pitch + 1] = sums[right];
        RowGains(mid, mn, mx, sums.data(), w, g.t, g.k, gains.data());
        const std::size_t row = static_cast<std::size_t>(y) * pitch * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (std::size_t x = 0; x < pitch; ++x) {
            const float G = gains[x];
            for (std::size_t ch = 0; ch < 3; ++ch) {
                const float v = static_cast<float>(in[3 * x + ch]) * G;
                out[3 * x + ch] = denoise::Store16(v);
            }
        }
    }
}

void MinMaxBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const SMinMaxGain g = GainConstants(job.strength);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const int Y = job.lummap16[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
        int mn, mx, sum;
        PlaneWindow(job.lummap16, x, y, w, h, panorama, mn, mx, sum);
        const float gain = MinMaxGain(g, Y, mn, mx, sum);
        for (int c = 0; c < 3; ++c)
            F[c] = gain * S[c];
        return MP_MaskCurveTable[Y];
    });
}

// The driver's own luminance plane (not the scratch block, which the
// local-contrast family hands in as the destination). Kept from run to run
// and grown only: a fresh block would cost its page faults on every run.
// Each run is one request of the allocation hook; callers hold the operator lock.
unsigned short* MinMaxPlane(std::uint64_t bytes)
{
    static unsigned short* s_plane = nullptr;
    static std::uint64_t s_bytes = 0;
    if (bytes <= s_bytes)
        return MP_AllocRequestFails() ? nullptr : s_plane;
    auto* plane = static_cast<unsigned short*>(MP_Alloc(bytes));
    if (!plane)
        return nullptr;
    MP_Free(s_plane);
    s_plane = plane;
    s_bytes = bytes;
    return plane;
}

}  // namespace

int MP_calcPixelDeNoiseMinMax(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    unsigned short* plane = MinMaxPlane(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2);
    if (!plane)
        return -1;
    MP_FrameBeginJob(width, height, source, dest, params, 2, 3);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    job.maskrow = 1;
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    MP_RunTableTask(MinMaxTableTask, params);
    job.strength = 0.99f * std::pow(MP_SliderValue(params, 0), 0.25f);
    TaskFunc task = MP_MaskCurveIsOne() ? MinMaxFlatMaskTask : MinMaxTask;
    if (MP_OperatorNeedsComposition(job, params))
        task = MinMaxBlendTask;
    MP_RunOperatorMultiPass(task, params, height);
    job.lummap16 = nullptr;
    return 0;
}

void DeNoiseMinMaxTableTask(TaskFuncParams t)
{
    MinMaxTableTask(t);
}

void DeNoiseMinMaxTask(TaskFuncParams t)
{
    MinMaxTask(t);
}

void DeNoiseMinMaxFlatMaskTask(TaskFuncParams t)
{
    MinMaxFlatMaskTask(t);
}
