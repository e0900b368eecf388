// Six-point natural cubic spline curves and the masked luminance task.
#include "engine/imaging/mp_spline.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_shapes.h"

// A 16-bit curve index selects an entry directly, so 65536 entries cover each possible index and
// the lookup needs no bounds check.
float MP_SplineTable[MP_SPLINE_TABLE_SIZE];

namespace {

// Segments 1..6 (index 0 unused): value = A + B t + C t^2 + D t^3, t = x - X.
struct SplineCoeffs
{
    // Entry i describes the curve from knot i onward. Entry 6 belongs to the last knot and has
    // zero B, C and D, which holds the curve at y6 beyond it.
    float X[7];
    float A[7];
    float B[7];
    float C[7];
    float D[7];
};

// Sets up the tridiagonal system for the C coefficients, solves it with a forward sweep (l, mu, z)
// and back substitution, then derives B and D from C. The inner knots are taken in the order
// given, without sorting.
void SolveSpline(float x2, float x3, float x4, float x5, float y1, float y2, float y3, float y4, float y5, float y6,
                 SplineCoeffs& s)
{
    float* X = s.X;
    float* A = s.A;
    X[0] = 0.0f;
    X[1] = MP_SPLINE_FIRST_KNOT;
    X[2] = x2;
    X[3] = x3;
    X[4] = x4;
    X[5] = x5;
    X[6] = MP_SPLINE_LAST_KNOT;
    A[0] = 0.0f;
    A[1] = y1;
    A[2] = y2;
    A[3] = y3;
    A[4] = y4;
    A[5] = y5;
    A[6] = y6;

    // Interval widths; a zero width (coinciding knots) is taken as 0.001 from
    // the start so that no step divides by zero.
    float T[7] = {};
    for (int i = 1; i <= 5; ++i) {
        T[i] = X[i + 1] - X[i];
        if (T[i] == 0.0f)
            T[i] = 0.001f;
    }

    float alpha[7] = {};
    // Three times the change of slope at knot i, over a common denominator. With widths of 0.2 and
    // heights 0, 0.2, 0.6 the slopes are 1 and 2, and the formula gives 3 * (0.12 - 0.08) / 0.04 =
    // 3.
    for (int i = 2; i <= 5; ++i)
        alpha[i] = 3.0f * (A[i + 1] * T[i - 1] - A[i] * (X[i + 1] - X[i - 1]) + A[i - 1] * T[i]) / (T[i] * T[i - 1]);

    float l[7] = {}, mu[7] = {}, z[7] = {};
    // These start values force C[1] to 0, the natural end condition at the first knot.
    l[1] = 1.0f;
    mu[1] = 0.0f;
    z[1] = 0.0f;
    for (int i = 2; i <= 5; ++i) {
        l[i] = 2.0f * (X[i + 1] - X[i - 1]) - T[i - 1] * mu[i - 1];
        if (l[i] == 0.0f)
            l[i] = 0.001f;
        mu[i] = T[i] / l[i];
        z[i] = (alpha[i] - T[i - 1] * z[i - 1]) / l[i];
    }

    s.B[0] = s.C[0] = s.D[0] = 0.0f;
    // C[6] = 0 is the natural condition at the other end and the start value of the loop below,
    // which must run downward because C[j] needs C[j + 1].
    s.B[6] = s.C[6] = s.D[6] = 0.0f;
    for (int j = 5; j >= 1; --j) {
        s.C[j] = z[j] - mu[j] * s.C[j + 1];
        s.B[j] = (A[j + 1] - A[j]) / T[j] - T[j] * (s.C[j + 1] + 2.0f * s.C[j]) / 3.0f;
        s.D[j] = (s.C[j + 1] - s.C[j]) / (3.0f * T[j]);
    }
}

// Later tests override earlier ones, so of two coinciding knots the higher index wins and the
// segment with the substituted width is passed over. Positions below x2, even those before the
// first knot, use segment 1.
inline int SplineInterval(float x, const SplineCoeffs& s)
{
    int idx = 1;
    if (x >= s.X[2])
        idx = 2;
    if (x >= s.X[3])
        idx = 3;
    if (x >= s.X[4])
        idx = 4;
    if (x >= s.X[5])
        idx = 5;
    if (x >= MP_SPLINE_LAST_KNOT)
        idx = 6;
    return idx;
}

// 0..1; NaN (degenerate knots) gives 0.
inline float Clamp01(float v)
{
    // Written as a negated test because comparisons with NaN are false; v < 0.0f would let NaN
    // through.
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

} // namespace

float MP_cubicSpline(float x, float /*x1*/, float x2, float x3, float x4, float x5, float /*x6*/, float y1, float y2,
                     float y3, float y4, float y5, float y6, int clampFlag)
{
    if (y1 == y2 && y1 == y3 && y1 == y4 && y1 == y5 && y1 == y6)
        return y1;
    SplineCoeffs s;
    SolveSpline(x2, x3, x4, x5, y1, y2, y3, y4, y5, y6, s);
    const int i = SplineInterval(x, s);
    const float t = x - s.X[i];
    const float v = ((t * s.B[i] + s.A[i]) + (t * s.C[i]) * t) + ((t * s.D[i]) * t) * t;
    return clampFlag ? Clamp01(v) : v;
}

// Each call solves the spline into a local, so calls on separate index ranges of one table share
// no state. A flat curve gets no shortcut here and is clamped like the others.
void MP_cubicSplineFillTable(int first, int end, float* table, float /*x1*/, float x2, float x3, float x4, float x5,
                             float /*x6*/, float y1, float y2, float y3, float y4, float y5, float y6)
{
    if (table == nullptr)
        return;
    if (first < 0)
        first = 0;
    if (end > MP_SPLINE_TABLE_SIZE)
        end = MP_SPLINE_TABLE_SIZE;
    if (first >= end)
        return;
    SplineCoeffs s;
    SolveSpline(x2, x3, x4, x5, y1, y2, y3, y4, y5, y6, s);
    for (int i = first; i < end; ++i) {
        const float x = static_cast<float>(i) * MP_INV65535;
        const int k = SplineInterval(x, s);
        const float t = x - s.X[k];
        table[i] = Clamp01(((s.D[k] * t + s.C[k]) * t + s.B[k]) * t + s.A[k]);
    }
}

void MP_cubicSplineCoefficients(float /*x1*/, float x2, float x3, float x4, float x5, float /*x6*/, float y1,
                                float y2, float y3, float y4, float y5, float y6, MP_Params* params)
{
    if (params == nullptr)
        return;
    SplineCoeffs s;
    SolveSpline(x2, x3, x4, x5, y1, y2, y3, y4, y5, y6, s);
    for (int i = 0; i < 7; ++i) {
        params->a[i] = s.A[i];
        params->b[i] = s.B[i];
        params->c[i] = s.C[i];
        params->d[i] = s.D[i];
        params->xp[i] = s.X[i];
    }
    // Keeps the stored knots ascending: the solver leaves 0.0 in entry 0, which is above the first
    // knot at -0.01.
    params->xp[0] = -0.02f;
}

void MP_MaskedLuminanceReplaceTask(TaskFuncParams t)
{
    const MP_MaskedLuminanceJob* job = static_cast<const MP_MaskedLuminanceJob*>(t.job);
    if (job == nullptr || job->image == nullptr || job->curveIndexMap == nullptr || job->maskMap == nullptr)
        return;
    const int w = job->width;
    const int h = job->height;
    if (w <= 0 || h <= 0)
        return;
    const int s = job->strength < 0 ? 0 : (job->strength > 16384 ? 16384 : job->strength);
    // The two weights add up to 16384, so the shift by 14 yields a weighted mean. Strength 8192
    // with Y = 40000 and a channel at 20000 gives 30000.
    const int rs = 16384 - s;
    MP_Params* params = t.params;
    const bool shapes = params != nullptr && params->geometry_needed != 0;
    const int y0 = t.y0 < 0 ? 0 : t.y0;
    const int y1 = t.y1 > h ? h : t.y1;

    for (int y = y0; y < y1; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w);
        unsigned short* px = job->image + rowStart * 3;
        const unsigned short* curve = job->curveIndexMap + rowStart;
        const unsigned short* mask = job->maskMap + rowStart;
        for (int x = 0; x < w; ++x, px += 3) {
            float f[3];
            for (int c = 0; c < 3; ++c)
                f[c] = static_cast<float>(px[c]) * MP_INV65535;

            float o = 1.0f;
            if (shapes)
                o = MP_calcGeometryMethodOpacity(x, y, w, h, job->geometryRow, params);
            if (o <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<unsigned short>(static_cast<int>(f[c] * 65535.0f));
                continue;
            }

            const float g = MP_SplineTable[curve[x]] > 1.0f ? 1.0f : MP_SplineTable[curve[x]];
            // The largest product, 16383 * 65535 = 1073659905, still fits a signed int, which is
            // why g is limited to 1 first. A full table value under a full mask gives 65531.
            int Y = (static_cast<int>(g * 16383.0f) * static_cast<int>(mask[x])) >> 14;
            Y = Y < 0 ? 0 : Y;  // the table holds 0..1; guard a foreign fill
            const float ro = 1.0f - o;
            for (int c = 0; c < 3; ++c) {
                const float n = static_cast<float>((Y * s + static_cast<int>(px[c]) * rs) >> 14) * MP_INV65535;
                // Shape opacity acts on top of strength: o = 1 stores n, o = 0.5 lands halfway
                // between the old value and n.
                px[c] = static_cast<unsigned short>(static_cast<int>((ro * f[c] + o * n) * 65535.0f));
            }
        }
    }
}
