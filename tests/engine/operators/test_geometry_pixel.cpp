// Offset, mirrors and dissolve: the wrap-around shift, symmetric and
// cross-faded mirrors about a column or a row, and the dissolve's scatter
// (copies within three pixels, the same pattern for the same seed and video
// frame, another for another frame, bounded counts from presets).
#include "tests/engine/operators/geometry_test_util.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace geometry_pixel_test {

namespace {

using geotest::GeoPx;
using geotest::GeoRecord;
using geotest::GeoRun;
using geotest::Image;

class GeometryPixel : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetVideoFrameNumber(0);
        optest::OperatorTest::TearDown();
    }
};

TEST_F(GeometryPixel, OffsetShiftsWithWrapAround)
{
    Image ramp(8 * 3);
    for (int x = 0; x < 8; ++x)
        optest::SetPixel(ramp, 8, x, 0, (unsigned short)(1000 * x + 7), (unsigned short)(2000 * x), 50);
    EXPECT_EQ(GeoRun("MP_calcPixelOffset", 8, 1, ramp, GeoRecord("MP_calcPixelOffset")), ramp);
    MP_Params p = GeoRecord("MP_calcPixelOffset");
    p.p[0][0] = 0.25f;  // ox = 0.25: two columns
    const Image out = GeoRun("MP_calcPixelOffset", 8, 1, ramp, p);
    for (int x = 0; x < 8; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(GeoPx(out, 8, x, 0, c), GeoPx(ramp, 8, (x + 2) % 8, 0, c)) << x;
    // "Horizontal" 1 swaps the halves; "Vertikal" 0 the top and bottom halves.
    const int w = 20, h = 12;
    const Image src = fusiontest::Noise(w, h, 51);
    MP_Params q = GeoRecord("MP_calcPixelOffset");
    q.p[0][0] = 1.0f;
    q.p[1][0] = 0.0f;
    const Image swapped = GeoRun("MP_calcPixelOffset", w, h, src, q);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(GeoPx(swapped, w, x, y, 1), GeoPx(src, w, (x + w / 2) % w, (y + h / 2) % h, 1));
    // Fractions between pixels against the wrapped reference.
    q.p[0][0] = 0.37f;
    q.p[1][0] = 0.81f;
    Image ref(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v[3];
            geotest::GeoRefWrapBilinear(src, w, h, float(x) + float(w) * (1.0f - 0.37f - 0.5f),
                                        float(y) + float(h) * (1.0f - 0.81f - 0.5f), v);
            optest::SetPixel(ref, w, x, y, (unsigned short)v[0], (unsigned short)v[1], (unsigned short)v[2]);
        }
    EXPECT_EQ(GeoRun("MP_calcPixelOffset", w, h, src, q), ref);
}

TEST_F(GeometryPixel, MirrorsMakeTheImageSymmetricAboutTheirAxis)
{
    const int w = 21, h = 13;  // axis column 10, row 6
    const Image src = fusiontest::Noise(w, h, 52);
    const Image rt = optest::RoundTrip(src);
    MP_Params p = GeoRecord("MP_calcPixelHorMirror");
    p.p[0][0] = 0.0f;  // -1: the left part takes the mirrored right part
    const Image hor = GeoRun("MP_calcPixelHorMirror", w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(GeoPx(hor, w, x, y, c), GeoPx(rt, w, x < 10 ? 20 - x : x, y, c)) << x << ", " << y;
    p.p[0][0] = 1.0f;  // +1: the right part takes the mirrored left part
    const Image right = GeoRun("MP_calcPixelHorMirror", w, h, src, p);
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(GeoPx(right, w, x, 3, 0), GeoPx(rt, w, x > 10 ? 20 - x : x, 3, 0)) << x;
    MP_Params v = GeoRecord("MP_calcPixelVerMirror");
    v.p[0][0] = 0.0f;
    const Image ver = GeoRun("MP_calcPixelVerMirror", w, h, src, v);
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(GeoPx(ver, w, 4, y, 2), GeoPx(rt, w, 4, y < 6 ? 12 - y : y, 2)) << y;
    // Off centre: pixels whose mirror falls outside stay; the axis never changes.
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.8f;  // axis column 16: columns 0..11 mirror to 32..21, outside
    const Image off = GeoRun("MP_calcPixelHorMirror", w, h, src, p);
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(GeoPx(off, w, x, 5, 1), GeoPx(rt, w, (x >= 12 && x < 16) ? 32 - x : x, 5, 1)) << x;
    // Half way: a cross-fade, computed in floats.
    p.p[0][0] = 0.25f;  // a = -0.5
    p.p[1][0] = 0.5f;
    const Image fade = GeoRun("MP_calcPixelHorMirror", w, h, src, p);
    const float s = float(GeoPx(src, w, 3, 2, 0)) * MP_INV65535, m = float(GeoPx(src, w, 17, 2, 0)) * MP_INV65535;
    EXPECT_EQ(GeoPx(fade, w, 3, 2, 0), (unsigned short)(int)((m * 0.5f + s * (1.0f - 0.5f)) * 65535.0f));
    // Axis rows outside 0..1 lie on the image: like the last column.
    MP_Params far = GeoRecord("MP_calcPixelHorMirror");
    far.p[1][0] = 9.0f;
    MP_Params edge = far;
    edge.p[1][0] = 1.0f;
    EXPECT_EQ(GeoRun("MP_calcPixelHorMirror", w, h, src, far), GeoRun("MP_calcPixelHorMirror", w, h, src, edge));
}

TEST_F(GeometryPixel, DissolveCopiesFromWithinThreePixelsReproducibly)
{
    const int w = 37, h = 29;
    // Every pixel its own colour: where each output pixel came from is readable.
    Image src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(src, w, x, y, (unsigned short)x, (unsigned short)y, 7);
    MP_Params p = GeoRecord("MP_calcPixelDissolve");
    p.p[0][0] = 0.0f;  // one iteration
    p.p[2][0] = 0.0f;  // hard: copies
    const Image out = GeoRun("MP_calcPixelDissolve", w, h, src, p);
    int moved = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = GeoPx(out, w, x, y, 0), sy = GeoPx(out, w, x, y, 1);
            ASSERT_LE(std::abs(sx - x), 3) << x << ", " << y;
            ASSERT_LE(std::abs(sy - y), 3) << x << ", " << y;
            ASSERT_EQ(GeoPx(out, w, x, y, 2), 7);
            moved += sx != x || sy != y;
        }
    EXPECT_GT(moved, w * h / 2);
    // The same seed gives the same pattern; another "Zufall" another one.
    EXPECT_EQ(GeoRun("MP_calcPixelDissolve", w, h, src, p), out);
    MP_Params other = p;
    other.p[1][0] = 0.2f;
    EXPECT_NE(GeoRun("MP_calcPixelDissolve", w, h, src, other), out);
    // Video frame 0 is the still pattern; frame 12 its own.
    MP_UI_SetVideoFrameNumber(12);
    const Image frame = GeoRun("MP_calcPixelDissolve", w, h, src, p);
    EXPECT_NE(frame, out);
    EXPECT_EQ(GeoRun("MP_calcPixelDissolve", w, h, src, p), frame);
    MP_UI_SetVideoFrameNumber(0);
    EXPECT_EQ(GeoRun("MP_calcPixelDissolve", w, h, src, p), out);
    // Softened: each value mixes the moved pixel with its own by c / 256.
    MP_Params soft = p;
    soft.p[2][0] = 1.0f;  // c = 64
    const Image mixed = GeoRun("MP_calcPixelDissolve", w, h, src, soft);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = GeoPx(out, w, x, y, 0);
            EXPECT_EQ(GeoPx(mixed, w, x, y, 0), (sx * (256 - 64) + x * 64) >> 8);
        }
}

