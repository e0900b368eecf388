/*
 * Checks one cubic spline in three forms, direct evaluation, per-segment coefficients and a filled
 * lookup table, against a double-precision reference and against each other. The later tests run a
 * masked luminance task that blends 16-bit RGB pixels with values from such a table and compare it
 * with a per-pixel reference. The task reads the global MP_SplineTable, so a test whose expected
 * result depends on the curve fills that table first. Images are changed in place, which is why
 * expected values come from a copy taken before the run.
 */
#include "engine/imaging/mp_spline.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"

#include <gtest/gtest.h>

#include <QThread>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Six control points, of which the outer two are special: y[0] and y[5] apply at the fixed knots
// -0.01 and 1.01, not at x[0] and x[5].
struct Curve
{
    float x[6];
    float y[6];
};

// Curves with increasing interior knots; x1 and x6 are stored but not used.
const Curve kCurves[] = {
    {{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {0.0f, 0.25f, 0.45f, 0.62f, 0.8f, 1.0f}},
    {{0.0f, 0.1f, 0.3f, 0.5f, 0.9f, 1.0f}, {1.0f, 0.9f, 0.2f, 0.4f, 0.1f, 0.0f}},
    {{0.0f, 0.15f, 0.35f, 0.65f, 0.85f, 1.0f}, {0.0f, 0.05f, 0.5f, 0.5f, 0.95f, 1.0f}},
    {{0.0f, 0.2f, 0.25f, 0.3f, 0.95f, 1.0f}, {0.5f, 1.0f, 0.0f, 1.0f, 0.3f, 0.7f}},  // overshoots
};

// A clampFlag of 1 limits the result to 0..1; with 0 the curve may leave that range.
float Spline(const Curve& c, float x, int clampFlag)
{
    return MP_cubicSpline(x, c.x[0], c.x[1], c.x[2], c.x[3], c.x[4], c.x[5], c.y[0], c.y[1], c.y[2], c.y[3], c.y[4],
                          c.y[5], clampFlag);
}

// Writes entries first up to but not including end. The table pointer is the start of the whole
// table even for a partial range.
void Fill(const Curve& c, int first, int end, float* table)
{
    MP_cubicSplineFillTable(first, end, table, c.x[0], c.x[1], c.x[2], c.x[3], c.x[4], c.x[5], c.y[0], c.y[1],
                            c.y[2], c.y[3], c.y[4], c.y[5]);
}

void Coefficients(const Curve& c, MP_Params* p)
{
    MP_cubicSplineCoefficients(c.x[0], c.x[1], c.x[2], c.x[3], c.x[4], c.x[5], c.y[0], c.y[1], c.y[2], c.y[3],
                               c.y[4], c.y[5], p);
}

// Reference natural cubic spline in double precision: second derivatives M
// from the full tridiagonal system solved by Gaussian elimination.
double RefSpline(const Curve& c, double x)
{
    // The fixed end knots replace x[0] and x[5]. Interior knots must increase strictly, because
    // the segment widths are used as divisors.
    const double X[6] = {-0.01, c.x[1], c.x[2], c.x[3], c.x[4], 1.01};
    const double* Y = nullptr;
    double Yv[6];
    for (int i = 0; i < 6; ++i)
        Yv[i] = c.y[i];
    Y = Yv;
    // As a double, 1.01f is slightly below 1.01, so a sample of exactly 1.01f already takes this
    // exit and gets the constant end value.
    if (x >= 1.01f)
        return Y[5];
    double h[5];
    for (int i = 0; i < 5; ++i)
        h[i] = X[i + 1] - X[i];
    // Rows for M1..M4 (M0 = M5 = 0).
    double A[4][5] = {};
    // Row r is the equation for M[r + 1]. The first and last rows have one neighbour term fewer
    // because M0 and M5 are zero.
    for (int r = 0; r < 4; ++r) {
        const int i = r + 1;
        if (r > 0)
            A[r][r - 1] = h[i - 1];
        A[r][r] = 2 * (h[i - 1] + h[i]);
        if (r < 3)
            A[r][r + 1] = h[i];
        // Six times the change of slope at the knot. It is zero for collinear points, which makes
        // every M zero and the spline a straight line.
        A[r][4] = 6 * ((Y[i + 1] - Y[i]) / h[i] - (Y[i] - Y[i - 1]) / h[i - 1]);
    }
    // No pivoting is needed: each diagonal entry, 2 * (h[i - 1] + h[i]), exceeds the sum of its
    // neighbours while the widths are positive.
    for (int k = 0; k < 4; ++k)
        for (int r = k + 1; r < 4; ++r) {
            const double f = A[r][k] / A[k][k];
            for (int j = k; j < 5; ++j)
                A[r][j] -= f * A[k][j];
        }
    double M[6] = {};
    // Back substitution from the last row, so each M[j + 1] it reads is already solved.
    for (int r = 3; r >= 0; --r) {
        double s = A[r][4];
        for (int j = r + 1; j < 4; ++j)
            s -= A[r][j] * M[j + 1];
        M[r + 1] = s / A[r][r];
    }
    // Picks the last knot not above x; for kCurves[0] and x = 0.45 that is X[2] = 0.4. Anything
    // below X[1] stays in segment 0, so values under -0.01 extend the first cubic.
    int i = 0;
    for (int k = 1; k < 5; ++k)
        if (x >= X[k])
            i = k;
    // Distances to the right and left knot. At x = X[i], b is 0 and a equals h[i], so the M terms
    // cancel and Y[i] remains.
    const double a = X[i + 1] - x, b = x - X[i];
    return M[i] * a * a * a / (6 * h[i]) + M[i + 1] * b * b * b / (6 * h[i]) + (Y[i] / h[i] - M[i] * h[i] / 6) * a +
           (Y[i + 1] / h[i] - M[i + 1] * h[i] / 6) * b;
}

TEST(Spline, IdentityCurveGivesTheDiagonal)
{
    // Collinear points through the fixed end knots: the natural spline is the line.
    const Curve id{{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {-0.01f, 0.2f, 0.4f, 0.6f, 0.8f, 1.01f}};
    MP_Params p{};
    Coefficients(id, &p);
    std::vector<float> table(MP_SPLINE_TABLE_SIZE);
    Fill(id, 0, MP_SPLINE_TABLE_SIZE, table.data());
    for (int i = 0; i <= 100; ++i) {
        const float x = i / 100.0f;
        EXPECT_NEAR(Spline(id, x, 0), x, 2e-6f) << x;
        EXPECT_NEAR(MP_cubicSplineFromCoefficients(x, &p), x, 2e-6f) << x;
    }
    for (int i = 0; i < MP_SPLINE_TABLE_SIZE; i += 97)
        EXPECT_NEAR(table[i], i / 65535.0f, 2e-6f) << i;
    // This point lies between the first knot and 0, where the line is negative: the unclamped call
    // must keep the sign and the clamped one must give exactly 0.
    EXPECT_NEAR(Spline(id, -0.005f, 0), -0.005f, 2e-6f);
    EXPECT_EQ(Spline(id, -0.005f, 1), 0.0f);
}

TEST(Spline, MatchesReferenceAndPassesThroughKnots)
{
    for (const Curve& c : kCurves) {
        // Only the interior knots are tested here, since y[0] and y[5] do not belong to x[0] and
        // x[5].
        for (int k = 1; k <= 4; ++k)
            EXPECT_NEAR(Spline(c, c.x[k], 0), c.y[k], 1e-5f);
        // Runs from -0.03 to 1.05 to cover the extended first cubic and the constant part from
        // 1.01 on.
        for (int i = -3; i <= 105; ++i) {
            const float x = i / 100.0f;
            EXPECT_NEAR(Spline(c, x, 0), RefSpline(c, x), 2e-5) << x;
        }
    }
}

TEST(Spline, ThreeFormsAgree)
{
    std::vector<float> table(MP_SPLINE_TABLE_SIZE);
    for (const Curve& c : kCurves) {
        MP_Params p{};
        Coefficients(c, &p);
        Fill(c, 0, MP_SPLINE_TABLE_SIZE, table.data());
        // The coefficient form takes no flag and is compared with the clamped direct form, so it
        // has to limit overshoots itself.
        for (int i = -4; i <= 1060; ++i) {
            const float x = i / 1000.0f;
            EXPECT_NEAR(MP_cubicSplineFromCoefficients(x, &p), Spline(c, x, 1), 1e-5f) << x;
        }
        // The stride skips entry 65535 (13 * 5041 = 65533), so the last entry gets its own check
        // after the loop.
        for (int i = 0; i < MP_SPLINE_TABLE_SIZE; i += 13) {
            const float v = table[i];
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            EXPECT_NEAR(v, Spline(c, float(i) * MP_INV65535, 1), 1e-5f) << i;
        }
        // Entry 0 is the curve at 0, entry 65535 the curve at 1.0.
        EXPECT_NEAR(table[0], Spline(c, 0.0f, 1), 1e-6f);
        EXPECT_NEAR(table[65535], Spline(c, 1.0f, 1), 1e-6f);
    }
}

TEST(Spline, CoefficientLayout)
{
    const Curve& c = kCurves[1];
    MP_Params p;
    // Starts from nonzero bytes, so the zero checks below pass only if the call writes those
    // fields itself.
    std::memset(&p, 0x7f, sizeof(p));
    Coefficients(c, &p);
    // One knot more than the curve has points: slot 0 is an all-zero segment before the first
    // knot, and slot i from 1 on starts at the knot of y[i - 1].
    const float xp[7] = {-0.02f, -0.01f, c.x[1], c.x[2], c.x[3], c.x[4], 1.01f};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p.xp[i], xp[i]) << i;
    EXPECT_EQ(p.a[0], 0.0f);
    EXPECT_EQ(p.b[0], 0.0f);
    EXPECT_EQ(p.c[0], 0.0f);
    EXPECT_EQ(p.d[0], 0.0f);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(p.a[i], c.y[i - 1]);
    // With b, c and d zero, the last slot is the constant y[5] from 1.01 on.
    EXPECT_EQ(p.b[6], 0.0f);
    EXPECT_EQ(p.c[6], 0.0f);
    EXPECT_EQ(p.d[6], 0.0f);
    EXPECT_NEAR(p.c[1], 0.0f, 1e-6f);  // natural end: no curvature at the first knot
    // Continuity of value and slope at an interior knot.
    const float h = p.xp[3] - p.xp[2];
    // Evaluates segment 2 at its right end and expects the start value of segment 3; the next line
    // does the same with the derivative.
    EXPECT_NEAR(((p.d[2] * h + p.c[2]) * h + p.b[2]) * h + p.a[2], p.a[3], 1e-5f);
    EXPECT_NEAR((3 * p.d[2] * h + 2 * p.c[2]) * h + p.b[2], p.b[3], 1e-4f);
}

TEST(Spline, EndsAndEqualValues)
{
    const Curve& c = kCurves[2];
    EXPECT_EQ(Spline(c, 1.01f, 0), c.y[5]);
    EXPECT_EQ(Spline(c, 3.0f, 0), c.y[5]);
    // Between 1 and 1.01 the fifth cubic still applies.
    EXPECT_NEAR(Spline(c, 1.005f, 0), RefSpline(c, 1.005f), 2e-5);

    const Curve flat{{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f}};
    EXPECT_EQ(Spline(flat, 0.3f, 1), 1.5f);  // returned at once, unclamped
    // The prefill of -7 exposes any entry the fill leaves out. The expected value is 1.0 because
    // the table form clamps 1.5 even where the direct call returns it as is.
    std::vector<float> table(MP_SPLINE_TABLE_SIZE, -7.0f);
    Fill(flat, 0, MP_SPLINE_TABLE_SIZE, table.data());
    for (float v : table)
        ASSERT_EQ(v, 1.0f);
    const Curve grey{{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}};
    Fill(grey, 0, MP_SPLINE_TABLE_SIZE, table.data());
    for (int i = 0; i < MP_SPLINE_TABLE_SIZE; i += 7)
        ASSERT_NEAR(table[i], 0.3f, 1e-6f);
}

TEST(Spline, CoincidingKnotsStayFinite)
{
    // Two knots at 0.4 with different values give a segment of width zero. RefSpline would divide
    // by that width, so only finiteness and range are checked.
    const Curve c{{0.0f, 0.4f, 0.4f, 0.6f, 0.8f, 1.0f}, {0.0f, 0.3f, 0.7f, 0.6f, 0.8f, 1.0f}};
    std::vector<float> table(MP_SPLINE_TABLE_SIZE);
    Fill(c, 0, MP_SPLINE_TABLE_SIZE, table.data());
    for (float v : table) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_TRUE(std::isfinite(Spline(c, 0.5f, 0)));
}

// Borrows both pointers, so the curve and table must outlive the band run. All bands share the
// table start and write separate index ranges.
struct FillJob
{
    const Curve* curve;
    float* table;
};

// Here y0 and y1 are table indices, not image rows.
void FillBand(TaskFuncParams t)
{
    const FillJob* job = static_cast<const FillJob*>(t.job);
    Fill(*job->curve, t.y0, t.y1, job->table);
}

TEST(Spline, BandFillsCoverTheTableAndStayInRange)
{
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    const Curve& c = kCurves[3];
    // The 8 extra entries are guards behind the table, used by the overrun check at the end.
    std::vector<float> single(MP_SPLINE_TABLE_SIZE), banded(MP_SPLINE_TABLE_SIZE + 8, -5.0f);
    Fill(c, 0, MP_SPLINE_TABLE_SIZE, single.data());
    FillJob job{&c, banded.data()};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(FillBand, &tmpl, MP_SPLINE_TABLE_SIZE, 16);
    // Bitwise equality means an entry must not depend on where its band starts; a running sum
    // begun at the band edge could break this.
    EXPECT_EQ(0, std::memcmp(single.data(), banded.data(), sizeof(float) * MP_SPLINE_TABLE_SIZE));
    // Index ranges beyond the table are cut off.
    Fill(c, -100, MP_SPLINE_TABLE_SIZE + 8, banded.data());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(banded[MP_SPLINE_TABLE_SIZE + i], -5.0f);
}

// ---- Masked luminance task ---------------------------------------------------

// Reference per pixel, written from the blend rule.
void RefMaskedPixel(const unsigned short in[3], int curveIdx, int mask, int s, float o, unsigned short out[3])
{
    for (int c = 0; c < 3; ++c) {
        const float f = in[c] * MP_INV65535;
        // Even a pixel with no opacity goes through the float conversion, so it can come out 1
        // lower than it went in.
        if (o <= 0.0f) {
            out[c] = static_cast<unsigned short>(int(f * 65535.0f));
            continue;
        }
        // The table value becomes 0..16383 and is scaled by the mask. A table value of 1.0 with
        // mask 65535 gives 65531, not 65535, and the product still fits in an int.
        const int Y = (int(MP_SplineTable[curveIdx] * 16383.0f) * mask) >> 14;
        // Strength s runs from 0 to 16384. With Y = 40000, in = 20000 and s = 8192 the result is
        // 30000.
        const float n = float((Y * s + in[c] * (16384 - s)) >> 14) * MP_INV65535;
        // Truncates instead of rounding. The tests compare exactly, so the float type and the
        // order of operations matter.
        out[c] = static_cast<unsigned short>(int(((1.0f - o) * f + o * n) * 65535.0f));
    }
}

struct MaskedImage
{
    int w, h;
    std::vector<unsigned short> image, curve, mask;
    MaskedImage(int w_, int h_) : w(w_), h(h_), image(size_t(w_) * h_ * 3), curve(size_t(w_) * h_), mask(size_t(w_) * h_)
    {
        // The fixed seed gives images of the same size identical contents on each construction.
        uint32_t s = 99;
        auto next = [&s] {
            s = s * 1103515245u + 12345u;
            return static_cast<unsigned short>(s >> 15);
        };
        for (auto& v : image)
            v = next();
        for (auto& v : curve)
            v = next();
        for (auto& v : mask)
            v = next();
        // Pins both mask extremes at the first two pixels, so an image needs at least two pixels.
        mask[0] = 65535;
        mask[1] = 0;
    }
    // The job points into this object's vectors, so the object must outlive the run.
    MP_MaskedLuminanceJob job(int strength, int row)
    {
        return MP_MaskedLuminanceJob{w, h, strength, row, image.data(), curve.data(), mask.data()};
    }
};

TEST(MaskedLuminance, SmallImageAgainstReference)
{
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    const Curve& c = kCurves[0];
    Fill(c, 0, MP_SPLINE_TABLE_SIZE, MP_SplineTable);
    // A zeroed record defines no shapes, and the reference therefore uses opacity 1.
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    for (int s : {0, 5000, 16384}) {
        // A new image for each strength, because the task overwrites its input.
        MaskedImage m(7, 5);
        const std::vector<unsigned short> before = m.image;
        MP_MaskedLuminanceJob job = m.job(s, 9);
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        tmpl.params = params.get();
        MP_MT_RunBands(MP_MaskedLuminanceReplaceTask, &tmpl, m.h, 3);
        for (int i = 0; i < m.w * m.h; ++i) {
            unsigned short want[3];
            RefMaskedPixel(&before[i * 3], m.curve[i], m.mask[i], s, 1.0f, want);
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(m.image[i * 3 + ch], want[ch]) << "s " << s << " pixel " << i << " ch " << ch;
            if (s == 16384) {
                // Full strength: every channel becomes the masked curve value.
                const int Y = (int(MP_SplineTable[m.curve[i]] * 16383.0f) * m.mask[i]) >> 14;
                const unsigned short y16 = static_cast<unsigned short>(int(float(Y) * MP_INV65535 * 65535.0f));
                EXPECT_EQ(m.image[i * 3], y16);
                EXPECT_EQ(m.image[i * 3 + 2], y16);
            }
        }
        if (s == 16384) {
            EXPECT_EQ(m.image[3], 0);  // pixel 1 has mask 0
        }
    }
}

TEST(MaskedLuminance, ZeroStrengthOnlyConvertsThroughFloat)
{
    // One row of all 65536 values: the float round trip loses 1 for 512 of them.
    MaskedImage m(65536, 1);
    for (int v = 0; v < 65536; ++v)
        m.image[v * 3] = m.image[v * 3 + 1] = m.image[v * 3 + 2] = static_cast<unsigned short>(v);
    // At strength 0 the blend reduces to (in * 16384) >> 14 = in, so the curve, mask and table
    // contents have no effect.
    MP_MaskedLuminanceJob job = m.job(0, 9);
    TaskFuncParams t{};
    t.y0 = 0;
    t.y1 = 1;
    t.job = &job;  // no parameter record: no shapes
    MP_MaskedLuminanceReplaceTask(t);
    int same = 0, lower = 0;
    for (int v = 0; v < 65536; ++v) {
        const int got = m.image[v * 3 + 1];
        same += got == v;
        lower += got == v - 1;
    }
    EXPECT_EQ(lower, 512);
    // Together with the count above, this rules out any change other than a loss of 1.
    EXPECT_EQ(same + lower, 65536);
}

TEST(MaskedLuminance, ShapesWeightTheBlend)
{
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    Fill(kCurves[1], 0, MP_SPLINE_TABLE_SIZE, MP_SplineTable);
    MaskedImage m(40, 30);
    const std::vector<unsigned short> before = m.image;
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    // One additive ellipse in the left part of the image on geometry row 9.
    const float set[8] = {1.0f, 0.2f, 0.3f, 0.5f, 0.5f, 1.0f, 0.25f, 0.5f};
    std::memcpy(params->p[9], set, sizeof(set));
    // Preparation must precede the run and the opacity lookups below, all for the same row 9 and
    // image size.
    ASSERT_EQ(MP_calcGeometryPrepare(m.w, m.h, 9, params.get()), MP_SUCCESS);
    ASSERT_GT(params->geometry_needed, 0);

    MP_MaskedLuminanceJob job = m.job(12000, 9);
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    tmpl.params = params.get();
    MP_MT_RunBands(MP_MaskedLuminanceReplaceTask, &tmpl, m.h, 4);

    // Both counts must end above zero; otherwise the comparison would have exercised only one
    // branch of the reference.
    int zero = 0, covered = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            const int i = y * m.w + x;
            const float o = MP_calcGeometryMethodOpacity(x, y, m.w, m.h, 9, params.get());
            zero += o <= 0.0f;
            covered += o > 0.0f;
            unsigned short want[3];
            RefMaskedPixel(&before[i * 3], m.curve[i], m.mask[i], 12000, o, want);
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(m.image[i * 3 + ch], want[ch]) << x << "," << y;
        }
    EXPECT_GT(zero, 0);  // pixels outside the shape only pass the float conversion
    EXPECT_GT(covered, 0);
    MP_FreeGeometryBuffers();
}

} // namespace
