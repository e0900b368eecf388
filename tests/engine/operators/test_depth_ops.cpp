// Depth operators: depth display, slopes, smoothing, light, ray tracing,
// anaglyph, focal length, fog and the frame rules they share.
#include "tests/engine/operators/depth_test_util.h"

#include "engine/runtime/mp_settings.h"

#include <cmath>

namespace depth_ops_test {
namespace {

using depthtest::DepthOp;
using depthtest::DepthOps;
using depthtest::DepthRecord;
using depthtest::DepthRun;
using depthtest::MakeMap;
using optest::At;
using optest::Image;
using optest::RoundTrip;

// Adds nothing to the shared fixture but a suite name. Tests that switch global state, the abort
// flag or the panorama mode, reset it themselves before they end.
class DepthOpsTest : public optest::OperatorTest
{
};

// Red rises along x, green along y and blue along both, so mixed-up axes or channels change the
// result. Red fits 16 bits up to x = 69 and green up to y = 86; the pictures here stay well below.
Image Ramp(int w, int h)
{
    Image img(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, (unsigned short)(3000 + 900 * x), (unsigned short)(5000 + 700 * y),
                             (unsigned short)(20000 + 300 * (x + y)));
    return img;
}

// ---- Frame rules -------------------------------------------------------------------------

TEST_F(DepthOpsTest, MissingOrBadMapIsRefusedByTheOperatorsThatReadIt)
{
    const int w = 12, h = 9;
    const Image src = Ramp(w, h);
    Image map = MakeMap(4, 3, [](int x, int) { return 10000 * x; });
    struct SCase
    {
        unsigned short* map;
        int dw, dh;
    };
    // Besides the null pointer, a zero width and a negative height, the last case claims 2^32
    // pixels, a product that wraps to 0 in 32 bits. A check on the wrapped product would miss it,
    // and the real buffer has just 12 pixels.
    const SCase bad[] = {{nullptr, 4, 3}, {map.data(), 0, 3}, {map.data(), 4, -1}, {map.data(), 65536, 65536}};
    for (const auto& op : DepthOps()) {
        for (const SCase& c : bad) {
            const MP_Params p = DepthRecord(op, c.map, c.dw, c.dh);
            Image out;
            const int rc = tmtest::Apply(op.fn, w, h, src, p, out);
            // Map readers must refuse all four cases and leave the fill of 7s. For the other
            // operators only the null map is judged; the bad sizes carry no expectation for them.
            if (op.readsMap) {
                EXPECT_EQ(rc, -1) << op.name << " " << c.dw << "x" << c.dh;
                EXPECT_EQ(out, Image(src.size(), 7)) << op.name;
            } else if (c.map == nullptr) {
                // The slope and smoothing passes read only their input picture.
                EXPECT_EQ(rc, 0) << op.name;
                EXPECT_NE(out, Image(src.size(), 7)) << op.name;
            }
        }
    }
}

TEST_F(DepthOpsTest, InPlaceMatchesTwoBuffersAndThreadCountsAgree)
{
    const int w = 23, h = 17;
    const Image src = Ramp(w, h);
    Image map = depthtest::SeededScene(11, 7, 5);
    for (const auto& op : DepthOps()) {
        if (std::string(op.name) == "MP_calcPixel3drotation")
            continue;  // its own test: splats of equal depth may meet
        // The 11 x 7 map does not divide the 23 x 17 picture evenly, so map lookups fall at uneven
        // places across the thread bands.
        MP_Params p = DepthRecord(op, map.data(), 11, 7);
        tmtest::ExpectThreadIndependent(op.name, op.fn, w, h, src, p);
    }
}

TEST_F(DepthOpsTest, ScratchMissingReturnsMinusOneAndLeavesTheDestination)
{
    const int w = 10, h = 8;
    const Image src = Ramp(w, h);
    Image map = MakeMap(5, 4, [](int x, int y) { return 3000 * (x + y); });
    for (const auto& op : DepthOps()) {
        if (std::string(op.name) == "MP_calcPixel3dlight" || std::string(op.name) == "MP_calcPixel3draytrace")
            continue;  // no memory of their own
        const MP_Params p = DepthRecord(op, map.data(), 5, 4);
        // The sweep must meet at least one memory request; 0 would mean the failure path was not
        // exercised for this operator.
        EXPECT_GE(tmtest::AllocationSweep(op.name, op.fn, w, h, src, p), 1) << op.name;
    }
}

TEST_F(DepthOpsTest, AbortLeavesTheDestinationUntouched)
{
    const int w = 10, h = 8;
    const Image src = Ramp(w, h);
    Image map = MakeMap(5, 4, [](int x, int) { return 9000 * x; });
    for (const auto& op : DepthOps()) {
        const MP_Params p = DepthRecord(op, map.data(), 5, 4);
        // Set before the call, so the operator finds the request from its first check on. No
        // particular code is expected, just a negative one.
        MP_UI_SetCalcAbort(1);
        Image out;
        EXPECT_LT(tmtest::Apply(op.fn, w, h, src, p, out), 0) << op.name;
        EXPECT_EQ(out, Image(src.size(), 7)) << op.name;
        // The flag is global: left on, it would stop the later operators and tests too. The checks
        // above are EXPECT and not ASSERT, so a failure still reaches this reset.
        MP_UI_SetCalcAbort(0);
    }
}

// ---- Depth display, slopes, smoothing ----------------------------------------------------

TEST_F(DepthOpsTest, ShowzWithTheZeroMapIsBlackOrMiddleGreen)
{
    const int w = 6, h = 5;
    const Image src = Ramp(w, h);
    unsigned short zero[3] = {0, 0, 0};
    for (float s : {0.0f, 0.5f, 1.0f}) {
        MP_Params p = DepthRecord("MP_calcPixel3dshowz", zero, 1, 1);
        p.p[0][0] = s;
        const Image out = DepthRun("MP_calcPixel3dshowz", w, h, src, p);
        // Truncated as in the stored result: s = 1 gives 32767.5 and so 32767, s = 0.5 gives
        // 16383.75 and so 16383, and s = 0 gives black.
        const unsigned short g = (unsigned short)int(0.5f * s * 65535.0f);
        EXPECT_EQ(out, fusiontest::Flat(w, h, 0, g, 0)) << s;
    }
}

TEST_F(DepthOpsTest, ShowzSamplesTheNearestMapPixel)
{
    const int w = 8, h = 6, dw = 3, dh = 2;
    const Image src = Ramp(w, h);
    Image map(size_t(dw) * dh * 3);
    // The six map pixels get distinct values up to 60000, so a lookup that lands one pixel off
    // cannot match by chance.
    for (int i = 0; i < dw * dh; ++i)
        optest::SetPixel(map, dw, i % dw, i / dw, (unsigned short)(1000 * i), (unsigned short)(10000 * (i + 1)),
                         (unsigned short)(2000 * i));
    MP_Params p = DepthRecord("MP_calcPixel3dshowz", map.data(), dw, dh);
    p.p[0][0] = 1.0f;
    // Setting 1 passes the map's red and blue through, setting 0 its green; the two runs together
    // cover the three channels.
    const Image slopes = DepthRun("MP_calcPixel3dshowz", w, h, src, p);
    p.p[0][0] = 0.0f;
    const Image depth = DepthRun("MP_calcPixel3dshowz", w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Nearest here means truncation: x = 5 gives 0.625 * 3 = 1.875 and so column 1, not 2.
            // Divide first and multiply afterwards, since another order may round across a column
            // edge.
            const int c = int(float(x) / float(w) * float(dw)), r = int(float(y) / float(h) * float(dh));
            EXPECT_EQ(At(depth, w, x, y, 1), RoundTrip(At(map, dw, c, r, 1))) << x << "," << y;
            EXPECT_EQ(At(slopes, w, x, y, 0), RoundTrip(At(map, dw, c, r, 0))) << x << "," << y;
            EXPECT_EQ(At(slopes, w, x, y, 2), RoundTrip(At(map, dw, c, r, 2))) << x << "," << y;
        }
}

// The caller passes the radius that belongs to p0, 50 * p0 with a floor of 1: 0.1 goes with 5,
// 0.02 with 1. The row widths are built for that radius, so the two arguments must be changed
// together.
MP_Params UvRecord(float p0, int radius)
{
    MP_Params p = DepthRecord("MP_calcPixel3duv", nullptr, 0, 0);
    p.p[0][0] = p0;
    MP_calcKernelWidths(radius, &p);
    return p;
}

TEST_F(DepthOpsTest, UvOnAFlatInputIsHalfAndKeepsGreen)
{
    const int w = 9, h = 7;
    const Image src = fusiontest::Flat(w, h, 111, 40000, 222);
    const Image out = DepthRun("MP_calcPixel3duv", w, h, src, UvRecord(0.1f, 5));
    // Zero slope is stored as the middle, 0.5 * 65535 = 32767.5, truncated to 32767. The 111 and
    // 222 of the input must leave no trace.
    EXPECT_EQ(out, fusiontest::Flat(w, h, 32767, RoundTrip(40000), 32767));
}

TEST_F(DepthOpsTest, UvSlopesFollowTheSurface)
{
    const int w = 12, h = 10;
    // Falling to the right: red above the middle; rising downward: blue below it.
    Image src(size_t(w) * h * 3);
    // A tilted plane: green drops by 100 per column and rises by 50 per row, so the slope is the
    // same at each inner pixel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(src, w, x, y, 0, (unsigned short)(40000 - 100 * x + 50 * y), 0);
    const Image out = DepthRun("MP_calcPixel3duv", w, h, src, UvRecord(0.02f, 1));
    // R = 1: three rows of offsets -1, 0, 1 with A = -0.5, 0, 0.5.
    const float s = 100.0f * MP_INV65535, t = 50.0f * MP_INV65535;
    // The slopes are scaled by 10 around the middle: red is about 32767.5 + 1000 = 33767 and blue
    // about 32767.5 - 500 = 32267. The opposite signs fix the direction of both axes.
    const int red = int((0.5f + 10.0f * s) * 65535.0f), blue = int((0.5f - 10.0f * t) * 65535.0f);
    // The outermost rows and columns are left out because their neighbours at offset 1 partly lie
    // outside the picture, where the plane does not continue.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            EXPECT_NEAR(At(out, w, x, y, 0), red, 2) << x << "," << y;
            EXPECT_NEAR(At(out, w, x, y, 2), blue, 2) << x << "," << y;
            EXPECT_EQ(At(out, w, x, y, 1), RoundTrip(At(src, w, x, y, 1)));
        }
    // A one-column picture has only its own column: u stays flat.
    Image column(size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        optest::SetPixel(column, 1, 0, y, 0, (unsigned short)(30000 + 900 * y), 0);
    const Image c = DepthRun("MP_calcPixel3duv", 1, h, column, UvRecord(0.02f, 1));
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(At(c, 1, 0, y, 0), 32767);
}

TEST_F(DepthOpsTest, UvRadiusIsAtLeastOneAndAtMostFifty)
{
    const int w = 40, h = 8;
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(src, w, x, y, 0, (unsigned short)(30000 + 20 * (x - 20) * (x - 20)), 0);
    // A p0 of 0 would mean radius 0, with no neighbours to take a slope from; it must act like
    // 0.02, which gives radius 1.
    const Image zero = DepthRun("MP_calcPixel3duv", w, h, src, UvRecord(0.0f, 1));
    const Image one = DepthRun("MP_calcPixel3duv", w, h, src, UvRecord(0.02f, 1));
    const Image five = DepthRun("MP_calcPixel3duv", w, h, src, UvRecord(0.1f, 5));
    EXPECT_EQ(zero, one);
    // Without this the equality above would also hold for an operator that ignored its radius.
    EXPECT_NE(zero, five);
    // A multiplier far beyond the tables reads as radius 50, not past them.
    MP_Params big = UvRecord(1.0f, 50);
    // p0 = 1 already gives radius 50 and the row widths stay as built for it, so the larger
    // multiplier could do nothing but push the radius past them.
    big.unit_kernel_multiplier = 40.0f;
    const Image clamped = DepthRun("MP_calcPixel3duv", w, h, src, big);
    EXPECT_EQ(clamped, DepthRun("MP_calcPixel3duv", w, h, src, UvRecord(1.0f, 50)));
}

MP_Params SmoothRecord(float p0)
{
    MP_Params p = DepthRecord("MP_calcPixel3dsmooth", nullptr, 0, 0);
    p.p[0][0] = p0;
    // The widths have to match the radius the pass works with, int(500 * p0) with a floor of 1: 0
    // gives 1, 0.006 gives 3, 0.009 gives int(4.5) = 4.
    MP_calcKernelWidths(std::max(1, int(p0 * 500.0f)), &p);
    return p;
}

TEST_F(DepthOpsTest, SmoothOfConstantGreenIsThatGrey)
{
    const int w = 15, h = 11;
    // Red and blue are far from green on purpose: the output must be 21000 in all three channels,
    // so either one leaking into the mean would be seen.
    const Image src = fusiontest::Flat(w, h, 60000, 21000, 100);
    // Radii 1, 3 and 10; the last is nearly as large as the 15 x 11 picture, so its footprint is
    // cut at the borders and the mean must still be divided by the weight actually used.
    for (float p0 : {0.0f, 0.006f, 0.02f}) {
        const Image out = DepthRun("MP_calcPixel3dsmooth", w, h, src, SmoothRecord(p0));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], 21000, 1) << p0 << " at " << i;
    }
}