// The scatter from the generators as the dissolve steps them: the global
// one seeded with 305419896 draws two seeds per band and iteration (high part
// first), each band generator is reseeded r times from two of its own draws,
// and each pixel takes two steps of a private copy, x then y.
struct SDissolveLcg
{
    std::uint32_t s;
    int Draw()
    {
        s = s * 214013u + 2531011u;
        return int((s >> 16) & 0x7fff);
    }
};

Image DissolveRef(const Image& src, int w, int h, int N, int r, int c)
{
    const int shift[8] = {-3, -2, -1, 0, 0, 1, 2, 3};
    SDissolveLcg global{305419896u};
    Image in = src, out(src.size());
    for (int i = 0; i < N; ++i) {
        std::uint32_t seeds[16];
        for (int j = 0; j < 16; ++j) {
            const int high = global.Draw(), low = global.Draw();
            SDissolveLcg band{(std::uint32_t(high) << 16) + std::uint32_t(low)};
            for (int k = 0; k < r; ++k) {
                const int a1 = band.Draw(), a2 = band.Draw();
                band.s = (std::uint32_t(a1) << 16) + std::uint32_t(a2);
            }
            seeds[j] = band.s;
        }
        int start = 0;
        for (int j = 0; j < 16; ++j) {
            const int end = std::min(h, int(float(j + 1) * float(h) * 0.0625f));
            std::uint32_t g = seeds[j];
            for (int y = start; y < end; ++y)
                for (int x = 0; x < w; ++x) {
                    g = g * 214013u + 2531011u;
                    const int dx = shift[(g >> 16) & 7];
                    g = g * 214013u + 2531011u;
                    const int dy = shift[(g >> 16) & 7];
                    const int xn = std::clamp(x + dx, 0, w - 1), yn = std::clamp(y + dy, 0, h - 1);
                    for (int k = 0; k < 3; ++k) {
                        const int moved = GeoPx(in, w, xn, yn, k), own = GeoPx(in, w, x, y, k);
                        out[(size_t(y) * w + x) * 3 + k] =
                            (unsigned short)(c == 0 ? moved : (moved * (256 - c) + own * c) >> 8);
                    }
                }
            start = std::max(start, end);
        }
        in = out;
    }
    return in;
}

