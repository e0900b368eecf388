#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct RawSet
{
    float dir, xr, yr, hard, shape, strength, cx, cy;
};

std::unique_ptr<MP_Params> MakeParams(const std::vector<RawSet>& sets, int row = 2)
{
    auto p = std::make_unique<MP_Params>();
    *p = MP_Params{};
    for (size_t i = 0; i < sets.size(); ++i)
        std::memcpy(&p->p[row][i * 8], &sets[i], sizeof(RawSet));
    return p;
}

// The shape formula evaluated directly (no tables), in double precision.
double ReferenceOpacity(const std::vector<RawSet>& sets, int x, int y, int w, int h, bool wrap)
{
    double add = -1, sub = -1;
    bool anyAdd = false;
    for (const RawSet& s : sets) {
        if (s.dir == 0)
            continue;
        anyAdd |= s.dir == 1;
        const double xf = 1.0 / ((s.xr * 0.999 + 0.001) * w);
        const double yf = 1.0 / ((s.yr * 0.999 + 0.001) * h);
        const double edge = (1.0 - s.hard) * 1.999 + 0.001;
        const double e = s.shape * 0.999 + 0.001;
        const double t = e < 0.5 ? 2 * e + 1 : std::pow((e - 0.5) * 8, 2) + 2;
        const double cx = s.cx * w, cy = s.cy * h;
        double ax = std::fabs(x - cx);
        if (wrap)
            ax = std::min({ax, std::fabs(x - w - cx), std::fabs(x + w - cx)});
        const double dx = ax * xf, dy = std::fabs(y - cy) * yf;
        if (dx > 1 || dy > 1)
            continue;
        const double len = std::pow(dx, t) + std::pow(dy, t);
        if (len >= 1)
            continue;
        const double o = std::pow(1 - std::pow(len, 1 / (t * 0.08 + 0.92)), edge) * s.strength;
        if (s.dir == 1)
            add = std::max(add, o);
        else if (s.dir == 2)
            sub = std::max(sub, o);
    }
    if (add < 0)
        add = anyAdd ? 0 : 1;
    if (sub >= 0)
        add -= sub;
    if (add < 0.0025)
        return 0;
    return std::min(add, 1.0);
}

class Shapes : public ::testing::Test
{
protected:
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

TEST_F(Shapes, UnusedSetsNeedNothing)
{
    auto p = MakeParams({{0, 0.3f, 0.3f, 0.5f, 0.5f, 1, 0.5f, 0.5f}});
    ASSERT_EQ(MP_calcGeometryPrepare(64, 48, 2, p.get()), MP_SUCCESS);
    EXPECT_EQ(p->geometry_needed, 0);
    EXPECT_EQ(p->geometry_addam, 0);
    EXPECT_EQ(p->geometry_subam, 0);
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(32, 24, 64, 48, 2, p.get()), 1.0f);
}

TEST_F(Shapes, OnlySubtractingSetsLeaveOutsideAtOne)
{
    const int W = 200, H = 100;
    auto p = MakeParams({{2, 0.2f, 0.2f, 1, 0.5f, 1, 0.5f, 0.5f}});
    ASSERT_EQ(MP_calcGeometryPrepare(W, H, 2, p.get()), MP_SUCCESS);
    EXPECT_EQ(p->geometry_needed, 1);
    EXPECT_EQ(p->geometry_subam, 1);
    EXPECT_EQ(p->geometry_subidx[0], 0);
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(100, 50, W, H, 2, p.get()), 0.0f);
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(0, 0, W, H, 2, p.get()), 1.0f);
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(199, 50, W, H, 2, p.get()), 1.0f);
}

TEST_F(Shapes, OnlyAddingSetsLeaveOutsideAtZero)
{
    const int W = 200, H = 100;
    auto p = MakeParams({{1, 0.2f, 0.2f, 1, 0.5f, 0.8f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_calcGeometryPrepare(W, H, 2, p.get()), MP_SUCCESS);
    EXPECT_EQ(p->geometry_addam, 1);
    EXPECT_NEAR(MP_calcGeometryMethodOpacity(100, 50, W, H, 2, p.get()), 0.8, 1e-4);
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(0, 0, W, H, 2, p.get()), 0.0f);
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(100, 0, W, H, 2, p.get()), 0.0f);
    // Outside the prepared image counts as outside every set.
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(-1, 50, W, H, 2, p.get()), 0.0f);
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(100, H, W, H, 2, p.get()), 0.0f);
}

