// Perspective, keystone, shear and stretch: identities at the defaults,
// zoom, the stretch bands, the keystone's rows and the shear's column offset
// against hand-worked single-precision references.
#include "tests/engine/operators/geometry_test_util.h"

#include <cmath>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace geometry_planar_test {

namespace {

using geotest::Image;
using geotest::GeoPx;
using geotest::GeoRecord;
using geotest::GeoRun;

// Runs the four planar warps by name through GeoRun and compares the 16-bit pictures for exact
// equality. The records start from GeoRecord's defaults and a test overwrites just the rows it is
// about, so the remaining rows have to stay neutral. References built with GeoRefWarp use a
// callback that turns an output pixel into the source position to read, which makes the mapping
// backwards: an offset factor of 0.5 enlarges the picture and 1.5 shrinks it. Because equality is
// exact, the reference formulas depend on float arithmetic and on their order of operations; an
// algebraically equal rewrite can change a rounded sample.
class GeometryPlanar : public optest::OperatorTest
{
};

const char* const kPlanarOps[] = {"MP_calcPixelPerspective", "MP_calcPixelTrapez", "MP_calcPixelScissor",
                                  "MP_calcPixelStretch"};

// Rows whose value depends on the row only.
Image PlanarRowBands(int w, int h)
{
    // With no change along a row, a horizontal shift cannot alter a sample, so a test can check
    // the source row alone. The first channel fits 16 bits up to row 32 (65000); row 33 would
    // wrap, so keep h at 33 or less.
    Image img(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, (unsigned short)(1000 + 2000 * y), (unsigned short)(500 + 1500 * y),
                             (unsigned short)(60000 - 1000 * y));
    return img;
}

TEST_F(GeometryPlanar, DefaultsAreExactIdentitiesAndTheFullPathOnlyRoundTrips)
{
    // Odd, upright and single-pixel sizes; 1 x 1 leaves no neighbour to interpolate with.
    for (auto [w, h] : {std::pair{37, 23}, std::pair{16, 40}, std::pair{1, 1}}) {
        const Image src = fusiontest::Noise(w, h, 3);
        for (const char* name : kPlanarOps) {
            MP_Params p = GeoRecord(name);
            EXPECT_EQ(GeoRun(name, w, h, src, p), src) << name << " " << w << " x " << h;
            // The same neutral settings, now with the flag in row 4: the expected picture becomes
            // RoundTrip's instead of the untouched source.
            p.p[4][0] = float(optest::kKeepMethod);
            EXPECT_EQ(GeoRun(name, w, h, src, p), optest::RoundTrip(src)) << name << " full";
        }
    }
}

TEST_F(GeometryPlanar, ZoomOneHalvesEveryOffsetFromTheCentre)
{
    const int w = 36, h = 22;
    const Image src = fusiontest::Noise(w, h, 4);
    // The keystone is left out because its row 2 is a slider of its own, not a zoom.
    for (const char* name : {"MP_calcPixelPerspective", "MP_calcPixelScissor", "MP_calcPixelStretch"})
        for (auto [px, py] : {std::pair{0.5f, 0.5f}, std::pair{0.25f, 0.75f}}) {
            MP_Params p = GeoRecord(name);
            p.p[2][0] = 1.0f;
            p.p[3][0] = px;
            p.p[3][1] = py;
            // Zoom 1 gives 1 / (1 + 1) = 0.5. With px = 0.25 the centre column is 9, so output
            // column 0 reads 4.5, halfway between columns 4 and 5.
            const float cx = float(w) * px, cy = float(h) * py;
            const Image ref = geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
                xs = (float(x) - cx) * 0.5f + cx;
                ys = (float(y) - cy) * 0.5f + cy;
            });
            EXPECT_EQ(GeoRun(name, w, h, src, p), ref) << name << " centre " << px << ", " << py;
        }
}

