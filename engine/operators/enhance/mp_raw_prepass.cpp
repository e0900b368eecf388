// Combined pre-pass of a freshly decoded RAW photograph: flattening of
// low-contrast 3 x 3 neighbourhoods, shadow desaturation, white-balance gains
// and two colour matrices in one pass. The result goes to the scratch buffer
// and is copied to the destination, so the call may run in place.

#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct SPrePassJob
{
    int width;
    int height;
    float s;       // flattening strength, < 0 off
    float s4;      // s^4
    float sq;      // s^0.25
    float d;       // shadow desaturation
    float gain[3]; // white-balance gains
    float m1[9];
    float m2[9];
    float lum[3];
    int k[3];      // 14-bit luminance weights (of 16383)
    bool panorama;
    const unsigned short* source;
    unsigned short* work;
};

// Weights beyond 0..1 come from records, not from the program: 64-bit sums.
inline int Lum14(const SPrePassJob& job, const unsigned short* px)
{
    return static_cast<int>((std::int64_t(job.k[0]) * px[0] + std::int64_t(job.k[1]) * px[1] +
                             std::int64_t(job.k[2]) * px[2]) >> 14);
}

// Luminance extremes and sum of one column of the 3-row window.
struct SColumn
{
    int lo;
    int hi;
    int sum;
};

void CombinedPrePassTask(TaskFuncParams t)
{
    const SPrePassJob& job = *static_cast<const SPrePassJob*>(t.job);
    const int w = job.width, h = job.height;
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    const bool flatten = job.s >= 0.0f;
    // Luminance of the window rows (a ring of three: rows y - 1, y and y + 1
    // have different remainders) and the column statistics of a row.
    std::vector<int> ring;
    std::vector<SColumn> cols;
    auto lumRow = [&](int yy) { return ring.data() + static_cast<std::size_t>(yy % 3) * static_cast<std::size_t>(w); };
    auto fillRow = [&](int yy) {
        const unsigned short* r = job.source + static_cast<std::size_t>(yy) * pitch;
        int* l = lumRow(yy);
        for (int x = 0; x < w; ++x)
            l[x] = Lum14(job, r + 3 * static_cast<std::size_t>(x));
    };
    if (flatten) {
        ring.resize(static_cast<std::size_t>(w) * 3);
        cols.resize(static_cast<std::size_t>(w));
        for (int yy = std::max(0, t.y0 - 1); yy <= std::min(h - 1, t.y0); ++yy)
            fillRow(yy);
    }
    const float lr = job.lum[0], lg = job.lum[1], lb = job.lum[2];
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* in = job.source + static_cast<std::size_t>(y) * pitch;
        unsigned short* out = job.work + static_cast<std::size_t>(y) * pitch;
        int nrows = 0;
        if (flatten) {
            if (y + 1 < h)
                fillRow(y + 1);
            const int* rows[3];
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
                rows[nrows++] = lumRow(yy);
            for (int x = 0; x < w; ++x) {
                SColumn c{rows[0][x], rows[0][x], rows[0][x]};
                for (int k = 1; k < nrows; ++k) {
                    const int v = rows[k][x];
                    c.lo = std::min(c.lo, v);
                    c.hi = std::max(c.hi, v);
                    c.sum += v;
                }
                cols[static_cast<std::size_t>(x)] = c;
            }
        }
        for (int x = 0; x < w; ++x) {
            const unsigned short* px = in + 3 * static_cast<std::size_t>(x);
            float R = px[0], G = px[1], B = px[2];
            if (flatten) {
                const float Z = std::trunc((G * lg + R * lr + B * lb) * MP_INV65535 * 65535.0f);
                int lo = cols[static_cast<std::size_t>(x)].lo, hi = cols[static_cast<std::size_t>(x)].hi;
                int sum = cols[static_cast<std::size_t>(x)].sum, n = nrows;
                auto add = [&](int xx) {
                    const SColumn& c = cols[static_cast<std::size_t>(xx)];
                    lo = std::min(lo, c.lo);
                    hi = std::max(hi, c.hi);
                    sum += c.sum;
                    n += nrows;
                };
                if (x > 0)
                    add(x - 1);
                else if (job.panorama && w > 1)
                    add(w - 1);
                if (x + 1 < w)
                    add(x + 1);
                else if (job.panorama && w > 1)
                    add(0);
                if (hi - lo > 0) {
                    const float mean = static_cast<float>(sum) / static_cast<float>(n);
                    const float J = 1.0f - std::min(((1.0f - job.s4) * 10.0f + 1.0f) *
                                                        static_cast<float>(hi - lo) / 65535.0f,
                                                    1.0f);
                    const float K = (mean / 65535.0f) / (Z / 65535.0f + 0.001f);
                    const float q = job.sq;
                    R = (1.0f - q) * R + (K * R * J + (1.0f - J) * R) * q;
                    G = (1.0f - q) * G + (K * G * J + (1.0f - J) * G) * q;
                    B = (1.0f - q) * B + (K * B * J + (1.0f - J) * B) * q;
                }
            }
            const float Y = (G * lg + R * lr + B * lb) / 65535.0f;
            if (Y < 0.5f) {
                const float E = (0.5f - Y) * 2.0f;
                const float E2 = E * E, d = job.d;
                const float grey = Y * E2 * 65535.0f;
                R = (1.0f - d) * R + ((1.0f - E2) * R + grey) * d;
                G = (1.0f - d) * G + ((1.0f - E2) * G + grey) * d;
                B = (1.0f - d) * B + ((1.0f - E2) * B + grey) * d;
            }
            R *= job.gain[0];
            G *= job.gain[1];
            B *= job.gain[2];
            const float* a = job.m1;
            const float R1 = a[0] * R + a[1] * G + a[2] * B;
            const float G1 = a[3] * R + a[4] * G + a[5] * B;
            const float B1 = a[6] * R + a[7] * G + a[8] * B;
            const float* b = job.m2;
            const float v[3] = {b[0] * R1 + b[1] * G1 + b[2] * B1, b[3] * R1 + b[4] * G1 + b[5] * B1,
                                b[6] * R1 + b[7] * G1 + b[8] * B1};
            unsigned short* o = out + 3 * static_cast<std::size_t>(x);
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<unsigned short>(v[c] > 0.0f ? (v[c] < 65535.0f ? static_cast<int>(v[c]) : 65535) : 0);
        }
    }
}

}  // namespace