TEST_F(DepthOpsTest, SmoothPanoramaWrapsColumnsOnly)
{
    const int w = 16, h = 16;
    Image cols = fusiontest::Flat(w, h, 0, 0, 0), rows = cols;
    // One counter serves as row for cols and as column for rows, which works only because the
    // picture is square.
    for (int i = 0; i < h; ++i) {
        optest::SetPixel(cols, w, w - 1, i, 0, 60000, 0);
        optest::SetPixel(rows, w, i, h - 1, 0, 60000, 0);
    }
    const MP_Params p = SmoothRecord(0.006f);  // radius 3
    const Image plainCols = DepthRun("MP_calcPixel3dsmooth", w, h, cols, p);
    MP_UI_SetPanoramaMode(1);
    const Image panoCols = DepthRun("MP_calcPixel3dsmooth", w, h, cols, p);
    const Image panoRows = DepthRun("MP_calcPixel3dsmooth", w, h, rows, p);
    // Panorama mode is global; it is switched off before the checks so that no later test runs
    // with it.
    MP_UI_SetPanoramaMode(0);
    EXPECT_EQ(At(plainCols, w, 0, 8, 1), 0);
    // With wrapping, column 15 is the direct left neighbour of column 0, so the bright line
    // reaches it; the plain run above must stay at 0 there.
    EXPECT_GT(At(panoCols, w, 0, 8, 1), 1000);
    EXPECT_EQ(At(panoRows, w, 8, 0, 1), 0);
    // Row 13 lies two rows from the bright one, within radius 3. This shows that rows are smoothed
    // too, so the 0 in row 0 means no wrapping and not a missing vertical pass.
    EXPECT_GT(At(panoRows, w, 8, h - 3, 1), 1000);
}