TEST_F(GeometryPlanar, StretchVerticalShowsNarrowerWithBandsOrTwiceAsHigh)
{
    const int w = 20, h = 24;  // centre row 12
    const Image src = geotest::GeoRamp(w, h);
    struct SCase
    {
        float slider;
        float factor;  // row offsets are multiplied by it
    };
    // The factor is 1 + (0.5 - slider): slider 0 gives 1.5 and slider 1 gives 0.5.
    for (const SCase& c : {SCase{0.0f, 1.5f}, SCase{1.0f, 0.5f}}) {
        MP_Params p = GeoRecord("MP_calcPixelStretch");
        p.p[1][0] = c.slider;
        const Image out = GeoRun("MP_calcPixelStretch", w, h, src, p);
        const Image ref = geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
            xs = float(x);
            // At 1.5, row 3 reads -1.5 and row 20 reads 24, both outside, while row 4 reads
            // exactly 0 and still shows picture.
            ys = 12.0f + c.factor * (float(y) - 12.0f);
        });
        EXPECT_EQ(out, ref) << c.slider;
        int blackRows = 0;
        for (int y = 0; y < h; ++y) {
            bool black = true;
            for (int x = 0; x < w; ++x)
                black = black && GeoPx(out, w, x, y, 0) == 0 && GeoPx(out, w, x, y, 1) == 0;
            blackRows += black;
        }
        // 1.5: rows 0..3 and 20..23 fall outside; 0.5: none.
        EXPECT_EQ(blackRows, c.slider == 0.0f ? 8 : 0) << c.slider;
        // The centre row has offset 0, so neither factor may move it.
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(GeoPx(out, w, x, 12, 1), GeoPx(src, w, x, 12, 1));
        if (c.slider == 1.0f) {  // twice as high: output row 20 shows source row 16
            EXPECT_EQ(GeoPx(out, w, 5, 20, 1), GeoPx(src, w, 5, 16, 1));
        }
    }
}

TEST_F(GeometryPlanar, KeystoneTopRowSpansTheMiddleHalfAndTheMiddleRowReadsAThird)
{
    const int w = 32, h = 24;
    const Image src = fusiontest::Noise(w, h, 6);
    MP_Params p = GeoRecord("MP_calcPixelTrapez");
    // Slider 0 maps to (0 - 0.5) * 2 = -1, the full keystone. Odd columns of the top row fall
    // between two source columns, which is why the loop below steps by two.
    p.p[0][0] = 0.0f;  // k1 = -1
    const Image out = GeoRun("MP_calcPixelTrapez", w, h, src, p);
    // Top row: X = W / 4 + (W / 2) x / W = 8 + x / 2, whole columns at even x.
    for (int x = 0; x < w; x += 2)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(GeoPx(out, w, x, 0, c), GeoPx(src, w, 8 + x / 2, 0, c)) << x;
    // Middle row on row bands: source row H / 3 = 8 in every column.
    const Image bands = PlanarRowBands(w, h);
    // The perspective term 2 / (2 - y / H) - 1 gives 1/3 at half height, hence row 8 of 24. Bands
    // make the narrowing in x irrelevant here.
    const Image outBands = GeoRun("MP_calcPixelTrapez", w, h, bands, p);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(GeoPx(outBands, w, x, h / 2, c), GeoPx(bands, w, 0, h / 3, c)) << x;
    // s1 = 1: ys = y / 2, even rows show source row y / 2.
    MP_Params q = GeoRecord("MP_calcPixelTrapez");
    q.p[2][0] = 1.0f;
    const Image half = GeoRun("MP_calcPixelTrapez", w, h, bands, q);
    EXPECT_EQ(half, geotest::GeoRefWarp(bands, w, h, [](int x, int y, float& xs, float& ys) {
                  xs = float(x);
                  ys = float(y) * 0.5f;
              }));
    for (int y = 0; y < h; y += 2)
        EXPECT_EQ(GeoPx(half, w, 3, y, 0), GeoPx(bands, w, 3, y / 2, 0)) << y;
    // s1 = -1: the lower half, ys = H - (H - y) / 2.
    q.p[2][0] = 0.0f;
    EXPECT_EQ(GeoRun("MP_calcPixelTrapez", w, h, bands, q),
              geotest::GeoRefWarp(bands, w, h, [&](int x, int y, float& xs, float& ys) {
                  xs = float(x);
                  // Measured from the bottom edge: row 0 reads 12 and row 23 reads 23.5.
                  ys = float(h) - 0.5f * (float(h) - float(y));
              }));
}

