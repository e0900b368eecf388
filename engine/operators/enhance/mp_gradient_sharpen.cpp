// Adaptive sharpening: the direction of the luminance gradient in a blurred
// luminance plane gives two sampling lines (along and across it); the pixel
// is pushed away from their mean, damped in flat regions and where the
// luminance would change too much, and can keep the input hue. The result
// goes to the scratch buffer and is copied to the destination.

#include "engine/operators/enhance/mp_gradient.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// What the sharpen tasks read beside g_OperatorJob.
struct SGradientSharpenJob
{
    int radius;      // R
    int half;        // window half-size h
    float K;         // strength 0..4
    float artefact;  // A
    float noise;     // N
    float colour;    // C
    const unsigned short* L;
    const unsigned short* G;
};
SGradientSharpenJob g_gradientSharpen;

// Mean absolute difference of the 5 x 5 window of L (clipped) to its centre.
inline float NoiseLevel(const unsigned short* L, int w, int h, int x, int y)
{
    const int c = L[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
    const int x0 = std::max(0, x - 2), x1 = std::min(w - 1, x + 2);
    const int y0 = std::max(0, y - 2), y1 = std::min(h - 1, y + 2);
    int sum = 0;
    for (int yy = y0; yy <= y1; ++yy) {
        const unsigned short* row = L + static_cast<std::size_t>(yy) * static_cast<std::size_t>(w);
        for (int xx = x0; xx <= x1; ++xx)
            sum += std::abs(row[xx] - c);
    }
    return static_cast<float>(sum) / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
}

// Sharpened colour s of the pixel (x, y) with unit colour S, clamped to 0..1.
inline void SharpenPixel(const MP_OperatorJob& job, const SGradientSharpenJob& g, const MP_Params* p, int x, int y,
                         int64_t gx, int64_t gy, int area, const float S[3], float s[3])
{
    const int w = job.width, h = job.height;
    const float K = g.K;
    const float k = 0.0030518044f / static_cast<float>(area) * static_cast<float>(g.radius) * K;
    const float u = k * static_cast<float>(gx), v = k * static_cast<float>(gy);
    const int n = std::max(1, static_cast<int>(std::sqrt(std::sqrt((2.0f * u) * (2.0f * u) + (2.0f * v) * (2.0f * v)))));
    int sum[3] = {0, 0, 0};
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        MP_BilinearRGB16ClampAccumulate(fx - u + 2.0f * u * t, fy - v + 2.0f * v * t, w, h, job.source, &sum[0],
                                        &sum[1], &sum[2]);
        MP_BilinearRGB16ClampAccumulate(fx - v + 2.0f * v * t, fy + u - 2.0f * u * t, w, h, job.source, &sum[0],
                                        &sum[1], &sum[2]);
    }
    // The forms below are the blends of the formulas written so that a colour
    // the sharpening leaves alone comes back bit for bit (a flat picture, K = 0).
    const float count = static_cast<float>(2 * n + 2);
    for (int c = 0; c < 3; ++c) {
        const float m = static_cast<float>(sum[c]) / count * MP_INV65535;
        s[c] = S[c] - (m - S[c]) * K;
    }
    const float Lc = g.L[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
    const float d = std::sqrt(NoiseLevel(g.L, w, h, x, y) / 65535.0f);
    const float f = (d - 1.0f) * g.noise + 1.0f;
    for (int c = 0; c < 3; ++c)
        s[c] = S[c] + f * (s[c] - S[c]);
    const float delta = s[0] * p->lumr + s[1] * p->lumg + s[2] * p->lumb - Lc / 65535.0f;
    const float e = 1.0f - std::fabs(delta);
    const float a = 1.0f - g.artefact + g.artefact * e * e * e;
    for (int c = 0; c < 3; ++c)
        s[c] = S[c] + a * (s[c] - S[c]);
    // Colour correction: t unit_c = Y / Yu unit_c, which is Y / Ys S_c with
    // Ys the luminance of the source colour (Yu = Ys / |S|).
    const float Y = s[0] * p->lumr + s[1] * p->lumg + s[2] * p->lumb;
    const float Ys = S[0] * p->lumr + S[1] * p->lumg + S[2] * p->lumb;
    const float norm = std::sqrt(S[0] * S[0] + S[1] * S[1] + S[2] * S[2]);
    float keep[3];
    if (norm > 0.0f && Ys / norm > 0.0f) {
        const float ratio = Y / Ys;
        for (int c = 0; c < 3; ++c)
            keep[c] = ratio * S[c];
    } else {
        float unit[3];
        for (int c = 0; c < 3; ++c)
            unit[c] = norm > 0.0f ? S[c] / norm : 0.57734996f;
        float Yu = unit[0] * p->lumr + unit[1] * p->lumg + unit[2] * p->lumb;
        if (!(Yu > 0.0f))
            Yu = 0.001f;
        for (int c = 0; c < 3; ++c)
            keep[c] = Y / Yu * unit[c];
    }
    for (int c = 0; c < 3; ++c) {
        const float v = s[c] + g.colour * (keep[c] - s[c]);
        s[c] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    }
}

// Band scratch and the moments of one row.
struct SMomentRow
{
    std::vector<int64_t> all, diff, gx, gy;
    std::vector<int> area;
    explicit SMomentRow(int w)
        : all(static_cast<std::size_t>(w) + 1), diff(static_cast<std::size_t>(w) + 1), gx(static_cast<std::size_t>(w)),
          gy(static_cast<std::size_t>(w)), area(static_cast<std::size_t>(w))
    {
    }
    void Fill(const SGradientSharpenJob& g, int w, int h, int y)
    {
        MP_GradientSharpenMoments(g.G, w, h, g.half, y, all.data(), diff.data(), gx.data(), gy.data(), area.data());
    }
};

void GradientSharpenTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SGradientSharpenJob& g = g_gradientSharpen;
    const int w = job.width, h = job.height;
    SMomentRow m(w);
    for (int y = t.y0; y < t.y1; ++y) {
        m.Fill(g, w, h, y);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x) * 3;
            float S[3], s[3];
            MP_UnitLoad(S, job.source + i);
            SharpenPixel(job, g, t.params, x, y, m.gx[x], m.gy[x], m.area[x], S, s);
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = MP_UnitStore(s[c]);
        }
    }
}

void GradientSharpenBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SGradientSharpenJob& g = g_gradientSharpen;
    const int w = job.width, h = job.height;
    SMomentRow m(w);
    int filled = -1;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        if (y != filled) {
            m.Fill(g, w, h, y);
            filled = y;
        }
        SharpenPixel(job, g, t.params, x, y, m.gx[x], m.gy[x], m.area[x], S, F);
        return 1.0f;
    });
}

}  // namespace

void MP_GradientSharpenMoments(const unsigned short* plane, int width, int height, int half, int y,
                               int64_t* colAll, int64_t* colDiff, int64_t* gx, int64_t* gy, int* area)
{
    const int dy0 = std::max(-half, -y), dy1 = std::min(half, height - 1 - y);
    const int rows = dy1 - dy0 + 1;
    const std::size_t pitch = static_cast<std::size_t>(width);
    colAll[0] = colDiff[0] = 0;
    for (int x = 0; x < width; ++x) {
        int64_t all = 0, diff = 0;
        for (int dy = dy0; dy <= dy1; ++dy) {
            const int v = plane[static_cast<std::size_t>(y + dy) * pitch + static_cast<std::size_t>(x)];
            all += v;
            diff += dy > 0 ? v : (dy < 0 ? -v : 0);
        }
        colAll[x + 1] = colAll[x] + all;
        colDiff[x + 1] = colDiff[x] + diff;
    }
    const int64_t rowBalance = dy1 + dy0;  // rows below minus rows above
    for (int x = 0; x < width; ++x) {
        const int left = std::max(-half, -x), right = std::min(half, width - 1 - x);
        const int64_t g0 = plane[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
        const int64_t pos = colAll[x + right + 1] - colAll[x + 1];
        const int64_t neg = colAll[x] - colAll[x + left];
        const int cols = right - left + 1;
        gx[x] = pos - neg - g0 * (right + left) * rows;
        gy[x] = colDiff[x + right + 1] - colDiff[x + left] - g0 * rowBalance * cols;
        area[x] = cols * rows;
    }
}

int MP_calcPixelGradientSharpen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    unsigned short* work = MP_GetBuffer(pixels * 10);
    if (!work)
        return -1;
    unsigned short* result = work;
    unsigned short* L = work + pixels * 3;
    unsigned short* G = L + pixels;
    MP_FrameBeginJob(width, height, source, result, params, 6, 7);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = L;
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    std::memcpy(G, L, pixels * 2);
    const float p2 = MP_SliderValue(params, 2);
    const int Q = std::max(3, static_cast<int>(static_cast<float>(width) * 0.75f *
                                               static_cast<float>(static_cast<int>(p2 * 100.0f)) / 100.0f));
    if (MP_MT_BlurUnsignedShortBufferKernelSize(Q, 3, width, height, G, G, 2, 2) != MP_SUCCESS)
        return -1;

    SGradientSharpenJob& g = g_gradientSharpen;
    // A preview factor from a record is limited: the window stays within the kernel limits.
    const float ps = std::clamp(params->previewscalingfactor, 0.0f, 20.0f);
    g.radius = 1 + static_cast<int>(24.0f * MP_SliderValue(params, 0) * ps);
    g.half = std::max(1, g.radius / 2);
    g.K = 4.0f * std::sqrt(MP_SliderValue(params, 1));
    g.artefact = MP_SliderValue(params, 3);
    g.noise = MP_SliderValue(params, 4);
    g.colour = MP_SliderValue(params, 5);
    g.L = L;
    g.G = G;
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(job, params) ? GradientSharpenBlendTask : GradientSharpenTask,
                            params, height, 1);
    MP_FrameCopyScratch(result, dest, width, height);
    return 0;
}