TEST_F(DepthOpsTest, SmoothWithAnEmptySampleGridKeepsTheCentre)
{
    // One column, radius 4 at step 2 over a footprint of radius 3 (odd row
    // half-widths 3 and 1): in rows 1..3 the grid misses column 0.
    const int w = 1, h = 5;
    Image src(size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        optest::SetPixel(src, w, 0, y, 0, (unsigned short)(10000 + 5000 * y), 0);
    MP_Params p = SmoothRecord(0.009f);
    // Must follow SmoothRecord, which has just built widths for radius 4. Overwriting them with
    // those for 3 while p0 still asks for 4 creates the mismatch this test needs.
    MP_calcKernelWidths(3, &p);
    p.loopstep = 2;
    const Image out = DepthRun("MP_calcPixel3dsmooth", w, h, src, p);
    // A mean over no samples would be 0 / 0, so these rows have to come back as their own centre
    // value.
    for (int y = 1; y < h - 1; ++y)
        EXPECT_EQ(At(out, w, 0, y, 1), RoundTrip(At(src, w, 0, y, 1))) << y;
    // Rows 0 and 4 reach the other's centre column at offset 4.
    EXPECT_GT(At(out, w, 0, 0, 1), At(src, w, 0, 0, 1));
}

// ---- Light and ray tracing ---------------------------------------------------------------

TEST_F(DepthOpsTest, LightOnTheZeroMapUsesTheTiltedNormalAndQuarterBeyondReach)
{
    const int w = 20, h = 16;
    const Image src = fusiontest::Flat(w, h, 40000, 30000, 20000);
    unsigned short zero[3] = {0, 0, 0};
    MP_Params p = DepthRecord("MP_calcPixel3dlight", zero, 1, 1);
    // The reach is 2 * 0.3 + 0.001; the same rule gives the 2.001 used in the ray tracing tests
    // for a setting of 1.
    p.p[0][0] = 0.3f;   // reach 0.601
    p.p[1][0] = 0.5f;   // light depth 0.45
    p.p[2][0] = 0.4f;   // specularity
    p.p[3][0] = 0.3f;
    p.p[3][1] = 0.6f;
    p.p[4][2] = 1.0f;
    p.p[4][3] = 0.5f;
    p.p[4][4] = 0.25f;
    const Image out = DepthRun("MP_calcPixel3dlight", w, h, src, p);
    const float k = 0.4f, r = 0.601f, t = 0.45f, col[3] = {1.0f, 0.5f, 0.25f};
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float X = (float(x) - 0.5f * w) / w, Y = (float(y) - 0.5f * h) / h;
            // The light sits at (0.3, 0.6) of the picture, that is (-0.2, 0.1) from the middle,
            // which is subtracted here. The zero map puts the surface at depth 1, so dz is 0.55
            // throughout.
            const float dx = X + 0.2f, dy = Y - 0.1f, dz = 1.0f - t;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            float I = 0.0f, J = 0.0f;
            // With dz = 0.55 the light reaches sqrt(0.601^2 - 0.55^2) = 0.24 of a picture width
            // sideways, so some pixels lie inside and some beyond.
            if (d <= r) {
                // Red and blue of 0 are not a flat surface, which is stored as one half; they tilt
                // the normal by -1 on both axes.
                const float nx = -1.0f, ny = -1.0f, nz = k - 1.5f;
                float c = 1.0f - (nx * dx + ny * dy + nz * dz) / (std::sqrt(nx * nx + ny * ny + nz * nz) * d);
                // The value is 1 minus a cosine, and rounding can leave it slightly below 0. A
                // negative base with the exponent 1.4 would make pow return NaN.
                c = c > 0.0f ? c : 0.0f;
                I = 1.0f - k + std::pow(c, k + 1.0f) * k;
                // Falls in a straight line from 1 at the light to 0 at the reach, so there is no
                // jump where the other branch takes over.
                J = 1.0f - d / r;
                ++inside;
            } else {
                ++outside;
            }
            for (int ch = 0; ch < 3; ++ch) {
                const float S = float(At(src, w, x, y, ch)) * MP_INV65535;
                const float E = std::min(1.0f, S * (J * I * col[ch] + 0.25f));
                EXPECT_NEAR(At(out, w, x, y, ch), E * 65535.0f, 3.0f) << x << "," << y << " ch " << ch;
                if (d > r) {
                    // Beyond the reach J is 0 and a quarter of the source remains, without the
                    // light colour, so here the stored value can be checked exactly.
                    EXPECT_EQ(At(out, w, x, y, ch), int(S * 0.25f * 65535.0f));
                }
            }
        }
    // Both branches must have been taken; otherwise a changed setting could quietly turn this into
    // a test of one case.
    EXPECT_GT(inside, 10);
    EXPECT_GT(outside, 10);
}