TEST_F(GeometryPlanar, ShearReadsRowsBelowTheCentreFurtherRight)
{
    const int w = 16, h = 40;  // centre (8, 20); d * 0.5 * W / H = 2 at d = 10
    const Image src = fusiontest::Noise(w, h, 7);
    MP_Params p = GeoRecord("MP_calcPixelScissor");
    // Slider 1 is a shear of 0.5, so xs = x + 0.2 * (y - 20): plus 2 at row 30, minus 2 at row 10,
    // nothing at row 20.
    p.p[0][0] = 1.0f;
    const Image out = GeoRun("MP_calcPixelScissor", w, h, src, p);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
            // Columns 14 and 15 would read 16 and 17, past the right edge, and must be black.
            EXPECT_EQ(GeoPx(out, w, x, 30, c), x + 2 < w ? GeoPx(src, w, x + 2, 30, c) : 0) << x;
            EXPECT_EQ(GeoPx(out, w, x, 10, c), x >= 2 ? GeoPx(src, w, x - 2, 10, c) : 0) << x;
            EXPECT_EQ(GeoPx(out, w, x, 20, c), GeoPx(src, w, x, 20, c)) << x;
        }
    // The corners whose source falls outside are black.
    EXPECT_EQ(GeoPx(out, w, w - 1, h - 1, 1), 0);
    EXPECT_EQ(GeoPx(out, w, 0, 0, 1), 0);
}

// The four formulas at settings away from the defaults, transcribed in
// single precision.
TEST_F(GeometryPlanar, EveryOperatorMatchesItsFormulaAwayFromTheDefaults)
{
    const int w = 41, h = 27;
    const float W = float(w), H = float(h);
    const Image src = fusiontest::Noise(w, h, 8);
    // Shared by the blocks below that have a centre; it must agree with the 0.4 and 0.7 they write
    // to row 3.
    const float cx = W * 0.4f, cy = H * 0.7f;
    {
        MP_Params p = GeoRecord("MP_calcPixelPerspective");
        p.p[0][0] = 0.1f;
        p.p[1][0] = 0.8f;
        p.p[2][0] = 0.3f;
        p.p[3][0] = 0.4f;
        p.p[3][1] = 0.7f;
        const float v = -(0.1f - 0.5f), hh = -(0.8f - 0.5f), iz = 1.0f / (0.3f + 1.0f);
        EXPECT_EQ(GeoRun("MP_calcPixelPerspective", w, h, src, p),
                  geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
                      // Order matters: zoom first, then the vertical tilt, then the horizontal
                      // one, which works on the already tilted X1. For y = 0, Y0 is about 4.36, kv
                      // about -0.243 and Y1 about 0.84.
                      const float Y0 = (float(y) - cy) * iz + cy;
                      const float kv = std::log((1.0f / H) * v * (Y0 - cy) + 1.0f);
                      const float Y1 = Y0 - (Y0 - cy) * kv;
                      const float X0 = (float(x) - cx) * iz + cx;
                      const float X1 = X0 - (X0 - cx) * kv;
                      const float kh = std::log((1.0f / W) * hh * (X1 - cx) + 1.0f);
                      xs = X1 - (X1 - cx) * kh;
                      ys = Y1 - (Y1 - cy) * kh;
                  }));
    }
    {
        MP_Params p = GeoRecord("MP_calcPixelTrapez");
        const float rows[4] = {0.8f, 0.3f, 0.6f, 0.2f};
        for (int r = 0; r < 4; ++r)
            p.p[r][0] = rows[r];
        // These become 0.6, -0.4, 0.2 and -0.6. The formulas below are the branches for exactly
        // these signs; changing a slider across 0.5 needs the other branch.
        const float k1 = (0.8f - 0.5f) * 2.0f, k2 = (0.3f - 0.5f) * 2.0f, s1 = (0.6f - 0.5f) * 2.0f,
                    s2 = (0.2f - 0.5f) * 2.0f;
        EXPECT_EQ(GeoRun("MP_calcPixelTrapez", w, h, src, p),
                  geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
                      float X = float(x), Y = float(y);
                      // Y moves before X is narrowed, since the inset f uses the new Y. Half
                      // height goes to 2/3 * 0.6 + 0.4 * 0.5 = 0.6 of H.
                      Y = (1.0f - (2.0f / (Y / H + 1.0f) - 1.0f)) * k1 * H + (1.0f - k1) * Y;  // k1 > 0
                      float f = W * 0.25f * k1 * (Y / H);
                      X = f + (W - 2.0f * f) * (X / W);
                      X = (2.0f / (2.0f - X / W) - 1.0f) * (-k2) * W + (k2 + 1.0f) * X;  // k2 < 0
                      // The inset is largest at the left edge, 27 * 0.25 * 0.4 = 2.7 rows, and
                      // uses the X just changed.
                      f = (1.0f - X / W) * (H * 0.25f * (-k2));
                      Y = f + (H - 2.0f * f) * (Y / H);
                      Y = Y * (1.0f - s1 * 0.5f);                          // s1 > 0
                      X = W - (1.0f - (-s2) * 0.5f) * (W - X);             // s2 < 0
                      xs = X;
                      ys = Y;
                  }));
    }
    {
        MP_Params p = GeoRecord("MP_calcPixelScissor");
        p.p[0][0] = 0.2f;
        p.p[1][0] = 0.9f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.4f;
        p.p[3][1] = 0.7f;
        const float eh = 0.2f - 0.5f, ev = 1.0f - 0.9f - 0.5f, iz = 1.0f / 1.5f;
        EXPECT_EQ(GeoRun("MP_calcPixelScissor", w, h, src, p),
                  geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
                      // Both shears start from the unsheared offsets; feeding xs into ys would
                      // give a different warp.
                      xs = ((float(x) - cx) + (1.0f / H) * eh * W * (float(y) - cy)) * iz + cx;
                      ys = ((1.0f / W) * ev * H * (float(x) - cx) + (float(y) - cy)) * iz + cy;
                  }));
    }
    {
        MP_Params p = GeoRecord("MP_calcPixelStretch");
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.85f;
        p.p[2][0] = 0.2f;
        p.p[3][0] = 0.4f;
        p.p[3][1] = 0.7f;
        // The offset factors are 1.2 across and 0.65 down, each then divided by the zoom's 1.2.
        const float fh = 1.0f - 0.3f - 0.5f, fv = 1.0f - 0.85f - 0.5f, iz = 1.0f / 1.2f;
        EXPECT_EQ(GeoRun("MP_calcPixelStretch", w, h, src, p),
                  geotest::GeoRefWarp(src, w, h, [&](int x, int y, float& xs, float& ys) {
                      xs = ((float(x) - cx) * fh + (float(x) - cx)) * iz + cx;
                      ys = ((float(y) - cy) * fv + (float(y) - cy)) * iz + cy;
                  }));
    }
}

