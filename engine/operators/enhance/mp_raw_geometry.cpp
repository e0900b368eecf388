// RAW geometry: lens distortion, keystone, rotation and zoom, edge
// perspective and squeeze, aspect and shift as one inverse mapping from each
// output pixel to a bilinear source sample, with an optional auto-fit of the
// zoom. The result goes to the scratch buffer and is copied to the
// destination, so the call may run in place.

#include "engine/operators/enhance/mp_enhance_raw.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <emmintrin.h>

namespace {

// Setup turns the slider rows into one coefficient set, which the row workers then read without
// changing it. The final pass maps every output pixel, using the four-lane span code where the
// coefficients allow it and the scalar mapping elsewhere; both must give the same coordinates.
// Auto-fit runs the scalar mapping over the frame's border at a series of trial zooms and
// overwrites the job's mapping each time, so the caller has to set the mapping up again before
// rendering.
constexpr int kMaxBorderTasks = 64;

// Shared by the tasks of a pass: they read the mapping and sizes, while each border task writes
// its own slot of counters. The border test touches neither source nor work, so auto-fit can leave
// both null.
struct SGeometryJob
{
    MP_RAWGeometry map;
    int width;
    int height;
    const unsigned short* source;
    unsigned short* work;
    int counters[kMaxBorderTasks];
};

// Must stay a multiple of 4, because MapSpan stores whole groups of four.
constexpr int kSpan = 64;

// Row of the inverse mapping, four pixels at a time with the operations of
// MP_RAWGeometryMap in the same order (same bytes). Needs a vertical keystone
// that is constant along the row (no lens) or none, and no horizontal one.
bool MapSpanVectorises(const MP_RAWGeometry& m)
{
    // The horizontal keystone takes a logarithm of x2, which changes with every pixel. A lens
    // makes y1 vary along the row, and the vertical keystone would then need a logarithm per pixel
    // too.
    return m.ah == 0.0f && (m.av == 0.0f || !m.lens);
}

// Edge correction k of the mapping along the axis of A (length LA), which
// squeezes B (length LB): the scalar mapping's k0 (A = Q) and k1 (A = R).
inline void EdgeSpan(float k, __m128 LA, __m128 LB, __m128& A, __m128& B)
{
    const __m128 one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f);
    __m128 S;
    // Both branches leave A = 0 and A = LA where they are and bend what lies between. With k = -1,
    // A = LA / 2 becomes (2 / 1.5 - 1) LA = LA / 3, and with k = 1 it becomes 2 LA / 3.
    if (k < 0.0f) {
        const __m128 nk = _mm_set1_ps(-k);
        A = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(_mm_div_ps(two, _mm_sub_ps(two, _mm_div_ps(A, LA))), one), nk), LA),
                       _mm_mul_ps(_mm_set1_ps(k + 1.0f), A));
        // S is taken from the A just updated, as in the scalar code; using the old A would change
        // the result.
        S = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, _mm_div_ps(A, LA)), LB), _mm_set1_ps(0.25f)), nk);
    } else if (k > 0.0f) {
        const __m128 vk = _mm_set1_ps(k);
        const __m128 t = _mm_sub_ps(_mm_div_ps(two, _mm_add_ps(_mm_div_ps(A, LA), one)), one);
        A = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, t), vk), LA), _mm_mul_ps(_mm_set1_ps(1.0f - k), A));
        S = _mm_div_ps(_mm_mul_ps(_mm_mul_ps(_mm_mul_ps(LB, _mm_set1_ps(0.25f)), vk), A), LA);
    } else {
        return;
    }
    // Squeezes B about its middle: 0 goes to S, LB to LB - S, and LB / 2 stays. For k = -1 and A =
    // LA / 2, S is LB / 6, so B covers LB / 6 to 5 LB / 6.
    B = _mm_add_ps(S, _mm_div_ps(_mm_mul_ps(_mm_sub_ps(LB, _mm_mul_ps(two, S)), B), LB));
}