// Ray trace with specularity 0 (P = 1), no depth tint, light at the centre
// on the surface (T = 1); returns O at pixel (x, y) from the output.
struct SRayScene
{
    int w = 60, h = 30;
    Image map;
    Image src;
    SRayScene()
    {
        // A high wall at columns 38..40 between the centre and the right.
        map = MakeMap(w, h, [](int x, int) { return x >= 38 && x <= 40 ? 65535 : 0; });
        src = fusiontest::Flat(w, h, 30000, 30000, 30000);
    }
    MP_Params Record(float shadow)
    {
        MP_Params p = DepthRecord("MP_calcPixel3draytrace", map.data(), w, h);
        p.p[0][0] = 1.0f;
        p.p[1][0] = 1.0f;
        p.p[2][0] = 0.0f;
        p.p[3][0] = 1.0f;  // every step
        p.p[4][0] = shadow;
        p.p[5][0] = 1.0f;  // a = 0
        return p;
    }
    // O = (E / S - 0.25) / Q with Q = 1 - d / r.
    float Shadow(const Image& out, int x, int y, float qx, float qy, float wl)
    {
        const float X = (float(x) - 0.5f * w) / w, Y = (float(y) - 0.5f * h) / h, D = 1.0f;
        const float dx = X - qx, dy = Y - qy, dz = D - wl;
        const float Q = 1.0f - std::sqrt(dx * dx + dy * dy + dz * dz) / 2.001f;
        // Undoing E = S * (Q * O + 0.25) works only while E was not cut off at 1. With S = 0.458
        // the unshadowed maximum is 1.25 * S = 0.57, which leaves room.
        const float E = float(At(out, w, x, y, 0)) / 65535.0f, S = 30000.0f / 65535.0f;
        return (E / S - 0.25f) / Q;
    }
};