TEST_F(GeometryPixel, DissolveFollowsItsGenerators)
{
    const int w = 23, h = 37;
    const Image src = fusiontest::Noise(w, h, 54);
    for (auto [radius, chance, soft] : {std::tuple{0.0f, 0.5f, 0.0f}, std::tuple{0.0205f, 0.03f, 0.5f},
                                        std::tuple{0.1f, 0.0f, 1.0f}}) {
        MP_Params p = GeoRecord("MP_calcPixelDissolve");
        p.p[0][0] = radius;
        p.p[1][0] = chance;
        p.p[2][0] = soft;
        const int N = int(radius * 49.0f * 1.0f + 1.0f), r = int(chance * 100.0f), c = int(soft * 0.25f * 256.0f);
        EXPECT_EQ(GeoRun("MP_calcPixelDissolve", w, h, src, p), DissolveRef(src, w, h, N, r, c))
            << N << " " << r << " " << c;
    }
}

TEST_F(GeometryPixel, DissolveIterationsAreBoundedAndThreadIndependent)
{
    const int w = 30, h = 40;
    const Image src = fusiontest::Noise(w, h, 53);
    MP_Params p = GeoRecord("MP_calcPixelDissolve");
    p.p[0][0] = 1.0f;  // 50 iterations
    p.p[1][0] = 1.0f;  // 100 reseeds
    const Image most = GeoRun("MP_calcPixelDissolve", w, h, src, p);
    for (float v : {3.0f, 1.0e9f}) {
        MP_Params q = p;
        q.p[0][0] = v;
        q.p[1][0] = v;
        q.previewscalingfactor = v;
        EXPECT_EQ(GeoRun("MP_calcPixelDissolve", w, h, src, q), most) << v;
    }
    tmtest::ExpectThreadIndependent("Dissolve", MP_calcPixelDissolve, w, h, src, p);
    // The preview scale shrinks the iteration count: 0.5 of 0.5 * 49 + 1 is 13.
    MP_Params preview = GeoRecord("MP_calcPixelDissolve");
    preview.p[0][0] = 0.5f;
    preview.previewscalingfactor = 0.5f;
    MP_Params full = GeoRecord("MP_calcPixelDissolve");
    full.p[0][0] = 0.25f;  // (int)(0.25 * 49 + 1) = 13 as well
    EXPECT_EQ(GeoRun("MP_calcPixelDissolve", w, h, src, preview), GeoRun("MP_calcPixelDissolve", w, h, src, full));
}

}  // namespace

}  // namespace geometry_pixel_test