// Fills X and Y for n pixels of row y starting at x0, rounding n up to a multiple of 4: n = 2
// still writes four values, so the arrays need that room. Valid only when MapSpanVectorises holds.
// It returns no inside flag, so the caller tests the coordinates itself. A change to the formulas
// or their order here has to be made in MP_RAWGeometryMap as well.
void MapSpan(const MP_RAWGeometry& m, int y, int x0, int n, float* X, float* Y)
{
    const float W = m.width, H = m.height, cx = m.cx, cy = m.cy;
    const float fy = static_cast<float>(y);
    // Without lens y1 = y, so the vertical keystone is one value per row.
    const float Mv = m.av != 0.0f ? std::log(1.0f + m.av * (fy - cy) / H) : 0.0f;
    const __m128 vW = _mm_set1_ps(W), vH = _mm_set1_ps(H), vcx = _mm_set1_ps(cx), vcy = _mm_set1_ps(cy);
    // The horizontal keystone is zero here by precondition, but its terms stay in the formulas to
    // mirror the scalar sequence.
    const __m128 vMv = _mm_set1_ps(Mv), vMh = _mm_setzero_ps();
    const __m128 vfy = _mm_set1_ps(fy), halfW = _mm_set1_ps(W / 2.0f), halfH = _mm_set1_ps(H / 2.0f);
    const __m128 g = _mm_set1_ps(m.g), uu = _mm_set1_ps(m.u * m.u), u = _mm_set1_ps(m.u), f = _mm_set1_ps(m.f);
    const __m128 cosPhi = _mm_set1_ps(m.cosPhi), sinPhi = _mm_set1_ps(m.sinPhi), scale = _mm_set1_ps(m.scale);
    const __m128 aspect1 = _mm_set1_ps(m.aspect + 1.0f), shiftX = _mm_set1_ps(W * m.sx), shiftY = _mm_set1_ps(H * m.sy);
    const float k0 = m.k[0], k1 = m.k[1], k2 = m.k[2], k3 = m.k[3];
    const __m128 e2 = _mm_set1_ps(1.0f - (-k2) * 0.5f), e3 = _mm_set1_ps(1.0f - (-k3) * 0.5f);
    const __m128 p2 = _mm_set1_ps(1.0f - k2 * 0.5f), p3 = _mm_set1_ps(1.0f - k3 * 0.5f);
    for (int i = 0; i < n; i += 4) {
        const float xb = static_cast<float>(x0 + i);
        const __m128 x = _mm_add_ps(_mm_set1_ps(xb), _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f));
        __m128 x1 = x, y1 = vfy;
        // With a lens the precondition forces av to 0, so vMv is zero and the varying y1 does no
        // harm to the per-row keystone.
        if (m.lens) {
            const __m128 ry = _mm_mul_ps(_mm_sub_ps(vfy, vcy), g), rx = _mm_mul_ps(_mm_sub_ps(x, vcx), g);
            const __m128 N = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(ry, ry), uu), _mm_mul_ps(rx, rx)));
            const __m128 s = _mm_mul_ps(m.L > 0.5f ? _mm_div_ps(u, N) : _mm_div_ps(N, u), f);
            x1 = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(x, halfW), s), halfW);
            y1 = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(vfy, halfH), s), halfH);
        }
        const __m128 x2 = _mm_sub_ps(x1, _mm_mul_ps(_mm_sub_ps(x1, vcx), vMv));
        const __m128 y2 = _mm_sub_ps(y1, _mm_mul_ps(_mm_sub_ps(y1, vcy), vMv));
        const __m128 dy = _mm_sub_ps(_mm_sub_ps(y2, _mm_mul_ps(_mm_sub_ps(y2, vcy), vMh)), vcy);
        const __m128 dx = _mm_sub_ps(_mm_sub_ps(x2, _mm_mul_ps(_mm_sub_ps(x2, vcx), vMh)), vcx);
        __m128 Q = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(dx, cosPhi), _mm_mul_ps(dy, sinPhi)), scale), vcy);
        __m128 R = _mm_sub_ps(vcx, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(dy, cosPhi), _mm_mul_ps(dx, sinPhi)), scale));
        EdgeSpan(k0, vH, vW, Q, R);
        EdgeSpan(k1, vW, vH, R, Q);
        if (k2 < 0.0f)
            Q = _mm_sub_ps(vH, _mm_mul_ps(e2, _mm_sub_ps(vH, Q)));
        if (k3 < 0.0f)
            R = _mm_sub_ps(vW, _mm_mul_ps(e3, _mm_sub_ps(vW, R)));
        if (k3 > 0.0f)
            R = _mm_mul_ps(R, p3);
        if (k2 > 0.0f)
            Q = _mm_mul_ps(Q, p2);
        _mm_storeu_ps(X + i, _mm_sub_ps(_mm_add_ps(_mm_div_ps(_mm_sub_ps(R, vcx), aspect1), vcx), shiftX));
        _mm_storeu_ps(Y + i, _mm_sub_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(Q, vcy), aspect1), vcy), shiftY));
    }
}