TEST_F(DepthOpsTest, RaytraceShadowExponentsAreNineTenthsAndOneTenth)
{
    SRayScene s;
    const Image soft = DepthRun("MP_calcPixel3draytrace", s.w, s.h, s.src, s.Record(0.0f));
    const Image hard = DepthRun("MP_calcPixel3draytrace", s.w, s.h, s.src, s.Record(1.0f));
    // Comes to 0: the light position 0.5 is squeezed into 0.005 to 0.995 of the picture and then
    // measured from the middle.
    const float q = 0.5f * 0.99f + 0.005f - 0.5f;
    // Comes to 0.99, so the light hangs 0.01 in front of the surface, whose depth is 1.
    const float wl = (1.2f - 0.0f) * 1.0f - 0.21f;
    int shadowed = 0;
    // Starts just behind the wall, whose last column is 40, and takes six pixels along the row
    // through the light.
    for (int x = 42; x < s.w; x += 3) {
        const float o0 = s.Shadow(soft, x, 15, q, q, wl), o1 = s.Shadow(hard, x, 15, q, q, wl);
        // Same occluded fraction: (1 - O)^(1 / gamma) agrees.
        const float f0 = std::pow(std::max(0.0f, 1.0f - o0), 1.0f / 0.9f);
        // The tenth power undoes the exponent 0.1. For an occluded fraction of 0.5 the soft run
        // gives O = 1 - 0.5^0.9 = 0.46 and the hard one 1 - 0.5^0.1 = 0.07; both lead back to 0.5.
        // The floor at 0 covers an O that rounding lifts above 1.
        const float f1 = std::pow(std::max(0.0f, 1.0f - o1), 1.0f / 0.1f);
        EXPECT_NEAR(f0, f1, 0.01f) << x;
        // Where nothing is occluded both runs give O = 1 and neither is darker, so the order is
        // checked just for pixels in shadow.
        if (f0 > 0.05f) {
            ++shadowed;
            EXPECT_LT(o1, o0) << x;
        }
    }
    EXPECT_GT(shadowed, 2);
    // Left of the light nothing stands in the way.
    EXPECT_NEAR(s.Shadow(soft, 10, 15, q, q, wl), 1.0f, 0.002f);
}