TEST_F(Shapes, PreparationRewritesSetsAndLists)
{
    const int W = 200, H = 100;
    auto p = MakeParams({{0, 0, 0, 0, 0, 0, 0, 0},
                         {2, 0.25f, 0.5f, 1.0f, 0.0f, 0.7f, 0.1f, 0.9f},
                         {1, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f},
                         {1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_calcGeometryPrepare(W, H, 2, p.get()), MP_SUCCESS);
    EXPECT_EQ(p->geometry_needed, 3);
    ASSERT_EQ(p->geometry_addam, 2);
    EXPECT_EQ(p->geometry_addidx[0], 2);
    EXPECT_EQ(p->geometry_addidx[1], 3);
    ASSERT_EQ(p->geometry_subam, 1);
    EXPECT_EQ(p->geometry_subidx[0], 1);

    const float* s1 = &p->p[2][8];
    EXPECT_FLOAT_EQ(s1[0], 2.0f);
    EXPECT_NEAR(s1[1], 1.0 / (0.25075 * 200), 1e-6);
    EXPECT_NEAR(s1[2], 1.0 / (0.5005 * 100), 1e-6);
    EXPECT_NEAR(s1[3], 0.001, 1e-6);   // hardness 1
    EXPECT_NEAR(s1[4], 1.002, 1e-6);   // shape 0: 2 * 0.001 + 1
    EXPECT_FLOAT_EQ(s1[5], 0.7f);
    EXPECT_NEAR(s1[6], 20.0, 1e-4);
    EXPECT_NEAR(s1[7], 90.0, 1e-4);
    const float* s2 = &p->p[2][16];
    EXPECT_NEAR(s2[2], 1.0 / (0.001 * 100), 1e-3);
    EXPECT_NEAR(s2[3], 2.0, 1e-6);     // hardness 0
    EXPECT_NEAR(s2[4], 18.0, 1e-4);    // shape 1: (0.5 * 8)^2 + 2
}

TEST_F(Shapes, MatchesDirectShapeFormula)
{
    const int W = 160, H = 90;
    const std::vector<RawSet> sets = {
        {1, 0.30f, 0.40f, 0.5f, 0.5f, 0.9f, 0.35f, 0.45f},
        {1, 0.15f, 0.25f, 0.2f, 0.9f, 0.6f, 0.70f, 0.30f},
        {2, 0.10f, 0.15f, 0.4f, 0.2f, 0.5f, 0.40f, 0.50f},
        {1, 0.20f, 0.20f, 0.7f, 0.0f, 1.0f, 0.80f, 0.80f},
        {2, 0.08f, 0.30f, 0.3f, 0.6f, 0.8f, 0.75f, 0.35f},
    };
    auto p = MakeParams(sets, 5);
    ASSERT_EQ(MP_calcGeometryPrepare(W, H, 5, p.get()), MP_SUCCESS);
    int inside = 0;
    double worst = 0;
    for (int y = 0; y < H; y += 3)
        for (int x = 0; x < W; x += 3) {
            const double ref = ReferenceOpacity(sets, x, y, W, H, false);
            const double got = MP_calcGeometryMethodOpacity(x, y, W, H, 5, p.get());
            worst = std::max(worst, std::fabs(ref - got));
            inside += ref > 0.05;
        }
    EXPECT_LT(worst, 0.01);
    EXPECT_GT(inside, 100);
}

TEST_F(Shapes, StrengthChangeRebuildsFalloff)
{
    const int W = 100, H = 100;
    auto a = MakeParams({{1, 0.3f, 0.3f, 1, 0.5f, 0.8f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_calcGeometryPrepare(W, H, 2, a.get()), MP_SUCCESS);
    EXPECT_NEAR(MP_calcGeometryMethodOpacity(50, 50, W, H, 2, a.get()), 0.8, 1e-4);
    auto b = MakeParams({{1, 0.3f, 0.3f, 1, 0.5f, 0.4f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_calcGeometryPrepare(W, H, 2, b.get()), MP_SUCCESS);
    EXPECT_NEAR(MP_calcGeometryMethodOpacity(50, 50, W, H, 2, b.get()), 0.4, 1e-4);
    // Unchanged sets on a new record reuse the cached table.
    auto c = MakeParams({{1, 0.3f, 0.3f, 1, 0.5f, 0.4f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_calcGeometryPrepare(W, H, 2, c.get()), MP_SUCCESS);
    EXPECT_NEAR(MP_calcGeometryMethodOpacity(50, 50, W, H, 2, c.get()), 0.4, 1e-4);
}

TEST_F(Shapes, LowOpacitiesAreClippedToZero)
{
    auto p = MakeParams({{1, 0.3f, 0.3f, 1, 0.5f, 0.002f, 0.5f, 0.5f}});
    ASSERT_EQ(MP_calcGeometryPrepare(100, 100, 2, p.get()), MP_SUCCESS);
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(50, 50, 100, 100, 2, p.get()), 0.0f);
}

TEST_F(Shapes, PanoramaWrapsAroundTheRightEdge)
{
    const int W = 200, H = 100;
    const std::vector<RawSet> sets = {{1, 0.1f, 0.3f, 0.5f, 0.5f, 1.0f, 0.0f, 0.5f}};
    for (int wrap = 0; wrap <= 1; ++wrap) {
        SCOPED_TRACE(wrap);
        MP_UI_SetPanoramaMode(wrap);
        auto p = MakeParams(sets);
        p->panoramamode = 1 - wrap;  // the engine setting decides, not the record
        ASSERT_EQ(MP_calcGeometryPrepare(W, H, 2, p.get()), MP_SUCCESS);
        const float right = MP_calcGeometryMethodOpacity(W - 2, 50, W, H, 2, p.get());
        const float left = MP_calcGeometryMethodOpacity(2, 50, W, H, 2, p.get());
        EXPECT_NEAR(right, ReferenceOpacity(sets, W - 2, 50, W, H, wrap), 0.01);
        if (wrap) {
            EXPECT_GT(right, 0.5f);
            EXPECT_NEAR(right, left, 1e-3);
        } else {
            EXPECT_FLOAT_EQ(right, 0.0f);
            EXPECT_GT(left, 0.5f);
        }
    }
}

TEST_F(Shapes, BadArguments)
{
    auto p = MakeParams({{1, 0.3f, 0.3f, 1, 0.5f, 1, 0.5f, 0.5f}});
    EXPECT_EQ(MP_calcGeometryPrepare(100, 100, 2, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_calcGeometryPrepare(0, 100, 2, p.get()), MP_BADSIZE);
    EXPECT_EQ(p->geometry_needed, 0);
    EXPECT_EQ(MP_calcGeometryPrepare(100, 100, MP_MAX_PARAMETER, p.get()), MP_BADSIZE);
    EXPECT_EQ(MP_AllocGeometryBuffers(-1, 5), MP_BADSIZE);
    // Freed state evaluates as "no shapes".
    MP_FreeGeometryBuffers();
    EXPECT_FLOAT_EQ(MP_calcGeometryMethodOpacity(5, 5, 100, 100, 2, p.get()), 1.0f);
}

TEST(GeometryBlend, MixesWithoutClamping)
{
    const float base[3] = {0.2f, 0.4f, 1.0f};
    float effect[3] = {0.6f, 0.0f, 2.0f};
    float out[3];
    MP_calcGeometryMethodBlend(out, base, effect, 0.25f);
    EXPECT_NEAR(out[0], 0.3, 1e-6);
    EXPECT_NEAR(out[1], 0.3, 1e-6);
    EXPECT_NEAR(out[2], 1.25, 1e-6);
    EXPECT_EQ(effect[2], out[2]);
}

// ---- Curve tables ---------------------------------------------------------------

double TableX(int i) { return double(uint32_t(i) * 65537u) / 4294967296.0; }

TEST(CurveTables, ContrastCurve)
{
    MP_UpdateContrastCurveTable(0.5f);  // c = 1: linear, clamped
    const int16_t* t = MP_GetContrastCurveTable();
    EXPECT_EQ(t[32768], 0);
    EXPECT_EQ(t[65535], 32766);
    EXPECT_EQ(t[0], -32767);
    EXPECT_EQ(t[32768 + 16384], 16383);

    MP_UpdateContrastCurveTable(2.0f);  // c = 4: saturates beyond a quarter
    EXPECT_EQ(t[32768 + 8192], 32767);
    EXPECT_EQ(t[32768 - 16384], -32767);

    MP_UpdateContrastCurveTable(0.25f);  // c = 0.5: sign(y) |y|^0.75 * 0.5 * 32767
    EXPECT_EQ(t[0], -16383);
    EXPECT_EQ(t[32768], 0);
    EXPECT_NEAR(t[32768 + 8192], std::pow(0.25, 0.75) * 0.5 * 32767, 1.0);

    MP_UpdateContrastCurveTable(-3.0f);  // nonsense factors stay in range
    for (int i = 0; i < 65536; i += 97)
        ASSERT_LE(std::abs(int(t[i])), 32767);
    EXPECT_EQ(t[32768], 0);
}

TEST(CurveTables, PowerTable)
{
    MP_UpdatePowerTable(0.5f);
    const float* t = MP_GetPowerTable();
    const double e = 0.5 * 0.999 + 1.001;
    for (int i : {0, 1, 1000, 32768, 65534, 65535})
        EXPECT_NEAR(t[i], std::pow(TableX(i), e), 1e-6) << i;
    MP_UpdatePowerTable(0.0f);
    EXPECT_NEAR(t[32768], std::pow(TableX(32768), 1.001), 1e-6);
}

TEST(CurveTables, InversePowerSkipsTinyFactors)
{
    MP_UpdateInversePowerTable(2.0f, 0.5f);
    const float* t = MP_GetInversePowerTable();
    EXPECT_NEAR(t[65535], 0.5, 1e-6);
    EXPECT_NEAR(t[32768], 1 - std::pow(TableX(32768), 2.0) * 0.5, 1e-6);
    MP_UpdateInversePowerTable(3.0f, 0.0005f);  // b below 0.001: table kept
    EXPECT_NEAR(t[32768], 1 - std::pow(TableX(32768), 2.0) * 0.5, 1e-6);
    MP_UpdateInversePowerTable(3.0f, 0.5f);
    EXPECT_NEAR(t[32768], 1 - std::pow(TableX(32768), 3.0) * 0.5, 1e-6);
}

// ---- Colour map ------------------------------------------------------------------------

TEST(ColmapBlur, SinglePixelSpreadsOverTwoByTwo)
{
    const int W = 6, H = 5;
    std::vector<unsigned short> src(W * H * 3, 0), dst(W * H * 3, 0), tmp(W * H * 3, 0);
    src[(2 * W + 3) * 3 + 1] = 65280;  // green at (3, 2)
    MP_MT_BlurRGB48Colmap(1, 1, W, H, src.data(), dst.data(), tmp.data());
    // r = 1, window x .. x + 1, k = 32768:
    // rows: ((65280 >> 8) * 32768) >> 8 = 32640; columns: ((32640 >> 8) * 32768) >> 8 = 16256
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool hit = (x == 2 || x == 3) && (y == 1 || y == 2);
            EXPECT_EQ(dst[(y * W + x) * 3 + 1], hit ? 16256 : 0) << x << "," << y;
            EXPECT_EQ(dst[(y * W + x) * 3 + 0], 0);
        }
}

TEST(ColmapBlur, RadiusBelowPassesDoesNothing)
{
    const int W = 8, H = 8;
    std::vector<unsigned short> src(W * H * 3, 1000), dst(W * H * 3, 7), tmp(W * H * 3, 0);
    MP_MT_BlurRGB48Colmap(2, 3, W, H, src.data(), dst.data(), tmp.data());
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](unsigned short v) { return v == 7; }));
    MP_MT_BlurRGB48Colmap(4, 0, W, H, src.data(), dst.data(), tmp.data());  // no passes
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](unsigned short v) { return v == 7; }));
    std::vector<unsigned short> one(H * 3, 500), oneDst(H * 3, 7), oneTmp(H * 3, 0);
    MP_MT_BlurRGB48Colmap(5, 1, 1, H, one.data(), oneDst.data(), oneTmp.data());  // one column
    EXPECT_EQ(oneDst[0], 7);
}

class Colmap : public ::testing::Test
{
protected:
    void TearDown() override
    {
        MP_UI_SetLuminancePerPixelFlags(0);
        MP_free_TMcalcColmap();
    }
};

TEST_F(Colmap, ChromaNormalisationByPower)
{
    const unsigned short src[6] = {65535, 0, 0, 13107, 26214, 39321};  // (1,0,0), (0.2,0.4,0.6)
    unsigned short map[6];
    const struct { int flags; int power; } cases[] = {{0x100, 1}, {0x200, 2}, {0x300, 2}, {0x400, 3}, {0x900, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        MP_UI_SetLuminancePerPixelFlags(c.flags);
        ASSERT_EQ(MP_TMcalcColmap(1.0f, src, map, 2, 1), MP_SUCCESS);
        for (int px = 0; px < 2; ++px) {
            double v[3], sum = 0;
            for (int k = 0; k < 3; ++k) {
                v[k] = std::pow(src[px * 3 + k] / 65535.0 + 0.001, c.power);
                sum += v[k];
            }
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(map[px * 3 + k], std::trunc(32767 * v[k] / sum), 1.0) << px << " " << k;
        }
    }
    // Without a power bit the map keeps its content.
    MP_UI_SetLuminancePerPixelFlags(0x20);
    unsigned short keep[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(MP_TMcalcColmap(1.0f, src, keep, 2, 1), MP_SUCCESS);
    EXPECT_EQ(keep[0], 1);
    EXPECT_EQ(keep[5], 6);
}

TEST_F(Colmap, BlurredMapOfFlatImageStaysFlat)
{
    const int W = 96, H = 64;
    std::vector<unsigned short> src(W * H * 3);
    for (int i = 0; i < W * H; ++i) {
        src[3 * i] = 20000;
        src[3 * i + 1] = 30000;
        src[3 * i + 2] = 10000;
    }
    for (int flags : {0x2221, 0x22221}) {
        SCOPED_TRACE(flags);
        MP_UI_SetLuminancePerPixelFlags(flags);
        std::vector<unsigned short> map(W * H * 3, 0);
        ASSERT_EQ(MP_TMcalcColmap(1.0f, src.data(), map.data(), W, H), MP_SUCCESS);
        double v[3], sum = 0;
        for (int k = 0; k < 3; ++k) {
            v[k] = std::pow(src[k] / 65535.0 + 0.001, 2);
            sum += v[k];
        }
        for (int i = 0; i < W * H; ++i)
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(map[3 * i + k], 32767 * v[k] / sum, 260) << i;
    }
}

TEST_F(Colmap, BlurSmoothsAnEdge)
{
    const int W = 80, H = 40;
    std::vector<unsigned short> src(W * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned short* p = &src[(y * W + x) * 3];
            p[0] = x < W / 2 ? 60000 : 1000;
            p[1] = 1000;
            p[2] = x < W / 2 ? 1000 : 60000;
        }
    MP_UI_SetLuminancePerPixelFlags(0x2221);  // squares, 2 passes, radius factor 0.05
    std::vector<unsigned short> map(W * H * 3, 0);
    // strength 4: radius trunc(40 * 0.2) = 8, i.e. two passes of r = 4
    ASSERT_EQ(MP_TMcalcColmap(4.0f, src.data(), map.data(), W, H), MP_SUCCESS);
    const int row = 20 * W;
    // Far from the edge the chroma stays; across it red falls off gradually.
    EXPECT_GT(map[(row + 2) * 3], 30000);
    EXPECT_LT(map[(row + W - 3) * 3], 1000);
    int between = 0;
    for (int x = 1; x < W; ++x) {
        const int red = map[(row + x) * 3];
        EXPECT_LE(red, map[(row + x - 1) * 3] + 1) << x;
        between += red > 2000 && red < 30000;
    }
    EXPECT_GE(between, 6);
    EXPECT_EQ(MP_TMcalcColmap(1.0f, nullptr, map.data(), W, H), MP_ZEROPOINTER);
    EXPECT_EQ(MP_TMcalcColmap(1.0f, src.data(), map.data(), 0, H), MP_BADSIZE);
}

TEST_F(Colmap, DetailGuardKeepsTheSharpMapAtEdges)
{
    // bright red left half, dark blue right half: a luminance edge, so the
    // detail map is high along it and zero in the flat areas
    const int W = 80, H = 40;
    std::vector<unsigned short> src(W * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned short* p = &src[(y * W + x) * 3];
            p[0] = x < W / 2 ? 60000 : 0;
            p[1] = x < W / 2 ? 1000 : 0;
            p[2] = x < W / 2 ? 1000 : 20000;
        }
    auto build = [&](int flags) {
        MP_UI_SetLuminancePerPixelFlags(flags);
        std::vector<unsigned short> map(W * H * 3, 0);
        EXPECT_EQ(MP_TMcalcColmap(4.0f, src.data(), map.data(), W, H), MP_SUCCESS);
        return map;
    };
    const std::vector<unsigned short> sharp = build(0x0200);   // normalisation only
    const std::vector<unsigned short> plain = build(0x2221);   // blurred
    const std::vector<unsigned short> guard = build(0x22221);  // blurred, detail guard 0.05
    const int row = 20 * W;
    const int edge = W / 2 - 1;  // last red column
    const int red = (row + edge) * 3;
    // the plain blur pulls the edge column half-way towards blue; the guard
    // keeps it close to the unblurred value
    EXPECT_LT(plain[red], sharp[red] - 5000);
    EXPECT_GT(guard[red], plain[red] + 3000);
    EXPECT_LE(guard[red], sharp[red]);
    // far from the edge the detail map is 0, so the guarded map is the blurred one
    for (int x : {0, 5, W - 6, W - 1})
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(guard[(row + x) * 3 + k], plain[(row + x) * 3 + k], 1) << x << " " << k;
}

}  // namespace