// Writes only its own rows of work and reads source anywhere, so bands do not depend on each
// other.
void RAWGeometryTask(TaskFuncParams t)
{
    const SGeometryJob& job = *static_cast<const SGeometryJob*>(t.job);
    const int w = job.width;
    const bool vectorised = MapSpanVectorises(job.map);
    const float lastX = job.map.width - 1.0f, lastY = job.map.height - 1.0f;
    const std::size_t stride = static_cast<std::size_t>(w) * 3;
    // Four spare entries beyond the span leave room for a last group that is rounded up.
    alignas(16) float X[kSpan + 4], Y[kSpan + 4];
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.work + static_cast<std::size_t>(y) * stride;
        for (int x0 = 0; x0 < w; x0 += kSpan) {
            const int n = std::min(kSpan, w - x0);
            if (vectorised) {
                MapSpan(job.map, y, x0, n, X, Y);
            } else {
                for (int i = 0; i < n; ++i)
                    MP_RAWGeometryMap(job.map, static_cast<float>(x0 + i), static_cast<float>(y), X[i], Y[i]);
            }
            for (int i = 0; i < n; ++i, out += 3) {
                const float sx = X[i], sy = Y[i];
                // The test of MP_RAWGeometryMap; inside it the clamped sampler's
                // floor and clamps are plain truncation.
                if (!(sx >= 0.0f && sy >= 0.0f && sx < lastX && sy < lastY)) {
                    out[0] = out[1] = out[2] = 0;
                    continue;
                }
                const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
                const int wx = MP_SamplerWeight14(sx - static_cast<float>(ix));
                const int wy = MP_SamplerWeight14(sy - static_cast<float>(iy));
                const unsigned short* p0 =
                    job.source + static_cast<std::size_t>(iy) * stride + static_cast<std::size_t>(ix) * 3;
                const unsigned short* p1 = p0 + stride;
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<unsigned short>(MP_SamplerMix16(p0[c], p1[c], p0[c + 3], p1[c + 3], wx, wy));
            }
        }
    }
}

// Counts border pixels of its rows that map outside, into its own counter;
// stops at the first one.
void RAWGeometryBorderTestTask(TaskFuncParams t)
{
    SGeometryJob& job = *static_cast<SGeometryJob*>(t.job);
    int& count = job.counters[t.task_index];
    count = 0;
    const int w = job.width, h = job.height;
    auto outside = [&](int x, int y) {
        float X, Y;
        return !MP_RAWGeometryMap(job.map, static_cast<float>(x), static_cast<float>(y), X, Y);
    };
    for (int y = t.y0; y < t.y1 && count == 0; ++y) {
        if (y == 0 || y == h - 1) {
            for (int x = 0; x < w; ++x)
                count += outside(x, y) ? 1 : 0;
        } else {
            count += outside(0, y) ? 1 : 0;
            count += outside(w - 1, y) ? 1 : 0;
        }
    }
}

// Border pixels outside at the job's mapping; groups of rows as in the final
// pass, the rest skipped once one group has found one.
int BorderOutside(SGeometryJob& job, MP_Params* params)
{
    const int h = job.height;
    // Keeps the band count within the counters array, which tasks index by task_index.
    const int bands = std::min(kMaxBorderTasks, MP_MT_GetBandCount());
    const int passes = MP_CalcOperatorPassCount(h, MP_GetThreadCount());
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    int total = 0;
    for (int k = 0; k < passes && total == 0; ++k) {
        // Clears slots left over from an earlier trial zoom, including those of tasks that this
        // pass does not run.
        std::fill(std::begin(job.counters), std::end(job.counters), 0);
        MP_MT_RunRowRange(RAWGeometryBorderTestTask, &t, MP_PassStart(k, passes, h), MP_PassStart(k + 1, passes, h),
                          bands);
        for (int c : job.counters)
            total += c;
    }
    return total;
}