TEST_F(DepthOpsTest, RaytraceConeSamplesOutsideTheMapReadTheBorder)
{
    // Light at the left border on the surface, pixel far right: the cone's
    // left samples fall off the map and read column 0.
    const int w = 400, h = 20;
    const Image src = fusiontest::Flat(w, h, 30000, 30000, 30000);
    Image flat = MakeMap(w, h, [](int, int) { return 0; });
    Image wall = MakeMap(w, h, [](int x, int) { return x == 0 ? 65535 : 0; });
    MP_Params p = DepthRecord("MP_calcPixel3draytrace", flat.data(), w, h);
    p.p[1][0] = 1.0f;
    p.p[3][0] = 1.0f;
    // Puts the light at 0.005 of the width, column 2. The wall in column 0 is therefore not
    // between the light and the pixel at column 300 and can act only through samples at or beyond
    // the left edge.
    p.p[6][0] = 0.0f;
    const Image open = DepthRun("MP_calcPixel3draytrace", w, h, src, p);
    // Same record with another map of equal size, so a difference between the two runs comes from
    // column 0 alone.
    p.depthmap = wall.data();
    const Image shaded = DepthRun("MP_calcPixel3draytrace", w, h, src, p);
    // At least 50 steps darker, so that rounding cannot pass for a shadow.
    EXPECT_LT(At(shaded, w, 300, 10, 1) + 50, At(open, w, 300, 10, 1));
}