int MP_calcPixelCombinedPrePass(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    unsigned short* work = MP_GetBuffer(bytes);
    if (!work)
        return -1;
    SPrePassJob job{};
    job.width = width;
    job.height = height;
    job.s = params->p[0][0];
    job.s4 = std::pow(job.s, 4.0f);
    job.sq = std::pow(job.s, 0.25f);
    job.d = params->p[1][0];
    const float* wv = params->p[2];
    // The mean of three equal white values is that value exactly: white
    // (1, 1, 1) gives the gains 1.
    const float m = (wv[0] + wv[1] + wv[2]) / 3.0f + 1.0f;
    for (int c = 0; c < 3; ++c)
        job.gain[c] = m - wv[c];
    for (int i = 0; i < 9; ++i) {
        job.m1[i] = params->p[3][i];
        job.m2[i] = params->p[4][i];
    }
    job.lum[0] = params->lumr;
    job.lum[1] = params->lumg;
    job.lum[2] = params->lumb;
    // Weights from a record are limited (NaN included) before they turn into integers.
    auto k14 = [](float f) { return static_cast<int>((f > -4.0f ? (f < 4.0f ? f : 4.0f) : -4.0f) * 16383.0f); };
    job.k[0] = k14(params->lumr);
    job.k[1] = k14(params->lumg);
    job.k[2] = k14(params->lumb);
    job.panorama = MP_GetPanoramaMode() != 0;
    job.source = source;
    job.work = work;
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunOperatorPasses(CombinedPrePassTask, &t, height, [](float, void*) {}, nullptr);
    MP_FrameCopyScratch(work, dest, width, height);
    return 0;
}