// Halving search for the smallest zoom whose border maps fully inside. A larger zoom shrinks the
// sampled area, so a fit lowers c and a miss raises it. With neutral sliders the trials run 5.01,
// 0.01, 2.51, 1.26, 0.635 and on towards 1. The result is the last zoom that fitted, not the last
// one tried, and stays 5.01 if none did. Takes no lock itself; both callers hold it.
float AutoFit(SGeometryJob& job, int width, int height, const MP_Params* params)
{
    float c = 5.01f, step = 5.0f, best = 5.01f;
    for (int i = 0; i < 20; ++i) {
        job.map = MP_RAWGeometrySetup(width, height, params, c);
        // The cast only satisfies the task parameter type; the border test does not read params.
        if (BorderOutside(job, const_cast<MP_Params*>(params)) == 0) {
            best = c;
            c -= std::fabs(step);
        } else {
            c += std::fabs(step);
        }
        step = std::fabs(step) / 2.0f;
    }
    return best;
}

// Row value; one that is not finite reads as the neutral value.
inline float Slider(const MP_Params* p, int row, int i = 0, float neutral = 0.5f)
{
    const float v = p->p[row][i];
    return std::isfinite(v) ? v : neutral;
}

}  // namespace

// Neutral sliders with zoom 1 give a mapping that is the identity apart from the 0.9995 in the
// scale.
MP_RAWGeometry MP_RAWGeometrySetup(int width, int height, const MP_Params* params, float zoom)
{
    MP_RAWGeometry m{};
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    m.width = W;
    m.height = H;
    m.L = Slider(params, 0);
    m.lens = m.L != 0.5f;
    const float mm = std::fabs(2.0f * m.L - 1.0f);
    // A stronger lens gives a smaller u and so a faster change of N with distance: u is 10 at
    // neutral and 0.5 at either end of the slider.
    const float o = 9.5f * std::pow(mm, 0.125f);
    m.u = 10.0f - o;
    const float v = 1.0f / (0.4f * mm * mm * mm * mm + 1.0f);
    // At (cx, cy) N equals u, so f alone is the scale there: 1.4 for L = 1, and 1 / 1.4 for L = 0.
    m.f = m.L > 0.5f ? 1.0f / v : v;
    // Distances are measured in units of the shorter side, so the lens looks the same at any image
    // size.
    m.g = 1.0f / std::min(W, H);
    m.av = Slider(params, 1) - 0.5f;
    m.ah = Slider(params, 2) - 0.5f;
    // phi = 1.5 pi + delta: cos phi = sin delta, sin phi = -cos delta, exact at
    // the neutral value.
    const float delta = -(Slider(params, 3) - 0.5f) / 9.0f * 6.2831855f;
    m.cosPhi = std::sin(delta);
    m.sinPhi = -std::cos(delta);
    // The factor just under 1 keeps the last column inside the strict bound at zoom 1: with W =
    // 1000 and cx = 500, x = 999 maps to about 998.75, below 999.
    m.scale = 0.9995f / zoom;
    m.aspect = (Slider(params, 5) - 0.5f) * 0.4f;
    m.sx = (Slider(params, 6, 0) - 0.5f) * 0.4f;
    m.sy = (Slider(params, 6, 1) - 0.5f) * 0.4f;
    m.cx = W * Slider(params, 7, 0);
    m.cy = H * Slider(params, 7, 1);
    for (int i = 0; i < 4; ++i)
        m.k[i] = 1.0f - 2.0f * Slider(params, 9, i);
    return m;
}