TEST_F(DepthOpsTest, RaytraceAtTheLightAndOutOfReach)
{
    const int w = 20, h = 20;
    const Image src = fusiontest::Flat(w, h, 30000, 20000, 10000);
    // Light on the surface at the centre, march step 20: the centre pixel is
    // 0.01 from it, its march has no step (N 13 < b) and stays unshadowed.
    Image map = MakeMap(w, h, [](int, int) { return 0; });
    MP_Params p = DepthRecord("MP_calcPixel3draytrace", map.data(), w, h);
    p.p[1][0] = 1.0f;
    p.p[3][0] = 0.0f;
    p.p[5][0] = 1.0f;
    const Image near = DepthRun("MP_calcPixel3draytrace", w, h, src, p);
    // The 2 is the largest value of 1 minus the cosine, reached where the surface faces the light.
    // P = 0.8 + 2.297 * 0.2 = 1.259 and Q = 0.995, so red becomes 30000 * (1.253 + 0.25), about
    // 45096.
    const float k = 0.2f, P = 1.0f - k + std::pow(2.0f, k + 1.0f) * k, Q = 1.0f - 0.01f / 2.001f;
    for (int ch = 0; ch < 3; ++ch) {
        const float S = float(At(src, w, 10, 10, ch)) * MP_INV65535;
        EXPECT_NEAR(At(near, w, 10, 10, ch), std::min(1.0f, S * (Q * P + 0.25f)) * 65535.0f, 8.0f) << ch;
    }
    // Out of reach: (1 - m) 0.25 S + m S with m = D^2 a.
    unsigned short zero[3] = {0, 0, 0};
    MP_Params far = DepthRecord("MP_calcPixel3draytrace", zero, 1, 1);
    // Leaves a reach of just 0.001, so the pixel at (3, 3) gets no light and only the depth tint
    // is measured.
    far.p[0][0] = 0.0f;
    far.p[5][0] = 0.75f;  // a = 0.25, D = 1
    const Image out = DepthRun("MP_calcPixel3draytrace", w, h, src, far);
    for (int ch = 0; ch < 3; ++ch) {
        const float S = float(At(src, w, 3, 3, ch)) * MP_INV65535;
        // The factors add up to 0.1875 + 0.25 = 0.4375 of the source: a red of 30000 becomes
        // 13125.
        EXPECT_NEAR(At(out, w, 3, 3, ch), (0.75f * 0.25f * S + 0.25f * S) * 65535.0f, 1.0f);
    }
}

// ---- Anaglyph, focal length, fog ---------------------------------------------------------

TEST_F(DepthOpsTest, StereoWithoutShiftIsUnchangedAndHalftoneTakesLuminance)
{
    const int w = 14, h = 9;
    const Image src = Ramp(w, h);
    Image map = depthtest::SeededScene(w, h, 3);
    MP_Params p = DepthRecord("MP_calcPixel3dstereo", map.data(), w, h);
    // With strength 0 both views read the pixel itself, whatever the map says, so the scene can be
    // arbitrary.
    p.p[0][0] = 0.0f;
    p.p[2][0] = 0.0f;
    p.p[3][0] = 0.0f;
    EXPECT_EQ(DepthRun("MP_calcPixel3dstereo", w, h, src, p), RoundTrip(src));
    p.p[2][0] = 1.0f;
    const Image half = DepthRun("MP_calcPixel3dstereo", w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float c[3];
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = float(At(src, w, x, y, ch)) * MP_INV65535;
            // The exponent brightens the grey that replaces red: a luminance of 0.125 becomes
            // 0.25. Green must stay the source's own.
            const float Y = std::pow(0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2], 2.0f / 3.0f);
            EXPECT_NEAR(At(half, w, x, y, 0), Y * 65535.0f, 1.0f);
            EXPECT_EQ(At(half, w, x, y, 1), RoundTrip(At(src, w, x, y, 1)));
        }
}

TEST_F(DepthOpsTest, StereoShiftsRedAndCyanApartByDepth)
{
    const int w = 40, h = 4;
    Image src(size_t(w) * h * 3);
    // A slope of 1000 per column turns a shift into a number: reading 0.6 columns to the left of x
    // = 20 gives 19400, to the right 20600.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(src, w, x, y, (unsigned short)(1000 * x), (unsigned short)(1000 * x), (unsigned short)(1000 * x));
    // Nearest everywhere, focus at the back: e = A = 0.015 W = 0.6 pixels at full strength.
    Image map = MakeMap(w, h, [](int, int) { return 65535; });
    MP_Params p = DepthRecord("MP_calcPixel3dstereo", map.data(), w, h);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = 0.0f;
    const Image out = DepthRun("MP_calcPixel3dstereo", w, h, src, p);
    // Left view (red) from x - 0.6, right view (green, blue) from x + 0.6.
    EXPECT_NEAR(At(out, w, 20, 1, 0), 19400, 3);
    EXPECT_NEAR(At(out, w, 20, 1, 1), 20600, 3);
    EXPECT_NEAR(At(out, w, 20, 1, 2), 20600, 3);
    // Outside the picture the border pixel continues.
    EXPECT_EQ(At(out, w, 0, 1, 0), 0);
}