// A centre far outside the image (rows from a preset) is limited to the
// image, so the perspective's logarithms stay defined: the result is that of
// the nearest centre inside, with real picture in it.
TEST_F(GeometryPlanar, PerspectiveCentreOutsideTheImageIsLimitedToIt)
{
    const int w = 30, h = 20;
    const Image src = geotest::GeoRamp(w, h);
    for (float v : {0.0f, 1.0f})
        for (float hv : {0.0f, 1.0f}) {
            MP_Params far = GeoRecord("MP_calcPixelPerspective");
            far.p[0][0] = v;
            far.p[1][0] = hv;
            // Unlimited, the centre row would be -80: with v = 1, row 19 gives 1 - 0.5 * 99 / 20 =
            // -1.475, which has no logarithm. With the centre on the edge the first argument stays
            // at 0.5 or more.
            far.p[3][0] = 6.0f;
            far.p[3][1] = -4.0f;
            MP_Params edge = far;
            edge.p[3][0] = 1.0f;
            edge.p[3][1] = 0.0f;
            const Image out = GeoRun("MP_calcPixelPerspective", w, h, src, far);
            EXPECT_EQ(out, GeoRun("MP_calcPixelPerspective", w, h, src, edge)) << v << " " << hv;
            // Two wholly black pictures would also compare equal, so more than a quarter of the
            // values must be nonzero.
            size_t lit = 0;
            for (unsigned short s : out)
                lit += s != 0;
            EXPECT_GT(lit, out.size() / 4) << v << " " << hv;
        }
}

}  // namespace

}  // namespace geometry_planar_test