// Reference mapping, from output pixel to source position: lens, keystone, rotation and zoom,
// edges, aspect, shift. X and Y are written even when the result is false.
bool MP_RAWGeometryMap(const MP_RAWGeometry& m, float x, float y, float& X, float& Y)
{
    const float W = m.width, H = m.height, cx = m.cx, cy = m.cy;
    float x1 = x, y1 = y;
    if (m.lens) {
        const float ry = (y - cy) * m.g, rx = (x - cx) * m.g;
        const float N = std::sqrt(ry * ry + m.u * m.u + rx * rx);
        const float s = (m.L > 0.5f ? m.u / N : N / m.u) * m.f;
        x1 = (x - W / 2.0f) * s + W / 2.0f;
        y1 = (y - H / 2.0f) * s + H / 2.0f;
    }
    // Keystone (ln 1 = 0 where the value is neutral).
    const float Mv = m.av != 0.0f ? std::log(1.0f + m.av * (y1 - cy) / H) : 0.0f;
    const float x2 = x1 - (x1 - cx) * Mv;
    // Uses x2, already moved by the vertical keystone, so the two keystones cannot be swapped.
    const float Mh = m.ah != 0.0f ? std::log(1.0f + m.ah * (x2 - cx) / W) : 0.0f;
    const float y2 = y1 - (y1 - cy) * Mv;
    const float dy = y2 - (y2 - cy) * Mh - cy;
    const float dx = x2 - (x2 - cx) * Mh - cx;
    // Rotation and zoom: rho cos(theta + phi) and rho sin(theta + phi) as a matrix.
    float Q = (dx * m.cosPhi - dy * m.sinPhi) * m.scale + cy;
    // At neutral rotation cosPhi is 0 and sinPhi is -1, so Q is the vertical coordinate and R the
    // horizontal one.
    float R = cx - (dy * m.cosPhi + dx * m.sinPhi) * m.scale;
    const float k0 = m.k[0], k1 = m.k[1], k2 = m.k[2], k3 = m.k[3];
    if (k0 < 0.0f) {
        Q = (2.0f / (2.0f - Q / H) - 1.0f) * (-k0) * H + (k0 + 1.0f) * Q;
        const float S = (1.0f - Q / H) * W * 0.25f * (-k0);
        R = S + (W - 2.0f * S) * R / W;
    } else if (k0 > 0.0f) {
        Q = (1.0f - (2.0f / (Q / H + 1.0f) - 1.0f)) * k0 * H + (1.0f - k0) * Q;
        const float S = W * 0.25f * k0 * Q / H;
        R = S + (W - 2.0f * S) * R / W;
    }
    // Works on the R and Q that the k0 step has already changed, so the order of the two
    // corrections matters.
    if (k1 < 0.0f) {
        R = (2.0f / (2.0f - R / W) - 1.0f) * (-k1) * W + (k1 + 1.0f) * R;
        const float S = (1.0f - R / W) * H * 0.25f * (-k1);
        Q = S + (H - 2.0f * S) * Q / H;
    } else if (k1 > 0.0f) {
        R = (1.0f - (2.0f / (R / W + 1.0f) - 1.0f)) * k1 * W + (1.0f - k1) * R;
        const float S = H * 0.25f * k1 * R / W;
        Q = S + (H - 2.0f * S) * Q / H;
    }
    // Negative k2 and k3 scale about the far edge and positive ones about 0: k2 = -1 maps Q = 0 to
    // H / 2 and leaves H in place, while k2 = 1 maps H to H / 2.
    if (k2 < 0.0f)
        Q = H - (1.0f - (-k2) * 0.5f) * (H - Q);
    if (k3 < 0.0f)
        R = W - (1.0f - (-k3) * 0.5f) * (W - R);
    // X is divided by the aspect factor and Y multiplied by it, so the sampled area keeps its
    // size.
    X = ((k3 > 0.0f ? R * (1.0f - k3 * 0.5f) : R) - cx) / (m.aspect + 1.0f) + cx - W * m.sx;
    Y = ((k2 > 0.0f ? Q * (1.0f - k2 * 0.5f) : Q) - cy) * (m.aspect + 1.0f) + cy - H * m.sy;
    // NaN and infinities fail every comparison: outside.
    return X >= 0.0f && Y >= 0.0f && X < W - 1.0f && Y < H - 1.0f;
}

float MP_RAWGeometryAutoFit(int width, int height, const MP_Params* params)
{
    // An empty image or null params gives the search's starting zoom without running it.
    if (MP_PixelCount(width, height) == 0 || !params)
        return 5.01f;
    MP_OperatorLock lock;
    SGeometryJob job{};
    job.width = width;
    job.height = height;
    return AutoFit(job, width, height, params);
}

int MP_calcPixelRAWGeometry(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Three channels of two bytes per pixel.
    unsigned short* work =
        MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6);
    if (!work)
        return -1;
    SGeometryJob job{};
    job.width = width;
    job.height = height;
    job.source = source;
    job.work = work;
    // Neutral is 0 here because this value is added to the fitted zoom, or to 1 without a fit:
    // 0.25 with no fit gives zoom 1.25.
    const float z0 = Slider(params, 4, 0, 0.0f);
    // trunc(p[8][0]) != 0, without converting a value that has no integer.
    const float fit = std::fabs(params->p[8][0]) >= 1.0f ? AutoFit(job, width, height, params) : 1.0f;
    // Has to follow the fit, which leaves its last trial mapping in job.map.
    job.map = MP_RAWGeometrySetup(width, height, params, z0 + fit);
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunOperatorPasses(RAWGeometryTask, &t, height);
    MP_FrameCopyScratch(work, dest, width, height);
    return 0;
}