TEST_F(DepthOpsTest, FocalLengthInTheMiddleIsUnchanged)
{
    const int w = 14, h = 9;
    const Image src = Ramp(w, h);
    Image map = depthtest::SeededScene(w, h, 9);
    MP_Params p = DepthRecord("MP_calcPixel3dfocallength", map.data(), w, h);
    // One half is the neutral setting: pixels must stay in place at all the depths the seeded
    // scene contains.
    p.p[0][0] = 0.5f;
    EXPECT_EQ(DepthRun("MP_calcPixel3dfocallength", w, h, src, p), RoundTrip(src));
    p.p[0][0] = 1.0f;
    // At the end of the range the picture must change, or the check above would also pass for an
    // operator that does nothing.
    EXPECT_NE(DepthRun("MP_calcPixel3dfocallength", w, h, src, p), RoundTrip(src));
}

TEST_F(DepthOpsTest, FogLimitsAtFrontAndBack)
{
    const int w = 10, h = 6;
    const Image src = Ramp(w, h);
    Image map = MakeMap(w, h, [](int x, int) { return x < 5 ? 0 : 65535; });
    MP_Params p = DepthRecord("MP_calcPixel3ddepthfog", map.data(), w, h);
    p.p[1][0] = 1.0f;
    p.p[2][2] = 0.2f;
    p.p[2][3] = 0.4f;
    p.p[2][4] = 0.8f;
    // "Tiefe" 0: every pixel fully fogged.
    p.p[0][0] = 0.0f;
    // Both map halves are compared with one flat colour, so at this setting even the nearest
    // pixels must lose their source completely.
    const Image front = DepthRun("MP_calcPixel3ddepthfog", w, h, src, p);
    EXPECT_EQ(front, fusiontest::Flat(w, h, (unsigned short)int(0.2f * 65535.0f), (unsigned short)int(0.4f * 65535.0f),
                                      (unsigned short)int(0.8f * 65535.0f)));
    // "Tiefe" 1: z = 0 gets F = 0.5, z = 1 none.
    p.p[0][0] = 1.0f;
    const Image back = DepthRun("MP_calcPixel3ddepthfog", w, h, src, p);
    const float fog[3] = {0.2f, 0.4f, 0.8f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const float S = float(At(src, w, x, y, ch)) * MP_INV65535;
                // For the far half at x = 0, red is 0.5 * 3000 + 0.5 * 13107 = 8053.5; the near
                // half has no fog and returns the source.
                const float E = x < 5 ? 0.5f * S + 0.5f * fog[ch] : S;
                EXPECT_NEAR(At(back, w, x, y, ch), E * 65535.0f, 1.0f) << x << "," << y;
            }
}

TEST_F(DepthOpsTest, LayerOpacityAndShapesApply)
{
    const int w = 16, h = 12;
    const Image src = Ramp(w, h);
    Image map = MakeMap(w, h, [](int x, int) { return 3000 * x; });
    MP_Params p = DepthRecord("MP_calcPixel3ddepthfog", map.data(), w, h);
    // The operator alone would now replace each pixel with the fog colour, so source values in the
    // results below must come from the opacity or the shape.
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;
    p.p[3][1] = 0.0f;  // opacity 0: the source again
    EXPECT_EQ(DepthRun("MP_calcPixel3ddepthfog", w, h, src, p), RoundTrip(src));
    p.p[3][1] = 100.0f;
    // Opacity is back at 100 first, so the shape is the one thing left that limits the fog: the
    // corner must keep its source and the middle must not.
    optest::AddCentreShape(&p, 4);
    const Image shaped = DepthRun("MP_calcPixel3ddepthfog", w, h, src, p);
    EXPECT_EQ(At(shaped, w, 0, 0, 0), RoundTrip(At(src, w, 0, 0, 0)));
    EXPECT_NE(At(shaped, w, 8, 6, 0), RoundTrip(At(src, w, 8, 6, 0)));
}

}  // namespace
}  // namespace depth_ops_test
